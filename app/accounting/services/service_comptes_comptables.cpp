/*
 * Links accounting roles to accounts of the chart, and posts the purchases, expenses and sales
 * that have no entries yet. A role resolves to its configured account or else to its default, and
 * that resolved state drives the creation of absent accounts. The posting side works in pairs: one
 * method lists what is pending, another posts a single item, and a batch method loops over the
 * list and gathers failures instead of stopping. What counts as posted is decided by the rows of
 * ecritures_comptables that are not soft-deleted, while failed sales are found by a mark inside
 * their comment.
 */
#include "accounting/services/service_comptes_comptables.h"

#include "accounting/services/comptabilisation_depense.h"
#include "accounting/services/service_bons_livraison.h"
#include "accounting/services/service_comptabilite.h"
#include "accounting/services/service_validation_vente.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <QHash>
#include <QSet>

namespace {

// The mark is 15 characters long, a length that erreurComptabilisation cuts by number, and the
// LIKE pattern in listerVentesEnErreur spells it out again. Change the three together.
const QString marque = QStringLiteral("[COMPTA_ERREUR]");
// Splitting and joining use this same text, so the parts of a comment that are kept come back
// exactly as they were.
const QString separateur = QStringLiteral(" | ");
const QString droitConfig = QStringLiteral("comptabilite.config");
// The tab's lists: its right, and a reader of the accounting sees them too.
const QString droitLecture = QStringLiteral("comptabilite.config|comptabilite.view");

// Turns an unknown key into a business error before anything is written, so the callers can use
// the returned role without a null test.
const RoleComptable& roleOuRefus(const QString& cle)
{
    const RoleComptable* r = trouverRoleComptable(cle);
    if (!r)
        throw ErreurMetier(QStringLiteral("Rôle comptable inconnu."));
    return *r;
}

// A switch with no row counts as on. With a row, the value is lower-cased and must be one of the
// four words: "TRUE" is on, while "0", "2" or " 1" with a leading blank is off.
bool interrupteurActif(BaseDonnees& base, const QString& cle)
{
    const Lignes l = base.requete(QStringLiteral("SELECT valeur FROM configurations_comptables WHERE cle = :c"), {{"c", cle}});
    if (l.isEmpty())
        return true;
    const QString v = l.first().texte(u"valeur").toLower();
    return v == u"1" || v == u"true" || v == u"on" || v == u"yes";
}

// Keeps what precedes the first space: "YYYY-MM-DD HH:MM:SS" becomes "YYYY-MM-DD", and text
// without a space is returned whole.
QString avantBlancCompte(const QString& t) { return t.section(u' ', 0, 0); }

} // namespace

// recomptabiliserVente answers false rather than throwing when no entry results; the batch turns
// that false into this message.
const QString ServiceComptesComptables::refusPostageInactif =
    QStringLiteral("Comptabilisation automatique des ventes désactivée : aucune écriture n'a été passée.");

// Returns the message of the first part that begins with the mark, or an empty string if there is
// none. For example "Urgent | [COMPTA_ERREUR] Compte absent | Payé" gives "Compte absent". A mark
// in the middle of a part is not recognised.
QString erreurComptabilisation(const std::optional<QString>& commentaire)
{
    for (const QString& partie : commentaire.value_or(QString()).split(separateur))
        if (partie.startsWith(marque))
            return partie.mid(15).trimmed();
    return QString();
}

// Drops the marked parts and keeps the others in order: "Urgent | [COMPTA_ERREUR] Compte absent |
// Payé" becomes "Urgent | Payé". When nothing is left the result has no value, rather than an
// empty text.
std::optional<QString> commentaireSansMarque(const std::optional<QString>& commentaire)
{
    QStringList reste;
    for (const QString& partie : commentaire.value_or(QString()).split(separateur))
        if (!partie.startsWith(marque))
            reste << partie;
    const QString r = reste.join(separateur);
    return r.isEmpty() ? std::nullopt : std::optional<QString>(r);
}

