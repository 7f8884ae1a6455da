/*
 * Records the cash that sellers hand over and credits it to a safe or a counter. enregistrer
 * commits the deposit and its audit entry in one transaction, then crediterCaisseVersement raises
 * the holder's balance and writes the treasury movement in a second one. That movement is the only
 * mark of a credited deposit: lister reads it to show the state, and the credit step stops when it
 * finds one. crediter runs the second step alone, for a deposit that was committed without its
 * credit. The public methods check a right before touching the database.
 */
#include "till/journees/services/service_versements.h"

#include "accounting/services/mouvements_tresorerie.h"
#include "core/donnees/references.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/session/acteur.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

const QString droitCreer = QStringLiteral("versements.create");
const QString droitPage = QStringLiteral("versements.view");
// Shared by the count and the page in lister, so both see the same rows. The LEFT JOINs keep a
// deposit whose seller, creator or holder is null or no longer found.
const QString source = QStringLiteral(
    "FROM versements v LEFT JOIN users u ON u.id = v.vendeur LEFT JOIN users c ON c.id = v.createur "
    "LEFT JOIN guichets g ON g.id = v.guichet_id LEFT JOIN coffres_forts f ON f.id = v.coffre_fort_id");

// A valid AAAA-MM-JJ[ HH:MM[:SS]] text, or none.
std::optional<QString> dateValide(const QString& texte)
{
    // The pattern fixes the shape and the parse below rejects impossible dates: 2024-02-30 fits
    // the pattern but is not a valid day.
    static const QRegularExpression forme(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}(:\\d{2})?)?$"));
    if (!forme.match(texte).hasMatch())
        return std::nullopt;
    // A trimmed text that fits the pattern has 10, 16 or 19 characters: "2024-03-05" gets "
    // 00:00:00", "2024-03-05 08:15" gets ":00", and the longest form is kept.
    const QString complet = texte.size() == 10 ? texte + QStringLiteral(" 00:00:00")
                            : texte.size() == 16 ? texte + QStringLiteral(":00") : texte;
    if (!QDateTime::fromString(complet, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid())
        return std::nullopt;
    return complet;
}

} // namespace

PageVersements ServiceVersements::lister(const QString& du, const QString& au, int page)
{
    exigerDroit(droitPage);
    QString condition;
    QVariantMap p;
    // A single bound is ignored: unless both are given, the deposits of all dates are listed.
    if (!du.isEmpty() && !au.isEmpty()) {
        condition = QStringLiteral(" WHERE v.dateVersement >= :du AND v.dateVersement <= :au");
        // The upper bound is the last second of the day, so deposits made during `au` are
        // included. Both bounds must be bare dates, since a time is appended to them.
        p = {{"du", du + QStringLiteral(" 00:00:00")}, {"au", au + QStringLiteral(" 23:59:59")}};
    }
    PageVersements r;
    const Lignes n = base_.requete(QStringLiteral("SELECT COUNT(*) AS n ") + source + condition, p);
    r.total = n.isEmpty() ? 0 : lireEntier(n.first().valeur(u"n"));
    // v.id settles the order of deposits with the same date, so they do not move between pages.
    // Pages count from 0: page 2 starts at offset 60, and a negative page is read as the first.
    const Lignes lignes = base_.requete(
        QStringLiteral("SELECT v.*, u.name AS nom_vendeur, c.name AS nom_createur, g.nom AS guichet, f.nom AS coffre, "
                       "EXISTS (SELECT 1 FROM mouvements_tresorerie m WHERE m.reference_type = 'Versement' AND m.reference_id = v.id) "
                       "AS credite ")
            + source + condition
            + QStringLiteral(" ORDER BY v.dateVersement DESC, v.id DESC LIMIT %1 OFFSET %2")
                  .arg(taillePageVersements)
                  .arg(qint64(std::max(page, 0)) * taillePageVersements),
        p);
    for (const Ligne& l : lignes) {
        VersementResume v;
        v.id = lireEntier(l.valeur(u"id"));
        v.numero = l.texte(u"numero");
        v.dateVersement = l.texte(u"dateVersement");
        v.nomVendeur = l.valeur(u"nom_vendeur");
        v.montant = entierOuNull(l.valeur(u"montant")).value_or(0);
        v.guichet = l.valeur(u"guichet");
        v.coffre = l.valeur(u"coffre");
        v.nomCreateur = l.texte(u"nom_createur");
        v.credite = l.valeur(u"credite") == QStringLiteral("1");
        r.lignes << v;
    }
    return r;
}

