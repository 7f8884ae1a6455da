/*
 * Drives the stock screens (movement journal, write-offs, expiry dates, inventories and their
 * mandates) and compares the texts, toasts and exports they give with the rows of a test database.
 * The fixture signs in a user with wide rights over emptied tables, and tests on narrower rights
 * sign in again before building another screen. Most rows are inserted by SQL, with dates counted
 * from today where a period or an expiry matters, so the expectations do not age. Loads and
 * actions finish on their own time: a test waits for a signal, a toast or the end of loading
 * before it reads the result.
 */
#include "admin/outils_ecrans_test.h"
#include "core/langue/langue_interface.h"
#include "core/valeurs/contexte_devises.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/dialogue_import.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/documents/lecture_tableur.h"
#include "kit/composants/liste_standard.h"
#include "kit/composants/champs_saisie.h"
#include "stock/base_stock_test.h"
#include "stock/ecrans/ecran_demarques.h"
#include "stock/ecrans/ecran_inventaires.h"
#include "stock/ecrans/ecran_mandats_inventaire.h"
#include "stock/ecrans/ecran_mouvements_stock.h"
#include "stock/ecrans/outils_ecrans_stock.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

using namespace ecrans_test;

namespace {

// The default user of these tests. A test that needs a narrower one calls connecter again with its
// own list.
const QStringList droitsEcransStock{"stocks.mouvements", "demarque.view", "demarque.create", "livraisons.view", "inventaire.view",
                                    "inventaire.create", "inventaire.ajuster", "inventaire.valider", "inventaire.supprimer",
                                    "inventaire.voir_mandat", "inventaire.supprimer_mandat", "inventaire.reactiver_mandat"};

// Starts each test with the tables named in SetUp emptied and the rights of droitsEcransStock, so
// a test can expect exact counts from the rows it adds itself.
class EcransStockTest : public BaseStockTest {
protected:
    void SetUp() override
    {
        BaseStockTest::SetUp();
        appliquerStyle();
        GestionnaireToast::instance().toutFermer();
        connecter(droitsEcransStock);
        // A table name cannot be bound as a placeholder, so it is written into the statement; the
        // names come from this fixed list.
        for (const char* t : {"demarques", "consommations_lots_peremption", "inventaires", "inventaire_details", "categories",
                              "mandats_inventaire"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        base().executer("UPDATE magasins SET gestionStock = 1");
    }
    void TearDown() override
    {
        // Catches the dialogs that a failed assertion leaves open, before the base class tears
        // down what it set up.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                w->close();
        ecrans_test::deconnecter();
        BaseStockTest::TearDown();
    }
    static bool attendre(const std::function<bool()>& f) { return QTest::qWaitFor(f, 20000); }
    // Writes the row directly, with its time given as text, so that a test can place it to the
    // second at the edge of a day. The three quantities are stored as given; nothing here makes
    // them add up.
    static qint64 mouvement(qint64 p, const QString& quand, double avant, double mouv, double apres)
    {
        return inserer("INSERT INTO mouvements (produit_id, typeMouvement, quantiteAvant, quantiteMouv, quantiteApres, created_at) "
                       "VALUES (:p, 'Demarque', :a, :m, :q, :d)",
                       {{"p", p}, {"a", avant}, {"m", mouv}, {"q", apres}, {"d", quand}});
    }
    // A day as the tables store it, counted from today: jour(-3) is three days ago, jour(1) is
    // tomorrow.
    static QString jour(int decalage) { return QDate::currentDate().addDays(decalage).toString("yyyy-MM-dd"); }
};

// Stored movement types are shown by their labels, in the interface language.
TEST_F(EcransStockTest, TypesDeMouvementParLeurLibelle)
{
    const qint64 p = produit(0, 0, "Garba");
    const QList<std::pair<QString, QString>> cas{{"Annulation Vente - Plat préparé", "Annulation de vente de plat préparé"},
                                                 {"Annulation Vente - Composant", "Annulation de vente de composant"},
                                                 {"vente_plat_prepare", "Vente de plat préparé"}};
    for (const auto& [type, libelle] : cas)
        inserer("INSERT INTO mouvements (produit_id, typeMouvement, quantiteAvant, quantiteMouv, quantiteApres, created_at) "
                "VALUES (:p, :t, 0, 1, 1, NOW())",
                {{"p", p}, {"t", type}});
    EcranMouvementsStock ecran(nullptr, base());
    ecran.show();
    // pageLue() stays empty until a first page has been read, so a list that has not begun to load
    // is not taken for one that has finished.
    ASSERT_TRUE(attendre([&] { return ecran.pageLue().has_value() && !ecran.liste()->chargementEnCours(); }));
    QStringList affiches;
    for (qsizetype i = 0; i < ecran.liste()->lignes().size(); ++i)
        affiches << ecran.liste()->textesAffiches(i).at(2);
    for (const auto& [type, libelle] : cas)
        EXPECT_TRUE(affiches.contains(libelle)) << type.toStdString() << " : " << affiches.join(u'|').toStdString();
}

TEST_F(EcransStockTest, JournalPeriodeProduitEtQuantites)
{
    const QDate auj = QDate::currentDate();
    const qint64 a = produit(0, 0, "Thé vert");
    const qint64 b = produit(0, 0, "Café");
    // The times sit on both edges of the period: 23:59:59 today is the last second inside it,
    // 00:00:00 tomorrow the first one outside. Of the three rows, two must be counted.
    mouvement(a, jour(0) + " 23:59:59", 12, 2.5, 14.5);
    mouvement(b, jour(0) + " 08:00:00", 0, -0.125, -0.125);
    mouvement(a, jour(1) + " 00:00:00", 1, 1, 2);
    EcranMouvementsStock ecran(nullptr, base());
    ecran.resize(1200, 600);
    ecran.show();
    // The default period runs from the first of the month to today, so today's rows are inside it
    // whatever the day of the test.
    EXPECT_EQ(ecran.debut(), QDate(auj.year(), auj.month(), 1));
    EXPECT_EQ(ecran.fin(), auj);
    ASSERT_TRUE(attendre([&] { return ecran.pageLue().has_value(); }));
    EXPECT_EQ(ecran.pageLue()->total, 2);
    // The latest movement comes first. The cell gives the quantity before, the quantity after,
    // then the movement in brackets, with a decimal comma and no trailing zeros.
    EXPECT_EQ(ecran.liste()->lignes().front().cellules.at(3), "12 → 14,5   (2,5)");
    EXPECT_EQ(ecran.liste()->lignes().back().cellules.at(3), "0 → -0,125   (-0,125)");
    EXPECT_EQ(ecran.pied()->texte(), "2 mouvement(s) — page 1 / 1");
    capturer(&ecran, "mouvements");

    // The choices are filled separately from the journal, so b can be chosen once they are there:
    // the two products and one entry besides them.
    ASSERT_TRUE(attendre([&] { return ecran.choixProduit()->count() >= 3; }));
    QSignalSpy charges(&ecran, &EcranMouvementsStock::charge);
    ecran.choisirProduit(b);
    ASSERT_TRUE(charges.wait(10000));
    EXPECT_EQ(ecran.page(), 0);
    EXPECT_EQ(ecran.pageLue()->total, 1);
    EXPECT_EQ(EcranMouvementsStock::formaterDate(QDate(2026, 3, 5)), "05/03/2026");
    // The period's buttons write the days as the interface language does.
    ecran.definirPeriode(QDate(2026, 3, 5), auj);
    ASSERT_TRUE(charges.wait(10000));
    EXPECT_EQ(ecran.findChild<QPushButton*>("debut")->text(), "Du 05/03/2026");
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
    // The same days are set again so that the button's text is written anew in English. For 5
    // March the day and the month differ, which shows that their order is swapped.
    ecran.definirPeriode(QDate(2026, 3, 5), auj);
    ASSERT_TRUE(charges.wait(10000));
    EXPECT_EQ(ecran.findChild<QPushButton*>("debut")->text(), "From 03/05/2026");
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    // French and the default period are put back for the checks that follow, which count today's
    // rows again.
    ecran.definirPeriode(QDate(auj.year(), auj.month(), 1), auj);
    ASSERT_TRUE(charges.wait(10000));

    // Loads that overlap (a choice, then the refresh twice): each reads its own page, the latest is shown.
    ecran.choisirProduit(std::nullopt);
    ecran.liste()->recharger();
    ecran.liste()->recharger();
    // Three loads were started, so one charge signal would not prove that the last of them is in.
    // The end of loading does.
    ASSERT_TRUE(attendre([&] { return !ecran.liste()->chargementEnCours(); }));
    EXPECT_EQ(ecran.pageLue()->total, 2);
    ASSERT_EQ(ecran.liste()->lignes().size(), 2);
    EXPECT_EQ(ecran.liste()->lignes().front().cellules.at(1), "Thé vert");
    // Now the narrower choice comes last: a late answer from the earlier, unfiltered load would
    // bring the total back to 2.
    ecran.choisirProduit(b);
    ecran.liste()->recharger();
    ASSERT_TRUE(attendre([&] { return !ecran.liste()->chargementEnCours(); }));
    EXPECT_EQ(ecran.pageLue()->total, 1);
    EXPECT_EQ(ecran.liste()->lignes().size(), 1);

    // Exports read back by real readers.
    ecran.choisirProduit(std::nullopt);
    ASSERT_TRUE(charges.wait(10000));
    const TableauExport t = ecran.exporter();
    ASSERT_EQ(t.lignes.size(), 2);
    QTemporaryDir dossier;
    // The PDF is checked by two outside programs that must be installed: qpdf judges its structure
    // by the exit code, and pdftotext writes its text to standard output, where the accented words
    // must come through.
    const QString pdf = exporterTableau(t, FormatExport::pdf, dossier.path());
    QProcess verif;
    verif.start("qpdf", {"--check", pdf});
    ASSERT_TRUE(verif.waitForFinished(30000));
    EXPECT_EQ(verif.exitCode(), 0) << verif.readAllStandardOutput().toStdString();
    QProcess texte;
    texte.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(texte.waitForFinished(30000));
    const QString contenu = QString::fromUtf8(texte.readAllStandardOutput());
    EXPECT_TRUE(contenu.contains("Quantité avant")) << contenu.toStdString();
    EXPECT_TRUE(contenu.contains("Thé vert"));
    const QList<EnregistrementImport> xlsx = lireFichierImport(genererXlsxTableau(t), "m.xlsx");
    ASSERT_EQ(xlsx.size(), 2);
    EXPECT_EQ(xlsx.front().value("produit"), "Thé vert");
    // The values are found under lower-case headings, and the number keeps a decimal point, unlike
    // the comma on the screen.
    EXPECT_EQ(xlsx.front().value("mouvement"), "2.5");
    // The file begins with the UTF-8 byte order mark, separates fields with semicolons and ends
    // lines with CRLF. The literal is cut after \xBF because a hexadecimal escape takes in all the
    // hex digits that follow, and the D and a of "Date" are such digits. The three separators that
    // end a row stand before its empty user, reference and object.
    const QByteArray attendu = "\xEF\xBB\xBF" "Date;Produit;Type;Quantité avant;Mouvement;Quantité après;Utilisateur;Référence;Objet\r\n"
                               + (jour(0) + " 23:59:59;Thé vert;Demarque;12;2.5;14.5;;;\r\n").toUtf8()
                               + (jour(0) + " 08:00:00;Café;Demarque;0;-0.125;-0.125;;;\r\n").toUtf8();
    EXPECT_EQ(genererCsvTableau(t), attendu);
}

// Records a write-off the way a scanner user does. Automatic stock posting is on with no
// accounting year to post into, so the write-off must succeed and lower the stock while a second
// toast reports that no entry was made.
TEST_F(EcransStockTest, DemarqueAuScannerEtRefus)
{
    definirParametre("compta_auto_stock", "1");
    base().executer("DELETE FROM exercices_comptables");
    const qint64 p = produit(10, 250, "Yaourt");
    base().executer("UPDATE produits SET codebarre = '3017620422003' WHERE id = :p", {{"p", p}});
    EcranDemarques ecran(nullptr, base());
    ecran.resize(1200, 700);
    ecran.show();
    ASSERT_TRUE(attendre([&] { return !ecran.liste()->chargementEnCours(); }));

    // The form's refusals, in order.
    cliquer(ecran.boutonValider());
    // The button asks for confirmation first, and the missing product is reported once that is
    // given. The later attempts call enregistrer() directly, with no question.
    cliquer(qobject_cast<QAbstractButton*>(attendreConfirmation()->findChild<QPushButton*>("confirmer")));
    EXPECT_TRUE(attendreToast("Choisissez un produit."));

    ecran.champProduit()->setFocus();
    // A scanner types the code as a keyboard would and ends with Return. The exact barcode then
    // picks the product, shows its stock and moves the focus on to the quantity.
    QTest::keyClicks(ecran.champProduit(), "3017620422003");
    QTest::keyClick(ecran.champProduit(), Qt::Key_Return);
    ASSERT_TRUE(ecran.produitChoisi().has_value());
    EXPECT_EQ(ecran.produitChoisi()->id, p);
    EXPECT_EQ(ecran.stock()->text(), "10");
    EXPECT_TRUE(ecran.champQuantite()->hasFocus());
    // "2,5" is above 1 and still gets the same refusal as "0": a fraction is not accepted. Index
    // -1 means that no reason is chosen.
    for (const auto& [quantite, motif, message] :
         QList<std::tuple<QString, int, QString>>{{"2,5", 0, "La quantité à retirer doit être au moins 1."},
                                                  {"0", 0, "La quantité à retirer doit être au moins 1."},
                                                  {"2", -1, "Veuillez sélectionner un motif."}}) {
        // Two cases in a row expect the same message, so the first one's toast would let the
        // second pass without any refusal.
        GestionnaireToast::instance().toutFermer();
        ecran.champQuantite()->setText(quantite);
        ecran.choixMotif()->setCurrentIndex(motif);
        ecran.enregistrer();
        EXPECT_TRUE(attendreToast(message)) << quantite.toStdString();
    }
    // The quantity 2 from the last case is still in its field, so choosing a reason is all that
    // was missing. The stock then goes from 10 to 8, at an unchanged cost of 250.
    ecran.choixMotif()->setCurrentIndex(1);
    capturer(&ecran, "demarques");
    QSignalSpy fin(&ecran, &EcranDemarques::enregistre);
    ecran.enregistrer();
    ASSERT_TRUE(fin.wait(10000));
    EXPECT_TRUE(attendreToast("Démarque enregistrée avec succès."));
    EXPECT_TRUE(attendreToast("Écriture comptable non générée : "));
    EXPECT_FALSE(ecran.produitChoisi().has_value());
    EXPECT_EQ(stock(p), "8 @ 250");
    ASSERT_TRUE(attendre([&] { return ecran.liste()->lignes().size() == 1; }));
    // The reason is at index 4 in the export but at index 3 on the screen, as the two do not have
    // the same columns.
    EXPECT_EQ(ecran.exporter().lignes.front().at(4).toString(), "Périmé");
    EXPECT_EQ(ecran.liste()->titresAffiches(), (QStringList{"Code", "Produit", "Quantité", "Motif", "Opérateur", "Date"}));
    EXPECT_EQ(ecran.liste()->textesAffiches(0).at(3), "Périmé");

    // A code matching no barcode leaves the suggestions.
    QTest::keyClicks(ecran.champProduit(), "Yao");
    QTest::keyClick(ecran.champProduit(), Qt::Key_Return);
    EXPECT_FALSE(ecran.produitChoisi().has_value());
    // The suggestions ignore case: "yao" finds Yaourt.
    EXPECT_EQ(ecran.suggestions("yao").size(), 1);

    connecter({"demarque.view"});
    EcranDemarques lecture(nullptr, base());
    // Without the right to create, the form is not built at all, so formulaire() is null rather
    // than disabled.
    EXPECT_EQ(lecture.formulaire(), nullptr);
}

// One batch expired three days ago and one expires tomorrow, which puts one on each side of today.
// The listing, the wording of the delay and the selection are checked on these two.
TEST_F(EcransStockTest, PeremptionsSelectionEtEcheances)
{
    const qint64 p = produit(4, 0, "Lait");
    const qint64 vieux = inserer("INSERT INTO achats (produit_id, statut, datePeremption, quantiteReste) VALUES (:p, 'valide', :d, 10)",
                                 {{"p", p}, {"d", jour(-3)}});
    const qint64 demain = inserer("INSERT INTO achats (produit_id, statut, datePeremption, quantiteReste) VALUES (:p, 'valide', :d, 2)",
                                  {{"p", p}, {"d", jour(1)}});
    EcranPeremptions ecran(nullptr, base());
    ecran.resize(1200, 600);
    ecran.show();
    ASSERT_TRUE(attendre([&] { return ecran.lots().size() == 2; }));
    EXPECT_EQ(ecran.texteResume(), "2 lot(s) — 1 déjà périmé(s)");
    EXPECT_EQ(ecran.liste()->lignes().at(0).cellules.at(5), "Périmé depuis 3 j");
    EXPECT_EQ(ecran.liste()->lignes().at(1).cellules.at(5), "Dans 1 j");
    {
        // In English the time left reads in English.
        LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("en"));
        EcranPeremptions anglais(nullptr, base());
        anglais.show();
        // The outcome is kept in a variable so that French is put back before the ASSERT, which
        // leaves the test at once on failure and would leave English to the tests after it.
        const bool lus = attendre([&] { return anglais.lots().size() == 2 && !anglais.liste()->chargementEnCours(); });
        LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
        ASSERT_TRUE(lus);
        EXPECT_EQ(anglais.liste()->lignes().at(0).cellules.at(5), "Expired 3 d ago");
        EXPECT_EQ(anglais.liste()->lignes().at(1).cellules.at(5), "In 1 d");
    }
    EXPECT_FALSE(ecran.boutonDemarquer()->isEnabled());
    // The selection is held by batch id, not by row, so it can be compared with the list after a
    // reload.
    ecran.basculer(vieux, true);
    ecran.basculer(demain, true);
    EXPECT_EQ(ecran.boutonDemarquer()->text(), "Démarquer la sélection (2)");
    capturer(&ecran, "peremptions");
    // After a reload the batch that left the list leaves the selection.
    QSignalSpy charges(&ecran, &EcranPeremptions::charge);
    // This filter keeps tomorrow's batch and drops the expired one. If vieux stayed selected,
    // demarquerSelection would write off a batch that the user no longer sees.
    ecran.choisirFiltre("bientot");
    ASSERT_TRUE(charges.wait(10000));
    EXPECT_EQ(ecran.selection(), QList<qint64>{demain});
    EXPECT_EQ(ecran.boutonDemarquer()->text(), "Démarquer la sélection (1)");
    QSignalSpy fin(&ecran, &EcranPeremptions::demarque);
    ecran.demarquerSelection();
    ASSERT_TRUE(fin.wait(10000));
    EXPECT_TRUE(attendreToast("1 produit a été démarqué et retiré du stock (motif : Périmé)."));
    EXPECT_TRUE(ecran.selection().isEmpty());
}

// Takes an inventory from creation through counting to validation, then checks the import's
// message and template. The posting is set up to fail, so the validation must succeed and still
// carry a warning.
TEST_F(EcransStockTest, InventaireComptageValidationEtImport)
{
    definirParametre("compta_auto_stock", "1");
    base().executer("DELETE FROM exercices_comptables");
    const qint64 cat = inserer("INSERT INTO categories (codeCategorie, libelleCategorie, statut) VALUES ('C1', 'Laitiers', 'ac')");
    const qint64 a = produit(10, 100, "Beurre");
    const qint64 b = produit(5, 40, "Crème");
    // The inventory is made for a category, so putting both products in it is what gives two lines
    // to count.
    base().executer("UPDATE produits SET categorie_id = :c, codebarre = CONCAT('CB', id) WHERE id IN (:a, :b)", {{"c", cat}, {"a", a}, {"b", b}});
    EcranInventaires ecran(nullptr, base());
    ecran.resize(1200, 600);
    ecran.show();
    ASSERT_TRUE(attendre([&] { return !ecran.liste()->chargementEnCours(); }));

    cliquer(ecran.boutonNouveau());
    auto* d = attendreDialogue<DialogueSaisie>("dialogueNouvelInventaire");
    ASSERT_NE(d, nullptr);
    // A missing category disables the button, whereas a blank designation is refused only once the
    // button is clicked.
    EXPECT_FALSE(d->boutonConfirmer()->isEnabled());
    auto* categorie = d->findChild<QComboBox*>("categorie");
    categorie->setCurrentIndex(categorie->findData(cat));
    d->findChild<ChampSaisie*>("designation")->definirTexte("   ");
    cliquer(d->boutonConfirmer());
    // The form refuses a blank designation itself and stays open.
    EXPECT_EQ(d->refusAffiche(), "« Désignation » est obligatoire.");
    EXPECT_TRUE(d->isVisible());
    // This length passes the form's own check and is refused later, by a toast. The dialog can
    // still be used, and the third attempt goes through it.
    d->findChild<ChampSaisie*>("designation")->definirTexte(QString(2001, u'x'));
    cliquer(d->boutonConfirmer());
    EXPECT_TRUE(attendreToast("La désignation est trop longue."));
    d->findChild<ChampSaisie*>("designation")->definirTexte("Fin d'année 😀");
    QSignalSpy charges(&ecran, &EcranInventaires::charge);
    cliquer(d->boutonConfirmer());
    ASSERT_TRUE(attendreToast("Inventaire créé."));
    ASSERT_TRUE(attendre([&] { return ecran.inventaires().size() == 1; }));
    EXPECT_EQ(ecran.inventaires().front().designation, "Fin d'année 😀");
    // The row shows the day, the status and the value as the user reads them, not as stored.
    ASSERT_TRUE(attendre([&] { return ecran.liste()->lignesAffichees().size() == 1; }));
    const QStringList affiches = ecran.liste()->textesAffiches(0);
    EXPECT_TRUE(affiches.value(2).startsWith(QDate::currentDate().toString("dd/MM/yyyy"))) << affiches.value(2).toStdString();
    EXPECT_EQ(affiches.value(3), "En cours");
    // Goes through formaterMontant, as the amount is shown formatted and not as stored.
    EXPECT_EQ(affiches.value(5), formaterMontant(ecran.inventaires().front().valeurStock));

    // "12,5" is saved as 12.5; an empty count stays empty.
    auto* c = ecran.compter(ecran.inventaires().front());
    ASSERT_TRUE(attendre([&] { return !c->chargement(); }));
    ASSERT_EQ(c->lignes().size(), 2);
    c->champCompte(c->lignes()[0].id)->setText("12,5");
    c->champCommentaire(c->lignes()[0].id)->setText("O'Neil \\ :x");
    capturer(c, "comptage");
    QSignalSpy enregistre(c, &DialogueComptageInventaire::enregistre);
    cliquer(c->boutonEnregistrer());
    ASSERT_TRUE(enregistre.wait(10000));
    // Reads both counts as one text, in line order. TRIM takes off the zeros that a decimal column
    // adds, and COALESCE writes 'NULL' for the empty count, since GROUP_CONCAT would skip it
    // without a trace.
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(COALESCE(TRIM(TRAILING '0' FROM quantiteInventaire), 'NULL') ORDER BY id) FROM inventaire_details"),
              "12.5,NULL");
    EXPECT_EQ(texte("SELECT commentaire FROM inventaire_details WHERE quantiteInventaire IS NOT NULL"), "O'Neil \\ :x");

