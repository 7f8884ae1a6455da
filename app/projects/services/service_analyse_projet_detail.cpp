// A project's detail: its reading, and the phases, team, receipts, expenses and remaining costs written from it.

#include "projects/services/service_analyse_projet.h"

#include "accounting/services/comptabilisation_depense.h"
#include "accounting/services/contexte_comptable.h"
#include "accounting/services/mouvements_tresorerie.h"
#include "core/donnees/references.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/outils_service.h"
#include "projects/services/service_referentiel_projet.h"
#include "projects/services/outils_analyse_projet.h"

using namespace analyse_projet;

// Builds the whole detail from separate SELECTs that share the parameter map p: the project row
// comes first, because its absence ends the call, then the profitability, then one list per
// section. The joined names travel under short aliases such as slib, scode, cnom and rnom, which
// readers of the rows must use as they stand.
DetailProjet ServiceAnalyseProjet::chargerDetail(qint64 id)
{
    exigerDroit(QStringLiteral("projets.view"));
    const QVariantMap p{{"i", id}};
    // LEFT JOINs keep the project in the result when its status, department, client, manager or
    // supervisor is missing; an inner join would make such a project look nonexistent. IF(... IS
    // NULL, '', ...) turns a missing person into an empty name. %1 and %2 are filled with the SQL
    // name expressions for the aliases r and su.
    const Lignes projet = base_.requete(
        QStringLiteral("SELECT p.*, s.libelle AS slib, s.code AS scode, d.nom AS dnom, c.nom AS cnom, "
                       "IF(r.id IS NULL, '', %1) AS rnom, IF(su.id IS NULL, '', %2) AS snom FROM projets p "
                       "LEFT JOIN projet_statuts s ON s.id = p.statut_id LEFT JOIN rh_departements d ON d.id = p.departement_id "
                       "LEFT JOIN clients c ON c.id = p.client_id LEFT JOIN rh_employes r ON r.id = p.responsable_id "
                       "LEFT JOIN rh_employes su ON su.id = p.superviseur_id WHERE p.id = :i AND p.deleted_at IS NULL")
            .arg(personne("r"), personne("su")),
        p);
    // An unknown id and a soft-deleted project end the same way. The test has to come before
    // first(), which needs a non-empty list.
    if (projet.isEmpty())
        throw ErreurMetier(introuvable);
    DetailProjet d;
    d.projet = projet.first();
    d.rentabilite = calculerRentabilite(id);
    // An inner join, unlike the project query: a team row whose employee no longer exists drops
    // out of the list.
    d.equipe = base_.requete(QStringLiteral("SELECT e.id, %1 AS nom, pe.role FROM projet_equipe pe JOIN rh_employes e ON e.id = pe.employe_id "
                                            "WHERE pe.projet_id = :i ORDER BY pe.id")
                                 .arg(personne("e")),
                             p);
    // ordre is the rank given by ajouterPhase; the id settles ties so that the order stays the
    // same from one read to the next.
    d.phases = base_.requete(QStringLiteral("SELECT ph.*, s.libelle AS slib, s.code AS scode FROM projet_phases ph "
                                            "LEFT JOIN projet_statuts s ON s.id = ph.statut_id WHERE ph.projet_id = :i ORDER BY ph.ordre, ph.id"),
                             p);
    // Newest expense first, and the higher id first within one day. The LEFT JOINs keep expenses
    // that have no supplier, cost centre or phase, since ajouterDepense lets all three be absent.
    d.depenses = base_.requete(QStringLiteral("SELECT dp.*, f.nom AS fnom, cc.libelle AS cclib, s.libelle AS slib, s.code AS scode, "
                                              "ph.nom AS phnom FROM projet_depenses dp LEFT JOIN fournisseurs f ON f.idFour = dp.fournisseur_id "
                                              "LEFT JOIN centres_couts cc ON cc.id = dp.centre_cout_id "
                                              "LEFT JOIN projet_depense_statuts s ON s.id = dp.statut_id "
                                              "LEFT JOIN projet_phases ph ON ph.id = dp.phase_id WHERE dp.projet_id = :i "
                                              "ORDER BY dp.date_depense DESC, dp.id DESC"),
                               p);
    d.recettes = base_.requete(QStringLiteral("SELECT r.*, c.nom AS cnom FROM projet_recettes r LEFT JOIN clients c ON c.id = r.client_id "
                                              "WHERE r.projet_id = :i ORDER BY r.date_recette DESC, r.id DESC"),
                               p);
    d.reunions = base_.requete(QStringLiteral("SELECT * FROM projet_reunions WHERE projet_id = :i ORDER BY date_heure DESC, id DESC"), p);
    // An action has its meeting's id to go by, so the project filter sits in the join on
    // projet_reunions. That join is an inner one: actions of other projects' meetings fall out
    // there, while those without a status or a person in charge stay.
    d.actions = base_.requete(QStringLiteral("SELECT a.*, s.libelle AS slib, s.code AS scode, IF(e.id IS NULL, '', %1) AS rnom "
                                             "FROM projet_reunion_actions a JOIN projet_reunions r ON r.id = a.reunion_id AND r.projet_id = :i "
                                             "LEFT JOIN projet_reunion_action_statuts s ON s.id = a.statut_id "
                                             "LEFT JOIN rh_employes e ON e.id = a.responsable_id ORDER BY a.id")
                                  .arg(personne("e")),
                              p);
    d.taches = base_.requete(QStringLiteral("SELECT t.id, t.titre, t.progression, t.date_echeance, s.libelle AS slib, pr.libelle AS plib, "
                                            "IF(e.id IS NULL, '', %1) AS rnom FROM taches t LEFT JOIN tache_statuts s ON s.id = t.statut_id "
                                            "LEFT JOIN tache_priorites pr ON pr.id = t.priorite_id LEFT JOIN rh_employes e ON e.id = t.responsable_id "
                                            "WHERE t.projet_id = :i AND t.deleted_at IS NULL ORDER BY t.id")
                                 .arg(personne("e")),
                             p);
    // The approvals table serves several kinds of record, so type and id are needed together: with
    // the id alone, project 7 would also show the steps of any other record numbered 7.
    d.etapes = base_.requete(QStringLiteral("SELECT a.*, u.name AS vnom FROM rh_approbations a LEFT JOIN users u ON u.id = a.valideur_id "
                                            "WHERE a.approbable_type = :t AND a.approbable_id = :i ORDER BY a.niveau, a.id"),
                             {{"t", typeProjet}, {"i", id}});
    // Two different statuses are tested: the approval status on the project row must be
    // "brouillon" and the code of its projet_statuts row must be "planifie". A manager must be set
    // as well. A planned draft without a manager therefore gives false. The user's rights play no
    // part in this flag.
    d.peutSoumettre = d.projet.texte(u"statut_approbation") == QLatin1String("brouillon") && !d.projet.estNul(u"responsable_id")
        && d.projet.texte(u"scode") == QLatin1String("planifie");
    return d;
}

