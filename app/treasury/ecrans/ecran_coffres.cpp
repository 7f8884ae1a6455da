/*
 * Shows the safes as a clickable list and lets a user with the treasury management right create
 * new ones. Each load goes through lecture_, which runs the read, stores the result in coffres_
 * and then has the rows redrawn from that list. Creating a safe, or closing the dialog of one,
 * ends in a fresh load, so the rows are not patched in place. The creation button is switched off
 * while a request is filed and gets its state back from the redraw.
 */
#include "treasury/ecrans/ecran_coffres.h"

#include "core/donnees/async.h"
#include "core/donnees/lecture_async.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "treasury/ecrans/dialogue_coffre.h"
#include "treasury/ecrans/dialogue_porteur.h"
#include "treasury/ecrans/outils_ecrans_tresorerie.h"
#include "treasury/services/outils_tresorerie.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Groups two reads made before the creation form opens, so a single success callback receives both
// together.
struct AvantCreation {
    CaisseCentrale caisse;
    QList<QPair<QString, QString>> utilisateurs;
};

} // namespace

EcranCoffres::EcranCoffres(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base)
{
    setObjectName(QStringLiteral("ecranCoffres"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* page = new QWidget();
    auto* pv = new QVBoxLayout(page);
    pv->setContentsMargins(20, 20, 20, 20);
    auto* barre = new QHBoxLayout();
    barre->addStretch(1);
    nouveau_ = bouton(traduire(QStringLiteral("Nouveau coffre")), RoleBouton::Plein, [this] { nouveauCoffre(); }, iconeKit(IconeKit::Ajouter));
    nouveau_->setObjectName(QStringLiteral("nouveauCoffre"));
    barre->addWidget(nouveau_);
    pv->addLayout(barre);
    pv->addSpacing(12);
    auto* zone = new QScrollArea();
    zone->setWidgetResizable(true);
    auto* contenu = new QWidget();
    liste_ = new QVBoxLayout(contenu);
    zone->setWidget(contenu);
    pv->addWidget(zone, 1);
    lecture_.ajouterContenu(page);
    v->addWidget(lecture_.pile());
    // Loading comes last because the redraw it leads to uses nouveau_, liste_ and the page already
    // handed to lecture_.
    charger();
}

QString EcranCoffres::texteEtat() const
{
    return lecture_.texteEtat();
}

void EcranCoffres::charger()
{
    // The read works on its own copy of service_, the second callable stores the result, and the
    // third redraws before charge() is emitted, so a listener already finds coffres_ and the rows
    // up to date.
    lecture_.lire(
        this, [s = service_]() mutable { return s.listerCoffres(); }, [this](QList<CoffreFort> c) { coffres_ = std::move(c); },
        [this] {
            afficher();
            Q_EMIT charge();
        });
}

void EcranCoffres::afficher()
{
    // An error takes over the screen only when there is nothing to show. If a reload fails after
    // an earlier success, coffres_ still holds the old safes and they stay on display.
    if (lecture_.montrer(lecture_.etat().erreur && coffres_.isEmpty()))
        return;
    // Recomputed at each redraw, which also lifts the disabling done by nouveauCoffre() when a
    // request is sent.
    nouveau_->setEnabled(peutGererTresorerie());
    viderColonne(liste_);
    if (coffres_.isEmpty())
        liste_->addWidget(new QLabel(traduire(QStringLiteral("Aucun coffre-fort."))));
    for (const CoffreFort& c : coffres_) {
        // The column was just emptied, so a count of zero means the first row, which gets no line
        // above it. Three safes give two separators.
        if (liste_->count() > 0) {
            auto* trait = new QFrame();
            trait->setFrameShape(QFrame::HLine);
            liste_->addWidget(trait);
        }
        // The id is captured by value because coffres_, and with it c, is replaced at the next
        // load while the row may still be clicked.
        auto* ligne = new Cliquable<QWidget>([this, id = c.id] { ouvrirCoffre(id); });
        ligne->setObjectName(QStringLiteral("ligneCoffre"));
        auto* h = new QHBoxLayout(ligne);
        const bool actif = c.statut == QStringLiteral("actif");
        auto* icone = new QLabel();
        icone->setObjectName(actif ? QStringLiteral("iconeActive") : QStringLiteral("iconeInactive"));
        // A sub-safe differs from a main one by its icon and a 16 pixel indent; any status other
        // than "actif" turns the icon grey.
        icone->setPixmap(iconeKit(c.parentId ? IconeKit::Suivant : IconeKit::Devise, actif ? paletteCorvelle().primaire : QColor(Qt::gray)).pixmap(24, 24));
        if (c.parentId)
            h->addSpacing(16);
        h->addWidget(icone);
        auto* v = new QVBoxLayout();
        v->addWidget(new QLabel(c.nom + QStringLiteral("  —  ") + montantTresorerie(c.solde)));
        auto* second = new QLabel(c.code + QStringLiteral("  •  ") + traduire(libelleStatutTresorerie(c.statut)) + QStringLiteral("  •  ") + QString::number(c.nombreGuichets)
                                  + traduire(QStringLiteral(" guichet(s)")) + (c.responsableNom ? QStringLiteral("  •  ") + *c.responsableNom : QString()));
        definirRoleTexte(second, "secondaire");
        v->addWidget(second);
        h->addLayout(v, 1);
        auto* chevron = new QLabel();
        chevron->setPixmap(iconeKit(IconeKit::Suivant).pixmap(20, 20));
        h->addWidget(chevron);
        liste_->addWidget(ligne);
    }
    liste_->addStretch(1);
}

void EcranCoffres::nouveauCoffre()
{
    executerAsync(
        this,
        [s = service_]() mutable {
            AvantCreation a;
            // If either read throws, the error callback shows the message and no form opens.
            a.caisse = s.chargerCaisseCentrale();
            a.utilisateurs = s.listerChoixUtilisateurs();
            return a;
        },
        [this](const AvantCreation& a) {
            ChampTresorerie parent{QStringLiteral("parent"), QStringLiteral("Coffre principal (sous-coffre)"), ChampTresorerie::Genre::Choix};
            // The empty key stands for no parent; entier() below turns it into an absent value.
            parent.choix.append({QString(), QStringLiteral("— aucun —")});
            for (const CoffreFort& c : coffres_)
                if (!c.parentId)
                    parent.choix.append({QString::number(c.id), c.nom});
            ouvrirFormulaireRepris(
                this, traduire(QStringLiteral("Nouveau coffre-fort")),
                {{QStringLiteral("nom"), QStringLiteral("Nom *")},
                 parent,
                 {QStringLiteral("resp"), QStringLiteral("Responsable"), ChampTresorerie::Genre::Choix, a.utilisateurs}},
                [this, caisse = a.caisse.id](const ValeursTresorerie& v, std::function<void()> reprendre) {
                    nouveau_->setEnabled(false);
                    executerAction(
                        this,
                        [s = service_, caisse, v]() mutable {
                            // Turns the text of a choice into an optional id: "12" gives 12, and
                            // an empty choice gives no value instead of 0.
                            auto entier = [&](const char* cle) {
                                const QString t = v.value(QString::fromLatin1(cle));
                                return t.isEmpty() ? std::nullopt : std::optional<qint64>(t.toLongLong());
                            };
                            return traduire(s.creerCoffre(caisse, v.value("nom"), entier("parent"), entier("resp")));
                        },
                        [this, reprendre](bool ok) {
                            // The reload runs on success and on failure, since its redraw is what
                            // enables the button again; the refused form is then brought back.
                            charger();
                            if (!ok)
                                reprendre();
                        });
                });
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}

DialogueCoffre* EcranCoffres::ouvrirCoffre(qint64 coffreId)
{
    auto* d = new DialogueCoffre(base_, coffreId, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // finished is emitted on both acceptance and rejection, so the list is reloaded however the
    // dialog ends.
    connect(d, &QDialog::finished, this, [this] { charger(); });
    d->open();
    // The dialog deletes itself on close, so a caller must not keep this pointer beyond that.
    return d;
}
