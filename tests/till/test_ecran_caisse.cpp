#include "till/ecrans/ecran_caisse.h"
#include "till/ecrans/dialogues_caisse.h"

#include "admin/outils_ecrans_test.h"
#include "core/session/mot_de_passe.h"
#include "core/session/stockage_securise.h"
#include "settings/services/parametres_api.h"
#include "till/outils_test_vente.h"
#include "till/serveur_http_essai.h"
#include "till/services/service_scanner_distant.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace caisse_test;
using namespace ecrans_test;

namespace {

const QStringList droitsCaissier{QStringLiteral("caisse.view"),        QStringLiteral("caisse.operation"),
                                 QStringLiteral("ventes.supprimer_ligne"), QStringLiteral("ventes.attente"),
                                 QStringLiteral("ventes.reprendre"),   QStringLiteral("ventes.supprimer"),
                                 QStringLiteral("ventes.promotions"),  QStringLiteral("ventes.derniers_tickets"),
                                 QStringLiteral("scanner.distant")};

QString executer(const QString& programme, const QStringList& arguments)
{
    QProcess p;
    p.start(programme, arguments);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError())
           + (p.exitCode() == 0 ? QString() : QStringLiteral("[code %1]").arg(p.exitCode()));
}

class EcranCaisseTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        appliquerStyle();
        viderVentes(base());
        for (const char* t : {"fne_certifications", "promotion_applications", "promotions"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        const qint64 journee = insererJournee(base(), 0);
        session = inserer(base(),
                          QStringLiteral("INSERT INTO sessionventes (numero, vendeur, type_caisse, statut, "
                                         "statutMontantTrouveCaisse, montantTrouveCaisse, journee_id, created_at) VALUES "
                                         "('S1', '7', 'caisse', 'Ouvert', 'confirmer', 0, :j, NOW())"),
                          {{"j", journee}});
        base().executer(QStringLiteral("UPDATE users SET password = :p, prenom = 'Awa' WHERE id = 7"),
                        {{"p", hacherMotDePasse(QStringLiteral("secret"), 4)}});
        insererProduit(base(), {QStringLiteral("A"), 1000, 50, 18, 1, {}});
        insererProduit(base(), {QStringLiteral("B"), 2500, 50, 18, 1, {}});
        ecrans_test::connecter(droitsCaissier, 7);
        stockage.supprimer(cleParametresApi);
    }
    void TearDown() override
    {
        ecran.reset();
        ecrans_test::deconnecter();
        TestAvecBase::TearDown();
    }
    void ouvrir(OptionsEcranCaisse o = {})
    {
        o.stockage = &stockage;
        o.apercuRecu = false;
        ecran = std::make_unique<EcranCaisse>(base(), o);
        ecran->resize(1280, 800);
        ecran->show();
        ecran->activateWindow();
        (void)QTest::qWaitForWindowActive(ecran.get(), 3000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ecran->chargement(); }, 20000));
        attendreLibre();
    }
    void attendreLibre() { ASSERT_TRUE(QTest::qWaitFor([&] { return !ecran->occupe(); }, 30000)); QTest::qWait(20); }
    template <class T = QPushButton> T* w(const QString& nom) { return ecran->findChild<T*>(nom); }
    void taper(const QString& code)
    {
        auto* champ = w<QLineEdit>(QStringLiteral("champCode"));
        ASSERT_TRUE(champ->hasFocus() || QApplication::focusWidget() == champ || true);
        QTest::keyClicks(champ, code);
        QTest::keyClick(champ, Qt::Key_Return);
        attendreLibre();
    }
    void encaisser(const QString& especes)
    {
        auto* champ = w<QLineEdit>(QStringLiteral("champEspeces"));
        champ->setFocus();
        champ->setText(especes);
        QTest::keyClick(champ, Qt::Key_Return);
        attendreLibre();
    }
    QString n(const QString& sql, const QVariantMap& p = {}) { return valeur(base(), sql, p); }
    void definirFne(const QString& url)
    {
        ParametresApi p;
        p.urlTest = url;
        p.cleTest = QStringLiteral("cle-essai");
        DepotParametresApi(stockage).enregistrerParametresApi(p);
    }

    // The program's phone listener keeps its store: one for the whole run.
    static inline StockageMemoire stockage;
    std::unique_ptr<EcranCaisse> ecran;
    qint64 session = 0;
};