// The input is checked before the transaction opens, so a refused form takes no lock. Inside, the
// project is locked, the starting status looked up by its code, the rank computed, and the phase
// and its audit entry written together.
QString ServiceAnalyseProjet::ajouterPhase(qint64 projetId, const QString& dateDebut, const QString& dateFinPrevue,
                                           const QString& description, const QString& nom, double budgetPrevu)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("projets.phases.manage"));
    if (nom.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le nom de la phase est requis."));
    verifierLongueur(nom, 255, QStringLiteral("Le nom de la phase est trop long (255 caractères maximum)."));
    // Both dates are optional: blank text passes here and goes through texteOuNul at the insert.
    // Only a filled-in date has to be valid.
    for (const QString* d : {&dateDebut, &dateFinPrevue})
        if (!d->trimmed().isEmpty() && !estDateIsoValide(*d))
            throw ErreurMetier(QStringLiteral("Date invalide (AAAA-MM-JJ)."));
    // Written as a negated >= so that NaN is refused too, since every comparison with NaN is
    // false; budgetPrevu < 0 would let it through. Zero is accepted.
    if (!(budgetPrevu >= 0))
        throw ErreurMetier(QStringLiteral("Le budget de la phase ne peut pas être négatif."));
    verifierNombre(budgetPrevu, QStringLiteral("Le budget prévu"), QStringLiteral("projet_phases.budget_prevu"));
    // The size is counted in UTF-8 bytes, not characters: 40,000 letters "é" take 80,000 bytes and
    // are refused.
    if (description.toUtf8().size() > 65535)
        throw ErreurMetier(tropLong);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The project's row lock makes additions to the same project wait for each other. Without
        // it, two callers could read the same highest rank below and both insert it.
        const Ligne p = verrouiller(cx, projetId);
        // A new phase starts as "planifie". The status is found by code because its id depends on
        // the database's contents; if the code is absent, nothing is inserted.
        const std::optional<qint64> s = prendreValeurReferentielParCode(cx, QStringLiteral("projet_statuts"), QStringLiteral("planifie"));
        if (!s)
            throw ErreurMetier(QStringLiteral("Statut « planifié » introuvable dans les référentiels projets."));
        // One more than the highest rank, with COALESCE giving 0 for a project without phases: the
        // first phase gets 1, and ranks 1, 2 and 4 are followed by 5. Gaps are not filled again.
        const qint64 ordre = 1 + lireEntier(cx.executer(QStringLiteral("SELECT COALESCE(MAX(ordre), 0) AS m FROM projet_phases "
                                                                       "WHERE projet_id = :p"),
                                                        {{"p", projetId}})
                                                .lignes.first()
                                                .valeur(u"m"));
        const qint64 id = cx.executer(QStringLiteral("INSERT INTO projet_phases (projet_id, nom, description, ordre, date_debut, "
                                                     "date_fin_prevue, statut_id, budget_prevu, created_at, updated_at) VALUES "
                                                     "(:p, :n, :d, :o, :db, :df, :s, :b, NOW(), NOW())"),
                                      {{"p", projetId}, {"n", nom.trimmed()}, {"d", texteOuNul(description.trimmed())}, {"o", ordre},
                                       {"db", texteOuNul(dateDebut.trimmed())}, {"df", texteOuNul(dateFinPrevue.trimmed())},
                                       {"s", *s}, {"b", decimal(budgetPrevu)}})
                              .dernierIdInsere;
        // Written through the same cx as the insert, so the phase and its trace are committed or
        // rolled back together.
        journaliserAudit(cx, QStringLiteral("phase_ajoutee"), module, u,
                         {.typeModele = QStringLiteral("App\\Models\\ProjetPhase"), .idModele = id,
                          .apres = {{"nom", nom.trimmed()}, {"ordre", ordre}, {"budget_prevu", budgetPrevu}}, .motif = motifProjet(p)});
        return QStringLiteral("Phase ajoutée.");
    });
}

