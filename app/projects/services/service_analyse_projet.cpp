// Projects: the list, the form, the pick lists and the launch approval.

#include "projects/services/service_analyse_projet.h"

#include "accounting/services/comptabilisation_depense.h"
#include "accounting/services/contexte_comptable.h"
#include "accounting/services/mouvements_tresorerie.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/garde.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "projects/services/outils_analyse_projet.h"
#include "projects/services/service_referentiel_projet.h"

#include <QHash>
#include <QRegularExpression>

using namespace analyse_projet;

namespace analyse_projet {

QString personne(const char* alias)
{
    // TRIM drops the space left when prenom is NULL: 'Diop', ' ' and '' give 'Diop'. The alias is
    // pasted into the SQL text rather than bound, so it must be a constant of the code.
    return QStringLiteral("TRIM(CONCAT(%1.nom, ' ', COALESCE(%1.prenom, '')))").arg(QLatin1String(alias));
}

QString motifProjet(const Ligne& p)
{
    // The row must hold the columns id and nom, as the one returned by verrouiller does.
    return QStringLiteral("Projet #") + p.texte(u"id") + QStringLiteral(" (") + p.texte(u"nom") + u')';
}

// Text with two decimals keeps binary floating-point noise out of the DECIMAL column: 0.1 + 0.2 is
// sent as "0.30", and 1500 as "1500.00".
QVariant decimal(double v) { return QString::number(arrondirCentimes(v), 'f', 2); }

} // namespace analyse_projet

QString libelleStatutLancement(const QString& statut)
{
    // A code without a label is shown as it is instead of as an empty text.
    return circuitLancementsProjet().libellesStatut.value(statut, statut);
}

QString libelleSanteProjet(const QString& sante)
{
    static const QHash<QString, QString> libelles{{QStringLiteral("rentable"), QStringLiteral("Rentable")},
                                                  {QStringLiteral("a_surveiller"), QStringLiteral("À surveiller")},
                                                  {QStringLiteral("risque_perte"), QStringLiteral("Risque de perte")},
                                                  {QStringLiteral("deficitaire"), QStringLiteral("Déficitaire")}};
    return libelles.value(sante, sante);
}

const QList<std::pair<QString, QString>>& modesPaiementDepense()
{
    // Each pair holds the code first, then its French label.
    static const QList<std::pair<QString, QString>> m{
        {"especes", "Espèces"}, {"banque", "Banque"}, {"credit", "Crédit fournisseur"}};
    return m;
}

QList<ChoixProjet> listerChoix(BaseDonnees& base, const QString& sql)
{
    QList<ChoixProjet> r;
    // The query must return columns named id, libelle and code, which is why the lists below use
    // aliases and an empty code where the table has none. It takes no bound values, so the SQL
    // must be fixed text.
    for (const Ligne& l : base.requete(sql))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"libelle"), l.texte(u"code")});
    return r;
}

QVariantMap SaisieProjet::versParametres() const
{
    // The keys are the placeholders of both the INSERT in creer and the UPDATE in modifier: a new
    // field must be added here and in the two statements. An absent optional text becomes an empty
    // string before texteOuNul sees it. The description is passed untrimmed, unlike the other
    // texts.
    return {{"nom", nom.trimmed()},
            {"description", texteOuNul(description)},
            {"client_id", parametre(clientId)},
            {"departement_id", parametre(departementId)},
            {"responsable_id", parametre(responsableId)},
            {"superviseur_id", parametre(superviseurId)},
            {"statut_id", parametre(statutId)},
            {"date_debut", dateDebut.trimmed()},
            {"date_fin_prevue", texteOuNul(dateFinPrevue ? dateFinPrevue->trimmed() : QString())},
            {"budget_prevu", decimal(budgetPrevu)},
            {"revenu_prevu", decimal(revenuPrevu)},
            {"objectifs", texteOuNul(objectifs ? objectifs->trimmed() : QString())},
            {"livrables", texteOuNul(livrables ? livrables->trimmed() : QString())},
            {"risques", texteOuNul(risques ? risques->trimmed() : QString())},
            {"contraintes", texteOuNul(contraintes ? contraintes->trimmed() : QString())},
            {"strategie", texteOuNul(strategie ? strategie->trimmed() : QString())}};
}

