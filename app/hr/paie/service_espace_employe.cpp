/*
 * Gathers what the logged-in employee sees about himself, and about his team when he is someone's
 * manager. Both reads start from chargerFicheUtilisateur, which finds the employee file through
 * the session's account; the id of that file then filters the other queries. Linking an account to
 * a file is a separate operation under another right, and until it is done there is no space to
 * load.
 */
#include "hr/paie/service_espace_employe.h"

#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

namespace {
const QString droitEspace = QStringLiteral("rh.self.view");
}

QString libelleStatutDemandeConge(const QString& statut)
{
    if (statut == u"en_attente")
        return QStringLiteral("En attente");
    if (statut == u"validee")
        return QStringLiteral("Validée");
    if (statut == u"refusee")
        return QStringLiteral("Refusée");
    if (statut == u"annulee")
        return QStringLiteral("Annulée");
    // A code without a label is shown as stored.
    return statut;
}

// Takes the user from the right check rather than from a parameter, so a caller cannot ask for
// someone else's file. Deleted files are ignored; if several carry the same account, the lowest id
// wins, so the choice is stable from one call to the next.
std::optional<Ligne> ServiceEspaceEmploye::chargerFicheUtilisateur()
{
    const UtilisateurActuel u = exigerDroit(droitEspace);
    const Lignes l = base_.requete(QStringLiteral("SELECT * FROM rh_employes WHERE user_id = :u AND deleted_at IS NULL ORDER BY id LIMIT 1"),
                                   {{"u", u.id}});
    return l.isEmpty() ? std::nullopt : std::optional<Ligne>(l.first());
}

std::optional<DonneesEspaceEmploye> ServiceEspaceEmploye::chargerEspace()
{
    const std::optional<Ligne> fiche = chargerFicheUtilisateur();
    // An account without a file is an expected case here and gives an empty result, whereas
    // chargerEquipe throws for it.
    if (!fiche)
        return std::nullopt;
    DonneesEspaceEmploye d;
    d.employe = *fiche;
    // One parameter map serves all the queries below; they must keep :e as their sole placeholder.
    const QVariantMap e{{"e", lireEntier(fiche->texte(u"id"))}};
    d.contrats = base_.requete(QStringLiteral("SELECT c.*, t.libelle AS type_libelle FROM rh_contrats c LEFT JOIN rh_types_contrat t ON t.id = c.type_contrat_id "
                                              "WHERE c.employe_id = :e ORDER BY c.date_debut DESC, c.id DESC"), e);
    d.bulletins = base_.requete(QStringLiteral("SELECT * FROM rh_bulletins_paie WHERE employe_id = :e ORDER BY periode DESC"), e);
    d.demandesConge = base_.requete(QStringLiteral("SELECT d.*, t.libelle AS type_libelle FROM rh_demandes_conge d JOIN rh_types_conge t ON t.id = d.type_conge_id "
                                                   "WHERE d.employe_id = :e ORDER BY d.id DESC"), e);
    d.absences = base_.requete(QStringLiteral("SELECT a.*, t.libelle AS type_libelle FROM rh_absences a JOIN rh_types_absence t ON t.id = a.type_absence_id "
                                              "WHERE a.employe_id = :e ORDER BY a.date_debut DESC"), e);
    d.soldes = base_.requete(QStringLiteral("SELECT s.*, t.libelle AS type_libelle FROM rh_soldes_conges s JOIN rh_types_conge t ON t.id = s.type_conge_id "
                                            "WHERE s.employe_id = :e ORDER BY s.annee DESC, t.libelle"), e);
    // Evaluations not yet 'finalisee' are kept from the employee.
    d.evaluations = base_.requete(QStringLiteral("SELECT * FROM rh_evaluations WHERE employe_id = :e AND statut = 'finalisee' ORDER BY date_evaluation DESC"), e);
    // One undeleted file naming this employee as responsable_id is enough, hence LIMIT 1.
    d.estResponsable = !base_.requete(QStringLiteral("SELECT id FROM rh_employes WHERE responsable_id = :e AND deleted_at IS NULL LIMIT 1"), e).isEmpty();
    return d;
}

// Covers direct reports only: the query matches responsable_id with the manager's own file and
// does not go down further levels. Leave requests are then read member by member, so a team of 8
// costs 8 more queries. A member with nothing pending still appears, with an empty list.
QList<MembreEquipe> ServiceEspaceEmploye::chargerEquipe()
{
    const std::optional<Ligne> fiche = chargerFicheUtilisateur();
    if (!fiche)
        throw ErreurMetier(QStringLiteral("Aucune fiche employé n'est rattachée à votre compte."));
    QList<MembreEquipe> r;
    for (const Ligne& m : base_.requete(QStringLiteral("SELECT e.id, e.nom, e.prenom, COALESCE(p.titre, '') AS poste FROM rh_employes e "
                                                       "LEFT JOIN rh_postes p ON p.id = e.poste_id WHERE e.responsable_id = :e AND e.deleted_at IS NULL "
                                                       "ORDER BY e.nom"), {{"e", lireEntier(fiche->texte(u"id"))}}))
        r.append({m, base_.requete(QStringLiteral("SELECT d.*, t.libelle AS type_libelle FROM rh_demandes_conge d JOIN rh_types_conge t "
                                                  "ON t.id = d.type_conge_id WHERE d.employe_id = :e AND d.statut = 'en_attente' ORDER BY d.id"),
                                   {{"e", lireEntier(m.texte(u"id"))}})});
    return r;
}

// Offers the files that lierCompte can accept: not deleted and with no account yet. A file may be
// taken between this read and the choice, which is why lierCompte checks again.
QList<PaireIdLibelle> ServiceEspaceEmploye::listerFichesNonLiees()
{
    exigerDroit(QStringLiteral("rh.employes.manage"));
    QList<PaireIdLibelle> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, CONCAT(nom, ' ', COALESCE(prenom, '')) AS l FROM rh_employes "
                                                       "WHERE user_id IS NULL AND deleted_at IS NULL ORDER BY nom")))
        r.append({lireEntier(l.texte(u"id")), l.texte(u"l")});
    return r;
}

// Ties the file to the account of whoever is logged in, not to an account of his choosing.
QString ServiceEspaceEmploye::lierCompte(std::optional<qint64> employeId)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("rh.employes.manage"));
    if (!employeId)
        throw ErreurMetier(QStringLiteral("Choisissez une fiche employé."));
    const QString dejaLiee = QStringLiteral("Cette fiche est déjà liée à un autre compte.");
    refuserDoublon(dejaLiee, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // FOR UPDATE holds the file between the check and the write, so two accounts linking
            // it at once cannot both find user_id empty.
            const Lignes l = cx.executer(QStringLiteral("SELECT user_id FROM rh_employes WHERE id = :i AND deleted_at IS NULL FOR UPDATE"),
                                         {{"i", *employeId}}).lignes;
            if (l.isEmpty())
                throw ErreurMetier(QStringLiteral("Fiche employé introuvable."));
            // An existing link is never overwritten, even when it is already the caller's own
            // account.
            if (!l.first().estNul(u"user_id"))
                throw ErreurMetier(dejaLiee);
            cx.executer(QStringLiteral("UPDATE rh_employes SET user_id = :u, updated_at = NOW() WHERE id = :i"), {{"u", u.id}, {"i", *employeId}});
        });
    });
    return QStringLiteral("Votre compte est maintenant lié à cette fiche employé.");
}
