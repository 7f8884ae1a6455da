#include "projects/services/service_analyse_projet.h"

#include "accounting/services/comptabilisation_depense.h"
#include "accounting/services/contexte_comptable.h"
#include "accounting/services/mouvements_tresorerie.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/outils_service.h"
#include "projects/services/service_referentiel_projet.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>

namespace {

const QString typeProjet = QStringLiteral("App\\Models\\Projet");
const QString introuvable = QStringLiteral("Projet introuvable.");
const QString module = QStringLiteral("projets");
const QString tropLong = QStringLiteral("Un des champs saisis est trop long.");
const QString nomPersonne = QStringLiteral("TRIM(CONCAT(%1.nom, ' ', COALESCE(%1.prenom, '')))");

QString personne(const char* alias) { return nomPersonne.arg(QLatin1String(alias)); }

double arrondi1(double v) { return arrondir(v, 1); }

QString motifProjet(const Ligne& p)
{
    return QStringLiteral("Projet #") + p.texte(u"id") + QStringLiteral(" (") + p.texte(u"nom") + u')';
}

QVariant decimal(double v) { return QString::number(arrondirCentimes(v), 'f', 2); }

} // namespace

QString libelleStatutLancement(const QString& statut)
{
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
    static const QList<std::pair<QString, QString>> m{
        {"especes", "Espèces"}, {"banque", "Banque"}, {"credit", "Crédit fournisseur"}};
    return m;
}

QList<ChoixProjet> listerChoix(BaseDonnees& base, const QString& sql)
{
    QList<ChoixProjet> r;
    for (const Ligne& l : base.requete(sql))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"libelle"), l.texte(u"code")});
    return r;
}

QVariantMap SaisieProjet::versParametres() const
{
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
    if (!recherche.trimmed().isEmpty()) {
        conditions << QStringLiteral("(p.nom LIKE :q OR p.code LIKE :q)");
        p.insert("q", u'%' + recherche.trimmed() + u'%');
    }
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

void ServiceAnalyseProjet::exigerReference(ConnexionTransaction& cx, const QString& table, const QString& colonne,
                                           std::optional<qint64> valeur, const QString& libelle)
{
    if (!valeur)
        return;
    if (cx.executer(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :i LIMIT 1 LOCK IN SHARE MODE").arg(table, colonne),
                    {{"i", *valeur}})
            .lignes.isEmpty())
        throw ErreurMetier(libelle + QStringLiteral(" introuvable."));
}

void ServiceAnalyseProjet::verifierSaisie(ConnexionTransaction& cx, const SaisieProjet& s)
{
    if (s.nom.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le nom du projet est requis."));
    verifierLongueur(s.nom, 255, QStringLiteral("Le nom du projet est trop long (255 caractères maximum)."));
    if (!s.statutId)
        throw ErreurMetier(QStringLiteral("Le statut est requis."));
    if (!estDateIsoValide(s.dateDebut.trimmed()))
        throw ErreurMetier(QStringLiteral("La date de début est requise (AAAA-MM-JJ)."));
    if (s.dateFinPrevue && !s.dateFinPrevue->trimmed().isEmpty()) {
        const QString fin = s.dateFinPrevue->trimmed();
        if (!estDateIsoValide(fin))
            throw ErreurMetier(QStringLiteral("La date de fin prévue est invalide (AAAA-MM-JJ)."));
        if (fin < s.dateDebut.trimmed())
            throw ErreurMetier(QStringLiteral("La date de fin prévue doit être postérieure ou égale à la date de début."));
    }
    if (!(s.budgetPrevu >= 0) || !(s.revenuPrevu >= 0))
        throw ErreurMetier(QStringLiteral("Le budget et le revenu prévus ne peuvent pas être négatifs."));
    verifierNombre(s.budgetPrevu, QStringLiteral("Le budget prévu"), QStringLiteral("projets.budget_prevu"));
    verifierNombre(s.revenuPrevu, QStringLiteral("Le revenu prévu"), QStringLiteral("projets.revenu_prevu"));
    // Free texts are TEXT columns: refused whole rather than cut.
    for (const std::optional<QString>* t : {&s.description, &s.objectifs, &s.livrables, &s.risques, &s.contraintes, &s.strategie})
        if (*t && (*t)->toUtf8().size() > 65535)
            throw ErreurMetier(tropLong);
    prendreValeurReferentiel(cx, QStringLiteral("projet_statuts"), s.statutId, QStringLiteral("Statut"));
    exigerReference(cx, QStringLiteral("clients"), QStringLiteral("id"), s.clientId, QStringLiteral("Client"));
    exigerReference(cx, QStringLiteral("rh_departements"), QStringLiteral("id"), s.departementId, QStringLiteral("Département"));
    exigerReference(cx, QStringLiteral("rh_employes"), QStringLiteral("id"), s.responsableId, QStringLiteral("Responsable"));
    exigerReference(cx, QStringLiteral("rh_employes"), QStringLiteral("id"), s.superviseurId, QStringLiteral("Superviseur"));
}

QString ServiceAnalyseProjet::genererCode(ConnexionTransaction& cx, const std::optional<QString>& jour)
{
    // One clock for the digits and the count: the database's date, read once.
    const QString date = jour ? *jour : cx.executer(QStringLiteral("SELECT CURDATE() AS d")).lignes.first().texte(u"d");
    cx.executer(QStringLiteral("INSERT IGNORE INTO projet_compteurs_codes (jour, dernier) VALUES (:j, 0)"), {{"j", date}});
    cx.executer(QStringLiteral("SELECT dernier FROM projet_compteurs_codes WHERE jour = :j FOR UPDATE"), {{"j", date}});
    qint64 n = 1 + lireEntier(cx.executer(QStringLiteral("SELECT COUNT(*) AS n FROM projets WHERE DATE(created_at) = :j "
                                                         "AND deleted_at IS NULL"),
                                          {{"j", date}})
                                  .lignes.first()
                                  .valeur(u"n"));
    const QString prefixe = QStringLiteral("PRJ-") + QString(date).remove(u'-') + u'-';
    for (;; ++n) {
        const QString code = prefixe + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
        if (cx.executer(QStringLiteral("SELECT 1 FROM projets WHERE code = :c"), {{"c", code}}).lignes.isEmpty()) {
            cx.executer(QStringLiteral("UPDATE projet_compteurs_codes SET dernier = :n WHERE jour = :j"), {{"n", n}, {"j", date}});
            return code;
        }
    }
}

Ligne ServiceAnalyseProjet::verrouiller(ConnexionTransaction& cx, qint64 id)
{
    const Lignes l =
        cx.executer(QStringLiteral("SELECT id, nom FROM projets WHERE id = :i AND deleted_at IS NULL FOR UPDATE"), {{"i", id}}).lignes;
    if (l.isEmpty())
        throw ErreurMetier(introuvable);
    return l.first();
}

qint64 ServiceAnalyseProjet::creer(const SaisieProjet& s)
{
    const UtilisateurConnecte u = exigerDroit(QStringLiteral("projets.manage"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSaisie(cx, s);
        const QString code = genererCode(cx);
        QVariantMap p = s.versParametres();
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
        journaliserAudit(cx, QStringLiteral("creation"), module, u.id,
                         {.typeModele = typeProjet, .idModele = id,
                          .apres = {{"code", code}, {"nom", s.nom.trimmed()}, {"statut_id", parametre(s.statutId)},
                                    {"budget_prevu", s.budgetPrevu}, {"revenu_prevu", s.revenuPrevu}}});
        return id;
    });
}

QString ServiceAnalyseProjet::modifier(qint64 id, const SaisieProjet& s)
{
    const UtilisateurConnecte u = exigerDroit(QStringLiteral("projets.manage"));
    const QString sept = QStringLiteral("SELECT nom, statut_id, responsable_id, budget_prevu, revenu_prevu, date_debut, "
                                        "date_fin_prevue FROM projets WHERE id = :i AND deleted_at IS NULL");
    auto versCarte = [](const Ligne& l) {
        QVariantMap m;
        for (const QString& c : l.nomsColonnes())
            m.insert(c, l.valeur(c) ? QVariant(*l.valeur(c)) : QVariant());
        return m;
    };
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes avant = cx.executer(sept + QStringLiteral(" FOR UPDATE"), {{"i", id}}).lignes;
        if (avant.isEmpty())
            throw ErreurMetier(introuvable);
        verifierSaisie(cx, s);
        QVariantMap p = s.versParametres();
        p.insert("i", id);
        cx.executer(QStringLiteral("UPDATE projets SET nom = :nom, description = :description, client_id = :client_id, "
                                   "departement_id = :departement_id, responsable_id = :responsable_id, superviseur_id = "
                                   ":superviseur_id, statut_id = :statut_id, date_debut = :date_debut, date_fin_prevue = "
                                   ":date_fin_prevue, budget_prevu = :budget_prevu, revenu_prevu = :revenu_prevu, objectifs = "
                                   ":objectifs, livrables = :livrables, risques = :risques, contraintes = :contraintes, "
                                   "strategie = :strategie, updated_at = NOW() WHERE id = :i"),
                    p);
        const Lignes apres = cx.executer(sept, {{"i", id}}).lignes;
        journaliserAudit(cx, QStringLiteral("modification"), module, u.id,
                         {.typeModele = typeProjet, .idModele = id, .avant = versCarte(avant.first()), .apres = versCarte(apres.first())});
        return QStringLiteral("Projet mis à jour.");
    });
}

