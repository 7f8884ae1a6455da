/*
 * Tests ServicePaiements, which settles customers' credit sales and suppliers' delivery notes,
 * against a test database. The fixture inserts the parties and documents straight into the tables,
 * the service then pays or cancels, and the tests read back the amount paid, the status, the
 * payment codes and the accounting entries. Further tests race several workstations on one
 * document, check lists and totals, and render receipts to PDF for outside tools to read. A
 * refused payment must leave its document as it was, which is why several tests go on using the
 * same one.
 */
#include "treasury/base_tresorerie_test.h"
#include "treasury/services/service_paiements.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <thread>

namespace {

class PaiementsTest : public BaseTresorerieTest {
protected:
    // A new service on each call, so nothing kept inside the object can carry over from one step
    // to the next.
    ServicePaiements paiements() { return ServicePaiements(base()); }
    static SaisieReglement saisie(const QString& montant, const QString& mode = "espece", std::optional<QString> ref = std::nullopt)
    {
        return {aujourdhui(), mode, montant, ref};
    }
    qint64 fournisseur(const QString& nom = "Sodeci")
    {
        return inserer("INSERT INTO fournisseurs (nom, contact, statut) VALUES (:n, '0707', 'ac')", {{"n", nom}});
    }
    // The date does two jobs: it makes the note's number, and it gives the validation date, which
    // sets the notes apart by age in the global payment test.
    qint64 bon(qint64 f, double ttc, const QString& date, const QString& statut = "valide")
    {
        return inserer("INSERT INTO bonlivraisons (numbl, fournisseur_id, statut, dateValidation, montantTTC) VALUES "
                       "(CONCAT('BL', :d), :f, :s, :d, :t)",
                       {{"f", f}, {"s", statut}, {"d", date}, {"t", ttc}});
    }
    qint64 client(const QString& nom = "Kouamé")
    {
        return inserer("INSERT INTO clients (nom, telephone, created_at) VALUES (:n, '0102', NOW())", {{"n", nom}});
    }
    // Every sale gets the same number and ticket, so tests tell sales apart by the returned id.
    // Without a client, an invalid QVariant is bound, which is stored as NULL.
    qint64 vente(std::optional<qint64> c, double total, const QString& mode = "Crédit", const QString& statut = "valide")
    {
        return inserer("INSERT INTO ventes (numvente, numTicket, statut, client_id, totalVente, modePaiement, statut_paiement, "
                       "dateValidation) VALUES ('VC0001', 'T42', :s, :c, :t, :m, 'credit', NOW())",
                       {{"s", statut}, {"c", c ? QVariant(*c) : QVariant()}, {"t", total}, {"m", mode}});
    }
    // Table and column names cannot be bound as parameters, so they are put into the text; callers
    // pass only literals. Since col is pasted as it stands, it can be an expression such as a
    // CONCAT that checks several columns at once.
    QString colonne(const QString& table, qint64 id, const QString& col)
    {
        return texte(QStringLiteral("SELECT %1 FROM %2 WHERE id = :i").arg(col, table), {{"i", id}});
    }
};

TEST_F(PaiementsTest, ControlesDeSaisie)
{
    const qint64 b = bon(fournisseur(), 1000, "2026-01-02 10:00:00");
    // This makes the method exist and be active, so its refusal below differs from that of troc,
    // which is not in the table.
    base().executer("INSERT INTO moyens_paiement (nom, code, actif, ordre) VALUES ('Bon cadeau', 'bon', 1, 1)");
    // The smallest settlement is 1, not one cent. A date needs two-digit months, so 2026-1-05 is
    // refused. The last case exceeds the 1 000 due by one cent.
    const QList<QPair<SaisieReglement, QString>> cas{
        {saisie("  "), "Le montant est requis."},
        {saisie("abc"), "Le montant doit être un nombre."},
        {saisie("0,99"), "Le montant doit être supérieur ou égal à 1."},
        {saisie("10", ""), "Le mode de paiement est requis."},
        {saisie("10", "troc"), "Le mode de paiement sélectionné est invalide."},
        {saisie("10", "bon"), "Le mode « bon » n'est pas pris en charge pour un règlement (espèces, chèque, virement, carte ou mobile money)."},
        {{" ", "espece", "10", {}}, "La date de paiement est requise."},
        {{"2026-1-05", "espece", "10", {}}, "La date de paiement n'est pas valide."},
        {saisie("10", "espece", QString(101, u'r')), "La référence est trop longue (100 caractères maximum)."},
        {saisie("1000,01"), "Le montant 1 000,01 dépasse le reste à payer (1 000)."},
    };
    for (const auto& [s, attendu] : cas)
        EXPECT_EQ(refus([&] { paiements().payerBonLivraison(b, s); }), attendu);
    // The full 1 000 can still be paid, so none of the refusals above took anything off the note.
    // A reference of 100 characters is the longest accepted.
    EXPECT_EQ(paiements().payerBonLivraison(b, saisie("1000", "espece", QString(100, u'r'))).message,
              "Paiement de 1 000 enregistré avec succès.");
    EXPECT_EQ(colonne("bonlivraisons", b, "CONCAT(statut_paiement, facturePaie)"), "paye1");
    const qint64 brouillon = bon(fournisseur(), 50, "2026-01-03 10:00:00", "encours");
    EXPECT_EQ(refus([&] { paiements().payerBonLivraison(brouillon, saisie("10")); }), "Seul un bon de livraison validé peut être réglé.");
    EXPECT_EQ(refus([&] { paiements().reglerVente(vente(client(), 100, "Espece"), saisie("10")); }), "Cette vente n'est pas une vente à crédit.");
    EXPECT_EQ(refus([&] { paiements().reglerVente(vente(std::nullopt, 100), saisie("10")); }),
              "Cette vente n'a pas de client : le règlement ne peut pas être enregistré.");
    // The right to collect credit sales does not extend to paying suppliers. The note is already
    // paid in full, so getting this message shows that the right is checked before the amount due.
    connecterComme(9, {"ventes.encaisser_credit"});
    EXPECT_EQ(refus([&] { paiements().payerBonLivraison(b, saisie("10")); }), refusDroit);
}

TEST_F(PaiementsTest, EcrituresEtCodes)
{
    const qint64 c = client();
    const qint64 v = vente(c, 20000);
    const ResultatReglement r = paiements().reglerVente(v, saisie("5 000", "cheque", "CHQ 12"));
    // An ASSERT, because the id is dereferenced just below and an empty optional must stop the
    // test.
    ASSERT_TRUE(r.paiementId);
    const QString annee = QString::number(QDate::currentDate().year());
    EXPECT_EQ(colonne("paiements_clients", *r.paiementId, "code"), "REG-" + annee + "-0001");
    // A cheque is debited to account 512000 and credited to the customer account 411000 for the
    // same amount, so the entry balances.
    EXPECT_EQ(lignesDocument("PaiementClient", *r.paiementId), QStringList({"512000 debit 5000.00", "411000 credit 5000.00"}));
    // Both lines of the entry carry one shared voucher number.
    EXPECT_EQ(texte("SELECT COUNT(DISTINCT numero_piece) FROM ecritures_comptables WHERE numero_piece LIKE '%-C'"), "1");
    EXPECT_EQ(colonne("ventes", v, "CONCAT(montant_paye, ' ', statut_paiement)"), "5000.00 partiel");

    // A soft-deleted 9999 still counts: the next code widens.
    base().executer("INSERT INTO paiements_clients (code, montant, statut, deleted_at) VALUES (:c, 1, 'valide', NOW())",
                    {{"c", "REG-" + annee + "-9999"}});
    // The next number is worked out as 9999 + 1 = 10000, so it gains a fifth digit instead of
    // starting again at 0000.
    const ResultatReglement r2 = paiements().reglerVente(v, saisie("1"));
    EXPECT_EQ(colonne("paiements_clients", *r2.paiementId, "code"), "REG-" + annee + "-10000");
    // Last year's numbers do not carry over.
    base().executer("INSERT INTO paiements_fournisseurs (code, montant, statut) VALUES ('PAY-2001-0457', 1, 'valide')");
    const qint64 b = bon(fournisseur(), 10, "2026-01-02 10:00:00");
    // The numbering starts at 0001 although 0457 exists, because that code belongs to another
    // year.
    EXPECT_EQ(colonne("paiements_fournisseurs", *paiements().payerBonLivraison(b, saisie("10")).paiementId, "code"), "PAY-" + annee + "-0001");
    // A posting refusal refuses the settlement whole.
    base().executer("UPDATE plans_comptables SET numero_compte = '411999' WHERE numero_compte = '411000'");
    EXPECT_EQ(refus([&] { paiements().reglerVente(v, saisie("10")); }), "Compte client non trouvé : 411000");
    // Still 5 000 + 1 = 5 001: the failed posting has taken the settlement of 10 back with it.
    EXPECT_EQ(colonne("ventes", v, "montant_paye"), "5001.00");
    base().executer("UPDATE plans_comptables SET numero_compte = '411000' WHERE numero_compte = '411999'");
}

TEST_F(PaiementsTest, ReglementGlobalEtAnnulation)
{
    const qint64 f = fournisseur();
    const qint64 ancien = bon(f, 100, "2026-01-01 08:00:00");
    const qint64 recent = bon(f, 80, "2026-01-05 08:00:00");
    EXPECT_EQ(refus([&] { paiements().payerFournisseurGlobal(f, saisie("181")); }), "Le montant 181 dépasse le total restant dû (180).");
    EXPECT_EQ(refus([&] { paiements().payerFournisseurGlobal(std::nullopt, saisie("1")); }), "Le fournisseur est requis.");
    // The oldest note is served first: 100 of the 150 settles it in full and the remaining 50 goes
    // to the later one, which stays partly paid with 80 - 50 = 30 due.
    const ResultatReglement r = paiements().payerFournisseurGlobal(f, saisie("150"));
    EXPECT_EQ(r.message, "Paiement global de 150 enregistré avec succès (2 BL touché(s)).");
    EXPECT_EQ(colonne("bonlivraisons", ancien, "CONCAT(montant_paye, statut_paiement, facturePaie)"), "100.00paye1");
    EXPECT_EQ(colonne("bonlivraisons", recent, "CONCAT(montant_paye, statut_paiement)"), "50.00partiel");
    // One payment is created for each note reached, with two lines each: 2 x 2 = 4.
    EXPECT_EQ(texte("SELECT COUNT(*) FROM ecritures_comptables WHERE reference_type = 'PaiementFournisseur'"), "4");
    EXPECT_EQ(texte("SELECT GROUP_CONCAT(RIGHT(code, 4) ORDER BY id) FROM paiements_fournisseurs"), "0001,0002");
    EXPECT_EQ(refus([&] { paiements().payerFournisseurGlobal(fournisseur("Vide"), saisie("1")); }), "Aucune dette en cours pour ce fournisseur.");

    // Cancelling the first of the two leaves 'partiel' and facturePaie 0.
    const qint64 premier = lireEntier(texte("SELECT MIN(id) FROM paiements_fournisseurs"));
    EXPECT_EQ(paiements().annulerPaiementFournisseur(premier), "Paiement annulé avec succès.");
    // The whole 100 came from this payment, so the note returns to 0 and to unpaid. The other
    // note's payment is not touched.
    EXPECT_EQ(colonne("bonlivraisons", ancien, "CONCAT(montant_paye, statut_paiement, facturePaie)"), "0.00non_paye0");
    // The two original lines stay and two more are added, so a cancellation is posted and erases
    // nothing.
    EXPECT_EQ(lignesDocument("PaiementFournisseur", premier).size(), 4);
    EXPECT_EQ(refus([&] { paiements().annulerPaiementFournisseur(premier); }), "Ce paiement est déjà annulé.");

    // Customer cancellation statuses.
    const qint64 c = client();
    struct Cas {
        QString mode;
        double dejaPaye;
        QString attendu;
    };
    // Each case cancels a payment of 5 000. With 5 000 paid the sale falls to 0 and its status
    // depends on the mode: credit for a credit sale, non_paye for a cash one. With 3 000 paid the
    // result stops at 0 instead of -2 000, and 15 000 - 5 000 = 10 000 stays partial.
    for (const Cas& k : QList<Cas>{{"Crédit", 5000, "0.00credit"}, {"Espece", 5000, "0.00non_paye"},
                                   {"Crédit", 3000, "0.00credit"}, {"Crédit", 15000, "10000.00partiel"}}) {
        const qint64 v = vente(c, 20000, k.mode);
        base().executer("UPDATE ventes SET montant_paye = :p WHERE id = :i", {{"p", k.dejaPaye}, {"i", v}});
        // The payment is inserted directly because reglerVente refuses a sale that is not on
        // credit, which would rule out the cash case. The sale's id keeps the codes distinct.
        const qint64 p = inserer("INSERT INTO paiements_clients (code, vente_id, montant, statut) VALUES (CONCAT('X', :v), :v, 5000, 'valide')",
                                 {{"v", v}});
        paiements().annulerPaiementClient(p);
        EXPECT_EQ(colonne("ventes", v, "CONCAT(montant_paye, statut_paiement)"), k.attendu) << k.mode.toStdString();
    }
    EXPECT_EQ(refus([&] { paiements().annulerPaiementClient(999999); }), "Paiement introuvable.");
}

TEST_F(PaiementsTest, CoursesEntreDeuxPostes)
{
    const qint64 c = client();
    const qint64 v = vente(c, 100);
    // One settlement by eight workstations: applied once.
    const QStringList r = course(8, [&](BaseDonnees& b, int) { ServicePaiements(b).reglerVente(v, saisie("100")); });
    EXPECT_EQ(succesCourse(r), 1) << r.join(u'\n').toStdString();
    // The losers must see 0 left to pay, so each of them read the sale after the winner's payment
    // was in. Any other error text would lower this count.
    EXPECT_EQ(r.count("Le montant 100 dépasse le reste à payer (0)."), 7) << r.join(u'\n').toStdString();
    EXPECT_EQ(colonne("ventes", v, "montant_paye"), "100.00");

    const qint64 note = bon(fournisseur(), 300, "2026-01-02 10:00:00");
    // Each workstation builds its service on its own connection, since sharing base() would not
    // make a race. 200 + 200 exceeds 300, so the second one finds 100 left.
    QStringList n = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) { ServicePaiements(b).payerBonLivraison(note, saisie("200")); return QString(); });
    n.sort();
    EXPECT_EQ(n, QStringList({"", "Le montant 200 dépasse le reste à payer (100)."}));
    EXPECT_EQ(colonne("bonlivraisons", note, "montant_paye"), "200.00");

    // Eight settlements at once: eight distinct codes.
    const qint64 grosse = vente(c, 100000);
    const QStringList reglements = course(8, [&](BaseDonnees& b, int) { ServicePaiements(b).reglerVente(grosse, saisie("10")); });
    EXPECT_EQ(succesCourse(reglements), 8) << reglements.join(u'|').toStdString();
    // Nine, not eight: the payment won in the first race is in the table as well.
    EXPECT_EQ(texte("SELECT COUNT(DISTINCT code) FROM paiements_clients"), "9");
    // 8 x 10 = 80: an update that overwrote another would leave less.
    EXPECT_EQ(colonne("ventes", grosse, "montant_paye"), "80.00");

    // The lowest id is the payment of 100 from the first race, so cancelling it brings that sale
    // back to 0.
    const qint64 premier = lireEntier(texte("SELECT MIN(id) FROM paiements_clients"));
    QStringList a = courseDeuxPostes(parametresBase(), [&](BaseDonnees& b) { ServicePaiements(b).annulerPaiementClient(premier); return QString(); });
    a.sort();
    EXPECT_EQ(a, QStringList({"", "Ce paiement est déjà annulé."}));
    EXPECT_EQ(colonne("ventes", v, "montant_paye"), "0.00");
}

