/*
 * Builds the tabbed pages of the application's modules, plus one dashboard without tabs. A hub's
 * constructor checks the user's rights once, then either shows a refusal or hands construire a
 * list of French titles with screen factories. PageOnglets makes an empty container per tab and
 * calls a factory only when its tab is first shown, so captured values must outlive the
 * constructor. The tab bar and a side list drive the same current index, and the width decides
 * which is visible. French titles also serve as keys: tiles name a tab by its title, and the
 * starting tab is found by matching it.
 */
#include "shell/hubs_modules.h"

#include "accounting/ecrans/ecran_clotures.h"
#include "accounting/ecrans/ecran_coherence.h"
#include "accounting/ecrans/ecran_comptes_comptables.h"
#include "accounting/ecrans/ecran_configuration_comptable.h"
#include "accounting/ecrans/ecran_declarations_tva.h"
#include "accounting/ecrans/ecran_ecritures.h"
#include "accounting/ecrans/ecran_exercices.h"
#include "accounting/ecrans/ecran_immobilisations.h"
#include "accounting/ecrans/ecran_modeles_etats_financiers.h"
#include "accounting/ecrans/ecran_plan_comptable.h"
#include "accounting/ecrans/ecran_tableau_bord_comptable.h"
#include "admin/ecrans/ecran_groupes.h"
#include "admin/ecrans/ecran_journal_audit.h"
#include "admin/ecrans/ecran_journal_session.h"
#include "admin/ecrans/ecran_synchronisation_schema.h"
#include "admin/ecrans/ecran_utilisateurs.h"
#include "catalogue/ecrans/ecran_familles.h"
#include "catalogue/ecrans/ecran_motifs_annulation.h"
#include "catalogue/ecrans/ecran_unites_mesure.h"
#include "catalogue/ecrans/ecran_contextes_surcharges.h"
#include "catalogue/ecrans/ecran_prix_par_contexte.h"
#include "core/donnees/base_donnees.h"
#include "core/session/etat_session.h"
#include "core/langue/texte_traduit.h"
#include "core/langue/traduction.h"
#include "hr/ecrans/ecran_affectations.h"
#include "hr/ecrans/ecran_contrats.h"
#include "hr/ecrans/ecran_elements_paie.h"
#include "hr/paie/ecrans/ecrans_declarations.h"
#include "hr/paie/ecrans/ecrans_parametrage_paie.h"
#include "hr/paie/ecrans/ecrans_prets_avances.h"
#include "hr/ecrans/ecran_heures_sup.h"
#include "hr/ecrans/ecran_rapport_mensuel_rh.h"
#include "hr/ecrans/ecran_tableau_bord_rh.h"
#include "hr/ecrans/onglets/onglet_employes.h"
#include "hr/ecrans/onglets/onglet_equipements.h"
#include "hr/ecrans/onglets/onglet_evaluations.h"
#include "hr/ecrans/onglets/onglet_formations.h"
#include "hr/ecrans/onglets/onglet_promotions.h"
#include "hr/ecrans/onglets/onglet_sanctions.h"
#include "hr/ecrans/onglets/onglet_structure.h"
#include "hr/ecrans/onglets/onglets_conges.h"
#include "hr/ecrans/onglets/onglets_notes_frais.h"
#include "hr/ecrans/onglets/onglets_presences.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/style_application.h"
#include "projects/ecrans/ecrans_budgets.h"
#include "projects/ecrans/ecrans_centres_couts.h"
#include "projects/ecrans/ecrans_objectifs.h"
#include "realestate/ecrans/ecran_biens_immo.h"
#include "realestate/ecrans/ecrans_exploitation_immo.h"
#include "realestate/ecrans/ecran_ventes_immo.h"
#include "realestate/ecrans/ecran_tableau_bord_immo.h"
#include "reports/ecran_rapports.h"
#include "projects/ecrans/ecran_lancements_a_valider.h"
#include "projects/ecrans/ecran_liste_projets.h"
#include "projects/ecrans/ecran_referentiels_projet.h"
#include "settings/ecrans/onglet_api_fne.h"
#include "settings/ecrans/onglet_devises.h"
#include "settings/ecrans/onglet_fichiers.h"
#include "settings/ecrans/onglet_fidelite.h"
#include "settings/ecrans/onglet_fonctionnalites_caisse.h"
#include "settings/ecrans/onglet_magasins.h"
#include "settings/ecrans/onglet_moyens_paiement.h"
#include "settings/ecrans/onglet_precommandes.h"
#include "settings/ecrans/onglet_societe.h"
#include "settings/ecrans/onglet_tva_arsi.h"
#include "settings/ecrans/onglet_types_caisse.h"
#include "shell/ecran_principal.h"
#include "shell/hub_module.h"
#include "shell/icones_application.h"
#include "shell/page_catalogue.h"
#include "shell/page_en_preparation.h"
#include "stock/ecrans/ecran_demarques.h"
#include "stock/ecrans/ecran_mandats_inventaire.h"
#include "kit/portees.h"
#include "till/journees/ecrans/ecran_journal_operations.h"
#include "till/journees/ecrans/ecran_resume_journee.h"
#include "till/journees/ecrans/ecran_sessions_caisse.h"
#include "till/ecrans/ecran_scanner_distant.h"
#include "treasury/ecrans/ecran_categories_mouvement.h"
#include "treasury/ecrans/ecran_creances_dettes.h"
#include "treasury/ecrans/ecran_depenses.h"
#include "treasury/ecrans/ecran_caisse_centrale.h"
#include "treasury/ecrans/ecran_coffres.h"
#include "treasury/ecrans/ecran_comptes_bancaires.h"
#include "treasury/ecrans/ecran_mon_guichet.h"
#include "treasury/ecrans/ecran_reglements.h"
#include "treasury/ecrans/ecran_transferts_tresorerie.h"
#include "treasury/ecrans/tableau_bord_tresorerie.h"
#include "treasury/ecrans/ecran_types_depense.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QListWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

// Finds the tab requested by the enclosing page, by exact comparison with the French titles. With
// {"Tableau de bord", "Créances clients"}, a request for "Créances clients" gives 1. No page
// scope, no requested tab or a title absent from the list gives 0, which also covers a tab the
// user's rights removed.
int indexRouteCourante(const QWidget* hub, const QStringList& titres)
{
    const PorteePage* portee = PorteePage::de(hub);
    if (!portee || !portee->onglet())
        return 0;
    const qsizetype i = titres.indexOf(*portee->onglet());
    return i < 0 ? 0 : int(i);
}