QString ServiceAnalyseProjet::supprimer(qint64 id)
{
    const UtilisateurConnecte u = exigerDroit(QStringLiteral("projets.supprimer"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT nom, code, statut_id, budget_prevu, revenu_prevu FROM projets "
                                                    "WHERE id = :i AND deleted_at IS NULL FOR UPDATE"),
                                     {{"i", id}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(introuvable);
        for (const char* sql : {"SELECT 1 FROM taches WHERE projet_id = :i AND deleted_at IS NULL LIMIT 1",
                                "SELECT 1 FROM projet_depenses WHERE projet_id = :i LIMIT 1",
                                "SELECT 1 FROM projet_recettes WHERE projet_id = :i LIMIT 1"})
            if (!cx.executer(QString::fromLatin1(sql), {{"i", id}}).lignes.isEmpty())
                throw ErreurMetier(QStringLiteral("Suppression impossible : ce projet contient des tâches, des dépenses ou des recettes."));
        cx.executer(QStringLiteral("UPDATE projets SET deleted_at = NOW(), updated_at = NOW() WHERE id = :i"), {{"i", id}});
        const Ligne& p = l.first();
        journaliserAudit(cx, QStringLiteral("suppression"), module, u.id,
                         {.typeModele = typeProjet, .idModele = id,
                          .avant = {{"nom", p.texte(u"nom")}, {"code", p.texte(u"code")}, {"statut_id", p.texte(u"statut_id")},
                                    {"budget_prevu", p.texte(u"budget_prevu")}, {"revenu_prevu", p.texte(u"revenu_prevu")}}});
        return QStringLiteral("Projet « ") + p.texte(u"nom") + QStringLiteral(" » supprimé.");
    });
}

// --- pick lists

