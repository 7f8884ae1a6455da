/*
 * Runs the sale of a property or a vehicle from the entry form through approval, document and
 * accounting entry to cancellation. A NatureVente value carries the table, rights and circuit of
 * each kind, so the same methods serve both. A sale under the threshold is validated at once; one
 * at or above it waits, with its object held, until the circuit has decided. For both kinds the
 * availability is a status on the im_biens row, which moves in the same transaction as the sale.
 * The accounting entry follows in a transaction of its own, so its failure leaves the sale in
 * place.
 */
#include "realestate/services/service_ventes_immo.h"

#include "accounting/services/contexte_comptable.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "kit/documents/fichiers.h"
#include "realestate/services/comptabilisation_immo.h"
#include "realestate/services/service_factures_immo.h"

#include <cmath>

namespace {

const QString droitLecture = QStringLiteral("immobilier.biens.view|immobilier.vehicules.view");
const QString droitFactures = QStringLiteral("immobilier.factures.manage");
// The new sale form of either tab, as its button has it.
const QString droitNouvelleVente = QStringLiteral("immobilier.biens.manage|immobilier.vehicules.manage");
// The text ends inside an open parenthesis: the reason for the failure comes after it, and
// annulerVente adds the closing one itself.
const QString noteComptable = QStringLiteral(" (comptabilisation non effectuée : ");
// DECIMAL(18,2) holds 16 digits before the point.
constexpr double prixMaximum = 9999999999999999.0;

// Describes one kind of sale to the shared approval code. typeModele has to be the text kept in
// rh_approbations.approbable_type, because chargerVente and etapesADecider look the steps up by
// that same value.
DescriptionCircuit circuitVente(const QString& typeWorkflow, const QString& typeModele, const QString& table,
                                const QString& prefixe, const QString& libelle)
{
    DescriptionCircuit c;
    c.typeWorkflow = typeWorkflow;
    c.typeApprobable = typeModele;
    c.table = table;
    c.colonneStatut = QStringLiteral("statut");
    c.colonneLibelle = QStringLiteral("id"); // the label is the object's, read by the service
    c.prefixeDroits = prefixe;
    c.moduleAudit = QStringLiteral("immobilier");
    c.motObjet = QStringLiteral("vente");
    c.refusAutreType = QStringLiteral("Cette étape ne concerne pas une vente de ") + libelle + u'.';
    c.introuvable = QStringLiteral("Vente introuvable.");
    c.responsableParDroit = true; // a sale has no department to take a manager from
    return c;
}

// Joins the sold object as o to the sale v, and its label.
QString jointureObjet(const NatureVente& n)
{
    return n.nature == u"vehicule" ? QStringLiteral(" LEFT JOIN im_vehicules o ON o.id = v.vehicule_id")
                                   : QStringLiteral(" LEFT JOIN im_biens o ON o.id = v.bien_id");
}

// The expression reads the alias o, so a query that uses it must also append jointureObjet for the
// same nature.
QString libelleObjet(const NatureVente& n)
{
    return n.nature == u"vehicule" ? QStringLiteral("CONCAT(o.marque, ' ', o.modele, ' (', o.immatriculation, ')')")
                                   : QStringLiteral("o.nom");
}

// Common start of the list and detail queries; each caller appends its own WHERE or ORDER BY. The
// left joins keep a sale in the result when its client or object no longer exists, with cnom or
// onom then NULL.
QString selectionVentes(const NatureVente& n)
{
    return QStringLiteral("SELECT v.*, c.nom AS cnom, ") + libelleObjet(n) + QStringLiteral(" AS onom FROM ") + n.table
        + QStringLiteral(" v LEFT JOIN clients c ON c.id = v.client_id") + jointureObjet(n);
}

// A missing field and one holding only blanks both give an empty text, so callers need a single
// test.
QString texteSaisi(const ValeursFormulaire& v, const char* cle)
{
    return v.value(QString::fromLatin1(cle)).value_or(QString()).trimmed();
}

// Accepts a decimal comma: "1500,50" reads as 1500.50. An unreadable or infinite value becomes -1,
// which controlerSaisie rejects along with the negative prices, while 0 gets through.
double prixSaisi(const ValeursFormulaire& v)
{
    QString t = texteSaisi(v, "prix");
    t.replace(u',', u'.');
    const std::optional<double> p = decimalOuNull(t);
    return p && std::isfinite(*p) ? *p : -1;
}

// A sold object would leave its customers' bookings behind: the sale waits until none is live.
void refuserSiReservationVivante(ConnexionTransaction& cx, std::optional<qint64> bienId, bool vehicule)
{
    if (!bienId)
        return;
    // Behind the property's guard, which a booking writes too (on a cluster's nodes as well).
    ecrireGarde(cx, QStringLiteral("im_biens"), *bienId);
    // The test names the closed statuses, so a status added later blocks the sale until it is
    // listed here. The locking read sees the latest committed rows and not the transaction's older
    // snapshot. The earliest arrival is the one named in the message.
    const Lignes r = cx.executer(QStringLiteral("SELECT id, numero, DATE(date_arrivee_prevue) AS d FROM im_reservations WHERE "
                                                "bien_id = :b AND statut NOT IN ('annulee', 'no_show', 'expiree', 'checkout') "
                                                "ORDER BY date_arrivee_prevue, id LIMIT 1 LOCK IN SHARE MODE"),
                                 {{"b", *bienId}})
                         .lignes;
    if (r.isEmpty())
        return;
    // A reservation without a number is named by its id, so the user can still find it.
    const QString numero = r.first().estNul(u"numero") ? QStringLiteral("n° ") + r.first().texte(u"id") : r.first().texte(u"numero");
    throw ErreurMetier(QStringLiteral("%1 a une réservation en cours (%2, arrivée le %3) : annulez-la ou terminez-la avant la vente.")
                           .arg(vehicule ? QStringLiteral("Ce véhicule") : QStringLiteral("Ce bien"), numero,
                                formaterDateJjMmAaaa(r.first().texte(u"d"))));
}

// FOR UPDATE holds the row until the caller's transaction ends. A decision, a cancellation and a
// posting on the same sale thus run one after the other, and the status read here stays true while
// the caller acts on it.
Ligne venteVerrouillee(ConnexionTransaction& cx, const NatureVente& n, qint64 venteId)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT * FROM ") + n.table + QStringLiteral(" WHERE id = :i FOR UPDATE"),
                                 {{"i", venteId}})
                         .lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Vente introuvable."));
    return l.first();
}

