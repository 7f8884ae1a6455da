/*
 * Drives ServiceLocations against a real database and checks both what it returns and what it
 * leaves in the tables. Tests mostly build a request with nouvelle(), pass it to creerLocation()
 * and then compare the refusal text, or read leases, due dates and contracts back in SQL. Creation
 * is expected to write the lease, its schedule and its contract together, to mark the property
 * occupied, and to write nothing when refused. The session's rights matter too, so tests that
 * change them do so after their other writes. The concurrency test opens separate connections,
 * because locks and numbering only show their effect between connections.
 */
#include "realestate/base_immo_test.h"
#include "realestate/services/service_locations.h"

#include "kit/documents/lecture_tableur.h"
#include "support/montants_hostiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

namespace {

class LocationsTest : public BaseImmoTest {
protected:
    // Bound to the fixture's own connection. Tests that simulate several workstations build their
    // own ServiceLocations on other connections instead of using this one.
    ServiceLocations service{base()};
    // A request valid as it stands, so a test changes just the field it is about. Each due date it
    // produces is worth 150000 + 10000 = 160000, and passing std::nullopt as the end makes the
    // lease open-ended.
    NouvelleLocation nouvelle(qint64 bienId, qint64 clientId, const QString& debut = "2025-01-01",
                              std::optional<QString> fin = QStringLiteral("2025-12-31"))
    {
        return {.clientId = clientId, .bienId = bienId, .dateDebut = debut, .dateFin = fin, .loyer = 150000, .charges = 10000,
                .depot = 300000, .jourEcheance = 1};
    }
    // Gives the schedule as "number date" strings in number order, for example "1 2025-11-15", so
    // one list comparison checks count, numbering and dates together.
    QStringList echeances(const QString& numero)
    {
        QStringList l;
        for (const Ligne& r : base().requete("SELECT e.numero_echeance, e.date_echeance, e.montant FROM im_echeances_loyer e JOIN "
                                             "im_locations l ON l.id = e.location_id WHERE l.numero_contrat = :n ORDER BY "
                                             "e.numero_echeance",
                                             {{"n", numero}}))
            l << r[u"numero_echeance"] + u' ' + r[u"date_echeance"];
        return l;
    }
    // Leases whose contract is missing or does not carry the lease's number (reference and first line).
    QString contratsSansLeurNumero()
    {
        // The LEFT JOIN keeps leases without a contract, which then show up through c.id IS NULL.
        // The count comes back as text, so callers expect "0".
        return texte("SELECT COUNT(*) FROM im_locations l LEFT JOIN im_contrats c ON c.location_id = l.id WHERE "
                     "l.numero_contrat NOT LIKE 'LOC-%' OR c.id IS NULL OR c.reference <> CONCAT('CTR-', l.numero_contrat) OR "
                     "SUBSTRING_INDEX(c.clauses, '\n', 1) <> CONCAT('CONTRAT DE LOCATION N° ', l.numero_contrat)");
    }
    // By default the licence expiry is a null QVariant, stored as NULL. A driver without an expiry
    // date counts as assignable, as the first lease in ChauffeursDisponibles relies on.
    qint64 chauffeur(const QString& statut = "disponible", const QVariant& expiration = {})
    {
        return inserer("INSERT INTO im_chauffeurs (nom, prenom, statut, date_expiration_permis) VALUES ('Traoré', 'Issa', :s, :e)",
                       {{"s", statut}, {"e", expiration}});
    }
};

TEST_F(LocationsTest, Echeanciers)
{
    struct Cas {
        QString debut;
        std::optional<QString> fin;
        int jour;
        int nombre;
        QString premiere, derniere;
    };
    // The first due date is taken in the start month even when its day is already past: a lease
    // from 10 March with day 5 starts on 5 March. Open-ended leases run to the same month a year
    // later, so March to March gives 13 dates. The end date is inclusive (15 February is kept),
    // and a due day after the end, the 28th for a lease ending on the 25th, gives none.
    const QList<Cas> cas{
        {"2025-01-01", QStringLiteral("2025-12-31"), 1, 12, "2025-01-01", "2025-12-01"},
        {"2025-03-10", std::nullopt, 5, 13, "2025-03-05", "2026-03-05"},
        {"2025-01-20", QStringLiteral("2025-01-25"), 28, 0, {}, {}},
        {"2025-11-15", QStringLiteral("2026-02-15"), 15, 4, "2025-11-15", "2026-02-15"},
    };
    for (const Cas& c : cas) {
        const auto fin = c.fin ? std::optional<QDate>(QDate::fromString(*c.fin, Qt::ISODate)) : std::nullopt;
        const QList<QDate> d = datesEcheances(QDate::fromString(c.debut, Qt::ISODate), fin, c.jour);
        // Fatal on purpose: with a wrong size, first() and last() below could be called on an
        // empty list.
        ASSERT_EQ(d.size(), c.nombre) << c.debut.toStdString();
        if (c.nombre) {
            EXPECT_EQ(d.first().toString(Qt::ISODate), c.premiere);
            EXPECT_EQ(d.last().toString(Qt::ISODate), c.derniere);
        }
    }
    // Written once at creation, rent plus charges each.
    NouvelleLocation n = nouvelle(bien("E1"), client(), "2025-11-15", QStringLiteral("2026-02-15"));
    n.jourEcheance = 15;
    const QString numero = service.creerLocation(n);
    EXPECT_EQ(echeances(numero), (QStringList{"1 2025-11-15", "2 2025-12-15", "3 2026-01-15", "4 2026-02-15"}));
    // DISTINCT folds identical rows into one, so a single value proves that the four due dates
    // share amount, paid amount and status. One differing row would add a second, comma-separated
    // entry.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(DISTINCT CONCAT(montant, '/', montant_paye, '/', statut)) FROM im_echeances_loyer"),
              "160000.00/0.00/a_venir");
    EXPECT_EQ(texte("SELECT statut FROM im_biens WHERE code = 'E1'"), "occupe");
}