    // Validation with the posting warning.
    base().executer("UPDATE inventaire_details SET quantiteInventaire = 5 WHERE quantiteInventaire IS NULL");
    DialogueAlerte* q = ecran.valider(ecran.inventaires().front());
    capturer(q, "validation_inventaire");
    cliquer(q->findChild<QPushButton*>("oui"));
    const auto toast = attendreToast("Inventaire validé. Comptabilisation de l'écart impossible : ");
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->type, TypeToast::erreur);

    // The import message: 20 unknown codes end with "...", 19 do not.
    ResultatImportInventaire r;
    // The result is filled in by hand, with no file behind it, since only the wording of the
    // message is under test here.
    r.inventaireId = 1;
    r.lignesAjoutees = 2;
    r.lignesIgnorees = 20;
    for (int i = 0; i < 20; ++i)
        r.codesInconnus << QString::number(i);
    EXPECT_TRUE(messageImportInventaire(r).endsWith("18, 19..."));
    EXPECT_TRUE(messageImportInventaire(r).startsWith("Inventaire importé avec succès : 2 produit(s) ajouté(s), 20 ligne(s) ignorée(s)."));
    r.codesInconnus.removeLast();
    EXPECT_TRUE(messageImportInventaire(r).endsWith("17, 18"));
    // A default result has no line added, and the message then changes altogether instead of
    // announcing a success with zeros.
    EXPECT_EQ(messageImportInventaire({}), "Aucune ligne importée : aucun produit du fichier n'a été reconnu.");