QList<QPair<qint64, QString>> ServiceVersements::listerVendeurs()
{
    exigerDroit(droitPage);
    QList<QPair<qint64, QString>> r;
    // The NULL test is needed because NULL != 'SupperAdmin' is not true in SQL: without it, users
    // with no profile would be left out.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, name FROM users WHERE statut = 'ac' AND (profile IS NULL OR "
                                                       "profile != 'SupperAdmin') ORDER BY name")))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"name")});
    return r;
}

ReceveursVersement ServiceVersements::listerReceveurs()
{
    const UtilisateurActuel u = exigerDroit(droitCreer);
    ReceveursVersement r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, nom FROM guichets WHERE statut = 'ouvert' ORDER BY nom")))
        r.guichets.append({lireEntier(l.valeur(u"id")), l.texte(u"nom"), false});
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, nom FROM coffres_forts WHERE statut = 'actif' ORDER BY nom")))
        r.coffres.append({lireEntier(l.valeur(u"id")), l.texte(u"nom"), true});
    if (const std::optional<CaisseDisponible> p = caissePayeuse(base_, u))
        r.propre = ReceveurVersement{p->id, p->nom, p->estCoffre};
    return r;
}

// All the input checks run before the transaction opens. The credit comes after the deposit's
// commit, so a failed credit never undoes the deposit; it only adds a detail to the result.
ResultatOperation ServiceVersements::enregistrer(std::optional<qint64> coffreId, const QString& dateTexte,
                                                 std::optional<qint64> guichetId, const QString& montantTexte,
                                                 std::optional<qint64> vendeurId)
{
    const UtilisateurActuel u = exigerDroit(droitCreer);
    const QString dateSaisie = dateTexte.trimmed();
    if (dateSaisie.isEmpty())
        throw ErreurMetier(QStringLiteral("La date du versement est obligatoire."));
    const std::optional<QString> date = dateValide(dateSaisie);
    if (!date)
        throw ErreurMetier(QStringLiteral("La date du versement n'est pas valide."));
    if (!vendeurId)
        throw ErreurMetier(QStringLiteral("Le vendeur est obligatoire."));
    if (montantTexte.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le montant est obligatoire."));
    static const QRegularExpression nombre(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    static const QRegularExpression blancs(QStringLiteral("\\s"));
    QString compact = montantTexte.trimmed();
    compact.remove(blancs);
    // The comma is a decimal mark: "1 250,75" becomes "1250.75", "1,250" reads as 1.25, and
    // "1,250.75" is refused for its two points.
    compact.replace(u',', u'.');
    if (!nombre.match(compact).hasMatch())
        throw ErreurMetier(QStringLiteral("Le montant doit être un nombre."));
    // "-0" passes, being zero, but "-0.4" is refused because the sign is tested before rounding.
    if (compact.startsWith(u'-') && compact.toDouble() != 0)
        throw ErreurMetier(QStringLiteral("Le montant ne peut pas être négatif."));
    const double montantLu = compact.toDouble();
    if (montantLu > 1000000000.0)
        throw ErreurMetier(QStringLiteral("Le montant est trop élevé."));
    const qint64 montant = qint64(arrondir(montantLu, 0));
    // With the next test, this leaves exactly one receiver. The credit step relies on it: it picks
    // the table to update from whichever id the row holds.
    if (coffreId && guichetId)
        throw ErreurMetier(QStringLiteral("Choisissez soit un coffre-fort, soit un guichet, jamais les deux."));
    if (!coffreId && !guichetId)
        throw ErreurMetier(QStringLiteral("Sélectionnez le coffre-fort ou le guichet qui reçoit ce versement."));

    // The deposit's row and number, as its last attempt wrote them: read back when its COMMIT is lost.
    qint64 ecrit = 0;
    QString numeroEcrit;
    // The body can run more than once, so it must leave nothing behind but database writes and the
    // two captured variables, which each attempt overwrites.
    const auto enregistrerUneFois = [&] { return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerReference(cx, QStringLiteral("users"), *vendeurId, QStringLiteral("Le vendeur sélectionné est invalide."));
        if (guichetId)
            exigerReference(cx, QStringLiteral("guichets"), *guichetId, QStringLiteral("Le guichet sélectionné est invalide."));
        if (coffreId)
            exigerReference(cx, QStringLiteral("coffres_forts"), *coffreId, QStringLiteral("Le coffre-fort sélectionné est invalide."));
        // Takes the seller's open session with the lowest id. With none open, the deposit is still
        // recorded, with a null session_id; the credit later copies that value into the treasury
        // movement.
        const Lignes s = cx.executer(QStringLiteral("SELECT id FROM sessionventes WHERE statut = 'Ouvert' AND vendeur = :v ORDER BY id LIMIT 1"),
                                     {{"v", QString::number(*vendeurId)}}).lignes;
        const std::optional<qint64> session = s.isEmpty() ? std::nullopt : std::optional(lireEntier(s.first().valeur(u"id")));
        const CodesSocieteMagasin codes = lireCodesSocieteMagasin(cx);
        const QString numero = numeroDocument(cx, codes.codeMagasin, QStringLiteral("VER"), QStringLiteral("versements"));
        const qint64 nouveau = cx.executer(QStringLiteral(
            "INSERT INTO versements (code_societe, code_magasin, numero, dateVersement, vendeur, createur, montant, guichet_id, "
            "coffre_fort_id, session_id, created_at, updated_at) VALUES (:cs, :cm, :n, :d, :v, :u, :m, :g, :c, :s, NOW(), NOW())"),
            {{"cs", codes.codeSociete}, {"cm", codes.codeMagasin}, {"n", numero}, {"d", *date}, {"v", *vendeurId}, {"u", u.id},
             {"m", montant}, {"g", parametre(guichetId)}, {"c", parametre(coffreId)}, {"s", parametre(session)}}).dernierIdInsere;
        // Set before the transaction commits: if the answer to the COMMIT is lost, these two
        // values are all that identifies the row to look for.
        ecrit = nouveau;
        numeroEcrit = numero;
        OptionsAudit o;
        o.typeModele = QStringLiteral("App\\Models\\Versement");
        o.idModele = nouveau;
        o.apres = {{"dateVersement", *date}, {"vendeur", *vendeurId}, {"montant", montant}, {"guichet_id", parametre(guichetId)},
                   {"coffre_fort_id", parametre(coffreId)}};
        // Written in the deposit's own transaction, so neither is kept without the other.
        journaliserAudit(cx, QStringLiteral("creation"), QStringLiteral("versements"), u, o);
        return nouveau;
    }); };
    qint64 id = 0;
    try {
        id = enregistrerUneFois();
    } catch (const ErreurValidationIncertaine& e) {
        const QString inconnue = QStringLiteral("La connexion au serveur a été perdue pendant l'enregistrement : on ne sait pas si "
                                                "le versement %1 a été enregistré. Vérifiez la liste des versements, une fois le "
                                                "serveur joignable, avant de le refaire.")
                                     .arg(numeroEcrit);
        // Zero means no insert returned an id, so there is no row to look for and the outcome
        // stays unknown.
        if (ecrit == 0)
            throw ErreurMetier(inconnue);
        // Id and number must both match, so a different deposit holding just one of them is not
        // taken for this one. When the row is found, its id goes on to the credit below as after
        // an ordinary commit.
        id = base_.relireIssue<qint64>(
            e,
            [&](ConnexionUnique& c) -> std::optional<qint64> {
                if (c.executer(QStringLiteral("SELECT id FROM versements WHERE id = :id AND numero = :n"),
                               {{"id", ecrit}, {"n", numeroEcrit}}).lignes.isEmpty())
                    return std::nullopt;
                return ecrit;
            },
            {QStringLiteral("La connexion au serveur a été perdue pendant l'enregistrement : le versement n'a pas été enregistré. "
                            "Recommencez-le."),
             inconnue});
    }
    // The success message stands even if the credit fails, because the deposit is already
    // committed. The reason goes into the details, and crediter can try again later.
    ResultatOperation r{QStringLiteral("Versement effectué avec succès !"), {}};
    if (const std::optional<QString> echec = crediterCaisseVersement(id, u))
        r.details << QStringLiteral("La caisse n'a pas été créditée : ") + *echec;
    return r;
}

