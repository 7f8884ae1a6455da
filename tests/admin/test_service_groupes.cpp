/*
 * Checks who may create, change or delete user groups and which rights may be handed out, first on
 * plain functions and then through ServiceGroupes against a real database. The plain tests use
 * names, JSON texts and users built in memory. The fixture tests store groups and accounts as
 * rows, connect a user with chosen rights, then call the service and read the columns back. A
 * helper turns a refusal into its text, so one table can hold successes and failures side by side.
 * Several tables run in order on the same rows, so a later case can depend on what an earlier one
 * stored.
 */
#include "admin/services/droits_administration.h"
#include "admin/services/service_groupes.h"
#include "base_administration_test.h"

#include <atomic>
#include <thread>

namespace {

// These texts are compared whole, accents and full stop included, so a change of wording in the
// service makes the cases that use them fail.
const QString horsDroit = QStringLiteral("Vous n'avez pas le droit d'effectuer cette action.");
const QString reserve = QStringLiteral("Ce nom est réservé au système.");
const QString dejaPris = QStringLiteral("Un groupe porte déjà ce nom.");
const QString nonDetenu = QStringLiteral("Impossible d'ajouter une permission que vous ne possédez pas.");
const QString toutReserve = QStringLiteral("Seul un administrateur système peut accorder le droit system.all.");
const QString horsCatalogue = QStringLiteral("Certaines permissions ne sont pas autorisées.");

// Fills the id and nothing else. The service has to look up the stored name and rights by itself,
// so a case that passes with such a row shows that the other fields were not needed.
LigneGroupe ligne(qint64 id)
{
    LigneGroupe l;
    l.id = id;
    return l;
}

class ServiceGroupesTest : public BaseAdministrationTest {
protected:
    // The initialiser runs while the fixture is constructed, hence before GoogleTest calls SetUp.
    // A new fixture, and with it a new service, is made for each TEST_F.
    ServiceGroupes service{base()};
};

} // namespace

// ------------------------------------------------------------ names and rights

TEST(DroitsAdministrationTest, NomsDuGroupeSysteme)
{
    // "Sys  tème" becomes "SYS TEME": the inner blanks shrink to one but do not vanish, so the
    // name does not read SYSTEME, yet it is reserved. "sys" alone is reserved while "Sys admin" is
    // not, so starting with those letters is not enough.
    const std::tuple<QString, QString, bool, bool> cas[] = {
        // name, normalised, reads "SYSTEME", system group
        {"SYSTEME", "SYSTEME", true, true},
        {"  systeme ", "SYSTEME", true, true},
        {"Système", "SYSTEME", true, true},
        {"SYSTÈME", "SYSTEME", true, true},
        {"Systēme", "SYSTEME", true, true},   // an accent the folded test does not know
        {"Sys  tème", "SYS TEME", false, true},
        {"Administrateurs système", "ADMINISTRATEURS SYSTEME", false, true},
        {"sys", "SYS", false, true},
        {"Sys admin", "SYS ADMIN", false, false},
        {"Caisse", "CAISSE", false, false},
        {"", "", false, false},
    };
    // EXPECT rather than ASSERT lets the remaining names run after a failure, and the streamed
    // name tells which row failed.
    for (const auto& [nom, normalise, estSysteme, reserveSysteme] : cas) {
        EXPECT_EQ(normaliserNomSysteme(nom), normalise) << nom.toStdString();
        EXPECT_EQ(estNomSYSTEME(nom), estSysteme) << nom.toStdString();
        EXPECT_EQ(estNomReserveSysteme(nom), reserveSysteme) << nom.toStdString();
    }
}

