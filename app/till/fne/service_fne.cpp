/*
 * Certifies a sale with the e-invoice service and records the outcome as a row of
 * fne_certifications. The automatic and the manual entry points meet in certifier, which takes a
 * named lock per sale, looks for an existing success, then reserves the sale in
 * fne_demandes_en_cours. Only then is the invoice built from the database, posted through the
 * injected sender, and its reply sorted into success or error. Storing the outcome also deletes
 * the reservation, so the two tables move together; an exception on the way releases it
 * separately. The order matters: checking and reserving come before sending, because a certified
 * invoice cannot be taken back here.
 */
#include "till/fne/service_fne.h"

#include "catalogue/services/tva_ligne.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/session/etat_session.h"
#include "till/journees/services/verrous_nommes.h"

#include <QUrl>
#include <cmath>
#include <limits>

namespace {

// The sales page's rights.
const QString droitVentes = QStringLiteral("reports.ventes|annuler.vente");

// A blank customer or shop field goes out as JSON null, never as an empty string.
ValeurJson texteOuNulJson(const QString& t)
{
    return t.isEmpty() ? ValeurJson() : ValeurJson::texte(t);
}

// JSON has no NaN or infinity, so these become 0. Fifteen significant digits hide binary rounding:
// 0.1 + 0.2 is written 0.3, not 0.30000000000000004.
ValeurJson nombreJson(double v)
{
    if (!std::isfinite(v))
        v = 0;
    return ValeurJson::nombre(v, QString::number(v, 'g', 15));
}

double decimalFne(const QString& t)
{
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// Maps a rate in percent to a tax code by threshold, not by exact match: 18 gives TVA, 9 gives
// TVAB, 0 gives TVAD. The bound 15 itself belongs to TVA.
QString codeTaxe(double taux)
{
    if (taux >= 15)
        return QStringLiteral("TVA");
    if (taux > 0)
        return QStringLiteral("TVAB");
    return QStringLiteral("TVAD");
}

// balance_sticker: a number's integer part, else the integer its text reads as.
std::optional<qint64> entierSticker(const ValeurJson* v)
{
    if (!v || v->estNul())
        return std::nullopt;
    if (v->type() == ValeurJson::Type::Nombre) {
        // Truncation goes towards zero: 12.9 gives 12 and -3.7 gives -3.
        const double d = std::trunc(v->versNombre());
        // Converting a double outside the qint64 range is undefined behaviour. The bound sits a
        // little below the real limit of about 9.22e18, which a double cannot hold exactly.
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
            return std::nullopt;
        return qint64(d);
    }
    if (v->estTexte()) {
        bool ok = false;
        // The whole text must be an integer: " 42 " gives 42, while "42.5" gives no value.
        const qint64 n = v->chaine().trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

// A text or null member; false for any other JSON type.
bool lireTexteOuNul(const ValeurJson& objet, QStringView cle, std::optional<QString>& sortie)
{
    // A missing member counts as null. On a false return, sortie keeps its former value.
    const ValeurJson* v = objet.membre(cle);
    if (!v || v->estNul()) {
        sortie.reset();
        return true;
    }
    if (!v->estTexte())
        return false;
    sortie = v->chaine();
    return true;
}

// Prepares a message for suffixeFneIncertaine, which opens with " : ". "Timeout." becomes
// "Timeout", so the joined sentence has no stop before the colon; a closing "..." goes entirely.
QString sansPointFinal(QString t)
{
    while (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

} // namespace

// Columns read with valeur stay optional, so a null reference or error code remains distinct from
// an empty one. The token and the stored request and reply are not carried over.
CertificationFne CertificationFne::depuisLigne(const Ligne& l)
{
    CertificationFne c;
    c.invoiceType = l.texte(u"invoice_type");
    c.environnement = l.texte(u"environnement");
    c.reference = l.valeur(u"reference");
    c.statut = l.texte(u"statut");
    c.codeErreur = l.valeur(u"code_erreur");
    c.messageErreur = l.valeur(u"message_erreur");
    c.createdAt = l.texte(u"created_at");
    return c;
}

// The database is held by reference and must outlive the service. The settings are held by value,
// so a later change to them is not seen by this instance.
ServiceFne::ServiceFne(BaseDonnees& base, ParametresApi parametres, EnvoiJsonFne envoi)
    : base_(base), parametres_(std::move(parametres)), envoi_(std::move(envoi))
{
}

// One name per sale: attempts on the same sale exclude each other, while different sales can be
// certified side by side.
QString ServiceFne::nomVerrouCertification(qint64 venteId)
{
    return QStringLiteral("corvelle_fne_") + QString::number(venteId);
}

// The try block covers the whole body, so a checkout is never interrupted by e-invoicing. An
// attempt that certifier stored as failed is still returned, with statut "erreur": a value here is
// not proof of success.
std::optional<CertificationFne> ServiceFne::certifierSiAuto(qint64 venteId)
{
    try {
        // Without its settings, e-invoicing costs a sale nothing, not even a statement.
        if (parametres_.modeDeclenchement != u"auto" || !parametres_.estConfiguree())
            return std::nullopt;
        const UtilisateurActuel acteur = utilisateurActuel();
        // An earlier success gives no value here, whereas certifierVente returns the existing
        // certification.
        if (derniereCertificationReussie(venteId))
            return std::nullopt;
        // The seller's own sale; another's with the sales page's right.
        const Lignes v = base_.requete(QStringLiteral("SELECT user_id FROM ventes WHERE id = :v"), {{"v", venteId}});
        // A sale that is not found is treated like another user's: the right is required, and the
        // error raised later while building the invoice ends as no value.
        if (v.isEmpty() || entierColonne(v.first(), u"user_id") != acteur.id)
            exigerDroit(droitVentes);
        return certifier(acteur, venteId).certification;
    } catch (...) {
        return std::nullopt;
    }
}

// The right is checked before any lock or query, and the user it yields is the one stored on the
// row.
ResultatCertificationFne ServiceFne::certifierVente(qint64 venteId)
{
    return certifier(exigerDroit(droitVentes), venteId);
}

ResultatCertificationFne ServiceFne::certifier(const UtilisateurActuel& acteur, qint64 venteId)
{
    // Nothing can be sent without settings, so the error row is written without lock or
    // reservation.
    if (!parametres_.estConfiguree()) {
        DetailsCertificationFne d;
        d.messageErreur = messageFneNonConfiguree;
        return {enregistrerCertification(QStringLiteral("erreur"), acteur, venteId, d), false};
    }
    // The lock spans the re-check, the call and the stored row; it is
    // released with the transaction, after the row has been committed.
    return base_.transaction([&](ConnexionTransaction& cx) {
        // The transaction's connection is used here only to hold the lock; the steps below work
        // through base_.
        if (!prendreVerrouNomme(cx, nomVerrouCertification(venteId)))
            throw ErreurMetier(messageFneEnCours);
        return certifierSousVerrou(acteur, venteId);
    });
}

// Reserves the sale, or returns the id of a success already stored. No value means that the
// reservation is held and that the caller has to end it. Ages are measured with the database's
// clock, so workstation clocks do not matter: a row 301 seconds old is removed and replaced, while
// one 120 seconds old stays and makes the insert fail.
std::optional<qint64> ServiceFne::reserverDemande(qint64 venteId)
{
    const QVariantMap p{{"v", venteId}, {"s", delaiDemandeAbandonneeS}};
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) -> std::optional<qint64> {
        cx.executer(QStringLiteral("DELETE FROM fne_demandes_en_cours WHERE vente_id = :v AND created_at < NOW() - INTERVAL :s SECOND"),
                    p);
        // The insert is both the test and the claim. Reading first and inserting afterwards would
        // let two workstations both find the sale free.
        refuserDoublon(messageFneEnCours, [&] {
            cx.executer(QStringLiteral("INSERT INTO fne_demandes_en_cours (vente_id, created_at) VALUES (:v, NOW())"), p);
        });
        // Read once the request is ours: a success stored meanwhile by another node is returned.
        const Lignes l = cx.executer(QStringLiteral("SELECT id FROM fne_certifications WHERE vente_id = :v AND statut = 'succes' "
                                                    "AND invoice_type = 'sale' ORDER BY id DESC LIMIT 1"),
                                     p)
                             .lignes;
        if (l.isEmpty())
            return std::nullopt;
        // Nothing will be sent in this case, so the reservation just made is removed in the same
        // transaction.
        cx.executer(QStringLiteral("DELETE FROM fne_demandes_en_cours WHERE vente_id = :v"), p);
        return lireEntier(l.first().valeur(u"id"));
    });
}

// Called while another exception is being handled, so it must not throw: a failure here would hide
// the original error. If the row does stay, new attempts are refused until delaiDemandeAbandonneeS
// has passed.
void ServiceFne::libererDemande(qint64 venteId)
{
    try {
        base_.executer(QStringLiteral("DELETE FROM fne_demandes_en_cours WHERE vente_id = :v"), {{"v", venteId}});
    } catch (...) {
        // Taken over once abandoned.
    }
}

ResultatCertificationFne ServiceFne::certifierSousVerrou(const UtilisateurActuel& acteur, qint64 venteId)
{
    // This first look spares an already certified sale the reservation and its writes.
    if (auto existante = derniereCertificationReussie(venteId))
        return {*existante, true};
    if (const std::optional<qint64> reussie = reserverDemande(venteId)) {
        if (auto existante = lireCertification(*reussie))
            return {*existante, true};
    }
    // Every outcome is stored with the request's end; anything else ends it here.
    try {
        return certifierDemandeReservee(acteur, venteId);
    } catch (...) {
        libererDemande(venteId);
        throw;
    }
}

// Expects the sale to be reserved. Each return goes through enregistrerCertification, which ends
// the reservation; an exception leaves that to certifierSousVerrou.
ResultatCertificationFne ServiceFne::certifierDemandeReservee(const UtilisateurActuel& acteur, qint64 venteId)
{

    // An unknown sale throws at this point, so it leaves no row in fne_certifications.
    const ValeurJson facture = construireFacture(venteId);
    // Dereferencing the address here and the key below relies on the estConfiguree check made in
    // certifier.
    const QString url = *parametres_.urlActive() + cheminFneSignature;
    // Over plain http the bearer key and the customer's data would travel unencrypted. An address
    // without a scheme is refused too. No request is stored with this error, since none was sent.
    if (parametres_.estProduction() && QUrl(url).scheme().toLower() != u"https") {
        DetailsCertificationFne d;
        d.messageErreur = messageFneProductionHttps;
        return {enregistrerCertification(QStringLiteral("erreur"), acteur, venteId, d), false};
    }

    ReponseFne reponse;
    try {
        reponse = envoi_(url, *parametres_.cleActive(), facture);
    } catch (const ErreurEnvoiFne& e) {
        DetailsCertificationFne d;
        d.requete = facture;
        // Once the request has left, a lost reply does not mean a refusal, so the user is told to
        // check before retrying. A failure before that point keeps its plain message.
        d.messageErreur = e.requeteEnvoyee() ? sansPointFinal(e.message()) + suffixeFneIncertaine : e.message();
        return {enregistrerCertification(QStringLiteral("erreur"), acteur, venteId, d), false};
    } catch (const std::exception& e) {
        // Another exception type does not tell whether the request had left, so the outcome is
        // treated as uncertain.
        DetailsCertificationFne d;
        d.requete = facture;
        d.messageErreur = sansPointFinal(QString::fromUtf8(e.what())) + suffixeFneIncertaine;
        return {enregistrerCertification(QStringLiteral("erreur"), acteur, venteId, d), false};
    }

    // A body that is not a JSON object becomes an empty object, so the lookups below find no
    // member instead of failing.
    const ValeurJson objet = decoderReponseFne(reponse.corps);
    DetailsCertificationFne d;
    d.requete = facture;
    d.reponse = objet;
    // Redirects are not followed, so a 302 is stored as an error like a 4xx or 5xx.
    if (reponse.codeHttp < 200 || reponse.codeHttp >= 300) {
        const ValeurJson* erreur = objet.membre(u"error");
        // The service's own error code comes first; without one, a 422 reply is stored as "422".
        d.codeErreur = erreur && !erreur->estNul() ? erreur->enTexte() : QString::number(reponse.codeHttp);
        const ValeurJson* message = objet.membre(u"message");
        d.messageErreur = message && !message->estNul() ? message->enTexte() : reponse.corps;
        return {enregistrerCertification(QStringLiteral("erreur"), acteur, venteId, d), false};
    }

    // A reference or token of another type, such as a number, makes the reply invalid. The error
    // is stored from a fresh structure so that a half-read reference does not end up on the row.
    if (!lireTexteOuNul(objet, u"reference", d.reference) || !lireTexteOuNul(objet, u"token", d.token)) {
        DetailsCertificationFne invalide;
        invalide.requete = facture;
        invalide.reponse = objet;
        invalide.codeErreur = QStringLiteral("REPONSE_INVALIDE");
        invalide.messageErreur = QStringLiteral("Réponse du service FNE invalide : ") + reponse.corps;
        return {enregistrerCertification(QStringLiteral("erreur"), acteur, venteId, invalide), false};
    }
    if (const ValeurJson* facturee = objet.membre(u"invoice"); facturee && facturee->estObjet()) {
        // Unlike reference and token, the id is not required to be a JSON text; it is converted.
        if (const ValeurJson* id = facturee->membre(u"id"); id && !id->estNul() && !id->enTexte().isEmpty())
            d.fneInvoiceId = id->enTexte();
    }
    const ValeurJson* avertissement = objet.membre(u"warning");
    // Only the JSON value true raises the flag; 1 or "true" leaves it false.
    d.warning = avertissement && avertissement->type() == ValeurJson::Type::Booleen && avertissement->versBooleen();
    d.balanceSticker = entierSticker(objet.membre(u"balance_sticker"));
    // The service has already accepted the invoice here, so a storage failure must not read like a
    // refusal. The message carries the reference to keep a trace of it.
    try {
        return {enregistrerCertification(QStringLiteral("succes"), acteur, venteId, d), true};
    } catch (const std::exception& e) {
        throw ErreurMetier(QStringLiteral("La vente a été certifiée (référence ") + d.reference.value_or(QString())
                           + QStringLiteral(") mais la certification n'a pas pu être enregistrée : ")
                           + texteBrutErreur(std::current_exception()));
    }
}

// Builds the invoice from the sale, its customer, its shop and its lines. The sale's and shop's
// columns get the suffix _vente so that they stay distinct from the columns brought in by c.*.
ValeurJson ServiceFne::construireFacture(qint64 venteId)
{
    // c.* rather than named columns: the customers table grows with the sales desk.
    const Lignes ventes = base_.requete(
        QStringLiteral("SELECT v.modePaiement AS mode_paiement_vente, m.NomMagasin AS nom_magasin_vente, c.* "
                       "FROM ventes v LEFT JOIN clients c ON c.id = v.client_id "
                       "LEFT JOIN magasins m ON m.id = v.magasin_id WHERE v.id = :id"),
        {{"id", venteId}});
    // Customer and shop are left-joined, so a sale lacking either still gives a row; an empty
    // result means that the sale itself does not exist.
    if (ventes.isEmpty())
        throw ErreurMetier(QStringLiteral("Vente introuvable."));
    const Ligne& v = ventes.first();
    // The left join keeps lines whose product no longer exists; they are sent with the fallback
    // description. Sorting by id gives the same item order on each attempt.
    const Lignes lignes = base_.requete(
        QStringLiteral("SELECT d.produit_id, d.quantiteVendue, d.prixVenteHT, p.libelle, p.tva, %1 AS tva_defaut FROM ventedetails d "
                       "LEFT JOIN produits p ON p.id = d.produit_id WHERE d.vente_id = :id ORDER BY d.id")
            .arg(sqlTauxTvaDefaut()),
        {{"id", venteId}});

    std::vector<ValeurJson> articles;
    for (const Ligne& l : lignes) {
        const QString libelle = l.texte(u"libelle");
        // Names and values are two lists paired by position, so a field must be added at the same
        // place in both. The amount is prixVenteHT as stored, not multiplied by the quantity.
        articles.push_back(ValeurJson::objet(
            {QStringLiteral("reference"), QStringLiteral("description"), QStringLiteral("quantity"),
             QStringLiteral("amount"), QStringLiteral("taxes")},
            {ValeurJson::texte(l.texte(u"produit_id")),
             ValeurJson::texte(libelle.isEmpty() ? QStringLiteral("Article sans désignation") : libelle),
             nombreJson(decimalFne(l.texte(u"quantiteVendue"))), nombreJson(decimalFne(l.texte(u"prixVenteHT"))),
             ValeurJson::tableau({ValeurJson::texte(
                 codeTaxe(tauxTvaLigne(tauxTvaDuProduit(l), tauxTvaDefautLu(l.valeur(u"tva_defaut")))))})}));
    }
    // The ncc decides the template: filled gives B2B, empty gives B2C with a null clientNcc.
    const QString ncc = v.texte(u"ncc");
    const QString magasin = v.texte(u"nom_magasin_vente");
    return ValeurJson::objet(
        {QStringLiteral("invoiceType"), QStringLiteral("paymentMethod"), QStringLiteral("template"),
         QStringLiteral("isRne"), QStringLiteral("clientNcc"), QStringLiteral("clientCompanyName"),
         QStringLiteral("clientPhone"), QStringLiteral("clientEmail"), QStringLiteral("pointOfSale"),
         QStringLiteral("establishment"), QStringLiteral("items")},
        {ValeurJson::texte(QStringLiteral("sale")), ValeurJson::texte(codePaiementFne(v.valeur(u"mode_paiement_vente"))),
         ValeurJson::texte(ncc.isEmpty() ? QStringLiteral("B2C") : QStringLiteral("B2B")), ValeurJson::booleen(false),
         texteOuNulJson(ncc), texteOuNulJson(v.texte(u"nom")), texteOuNulJson(v.texte(u"telephone")),
         texteOuNulJson(v.texte(u"email")), texteOuNulJson(magasin), texteOuNulJson(magasin),
         ValeurJson::tableau(std::move(articles))});
}

// Looks the sale's payment mode up by code or by name. Without a usable entry the text decides:
// "Credit 30" gives "deferred", "Mobile" gives "cash".
QString ServiceFne::codePaiementFne(const std::optional<QString>& modePaiement)
{
    const QString mode = modePaiement.value_or(QString());
    const Lignes l = base_.requete(
        QStringLiteral("SELECT code_fne FROM moyens_paiement WHERE code = :m OR nom = :m LIMIT 1"), {{"m", mode}});
    // An entry whose code_fne is blank counts as no entry and falls through to the text rule.
    if (!l.isEmpty() && !l.first().texte(u"code_fne").isEmpty())
        return l.first().texte(u"code_fne");
    return mode.toLower().contains(u"credit") ? QStringLiteral("deferred") : QStringLiteral("cash");
}

namespace {

// An error text kept to its first 4,000 characters, the cut marked: a peer's
// reply (an HTML error page, a long refusal) must not outgrow its TEXT column.
std::optional<QString> texteErreurBorne(const std::optional<QString>& texte)
{
    constexpr qsizetype maximum = 4000;
    if (!texte || texte->size() <= maximum)
        return texte;
    qsizetype n = maximum;
    // A character outside the basic plane takes two UTF-16 units. If the cut falls between them,
    // the first is dropped too, keeping 3,999 units rather than an invalid half.
    if (texte->at(n - 1).isHighSurrogate())
        --n;
    return texte->left(n) + QStringLiteral(" […] (message tronqué)");
}

} // namespace

// Inserts the outcome and ends the reservation in one transaction: if the insert fails, the
// deletion is rolled back with it. The row is then read back so that the caller gets the creation
// time set by the database.
CertificationFne ServiceFne::enregistrerCertification(const QString& statut, const UtilisateurActuel& acteur, qint64 venteId,
                                                      const DetailsCertificationFne& d)
{
    // An absent value is stored as SQL NULL, not as the JSON text "null".
    auto json = [](const std::optional<ValeurJson>& v) -> QVariant {
        return v ? QVariant(v->versJsonCompact()) : QVariant();
    };
    const qint64 id = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The request ends with its stored outcome; a second success of the sale fails on the unique key.
        cx.executer(QStringLiteral("DELETE FROM fne_demandes_en_cours WHERE vente_id = :v"), {{"v", venteId}});
        // vente_certifiee holds the sale's id on success only. Error rows leave it NULL, and NULLs
        // do not collide in a unique key, so a sale may have many failures but one success.
        return cx.executer(
                     QStringLiteral(
                         "INSERT INTO fne_certifications (vente_id, vente_certifiee, certification_origine_id, invoice_type, "
                         "environnement, fne_invoice_id, reference, token, warning, balance_sticker, statut, code_erreur, "
                         "message_erreur, requete_json, reponse_json, user_id, created_at, updated_at) VALUES (:v, :vc, NULL, "
                         "'sale', :env, :inv, :ref, :tok, :warn, :bal, :st, :code, :msg, :req, :rep, :u, NOW(), NOW())"),
                     {{"v", venteId},
                      {"vc", statut == u"succes" ? QVariant(venteId) : QVariant()},
                      {"env", parametres_.environnement},
                      {"inv", parametre(d.fneInvoiceId)},
                      {"ref", parametre(d.reference)},
                      {"tok", parametre(d.token)},
                      {"warn", d.warning},
                      {"bal", parametre(d.balanceSticker)},
                      {"st", statut},
                      {"code", parametre(texteErreurBorne(d.codeErreur))},
                      {"msg", parametre(texteErreurBorne(d.messageErreur))},
                      {"req", json(d.requete)},
                      {"rep", json(d.reponse)},
                      {"u", acteur.id}})
            .dernierIdInsere;
    });
    auto lue = lireCertification(id);
    if (!lue)
        throw std::runtime_error("fne_certifications: row not found after insert");
    return *lue;
}

// Checks no right itself; that is up to the caller.
std::optional<CertificationFne> ServiceFne::lireCertification(qint64 id)
{
    const Lignes l = base_.requete(QStringLiteral("SELECT * FROM fne_certifications WHERE id = :id"), {{"id", id}});
    if (l.isEmpty())
        return std::nullopt;
    return CertificationFne::depuisLigne(l.first());
}

// Errors are filtered out, so a later failure does not hide a success: with row 4 "succes" and row
// 7 "erreur", row 4 is returned.
std::optional<CertificationFne> ServiceFne::derniereCertificationReussie(qint64 venteId)
{
    const Lignes l = base_.requete(
        QStringLiteral("SELECT * FROM fne_certifications WHERE vente_id = :v AND statut = 'succes' "
                       "AND invoice_type = 'sale' ORDER BY id DESC LIMIT 1"),
        {{"v", venteId}});
    if (l.isEmpty())
        return std::nullopt;
    return CertificationFne::depuisLigne(l.first());
}

// Newest first, failures included. An unknown sale gives an empty list, not an error.
QList<CertificationFne> ServiceFne::listerCertifications(qint64 venteId)
{
    exigerDroit(droitVentes);
    QList<CertificationFne> r;
    for (const Ligne& l : base_.requete(
             QStringLiteral("SELECT * FROM fne_certifications WHERE vente_id = :v ORDER BY id DESC"), {{"v", venteId}}))
        r.append(CertificationFne::depuisLigne(l));
    return r;
}
