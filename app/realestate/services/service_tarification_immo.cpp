/*
 * Computes what a stay costs from the rows of im_tarifs, and applies a promo code to an amount. A
 * nightly stay is walked day by day: holidays, seasons and weekends take their own price, and the
 * days left over are counted together and split into month, week and night packages. A stay priced
 * by time skips that walk and is charged on its length in hours or days. Rows come back from the
 * database already ranked, and the later steps rely on that order when they take the first match.
 */
#include "realestate/services/service_tarification_immo.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <algorithm>
#include <cmath>

namespace {

qint64 unites(const Ligne& t)
{
    return lireEntier(t[u"unites_incluses"]);
}

} // namespace

QDate ServiceTarificationImmo::aujourdhui()
{
    // Without a set clock each call costs one query, as the date is not kept between calls.
    if (horloge_)
        return horloge_();
    return QDate::fromString(base_.requete(QStringLiteral("SELECT CURDATE() AS d")).first()[u"d"], Qt::ISODate);
}

std::optional<QString> ServiceTarificationImmo::categorieClient(const std::optional<qint64>& clientId)
{
    // No client, or a client without a profile row, gives no category; the search then admits only
    // the tariffs open to all categories.
    if (!clientId)
        return std::nullopt;
    const Lignes l = base_.requete(QStringLiteral("SELECT categorie_tarifaire FROM im_clients_profils WHERE client_id = :c LIMIT 1"),
                                   {{"c", *clientId}});
    return l.isEmpty() ? std::nullopt : l.first().valeur(u"categorie_tarifaire");
}

Lignes ServiceTarificationImmo::chercherTarifs(const QString& type, const PorteeTarif& portee, const QDate& jour)
{
    return chercherTarifsPeriode({type}, portee, jour, jour);
}

Lignes ServiceTarificationImmo::tarifsDuJour(const Lignes& tarifs, const QDate& jour)
{
    const QString j = formaterDateIso(jour);
    Lignes r;
    // A NULL bound sets no limit. The first ten characters hold the ISO date, so comparing text
    // follows the calendar, and both bounds count: a row ending on 2024-07-31 still applies that
    // day.
    for (const Ligne& t : tarifs)
        if ((t.estNul(u"date_debut") || t[u"date_debut"].left(10) <= j) && (t.estNul(u"date_fin") || t[u"date_fin"].left(10) >= j))
            r.append(t);
    return r;
}

Lignes ServiceTarificationImmo::chercherTarifsPeriode(const QStringList& types, const PorteeTarif& portee, const QDate& debut,
                                                      const QDate& fin)
{
    const std::optional<QString> categorie = categorieClient(portee.clientId);
    // Both branches demand an empty chambre_id, so the tariff of another room of the same property
    // cannot price this stay. The room's own rows join only when the scope names a room.
    QString portees = QStringLiteral("(chambre_id IS NULL AND bien_id = :b) OR (chambre_id IS NULL AND bien_id IS NULL AND %1)")
                          .arg(portee.categorieId ? QStringLiteral("categorie_id = :cat") : QStringLiteral("categorie_id IS NULL"));
    QVariantMap p{{"debut", formaterDateIso(debut)}, {"fin", formaterDateIso(fin)}, {"b", portee.bienId}};
    QStringList noms;
    for (int i = 0; i < types.size(); ++i) {
        noms << QStringLiteral(":t%1").arg(i);
        p.insert(QStringLiteral("t%1").arg(i), types[i]);
    }
    if (portee.chambreId) {
        portees = QStringLiteral("chambre_id = :ch OR ") + portees;
        p.insert("ch", *portee.chambreId);
    }
    if (portee.categorieId)
        p.insert("cat", *portee.categorieId);
    QString client = QStringLiteral("categorie_client IS NULL");
    if (categorie) {
        client = QStringLiteral("(categorie_client IS NULL OR categorie_client = :cc)");
        p.insert("cc", *categorie);
    }
    // The ranking makes the first row the one to use: largest package, highest priority, then
    // narrowest scope, since IS NULL sorts 0 before 1 and so puts a room's row ahead of its
    // property's. The id settles the last ties. The date test keeps a tariff that overlaps the
    // period even by one day.
    const Lignes lues = base_.requete(QStringLiteral("SELECT * FROM im_tarifs WHERE type_tarif IN (%3) AND actif = 1 AND (date_debut IS NULL OR "
                                        "DATE(date_debut) <= :fin) AND (date_fin IS NULL OR DATE(date_fin) >= :debut) AND (%1) AND %2 ORDER "
                                        "BY unites_incluses DESC, priorite DESC, chambre_id IS NULL, bien_id IS NULL, "
                                        "categorie_client IS NULL, id")
                                          .arg(portees, client, noms.join(QStringLiteral(", "))),
                                      p);
    if (types.size() == 1)
        return lues;
    // The query ranks all types together; this regroups the rows in the order of `types` and keeps
    // the ranking inside each one.
    Lignes r;
    for (const QString& type : types)
        for (const Ligne& t : lues)
            if (t[u"type_tarif"] == type)
                r.append(t);
    return r;
}

