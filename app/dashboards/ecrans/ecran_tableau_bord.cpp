/*
 * Builds the dashboard page from asynchronously loaded data and redraws it whole each time its
 * state changes. Loads store their result in members and then call reconstruire, which picks the
 * welcome, waiting, error or full page from that state, so the order in which results arrive does
 * not matter. Stock alerts and recommendations load separately from the main figures, and a
 * generation counter for each of the three lets a late answer from a replaced load be dropped.
 * User rights decide which blocks are built. The free functions at the top hold the health
 * scoring, the quick advice, the export tables and the text formats, and work without the widget.
 */
#include "dashboards/ecrans/ecran_tableau_bord.h"

#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/valeurs/service_devise_magasin.h"
#include "core/langue/traduction.h"
#include "dashboards/ecrans/composants_tableau_bord.h"
#include "dashboards/ecrans/elements_tableau_bord.h"
#include "dashboards/ecrans/graphiques_ventes.h"
#include "dashboards/services/formats_tableau_bord.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/icones_kit.h"
#include "kit/portees.h"
#include "kit/composants/style_application.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <QVBoxLayout>

namespace {

// The object name doubles as a handle for finding the label among its parent's children, so
// changing one means changing whatever looks it up. Word wrap keeps a long error text from forcing
// the window wider.
QLabel* centre(const QString& texte, QWidget* parent, const QString& nom)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(nom);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

} // namespace

// Starts from 100, or 70 when the target is behind, and subtracts a fixed amount per warning sign.
// The number of critical products or unpaid sales does not matter, only whether there is at least
// one. Example: target behind (70) with critical stock (-20) gives 50, which niveauSanteBusiness
// ranks as fragile.
int scoreSanteBusiness(const DonneesTableauBord& d)
{
    // Signals already carried by the data win; otherwise they are derived from the same data.
    // niveauSanteBusiness and suggestionsRapides use this same fallback, so score, label and
    // advice rest on the same signals. value_or evaluates its argument in both cases, so
    // signauxSante runs even when the signals are present.
    const SignauxSante s = d.signaux.value_or(signauxSante(d));
    int score = s.objectifEnRetard ? 70 : 100;
    if (d.produitsStockCritique > 0)
        score -= 20;
    if (d.ventesCreditNonSoldees > 0)
        score -= 15;
    if (s.baisseDuJour)
        score -= 10;
    if (s.sansObjectif)
        score -= 10;
    // With the present deductions the lowest sum is 70 - 20 - 15 - 10 - 10 = 15. The clamp
    // guarantees the 0 to 100 range that the progress bar in bandeauSante is set to, whatever
    // deductions are added later.
    return std::clamp(score, 0, 100);
}

// Both thresholds are inclusive and must be tested from the highest down. Critical stock alone
// gives 80 and still reads as good; a late target alone gives 70 and reads as average; a late
// target with unpaid credit gives exactly 55, still average; one more deduction makes it fragile.
NiveauSante niveauSanteBusiness(int score)
{
    if (score >= 80)
        return {selonLangue("Bonne santé", "Good health"),
                selonLangue("Votre activité est globalement saine. Les ventes progressent correctement et les signaux critiques restent maîtrisés.",
                            "Your business is generally healthy. Sales are progressing well and critical signals remain under control."),
                couleurNiveau(QStringLiteral("success")), QStringLiteral("coeur")};
    if (score >= 55)
        return {selonLangue("Santé moyenne", "Average health"),
                selonLangue("Votre activité est stable, mais certains points demandent une attention : objectif, stock, crédit ou évolution du CA.",
                            "Your business is stable, but some points need attention: target, stock, credit or revenue trend."),
                couleurNiveau(QStringLiteral("warning")), QStringLiteral("courbe")};
    return {selonLangue("Santé fragile", "Fragile health"),
            selonLangue("Votre business présente des signaux de risque. Priorité aux ventes, relances clients et réapprovisionnement.",
                        "Your business shows risk signals. Prioritize sales, customer follow-up and restocking."),
            couleurNiveau(QStringLiteral("danger")), QStringLiteral("avertissement")};
}

// Entry point to use when the full data are at hand: it handles the case without sales before any
// score is turned into a level. Calling the overload that takes a score directly skips that check.
NiveauSante niveauSanteBusiness(const DonneesTableauBord& d)
{
    if (!d.signaux.value_or(signauxSante(d)).sansVentes)
        return niveauSanteBusiness(scoreSanteBusiness(d));
    // Without sales a score would rate a business that has not started yet, so a neutral level is
    // returned. The final false clears note, and bandeauSante then hides both the figure out of
    // 100 and the bar.
    return {selonLangue("Aucune vente", "No sales yet"),
            selonLangue("Aucune vente sur les périodes suivies : l'état de santé sera évalué dès les premières ventes.",
                        "No sale over the periods followed: the health will be assessed from the first sales."),
            couleurNiveau(QStringLiteral("info")), QStringLiteral("courbe"), false};
}

// Returns pairs of advice text and level name, the level being what couleurNiveau expects. The
// order of the tests is the display order. The list is not empty on return, because the last test
// adds a reassuring line when nothing else applies.
QList<std::pair<QString, QString>> suggestionsRapides(const DonneesTableauBord& d, bool resume)
{
    const SignauxSante s = d.signaux.value_or(signauxSante(d));
    QList<std::pair<QString, QString>> r;
    if (s.objectifEnRetard)
        r.append({selonLangue("Renforcer les actions commerciales pour rattraper le retard sur l'objectif mensuel.",
                              "Strengthen sales actions to catch up on the monthly target."),
                  QStringLiteral("warning")});
    if (d.produitsStockCritique > 0)
        r.append({selonLangue("Planifier un réapprovisionnement des produits critiques.", "Plan a restock of critical products."), QStringLiteral("danger")});
    if (d.ventesCreditNonSoldees > 0)
        r.append({selonLangue("Mettre en place un suivi actif des ventes à crédit.", "Set up active follow-up of credit sales."), QStringLiteral("info")});
    // Taken before the daily drop is examined, so that the drop does not count as a prior remark
    // in summary mode. Moving this line below the next test would make both modes behave the same.
    const bool aucuneAvant = r.isEmpty();
    if (s.baisseDuJour)
        r.append({selonLangue("Analyser la baisse journalière du CA et identifier les causes.", "Analyze the daily revenue drop and identify the causes."),
                  QStringLiteral("warning")});
    // When the daily drop is the only signal, summary mode gives two entries, the drop and the
    // advice to keep the pace, while the other mode gives the drop alone. With no signal at all
    // both modes give the single reassuring entry.
    if (resume ? aucuneAvant : r.isEmpty())
        r.append({selonLangue("Maintenir la cadence commerciale actuelle et surveiller les indicateurs clés.",
                              "Maintain the current sales pace and watch the key indicators."),
                  QStringLiteral("success")});
    return r;
}

