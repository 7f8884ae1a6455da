/*
 * Records promotions and lends equipment to employees. Creating a promotion is one transaction
 * over several tables: it logs the promotion and an assignment, moves the employee to the post
 * and, when there is both a new salary and a current contract, updates that contract. Changing or
 * deleting a promotion afterwards touches only its own row. For equipment, the status and the open
 * assignment, the one without an effective return date, change together: handing over opens one
 * and return closes it. Writes check a right, then the input, then lock the rows they depend on.
 */
#include "hr/services/service_promotions_rh.h"

#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/garde.h"
#include "hr/services/outils_rh.h"
#include "core/donnees/references.h"

using namespace rh;

// Source of both the choices and their labels. The methods below set only "disponible" and
// "affecte" themselves.
const QList<StatutEquipement>& statutsEquipement()
{
    static const QList<StatutEquipement> s{{"disponible", "Disponible"},
                                           {"affecte", "Affecté"},
                                           {"en_reparation", "En réparation"},
                                           {"perdu", "Perdu"},
                                           {"hors_service", "Hors service"}};
    return s;
}

QString libelleStatutEquipement(const QString& statut)
{
    for (const StatutEquipement& s : statutsEquipement())
        if (s.valeur == statut)
            return s.libelle;
    // An unlisted status is shown as stored, so a value added in the database stays visible.
    return statut;
}

namespace {

// Neither subject has a right of its own: writing promotions depends on the evaluations right, and
// writing equipment on the training one.
const QString droitPromotions = QStringLiteral("rh.evaluations.manage");
const QString droitEquipements = QStringLiteral("rh.formations.manage");
const QString promotionIntrouvable = QStringLiteral("Promotion introuvable.");
const QString posteIntrouvable = QStringLiteral("Poste introuvable.");
const QString equipementIntrouvable = QStringLiteral("Équipement introuvable.");

} // namespace

// Input checks common to creer and modifier, run before a transaction is opened. Both dereference
// posteId afterwards and rely on the first test here for that.
void validerPromotion(std::optional<qint64> posteId, const QString& dateEffet, std::optional<double> salaire,
                      const std::optional<QString>& commentaire)
{
    if (!posteId)
        throw ErreurMetier(QStringLiteral("Le nouveau poste est requis."));
    if (!estDateIsoValide(dateEffet.trimmed()))
        throw ErreurMetier(QStringLiteral("La date d'effet est invalide (AAAA-MM-JJ)."));
    // The negated comparison refuses NaN along with negative numbers. Zero is accepted, and an
    // empty salary means that the promotion brings no new one.
    if (salaire && !(*salaire >= 0))
        throw ErreurMetier(QStringLiteral("Le nouveau salaire ne peut pas être négatif."));
    if (longueur(commentaire.value_or(QString())) > 255)
        throw ErreurMetier(QStringLiteral("Le commentaire est trop long (255 caractères maximum)."));
}

QList<LignePromotionRh> ServicePromotionsRh::lister()
{
    exigerDroit(droitLectureDeveloppement);
    QList<LignePromotionRh> r;
    // The posts use LEFT JOIN because a first promotion may have no former post; an inner join
    // would hide such a row. The list is limited to the 300 latest effective dates.
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT p.*, CONCAT(e.nom, ' ', COALESCE(e.prenom, '')) AS enom, a.titre AS atitre, n.titre AS ntitre "
             "FROM rh_promotions p JOIN rh_employes e ON e.id = p.employe_id "
             "LEFT JOIN rh_postes a ON a.id = p.ancien_poste_id LEFT JOIN rh_postes n ON n.id = p.nouveau_poste_id "
             "ORDER BY p.date_effet DESC, p.id DESC LIMIT 300"))) {
        LignePromotionRh p;
        p.id = lireEntier(l.valeur(u"id"));
        p.employeNom = l.texte(u"enom");
        p.ancienPosteTitre = l.valeur(u"atitre");
        p.nouveauPosteId = entierColonne(l, u"nouveau_poste_id");
        p.nouveauPosteTitre = l.valeur(u"ntitre");
        p.ancienSalaire = decimalColonne(l, u"ancien_salaire");
        p.nouveauSalaire = decimalColonne(l, u"nouveau_salaire");
        p.dateEffet = l.texte(u"date_effet");
        p.commentaire = l.valeur(u"commentaire");
        r.append(p);
    }
    return r;
}

