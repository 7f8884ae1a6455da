/*
 * Shows one scrolling page of cards for accounting, budgets, human resources and projects, and
 * exports the same figures as a table. A load reads the figures and the shop currency in an
 * asynchronous task, stores them in the widget, and then replaces the whole page; widgets are
 * never updated in place. Which page appears (no right, waiting, error or cards) is decided in one
 * place from the access right, the loading flag, the last error and the last figures. A generation
 * counter ties each result to the load that asked for it, so that only the latest one is kept. The
 * export works from the stored figures, not from the widgets.
 */
#include "dashboards/ecrans/ecran_tableau_decisionnel.h"

#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/valeurs/service_devise_magasin.h"
#include "core/langue/traduction.h"
#include "dashboards/ecrans/composants_tableau_bord.h"
#include "dashboards/services/formats_tableau_bord.h"
#include "kit/composants/mise_en_page.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/pages_etat.h"
#include "kit/portees.h"
#include "kit/texte_nombre_champ.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString vertTexte = QStringLiteral("#15803D"), rougeTexte = QStringLiteral("#DC2626"), orange = QStringLiteral("#EA580C");

// One figure of a card. An empty couleur keeps the default text colour and an empty detail adds no
// line. extra, when set, is adopted by the tile built from it, so the same widget must not be
// given to two tiles.
struct Tuile {
    QString libelle, valeur, couleur, detail;
    QWidget* extra = nullptr;
};

// Stacks label, optional extra widget, value and optional detail from top to bottom. The fixed
// width keeps the tiles of a card aligned whatever the length of their texts.
QWidget* tuile(const Tuile& t, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("tuile"));
    w->setFixedWidth(230);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    auto* l = new QLabel(t.libelle, w);
    l->setStyleSheet(QStringLiteral("color: palette(placeholder-text)"));
    col->addWidget(l);
    if (t.extra) {
        // The extra widget is created without a parent; from here on the tile owns it and deletes
        // it.
        t.extra->setParent(w);
        col->addWidget(t.extra);
    }
    auto* v = new QLabel(t.valeur, w);
    v->setObjectName(QStringLiteral("valeur"));
    // All value labels share the object name "valeur"; this property tells which figure each one
    // holds.
    v->setProperty("libelle", t.libelle);
    v->setFont(policeAgrandie(v->font(), 1.4, true));
    if (!t.couleur.isEmpty())
        v->setStyleSheet(QStringLiteral("color: %1").arg(t.couleur));
    col->addWidget(v);
    if (!t.detail.isEmpty()) {
        auto* d = new QLabel(t.detail, w);
        d->setStyleSheet(QStringLiteral("color: palette(placeholder-text)"));
        col->addWidget(d);
    }
    return w;
}

} // namespace

QString textePourcentDecisionnel(double v) { return formaterNombreCourt(v) + QStringLiteral(" %"); }

// Tests the higher threshold first, since a rate of 12 passes both. 10 gives "red", 9.9 and 5 give
// "orange", 4.9 gives an empty string, meaning no highlight.
QString niveauAbsenteisme(double taux)
{
    if (taux >= 10)
        return QStringLiteral("red");
    if (taux >= 5)
        return QStringLiteral("orange");
    return {};
}

// Without the right no load is started, but the page is still built so that the refusal message
// shows.
EcranTableauDecisionnel::EcranTableauDecisionnel(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base)
{
    colonne_ = new QVBoxLayout(this);
    colonne_->setContentsMargins(0, 0, 0, 0);
    if (aLeDroitCourant(QStringLiteral("dashboard-decisionnel.view")))
        chargerTableauDecisionnel();
    else
        reconstruire();
}

// Uses the currency stored by the last successful load, or its initial value before that.
QString EcranTableauDecisionnel::texteMontant(double v) const { return formaterMontant(v) + QLatin1Char(' ') + devise_; }

