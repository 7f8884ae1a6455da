/*
 * Manages overtime entries and three kinds of pay element, from listing through creation and
 * change to validation and deletion. Each public service operation that lists or writes checks a
 * permission first, then its input, and the writes run inside transactionRejouable. Overtime is
 * priced from the employee's contract, country rate and company settings, and the resulting rate
 * and amount are stored with the row. Pay elements share one set of methods driven by a descriptor
 * that supplies table names, column names and options. Because those names are joined into SQL
 * text, the descriptor has to be checked before any query is built.
 */
#include "hr/services/service_elements_paie.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "hr/services/outils_rh.h"

#include <QRegularExpression>
#include <cmath>

using namespace rh;

// The codes are what verifierHeuresSup accepts and what gets stored and matched against the rate
// table, so changing one affects existing rows, while a label can change freely. The static list
// is built on the first call and lives until the program ends, which keeps the returned reference
// valid.
const QList<CodeLibelleHeures>& typesHeuresSup()
{
    static const QList<CodeLibelleHeures> t{
        {"normal", "Normale"}, {"nuit", "Nuit"}, {"weekend", "Week-end"}, {"jour_ferie", "Jour férié"}};
    return t;
}

QString libelleStatutPaie(const QString& statut)
{
    static const QMap<QString, QString> l{{"en_attente", "En attente"}, {"validee", "Validée"}, {"payee", "Payée"},
                                          {"appliquee", "Appliquée"},   {"refusee", "Refusée"}};
    // An unknown status comes back unchanged: "validee" gives "Validée", but a code missing from
    // the map is shown as it is.
    return l.value(statut, statut);
}

// One entry per kind of element, and the only descriptors that verifierDescripteurElement lets
// through. The values are positional, so the four trailing booleans must follow the field order of
// the struct. A new kind needs its own pair of tables with the columns that the shared queries
// name.
const QList<DescripteurElementPaie>& typesElementsPaie()
{
    static const QList<DescripteurElementPaie> d{
        {"prime", "Prime", "rh_primes_employe", "rh_types_prime", "type_prime_id", true, true, false, true},
        {"avantage", "Avantage", "rh_avantages_employe", "rh_types_avantage", "type_avantage_id", true, true, false, true},
        {"retenue", "Retenue", "rh_retenues_employe", "rh_types_retenue", "type_retenue_id", false, false, true, false}};
    return d;
}

namespace {

const QString droitGerer = QStringLiteral("rh.paie.manage");
// Validation and deletion each pair the management right with a narrower one in a single string,
// whereas creating and editing name the management right alone.
const QString droitValider = QStringLiteral("rh.paie.manage|rh.paie.valider");
const QString droitSupprimer = QStringLiteral("rh.paie.manage|rh.paie.supprimer");
const QString ligneIntrouvable = QStringLiteral("Ligne introuvable.");

// A settings value that is missing, not a number or not above 0 gives the default.
double valeurOuDefaut(const std::optional<QString>& v, double defaut)
{
    const std::optional<double> d = decimalOuNull(v);
    // The result is always finite and above 0, which calculerHeuresSup needs because it divides by
    // it. For example "22" gives 22, while "0", "-3" or no value gives the default.
    return d && std::isfinite(*d) && *d > 0 ? *d : defaut;
}

// Table and column names cannot be bound as SQL parameters, so this check must come before any
// concatenation. Only the three names are compared; the label and the flags of the descriptor are
// not.
void verifierDescripteurElement(const DescripteurElementPaie& d)
{
    // Names joined into SQL come only from the constant descriptors.
    for (const DescripteurElementPaie& c : typesElementsPaie())
        if (c.tableElements == d.tableElements && c.tableTypes == d.tableTypes && c.colonneType == d.colonneType)
            return;
    // Not an ErreurMetier: a wrong descriptor is a programming error, not something the user
    // typed.
    throw std::invalid_argument("Descripteur d'élément de paie inconnu");
}

} // namespace

