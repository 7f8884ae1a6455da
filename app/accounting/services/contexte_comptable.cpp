/*
 * Posts accounting lines and numbers their pieces. A context is loaded with the settings and the
 * fiscal year; a caller locks the numbering, draws a number with numeroPiece and writes its lines,
 * all on one transaction. The context remembers the ids, years, open dates and locked counters it
 * has read, which hold good only inside that transaction. A posting writes a guard row for its
 * month before reading the closings, so that it and a closing cannot pass each other unseen.
 * contrePasserEcritures builds on the same parts to mirror a posted document.
 */
#include "accounting/services/contexte_comptable.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/garde.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/references.h"
#include "core/session/utilisateur_connecte.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

const QString refusMoisClos = QStringLiteral("Impossible de créer une écriture : le mois comptable est clôturé.");
const QString refusExerciceClos = QStringLiteral("Impossible de créer une écriture : l'exercice comptable est clôturé.");

// The day of a date and time: "2026-03-05 14:30:00" gives "2026-03-05". A text without a space
// comes back whole, a missing one as an empty text.
QString avantBlanc(const std::optional<QString>& t)
{
    const QString s = t.value_or(QString());
    const qsizetype i = s.indexOf(u' ');
    return i < 0 ? s : s.left(i);
}

// 7 gives "0007" and 12345 stays "12345". instructionPrechargement builds the same form in SQL to
// test the next number, so both must change together.
QString compteur4(qint64 n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

// (month, year) of an ISO date, (0, 0) when it does not split in three.
std::pair<qint64, qint64> moisEtAnneeEcriture(const QString& dateIso)
{
    const QStringList parts = dateIso.split(u'-');
    if (parts.size() != 3)
        return {0, 0};
    // The month comes first in the pair: "2026-03-05" gives (3, 2026).
    return {lireEntier(parts.at(1)), lireEntier(parts.at(0))};
}

QString cleGardeMois(qint64 mois, qint64 annee)
{
    // March 2026 gives "2026-03", the form DATE_FORMAT yields with '%Y-%m' in
    // instructionGardeMois; with another padding that update would miss the row.
    return QStringLiteral("%1-%2").arg(annee, 4, 10, QLatin1Char('0')).arg(mois, 2, 10, QLatin1Char('0'));
}

const QString porteeGardeMois = QStringLiteral("mois_comptable");

} // namespace

// An amount as whole cents, for exact tests of sign and zero: 12.34 gives 1234. llround absorbs
// the small binary error left by the product, which a plain cast could turn into 1233. The test
// before it is written as a negation so that it refuses NaN as well.
qint64 centimes(double montant)
{
    const double c = arrondirCentimes(montant) * 100.0;
    // No column holds 10^16 or more: beyond that a conversion would wrap around.
    if (!(std::fabs(c) < 1e18))
        throw ErreurMetier(QStringLiteral("Un montant dépasse les limites permises : l'opération n'a pas été enregistrée."));
    return qint64(std::llround(c));
}

// Keeps the letters A to Z of the code, "VT-1" giving "VT", and "OD" when none is left. No hyphen
// can remain, which matters because numeroPieceSerie splits a number on hyphens. Journals that
// differ only by other characters, such as "VT1" and "VT2", share one prefix and so one number
// series.
QString lettresJournal(const QString& codeJournal)
{
    QString l;
    for (const QChar c : codeJournal.toUpper())
        if (c >= u'A' && c <= u'Z')
            l += c;
    return l.isEmpty() ? QStringLiteral("OD") : l;
}

// The company with the lowest id gives the code. The default replaces a missing row or a NULL, not
// an empty text.
QString codeSocieteEcriture(ConnexionTransaction& cx)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT code FROM societes ORDER BY id LIMIT 1")).lignes;
    if (l.isEmpty() || l.first().estNul(u"code"))
        return QStringLiteral("SOC001");
    return l.first().texte(u"code");
}

void ecrireGardeMois(ConnexionTransaction& cx, qint64 mois, qint64 annee)
{
    ecrireGarde(cx, porteeGardeMois, cleGardeMois(mois, annee));
}

// For a closing: it writes the month's guard, then those of the stores already known for that
// month, such as "2026-03|MAG001". A store posting for the first time in the month is not among
// them, but it writes the month's guard too and so meets the closing there.
void ecrireGardesMoisCloture(ConnexionTransaction& cx, qint64 mois, qint64 annee)
{
    ecrireGardeMois(cx, mois, annee);
    // mid(1) takes off the first character of the contains pattern, its leading wildcard, so that
    // keys are matched from their start. The bar at the end leaves out the month's own row,
    // already written above.
    cx.executer(QStringLiteral("UPDATE gardes SET version = version + 1 WHERE portee = :p AND cle LIKE :c"),
                {{"p", porteeGardeMois}, {"c", motifContient(cleGardeMois(mois, annee) + u'|').mid(1)}});
}

// Throws when the month of the date is closed. The guard is written before the closing is read: a
// closing under way holds that row, so the posting waits for it and then reads its outcome.
void verifierMoisOuvert(ConnexionTransaction& cx, const QString& dateIso, const QString& magasinChaine)
{
    const auto [mois, annee] = moisEtAnneeEcriture(dateIso);
    // Without a store, postings share the month's single guard. With one, each store has its own
    // row, so stores do not wait for each other beyond their first posting of the month.
    if (magasinChaine.isEmpty()) {
        ecrireGardeMois(cx, mois, annee);
    } else {
        const QString cle = cleGardeMois(mois, annee) + u'|' + magasinChaine;
        // MySQL reports 1 affected row when this kind of statement inserts and 2 when it updates
        // an existing row, which is how the first posting is told apart below.
        const auto [sql, p] = instructionGarde(porteeGardeMois, cle);
        // The store's first posting of the month (the row created): a closing running now does not know its row
        // yet, but writes the month's.
        if (cx.executer(sql, p).lignesAffectees == 1)
            ecrireGardeMois(cx, mois, annee);
    }
    if (!cx.executer(QStringLiteral("SELECT id FROM clotures_mensuelles WHERE mois = :m AND annee = :a AND is_cloture = 1 "
                                    "LIMIT 1"),
                     {{"m", mois}, {"a", annee}})
             .lignes.isEmpty())
        throw ErreurMetier(refusMoisClos);
}

