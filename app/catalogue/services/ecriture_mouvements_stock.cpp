/*
 * Writes stock movements and, on a Galera node, the matching changes to the day counts in the same
 * transaction. An insert reserves a run of consecutive numbers, writes all its rows in one
 * statement, then counts them by reading those numbers back, so the count has to follow the rows.
 * Deleting or restoring a movement adds -1 or 1 to its day instead. Off Galera no count statement
 * is produced.
 */
#include "catalogue/services/ecriture_mouvements_stock.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

#include <QStringList>
#include <map>

namespace {

// SQL text spliced into the statements, never bound: the server that runs them evaluates it, so
// the count goes to that node's rows.
const QString noeud = QStringLiteral("CRC32(CONCAT(@@hostname, ':', @@port))");

// Pads to eight digits, so 42 gives MVT00000042; a longer number is kept whole, not cut.
QString numeroMouvement(qint64 n) { return QStringLiteral("MVT") + QString::number(n).rightJustified(8, u'0'); }

// The day counts' change, by day, written as one statement of this node's rows.
std::pair<QString, QVariantMap> instructionEcarts(const std::map<QString, qint64>& ecarts)
{
    QStringList valeurs;
    QVariantMap p;
    int i = 0;
    // The day is bound as :j0, :j1 and so on, while the integer change is written straight into
    // the text. The map must not be empty, or VALUES would have no row after it.
    for (const auto& [jour, n] : ecarts) {
        valeurs << QStringLiteral("(:j%1, ").arg(i) + noeud + QStringLiteral(", CONNECTION_ID() % 16, ") + QString::number(n) + u')';
        p.insert(QStringLiteral("j%1").arg(i++), jour);
    }
    // An existing row has the change added to it, not replaced. CONNECTION_ID() % 16 spreads one
    // day over up to 16 rows per node, so that connections wait less for each other; the day's
    // total is therefore a sum over its rows.
    return {QStringLiteral("INSERT INTO mouvements_jours_noeuds (jour, noeud, tranche, nombre) VALUES ") + valeurs.join(u',')
                + QStringLiteral(" ON DUPLICATE KEY UPDATE nombre = nombre + VALUES(nombre)"),
            p};
}

} // namespace

QList<std::pair<QString, QVariantMap>> instructionsCompteMouvements(const ConnexionTransaction& cx, const QString& codeMagasin,
                                                                    qint64 premier, qint64 n)
{
    // With n at 0 the IN list below would be empty, which is not valid SQL.
    if (!cx.noeudGalera() || n <= 0)
        return {};
    // The `<=>` below is null-safe: a null store code matches rows where it is null, while `=`
    // would match none.
    QVariantMap p{{"cm", codeMagasin}};
    QStringList numeros;
    // Must format the numbers just as the insert did: premier 120 and n 3 look for MVT00000120 to
    // MVT00000122.
    for (qint64 i = 0; i < n; ++i) {
        numeros << QStringLiteral(":n%1").arg(i);
        p.insert(QStringLiteral("n%1").arg(i), numeroMouvement(premier + i));
    }
    // Read back by their unique numbers, so that each counts on the day the server dated it.
    return {{QStringLiteral("INSERT INTO mouvements_jours_noeuds (jour, noeud, tranche, nombre) SELECT DATE(created_at), ") + noeud
                 + QStringLiteral(", CONNECTION_ID() % 16, COUNT(*) FROM mouvements WHERE code_magasin <=> :cm AND numero IN (")
                 + numeros.join(u',')
                 + QStringLiteral(") AND deleted_at IS NULL AND created_at IS NOT NULL GROUP BY DATE(created_at) "
                                  "ON DUPLICATE KEY UPDATE nombre = nombre + VALUES(nombre)"),
             p}};
}

