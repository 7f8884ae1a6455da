// The pocket calculator: its keys' arithmetic and its dialog.

#include "till/ecrans/dialogues_caisse.h"

#include "core/langue/traduction.h"
#include "kit/composants/style_application.h"
#include "till/ecrans/dialogues_caisse_outils.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <optional>

using namespace outils_dialogues_caisse;

QString CalculatriceCaisse::texteNombre(double valeur)
{
    if (!std::isfinite(valeur))
        return QStringLiteral("Erreur");
    // Rounding to 10 decimals removes binary noise: 0.1 + 0.2 is held as 0.30000000000000004 and
    // becomes 0.3.
    const double v = QString::number(valeur, 'f', 10).toDouble();
    // The bound stays just under the largest qint64, so the cast cannot overflow; larger whole
    // values are written by the last line.
    if (v == std::floor(v) && std::abs(v) < 9.2e18)
        return QString::number(qint64(v));
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

namespace {
// "Erreur" on the display does not parse, so it comes back as no value; that is how appuyer stops
// operators and "=" from computing on an error.
std::optional<double> lireNombre(const QString& t)
{
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

double operer(double a, const QString& op, double b)
{
    if (op == u"+")
        return a + b;
    if (op == u"-")
        return a - b;
    if (op == u"×")
        return a * b;
    // Any other operator is taken as "÷". Dividing by zero gives NaN, which texteNombre turns into
    // "Erreur".
    return b == 0 ? std::numeric_limits<double>::quiet_NaN() : a / b;
}
} // namespace

// Adds one digit or point to the display, or starts a new number when the last key was an operator
// or "=".
void CalculatriceCaisse::chiffre(const QString& c)
{
    if (affichage_ == u"Erreur")
        affichage_ = QStringLiteral("0");
    if (nouvelleSaisie_) {
        // A new number opened with the point reads "0.", not ".".
        affichage_ = c == u"." ? QStringLiteral("0.") : c;
        nouvelleSaisie_ = false;
    } else if (c == u".") {
        // A second point in the same number is ignored.
        if (!affichage_.contains(u'.'))
            affichage_ += c;
    } else {
        // A lone "0" is replaced, so "0" then "7" shows "7", not "07".
        affichage_ = affichage_ == u"0" ? c : affichage_ + c;
    }
}

void CalculatriceCaisse::appuyer(const QString& t)
{
    // Assigning a fresh object resets the display, the pending operation and the expression
    // together.
    if (t == u"C") {
        *this = CalculatriceCaisse();
    } else if (t == u"⌫") {
        // Backspace edits only a number being typed, never a result or an error.
        if (nouvelleSaisie_ || affichage_ == u"Erreur")
            return;
        affichage_.chop(1);
        if (affichage_.isEmpty() || affichage_ == u"-")
            affichage_ = QStringLiteral("0");
    } else if (t == u"00") {
        // Two single zeros keep the leading zero rule: "5" becomes "500", while "0" stays "0".
        chiffre(QStringLiteral("0"));
        chiffre(QStringLiteral("0"));
    } else if (t == u"." || (t.size() == 1 && t[0].isDigit())) {
        chiffre(t);
    } else if (t == u"+" || t == u"-" || t == u"×" || t == u"÷") {
        const std::optional<double> n = lireNombre(affichage_);
        if (!n)
            return;
        // A pending operation is worked out before the new operator is stored, hence no
        // precedence: for 2 + 3 × 4 =, pressing "×" makes the accumulator 5, and "=" shows 20.
        // When an operator directly follows another, `nouvelleSaisie_` is still true, so nothing
        // is computed and the new operator just replaces the old one.
        if (accumulateur_ && operateur_ && !nouvelleSaisie_) {
            accumulateur_ = operer(*accumulateur_, *operateur_, *n);
            affichage_ = texteNombre(*accumulateur_);
        } else {
            accumulateur_ = *n;
        }
        operateur_ = t;
        expression_ = texteNombre(*accumulateur_) + u' ' + t;
        nouvelleSaisie_ = true;
    } else if (t == u"=") {
        // The display is the right operand even if nothing was typed since the operator: 5 + =
        // gives 10.
        const std::optional<double> n = lireNombre(affichage_);
        if (!accumulateur_ || !operateur_ || !n)
            return;
        expression_ = texteNombre(*accumulateur_) + u' ' + *operateur_ + u' ' + texteNombre(*n) + QStringLiteral(" =");
        affichage_ = texteNombre(operer(*accumulateur_, *operateur_, *n));
        // With nothing pending, a second "=" does nothing, and an operator pressed next takes the
        // displayed result as its left operand.
        accumulateur_.reset();
        operateur_.reset();
        nouvelleSaisie_ = true;
    }
}

DialogueCalculatrice::DialogueCalculatrice(QWidget* parent) : DialogueAlerte(parent)
{
    preparerAlerte(this, "dialogueCalculatrice", traduire(QStringLiteral("Calculatrice")));
    auto* corps = new QWidget(this);
    corps->setFixedWidth(280);
    auto* l = new QVBoxLayout(corps);
    auto* cadre = new QFrame(corps);
    cadre->setFrameShape(QFrame::StyledPanel);
    auto* lc = new QVBoxLayout(cadre);
    // A space rather than an empty text keeps the line's height, so the dialog does not shift when
    // an expression appears; appuyer does the same.
    expression_ = new QLabel(QStringLiteral(" "), cadre);
    expression_->setObjectName(QStringLiteral("expressionCalculatrice"));
    expression_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    expression_->setStyleSheet(QStringLiteral("color: gray;"));
    affichage_ = new QLabel(QStringLiteral("0"), cadre);
    affichage_->setObjectName(QStringLiteral("affichageCalculatrice"));
    affichage_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = affichage_->font();
    // pointSizeF() is -1 when the font's size is set in pixels, so 20 points are used then.
    f.setPointSizeF(f.pointSizeF() > 0 ? f.pointSizeF() * 2 : 20);
    f.setBold(true);
    affichage_->setFont(f);
    lc->addWidget(expression_);
    lc->addWidget(affichage_);
    l->addWidget(cadre);
    auto* grille = new QGridLayout();
    // Listed row by row for a grid of four columns; the position in this list places the key.
    const QStringList touches{QStringLiteral("C"), QStringLiteral("⌫"), QStringLiteral("÷"), QStringLiteral("×"),
                              QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("-"),
                              QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("+"),
                              QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("="),
                              QStringLiteral("0"), QStringLiteral("00"), QStringLiteral(".")};
    const PaletteCorvelle& p = paletteCorvelle();
    for (int i = 0; i < touches.size(); ++i) {
        const QString t = touches[i];
        auto* b = new QPushButton(t, corps);
        b->setObjectName(QStringLiteral("calc_") + t);
        b->setFixedHeight(46);
        // Without focus the buttons leave key presses to the dialog, so Enter means "=" even after
        // a button was clicked.
        b->setFocusPolicy(Qt::NoFocus);
        QColor fond = p.surfaceConteneurHaut;
        QColor texte = p.surSurfaceVariante;
        if (t == u"C") {
            fond = p.erreur;
            texte = p.surErreur;
        } else if (t == u"=") {
            fond = p.primaire;
            texte = p.surPrimaire;
        } else if (!t[0].isDigit() && t != u".") {
            fond = p.conteneurSecondaire;
            texte = p.surConteneurSecondaire;
        }
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 6px; font-size: 16px; }")
                             .arg(fond.name(), texte.name()));
        connect(b, &QPushButton::clicked, this, [this, t] { appuyer(t); });
        // Index 7, "-", lands in row 1, column 3.
        grille->addWidget(b, i / 4, i % 4);
    }
    l->addLayout(grille);
    definirContenu(corps);
    auto* fermer = bouton(this, traduire(QStringLiteral("Fermer")), RoleBouton::Texte, "fermerCalculatrice");
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    definirActions({fermer});
}

