/*
 * Checks the export of financial statements to EDI XML, Word and Excel, first from a hand-made
 * package, then from entries in the database. dossierType() builds a package whose sections each
 * carry an awkward case, and the first tests compare what the generators make of it, down to exact
 * text. The fixture tests then cover file names, rights and the full path through
 * exporterEtatsFinanciers(), which prepares the data, generates the document and writes a new
 * file. The last test also compares the package with the report on screen, so that both give the
 * same figures.
 */
#include "reports/base_rapports_test.h"
#include "reports/export_etats_financiers.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "kit/documents/archive_zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// The EDI file's layout as an XML schema.
const char* const schemaEdi = R"XSD(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" elementFormDefault="qualified">
  <xs:element name="EDI">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="informations">
          <xs:complexType>
            <xs:sequence>
              <xs:element name="type" type="xs:string"/>
              <xs:element name="ncc" type="xs:string"/>
              <xs:element name="exercice" type="xs:string"/>
            </xs:sequence>
          </xs:complexType>
        </xs:element>
        <xs:element name="champsTableauxFixes">
          <xs:complexType>
            <xs:sequence>
              <xs:element name="champTableauFixe" minOccurs="0" maxOccurs="unbounded">
                <xs:complexType>
                  <xs:sequence>
                    <xs:element name="code" type="xs:string"/>
                    <xs:element name="valeur" type="xs:decimal"/>
                  </xs:sequence>
                </xs:complexType>
              </xs:element>
            </xs:sequence>
          </xs:complexType>
        </xs:element>
        <xs:element name="champsTableauxVariables">
          <xs:complexType/>
        </xs:element>
      </xs:sequence>
    </xs:complexType>
  </xs:element>
</xs:schema>
)XSD";

// A null code becomes an absent one, not an empty string. The difference matters for headings such
// as "Immobilisations", which have no reference and so give no field in the EDI file.
LigneEtatExport ligne(const char* code, const char* libelle, double montant, bool gras = false)
{
    return {code ? std::optional<QString>(u8(code)) : std::nullopt, u8(libelle), montant, gras};
}

DossierEtatsFinanciers dossierType()
{
    DossierEtatsFinanciers d;
    // The name and the taxpayer number contain characters that XML reserves, so a missing escape
    // shows up at once. The e-mail is null, to check that it leaves no blank paragraph in the Word
    // header.
    d.societe = {{"nom", u8("Société & Fils")}, {"adresse", "Rue 12"}, {"telephone", "0102"}, {"email", QString()},
                 {"numero_contribuable", "12<3&"}, {"pays_nom", u8("Côte d'Ivoire")}, {"banque_nom", "BICICI"}};
    d.codeModele = "syscohada_normal";
    d.libelleModele = "SYSCOHADA normal";
    d.codeDgi = "SN";
    d.libelleColonneReference = "Ref";
    d.libelleExercice = "Exercice 2024";
    d.annee = "2024";
    d.dateDebut = "2024-01-01";
    d.dateFin = "2024-12-31";
    d.devise = "FCFA";
    // The loss ends in .5 to test rounding, and the gap of 0.01 rounds to 0 in the warning
    // although the package is marked as unbalanced.
    d.resultat = -1234.5;
    d.equilibre = false;
    d.ecart = 0.01;
    // The amounts 1e-7 and 1e21 would normally be printed with an exponent. The code XX is in both
    // charges and products with different amounts. One note has text and no lines, and two others
    // have titles that differ only in case, which matters for sheet names.
    d.sections = {
        {"actif", "Bilan - Actif", {ligne(nullptr, "Immobilisations", 0, true), ligne("AD", "Logiciels", 1500), ligne("A&<", "Autres", 1e-7)}, {}},
        {"passif", "Bilan - Passif", {ligne("CA", "Capital", 1e21)}, {}},
        {"charges", u8("Résultat - Charges"), {ligne("RA", "Achats", 1500.5), ligne("XX", "Partagé charge", 10)}, {}},
        {"produits", u8("Résultat - Produits"), {ligne("XX", "Partagé produit", 20), ligne("TA", "Ventes", -0.25, true)}, {}},
        {"tft", u8("Flux de trésorerie"), {ligne("FA", "CAF", 7)}, {}},
        {"note", "Note 1 - Principes", {}, QString("ligne 1\n\r\nligne 3")},
        {"note", "Notes", {ligne("N1", "Detail", 3)}, {}},
        {"note", "NOTES", {ligne("N2", "Autre", 1)}, {}},
    };
    d.libelleExercicePrecedent = std::nullopt;
    // Figures of the previous year, by section. ZZ exists only here, so it has no current line to
    // go with and must not appear in the EDI file. XX has a different amount in each of its two
    // sections.
    d.comparatifs = {{"actif", {ligne("AD", "Logiciels", 1000), ligne("ZZ", "Seulement avant", 5)}},
                     {"charges", {ligne("XX", "Partagé charge", 1)}},
                     {"produits", {ligne("XX", "Partagé produit", 2)}}};
    return d;
}