// Changes the status of one phase and, for one particular status, dates its real end. The phase is
// found by its own id and is the row locked here; the project's row is not read.
QString ServiceAnalyseProjet::changerStatutPhase(qint64 phaseId, std::optional<qint64> statutId)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("projets.phases.manage"));
    if (!statutId)
        throw ErreurMetier(QStringLiteral("Statut introuvable."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // FOR UPDATE holds the phase until the transaction ends, so the old status put in the
        // audit entry is the one this update really replaces.
        const Lignes ph = cx.executer(QStringLiteral("SELECT statut_id, date_fin_reelle FROM projet_phases WHERE id = :i FOR UPDATE"),
                                      {{"i", phaseId}})
                              .lignes;
        if (ph.isEmpty())
            throw ErreurMetier(QStringLiteral("Phase introuvable."));
        ecrireGardeValeurReferentiel(cx, QStringLiteral("projet_statuts"), *statutId);
        // The shared lock keeps the status row from being altered or deleted before commit, so the
        // choice of end date below rests on values that still hold when the phase is written.
        const Lignes s = cx.executer(QStringLiteral("SELECT code, est_final FROM projet_statuts WHERE id = :i LOCK IN SHARE MODE"),
                                     {{"i", *statutId}})
                             .lignes;
        if (s.isEmpty())
            throw ErreurMetier(QStringLiteral("Statut introuvable."));
        // Both conditions are required: a final status with another code does not count as
        // completion and sets no end date.
        const bool termine = s.first().texte(u"est_final") == QLatin1String("1") && s.first().texte(u"code") == QLatin1String("termine");
        // On completion COALESCE fills the real end date with the database's current day only if
        // it is still null, so completing a phase twice keeps the first date. For other statuses
        // the column is assigned to itself and does not change. The text put in %1 is one of two
        // fixed SQL fragments; the values stay bound parameters.
        cx.executer(QStringLiteral("UPDATE projet_phases SET statut_id = :s, date_fin_reelle = %1, updated_at = NOW() WHERE id = :i")
                        .arg(termine ? QStringLiteral("COALESCE(date_fin_reelle, CURDATE())") : QStringLiteral("date_fin_reelle")),
                    {{"s", *statutId}, {"i", phaseId}});
        journaliserAudit(cx, QStringLiteral("phase_changement_statut"), module, u,
                         {.typeModele = QStringLiteral("App\\Models\\ProjetPhase"), .idModele = phaseId,
                          .avant = {{"statut_id", ph.first().texte(u"statut_id")}}, .apres = {{"statut_id", *statutId}}});
        return QStringLiteral("Statut de la phase mis à jour.");
    });
}

