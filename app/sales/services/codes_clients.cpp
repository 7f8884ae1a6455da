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
    for (int essai = 0; essai < 20; ++essai) {
        const QString code = tirerCodeClient();
        if (!cx.executer(QStringLiteral("SELECT id FROM clients WHERE codeClient = :c LIMIT 1"),
                         {{"c", code}})
                 .lignes.isEmpty())
            continue;
        parametres.insert(QStringLiteral("code"), code);
        cx.executer(QStringLiteral("SAVEPOINT code_client"));
        try {
            const qint64 id = cx.executer(sql, parametres).dernierIdInsere;
            cx.executer(QStringLiteral("RELEASE SAVEPOINT code_client"));
            return id;
        } catch (const ErreurBaseDonnees& e) {
            if (e.transactionTerminee())
                throw;
            cx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT code_client"));
            if (indexEnDouble(e) != QLatin1String("clients_code_client_unique"))
                throw;
        }
    }
    throw ErreurMetier(QStringLiteral("Impossible de générer un code client unique."));
}
