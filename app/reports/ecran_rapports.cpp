/*
 * Shows a searchable list of the reports the user may open beside a work area that stacks the
 * parameter form, a state line and the result. Choosing a report resets the screen and produces it
 * at once through executerAsync, under a token that sets aside the answers of earlier runs. The
 * translated result stays in memory, and each filter, sort or page change redraws the tables from
 * it without running the report again. Most widgets are deleted and rebuilt rather than updated.
 * The parameters' text fields and the filter field are moved out of their old parent before it
 * goes.
 */
#include "reports/ecran_rapports.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/donnees/base_donnees.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "core/session/utilisateur_connecte.h"
#include "kit/composants/barre_outils_tableau.h"
#include "kit/composants/champ_date.h"
#include "kit/composants/choix_jour.h"
#include "kit/composants/filtre_lignes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/mise_en_page.h"
#include "kit/composants/pages_etat.h"
#include "kit/recherche_mots.h"
#include "reports/export_etats_financiers.h"
#include "kit/composants/style_application.h"

#include <QRegularExpression>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace {

bool droit(const QString& d) { return aLeDroitCourant(d); }

// The dates of a title (written dd/MM/yyyy by the services) in the interface language's format.
QString datesSelonLangue(QString titre)
{
    // French keeps the services' own writing, which is already dd/MM/yyyy.
    if (!estAnglais())
        return titre;
    static const QRegularExpression date(QStringLiteral("\\b(\\d{2})/(\\d{2})/(\\d{4})\\b"));
    QRegularExpressionMatch m;
    // The search resumes after the inserted text, whose length can differ from the ten characters
    // it replaces, so a date already rewritten is not matched again.
    for (qsizetype depuis = 0; (m = date.match(titre, depuis)).hasMatch();) {
        // The groups come as day, month, year and QDate takes them the other way round:
        // "03/04/2025" gives QDate(2025, 4, 3), handed on as "2025-04-03".
        const QDate jour(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        // The pattern checks digits, not the calendar: "31/02/2025" matches, makes an invalid
        // QDate and is put back as it was.
        const QString texte = jour.isValid() ? formaterMoment(jour.toString(Qt::ISODate)) : m.captured(0);
        titre.replace(m.capturedStart(0), m.capturedLength(0), texte);
        depuis = m.capturedStart(0) + texte.size();
    }
    return titre;
}

// The report's fixed texts in the interface language, its values as produced.
ResultatRapport traduireResultat(ResultatRapport r)
{
    // The dates are rewritten first, so traduire receives the title with its dates already in the
    // interface's format.
    r.titre = traduire(datesSelonLangue(r.titre));
    if (r.note)
        r.note = traduire(*r.note);
    for (auto& [libelle, valeur] : r.resume)
        libelle = traduire(libelle);
    for (TableauRapport& t : r.tableaux) {
        if (!t.titre.isEmpty())
            t.titre = traduire(t.titre);
        // The headings are replaced in the result itself, so the filter, its column chips and the
        // CSV export work with the words the user sees.
        for (QString& e : t.entetes)
            e = traduire(e);
    }
    return r;
}

// A refusal shows its message alone, any other failure after "Export impossible : ".
QString messageExport(const std::exception_ptr& e)
{
    bool metier = false;
    // texteBrutErreur fills `metier` through the pointer, so the text has to be fetched before the
    // flag is read.
    const QString texte = texteBrutErreur(e, &metier);
    return metier ? texte : traduire(QStringLiteral("Export impossible : ")) + texte;
}

// A bordered panel. The style rule selects the frame by its object name, so that labels and frames
// placed inside do not inherit the border; renaming the frame afterwards would lose its style.
QFrame* carte(QWidget* parent, const QString& nom = {})
{
    auto* c = new QFrame(parent);
    c->setObjectName(nom.isEmpty() ? QStringLiteral("carteRapport") : nom);
    c->setFrameShape(QFrame::StyledPanel);
    c->setStyleSheet(QStringLiteral("QFrame#%1 { background: palette(base); border: 1px solid palette(mid); border-radius: 8px; }")
                         .arg(c->objectName()));
    return c;
}

QLabel* texteCentre(const QString& texte, QWidget* parent, const QString& nom)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(nom);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

QLabel* entete(const QString& texte, QWidget* parent)
{
    auto* l = new QLabel(texte, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The filter's syntax, one rule a line. The list is built once and kept untranslated;
// reconstruireResultat translates each line as it builds the tooltip, so no language is frozen in
// here.
const QStringList& aideFiltre()
{
    static const QStringList l{
        QStringLiteral("Plusieurs mots = tous doivent être présents (sans accents, fautes légères tolérées)."),
        QStringLiteral("colonne:valeur  → cherche dans une colonne (ex. client:brosque)"),
        QStringLiteral(">1000  <=50  =0  → comparaisons sur les nombres (total:>1000)"),
        QStringLiteral("500..2000  → intervalle"),
        QStringLiteral("-mot ou !mot  → exclut les lignes contenant ce mot"),
        QStringLiteral("\"deux mots\"  → expression exacte"),
        QStringLiteral("Cliquez sur un titre de colonne pour trier."),
    };
    return l;
}

} // namespace

// Builds the totals of the usual rankings ahead of need. The job gets the database by pointer and
// makes its own service, so it touches nothing of `receveur`. A failure is dropped without a
// message, because a ranking can still be computed when these totals are not ready.
void preparerClassementsEnArrierePlan(QObject* receveur)
{
    BaseDonnees* base = &BaseDonnees::instance();
    executerAsync(
        receveur, [base] { ServiceRapports(*base).preparerClassementsCourants(); }, [] {}, [](std::exception_ptr) {});
}

// Builds the fixed frame of the screen once: the search and list on the left, the scrolling work
// area on the right. The list, form, state and result put inside are then remade by their own
// methods.
EcranRapports::EcranRapports(QWidget* parent) : QWidget(parent), service_(BaseDonnees::instance())
{
    setObjectName(QStringLiteral("EcranRapports"));
    auto* principal = new QHBoxLayout(this);
    // Without an accessible report the screen is one message, and the fields created below are not
    // set. The tests on defilementListe_, dispositionTravail_ and filtre_ at the head of other
    // methods cover this case.
    if (rapportsAccessibles().isEmpty()) {
        principal->addWidget(texteCentre(traduire(QStringLiteral("Aucun rapport accessible avec vos droits.")), this,
                                         QStringLiteral("aucunRapport")));
        return;
    }

    auto* gauche = carte(this, QStringLiteral("panneauRapports"));
    gauche->setFixedWidth(290);
    auto* dg = new QVBoxLayout(gauche);
    recherche_ = new QLineEdit(gauche);
    recherche_->setObjectName(QStringLiteral("rechercheRapport"));
    recherche_->setPlaceholderText(traduire(QStringLiteral("Rechercher un rapport…  ex. ca mois, impayés, stock")));
    recherche_->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    recherche_->setClearButtonEnabled(true);
    recherche_->setToolTip(traduire(QStringLiteral("Effacer")));
    connect(recherche_, &QLineEdit::textChanged, this, [this] { reconstruireListe(); });
    connect(recherche_, &QLineEdit::returnPressed, this, [this] {
        // A blank search makes classerRapports return the whole list, so without this test Enter
        // would open the first report of the catalogue.
        if (recherche_->text().trimmed().isEmpty())
            return;
        // The ranking is computed again from the current text, so Enter opens the report that
        // stands first in the list.
        const QList<DefinitionEtat> c = classerRapports(rapportsAccessibles());
        if (!c.isEmpty())
            choisirRapport(c.first());
    });
    dg->addWidget(recherche_);
    defilementListe_ = new QScrollArea(gauche);
    defilementListe_->setWidgetResizable(true);
    defilementListe_->setFrameShape(QFrame::NoFrame);
    defilementListe_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dg->addWidget(defilementListe_, 1);
    principal->addWidget(gauche);

    auto* defilement = new QScrollArea(this);
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    travail_ = new QWidget(defilement);
    dispositionTravail_ = new QVBoxLayout(travail_);
    // Aligned to the top, so that a short form or result does not spread over the height of the
    // window.
    dispositionTravail_->setAlignment(Qt::AlignTop);
    defilement->setWidget(travail_);
    principal->addWidget(defilement, 1);

    // Created once and owned by the screen, hidden until a result takes it in. Its text can thus
    // outlive the result zone, and a report generated again keeps its filter.
    filtre_ = new QLineEdit(this);
    filtre_->setObjectName(QStringLiteral("filtreResultat"));
    filtre_->setPlaceholderText(
        traduire(QStringLiteral("Filtrer les résultats…  ex. tarvel   total:>1000   mode:credit   500..2000   -annule")));
    filtre_->addAction(iconeKit(IconeKit::Filtre), QLineEdit::LeadingPosition);
    filtre_->setClearButtonEnabled(true);
    filtre_->setToolTip(traduire(QStringLiteral("Effacer le filtre")));
    filtre_->hide();
    // Typing emits textEdited before textChanged, so the page numbers are forgotten before the
    // tables are redrawn. Text set by code, as a chip does, emits textChanged alone; carteTableau
    // then brings a page number that is too high back into range.
    connect(filtre_, &QLineEdit::textEdited, this, [this] { pages_.clear(); });
    connect(filtre_, &QLineEdit::textChanged, this, [this] { reconstruireTableaux(); });

    reconstruireListe();
    reconstruireFormulaire();
    // The totals of the rankings asked most, built while the user chooses a report.
    if (droit(QStringLiteral("reports.ventes")))
        preparerClassementsEnArrierePlan(this);
}

// The rights are read again at each call and the catalogue's order is kept, which also decides the
// order of the categories in the list.
QList<DefinitionEtat> EcranRapports::rapportsAccessibles() const
{
    QList<DefinitionEtat> r;
    for (const DefinitionEtat& d : catalogueComplet())
        if (droit(d.droit))
            r.append(d);
    return r;
}

// Ranks reports against the search text, best first. The title, category and code joined together
// decide whether a report stays, then each part adds its own score, the title's counted three
// times. With 2 for the joined text, 2 for the title, 0 for the category and 1 for the code, the
// note is 2 + 3*2 + 0 + 1 = 9.
QList<DefinitionEtat> EcranRapports::classerRapports(const QList<DefinitionEtat>& rapports) const
{
    const QString q = recherche_ ? recherche_->text().trimmed() : QString();
    if (q.isEmpty())
        return rapports;
    QList<std::pair<int, DefinitionEtat>> notes;
    for (const DefinitionEtat& d : rapports) {
        // The replacement works on a copy, so the code stays usable as a key. A code such as
        // "ca_mois" is searched as the two words "ca mois".
        const QString k = QString(d.code).replace(u'_', u' ');
        const int g = noterTexteRecherche(q, d.titre + u' ' + d.categorie + u' ' + k);
        // A zero on the joined text removes the report, whatever its parts would have scored.
        if (g == 0)
            continue;
        notes.append({g + 3 * noterTexteRecherche(q, d.titre) + noterTexteRecherche(q, d.categorie) + noterTexteRecherche(q, k), d});
    }
    // Equal notes keep the catalogue's order, so the list does not shuffle between two searches
    // that score alike.
    std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<DefinitionEtat> r;
    for (const auto& n : notes)
        r.append(n.second);
    return r;
}

// Remakes the whole list from the search text, the selection and the recent codes. With a search
// it shows one ranked list with categories; without one, the recent reports and then each
// category. It has to run after any change of selection_ or recents_ for the highlight and the
// recents to follow.
void EcranRapports::reconstruireListe()
{
    if (!defilementListe_)
        return;
    // Made without a parent: the scroll area takes ownership of it in setWidget at the end.
    auto* liste = new QWidget;
    liste->setObjectName(QStringLiteral("listeRapports"));
    auto* d = new QVBoxLayout(liste);
    d->setAlignment(Qt::AlignTop);
    d->setSpacing(2);
    const QList<DefinitionEtat> accessibles = rapportsAccessibles();
    // Adds one entry. `recent` gives it an icon and leaves less room for its text; `avecCategorie`
    // adds the category on a second line, for search results that have no category heading above
    // them.
    auto entree = [&](const DefinitionEtat& def, bool recent, bool avecCategorie) {
        auto* b = new QPushButton(liste);
        b->setObjectName(QStringLiteral("entree_") + def.code);
        b->setFlat(true);
        b->setCheckable(true);
        // The comparison is by code, so a report listed both in the recents and under its category
        // is highlighted in both places.
        b->setChecked(selection_ && selection_->code == def.code);
        b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px 8px; } QPushButton:checked { background: #dbeafe; }"));
        // Long titles are elided to the list's width less its scroll bar; the tooltip holds them whole.
        // The entry follows the list's width, so its highlight is never cut by the scroll bar.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        const QFontMetrics m(b->font());
        const QMargins marges = defilementListe_->parentWidget()->layout()->contentsMargins();
        // The width is taken from the left panel, fixed at 290, because the list being built has
        // no size of its own yet. With side margins of 9 on both layouts and a scroll bar of 16, a
        // plain entry gets 290 - 18 - 16 - 16 - 18 = 222 pixels and a recent one 198.
        const int disponible = defilementListe_->parentWidget()->width() - marges.left() - marges.right()
                               - defilementListe_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 16 - (recent ? 24 : 0)
                               - d->contentsMargins().left() - d->contentsMargins().right();
        // The floor of 60 keeps a readable start of the title if margins and scroll bar leave less
        // than that.
        QString texte = m.elidedText(traduire(def.titre), Qt::ElideRight, std::max(60, disponible));
        if (avecCategorie)
            texte += u'\n' + traduire(def.categorie);
        b->setText(texte);
        b->setToolTip(traduire(def.titre));
        if (recent)
            b->setIcon(iconeKit(IconeKit::Actualiser));
        // The definition is captured by copy, since the lists it is read from are local to this
        // rebuild.
        connect(b, &QPushButton::clicked, this, [this, def] { choisirRapport(def); });
        d->addWidget(b);
    };
    // Spaces alone count as no search, as they do in classerRapports.
    if (!recherche_->text().trimmed().isEmpty()) {
        const QList<DefinitionEtat> classes = classerRapports(accessibles);
        if (classes.isEmpty()) {
            d->addWidget(texteCentre(
                traduire(QStringLiteral("Aucun rapport ne correspond. Essayez un autre mot (ex. ventes, stock, crédit, mois).")), liste,
                QStringLiteral("aucunResultat")));
        } else {
            auto* h = entete(QString::number(classes.size()) + traduire(QStringLiteral(" RÉSULTAT(S)")), liste);
            h->setObjectName(QStringLiteral("enteteResultats"));
            d->addWidget(h);
            for (const DefinitionEtat& def : classes)
                entree(def, false, true);
        }
    } else {
        // The outer loop follows recents_, so the last report opened comes first. A code that is
        // not among the accessible reports is skipped.
        QList<DefinitionEtat> recents;
        for (const QString& code : recents_)
            for (const DefinitionEtat& def : accessibles)
                if (def.code == code)
                    recents.append(def);
        if (!recents.isEmpty()) {
            d->addWidget(entete(traduire(QStringLiteral("RÉCENTS")), liste));
            for (const DefinitionEtat& def : recents)
                entree(def, true, false);
        }
        // Categories are gathered in the order of their first report, so a category whose reports
        // are all refused to the user gets no heading.
        QStringList categories;
        for (const DefinitionEtat& def : accessibles)
            if (!categories.contains(def.categorie))
                categories.append(def.categorie);
        for (const QString& c : categories) {
            auto* h = entete(traduire(c).toUpper(), liste);
            h->setObjectName(QStringLiteral("categorie"));
            d->addWidget(h);
            for (const DefinitionEtat& def : accessibles)
                if (def.categorie == c)
                    entree(def, false, false);
        }
    }
    // takeWidget gives the old list back to the caller, who must delete it; its entries go with
    // it.
    delete defilementListe_->takeWidget();
    defilementListe_->setWidget(liste);
    listeRapports_ = liste;
}

// Moves a code to the front without repeating it, and keeps five. From A B C D E, opening C gives
// C A B D E, and opening F after that gives F C A B D.
void EcranRapports::enregistrerRecent(const QString& code)
{
    recents_.removeAll(code);
    recents_.prepend(code);
    while (recents_.size() > 5)
        recents_.removeLast();
}

// Switches to a report and runs it with its default values. The order matters: the values and text
// fields must exist before the form that displays them, and selection_ must be set before the
// list, the form and the production, which all read it.
void EcranRapports::choisirRapport(const DefinitionEtat& definition)
{
    // The form only houses these fields, so they are deleted here. A field already gone leaves a
    // null QPointer, and deleting null does nothing.
    for (const QPointer<QLineEdit>& c : std::as_const(champs_))
        delete c.data();
    champs_.clear();
    valeurs_.clear();
    for (const ParametreEtat& p : definition.parametres) {
        valeurs_.insert(p.cle, valeurParDefautParametre(p));
        // These three kinds are typed, and their fields are kept in champs_ across rebuilds of the
        // form. Dates and choices get their control in champParametre and write to valeurs_
        // themselves.
        if (p.type == TypeParam::texte || p.type == TypeParam::annee || p.type == TypeParam::semaine) {
            auto* champ = new QLineEdit(valeurs_.value(p.cle));
            champ->setObjectName(QStringLiteral("champ_") + p.cle);
            champ->setPlaceholderText(traduire(p.libelle));
            champ->setToolTip(traduire(p.libelle));
            champ->setFixedWidth(p.type == TypeParam::texte ? 240 : 110);
            connect(champ, &QLineEdit::returnPressed, this, [this] { genererRapport(); });
            champs_.insert(p.cle, champ);
        }
    }
    selection_ = definition;
    valeursProduites_ = valeurs_;
    resultat_.reset();
    erreur_.reset();
    if (filtre_) {
        // Signals are held back so that clearing the filter does not redraw the tables in the
        // middle of the reset.
        const QSignalBlocker b(filtre_);
        filtre_->clear();
    }
    // Sorts and pages are kept by table position, which means nothing in another report.
    tris_.clear();
    pages_.clear();
    // The last use of `definition`, which may be the copy held by a list entry that
    // reconstruireListe deletes. The calls after it read selection_.
    enregistrerRecent(definition.code);
    reconstruireListe();
    reconstruireFormulaire();
    genererRapport();
}

// Runs the selected report with the form's current values. The filter, the sorts and the pages are
// left alone, so generating again with other dates keeps the same view of the tables.
void EcranRapports::genererRapport()
{
    if (!selection_)
        return;
    QList<QPair<QString, ChampDate*>> dates;
    // The date fields are found by walking the screen's children, so a field added to the form is
    // checked without being registered. Its accessible name is the label that champParametre gave
    // it.
    for (ChampDate* d : findChildren<ChampDate*>())
        dates.append({d->accessibleName(), d});
    if (const QString refus = refusDates(dates); !refus.isEmpty()) {
        // A refusal comes before the values, the token and the result are touched: the message
        // appears and the last result stays below it.
        erreur_ = refus;
        mettreAJourEtat();
        return;
    }
    // Typed text reaches valeurs_ here and not at each keystroke.
    for (auto it = champs_.constBegin(); it != champs_.constEnd(); ++it)
        if (it.value())
            valeurs_.insert(it.key(), it.value()->text());
    // exporterEtats reads this copy, so changing the form after a run does not change which
    // statement is exported.
    valeursProduites_ = valeurs_;
    chargement_ = true;
    erreur_.reset();
    // Each run takes the next number, and an answer is used if its number is still the latest. If
    // run 1 ends after run 2 has started, 1 differs from 2 and its result is ignored.
    const int jeton = ++jeton_;
    mettreAJourEtat();
    // The code and values are copied for the job, so the user can change the form while it runs.
    const QString code = selection_->code;
    const ValeursRapport valeurs = valeurs_;
    BaseDonnees* base = &BaseDonnees::instance();
    executerAsync(
        this,
        [base, code, valeurs] {
            ServiceRapports s(*base);
            ResultatRapport r = s.produireRapport(code, valeurs);
            // The periods are asked of the same service object once the report has run, and travel
            // with the result to the interface.
            return std::pair(std::move(r), s.classementsAPreparer());
        },
        [this, jeton, base](std::pair<ResultatRapport, QList<std::pair<QDate, QDate>>> r) {
            if (jeton == jeton_) {
                resultat_ = traduireResultat(std::move(r.first));
                // Cleared before the rebuild, because reconstruireResultat shows its zone
                // according to this flag.
                chargement_ = false;
                reconstruireResultat();
                mettreAJourEtat();
            }
            // Once shown, the totals that bring the next rankings of these periods to their Mondays, built meanwhile.
            if (!r.second.isEmpty())
                executerAsync(
                    this, [base, periodes = r.second] { ServiceRapports(*base).preparerClassements(periodes); }, [] {},
                    [](std::exception_ptr) {});
            // Emitted for outdated runs too, and by the failure branch below, so a listener gets
            // one signal for each run that reports back.
            Q_EMIT productionTerminee();
        },
        [this, jeton](std::exception_ptr e) {
            if (jeton == jeton_) {
                // An earlier result is not cleared on failure; mettreAJourEtat shows it again
                // below the message.
                erreur_ = traduire(QStringLiteral("Rapport impossible : ")) + texteBrutErreur(e);
                chargement_ = false;
                mettreAJourEtat();
            }
            Q_EMIT productionTerminee();
        });
}

namespace {

// A parameter's label wraps, so that two parameters share a line of the form.
QLabel* libelleParametre(const QString& texte, QWidget* parent)
{
    auto* l = new QLabel(texte, parent);
    l->setWordWrap(true);
    return l;
}

} // namespace

// Makes the control of one parameter with its label, filled from valeurs_. A date or a choice
// writes its value back as soon as it changes. A typed field is taken from champs_ and read when
// the report is generated, so it must have been created by choisirRapport first.
QWidget* EcranRapports::champParametre(const ParametreEtat& p, QWidget* parent)
{
    if (p.type == TypeParam::date && p.defaut.isEmpty()) {
        // A day without a default may stay empty: a date field that can be emptied.
        auto* bloc = new QWidget(parent);
        auto* ligne = new QHBoxLayout(bloc);
        ligne->setContentsMargins(0, 0, 0, 0);
        ligne->addWidget(libelleParametre(traduire(p.libelle) + QStringLiteral(" :"), bloc));
        auto* champ = new ChampDate(valeurs_.value(p.cle), true, bloc);
        champ->setObjectName(QStringLiteral("date_") + p.cle);
        champ->setAccessibleName(traduire(p.libelle));
        // The key is captured by value, because `p` is a reference that lasts as long as this
        // call.
        connect(champ, &QDateEdit::dateChanged, this, [this, champ, cle = p.cle] { valeurs_.insert(cle, champ->iso()); });
        ligne->addWidget(champ);
        return bloc;
    }
    // A date with a default is a button that shows the day and opens a day picker.
    if (p.type == TypeParam::date) {
        auto* b = new QPushButton(iconeKit(IconeKit::Calendrier), traduire(p.libelle) + QStringLiteral(" : ") + formaterMoment(valeurs_.value(p.cle)),
                              parent);
        b->setObjectName(QStringLiteral("date_") + p.cle);
        connect(b, &QPushButton::clicked, this, [this, cle = p.cle] {
            // The date is read at the click, so the picker opens on the latest choice, or on today
            // when the stored text is not an ISO date.
            QDate initial = QDate::fromString(valeurs_.value(cle), Qt::ISODate);
            if (!initial.isValid())
                initial = QDate::currentDate();
            choisirJour(this, traduire(QStringLiteral("Choisir une date")), initial, [this, cle](const QDate& d) {
                valeurs_.insert(cle, d.toString(Qt::ISODate));
                // The button's text holds the date, so the form is rebuilt to show the new one.
                // The report itself waits for the generate button.
                reconstruireFormulaire();
            });
        });
        return b;
    }
    if (p.type == TypeParam::choix) {
        auto* c = new QComboBox(parent);
        c->setObjectName(QStringLiteral("choix_") + p.cle);
        c->setFixedWidth(210);
        c->setToolTip(traduire(p.libelle));
        int courant = 0;
        for (int i = 0; i < p.choix.size(); ++i) {
            // The user sees the translated text while the item's data keeps the raw value, which
            // is what goes into valeurs_.
            c->addItem(traduire(p.choix.at(i).second), p.choix.at(i).first);
            if (p.choix.at(i).first == valeurs_.value(p.cle))
                courant = i;
        }
        // A stored value found in none of the choices selects the first one; an empty list selects
        // nothing.
        c->setCurrentIndex(p.choix.isEmpty() ? -1 : courant);
        // `activated` answers the user's own choice and not setCurrentIndex, so filling the box
        // does not write to valeurs_.
        connect(c, &QComboBox::activated, this, [this, c, cle = p.cle](int) {
            valeurs_.insert(cle, c->currentData().toString());
        });
        auto* bloc = new QWidget(parent);
        auto* d = new QHBoxLayout(bloc);
        d->setContentsMargins(0, 0, 0, 0);
        d->addWidget(libelleParametre(traduire(p.libelle), bloc));
        d->addWidget(c);
        return bloc;
    }
    // Null for a parameter kind that has no typed field; the block then holds its label alone.
    QLineEdit* champ = champs_.value(p.cle);
    auto* bloc = new QWidget(parent);
    auto* d = new QHBoxLayout(bloc);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(libelleParametre(traduire(p.libelle), bloc));
    if (champ) {
        champ->setParent(bloc);
        // A text field fixed at 240 can now shrink to 120 where the form is narrow, its maximum
        // staying at 240.
        champ->setMinimumWidth(120);
        d->addWidget(champ);
    }
    return bloc;
}

// Remakes the form of the selected report, or the invitation to choose one. Current values come
// back from valeurs_ and from the text fields, which are detached first and taken in again by
// champParametre.
void EcranRapports::reconstruireFormulaire()
{
    if (!dispositionTravail_)
        return;
    // The text fields outlive the form they sit in.
    for (const QPointer<QLineEdit>& c : std::as_const(champs_))
        if (c)
            c->setParent(nullptr);
    delete formulaire_;
    formulaire_ = new QWidget(travail_);
    formulaire_->setObjectName(QStringLiteral("formulaireRapport"));
    auto* d = new QVBoxLayout(formulaire_);
    d->setContentsMargins(0, 0, 0, 0);
    // The old buttons went with the form. Null pointers let mettreAJourEtat skip them when no
    // report is selected.
    boutonGenerer_ = nullptr;
    boutonCsv_ = nullptr;
    if (!selection_) {
        d->addWidget(texteCentre(traduire(QStringLiteral("Choisissez un rapport dans la liste.")), formulaire_, QStringLiteral("aucuneSelection")));
        // Position 0 keeps the form above the state line and the result, which may already be in
        // the layout.
        dispositionTravail_->insertWidget(0, formulaire_);
        return;
    }
    auto* titre = new QLabel(traduire(selection_->titre), formulaire_);
    titre->setObjectName(QStringLiteral("titreRapport"));
    titre->setFont(policeAgrandie(titre->font(), 1.5, true));
    titre->setWordWrap(true);
    d->addWidget(titre);

    // Two controls a line where the width holds them, then the buttons.
    auto* rangee = new QWidget(formulaire_);
    auto* grille = new QVBoxLayout(rangee);
    grille->setContentsMargins(0, 0, 0, 0);
    grille->setSpacing(8);
    // No parent is given, because addLayout attaches this layout to the row's own.
    auto* champs = new DispositionFluide(nullptr, 2);
    champs->setSpacing(8);
    for (const auto& parametre : selection_->parametres)
        champs->addWidget(champParametre(parametre, rangee));
    grille->addLayout(champs);
    auto* boutons = new QHBoxLayout;
    boutons->setSpacing(12);
    grille->addLayout(boutons);
    grille->setAlignment(boutons, Qt::AlignLeft);
    boutonGenerer_ = new QPushButton(traduire(QStringLiteral("Générer")), rangee);
    boutonGenerer_->setObjectName(QStringLiteral("boutonGenerer"));
    connect(boutonGenerer_, &QPushButton::clicked, this, [this] { genererRapport(); });
    boutons->addWidget(boutonGenerer_);
    boutonCsv_ = new QPushButton(iconeKit(IconeKit::Telecharger), traduire(QStringLiteral("Exporter en CSV")), rangee);
    boutonCsv_->setObjectName(QStringLiteral("boutonCsv"));
    connect(boutonCsv_, &QPushButton::clicked, this, [this] { exporterCsv(); });
    boutons->addWidget(boutonCsv_);
    // Financial statements get one more button for each file format. Without the accounting right
    // the buttons are shown but disabled.
    if (estEtatFinancier(selection_->code)) {
        const bool permis = droit(QStringLiteral("comptabilite.view"));
        const QList<std::pair<QString, QString>> formats{{"Excel", "xlsx"}, {"Word", "docx"}, {"XML DGI", "xml"}};
        for (const auto& [libelle, format] : formats) {
            auto* b = new QPushButton(iconeKit(IconeKit::Fichier), traduire(libelle), rangee);
            b->setObjectName(QStringLiteral("boutonEtats_") + format);
            b->setEnabled(permis);
            // `format` is the short code, such as "xlsx", and is passed on as it is; the
            // translated label is for display.
            connect(b, &QPushButton::clicked, this, [this, format] { exporterEtats(format); });
            boutons->addWidget(b);
        }
    }
    d->addWidget(rangee);
    dispositionTravail_->insertWidget(0, formulaire_);
    // The new buttons start enabled, so their state is set at the end, once they exist.
    mettreAJourEtat();
}

// Brings the buttons, the waiting or error line and the visibility of the result into step with
// chargement_, erreur_ and resultat_. It has to be called after any of these changes, since
// nothing observes them.
void EcranRapports::mettreAJourEtat()
{
    if (!dispositionTravail_)
        return;
    if (boutonGenerer_)
        boutonGenerer_->setEnabled(!chargement_);
    // The CSV export works on the result in memory, so it needs one as well as the right.
    if (boutonCsv_)
        boutonCsv_->setEnabled(resultat_.has_value() && droit(QStringLiteral("reports.export")));
    delete etat_;
    etat_ = new QWidget(travail_);
    etat_->setObjectName(QStringLiteral("etatProduction"));
    auto* d = new QVBoxLayout(etat_);
    d->setContentsMargins(0, 0, 0, 0);
    if (chargement_)
        d->addWidget(creerPageAttente(etat_));
    if (erreur_) {
        auto* e = new QLabel(*erreur_, etat_);
        e->setObjectName(QStringLiteral("erreurRapport"));
        e->setWordWrap(true);
        e->setStyleSheet(QStringLiteral("color: %1;").arg(couleurErreurTheme().name()));
        d->addWidget(e);
    }
    // The state line sits just under the form, and first when there is no form.
    dispositionTravail_->insertWidget(formulaire_ ? 1 : 0, etat_);
    // During a run the result zone is hidden, not deleted, so a failed run can bring the previous
    // result back. A result without a zone gets one built here; reconstruireResultat does not call
    // back into this method, so the two do not loop.
    if (zoneResultat_)
        zoneResultat_->setVisible(resultat_.has_value() && !chargement_);
    else if (resultat_ && !chargement_)
        reconstruireResultat();
}

QList<QStringList> EcranRapports::lignesAffichees(const TableauRapport& tableau, int index) const
{
    // The leading :: is needed: without it the name would mean this member and not the free
    // function, which receives the filter text and the sorts.
    return ::lignesAffichees(tableau, index, filtre_ ? filtre_->text() : QString(), tris_);
}

// Builds the zone of a new result: title, note, summary cards, filter bar, then the tables. It
// runs once for each result, while filtering, sorting and paging go through reconstruireTableaux
// alone.
void EcranRapports::reconstruireResultat()
{
    if (!dispositionTravail_)
        return;
    // The filter field sits inside the zone about to be deleted, so it goes back to the screen
    // first or it would be destroyed with it.
    filtre_->setParent(this);
    filtre_->hide();
    delete zoneResultat_;
    zoneResultat_ = nullptr;
    // The count label and the chips were deleted with the zone. A null zoneTableaux_ is what stops
    // reconstruireTableaux from reaching them before they are remade.
    zoneTableaux_ = nullptr;
    if (!resultat_)
        return;
    zoneResultat_ = new QWidget(travail_);
    zoneResultat_->setObjectName(QStringLiteral("resultatRapport"));
    auto* d = new QVBoxLayout(zoneResultat_);
    d->setContentsMargins(0, 0, 0, 0);
    d->setSpacing(8);
    auto* titre = new QLabel(resultat_->titre, zoneResultat_);
    titre->setObjectName(QStringLiteral("titreResultat"));
    titre->setFont(policeAgrandie(titre->font(), 1.25, true));
    titre->setWordWrap(true);
    d->addWidget(titre);
    if (resultat_->note && !resultat_->note->isEmpty()) {
        auto* note = new QLabel(*resultat_->note, zoneResultat_);
        note->setObjectName(QStringLiteral("noteResultat"));
        note->setWordWrap(true);
        d->addWidget(note);
    }
    if (!resultat_->resume.isEmpty()) {
        auto* cartes = new QWidget(zoneResultat_);
        auto* flux = new DispositionFlux(cartes, 10, 10, Qt::AlignLeft);
        for (const auto& [libelle, valeur] : resultat_->resume) {
            auto* c = carte(cartes, QStringLiteral("carteResume"));
            c->setFixedWidth(230);
            auto* dc = new QVBoxLayout(c);
            auto* l = new QLabel(libelle, c);
            l->setFont(policeAgrandie(l->font(), 0.85, l->font().bold()));
            l->setWordWrap(true);
            dc->addWidget(l);
            auto* v = entete(valeur, c);
            v->setObjectName(QStringLiteral("valeurResume"));
            dc->addWidget(v);
            flux->addWidget(c);
        }
        d->addWidget(cartes);
    }

    // Rows are counted before any filter, and headings are gathered across all the tables without
    // repeats, because the chips serve the whole result.
    int total = 0;
    QStringList titres;
    for (const TableauRapport& t : resultat_->tableaux) {
        total += int(t.lignes.size());
        for (const QString& e : t.entetes)
            if (!titres.contains(e))
                titres.append(e);
    }
    barreFiltre_ = new QWidget(zoneResultat_);
    barreFiltre_->setObjectName(QStringLiteral("barreFiltre"));
    auto* db = new QVBoxLayout(barreFiltre_);
    db->setContentsMargins(0, 0, 0, 0);
    auto* rangee = new QHBoxLayout;
    auto* aide = new QLabel(barreFiltre_);
    aide->setPixmap(iconeKit(IconeKit::Aide).pixmap(18, 18));
    QStringList lignesAide;
    for (const QString& l : aideFiltre())
        lignesAide << traduire(l);
    aide->setToolTip(lignesAide.join(u'\n'));
    rangee->addWidget(aide);
    compteFiltre_ = new QLabel(barreFiltre_);
    compteFiltre_->setObjectName(QStringLiteral("compteFiltre"));
    QFont g = compteFiltre_->font();
    g.setWeight(QFont::DemiBold);
    compteFiltre_->setFont(g);
    rangee->addWidget(compteFiltre_);
    filtre_->setParent(barreFiltre_);
    // Qt hides a widget when its parent changes, so the field must be shown again. Its text is
    // intact and still applies to the new result.
    filtre_->show();
    rangee->addWidget(filtre_, 1);
    db->addLayout(rangee);
    puces_ = new QWidget(barreFiltre_);
    auto* fluxPuces = new DispositionFlux(puces_, 6, 6, Qt::AlignLeft);
    // Chips that read as buttons, after what they do: a bare "Produit:" reads as a label with its value missing.
    auto* libellePuces = new QLabel(traduire(QStringLiteral("Filtrer sur une colonne :")), puces_);
    libellePuces->setObjectName(QStringLiteral("libellePuces"));
    definirRoleTexte(libellePuces, "secondaire");
    fluxPuces->addWidget(libellePuces);
    // At most eight chips, from the first headings met.
    for (const QString& t : titres.mid(0, 8)) {
        auto* p = new QToolButton(puces_);
        p->setObjectName(QStringLiteral("puce"));
        p->setText(t + u':');
        p->setToolTip(traduire(QStringLiteral("Filtrer sur cette colonne")));
        definirRoleBouton(p, RoleBouton::Contour);
        connect(p, &QToolButton::clicked, this, [this, t] {
            // A heading "Total TTC" becomes the filter "totalttc:", ready for the value to be
            // typed after it. It replaces the current filter, and setText redraws the tables
            // through textChanged.
            filtre_->setText(t.toLower().remove(u' ') + u':');
            filtre_->setFocus();
        });
        fluxPuces->addWidget(p);
    }
    puces_->setVisible(!titres.isEmpty());
    db->addWidget(puces_);
    // A result without rows has nothing to filter, so its whole bar is hidden.
    barreFiltre_->setVisible(total > 0);
    d->addWidget(barreFiltre_);

    // The tables have a container of their own, so that redrawing them leaves the filter field
    // alone and the user keeps typing in it.
    zoneTableaux_ = new QWidget(zoneResultat_);
    new QVBoxLayout(zoneTableaux_);
    zoneTableaux_->layout()->setContentsMargins(0, 0, 0, 0);
    d->addWidget(zoneTableaux_);
    dispositionTravail_->addWidget(zoneResultat_);
    zoneResultat_->setVisible(!chargement_);
    reconstruireTableaux();
}

// Deletes every table card and makes them again from resultat_, the filter, the sorts and the
// pages. The cards go at once, so a handler belonging to a widget inside them must reach this
// method through a queued call.
void EcranRapports::reconstruireTableaux()
{
    if (!zoneTableaux_ || !resultat_)
        return;
    auto* d = static_cast<QVBoxLayout*>(zoneTableaux_->layout());
    // takeAt hands over the layout item, which does not own its widget: both have to be deleted,
    // the widget first as it is reached through the item.
    while (QLayoutItem* e = d->takeAt(0)) {
        delete e->widget();
        delete e;
    }
    int total = 0, affiches = 0;
    for (int i = 0; i < resultat_->tableaux.size(); ++i) {
        const TableauRapport& t = resultat_->tableaux.at(i);
        total += int(t.lignes.size());
        // The count covers all the rows that pass the filter, not just the page on display.
        affiches += int(lignesAffichees(t, i).size());
        d->addWidget(carteTableau(t, i, zoneTableaux_));
    }
    const bool filtre = !filtre_->text().trimmed().isEmpty();
    // With a filter the label reads like "12 / 340 ligne(s)", without one "340 ligne(s)".
    compteFiltre_->setText(filtre ? QStringLiteral("%1 / %2").arg(affiches).arg(total) + traduire(QStringLiteral(" ligne(s)"))
                                  : QString::number(total) + traduire(QStringLiteral(" ligne(s)")));
    puces_->setVisible(!filtre && puces_->layout()->count() > 0);
}

// Makes the card of one table: its title with the row counts, one page of rows and, when needed, a
// pager. `index` is the table's position in the report and the key of its sort and page, so it
// must be the one given to lignesAffichees.
QWidget* EcranRapports::carteTableau(const TableauRapport& tableau, int index, QWidget* parent)
{
    const QList<QStringList> lignes = lignesAffichees(tableau, index);
    // Division rounded up: 120 rows by 50 give (120 + 49) / 50 = 3 pages. No rows still count as
    // one page, which keeps the clamp below valid.
    const int pages = std::max(1, int((lignes.size() + taillePage_ - 1) / taillePage_));
    // Pages count from 0. A filter that leaves 2 pages brings a remembered page 4 back to 1, the
    // last one.
    const int page = std::clamp(pages_.value(index, 0), 0, pages - 1);
    auto* c = carte(parent, QStringLiteral("carteTableau"));
    c->setProperty("indexTableau", index);
    auto* d = new QVBoxLayout(c);
    if (!tableau.titre.isEmpty()) {
        // The title ends with the number of rows, as in "(340)", or "(12 / 340)" when the filter
        // hides some.
        QString t = tableau.titre + QStringLiteral(" (") + QString::number(lignes.size());
        if (lignes.size() != tableau.lignes.size())
            t += QStringLiteral(" / ") + QString::number(tableau.lignes.size());
        auto* l = entete(t + u')', c);
        l->setObjectName(QStringLiteral("titreTableau"));
        d->addWidget(l);
    }
    // Two different messages: the report has no rows here, or the filter has removed them all.
    if (tableau.lignes.isEmpty()) {
        d->addWidget(texteCentre(traduire(QStringLiteral("Aucune donnée.")), c, QStringLiteral("tableauVide")));
        return c;
    }
    if (lignes.isEmpty()) {
        d->addWidget(texteCentre(traduire(QStringLiteral("Aucune ligne ne correspond au filtre.")), c, QStringLiteral("tableauFiltreVide")));
        return c;
    }
    auto* table = new QTableWidget(c);
    table->setObjectName(QStringLiteral("tableRapport"));
    table->setMinimumWidth(600);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->setColumnCount(int(tableau.entetes.size()));
    // An amount's title of several words on two lines: the label column keeps room for its texts.
    QStringList entetes = tableau.entetes;
    // The first space becomes a line break: "Montant total HT" is shown as "Montant" above "total
    // HT". The change is made on a copy, so the filter still knows the heading as it was. The
    // range test skips a numeric column number that has no heading.
    for (const int col : tableau.colonnesNumeriques)
        if (col >= 0 && col < entetes.size() && entetes.at(col).contains(u' '))
            entetes[col][entetes.at(col).indexOf(u' ')] = u'\n';
    table->setHorizontalHeaderLabels(entetes);
    QFont gras = table->horizontalHeader()->font();
    gras.setBold(true);
    table->horizontalHeader()->setFont(gras);
    // On page 2 of 120 rows by 50, debut is 100 and fin is min(120, 150) = 120, so the table gets
    // 20 rows.
    const int debut = page * taillePage_;
    const int fin = std::min(int(lignes.size()), debut + taillePage_);
    table->setRowCount(fin - debut);
    for (int r = debut; r < fin; ++r)
        for (int col = 0; col < tableau.entetes.size(); ++col) {
            // An ISO date or moment of the rows is shown as the interface writes dates.
            auto* item = new QTableWidgetItem(col < lignes.at(r).size() ? formaterMoment(lignes.at(r).at(col)) : QString());
            if (tableau.colonnesNumeriques.contains(col))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // `r` runs over the filtered rows and the table holds one page, hence the shift by
            // `debut`.
            table->setItem(r - debut, col, item);
        }
    const auto tri = tris_.constFind(index);
    if (tri != tris_.constEnd()) {
        table->horizontalHeader()->setSortIndicatorShown(true);
        // The second member of a sort is true for ascending order, here as in the click handler
        // below.
        table->horizontalHeader()->setSortIndicator(tri->first, tri->second ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, index](int col) {
        const auto t = tris_.constFind(index);
        // A first click on a column sorts it ascending, and another click on the same column
        // reverses it. One sort is kept for each table.
        tris_.insert(index, t != tris_.constEnd() && t->first == col ? std::pair{col, !t->second} : std::pair{col, true});
        // The redraw deletes this table and its header, so it waits until the header has finished
        // emitting its signal.
        QMetaObject::invokeMethod(this, [this] { reconstruireTableaux(); }, Qt::QueuedConnection);
    });
    ajusterColonnes(table, tableau.colonnesNumeriques);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The table is made tall enough for all the rows of its page, and the work area scrolls
    // instead of the table. With a header of 40, a scroll bar of 16 and 20 rows of 30, the height
    // is 40 + 4 + 16 + 600 = 660.
    int hauteur = table->horizontalHeader()->sizeHint().height() + 4 + table->horizontalScrollBar()->sizeHint().height();
    for (int r = 0; r < table->rowCount(); ++r)
        hauteur += table->rowHeight(r);
    table->setFixedHeight(hauteur);
    d->addWidget(table);

    // The pager also stays when the size is no longer 50: with 200 chosen and 120 rows there is a
    // single page, and without the pager the user could not return to a smaller size.
    if (taillePage_ < lignes.size() || taillePage_ != 50) {
        auto* pager = new QWidget(c);
        pager->setObjectName(QStringLiteral("pager"));
        auto* dp = new QHBoxLayout(pager);
        dp->setContentsMargins(0, 0, 0, 0);
        dp->addStretch(1);
        dp->addWidget(new QLabel(QString::number(lignes.size()) + u' ' + texteCle(QStringLiteral("items")), pager));
        dp->addWidget(new QLabel(texteCle(QStringLiteral("per_page")), pager));
        auto* tailles = new QComboBox(pager);
        tailles->setObjectName(QStringLiteral("taillePage"));
        for (int t : {25, 50, 100, 200})
            tailles->addItem(QString::number(t), t);
        tailles->setCurrentIndex(tailles->findData(taillePage_));
        connect(tailles, &QComboBox::activated, this, [this, tailles](int) {
            taillePage_ = tailles->currentData().toInt();
            // The page size is shared by all the tables, so all of them go back to their first
            // page.
            pages_.clear();
            QMetaObject::invokeMethod(this, [this] { reconstruireTableaux(); }, Qt::QueuedConnection);
        });
        dp->addWidget(tailles);
        // Adds one navigation button. `cible` is the zero-based page it opens, fixed at creation;
        // this is enough because the pager is remade after each move.
        auto bouton = [&](IconeKit icone, const QString& cle, const QString& nom, bool actif, int cible) {
            auto* b = new QToolButton(pager);
            b->setObjectName(nom);
            b->setIcon(iconeKit(icone));
            b->setToolTip(texteCle(cle));
            b->setEnabled(actif);
            connect(b, &QToolButton::clicked, this, [this, index, cible] {
                pages_.insert(index, cible);
                QMetaObject::invokeMethod(this, [this] { reconstruireTableaux(); }, Qt::QueuedConnection);
            });
            dp->addWidget(b);
        };
        // On the first page, `page - 1` would be -1, but the button is then disabled; the same
        // holds for `page + 1` on the last.
        bouton(IconeKit::PremierePage, QStringLiteral("first_page"), QStringLiteral("premierePage"), page >= 1, 0);
        bouton(IconeKit::Precedent, QStringLiteral("previous"), QStringLiteral("pagePrecedente"), page >= 1, page - 1);
        auto* numero = entete(QStringLiteral("%1 / %2").arg(page + 1).arg(pages), pager);
        numero->setObjectName(QStringLiteral("numeroPage"));
        dp->addWidget(numero);
        bouton(IconeKit::Suivant, QStringLiteral("next"), QStringLiteral("pageSuivante"), page + 1 < pages, page + 1);
        bouton(IconeKit::DernierePage, QStringLiteral("last_page"), QStringLiteral("dernierePage"), page + 1 < pages, pages - 1);
        d->addWidget(pager);
    }
    return c;
}

// Exports the result on display without running the report again. The filter and the sorts go with
// it but not the page, so the file is not limited to the rows of the current page.
void EcranRapports::exporterCsv()
{
    if (!resultat_ || !selection_)
        return;
    const MessagerToast messager = MessagerToast::depuisContexte(this);
    const QString code = selection_->code;
    // The job works on copies, so a new run or a change of filter meanwhile does not affect the
    // file being written.
    const ResultatRapport resultat = *resultat_;
    const QString filtre = filtre_->text();
    const ChoixTris tris = tris_;
    executerAsync(
        this, [code, resultat, filtre, tris] { return exporterRapportCsv(code, resultat, filtre, tris); },
        [this, messager](const QString& chemin) {
            messager.afficher({traduire(QStringLiteral("Rapport exporté : ")) + chemin, std::nullopt, 8000});
            Q_EMIT exportTermine();
        },
        [this, messager](std::exception_ptr e) {
            const QString texte = messageExport(e);
            messager.afficher({texte, messager.couleurErreur(), DescriptionMessage::dureeStandardMs});
            Q_EMIT exportTermine();
        });
}

// Exports a financial statement from the database and not from the result in memory, which is why
// it gets the model and the year. Both come from the values of the last run, not from the form; a
// missing key gives an empty text.
void EcranRapports::exporterEtats(const QString& format)
{
    const MessagerToast messager = MessagerToast::depuisContexte(this);
    const QString modele = valeursProduites_.value(QStringLiteral("modele"));
    const QString exercice = valeursProduites_.value(QStringLiteral("exercice"));
    BaseDonnees* base = &BaseDonnees::instance();
    executerAsync(
        this, [base, format, modele, exercice] { return exporterEtatsFinanciers(*base, format, modele, exercice); },
        [this, messager](const QString& chemin) {
            messager.afficher({traduire(QStringLiteral("État financier exporté : ")) + chemin, std::nullopt, 8000});
            Q_EMIT exportTermine();
        },
        [this, messager](std::exception_ptr e) {
            const QString texte = messageExport(e);
            messager.afficher({texte, messager.couleurErreur(), DescriptionMessage::dureeStandardMs});
            Q_EMIT exportTermine();
        });
}
