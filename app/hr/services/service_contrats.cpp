/*
 * Reads, checks and writes employment contracts and their types. creer and modifier run valider
 * inside their transaction, then bind the map built by parametres. Listings go the other way:
 * selectContrats fetches joined rows and lireContrat turns them into LigneContrat. renouveler uses
 * neither path and copies the old row into a new one. Methods that query or open a transaction
 * first require the contract right; valider leaves that to its caller.
 */
#include "hr/services/service_contrats.h"

#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "hr/services/outils_rh.h"
#include "core/donnees/references.h"

using namespace rh;

namespace {

const QString droitGestionContrats = QStringLiteral("rh.contrats.manage");
const QString contratIntrouvable = QStringLiteral("Contrat introuvable.");
// The trailing space matters, because callers append WHERE or ORDER BY directly. The employee join
// is an inner one, so a contract needs its employee row to be listed, whereas a missing type or
// post only leaves its label empty.
const QString selectContrats = QStringLiteral(
    "SELECT c.*, CONCAT(COALESCE(e.nom, ''), ' ', COALESCE(e.prenom, '')) AS enom, t.libelle AS tlib, p.titre AS ptitre "
    "FROM rh_contrats c JOIN rh_employes e ON e.id = c.employe_id LEFT JOIN rh_types_contrat t ON t.id = c.type_contrat_id "
    "LEFT JOIN rh_postes p ON p.id = c.poste_id ");

LigneContrat lireContrat(const Ligne& l)
{
    LigneContrat c;
    c.id = lireEntier(l.valeur(u"id"));
    c.employe = l.texte(u"enom");
    c.typeLibelle = l.valeur(u"tlib");
    c.posteTitre = l.valeur(u"ptitre");
    c.dateDebut = l.texte(u"date_debut");
    c.dateFin = l.valeur(u"date_fin");
    if (!l.estNul(u"salaire"))
        c.salaire = lireDecimal(l.valeur(u"salaire"));
    c.statut = l.texte(u"statut");
    // The whole row is kept because c.* brings columns with no field of their own, such as prime,
    // horaires or regime_rattachement_id.
    c.ligne = l;
    return c;
}

// An empty optional becomes an invalid QVariant rather than 0, so "not entered" and "zero" remain
// different values in the parameter map.
QVariant decimal(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant entier(const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(); }

// Serves both the INSERT in creer and the UPDATE in modifier. The keys are the placeholder names
// of the two statements, so a new column needs its key here and its place in each SQL text.
QVariantMap parametres(const ContratSaisi& c)
{
    const QString fin = c.dateFin.value_or(QString()).trimmed();
    return {{"e", parametre(c.employeId)},
            {"r", parametre(c.regimeId)},
            {"p", parametre(c.posteId)},
            {"t", parametre(c.typeContratId)},
            {"d", c.dateDebut.trimmed()},
            {"f", texteOuNul(fin)},
            {"s", decimal(c.salaire)},
            {"pr", decimal(c.prime)},
            {"ss", decimal(c.sursalaire)},
            {"pt", decimal(c.primeTransport)},
            {"ts", c.typeSaisieSalaire ? QVariant(*c.typeSaisieSalaire) : QVariant(QStringLiteral("brut"))},
            {"sn", decimal(c.salaireNetSaisi)},
            {"h", texteOuNul(c.horaires.value_or(QString()).trimmed())},
            {"pe", entier(c.periodeEssaiMois)},
            {"tt", texteOuNul(c.tempsTravail.value_or(QString()).trimmed())},
            {"ra", c.renouvellementAuto ? 1 : 0},
            {"al", entier(c.alerteJoursAvantExpiration)},
            {"st", c.statut}};
}

} // namespace

// valider accepts exactly the codes listed here. renouveler writes 'renouvele' and 'actif' as SQL
// literals and listerEcheances filters on 'actif', so renaming a code means changing those queries
// too.
const QList<StatutContrat>& libellesStatutContrat()
{
    static const QList<StatutContrat> s{{"actif", "Actif"}, {"termine", "Terminé"}, {"rompu", "Rompu"}, {"renouvele", "Renouvelé"}};
    return s;
}

QString libelleStatutContrat(const QString& statut)
{
    for (const StatutContrat& s : libellesStatutContrat())
        if (s.valeur == statut)
            return s.libelle;
    // An unknown code is shown as it is, instead of an empty label.
    return statut;
}

// Throws ErreurMetier at the first broken rule. Tests that need no query come first, then the
// lookups, which use the caller's cx so that they belong to the same transaction as the write that
// follows. It does not alter c, hence parametres trims again.
void ServiceContrats::valider(ConnexionTransaction& cx, const ContratSaisi& c)
{
    if (!c.employeId)
        throw ErreurMetier(employeRequis);
    if (!c.typeContratId)
        throw ErreurMetier(QStringLiteral("Le type de contrat est requis."));
    const QString debut = c.dateDebut.trimmed();
    if (!estDateIsoValide(debut))
        throw ErreurMetier(QStringLiteral("La date de début est invalide (AAAA-MM-JJ)."));
    const QString fin = c.dateFin.value_or(QString()).trimmed();
    if (!fin.isEmpty()) {
        if (!estDateIsoValide(fin))
            throw ErreurMetier(QStringLiteral("La date de fin est invalide (AAAA-MM-JJ)."));
        // Comparing text works because AAAA-MM-JJ sorts like the calendar: "2025-01-01" >
        // "2024-12-31". Equal dates are refused, so a contract cannot end on the day it starts.
        if (!(fin > debut))
            throw ErreurMetier(QStringLiteral("La date de fin doit être postérieure à la date de début."));
    }
    // Written as !(m >= 0) rather than m < 0 so that NaN, for which both comparisons are false, is
    // refused as well. Amounts left empty are skipped.
    for (const std::optional<double>& m : {c.salaire, c.prime, c.sursalaire, c.primeTransport, c.salaireNetSaisi})
        if (m && !(*m >= 0))
            throw ErreurMetier(QStringLiteral("Les montants ne peuvent pas être négatifs."));
    for (const std::optional<double>& m : {c.salaire, c.prime, c.sursalaire, c.primeTransport, c.salaireNetSaisi})
        if (m && *m > 1e12)
            throw ErreurMetier(QStringLiteral("Un des montants est trop grand."));
    if (c.typeSaisieSalaire && *c.typeSaisieSalaire != QLatin1String("brut") && *c.typeSaisieSalaire != QLatin1String("net"))
        throw ErreurMetier(QStringLiteral("Le type de saisie du salaire est invalide."));
    if (longueur(c.horaires.value_or(QString())) > 255 || longueur(c.tempsTravail.value_or(QString())) > 255)
        throw ErreurMetier(QStringLiteral("Un des champs saisis est trop long (255 caractères maximum)."));
    if ((c.periodeEssaiMois && *c.periodeEssaiMois < 0) || (c.alerteJoursAvantExpiration && *c.alerteJoursAvantExpiration < 0))
        throw ErreurMetier(QStringLiteral("Les durées ne peuvent pas être négatives."));
    bool statutConnu = false;
    for (const StatutContrat& s : libellesStatutContrat())
        statutConnu = statutConnu || s.valeur == c.statut;
    if (!statutConnu)
        throw ErreurMetier(QStringLiteral("Le statut est invalide."));
    // Both ids were proved present at the top, which is what makes these dereferences valid;
    // regime and post are looked up only when given.
    verifierReferenceExiste(cx, QStringLiteral("rh_employes"), *c.employeId, QStringLiteral("Employé"));
    verifierReferenceExiste(cx, QStringLiteral("rh_types_contrat"), *c.typeContratId, QStringLiteral("Type de contrat"));
    if (c.regimeId)
        verifierReferenceExiste(cx, QStringLiteral("rh_regimes_rattachement"), *c.regimeId, QStringLiteral("Régime de rattachement"));
    if (c.posteId)
        verifierReferenceExiste(cx, QStringLiteral("rh_postes"), *c.posteId, QStringLiteral("Poste"));
}

QList<LigneContrat> ServiceContrats::lister()
{
    exigerDroit(droitGestionContrats);
    QList<LigneContrat> r;
    for (const Ligne& l : base_.requete(selectContrats + QStringLiteral("ORDER BY c.date_debut DESC, c.id DESC LIMIT 300")))
        r.append(lireContrat(l));
    return r;
}

QList<LigneContrat> ServiceContrats::listerEcheances(const QDate& aujourdhui)
{
    exigerDroit(droitGestionContrats);
    QList<LigneContrat> r;
    // SQL keeps the active contracts that have both an end date and an alert delay. The day count
    // is done below against aujourdhui, so the result follows the date passed in and not the
    // database clock.
    for (const Ligne& l : base_.requete(selectContrats + QStringLiteral(
                                            "WHERE c.statut = 'actif' AND c.date_fin IS NOT NULL AND c.alerte_jours_avant_expiration IS NOT NULL "
                                            "ORDER BY c.date_fin, c.id"))) {
        // With today at 2024-06-10 and an end at 2024-06-30, 20 days are left: listed with a delay
        // of 30, not with 15. An end date of today gives 0 and is listed; a past one is negative
        // and dropped.
        const qint64 restants = aujourdhui.daysTo(QDate::fromString(l.texte(u"date_fin"), Qt::ISODate));
        if (restants >= 0 && restants <= lireEntier(l.valeur(u"alerte_jours_avant_expiration")))
            r.append(lireContrat(l));
    }
    return r;
}

qint64 ServiceContrats::creer(const ContratSaisi& c)
{
    exigerDroit(droitGestionContrats);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        valider(cx, c);
        return cx.executer(QStringLiteral("INSERT INTO rh_contrats (employe_id, regime_rattachement_id, poste_id, type_contrat_id, date_debut, "
                                          "date_fin, salaire, prime, sursalaire, prime_transport, type_saisie_salaire, salaire_net_saisi, horaires, "
                                          "periode_essai_mois, temps_travail, renouvellement_auto, alerte_jours_avant_expiration, statut, "
                                          "created_at, updated_at) VALUES (:e, :r, :p, :t, :d, :f, :s, :pr, :ss, :pt, :ts, :sn, :h, :pe, :tt, "
                                          ":ra, :al, :st, NOW(), NOW())"),
                           parametres(c))
            .dernierIdInsere;
    });
}

