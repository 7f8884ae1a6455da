/*
 * Manages employee records and the departments, services and posts they belong to. Public
 * operations check a right first, then read through the shared database object or write. Saving an
 * employee validates the form without the database, then opens a replayable transaction that
 * checks references and unique values before the insert or update; a duplicate that still reaches
 * a unique key is turned into the same refusal. Employees go to a trash and can be restored, while
 * departments, services and posts share one deletion path that refuses as long as something is
 * still attached.
 */
#include "hr/services/service_employes.h"

#include "core/donnees/garde.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "hr/services/outils_rh.h"
#include "core/donnees/references.h"

#include <QRegularExpression>

using namespace rh;

// Built on the first call and returned by reference, so callers can keep the reference. The keys
// are the values that validerFiche accepts and that go into the statut column; the labels are for
// display.
const QList<CleLibelleRh>& statutsEmploye()
{
    static const QList<CleLibelleRh> t{{"actif", "Actif"}, {"inactif", "Inactif"}, {"suspendu", "Suspendu"}, {"parti", "Parti"}};
    return t;
}

const QList<CleLibelleRh>& sexesEmploye()
{
    static const QList<CleLibelleRh> t{{"M", "Masculin"}, {"F", "Féminin"}};
    return t;
}

const QList<CleLibelleRh>& situationsMatrimoniales()
{
    static const QList<CleLibelleRh> t{{"celibataire", "Célibataire"}, {"marie", "Marié(e)"},
                                       {"divorce", "Divorcé(e)"},     {"veuf", "Veuf / veuve"},
                                       {"separe", "Séparé(e)"},       {"union_libre", "Union libre"},
                                       {"pacse", "Pacsé(e)"}};
    return t;
}

// An unknown key comes back as its own label, so a stored value outside the table still shows
// something: "actif" gives "Actif", while "retraite" stays "retraite".
QString libelleCle(const QList<CleLibelleRh>& table, const QString& cle)
{
    for (const CleLibelleRh& c : table)
        if (c.cle == cle)
            return c.libelle;
    return cle;
}

namespace {

// The comparison is exact, case included: "actif" is a key of the status table, "Actif" is not.
bool estCle(const QList<CleLibelleRh>& table, const QString& cle)
{
    for (const CleLibelleRh& c : table)
        if (c.cle == cle)
            return true;
    return false;
}

const QString employeMisAJour = QStringLiteral("Employé mis à jour.");
// These three refusals are thrown from two places, the check before the write and the translation
// of a duplicate key, so that the user reads the same words either way.
const QString matriculeUtilise = QStringLiteral("Ce matricule est déjà utilisé.");
const QString emailUtilise = QStringLiteral("Cette adresse e-mail est déjà utilisée par un autre employé.");
const QString utilisateurLie = QStringLiteral("Cet utilisateur est déjà lié à un autre employé.");

// A duplicate on one of the employees' unique keys becomes its refusal.
template <class F> decltype(auto) refuserDoublonEmploye(F&& f)
{
    try {
        // The callback holds the whole transaction, so transactionRejouable meets the raw database
        // error first and this translation comes after it.
        return f();
    } catch (const ErreurBaseDonnees& e) {
        // The refusal is chosen by index name, so renaming one of these indexes in the schema
        // means changing it here too.
        const QString index = indexEnDouble(e);
        if (index == QLatin1String("rh_employes_matricule_unique"))
            throw ErreurMetier(matriculeUtilise);
        if (index == QLatin1String("rh_employes_email_unique"))
            throw ErreurMetier(emailUtilise);
        if (index == QLatin1String("rh_employes_user_id_unique"))
            throw ErreurMetier(utilisateurLie);
        // Any other database error goes on unchanged, with its original type.
        throw;
    }
}

// Keeps what precedes the first space: "1990-05-12 00:00:00" gives "1990-05-12", and a value
// without a space is kept whole. A null date gives an empty string, which validerFiche takes as
// not filled in.
QString datePartie(const std::optional<QString>& v)
{
    return v ? v->section(u' ', 0, 0) : QString();
}

QVariant idParam(const std::optional<qint64>& id)
{
    return parametre(id);
}

// The keys are both column names and placeholder names, and must match colonnesFiche one for one.
// The matricule is left out because creation and update each treat it in their own way.
QVariantMap valeursFiche(const FicheEmploye& f)
{
    return {{"numero_cnps", nulSiVide(f.numeroCnps)},
            {"statut", f.statut},
            {"nom", f.nom.trimmed()},
            {"prenom", f.prenom.trimmed()},
            {"sexe", nulSiVide(f.sexe)},
            {"date_naissance", nulSiVide(f.dateNaissance)},
            {"lieu_naissance", nulSiVide(f.lieuNaissance)},
            {"nationalite", nulSiVide(f.nationalite)},
            {"situation_matrimoniale", nulSiVide(f.situationMatrimoniale)},
            {"nombre_enfants", f.nombreEnfants},
            {"pays_id", idParam(f.paysId)},
            {"adresse", nulSiVide(f.adresse)},
            {"telephone", nulSiVide(f.telephone)},
            {"email", nulSiVide(f.email)},
            {"personne_a_prevenir", nulSiVide(f.personneAPrevenir)},
            {"contact_urgence", nulSiVide(f.contactUrgence)},
            {"societe_id", idParam(f.societeId)},
            {"magasin_id", idParam(f.magasinId)},
            {"departement_id", idParam(f.departementId)},
            {"service_id", idParam(f.serviceId)},
            {"poste_id", idParam(f.posteId)},
            {"fonction", nulSiVide(f.fonction)},
            {"responsable_id", idParam(f.responsableId)},
            {"user_id", idParam(f.userId)},
            {"date_embauche", nulSiVide(f.dateEmbauche)},
            {"date_depart", nulSiVide(f.dateDepart)},
            {"banque", nulSiVide(f.banque)},
            {"numero_compte", nulSiVide(f.numeroCompte)},
            {"mobile_money", nulSiVide(f.mobileMoney)},
            {"devise_id", idParam(f.deviseId)}};
}

// The form's columns, in the order of the statements.
const QStringList& colonnesFiche()
{
    // A new form field must be added here and in valeursFiche: a name present only here would put
    // a placeholder without a value in the statements. These names are joined into the SQL text,
    // so they must stay fixed names and never come from input.
    static const QStringList c{"numero_cnps", "statut", "nom", "prenom", "sexe", "date_naissance", "lieu_naissance",
                               "nationalite", "situation_matrimoniale", "nombre_enfants", "pays_id", "adresse",
                               "telephone", "email", "personne_a_prevenir", "contact_urgence", "societe_id",
                               "magasin_id", "departement_id", "service_id", "poste_id", "fonction", "responsable_id",
                               "user_id", "date_embauche", "date_depart", "banque", "numero_compte", "mobile_money",
                               "devise_id"};
    return c;
}

} // namespace