// A setting that is absent counts as on, while one present but NULL, empty or outside the four
// accepted words counts as off.
bool ContexteComptable::estActive(const QString& cle) const
{
    const auto it = parametres.constFind(cle);
    if (it == parametres.cend())
        return true;
    const QString v = it->value_or(QString()).toLower();
    return v == u"1" || v == u"true" || v == u"on" || v == u"yes";
}

// Absent, NULL, empty and "0" all give the default, so a setting read this way cannot be "0" on
// purpose.
QString ContexteComptable::valeurOu(const QString& cle, const QString& defaut) const
{
    const auto it = parametres.constFind(cle);
    if (it == parametres.cend() || !it->has_value() || (*it)->isEmpty() || **it == u"0")
        return defaut;
    return **it;
}

// Any mode other than "especes" goes to the bank account, whereas comptabiliserDepense posts
// nothing for a mode it does not know.
QString ContexteComptable::compteTresoreriePourMode(const QString& mode) const
{
    return mode == u"especes" ? valeurOu(QStringLiteral("compte_caisse"), QStringLiteral("530000"))
                              : valeurOu(QStringLiteral("compte_banque"), QStringLiteral("512000"));
}

// An absent, blank or unreadable rate gives 18. The value "0" is not taken as unset here, contrary
// to valeurOu.
double ContexteComptable::tauxTvaDefaut() const
{
    const auto it = parametres.constFind(QStringLiteral("tva_taux_defaut"));
    if (it == parametres.cend() || !it->has_value() || (*it)->trimmed().isEmpty())
        return 18.0;
    return decimalOuNull(**it).value_or(18.0);
}

qint64 ContexteComptable::idExercice() const { return lireEntier(exercice.valeur(u"id")); }

// The order is a contract: contexteComptableDepuis reads the settings from the first result and
// the fiscal year from the second. A blank setting becomes NULL through NULLIF and matches no
// year, so the dates alone decide.
QList<std::pair<QString, QVariantMap>> instructionsContexteComptable()
{
    // The configured year when it is open and covers today, else the latest year that covers today.
    return {{QStringLiteral("SELECT cle, valeur FROM configurations_comptables"), {}},
            {QStringLiteral("SELECT * FROM exercices_comptables WHERE date_debut <= CURDATE() AND date_fin >= CURDATE() ORDER BY "
                            "(is_cloture = 0 AND id = (SELECT CAST(NULLIF(TRIM(valeur), '') AS UNSIGNED) FROM configurations_comptables "
                            "WHERE cle = 'exercice_encours_id' ORDER BY id DESC LIMIT 1)) DESC, "
                            "date_debut DESC, id DESC LIMIT 1"),
             {}}};
}

// Builds the context from results already read, so that a caller can send the two statements along
// with its own. It throws when no year covers today or when the one found is closed.
ContexteComptable contexteComptableDepuis(ConnexionTransaction& cx, const QList<ResultatRequete>& lus, std::optional<qint64> deviseId,
                                          bool deviseLue)
{
    ContexteComptable c;
    // If a key is stored twice, the row read last wins.
    for (const Ligne& l : lus.at(0).lignes)
        c.parametres.insert(l.texte(u"cle"), l.valeur(u"valeur"));
    const Lignes& l = lus.at(1).lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Aucun exercice comptable ne couvre la date du jour."));
    // The configured year comes first only when open: a closed one is the latest year covering today.
    if (l.first().texte(u"is_cloture") == u"1")
        throw ErreurMetier(QStringLiteral("L'exercice comptable de la période est clôturé."));
    c.exercice = l.first();
    // deviseLue says that the currency was already looked up: a null id then means that there is
    // none, and the queries are not run again.
    c.deviseId = deviseId || deviseLue ? deviseId : lireDeviseId(cx);
    return c;
}

ContexteComptable chargerContexteComptable(ConnexionTransaction& cx, std::optional<qint64> deviseId, bool deviseLue)
{
    return contexteComptableDepuis(cx, cx.executerEnSuite(instructionsContexteComptable()), deviseId, deviseLue);
}

// Finds the currency's text first, then its id. The sources go from the most to the least
// specific: an active store, any store, then the first active currency. Null means that no
// currency carries the text found, and the lines are then written without one.
std::optional<qint64> lireDeviseId(ConnexionTransaction& cx)
{
    QString texte;
    const QString requetes[] = {
        QStringLiteral("SELECT devise AS t FROM magasins WHERE statut = 'ac' AND devise IS NOT NULL AND devise <> '' "
                       "ORDER BY id LIMIT 1"),
        QStringLiteral("SELECT devise AS t FROM magasins WHERE devise IS NOT NULL AND devise <> '' ORDER BY id LIMIT 1"),
        QStringLiteral("SELECT symbole AS t FROM devises WHERE actif = 1 ORDER BY id LIMIT 1"),
    };
    // Stops at the first query that returns a row; the later ones do not run.
    for (const QString& sql : requetes) {
        const Lignes l = cx.executer(sql).lignes;
        if (!l.isEmpty()) {
            texte = l.first().texte(u"t");
            break;
        }
    }
    if (texte.isEmpty())
        texte = QStringLiteral("FCFA");
    const Lignes d =
        cx.executer(QStringLiteral("SELECT id FROM devises WHERE symbole = :s ORDER BY id LIMIT 1"), {{"s", texte}}).lignes;
    if (d.isEmpty())
        return std::nullopt;
    return lireEntier(d.first().valeur(u"id"));
}