QList<ChoixProjet> ServiceAnalyseProjet::listerStatuts()
{
    return listerChoix(base_, QStringLiteral("SELECT id, libelle, code FROM projet_statuts WHERE actif = 1 ORDER BY ordre, id"));
}
QList<ChoixProjet> ServiceAnalyseProjet::listerDepartements()
{
    return listerChoix(base_, QStringLiteral("SELECT id, nom AS libelle, '' AS code FROM rh_departements ORDER BY nom"));
}
QList<ChoixProjet> ServiceAnalyseProjet::listerEmployes()
{
    return listerChoix(base_, QStringLiteral("SELECT e.id, %1 AS libelle, '' AS code FROM rh_employes e WHERE e.deleted_at IS NULL "
                                             "AND e.statut = 'actif' ORDER BY e.nom, e.prenom")
                                  .arg(personne("e")));
}
QList<ChoixProjet> ServiceAnalyseProjet::listerClients()
{
    return listerChoix(base_, QStringLiteral("SELECT id, nom AS libelle, '' AS code FROM clients ORDER BY nom LIMIT 500"));
}
QList<ChoixProjet> ServiceAnalyseProjet::listerStatutsDepense()
{
    return listerChoix(base_, QStringLiteral("SELECT id, libelle, code FROM projet_depense_statuts WHERE actif = 1 ORDER BY ordre, id"));
}
QList<ChoixProjet> ServiceAnalyseProjet::listerFournisseurs()
{
    return listerChoix(base_, QStringLiteral("SELECT idFour AS id, nom AS libelle, '' AS code FROM fournisseurs ORDER BY nom LIMIT 500"));
}
QList<ChoixProjet> ServiceAnalyseProjet::listerCentresCouts()
{
    return listerChoix(base_, QStringLiteral("SELECT id, libelle, code FROM centres_couts WHERE actif = 1 ORDER BY libelle"));
}
QList<ChoixProjet> ServiceAnalyseProjet::listerGuichets()
{
    return listerChoix(base_, QStringLiteral("SELECT id, nom AS libelle, '' AS code FROM guichets WHERE statut = 'ouvert' ORDER BY nom"));
}
QList<ChoixProjet> ServiceAnalyseProjet::listerCoffres()
{
    return listerChoix(base_, QStringLiteral("SELECT id, nom AS libelle, '' AS code FROM coffres_forts WHERE statut = 'actif' ORDER BY nom"));
}

// --- launch approval

QStringList ServiceAnalyseProjet::listerRolesCircuit() { return ::listerRolesCircuit(base_, QStringLiteral("projet")); }

QString ServiceAnalyseProjet::soumettreLancement(qint64 id)
{
    const UtilisateurConnecte u = exigerDroit(QStringLiteral("projets.submit"));
    const QStringList roles = listerRolesCircuit();
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT p.nom, p.responsable_id, p.statut_approbation, s.code AS scode FROM projets p "
                                                    "LEFT JOIN projet_statuts s ON s.id = p.statut_id "
                                                    "WHERE p.id = :i AND p.deleted_at IS NULL FOR UPDATE"),
                                     {{"i", id}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(introuvable);
        const Ligne& p = l.first();
        if (p.estNul(u"responsable_id"))
            throw ErreurMetier(QStringLiteral("Impossible de soumettre ce projet : aucun responsable n'est assigné."));
        if (p.texte(u"statut_approbation") != QLatin1String("brouillon") || p.texte(u"scode") != QLatin1String("planifie"))
            throw ErreurMetier(QStringLiteral("Ce projet n'est plus lançable/soumissible dans son statut actuel."));
        supprimerEtapesEnAttente(cx, circuitLancementsProjet(), id);
        cx.executer(QStringLiteral("UPDATE projets SET statut_approbation = 'soumis', updated_at = NOW() WHERE id = :i"), {{"i", id}});
        creerEtapes(cx, circuitLancementsProjet(), id, roles);
        journaliserAudit(cx, QStringLiteral("projet_lancement_soumis"), module, u.id,
                         {.typeModele = typeProjet, .idModele = id, .apres = {{"statut_approbation", "soumis"}, {"roles", roles}}});
        return QStringLiteral("Lancement du projet « ") + p.texte(u"nom") + QStringLiteral(" » soumis à validation.");
    });
}

QString ServiceAnalyseProjet::demanderAjustementLancement(qint64 id, const QString& commentaire)
{
    const UtilisateurConnecte u =
        exigerDroit(QStringLiteral("projets.ajustement|projets.approbations.responsable|projets.approbations.gerer"));
    verifierCommentaireAjustement(commentaire);
    const QString c = commentaire.trimmed();
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT id, nom, statut_approbation FROM projets WHERE id = :i "
                                                    "AND deleted_at IS NULL FOR UPDATE"),
                                     {{"i", id}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(introuvable);
        const QString statut = l.first().texte(u"statut_approbation");
        if (statut != QLatin1String("soumis") && statut != QLatin1String("en_etude"))
            throw ErreurMetier(QStringLiteral("Un ajustement ne peut être demandé que pour un projet soumis ou en étude."));
        supprimerEtapesEnAttente(cx, circuitLancementsProjet(), id);
        cx.executer(QStringLiteral("UPDATE projets SET statut_approbation = 'brouillon', updated_at = NOW() WHERE id = :i"), {{"i", id}});
        journaliserAudit(cx, QStringLiteral("projet_lancement_ajustement_demande"), module, u.id,
                         {.typeModele = typeProjet, .idModele = id, .apres = {{"statut_approbation", "brouillon"}}, .motif = c});
        return QStringLiteral("Ajustement demandé pour « ") + l.first().texte(u"nom") + QStringLiteral(" ».");
    });
}

QList<EtapeApprobationProjet> ServiceAnalyseProjet::listerEtapesEnAttente()
{
    const std::optional<UtilisateurActuel> u = EtatSession::instance().utilisateurAJour();
    if (!u)
        return {};
    QList<EtapeApprobationProjet> r;
    for (const EtapeApprobation& e : ::listerEtapesADecider(base_, circuitLancementsProjet(), u->id, rappelDroit(*u)))
        r.append({e.id, e.niveau, e.roleAttendu, e.idObjet, e.libelle.value_or(QString()), e.departement});
    return r;
}

