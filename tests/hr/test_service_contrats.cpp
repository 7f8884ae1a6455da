/*
 * Tests the contract service against a database: which drafts it refuses, what a renewal copies,
 * when deletion is blocked and which contracts are due to expire. The fixture empties the HR
 * tables, logs in with the contract right and prepares one employee, one contract type and one
 * scheme. Tests take a valid draft from saisie(), change what they need and pass it to the
 * service. They then read the message through refus(), which yields an empty text when nothing was
 * refused, or the stored row through contrat().
 */
#include "hr/services/service_contrats.h"

#include "hr/outils_test_rh.h"

namespace {

class ContratsTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        // The order matters: the tables are emptied before the inserts, and the login comes before
        // creerType(), which goes through the service. listerTypesActifs().first() relies on CDD
        // being the sole type left.
        TestAvecBase::SetUp();
        viderTablesRh(base());
        connecterAvec({"rh.contrats.manage"});
        employe = employeDirect(base(), QStringLiteral("Koffi"));
        service.creerType(QStringLiteral(" CDD "), QStringLiteral("Durée déterminée"));
        type = service.listerTypesActifs().first().id;
        regime = insererId(base(), QStringLiteral("INSERT INTO rh_regimes_rattachement (pays_id, code, libelle) VALUES (1, 'G', 'Général')"));
    }
    void TearDown() override { deconnecter(); }
    // Builds a draft that passes validation as it stands, so a test that alters one field knows
    // which field caused a refusal. Passing std::nullopt as fin gives an open-ended contract.
    ContratSaisi saisie(const QString& debut = QStringLiteral("2024-01-01"), std::optional<QString> fin = QStringLiteral("2024-12-31"))
    {
        ContratSaisi c;
        c.employeId = employe;
        c.typeContratId = type;
        c.dateDebut = debut;
        c.dateFin = fin;
        c.salaire = 1250000;
        c.regimeId = regime;
        c.periodeEssaiMois = 3;
        return c;
    }
    // The column list is pasted into the SQL text, so callers can pass expressions, while the id
    // is bound. CONCAT_WS skips NULLs, which would shift the joined values; nullable columns are
    // therefore wrapped in COALESCE(..., 'n') by the callers.
    QString contrat(qint64 id, const QString& colonnes)
    {
        return valeurSql(base(), QStringLiteral("SELECT CONCAT_WS('/', %1) FROM rh_contrats WHERE id = :i").arg(colonnes), {{"i", id}});
    }
    ServiceContrats service{base()};
    qint64 employe = 0, type = 0, regime = 0;
};

TEST_F(ContratsTest, Validation)
{
    struct Cas { std::function<void(ContratSaisi&)> f; QString attendu; };
    // Boundary values: 2024-02-30 is well formed but not a real day, an end equal to the start
    // 2024-01-01 is refused while 2024-01-02 passes, and 256 characters is one over the limit.
    // "Net" and "Actif" fail on their capital letter. The last case expects no refusal.
    const Cas cas[] = {
        {[](ContratSaisi& c) { c.employeId.reset(); }, "L'employé est requis."},
        {[](ContratSaisi& c) { c.typeContratId.reset(); }, "Le type de contrat est requis."},
        {[](ContratSaisi& c) { c.dateDebut = ":x"; }, "La date de début est invalide (AAAA-MM-JJ)."},
        {[](ContratSaisi& c) { c.dateFin = "2024-02-30"; }, "La date de fin est invalide (AAAA-MM-JJ)."},
        {[](ContratSaisi& c) { c.dateFin = "2024-01-01"; }, "La date de fin doit être postérieure à la date de début."},
        {[](ContratSaisi& c) { c.salaire = -1; }, "Les montants ne peuvent pas être négatifs."},
        {[](ContratSaisi& c) { c.typeSaisieSalaire = "Net"; }, "Le type de saisie du salaire est invalide."},
        {[](ContratSaisi& c) { c.horaires = QString(256, u'h'); }, "Un des champs saisis est trop long (255 caractères maximum)."},
        {[](ContratSaisi& c) { c.periodeEssaiMois = -1; }, "Les durées ne peuvent pas être négatives."},
        {[](ContratSaisi& c) { c.statut = "Actif"; }, "Le statut est invalide."},
        {[](ContratSaisi& c) { c.employeId = 999999; }, "Employé introuvable."},
        {[](ContratSaisi& c) { c.regimeId = 999999; }, "Régime de rattachement introuvable."},
        {[](ContratSaisi& c) { c.posteId = 999999; }, "Poste introuvable."},
        {[](ContratSaisi& c) { c.dateFin = "2024-01-02"; c.horaires = "  "; }, ""},
    };
    for (const Cas& c : cas) {
        ContratSaisi s = saisie();
        c.f(s);
        EXPECT_EQ(refus([&] { service.creer(s); }), c.attendu);
    }
    // Refused drafts leave no row, so first() is the contract made by the last case.
    const qint64 id = service.lister().first().id;
    // The draft never set the salary entry type, which ends up as brut, and the blank horaires is
    // stored as NULL, read here as n.
    EXPECT_EQ(contrat(id, "type_saisie_salaire, COALESCE(horaires, 'n'), salaire"), QStringLiteral("brut/n/1250000.00"));
    EXPECT_EQ(refus([&] { service.modifier(999999, saisie()); }), QStringLiteral("Contrat introuvable."));
    EXPECT_EQ(refus([&] { service.creerType("CDD", "Autre"); }), QStringLiteral("Ce code de type de contrat existe déjà."));
    // Another HR right is not enough, even for reading the list.
    deconnecter();
    connecterAvec({"rh.employes.manage"});
    EXPECT_EQ(refus([&] { service.lister(); }), refusDroit);
}

