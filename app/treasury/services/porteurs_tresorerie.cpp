// Safes, counters, the central cash, bank accounts and movement categories.

#include "treasury/services/service_tresorerie.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

namespace {

// The manage right also serves as a prefix: several methods append "|" and a narrower right to it.
const QString droitGerer = QStringLiteral("tresorerie_generale.gerer");
const QString droitsVue = QStringLiteral("tresorerie_generale.view|tresorerie_generale.gerer");
// Shared by safes and counters, which both allow a parent but no grandparent.
const QString unNiveau = QStringLiteral("Impossible : l'élément choisi comme parent est déjà lui-même un "
                                        "sous-coffre/sous-guichet (profondeur limitée à un niveau).");
// The sessions are read through subqueries rather than a join, so a counter with many sessions
// still gives one row. The LEFT JOIN keeps counters with nobody in charge. The text ends with a
// space because callers append WHERE or ORDER BY straight after it.
const QString requeteGuichets =
    QStringLiteral("SELECT g.*, u.name AS rnom, (SELECT s.id FROM sessions_guichet s WHERE s.guichet_id = g.id AND s.statut "
                   "= 'ouverte' ORDER BY s.id DESC LIMIT 1) AS so, (SELECT s.id FROM sessions_guichet s WHERE s.guichet_id "
                   "= g.id AND s.statut = 'en_attente_validation' ORDER BY s.id DESC LIMIT 1) AS pa FROM guichets g LEFT "
                   "JOIN users u ON u.id = g.responsable_id ");
// Same pattern as for the counters: one row for each safe, with or without a user in charge, and a
// trailing space for the clause that follows. The aliases are those read by
// CoffreFort::depuisLigne.
const QString requeteCoffres = QStringLiteral("SELECT c.*, u.name AS rnom, (SELECT COUNT(*) FROM guichets g WHERE "
                                              "g.coffre_fort_id = c.id) AS ng FROM coffres_forts c LEFT JOIN users u ON "
                                              "u.id = c.responsable_id ");

// An empty optional becomes an invalid QVariant, which stands for NULL both in bound parameters
// and in the audit values.
QVariant ou(const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant ou(const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); }

// With `limite` false, only a blank name is refused. The length is measured on the text as typed,
// blanks included, although the callers store the trimmed form.
void verifierNom(const QString& nom, bool limite)
{
    if (nom.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le nom est obligatoire."));
    if (limite)
        verifierLongueur(nom, 255, QStringLiteral("Le nom est trop long."));
}

// Inserts with a fresh random code until no other row holds it.
template <class F> qint64 insererAvecCode(F&& inserer)
{
    // Five tries at most, and only a duplicate earns another one. When the loop runs inside an
    // open transaction, it relies on MySQL undoing just the statement that hit the duplicate key,
    // so the work done before it stays valid.
    for (int essai = 1;; ++essai) {
        try {
            return inserer(genererCodeTresorerie());
        } catch (const ErreurBaseDonnees& e) {
            // Any other database error leaves at once, as does the fifth duplicate, so that a
            // lasting conflict cannot loop forever.
            if (!estDoublon(e) || essai == 5)
                throw;
        }
    }
}

// Only the label is mandatory. Lengths are measured before trimming, and a blank optional field
// passes here to become NULL when it is written.
void validerCompteBancaire(const QString& libelle, const QString& banque, const QString& numCompte, const QString& iban,
                           const QString& swift, const QString& devise)
{
    if (libelle.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est obligatoire."));
    if (longueur(libelle) > 255 || longueur(banque) > 255)
        throw ErreurMetier(QStringLiteral("Un texte est trop long (255 caractères maximum)."));
    if (longueur(numCompte) > 100 || longueur(iban) > 100)
        throw ErreurMetier(QStringLiteral("Le numéro de compte ou l'IBAN est trop long (100 caractères maximum)."));
    verifierLongueur(swift, 20, QStringLiteral("Le code SWIFT est trop long (20 caractères maximum)."));
    verifierLongueur(devise, 10, QStringLiteral("La devise est trop longue (10 caractères maximum)."));
}

void validerCategorie(const QString& libelle, const QString& sens)
{
    if (libelle.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est obligatoire."));
    verifierLongueur(libelle, 255, QStringLiteral("Le libellé est trop long."));
    // The comparison is exact: these three codes are the ones that listerCategoriesPourSens and
    // the labels understand.
    if (sens != u"entree" && sens != u"sortie" && sens != u"les_deux")
        throw ErreurMetier(QStringLiteral("Le sens est invalide."));
}

} // namespace

// Two ways in: a general right to view funds, or a personal link to one given counter. Without
// `guichetId` the second way is closed, so list methods demand the general right.
void ServiceTresorerie::exigerVueFonds(std::optional<qint64> guichetId)
{
    const UtilisateurActuel u = utilisateurActuel();
    if (aLeDroit(u, droitsVue))
        return;
    // The personal link is being in charge of the counter or having opened its session that is
    // still open. Once that session leaves the status 'ouverte', the person who opened it no
    // longer gets in by this way.
    if (guichetId
        && !base_.requete(QStringLiteral("SELECT g.id FROM guichets g WHERE g.id = :g AND (g.responsable_id = :u OR EXISTS "
                                         "(SELECT 1 FROM sessions_guichet s WHERE s.guichet_id = g.id AND s.statut = 'ouverte' "
                                         "AND s.ouverte_par = :u))"),
                          {{"g", *guichetId}, {"u", u.id}})
                .isEmpty())
        return;
    refuserDroit();
}

// Checks no right, so each public method that uses it must do so itself: listerGuichets
// beforehand, chargerMesGuichets by filtering the result.
QList<Guichet> ServiceTresorerie::lireGuichets(std::optional<qint64> coffreId)
{
    QList<Guichet> r;
    // The clause and its parameter depend on the same test, so `:c` is bound exactly when the
    // query contains it.
    for (const Ligne& l : base_.requete(requeteGuichets + (coffreId ? QStringLiteral("WHERE g.coffre_fort_id = :c ") : QString()) +
                                            QStringLiteral("ORDER BY g.nom"),
                                        coffreId ? QVariantMap{{"c", *coffreId}} : QVariantMap{}))
        r << Guichet::depuisLigne(l);
    return r;
}

QList<Guichet> ServiceTresorerie::listerGuichets(std::optional<qint64> coffreId)
{
    // No counter is named here, so being in charge of one is not enough; chargerMesGuichets is the
    // list for that case.
    exigerVueFonds();
    return lireGuichets(coffreId);
}

// Also without a rights test. It throws when the id is unknown, so callers never receive an empty
// record.
Guichet ServiceTresorerie::lireGuichet(qint64 guichetId)
{
    const Lignes l = base_.requete(requeteGuichets + QStringLiteral("WHERE g.id = :id"), {{"id", guichetId}});
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Guichet introuvable."));
    return Guichet::depuisLigne(l.first());
}

Guichet ServiceTresorerie::chargerGuichet(qint64 guichetId)
{
    // The right is tested before the reading: a user without access gets the same refusal whether
    // or not the counter exists.
    exigerVueFonds(guichetId);
    return lireGuichet(guichetId);
}

QList<Guichet> ServiceTresorerie::chargerMesGuichets()
{
    const UtilisateurActuel u = utilisateurActuel();
    QList<Guichet> r = lireGuichets();
    // A holder of the view right keeps the full list. For others the comparison is with an
    // optional, so a counter with nobody in charge differs from any user id and is removed too.
    if (!aLeDroit(u, droitsVue))
        r.removeIf([&](const Guichet& g) { return g.responsableId != u.id; });
    return r;
}

QList<CoffreFort> ServiceTresorerie::listerCoffres()
{
    // The rights test stands here and not in the reading helpers, which other methods can then use
    // after a test of their own.
    exigerVueFonds();
    QList<CoffreFort> r;
    for (const Ligne& l : base_.requete(requeteCoffres + QStringLiteral("ORDER BY c.nom")))
        r << CoffreFort::depuisLigne(l);
    return r;
}

// Leaves the rights to its caller and turns an unknown id into an error, as lireGuichet does.
CoffreFort ServiceTresorerie::lireCoffre(qint64 coffreId)
{
    const Lignes l = base_.requete(requeteCoffres + QStringLiteral("WHERE c.id = :id"), {{"id", coffreId}});
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Coffre-fort introuvable."));
    return CoffreFort::depuisLigne(l.first());
}

CoffreFort ServiceTresorerie::chargerCoffre(qint64 coffreId)
{
    exigerVueFonds();
    return lireCoffre(coffreId);
}

CaisseCentrale ServiceTresorerie::chargerCaisseCentrale()
{
    exigerVueFonds();
    return lireCaisseCentrale();
}

// A read that may write: the central cash of the company is created on its first use, with a zero
// balance. Callers therefore need no setup step, but the method cannot serve on a read-only
// connection at that first use.
CaisseCentrale ServiceTresorerie::lireCaisseCentrale()
{
    // The company with the lowest id decides which central cash is used; further companies are
    // ignored here.
    const Lignes s = base_.requete(QStringLiteral("SELECT code FROM societes ORDER BY id LIMIT 1"));
    const QString code = s.isEmpty() ? QString() : s.first().texte(u"code");
    // A missing company and a company with an empty code end alike, since the code is what ties
    // the cash to its company.
    if (code.isEmpty())
        throw ErreurMetier(QStringLiteral("Aucune société configurée."));
    const QString lire = QStringLiteral("SELECT * FROM caisses_centrales WHERE code_societe = :c ORDER BY id");
    Lignes l = base_.requete(lire, {{"c", code}});
    if (l.isEmpty()) {
        // The unique code makes the first use safe from two workstations: the second insert is ignored.
        // Two first inserts at once may still deadlock on the unique key: replayed.
        reessayerSiInterblocage([&] {
            return base_.executer(QStringLiteral("INSERT IGNORE INTO caisses_centrales (code_societe, nom, statut, solde_actuel, "
                                                 "created_at, updated_at) VALUES (:c, 'Caisse centrale', 'actif', 0, NOW(), NOW())"),
                                  {{"c", code}});
        });
        // The row is read again instead of being built from the insert, because the one that
        // exists may come from another workstation.
        l = base_.requete(lire, {{"c", code}});
    }
    // INSERT IGNORE also turns some other failures into warnings, so the row can still be absent
    // at this point.
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Caisse centrale introuvable."));
    return CaisseCentrale::depuisLigne(l.first());
}

// No user at all is accepted here; a caller that requires one has to test it first, as
// creerGuichet does.
void ServiceTresorerie::verifierResponsable(ConnexionTransaction& cx, std::optional<qint64> responsableId)
{
    // Behind the user's guard, which his deletion writes too.
    if (responsableId)
        exigerReference(cx, QStringLiteral("users"), *responsableId, QStringLiteral("L'utilisateur sélectionné est invalide."));
}

QString ServiceTresorerie::creerCoffre(qint64 caisseCentraleId, const QString& nom, std::optional<qint64> parentId,
                                       std::optional<qint64> responsableId)
{
    // The right and the name are checked before the transaction opens, so a refused request takes
    // no lock.
    const UtilisateurActuel u = exigerDroit(droitGerer);
    verifierNom(nom, true);
    const QString n = nom.trimmed();
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierResponsable(cx, responsableId);
        // The central cash must exist for the safe to be attached to it; the check shares the
        // transaction with the insert, so that both rest on the same state.
        exigerReference(cx, QStringLiteral("caisses_centrales"), caisseCentraleId,
                        QStringLiteral("La caisse centrale sélectionnée est invalide."));
        if (parentId) {
            // The main safe's guard, which its deletion writes too: on a cluster the share lock holds on one node only.
            ecrireGarde(cx, QStringLiteral("coffres_forts"), *parentId);
            // The parent is read after its guard has been written, so the answer still holds when
            // the new safe is inserted below.
            const Lignes p = cx.executer(QStringLiteral("SELECT parent_id FROM coffres_forts WHERE id = :id LOCK IN SHARE MODE"),
                                         {{"id", *parentId}})
                                 .lignes;
            if (p.isEmpty())
                throw ErreurMetier(QStringLiteral("Le coffre principal sélectionné est invalide."));
            // Keeps the tree at one level: if safe 4 already has parent 1, a new safe cannot be
            // placed under 4, only under 1 or another main safe.
            if (!p.first().estNul(u"parent_id"))
                throw ErreurMetier(unNiveau);
        }
        // The id leaves the helper from the try that succeeded. A drawn code gives a stored one of
        // 17 characters, "COF-" followed by 13.
        const qint64 id = insererAvecCode([&](const QString& code) {
            return cx.executer(QStringLiteral("INSERT INTO coffres_forts (code, nom, magasin_id, parent_id, responsable_id, "
                                              "caisse_centrale_id, cree_par, solde_actuel, statut, created_at, updated_at) "
                                              "VALUES (:code, :n, NULL, :p, :r, :cc, :u, 0, 'actif', NOW(), NOW())"),
                               {{"code", QStringLiteral("COF-") + code},
                                {"n", n},
                                {"p", ou(parentId)},
                                {"r", ou(responsableId)},
                                {"cc", caisseCentraleId},
                                {"u", u.id}})
                .dernierIdInsere;
        });
        // Written through the same connection as the insert, so the safe and its audit row are
        // committed or dropped together. The shop is recorded as NULL because the insert stores it
        // so.
        journaliserAudit(cx, QStringLiteral("coffre_cree"), moduleTresorerie, u,
                         {.typeModele = QStringLiteral("App\\Models\\CoffreFort"),
                          .idModele = id,
                          .apres = {{"nom", n},
                                    {"magasin_id", QVariant()},
                                    {"parent_id", ou(parentId)},
                                    {"responsable_id", ou(responsableId)},
                                    {"caisse_centrale_id", caisseCentraleId}}});
    });
    return QStringLiteral("Coffre-fort créé avec succès.");
}

QString ServiceTresorerie::creerGuichet(qint64 coffreId, const QString& nom, std::optional<qint64> parentId,
                                        std::optional<qint64> responsableId, bool reserve)
{
    // Creating counters can be granted on its own, without the full right to manage the treasury.
    const UtilisateurActuel u = exigerDroit(droitGerer + QStringLiteral("|tresorerie_generale.guichets.creer"));
    verifierNom(nom, false);
    // The parameter is optional in its type but mandatory in practice: this test makes sure that a
    // counter starts with somebody in charge.
    if (!responsableId)
        throw ErreurMetier(QStringLiteral("Le responsable est obligatoire."));
    const QString n = nom.trimmed();
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Both creations take the user's guard before the safe's. Keep that order, as transactions
        // that lock the same rows in opposite orders can deadlock.
        verifierResponsable(cx, responsableId);
        // The safe's guard, which its deletion writes too: on a cluster the share lock holds on one node only.
        ecrireGarde(cx, QStringLiteral("coffres_forts"), coffreId);
        // Read after the guard, and under a share lock, so the safe cannot be deleted between this
        // test and the insert of its counter.
        if (cx.executer(QStringLiteral("SELECT id FROM coffres_forts WHERE id = :id LOCK IN SHARE MODE"), {{"id", coffreId}})
                .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Coffre-fort introuvable."));
        // A parent must pass three tests in turn: it exists, it is a main counter, and it belongs
        // to the same safe.
        if (parentId) {
            const Lignes p = cx.executer(QStringLiteral("SELECT parent_id, coffre_fort_id FROM guichets WHERE id = :id "
                                                        "LOCK IN SHARE MODE"),
                                         {{"id", *parentId}})
                                 .lignes;
            if (p.isEmpty())
                throw ErreurMetier(QStringLiteral("Le guichet principal sélectionné est invalide."));
            if (!p.first().estNul(u"parent_id"))
                throw ErreurMetier(unNiveau);
            // The column is read as an optional, so a parent without a safe fails as well. A
            // counter of safe 2 can therefore not go under a parent that belongs to safe 5.
            if (entierColonne(p.first(), u"coffre_fort_id") != coffreId)
                throw ErreurMetier(QStringLiteral("Le guichet principal choisi doit appartenir au même coffre-fort."));
        }
        // A new counter starts closed and with a zero balance, so listerGuichetsOuverts leaves it
        // out until its status changes.
        const qint64 id = insererAvecCode([&](const QString& code) {
            return cx.executer(QStringLiteral("INSERT INTO guichets (code, nom, coffre_fort_id, responsable_id, "
                                              "restriction_responsable_seul, parent_id, solde_actuel, statut, "
                                              "politique_cloture, created_at, updated_at) VALUES (:code, :n, :c, :r, :res, "
                                              ":p, 0, 'ferme', 'retour_integral', NOW(), NOW())"),
                               {{"code", QStringLiteral("GUI-") + code},
                                {"n", n},
                                {"c", coffreId},
                                {"r", ou(responsableId)},
                                {"res", reserve},
                                {"p", ou(parentId)}})
                .dernierIdInsere;
        });
        // The audit keeps the values chosen by the user; the generated code is not part of it.
        journaliserAudit(cx, QStringLiteral("guichet_cree"), moduleTresorerie, u,
                         {.typeModele = QStringLiteral("App\\Models\\Guichet"),
                          .idModele = id,
                          .apres = {{"nom", n},
                                    {"responsable_id", ou(responsableId)},
                                    {"restriction_responsable_seul", reserve},
                                    {"parent_id", ou(parentId)}}});
    });
    return QStringLiteral("Guichet créé avec succès.");
}

