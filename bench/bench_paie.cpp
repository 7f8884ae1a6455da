// The month's payroll on 2,000 generated employees (contract, three pay
// elements, overtime, an instalment and an absence each; five brackets and
// four contributions): the month run (target 20 s), validating and posting
// them by selection (20 s) and the PDF of 500 payslips (10 s). The month run
// is set against the statements it sent, replayed raw through Connector/C.
#include "base_bench.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "generateur_rh.h"
#include "hr/paie/pdf_bulletins.h"
#include "hr/paie/service_bulletins.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

// The overtime, instalment and absence inserted below carry June 2025 dates written out in the
// SQL; changing the month means changing them too.
const QString periode = QStringLiteral("2025-06");

struct Fixture {
    ParametresConnexion p = compteBench(QStringLiteral("bench_corvelle_paie"));
    BaseDonnees base;
    // The employees must exist before preparerPaie runs, because most of its statements insert one
    // row per employee by selecting from rh_employes.
    Fixture()
    {
        recreerBaseBench(base, p, DonneesInitiales::sans);
        connecterSuperAdmin();
        ParametresGenerateurRh g;
        g.employes = tailleBench(2000, 50);
        genererDonneesRh(base, g);
        preparerPaie();
    }
    void preparerPaie()
    {
        // A country of its own carries the brackets and contributions below. Moving every employee
        // to it puts them all under that single set.
        base.executer(QStringLiteral("INSERT IGNORE INTO rh_pays (id, code, nom) VALUES (900, 'ZZ', 'Testland')"));
        base.executer(QStringLiteral("UPDATE rh_employes SET pays_id = 900"));
        base.executer(QStringLiteral("DELETE FROM rh_bulletins_paie WHERE periode = :p"), {{"p", periode}});
        // Each bracket starts where the previous one ends, for instance 240,000 closes the 16
        // bracket and opens the 21 one. The NULL maximum leaves the last one open.
        base.executer(QStringLiteral("INSERT INTO rh_baremes_its (pays_id, tranche_min, tranche_max, taux, part_deductible, ordre) VALUES "
                                     "(900, 0, 75000, 0, 0, 1), (900, 75000, 240000, 16, 0, 2), (900, 240000, 800000, 21, 0, 3), "
                                     "(900, 800000, 2400000, 24, 0, 4), (900, 2400000, NULL, 28, 0, 5)"));
        base.executer(QStringLiteral("INSERT INTO rh_cotisations_sociales (pays_id, code, libelle, taux_employeur, taux_employe, plafond, "
                                     "abattement_pourcentage, base_retenue, actif, ordre) VALUES "
                                     "(900, 'RET', 'Retraite', 7.7, 6.3, 3375000, 100, 'brut_imposable', 1, 1), "
                                     "(900, 'PF', 'Prestations familiales', 5.75, NULL, 70000, 100, 'brut', 1, 2), "
                                     "(900, 'AT', 'Accidents du travail', 2, NULL, 70000, 100, 'brut', 1, 3), "
                                     "(900, 'CMU', 'Couverture maladie', 500, 500, NULL, NULL, 'brut', 1, 4)"));
        // The INSERT above has no fixed-amount columns, so the CMU row goes in with 500 as its
        // rates. This statement moves the 500 to the fixed amounts and clears the rates, and must
        // run before any payslip is computed.
        base.executer(QStringLiteral("UPDATE rh_cotisations_sociales SET taux_employeur = NULL, taux_employe = NULL, montant_fixe_employeur = 500, "
                                     "montant_fixe_employe = 500 WHERE code = 'CMU'"));
        // One taxable and one non-taxable bonus, so the payslips hold both kinds.
        base.executer(QStringLiteral("INSERT INTO rh_types_prime (code, libelle, imposable) VALUES ('BP1', 'Rendement', 1), ('BP2', 'Panier', 0)"));
        base.executer(QStringLiteral("INSERT INTO rh_types_avantage (code, libelle, imposable) VALUES ('BA1', 'Logement', 1)"));
        // The join gives each employee both bonuses: 2,000 employees make 4,000 rows of 10,000.
        base.executer(QStringLiteral("INSERT INTO rh_primes_employe (employe_id, type_prime_id, montant, periode, statut) SELECT e.id, t.id, 10000, :p, "
                                     "'validee' FROM rh_employes e JOIN rh_types_prime t ON t.code IN ('BP1', 'BP2')"), {{"p", periode}});
        base.executer(QStringLiteral("INSERT INTO rh_avantages_employe (employe_id, type_avantage_id, montant, periode, statut) SELECT e.id, t.id, 15000, "
                                     ":p, 'validee' FROM rh_employes e JOIN rh_types_avantage t ON t.code = 'BA1'"), {{"p", periode}});
        base.executer(QStringLiteral("INSERT INTO rh_heures_supplementaires (employe_id, date, nombre_heures, type, montant, statut) SELECT id, "
                                     "'2025-06-10', 2, 'normal', 4000, 'validee' FROM rh_employes"));
        base.executer(QStringLiteral("INSERT INTO rh_prets (employe_id, montant, duree_mois, date_demande, statut) SELECT id, 60000, 6, '2025-01-01', "
                                     "'valide' FROM rh_employes"));
        // Reads the loans just inserted, so it must follow them. The due date falls within the
        // month being paid.
        base.executer(QStringLiteral("INSERT INTO rh_echeances_pret (pret_id, numero_echeance, date_echeance, montant, statut) SELECT id, 1, "
                                     "'2025-06-15', 10000, 'a_venir' FROM rh_prets"));
        base.executer(QStringLiteral("INSERT INTO rh_absences (employe_id, date_debut, date_fin, nombre_jours, montant_deduction, statut) SELECT id, "
                                     "'2025-06-20', '2025-06-20', 1, 1, 'validee' FROM rh_employes"));
        // Contracts without a salary get one, so every payslip has a gross.
        base.executer(QStringLiteral("UPDATE rh_contrats SET salaire = 250000 WHERE salaire IS NULL OR salaire = 0"));
        // The year looked for is the one around today's date, not around the payroll month. If
        // none covers today, the current calendar year is added as open.
        if (base.requete(QStringLiteral("SELECT id FROM exercices_comptables WHERE date_debut <= CURDATE() AND date_fin >= CURDATE()")).isEmpty())
            base.executer(QStringLiteral("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at, updated_at) VALUES "
                                         "('Bench', CONCAT(YEAR(CURDATE()), '-01-01'), CONCAT(YEAR(CURDATE()), '-12-31'), 0, NOW(), NOW())"));
        // The class is the number's first digit: 661000 goes in class 6 and 421000 in class 4.
        // IGNORE keeps accounts that already exist.
        for (const char* n : {"661000", "664000", "421000", "431000", "447000", "425000"})
            base.executer(QStringLiteral("INSERT IGNORE INTO plans_comptables (numero_compte, classe, libelle, nature, categorie, is_debit, is_actif) "
                                         "VALUES (:n, LEFT(:n, 1), :n, 'charge', 'exploitation', 1, 1)"), {{"n", QString::fromLatin1(n)}});
    }
    // One database serves all the benchmarks here, and the payslips made by the month run are the
    // ones validated and printed later, so the registration order at the end of the file matters.
    static Fixture& instance()
    {
        static Fixture f;
        return f;
    }
};

