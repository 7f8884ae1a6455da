/*
 * Drives four till services end to end: the cash drawer, the receipt PDF, the remote barcode
 * scanner and the till lock. Outside programs take part for real: a shell script plays lp, PDF and
 * QR tools read the receipts back, and a second process plays another workstation. The drawer and
 * lock fixtures empty the till before each test. The logged-in user lives on a process-wide
 * EtatSession that outlasts a test, so whatever logs in here must log out again. Time is moved
 * rather than waited for: the scanner gets a clock it can be handed, and the lock-out date is
 * rewritten in the database.
 */
#include "till/services/document_recu.h"
#include "till/services/service_scanner_distant.h"
#include "till/services/service_tiroir_caisse.h"
#include "till/services/service_verrouillage_caisse.h"

#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/session/mot_de_passe.h"
#include "support/base_test.h"
#include "support/session_reelle.h"
#include "till/outils_test_vente.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace caisse_test;

namespace {

// User 7 logged in (without a password) holding `droits`.
void connecterVendeur(const QStringList& droits)
{
    // The user is put straight on the shared session, with no password or database row consulted,
    // and replaces whoever was there. Id 7 comes back in the audit check as "caisse|7|1".
    UtilisateurConnecte u;
    u.id = 7;
    u.nom = QStringLiteral("Kouassi");
    for (const QString& d : droits)
        u.droits.insert(d);
    EtatSession::instance().definirUtilisateur(u);
}

class TiroirTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderCaisse(base());
        // A fatal failure in SetUp skips the test body, so no script is written into a folder that
        // could not be created.
        ASSERT_TRUE(dossier.isValid());
        connecterVendeur({QStringLiteral("ventes.tiroir")});
    }
    void TearDown() override
    {
        // The session singleton outlives the fixture; without this, user 7 would still be logged
        // in for the tests that follow.
        EtatSession::instance().definirUtilisateur(std::nullopt);
        TestAvecBase::TearDown();
    }
    // A stand-in for lp: writes its arguments and its standard input, then ends with `code` after `pause`.
    QString standIn(int code, int pause = 0)
    {
        // Exit code and pause are part of the name, so one test can hold several scripts:
        // standIn(0, 3) gives "lp-0-3", the name the time-out message quotes.
        const QString chemin = dossier.filePath(QStringLiteral("lp-%1-%2").arg(code).arg(pause));
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        // The shell's printf repeats its format for each argument, giving one line per argument,
        // which shows whether a name with spaces stayed whole. Both files are written before the
        // sleep, and the exit code comes last.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1/arguments'\ncat > '%1/octets'\nsleep %2\nexit %3\n")
                    .arg(dossier.path())
                    .arg(pause)
                    .arg(code)
                    .toUtf8());
        // Closed before it is run: the text must be flushed to disk, and Linux refuses to execute
        // a file still open for writing.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return chemin;
    }
    QByteArray lu(const char* nom)
    {
        QFile f(dossier.filePath(QString::fromLatin1(nom)));
        // A file that was never written reads as "<absent>", so a program that did not run can be
        // told from one that received empty input.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    QString audits() { return valeur(base(), QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE action = 'ouverture_tiroir_sans_vente'")); }

    QTemporaryDir dossier;
    StockageMemoire stockage;
};

TEST_F(TiroirTest, LImpulsionPartEnOctetsBrutsApresLaTrace)
{
    ServiceTiroirCaisse service(base(), stockage, {nullptr, standIn(0), 5000});
    // No printer is stored yet: the refusal comes before any trace, and the audit count stays at
    // 0.
    EXPECT_THROW(service.ouvrir(), ErreurMetier);
    EXPECT_EQ(audits(), u"0");
    // Both sides of the length limit: 201 characters are refused, 200 are kept whole.
    EXPECT_THROW(service.enregistrerImprimante(QString(201, u'x')), ErreurMetier);
    service.enregistrerImprimante(QString(200, u'x'));
    EXPECT_EQ(service.lireImprimante()->size(), 200);
    // Quotes, "$" and ";" reach the printer unchanged: they are one argument.
    service.enregistrerImprimante(QStringLiteral("  Epson \"TM\" $HOME; rm  "));
    EXPECT_EQ(service.ouvrir(), u"Tiroir-caisse ouvert.");
    // Four lines mean four arguments. The name has lost its outer spaces, but its inner ones did
    // not split it and $HOME was not expanded, so no shell interpreted it.
    EXPECT_EQ(lu("arguments"), QByteArray("-o\nraw\n-d\nEpson \"TM\" $HOME; rm\n"));
    // The length is given because the third byte is zero: without it, QByteArray would stop after
    // two bytes.
    EXPECT_EQ(lu("octets"), QByteArray("\x1b\x70\x00\x19\xfa", 5));
    EXPECT_EQ(audits(), u"1");
    // LIKE yields 1 on a match, so the last field only says that the recorded data mentions
    // "poste".
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT CONCAT(module, '|', user_id, '|', donnees_apres LIKE '%poste%') FROM audit_logs")),
              u"caisse|7|1");
    // A name made of spaces is empty once trimmed, and saving it removes the setting instead of
    // storing a blank printer.
    service.enregistrerImprimante(QStringLiteral("   "));
    EXPECT_FALSE(service.lireImprimante());
}