// Also the slot of the refresh button, so the right is checked again here: it may have changed
// since the page was built. A refused call changes nothing and emits no signal.
void EcranTableauDecisionnel::chargerTableauDecisionnel()
{
    if (!aLeDroitCourant(QStringLiteral("dashboard-decisionnel.view")))
        return;
    // Each load takes a new number. If load 2 starts while load 1 runs, generation_ is 2 and the
    // result of load 1 is ignored, whichever ends first.
    const int g = ++generation_;
    enCours_ = true;
    reconstruire();
    // The task captures this pointer rather than the widget, so it touches no member of the
    // screen. The database object must outlive the task.
    BaseDonnees* base = &base_;
    executerAsync(
        this,
        [base] {
            DonneesTableauDecisionnel d = ServiceTableauDecisionnel(*base).charger();
            QString devise = QStringLiteral("FCFA");
            // A currency that can't be read doesn't fail the load: the figures are still returned,
            // with "FCFA". An exception from charger() above is not caught here and leads to the
            // error handler.
            try {
                devise = ServiceDeviseMagasin(*base).lireDeviseMagasin();
            } catch (...) {
            }
            return std::pair{std::move(d), devise};
        },
        [this, g](std::pair<DonneesTableauDecisionnel, QString> r) {
            // A replaced load leaves enCours_ alone, because that flag now belongs to the newer
            // load.
            if (g != generation_)
                return;
            donnees_ = std::move(r.first);
            devise_ = r.second;
            erreur_.reset();
            enCours_ = false;
            reconstruire();
            // Emitted after the rebuild, on success and on failure alike, so a listener finds the
            // new page in place.
            Q_EMIT charge();
        },
        [this, g](std::exception_ptr e) {
            if (g != generation_)
                return;
            // donnees_ and devise_ keep their previous values, so an export still has the last
            // figures that were read. The error stays until a later load succeeds.
            erreur_ = QStringLiteral("Lecture impossible : ") + texteErreur(e);
            enCours_ = false;
            reconstruire();
            Q_EMIT charge();
        });
}

// Drops the current page and builds the one that fits the state. The order of the tests matters:
// the right comes first, so figures already loaded are not shown once it is withdrawn.
void EcranTableauDecisionnel::reconstruire()
{
    if (page_) {
        colonne_->removeWidget(page_);
        // Out of the tree at once; deleted once the event that may come from it is over.
        page_->hide();
        page_->setParent(nullptr);
        page_->deleteLater();
        page_ = nullptr;
    }
    if (!aLeDroitCourant(QStringLiteral("dashboard-decisionnel.view"))) {
        page_ = creerTexteErreurCentre(this, QStringLiteral("sansDroit"));
        static_cast<QLabel*>(page_)->setText(traduire(QStringLiteral("Aucun droit d'accès à ce module.")));
    } else if (enCours_ && !donnees_) {
        page_ = creerPageAttente(this);
    } else if (erreur_) {
        auto* l = creerTexteErreurCentre(this, QStringLiteral("erreur"));
        l->setText(*erreur_);
        page_ = l;
    } else {
        // Reached only with donnees_ set: loads set enCours_ before rebuilding, and end with
        // either figures or an error.
        page_ = construirePage();
    }
    colonne_->addWidget(page_);
}