void BM_moisDePaie(benchmark::State& etat)
{
    Fixture& f = Fixture::instance();
    ServiceBulletins s(f.base);
    for (auto _ : etat) {
        // The errors come first in the result, then the number of payslips. Both counters are
        // overwritten at each iteration and show the last run.
        const auto [erreurs, n] = s.genererMois(periode);
        etat.counters["bulletins"] = n;
        etat.counters["erreurs"] = erreurs.size();
    }
}

// The statements of one run over the month's drafts, replayed as sent: each replay
// redoes the drafts the previous one left, as the service does.
void BM_moisDePaieConnectorC(benchmark::State& etat)
{
    Fixture& f = Fixture::instance();
    ServiceBulletins s(f.base);
    RejeuBrut brut(f.p);
    // Capturing performs a real month run, before timing starts. As BM_moisDePaie is registered
    // earlier, drafts normally exist by then, and the captured statements are those of redoing
    // them.
    const Capture sql = brut.capturer([&] { s.genererMois(periode); });
    for (auto _ : etat)
        brut.rejouer(sql);
    noterEchanges(etat, sql);
}

void BM_validerEtComptabiliserSelection(benchmark::State& etat)
{
    Fixture& f = Fixture::instance();
    ServiceBulletins s(f.base);
    for (auto _ : etat) {
        etat.PauseTiming();
        // Undoes the previous iteration with the clock paused: the payslips' entries are deleted
        // and the payslips return to draft, so each iteration validates and posts the same set.
        f.base.executer(QStringLiteral("DELETE FROM ecritures_comptables WHERE reference_type = 'RhBulletinPaie'"));
        f.base.executer(QStringLiteral("UPDATE rh_bulletins_paie SET statut = 'brouillon' WHERE periode = :p"), {{"p", periode}});
        QList<qint64> ids;
        for (const Ligne& l : f.base.requete(QStringLiteral("SELECT id FROM rh_bulletins_paie WHERE periode = :p ORDER BY id"), {{"p", periode}}))
            ids << lireEntier(l.texte(u"id"));
        etat.ResumeTiming();
        benchmark::DoNotOptimize(s.validerBulletins(ids));
    }
}

