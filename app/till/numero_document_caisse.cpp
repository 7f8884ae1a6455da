/*
 * Reads the company and store codes and derives the next document number from the highest one
 * stored. The caller must insert the number in the same transaction, while the row lock taken here
 * still holds.
 */
#include "till/numero_document_caisse.h"

#include "core/base_donnees.h"
#include "core/lecture_valeurs.h"

#include <QStringList>
#include <stdexcept>

CodesCaisse lireCodesCaisse(ConnexionTransaction& connexion)
{
    const Lignes l = connexion.executer(QStringLiteral(
        "SELECT s.code AS cs, m.codeMagasin AS cm FROM magasins m LEFT JOIN societes s ON s.id = m.societe_id "
        "ORDER BY m.id LIMIT 1")).lignes;
    CodesCaisse c{QStringLiteral("SOC001"), QStringLiteral("MAG001")};
    if (!l.isEmpty()) {
        // Each code falls back on its own: a store without a company keeps its code and gets
        // "SOC001".
        c.codeSociete = l.first().valeur(u"cs").value_or(c.codeSociete);
        c.codeMagasin = l.first().valeur(u"cm").value_or(c.codeMagasin);
    }
    return c;
}

QString numeroDocumentCaisse(ConnexionTransaction& connexion, const QString& codeMagasin, const QString& prefixe,
                             const QString& table)
{
    // The table name is concatenated into the SQL, where it cannot be a bound parameter, so only
    // these names are accepted.
    static const QStringList tables{QStringLiteral("journees"), QStringLiteral("sessionventes"),
                                    QStringLiteral("versements")};
    if (!tables.contains(table))
        throw std::invalid_argument("table de numérotation inconnue");
    // Numbers are zero-padded to one width, so the text order is the numeric order.
    const Lignes l = connexion.executer(QStringLiteral("SELECT numero FROM ") + table
                                            + QStringLiteral(" WHERE code_magasin = :m AND numero LIKE :p "
                                                             "ORDER BY numero DESC LIMIT 1 FOR UPDATE"),
                                        {{"m", codeMagasin}, {"p", prefixe + u'%'}}).lignes;
    qint64 dernier = 0;
    // "VER00000041" loses its prefix and reads as 41, giving "VER00000042"; with no row, numbering
    // starts at 00000001.
    if (!l.isEmpty())
        dernier = lireEntier(l.first().texte(u"numero").mid(prefixe.size()));
    return prefixe + QStringLiteral("%1").arg(dernier + 1, 8, 10, QChar(u'0'));
}