namespace {

// The journal-year counter row, created on first use, and its locking read: one message.
QList<std::pair<QString, QVariantMap>> instructionsCompteur(const QString& cle)
{
    // The insert changes nothing when the row exists; it is there so that the FOR UPDATE read has
    // a row to lock. A NULL value means that no number was drawn yet.
    return {{QStringLiteral("INSERT INTO compteurs_comptables (portee, cle, valeur, created_at, updated_at) "
                            "VALUES ('piece', :c, NULL, NOW(), NOW()) ON DUPLICATE KEY UPDATE portee = portee"),
             {{"c", cle}}},
            {QStringLiteral("SELECT valeur FROM compteurs_comptables WHERE portee = 'piece' AND cle = :c FOR UPDATE"), {{"c", cle}}}};
}

// Locked until the end of the transaction.
Lignes verrouillerCompteur(ConnexionTransaction& cx, const QString& cle)
{
    return cx.executerEnSuite(instructionsCompteur(cle)).last().lignes;
}

QString prefixePiece(const ContexteComptable& c, const QString& codeJournal)
{
    // Journal "VT" in a year starting on 2026-01-01 gives "VT-2026-"; the calendar year is that of
    // the fiscal year's first day.
    return lettresJournal(codeJournal) + u'-' + c.exercice.valeur(u"date_debut").value_or(QString()).section(u'-', 0, 0) + u'-';
}

// The year's id leads the key, as in "5:VT-2026-": two fiscal years starting in the same calendar
// year share the prefix but count apart, and numeroPris, which looks across years, keeps their
// numbers from clashing.
QString cleCompteurPiece(const ContexteComptable& c, const QString& codeJournal)
{
    return QString::number(c.idExercice()) + u':' + prefixePiece(c, codeJournal);
}

// The counter a posting locks: the journal's, or the store's block of it.
QString cleVerrouPiece(const ContexteComptable& c, const QString& codeJournal)
{
    // With a store the key becomes "5:VT-2026-|MAG001". Stores then lock different rows and meet
    // on the journal's counter only when one of them needs a new block.
    return c.magasinChaine.isEmpty() ? cleCompteurPiece(c, codeJournal) : cleCompteurPiece(c, codeJournal) + u'|' + c.magasinChaine;
}

// A store's block: the last number given ('piece') and the block's last ('piece_fin'), created empty on first use.
QList<std::pair<QString, QVariantMap>> instructionsBloc(const QString& cle)
{
    // Both rows share the key and differ by portee, so one statement creates them and one read
    // locks them.
    return {{QStringLiteral("INSERT INTO compteurs_comptables (portee, cle, valeur, created_at, updated_at) VALUES ('piece', :c, "
                            "NULL, NOW(), NOW()), ('piece_fin', :c, NULL, NOW(), NOW()) ON DUPLICATE KEY UPDATE portee = portee"),
             {{"c", cle}}},
            {QStringLiteral("SELECT portee, valeur FROM compteurs_comptables WHERE portee IN ('piece', 'piece_fin') AND cle = :c "
                            "FOR UPDATE"),
             {{"c", cle}}}};
}

QList<std::pair<QString, QVariantMap>> instructionsVerrou(const ContexteComptable& c, const QString& codeJournal)
{
    const QString cle = cleVerrouPiece(c, codeJournal);
    return c.magasinChaine.isEmpty() ? instructionsCompteur(cle) : instructionsBloc(cle);
}

// Looks at live lines of any year or journal: a number whose lines are all marked deleted can be
// given again.
bool numeroPris(ConnexionTransaction& cx, const QString& numero)
{
    return lireEntier(cx.executer(QStringLiteral("SELECT COUNT(*) AS n FROM ecritures_comptables WHERE numero_piece = :n AND "
                                                 "deleted_at IS NULL"),
                                  {{"n", numero}})
                          .lignes.value(0)
                          .valeur(u"n"))
           > 0;
}

} // namespace

// To be called before any check that must not run twice at once, such as ecrituresExistent, and
// before numeroPiece.
void ContexteComptable::verrouillerNumerotation(ConnexionTransaction& cx, const QString& codeJournal) const
{
    // Kept for numeroPiece: the row stays locked by this transaction, so its value cannot change meanwhile.
    compteursVerrouilles_.insert(cleVerrouPiece(*this, codeJournal), cx.executerEnSuite(instructionsVerrou(*this, codeJournal)).last().lignes);
}

// For a caller that sends the lock together with statements of its own. The rows of the last of
// these statements must then go to noterVerrouNumerotation, or numeroPiece will read the counter
// once more.
QList<std::pair<QString, QVariantMap>> ContexteComptable::instructionsVerrouNumerotation(const QString& codeJournal) const
{
    return instructionsVerrou(*this, codeJournal);
}

// The rows must come from the locking read in the current transaction: numeroPiece uses their
// value without reading it again.
void ContexteComptable::noterVerrouNumerotation(const QString& codeJournal, const Lignes& compteur) const
{
    compteursVerrouilles_.insert(cleVerrouPiece(*this, codeJournal), compteur);
}