TEST_F(ContratsTest, RenouvellementEtSuppression)
{
    ContratSaisi s = saisie();
    s.typeSaisieSalaire = "net";
    s.salaireNetSaisi = 900000;
    const qint64 a = service.creer(s);
    // The renewal starts the day after the old end: 2024-12-31 gives 2025-01-01. With no new
    // salary, the amount, the net entry type and the 900000 net are carried over, but the scheme
    // and the trial period are not.
    const qint64 b = service.renouveler(a, " 2025-12-31 ", {});
    EXPECT_EQ(contrat(a, "statut"), QStringLiteral("renouvele"));
    EXPECT_EQ(contrat(b, "date_debut, date_fin, statut, salaire, type_saisie_salaire, salaire_net_saisi, "
                         "COALESCE(regime_rattachement_id, 'n'), COALESCE(periode_essai_mois, 'n')"),
              QStringLiteral("2025-01-01/2025-12-31/actif/1250000.00/net/900000.00/n/n"));
    // A new salary is taken as gross, so the net amount inherited from b is dropped.
    const qint64 c = service.renouveler(b, "2026-12-31", 1300000);
    EXPECT_EQ(contrat(c, "salaire, type_saisie_salaire, COALESCE(salaire_net_saisi, 'n')"), QStringLiteral("1300000.00/brut/n"));
    // Open-ended: from today; an end not after the new start is refused.
    const qint64 d = service.creer(saisie("2024-01-01", std::nullopt));
    EXPECT_EQ(refus([&] { service.renouveler(d, "2025-06-01", {}, QDate(2025, 6, 1)); }),
              QStringLiteral("La date de fin doit être postérieure à la date de début."));
    // The refused renewal must leave the old contract untouched, still active.
    EXPECT_EQ(contrat(d, "statut"), QStringLiteral("actif"));
    const qint64 e = service.renouveler(d, "2025-06-02", {}, QDate(2025, 6, 1));
    EXPECT_EQ(contrat(e, "date_debut"), QStringLiteral("2025-06-01"));
    EXPECT_EQ(refus([&] { service.renouveler(d, "2025-02-30", {}); }), QStringLiteral("La nouvelle date de fin est invalide (AAAA-MM-JJ)."));
    EXPECT_EQ(refus([&] { service.renouveler(d, "2026-01-01", -1); }), QStringLiteral("Le salaire ne peut pas être négatif."));
    // A payslip keeps its contract.
    base().executer(QStringLiteral("INSERT INTO rh_bulletins_paie (employe_id, contrat_id, periode) VALUES (:e, :c, '2025-01')"), {{"e", employe}, {"c", b}});
    EXPECT_EQ(refus([&] { service.supprimer(b); }), QStringLiteral("Ce contrat est utilisé par des bulletins de paie."));
    // Having been renewed into b does not stop a from being deleted.
    EXPECT_EQ(service.supprimer(a), QStringLiteral("Contrat supprimé."));
    EXPECT_EQ(refus([&] { service.supprimer(a); }), QStringLiteral("Contrat introuvable."));
}

TEST_F(ContratsTest, Echeances)
{
    const QDate jour(2025, 6, 1);
    struct Cas { QString fin; int alerte; bool vu; };
    // A contract is listed when its end lies between the given day and that day plus its alert
    // days, both included. From 2025-06-01 with 30 days the last end seen is 2025-07-01; with 0
    // days it is 2025-06-01 itself. An end already past is left out.
    const Cas cas[] = {{"2025-07-01", 30, true}, {"2025-07-02", 30, false}, {"2025-05-31", 30, false}, {"2025-06-01", 0, true},
                       {"2025-06-02", 0, false}};
    QSet<qint64> attendus;
    for (const Cas& c : cas) {
        ContratSaisi s = saisie("2025-01-01", c.fin);
        s.alerteJoursAvantExpiration = c.alerte;
        const qint64 id = service.creer(s);
        if (c.vu)
            attendus.insert(id);
    }
    service.creer(saisie("2025-01-01", QStringLiteral("2025-06-05")));  // no alert: never watched
    QSet<qint64> vus;
    for (const LigneContrat& l : service.listerEcheances(jour))
        vus.insert(l.id);
    EXPECT_EQ(vus, attendus);
}

} // namespace
