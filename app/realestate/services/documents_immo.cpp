/*
 * Attaches files to real-estate records and signs lease contracts, with rows in im_documents and
 * the files themselves handled by the kit's document service. A short target key is first resolved
 * through one fixed list, which supplies the model type stored in the row, the table to check and
 * the rights to ask for. Adding goes from checks to file copy to insert, and a failed insert
 * removes the copy. Deleting works the other way round: the stored model type leads back to the
 * list entry, and so to the right required.
 */
#include "realestate/services/documents_immo.h"

#include "core/donnees/dossier_fichiers.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/outils_service.h"
#include "core/session/etat_session.h"
#include "kit/documents/fichiers.h"
#include "realestate/services/statuts_immo.h"

#include <QFileInfo>

// The database is kept by reference, so it must outlive this service.
ServiceDocumentsImmo::ServiceDocumentsImmo(BaseDonnees& base, const QString& dossier)
    : base_(base)
    , fichiers_(dossier.isEmpty() ? dossierFichiers() : dossier)
{
}

// typeModele is written to documentable_type and matched again on reading and deleting, so
// changing one of these strings cuts existing rows off from their kind.
const QList<CibleDocument>& ServiceDocumentsImmo::cibles()
{
    const QString biens = QStringLiteral("immobilier.biens.view|immobilier.biens.manage");
    const QString vehicules = QStringLiteral("immobilier.vehicules.view|immobilier.vehicules.manage");
    const QString locations = QStringLiteral("immobilier.locations.view|immobilier.locations.manage");
    // Built once, on the first call. References and pointers to its entries therefore stay valid,
    // which supprimerDocument relies on when it keeps the address of one.
    static const QList<CibleDocument> liste{
        {"bien", "App\\Models\\ImBien", "immobilier.biens.manage", "im_biens", biens},
        {"chambre", "App\\Models\\ImChambre", "immobilier.biens.manage", "im_chambres", biens},
        {"vehicule", "App\\Models\\ImVehicule", "immobilier.vehicules.manage", "im_vehicules", vehicules},
        {"location", "App\\Models\\ImLocation", "immobilier.locations.manage", "im_locations", locations},
        {"reservation", "App\\Models\\ImReservation", "immobilier.reservations.manage", "im_reservations",
         "immobilier.reservations.view|immobilier.reservations.manage"},
        {"chauffeur", "App\\Models\\ImChauffeur", "immobilier.chauffeurs.manage", "im_chauffeurs",
         "immobilier.chauffeurs.view|immobilier.chauffeurs.manage"},
        {"etat_lieux", "App\\Models\\ImEtatDesLieux", "immobilier.locations.manage", "im_etats_des_lieux", locations},
        {"incident_vehicule", "App\\Models\\ImIncidentVehicule", "immobilier.vehicules.manage", "im_incidents_vehicule", vehicules},
        {"tache", "App\\Models\\Tache", "taches.manage", "taches", "taches.view|taches.manage"},
    };
    return liste;
}

const QStringList& ServiceDocumentsImmo::typesDocument()
{
    // ajouterDocument accepts only these values, compared exactly after trimming.
    // signerContratLocation writes 'contrat' straight into its SQL, so renaming that entry means
    // changing the query too.
    static const QStringList types{"photo",          "plan",            "contrat",      "facture",  "recu", "etat_lieux",
                                   "piece_identite", "permis_conduire", "autorisation", "courrier", "autre"};
    return types;
}

CibleDocument ServiceDocumentsImmo::cibleDocument(const QString& cle)
{
    // Exact, case-sensitive match: "bien" gives the im_biens entry, "Bien" ends in the exception.
    for (const CibleDocument& c : cibles())
        if (c.cle == cle)
            return c;
    throw ErreurMetier(QStringLiteral("Cible de document inconnue."));
}

void ServiceDocumentsImmo::verifierCible(const QString& cle, qint64 id)
{
    // An SQL parameter cannot stand for a table name, so the name is inserted as text. It comes
    // from the fixed list, never from the caller, and an unknown key throws before a query is
    // built.
    const CibleDocument c = cibleDocument(cle);
    // The tasks' table belongs to another module: missing, nothing is found.
    if (lignesSiTableExiste(base_, QStringLiteral("SELECT id FROM %1 WHERE id = :i").arg(c.table), {{"i", id}}).isEmpty())
        throw ErreurMetier(QStringLiteral("Élément introuvable."));
}

Lignes ServiceDocumentsImmo::listerDocuments(const QString& cle, qint64 id)
{
    const CibleDocument c = cibleDocument(cle);
    exigerDroit(c.lecture);
    // The LEFT JOIN keeps documents whose depositor has no users row; their "par" is then null.
    // The highest id, the latest insert, comes first.
    return base_.requete(QStringLiteral("SELECT d.*, u.name AS par FROM im_documents d LEFT JOIN users u ON u.id = d.depose_par_id "
                                        "WHERE d.documentable_type = :t AND d.documentable_id = :i ORDER BY d.id DESC"),
                         {{"t", c.typeModele}, {"i", id}});
}