// Refusals come from the callback, which sees the safe's row and the counts of what refers to it.
// The row that supprimerReference returns is kept, because the audit needs values that can no
// longer be read once the safe is gone.
QString ServiceTresorerie::supprimerCoffre(qint64 coffreId)
{
    const UtilisateurActuel u = exigerDroit(droitGerer);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Its counters, sub-safes, movements, transfers, deposits and expenses keep it.
        const Ligne c = supprimerReference(
            cx, QStringLiteral("coffres_forts"), coffreId, QStringLiteral("Coffre-fort introuvable."),
            [](const Ligne& coffre, const Dependances& d) {
                // The balance is tested first, so a safe that holds money is refused for that
                // reason even if it also has counters. The test is an exact comparison with zero,
                // which refuses a negative balance as well.
                if (coffre.texte(u"solde_actuel").toDouble() != 0)
                    throw ErreurMetier(QStringLiteral("Impossible de supprimer ce coffre-fort : son solde n'est pas nul."));
                // These two counts have their own message; the names given to d.n are a table and
                // its referring column, and must follow the schema.
                if (d.n(QStringLiteral("guichets.coffre_fort_id")) > 0)
                    throw ErreurMetier(QStringLiteral("Impossible de supprimer ce coffre-fort : il possède encore des guichets."));
                if (d.n(QStringLiteral("coffres_forts.parent_id")) > 0)
                    throw ErreurMetier(QStringLiteral("Impossible de supprimer ce coffre-fort : il possède encore des sous-coffres."));
            });
        // The old values go under `avant` and there is no `apres`, since nothing remains of the
        // safe.
        journaliserAudit(cx, QStringLiteral("coffre_supprime"), moduleTresorerie, u,
                         {.typeModele = QStringLiteral("App\\Models\\CoffreFort"),
                          .idModele = coffreId,
                          .avant = {{"code", ou(c.valeur(u"code"))},
                                    {"nom", ou(c.valeur(u"nom"))},
                                    {"magasin_id", ou(c.valeur(u"magasin_id"))},
                                    {"responsable_id", ou(c.valeur(u"responsable_id"))}}});
    });
    return QStringLiteral("Coffre-fort supprimé avec succès.");
}

