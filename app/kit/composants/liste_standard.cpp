/*
 * Turns a set of rows into a toolbar, a header and a paged list, with a message in place of the
 * rows when there are none to show or a load failed. Rows enter through an asynchronous load or
 * directly, land in lignes_, and reconstruire then derives affichees_, the column shares in parts_
 * and the page of row widgets from them. Header and rows are separate layouts kept aligned by
 * shared margins, shares and action width. A generation number, raised by both ways in, decides
 * whether a finishing load may still touch the list. Export and displayed texts read affichees_,
 * so they follow the current filter.
 */
#include "kit/composants/liste_standard.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/barre_outils_tableau.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/filtre_lignes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/liste_paginee.h"
#include "kit/composants/style_application.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Shared by the header's layout and each row's: changing a margin or the spacing in one place only
// would shift the titles away from their cells.
constexpr int margeGauche = 12;
constexpr int margeDroite = 8;
constexpr int espaceColonnes = 12;

const QStringList& cellulesLigne(const LigneListe& l) { return l.cellules; }

// One cell: its text on one line, cut with "…" when too long (the whole text
// then shows as a tooltip).
class CelluleTexte : public QWidget {
public:
    CelluleTexte(const QString& texte, Qt::Alignment alignement, QWidget* parent)
        : QWidget(parent), texte_(texte), alignement_(alignement)
    {
        // Ignored makes the layout disregard the text's width, so the stretch factors alone size
        // the column and cells of different rows line up.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(texte_), fontMetrics().height()}; }
    QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter toile(this);
        toile.setPen(palette().color(QPalette::WindowText));
        // The cut is computed at paint time from the current width, so a resized column needs no
        // stored state updated.
        toile.drawText(rect(), int(alignement_ | Qt::AlignVCenter), texteCourt());
    }

    bool event(QEvent* evenement) override
    {
        if (evenement->type() == QEvent::ToolTip) {
            auto* aide = static_cast<QHelpEvent*>(evenement);
            // The text is cut exactly when the elided form differs from the full one; otherwise a
            // tooltip left over from another cell is hidden.
            if (texteCourt() != texte_)
                QToolTip::showText(aide->globalPos(), texte_, this);
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(evenement);
    }

private:
    QString texteCourt() const { return fontMetrics().elidedText(texte_, Qt::ElideRight, width()); }

    QString texte_;
    Qt::Alignment alignement_;
};

// The frame of one row. It holds the double click's callback, which may be empty: the row then
// ignores the double click.
class LigneWidget : public QFrame {
public:
    explicit LigneWidget(std::function<void()> activation) : activation_(std::move(activation))
    {
        setProperty("role", QStringLiteral("ligneListe"));
        // Makes Qt repaint the frame when the pointer enters or leaves, which a hover style needs.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        if (activation_)
            activation_();
    }

private:
    std::function<void()> activation_;
};

} // namespace