// The order inside the transaction matters: the former post and salary are read before the updates
// that replace them, since the promotion row has to keep the old values.
QString ServicePromotionsRh::creer(const std::optional<QString>& commentaire, const QString& dateEffet,
                                   std::optional<qint64> employeId, std::optional<qint64> posteId, std::optional<double> salaire)
{
    exigerDroit(droitPromotions);
    if (!employeId)
        throw ErreurMetier(employeRequis);
    validerPromotion(posteId, dateEffet, salaire, commentaire);
    const QString date = dateEffet.trimmed();
    const std::optional<QString> c = texteOuNull(commentaire);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The lock holds poste_id still until the employee is updated at the end. Two promotions
        // of one person therefore run one after the other, and the second compares itself with the
        // post set by the first.
        const Lignes e = cx.executer(QStringLiteral("SELECT id, poste_id FROM rh_employes WHERE id = :i AND deleted_at IS NULL FOR UPDATE"),
                                     {{"i", *employeId}})
                             .lignes;
        if (e.isEmpty())
            throw ErreurMetier(employeIntrouvable);
        // The post's guard, which its deletion writes too, before the post is read.
        ecrireGarde(cx, QStringLiteral("rh_postes"), *posteId);
        // The shared lock keeps the post and its service unchanged until commit, while still
        // letting other sessions read them.
        const Lignes poste = cx.executer(QStringLiteral("SELECT id, service_id FROM rh_postes WHERE id = :i LOCK IN SHARE MODE"),
                                         {{"i", *posteId}})
                                 .lignes;
        if (poste.isEmpty())
            throw ErreurMetier(posteIntrouvable);
        const std::optional<qint64> ancienPoste = entierColonne(e.first(), u"poste_id");
        // An employee without a post compares as different from the requested one, so a first post
        // passes.
        if (ancienPoste == posteId)
            throw ErreurMetier(QStringLiteral("L'employé occupe déjà ce poste."));
        // Not covered by the previous test: someone promoted to post 5, then to post 7, no longer
        // holds post 5, yet a second promotion to 5 with the same effective date is stopped here.
        // The employee lock keeps this check valid until the insert.
        if (!cx.executer(QStringLiteral("SELECT id FROM rh_promotions WHERE employe_id = :e AND nouveau_poste_id = :p AND date_effet = :d"),
                         {{"e", *employeId}, {"p", *posteId}, {"d", date}})
                 .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Cette promotion existe déjà pour cet employé à cette date."));
        // Read before the contract update further down, otherwise the former salary would be
        // logged as the new one.
        const std::optional<Ligne> contrat = contratCourant(cx, *employeId);
        const std::optional<qint64> serviceId = entierColonne(poste.first(), u"service_id");
        // The former salary is passed as the text read from the contract, which keeps its decimals
        // out of a conversion to double. It is NULL when there is no contract or no salary in it.
        cx.executer(QStringLiteral("INSERT INTO rh_promotions (employe_id, ancien_poste_id, nouveau_poste_id, ancien_salaire, "
                                   "nouveau_salaire, date_effet, commentaire, created_at, updated_at) "
                                   "VALUES (:e, :a, :p, :as, :ns, :d, :c, NOW(), NOW())"),
                    {{"e", *employeId},
                     {"a", parametre(ancienPoste)},
                     {"p", *posteId},
                     {"as", contrat && !contrat->estNul(u"salaire") ? QVariant(contrat->texte(u"salaire")) : QVariant()},
                     {"ns", decimalParam(salaire)},
                     {"d", date},
                     {"c", parametre(c)}});
        // The move also enters the assignment history. Its service is the post's, so it is NULL if
        // the post belongs to none, and the reason repeats the comment when there is one:
        // "Promotion : " followed by its text.
        cx.executer(QStringLiteral("INSERT INTO rh_affectations (employe_id, departement_id, service_id, poste_id, type, date_effet, "
                                   "motif, created_at, updated_at) VALUES (:e, NULL, :s, :p, 'promotion', :d, :m, NOW(), NOW())"),
                    {{"e", *employeId},
                     {"s", parametre(serviceId)},
                     {"p", *posteId},
                     {"d", date},
                     {"m", c ? QStringLiteral("Promotion : ") + *c : QStringLiteral("Promotion")}});
        // A post without a service leaves the employee's current service in place; writing the
        // NULL would detach the employee from it. The column is therefore added to the statement
        // only when there is a value.
        cx.executer(QStringLiteral("UPDATE rh_employes SET poste_id = :p")
                        + (serviceId ? QStringLiteral(", service_id = :s") : QString())
                        + QStringLiteral(", updated_at = NOW() WHERE id = :e"),
                    {{"e", *employeId}, {"p", *posteId}, {"s", parametre(serviceId)}});
        // With a salary but no current contract, the amount is kept in the promotion row alone.
        // With no salary, the contract is left untouched.
        if (salaire && contrat) {
            // A net-entered contract becomes gross: payroll would recompute the old net otherwise.
            cx.executer(QStringLiteral("UPDATE rh_contrats SET salaire = :s, type_saisie_salaire = 'brut', salaire_net_saisi = NULL, "
                                       "updated_at = NOW() WHERE id = :i"),
                        {{"s", *salaire}, {"i", lireEntier(contrat->valeur(u"id"))}});
        }
    });
    return QStringLiteral("Promotion enregistrée.");
}

