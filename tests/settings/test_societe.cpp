/*
 * Covers the company record and its lookup lists: loading, the limits and messages of the checks,
 * the values finally written, the access rights, and changes made by someone else during a save.
 * The fixture rebuilds the small data set before each test, with company 5 as the one being
 * edited. A save takes the company as it was loaded, along with the typed values. Refusals are
 * compared as text, where an empty text means saved, and the row is then read by SQL so that the
 * checks do not rely on the service's own reading.
 */
#include "settings/services/service_societe.h"

#include "settings/outils_test_reglages.h"
#include "support/suppression_tenue.h"

namespace {

class SocieteTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        // The companies are deleted first because they refer to sectors and countries by id. A
        // table name cannot be a bound parameter, so it is put into the SQL text.
        for (const char* table : {"societes", "secteurs_activite", "rh_pays"})
            base().executer(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
        // The rows are chosen to test the list: sectors 1 and 3 share the same ordre, so another
        // key has to decide between them, and the inactive sector 2 would come first if it were
        // not filtered out.
        base().executer(QStringLiteral("INSERT INTO secteurs_activite (id, libelle, actif, ordre) VALUES (1, 'Commerce', 1, 2), "
                                       "(2, 'Ancien', 0, 1), (3, 'Agro', 1, 2)"));
        base().executer(QStringLiteral("INSERT INTO rh_pays (id, code, nom) VALUES (1, 'CI', 'Côte d''Ivoire')"));
        base().executer(QStringLiteral("INSERT INTO societes (id, code, nom) VALUES (5, 'SOC', 'Première')"));
        connecterAvec({QStringLiteral("societe.view"), QStringLiteral("societe.edit")});
    }
    void TearDown() override { deconnecter(); }
    // Gives a set of values that passes the checks with the rows made in SetUp. Tests change what
    // they need on a copy, so a refusal can be traced to that change. The code is in lower case on
    // purpose, as saving converts it to capitals.
    static SaisieSociete valide()
    {
        SaisieSociete s;
        s.code = QStringLiteral("soc1");
        s.nom = QStringLiteral("Corvelle SA");
        s.delai = QStringLiteral("30");
        s.secteurId = 1;
        return s;
    }
    // Loads the company again for each save and returns the refusal, or an empty text on success.
    // The result of charger() is used without a test, so a company must exist and be readable; a
    // test that deletes it has to keep a copy loaded earlier and call the service itself.
    QString enregistrer(const SaisieSociete& s)
    {
        return refus([&] { service.enregistrerSociete(*service.charger(), s); });
    }
    Ligne stockee() { return base().requete(QStringLiteral("SELECT * FROM societes WHERE id = 5")).first(); }
    ServiceSociete service{base()};
};

TEST_F(SocieteTest, LectureEtListes)
{
    base().executer(QStringLiteral("INSERT INTO societes (id, code, nom, langue_defaut, delai_inactivite_caisse_minutes) "
                                   "VALUES (9, 'B', 'Deuxième', NULL, NULL)"));
    // There is no WHERE, so both companies change. The NULLs are there to see what loading puts in
    // their place.
    base().executer(QStringLiteral("UPDATE societes SET langue_defaut = NULL, delai_inactivite_caisse_minutes = NULL, "
                                   "secteur_activite_id = 3, pays_id = NULL"));
    const Societe s = *service.charger();
    // With companies 5 and 9 present, the one with the lower id is loaded.
    EXPECT_EQ(s.id, 5);
    EXPECT_EQ(s.nom, "Première");
    EXPECT_EQ(s.langueDefaut, "fr");
    // A NULL delay is read as 0, a value that cannot be typed back, since saving accepts 1 to
    // 1440.
    EXPECT_EQ(s.delaiInactiviteCaisseMinutes, 0);
    EXPECT_EQ(s.secteurActiviteId, 3);
    EXPECT_FALSE(s.paysId);
    EXPECT_FALSE(s.email);
    QStringList secteurs;
    for (const PaireIdLibelle& p : service.listerSecteurs())
        secteurs << p.libelle;
    // "Agro" has the higher id but comes first: both sectors have ordre 2, so the label decides.
    // "Ancien" is inactive and left out.
    EXPECT_EQ(secteurs, (QStringList{"Agro", "Commerce"}));
    EXPECT_EQ(service.listerPays().size(), 1);
    // The set-up does not create these models, so two of them must already be there; later tests
    // also rely on model 2.
    EXPECT_EQ(service.listerModelesEtats().size(), 2);
    base().executer(QStringLiteral("DELETE FROM societes"));
    EXPECT_FALSE(service.charger());
}