    // The template, imported back, gives its example row.
    const QList<EnregistrementImport> modele = lireFichierImport(genererXlsxTableau(modeleImportInventaire()), "modele_inventaire.xlsx");
    ASSERT_EQ(modele.size(), 1);
    EXPECT_EQ(modele.front().value("codebarre"), "1234567890123");
    EXPECT_EQ(modele.front().value("quantite_inventaire"), "98");

    connecter({"inventaire.view"});
    EcranInventaires lecture(nullptr, base());
    // The two buttons react differently to missing rights: the import button does not exist, while
    // the creation button is there but disabled.
    EXPECT_EQ(lecture.boutonImporter(), nullptr);
    EXPECT_FALSE(lecture.boutonNouveau()->isEnabled());
}

// A waiting mandate is validated and its code copied. Then a grouped deletion meets that same
// mandate, now active, among closed and cancelled ones, and must spare it.
TEST_F(EcransStockTest, MandatsCodeCopieEtSuppressionGroupee)
{
    // All the dates are set to NOW(), the validation date included, even for a waiting mandate:
    // the status alone sets these rows apart.
    auto mandat = [](const QString& statut, const QString& code) {
        return inserer("INSERT INTO mandats_inventaire (code, date, appareil_nom, statut, created_at, updated_at, date_validation) "
                       "VALUES (:c, NOW(), 'Zebra', :s, NOW(), NOW(), NOW())",
                       {{"c", code}, {"s", statut}});
    };
    const qint64 attente = mandat("en_attente", "K7-42");
    EcranMandatsInventaire ecran(nullptr, base());
    ecran.resize(1000, 600);
    ecran.show();
    ASSERT_TRUE(attendre([&] { return ecran.demandes().size() == 1; }));
    QSignalSpy fin(&ecran, &EcranMandatsInventaire::actionTerminee);
    ecran.valider(attente);
    ASSERT_TRUE(fin.wait(10000));
    EXPECT_TRUE(attendreToast("Mandat validé — communiquez le code K7-42 à l'employé."));
    // Validation moves the mandate from demandes() to actifs(), and the copy button is looked for
    // once that list has been read again.
    ASSERT_TRUE(attendre([&] { return ecran.actifs().size() == 1; }));
    capturer(&ecran, "mandats");
    cliquer(ecran.findChild<QToolButton*>("copier"));
    EXPECT_EQ(QApplication::clipboard()->text(), "K7-42");

    const qint64 clos = mandat("cloture", "A");
    const qint64 rejete = mandat("annule", "B");
    EcranHistoriqueMandats historique(nullptr, base());
    historique.resize(1000, 600);
    historique.show();
    ASSERT_TRUE(attendre([&] { return historique.mandats().size() == 2; }));
    // Selects the two mandates listed, then adds attente by its id although the history does not
    // show it. The button counts 3, and the deletion sorts them itself: 2 deleted, 1 ignored.
    historique.toutSelectionner(true);
    historique.basculer(attente, true); // active by now: ignored
    EXPECT_EQ(historique.boutonSupprimerSelection()->text(), "Supprimer la sélection (3)");
    capturer(&historique, "historique_mandats");
    QSignalSpy finH(&historique, &EcranHistoriqueMandats::actionTerminee);
    historique.supprimerSelection();
    ASSERT_TRUE(finH.wait(10000));
    EXPECT_TRUE(attendreToast("2 mandat(s) supprimé(s), 1 ignoré(s) (en attente ou actif)."));
    EXPECT_EQ(texte("SELECT COUNT(*) FROM mandats_inventaire WHERE id IN (:a, :b)", {{"a", clos}, {"b", rejete}}), "0");
}