PageEmployes ServiceEmployes::listerEmployes(bool corbeille, int page, const QString& recherche)
{
    exigerDroit(droitLectureEmployes);
    // The condition may use only the alias e, because the counting query below reads rh_employes
    // without the joins.
    QString condition = corbeille ? QStringLiteral("e.deleted_at IS NOT NULL") : QStringLiteral("e.deleted_at IS NULL");
    QVariantMap p;
    const QString r = recherche.trimmed();
    if (!r.isEmpty()) {
        // One parameter serves the three columns, and each column is tested on its own: a search
        // for "Jean Dupont" finds nobody whose first and last names are stored apart as "Jean" and
        // "Dupont".
        condition += QStringLiteral(" AND (e.nom LIKE :r OR e.prenom LIKE :r OR e.matricule LIKE :r)");
        p.insert(QStringLiteral("r"), motifContient(r));
    }
    const QString joints = QStringLiteral(" FROM rh_employes e LEFT JOIN rh_departements d ON d.id = e.departement_id "
                                          "LEFT JOIN rh_services s ON s.id = e.service_id "
                                          "LEFT JOIN rh_postes po ON po.id = e.poste_id WHERE ");
    PageEmployes resultat;
    // The total covers the whole filter, not just the page. It is read before the offset joins the
    // parameters, since this statement has no :o.
    resultat.total = lireEntier(base_.requete(QStringLiteral("SELECT COUNT(*) AS n FROM rh_employes e WHERE ") + condition, p)
                                    .value(0)
                                    .valeur(u"n"));
    // Pages count from 0 and a negative page is read as 0. The widening to qint64 comes before the
    // product, so a large page number cannot overflow an int. The step must stay equal to the
    // LIMIT 20 written in the statement, or pages would overlap or skip rows.
    p.insert(QStringLiteral("o"), qint64(std::max(page, 0)) * taillePage);
    // The id settles ties: without it, two employees with the same name could change places
    // between two queries, and one could appear on two pages or on none.
    const QString ordre = corbeille ? QStringLiteral(" ORDER BY e.deleted_at DESC, e.id") : QStringLiteral(" ORDER BY e.nom, e.id");
    const Lignes lignes = base_.requete(QStringLiteral("SELECT e.id, e.matricule, e.nom, e.prenom, e.statut, e.telephone, "
                                                       "d.nom AS dnom, s.nom AS snom, po.titre AS ptitre")
                                            + joints + condition + ordre + QStringLiteral(" LIMIT 20 OFFSET :o"),
                                        p);
    for (const Ligne& l : lignes) {
        EmployeResume e;
        e.id = lireEntier(l.valeur(u"id"));
        e.matricule = l.texte(u"matricule");
        // The trim removes the space left over when the first name or the last name is empty.
        e.nomComplet = (l.texte(u"prenom") + u' ' + l.texte(u"nom")).trimmed();
        e.departement = l.valeur(u"dnom");
        e.service = l.valeur(u"snom");
        e.poste = l.valeur(u"ptitre");
        e.statut = l.texte(u"statut");
        e.telephone = l.valeur(u"telephone");
        resultat.lignes.append(e);
    }
    return resultat;
}

