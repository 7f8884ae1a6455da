/*
 * Implements recruitment on top of SQL tables for offers, candidates, applications and interviews.
 * Each public operation on the service that touches the database first demands a right, then
 * checks its input where it has rules for it, and only then reads or opens a transaction. Writes
 * run inside transactionRejouable, where the parent row is locked or required before dependent
 * rows are written. Broken input rules throw ErreurMetier with a French message, and successful
 * writes return a short French confirmation. The two status tables at the top serve both to
 * validate values and to give their labels.
 */
#include "hr/services/service_recrutement.h"

#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "hr/services/outils_rh.h"
#include "core/donnees/references.h"

#include <QRegularExpression>

using namespace rh;

// The valeur is what the statut column stores and the libelle is what people read. Renaming a
// valeur would leave existing rows without a match here, so their label would fall back to the raw
// value. The list is a function static, so the returned reference stays valid after the call.
const QList<StatutRecrutement>& statutsOffre()
{
    static const QList<StatutRecrutement> s{
        {"brouillon", "Brouillon"}, {"publiee", "Publiée"}, {"cloturee", "Clôturée"}, {"pourvue", "Pourvue"}};
    return s;
}

// Must keep "recu", because ajouterCandidature writes that value directly in its SQL without
// passing through estStatut.
const QList<StatutRecrutement>& statutsCandidature()
{
    static const QList<StatutRecrutement> s{{"recu", "Reçu"},     {"classe", "Classé"},     {"entretien", "Entretien"},
                                            {"teste", "Testé"},   {"valide", "Validé"},     {"embauche", "Embauché"},
                                            {"rejete", "Rejeté"}};
    return s;
}

// A value missing from the table is returned unchanged, so a row with an unknown status still
// shows something: "publiee" gives "Publiée", but "archive" gives "archive".
QString libelleStatutRecrutement(const QList<StatutRecrutement>& table, const QString& valeur)
{
    for (const StatutRecrutement& s : table)
        if (s.valeur == valeur)
            return s.libelle;
    return valeur;
}

namespace {

const QString droitGererRecrutement = QStringLiteral("rh.recrutement.manage");
const QString offreIntrouvable = QStringLiteral("Offre introuvable.");
const QString candidatureIntrouvable = QStringLiteral("Candidature introuvable.");

// Exact, case-sensitive comparison: "Recu" is refused where "recu" is accepted.
bool estStatut(const QList<StatutRecrutement>& table, const QString& valeur)
{
    for (const StatutRecrutement& s : table)
        if (s.valeur == valeur)
            return true;
    return false;
}

} // namespace

// Returns at most 200 offers, highest id first; older ones beyond that are left out. The post is
// joined with LEFT JOIN so that an offer without one is still listed, and its title is aliased to
// ptitre because the offer has its own titre column. The subquery counts applications per offer,
// giving 0 when there are none.
QList<OffreEmploi> ServiceRecrutement::listerOffres()
{
    exigerDroit(droitLectureRecrutement);
    QList<OffreEmploi> r;
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT o.*, p.titre AS ptitre, (SELECT COUNT(*) FROM rh_candidatures c WHERE c.offre_emploi_id = o.id) AS nc "
             "FROM rh_offres_emploi o LEFT JOIN rh_postes p ON p.id = o.poste_id ORDER BY o.id DESC LIMIT 200"))) {
        OffreEmploi o;
        o.id = lireEntier(l.valeur(u"id"));
        o.titre = l.texte(u"titre");
        o.posteId = entierColonne(l, u"poste_id");
        o.posteTitre = l.valeur(u"ptitre");
        o.description = l.valeur(u"description");
        o.nombrePostes = lireEntier(l.valeur(u"nombre_postes"));
        o.datePublication = l.valeur(u"date_publication");
        o.dateCloture = l.valeur(u"date_cloture");
        o.statut = l.texte(u"statut");
        o.nombreCandidatures = lireEntier(l.valeur(u"nc"));
        r.append(o);
    }
    return r;
}

// Newest applications come first, with the id settling equal creation times. An offer that doesn't
// exist gives an empty list, not an error. The inner join means an application appears only if its
// candidate row exists.
QList<CandidatureRh> ServiceRecrutement::listerCandidatures(qint64 offreId)
{
    exigerDroit(droitLectureRecrutement);
    QList<CandidatureRh> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT c.*, CONCAT(k.prenom, ' ', k.nom) AS knom, k.email, k.telephone "
                                                       "FROM rh_candidatures c JOIN rh_candidats k ON k.id = c.candidat_id "
                                                       "WHERE c.offre_emploi_id = :o ORDER BY c.created_at DESC, c.id DESC"),
                                        {{"o", offreId}})) {
        CandidatureRh c;
        c.id = lireEntier(l.valeur(u"id"));
        c.nomComplet = l.texte(u"knom");
        c.email = l.valeur(u"email");
        c.telephone = l.valeur(u"telephone");
        c.statut = l.texte(u"statut");
        c.notes = l.valeur(u"notes");
        // Runs one more query per application and keeps the rows as they come, so readers depend
        // on the column names of rh_entretiens plus unom. The LEFT JOIN keeps interviews whose
        // recruiter has no user row.
        c.entretiens = base_.requete(QStringLiteral("SELECT n.*, u.name AS unom FROM rh_entretiens n LEFT JOIN users u ON u.id = n.recruteur_id "
                                                    "WHERE n.candidature_id = :c ORDER BY n.id"),
                                     {{"c", c.id}});
        r.append(c);
    }
    return r;
}

