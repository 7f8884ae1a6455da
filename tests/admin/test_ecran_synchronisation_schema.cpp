/*
 * Checks the schema update in two layers: functions that turn a plan into text or a user into a
 * right, then the page itself on a test database. On the page the order is fixed: a check produces
 * the plan, a plan with changes enables the update, and the update asks for an account before it
 * runs. A success is announced by a signal and followed by a new check. Pending work is created by
 * dropping a column from a real table, so a test that does this also has to see it restored.
 */
#include "admin/ecrans/ecran_synchronisation_schema.h"
#include "kit/composants/dialogue_alerte.h"
#include "outils_ecrans_test.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>

using namespace ecrans_test;

namespace {

// The page is built on demand, because some tests must alter the table and connect their user
// before it exists.
class EcranSchemaTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        appliquerStyle();
        // One test below expects no toast at all, so a message left by an earlier test would make
        // it fail.
        GestionnaireToast::instance().toutFermer();
    }
    void TearDown() override
    {
        ecran_.reset();
        deconnecter();
    }
    EcranSynchronisationSchema& ouvrir()
    {
        ecran_ = std::make_unique<EcranSynchronisationSchema>(base());
        ecran_->resize(1000, 700);
        ecran_->show();
        return *ecran_;
    }
    template <class T = QWidget> T* trouver(const char* nom) { return ecran_->findChild<T*>(QLatin1String(nom)); }
    // Returns at once on an idle page: callers first make sure that the work has begun.
    bool attendreLibre() { return QTest::qWaitFor([&] { return !ecran_->estOccupe(); }, 30000); }
    // Presses "Vérifier les mises à jour" and waits for its end.
    void verifier()
    {
        cliquer(trouver<QPushButton>("verifier"));
        // The page must be busy as soon as the click returns. Otherwise the wait below could end
        // before the comparison starts, and the plan would be read too early.
        EXPECT_TRUE(ecran_->estOccupe());
        ASSERT_TRUE(attendreLibre());
    }
    // Opens the account dialog and answers it with `motDePasse`.
    void synchroniser(const QString& motDePasse)
    {
        cliquer(trouver<QPushButton>("synchroniser"));
        auto* dialogue = attendreDialogue<DialogueAlerte>(QStringLiteral("dialogueSynchronisation"));
        // Leaves only this helper, before any field is used; the calling test continues.
        ASSERT_NE(dialogue, nullptr);
        auto* compte = dialogue->findChild<QLineEdit*>(QStringLiteral("compte"));
        auto* secret = dialogue->findChild<QLineEdit*>(QStringLiteral("motDePasse"));
        // The account is prefilled with the user of the current connection and left as it is, so a
        // test varies only the password.
        EXPECT_EQ(compte->text(), parametresBase().user);
        EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(secret->text().isEmpty());
        QTest::keyClicks(secret, motDePasse);
        capturer(dialogue, QStringLiteral("dialogue_synchronisation_schema"));
        // Returns without waiting for the outcome: a refused and an accepted password end with
        // different toasts, which the caller awaits.
        cliquer(dialogue->findChild<QPushButton*>(QStringLiteral("confirmer")));
    }

    std::unique_ptr<EcranSynchronisationSchema> ecran_;
};

TEST(ResumePlanSchema, CompteursEtLibellesLimites)
{
    PlanSchema plan;
    plan.version = QStringLiteral("3");
    // An empty list of changes is what makes the base up to date; the version plays no part in the
    // sentence.
    EXPECT_EQ(resumePlanSchema(plan), "La base de données est à jour.");
    // Entries 0 and 1 are tables, the other 248 are columns.
    for (int i = 0; i < 250; ++i)
        plan.modifications.append({i < 2 ? QStringLiteral("table") : QStringLiteral("colonne"), QStringLiteral("M%1").arg(i), {}, false});
    // An index adds to the total, 251, but has no counter of its own in the summary.
    plan.modifications.append({QStringLiteral("index"), QStringLiteral("I"), {}, true});
    EXPECT_EQ(resumePlanSchema(plan), "251 mise(s) à jour en attente (2 table(s), 248 colonne(s))");
    const QStringList lignes = lignesPlanSchema(plan).split(u'\n');
    // The text stops after 200 changes, M0 to M199, and one closing line gives the rest: 251 − 200
    // = 51.
    ASSERT_EQ(lignes.size(), 201);
    EXPECT_EQ(lignes.first(), "• M0");
    EXPECT_EQ(lignes.at(199), "• M199");
    EXPECT_EQ(lignes.last(), "… 51 autres");
}