QString ServiceAnalyseProjet::deciderEtape(qint64 idEtape, bool valider, const QString& commentaire)
{
    return ::deciderEtape(base_, circuitLancementsProjet(), idEtape, valider, commentaire).resultat;
}

// --- detail

DetailProjet ServiceAnalyseProjet::chargerDetail(qint64 id)
{
    exigerDroit(QStringLiteral("projets.view"));
    const QVariantMap p{{"i", id}};
    const Lignes projet = base_.requete(
        QStringLiteral("SELECT p.*, s.libelle AS slib, s.code AS scode, d.nom AS dnom, c.nom AS cnom, "
                       "IF(r.id IS NULL, '', %1) AS rnom, IF(su.id IS NULL, '', %2) AS snom FROM projets p "
                       "LEFT JOIN projet_statuts s ON s.id = p.statut_id LEFT JOIN rh_departements d ON d.id = p.departement_id "
                       "LEFT JOIN clients c ON c.id = p.client_id LEFT JOIN rh_employes r ON r.id = p.responsable_id "
                       "LEFT JOIN rh_employes su ON su.id = p.superviseur_id WHERE p.id = :i AND p.deleted_at IS NULL")
            .arg(personne("r"), personne("su")),
        p);
    if (projet.isEmpty())
        throw ErreurMetier(introuvable);
    DetailProjet d;
    d.projet = projet.first();
    d.rentabilite = calculerRentabilite(id);
    d.equipe = base_.requete(QStringLiteral("SELECT e.id, %1 AS nom, pe.role FROM projet_equipe pe JOIN rh_employes e ON e.id = pe.employe_id "
                                            "WHERE pe.projet_id = :i ORDER BY pe.id")
                                 .arg(personne("e")),
                             p);
    d.phases = base_.requete(QStringLiteral("SELECT ph.*, s.libelle AS slib, s.code AS scode FROM projet_phases ph "
                                            "LEFT JOIN projet_statuts s ON s.id = ph.statut_id WHERE ph.projet_id = :i ORDER BY ph.ordre, ph.id"),
                             p);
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
    d.etapes = base_.requete(QStringLiteral("SELECT a.*, u.name AS vnom FROM rh_approbations a LEFT JOIN users u ON u.id = a.valideur_id "
                                            "WHERE a.approbable_type = :t AND a.approbable_id = :i ORDER BY a.niveau, a.id"),
                             {{"t", typeProjet}, {"i", id}});
    d.peutSoumettre = d.projet.texte(u"statut_approbation") == QLatin1String("brouillon") && !d.projet.estNul(u"responsable_id")
        && d.projet.texte(u"scode") == QLatin1String("planifie");
    return d;
}

QString ServiceAnalyseProjet::ajouterPhase(qint64 projetId, const QString& dateDebut, const QString& dateFinPrevue,
                                           const QString& description, const QString& nom, double budgetPrevu)
{
    const UtilisateurConnecte u = exigerDroit(QStringLiteral("projets.phases.manage"));
    if (nom.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le nom de la phase est requis."));
    verifierLongueur(nom, 255, QStringLiteral("Le nom de la phase est trop long (255 caractères maximum)."));
    for (const QString* d : {&dateDebut, &dateFinPrevue})
        if (!d->trimmed().isEmpty() && !estDateIsoValide(*d))
            throw ErreurMetier(QStringLiteral("Date invalide (AAAA-MM-JJ)."));
    if (!(budgetPrevu >= 0))
        throw ErreurMetier(QStringLiteral("Le budget de la phase ne peut pas être négatif."));
    verifierNombre(budgetPrevu, QStringLiteral("Le budget prévu"), QStringLiteral("projet_phases.budget_prevu"));
    if (description.toUtf8().size() > 65535)
        throw ErreurMetier(tropLong);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne p = verrouiller(cx, projetId);
        const std::optional<qint64> s = prendreValeurReferentielParCode(cx, QStringLiteral("projet_statuts"), QStringLiteral("planifie"));
        if (!s)
            throw ErreurMetier(QStringLiteral("Statut « planifié » introuvable dans les référentiels projets."));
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
        journaliserAudit(cx, QStringLiteral("phase_ajoutee"), module, u.id,
                         {.typeModele = QStringLiteral("App\\Models\\ProjetPhase"), .idModele = id,
                          .apres = {{"nom", nom.trimmed()}, {"ordre", ordre}, {"budget_prevu", budgetPrevu}}, .motif = motifProjet(p)});
        return QStringLiteral("Phase ajoutée.");
    });
}

QString ServiceAnalyseProjet::changerStatutPhase(qint64 phaseId, std::optional<qint64> statutId)
{
    const UtilisateurConnecte u = exigerDroit(QStringLiteral("projets.phases.manage"));
    if (!statutId)
        throw ErreurMetier(QStringLiteral("Statut introuvable."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes ph = cx.executer(QStringLiteral("SELECT statut_id, date_fin_reelle FROM projet_phases WHERE id = :i FOR UPDATE"),
                                      {{"i", phaseId}})
                              .lignes;
        if (ph.isEmpty())
            throw ErreurMetier(QStringLiteral("Phase introuvable."));
        ecrireGardeValeurReferentiel(cx, QStringLiteral("projet_statuts"), *statutId);
        const Lignes s = cx.executer(QStringLiteral("SELECT code, est_final FROM projet_statuts WHERE id = :i LOCK IN SHARE MODE"),
                                     {{"i", *statutId}})
                             .lignes;
        if (s.isEmpty())
            throw ErreurMetier(QStringLiteral("Statut introuvable."));
        const bool termine = s.first().texte(u"est_final") == QLatin1String("1") && s.first().texte(u"code") == QLatin1String("termine");
        cx.executer(QStringLiteral("UPDATE projet_phases SET statut_id = :s, date_fin_reelle = %1, updated_at = NOW() WHERE id = :i")
                        .arg(termine ? QStringLiteral("COALESCE(date_fin_reelle, CURDATE())") : QStringLiteral("date_fin_reelle")),
                    {{"s", *statutId}, {"i", phaseId}});
        journaliserAudit(cx, QStringLiteral("phase_changement_statut"), module, u.id,
                         {.typeModele = QStringLiteral("App\\Models\\ProjetPhase"), .idModele = phaseId,
                          .avant = {{"statut_id", ph.first().texte(u"statut_id")}}, .apres = {{"statut_id", *statutId}}});
        return QStringLiteral("Statut de la phase mis à jour.");
    });
}

