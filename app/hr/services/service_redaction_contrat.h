#pragma once

// Contract templates, custom variables, the values of the placeholders of one
// contract and the HTML sanitiser of every stored contract text.

#include "core/base_donnees.h"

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

class ServiceRedactionContrat {
public:
    explicit ServiceRedactionContrat(BaseDonnees& base) : base_(base) {}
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

private:
    BaseDonnees& base_;
};