// The confirmation says what the run rebuilds; a step shows its place in the run and, once written, its rows.
TEST(TextesSynchronisation, ConfirmationEtEtapes)
{
    const ModificationSchema colonne{QStringLiteral("colonne"), QStringLiteral("Ajouter la colonne t.c"), QStringLiteral("ALTER TABLE t ADD c INT"), false};
    const ModificationSchema recalcul{QStringLiteral("recalcul"), QStringLiteral("Reconstruire à part cumuls"), QStringLiteral("CREATE TABLE x LIKE y"), false};
    struct Cas {
        QList<ModificationSchema> modifications;
        QString attendu;
    };
    // One "recalcul" entry is enough to change the whole sentence, because the promise that
    // nothing is modified no longer holds once totals are rebuilt.
    const Cas cas[] = {
        {{colonne}, QStringLiteral("1 modification(s) vont être ajoutées. Rien n'est supprimé ni modifié.")},
        {{colonne, recalcul}, QStringLiteral("2 modification(s) vont être appliquées. Les totaux calculés (cumuls des ventes, des mouvements, des "
                                             "pièces) sont reconstruits à partir des lignes : rien de ce qui a été saisi n'est perdu.")},
    };
    for (const Cas& c : cas) {
        PlanSchema plan;
        plan.modifications = c.modifications;
        EXPECT_EQ(texteConfirmationSchema(plan), c.attendu);
    }
    EXPECT_EQ(texteEtapeSchema({QStringLiteral("Reconstruire à part cumuls"), 3, 12, std::nullopt}),
              QStringLiteral("Étape 3 sur 12 : Reconstruire à part cumuls"));
    // A count of 0 is a written step without rows and is shown; no count at all means the step is
    // not written yet, and the brackets are left out.
    EXPECT_EQ(texteEtapeSchema({QStringLiteral("Reconstruire à part cumuls"), 3, 12, 0}),
              QStringLiteral("Étape 3 sur 12 : Reconstruire à part cumuls (0 ligne(s))"));
}

TEST(DroitSchema, GroupeSystemeProfilOuDroit)
{
    UtilisateurConnecte u;
    // No connected user, and a user with no group, profile or right, are both refused.
    EXPECT_FALSE(peutSynchroniserSchema(std::nullopt));
    EXPECT_FALSE(peutSynchroniserSchema(u));
    // Case and surrounding spaces are ignored in the group name.
    u.nomGroupe = QStringLiteral(" systeme ");
    EXPECT_TRUE(peutSynchroniserSchema(u));
    u.nomGroupe = QStringLiteral("Système"); // the exact test, not the folded one
    EXPECT_FALSE(peutSynchroniserSchema(u));
    // The group still fails here, so the profile alone gives access.
    u.profil = QStringLiteral("SupperAdmin");
    EXPECT_TRUE(peutSynchroniserSchema(u));
    u.profil.clear();
    // With the profile cleared and the group still refused, the right is now the only way in.
    u.droits = {QStringLiteral("system.sync")};
    EXPECT_TRUE(peutSynchroniserSchema(u));
}

TEST_F(EcranSchemaTest, SansDroitLesBoutonsRestentInactifs)
{
    connecter({QStringLiteral("settings.view")});
    ouvrir();
    EXPECT_TRUE(trouver<QLabel>("refus")->isVisible());
    EXPECT_FALSE(trouver<QPushButton>("verifier")->isEnabled());
    EXPECT_FALSE(trouver<QPushButton>("synchroniser")->isEnabled());
    // Called directly, past the disabled button: the method checks the right itself and returns
    // null instead of a dialog.
    EXPECT_EQ(ecran_->synchroniserSchema(), nullptr);
}

TEST_F(EcranSchemaTest, BaseDeTestAJour)
{
    connecter({QStringLiteral("system.sync")});
    ouvrir();
    // Nothing is compared before the user asks.
    EXPECT_FALSE(trouver<QWidget>("cartePlan")->isVisible());
    EXPECT_FALSE(trouver<QPushButton>("synchroniser")->isEnabled());
    EXPECT_FALSE(trouver<QLabel>("refus")->isVisible());
    verifier();
    ASSERT_TRUE(ecran_->plan());
    EXPECT_TRUE(trouver<QWidget>("cartePlan")->isVisible());
    EXPECT_EQ(trouver<QLabel>("resume")->text(), "La base de données est à jour.");
    // Only the start is compared, so the test survives a new reference version.
    EXPECT_TRUE(trouver<QLabel>("version")->text().startsWith(QStringLiteral("Version de référence : ")));
    EXPECT_FALSE(trouver<QLabel>("modifications")->isVisible());
    EXPECT_FALSE(trouver<QPushButton>("synchroniser")->isEnabled());
    capturer(ecran_.get(), QStringLiteral("ecran_schema_a_jour"));
}

