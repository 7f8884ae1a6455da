/*
 * Exercises the payroll reference tables (tax brackets, family quotients, overtime rates, approval
 * levels, countries, contributions) and the single row of payroll settings. One service handles
 * all these tables: a DescripteurTable tells it which table is meant, and the typed texts arrive
 * as field and value pairs that are checked, normalised and stored. Tests look the descriptor up
 * with table(), save entries, then read the rows back or compare the refusal message. They also
 * cover simultaneous first saves and the exemptions linked to a contribution.
 */
#include "hr/paie/service_referentiel_paie.h"

#include "hr/paie/outils_test_paie.h"

namespace {

class ReferentielPaieTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderTablesPaie(base());
        // Emptied in addition to what viderTablesPaie clears, so that rows already present can't
        // be mistaken for those a test saves.
        base().executer(QStringLiteral("DELETE FROM rh_parametres_cnps"));
        base().executer(QStringLiteral("DELETE FROM rh_workflows_approbation"));
        connecterAvec(droitsPaie);
    }
    void TearDown() override { deconnecter(); }
    // Finds a descriptor by its key and throws when there is none, so a mistyped key fails the
    // test at once. The reference points into the list given by tablesReferentielPaie(), which
    // must outlive its use.
    static const DescripteurTable& table(const char* cle)
    {
        for (const DescripteurTable& t : tablesReferentielPaie())
            if (t.cle == QLatin1String(cle))
                return t;
        throw std::logic_error("table");
    }
    ServiceReferentielPaie service{base()};
};