QString ServiceAnalyseProjet::ajouterMembre(qint64 projetId, std::optional<qint64> employeId, const QString& role)
{
    const UtilisateurConnecte u = exigerDroit(QStringLiteral("projets.manage"));
    if (!employeId)
        throw ErreurMetier(QStringLiteral("Choisissez un employé."));
    verifierLongueur(role, 100, QStringLiteral("Le rôle est trop long (100 caractères maximum)."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne p = verrouiller(cx, projetId);
        exigerReference(cx, QStringLiteral("rh_employes"), QStringLiteral("id"), employeId, QStringLiteral("Employé"));
        if (!cx.executer(QStringLiteral("SELECT 1 FROM projet_equipe WHERE projet_id = :p AND employe_id = :e"),
                         {{"p", projetId}, {"e", *employeId}})
                 .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Cet employé fait déjà partie de l'équipe du projet."));
        refuserDoublon(QStringLiteral("Cet employé fait déjà partie de l'équipe du projet."), [&] {
            cx.executer(QStringLiteral("INSERT INTO projet_equipe (projet_id, employe_id, role, created_at, updated_at) "
                                       "VALUES (:p, :e, :r, NOW(), NOW())"),
                        {{"p", projetId}, {"e", *employeId}, {"r", texteOuNul(role.trimmed())}});
        });
        journaliserAudit(cx, QStringLiteral("equipe_membre_ajoute"), module, u.id,
                         {.typeModele = typeProjet, .idModele = projetId,
                          .apres = {{"employe_id", *employeId}, {"role", texteOuNul(role.trimmed())}}, .motif = motifProjet(p)});
        return QStringLiteral("Membre ajouté à l'équipe.");
    });
}

QString ServiceAnalyseProjet::retirerMembre(qint64 projetId, qint64 employeId)
{
    const UtilisateurConnecte u = exigerDroit(QStringLiteral("projets.manage"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne p = verrouiller(cx, projetId);
        cx.executer(QStringLiteral("DELETE FROM projet_equipe WHERE projet_id = :p AND employe_id = :e"), {{"p", projetId}, {"e", employeId}});
        journaliserAudit(cx, QStringLiteral("equipe_membre_retire"), module, u.id,
                         {.typeModele = typeProjet, .idModele = projetId, .avant = {{"employe_id", employeId}}, .motif = motifProjet(p)});
        return QStringLiteral("Membre retiré de l'équipe.");
    });
}

QString ServiceAnalyseProjet::ajouterRecette(qint64 projetId, std::optional<qint64> clientId, const QString& compte,
                                             const QString& date, const QString& reference, double montant)
{
    const UtilisateurConnecte u = exigerDroit(QStringLiteral("projets.finances.manage"));
    if (!(montant >= 0.01))
        throw ErreurMetier(QStringLiteral("Le montant doit être supérieur ou égal à 0,01."));
    if (!estDateIsoValide(date.trimmed()))
        throw ErreurMetier(QStringLiteral("La date de la recette est invalide (AAAA-MM-JJ)."));
    if (longueur(compte) > 20 || longueur(reference) > 100)
        throw ErreurMetier(tropLong);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne p = verrouiller(cx, projetId);
        exigerReference(cx, QStringLiteral("clients"), QStringLiteral("id"), clientId, QStringLiteral("Client"));
        const qint64 id = cx.executer(QStringLiteral("INSERT INTO projet_recettes (projet_id, client_id, montant, date_recette, "
                                                     "compte_comptable, reference, cree_par_id, created_at, updated_at) VALUES "
                                                     "(:p, :c, :m, :d, :cpt, :r, :u, NOW(), NOW())"),
                                      {{"p", projetId}, {"c", parametre(clientId)}, {"m", decimal(montant)}, {"d", date.trimmed()},
                                       {"cpt", texteOuNul(compte.trimmed())}, {"r", texteOuNul(reference.trimmed())}, {"u", u.id}})
                              .dernierIdInsere;
        journaliserAudit(cx, QStringLiteral("recette_ajoutee"), module, u.id,
                         {.typeModele = QStringLiteral("App\\Models\\ProjetRecette"), .idModele = id,
                          .apres = {{"montant", montant}, {"date_recette", date.trimmed()}, {"client_id", parametre(clientId)}},
                          .motif = motifProjet(p)});
        return QStringLiteral("Recette enregistrée.");
    });
}