// `dateSql` and `condition` go into the statement as SQL text, so they must be expressions with
// their values bound through `p`. The gm_ names are reserved for the parameters added here.
std::pair<QString, QVariantMap> instructionGardeMois(const QString& dateSql, const QString& condition, QVariantMap p,
                                                     const QString& magasinChaine)
{
    p.insert(QStringLiteral("gm_p"), porteeGardeMois);
    QString cle = QStringLiteral("DATE_FORMAT(%1, '%Y-%m')").arg(dateSql);
    if (!magasinChaine.isEmpty()) {
        cle = QStringLiteral("CONCAT(%1, '|', :gm_m)").arg(cle);
        p.insert(QStringLiteral("gm_m"), magasinChaine);
    }
    // The key as cleGardeMois writes it (with the store's code); an update by primary key, which changes no row while
    // the guard does not exist yet: the posting then writes it with verifierMoisOuvert, before reading the closing.
    return {QStringLiteral("UPDATE gardes SET version = version + 1 WHERE portee = :gm_p AND cle = (SELECT %1) AND %2").arg(cle, condition),
            p};
}

// Gathers in one SELECT what instructionLignes and numeroPiece would otherwise read one by one:
// the ids, the fiscal year, the month's closing, the company code and whether the next number is
// taken. The result goes to noterPrechargement with the same journal and the same account list.
// The date is worked out once, in the derived table x, so that the columns using it agree on the
// day.
std::pair<QString, QVariantMap> ContexteComptable::instructionPrechargement(const QString& codeJournal,
                                                                           const QStringList& numerosComptes,
                                                                           const QString& dateSql, QVariantMap p,
                                                                           const QStringList& colonnes) const
{
    // The BINARY comparison refuses a code that differs only by case, which a case-insensitive
    // collation would accept; instructionLignes applies the same rule.
    QStringList c{QStringLiteral("(SELECT id FROM journaux WHERE code = :pj AND BINARY code = BINARY :pj ORDER BY id LIMIT 1) AS j")};
    p.insert(QStringLiteral("pj"), codeJournal);
    for (int i = 0; i < numerosComptes.size(); ++i) {
        // The aliases c0, c1 and so on follow the order of the list, and noterPrechargement finds
        // the accounts again by that position.
        c << QStringLiteral("(SELECT id FROM plans_comptables WHERE numero_compte = :pc%1 ORDER BY id LIMIT 1) AS c%1").arg(i);
        p.insert(QStringLiteral("pc%1").arg(i), numerosComptes.at(i));
    }
    // The next number of the locked counter as numeroPiece writes it (4 digits at least).
    c << QStringLiteral("x.d AS x_date, (SELECT CONCAT(id, '|', COALESCE(is_cloture, '')) FROM exercices_comptables WHERE "
                        "date_debut <= x.d AND date_fin >= x.d ORDER BY id LIMIT 1) AS x_exercice, EXISTS (SELECT 1 FROM "
                        "clotures_mensuelles WHERE mois = MONTH(x.d) AND annee = YEAR(x.d) AND is_cloture = 1) AS x_clos, (SELECT "
                        "code FROM societes ORDER BY id LIMIT 1) AS x_societe, (SELECT COUNT(*) FROM ecritures_comptables WHERE "
                        "numero_piece = (SELECT CONCAT(:pp, LPAD(valeur + 1, GREATEST(4, LENGTH(valeur + 1)), '0')) FROM "
                        "compteurs_comptables WHERE portee = 'piece' AND cle = :pk AND valeur IS NOT NULL) AND deleted_at IS "
                        "NULL) AS x_pris");
    // With a prefix "VT-2026-" and a stored value of 41, the number tested is "VT-2026-0042". A
    // counter without a value gives no number to test, so the count is 0 then too.
    p.insert(QStringLiteral("pp"), prefixePiece(*this, codeJournal));
    p.insert(QStringLiteral("pk"), cleVerrouPiece(*this, codeJournal));
    c << colonnes;
    return {QStringLiteral("SELECT %1 FROM (SELECT %2 AS d) x").arg(c.join(QStringLiteral(", ")), dateSql), p};
}

// Fills the context's caches from the preloaded row. What was not found is not remembered, so
// instructionLignes looks for a missing journal or account again and raises its own error.
void ContexteComptable::noterPrechargement(const QString& codeJournal, const QStringList& numerosComptes, const Ligne& l,
                                           bool gardeEcrite) const
{
    const QString date = l.texte(u"x_date");
    if (!l.estNul(u"x_date")) {
        if (!exercicesParDate_.contains(date)) {
            const QString e = l.texte(u"x_exercice");
            // The text "5|0" splits into year 5, not closed. When no year covers the date the
            // context's own is taken, the same fallback as in instructionLignes.
            exercicesParDate_.insert(date, l.estNul(u"x_exercice") ? std::pair(idExercice(), exercice.texte(u"is_cloture"))
                                                                    : std::pair(lireEntier(e.section(u'|', 0, 0)), e.section(u'|', 1)));
        }
        // A closed month, or one whose guard is not written yet, is read again by ecrireLigne.
        if (gardeEcrite && l.texte(u"x_clos") != QLatin1String("1"))
            datesOuvertes_.insert(date);
    }
    // A code already known is kept, so that the lines of one context carry the same one.
    if (!codeSociete_)
        codeSociete_ = l.estNul(u"x_societe") ? QStringLiteral("SOC001") : l.texte(u"x_societe");
    if (!l.estNul(u"j"))
        journaux_.insert(codeJournal, lireEntier(l.valeur(u"j")));
    for (int i = 0; i < numerosComptes.size(); ++i)
        if (const QString c = QStringLiteral("c%1").arg(i); !l.estNul(c))
            comptes_.insert(numerosComptes.at(i), lireEntier(l.valeur(c)));
    // The next number is noted as free only when its counter is already locked here: without the
    // lock another transaction could take it in between. The lock must therefore be taken before
    // the preloaded row is noted.
    const QString cle = cleVerrouPiece(*this, codeJournal);
    if (compteursVerrouilles_.contains(cle) && l.texte(u"x_pris") == QLatin1String("0"))
        suivantsLibres_.insert(cle);
}