TEST_F(TiroirTest, UnRefusOuUnDelaiDepasseLaissentLaTrace)
{
    stockage.ecrire(cleImprimanteTiroir, QStringLiteral("Tiroir"));
    // `debut` is searched for anywhere in the message. The case that gives no text only requires
    // that an ErreurMetier be thrown.
    struct Cas {
        QString programme;
        int delaiMs;
        QString debut;
    };
    // Three ways to fail: lp answers with exit code 1, lp sleeps 3 s against a limit of 300 ms,
    // and the program does not exist.
    const QList<Cas> cas{
        {standIn(1), 5000, QStringLiteral("Le tiroir-caisse n'a pas pu être ouvert (imprimante « Tiroir » injoignable). L'ouverture a été tracée.")},
        {standIn(0, 3), 300, QStringLiteral("lp-0-3 ne répond pas")},
        {dossier.filePath(QStringLiteral("absent")), 300, QString()},
    };
    int n = 0;
    for (const Cas& c : cas) {
        ServiceTiroirCaisse service(base(), stockage, {nullptr, c.programme, c.delaiMs});
        try {
            service.ouvrir();
            ADD_FAILURE() << c.programme.toStdString();
        } catch (const ErreurMetier& e) {
            EXPECT_TRUE(e.message().contains(c.debut)) << e.message().toStdString();
        }
        // The cases share one database, so the count goes 1, 2, 3: each failed opening leaves
        // exactly one trace, which the error does not roll back.
        EXPECT_EQ(audits(), QString::number(++n));
    }
}

TEST(RecuCaisse, ApercuOffertEtQrCode)
{
    DonneesRecu r;
    r.nomSociete = QStringLiteral("Société");
    r.nomMagasin = QStringLiteral("Plateau");
    r.numTicket = QStringLiteral("26122026/12");
    // The quantities 0.5 and 1 add up to the 1.5 looked for in the text, and "Café" is expected in
    // capitals.
    r.lignes = {{QStringLiteral("Café"), 0.5, 1000, 500, false, false}, {QStringLiteral("Thé"), 1, 800, 0, true, false}};
    r.apercu = true;
    r.jetonFne = QStringLiteral("https://fne.exemple/v/abc");
    r.referenceFne = QStringLiteral("REF-9");
    FormatRecu f;
    // Amounts are formatted without decimals, so the 1.5 found below cannot be an amount.
    f.montant = [](double v) { return QString::number(v, 'f', 0); };
    const QByteArray pdf = genererPdfRecu(r, f);
    // The slash of the ticket number becomes a hyphen; left in, it would be read as a folder
    // separator.
    EXPECT_EQ(nomFichierRecu(r), u"ticket-26122026-12.pdf");
    QTemporaryDir d;
    QFile sortie(d.filePath(QStringLiteral("r.pdf")));
    ASSERT_TRUE(sortie.open(QIODevice::WriteOnly));
    sortie.write(pdf);
    // The bytes must be on disk before the outside tools open the file by name.
    sortie.close();
    QProcess texte;
    // The final "-" sends the text to standard output. If the tool is not installed the output is
    // empty and the expectations below fail.
    texte.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), sortie.fileName(), QStringLiteral("-")});
    texte.waitForFinished();
    const QString t = QString::fromUtf8(texte.readAllStandardOutput());
    for (const char* attendu : {"APERÇU", "CAFÉ", "OFFERT", "Nombre d'articles :", "1.5", "FACTURE NORMALISÉE (FNE)", "Réf. REF-9",
                                "*** APERÇU - VENTE NON VALIDÉE ***", "Merci de votre visite !"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(attendu))) << attendu << "\n" << t.toStdString();
    // The QR code reads back as the token.
    QProcess image;
    // pdftoppm adds the page number to the prefix it is given, so "p" becomes the p-1.png read
    // next.
    image.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("200"),
                                             sortie.fileName(), d.filePath(QStringLiteral("p"))});
    image.waitForFinished(20000);
    QProcess qr;
    // With --raw, zbarimg prints the content without the symbol type in front; only the line end
    // is left to trim.
    qr.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), d.filePath(QStringLiteral("p-1.png"))});
    qr.waitForFinished(20000);
    EXPECT_EQ(QString::fromUtf8(qr.readAllStandardOutput()).trimmed(), *r.jetonFne);
}