TEST_F(ReferentielPaieTest, ValidationTypee)
{
    const DescripteurTable& baremes = table("baremes");
    struct Cas { SaisiesChamps saisies; QString refus; };
    // Each entry is valid but for one field. The upper bracket limit must be strictly above the
    // lower one, so 100 to 100 is refused, and a whole-number field refuses "1,5" although a
    // decimal comma is accepted in amounts.
    const Cas cas[] = {
        {{{"tranche_min", "0"}, {"taux", "10"}}, "Le champ « Pays » est requis."},
        {{{"pays_id", "98765"}, {"tranche_min", "0"}, {"taux", "10"}}, "Pays introuvable."},
        {{{"pays_id", "900"}, {"taux", "10"}}, "Le champ « Tranche min » est requis."},
        {{{"pays_id", "900"}, {"tranche_min", "12.5.1"}, {"taux", "10"}}, "Le champ « Tranche min » doit être un nombre."},
        {{{"pays_id", "900"}, {"tranche_min", "-1"}, {"taux", "10"}}, "Le champ « Tranche min » doit être supérieur ou égal à 0."},
        {{{"pays_id", "900"}, {"tranche_min", "100"}, {"taux", "101"}}, "Le champ « Taux (%) » doit être inférieur ou égal à 100."},
        {{{"pays_id", "900"}, {"tranche_min", "100"}, {"tranche_max", "100"}, {"taux", "1"}},
         "Le champ « Tranche max » doit être supérieur à « Tranche min »."},
        {{{"pays_id", "900"}, {"tranche_min", "100"}, {"taux", "1"}, {"ordre", "1,5"}}, "Le champ « Ordre » doit être un entier."},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.enregistrerLigne(baremes, c.saisies); }), c.refus);
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_baremes_its")), "0");

    // Typed numbers are normalised before storage: outer blanks go, the space between thousands is
    // dropped and the comma becomes a point, so "1 200,75" is stored as 1200.75.
    EXPECT_EQ(service.enregistrerLigne(baremes, {{"pays_id", " 900 "}, {"tranche_min", "1 200,75"}, {"taux", "12,5"}}),
              QStringLiteral("Barèmes ITS : enregistré."));
    const Ligne l = base().requete(QStringLiteral("SELECT * FROM rh_baremes_its")).first();
    EXPECT_EQ(l[u"tranche_min"], QStringLiteral("1200.75"));
    // Fields left out of the entry: the upper limit stays null, meaning no value was given, while
    // the deductible share and the order fall back to 0.
    EXPECT_TRUE(l.estNul(u"tranche_max"));
    EXPECT_EQ(l[u"part_deductible"], QStringLiteral("0.00"));
    EXPECT_EQ(l[u"ordre"], QStringLiteral("0"));

    struct CasParam { const char* cle; const char* texte; const char* refus; };
    // The time needs two digits for the hour and stops before 24:00, the rounding unit starts at
    // 0.01, and the rounding mode is case sensitive: "Aucun" is refused where "aucun" is accepted.
    for (const CasParam& c : {CasParam{"heure_arrivee_prevue", "24:00", "Le champ « Heure d'arrivée prévue (HH:MM) » est invalide (HH:MM)."},
                              CasParam{"heure_arrivee_prevue", "8:00", "Le champ « Heure d'arrivée prévue (HH:MM) » est invalide (HH:MM)."},
                              CasParam{"unite_arrondi", "0", "Le champ « Unité d'arrondi » doit être supérieur ou égal à 0.01."},
                              CasParam{"mode_arrondi", "Aucun", "Le champ « Arrondi (aucun / superieur / inferieur / plus_proche) » doit valoir : aucun, superieur, inferieur, plus_proche."}}) {
        // Starts from a valid rounding mode so that only the tested field is wrong. When that
        // field is the mode itself, insert replaces the valid value.
        SaisiesChamps s{{"mode_arrondi", "aucun"}};
        s.insert(QString::fromLatin1(c.cle), QString::fromUtf8(c.texte));
        EXPECT_EQ(refus([&] { service.enregistrerParametres(s); }), QString::fromUtf8(c.refus));
    }
    // Well formed, but 30 February doesn't exist. The next call has the opposite problem: a real
    // day written without its leading zeros.
    EXPECT_EQ(refus([&] { service.enregistrerLigne(table("quotients"), {{"pays_id", "900"}, {"situation_matrimoniale", "Marié"}, {"nombre_enfants", "1"},
                                                                         {"nombre_parts", "2"}, {"date_application", "2024-02-30"}}); }),
              QStringLiteral("Le champ « Date d'application » est invalide (AAAA-MM-JJ)."));
    EXPECT_EQ(refus([&] { service.enregistrerLigne(table("quotients"), {{"pays_id", "900"}, {"situation_matrimoniale", "Marié"}, {"nombre_enfants", "1"},
                                                                         {"nombre_parts", "2"}, {"date_application", "2024-2-3"}}); }),
              QStringLiteral("Le champ « Date d'application » est invalide (AAAA-MM-JJ)."));
    // None of the refused saves created the settings row. This has to come before the first
    // accepted save below.
    EXPECT_TRUE(service.lireParametres() == std::nullopt);

    // Settings: empty unit stores 1, booleans read "OUI" and "x".
    EXPECT_EQ(service.enregistrerParametres({{"mode_arrondi", "aucun"}, {"regimes_rattachement_actifs", "OUI"}, {"heure_arrivee_prevue", "07:30"}}),
              QStringLiteral("Paramètres de paie mis à jour."));
    EXPECT_EQ(service.lireParametres()->texte(u"unite_arrondi"), QStringLiteral("1.00"));
    EXPECT_EQ(service.lireParametres()->texte(u"regimes_rattachement_actifs"), QStringLiteral("1"));
    // An unrecognised boolean text isn't refused, it is stored as 0. This second save updates the
    // same row, hence the count of 1 below.
    service.enregistrerParametres({{"mode_arrondi", "aucun"}, {"regimes_rattachement_actifs", "x"}});
    EXPECT_EQ(service.lireParametres()->texte(u"regimes_rattachement_actifs"), QStringLiteral("0"));
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_parametres_paie")), "1");
}