QList<LigneHeuresSup> ServiceElementsPaie::listerHeuresSup()
{
    exigerDroit(droitLecturePaie);
    QList<LigneHeuresSup> r;
    // The inner join leaves out entries whose employee row no longer exists. COALESCE turns a
    // missing first name into empty text, so the result does not depend on how CONCAT treats NULL.
    // The id breaks ties between entries of the same date, and only the first 300 rows are
    // returned.
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT h.*, CONCAT(e.nom, ' ', COALESCE(e.prenom, '')) AS enom FROM rh_heures_supplementaires h "
             "JOIN rh_employes e ON e.id = h.employe_id ORDER BY h.date DESC, h.id DESC LIMIT 300"))) {
        LigneHeuresSup h;
        h.id = lireEntier(l.valeur(u"id"));
        h.employeNom = l.texte(u"enom");
        h.date = l.texte(u"date");
        h.heures = lireDecimal(l.valeur(u"nombre_heures"));
        h.type = l.texte(u"type");
        h.taux = decimalColonne(l, u"taux_majoration");
        h.montant = decimalColonne(l, u"montant");
        h.statut = l.texte(u"statut");
        r.append(h);
    }
    return r;
}

// Prices overtime as hours × hourly salary × (1 + rate / 100), rounded to 2 decimals, and returns
// the rate used alongside. Nothing is written and an unknown employee raises no error here:
// without a country, the rate stays at 25. Callers have to establish that the employee exists.
PrixHeuresSup ServiceElementsPaie::calculerHeuresSup(qint64 employeId, const QString& type, const QString& date, double heures)
{
    const Lignes e = base_.requete(QStringLiteral("SELECT societe_id, pays_id FROM rh_employes WHERE id = :i"), {{"i", employeId}});
    const std::optional<qint64> societe = e.isEmpty() ? std::nullopt : entierColonne(e.first(), u"societe_id");
    const std::optional<qint64> pays = e.isEmpty() ? std::nullopt : entierColonne(e.first(), u"pays_id");
    double taux = 25;
    if (pays) {
        // Takes the rate in force on the day worked, not today: rates dated after that day are
        // excluded, and among the dated ones left the latest comes first. With rates starting on
        // 2023-01-01 and 2024-01-01, work done on 2023-06-10 uses the first. If no row matches, 25
        // remains.
        const Lignes t = base_.requete(QStringLiteral("SELECT taux FROM rh_taux_majoration_heures_sup WHERE pays_id = :p AND type = :t "
                                                      "AND (date_application IS NULL OR date_application <= :d) "
                                                      "ORDER BY date_application DESC LIMIT 1"),
                                       {{"p", *pays}, {"t", type}, {"d", date}});
        if (!t.isEmpty())
            taux = lireDecimal(t.first().valeur(u"taux"));
    }
    Lignes reglages;
    if (societe)
        reglages = base_.requete(QStringLiteral("SELECT * FROM rh_parametres_paie WHERE societe_id = :s LIMIT 1"), {{"s", *societe}});
    // Falls back to the settings row without a company, both when the employee has no company and
    // when the company has no row of its own. The fallback is for the whole row: a bad value in a
    // company row gives the constant default, not the general row's value.
    if (reglages.isEmpty())
        reglages = base_.requete(QStringLiteral("SELECT * FROM rh_parametres_paie WHERE societe_id IS NULL LIMIT 1"));
    const double jours = reglages.isEmpty() ? 26 : valeurOuDefaut(reglages.first().valeur(u"jours_ouvres_mois"), 26);
    const double heuresJour = reglages.isEmpty() ? 8 : valeurOuDefaut(reglages.first().valeur(u"heures_travail_jour"), 8);
    const std::optional<Ligne> contrat = contratCourant(base_, employeId);
    // Without a current contract the salary is 0, so the amount is 0 too, though the rate is still
    // returned.
    const double salaire = contrat ? lireDecimal(contrat->valeur(u"salaire")) : 0;
    // With a salary of 2600, 26 days and 8 hours, one hour is worth 2600 / 26 / 8 = 12.5; 4 hours
    // at 25 % give 4 × 12.5 × 1.25 = 62.5. Rounding happens once, at the end, so the hourly value
    // keeps its precision.
    return {arrondir(heures * (salaire / jours / heuresJour) * (1 + taux / 100), 2), taux};
}