QString ServiceContrats::modifier(qint64 id, const ContratSaisi& c)
{
    exigerDroit(droitGestionContrats);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerLigne(cx, QStringLiteral("rh_contrats"), id, contratIntrouvable);
        valider(cx, c);
        QVariantMap p = parametres(c);
        p.insert("id", id);
        cx.executer(QStringLiteral("UPDATE rh_contrats SET employe_id = :e, regime_rattachement_id = :r, poste_id = :p, type_contrat_id = :t, "
                                   "date_debut = :d, date_fin = :f, salaire = :s, prime = :pr, sursalaire = :ss, prime_transport = :pt, "
                                   "type_saisie_salaire = :ts, salaire_net_saisi = :sn, horaires = :h, periode_essai_mois = :pe, "
                                   "temps_travail = :tt, renouvellement_auto = :ra, alerte_jours_avant_expiration = :al, statut = :st, "
                                   "updated_at = NOW() WHERE id = :id"),
                    p);
        return QStringLiteral("Contrat mis à jour.");
    });
}

QString ServiceContrats::supprimer(qint64 id)
{
    exigerDroit(droitGestionContrats);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // A payslip keeps the contract it was computed from.
        supprimerReference(cx, QStringLiteral("rh_contrats"), id, contratIntrouvable,
                           [](const Ligne&, const Dependances& n) {
                               // The key names the table and column that point at the contract.
                               // One payslip is enough to refuse, and throwing is how this
                               // callback does it.
                               if (n.n(QStringLiteral("rh_bulletins_paie.contrat_id")) > 0)
                                   throw ErreurMetier(QStringLiteral("Ce contrat est utilisé par des bulletins de paie."));
                           });
        return QStringLiteral("Contrat supprimé.");
    });
}

