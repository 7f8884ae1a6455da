/*
 * Checks the certification of a sale with the FNE service, using a local HTTP server that gives
 * scripted replies. The fixture stores one sale; a test points the settings at its server, builds
 * a service and certifies, then compares the requests the server received with the rows in
 * fne_certifications. Those rows also steer later calls, since a stored success stops a new
 * request, and fne_demandes_en_cours marks a request under way. Tests that certify repeatedly
 * therefore clear these tables between steps when they need a fresh attempt.
 */
#include "till/fne/service_fne.h"

#include "core/donnees/erreur_metier.h"
#include "support/base_test.h"
#include "till/outils_test_vente.h"
#include "till/serveur_http_essai.h"
#include "till/journees/services/verrous_nommes.h"

using namespace caisse_test;

namespace {

// The stored-column search further down looks for the start of this text, and the header check for
// all of it; change them together.
const QString cle = QStringLiteral("cle-secrete-123");
// Has to stay well under the 1000 delay of the timeout case, yet leave the local server time to
// answer at once.
const DelaisFne delaisCourts{300, 300, 300};

// Fills the address and key of the requested environment alone. The trigger mode keeps its
// default, which certifierSiAuto treats as automatic.
ParametresApi parametres(const QString& url, const QString& environnement = QStringLiteral("test"))
{
    ParametresApi p;
    p.environnement = environnement;
    if (environnement == u"production") {
        p.urlProduction = url;
        p.cleProduction = cle;
    } else {
        // The trailing slash is deliberate input: the request line is still expected to read
        // /external/invoices/sign, without a doubled slash.
        p.urlTest = url + u'/';
        p.cleTest = cle;
    }
    return p;
}

// Fixture holding one sale of seven lines: six products with different tax rates and one line
// without a product.
class ServiceFneTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        // The seller of the sale, who may also certify by hand.
        connecterAvec({QStringLiteral("reports.ventes")});
        viderVentes(base());
        base().executer(QStringLiteral("DELETE FROM fne_certifications"));
        // A row left here would make certification of the same sale look already under way and be
        // refused.
        base().executer(QStringLiteral("DELETE FROM fne_demandes_en_cours"));
        base().executer(QStringLiteral("DELETE FROM moyens_paiement"));
        const qint64 client =
            inserer(base(), QStringLiteral("INSERT INTO clients (nom, telephone, statut) VALUES ('Awa', '0102', 'ac')"));
        // The seller id 7 is the user_id expected in the stored certification.
        vente = insererVente(base(), std::nullopt, 7, {});
        // The client provides the clientCompanyName and clientPhone values of the expected
        // invoice.
        base().executer(QStringLiteral("UPDATE ventes SET client_id = :c, magasin_id = 1 WHERE id = :v"),
                        {{"c", client}, {"v", vente}});
        for (auto [code, tva] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"P18", 18}, {"P15", 15}, {"P9", 9}, {"P0", 0}, {"PM", -1}, {"PN", QVariant()}}) {
            const qint64 p = insererProduit(base(), {QString::fromLatin1(code), 1000, 10, tva, 1, {}});
            // 847.4576 is 1000 / 1.18 to four decimals, and it is the same on every product line
            // whatever its rate. The invoice is expected to carry it unchanged as the amount
            // beside quantity 2, so amount is a unit price, not a line total.
            base().executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, prixVenteHT) "
                                           "VALUES (:v, :p, 2, 847.4576)"),
                            {{"v", vente}, {"p", p}});
        }
        // Without a product, the invoice line gets an empty reference and a default description.
        base().executer(QStringLiteral("INSERT INTO ventedetails (vente_id, produit_id, quantiteVendue, prixVenteHT) "
                                       "VALUES (:v, NULL, 1, 10)"),
                        {{"v", vente}});
    }

    void TearDown() override
    {
        deconnecter();
        TestAvecBase::TearDown();
    }

    // Each call builds a new service, so successive calls in a test share nothing but the
    // database.
    ServiceFne service(const ParametresApi& p) { return ServiceFne(base(), p, envoiJsonFne(delaisCourts)); }
    int lignesFne() { return valeur(base(), QStringLiteral("SELECT COUNT(*) FROM fne_certifications")).toInt(); }

    qint64 vente = 0;
};

