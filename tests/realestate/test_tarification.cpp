/*
 * Checks how a stay is priced from tariff rows and how a promotional code lowers the result.
 * tarif() and code() insert rows, prix() prices a stay for the shared portee, and a test moves to
 * another property or client by changing portee between calls. Tariffs accumulate within a test,
 * so the order of inserts and deletes decides which rows compete for each expected price.
 */
#include "realestate/base_immo_test.h"
#include "realestate/services/service_tarification_immo.h"

#include <QTimeZone>

namespace {

class TarificationTest : public BaseImmoTest {
protected:
    void SetUp() override
    {
        BaseImmoTest::SetUp();
        // Client profiles steer the choice of tariff and one check reads whichever promotional
        // code comes first, so rows left by an earlier test would change results.
        for (const char* t : {"im_codes_promo", "im_clients_profils"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        b = bien("T1");
        portee.bienId = b;
        // Fixes the day against which the end date of a code is judged.
        service.definirHorloge([] { return QDate(2025, 6, 15); });
    }
    // Without bienId the row goes to b, even after portee has been moved to another property. An
    // empty date or client category is stored as NULL, meaning no limit.
    void tarif(const QString& type, double montant, int unites = 1, const QString& debut = {}, const QString& fin = {},
               std::optional<qint64> bienId = std::nullopt, const QString& categorieClient = {})
    {
        inserer("INSERT INTO im_tarifs (bien_id, type_tarif, montant, unites_incluses, categorie_client, date_debut, date_fin, actif) "
                "VALUES (:b, :t, :m, :u, :cc, :d, :f, 1)",
                {{"b", bienId.value_or(b)},
                 {"t", type},
                 {"m", montant},
                 {"u", unites},
                 {"cc", categorieClient.isEmpty() ? QVariant() : QVariant(categorieClient)},
                 {"d", debut.isEmpty() ? QVariant() : QVariant(debut)},
                 {"f", fin.isEmpty() ? QVariant() : QVariant(fin)}});
    }
    double prix(const QString& arrivee, const QString& depart, bool horaire = false, std::optional<double> defaut = std::nullopt)
    {
        return service.prixSejour(QDateTime::fromString(arrivee, Qt::ISODate), QDateTime::fromString(depart, Qt::ISODate), portee,
                                  defaut, horaire);
    }
    // Reads the row back from the database, since the service takes a code as a database row. The
    // counter gives each one a distinct name.
    Ligne code(const QString& type, double valeur, const QString& fin = {}, std::optional<int> max = std::nullopt, int usage = 0)
    {
        const qint64 id = inserer("INSERT INTO im_codes_promo (code, actif, type_reduction, valeur, date_fin, usage_max, usage_actuel) "
                                  "VALUES (:c, 1, :t, :v, :f, :m, :u)",
                                  {{"c", QStringLiteral("C%1").arg(++codes)},
                                   {"t", type},
                                   {"v", valeur},
                                   {"f", fin.isEmpty() ? QVariant() : QVariant(fin)},
                                   {"m", max ? QVariant(*max) : QVariant()},
                                   {"u", usage}});
        return base().requete("SELECT * FROM im_codes_promo WHERE id = :i", {{"i", id}}).first();
    }

    ServiceTarificationImmo service{base()};
    PorteeTarif portee;
    qint64 b = 0;
    int codes = 0;
};

TEST_F(TarificationTest, JourParJour)
{
    // 2025-06-13 is a Friday.
    tarif("nuit", 10000);
    tarif("weekend", 15000);
    // A started day is charged in full.
    EXPECT_EQ(prix("2025-06-11T10:00:00", "2025-06-11T12:00:00"), 10000);             // two hours: one day
    // Two of the three days at the weekend price and one at the night price: 15000 + 15000 +
    // 10000.
    EXPECT_EQ(prix("2025-06-13T12:00:00", "2025-06-16T12:00:00"), 40000);             // Friday to Monday noon
    // Days are blocks of 24 hours from arrival, rounded up: 45 / 24 gives 2, and 50 / 24 just
    // below gives 3.
    EXPECT_EQ(prix("2025-06-09T14:00:00", "2025-06-11T11:00:00"), 20000);             // 45 hours: two days
    EXPECT_EQ(prix("2025-06-09T14:00:00", "2025-06-11T16:00:00"), 30000);             // 50 hours: three days
    // Without this, weekend days inside the ten-day stay would take their own price instead of
    // going into the weekly package.
    base().executer("DELETE FROM im_tarifs WHERE type_tarif = 'weekend'");
    tarif("semaine", 60000, 7);
    // One package of 7 days at 60000 plus 3 nights at 10000.
    EXPECT_EQ(prix("2025-06-02T12:00:00", "2025-06-12T12:00:00"), 90000);             // ten week days
    tarif("saison", 25000, 1, "2025-06-02", "2025-06-03");
    tarif("jour_ferie", 50000, 1, "2025-06-02", "2025-06-02");
    // 2 June matches both rows and takes the holiday's 50000; 3 June, the last day of the season,
    // takes 25000.
    EXPECT_EQ(prix("2025-06-02T12:00:00", "2025-06-04T12:00:00"), 75000);             // holiday over season
    // Another property's room-less tariff never prices this one; no row, no fallback: 0.
    const qint64 autre = bien("T2");
    tarif("nuit", 99999, 1, {}, {}, autre);
    portee.bienId = bien("T3");
    EXPECT_EQ(prix("2025-06-09T12:00:00", "2025-06-10T12:00:00"), 0);
    EXPECT_EQ(prix("2025-06-09T12:00:00", "2025-06-10T12:00:00", false, 12000), 12000);
    // A night tariff valid from the third day prices nothing: packages are looked up on arrival.
    tarif("nuit", 8000, 1, "2025-06-11", {}, portee.bienId);
    EXPECT_EQ(prix("2025-06-09T12:00:00", "2025-06-12T12:00:00"), 0);
    // A client category picks its own row; a client without category does not.
    tarif("nuit", 5000, 1, {}, {}, autre, "VIP");
    portee.bienId = autre;
    portee.clientId = client();
    EXPECT_EQ(prix("2025-06-09T12:00:00", "2025-06-10T12:00:00"), 99999);
    // Only the profile is added between the two calls, so the drop from 99999 to 5000 comes from
    // the client's category.
    inserer("INSERT INTO im_clients_profils (client_id, categorie_tarifaire) VALUES (:c, 'VIP')", {{"c", *portee.clientId}});
    EXPECT_EQ(prix("2025-06-09T12:00:00", "2025-06-10T12:00:00"), 5000);

    // The same week priced across a daylight-saving change and away from it.
    portee = PorteeTarif{.bienId = b};
    const QTimeZone paris("Europe/Paris");
    // Paris clocks go forward on 30 March 2025, so this week lasts 167 hours instead of 168. Both
    // must count as seven days, one weekly package of 60000.
    const double dst = service.prixSejour(QDateTime(QDate(2025, 3, 28), QTime(12, 0), paris), QDateTime(QDate(2025, 4, 4), QTime(12, 0), paris),
                                          portee, std::nullopt, false);
    const double normal = service.prixSejour(QDateTime(QDate(2025, 3, 14), QTime(12, 0), paris),
                                             QDateTime(QDate(2025, 3, 21), QTime(12, 0), paris), portee, std::nullopt, false);
    EXPECT_EQ(dst, normal);
    EXPECT_EQ(normal, 60000);
}

TEST_F(TarificationTest, HoraireEtCodesPromo)
{
    tarif("heure", 2000);
    tarif("jour", 20000);
    // Half an hour is charged as one full hour, the minimum. Beyond that, time is proportional:
    // 1.5 hours x 2000 = 3000.
    EXPECT_EQ(prix("2025-06-09T10:00:00", "2025-06-09T10:30:00", true), 2000);
    EXPECT_EQ(prix("2025-06-09T10:00:00", "2025-06-09T11:30:00", true), 3000);
    // 36 hours are charged as 1.5 days at 20000, not as 36 hours at 2000, which would be 72000.
    EXPECT_EQ(prix("2025-06-09T10:00:00", "2025-06-10T22:00:00", true), 30000);
    base().executer("DELETE FROM im_tarifs WHERE type_tarif = 'heure'");
    // With no hourly tariff left, two hours cost a full day.
    EXPECT_EQ(prix("2025-06-09T10:00:00", "2025-06-09T12:00:00", true), 20000);

    EXPECT_EQ(service.appliquerCodePromo(code("pourcentage", 10), 90000), 81000);
    // A reduction larger than the price stops at 0 rather than going negative.
    EXPECT_EQ(service.appliquerCodePromo(code("montant", 100000), 90000), 0);
    // Used 3 times out of 3: an exhausted code leaves the price unchanged instead of raising an
    // error.
    EXPECT_EQ(service.appliquerCodePromo(code("pourcentage", 10, {}, 3, 3), 90000), 90000);
    // On 15 June a code that ended on the 14th has no effect, while one ending on the 15th still
    // works that day.
    EXPECT_EQ(service.appliquerCodePromo(code("pourcentage", 10, "2025-06-14"), 90000), 90000);
    EXPECT_EQ(service.appliquerCodePromo(code("pourcentage", 10, "2025-06-15"), 90000), 81000);
    EXPECT_EQ(service.appliquerCodePromo(std::nullopt, 90000), 90000);
    Ligne inactif = code("montant", 1);
    base().executer("UPDATE im_codes_promo SET actif = 0");
    // The row is read again because one fetched before the update would still say active. Every
    // code is now off, so any row will do.
    EXPECT_EQ(service.appliquerCodePromo(base().requete("SELECT * FROM im_codes_promo LIMIT 1").first(), 90000), 90000);
    // With no package to draw on, three units cost 0.
    EXPECT_EQ(ServiceTarificationImmo::decomposerForfaits({}, 3, 0), 0);
}

} // namespace