// --- PageOnglets ---

PageOnglets::PageOnglets(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("hub"));
    // refuser and construire both add their content to this layout, and construire casts it back
    // to QVBoxLayout, so its type must stay the same.
    auto* mise = new QVBoxLayout(this);
    mise->setContentsMargins(0, 0, 0, 0);
    mise->setSpacing(0);
}

// Reads the session at each call; the hubs call it once in their constructor and judge their tabs
// by that one answer.
std::optional<UtilisateurConnecte> PageOnglets::utilisateur()
{
    return EtatSession::instance().utilisateur();
}

// Replaces the tabs with a centred message. onglets_ is not created on this path, so indexCourant
// gives -1 and ecran gives null. A hub that calls this before construire must return right after,
// or the tabs would be added below the message.
void PageOnglets::refuser(const QString& texte)
{
    refus_ = texte;
    auto* libelle = new TexteTraduit(texte, this);
    libelle->setObjectName(QStringLiteral("refusHub"));
    libelle->setAlignment(Qt::AlignCenter);
    definirRoleTexte(libelle, "secondaire");
    libelle->setStyleSheet(QStringLiteral("font-size: 15px;"));
    layout()->addWidget(libelle);
}

// Meant to be called once, from the derived constructor, because it creates the widgets and
// connections without removing earlier ones. An empty list ends in a refusal, with the hub's own
// text when it gave one.
void PageOnglets::construire(QList<Onglet> onglets, const Options& options)
{
    if (onglets.isEmpty()) {
        refuser(options.refus.isEmpty() ? QStringLiteral("Aucun droit d'accès à ce module.") : options.refus);
        return;
    }
    // Filled before anything else, as titres and montrer both read it.
    liste_ = std::move(onglets);
    // The untranslated titles are used for matching, so a tile still finds its tab when the
    // interface is in English.
    const QStringList francais = titres();
    const int depart = options.selonOngletPage ? indexRouteCourante(this, francais) : 0;

    onglets_ = new QTabWidget(this);
    onglets_->setObjectName(QStringLiteral("ongletsHub"));
    const PaletteCorvelle& p = paletteCorvelle();
    onglets_->setStyleSheet(QStringLiteral("QTabWidget#ongletsHub::tab-bar { left: 8px; }"
                                           "QTabWidget#ongletsHub > QTabBar { background: %1; }"
                                           "QTabWidget#ongletsHub > QTabBar QToolButton { border: none; border-radius: 0;"
                                           " padding: 0; background: %1; }")
                                .arg(p.surfaceBlanche.name()));
    onglets_->setDocumentMode(true);
    QTabBar* barre = onglets_->tabBar();
    barre->setUsesScrollButtons(true);
    barre->setElideMode(Qt::ElideNone);
    barre->setExpanding(false);
    barre->setDrawBase(false);
    // One empty container per entry, in the same order, so a tab index is also an index into
    // liste_; montrer depends on this. The translated title goes to the tab alone and the French
    // one stays in liste_.
    for (const Onglet& o : std::as_const(liste_)) {
        auto* conteneur = new QWidget(onglets_);
        auto* mise = new QVBoxLayout(conteneur);
        mise->setContentsMargins(0, 0, 0, 0);
        onglets_->addTab(conteneur, traduire(o.titre));
    }
    // The signal is connected only after the starting tab is chosen. Adding the first tab already
    // makes it current, so an earlier connection would build screen 0 even when depart is 3.
    onglets_->setCurrentIndex(depart);
    // Called by hand because nothing is connected yet, and with depart at 0 the index would not
    // change anyway.
    montrer(depart);
    connect(onglets_, &QTabWidget::currentChanged, this, &PageOnglets::montrer);

    // Too many tabs for the width: a side list, every title whole and in reach.
    cote_ = new QListWidget(this);
    cote_->setObjectName(QStringLiteral("listeOnglets"));
    cote_->setFrameShape(QFrame::NoFrame);
    cote_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cote_->setStyleSheet(QStringLiteral("QListWidget#listeOnglets { background: %1; border-right: 1px solid %2; padding: 6px 0; }"
                                        "QListWidget#listeOnglets::item { padding: 8px 14px; border: none; margin: 0; }"
                                        "QListWidget#listeOnglets::item:selected { padding: 8px 14px; border: none; margin: 0;"
                                        " background: %3; color: %4; }")
                             .arg(p.surfaceBlanche.name(), p.contourVariante.name(), p.conteneurPrimaire.name(),
                                  p.surConteneurPrimaire.name()));
    // The list is as wide as its longest translated title plus 44 pixels, up to 260. A longest
    // title of 150 pixels gives 194, while one of 230 would need 274 and is held to 260.
    int large = 0;
    for (int i = 0; i < onglets_->count(); ++i) {
        cote_->addItem(onglets_->tabText(i));
        large = qMax(large, cote_->fontMetrics().horizontalAdvance(onglets_->tabText(i)));
    }
    cote_->setFixedWidth(qMin(260, large + 44));
    // Set before the connections below, so preparing the list does not switch tabs.
    cote_->setCurrentRow(depart);
    cote_->hide();
    // The two connections keep list and tabs on the same index whichever one the user touches.
    // They do not loop, because each widget emits its change signal only when its index really
    // changes.
    connect(cote_, &QListWidget::currentRowChanged, onglets_, &QTabWidget::setCurrentIndex);
    // A lambda is used because setCurrentRow is overloaded. With cote_ as context, the connection
    // ends when the list is destroyed.
    connect(onglets_, &QTabWidget::currentChanged, cote_, [this](int i) { cote_->setCurrentRow(i); });
    auto* rangee = new QHBoxLayout();
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);
    rangee->addWidget(cote_);
    rangee->addWidget(onglets_, 1);
    // The cast holds because the constructor installed a QVBoxLayout; the stretch of 1 gives the
    // row all the height left.
    static_cast<QVBoxLayout*>(layout())->addLayout(rangee, 1);
    adapterDisposition();
}