// --- list and form

QList<LigneProjet> ServiceAnalyseProjet::lister(std::optional<qint64> departementId, const QString& recherche,
                                                std::optional<qint64> statutId)
{
    exigerDroit(QStringLiteral("projets.view"));
    // Each filter adds its condition and its bound value together, so no placeholder is left
    // without a value. The first condition is always there, which keeps the WHERE valid with no
    // filter at all. With statutId 3 and the search "pont" it becomes p.deleted_at IS NULL AND
    // p.statut_id = :st AND (p.nom LIKE :q OR p.code LIKE :q).
    QStringList conditions{QStringLiteral("p.deleted_at IS NULL")};
    QVariantMap p;
    if (statutId) {
        conditions << QStringLiteral("p.statut_id = :st");
        p.insert("st", *statutId);
    }
    if (departementId) {
        conditions << QStringLiteral("p.departement_id = :dp");
        p.insert("dp", *departementId);
    }
    // A search made of spaces counts as no search.
    if (!recherche.trimmed().isEmpty()) {
        conditions << QStringLiteral("(p.nom LIKE :q OR p.code LIKE :q)");
        p.insert("q", motifContient(recherche.trimmed()));
    }
    // The LEFT JOINs keep projects that have no status, department or manager. Both fragments go
    // in through a single arg call, so a percent sign inside one is not taken for a marker of the
    // other. Newest ids come first.
    const QString sql =
        QStringLiteral("SELECT p.id, p.code, p.nom, p.statut_approbation, p.date_debut, p.date_fin_prevue, p.budget_prevu, "
                       "p.revenu_prevu, s.libelle AS slib, d.nom AS dnom, %1 AS rnom FROM projets p "
                       "LEFT JOIN projet_statuts s ON s.id = p.statut_id LEFT JOIN rh_departements d ON d.id = p.departement_id "
                       "LEFT JOIN rh_employes e ON e.id = p.responsable_id WHERE %2 ORDER BY p.id DESC")
            .arg(QStringLiteral("IF(e.id IS NULL, NULL, %1)").arg(personne("e")), conditions.join(QStringLiteral(" AND ")));
    QList<LigneProjet> r;
    for (const Ligne& l : base_.requete(sql, p)) {
        LigneProjet lp;
        lp.id = lireEntier(l.valeur(u"id"));
        lp.code = l.texte(u"code");
        lp.nom = l.texte(u"nom");
        // valeur keeps a NULL distinct from an empty text, so a missing status, department,
        // manager or date stays recognisable in the row.
        lp.statut = l.valeur(u"slib");
        lp.statutApprobation = l.texte(u"statut_approbation");
        lp.departement = l.valeur(u"dnom");
        lp.responsable = l.valeur(u"rnom");
        lp.dateDebut = l.valeur(u"date_debut");
        lp.dateFinPrevue = l.valeur(u"date_fin_prevue");
        lp.budgetPrevu = lireDecimal(l.valeur(u"budget_prevu"));
        lp.revenuPrevu = lireDecimal(l.valeur(u"revenu_prevu"));
        r.append(lp);
    }
    return r;
}