// Shared by creation and modification, so both obey the same rules. It trims the date only for its
// own test, which is why callers trim again before pricing and storing it.
void ServiceElementsPaie::verifierHeuresSup(const QString& date, const QString& type, double heures)
{
    if (!estDateIsoValide(date.trimmed()))
        throw ErreurMetier(QStringLiteral("La date est invalide (AAAA-MM-JJ)."));
    verifierNombre(heures, QStringLiteral("Le nombre d'heures"), QStringLiteral("rh_heures_supplementaires.nombre_heures"));
    // Written as a negation so that NaN, for which every comparison is false, is refused as well.
    // Exactly 0.5 is accepted.
    if (!(heures >= 0.5))
        throw ErreurMetier(QStringLiteral("Le nombre d'heures doit être supérieur ou égal à 0,5."));
    bool connu = false;
    for (const CodeLibelleHeures& t : typesHeuresSup())
        connu = connu || t.code == type;
    if (!connu)
        throw ErreurMetier(QStringLiteral("Le type d'heures supplémentaires est invalide."));
}

QString ServiceElementsPaie::declarerHeuresSup(const QString& date, std::optional<qint64> employeId, const QString& type,
                                               double heures)
{
    exigerDroit(droitGerer);
    if (!employeId)
        throw ErreurMetier(employeRequis);
    verifierHeuresSup(date, type, heures);
    // Priced before the transaction opens, so the block below holds only the employee check and
    // the insert. The amount gets its own column check because valid hours multiplied by a high
    // salary can still give a number too large to store.
    const PrixHeuresSup prix = calculerHeuresSup(*employeId, type, date.trimmed(), heures);
    verifierNombre(prix.montant, QStringLiteral("Le montant des heures"), QStringLiteral("rh_heures_supplementaires.montant"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerReference(cx, QStringLiteral("rh_employes"), *employeId, employeIntrouvable);
        cx.executer(QStringLiteral("INSERT INTO rh_heures_supplementaires (employe_id, date, nombre_heures, type, taux_majoration, "
                                   "montant, statut, created_at, updated_at) VALUES (:e, :d, :h, :t, :x, :m, 'en_attente', NOW(), NOW())"),
                    {{"e", *employeId}, {"d", date.trimmed()}, {"h", heures}, {"t", type}, {"x", prix.taux}, {"m", prix.montant}});
    });
    return QStringLiteral("Heures supplémentaires déclarées.");
}

QString ServiceElementsPaie::modifierHeuresSup(qint64 id, const QString& date, const QString& type, double heures)
{
    exigerDroit(droitGerer);
    verifierHeuresSup(date, type, heures);
    // The employee is read from the stored row, since a change cannot move overtime to someone
    // else. That employee's contract and settings then reprice the entry.
    const Lignes l = base_.requete(QStringLiteral("SELECT employe_id FROM rh_heures_supplementaires WHERE id = :i"), {{"i", id}});
    if (l.isEmpty())
        throw ErreurMetier(ligneIntrouvable);
    // Rate and amount are recomputed from current data, even if only the date changed. Between
    // such edits the stored price stays as it was, whatever happens to the salary or the settings.
    const PrixHeuresSup prix = calculerHeuresSup(lireEntier(l.first().valeur(u"employe_id")), type, date.trimmed(), heures);
    verifierNombre(prix.montant, QStringLiteral("Le montant des heures"), QStringLiteral("rh_heures_supplementaires.montant"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // An UPDATE that matches no row is not an SQL error, so this call comes first and carries
        // the message for a row deleted since it was read above.
        verrouillerLigne(cx, QStringLiteral("rh_heures_supplementaires"), id, ligneIntrouvable);
        cx.executer(QStringLiteral("UPDATE rh_heures_supplementaires SET date = :d, nombre_heures = :h, type = :t, "
                                   "taux_majoration = :x, montant = :m, updated_at = NOW() WHERE id = :i"),
                    {{"i", id}, {"d", date.trimmed()}, {"h", heures}, {"t", type}, {"x", prix.taux}, {"m", prix.montant}});
    });
    return QStringLiteral("Heures supplémentaires modifiées.");
}

