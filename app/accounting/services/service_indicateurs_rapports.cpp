// The four accounting reports of ServiceIndicateursComptables.

#include "accounting/services/service_exercices.h"
#include "accounting/services/service_indicateurs_comptables.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <stdexcept>
#include <vector>

namespace {

// Declared with each report and checked again at the start of each method that builds one, so a
// direct call to grandLivre or bilanSimplifie goes through the same check.
const QString droitRapports = QStringLiteral("comptabilite.view");

QList<ParametreEtat> parametresLivre()
{
    // The order matters: definitionsEtats takes the first seven for the trial balance and so
    // leaves out the voucher number. A parameter added before the last one shifts that cut.
    return {{QStringLiteral("exercice"), QStringLiteral("Exercice (année ou libellé, vide = courant)")},
            {QStringLiteral("compte_debut"), QStringLiteral("Compte début")},
            {QStringLiteral("compte_fin"), QStringLiteral("Compte fin")},
            {QStringLiteral("classe"), QStringLiteral("Classe (ex. 4)")},
            {QStringLiteral("du"), QStringLiteral("Du"), TypeParam::date},
            {QStringLiteral("au"), QStringLiteral("Au"), TypeParam::date},
            {QStringLiteral("journal"), QStringLiteral("Journal (code)")},
            {QStringLiteral("piece"), QStringLiteral("N° de pièce")}};
}

// A DECIMAL column's text ("1234.50", "-3.00") read as lireDecimal reads it: below 2^53 its digits and a power of ten up to
// 10^22 are exact doubles, and their quotient is the double nearest the decimal, as from_chars gives.
double lireMontantColonne(QStringView t)
{
    // The last index is 22, which is why the loop below stops accepting digits once 22 decimals
    // are counted.
    static constexpr double puissances[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    qint64 n = 0;
    // -1 means that no decimal point has been met. A second point then fails the digit test and
    // goes to lireDecimal.
    int decimales = -1;
    const bool negatif = t.startsWith(u'-');
    for (const QChar c : negatif ? t.sliced(1) : t) {
        if (c == u'.' && decimales < 0) {
            decimales = 0;
            continue;
        }
        // The bound on n guarantees that n * 10 + 9 does not pass 2^53, so the integer stays exact
        // as a double. Any text outside these limits, or with another character such as an
        // exponent, takes the general path.
        if (c < u'0' || c > u'9' || n > ((Q_INT64_C(1) << 53) - 9) / 10 || decimales >= 22)
            return lireDecimal(t.toString());
        n = n * 10 + (c.unicode() - u'0');
        if (decimales >= 0)
            ++decimales;
    }
    // "1234.50" arrives here with n = 123450 and two decimals, so 123450 / 100 gives 1234.5.
    // Without a point, max turns -1 into 0 and the divisor is 1; an empty text gives 0.
    const double v = double(n) / puissances[std::max(decimales, 0)];
    return negatif ? -v : v;
}

} // namespace

QList<DefinitionEtat> ServiceIndicateursComptables::definitionsEtats()
{
    const QString categorie = QStringLiteral("Comptabilité");
    // The trial balance adds up whole accounts, so it takes the ledger's parameters without the
    // voucher number.
    QList<ParametreEtat> balance = parametresLivre().mid(0, 7);
    // The value "6" is what balanceComptes compares with; another value, or none, gives four
    // columns.
    balance << ParametreEtat{QStringLiteral("mode"),
                             QStringLiteral("Colonnes"),
                             TypeParam::choix,
                             {{QStringLiteral("4"), QStringLiteral("4 colonnes")},
                              {QStringLiteral("6"), QStringLiteral("6 colonnes (avec soldes initiaux)")}},
                             QStringLiteral("4")};
    // These codes are the ones produireEtat tests: a report added here needs its branch there too,
    // or it ends in the exception.
    return {{QStringLiteral("compta_grand_livre"), categorie, QStringLiteral("Grand livre"), droitRapports, parametresLivre()},
            {QStringLiteral("compta_balance"), categorie, QStringLiteral("Balance des comptes"), droitRapports, balance},
            {QStringLiteral("compta_bilan"), categorie, QStringLiteral("Bilan (simplifié)"), droitRapports, {}},
            {QStringLiteral("compta_resultat"), categorie, QStringLiteral("Compte de résultat (simplifié)"), droitRapports, {}}};
}

ResultatRapport ServiceIndicateursComptables::produireEtat(const QString& code, const QVariantMap& parametres)
{
    if (code == u"compta_grand_livre")
        return grandLivre(parametres);
    if (code == u"compta_balance")
        return balanceComptes(parametres);
    if (code == u"compta_bilan")
        return bilanSimplifie();
    if (code == u"compta_resultat")
        return compteResultatSynthese();
    // An unknown code is treated as a programming error, hence logic_error, where a wrong year
    // typed by the user raises ErreurMetier.
    throw std::logic_error(QStringLiteral("État inconnu : %1").arg(code).toStdString());
}

Ligne ServiceIndicateursComptables::trouverExercice(const QString& texte)
{
    const QString t = texte.trimmed();
    // The order decides between several matches: if two years start in 2024, the text "2024" finds
    // the one that starts later.
    const Lignes lignes = base_.requete(QStringLiteral("SELECT * FROM exercices_comptables ORDER BY date_debut DESC"));
    if (!t.isEmpty()) {
        // The start date is matched by its beginning, so "2024" or "2024-01" will do, while the
        // label has to be equal in full, case included.
        for (const Ligne& l : lignes)
            if (l.texte(u"date_debut").startsWith(t) || l.texte(u"libelle") == t)
                return l;
        throw ErreurMetier(QStringLiteral("Exercice introuvable : ") + t);
    }
    // The current year's row is picked from the list already read. Having no current id and having
    // an id missing from the list both end in the message below.
    const std::optional<qint64> id = ServiceExercices(base_).idExerciceCourant();
    if (id)
        for (const Ligne& l : lignes)
            if (lireEntier(l.valeur(u"id")) == *id)
                return l;
    throw ErreurMetier(QStringLiteral("Aucun exercice comptable ne couvre la date du jour."));
}

QString ServiceIndicateursComptables::compteConfigure(const QString& cle, const QString& defaut)
{
    const Lignes l = base_.requete(QStringLiteral("SELECT valeur FROM configurations_comptables WHERE cle = :c"), {{"c", cle}});
    if (l.isEmpty())
        return defaut;
    const QString v = l.first().texte(u"valeur").trimmed();
    return v.isEmpty() || v == u"0" ? defaut : v;
}

double ServiceIndicateursComptables::soldeCompte(const QString& numeroCompte, qint64 exerciceId)
{
    const Lignes c = base_.requete(QStringLiteral("SELECT id, is_debit FROM plans_comptables WHERE numero_compte = :n"),
                                   {{"n", numeroCompte}});
    // An account number missing from the chart counts as a zero balance, so a balance sheet can be
    // produced before each configured account exists.
    if (c.isEmpty())
        return 0.0;
    const Lignes s = base_.requete(
        QStringLiteral("SELECT SUM(CASE WHEN sens = 'debit' THEN montant ELSE 0 END) AS d, SUM(CASE WHEN sens = 'credit' THEN "
                       "montant ELSE 0 END) AS c FROM ecritures_comptables WHERE plan_comptable_id = :p AND exercice_id = :e "
                       "AND is_valide = 1 AND deleted_at IS NULL"),
        {{"p", c.first().texte(u"id")}, {"e", exerciceId}});
    const double d = s.isEmpty() ? 0.0 : lireDecimal(s.first().valeur(u"d"));
    const double cr = s.isEmpty() ? 0.0 : lireDecimal(s.first().valeur(u"c"));
    // On 500 of debits and 200 of credits, an account flagged as debit gives 300 and the others
    // give -300, so a positive figure means the account stands on its usual side.
    return c.first().texte(u"is_debit") == u"1" ? d - cr : cr - d;
}

// Each account's balance before `du`. The months closed with their totals kept, from the year's first one on and
// ending before `du`, count by those totals and the other lines one by one, so that a month's ledger reads the lines
// of its month only. One statement reads both and counts the kept months it used: a month reopened between the two
// reads is seen and the balance read again. A journal filter reads every line (the totals are by account only).
// `comptes` is the condition on the accounts ids of the totals or of the lines, named `e`: a list of them has the
// lines read account by account, from the start of the year to `du` only, on the index by exercise and account.
QHash<QString, double> ServiceIndicateursComptables::soldesOuverture(const Ligne& exercice, const QString& du, const QString& comptes,
                                                                     const QString& conditionJournal, const QVariantMap& valeurs)
{
    // Reads both shapes of query used below. The row with a null account carries the number of
    // kept months, not a balance; a query without that row leaves moisLus empty. Zero balances are
    // not stored, so a missing account means 0 and the ledger opens no table for it on this
    // ground.
    const auto lire = [&](const QString& sql, const QVariantMap& v) {
        QHash<QString, double> soldes;
        std::optional<qint64> moisLus;
        for (const Ligne& l : base_.requete(sql, v)) {
            if (l.estNul(u"cid"))
                moisLus = std::llround(lireDecimal(l.valeur(u"s"))); // a count, in the union's decimal column
            else if (const double solde = lireDecimal(l.valeur(u"s")); std::abs(solde) > 0.0)
                soldes.insert(l.texte(u"cid"), solde);
        }
        return std::make_pair(soldes, moisLus);
    };
    // Debits count as plus and credits as minus, whatever the account's usual side. The comparison
    // is strict: the lines of the day `du` belong to the period, not to the opening balance.
    const QString lignes = QStringLiteral("SELECT e.plan_comptable_id AS cid, IF(e.sens = 'debit', e.montant, -e.montant) AS s FROM "
                                          "ecritures_comptables e WHERE e.exercice_id = :e AND e.is_valide = 1 AND "
                                          "e.deleted_at IS NULL AND e.date_ecriture < :du") +
                           comptes + conditionJournal;
    // The plain form reads each line before `du`. It needs no monthly totals and serves as the
    // last resort.
    const QString toutes = QStringLiteral("SELECT cid, SUM(s) AS s FROM (") + lignes + QStringLiteral(") t GROUP BY cid");
    const QDate debutExercice = QDate::fromString(exercice.texte(u"date_debut").left(10), Qt::ISODate);
    const QDate avant = QDate::fromString(du, Qt::ISODate);
    // An unreadable date also leads to the plain form, since the months cannot be walked without
    // both dates.
    if (!conditionJournal.isEmpty() || !debutExercice.isValid() || !avant.isValid())
        return lire(toutes, valeurs).first;
    // Used twice in one statement, once to pick the months whose totals are added and once to
    // count them, so the sum and the count rest on the same condition.
    const QString moisTenus = QStringLiteral(" FROM clotures_mensuelles c WHERE c.exercice_id = :e AND c.is_cloture = 1 AND "
                                             "c.soldes_tenus = 1 AND c.deleted_at IS NULL AND c.annee * 100 + c.mois BETWEEN :pd AND :pf");
    // The walk starts on the first day of the month even if the year begins later in it, because
    // the totals are kept by calendar month.
    const QDate premier(debutExercice.year(), debutExercice.month(), 1);
    // March 2024 gives 202403. Keys compare in date order across a change of year (202312 is below
    // 202401), which BETWEEN relies on.
    const auto cle = [](const QDate& d) { return d.year() * 100 + d.month(); };
    // Three tries at most: if months keep being reopened in the meantime, the plain read after the
    // loop gives the answer.
    for (int essai = 0; essai < 3; ++essai) {
        QSet<int> tenus;
        for (const Ligne& l : base_.requete(QStringLiteral("SELECT annee, mois FROM clotures_mensuelles WHERE exercice_id = :e AND "
                                                           "is_cloture = 1 AND soldes_tenus = 1 AND deleted_at IS NULL"),
                                            {{"e", valeurs.value(QStringLiteral("e"))}}))
            tenus.insert(int(lireEntier(l.valeur(u"annee")) * 100 + lireEntier(l.valeur(u"mois"))));
        QDate suite = premier; // first day after the kept months
        qint64 nombre = 0;
        // Goes on while the months follow each other without a gap and end before `du`. With
        // January to March 2024 kept and `du` at 2024-03-15, January and February pass, March
        // would end on 2024-04-01 and stops the walk: suite is 2024-03-01 and nombre is 2.
        while (tenus.contains(cle(suite)) && suite.addMonths(1) <= avant) {
            suite = suite.addMonths(1);
            ++nombre;
        }
        // No usable month, so nothing to gain: leave the loop for the plain read.
        if (nombre == 0)
            break;
        QVariantMap v = valeurs;
        v.insert(QStringLiteral("p0"), premier.toString(Qt::ISODate));
        v.insert(QStringLiteral("px"), suite.toString(Qt::ISODate));
        v.insert(QStringLiteral("pd"), cle(premier));
        // The last kept month is the one before suite: in the example above 202402, with 202401 as
        // the lower bound.
        v.insert(QStringLiteral("pf"), cle(suite.addMonths(-1)));
        // The lines dated inside the kept months are shut out, as their totals already hold them
        // and they would count twice. Lines of the year dated before its first month are still
        // read one by one. The last branch adds the count row with its null account.
        const QString sql = QStringLiteral("SELECT cid, SUM(s) AS s FROM (") + lignes +
                            QStringLiteral(" AND (e.date_ecriture < :p0 OR e.date_ecriture >= :px) UNION ALL SELECT "
                                           "e.plan_comptable_id, e.debit - e.credit FROM soldes_mensuels_comptes e WHERE "
                                           "e.cloture_mensuelle_id IN (SELECT c.id") +
                            moisTenus + u')' + comptes +
                            QStringLiteral(") t GROUP BY cid UNION ALL SELECT NULL, COUNT(*)") + moisTenus;
        const auto [soldes, moisLus] = lire(sql, v);
        // In the example the count must be 2. If February was reopened after the first read, it
        // comes back as 1, the sum lacks that month's amounts, and the whole attempt is dropped.
        if (moisLus == nombre)
            return soldes;
    }
    return lire(toutes, valeurs).first;
}

ResultatRapport ServiceIndicateursComptables::grandLivre(const QVariantMap& parametres)
{
    exigerDroit(droitRapports);
    const Ligne exercice = trouverExercice(parametreRapport(parametres, QStringLiteral("exercice")));
    const std::optional<QString> du = lireDateOptionnelle(parametreRapport(parametres, QStringLiteral("du")), QStringLiteral("Du"));
    const std::optional<QString> au = lireDateOptionnelle(parametreRapport(parametres, QStringLiteral("au")), QStringLiteral("Au"));
    auto [filtre, valeurs] = construireFiltreComptes(parametres);
    // Copied before the other values go in: the query on the chart of accounts contains the
    // filter's placeholders and none of those for the year, dates or journal.
    const QVariantMap valeursComptes = valeurs;
    valeurs.insert(QStringLiteral("e"), exercice.texte(u"id"));
    const QString journal = parametreRapport(parametres, QStringLiteral("journal"));
    const QString piece = parametreRapport(parametres, QStringLiteral("piece"));
    // Kept apart from the date conditions because the opening balance needs the journal filter
    // without the period. An unknown journal code makes the subquery null, so no line matches.
    QString conditionJournal;
    if (!journal.isEmpty()) {
        conditionJournal = QStringLiteral(" AND e.journal_id = (SELECT id FROM journaux WHERE code = :jr)");
        valeurs.insert(QStringLiteral("jr"), journal);
    }
    QString conditions = conditionJournal;
    if (du) {
        conditions += QStringLiteral(" AND e.date_ecriture >= :du");
        valeurs.insert(QStringLiteral("du"), *du);
    }
    if (au) {
        conditions += QStringLiteral(" AND e.date_ecriture <= :au");
        valeurs.insert(QStringLiteral("au"), *au);
    }
    // The voucher filter goes to the line query alone. The opening balance is computed without it
    // and covers the account's earlier lines whatever their voucher.
    QVariantMap valeursLignes = valeurs;
    if (!piece.isEmpty()) {
        conditions += QStringLiteral(" AND e.numero_piece LIKE :pc");
        valeursLignes.insert(QStringLiteral("pc"), motifContient(piece));
    }
    // The chart's accounts (those of the filter), each the table its lines land in as they come.
    struct Compte {
        QString id, numero;
        TableauRapport tableau;
        // solde runs on from the opening balance; debit and credit add up the period's lines
        // alone.
        double solde = 0.0, debit = 0.0, credit = 0.0;
        // Set by ouvrir. An account with neither an opening balance nor a line stays false and is
        // left out of the report.
        bool present = false;
    };
    std::vector<Compte> comptes;
    // Holds positions rather than pointers, since comptes still grows while this map is filled and
    // may move its elements.
    QHash<qint64, qsizetype> parId;
    const QString plan = QStringLiteral("SELECT p.id, p.numero_compte, p.libelle FROM plans_comptables p WHERE TRUE") + filtre;
    for (const Ligne& l : base_.requete(plan, valeursComptes)) {
        Compte c;
        c.id = l.texte(u"id");
        c.numero = l.texte(u"numero_compte");
        c.tableau.titre = c.numero + QStringLiteral(" — ") + l.texte(u"libelle");
        parId.insert(c.id.toLongLong(), qsizetype(comptes.size()));
        comptes.push_back(std::move(c));
    }
    QStringList ids;
    for (auto it = parId.cbegin(); it != parId.cend(); ++it)
        ids << QString::number(it.key());
    // Without a start date there is nothing before the period. The test on ids avoids an empty IN
    // list, which MySQL refuses as a syntax error.
    const QHash<QString, double> ouvertures =
        du && !ids.isEmpty()
            ? soldesOuverture(exercice, *du, QStringLiteral(" AND e.plan_comptable_id IN (") + ids.join(u',') + u')', conditionJournal,
                              valeurs)
            : QHash<QString, double>();
    // Loaded once, as the ledger lines carry the journal's id and would otherwise need a join for
    // its code.
    QHash<qint64, QString> journaux;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, code FROM journaux")))
        journaux.insert(lireEntier(l.valeur(u"id")), l.texte(u"code"));
    const std::function<QString(double)> formater = ContexteDevises::instance().formateur();
    const QStringList entetes{"Date", "Journal", "Pièce", "Libellé", "Débit", "Crédit", "Solde"};
    // Called once per account, guarded by `present` for those met through their lines: a second
    // call would reset the running balance and repeat the opening row. With a start date, an
    // account without an earlier balance opens at 0.
    const auto ouvrir = [&](Compte& c) {
        c.present = true;
        c.tableau.entetes = entetes;
        c.tableau.colonnesNumeriques = {4, 5, 6};
        if (du) {
            c.solde = ouvertures.value(c.id, 0.0);
            c.tableau.lignes.append({QString(), QString(), QString(), QStringLiteral("Solde d'ouverture"), QString(), QString(),
                                     formater(c.solde)});
        }
    };
    // An account with an opening balance gets its table even if nothing moved in the period. This
    // runs before the lines are added, so the opening row comes first.
    for (auto it = ouvertures.cbegin(); it != ouvertures.cend(); ++it)
        if (const auto i = parId.constFind(it.key().toLongLong()); i != parId.cend())
            ouvrir(comptes[std::size_t(*i)]);

    // The lines by date, account and writing, from the index that holds them all (named: on part of a year the optimizer
    // would take the one by date, the table's rows and a sort), so each account's lines come in its order. The period
    // is read in four slices of days on pooled connections of their own, as the dashboards read theirs. The date, the
    // account, the journal and the amount after "d" for a debit, else "c", come as one text, read in place: the lines
    // of a day share one date.
    enum { cPiece, cLibelle, cCle };
    const QString lecture =
        QStringLiteral("SELECT e.numero_piece, e.libelle, CONCAT(e.date_ecriture, ' ', e.plan_comptable_id, ' ', e.journal_id, ' ', "
                       "IF(LEFT(e.sens, 1) = BINARY 'd', 'd', 'c'), e.montant) FROM ecritures_comptables e FORCE INDEX "
                       "(ecritures_comptables_exercice_date_compte_index) WHERE e.exercice_id = :e AND "
                       "e.is_valide = 1 AND e.deleted_at IS NULL") +
        (filtre.isEmpty() ? QString()
                          : QStringLiteral(" AND e.plan_comptable_id IN (SELECT p.id FROM plans_comptables p WHERE TRUE") + filtre + u')') +
        conditions;
    constexpr int tranches = 4;
    // The bounds asked for, else those of the year. They serve to cut the period into slices and
    // add no condition on the outer ends.
    const QDate debut = QDate::fromString(du.value_or(exercice.texte(u"date_debut").left(10)), Qt::ISODate);
    const QDate fin = QDate::fromString(au.value_or(exercice.texte(u"date_fin").left(10)), Qt::ISODate);
    QStringList bornes; // slice i from bornes[i - 1] on, before bornes[i]; the first and the last open
    // Under four days, or with unreadable or reversed dates, bornes stays empty and one query
    // reads everything. For 2024-01-01 to 2024-12-31 the 366 days give offsets 91, 183 and 274, so
    // the cuts fall on 2024-04-01, 2024-07-02 and 2024-10-01.
    if (debut.isValid() && fin.isValid() && debut.daysTo(fin) + 1 >= tranches)
        for (int i = 1; i < tranches; ++i)
            bornes << debut.addDays((debut.daysTo(fin) + 1) * i / tranches).toString(Qt::ISODate);
    // A slice's rows built where it is read; only each account's balance, which runs over the slices, is left.
    struct LigneLue {
        // The position in comptes, resolved while reading, so the merge needs no lookup.
        qsizetype compte;
        double montant;
        bool debit;
        QStringList cellules; // the balance's empty
    };
    // Runs on several threads at once. It reads parId, journaux and formater by reference, so
    // these must not change before the last slice is collected, and it writes to its own vector,
    // leaving the accounts to the merge.
    const auto lire = [this, &parId, &journaux, &formater](const QString& sql, const QVariantMap& v) {
        const Lignes lignes = base_.requete(sql, v);
        std::vector<LigneLue> r;
        r.reserve(std::size_t(lignes.size()));
        // The lines of one account on one day follow each other, so remembering the last account
        // and journal avoids most lookups.
        qint64 idCourant = 0, journalCourant = -1;
        qsizetype compte = -1;
        QString codeJournal, date;
        for (const Ligne& l : lignes) {
            // A key looks like "2024-03-05 17 2 d1500.00": date, account 17, journal 2, debit of
            // 1500. CONCAT gives null when one part is null, which becomes an empty text here.
            const QString cle = l.valeurA(cCle).value_or(QString());
            const qsizetype j = cle.indexOf(u' ');
            const QStringView suite = QStringView(cle).sliced(j + 1);
            // Both positions count from the start of suite, after the date. A missing separator
            // leaves b at -1 and the line is skipped.
            const qsizetype a = j < 0 ? -1 : suite.indexOf(u' '), b = a < 0 ? -1 : suite.indexOf(u' ', a + 1);
            if (b < 0)
                continue;
            // The test on compte forces a lookup on the first line, even if its id equals the
            // starting value 0.
            if (const qint64 id = suite.first(a).toLongLong(); id != idCourant || compte < 0) {
                const auto i = parId.constFind(id);
                // A line on an account outside the loaded chart is skipped. idCourant is left as
                // it was, so it still matches compte for the next line.
                if (i == parId.cend())
                    continue;
                idCourant = id;
                compte = *i;
            }
            // A new text is made only when the day changes; copies of a QString share their data,
            // so the rows of a day hold one buffer.
            if (QStringView(cle).first(j) != date)
                date = cle.first(j);
            if (const qint64 jid = suite.sliced(a + 1, b - a - 1).toLongLong(); jid != journalCourant) {
                journalCourant = jid;
                codeJournal = journaux.value(jid);
            }
            const QStringView texteMontant = suite.sliced(b + 1);
            const bool debit = texteMontant.startsWith(u'd');
            // sliced(1) needs at least one character, so min keeps an empty amount text within
            // bounds; it then reads as 0.
            const double m = lireMontantColonne(texteMontant.sliced(std::min<qsizetype>(1, texteMontant.size())));
            const QString montant = formater(m);
            // The amount fills either the debit or the credit cell and the other stays empty. The
            // seventh cell has to exist, as the merge writes to it by index.
            r.push_back({compte, m, debit,
                         {date, codeJournal, l.valeurA(cPiece).value_or(QString()), l.valeurA(cLibelle).value_or(QString()),
                          debit ? montant : QString(), debit ? QString() : montant, QString()}});
        }
        return r;
    };
    // Declared after the objects the tasks refer to, so it is destroyed first. A future from
    // std::async waits for its task on destruction, so if one slice throws, the others end before
    // those objects disappear.
    std::vector<std::future<std::vector<LigneLue>>> lectures;
    // Three cuts give four slices and no cut gives one. Each cut closes one slice with < and opens
    // the next with >=, so a line on the day of a cut is read once.
    for (qsizetype i = 0; i <= bornes.size(); ++i) {
        QString sql = lecture;
        QVariantMap v = valeursLignes;
        if (i > 0) {
            sql += QStringLiteral(" AND e.date_ecriture >= :ta");
            v.insert(QStringLiteral("ta"), bornes[i - 1]);
        }
        if (i < bornes.size()) {
            sql += QStringLiteral(" AND e.date_ecriture < :tb");
            v.insert(QStringLiteral("tb"), bornes[i]);
        }
        // The id settles the order of an account's lines on the same day, which fixes the running
        // balance shown beside each of them.
        sql += QStringLiteral(" ORDER BY e.date_ecriture, e.plan_comptable_id, e.id");
        lectures.push_back(std::async(std::launch::async, lire, sql, v));
    }
    // Collected in date order, not in the order the reads finish: the running balance carries over
    // from one slice to the next. get() also throws again here any exception raised in the slice's
    // thread.
    for (auto& tranche : lectures) {
        std::vector<LigneLue> lues = tranche.get();
        for (LigneLue& l : lues) {
            Compte& c = comptes[std::size_t(l.compte)];
            if (!c.present)
                ouvrir(c);
            (l.debit ? c.debit : c.credit) += l.montant;
            // From an opening balance of 100, a debit of 50 then a credit of 30 show 150 and 120.
            // The total columns receive the plain amounts.
            c.solde += l.debit ? l.montant : -l.montant;
            l.cellules[6] = formater(c.solde);
            c.tableau.lignes.append(std::move(l.cellules));
        }
    }

    // Pointers will do now that comptes no longer grows; sorting them avoids moving whole tables.
    std::vector<Compte*> ordre;
    for (Compte& c : comptes)
        if (c.present)
            ordre.push_back(&c);
    std::sort(ordre.begin(), ordre.end(), [](const Compte* a, const Compte* b) { return comparerNumerosComptes(a->numero, b->numero); });
    ResultatRapport r;
    r.titre = QStringLiteral("Grand livre — ") + exercice.texte(u"libelle");
    double totalD = 0.0, totalC = 0.0;
    r.tableaux.reserve(qsizetype(ordre.size()));
    for (Compte* c : ordre) {
        // The balance includes the opening one, so it can differ from the debit less the credit on
        // the same row: opening 100, debit 50 and credit 30 close at 120, not 20.
        c->tableau.lignes.append({QString(), QString(), QString(), QStringLiteral("Total / solde de clôture"), formater(c->debit),
                                  formater(c->credit), formater(c->solde)});
        totalD += c->debit;
        totalC += c->credit;
        // The table is moved out, so its closing row must already be in place and it must not be
        // read from c afterwards.
        r.tableaux.append(std::move(c->tableau));
    }
    r.resume = {{QStringLiteral("Comptes"), QString::number(r.tableaux.size())},
                {QStringLiteral("Total débit"), formater(totalD)},
                {QStringLiteral("Total crédit"), formater(totalC)}};
    r.note = r.tableaux.isEmpty() ? QStringLiteral("Aucune écriture validée pour ces critères.")
                                  : QStringLiteral("Le solde est en signe brut (débit − crédit).");
    return r;
}

ResultatRapport ServiceIndicateursComptables::balanceComptes(const QVariantMap& parametres)
{
    exigerDroit(droitRapports);
    const Ligne exercice = trouverExercice(parametreRapport(parametres, QStringLiteral("exercice")));
    const std::optional<QString> du = lireDateOptionnelle(parametreRapport(parametres, QStringLiteral("du")), QStringLiteral("Du"));
    const std::optional<QString> au = lireDateOptionnelle(parametreRapport(parametres, QStringLiteral("au")), QStringLiteral("Au"));
    const bool six = parametres.value(QStringLiteral("mode")).toString() == u"6";
    // The account filter applies to the chart alone. Movements are read for the accounts of the
    // whole year and matched by id, so those outside the filter are simply not picked up.
    auto [filtre, valeursComptes] = construireFiltreComptes(parametres);
    QVariantMap valeurs{{"e", exercice.texte(u"id")}};
    QString conditionJournal;
    const QString journal = parametreRapport(parametres, QStringLiteral("journal"));
    if (!journal.isEmpty()) {
        conditionJournal = QStringLiteral(" AND e.journal_id = (SELECT id FROM journaux WHERE code = :jr)");
        valeurs.insert(QStringLiteral("jr"), journal);
    }
    // Separate from the journal condition for the same reason as in the ledger: the opening query
    // takes the journal but not the period.
    QString dates;
    if (du) {
        dates += QStringLiteral(" AND e.date_ecriture >= :du");
        valeurs.insert(QStringLiteral("du"), *du);
    }
    if (au) {
        dates += QStringLiteral(" AND e.date_ecriture <= :au");
        valeurs.insert(QStringLiteral("au"), *au);
    }
    // One grouped query gives both totals of each account, keyed by the id as text, the form used
    // for the lookups below.
    QHash<QString, std::pair<double, double>> mouvements;
    for (const Ligne& l : base_.requete(
             QStringLiteral("SELECT e.plan_comptable_id AS cid, SUM(CASE WHEN e.sens = 'debit' THEN e.montant ELSE 0 END) AS d, "
                            "SUM(CASE WHEN e.sens = 'credit' THEN e.montant ELSE 0 END) AS c FROM ecritures_comptables e WHERE "
                            "e.exercice_id = :e AND e.is_valide = 1 AND e.deleted_at IS NULL") +
                 conditionJournal + dates + QStringLiteral(" GROUP BY e.plan_comptable_id"),
             valeurs))
        mouvements.insert(l.texte(u"cid"), {lireDecimal(l.valeur(u"d")), lireDecimal(l.valeur(u"c"))});
    QHash<QString, double> ouvertures;
    // Without a start date there is no opening balance, and the two opening columns of the
    // six-column form stay at zero.
    if (du)
        for (const Ligne& l : base_.requete(
                 QStringLiteral("SELECT e.plan_comptable_id AS cid, SUM(CASE WHEN e.sens = 'debit' THEN e.montant ELSE "
                                "-e.montant END) AS s FROM ecritures_comptables e WHERE e.exercice_id = :e AND e.is_valide = 1 "
                                "AND e.deleted_at IS NULL AND e.date_ecriture < :du") +
                     conditionJournal + QStringLiteral(" GROUP BY e.plan_comptable_id"),
                 valeurs))
            ouvertures.insert(l.texte(u"cid"), lireDecimal(l.valeur(u"s")));
    // The rows come from the chart, not from the movements, so an account without any entry still
    // has its line.
    const Lignes comptes = base_.requete(QStringLiteral("SELECT p.id, p.numero_compte, p.libelle FROM plans_comptables p WHERE 1 = 1") +
                                             filtre + QStringLiteral(" ORDER BY p.numero_compte"),
                                         valeursComptes);
    TableauRapport t;
    t.entetes = QStringList{"Compte", "Libellé"};
    if (six)
        t.entetes << QStringLiteral("Solde initial débit") << QStringLiteral("Solde initial crédit");
    t.entetes << QStringLiteral("Mouvement débit") << QStringLiteral("Mouvement crédit") << QStringLiteral("Solde débiteur")
              << QStringLiteral("Solde créditeur");
    // The first two columns hold the number and the label; the rest, four or six of them, are
    // amounts. totaux has one place for each of these.
    for (int i = 2; i < t.entetes.size(); ++i)
        t.colonnesNumeriques << i;
    QList<double> totaux(t.entetes.size() - 2, 0.0);
    double totalD = 0.0, totalC = 0.0;
    for (const Ligne& c : comptes) {
        const QString id = c.texte(u"id");
        const double o = ouvertures.value(id, 0.0);
        const auto [d, cr] = mouvements.value(id, {0.0, 0.0});
        // The opening balance counts here in the four-column form too, although it is not shown
        // there. With 100 at the start, 50 of debits and 180 of credits, s is -30 and goes to the
        // credit column as 30.
        const double s = o + d - cr;
        QList<double> valeursLigne;
        // A balance goes to one of two columns by its sign and is shown as a positive amount.
        // These two come first, in the order of the headings.
        if (six)
            valeursLigne << (o > 0 ? o : 0.0) << (o < 0 ? -o : 0.0);
        valeursLigne << d << cr << (s > 0 ? s : 0.0) << (s < 0 ? -s : 0.0);
        QStringList ligne{c.texte(u"numero_compte"), c.texte(u"libelle")};
        // The position in valeursLigne is also the one in totaux, so the values must be added in
        // the order of the amount columns.
        for (int i = 0; i < valeursLigne.size(); ++i) {
            totaux[i] += valeursLigne[i];
            ligne << formaterMontantOuVide(valeursLigne[i]);
        }
        totalD += d;
        totalC += cr;
        t.lignes.append(ligne);
    }
    QStringList total{QString(), QStringLiteral("TOTAUX")};
    for (double v : totaux)
        total << formaterMontantOuVide(v);
    t.lignes.append(total);
    const qsizetype n = totaux.size();
    // The closing balances are the last two columns in both forms, hence the count from the end.
    // The summary accepts a gap of one cent, and the extra 1e-9 keeps a gap of exactly 0.01 from
    // being refused through binary rounding. A filter on accounts or classes can leave a gap, as
    // the counterparts of the entries may be outside it.
    const double ecart = totaux[n - 2] - totaux[n - 1];
    ResultatRapport r;
    r.titre = QStringLiteral("Balance — ") + exercice.texte(u"libelle");
    r.resume = {{QStringLiteral("Total débit"), formaterMontant(totalD)},
                {QStringLiteral("Total crédit"), formaterMontant(totalC)},
                {QStringLiteral("Équilibre"), std::abs(ecart) <= 0.01 + 1e-9
                                                  ? QStringLiteral("Équilibrée")
                                                  : QStringLiteral("Écart ") + formaterMontant(std::abs(ecart))}};
    r.tableaux.append(t);
    // Explained whenever a start date is given, as the opening amounts then enter the closing
    // balances in both forms.
    if (du)
        r.note = QStringLiteral("Les soldes initiaux cumulent les écritures validées de l'exercice avant le ") + formaterMoment(*du) +
                 QStringLiteral(".");
    return r;
}

ResultatRapport ServiceIndicateursComptables::bilanSimplifie()
{
    exigerDroit(droitRapports);
    // An empty text asks for the current year, and having none ends the report with the message of
    // trouverExercice.
    const Ligne exercice = trouverExercice(QString());
    const qint64 e = lireEntier(exercice.valeur(u"id"));
    const Chiffres f = indicateursExercice(exercice);
    // Two sources meet here: stock and VAT come from the commercial tables, cash, bank and
    // customers from the validated entries. soldeCompte looks for the exact number, so the entries
    // of a more detailed account such as 411001 are not in the 411000 line.
    const QList<std::pair<QString, double>> actif{
        {QStringLiteral("Stock"), chiffre(f, QStringLiteral("stock"))},
        {QStringLiteral("Caisse"), soldeCompte(compteConfigure(QStringLiteral("compte_caisse"), QStringLiteral("530000")), e)},
        {QStringLiteral("Banque"), soldeCompte(compteConfigure(QStringLiteral("compte_banque"), QStringLiteral("512000")), e)},
        {QStringLiteral("Clients"), soldeCompte(compteConfigure(QStringLiteral("compte_clients"), QStringLiteral("411000")), e)},
        {QStringLiteral("TVA déductible"), chiffre(f, QStringLiteral("tvaD"))}};
    // The result comes from sales and purchases, not from the entries, so nothing forces the two
    // sides to be equal; the summary shows the difference.
    const QList<std::pair<QString, double>> passif{
        {QStringLiteral("Capital"), soldeCompte(compteConfigure(QStringLiteral("compte_capital"), QStringLiteral("101000")), e)},
        {QStringLiteral("Résultat"), chiffre(f, QStringLiteral("resultat"))},
        {QStringLiteral("Fournisseurs"),
         soldeCompte(compteConfigure(QStringLiteral("compte_fournisseurs"), QStringLiteral("401000")), e)},
        {QStringLiteral("TVA collectée"), chiffre(f, QStringLiteral("tvaC"))}};
    // Builds one side and returns its sum through `total`, set back to 0 first so that the
    // variable's earlier value does not matter.
    auto tableau = [](const QString& titre, const QList<std::pair<QString, double>>& postes, const QString& libelleTotal,
                      double& total) {
        TableauRapport t{titre, {QStringLiteral("Rubrique"), QStringLiteral("Montant")}, {}, {1}};
        total = 0.0;
        for (const auto& [l, m] : postes) {
            t.lignes.append({l, formaterMontant(m)});
            total += m;
        }
        t.lignes.append({libelleTotal, formaterMontant(total)});
        return t;
    };
    double ta = 0.0, tp = 0.0;
    ResultatRapport r;
    r.titre = QStringLiteral("Bilan — ") + exercice.texte(u"libelle");
    r.tableaux = {tableau(QStringLiteral("Actif"), actif, QStringLiteral("TOTAL ACTIF"), ta),
                  tableau(QStringLiteral("Passif"), passif, QStringLiteral("TOTAL PASSIF"), tp)};
    // ta and tp are filled by the two calls above, so the summary has to be built after the
    // tables.
    r.resume = {{QStringLiteral("Total actif"), formaterMontant(ta)},
                {QStringLiteral("Total passif"), formaterMontant(tp)},
                {QStringLiteral("Écart"), formaterMontant(ta - tp)}};
    r.note = QStringLiteral("Bilan simplifié : stock valorisé au coût moyen pondéré, soldes des comptes configurés, "
                            "résultat = ventes − achats.");
    return r;
}

ResultatRapport ServiceIndicateursComptables::compteResultatSynthese()
{
    exigerDroit(droitRapports);
    const Ligne exercice = trouverExercice(QString());
    // Read once: the summary and the table below take their amounts from the same list and agree
    // with each other.
    const Chiffres f = indicateursExercice(exercice);
    // A key that indicateursExercice does not supply would show as 0, so these names must follow
    // its keys exactly.
    auto v = [&](const char* cle) { return chiffre(f, QString::fromLatin1(cle)); };
    ResultatRapport r;
    r.titre = QStringLiteral("Compte de résultat — ") + exercice.texte(u"libelle");
    r.resume = {{QStringLiteral("Chiffre d'affaires"), formaterMontant(v("ca"))},
                {QStringLiteral("Achats"), formaterMontant(v("achats"))},
                {QStringLiteral("Résultat"), formaterMontant(v("resultat"))},
                {QStringLiteral("Marge"), formaterNombre(v("marge"), 1) + QStringLiteral(" %")}};
    TableauRapport t{QStringLiteral("Synthèse de l'exercice"), {QStringLiteral("Indicateur"), QStringLiteral("Montant")}, {}, {1}};
    // The VAT to pay is the one line worked out here: 200 collected and 250 deductible show -50, a
    // credit. Stock, receivables and debts are those of the moment, while the other lines cover
    // the year.
    const QList<std::pair<QString, double>> lignes{
        {QStringLiteral("Chiffre d'affaires (ventes validées)"), v("ca")},
        {QStringLiteral("Achats (bons de livraison validés)"), v("achats")},
        {QStringLiteral("Résultat"), v("resultat")},
        {QStringLiteral("Trésorerie (encaissements − décaissements)"), v("tresorerie")},
        {QStringLiteral("Valeur du stock"), v("stock")},
        {QStringLiteral("TVA collectée"), v("tvaC")},
        {QStringLiteral("TVA déductible"), v("tvaD")},
        {QStringLiteral("TVA à payer"), v("tvaC") - v("tvaD")},
        {QStringLiteral("Créances clients"), v("creances")},
        {QStringLiteral("Dettes fournisseurs"), v("dettes")}};
    for (const auto& [l, m] : lignes)
        t.lignes.append({l, formaterMontant(m)});
    r.tableaux.append(t);
    return r;
}