void ServiceAnalyseProjet::verifierSaisie(ConnexionTransaction& cx, const SaisieProjet& s)
{
    // creer and modifier both call this inside their transaction before writing, and the first
    // rule broken throws. The name is judged trimmed here, as versParametres stores it.
    if (s.nom.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le nom du projet est requis."));
    verifierLongueur(s.nom, 255, QStringLiteral("Le nom du projet est trop long (255 caractères maximum)."));
    if (!s.statutId)
        throw ErreurMetier(QStringLiteral("Le statut est requis."));
    if (!estDateIsoValide(s.dateDebut.trimmed()))
        throw ErreurMetier(QStringLiteral("La date de début est requise (AAAA-MM-JJ)."));
    // A blank end date is accepted and means none.
    if (s.dateFinPrevue && !s.dateFinPrevue->trimmed().isEmpty()) {
        const QString fin = s.dateFinPrevue->trimmed();
        if (!estDateIsoValide(fin))
            throw ErreurMetier(QStringLiteral("La date de fin prévue est invalide (AAAA-MM-JJ)."));
        // Comparing the texts is enough because both are valid ISO dates of fixed width:
        // "2024-03-01" sorts before "2024-12-31". Equal dates pass, so a one-day project is
        // allowed.
        if (fin < s.dateDebut.trimmed())
            throw ErreurMetier(QStringLiteral("La date de fin prévue doit être postérieure ou égale à la date de début."));
    }
    // Written as "not at least zero" so that NaN, for which any comparison is false, is refused
    // too.
    if (!(s.budgetPrevu >= 0) || !(s.revenuPrevu >= 0))
        throw ErreurMetier(QStringLiteral("Le budget et le revenu prévus ne peuvent pas être négatifs."));
    verifierNombre(s.budgetPrevu, QStringLiteral("Le budget prévu"), QStringLiteral("projets.budget_prevu"));
    verifierNombre(s.revenuPrevu, QStringLiteral("Le revenu prévu"), QStringLiteral("projets.revenu_prevu"));
    // Free texts are TEXT columns: refused whole rather than cut.
    for (const std::optional<QString>* t : {&s.description, &s.objectifs, &s.livrables, &s.risques, &s.contraintes, &s.strategie})
        if (*t && (*t)->toUtf8().size() > 65535)
            throw ErreurMetier(tropLong);
    // These checks come last because they need the database, while the ones above look at the form
    // alone. They use the caller's cx, so they belong to the same transaction as the write that
    // follows.
    prendreValeurReferentiel(cx, QStringLiteral("projet_statuts"), s.statutId, QStringLiteral("Statut"));
    verifierReferenceExiste(cx, QStringLiteral("clients"), s.clientId, QStringLiteral("Client"));
    verifierReferenceExiste(cx, QStringLiteral("rh_departements"), s.departementId, QStringLiteral("Département"));
    verifierReferenceExiste(cx, QStringLiteral("rh_employes"), s.responsableId, QStringLiteral("Responsable"));
    verifierReferenceExiste(cx, QStringLiteral("rh_employes"), s.superviseurId, QStringLiteral("Superviseur"));
}

QString ServiceAnalyseProjet::genererCode(ConnexionTransaction& cx, const std::optional<QString>& jour)
{
    // One clock for the digits and the count: the database's date, read once.
    const QString date = jour ? *jour : cx.executer(QStringLiteral("SELECT CURDATE() AS d")).lignes.first().texte(u"d");
    // The row must exist before it can be locked. The day's first creation inserts it and later
    // ones leave it untouched.
    cx.executer(QStringLiteral("INSERT IGNORE INTO projet_compteurs_codes (jour, dernier) VALUES (:j, 0)"), {{"j", date}});
    // The lock on the day's row makes simultaneous creations take turns until the transaction
    // ends, so the caller must insert the project in this same transaction. The value read is not
    // used: the number comes from the count below.
    cx.executer(QStringLiteral("SELECT dernier FROM projet_compteurs_codes WHERE jour = :j FOR UPDATE"), {{"j", date}});
    // Starts just after the number of live projects created that day: with three of them, n begins
    // at 4.
    qint64 n = 1 + lireEntier(cx.executer(QStringLiteral("SELECT COUNT(*) AS n FROM projets WHERE DATE(created_at) = :j "
                                                         "AND deleted_at IS NULL"),
                                          {{"j", date}})
                                  .lignes.first()
                                  .valeur(u"n"));
    // remove changes the string in place, so it works on a copy; date keeps its dashes for the
    // queries. 2024-05-07 gives "PRJ-20240507-".
    const QString prefixe = QStringLiteral("PRJ-") + QString(date).remove(u'-') + u'-';
    // The count can fall behind the codes in use, since deleted projects are left out of it but
    // keep their code. The test here does not filter on deleted_at, so the loop steps past those
    // codes too. If three projects were created and one deleted, n starts at 3, finds 0003 taken
    // and settles on 0004.
    for (;; ++n) {
        // Four digits is a minimum width: 7 gives "0007", while 10000 gives "10000" uncut.
        const QString code = prefixe + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
        if (cx.executer(QStringLiteral("SELECT 1 FROM projets WHERE code = :c"), {{"c", code}}).lignes.isEmpty()) {
            cx.executer(QStringLiteral("UPDATE projet_compteurs_codes SET dernier = :n WHERE jour = :j"), {{"n", n}, {"j", date}});
            return code;
        }
    }
}

// Holds a live project for the rest of the transaction and returns its id and nom, enough for
// motifProjet. A project that is missing or already in the bin throws instead of returning an
// empty row.
Ligne ServiceAnalyseProjet::verrouiller(ConnexionTransaction& cx, qint64 id)
{
    // On a cluster the lock is its guard, which the project's references write too (verifierReferenceExiste).
    ecrireGarde(cx, QStringLiteral("projets"), id);
    const Lignes l =
        cx.executer(QStringLiteral("SELECT id, nom FROM projets WHERE id = :i AND deleted_at IS NULL FOR UPDATE"), {{"i", id}}).lignes;
    if (l.isEmpty())
        throw ErreurMetier(introuvable);
    return l.first();
}

qint64 ServiceAnalyseProjet::creer(const SaisieProjet& s)
{
    // The right is demanded before the transaction opens, and u is then used for both the author
    // column and the audit.
    const UtilisateurActuel u = exigerDroit(QStringLiteral("projets.manage"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Code and parameters are built inside the lambda, so another run of it starts again from
        // the form with a fresh code.
        verifierSaisie(cx, s);
        const QString code = genererCode(cx);
        QVariantMap p = s.versParametres();
        // versParametres carries the form's fields only; the code and the author are added here.
        // The approval state is fixed to 'brouillon' in the SQL, the state soumettreLancement
        // requires.
        p.insert("code", code);
        p.insert("u", u.id);
        const qint64 id = cx.executer(
                               QStringLiteral("INSERT INTO projets (code, nom, description, client_id, departement_id, responsable_id, "
                                              "superviseur_id, statut_id, date_debut, date_fin_prevue, budget_prevu, revenu_prevu, "
                                              "objectifs, livrables, risques, contraintes, strategie, statut_approbation, cree_par_id, "
                                              "created_at, updated_at) VALUES (:code, :nom, :description, :client_id, :departement_id, "
                                              ":responsable_id, :superviseur_id, :statut_id, :date_debut, :date_fin_prevue, "
                                              ":budget_prevu, :revenu_prevu, :objectifs, :livrables, :risques, :contraintes, "
                                              ":strategie, 'brouillon', :u, NOW(), NOW())"),
                               p)
                               .dernierIdInsere;
        // The audit is written through the same cx as the INSERT, so the entry and the project are
        // committed or undone together.
        journaliserAudit(cx, QStringLiteral("creation"), module, u,
                         {.typeModele = typeProjet, .idModele = id,
                          .apres = {{"code", code}, {"nom", s.nom.trimmed()}, {"statut_id", parametre(s.statutId)},
                                    {"budget_prevu", s.budgetPrevu}, {"revenu_prevu", s.revenuPrevu}}});
        return id;
    });
}

QString ServiceAnalyseProjet::modifier(qint64 id, const SaisieProjet& s)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("projets.manage"));
    // One query serves for the state before and after, so the two audit maps have the same columns
    // and can be compared key by key.
    const QString sept = QStringLiteral("SELECT nom, statut_id, responsable_id, budget_prevu, revenu_prevu, date_debut, "
                                        "date_fin_prevue FROM projets WHERE id = :i AND deleted_at IS NULL");
    auto versCarte = [](const Ligne& l) {
        QVariantMap m;
        // A NULL column is kept as an empty QVariant under its name, not left out of the map.
        for (const QString& c : l.nomsColonnes())
            m.insert(c, l.valeur(c) ? QVariant(*l.valeur(c)) : QVariant());
        return m;
    };
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Locked before the checks, so no other transaction can change the row between the
        // "before" reading and the UPDATE.
        const Lignes avant = cx.executer(sept + QStringLiteral(" FOR UPDATE"), {{"i", id}}).lignes;
        if (avant.isEmpty())
            throw ErreurMetier(introuvable);
        verifierSaisie(cx, s);
        QVariantMap p = s.versParametres();
        p.insert("i", id);
        // The code, the author and statut_approbation are not among the columns set: editing a
        // project leaves its place in the launch approval unchanged.
        cx.executer(QStringLiteral("UPDATE projets SET nom = :nom, description = :description, client_id = :client_id, "
                                   "departement_id = :departement_id, responsable_id = :responsable_id, superviseur_id = "
                                   ":superviseur_id, statut_id = :statut_id, date_debut = :date_debut, date_fin_prevue = "
                                   ":date_fin_prevue, budget_prevu = :budget_prevu, revenu_prevu = :revenu_prevu, objectifs = "
                                   ":objectifs, livrables = :livrables, risques = :risques, contraintes = :contraintes, "
                                   "strategie = :strategie, updated_at = NOW() WHERE id = :i"),
                    p);
        // Read back after the UPDATE, within the transaction, so the audit records what the
        // database stored rather than what the form sent.
        const Lignes apres = cx.executer(sept, {{"i", id}}).lignes;
        journaliserAudit(cx, QStringLiteral("modification"), module, u,
                         {.typeModele = typeProjet, .idModele = id, .avant = versCarte(avant.first()), .apres = versCarte(apres.first())});
        return QStringLiteral("Projet mis à jour.");
    });
}

