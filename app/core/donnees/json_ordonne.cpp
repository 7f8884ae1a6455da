/*
 * Parses strict JSON into a tree of ValeurJson and writes such a tree back as compact text.
 * Lecteur is a recursive-descent reader over one cursor, i_: each reading method is entered with
 * the cursor on its first character and leaves it just past its last. A syntax error goes through
 * echec(), which throws with the cursor as position, so no partial tree comes out. The byte
 * overload decodes UTF-8, then hands over to the text overload.
 */
#include "core/donnees/json_ordonne.h"

#include <QStringDecoder>

ValeurJson ValeurJson::booleen(bool b)
{
    ValeurJson v;
    v.type_ = Type::Booleen;
    v.booleen_ = b;
    return v;
}

// Both forms are kept because a double loses the spelling: 1.50 is written back as 1.50, and a
// long integer keeps digits the double would round.
ValeurJson ValeurJson::nombre(double n, const QString& ecrit)
{
    ValeurJson v;
    v.type_ = Type::Nombre;
    v.nombre_ = n;
    v.texte_ = ecrit;
    return v;
}

ValeurJson ValeurJson::texte(const QString& t)
{
    ValeurJson v;
    v.type_ = Type::Texte;
    v.texte_ = t;
    return v;
}

ValeurJson ValeurJson::tableau(std::vector<ValeurJson> elements)
{
    ValeurJson v;
    v.type_ = Type::Tableau;
    v.elements_ = std::move(elements);
    return v;
}

// membre() and ecrireCompact() use one index for both lists, so unequal lengths are refused here,
// before a value exists.
ValeurJson ValeurJson::objet(QStringList cles, std::vector<ValeurJson> valeurs)
{
    if (cles.size() != qsizetype(valeurs.size()))
        throw std::invalid_argument("ValeurJson::objet : autant de clés que de valeurs");
    ValeurJson v;
    v.type_ = Type::Objet;
    v.cles_ = std::move(cles);
    v.elements_ = std::move(valeurs);
    return v;
}

// A linear scan in text order: for {"a":1,"a":2} it finds the 1. The pointer aims into this
// value's own elements, so it must not outlive them. A value other than an object has no names and
// gives null.
const ValeurJson* ValeurJson::membre(QStringView cle) const
{
    for (qsizetype i = 0; i < cles_.size(); ++i)
        if (cles_.at(i) == cle)
            return &elements_[size_t(i)];
    return nullptr;
}

QString ValeurJson::enTexte() const
{
    switch (type_) {
    case Type::Texte:
    case Type::Nombre:
        return texte_;
    case Type::Nul:
        return QStringLiteral("null");
    case Type::Booleen:
        return booleen_ ? QStringLiteral("true") : QStringLiteral("false");
    // Only arrays and objects go on to versJsonCompact(). ecrireCompact() calls back here for
    // null, booleans and numbers alone, so the two cannot loop.
    case Type::Tableau:
    case Type::Objet:
        break;
    }
    return versJsonCompact();
}

QString ValeurJson::versJsonCompact() const
{
    QString s;
    ecrireCompact(s);
    return s;
}

namespace {

// Escapes only what JSON requires: the quote, the backslash and characters below 0x20. Accented
// letters and "/" go out unchanged.
void ecrireChaine(QString& sortie, const QString& t)
{
    sortie += u'"';
    for (QChar c : t) {
        switch (c.unicode()) {
        case '"': sortie += QLatin1String("\\\""); break;
        case '\\': sortie += QLatin1String("\\\\"); break;
        case '\b': sortie += QLatin1String("\\b"); break;
        case '\f': sortie += QLatin1String("\\f"); break;
        case '\n': sortie += QLatin1String("\\n"); break;
        case '\r': sortie += QLatin1String("\\r"); break;
        case '\t': sortie += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                sortie += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                sortie += c;
        }
    }
    sortie += u'"';
}

} // namespace

// Appends to the one string received, so nested values build no text of their own to be copied
// afterwards.
void ValeurJson::ecrireCompact(QString& sortie) const
{
    switch (type_) {
    case Type::Texte:
        ecrireChaine(sortie, texte_);
        return;
    case Type::Nul:
    case Type::Booleen:
    case Type::Nombre:
        sortie += enTexte();
        return;
    case Type::Tableau:
        sortie += u'[';
        for (size_t i = 0; i < elements_.size(); ++i) {
            if (i)
                sortie += u',';
            elements_[i].ecrireCompact(sortie);
        }
        sortie += u']';
        return;
    case Type::Objet:
        sortie += u'{';
        for (size_t i = 0; i < elements_.size(); ++i) {
            if (i)
                sortie += u',';
            ecrireChaine(sortie, cles_.at(qsizetype(i)));
            sortie += u':';
            elements_[i].ecrireCompact(sortie);
        }
        sortie += u'}';
        return;
    }
}

