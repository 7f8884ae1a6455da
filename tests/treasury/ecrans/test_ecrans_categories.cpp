/*
 * Drives the movement categories screen as a user would: open the form, fill it, confirm, then
 * compare the toast, the list held by the screen and the stored rows. Loading and saving end after
 * the click has returned, so each result is awaited before it is read. The single test goes from
 * refused labels to a creation and then to a deactivation, each stage relying on the rows left by
 * the one before.
 */
#include "admin/outils_ecrans_test.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/champs_saisie.h"
#include "treasury/base_tresorerie_test.h"
#include "treasury/ecrans/ecran_categories_mouvement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

using namespace ecrans_test;

namespace {

class EcransCategoriesTest : public BaseTresorerieTest {
protected:
    void SetUp() override
    {
        BaseTresorerieTest::SetUp();
        appliquerStyle();
    }
    // Keeps the event loop running until f holds, for 20 seconds at most. A plain sleep would hold
    // back the events that the screen needs to finish loading.
    static bool attendre(const std::function<bool()>& f) { return QTest::qWaitFor(f, 20000); }
};

TEST_F(EcransCategoriesTest, CreationRefusModificationSuppression)
{
    EcranCategoriesMouvement ecran(nullptr, base());
    ecran.resize(800, 500);
    ecran.show();
    ASSERT_TRUE(attendre([&] { return !ecran.chargement(); }));
    EXPECT_TRUE(ecran.categories().isEmpty());

    // Bad labels: refused at the field or by the service, the form still shows what was typed, nothing written.
    for (const auto& [libelle, refus] : QList<QPair<QString, QString>>{{"   ", "« Libellé » est obligatoire."},
                                                                       {QString(256, u'x'), "Le libellé est trop long."}}) {
        DialogueSaisie* d = ecran.ouvrirFormulaire(std::nullopt);
        // A new form starts on les_deux. The creation further down never sets sens and relies on
        // this default.
        EXPECT_EQ(d->findChild<ChoixSaisie*>("sens")->liste()->currentData().toString(), "les_deux");
        d->findChild<ChampSaisie*>("libelle")->definirTexte(libelle);
        cliquer(d->boutonConfirmer());
        ASSERT_TRUE(attendreToast(refus));
        // The form is looked up again instead of reusing d, because a refusal by the service may
        // bring it back as another dialog.
        auto* repris = attendreDialogue<DialogueSaisie>("formulaireTresorerie");
        ASSERT_NE(repris, nullptr);
        EXPECT_EQ(repris->findChild<ChampSaisie*>("libelle")->texte(), libelle);
        repris->close();
        // Lets the closing be processed, so the next pass does not find this form by its name.
        QTest::qWait(50);
    }
    EXPECT_EQ(texte("SELECT COUNT(*) FROM categories_mouvement_tresorerie"), "0");

    DialogueSaisie* d = ecran.ouvrirFormulaire(std::nullopt);
    d->findChild<ChampSaisie*>("libelle")->definirTexte("Dépôt d'appoint");
    cliquer(d->boutonConfirmer());
    ASSERT_TRUE(attendre([&] { return ecran.categories().size() == 1; }));
    EXPECT_EQ(ecran.categories().first().sens, "les_deux");
    ASSERT_TRUE(attendre([&] { return ecran.findChild<QLabel*>("sousTitreLigne") != nullptr; }));
    EXPECT_EQ(ecran.findChild<QLabel*>("sousTitreLigne")->text(), "Les deux  •  0 mouvement(s)");
    capturer(&ecran, "categories_mouvement");

    d = ecran.ouvrirFormulaire(ecran.categories().first());
    d->findChild<QCheckBox*>("actif")->setChecked(false);
    cliquer(d->boutonConfirmer());
    // first() must not be called on an empty list, so emptiness is tested before it in case the
    // wait looks during a reload.
    ASSERT_TRUE(attendre([&] { return !ecran.categories().isEmpty() && !ecran.categories().first().actif; }));
    EXPECT_EQ(texte("SELECT actif FROM categories_mouvement_tresorerie"), "0");
}

} // namespace