QString ServiceElementsPaie::validerHeuresSup(qint64 id)
{
    exigerDroit(droitValider);
    // Changes the status alone: the rate and amount fixed at declaration or at the last edit are
    // not recalculated. Validating the same row twice leaves the same status.
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerLigne(cx, QStringLiteral("rh_heures_supplementaires"), id, ligneIntrouvable);
        cx.executer(QStringLiteral("UPDATE rh_heures_supplementaires SET statut = 'validee', updated_at = NOW() WHERE id = :i"), {{"i", id}});
    });
    return QStringLiteral("Heures supplémentaires validées.");
}

QString ServiceElementsPaie::supprimerHeuresSup(qint64 id)
{
    exigerDroit(droitSupprimer);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerLigne(cx, QStringLiteral("rh_heures_supplementaires"), id, ligneIntrouvable);
        cx.executer(QStringLiteral("DELETE FROM rh_heures_supplementaires WHERE id = :i"), {{"i", id}});
    });
    return QStringLiteral("Ligne supprimée.");
}

// --- Pay elements ---

QList<ElementPaie> ServiceElementsPaie::listerElements(const DescripteurElementPaie& d)
{
    exigerDroit(droitLecturePaie);
    verifierDescripteurElement(d);
    QList<ElementPaie> r;
    // Table and column names come from the descriptor checked just above. Both joins are inner, so
    // an element appears only if its employee and its type exist. The aliases enom and tlib keep
    // the joined names apart from the columns of x.*.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT x.*, CONCAT(e.nom, ' ', COALESCE(e.prenom, '')) AS enom, "
                                                       "t.libelle AS tlib FROM ")
                                        + d.tableElements + QStringLiteral(" x JOIN rh_employes e ON e.id = x.employe_id JOIN ")
                                        + d.tableTypes + QStringLiteral(" t ON t.id = x.") + d.colonneType
                                        + QStringLiteral(" ORDER BY x.id DESC LIMIT 300"))) {
        ElementPaie e;
        e.id = lireEntier(l.valeur(u"id"));
        e.employeId = lireEntier(l.valeur(u"employe_id"));
        e.employeNom = l.texte(u"enom");
        e.typeId = lireEntier(l.valeur(d.colonneType));
        e.typeLibelle = l.texte(u"tlib");
        e.montant = lireDecimal(l.valeur(u"montant"));
        e.periode = l.valeur(u"periode");
        // The descriptor flag is tested first, so the column is read only for kinds that have it.
        // Any value other than "1", including none, counts as not recurring.
        e.recurrente = d.recurrence && l.valeur(u"recurrente") == QStringLiteral("1");
        e.reference = d.reference ? l.valeur(u"reference") : std::nullopt;
        e.statut = l.texte(u"statut");
        r.append(e);
    }
    return r;
}

QList<TypeElementPaie> ServiceElementsPaie::listerTypes(const DescripteurElementPaie& d)
{
    exigerDroit(droitLecturePaie);
    verifierDescripteurElement(d);
    QList<TypeElementPaie> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM ") + d.tableTypes + QStringLiteral(" ORDER BY libelle")))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"code"), l.texte(u"libelle")});
    return r;
}