TEST_F(SocieteTest, ControlesDansLOrdre)
{
    // Gives the duplicate check something to find: " autre " becomes "AUTRE" once trimmed and put
    // in capitals.
    base().executer(QStringLiteral("INSERT INTO societes (id, code, nom) VALUES (9, 'AUTRE', 'Autre')"));
    // One message serves the bank name, account and SWIFT fields, although they are refused at
    // different lengths: 151, 61 and 21.
    const QString banque = QStringLiteral("Une information bancaire est trop longue.");
    const QString delai = QStringLiteral("Le délai d'inactivité doit être un entier entre 1 et 1440 minutes.");
    struct Cas { std::function<void(SaisieSociete&)> modifier; QString attendu; };
    // Most lengths are one over the limit. The address of 251 letters plus "@b.ci" makes 256 and
    // is otherwise well formed, so only its length can be refused. The name is measured before
    // trimming: 254 letters between two spaces make 256 and are refused, while 255 letters alone
    // pass in the last case. The 256 digits form a number, so that capital gets as far as the
    // length check. The ids 99 match no row.
    const Cas cas[] = {
        {[](SaisieSociete& s) { s.code = QStringLiteral("  "); }, "Le code de la société est obligatoire."},
        {[](SaisieSociete& s) { s.code = QString(51, u'c'); }, "Le code de la société est trop long (50 caractères maximum)."},
        {[](SaisieSociete& s) { s.nom = QStringLiteral(" "); }, "Le nom de la société est obligatoire."},
        {[](SaisieSociete& s) { s.nom = u' ' + QString(254, u'n') + u' '; }, "Le nom de la société est trop long."},
        {[](SaisieSociete& s) { s.secteurId.reset(); }, "Le secteur d'activité est obligatoire."},
        {[](SaisieSociete& s) { s.email = QStringLiteral("contact@corvelle"); }, "L'adresse e-mail n'est pas valide."},
        {[](SaisieSociete& s) { s.email = QStringLiteral("con tact@corvelle.ci"); }, "L'adresse e-mail n'est pas valide."},
        {[](SaisieSociete& s) { s.email = QString(251, u'a') + QStringLiteral("@b.ci"); },
         "L'adresse e-mail est trop longue (255 caractères maximum)."},
        {[](SaisieSociete& s) { s.telephone = QString(31, u'0'); }, "Le téléphone est trop long (30 caractères maximum)."},
        {[](SaisieSociete& s) { s.capital = QStringLiteral("dix millions"); }, "Le capital doit être un nombre."},
        {[](SaisieSociete& s) { s.capital = QStringLiteral("-5"); }, "Le capital ne peut pas être négatif."},
        {[](SaisieSociete& s) { s.capital = QString(256, u'1'); }, "Le capital est trop long (255 caractères maximum)."},
        {[](SaisieSociete& s) { s.siteWeb = QString(256, u'w'); }, "Le site internet est trop long (255 caractères maximum)."},
        {[](SaisieSociete& s) { s.rc = QString(101, u'r'); }, "Le registre de commerce est trop long (100 caractères maximum)."},
        {[](SaisieSociete& s) { s.banqueNom = QString(151, u'b'); }, banque},
        {[](SaisieSociete& s) { s.banqueCompte = QString(61, u'b'); }, banque},
        {[](SaisieSociete& s) { s.banqueSwift = QString(21, u'b'); }, banque},
        {[](SaisieSociete& s) { s.langue = QStringLiteral("FR"); }, "Langue invalide."},
        {[](SaisieSociete& s) { s.delai = QStringLiteral("0"); }, delai},
        {[](SaisieSociete& s) { s.delai = QStringLiteral("1441"); }, delai},
        {[](SaisieSociete& s) { s.delai = QStringLiteral("15.5"); }, delai},
        {[](SaisieSociete& s) { s.delai = QString(); }, delai},
        {[](SaisieSociete& s) { s.carte = QString(2001, u'c'); },
         "Le texte du verso de la carte de fidélité est trop long (2000 caractères maximum)."},
        {[](SaisieSociete& s) { s.paysId = 99; }, "Pays introuvable."},
        {[](SaisieSociete& s) { s.modeleEtatFinancierId = 99; }, "Modèle d'état financier introuvable."},
        {[](SaisieSociete& s) { s.secteurId = 99; }, "Secteur d'activité introuvable."},
        {[](SaisieSociete& s) { s.code = QStringLiteral(" autre "); }, "Ce code de société est déjà utilisé."},
        {[](SaisieSociete& s) { s.code = QString(3, u'x') + QStringLiteral("\n"); s.nom = QString(255, u'n'); }, QString()},
    };
    for (const Cas& c : cas) {
        // Starts again from valid values, so that one case's change does not carry over into the
        // next.
        SaisieSociete s = valide();
        c.modifier(s);
        EXPECT_EQ(enregistrer(s), c.attendu) << c.attendu.toStdString();
    }
    // Only the last case was saved. Its code "xxx" and line break is stored as "XXX", so line
    // breaks are trimmed like spaces.
    EXPECT_EQ(stockee().texte(u"code"), "XXX");
}