namespace {

// Nesting beyond this is refused rather than risking the stack.
constexpr int profondeurMax = 512;

// Holds a view, not a copy: the text must outlive the reader. The values it returns own their
// strings. The cursor is never rewound to the start, so one reader serves one document() call.
class Lecteur {
public:
    explicit Lecteur(QStringView t) : t_(t) {}

    ValeurJson document()
    {
        // blancs() does not count the byte-order mark as a blank, so it is skipped first. It still
        // counts in error positions.
        if (!t_.isEmpty() && t_.front() == QChar(0xFEFF))
            ++i_;
        blancs();
        ValeurJson v = valeur(0);
        blancs();
        // Only blanks may follow the value: "1 2" fails at position 2.
        if (i_ < t_.size())
            echec(QStringLiteral("texte en trop après la valeur"));
        return v;
    }

private:
    [[noreturn]] void echec(const QString& raison) const
    {
        throw ErreurJson(QStringLiteral("JSON invalide (position %1) : %2").arg(i_).arg(raison), i_);
    }

    bool fin() const { return i_ >= t_.size(); }
    // Gives 0 at the end, so callers can compare without a bounds check. A null character in the
    // text gives 0 too; fin() tells the two apart.
    char16_t courant() const { return fin() ? 0 : t_[i_].unicode(); }

    void blancs()
    {
        while (!fin()) {
            const char16_t c = courant();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++i_;
        }
    }

    void attendre(char16_t c, const char* quoi)
    {
        if (courant() != c)
            echec(fin() ? QStringLiteral("fin du texte, %1 attendu").arg(QString::fromUtf8(quoi))
                        : QStringLiteral("%1 attendu").arg(QString::fromUtf8(quoi)));
        ++i_;
    }

    // Chooses the reader from the first character alone. The top value has depth 0 and depth 512
    // is the last accepted. The test comes before any recursion, which bounds the stack used.
    ValeurJson valeur(int profondeur)
    {
        if (profondeur > profondeurMax)
            echec(QStringLiteral("imbrication trop profonde"));
        if (fin())
            echec(QStringLiteral("fin du texte, valeur attendue"));
        switch (courant()) {
        case '{': return objet(profondeur);
        case '[': return tableau(profondeur);
        case '"': return ValeurJson::texte(chaine());
        case 't': mot(u"true"); return ValeurJson::booleen(true);
        case 'f': mot(u"false"); return ValeurJson::booleen(false);
        case 'n': mot(u"null"); return ValeurJson();
        default:
            // "+1" and ".5" are refused here, as neither character can start a JSON number.
            if (courant() == '-' || (courant() >= '0' && courant() <= '9'))
                return nombre();
            echec(QStringLiteral("valeur attendue"));
        }
    }

    // Checks only that the word is there. In "truex" the word is read and the "x" is refused by
    // whatever expects the next separator or the end.
    void mot(QStringView m)
    {
        if (t_.sliced(i_).startsWith(m)) {
            i_ += m.size();
            return;
        }
        echec(QStringLiteral("valeur attendue"));
    }

    ValeurJson objet(int profondeur)
    {
        ++i_;
        QStringList cles;
        std::vector<ValeurJson> valeurs;
        blancs();
        // The empty object is handled apart because the loop demands a name on each turn, which is
        // also what refuses the last comma of {"a":1,}.
        if (courant() == '}') {
            ++i_;
            return ValeurJson::objet(cles, std::move(valeurs));
        }
        for (;;) {
            blancs();
            if (courant() != '"')
                echec(QStringLiteral("nom de membre attendu"));
            cles.append(chaine());
            blancs();
            attendre(':', "« : »");
            blancs();
            // Each turn adds one name and then one value, so both lists have equal lengths when
            // ValeurJson::objet checks them.
            valeurs.push_back(valeur(profondeur + 1));
            blancs();
            if (courant() == ',') {
                ++i_;
                continue;
            }
            attendre('}', "« , » ou « } »");
            return ValeurJson::objet(std::move(cles), std::move(valeurs));
        }
    }

    ValeurJson tableau(int profondeur)
    {
        ++i_;
        std::vector<ValeurJson> elements;
        blancs();
        // As with objects, emptiness is settled before the loop: after a comma a value is
        // required, so [1,] fails on the bracket.
        if (courant() == ']') {
            ++i_;
            return ValeurJson::tableau(std::move(elements));
        }
        for (;;) {
            blancs();
            elements.push_back(valeur(profondeur + 1));
            blancs();
            if (courant() == ',') {
                ++i_;
                continue;
            }
            attendre(']', "« , » ou « ] »");
            return ValeurJson::tableau(std::move(elements));
        }
    }

