/*
 * Draws the application's side menu in two forms held by one layout: an unfolded panel with
 * search, groups of pages and the user's details, and a narrow rail with one icon per group. The
 * constructor builds the fixed parts of both; actualiser then shows one form and refills its rows,
 * and must run again whenever the state they show changes. That state (folded or not, open group,
 * current page, search text) is read from EcranPrincipal, and clicks are handed back to it. While
 * searching, the keyboard stays in the field and eventFilter moves the choice among the results.
 */
#include "shell/menu_lateral.h"

#include "core/ecrans/assets.h"
#include "core/langue/traduction.h"
#include "core/session/utilisateur_connecte.h"
#include "kit/composants/style_application.h"
#include "shell/ecran_principal.h"
#include "shell/icones_application.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// White at an opacity from 0 to 1. Laid over the primary colour of the menu, it gives tints that
// suit any theme without a colour of their own.
QColor blanc(double opacite)
{
    QColor c(Qt::white);
    c.setAlphaF(float(opacite));
    return c;
}

// Writes a colour in the form style sheets accept: blanc(0.70) becomes "rgba(255, 255, 255,
// 0.70)". The alpha has to be spelt out because QColor::name() leaves it out by default.
QString rgba(const QColor& c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 2);
}

// The palette is read when the text is made, and the constructor is the one caller, so a later
// theme change does not reach a menu that already exists.
QString feuilleMenu()
{
    const PaletteCorvelle& p = paletteCorvelle();
    // The numbered marks are filled in the order of the arguments below: %1 is the background, %2
    // the text, %4 the hover tint, %5 the focus border, %6 the current row. A percent sign
    // followed by a digit anywhere in this text counts as a mark. The rule for "choisi" comes
    // after the one for "courant", so a row that is both keeps the border.
    return QStringLiteral(R"(
QFrame#menuLateral { background: %1; border: none; }
QFrame#menuLateral QScrollArea, QFrame#menuLateral QScrollArea > QWidget, QFrame#menuLateral QScrollArea > QWidget > QWidget { background: transparent; }
QFrame#menuLateral QLabel { color: %2; background: transparent; }
QFrame#menuLateral QLabel[role="secondaire"] { color: %3; font-size: 12px; }
QFrame#menuLateral QLabel#nomProduit { font-size: 17px; font-weight: bold; }
QPushButton[role="ligneMenu"] {
    background: transparent; border: none; border-radius: 8px; min-height: 40px; max-height: 40px; padding: 0;
    text-align: left; font-weight: normal;
}
QPushButton[role="ligneMenu"][niveau="entree"] { min-height: 34px; max-height: 34px; }
QPushButton[role="ligneMenu"]:hover { background: %4; }
QPushButton[role="ligneMenu"]:focus { border: 1px solid %5; }
QPushButton[role="ligneMenu"][courant="true"] { background: %6; }
QPushButton[role="ligneMenu"][choisi="true"] { background: %6; border: 1px solid %5; }
QLabel[role="ligneTexte"] { font-size: 14px; }
QLabel[role="entreeTexte"] { font-size: 13px; color: %7; }
QLabel[role="ligneTexte"][courant="true"], QLabel[role="entreeTexte"][courant="true"] { font-weight: 600; color: %2; }
QLineEdit#rechercheMenu {
    background: %4; border: 1px solid %8; border-radius: 8px; color: %2; min-height: 32px; padding: 0 6px;
    selection-background-color: %6;
}
QLineEdit#rechercheMenu:focus { border: 1px solid %5; padding: 0 6px; }
QFrame#separateurMenu { background: %8; border: none; min-height: 1px; max-height: 1px; }
QToolButton[role="railMenu"] { border: none; border-radius: 10px; background: transparent; padding: 0; }
QToolButton[role="railMenu"]:hover { background: %4; }
QToolButton[role="railMenu"][courant="true"] { background: %6; }
QToolButton#changerBaseDonnees { border: none; border-radius: 16px; background: transparent; }
QToolButton#changerBaseDonnees:hover { background: %4; }
QPushButton#quitterMenu {
    background: transparent; border: 1px solid %9; border-radius: 16px; color: %2; font-weight: bold; min-height: 32px; padding: 0 14px;
}
QPushButton#quitterMenu:hover { background: %4; }
QFrame#menuLateral QScrollBar::handle { background: %8; }
)")
        .arg(p.primaire.name(), QStringLiteral("#ffffff"), rgba(blanc(0.70)), rgba(blanc(0.10)), rgba(blanc(0.55)),
             rgba(blanc(0.20)), rgba(blanc(0.86)), rgba(blanc(0.18)), rgba(blanc(0.45)));
}