// Corrects the promotion's record only. The former post and salary stay as logged at creation, and
// the employee, the assignment history and the contract are not recomputed.
QString ServicePromotionsRh::modifier(qint64 id, const std::optional<QString>& commentaire, const QString& dateEffet,
                                      std::optional<qint64> posteId, std::optional<double> salaire)
{
    exigerDroit(droitPromotions);
    validerPromotion(posteId, dateEffet, salaire, commentaire);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Locks the row first, so that a deletion at the same moment cannot make the UPDATE match
        // nothing and still report success.
        verrouillerLigne(cx, QStringLiteral("rh_promotions"), id, promotionIntrouvable);
        verifierReferenceExiste(cx, QStringLiteral("rh_postes"), posteId, QStringLiteral("Poste"));
        cx.executer(QStringLiteral("UPDATE rh_promotions SET nouveau_poste_id = :p, date_effet = :d, nouveau_salaire = :s, "
                                   "commentaire = :c, updated_at = NOW() WHERE id = :i"),
                    {{"i", id}, {"p", *posteId}, {"d", dateEffet.trimmed()}, {"s", decimalParam(salaire)}, {"c", nulSiVide(commentaire)}});
    });
    return QStringLiteral("Promotion modifiée.");
}

// Removes the logged promotion without reversing it: the employee keeps the post and the contract
// keeps the salary.
QString ServicePromotionsRh::supprimer(qint64 id)
{
    exigerDroit(droitPromotions);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerLigne(cx, QStringLiteral("rh_promotions"), id, promotionIntrouvable);
        cx.executer(QStringLiteral("DELETE FROM rh_promotions WHERE id = :i"), {{"i", id}});
    });
    return QStringLiteral("Promotion supprimée.");
}

// --- Equipment ---