    int hexa4()
    {
        if (t_.size() - i_ < 4)
            echec(QStringLiteral("séquence \\u incomplète"));
        int v = 0;
        for (int k = 0; k < 4; ++k) {
            const char16_t c = t_[i_ + k].unicode();
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                echec(QStringLiteral("séquence \\u invalide"));
            v = v * 16 + d;
        }
        i_ += 4;
        return v;
    }

    // Enters on the opening quote and returns the decoded content, without quotes or escapes. It
    // serves both text values and member names.
    QString chaine()
    {
        ++i_;
        QString s;
        for (;;) {
            if (fin())
                echec(QStringLiteral("texte non terminé"));
            const char16_t c = courant();
            if (c == '"') {
                ++i_;
                return s;
            }
            if (c < 0x20)
                echec(QStringLiteral("caractère de contrôle dans un texte"));
            // Plain characters are copied unit by unit, so a character written directly as a
            // surrogate pair passes through as its two units.
            if (c != '\\') {
                s += QChar(c);
                ++i_;
                continue;
            }
            ++i_;
            if (fin())
                echec(QStringLiteral("texte non terminé"));
            const char16_t e = courant();
            ++i_;
            switch (e) {
            case '"': s += u'"'; break;
            case '\\': s += u'\\'; break;
            case '/': s += u'/'; break;
            case 'b': s += u'\b'; break;
            case 'f': s += u'\f'; break;
            case 'n': s += u'\n'; break;
            case 'r': s += u'\r'; break;
            case 't': s += u'\t'; break;
            case 'u': {
                const int u = hexa4();
                if (QChar::isLowSurrogate(char32_t(u)))
                    echec(QStringLiteral("demi-caractère \\u isolé"));
                if (QChar::isHighSurrogate(char32_t(u))) {
                    if (courant() != '\\' || i_ + 1 >= t_.size() || t_[i_ + 1] != u'u')
                        echec(QStringLiteral("demi-caractère \\u isolé"));
                    i_ += 2;
                    const int bas = hexa4();
                    if (!QChar::isLowSurrogate(char32_t(bas)))
                        echec(QStringLiteral("demi-caractère \\u isolé"));
                    s += QChar(char16_t(u));
                    s += QChar(char16_t(bas));
                } else {
                    s += QChar(char16_t(u));
                }
                break;
            }
            default:
                // Steps back so the reported position is that of the unknown letter, not the
                // character after it.
                --i_;
                echec(QStringLiteral("échappement inconnu"));
            }
        }
    }

    ValeurJson nombre()
    {
        const qsizetype debut = i_;
        // Moves over a run of digits and tells whether there was at least one, so "1." and "1e"
        // are refused below.
        auto chiffres = [this] {
            const qsizetype d = i_;
            while (courant() >= '0' && courant() <= '9')
                ++i_;
            return i_ > d;
        };
        if (courant() == '-')
            ++i_;
        // A leading zero must stand alone before the point or exponent: "0.5" and "-0" read, "012"
        // does not.
        if (courant() == '0') {
            ++i_;
            if (courant() >= '0' && courant() <= '9')
                echec(QStringLiteral("zéro en tête d'un nombre"));
        } else if (!chiffres()) {
            echec(QStringLiteral("nombre invalide"));
        }
        if (courant() == '.') {
            ++i_;
            if (!chiffres())
                echec(QStringLiteral("nombre invalide"));
        }
        if (courant() == 'e' || courant() == 'E') {
            ++i_;
            if (courant() == '+' || courant() == '-')
                ++i_;
            if (!chiffres())
                echec(QStringLiteral("nombre invalide"));
        }
        // The slice from the sign to the last digit is copied, so "-1.50e2" gives -150 and keeps
        // its spelling.
        const QString ecrit = t_.sliced(debut, i_ - debut).toString();
        return ValeurJson::nombre(ecrit.toDouble(), ecrit);
    }

    QStringView t_;
    qsizetype i_ = 0;
};

} // namespace

ValeurJson lireJsonOrdonne(QStringView texte)
{
    return Lecteur(texte).document();
}

ValeurJson lireJsonOrdonne(const QByteArray& utf8)
{
    // Stateless: the bytes are the whole text, so a sequence cut off at the end is an error rather
    // than the start of a next call.
    QStringDecoder decodeur(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texte = decodeur.decode(utf8);
    // Tested after the assignment to QString, which is what runs the decoding. No character offset
    // is known at this stage, hence position 0.
    if (decodeur.hasError())
        throw ErreurJson(QStringLiteral("JSON invalide : le texte n'est pas de l'UTF-8 valide"), 0);
    return lireJsonOrdonne(QStringView(texte));
}
