/*
 * Checks how contract texts are cleaned, filled, signed and printed, first on free functions and
 * then through the service against a real database. Templates and custom variables supply the
 * text, and generating a contract writes the result to its clauses column. Signing compares the
 * text the signer read with the stored one, so a contract has to be generated first, and changing
 * or regenerating it afterwards drops the signature. Two races check that a signature never stays
 * on a changed text and that a contract never names a deleted template. The PDF test runs the
 * external programs qpdf and pdftotext.
 */
#include "hr/services/service_redaction_contrat.h"

#include "hr/outils_test_rh.h"

#include "kit/documents/signature_png.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Compares the cleaned HTML with an exact expected string, so spacing and the order of style
// properties count as well.
TEST(NettoyerHtml, CasDuSanitiseur)
{
    // Unknown tags go but their inner text stays, so the script case leaves "alert(1)" as plain
    // text. Event attributes are dropped. Style declarations are filtered one by one: "color" is
    // kept and rewritten with a space after the colon, while "position" is removed. When nothing
    // remains, as with the 13px font size, the whole attribute goes. A bare "<" that opens no tag
    // is left alone, and the result is trimmed.
    const QList<std::pair<QString, QString>> cas{
        {"<script>alert(1)</script>", "alert(1)"},
        {"<p onclick=\"x()\" style=\"color:#F00; position:absolute\">a</p>", "<p style=\"color: #F00\">a</p>"},
        {"<SPAN STYLE=\"font-size:13px\">a</SPAN>", "<span>a</SPAN>"},
        {"a<br/>b", "a<br>b"},
        {"<p style='color:#F00'>a</p>", "<p>a</p>"},
        {"<span style=\"font-family: Arial, Helvetica, sans-serif\">a</span>", "<span style=\"font-family: Arial, Helvetica, sans-serif\">a</span>"},
        {"a<!-- un\ncommentaire -->b", "ab"},
        {"<!DOCTYPE x> 1 < 2 <-x>", "<!DOCTYPE x> 1 < 2 <-x>"},
        {"<img src=x onerror=alert(1)><b>ok</b>", "<b>ok</b>"},
        {"<p style=\"font-weight:700;text-align:center;background-color:#abcdef\">x</p>",
         "<p style=\"text-align: center; background-color: #abcdef\">x</p>"},
        {"  <iframe></iframe>  ", ""},
    };
    for (const auto& [entree, attendu] : cas)
        EXPECT_EQ(nettoyerHtml(entree), attendu) << entree.toStdString();
}

TEST(FormatsContrat, MontantsEtDates)
{
    EXPECT_EQ(formaterMontantContrat(1250000), QStringLiteral("1,250,000.00"));
    EXPECT_EQ(formaterMontantContrat(-123456), QStringLiteral("-123,456.00"));
    EXPECT_EQ(formaterMontantContrat(0), QStringLiteral("0.00"));
    // Rounding comes before grouping: 999.995 rounds up to 1000.00, which then needs a thousands
    // separator that the unrounded number didn't have.
    EXPECT_EQ(formaterMontantContrat(999.995), QStringLiteral("1,000.00"));
    EXPECT_EQ(formaterDateContrat(QStringLiteral("1990-05-07")), QStringLiteral("07/05/1990"));
    EXPECT_EQ(formaterDateContrat(std::nullopt), QStringLiteral("-"));
    // Values are escaped when they are inserted and the template's own markup is left as it is.
    // The map's keys include the double braces.
    EXPECT_EQ(remplirPatron(QStringLiteral("<p>{{EMPLOYE_NOM}}</p>"), {{"{{EMPLOYE_NOM}}", "<b>x</b> & 'y'"}}),
              QStringLiteral("<p>&lt;b&gt;x&lt;/b&gt; &amp; &#39;y&#39;</p>"));
}

// Fixture for templates and variables. It empties the two tables holding them on top of the usual
// HR tables, because counts and "first in the list" checks below would be upset by leftover rows.
class RedactionTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderTablesRh(base());
        for (const char* t : {"rh_modeles_contrat", "rh_variables_contrat_personnalisees"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        // Two separate rights: one for contracts, one for templates. A test below reconnects with
        // the first alone to show that creating a template needs the second.
        connecterAvec({"rh.contrats.manage", "rh.contrats.modeles"});
    }
    void TearDown() override { deconnecter(); }
    ServiceRedactionContrat service{base()};
};

