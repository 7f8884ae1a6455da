/*
 * Computes the application's colours from one seed and dresses its widgets with them. The seed is
 * turned into CIELAB, its hue is kept, and ton makes the shades from a lightness; calculerPalette
 * gathers them once, behind paletteCorvelle. The result feeds a QPalette, for what Fusion paints
 * itself, and a style sheet whose @names are replaced by colours and picture paths. The setters at
 * the end write dynamic properties that the sheet's selectors test, and each finishes with
 * repolir, since Qt matches those selectors when a widget is polished.
 */
#include "kit/composants/style_application.h"

#include "core/ecrans/assets.h"
#include "core/ecrans/gestionnaire_toast.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Tones are CIELAB lightness; a palette keeps the seed's hue and a chroma,
// reduced when the colour would leave the sRGB gamut.
struct Lab {
    // l runs from 0 (black) to 100 (white). a and b are signed: their angle is the hue, their
    // distance from 0 the chroma, and a grey has both at 0.
    double l, a, b;
};

// Undoes the sRGB transfer curve on a component in 0..1, because the matrices below hold only for
// linear light. For example 0.5 gives ((0.5 + 0.055) / 1.055)^2.4, about 0.214.
double lineaire(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Inverse of lineaire: 0.214 comes back as about 0.5. The thresholds are one point seen from both
// sides, 0.04045 / 12.92 being about 0.0031308.
double gamma(double c)
{
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

constexpr double xn = 0.95047, yn = 1.0, zn = 1.08883;

// Cube root, replaced near zero by a straight line. The two pieces meet: at 216/24389 the line
// gives (8 + 16) / 116, about 0.2069, which is also the cube root. fInverse tests the cube so that
// it splits at the same point.
double f(double t)
{
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

double fInverse(double t)
{
    const double t3 = t * t * t;
    return t3 > 216.0 / 24389.0 ? t3 : (116.0 * t - 16.0) / (24389.0 / 27.0);
}

// Linearises the components, moves them to XYZ, then takes differences of cube roots. White has y
// = 1 and gives l = 116 - 16 = 100; black has f(0) = 16/116 and gives 0. Alpha plays no part.
Lab versLab(QColor c)
{
    const double r = lineaire(c.redF()), g = lineaire(c.greenF()), b = lineaire(c.blueF());
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = f(x / xn), fy = f(y / yn), fz = f(z / zn);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// sRGB components of a Lab colour; false when outside the gamut.
bool depuisLab(const Lab& lab, double rgb[3])
{
    // The steps of versLab backwards: l alone gives fy, then a and b give the offsets of fx and fz
    // from it. The matrix is the inverse of the one there, so both must change together.
    const double fy = (lab.l + 16.0) / 116.0;
    const double fx = fy + lab.a / 500.0, fz = fy - lab.b / 200.0;
    const double x = xn * fInverse(fx), y = yn * fInverse(fy), z = zn * fInverse(fz);
    const double r = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    const double g = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
    const double b = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
    const double lin[3] = {r, g, b};
    bool dedans = true;
    for (int i = 0; i < 3; ++i) {
        // The small margin absorbs the rounding of the matrices; without it, colours on the edge
        // of the gamut, such as white, could be refused.
        if (lin[i] < -1e-4 || lin[i] > 1.0001)
            dedans = false;
        rgb[i] = gamma(std::clamp(lin[i], 0.0, 1.0));
    }
    return dedans;
}

// Takes the hue in radians. When the chroma asked does not fit in sRGB at this lightness, a
// bisection finds the largest one that does, so hue and lightness hold and only saturation gives
// way. luminosite must lie in 0..100, where chroma 0 is a displayable grey and bas = 0 a valid
// start.
QColor ton(double teinte, double chroma, double luminosite)
{
    double rgb[3];
    double bas = 0, haut = chroma;
    auto essai = [&](double c) {
        return depuisLab({luminosite, c * std::cos(teinte), c * std::sin(teinte)}, rgb);
    };
    if (!essai(chroma)) {
        // bas stays displayable and haut does not; each turn halves the gap. From a chroma of 48,
        // 24 turns leave 48 / 2^24, about 0.000003, far below one step of an 8-bit colour.
        for (int i = 0; i < 24; ++i) {
            const double milieu = (bas + haut) / 2;
            (essai(milieu) ? bas : haut) = milieu;
        }
        // essai overwrites rgb at each trial and the last one may have failed, so the retained
        // chroma is evaluated again before rgb is read.
        essai(bas);
    }
    return QColor::fromRgbF(float(rgb[0]), float(rgb[1]), float(rgb[2]));
}

// A tone sets the luminance whatever the hue, so text and background keep their contrast if the
// seed changes: white on tone 40 (luminance about 0.11) has a ratio near 6.5, and tone 10 on tone
// 90 one near 13. When altering a tone, check the colour it is paired with.
PaletteCorvelle calculerPalette()
{
    const Lab graine = versLab(QColor::fromRgb(couleurGraine));
    const double teinte = std::atan2(graine.b, graine.a);
    // The floor keeps the primary colours vivid when the seed is dull. The present seed lies near
    // a = 20, b = -48, a chroma of about 52, so its own value is used.
    const double chroma = std::max(std::hypot(graine.a, graine.b), 48.0);
    auto primaire = [&](double t) { return ton(teinte, chroma, t); };
    auto secondaire = [&](double t) { return ton(teinte, 16, t); };
    auto neutre = [&](double t) { return ton(teinte, 3, t); };
    auto neutreVariante = [&](double t) { return ton(teinte, 8, t); };
    // Errors do not follow the seed: 40 degrees with chroma 80 is a red under any seed. ton
    // expects radians, hence the conversion.
    const double teinteErreur = 40.0 * std::numbers::pi / 180.0;
    auto erreur = [&](double t) { return ton(teinteErreur, 80, t); };

    PaletteCorvelle p;
    p.primaire = primaire(40);
    p.surPrimaire = Qt::white;
    p.conteneurPrimaire = primaire(90);
    p.surConteneurPrimaire = primaire(10);
    p.secondaire = secondaire(40);
    p.conteneurSecondaire = secondaire(90);
    p.surConteneurSecondaire = secondaire(10);
    p.surface = neutre(98);
    p.surfaceConteneurBas = neutre(96);
    p.surfaceConteneur = neutre(94);
    p.surfaceConteneurHaut = neutre(92);
    p.surfaceBlanche = Qt::white;
    p.surSurface = neutre(10);
    p.surSurfaceVariante = neutreVariante(30);
    p.contour = neutreVariante(50);
    p.contourVariante = neutreVariante(80);
    p.surfaceInverse = neutre(20);
    p.surSurfaceInverse = neutre(95);
    p.erreur = erreur(40);
    p.surErreur = Qt::white;
    p.conteneurErreur = erreur(90);
    p.surConteneurErreur = erreur(10);
    p.succes = couleurTypeToast(TypeToast::succes);
    p.avertissement = QColor(0xE0, 0x7B, 0x00);
    return p;
}

// Writes a colour for the style sheet with the opacity given, ignoring the alpha of c. arg does
// not use the user's locale here, so the decimal sign stays a point and cannot be confused with
// the commas between components.
QString rgba(const QColor& c, double opacite)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(opacite, 0, 'f', 2);
}

QPalette paletteQt(const PaletteCorvelle& p)
{
    QPalette q;
    // Inactive gets the same colour as Active, so a window that loses the focus keeps its look.
    // The second colour, despite its name, goes to disabled widgets.
    auto deux = [&q](QPalette::ColorRole role, const QColor& actif, const QColor& inactif) {
        q.setColor(QPalette::Active, role, actif);
        q.setColor(QPalette::Inactive, role, actif);
        q.setColor(QPalette::Disabled, role, inactif);
    };
    // Same 0.38 opacity as @texteInactif in the sheet, so disabled text looks alike whether the
    // palette or the sheet colours it; change both together.
    QColor texteInactif = p.surSurface;
    texteInactif.setAlphaF(0.38f);
    deux(QPalette::Window, p.surface, p.surface);
    deux(QPalette::WindowText, p.surSurface, texteInactif);
    deux(QPalette::Base, p.surfaceBlanche, p.surfaceConteneurBas);
    deux(QPalette::AlternateBase, p.surfaceConteneurBas, p.surfaceConteneurBas);
    deux(QPalette::Text, p.surSurface, texteInactif);
    deux(QPalette::PlaceholderText, p.surSurfaceVariante, texteInactif);
    deux(QPalette::Button, p.surfaceConteneurBas, p.surfaceConteneur);
    deux(QPalette::ButtonText, p.surSurface, texteInactif);
    deux(QPalette::BrightText, p.surErreur, p.surErreur);
    deux(QPalette::Highlight, p.primaire, p.contourVariante);
    deux(QPalette::HighlightedText, p.surPrimaire, p.surSurface);
    deux(QPalette::Link, p.primaire, texteInactif);
    deux(QPalette::LinkVisited, p.primaire, texteInactif);
    deux(QPalette::ToolTipBase, p.surfaceInverse, p.surfaceInverse);
    deux(QPalette::ToolTipText, p.surSurfaceInverse, p.surSurfaceInverse);
    deux(QPalette::Light, p.surfaceBlanche, p.surfaceBlanche);
    deux(QPalette::Midlight, p.surfaceConteneur, p.surfaceConteneur);
    deux(QPalette::Mid, p.contourVariante, p.contourVariante);
    deux(QPalette::Dark, p.contour, p.contour);
    deux(QPalette::Shadow, p.surSurfaceVariante, p.surSurfaceVariante);
    return q;
}

// The style sheet names its pictures by path: the arrow of drop-down lists,
// written once per process in a private temporary folder.
QString fichierFleche(const QColor& couleur, const QString& nom, bool haut = false)
{
    // Static, so the folder lasts until the process ends and is then removed with its pictures.
    // The sheet holds only their paths, so they must remain for as long as widgets are drawn.
    static QTemporaryDir dossier;
    if (!dossier.isValid())
        return {};
    const QString chemin = dossier.filePath(nom);
    QFile f(chemin);
    // An existing file is kept as it is, so a name must always go with the same colour and
    // direction. f closes on return, which writes the picture out before the sheet naming it is
    // applied.
    if (!f.exists() && f.open(QIODevice::WriteOnly)) {
        f.write(QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d=")")
                + (haut ? "M7 14h10l-5-5z" : "M7 10h10l-5 5z") + R"(" fill=")"
                + couleur.name(QColor::HexRgb).toLatin1() + "\" fill-opacity=\"" + QByteArray::number(couleur.alphaF(), 'f', 2)
                + "\"/></svg>");
    }
    // Forward slashes on every platform, since a backslash is an escape character in a style
    // sheet.
    return QDir::fromNativeSeparators(chemin);
}

QString feuilleDeStyle(const PaletteCorvelle& p)
{
    // The plain QPushButton rule draws buttons with no role or with "contour"; the role rules
    // refine it. Where focus thickens a field's border by 1 px, the left padding gives it back (1
    // + 8 = 2 + 7), so the text does not shift. A new @name needs an entry in valeurs, otherwise
    // it stays in the sheet as typed.
    QString s = QStringLiteral(R"(
QDialog { background: @surfaceConteneurHaut; }
QToolTip { background: @surfaceInverse; color: @surSurfaceInverse; border: none; padding: 4px 8px; border-radius: 4px; }

QPushButton {
    min-height: 30px; padding: 0 14px; border-radius: 16px;
    border: 1px solid @contour; background: transparent; color: @primaire; font-weight: bold;
}
QPushButton:hover { background: @survolPrimaire; }
QPushButton:pressed { background: @pressionPrimaire; }
QPushButton:focus { border: 2px solid @primaire; }
QPushButton:disabled { color: @texteInactif; border-color: @bordInactive; }
QPushButton[role="plein"] { background: @primaire; color: @surPrimaire; border: 1px solid transparent; }
QPushButton[role="plein"]:hover { background: @primaireSurvol; }
QPushButton[role="plein"]:pressed { background: @primairePression; }
QPushButton[role="plein"]:focus { border: 2px solid @surConteneurPrimaire; }
QPushButton[role="plein"][destructif="true"] { background: @erreur; color: @surErreur; }
QPushButton[role="plein"][destructif="true"]:hover { background: @erreurSurvol; }
QPushButton[role="plein"]:disabled { background: @fondInactif; color: @texteInactif; }
QPushButton[role="tonal"] { background: @conteneurSecondaire; color: @surConteneurSecondaire; border: 1px solid transparent; }
QPushButton[role="tonal"]:hover { background: @tonalSurvol; }
QPushButton[role="tonal"]:disabled { background: @fondInactif; color: @texteInactif; }
QPushButton[role="texte"] { border: 1px solid transparent; background: transparent; padding: 0 10px; }
QPushButton[role="texte"]:hover { background: @survolPrimaire; }
QPushButton[role="texte"]:focus { border: 2px solid @primaire; }
QPushButton[role="texte"][destructif="true"], QPushButton[role="contour"][destructif="true"] { color: @erreur; }

QToolButton { border: none; border-radius: 15px; padding: 4px; background: transparent; color: @surSurfaceVariante; }
QToolButton:hover { background: @survolNeutre; }
QToolButton:pressed { background: @pressionNeutre; }
QToolButton:checked { background: @conteneurSecondaire; }
QToolButton[role="pilule"] {
    border: 1px solid @contourVariante; border-radius: 15px; padding: 4px 12px 4px 10px;
    color: @surSurface; font-weight: bold;
}
QToolButton[role="pilule"]:hover { background: @survolNeutre; }
QToolButton::menu-indicator { image: none; width: 0; }

QLineEdit, QAbstractSpinBox, QComboBox, QDateEdit, QTimeEdit, QDateTimeEdit {
    min-height: 28px; padding: 0 8px; border: 1px solid @contour; border-radius: 4px;
    background: @surfaceBlanche; color: @surSurface; selection-background-color: @conteneurPrimaire;
    selection-color: @surConteneurPrimaire;
}
QLineEdit:hover, QAbstractSpinBox:hover, QComboBox:hover { border-color: @surSurface; }
QLineEdit:focus, QAbstractSpinBox:focus, QComboBox:focus { border: 2px solid @primaire; padding-left: 7px; }
QLineEdit:disabled, QAbstractSpinBox:disabled, QComboBox:disabled { border-color: @bordInactive; color: @texteInactif; background: @surfaceConteneurBas; }
QLineEdit[destructif="true"] { border-color: @erreur; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 20px; border: none; background: transparent; }
QComboBox::down-arrow { image: url(@flecheBas); width: 16px; height: 16px; }
QComboBox::down-arrow:disabled { image: url(@flecheInactive); }
QAbstractSpinBox { padding-right: 20px; }
QDateEdit[calendarPopup="true"]::drop-down, QDateTimeEdit[calendarPopup="true"]::drop-down {
    subcontrol-origin: padding; subcontrol-position: center right; width: 20px; border: none; background: transparent;
}
QDateEdit[calendarPopup="true"]::down-arrow, QDateTimeEdit[calendarPopup="true"]::down-arrow { image: url(@flecheBas); width: 16px; height: 16px; }
QCalendarWidget QWidget#qt_calendar_navigationbar { background: @primaire; }
QCalendarWidget QToolButton { color: @surPrimaire; background: transparent; border: none; border-radius: 4px; padding: 2px 6px; font-weight: bold; }
QCalendarWidget QToolButton:hover { background: @primaireSurvol; }
QCalendarWidget QToolButton::menu-indicator { image: none; width: 0; }
QCalendarWidget QSpinBox { min-height: 0; padding: 0 2px; border: none; border-radius: 0; background: @surfaceBlanche; color: @surSurface; }
QCalendarWidget QAbstractItemView { background: @surfaceBlanche; color: @surSurface; selection-background-color: @conteneurPrimaire;
    selection-color: @surConteneurPrimaire; outline: none; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { subcontrol-origin: border; width: 20px; border: none; background: transparent; }
QAbstractSpinBox::up-button { subcontrol-position: top right; }
QAbstractSpinBox::down-button { subcontrol-position: bottom right; }
QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover { background: @survolNeutre; }
QAbstractSpinBox::up-arrow { image: url(@flecheHaut); width: 14px; height: 14px; }
QAbstractSpinBox::down-arrow { image: url(@flecheBas); width: 14px; height: 14px; }
QAbstractSpinBox::up-arrow:disabled, QAbstractSpinBox::up-arrow:off { image: url(@flecheHautInactive); }
QAbstractSpinBox::down-arrow:disabled, QAbstractSpinBox::down-arrow:off { image: url(@flecheInactive); }
QComboBox QAbstractItemView { background: @surfaceBlanche; border: 1px solid @contourVariante; selection-background-color: @conteneurSecondaire; selection-color: @surConteneurSecondaire; outline: none; }
QComboBox[compact="true"] { min-height: 24px; padding: 0 4px 0 8px; border-color: transparent; background: transparent; }
QComboBox[compact="true"]:hover { border-color: @contourVariante; }
QTextEdit, QPlainTextEdit { border: 1px solid @contour; border-radius: 4px; background: @surfaceBlanche; padding: 4px; }
QTextEdit:focus, QPlainTextEdit:focus { border: 2px solid @primaire; padding: 3px; }

QLabel[role="titre"] { font-size: 18px; font-weight: bold; color: @surSurface; }
QLabel[role="titreDialogue"] { font-size: 17px; color: @surSurface; }
QLabel[role="secondaire"] { color: @surSurfaceVariante; }
QLabel[role="petit"] { color: @surSurfaceVariante; font-size: 12px; }
QLabel[role="erreur"] { color: @erreur; }
QLabel[role="gras"] { font-weight: bold; }
QLabel[role="compteur"] { font-weight: bold; color: @surSurfaceVariante; }

QFrame[role="separateur"] { background: @contourVariante; border: none; min-height: 1px; max-height: 1px; }
QFrame[role="carte"] { background: @surfaceBlanche; border: 1px solid @contourVariante; border-radius: 12px; }
QFrame[role="enteteListe"] { background: @surfaceConteneurBas; border: none; border-bottom: 1px solid @contourVariante; }
QFrame[role="enteteListe"] QLabel { color: @surSurfaceVariante; font-weight: bold; }
QFrame[role="ligneListe"] { background: @surfaceBlanche; border: none; }
QFrame[role="ligneListe"]:hover { background: @survolPrimaireLeger; }
QFrame[role="ligneListe"][selectionnee="true"] { background: @conteneurPrimaire; }
QFrame[role="separateurLigne"] { background: @surfaceConteneur; border: none; min-height: 1px; max-height: 1px; }
QScrollArea { border: none; background: transparent; }
QScrollArea > QWidget > QWidget { background: transparent; }

QMenu { background: @surfaceBlanche; border: 1px solid @contourVariante; border-radius: 4px; padding: 4px 0; }
QMenu::item { padding: 6px 24px 6px 12px; color: @surSurface; }
QMenu::item:selected { background: @survolNeutreFort; }
QMenu::item:disabled { color: @texteInactif; }
QMenu::separator { height: 1px; background: @contourVariante; margin: 4px 0; }
QMenu::icon { padding-left: 8px; }

QTabWidget::pane { border: none; border-top: 1px solid @contourVariante; }
QTabBar::tab { padding: 8px 16px; border: none; color: @surSurfaceVariante; background: transparent; border-bottom: 3px solid transparent; }
QTabBar::tab:selected { color: @primaire; border-bottom: 3px solid @primaire; font-weight: bold; }
QTabBar::tab:hover { background: @survolNeutre; }

QHeaderView::section { background: @surfaceConteneurBas; color: @surSurfaceVariante; font-weight: bold; border: none; border-bottom: 1px solid @contourVariante; padding: 6px 8px; }
QTableView, QListView, QTreeView { background: @surfaceBlanche; border: 1px solid @contourVariante; border-radius: 4px; gridline-color: @surfaceConteneur; selection-background-color: @conteneurPrimaire; selection-color: @surConteneurPrimaire; }

QScrollBar:vertical { width: 10px; background: transparent; margin: 0; }
QScrollBar:horizontal { height: 10px; background: transparent; margin: 0; }
QScrollBar::handle { background: @contourVariante; border-radius: 4px; margin: 2px; }
QScrollBar::handle:hover { background: @contour; }
QScrollBar::handle:vertical { min-height: 24px; }
QScrollBar::handle:horizontal { min-width: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }

QProgressBar { border: none; background: @conteneurPrimaire; max-height: 4px; border-radius: 2px; }
QProgressBar::chunk { background: @primaire; border-radius: 2px; }
QGroupBox { border: 1px solid @contourVariante; border-radius: 8px; margin-top: 14px; padding-top: 8px; font-weight: bold; }
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; color: @surSurfaceVariante; }
)");
    // Replacement runs in list order over the whole text. If contour came before contourVariante,
    // @contourVariante would become a colour followed by "Variante", which is no valid value. The
    // @ is part of the match, so primaire leaves @surPrimaire alone. name() gives an opaque
    // #rrggbb, while rgba() serves the states that let the background show through.
    const QList<std::pair<QString, QString>> valeurs = {
        {QStringLiteral("surfaceConteneurHaut"), p.surfaceConteneurHaut.name()},
        {QStringLiteral("surfaceConteneurBas"), p.surfaceConteneurBas.name()},
        {QStringLiteral("surfaceConteneur"), p.surfaceConteneur.name()},
        {QStringLiteral("surfaceBlanche"), p.surfaceBlanche.name()},
        {QStringLiteral("surfaceInverse"), p.surfaceInverse.name()},
        {QStringLiteral("surSurfaceInverse"), p.surSurfaceInverse.name()},
        {QStringLiteral("surSurfaceVariante"), p.surSurfaceVariante.name()},
        {QStringLiteral("surSurface"), p.surSurface.name()},
        {QStringLiteral("surConteneurPrimaire"), p.surConteneurPrimaire.name()},
        {QStringLiteral("surConteneurSecondaire"), p.surConteneurSecondaire.name()},
        {QStringLiteral("conteneurPrimaire"), p.conteneurPrimaire.name()},
        {QStringLiteral("conteneurSecondaire"), p.conteneurSecondaire.name()},
        {QStringLiteral("contourVariante"), p.contourVariante.name()},
        {QStringLiteral("contour"), p.contour.name()},
        {QStringLiteral("survolPrimaireLeger"), rgba(p.primaire, 0.05)},
        {QStringLiteral("survolPrimaire"), rgba(p.primaire, 0.08)},
        {QStringLiteral("pressionPrimaire"), rgba(p.primaire, 0.14)},
        {QStringLiteral("primaireSurvol"), p.primaire.lighter(112).name()},
        {QStringLiteral("primairePression"), p.primaire.darker(112).name()},
        {QStringLiteral("surPrimaire"), p.surPrimaire.name()},
        {QStringLiteral("primaire"), p.primaire.name()},
        {QStringLiteral("erreurSurvol"), p.erreur.lighter(112).name()},
        {QStringLiteral("surErreur"), p.surErreur.name()},
        {QStringLiteral("erreur"), p.erreur.name()},
        {QStringLiteral("tonalSurvol"), p.conteneurSecondaire.darker(106).name()},
        {QStringLiteral("survolNeutreFort"), rgba(p.surSurface, 0.10)},
        {QStringLiteral("survolNeutre"), rgba(p.surSurface, 0.07)},
        {QStringLiteral("pressionNeutre"), rgba(p.surSurface, 0.12)},
        {QStringLiteral("fondInactif"), rgba(p.surSurface, 0.12)},
        {QStringLiteral("bordInactive"), rgba(p.surSurface, 0.12)},
        {QStringLiteral("texteInactif"), rgba(p.surSurface, 0.38)},
        {QStringLiteral("flecheHautInactive"),
         fichierFleche(QColor::fromRgbF(p.surSurface.redF(), p.surSurface.greenF(), p.surSurface.blueF(), 0.38f),
                       QStringLiteral("fleche_haut_inactive.svg"), true)},
        {QStringLiteral("flecheHaut"), fichierFleche(p.surSurfaceVariante, QStringLiteral("fleche_haut.svg"), true)},
        {QStringLiteral("flecheBas"), fichierFleche(p.surSurfaceVariante, QStringLiteral("fleche_bas.svg"))},
        {QStringLiteral("flecheInactive"),
         fichierFleche(QColor::fromRgbF(p.surSurface.redF(), p.surSurface.greenF(), p.surSurface.blueF(), 0.38f),
                       QStringLiteral("fleche_bas_inactive.svg"))},
    };
    // Longer names first, so that no name replaces the start of another.
    for (const auto& [nom, valeur] : valeurs)
        s.replace(QLatin1Char('@') + nom, valeur);
    return s;
}

} // namespace

// The first call computes the scheme and later ones return the same object. Initialisation of a
// local static is thread-safe.
const PaletteCorvelle& paletteCorvelle()
{
    static const PaletteCorvelle palette = calculerPalette();
    return palette;
}

void appliquerStyleApplication(QApplication& application)
{
    const PaletteCorvelle& p = paletteCorvelle();
    // Set before the palette, because a change of style can reset the palette. The application
    // takes ownership of the style; if Fusion cannot be created, the current style stays.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        application.setStyle(fusion);
    application.setPalette(paletteQt(p));

    QString famille;
    // Both files are registered so that bold text has a real bold face. The family name comes from
    // the first file that loads, so Bold supplies it when Regular fails. A failed load returns -1;
    // if both fail, the list below holds only the emoji fonts and Qt picks a fallback for letters.
    for (const char* fichier : {"assets/fonts/Roboto-Regular.ttf", "assets/fonts/Roboto-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(cheminAsset(QString::fromLatin1(fichier)));
        const QStringList familles = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (famille.isEmpty() && !familles.isEmpty())
            famille = familles.first();
    }
    QFont police = application.font();
    // Emoji and symbols typed by users come from the colour emoji font.
    QStringList familles;
    if (!famille.isEmpty())
        familles << famille;
    // Families are tried in order, so Roboto must stay ahead: emoji fonts also contain digits. A
    // font that is not installed is passed over.
    familles << QStringLiteral("Noto Color Emoji") << QStringLiteral("Segoe UI Emoji");
    police.setFamilies(familles);
    police.setPixelSize(13);
    police.setHintingPreference(QFont::PreferNoHinting);
    application.setFont(police);
    application.setStyleSheet(feuilleDeStyle(p));
    // Read by the toasts for their error background.
    application.setProperty("couleurErreur", p.erreur);
}

namespace {

// These names are the values tested by the [role="..."] selectors and read back by roleBouton, so
// the three must agree. Contour leaves the switch to share the final return, which also covers a
// value outside the enum.
const char* nomRole(RoleBouton role)
{
    switch (role) {
    case RoleBouton::Plein: return "plein";
    case RoleBouton::Tonal: return "tonal";
    case RoleBouton::Texte: return "texte";
    case RoleBouton::Contour: break;
    }
    return "contour";
}

} // namespace

// Setting a dynamic property does not make Qt match the selectors again. Unpolishing then
// polishing chooses the rules anew, and update repaints. A null widget is ignored.
void repolir(QWidget* widget)
{
    if (!widget)
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void definirRoleBouton(QAbstractButton* bouton, RoleBouton role)
{
    bouton->setProperty("role", QString::fromLatin1(nomRole(role)));
    repolir(bouton);
}

// Reverse of nomRole. A button that never received a role has an invalid property, which reads as
// an empty string and ends at Contour, just as the sheet draws it.
RoleBouton roleBouton(const QAbstractButton* bouton)
{
    const QString role = bouton->property("role").toString();
    if (role == QLatin1String("plein"))
        return RoleBouton::Plein;
    if (role == QLatin1String("tonal"))
        return RoleBouton::Tonal;
    if (role == QLatin1String("texte"))
        return RoleBouton::Texte;
    return RoleBouton::Contour;
}

// The selectors compare with the text "true"; "false" matches no rule, so it brings back the
// normal colours. The role is a separate property and is kept.
void definirDestructif(QWidget* widget, bool destructif)
{
    widget->setProperty("destructif", destructif ? QStringLiteral("true") : QStringLiteral("false"));
    repolir(widget);
}

// Shares the property "role" with the buttons, so calling it on a button replaces that button's
// role. The name is not checked: one that no rule mentions leaves the widget with its ordinary
// look.
void definirRoleTexte(QWidget* widget, const char* role)
{
    widget->setProperty("role", QString::fromLatin1(role));
    repolir(widget);
}

// f is a copy, so the caller's font is untouched. gras applies both ways: the default false also
// removes a bold already there.
QFont policeAgrandie(QFont f, double facteur, bool gras)
{
    // Qt returns -1 for the unit not in use, so one branch applies. Pixel sizes are whole numbers:
    // 13 scaled by 1.25 is 16.25, plus 0.5 and cut gives 16; the minimum of 1 avoids a size Qt
    // rejects.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * facteur);
    else if (f.pixelSize() > 0)
        f.setPixelSize(qMax(1, int(f.pixelSize() * facteur + 0.5)));
    f.setBold(gras);
    return f;
}
