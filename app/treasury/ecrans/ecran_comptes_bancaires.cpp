/*
 * Lists the bank accounts in a paged card and files new ones through a form. A load fills
 * comptes_, and the redraw then gives the paged list a row count and a function that builds a row
 * from its index in comptes_. The card and the empty-list label share the page, with one shown at
 * a time. Filing an account or closing the dialog of one triggers a new load, which also restores
 * the creation button.
 */
#include "treasury/ecrans/ecran_comptes_bancaires.h"

#include "core/donnees/async.h"
#include "core/donnees/lecture_async.h"
#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/composants/barre_outils_tableau.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/liste_paginee.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"
#include "treasury/ecrans/dialogue_compte_bancaire.h"
#include "treasury/ecrans/dialogue_porteur.h"
#include "treasury/ecrans/outils_ecrans_tresorerie.h"
#include "treasury/services/outils_tresorerie.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

EcranComptesBancaires::EcranComptesBancaires(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base)
{
    setObjectName(QStringLiteral("ecranComptesBancaires"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* page = new QWidget();
    auto* pv = new QVBoxLayout(page);
    pv->setContentsMargins(20, 20, 20, 20);
    nouveau_ = bouton(traduire(QStringLiteral("Nouveau compte")), RoleBouton::Plein, [this] { nouveauCompte(); }, iconeKit(IconeKit::Ajouter));
    nouveau_->setObjectName(QStringLiteral("nouveauCompte"));
    auto* barre = new BarreOutilsTableau({});
    barre->ajouterADroite(nouveau_);
    pv->addWidget(barre);
    vide_ = new QLabel(traduire(QStringLiteral("Aucun compte bancaire enregistré.")));
    vide_->setObjectName(QStringLiteral("vide"));
    pv->addWidget(vide_);
    liste_ = new ListePaginee();
    carte_ = carte(liste_);
    pv->addWidget(carte_, 1);
    lecture_.ajouterContenu(page);
    v->addWidget(lecture_.pile());
    // Must stay last: the redraw after the load touches the button, the label, the card and the
    // list built above.
    charger();
}

QString EcranComptesBancaires::texteEtat() const
{
    return lecture_.texteEtat();
}

void EcranComptesBancaires::charger()
{
    // comptes_ is replaced first, then the rows are rebuilt, and charge() goes out last, so
    // listeners see the finished state.
    lecture_.lire(
        this, [s = service_]() mutable { return s.listerComptesBancaires(); }, [this](QList<CompteBancaire> c) { comptes_ = std::move(c); },
        [this] {
            afficher();
            Q_EMIT charge();
        });
}

void EcranComptesBancaires::afficher()
{
    // The error page is requested only while no account is held; after a failed reload the
    // accounts read earlier remain usable.
    if (lecture_.montrer(lecture_.etat().erreur && comptes_.isEmpty()))
        return;
    // The right is checked again at each redraw, and this call also ends the disabling set by
    // nouveauCompte().
    nouveau_->setEnabled(aLeDroitCourant(QStringLiteral("tresorerie_generale.gerer|tresorerie_generale.banques.creer")));
    vide_->setVisible(comptes_.isEmpty());
    carte_->setVisible(!comptes_.isEmpty());
    // The row function reads comptes_ by index when it is called, so the count passed here must
    // match the list. Whoever replaces comptes_ has to call afficher() afterwards, as charger()
    // does.
    liste_->definir(
        int(comptes_.size()),
        [this](int i) -> QWidget* {
            const CompteBancaire& c = comptes_.at(i);
            // Only the id is kept for the click, because the reference c does not survive the
            // replacement of comptes_.
            auto* ligne = new Cliquable<QWidget>([this, id = c.id] { ouvrirCompte(id); });
            ligne->setObjectName(QStringLiteral("ligneCompte"));
            auto* h = new QHBoxLayout(ligne);
            const bool actif = c.statut == QStringLiteral("actif");
            auto* icone = new QLabel();
            icone->setObjectName(actif ? QStringLiteral("iconeActive") : QStringLiteral("iconeInactive"));
            icone->setPixmap(iconeKit(IconeKit::Devise, actif ? paletteCorvelle().primaire : QColor(Qt::gray)).pixmap(24, 24));
            h->addWidget(icone);
            auto* v = new QVBoxLayout();
            v->addWidget(new QLabel(c.libelle + QStringLiteral("  —  ") + montantTresorerie(c.soldeActuel)));
            // A missing bank or account number becomes empty text, so the line always has four
            // parts in the same order: code, bank, number, status.
            auto* second = new QLabel(QStringList{c.code, c.banque.value_or(QString()), c.numCompte.value_or(QString()), traduire(libelleStatutTresorerie(c.statut))}.join(
                QStringLiteral("  •  ")));
            definirRoleTexte(second, "secondaire");
            v->addWidget(second);
            h->addLayout(v, 1);
            auto* chevron = new QLabel();
            chevron->setPixmap(iconeKit(IconeKit::Suivant).pixmap(20, 20));
            h->addWidget(chevron);
            return ligne;
        },
        20,
        [](int) -> QWidget* {
            // Builds the line drawn between rows; its index argument is not needed since all the
            // lines look alike.
            auto* trait = new QFrame();
            trait->setFrameShape(QFrame::HLine);
            return trait;
        });
}

void EcranComptesBancaires::nouveauCompte()
{
    QList<ChampTresorerie> champs;
    // Only the first entry names std::pair, which fixes the type the other braces convert to. Keys
    // are plain ASCII, while labels such as "Libellé" need the UTF-8 conversion.
    for (auto [cle, libelle] : {std::pair{"code", "Code *"}, {"libelle", "Libellé *"}, {"banque", "Banque"}, {"num", "N° de compte"},
                                {"iban", "IBAN"}, {"swift", "SWIFT"}, {"devise", "Devise"}})
        champs.append({QString::fromLatin1(cle), QString::fromUtf8(libelle)});
    ouvrirFormulaireRepris(this, traduire(QStringLiteral("Nouveau compte bancaire")), champs,
                           [this](const ValeursTresorerie& v, std::function<void()> reprendre) {
                               // Blocks a second creation while this one is being filed; the
                               // redraw after the reload sets the button again.
                               nouveau_->setEnabled(false);
                               executerAction(
                                   this,
                                   [s = service_, v]() mutable {
                                       // The keys must match those of the table above, and the
                                       // values go to the service by position, so reordering them
                                       // would store a field in the wrong place.
                                       return traduire(s.creerCompteBancaire(v.value("code"), v.value("libelle"), v.value("banque"), v.value("num"),
                                                                             v.value("iban"), v.value("swift"), v.value("devise")));
                                   },
                                   [this, reprendre](bool ok) {
                                       // Reloading comes before the form returns, and it happens
                                       // on failure too, because the button depends on it.
                                       // reprendre then reopens the form after a refusal.
                                       charger();
                                       if (!ok)
                                           reprendre();
                                   });
                           });
}

DialogueCompteBancaire* EcranComptesBancaires::ouvrirCompte(qint64 compteId)
{
    auto* d = new DialogueCompteBancaire(base_, compteId, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // Any way of closing the dialog reloads the list, so a balance or status changed there shows
    // up here.
    connect(d, &QDialog::finished, this, [this] { charger(); });
    d->open();
    // Valid only while the dialog is open, as it is deleted on close.
    return d;
}