TEST_F(SocieteTest, ValeursEcrites)
{
    SaisieSociete s = valide();
    s.code = QStringLiteral("  soc-ci ");
    // Blank once trimmed, so it counts as not given: it is stored as NULL instead of failing the
    // address format check.
    s.email = QStringLiteral("  ");
    // Spaces between digits and a decimal comma are accepted as a number, yet the text is stored
    // as typed apart from the outer spaces.
    s.capital = QStringLiteral(" 1 500 000,50 ");
    s.delai = QStringLiteral(" 15 ");
    s.secteurId = 2; // inactive sectors are still accepted
    s.langue = QStringLiteral("en");
    s.paysId = 1;
    s.modeleEtatFinancierId = 2;
    s.carte = QStringLiteral("\n Merci \n");
    EXPECT_EQ(service.enregistrerSociete(*service.charger(), s), QStringLiteral("Informations de la société mises à jour."));
    const Ligne l = stockee();
    EXPECT_EQ(l.texte(u"code"), "SOC-CI");
    EXPECT_TRUE(l.estNul(u"email"));
    EXPECT_EQ(l.texte(u"capital"), "1 500 000,50");
    EXPECT_EQ(l.texte(u"delai_inactivite_caisse_minutes"), "15");
    EXPECT_EQ(l.texte(u"secteur_activite_id"), "2");
    EXPECT_EQ(l.texte(u"langue_defaut"), "en");
    EXPECT_EQ(l.texte(u"pays_id"), "1");
    EXPECT_EQ(l.texte(u"modele_etat_financier_id"), "2");
    EXPECT_EQ(l.texte(u"carte_fidelite_verso_texte"), "Merci");
    EXPECT_TRUE(l.estNul(u"telephone"));
    // Saving the same values again is still a success.
    EXPECT_EQ(enregistrer(s), QString());
}

// Puts each text from textesHostiles() into each listed field. Two outcomes are allowed: a refusal
// with a message expected for that field, or a stored value equal to the trimmed text. Anything
// altered, cut short or refused for another reason fails.
TEST_F(SocieteTest, TextesHostiles)
{
    // The pointer to member lets one loop fill a different field each time, and colonne names the
    // column where the value must end up. An empty refusAdmis, as for adresse, means that no text
    // may be refused.
    struct Champ { QString SaisieSociete::* membre; const char* colonne; QStringList refusAdmis; };
    const Champ champs[] = {
        {&SaisieSociete::code, "code", {"Le code de la société est trop long (50 caractères maximum)."}},
        {&SaisieSociete::nom, "nom", {"Le nom de la société est trop long."}},
        {&SaisieSociete::email, "email", {"L'adresse e-mail n'est pas valide."}},
        {&SaisieSociete::telephone, "telephone", {"Le téléphone est trop long (30 caractères maximum)."}},
        {&SaisieSociete::adresse, "adresse", {}},
        {&SaisieSociete::capital, "capital", {"Le capital doit être un nombre."}},
        {&SaisieSociete::siteWeb, "siteWeb", {"Le site internet est trop long (255 caractères maximum)."}},
        {&SaisieSociete::cnps, "numero_cnps_employeur", {"Le N° CNPS employeur est trop long (255 caractères maximum)."}},
        {&SaisieSociete::contribuable, "numero_contribuable", {"Le N° contribuable est trop long (255 caractères maximum)."}},
        {&SaisieSociete::rc, "registre_commerce", {"Le registre de commerce est trop long (100 caractères maximum)."}},
        {&SaisieSociete::banqueNom, "banque_nom", {"Une information bancaire est trop longue."}},
        {&SaisieSociete::banqueCompte, "banque_numero_compte", {"Une information bancaire est trop longue."}},
        {&SaisieSociete::banqueSwift, "banque_swift", {"Une information bancaire est trop longue."}},
        {&SaisieSociete::carte, "carte_fidelite_verso_texte",
         {"Le texte du verso de la carte de fidélité est trop long (2000 caractères maximum)."}},
    };
    int stockes = 0;
    for (const Champ& c : champs) {
        for (const QString& t : textesHostiles()) {
            SaisieSociete s = valide();
            s.*c.membre = t;
            const QString r = enregistrer(s);
            if (!r.isEmpty()) {
                EXPECT_TRUE(c.refusAdmis.contains(r)) << c.colonne << " : " << r.toStdString();
                // After a refusal the row still holds an earlier value, so there is nothing to
                // compare.
                continue;
            }
            // The code is the one field that is also put in capitals; the others are only trimmed.
            const QString attendu = c.membre == &SaisieSociete::code ? t.trimmed().toUpper() : t.trimmed();
            EXPECT_EQ(stockee().texte(QString::fromUtf8(c.colonne)), attendu) << c.colonne;
            ++stockes;
        }
    }
    // Refusing every text with an admitted message would pass the loop without testing storage, so
    // a minimum number of stored values is required.
    EXPECT_GT(stockes, 40);
}