TEST_F(PaiementsTest, ListeEtSynthese)
{
    const qint64 c = client();
    const qint64 v = vente(c, 100000);
    // Odd turns pay by cheque and even ones in cash: 15 cheques and 16 cash payments, 31 in all,
    // one more than a page holds.
    for (int i = 0; i < 31; ++i)
        paiements().reglerVente(v, saisie("10", i % 2 ? "cheque" : "espece"));
    const PageReglements p0 = paiements().listerReglements(true, std::nullopt, std::nullopt, std::nullopt, 0, 30);
    const PageReglements p1 = paiements().listerReglements(true, std::nullopt, std::nullopt, std::nullopt, 1, 30);
    EXPECT_EQ(p0.reglements.size(), 30);
    EXPECT_EQ(p1.reglements.size(), 1);
    // The total and the sum cover all the rows that match the filters, not just the page: 31
    // payments and 310, although this page holds a single row.
    EXPECT_EQ(p1.total, 31);
    EXPECT_DOUBLE_EQ(p1.somme, 310);
    // The list gives the label to display, not the stored code espece.
    EXPECT_EQ(p0.reglements.first().mode, "Espèces");
    EXPECT_EQ(p0.reglements.first().piece, "VC0001");
    EXPECT_EQ(paiements().listerReglements(true, aujourdhui(), aujourdhui(), QString("cheque"), 0, 30).total, 15);

    // Receivables: one paid beyond its total counts 0, a null paid amount counts whole.
    const qint64 trop = vente(c, 50);
    base().executer("UPDATE ventes SET montant_paye = 80 WHERE id = :i", {{"i", trop}});
    vente(c, 40);
    // The sale just inserted has the highest id. The extra subquery x is there because MySQL
    // refuses an UPDATE that selects directly from the table it changes.
    base().executer("UPDATE ventes SET montant_paye = NULL WHERE id = (SELECT MAX(id) FROM (SELECT id FROM ventes) x)");
    bon(fournisseur(), 700, "2026-01-01 08:00:00");
    const qint64 annule = lireEntier(texte("SELECT MAX(id) FROM paiements_clients"));
    paiements().annulerPaiementClient(annule);
    const SyntheseCreancesDettes s = paiements().chargerSynthese();
    // 31 payments less the cancelled one make 300 received on the large sale. The sale of 50 paid
    // 80 adds 0, not -30, and the 40 counts whole: 100 000 - 300 + 40 = 99 740.
    EXPECT_DOUBLE_EQ(s.creances, 100000 - 300 + 40);
    EXPECT_DOUBLE_EQ(s.dettes, 700);
    EXPECT_DOUBLE_EQ(s.encaissementsMois, 300);
    EXPECT_EQ(s.derniersEncaissements.size(), 5);
    // The cancelled payment was the latest one, so it would be among the last five if cancelled
    // rows were not left out.
    for (const LigneReglement& l : s.derniersEncaissements)
        EXPECT_NE(l.id, annule);
    EXPECT_TRUE(s.derniersDecaissements.isEmpty());

    const PageImpayes creances = paiements().listerCreancesClients({});
    ASSERT_EQ(creances.groupes.size(), 1);
    EXPECT_EQ(creances.groupes.first().nom, "Kouamé");
    // The two documents are the large sale and the one of 40; the overpaid sale owes nothing and
    // is not listed.
    EXPECT_EQ(creances.nombreDocuments, 2);
    const PageImpayes dettes = paiements().listerDettesFournisseurs({});
    EXPECT_EQ(dettes.nombreGroupes, 1);
    EXPECT_DOUBLE_EQ(dettes.resteTotal, 700);
    EXPECT_EQ(paiements().chargerChoixTiers(false).size(), 1);
}

