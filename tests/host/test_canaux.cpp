// The message codec, the channel registry and method channels.
#include "canaux/codec_messages.h"
#include "canaux/registre_canaux.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QEventLoop>
#include <QIODevice>
#include <QDate>
#include <QPointF>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Checks three layers in turn: the codec turns a QVariant into bytes and back, the method
// envelopes wrap calls and replies in such messages, and the registry routes a call by channel and
// method name. Failures are compared by ErreurCanal code: codeErreur runs a callable and returns
// the code thrown, or a marker text when nothing was thrown, so a missing refusal shows up as a
// plain string mismatch. The codec tests stand alone. The registry tests share a fixture that
// installs one method table on two channels differing in the thread their handlers run on.
QString codeErreur(const std::function<void()>& f)
{
    // Catches ErreurCanal alone; another exception type goes through to gtest and fails the test,
    // so an untranslated error is not mistaken for a refusal.
    try {
        f();
    } catch (const ErreurCanal& e) {
        return e.code();
    }
    return QStringLiteral("(aucune erreur)");
}

} // namespace

TEST(CodecMessages, AllerRetourDeChaqueType)
{
    // Values picked where a careless encoding loses something. The integer is -(2^53 + 1): as a
    // double it would come back as -9007199254740992. The byte array is given its length, 6,
    // because it holds a zero byte at which the plain constructor would stop, keeping 4.
    const QVariantMap imbrique{
        {QStringLiteral("texte"), QStringLiteral("Reçu n° 12 — 5 000 FCFA")},
        {QStringLiteral("vide"), QString()},
        {QStringLiteral("entier"), qlonglong(-9007199254740993LL)},
        {QStringLiteral("reel"), 2.675},
        {QStringLiteral("vrai"), true},
        {QStringLiteral("faux"), false},
        {QStringLiteral("octets"), QByteArray("%PDF\0\xff", 6)},
        {QStringLiteral("liste"), QVariantList{1, QStringLiteral("deux"), QVariant(), QVariantList{}}},
        {QStringLiteral("table"), QVariantMap{{QStringLiteral("cle"), QStringLiteral("valeur")}}},
    };
    const QVariant decode = CodecMessages::decoder(CodecMessages::encoder(imbrique));
    const QVariantMap m = decode.toMap();
    ASSERT_EQ(m.size(), imbrique.size());
    EXPECT_EQ(m.value(QStringLiteral("texte")).toString(), imbrique.value(QStringLiteral("texte")).toString());
    // Compares the type, not the text: a null variant would also give an empty string through
    // toString.
    EXPECT_EQ(m.value(QStringLiteral("vide")).typeId(), QMetaType::QString);
    EXPECT_EQ(m.value(QStringLiteral("entier")).toLongLong(), -9007199254740993LL);
    EXPECT_EQ(m.value(QStringLiteral("reel")).toDouble(), 2.675);
    // toBool would accept an integer 1 too, so the type itself is checked.
    EXPECT_EQ(m.value(QStringLiteral("vrai")).typeId(), QMetaType::Bool);
    EXPECT_FALSE(m.value(QStringLiteral("faux")).toBool());
    EXPECT_EQ(m.value(QStringLiteral("octets")).toByteArray(), QByteArray("%PDF\0\xff", 6));
    const QVariantList l = m.value(QStringLiteral("liste")).toList();
    // Must stop the test on failure, since the lines below index up to l[3].
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0].toLongLong(), 1);
    // A null element keeps its place in the list instead of being dropped.
    EXPECT_FALSE(l[2].isValid());
    // An empty list stays a list and does not turn into null.
    EXPECT_EQ(l[3].typeId(), QMetaType::QVariantList);
    EXPECT_EQ(m.value(QStringLiteral("table")).toMap().value(QStringLiteral("cle")).toString(), QStringLiteral("valeur"));

    // Null and invalid both travel as null.
    EXPECT_FALSE(CodecMessages::decoder(CodecMessages::encoder(QVariant())).isValid());
    // This variant is valid before encoding, as it holds a nullptr_t, yet comes back as an invalid
    // one.
    EXPECT_FALSE(CodecMessages::decoder(CodecMessages::encoder(QVariant::fromValue(nullptr))).isValid());
}

TEST(CodecMessages, ValeursRefusees)
{
    EXPECT_EQ(codeErreur([] { CodecMessages::encoder(QDate(2026, 1, 1)); }), QStringLiteral("type_non_pris_en_charge"));
    // The unsupported value sits inside a supported list, so elements have to be checked as well
    // as the outer value.
    EXPECT_EQ(codeErreur([] { CodecMessages::encoder(QVariantList{QPointF(1, 2)}); }),
              QStringLiteral("type_non_pris_en_charge"));
    // 2^63 is 9223372036854775808, one more than a signed 64-bit integer can hold; it is refused
    // rather than wrapped to a negative number.
    EXPECT_EQ(codeErreur([] { CodecMessages::encoder(QVariant::fromValue(quint64(1) << 63)); }),
              QStringLiteral("type_non_pris_en_charge"));
}