QString ServiceAnalyseProjet::ajouterDepense(const SaisieDepenseProjet& s)
{
    const UtilisateurConnecte u = exigerDroit(QStringLiteral("projets.finances.manage"));
    if (!(s.montant >= 0.01))
        throw ErreurMetier(QStringLiteral("Le montant doit être supérieur ou égal à 0,01."));
    if (!estDateIsoValide(s.date.trimmed()))
        throw ErreurMetier(QStringLiteral("La date de la dépense est invalide (AAAA-MM-JJ)."));
    if (!s.statutId)
        throw ErreurMetier(QStringLiteral("Le statut de la dépense est requis."));
    if (longueur(s.categorie) > 100 || longueur(s.justificatif) > 255 || longueur(s.compteComptable) > 20)
        throw ErreurMetier(tropLong);
    const QString mode = s.modePaiement.value_or(QString());
    if (s.modePaiement && mode != QLatin1String("especes") && mode != QLatin1String("banque") && mode != QLatin1String("credit"))
        throw ErreurMetier(QStringLiteral("Mode de paiement invalide."));
    if (s.guichetId && s.coffreFortId)
        throw ErreurMetier(QStringLiteral("Choisissez un guichet ou un coffre-fort, pas les deux."));
    const bool especes = mode == QLatin1String("especes");
    if (especes && !s.guichetId && !s.coffreFortId)
        throw ErreurMetier(QStringLiteral("Sélectionnez le coffre-fort ou le guichet depuis lequel cette dépense en espèces est payée."));
    const double montant = arrondirCentimes(s.montant);
    const QString compte = s.compteComptable.trimmed();
    const QString categorie = s.categorie.trimmed();
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes lp = cx.executer(QStringLiteral("SELECT id, nom, departement_id FROM projets WHERE id = :i AND deleted_at IS NULL FOR UPDATE"),
                                      {{"i", s.projetId}})
                              .lignes;
        if (lp.isEmpty())
            throw ErreurMetier(introuvable);
        const Ligne& p = lp.first();
        if (s.phaseId
            && cx.executer(QStringLiteral("SELECT 1 FROM projet_phases WHERE id = :i AND projet_id = :p"), {{"i", *s.phaseId}, {"p", s.projetId}})
                   .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Phase introuvable pour ce projet."));
        exigerReference(cx, QStringLiteral("fournisseurs"), QStringLiteral("idFour"), s.fournisseurId, QStringLiteral("Fournisseur"));
        exigerReference(cx, QStringLiteral("centres_couts"), QStringLiteral("id"), s.centreCoutId, QStringLiteral("Centre de coût"));
        prendreValeurReferentiel(cx, QStringLiteral("projet_depense_statuts"), s.statutId, QStringLiteral("Statut de dépense"));
        exigerReference(cx, QStringLiteral("guichets"), QStringLiteral("id"), s.guichetId, QStringLiteral("Guichet"));
        exigerReference(cx, QStringLiteral("coffres_forts"), QStringLiteral("id"), s.coffreFortId, QStringLiteral("Coffre-fort"));
        if (!compte.isEmpty()
            && cx.executer(QStringLiteral("SELECT 1 FROM plans_comptables WHERE numero_compte = :n"), {{"n", compte}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Compte comptable introuvable : ") + compte + u'.');
        const std::optional<qint64> guichet = especes ? s.guichetId : std::nullopt;
        const std::optional<qint64> coffre = especes ? s.coffreFortId : std::nullopt;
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
        journaliserAudit(cx, QStringLiteral("depense_ajoutee"), module, u.id,
                         {.typeModele = QStringLiteral("App\\Models\\ProjetDepense"), .idModele = id,
                          .apres = {{"montant", montant}, {"categorie", texteOuNul(categorie)}, {"date_depense", s.date.trimmed()},
                                    {"mode_paiement", parametre(s.modePaiement)}, {"statut_id", parametre(s.statutId)}},
                          .motif = motifProjet(p)});
        if (!s.modePaiement)
            return QStringLiteral("Dépense enregistrée.");
        QString libelle = QStringLiteral("Dépense projet ") + p.texte(u"nom");
        if (!categorie.isEmpty())
            libelle += QStringLiteral(" (") + categorie + u')';
        // The accounting context only when a mode posts.
        const ContexteComptable ctx = chargerContexteComptable(cx);
        OptionsDepense o;
        if (!compte.isEmpty())
            o.compteCharge = compte;
        o.centreCoutId = s.centreCoutId;
        o.projetId = s.projetId;
        comptabiliserDepense(ctx, cx, s.date.trimmed(), libelle, mode, id, montant, QStringLiteral("ProjetDepense"), u.id, o);
        if (especes) {
            // The holder is locked after the project, and its balance tested under that lock.
            const SourceFonds source = guichet ? SourceFonds{false, *guichet} : SourceFonds{true, *coffre};
            decaisserUneFois(cx, source, libelle, id, QStringLiteral("ProjetDepense"), u.id, montant);
        }
        return QStringLiteral("Dépense enregistrée.");
    });
}

QString ServiceAnalyseProjet::enregistrerCoutsRestants(qint64 projetId, double montant)
{
    const UtilisateurConnecte u = exigerDroit(QStringLiteral("projets.finances.manage"));
    if (!(montant >= 0))
        throw ErreurMetier(QStringLiteral("Les coûts restants estimés ne peuvent pas être négatifs."));
    verifierNombre(montant, QStringLiteral("Les coûts restants estimés"), QStringLiteral("projets.couts_restants_estimes"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT couts_restants_estimes FROM projets WHERE id = :i AND deleted_at IS NULL FOR UPDATE"),
                                     {{"i", projetId}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(introuvable);
        cx.executer(QStringLiteral("UPDATE projets SET couts_restants_estimes = :m, updated_at = NOW() WHERE id = :i"),
                    {{"m", decimal(montant)}, {"i", projetId}});
        journaliserAudit(cx, QStringLiteral("couts_restants_maj"), module, u.id,
                         {.typeModele = typeProjet, .idModele = projetId,
                          .avant = {{"couts_restants_estimes", parametre(l.first().valeur(u"couts_restants_estimes"))}},
                          .apres = {{"couts_restants_estimes", montant}}});
        return QStringLiteral("Coûts restants estimés enregistrés.");
    });
}

// --- meetings

namespace {
// TEXT holds 65,535 bytes, MEDIUMTEXT 16 MiB: refused whole rather than cut.
void verifierTexteLong(const std::optional<QString>& t, qsizetype octets)
{
    if (t && t->trimmed().toUtf8().size() > octets)
        throw ErreurMetier(tropLong);
}
Ligne verrouillerReunion(ConnexionTransaction& cx, qint64 id)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT id, projet_id FROM projet_reunions WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Réunion introuvable."));
    return l.first();
}
QVariant texteNul(const std::optional<QString>& t) { return texteOuNul(t ? t->trimmed() : QString()); }
} // namespace

QString ServiceAnalyseProjet::planifierReunion(qint64 projetId, const QString& dateHeure, const std::optional<QString>& lieu,
                                               const std::optional<QString>& ordreDuJour,
                                               const std::optional<QString>& participants, const QString& titre)
{
    const UtilisateurConnecte u = exigerDroit(QStringLiteral("projets.reunions.manage"));
    if (titre.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le titre de la réunion est requis."));
    if (longueur(titre) > 255 || longueur(lieu.value_or(QString())) > 255)
        throw ErreurMetier(tropLong);
    verifierTexteLong(participants, 65535);
    verifierTexteLong(ordreDuJour, 65535);
    const QString dh = dateHeure.trimmed();
    const qsizetype premier = dh.indexOf(u' ');
    const QString date = premier < 0 ? dh : dh.left(premier);
    if (!estDateIsoValide(date))
        throw ErreurMetier(QStringLiteral("La date de la réunion est invalide (AAAA-MM-JJ HH:MM)."));
    const QString heure = premier < 0 ? QStringLiteral("00:00") : dh.mid(dh.lastIndexOf(u' ') + 1);
    static const QRegularExpression formatHeure(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d(:[0-5]\\d)?$"));
    if (!formatHeure.match(heure).hasMatch())
        throw ErreurMetier(QStringLiteral("L'heure de la réunion est invalide (HH:MM)."));
    const QString stockee = date + u' ' + heure;
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne p = verrouiller(cx, projetId);
        const qint64 id = cx.executer(QStringLiteral("INSERT INTO projet_reunions (projet_id, titre, date_heure, lieu, participants, "
                                                     "ordre_du_jour, cree_par_id, created_at, updated_at) VALUES (:p, :t, :dh, :l, "
                                                     ":pa, :o, :u, NOW(), NOW())"),
                                      {{"p", projetId}, {"t", titre.trimmed()}, {"dh", stockee}, {"l", texteNul(lieu)},
                                       {"pa", texteNul(participants)}, {"o", texteNul(ordreDuJour)}, {"u", u.id}})
                              .dernierIdInsere;
        journaliserAudit(cx, QStringLiteral("reunion_planifiee"), module, u.id,
                         {.typeModele = QStringLiteral("App\\Models\\ProjetReunion"), .idModele = id,
                          .apres = {{"titre", titre.trimmed()}, {"date_heure", stockee}}, .motif = motifProjet(p)});
        return QStringLiteral("Réunion planifiée.");
    });
}

QString ServiceAnalyseProjet::enregistrerCompteRendu(qint64 reunionId, const std::optional<QString>& compteRendu,
                                                     const std::optional<QString>& decisions)
{
    const UtilisateurConnecte u = exigerDroit(QStringLiteral("projets.reunions.manage"));
    verifierTexteLong(compteRendu, 16777215);
    verifierTexteLong(decisions, 16777215);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerReunion(cx, reunionId);
        cx.executer(QStringLiteral("UPDATE projet_reunions SET compte_rendu = :c, decisions = :d, updated_at = NOW() WHERE id = :i"),
                    {{"c", texteNul(compteRendu)}, {"d", texteNul(decisions)}, {"i", reunionId}});
        journaliserAudit(cx, QStringLiteral("reunion_compte_rendu"), module, u.id,
                         {.typeModele = QStringLiteral("App\\Models\\ProjetReunion"), .idModele = reunionId,
                          .apres = {{"compte_rendu", texteNul(compteRendu)}, {"decisions", texteNul(decisions)}}});
        return QStringLiteral("Compte rendu enregistré.");
    });
}