// Applies the rules common to adding and modifying, and also checks the descriptor on their
// behalf. After it returns, typeId is certain to hold a value, but employeId is only certain when
// creation is true or the descriptor allows a change of employee.
void ServiceElementsPaie::verifierElement(const DescripteurElementPaie& d, std::optional<qint64> employeId,
                                          std::optional<qint64> typeId, const std::optional<QString>& periode,
                                          const std::optional<QString>& reference, double montant, bool recurrente,
                                          bool creation)
{
    verifierDescripteurElement(d);
    if (creation || d.employeModifiable) {
        if (!employeId)
            throw ErreurMetier(employeRequis);
        if (base_.requete(QStringLiteral("SELECT 1 FROM rh_employes WHERE id = :i AND deleted_at IS NULL"), {{"i", *employeId}}).isEmpty())
            throw ErreurMetier(employeIntrouvable);
    }
    if (!typeId)
        throw ErreurMetier(QStringLiteral("Le type est requis."));
    if (base_.requete(QStringLiteral("SELECT 1 FROM ") + d.tableTypes + QStringLiteral(" WHERE id = :i"), {{"i", *typeId}}).isEmpty())
        throw ErreurMetier(QStringLiteral("Type introuvable."));
    verifierNombre(montant, QStringLiteral("Le montant"), d.tableElements + QStringLiteral(".montant"));
    // Zero is allowed; the negated form also refuses NaN.
    if (!(montant >= 0))
        throw ErreurMetier(QStringLiteral("Le montant doit être supérieur ou égal à 0."));
    // An absent period or reference counts as length 0 and passes. The length is measured on the
    // text as received, before trimming.
    if (longueur(periode.value_or(QString())) > 20)
        throw ErreurMetier(QStringLiteral("La période est trop longue (20 caractères maximum)."));
    if (longueur(reference.value_or(QString())) > 100)
        throw ErreurMetier(QStringLiteral("La référence est trop longue (100 caractères maximum)."));
    // Payroll matches the period exactly: an entry it can never read is refused.
    const QString p = periode.value_or(QString()).trimmed();
    // Accepts four digits, a hyphen and a month from 01 to 12: "2024-03" passes, "2024-3" and
    // "2024-13" do not.
    static const QRegularExpression motifPeriode(QStringLiteral("^\\d{4}-(0[1-9]|1[0-2])$"));
    if (!p.isEmpty() && !motifPeriode.match(p).hasMatch())
        throw ErreurMetier(QStringLiteral("La période doit être au format AAAA-MM."));
    // An empty period is valid only when the kind supports recurrence and this entry is recurring.
    // The recurrente argument alone is not enough: it is ignored for a kind without that option.
    if (p.isEmpty() && !(d.recurrence && recurrente))
        throw ErreurMetier(QStringLiteral("La période (AAAA-MM) est requise pour un élément non récurrent."));
}

QString ServiceElementsPaie::ajouterElement(const DescripteurElementPaie& d, std::optional<qint64> employeId,
                                            const std::optional<QString>& periode, bool recurrente,
                                            const std::optional<QString>& reference, double montant,
                                            std::optional<qint64> typeId)
{
    exigerDroit(droitGerer);
    verifierElement(d, employeId, typeId, periode, reference, montant, recurrente, true);
    // Each kind has one column of its own besides the shared ones: either the recurrence flag or
    // the reference. Column name and value are chosen by the same flag and must stay in step,
    // because both feed the single :x placeholder. A recurring entry thus writes 1 into
    // recurrente, and the reference argument is not stored.
    const QString derniere = d.recurrence ? QStringLiteral("recurrente") : QStringLiteral("reference");
    const QVariant x = d.recurrence ? QVariant(recurrente ? 1 : 0) : nulSiVide(reference);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // verifierElement already looked the employee up, but outside this transaction; checking
        // again here covers a change made in between. Dereferencing employeId and typeId relies on
        // that earlier call having refused empty ones.
        exigerReference(cx, QStringLiteral("rh_employes"), *employeId, employeIntrouvable);
        cx.executer(QStringLiteral("INSERT INTO ") + d.tableElements + QStringLiteral(" (employe_id, ") + d.colonneType
                        + QStringLiteral(", montant, periode, ") + derniere
                        + QStringLiteral(", statut, created_at, updated_at) VALUES (:e, :t, :m, :p, :x, 'en_attente', NOW(), NOW())"),
                    {{"e", *employeId}, {"t", *typeId}, {"m", montant}, {"p", nulSiVide(periode)}, {"x", x}});
    });
    return d.libelle + QStringLiteral(" ajoutée.");
}