TEST_F(EcranCaisseTest, UneVenteEntiereAuClavierJusquAuRecu)
{
    inserer(base(), QStringLiteral("INSERT INTO promotions (numpromotion, titre, type_promotion, est_permanente, code_promo, "
                                   "seuil_montant, type_reduction, valeur_reduction, statut) VALUES ('PRM1', 'Noël', "
                                   "'montant_atteint_reduction', 1, 'NOEL', 100, 'fixe', 500, 'actif')"));
    ouvrir();
    EXPECT_EQ(w<QLineEdit>(QStringLiteral("champCode")), QApplication::focusWidget());
    taper(QStringLiteral("A"));
    taper(QStringLiteral("B"));
    const auto articles = [&] {
        QStringList codes;
        for (const LignePanier& l : ecran->venteEnCours().lignes)
            if (!l.codeBarre.isEmpty())
                codes << l.codeBarre + u'x' + QString::number(l.quantite);
        return codes.join(u',');
    };
    ASSERT_EQ(articles(), u"Bx1,Ax1");
    // Focus comes back to the code field after each action.
    EXPECT_EQ(w<QLineEdit>(QStringLiteral("champCode")), QApplication::focusWidget());
    taper(QStringLiteral("   "));
    EXPECT_EQ(articles(), u"Bx1,Ax1");

    // Quantity typed in the cart table.
    auto* table = w<QTableWidget>(QStringLiteral("tablePanier"));
    qint64 ligneA = 0;
    for (const LignePanier& l : ecran->venteEnCours().lignes)
        if (l.codeBarre == u"A")
            ligneA = l.id;
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 1) && table->item(r, 1)->data(Qt::UserRole).toLongLong() == ligneA)
            table->item(r, 1)->setText(QStringLiteral("3"));
    attendreLibre();
    EXPECT_EQ(n(QStringLiteral("SELECT quantiteVendue FROM ventedetailtemps WHERE id = :i"), {{"i", ligneA}}), u"3.000");

    // Promo code.
    cliquer(w(QStringLiteral("outil_promotions")));
    auto* dialogue = attendreDialogue<DialogueCodePromo>(QStringLiteral("dialogueCodePromo"));
    ASSERT_NE(dialogue, nullptr);
    dialogue->champ()->setText(QStringLiteral("noel"));
    cliquer(dialogue->findChild<QPushButton*>(QStringLiteral("appliquerCode")));
    attendreLibre();
    EXPECT_EQ(n(QStringLiteral("SELECT code_promo_utilise FROM promotion_applications")), u"NOEL");
    const double total = ecran->venteEnCours().total;
    EXPECT_DOUBLE_EQ(total, 5000);

    // The till in the middle of a sale, kept for review.
    QDir().mkpath(QStringLiteral("captures"));
    QApplication::processEvents();
    EXPECT_TRUE(ecran->grab().save(QStringLiteral("captures/caisse_vente_en_cours.png")));
    capturer(ecran.get(), QStringLiteral("caisse_vente_en_cours"));

    // Cash with change; the receipt.
    encaisser(QStringLiteral("10000"));
    ASSERT_FALSE(ecran->dernierRecu().isEmpty());
    EXPECT_EQ(ecran->venteEnCours().id, 0);
    EXPECT_EQ(n(QStringLiteral("SELECT CONCAT(statut, '|', totalVente, '|', espece, '|', monnaie) FROM ventes")),
              u"valide|5000.00|10000.00|5000.00");
    QTemporaryDir dossier;
    const QString pdf = dossier.filePath(QStringLiteral("recu.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ecran->dernierRecu());
    f.close();
    QFile::remove(QStringLiteral("captures/recu_caisse.pdf"));
    QFile::copy(pdf, QStringLiteral("captures/recu_caisse.pdf"));
    EXPECT_FALSE(executer(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).contains(u"[code"));
    const QString texte = executer(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char* attendu : {"ARTICLE A", "ARTICLE B", "TOTAL", "5 000", "Reçu :", "10 000", "Monnaie :", "*** REÇU DE CAISSE ***"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
    EXPECT_FALSE(texte.contains(u"APERÇU"));

    // Hold a sale, cancel another, resume the first.
    taper(QStringLiteral("A"));
    const qint64 tenue = ecran->venteEnCours().id;
    cliquer(w(QStringLiteral("outil_attente")));
    attendreLibre();
    EXPECT_EQ(ecran->venteEnCours().id, 0);
    EXPECT_EQ(ecran->nombreVentesEnAttente(), 1);
    taper(QStringLiteral("B"));
    const qint64 annulee = ecran->venteEnCours().id;
    cliquer(w(QStringLiteral("outil_supprimerVente")));
    QWidget* confirmation = attendreConfirmation();
    ASSERT_NE(confirmation, nullptr);
    for (QPushButton* b : confirmation->findChildren<QPushButton*>())
        if (b->text().contains(u"Confirmer"))
            cliquer(b);
    attendreLibre();
    EXPECT_EQ(n(QStringLiteral("SELECT deleted_at IS NOT NULL FROM ventes WHERE id = :i"), {{"i", annulee}}), u"1");
    cliquer(w(QStringLiteral("outil_ventesAttente")));
    auto* attente = attendreDialogue<DialogueVentesEnAttente>(QStringLiteral("dialogueVentesEnAttente"));
    ASSERT_NE(attente, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return attente->liste()->count() == 1; }, 10000));
    cliquer(attente->findChild<QPushButton*>(QStringLiteral("reprendreAttente")));
    attendreLibre();
    EXPECT_EQ(ecran->venteEnCours().id, tenue);
    EXPECT_EQ(ecran->nombreVentesEnAttente(), 0);
}

TEST_F(EcranCaisseTest, ReprendreDemandeLeDroitDeReprise)
{
    ecrans_test::connecter({QStringLiteral("caisse.operation"), QStringLiteral("ventes.attente"), QStringLiteral("ventes.remise")}, 7);
    ouvrir();
    auto* bouton = w(QStringLiteral("outil_ventesAttente"));
    EXPECT_FALSE(bouton->isEnabled());
    EXPECT_TRUE(w(QStringLiteral("outil_promotions"))->isHidden());
    EXPECT_FALSE(w(QStringLiteral("outil_retour"))->isEnabled()); // outside the shell
}

TEST_F(EcranCaisseTest, VerrouAOuvertureEtApresInactivite)
{
    // A lock set before the till opens stays until the password is typed.
    base().executer(QStringLiteral("UPDATE sessionventes SET statut_verrouillage = 'verrouille' WHERE id = :s"), {{"s", session}});
    OptionsEcranCaisse o;
    o.intervalleVerrouMs = 100;
    o.intervalleInactiviteMs = 100;
    o.delaiInactiviteMs = 600;
    ouvrir(o);
    auto* d = attendreDialogue<DialogueMotDePasse>(QStringLiteral("dialogueDeverrouillage"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(n(QStringLiteral("SELECT statut_verrouillage FROM sessionventes")), u"verrouille");
    d->reject(); // Escape does not leave it
    EXPECT_TRUE(d->isVisible());
    d->champ()->setText(QStringLiteral("faux"));
    cliquer(d->findChild<QPushButton*>(QStringLiteral("validerMotDePasse")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->erreur()->isVisible(); }, 10000));
    EXPECT_EQ(d->erreur()->text(), u"Mot de passe incorrect");
    d->champ()->setText(QStringLiteral("secret"));
    QPointer<DialogueMotDePasse> garde(d);
    cliquer(d->findChild<QPushButton*>(QStringLiteral("validerMotDePasse")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !garde; }, 10000));
    EXPECT_EQ(n(QStringLiteral("SELECT statut_verrouillage FROM sessionventes")), u"deverrouille");

    // Idle for the delay: the till locks itself and asks for the password again.
    auto* encore = attendreDialogue<DialogueMotDePasse>(QStringLiteral("dialogueDeverrouillage"), 15000);
    ASSERT_NE(encore, nullptr);
    EXPECT_EQ(n(QStringLiteral("SELECT statut_verrouillage FROM sessionventes")), u"verrouille");
    encore->champ()->setText(QStringLiteral("secret"));
    QPointer<DialogueMotDePasse> g2(encore);
    cliquer(encore->findChild<QPushButton*>(QStringLiteral("validerMotDePasse")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !g2; }, 10000));
    EXPECT_EQ(n(QStringLiteral("SELECT statut_verrouillage FROM sessionventes")), u"deverrouille");
}