QString ServiceAnalyseProjet::ajouterActionReunion(qint64 reunionId, const QString& description, std::optional<qint64> responsableId)
{
    const UtilisateurConnecte u = exigerDroit(QStringLiteral("projets.reunions.manage"));
    if (description.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("La description de l'action est requise."));
    verifierLongueur(description, 255, QStringLiteral("La description de l'action est trop longue (255 caractères maximum)."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerReunion(cx, reunionId);
        exigerReference(cx, QStringLiteral("rh_employes"), QStringLiteral("id"), responsableId, QStringLiteral("Responsable"));
        const std::optional<qint64> s =
            prendreValeurReferentielParCode(cx, QStringLiteral("projet_reunion_action_statuts"), QStringLiteral("a_faire"));
        const qint64 id = cx.executer(QStringLiteral("INSERT INTO projet_reunion_actions (reunion_id, description, responsable_id, "
                                                     "statut_id, created_at, updated_at) VALUES (:r, :d, :e, :s, NOW(), NOW())"),
                                      {{"r", reunionId}, {"d", description.trimmed()}, {"e", parametre(responsableId)},
                                       {"s", parametre(s)}})
                              .dernierIdInsere;
        journaliserAudit(cx, QStringLiteral("reunion_action_ajoutee"), module, u.id,
                         {.typeModele = QStringLiteral("App\\Models\\ProjetReunionAction"), .idModele = id,
                          .apres = {{"description", description.trimmed()}, {"responsable_id", parametre(responsableId)}}});
        return QStringLiteral("Action ajoutée.");
    });
}

