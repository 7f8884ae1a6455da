#pragma once

#include "core/donnees/base_donnees.h"
#include "kit/documents/resultat_rapport.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// Named figures in a fixed order.
using Chiffres = QList<std::pair<QString, double>>;
double chiffre(const Chiffres& c, const QString& cle);

// Management figures computed from the commercial tables (sales, delivery
// notes, purchases, payments, products), not from entry lines. A table of a
// module not installed yet counts as no rows.
class ServiceIndicateursComptables {
public:
    explicit ServiceIndicateursComptables(BaseDonnees& base) : base_(base) {}

    // Column t of the first row, 0 when null or not a number.
    double somme(const QString& sql, const QVariantMap& parametres = {});
    // The 15 figures of a month, keyed by the columns of clotures_mensuelles,
    // read in one statement (one state of the tables).
    Chiffres chiffresMois(int mois, int annee);
    // The same, read on a transaction's connection (a closing's, after its locks).
    static Chiffres chiffresMois(ConnexionTransaction& cx, int mois, int annee);
    // (revenue, purchases) before tax of the days d to f, read in one statement
    // on a transaction's connection (a year closing's, after its lock).
    static std::pair<double, double> caEtAchats(ConnexionTransaction& cx, const QString& d, const QString& f);
    // (collected VAT, deductible VAT) of the days d to f.
    std::pair<double, double> tvaPeriode(const QString& d, const QString& f);
    // "ca", "achats", "resultat", "tresorerie", "stock", "tvaC", "tvaD", "creances", "dettes", "marge".
    Chiffres indicateursExercice(const Ligne& exercice);
    std::optional<std::pair<QString, Chiffres>> syntheseExerciceCourant();

    double valeurStock();
    double creances();
    double dettes();
    double ventesPeriode(const QString& d, const QString& f);
    double achatsPeriode(const QString& d, const QString& f);
    // Margin in percent with one decimal, 0 when there is no revenue.
    static double marge(double ca, double resultat);
    // The sales' revenue and VAT of a period from the day totals the till
    // keeps (the caller knows they are kept), not from the sales.
    void lireTotauxJoursVentes(bool oui) { totauxJoursVentes_ = oui; }

    // The four accounting reports (right comptabilite.view).
    static QList<DefinitionEtat> definitionsEtats();
    ResultatRapport produireEtat(const QString& code, const QVariantMap& parametres);
    ResultatRapport grandLivre(const QVariantMap& parametres);
    ResultatRapport balanceComptes(const QVariantMap& parametres);
    ResultatRapport bilanSimplifie();
    ResultatRapport compteResultatSynthese();
    // The fiscal year starting with the text or labelled so (latest first);
    // empty text: the current one.
    Ligne trouverExercice(const QString& texte);
    // Valid, not deleted lines of the year on exactly that account, in its normal direction.
    double soldeCompte(const QString& numeroCompte, qint64 exerciceId);
    // The setting when present, not empty and not "0", else `defaut`.
    QString compteConfigure(const QString& cle, const QString& defaut);

private:
    QHash<QString, double> soldesOuverture(const Ligne& exercice, const QString& du, const QString& comptes,
                                           const QString& conditionJournal, const QVariantMap& valeurs);
    BaseDonnees& base_;
    bool totauxJoursVentes_ = false;
};