ResultatOperation ServiceVersements::crediter(qint64 versementId)
{
    const UtilisateurActuel u = exigerDroit(droitCreer);
    // Here the credit is the whole operation, so its failure is thrown. A deposit that was already
    // credited counts as a success.
    if (const std::optional<QString> echec = crediterCaisseVersement(versementId, u))
        throw ErreurMetier(QStringLiteral("La caisse n'a pas été créditée : ") + *echec);
    return {QStringLiteral("Caisse créditée."), {}};
}

// Turns refusals and database errors into text, leaving each caller to decide whether a failure is
// fatal.
std::optional<QString> ServiceVersements::crediterCaisseVersement(qint64 versementId, const UtilisateurActuel& auteur)
{
    try {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // The deposit row is locked first, so two credits of one deposit run one after the other.
            // verrou: ligne guichets écrite par ServiceVersements::crediterCaisseVersement
            const Lignes l = cx.executer(QStringLiteral("SELECT v.*, u.name AS nom_vendeur FROM versements v LEFT JOIN users u "
                                                        "ON u.id = v.vendeur WHERE v.id = :id FOR UPDATE"), {{"id", versementId}}).lignes;
            if (l.isEmpty())
                throw ErreurMetier(QStringLiteral("Versement introuvable."));
            const Ligne& v = l.first();
            // This must follow the row lock. A second credit waits there, then finds the first
            // one's movement and leaves the balance alone; a plain read made before the lock could
            // fix a snapshot that lacks that movement.
            if (!cx.executer(QStringLiteral("SELECT id FROM mouvements_tresorerie WHERE reference_type = :t AND reference_id = :i LIMIT 1"),
                             {{"t", QStringLiteral("Versement")}, {"i", versementId}}).lignes.isEmpty())
                return; // already credited
            const std::optional<qint64> guichet = entierColonne(v, u"guichet_id");
            const std::optional<qint64> coffre = entierColonne(v, u"coffre_fort_id");
            // The counter takes precedence; a row without one is credited to its safe.
            const bool estCoffre = !guichet;
            const QString table = estCoffre ? QStringLiteral("coffres_forts") : QStringLiteral("guichets");
            const qint64 holder = estCoffre ? coffre.value_or(0) : *guichet;
            const double montant = lireDecimal(v.valeur(u"montant"));
            const QString vendeur = v.valeur(u"nom_vendeur").value_or(v.texte(u"vendeur"));
            const QString libelle = QStringLiteral("Versement caisse — ") + vendeur + QStringLiteral(" (#") + v.texte(u"numero") + u')';
            // The server does the addition on the current balance, so credits of different
            // deposits to one holder add up instead of overwriting each other. The table name is
            // one of the two literals above.
            cx.executer(QStringLiteral("UPDATE ") + table
                            + QStringLiteral(" SET solde_actuel = solde_actuel + :m, updated_at = NOW() WHERE id = :id"),
                        {{"m", montant}, {"id", holder}});
            // Read after the update and in the same transaction, so it includes this deposit: a
            // balance of 1000 credited with 250 is recorded with the movement as 1250.
            const double solde = lireSolde(cx, table, holder);
            OptionsMouvement o;
            // This type and id are what the check above and the EXISTS in lister search for.
            // Changing the text in one place would make credited deposits look uncredited and open
            // the way to a second credit.
            o.referenceType = QStringLiteral("Versement");
            o.referenceId = versementId;
            o.sessionId = entierColonne(v, u"session_id");
            enregistrerMouvementTresorerie(cx, estCoffre ? std::optional(holder) : std::nullopt,
                                           estCoffre ? std::nullopt : std::optional(holder), libelle, QStringLiteral("entree"),
                                           QStringLiteral("versement"), montant, solde, auteur, o);
        });
    } catch (const ErreurMetier& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}