// Reads one employee outside the trash into the form's structure. An unknown id and a trashed
// employee get the same refusal.
FicheEmploye ServiceEmployes::chargerFiche(qint64 id)
{
    exigerDroit(droitLectureEmployes);
    const Lignes l = base_.requete(QStringLiteral("SELECT * FROM rh_employes WHERE id = :i AND deleted_at IS NULL"), {{"i", id}});
    if (l.isEmpty())
        throw ErreurMetier(employeIntrouvable);
    const Ligne& r = l.first();
    FicheEmploye f;
    f.id = id;
    f.matricule = r.texte(u"matricule");
    f.numeroCnps = r.texte(u"numero_cnps");
    f.nom = r.texte(u"nom");
    f.prenom = r.texte(u"prenom");
    f.sexe = r.texte(u"sexe");
    // The dates are cut to their day part because validerFiche wants AAAA-MM-JJ: a time left
    // behind the date could make an untouched record fail on saving.
    f.dateNaissance = datePartie(r.valeur(u"date_naissance"));
    f.lieuNaissance = r.texte(u"lieu_naissance");
    f.nationalite = r.texte(u"nationalite");
    f.situationMatrimoniale = r.texte(u"situation_matrimoniale");
    f.nombreEnfants = lireEntier(r.valeur(u"nombre_enfants"));
    f.adresse = r.texte(u"adresse");
    f.telephone = r.texte(u"telephone");
    f.email = r.texte(u"email");
    f.personneAPrevenir = r.texte(u"personne_a_prevenir");
    f.contactUrgence = r.texte(u"contact_urgence");
    f.fonction = r.texte(u"fonction");
    f.dateEmbauche = datePartie(r.valeur(u"date_embauche"));
    f.dateDepart = datePartie(r.valeur(u"date_depart"));
    f.banque = r.texte(u"banque");
    f.numeroCompte = r.texte(u"numero_compte");
    f.mobileMoney = r.texte(u"mobile_money");
    // The references stay optional, so that "none chosen" is not confused with an id, and
    // verifierDansTransaction receives them in that form.
    f.societeId = entierColonne(r, u"societe_id");
    f.magasinId = entierColonne(r, u"magasin_id");
    f.departementId = entierColonne(r, u"departement_id");
    f.serviceId = entierColonne(r, u"service_id");
    f.posteId = entierColonne(r, u"poste_id");
    f.responsableId = entierColonne(r, u"responsable_id");
    f.paysId = entierColonne(r, u"pays_id");
    f.deviseId = entierColonne(r, u"devise_id");
    f.userId = entierColonne(r, u"user_id");
    // Only a null status becomes "actif". An empty one stays empty, and validerFiche then refuses
    // it on saving, since the status is compulsory.
    f.statut = r.valeur(u"statut").value_or(QStringLiteral("actif"));
    return f;
}

QList<PaireIdLibelle> ServiceEmployes::listerOptions(Liste liste)
{
    exigerDroit(droitLectureEmployes);
    // Fixed table and label names only.
    static const QMap<Liste, QPair<QString, QString>> tables{
        {Liste::Societes, {"societes", "nom"}},      {Liste::Magasins, {"magasins", "NomMagasin"}},
        {Liste::Departements, {"rh_departements", "nom"}}, {Liste::Services, {"rh_services", "nom"}},
        {Liste::Postes, {"rh_postes", "titre"}},     {Liste::Pays, {"rh_pays", "nom"}},
        {Liste::Devises, {"devises", "symbole"}},    {Liste::Utilisateurs, {"users", "name"}}};
    // A value of Liste without an entry would give two empty names and an invalid statement, so
    // each new one needs its table and label column here.
    const auto [table, colonne] = tables.value(liste);
    QList<PaireIdLibelle> r;
    // Identifiers cannot be bound as parameters, hence the names placed in the text between
    // backticks. The label column is used twice, for the value and for the order.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, `%2` AS l FROM `%1` ORDER BY `%2`").arg(table, colonne)))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"l")});
    return r;
}

QList<PaireIdLibelle> ServiceEmployes::listerResponsables()
{
    // This list asks for a different right from the other employee reads, droitChoixRh.
    exigerDroit(droitChoixRh);
    QList<PaireIdLibelle> r;
    // CONCAT gives null as soon as one part is null, so COALESCE keeps the last name visible for
    // an employee without a first name. Trashed employees are not offered.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, CONCAT(COALESCE(prenom, ''), ' ', nom) AS l FROM rh_employes "
                                                       "WHERE deleted_at IS NULL ORDER BY nom, prenom")))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"l")});
    return r;
}

