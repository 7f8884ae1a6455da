#pragma once

// Contract templates, custom variables, the values of the placeholders of one
// contract and the HTML sanitiser of every stored contract text.

#include "core/donnees/base_donnees.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

struct VariableStandard {
    QString jeton;        // "{{EMPLOYE_NOM}}"
    QString description;
};
// The 19 standard placeholders, in display order.
const QList<VariableStandard>& variablesStandard();

// The allowed tags with at most one filtered style attribute; comments and other tags removed.
QString nettoyerHtml(const QString& texte);
// The kept declarations of a style attribute, "color: #F00; font-size: 14px".
QString filtrerStyle(const QString& style);
// "AAAA-MM-JJ…" → "JJ/MM/AAAA"; "-" when null or shorter.
QString formaterDateContrat(const std::optional<QString>& date);
// 1250000 → "1,250,000.00".
QString formaterMontantContrat(double montant);
// The value filled into HTML: & < > " ' escaped.
QString echapperHtml(const QString& texte);
// The template with each placeholder replaced by its escaped value.
QString remplirPatron(const QString& contenu, const QMap<QString, QString>& valeurs);
// Every placeholder of the map replaced in one pass, longest keys first;
// values are escaped for HTML when `echapper`, and never scanned again.
QString remplacerVariables(const QString& texte, const QMap<QString, QString>& valeurs, bool echapper = false);
// The plain-text form of a contract text, for display and printing.
QString htmlVersTexte(const QString& texte);
// A4 portrait, 40-point margins, one 11-point paragraph per line; fonts embedded.
QByteArray genererPdfContrat(const QString& texte);

// What the contract dialog shows of one contract.
struct DocumentContrat {
    qint64 id = 0;
    QString clauses;
    std::optional<qint64> modeleId;
    std::optional<QString> statut, dateSignature, cheminSignature;
};

class ServiceRedactionContrat {
public:
    // `dossier`: the workstation's files folder (signature images).
    explicit ServiceRedactionContrat(BaseDonnees& base, QString dossier = QString());
    BaseDonnees& base() const { return base_; }

    Lignes listerPatrons();
    Lignes listerPatronsActifs();
    Lignes listerVariables();
    QString creerPatron(const QString& nom, const QString& contenu, bool parDefaut);
    QString modifierPatron(qint64 id, const QString& nom, const QString& contenu, bool parDefaut, bool actif);
    QString supprimerPatron(qint64 id);
    QString creerVariable(const QString& jeton, const std::optional<QString>& description, const std::optional<QString>& valeur);
    QString modifierVariable(qint64 id, const std::optional<QString>& description, const std::optional<QString>& valeur);
    QString supprimerVariable(qint64 id);
    QMap<QString, QString> chargerVariablesContrat(qint64 contratId, const QDate& aujourdhui = QDate::currentDate());

    std::optional<DocumentContrat> lireDocumentContrat(qint64 contratId);
    QString clausesStandard(qint64 contratId);
    QString genererContrat(qint64 contratId, std::optional<qint64> modeleId);
    QString modifierClauses(qint64 contratId, const QString& texte);
    QString marquerEnvoye(qint64 contratId);
    // Signs the clauses the signer read (`clausesLues`); refused when they changed meanwhile.
    QString signerContrat(qint64 contratId, const QString& signature, const QString& clausesLues);

private:
    BaseDonnees& base_;
    QString dossier_;
};