// The new status, and one more line of notes (the first line when there are none).
void changerStatutAvecNote(ConnexionTransaction& cx, const NatureVente& n, qint64 venteId, const QString& statut, const QString& ligne)
{
    // NULL and blank notes are treated alike: the line becomes the whole text, where otherwise it
    // follows a line break and the earlier notes are kept. The table name is put in as text
    // because SQL cannot bind an identifier; it comes from NatureVente and not from the form.
    cx.executer(QStringLiteral("UPDATE %1 SET statut = :s, notes = IF(TRIM(COALESCE(notes, '')) = '', :l, CONCAT(notes, :nl, :l)), "
                               "updated_at = NOW() WHERE id = :i")
                    .arg(n.table),
                {{"s", statut}, {"nl", QStringLiteral("\n")}, {"l", ligne.trimmed()}, {"i", venteId}});
}

} // namespace

// Built on the first call and kept for the life of the program, so callers may hold the reference.
// The model name, workflow and table appear both here and in the circuit and must change together,
// or steps created through the circuit would no longer be found by chargerVente.
const NatureVente& natureVenteBien()
{
    static const NatureVente n{
        .nature = QStringLiteral("bien"),
        .libelle = QStringLiteral("bien"),
        .table = QStringLiteral("im_ventes_biens"),
        .colonneObjet = QStringLiteral("bien_id"),
        .typeModele = QStringLiteral("App\\Models\\ImVenteBien"),
        .modeleCourt = QStringLiteral("ImVenteBien"),
        .typeWorkflow = QStringLiteral("vente_bien"),
        .cleSeuil = QStringLiteral("seuil_approbation_vente_bien"),
        .seuilParDefaut = 5000000,
        .droitGestion = QStringLiteral("immobilier.biens.manage"),
        .droitAnnulation = QStringLiteral("immobilier.biens.manage"),
        .circuit = circuitVente(QStringLiteral("vente_bien"), QStringLiteral("App\\Models\\ImVenteBien"),
                                QStringLiteral("im_ventes_biens"), QStringLiteral("immobilier.ventes-biens"), QStringLiteral("bien")),
    };
    return n;
}

// The sale points to im_vehicules, while the status that says whether the vehicle can be sold is
// on the im_biens row behind it; idBienVendu leads from one to the other. Unlike for a property,
// the cancellation right differs from the management right.
const NatureVente& natureVenteVehicule()
{
    static const NatureVente n{
        .nature = QStringLiteral("vehicule"),
        .libelle = QStringLiteral("véhicule"),
        .table = QStringLiteral("im_ventes_vehicules"),
        .colonneObjet = QStringLiteral("vehicule_id"),
        .typeModele = QStringLiteral("App\\Models\\ImVenteVehicule"),
        .modeleCourt = QStringLiteral("ImVenteVehicule"),
        .typeWorkflow = QStringLiteral("vente_vehicule"),
        .cleSeuil = QStringLiteral("seuil_approbation_vente_vehicule"),
        .seuilParDefaut = 3000000,
        .droitGestion = QStringLiteral("immobilier.vehicules.manage"),
        .droitAnnulation = QStringLiteral("immobilier.vehicules.manage|immobilier.ventes.annuler"),
        .circuit = circuitVente(QStringLiteral("vente_vehicule"), QStringLiteral("App\\Models\\ImVenteVehicule"),
                                QStringLiteral("im_ventes_vehicules"), QStringLiteral("immobilier.ventes-vehicules"),
                                QStringLiteral("véhicule")),
    };
    return n;
}