// Gives the next piece number: from the journal's series, or from the block set aside for the
// store. When `miseAJour` is given, the counter's update is handed over instead of being run, and
// the caller must run it in the same transaction or the number will be drawn again. It stays empty
// for a number of the last resort, which moves no counter.
QString ContexteComptable::numeroPiece(ConnexionTransaction& cx, const QString& codeJournal,
                                       std::pair<QString, QVariantMap>* miseAJour) const
{
    if (magasinChaine.isEmpty())
        return numeroPieceSerie(cx, codeJournal, 1, miseAJour);
    const QString prefixe = prefixePiece(*this, codeJournal);
    const QString cle = cleVerrouPiece(*this, codeJournal);
    // take() removes the remembered rows: once a number is drawn their value is out of date, and a
    // second draw must read the counter again.
    const Lignes bloc = compteursVerrouilles_.contains(cle) ? compteursVerrouilles_.take(cle)
                                                            : cx.executerEnSuite(instructionsBloc(cle)).last().lignes;
    // Removed as well, since it speaks of one number only, the one just after the stored value.
    const bool libre = suivantsLibres_.remove(cle);
    // The two rows are told apart by portee; a NULL leaves its variable unset, which marks a store
    // with no block yet.
    std::optional<qint64> dernier, fin;
    for (const Ligne& l : bloc)
        if (!l.estNul(u"valeur"))
            (l.texte(u"portee") == u"piece" ? dernier : fin) = lireEntier(l.valeur(u"valeur"));
    std::pair<QString, QVariantMap> m;
    QString numero;
    // With 12 as the last number given and a block ending at 20, this tries 13 to 20 and skips
    // those already in use. The preloaded answer spares the check for 13 only.
    if (dernier && fin)
        for (qint64 n = *dernier + 1; n <= *fin && numero.isEmpty(); ++n)
            if (const QString candidat = prefixe + compteur4(n); (libre && n == *dernier + 1) || !numeroPris(cx, candidat)) {
                numero = candidat;
                m = {QStringLiteral("UPDATE compteurs_comptables SET valeur = :v, updated_at = NOW() WHERE portee = 'piece' AND cle = :c"),
                     {{"v", n}, {"c", cle}}};
            }
    if (numero.isEmpty()) {
        // The block is spent: the next one, from the journal's series.
        std::pair<QString, QVariantMap> serie;
        numero = numeroPieceSerie(cx, codeJournal, tailleBlocNumeros, &serie);
        // No free number in the series: the number of the last resort, outside any block.
        if (serie.first.isEmpty())
            return numero;
        // Run at once even when the caller takes over `miseAJour`, which has room for a single
        // statement: the block's own, set below.
        cx.executer(serie.first, serie.second);
        // The series stores the last number reserved, so the first is found by counting back: with
        // blocks of 20 and a stored 120, the block runs from 101 to 120.
        const qint64 premier = serie.second.value(QStringLiteral("v")).toLongLong() - tailleBlocNumeros + 1;
        // One statement sets both rows: 'piece' to the number being returned, the last one given,
        // and 'piece_fin' to the end of the block.
        m = {QStringLiteral("UPDATE compteurs_comptables SET valeur = IF(portee = 'piece', :n, :b), updated_at = NOW() WHERE "
                            "portee IN ('piece', 'piece_fin') AND cle = :c"),
             {{"n", premier}, {"b", premier + tailleBlocNumeros - 1}, {"c", cle}}};
    }
    if (miseAJour)
        *miseAJour = m;
    else
        cx.executer(m.first, m.second);
    return numero;
}

// Reserves `taille` consecutive numbers in the journal's series and returns the first. That first
// one alone is checked as free; numeroPiece checks the others when it reaches them.
QString ContexteComptable::numeroPieceSerie(ConnexionTransaction& cx, const QString& codeJournal, qint64 taille,
                                            std::pair<QString, QVariantMap>* miseAJour) const
{
    const QString prefixe = prefixePiece(*this, codeJournal);
    const qint64 idEx = idExercice();
    const QString cle = cleCompteurPiece(*this, codeJournal);
    const Lignes ligneCompteur = compteursVerrouilles_.contains(cle) ? compteursVerrouilles_.take(cle) : verrouillerCompteur(cx, cle);
    bool libre = suivantsLibres_.remove(cle);
    qint64 depart = 1;
    if (!ligneCompteur.isEmpty() && !ligneCompteur.first().estNul(u"valeur")) {
        depart = lireEntier(ligneCompteur.first().valeur(u"valeur")) + 1;
    } else {
        // Without a stored value the preloading had no number to test, so its answer says nothing
        // about the one worked out here.
        libre = false;
        // First use: the series goes on after the highest live number of the year. Sorting by
        // length before text puts "VT-2026-10000" above "VT-2026-9999", which text order alone
        // would reverse.
        const Lignes l = cx.executer(QStringLiteral("SELECT numero_piece FROM ecritures_comptables WHERE exercice_id = :e "
                                                    "AND deleted_at IS NULL AND numero_piece LIKE :p "
                                                    "ORDER BY LENGTH(numero_piece) DESC, numero_piece DESC LIMIT 1"),
                                     {{"e", idEx}, {"p", motifContient(prefixe).mid(1)}})
                             .lignes;
        if (!l.isEmpty()) {
            // The counter is the third part: "VT-2026-0041" gives 41, and the series starts at 42.
            const QStringList parts = l.first().texte(u"numero_piece").split(u'-');
            depart = parts.size() < 3 ? 1 : lireEntier(parts.at(2)) + 1;
        }
    }
    // Numbers already in use are skipped, over at most 50 tries.
    for (qint64 n = depart; n < depart + 50; ++n) {
        const QString candidat = prefixe + compteur4(n);
        // The counter's next number was read free under its lock: no second read.
        const bool pris = !(libre && n == depart) && numeroPris(cx, candidat);
        if (!pris) {
            // Stores the last number reserved: 101 with a size of 20 stores 120, and with a size
            // of 1 the number itself.
            std::pair<QString, QVariantMap> m{QStringLiteral("UPDATE compteurs_comptables SET valeur = :v, updated_at = NOW() WHERE "
                                                             "portee = 'piece' AND cle = :c"),
                                              {{"v", n + taille - 1}, {"c", cle}}};
            if (miseAJour)
                *miseAJour = m;
            else
                cx.executer(m.first, m.second);
            return candidat;
        }
    }
    // Last resort when the 50 tries fail: a number made from the time, with a last part between
    // 100 and 999. The counter does not move and `miseAJour` is left as it was, which is how
    // numeroPiece recognises the case.
    const QTime maintenant = QTime::currentTime();
    return prefixe + maintenant.toString(QStringLiteral("HHmmss")) + u'-'
        + QString::number(maintenant.msec() % 900 + 100);
}

