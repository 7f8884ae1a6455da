/*
 * Gives tests of date-dependent figures a calendar that does not move: they place rows around the
 * constant jour with le, which counts in days from it. The suite set-up creates the insurance and
 * inspection tables if needed, and each test starts with these and a few other tables emptied
 * before the base clears the rest. The row makers insert directly and return the new id, taking
 * dates as text and turning each absent optional into an SQL NULL. A stay or a lease takes the id
 * of a property, so that property has to be created first.
 */
#pragma once

// The dashboard suites: a fixed "today", the vehicle records tables when the
// schema does not have them yet, and small row makers.

#include "realestate/base_immo_test.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/outils_service.h"

#include <QDate>

class BaseTableauBordTest : public BaseImmoTest {
public:
    static void SetUpTestSuite()
    {
        BaseImmoTest::SetUpTestSuite();
        if (parametresBase().database.isEmpty())
            return;
        base().executer(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS im_assurances_vehicule (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, vehicule_id BIGINT "
            "UNSIGNED NOT NULL, compagnie VARCHAR(150) NOT NULL, numero_police VARCHAR(100) NOT NULL, date_debut DATE NOT NULL, "
            "date_fin DATE NOT NULL, montant DECIMAL(18,2) NULL, type_couverture TEXT NULL, franchise DECIMAL(18,2) NULL, "
            "notes TEXT NULL, created_at TIMESTAMP NULL, updated_at TIMESTAMP NULL)"));
        base().executer(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS im_visites_techniques (id BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, vehicule_id BIGINT "
            "UNSIGNED NOT NULL, date_visite DATE NOT NULL, date_expiration DATE NOT NULL, centre VARCHAR(150) NULL, resultat "
            "VARCHAR(20) NOT NULL, cout DECIMAL(18,2) NULL, observations TEXT NULL, created_at TIMESTAMP NULL, updated_at "
            "TIMESTAMP NULL)"));
    }

protected:
    void SetUp() override
    {
        // These go before the base set-up because their rows name vehicles, properties or
        // customers that it deletes next. siTableAbsente wraps each deletion for schemas that lack
        // one of the tables.
        for (const char* t : {"im_assurances_vehicule", "im_visites_techniques", "im_factures", "im_ventes_vehicules",
                              "rh_demandes_conge"})
            siTableAbsente(0, [&] { return base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t))); });
        BaseImmoTest::SetUp();
        // Comes after the base set-up, which logs in with droitsImmo alone and would otherwise
        // have the last word.
        connecterAvec(droitsImmo + QStringList{"immobilier.dashboard"});
    }

    // Tests must hand this date to the code they call: the real date has no part in what le
    // returns. le(0) is 2027-02-10, le(-10) is 2027-01-31 and le(19) is 2027-03-01, as February
    // has 28 days that year.
    static inline const QDate jour{2027, 2, 10};
    // jour + n as AAAA-MM-JJ, with " HH:MM:00" when given.
    static QString le(int n, const QString& heure = {})
    {
        // le(1, "14:30") gives "2027-02-11 14:30:00"; the hour is passed without seconds, which
        // are added here.
        const QString d = formaterDateIso(jour.addDays(n));
        return heure.isEmpty() ? d : d + u' ' + heure + QStringLiteral(":00");
    }
    static qint64 sejour(qint64 bien, const QString& arrivee, const QString& depart, const QString& statut,
                         double total = 0, std::optional<qint64> chauffeur = {})
    {
        // The stays of a test share the default customer, so they differ by property, dates,
        // status and driver only.
        return inserer(QStringLiteral("INSERT INTO im_reservations (client_id, bien_id, chauffeur_id, date_arrivee_prevue, "
                                      "date_depart_prevue, statut, montant_total) VALUES (:c, :b, :ch, :a, :d, :s, :m)"),
                       {{"c", client()}, {"b", bien}, {"ch", chauffeur ? QVariant(*chauffeur) : QVariant()}, {"a", arrivee},
                        {"d", depart}, {"s", statut}, {"m", total}});
    }
    static qint64 location(qint64 bien, const QString& debut, const std::optional<QString>& fin, const QString& statut,
                           std::optional<qint64> chauffeur = {})
    {
        // Static, so it keeps counting from one test to the next and no two leases made in a run
        // get the same contract number.
        static int numero = 0;
        // A lease without fin is stored with a NULL date_fin, that is, open-ended. Unlike a lease
        // made by the service, it gets no schedule.
        return inserer(QStringLiteral("INSERT INTO im_locations (numero_contrat, client_id, bien_id, chauffeur_id, date_debut, "
                                      "date_fin, statut) VALUES (:n, :c, :b, :ch, :d, :f, :s)"),
                       {{"n", QStringLiteral("LOC-%1").arg(++numero)}, {"c", client()}, {"b", bien},
                        {"ch", chauffeur ? QVariant(*chauffeur) : QVariant()}, {"d", debut},
                        {"f", fin ? QVariant(*fin) : QVariant()}, {"s", statut}});
    }
    static qint64 chauffeur(const QString& nom, const std::optional<QString>& permis = {},
                            const QString& statut = QStringLiteral("disponible"), std::optional<qint64> employe = {})
    {
        // A missing permis is stored as NULL, which lets a test tell a driver without a known
        // expiry date from one whose licence has expired.
        return inserer(QStringLiteral("INSERT INTO im_chauffeurs (nom, prenom, date_expiration_permis, statut, employe_id) "
                                      "VALUES (:n, 'Yao', :p, :s, :e)"),
                       {{"n", nom}, {"p", permis ? QVariant(*permis) : QVariant()}, {"s", statut},
                        {"e", employe ? QVariant(*employe) : QVariant()}});
    }
    static qint64 vehicule(const QString& immatriculation, const QString& statutBien = QStringLiteral("disponible"),
                           std::optional<qint64> attitre = {})
    {
        // A vehicle is a property plus a row of its own, so the property comes first, with the
        // registration as its code. The id returned is that of the vehicle; sejour and location
        // need the property's, found in im_vehicules.bien_id.
        const qint64 b = bien(immatriculation, statutBien);
        return inserer(QStringLiteral("INSERT INTO im_vehicules (bien_id, immatriculation, marque, chauffeur_attitre_id) "
                                      "VALUES (:b, :i, 'Tarvel', :ch)"),
                       {{"b", b}, {"i", immatriculation}, {"ch", attitre ? QVariant(*attitre) : QVariant()}});
    }
};