QString ServiceAnalyseProjet::supprimer(qint64 id)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("projets.supprimer"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The row returned is kept for the audit and the message below. The lambda can veto the
        // deletion by throwing, according to how many rows refer to the project, counted by
        // "table.column".
        const Ligne p = supprimerReference(
            cx, QStringLiteral("projets"), id, introuvable,
            [](const Ligne&, const Dependances& n) {
                // Tasks, expenses and income are tested first so that their own message wins over
                // the general one about budgets and objectives.
                if (n.n(QStringLiteral("taches.projet_id")) > 0 || n.n(QStringLiteral("projet_depenses.projet_id")) > 0
                    || n.n(QStringLiteral("projet_recettes.projet_id")) > 0)
                    throw ErreurMetier(QStringLiteral("Suppression impossible : ce projet contient des tâches, des dépenses ou des recettes."));
                // A live budget or objective still counts on it.
                if (n.restants() > 0)
                    throw ErreurMetier(QStringLiteral("Suppression impossible : des budgets ou des objectifs sont encore rattachés à ce projet."));
            },
            // Its team, phases and meetings stay with it in the bin; a posting tagged with it is history.
            Suppression::Douce,
            {QStringLiteral("projet_equipe.projet_id"), QStringLiteral("projet_phases.projet_id"),
             QStringLiteral("projet_reunions.projet_id"), QStringLiteral("ecritures_comptables.projet_id")});
        journaliserAudit(cx, QStringLiteral("suppression"), module, u,
                         {.typeModele = typeProjet, .idModele = id,
                          .avant = {{"nom", p.texte(u"nom")}, {"code", p.texte(u"code")}, {"statut_id", p.texte(u"statut_id")},
                                    {"budget_prevu", p.texte(u"budget_prevu")}, {"revenu_prevu", p.texte(u"revenu_prevu")}}});
        return QStringLiteral("Projet « ") + p.texte(u"nom") + QStringLiteral(" » supprimé.");
    });
}

