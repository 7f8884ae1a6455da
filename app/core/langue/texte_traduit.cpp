/*
 * Keeps the source text apart from what the label displays, so the display can be rebuilt whenever
 * the language changes. The setters store the source and its kind, then call actualiser, which
 * hands QLabel the translated or rich text. With a line limit in force, the size hints are capped
 * by hauteurMax and paintEvent draws the lines lignesAffichees computes; otherwise QLabel measures
 * and paints alone.
 */
#include "core/langue/texte_traduit.h"

#include "core/langue/langue_interface.h"
#include "core/langue/traduction.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

TexteTraduit::TexteTraduit(const QString& francais, QWidget* parent) : QLabel(parent), source_(francais)
{
    // Passing this as the context ends the connection when the label is destroyed.
    connect(&LangueInterface::instance(), &LangueInterface::changee, this, &TexteTraduit::actualiser);
    actualiser();
}

TexteTraduit* TexteTraduit::riche(const QString& html, QWidget* parent)
{
    auto* t = new TexteTraduit(QString(), parent);
    t->definirTexteRiche(html);
    return t;
}

void TexteTraduit::definirTexte(const QString& francais)
{
    source_ = francais;
    riche_ = false;
    actualiser();
}

void TexteTraduit::definirTexteRiche(const QString& html)
{
    source_ = html;
    riche_ = true;
    actualiser();
}

void TexteTraduit::definirLignesMax(int lignes)
{
    lignesMax_ = qMax(0, lignes);
    // Only a limit of exactly 1 turns wrapping off; 0, which negative values become, still wraps
    // without a limit.
    setWordWrap(lignesMax_ != 1);
    updateGeometry();
    update();
}

void TexteTraduit::definirDebordement(Qt::TextElideMode mode)
{
    debordement_ = mode;
    update();
}

void TexteTraduit::actualiser()
{
    // The format is forced on each refresh: left to detect it, QLabel could read a plain text
    // containing tags as HTML.
    setTextFormat(riche_ ? Qt::RichText : Qt::PlainText);
    setText(riche_ ? source_ : traduire(source_));
}

// A rich text ignores the line limit, but the value is kept and applies again after definirTexte.
bool TexteTraduit::limite() const { return !riche_ && lignesMax_ > 0; }

QStringList TexteTraduit::lignesAffichees(int largeur) const
{
    const QString texte = text();
    const QFontMetrics fm(font());
    if (!limite() || largeur <= 0)
        return texte.split(u'\n');

    QString corps = texte;
    // QTextLayout does not break at a line feed but does at a line separator. Both are one
    // character, so positions in corps still match those in the text.
    corps.replace(u'\n', QChar::LineSeparator);
    QTextLayout mise(corps, font());
    QTextOption option;
    option.setWrapMode(lignesMax_ == 1 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    mise.setTextOption(option);
    QStringList lignes;
    bool coupe = false;
    mise.beginLayout();
    for (QTextLine l = mise.createLine(); l.isValid(); l = mise.createLine()) {
        l.setLineWidth(largeur);
        // With a limit of 3, two lines are laid out normally, then the size is 2 and the third
        // takes what remains. With a limit of 1 this holds at the first pass.
        if (lignes.size() == lignesMax_ - 1) {
            // The last allowed line takes the rest of the text.
            QString reste = corps.mid(l.textStart());
            reste.replace(QChar::LineSeparator, u' ');
            coupe = fm.horizontalAdvance(reste) > largeur;
            lignes.append(reste);
            break;
        }
        // The length of a laid-out line can include the separator that ended it, which must not be
        // drawn.
        QString ligne = corps.mid(l.textStart(), l.textLength());
        ligne.remove(QChar::LineSeparator);
        lignes.append(ligne);
    }
    mise.endLayout();
    // coupe is set only just before a line is appended, so last() has an element here.
    if (coupe && debordement_ != Qt::ElideNone)
        lignes.last() = fm.elidedText(lignes.last(), debordement_, largeur);
    return lignes;
}

int TexteTraduit::hauteurMax() const
{
    const QMargins m = contentsMargins();
    return lignesMax_ * fontMetrics().lineSpacing() + m.top() + m.bottom() + 2 * margin();
}

QSize TexteTraduit::sizeHint() const
{
    QSize s = QLabel::sizeHint();
    if (limite())
        s.setHeight(qMin(s.height(), hauteurMax()));
    return s;
}

QSize TexteTraduit::minimumSizeHint() const
{
    QSize s = QLabel::minimumSizeHint();
    if (limite()) {
        s.setHeight(qMin(s.height(), hauteurMax()));
        // An elided or single-line label may shrink to the width of three ellipses; otherwise the
        // full text width could stop a layout from narrowing it.
        if (debordement_ != Qt::ElideNone || lignesMax_ == 1)
            s.setWidth(qMin(s.width(), fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3));
    }
    return s;
}

int TexteTraduit::heightForWidth(int largeur) const
{
    const int h = QLabel::heightForWidth(largeur);
    // QLabel gives a negative height when it has no height for width; that value passes through
    // unchanged.
    return limite() && h > 0 ? qMin(h, hauteurMax()) : h;
}

void TexteTraduit::paintEvent(QPaintEvent* e)
{
    if (!limite()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    const QRect zone = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QStringList lignes = lignesAffichees(zone.width());
    const int pas = fontMetrics().lineSpacing();
    const int hauteur = pas * static_cast<int>(lignes.size());
    const Qt::Alignment a = alignment();
    int y = zone.top();
    // The block of lines is placed as a whole: in a zone 40 pixels high, two lines of 15 start 5
    // pixels down when centred. Without either flag it stays at the top.
    if (a & Qt::AlignVCenter)
        y += (zone.height() - hauteur) / 2;
    else if (a & Qt::AlignBottom)
        y += zone.height() - hauteur;
    // The vertical alignment is already in y, so each line is just centred in its own strip and
    // keeps the horizontal flags alone.
    const int drapeaux = static_cast<int>(a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine;
    for (const QString& ligne : lignes) {
        style()->drawItemText(&p, QRect(zone.left(), y, zone.width(), pas), drapeaux, palette(), isEnabled(), ligne,
                              foregroundRole());
        y += pas;
    }
}