QString ServiceTresorerie::basculerStatutCoffre(qint64 coffreId)
{
    const UtilisateurActuel u = exigerDroit(droitGerer);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The row lock makes two simultaneous toggles follow each other: starting from active, the
        // second one reads "inactif" and restores "actif". Without it both could read "actif" and
        // write the same result.
        const Lignes l = cx.executer(QStringLiteral("SELECT statut FROM coffres_forts WHERE id = :id FOR UPDATE"),
                                     {{"id", coffreId}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Coffre-fort introuvable."));
        // A NULL status counts as active, as in CoffreFort::depuisLigne, so the first toggle
        // deactivates the safe. Any value other than "actif" leads back to "actif".
        const QString statut = l.first().valeur(u"statut").value_or(QStringLiteral("actif")) == u"actif"
                                   ? QStringLiteral("inactif")
                                   : QStringLiteral("actif");
        cx.executer(QStringLiteral("UPDATE coffres_forts SET statut = :s, updated_at = NOW() WHERE id = :id"),
                    {{"s", statut}, {"id", coffreId}});
        journaliserAudit(cx, QStringLiteral("coffre_statut_bascule"), moduleTresorerie, u,
                         {.typeModele = QStringLiteral("App\\Models\\CoffreFort"), .idModele = coffreId, .apres = {{"statut", statut}}});
        // The message is built inside the transaction because it depends on the status computed
        // there.
        return statut == u"actif" ? QStringLiteral("Coffre-fort activé.") : QStringLiteral("Coffre-fort désactivé.");
    });
}

