#pragma once

#include <QString>
#include <QVariantMap>

class BaseDonnees;

// The five stock and payment alerts of the shell's bell.
struct CompteursAlertes {
    int perimes = 0;
    int bientotPerimes = 0;
    int livraisonsEnAttente = 0;
    int creditsImpayes = 0;
    int fournisseursNonPayes = 0;

    int total() const { return perimes + bientotPerimes + livraisonsEnAttente + creditsImpayes + fournisseursNonPayes; }
    bool operator==(const CompteursAlertes&) const = default;
};

// The day's activity (days of the database server's clock).
struct ChiffresDuJour {
    int commandes = 0;
    int ventes = 0;
    int nouveauxClients = 0;
    double chiffreAffaires = 0; // base currency
};

// One-number queries of the dashboards (the shell's bell and day, and the
// modules' own subclasses). Blocking: run it off the UI thread.
// A count over a table that this database does not have yet gives 0.
class ServiceIndicateurs {
public:
    explicit ServiceIndicateurs(BaseDonnees& base) : base_(base) {}

    // Column `n` of the first row, read as a whole number; null (or no row) gives 0.
    int compter(const QString& sql, const QVariantMap& parametres = {}) const;
    // The bell's counts (dashboard.view) and the day's figures (dashboard.stats).
    CompteursAlertes compterAlertes() const;
    ChiffresDuJour chiffresDuJour() const;

private:
    BaseDonnees& base_;
};

// The toast announcing new alerts: on the first load the total and the
// non-zero counts ("7 notifications : 2 produits périmés, 5 crédits clients
// impayés"), later the increase ("2 notifications"); empty when nothing is
// to be announced. Texts in the interface language.
QString texteAnnonceAlertes(const CompteursAlertes* precedents, const CompteursAlertes& nouveaux);