// Adds an employee to the team once. The project is locked first, so two additions to the same
// project made through this method run one after the other and the second sees the first one's
// row.
QString ServiceAnalyseProjet::ajouterMembre(qint64 projetId, std::optional<qint64> employeId, const QString& role)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("projets.manage"));
    if (!employeId)
        throw ErreurMetier(QStringLiteral("Choisissez un employé."));
    // The limit applies to the text as typed, surrounding spaces included, although the trimmed
    // text is what gets stored.
    verifierLongueur(role, 100, QStringLiteral("Le rôle est trop long (100 caractères maximum)."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne p = verrouiller(cx, projetId);
        verifierReferenceExiste(cx, QStringLiteral("rh_employes"), employeId, QStringLiteral("Employé"));
        // Looks for the pair before inserting, so that the usual duplicate gets a clear message
        // without attempting the write.
        if (!cx.executer(QStringLiteral("SELECT 1 FROM projet_equipe WHERE projet_id = :p AND employe_id = :e"),
                         {{"p", projetId}, {"e", *employeId}})
                 .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Cet employé fait déjà partie de l'équipe du projet."));
        // The same message goes with the insert itself, so a duplicate met at that point reads the
        // same to the user as one found by the SELECT.
        refuserDoublon(QStringLiteral("Cet employé fait déjà partie de l'équipe du projet."), [&] {
            cx.executer(QStringLiteral("INSERT INTO projet_equipe (projet_id, employe_id, role, created_at, updated_at) "
                                       "VALUES (:p, :e, :r, NOW(), NOW())"),
                        {{"p", projetId}, {"e", *employeId}, {"r", texteOuNul(role.trimmed())}});
        });
        journaliserAudit(cx, QStringLiteral("equipe_membre_ajoute"), module, u,
                         {.typeModele = typeProjet, .idModele = projetId,
                          .apres = {{"employe_id", *employeId}, {"role", texteOuNul(role.trimmed())}}, .motif = motifProjet(p)});
        return QStringLiteral("Membre ajouté à l'équipe.");
    });
}

// Deletes by the project and employee pair rather than by the row's own id. A pair that matches no
// row raises no error here: the call still ends with the usual message.
QString ServiceAnalyseProjet::retirerMembre(qint64 projetId, qint64 employeId)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("projets.manage"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne p = verrouiller(cx, projetId);
        cx.executer(QStringLiteral("DELETE FROM projet_equipe WHERE projet_id = :p AND employe_id = :e"), {{"p", projetId}, {"e", employeId}});
        journaliserAudit(cx, QStringLiteral("equipe_membre_retire"), module, u,
                         {.typeModele = typeProjet, .idModele = projetId, .avant = {{"employe_id", employeId}}, .motif = motifProjet(p)});
        return QStringLiteral("Membre retiré de l'équipe.");
    });
}