QList<std::pair<QString, QVariantMap>> instructionsMouvementsStock(const ConnexionTransaction& cx, const ContexteMouvementStock& c,
                                                                   const QList<MouvementStockCaisse>& mouvements, qint64 premier)
{
    if (mouvements.isEmpty())
        return {};
    // Values common to the batch are bound once; those of a row carry its index as a suffix.
    QVariantMap p{{"cs", c.codeSociete}, {"cm", c.codeMagasin}, {"o", c.identifiantObjet}, {"u", c.userId},
                  {"cmup", c.cmup ? QVariant(*c.cmup) : QVariant()}, {"j", parametre(c.journeeId)}, {"s", parametre(c.sessionId)},
                  {"r", texteOuNul(c.reference)}};
    QStringList valeurs;
    for (int i = 0; i < mouvements.size(); ++i) {
        const MouvementStockCaisse& m = mouvements[i];
        const QString k = QString::number(i);
        p.insert(u'n' + k, numeroMouvement(premier + i));
        p.insert(u't' + k, m.type);
        p.insert(u'p' + k, m.produitId);
        p.insert(QStringLiteral("av") + k, m.avant);
        p.insert(u'q' + k, m.quantite);
        p.insert(QStringLiteral("ap") + k, m.apres);
        // A movement without its own cost shares the operation's :cmup; the third one with its own
        // uses :cu2. The reference below follows the same pattern.
        QString cmup = QStringLiteral(":cmup");
        if (m.cmup) {
            cmup = QStringLiteral(":cu") + k;
            p.insert(QStringLiteral("cu") + k, *m.cmup);
        }
        QString reference = QStringLiteral(":r");
        if (m.reference) {
            reference = QStringLiteral(":r") + k;
            p.insert(u'r' + k, texteOuNul(*m.reference));
        }
        valeurs << QStringLiteral("(:cs, :cm, :n%1, :t%1, :p%1, :o, :u, :av%1, :q%1, :ap%1, %2, :j, :s, %3, "
                                  "(SELECT id FROM magasins WHERE codeMagasin = :cm), NOW(), NOW())")
                       .arg(k, cmup, reference);
    }
    // The insert stays first: the count reads its rows, and enregistrerMouvementsStock takes the
    // id from the first result.
    return QList<std::pair<QString, QVariantMap>>{
               {QStringLiteral("INSERT INTO mouvements (code_societe, code_magasin, numero, typeMouvement, produit_id, "
                               "identifiantObjet, user_id, quantiteAvant, quantiteMouv, quantiteApres, cmup, journee_id, "
                               "session_id, reference, magasin_id, created_at, updated_at) VALUES ")
                    + valeurs.join(u", "),
                p}}
           + instructionsCompteMouvements(cx, c.codeMagasin, premier, mouvements.size());
}

qint64 enregistrerMouvementsStock(ConnexionTransaction& cx, const ContexteMouvementStock& c, const QList<MouvementStockCaisse>& mouvements,
                                  bool valider)
{
    if (mouvements.isEmpty())
        return 0;
    const qint64 premier =
        reserverNumerosDocument(cx, c.codeMagasin, QStringLiteral("MVT"), QStringLiteral("mouvements"), mouvements.size());
    const QList<std::pair<QString, QVariantMap>> instructions = instructionsMouvementsStock(cx, c, mouvements, premier);
    // For an insert of several rows MySQL reports the id generated for the first one. With
    // `valider` the transaction is over here, so the caller can add nothing to it.
    return (valider ? cx.executerEnSuiteEtValider(instructions) : cx.executerEnSuite(instructions)).first().dernierIdInsere;
}

qint64 enregistrerMouvementStock(ConnexionTransaction& cx, const QString& type, qint64 produitId, const ContexteMouvementStock& c,
                                 double avant, double apres, double quantite)
{
    return enregistrerMouvementsStock(cx, c, {{type, produitId, avant, apres, quantite}});
}

void supprimerMouvementStock(ConnexionTransaction& cx, qint64 id)
{
    const Ligne m = supprimerReference(cx, QStringLiteral("mouvements"), id, QStringLiteral("Mouvement introuvable."),
                                       [](const Ligne&, const Dependances&) {}, Suppression::Douce);
    // The day comes from the deleted row itself, not from today: the first ten characters of its
    // datetime are the date.
    if (cx.noeudGalera() && !m.estNul(u"created_at"))
        cx.executerEnSuite({instructionEcarts({{m.texte(u"created_at").left(10), -1}})});
}

bool retablirMouvementStock(ConnexionTransaction& cx, qint64 id)
{
    // The row locked first: a node that restores it too conflicts here, and the replay finds it restored.
    const Lignes l = cx.executer(QStringLiteral("SELECT DATE(created_at) AS j FROM mouvements WHERE id = :i AND deleted_at IS NOT NULL FOR UPDATE"),
                                 {{"i", id}})
                         .lignes;
    if (l.isEmpty())
        return false;
    QList<std::pair<QString, QVariantMap>> instructions{
        {QStringLiteral("UPDATE mouvements SET deleted_at = NULL, updated_at = NOW() WHERE id = :i"), {{"i", id}}}};
    // A movement without a creation date was never counted, so its restoration adds nothing
    // either.
    if (cx.noeudGalera() && !l.first().estNul(u"j"))
        instructions.append(instructionEcarts({{l.first().texte(u"j"), 1}}));
    cx.executerEnSuite(instructions);
    return true;
}

bool comptesMouvementsTenus(BaseDonnees& base)
{
    return comptesTenus(base, QStringLiteral("mouvements"),
                        {QStringLiteral("mouvements_comptes_ajout"), QStringLiteral("mouvements_comptes_modification"),
                         QStringLiteral("mouvements_comptes_suppression")});
}