TEST_F(EcranSchemaTest, ColonneManquanteAjouteeAvecLeCompteSaisi)
{
    // ALTER TABLE commits by itself in MySQL and MariaDB, so a rollback could not bring the column
    // back: the successful update at the end of this test does.
    base().executer(QStringLiteral("ALTER TABLE backup_settings DROP COLUMN timezone"));
    // No right is granted: the profile alone opens the page.
    connecter({}, 1, QStringLiteral("SupperAdmin"));
    ouvrir();
    verifier();
    ASSERT_TRUE(ecran_->plan());
    EXPECT_EQ(trouver<QLabel>("resume")->text(), "1 mise(s) à jour en attente (0 table(s), 1 colonne(s))");
    EXPECT_EQ(trouver<QLabel>("modifications")->text(), "• Ajouter la colonne backup_settings.timezone");
    EXPECT_TRUE(trouver<QPushButton>("synchroniser")->isEnabled());
    capturer(ecran_.get(), QStringLiteral("ecran_schema_en_attente"));

    // Created before both attempts, so it counts 0 after the refusal and 1 after the success.
    QSignalSpy synchronisee(ecran_.get(), &EcranSynchronisationSchema::synchronisee);
    // A wrong password: refused, nothing runs, the password is not shown.
    const QString mauvais = QStringLiteral("pas-le-bon-7Q");
    synchroniser(mauvais);
    const auto refus = attendreToast(QStringLiteral("Connexion impossible avec ce compte d'administration : "));
    ASSERT_TRUE(refus);
    EXPECT_EQ(refus->type, TypeToast::erreur);
    EXPECT_EQ(refus->dureeMs, 8000);
    EXPECT_FALSE(refus->message.contains(mauvais));
    ASSERT_TRUE(attendreLibre());
    EXPECT_FALSE(ecran_->resultat());
    // The plan survives the refusal, so the second attempt needs no new check.
    EXPECT_EQ(ecran_->plan()->modifications.size(), 1);
    EXPECT_EQ(synchronisee.count(), 0);

    GestionnaireToast::instance().toutFermer();
    synchroniser(parametresBase().password);
    const auto fait = attendreToast(QStringLiteral("1 modification(s) appliquée(s)."));
    ASSERT_TRUE(fait);
    EXPECT_EQ(fait->type, TypeToast::succes);
    EXPECT_EQ(fait->dureeMs, 4000);
    EXPECT_EQ(synchronisee.count(), 1);
    // The new comparison follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ecran_->estOccupe() && ecran_->plan() && ecran_->plan()->estAJour(); }, 30000));
    EXPECT_EQ(trouver<QLabel>("resume")->text(), "La base de données est à jour.");
    for (const QString& t : textesToasts() + textesVisibles(ecran_.get()))
        EXPECT_FALSE(t.contains(parametresBase().password)) << t.toStdString();
}

TEST_F(EcranSchemaTest, AnnulerNeLancePasLaSynchronisation)
{
    base().executer(QStringLiteral("ALTER TABLE backup_settings DROP COLUMN timezone"));
    connecter({QStringLiteral("system.sync")});
    ouvrir();
    verifier();
    cliquer(trouver<QPushButton>("synchroniser"));
    auto* dialogue = attendreDialogue<DialogueAlerte>(QStringLiteral("dialogueSynchronisation"));
    ASSERT_NE(dialogue, nullptr);
    // Cancelling may destroy the dialog along with its field. The guarded pointer then becomes
    // null, and both outcomes are accepted: field gone or field emptied.
    QPointer<QLineEdit> secret = dialogue->findChild<QLineEdit*>(QStringLiteral("motDePasse"));
    QTest::keyClicks(secret, QStringLiteral("secret"));
    cliquer(dialogue->findChild<QPushButton*>(QStringLiteral("annuler")));
    EXPECT_TRUE(!secret || secret->text().isEmpty());
    EXPECT_FALSE(ecran_->estOccupe());
    // Leaves time for an update started by mistake to show a toast.
    QTest::qWait(200);
    EXPECT_TRUE(textesToasts().isEmpty());
    // Asks the server itself, not the page, whether the column is still absent; DATABASE() limits
    // the count to the current base.
    EXPECT_EQ(base().requete(QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                            "AND TABLE_NAME = 'backup_settings' AND COLUMN_NAME = 'timezone'"))
                  .value(0).texte(u"n"),
              "0");
    // The cancelled update left the column missing, so the test puts it back itself.
    base().executer(QStringLiteral("ALTER TABLE backup_settings ADD COLUMN `timezone` VARCHAR(64) NULL DEFAULT 'Africa/Abidjan' AFTER heure_debut"));
}

} // namespace