// Printed, the receipt is text on its own 80 mm page, not a picture on A4.
TEST(RecuCaisse, ImpressionEnTexteSurSaPage)
{
    DonneesRecu r;
    r.nomSociete = QStringLiteral("Boutique Awa");
    r.nomMagasin = QStringLiteral("Plateau");
    r.numTicket = QStringLiteral("27122026/1");
    r.lignes = {{QStringLiteral("Savon"), 2, 500, 0, false, false}};
    FormatRecu f;
    f.montant = [](double v) { return QString::number(v, 'f', 0); };
    QTemporaryDir d;
    const QString chemin = d.filePath(QStringLiteral("imprime.pdf"));
    {
        // The inner block destroys the printer before the file is read, so the PDF is complete by
        // then.
        QPrinter imprimante(QPrinter::HighResolution);
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(chemin);
        imprimerRecu(imprimante, r, f);
    }
    // Returns standard output only: a program that cannot start gives an empty text, which the
    // checks on it then report.
    auto lancer = [](const QString& programme, const QStringList& arguments) {
        QProcess p;
        p.start(programme, arguments);
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString texte = lancer(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), chemin, QStringLiteral("-")});
    for (const char* attendu : {"SAVON", "BOUTIQUE AWA", "PLATEAU", "*** REÇU DE CAISSE ***"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
    const QString info = lancer(QStringLiteral("pdfinfo"), {chemin});
    const QRegularExpressionMatch taille = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    ASSERT_TRUE(taille.hasMatch()) << info.toStdString();
    // Points are 1/72 inch: 80 / 25.4 * 72 = 226.77. An A4 page would be about 595 wide.
    EXPECT_NEAR(taille.captured(1).toDouble(), 226.77, 0.5); // 80 mm
    EXPECT_EQ(lancer(QStringLiteral("pdfimages"), {QStringLiteral("-list"), chemin}).count(u'\n'), 2) << "no picture, only the header lines";
    EXPECT_LT(QFileInfo(chemin).size(), 200000);
}

TEST(ScannerDistant, ProtocoleEtLimites)
{
    StockageMemoire stockage;
    // The service reads this variable through the lambda's reference, so adding seconds to it
    // moves the service's time at once.
    QDateTime maintenant = QDateTime::currentDateTimeUtc();
    ServiceScannerDistant s(stockage, [&] { return maintenant; });
    connecterVendeur({droitScanner});
    EXPECT_EQ(s.lirePort(), 8765);
    EXPECT_THROW(s.definirPort(1023), std::invalid_argument);
    // With nothing stored, the first read creates the token; the second must return the same one,
    // or a paired scanner would be cut off.
    const QString jeton = s.lireJeton();
    EXPECT_EQ(jeton.size(), 43);
    EXPECT_EQ(s.lireJeton(), jeton);
    const QByteArray bon = "Bearer " + jeton.toUtf8();
    const QString chemin = cheminScannerDistant;
    auto statut = [&](const QString& client, const QByteArray& methode, const QString& p, const QByteArray& a, const QByteArray& corps) {
        return s.traiterRequete(client, methode, p, a, corps).statut;
    };
    // A wrong method or path answers 404 even with the right token.
    EXPECT_EQ(statut("a", "GET", chemin, bon, "{}"), 404);
    EXPECT_EQ(statut("a", "POST", QStringLiteral("/autre"), bon, "{}"), 404);
    // The scheme is case sensitive: "bearer" with the right token is still a failure, the first of
    // the four counted here.
    EXPECT_EQ(statut("a", "POST", chemin, "bearer " + jeton.toUtf8(), R"({"codebarre":"X"})"), 401);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(statut("a", "POST", chemin, "Bearer x", R"({"codebarre":"X"})"), 401);
    // A right token after four failures clears the count.
    EXPECT_EQ(statut("a", "POST", chemin, bon, R"({"codebarre":" X "})"), 200);
    // The fifth failure itself still answers 401; the block shows from the next request, where
    // even the right token gets 429.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(statut("a", "POST", chemin, "Bearer x", "{}"), 401);
    EXPECT_EQ(statut("a", "POST", chemin, bon, R"({"codebarre":"X"})"), 429);
    // Failures are counted per client: "b" passes while "a" is blocked.
    EXPECT_EQ(statut("b", "POST", chemin, bon, R"({"codebarre":"Y"})"), 200);
    // After 301 s the block on "a" is over. The codes X and Y, received before the jump, are also
    // too old by now, which leaves only Z and the hundred c's to collect below.
    maintenant = maintenant.addSecs(301);
    EXPECT_EQ(statut("a", "POST", chemin, bon, R"({"codebarre":"Z"})"), 200);
    EXPECT_EQ(statut("a", "POST", chemin, bon, QByteArray(R"({"codebarre":")") + QByteArray(100, 'c') + "\"}"), 200);
    // The code must be a JSON string, so a number is refused; so is the next body, whose 0xff byte
    // is not valid UTF-8.
    EXPECT_EQ(statut("a", "POST", chemin, bon, R"({"codebarre":12})"), 422);
    EXPECT_EQ(statut("a", "POST", chemin, bon, "{\"codebarre\":\"\xff\"}"), 422);
    // Spaces alone are not valid JSON, yet the answer is 413 and not 422: size is checked before
    // content.
    EXPECT_EQ(statut("a", "POST", chemin, bon, QByteArray(4097, ' ')), 413);
    // No till listened: the codes wait, the 20 newest of the last 120 s, handed over once.
    EXPECT_EQ(s.prendreCodesRecents(), (QStringList{"Z", QString(100, u'c')}));
    // Codes 0 to 24 are sent and 20 are kept, so 0 to 4 drop out and the oldest left is "5".
    for (int i = 0; i < 25; ++i)
        s.traiterRequete("a", "POST", chemin, bon, QStringLiteral(R"({"codebarre":"%1"})").arg(i).toUtf8());
    const QStringList codes = s.prendreCodesRecents();
    ASSERT_EQ(codes.size(), 20);
    EXPECT_EQ(codes.first(), u"5");
    EXPECT_TRUE(s.prendreCodesRecents().isEmpty());
    s.traiterRequete("a", "POST", chemin, bon, R"({"codebarre":"vieux"})");
    // One second past the 120 s a code may wait.
    maintenant = maintenant.addSecs(121);
    EXPECT_TRUE(s.prendreCodesRecents().isEmpty());
    // A new token takes effect at once.
    s.creerJeton();
    // "c" has no earlier failures, so the 401 can only come from the old token.
    EXPECT_EQ(statut("c", "POST", chemin, bon, R"({"codebarre":"X"})"), 401);
    // Never the any-address.
    EXPECT_THROW(s.demarrer(0, QList<QHostAddress>{QHostAddress::AnyIPv4}), std::runtime_error);
    EXPECT_FALSE(s.portEcoute());
    // There is no fixture here to log the user out.
    EtatSession::instance().definirUtilisateur(std::nullopt);
}

class VerrouillageTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderCaisse(base());
        // The first four characters, the bcrypt prefix, are replaced by the "$2y$" that PHP
        // writes, so these tests also show that such a hash is accepted. Cost 4 is the lowest
        // bcrypt allows and keeps them quick.
        base().executer(QStringLiteral("UPDATE users SET password = :p WHERE id = 7"),
                        {{"p", hacherMotDePasse(QStringLiteral("secret"), 4).replace(0, 4, QStringLiteral("$2y$"))}});
        connecterAvec({});
    }
    void TearDown() override
    {
        deconnecter();
        TestAvecBase::TearDown();
    }
    // Initialised while the fixture is being constructed, so base() must be usable before SetUp
    // has run.
    ServiceVerrouillageCaisse service{base()};
};