// Returns a reference so that callers can both read and set the flag. The static variable is
// shared by every dashboard instance in the process: once the health banner is closed it stays
// closed when the screen is rebuilt or recreated, until something sets the flag back or the
// program ends.
bool& santeMasquee()
{
    static bool masquee = false;
    return masquee;
}

// Exports the whole list held in the alerts, whereas the card in blocStock shows five rows at
// most. Cells are matched to headings by position, so a new column has to be added at the same
// place in the heading list and in the row.
TableauExport exportProduitsCritiques(const AlertesStock& a)
{
    TableauExport t{QStringLiteral("Stock critique"), {}, {"Produit", "Stock", "Seuil", "Valeur", "Statut"}, {}};
    for (const Ligne& l : a.produitsCritiques)
        t.lignes.append({l.texte(u"libelle"), lireDecimal(l.valeur(u"quantitestock")), lireDecimal(l.valeur(u"quantitealerte")),
                         lireDecimal(l.valeur(u"valeur")), QStringLiteral("Critique")});
    return t;
}

// Follows the same positional rule as exportProduitsCritiques: five headings, five cells per row.
// The due column is computed from the day count of the row through libelleEcheance, not from the
// date text.
TableauExport exportLotsPeremption(const AlertesStock& a)
{
    TableauExport t{QStringLiteral("Produits proches de la péremption"),
                    {},
                    {"Produit", "Référence BL", "Quantité restante", "Date de péremption", "Échéance"},
                    {}};
    for (const Ligne& l : a.lotsPeremption) {
        const QString date = l.texte(u"datePeremption");
        // Keeps the first ten characters, the date part of a text such as 2030-05-14T00:00:00. A
        // shorter or empty value gives an empty cell instead of a truncated date.
        t.lignes.append({l.texte(u"produit"), texteOuTiret(l, u"codeBL"), lireDecimal(l.valeur(u"quantiteReste")),
                         date.size() >= 10 ? date.left(10) : QString(), libelleEcheance(lireEntier(l.valeur(u"jours")))});
    }
    return t;
}

// Limits the displayed rate to 0 to 100, so a rate of 130 reads as 100 and a negative one as 0. A
// whole rate such as 75 is shown without decimals and 82.46 with one. This is for display only:
// comparisons with thresholds must use the raw rate, as bandeauCommercial does.
QString formaterTauxObjectif(double x)
{
    const double v = std::clamp(x, 0.0, 100.0);
    return formaterNombre(v, x == std::floor(x) ? 0 : 1);
}

// A text under ten characters cannot hold a full date and is returned unchanged, which also covers
// the empty string. Longer texts lose their time part before being formatted.
QString formaterDateTableauBord(const QString& date)
{
    if (date.size() < 10)
        return date;
    return formaterMoment(date.left(10));
}

// Takes the days left before expiry, negative once the date has passed. The sign is flipped for
// display: -3 gives "Périmé depuis 3 j", 0 gives "Expire aujourd'hui" and 5 gives "Expire dans 5
// j".
QString libelleEcheance(qint64 jours)
{
    if (jours < 0)
        return selonLangue("Périmé depuis ", "Expired ") + QString::number(-jours) + selonLangue(" j", " d ago");
    if (jours == 0)
        return selonLangue("Expire aujourd'hui", "Expires today");
    return selonLangue("Expire dans ", "Expires in ") + QString::number(jours) + selonLangue(" j", " d");
}

// Starts the currency and main data loads only for users allowed to see the dashboard; for others
// nothing is read and reconstruire shows the welcome text. The database is kept for later loads
// and is captured by their tasks, so it must outlive both the screen and any task still running.
EcranTableauBord::EcranTableauBord(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base)
{
    colonne_ = new QVBoxLayout(this);
    colonne_->setContentsMargins(0, 0, 0, 0);
    if (aLeDroitCourant(QStringLiteral("dashboard.view"))) {
        deviseDemandee_ = true;
        ++chargements_;
        // Runs independently of the main data. Should the currency arrive after the page is drawn,
        // the rebuild is what puts it next to the amounts, since they are formatted while the page
        // is built.
        executerAsync(
            this, [&base] { return ServiceDeviseMagasin(base).lireDeviseMagasin(); },
            [this](QString d) {
                devise_ = d;
                reconstruire();
            },
            [](std::exception_ptr) {});
        demarrerDonnees();
    }
    // Must come after demarrerDonnees, which sets enCours_, so that the first page drawn is the
    // waiting page. The call also covers the case without the right, where no load will trigger a
    // rebuild.
    reconstruire();
}

QString EcranTableauBord::formaterMontantDevise(double montant) const { return formaterMontant(montant) + QLatin1Char(' ') + devise_; }

// Repeats the check on the right because rights belong to the session and this method can be
// called apart from the button, which exists only on a page drawn with that right.
void EcranTableauBord::actualiser()
{
    if (!aLeDroitCourant(QStringLiteral("dashboard.view")))
        return;
    // The three loads are replaced together, even those whose blocks are hidden.
    demarrerDonnees();
    // Starting these here leaves their generation counters above zero, so blocStock and
    // blocRecommandations will not start them a second time when the new page is built.
    demarrerAlertesStock();
    demarrerRecommandations();
    // enCours_ is now true, so this replaces the page by the waiting page at once; the callback of
    // the main load brings the full page back.
    reconstruire();
}

