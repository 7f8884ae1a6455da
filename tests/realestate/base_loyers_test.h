/*
 * Extends the real-estate fixture with an accounting state that is the same for each test: no
 * entries, blank account settings, active accounts and journals, and one fiscal year. On top of
 * it, location creates a lease through ServiceLocations, so the schedule comes from the service,
 * while owners are inserted directly. The remaining helpers read back what the services wrote,
 * such as an instalment's id or the ledger lines of a document. The dates derive from aujourdhui,
 * which SetUp fills, so the lease helper works only after SetUp has run.
 */
#pragma once

// The rent-collection suites: leases with their schedule, owners with a rate,
// one open fiscal year covering the database's today, an empty ledger.

#include "realestate/base_immo_test.h"
#include "realestate/services/service_locations.h"

#include <QDate>

// Built from droitsImmo, which must therefore be defined before it, in the header included above.
inline const QStringList droitsLoyers = droitsImmo + QStringList{"immobilier.paiements.manage", "immobilier.factures.manage",
                                                                "immobilier.locations.resilier", "immobilier.proprietaires.view",
                                                                "immobilier.proprietaires.manage", "immobilier.recouvrement.manage"};

class BaseLoyersTest : public BaseImmoTest {
protected:
    void SetUp() override
    {
        BaseImmoTest::SetUp();
        // The base set-up has just logged in with droitsImmo alone; this second login must follow
        // it for the wider rights to hold.
        connecterAvec(droitsLoyers);
        // The ledger is emptied too, so lignes finds only entries written by the current test.
        for (const char* t : {"im_clients_profils", "im_etat_des_lieux_lignes", "im_etats_des_lieux", "im_paiements", "im_commissions",
                              "im_avance_utilisations", "im_factures", "im_facture_lignes", "im_compteurs_factures",
                              "im_proprietaires_profils", "im_reversements_proprietaires", "im_relances", "im_promesses_paiement",
                              "im_plans_paiement", "im_plan_paiement_echeances", "ecritures_comptables", "clotures_mensuelles",
                              "exercices_comptables", "compteurs_comptables", "tvas", "audit_logs"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        // Settings, accounts and journals are reset rather than deleted, since their rows belong
        // to the schema's starting data. A test that needs an account sets it with
        // parametreComptable.
        base().executer(QStringLiteral("UPDATE configurations_comptables SET valeur = '' WHERE categorie = 'comptes'"));
        // The fiscal years have just been deleted, so an id kept here from an earlier test would
        // name a year that is gone.
        base().executer(QStringLiteral("UPDATE configurations_comptables SET valeur = '0' WHERE cle = 'exercice_encours_id'"));
        base().executer(QStringLiteral("UPDATE plans_comptables SET is_actif = 1"));
        base().executer(QStringLiteral("UPDATE journaux SET is_actif = 1"));
        // Read from the database and not from the local clock, so that dates computed here agree
        // with CURDATE() and NOW() in SQL.
        aujourdhui = QDate::fromString(texte(QStringLiteral("SELECT CURDATE()")), Qt::ISODate);
        // With a today of 2026-03-14 the year runs from 2026-01-01 to 2026-12-31 and is open.
        exercice = inserer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at, "
                                          "updated_at) VALUES ('Exercice', :d, :f, 0, NOW(), NOW())"),
                           {{"d", QStringLiteral("%1-01-01").arg(aujourdhui.year())},
                            {"f", QStringLiteral("%1-12-31").arg(aujourdhui.year())}});
    }

    // A lease of `loyer` a month, from the first of the month a year ago, on a
    // new property of `proprietaire` (none by default); returns its id.
    qint64 location(double loyer = 100000, std::optional<qint64> proprietaire = std::nullopt, qint64 clientId = 0)
    {
        // A clientId of 0 stands for the default customer, shared by the leases of a test that
        // name no other.
        const qint64 c = clientId ? clientId : client();
        const qint64 b = bien(QStringLiteral("B%1").arg(++biens_));
        // The owner is set before the lease is created, so the service already finds it on the
        // property.
        if (proprietaire)
            base().executer(QStringLiteral("UPDATE im_biens SET proprietaire_id = :p WHERE id = :b"), {{"p", *proprietaire}, {"b", b}});
        NouvelleLocation n;
        n.clientId = c;
        n.bienId = b;
        // The start is one month before today. addMonths falls back to the last day of a shorter
        // month: from 2026-03-31 it gives 2026-02-28.
        n.dateDebut = formaterIso(aujourdhui.addMonths(-1));
        n.loyer = loyer;
        n.jourEcheance = 5;
        ServiceLocations(base()).creerLocation(n);
        // The property was made for this call, so it has a single lease and its id is enough to
        // find it.
        return lireEntier(texte(QStringLiteral("SELECT id FROM im_locations WHERE bien_id = :b"), {{"b", b}}));
    }
    qint64 proprietaire(std::optional<double> taux)
    {
        // The counter is shared with the property codes: an owner made first is "Propriétaire 1"
        // and the lease made next gets property "B2". Both stay unique within a test.
        const qint64 p = client(QStringLiteral("Propriétaire %1").arg(++biens_));
        // No rate is stored as NULL, which is not the same as a rate of 0.
        inserer(QStringLiteral("INSERT INTO im_proprietaires_profils (client_id, taux_commission_defaut, created_at, updated_at) VALUES "
                               "(:c, :t, NOW(), NOW())"),
                {{"c", p}, {"t", taux ? QVariant(*taux) : QVariant()}});
        return p;
    }
    static qint64 echeance(qint64 location, int numero)
    {
        return lireEntier(texte(QStringLiteral("SELECT id FROM im_echeances_loyer WHERE location_id = :l AND numero_echeance = :n"),
                                {{"l", location}, {"n", numero}}));
    }
    // (account side amount) of a document's lines, in id order.
    static QStringList lignes(const QString& type, qint64 id)
    {
        QStringList r;
        // The order by id keeps the lines in the order they were written, so a test can compare
        // the whole list at once. Each item joins its three parts with single spaces.
        for (const Ligne& l : base().requete(QStringLiteral("SELECT c.numero_compte, e.sens, e.montant FROM "
                                                            "ecritures_comptables e JOIN plans_comptables c ON c.id = "
                                                            "e.plan_comptable_id WHERE e.reference_type = :t AND e.reference_id = :i "
                                                            "ORDER BY e.id"),
                                             {{"t", type}, {"i", id}}))
            r << l[u"numero_compte"] + u' ' + l[u"sens"] + u' ' + l[u"montant"];
        return r;
    }
    static void parametreComptable(const QString& cle, const QString& valeur)
    {
        // A key already present keeps its row and only valeur changes, so a test can set the same
        // key several times.
        base().executer(QStringLiteral("INSERT INTO configurations_comptables (cle, valeur, created_at, updated_at) VALUES (:c, :v, NOW(), "
                                       "NOW()) ON DUPLICATE KEY UPDATE valeur = VALUES(valeur)"),
                        {{"c", cle}, {"v", valeur}});
    }
    static QString formaterIso(const QDate& d) { return d.toString(Qt::ISODate); }

    ServiceLocations locations{base()};
    QDate aujourdhui;
    qint64 exercice = 0;

private:
    // Starts again at 0 with the new fixture object of each test, which causes no duplicate code
    // because SetUp has emptied im_biens.
    int biens_ = 0;
};