// Changes the name and the user in charge, and leaves the balance alone. An empty `responsableId`
// is written as NULL, so it removes the current person rather than keeping him.
QString ServiceTresorerie::modifierCaisseCentrale(qint64 caisseId, const QString& nom, std::optional<qint64> responsableId)
{
    const UtilisateurActuel u = exigerDroit(droitGerer);
    verifierNom(nom, true);
    const QString n = nom.trimmed();
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierResponsable(cx, responsableId);
        // The old values are read under a lock, so the `avant` part of the audit is what this
        // update replaces and not an earlier state.
        const Lignes l = cx.executer(QStringLiteral("SELECT nom, responsable_id FROM caisses_centrales WHERE id = :id FOR UPDATE"),
                                     {{"id", caisseId}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Caisse centrale introuvable."));
        cx.executer(QStringLiteral("UPDATE caisses_centrales SET nom = :n, responsable_id = :r, updated_at = NOW() WHERE id = :id"),
                    {{"n", n}, {"r", ou(responsableId)}, {"id", caisseId}});
        journaliserAudit(cx, QStringLiteral("caisse_centrale_modifiee"), moduleTresorerie, u,
                         {.typeModele = QStringLiteral("App\\Models\\CaisseCentrale"),
                          .idModele = caisseId,
                          .avant = {{"nom", ou(l.first().valeur(u"nom"))}, {"responsable_id", ou(l.first().valeur(u"responsable_id"))}},
                          .apres = {{"nom", n}, {"responsable_id", ou(responsableId)}}});
    });
    return QStringLiteral("Caisse centrale modifiée avec succès.");
}