// Clears the previous error but leaves the previous donnees_ in place; reconstruire tests enCours_
// first, so the old figures are not drawn in the meantime. Does not redraw by itself: the caller
// has to call reconstruire after it.
void EcranTableauBord::demarrerDonnees()
{
    // Each load remembers its own number. If a refresh comes while load 1 is running, generation_
    // becomes 2; when load 1 ends, its 1 no longer matches and its result or error is ignored,
    // leaving load 2 to fill the page.
    const int g = ++generation_;
    ++chargements_;
    enCours_ = true;
    erreur_.reset();
    // The task captures only the database pointer and builds its own service, so it does not touch
    // the members of the widget. Members are changed in the callbacks alone.
    BaseDonnees* base = &base_;
    executerAsync(
        this, [base] { return ServiceTableauBord(*base).chargerDonnees(); },
        [this, g](DonneesTableauBord d) {
            if (g != generation_)
                return;
            donnees_ = std::move(d);
            enCours_ = false;
            reconstruire();
            // Emitted after the rebuild, so a listener finds the new page in place. The failure
            // branch emits it as well: it means that the latest load is over, not that it
            // succeeded. Replaced loads emit nothing.
            Q_EMIT charge();
        },
        [this, g](std::exception_ptr e) {
            if (g != generation_)
                return;
            erreur_ = texteErreur(e);
            // The old figures are dropped on failure, so that code testing donnees_ does not take
            // figures from before the failed refresh for current ones.
            donnees_.reset();
            enCours_ = false;
            reconstruire();
            Q_EMIT charge();
        });
}

// Called by actualiser and, on first display, by blocStock in the middle of a rebuild. For that
// reason it must not call reconstruire directly: doing so would re-enter the page construction.
// The redraw belongs to the callbacks.
void EcranTableauBord::demarrerAlertesStock()
{
    const int g = ++generationStock_;
    ++chargements_;
    // Clearing both the alerts and the error puts blocStock in its pending state, where it takes
    // no height. At most one of the two is set once the load ends.
    alertesStock_.reset();
    erreurStock_.reset();
    BaseDonnees* base = &base_;
    executerAsync(
        this, [base] { return ServiceTableauBord(*base).chargerAlertesStock(); },
        [this, g](AlertesStock a) {
            if (g != generationStock_)
                return;
            alertesStock_ = std::move(a);
            reconstruire();
            // A dialog asked for before the alerts were ready is opened now. The exchange empties
            // the request before opening, so the same request cannot open the dialog twice. If the
            // screen is hidden by then, the request is dropped and no window appears over another
            // screen.
            if (const auto attendu = std::exchange(dialogueStockAttendu_, std::nullopt); attendu && isVisible())
                ouvrirDialogueStock(*attendu);
        },
        [this, g](std::exception_ptr e) {
            if (g != generationStock_)
                return;
            erreurStock_ = texteErreur(e);
            // The request is given up on failure; if it were kept, a later successful refresh
            // would open a dialog the user no longer expects.
            dialogueStockAttendu_.reset();
            reconstruire();
        });
}

// Like demarrerAlertesStock, may be called while the page is being built, so the redraw is left to
// the callbacks. Until the answer arrives recommandations_ has no value and blocRecommandations
// shows the quick suggestions alone.
void EcranTableauBord::demarrerRecommandations()
{
    const int g = ++generationRecommandations_;
    ++chargements_;
    recommandations_.reset();
    BaseDonnees* base = &base_;
    executerAsync(
        this, [base] { return ServiceRecommandations(*base).genererRecommandations(); },
        [this, g](QList<Recommandation> r) {
            if (g != generationRecommandations_)
                return;
            recommandations_ = std::move(r);
            reconstruire();
        },
        [this, g](std::exception_ptr) {
            if (g != generationRecommandations_)
                return;
            // A failure is stored as an empty list and no message is shown: the card keeps its
            // quick suggestions. Having a value, even an empty one, marks the load as finished.
            recommandations_ = QList<Recommandation>{};
            reconstruire();
        });
}

void EcranTableauBord::reconstruire()
{
    // A rebuild only redraws what is loaded; the stock alerts and the
    // recommendations start the first time a block that shows them is built.
    if (page_) {
        // Detaching the old page from the layout first keeps it from sharing the column with its
        // replacement.
        colonne_->removeWidget(page_);
        // Out of the tree at once; deleted once the event that may come from it is over.
        page_->hide();
        // A widget without a parent is a top-level window in Qt, which is why the page is hidden
        // before being detached: it must not flash up as a separate window.
        page_->setParent(nullptr);
        page_->deleteLater();
    }
    // The order of the tests matters. The right comes first so that no data are shown without it,
    // then a running load hides old results, then the error. The last branch is reached only when
    // donnees_ holds a value, and construirePage depends on that.
    if (!aLeDroitCourant(QStringLiteral("dashboard.view")))
        page_ = centre(selonLangue("Bienvenue sur Corvelle. Choisissez un module dans le menu.", "Welcome to Corvelle. Choose a module from the menu."),
                       this, QStringLiteral("bienvenue"));
    else if (enCours_ || (!donnees_ && !erreur_))
        page_ = creerPageAttente(this);
    else if (erreur_)
        page_ = centre(selonLangue("Lecture impossible : ", "Cannot read data: ") + *erreur_, this, QStringLiteral("erreur"));
    else
        page_ = construirePage();
    colonne_->addWidget(page_);
}