// Chooses between the tab bar and the side list. The bar's wanted width plus 16 is compared with
// the page's width, not with the tab widget's, which shrinks when the list appears and would make
// the choice depend on the current one. A bar wanting 900 pixels gives way to the list at a width
// of 910 and returns at 916.
void PageOnglets::adapterDisposition()
{
    // A resize can arrive on a refused page, which has neither widget.
    if (!onglets_ || !cote_)
        return;
    const bool lateral = onglets_->tabBar()->sizeHint().width() + 16 > width();
    cote_->setVisible(lateral);
    onglets_->tabBar()->setVisible(!lateral);
}

// construire runs inside the constructor, before the page has its final size, so the choice made
// there is corrected here.
void PageOnglets::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    adapterDisposition();
}

// Builds the screen of a tab on its first visit and leaves it in place, so coming back to the tab
// keeps its state. An index outside the list is ignored, such as the -1 a tab widget reports when
// it has no current tab.
void PageOnglets::montrer(int index)
{
    if (!onglets_ || index < 0 || index >= liste_.size())
        return;
    QWidget* conteneur = onglets_->widget(index);
    // A filled layout is the mark of a tab already built. A factory that returned null leaves the
    // layout empty, so the next visit calls it again.
    if (conteneur->layout()->count() > 0)
        return;
    // The container is passed as parent, so the screen sits below the hub from its creation and
    // can look up the scopes around it.
    if (QWidget* ecran = liste_[index].fabrique(conteneur))
        conteneur->layout()->addWidget(ecran);
}

// In tab order and untranslated, so a position here can be used directly as a tab index.
QStringList PageOnglets::titres() const
{
    QStringList t;
    for (const Onglet& o : liste_)
        t.append(o.titre);
    return t;
}

int PageOnglets::indexCourant() const
{
    return onglets_ ? onglets_->currentIndex() : -1;
}

// Gives null for a tab not visited yet as well as for a bad index. It only looks and never builds
// the screen.
QWidget* PageOnglets::ecran(int index) const
{
    if (!onglets_ || index < 0 || index >= onglets_->count())
        return nullptr;
    QLayout* mise = onglets_->widget(index)->layout();
    return mise->count() > 0 ? mise->itemAt(0)->widget() : nullptr;
}

// --- The hubs ---

namespace {

using Onglet = PageOnglets::Onglet;
using Fabrique = PageOnglets::Fabrique;

// A tab whose screen belongs to a module not built yet: the placeholder page
// with the tab's title and the hub's icon. Each use names the screen that
// replaces it, with the arguments the hub hands over.
Fabrique aVenir(const char* cleHub, const QString& titre)
{
    // Works on a copy, so the new title and the cleared factory do not touch the catalogue. The
    // copy is then stored in the returned factory, which runs long after this call.
    PageCatalogue ligne = PageCatalogue::trouver(QString::fromLatin1(cleHub));
    ligne.titre = titre;
    ligne.fabrique = nullptr;
    return [ligne](QWidget* parent) -> QWidget* { return new PageEnPreparation(ligne, parent); };
}

// For screens whose constructor needs nothing but a parent. The ones that also need a database, a
// right or a store get their own lambda.
template <class T> Fabrique ecranSans()
{
    return [](QWidget* parent) -> QWidget* { return new T(parent); };
}

// Tabs of a filtered hub: those whose condition holds, in order.
struct Candidat {
    QString titre;
    // Worked out while the hub builds its list. The factory next to it exists even when this is
    // false, which costs no screen because factories run on display.
    bool visible;
    Fabrique fabrique;
};

// Removing a tab shifts the ones after it: with only depenses.categories, "Types de dépense" is at
// index 0 in HubDepenses instead of 1. Tabs must therefore be found by title, not by a fixed
// position. If none is kept, the empty list makes construire show its refusal.
QList<Onglet> retenir(const QList<Candidat>& candidats)
{
    QList<Onglet> r;
    for (const Candidat& c : candidats) {
        if (c.visible)
            r.append({c.titre, c.fabrique});
    }
    return r;
}

// The user as read when the hub opens, with the tests the hubs make on it. A key may hold several
// rights joined by "|" and is handed whole to montrerSelonDroit. It is small enough to be copied
// into a lambda that outlives the constructor.
struct Droits {
    std::optional<UtilisateurConnecte> u;
    bool operator()(const QString& droit) const { return montrerSelonDroit(u, droit); }
    // Without a user this and systeme are false, so the tabs they open stay hidden.
    bool superAdmin() const { return u && u->profil == profilSuperAdmin; }
    bool systeme() const { return u && estGroupeSystemeExact(*u); }
};

// French source texts: refuser keeps them as they are in refus_ and gives the same text to the
// translated label.
const QString refusModule = QStringLiteral("Aucun droit d'accès à ce module.");
const QString refusAcces = QStringLiteral("Aucun accès avec vos droits.");

} // namespace

// A single right covers both tabs, so it is tested once up front and the list needs no filtering.
HubJournal::HubJournal(QWidget* parent) : PageOnglets(parent)
{
    const Droits d{utilisateur()};
    if (!d(QStringLiteral("audit.view"))) {
        refuser(refusModule);
        return;
    }
    construire({
                   {QStringLiteral("Journal d'audit"),
                    [](QWidget* p) -> QWidget* { return new EcranJournalAudit(BaseDonnees::instance(), p); }},
                   {QStringLiteral("Journal session"),
                    [](QWidget* p) -> QWidget* { return new EcranJournalSession(BaseDonnees::instance(), p); }},
               },
               {true, true, refusModule});
}

HubBrouillard::HubBrouillard(QWidget* parent) : PageOnglets(parent)
{
    const Droits d{utilisateur()};
    if (!d(QStringLiteral("caisse.brouillard.view"))) {
        refuser(refusAcces);
        return;
    }
    // Decides what the sessions screen allows, not whether its tab is shown. It is captured by
    // value since the factory runs after this constructor has returned.
    const bool peutGerer = d(QStringLiteral("caisse.brouillard.gerer"));
    // The tile block is created without a parent and fills itself once the dashboard places it.
    // Its tiles give neither tab nor right, so each one opens its page as a whole and the
    // catalogue right of that page decides whether it is shown.
    auto resume = [](QWidget* p) -> QWidget* {
        auto* e = new EcranResumeJournee(p);
        e->definirPied(new HubModule({{QStringLiteral("Versements"), QStringLiteral("savings"), QStringLiteral("versements")},
                                      {QStringLiteral("Trésorerie générale"), QStringLiteral("account_balance"),
                                       QStringLiteral("tresorerie_generale")},
                                      {QStringLiteral("Journées et sessions"), QStringLiteral("event_available"), QStringLiteral("journees")},
                                      {QStringLiteral("Rapports"), QStringLiteral("bar_chart"), QStringLiteral("rapports")}}));
        return e;
    };
    construire({{QStringLiteral("Tableau de bord"), resume},
                {QStringLiteral("Sessions"),
                 [peutGerer](QWidget* p) -> QWidget* { return new EcranSessionsCaisse(peutGerer, p); }},
                {QStringLiteral("Recherche"), ecranSans<EcranJournalOperations>()},
                {QStringLiteral("Caissiers"), ecranSans<EcranCaissiers>()}},
               {true, false, refusAcces});
}