void ContexteComptable::ecrireLigne(ConnexionTransaction& cx, const QString& numeroCompte, const QString& dateEcriture,
                                    const QString& codeJournal, const QString& libelle, double montant,
                                    const QString& numeroPiece, const QString& sens, const UtilisateurActuel& auteur,
                                    const OptionsLigne& options) const
{
    ecrireLignes(cx, {{numeroCompte, dateEcriture, codeJournal, libelle, montant, numeroPiece, sens, options}}, auteur);
}

// An empty list sends nothing.
void ContexteComptable::ecrireLignes(ConnexionTransaction& cx, const QList<LigneEcriture>& lignes,
                                     const UtilisateurActuel& auteur) const
{
    if (const auto instructions = instructionLignes(cx, lignes, auteur); !instructions.isEmpty())
        cx.executerEnSuite(instructions);
}

// Checks the lines and returns the statements that write them, without running them. The lookups
// and the month guards do run on the connection, so the statements belong to the same transaction.
// One refused line throws before any is inserted.
QList<std::pair<QString, QVariantMap>> ContexteComptable::instructionLignes(ConnexionTransaction& cx, const QList<LigneEcriture>& lignes,
                                                                     const UtilisateurActuel& auteur) const
{
    QStringList valeurs;
    QVariantMap parametres;
    QList<LignesPiece> pieces;
    for (const LigneEcriture& l : lignes) {
        const QString& numeroCompte = l.numeroCompte;
        const QString& codeJournal = l.codeJournal;
        const double montant = l.montant;
        const OptionsLigne& options = l.options;
        // The side carries the sign: a negative amount would post on the wrong side.
        if (centimes(montant) < 0)
            throw ErreurMetier(QStringLiteral("Impossible de créer une écriture : le montant ne peut pas être négatif (")
                               + QString::number(montant, 'f', 2) + QStringLiteral(")."));
        // Each lookup is made once per journal, account or date and then served from the context,
        // so the lines of one piece cost few queries.
        if (!journaux_.contains(codeJournal)) {
            const Lignes j = cx.executer(QStringLiteral("SELECT id FROM journaux WHERE code = :c AND BINARY code = BINARY :c ORDER BY id LIMIT 1"),
                                         {{"c", codeJournal}})
                                 .lignes;
            if (j.isEmpty())
                throw ErreurMetier(QStringLiteral("Journal non trouvé : ") + codeJournal);
            journaux_.insert(codeJournal, lireEntier(j.first().valeur(u"id")));
        }
        if (!comptes_.contains(numeroCompte)) {
            const Lignes p = cx.executer(QStringLiteral("SELECT id FROM plans_comptables WHERE numero_compte = :n ORDER BY id LIMIT 1"),
                                         {{"n", numeroCompte}})
                                 .lignes;
            if (p.isEmpty())
                throw ErreurMetier(QStringLiteral("Compte non trouvé : ") + numeroCompte);
            comptes_.insert(numeroCompte, lireEntier(p.first().valeur(u"id")));
        }
        // The time is dropped: the day alone is stored and is the key of the caches below.
        const QString date = avantBlanc(l.dateEcriture);
        // The year is that of the line's date, which may differ from the context's. The context's
        // year serves only when none covers the date.
        if (!exercicesParDate_.contains(date)) {
            const Lignes e = cx.executer(QStringLiteral("SELECT id, is_cloture FROM exercices_comptables WHERE date_debut <= :d "
                                                        "AND date_fin >= :d ORDER BY id LIMIT 1"),
                                         {{"d", date}})
                                 .lignes;
            exercicesParDate_.insert(date, e.isEmpty() ? std::pair(idExercice(), exercice.texte(u"is_cloture"))
                                                       : std::pair(lireEntier(e.first().valeur(u"id")), e.first().texte(u"is_cloture")));
        }
        const auto [idEx, clos] = exercicesParDate_.value(date);
        if (clos == u"1")
            throw ErreurMetier(refusExerciceClos);
        // Remembered after the check has passed, so a refused date is checked again. The guard
        // lies in this transaction, and a closing that writes it has to wait for its end.
        if (!datesOuvertes_.contains(date)) {
            verifierMoisOuvert(cx, date, magasinChaine);
            datesOuvertes_.insert(date);
        }
        if (!codeSociete_)
            codeSociete_ = codeSocieteEcriture(cx);
        // The line's position makes its parameter names unique, :j0, :np0, then :j1, :np1; :cs and
        // :dv have no number because the lines share them.
        const QString k = QString::number(valeurs.size());
        valeurs << QStringLiteral("(:cs, :j%1, :np%1, :d%1, :l%1, :p%1, :s%1, :m%1, :rt%1, :ri%1, :u%1, :e%1, 1, :cc%1, :pr%1, :dv, NOW(), "
                                  "NOW())")
                       .arg(k);
        parametres.insert(QStringLiteral("j") + k, journaux_.value(codeJournal));
        parametres.insert(QStringLiteral("np") + k, l.numeroPiece);
        parametres.insert(QStringLiteral("d") + k, date);
        parametres.insert(QStringLiteral("l") + k, l.libelle);
        parametres.insert(QStringLiteral("p") + k, comptes_.value(numeroCompte));
        parametres.insert(QStringLiteral("s") + k, l.sens);
        parametres.insert(QStringLiteral("m") + k, arrondirCentimes(montant));
        // An empty QVariant is bound as NULL.
        parametres.insert(QStringLiteral("rt") + k, options.referenceType ? QVariant(*options.referenceType) : QVariant());
        parametres.insert(QStringLiteral("ri") + k, options.referenceId ? QVariant(*options.referenceId) : QVariant());
        parametres.insert(QStringLiteral("u") + k, auteur.id);
        parametres.insert(QStringLiteral("e") + k, idEx);
        parametres.insert(QStringLiteral("cc") + k, options.centreCoutId ? QVariant(*options.centreCoutId) : QVariant());
        parametres.insert(QStringLiteral("pr") + k, options.projetId ? QVariant(*options.projetId) : QVariant());
        // One entry per line; instructionsPiecesExercices adds up those of the same piece.
        pieces.append({idEx, l.numeroPiece, 1});
    }
    // Must come before the company code is used, since with no line it may never have been read.
    if (valeurs.isEmpty())
        return {};
    parametres.insert(QStringLiteral("cs"), *codeSociete_);
    parametres.insert(QStringLiteral("dv"), deviseId ? QVariant(*deviseId) : QVariant());
    // The lines in one statement, in the order given.
    return QList<std::pair<QString, QVariantMap>>{
               {QStringLiteral("INSERT INTO ecritures_comptables (code_societe, journal_id, numero_piece, date_ecriture, "
                               "libelle, plan_comptable_id, sens, montant, reference_type, reference_id, user_id, exercice_id, "
                               "is_valide, centre_cout_id, projet_id, devise_id, created_at, updated_at) VALUES ")
                    + valeurs.join(QStringLiteral(", ")),
                parametres}}
           + instructionsPiecesExercices(cx, pieces);
}