QString ServiceElementsPaie::modifierElement(const DescripteurElementPaie& d, qint64 id, std::optional<qint64> employeId,
                                             const std::optional<QString>& periode, bool recurrente, double montant,
                                             const std::optional<QString>& reference, std::optional<qint64> typeId)
{
    exigerDroit(droitGerer);
    verifierElement(d, employeId, typeId, periode, reference, montant, recurrente, false);
    const QString derniere = d.recurrence ? QStringLiteral("recurrente") : QStringLiteral("reference");
    const QVariant x = d.recurrence ? QVariant(recurrente ? 1 : 0) : nulSiVide(reference);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerLigne(cx, d.tableElements, id, d.libelle + QStringLiteral(" introuvable."));
        // This guard must match the one in verifierElement: when the employee cannot be changed,
        // employeId may be empty and dereferencing it would be undefined behaviour.
        if (d.employeModifiable)
            exigerReference(cx, QStringLiteral("rh_employes"), *employeId, employeIntrouvable);
        // The employee column enters the SET clause only if the kind allows it. The value :e is
        // supplied either way, with 0 standing in for an absent employee that the statement then
        // does not mention.
        cx.executer(QStringLiteral("UPDATE ") + d.tableElements + QStringLiteral(" SET ")
                        + (d.employeModifiable ? QStringLiteral("employe_id = :e, ") : QString()) + d.colonneType
                        + QStringLiteral(" = :t, montant = :m, periode = :p, ") + derniere
                        + QStringLiteral(" = :x, updated_at = NOW() WHERE id = :i"),
                    {{"i", id}, {"e", employeId.value_or(0)}, {"t", *typeId}, {"m", montant}, {"p", nulSiVide(periode)}, {"x", x}});
    });
    return d.libelle + QStringLiteral(" modifiée.");
}

QString ServiceElementsPaie::validerElement(const DescripteurElementPaie& d, qint64 id)
{
    exigerDroit(droitValider);
    verifierDescripteurElement(d);
    // The descriptor was checked before this block, since the table name goes into both the lock
    // and the UPDATE. Only statut and updated_at change.
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerLigne(cx, d.tableElements, id, d.libelle + QStringLiteral(" introuvable."));
        cx.executer(QStringLiteral("UPDATE ") + d.tableElements + QStringLiteral(" SET statut = 'validee', updated_at = NOW() WHERE id = :i"),
                    {{"i", id}});
    });
    return d.libelle + QStringLiteral(" validée.");
}

QString ServiceElementsPaie::supprimerElement(const DescripteurElementPaie& d, qint64 id)
{
    exigerDroit(droitSupprimer);
    verifierDescripteurElement(d);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The callback receives the row and its dependencies and does nothing with them, so this
        // service adds no condition of its own to the deletion. A rule that forbids deleting
        // certain elements would throw from there.
        supprimerReference(cx, d.tableElements, id, d.libelle + QStringLiteral(" introuvable."), [](const Ligne&, const Dependances&) {});
    });
    return d.libelle + QStringLiteral(" supprimée.");
}

// Adds a type to the table of the given kind. Code and label are stored trimmed, and the search
// uses the trimmed code too, so " P1 " collides with an existing "P1".
QString ServiceElementsPaie::creerType(const DescripteurElementPaie& d, const QString& code, bool imposable, const QString& libelle)
{
    exigerDroit(droitGerer);
    verifierDescripteurElement(d);
    verifierCodeLibelle(code, libelle);
    const QString existe = QStringLiteral("Ce code existe déjà.");
    // The explicit search and refuserDoublon share one message, so a code already taken reads the
    // same whichever of them reports it. Searching inside the transaction keeps the test and the
    // insert together, but two simultaneous creations could both find nothing, which is why the
    // outer wrapper matters.
    refuserDoublon(existe, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            if (!cx.executer(QStringLiteral("SELECT 1 FROM ") + d.tableTypes + QStringLiteral(" WHERE code = :c"), {{"c", code.trimmed()}})
                     .lignes.isEmpty())
                throw ErreurMetier(existe);
            // The column imposable and its placeholder :i are added under the same flag, so the
            // column list and the value list keep equal lengths. For kinds without that column,
            // the imposable argument has no effect.
            cx.executer(QStringLiteral("INSERT INTO ") + d.tableTypes + QStringLiteral(" (code, libelle")
                            + (d.typesImposables ? QStringLiteral(", imposable") : QString())
                            + QStringLiteral(", created_at, updated_at) VALUES (:c, :l")
                            + (d.typesImposables ? QStringLiteral(", :i") : QString()) + QStringLiteral(", NOW(), NOW())"),
                        {{"c", code.trimmed()}, {"l", libelle.trimmed()}, {"i", imposable}});
        });
    });
    return QStringLiteral("Type de ") + d.libelle.toLower() + QStringLiteral(" créé.");
}