TEST_F(VerrouillageTest, MotDePasseSessionEtVerrouUtilisateur)
{
    // Turns an outcome into text: the message of an ErreurMetier, or "<accepté>" when nothing was
    // thrown. Another kind of exception passes through and fails the test.
    const auto refus = [&](auto&& f) {
        try {
            f();
        } catch (const ErreurMetier& e) {
            return e.message();
        }
        return QStringLiteral("<accepté>");
    };
    // The password is right, but without an open sales session there is nothing to lock.
    EXPECT_EQ(refus([&] { service.verrouiller(QStringLiteral("secret")); }), u"Aucune session active");
    EXPECT_FALSE(service.estVerrouillee());
    const qint64 j = insererJournee(base(), 0);
    base().executer(QStringLiteral("INSERT INTO sessionventes (numero, vendeur, type_caisse, statut, statutMontantTrouveCaisse, "
                                   "journee_id) VALUES ('S', '7', 'caisse', 'Ouvert', 'confirmer', :j)"),
                    {{"j", j}});
    EXPECT_EQ(refus([&] { service.verrouiller(QStringLiteral("faux")); }), u"Mot de passe incorrect");
    EXPECT_EQ(refus([&] { service.deverrouiller(QStringLiteral("secret")); }), u"La session n'est pas verrouillée");
    service.verrouiller(QStringLiteral("secret"));
    EXPECT_TRUE(service.estVerrouillee());
    EXPECT_EQ(refus([&] { service.deverrouiller(QString()); }), u"Mot de passe incorrect");
    service.deverrouiller(QStringLiteral("secret"));
    EXPECT_FALSE(service.estVerrouillee());
    // A second lock sits on the user's row, apart from the session's. It counts as locked on its
    // own, and the same unlock call resets it to 0.
    base().executer(QStringLiteral("UPDATE users SET verrouillage_actif = 1 WHERE id = 7"));
    EXPECT_TRUE(service.estVerrouillee());
    service.deverrouiller(QStringLiteral("secret"));
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT verrouillage_actif FROM users WHERE id = 7")), u"0");
    // A missing, zero or negative delay falls back to 30 minutes.
    for (const char* d : {"NULL", "0", "-5"}) {
        base().executer(QStringLiteral("UPDATE societes SET delai_inactivite_caisse_minutes = ") + QString::fromLatin1(d));
        EXPECT_EQ(service.lireDelaiInactivite(), 30) << d;
    }
    base().executer(QStringLiteral("UPDATE societes SET delai_inactivite_caisse_minutes = 1"));
    // With no company row the UPDATE changes nothing and the default of 30 is expected; otherwise
    // the 1 just written must be read back.
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM societes")) == u"0" ? 30 : 1, service.lireDelaiInactivite());
}