QString libelleStatutVente(const QString& statut)
{
    static const QHash<QString, QString> libelles{{"brouillon", "Brouillon"},
                                                  {"validee", "Validée"},
                                                  {"annulee", "Annulée"},
                                                  {"en_attente_approbation", "En attente d'approbation"},
                                                  {"refusee", "Refusée"}};
    // A status without a label is shown as its raw code.
    return libelles.value(statut, statut);
}

Lignes ServiceVentesImmo::listerVentes(const NatureVente& n, const std::optional<QString>& statut)
{
    exigerDroit(droitLecture);
    QString sql = selectionVentes(n);
    QVariantMap p;
    // An absent or empty status means no filter; in both cases only the 300 highest ids come back.
    if (statut && !statut->isEmpty()) {
        sql += QStringLiteral(" WHERE v.statut = :s");
        p.insert("s", *statut);
    }
    return base_.requete(sql + QStringLiteral(" ORDER BY v.id DESC LIMIT 300"), p);
}

DetailVente ServiceVentesImmo::chargerVente(const NatureVente& n, qint64 venteId)
{
    exigerDroit(droitLecture);
    const Lignes v = base_.requete(selectionVentes(n) + QStringLiteral(" WHERE v.id = :i"), {{"i", venteId}});
    if (v.isEmpty())
        throw ErreurMetier(QStringLiteral("Vente introuvable."));
    DetailVente d;
    d.vente = v.first();
    // im_factures has one link column for each kind of sale, so the id must be looked up in the
    // matching one: a property sale and a vehicle sale can share the same id.
    d.factures = base_.requete(QStringLiteral("SELECT * FROM im_factures WHERE %1 = :i ORDER BY id")
                                   .arg(n.nature == u"vehicule" ? QStringLiteral("vente_vehicule_id") : QStringLiteral("vente_bien_id")),
                               {{"i", venteId}});
    d.etapes = base_.requete(QStringLiteral("SELECT niveau, role_attendu, statut, commentaire FROM rh_approbations WHERE "
                                            "approbable_type = :t AND approbable_id = :i ORDER BY niveau, id"),
                             {{"t", n.typeModele}, {"i", venteId}});
    return d;
}

// Reads all the pending steps of this kind, then keeps those the current user may decide, so the
// screen offers no step that the decision would refuse on that ground.
QList<EtapeVenteADecider> ServiceVentesImmo::etapesADecider(const NatureVente& n)
{
    const UtilisateurActuel u = exigerDroit(droitLecture);
    const RappelDroit droit = rappelDroit(u);
    // The inner join drops a step whose sale is gone, whereas a lost object only leaves the label
    // empty.
    const QString sql = QStringLiteral("SELECT a.*, v.prix_vente, ") + libelleObjet(n) + QStringLiteral(" AS onom FROM rh_approbations a JOIN ")
        + n.table + QStringLiteral(" v ON v.id = a.approbable_id") + jointureObjet(n)
        + QStringLiteral(" WHERE a.approbable_type = :t AND a.statut = 'en_attente' ORDER BY a.id");
    // peutDeciderEtape works on a transaction's connection, which is why a plain listing opens
    // one.
    return base_.transaction([&](ConnexionTransaction& cx) {
        QList<EtapeVenteADecider> etapes;
        for (const Ligne& l : cx.executer(sql, {{"t", n.typeModele}}).lignes) {
            if (!peutDeciderEtape(cx, n.circuit, l, u, droit))
                continue;
            etapes.append({lireEntier(l.valeur(u"id")), int(lireEntier(l.valeur(u"niveau"))), l.valeur(u"role_attendu"),
                           l.texte(u"onom"), lireDecimal(l.valeur(u"prix_vente"))});
        }
        return etapes;
    });
}

double ServiceVentesImmo::lireSeuilApprobation(const NatureVente& n)
{
    exigerDroit(n.droitGestion);
    // If the key is stored more than once, the row with the lowest id counts.
    const Lignes l = base_.requete(QStringLiteral("SELECT valeur FROM configurations_comptables WHERE cle = :c ORDER BY id LIMIT 1"),
                                   {{"c", n.cleSeuil}});
    const std::optional<double> seuil = l.isEmpty() ? std::nullopt : decimalOuNull(l.first().valeur(u"valeur"));
    // A missing row, or a value that is not a finite number, falls back to the default of the
    // kind, so a mistyped setting does not switch approval off.
    return seuil && std::isfinite(*seuil) ? *seuil : n.seuilParDefaut;
}

