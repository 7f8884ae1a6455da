#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <stdexcept>
#include <vector>

// A JSON value whose objects keep their members in the order of the text
// (QJsonObject sorts them). Repeated member names are kept as written.
class ValeurJson {
public:
    enum class Type { Nul, Booleen, Nombre, Texte, Tableau, Objet };

    ValeurJson() = default;
    static ValeurJson booleen(bool b);
    // `ecrit` is the number as written in the text.
    static ValeurJson nombre(double n, const QString& ecrit);
    static ValeurJson texte(const QString& t);
    static ValeurJson tableau(std::vector<ValeurJson> elements);
    // `cles` and `valeurs` have the same length, in member order.
    static ValeurJson objet(QStringList cles, std::vector<ValeurJson> valeurs);

    Type type() const { return type_; }
    bool estNul() const { return type_ == Type::Nul; }
    bool estObjet() const { return type_ == Type::Objet; }
    bool estTableau() const { return type_ == Type::Tableau; }
    bool estTexte() const { return type_ == Type::Texte; }

    bool versBooleen() const { return booleen_; }
    double versNombre() const { return nombre_; }
    // The text of a text value; the number as written for a number; empty otherwise.
    const QString& chaine() const { return texte_; }

    // Elements of an array or member values of an object, in order.
    int taille() const { return int(elements_.size()); }
    const ValeurJson& element(int i) const { return elements_.at(size_t(i)); }
    // Member names of an object, in order (empty for other values).
    const QStringList& cles() const { return cles_; }
    // The first member of that name, or null when there is none.
    const ValeurJson* membre(QStringView cle) const;

    // Text form: a text as is, a number as written, "true", "false", "null",
    // arrays and objects as compact JSON.
    QString enTexte() const;
    // Compact JSON (no blanks), members in their order.
    QString versJsonCompact() const;

private:
    void ecrireCompact(QString& sortie) const;

    Type type_ = Type::Nul;
    bool booleen_ = false;
    double nombre_ = 0;
    QString texte_;
    QStringList cles_;
    std::vector<ValeurJson> elements_;
};

// Malformed JSON; `position` is the offset, in characters, where reading stopped.
class ErreurJson : public std::runtime_error {
public:
    ErreurJson(const QString& message, qsizetype position)
        : std::runtime_error(message.toStdString()), position_(position) {}
    qsizetype position() const noexcept { return position_; }

private:
    qsizetype position_;
};

// Strict JSON (RFC 8259) in UTF-8, a leading byte-order mark allowed. Throws ErreurJson.
ValeurJson lireJsonOrdonne(const QByteArray& utf8);
ValeurJson lireJsonOrdonne(QStringView texte);