// Checks what the form alone can tell, without the database, so enregistrerFiche can call it
// before opening a transaction. The first rule broken throws, so the user sees one refusal at a
// time.
void ServiceEmployes::validerFiche(const FicheEmploye& f)
{
    if (f.nom.trimmed().isEmpty() || f.prenom.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le nom et le prénom sont obligatoires."));
    // The names are measured as typed, surrounding spaces included, although they are stored
    // trimmed.
    if (longueur(f.nom) > 255 || longueur(f.prenom) > 255)
        throw ErreurMetier(QStringLiteral("Le nom ou le prénom est trop long."));
    if (longueur(f.matricule) > 50 || longueur(f.numeroCnps) > 50)
        throw ErreurMetier(QStringLiteral("Le matricule ou le numéro CNPS est trop long (50 caractères maximum)."));
    // Sex and marital status may stay empty, but a filled value must be a key of its table.
    if (!f.sexe.isEmpty() && !estCle(sexesEmploye(), f.sexe))
        throw ErreurMetier(QStringLiteral("Sexe invalide."));
    if (!f.situationMatrimoniale.isEmpty() && !estCle(situationsMatrimoniales(), f.situationMatrimoniale))
        throw ErreurMetier(QStringLiteral("Situation matrimoniale invalide."));
    // No test for empty here: a status is required, and an empty one is not a key.
    if (!estCle(statutsEmploye(), f.statut))
        throw ErreurMetier(QStringLiteral("Statut invalide."));
    if (f.nombreEnfants < 0)
        throw ErreurMetier(QStringLiteral("Le nombre d'enfants ne peut pas être négatif."));
    static const QRegularExpression motifEmail(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const QString email = f.email.trimmed();
    if (!email.isEmpty() && !motifEmail.match(email).hasMatch())
        throw ErreurMetier(QStringLiteral("L'adresse e-mail est invalide."));
    const QList<QPair<QString, QString>> dates{{"La date de naissance", f.dateNaissance},
                                               {"La date d'embauche", f.dateEmbauche},
                                               {"La date de départ", f.dateDepart}};
    // Each date is optional; the label in the pair opens the message, so the user knows which one
    // to correct.
    for (const auto& [libelle, date] : dates)
        if (!date.trimmed().isEmpty() && !estDateIsoValide(date.trimmed()))
            throw ErreurMetier(libelle + QStringLiteral(" est invalide (AAAA-MM-JJ)."));
    // Comparing the texts gives the order of the days because both have just passed the AAAA-MM-JJ
    // check: "2024-02-28" sorts before "2024-03-01". Leaving on the day of hiring is accepted.
    // This test must therefore stay after the loop above.
    if (!f.dateEmbauche.trimmed().isEmpty() && !f.dateDepart.trimmed().isEmpty() && f.dateDepart.trimmed() < f.dateEmbauche.trimmed())
        throw ErreurMetier(QStringLiteral("La date de départ ne peut pas précéder la date d'embauche."));
    // Text limits of the columns: refused rather than cut.
    for (const QString& t : {f.lieuNaissance, f.nationalite, f.telephone, f.email, f.personneAPrevenir, f.contactUrgence,
                             f.fonction, f.banque, f.numeroCompte, f.mobileMoney})
        verifierLongueur(t.trimmed(), 255, QStringLiteral("Un des champs saisis est trop long (255 caractères maximum)."));
}

// Checks what depends on other rows. It reads through the transaction's own connection, so that
// the checks and the write that follows belong to the same transaction and are replayed together.
void ServiceEmployes::verifierDansTransaction(ConnexionTransaction& cx, const FicheEmploye& f)
{
    verifierReferenceExiste(cx, QStringLiteral("societes"), f.societeId, QStringLiteral("Société"));
    verifierReferenceExiste(cx, QStringLiteral("magasins"), f.magasinId, QStringLiteral("Magasin"));
    verifierReferenceExiste(cx, QStringLiteral("rh_departements"), f.departementId, QStringLiteral("Département"));
    verifierReferenceExiste(cx, QStringLiteral("rh_services"), f.serviceId, QStringLiteral("Service"));
    verifierReferenceExiste(cx, QStringLiteral("rh_postes"), f.posteId, QStringLiteral("Poste"));
    verifierReferenceExiste(cx, QStringLiteral("rh_employes"), f.responsableId, QStringLiteral("Responsable"));
    verifierReferenceExiste(cx, QStringLiteral("rh_pays"), f.paysId, QStringLiteral("Pays"));
    verifierReferenceExiste(cx, QStringLiteral("devises"), f.deviseId, QStringLiteral("Devise"));
    verifierReferenceExiste(cx, QStringLiteral("users"), f.userId, QStringLiteral("Utilisateur"));
    // The first test matters for a new employee: without it, an empty id would equal an empty
    // manager, since two empty optionals compare equal, and a creation without a manager would be
    // refused.
    if (f.id && f.responsableId == f.id)
        throw ErreurMetier(QStringLiteral("Un employé ne peut pas être son propre responsable."));
    // Refuses a value that another row already holds. There is no filter on deleted_at, so a
    // trashed employee keeps its matricule, e-mail and user. The column name is joined into the
    // SQL and must be a fixed one; only the value is bound.
    auto unique = [&](const QString& colonne, const QString& valeur, const QString& message) {
        const QString v = valeur.trimmed();
        // An empty value is no duplicate: several employees may have no e-mail, and an empty
        // matricule means a number to draw or the current one to keep.
        if (v.isEmpty())
            return;
        QVariantMap p{{"v", v}};
        QString sql = QStringLiteral("SELECT id FROM rh_employes WHERE ") + colonne + QStringLiteral(" = :v");
        // On an update the employee's own row is left out, otherwise saving without changing the
        // matricule would be refused.
        if (f.id) {
            sql += QStringLiteral(" AND id <> :i");
            p.insert(QStringLiteral("i"), *f.id);
        }
        if (!cx.executer(sql + QStringLiteral(" LIMIT 1"), p).lignes.isEmpty())
            throw ErreurMetier(message);
    };
    unique(QStringLiteral("matricule"), f.matricule, matriculeUtilise);
    unique(QStringLiteral("email"), f.email, emailUtilise);
    // The user id passes as text to reuse the same check. Without a linked user there is nothing
    // to compare.
    if (f.userId)
        unique(QStringLiteral("user_id"), QString::number(*f.userId), utilisateurLie);
}

// Creates the employee when the record has no id, else rewrites the whole row. An update needs a
// complete record, as chargerFiche returns it: a field left empty by the caller replaces what was
// stored. The check for duplicates reads before the write, so another workstation can slip in
// between; refuserDoublonEmploye covers that case.
QString ServiceEmployes::enregistrerFiche(const FicheEmploye& fiche)
{
    exigerDroit(droitGererEmployes);
    validerFiche(fiche);
    return refuserDoublonEmploye([&] {
        return transactionRejouable(base_, [&](ConnexionTransaction& cx) -> QString {
            if (!fiche.id)
                return creerEmploye(cx, fiche);
            // Comes before the checks, so that they and the update concern an employee already
            // established as active.
            verrouillerEmployeActif(cx, *fiche.id);
            verifierDansTransaction(cx, fiche);
            // Built inside the transaction's callback, so a replay starts again from the submitted
            // record and not from parameters changed by the failed attempt.
            QVariantMap p = valeursFiche(fiche);
            p.insert(QStringLiteral("matricule"), nulSiVide(fiche.matricule));
            p.insert(QStringLiteral("id"), *fiche.id);
            // A null parameter keeps the stored matricule: a blank field leaves "EMP-00041" in
            // place, while a typed one replaces it. The other columns have no such fallback, so
            // they can be emptied.
            QStringList sets{QStringLiteral("matricule = COALESCE(:matricule, matricule)")};
            for (const QString& c : colonnesFiche())
                sets << c + QStringLiteral(" = :") + c;
            cx.executer(QStringLiteral("UPDATE rh_employes SET ") + sets.join(QStringLiteral(", "))
                            + QStringLiteral(", updated_at = NOW() WHERE id = :id AND deleted_at IS NULL"),
                        p);
            return employeMisAJour;
        });
    });
}

// Inserts a new employee with the typed matricule, or draws one from the counter. It must run
// inside the caller's transaction, because the counter's row lock lasts only until that
// transaction ends.
QString ServiceEmployes::creerEmploye(ConnexionTransaction& cx, const FicheEmploye& fiche)
{
    verifierDansTransaction(cx, fiche);
    QVariantMap p = valeursFiche(fiche);
    // Without a chosen country the employee takes the company's, so that its payroll scales apply.
    if (!fiche.paysId) {
        // With a chosen company its own country is read; without one, that of the company with the
        // lowest id.
        const Lignes s = fiche.societeId
                             ? cx.executer(QStringLiteral("SELECT pays_id FROM societes WHERE id = :s"), {{"s", *fiche.societeId}}).lignes
                             : cx.executer(QStringLiteral("SELECT pays_id FROM societes ORDER BY id LIMIT 1")).lignes;
        // If no company is found or it has no country, pays_id keeps the empty value set by
        // valeursFiche and the creation goes on.
        if (!s.isEmpty() && !s.first().estNul(u"pays_id"))
            p.insert(QStringLiteral("pays_id"), lireEntier(s.first().valeur(u"pays_id")));
    }
    // Columns and placeholders come from the same list in the same order, so they cannot drift
    // apart: "matricule, numero_cnps" faces ":matricule, :numero_cnps".
    QStringList colonnes{QStringLiteral("matricule")};
    colonnes << colonnesFiche();
    QStringList valeurs;
    for (const QString& c : colonnes)
        valeurs << u':' + c;
    const QString sql = QStringLiteral("INSERT INTO rh_employes (") + colonnes.join(QStringLiteral(", "))
                        + QStringLiteral(", created_at, updated_at) VALUES (") + valeurs.join(QStringLiteral(", "))
                        + QStringLiteral(", NOW(), NOW())");
    // Only the matricule changes from one call to the next; replacing it in the shared parameters
    // lets the same statement be tried again with another number.
    auto inserer = [&](const QString& matricule) {
        p.insert(QStringLiteral("matricule"), matricule);
        cx.executer(sql, p);
        return QStringLiteral("Employé créé avec succès (matricule ") + matricule + QStringLiteral(").");
    };
    // A typed matricule returns here, before the counter is read, so it neither waits for the
    // counter's lock nor uses up a number.
    if (const QString saisi = fiche.matricule.trimmed(); !saisi.isEmpty())
        return inserer(saisi);

    // The counter row serialises automatic numbers; typed ones are skipped.
    const QString verrou = QStringLiteral("SELECT dernier FROM rh_compteur_matricule WHERE id = 1 FOR UPDATE");
    Lignes compteur = cx.executer(verrou).lignes;
    // On first use the counter row does not exist, so there is nothing to lock. INSERT IGNORE lets
    // two workstations create it at once without a duplicate error, and the second read then takes
    // the lock on the row that remains.
    if (compteur.isEmpty()) {
        cx.executer(QStringLiteral("INSERT IGNORE INTO rh_compteur_matricule (id, dernier) VALUES (1, 0)"));
        compteur = cx.executer(verrou).lignes;
    }
    const qint64 dernier = lireEntier(compteur.value(0).valeur(u"dernier"));
    // The highest id includes trashed employees, as there is no filter on deleted_at.
    const qint64 maxId = lireEntier(
        cx.executer(QStringLiteral("SELECT COALESCE(MAX(id), 0) AS m FROM rh_employes")).lignes.value(0).valeur(u"m"));
    // Starting from the larger of the two keeps a new or late counter from going through numbers
    // long in use: with a counter at 12 and a highest id of 40, the first number tried is 41.
    qint64 n = std::max(dernier, maxId);
    // A matricule typed on another workstation meanwhile is skipped: the next number is drawn.
    return ecrireAvecCodeTire(cx, QStringLiteral("rh_employes_matricule_unique"), [&] {
        // n lives outside this callback, so another run goes on after the refused number instead
        // of trying it again.
        QString matricule;
        do {
            ++n;
            // Padded with zeros to at least five digits: 41 gives "EMP-00041", and 123456 gives
            // "EMP-123456", uncut.
            matricule = QStringLiteral("EMP-") + QStringLiteral("%1").arg(n, 5, 10, QChar(u'0'));
        } while (!cx.executer(QStringLiteral("SELECT id FROM rh_employes WHERE matricule = :m"), {{"m", matricule}}).lignes.isEmpty());
        // The counter moves in the same transaction as the insert: if that is rolled back, the
        // number is free again. Numbers skipped by the loop are passed for good, since the counter
        // takes the last one tried.
        cx.executer(QStringLiteral("UPDATE rh_compteur_matricule SET dernier = :n WHERE id = 1"), {{"n", n}});
        return inserer(matricule);
    });
}

// Sends the employee to the trash. The empty callback means that attached records are no reason to
// refuse, unlike in supprimerElement: the deletion is a soft one and restaurerEmploye can undo it.
QString ServiceEmployes::supprimerEmploye(qint64 id)
{
    exigerDroit(QStringLiteral("rh.employes.manage|rh.employes.supprimer"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        supprimerReference(cx, QStringLiteral("rh_employes"), id, employeIntrouvable, [](const Ligne&, const Dependances&) {},
                           Suppression::Douce);
    });
    return QStringLiteral("Employé supprimé.");
}

QString ServiceEmployes::restaurerEmploye(qint64 id)
{
    exigerDroit(QStringLiteral("rh.employes.manage|rh.employes.restaurer"));
    // The condition on deleted_at makes the check and the write a single statement. No row changed
    // means an unknown id or an employee who is not in the trash, so a second restoration in a row
    // is refused.
    if (base_.executer(QStringLiteral("UPDATE rh_employes SET deleted_at = NULL, updated_at = NOW() "
                                      "WHERE id = :i AND deleted_at IS NOT NULL"),
                       {{"i", id}})
        == 0)
        throw ErreurMetier(QStringLiteral("Employé introuvable dans la corbeille."));
    return QStringLiteral("Employé restauré.");
}

// --- Organisation ---

QList<DepartementRh> ServiceEmployes::listerDepartements()
{
    exigerDroit(droitLectureEmployes);
    QList<DepartementRh> r;
    // The counts are subqueries, not joins, so that employees and services do not multiply each
    // other's rows. Trashed employees are not counted. Without a manager the joined last name is
    // null, which makes the whole CONCAT null and leaves the manager's name empty.
    const Lignes lignes = base_.requete(QStringLiteral(
        "SELECT d.*, CONCAT(COALESCE(re.prenom, ''), ' ', re.nom) AS rnom, "
        "(SELECT COUNT(*) FROM rh_employes e WHERE e.departement_id = d.id AND e.deleted_at IS NULL) AS ne, "
        "(SELECT COUNT(*) FROM rh_services s WHERE s.departement_id = d.id) AS ns "
        "FROM rh_departements d LEFT JOIN rh_employes re ON re.id = d.responsable_employe_id ORDER BY d.nom"));
    for (const Ligne& l : lignes) {
        DepartementRh d;
        d.id = lireEntier(l.valeur(u"id"));
        d.nom = l.texte(u"nom");
        d.description = l.valeur(u"description");
        d.responsableId = entierColonne(l, u"responsable_employe_id");
        d.responsableNom = l.valeur(u"rnom");
        d.nbEmployes = lireEntier(l.valeur(u"ne"));
        d.nbServices = lireEntier(l.valeur(u"ns"));
        r.append(d);
    }
    return r;
}

QList<ServiceRh> ServiceEmployes::listerServices()
{
    exigerDroit(droitLectureEmployes);
    QList<ServiceRh> r;
    // The left join keeps a service in the list even if its department is not found; the
    // department's name is then empty.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT s.*, d.nom AS dnom FROM rh_services s "
                                                       "LEFT JOIN rh_departements d ON d.id = s.departement_id ORDER BY s.nom"))) {
        ServiceRh s;
        s.id = lireEntier(l.valeur(u"id"));
        s.departementId = lireEntier(l.valeur(u"departement_id"));
        s.departementNom = l.valeur(u"dnom");
        s.nom = l.texte(u"nom");
        s.description = l.valeur(u"description");
        r.append(s);
    }
    return r;
}