// Takes the largest packages first, so the rows must come by falling unites_incluses. With
// packages of 30, 7 and 1, 40 nights make one month, one week and three single nights. The
// remainder may be a fraction.
double ServiceTarificationImmo::decomposerForfaits(const Lignes& tarifs, double reste, double prixUnitaire)
{
    double base = prixUnitaire;
    // The first one-unit row replaces prixUnitaire, which serves only when there is none.
    for (const Ligne& t : tarifs)
        if (unites(t) == 1) {
            base = lireDecimal(t[u"montant"]);
            break;
        }
    double total = 0;
    for (const Ligne& t : tarifs) {
        const qint64 n = unites(t);
        // One-unit rows already gave the base price, and a zero count would divide by zero.
        if (n <= 1)
            continue;
        const double k = std::floor(reste / double(n));
        if (k >= 1) {
            total += k * lireDecimal(t[u"montant"]);
            reste -= k * double(n);
        }
    }
    return total + reste * base;
}

double ServiceTarificationImmo::prixParUnites(const QString& type, const PorteeTarif& portee, double u, const QDate& jour)
{
    if (!(u > 0))
        return 0;
    return arrondirCentimes(decomposerForfaits(chercherTarifs(type, portee, jour), u, 0));
}

double ServiceTarificationImmo::prixSejour(const QDateTime& arrivee, const QDateTime& depart, const PorteeTarif& portee,
                                           std::optional<double> prixNuitDefaut, bool horaire)
{
    // Stay arithmetic on the wall clock of the company's zone, in whole seconds.
    const QDateTime a(arrivee.date(), arrivee.time(), Qt::UTC), d(depart.date(), depart.time(), Qt::UTC);
    const double secondes = double(a.secsTo(d));
    // Hours apply only below 24 and when an hourly tariff exists; otherwise days do. Each has a
    // minimum of one: 30 minutes count as one hour, and 36 hours as 1.5 days.
    if (horaire) {
        const double heures = secondes / 3600;
        if (heures < 24 && !chercherTarifs(QStringLiteral("heure"), portee, a.date()).isEmpty())
            return prixParUnites(QStringLiteral("heure"), portee, std::max(heures, 1.0), a.date());
        return prixParUnites(QStringLiteral("jour"), portee, std::max(heures / 24, 1.0), a.date());
    }
    double total = 0;
    int restants = 0;
    // One read per day class for the whole stay, then day by day in memory.
    const Lignes feries = chercherTarifsPeriode({QStringLiteral("jour_ferie")}, portee, a.date(), d.date());
    const Lignes saisons = chercherTarifsPeriode({QStringLiteral("saison")}, portee, a.date(), d.date());
    const Lignes weekends = chercherTarifsPeriode({QStringLiteral("weekend")}, portee, a.date(), d.date());
    // Steps of 24 hours from the arrival time, so a started day counts whole: from the 1st at
    // 14:00 to the 3rd at 12:00 is two days, but to the 3rd at 15:00 is three. A departure not
    // after the arrival gives 0.
    for (QDateTime jour = a; jour < d; jour = jour.addSecs(86400)) {
        const QDate j = jour.date();
        if (const Lignes f = tarifsDuJour(feries, j); !f.isEmpty()) {
            total += lireDecimal(f.first()[u"montant"]);
        } else if (const Lignes s = tarifsDuJour(saisons, j); !s.isEmpty()) {
            total += lireDecimal(s.first()[u"montant"]);
        } else if (j.dayOfWeek() >= 6) {
            const Lignes w = tarifsDuJour(weekends, j);
            // A Saturday or Sunday without a weekend tariff is charged as an ordinary day.
            if (w.isEmpty())
                ++restants;
            else
                total += lireDecimal(w.first()[u"montant"]);
        } else {
            ++restants;
        }
    }
    // Ordinary days are pooled even when they do not follow each other: ten nights with two at the
    // weekend price leave eight, hence one week and one night. The packages are those valid on the
    // arrival day.
    if (restants > 0) {
        Lignes forfaits = chercherTarifsPeriode({QStringLiteral("mois"), QStringLiteral("semaine"), QStringLiteral("nuit")}, portee,
                                                a.date(), a.date());
        // The rows arrive grouped by type, while the split needs them by size; a stable sort keeps
        // the ranking between equal sizes.
        std::stable_sort(forfaits.begin(), forfaits.end(), [](const Ligne& x, const Ligne& y) { return unites(x) > unites(y); });
        total += decomposerForfaits(forfaits, restants, prixNuitDefaut.value_or(0));
    }
    return arrondirCentimes(total);
}

bool ServiceTarificationImmo::codePromoValide(const Ligne& code)
{
    if (code[u"actif"] != u"1")
        return false;
    const QString jour = formaterDateIso(aujourdhui());
    if (!code.estNul(u"date_debut") && jour < code[u"date_debut"].left(10))
        return false;
    if (!code.estNul(u"date_fin") && jour > code[u"date_fin"].left(10))
        return false;
    // NULL means no limit on uses; with a limit of 5, the code is refused once usage_actuel
    // reaches 5.
    return code.estNul(u"usage_max") || lireEntier(code[u"usage_actuel"]) < lireEntier(code[u"usage_max"]);
}

// ouvert: calcul sur le code que l'appelant a lu, sans lecture de la base
double ServiceTarificationImmo::appliquerCodePromo(const std::optional<Ligne>& code, double montant)
{
    // A missing or invalid code leaves the amount as it was, without an error.
    if (!code || !codePromoValide(*code))
        return montant;
    const double valeur = lireDecimal((*code)[u"valeur"]);
    if ((*code)[u"type_reduction"] == u"pourcentage")
        return arrondirCentimes(montant * (1 - valeur / 100));
    // A fixed reduction stops at zero: 50 off an amount of 30 gives 0.
    return std::max(0.0, arrondirCentimes(montant - valeur));
}