TEST_F(RedactionTest, PatronsEtVariables)
{
    EXPECT_EQ(refus([&] { service.creerPatron(" ", "x", false); }), QStringLiteral("Le nom est obligatoire."));
    EXPECT_EQ(refus([&] { service.creerPatron(QString(256, u'n'), "x", false); }), QStringLiteral("Le nom est trop long."));
    EXPECT_EQ(refus([&] { service.creerPatron("A", "   ", false); }), QStringLiteral("Le contenu est obligatoire."));
    service.creerPatron("A", "<p onclick=\"x\">{{SALAIRE}}</p>", true);
    // The content isn't blank when it is checked, so it passes, and cleaning then reduces it to an
    // empty string. B is also created as the default after A, so A must lose that mark.
    service.creerPatron("B", "<script></script>", true);
    const Lignes p = service.listerPatrons();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p.first().texte(u"nom"), QStringLiteral("B"));
    EXPECT_EQ(p.first().texte(u"contenu"), QString());
    // The sum is 1 although both templates were created as the default: saving B cleared the mark
    // on A.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT SUM(par_defaut) FROM rh_modeles_contrat")), "1");
    // With two templates and B first in the list, last() is A. Making A the default again through
    // an edit must clear B, just as a creation does.
    service.modifierPatron(lireEntier(p.last().valeur(u"id")), "A", "<p>x</p>", true, true);
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT nom FROM rh_modeles_contrat WHERE par_defaut = 1")), "A");
    EXPECT_EQ(refus([&] { service.modifierPatron(999999, "A", "x", false, true); }), QStringLiteral("Patron introuvable."));

    struct Cas { QString jeton; QString attendu; };
    // Rows run in order against the same table. The first PREAVIS is created, which is why the
    // second one is refused. The token of 101 letters satisfies the pattern and fails on length
    // alone, and SALAIRE is well formed but taken by the standard catalogue.
    const Cas cas[] = {{"preavis", "Le jeton doit commencer par une lettre majuscule et ne contenir que des lettres majuscules, chiffres et underscores (ex. PREAVIS, CLAUSE_2)."},
                       {"2X", "Le jeton doit commencer par une lettre majuscule et ne contenir que des lettres majuscules, chiffres et underscores (ex. PREAVIS, CLAUSE_2)."},
                       {"A-B", "Le jeton doit commencer par une lettre majuscule et ne contenir que des lettres majuscules, chiffres et underscores (ex. PREAVIS, CLAUSE_2)."},
                       {":x", "Le jeton doit commencer par une lettre majuscule et ne contenir que des lettres majuscules, chiffres et underscores (ex. PREAVIS, CLAUSE_2)."},
                       {"SALAIRE", "Ce nom de variable est déjà utilisé par une variable du catalogue standard."},
                       {QString(101, u'A'), "Le jeton est obligatoire (100 caractères maximum)."},
                       {"PREAVIS", ""},
                       {"PREAVIS", "Ce jeton existe déjà."}};
    for (const Cas& c : cas)
        EXPECT_EQ(refus([&] { service.creerVariable(c.jeton, QString(), QStringLiteral("un mois")); }), c.attendu) << c.jeton.toStdString();
    EXPECT_EQ(refus([&] { service.creerVariable("CLAUSE", QString(256, u'd'), {}); }), QStringLiteral("La description est trop long."));
    // PREAVIS is the one variable stored so far, as the other attempts were refused. Its empty
    // description must be saved as NULL.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT description IS NULL FROM rh_variables_contrat_personnalisees")), "1");
    EXPECT_EQ(refus([&] { service.modifierVariable(999999, {}, {}); }), QStringLiteral("Variable introuvable."));
    // The value's bound counts characters: 2,001 refused, 2,000 ending in an emoji kept whole.
    EXPECT_EQ(refus([&] { service.creerVariable("LONGUE", {}, QString(2001, u'v')); }), QStringLiteral("La valeur est trop long."));
    // 1999 letters plus one emoji make 2000 characters, but 2001 UTF-16 units in a QString and
    // 2003 bytes in UTF-8. A limit based on QString::size() would refuse this value.
    const QString emoji = QString(1999, u'v') + QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_EQ(service.creerVariable("LONGUE", {}, emoji), QStringLiteral("Variable créée."));
    // Reading back the same string shows that the emoji was neither cut in half nor replaced on
    // its way through the database.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT valeur FROM rh_variables_contrat_personnalisees WHERE jeton = 'LONGUE'")), emoji);
    deconnecter();
    connecterAvec({"rh.contrats.manage"});
    EXPECT_EQ(refus([&] { service.creerPatron("C", "x", false); }), refusDroit);
}