// Needs no database and stops at the first broken rule, so the order of the tests decides which
// message the user sees.
void ServiceRecrutement::validerOffre(const QString& titre, std::optional<qint64> nombrePostes, const QString& publication,
                                      const QString& cloture, const QString& statut)
{
    if (titre.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le titre de l'offre est requis."));
    // Measured before trimming, while enregistrerOffre stores the trimmed title, so the stored
    // text is never longer than what was checked.
    if (longueur(titre) > 255)
        throw ErreurMetier(QStringLiteral("Le titre est trop long (255 caractères maximum)."));
    // An absent count passes and later becomes 1 in enregistrerOffre; an explicit 0 is refused.
    if (nombrePostes && *nombrePostes < 1)
        throw ErreurMetier(QStringLiteral("Le nombre de postes doit être au moins 1."));
    // Both dates are optional, and each is checked on its own after trimming.
    for (const QString& d : {publication.trimmed(), cloture.trimmed()})
        if (!d.isEmpty() && !estDateIsoValide(d))
            throw ErreurMetier(QStringLiteral("Date invalide (AAAA-MM-JJ)."));
    if (!estStatut(statutsOffre(), statut))
        throw ErreurMetier(QStringLiteral("Le statut de l'offre est invalide."));
}

// Creates the offer when id is empty and updates it otherwise. An update rewrites every editable
// column, so the caller must send the complete offer and not just the changed fields.
QString ServiceRecrutement::enregistrerOffre(std::optional<qint64> id, const QString& titre, std::optional<qint64> posteId,
                                             const QString& description, std::optional<qint64> nombrePostes,
                                             const QString& publication, const QString& cloture, const QString& statut)
{
    exigerDroit(droitGererRecrutement);
    validerOffre(titre, nombrePostes, publication, cloture, statut);
    // One map serves both statements. On creation "i" is bound to 0, and the INSERT has no :i to
    // use it.
    const QVariantMap p{{"t", titre.trimmed()},           {"p", parametre(posteId)},       {"d", nulSiVide(description)},
                        {"n", nombrePostes.value_or(1)},  {"pu", nulSiVide(publication)}, {"c", nulSiVide(cloture)},
                        {"s", statut},                    {"i", id.value_or(0)}};
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) -> QString {
        // The existing offer is locked before the post is checked and the row rewritten, so all
        // three steps belong to the same transaction.
        if (id)
            verrouillerLigne(cx, QStringLiteral("rh_offres_emploi"), *id, offreIntrouvable);
        verifierReferenceExiste(cx, QStringLiteral("rh_postes"), posteId, QStringLiteral("Poste"));
        if (!id) {
            cx.executer(QStringLiteral("INSERT INTO rh_offres_emploi (titre, poste_id, description, nombre_postes, date_publication, "
                                       "date_cloture, statut, created_at, updated_at) VALUES (:t, :p, :d, :n, :pu, :c, :s, NOW(), NOW())"),
                        p);
            return QStringLiteral("Offre créée.");
        }
        cx.executer(QStringLiteral("UPDATE rh_offres_emploi SET titre = :t, poste_id = :p, description = :d, nombre_postes = :n, "
                                   "date_publication = :pu, date_cloture = :c, statut = :s, updated_at = NOW() WHERE id = :i"),
                    p);
        return QStringLiteral("Offre mise à jour.");
    });
}

// Removes the applications before the offer they point to, all in one transaction so that a
// failure partway doesn't leave the offer stripped of them. The empty callbacks add no condition
// of their own to the deletions. No call here names rh_candidats.
QString ServiceRecrutement::supprimerOffre(qint64 id)
{
    exigerDroit(QStringLiteral("rh.recrutement.manage|rh.recrutement.supprimer"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerLigne(cx, QStringLiteral("rh_offres_emploi"), id, offreIntrouvable);
        // Its applications go with it, each with its interviews.
        for (const Ligne& c : cx.executer(QStringLiteral("SELECT id FROM rh_candidatures WHERE offre_emploi_id = :i ORDER BY id FOR UPDATE"),
                                          {{"i", id}})
                                  .lignes)
            supprimerReference(cx, QStringLiteral("rh_candidatures"), lireEntier(c.valeur(u"id")), candidatureIntrouvable,
                               [](const Ligne&, const Dependances&) {}, Suppression::Definitive,
                               {QStringLiteral("rh_entretiens.candidature_id")});
        supprimerReference(cx, QStringLiteral("rh_offres_emploi"), id, offreIntrouvable, [](const Ligne&, const Dependances&) {});
    });
    return QStringLiteral("Offre supprimée.");
}

