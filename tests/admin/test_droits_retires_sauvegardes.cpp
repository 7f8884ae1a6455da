#include "admin/base_sauvegardes_test.h"

#include "support/session_reelle.h"

namespace {

class DroitsRetiresSauvegardesTest : public BaseSauvegardesTest {
protected:
    // The accounts of a real login, beside the backup tables.
    void SetUp() override
    {
        BaseSauvegardesTest::SetUp();
        const QJsonObject tables = lireSchemaReference().value(QStringLiteral("tables")).toObject();
        for (const char* table : {"groups", "users", "session_journaux"})
            base_.executer(tables.value(QLatin1String(table)).toObject().value(QStringLiteral("create")).toString());
    }
};

// A dump and a restore pass while the account holds the right; once the right
// is withdrawn, or the account deactivated, the next one is refused before any
// file is written or read.
TEST_F(DroitsRetiresSauvegardesTest, SauvegardeEtRestaurationRefuseesALActionSuivante)
{
    configurer();
    const QString dump = QDir(stockage_).filePath(QStringLiteral("x.sql"));
    ecrire(dump, "SELECT 1;");
    const QString empreinte = empreinteFichier(dump);
    ServiceSauvegardes service(base_);
    QString message;
    const auto sauvegarder = [&] { message = service.sauvegarder().message; };
    const auto restaurer = [&] { message = service.restaurer(QStringLiteral("x.sql"), 1, {}, empreinte).message; };

    SessionReelle session(base_, parametres_, {QStringLiteral("system.sync")});
    for (const auto& action : {std::function<void()>(sauvegarder), std::function<void()>(restaurer)}) {
        ASSERT_EQ(SessionReelle::surPoste(action), QString());
        EXPECT_NE(message, QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    }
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