TEST(DroitsAdministrationTest, QuiPeutAccorderQuoi)
{
    UtilisateurConnecte caissier;
    caissier.droits = {"caisse.view", "groups.edit"};
    UtilisateurConnecte puissant; // holds system.all without being a system administrator
    puissant.droits = {"system.all"};
    puissant.nomGroupe = QStringLiteral("Direction");
    UtilisateurConnecte super;
    super.profil = QStringLiteral("SupperAdmin");
    UtilisateurConnecte membre;
    membre.nomGroupe = QStringLiteral("  systeme ");
    UtilisateurConnecte presque;
    presque.profil = QStringLiteral("supperadmin"); // the profile is compared exactly

    // Either route makes an administrator: super has the exact profile and no group, membre has
    // the group name, accepted despite its case and outer blanks. puissant shows that holding
    // system.all is not such a route.
    EXPECT_FALSE(estAdministrateurSysteme(caissier));
    EXPECT_FALSE(estAdministrateurSysteme(puissant));
    EXPECT_TRUE(estAdministrateurSysteme(super));
    EXPECT_TRUE(estAdministrateurSysteme(membre));
    EXPECT_FALSE(estAdministrateurSysteme(presque));

    EXPECT_TRUE(peutAccorderDroit(caissier, "caisse.view"));
    EXPECT_FALSE(peutAccorderDroit(caissier, "stocks.view"));
    // The bar is not read as a choice between two rights: caissier holds caisse.view, yet the
    // joined key is refused.
    EXPECT_FALSE(peutAccorderDroit(caissier, "caisse.view|stocks.view"));
    EXPECT_FALSE(peutAccorderDroit(caissier, "system.all"));
    // system.all stands in for stocks.view, which puissant does not hold by name, but it does not
    // cover handing out system.all itself.
    EXPECT_TRUE(peutAccorderDroit(puissant, "stocks.view"));
    EXPECT_FALSE(peutAccorderDroit(puissant, "system.all"));
    EXPECT_TRUE(peutAccorderDroit(super, "system.all"));
    EXPECT_TRUE(peutAccorderDroit(membre, "system.all"));
}

TEST(DroitsAdministrationTest, SeulLeGroupeSYSTEMEFaitUnAdministrateur)
{
    // The administrator test is stricter than the naming rule: case and outer blanks are ignored,
    // accents are not. "Système" therefore gives no power here although estNomSYSTEME reads it as
    // the system name.
    const std::pair<const char*, bool> cas[] = {
        {"SYSTEME", true}, {" Systeme ", true}, {"systeme", true},
        {"Système", false}, {"SYSTÈME", false}, {"Systèmes d'information", false},
        {"Écosystème Ventes", false}, {"Administrateurs système", false}, {"SYS", false}, {"SYSTEMES", false},
    };
    for (const auto& [nom, administrateur] : cas) {
        UtilisateurConnecte u;
        u.nomGroupe = QString::fromUtf8(nom);
        // Neither system.all nor stocks.view is in this set and the profile is left at its
        // default, so a true result below can come from the group name alone.
        u.droits = {"groups.edit", "users.edit"};
        EXPECT_EQ(estAdministrateurSysteme(u), administrateur) << nom;
        EXPECT_EQ(estGroupeSystemeExact(u), administrateur) << nom;
        EXPECT_EQ(peutAccorderDroit(u, "system.all"), administrateur) << nom;
        EXPECT_EQ(peutAccorderDroit(u, "stocks.view"), administrateur) << nom;
        // Such names stay refused to new groups.
        EXPECT_TRUE(estNomReserveSysteme(u.nomGroupe)) << nom;
    }
}

TEST(EnsembleDroitsTest, LectureEtEcriture)
{
    // A missing value, an empty text, an object, broken JSON and a bare string read as no rights
    // instead of failing. In an array the first position of a duplicate is kept, so b.x, a.y, b.x
    // gives b.x, a.y; a number or a boolean becomes its text.
    const std::pair<std::optional<QString>, QStringList> lectures[] = {
        {std::nullopt, {}},
        {QString(), {}},
        {"{\"a\": 1}", {}},
        {"pas du json", {}},
        {"\"users.view\"", {}},
        {"[\"b.x\", \"a.y\", \"b.x\"]", {"b.x", "a.y"}},
        {"[1, true, \"c.z\"]", {"1", "true", "c.z"}},
    };
    for (const auto& [texte, attendu] : lectures)
        EXPECT_EQ(lireEnsembleDroits(texte), attendu) << texte.value_or("<null>").toStdString();

    EXPECT_EQ(ecrireEnsembleDroits({}), "[]");
    // Writing drops duplicates too, keeps the order of first appearance and puts no blank after
    // the comma. Tests further down compare the stored column with this exact form.
    EXPECT_EQ(ecrireEnsembleDroits({"users.view", "caisse.view", "users.view"}), "[\"users.view\",\"caisse.view\"]");
    // A quote, a backslash, an accent and a character that takes two UTF-16 units must all survive
    // the round trip.
    const QStringList etranges = {"a\"b", "c\\d", "é😀"};
    EXPECT_EQ(lireEnsembleDroits(ecrireEnsembleDroits(etranges)), etranges);
}