// Precondition: donnees_ holds a value, as it is dereferenced without a test.
QWidget* EcranTableauDecisionnel::construirePage()
{
    const DonneesTableauDecisionnel& d = *donnees_;
    auto* defilement = new QScrollArea(this);
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    auto* contenu = new QWidget(defilement);
    auto* col = new QVBoxLayout(contenu);
    col->setContentsMargins(20, 20, 20, 20);

    auto* entete = new QHBoxLayout;
    auto* titre = new QLabel(traduire(QStringLiteral("Tableau de bord décisionnel")), contenu);
    QFont f = titre->font();
    f.setPointSize(18);
    f.setBold(true);
    titre->setFont(f);
    entete->addWidget(titre, 1);
    // The callback reads donnees_ when it runs, not when the button is built.
    auto* exporter = new BoutonExport([this] { return exporterTableauDecisionnel(); }, formatsExport(), false, contenu);
    exporter->setObjectName(QStringLiteral("export"));
    entete->addWidget(exporter);
    auto* actualiser = new QPushButton(QStringLiteral("⟳ ") + traduire(QStringLiteral("Actualiser")), contenu);
    actualiser->setObjectName(QStringLiteral("actualiser"));
    connect(actualiser, &QPushButton::clicked, this, &EcranTableauDecisionnel::chargerTableauDecisionnel);
    entete->addWidget(actualiser);
    col->addLayout(entete);
    col->addWidget(new QLabel(traduire(QStringLiteral("Vue consolidée : comptabilité, budgets, ressources humaines et projets.")), contenu));

    // Builds one framed card, adds it to the page and returns its column, so that the caller can
    // put more widgets under the tiles. It captures locals by reference and is therefore usable
    // only within this method.
    const auto carte = [&](const QString& titreCarte, const QList<Tuile>& tuiles, const QString& lien, const QString& cle, const QString& droit) {
        auto* cadre = new QFrame(contenu);
        cadre->setObjectName(QStringLiteral("carteDomaine"));
        // The #carteDomaine selector limits the border to the frame; a bare rule would also apply
        // to the labels and tiles inside.
        cadre->setStyleSheet(QStringLiteral("#carteDomaine { border: 1px solid palette(mid); border-radius: 10px; }"));
        auto* c = new QVBoxLayout(cadre);
        auto* haut = new QHBoxLayout;
        // The label holds HTML, so the title is escaped: an "&" or "<" in it is shown as typed.
        auto* t = new QLabel(QStringLiteral("<b>%1</b>").arg(titreCarte.toHtmlEscaped()), cadre);
        haut->addWidget(t, 1);
        // The link needs a text, the right on the target module and a navigation scope around this
        // screen. This is evaluated at build time, so a changed right shows at the next rebuild.
        if (!lien.isEmpty() && aLeDroitCourant(droit) && PorteeNavigation::de(this)) {
            auto* b = new QPushButton(lien, cadre);
            b->setObjectName(QStringLiteral("lien_") + cle);
            // cle is captured by copy because the click comes long after the card function has
            // returned.
            connect(b, &QPushButton::clicked, this, [this, cle] { naviguerDepuis(this, cle); });
            haut->addWidget(b);
        }
        c->addLayout(haut);
        // Four a row where the width holds them.
        auto* g = new DispositionFluide(nullptr, 4);
        g->setSpacing(14);
        for (const auto& t : tuiles)
            g->addWidget(tuile(t, cadre));
        c->addLayout(g);
        col->addWidget(cadre);
        return c;
    };

    const IndicateursComptables& a = d.comptabilite;
    // No link text is passed, so this card has no button. The VAT tile is collected minus
    // deductible: 500 and 200 give 300, and the result is negative when more is deductible.
    carte(traduire(QStringLiteral("Comptabilité")),
          {{traduire(QStringLiteral("Chiffre d'affaires de l'exercice")), texteMontant(a.ca), {}, {}},
           {traduire(QStringLiteral("Résultat")), texteMontant(a.resultat), a.resultat >= 0 ? vertTexte : rougeTexte, {}},
           {traduire(QStringLiteral("Trésorerie")), texteMontant(a.tresorerie), {}, {}},
           {traduire(QStringLiteral("TVA à payer")), texteMontant(a.tvaCollectee - a.tvaDeductible), {}, {}},
           {traduire(QStringLiteral("Créances clients")), texteMontant(a.creances), orange, {}},
           {traduire(QStringLiteral("Dettes fournisseurs")), texteMontant(a.dettes), rougeTexte, {}},
           {traduire(QStringLiteral("Marge (%)")), textePourcentDecisionnel(a.marge), a.marge >= 0 ? vertTexte : rougeTexte, {}}},
          {}, {}, {});

    const SyntheseBudgets& b = d.budgetsAnnee;
    const double taux = tauxConsommation(b), ecart = ecartBudget(b);
    // Created without a parent; the tile that receives it as extra takes ownership.
    auto* barre = new QProgressBar;
    barre->setObjectName(QStringLiteral("barreConsommation"));
    barre->setRange(0, 1000);
    // The bar counts in thousandths for finer steps than whole percents: 45.5 gives 455. The clamp
    // keeps the value in range, so 120 fills the bar at 1000 while the tile's text still shows
    // 120.
    barre->setValue(int(std::clamp(taux / 100, 0.0, 1.0) * 1000));
    barre->setTextVisible(false);
    // 79.9 is green, 80 orange, 100 and above red.
    const QString couleurBarre = taux >= 100 ? rougeTexte : taux >= 80 ? orange : vertTexte;
    barre->setProperty("couleur", couleurBarre);
    barre->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: %1; }").arg(couleurBarre));
    carte(traduire(QStringLiteral("Budgets")) + QLatin1Char(' ') + QString::number(b.anneeCourante),
          {{traduire(QStringLiteral("Prévu")), texteMontant(b.prevu), {}, {}},
           {traduire(QStringLiteral("Réalisé")), texteMontant(b.realise), {}, {}},
           {traduire(QStringLiteral("Écart")), (ecart > 0 ? QStringLiteral("+") : QString()) + texteMontant(ecart), ecart > 0 ? rougeTexte : vertTexte, {}},
           {traduire(QStringLiteral("Taux de consommation")), textePourcentDecisionnel(taux), {}, {}, barre}},
          traduire(QStringLiteral("Voir les budgets")), QStringLiteral("budgets"), QStringLiteral("budgets.view"));

    const IndicateursRhMois& r = d.rh;
    // The level name is turned into a page colour below; an empty level leaves the default one.
    const QString abs = niveauAbsenteisme(r.tauxAbsenteisme);
    carte(traduire(QStringLiteral("Ressources humaines")),
          {{traduire(QStringLiteral("Employés actifs")), QString::number(r.employesActifs), {}, {}},
           {traduire(QStringLiteral("Présents aujourd'hui")), QString::number(r.presentsAujourdhui), {}, {}},
           {traduire(QStringLiteral("Masse salariale du mois")), texteMontant(r.masseSalarialeNette), {}, {}},
           {traduire(QStringLiteral("CNPS + ITS à payer")), texteMontant(r.cnpsMois + r.itsMois), {}, {}},
           {traduire(QStringLiteral("Taux d'absentéisme")), textePourcentDecisionnel(r.tauxAbsenteisme),
            abs == QLatin1String("red") ? rougeTexte : abs == QLatin1String("orange") ? orange : QString(), {}},
           {traduire(QStringLiteral("Productivité (heures)")), textePourcentDecisionnel(r.tauxProductivite), {},
            formaterNombreCourt(r.heuresPointees) + QStringLiteral(" / ") + formaterNombreCourt(r.heuresTheoriques) + QStringLiteral(" h")},
           {traduire(QStringLiteral("Taux d'achèvement des tâches")), textePourcentDecisionnel(r.tauxAchevementTaches), {},
            QStringLiteral("%1 / %2 ").arg(r.tachesTerminees).arg(r.tachesAssignees) + traduire(QStringLiteral("tâches"))}},
          traduire(QStringLiteral("Voir le module RH")), QStringLiteral("rh_analyse"), QStringLiteral("rh.dashboard"));

    const SyntheseProjets& p = d.projetsEnCours;
    // The returned column is kept to add the late tasks and the projects at risk under the tiles.
    QVBoxLayout* projets = carte(traduire(QStringLiteral("Projets")),
                                 {{traduire(QStringLiteral("Projets actifs")), QString::number(p.projetsActifs), {}, {}},
                                  {traduire(QStringLiteral("Marge globale actuelle")), texteMontant(p.margeGlobale), p.margeGlobale >= 0 ? vertTexte : rougeTexte, {}},
                                  {traduire(QStringLiteral("Taux de marge globale")), textePourcentDecisionnel(p.tauxMargeGlobale), {}, {}},
                                  {traduire(QStringLiteral("Projets à risque")), QString::number(p.nbProjetsARisque), p.nbProjetsARisque >= 1 ? rougeTexte : QString(), {}}},
                                 traduire(QStringLiteral("Voir les projets")), QStringLiteral("projets"), QStringLiteral("projets.view"));
    // The block is absent when nothing is late. The number in the heading is the stored count,
    // while the rows come from the list.
    if (p.nbTachesEnRetard > 0) {
        auto* l = new QLabel(QStringLiteral("⚠ %1").arg(p.nbTachesEnRetard) + traduire(QStringLiteral(" tâche(s) en retard")));
        l->setObjectName(QStringLiteral("tachesEnRetard"));
        l->setStyleSheet(QStringLiteral("color: %1").arg(rougeTexte));
        // Adding the label to the card's column gives it its parent, hence none in its
        // constructor.
        projets->addWidget(l);
        auto* t = new QTableWidget(int(p.tachesEnRetard.size()), 4);
        t->setObjectName(QStringLiteral("tableTaches"));
        t->setHorizontalHeaderLabels({traduire(QStringLiteral("Tâche")), traduire(QStringLiteral("Projet")), traduire(QStringLiteral("Responsable")),
                                      traduire(QStringLiteral("Échéance"))});
        t->verticalHeader()->hide();
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (int i = 0; i < p.tachesEnRetard.size(); ++i) {
            const TacheEnRetard& x = p.tachesEnRetard.at(i);
            t->setItem(i, 0, new QTableWidgetItem(x.titre));
            t->setItem(i, 1, new QTableWidgetItem(x.projet));
            t->setItem(i, 2, new QTableWidgetItem(x.responsable));
            auto* e = new QTableWidgetItem(x.echeance);
            e->setForeground(QColor(rougeTexte));
            t->setItem(i, 3, e);
        }
        // 40 plus 30 per row, capped at 360: 3 rows give 130, 11 would give 370 and get 360.
        // Beyond that the table can scroll instead of stretching the page.
        t->setMinimumHeight(std::min(360, 40 + 30 * int(p.tachesEnRetard.size())));
        projets->addWidget(t);
    }
    if (p.nbProjetsARisque > 0) {
        auto* l = new QLabel(QStringLiteral("⚠ ") + traduire(QStringLiteral("Projets à risque financier")));
        l->setStyleSheet(QStringLiteral("color: %1").arg(rougeTexte));
        projets->addWidget(l);
        auto* puces = new QHBoxLayout;
        for (const QString& nom : p.projetsARisque) {
            auto* c = new QLabel(nom);
            c->setObjectName(QStringLiteral("puceRisque"));
            c->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 8px; padding: 2px 8px;").arg(rougeTexte));
            puces->addWidget(c);
        }
        // Pushes the name badges to the left instead of spreading them over the row.
        puces->addStretch(1);
        projets->addLayout(puces);
    }
    col->addStretch(1);
    // Called once the content has its layout, as QScrollArea requires for the widget to show; the
    // scroll area then owns it.
    defilement->setWidget(contenu);
    return defilement;
}