// Buttons and keyboard both come through here, so the labels follow the state after every key.
void DialogueCalculatrice::appuyer(const QString& touche)
{
    etat_.appuyer(touche);
    expression_->setText(etat_.expression().isEmpty() ? QStringLiteral(" ") : etat_.expression());
    affichage_->setText(etat_.affichage());
}

void DialogueCalculatrice::keyPressEvent(QKeyEvent* e)
{
    // The keyboard works the keys: digits, + - * /, Enter or = , Backspace, Delete or C.
    QString t;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Equal:
        t = QStringLiteral("=");
        break;
    case Qt::Key_Backspace:
        t = QStringLiteral("⌫");
        break;
    case Qt::Key_Delete:
    case Qt::Key_C:
        t = QStringLiteral("C");
        break;
    case Qt::Key_Asterisk:
        t = QStringLiteral("×");
        break;
    case Qt::Key_Slash:
        t = QStringLiteral("÷");
        break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
    case Qt::Key_Period:
        t = e->text();
        break;
    case Qt::Key_Comma:
        t = QStringLiteral(".");
        break;
    default:
        // The Qt digit codes are consecutive: Key_7 minus Key_0 is 7, which gives "7".
        if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9)
            t = QString(QChar(u'0' + (e->key() - Qt::Key_0)));
    }
    // Keys the calculator does not know, Escape among them, keep the base dialog's handling.
    if (t.isEmpty()) {
        DialogueAlerte::keyPressEvent(e);
        return;
    }
    appuyer(t);
    e->accept();
}
