/*
 * Shows the central cash with its balance, the transfers to confirm and its movements, and lets
 * permitted users set the balance or edit the record. charger reads everything in the background
 * into one EtatCaisse, copies it into the fields, then afficher rebuilds the column from them.
 * Operations go through executer, which disables the buttons, runs the action on a copy of the
 * service and reloads whether it succeeded or not. A refused form is reopened with what was typed.
 */
#include "treasury/ecrans/ecran_caisse_centrale.h"

#include "core/donnees/async.h"
#include "core/donnees/lecture_async.h"
#include "core/donnees/executer_action.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"
#include "treasury/ecrans/dialogue_porteur.h"
#include "treasury/ecrans/outils_ecrans_tresorerie.h"
#include "treasury/services/outils_tresorerie.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Carries the three results of one read from the background to the screen, so the balance,
// movements and receptions are stored together and not one by one.
struct EtatCaisse {
    CaisseCentrale caisse;
    QList<LigneMouvementTresorerie> mouvements;
    QList<TresorerieTransfert> receptions;
};

} // namespace

EcranCaisseCentrale::EcranCaisseCentrale(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    setObjectName(QStringLiteral("ecranCaisseCentrale"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    pile_ = pileLecture(message_);
    auto* zone = new QScrollArea();
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    auto* contenu = new QWidget();
    colonne_ = new QVBoxLayout(contenu);
    colonne_->setContentsMargins(20, 20, 20, 20);
    zone->setWidget(contenu);
    // Must be the third page of the stack: afficher selects it by index 2, after the pages that
    // pileLecture has already put there.
    pile_->addWidget(zone);
    v->addWidget(pile_);
    // Comes last because the end of the read uses pile_, message_ and colonne_.
    charger();
}

QString EcranCaisseCentrale::texteEtat() const
{
    // Gives the text of the state page while it is the one shown, and an empty string while the
    // content or another page is.
    return pile_->currentWidget() == message_ ? message_->text() : QString();
}

void EcranCaisseCentrale::charger()
{
    lireEnArrierePlan(
        this, lecture_,
        [s = service_]() mutable {
            EtatCaisse e;
            // Read first, because the movements are looked up with its id.
            e.caisse = s.chargerCaisseCentrale();
            e.mouvements = s.listerMouvementsPorteur({QStringLiteral("centrale"), e.caisse.id}).first;
            e.receptions = s.listerTransferts(QStringLiteral("en_transit"));
            // The service lists transfers in transit of several possible types, and this keeps
            // those going from a safe to the central cash. Without it the screen would offer to
            // confirm a transfer meant for another holder.
            e.receptions.removeIf([](const TresorerieTransfert& t) { return t.type != QStringLiteral("coffre_vers_caisse_centrale"); });
            return e;
        },
        [this](EtatCaisse e) {
            caisse_ = std::move(e.caisse);
            mouvements_ = std::move(e.mouvements);
            receptions_ = std::move(e.receptions);
        },
        [this] {
            afficher();
            Q_EMIT charge();
        });
}

void EcranCaisseCentrale::afficher()
{
    // The lines below dereference caisse_, so they depend on this call returning true while
    // caisse_ is empty.
    if (montrerEtatLecture(pile_, message_, lecture_, !caisse_, traduire(QStringLiteral("Caisse centrale indisponible."))))
        return;
    viderColonne(colonne_);
    const CaisseCentrale& c = *caisse_;
    auto* tete = new QWidget();
    auto* h = new QHBoxLayout(tete);
    auto* icone = new QLabel();
    icone->setPixmap(iconeKit(IconeKit::Devise).pixmap(28, 28));
    h->addWidget(icone);
    auto* v = new QVBoxLayout();
    auto* titre = new QLabel(c.nom + QStringLiteral("  —  ") + montantTresorerie(c.solde));
    titre->setObjectName(QStringLiteral("titreCaisse"));
    definirRoleTexte(titre, "titre");
    v->addWidget(titre);
    auto* statut = new QLabel(traduire(libelleStatutTresorerie(c.statut)));
    definirRoleTexte(statut, "secondaire");
    v->addWidget(statut);
    h->addLayout(v, 1);
    if (peutGererTresorerie()) {
        // Each entry gives the object name, the label and the method to call; the label is
        // translated here, so it stays in French in the table.
        for (auto [nom, texte, action] : {std::tuple{"initialiser", "Initialiser", &EcranCaisseCentrale::initialiser},
                                          std::tuple{"modifier", "Modifier", &EcranCaisseCentrale::modifier}}) {
            auto* b = bouton(traduire(QString::fromUtf8(texte)), RoleBouton::Contour, [this, action] { (this->*action)(); });
            b->setObjectName(QString::fromLatin1(nom));
            b->setEnabled(!occupe_);
            h->addWidget(b);
        }
    }
    colonne_->addWidget(carte(tete));
    // Receiving is checked apart from managing: a user may get these cards without the two buttons
    // above, or the reverse.
    if (peutReceptionnerTransferts())
        for (const TresorerieTransfert& t : receptions_) {
            auto* ligne = new QWidget();
            auto* r = new QHBoxLayout(ligne);
            r->addWidget(new QLabel(traduire(QStringLiteral("Réception à confirmer : ")) + montantTresorerie(t.montant)
                                    + traduire(QStringLiteral(" depuis ")) + t.libelleSource),
                         1);
            // The id is copied because receptions_ is replaced by the reload while t is only a
            // reference into it.
            auto* b = bouton(traduire(QStringLiteral("Confirmer")), RoleBouton::Plein, [this, id = t.id] {
                executer([id](ServiceTresorerie& s) {
                    s.receptionnerTransfert(id);
                    return QStringLiteral("Réception confirmée avec succès.");
                });
            });
            b->setObjectName(QStringLiteral("confirmerReception"));
            b->setEnabled(!occupe_);
            r->addWidget(b);
            colonne_->addWidget(carteColoree(couleurAvertissement(), ligne));
        }
    colonne_->addSpacing(12);
    auto* titreMouvements = new QLabel(traduire(QStringLiteral("Mouvements")));
    definirRoleTexte(titreMouvements, "titre");
    colonne_->addWidget(titreMouvements);
    auto* liste = new QWidget();
    auto* lv = new QVBoxLayout(liste);
    if (mouvements_.isEmpty())
        lv->addWidget(new QLabel(traduire(QStringLiteral("Aucun mouvement."))));
    // The short form leaves out the category and the user, and keeps the arrow coloured on a
    // cancelled movement.
    for (const LigneMouvementTresorerie& m : mouvements_)
        lv->addWidget(creerLigneMouvement(m, false));
    colonne_->addWidget(carte(liste));
    colonne_->addStretch(1);
    pile_->setCurrentIndex(2);
}

// Buttons stay disabled while an action runs; the reload keeps the content shown.
void EcranCaisseCentrale::executer(std::function<QString(ServiceTresorerie&)> action, std::function<void()> siRefus)
{
    // Set before afficher, which creates the buttons disabled from this flag.
    occupe_ = true;
    afficher();
    // Unlike DialoguePorteur::executer, no message is singled out here: any failure calls siRefus
    // when one is given.
    executerAction(
        this, [s = service_, action]() mutable { return traduire(action(s)); },
        [this, siRefus](bool ok) {
            // Cleared before the reload, so that its redraw creates enabled buttons again.
            occupe_ = false;
            charger();
            if (!ok && siRefus)
                siRefus();
        });
}

void EcranCaisseCentrale::initialiser()
{
    if (!caisse_)
        return;
    // The id is taken when the form opens and kept through refusals, so a reload in between does
    // not change which record the action targets.
    ouvrirFormulaireRepris(this, traduire(QStringLiteral("Initialiser la caisse centrale (fixe le solde)")), {champMontant(), champMotif()},
                           [this, id = caisse_->id](const ValeursTresorerie& v, std::function<void()> reprendre) {
                               executer(
                                   [id, v](ServiceTresorerie& s) {
                                       return s.initialiserSolde({QStringLiteral("centrale"), id}, v.value("montant"), v.value("motif"));
                                   },
                                   reprendre);
                           });
}

void EcranCaisseCentrale::modifier()
{
    if (!caisse_)
        return;
    // The form needs the list of users for its choice field, so it opens only once that list has
    // been read; if the read fails, a message is shown instead.
    executerAsync(
        this, [s = service_]() mutable { return s.listerChoixUtilisateurs(); },
        [this](const QList<QPair<QString, QString>>& utilisateurs) {
            // This runs later, when a reload may have replaced caisse_, so the form is filled from
            // the current value and not from the one present at the click.
            if (!caisse_)
                return;
            // The manager travels through the form as text: id 12 becomes "12" here and 12 again
            // in the action, while an empty string stands for no manager in both directions.
            ChampTresorerie resp{QStringLiteral("resp"), QStringLiteral("Responsable"), ChampTresorerie::Genre::Choix, utilisateurs,
                                 caisse_->responsableId ? QString::number(*caisse_->responsableId) : QString()};
            ChampTresorerie nom{QStringLiteral("nom"), QStringLiteral("Nom *"), ChampTresorerie::Genre::Ligne, {}, caisse_->nom};
            ouvrirFormulaireRepris(this, traduire(QStringLiteral("Modifier la caisse centrale")), {nom, resp},
                                   [this, id = caisse_->id](const ValeursTresorerie& v, std::function<void()> reprendre) {
                                       const QString r = v.value("resp");
                                       executer(
                                           [id, v, r](ServiceTresorerie& s) {
                                               return s.modifierCaisseCentrale(id, v.value("nom"),
                                                                               r.isEmpty() ? std::nullopt : std::optional<qint64>(r.toLongLong()));
                                           },
                                           reprendre);
                                   });
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}