// The first tab has no condition, so the list is never empty and the refusal path is not reached.
// Only the approval tab depends on the user.
HubBudgets::HubBudgets(QWidget* parent) : PageOnglets(parent)
{
    const Droits d{utilisateur()};
    construire(retenir({
                   {QStringLiteral("Budgets"), true, ecranSans<EcranListeBudgets>()},
                   {QStringLiteral("À valider"),
                    d(QStringLiteral("budgets.approbations.responsable|budgets.approbations.gerer")),
                    ecranSans<EcranBudgetsAValider>()},
               }),
               {false, false, {}});
}

HubComptabilite::HubComptabilite(QWidget* parent) : PageOnglets(parent)
{
    const Droits d{utilisateur()};
    // A builder, not a widget: the dashboard receives it and calls it when it wants the block.
    // Tiles for route compta repeat the right of the tab they name. Without that, the page's own
    // catalogue right would decide, and a tile could be shown for a hidden tab and land on the
    // first one instead. The last three tiles lead to other pages and rely on the catalogue.
    auto accesRapide = [] {
        return new HubModule({
            {QStringLiteral("Plan comptable"), QStringLiteral("account_tree"), QStringLiteral("compta"),
             QStringLiteral("Plan comptable"), QStringLiteral("plan-comptable.view")},
            {QStringLiteral("Écritures"), QStringLiteral("receipt_long"), QStringLiteral("compta"), QStringLiteral("Écritures"),
             QStringLiteral("ecritures.view")},
            {QStringLiteral("États financiers"), QStringLiteral("insights"), QStringLiteral("compta"),
             QStringLiteral("États financiers"), QStringLiteral("etats-financiers.parametrage")},
            {QStringLiteral("Clôtures"), QStringLiteral("event_available"), QStringLiteral("compta"), QStringLiteral("Clôtures"),
             QStringLiteral("clotures.view")},
            {QStringLiteral("Immobilisations"), QStringLiteral("apartment"), QStringLiteral("compta"),
             QStringLiteral("Immobilisations"), QStringLiteral("immobilisations.view")},
            {QStringLiteral("TVA"), QStringLiteral("receipt"), QStringLiteral("compta"), QStringLiteral("TVA"),
             QStringLiteral("tva.view")},
            {QStringLiteral("Centres de coûts"), QStringLiteral("account_balance_wallet"), QStringLiteral("centres_couts")},
            {QStringLiteral("Budgets"), QStringLiteral("savings"), QStringLiteral("budgets")},
            {QStringLiteral("Rapports"), QStringLiteral("bar_chart"), QStringLiteral("rapports")},
        });
    };
    // Turns a function of database and parent into a factory. The database instance is fetched
    // when the tab is first shown, not while the table is built.
    auto ecran = [](auto creer) -> Fabrique { return [creer](QWidget* p) -> QWidget* { return creer(BaseDonnees::instance(), p); }; };
    // Title, right and factory of each tab, in display order. Titles used by the tiles above must
    // match these letter for letter. "Exercices" and "Cohérence" share the dashboard's right, so a
    // user holding only comptabilite.view gets those three tabs at indexes 0, 1 and 2.
    const std::tuple<const char*, const char*, Fabrique> table[] = {
        {"Tableau de bord", "comptabilite.view",
         [accesRapide](QWidget* p) -> QWidget* { return new EcranTableauBordComptable(BaseDonnees::instance(), accesRapide, p); }},
        {"Plan comptable", "plan-comptable.view",
         ecran([](BaseDonnees& b, QWidget* p) -> QWidget* { return new EcranPlanComptable(b, p); })},
        {"Écritures", "ecritures.view", ecran([](BaseDonnees& b, QWidget* p) -> QWidget* { return new EcranEcritures(b, p); })},
        {"États financiers", "etats-financiers.parametrage",
         ecran([](BaseDonnees& b, QWidget* p) -> QWidget* { return new EcranModelesEtatsFinanciers(b, p); })},
        {"Clôtures", "clotures.view", ecran([](BaseDonnees& b, QWidget* p) -> QWidget* { return new EcranClotures(b, p); })},
        {"Immobilisations", "immobilisations.view",
         ecran([](BaseDonnees& b, QWidget* p) -> QWidget* { return new EcranImmobilisations(b, p); })},
        {"TVA", "tva.view", ecran([](BaseDonnees& b, QWidget* p) -> QWidget* { return new EcranDeclarationsTva(b, p); })},
        {"Exercices", "comptabilite.view", ecran([](BaseDonnees& b, QWidget* p) -> QWidget* { return new EcranExercices(b, p); })},
        {"Cohérence", "comptabilite.view", ecran([](BaseDonnees& b, QWidget* p) -> QWidget* { return new EcranCoherence(b, p); })},
        {"Comptes comptables", "comptabilite.config",
         ecran([](BaseDonnees& b, QWidget* p) -> QWidget* { return new EcranComptesComptables(b, p); })},
        {"Configuration", "comptabilite.config",
         ecran([](BaseDonnees& b, QWidget* p) -> QWidget* { return new EcranConfigurationComptable(b, p); })},
    };
    QList<Candidat> candidats;
    // Titles carry accents and are read as UTF-8; the right keys are plain ASCII, for which
    // Latin-1 is enough.
    for (const auto& [titre, droit, fabrique] : table)
        candidats.append({QString::fromUtf8(titre), d(QString::fromLatin1(droit)), fabrique});
    const QString refus = QStringLiteral("Aucun droit sur la comptabilité.");
    construire(retenir(candidats), {true, false, refus});
}