void BM_pdf500Bulletins(benchmark::State& etat)
{
    Fixture& f = Fixture::instance();
    ServiceBulletins s(f.base);
    QList<BulletinAImprimer> bulletins;
    // mid() stops at the end of the list, so with fewer than 500 payslips all of them are taken.
    // The details are loaded here, one call per payslip, which keeps database reads out of the PDF
    // time.
    for (const ResumeBulletin& r : s.listerPeriode(periode).mid(0, 500))
        bulletins.append({r, s.chargerDetail(r.id).lignes, false});
    const EnteteSociete entete = chargerEnteteSociete(f.base);
    for (auto _ : etat) {
        // The PDF is returned in memory, so no file writing is measured here.
        const QByteArray pdf = genererPdfBulletins(bulletins, entete, std::nullopt, std::nullopt, std::nullopt);
        etat.counters["octets"] = double(pdf.size());
    }
}

} // namespace

BENCHMARK(BM_moisDePaie)->Unit(benchmark::kSecond)->Iterations(iterationsBench(2));
BENCHMARK(BM_moisDePaieConnectorC)->Unit(benchmark::kSecond)->Iterations(iterationsBench(2));
BENCHMARK(BM_validerEtComptabiliserSelection)->Unit(benchmark::kSecond)->Iterations(iterationsBench(1));
BENCHMARK(BM_pdf500Bulletins)->Unit(benchmark::kSecond)->Iterations(iterationsBench(2));

int main(int argc, char** argv)
{
    // Qt picks its platform when the application is constructed, so this must come first. It lets
    // the PDFs be produced on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The targets are in milliseconds although the benchmarks report in seconds: 20000 is the 20 s
    // of the month run. The raw replay has no target.
    RapportRejeu rapport({{"BM_moisDePaie", "Paie du mois, 2 000 bulletins", 20000},
                          {"BM_validerEtComptabiliserSelection", "Validation et comptabilisation de la sélection", 20000},
                          {"BM_pdf500Bulletins", "PDF de 500 bulletins", 10000}});
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return rapport.codeSortie();
}