QList<EquipementRh> ServicePromotionsRh::listerEquipements()
{
    exigerDroit(droitLectureDeveloppement);
    QList<EquipementRh> r;
    // The open-loan test sits in the ON clause: placed in a WHERE, it would drop equipment that
    // was lent and has since been returned. An item gives one row as long as it has at most one
    // open assignment, which remettreEquipement ensures by lending only what is "disponible".
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT q.*, t.libelle AS tlib, a.id AS aid, a.date_retour_prevue, "
             "CONCAT(e.nom, ' ', COALESCE(e.prenom, '')) AS enom FROM rh_equipements q "
             "LEFT JOIN rh_types_equipement t ON t.id = q.type_equipement_id "
             "LEFT JOIN rh_equipement_affectations a ON a.equipement_id = q.id AND a.date_retour_effective IS NULL "
             "LEFT JOIN rh_employes e ON e.id = a.employe_id ORDER BY q.id DESC LIMIT 300"))) {
        EquipementRh q;
        q.id = lireEntier(l.valeur(u"id"));
        q.code = l.valeur(u"code");
        q.typeId = entierColonne(l, u"type_equipement_id");
        q.typeLibelle = l.valeur(u"tlib");
        q.libelle = l.texte(u"libelle");
        q.numeroSerie = l.valeur(u"numero_serie");
        q.dateAchat = l.valeur(u"date_achat");
        q.statut = l.texte(u"statut");
        // Identifies the open assignment and is the id that enregistrerRetourEquipement expects.
        // It is empty, like the holder and the planned return, while nobody has the item.
        q.affectationId = entierColonne(l, u"aid");
        q.detenteur = l.valeur(u"enom");
        q.dateRetourPrevue = l.valeur(u"date_retour_prevue");
        r.append(q);
    }
    return r;
}

QList<PaireIdLibelle> ServicePromotionsRh::listerTypesEquipement()
{
    exigerDroit(droitLectureDeveloppement);
    QList<PaireIdLibelle> r;
    // Only active types can be chosen. Equipment that already has an inactive type still shows its
    // label, since listerEquipements joins without this filter.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, libelle FROM rh_types_equipement WHERE actif = 1 ORDER BY libelle")))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"libelle")});
    return r;
}

