/*
 * Builds a page that sweeps overdue instalments, then shows the unpaid ones with an aged balance,
 * and lets the user act on each row. charger() hands the reads to executerAsync with a copy of the
 * service; its callbacks store the result in lignes_ and balance_, and afficher() rebuilds the
 * widgets from them. Row buttons open a form, and a confirmed form goes through
 * executerEtRecharger(), which writes and then calls charger() again. The screen therefore never
 * edits its own rows: what it shows comes from the last successful read.
 */
#include "realestate/ecrans/ecran_recouvrement.h"

#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/contexte_devises.h"
#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "realestate/ecrans/outils_ecrans_immo.h"
#include "realestate/services/service_locations.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/mise_en_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The whole sweep, list and balance of one load.
struct ChargementRecouvrement {
    Lignes lignes;
    // Keyed by age bucket; afficher() reads "0_30", "31_60", "61_90" and "plus_90".
    QMap<QString, double> balance;
};

} // namespace

EcranRecouvrement::EcranRecouvrement(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    // The order of the addWidget calls fixes the page numbers: 0 waiting, 1 error, 2 content.
    // charger() switches by these literal indexes, so a page inserted in between would break it.
    pile_ = new QStackedLayout(this);
    pile_->addWidget(creerPageAttente(this));
    texteErreur_ = creerTexteErreurCentre(this, QStringLiteral("erreurRecouvrement"));
    pile_->addWidget(texteErreur_);
    auto* page = new QWidget(this);
    auto* colonne = colonnePage(page, 12);
    auto* outils = new QHBoxLayout();
    outils->addStretch();
    auto* excel = bouton(QStringLiteral("Excel"), RoleBouton::Contour, [this] { exporter(); }, iconeKit(IconeKit::Telecharger));
    excel->setObjectName(QStringLiteral("excel"));
    outils->addWidget(excel);
    colonne->addLayout(outils);
    ligneBalance_ = new QLabel(page);
    ligneBalance_->setObjectName(QStringLiteral("balanceAgee"));
    QFont f = ligneBalance_->font();
    f.setBold(true);
    ligneBalance_->setFont(f);
    ligneBalance_->setWordWrap(true);
    colonne->addWidget(carte(ligneBalance_));
    // The list gets a host widget with its own layout, so afficher() can empty and refill it
    // without touching the balance card or the toolbar.
    auto* hote = new QWidget(page);
    zoneListe_ = new QVBoxLayout(hote);
    zoneListe_->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(hote, 1);
    pile_->addWidget(page);
    // Must stay last: the load's callbacks write to texteErreur_, ligneBalance_ and zoneListe_,
    // which have to exist by then.
    charger();
}

void EcranRecouvrement::charger()
{
    // The work closure captures a copy of service_ and not the widget; members and widgets are
    // touched in the two callbacks alone.
    executerAsync(
        this,
        [s = service_]() mutable {
            // The sweep comes before both reads, so the list and the balance reflect whatever it
            // has just changed.
            s.balayerRetards();
            ChargementRecouvrement c;
            c.lignes = s.listerImpayes();
            c.balance = s.balanceAgee();
            return c;
        },
        [this](const ChargementRecouvrement& c) {
            lignes_ = c.lignes;
            balance_ = c.balance;
            // Clears the message of an earlier failed load, so erreur() describes the latest
            // outcome.
            erreur_.reset();
            chargement_ = false;
            afficher();
            // The content page is raised after afficher() has refilled it, so a return from the
            // waiting or error page does not show the previous rows.
            pile_->setCurrentIndex(2);
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            // lignes_ and balance_ keep the values of the last successful load; the error page
            // merely covers them.
            erreur_ = QStringLiteral("Lecture impossible : ") + texteBrutErreur(e);
            chargement_ = false;
            texteErreur_->setText(*erreur_);
            pile_->setCurrentIndex(1);
            Q_EMIT charge();
        });
}

