/*
 * Checks that changing the interface language reaches everything that depends on it: the change
 * signal, the stored choice, translated labels, followers of the display and Qt's translators. All
 * tests drive the LangueInterface singleton, which the fixture sets to French and connects to an
 * in-memory store. Changes are made through changer when notification matters, and through
 * definirCodeSansNotifier when they must stay silent.
 */
#include "core/valeurs/contexte_devises.h"
#include "core/langue/langue_interface.h"
#include "core/ecrans/observateur_affichage.h"
#include "core/session/stockage_securise.h"
#include "core/langue/texte_traduit.h"
#include "core/langue/traduction.h"

#include "support/base_test.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A store whose writes fail.
class StockageEnPanne : public StockageSecurise {
public:
    // Each operation throws, reading included, so any access to this store would surface unless
    // the caller catches it.
    std::optional<QString> lire(const QString&) override { throw std::runtime_error("trousseau absent"); }
    void ecrire(const QString&, const QString&) override { throw std::runtime_error("trousseau absent"); }
    void supprimer(const QString&) override { throw std::runtime_error("trousseau absent"); }
};

// Gives each test French as its starting language and a new, empty store.
class LangueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set silently and before the store is attached, so a test starts with no notification and
        // nothing written.
        langue().definirCodeSansNotifier(QStringLiteral("fr"));
        langue().definirStockage(&stockage);
    }
    void TearDown() override
    {
        // The singleton was given the address of a fixture member, so it must let go of it before
        // that member is destroyed.
        langue().definirStockage(nullptr);
        langue().definirCodeSansNotifier(QStringLiteral("fr"));
    }
    static LangueInterface& langue() { return LangueInterface::instance(); }
    StockageMemoire stockage;
};

} // namespace

TEST_F(LangueTest, ChangerNotifieEtEnregistre)
{
    QSignalSpy notifications(&langue(), &LangueInterface::changee);
    langue().changer(QStringLiteral("en"));
    EXPECT_EQ(langue().code(), QStringLiteral("en"));
    EXPECT_TRUE(langue().estAnglais());
    EXPECT_TRUE(estAnglais());
    EXPECT_EQ(notifications.count(), 1);
    EXPECT_EQ(stockage.lire(QStringLiteral("langue")), QStringLiteral("en"));

    // The older name does the same.
    langue().definirCode(QStringLiteral("fr"));
    EXPECT_EQ(notifications.count(), 2);
    EXPECT_EQ(stockage.lire(QStringLiteral("langue")), QStringLiteral("fr"));
}

TEST_F(LangueTest, CodeRefuseOuInchangeNeFaitRien)
{
    QSignalSpy notifications(&langue(), &LangueInterface::changee);
    // Two unknown codes and one in the wrong case are refused, while "fr" is already current. None
    // of the four may notify or write to the store.
    for (const char* code : {"de", "", "EN", "fr"})
        langue().changer(QString::fromLatin1(code));
    EXPECT_EQ(langue().code(), QStringLiteral("fr"));
    EXPECT_EQ(notifications.count(), 0);
    EXPECT_FALSE(stockage.lire(QStringLiteral("langue")).has_value());

    // The silent setter refuses unknown codes as well: "xx" leaves English in place, and neither
    // call is stored.
    langue().definirCodeSansNotifier(QStringLiteral("en"));
    langue().definirCodeSansNotifier(QStringLiteral("xx"));
    EXPECT_EQ(langue().code(), QStringLiteral("en"));
    EXPECT_EQ(notifications.count(), 0);
    EXPECT_FALSE(stockage.lire(QStringLiteral("langue")).has_value());
}

TEST_F(LangueTest, EchecDuStockageIgnore)
{
    StockageEnPanne panne;
    langue().definirStockage(&panne);
    QSignalSpy notifications(&langue(), &LangueInterface::changee);
    // The failed write is swallowed: the language still changes and the signal is still sent, so
    // the choice holds for the running program.
    EXPECT_NO_THROW(langue().changer(QStringLiteral("en")));
    EXPECT_EQ(langue().code(), QStringLiteral("en"));
    EXPECT_EQ(notifications.count(), 1);
}

TEST_F(LangueTest, LanguesDisponiblesEtLeursNoms)
{
    const auto& langues = languesDisponibles();
    ASSERT_EQ(langues.size(), 2);
    EXPECT_EQ(langues[0].code, QStringLiteral("fr"));
    EXPECT_EQ(langues[1].code, QStringLiteral("en"));
    // Names are held as French texts and translated on display, so the same entry reads
    // differently once the language changes.
    EXPECT_EQ(traduire(langues[0].nom), QStringLiteral("Français"));
    langue().changer(QStringLiteral("en"));
    EXPECT_EQ(traduire(langues[0].nom), QStringLiteral("French"));
    EXPECT_EQ(traduire(langues[1].nom), QStringLiteral("English"));
}