qint64 ServiceAnalyseProjet::convertirActionEnTache(qint64 actionId)
{
    const UtilisateurConnecte u = exigerDroit(QStringLiteral("projets.reunions.manage"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT a.*, r.projet_id FROM projet_reunion_actions a JOIN projet_reunions r "
                                                    "ON r.id = a.reunion_id WHERE a.id = :i FOR UPDATE"),
                                     {{"i", actionId}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Action introuvable."));
        const Ligne& a = l.first();
        if (!a.estNul(u"tache_id"))
            throw ErreurMetier(QStringLiteral("Cette action a déjà été convertie en tâche."));
        const std::optional<qint64> pr = prendreValeurReferentielParCode(cx, QStringLiteral("tache_priorites"), QStringLiteral("moyenne"));
        const std::optional<qint64> st = prendreValeurReferentielParCode(cx, QStringLiteral("tache_statuts"), QStringLiteral("a_faire"));
        if (!pr || !st)
            throw ErreurMetier(QStringLiteral("Référentiels de tâches incomplets (priorité « moyenne » ou statut « à faire » manquant)."));
        const qint64 tache = cx.executer(QStringLiteral("INSERT INTO taches (titre, projet_id, responsable_id, priorite_id, statut_id, "
                                                        "cree_par_id, created_at, updated_at) VALUES (:t, :p, :r, :pr, :s, :u, NOW(), NOW())"),
                                         {{"t", a.texte(u"description")}, {"p", a.texte(u"projet_id")},
                                          {"r", parametre(a.valeur(u"responsable_id"))}, {"pr", *pr},
                                          {"s", *st}, {"u", u.id}})
                                 .dernierIdInsere;
        const std::optional<qint64> conv =
            prendreValeurReferentielParCode(cx, QStringLiteral("projet_reunion_action_statuts"), QStringLiteral("convertie_en_tache"));
        cx.executer(QStringLiteral("UPDATE projet_reunion_actions SET tache_id = :t, statut_id = :s, updated_at = NOW() WHERE id = :i"),
                    {{"t", tache}, {"s", conv ? QVariant(*conv) : parametre(a.valeur(u"statut_id"))},
                     {"i", actionId}});
        journaliserAudit(cx, QStringLiteral("reunion_action_convertie_en_tache"), module, u.id,
                         {.typeModele = QStringLiteral("App\\Models\\ProjetReunionAction"), .idModele = actionId,
                          .apres = {{"tache_id", tache}},
                          .motif = QStringLiteral("Tâche #%1 créée à partir de l'action \"").arg(tache) + a.texte(u"description") + u'"'});
        return tache;
    });
}

// --- profitability

double ServiceAnalyseProjet::lireSeuil(const QString& cle, double defaut)
{
    const Lignes l = base_.requete(QStringLiteral("SELECT valeur FROM configurations_comptables WHERE cle = :c LIMIT 1"), {{"c", cle}});
    if (l.isEmpty() || l.first().estNul(u"valeur"))
        return defaut;
    bool ok = false;
    const double v = l.first().texte(u"valeur").trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : defaut;
}

RentabiliteProjet ServiceAnalyseProjet::calculerRentabilite(qint64 id)
{
    const QVariantMap p{{"i", id}};
    const Lignes pr = base_.requete(QStringLiteral("SELECT budget_prevu, revenu_prevu, couts_restants_estimes FROM projets WHERE id = :i"), p);
    if (pr.isEmpty())
        throw ErreurMetier(introuvable);
    const double budget = lireDecimal(pr.first().valeur(u"budget_prevu"));
    const double revenu = lireDecimal(pr.first().valeur(u"revenu_prevu"));
    const bool restantsNuls = pr.first().estNul(u"couts_restants_estimes");
    RentabiliteProjet r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT s.code, SUM(d.montant) AS t FROM projet_depenses d "
                                                       "JOIN projet_depense_statuts s ON s.id = d.statut_id WHERE d.projet_id = :i "
                                                       "GROUP BY s.code"),
                                        p)) {
        const QString code = l.texte(u"code");
        const double t = lireDecimal(l.valeur(u"t"));
        if (code == QLatin1String("engagee") || code == QLatin1String("realisee"))
            r.coutsEngages += t;
        if (code == QLatin1String("realisee"))
            r.coutsRealises += t;
    }
    r.recettes = lireDecimal(base_.requete(QStringLiteral("SELECT SUM(montant) AS t FROM projet_recettes WHERE projet_id = :i"), p)
                                 .first()
                                 .valeur(u"t"));
    r.margeActuelle = arrondirCentimes(r.recettes - r.coutsEngages);
    r.margePrevue = arrondirCentimes(revenu - budget);
    r.coutFinalPrevisionnel = arrondirCentimes(r.coutsRealises + lireDecimal(pr.first().valeur(u"couts_restants_estimes")));
    const double taux = revenu > 0 ? arrondi1(r.margeActuelle / revenu * 100) : r.margeActuelle;
    const double rentable = lireSeuil(QStringLiteral("projet_seuil_rentable_pct"), 15);
    const double surveillance = lireSeuil(QStringLiteral("projet_seuil_surveillance_pct"), 5);
    const double risque = lireSeuil(QStringLiteral("projet_seuil_risque_pct"), 0);
    r.statut = taux >= rentable        ? QStringLiteral("rentable")
        : taux >= surveillance         ? QStringLiteral("a_surveiller")
        : taux >= risque               ? QStringLiteral("risque_perte")
                                       : QStringLiteral("deficitaire");
    if (r.statut == QLatin1String("rentable") && !restantsNuls && r.coutFinalPrevisionnel > budget)
        r.statut = QStringLiteral("a_surveiller");
    r.tauxMargePrevu = revenu > 0 ? arrondi1(r.margePrevue / revenu * 100) : 0;
    r.margeSurRealise = arrondirCentimes(r.recettes - r.coutsRealises);
    r.budgetRestant = arrondirCentimes(budget - r.coutsEngages);
    return r;
}