QList<EtatRoleComptable> ServiceComptesComptables::listerEtatsRoles()
{
    exigerDroit(droitLecture);
    // Both tables are loaded once into hashes, so resolving a role costs no query. Rows arrive by
    // ascending id and insert replaces, so the highest id wins if a key or number appears twice.
    QHash<QString, std::optional<QString>> valeurs;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT cle, valeur FROM configurations_comptables ORDER BY id")))
        valeurs.insert(l.texte(u"cle"), l.valeur(u"valeur"));
    struct Compte {
        QString libelle;
        bool actif;
    };
    QHash<QString, Compte> plan;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT numero_compte, libelle, is_actif FROM plans_comptables ORDER BY id")))
        plan.insert(l.texte(u"numero_compte"), {l.texte(u"libelle"), l.texte(u"is_actif") == u"1"});
    QList<EtatRoleComptable> etats;
    for (const RoleComptable& r : rolesComptables()) {
        EtatRoleComptable e;
        e.role = r;
        const std::optional<QString> v = valeurs.value(r.cle);
        // A missing row, a NULL, an empty text and "0" all mean not configured, and the role then
        // falls back to its default account. Storing an empty number is therefore how
        // affecterCompte resets a role.
        e.estConfigure = v && !v->isEmpty() && *v != u"0";
        e.numeroCompte = e.estConfigure ? *v : r.compteParDefaut;
        const auto it = plan.constFind(e.numeroCompte);
        e.existe = it != plan.cend();
        // The iterator may be read only when the account was found; the short-circuit here and the
        // test below keep the end iterator from being dereferenced.
        e.estActif = e.existe && it->actif;
        if (e.existe)
            e.libelleCompte = it->libelle;
        etats << e;
    }
    return etats;
}

// Points a role at an account that must already exist and be active. A number that is blank after
// trimming skips both checks and is stored empty, which returns the role to its default.
void ServiceComptesComptables::affecterCompte(const QString& cle, const QString& numeroCompte)
{
    const UtilisateurActuel acteur = exigerDroit(droitConfig);
    const RoleComptable& role = roleOuRefus(cle);
    const QString numero = numeroCompte.trimmed();
    if (!numero.isEmpty()) {
        const Lignes l = base_.requete(QStringLiteral("SELECT is_actif FROM plans_comptables WHERE numero_compte = :n LIMIT 1"),
                                       {{"n", numero}});
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Le compte « ") + numero
                               + QStringLiteral(" » n'existe pas dans le plan comptable : créez-le d'abord."));
        if (l.first().texte(u"is_actif") != u"1")
            throw ErreurMetier(QStringLiteral("Le compte « ") + numero + QStringLiteral(" » est désactivé."));
    }
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The key is unique: two first assignments of one role end in one row.
        cx.executer(QStringLiteral("INSERT INTO configurations_comptables (cle, valeur, type, categorie, description, created_at, "
                                   "updated_at) VALUES (:c, :v, 'texte', 'comptes', :d, NOW(), NOW()) ON DUPLICATE KEY UPDATE "
                                   "valeur = VALUES(valeur), updated_at = NOW()"),
                    {{"c", role.cle}, {"v", numero}, {"d", role.libelle}});
        // Written through the same transaction as the assignment, so a rollback removes both and
        // no audit row remains for a change that did not happen.
        journaliserAudit(cx, QStringLiteral("compte_affecte"), QStringLiteral("comptabilite"), acteur,
                         {.apres = {{role.cle, numero}}});
    });
}