// Validates the text against schemaEdi with the external tool xmllint, and does nothing where it
// is not installed; the exact comparisons in the tests do not depend on it. The schema types each
// value as xs:decimal, which does not accept an exponent. An ASSERT that fails here leaves this
// function only, and the calling test goes on.
void validerEdi(const QString& xml)
{
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty())
        return;
    QTemporaryDir dir;
    QFile s(dir.filePath("edi.xsd")), f(dir.filePath("edi.xml"));
    ASSERT_TRUE(s.open(QIODevice::WriteOnly) && f.open(QIODevice::WriteOnly));
    s.write(schemaEdi);
    f.write(xml.toUtf8());
    // Closing writes out what is still buffered, so the files are complete before the other
    // process reads them.
    s.close();
    f.close();
    QProcess p;
    p.start(xmllint, {"--noout", "--schema", s.fileName(), f.fileName()});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// (text, bold, italic, size, colour, keepNext, right) of every paragraph of the body, in order.
struct Paragraphe {
    QString texte;
    bool gras = false, italique = false, garder = false, droite = false;
    // Kept as written in the document. Word gives sizes in half-points, so "28" means 14 points.
    QString taille, couleur;
};
// Reads the body in a single pass and leaves out the contents of tables. A paragraph starts a new
// entry, and the formatting found until the next one is credited to it. The flags are thus set as
// soon as one run has them, and texte keeps the last text element of the paragraph, not the sum of
// several.
QList<Paragraphe> paragraphes(const QByteArray& docx)
{
    LectureZip zip(docx, "illisible");
    QXmlStreamReader x(zip.lire("word/document.xml", 1 << 24, "trop"));
    QList<Paragraphe> r;
    // A depth and not a flag, so that the end of a nested table does not bring the reader back to
    // the body too early.
    int profondeurTableau = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"tbl")
            ++profondeurTableau;
        if (x.isEndElement() && x.name() == u"tbl")
            --profondeurTableau;
        if (profondeurTableau > 0)
            continue;
        if (x.isStartElement() && x.name() == u"p")
            r.append(Paragraphe{});
        // Elements met before the first paragraph, such as the document and its body, have no
        // entry to describe, and last() must not be called on an empty list.
        if (x.isStartElement() && !r.isEmpty()) {
            Paragraphe& p = r.last();
            if (x.name() == u"b") p.gras = true;
            if (x.name() == u"i") p.italique = true;
            if (x.name() == u"keepNext") p.garder = true;
            // Element names are compared without their prefix, but attributes are looked up by
            // their full name, so "w:val" needs it.
            if (x.name() == u"jc") p.droite = x.attributes().value("w:val") == u"right";
            if (x.name() == u"sz") p.taille = x.attributes().value("w:val").toString();
            if (x.name() == u"color") p.couleur = x.attributes().value("w:val").toString();
            // readElementText() moves the reader to the closing tag, which is why it comes after
            // the tests on the element's name and attributes.
            if (x.name() == u"t") p.texte = x.readElementText();
        }
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return r;
}

} // namespace