QStringList ServiceVentesImmo::rolesApprobation(const NatureVente& n)
{
    return listerRolesCircuit(base_, n.typeWorkflow, QStringLiteral("gerer"));
}

// Offers the objects whose status creerVente accepts. The ids are those of im_vehicules for a
// vehicle and of im_biens for a property, as the form's "objet" field expects.
QList<PaireIdLibelle> ServiceVentesImmo::optionsObjetsVendables(const NatureVente& n)
{
    exigerDroit(n.droitGestion);
    // CONCAT gives NULL as soon as one part is NULL; COALESCE keeps the label of a vehicle that
    // has no model.
    if (n.nature == u"vehicule")
        return chargerOptions(base_, QStringLiteral("SELECT v.id, CONCAT(v.marque, ' ', COALESCE(v.modele, ''), ' (', v.immatriculation, ')') "
                                                    "AS l FROM im_vehicules v JOIN im_biens b ON b.id = v.bien_id WHERE b.statut = "
                                                    "'disponible' ORDER BY v.id DESC"));
    // Vehicles have a row in im_biens too. Without the test on the type they would be listed here,
    // and creerVente would then refuse them.
    return chargerOptions(base_, QStringLiteral("SELECT b.id, b.nom AS l FROM im_biens b JOIN im_types_bien t ON t.id = b.type_bien_id "
                                                "WHERE t.code <> 'vehicule' AND b.statut = 'disponible' ORDER BY b.nom"));
}

QList<PaireIdLibelle> ServiceVentesImmo::optionsClients()
{
    exigerDroit(droitNouvelleVente);
    // The list stops at 500 names in alphabetical order; creerVente checks the client against the
    // table, so it also accepts one beyond that limit.
    return chargerOptions(base_, QStringLiteral("SELECT id, nom AS l FROM clients ORDER BY nom LIMIT 500"));
}

QList<PaireIdLibelle> ServiceVentesImmo::optionsChauffeursDisponibles()
{
    exigerDroit(natureVenteVehicule().droitGestion);
    return chargerOptions(base_, QStringLiteral("SELECT id, CONCAT(nom, ' ', COALESCE(prenom, '')) AS l FROM im_chauffeurs WHERE statut = "
                                                "'disponible' ORDER BY nom"));
}

// Looks only at the form and throws on the first fault, so the order of the tests decides which
// message the user sees. creerVente calls it before anything else and relies on a whole number for
// the object, a readable price, a valid date and a known payment mode.
void ServiceVentesImmo::controlerSaisie(const NatureVente& n, const ValeursFormulaire& valeurs)
{
    if (!entierOuNull(texteSaisi(valeurs, "objet")))
        throw ErreurMetier((n.nature == u"vehicule" ? QStringLiteral("Le véhicule") : QStringLiteral("Le bien"))
                           + QStringLiteral(" est requis."));
    // Only presence is tested here. A client that is not a number, or does not exist, is caught
    // inside the transaction of creerVente.
    if (texteSaisi(valeurs, "client").isEmpty())
        throw ErreurMetier(QStringLiteral("Le client est requis."));
    const double prix = prixSaisi(valeurs);
    if (prix < 0 || prix > prixMaximum)
        throw ErreurMetier(QStringLiteral("Le prix de vente est invalide."));
    if (!estDateIsoValide(texteSaisi(valeurs, "date")))
        throw ErreurMetier(QStringLiteral("La date de la vente est invalide (AAAA-MM-JJ)."));
    if (!modesPaiementVente.contains(texteSaisi(valeurs, "mode")))
        throw ErreurMetier(QStringLiteral("Le mode de paiement est invalide."));
    verifierLongueur(valeurs.value(QStringLiteral("notes")).value_or(QString()), 10000,
                     QStringLiteral("Les notes sont trop longues."));
}