// The configuration right checked here stands in for the account creation right, which is why the
// variant without a check is called. Creation has to come first and with the active flag set,
// because affecterCompte refuses a number that is absent or disabled.
void ServiceComptesComptables::creerEtAffecterCompte(const QString& cle, const QString& libelle, const QString& numeroCompte)
{
    const UtilisateurActuel acteur = exigerDroit(droitConfig);
    const RoleComptable& role = roleOuRefus(cle);
    ServiceComptabilite(base_).creerCompteSansDroit(
        {numeroCompte, std::nullopt, std::nullopt, libelle, role.nature, role.categorie, std::nullopt, role.estDebit, true},
        acteur);
    affecterCompte(cle, numeroCompte);
}

int ServiceComptesComptables::creerComptesManquants()
{
    exigerDroit(droitConfig);
    int n = 0;
    // One account may serve several roles: once created, it satisfies them all.
    QSet<QString> crees;
    // The list is a snapshot taken before the first creation, so its existe flags go stale during
    // the loop and crees makes up for it. If two roles resolve to the same absent number, the
    // first creates it and the second is skipped, giving 1: the result counts accounts, not roles.
    for (const EtatRoleComptable& e : listerEtatsRoles()) {
        // A disabled account still exists, so it is passed over here and stays disabled.
        if (e.existe || e.numeroCompte.isEmpty() || crees.contains(e.numeroCompte))
            continue;
        creerEtAffecterCompte(e.role.cle, e.role.libelle, e.numeroCompte);
        crees.insert(e.numeroCompte);
        ++n;
    }
    return n;
}

QList<OperationEnAttente> ServiceComptesComptables::listerOperationsEnAttente()
{
    exigerDroit(droitLecture);
    QList<OperationEnAttente> r;
    // Picks the accounting year that contains today, both ends included. If several overlap, the
    // latest start wins, then the highest id.
    const Lignes ex = base_.requete(QStringLiteral("SELECT date_debut, date_fin FROM exercices_comptables WHERE date_debut <= "
                                                   "CURDATE() AND date_fin >= CURDATE() ORDER BY date_debut DESC, id DESC LIMIT 1"));
    // With no current year there are no bounds to search within, so nothing is reported as
    // pending.
    if (ex.isEmpty())
        return r;
    // The time part is cut off so that the bounds compare as plain dates with the DATE(...)
    // expressions in both queries.
    const QVariantMap bornes{{"d", avantBlancCompte(ex.first().texte(u"date_debut"))}, {"f", avantBlancCompte(ex.first().texte(u"date_fin"))}};
    if (interrupteurActif(base_, QStringLiteral("compta_auto_achat"))) {
        // Entries that were soft-deleted do not count, so a purchase whose entries were all
        // removed becomes pending again. The limit applies per query: with 450 purchases waiting,
        // the newest 300 ids are returned, and the others show up once those are posted.
        for (const Ligne& l : lignesSiTableExiste(
                 base_,
                 QStringLiteral("SELECT b.* FROM bonlivraisons b WHERE b.statut = 'valide' AND DATE(COALESCE(b.dateValidation, "
                                "b.dateBL)) BETWEEN :d AND :f AND NOT EXISTS (SELECT 1 FROM ecritures_comptables e WHERE "
                                "e.reference_type = 'Achat' AND e.reference_id = b.id AND e.deleted_at IS NULL) ORDER BY b.id "
                                "DESC LIMIT 300"),
                 bornes)) {
            const QString numero = l.texte(u"codeBL").isEmpty() ? l.texte(u"numbl") : l.texte(u"codeBL");
            // Same choice as the COALESCE in the query, so the date shown is the one that placed
            // the purchase in the year.
            const QString date = l.estNul(u"dateValidation") ? l.texte(u"dateBL") : l.texte(u"dateValidation");
            r << OperationEnAttente{QStringLiteral("achat"), lireEntier(l.valeur(u"id")), QStringLiteral("Achat ") + numero,
                                    avantBlancCompte(date), lireDecimal(l.valeur(u"montantTTC"))};
        }
    }
    if (interrupteurActif(base_, QStringLiteral("compta_auto_depense"))) {
        // Zero or negative amounts and other payment modes are left out, so they never appear as
        // pending. The LEFT JOIN keeps expenses without a type, which then take their own number
        // as label.
        for (const Ligne& l : lignesSiTableExiste(
                 base_,
                 QStringLiteral("SELECT d.id, d.numero, d.dateDepense, d.montant, t.libelle AS type_libelle FROM depenses d "
                                "LEFT JOIN type_depenses t ON t.id = d.type_depense_id WHERE d.montant > 0 AND d.mode_paiement "
                                "IN ('especes', 'banque', 'credit') AND DATE(d.dateDepense) BETWEEN :d AND :f AND NOT EXISTS "
                                "(SELECT 1 FROM ecritures_comptables e WHERE e.reference_type = 'Depense' AND e.reference_id = "
                                "d.id AND e.deleted_at IS NULL) ORDER BY d.id DESC LIMIT 300"),
                 bornes)) {
            const QString libelle = !l.texte(u"type_libelle").isEmpty() ? l.texte(u"type_libelle") : l.texte(u"numero");
            r << OperationEnAttente{QStringLiteral("depense"), lireEntier(l.valeur(u"id")), QStringLiteral("Dépense ") + libelle,
                                    avantBlancCompte(l.texte(u"dateDepense")), lireDecimal(l.valeur(u"montant"))};
        }
    }
    return r;
}