// ------------------------------------------------------------ listing and catalogue

TEST_F(ServiceGroupesTest, ListeAvecMembresEtDroits)
{
    // The duplicate is stored directly in the column, so it is the reading by the service that has
    // to drop it.
    const qint64 caisse = groupe(QStringLiteral("Caisse"), QStringLiteral("[\"caisse.view\",\"caisse.view\",\"ventes.negociation_total\"]"));
    // The third argument stores the group as already deleted, so it must be missing from the list.
    groupe(QStringLiteral("Fermé"), QStringLiteral("[]"), true);
    // The column holds an object instead of an array: the group is still listed, with no rights.
    const qint64 vide = groupe(QStringLiteral("Vide"), QStringLiteral("{}"));
    base().executer(QStringLiteral("UPDATE `groups` SET description = 'Caissiers' WHERE id = :id"), {{"id", caisse}});
    compte(QStringLiteral("a"), caisse);
    compte(QStringLiteral("b"), caisse, QVariant(), QStringLiteral("in"));
    EXPECT_EQ(resultat([&] { service.lister(); return QStringLiteral("ok"); }), horsDroit);
    // This also stores a group named Gestionnaires with one account in it, which explains the
    // third row of the list.
    connecterAvec({QStringLiteral("groups.view")});

    const QList<LigneGroupe> l = service.lister();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].id, caisse);
    EXPECT_EQ(l[0].description, QStringLiteral("Caissiers"));
    EXPECT_EQ(l[0].permissions, (QStringList{"caisse.view", "ventes.negociation_total"}));
    EXPECT_EQ(l[0].nb, 2); // inactive members count
    EXPECT_EQ(l[1].id, vide);
    EXPECT_FALSE(l[1].description.has_value());
    EXPECT_TRUE(l[1].permissions.isEmpty());
    EXPECT_EQ(l[1].nb, 0);
    EXPECT_EQ(l[2].name, "Gestionnaires");
    EXPECT_EQ(l[2].nb, 1);
}

TEST_F(ServiceGroupesTest, CatalogueLuUneFois)
{
    const CatalogueDroits c = service.chargerCatalogueDroits();
    ASSERT_FALSE(c.modules.isEmpty());
    EXPECT_TRUE(c.contient(QStringLiteral("users.view")));
    EXPECT_EQ(service.chargerCatalogueDroits().cles(), c.cles());
    // The empty set is within the catalogue and system.all counts as known. One unknown key is
    // enough to flag the whole set, and a key with a bar is looked up as it stands, not split in
    // two.
    EXPECT_FALSE(service.contientDroitsHorsCatalogue({}));
    EXPECT_FALSE(service.contientDroitsHorsCatalogue({"users.view", "system.all"}));
    EXPECT_TRUE(service.contientDroitsHorsCatalogue({"users.view", "users.fantome"}));
    EXPECT_TRUE(service.contientDroitsHorsCatalogue({"users.view|groups.view"}));
}

// ------------------------------------------------------------ delete