QString ServiceDocumentsImmo::ajouterDocument(const QString& cle, qint64 id, const QString& source,
                                              const std::optional<QString>& libelle, const QString& type)
{
    const CibleDocument c = cibleDocument(cle);
    const UtilisateurActuel u = exigerDroit(c.droit);
    if (!typesDocument().contains(type.trimmed()))
        throw ErreurMetier(QStringLiteral("Type de document invalide."));
    // A missing label counts as empty and passes; a length of exactly 255 is accepted, 256 is
    // refused.
    if (longueur(libelle.value_or(QString())) > 255)
        throw ErreurMetier(QStringLiteral("Le libellé est trop long."));
    const QFileInfo info(source);
    if (!info.exists() || !info.isFile())
        throw ErreurMetier(QStringLiteral("Fichier introuvable."));
    // The limit itself is allowed: 10485760 bytes (10 x 1024 x 1024) pass, one byte more is
    // refused.
    if (info.size() > tailleMax)
        throw ErreurMetier(QStringLiteral("Le fichier ne doit pas dépasser 10 Mo."));
    verifierCible(cle, id);
    if (ServiceDocuments::extensionsInterdites().contains(ServiceDocuments::extensionFichier(source)))
        throw ErreurMetier(QStringLiteral("Ce type de fichier est interdit."));
    // Copied only after the checks above, so a refused document leaves no copy behind. The copy
    // has to precede the insert because the row stores the relative path returned here.
    const QString relatif = fichiers_.copierDocument(source);
    try {
        base_.executer(QStringLiteral("INSERT INTO im_documents (documentable_type, documentable_id, type, libelle, chemin_fichier, "
                                      "version, depose_par_id, created_at, updated_at) VALUES (:t, :i, :ty, :l, :c, 1, :u, NOW(), "
                                      "NOW())"),
                       {{"t", c.typeModele},
                        {"i", id},
                        {"ty", type.trimmed()},
                        {"l", texteNettoyeOuNul(libelle)},
                        {"c", relatif},
                        {"u", u.id}});
    } catch (...) {
        // No row points to the copy at this stage, so it would stay as an orphan. The bare rethrow
        // hands the caller the original database error.
        const QString copie = fichiers_.cheminAbsolu(relatif);
        if (QFileInfo::exists(copie))
            QFile::remove(copie);
        throw;
    }
    return QStringLiteral("Document ajouté.");
}

QString ServiceDocumentsImmo::supprimerDocument(qint64 id)
{
    // The right depends on the document's kind, read below.
    const UtilisateurActuel u = utilisateurActuel();
    const Lignes l = base_.requete(QStringLiteral("SELECT * FROM im_documents WHERE id = :i"), {{"i", id}});
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Document introuvable."));
    // Stays null when the stored model type belongs to no listed kind; such a row is reported as
    // not found, since no right could be chosen for it.
    const CibleDocument* cible = nullptr;
    for (const CibleDocument& c : cibles())
        if (c.typeModele == l.first()[u"documentable_type"]) {
            cible = &c;
            break;
        }
    if (!cible)
        throw ErreurMetier(QStringLiteral("Document introuvable."));
    if (!aLeDroit(u, cible->droit))
        refuserDroit();
    // A stored path leaving the files folder names no file of ours: only the row goes.
    if (const auto chemin = cheminSousDossier(fichiers_.dossier(), l.first()[u"chemin_fichier"]); chemin && QFileInfo(*chemin).isFile())
        supprimerFichier(*chemin);
    // Also reached when the file is already gone, so a document without its file can still be
    // removed from the list.
    base_.executer(QStringLiteral("DELETE FROM im_documents WHERE id = :i"), {{"i", id}});
    return QStringLiteral("Document supprimé.");
}

QString ServiceDocumentsImmo::signerContratLocation(qint64 locationId, const QString& signature)
{
    const CibleDocument bail = cibleDocument(QStringLiteral("location"));
    const UtilisateurActuel acteur = exigerDroit(bail.droit);
    // Tested before the signature is written to disk, so a lease without a contract produces no
    // file.
    if (base_.requete(QStringLiteral("SELECT id FROM im_contrats WHERE location_id = :l"), {{"l", locationId}}).isEmpty())
        throw ErreurMetier(QStringLiteral("Aucun contrat généré pour cette location."));
    // The file stays when the transaction fails.
    const QString relatif = fichiers_.enregistrerSignature(signature);
    // The signature's document and the contract's signed status are committed together; neither
    // can exist without the other.
    base_.transaction([&](ConnexionTransaction& cx) {
        cx.executer(QStringLiteral("INSERT INTO im_documents (documentable_type, documentable_id, type, libelle, chemin_fichier, "
                                   "version, depose_par_id, created_at, updated_at) VALUES (:t, :i, 'contrat', 'Signature "
                                   "électronique du contrat', :c, 1, :u, NOW(), NOW())"),
                    {{"t", bail.typeModele}, {"i", locationId}, {"c", relatif}, {"u", acteur.id}});
        // Matches on the lease, not on a contract id, so it marks each contract row of that lease.
        cx.executer(QStringLiteral("UPDATE im_contrats SET statut_signature = 'signe', signe_le = NOW(), updated_at = NOW() WHERE "
                                   "location_id = :l"),
                    {{"l", locationId}});
    });
    return QStringLiteral("Contrat signé électroniquement.");
}