// The form, threshold and roles are settled first. The transaction then checks client, object and
// driver, locks the property, and writes the sale, the new property status and either the approval
// steps or the receipt. An exception on the way leaves none of these behind.
ResultatCreationVente ServiceVentesImmo::creerVente(const NatureVente& n, const ValeursFormulaire& valeurs)
{
    const UtilisateurActuel u = exigerDroit(n.droitGestion);
    controlerSaisie(n, valeurs);
    const double prix = arrondirCentimes(prixSaisi(valeurs));
    // The dereference holds because controlerSaisie has just refused any text that is not a whole
    // number.
    const qint64 objetId = *entierOuNull(texteSaisi(valeurs, "objet"));
    const std::optional<qint64> clientId = entierOuNull(texteSaisi(valeurs, "client"));
    // A driver sent with a property sale is ignored, as only the vehicle table receives one.
    const QString chauffeur = n.nature == u"vehicule" ? texteSaisi(valeurs, "chauffeur") : QString();
    const QString date = texteSaisi(valeurs, "date");
    const QString mode = texteSaisi(valeurs, "mode");
    const double seuil = lireSeuilApprobation(n);
    // The threshold itself requires approval, and both sides are compared in cents. With a
    // threshold of 5000000, a price of 5000000.00 waits while 4999999.99 is validated at once;
    // with a threshold of 0, every sale waits.
    const bool approbation = centimes(prix) >= centimes(seuil);
    const QStringList roles = approbation ? rolesApprobation(n) : QStringList();
    const bool vehicule = n.nature == u"vehicule";
    ServiceFacturesImmo(base_).preparerCompteurs({QStringLiteral("recu")});

    // The body may run again after a failed attempt, so it builds its result in a local value and
    // changes nothing outside.
    ResultatCreationVente r = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        ResultatCreationVente res;
        // This test also covers the later dereference of clientId when the row is inserted.
        if (!clientId || cx.executer(QStringLiteral("SELECT 1 FROM clients WHERE id = :i"), {{"i", *clientId}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Client introuvable."));
        // For a vehicle this is replaced by its bien_id below. The lock, the reservation check and
        // the status change all use bienId, whereas the sale row stores objetId.
        qint64 bienId = objetId;
        QString libelleDocument;
        if (vehicule) {
            const Lignes v = cx.executer(QStringLiteral("SELECT bien_id, CONCAT(marque, ' ', modele, ' (', immatriculation, ')') AS lib "
                                                        "FROM im_vehicules WHERE id = :i"),
                                         {{"i", objetId}})
                                 .lignes;
            if (v.isEmpty())
                throw ErreurMetier(QStringLiteral("Véhicule introuvable."));
            bienId = lireEntier(v.first().valeur(u"bien_id"));
            libelleDocument = QStringLiteral("Vente véhicule ") + v.first().texte(u"lib");
        } else {
            const Lignes b = cx.executer(QStringLiteral("SELECT b.nom, t.code FROM im_biens b LEFT JOIN im_types_bien t ON t.id = "
                                                        "b.type_bien_id WHERE b.id = :i"),
                                         {{"i", objetId}})
                                 .lignes;
            if (b.isEmpty())
                throw ErreurMetier(QStringLiteral("Bien introuvable."));
            // The im_biens row of a vehicle must not be sold as a property, or the sale would go
            // to the wrong table and never name the vehicle.
            if (b.first().texte(u"code") == u"vehicule")
                throw ErreurMetier(QStringLiteral("Ce bien est un véhicule : utilisez la vente de véhicule (Pack Auto)."));
            libelleDocument = QStringLiteral("Vente bien ") + b.first().texte(u"nom");
        }
        std::optional<qint64> chauffeurId;
        if (!chauffeur.isEmpty()) {
            chauffeurId = entierOuNull(chauffeur);
            // A licence without an expiry date passes, and one that expires today is still valid.
            // Text that is not a number gives an empty list, hence the same message as an unknown
            // driver.
            const Lignes c = chauffeurId ? cx.executer(QStringLiteral("SELECT statut IN ('disponible', 'en_mission') AND "
                                                                      "(date_expiration_permis IS NULL OR date_expiration_permis >= "
                                                                      "CURDATE()) AS assignable FROM im_chauffeurs WHERE id = :i"),
                                                       {{"i", *chauffeurId}})
                                               .lignes
                                         : Lignes();
            if (c.isEmpty())
                throw ErreurMetier(QStringLiteral("Chauffeur introuvable."));
            if (lireEntier(c.first().valeur(u"assignable")) != 1)
                throw ErreurMetier(QStringLiteral("Ce chauffeur n'est pas assignable (statut indisponible/inactif ou permis expiré)."));
        }
        // Locking the property row makes two sales of one object queue up: the second reads the
        // status once the first has ended, finds it sold or held, and stops. A missing row is
        // refused in the same way.
        const Lignes statut = cx.executer(QStringLiteral("SELECT statut FROM im_biens WHERE id = :i FOR UPDATE"), {{"i", bienId}}).lignes;
        if (statut.isEmpty() || statut.first().texte(u"statut") != u"disponible")
            throw ErreurMetier(vehicule ? QStringLiteral("Ce véhicule n'est pas disponible à la vente (loué, en maintenance ou déjà vendu).")
                                        : QStringLiteral("Ce bien n'est pas disponible à la vente (occupé, en maintenance ou déjà vendu)."));
        refuserSiReservationVivante(cx, bienId, vehicule);
        QVariantMap p{{"o", objetId},
                      {"c", *clientId},
                      {"prix", prix},
                      {"d", date},
                      {"m", mode},
                      {"s", approbation ? QStringLiteral("en_attente_approbation") : QStringLiteral("validee")},
                      {"n", texteOuNul(valeurs.value(QStringLiteral("notes")))},
                      {"u", u.id}};
        QString colonnes = QStringLiteral("client_id, prix_vente, date_vente, mode_paiement, statut, notes, cree_par_id");
        QString valeursSql = QStringLiteral(":c, :prix, :d, :m, :s, :n, :u");
        // The column, its placeholder and its bound value have to be added together, and only for
        // vehicles.
        if (vehicule) {
            colonnes += QStringLiteral(", chauffeur_id");
            valeursSql += QStringLiteral(", :chf");
            p.insert("chf", parametre(chauffeurId));
        }
        res.venteId = cx.executer(QStringLiteral("INSERT INTO %1 (%2, %3, created_at, updated_at) VALUES (:o, %4, NOW(), NOW())")
                                      .arg(n.table, n.colonneObjet, colonnes, valeursSql),
                                  p)
                          .dernierIdInsere;
        // "vente_en_attente" takes the object off the lists of things to sell, which want
        // "disponible", while approval runs. deciderEtape later moves it to "vendu" or back to
        // "disponible".
        cx.executer(QStringLiteral("UPDATE im_biens SET statut = :s, updated_at = NOW() WHERE id = :i"),
                    {{"s", approbation ? QStringLiteral("vente_en_attente") : QStringLiteral("vendu")}, {"i", bienId}});
        // A sale that waits gets its steps and an audit entry but no document; deciderEtape issues
        // one on the final approval. A sale on credit that needs no approval gets neither steps
        // nor a receipt.
        if (approbation) {
            creerEtapes(cx, n.circuit, res.venteId, roles);
            journaliserAudit(cx, QStringLiteral("vente_") + n.nature + QStringLiteral("_soumise"), QStringLiteral("immobilier"), u,
                             {.typeModele = n.typeModele,
                              .idModele = res.venteId,
                              .apres = {{"statut", "en_attente_approbation"}, {"prix_vente", prix}}});
        } else if (mode != u"credit") {
            // Only the link of the kind being sold is set; chargerVente finds the document through
            // it.
            LiensFactureImmo liens;
            (vehicule ? liens.venteVehiculeId : liens.venteBienId) = res.venteId;
            res.factureId = ServiceFacturesImmo::creerFacture(cx, clientId, {{libelleDocument, prix}}, QStringLiteral("recu"), prix, liens);
        }
        return res;
    });
    // Returns before any posting, because the sale is not validated yet.
    if (approbation) {
        r.message = QStringLiteral("Vente soumise pour approbation (montant ≥ seuil de %1) — en attente de validation.")
                        .arg(QString::number(arrondir(seuil, 0), 'f', 0));
        return r;
    }
    // Posting starts once the sale's transaction is over, so an accounting failure ends as a note
    // in the message and not as a lost sale.
    r.message = (mode == u"credit" ? QStringLiteral("Vente enregistrée (paiement à crédit — pas de reçu immédiat).")
                                   : QStringLiteral("Vente enregistrée, reçu généré."))
        + tenterComptabilisation(n, r.venteId, u);
    return r;
}

// Gives the im_biens row whose status follows the sale. It is read from the sale itself for a
// property and through im_vehicules for a vehicle, and is empty when the vehicle row no longer
// exists.
std::optional<qint64> ServiceVentesImmo::idBienVendu(ConnexionTransaction& cx, const NatureVente& n, const Ligne& vente)
{
    if (n.nature != u"vehicule")
        return entierColonne(vente, u"bien_id");
    const Lignes v = cx.executer(QStringLiteral("SELECT bien_id FROM im_vehicules WHERE id = :i"), {{"i", lireEntier(vente.valeur(u"vehicule_id"))}})
                         .lignes;
    return v.isEmpty() ? std::nullopt : entierColonne(v.first(), u"bien_id");
}

// Issues a document for a sale already stored, at the price recorded on it, and returns the
// document's id. It writes through the caller's transaction, so the document disappears with it if
// that one fails.
qint64 ServiceVentesImmo::creerFactureVente(ConnexionTransaction& cx, const NatureVente& n, const Ligne& vente, const QString& type)
{
    const double montant = lireDecimal(vente.valeur(u"prix_vente"));
    const bool vehicule = n.nature == u"vehicule";
    const Lignes l = vehicule
        ? cx.executer(QStringLiteral("SELECT CONCAT(marque, ' ', modele, ' (', immatriculation, ')') AS l FROM im_vehicules WHERE id = :i"),
                      {{"i", lireEntier(vente.valeur(u"vehicule_id"))}})
              .lignes
        : cx.executer(QStringLiteral("SELECT nom AS l FROM im_biens WHERE id = :i"), {{"i", lireEntier(vente.valeur(u"bien_id"))}}).lignes;
    // If the object is gone the label is reduced to its prefix, and the document is still issued.
    const QString libelle = (vehicule ? QStringLiteral("Vente véhicule ") : QStringLiteral("Vente bien "))
        + (l.isEmpty() ? QString() : l.first().texte(u"l"));
    LiensFactureImmo liens;
    (vehicule ? liens.venteVehiculeId : liens.venteBienId) = lireEntier(vente.valeur(u"id"));
    return ServiceFacturesImmo::creerFacture(cx, lireEntier(vente.valeur(u"client_id")), {{libelle, montant}}, type, montant, liens);
}

// The shared approval code records the decision, and the callback carries its outcome over to the
// sale in the same transaction: nothing while the circuit goes on, a refusal that frees the
// object, or a validation that marks it sold and issues the invoice. Posting comes last, once that
// transaction is over.
QString ServiceVentesImmo::deciderEtape(const NatureVente& n, qint64 etapeId, bool valider, const QString& commentaire)
{
    // The steps it decides among are listed with this right; the step's own right is the circuit's.
    const UtilisateurActuel acteur = exigerDroit(droitLecture);
    // Prepared on every call, since whether this decision ends in an invoice is known only inside
    // the transaction.
    ServiceFacturesImmo(base_).preparerCompteurs({QStringLiteral("facture")});
    std::optional<qint64> venteValidee;
    // The leading :: reaches the shared function; without it the name would resolve to this
    // method.
    const DecisionEtape d = ::deciderEtape(
        base_, n.circuit, etapeId, valider, commentaire, [&](ConnexionTransaction& cx, const DecisionEtape& r, const auto&) {
            // A new attempt must not keep the id set by one that was rolled back, or the code
            // below would post a sale that was not validated.
            venteValidee.reset();
            // The circuit is not finished: sale and property stay as they are, and the user reads
            // "Étape validée."
            if (r.issue == u"en_etude")
                return;
            const Ligne vente = venteVerrouillee(cx, n, r.idObjet);
            const std::optional<qint64> bienId = idBienVendu(cx, n, vente);
            const QVariantMap b{{"b", parametre(bienId)}};
            if (r.issue == u"refuse") {
                const QString c = r.commentaire.isNull() ? QString() : r.commentaire.toString();
                changerStatutAvecNote(cx, n, r.idObjet, QStringLiteral("refusee"), QStringLiteral("Approbation refusée : ") + c);
                // The object is freed only if it is still held for a pending sale; a status given
                // to it in the meantime is not overwritten.
                cx.executer(QStringLiteral("UPDATE im_biens SET statut = 'disponible', updated_at = NOW() WHERE id = :b AND statut = "
                                           "'vente_en_attente'"),
                            b);
                journaliserAudit(cx, QStringLiteral("vente_refusee"), QStringLiteral("immobilier"), acteur,
                                 {.typeModele = n.typeModele, .idModele = r.idObjet, .apres = {{"statut", "refusee"}},
                                  .motif = c.isEmpty() ? std::nullopt : std::optional<QString>(c)});
                return;
            }
            cx.executer(QStringLiteral("UPDATE %1 SET statut = 'validee', updated_at = NOW() WHERE id = :i").arg(n.table), {{"i", r.idObjet}});
            cx.executer(QStringLiteral("UPDATE im_biens SET statut = 'vendu', updated_at = NOW() WHERE id = :b"), b);
            // An approved sale gets an invoice whatever its payment mode, whereas the direct path
            // of creerVente issues a receipt, and none on credit.
            const qint64 facture = creerFactureVente(cx, n, vente, QStringLiteral("facture"));
            journaliserAudit(cx, QStringLiteral("vente_validee"), QStringLiteral("immobilier"), acteur,
                             {.typeModele = n.typeModele, .idModele = r.idObjet, .apres = {{"statut", "validee"}, {"facture_id", facture}}});
            venteValidee = r.idObjet;
        });
    if (d.issue == u"refuse")
        return QStringLiteral("Vente refusée.");
    // An empty value here means that the step was accepted but the sale is not validated yet.
    if (!venteValidee)
        return QStringLiteral("Étape validée.");
    return QStringLiteral("Vente validée, facture générée.") + tenterComptabilisation(n, *venteValidee, acteur);
}

// Works in two transactions. The first cancels the sale, frees the object and cancels the
// documents together; the second reverses the accounting entries. The cancellation therefore
// stands even when the reversal fails.
QString ServiceVentesImmo::annulerVente(const NatureVente& n, qint64 venteId, const QString& motif)
{
    const UtilisateurActuel u = exigerDroit(n.droitAnnulation);
    const QString m = motif.trimmed();
    if (m.isEmpty())
        throw ErreurMetier(QStringLiteral("Le motif d'annulation est requis."));
    verifierLongueur(m, 1000, QStringLiteral("Le motif d'annulation est trop long."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne vente = venteVerrouillee(cx, n, venteId);
        // Tested under the row lock, so of two simultaneous cancellations the second finds
        // "annulee" and stops here. Pending and refused sales are turned away as well.
        if (vente.texte(u"statut") != u"validee")
            throw ErreurMetier(QStringLiteral("Seule une vente validée peut être annulée."));
        changerStatutAvecNote(cx, n, venteId, QStringLiteral("annulee"), QStringLiteral("Annulation : ") + m);
        // Only an object still marked as sold goes back on sale; any other status is left alone.
        cx.executer(QStringLiteral("UPDATE im_biens SET statut = 'disponible', updated_at = NOW() WHERE id = :b AND statut = 'vendu'"),
                    {{"b", parametre(idBienVendu(cx, n, vente))}});
        // Documents already cancelled are skipped and so keep their earlier updated_at.
        cx.executer(QStringLiteral("UPDATE im_factures SET statut = 'annulee', updated_at = NOW() WHERE %1 = :i AND statut <> 'annulee'")
                        .arg(n.nature == u"vehicule" ? QStringLiteral("vente_vehicule_id") : QStringLiteral("vente_bien_id")),
                    {{"i", venteId}});
        journaliserAudit(cx, QStringLiteral("vente_annulee"), QStringLiteral("immobilier"), u,
                         {.typeModele = n.typeModele, .idModele = venteId, .apres = {{"statut", "annulee"}}, .motif = m});
    });
    // The sale's piece is reversed, so a resold object is not revenue twice.
    try {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // Waits for a posting under way on the same sale, so that its entries exist by the
            // time they are reversed.
            venteVerrouillee(cx, n, venteId);
            contrePasserEcritures(cx, QStringLiteral("Annulation vente ") + n.modeleCourt + QStringLiteral(" #%1").arg(venteId), venteId,
                                  n.typeModele, u);
        });
    } catch (...) {
        // The cancellation is already recorded, so any failure of the reversal is reported in the
        // returned message and not thrown.
        return QStringLiteral("Vente annulée.") + noteComptable + texteBrutErreur(std::current_exception()) + u')';
    }
    return QStringLiteral("Vente annulée.");
}