QList<CompteBancaire> ServiceTresorerie::listerComptesBancaires()
{
    exigerVueFonds();
    QList<CompteBancaire> r;
    // Inactive accounts are listed too; a caller that wants the active ones has to filter on the
    // status.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM comptes_bancaires ORDER BY libelle")))
        r << CompteBancaire::depuisLigne(l);
    return r;
}

CompteBancaire ServiceTresorerie::chargerCompteBancaire(qint64 compteId)
{
    // The same general view right as for the list: an account has no equivalent of the counter's
    // personal access.
    exigerVueFonds();
    const Lignes l = base_.requete(QStringLiteral("SELECT * FROM comptes_bancaires WHERE id = :id"), {{"id", compteId}});
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Compte bancaire introuvable."));
    return CompteBancaire::depuisLigne(l.first());
}

QString ServiceTresorerie::creerCompteBancaire(const QString& code, const QString& libelle, const QString& banque,
                                               const QString& numCompte, const QString& iban, const QString& swift,
                                               const QString& devise)
{
    // Creating accounts has its own right beside the general one, as do editing and deleting them
    // below.
    const UtilisateurActuel u = exigerDroit(droitGerer + QStringLiteral("|tresorerie_generale.banques.creer"));
    const QString c = code.trimmed();
    if (c.isEmpty())
        throw ErreurMetier(QStringLiteral("Le code est obligatoire."));
    // The code is trimmed before it is measured, unlike the other fields, so surrounding blanks do
    // not count towards its 50 characters.
    verifierLongueur(c, 50, QStringLiteral("Le code est trop long (50 caractères maximum)."));
    validerCompteBancaire(libelle, banque, numCompte, iban, swift, devise);
    const QString dejaPris = QStringLiteral("Ce code de compte est déjà utilisé.");
    // Two layers stop a duplicate code with the same message. The SELECT inside catches the usual
    // case; if two workstations both pass it, the second insert breaks the unique key, and this
    // outer wrapper handles that error.
    refuserDoublon(dejaPris, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            if (!cx.executer(QStringLiteral("SELECT id FROM comptes_bancaires WHERE code = :c"), {{"c", c}}).lignes.isEmpty())
                throw ErreurMetier(dejaPris);
            // Both the initial and the current balance start at zero, so an opening amount has to
            // be brought in by a separate operation.
            const qint64 id =
                cx.executer(QStringLiteral("INSERT INTO comptes_bancaires (code, libelle, banque, num_compte, iban, swift, "
                                           "devise, solde_initial, solde_actuel, statut, created_at, updated_at) VALUES (:c, "
                                           ":l, :b, :n, :i, :s, :d, 0, 0, 'actif', NOW(), NOW())"),
                            {{"c", c},
                             {"l", libelle.trimmed()},
                             {"b", ou(texteFacultatif(banque))},
                             {"n", ou(texteFacultatif(numCompte))},
                             {"i", ou(texteFacultatif(iban))},
                             {"s", ou(texteFacultatif(swift))},
                             {"d", ou(texteFacultatif(devise))}})
                    .dernierIdInsere;
            // The audit holds the code, label, bank and currency; the account number, IBAN and
            // SWIFT are not copied into it.
            journaliserAudit(cx, QStringLiteral("compte_bancaire_cree"), moduleTresorerie, u,
                             {.typeModele = QStringLiteral("App\\Models\\CompteBancaire"),
                              .idModele = id,
                              .apres = {{"code", c},
                                        {"libelle", libelle.trimmed()},
                                        {"banque", ou(texteFacultatif(banque))},
                                        {"devise", ou(texteFacultatif(devise))}}});
        });
    });
    return QStringLiteral("Compte bancaire créé avec succès.");
}