TEST_F(EcransStockTest, DroitsDesEcransStock)
{
    const qint64 cat = inserer("INSERT INTO categories (codeCategorie, libelleCategorie, statut) VALUES ('C1', 'Laitiers', 'ac')");
    base().executer("UPDATE produits SET categorie_id = :c", {{"c", cat}});
    produit(3, 10, "Beurre");
    // Run again because Beurre was created after the first update, and the inventory of this
    // category needs it.
    base().executer("UPDATE produits SET categorie_id = :c", {{"c", cat}});
    ServiceInventaires(base()).creerInventaire(cat, jour(0), "Mensuel");
    inserer("INSERT INTO mandats_inventaire (code, statut, created_at, updated_at) VALUES ('Z', 'cloture', NOW(), NOW())");
    struct Cas {
        QStringList droits;
        bool valider, supprimer, reactiver, selection;
    };
    // Rights over inventories and rights over mandates are tried apart, so that neither opens the
    // other's actions. The field selection covers both the tick boxes and the button for a grouped
    // deletion, which come with the same right.
    for (const Cas& k : QList<Cas>{{{"inventaire.view"}, false, false, false, false},
                                   {{"inventaire.view", "inventaire.valider", "inventaire.supprimer"}, true, true, false, false},
                                   {{"inventaire.view", "inventaire.voir_mandat", "inventaire.reactiver_mandat"}, false, false, true, false},
                                   {{"inventaire.view", "inventaire.voir_mandat", "inventaire.supprimer_mandat"}, false, false, false, true}}) {
        connecter(k.droits);
        EcranInventaires inventaires(nullptr, base());
        inventaires.show();
        ASSERT_TRUE(attendre([&] { return !inventaires.liste()->chargementEnCours() && !inventaires.inventaires().isEmpty(); }));
        ASSERT_NE(inventaires.findChild<QPushButton*>("valider"), nullptr);
        // An inventory action without its right is present but disabled, whereas in the history
        // below it is not created. That is why one is checked with isEnabled and the other by a
        // null pointer.
        EXPECT_EQ(inventaires.findChild<QPushButton*>("valider")->isEnabled(), k.valider);
        EXPECT_EQ(inventaires.findChild<QToolButton*>("supprimer")->isEnabled(), k.supprimer);
        // Counting asks inventaire.ajuster: without it the fields are read-only.
        auto* c = inventaires.compter(inventaires.inventaires().front());
        ASSERT_TRUE(attendre([&] { return !c->chargement(); }));
        // None of the four users may adjust, so the save button does not exist in any case, even
        // for the one who may validate.
        EXPECT_EQ(c->boutonEnregistrer(), nullptr);
        EXPECT_FALSE(c->champCompte(c->lignes().front().id)->isEnabled());
        c->close();
        EcranHistoriqueMandats historique(nullptr, base());
        historique.show();
        // The mandate is listed in every case, including the two without inventaire.voir_mandat,
        // so the checks below differ by their buttons alone.
        ASSERT_TRUE(attendre([&] { return historique.mandats().size() == 1; }));
        EXPECT_EQ(historique.findChild<QPushButton*>("reactiver") != nullptr, k.reactiver);
        EXPECT_EQ(historique.boutonSupprimerSelection() != nullptr, k.selection);
        EXPECT_EQ(historique.findChild<QCheckBox*>("selection") != nullptr, k.selection);
    }
}