// Requires donnees_ to be set, which reconstruire ensures. Widgets created here end up below the
// returned scroll area, so deleting that one page frees them together; nothing outside should keep
// a pointer to one across a rebuild.
QWidget* EcranTableauBord::construirePage()
{
    const DonneesTableauBord& d = *donnees_;
    auto* defilement = new QScrollArea(this);
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    auto* contenu = new QWidget(defilement);
    auto* col = new QVBoxLayout(contenu);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(0);

    // Header: title and open day on the left, refresh and smart summary on the
    // right; the right half wraps under the left one on narrow widths.
    auto* gauche = new QWidget;
    auto* titres = new QVBoxLayout(gauche);
    titres->setContentsMargins(0, 0, 0, 0);
    auto* ligneTitre = new QHBoxLayout;
    ligneTitre->setSpacing(8);
    auto* icone = new QLabel(gauche);
    icone->setPixmap(iconeTableauBord(QStringLiteral("compteur"), bleu).pixmap(28, 28));
    ligneTitre->addWidget(icone);
    auto* titre = new QLabel(selonLangue("Tableau de bord", "Dashboard"), gauche);
    titre->setObjectName(QStringLiteral("titrePage"));
    titre->setFont(policeAgrandie(titre->font(), 1.7, true));
    ligneTitre->addWidget(titre, 1);
    titres->addLayout(ligneTitre);
    // The open day is optional and is dereferenced only in the branch where it has a value.
    auto* journee = new QLabel(d.journeeOuverte ? selonLangue("Journée ouverte : ", "Open day: ") + formaterDateTableauBord(*d.journeeOuverte)
                                                : selonLangue("Aucune journée ouverte", "No open day"),
                               gauche);
    journee->setObjectName(QStringLiteral("journee"));
    definirRoleTexte(journee, "secondaire");
    titres->addWidget(journee);
    auto* droite = new QWidget;
    auto* boutons = new QHBoxLayout(droite);
    boutons->setContentsMargins(0, 0, 0, 0);
    auto* actualiserBouton = new QToolButton(droite);
    actualiserBouton->setObjectName(QStringLiteral("actualiser"));
    actualiserBouton->setIcon(iconeKit(IconeKit::Actualiser));
    actualiserBouton->setIconSize(QSize(20, 20));
    actualiserBouton->setAutoRaise(true);
    actualiserBouton->setToolTip(traduire(QStringLiteral("Actualiser")));
    // This click ends in a rebuild that removes the page holding the button itself, which works
    // because reconstruire defers the deletion.
    connect(actualiserBouton, &QToolButton::clicked, this, &EcranTableauBord::actualiser);
    boutons->addWidget(actualiserBouton);
    auto* resume = new QPushButton(iconeTableauBord(QStringLiteral("etincelle"), Qt::white), selonLangue("Résumé intelligent", "Smart summary"), droite);
    resume->setObjectName(QStringLiteral("resumeIntelligent"));
    definirRoleBouton(resume, RoleBouton::Plein);
    connect(resume, &QPushButton::clicked, this, &EcranTableauBord::ouvrirResumeIntelligent);
    boutons->addWidget(resume);
    auto* entete = new RangeeAdaptative(gauche, droite, 1, 0, 0, 10, contenu);
    entete->setObjectName(QStringLiteral("entete"));
    col->addWidget(entete);
    col->addSpacing(14);

    // The flag is read at each rebuild, so closing the banner needs nothing more than setting it
    // and rebuilding.
    if (!santeMasquee()) {
        col->addWidget(bandeauSante(d));
        col->addSpacing(14);
    }
    if (aLeDroitCourant(QStringLiteral("dashboard.commerciale"))) {
        col->addWidget(bandeauCommercial(d));
        col->addSpacing(14);
    }

    // Alert banners: the banner has no green.
    for (const AlerteTableauBord& a : d.alertes) {
        // Levels other than danger and warning fall back to info, so a "success" alert, or a level
        // name added later, still gets a valid colour and icon.
        const QString niveau = a.niveau == QLatin1String("danger") || a.niveau == QLatin1String("warning") ? a.niveau : QStringLiteral("info");
        const QColor c = couleurNiveau(niveau);
        auto* b = new QFrame(contenu);
        b->setObjectName(QStringLiteral("banniere"));
        // The #banniere selector restricts the style to the frame. Without a selector Qt would
        // pass the border and background on to the labels inside.
        b->setStyleSheet(QStringLiteral("#banniere { background: rgba(%1,%2,%3,20); border-left: 4px solid %4; border-radius: 6px; }")
                             .arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.name()));
        auto* l = new QHBoxLayout(b);
        l->setContentsMargins(10, 8, 10, 8);
        auto* ic = new QLabel(b);
        ic->setPixmap((niveau == QLatin1String("info") ? iconeKit(IconeKit::Aide, c) : iconeTableauBord(QStringLiteral("avertissement"), c)).pixmap(20, 20));
        l->addWidget(ic, 0, Qt::AlignTop);
        // The label shows rich text, so title and message are escaped to prevent a character such
        // as < from being read as markup. Passing both to one arg call fills the two places in a
        // single pass; with chained calls, a title containing %2 would receive the message.
        auto* t = new QLabel(QStringLiteral("<b>%1</b>&nbsp;&nbsp;%2").arg(traduire(a.titre).toHtmlEscaped(), traduire(a.message).toHtmlEscaped()), b);
        t->setWordWrap(true);
        l->addWidget(t, 1);
        col->addWidget(b);
        col->addSpacing(8);
    }
    if (!d.alertes.isEmpty())
        col->addSpacing(6);

    // Periods are read by position: 0 is the day, 1 the week, 2 the month, 3 the last seven days
    // and 4 the last thirty. The list must hold at least these five in this order, and
    // bandeauCommercial and blocObjectif also take the month from position 2.
    const auto& p = d.periodes;
    const bool stats = aLeDroitCourant(QStringLiteral("dashboard.stats"));
    const bool reappro = aLeDroitCourant(QStringLiteral("dashboard.produits_reappro"));
    // The click actions are named once because several cards share them: both day cards open the
    // same view, and the week and rolling period cards open the period summary.
    const auto caJour = [this] { ouvrirCaJour(); };
    const auto synthese = [this] { ouvrirSynthesePeriodes(); };
    const auto objectif = [this] { ouvrirObjectifBudget(); };
    QList<QWidget*> rang1;
    if (stats) {
        rang1.append(new CarteIndicateur(QStringLiteral("paiements"), bleu, selonLangue("CA du jour", "Today's revenue"), formaterMontantDevise(p.at(0).montant),
                                         selonLangue("vs hier", "vs yesterday"), p.at(0).evolution, caJour, contenu));
        rang1.append(new CarteIndicateur(QStringLiteral("semaine"), vert, selonLangue("CA de la semaine", "Week revenue"), formaterMontantDevise(p.at(1).montant),
                                         selonLangue("vs semaine précédente", "vs previous week"), p.at(1).evolution, synthese, contenu));
    }
    // This card depends on objectifs.view, whereas the target block further down depends on
    // dashboard.objectifs; a user may hold one without the other.
    if (aLeDroitCourant(QStringLiteral("objectifs.view")))
        rang1.append(new CarteIndicateur(QStringLiteral("cible"), ambre, selonLangue("Objectif mensuel", "Monthly target"), formaterTauxObjectif(d.tauxObjectif) + QStringLiteral(" %"),
                                         selonLangue("Objectif : ", "Target: ") + formaterMontantDevise(d.objectifMensuel),
                                         std::nullopt, objectif, contenu));
    if (reappro) {
        rang1.append(new CarteIndicateur(QStringLiteral("avertissement"), rouge, selonLangue("Stock critique", "Critical stock"), QString::number(d.produitsStockCritique),
                                         selonLangue("produits à surveiller", "products to watch"), std::nullopt, [this] { ouvrirStockCritique(); },
                                         contenu));
        rang1.append(new CarteIndicateur(QStringLiteral("sablier"), rouge, selonLangue("Péremption proche", "Expiring soon"), QString::number(d.produitsPeremptionProche),
                                         selonLangue("produits à surveiller", "products to watch"), std::nullopt, [this] { ouvrirPeremptions(); },
                                         contenu));
    }
    // The first row mixes cards under three different rights, so it can be empty; the grid is then
    // left out. The second row depends on a single right and needs no such test.
    if (!rang1.isEmpty()) {
        auto* g = new GrilleIndicateurs(rang1, 240, 12, std::nullopt, contenu);
        g->setObjectName(QStringLiteral("rangee1"));
        col->addWidget(g);
    }
    if (stats) {
        col->addSpacing(12);
        // Yesterday's amount is the previous value of the day period, not a period of its own,
        // which is why it has no evolution to show.
        const QList<QWidget*> rang2{new CarteIndicateur(QStringLiteral("calendrier"), ardoise, selonLangue("CA d'hier", "Yesterday's revenue"), formaterMontantDevise(p.at(0).montantPrecedent),
                                    selonLangue("veille de la journée en cours", "day before today"), std::nullopt, caJour, contenu),
                new CarteIndicateur(QStringLiteral("plageDates"), bleu, selonLangue("CA 7 derniers jours", "Revenue last 7 days"), formaterMontantDevise(p.at(3).montant),
                                    selonLangue("vs 7 jours précédents", "vs previous 7 days"), p.at(3).evolution, synthese, contenu),
                new CarteIndicateur(QStringLiteral("courbe"), vert, selonLangue("CA 30 derniers jours", "Revenue last 30 days"), formaterMontantDevise(p.at(4).montant),
                                    selonLangue("vs 30 jours précédents", "vs previous 30 days"), p.at(4).evolution, synthese, contenu),
                new CarteIndicateur(QStringLiteral("semaine"), cyan, selonLangue("CA semaine en cours", "Current week revenue"), formaterMontantDevise(p.at(1).montant),
                                    selonLangue("vs semaine précédente", "vs previous week"), p.at(1).evolution, synthese, contenu),
                new CarteIndicateur(QStringLiteral("tendance"), ambre, selonLangue("CA mois en cours", "Current month revenue"), formaterMontantDevise(p.at(2).montant),
                                    selonLangue("vs mois précédent", "vs previous month"), p.at(2).evolution, objectif, contenu)};
        auto* g = new GrilleIndicateurs(rang2, 215, 12, std::nullopt, contenu);
        g->setObjectName(QStringLiteral("rangee2"));
        col->addWidget(g);
    }
    col->addSpacing(14);
    if (aLeDroitCourant(QStringLiteral("dashboard.evolution_ca")))
        col->addWidget(blocGraphiques(d));
    col->addSpacing(14);
    // Added without testing a right here because blocObjectif checks the right of each part itself
    // and returns a widget of zero height when nothing is allowed.
    col->addWidget(blocObjectif(d));
    if (reappro) {
        col->addSpacing(14);
        col->addWidget(blocStock());
    }
    // Either right is enough to show the card. blocRecommandations then decides how much of it to
    // fill.
    if (aLeDroitCourant(QStringLiteral("dashboard.recommandations")) || aLeDroitCourant(QStringLiteral("dashboard.objectifs"))) {
        col->addSpacing(14);
        col->addWidget(blocRecommandations());
    }
    col->addSpacing(8);
    col->addStretch(1);
    defilement->setWidget(contenu);
    return defilement;
}