// A second workstation's lock dialog, as a process of its own: CORVELLE_POSTE_VERROU
// holds "database|account|password|tries"; prints one line per unlock.
TEST(VerrouillagePosteSepare, Deverrouillages)
{
    // In an ordinary run the variable is unset, the split gives a single part and the test skips
    // itself. A password containing "|" would also break the count of four.
    const QStringList essai = qEnvironmentVariable("CORVELLE_POSTE_VERROU").split(u'|');
    if (essai.size() != 4)
        GTEST_SKIP() << "lancé par DeverrouillageCompteCommeUneConnexion";
    ParametresConnexion p = compteServeurTest();
    // Same server, but the database of the calling test, so both processes see the same failure
    // count.
    p.database = essai[0];
    BaseDonnees base;
    base.connecter(p);
    // This workstation's lock dialog is the account's own.
    EtatSession poste(base);
    UtilisateurConnecte u;
    u.id = essai[1].toLongLong();
    poste.definirUtilisateur(u);
    const SessionDuPoste surCePoste(poste);
    // A refusal does not end the loop: each try must reach the service to be counted.
    for (int i = 0; i < essai[3].toInt(); ++i) {
        QString r = QStringLiteral("ok");
        try {
            ServiceVerrouillageCaisse(base).deverrouiller(essai[2]);
        } catch (const ErreurMetier& e) {
            r = e.message();
        }
        // The prefix sets these lines apart from what GoogleTest prints on the same output.
        std::printf("resultat:%s\n", r.toUtf8().constData());
    }
    std::fflush(stdout);
    base.deconnecter();
}