// The code is not among the parameters: it stays as given at creation, which is why no duplicate
// has to be handled here.
QString ServiceTresorerie::modifierCompteBancaire(qint64 compteId, const QString& libelle, const QString& banque,
                                                  const QString& numCompte, const QString& iban, const QString& swift,
                                                  const QString& devise)
{
    const UtilisateurActuel u = exigerDroit(droitGerer + QStringLiteral("|tresorerie_generale.banques.modifier"));
    validerCompteBancaire(libelle, banque, numCompte, iban, swift, devise);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT libelle, banque, num_compte, iban, swift, devise FROM "
                                                    "comptes_bancaires WHERE id = :id FOR UPDATE"),
                                     {{"id", compteId}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Compte bancaire introuvable."));
        // The keys are the exact column names, because the loop below uses them to fetch the old
        // values from the row. A field added here must also be added to the SELECT, the UPDATE and
        // its parameters.
        const QVariantMap apres{{"libelle", libelle.trimmed()},
                                {"banque", ou(texteFacultatif(banque))},
                                {"num_compte", ou(texteFacultatif(numCompte))},
                                {"iban", ou(texteFacultatif(iban))},
                                {"swift", ou(texteFacultatif(swift))},
                                {"devise", ou(texteFacultatif(devise))}};
        QVariantMap avant;
        // Building `avant` from the keys of `apres` gives the audit two maps with the same fields,
        // so they can be compared one by one.
        for (const QString& k : apres.keys())
            avant.insert(k, ou(l.first().valeur(k)));
        // The statement takes its values from `apres`, so what is stored and what is audited
        // cannot differ.
        QVariantMap p{{"l", apres["libelle"]}, {"b", apres["banque"]}, {"n", apres["num_compte"]},
                      {"i", apres["iban"]},    {"s", apres["swift"]},  {"d", apres["devise"]},
                      {"id", compteId}};
        cx.executer(QStringLiteral("UPDATE comptes_bancaires SET libelle = :l, banque = :b, num_compte = :n, iban = :i, "
                                   "swift = :s, devise = :d, updated_at = NOW() WHERE id = :id"),
                    p);
        journaliserAudit(cx, QStringLiteral("compte_bancaire_modifie"), moduleTresorerie, u,
                         {.typeModele = QStringLiteral("App\\Models\\CompteBancaire"), .idModele = compteId, .avant = avant, .apres = apres});
    });
    return QStringLiteral("Compte bancaire modifié avec succès.");
}