ListeStandard::ListeStandard(const QString& titre, const QList<ColonneListe>& colonnes,
                             const QString& indicationFiltre, QWidget* parent)
    : QWidget(parent), titre_(titre), colonnes_(colonnes)
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(16, 12, 16, 12);
    colonne->setSpacing(10);

    filtre_ = new BarreFiltre(indicationFiltre, this);
    filtre_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The lambda builds the table when it is called, so an export takes the rows filtered at that
    // moment and not those present at construction.
    export_ = new BoutonExport([this] { return tableauExport(); }, formatsExport(), false, this);
    actualiser_ = new QToolButton(this);
    actualiser_->setIcon(iconeKit(IconeKit::Actualiser));
    actualiser_->setIconSize(QSize(20, 20));
    actualiser_->setToolTip(traduire(QStringLiteral("Actualiser")));
    barre_ = new BarreOutilsTableau({filtre_, BarreOutilsTableau::espaceur(), export_, actualiser_}, 10, this);
    colonne->addWidget(barre_);

    progression_ = new QProgressBar(this);
    // Equal bounds turn the bar into a busy indicator without a percentage, since a load reports
    // no progress.
    progression_->setRange(0, 0);
    progression_->setTextVisible(false);
    progression_->setFixedHeight(3);
    progression_->hide();

    auto* carte = new QFrame(this);
    carte->setProperty("role", QStringLiteral("carte"));
    auto* dansCarte = new QVBoxLayout(carte);
    dansCarte->setContentsMargins(1, 1, 1, 1);
    dansCarte->setSpacing(0);
    dansCarte->addWidget(progression_);

    entete_ = new QFrame(carte);
    entete_->setProperty("role", QStringLiteral("enteteListe"));
    auto* ligneEntete = ligneEntete_ = new QHBoxLayout(entete_);
    ligneEntete->setContentsMargins(margeGauche, 8, margeDroite, 8);
    ligneEntete->setSpacing(espaceColonnes);
    const QStringList titres = titresAffiches();
    for (qsizetype i = 0; i < titres.size(); ++i) {
        const ColonneListe& c = colonnes_.at(i);
        auto* l = new QLabel(titres.at(i), entete_);
        // Same policy as the cells: a long title must not widen its column beyond the share the
        // rows use.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setAlignment(c.alignement | Qt::AlignVCenter);
        // Starting share only; calculerParts replaces it once the contents are measured.
        ligneEntete->addWidget(l, std::max(1, c.largeur));
    }
    // Stands in the header for the rows' buttons, so the titles stop where the cells stop. It
    // comes after the titles, which keeps layout position c equal to column c for calculerParts.
    placeActionsEntete_ = new QWidget(entete_);
    placeActionsEntete_->setFixedWidth(0);
    placeActionsEntete_->hide();
    ligneEntete->addWidget(placeActionsEntete_);
    dansCarte->addWidget(entete_);

    pile_ = new QStackedWidget(carte);
    liste_ = new ListePaginee(pile_);
    message_ = new QLabel(pile_);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    message_->setMargin(24);
    pile_->addWidget(liste_);
    pile_->addWidget(message_);
    dansCarte->addWidget(pile_, 1);
    colonne->addWidget(carte, 1);

    // The header's columns stay above the rows' when the scroll bar shows.
    liste_->zoneDefilement()->verticalScrollBar()->installEventFilter(this);
    connect(filtre_, &BarreFiltre::changement, this, &ListeStandard::reconstruire);
    connect(actualiser_, &QToolButton::clicked, this, &ListeStandard::recharger);
    // A page change builds new rows with new buttons, whose common width has to be measured again.
    connect(liste_, &ListePaginee::pageChangee, this, &ListeStandard::ajusterColonneActions);
    // Comes last because it uses the widgets created above; with nothing loaded yet it leaves an
    // empty message on screen.
    reconstruire();
}

bool ListeStandard::eventFilter(QObject* objet, QEvent* evenement)
{
    auto* barre = liste_->zoneDefilement()->verticalScrollBar();
    if (objet == barre && (evenement->type() == QEvent::Show || evenement->type() == QEvent::Hide)) {
        // The bar takes its width from the rows but not from the header, so the header gives up as
        // much: with a bar 14 wide the right margin goes from 8 to 22, and back to 8 when it
        // hides.
        const int marge = margeDroite + (evenement->type() == QEvent::Show ? barre->width() : 0);
        ligneEntete_->setContentsMargins(margeGauche, 8, marge, 8);
    }
    // The event is only observed; the scroll bar still receives it.
    return QWidget::eventFilter(objet, evenement);
}

void ListeStandard::definirChargeur(Chargeur chargeur)
{
    // A plain loader returns no page. A receiver kept from definirChargeurPage would look for its
    // page in an empty std::any and dereference a null pointer.
    recu_ = nullptr;
    if (!chargeur) {
        // Without a loader, recharger returns at once and the rows held stay.
        chargeur_ = nullptr;
        return;
    }
    chargeur_ = [chargeur = std::move(chargeur)] { return ChargementListe{chargeur(), {}, {}}; };
}

void ListeStandard::definirTaillePage(int taille)
{
    // Zero or a negative size becomes 1, so a page holds at least one row.
    taillePage_ = std::max(1, taille);
    reconstruire();
}

void ListeStandard::definirActionsLigne(ActionsLigne actions)
{
    actionsLigne_ = std::move(actions);
    reconstruire();
}

void ListeStandard::definirActivation(std::function<void(const LigneListe&)> activation)
{
    // Nothing is rebuilt here, and construireLigne decides at build time whether a row reacts; set
    // this before the rows are built.
    activation_ = std::move(activation);
}

