/*
 * Checks the employee service against a real test database: field controls, automatic and typed
 * matricules, the trash, paging and search, rights, and the departments, services and positions
 * employees are attached to. Each test starts from emptied HR tables and a session holding the HR
 * rights, builds a FicheEmploye, passes it to the service and compares the French message returned
 * or refused. Direct SQL prepares states the tests need and verifies what was stored. The race
 * tests give each simulated workstation its own connection and service, because their subject is
 * what happens between concurrent transactions.
 */
#include "hr/services/service_employes.h"

#include "hr/outils_test_rh.h"

#include <thread>

namespace {

// Shared state is the database and the current session. SetUp resets both, and TearDown logs out
// so that rights do not leak into the next test.
class EmployesTest : public TestAvecBase {
protected:
    void SetUp() override
    {
        TestAvecBase::SetUp();
        viderTablesRh(base());
        connecterAvec(droitsRh);
    }
    void TearDown() override { deconnecter(); }
    // Smallest record the service accepts: a last name and a first name. It is static so that the
    // race lambdas can call it from their threads without capturing the fixture.
    static FicheEmploye fiche(const QString& nom, const QString& prenom = QStringLiteral("Awa"))
    {
        FicheEmploye f;
        f.nom = nom;
        f.prenom = prenom;
        return f;
    }
    ServiceEmployes service{base()};
};

// A record with several faults is refused for the first one in the order of controls, and a
// refused record must leave no trace.
TEST_F(EmployesTest, ControlesDansLOrdre)
{
    struct Cas {
        std::function<void(FicheEmploye&)> modifier;
        QString attendu;
    };
    // Two rows carry two faults to pin the order: a bad birth date is reported before a bad
    // departure date, and an unknown department before an unknown position. Lengths sit one above
    // the limit (256 for 255, 51 for 50), and a departure one day before hiring is already
    // refused. "2024-2-3" shows that month and day need two digits.
    const Cas cas[] = {
        {[](FicheEmploye& f) { f.prenom = QStringLiteral("  "); }, "Le nom et le prénom sont obligatoires."},
        {[](FicheEmploye& f) { f.nom = QString(256, u'n'); }, "Le nom ou le prénom est trop long."},
        {[](FicheEmploye& f) { f.numeroCnps = QString(51, u'1'); },
         "Le matricule ou le numéro CNPS est trop long (50 caractères maximum)."},
        {[](FicheEmploye& f) { f.sexe = QStringLiteral("X"); }, "Sexe invalide."},
        {[](FicheEmploye& f) { f.situationMatrimoniale = QStringLiteral("Marie"); }, "Situation matrimoniale invalide."},
        {[](FicheEmploye& f) { f.statut = QString(); }, "Statut invalide."},
        // "1,5", a word or an empty field reach the service as -1.
        {[](FicheEmploye& f) { f.nombreEnfants = -1; }, "Le nombre d'enfants ne peut pas être négatif."},
        {[](FicheEmploye& f) { f.email = QStringLiteral("a@b"); }, "L'adresse e-mail est invalide."},
        {[](FicheEmploye& f) { f.dateNaissance = QStringLiteral("2024-02-30"); f.dateDepart = QStringLiteral("x"); },
         "La date de naissance est invalide (AAAA-MM-JJ)."},
        {[](FicheEmploye& f) { f.dateNaissance = QStringLiteral("2024-2-3"); }, "La date de naissance est invalide (AAAA-MM-JJ)."},
        {[](FicheEmploye& f) { f.dateEmbauche = QStringLiteral("2023-13-01"); }, "La date d'embauche est invalide (AAAA-MM-JJ)."},
        {[](FicheEmploye& f) { f.dateEmbauche = QStringLiteral("2026-12-01"); f.dateDepart = QStringLiteral("2020-01-01"); },
         "La date de départ ne peut pas précéder la date d'embauche."},
        {[](FicheEmploye& f) { f.dateEmbauche = QStringLiteral("2026-12-01"); f.dateDepart = QStringLiteral("2026-11-30"); },
         "La date de départ ne peut pas précéder la date d'embauche."},
        {[](FicheEmploye& f) { f.departementId = 999; f.posteId = 998; }, "Département introuvable."},
        {[](FicheEmploye& f) { f.responsableId = 997; }, "Responsable introuvable."},
        {[](FicheEmploye& f) { f.userId = 996; }, "Utilisateur introuvable."},
    };
    for (const Cas& c : cas) {
        // A fresh valid record for each case, so that one fault does not carry over into the next.
        FicheEmploye f = fiche(QStringLiteral("Koffi"));
        c.modifier(f);
        EXPECT_EQ(refus([&] { service.enregistrerFiche(f); }), c.attendu);
    }
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_employes")), "0");
    // The counter is still at 0, so no number was drawn for a refused record.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT dernier FROM rh_compteur_matricule")), "0");
}

TEST_F(EmployesTest, MatriculesAutomatiquesEtSaisis)
{
    EXPECT_EQ(service.enregistrerFiche(fiche(QStringLiteral("Koffi"))),
              QStringLiteral("Employé créé avec succès (matricule EMP-00001)."));
    // The typed matricule is stored trimmed. It is this employee's second row but claims number 3,
    // ahead of the automatic sequence.
    FicheEmploye saisi = fiche(QStringLiteral("Yao"));
    saisi.matricule = QStringLiteral(" EMP-00003 ");
    EXPECT_EQ(service.enregistrerFiche(saisi), QStringLiteral("Employé créé avec succès (matricule EMP-00003)."));
    // EMP-00003 is taken by hand: the next automatic number skips it.
    EXPECT_EQ(service.enregistrerFiche(fiche(QStringLiteral("Aka"))), QStringLiteral("Employé créé avec succès (matricule EMP-00004)."));
    // Only the name changes; the record still carries EMP-00003, and a typed duplicate is refused
    // instead of being replaced by a free number.
    saisi.nom = QStringLiteral("Autre");
    EXPECT_EQ(refus([&] { service.enregistrerFiche(saisi); }), QStringLiteral("Ce matricule est déjà utilisé."));
    // After the highest id 99999 the number takes six digits.
    base().executer(QStringLiteral("INSERT INTO rh_employes (id, matricule, nom, prenom, created_at) VALUES (99999, 'X', 'Haut', 'Id', NOW())"));
    // The draw follows the highest id as well as the counter: 99999 + 1 = 100000. Five digits is a
    // minimum width, so the number is neither cut nor wrapped.
    EXPECT_EQ(service.enregistrerFiche(fiche(QStringLiteral("Zan"))), QStringLiteral("Employé créé avec succès (matricule EMP-100000)."));
}

// An employee in the trash still holds its e-mail and its user account, so neither can be given to
// someone else while a restore remains possible.
TEST_F(EmployesTest, UniciteCorbeilleComprise)
{
    const qint64 user = insererId(base(), QStringLiteral("INSERT INTO users (name, created_at) VALUES ('u1', NOW())"));
    FicheEmploye a = fiche(QStringLiteral("Koffi"));
    a.email = QStringLiteral("  k@ex.ci ");
    a.userId = user;
    service.enregistrerFiche(a);
    const qint64 id = service.listerEmployes(false, 0, {}).lignes.first().id;
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT email FROM rh_employes WHERE id = :i"), {{"i", id}}), "k@ex.ci");
    // Moves the row to the trash without erasing it, which is why the two checks below still find
    // a conflict.
    service.supprimerEmploye(id);
    FicheEmploye b = fiche(QStringLiteral("Yao"));
    b.email = QStringLiteral("k@ex.ci");
    EXPECT_EQ(refus([&] { service.enregistrerFiche(b); }), QStringLiteral("Cette adresse e-mail est déjà utilisée par un autre employé."));
    // The e-mail is cleared so that the next refusal can only come from the user link.
    b.email.clear();
    b.userId = user;
    EXPECT_EQ(refus([&] { service.enregistrerFiche(b); }), QStringLiteral("Cet utilisateur est déjà lié à un autre employé."));
}

TEST_F(EmployesTest, ModificationCorbeilleEtRestauration)
{
    service.enregistrerFiche(fiche(QStringLiteral("Koffi")));
    const qint64 id = service.listerEmployes(false, 0, {}).lignes.first().id;
    // The loaded record carries the employee's identity, so saving it updates that row instead of
    // creating another.
    FicheEmploye f = service.chargerFiche(id);
    EXPECT_EQ(f.matricule, "EMP-00001");
    f.matricule.clear(); // a blank matricule keeps the stored one
    f.nombreEnfants = 2;
    f.responsableId = id;
    EXPECT_EQ(refus([&] { service.enregistrerFiche(f); }), QStringLiteral("Un employé ne peut pas être son propre responsable."));
    // The refused save changed nothing in the record held here; removing the self-reference is
    // enough to make it acceptable.
    f.responsableId.reset();
    EXPECT_EQ(service.enregistrerFiche(f), QStringLiteral("Employé mis à jour."));
    EXPECT_EQ(service.chargerFiche(id).matricule, "EMP-00001");
    EXPECT_EQ(service.chargerFiche(id).nombreEnfants, 2);
    EXPECT_EQ(service.supprimerEmploye(id), QStringLiteral("Employé supprimé."));
    // Deletion looks only among active employees, so a second one finds nothing even though the
    // row still exists.
    EXPECT_EQ(refus([&] { service.supprimerEmploye(id); }), QStringLiteral("Employé introuvable."));
    // A record trashed by another workstation after the form opened is not saved as a success.
    EXPECT_EQ(refus([&] { service.enregistrerFiche(f); }), QStringLiteral("Employé introuvable."));
    EXPECT_EQ(refus([&] { service.chargerFiche(id); }), QStringLiteral("Employé introuvable."));
    // The first argument selects the trash instead of the active employees.
    EXPECT_EQ(service.listerEmployes(true, 0, {}).total, 1);
    EXPECT_EQ(service.restaurerEmploye(id), QStringLiteral("Employé restauré."));
    // The mirror of the double deletion: once restored, the employee is no longer in the trash.
    EXPECT_EQ(refus([&] { service.restaurerEmploye(id); }), QStringLiteral("Employé introuvable dans la corbeille."));
}

// Pages hold 20 rows and are numbered from 0. The 21 matching employees therefore fill page 0 and
// leave one on page 1.
TEST_F(EmployesTest, PagesEtRecherche)
{
    // Two-digit padding makes alphabetical and numeric order agree, so Nom00 is expected first.
    for (int i = 0; i < 21; ++i)
        employeDirect(base(), QStringLiteral("Nom%1").arg(i, 2, 10, QChar(u'0')));
    // A name holding both LIKE wildcards. Without escaping, a search for "%_" would match all 22
    // employees instead of this one.
    employeDirect(base(), QStringLiteral("Cent%_"), QStringLiteral("Awa"));
    // The lower-case search finds "Nom00" to "Nom20", so case does not matter.
    const PageEmployes p0 = service.listerEmployes(false, 0, QStringLiteral("nom"));
    EXPECT_EQ(p0.total, 21);
    EXPECT_EQ(p0.lignes.size(), 20);
    EXPECT_EQ(service.listerEmployes(false, 1, QStringLiteral("nom")).lignes.size(), 1);
    // A search made only of spaces counts as no filter: 21 + 1 = 22 employees.
    EXPECT_EQ(service.listerEmployes(false, 0, QStringLiteral("   ")).total, 22);
    // "%" and "_" are found as typed.
    EXPECT_EQ(service.listerEmployes(false, 0, QStringLiteral("%_")).total, 1);
    EXPECT_EQ(p0.lignes.first().nomComplet, "Awa Nom00");
}

TEST_F(EmployesTest, TextesHostilesStockesTelsQuels)
{
    for (const QString& t : textesHostiles()) {
        // Names are cut to 255 so that the length control does not refuse them; the address takes
        // the whole text.
        FicheEmploye f = fiche(t.left(255), t.left(255));
        f.adresse = t;
        const QString r = refus([&] { service.enregistrerFiche(f); });
        EXPECT_TRUE(r.isEmpty()) << r.toStdString();
    }
    // Ordered by id to follow insertion, so row i can be compared with text i.
    const Lignes l = base().requete(QStringLiteral("SELECT nom, adresse FROM rh_employes ORDER BY id"));
    // Must stop the test on a mismatch, as the loop indexes both lists with the same i.
    ASSERT_EQ(l.size(), textesHostiles().size());
    for (int i = 0; i < l.size(); ++i) {
        // Same order as on the way in: the test cuts to 255, then the service trims. Beyond that
        // trim, the text must come back unchanged.
        EXPECT_EQ(l[i].texte(u"nom"), textesHostiles()[i].left(255).trimmed());
        EXPECT_EQ(l[i].texte(u"adresse"), textesHostiles()[i].trimmed());
    }
}

TEST_F(EmployesTest, CourseHuitMatriculesEtSaisieDouble)
{
    // Eight workstations create an employee at once without typing a matricule. Each thread builds
    // its own service on the connection it receives.
    const QStringList r = coursePostes(parametresBase(), 8, [](BaseDonnees& b, int i) {
        ServiceEmployes s(b);
        s.enregistrerFiche(fiche(QStringLiteral("Course%1").arg(i)));
    });
    // A list of eight empty strings: no workstation was refused.
    EXPECT_EQ(r, QStringList(8)) << r.join(" | ").toStdString();
    // Counting distinct values shows that no number was drawn twice.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(DISTINCT matricule) FROM rh_employes WHERE matricule LIKE 'EMP-%'")), "8");
    // Both workstations send the same typed matricule and e-mail, so only one record can be
    // created.
    const QStringList d = courseDeuxPostes(parametresBase(), [](BaseDonnees& b) {
        ServiceEmployes s(b);
        FicheEmploye f = fiche(QStringLiteral("Double"));
        f.matricule = QStringLiteral("M-1");
        f.email = QStringLiteral("d@ex.ci");
        return s.enregistrerFiche(f);
    });
    EXPECT_EQ(d.count(QString()), 1);
    // The loser collides on both values, and either message is accepted because the one reported
    // can depend on timing.
    EXPECT_TRUE(d.contains(QStringLiteral("Ce matricule est déjà utilisé.")) || d.contains(QStringLiteral("Cette adresse e-mail est déjà utilisée par un autre employé.")))
        << d.join(" | ").toStdString();
}

// The next automatic matricule, typed on another workstation that commits
// first: the user who typed none gets the one after, not a refusal.
TEST_F(EmployesTest, MatriculeTireRetireSiUnAutrePosteLePrendAvant)
{
    // Gives MAX(id) a value: on an empty table it would be NULL, and GREATEST would then return
    // NULL too.
    service.enregistrerFiche(fiche(QStringLiteral("Kone")));
    const auto matricule = [](qint64 n) { return QStringLiteral("EMP-%1").arg(n, 5, 10, QChar(u'0')); };
    // Predicts the number the service would draw next, one above the larger of the counter and the
    // highest id. With both at 1, for example, it is 2, hence EMP-00002.
    const qint64 prochain = lireEntier(valeurSql(base(), QStringLiteral(
        "SELECT GREATEST((SELECT dernier FROM rh_compteur_matricule WHERE id = 1), (SELECT MAX(id) FROM rh_employes)) + 1")));
    // Written by the second workstation's thread and read only after course has returned.
    QString resultat;
    const QStringList r = course(2, [&](BaseDonnees& b, int i) {
        // The first workstation plays the user who types the number. It inserts by direct SQL, so
        // the service's counter does not move and its draw still aims at the same matricule.
        if (i == 0) {
            b.transaction([&](ConnexionTransaction& cx) {
                cx.executer(QStringLiteral("INSERT INTO rh_employes (matricule, nom, prenom, created_at) VALUES (:m, 'Saisi', 'Yao', NOW())"),
                            {{"m", matricule(prochain)}});
                // The transaction stays open during the sleep, with the row inserted but not
                // committed.
                std::this_thread::sleep_for(std::chrono::milliseconds(400)); // the draw waits on the typed row
            });
            return;
        }
        // Starts the draw after the insert and well before the commit: 100 ms against 400 ms
        // leaves about 300 ms of overlap.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        resultat = ServiceEmployes(b).enregistrerFiche(fiche(QStringLiteral("Aka")));
    });
    // In every topology the user who typed nothing must not be refused.
    EXPECT_EQ(r.at(1), QString());
    const QString debut = QStringLiteral("Employé créé avec succès (matricule ");
    ASSERT_TRUE(resultat.startsWith(debut)) << resultat.toStdString();
    // Keeps only the matricule: the text after the opening words, less the closing parenthesis and
    // full stop.
    const QString tire = resultat.mid(debut.size()).chopped(2);
    if (nombreNoeuds() == 1) {
        // The draw waits for the typed row, then takes the next one.
        EXPECT_EQ(r.at(0), QString());
        // If the typed number was EMP-00002, the draw ends on EMP-00003.
        EXPECT_EQ(tire, matricule(prochain + 1));
    } else if (r.at(0).isEmpty()) {
        // On a cluster the other node may commit first (its typed row then refused), and the ids of each node's
        // rows leave gaps: the draw only never takes the typed matricule.
        EXPECT_NE(tire, matricule(prochain));
    }
    // A matricule the user typed is still refused.
    FicheEmploye saisi = fiche(QStringLiteral("Double"));
    saisi.matricule = tire;
    EXPECT_EQ(refus([&] { service.enregistrerFiche(saisi); }), QStringLiteral("Ce matricule est déjà utilisé."));
}

TEST_F(EmployesTest, DroitsVerifiesParLeService)
{
    // The view right opens the list but neither saving nor deleting.
    connecterAvec({QStringLiteral("rh.employes.view")});
    EXPECT_EQ(refus([&] { service.enregistrerFiche(fiche(QStringLiteral("K"))); }), refusDroit);
    // No employee exists in this test, yet the answer is the refusal of rights and not "Employé
    // introuvable.": rights are checked before the record is looked up.
    EXPECT_EQ(refus([&] { service.supprimerEmploye(1); }), refusDroit);
    EXPECT_TRUE(refus([&] { service.listerEmployes(false, 0, {}); }).isEmpty());
    connecterAvec({});
    EXPECT_EQ(refus([&] { service.listerEmployes(false, 0, {}); }), refusDroit);
}

// --- Organisation ---

TEST_F(EmployesTest, NomsDesElements)
{
    // An empty id asks for a creation. The name is checked after trimming, so spaces alone count
    // as no name.
    EXPECT_EQ(refus([&] { service.enregistrerDepartement({}, QStringLiteral("  "), {}); }),
              QStringLiteral("Le nom du département est obligatoire."));
    EXPECT_EQ(refus([&] { service.enregistrerPoste({}, {}, QStringLiteral(""), {}, {}, {}, {}); }),
              QStringLiteral("Le nom du poste est obligatoire."));
    EXPECT_EQ(refus([&] { service.enregistrerDepartement({}, QString(256, u'd'), {}); }),
              QStringLiteral("Le nom du département est trop long (255 caractères maximum)."));
    // The raw text is 257 characters long but 255 once trimmed, so the length limit applies to the
    // trimmed name.
    EXPECT_EQ(service.enregistrerDepartement({}, QStringLiteral(" ") + QString(255, u'd') + QStringLiteral(" "), QStringLiteral(" ")),
              QStringLiteral("Département créé."));
    // The description made of one space was stored as NULL, not as an empty text.
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT description IS NULL FROM rh_departements")), "1");
    EXPECT_EQ(refus([&] { service.enregistrerService({}, {}, QStringLiteral("S"), {}); }), QStringLiteral("Choisissez un département."));
    // An unknown department gets the same message as a missing one.
    EXPECT_EQ(refus([&] { service.enregistrerService({}, 12345, QStringLiteral("S"), {}); }), QStringLiteral("Choisissez un département."));
}

TEST_F(EmployesTest, ElementsIntrouvablesEtResponsable)
{
    const qint64 chef = employeDirect(base(), QStringLiteral("Chef"));
    service.enregistrerDepartement({}, QStringLiteral("Ventes"), {}, chef);
    const DepartementRh d = service.listerDepartements().first();
    EXPECT_EQ(d.responsableId, chef);
    // The name shown is built from the linked employee, first name then last name.
    EXPECT_EQ(d.responsableNom, QStringLiteral("Awa Chef"));
    EXPECT_EQ(refus([&] { service.enregistrerDepartement({}, QStringLiteral("X"), {}, 99999); }), QStringLiteral("Responsable introuvable."));
    // A given id means an update, and an unknown one is refused instead of creating a new row.
    EXPECT_EQ(refus([&] { service.enregistrerDepartement(99999, QStringLiteral("X"), {}); }), QStringLiteral("Département introuvable."));
    EXPECT_EQ(refus([&] { service.enregistrerService(99999, d.id, QStringLiteral("X"), {}); }), QStringLiteral("Service introuvable."));
    EXPECT_EQ(refus([&] { service.enregistrerPoste(99999, {}, QStringLiteral("X"), {}, {}, {}, {}); }), QStringLiteral("Poste introuvable."));
    // Here the position is new and it is the service it should belong to that does not exist.
    EXPECT_EQ(refus([&] { service.enregistrerPoste({}, 99999, QStringLiteral("X"), {}, {}, {}, {}); }), QStringLiteral("Service introuvable."));
    // Having a head does not prevent deletion; only what is attached to the department does, as
    // the next test shows.
    EXPECT_EQ(service.supprimerDepartement(d.id), QStringLiteral("Département supprimé."));
    EXPECT_EQ(refus([&] { service.supprimerDepartement(d.id); }), QStringLiteral("Département introuvable."));
}

// Deletion is refused while something still refers to the element, and the message counts what
// blocks it by kind. The test removes the blockers one kind at a time.
TEST_F(EmployesTest, RattachementsEmpechentLaSuppression)
{
    service.enregistrerDepartement({}, QStringLiteral("Ventes"), {});
    const qint64 dep = service.listerDepartements().first().id;
    service.enregistrerService({}, dep, QStringLiteral("S1"), {});
    service.enregistrerService({}, dep, QStringLiteral("S2"), {});
    for (int i = 0; i < 3; ++i)
        employeDirect(base(), QStringLiteral("E%1").arg(i), QStringLiteral("A"), QStringLiteral("departement_id"), QString::number(dep));
    // A fourth employee of the department, already in the trash. The refusal below still says 3,
    // so trashed employees do not block.
    const qint64 corbeille = employeDirect(base(), QStringLiteral("Corb"), QStringLiteral("A"), QStringLiteral("departement_id, deleted_at"),
                                           QString::number(dep) + QStringLiteral(", NOW()"));
    EXPECT_EQ(refus([&] { service.supprimerDepartement(dep); }),
              QStringLiteral("Impossible de supprimer ce département : il est encore rattaché à 3 employé(s), 2 service(s). "
                             "Réaffectez ou supprimez ces éléments d'abord."));
    EXPECT_EQ(service.listerDepartements().first().nbEmployes, 3);
    // Detaches the three active employees and spares the trashed one, whose department is checked
    // at the end.
    base().executer(QStringLiteral("UPDATE rh_employes SET departement_id = NULL WHERE id <> :i"), {{"i", corbeille}});
    // With no active employee left, that kind disappears from the message instead of being shown
    // as 0.
    EXPECT_EQ(refus([&] { service.supprimerDepartement(dep); }),
              QStringLiteral("Impossible de supprimer ce département : il est encore rattaché à 2 service(s). "
                             "Réaffectez ou supprimez ces éléments d'abord."));
    // A position named only as the former position of a promotion.
    service.enregistrerPoste({}, {}, QStringLiteral("Caissier"), {}, {}, {}, {});
    const qint64 poste = service.listerPostes().first().id;
    const qint64 e = employeDirect(base(), QStringLiteral("P"));
    // The new position is 0, so the only reference to the position under test is ancien_poste_id.
    base().executer(QStringLiteral("INSERT INTO rh_promotions (employe_id, ancien_poste_id, nouveau_poste_id, date_effet) VALUES (:e, :p, 0, '2024-01-01')"),
                    {{"e", e}, {"p", poste}});
    EXPECT_EQ(refus([&] { service.supprimerPoste(poste); }),
              QStringLiteral("Impossible de supprimer ce poste : il est encore rattaché à 1 promotion(s). "
                             "Réaffectez ou supprimez ces éléments d'abord."));
    // Services go; an assignment's department, which no hand list named, still keeps it.
    for (const ServiceRh& s : service.listerServices())
        service.supprimerService(s.id);
    // An assignment has no wording of its own in the message and falls under "autre(s)
    // enregistrement(s)", but it blocks all the same.
    const qint64 affectation = insererId(base(), QStringLiteral("INSERT INTO rh_affectations (employe_id, departement_id, type, date_effet) "
                                                                "VALUES (:e, :d, 'mutation', '2024-01-01')"),
                                         {{"e", e}, {"d", dep}});
    EXPECT_EQ(refus([&] { service.supprimerDepartement(dep); }),
              QStringLiteral("Impossible de supprimer ce département : il est encore rattaché à 1 autre(s) enregistrement(s). "
                             "Réaffectez ou supprimez ces éléments d'abord."));
    // Removes the last blocker, so the next deletion can succeed.
    base().executer(QStringLiteral("DELETE FROM rh_affectations WHERE id = :i"), {{"i", affectation}});
    // Then the department, whose trashed employee keeps its id.
    EXPECT_EQ(service.supprimerDepartement(dep), QStringLiteral("Département supprimé."));
    EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT departement_id FROM rh_employes WHERE id = :i"), {{"i", corbeille}}), QString::number(dep));
}

// One workstation deletes a department while another adds a service to it. Whichever wins, no
// service may be left pointing to a missing department.
TEST_F(EmployesTest, ServiceCreePendantLaSuppressionDuDepartement)
{
    // The order of the two operations varies from run to run, so several rounds give more chances
    // to meet a bad interleaving.
    for (int essai = 0; essai < 4; ++essai) {
        service.enregistrerDepartement({}, QStringLiteral("D%1").arg(essai), {});
        qint64 dep = 0;
        // The department just created has the highest id. Those of earlier rounds may still exist
        // when their deletion lost the race, so taking the first of the list would not do.
        for (const DepartementRh& d : service.listerDepartements())
            dep = std::max(dep, d.id);
        // The messages are ignored on purpose: a refusal on either side is a normal outcome here,
        // and only the final state counts.
        coursePostes(parametresBase(), 2, [dep](BaseDonnees& b, int i) {
            ServiceEmployes s(b);
            if (i == 0)
                s.supprimerDepartement(dep);
            else
                s.enregistrerService({}, dep, QStringLiteral("Nouveau"), {});
        });
        // The left join keeps services without a matching department, and the WHERE clause counts
        // only those.
        EXPECT_EQ(valeurSql(base(), QStringLiteral("SELECT COUNT(*) FROM rh_services s LEFT JOIN rh_departements d ON d.id = s.departement_id "
                                                   "WHERE d.id IS NULL")),
                  "0");
        // Clears the services so that the next round judges only its own.
        base().executer(QStringLiteral("DELETE FROM rh_services"));
    }
}

} // namespace