// Text of a PDF, after checking it with qpdf.
QString verifierPdf(const QByteArray& pdf, const QString& nom)
{
    // The folder is deleted when the function returns, so both tools and the optional copy have to
    // finish before then.
    QTemporaryDir dossier;
    const QString chemin = QDir(dossier.path()).filePath(nom);
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
    f.write(pdf);
    // Closing writes out what is still buffered; qpdf could otherwise read a truncated file.
    f.close();
    QProcess qpdf;
    qpdf.start(QStandardPaths::findExecutable("qpdf"), {"--check", chemin});
    qpdf.waitForFinished();
    // An EXPECT, because GoogleTest's ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardOutput().toStdString();
    QProcess texte;
    // The final dash sends the text to standard output, where it is read back at the end.
    texte.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", chemin, "-"});
    texte.waitForFinished();
    // When the variable names a folder, the receipt is kept there for viewing. QFile::copy does
    // not overwrite, so a file already there under that name stays as it is.
    if (qEnvironmentVariableIsSet("CORVELLE_RECUS"))
        QFile::copy(chemin, QDir(qEnvironmentVariable("CORVELLE_RECUS")).filePath(nom));
    return QString::fromUtf8(texte.readAllStandardOutput());
}

TEST_F(PaiementsTest, RecusPdf)
{
    // Both tools are external programs; where one is absent the test is skipped, not failed.
    if (QStandardPaths::findExecutable("qpdf").isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "qpdf or pdftotext missing";
    const qint64 v = vente(client(), 20000);
    const qint64 pc = *paiements().reglerVente(v, saisie("5 000", "cheque", "CHQ 12")).paiementId;
    const qint64 b = bon(fournisseur(), 1200, "2026-01-02 10:00:00");
    const qint64 pf = *paiements().payerBonLivraison(b, saisie("1200")).paiementId;
    const QString nom = nomSocieteRecu(base());
    EXPECT_EQ(nom, "Boutique d'Abidjan");

    const RecuReglement rc = paiements().chargerRecu(true, pc);
    const QString tc = verifierPdf(genererPdfRecuReglement(rc, nom), "reglement-client.pdf");
    for (const char* attendu : {"BOUTIQUE D'ABIDJAN", "REÇU DE RÈGLEMENT CLIENT", "Kouamé", "Contact", "CHQ 12", "Chèque", "Reste à payer", "Merci"})
        EXPECT_TRUE(tc.contains(QString::fromUtf8(attendu))) << attendu << "\n" << tc.toStdString();
    // The dot in the pattern matches whichever character separates the thousands, so the check
    // does not depend on the kind of space printed.
    EXPECT_TRUE(tc.contains(QRegularExpression("5.000"))) << tc.toStdString();
    EXPECT_FALSE(tc.contains("ANNULÉ"));

    const QString tf = verifierPdf(genererPdfRecuReglement(paiements().chargerRecu(false, pf), nom), "reglement-fournisseur.pdf");
    EXPECT_TRUE(tf.contains("PREUVE DE PAIEMENT FOURNISSEUR")) << tf.toStdString();
    EXPECT_TRUE(tf.contains("BL :"));
    // This payment was made without a reference, and the receipt leaves out the label as well as
    // the value.
    EXPECT_FALSE(tf.contains("Référence"));

    paiements().annulerPaiementClient(pc);
    // The receipt is loaded again after the cancellation, because rc still holds the payment as it
    // was before.
    const RecuReglement ra = paiements().chargerRecu(true, pc);
    EXPECT_TRUE(ra.estAnnule);
    EXPECT_TRUE(verifierPdf(genererPdfRecuReglement(ra, nom), "reglement-annule.pdf").contains("ANNULÉ"));
    // With no company row, the receipt name falls back to a default instead of being empty.
    base().executer("DELETE FROM societes");
    EXPECT_EQ(nomSocieteRecu(base()), "Corvelle");
    EXPECT_EQ(refus([&] { paiements().chargerRecu(true, 99999); }), "Paiement introuvable.");
}

} // namespace