TEST_F(ServiceFneTest, UneCertificationReussieEnregistreLaReponseEtEnvoieLaFactureAttendue)
{
    ServeurHttpEssai serveur([](const QByteArray&) {
        return ServeurHttpEssai::json(200, R"({"reference":"REF-1","token":"https://fne/q/abc","warning":true,)"
                                           R"("balance_sticker":12.7,"invoice":{"id":"inv-9"}})");
    });
    const ResultatCertificationFne r = service(parametres(serveur.url())).certifierVente(vente);
    EXPECT_TRUE(r.reussie);
    EXPECT_EQ(r.certification.statut, u"succes");
    EXPECT_EQ(r.certification.reference, QStringLiteral("REF-1"));
    // The fractional balance 12.7 is stored as 12, cut rather than rounded, and warning true as 1.
    // CONCAT_WS skips NULL columns, so a value that was not saved shortens the text and fails the
    // comparison.
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT CONCAT_WS('|', token, fne_invoice_id, warning, balance_sticker, "
                                            "environnement, user_id) FROM fne_certifications")),
              u"https://fne/q/abc|inv-9|1|12|test|7");

    // Stops the test here if nothing arrived, since first() needs a non-empty list.
    ASSERT_EQ(serveur.requetes().size(), 1);
    const QByteArray requete = serveur.requetes().first();
    EXPECT_TRUE(requete.startsWith("POST /external/invoices/sign HTTP/1.1\r\n")) << requete.left(60).toStdString();
    // The comparison is case-sensitive, so the header names are expected in lower case on the
    // wire.
    EXPECT_TRUE(requete.contains("\r\nauthorization: Bearer cle-secrete-123\r\n"));
    EXPECT_TRUE(requete.contains("\r\naccept: application/json\r\n"));
    const QByteArray corps = ServeurHttpEssai::corps(requete);
    // Comparing the start of the body as text fixes the order of the members as well as their
    // values.
    EXPECT_TRUE(corps.startsWith(R"({"invoiceType":"sale","paymentMethod":"cash","template":"B2C","isRne":false,)"
                                 R"("clientNcc":null,"clientCompanyName":"Awa","clientPhone":"0102","clientEmail":null,)"
                                 R"("pointOfSale":"Principal","establishment":"Principal","items":[)"))
        << corps.toStdString();
    // The stored request has to be the sent body byte for byte, so the row shows exactly what the
    // service received.
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT requete_json FROM fne_certifications")).toUtf8(), corps);
    for (const char* taxe : {R"("quantity":2,"amount":847.4576,"taxes":["TVA"]})", R"("taxes":["TVAB"])",
                             R"("reference":"","description":"Article sans désignation","quantity":1,"amount":10,"taxes":["TVA"]})"})
        EXPECT_TRUE(corps.contains(taxe)) << taxe;
    // The key goes into the header only.
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM fne_certifications WHERE CONCAT_WS('', requete_json, "
                                            "reponse_json, message_erreur, code_erreur) LIKE '%cle-secrete%'")),
              u"0");
}

// Each line's tax is its product's rate as the tills charge it: 0 is exempt, no rate (or none valid, or no product) the default rate.
TEST_F(ServiceFneTest, LaTaxeDeChaqueLigneEstLeTauxDeSonProduit)
{
    // Keyed by barcode; the empty key is the line without a product. Rate 15 gives the same code
    // as 18, and -1 and NULL take that default too, whereas a real 0 must stay distinct from a
    // missing rate.
    const QMap<QString, QString> attendues{{"P18", "TVA"}, {"P15", "TVA"}, {"P9", "TVAB"}, {"P0", "TVAD"},
                                           {"PM", "TVA"},  {"PN", "TVA"},  {"", "TVA"}};
    QMap<QString, QString> lues;
    // Empty settings are enough because building the invoice sends nothing. The items are copied
    // into a value, not bound by reference, so they outlive the temporary service and invoice.
    const ValeurJson articles = *service(ParametresApi{}).construireFacture(vente).membre(u"items");
    for (int i = 0; i < articles.taille(); ++i) {
        const ValeurJson& a = articles.element(i);
        const QString reference = a.membre(u"reference")->chaine();
        // The invoice reference is the product id, so it is turned back into the barcode used as
        // key above.
        const QString code = reference.isEmpty()
            ? QString()
            : valeur(base(), QStringLiteral("SELECT codebarre FROM produits WHERE id = :i"), {{"i", reference}});
        lues.insert(code, a.membre(u"taxes")->element(0).chaine());
    }
    // Comparing whole maps also catches a missing line or an unexpected one.
    EXPECT_EQ(lues, attendues);
}