// Records a receipt against a locked, existing project. The client, account and reference may be
// left out; the amount and the date may not. This method writes the receipt and its audit entry
// and makes no accounting posting, unlike ajouterDepense.
QString ServiceAnalyseProjet::ajouterRecette(qint64 projetId, std::optional<qint64> clientId, const QString& compte,
                                             const QString& date, const QString& reference, double montant)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("projets.finances.manage"));
    // The negated comparison refuses NaN as well as zero, negative amounts and anything under one
    // cent.
    if (!(montant >= 0.01))
        throw ErreurMetier(QStringLiteral("Le montant doit être supérieur ou égal à 0,01."));
    if (!estDateIsoValide(date.trimmed()))
        throw ErreurMetier(QStringLiteral("La date de la recette est invalide (AAAA-MM-JJ)."));
    if (longueur(compte) > 20 || longueur(reference) > 100)
        throw ErreurMetier(tropLong);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne p = verrouiller(cx, projetId);
        // Done inside the transaction and before the insert, so a bad client reference stops the
        // call with nothing written.
        verifierReferenceExiste(cx, QStringLiteral("clients"), clientId, QStringLiteral("Client"));
        const qint64 id = cx.executer(QStringLiteral("INSERT INTO projet_recettes (projet_id, client_id, montant, date_recette, "
                                                     "compte_comptable, reference, cree_par_id, created_at, updated_at) VALUES "
                                                     "(:p, :c, :m, :d, :cpt, :r, :u, NOW(), NOW())"),
                                      {{"p", projetId}, {"c", parametre(clientId)}, {"m", decimal(montant)}, {"d", date.trimmed()},
                                       {"cpt", texteOuNul(compte.trimmed())}, {"r", texteOuNul(reference.trimmed())}, {"u", u.id}})
                              .dernierIdInsere;
        journaliserAudit(cx, QStringLiteral("recette_ajoutee"), module, u,
                         {.typeModele = QStringLiteral("App\\Models\\ProjetRecette"), .idModele = id,
                          .apres = {{"montant", montant}, {"date_recette", date.trimmed()}, {"client_id", parametre(clientId)}},
                          .motif = motifProjet(p)});
        return QStringLiteral("Recette enregistrée.");
    });
}