// Uses only the type and id of the operation; the amount, date and payment mode of an expense are
// read from the database, so the values displayed in a list are not what gets posted. A type other
// than "achat" is handled as an expense.
void ServiceComptesComptables::comptabiliserOperation(const OperationEnAttente& operation)
{
    const UtilisateurActuel acteur = exigerDroit(droitConfig);
    if (operation.type == u"achat") {
        ServiceBonsLivraison(base_).comptabiliserAchat(operation.id, acteur);
        return;
    }
    const Lignes l = lignesSiTableExiste(base_,
                                         QStringLiteral("SELECT d.montant, d.dateDepense, d.mode_paiement, t.libelle AS "
                                                        "type_libelle FROM depenses d LEFT JOIN type_depenses t ON t.id = "
                                                        "d.type_depense_id WHERE d.id = :i"),
                                         {{"i", operation.id}});
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Dépense introuvable."));
    const Ligne d = l.first();
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Locked before the posted test, so two postings of one expense wait for each other.
        // verrou: ligne compteurs_comptables écrite par ServiceComptesComptables::comptabiliserOperation
        cx.executer(QStringLiteral("SELECT id FROM depenses WHERE id = :i FOR UPDATE"), {{"i", operation.id}});
        const ContexteComptable ctx = chargerContexteComptable(cx);
        // The reference type "Depense" and the id must match the NOT EXISTS test of
        // listerOperationsEnAttente; with another spelling the expense would stay in the pending
        // list after being posted.
        comptabiliserDepense(ctx, cx, avantBlancCompte(d.texte(u"dateDepense")), QStringLiteral("Dépense ") + d.texte(u"type_libelle"),
                             d.texte(u"mode_paiement"), operation.id, lireDecimal(d.valeur(u"montant")),
                             QStringLiteral("Depense"), acteur);
    });
}

// Posts one operation at a time, so a failure is recorded under its label and the loop goes on
// with the next. One call covers at most what the listing returns, 300 purchases and 300 expenses.
BilanComptabilisation ServiceComptesComptables::comptabiliserOperationsEnAttente()
{
    exigerDroit(droitConfig);
    BilanComptabilisation b;
    for (const OperationEnAttente& o : listerOperationsEnAttente()) {
        try {
            comptabiliserOperation(o);
            ++b.nombreReussis;
        } catch (...) {
            // std::current_exception yields the exception only while the handler is running, so
            // the text has to be extracted here.
            b.echecs << o.libelle + QStringLiteral(" : ") + texteBrutErreur(std::current_exception());
        }
    }
    return b;
}