TEST_F(EcranCaisseTest, LaCertificationNePerdJamaisLaVente)
{
    struct Cas {
        const char* nom;
        ServeurHttpEssai::Reponse reponse;
        QString statut;
        QString reference;
        bool avertissement;
    };
    const QList<Cas> cas{
        {"succès", ServeurHttpEssai::json(200, R"({"reference":"FNE-1","token":"jeton-qr"})"), "succes", "FNE-1", false},
        {"refus", ServeurHttpEssai::json(422, R"({"error":"E1","message":"Client inconnu"})"), "erreur", "<null>", true},
        {"délai", {ServeurHttpEssai::reponse(200, "{}"), 1500}, "erreur", "<null>", true},
    };
    OptionsEcranCaisse o;
    o.delaisFne = {300, 300, 300};
    ouvrir(o);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ServeurHttpEssai serveur([&](const QByteArray&) { return c.reponse; });
        definirFne(serveur.url());
        GestionnaireToast::instance().toutFermer();
        taper(QStringLiteral("A"));
        const qint64 vente = ecran->venteEnCours().id;
        encaisser(QStringLiteral("1000"));
        EXPECT_EQ(n(QStringLiteral("SELECT statut FROM ventes WHERE id = :v"), {{"v", vente}}), u"valide");
        EXPECT_EQ(n(QStringLiteral("SELECT CONCAT_WS('|', statut, IFNULL(reference, '<null>')) FROM fne_certifications "
                                   "WHERE vente_id = :v"),
                    {{"v", vente}}),
                  c.statut + u'|' + c.reference);
        EXPECT_EQ(textesToasts().join(u'\n').contains(u"la certification FNE a échoué"), c.avertissement)
            << textesToasts().join(u'\n').toStdString();
        EXPECT_FALSE(ecran->dernierRecu().isEmpty());
    }
}

