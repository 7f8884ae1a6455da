/*
 * Lists treasury transfers, filtered by status, and offers on each line the decisions open to the
 * current user. charger() reads the list and afficher() rebuilds the lines, asking boutonsDe()
 * which buttons each one gets. A click goes straight to executer(), or first through decider()
 * when a comment is asked for; executer() runs the service call asynchronously, shows its outcome
 * and reads the list again. Two members guard these steps: demande_ discards outdated answers and
 * occupe_ disables the buttons during a decision.
 */
#include "treasury/ecrans/ecran_transferts_tresorerie.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/mise_en_page.h"
#include "treasury/ecrans/formulaire_tresorerie.h"
#include "treasury/ecrans/outils_ecrans_tresorerie.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The order here is the order of the entries in the filter. These raw values are what the service
// receives and what boutonsDe() compares; the translated labels are for display.
const QStringList statuts{QStringLiteral("en_attente"), QStringLiteral("en_transit"), QStringLiteral("valide"),
                          QStringLiteral("receptionne"), QStringLiteral("refuse"), QStringLiteral("annule")};

} // namespace

EcranTransfertsTresorerie::EcranTransfertsTresorerie(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    setObjectName(QStringLiteral("ecranTransfertsTresorerie"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(20, 20, 20, 20);
    statut_ = new QComboBox();
    statut_->setObjectName(QStringLiteral("statut"));
    statut_->setFixedWidth(220);
    statut_->setToolTip(traduire(QStringLiteral("Statut")));
    statut_->addItem(traduire(QStringLiteral("Tous")), QVariant());
    for (const QString& s : statuts)
        statut_->addItem(traduire(libelleStatutTransfert(s)), s);
    connect(statut_, &QComboBox::activated, this, [this] {
        const QVariant v = statut_->currentData();
        filtre_ = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        charger();
    });
    colonne->addWidget(statut_, 0, Qt::AlignLeft);
    pile_ = new QStackedWidget();
    // The waiting page must be added first and the content second: afficher() switches to index 1,
    // and until the first list is drawn the stack stays on index 0.
    pile_->addWidget(creerPageAttente(pile_));
    auto* contenu = new QWidget();
    place_ = new QVBoxLayout(contenu);
    place_->setContentsMargins(0, 0, 0, 0);
    pile_->addWidget(contenu);
    colonne->addWidget(pile_, 1);
    charger();
}

void EcranTransfertsTresorerie::charger()
{
    // Numbers each reading so that only the latest may fill the list. If the filter changes twice
    // quickly, readings 5 and 6 overlap; should 5 answer last, its n no longer equals demande_ and
    // its rows are dropped instead of replacing those of the current filter.
    const quint64 n = ++demande_;
    executerAsync(
        this, [s = service_, f = filtre_]() mutable { return s.listerTransferts(f); },
        [this, n](QList<TresorerieTransfert> t) {
            if (n != demande_)
                return;
            transferts_ = std::move(t);
            chargement_ = false;
            afficher();
            Q_EMIT charge();
        },
        [this, n](std::exception_ptr) {
            if (n == demande_)
                Q_EMIT charge();
        });
}

// Decides the buttons from the status and the user's rights, in the order they appear. A pending
// transfer gives a validator valider, refuser and annuler; one in transit gives receptionner to
// whoever may receive, plus annuler for a validator or an operator. An id absent from the loaded
// list gives no buttons.
QStringList EcranTransfertsTresorerie::boutonsDe(qint64 id) const
{
    for (const TresorerieTransfert& t : transferts_) {
        if (t.id != id)
            continue;
        QStringList r;
        const bool valider = peutValiderTransferts();
        if (t.statut == QStringLiteral("en_attente") && valider)
            r << QStringLiteral("valider") << QStringLiteral("refuser");
        if (t.statut == QStringLiteral("en_transit") && peutReceptionnerTransferts())
            r << QStringLiteral("receptionner");
        // Cancellation is excluded by status and not listed by status, so it stays on offer for
        // transfers already validated or received, and would also apply to any status added later.
        if (t.statut != QStringLiteral("refuse") && t.statut != QStringLiteral("annule")
            && (valider || aLeDroitCourant(QStringLiteral("tresorerie_generale.operer"))))
            r << QStringLiteral("annuler");
        return r;
    }
    return {};
}

void EcranTransfertsTresorerie::afficher()
{
    viderColonne(place_);
    if (transferts_.isEmpty()) {
        place_->addWidget(texteCentre(traduire(QStringLiteral("Aucun transfert."))));
    } else {
        place_->addWidget(carteListe(int(transferts_.size()), [this](int i) -> QWidget* {
            // Copied, and the callbacks below keep just the id, since a reading may replace
            // transferts_ while the line is still on screen.
            const TresorerieTransfert t = transferts_.at(i);
            QStringList parts{t.reference, traduire(libelleStatutTransfert(t.statut)), formaterMoment(t.creeLe.value_or(QString())),
                              t.demandeur.value_or(QString()), t.motif};
            QString sous = parts.join(QStringLiteral("  •  "));
            if (t.commentaireDecision && !t.commentaireDecision->isEmpty())
                sous += QStringLiteral("  •  ") + *t.commentaireDecision;
            QList<QWidget*> boutons;
            // The name chooses the branch and also becomes the button's object name. A new name
            // added to boutonsDe() needs its own branch here, otherwise it falls into the last one
            // and the button would cancel the transfer.
            for (const QString& nom : boutonsDe(t.id)) {
                QAbstractButton* b = nullptr;
                if (nom == u"valider")
                    b = bouton(traduire(QStringLiteral("Valider")), RoleBouton::Plein, [this, id = t.id] {
                        executer([id](ServiceTresorerie& s) {
                            s.executerTransfert(id);
                            return QStringLiteral("Transfert validé et exécuté avec succès.");
                        });
                    });
                else if (nom == u"refuser")
                    b = bouton(traduire(QStringLiteral("Refuser")), RoleBouton::Contour, [this, id = t.id] {
                        decider(QStringLiteral("Refuser"), [id](ServiceTresorerie& s, const QString& c) {
                            s.refuserTransfert(id, c);
                            return QStringLiteral("Demande de transfert refusée.");
                        });
                    });
                else if (nom == u"receptionner")
                    b = bouton(traduire(QStringLiteral("Réceptionner")), RoleBouton::Plein, [this, id = t.id] {
                        executer([id](ServiceTresorerie& s) {
                            s.receptionnerTransfert(id);
                            return QStringLiteral("Réception confirmée avec succès.");
                        });
                    });
                else
                    b = boutonIcone(iconeKit(IconeKit::Actualiser, couleurErreur()), traduire(QStringLiteral("Annuler")), [this, id = t.id] {
                        decider(QStringLiteral("Annuler le transfert"), [id](ServiceTresorerie& s, const QString& c) {
                            s.annulerTransfert(id, c);
                            return QStringLiteral("Transfert annulé avec succès.");
                        });
                    });
                b->setObjectName(nom);
                b->setEnabled(!occupe_);
                boutons << b;
            }
            auto* ligne = ligneReglage(nullptr, t.libelleSource + QStringLiteral(" → ") + t.libelleDestination + QStringLiteral("  —  ")
                                                    + formaterMontantAvecCode(t.montant),
                                       sous, boutons);
            ligne->setProperty("transfert", t.id);
            return ligne;
        }, QString()), 1);
    }
    pile_->setCurrentIndex(1);
}

// The buttons stay disabled while a decision runs, so a double click never decides twice.
void EcranTransfertsTresorerie::executer(std::function<QString(ServiceTresorerie&)> action)
{
    // Set before afficher(), because the buttons read occupe_ while they are being rebuilt;
    // setting it afterwards would leave them enabled.
    occupe_ = true;
    afficher();
    executerAsync(
        this, [s = service_, action]() mutable { return action(s); },
        [this](const QString& m) {
            // Cleared before charger(), whose redraw creates the buttons again and enables them.
            // Until that list arrives the disabled ones stay on screen, so nobody decides on an
            // outdated status.
            occupe_ = false;
            afficherMessage(this, traduire(m));
            charger();
        },
        [this](std::exception_ptr e) {
            // A failed decision also reads the list again, as the transfer may have changed state
            // since it was displayed.
            occupe_ = false;
            afficherMessage(this, texteErreur(e), true);
            charger();
        });
}

// Opens a form with one comment field and returns; executer() starts when the form is confirmed,
// so occupe_ stays false while the user types. The two-argument action is wrapped with its comment
// to fit the single-argument form executer() takes. An empty comment is passed on as it is.
void EcranTransfertsTresorerie::decider(const QString& titre, std::function<QString(ServiceTresorerie&, const QString&)> action)
{
    ouvrirFormulaireTresorerie(this, traduire(titre), {{QStringLiteral("commentaire"), QStringLiteral("Commentaire"), ChampTresorerie::Genre::Zone}},
                               [this, action](const ValeursTresorerie& v) {
                                   const QString c = v.value("commentaire");
                                   executer([action, c](ServiceTresorerie& s) { return action(s, c); });
                               });
}
