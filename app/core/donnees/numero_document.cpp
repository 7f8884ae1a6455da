/*
 * Hands out document numbers per store, prefix and table from rows of compteurs_documents, whose
 * valeur is the last number taken. Direct calls go through prendreNumeros. A batch sends the
 * statement of instructionReserverNumeros and passes its result to premierNumeroReserve, which
 * falls back on prendreNumeros when the counter was missing or still at 0. The row lock lasts
 * until the caller's transaction ends, so moving the counter or giving numbers back belongs in
 * that same transaction. The other functions find the store a document belongs to.
 */
#include "core/donnees/numero_document.h"

#include "core/donnees/base_donnees.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>

CodesSocieteMagasin lireCodesSocieteMagasin(ConnexionTransaction& cx)
{
    CodesSocieteMagasin c;
    // A store not linked to a company still gives its own code.
    const Lignes l = cx.executer(QStringLiteral("SELECT COALESCE(s.code, (SELECT code FROM societes ORDER BY id LIMIT 1)) AS "
                                                "code_societe, m.codeMagasin AS code_magasin FROM magasins m LEFT JOIN societes s "
                                                "ON s.id = m.societe_id ORDER BY m.id LIMIT 1"))
                         .lignes;
    if (l.isEmpty())
        return c;
    // An empty code counts as missing, like NULL, and leaves the default of the struct in place.
    if (const auto s = l.first().valeur(u"code_societe"); s && !s->isEmpty())
        c.codeSociete = *s;
    if (const auto m = l.first().valeur(u"code_magasin"); m && !m->isEmpty())
        c.codeMagasin = *m;
    return c;
}

QString sqlPremierMagasin() { return QStringLiteral("(SELECT codeMagasin FROM magasins ORDER BY id LIMIT 1)"); }

// Both arguments are pasted in as SQL, so they must be expressions or placeholders, not raw
// values. The join on magasins drops a session whose code names no store, and COALESCE then falls
// to the first store.
QString sqlMagasinSession(const QString& vendeurSql, const QString& typeSql)
{
    return QStringLiteral("COALESCE((SELECT mx.codeMagasin FROM sessionventes sx JOIN magasins mx ON mx.codeMagasin = sx.code_magasin "
                          "WHERE sx.vendeur = %1 AND sx.type_caisse = %2 AND sx.statut = 'Ouvert' ORDER BY sx.id LIMIT 1), %3)")
        .arg(vendeurSql, typeSql, sqlPremierMagasin());
}

QString sqlMagasinVente(const QString& venteSql)
{
    return QStringLiteral("COALESCE((SELECT mx.codeMagasin FROM ventes vx JOIN magasins mx ON mx.codeMagasin = vx.code_magasin WHERE "
                          "vx.id = %1), %2)")
        .arg(venteSql, sqlPremierMagasin());
}

// prendreNumeros puts the table name into its SELECT, where a bound parameter cannot stand, so
// this list decides which names can get there. The comparison is case-sensitive.
bool estTableNumerotee(const QString& table)
{
    static const QStringList tables{QStringLiteral("sessionventes"), QStringLiteral("journees"),
                                    QStringLiteral("depenses"),      QStringLiteral("mouvements"),
                                    QStringLiteral("ventedetails"),  QStringLiteral("versements"),
                                    QStringLiteral("demarques"),     QStringLiteral("inventaires")};
    return tables.contains(table);
}

namespace {

// LAST_INSERT_ID(expr) keeps the new value for the connection, so the result of the UPDATE carries
// it without a SELECT. %1 receives the count, as a placeholder or as a SQL expression.
const QString avanceCompteur = QStringLiteral("UPDATE compteurs_documents SET valeur = LAST_INSERT_ID(valeur + %1), updated_at = NOW() "
                                              "WHERE table_numerotee = :t AND cle = :c");

// Takes n numbers from the counter under its lock; returns the first.
qint64 prendreNumeros(ConnexionTransaction& cx, const QString& codeMagasin, const QString& prefixe, const QString& table, qint64 nombre)
{
    if (!estTableNumerotee(table))
        throw std::invalid_argument("table non numérotée : " + table.toStdString());
    const QString cle = codeMagasin + u'|' + prefixe;
    // A count of 0 or less takes one number.
    const qint64 k = std::max<qint64>(nombre, 1);
    // One round trip as a rule: the counter row is locked and moved on, LAST_INSERT_ID hands back its new value.
    const ResultatRequete avance = cx.executer(avanceCompteur.arg(QStringLiteral(":k")), {{"k", k}, {"t", table}, {"c", cle}});
    qint64 n = 0;
    if (avance.lignesAffectees > 0) {
        // The value handed back is the one after the advance. With a counter at 41 and k = 3 it is
        // 44, so n is 41 and the numbers taken are 42 to 44.
        n = avance.dernierIdInsere - k;
        // A counter that was at 0 now holds k, but the table may already have higher numbers.
        // Control goes on to the search below, and the final UPDATE writes n + k over that k.
        if (n > 0)
            return n + 1;
    } else {
        // Only on first use: an upsert on every call takes gap locks that deadlock with the other counters.
        cx.executer(QStringLiteral("INSERT INTO compteurs_documents (table_numerotee, cle, valeur, created_at, updated_at) "
                                   "VALUES (:t, :c, 0, NOW(), NOW()) ON DUPLICATE KEY UPDATE cle = cle"),
                    {{"t", table}, {"c", cle}});
        // The locking read sees the latest committed value. If another transaction created and
        // moved the row meanwhile, n is the value it left and the search in the table is skipped.
        const Lignes compteur = cx.executer(QStringLiteral("SELECT valeur FROM compteurs_documents "
                                                           "WHERE table_numerotee = :t AND cle = :c FOR UPDATE"),
                                            {{"t", table}, {"c", cle}})
                                    .lignes;
        n = compteur.isEmpty() ? 0 : lireEntier(compteur.first().valeur(u"valeur"));
    }
    // motifContient gives "%XX%" for the prefix XX, and mid(1) drops the first % so that the
    // pattern holds from the start of the number. SUBSTRING counts from 1, hence size + 1: the
    // digits after XX begin at 3.
    if (n == 0) {
        // First use: continue after the highest number already in the table
        // (numeric order: XX99999999 < XX100000000). The table name comes from the fixed list above.
        const Lignes l =
            cx.executer(QStringLiteral("SELECT numero FROM `%1` WHERE code_magasin = :m AND numero LIKE :p "
                                       "ORDER BY CAST(SUBSTRING(numero, :d) AS UNSIGNED) DESC LIMIT 1")
                            .arg(table),
                        {{"m", codeMagasin}, {"p", motifContient(prefixe).mid(1)}, {"d", prefixe.size() + 1}})
                .lignes;
        // XX00000041 gives 41. Without a row n stays 0 and the first number is 1.
        if (!l.isEmpty())
            n = lireEntier(l.first().texte(u"numero").mid(prefixe.size()));
    }
    cx.executer(QStringLiteral("UPDATE compteurs_documents SET valeur = :v, updated_at = NOW() "
                               "WHERE table_numerotee = :t AND cle = :c"),
                {{"v", n + k}, {"t", table}, {"c", cle}});
    return n + 1;
}

} // namespace