// Returns the statement that adds new lines to the per-piece counts, and nothing outside a Galera
// node. It reads the lines back from the table, so it must run after their insertion.
QList<std::pair<QString, QVariantMap>> instructionsPiecesExercices(const ConnexionTransaction& cx, const QList<LignesPiece>& pieces)
{
    if (!cx.noeudGalera() || pieces.isEmpty())
        return {};
    // Adds up the entries of one piece in one year: a debit and a credit of the same piece become
    // a single row with 2 lines.
    QList<LignesPiece> groupes;
    for (const LignesPiece& p : pieces) {
        const auto meme = std::find_if(groupes.begin(), groupes.end(),
                                       [&](const LignesPiece& g) { return g.exercice == p.exercice && g.piece == p.piece; });
        if (meme == groupes.end())
            groupes.append(p);
        else
            meme->n += p.n;
    }
    // Each piece as a live line of it gives it (one just inserted at least), so that it counts where the triggers
    // would count it; two nodes writing one piece write its row, and one replays.
    QStringList lectures;
    QVariantMap p;
    for (int i = 0; i < groupes.size(); ++i) {
        const QString k = QString::number(i);
        // The count is written into the text as a number, while the year and the piece are bound.
        // A piece without any line having piece_comptee set gives no row and is not counted.
        lectures << QStringLiteral("(SELECT exercice_id, piece_comptee, %1 AS n FROM ecritures_comptables WHERE exercice_id = :e%2 "
                                   "AND numero_piece = :np%2 AND piece_comptee IS NOT NULL LIMIT 1)")
                        .arg(QString::number(groupes[i].n), k);
        p.insert(u'e' + k, groupes[i].exercice);
        p.insert(QStringLiteral("np") + k, groupes[i].piece);
    }
    // The first count of a piece inserts its row; later ones add to it.
    return {{QStringLiteral("INSERT INTO exercices_pieces (exercice_id, piece, lignes) SELECT * FROM (") + lectures.join(QStringLiteral(" UNION ALL "))
                 + QStringLiteral(") x ON DUPLICATE KEY UPDATE lignes = lignes + VALUES(lignes)"),
             p}};
}

bool piecesExercicesTenues(BaseDonnees& base)
{
    return comptesTenus(base, QStringLiteral("ecritures_comptables"),
                        {QStringLiteral("ecritures_pieces_ajout"), QStringLiteral("ecritures_pieces_modification"),
                         QStringLiteral("ecritures_pieces_suppression")});
}

bool ContexteComptable::ecrituresExistent(ConnexionTransaction& cx, const QString& referenceType, qint64 referenceId) const
{
    // Lines marked deleted do not count. Mirror lines carry the same reference as the lines they
    // cancel, so a reversed document still counts as posted.
    return !cx.executer(QStringLiteral("SELECT id FROM ecritures_comptables WHERE reference_type = :t AND reference_id = :i "
                                       "AND deleted_at IS NULL LIMIT 1"),
                        {{"t", referenceType}, {"i", referenceId}})
                .lignes.isEmpty();
}