TEST(ExportEtatsFinanciers, XmlEdiOctetsExacts)
{
    const DossierEtatsFinanciers d = dossierType();
    const QString attendu = u8("<?xml version=\"1.0\"?>\n<EDI>\n  <informations>\n    <type>SN</type>\n    <ncc>12&lt;3&amp;</ncc>\n"
                               "    <exercice>2024</exercice>\n  </informations>\n  <champsTableauxFixes>\n");
    // The code passed in is already escaped, as in "A&amp;&lt;", because it is compared with the
    // raw file and not with a parsed one.
    auto champ = [](const char* code, const char* valeur) {
        return QStringLiteral("    <champTableauFixe>\n      <code>%1</code>\n      <valeur>%2</valeur>\n    </champTableauFixe>\n")
            .arg(u8(code), u8(valeur));
    };
    // A field's code joins the DGI code, the statement, the line's reference and a column: 1 for
    // the current year, 2 for the previous one. Charges and products share RESULTAT, so XX comes
    // twice, yet each keeps its own previous amount: 10 with 1, then 20 with 2. A line with no
    // previous figure, such as RA, has no second field. Lines without a reference and the notes
    // are left out.
    const QString corps = champ("SN_ACTIF_AD_1", "1500") + champ("SN_ACTIF_AD_2", "1000") + champ("SN_ACTIF_A&amp;&lt;_1", "0.0000001")
                          + champ("SN_PASSIF_CA_1", "1000000000000000000000") + champ("SN_RESULTAT_RA_1", "1500.5")
                          + champ("SN_RESULTAT_XX_1", "10") + champ("SN_RESULTAT_XX_2", "1") + champ("SN_RESULTAT_XX_1", "20")
                          + champ("SN_RESULTAT_XX_2", "2") + champ("SN_RESULTAT_TA_1", "-0.25") + champ("SN_TFT_FA_1", "7");
    const QString xml = genererXmlEdiDgi(d);
    EXPECT_EQ(xml, attendu + corps + "  </champsTableauxFixes>\n  <champsTableauxVariables/>\n</EDI>\n");
    validerEdi(xml);

    DossierEtatsFinanciers sansPrecedent = d;
    sansPrecedent.comparatifs.clear();
    // A code made of spaces is used as it is, and the schema accepts it because the field is a
    // plain string. Only an absent code stops the export, as the next case shows.
    sansPrecedent.codeDgi = "  ";
    const QString x2 = genererXmlEdiDgi(sansPrecedent);
    EXPECT_FALSE(x2.contains("_2</code>"));
    EXPECT_TRUE(x2.contains("<code>  _ACTIF_AD_1</code>"));
    validerEdi(x2);

    DossierEtatsFinanciers sansCode = d;
    sansCode.codeDgi = std::nullopt;
    try {
        genererXmlEdiDgi(sansCode);
        // Reached only if nothing was thrown, so a missing exception fails the test.
        ADD_FAILURE();
    } catch (const ErreurMetier& e) {
        EXPECT_EQ(e.message(), u8("Ce modèle n'est relié à aucun type de liasse DGI (code_dgi) : export XML impossible."));
    }
    // Negative zero must lose its sign.
    EXPECT_EQ(texteNombreExact(-0.0), "0");
}