QList<VenteEnErreur> ServiceComptesComptables::listerVentesEnErreur()
{
    exigerDroit(droitLecture);
    QList<VenteEnErreur> r;
    // The NULL status is tested apart because NOT IN yields NULL for it, which would drop those
    // sales. LIKE finds the mark anywhere in the comment, whereas erreurComptabilisation wants it
    // at the start of a part, so a listed sale can have an empty error text.
    for (const Ligne& l : lignesSiTableExiste(base_, QStringLiteral("SELECT id, numTicket, numvente, dateValidation, totalVente, "
                                                                    "commentaire FROM ventes WHERE commentaire LIKE "
                                                                    "'%[COMPTA_ERREUR]%' AND (statut IS NULL OR statut NOT IN "
                                                                    "('annuler', 'vente annulée')) ORDER BY id DESC LIMIT 500"))) {
        const QString numero = l.texte(u"numTicket").isEmpty() ? l.texte(u"numvente") : l.texte(u"numTicket");
        r << VenteEnErreur{lireEntier(l.valeur(u"id")), numero, l.texte(u"dateValidation"),
                           lireDecimal(l.valeur(u"totalVente")), erreurComptabilisation(l.valeur(u"commentaire"))};
    }
    return r;
}

// Returns true when the sale has live entries after the attempt and its mark was removed. It
// returns false, with the comment left as it was, when the sale has no such entry; errors from the
// posting are thrown to the caller.
bool ServiceComptesComptables::recomptabiliserVente(qint64 venteId)
{
    const UtilisateurActuel acteur = exigerDroit(droitConfig);
    const std::optional<DeviseActive> devise = ServiceValidationVente(base_).lireDeviseActive();
    // The mark is cleared in the posting's transaction, under the sale's lock: a write of its own
    // would meet a cancellation on another node of a cluster outside any replay.
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The posting reports no outcome that is used here, so success is judged by the query that
        // follows, run on the same connection and therefore able to see rows not yet committed.
        ServiceValidationVente::comptabiliserDansTransaction(cx, venteId, acteur,
                                                             devise ? std::optional<qint64>(devise->id) : std::nullopt);
        // The mark goes only once the sale's entries really exist.
        const Lignes l = cx.executer(QStringLiteral("SELECT commentaire, EXISTS (SELECT 1 FROM ecritures_comptables WHERE "
                                                    "reference_type = 'Vente' AND reference_id = :i AND deleted_at IS NULL) AS "
                                                    "x_existe FROM ventes WHERE id = :i"),
                                     {{"i", venteId}})
                             .lignes;
        if (l.isEmpty() || l.first().texte(u"x_existe") != QLatin1String("1"))
            return false;
        // Rebuilt from the comment just read in this transaction, so the other parts of it survive
        // the removal of the mark.
        cx.executer(QStringLiteral("UPDATE ventes SET commentaire = :c WHERE id = :i"),
                    {{"c", parametre(commentaireSansMarque(l.first().valeur(u"commentaire")))}, {"i", venteId}});
        return true;
    });
}

// Retries the listed sales one by one, at most 500 per call as the listing is capped. Those that
// fail keep their mark and are listed again next time.
BilanComptabilisation ServiceComptesComptables::recomptabiliserVentesEnErreur()
{
    exigerDroit(droitConfig);
    BilanComptabilisation b;
    for (const VenteEnErreur& v : listerVentesEnErreur()) {
        try {
            // Throwing inside the try sends a false result through the same handler as a real
            // error, so both end up in echecs under the sale's number and neither is counted as a
            // success.
            if (!recomptabiliserVente(v.id))
                throw ErreurMetier(refusPostageInactif);
            ++b.nombreReussis;
        } catch (...) {
            b.echecs << v.numero + QStringLiteral(" : ") + texteBrutErreur(std::current_exception());
        }
    }
    return b;
}