namespace {

// The first day from `jour` on whose month is open, its guard written before the closing is read: `jour` itself
// when its month is open, else the first day of the next open month; its fiscal year must be open too.
std::pair<QString, qint64> premierJourOuvert(ConnexionTransaction& cx, const QDate& jour)
{
    QDate d = jour;
    // Only the starting day can fall inside a month; each later turn moves to the first of the
    // next: from 17 March, closed, to 1 April. The search ends after 120 months.
    for (int i = 0; i < 120; ++i, d = QDate(d.year(), d.month(), 1).addMonths(1)) {
        // Written before the closing is read, as in verifierMoisOuvert, and for each month tried,
        // closed ones included.
        ecrireGardeMois(cx, d.month(), d.year());
        if (!cx.executer(QStringLiteral("SELECT id FROM clotures_mensuelles WHERE mois = :m AND annee = :a AND is_cloture = 1 LIMIT 1"),
                         {{"m", d.month()}, {"a", d.year()}})
                 .lignes.isEmpty())
            continue;
        const QString iso = d.toString(Qt::ISODate);
        const Lignes e = cx.executer(QStringLiteral("SELECT id, is_cloture FROM exercices_comptables WHERE date_debut <= :d AND "
                                                    "date_fin >= :d ORDER BY id LIMIT 1"),
                                     {{"d", iso}})
                             .lignes;
        // No year covers the day: the search stops and ends in the error below, without trying
        // later months.
        if (e.isEmpty())
            break;
        // A closed year ends the search with its own refusal rather than being skipped.
        if (e.first().texte(u"is_cloture") == u"1")
            throw ErreurMetier(refusExerciceClos);
        return {iso, lireEntier(e.first().valeur(u"id"))};
    }
    throw ErreurMetier(QStringLiteral("Impossible de contre-passer : aucun mois ouvert d'un exercice ouvert ne suit le mois "
                                      "clôturé du ")
                       + jour.toString(QStringLiteral("dd/MM/yyyy")) + u'.');
}

} // namespace

// Cancels a document's valid lines by writing the same amounts on the opposite sides under one new
// piece number; the original lines stay as they are. Returns null when there is nothing to cancel.
// With `versMoisOuvert` the mirror may be carried to the next open month, otherwise a closed
// current month is refused.
std::optional<QString> contrePasserEcritures(ConnexionTransaction& cx, const QString& prefixeLibelle, qint64 referenceId,
                                             const QString& referenceType, const UtilisateurActuel& auteur, bool versMoisOuvert)
{
    const Lignes lignes = cx.executer(QStringLiteral("SELECT * FROM ecritures_comptables WHERE reference_type = :t "
                                                     "AND reference_id = :i AND is_valide = 1 AND deleted_at IS NULL "
                                                     "ORDER BY id"),
                                      {{"t", referenceType}, {"i", referenceId}})
                              .lignes;
    if (lignes.isEmpty())
        return std::nullopt;
    const ContexteComptable ctx = chargerContexteComptable(cx);
    // The day is asked of the database, the clock that also chose the context's fiscal year.
    const QString jour = cx.executer(QStringLiteral("SELECT CURDATE() AS d")).lignes.first().texte(u"d");
    QString date = jour;
    qint64 exercice = ctx.idExercice();
    QString libelle = prefixeLibelle;
    if (versMoisOuvert) {
        // The date and the year are set together: a day carried forward may fall in the next
        // fiscal year.
        std::tie(date, exercice) = premierJourOuvert(cx, QDate::fromString(jour, Qt::ISODate));
        // Carried to a later month: the label keeps the day of the cancellation.
        if (date != jour)
            libelle += QStringLiteral(" du ") + QDate::fromString(jour, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
    } else {
        // The mirror lines are dated today: today's month must be open (the context already refuses a closed year).
        verifierMoisOuvert(cx, jour);
    }
    // The piece takes the number series of the year it is posted in, the next one when carried into it.
    ContexteComptable numerotation = ctx;
    // Replacing the year in the copy changes both the prefix and the counter key, which derive
    // from it; ctx itself keeps today's year.
    if (exercice != ctx.idExercice())
        numerotation.exercice = exigerReference(cx, QStringLiteral("exercices_comptables"), exercice, QStringLiteral("Exercice introuvable."));
    // The number comes from the cash journal's series whatever the original journals were, while
    // each mirror line keeps its own journal_id.
    const QString numero =
        numerotation.numeroPiece(cx, ctx.valeurOu(QStringLiteral("compta_journal_caisse"), QStringLiteral("CA")));
    const QString societe = codeSocieteEcriture(cx);
    QList<std::pair<QString, QVariantMap>> instructions;
    for (const Ligne& l : lignes) {
        // The amount is copied as stored text, with no conversion to double, so each mirror
        // cancels its line exactly. The label is cut to 255 characters because the prefix makes it
        // longer than the original.
        instructions.append({QStringLiteral("INSERT INTO ecritures_comptables (code_societe, journal_id, numero_piece, date_ecriture, "
                                   "libelle, plan_comptable_id, sens, montant, reference_type, reference_id, user_id, "
                                   "exercice_id, is_valide, devise_id, created_at, updated_at) VALUES (:cs, :j, :np, :dt, "
                                   ":l, :p, :s, :m, :rt, :ri, :u, :e, 1, :dv, NOW(), NOW())"),
                    {{"cs", societe},
                     {"j", lireEntier(l.valeur(u"journal_id"))},
                     {"np", numero},
                     {"dt", date},
                     {"l", (libelle + QStringLiteral(" - ") + l.texte(u"libelle")).left(255)},
                     {"p", lireEntier(l.valeur(u"plan_comptable_id"))},
                     {"s", l.texte(u"sens") == u"debit" ? QStringLiteral("credit") : QStringLiteral("debit")},
                     {"m", l.texte(u"montant")},
                     {"rt", referenceType},
                     {"ri", referenceId},
                     {"u", auteur.id},
                     {"e", exercice},
                     {"dv", l.estNul(u"devise_id") ? QVariant() : QVariant(lireEntier(l.valeur(u"devise_id")))}}});
    }
    // Placed after the insertions, whose lines it reads back. The mirror lines share one piece,
    // hence a single entry with their number.
    instructions << instructionsPiecesExercices(cx, {{exercice, numero, lignes.size()}});
    // Sent together, once every line is prepared.
    cx.executerEnSuite(instructions);
    return numero;
}