void EcranRecouvrement::afficher()
{
    // QMap::value gives 0.0 for a missing key, so a bucket absent from the result is shown as a
    // zero amount.
    ligneBalance_->setText(traduire(QStringLiteral("Balance âgée — 0-30 j : ")) + formaterMontant(balance_.value("0_30"))
                           + traduire(QStringLiteral("   31-60 j : ")) + formaterMontant(balance_.value("31_60"))
                           + traduire(QStringLiteral("   61-90 j : ")) + formaterMontant(balance_.value("61_90"))
                           + traduire(QStringLiteral("   plus de 90 j : ")) + formaterMontant(balance_.value("plus_90")));
    // takeAt hands over the layout item but deletes neither it nor its widget, hence the two
    // deletes. The loop ends when the layout is empty and takeAt returns null.
    while (QLayoutItem* item = zoneListe_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    zoneListe_->addWidget(carteListe(int(lignes_.size()),
                                     [this](int i) -> QWidget* {
                                         // The row is copied because the button closures below
                                         // keep it; a reload replaces lignes_, and a reference or
                                         // an index could then point to another instalment.
                                         const Ligne l = lignes_.at(i);
                                         QString sous = traduire(QStringLiteral("Solde ")) + formaterMontant(lireDecimal(l[u"solde"]))
                                             + traduire(QStringLiteral(" sur ")) + formaterMontant(lireDecimal(l[u"montant"]))
                                             + QStringLiteral(" • ") + libelleTraduit(statutsEcheance(), l[u"statut"]);
                                         // The promises part is added just for rows that have
                                         // some, so the others do not end with an empty label.
                                         if (!l[u"promesses"].isEmpty())
                                             sous += traduire(QStringLiteral(" • promesses : ")) + l[u"promesses"];
                                         QList<QWidget*> actions;
                                         const QList<QPair<QString, std::function<void()>>> boutons{
                                             {QStringLiteral("Relancer"), [this, l] { relancer(l); }},
                                             {QStringLiteral("Promesse"), [this, l] { promettre(l); }},
                                             {QStringLiteral("Plan"), [this, l] { planifier(l); }},
                                             {QStringLiteral("Voir le plan"), [this, l] { voirPlan(l); }}};
                                         for (const auto& [texte, action] : boutons)
                                             actions << bouton(texte, RoleBouton::Texte, action);
                                         return ligneReglage(nullptr,
                                                             l[u"cnom"] + QStringLiteral(" — ") + l[u"bnom"] + traduire(QStringLiteral(" — échéance n°"))
                                                                 + l[u"numero_echeance"] + traduire(QStringLiteral(" du ")) + formaterMoment(l[u"date_echeance"]),
                                                             sous, actions);
                                     },
                                     traduire(QStringLiteral("Aucune échéance impayée.")), 50),
                          1);
}

// Shared path of the writing actions: the action runs on a copy of the service and returns the
// text handed to executerAction. The completion flag is ignored, so the list is read again whether
// or not the action succeeded.
void EcranRecouvrement::executerEtRecharger(std::function<QString(ServiceRecouvrement&)> action)
{
    executerAction(
        this, [s = service_, action]() mutable { return action(s); }, [this](bool) { charger(); });
}

// Cancelling the form returns before any write. The channel is trimmed because it is typed as free
// text, while the content is passed as entered.
void EcranRecouvrement::relancer(const Ligne& ligne)
{
    const auto r = ouvrirFormulaire(this, QStringLiteral("Relancer"),
                                    {champTexte("c", "Canal (email / sms / whatsapp / courrier)", QStringLiteral("email"), true),
                                     champTexte("t", "Contenu", QString(), false, 3)});
    if (!r)
        return;
    executerEtRecharger([id = lireEntier(ligne[u"id"]), c = valeurTexte(*r, "c").trimmed(), t = r->value("t")](ServiceRecouvrement& s) {
        return s.enregistrerRelance(id, c, t);
    });
}

// The amount is prefilled with the row's outstanding balance and can be changed for a partial
// promise.
void EcranRecouvrement::promettre(const Ligne& ligne)
{
    const auto r = ouvrirFormulaire(this, QStringLiteral("Promesse de paiement"),
                                    {champTexte("m", "Montant promis", texteDecimalPoint(lireDecimal(ligne[u"solde"])), true),
                                     champDate("d", "Date promise", QString(), true), champTexte("c", "Commentaire")});
    if (!r)
        return;
    // The form values are read into the closure's own captures, since r is local and is gone once
    // this method returns.
    executerEtRecharger([id = lireEntier(ligne[u"id"]), m = lireDecimalSaisi(valeurTexte(*r, "m")), d = valeurTexte(*r, "d"),
                         c = r->value("c")](ServiceRecouvrement& s) {
        // The comment goes before the date here, whereas creerPlanPaiement takes the date before
        // the reason. Both are text, so a swap would be easy to miss.
        return s.enregistrerPromesse(id, c, d, m);
    });
}

void EcranRecouvrement::planifier(const Ligne& ligne)
{
    const auto r = ouvrirFormulaire(this, QStringLiteral("Plan de paiement (solde ") + formaterMontant(lireDecimal(ligne[u"solde"])) + u')',
                                    {champTexte("n", "Nombre d'échéances (1 à 36)", QStringLiteral("3"), true),
                                     champDate("d", "Première échéance", QString(), true), champTexte("m", "Motif")});
    if (!r)
        return;
    // " 12 " gives 12. Text from which entierOuNull yields no number gives 0, which lies outside
    // the 1 to 36 announced by the label, and that 0 is what the service receives.
    const int n = static_cast<int>(entierOuNull(valeurTexte(*r, "n").trimmed()).value_or(0));
    executerEtRecharger([id = lireEntier(ligne[u"id"]), n, d = valeurTexte(*r, "d"), m = r->value("m")](ServiceRecouvrement& s) {
        return s.creerPlanPaiement(id, d, m, n);
    });
}

void EcranRecouvrement::voirPlan(const Ligne& ligne)
{
    // QPointer turns null when the screen is destroyed, so the read's callback can tell that there
    // is no longer a parent for the dialog.
    QPointer<EcranRecouvrement> garde(this);
    lirePuis(this, [s = service_, id = lireEntier(ligne[u"id"])]() mutable { return s.lignesPlans(id); },
             [garde](const Lignes& plan) {
                 if (!garde)
                     return;
                 auto* d = new DialogueAlerte(garde);
                 d->setObjectName(QStringLiteral("dialoguePlan"));
                 // open() returns at once, so the dialog has to live on the heap; this attribute
                 // makes Qt delete it on closing.
                 d->setAttribute(Qt::WA_DeleteOnClose);
                 d->definirTitre(traduire(QStringLiteral("Plan de paiement")));
                 auto* contenu = new QWidget();
                 contenu->setFixedWidth(520);
                 auto* c = new QVBoxLayout(contenu);
                 c->addWidget(carteListe(int(plan.size()),
                                         [garde, d, plan](int i) -> QWidget* {
                                             // The reference is valid for this call, because the
                                             // builder owns a copy of plan; the button closure
                                             // copies the row since it is used later, on a click.
                                             const Ligne& l = plan.at(i);
                                             QList<QWidget*> actions;
                                             // A line with status "payee" gets no button, so it
                                             // can be viewed but not collected again from here.
                                             if (l[u"statut"] != u"payee")
                                                 actions << bouton(QStringLiteral("Encaisser"), RoleBouton::Texte, [garde, d, l] {
                                                     // The plan is closed first because its figures will
                                                     // be out of date after the payment. Closing merely
                                                     // schedules the deletion, so the captured garde and
                                                     // l can still be used below.
                                                     d->close();
                                                     if (garde)
                                                         garde->encaisserLigne(l);
                                                 });
                                             return ligneReglage(nullptr,
                                                                 QStringLiteral("n°") + l[u"numero"] + QStringLiteral(" — ") + formaterMoment(l[u"date_prevue"])
                                                                     + QStringLiteral(" — ") + formaterMontant(lireDecimal(l[u"montant_prevu"]))
                                                                     + QStringLiteral(" (payé ") + formaterMontant(lireDecimal(l[u"montant_paye"])) + u')',
                                                                 libelleTraduit(statutsEcheance(), l[u"statut"]) + traduire(QStringLiteral(" • plan "))
                                                                     + libelleTraduit(statutsPlanPaiement(), l[u"pstatut"]), actions);
                                         },
                                         traduire(QStringLiteral("Aucun plan pour cette échéance.")), 40));
                 d->definirContenu(contenu);
                 d->definirActions({bouton(traduire(QStringLiteral("Fermer")), RoleBouton::Texte, [d] { d->close(); })});
                 d->open();
             });
}

void EcranRecouvrement::encaisserLigne(const Ligne& lignePlan)
{
    // With 500.00 planned and 200.00 already paid, the form proposes 300.00. The difference is
    // rounded before display because binary subtraction leaves tails: 0.30 - 0.10 gives
    // 0.19999999999999998.
    const double reste = lireDecimal(lignePlan[u"montant_prevu"]) - lireDecimal(lignePlan[u"montant_paye"]);
    const auto r = ouvrirFormulaire(this, QStringLiteral("Encaisser la ligne n°") + lignePlan[u"numero"],
                                    {champTexte("m", "Montant", texteDecimalPoint(arrondirCentimes(reste)), true),
                                     champTexte("mode", "Mode (" + modesPaiementImmo.join(QStringLiteral(" / ")) + ")",
                                                QStringLiteral("especes"), true),
                                     champTexte("r", "Référence")});
    if (!r)
        return;
    // The id is that of the plan line, not of the instalment used by the other actions.
    executerEtRecharger([id = lireEntier(lignePlan[u"id"]), m = lireDecimalSaisi(valeurTexte(*r, "m")),
                         mode = valeurTexte(*r, "mode").trimmed(),
                         ref = r->value("r")](ServiceRecouvrement& s) { return s.encaisserLignePlan(id, mode, ref, m); });
}

void EcranRecouvrement::exporter()
{
    // The messenger is obtained up front and captured by value, so the callbacks can report the
    // result without going through this.
    const MessagerToast messager = MessagerToast::depuisContexte(this);
    executerAsync(
        this, [s = service_]() mutable { return s.exporterImpayes(); },
        [messager](const QString& chemin) { messager.afficher({QStringLiteral("Export enregistré : ") + chemin, {}, 8000}); },
        [messager](std::exception_ptr e) {
            // texteBrutErreur sets the flag for errors whose text is meant to stand alone; any
            // other error gets the "Export impossible" prefix.
            bool metier = false;
            const QString texte = texteBrutErreur(e, &metier);
            messager.afficher({metier ? texte : QStringLiteral("Export impossible : ") + texte, messager.couleurErreur()});
        });
}