// Each tab has its own right and either can appear alone. There is no test up front: the refusal
// comes from the list being empty.
HubDepenses::HubDepenses(QWidget* parent) : PageOnglets(parent)
{
    const Droits d{utilisateur()};
    construire(retenir({
                   {QStringLiteral("Dépenses"), d(QStringLiteral("depenses.view")),
                    ecranSans<EcranDepenses>()},
                   {QStringLiteral("Types de dépense"), d(QStringLiteral("depenses.categories")),
                    ecranSans<EcranTypesDepense>()},
               }),
               {false, false, refusAcces});
}

HubParametres::HubParametres(QWidget* parent) : PageOnglets(parent)
{
    const Droits d{utilisateur()};
    // Opens the technical tabs. Two of them accept nothing else, while "Types de caisse" and "Base
    // de données" can also be opened by a specific right.
    const bool systemeOuSuperAdmin = d.systeme() || d.superAdmin();
    const bool modifierSociete = d(QStringLiteral("societe.edit"));
    const bool modifierCompta = d(QStringLiteral("comptabilite.config"));
    // For tabs that test several rights themselves, where one yes-or-no flag would not be enough.
    const RappelDroit droits = rappelDroitCourant();
    // The tabs that keep their values in the workstation's store get the shell's.
    const EcranPrincipal* coquille = EcranPrincipal::de(this);
    // The shell is looked up during construction, so the hub must be created with a parent already
    // inside it. Outside the shell the pointer stays null.
    StockageSecurise* stockage = coquille ? coquille->stockage() : nullptr;
    // Without a store the tab is still listed but shows the placeholder page, so the set of tabs
    // depends on rights alone. With one, the factory keeps the pointer, so the store must live as
    // long as a tab can still be opened.
    auto avecStockage = [stockage](const char* titre, auto creer) -> Fabrique {
        if (!stockage)
            return aVenir("parametres", QString::fromUtf8(titre));
        return [stockage, creer](QWidget* p) -> QWidget* { return creer(*stockage, p); };
    };
    // Seeing and editing are separate for the company tabs: societe.view shows them and the flag
    // from societe.edit is passed in, so a user with the first right alone gets them with the flag
    // false. For "Devises" and "Moyens de paiement" the condition and the flag test the same
    // right, so the flag is true whenever the tab is shown.
    construire(retenir({
                   {QStringLiteral("Société"), d(QStringLiteral("societe.view")),
                    [modifierSociete](QWidget* p) -> QWidget* { return new OngletSociete(modifierSociete, p); }},
                   {QStringLiteral("Magasins"), d(QStringLiteral("societe.view")),
                    [modifierSociete](QWidget* p) -> QWidget* { return new OngletMagasins(modifierSociete, p); }},
                   {QStringLiteral("Devises"), d(QStringLiteral("comptabilite.config")),
                    [modifierCompta](QWidget* p) -> QWidget* { return new OngletDevises(modifierCompta, p); }},
                   {QStringLiteral("TVA / ARSI"), d(QStringLiteral("tva.view|societe.view")),
                    [droits](QWidget* p) -> QWidget* { return new OngletTvaArsi(droits, p); }},
                   {QStringLiteral("Fonctionnalités"), d(QStringLiteral("societe.view")),
                    [modifierSociete](QWidget* p) -> QWidget* { return new OngletFonctionnalitesCaisse(modifierSociete, p); }},
                   {QStringLiteral("Précommandes"), d(QStringLiteral("societe.view")),
                    [modifierSociete](QWidget* p) -> QWidget* { return new OngletPrecommandes(modifierSociete, p); }},
                   {QStringLiteral("Types de caisse"),
                    systemeOuSuperAdmin || d(QStringLiteral("parametres.types_caisse.manage")),
                    ecranSans<OngletTypesCaisse>()},
                   {QStringLiteral("Projets et tâches"), d(QStringLiteral("taches.parametrage")),
                    ecranSans<EcranReferentielsProjet>()},
                   {QStringLiteral("Moyens de paiement"), d(QStringLiteral("comptabilite.config")),
                    [modifierCompta](QWidget* p) -> QWidget* { return new OngletMoyensPaiement(modifierCompta, p); }},
                   {QStringLiteral("API FNE"), systemeOuSuperAdmin,
                    avecStockage("API FNE", [](StockageSecurise& s, QWidget* p) { return new OngletApiFne(s, p); })},
                   {QStringLiteral("Fidélité"), d(QStringLiteral("fidelite.parametres|fidelite.paliers.view")),
                    [droits](QWidget* p) -> QWidget* { return new OngletFidelite(droits, p); }},
                   {QStringLiteral("Scanner à distance"), d(QStringLiteral("scanner.distant")),
                    ecranSans<TuileScannerDistant>()},
                   {QStringLiteral("Fichiers"), systemeOuSuperAdmin,
                    avecStockage("Fichiers", [](StockageSecurise& s, QWidget* p) { return new OngletFichiers(s, p); })},
                   {QStringLiteral("Base de données"), systemeOuSuperAdmin || d(QStringLiteral("system.sync")),
                    [](QWidget* p) -> QWidget* {
                        // Kept in a variable to connect its signal before it is returned. The
                        // screen is both sender and context, so the connection ends with it.
                        auto* e = new EcranSynchronisationSchema(BaseDonnees::instance(), p);
                        // The kept totals a synchronisation emptied, built again for the rankings asked most.
                        QObject::connect(e, &EcranSynchronisationSchema::synchronisee, e, [e] { preparerClassementsEnArrierePlan(e); });
                        return e;
                    }},
               }),
               {true, false, QStringLiteral("Aucun paramètre accessible avec vos droits.")});
}

HubReferentielsProduit::HubReferentielsProduit(QWidget* parent) : PageOnglets(parent)
{
    const Droits d{utilisateur()};
    // Wraps a copy of the user read at opening, so the two screens judge rights by the same user
    // as the tab list does. The copy is needed because d disappears when the constructor ends and
    // the screens come later.
    const RappelDroit droit = [d](const QString& cle) { return d(cle); };
    construire(retenir({
                   {QStringLiteral("Familles"), d(QStringLiteral("products.familles")),
                    [droit](QWidget* p) -> QWidget* { return new EcranFamilles(droit, p); }},
                   {QStringLiteral("Unités de mesure"), d(QStringLiteral("products.unites_mesure")),
                    [droit](QWidget* p) -> QWidget* { return new EcranUnitesMesure(droit, p); }},
                   {QStringLiteral("Motifs d'annulation"), d(QStringLiteral("resto.motifs_annulation.manage")),
                    ecranSans<EcranMotifsAnnulation>()},
               }),
               {true, true, refusModule});
}