QString ServiceTresorerie::basculerStatutCompteBancaire(qint64 compteId)
{
    // Switching an account off asks for the deletion right, not the editing one.
    const UtilisateurActuel u = exigerDroit(droitGerer + QStringLiteral("|tresorerie_generale.banques.supprimer"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Locked for the same reason as in basculerStatutCoffre: the new status is derived from
        // the one just read.
        const Lignes l = cx.executer(QStringLiteral("SELECT statut FROM comptes_bancaires WHERE id = :id FOR UPDATE"),
                                     {{"id", compteId}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Compte bancaire introuvable."));
        // Anything but "actif" becomes "actif". There is no NULL default here, in contrast with
        // the toggle of a safe.
        const QString s = l.first().texte(u"statut") == u"actif" ? QStringLiteral("inactif") : QStringLiteral("actif");
        cx.executer(QStringLiteral("UPDATE comptes_bancaires SET statut = :s, updated_at = NOW() WHERE id = :id"),
                    {{"s", s}, {"id", compteId}});
        journaliserAudit(cx, QStringLiteral("compte_bancaire_statut_bascule"), moduleTresorerie, u,
                         {.typeModele = QStringLiteral("App\\Models\\CompteBancaire"), .idModele = compteId, .apres = {{"statut", s}}});
    });
    return QStringLiteral("Compte bancaire modifié avec succès.");
}

// Works like supprimerCoffre: the callback throws to stop the deletion, and returning normally
// lets supprimerReference carry on.
QString ServiceTresorerie::supprimerCompteBancaire(qint64 compteId)
{
    const UtilisateurActuel u = exigerDroit(droitGerer + QStringLiteral("|tresorerie_generale.banques.supprimer"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Its movements and transfers keep it.
        supprimerReference(cx, QStringLiteral("comptes_bancaires"), compteId, QStringLiteral("Compte bancaire introuvable."),
                           [](const Ligne& c, const Dependances& d) {
                               // An account that holds money or is overdrawn is refused before its
                               // movements are looked at.
                               if (c.texte(u"solde_actuel").toDouble() != 0)
                                   throw ErreurMetier(QStringLiteral("Impossible de supprimer ce compte : son solde n'est pas nul."));
                               // A zero balance is not enough: an account with past movements must
                               // stay, since those rows refer to it.
                               if (d.n(QStringLiteral("mouvements_tresorerie.compte_bancaire_id")) > 0)
                                   throw ErreurMetier(
                                       QStringLiteral("Impossible de supprimer ce compte : des mouvements y sont déjà enregistrés."));
                           });
        // Only the id of the account is audited, and the row returned by supprimerReference is not
        // used.
        journaliserAudit(cx, QStringLiteral("compte_bancaire_supprime"), moduleTresorerie, u,
                         {.typeModele = QStringLiteral("App\\Models\\CompteBancaire"), .idModele = compteId});
    });
    return QStringLiteral("Compte bancaire supprimé avec succès.");
}

QList<CategorieMouvementTresorerie> ServiceTresorerie::listerCategories()
{
    // The management list asks for the full right, whereas the choice list of
    // listerCategoriesPourSens has a different test for those who record entries and exits.
    exigerDroit(droitGerer);
    return lireCategories();
}

// Shared by both lists and without a rights test. Inactive categories are included, and the
// subquery gives 0 for a category that no movement uses.
QList<CategorieMouvementTresorerie> ServiceTresorerie::lireCategories()
{
    QList<CategorieMouvementTresorerie> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT c.*, (SELECT COUNT(*) FROM mouvements_tresorerie m WHERE "
                                                       "m.categorie_mouvement_id = c.id) AS n FROM "
                                                       "categories_mouvement_tresorerie c ORDER BY c.sens, c.ordre, c.id")))
        r << CategorieMouvementTresorerie::depuisLigne(l);
    return r;
}