void ListeStandard::definirPredicat(std::function<bool(const LigneListe&)> predicat)
{
    predicat_ = std::move(predicat);
    reconstruire();
}

void ListeStandard::definirSousTitreExport(const QString& sousTitre) { sousTitre_ = sousTitre; }

void ListeStandard::definirTexteVide(const QString& francais) { texteVide_ = francais; }

void ListeStandard::ajouterFiltre(QWidget* element) { barre_->ajouterAGauche(element); }

void ListeStandard::ajouterAction(QWidget* element) { barre_->ajouterADroite(element); }

QStringList ListeStandard::titresAffiches() const
{
    QStringList t;
    for (const ColonneListe& c : colonnes_)
        t.append(traduire(c.titre));
    return t;
}

void ListeStandard::definirRechercheServeur(int pauseMs)
{
    rechercheServeur_ = true;
    // Otherwise each keystroke would still rebuild the page in memory as well as start the pause.
    disconnect(filtre_, &BarreFiltre::changement, this, &ListeStandard::reconstruire);
    auto* pause = new QTimer(this);
    pause->setSingleShot(true);
    pause->setInterval(pauseMs);
    connect(pause, &QTimer::timeout, this, &ListeStandard::rechercheDemandee);
    // Starting a running timer restarts it, so only the last change counts: with 300 ms, keys at
    // 0, 100 and 200 ms give one signal at about 500 ms.
    connect(filtre_, &BarreFiltre::changement, pause, qOverload<>(&QTimer::start));
}

void ListeStandard::recharger()
{
    if (!chargeur_)
        return;
    // Each load remembers its own number. If load 4 is still running when load 5 starts, the
    // result of 4 no longer matches generation_ and is dropped, whichever ends first.
    const quint64 generation = ++generation_;
    generationEnCours_ = generation;
    progression_->show();
    executerAsync(
        this,
        [chargeur = chargeur_, filtreEnMemoire = !rechercheServeur_] {
            ChargementListe c = chargeur();
            // On the worker: the first keystroke then only compares.
            if (filtreEnMemoire)
                c.preparees.emplace(c.lignes, cellulesLigne);
            return c;
        },
        [this, generation, recu = recu_](ChargementListe c) {
            // Leaves the progress bar alone too: it belongs to whatever replaced this load.
            if (generation != generation_)
                return; // a newer load is running
            generationEnCours_ = 0;
            progression_->hide();
            erreur_.clear();
            chargeeUneFois_ = true;
            // Rows and prepared cells are replaced together, because reconstruire looks up the
            // cells by the row's position in lignes_. In server search preparees_ simply becomes
            // empty.
            lignes_ = std::move(c.lignes);
            preparees_ = std::move(c.preparees);
            reconstruire();
            // The receiver copied when the load started, so it matches the loader that produced
            // this page even if the screen has set another since.
            if (recu)
                recu(c.donnees);
            Q_EMIT chargee();
        },
        [this, generation](std::exception_ptr e) {
            if (generation != generation_)
                return;
            generationEnCours_ = 0;
            progression_->hide();
            // lignes_ keeps the earlier rows, but reconstruire shows none while erreur_ is set;
            // the next successful load clears it.
            erreur_ = traduire(QStringLiteral("Lecture impossible : ") + texteBrutErreur(e));
            reconstruire();
            Q_EMIT echecChargement(erreur_);
        });
}

void ListeStandard::definirLignes(const QList<LigneListe>& lignes)
{
    // Raised without starting a load: one still in flight is now outdated and cannot overwrite
    // these rows.
    ++generation_;
    generationEnCours_ = 0;
    progression_->hide();
    erreur_.clear();
    chargeeUneFois_ = true;
    lignes_ = lignes;
    // The prepared cells describe the previous rows; the next query prepares the new ones.
    preparees_.reset();
    reconstruire();
}