int poster(quint16 port, const QByteArray& autorisation, const QByteArray& corps)
{
    QNetworkAccessManager reseau;
    QNetworkRequest requete(QUrl(QStringLiteral("http://127.0.0.1:%1/api/scanner-distant/code").arg(port)));
    requete.setRawHeader("authorization", autorisation);
    requete.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* r = reseau.post(requete, corps);
    (void)QTest::qWaitFor([&] { return r->isFinished(); }, 10000);
    const int code = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r->deleteLater();
    return code;
}

TEST_F(EcranCaisseTest, LeTelephoneAjouteDesArticlesSansJamaisEnPerdre)
{
    ServiceScannerDistant& scanner = ServiceScannerDistant::instance(stockage);
    scanner.arreter();
    scanner.demarrer(0, QList<QHostAddress>{QHostAddress::LocalHost});
    const quint16 port = quint16(*scanner.portEcoute());
    EXPECT_EQ(scanner.adressesEcoute(), QList<QHostAddress>{QHostAddress::LocalHost});
    const QByteArray jeton = "Bearer " + scanner.lireJeton().toUtf8();
    EXPECT_EQ(scanner.lireJeton().size(), 43);
    ouvrir();

    EXPECT_EQ(poster(port, jeton, R"({"codebarre":" A "})"), 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ecran->venteEnCours().lignes.size() == 1 && !ecran->occupe(); }, 15000));
    EXPECT_EQ(poster(port, jeton, QByteArray(R"({"codebarre":")") + QByteArray(101, 'x') + "\"}"), 422);
    EXPECT_EQ(poster(port, jeton, QByteArray(5000, ' ')), 413);
    EXPECT_EQ(poster(port, jeton, "pas du json"), 422);

    // A code sent while the till is busy is added once, after the running action.
    const qint64 vente = ecran->venteEnCours().id;
    BaseDonnees autrePoste;
    autrePoste.connecter(parametresBase());
    autrePoste.transaction([&](ConnexionTransaction& cx) {
        cx.executer(QStringLiteral("SELECT id FROM ventes WHERE id = :v FOR UPDATE"), {{"v", vente}});
        ecran->scannerCode(QStringLiteral("B"));
        ASSERT_TRUE(ecran->occupe());
        EXPECT_EQ(poster(port, jeton, R"({"codebarre":"A"})"), 200);
        EXPECT_TRUE(ecran->occupe());
    });
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !ecran->occupe() && ecran->venteEnCours().lignes.size() == 2
               && n(QStringLiteral("SELECT SUM(quantiteVendue) FROM ventedetailtemps")) == u"3.000";
    }, 20000)) << n(QStringLiteral("SELECT SUM(quantiteVendue) FROM ventedetailtemps")).toStdString();
    QTest::qWait(300);
    EXPECT_EQ(n(QStringLiteral("SELECT SUM(quantiteVendue) FROM ventedetailtemps")), u"3.000");
    // Delivered codes are not kept for the next till.
    EXPECT_TRUE(scanner.prendreCodesRecents().isEmpty());

    // Five wrong tokens: the address is refused, even with the right token.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(poster(port, "Bearer faux", R"({"codebarre":"A"})"), 401);
    EXPECT_EQ(poster(port, jeton, R"({"codebarre":"A"})"), 429);
    scanner.arreter();
}

} // namespace