// The second tab depends on the deliveries right, not on the one for markdowns, so each can be
// present without the other and "Péremptions" may then be the first tab.
HubDemarques::HubDemarques(QWidget* parent) : PageOnglets(parent)
{
    const Droits d{utilisateur()};
    construire(retenir({
                   {QStringLiteral("Démarques"), d(QStringLiteral("demarque.view")),
                    ecranSans<EcranDemarques>()},
                   {QStringLiteral("Péremptions"), d(QStringLiteral("livraisons.view")),
                    ecranSans<EcranPeremptions>()},
               }),
               {true, true, refusModule});
}

// Both tabs hang on the same right, hence one test before a fixed list.
HubMandatsInventaire::HubMandatsInventaire(QWidget* parent) : PageOnglets(parent)
{
    const Droits d{utilisateur()};
    if (!d(QStringLiteral("inventaire.voir_mandat"))) {
        refuser(refusModule);
        return;
    }
    construire({{QStringLiteral("Mandats"), ecranSans<EcranMandatsInventaire>()},
                {QStringLiteral("Historique des mandats"), ecranSans<EcranHistoriqueMandats>()}},
               {true, true, refusModule});
}

HubTresorerie::HubTresorerie(QWidget* parent) : PageOnglets(parent)
{
    const Droits d{utilisateur()};
    if (!d(QStringLiteral("tresorerie.view"))) {
        refuser(refusAcces);
        return;
    }
    // These two rights do not hide any tab. They go into the screens as their second argument, the
    // first for the customer tabs and the other for the supplier tabs, so viewing stays possible
    // without them.
    const bool encaisser = d(QStringLiteral("ventes.encaisser_credit"));
    const bool payer = d(QStringLiteral("tresorerie.payer_dettes"));
    // One screen class serves both sides: client is true for customers and false for suppliers.
    // Both flags are copied because the factory outlives this constructor.
    auto encours = [](bool client, bool regler) -> Fabrique {
        return [client, regler](QWidget* p) -> QWidget* { return new EcranCreancesDettes(client, regler, p); };
    };
    // Same pairing as encours, so the debt and payment tabs of one side receive the same right.
    auto reglements = [](bool client, bool regler) -> Fabrique {
        return [client, regler](QWidget* p) -> QWidget* { return new EcranReglements(client, regler, p); };
    };
    auto tableau = [](QWidget* p) -> QWidget* {
        auto* e = new TableauBordTresorerie(p);
        // Tiles using this route open a tab by its title, which must match the list given to
        // construire below: "Dettes fournisseurs" is found at index 2. A title changed in one
        // place only would fall back to index 0, the dashboard. The last three tiles name no tab
        // and open other pages.
        const QString t = QStringLiteral("tresorerie");
        e->definirPied(new HubModule({{QStringLiteral("Créances clients"), QStringLiteral("account_balance_wallet"), t, QStringLiteral("Créances clients")},
                                      {QStringLiteral("Dettes fournisseurs"), QStringLiteral("payments"), t, QStringLiteral("Dettes fournisseurs")},
                                      {QStringLiteral("Règlements clients"), QStringLiteral("receipt_long"), t, QStringLiteral("Règlements clients")},
                                      {QStringLiteral("Règlements fournisseurs"), QStringLiteral("receipt_long"), t,
                                       QStringLiteral("Règlements fournisseurs")},
                                      {QStringLiteral("Dépenses"), QStringLiteral("payments"), QStringLiteral("depenses")},
                                      {QStringLiteral("Trésorerie générale"), QStringLiteral("account_balance"), QStringLiteral("tresorerie_generale")},
                                      {QStringLiteral("Brouillard de caisse"), QStringLiteral("fact_check"), QStringLiteral("brouillard")}}));
        return e;
    };
    construire({{QStringLiteral("Tableau de bord"), tableau},
                {QStringLiteral("Créances clients"), encours(true, encaisser)},
                {QStringLiteral("Dettes fournisseurs"), encours(false, payer)},
                {QStringLiteral("Règlements clients"), reglements(true, encaisser)},
                {QStringLiteral("Règlements fournisseurs"), reglements(false, payer)}},
               {true, false, refusAcces});
}

// Tests the rights twice: once for entering the hub, then for each tab.
HubTresorerieGenerale::HubTresorerieGenerale(QWidget* parent) : PageOnglets(parent)
{
    const Droits d{utilisateur()};
    if (!d(QStringLiteral("tresorerie_generale.view|tresorerie_generale.gerer|tresorerie_generale.operer"))) {
        refuser(refusAcces);
        return;
    }
    // Leaves out tresorerie_generale.operer, so that right does not count for the four tabs that
    // use this value.
    const bool voir = d(QStringLiteral("tresorerie_generale.view|tresorerie_generale.gerer"));
    // "Mon guichet" tests the same three rights as the entrance, in another order, so it is
    // present whenever this point is reached and the list cannot be empty.
    construire(retenir({
                   {QStringLiteral("Mon guichet"),
                    d(QStringLiteral("tresorerie_generale.operer|tresorerie_generale.view|tresorerie_generale.gerer")),
                    ecranSans<EcranMonGuichet>()},
                   {QStringLiteral("Coffres"), voir, ecranSans<EcranCoffres>()},
                   {QStringLiteral("Caisse centrale"), voir, ecranSans<EcranCaisseCentrale>()},
                   {QStringLiteral("Banques"), voir, ecranSans<EcranComptesBancaires>()},
                   {QStringLiteral("Transferts"), voir, ecranSans<EcranTransfertsTresorerie>()},
                   {QStringLiteral("Catégories"), d(QStringLiteral("tresorerie_generale.gerer")),
                    ecranSans<EcranCategoriesMouvement>()},
               }),
               {true, false, refusAcces});
}

// The two rights are independent. With groups.view alone, "Groupes" becomes the first tab and the
// page opens on it.
HubUtilisateurs::HubUtilisateurs(QWidget* parent) : PageOnglets(parent)
{
    const Droits d{utilisateur()};
    construire(retenir({
                   {QStringLiteral("Utilisateurs"), d(QStringLiteral("users.view")),
                    [](QWidget* p) -> QWidget* { return new EcranUtilisateurs(BaseDonnees::instance(), p); }},
                   {QStringLiteral("Groupes"), d(QStringLiteral("groups.view")),
                    [](QWidget* p) -> QWidget* { return new EcranGroupes(BaseDonnees::instance(), p); }},
               }),
               {true, false, refusModule});
}