// --- pick lists

// ouvert: liste de choix (noms seulement) des formulaires de la page
QList<ChoixProjet> ServiceAnalyseProjet::listerStatuts()
{
    // The id settles the order of statuses that share the same ordre.
    return listerChoix(base_, QStringLiteral("SELECT id, libelle, code FROM projet_statuts WHERE actif = 1 ORDER BY ordre, id"));
}
// ouvert: liste de choix (noms seulement) des formulaires de la page
QList<ChoixProjet> ServiceAnalyseProjet::listerDepartements()
{
    return listerChoix(base_, QStringLiteral("SELECT id, nom AS libelle, '' AS code FROM rh_departements ORDER BY nom"));
}
// ouvert: liste de choix (noms seulement) des formulaires de la page
QList<ChoixProjet> ServiceAnalyseProjet::listerEmployes()
{
    // Employees who are deleted or not 'actif' are not offered, but lister still shows such a
    // manager's name because its join has no such filter.
    return listerChoix(base_, QStringLiteral("SELECT e.id, %1 AS libelle, '' AS code FROM rh_employes e WHERE e.deleted_at IS NULL "
                                             "AND e.statut = 'actif' ORDER BY e.nom, e.prenom")
                                  .arg(personne("e")));
}
// ouvert: liste de choix (noms seulement) des formulaires de la page
QList<ChoixProjet> ServiceAnalyseProjet::listerClients()
{
    // The list holds at most the first 500 names in alphabetical order.
    return listerChoix(base_, QStringLiteral("SELECT id, nom AS libelle, '' AS code FROM clients ORDER BY nom LIMIT 500"));
}
// ouvert: liste de choix (noms seulement) des formulaires de la page
QList<ChoixProjet> ServiceAnalyseProjet::listerStatutsDepense()
{
    // Expense statuses have their own table, separate from the project statuses of listerStatuts.
    return listerChoix(base_, QStringLiteral("SELECT id, libelle, code FROM projet_depense_statuts WHERE actif = 1 ORDER BY ordre, id"));
}
// ouvert: liste de choix (noms seulement) des formulaires de la page
QList<ChoixProjet> ServiceAnalyseProjet::listerFournisseurs()
{
    // This table's key is idFour; the alias gives it the name listerChoix reads. The cap is the
    // same as for clients.
    return listerChoix(base_, QStringLiteral("SELECT idFour AS id, nom AS libelle, '' AS code FROM fournisseurs ORDER BY nom LIMIT 500"));
}
// ouvert: liste de choix (noms seulement) des formulaires de la page
QList<ChoixProjet> ServiceAnalyseProjet::listerCentresCouts()
{
    return listerChoix(base_, QStringLiteral("SELECT id, libelle, code FROM centres_couts WHERE actif = 1 ORDER BY libelle"));
}
QList<ChoixProjet> ServiceAnalyseProjet::listerGuichets()
{
    // Unlike the lists above, this one and listerCoffres require projets.view. Rows whose statut
    // is not 'ouvert' are left out.
    exigerDroit(QStringLiteral("projets.view"));
    return listerChoix(base_, QStringLiteral("SELECT id, nom AS libelle, '' AS code FROM guichets WHERE statut = 'ouvert' ORDER BY nom"));
}
QList<ChoixProjet> ServiceAnalyseProjet::listerCoffres()
{
    exigerDroit(QStringLiteral("projets.view"));
    // The state to keep is 'actif' here, where listerGuichets keeps 'ouvert'.
    return listerChoix(base_, QStringLiteral("SELECT id, nom AS libelle, '' AS code FROM coffres_forts WHERE statut = 'actif' ORDER BY nom"));
}

