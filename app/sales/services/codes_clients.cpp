/*
 * Draws random customer codes and inserts a customer row under one that the table does not hold
 * yet. A read before the INSERT catches codes already visible, and the unique key settles a race
 * with another writer.
 */
#include "sales/services/codes_clients.h"

#include "core/donnees/base_donnees.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/outils_service.h"

#include <QRandomGenerator>

QString tirerCodeClient()
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString code = QStringLiteral("CLT-");
    for (int i = 0; i < 4; ++i)
        code += alphabet.at(QRandomGenerator::global()->bounded(alphabet.size()));
    return code;
}

qint64 insererClientAvecCode(ConnexionTransaction& cx, const QString& sql, QVariantMap parametres)
{
    const QString impossible = QStringLiteral("Impossible de générer un code client unique.");
    QStringList tires;
    auto ecrire = [&]() -> qint64 {
        // The bound ends the search with a business error when free codes run out; there are 36^4
        // = 1,679,616 of them.
        for (int k = 0; k < 20; ++k) {
            const QString code = tirerCodeClient();
            if (tires.contains(code)
                || !cx.executer(QStringLiteral("SELECT id FROM clients WHERE codeClient = :c LIMIT 1"), {{"c", code}}).lignes.isEmpty())
                continue;
            // The list outlives one run of the lambda, so a code that just failed on the key is
            // not drawn again.
            tires << code;
            parametres.insert(QStringLiteral("code"), code);
            return cx.executer(sql, parametres).dernierIdInsere;
        }
        throw ErreurMetier(impossible);
    };
    try {
        return ecrireAvecCodeTire(cx, QStringLiteral("clients_code_client_unique"), ecrire);
    } catch (const ErreurBaseDonnees& e) {
        if (indexEnDouble(e) == QLatin1String("clients_code_client_unique"))
            throw ErreurMetier(impossible);
        throw;
    }
}