// Three workstations each saving a template as the default, by creation or by
// edit: the clearing skips the others' uncommitted rows, the key keeps one.
TEST_F(RedactionTest, UnSeulPatronParDefautQuandTroisPostesLeChoisissent)
{
    for (int tour = 0; tour < 4; ++tour) {
        base().executer(QStringLiteral("DELETE FROM rh_modeles_contrat"));
        QList<qint64> ids;
        // Three existing templates, none marked as default by the insert, so that in the edit
        // rounds each participant has a row of its own to change.
        for (const char* n : {"A", "B", "C"})
            ids << insererId(base(), QStringLiteral("INSERT INTO rh_modeles_contrat (nom, contenu) VALUES (:n, 'x')"), {{"n", n}});
        // Even rounds race three creations and odd rounds three edits, since both paths clear the
        // old default before setting the new one.
        const bool creation = tour % 2 == 0;
        const QStringList r = course(3, [&](BaseDonnees& b, int i) {
            ServiceRedactionContrat s(b);
            if (creation)
                s.creerPatron(QStringLiteral("N%1").arg(i), QStringLiteral("x"), true);
            else
                s.modifierPatron(ids.at(i), QStringLiteral("M%1").arg(i), QStringLiteral("x"), true, true);
        });
        // None of the three may be refused: losing the default mark to another workstation is a
        // normal outcome, not an error. Which one keeps it is left open, and the check below just
        // wants a single default.
        EXPECT_EQ(succesCourse(r), 3) << r.join(u'|').toStdString();
        EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_modeles_contrat WHERE par_defaut = 1")), "1") << "tour " << tour;
    }
}

TEST_F(RedactionTest, ValeursDUnContrat)
{
    // The rows inserted here tie the contract to "Ventes" only through its post and that post's
    // service. The department value expected below therefore depends on following that chain.
    const qint64 dep = insererId(base(), QStringLiteral("INSERT INTO rh_departements (nom) VALUES ('Ventes')"));
    const qint64 serv = insererId(base(), QStringLiteral("INSERT INTO rh_services (nom, departement_id) VALUES ('Caisse', :d)"), {{"d", dep}});
    const qint64 poste = insererId(base(), QStringLiteral("INSERT INTO rh_postes (titre, service_id) VALUES ('Caissier', :s)"), {{"s", serv}});
    // The birth date carries its own SQL quotes because this helper puts the value into the
    // statement as text.
    const qint64 e = employeDirect(base(), QStringLiteral("Koffi"), QStringLiteral("Awa"), QStringLiteral("date_naissance"), QStringLiteral("'1990-05-07'"));
    const qint64 t = insererId(base(), QStringLiteral("INSERT INTO rh_types_contrat (code, libelle) VALUES ('CDI', 'Durée indéterminée')"));
    // No end date, a bonus of 0 and a trial period of 3 months, to cover the special displays
    // checked below: "durée indéterminée", "-" and "3 mois".
    const qint64 c = insererId(base(), QStringLiteral("INSERT INTO rh_contrats (employe_id, type_contrat_id, poste_id, date_debut, salaire, prime, periode_essai_mois, statut) "
                                                      "VALUES (:e, :t, :p, '2025-01-01', 350000, 0, 3, 'actif')"),
                               {{"e", e}, {"t", t}, {"p", poste}});
    service.creerVariable("PREAVIS", {}, {});
    base().executer(QStringLiteral("UPDATE magasins SET devise = 'FCFA'"));
    // The day is passed in so that the value of {{DATE_AUJOURDHUI}} doesn't depend on when the
    // test runs.
    const QMap<QString, QString> v = service.chargerVariablesContrat(c, QDate(2026, 3, 5));
    // 19 standard variables plus PREAVIS, the one custom variable created above. Adding a variable
    // to the standard catalogue changes this number.
    EXPECT_EQ(v.size(), 20);
    EXPECT_EQ(v.value("{{DATE_FIN}}"), QStringLiteral("durée indéterminée"));
    EXPECT_EQ(v.value("{{PRIME}}"), QStringLiteral("-"));
    // The shop table may be empty, in which case the UPDATE above changed nothing and the currency
    // isn't FCFA. The full text is checked only when a shop exists; the amount and the space after
    // it are checked either way.
    if (valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM magasins")) != "0") {
        EXPECT_EQ(v.value("{{SALAIRE}}"), QStringLiteral("350,000.00 FCFA"));
    }
    EXPECT_TRUE(v.value("{{SALAIRE}}").startsWith(QStringLiteral("350,000.00 ")));
    EXPECT_EQ(v.value("{{PERIODE_ESSAI}}"), QStringLiteral("3 mois"));
    EXPECT_EQ(v.value("{{EMPLOYE_DATE_NAISSANCE}}"), QStringLiteral("07/05/1990"));
    EXPECT_EQ(v.value("{{DEPARTEMENT}}"), QStringLiteral("Ventes"));
    // The label is put in capitals, accents included, which requires a Unicode conversion and not
    // a plain ASCII one.
    EXPECT_EQ(v.value("{{TYPE_CONTRAT}}"), QStringLiteral("DURÉE INDÉTERMINÉE"));
    EXPECT_EQ(v.value("{{EMPLOYE_NOM_COMPLET}}"), QStringLiteral("Awa Koffi"));
    EXPECT_EQ(v.value("{{DATE_AUJOURDHUI}}"), QStringLiteral("05/03/2026"));
    EXPECT_EQ(v.value("{{PREAVIS}}"), QStringLiteral("-"));
    // Points the contract at template 77 before that template is inserted, an order an enforced
    // foreign key would reject. The refusal to delete a template in use therefore has to come from
    // the service, which counts the contracts naming it.
    base().executer(QStringLiteral("UPDATE rh_contrats SET modele_contrat_id = 77 WHERE id = :c"), {{"c", c}});
    base().executer(QStringLiteral("INSERT INTO rh_modeles_contrat (id, nom, contenu) VALUES (77, 'M', 'x')"));
    EXPECT_EQ(refus([&] { service.supprimerPatron(77); }), QStringLiteral("Impossible de supprimer ce patron : il est utilisé par 1 contrat(s)."));
    EXPECT_EQ(refus([&] { service.chargerVariablesContrat(999999); }), QStringLiteral("Contrat introuvable."));
}


