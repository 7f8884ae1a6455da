/*
 * Draws per-store document numbers from counter rows and reads the default company and store
 * codes. numeroDocument makes sure the counter row exists, locks it, works out the next number and
 * stores it, all on the caller's connection: a rollback takes the counter back together with the
 * document. No state is kept between calls.
 */
#include "accounting/services/codes_societe_magasin.h"

#include "core/lecture_valeurs.h"

#include <stdexcept>

bool estTableNumerotee(const QString& table)
{
    static const QStringList tables{"sessionventes", "journees", "depenses", "mouvements",
                                    "ventedetails", "versements", "demarques", "inventaires"};
    return tables.contains(table);
}

QString numeroDocument(ConnexionTransaction& cx, const QString& codeMagasin, const QString& prefixe, const QString& table)
{
    // The table name goes into the SQL text, where a name cannot be a bound value, so anything
    // outside the fixed list is refused before the first statement.
    if (!estTableNumerotee(table))
        throw std::invalid_argument("table numérotée inconnue : " + table.toStdString());
    const QString cle = codeMagasin + u'|' + prefixe;
    const QString portee = QStringLiteral("document:") + table;
    // Creates the row when missing and changes nothing when it exists, so the locking read that
    // follows finds a row to lock even on the first use.
    cx.executer(QStringLiteral("INSERT INTO compteurs_comptables (portee, cle, valeur, created_at, updated_at) "
                               "VALUES (:p, :c, NULL, NOW(), NOW()) ON DUPLICATE KEY UPDATE portee = portee"),
                {{"p", portee}, {"c", cle}});
    // The lock makes a second transaction drawing from the same table, store and prefix wait, so
    // two of them cannot read the same value.
    const Lignes compteur = cx.executer(QStringLiteral("SELECT valeur FROM compteurs_comptables WHERE portee = :p AND cle = :c "
                                                       "FOR UPDATE"),
                                        {{"p", portee}, {"c", cle}})
                                .lignes;
    // Kept when the counter has never been used and the table holds no number with this prefix
    // either.
    qint64 n = 1;
    if (!compteur.isEmpty() && !compteur.first().estNul(u"valeur")) {
        n = lireEntier(compteur.first().valeur(u"valeur")) + 1;
    } else {
        // First use: continue after the highest number already in the table.
        const Lignes l = cx.executer(QStringLiteral("SELECT numero FROM %1 WHERE code_magasin = :m AND numero LIKE :p "
                                                    "ORDER BY CAST(SUBSTRING(numero, :d) AS UNSIGNED) DESC LIMIT 1 FOR UPDATE")
                                         .arg(table),
                                     {{"m", codeMagasin}, {"p", QString(prefixe).replace(u'%', QStringLiteral("\\%"))
                                                                     .replace(u'_', QStringLiteral("\\_")) + u'%'},
                                      {"d", prefixe.size() + 1}})
                             .lignes;
        // mid() drops the prefix: "V-00000041" with the prefix "V-" gives 41, then 42. SQL counts
        // characters from 1, hence the prefix length plus one in the query above.
        if (!l.isEmpty())
            n = lireEntier(l.first().texte(u"numero").mid(prefixe.size())) + 1;
    }
    cx.executer(QStringLiteral("UPDATE compteurs_comptables SET valeur = :v, updated_at = NOW() WHERE portee = :p AND cle = :c"),
                {{"v", n}, {"p", portee}, {"c", cle}});
    // Padded to 8 digits, 42 becoming "00000042"; a longer number is written whole.
    return prefixe + QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

CodesSocieteMagasin lireCodesSocieteMagasin(ConnexionTransaction& cx)
{
    CodesSocieteMagasin c;
    // The inner join skips a store without a company, so the first row is the first store that has
    // one.
    const Lignes l = cx.executer(QStringLiteral("SELECT s.code AS code, m.codeMagasin AS codeMagasin FROM magasins m "
                                                "JOIN societes s ON m.societe_id = s.id ORDER BY m.id LIMIT 1"))
                         .lignes;
    // The defaults set in the struct stay for whatever is missing: both codes when there is no
    // row, or just the one that is NULL.
    if (l.isEmpty())
        return c;
    if (!l.first().estNul(u"code"))
        c.codeSociete = l.first().texte(u"code");
    if (!l.first().estNul(u"codeMagasin"))
        c.codeMagasin = l.first().texte(u"codeMagasin");
    return c;
}