TEST(ExportEtatsFinanciers, DocumentWord)
{
    const QByteArray docx = genererDocx(dossierType(), QDateTime(QDate(2025, 2, 3), QTime(9, 5)));
    LectureZip zip(docx, "illisible");
    // The package has just these three parts and no style sheet, so bold, size and colour have to
    // be written in the paragraphs themselves.
    EXPECT_EQ(zip.noms(), (QStringList{"[Content_Types].xml", "_rels/.rels", "word/document.xml"}));
    const QList<Paragraphe> p = paragraphes(docx);
    ASSERT_GE(p.size(), 12);
    EXPECT_EQ(p.at(0).texte, u8("Société & Fils"));
    EXPECT_TRUE(p.at(0).gras);
    EXPECT_EQ(p.at(0).taille, "28");
    EXPECT_EQ(p.at(0).couleur, "1E3C72");
    EXPECT_EQ(p.at(1).texte, "Rue 12");
    EXPECT_EQ(p.at(2).texte, "0102");
    // The number and the country share a paragraph. It comes right after the telephone, at index
    // 3, because the null e-mail is skipped.
    EXPECT_EQ(p.at(3).texte, u8("N° contribuable : 12<3& — Côte d'Ivoire"));
    EXPECT_EQ(p.at(4).texte, "BICICI");
    EXPECT_TRUE(p.at(4).italique);
    EXPECT_EQ(p.at(5).texte, " ");
    EXPECT_EQ(p.at(6).texte, u8("État financier — SYSCOHADA normal"));
    EXPECT_TRUE(p.at(6).garder);
    EXPECT_EQ(p.at(7).texte, u8("Exercice 2024 — du 01/01/2024 au 31/12/2024"));
    EXPECT_EQ(p.at(8).texte, "Devise : FCFA");
    QStringList textes;
    for (const Paragraphe& x : p)
        textes << x.texte;
    // The section is called "Bilan - Actif" in the package: the hyphen between spaces is printed
    // as a long dash.
    EXPECT_TRUE(textes.contains(u8("Bilan — Actif")));
    EXPECT_TRUE(textes.contains(u8("⚠ Bilan déséquilibré — écart de 0 FCFA. À vérifier avant tout dépôt officiel.")));
    // The word "Perte" carries the sign, so the amount is printed without it: -1234.5 becomes 1
    // 235.
    EXPECT_TRUE(textes.contains(u8("Perte de l'exercice : 1 235 FCFA")));
    EXPECT_TRUE(textes.contains(u8("Exercice précédent introuvable — les variations sont calculées contre zéro.")));
    const qsizetype note = textes.indexOf(u8("Note 1 — Principes"));
    ASSERT_GT(note, 0);
    // The note's text is cut into one paragraph per line. Its second line holds only a carriage
    // return and becomes a paragraph with a single space, so the blank line is kept.
    EXPECT_EQ(textes.mid(note + 1, 3), (QStringList{"ligne 1", " ", "ligne 3"}));
    EXPECT_EQ(textes.at(textes.size() - 3), u8("Document généré automatiquement le 03/02/2025 à 09:05 — Corvelle."));
    EXPECT_EQ(textes.last(), u8("Le Directeur / Gérant") + QString(50, u' ') + u8("L'Expert-comptable / Le CGA"));

    DossierEtatsFinanciers vide = dossierType();
    vide.societe.clear();
    // The gap of 0.01 is still in the package, so the absence of the warning below shows that this
    // flag decides, not the gap.
    vide.equilibre = true;
    vide.resultat = 0;
    vide.libelleExercicePrecedent = "Exercice 2023";
    const QList<Paragraphe> q = paragraphes(genererDocx(vide));
    EXPECT_EQ(q.at(0).texte, u8("Société"));
    EXPECT_EQ(q.at(1).texte, " ");
    QStringList tq;
    for (const Paragraphe& x : q)
        tq << x.texte;
    // A result of exactly 0 counts as a profit.
    EXPECT_TRUE(tq.contains(u8("Bénéfice de l'exercice : 0 FCFA")));
    EXPECT_TRUE(tq.contains(u8("Comparé à : Exercice 2023")));
    EXPECT_FALSE(tq.join("|").contains(u8("déséquilibré")));
    // Halves are rounded away from zero, in both directions: 1234567.5 gives 1 234 568 and -1234.5
    // gives -1 235. A value that rounds to zero, such as -0.4, is written without a sign.
    EXPECT_EQ(formaterEntierGroupe(1234567.5), "1 234 568");
    EXPECT_EQ(formaterEntierGroupe(-0.4), "0");
    EXPECT_EQ(formaterEntierGroupe(999), "999");
    EXPECT_EQ(formaterEntierGroupe(-1234.5), "-1 235");
}