TEST_F(LocationsTest, ControlesEtRefus)
{
    // One property serves every refused request below. That works because a refusal leaves it
    // available; an accepted request would occupy it and change the message of the cases after it.
    const qint64 b = bien("C1");
    const qint64 c = client();
    struct Cas {
        std::function<void(NouvelleLocation&)> changer;
        QString message;
    };
    // Each case spoils one field of a valid request. The end date " 2025-01-01 " checks two
    // things: the spaces are trimmed, otherwise the message would be about an invalid date, and an
    // end equal to the start is refused.
    const QList<Cas> cas{
        {[](NouvelleLocation& n) { n.clientId.reset(); }, "Le client est requis."},
        {[](NouvelleLocation& n) { n.bienId.reset(); }, "Le bien est requis."},
        {[](NouvelleLocation& n) { n.dateDebut = "2025-02-29"; }, "La date de début est invalide (AAAA-MM-JJ)."},
        {[](NouvelleLocation& n) { n.dateFin = "2025-13-01"; }, "La date de fin est invalide (AAAA-MM-JJ)."},
        {[](NouvelleLocation& n) { n.dateFin = " 2025-01-01 "; }, "La date de fin doit être postérieure à la date de début."},
        {[](NouvelleLocation& n) { n.loyer = -1; }, "Les montants ne peuvent pas être négatifs."},
        {[](NouvelleLocation& n) { n.jourEcheance = 29; }, "Le jour d'échéance doit être compris entre 1 et 28."},
        {[](NouvelleLocation& n) { n.jourEcheance = 0; }, "Le jour d'échéance doit être compris entre 1 et 28."},
        {[](NouvelleLocation& n) { n.clientId = 999999; }, "Client introuvable."},
        {[](NouvelleLocation& n) { n.bienId = 999999; }, "Bien introuvable."},
        {[](NouvelleLocation& n) { n.chauffeurId = 999999; }, "Chauffeur introuvable."},
    };
    for (const Cas& k : cas) {
        NouvelleLocation n = nouvelle(b, c);
        k.changer(n);
        EXPECT_EQ(refus([&] { service.creerLocation(n); }), k.message);
    }
    // The label is the start of the expected message, so a refusal that blames the wrong amount
    // fails too.
    const QList<QPair<const char*, std::function<void(NouvelleLocation&, double)>>> montants{
        {"Le loyer mensuel", [](NouvelleLocation& n, double v) { n.loyer = v; }},
        {"Les charges mensuelles", [](NouvelleLocation& n, double v) { n.charges = v; }},
        {"Le dépôt de garantie", [](NouvelleLocation& n, double v) { n.depot = v; }},
    };
    for (const auto& [libelle, changer] : montants)
        for (const MontantHostile& h : montantsHostiles) {
            NouvelleLocation n = nouvelle(b, c);
            changer(n, h.valeur);
            EXPECT_TRUE(estRefusMontant(refus([&] { service.creerLocation(n); }), QString::fromUtf8(libelle))) << libelle << " " << h.texte;
        }
    // Counts cannot be negative, so a zero sum means all three tables are empty: no refused
    // request left a partial lease behind.
    EXPECT_EQ(compter("im_locations") + compter("im_echeances_loyer") + compter("im_contrats"), 0);
    EXPECT_EQ(texte("SELECT statut FROM im_biens WHERE id = :i", {{"i", b}}), "disponible");

    // 29 February exists in 2024, unlike the 2025 date refused above, and the surrounding spaces
    // are accepted. This is the first creation to succeed here, so the same property is occupied
    // for the next line.
    EXPECT_FALSE(service.creerLocation(nouvelle(b, c, " 2024-02-29 ")).isEmpty());
    EXPECT_EQ(refus([&] { service.creerLocation(nouvelle(b, c)); }), "Ce bien n'est pas disponible (statut actuel : occupe).");

    // A stay on one of its rooms blocks a property marked free.
    const qint64 b2 = bien("C2");
    const qint64 ch = inserer("INSERT INTO im_chambres (bien_id, numero, capacite, statut) VALUES (:b, '1', 1, 'libre')", {{"b", b2}});
    // The stay runs from 1 to 3 June 2025, inside the default lease year, so the first lease
    // overlaps it. The one starting on 4 June does not, and its success also shows that the
    // refusal left the property available.
    inserer("INSERT INTO im_reservations (client_id, bien_id, chambre_id, date_arrivee_prevue, date_depart_prevue, statut) VALUES "
            "(:c, :b, :ch, '2025-06-01 14:00', '2025-06-03 11:00', 'confirmee')",
            {{"c", c}, {"b", b2}, {"ch", ch}});
    EXPECT_EQ(refus([&] { service.creerLocation(nouvelle(b2, c)); }), "Ce bien est déjà loué ou réservé sur la période demandée.");
    EXPECT_FALSE(service.creerLocation(nouvelle(b2, c, "2025-06-04", QStringLiteral("2025-12-31"))).isEmpty())
        << "a lease starting after the stay";

    // The request is valid apart from the session: with nobody connected, the refusal is about the
    // missing right.
    deconnecter();
    EXPECT_EQ(refus([&] { service.creerLocation(nouvelle(bien("C3"), c)); }), refusDroit);
}

