#include "hr/services/service_redaction_contrat.h"

#include "hr/outils_test_rh.h"

namespace {

TEST(NettoyerHtml, CasDuSanitiseur)
{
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
    EXPECT_EQ(formaterMontantContrat(999.995), QStringLiteral("1,000.00"));
    EXPECT_EQ(formaterDateContrat(QStringLiteral("1990-05-07")), QStringLiteral("07/05/1990"));
    EXPECT_EQ(formaterDateContrat(std::nullopt), QStringLiteral("-"));
    EXPECT_EQ(remplirPatron(QStringLiteral("<p>{{EMPLOYE_NOM}}</p>"), {{"{{EMPLOYE_NOM}}", "<b>x</b> & 'y'"}}),
              QStringLiteral("<p>&lt;b&gt;x&lt;/b&gt; &amp; &#39;y&#39;</p>"));
}

class RedactionTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderTablesRh(base());
        for (const char* t : {"rh_modeles_contrat", "rh_variables_contrat_personnalisees"})
            base().executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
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
    service.creerPatron("B", "<script></script>", true);
    const Lignes p = service.listerPatrons();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p.first().texte(u"nom"), QStringLiteral("B"));
    EXPECT_EQ(p.first().texte(u"contenu"), QString());
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT SUM(par_defaut) FROM rh_modeles_contrat")), "1");
    service.modifierPatron(lireEntier(p.last().valeur(u"id")), "A", "<p>x</p>", true, true);
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT nom FROM rh_modeles_contrat WHERE par_defaut = 1")), "A");
    EXPECT_EQ(refus([&] { service.modifierPatron(999999, "A", "x", false, true); }), QStringLiteral("Patron introuvable."));

    struct Cas { QString jeton; QString attendu; };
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
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT description IS NULL FROM rh_variables_contrat_personnalisees")), "1");
    EXPECT_EQ(refus([&] { service.modifierVariable(999999, {}, {}); }), QStringLiteral("Variable introuvable."));
    deconnecter();
    connecterAvec({"rh.contrats.manage"});
    EXPECT_EQ(refus([&] { service.creerPatron("C", "x", false); }), refusDroit);
}

TEST_F(RedactionTest, ValeursDUnContrat)
{
    const qint64 dep = insererId(base(), QStringLiteral("INSERT INTO rh_departements (nom) VALUES ('Ventes')"));
    const qint64 serv = insererId(base(), QStringLiteral("INSERT INTO rh_services (nom, departement_id) VALUES ('Caisse', :d)"), {{"d", dep}});
    const qint64 poste = insererId(base(), QStringLiteral("INSERT INTO rh_postes (titre, service_id) VALUES ('Caissier', :s)"), {{"s", serv}});
    const qint64 e = employeDirect(base(), QStringLiteral("Koffi"), QStringLiteral("Awa"), QStringLiteral("date_naissance"), QStringLiteral("'1990-05-07'"));
    const qint64 t = insererId(base(), QStringLiteral("INSERT INTO rh_types_contrat (code, libelle) VALUES ('CDI', 'Durée indéterminée')"));
    const qint64 c = insererId(base(), QStringLiteral("INSERT INTO rh_contrats (employe_id, type_contrat_id, poste_id, date_debut, salaire, prime, periode_essai_mois, statut) "
                                                      "VALUES (:e, :t, :p, '2025-01-01', 350000, 0, 3, 'actif')"),
                               {{"e", e}, {"t", t}, {"p", poste}});
    service.creerVariable("PREAVIS", {}, {});
    base().executer(QStringLiteral("UPDATE magasins SET devise = 'FCFA'"));
    const QMap<QString, QString> v = service.chargerVariablesContrat(c, QDate(2026, 3, 5));
    EXPECT_EQ(v.size(), 20);
    EXPECT_EQ(v.value("{{DATE_FIN}}"), QStringLiteral("durée indéterminée"));
    EXPECT_EQ(v.value("{{PRIME}}"), QStringLiteral("-"));
    if (valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM magasins")) != "0")
        EXPECT_EQ(v.value("{{SALAIRE}}"), QStringLiteral("350,000.00 FCFA"));
    EXPECT_TRUE(v.value("{{SALAIRE}}").startsWith(QStringLiteral("350,000.00 ")));
    EXPECT_EQ(v.value("{{PERIODE_ESSAI}}"), QStringLiteral("3 mois"));
    EXPECT_EQ(v.value("{{EMPLOYE_DATE_NAISSANCE}}"), QStringLiteral("07/05/1990"));
    EXPECT_EQ(v.value("{{DEPARTEMENT}}"), QStringLiteral("Ventes"));
    EXPECT_EQ(v.value("{{TYPE_CONTRAT}}"), QStringLiteral("DURÉE INDÉTERMINÉE"));
    EXPECT_EQ(v.value("{{EMPLOYE_NOM_COMPLET}}"), QStringLiteral("Awa Koffi"));
    EXPECT_EQ(v.value("{{DATE_AUJOURDHUI}}"), QStringLiteral("05/03/2026"));
    EXPECT_EQ(v.value("{{PREAVIS}}"), QStringLiteral("-"));
    base().executer(QStringLiteral("UPDATE rh_contrats SET modele_contrat_id = 77 WHERE id = :c"), {{"c", c}});
    base().executer(QStringLiteral("INSERT INTO rh_modeles_contrat (id, nom, contenu) VALUES (77, 'M', 'x')"));
    EXPECT_EQ(refus([&] { service.supprimerPatron(77); }), QStringLiteral("Impossible de supprimer ce patron : il est utilisé par 1 contrat(s)."));
    EXPECT_EQ(refus([&] { service.chargerVariablesContrat(999999); }), QStringLiteral("Contrat introuvable."));
}

} // namespace