// Checks the form, locks the project, checks each reference, then writes the expense and its audit
// entry. What follows depends on the payment mode: none stops there, "banque" and "credit" add an
// accounting posting, and "especes" also takes the money out of a counter or vault. All of it
// shares one transaction, so a failed withdrawal also undoes the expense and the posting.
QString ServiceAnalyseProjet::ajouterDepense(const SaisieDepenseProjet& s)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("projets.finances.manage"));
    if (!(s.montant >= 0.01))
        throw ErreurMetier(QStringLiteral("Le montant doit être supérieur ou égal à 0,01."));
    if (!estDateIsoValide(s.date.trimmed()))
        throw ErreurMetier(QStringLiteral("La date de la dépense est invalide (AAAA-MM-JJ)."));
    if (!s.statutId)
        throw ErreurMetier(QStringLiteral("Le statut de la dépense est requis."));
    if (longueur(s.categorie) > 100 || longueur(s.justificatif) > 255 || longueur(s.compteComptable) > 20)
        throw ErreurMetier(tropLong);
    const QString mode = s.modePaiement.value_or(QString());
    // An absent mode is allowed and means that nothing is posted. A mode that is present but empty
    // is refused, which is why the optional is tested and not just the text.
    if (s.modePaiement && mode != QLatin1String("especes") && mode != QLatin1String("banque") && mode != QLatin1String("credit"))
        throw ErreurMetier(QStringLiteral("Mode de paiement invalide."));
    if (s.guichetId && s.coffreFortId)
        throw ErreurMetier(QStringLiteral("Choisissez un guichet ou un coffre-fort, pas les deux."));
    const bool especes = mode == QLatin1String("especes");
    // Together with the previous check, this leaves a cash expense with exactly one holder. The
    // choice of the source of funds further down dereferences one of the two and relies on that.
    if (especes && !s.guichetId && !s.coffreFortId)
        throw ErreurMetier(QStringLiteral("Sélectionnez le coffre-fort ou le guichet depuis lequel cette dépense en espèces est payée."));
    // Rounded once, before the transaction, so that the expense row, the audit entry, the posting
    // and the withdrawal all carry the same figure.
    const double montant = arrondirCentimes(s.montant);
    const QString compte = s.compteComptable.trimmed();
    const QString categorie = s.categorie.trimmed();
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Locks the project with its own SELECT because departement_id is needed too, to be copied
        // into the expense.
        const Lignes lp = cx.executer(QStringLiteral("SELECT id, nom, departement_id FROM projets WHERE id = :i AND deleted_at IS NULL FOR UPDATE"),
                                      {{"i", s.projetId}})
                              .lignes;
        if (lp.isEmpty())
            throw ErreurMetier(introuvable);
        const Ligne& p = lp.first();
        // Existing is not enough: the phase must belong to this very project. A phase of project 5
        // is refused for an expense of project 7, with the same message as an unknown phase. The
        // ids are compared as text because texte returns a string.
        if (s.phaseId) {
            const std::optional<Ligne> phase = lireReference(cx, QStringLiteral("projet_phases"), *s.phaseId);
            if (!phase || phase->texte(u"projet_id") != QString::number(s.projetId))
                throw ErreurMetier(QStringLiteral("Phase introuvable pour ce projet."));
        }
        verifierReferenceExiste(cx, QStringLiteral("fournisseurs"), s.fournisseurId, QStringLiteral("Fournisseur"));
        verifierReferenceExiste(cx, QStringLiteral("centres_couts"), s.centreCoutId, QStringLiteral("Centre de coût"));
        prendreValeurReferentiel(cx, QStringLiteral("projet_depense_statuts"), s.statutId, QStringLiteral("Statut de dépense"));
        verifierReferenceExiste(cx, QStringLiteral("guichets"), s.guichetId, QStringLiteral("Guichet"));
        verifierReferenceExiste(cx, QStringLiteral("coffres_forts"), s.coffreFortId, QStringLiteral("Coffre-fort"));
        // The account is optional, but one that is given must be in the chart of accounts, since
        // it is later used as the charge account of the posting.
        if (!compte.isEmpty()
            && cx.executer(QStringLiteral("SELECT 1 FROM plans_comptables WHERE numero_compte = :n"), {{"n", compte}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Compte comptable introuvable : ") + compte + u'.');
        // A holder is kept only for cash. With mode "banque" and counter 3 filled in, the counter
        // must still exist to pass the checks above, but the row is stored without it and no money
        // leaves it.
        const std::optional<qint64> guichet = especes ? s.guichetId : std::nullopt;
        const std::optional<qint64> coffre = especes ? s.coffreFortId : std::nullopt;
        // The department is copied from the project as it stands now, so moving the project later
        // does not change this expense. The new id then links the audit entry, the posting and the
        // withdrawal to the row.
        const qint64 id =
            cx.executer(QStringLiteral("INSERT INTO projet_depenses (projet_id, phase_id, categorie, montant, fournisseur_id, date_depense, "
                                       "justificatif, departement_id, compte_comptable, centre_cout_id, statut_id, mode_paiement, guichet_id, "
                                       "coffre_fort_id, cree_par_id, created_at, updated_at) VALUES (:p, :ph, :cat, :m, :f, :d, :j, :dep, "
                                       ":cpt, :cc, :st, :mp, :g, :cf, :u, NOW(), NOW())"),
                        {{"p", s.projetId}, {"ph", parametre(s.phaseId)}, {"cat", texteOuNul(categorie)}, {"m", decimal(montant)},
                         {"f", parametre(s.fournisseurId)}, {"d", s.date.trimmed()}, {"j", texteOuNul(s.justificatif.trimmed())},
                         {"dep", p.valeur(u"departement_id") ? QVariant(*p.valeur(u"departement_id")) : QVariant()},
                         {"cpt", texteOuNul(compte)}, {"cc", parametre(s.centreCoutId)}, {"st", parametre(s.statutId)},
                         {"mp", parametre(s.modePaiement)}, {"g", parametre(guichet)}, {"cf", parametre(coffre)}, {"u", u.id}})
                .dernierIdInsere;
        journaliserAudit(cx, QStringLiteral("depense_ajoutee"), module, u,
                         {.typeModele = QStringLiteral("App\\Models\\ProjetDepense"), .idModele = id,
                          .apres = {{"montant", montant}, {"categorie", texteOuNul(categorie)}, {"date_depense", s.date.trimmed()},
                                    {"mode_paiement", parametre(s.modePaiement)}, {"statut_id", parametre(s.statutId)}},
                          .motif = motifProjet(p)});
        // Without a payment mode the expense is only recorded: no accounting context is loaded,
        // nothing is posted and no holder is touched.
        if (!s.modePaiement)
            return QStringLiteral("Dépense enregistrée.");
        QString libelle = QStringLiteral("Dépense projet ") + p.texte(u"nom");
        if (!categorie.isEmpty())
            libelle += QStringLiteral(" (") + categorie + u')';
        // The accounting context only when a mode posts.
        const ContexteComptable ctx = chargerContexteComptable(cx);
        // The charge account is set only when the user gave one; otherwise the option keeps its
        // default. The cost centre and the project are passed on so that the posting can carry
        // them.
        OptionsDepense o;
        if (!compte.isEmpty())
            o.compteCharge = compte;
        o.centreCoutId = s.centreCoutId;
        o.projetId = s.projetId;
        comptabiliserDepense(ctx, cx, s.date.trimmed(), libelle, mode, id, montant, QStringLiteral("ProjetDepense"), u, o);
        // Only cash leaves a holder here; "banque" and "credit" are finished once posted. A cash
        // expense of 250 from counter 3 thus gives one row, one posting and one withdrawal, each
        // for 250.
        if (especes) {
            // The holder is locked after the project, and its balance tested under that lock.
            const SourceFonds source = guichet ? SourceFonds{false, *guichet} : SourceFonds{true, *coffre};
            decaisserUneFois(cx, source, libelle, id, QStringLiteral("ProjetDepense"), u, montant);
        }
        return QStringLiteral("Dépense enregistrée.");
    });
}