TEST_F(LocationsTest, ChauffeursDisponibles)
{
    const qint64 c = client();
    const qint64 d = chauffeur();
    NouvelleLocation premiere = nouvelle(bien("D1"), c, "2025-01-01", QStringLiteral("2025-06-30"));
    premiere.chauffeurId = d;
    service.creerLocation(premiere);
    // Starts on 30 June, the very day the first lease ends, and must pass: for a driver, the end
    // day of one lease does not clash with the start of the next. Having no end date, it then
    // keeps him busy for good, which the 2040 lease runs into.
    NouvelleLocation suivante = nouvelle(bien("D2"), c, "2025-06-30", std::nullopt);
    suivante.chauffeurId = d;
    EXPECT_EQ(refus([&] { service.creerLocation(suivante); }), "") << "free the day the other lease ends";
    NouvelleLocation plusTard = nouvelle(bien("D3"), c, "2040-01-01", std::nullopt);
    plusTard.chauffeurId = d;
    EXPECT_EQ(refus([&] { service.creerLocation(plusTard); }), "Ce chauffeur n'est pas disponible sur la période demandée.")
        << "busy under an open-ended lease";

    const QString assignable = "Ce chauffeur n'est pas assignable (statut indisponible/inactif ou permis expiré).";
    // The same request and property are reused three times. The first two attempts are refused and
    // leave D4 available, so the third can succeed.
    NouvelleLocation n = nouvelle(bien("D4"), c);
    n.chauffeurId = chauffeur("inactif");
    EXPECT_EQ(refus([&] { service.creerLocation(n); }), assignable);
    // Expiry dates are computed from the server's current date, so the limit between yesterday and
    // today holds whatever day the test runs.
    n.chauffeurId = chauffeur("disponible", texte("SELECT CURDATE() - INTERVAL 1 DAY"));
    EXPECT_EQ(refus([&] { service.creerLocation(n); }), assignable);
    // Also shows that en_mission, unlike inactif, does not prevent the assignment.
    n.chauffeurId = chauffeur("en_mission", texte("SELECT CURDATE()"));
    EXPECT_EQ(refus([&] { service.creerLocation(n); }), "") << "a licence ending today is valid";

    // Reservations that no longer block leave the driver free.
    const qint64 libre = chauffeur();
    // The stays cover January 2026 and overlap the lease starting on 10 January, so only their
    // status can leave the driver free. They are placed on another property than D5, which keeps
    // the property check out of the result.
    for (const char* s : {"checkout", "annulee", "no_show", "expiree"})
        inserer("INSERT INTO im_reservations (client_id, bien_id, chauffeur_id, date_arrivee_prevue, date_depart_prevue, statut) "
                "VALUES (:c, 1, :d, '2026-01-01', '2026-02-01', :s)",
                {{"c", c}, {"d", libre}, {"s", QString::fromLatin1(s)}});
    NouvelleLocation r = nouvelle(bien("D5"), c, "2026-01-10", QStringLiteral("2026-03-01"));
    r.chauffeurId = libre;
    EXPECT_EQ(refus([&] { service.creerLocation(r); }), "");
}