TEST(ExportEtatsFinanciers, Classeur)
{
    const QList<QPair<QString, QString>> parties = partiesXlsx(dossierType());
    QStringList noms;
    for (const auto& p : parties)
        noms << p.first;
    // Seven sheets: the text note has none.
    EXPECT_EQ(noms.size(), 5 + 7);
    // The workbook is at index 2 and the sheets start at index 5, in the order of the sections.
    // Sheet numbers follow the sheets written, not the sections: the text note leaves no gap
    // before "Notes", the sixth.
    const QString classeur = parties.at(2).second;
    EXPECT_TRUE(classeur.contains("<sheet name=\"Notes\" sheetId=\"6\" r:id=\"rId6\"/>"));
    // Excel does not tell sheet names apart by case, so the second title needs a suffix.
    EXPECT_TRUE(classeur.contains("<sheet name=\"NOTES 2\" sheetId=\"7\" r:id=\"rId7\"/>"));
    const QString actif = parties.at(5).second;
    EXPECT_TRUE(actif.contains("<c r=\"A1\" t=\"inlineStr\" s=\"1\"><is><t xml:space=\"preserve\">Ref</t></is></c>"));
    EXPECT_TRUE(actif.contains(u8("<t xml:space=\"preserve\">Montant (FCFA)</t>")));
    EXPECT_TRUE(actif.contains("<c r=\"B2\" t=\"inlineStr\" s=\"2\">"));
    // Row 1 holds the headings and row 2 "Immobilisations", so "Logiciels" is in row 3. Columns A,
    // B and C are the reference, the label and the amount. Style 1 is the heading, 2 a bold text,
    // 3 an amount and 4 a bold amount.
    EXPECT_TRUE(actif.contains("<c r=\"C3\" s=\"3\"><v>1500</v></c>"));
    EXPECT_TRUE(parties.at(7).second.contains("<c r=\"C2\" s=\"3\"><v>1500.5</v></c>"));
    EXPECT_TRUE(parties.at(8).second.contains("<c r=\"C3\" s=\"4\"><v>-0.25</v></c>"));
    DossierEtatsFinanciers vide;
    // A section without lines or text still gets its sheet, with the heading row alone.
    vide.sections = {{"actif", "Vide", {}, {}}};
    const QString feuille = partiesXlsx(vide).at(5).second;
    EXPECT_TRUE(feuille.contains("<row r=\"1\">"));
    EXPECT_FALSE(feuille.contains("<row r=\"2\">"));
    for (const auto& p : parties) {
        QXmlStreamReader x(p.second);
        while (!x.atEnd())
            x.readNext();
        EXPECT_FALSE(x.hasError()) << p.first.toStdString();
    }

    // The set carries the names already given from one call to the next. Excel allows 31
    // characters, so the second name is cut to 29 to make room for " 2", and characters that it
    // forbids become spaces.
    QSet<QString> utilises;
    const QString quarante(40, u'a');
    EXPECT_EQ(nomFeuilleUnique(quarante, utilises), QString(31, u'a'));
    EXPECT_EQ(nomFeuilleUnique(quarante, utilises), QString(29, u'a') + " 2");
    EXPECT_EQ(nomFeuilleUnique("/:/", utilises), "   ");
}

class ExportEtatsFichiers : public BaseRapportsTest {};