TEST_F(SocieteTest, SocieteDisparueCodePrisEnCourseEtDroits)
{
    // Kept for the whole test, because the last step saves a company that can no longer be loaded.
    const Societe lue = *service.charger();
    // Another workstation takes the code between the check and the update.
    EXPECT_EQ(refusApresEcritureConcurrente(parametresBase(),
                                             QStringLiteral("INSERT INTO societes (code, nom) VALUES ('PRISE', 'Autre')"),
                                             [&](BaseDonnees& bd) {
                                                 // The typed "prise" meets the other company's
                                                 // 'PRISE' only after conversion to capitals. The
                                                 // service is built on the database handed to the
                                                 // callback, not on the fixture's. The late collision
                                                 // must give the same message as the ordinary check,
                                                 // not a raw database error.
                                                 SaisieSociete s = valide();
                                                 s.code = QStringLiteral("prise");
                                                 ServiceSociete(bd).enregistrerSociete(lue, s);
                                             }),
              QStringLiteral("Ce code de société est déjà utilisé."));
    EXPECT_EQ(stockee().texte(u"code"), "SOC");

    // The right to view is enough to load the company inside enregistrer(), but not to save it.
    connecterAvec({QStringLiteral("societe.view")});
    EXPECT_EQ(enregistrer(valide()), refusDroit);
    connecterAvec({QStringLiteral("societe.edit")});
    base().executer(QStringLiteral("DELETE FROM societes WHERE id = 5"));
    // Uses the copy loaded at the start, since enregistrer() would dereference an empty result
    // here. The user may edit, so the refusal is due to the missing row.
    EXPECT_EQ(refus([&] { service.enregistrerSociete(lue, valide()); }), QStringLiteral("Société introuvable."));
}

// The company saved while what it names is being deleted: the save waits, then is refused, and the company keeps what it had.
TEST_F(SocieteTest, ReferenceSupprimeePendantLEnregistrement)
{
    // One copy serves all the cases, because each save is refused and the company does not change
    // between them.
    const Societe lue = *service.charger();
    // Each case names a table the company refers to, the SQL that adds a row there, and the field
    // that receives its id. Using a new row leaves those made by the set-up in place for valide().
    struct Cas {
        const char* table;
        const char* insertion;
        std::function<void(SaisieSociete&, qint64)> choisir;
        QString attendu;
    };
    const Cas cas[] = {
        {"secteurs_activite", "INSERT INTO secteurs_activite (libelle, actif, ordre) VALUES ('Mines', 1, 3)",
         [](SaisieSociete& s, qint64 id) { s.secteurId = id; }, "Secteur d'activité introuvable."},
        {"rh_pays", "INSERT INTO rh_pays (code, nom) VALUES ('SN', 'Sénégal')", [](SaisieSociete& s, qint64 id) { s.paysId = id; },
         "Pays introuvable."},
        {"modeles_etats_financiers", "INSERT INTO modeles_etats_financiers (code, libelle) VALUES ('ESSAI', 'Essai')",
         [](SaisieSociete& s, qint64 id) { s.modeleEtatFinancierId = id; }, "Modèle d'état financier introuvable."},
    };
    for (const Cas& c : cas) {
        // The row is added in a transaction of its own, finished before the deletion and the save
        // compete for it. The transaction hands back the generated id, which both of them need.
        const qint64 id =
            base().transaction([&](ConnexionTransaction& cx) { return cx.executer(QString::fromUtf8(c.insertion)).dernierIdInsere; });
        // The table and id designate the row being deleted while the callback saves. The id was
        // valid when chosen, so the refusal shows that the reference is checked during the save
        // itself and not taken from an earlier reading.
        const QString r = ecritureDuranteSuppressionDe(parametresBase(), {QString::fromUtf8(c.table), id}, [&](BaseDonnees& b) {
            SaisieSociete s = valide();
            c.choisir(s, id);
            ServiceSociete(b).enregistrerSociete(lue, s);
        });
        EXPECT_EQ(r, c.attendu) << c.table;
        // A save that went through would have left "SOC1", the code from valide() in capitals.
        // Finding "SOC" shows that the refusal left no partial write behind.
        EXPECT_EQ(stockee().texte(u"code"), "SOC") << c.table;
    }
}

} // namespace