// Created without a parent; adding it to the page layout gives it one. Score and level are
// computed separately from the same data, so the figure and the label agree.
QWidget* EcranTableauBord::bandeauSante(const DonneesTableauBord& d)
{
    const int score = scoreSanteBusiness(d);
    const NiveauSante n = niveauSanteBusiness(d);
    auto* bandeau = new QFrame;
    bandeau->setObjectName(QStringLiteral("bandeauSante"));
    // Each colour component appears twice in the text. A call to arg replaces every occurrence of
    // the lowest remaining marker, so three calls fill both the background and the border.
    bandeau->setStyleSheet(QStringLiteral("#bandeauSante { background: rgba(%1,%2,%3,23); border: 1px solid rgba(%1,%2,%3,89); border-radius: 14px; }")
                               .arg(n.couleur.red()).arg(n.couleur.green()).arg(n.couleur.blue()));
    auto* ligne = new QHBoxLayout(bandeau);
    ligne->setContentsMargins(16, 16, 16, 16);
    ligne->setSpacing(14);
    auto* carre = new QLabel(bandeau);
    carre->setFixedSize(46, 46);
    carre->setAlignment(Qt::AlignCenter);
    carre->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(n.couleur.name()));
    carre->setPixmap(iconeTableauBord(n.icone, Qt::white).pixmap(26, 26));
    ligne->addWidget(carre, 0, Qt::AlignTop);
    auto* textes = new QVBoxLayout;
    // The figure is added only for a level that carries a score; without sales the title stops
    // after the label.
    auto* t = new QLabel(selonLangue("État de santé du business : ", "Business health: ") + n.libelle
                             + (n.note ? QStringLiteral(" — ") + QString::number(score) + QStringLiteral("/100") : QString()),
                         bandeau);
    t->setObjectName(QStringLiteral("titreSante"));
    t->setWordWrap(true);
    t->setFont(policeAgrandie(t->font(), 1.15, true));
    t->setStyleSheet(QStringLiteral("color: %1").arg(n.couleur.name()));
    textes->addWidget(t);
    auto* desc = new QLabel(n.description, bandeau);
    desc->setWordWrap(true);
    textes->addWidget(desc);
    auto* barre = new QProgressBar(bandeau);
    barre->setRange(0, 100);
    barre->setValue(score);
    barre->setTextVisible(false);
    barre->setFixedHeight(8);
    barre->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(%1,%2,%3,38); border: none; border-radius: 4px; } "
                                        "QProgressBar::chunk { background: %4; border-radius: 4px; }")
                             .arg(n.couleur.red()).arg(n.couleur.green()).arg(n.couleur.blue()).arg(n.couleur.name()));
    // The bar is given the computed score in both cases but hidden when the level has no score, so
    // that number is not shown where it would have no meaning.
    barre->setVisible(n.note);
    textes->addWidget(barre);
    ligne->addLayout(textes, 1);
    auto* fermer = new QToolButton(bandeau);
    fermer->setObjectName(QStringLiteral("fermerSante"));
    fermer->setIcon(iconeTableauBord(QStringLiteral("fermer"), n.couleur));
    fermer->setToolTip(selonLangue("Fermer", "Close"));
    fermer->setAutoRaise(true);
    // The flag must be set before the rebuild, which reads it to decide whether to draw the banner
    // again.
    connect(fermer, &QToolButton::clicked, this, [this] {
        santeMasquee() = true;
        reconstruire();
    });
    ligne->addWidget(fermer, 0, Qt::AlignTop);
    return bandeau;
}