QList<PosteRh> ServiceEmployes::listerPostes()
{
    exigerDroit(droitLectureEmployes);
    QList<PosteRh> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT p.*, s.nom AS snom FROM rh_postes p "
                                                       "LEFT JOIN rh_services s ON s.id = p.service_id ORDER BY p.titre"))) {
        PosteRh p;
        p.id = lireEntier(l.valeur(u"id"));
        // Optional here, whereas a service's department is read as a plain number:
        // enregistrerPoste accepts a post without a service, and enregistrerService requires a
        // department.
        p.serviceId = entierColonne(l, u"service_id");
        p.serviceNom = l.valeur(u"snom");
        p.titre = l.texte(u"titre");
        p.description = l.valeur(u"description");
        p.missions = l.valeur(u"missions");
        p.competencesRequises = l.valeur(u"competences_requises");
        p.conditionsTravail = l.valeur(u"conditions_travail");
        r.append(p);
    }
    return r;
}

// The words complete the sentence: "du service" gives "Le nom du service est obligatoire.". The
// length is taken after trimming, as the callers store the trimmed text.
void ServiceEmployes::verifierNom(const QString& nom, const QString& mots)
{
    const QString n = nom.trimmed();
    if (n.isEmpty())
        throw ErreurMetier(QStringLiteral("Le nom ") + mots + QStringLiteral(" est obligatoire."));
    if (longueur(n) > 255)
        throw ErreurMetier(QStringLiteral("Le nom ") + mots + QStringLiteral(" est trop long (255 caractères maximum)."));
}