// --- launch approval

QStringList ServiceAnalyseProjet::listerRolesCircuit() { return ::listerRolesCircuit(base_, QStringLiteral("projet")); }

QString ServiceAnalyseProjet::soumettreLancement(qint64 id)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("projets.submit"));
    // The circuit's roles are read once, before the transaction opens; the same list then serves
    // to create the steps and to fill the audit.
    const QStringList roles = listerRolesCircuit();
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The LEFT JOIN lets a project without a status through the query, so it meets the refusal
        // about its status below and not the "introuvable" one.
        const Lignes l = cx.executer(QStringLiteral("SELECT p.nom, p.responsable_id, p.statut_approbation, s.code AS scode FROM projets p "
                                                    "LEFT JOIN projet_statuts s ON s.id = p.statut_id "
                                                    "WHERE p.id = :i AND p.deleted_at IS NULL FOR UPDATE"),
                                     {{"i", id}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(introuvable);
        const Ligne& p = l.first();
        // The missing manager is tested before the status, so a project failing both gets the
        // message the user can act on.
        if (p.estNul(u"responsable_id"))
            throw ErreurMetier(QStringLiteral("Impossible de soumettre ce projet : aucun responsable n'est assigné."));
        // Both must hold: an approval state still 'brouillon' and a project status whose code is
        // 'planifie'. A project already submitted is thus refused a second submission.
        if (p.texte(u"statut_approbation") != QLatin1String("brouillon") || p.texte(u"scode") != QLatin1String("planifie"))
            throw ErreurMetier(QStringLiteral("Ce projet n'est plus lançable/soumissible dans son statut actuel."));
        // Steps left pending by an earlier round are removed before new ones are created;
        // otherwise both sets would wait for a decision at once.
        supprimerEtapesEnAttente(cx, circuitLancementsProjet(), id);
        cx.executer(QStringLiteral("UPDATE projets SET statut_approbation = 'soumis', updated_at = NOW() WHERE id = :i"), {{"i", id}});
        creerEtapes(cx, circuitLancementsProjet(), id, roles);
        journaliserAudit(cx, QStringLiteral("projet_lancement_soumis"), module, u,
                         {.typeModele = typeProjet, .idModele = id, .apres = {{"statut_approbation", "soumis"}, {"roles", roles}}});
        return QStringLiteral("Lancement du projet « ") + p.texte(u"nom") + QStringLiteral(" » soumis à validation.");
    });
}