QList<CategorieMouvementTresorerie> ServiceTresorerie::listerCategoriesPourSens(const QString& sens)
{
    // The choices of a counter's, safe's or bank's entry and exit.
    exigerLectureFonds();
    QList<CategorieMouvementTresorerie> r = lireCategories();
    // With `sens` "entree", active categories marked "entree" or "les_deux" remain, while "sortie"
    // ones and inactive ones are dropped. Filtering a complete reading keeps the order set by
    // lireCategories.
    r.removeIf([&](const CategorieMouvementTresorerie& c) { return !c.actif || (c.sens != sens && c.sens != u"les_deux"); });
    return r;
}

QString ServiceTresorerie::creerCategorie(const QString& libelle, const QString& sens)
{
    exigerDroit(droitGerer);
    validerCategorie(libelle, sens);
    const QString l = libelle.trimmed();
    // Here the retry surrounds the transaction, the reverse of creerCoffre: a duplicate ends one
    // transaction and the next code is tried in a new one.
    insererAvecCode([&](const QString& code) {
        return base_.transaction([&](ConnexionTransaction& cx) {
            // The code joins a readable stem to the first 10 of the 13 random characters, in lower
            // case: "Frais d'école" gives "frais_d_ecole_" plus those 10. The random part keeps
            // two categories with the same label apart, and still gives a code when the stem is
            // empty.
            return cx.executer(QStringLiteral("INSERT INTO categories_mouvement_tresorerie (code, libelle, sens, actif, "
                                              "ordre, created_at, updated_at) VALUES (:c, :l, :s, 1, 0, NOW(), NOW())"),
                               {{"c", codeDepuisLibelle(l) + u'_' + code.left(10).toLower()}, {"l", l}, {"s", sens}})
                .dernierIdInsere;
        });
    });
    return QStringLiteral("Catégorie créée avec succès.");
}

QString ServiceTresorerie::modifierCategorie(qint64 categorieId, const QString& libelle, const QString& sens, bool actif)
{
    exigerDroit(droitGerer);
    validerCategorie(libelle, sens);
    // Zero affected rows is ambiguous, since MySQL may report 0 when the new values equal the old
    // ones, as with a form saved twice within one second. The SELECT settles it: only a category
    // that is really absent raises the error.
    if (base_.executer(QStringLiteral("UPDATE categories_mouvement_tresorerie SET libelle = :l, sens = :s, actif = :a, "
                                      "updated_at = NOW() WHERE id = :id"),
                       {{"l", libelle.trimmed()}, {"s", sens}, {"a", actif}, {"id", categorieId}}) == 0 &&
        base_.requete(QStringLiteral("SELECT id FROM categories_mouvement_tresorerie WHERE id = :id"), {{"id", categorieId}})
            .isEmpty())
        throw ErreurMetier(QStringLiteral("Catégorie introuvable."));
    return QStringLiteral("Catégorie modifiée avec succès.");
}

QString ServiceTresorerie::supprimerCategorie(qint64 categorieId)
{
    exigerDroit(droitGerer);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        supprimerReference(cx, QStringLiteral("categories_mouvement_tresorerie"), categorieId, QStringLiteral("Catégorie introuvable."),
                           [](const Ligne&, const Dependances& n) {
                               // A category already used can be switched off through
                               // modifierCategorie instead, which removes it from the choices and
                               // leaves the past movements their label.
                               if (n.n(QStringLiteral("mouvements_tresorerie.categorie_mouvement_id")) > 0)
                                   throw ErreurMetier(QStringLiteral("Impossible de supprimer cette catégorie : elle est utilisée "
                                                                     "par au moins un mouvement de trésorerie."));
                           });
    });
    return QStringLiteral("Catégorie supprimée avec succès.");
}

QList<QPair<QString, QString>> ServiceTresorerie::listerChoixUtilisateurs()
{
    exigerDroit(droitsVue);
    // The list opens with an empty id shown as a dash, which is the choice of no user.
    QList<QPair<QString, QString>> choix{{QString(), QStringLiteral("—")}};
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, name FROM users ORDER BY name, id"))) {
        const QString nom = l.texte(u"name");
        // A user without a name appears by id, for instance "#12", so the entry can still be told
        // from the others.
        choix.append({l.texte(u"id"), nom.isEmpty() ? u'#' + l.texte(u"id") : nom});
    }
    return choix;
}