// Takes the detail table away while the dialog reads it. The dialog must say that the reading
// failed, rather than look like an inventory without lines.
TEST_F(EcransStockTest, LignesIllisiblesDansLeDialogue)
{
    const qint64 cat = inserer("INSERT INTO categories (codeCategorie, libelleCategorie, statut) VALUES ('C1', 'Laitiers', 'ac')");
    ServiceInventaires(base()).creerInventaire(cat, jour(0), "Mensuel");
    const Inventaire inv = ServiceInventaires(base()).listerInventaires(false).front();
    base().executer("RENAME TABLE inventaire_details TO inventaire_details_cache");
    DialogueComptageInventaire d(ServiceInventaires(base()), inv, true, nullptr);
    d.show();
    // The outcome is stored and the table gets its name back before any assertion: a failure in
    // between would leave the test and deprive the following ones of the table.
    const bool lu = attendre([&] { return !d.chargement(); });
    base().executer("RENAME TABLE inventaire_details_cache TO inventaire_details");
    ASSERT_TRUE(lu);
    EXPECT_TRUE(d.texteEtat().startsWith("Lecture impossible : ")) << d.texteEtat().toStdString();
    // The button exists, unlike for a user without the right, but it is disabled, since no line
    // was read that could be saved.
    EXPECT_FALSE(d.boutonEnregistrer()->isEnabled());
    // Closing must still work after a failed read, or the user would be stuck in the dialog.
    cliquer(d.findChild<QPushButton*>("fermer"));
    EXPECT_FALSE(d.isVisible());
}

} // namespace