// Creates without an id, updates with one. The manager is optional, but one that is given must
// exist.
QString ServiceEmployes::enregistrerDepartement(std::optional<qint64> id, const QString& nom, const QString& description,
                                                std::optional<qint64> responsableId)
{
    exigerDroit(droitGererEmployes);
    verifierNom(nom, QStringLiteral("du département"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) -> QString {
        // The lock call carries the refusal for an unknown id, so the update below does not need
        // to count the rows it changed.
        if (id)
            verrouillerLigne(cx, QStringLiteral("rh_departements"), *id, QStringLiteral("Département introuvable."));
        verifierReferenceExiste(cx, QStringLiteral("rh_employes"), responsableId, QStringLiteral("Responsable"));
        // One set of parameters serves both statements. The 0 put in place of a missing id has no
        // effect, because the insert does not use :i.
        const QVariantMap p{{"n", nom.trimmed()}, {"d", nulSiVide(description)}, {"r", parametre(responsableId)},
                            {"i", id.value_or(0)}};
        if (!id) {
            cx.executer(QStringLiteral("INSERT INTO rh_departements (nom, description, responsable_employe_id, created_at, "
                                       "updated_at) VALUES (:n, :d, :r, NOW(), NOW())"),
                        p);
            return QStringLiteral("Département créé.");
        }
        cx.executer(QStringLiteral("UPDATE rh_departements SET nom = :n, description = :d, responsable_employe_id = :r, "
                                   "updated_at = NOW() WHERE id = :i"),
                    p);
        return QStringLiteral("Département mis à jour.");
    });
}