// Adds a candidate and the application linking that candidate to the offer. There is no search for
// an existing candidate, so the same person applying to two offers is inserted twice.
QString ServiceRecrutement::ajouterCandidature(qint64 offreId, const QString& nom, const QString& prenom, const QString& email,
                                               const QString& telephone)
{
    exigerDroit(droitGererRecrutement);
    if (nom.trimmed().isEmpty() || prenom.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le nom et le prénom sont requis."));
    if (longueur(nom) > 255 || longueur(prenom) > 255)
        throw ErreurMetier(QStringLiteral("Le nom ou le prénom est trop long (255 caractères maximum)."));
    static const QRegularExpression motifEmail(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (!email.trimmed().isEmpty() && !motifEmail.match(email.trimmed()).hasMatch())
        throw ErreurMetier(QStringLiteral("L'adresse e-mail est invalide."));
    verifierLongueur(email.trimmed(), 255, QStringLiteral("L'adresse e-mail est invalide."));
    if (longueur(telephone) > 50)
        throw ErreurMetier(QStringLiteral("Le téléphone est trop long (50 caractères maximum)."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Locks the offer first, so the application is attached to a row that stays in place until
        // the transaction ends.
        verrouillerLigne(cx, QStringLiteral("rh_offres_emploi"), offreId, offreIntrouvable);
        // The id generated by this insert is needed for the application below, which fixes the
        // order of the two inserts.
        const qint64 candidat = cx.executer(QStringLiteral("INSERT INTO rh_candidats (nom, prenom, email, telephone, created_at, updated_at) "
                                                           "VALUES (:n, :p, :e, :t, NOW(), NOW())"),
                                            {{"n", nom.trimmed()}, {"p", prenom.trimmed()}, {"e", nulSiVide(email)}, {"t", nulSiVide(telephone)}})
                                    .dernierIdInsere;
        cx.executer(QStringLiteral("INSERT INTO rh_candidatures (offre_emploi_id, candidat_id, statut, created_at, updated_at) "
                                   "VALUES (:o, :c, 'recu', NOW(), NOW())"),
                    {{"o", offreId}, {"c", candidat}});
    });
    return QStringLiteral("Candidature enregistrée.");
}

// The value only has to be in the candidature table; the current status isn't compared, so any
// listed status may follow any other. The notes are overwritten on every call, so pass the
// existing text back to keep it.
QString ServiceRecrutement::changerStatutCandidature(qint64 id, const QString& statut, const QString& notes)
{
    exigerDroit(QStringLiteral("rh.recrutement.manage|rh.recrutement.valider"));
    if (!estStatut(statutsCandidature(), statut))
        throw ErreurMetier(QStringLiteral("Le statut est invalide."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerLigne(cx, QStringLiteral("rh_candidatures"), id, candidatureIntrouvable);
        cx.executer(QStringLiteral("UPDATE rh_candidatures SET statut = :s, notes = :n, updated_at = NOW() WHERE id = :i"),
                    {{"i", id}, {"s", statut}, {"n", nulSiVide(notes)}});
    });
    return QStringLiteral("Statut mis à jour.");
}

// The recruiter recorded is the user returned by the rights check, not a parameter. Date and mark
// are both optional, and the status of the application is left as it is.
QString ServiceRecrutement::ajouterEntretien(qint64 candidatureId, const QString& date, std::optional<double> note,
                                             const QString& commentaire)
{
    const UtilisateurActuel u = exigerDroit(droitGererRecrutement);
    std::optional<QString> valeurDate;
    const QString d = date.trimmed();
    if (!d.isEmpty()) {
        // Splitting non-empty text always gives at least one part, so at(0) is valid. The hour
        // needs two digits: "09:30" passes, "9:30" and "24:00" don't.
        const QStringList parties = d.split(u' ');
        static const QRegularExpression heure(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"));
        if (!estDateIsoValide(parties.at(0)) || (parties.size() >= 2 && !heure.match(parties.at(1)).hasMatch()))
            throw ErreurMetier(QStringLiteral("La date de l'entretien est invalide (AAAA-MM-JJ HH:MM)."));
        // A date without a time is stored at midnight: "2025-03-14" becomes "2025-03-14 00:00".
        valeurDate = parties.at(0) + u' ' + (parties.size() >= 2 ? parties.at(1) : QStringLiteral("00:00"));
    }
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well. The bounds 0 and 20 are accepted.
    if (note && !(*note >= 0 && *note <= 20))
        throw ErreurMetier(QStringLiteral("La note doit être comprise entre 0 et 20."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerReference(cx, QStringLiteral("rh_candidatures"), candidatureId, candidatureIntrouvable);
        cx.executer(QStringLiteral("INSERT INTO rh_entretiens (candidature_id, recruteur_id, date_entretien, note, commentaire, "
                                   "created_at, updated_at) VALUES (:c, :u, :d, :n, :m, NOW(), NOW())"),
                    {{"c", candidatureId}, {"u", u.id}, {"d", parametre(valeurDate)},
                     {"n", note ? QVariant(*note) : QVariant()}, {"m", nulSiVide(commentaire)}});
    });
    return QStringLiteral("Entretien ajouté.");
}