// The common base of the rows. The button has no text of its own: callers lay labels over it, and
// its height comes from the style sheet through the "role" property (40 px, or 34 px for a page
// inside a group).
QPushButton* boutonLigne(QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setProperty("role", QStringLiteral("ligneMenu"));
    b->setCursor(Qt::PointingHandCursor);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

// A one-line label that ends with "…" when the menu is too narrow for it.
class EtiquetteElidee : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Replaces QLabel's painting altogether, so a pixmap set on this label would not show and HTML
    // would appear with its tags.
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setPen(palette().color(foregroundRole()));
        const QRect zone = contentsRect();
        // The text is shortened on each paint for the width of the moment, while text() still
        // returns it whole.
        peintre.drawText(zone, int(alignment() | Qt::TextSingleLine),
                         fontMetrics().elidedText(text(), Qt::ElideRight, zone.width()));
    }
};

// "role" and "courant" are set at creation, before the style sheet is first applied, so no
// repolish is needed. A row whose state changes is built anew by actualiser.
QLabel* etiquette(const QString& texte, const char* role, bool courant, QWidget* parent)
{
    auto* l = new EtiquetteElidee(texte, parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setProperty("role", QString::fromLatin1(role));
    l->setProperty("courant", courant);
    // Clicks and hovering pass through to the row button underneath; otherwise the label would
    // cover a large part of it.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setMinimumWidth(0);
    // Ignored makes the layout disregard the width of the text. A long title then shrinks to the
    // room left and is elided, instead of forcing the row wider than the menu.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}

// The colour is fixed in the pixmap, so a style rule cannot change it: a row that becomes current
// needs a new pictogram.
QLabel* pictogramme(const QString& icone, int taille, const QColor& couleur, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setPixmap(iconeApplication(icone, couleur).pixmap(QSize(taille, taille)));
    l->setFixedSize(taille, taille);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QLabel* logo(int hauteur, QWidget* parent)
{
    auto* l = new QLabel(parent);
    const QPixmap image(cheminAsset(QStringLiteral("assets/images/logo_corvelle.png")));
    if (!image.isNull()) {
        // Scaled in physical pixels, then marked with the ratio so that it is laid out in logical
        // ones: a height of 34 at ratio 2 gives an image 68 pixels high shown on 34.
        QPixmap reduite = image.scaledToHeight(int(hauteur * l->devicePixelRatioF()), Qt::SmoothTransformation);
        reduite.setDevicePixelRatio(l->devicePixelRatioF());
        l->setPixmap(reduite);
    }
    // The square is reserved even when the image could not be loaded, so the header keeps its
    // layout.
    l->setFixedSize(hauteur, hauteur);
    return l;
}

// takeAt hands over the layout item, which must be deleted here, but not the widget it points to.
// The widget is destroyed later because the rebuild may come from the click of that very row, and
// it is hidden at once so that it does not stay painted among the new rows.
void vider(QVBoxLayout* liste)
{
    while (QLayoutItem* element = liste->takeAt(0)) {
        if (QWidget* w = element->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete element;
    }
}

// A group counts as current as soon as one of its pages is; a group without pages never does.
bool groupeCourant(const EcranPrincipal& ecran, const GroupeMenu& groupe)
{
    for (const EntreeMenu& e : groupe.entrees) {
        if (ecran.estEntreeCourante(e))
            return true;
    }
    return false;
}

} // namespace

// ecran is kept as a reference and must outlive the menu. traduireTextes comes last because it
// writes into widgets made by the two construction methods. The lists of rows stay empty and the
// width unset until actualiser is called.
MenuLateral::MenuLateral(EcranPrincipal& ecran, QWidget* parent) : QFrame(parent), ecran_(ecran)
{
    setObjectName(QStringLiteral("menuLateral"));
    setStyleSheet(feuilleMenu());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* mise = new QVBoxLayout(this);
    mise->setContentsMargins(0, 0, 0, 0);
    mise->setSpacing(0);
    construireDeplie();
    construireRail();
    // Both forms share this layout. A hidden widget takes no room in it, so the visible one fills
    // the menu.
    mise->addWidget(deplie_);
    mise->addWidget(rail_);
    traduireTextes();
}

// Builds what stays for the life of the menu. Only listeGroupes_ is emptied and refilled later.
void MenuLateral::construireDeplie()
{
    deplie_ = new QWidget(this);
    deplie_->setObjectName(QStringLiteral("menuDeplie"));
    auto* colonne = new QVBoxLayout(deplie_);
    colonne->setContentsMargins(12, 16, 12, 12);
    colonne->setSpacing(10);

    auto* entete = new QHBoxLayout();
    entete->setContentsMargins(6, 0, 0, 4);
    entete->setSpacing(10);
    entete->addWidget(logo(34, deplie_));
    auto* nomProduit = new QLabel(QStringLiteral("Corvelle"), deplie_);
    nomProduit->setObjectName(QStringLiteral("nomProduit"));
    entete->addWidget(nomProduit, 1);
    colonne->addLayout(entete);

    recherche_ = new QLineEdit(deplie_);
    recherche_->setObjectName(QStringLiteral("rechercheMenu"));
    recherche_->setClearButtonEnabled(true);
    recherche_->addAction(iconeApplication(QStringLiteral("search"), blanc(0.8)), QLineEdit::LeadingPosition);
    // textChanged also fires for changes made by code, unlike textEdited, so the clear() in
    // eventFilter brings the full list back as well.
    connect(recherche_, &QLineEdit::textChanged, this, [this] { ecran_.reconstruire(); });
    // Lets the menu see the arrow keys, Enter and the loss of focus before the field does.
    recherche_->installEventFilter(this);
    colonne->addWidget(recherche_);

    auto* defilement = new QScrollArea(deplie_);
    defilement_ = defilement;
    defilement->setWidgetResizable(true);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement->setFrameShape(QFrame::NoFrame);
    auto* contenu = new QWidget(defilement);
    contenu->setObjectName(QStringLiteral("groupesMenu"));
    listeGroupes_ = new QVBoxLayout(contenu);
    listeGroupes_->setContentsMargins(0, 0, 0, 0);
    listeGroupes_->setSpacing(2);
    // This outer frame carries the stretch that pushes the rows to the top. The stretch cannot go
    // into listeGroupes_, since vider would remove it and lignes expects a widget behind each item
    // there.
    auto* cadre = new QWidget(defilement);
    auto* miseCadre = new QVBoxLayout(cadre);
    miseCadre->setContentsMargins(0, 0, 0, 0);
    miseCadre->addWidget(contenu);
    miseCadre->addStretch(1);
    defilement->setWidget(cadre);
    colonne->addWidget(defilement, 1);

    auto* separateur = new QFrame(deplie_);
    separateur->setObjectName(QStringLiteral("separateurMenu"));
    colonne->addWidget(separateur);

    // The user is read once here, so the name and the presence of the database button are settled
    // at construction. Without a user the name stays empty.
    const std::optional<UtilisateurConnecte> u = ecran_.utilisateur();
    auto* ligneUtilisateur = new QHBoxLayout();
    ligneUtilisateur->setContentsMargins(6, 0, 0, 0);
    ligneUtilisateur->setSpacing(10);
    ligneUtilisateur->addWidget(pictogramme(QStringLiteral("person"), 26, Qt::white, deplie_), 0, Qt::AlignVCenter);
    auto* identite = new QVBoxLayout();
    identite->setSpacing(0);
    nom_ = new QLabel(u ? u->nomComplet() : QString(), deplie_);
    nom_->setObjectName(QStringLiteral("nomUtilisateurMenu"));
    nom_->setStyleSheet(QStringLiteral("font-weight: 600;"));
    profil_ = new QLabel(deplie_);
    profil_->setObjectName(QStringLiteral("profilUtilisateurMenu"));
    profil_->setProperty("role", QStringLiteral("secondaire"));
    identite->addWidget(nom_);
    identite->addWidget(profil_);
    ligneUtilisateur->addLayout(identite, 1);
    colonne->addLayout(ligneUtilisateur);

    auto* actions = new QHBoxLayout();
    actions->setSpacing(8);
    auto* quitter = new QPushButton(iconeApplication(QStringLiteral("logout"), Qt::white), QString(), deplie_);
    quitter->setObjectName(QStringLiteral("quitterMenu"));
    quitter->setCursor(Qt::PointingHandCursor);
    connect(quitter, &QPushButton::clicked, this, [this] { ecran_.deconnecter(); });
    quitter_ = quitter;
    actions->addWidget(quitter);
    actions->addStretch(1);
    // For any other profile the button is not created and changerBase_ stays null, which is why
    // traduireTextes tests it.
    if (u && u->profil == profilSuperAdmin) {
        auto* changer = new QToolButton(deplie_);
        changer->setObjectName(QStringLiteral("changerBaseDonnees"));
        changer->setIcon(iconeApplication(QStringLiteral("storage"), Qt::white));
        changer->setIconSize(QSize(20, 20));
        changer->setFixedSize(34, 34);
        changer->setCursor(Qt::PointingHandCursor);
        connect(changer, &QToolButton::clicked, this, [this] { ecran_.changerBaseDonnees(); });
        changerBase_ = changer;
        actions->addWidget(changer);
    }
    colonne->addLayout(actions);
}

void MenuLateral::construireRail()
{
    rail_ = new QWidget(this);
    rail_->setObjectName(QStringLiteral("railMenu"));
    auto* colonne = new QVBoxLayout(rail_);
    colonne->setContentsMargins(10, 14, 10, 12);
    colonne->setSpacing(6);
    colonne->addWidget(logo(36, rail_), 0, Qt::AlignHCenter);
    colonne->addSpacing(8);
    auto* defilement = new QScrollArea(rail_);
    defilement->setWidgetResizable(true);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both bars off the rail keeps its full width for the icons; the wheel still scrolls when
    // there are more groups than fit.
    defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* cadre = new QWidget(defilement);
    auto* miseCadre = new QVBoxLayout(cadre);
    miseCadre->setContentsMargins(0, 0, 0, 0);
    auto* contenu = new QWidget(cadre);
    listeRail_ = new QVBoxLayout(contenu);
    listeRail_->setContentsMargins(0, 0, 0, 0);
    listeRail_->setSpacing(4);
    miseCadre->addWidget(contenu);
    miseCadre->addStretch(1);
    defilement->setWidget(cadre);
    colonne->addWidget(defilement, 1);
}

// Sets the texts that do not depend on the rows and can be called again after a change of
// language. The titles of the rows are read in actualiser, so a new language needs both calls.
void MenuLateral::traduireTextes()
{
    recherche_->setPlaceholderText(texteCle(QStringLiteral("search_menu")));
    if (auto* b = qobject_cast<QPushButton*>(quitter_))
        b->setText(texteCle(QStringLiteral("logout")));
    if (changerBase_)
        changerBase_->setToolTip(texteCle(QStringLiteral("change_db")));
    // The stored profile code of the administrator shows as its label.
    const std::optional<UtilisateurConnecte> u = ecran_.utilisateur();
    // Three cases: no user gives an empty line, the super administrator a translated label, and
    // any other profile its stored value as it is.
    profil_->setText(!u ? QString() : u->profil == profilSuperAdmin ? traduire(QStringLiteral("Super administrateur")) : u->profil);
}

// Serves for group headers, for groups with a single page and for search results. Without fleche
// the value of deplie has no effect. The result is the QPushButton made by boutonLigne, which the
// casts in actualiser rely on.
QWidget* MenuLateral::ligneGroupe(const QString& icone, const QString& texte, bool courant, bool fleche, bool deplie)
{
    QPushButton* b = boutonLigne(this);
    b->setProperty("courant", courant);
    auto* mise = new QHBoxLayout(b);
    mise->setContentsMargins(10, 0, 8, 0);
    mise->setSpacing(12);
    mise->addWidget(pictogramme(icone, 20, courant ? QColor(Qt::white) : blanc(0.86), b));
    mise->addWidget(etiquette(texte, "ligneTexte", courant, b), 1);
    if (fleche)
        mise->addWidget(pictogramme(deplie ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), 18, blanc(0.8), b));
    // The title sits in a child label and the button's own text is empty, so a screen reader would
    // have no name to read without this.
    b->setAccessibleName(texte);
    return b;
}

QWidget* MenuLateral::ligneEntree(const QString& texte, bool courant)
{
    QPushButton* b = boutonLigne(this);
    b->setProperty("courant", courant);
    b->setProperty("niveau", QStringLiteral("entree"));
    auto* mise = new QHBoxLayout(b);
    // The indent puts the dot at 40 px, almost under the group's title, which starts at 10 + 20 +
    // 12 = 42 px.
    mise->setContentsMargins(40, 0, 8, 0);
    mise->setSpacing(10);
    auto* point = new QLabel(b);
    point->setFixedSize(6, 6);
    point->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(rgba(courant ? blanc(1) : blanc(0.6))));
    point->setAttribute(Qt::WA_TransparentForMouseEvents);
    mise->addWidget(point, 0, Qt::AlignVCenter);
    QLabel* libelle = etiquette(texte, "entreeTexte", courant, b);
    mise->addWidget(libelle, 1);
    b->setAccessibleName(texte);
    // The full title goes into a tooltip when it may be cut. The terms are the panel's side
    // margins (12 + 12), the indent, the dot with its spacing (6 + 10) and 16 px on the right, 96
    // in all. With a largeurDeplie of 300, titles wider than 204 px would get one.
    if (libelle->fontMetrics().horizontalAdvance(texte) > largeurDeplie - 24 - 40 - 16 - 16)
        b->setToolTip(texte);
    return b;
}

// Rebuilds only the form being shown. The other keeps its old rows, unseen, until a call finds the
// menu folded or unfolded the other way.
void MenuLateral::actualiser()
{
    const bool replie = ecran_.menuReplie();
    deplie_->setVisible(!replie);
    rail_->setVisible(replie);
    setFixedWidth(replie ? largeurRail : largeurDeplie);
    const bool anglais = estAnglais();
    const QList<GroupeMenu>& groupes = ecran_.groupesAffiches();

    // Must precede vider: these are pointers to rows about to be destroyed, and choisirResultat
    // and eventFilter would still use them.
    resultats_.clear();
    choisi_ = -1;
    if (!replie) {
        vider(listeGroupes_);
        QWidget* courante = nullptr;
        // A text of spaces alone does not count as a search and leaves the normal list.
        const bool recherche = !ecran_.texteRecherche().trimmed().isEmpty();
        // Searching lists the matching pages themselves, each under its group's name.
        for (const GroupeMenu& g : recherche ? groupes : QList<GroupeMenu>()) {
            for (const EntreeMenu& e : g.entrees) {
                // The page's name, and its group's when they differ ("Tableau de bord — Trésorerie").
                const QString page = e.libelleAffiche(anglais).isEmpty() ? g.libelleAffiche(anglais) : e.libelleAffiche(anglais);
                // A page named like its group, or without a label of its own, shows that name once
                // instead of twice around the dash.
                const QString libelle = page == g.libelleAffiche(anglais) ? page
                                                                          : page + QStringLiteral(" — ") + g.libelleAffiche(anglais);
                QWidget* ligne = ligneGroupe(g.icone, libelle, ecran_.estEntreeCourante(e), false, false);
                ligne->setObjectName(QStringLiteral("resultatMenu"));
                ligne->setProperty("groupe", g.cle);
                ligne->setProperty("cle", e.cle);
                ligne->setProperty("onglet", e.onglet.value_or(QString()));
                ligne->setToolTip(libelle);
                connect(static_cast<QPushButton*>(ligne), &QPushButton::clicked, this,
                        [this, e] { ecran_.naviguerVers(e.cle, e.onglet); });
                listeGroupes_->addWidget(ligne);
                resultats_.append(static_cast<QPushButton*>(ligne));
            }
        }
        if (!resultats_.isEmpty()) {
            // The first result is chosen at once, so Enter opens it without touching the arrows.
            choisirResultat(0);
        } else if (recherche) {
            auto* aucun = new QLabel(traduire(QStringLiteral("Aucune page ne correspond.")), this);
            aucun->setObjectName(QStringLiteral("aucunResultat"));
            aucun->setProperty("role", QStringLiteral("secondaire"));
            aucun->setContentsMargins(10, 8, 10, 8);
            listeGroupes_->addWidget(aucun);
        }
        // The counterpart of the search loop above: one of the two always gets an empty list, so
        // results and groups do not mix.
        for (const GroupeMenu& g : recherche ? QList<GroupeMenu>() : groupes) {
            const QString libelle = g.libelleAffiche(anglais);
            // A single page needs no unfolding: the row bears the group's title and opens the page
            // directly.
            if (g.entrees.size() == 1) {
                const EntreeMenu e = g.entrees.front();
                QWidget* ligne = ligneGroupe(g.icone, libelle, ecran_.estEntreeCourante(e), false, false);
                ligne->setObjectName(QStringLiteral("groupeSimple"));
                ligne->setProperty("groupe", g.cle);
                ligne->setProperty("cle", e.cle);
                connect(static_cast<QPushButton*>(ligne), &QPushButton::clicked, this,
                        [this, e] { ecran_.naviguerVers(e.cle, e.onglet); });
                listeGroupes_->addWidget(ligne);
                if (ligne->property("courant").toBool())
                    courante = ligne;
                continue;
            }
            const bool deplie = recherche || ecran_.groupeOuvert() == g.cle;
            QWidget* entete = ligneGroupe(g.icone, libelle, groupeCourant(ecran_, g), true, deplie);
            entete->setObjectName(QStringLiteral("enteteGroupe"));
            entete->setProperty("groupe", g.cle);
            entete->setProperty("deplie", deplie);
            // The key is copied into the handler, because g refers to a list that may have been
            // replaced by the time of the click.
            connect(static_cast<QPushButton*>(entete), &QPushButton::clicked, this,
                    [this, cle = g.cle] { ecran_.basculerGroupe(cle); });
            listeGroupes_->addWidget(entete);
            if (!deplie)
                continue;
            for (const EntreeMenu& e : g.entrees) {
                QWidget* ligne = ligneEntree(e.libelleAffiche(anglais), ecran_.estEntreeCourante(e));
                ligne->setObjectName(QStringLiteral("entreeMenu"));
                ligne->setProperty("groupe", g.cle);
                ligne->setProperty("cle", e.cle);
                // The property cannot tell a page without a tab from one with an empty tab title;
                // the click uses the optional value kept in e.
                ligne->setProperty("onglet", e.onglet.value_or(QString()));
                connect(static_cast<QPushButton*>(ligne), &QPushButton::clicked, this,
                        [this, e] { ecran_.naviguerVers(e.cle, e.onglet); });
                listeGroupes_->addWidget(ligne);
                if (ligne->property("courant").toBool())
                    courante = ligne;
            }
        }
        // The page's line stays in view (a page opened from elsewhere may sit low in the menu).
        if (courante) {
            // Put off until the event loop runs, when the new rows have been given their
            // positions. With the row itself as context, the call is dropped if another rebuild
            // destroys it first.
            QTimer::singleShot(0, courante, [this, courante] { defilement_->ensureWidgetVisible(courante, 0, 48); });
        }
    } else {
        vider(listeRail_);
        for (const GroupeMenu& g : groupes) {
            auto* b = new QToolButton(this);
            b->setObjectName(QStringLiteral("boutonRail"));
            b->setProperty("role", QStringLiteral("railMenu"));
            b->setProperty("groupe", g.cle);
            const bool courant = groupeCourant(ecran_, g);
            b->setProperty("courant", courant);
            b->setIcon(iconeApplication(g.icone, courant ? QColor(Qt::white) : blanc(0.86)));
            b->setIconSize(QSize(22, 22));
            b->setFixedSize(44, 44);
            // The rail shows no text, so the tooltip is where the group's title can be read.
            b->setToolTip(g.libelleAffiche(anglais));
            b->setCursor(Qt::PointingHandCursor);
            connect(b, &QToolButton::clicked, this, [this, cle = g.cle, b] { choisirGroupeRail(cle, b); });
            listeRail_->addWidget(b, 0, Qt::AlignHCenter);
        }
    }
}

void MenuLateral::choisirResultat(int index)
{
    if (resultats_.isEmpty())
        return;
    // The choice stops at both ends instead of wrapping: with 5 results, 5 becomes 4 and -1
    // becomes 0.
    choisi_ = qBound(0, index, int(resultats_.size()) - 1);
    for (int i = 0; i < resultats_.size(); ++i) {
        QAbstractButton* b = resultats_.at(i);
        b->setProperty("choisi", i == choisi_);
        // Qt does not apply property selectors again when a property changes, so each row is
        // repolished; this also removes the mark from the row chosen before.
        b->style()->unpolish(b);
        b->style()->polish(b);
    }
    defilement_->ensureWidgetVisible(resultats_.at(choisi_), 0, 24);
}

bool MenuLateral::eventFilter(QObject* objet, QEvent* evenement)
{
    // A search that found nothing ends when the keyboard or the mouse leaves it.
    if (objet == recherche_ && evenement->type() == QEvent::FocusOut && resultats_.isEmpty()
        && !recherche_->text().trimmed().isEmpty()) {
        const Qt::FocusReason raison = static_cast<QFocusEvent*>(evenement)->reason();
        // Opening the field's context menu or switching to another window also takes the focus,
        // but the user is expected back, so the text stays.
        if (raison != Qt::PopupFocusReason && raison != Qt::ActiveWindowFocusReason)
            QTimer::singleShot(0, recherche_, [r = recherche_] {
                if (!r->hasFocus())
                    r->clear();
            });
    }
    if (objet == recherche_ && evenement->type() == QEvent::KeyPress && !resultats_.isEmpty()) {
        const int touche = static_cast<QKeyEvent*>(evenement)->key();
        if (touche == Qt::Key_Down || touche == Qt::Key_Up) {
            choisirResultat(choisi_ + (touche == Qt::Key_Down ? 1 : -1));
            // Returning true keeps the key from the field. Other keys, such as letters, fall
            // through to the end and are typed as usual.
            return true;
        }
        if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) && choisi_ >= 0) {
            // Takes the same path as a mouse click. The handler may rebuild the menu and empty
            // resultats_, so nothing after this line may use the list.
            resultats_.at(choisi_)->click();
            return true;
        }
    }
    return QFrame::eventFilter(objet, evenement);
}