TEST_F(ServiceGroupesTest, SuppressionCas)
{
    // These three names are reserved without being the exact SYSTEME, so their refusal shows that
    // deletion follows the wide naming rule and not the strict one used for administrators.
    const qint64 accentue = groupe(QStringLiteral("Système"));
    const qint64 court = groupe(QStringLiteral("SYS"));
    const qint64 admins = groupe(QStringLiteral("Administrateurs système"));
    const qint64 inactifs = groupe(QStringLiteral("Inactifs"));
    const qint64 libre = groupe(QStringLiteral("Libre"));
    const qint64 ancien = groupe(QStringLiteral("Ancien"), QStringLiteral("[]"), true);
    // This account is inactive and still keeps its group from being deleted.
    compte(QStringLiteral("dormeur"), inactifs, QVariant(), QStringLiteral("in"));
    // The group whose members validate a safe's points.
    const qint64 validateurs = groupe(QStringLiteral("Validateurs"));
    // Emptied first so that exactly one row refers to the group: the expected message counts 1.
    base().executer(QStringLiteral("DELETE FROM coffres_forts"));
    base().executer(QStringLiteral("INSERT INTO coffres_forts (nom, groupe_validateur_id) VALUES ('Coffre A', :g)"), {{"g", validateurs}});
    connecterAvec({QStringLiteral("groups.delete")});

    LigneGroupe maquille = ligne(admins);
    maquille.name = QStringLiteral("Autre chose"); // the stored name decides
    // The rows run in order, and libre can be deleted once. A group stored as deleted and an id
    // that was never stored give the same answer, so the caller cannot tell them apart.
    const std::pair<LigneGroupe, QString> cas[] = {
        {ligne(accentue), "Le groupe système ne peut pas être supprimé."},
        {ligne(court), "Le groupe système ne peut pas être supprimé."},
        {maquille, "Le groupe système ne peut pas être supprimé."},
        {ligne(inactifs), "Ce groupe contient des utilisateurs : supprimez-les ou changez leur groupe d'abord."},
        {ligne(validateurs), "Suppression impossible : 1 autre(s) enregistrement(s) y font référence."},
        {ligne(ancien), "Groupe introuvable."},
        {ligne(777777), "Groupe introuvable."},
        {ligne(libre), "Groupe supprimé."},
        {ligne(libre), "Groupe introuvable."}, // already gone
    };
    for (const auto& [l, attendu] : cas)
        EXPECT_EQ(resultat([&] { return service.supprimer(l); }), attendu) << l.id;
    // Deletion marks the row and keeps it, which is why the column can still be read here.
    EXPECT_NE(colonne("groups", libre, "deleted_at"), "<null>");
    // Seven groups are stored above and connecterAvec adds one. Ancien was stored deleted and
    // Libre has just been, so 8 - 2 = 6 remain.
    EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM `groups` WHERE deleted_at IS NULL")), 6);
    base().executer(QStringLiteral("DELETE FROM coffres_forts"));
}

// ------------------------------------------------------------ create