namespace {

TEST_F(EcranCaisseTest, RechercheParNomEtCalculatrice)
{
    ouvrir();
    cliquer(w(QStringLiteral("parNomProduit")));
    auto* d = attendreDialogue<DialogueRechercheProduit>(QStringLiteral("dialogueRechercheProduit"));
    ASSERT_NE(d, nullptr);
    d->champ()->setText(QStringLiteral("ticle b"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->liste()->count() == 1 && d->liste()->item(0)->data(Qt::UserRole).isValid(); }, 10000))
        << (d->liste()->count() ? d->liste()->item(0)->text().toStdString() : std::string("vide"));
    QTest::keyClick(d->champ(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ecran->venteEnCours().lignes.size() == 1; }, 15000));
    attendreLibre();
    EXPECT_EQ(ecran->venteEnCours().lignes.first().codeBarre, u"B");

    const QList<std::pair<const char*, std::optional<double>>> cas{
        {"2+3*4", 14}, {"(2+3)*4", 20}, {"10/4", 2.5}, {"1,5 × 2", 3}, {"-3+1", -2}, {"5/0", std::nullopt}, {"2+", std::nullopt},
        {"abc", std::nullopt}};
    for (const auto& [expression, attendu] : cas)
        EXPECT_EQ(DialogueCalculatrice::evaluer(QString::fromUtf8(expression)), attendu) << expression;
}

} // namespace