QString numeroDocument(ConnexionTransaction& cx, const QString& codeMagasin, const QString& prefixe,
                       const QString& table)
{
    // rightJustified pads without cutting: 42 gives 00000042, and 123456789 keeps its nine digits.
    return prefixe + QString::number(prendreNumeros(cx, codeMagasin, prefixe, table, 1)).rightJustified(8, u'0');
}

void avancerNumeroDocument(ConnexionTransaction& cx, const QString& codeMagasin, const QString& prefixe,
                           const QString& table, qint64 dernier)
{
    if (!estTableNumerotee(table))
        throw std::invalid_argument("table non numérotée : " + table.toStdString());
    // GREATEST keeps the counter from moving back when `dernier` is below it. This creates no row,
    // so it relies on the earlier numeroDocument call for the same store, prefix and table.
    cx.executer(QStringLiteral("UPDATE compteurs_documents SET valeur = GREATEST(valeur, :v), updated_at = NOW() "
                               "WHERE table_numerotee = :t AND cle = :c"),
                {{"v", dernier}, {"t", table}, {"c", codeMagasin + u'|' + prefixe}});
}

qint64 reserverNumerosDocument(ConnexionTransaction& cx, const QString& codeMagasin, const QString& prefixe,
                               const QString& table, qint64 n)
{
    return prendreNumeros(cx, codeMagasin, prefixe, table, n);
}

std::pair<QString, QVariantMap> instructionReserverNumeros(const QString& codeMagasin, const QString& prefixe, const QString& table,
                                                           const QString& nombreSql, QVariantMap p)
{
    if (!estTableNumerotee(table))
        throw std::invalid_argument("table non numérotée : " + table.toStdString());
    // The names t and c are reserved for the counter's key: an entry of p with either name is
    // replaced, so nombreSql must use others.
    p.insert(QStringLiteral("t"), table);
    p.insert(QStringLiteral("c"), codeMagasin + u'|' + prefixe);
    return {avanceCompteur.arg(nombreSql), p};
}

qint64 premierNumeroReserve(ConnexionTransaction& cx, const ResultatRequete& avance, const QString& codeMagasin,
                            const QString& prefixe, const QString& table, qint64 n)
{
    // Same arithmetic as in prendreNumeros: 44 after an advance of 3 gives 42 as the first number.
    // If n differs from the count the statement used, the range is shifted.
    if (avance.lignesAffectees > 0 && avance.dernierIdInsere - n > 0)
        return avance.dernierIdInsere - n + 1;
    // A counter still at 0 continues after the table's numbers: its advance is taken back, then the usual road.
    if (avance.lignesAffectees > 0)
        rendreNumerosDocument(cx, codeMagasin, prefixe, table, n);
    return prendreNumeros(cx, codeMagasin, prefixe, table, n);
}

void rendreNumerosDocument(ConnexionTransaction& cx, const QString& codeMagasin, const QString& prefixe, const QString& table,
                           qint64 n)
{
    if (!estTableNumerotee(table))
        throw std::invalid_argument("table non numérotée : " + table.toStdString());
    // With 42 to 44 reserved, giving back 3 returns the counter to 41 and the next call hands out
    // 42 again. The numbers given back must therefore be the last ones taken and stand on no
    // document.
    cx.executer(QStringLiteral("UPDATE compteurs_documents SET valeur = valeur - :k WHERE table_numerotee = :t AND cle = :c"),
                {{"k", n}, {"t", table}, {"c", codeMagasin + u'|' + prefixe}});
}