// Title and text are chosen separately. The title depends on the target alone, while the text
// first looks at whether the month has sales. With a target set, no sales and a rate of 0, the
// title warns about the target and the text says that no sale has been validated.
QWidget* EcranTableauBord::bandeauCommercial(const DonneesTableauBord& d)
{
    const double mois = d.periodes.at(2).montant;
    // Both cases require a target above zero and cannot be true together. A rate from 80 up to
    // just under 100, or the absence of a target, gives the neutral title. The raw rate is
    // compared, not the rounded text: 99.96 is not yet reached.
    const bool atteint = d.objectifMensuel > 0 && d.tauxObjectif >= 100;
    const bool retard = d.objectifMensuel > 0 && d.tauxObjectif < 80;
    const QString taux = formaterTauxObjectif(d.tauxObjectif);
    const QString titre = atteint ? selonLangue("Excellente performance commerciale 🎯", "Excellent sales performance 🎯")
                        : retard  ? selonLangue("Objectif mensuel à surveiller ⚠️", "Monthly target to watch ⚠️")
                                  : selonLangue("Situation commerciale en cours de suivi 📊", "Sales situation being tracked 📊");
    QString texte;
    // Tested before the target cases, because a percentage of the target tells little when nothing
    // has been sold.
    if (mois <= 0)
        texte = selonLangue("Aucune vente validée ce mois-ci. Priorité au suivi des ventes, crédits et stocks critiques.",
                            "No validated sale this month. Focus on sales, credit and critical stock follow-up.");
    else if (atteint)
        texte = selonLangue("Le CA mensuel a atteint ", "Monthly revenue reached ") + taux
              + selonLangue("% de l'objectif. Continuez à sécuriser le stock et la trésorerie.", "% of the target. Keep securing stock and cash.");
    else if (retard)
        texte = selonLangue("Le CA mensuel est à ", "Monthly revenue is at ") + taux
              + selonLangue("% de l'objectif. Renforcez les actions commerciales et le suivi des crédits.",
                            "% of the target. Strengthen sales actions and credit follow-up.");
    else
        texte = selonLangue("Le tableau de bord indique une activité en cours de suivi. Surveillez la progression de l'objectif et les alertes.",
                            "The dashboard shows ongoing activity. Watch target progress and alerts.");

    auto* bandeau = new QFrame;
    bandeau->setObjectName(QStringLiteral("bandeauCommercial"));
    bandeau->setStyleSheet(QStringLiteral("#bandeauCommercial { border-radius: 16px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                          "stop:0 #1E3C72, stop:1 #2563EB); }"));
    auto* ombre = new QGraphicsDropShadowEffect(bandeau);
    ombre->setBlurRadius(24);
    ombre->setOffset(0, 6);
    ombre->setColor(QColor(0x25, 0x63, 0xEB, 70));
    bandeau->setGraphicsEffect(ombre);
    auto* gauche = new QWidget(bandeau);
    gauche->setMaximumWidth(760);
    auto* colGauche = new QVBoxLayout(gauche);
    colGauche->setContentsMargins(0, 0, 0, 0);
    auto* t = new QLabel(titre, gauche);
    t->setObjectName(QStringLiteral("titreCommercial"));
    t->setWordWrap(true);
    t->setFont(policeAgrandie(t->font(), 1.6, true));
    t->setStyleSheet(QStringLiteral("color: white; background: transparent"));
    colGauche->addWidget(t);
    auto* x = new QLabel(texte, gauche);
    x->setObjectName(QStringLiteral("texteCommercial"));
    x->setWordWrap(true);
    x->setStyleSheet(QStringLiteral("color: rgba(255,255,255,179); background: transparent"));
    colGauche->addWidget(x);
    // The right half is created even without dashboard.stats, since the adaptive row is given two
    // halves; it then stays empty and the amount does not appear anywhere in the banner.
    QWidget* droite = new QWidget(bandeau);
    if (aLeDroitCourant(QStringLiteral("dashboard.stats"))) {
        auto* colDroite = new QVBoxLayout(droite);
        colDroite->setContentsMargins(0, 0, 0, 0);
        auto* l = new QLabel(selonLangue("CA du mois", "Revenue of the month"), droite);
        l->setAlignment(Qt::AlignRight);
        l->setStyleSheet(QStringLiteral("color: rgba(255,255,255,153); background: transparent"));
        colDroite->addWidget(l);
        auto* v = new QLabel(formaterMontantDevise(mois), droite);
        v->setObjectName(QStringLiteral("caMoisCommercial"));
        v->setAlignment(Qt::AlignRight);
        v->setFont(policeAgrandie(v->font(), 1.8, true));
        v->setStyleSheet(QStringLiteral("color: white; background: transparent"));
        colDroite->addWidget(v);
    }
    // The inner containers are made transparent so that the gradient drawn by the frame shows
    // through them instead of being covered by the default background of the application style.
    droite->setStyleSheet(QStringLiteral("background: transparent"));
    gauche->setStyleSheet(QStringLiteral("background: transparent"));
    auto* rangee = new RangeeAdaptative(gauche, droite, 1, 0, 700, 12, bandeau);
    rangee->setStyleSheet(QStringLiteral("background: transparent"));
    auto* cadre = new QVBoxLayout(bandeau);
    cadre->setContentsMargins(20, 20, 20, 20);
    cadre->addWidget(rangee);
    return bandeau;
}

QWidget* EcranTableauBord::blocGraphiques(const DonneesTableauBord& d)
{
    // Builds either chart card from one flag. It captures d by reference, which holds because both
    // calls take place before blocGraphiques returns.
    const auto carte = [this, &d](bool mensuel) {
        // The two charts are different classes, and a conditional expression needs one common
        // pointer type; the cast of the first branch to QWidget supplies it.
        QWidget* graphique = mensuel ? static_cast<QWidget*>(new GraphiqueVentesMensuelles(d.libellesMois, d.ventesMois, d.ventesMoisAnneePrecedente,
                                                                                           d.objectifsMois, d.budgetsMois, 285))
                                     : new GraphiqueVentesJournalieres(d.libellesJours, d.ventesJours, d.ventesJoursSemainePrecedente, 285);
        // Captures only the flag, not d: the click comes long after this method has returned, and
        // by then a refresh may have replaced the data.
        auto* agrandir = boutonCarte(QStringLiteral("Agrandir"), mensuel ? bleu : cyan, [this, mensuel] { ouvrirGraphique(mensuel); });
        agrandir->setObjectName(mensuel ? QStringLiteral("agrandirMensuel") : QStringLiteral("agrandirJournalier"));
        return new CarteTableauBord(mensuel ? QStringLiteral("tendance") : QStringLiteral("calendrier"), mensuel ? bleu : cyan,
                                    mensuel ? selonLangue("Chiffre d'affaires mensuel — 13 mois", "Monthly revenue — 13 months")
                                            : selonLangue("CA journalier — 8 jours", "Daily revenue — 8 days"),
                                    mensuel ? selonLangue("Comparé au même mois de l'an passé, avec objectif et budget",
                                                          "Compared to the same month last year, with target and budget")
                                            : selonLangue("Semaine en cours et semaine précédente", "Current week and previous week"),
                                    agrandir, graphique, false, true);
    };
    return new RangeeAdaptative(carte(true), carte(false), 8, 4, 1000);
}

// Joins a target card and a grid of up to four counters, each under its own right. The result
// depends on what is allowed: both side by side, one alone, or an empty widget, so the caller can
// add it to its layout without a null test.
QWidget* EcranTableauBord::blocObjectif(const DonneesTableauBord& d)
{
    QWidget* carteObjectif = nullptr;
    if (aLeDroitCourant(QStringLiteral("dashboard.objectifs"))) {
        auto* corps = new QWidget;
        auto* col = new QVBoxLayout(corps);
        col->setContentsMargins(16, 4, 16, 16);
        // A single positive value, target or budget, is enough to show both gauges. The message is
        // kept for the month where neither is set.
        if (d.objectifMensuel > 0 || d.budgetMensuel > 0) {
            const double mois = d.periodes.at(2).montant;
            // The gauge turns green at the alert threshold carried by the data, not at 100: with a
            // threshold of 80, a rate of 85 is green and 79 is amber.
            col->addWidget(new JaugeProgression(selonLangue("Objectif", "Target"), d.tauxObjectif,
                                                d.tauxObjectif >= d.seuilAlerteObjectif ? vert : ambre,
                                                formaterMontantDevise(mois) + QStringLiteral(" / ") + formaterMontantDevise(d.objectifMensuel), corps));
            col->addSpacing(14);
            col->addWidget(new JaugeProgression(QStringLiteral("Budget"), d.tauxBudget, bleu,
                                                selonLangue("Budget prévu : ", "Planned budget: ") + formaterMontantDevise(d.budgetMensuel), corps));
        } else {
            auto* l = new QLabel(selonLangue("Aucun objectif ni budget de vente défini pour ce mois.", "No sales target or budget defined for this month."),
                                 corps);
            l->setObjectName(QStringLiteral("sansObjectif"));
            l->setWordWrap(true);
            col->addWidget(l);
        }
        auto* detail = boutonCarte(QStringLiteral("Détail"), vert, [this] { ouvrirObjectifBudget(); });
        detail->setObjectName(QStringLiteral("detailObjectif"));
        carteObjectif = new CarteTableauBord(QStringLiteral("cible"), vert, selonLangue("Objectif et budget", "Target and budget"),
                                             selonLangue("Suivi du mois en cours", "Current month tracking"), detail, corps, true, true);
    }
    // These cards receive an empty action, unlike those of the upper rows, which open a detail
    // view.
    QList<QWidget*> cartes;
    if (aLeDroitCourant(QStringLiteral("dashboard.prod_actif")))
        cartes.append(new CarteIndicateur(QStringLiteral("boite"), bleu, selonLangue("Produits actifs", "Active products"), QString::number(d.nombreProduitsActifs),
                                          selonLangue("disponibles", "available"), std::nullopt, {}));
    if (aLeDroitCourant(QStringLiteral("dashboard.val_stock")))
        cartes.append(new CarteIndicateur(QStringLiteral("portefeuille"), vert, selonLangue("Valeur du stock", "Stock value"), formaterMontantDevise(d.valeurStock),
                                          selonLangue("stock actif valorisé", "valued active stock"), std::nullopt, {}));
    if (aLeDroitCourant(QStringLiteral("dashboard.nbre_reservation")))
        cartes.append(new CarteIndicateur(QStringLiteral("calendrier"), violet, selonLangue("Réservations", "Reservations"), QString::number(d.reservationsEnAttente),
                                          selonLangue("en attente", "pending"), std::nullopt, {}));
    if (aLeDroitCourant(QStringLiteral("dashboard.nbre_credit")))
        cartes.append(new CarteIndicateur(QStringLiteral("carte"), ambre, selonLangue("Ventes à crédit", "Credit sales"), QString::number(d.ventesCreditNonSoldees),
                                          selonLangue("à suivre", "to follow"), std::nullopt, {}));
    QWidget* grille = nullptr;
    if (!cartes.isEmpty()) {
        grille = new GrilleIndicateurs(cartes, 220, 12, 2);
        grille->setObjectName(QStringLiteral("grilleStock"));
    }
    if (carteObjectif && grille)
        return new RangeeAdaptative(carteObjectif, grille, 5, 7, 1000, 12);
    if (carteObjectif)
        return carteObjectif;
    if (grille)
        return grille;
    // A zero height stands in for a null result: adding it to the page layout leaves no visible
    // gap of its own.
    auto* vide = new QWidget;
    vide->setFixedHeight(0);
    return vide;
}

// Has three outcomes: the error text, an empty widget while loading, or the two cards. The
// callbacks of demarrerAlertesStock rebuild the page and so move it from the second to one of the
// others.
QWidget* EcranTableauBord::blocStock()
{
    // Zero means that no load has been started yet. Testing the counter rather than the absence of
    // a result keeps rebuilds from starting another load while one is running, and from retrying
    // endlessly after a failure; a new attempt comes with actualiser.
    if (!generationStock_)
        demarrerAlertesStock();
    if (erreurStock_) {
        auto* l = new QLabel(selonLangue("Détails indisponibles : ", "Details unavailable: ") + *erreurStock_);
        l->setObjectName(QStringLiteral("erreurStock"));
        l->setWordWrap(true);
        return l;
    }
    if (!alertesStock_) {
        // While pending the block takes no room.
        auto* vide = new QWidget;
        vide->setFixedHeight(0);
        return vide;
    }
    const AlertesStock& a = *alertesStock_;
    const auto actions = [](BoutonExport* exporter, QPushButton* toutVoir) {
        auto* w = new QWidget;
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(6);
        l->addWidget(exporter);
        l->addWidget(toutVoir);
        return w;
    };
    // Arguments are evaluated before the call, so the table already exists when an empty list is
    // found; it has no further use and is deleted here. The caller must use only the returned
    // widget and forget the table it passed.
    const auto corps = [](const Lignes& lignes, QWidget* tableau, const QString& vide) -> QWidget* {
        if (!lignes.isEmpty())
            return tableau;
        delete tableau;
        auto* l = new QLabel(vide);
        l->setAlignment(Qt::AlignCenter);
        l->setContentsMargins(20, 20, 20, 20);
        return l;
    };
    // The export runs on a later click, when a refresh may already have cleared alertesStock_.
    // Each export function captures this copy by value and therefore writes the data its card was
    // built from.
    const AlertesStock copie = a;
    auto* exportCritique = new BoutonExport([copie] { return exportProduitsCritiques(copie); }, formatsExport(), true);
    exportCritique->setObjectName(QStringLiteral("exportCritiques"));
    auto* voirCritiques = boutonCarte(QStringLiteral("Tout voir"), rouge, [this] { ouvrirStockCritique(); });
    voirCritiques->setObjectName(QStringLiteral("voirCritiques"));
    // The total in the subtitle is a separate field of the alerts, not the number of rows shown.
    // With 12 products in the list the table has 5 rows and the export 12.
    auto* carteCritique = new CarteTableauBord(
        QStringLiteral("avertissement"), rouge, selonLangue("Stock critique", "Critical stock"),
        selonLangue("Produits en rupture ou sous le seuil d'alerte (", "Products out of stock or below the alert threshold (") + QString::number(a.nombreCritiques)
            + selonLangue(" au total)", " in total)"),
        actions(exportCritique, voirCritiques),
        corps(a.produitsCritiques, tableauStockCritique(a.produitsCritiques.mid(0, 5)), selonLangue("Aucun produit en alerte.", "No product in alert.")),
        true, !a.produitsCritiques.isEmpty());
    carteCritique->setObjectName(QStringLiteral("carteStockCritique"));
    auto* exportLots = new BoutonExport([copie] { return exportLotsPeremption(copie); }, formatsExport(), true);
    exportLots->setObjectName(QStringLiteral("exportLots"));
    auto* voirLots = boutonCarte(QStringLiteral("Tout voir"), ambre, [this] { ouvrirPeremptions(); });
    voirLots->setObjectName(QStringLiteral("voirLots"));
    auto* carteLots = new CarteTableauBord(
        QStringLiteral("sablier"), ambre, selonLangue("Produits proches de la péremption", "Products close to expiry"),
        selonLangue("Lots à échéance dans 30 jours ou déjà périmés", "Lots expiring within 30 days or already expired"), actions(exportLots, voirLots),
        corps(a.lotsPeremption, tableauLotsPeremption(a.lotsPeremption.mid(0, 5)),
              selonLangue("Aucun produit proche de la péremption.", "No product close to expiry.")),
        true, !a.lotsPeremption.isEmpty());
    carteLots->setObjectName(QStringLiteral("carteLots"));
    auto* bloc = new QWidget;
    auto* col = new QVBoxLayout(bloc);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    col->addWidget(carteCritique);
    col->addWidget(carteLots);
    return bloc;
}

QWidget* EcranTableauBord::blocRecommandations()
{
    // Started on first display only, by the same counter test as in blocStock. The call leaves
    // recommandations_ without a value, so this pass draws the quick suggestions and the callback
    // redraws the card with the rest.
    if (!generationRecommandations_)
        demarrerRecommandations();
    auto* corps = new QWidget;
    auto* col = new QVBoxLayout(corps);
    col->setContentsMargins(16, 4, 16, 16);
    col->setSpacing(0);
    // Reads donnees_ directly and so may be called only while the full page is being built. The
    // loop yields at least one line, as suggestionsRapides does not return an empty list; the card
    // is not blank while the recommendations load.
    for (const auto& [texte, niveau] : suggestionsRapides(*donnees_)) {
        QWidget* l = ligneRecommandation(QStringLiteral("ampoule"), couleurNiveau(niveau), texte, std::nullopt, corps);
        l->setObjectName(QStringLiteral("suggestion"));
        col->addWidget(l);
    }
    // Reached through dashboard.objectifs alone: the suggestions only.
    if (aLeDroitCourant(QStringLiteral("dashboard.recommandations")) && recommandations_ && !recommandations_->isEmpty()) {
        auto* trait = new QFrame(corps);
        trait->setFrameShape(QFrame::HLine);
        trait->setFixedHeight(22);
        col->addWidget(trait);
        for (const Recommandation& r : *recommandations_) {
            // A type without an icon of its own gets the bulb, also used for the quick
            // suggestions, so a new type from the service is displayed without a change here.
            const QString icone = r.type == QLatin1String("reapprovisionnement") ? QStringLiteral("boite")
                                : r.type == QLatin1String("weekend")             ? QStringLiteral("semaine")
                                : r.type == QLatin1String("ecart_negatif")       ? QStringLiteral("avertissement")
                                                                                 : QStringLiteral("ampoule");
            QWidget* l = ligneRecommandation(icone, couleurNiveau(r.niveau), r.titre, r.message, corps);
            l->setObjectName(QStringLiteral("recommandation"));
            col->addWidget(l);
        }
    }
    return new CarteTableauBord(QStringLiteral("ampoule"), ambre, selonLangue("Recommandations", "Recommendations"),
                                selonLangue("Actions suggérées d'après vos indicateurs", "Suggested actions based on your indicators"), nullptr, corps, true, true);
}

// Passes this widget as the starting point of the navigation; the tab is optional and is handed on
// as received, with or without a value.
void EcranTableauBord::allerVers(const QString& cle, const std::optional<QString>& onglet) { naviguerDepuis(this, cle, onglet); }