TEST_F(ServiceFneTest, LesEchecsSontEnregistresSansPerdreLaVente)
{
    // One scripted reply and what must be stored for it. The reply column is compared directly
    // with what valeur() returns, so "<null>" there means a NULL column.
    struct Cas {
        const char* nom;
        ServeurHttpEssai::Reponse reponse;
        QString code;    // code_erreur, "<null>" when none
        QString message; // start of message_erreur
        QString reponseJson;
    };
    // The error code is the reply's "error" member if there is one, otherwise the HTTP status. A
    // body that is not JSON is stored as {}, while a timeout or invalid UTF-8 leaves both code and
    // reply NULL and warns that the invoice may have been certified. The redirect points to port
    // 1: following it would end in a connection error instead of code 302. A 200 reply can still
    // fail, as the numeric token shows.
    const QList<Cas> cas{
        {"refus 422 avec error", ServeurHttpEssai::json(422, R"({"error":"E42","message":"NCC inconnu"})"), "E42",
         "NCC inconnu", R"({"error":"E42","message":"NCC inconnu"})"},
        {"refus 422 sans error", ServeurHttpEssai::json(422, R"({"message":"Montant"})"), "422", "Montant",
         R"({"message":"Montant"})"},
        {"page HTML 500", {ServeurHttpEssai::reponse(500, "<html>panne</html>", "text/html")}, "500",
         "<html>panne</html>", "{}"},
        {"redirection non suivie", {"HTTP/1.1 302 Found\r\nlocation: http://127.0.0.1:1/\r\ncontent-length: 0\r\n\r\n"},
         "302", "", "{}"},
        {"délai dépassé", {ServeurHttpEssai::reponse(200, "{}"), 1000}, "<null>",
         "Délai dépassé en attendant la réponse du service FNE : la facture a pu être certifiée", "<null>"},
        {"jeton numérique", ServeurHttpEssai::json(200, R"({"reference":"R","token":12})"), "REPONSE_INVALIDE",
         "Réponse du service FNE invalide", R"({"reference":"R","token":12})"},
        {"UTF-8 invalide", {ServeurHttpEssai::reponse(200, "{\"reference\":\"\xff\"}")}, "<null>",
         "Réponse du service FNE illisible (UTF-8 invalide) : la facture a pu", "<null>"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Leaves a single row for the unfiltered SELECT on reponse_json.
        base().executer(QStringLiteral("DELETE FROM fne_certifications"));
        ServeurHttpEssai serveur([&](const QByteArray&) { return c.reponse; });
        const ResultatCertificationFne r = service(parametres(serveur.url())).certifierVente(vente);
        EXPECT_FALSE(r.reussie);
        EXPECT_EQ(r.certification.statut, u"erreur");
        EXPECT_EQ(r.certification.codeErreur.value_or(QStringLiteral("<null>")), c.code);
        // Only the start is compared, since some messages continue with further text.
        EXPECT_TRUE(r.certification.messageErreur.value_or(QString()).startsWith(c.message))
            << r.certification.messageErreur.value_or(QString()).toStdString();
        EXPECT_EQ(valeur(base(), QStringLiteral("SELECT reponse_json FROM fne_certifications")), c.reponseJson);
        // Whatever the service answers, the sale itself stays valid.
        EXPECT_EQ(valeur(base(), QStringLiteral("SELECT statut FROM ventes WHERE id = :v"), {{"v", vente}}), u"valide");
    }
}

// A reply far larger than the error column: the attempt is stored as failed with the message's start, marked as cut,
// and the automatic certification hands that failure to the till.
TEST_F(ServiceFneTest, UneReponseErreurVolumineuseEstEnregistreeTronquee)
{
    // This case takes the message from the raw body and the next one from a JSON member; both
    // exceed 200,000 characters, so each source has to go through the cut.
    const QByteArray page = "<html>" + QByteArray(200 * 1024, 'x') + "</html>";
    const QByteArray refus = R"({"error":"E422","message":")" + QByteArray(200 * 1024, 'm') + R"("})";
    const std::pair<const char*, ServeurHttpEssai::Reponse> cas[] = {
        {"page HTML 502", {ServeurHttpEssai::reponse(502, page, "text/html")}},
        {"refus 422", ServeurHttpEssai::json(422, refus)},
    };
    for (const auto& [nom, reponse] : cas) {
        SCOPED_TRACE(nom);
        base().executer(QStringLiteral("DELETE FROM fne_certifications"));
        ServeurHttpEssai serveur([&](const QByteArray&) { return reponse; });
        ParametresApi p = parametres(serveur.url());
        // Set explicitly because this test goes through the automatic route.
        p.modeDeclenchement = QStringLiteral("auto");
        const std::optional<CertificationFne> c = service(p).certifierSiAuto(vente);
        // A failed attempt still comes back as a value; an empty result means that no attempt was
        // made.
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->statut, u"erreur");
        const QString message = c->messageErreur.value_or(QString());
        // The limit includes the truncation mark, so the text is cut to leave room for it.
        EXPECT_LE(message.size(), 4100);
        EXPECT_TRUE(message.endsWith(QStringLiteral(" […] (message tronqué)"))) << message.right(40).toStdString();
        // Shows that the insert went through despite the size of the reply.
        EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM fne_certifications WHERE statut = 'erreur'")), "1");
    }
}

