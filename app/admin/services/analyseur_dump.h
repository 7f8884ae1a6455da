#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

// Reads a dump line by line as the client does (delimiters, strings, comments,
// executable comments) and checks each statement against what this program's
// dumps hold: session settings, tables, rows, triggers, routines and views of
// the database the client was given. Refused: any statement that changes the
// database in use, creates, alters or drops a database, touches accounts or
// rights, creates an event, reaches files or other servers, or names a
// database (`bases`, lower case). The text to send is the file with the
// DEFINER clauses removed, so that what it creates belongs to the account
// restoring it.
class AnalyseurDump {
public:
    explicit AnalyseurDump(QSet<QString> bases) : bases_(std::move(bases)) {}

    // One line with its end. False once the file is refused.
    bool ajouterLigne(const QByteArray& ligne);
    // The end of the file: a statement left open is refused.
    bool terminer();

    // Why the file is refused, quoting the start of the statement; empty while accepted.
    const QString& refus() const { return refus_; }
    // The text to send since the last call.
    QByteArray prendreSortie() { return std::exchange(sortie_, QByteArray()); }

    struct Jeton {
        enum class Type { mot, identifiant, chaine, signe };
        Type type = Type::mot;
        QByteArray texte; // a name or a text without its quotes; a word's is read from the statement
        char caractere = 0; // the sign, or the quote of a name or a text
        qsizetype debut = 0; // bytes of the statement's text
        qsizetype fin = 0;
    };

private:
    enum class Etat { code, chaine, commentaire };

    void finirJeton(qsizetype position);
    // The statement read, its delimiter at `fin`: checked, its DEFINER clause removed.
    void finirInstruction(qsizetype fin);
    void refuser(const QString& raison);

    QSet<QString> bases_;
    QString refus_;
    QByteArray sortie_;
    QByteArray delimiteur_ = ";";
    QByteArray texte_; // the statement being read, as written
    QList<Jeton> jetons_;
    Etat etat_ = Etat::code;
    char guillemet_ = 0;
    bool dansExecutable_ = false; // inside /*! ... */
    bool dansMot_ = false;
    qint64 ligne_ = 0;
    qint64 ligneDebut_ = 0;
};