// Issues an invoice or a receipt on request for an existing sale. Price, client and object come
// from the stored row; the caller chooses only the type.
qint64 ServiceVentesImmo::facturerVente(const NatureVente& n, qint64 venteId, const QString& type)
{
    exigerDroit(droitFactures);
    const QString t = type.trimmed();
    if (t != u"facture" && t != u"recu")
        throw ErreurMetier(QStringLiteral("Le type de document est invalide."));
    // The type also names the counter to prepare, which is why it has to be checked first.
    ServiceFacturesImmo(base_).preparerCompteurs({t});
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes v = cx.executer(QStringLiteral("SELECT * FROM ") + n.table + QStringLiteral(" WHERE id = :i"), {{"i", venteId}}).lignes;
        if (v.isEmpty())
            throw ErreurMetier(QStringLiteral("Vente introuvable."));
        return creerFactureVente(cx, n, v.first(), t);
    });
}

// Posts the accounting entry of a validated sale and returns the text that creerVente and
// deciderEtape append to their own message. It runs after their transactions, so it reads the sale
// again and does not trust what they held.
QString ServiceVentesImmo::tenterComptabilisation(const NatureVente& n, qint64 venteId, const UtilisateurActuel& auteur)
{
    return posterOuNote(base_, noteComptable, [&](const ContexteComptable& ctx, ConnexionTransaction& cx) {
        // Locked, so a cancellation either comes first (nothing posted) or reverses this piece.
        const Ligne vente = venteVerrouillee(cx, n, venteId);
        // A sale cancelled in the meantime gets no entry, and this is not treated as an error.
        if (vente.texte(u"statut") != u"validee")
            return;
        // A sale stored without a payment mode is posted as paid in cash ("especes").
        const QString mode = vente.estNul(u"mode_paiement") ? QStringLiteral("especes") : vente.texte(u"mode_paiement");
        comptabiliserVenteImmo(ctx, cx, vente.texte(u"date_vente"), n.modeleCourt, mode, n.typeModele,
                               lireDecimal(vente.valeur(u"prix_vente")), auteur, venteId);
    });
}