TEST(CodecMessages, MessagesIllisibles)
{
    // A readable message, used below with one byte cut off and with one byte too many.
    const QByteArray bon = CodecMessages::encoder(QVariantList{QStringLiteral("lire"), QByteArray(100, 'x')});
    QByteArray longueurEnorme;
    {
        // Announces 2147483632 and then ends. The decoder has to compare the announced size with
        // the bytes left, not reserve it first. The inner block ends the stream before the buffer
        // is used.
        QDataStream f(&longueurEnorme, QIODevice::WriteOnly);
        f << quint8(6) << quint32(0x7FFFFFF0);
    }
    QByteArray listeEnorme;
    {
        QDataStream f(&listeEnorme, QIODevice::WriteOnly);
        f << quint8(7) << quint32(0xFFFFFFF0);
    }
    QByteArray profond;
    // Each level is five bytes, 7 and then a count of 1, in the big-endian order QDataStream
    // writes by default. With the closing byte that makes 200 × 5 + 1 = 1001 bytes. The explicit
    // length 4 keeps the leading zero bytes.
    for (int i = 0; i < 200; ++i)
        profond.append(char(7)).append(QByteArray("\0\0\0\1", 4));
    profond.append(char(0));

    const QByteArray mauvais[] = {
        QByteArray(),
        bon.left(bon.size() - 1),
        bon + QByteArray(1, '\0'),
        QByteArray(1, char(42)),
        longueurEnorme,
        listeEnorme,
        profond,
    };
    // Every entry must end in the same code. On failure the first 20 bytes are printed as 40 hex
    // digits, which tells the entries apart.
    for (const QByteArray& m : mauvais)
        EXPECT_EQ(codeErreur([&] { CodecMessages::decoder(m); }), QStringLiteral("message_invalide")) << m.toHex().left(40).constData();
}

TEST(CodecMethodes, EnveloppesDAppelEtDeReponse)
{
    const auto appel = CodecMethodes::decoderAppel(
        CodecMethodes::encoderAppel(QStringLiteral("lire"), QVariantMap{{QStringLiteral("cle"), QStringLiteral("langue")}}));
    EXPECT_EQ(appel.methode, QStringLiteral("lire"));
    EXPECT_EQ(appel.arguments.toMap().value(QStringLiteral("cle")).toString(), QStringLiteral("langue"));

    EXPECT_EQ(CodecMethodes::decoderReponse(CodecMethodes::encoderSucces(QStringLiteral("fr"))).toString(),
              QStringLiteral("fr"));
    // An error envelope is not returned as a value: decoderReponse throws it again as an
    // ErreurCanal with the code and text given to encoderErreur. FAIL is reached when nothing is
    // thrown.
    try {
        CodecMethodes::decoderReponse(CodecMethodes::encoderErreur(QStringLiteral("erreur_stockage"), QStringLiteral("Trousseau fermé")));
        FAIL();
    } catch (const ErreurCanal& e) {
        EXPECT_EQ(e.code(), QStringLiteral("erreur_stockage"));
        EXPECT_STREQ(e.what(), "Trousseau fermé");
    }
    // Readable messages of the wrong shape, a bare string as a call and a list of one boolean as a
    // reply, get the same code as unreadable bytes.
    EXPECT_EQ(codeErreur([] { CodecMethodes::decoderAppel(CodecMessages::encoder(QStringLiteral("lire"))); }),
              QStringLiteral("message_invalide"));
    EXPECT_EQ(codeErreur([] { CodecMethodes::decoderReponse(CodecMessages::encoder(QVariantList{true})); }),
              QStringLiteral("message_invalide"));
}

namespace {

// gtest builds a new fixture for each test, so removing a channel in one test does not affect the
// other.
class RegistreEssai : public ::testing::Test {
protected:
    void SetUp() override
    {
        QHash<QString, CanalMethodes::Methode> methodes;
        methodes.insert(QStringLiteral("echo"), [](const QVariantMap& a) -> QVariant { return a; });
        // Records the thread the handler runs on, for the thread test to compare.
        methodes.insert(QStringLiteral("fil"), [this](const QVariantMap&) -> QVariant {
            filVu = QThread::currentThread();
            return {};
        });
        methodes.insert(QStringLiteral("refus"), [](const QVariantMap&) -> QVariant {
            throw ErreurCanal(QStringLiteral("imprimante_inconnue"), QStringLiteral("Imprimante introuvable : X"));
        });
        methodes.insert(QStringLiteral("panne"), [](const QVariantMap&) -> QVariant {
            throw std::runtime_error("disque plein");
        });
        // The handler itself succeeds; it is its result that the codec cannot carry.
        methodes.insert(QStringLiteral("date"), [](const QVariantMap&) -> QVariant { return QDate(2026, 1, 1); });
        CanalMethodes::installer(registre, QStringLiteral("essai/ui"), methodes);
        CanalMethodes::installer(registre, QStringLiteral("essai/appelant"), methodes,
                                 RegistreCanaux::FilExecution::appelant);
    }