QString ServiceAnalyseProjet::demanderAjustementLancement(qint64 id, const QString& commentaire)
{
    // The keys joined by "|" are alternatives: holding one of the three is enough.
    const UtilisateurActuel u =
        exigerDroit(QStringLiteral("projets.ajustement|projets.approbations.responsable|projets.approbations.gerer"));
    verifierCommentaireAjustement(commentaire);
    // The trimmed comment goes to the audit as its reason; the project row itself does not store
    // it.
    const QString c = commentaire.trimmed();
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT id, nom, statut_approbation FROM projets WHERE id = :i "
                                                    "AND deleted_at IS NULL FOR UPDATE"),
                                     {{"i", id}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(introuvable);
        const QString statut = l.first().texte(u"statut_approbation");
        // The opposite starting point to soumettreLancement: a project that is still 'brouillon'
        // has nothing to send back.
        if (statut != QLatin1String("soumis") && statut != QLatin1String("en_etude"))
            throw ErreurMetier(QStringLiteral("Un ajustement ne peut être demandé que pour un projet soumis ou en étude."));
        // The pending steps go and the state returns to 'brouillon', so the project can be
        // submitted again with new steps, provided its status is still 'planifie'.
        supprimerEtapesEnAttente(cx, circuitLancementsProjet(), id);
        cx.executer(QStringLiteral("UPDATE projets SET statut_approbation = 'brouillon', updated_at = NOW() WHERE id = :i"), {{"i", id}});
        journaliserAudit(cx, QStringLiteral("projet_lancement_ajustement_demande"), module, u,
                         {.typeModele = typeProjet, .idModele = id, .apres = {{"statut_approbation", "brouillon"}}, .motif = c});
        return QStringLiteral("Ajustement demandé pour « ") + l.first().texte(u"nom") + QStringLiteral(" ».");
    });
}

QList<EtapeApprobationProjet> ServiceAnalyseProjet::listerEtapesEnAttente()
{
    // With nobody logged in the list is empty rather than an error, so a screen can call this
    // without checking the session first.
    const std::optional<UtilisateurActuel> u = EtatSession::instance().utilisateurAJour();
    if (!u)
        return {};
    QList<EtapeApprobationProjet> r;
    // The steps come from the same circuit that soumettreLancement fills, narrowed to this user. A
    // step without a label gets an empty text.
    for (const EtapeApprobation& e : ::listerEtapesADecider(base_, circuitLancementsProjet(), *u, rappelDroit(*u)))
        r.append({e.id, e.niveau, e.roleAttendu, e.idObjet, e.libelle.value_or(QString()), e.departement});
    return r;
}

QString ServiceAnalyseProjet::deciderEtape(qint64 idEtape, bool valider, const QString& commentaire)
{
    // The leading :: reaches the shared function; without it the name would resolve to this
    // method. Only the result text is passed on to the caller.
    return ::deciderEtape(base_, circuitLancementsProjet(), idEtape, valider, commentaire).resultat;
}