// Marks the old contract 'renouvele' and opens an 'actif' one that follows it, in one transaction,
// then returns the new id.
qint64 ServiceContrats::renouveler(qint64 id, const QString& nouvelleFin, std::optional<double> nouveauSalaire, const QDate& aujourdhui)
{
    exigerDroit(droitGestionContrats);
    const QString fin = nouvelleFin.trimmed();
    if (!estDateIsoValide(fin))
        throw ErreurMetier(QStringLiteral("La nouvelle date de fin est invalide (AAAA-MM-JJ)."));
    if (nouveauSalaire && !(*nouveauSalaire >= 0))
        throw ErreurMetier(QStringLiteral("Le salaire ne peut pas être négatif."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // FOR UPDATE holds the old row until the transaction ends, so two renewals of the same
        // contract run one after the other.
        const Lignes l = cx.executer(QStringLiteral("SELECT * FROM rh_contrats WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(contratIntrouvable);
        const Ligne& a = l.first();
        // The new period starts the day after the old one ends: an end of 2024-12-31 gives
        // 2025-01-01, so the new end must be 2025-01-02 or later. A contract without an end date
        // is followed from today.
        const QString debut = a.estNul(u"date_fin")
            ? aujourdhui.toString(Qt::ISODate)
            : QDate::fromString(a.texte(u"date_fin"), Qt::ISODate).addDays(1).toString(Qt::ISODate);
        // The new contract's period must be a real one.
        if (!(fin > debut))
            throw ErreurMetier(QStringLiteral("La date de fin doit être postérieure à la date de début."));
        cx.executer(QStringLiteral("UPDATE rh_contrats SET statut = 'renouvele', updated_at = NOW() WHERE id = :i"), {{"i", id}});
        // Carries a column over as text and keeps NULL as NULL. The row was read before the status
        // update, so the copy does not see it.
        const auto ancien = [&](QStringView c) { return a.estNul(c) ? QVariant() : QVariant(a.texte(c)); };
        // A new salary is recorded as 'brut' and the old net entry is dropped, since it belonged
        // to the former salary. Without one, salary, entry type and net entry are carried over
        // together.
        return cx.executer(QStringLiteral("INSERT INTO rh_contrats (employe_id, poste_id, type_contrat_id, date_debut, date_fin, salaire, prime, "
                                          "sursalaire, prime_transport, type_saisie_salaire, salaire_net_saisi, horaires, temps_travail, "
                                          "renouvellement_auto, alerte_jours_avant_expiration, statut, created_at, updated_at) VALUES "
                                          "(:e, :p, :t, :d, :f, :s, :pr, :ss, :pt, :ts, :sn, :h, :tt, :ra, :al, 'actif', NOW(), NOW())"),
                           {{"e", ancien(u"employe_id")}, {"p", ancien(u"poste_id")}, {"t", ancien(u"type_contrat_id")}, {"d", debut},
                            {"f", fin}, {"s", nouveauSalaire ? QVariant(*nouveauSalaire) : ancien(u"salaire")}, {"pr", ancien(u"prime")},
                            {"ss", ancien(u"sursalaire")}, {"pt", ancien(u"prime_transport")},
                            {"ts", nouveauSalaire ? QVariant(QStringLiteral("brut")) : ancien(u"type_saisie_salaire")},
                            {"sn", nouveauSalaire ? QVariant() : ancien(u"salaire_net_saisi")}, {"h", ancien(u"horaires")},
                            {"tt", ancien(u"temps_travail")}, {"ra", ancien(u"renouvellement_auto")},
                            {"al", ancien(u"alerte_jours_avant_expiration")}})
            .dernierIdInsere;
    });
}

QString ServiceContrats::creerType(const QString& code, const QString& libelle)
{
    exigerDroit(droitGestionContrats);
    // Trimmed once so that the check, the duplicate search and the INSERT all see the same code.
    const QString c = code.trimmed();
    verifierCodeLibelle(c, libelle);
    const QString doublon = QStringLiteral("Ce code de type de contrat existe déjà.");
    return refuserDoublon(doublon, [&] {
        return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // This read takes no lock, so two simultaneous creations can both find nothing; the
            // surrounding refuserDoublon is given the same message for that reason.
            if (!cx.executer(QStringLiteral("SELECT id FROM rh_types_contrat WHERE code = :c"), {{"c", c}}).lignes.isEmpty())
                throw ErreurMetier(doublon);
            cx.executer(QStringLiteral("INSERT INTO rh_types_contrat (code, libelle, actif, created_at, updated_at) VALUES (:c, :l, 1, NOW(), NOW())"),
                        {{"c", c}, {"l", libelle.trimmed()}});
            return QStringLiteral("Type de contrat créé.");
        });
    });
}

QList<PaireIdLibelle> ServiceContrats::listerTypesActifs()
{
    exigerDroit(droitGestionContrats);
    QList<PaireIdLibelle> r;
    // Retired types are left out of the choices, but lister still shows their label, since its
    // join does not look at actif.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, libelle FROM rh_types_contrat WHERE actif = 1 ORDER BY libelle, id")))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"libelle")});
    return r;
}

QList<PaireIdLibelle> ServiceContrats::listerRegimes()
{
    exigerDroit(droitGestionContrats);
    QList<PaireIdLibelle> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, libelle FROM rh_regimes_rattachement ORDER BY pays_id, ordre, id")))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"libelle")});
    return r;
}
