#include "core/donnees/base_donnees.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/outils_service.h"
#include "support/base_test.h"
#include "support/relais_coupure.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <atomic>
#include <csignal>
#include <errmsg.h>
#include <limits>
#include <latch>
#include <mysql.h>
#include <optional>
#include <thread>
#include <vector>

namespace {

class BaseDonneesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        base().executer(QStringLiteral("CREATE TABLE IF NOT EXISTS essai (id INT AUTO_INCREMENT PRIMARY KEY, t TEXT NULL, n INT NULL)"));
        base().executer(QStringLiteral("DELETE FROM essai"));
    }
};

TEST(SubstitutionParametres, EcritLesLitterauxEtSauteLesTextesCites)
{
    auto echapper = [](const QByteArray& s) { QByteArray r = s; r.replace("'", "''"); return r; };
    struct Cas { const char* sql; QVariantMap p; const char* attendu; };
    const Cas cas[] = {
        {"SELECT :a, :b, :c, :d, :e", {{"a", QVariant()}, {"b", true}, {"c", 42}, {"d", 2.5}, {"e", QStringLiteral("l'été")}},
         "SELECT NULL, TRUE, 42, 2.5, 'l''été'"},
        {"SELECT ':a', \":a\", `:a`, :a", {{"a", 1}}, "SELECT ':a', \":a\", `:a`, 1"},
        {"SELECT 'it''s :a' , :a -- :zz\n", {{"a", 1}}, "SELECT 'it''s :a' , 1 -- :zz\n"},
        {"SELECT /* :zz */ :a, :a", {{"a", 7}}, "SELECT /* :zz */ 7, 7"},
        {"SELECT 'a\\':b', :a", {{"a", 1}}, "SELECT 'a\\':b', 1"},
        {"SELECT @x:=1, :a", {{"a", 1}}, "SELECT @x:=1, 1"},
        {"SELECT :a", {{"a", 1}, {"inutile", 2}}, "SELECT 1"},
        // Text other than ASCII before, between and after values, and in a name.
        {"SELECT 'été' AS `prévu`, :a, 'ü€' AS x, :né -- ça", {{"a", 1}, {"né", 2}}, "SELECT 'été' AS `prévu`, 1, 'ü€' AS x, 2 -- ça"},
        // Every integer type at its limits.
        {"SELECT :a, :b, :c, :d, :e", {{"a", std::numeric_limits<int>::min()}, {"b", std::numeric_limits<qlonglong>::min()},
                                       {"c", std::numeric_limits<qulonglong>::max()}, {"d", QVariant::fromValue(short(-7))},
                                       {"e", QVariant::fromValue(std::numeric_limits<uint>::max())}},
         "SELECT -2147483648, -9223372036854775808, 18446744073709551615, -7, 4294967295"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(substituerParametres(QString::fromUtf8(c.sql), c.p, echapper), QByteArray(c.attendu)) << c.sql;
    EXPECT_THROW(substituerParametres(QStringLiteral("SELECT :absent"), {{"a", 1}}, echapper), std::invalid_argument);
    // Without a map the text goes unchanged.
    EXPECT_EQ(substituerParametres(QStringLiteral("SELECT ':x', :y"), {}, echapper), QByteArray("SELECT ':x', :y"));
}

TEST(SubstitutionParametres, SuitLeModeDeCitationDeLaSession)
{
    auto echapper = [](const QByteArray& s) { QByteArray r = s; r.replace("'", "''"); return r; };
    const ModeCitation normal, sansAntislash{true, false}, ansi{false, true};
    struct Cas { const char* sql; ModeCitation mode; const char* attendu; };
    const Cas cas[] = {
        // NO_BACKSLASH_ESCAPES: the backslash is an ordinary character, the literal ends at the quote.
        {"SELECT 'C:\\' , :a", sansAntislash, "SELECT 'C:\\' , 1"},
        {"SELECT 'C:\\' , :a '", normal, "SELECT 'C:\\' , :a '"},
        {"SELECT \"x\\\" , :a", sansAntislash, "SELECT \"x\\\" , 1"},
        // ANSI_QUOTES: "..." is a name, where a backslash escapes nothing.
        {"SELECT \"n\\\" , :a", ansi, "SELECT \"n\\\" , 1"},
        {"SELECT 'it''s', :a", sansAntislash, "SELECT 'it''s', 1"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(substituerParametres(QString::fromUtf8(c.sql), {{"a", 1}}, echapper, c.mode), QByteArray(c.attendu)) << c.sql;
}

TEST(SubstitutionParametres, ValeursSansLitteralRefuseesDatesEnUtcOctetsEnHexadecimal)
{
    auto echapper = [](const QByteArray& s) { return s; };
    const QVariant sansLitteral[] = {QVariantList{1, 2}, QStringList{QStringLiteral("a"), QStringLiteral("b")},
                                     QStringList{QStringLiteral("seul")}, QVariantMap{{"k", 1}},
                                     QVariantHash{{"k", 1}}, QVariant(QVariantList{})};
    for (const QVariant& v : sansLitteral)
        EXPECT_THROW(substituerParametres(QStringLiteral("SELECT :v"), {{"v", v}}, echapper), std::invalid_argument)
            << v.typeName();
    // A non-finite number is refused in French, the parameter's name never shown.
    for (const double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
        try {
            substituerParametres(QStringLiteral("SELECT :montant"), {{"montant", v}}, echapper);
            ADD_FAILURE() << v;
        } catch (const ErreurMetier& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Un nombre saisi n'est pas fini : l'opération n'a pas été enregistrée."));
        }
    }
    const QDateTime abidjan(QDate(2026, 3, 1), QTime(10, 0), QTimeZone(QByteArrayLiteral("Africa/Abidjan")));
    const QDateTime plusDeux(QDate(2026, 3, 1), QTime(12, 0), QTimeZone(7200));
    EXPECT_EQ(substituerParametres(QStringLiteral("SELECT :d"), {{"d", abidjan}}, echapper), QByteArray("SELECT '2026-03-01 10:00:00'"));
    EXPECT_EQ(substituerParametres(QStringLiteral("SELECT :d"), {{"d", plusDeux}}, echapper), QByteArray("SELECT '2026-03-01 10:00:00'"));
    EXPECT_EQ(substituerParametres(QStringLiteral("SELECT :d"), {{"d", QDateTime()}}, echapper), QByteArray("SELECT NULL"));
    EXPECT_EQ(substituerParametres(QStringLiteral("SELECT :b"), {{"b", QByteArray("\0'\\\xff", 4)}}, echapper),
              QByteArray("SELECT X'00275cff'"));
}

// A `;` outside quotes and comments followed by more text is a second statement, as the server reads it.
TEST(SubstitutionParametres, UneSeuleInstructionParTexte)
{
    const ModeCitation normal, sansAntislash{true, false};
    struct Cas { const char* sql; ModeCitation mode; bool plusieurs; };
    const Cas cas[] = {
        {"SELECT 1", normal, false},
        {"SELECT 1 ; \n -- fin\n", normal, false},
        {"SELECT ';', \";\", `a;b` /* ; */ # ;\n", normal, false},
        {"SELECT 'a\\'; SELECT 2'", normal, false},
        {"SELECT 'a\\'; SELECT 2'", sansAntislash, true},
        {"SELECT 'it'';s'", sansAntislash, false},
        {"SELECT 1; SELECT 2", normal, true},
        {"SELECT 1;;", normal, false},
        {"SELECT 1 -- ;\n; DROP TABLE essai", normal, true},
        {"SELECT 1 /*!; DROP TABLE essai */", normal, true},
        {"SELECT 1 /*M!; DROP TABLE essai */", normal, true},
        {"BEGIN; SELECT 1", normal, true},
        {"CREATE TRIGGER `t` BEFORE INSERT ON `essai` FOR EACH ROW BEGIN SET NEW.n = 1; SET NEW.t = ';'; END", normal, false},
        {"  create or replace definer=`x`@`%` procedure p() BEGIN SELECT 1; SELECT 2; END", normal, false},
        {"BEGIN NOT ATOMIC SELECT 1; SELECT 2; END", normal, false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(plusieursInstructions(QByteArray(c.sql), c.mode), c.plusieurs) << c.sql;
}

// A transaction refused again and again is tried up to the conflicts' bound,
// or the lock waits' bound, each counted on its own (a lock wait met first
// does not shorten a run of conflicts), and none once the time bound has
// passed; another failure is never replayed.
TEST(Rejeux, BornesEnNombreEtEnDuree)
{
    constexpr int conflits = 20;
    struct Cas {
        unsigned premier, code;
        int dureeUnEssaiMs;
        qint64 borneMs;
        int essaisMin, essaisMax;
    };
    for (const Cas& c : {Cas{1213, 1213, 0, dureeMaximaleRejeuxMs, conflits, conflits},
                         Cas{1205, 1213, 0, dureeMaximaleRejeuxMs, conflits + 1, conflits + 1},
                         Cas{1205, 1205, 0, dureeMaximaleRejeuxMs, essaisMaximauxAttenteVerrou, essaisMaximauxAttenteVerrou},
                         Cas{1205, 1205, 60, 300, 2, 6}, Cas{1213, 1213, 60, 300, 2, 6}, Cas{1062, 1062, 0, 1000, 1, 1}}) {
        int essais = 0;
        EXPECT_THROW(reessayerSiInterblocage(
                         [&] {
                             ++essais;
                             QThread::msleep(c.dureeUnEssaiMs);
                             throw ErreurBaseDonnees(essais == 1 ? c.premier : c.code, QStringLiteral("refus"));
                         },
                         c.borneMs, conflits),
                     ErreurBaseDonnees);
        EXPECT_GE(essais, c.essaisMin) << c.premier << '/' << c.code;
        EXPECT_LE(essais, c.essaisMax) << c.premier << '/' << c.code;
    }
}

TEST(BaseNonConnectee, ToutAppelEchoueAvecLeMessage)
{
    BaseDonnees bd;
    EXPECT_FALSE(bd.estConnectee());
    try {
        bd.requete(QStringLiteral("SELECT 1"));
        FAIL();
    } catch (const ErreurBaseNonConnectee& e) {
        EXPECT_STREQ(e.what(), "Base de données non connectée.");
    }
    EXPECT_THROW(bd.executer(QStringLiteral("SELECT 1")), ErreurBaseNonConnectee);
    EXPECT_THROW(bd.transaction([](ConnexionTransaction&) {}), ErreurBaseNonConnectee);
}

TEST_F(BaseDonneesTest, TextesHostilesAllerRetour)
{
    const QString textes[] = {QStringLiteral("l'apostrophe"), QStringLiteral("anti\\slash\\"), QStringLiteral("':x' :x \\' --"),
                              QStringLiteral("émoji 🧾 et « guillemets »"), QString(2001, u'é'), QStringLiteral("\"; DROP TABLE essai; --")};
    for (const QString& t : textes) {
        base().executer(QStringLiteral("INSERT INTO essai (t) VALUES (:t)"), {{"t", t}});
        const Lignes l = base().requete(QStringLiteral("SELECT t FROM essai WHERE t = :t"), {{"t", t}});
        ASSERT_EQ(l.size(), 1) << t.left(40).toStdString();
        EXPECT_EQ(l.first().texte(u"t"), t);
    }
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM essai")).first().texte(u"n"), QStringLiteral("6"));
}

// The connection takes several statements per message for the pool's own use only: a text of two is refused
// before it is sent, whatever reached it.
TEST_F(BaseDonneesTest, DeuxInstructionsDansUnTexteRefusees)
{
    const QString hostile = QStringLiteral("1); INSERT INTO essai (n) VALUES (2");
    EXPECT_THROW(base().executer(QStringLiteral("INSERT INTO essai (n) VALUES (%1)").arg(hostile)), std::invalid_argument);
    EXPECT_THROW(base().transaction([&](ConnexionTransaction& tx) {
        tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (3)"));
        tx.executerEtValider(QStringLiteral("INSERT INTO essai (n) VALUES (%1)").arg(hostile));
    }), std::invalid_argument);
    // As a value it is only text.
    base().executer(QStringLiteral("INSERT INTO essai (t) VALUES (:t)"), {{"t", hostile}});
    EXPECT_EQ(base().requete(QStringLiteral("SELECT CONCAT(COUNT(*), '|', COALESCE(MAX(n), 0), '|', MAX(t)) AS v FROM essai"))
                  .first()
                  .texte(u"v"),
              QStringLiteral("1|0|") + hostile);
}

// START TRANSACTION travels with the first statement and COMMIT with the last one: an error in either stops
// what follows in the message, reaches the caller as it is, and leaves nothing written.
TEST_F(BaseDonneesTest, DebutEtValidationDansLesMessagesDesRequetes)
{
    struct Cas { const char* premiere; const char* derniere; unsigned code; };
    const Cas cas[] = {
        {"INSERT INTO table_absente VALUES (1)", "INSERT INTO essai (n) VALUES (2)", 1146},
        {"INSERT INTO essai (n) VALUES (1)", "INSERT INTO table_absente VALUES (1)", 1146},
        {"INSERT INTO essai (id, n) VALUES (1, 1)", "INSERT INTO essai (id, n) VALUES (1, 2)", 1062},
    };
    for (const Cas& c : cas) {
        try {
            base().transaction([&](ConnexionTransaction& tx) {
                tx.executer(QString::fromUtf8(c.premiere));
                tx.executerEtValider(QString::fromUtf8(c.derniere));
            });
            ADD_FAILURE() << c.premiere;
        } catch (const ErreurBaseDonnees& e) {
            EXPECT_EQ(e.code(), c.code) << c.premiere;
        }
        EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM essai")).first().texte(u"n"), QStringLiteral("0"))
            << c.premiere;
    }
    // Committed with the last statement, its result returned, its named lock released; nothing may follow it.
    BaseDonnees autre;
    autre.connecter(parametresBase());
    const qint64 id = base().transaction([&](ConnexionTransaction& tx) {
        tx.executer(QStringLiteral("SELECT GET_LOCK('corvelle_essai', 1)"));
        const qint64 n = tx.executerEtValider(QStringLiteral("INSERT INTO essai (n) VALUES (5) -- fin")).dernierIdInsere;
        EXPECT_EQ(autre.requete(QStringLiteral("SELECT COUNT(*) AS n FROM essai WHERE n = 5")).first().texte(u"n"), QStringLiteral("1"));
        EXPECT_THROW(tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (6)")), std::logic_error);
        return n;
    });
    EXPECT_GT(id, 0);
    EXPECT_EQ(autre.requete(QStringLiteral("SELECT IS_FREE_LOCK('corvelle_essai') AS v")).first().texte(u"v"), QStringLiteral("1"));
    // A lone last statement opens and commits its transaction in one message.
    base().transaction([](ConnexionTransaction& tx) { tx.executerEtValider(QStringLiteral("UPDATE essai SET n = 7")); });
    EXPECT_EQ(autre.requete(QStringLiteral("SELECT GROUP_CONCAT(n) AS n FROM essai")).first().texte(u"n"), QStringLiteral("7"));
    // The connections went back clean: no transaction left open on any of them.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(base().requete(QStringLiteral("SELECT @@in_transaction AS v")).first().texte(u"v"), QStringLiteral("0"));
}

// Work noted on a transaction runs once, after its statements (the last one
// sent with the COMMIT included) and before the COMMIT; an error in it rolls
// everything back.
TEST_F(BaseDonneesTest, TravailAvantValidation)
{
    static const char cle = 0;
    int appels = 0;
    const auto noter = [&](ConnexionTransaction& tx, int n) {
        tx.avantValidation<QList<int>>(&cle, [&](ConnexionTransaction& c, QList<int>& valeurs) {
              ++appels;
              QStringList v;
              for (int x : valeurs)
                  v << QString::number(x);
              c.executer(QStringLiteral("INSERT INTO essai (n) SELECT COUNT(*) * 100 FROM essai WHERE n IN (") + v.join(u',') + u')');
          }).append(n);
    };
    base().transaction([&](ConnexionTransaction& tx) {
        tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (1)"));
        noter(tx, 1);
        noter(tx, 2);
        tx.executerEtValider(QStringLiteral("INSERT INTO essai (n) VALUES (2)"));
    });
    EXPECT_EQ(appels, 1);
    EXPECT_EQ(base().requete(QStringLiteral("SELECT GROUP_CONCAT(n ORDER BY n) AS n FROM essai")).first().texte(u"n"),
              QStringLiteral("1,2,200"));
    // At the callback's end too; and nothing of a transaction whose work fails.
    base().transaction([&](ConnexionTransaction& tx) {
        noter(tx, 200);
        tx.executer(QStringLiteral("DELETE FROM essai WHERE n < 100"));
    });
    EXPECT_EQ(appels, 2);
    EXPECT_EQ(base().requete(QStringLiteral("SELECT GROUP_CONCAT(n ORDER BY n) AS n FROM essai")).first().texte(u"n"),
              QStringLiteral("100,200"));
    static const char autre = 0;
    EXPECT_THROW(base().transaction([&](ConnexionTransaction& tx) {
        tx.executer(QStringLiteral("DELETE FROM essai"));
        tx.avantValidation<int>(&autre, [](ConnexionTransaction& c, int&) { c.executer(QStringLiteral("INSERT INTO table_absente VALUES (1)")); });
    }),
                 ErreurBaseDonnees);
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM essai")).first().texte(u"n"), QStringLiteral("2"));
}

// Writes of the work before the COMMIT go in its message, whichever way the callback ends; one that fails takes
// the whole transaction back.
// A savepoint that vanished with its transaction (ended under it, as a Galera node's abort does) is the
// conflict that ended it, and the transaction is replayed; a savepoint never set in an open one stays an error.
TEST_F(BaseDonneesTest, PointDeSauvegardeDisparuAvecSaTransaction)
{
    int essais = 0;
    transactionRejouable(base(), [&](ConnexionTransaction& tx) {
        tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (:n)"), {{"n", 100 + essais}});
        tx.executer(QStringLiteral("SAVEPOINT essai_sauvegarde"));
        tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (7)"));
        if (essais++ == 0) {
            tx.executer(QStringLiteral("ROLLBACK")); // the transaction ends under its savepoint
            try {
                tx.executer(QStringLiteral("RELEASE SAVEPOINT essai_sauvegarde"));
                ADD_FAILURE() << "savepoint released outside its transaction";
            } catch (const ErreurBaseDonnees& e) {
                EXPECT_EQ(e.code(), 1213u) << e.what();
                EXPECT_TRUE(e.transactionTerminee());
                throw;
            }
        }
        tx.executer(QStringLiteral("RELEASE SAVEPOINT essai_sauvegarde"));
    });
    EXPECT_EQ(essais, 2);
    EXPECT_EQ(base().requete(QStringLiteral("SELECT GROUP_CONCAT(n ORDER BY n) AS n FROM essai")).first().texte(u"n"),
              QStringLiteral("7,101"));
    try {
        base().transaction([&](ConnexionTransaction& tx) {
            tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (8)"));
            tx.executer(QStringLiteral("RELEASE SAVEPOINT jamais_pose"));
        });
        ADD_FAILURE() << "unknown savepoint accepted";
    } catch (const ErreurBaseDonnees& e) {
        EXPECT_EQ(e.code(), 1305u) << e.what();
    }
}

TEST_F(BaseDonneesTest, EcrituresEnvoyeesAvecLaValidation)
{
    static const char cle = 0;
    const auto noter = [](ConnexionTransaction& tx, int n) {
        tx.avantValidation<int>(&cle, [](ConnexionTransaction& c, int& v) {
              c.envoyerAvecValidation({{QStringLiteral("INSERT INTO essai (n) VALUES (:n)"), {{"n", v}}},
                                       {QStringLiteral("INSERT INTO essai (n) VALUES (:n)"), {{"n", v + 1}}}});
          }) = n;
    };
    const QStringList messages = requetesEnvoyees([](BaseDonnees&) {}, [&](BaseDonnees& b) {
        b.transaction([&](ConnexionTransaction& tx) {
            noter(tx, 10);
            tx.executerEtValider(QStringLiteral("INSERT INTO essai (n) VALUES (1)"));
        });
    });
    // The callback's last statement goes in front of the work's, in the COMMIT's message.
    ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages[0].indexOf(QLatin1String("VALUES (1)")) < messages[0].indexOf(QLatin1String("VALUES (10)"))
                && messages[0].contains(QLatin1String("VALUES (11)")) && messages[0].contains(QLatin1String("COMMIT")))
        << messages[0].toStdString();
    // Work that reads first: the callback's statements go in front of its read, and their answers come back.
    static const char lecture = 0;
    QList<ResultatRequete> reponses;
    QString vu;
    const QStringList avecLecture = requetesEnvoyees([](BaseDonnees&) {}, [&](BaseDonnees& b) {
        b.transaction([&](ConnexionTransaction& tx) {
            tx.avantValidation<int>(&lecture, [&](ConnexionTransaction& c, int&) {
                vu = c.executer(QStringLiteral("SELECT GROUP_CONCAT(n ORDER BY n) AS n FROM essai")).lignes.first().texte(u"n");
                c.envoyerAvecValidation({{QStringLiteral("DELETE FROM essai WHERE n = 5"), {}}});
            });
            reponses = tx.executerEnSuiteEtValider({{QStringLiteral("INSERT INTO essai (n) VALUES (5)"), {}},
                                                    {QStringLiteral("SELECT COUNT(*) AS c FROM essai WHERE n = 5"), {}}});
        });
    });
    EXPECT_EQ(avecLecture.size(), 2) << avecLecture.join(u'\n').toStdString();
    ASSERT_EQ(reponses.size(), 2);
    EXPECT_EQ(reponses[1].lignes.value(0).texte(u"c"), QStringLiteral("1"));
    EXPECT_EQ(vu, QStringLiteral("1,5,10,11"));
    base().transaction([&](ConnexionTransaction& tx) {
        tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (2)"));
        noter(tx, 20);
    });
    EXPECT_EQ(base().requete(QStringLiteral("SELECT GROUP_CONCAT(n ORDER BY n) AS n FROM essai")).first().texte(u"n"),
              QStringLiteral("1,2,10,11,20,21"));
    EXPECT_THROW(base().transaction([&](ConnexionTransaction& tx) {
        tx.executer(QStringLiteral("DELETE FROM essai"));
        tx.avantValidation<int>(&cle, [](ConnexionTransaction& c, int&) {
            c.envoyerAvecValidation({{QStringLiteral("INSERT INTO table_absente VALUES (1)"), {}}});
        });
        tx.executerEtValider(QStringLiteral("INSERT INTO essai (n) VALUES (3)"));
    }),
                 ErreurBaseDonnees);
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM essai")).first().texte(u"n"), QStringLiteral("6"));
}

// Reads noted for the COMMIT go last in its message, whichever statement carries it, and see every write before them;
// a message that fails, or a transaction that ends without its COMMIT, answers none of them.
TEST_F(BaseDonneesTest, LecturesAvecLaValidation)
{
    const QList<std::pair<QString, QVariantMap>> lectures{
        {QStringLiteral("SELECT GROUP_CONCAT(n ORDER BY n) AS n FROM essai"), {}}, {QStringLiteral("SELECT 7 AS s"), {}}};
    static const char cle = 0;
    struct Cas {
        const char* nom;
        std::function<void(ConnexionTransaction&)> fin;
        int messages;
        QString vu;
    };
    const QList<Cas> cas{
        {"COMMIT seul", [](ConnexionTransaction& tx) { tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (1)")); }, 2,
         QStringLiteral("1")},
        {"avec la dernière écriture",
         [](ConnexionTransaction& tx) { tx.executerEtValider(QStringLiteral("INSERT INTO essai (n) VALUES (2)")); }, 1,
         QStringLiteral("1,2")},
        {"après le travail d'avant la validation",
         [](ConnexionTransaction& tx) {
             tx.avantValidation<int>(&cle, [](ConnexionTransaction& c, int&) {
                 c.envoyerAvecValidation({{QStringLiteral("INSERT INTO essai (n) VALUES (4)"), {}}});
             });
             tx.executerEtValider(QStringLiteral("INSERT INTO essai (n) VALUES (3)"));
         },
         1, QStringLiteral("1,2,3,4")},
        {"seules", [](ConnexionTransaction&) {}, 1, QStringLiteral("1,2,3,4")}};
    for (const Cas& c : cas) {
        QList<ResultatRequete> lus;
        const QStringList messages = requetesEnvoyees([](BaseDonnees&) {}, [&](BaseDonnees& b) {
            b.transaction([&](ConnexionTransaction& tx) {
                tx.lireAvecValidation(lectures, &lus);
                c.fin(tx);
            });
        });
        ASSERT_EQ(messages.size(), c.messages) << c.nom << "\n" << messages.join(u'\n').toStdString();
        const QString dernier = messages.last();
        EXPECT_TRUE(dernier.indexOf(QLatin1String("SELECT 7")) < dernier.indexOf(QLatin1String("COMMIT"))
                    && dernier.indexOf(QLatin1String("SELECT 7")) > 0)
            << c.nom << "\n" << dernier.toStdString();
        ASSERT_EQ(lus.size(), 2) << c.nom;
        EXPECT_EQ(lus[0].lignes.value(0).texte(u"n"), c.vu) << c.nom;
        EXPECT_EQ(lus[1].lignes.value(0).texte(u"s"), QStringLiteral("7")) << c.nom;
    }
    // The COMMIT's message fails, or the callback throws: no answer, nothing written.
    QList<ResultatRequete> lus{ResultatRequete{}};
    EXPECT_THROW(base().transaction([&](ConnexionTransaction& tx) {
        tx.lireAvecValidation(lectures, &lus);
        tx.executerEnSuiteEtValider({{QStringLiteral("INSERT INTO essai (n) VALUES (5)"), {}},
                                     {QStringLiteral("INSERT INTO table_absente VALUES (1)"), {}}});
    }),
                 ErreurBaseDonnees);
    EXPECT_THROW(base().transaction([&](ConnexionTransaction& tx) {
        tx.lireAvecValidation(lectures, &lus);
        tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (6)"));
        throw ErreurMetier(QStringLiteral("refus"));
    }),
                 ErreurMetier);
    EXPECT_EQ(lus.size(), 1);
    EXPECT_EQ(base().requete(QStringLiteral("SELECT GROUP_CONCAT(n ORDER BY n) AS n FROM essai")).first().texte(u"n"),
              QStringLiteral("1,2,3,4"));
}

// Several statements in one message answer in order; the first error stops the rest. A savepoint goes with the
// statement after it, and a rollback to it undoes what followed.
TEST_F(BaseDonneesTest, SuiteDeRequetesEtPointsDeSauvegarde)
{
    base().transaction([](ConnexionTransaction& tx) {
        const QList<ResultatRequete> r = tx.executerEnSuite({{QStringLiteral("INSERT INTO essai (n) VALUES (:n)"), {{"n", 1}}},
                                                             {QStringLiteral("SELECT COUNT(*) AS c FROM essai WHERE n = :n"), {{"n", 1}}}});
        ASSERT_EQ(r.size(), 2);
        EXPECT_GT(r[0].dernierIdInsere, 0);
        EXPECT_EQ(r[1].lignes.value(0).texte(u"c"), QStringLiteral("1"));
        try {
            tx.executerEnSuite({{QStringLiteral("INSERT INTO essai (n) VALUES (2)"), {}},
                                {QStringLiteral("INSERT INTO table_absente VALUES (1)"), {}},
                                {QStringLiteral("INSERT INTO essai (n) VALUES (3)"), {}}});
            ADD_FAILURE() << "l'erreur doit remonter";
        } catch (const ErreurBaseDonnees& e) {
            EXPECT_EQ(e.code(), 1146u);
        }
        tx.executer(QStringLiteral("SAVEPOINT essai_point"));
        tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (4)"));
        tx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT essai_point"));
        // Set and rolled back to with nothing between.
        tx.executer(QStringLiteral("SAVEPOINT vide"));
        tx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT vide"));
        EXPECT_THROW(tx.executerEnSuite({{QStringLiteral("CALL p()"), {}}, {QStringLiteral("SELECT 1"), {}}}), std::logic_error);
    });
    EXPECT_EQ(base().requete(QStringLiteral("SELECT GROUP_CONCAT(n ORDER BY n) AS n FROM essai")).first().texte(u"n"),
              QStringLiteral("1,2"));
}

TEST_F(BaseDonneesTest, LignesEnTextesOuNulEtDerniereColonneGagne)
{
    const Lignes l = base().requete(QStringLiteral("SELECT 1 AS a, NULL AS b, 2.50 AS c, '' AS d, 3 AS a"));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].texte(u"a"), QStringLiteral("3"));
    EXPECT_TRUE(l[0].estNul(u"b"));
    EXPECT_FALSE(l[0].valeur(u"b").has_value());
    EXPECT_EQ(l[0].texte(u"c"), QStringLiteral("2.50"));
    EXPECT_EQ(l[0].valeur(u"d"), std::optional<QString>(QString()));
    EXPECT_FALSE(l[0].contient(u"inconnue"));
    EXPECT_EQ(l[0].nomsColonnes(), (QStringList{"a", "b", "c", "d", "a"}));
}


// The end of a statement is found on ASCII spaces only: the last byte of "à" (0xA0) or "Å" (0x85) is not cut off.
TEST_F(BaseDonneesTest, TexteFinissantParUnCaractereNonAsciiEnvoyeEntier)
{
    struct Cas { const char* sql; const char* colonne; };
    for (const Cas& c : {Cas{"SELECT 1 AS à", "à"}, Cas{"SELECT :v AS Å ;", "Å"}, Cas{"SELECT 3 AS voilà -- fin", "voilà"}}) {
        const Lignes l = base().requete(QString::fromUtf8(c.sql), {{"v", 2}});
        ASSERT_EQ(l.size(), 1) << c.sql;
        EXPECT_EQ(l[0].nomColonne(0), QString::fromUtf8(c.colonne)) << c.sql;
    }
}
TEST_F(BaseDonneesTest, ExecuterCompteLesLignesReellementModifiees)
{
    for (int i = 0; i < 3; ++i)
        base().executer(QStringLiteral("INSERT INTO essai (n) VALUES (:n)"), {{"n", i}});
    EXPECT_EQ(base().executer(QStringLiteral("UPDATE essai SET n = 5 WHERE n = 99")), 0);
    EXPECT_EQ(base().executer(QStringLiteral("UPDATE essai SET n = n WHERE n = 1")), 0);
    EXPECT_EQ(base().executer(QStringLiteral("UPDATE essai SET n = 10 WHERE n = 1")), 1);
    EXPECT_EQ(base().executer(QStringLiteral("DELETE FROM essai")), 3);
}

TEST_F(BaseDonneesTest, TransactionAnnuleeSurErreurMetierEtConnexionRendue)
{
    try {
        base().transaction([](ConnexionTransaction& tx) {
            const auto r = tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (1)"));
            EXPECT_GT(r.dernierIdInsere, 0);
            tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (2)"));
            throw ErreurMetier(QStringLiteral("Refus métier."));
        });
        FAIL() << "l'erreur doit remonter";
    } catch (const ErreurMetier& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Refus métier."));
    }
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM essai")).first().texte(u"n"), QStringLiteral("0"));
    // The six connections are all usable again.
    std::vector<std::thread> fils;
    std::atomic<int> ok{0};
    for (int i = 0; i < 6; ++i)
        fils.emplace_back([&] {
            base().transaction([&](ConnexionTransaction& tx) { tx.executer(QStringLiteral("SELECT SLEEP(0.05)")); });
            ++ok;
        });
    for (auto& f : fils)
        f.join();
    EXPECT_EQ(ok, 6);
}

TEST_F(BaseDonneesTest, SeptTransactionsSurSixConnexionsAucunePerdue)
{
    std::atomic<int> enCours{0}, maximum{0};
    std::vector<std::thread> fils;
    for (int i = 0; i < 7; ++i)
        fils.emplace_back([&, i] {
            base().transaction([&](ConnexionTransaction& tx) {
                const int n = ++enCours;
                int m = maximum.load();
                while (n > m && !maximum.compare_exchange_weak(m, n)) {
                }
                tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (:n)"), {{"n", i}});
                tx.executer(QStringLiteral("SELECT SLEEP(0.2)"));
                --enCours;
            });
        });
    for (auto& f : fils)
        f.join();
    EXPECT_LE(maximum.load(), BaseDonnees::tailleMaxPool);
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(DISTINCT n) AS n FROM essai")).first().texte(u"n"), QStringLiteral("7"));
    const Lignes c = base().requete(QStringLiteral(
        "SELECT COUNT(*) AS n FROM information_schema.PROCESSLIST WHERE DB = DATABASE() AND USER = CURRENT_USER()"));
    EXPECT_LE(c.first().texte(u"n").toInt(), BaseDonnees::tailleMaxPool);
}

// Lone statements on one row from eight workstations (on a cluster, spread over
// its nodes, where each loses certifications to the others): none is lost, none
// reaches the user as a conflict.
TEST_F(BaseDonneesTest, InstructionsSeulesSurUneLigneDisputeeToutesAppliquees)
{
    base().executer(QStringLiteral("INSERT INTO essai (id, n) VALUES (1, 0)"));
    const QStringList r = course(8, [](BaseDonnees& b, int) {
        for (int k = 0; k < 25; ++k)
            b.executer(QStringLiteral("UPDATE essai SET n = n + 1 WHERE id = 1"));
    });
    EXPECT_EQ(r, QStringList(8)) << r.join(u'\n').toStdString();
    EXPECT_EQ(base().requete(QStringLiteral("SELECT n FROM essai WHERE id = 1")).first().texte(u"n"), QStringLiteral("200"));

    // The same through a connection of its own (the set-up's, the schema's).
    const QStringList seules = course(8, [](BaseDonnees& b, int) {
        ConnexionUnique c(*b.parametres());
        for (int k = 0; k < 25; ++k)
            c.executer(QStringLiteral("UPDATE essai SET n = n + 1 WHERE id = 1"));
    });
    EXPECT_EQ(seules, QStringList(8)) << seules.join(u'\n').toStdString();
    EXPECT_EQ(base().requete(QStringLiteral("SELECT n FROM essai WHERE id = 1")).first().texte(u"n"), QStringLiteral("400"));
}

TEST_F(BaseDonneesTest, ErreurSqlDansTransactionRemonteTelleQuelle)
{
    EXPECT_THROW(base().transaction([](ConnexionTransaction& tx) {
        tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (1)"));
        tx.executer(QStringLiteral("INSERT INTO table_absente VALUES (1)"));
    }), ErreurBaseDonnees);
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM essai")).first().texte(u"n"), QStringLiteral("0"));
}

// A read after a lock sees what another workstation committed after the
// transaction's first read, not that first read's snapshot.
TEST_F(BaseDonneesTest, LectureApresVerrouVoitLesLignesValidees)
{
    base().executer(QStringLiteral("INSERT INTO essai (id, n) VALUES (1, 1)"));
    BaseDonnees autre;
    autre.connecter(parametresBase());
    const QString vu = base().transaction([&](ConnexionTransaction& tx) {
        tx.executer(QStringLiteral("SELECT n FROM essai WHERE id = 1"));
        autre.executer(QStringLiteral("UPDATE essai SET n = 2 WHERE id = 1"));
        tx.executer(QStringLiteral("SELECT id FROM essai WHERE id = 1 FOR UPDATE"));
        return tx.executer(QStringLiteral("SELECT n FROM essai WHERE id = 1")).lignes.first().texte(u"n");
    });
    EXPECT_EQ(vu, QStringLiteral("2"));
}

// The server's errors a user can meet come back in French, naming the field or the index.
TEST_F(BaseDonneesTest, ErreursDuServeurEnFrancais)
{
    base().executer(QStringLiteral("CREATE TABLE IF NOT EXISTS essai_cles (id INT PRIMARY KEY, code VARCHAR(3) NULL, n TINYINT NULL, "
                                   "UNIQUE KEY essai_cles_code_unique (code))"));
    base().executer(QStringLiteral("DELETE FROM essai_cles"));
    base().executer(QStringLiteral("INSERT INTO essai_cles (id, code) VALUES (1, 'A''1')"));
    auto erreur = [](const std::function<void()>& f) -> std::pair<unsigned, QString> {
        try {
            f();
        } catch (const ErreurBaseDonnees& e) {
            return {e.code(), QString::fromUtf8(e.what())};
        }
        return {0, QString()};
    };
    struct Cas {
        const char* sql;
        unsigned code;
        QString message;
    };
    const Cas cas[] = {
        {"INSERT INTO essai_cles (id, code) VALUES (2, 'A''1')", 1062,
         QStringLiteral("Cette valeur existe déjà (index « essai_cles_code_unique ») : l'enregistrement est refusé.")},
        {"INSERT INTO essai_cles (id) VALUES (1)", 1062,
         QStringLiteral("Cette valeur existe déjà (index « PRIMARY ») : l'enregistrement est refusé.")},
        {"INSERT INTO essai_cles (id, code) VALUES (3, 'ABCD')", 1406, QStringLiteral("Texte trop long pour le champ « code ».")},
        {"INSERT INTO essai_cles (id, n) VALUES (4, 1000)", 1264,
         QStringLiteral("Valeur hors des limites permises pour le champ « n ».")},
        {"SELECT CAST(0 AS UNSIGNED) - 1", 1690,
         QStringLiteral("Un calcul dépasse les limites permises : l'opération n'a pas été enregistrée.")},
    };
    for (const Cas& c : cas) {
        const auto [code, message] = erreur([&] { base().executer(QString::fromUtf8(c.sql)); });
        EXPECT_EQ(code, c.code) << c.sql;
        EXPECT_EQ(message, c.message) << c.sql;
    }
    try {
        base().executer(QStringLiteral("INSERT INTO essai_cles (id, code) VALUES (2, 'A''1')"));
    } catch (const ErreurBaseDonnees& e) {
        EXPECT_EQ(indexEnDouble(e), QStringLiteral("essai_cles_code_unique"));
    }

    // A row another workstation holds: a lock wait time-out, then a deadlock.
    BaseDonnees autre;
    autre.connecter(parametresBase());
    base().executer(QStringLiteral("INSERT INTO essai_cles (id) VALUES (2)"));
    const auto [attente, texteAttente] = erreur([&] {
        base().transaction([&](ConnexionTransaction& tx) {
            tx.executer(QStringLiteral("SELECT id FROM essai_cles WHERE id = 1 FOR UPDATE"));
            autre.transaction([](ConnexionTransaction& a) {
                a.executer(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
                a.executer(QStringLiteral("SELECT id FROM essai_cles WHERE id = 1 FOR UPDATE"));
            });
        });
    });
    EXPECT_EQ(attente, 1205u);
    EXPECT_EQ(texteAttente, QStringLiteral("Les données sont retenues par une opération d'un autre poste depuis trop longtemps : "
                                           "l'opération n'a pas été enregistrée, réessayez."));
    std::latch verrous(2);
    QStringList textes(2);
    postesOrdonnesParLeTest("chaque poste tient sa ligne avant de demander celle de l'autre : un interblocage sur un serveur seul");
    std::vector<std::thread> fils;
    for (int i = 0; i < 2; ++i)
        fils.emplace_back([&, i] {
            BaseDonnees& b = i == 0 ? base() : autre;
            textes[i] = erreur([&] {
                b.transaction([&](ConnexionTransaction& tx) {
                    tx.executer(QStringLiteral("SELECT id FROM essai_cles WHERE id = :i FOR UPDATE"), {{"i", i + 1}});
                    verrous.arrive_and_wait();
                    tx.executer(QStringLiteral("SELECT id FROM essai_cles WHERE id = :i FOR UPDATE"), {{"i", 2 - i}});
                });
            }).second;
        });
    for (std::thread& f : fils)
        f.join();
    EXPECT_TRUE(textes.contains(QStringLiteral("Un autre poste modifiait les mêmes données au même moment : l'opération n'a pas "
                                               "été enregistrée, réessayez.")))
        << textes.join(u'\n').toStdString();
}

TEST_F(BaseDonneesTest, VerrouNommeLibereApresLaTransaction)
{
    base().transaction([](ConnexionTransaction& tx) {
        EXPECT_EQ(tx.executer(QStringLiteral("SELECT GET_LOCK('corvelle_essai', 1) AS v")).lignes.first().texte(u"v"), QStringLiteral("1"));
    });
    BaseDonnees autre;
    autre.connecter(parametresBase());
    EXPECT_EQ(autre.requete(QStringLiteral("SELECT IS_FREE_LOCK('corvelle_essai') AS v")).first().texte(u"v"), QStringLiteral("1"));
}

// While a restore holds its named lock, or its state outlives it, every transaction and every row write sent alone
// stops on the barrier in its first message, whatever it sends
// with it (its COMMIT included), with the French refusal; a transaction already under way holds the barrier row, so
// the restore's write of it waits for its end.
TEST_F(BaseDonneesTest, RestaurationEnCoursRefuseLesTransactions)
{
    ConnexionUnique restauration(parametresBase());
    restauration.executer(QStringLiteral("CREATE TABLE IF NOT EXISTS barriere_restauration (id TINYINT UNSIGNED NOT NULL "
                                         "PRIMARY KEY, version BIGINT UNSIGNED NOT NULL DEFAULT 0, poste VARCHAR(64) NULL, "
                                         "jeton CHAR(32) NULL, debut DATETIME NULL, sauvegarde_securite VARCHAR(255) NULL)"));
    restauration.executer(QStringLiteral("INSERT IGNORE INTO barriere_restauration (id, version) VALUES (1, 0)"));
    restauration.executer(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    const QString ecrireBarriere = QStringLiteral("UPDATE barriere_restauration SET version = version + 1 WHERE id = 1");
    base().transaction([&](ConnexionTransaction& tx) {
        tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (1)"));
        try {
            restauration.executer(ecrireBarriere);
            ADD_FAILURE() << "la barrière écrite sous une transaction en cours";
        } catch (const ErreurBaseDonnees& e) {
            EXPECT_EQ(e.code(), 1205u);
        }
    });
    restauration.executer(ecrireBarriere);

    ASSERT_EQ(restauration.executer(QStringLiteral("SELECT GET_LOCK(CONCAT('corvelle_restauration:', DATABASE()), 0) AS v"))
                  .lignes.first().texte(u"v"), QStringLiteral("1"));
    // Transactions, and the row writes sent alone (each a transaction of its own).
    const std::function<void()> cas[] = {
        [&] { base().transaction([](ConnexionTransaction& tx) { tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (2)")); }); },
        [&] { base().transaction([](ConnexionTransaction& tx) { tx.executerEtValider(QStringLiteral("INSERT INTO essai (n) VALUES (3)")); }); },
        [&] {
            base().transaction([](ConnexionTransaction& tx) {
                tx.executerEnSuiteEtValider({{QStringLiteral("INSERT INTO essai (n) VALUES (4)"), {}},
                                            {QStringLiteral("INSERT INTO essai (n) VALUES (5)"), {}}});
            });
        },
        [&] { base().executer(QStringLiteral("INSERT INTO essai (n) VALUES (6)")); },
        [&] { base().executer(QStringLiteral("  update essai SET n = 7")); },
        [&] { base().executer(QStringLiteral("DELETE FROM essai")); },
        [&] { base().executer(QStringLiteral("REPLACE INTO essai (n) VALUES (8)")); },
        [&] { base().requete(QStringLiteral("INSERT INTO essai (n) VALUES (9) RETURNING n")); },
    };
    const auto refusees = [&](const QString& debut) {
        for (std::size_t i = 0; i < std::size(cas); ++i) {
            try {
                cas[i]();
                ADD_FAILURE() << i;
            } catch (const ErreurMetier& e) {
                EXPECT_TRUE(e.message().startsWith(debut)) << i << " " << e.message().toStdString();
            }
            EXPECT_EQ(base().requete(QStringLiteral("SELECT GROUP_CONCAT(n) AS n FROM essai")).first().texte(u"n"),
                      QStringLiteral("1")) << i;
            EXPECT_EQ(base().requete(QStringLiteral("SELECT @@in_transaction AS v")).first().texte(u"v"), QStringLiteral("0")) << i;
        }
        // Reads, and statements that are no row write, go on.
        EXPECT_EQ(base().executer(QStringLiteral("SELECT n FROM essai")), 0);
        EXPECT_NO_THROW(base().executer(QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS essai_lecture (n INT)")));
    };
    refusees(QStringLiteral("Une restauration de la base est en cours"));
    // The restore's state outlives its connection: with the lock gone, writers are still refused, told where it ran.
    restauration.executer(QStringLiteral("UPDATE barriere_restauration SET poste = 'poste-3' WHERE id = 1"));
    restauration.executer(QStringLiteral("DO RELEASE_LOCK(CONCAT('corvelle_restauration:', DATABASE()))"));
    // (a cluster node, which does not see another node's named lock, says it may be under way still)
    refusees(QStringLiteral("Une restauration de la base commencée sur le poste poste-3 "));
    restauration.executer(QStringLiteral("UPDATE barriere_restauration SET poste = NULL WHERE id = 1"));
    cas[1]();
    cas[3]();
    EXPECT_EQ(base().requete(QStringLiteral("SELECT GROUP_CONCAT(n ORDER BY n) AS n FROM essai")).first().texte(u"n"),
              QStringLiteral("1,3,6"));
}

// A transaction that the block ending its message rolls back is over on the server: its write undone, its named lock
// free, nothing more sent for it (no ROLLBACK, no release, no reset of the connection). When the block's condition
// does not hold, the transaction goes on to its COMMIT.
TEST_F(BaseDonneesTest, TransactionAnnuleeParLeServeurDansSonMessage)
{
    BaseDonnees bd;
    bd.connecter(parametresBase());
    BaseDonnees autre;
    autre.connecter(parametresBase());
    const auto questions = [&] {
        return bd.requete(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'")).first().texte(u"Value").toLongLong();
    };
    // A quoted `@` in a named lock's name is no session change.
    const QString verrou = QStringLiteral("SELECT GET_LOCK(CONCAT('corvelle_essai', '@', 'x'), 1) AS v");
    for (const auto& [annuler, envoyees, lignes] : {std::tuple{true, 6, "0"}, {false, 8, "1"}}) {
        SCOPED_TRACE(annuler);
        const qint64 avant = questions();
        bool annulee = !annuler, galera = false;
        bd.transaction([&](ConnexionTransaction& tx) {
            galera = tx.noeudGalera();
            QList<ResultatRequete> lus;
            annulee = tx.executerEnSuiteSaufAnnulation({{verrou, {}},
                                                        {QStringLiteral("INSERT INTO essai (n) VALUES (3)"), {}},
                                                        {ConnexionTransaction::annulationSi(QStringLiteral(":a")), {{"a", annuler}}}},
                                                       lus);
            EXPECT_EQ(lus.size(), 3);
            if (annulee) {
                EXPECT_THROW(tx.executer(QStringLiteral("SELECT 1")), std::logic_error);
            }
        });
        EXPECT_EQ(annulee, annuler);
        // START TRANSACTION, the restore's barrier, the three statements and this count; then the COMMIT and the
        // release. A cluster node's message also checks before each of the three statements that the transaction is
        // still open, turns autocommit off and sets its savepoint first, and turns autocommit on again after its COMMIT.
        EXPECT_EQ(questions() - avant, envoyees + (galera ? annuler ? 5 : 6 : 0));
        EXPECT_EQ(autre.requete(QStringLiteral("SELECT COUNT(*) AS n FROM essai")).first().texte(u"n"), QString::fromLatin1(lignes));
        EXPECT_EQ(autre.requete(QStringLiteral("SELECT IS_FREE_LOCK('corvelle_essai@x') AS v")).first().texte(u"v"), QStringLiteral("1"));
        EXPECT_EQ(bd.requete(QStringLiteral("SELECT CONCAT(@@in_transaction, @@autocommit + 0) AS v")).first().texte(u"v"), QStringLiteral("01"));
    }
}

TEST_F(BaseDonneesTest, MauvaisMotDePasseLaisseLeServiceFerme)
{
    BaseDonnees bd;
    bd.connecter(parametresBase());
    ASSERT_TRUE(bd.estConnectee());
    ParametresConnexion faux = parametresBase();
    faux.password += QStringLiteral("x");
    EXPECT_THROW(bd.connecter(faux), ErreurBaseDonnees);
    EXPECT_FALSE(bd.estConnectee());
    EXPECT_FALSE(bd.parametres().has_value());
    EXPECT_THROW(bd.requete(QStringLiteral("SELECT 1")), ErreurBaseNonConnectee);
}

TEST_F(BaseDonneesTest, TlsExigeSurUnServeurSansTlsEchoue)
{
    BaseDonnees bd;
    ParametresConnexion p = parametresBase();
    p.secure = true;
    try {
        bd.connecter(p);
        ADD_FAILURE() << "un serveur sans TLS doit être refusé";
    } catch (const ErreurBaseDonnees& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Le serveur MySQL n'accepte pas les connexions chiffrées (TLS)"))) << e.what();
    }
    EXPECT_FALSE(bd.estConnectee());
}


// One connection at a time, so that the pool lends the same one again.
QString idConnexion(BaseDonnees& bd)
{
    return bd.requete(QStringLiteral("SELECT CONNECTION_ID() AS id")).first().texte(u"id");
}

TEST_F(BaseDonneesTest, ConnexionTueeJamaisPreteeDeNouveau)
{
    BaseDonnees bd;
    bd.connecter(parametresBase());
    ConnexionUnique admin(parametresBase());
    const QString avant = idConnexion(bd);
    admin.executer(QStringLiteral("KILL CONNECTION %1").arg(avant.toLongLong()));
    QThread::msleep(100);
    QString apres;
    ASSERT_NO_THROW(apres = idConnexion(bd));
    EXPECT_NE(apres, avant);

    // Killed in the middle of a transaction: the error passes, the next call works.
    EXPECT_THROW(bd.transaction([&](ConnexionTransaction& tx) {
        const QString id = tx.executer(QStringLiteral("SELECT CONNECTION_ID() AS id")).lignes.first().texte(u"id");
        admin.executer(QStringLiteral("KILL CONNECTION %1").arg(id.toLongLong()));
        tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (1)"));
    }), ErreurBaseDonnees);
    EXPECT_NO_THROW(bd.executer(QStringLiteral("INSERT INTO essai (n) VALUES (2)")));
    EXPECT_EQ(bd.requete(QStringLiteral("SELECT GROUP_CONCAT(n) AS n FROM essai")).first().texte(u"n"), QStringLiteral("2"));
}

// The connection cut around the message that carries the COMMIT: before the server got it (rolled back), after it
// committed (recorded), or while it is still on its way, delivered once the read-back is over (the lost session ended
// first: rolled back). Either way the outcome is unknown to the caller, never replayed, and read back on a new
// connection. Both ways of ending a transaction: the COMMIT with its last statement, and on its own.
TEST_F(BaseDonneesTest, ValidationPerdueEnChemin)
{
    RelaisCoupure relais(parametresBase());
    postesOrdonnesParLeTest("le guet, sur le fil du relais, attend que la validation du poste soit faite");
    BaseDonnees bd;
    bd.connecter(relais.parametres());
    const auto compter = [](ConnexionUnique& c, int n) {
        return c.executer(QStringLiteral("SELECT COUNT(*) AS c FROM essai WHERE n = :n"), {{"n", n}}).lignes.first().texte(u"c").toInt();
    };
    ConnexionUnique admin(parametresBase());
    const auto nombre = [&](int n) { return compter(admin, n); };
    struct Cas {
        RelaisCoupure::Coupure coupure;
        bool avecDerniere;
        int attendu;
    };
    const Cas cas[] = {{RelaisCoupure::Coupure::apresEnvoi, true, 1}, {RelaisCoupure::Coupure::apresEnvoi, false, 1},
                       {RelaisCoupure::Coupure::avantEnvoi, true, 0}, {RelaisCoupure::Coupure::avantEnvoi, false, 0},
                       {RelaisCoupure::Coupure::retenue, true, 0},    {RelaisCoupure::Coupure::retenue, false, 0}};
    const TextesIssue textes{QStringLiteral("non enregistrée"), QStringLiteral("inconnue")};
    int n = 100;
    for (const Cas& c : cas) {
        ++n;
        SCOPED_TRACE(n);
        relais.armer(c.coupure, [&] {
            // The server has committed before its answer is dropped. On the relay's thread: a connection of its own.
            ConnexionUnique guet(parametresBase());
            for (int i = 0; i < 200 && compter(guet, n) == 0; ++i)
                QThread::msleep(50);
        });
        int appels = 0;
        try {
            transactionRejouable(bd, [&](ConnexionTransaction& tx) {
                ++appels;
                tx.executer(QStringLiteral("SELECT 1"));
                if (c.avecDerniere)
                    tx.executerEtValider(QStringLiteral("INSERT INTO essai (n) VALUES (:n)"), {{"n", n}});
                else
                    tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (:n)"), {{"n", n}});
            });
            ADD_FAILURE() << "la coupure doit être signalée";
        } catch (const ErreurValidationIncertaine& e) {
            EXPECT_TRUE(e.connexionPerdue());
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("on ne sait pas"))) << e.what();
            QString dit;
            try {
                dit = QString::number(bd.relireIssue<int>(
                    e, [&](ConnexionUnique& u) { return compter(u, n) == 1 ? std::optional<int>(n) : std::nullopt; }, textes));
            } catch (const ErreurMetier& m) {
                dit = m.message();
            }
            if (c.coupure == RelaisCoupure::Coupure::retenue) {
                EXPECT_TRUE(relais.attendreRetenueLivree());
            }
            EXPECT_EQ(dit, c.attendu ? QString::number(n) : textes.nonEnregistree);
        }
        EXPECT_EQ(appels, 1);
        EXPECT_EQ(nombre(n), c.attendu);
    }
    EXPECT_EQ(relais.coupures(), 6);
    // Lost before the message with the COMMIT: a rollback, reported as before.
    try {
        bd.transaction([&](ConnexionTransaction& tx) {
            const QString id = tx.executer(QStringLiteral("SELECT CONNECTION_ID() AS id")).lignes.first().texte(u"id");
            tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (99)"));
            admin.executer(QStringLiteral("KILL CONNECTION %1").arg(id.toLongLong()));
            tx.executer(QStringLiteral("SELECT 1"));
            tx.executerEtValider(QStringLiteral("INSERT INTO essai (n) VALUES (99)"));
        });
        ADD_FAILURE() << "la connexion tuée doit être signalée";
    } catch (const ErreurValidationIncertaine& e) {
        ADD_FAILURE() << "une connexion perdue avant l'envoi n'est pas une issue inconnue : " << e.what();
    } catch (const ErreurBaseDonnees& e) {
        EXPECT_TRUE(e.connexionPerdue()) << e.what();
    }
    EXPECT_EQ(nombre(99), 0);
}

// A server with the lost session's host name and port but not its life (machines cloned from one image, each on 3306;
// or started together, another node): that number there is another workstation's connection, never ended, and that
// server settles nothing.
TEST_F(BaseDonneesTest, ServeurDeMemeNomDUneAutreVieRienTue)
{
    BaseDonnees bd;
    bd.connecter(parametresBase());
    ConnexionUnique autre(parametresBase());
    const Ligne ici = autre.executer(QStringLiteral(
        "SELECT CONNECTION_ID() AS id, CONCAT(@@hostname, ':', @@port) AS s, UNIX_TIMESTAMP() - (SELECT VARIABLE_VALUE FROM "
        "information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'UPTIME') AS d, (SELECT VARIABLE_VALUE FROM "
        "information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'WSREP_GCOMM_UUID') AS u")).lignes.first();
    struct Cas {
        const char* nom;
        qint64 decalage;
        QString uuid;
    };
    const Cas cas[] = {{"démarré à une autre heure", -3600, ici.texte(u"u")}, {"démarré dans la même seconde", 0, QStringLiteral("autre")}};
    const TextesIssue textes{QStringLiteral("non enregistrée"), QStringLiteral("inconnue")};
    int n = 200;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ++n;
        autre.executer(QStringLiteral("START TRANSACTION"));
        autre.executer(QStringLiteral("INSERT INTO essai (n) VALUES (:n)"), {{"n", n}});
        ErreurValidationIncertaine::Session s;
        s.serveur = ici.texte(u"s");
        s.adresse = QStringLiteral("clone:3306");
        s.demarrage = ici.texte(u"d").toLongLong() + c.decalage;
        s.uuidGalera = c.uuid;
        s.id = ici.texte(u"id").toULong();
        s.galera = nombreNoeuds() > 1;
        QString dit;
        try {
            dit = QString::number(bd.relireIssue<int>(
                ErreurValidationIncertaine(ErreurBaseDonnees(CR_SERVER_LOST, QStringLiteral("perdue")), s),
                [](ConnexionUnique&) { return std::optional<int>(); }, textes));
        } catch (const ErreurMetier& m) {
            dit = m.message();
        }
        EXPECT_EQ(dit, textes.inconnue);
        EXPECT_NO_THROW(autre.executer(QStringLiteral("COMMIT")));
        EXPECT_EQ(bd.requete(QStringLiteral("SELECT COUNT(*) AS c FROM essai WHERE n = :n"), {{"n", n}}).first().texte(u"c"),
                  QStringLiteral("1"));
    }
}

// A till idle between customers: its first statement after the pause sends no
// check before it; a close by the server meanwhile is still found, and the
// statement runs once, on another connection.
TEST_F(BaseDonneesTest, PremiereInstructionApresUnePauseSansAllerRetourDePlus)
{
    BaseDonnees bd;
    bd.connecter(parametresBase());
    // COM_PING and the other commands that are not statements.
    const auto commandes = [&] {
        return bd.requete(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_admin_commands'")).first().texte(u"Value").toLongLong();
    };
    const QString id = idConnexion(bd);
    const qint64 avant = commandes();
    QThread::msleep(10500);
    EXPECT_EQ(commandes(), avant);
    EXPECT_EQ(idConnexion(bd), id);

    ConnexionUnique admin(parametresBase());
    admin.executer(QStringLiteral("KILL CONNECTION %1").arg(id.toLongLong()));
    QThread::msleep(100);
    EXPECT_EQ(bd.executer(QStringLiteral("INSERT INTO essai (n) VALUES (7)")), 1);
    EXPECT_EQ(bd.requete(QStringLiteral("SELECT COUNT(*) AS c FROM essai WHERE n = 7")).first().texte(u"c"), QStringLiteral("1"));
    EXPECT_NE(idConnexion(bd), id);
}

TEST_F(BaseDonneesTest, AucuneAttenteSansFin)
{
    // A statement the server does not answer in time.
    ParametresConnexion p = parametresBase();
    p.delaiLectureS = 1;
    BaseDonnees bd;
    bd.connecter(p);
    QElapsedTimer t;
    t.start();
    try {
        bd.requete(QStringLiteral("SELECT SLEEP(4)"));
        FAIL() << "le délai de lecture doit interrompre l'appel";
    } catch (const ErreurBaseDonnees& e) {
        EXPECT_TRUE(e.connexionPerdue());
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Le serveur MySQL n'a pas répondu en 1 s"))) << e.what();
    }
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(bd.requete(QStringLiteral("SELECT 1 AS v")).first().texte(u"v"), QStringLiteral("1"));

    // Six connections busy: the seventh caller waits a bounded time.
    ParametresConnexion q = parametresBase();
    q.delaiAttentePoolS = 1;
    BaseDonnees pleine;
    pleine.connecter(q);
    std::atomic<int> occupees{0};
    std::vector<std::thread> fils;
    for (int i = 0; i < BaseDonnees::tailleMaxPool; ++i)
        fils.emplace_back([&] {
            pleine.transaction([&](ConnexionTransaction& tx) {
                ++occupees;
                tx.executer(QStringLiteral("SELECT SLEEP(3)"));
            });
        });
    while (occupees < BaseDonnees::tailleMaxPool)
        QThread::msleep(10);
    t.restart();
    try {
        pleine.requete(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "l'attente d'une connexion doit être bornée";
    } catch (const ErreurBaseDonnees& e) {
        EXPECT_EQ(e.code(), ErreurBaseDonnees::attenteConnexionDepassee);
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Les 6 connexions à la base sont occupées depuis 1 s : réessayez dans un instant."));
    }
    EXPECT_LT(t.elapsed(), 2500);
    for (auto& f : fils)
        f.join();
    EXPECT_NO_THROW(pleine.requete(QStringLiteral("SELECT 1")));
}

TEST_F(BaseDonneesTest, ConnexionRendueSansEtatDeSession)
{
    BaseDonnees bd;
    bd.connecter(parametresBase());
    const QString id = idConnexion(bd);
    const QString modeGlobal = bd.requete(QStringLiteral("SELECT @@GLOBAL.sql_mode AS m")).first().texte(u"m");
    struct Cas { const char* change; const char* controle; const char* attendu; };
    const Cas cas[] = {
        {"SET @x = 5", "SELECT @x IS NULL AS v", "1"},
        {"SELECT @y := 7", "SELECT @y IS NULL AS v", "1"},
        {"SET SESSION sql_mode = 'ANSI_QUOTES,NO_BACKSLASH_ESCAPES'", "SELECT @@SESSION.sql_mode = @@GLOBAL.sql_mode AS v", "1"},
        {"SET time_zone = '+05:00'", "SELECT @@SESSION.time_zone AS v", "+00:00"},
        {"SET @@SESSION.time_zone = '+03:00'", "SELECT @@SESSION.time_zone AS v", "+00:00"},
        {"SELECT @@hostname, @z := 1", "SELECT @z IS NULL AS v", "1"},
        {"SET NAMES latin1", "SELECT @@character_set_client AS v", "utf8mb4"},
        {"USE information_schema", "SELECT DATABASE() AS v", "%base"},
        {"SELECT GET_LOCK('corvelle_session', 0)", "SELECT IS_FREE_LOCK('corvelle_session') AS v", "1"},
        {"select get_lock('corvelle_minuscules', 0)", "SELECT IS_FREE_LOCK('corvelle_minuscules') AS v", "1"},
        {"START TRANSACTION", "SELECT @@in_transaction AS v", "0"},
        {"SET SESSION TRANSACTION ISOLATION LEVEL SERIALIZABLE", "SELECT @@SESSION.tx_isolation AS v", "READ-COMMITTED"},
    };
    for (const Cas& c : cas) {
        bd.requete(QString::fromUtf8(c.change));
        const QString attendu = QString::fromUtf8(c.attendu).replace(QStringLiteral("%base"), parametresBase().database);
        EXPECT_EQ(bd.requete(QString::fromUtf8(c.controle)).first().texte(u"v"), attendu) << c.change;
    }
    // A temporary table is gone: creating it again works.
    bd.executer(QStringLiteral("CREATE TEMPORARY TABLE temporaire (i INT)"));
    EXPECT_NO_THROW(bd.executer(QStringLiteral("CREATE TEMPORARY TABLE temporaire (i INT)")));
    // A transaction left open by a caller does not swallow the next caller's write.
    bd.executer(QStringLiteral("START TRANSACTION"));
    bd.executer(QStringLiteral("INSERT INTO essai (n) VALUES (9)"));
    BaseDonnees autre;
    autre.connecter(parametresBase());
    EXPECT_EQ(autre.requete(QStringLiteral("SELECT COUNT(*) AS n FROM essai")).first().texte(u"n"), QStringLiteral("1"));
    // The same connection all along: it was reset, not replaced.
    EXPECT_EQ(idConnexion(bd), id);
    EXPECT_EQ(bd.requete(QStringLiteral("SELECT @@SESSION.sql_mode AS m")).first().texte(u"m"), modeGlobal);
}

// Reading system variables changes no session: the connection is lent again without a reset.
TEST_F(BaseDonneesTest, LectureDeVariablesSystemeSansRemiseEnEtat)
{
    BaseDonnees bd;
    bd.connecter(parametresBase());
    const auto questions = [&] {
        return bd.requete(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'")).first().texte(u"Value").toLongLong();
    };
    const qint64 avant = questions();
    bd.requete(QStringLiteral("SELECT CRC32(CONCAT(@@hostname, ':', @@port)) AS n, @@SESSION.sql_mode AS m"));
    EXPECT_EQ(questions() - avant, 2); // the read and this count, no session set up again
}

TEST_F(BaseDonneesTest, ModeSansAntislashAucuneValeurNeSortDeSesGuillemets)
{
    const QString hostiles[] = {QStringLiteral("\\' OR 1=1 -- \\"), QStringLiteral("a\\"), QStringLiteral("\\"),
                                QStringLiteral("x\" , \"y"), QStringLiteral("' AS b, 42 AS piege #")};
    base().transaction([&](ConnexionTransaction& tx) {
        tx.executer(QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')"));
        // A literal that ends with a backslash, then a value.
        const Lignes l = tx.executer(QStringLiteral("SELECT 'C:\\' AS chemin, :v AS valeur"), {{"v", QStringLiteral("ok")}}).lignes;
        ASSERT_EQ(l.size(), 1);
        EXPECT_EQ(l.first().texte(u"chemin"), QStringLiteral("C:\\"));
        EXPECT_EQ(l.first().texte(u"valeur"), QStringLiteral("ok"));
        for (const QString& h : hostiles) {
            tx.executer(QStringLiteral("INSERT INTO essai (t) VALUES (:t)"), {{"t", h}});
            const Lignes r = tx.executer(QStringLiteral("SELECT t, 'x\\' AS y FROM essai WHERE t = :t"), {{"t", h}}).lignes;
            ASSERT_EQ(r.size(), 1) << h.toStdString();
            EXPECT_EQ(r.first().texte(u"t"), h);
            EXPECT_FALSE(r.first().contient(u"piege"));
        }
    });
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM essai")).first().texte(u"n"), QStringLiteral("5"));

    // ANSI_QUOTES set by a caller: "..." is a name, closed by the quote after the backslash.
    base().transaction([](ConnexionTransaction& tx) {
        tx.executer(QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',ANSI_QUOTES')"));
        const Lignes l = tx.executer(QStringLiteral("SELECT 1 AS \"a\\\", :v AS b"), {{"v", QStringLiteral("ok")}}).lignes;
        ASSERT_EQ(l.size(), 1);
        EXPECT_EQ(l.first().texte(u"b"), QStringLiteral("ok"));
        EXPECT_TRUE(l.first().contient(u"a\\"));
    });
}

TEST_F(BaseDonneesTest, DatesDansLeFuseauDeLaSessionEtOctetsExacts)
{
    const QDateTime plusDeux(QDate(2026, 3, 1), QTime(12, 0), QTimeZone(7200));
    EXPECT_EQ(base().requete(QStringLiteral("SELECT CAST(:d AS DATETIME) AS d"), {{"d", plusDeux}}).first().texte(u"d"),
              QStringLiteral("2026-03-01 10:00:00"));
    const Lignes maintenant = base().requete(QStringLiteral("SELECT ABS(TIMESTAMPDIFF(SECOND, :d, NOW())) AS e"),
                                             {{"d", QDateTime::currentDateTime()}});
    EXPECT_LE(maintenant.first().texte(u"e").toInt(), 5);

    base().executer(QStringLiteral("CREATE TABLE IF NOT EXISTS essai_binaire (b LONGBLOB NULL, v VARBINARY(300) NULL)"));
    base().executer(QStringLiteral("DELETE FROM essai_binaire"));
    QByteArray tous;
    for (int i = 0; i < 256; ++i)
        tous += char(i);
    const QByteArray valeurs[] = {tous, QByteArray("\xff\xfe\x00\x01", 4), QByteArray("\xc3\x28", 2), QByteArray("")};
    for (const QByteArray& v : valeurs) {
        base().executer(QStringLiteral("DELETE FROM essai_binaire"));
        base().executer(QStringLiteral("INSERT INTO essai_binaire (b, v) VALUES (:b, :b)"), {{"b", v}});
        const Ligne l = base().requete(QStringLiteral("SELECT b, v, :b AS p FROM essai_binaire")
                                       , {{"b", v}}).first();
        EXPECT_EQ(l.octets(u"b"), v);
        EXPECT_EQ(l.octets(u"v"), v);
        EXPECT_EQ(l.octets(u"p"), v);
        EXPECT_FALSE(l.estNul(u"b"));
    }
    EXPECT_EQ(base().requete(QStringLiteral("SELECT 'é' AS t")).first().octets(u"t"), QByteArray("\xc3\xa9"));
}

// A node cut off from the others (its link down, as gmcast.isolate makes it) is refused at connection with a French
// text naming the cause, and a connection opened before reads its statements' errors in French; back in the cluster
// it serves again. It stops the node's other users meanwhile: the cluster suite runs it alone (with
// CORVELLE_TEST_GALERA_SCRIPT).
TEST_F(BaseDonneesTest, NoeudCoupeDuClusterRefuseEnFrancais)
{
    if (nombreNoeuds() < 3 || qEnvironmentVariable("CORVELLE_TEST_GALERA_SCRIPT").isEmpty())
        GTEST_SKIP() << "cluster seul (CORVELLE_TEST_GALERA_SCRIPT)";
    const ParametresConnexion noeud = parametresNoeud(2);
    ConnexionUnique admin(noeud);
    BaseDonnees avant;
    avant.connecter(noeud);
    const auto statut = [&] {
        QMap<QString, QString> v;
        for (const Ligne& l : admin.executer(QStringLiteral("SHOW GLOBAL STATUS WHERE Variable_name IN ('wsrep_cluster_status', "
                                                            "'wsrep_local_state_comment')")).lignes)
            v.insert(l.texte(u"Variable_name"), l.texte(u"Value"));
        return v.value(QStringLiteral("wsrep_cluster_status")) + u'/' + v.value(QStringLiteral("wsrep_local_state_comment"));
    };
    const auto attendre = [&](const QString& attendu) {
        for (int i = 0; i < 300 && statut() != attendu; ++i)
            QThread::msleep(100);
        return statut();
    };
    struct Isolement {
        ConnexionUnique& c;
        ~Isolement() { c.executer(QStringLiteral("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=0'")); }
    } isolement{admin};
    admin.executer(QStringLiteral("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=1'"));
    ASSERT_TRUE(attendre(QStringLiteral("non-Primary/Initialized")).startsWith(QStringLiteral("non-Primary")));

    BaseDonnees bd;
    try {
        bd.connecter(noeud);
        ADD_FAILURE() << "un nœud hors du composant primaire doit être refusé";
    } catch (const ErreurBaseDonnees& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Le nœud du cluster 127.0.0.1:%1 est coupé des autres "
                                                                          "nœuds").arg(noeud.port)))
            << e.what();
    }
    EXPECT_FALSE(bd.estConnectee());
    for (const char* sql : {"SELECT COUNT(*) FROM essai", "INSERT INTO essai (n) VALUES (5)"})
        try {
            avant.executer(QString::fromUtf8(sql));
            ADD_FAILURE() << sql;
        } catch (const ErreurBaseDonnees& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Le nœud du cluster n'est pas prêt"))) << sql << " : " << e.what();
        }

    admin.executer(QStringLiteral("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=0'"));
    ASSERT_EQ(attendre(QStringLiteral("Primary/Synced")), QStringLiteral("Primary/Synced"));
    EXPECT_NO_THROW(bd.connecter(noeud));
    EXPECT_NO_THROW(avant.requete(QStringLiteral("SELECT COUNT(*) FROM essai")));
}

// The lost node alive beyond the workstation's reach, its COMMIT still on its way: cut off from the others (then back,
// where the COMMIT arrives), or still a member while another node stops. Fewer members proves nothing: a write not
// found on another node is never said not recorded. It isolates and stops nodes: the cluster suite runs it alone
// (with CORVELLE_TEST_GALERA_SCRIPT).
TEST_F(BaseDonneesTest, NoeudHorsDePorteeJamaisDitNonEnregistre)
{
    const QString dossierCluster = qEnvironmentVariable("CORVELLE_TEST_GALERA");
    const QString script = qEnvironmentVariable("CORVELLE_TEST_GALERA_SCRIPT");
    if (nombreNoeuds() < 3 || dossierCluster.isEmpty() || script.isEmpty())
        GTEST_SKIP() << "cluster seul (CORVELLE_TEST_GALERA_SCRIPT)";
    const ParametresConnexion perdu = parametresNoeud(2);
    RelaisCoupure relais(perdu);
    BaseDonnees bd;
    bd.connecter(relais.parametres());
    ConnexionUnique admin(perdu);
    ConnexionUnique premier(parametresNoeud(0));
    const auto etat = [](ConnexionUnique& c) {
        QMap<QString, QString> v;
        for (const Ligne& l : c.executer(QStringLiteral("SHOW GLOBAL STATUS WHERE Variable_name IN ('wsrep_cluster_status', "
                                                        "'wsrep_local_state_comment', 'wsrep_cluster_size')")).lignes)
            v.insert(l.texte(u"Variable_name"), l.texte(u"Value"));
        return v.value(QStringLiteral("wsrep_cluster_status")) + u'/' + v.value(QStringLiteral("wsrep_local_state_comment"))
            + u'/' + v.value(QStringLiteral("wsrep_cluster_size"));
    };
    const auto attendre = [&](ConnexionUnique& c, const QString& attendu) {
        for (int i = 0; i < 300 && !etat(c).startsWith(attendu); ++i)
            QThread::msleep(100);
        return etat(c);
    };
    const auto isoler = [&](bool oui) {
        admin.executer(QStringLiteral("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=%1'").arg(oui ? 1 : 0));
    };
    const auto tuerDeuxieme = [&] {
        QFile pid(QDir(dossierCluster).filePath(QStringLiteral("noeud2/mysqld.pid")));
        ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
        ::kill(pid_t(pid.readAll().trimmed().toLongLong()), SIGKILL);
    };
    struct Cas {
        const char* nom;
        bool isole;
    };
    const TextesIssue textes{QStringLiteral("non enregistrée"), QStringLiteral("inconnue")};
    int n = 300;
    for (const Cas& c : {Cas{"coupé des autres", true}, Cas{"un autre membre arrêté", false}}) {
        SCOPED_TRACE(c.nom);
        ++n;
        relais.armer(RelaisCoupure::Coupure::retenue);
        std::optional<ErreurValidationIncertaine> perte;
        try {
            bd.transaction([&](ConnexionTransaction& tx) { tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (:n)"), {{"n", n}}); });
            ADD_FAILURE() << "la coupure doit être signalée";
        } catch (const ErreurValidationIncertaine& e) {
            perte.emplace(e);
        }
        ASSERT_TRUE(perte);
        // Out of the workstation's reach: neither through the relay nor at its own address.
        relais.refuserConnexions(true);
        ErreurValidationIncertaine::Session s = perte->session();
        s.noeuds.removeIf([&](const QString& a) { return a.endsWith(u':' + QString::number(perdu.port)); });
        ASSERT_EQ(s.noeuds.size(), 2);
        if (c.isole) {
            isoler(true);
            ASSERT_TRUE(attendre(admin, QStringLiteral("non-Primary")).startsWith(QStringLiteral("non-Primary")));
        } else {
            tuerDeuxieme();
        }
        ASSERT_EQ(attendre(premier, QStringLiteral("Primary/Synced/2")), QStringLiteral("Primary/Synced/2"));

        QString dit;
        try {
            dit = QString::number(bd.relireIssue<int>(
                ErreurValidationIncertaine(*perte, s),
                [&](ConnexionUnique& u) {
                    const bool la = u.executer(QStringLiteral("SELECT 1 FROM essai WHERE n = :n"), {{"n", n}}).lignes.size() == 1;
                    return la ? std::optional<int>(n) : std::nullopt;
                },
                textes));
        } catch (const ErreurMetier& m) {
            dit = m.message();
        }
        EXPECT_EQ(dit, textes.inconnue);

        // Back within reach: the held COMMIT reaches its session, which may still commit it.
        if (c.isole) {
            isoler(false);
            ASSERT_EQ(attendre(admin, QStringLiteral("Primary/Synced/3")), QStringLiteral("Primary/Synced/3"));
        }
        relais.refuserConnexions(false);
        try {
            ConnexionUnique declencheur(relais.parametres());
        } catch (const ErreurBaseDonnees&) {
        }
        ASSERT_TRUE(relais.attendreRetenueLivree());
        ConnexionUnique lecteur(parametresNoeud(0));
        lecteur.executer(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
        const int compte = lecteur.executer(QStringLiteral("SELECT COUNT(*) AS c FROM essai WHERE n = :n"), {{"n", n}})
                               .lignes.first().texte(u"c").toInt();
        EXPECT_LE(compte, 1);
        if (!c.isole) {
            EXPECT_EQ(QProcess::execute(script, {QStringLiteral("demarrer"), dossierCluster, QStringLiteral("3")}), 0);
            EXPECT_EQ(attendre(premier, QStringLiteral("Primary/Synced/3")), QStringLiteral("Primary/Synced/3"));
        }
    }
}

// On a cluster, a transaction aborted by another node's write while one of its
// statements waits: the wait ends without an error. Sent bare, the message's
// next statements then run outside the transaction and its COMMIT is answered
// "OK". An abort that lands among short statements stops the message, bare or
// not. Through the pool, nothing after the abort is committed, in that message
// or in the transaction's next one, and the error is a conflict, replayed.
// A statement after its transaction was ended under it, run before any check could see it (here in the same
// statement as the end): on a cluster node it is not committed by itself, and the transaction is replayed.
TEST_F(BaseDonneesTest, NoeudGaleraEcritureApresLaFinDeSaTransactionJamaisValidee)
{
    if (nombreNoeuds() < 2)
        GTEST_SKIP() << "cluster seulement";
    int essais = 0;
    transactionRejouable(base(), [&](ConnexionTransaction& tx) {
        tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (:n)"), {{"n", 10 + essais}});
        if (essais++ == 0)
            tx.executer(QStringLiteral("BEGIN NOT ATOMIC ROLLBACK; INSERT INTO essai (n) VALUES (99); END"));
        tx.executer(QStringLiteral("INSERT INTO essai (n) VALUES (:n)"), {{"n", 20 + essais}});
    });
    EXPECT_EQ(essais, 2);
    EXPECT_EQ(base().requete(QStringLiteral("SELECT GROUP_CONCAT(n ORDER BY n) AS n FROM essai")).first().texte(u"n"),
              QStringLiteral("11,22"));
    EXPECT_EQ(base().requete(QStringLiteral("SELECT CONCAT(@@in_transaction, @@autocommit + 0) AS v")).first().texte(u"v"), QStringLiteral("01"));
}

// On a cluster another node's structure change takes a table from under a lone read on this node (the read
// holds the table's metadata, the change's replay needs it whole): the read ends in a conflict and is read again.
TEST_F(BaseDonneesTest, NoeudGaleraLectureSeulePriseParUnChangementDeStructureRelue)
{
    if (nombreNoeuds() < 2)
        GTEST_SKIP() << "cluster seulement";
    postesOrdonnesParLeTest("l'autre nœud change la structure de la table pendant que la lecture la tient");
    const ParametresConnexion ici = parametresNoeud(0), ailleurs = parametresNoeud(1);
    base().executer(QStringLiteral("DROP TABLE IF EXISTS essai_structure"));
    base().executer(QStringLiteral("CREATE TABLE essai_structure (id INT PRIMARY KEY, n INT NOT NULL)"));
    base().executer(QStringLiteral("INSERT INTO essai_structure (id, n) VALUES (1, 7)"));
    attendreNoeudAJour(ailleurs);
    const auto abandons = [&] {
        return ConnexionUnique(ici).executer(QStringLiteral("SHOW GLOBAL STATUS LIKE 'wsrep_local_bf_aborts'")).lignes.first()
            .texte(u"Value").toLongLong();
    };
    const qint64 avant = abandons();
    BaseDonnees lecteur;
    lecteur.connecter(ici);
    std::optional<Lignes> lu;
    std::string erreur;
    std::thread lecture([&] {
        try {
            lu = lecteur.requete(QStringLiteral("SELECT SLEEP(2) AS s, n FROM essai_structure WHERE id = 1"));
        } catch (const std::exception& e) {
            erreur = e.what();
        }
    });
    {
        // The change once the read holds the table.
        ConnexionUnique observateur(ici);
        for (int i = 0; i < 400; ++i) {
            if (!observateur.executer(QStringLiteral("SELECT 1 FROM information_schema.PROCESSLIST WHERE INFO LIKE "
                                                     "'SELECT SLEEP(2) AS s, n FROM essai_structure%' AND STATE = 'User sleep'"))
                     .lignes.isEmpty())
                break;
            QThread::msleep(5);
        }
        ConnexionUnique(ailleurs).executer(QStringLiteral("ALTER TABLE essai_structure ADD COLUMN m INT NULL"));
    }
    lecture.join();
    lecteur.deconnecter();
    EXPECT_EQ(erreur, std::string());
    ASSERT_TRUE(lu.has_value());
    ASSERT_EQ(lu->size(), 1);
    EXPECT_EQ(lu->first().texte(u"n"), QStringLiteral("7"));
    EXPECT_GT(abandons(), avant);
    base().executer(QStringLiteral("DROP TABLE essai_structure"));
}

// A guard written in a batch is there before the batch's next statement: what the batch reads after it is
// behind it, even on the guard's first use. On a cluster, another node writing the guard after that read
// makes the transaction start again, and the replay reads what that node wrote.
TEST_F(BaseDonneesTest, GardeDUnLotEcriteAvantSesLectures)
{
    const QString cle = QStringLiteral("essai-%1").arg(QDateTime::currentMSecsSinceEpoch());
    const auto lireVersion = [&](const QString& c) {
        return std::pair<QString, QVariantMap>{QStringLiteral("SELECT version FROM gardes WHERE portee = 'essai' AND cle = :c"), {{"c", c}}};
    };
    base().transaction([&](ConnexionTransaction& cx) {
        const QList<ResultatRequete> r = cx.executerEnSuite({instructionGarde(QStringLiteral("essai"), cle), lireVersion(cle)});
        EXPECT_EQ(r[1].lignes.value(0).texte(u"version"), QStringLiteral("1"));
    });
    if (nombreNoeuds() < 2)
        return;
    const ParametresConnexion ici = parametresNoeud(0), ailleurs = parametresNoeud(1);
    QStringList lus;
    transactionRejouable(base(), [&](ConnexionTransaction& cx) {
        const QList<ResultatRequete> r = cx.executerEnSuite(
            {instructionGarde(QStringLiteral("essai"), cle + QStringLiteral("-n")),
             {QStringLiteral("SELECT COUNT(*) AS n FROM essai WHERE t = 'autre noeud'"), {}}});
        lus << r[1].lignes.first().texte(u"n");
        if (lus.size() == 1) {
            // The other node's row, then its guard, each committed; this node applies both under the transaction.
            ConnexionUnique autre(ailleurs);
            autre.executer(QStringLiteral("INSERT INTO essai (t) VALUES ('autre noeud')"));
            const auto [sql, p] = instructionGarde(QStringLiteral("essai"), cle + QStringLiteral("-n"));
            autre.executer(sql, p);
            attendreNoeudAJour(ici);
        }
        cx.executer(QStringLiteral("INSERT INTO essai (t) VALUES ('ici')"));
    });
    EXPECT_EQ(lus, (QStringList{"0", "1"}));
}

TEST_F(BaseDonneesTest, NoeudGaleraTransactionInterrompuePendantUneAttente)
{
    if (nombreNoeuds() < 2)
        GTEST_SKIP() << "cluster seulement";
    postesOrdonnesParLeTest("l'autre nœud écrit la ligne dès que la transaction la tient, pendant qu'elle attend");
    const ParametresConnexion ici = parametresNoeud(0), ailleurs = parametresNoeud(1);
    const auto compter = [&](const char* sql) { return base().requete(QString::fromUtf8(sql)).first().texte(u"v"); };
    // The other node writes the transaction's row as soon as the transaction holds it, while it is still running.
    const auto conflitPendant = [&](const std::function<void()>& transaction) {
        std::thread autreNoeud([&] {
            ConnexionUnique observateur(ici);
            for (int i = 0; i < 2000; ++i) {
                try {
                    observateur.executer(QStringLiteral("SELECT n FROM essai WHERE id = 1 FOR UPDATE NOWAIT"));
                } catch (const ErreurBaseDonnees&) {
                    break;  // the row is held
                }
                QThread::msleep(5);
            }
            ConnexionUnique(ailleurs).executer(QStringLiteral("UPDATE essai SET n = n + 100 WHERE id = 1"));
        });
        transaction();
        autreNoeud.join();
        attendreNoeudAJour(ici);
    };
    // The statement between the write and the next one, how many times (bare, through the pool), and
    // whether the bare message answers "OK" (unset: either, depending on where the abort lands).
    struct Cas { const char* attente; int foisNu; int fois; bool verrouTenu; std::optional<bool> nuValide; };
    const Cas cas[] = {
        {"DO SLEEP(3)", 1, 1, false, true},
        {"SELECT GET_LOCK('corvelle_essai_attente', 3)", 1, 1, true, true},
        {"DO 0", 450000, 50000, false, std::nullopt},
    };
    for (const Cas& c : cas) {
        std::optional<ConnexionUnique> detenteur;
        if (c.verrouTenu) {
            detenteur.emplace(ici);
            detenteur->executer(QStringLiteral("SELECT GET_LOCK('corvelle_essai_attente', 1)"));
        }
        const QByteArray attente = c.attente;

        // Bare: one message of the same statements on a connection of the client library.
        base().executer(QStringLiteral("DELETE FROM essai"));
        base().executer(QStringLiteral("INSERT INTO essai (id, n) VALUES (1, 0)"));
        attendreNoeudAJour(ailleurs);
        unsigned erreurNue = 0;
        conflitPendant([&] {
            MYSQL* m = mysql_init(nullptr);
            ASSERT_TRUE(mysql_real_connect(m, ici.host.toUtf8().constData(), ici.user.toUtf8().constData(),
                                           ici.password.toUtf8().constData(), ici.database.toUtf8().constData(),
                                           unsigned(ici.port), nullptr, CLIENT_MULTI_STATEMENTS));
            QByteArrayList attentes(c.foisNu, attente);
            const QByteArray message = "START TRANSACTION; UPDATE essai SET n = n + 1 WHERE id = 1; " + attentes.join("; ")
                + "; INSERT INTO essai (t) VALUES ('apres'); COMMIT";
            if (mysql_real_query(m, message.constData(), static_cast<unsigned long>(message.size())) != 0)
                erreurNue = mysql_errno(m);
            for (bool suite = erreurNue == 0; suite;) {
                if (MYSQL_RES* r = mysql_store_result(m))
                    mysql_free_result(r);
                const int n = mysql_next_result(m);
                if (n > 0)
                    erreurNue = mysql_errno(m);
                suite = n == 0;
            }
            mysql_close(m);
        });
        // What the server does after a wait: the update lost, the statement after it committed, the message
        // answered "OK". Among short statements, either that or the conflict with nothing committed.
        EXPECT_TRUE(erreurNue == 0 || erreurNue == 1213) << c.attente << " " << erreurNue;
        if (c.nuValide) {
            EXPECT_EQ(erreurNue == 0, *c.nuValide) << c.attente;
        }
        EXPECT_EQ(compter("SELECT n AS v FROM essai WHERE id = 1"), QStringLiteral("100")) << c.attente;
        EXPECT_EQ(compter("SELECT COUNT(*) AS v FROM essai WHERE t = 'apres'") != QStringLiteral("0"), erreurNue == 0)
            << c.attente;

        // Through the pool: the same statements in one message, or the wait ending the first message and the
        // write opening the next, then its replay.
        for (const bool enDeuxMessages : {false, true}) {
            const std::string forme = std::string(c.attente) + (enDeuxMessages ? " (deux messages)" : " (un message)");
            base().executer(QStringLiteral("DELETE FROM essai"));
            base().executer(QStringLiteral("INSERT INTO essai (id, n) VALUES (1, 0)"));
            attendreNoeudAJour(ailleurs);
            const auto vente = [&] {
                base().transaction([&](ConnexionTransaction& tx) {
                    EXPECT_TRUE(tx.noeudGalera());
                    QList<std::pair<QString, QVariantMap>> instructions{{QStringLiteral("UPDATE essai SET n = n + 1 WHERE id = 1"), {}}};
                    for (int i = 0; i < c.fois; ++i)
                        instructions.append({QString::fromLatin1(attente), {}});
                    if (enDeuxMessages) {
                        tx.executerEnSuite(instructions);
                        instructions.clear();
                    }
                    instructions.append({QStringLiteral("INSERT INTO essai (t) VALUES ('apres')"), {}});
                    tx.executerEnSuiteEtValider(instructions);
                });
            };
            unsigned erreurPool = 0;
            conflitPendant([&] {
                try {
                    vente();
                } catch (const ErreurBaseDonnees& e) {
                    erreurPool = e.code();
                }
            });
            EXPECT_EQ(erreurPool, 1213u) << forme;
            EXPECT_EQ(compter("SELECT n AS v FROM essai WHERE id = 1"), QStringLiteral("100")) << forme;
            EXPECT_EQ(compter("SELECT COUNT(*) AS v FROM essai WHERE t = 'apres'"), QStringLiteral("0")) << forme;
            // Replayed once the other node's write is in: the second attempt runs to its end and commits.
            int essais = 0;
            conflitPendant([&] { reessayerSiInterblocage([&] { ++essais; vente(); }); });
            EXPECT_EQ(essais, 2) << forme;
            EXPECT_EQ(compter("SELECT n AS v FROM essai WHERE id = 1"), QStringLiteral("201")) << forme;
            EXPECT_EQ(compter("SELECT COUNT(*) AS v FROM essai WHERE t = 'apres'"), QStringLiteral("1")) << forme;
        }
        detenteur.reset();
    }
}

// ------------------------------------------------ servers of the test's own

// A private MariaDB started and stopped with the test server's script, speaking
// TLS with the fixture certificate copied into its folder.
class ServeurPrive {
public:
    ServeurPrive()
    {
        QDir(dossier_.path()).mkpath(QStringLiteral("tls"));
        installerCertificat(QStringLiteral("autre_nom"));
        demarrer();
    }
    ~ServeurPrive() { script({QStringLiteral("arreter"), dossier_.path()}); }

    void demarrer() { ASSERT_EQ(script({QStringLiteral("demarrer"), dossier_.path(), QStringLiteral("essai")}), 0); }
    void arreter() { ASSERT_EQ(script({QStringLiteral("arreter"), dossier_.path()}), 0); }

    // The account of connexion.json, without TLS.
    ParametresConnexion compte() const
    {
        QFile f(dossier_.filePath(QStringLiteral("connexion.json")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        ParametresConnexion p = ParametresConnexion::depuisJson(QJsonDocument::fromJson(f.readAll()).object());
        p.database.clear();
        return p;
    }

    // Copies a fixture pair as the server's certificate (read again by FLUSH SSL).
    void installerCertificat(const QString& nom)
    {
        for (const char* ext : {"pem", "key"}) {
            const QString cible = dossier_.filePath(QStringLiteral("tls/serveur.") + QLatin1String(ext));
            QFile::remove(cible);
            ASSERT_TRUE(QFile::copy(certificat(nom + u'.' + QLatin1String(ext)), cible));
        }
    }

    static QString certificat(const QString& nom) { return QStringLiteral(CORVELLE_CERTIFICATS_ESSAI "/") + nom; }

private:
    int script(const QStringList& arguments)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(CORVELLE_SCRIPT_SERVEUR), arguments);
        if (!p.waitForFinished(120000))
            return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QTemporaryDir dossier_;
};

class ServeurPriveTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { serveur_ = std::make_unique<ServeurPrive>(); }
    static void TearDownTestSuite() { serveur_.reset(); }

protected:
    static ServeurPrive& serveur() { return *serveur_; }

private:
    static std::unique_ptr<ServeurPrive> serveur_;
};
std::unique_ptr<ServeurPrive> ServeurPriveTest::serveur_;

QString empreinteSha1(const QString& fichierPem)
{
    QFile f(fichierPem);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray pem = f.readAll();
    pem = pem.mid(pem.indexOf('\n') + 1);
    pem.truncate(pem.indexOf("-----END"));
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromBase64(pem), QCryptographicHash::Sha1).toHex(':'));
}

QString messageConnexion(const ParametresConnexion& p)
{
    try {
        BaseDonnees bd;
        bd.connecter(p);
        const Lignes l = bd.requete(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'"));
        return l.isEmpty() || l.first().texte(u"Value").isEmpty() ? QStringLiteral("sans TLS") : QStringLiteral("ok");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

TEST_F(ServeurPriveTest, TlsExigeVeutDireCertificatVerifie)
{
    ParametresConnexion p = serveur().compte();
    p.secure = true;

    // A self-signed certificate made out to another name.
    serveur().installerCertificat(QStringLiteral("autre_nom"));
    ConnexionUnique(serveur().compte()).executer(QStringLiteral("FLUSH SSL"));
    EXPECT_TRUE(messageConnexion(p).startsWith(QStringLiteral("Le certificat du serveur MySQL n'a pas pu être vérifié"))) << messageConnexion(p).toStdString();
    EXPECT_THROW(ConnexionUnique{p}, ErreurBaseDonnees); // the set-up tool's path
    ParametresConnexion ca = p;
    ca.fichierCa = ServeurPrive::certificat(QStringLiteral("autre_nom.pem"));
    EXPECT_EQ(messageConnexion(ca).section(QStringLiteral(" ("), 0, 0),
              QStringLiteral("Le certificat du serveur MySQL n'est pas établi au nom de « 127.0.0.1 » : connexion refusée"));
    ParametresConnexion epingle = p;
    epingle.empreinteCertificat = empreinteSha1(ServeurPrive::certificat(QStringLiteral("autre_nom.pem")));
    EXPECT_EQ(messageConnexion(epingle), QStringLiteral("ok"));
    epingle.empreinteCertificat = epingle.empreinteCertificat.toLower().remove(u':');
    EXPECT_EQ(messageConnexion(epingle), QStringLiteral("ok"));
    epingle.empreinteCertificat = QString(40, u'A');
    EXPECT_TRUE(messageConnexion(epingle).startsWith(QStringLiteral("Le certificat du serveur MySQL ne correspond pas à l'empreinte")));
    epingle.empreinteCertificat = QStringLiteral("12:34");
    EXPECT_EQ(messageConnexion(epingle), QStringLiteral("Empreinte du certificat invalide : 40 chiffres hexadécimaux (SHA-1) attendus."));
    ParametresConnexion absent = p;
    absent.fichierCa = QStringLiteral("/nulle/part/ac.pem");
    EXPECT_TRUE(messageConnexion(absent).startsWith(QStringLiteral("Fichier de l'autorité de certification introuvable")));

    // A certificate for this address from an authority named in the settings, or in the system's store.
    serveur().installerCertificat(QStringLiteral("serveur_local"));
    ConnexionUnique(serveur().compte()).executer(QStringLiteral("FLUSH SSL"));
    EXPECT_TRUE(messageConnexion(p).startsWith(QStringLiteral("Le certificat du serveur MySQL n'a pas pu être vérifié")));
    ca.fichierCa = ServeurPrive::certificat(QStringLiteral("autorite.pem"));
    EXPECT_EQ(messageConnexion(ca), QStringLiteral("ok"));
    qputenv("SSL_CERT_FILE", ServeurPrive::certificat(QStringLiteral("autorite.pem")).toLocal8Bit());
    EXPECT_EQ(messageConnexion(p), QStringLiteral("ok"));
    qunsetenv("SSL_CERT_FILE");
    ParametresConnexion clair = p;
    clair.secure = false;
    EXPECT_EQ(messageConnexion(clair), QStringLiteral("sans TLS"));
}

TEST_F(ServeurPriveTest, ApresUnRedemarrageLOperationSuivanteReussit)
{
    BaseDonnees bd;
    bd.connecter(serveur().compte());
    bd.executer(QStringLiteral("CREATE DATABASE IF NOT EXISTS redemarrage"));
    bd.executer(QStringLiteral("CREATE TABLE IF NOT EXISTS redemarrage.t (n INT)"));
    // Several idle connections, all dropped by the restart.
    std::vector<std::thread> fils;
    for (int i = 0; i < 3; ++i)
        fils.emplace_back([&] { bd.requete(QStringLiteral("SELECT SLEEP(0.2)")); });
    for (auto& f : fils)
        f.join();
    serveur().arreter();
    serveur().demarrer();
    EXPECT_NO_THROW(bd.requete(QStringLiteral("SELECT 1")));
    EXPECT_NO_THROW(bd.executer(QStringLiteral("INSERT INTO redemarrage.t VALUES (1)")));
    EXPECT_NO_THROW(bd.transaction([](ConnexionTransaction& tx) { tx.executer(QStringLiteral("INSERT INTO redemarrage.t VALUES (2)")); }));
    EXPECT_EQ(bd.requete(QStringLiteral("SELECT COUNT(*) AS n FROM redemarrage.t")).first().texte(u"n"), QStringLiteral("2"));
    bd.executer(QStringLiteral("DROP DATABASE redemarrage"));
}

// A server restarted after a COMMIT was lost: the lost session went with that life, and the outcome is read back at
// once, settled. Its number, handed out again, is another workstation's connection or the read-back's own: neither is
// ended.
TEST_F(ServeurPriveTest, ValidationPerdueAvantUnRedemarrageNumeroReprisJamaisTue)
{
    ConnexionUnique(serveur().compte()).executer(QStringLiteral("CREATE DATABASE IF NOT EXISTS relecture"));
    ConnexionUnique(serveur().compte()).executer(QStringLiteral("CREATE TABLE IF NOT EXISTS relecture.t (n INT)"));
    RelaisCoupure relais(serveur().compte());
    BaseDonnees bd;
    bd.connecter(relais.parametres());
    const TextesIssue textes{QStringLiteral("non enregistrée"), QStringLiteral("inconnue")};
    const auto compter = [](ConnexionUnique& c, int n) {
        return c.executer(QStringLiteral("SELECT COUNT(*) AS c FROM relecture.t WHERE n = :n"), {{"n", n}}).lignes.first().texte(u"c").toInt();
    };
    struct Cas {
        const char* nom;
        int avantLeNumero; // connections opened after the restart, the last one kept, are this far below the lost number
    };
    int n = 0;
    for (const Cas& c : {Cas{"repris par un autre poste", 0}, Cas{"repris par la relecture", 1}}) {
        SCOPED_TRACE(c.nom);
        ++n;
        // Numbers beyond those a restarted server hands out first.
        for (int i = 0; i < 40; ++i)
            ConnexionUnique{serveur().compte()};
        // Started a few seconds before: a server restarted within a second of its start reads as the same life.
        ConnexionUnique horloge(serveur().compte());
        while (horloge.executer(QStringLiteral("SELECT VARIABLE_VALUE AS u FROM information_schema.GLOBAL_STATUS WHERE "
                                               "VARIABLE_NAME = 'UPTIME'")).lignes.first().texte(u"u").toInt() < 3)
            QThread::msleep(100);
        relais.armer(RelaisCoupure::Coupure::avantEnvoi);
        std::optional<ErreurValidationIncertaine> perte;
        try {
            bd.transaction([&](ConnexionTransaction& tx) { tx.executer(QStringLiteral("INSERT INTO relecture.t VALUES (:n)"), {{"n", n}}); });
            ADD_FAILURE() << "la coupure doit être signalée";
        } catch (const ErreurValidationIncertaine& e) {
            perte.emplace(e);
        }
        ASSERT_TRUE(perte);
        serveur().arreter();
        serveur().demarrer();
        const unsigned long vise = perte->session().id - unsigned(c.avantLeNumero);
        std::unique_ptr<ConnexionUnique> autre;
        while (!autre) {
            auto u = std::make_unique<ConnexionUnique>(serveur().compte());
            const unsigned long id = u->executer(QStringLiteral("SELECT CONNECTION_ID() AS id")).lignes.first().texte(u"id").toULong();
            ASSERT_LE(id, vise);
            if (id == vise)
                autre = std::move(u);
        }
        autre->executer(QStringLiteral("START TRANSACTION"));
        autre->executer(QStringLiteral("INSERT INTO relecture.t VALUES (:n)"), {{"n", 100 + n}});
        QString dit;
        try {
            dit = QString::number(bd.relireIssue<int>(
                *perte, [&](ConnexionUnique& u) { return compter(u, n) == 1 ? std::optional<int>(n) : std::nullopt; }, textes));
        } catch (const ErreurMetier& m) {
            dit = m.message();
        }
        EXPECT_EQ(dit, textes.nonEnregistree);
        EXPECT_NO_THROW(autre->executer(QStringLiteral("COMMIT")));
        EXPECT_EQ(compter(*autre, 100 + n), 1);
    }
    ConnexionUnique(serveur().compte()).executer(QStringLiteral("DROP DATABASE relecture"));
}

TEST_F(ServeurPriveTest, PaquetTropGrosLaConnexionEstAbandonnee)
{
    ConnexionUnique admin(serveur().compte());
    admin.executer(QStringLiteral("SET GLOBAL max_allowed_packet = 1048576"));
    {
        BaseDonnees bd;
        bd.connecter(serveur().compte());
        // Just over the limit, the client reads either the server's refusal
        // (1153) or a closed connection, whichever wins the race: tried a few times.
        for (int essai = 0; essai < 8; ++essai) {
            const QString avant = idConnexion(bd);
            try {
                bd.requete(QStringLiteral("SELECT LENGTH(:t) AS n"), {{"t", QString(1048576, u'x')}});
                ADD_FAILURE() << "le serveur doit refuser le paquet";
            } catch (const ErreurBaseDonnees& e) {
                EXPECT_TRUE(e.connexionPerdue()) << e.code() << " " << e.what();
            }
            QString apres;
            ASSERT_NO_THROW(apres = idConnexion(bd)) << "essai " << essai;
            EXPECT_NE(apres, avant);
        }
    }
    admin.executer(QStringLiteral("SET GLOBAL max_allowed_packet = DEFAULT"));
}

} // namespace