TEST_F(LangueTest, TexteTraduitSuitLaLangue)
{
    TexteTraduit libelle(QStringLiteral("Montant (FCFA) *"));
    // The factory returns a raw pointer, which the test takes charge of.
    auto riche = std::unique_ptr<TexteTraduit>(TexteTraduit::riche(QStringLiteral("<b>Annuler</b>")));
    EXPECT_EQ(libelle.text(), QStringLiteral("Montant (FCFA) *"));
    langue().changer(QStringLiteral("en"));
    EXPECT_EQ(libelle.text(), QStringLiteral("Amount (FCFA) *"));
    // The marked-up text stays as written even in English, although the plain word "Annuler" is
    // translated a few lines below.
    EXPECT_EQ(riche->text(), QStringLiteral("<b>Annuler</b>"));
    EXPECT_EQ(riche->textFormat(), Qt::RichText);
    // The new text is given in French and shown at once in the current language.
    libelle.definirTexte(QStringLiteral("Annuler"));
    EXPECT_EQ(libelle.text(), QStringLiteral("Cancel"));
    langue().changer(QStringLiteral("fr"));
    EXPECT_EQ(libelle.text(), QStringLiteral("Annuler"));
}

TEST_F(LangueTest, TexteTraduitLimiteSesLignes)
{
    TexteTraduit libelle(QStringLiteral("Aucun compte. Le plan comptable est vide : créez les comptes ou importez-le."));
    // The width comes from the label's own font, so the text is too long for one line whatever
    // font is installed.
    const int largeur = libelle.fontMetrics().horizontalAdvance(QStringLiteral("Aucun compte. Le plan"));
    EXPECT_GT(libelle.lignesAffichees(largeur).size(), 0);

    libelle.definirLignesMax(1);
    QStringList lignes = libelle.lignesAffichees(largeur);
    ASSERT_EQ(lignes.size(), 1);
    EXPECT_TRUE(lignes[0].endsWith(QStringLiteral("…"))) << lignes[0].toStdString();
    // The cut line must fit with its ellipsis included, not just before it is added.
    EXPECT_LE(libelle.fontMetrics().horizontalAdvance(lignes[0]), largeur);

    libelle.definirLignesMax(2);
    lignes = libelle.lignesAffichees(largeur);
    ASSERT_EQ(lignes.size(), 2);
    // Only the last allowed line carries the ellipsis; the one before it is an ordinary wrapped
    // line.
    EXPECT_FALSE(lignes[0].endsWith(QStringLiteral("…")));
    EXPECT_TRUE(lignes[1].endsWith(QStringLiteral("…")));

    // A short text is never cut.
    libelle.definirTexte(QStringLiteral("Annuler"));
    EXPECT_EQ(libelle.lignesAffichees(largeur), QStringList{QStringLiteral("Annuler")});
    libelle.resize(200, 60);
    // Grabbing the label makes it paint, which runs the drawing code without a visible window.
    EXPECT_FALSE(libelle.grab().isNull());
}

TEST_F(LangueTest, ObservateurAffichageRelaieLesChangements)
{
    QObject ecran;
    int reconstructions = 0;
    // The callback is tied to the life of the QObject given first, and the counter shows how often
    // it ran.
    ObservateurAffichage::suivre(&ecran, [&] { ++reconstructions; });
    EXPECT_EQ(ObservateurAffichage::cle(), QStringLiteral("fr#") + ContexteDevises::instance().deviseAffichee().code);

    langue().changer(QStringLiteral("en"));
    EXPECT_EQ(reconstructions, 1);
    // Currency data being loaded counts as a display change too, so the follower is called without
    // any change of language.
    ContexteDevises::instance().marquerCharge();
    EXPECT_EQ(reconstructions, 2);
    EXPECT_TRUE(ObservateurAffichage::cle().startsWith(QStringLiteral("en#")));

    // A screen that is gone is no longer called.
    {
        // This object dies at the end of the block. Were its callback still called, the last
        // change would bring the count to 103 instead of 3.
        QObject parti;
        ObservateurAffichage::suivre(&parti, [&] { reconstructions += 100; });
    }
    langue().changer(QStringLiteral("fr"));
    EXPECT_EQ(reconstructions, 3);
}

// Qt's own texts (the print dialog's buttons) follow the interface language.
TEST_F(LangueTest, TextesDeQtSuiventLaLangue)
{
    // Looks the text up again at each call, so it reflects the translators installed at that
    // moment.
    const auto texteQt = [] { return QCoreApplication::translate("QPrintDialog", "Print"); };
    EXPECT_EQ(texteQt(), QStringLiteral("Imprimer"));
    langue().changer(QStringLiteral("en"));
    EXPECT_EQ(texteQt(), QStringLiteral("Print"));
    langue().changer(QStringLiteral("fr"));
    EXPECT_EQ(texteQt(), QStringLiteral("Imprimer"));
}

// In English the interface's compiled file is installed beside Qt's own.
TEST_F(LangueTest, FichierDeLInterfaceInstalleEnAnglais)
{
    // When no translation is found, translate returns the source text, which is French here.
    // French therefore needs no entry, and going back to it must make "Save" disappear.
    const auto texte = [] { return QCoreApplication::translate("Interface", "Enregistrer"); };
    EXPECT_EQ(texte(), QStringLiteral("Enregistrer"));
    langue().changer(QStringLiteral("en"));
    EXPECT_EQ(texte(), QStringLiteral("Save"));
    langue().changer(QStringLiteral("fr"));
    EXPECT_EQ(texte(), QStringLiteral("Enregistrer"));
}