// Repeats the page's figures as rows of domain, indicator and value. A tile added to the page
// needs its own row here, as nothing links the two.
TableauExport EcranTableauDecisionnel::exporterTableauDecisionnel() const
{
    TableauExport t{traduire(QStringLiteral("Tableau de bord décisionnel")), {},
                    {traduire(QStringLiteral("Domaine")), traduire(QStringLiteral("Indicateur")), traduire(QStringLiteral("Valeur"))}, {}};
    // Before the first successful load the table has its title and headings but no rows.
    if (!donnees_)
        return t;
    const DonneesTableauDecisionnel& d = *donnees_;
    const QString compta = traduire(QStringLiteral("Comptabilité"));
    const QString budgets = traduire(QStringLiteral("Budgets")) + QLatin1Char(' ') + QString::number(d.budgetsAnnee.anneeCourante);
    const QString rh = QStringLiteral("RH"), projets = traduire(QStringLiteral("Projets"));
    const auto& a = d.comptabilite;
    const auto& r = d.rh;
    const auto& p = d.projetsEnCours;
    // Values stay raw numbers without currency or percent sign, so the labels carry the unit where
    // it is a percentage. Late tasks are listed even at 0, unlike on the page.
    const QList<std::tuple<QString, QString, QVariant>> lignes{
        {compta, "Chiffre d'affaires de l'exercice", a.ca},
        {compta, "Résultat", a.resultat},
        {compta, "Trésorerie", a.tresorerie},
        {compta, "TVA à payer", a.tvaCollectee - a.tvaDeductible},
        {compta, "Créances clients", a.creances},
        {compta, "Dettes fournisseurs", a.dettes},
        {compta, "Marge (%)", a.marge},
        {budgets, "Prévu", d.budgetsAnnee.prevu},
        {budgets, "Réalisé", d.budgetsAnnee.realise},
        {budgets, "Écart", ecartBudget(d.budgetsAnnee)},
        {budgets, "Taux de consommation (%)", tauxConsommation(d.budgetsAnnee)},
        {rh, "Employés actifs", r.employesActifs},
        {rh, "Présents aujourd'hui", r.presentsAujourdhui},
        {rh, "Masse salariale du mois", r.masseSalarialeNette},
        {rh, "CNPS + ITS à payer", r.cnpsMois + r.itsMois},
        {rh, "Taux d'absentéisme (%)", r.tauxAbsenteisme},
        {rh, "Productivité (heures, %)", r.tauxProductivite},
        {rh, "Taux d'achèvement des tâches (%)", r.tauxAchevementTaches},
        {projets, "Projets actifs", p.projetsActifs},
        {projets, "Marge globale actuelle", p.margeGlobale},
        {projets, "Taux de marge globale (%)", p.tauxMargeGlobale},
        {projets, "Projets à risque", p.nbProjetsARisque},
        {projets, "Tâches en retard", p.nbTachesEnRetard}};
    // Indicator names are written in the source language and translated here; the domain names
    // were prepared above.
    for (const auto& [domaine, indicateur, valeur] : lignes)
        t.lignes.append({domaine, traduire(indicateur), valeur});
    return t;
}