// Runs after every change of rows, predicate or query. The order matters: affichees_ and parts_
// must be final before the list builds rows, since construireLigne reads both.
void ListeStandard::reconstruire()
{
    // In server search the loader has already applied the text, so it counts as empty here.
    const QString requete = rechercheServeur_ ? QString() : filtre_->texte();
    const RequeteFiltre analyse = requete.trimmed().isEmpty() ? RequeteFiltre() : analyserRequeteFiltre(requete, titresAffiches());
    if (!analyse.termes.isEmpty() && !preparees_)
        preparees_.emplace(lignes_, cellulesLigne);
    qsizetype nombreBase = 0;
    QList<LigneListe> affichees;
    if (erreur_.isEmpty()) {
        for (qsizetype i = 0; i < lignes_.size(); ++i) {
            const LigneListe& l = lignes_[i];
            if (predicat_ && !predicat_(l))
                continue;
            // Counted after the predicate and before the query: of 100 rows, if 40 pass the
            // predicate and 5 of those match, the filter bar gets 5 and 40.
            ++nombreBase;
            if (analyse.termes.isEmpty() || preparees_->correspond(analyse, i))
                affichees.append(l);
        }
    }
    affichees_ = std::move(affichees);
    filtre_->definirCompteurs(int(affichees_.size()), int(nombreBase));
    calculerParts();

    // Emptied before the list builds its page, because construireLigne refills it.
    actionsPage_.clear();
    // Before the first rows the page size is not taken yet: the screen may still set it.
    if (chargeeUneFois_) {
        liste_->definir(
            int(affichees_.size()), [this](int i) { return construireLigne(i); }, taillePage_, [](int) {
                auto* trait = new QFrame();
                trait->setProperty("role", QStringLiteral("separateurLigne"));
                return trait;
            });
    }
    ajusterColonneActions();

    // An error comes before everything else. An empty result is then told apart: nothing loaded
    // yet (blank), no row even without a query (the screen's text), or a query that matches none.
    if (!erreur_.isEmpty())
        afficherMessage(erreur_, true);
    else if (!affichees_.isEmpty())
        pile_->setCurrentWidget(liste_);
    else if (!chargeeUneFois_)
        afficherMessage(QString(), false);
    else if (nombreBase == 0)
        afficherMessage(traduire(texteVide_), false);
    else
        afficherMessage(traduire(QStringLiteral("Aucune ligne ne correspond au filtre.")), false);
}

void ListeStandard::afficherMessage(const QString& message, bool erreur)
{
    message_->setText(message);
    definirRoleTexte(message_, erreur ? "erreur" : "secondaire");
    pile_->setCurrentWidget(message_);
}

QString ListeStandard::messageAffiche() const
{
    // Empty while the rows are on screen, and also before the first load, when the message itself
    // is blank.
    return pile_->currentWidget() == message_ ? message_->text() : QString();
}

void ListeStandard::calculerParts()
{
    // Widths by content: the widest text of the first rows (a long tail does
    // not widen a column), never less than the title nor than the column's
    // declared share; capped so that one long text does not take the row.
    const QFontMetrics fm(font());
    const QStringList titres = titresAffiches();
    parts_.clear();
    for (qsizetype c = 0; c < colonnes_.size(); ++c) {
        int large = fm.horizontalAdvance(titres.value(c)) + 8;
        // Measures the start of the whole filtered result, not of the current page, so the widths
        // hold steady from page to page.
        for (qsizetype i = 0; i < affichees_.size() && i < 200; ++i)
            large = std::max(large, fm.horizontalAdvance(affichees_.at(i).cellules.value(c)));
        large = std::min(large, 360);
        // Applied after the cap, so a declared share can exceed it. Share 2 gives at least 60, and
        // a text 410 wide is cut to 360; share 15 gives 450 whatever the texts.
        parts_.append(std::max(large, std::max(1, colonnes_.at(c).largeur) * 30));
    }
    for (qsizetype c = 0; c < parts_.size() && c < ligneEntete_->count(); ++c)
        ligneEntete_->setStretch(int(c), parts_.at(c));
}

QStringList ListeStandard::textesAffiches(qsizetype ligne) const
{
    QStringList textes;
    // An index out of range yields an empty row, not an error.
    const LigneListe l = affichees_.value(ligne);
    const QString date = dateLigne(colonnes_, l.cellules);
    for (qsizetype c = 0; c < colonnes_.size(); ++c)
        textes << texteCellule(colonnes_.at(c), l.cellules.value(c), date);
    return textes;
}

QString dateLigne(const QList<ColonneListe>& colonnes, const QStringList& cellules)
{
    for (qsizetype c = 0; c < colonnes.size(); ++c)
        if (colonnes.at(c).nature == NatureColonne::Date)
            return cellules.value(c);
    return {};
}