TEST_F(LocationsTest, NumerosEtContrat)
{
    const qint64 c = client("Aya « Koffi »");
    // Read from the server so the prefix matches the day under which im_compteurs_locations keeps
    // its counter.
    const QString jour = texte("SELECT DATE_FORMAT(CURDATE(), '%Y%m%d')");
    const QString prefixe = "LOC-" + jour + "-";
    EXPECT_EQ(service.creerLocation(nouvelle(bien("N1"), c)), prefixe + "0001");
    // A number already taken (typed elsewhere) is skipped.
    inserer("INSERT INTO im_locations (numero_contrat, client_id, bien_id, date_debut, statut, created_at) VALUES (:n, :c, 1, "
            "'2025-01-01', 'termine', '2020-01-01')",
            {{"n", prefixe + "0002"}, {"c", c}});
    // The row holding 0002 has a created_at in 2020, so it must be found by its number and not by
    // its creation day. The counter then stores 3, the number really given, rather than 2.
    EXPECT_EQ(service.creerLocation(nouvelle(bien("N2"), c)), prefixe + "0003");
    EXPECT_EQ(texte("SELECT dernier FROM im_compteurs_locations WHERE jour = CURDATE()"), "3");
    // This row was inserted without a contract and would be counted by contratsSansLeurNumero().
    // Removing it does not free its number either: the next lease gets 0004, because the counter
    // only moves forward.
    base().executer("DELETE FROM im_locations WHERE numero_contrat = :n", {{"n", prefixe + "0002"}});
    EXPECT_EQ(contratsSansLeurNumero(), "0");

    NouvelleLocation n = nouvelle(bien("N3"), c, "2025-03-10", std::nullopt);
    // The half unit shows the rounding in the contract text, where 150000.50 becomes 150001.
    n.loyer = 150000.50;
    n.depot = 0;
    n.renouvellementAuto = true;
    const QString numero = service.creerLocation(n);
    EXPECT_EQ(numero, prefixe + "0004");
    const QStringList lignes = texte("SELECT clauses FROM im_contrats c JOIN im_locations l ON l.id = c.location_id WHERE "
                                     "l.numero_contrat = :n",
                                     {{"n", numero}})
                                   .split(u'\n');
    ASSERT_EQ(lignes.size(), 16);
    EXPECT_EQ(lignes[0], "CONTRAT DE LOCATION N° " + numero);
    EXPECT_EQ(lignes[2], "Entre le bailleur et Aya « Koffi », ci-après désigné « le locataire ».");
    EXPECT_EQ(lignes[4], "Bien loué : Villa N3 (N3)");
    EXPECT_EQ(lignes[5], "Adresse : Rue 12, Cocody");
    EXPECT_EQ(lignes[7], "Date de début : 10/03/2025");
    EXPECT_EQ(lignes[8], "Durée indéterminée, renouvellement automatique.");
    EXPECT_EQ(lignes[10], "Loyer mensuel : 150001");
    EXPECT_EQ(lignes[11], "Charges mensuelles : 10000");
    EXPECT_EQ(lignes[12], "Dépôt garantie : 0");
    EXPECT_EQ(lignes[13], "Échéance de paiement : le 1 de chaque mois.");
    EXPECT_TRUE(lignes[15].startsWith("Le locataire s'engage"));
    for (int i : {1, 3, 6, 9, 14})
        EXPECT_TRUE(lignes[i].isEmpty()) << i;
    EXPECT_EQ(texte("SELECT CONCAT(reference, '|', statut_signature) FROM im_contrats c JOIN im_locations l ON l.id = "
                    "c.location_id WHERE l.numero_contrat = :n",
                    {{"n", numero}}),
              "CTR-" + numero + "|genere");

    // With an end date line 9 gives it, whatever the renewal flag; no renewal otherwise.
    Ligne l = base().requete("SELECT * FROM im_locations WHERE numero_contrat = :n", {{"n", prefixe + "0001"}}).first();
    const Ligne b = base().requete("SELECT * FROM im_biens WHERE code = 'N1'").first();
    EXPECT_EQ(ServiceLocations::redigerContrat(l, l[u"numero_contrat"], "X", b).split(u'\n')[8], "Date de fin : 31/12/2025");
    base().executer("UPDATE im_locations SET date_fin = NULL WHERE numero_contrat = :n", {{"n", prefixe + "0001"}});
    l = base().requete("SELECT * FROM im_locations WHERE numero_contrat = :n", {{"n", prefixe + "0001"}}).first();
    EXPECT_EQ(ServiceLocations::redigerContrat(l, l[u"numero_contrat"], "X", b).split(u'\n')[8], "Durée indéterminée, renouvellement non automatique.");
}