// A row with a natural key (a circuit's level, a country's overtime rate of one type and date) saved for the first time by
// two workstations at once, on a cluster's two nodes too: one row, the second save updating the first's.
TEST_F(ReferentielPaieTest, MemeCleEnregistreeParDeuxPostes)
{
    // The two entries share the natural key and differ only in another value, such as the expected
    // role or the rate. compte counts the rows holding that key.
    struct Cas {
        const char* table;
        QString compte;
        SaisiesChamps saisies[2];
    };
    const QList<Cas> cas{
        {"workflows", "SELECT COUNT(*) FROM rh_workflows_approbation WHERE type_workflow = 'conge' AND niveau = 1",
         {{{"type_workflow", "conge"}, {"niveau", "1"}, {"role_attendu", "rh"}},
          {{"type_workflow", "conge"}, {"niveau", "1"}, {"role_attendu", "direction"}}}},
        {"workflows", "SELECT COUNT(*) FROM rh_workflows_approbation WHERE type_workflow = 'budget' AND niveau = 2",
         {{{"type_workflow", "budget"}, {"niveau", "2"}, {"role_attendu", "responsable"}},
          {{"type_workflow", "budget"}, {"niveau", "2"}, {"role_attendu", "rh"}}}},
        {"majorations", "SELECT COUNT(*) FROM rh_taux_majoration_heures_sup WHERE pays_id = 900 AND type = 'weekend'",
         {{{"pays_id", "900"}, {"type", "weekend"}, {"taux", "50"}}, {{"pays_id", "900"}, {"type", "weekend"}, {"taux", "60"}}}},
        {"majorations", "SELECT COUNT(*) FROM rh_taux_majoration_heures_sup WHERE pays_id = 900 AND type = 'jour_ferie'",
         {{{"pays_id", "900"}, {"type", "jour_ferie"}, {"taux", "75"}}, {{"pays_id", "900"}, {"type", "jour_ferie"}, {"taux", "100"}}}},
    };
    for (const Cas& c : cas) {
        const DescripteurTable& t = table(c.table);
        // Each worker saves its own version of the entry through its own service.
        const QStringList r = course(2, [&](BaseDonnees& b, int i) { ServiceReferentielPaie(b).enregistrerLigne(t, c.saisies[i]); });
        // Both saves must succeed: the one that comes second has to end as an update, not as a
        // duplicate key error.
        EXPECT_EQ(r, QStringList({QString(), QString()})) << r.join(" | ").toStdString();
        // Only the number of rows is checked, since either worker may finish last and leave its
        // value.
        EXPECT_EQ(valeurSql(base(), c.compte), "1") << c.compte.toStdString() << " : " << r.join(" | ").toStdString();
    }
    // The payroll settings' single row, saved for the first time twice at once.
    base().executer(QStringLiteral("DELETE FROM rh_parametres_paie"));
    // The units differ, 1 for the first worker and 2 for the second, so the two saves are not
    // identical.
    const QStringList r = course(2, [&](BaseDonnees& b, int i) {
        ServiceReferentielPaie(b).enregistrerParametres({{"mode_arrondi", "aucun"}, {"unite_arrondi", QString::number(i + 1)}});
    });
    EXPECT_EQ(r, QStringList({QString(), QString()})) << r.join(" | ").toStdString();
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_parametres_paie")), "1");
}