// Draws a one-line signature at the expected size and returns it in the text form that
// signerContrat accepts, so the signing tests need no image file.
QString signatureDessinee()
{
    QImage i(largeurSignature, hauteurSignature, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the background must be filled before drawing.
    i.fill(Qt::white);
    QPainter p(&i);
    p.drawLine(10, 10, 200, 150);
    // Painting has to end before the image is exported, while the painter still exists in this
    // scope.
    p.end();
    return exporterSignature(i);
}

// Adds one employee and one fixed-term contract to the template fixture, along with a temporary
// folder for signature files that disappears with the fixture.
class DocumentsContratTest : public RedactionTest {
protected:
    void SetUp() override
    {
        RedactionTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing tries to write
        // files without a valid folder.
        ASSERT_TRUE(dossier.isValid());
        // The name contains HTML and the first name an accent and a four-byte emoji. Escaping,
        // decoding and storage are thus tested whenever the name appears in a text.
        e = employeDirect(base(), QStringLiteral("<b>x</b>"), QStringLiteral("Élodie 🧾"));
        const qint64 t = insererId(base(), QStringLiteral("INSERT INTO rh_types_contrat (code, libelle) VALUES ('CDD', 'cdd')"));
        contrat = insererId(base(), QStringLiteral("INSERT INTO rh_contrats (employe_id, type_contrat_id, date_debut, date_fin, salaire, prime, statut) "
                                                   "VALUES (:e, :t, '2025-01-01', '2025-12-31', 1250000, 0, 'actif')"),
                            {{"e", e}, {"t", t}});
    }
    // The argument is pasted into the SELECT, so it can be a whole SQL expression as well as a
    // column name. NULL comes back as the text "NULL", which keeps it distinct from an empty
    // string.
    QString colonne(const QString& c)
    {
        return valeurSql(base(), QStringLiteral("SELECT COALESCE(%1, 'NULL') FROM rh_contrats WHERE id = :i").arg(c), {{"i", contrat}});
    }
    // Must stay declared before redaction: members are initialised in declaration order, and the
    // service is given this folder's path.
    QTemporaryDir dossier;
    ServiceRedactionContrat redaction{base(), dossier.path()};
    qint64 e = 0, contrat = 0;
};

TEST_F(DocumentsContratTest, GenerationStandardEtPatron)
{
    // No template exists yet, so generating without naming one falls back on the built-in text,
    // and modele_contrat_id stays NULL.
    EXPECT_EQ(redaction.genererContrat(contrat, std::nullopt), QStringLiteral("Contrat généré."));
    const QString clauses = colonne("clauses");
    // Even the built-in text is stored with its values escaped. The next check turns it back into
    // plain text and must find the original name again.
    EXPECT_TRUE(clauses.startsWith(QStringLiteral("CONTRAT DE TRAVAIL - CDD\n\nEntre l'employeur et Élodie 🧾 &lt;b&gt;x&lt;/b&gt;, ci-après")));
    EXPECT_TRUE(htmlVersTexte(clauses).contains(QStringLiteral("Élodie 🧾 <b>x</b>, ci-après")));
    EXPECT_TRUE(clauses.contains(QStringLiteral("Date de fin : 31/12/2025")));
    // The bonus is 0 and no trial period is set, so these lines are left out entirely and not
    // printed with a dash.
    EXPECT_FALSE(clauses.contains(QStringLiteral("Prime :")));
    EXPECT_FALSE(clauses.contains(QStringLiteral("Période d'essai")));
    EXPECT_EQ(colonne("modele_contrat_id"), "NULL");
    EXPECT_EQ(refus([&] { redaction.genererContrat(contrat, 999999); }), QStringLiteral("Patron introuvable."));
    // A template: values escaped, unknown placeholders kept, a value holding a placeholder inserted as is.
    service.creerVariable("CLAUSE", {}, QStringLiteral("{{SALAIRE}} <script>"));
    // Marked as the default, so the next generation picks it up although it still names no
    // template. The text covers a repeated placeholder, an unknown one and one with inner spaces,
    // which isn't recognised.
    service.creerPatron("P", "<p>{{EMPLOYE_NOM}} : {{SALAIRE}} / {{SALAIRE}} {{INCONNU}} {{ SALAIRE }} {{CLAUSE}}</p>", true);
    redaction.genererContrat(contrat, std::nullopt);
    const QString html = colonne("clauses");
    EXPECT_TRUE(html.startsWith(QStringLiteral("<p>&lt;b&gt;x&lt;/b&gt; : 1,250,000.00 "))) << html.toStdString();
    // The value of CLAUSE holds {{SALAIRE}} itself, and it must stay as written: replacement makes
    // a single pass and doesn't search the inserted values again.
    EXPECT_TRUE(html.contains(QStringLiteral("{{INCONNU}} {{ SALAIRE }} {{SALAIRE}} &lt;script&gt;</p>"))) << html.toStdString();
    EXPECT_NE(colonne("modele_contrat_id"), "NULL");
    // The run of paragraph ends, empty paragraphs and line break shrinks to one blank line.
    // Entities are decoded once: "&amp;lt;" becomes "&lt;" and not "<".
    EXPECT_EQ(htmlVersTexte(QStringLiteral("<p>a&nbsp;b</p>\n<p></p><p></p><br/>c &amp;lt;")), QStringLiteral("a b\n\nc &lt;"));
}

// Walks one contract through its signature states. Without generated text it can be neither sent
// nor signed, so generation has to come first.
TEST_F(DocumentsContratTest, SignatureModificationEtEnvoi)
{
    EXPECT_EQ(refus([&] { redaction.marquerEnvoye(contrat); }), QStringLiteral("Aucun contrat généré."));
    EXPECT_EQ(refus([&] { redaction.signerContrat(contrat, signatureDessinee(), QString()); }), QStringLiteral("Aucun contrat généré."));
    redaction.genererContrat(contrat, std::nullopt);
    const QString clauses = colonne("clauses");
    EXPECT_EQ(refus([&] { redaction.signerContrat(contrat, QStringLiteral("data:image/jpeg;base64,xx"), clauses); }),
              QStringLiteral("Signature invalide (format attendu : image PNG en base64)."));
    // The third argument is the text the signer has read. One extra character makes it differ from
    // the stored clauses, and the signature is refused.
    EXPECT_EQ(refus([&] { redaction.signerContrat(contrat, signatureDessinee(), clauses + u'x'); }),
              QStringLiteral("Le contrat a été modifié : relisez-le avant de signer."));
    // Neither refused signature may leave an image behind. A folder that was never created also
    // lists zero files, so the check holds in that case too.
    EXPECT_EQ(QDir(dossier.path() + QStringLiteral("/immobilier/signatures")).entryList(QDir::Files).size(), 0);
    EXPECT_EQ(redaction.signerContrat(contrat, signatureDessinee(), clauses), QStringLiteral("Contrat signé électroniquement."));
    const QString chemin = colonne("signature_chemin");
    EXPECT_TRUE(chemin.startsWith(QStringLiteral("immobilier/signatures/")));
    // The database keeps a path relative to the storage folder, so the folder has to be put in
    // front to open the file.
    const QImage png(dossier.path() + u'/' + chemin);
    EXPECT_EQ(png.size(), QSize(480, 200));
    EXPECT_EQ(refus([&] { redaction.marquerEnvoye(contrat); }), QStringLiteral("Ce contrat est déjà signé."));
    EXPECT_EQ(redaction.modifierClauses(contrat, QStringLiteral("<p onclick=\"x\">Nouveau</p>")),
              QStringLiteral("Contrat modifié. La signature précédente a été invalidée : une nouvelle signature est requise."));
    // After the edit the status is back to "genere", the signature path is NULL, shown as "n", and
    // the new text has been cleaned of its onclick attribute.
    EXPECT_EQ(colonne("CONCAT(signature_electronique_statut, '/', COALESCE(signature_chemin, 'n'), '/', clauses)"), QStringLiteral("genere/n/<p>Nouveau</p>"));
    EXPECT_TRUE(QFile::exists(dossier.path() + u'/' + chemin));  // the old evidence stays
    EXPECT_EQ(redaction.marquerEnvoye(contrat), QStringLiteral("Contrat marqué comme envoyé."));
    // The contract was sent but not signed, so there is no signature to drop. The message is the
    // short one and the status remains "envoye".
    EXPECT_EQ(redaction.modifierClauses(contrat, QStringLiteral("Autre")), QStringLiteral("Contrat modifié."));
    EXPECT_EQ(colonne("signature_electronique_statut"), QStringLiteral("envoye"));
    // Regenerating a signed contract clears its signature.
    redaction.signerContrat(contrat, signatureDessinee(), colonne("clauses"));
    redaction.genererContrat(contrat, std::nullopt);
    // "generen" is the status "genere" followed by "n" for a NULL signature date: regenerating
    // clears the date as well.
    EXPECT_EQ(colonne("CONCAT(signature_electronique_statut, COALESCE(signature_electronique_date, 'n'))"), QStringLiteral("generen"));
    EXPECT_EQ(refus([&] { redaction.modifierClauses(contrat, QStringLiteral("  ")); }), QStringLiteral("Le contenu est obligatoire."));
}

TEST_F(DocumentsContratTest, SignatureContreModification)
{
    redaction.genererContrat(contrat, std::nullopt);
    // Read before the race starts, like a signer who has the text open while someone else changes
    // it.
    const QString lues = colonne("clauses");
    const QString sig = signatureDessinee();
    const QString dir = dossier.path();
    const QStringList r = coursePostes(parametresBase(), 2, [&](BaseDonnees& db, int i) {
        ServiceRedactionContrat s(db, dir);
        if (i == 0)
            s.signerContrat(contrat, sig, lues);
        else
            s.modifierClauses(contrat, QStringLiteral("Texte changé"));
    });
    // Both orders end in the same state. If the signature comes first, the edit cancels it. If the
    // edit comes first, the text no longer matches what was read and the signature is refused.
    const QString etat = colonne("CONCAT(signature_electronique_statut, '/', clauses)");
    // Either signed then invalidated by the edit, or the signature refused after the edit: never a signed changed text.
    EXPECT_TRUE(etat == QStringLiteral("genere/Texte changé")) << etat.toStdString();
    // An empty result means the signature went through before the edit. Otherwise the refusal must
    // be this one and not a database error.
    if (!r.at(0).isEmpty()) {
        EXPECT_EQ(r.at(0), QStringLiteral("Le contrat a été modifié : relisez-le avant de signer."));
    }
}

TEST_F(DocumentsContratTest, PdfDuContrat)
{
    redaction.genererContrat(contrat, std::nullopt);
    // The PDF is made from plain text, so the stored clauses are decoded first. That is why
    // "<b>x</b>" must appear literally in the output below.
    QString texte = htmlVersTexte(colonne("clauses"));
    // Adds articles 0 to 79 to make the text long. Finding "Article 79" in the output later shows
    // that the end wasn't cut off.
    for (int i = 0; i < 80; ++i)
        texte += QStringLiteral("\nArticle %1 : clause accentuée é à ç.").arg(i);
    const QByteArray pdf = genererPdfContrat(texte);
    const QString chemin = dossier.path() + QStringLiteral("/contrat-1.pdf");
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    // Closing flushes the data to disk before the other programs read the file.
    f.close();
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), chemin});
    // Also fails when qpdf can't be started, so a machine without the tool doesn't pass silently.
    ASSERT_TRUE(qpdf.waitForFinished(30000));
    EXPECT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardOutput().toStdString();
    QProcess texteBrut;
    // The "-" makes pdftotext write to standard output, so the text can be read without a second
    // file.
    texteBrut.start(QStringLiteral("pdftotext"), {chemin, QStringLiteral("-")});
    ASSERT_TRUE(texteBrut.waitForFinished(30000));
    const QString sortie = QString::fromUtf8(texteBrut.readAllStandardOutput());
    EXPECT_TRUE(sortie.contains(QStringLiteral("1,250,000.00"))) << sortie.left(400).toStdString();
    EXPECT_TRUE(sortie.contains(QStringLiteral("Élodie")));
    EXPECT_TRUE(sortie.contains(QStringLiteral("<b>x</b>")));
    EXPECT_TRUE(sortie.contains(QStringLiteral("Article 79 : clause accentuée é à ç.")));
    // Optional: if this environment variable names a folder, the PDF is copied there for viewing.
    // QFile::copy doesn't overwrite, so an earlier copy stays in place.
    const QString copie = qEnvironmentVariable("CORVELLE_CAPTURES");
    if (!copie.isEmpty())
        QFile::copy(chemin, copie + QStringLiteral("/contrat-1.pdf"));
}