TEST_F(ServiceFneTest, SansConfigurationOuEnProductionHttpRienNestEnvoye)
{
    // Would answer 200 to anything, so the request count at the end is what proves that nothing
    // was sent.
    ServeurHttpEssai serveur([](const QByteArray&) { return ServeurHttpEssai::json(200, "{}"); });
    const auto nonConfiguree = service(ParametresApi{}).certifierVente(vente);
    EXPECT_TRUE(nonConfiguree.certification.messageErreur->contains(u"pas configurée"));
    // The server's address is plain http, which production mode refuses before connecting.
    const auto http = service(parametres(serveur.url(), QStringLiteral("production"))).certifierVente(vente);
    EXPECT_EQ(http.certification.messageErreur, messageFneProductionHttps);
    EXPECT_EQ(http.certification.environnement, u"production");
    EXPECT_EQ(serveur.requetes().size(), 0);
    // Both refusals are still recorded as attempts, with a NULL request because no body was sent.
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM fne_certifications WHERE requete_json IS NULL")), u"2");
}

TEST_F(ServiceFneTest, UneVenteCertifieeNEstJamaisRenvoyee)
{
    ServeurHttpEssai serveur([](const QByteArray&) {
        // A 201 with an empty body counts as a success, and its reply is stored as {}.
        return ServeurHttpEssai::json(201, "");
    });
    ParametresApi manuel = parametres(serveur.url());
    manuel.modeDeclenchement = QStringLiteral("manuel");
    EXPECT_FALSE(service(manuel).certifierSiAuto(vente));
    // Manual mode does not even record an attempt.
    EXPECT_EQ(lignesFne(), 0);

    const auto premiere = service(parametres(serveur.url())).certifierSiAuto(vente);
    ASSERT_TRUE(premiere);
    EXPECT_EQ(premiere->statut, u"succes");
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT reponse_json FROM fne_certifications")), u"{}");
    // With a success stored, the automatic route returns nothing, while the manual call below
    // reports that success again. Neither contacts the server, so the counts stay at 1.
    EXPECT_FALSE(service(parametres(serveur.url())).certifierSiAuto(vente));
    EXPECT_TRUE(service(parametres(serveur.url())).certifierVente(vente).reussie);
    EXPECT_EQ(serveur.requetes().size(), 1);
    EXPECT_EQ(lignesFne(), 1);
}

TEST_F(ServiceFneTest, UneCertificationEnCoursSurUnAutrePosteBloqueLaSeconde)
{
    ServeurHttpEssai serveur([](const QByteArray&) { return ServeurHttpEssai::json(200, R"({"token":"t"})"); });
    // A second connection plays the other workstation, so the lock is held by a session other than
    // the one that certifies.
    BaseDonnees autrePoste;
    autrePoste.connecter(parametresBase());
    autrePoste.transaction([&](ConnexionTransaction& cx) {
        // Inside a lambda, ASSERT_TRUE leaves the lambda alone; the checks after the transaction
        // still run.
        ASSERT_TRUE(prendreVerrouNomme(cx, ServiceFne::nomVerrouCertification(vente)));
        try {
            service(parametres(serveur.url())).certifierVente(vente);
            ADD_FAILURE() << "certification acceptée sous le verrou d'un autre poste";
        } catch (const ErreurMetier& e) {
            EXPECT_EQ(e.message(), messageFneEnCours);
        }
        // Under the same lock the manual call throws, but the automatic one returns an empty
        // result, so the till gets no exception.
        EXPECT_FALSE(service(parametres(serveur.url())).certifierSiAuto(vente));
    });
    EXPECT_EQ(serveur.requetes().size(), 0);
    // Being turned away by the lock is not an attempt and leaves no row.
    EXPECT_EQ(lignesFne(), 0);
}