QString texteCellule(const ColonneListe& colonne, const QString& cellule, const QString& date)
{
    // A label wins over the column's nature; a code without one goes on to the formatting below.
    if (const auto it = colonne.libelles.constFind(cellule); it != colonne.libelles.cend())
        return traduire(*it);
    switch (colonne.nature) {
    case NatureColonne::Montant:
    case NatureColonne::MontantAvecCode: {
        bool ok = false;
        const double v = cellule.trimmed().toDouble(&ok);
        // A cell that is not a plain number, such as an empty one or "12,5", is shown unchanged.
        if (!ok)
            return cellule;
        const ContexteDevises& devises = ContexteDevises::instance();
        const QString texte = devises.formater(v, date);
        return colonne.nature == NatureColonne::Montant ? texte : texte + u' ' + devises.deviseAffichee().code;
    }
    case NatureColonne::Date:
        return formaterMoment(cellule);
    case NatureColonne::Texte:
        break;
    }
    return cellule;
}

QWidget* ListeStandard::construireLigne(int index)
{
    // A copy, which the double click's callback keeps: it still passes the row the user sees if
    // affichees_ has been replaced since.
    const LigneListe ligne = affichees_.value(index);
    const QString date = dateLigne(colonnes_, ligne.cellules);
    auto* cadre = new LigneWidget(activation_ ? std::function<void()>([this, ligne] { activation_(ligne); })
                                              : std::function<void()>());
    auto* disposition = new QHBoxLayout(cadre);
    disposition->setContentsMargins(margeGauche, 0, margeDroite, 0);
    disposition->setSpacing(espaceColonnes);
    cadre->setMinimumHeight(36);
    for (qsizetype c = 0; c < colonnes_.size(); ++c) {
        const ColonneListe& colonne = colonnes_.at(c);
        // The same shares as the header's stretches, which is what aligns the two.
        disposition->addWidget(new CelluleTexte(texteCellule(colonne, ligne.cellules.value(c), date), colonne.alignement, cadre),
                               parts_.value(c, std::max(1, colonne.largeur)));
    }
    if (actionsLigne_) {
        auto* actions = new QWidget(cadre);
        auto* rang = new QHBoxLayout(actions);
        rang->setContentsMargins(0, 0, 0, 0);
        rang->setSpacing(2);
        rang->addStretch(1);
        for (QWidget* w : actionsLigne_(ligne))
            rang->addWidget(w);
        disposition->addWidget(actions);
        // Remembered so that ajusterColonneActions can give the page's button groups one width.
        actionsPage_.append(actions);
    }
    return cadre;
}

void ListeStandard::ajusterColonneActions()
{
    // Two passes: find the widest group, then impose it. Groups of 60 and 92 both become 92, as
    // does the header's placeholder. Groups deleted since read as null and are skipped.
    int largeur = 0;
    for (const QPointer<QWidget>& w : std::as_const(actionsPage_)) {
        if (w)
            largeur = std::max(largeur, w->sizeHint().width());
    }
    for (const QPointer<QWidget>& w : std::as_const(actionsPage_)) {
        if (w)
            w->setFixedWidth(largeur);
    }
    placeActionsEntete_->setFixedWidth(largeur);
    placeActionsEntete_->setVisible(bool(actionsLigne_));
}

// Exports every filtered row, across pages, with the cells as held rather than as formatted on
// screen.
TableauExport ListeStandard::tableauExport() const
{
    TableauExport t;
    t.titre = traduire(titre_);
    t.sousTitre = sousTitre_;
    t.entetes = titresAffiches();
    for (const LigneListe& l : affichees_) {
        QVariantList valeurs;
        // Goes by the columns, so a row with too few cells is padded with empty texts and stays
        // under the right headings.
        for (qsizetype c = 0; c < colonnes_.size(); ++c) {
            const QString texte = l.cellules.value(c);
            // A number is exported only from a numeric column whose cell reads as one; otherwise
            // the text goes out, so nothing is lost.
            const std::optional<double> nombre = colonnes_.at(c).numerique ? lireNombreCellule(texte) : std::nullopt;
            valeurs.append(nombre ? QVariant(*nombre) : QVariant(texte));
        }
        t.lignes.append(valeurs);
    }
    return t;
}