TEST_F(ServiceGroupesTest, CreationCas)
{
    groupe(QStringLiteral("Ancien"), QStringLiteral("[]"), true);
    groupe(QStringLiteral("Caisse"));
    // The user holds neither stocks.view nor system.all; the two refusals about rights below
    // depend on that.
    connecterAvec({QStringLiteral("groups.create"), QStringLiteral("caisse.view"), QStringLiteral("ventes.negociation_total")});

    const QString ok = QStringLiteral("Groupe créé avec succès.");
    // The refused tries of "Vendeurs" come before the accepted one, otherwise they would end in
    // the duplicate message. The name limit counts characters, not bytes: 255 "é" take 510 bytes
    // in UTF-8 and pass, 256 "n" do not.
    const std::tuple<QString, QStringList, QString> cas[] = {
        {"systèmes", {}, reserve},
        {"  SYSTEME  ", {}, reserve},
        {"S Y S T E M E", {}, reserve},
        {"Systēme", {}, reserve},
        {"Équipe système", {}, reserve},
        {"   ", {}, "Le nom est obligatoire."},
        {QString(256, u'n'), {}, "Le nom est trop long."},
        {QString(2001, u'n'), {}, "Le nom est trop long."},
        {"Ancien", {}, dejaPris},          // a deleted group keeps its name
        {"CAISSE", {}, dejaPris},          // the database's comparison
        {"Vendeurs", {"caisse.fantome"}, horsCatalogue},
        {"Vendeurs", {"stocks.view"}, nonDetenu},
        {"Vendeurs", {"caisse.view", "system.all"}, toutReserve},
        {QString(255, u'é'), {}, ok},
        {"Vendeurs", {"ventes.negociation_total", "caisse.view", "ventes.negociation_total"}, ok},
    };
    for (const auto& [nom, droits, attendu] : cas)
        EXPECT_EQ(resultat([&] { return service.creer(nom, QString(), droits); }), attendu) << nom.left(30).toStdString();

    const Lignes l = base().requete(QStringLiteral("SELECT * FROM `groups` WHERE name = 'Vendeurs'"));
    ASSERT_EQ(l.size(), 1);
    // The third key passed repeated the first, so two are stored, in the order they were given.
    EXPECT_EQ(l[0].texte(u"permissions"), "[\"ventes.negociation_total\",\"caisse.view\"]");
    EXPECT_EQ(l[0].texte(u"source_creation"), "local");
    // A null QString is stored as SQL NULL, not as an empty text.
    EXPECT_TRUE(l[0].estNul(u"description"));
    EXPECT_FALSE(l[0].estNul(u"created_at"));
    // Caisse, the user's own group, the 255-character name and Vendeurs: the refused tries left no
    // row.
    EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM `groups` WHERE deleted_at IS NULL")), 4);
}

TEST_F(ServiceGroupesTest, CreationTexteHostileEnregistreTelQuel)
{
    connecterAvec({QStringLiteral("groups.create")});
    // A quote, a backslash, a colon followed by a letter, which looks like a named placeholder,
    // and a four-byte character must reach the column unchanged.
    const QString nom = QStringLiteral("O'Brien \\ \"x\" :x 😀");
    const QString description = QString(1990, u'd') + QStringLiteral("'\\:x 😀 fin");
    // The outer blanks and the tab are trimmed from the name, so the column equals nom.
    EXPECT_EQ(service.creer(QStringLiteral("  ") + nom + QStringLiteral("\t"), description, {}), "Groupe créé avec succès.");
    const Lignes l = base().requete(QStringLiteral("SELECT * FROM `groups` WHERE source_creation = 'local'"));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].texte(u"name"), nom);
    EXPECT_EQ(l[0].texte(u"description"), description);
    EXPECT_EQ(l[0].texte(u"permissions"), "[]");
    // This limit counts bytes: 70000 "x" exceed 65535, while the description of about 2000
    // characters above is accepted.
    EXPECT_EQ(resultat([&] { return service.creer(QStringLiteral("Long"), QString(70000, u'x'), {}); }),
              "La description est trop longue (65535 octets maximum).");
}

TEST_F(ServiceGroupesTest, AdministrateurAccordeTout)
{
    const qint64 systeme = groupe(QStringLiteral("SYSTEME"), QStringLiteral("[\"system.all\"]"));
    connecter(compte(QStringLiteral("admin"), systeme), {QStringLiteral("groups.create")});
    EXPECT_EQ(service.creer(QStringLiteral("Direction"), QString(), {"system.all", "stocks.view"}), "Groupe créé avec succès.");
    // Holding system.all without being a system administrator is not enough to hand it out.
    const qint64 direction = base().requete(QStringLiteral("SELECT id FROM `groups` WHERE name = 'Direction'")).first().texte(u"id").toLongLong();
    // groups.create is the one right passed here, yet comptabilite.view is granted below: the
    // system.all stored in the Direction group counts as held by its member.
    connecter(compte(QStringLiteral("directeur"), direction), {QStringLiteral("groups.create")});
    EXPECT_EQ(service.creer(QStringLiteral("Adjoints"), QString(), {"stocks.view", "comptabilite.view"}), "Groupe créé avec succès.");
    EXPECT_EQ(resultat([&] { return service.creer(QStringLiteral("Copie"), QString(), {"system.all"}); }), toutReserve);
}

// ------------------------------------------------------------ update