// Adds when id is empty and edits otherwise, under the same checks. Blank optional texts are
// stored as NULL.
QString ServicePromotionsRh::enregistrerEquipement(std::optional<qint64> id, const QString& libelle,
                                                   std::optional<qint64> typeId, const QString& code,
                                                   const QString& numeroSerie, const QString& dateAchat)
{
    exigerDroit(droitEquipements);
    if (!typeId)
        throw ErreurMetier(QStringLiteral("Le type d'équipement est requis."));
    if (libelle.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est requis."));
    // Lengths are measured on the text as typed, surrounding spaces included, although the label
    // is trimmed when stored.
    if (longueur(libelle) > 255)
        throw ErreurMetier(QStringLiteral("Le libellé est trop long (255 caractères maximum)."));
    if (longueur(code) > 100 || longueur(numeroSerie) > 100)
        throw ErreurMetier(QStringLiteral("Un des champs saisis est trop long (100 caractères maximum)."));
    if (!dateAchat.trimmed().isEmpty() && !estDateIsoValide(dateAchat.trimmed()))
        throw ErreurMetier(QStringLiteral("La date d'achat est invalide (AAAA-MM-JJ)."));
    const QString codeExiste = QStringLiteral("Ce code équipement existe déjà.");
    // Gives an insert or update that hits a duplicate code the same message as the lookup inside,
    // for the case where another session takes the code between the two.
    return refuserDoublon(codeExiste, [&] {
        return transactionRejouable(base_, [&](ConnexionTransaction& cx) -> QString {
            // When editing, the row is locked before anything else is looked up, so it cannot
            // disappear before the UPDATE.
            if (id)
                verrouillerLigne(cx, QStringLiteral("rh_equipements"), *id, equipementIntrouvable);
            // The shared lock keeps the type in place until commit. The query does not look at
            // actif, so an item whose type was deactivated can still be edited.
            if (cx.executer(QStringLiteral("SELECT 1 FROM rh_types_equipement WHERE id = :i LOCK IN SHARE MODE"), {{"i", *typeId}})
                    .lignes.isEmpty())
                throw ErreurMetier(QStringLiteral("Type d'équipement introuvable."));
            const std::optional<QString> c = texteOuNull(code);
            // Excludes the item itself, or saving it with its code unchanged would be refused. For
            // a new item the id becomes 0, which excludes no row with a positive id. Without a
            // code the lookup is skipped, so several items may have none.
            if (c && !cx.executer(QStringLiteral("SELECT id FROM rh_equipements WHERE code = :c AND id <> :i"),
                                  {{"c", *c}, {"i", id.value_or(0)}})
                          .lignes.isEmpty())
                throw ErreurMetier(codeExiste);
            const QVariantMap p{{"c", parametre(c)}, {"t", *typeId}, {"l", libelle.trimmed()},
                                {"s", nulSiVide(numeroSerie)}, {"a", nulSiVide(dateAchat)}, {"i", id.value_or(0)}};
            // A new item starts as "disponible" and can be lent at once. The UPDATE below leaves
            // statut out, so editing an item that is on loan does not release it.
            if (!id) {
                cx.executer(QStringLiteral("INSERT INTO rh_equipements (code, type_equipement_id, libelle, numero_serie, date_achat, "
                                           "statut, created_at, updated_at) VALUES (:c, :t, :l, :s, :a, 'disponible', NOW(), NOW())"),
                            p);
                return QStringLiteral("Équipement ajouté.");
            }
            cx.executer(QStringLiteral("UPDATE rh_equipements SET code = :c, type_equipement_id = :t, libelle = :l, "
                                       "numero_serie = :s, date_achat = :a, updated_at = NOW() WHERE id = :i"),
                        p);
            return QStringLiteral("Équipement modifié.");
        });
    });
}

QString ServicePromotionsRh::creerTypeEquipement(const QString& code, const QString& libelle)
{
    exigerDroit(droitEquipements);
    verifierCodeLibelle(code, libelle);
    const QString existe = QStringLiteral("Ce code de type d'équipement existe déjà.");
    // Same pairing as for equipment codes: a lookup for the ordinary duplicate, and the wrapper
    // for one created at the same time.
    refuserDoublon(existe, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            if (!cx.executer(QStringLiteral("SELECT 1 FROM rh_types_equipement WHERE code = :c"), {{"c", code.trimmed()}}).lignes.isEmpty())
                throw ErreurMetier(existe);
            // Created active, so the type appears in listerTypesEquipement straight away.
            cx.executer(QStringLiteral("INSERT INTO rh_types_equipement (code, libelle, actif, created_at, updated_at) "
                                       "VALUES (:c, :l, 1, NOW(), NOW())"),
                        {{"c", code.trimmed()}, {"l", libelle.trimmed()}});
        });
    });
    return QStringLiteral("Type d'équipement créé.");
}