// The lock dialog checks the password as the login does, on the account's own
// count shared with every workstation: five wrong passwords over two
// workstations lock the account out of both dialogs and of the login; a
// deactivated account is not unlocked by its password.
TEST_F(VerrouillageTest, DeverrouillageCompteCommeUneConnexion)
{
    const QString nom = QStringLiteral("Caissier verrou");
    SessionReelle session(base(), parametresBase(), {QStringLiteral("ventes.create")}, nom);
    const qint64 uid = session.id();
    const QString bon = SessionReelle::motDePasse();
    // surPoste gives the refusal text, empty on success; "ok" matches what the other process
    // prints, so both dialogs are compared alike.
    const auto deverrouiller = [&](const QString& mot) {
        const QString r = SessionReelle::surPoste([&] { ServiceVerrouillageCaisse(base()).deverrouiller(mot); });
        return r.isEmpty() ? QStringLiteral("ok") : r;
    };
    // Locks without a password. The ASSERT leaves only this lambda, not the test that calls it.
    const auto verrouillerSurPoste = [&] {
        ASSERT_EQ(SessionReelle::surPoste([&] { ServiceVerrouillageCaisse(base()).verrouiller(std::nullopt, true); }), QString());
    };
    // Reads the session row itself, so the result does not depend on the service being tested.
    const auto verrouillee = [&] {
        return valeur(base(), QStringLiteral("SELECT statut_verrouillage FROM sessionventes WHERE vendeur = :u"),
                      {{"u", QString::number(uid)}})
               == u"verrouille";
    };
    // The parts must stay in the order the other process splits them: database, account, password,
    // tries. Its answers come back joined by commas, one per try.
    const auto autrePoste = [&](const QString& mot, int essais) {
        return lancerPosteSepare(QStringLiteral("CORVELLE_POSTE_VERROU"),
                                 QStringList{parametresBase().database, QString::number(uid), mot, QString::number(essais)}.join(u'|'),
                                 QStringLiteral("VerrouillagePosteSepare.Deverrouillages"))
            .join(u',');
    };
    // Only the start is compared, since the remaining time changes between calls.
    const auto verrouilleeSur = [](const QString& refus) { return refus.startsWith(QStringLiteral("Trop de tentatives. Réessayez dans ")); };
    const qint64 j = insererJournee(base(), 0);
    base().executer(QStringLiteral("INSERT INTO sessionventes (numero, vendeur, type_caisse, statut, statutMontantTrouveCaisse, "
                                   "journee_id) VALUES ('SV', :u, 'caisse', 'Ouvert', 'confirmer', :j)"),
                    {{"u", QString::number(uid)}, {"j", j}});
    verrouillerSurPoste();

    const QString faux = QStringLiteral("Mot de passe incorrect");
    // Three wrong tries there and two here make five. The fifth still answers "Mot de passe
    // incorrect"; the lock-out shows from the sixth, whatever the password.
    EXPECT_EQ(autrePoste(QStringLiteral("faux"), 3), QStringList(3, faux).join(u','));
    EXPECT_EQ(deverrouiller(QStringLiteral("faux")), faux);
    EXPECT_EQ(deverrouiller(QStringLiteral("faux")), faux);
    // Locked out: the right password here, at the other dialog and at a login elsewhere.
    EXPECT_TRUE(verrouilleeSur(deverrouiller(bon))) << deverrouiller(bon).toStdString();
    EXPECT_TRUE(verrouilleeSur(autrePoste(bon, 1)));
    // A separate session object stands for a login on another workstation, which must meet the
    // same lock-out.
    EtatSession ailleurs(base());
    ailleurs.definirCoutHachage(4);
    try {
        ailleurs.connecter(nom, bon);
        ADD_FAILURE() << "connecté pendant le verrouillage";
    } catch (const ErreurAuthentification& e) {
        EXPECT_TRUE(verrouilleeSur(e.message())) << e.message().toStdString();
    }
    // The right password given during the lock-out must not have opened the till.
    EXPECT_TRUE(verrouillee());

    // Once the lock-out is over, the password unlocks and clears the count.
    base().executer(QStringLiteral("UPDATE echecs_connexion SET verrouille_jusqua = NOW() - INTERVAL 1 SECOND"));
    EXPECT_EQ(deverrouiller(bon), QStringLiteral("ok"));
    EXPECT_FALSE(verrouillee());
    // The count is kept under "compte:" followed by the user id, and success removes the row
    // rather than setting it to zero.
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM echecs_connexion WHERE identifiant = :i"),
                     {{"i", QStringLiteral("compte:%1").arg(uid)}}),
              u"0");

    // Deactivated while the till is locked: the password no longer unlocks it.
    verrouillerSurPoste();
    // Locked first, deactivated after: the account was valid when the till was locked, so the
    // refusal must come from a check made at unlock time.
    session.desactiver();
    EXPECT_EQ(autrePoste(bon, 1), QStringLiteral("Ce compte est désactivé."));
    EXPECT_EQ(deverrouiller(bon), QStringLiteral("Ce compte est désactivé."));
    // Neither refusal may have changed the session: the till stays locked.
    EXPECT_TRUE(verrouillee());
}

} // namespace