TEST_F(ServiceGroupesTest, ModificationCas)
{
    const qint64 systeme = groupe(QStringLiteral("Système"), QStringLiteral("[\"system.all\"]"));
    const qint64 caisse = groupe(QStringLiteral("Caisse"), QStringLiteral("[\"caisse.view\",\"stocks.view\"]"));
    const qint64 perime = groupe(QStringLiteral("Périmé"), QStringLiteral("[\"caisse.view\",\"module.disparu\"]"));
    groupe(QStringLiteral("Ventes"));
    const qint64 supprime = groupe(QStringLiteral("Supprimé"), QStringLiteral("[]"), true);
    // The group made for this user becomes mien. It is the user's own, so emptying it is refused
    // while emptying another group is accepted.
    const UtilisateurConnecte moi = connecterAvec({QStringLiteral("groups.edit"), QStringLiteral("caisse.view")});
    const qint64 mien = *moi.groupeId;

    const QString ok = QStringLiteral("Groupe mis à jour.");
    // The rows build on each other: Périmé is refused while it keeps the unknown key and accepted
    // without it. What matters is what gets added: stocks.view, already in Caisse, may stay
    // although the user does not hold it, while comptabilite.view, new there, is refused.
    const std::tuple<const char*, qint64, QString, QStringList, QString> cas[] = {
        {"groupe système", systeme, "Système", {"system.all"}, "Seul un administrateur système peut modifier ce groupe."},
        {"renommé en système", caisse, "Sys", {"caisse.view"}, reserve},
        {"nom vide", caisse, "  ", {"caisse.view"}, "Le nom est obligatoire."},
        {"nom trop long", caisse, QString(256, u'x'), {"caisse.view"}, "Le nom est trop long."},
        {"nom d'un autre", caisse, "ventes", {"caisse.view"}, dejaPris},
        {"nom d'un supprimé", caisse, "Supprimé", {"caisse.view"}, dejaPris},
        {"droit hors catalogue gardé", perime, "Périmé", {"caisse.view", "module.disparu"}, horsCatalogue},
        {"droit hors catalogue retiré", perime, "Périmé", {"caisse.view"}, ok},
        {"vider son groupe", mien, "Gestionnaires", {}, "Impossible de retirer toutes les permissions de votre propre groupe."},
        {"ajouter à son groupe un droit non détenu", mien, "Gestionnaires", {"groups.edit", "caisse.view", "stocks.view"}, nonDetenu},
        {"ajouter ailleurs un droit non détenu", caisse, "Caisse", {"caisse.view", "stocks.view", "comptabilite.view"}, nonDetenu},
        {"accorder system.all", caisse, "Caisse", {"caisse.view", "system.all"}, toutReserve},
        {"garder ailleurs un droit non détenu", caisse, "Caisse", {"stocks.view"}, ok},
        {"retirer de son groupe", mien, "Gestionnaires", {"groups.edit"}, ok},
        {"vider un autre groupe", caisse, "Caisse 2", {}, ok},
        {"groupe supprimé", supprime, "Supprimé", {}, "Groupe introuvable."},
        {"groupe disparu", 888888, "X", {}, "Groupe introuvable."},
    };
    // The description is passed with outer blanks and the column ends as "Note", so it is trimmed
    // before it is stored.
    for (const auto& [nomCas, id, nom, droits, attendu] : cas)
        EXPECT_EQ(resultat([&] { return service.modifier(ligne(id), nom, QStringLiteral(" Note "), droits); }), attendu) << nomCas;

    EXPECT_EQ(colonne("groups", caisse, "name"), "Caisse 2");
    EXPECT_EQ(colonne("groups", caisse, "permissions"), "[]");
    EXPECT_EQ(colonne("groups", caisse, "description"), "Note");
    EXPECT_EQ(colonne("groups", mien, "permissions"), "[\"groups.edit\"]");
    // The first case was refused before any write, so the system group keeps its rights.
    EXPECT_EQ(colonne("groups", systeme, "permissions"), "[\"system.all\"]");
}