// Eight workstations, on every node of a cluster, certify one sale at once: one request, one success.
TEST_F(ServiceFneTest, HuitPostesCertifientLaMemeVente)
{
    ServeurHttpEssai serveur([](const QByteArray&) {
        ServeurHttpEssai::Reponse r = ServeurHttpEssai::json(200, R"({"reference":"R1","token":"t"})");
        // Keeps the first request in flight long enough for the other workstations to arrive while
        // it is pending.
        r.delaiAvantMs = 300;
        return r;
    });
    const QStringList r = course(8, [&](BaseDonnees& b, int) {
        // The server waits 300 ms, which the short delays would not outlast, hence the limits of
        // 3000.
        const ResultatCertificationFne c = ServiceFne(b, parametres(serveur.url()), envoiJsonFne({3000, 3000, 3000})).certifierVente(vente);
        // certifierVente reports a failed attempt in its result; throwing makes it appear in the
        // list that course returns.
        if (!c.reussie)
            throw ErreurMetier(c.certification.messageErreur.value_or(QStringLiteral("échec")));
    });
    // An empty entry is a success, either the workstation that sent the request or one that came
    // later and found the stored result.
    for (const QString& e : r)
        EXPECT_TRUE(e.isEmpty() || e == messageFneEnCours) << e.toStdString();
    EXPECT_EQ(serveur.requetes().size(), 1);
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM fne_certifications WHERE statut = 'succes'")), "1");
    // The marker row has to be gone after a success, or it would go on blocking the sale.
    EXPECT_EQ(valeur(base(), QStringLiteral("SELECT COUNT(*) FROM fne_demandes_en_cours")), "0");

    // A request its workstation abandoned during the call is taken over once it is old enough.
    base().executer(QStringLiteral("DELETE FROM fne_certifications"));
    // Imitates a workstation that stopped during its call. The stored success was deleted first,
    // since it would otherwise answer the next call before the marker was considered.
    base().executer(QStringLiteral("INSERT INTO fne_demandes_en_cours (vente_id, created_at) VALUES (:v, NOW())"), {{"v", vente}});
    try {
        service(parametres(serveur.url())).certifierVente(vente);
        ADD_FAILURE() << "certification envoyée pendant une demande en cours";
    } catch (const ErreurMetier& e) {
        EXPECT_EQ(e.message(), messageFneEnCours);
    }
    // One second past the limit is enough for the marker to count as abandoned.
    base().executer(QStringLiteral("UPDATE fne_demandes_en_cours SET created_at = NOW() - INTERVAL :s SECOND"),
                    {{"s", ServiceFne::delaiDemandeAbandonneeS + 1}});
    EXPECT_TRUE(ServiceFne(base(), parametres(serveur.url()), envoiJsonFne({3000, 3000, 3000})).certifierVente(vente).reussie);
    // One request from the race and one from the takeover; the refused call in between sent none.
    EXPECT_EQ(serveur.requetes().size(), 2);
}

TEST_F(ServiceFneTest, CodeDePaiementEtPortFerme)
{
    // One method with an FNE code and one with an empty code, to separate a real mapping from the
    // fallback.
    base().executer(QStringLiteral("INSERT INTO moyens_paiement (nom, code, actif, ordre, code_fne) VALUES "
                                   "('Carte', 'CB', 1, 1, 'card'), ('Wave', 'WV', 1, 2, '')"));
    // Nothing is expected to listen on port 1, so the connection is refused at once.
    ServiceFne s = service(parametres(QStringLiteral("http://127.0.0.1:1")));
    EXPECT_EQ(s.codePaiementFne(QStringLiteral("CB")), u"card");
    // A method is found by its name as well as by its code.
    EXPECT_EQ(s.codePaiementFne(QStringLiteral("Carte")), u"card");
    EXPECT_EQ(s.codePaiementFne(QStringLiteral("Wave")), u"cash");
    // CREDIT is recognised without a row in the table, but the match is exact: the accented
    // "Crédit" below falls back to cash.
    EXPECT_EQ(s.codePaiementFne(QStringLiteral("CREDIT")), u"deferred");
    EXPECT_EQ(s.codePaiementFne(QStringLiteral("Crédit")), u"cash");
    EXPECT_EQ(s.codePaiementFne(std::nullopt), u"cash");
    // An unknown sale throws instead of producing an empty invoice.
    EXPECT_THROW(s.construireFacture(vente + 1000), ErreurMetier);

    const auto ferme = s.certifierVente(vente);
    EXPECT_TRUE(ferme.certification.messageErreur->startsWith(u"Connexion au service FNE impossible"));
    // With the connection refused, the invoice cannot have reached the service, so the message
    // must not carry the doubt that a timeout leaves.
    EXPECT_FALSE(ferme.certification.messageErreur->contains(suffixeFneIncertaine));
    // The failed connection is kept in the sale's history like any other attempt.
    EXPECT_EQ(s.listerCertifications(vente).size(), 1);
}

} // namespace
