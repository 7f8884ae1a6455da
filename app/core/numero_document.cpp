/*
 * Reads the codes stamped on documents and works out the next document number from the highest one
 * already stored. Both functions run on the caller's transaction, which must stay open until the
 * new row is inserted for the lock to protect the number.
 */
#include "core/numero_document.h"

#include "core/base_donnees.h"
#include "core/lecture_valeurs.h"
#include "core/outils_service.h"

#include <QStringList>
#include <stdexcept>

CodesSocieteMagasin lireCodesSocieteMagasin(ConnexionTransaction& cx)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT s.code AS code_societe, m.codeMagasin AS code_magasin "
                                                "FROM magasins m JOIN societes s ON s.id = m.societe_id "
                                                "ORDER BY m.id LIMIT 1"))
                         .lignes;
    CodesSocieteMagasin c{QStringLiteral("SOC001"), QStringLiteral("MAG001")};
    if (!l.isEmpty()) {
        // A null column leaves the default in place, separately for each code.
        if (const auto s = l.first().valeur(u"code_societe"))
            c.codeSociete = *s;
        if (const auto m = l.first().valeur(u"code_magasin"))
            c.codeMagasin = *m;
    }
    return c;
}

// The digits after the prefix are compared as numbers, because as text "100000000" would sort
// before "99999999". SUBSTRING counts from 1, hence the prefix length plus 1.
QString numeroDocument(ConnexionTransaction& cx, const QString& codeMagasin, const QString& prefixe,
                       const QString& table)
{
    static const QStringList tables{QStringLiteral("sessionventes"), QStringLiteral("journees"),
                                    QStringLiteral("depenses"),      QStringLiteral("mouvements"),
                                    QStringLiteral("ventedetails"),  QStringLiteral("versements"),
                                    QStringLiteral("demarques"),     QStringLiteral("inventaires")};
    // A table name cannot be a bound parameter, so it is checked before entering the SQL text.
    if (!tables.contains(table))
        throw std::invalid_argument("table non numérotée");
    // The table name comes from the fixed list above.
    const Lignes l = cx.executer(QStringLiteral("SELECT numero FROM `%1` WHERE code_magasin = :m AND numero LIKE :p "
                                                "ORDER BY CAST(SUBSTRING(numero, :d) AS UNSIGNED) DESC LIMIT 1 FOR UPDATE")
                                     .arg(table),
                                 {{"m", codeMagasin},
                                  {"p", motifContient(prefixe).mid(1)}, // "prefix%"
                                  {"d", prefixe.size() + 1}})
                         .lignes;
    // With the prefix "VT-", a last number "VT-00000041" gives 42 and then "VT-00000042"; with no
    // row the counter stays at 1. Padding never shortens a longer counter.
    qint64 compteur = 1;
    if (!l.isEmpty())
        compteur = lireEntier(l.first().texte(u"numero").mid(prefixe.size())) + 1;
    return prefixe + QString::number(compteur).rightJustified(8, u'0');
}