TEST_F(LocationsTest, CoursesEntrePostes)
{
    const qint64 c = client();
    // Eight workstations at once: distinct numbers, all written.
    QList<qint64> biens;
    for (int i = 0; i < 8; ++i)
        biens << bien(QStringLiteral("P%1").arg(i));
    // Sized beforehand so that each run writes its own index and the list never grows while the
    // threads are working.
    QStringList numeros(8);
    const QStringList erreurs = course(8, [&](BaseDonnees& b, int i) {
        numeros[i] = ServiceLocations(b).creerLocation(nouvelle(biens[i], c, "2025-01-01", std::nullopt));
    });
    // course() gives one message per run, empty on success, so eight empty strings mean that
    // nobody was refused and no run failed on a lock.
    EXPECT_EQ(erreurs, QStringList(8));
    // Which workstation gets which number is not determined, so the comparison is made on the
    // sorted list. Zero padding makes text order match numeric order.
    numeros.sort();
    const QString prefixe = "LOC-" + texte("SELECT DATE_FORMAT(CURDATE(), '%Y%m%d')") + "-000";
    EXPECT_EQ(numeros, (QStringList{prefixe + "1", prefixe + "2", prefixe + "3", prefixe + "4", prefixe + "5", prefixe + "6",
                                    prefixe + "7", prefixe + "8"}));
    EXPECT_EQ(contratsSansLeurNumero(), "0");
    // Open-ended from January 2025 with day 1: January to January is 13 due dates per lease, 104
    // in all.
    EXPECT_EQ(compter("im_echeances_loyer"), 8 * 13);

    // Eight leases on one property: one is written, the others see it occupied; a lease against a stay written at
    // the same moment.
    const qint64 b1 = bien("Q1");
    QStringList r = course(8, [&](BaseDonnees& b, int) { ServiceLocations(b).creerLocation(nouvelle(b1, c)); });
    r.sort();
    // The seven losers must get the ordinary business message, not a database error. Sorting puts
    // the winner's empty string first, hence the prepend.
    QStringList attendues(7, QStringLiteral("Ce bien n'est pas disponible (statut actuel : occupe)."));
    attendues.prepend(QString());
    EXPECT_EQ(r, attendues) << r.join(u'|').toStdString();
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM im_locations WHERE bien_id = %1").arg(b1)), "1");
    // A stay written on the property while the lease waits for its lock.
    const qint64 b2 = bien("Q2");
    {
        BaseDonnees autre, poste;
        autre.connecter(parametresBase());
        poste.connecter(parametresBase());
        QString resultat = "pas lancé";
        // Optional because the thread has to start inside the transaction but be joined outside
        // it.
        std::optional<std::thread> t;
        autre.transaction([&](ConnexionTransaction& cx) {
            // Holds the property row until the transaction ends, which makes the competing lease
            // wait at that point.
            cx.executer("SELECT id FROM im_biens WHERE id = :b FOR UPDATE", {{"b", b2}});
            cx.executer("INSERT INTO im_reservations (client_id, bien_id, date_arrivee_prevue, date_depart_prevue, statut) VALUES "
                        "(:c, :b, '2025-02-01', '2025-02-05', 'en_attente')",
                        {{"c", c}, {"b", b2}});
            t.emplace([&] { resultat = refus([&] { ServiceLocations(poste).creerLocation(nouvelle(b2, c)); }); });
            // Leaves the other thread time to reach the lock before the commit. A service that
            // looked for stays before locking the property would not see this uncommitted one and
            // would write the lease.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        });
        // Must stay after the transaction: joined inside it, this thread would wait for a lease
        // that is itself waiting for the lock held here.
        t->join();
        EXPECT_EQ(resultat, "Ce bien est déjà loué ou réservé sur la période demandée.");
    }
    // One driver on two properties at once: one lease gets him.
    const qint64 d = lireEntier(texte("SELECT id FROM im_chauffeurs LIMIT 1"));
    // Reuses an existing driver if there is one, an id of 0 being treated as none.
    const qint64 chauffeur = d ? d : inserer("INSERT INTO im_chauffeurs (nom, statut) VALUES ('Koné', 'disponible')");
    const qint64 b3 = bien("Q3"), b4 = bien("Q4");
    // The callback receives no index, so this counter sends the first caller to Q3 and the other
    // to Q4. With different properties, the property's status cannot settle the race; the driver
    // check has to.
    std::atomic<int> rang{0};
    r = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) {
        NouvelleLocation n = nouvelle(rang++ == 0 ? b3 : b4, c);
        n.chauffeurId = chauffeur;
        ServiceLocations(b).creerLocation(n);
        return QString();
    });
    r.sort();
    EXPECT_EQ(r, (QStringList{"", "Ce chauffeur n'est pas disponible sur la période demandée."}));
}