// Looks the group up again by its key, so the click acts on the groups as they are now. If the key
// is no longer there, nothing happens.
void MenuLateral::choisirGroupeRail(const QString& cleGroupe, QWidget* bouton)
{
    for (const GroupeMenu& g : ecran_.groupesAffiches()) {
        if (g.cle != cleGroupe)
            continue;
        if (g.entrees.size() == 1) {
            ecran_.naviguerVers(g.entrees.front().cle, g.entrees.front().onglet);
            return;
        }
        if (menuRail_)
            menuRail_->close();
        // The popup belongs to the main screen, not to the button that opened it, so a rebuild of
        // the rail does not destroy it. It deletes itself when closed.
        auto* menu = new QMenu(&ecran_);
        menu->setObjectName(QStringLiteral("menuRail"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const bool anglais = estAnglais();
        for (const EntreeMenu& e : g.entrees) {
            QAction* a = menu->addAction(e.libelleAffiche(anglais));
            a->setCheckable(true);
            a->setChecked(ecran_.estEntreeCourante(e));
            // Captures the screen and not this menu, so the choice still works if the side menu is
            // replaced while the popup is open.
            connect(a, &QAction::triggered, &ecran_, [ecran = &ecran_, e] { ecran->naviguerVers(e.cle, e.onglet); });
        }
        menuRail_ = menu;
        const QWidget* ancre = bouton ? bouton : this;
        // popup returns at once, unlike exec, and the choice arrives later through triggered. The
        // top right corner of the button places the list beside the rail; without a button the
        // menu itself is the anchor.
        menu->popup(ancre->mapToGlobal(ancre->rect().topRight()));
        return;
    }
}

// Reads the layout of the form in use, not the child widgets, because rows removed by vider remain
// children until they are destroyed. The label for an empty search is not a button and is left
// out.
QList<QAbstractButton*> MenuLateral::lignes() const
{
    QList<QAbstractButton*> r;
    QVBoxLayout* liste = ecran_.menuReplie() ? listeRail_ : listeGroupes_;
    for (int i = 0; i < liste->count(); ++i) {
        if (auto* b = qobject_cast<QAbstractButton*>(liste->itemAt(i)->widget()))
            r.append(b);
    }
    return r;
}

QAbstractButton* MenuLateral::boutonQuitter() const
{
    return quitter_;
}

// Null unless the user was a super administrator when the menu was built, so callers must test it.
QAbstractButton* MenuLateral::boutonChangerBase() const
{
    return changerBase_;
}
