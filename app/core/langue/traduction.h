#pragma once

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <optional>

// Translation of the French interface into English when the interface
// language is "en". Texts are recognised whole: by the exact table, by the
// same text followed by the required-field mark " *", or by a message
// pattern. Anything else, and every text read from the database, stays
// French. Safe to call from any thread.

// French interface text to English when the language is "en"; otherwise the text itself.
QString traduire(const QString& francais);
// The pattern step alone: the English form of the first matching pattern, or nothing.
std::optional<QString> traduireParModele(const QString& texte);
// The text of a UI key in the interface language; the French text when the
// English table lacks it; the key itself when neither table has it.
QString texteCle(const QString& cle);
// `anglais` when the language is "en", else `francais`.
QString selonLangue(const QString& francais, const QString& anglais);
// True when the interface language is "en".
bool estAnglais();
// "n noun" in the interface language: the singular for 0 and 1 in French,
// for 1 alone in English; both forms are French texts that pass through traduire.
QString compterNom(qint64 n, const QString& singulier, const QString& pluriel);
// While on, the texts traduire met in English without an English form are
// kept (the tests' walk over every screen); turning it on or off forgets them.
void noterTextesSansTraduction(bool actif);
QSet<QString> textesSansTraduction();

// A message pattern: anchored expression and English template with "{1}"…"{4}".
struct ModeleTraduction {
    QRegularExpression motif;
    QString modele;
    // Literal text the expression needs at the start, and anywhere: a text
    // lacking either is skipped without running the expression.
    QString prefixe;
    QString requis;
};

// The compiled English file (a resource): the tables below and Qt's translator read it.
QString fichierTraductionAnglaise();

// The tables, built once on first use.
const QHash<QString, QString>& tableTraduction();
const QList<ModeleTraduction>& modelesTraduction();
const QHash<QString, QString>& textesCleFrancais();
const QHash<QString, QString>& textesCleAnglais();