// Lends an item to an employee. The planned return date is optional, and a blank one is stored as
// NULL.
QString ServicePromotionsRh::remettreEquipement(qint64 id, std::optional<qint64> employeId, const QString& dateRetourPrevue)
{
    exigerDroit(droitEquipements);
    if (!employeId)
        throw ErreurMetier(employeRequis);
    if (!dateRetourPrevue.trimmed().isEmpty() && !estDateIsoValide(dateRetourPrevue.trimmed()))
        throw ErreurMetier(QStringLiteral("La date de retour prévue est invalide (AAAA-MM-JJ)."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The lock makes two hand-overs of one item queue up: the second reads "affecte" and is
        // refused, so the item never gets two open assignments this way.
        const Lignes q = cx.executer(QStringLiteral("SELECT statut FROM rh_equipements WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (q.isEmpty())
            throw ErreurMetier(equipementIntrouvable);
        const QString statut = q.first().texte(u"statut");
        // Anything but "disponible" blocks the loan, repair and loss included. The message shows
        // the stored key, for instance "en_reparation", not its label.
        if (statut != QLatin1String("disponible"))
            throw ErreurMetier(QStringLiteral("Cet équipement n'est pas disponible (") + statut + QStringLiteral(")."));
        // An employee archived meanwhile stays restorable with what names him: no lock to take.
        if (cx.executer(QStringLiteral("SELECT 1 FROM rh_employes WHERE id = :i AND deleted_at IS NULL"),
                        {{"i", *employeId}})
                .lignes.isEmpty())
            throw ErreurMetier(employeIntrouvable);
        // The hand-over date is the database server's current date. Leaving date_retour_effective
        // unset is what marks the assignment as open.
        cx.executer(QStringLiteral("INSERT INTO rh_equipement_affectations (equipement_id, employe_id, date_remise, date_retour_prevue, "
                                   "created_at, updated_at) VALUES (:q, :e, CURDATE(), :r, NOW(), NOW())"),
                    {{"q", id}, {"e", *employeId}, {"r", nulSiVide(dateRetourPrevue)}});
        // Must stay in the same transaction as the insert: an open assignment on an item still
        // marked "disponible" would allow a second loan.
        cx.executer(QStringLiteral("UPDATE rh_equipements SET statut = 'affecte', updated_at = NOW() WHERE id = :i"), {{"i", id}});
    });
    return QStringLiteral("Équipement remis.");
}

// Takes the id of the assignment and not that of the item, which is read from the assignment row.
QString ServicePromotionsRh::enregistrerRetourEquipement(qint64 affectationId, const QString& etat)
{
    exigerDroit(droitEquipements);
    if (longueur(etat) > 255)
        throw ErreurMetier(QStringLiteral("L'état de retour est trop long (255 caractères maximum)."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Locked so that of two returns sent together, the second finds the date already filled
        // and stops there, without overwriting the first one's date and condition.
        const Lignes a = cx.executer(QStringLiteral("SELECT equipement_id, date_retour_effective FROM rh_equipement_affectations "
                                                    "WHERE id = :i FOR UPDATE"),
                                     {{"i", affectationId}})
                             .lignes;
        if (a.isEmpty())
            throw ErreurMetier(QStringLiteral("Affectation introuvable."));
        if (!a.first().estNul(u"date_retour_effective"))
            throw ErreurMetier(QStringLiteral("Cet équipement a déjà été retourné."));
        // Filling the return date closes the loan: listerEquipements then stops showing a holder,
        // while the row remains as history.
        cx.executer(QStringLiteral("UPDATE rh_equipement_affectations SET date_retour_effective = CURDATE(), etat_retour = :e, "
                                   "updated_at = NOW() WHERE id = :i"),
                    {{"i", affectationId}, {"e", nulSiVide(etat)}});
        cx.executer(QStringLiteral("UPDATE rh_equipements SET statut = 'disponible', updated_at = NOW() WHERE id = :q"),
                    {{"q", lireEntier(a.first().valeur(u"equipement_id"))}});
    });
    return QStringLiteral("Équipement retourné.");
}

QString ServicePromotionsRh::supprimerEquipement(qint64 id)
{
    // Written out here because deletion accepts a wider expression than the other equipment
    // writes: it adds rh.formations.supprimer to the manage right.
    exigerDroit(QStringLiteral("rh.formations.manage|rh.formations.supprimer"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Its assignments go with it, the open one included.
        supprimerReference(cx, QStringLiteral("rh_equipements"), id, equipementIntrouvable, [](const Ligne&, const Dependances&) {},
                           Suppression::Definitive, {QStringLiteral("rh_equipement_affectations.equipement_id")});
    });
    return QStringLiteral("Équipement supprimé.");
}