TEST_F(ServiceGroupesTest, GroupeSystemeGardeSonNom)
{
    const qint64 systeme = groupe(QStringLiteral("SYSTEME"), QStringLiteral("[\"system.all\"]"));
    groupe(QStringLiteral("Caisse"));
    // A SupperAdmin outside the system group is a system administrator too.
    connecter(compte(QStringLiteral("super"), QVariant(), QStringLiteral("SupperAdmin")), {QStringLiteral("groups.edit")});
    // The new name is dropped without an error while the rights and the description are saved, so
    // a success here does not mean that the name changed.
    EXPECT_EQ(service.modifier(ligne(systeme), QStringLiteral("Autre nom"), QString(), {"system.all", "users.view"}), "Groupe mis à jour.");
    EXPECT_EQ(colonne("groups", systeme, "name"), "SYSTEME");
    EXPECT_EQ(colonne("groups", systeme, "permissions"), "[\"system.all\",\"users.view\"]");
    EXPECT_EQ(colonne("groups", systeme, "description"), "<null>");
    // The name is still checked although it would not be stored: a blank one and one that belongs
    // to another group are both refused.
    EXPECT_EQ(resultat([&] { return service.modifier(ligne(systeme), QStringLiteral(" "), QString(), {"system.all"}); }),
              "Le nom est obligatoire.");
    EXPECT_EQ(resultat([&] { return service.modifier(ligne(systeme), QStringLiteral("caisse"), QString(), {"system.all"}); }), dejaPris);
}

TEST_F(ServiceGroupesTest, ChaqueOperationExigeSonDroit)
{
    const qint64 g = groupe(QStringLiteral("Cible"));
    // A user is connected and holds a groups right, so the refusals concern the right of each
    // action and not a missing session.
    connecterAvec({QStringLiteral("groups.view")});
    EXPECT_EQ(resultat([&] { return service.creer(QStringLiteral("Nouveau"), {}, {}); }), horsDroit);
    EXPECT_EQ(resultat([&] { return service.modifier(ligne(g), QStringLiteral("Cible"), {}, {}); }), horsDroit);
    EXPECT_EQ(resultat([&] { return service.supprimer(ligne(g)); }), horsDroit);
    EXPECT_EQ(colonne("groups", g, "deleted_at"), "<null>");
}

// Another workstation creates the same name between the check and the write.
TEST_F(ServiceGroupesTest, DoublonVuParLIndexUnique)
{
    connecterAvec({QStringLiteral("groups.create")});
    std::atomic<bool> insere{false};
    QString r;
    // The lambda runs once per workstation with its own connection b, and the returned texts are
    // empty for a workstation that ended without an error.
    const QStringList postes = course(2, [&](BaseDonnees& b, int i) {
        if (i == 0) {
            b.transaction([&](ConnexionTransaction& c) {
                c.executer(QStringLiteral("INSERT INTO `groups` (name, created_at, updated_at) VALUES ('Livreurs', NOW(), NOW())"));
                // Raised after the INSERT but before the commit, so the other workstation starts
                // while the row exists and is not yet visible to it.
                insere = true;
                // Keeps the transaction open long enough for the service to pass its own name
                // check and reach its INSERT, which then meets the unique index.
                std::this_thread::sleep_for(std::chrono::milliseconds(800));
            });
            return;
        }
        // Without this wait the service could store the name first, and the case would no longer
        // be tested.
        while (!insere)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        r = resultat([&] { return ServiceGroupes(b).creer(QStringLiteral("Livreurs"), {}, {}); });
    });
    // On one server the creation waits for the other row; on another node it may commit first, the other then refused.
    if (nombreNoeuds() == 1) {
        EXPECT_EQ(postes.at(0), QString());
    }
    // Exactly one side wins: the service reports the duplicate if, and only if, the direct insert
    // went through.
    EXPECT_EQ(r == dejaPris, postes.at(0).isEmpty()) << r.toStdString() << " | " << postes.at(0).toStdString();
    EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM `groups` WHERE name = 'Livreurs'")), 1);
}