TEST_F(ExportEtatsFichiers, NomsSursEtFichiersNeufs)
{
    const QDateTime m(QDate(2025, 2, 3), QTime(4, 5, 6));
    DossierEtatsFinanciers d = dossierType();
    // Excel and Word files are named after the model and the closing date, so two exports in a row
    // ask for the same name. The XML name carries the time of the export instead.
    EXPECT_EQ(nomFichierEtats(d, "xlsx", m), "etat-financier-syscohada_normal-2024-12-31.xlsx");
    EXPECT_EQ(nomFichierEtats(d, "xml", m), "SN-2024-12_3_-03022025-040506.xml");
    d.societe.remove("numero_contribuable");
    d.codeModele = "../x";
    d.codeDgi = u8("a\\b:c😀");
    // The backslash and the colon give one underscore each, but the emoji gives two, because it
    // takes two UTF-16 units in a QString. An absent taxpayer number is replaced by "sans-ncc".
    EXPECT_EQ(nomFichierEtats(d, "xml", m), "a_b_c__-2024-sans-ncc-03022025-040506.xml");
    // In "../x" the two dots become one underscore and the slash another, so a model's code cannot
    // lead out of the folder. With three dots, the pair is replaced and the last one stays.
    EXPECT_EQ(nomFichierEtats(d, "docx", m), "etat-financier-__x-2024-12-31.docx");
    EXPECT_EQ(segmentNomFichier("..."), "_.");

    QTemporaryDir dossier;
    connecter({});
    // Without any right the export throws, and the folder must stay empty.
    EXPECT_THROW(exporterEtatsFinanciers(base(), "xml", "", "", dossier.path()), ErreurMetier);
    EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ExportEtatsFichiers, TroisFormatsDepuisLaBase)
{
    base().executer("DELETE FROM societes");
    base().executer("INSERT INTO societes (id, code, nom, numero_contribuable) VALUES (1, 'SOC1', 'Kora SARL', 'CI/123')");
    base().executer("DELETE FROM exercices_comptables");
    base().executer("INSERT INTO exercices_comptables (libelle, date_debut, date_fin, is_cloture, created_at, updated_at) "
                    "VALUES ('Exercice 2024', '2024-01-01', '2024-12-31', 0, NOW(), NOW())");
    base().executer("UPDATE modeles_etats_financiers SET code_dgi = NULL WHERE code = 'syscohada_normal'");
    base().executer("DELETE FROM ecritures_comptables");
    // The table was emptied and given a single row just before, so the first row is the 2024 year.
    const qint64 exercice = lireEntier(base().requete("SELECT id FROM exercices_comptables").first().texte(u"id"));
    // The account is found by its number inside the INSERT itself. An unknown number would select
    // nothing and insert no entry, without an error, and the totals checked at the end would then
    // differ.
    auto ecriture = [&](const char* compte, const char* sens, double montant) {
        base().executer("INSERT INTO ecritures_comptables (journal_id, numero_piece, date_ecriture, plan_comptable_id, sens, montant, "
                        "exercice_id, is_valide, libelle) SELECT (SELECT id FROM journaux WHERE code = 'CA'), 'P1', '2024-03-01', id, :s, :m, :e, "
                        "1, 'L' FROM plans_comptables WHERE numero_compte = :c",
                        {{"c", compte}, {"s", sens}, {"m", montant}, {"e", exercice}});
    };
    // A sale of 1000 received in cash, then a purchase of 200 paid in cash. Each pair balances,
    // and the result is 1000 - 200 = 800.
    ecriture("530000", "debit", 1000);
    ecriture("701000", "credit", 1000);
    ecriture("601000", "debit", 200);
    ecriture("530000", "credit", 200);
    QTemporaryDir dossier;
    connecter({"comptabilite.view"});
    try {
        exporterEtatsFinanciers(base(), "xml", "syscohada_normal", "2024", dossier.path());
        ADD_FAILURE();
    } catch (const ErreurMetier& e) {
        EXPECT_EQ(e.message(), u8("Ce modèle n'est relié à aucun type de liasse DGI (code_dgi) : export XML impossible."));
    }
    // The refusal comes before any file is created.
    EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::Files).isEmpty());
    base().executer("UPDATE modeles_etats_financiers SET code_dgi = 'SN' WHERE code = 'syscohada_normal'");
    const QString xml = exporterEtatsFinanciers(base(), "xml", "syscohada_normal", "2024", dossier.path());
    EXPECT_EQ(QFileInfo(xml).dir().absolutePath(), QDir(dossier.path()).absolutePath());
    // The slash of "CI/123" is replaced, as it would otherwise be read as a folder.
    EXPECT_TRUE(QFileInfo(xml).fileName().startsWith("SN-2024-CI_123-"));
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    validerEdi(QString::fromUtf8(f.readAll()));
    // An empty model falls back on syscohada_normal, as the file's name shows.
    const QString docx = exporterEtatsFinanciers(base(), "docx", "", "2024", dossier.path());
    EXPECT_EQ(QFileInfo(docx).fileName(), "etat-financier-syscohada_normal-2024-12-31.docx");
    const QString xlsx1 = exporterEtatsFinanciers(base(), "xlsx", "", "2024", dossier.path());
    const QString xlsx2 = exporterEtatsFinanciers(base(), "xlsx", "", "2024", dossier.path());
    // The name was already taken by the export just before, so "_2" is added and the first file is
    // kept.
    EXPECT_EQ(QFileInfo(xlsx2).fileName(), "etat-financier-syscohada_normal-2024-12-31_2.xlsx");
    EXPECT_NE(xlsx1, xlsx2);
    QFile d(docx);
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    const QList<Paragraphe> p = paragraphes(d.readAll());
    ASSERT_FALSE(p.isEmpty());
    EXPECT_EQ(p.at(0).texte, "Kora SARL");

    // The package's lines are those of the report for the same model and year.
    const ResultatRapport r = ServiceRapports(base()).produireRapport("compta_etat_financier", {{"exercice", "2024"}});
    const DossierEtatsFinanciers paquet = ServiceEtatsFinanciers(base()).preparerExport({{"modele", ""}, {"exercice", "2024"}});
    // The four balance sheet and result sections come first and in the same order on both sides.
    for (int i = 0; i < 4; ++i) {
        const TableauRapport& t = r.tableaux.at(i);
        const QList<LigneEtatExport>& lignes = paquet.sections.at(i).lignes;
        // The report's table has one more row than the package, at the end, since the others are
        // compared from index 0. It is left out of the comparison.
        ASSERT_EQ(t.lignes.size(), lignes.size() + 1) << i;
        for (int k = 0; k < lignes.size(); ++k) {
            EXPECT_EQ(t.lignes.at(k).at(0), lignes.at(k).code.value_or(QString()));
            EXPECT_EQ(t.lignes.at(k).at(1), lignes.at(k).libelle);
            EXPECT_EQ(t.lignes.at(k).at(2), formaterMontant(lignes.at(k).montant));
        }
    }
    EXPECT_EQ(paquet.resultat, 800);
    const QString edi = genererXmlEdiDgi(paquet);
    // The entries reach the statements through their accounts: 701000 feeds line TA and 601000
    // line RA.
    EXPECT_TRUE(edi.contains("<code>SN_RESULTAT_TA_1</code>\n      <valeur>1000</valeur>"));
    EXPECT_TRUE(edi.contains("<code>SN_RESULTAT_RA_1</code>\n      <valeur>200</valeur>"));
    QStringList textes;
    for (const Paragraphe& x : paragraphes(genererDocx(paquet)))
        textes << x.texte;
    EXPECT_TRUE(textes.contains(QStringLiteral("Bénéfice de l'exercice : 800 ") + paquet.devise));
}