TEST_F(ReferentielPaieTest, PaysCleUniqueEtExemptions)
{
    const DescripteurTable& pays = table("pays");
    // Countries can be added, but their descriptor marks them as not modifiable.
    EXPECT_FALSE(pays.modifiable);
    EXPECT_EQ(refus([&] { service.enregistrerLigne(pays, {{"code", "ABC"}, {"nom", "Trois"}}); }),
              QStringLiteral("Le champ « Code (2 lettres) » doit contenir exactement 2 caractères."));
    // Nothing here inserts ZZ, so the test relies on a country with this code being in the
    // database already. A code in use is refused, whereas an overtime rate with a known key is
    // updated, as shown next.
    EXPECT_EQ(refus([&] { service.enregistrerLigne(pays, {{"code", "ZZ"}, {"nom", "Double"}}); }), QStringLiteral("« Code (2 lettres) » existe déjà."));

    const DescripteurTable& majorations = table("majorations");
    service.enregistrerLigne(majorations, {{"pays_id", "900"}, {"type", "nuit"}, {"taux", "25"}});
    // Same country and type, again without a date: the rate is replaced. A second row would make
    // GROUP_CONCAT return two values instead of "40.00" alone.
    service.enregistrerLigne(majorations, {{"pays_id", "900"}, {"type", "nuit"}, {"taux", "40"}});
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT GROUP_CONCAT(taux) FROM rh_taux_majoration_heures_sup")), "40.00");

    const DescripteurTable& cotisations = table("cotisations");
    const qint64 r1 = insererId(base(), QStringLiteral("INSERT INTO rh_regimes_rattachement (pays_id, code, libelle) VALUES (900, 'A', 'A')"));
    const qint64 r2 = insererId(base(), QStringLiteral("INSERT INTO rh_regimes_rattachement (pays_id, code, libelle) VALUES (900, 'B', 'B')"));
    const SaisiesChamps c{{"pays_id", "900"}, {"code", "RET"}, {"libelle", "Retraite"}, {"base_retenue", "brut"}};
    // r1 is given twice on purpose: the exemption must be kept once, so the list reads r1,r2.
    service.enregistrerLigne(cotisations, c, QList<qint64>{r1, r2, r1});
    const Ligne l = service.listerLignes(cotisations).first();
    EXPECT_EQ(l[u"exemptions"], QStringLiteral("%1,%2").arg(r1).arg(r2));
    // Neither this percentage nor the active flag was typed: they are the defaults, 100 and 1.
    EXPECT_EQ(l[u"abattement_pourcentage"], QStringLiteral("100.0000"));
    EXPECT_EQ(l[u"actif"], QStringLiteral("1"));
    const qint64 id = lireEntier(l[u"id"]);
    // The list holds one valid regime and one unknown. The save must fail as a whole, which the
    // next check shows: the exemptions are still r1,r2, not r1 alone.
    EXPECT_EQ(refus([&] { service.enregistrerLigne(cotisations, c, QList<qint64>{r1, 987654}, id); }),
              QStringLiteral("Régime de rattachement introuvable : 987654."));
    EXPECT_EQ(service.listerLignes(cotisations).first()[u"exemptions"], QStringLiteral("%1,%2").arg(r1).arg(r2));
    // The list given replaces the stored one, so an empty list removes every exemption.
    service.enregistrerLigne(cotisations, c, QList<qint64>{}, id);
    EXPECT_EQ(service.listerLignes(cotisations).first()[u"exemptions"], QString());
    // Puts one exemption back so that deleting the contribution has a linked row to remove.
    service.enregistrerLigne(cotisations, c, QList<qint64>{r2}, id);
    EXPECT_EQ(service.supprimerLigne(cotisations, id), QStringLiteral("Cotisations sociales : ligne supprimée."));
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_cotisation_regime_exemptions")), "0");
    EXPECT_EQ(refus([&] { service.supprimerLigne(cotisations, id); }), QStringLiteral("Ligne introuvable."));
    // A regime an exemption names stays until the contribution goes, with its exemptions.
    service.enregistrerLigne(cotisations, c, QList<qint64>{r1});
    const qint64 id2 = lireEntier(service.listerLignes(cotisations).first()[u"id"]);
    // The count in the message is the single exemption created just above. Once the contribution
    // is deleted, its exemption goes too and the same regime can be deleted.
    EXPECT_EQ(refus([&] { service.supprimerLigne(table("regimes"), r1); }),
              QStringLiteral("Suppression impossible : 1 autre(s) enregistrement(s) y font référence."));
    service.supprimerLigne(cotisations, id2);
    EXPECT_EQ(service.supprimerLigne(table("regimes"), r1), QStringLiteral("Régimes de rattachement : ligne supprimée."));

    // This right alone doesn't allow even reading the reference tables.
    connecterAvec({"rh.paie.manage"});
    EXPECT_EQ(refus([&] { service.listerLignes(cotisations); }), refusDroit);
}

} // namespace