// Fixed hubs: the page's catalogue right is their only gate.

HubBiensImmo::HubBiensImmo(QWidget* parent) : PageOnglets(parent)
{
    // The list is constant and never empty, so construire cannot end in a refusal here; the same
    // goes for the other hubs of this group.
    construire({{QStringLiteral("Biens et chambres"), ecranSans<EcranBiens>()},
                {QStringLiteral("Tarifs"), ecranSans<EcranTarifsImmo>()}},
               {false, false, {}});
}

HubExploitationImmo::HubExploitationImmo(QWidget* parent) : PageOnglets(parent)
{
    construire({{QStringLiteral("Chauffeurs"), ecranSans<OngletChauffeurs>()},
                {QStringLiteral("Dépenses"), ecranSans<OngletDepensesImmo>()},
                {QStringLiteral("Maintenance"), ecranSans<OngletMaintenances>()},
                {QStringLiteral("Visites"), ecranSans<OngletVisites>()},
                {QStringLiteral("Marques"), ecranSans<OngletMarquesVehicule>()}},
               {false, false, {}});
}

HubVentesImmo::HubVentesImmo(QWidget* parent) : PageOnglets(parent)
{
    // Both tabs use one screen class and differ only by the nature passed to it, which is fetched
    // when the tab is first shown. A change to that screen affects both kinds of sale.
    construire({{QStringLiteral("Ventes de biens"),
                 [](QWidget* p) -> QWidget* { return new EcranVentesImmo(natureVenteBien(), p); }},
                {QStringLiteral("Ventes de véhicules"),
                 [](QWidget* p) -> QWidget* { return new EcranVentesImmo(natureVenteVehicule(), p); }}},
               {false, false, {}});
}

// A plain function and not a hub, since this page has a single screen and no tabs. The caller gets
// the screen with the tiles already at its bottom.
QWidget* creerTableauBordImmo(QWidget* parent)
{
    auto* ecran = new EcranTableauBordImmo(parent);
    // The block has no parent yet, so it stays empty until the dashboard takes it in. No tile
    // gives a right, so each is shown or hidden by the catalogue right of its own route.
    ecran->tableauBord()->ajouterEnBas(new HubModule({{"Biens", "apartment", "immo_biens"},
                                                      {"Réservations", "event_available", "immo_reservations"},
                                                      {"Locations", "key", "immo_locations"},
                                                      {"Factures", "receipt", "immo_factures"},
                                                      {"Recouvrement", "gavel", "immo_recouvrement"},
                                                      {"Propriétaires", "real_estate_agent", "immo_proprietaires"},
                                                      {"Exploitation", "build_circle", "immo_exploitation"},
                                                      {"Véhicules", "directions_car", "immo_vehicules"},
                                                      {"Ventes", "sell", "immo_ventes"}}));
    return ecran;
}

HubCentresCouts::HubCentresCouts(QWidget* parent) : PageOnglets(parent)
{
    construire({{QStringLiteral("Centres"), ecranSans<EcranListeCentresCouts>()},
                {QStringLiteral("Rapport"), ecranSans<EcranSuiviCentresCouts>()}},
               {false, false, {}});
}

HubObjectifs::HubObjectifs(QWidget* parent) : PageOnglets(parent)
{
    // Unlike the approval tab of HubBudgets, this one is listed without a test of the user's
    // rights.
    construire({{QStringLiteral("Objectifs"), ecranSans<EcranListeObjectifs>()},
                {QStringLiteral("À valider"), ecranSans<EcranObjectifsAValider>()}},
               {false, false, {}});
}

HubProjets::HubProjets(QWidget* parent) : PageOnglets(parent)
{
    construire({{QStringLiteral("Projets"), ecranSans<EcranListeProjets>()},
                {QStringLiteral("À valider"), ecranSans<EcranLancementsAValider>()}},
               {false, false, {}});
}

HubConges::HubConges(QWidget* parent) : PageOnglets(parent)
{
    // The approval and type tabs are listed for everyone who reaches the page; no right is tested
    // at this level.
    construire({{QStringLiteral("Demandes"), ecranSans<OngletDemandesConge>()},
                {QStringLiteral("À valider"), ecranSans<OngletValidationConges>()},
                {QStringLiteral("Soldes"), ecranSans<OngletSoldesConges>()},
                {QStringLiteral("Types"), ecranSans<OngletTypesConge>()}},
               {false, false, {}});
}

HubDeclarations::HubDeclarations(QWidget* parent) : PageOnglets(parent)
{
    construire({{QStringLiteral("États du mois"), ecranSans<EcranDeclarationsMois>()},
                {QStringLiteral("Historique"), ecranSans<EcranHistoriqueDeclarations>()}},
               {false, false, {}});
}

HubDeveloppementRh::HubDeveloppementRh(QWidget* parent) : PageOnglets(parent)
{
    construire({{QStringLiteral("Évaluations"), ecranSans<OngletEvaluations>()},
                {QStringLiteral("Sanctions"), ecranSans<OngletSanctions>()},
                {QStringLiteral("Promotions"), ecranSans<OngletPromotions>()},
                {QStringLiteral("Formations"), ecranSans<OngletFormations>()},
                {QStringLiteral("Équipements"), ecranSans<OngletEquipements>()}},
               {false, false, {}});
}

HubElementsPaie::HubElementsPaie(QWidget* parent) : PageOnglets(parent)
{
    // Starts with the overtime screen, which has its own class, then adds the three tabs that
    // share one class, then loans and advances. The final order is overtime 0, Primes 1, Avantages
    // 2, Retenues 3, Prêts 4 and Avances 5.
    QList<Onglet> onglets{{QStringLiteral("Heures supplémentaires"), ecranSans<EcranHeuresSup>()}};
    // Paired by position with typesElementsPaie(): "Avantages" is at 1 and takes entry 1.
    // Reordering one without the other would put a screen under the wrong title, and that function
    // must supply at least three entries.
    const QStringList titres{QStringLiteral("Primes"), QStringLiteral("Avantages"), QStringLiteral("Retenues")};
    // The index is captured by value, since the factory runs after the loop variable is gone.
    for (int i = 0; i < titres.size(); ++i)
        onglets.append({titres[i], [i](QWidget* parent) -> QWidget* { return new EcranElementsPaie(typesElementsPaie().at(i), parent); }});
    onglets.append({QStringLiteral("Prêts"), ecranSans<EcranPrets>()});
    onglets.append({QStringLiteral("Avances"), ecranSans<EcranAvances>()});
    construire(onglets, {false, false, {}});
}