    RegistreCanaux registre;
    // Written by a handler and read by the calling thread without a lock, which relies on appeler
    // returning after the handler has run.
    QThread* filVu = nullptr;
};

} // namespace

TEST_F(RegistreEssai, AppelsEtErreurs)
{
    const QVariantMap args{{QStringLiteral("cle"), QStringLiteral("valeur")}};
    EXPECT_EQ(registre.appeler(QStringLiteral("essai/ui"), QStringLiteral("echo"), args).toMap(), args);
    // With no argument the handler still receives a map, an empty one.
    EXPECT_TRUE(registre.appeler(QStringLiteral("essai/ui"), QStringLiteral("echo")).toMap().isEmpty());

    struct Cas {
        QString canal;
        QString methode;
        QVariant arguments;
        QString code;
    };
    // The rows follow a call's progress: unknown channel, unknown method, arguments that are not a
    // map, a handler's own code kept, another exception reduced to "erreur", and a result that
    // cannot be encoded.
    const Cas cas[] = {
        {QStringLiteral("essai/absent"), QStringLiteral("echo"), {}, QStringLiteral("canal_inconnu")},
        {QStringLiteral("essai/ui"), QStringLiteral("absente"), {}, QStringLiteral("methode_inconnue")},
        {QStringLiteral("essai/ui"), QStringLiteral("echo"), QStringLiteral("pas une table"), QStringLiteral("argument_invalide")},
        {QStringLiteral("essai/ui"), QStringLiteral("refus"), {}, QStringLiteral("imprimante_inconnue")},
        {QStringLiteral("essai/ui"), QStringLiteral("panne"), {}, QStringLiteral("erreur")},
        {QStringLiteral("essai/ui"), QStringLiteral("date"), {}, QStringLiteral("type_non_pris_en_charge")},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(codeErreur([&] { registre.appeler(c.canal, c.methode, c.arguments); }), c.code)
            << qPrintable(c.methode);

    // The code becomes generic, but the text of the original exception is kept.
    try {
        registre.appeler(QStringLiteral("essai/ui"), QStringLiteral("panne"));
    } catch (const ErreurCanal& e) {
        EXPECT_STREQ(e.what(), "disque plein");
    }

    // A removed channel answers like one that was never installed.
    registre.retirerGestionnaire(QStringLiteral("essai/ui"));
    EXPECT_EQ(codeErreur([&] { registre.appeler(QStringLiteral("essai/ui"), QStringLiteral("echo")); }),
              QStringLiteral("canal_inconnu"));
}

TEST_F(RegistreEssai, FilDExecutionDesGestionnaires)
{
    // From a worker: UI channels run on the registry's thread, the others on the caller's.
    QThread* travailleur = nullptr;
    // The worker notes the problem here and the main thread checks it after the thread has ended.
    QString erreur;
    std::unique_ptr<QThread> fil(QThread::create([&] {
        travailleur = QThread::currentThread();
        try {
            registre.appeler(QStringLiteral("essai/ui"), QStringLiteral("fil"));
            // Saved at once, because the next call overwrites filVu.
            QThread* vuUi = filVu;
            registre.appeler(QStringLiteral("essai/appelant"), QStringLiteral("fil"));
            if (vuUi != registre.thread())
                erreur = QStringLiteral("canal d'interface hors du fil de l'interface");
            if (filVu != travailleur)
                erreur = QStringLiteral("canal appelant hors du fil appelant");
            // The refusal is thrown on the registry's thread and has to reach the worker, where
            // the catch below accepts this code alone.
            registre.appeler(QStringLiteral("essai/ui"), QStringLiteral("refus"));
            erreur = QStringLiteral("refus non transmis");
        } catch (const ErreurCanal& e) {
            if (e.code() != QStringLiteral("imprimante_inconnue"))
                erreur = e.code();
        }
    }));
    fil->start();
    // The main thread has to keep processing events: the interface channel's handler runs on it
    // while the worker waits for the answer. Calling wait() straight away would block both
    // threads.
    while (!fil->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    fil->wait();
    EXPECT_TRUE(erreur.isEmpty()) << qPrintable(erreur);
}