QString ServiceEmployes::enregistrerService(std::optional<qint64> id, std::optional<qint64> departementId, const QString& nom,
                                            const QString& description)
{
    exigerDroit(droitGererEmployes);
    verifierNom(nom, QStringLiteral("du service"));
    // Tested before the transaction, as it needs no database. The same message returns below when
    // the chosen department no longer exists.
    if (!departementId)
        throw ErreurMetier(QStringLiteral("Choisissez un département."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) -> QString {
        if (id)
            verrouillerLigne(cx, QStringLiteral("rh_services"), *id, QStringLiteral("Service introuvable."));
        // Share-locked: a deletion of the department waits for this write. Its guard, which the deletion writes
        // too, holds the same across a cluster's nodes.
        if (cx.executer(QStringLiteral("SELECT id FROM rh_departements WHERE id = :d LOCK IN SHARE MODE"), {{"d", *departementId}})
                .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Choisissez un département."));
        // Written only once the department is known to exist, and before the service row that will
        // refer to it.
        ecrireGarde(cx, QStringLiteral("rh_departements"), *departementId);
        const QVariantMap p{{"dep", *departementId}, {"n", nom.trimmed()}, {"d", nulSiVide(description)}, {"i", id.value_or(0)}};
        if (!id) {
            cx.executer(QStringLiteral("INSERT INTO rh_services (departement_id, nom, description, created_at, updated_at) "
                                       "VALUES (:dep, :n, :d, NOW(), NOW())"),
                        p);
            return QStringLiteral("Service créé.");
        }
        cx.executer(QStringLiteral("UPDATE rh_services SET departement_id = :dep, nom = :n, description = :d, "
                                   "updated_at = NOW() WHERE id = :i"),
                    p);
        return QStringLiteral("Service mis à jour.");
    });
}

// Follows the same steps as a department. The title goes through verifierNom, so its refusals
// speak of "Le nom du poste".
QString ServiceEmployes::enregistrerPoste(std::optional<qint64> id, std::optional<qint64> serviceId, const QString& titre,
                                          const QString& description, const QString& missions, const QString& competences,
                                          const QString& conditions)
{
    exigerDroit(droitGererEmployes);
    verifierNom(titre, QStringLiteral("du poste"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) -> QString {
        if (id)
            verrouillerLigne(cx, QStringLiteral("rh_postes"), *id, QStringLiteral("Poste introuvable."));
        // The service is optional here, unlike the department of a service, so a post can be saved
        // before it is placed.
        verifierReferenceExiste(cx, QStringLiteral("rh_services"), serviceId, QStringLiteral("Service"));
        const QVariantMap p{{"s", parametre(serviceId)},       {"t", titre.trimmed()},
                            {"d", nulSiVide(description)},    {"m", nulSiVide(missions)},
                            {"c", nulSiVide(competences)},    {"w", nulSiVide(conditions)},
                            {"i", id.value_or(0)}};
        if (!id) {
            cx.executer(QStringLiteral("INSERT INTO rh_postes (service_id, titre, description, missions, competences_requises, "
                                       "conditions_travail, created_at, updated_at) VALUES (:s, :t, :d, :m, :c, :w, NOW(), NOW())"),
                        p);
            return QStringLiteral("Poste créé.");
        }
        cx.executer(QStringLiteral("UPDATE rh_postes SET service_id = :s, titre = :t, description = :d, missions = :m, "
                                   "competences_requises = :c, conditions_travail = :w, updated_at = NOW() WHERE id = :i"),
                    p);
        return QStringLiteral("Poste mis à jour.");
    });
}

// Turns counts into the end of a refusal, leaving out the zeros: 3 "employé(s)" and 0 "service(s)"
// give "il est encore rattaché à 3 employé(s)". No result means that nothing is attached, which
// supprimerElement reads as leave to delete.
std::optional<QString> ServiceEmployes::decrireRattachements(const QList<QPair<QString, qint64>>& comptes)
{
    QStringList parties;
    for (const auto& [libelle, n] : comptes)
        if (n != 0)
            parties << QString::number(n) + u' ' + libelle;
    if (parties.isEmpty())
        return std::nullopt;
    return QStringLiteral("il est encore rattaché à ") + parties.join(QStringLiteral(", "));
}

// Common deletion for departments, services and posts. It checks the right itself, so the three
// callers do not. Each pair in comptes holds a label and the "table.colonne" keys whose counts are
// added under it.
QString ServiceEmployes::supprimerElement(const QString& table, qint64 id, const QString& introuvable, const QString& prefixe,
                                          const QList<QPair<QString, QStringList>>& comptes, const QString& succes)
{
    exigerDroit(QStringLiteral("rh.employes.manage|rh.structure.supprimer"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) -> QString {
        // The callback can only stop the deletion by throwing; returning normally lets
        // supprimerReference go on.
        supprimerReference(cx, table, id, introuvable, [&](const Ligne&, const Dependances& d) {
            QList<QPair<QString, qint64>> n;
            qint64 decrits = 0;
            for (const auto& [libelle, colonnes] : comptes) {
                qint64 k = 0;
                for (const QString& c : colonnes)
                    k += d.n(c);
                n.append({libelle, k});
                decrits += k;
            }
            // Whatever the caller did not describe still blocks, under a general label: with 5
            // records left, of which 3 employees and 1 service, the remainder is 1. A table that
            // later refers to this one is thus reported without a change here, provided restants()
            // counts it.
            n.append({QStringLiteral("autre(s) enregistrement(s)"), d.restants() - decrits});
            // The message joins three parts: the caller's prefix, the list of attachments and the
            // advice on what to do.
            if (const std::optional<QString> r = decrireRattachements(n))
                throw ErreurMetier(prefixe + *r + QStringLiteral(". Réaffectez ou supprimez ces éléments d'abord."));
        });
        return succes;
    });
}

QString ServiceEmployes::supprimerDepartement(qint64 id)
{
    // The keys must be spelt as Dependances knows them, since the counts are looked up by that
    // text.
    return supprimerElement(
        QStringLiteral("rh_departements"), id, QStringLiteral("Département introuvable."),
        QStringLiteral("Impossible de supprimer ce département : "),
        {{"employé(s)", {"rh_employes.departement_id"}}, {"service(s)", {"rh_services.departement_id"}}},
        QStringLiteral("Département supprimé."));
}

QString ServiceEmployes::supprimerService(qint64 id)
{
    return supprimerElement(QStringLiteral("rh_services"), id, QStringLiteral("Service introuvable."),
                            QStringLiteral("Impossible de supprimer ce service : "),
                            {{"employé(s)", {"rh_employes.service_id"}}, {"poste(s)", {"rh_postes.service_id"}}},
                            QStringLiteral("Service supprimé."));
}

QString ServiceEmployes::supprimerPoste(qint64 id)
{
    // A promotion refers to a post through two columns, the former and the new one. Both are added
    // under one label: one promotion leaving this post and another leading to it show as "2
    // promotion(s)".
    return supprimerElement(
        QStringLiteral("rh_postes"), id, QStringLiteral("Poste introuvable."), QStringLiteral("Impossible de supprimer ce poste : "),
        {{"employé(s)", {"rh_employes.poste_id"}},
         {"contrat(s)", {"rh_contrats.poste_id"}},
         {"affectation(s)", {"rh_affectations.poste_id"}},
         {"offre(s) d'emploi", {"rh_offres_emploi.poste_id"}},
         {"promotion(s)", {"rh_promotions.ancien_poste_id", "rh_promotions.nouveau_poste_id"}}},
        QStringLiteral("Poste supprimé."));
}
