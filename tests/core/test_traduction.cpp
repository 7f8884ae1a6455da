#include "core/langue/langue_interface.h"
#include "core/langue/traduction.h"
#include "core/langue/fichier_qm.h"

#include "support/base_test.h"

#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Sets the interface language for one test, back to French afterwards.
struct Langue {
    explicit Langue(const char* code) { LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(code)); }
    ~Langue() { LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr")); }
};

struct Cas {
    const char* francais;
    const char* anglais;
};

} // namespace

TEST(Traduction, EnFrancaisRienNeChange)
{
    Langue l("fr");
    EXPECT_EQ(traduire(QStringLiteral("Annuler")), QStringLiteral("Annuler"));
    EXPECT_EQ(traduire(QStringLiteral("Famille introuvable.")), QStringLiteral("Famille introuvable."));
    EXPECT_EQ(texteCle(QStringLiteral("logout")), QStringLiteral("Quitter"));
    EXPECT_EQ(selonLangue(QStringLiteral("Ventes"), QStringLiteral("Sales")), QStringLiteral("Ventes"));
}

TEST(Traduction, TableExacteEtMarqueDeChampRequis)
{
    Langue l("en");
    const Cas cas[] = {
        {"Annuler", "Cancel"},
        {"Tous", "All"},
        {"Toutes", "All"},
        {"Client introuvable.", "Customer not found."},
        {"Montant (FCFA) *", "Amount (FCFA) *"},
        {"Fond de caisse (FCFA)", "Cash float (FCFA)"},
        {"Supprimer la commande ?", "Delete the order?"},
        {"Français", "French"},
        {"Filtrer les résultats…  ex. tarvel   total:>1000   mode:credit   500..2000   -annule",
         "Filter the results…  e.g. hawlin   total:>1000   mode:credit   500..2000   -cancelled"},
        {"Merci de préciser le motif (\"Autre\" sélectionné).", "Please specify the reason (\"Other\" selected)."},
        // Unchanged: trailing blank, case, empty, one character, stem unknown.
        {"Annuler ", "Annuler "},
        {"annuler", "annuler"},
        {"", ""},
        {"*", "*"},
        {" *", " *"},
        {"Texte inconnu *", "Texte inconnu *"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(traduire(QString::fromUtf8(c.francais)), QString::fromUtf8(c.anglais)) << c.francais;
    EXPECT_EQ(selonLangue(QStringLiteral("Ventes"), QStringLiteral("Sales")), QStringLiteral("Sales"));
}

TEST(Traduction, ModelesDeMessages)
{
    Langue l("en");
    const Cas cas[] = {
        // 0 stands before the wider 1.
        {"Stock insuffisant pour 'Riz' ! (Disponible : 3, requis après conversion : 5)",
         "Insufficient stock for 'Riz'! (Available: 3, required after conversion: 5)"},
        {"Stock insuffisant pour 'Riz' ! (Disponible : 3)", "Insufficient stock for 'Riz'! (Available: 3)"},
        {"Compte non trouvé : 411000", "Account not found: 411000"},
        // Generic pattern: the group stays French.
        {"Famille introuvable.", "Famille not found."},
        {"Impossible de supprimer ce poste : il a des employés.", "Cannot delete this poste: il a des employés."},
        {"Impossible de supprimer « Riz »", "Cannot delete « Riz »"},
        // Optional final full stop.
        {"Produit introuvable (n° 12)", "Product not found (no. 12)."},
        // Its final full stop is not doubled.
        {"Le bulletin de 2024-05 pour cet employé est déjà payé.",
         "The payslip for 2024-05 for this employee is already payé."},
        {"Le bulletin de 2024-05 pour cet employé est déjà validé",
         "The payslip for 2024-05 for this employee is already validé."},
        // Patterns without "$" match any text that begins as shown.
        {"L'espèce saisie (500) est insuffisante. Complétez le paiement.", "The cash entered (500) is insufficient."},
        {"Le mode « troc » n'est pas pris en charge pour un règlement client.",
         "The method « troc » is not supported for a settlement (cash, cheque, transfer, card or mobile money)."},
        // Several lines without a form as a whole: each line, a line without one kept as it is.
        {"Impossible de valider la vente :\nligne 1\nligne 2", "Cannot validate the sale:\nligne 1\nligne 2"},
        {"Impossible de valider la vente :\nStock insuffisant : Riz (Disponible: 0.5, Demandé: 1)\n"
         "Stock Panier insuffisant : Panier (Disponible: 0, Demandé: 2)",
         "Cannot validate the sale:\nInsufficient stock: Riz (Available: 0.5, Requested: 1)\n"
         "Insufficient basket stock: Panier (Available: 0, Requested: 2)"},
        {"Stock insuffisant pour valider la préparation.\nStock insuffisant : Riz (disponible : 1, requis : 2)",
         "Insufficient stock to validate the preparation.\nInsufficient stock: Riz (available: 1, required: 2)"},
        {"Session fermée.", "Session closed."},
        {"Erreur lors de la validation de la vente : aucune donnée n'a été modifiée. (délai\ndépassé)",
         "Error while validating the sale: no data was modified. (délai\ndépassé)"},
        // A mark " *" after an unknown stem reaches the patterns, which end with "$".
        {"Famille introuvable. *", "Famille introuvable. *"},
        {"Envoyé en cuisine : 2 × Garba, 1 × Attiéké", "Sent to the kitchen: 2 × Garba, 1 × Attiéké"},
        {"Envoyé en cuisine (ajout, lot n°3) : 1 × Garba", "Sent to the kitchen (addition, batch no. 3): 1 × Garba"},
        {"4 produit(s) ont atteint le seuil d'alerte.", "4 product(s) have reached the alert threshold."},
        // A fiscal year's default name inside its messages; a name of the user's stays as typed.
        {"Exercice 2026 créé.", "Fiscal year 2026 created."},
        {"Exercice déjà existant : Exercice 2026-2027.", "Fiscal year already exists: Fiscal year 2026-2027."},
        {"Exercice déjà existant : Exercice décalé.", "Fiscal year already exists: Exercice décalé."},
        // A new employee's number, a sale's approval threshold.
        {"Employé créé avec succès (matricule EMP0007).", "Employee created successfully (ID EMP0007)."},
        {"Nouvelle vente de véhicule (approbation dès 3 000 000)", "New sale of vehicle (approval from 3 000 000)"},
        // A final line end is not the end of the text.
        {"Famille introuvable.\n", "Famille introuvable.\n"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(traduire(QString::fromUtf8(c.francais)), QString::fromUtf8(c.anglais)) << c.francais;
    EXPECT_FALSE(traduireParModele(QStringLiteral("Rien à voir")).has_value());
}

TEST(Traduction, TexteCle)
{
    Langue l("en");
    EXPECT_EQ(texteCle(QStringLiteral("logout")), QStringLiteral("Sign out"));
    EXPECT_EQ(texteCle(QStringLiteral("credit_sale_client")), QStringLiteral("Credit sale — customer:"));
    EXPECT_EQ(texteCle(QStringLiteral("cle_inconnue")), QStringLiteral("cle_inconnue"));
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    EXPECT_EQ(texteCle(QStringLiteral("credit_sale_client")), QStringLiteral("Vente à crédit — client :"));
    EXPECT_EQ(texteCle(QStringLiteral("cle_inconnue")), QStringLiteral("cle_inconnue"));
}

// The data itself: English texts that keep French typography or an untranslated
// date hint, and templates whose places do not match their groups.
TEST(Traduction, CoherenceDesTables)
{
    const auto& table = tableTraduction();
    EXPECT_GE(table.size(), 2000);
    // The file's reader and Qt's translator read the same English forms.
    QTranslator qt;
    ASSERT_TRUE(qt.load(fichierTraductionAnglaise()));
    for (auto it = table.begin(); it != table.end(); ++it)
        EXPECT_EQ(qt.translate("Interface", it.key().toUtf8().constData()), it.value()) << it.key().toStdString();
    EXPECT_FALSE(table.contains(QString()));
    static const QRegularExpression typoFrancaise(QStringLiteral(" [?:!;]|[«»]|AAAA|JJ\\)"));
    for (auto it = table.begin(); it != table.end(); ++it) {
        EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString();
        EXPECT_FALSE(typoFrancaise.match(it.value()).hasMatch()) << it.value().toStdString();
    }

    const auto& modeles = modelesTraduction();
    // Every pattern carries its rank, each rank once: the order is not lost.
    QFile f(fichierTraductionAnglaise());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<int> rangs;
    static const QRegularExpression rang(QStringLiteral("^\\(\\?#(\\d+)\\)"));
    for (const MessageQm& m : lireMessagesQm(f.readAll()))
        if (m.contexte == u"Modeles") {
            const QRegularExpressionMatch r = rang.match(m.source);
            ASSERT_TRUE(r.hasMatch()) << m.source.toStdString();
            rangs.append(r.captured(1).toInt());
        }
    std::sort(rangs.begin(), rangs.end());
    ASSERT_EQ(rangs.size(), modeles.size());
    for (qsizetype i = 0; i < rangs.size(); ++i)
        ASSERT_EQ(rangs[i], i);
    EXPECT_GE(modeles.size(), 120);
    static const QRegularExpression place(QStringLiteral("\\{(\\d)\\}"));
    for (const ModeleTraduction& m : modeles) {
        ASSERT_TRUE(m.motif.isValid()) << m.motif.pattern().toStdString();
        EXPECT_TRUE(m.motif.pattern().startsWith(u'^')) << m.motif.pattern().toStdString();
        QList<int> places;
        for (auto i = place.globalMatch(m.modele); i.hasNext();)
            places.append(i.next().captured(1).toInt());
        QList<int> attendu;
        for (int g = 1; g <= m.motif.captureCount(); ++g)
            attendu.append(g);
        EXPECT_EQ(places, attendu) << m.motif.pattern().toStdString();
    }

    // A French text has one English form in its context: a second entry would be dropped by the compiler, whichever it keeps.
    QFile ts(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../app/core/langue/corvelle_en.ts"));
    ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
    static const QRegularExpression source(QStringLiteral("<source>(.*?)</source>"));
    for (const QString& contexte : QString::fromUtf8(ts.readAll()).split(QStringLiteral("</context>"))) {
        QHash<QString, int> sources;
        for (auto i = source.globalMatch(contexte); i.hasNext();)
            ++sources[i.next().captured(1)];
        for (auto it = sources.begin(); it != sources.end(); ++it)
            EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    }

    EXPECT_EQ(textesCleFrancais().size(), 126);
    EXPECT_EQ(textesCleAnglais().keys().size(), 126);
    for (const QString& cle : textesCleFrancais().keys())
        EXPECT_TRUE(textesCleAnglais().contains(cle)) << cle.toStdString();
}

// A damaged file gives no message rather than a partial or wrong table.
TEST(Traduction, FichierCompileEndommage)
{
    QFile f(fichierTraductionAnglaise());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray donnees = f.readAll();
    ASSERT_FALSE(lireMessagesQm(donnees).isEmpty());
    QByteArray autreMagique = donnees;
    autreMagique[0] = 0;
    const QByteArray cas[] = {QByteArray(), donnees.left(16), donnees.left(donnees.size() / 2), autreMagique};
    for (const QByteArray& c : cas)
        EXPECT_TRUE(lireMessagesQm(c).isEmpty()) << c.size();
}
