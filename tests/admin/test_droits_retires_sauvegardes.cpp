#include "admin/base_sauvegardes_test.h"
#include "admin/services/service_sauvegardes_fichiers.h"

#include "support/session_reelle.h"

namespace {

class DroitsRetiresSauvegardesTest : public BaseSauvegardesTest {
protected:
    // The journal of a real login, beside the backup tables and the accounts.
    void SetUp() override
    {
        BaseSauvegardesTest::SetUp();
        const QJsonObject tables = lireSchemaReference().value(QStringLiteral("tables")).toObject();
        for (const char* table : {"session_journaux"})
            base_.executer(tables.value(QLatin1String(table)).toObject().value(QStringLiteral("create")).toString());
    }
};

// A dump and a restore pass while the account holds the right; once the right
// is withdrawn, or the account deactivated, the next one is refused before any
// file is written or read.
TEST_F(DroitsRetiresSauvegardesTest, SauvegardeEtRestaurationRefuseesALActionSuivante)
{
    configurer();
    ServiceSauvegardes service(base_);
    QString message;
    // The restore puts back the dump the first save wrote: the database as it is.
    QString dump;
    const auto sauvegarder = [&] {
        const ResultatSauvegarde r = service.sauvegarder();
        message = r.message;
        if (dump.isEmpty() && r.fichier)
            dump = *r.fichier;
    };
    const auto restaurer = [&] {
        message = service.restaurer(dump, {}, empreinteFichier(QDir(stockage_).filePath(dump))).message;
    };

    SessionReelle session(base_, parametres_, {QStringLiteral("system.sync")});
    ASSERT_EQ(SessionReelle::surPoste(sauvegarder), QString());
    ASSERT_FALSE(dump.isEmpty()) << message.toStdString();
    ASSERT_EQ(SessionReelle::surPoste(restaurer), QString());
    EXPECT_NE(message, QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    const QStringList fichiers = QDir(stockage_).entryList(QDir::Files);
    const QString audit = texte(QStringLiteral("SELECT COUNT(*) FROM audit_logs"));

    session.retirerDroits();
    for (const auto& action : {std::function<void()>(sauvegarder), std::function<void()>(restaurer)}) {
        ASSERT_EQ(SessionReelle::surPoste(action), QString());
        EXPECT_EQ(message, QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    }
    session.rendreDroits();
    session.desactiver();
    for (const auto& action : {std::function<void()>(sauvegarder), std::function<void()>(restaurer)}) {
        ASSERT_EQ(SessionReelle::surPoste(action), QString());
        EXPECT_EQ(message, QStringLiteral("Ce compte est désactivé."));
    }
    EXPECT_EQ(QDir(stockage_).entryList(QDir::Files), fichiers);
    EXPECT_EQ(texte(QStringLiteral("SELECT COUNT(*) FROM audit_logs")), audit);
}

} // namespace