// A template deleted while a contract is generated from it, on any node: the generation or the deletion is
// refused, never a contract naming a deleted template.
TEST_F(DocumentsContratTest, PatronSupprimePendantUneGeneration)
{
    // Creates a template through the service and returns its id. MAX(id) is good enough because
    // nothing else inserts templates at that moment. The template isn't the default, so a
    // generation must name it.
    const auto patron = [&](const QString& nom) {
        service.creerPatron(nom, QStringLiteral("<p>{{EMPLOYE_NOM}}</p>"), false);
        return lireEntier(valeurSql(base(), QStringLiteral("SELECT MAX(id) FROM rh_modeles_contrat")));
    };
    const qint64 p0 = patron(QStringLiteral("Témoin"));
    redaction.genererContrat(contrat, p0);
    // Before any race, checks that a generation writes the guard row for the template it uses. A
    // deletion running at the same time can meet it there.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM gardes WHERE portee = 'rh_modeles_contrat' AND cle = :p"), {{"p", p0}}),
              "1");
    for (int tour = 0; tour < 6; ++tour) {
        const qint64 p = patron(QStringLiteral("Tour %1").arg(tour));
        const QStringList r = course(2, [&](BaseDonnees& b, int i) {
            if (i == 0)
                ServiceRedactionContrat(b).supprimerPatron(p);
            else
                ServiceRedactionContrat(b, dossier.path()).genererContrat(contrat, p);
        });
        const bool supprime = valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_modeles_contrat WHERE id = :p"), {{"p", p}}) == "0";
        // When the deletion wins, the contract still names the template of an earlier generation.
        // Comparing with this round's id tells the two cases apart.
        const bool genere = colonne("modele_contrat_id") == QString::number(p);
        // Exactly one of the two must hold. Both true would be a contract naming a deleted
        // template, and both false would mean that neither action took effect.
        EXPECT_NE(supprime, genere) << "tour " << tour << " : " << r.join(u'|').toStdString();
        // Picks the loser's result: index 1 is the generation if the template is gone, index 0 the
        // deletion if it is still there. The count in the message is 1 because the fixture has a
        // single contract.
        EXPECT_EQ(r.at(supprime ? 1 : 0), supprime ? QStringLiteral("Patron introuvable.")
                                                    : QStringLiteral("Impossible de supprimer ce patron : il est utilisé par 1 contrat(s)."))
            << "tour " << tour;
    }
}

} // namespace