HubNotesFrais::HubNotesFrais(QWidget* parent) : PageOnglets(parent)
{
    construire({{QStringLiteral("Notes de frais"), ecranSans<OngletNotesFrais>()},
                {QStringLiteral("À valider"), ecranSans<OngletValidationNotesFrais>()},
                {QStringLiteral("Types"), ecranSans<OngletTypesNoteFrais>()}},
               {false, false, {}});
}

HubParametragePaie::HubParametragePaie(QWidget* parent) : PageOnglets(parent)
{
    // The general tab comes first, so the table at position k in the reference list becomes tab k
    // + 1. Adding a table there adds a tab without any change here.
    QList<Onglet> onglets{{QStringLiteral("Général"), ecranSans<EcranParametresPaie>()}};
    // The factory captures a reference to the descriptor, not a copy, and uses it when the tab is
    // first opened. The container behind tablesReferentielPaie() must therefore stay alive and
    // unchanged for as long as the hub exists.
    for (const DescripteurTable& t : tablesReferentielPaie())
        onglets.append({t.titre, [&t](QWidget* parent) -> QWidget* { return new EcranTableReferentielPaie(t, parent); }});
    construire(onglets, {false, false, {}});
}

HubPresences::HubPresences(QWidget* parent) : PageOnglets(parent)
{
    construire({{QStringLiteral("Pointages"), ecranSans<OngletPointages>()},
                {QStringLiteral("Absences"), ecranSans<OngletAbsences>()},
                {QStringLiteral("Types d'absence"), ecranSans<OngletTypesAbsence>()}},
               {false, false, {}});
}

HubPilotageRh::HubPilotageRh(QWidget* parent) : PageOnglets(parent)
{
    // Creates the dashboard and its tiles together on the tab's first display. The tiles set no
    // right of their own, so a user sees just the HR pages whose catalogue right they hold, and
    // with none of them the block takes no space.
    auto tableauBord = [](QWidget* parent) -> QWidget* {
        auto* ecran = new EcranTableauBordRh(parent);
        ecran->ajouterEnBas(new HubModule({{"Employés, structure, contrats", "groups", "rh"},
                                           {"Congés", "beach_access", "conges"},
                                           {"Présences", "schedule", "presences"},
                                           {"Notes de frais", "request_quote", "notes_frais"},
                                           {"Éléments de paie", "payments", "elements_paie"},
                                           {"Bulletins de paie", "receipt_long", "bulletins"},
                                           {"Paramétrage paie", "tune", "parametrage_paie"},
                                           {"Développement RH", "school", "developpement_rh"},
                                           {"Recrutement", "person_search", "recrutement"},
                                           {"Déclarations sociales", "assured_workload", "declarations"},
                                           {"Mon espace RH", "badge", "mon_espace"}}));
        return ecran;
    };
    construire({{QStringLiteral("Tableau de bord"), tableauBord},
                {QStringLiteral("Rapports"), ecranSans<EcranRapportMensuelRh>()}},
               {false, false, {}});
}

HubRh::HubRh(QWidget* parent) : PageOnglets(parent)
{
    // The same four tabs for everyone who reaches the page, with "Employés" as the first.
    QList<Onglet> onglets{{QStringLiteral("Employés"), ecranSans<OngletEmployes>()},
                          {QStringLiteral("Structure"), ecranSans<OngletStructure>()},
                          {QStringLiteral("Affectations"), ecranSans<EcranAffectations>()},
                          {QStringLiteral("Contrats"), ecranSans<EcranContrats>()}};
    construire(onglets, {false, false, {}});
}

HubTarification::HubTarification(QWidget* parent) : PageOnglets(parent)
{
    construire({{QStringLiteral("Contextes et surcharges"), ecranSans<EcranContextesSurcharges>()},
                {QStringLiteral("Prix par produit"), ecranSans<EcranPrixParContexte>()}},
               {false, false, {}});
}

// --- TuileScannerDistant ---

TuileScannerDistant::TuileScannerDistant(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tuileScannerDistant"));
    auto* mise = new QVBoxLayout(this);
    mise->setSpacing(12);
    // This stretch and the one at the end share the spare height, which keeps the icon, text and
    // button grouped in the middle.
    mise->addStretch(1);
    auto* icone = new QLabel(this);
    icone->setPixmap(iconeApplication(QStringLiteral("phone_android"), paletteCorvelle().primaire).pixmap(QSize(56, 56)));
    icone->setAlignment(Qt::AlignCenter);
    mise->addWidget(icone);
    auto* texte = new TexteTraduit(traduire(QStringLiteral("Recevoir les codes-barres lus par un téléphone sur ce poste.")), this);
    texte->setAlignment(Qt::AlignCenter);
    mise->addWidget(texte);
    auto* bouton = new QPushButton(iconeApplication(QStringLiteral("settings"), paletteCorvelle().surPrimaire),
                                   traduire(QStringLiteral("Configurer le scanner à distance")), this);
    bouton->setObjectName(QStringLiteral("configurerScanner"));
    definirRoleBouton(bouton, RoleBouton::Plein);
    connect(bouton, &QPushButton::clicked, this, &TuileScannerDistant::ouvrirReglages);
    // Stretches on both sides centre the button and keep it at its natural width; added directly
    // to the column it would span the whole page.
    auto* ligne = new QHBoxLayout();
    ligne->addStretch(1);
    ligne->addWidget(bouton);
    ligne->addStretch(1);
    mise->addLayout(ligne);
    mise->addStretch(1);
}

// Looks for the shell at each click, not in the constructor, so the widget can be placed in its
// page after creation. Outside a shell, or in one without a store, the click does nothing. The
// settings window gets this widget as parent and so cannot outlive it.
void TuileScannerDistant::ouvrirReglages()
{
    const EcranPrincipal* coquille = EcranPrincipal::de(this);
    if (!coquille || !coquille->stockage())
        return;
    (new EcranScannerDistant(*coquille->stockage(), this))->open();
}