TEST_F(LocationsTest, ListeEtExport)
{
    const qint64 c = client();
    service.creerLocation(nouvelle(bien("X1"), c, "2025-01-01", std::nullopt));
    const qint64 id = inserer("INSERT INTO im_locations (numero_contrat, client_id, bien_id, date_debut, loyer_mensuel, statut) "
                              "VALUES ('LOC-OLD', :c, 1, '2024-05-02', 90000.5, 'en_attente')",
                              {{"c", c}});
    EXPECT_EQ(service.listerLocations(QStringLiteral("en_attente")).size(), 1);
    // The inserted lease starts in 2024, before the other one, yet comes first: newest refers to
    // when it was recorded, not to its start date.
    EXPECT_EQ(service.listerLocations(std::nullopt).first()[u"id"], QString::number(id)) << "newest first";

    QTemporaryDir dossier;
    // Sends the exports to a temporary folder, so the file count below sees nothing but this
    // test's files.
    qputenv("CORVELLE_DOSSIER_TELECHARGEMENTS", dossier.path().toUtf8());
    const QString chemin = service.exporterLocations(std::nullopt);
    const QString second = service.exporterLocations(std::nullopt);
    EXPECT_NE(chemin, second) << "an existing file is never replaced";
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QStringList> lignes = lireLignesTableur(f.readAll(), chemin);
    // The list and its export need the page's right, the new lease form's choices its button's.
    connecterAvec({"immobilier.locations.manage"});
    EXPECT_EQ(refus([&] { service.listerLocations(std::nullopt); }), refusDroit);
    EXPECT_EQ(refus([&] { service.exporterLocations(std::nullopt); }), refusDroit);
    // Still the two files from before: a refused export does not leave one behind.
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files).size(), 2);
    connecterAvec({"immobilier.locations.view"});
    for (const auto& lire : std::initializer_list<std::function<void()>>{
             [&] { service.choixClients(); }, [&] { service.choixBiensDisponibles(); }, [&] { service.choixChauffeursDisponibles(); }})
        EXPECT_EQ(refus(lire), refusDroit);
    qunsetenv("CORVELLE_DOSSIER_TELECHARGEMENTS");
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(lignes[0].first(), "N° Contrat");
    // Columns 4 to 7 are start, end, status and rent. Dates are written day first, the status gets
    // a capital, and the rent keeps its decimals, unlike in the contract text.
    EXPECT_EQ(lignes[1].mid(4, 4), (QStringList{"02/05/2024", "", "En_attente", "90000.5"}));
    EXPECT_EQ(lignes[2][5], "") << "open-ended: empty end date";
    EXPECT_EQ(lignes[2][6], "Actif");
}

} // namespace