// Replaces the estimate of what the project still has to cost; it does not add to it. Saving 5000
// and then 3000 leaves 3000.
QString ServiceAnalyseProjet::enregistrerCoutsRestants(qint64 projetId, double montant)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("projets.finances.manage"));
    // Zero is valid and states that no cost remains. NaN fails the comparison and is refused with
    // the negative amounts.
    if (!(montant >= 0))
        throw ErreurMetier(QStringLiteral("Les coûts restants estimés ne peuvent pas être négatifs."));
    verifierNombre(montant, QStringLiteral("Les coûts restants estimés"), QStringLiteral("projets.couts_restants_estimes"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Reads the previous estimate under the row lock, so the before and after values in the
        // audit entry describe this very change even when two users save at once.
        const Lignes l = cx.executer(QStringLiteral("SELECT couts_restants_estimes FROM projets WHERE id = :i AND deleted_at IS NULL FOR UPDATE"),
                                     {{"i", projetId}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(introuvable);
        cx.executer(QStringLiteral("UPDATE projets SET couts_restants_estimes = :m, updated_at = NOW() WHERE id = :i"),
                    {{"m", decimal(montant)}, {"i", projetId}});
        journaliserAudit(cx, QStringLiteral("couts_restants_maj"), module, u,
                         {.typeModele = typeProjet, .idModele = projetId,
                          .avant = {{"couts_restants_estimes", parametre(l.first().valeur(u"couts_restants_estimes"))}},
                          .apres = {{"couts_restants_estimes", montant}}});
        return QStringLiteral("Coûts restants estimés enregistrés.");
    });
}
