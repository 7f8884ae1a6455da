/*
 * Stores, lists and removes the documents attached to an employee. An addition passes its checks
 * first, then copies the file, then inserts a row that keeps the relative path returned by the
 * copy; opening a document turns that path back into an absolute one. Listing asks for the reading
 * right, adding and deleting for the managing right. Refusals leave as ErreurMetier with a message
 * for the user, and successful writes return their confirmation text.
 */
#include "hr/service_cachet_signature.h"

#include "core/dates_iso.h"
#include "core/erreur_metier.h"
#include "core/lecture_valeurs.h"
#include "core/outils_service.h"
#include "hr/outils_rh.h"

#include <QFile>
#include <QFileInfo>

const QStringList& ServiceCachetSignature::typesDocument()
{
    static const QStringList t{"cni", "passeport", "attestation", "casier_judiciaire", "diplome",
                               "cv",  "certificat_medical", "permis", "photo", "autre"};
    return t;
}

QList<DocumentEmploye> ServiceCachetSignature::listerDocumentsEmploye(qint64 employeId)
{
    exigerDroit(rh::droitLectureEmployes);
    QList<DocumentEmploye> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM rh_documents_employe WHERE employe_id = :e ORDER BY id DESC"),
                                        {{"e", employeId}}))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"type"), l.valeur(u"libelle"), l.texte(u"chemin_fichier"),
                  l.valeur(u"date_expiration")});
    return r;
}

QString ServiceCachetSignature::ajouterDocumentEmploye(qint64 employeId, const QString& expiration, const QString& fichier,
                                                       const QString& libelle, const QString& type)
{
    exigerDroit(rh::droitGererEmployes);
    // The refusals run from the cheapest test to the database lookup, and all come before the
    // copy, so a refused document leaves nothing in the files folder.
    if (!typesDocument().contains(type))
        throw ErreurMetier(QStringLiteral("Type de document invalide."));
    if (longueur(libelle) > 255)
        throw ErreurMetier(QStringLiteral("Le libellé est trop long."));
    const QString e = expiration.trimmed();
    if (!e.isEmpty() && !estDateIsoValide(e))
        throw ErreurMetier(QStringLiteral("La date d'expiration est invalide (AAAA-MM-JJ)."));
    const QFileInfo info(fichier);
    if (fichier.isEmpty() || !info.isFile())
        throw ErreurMetier(QStringLiteral("Fichier introuvable."));
    // The limit is 10 × 1024 × 1024 = 10485760 bytes; a file of exactly that size is accepted.
    if (info.size() > tailleMaxDocument)
        throw ErreurMetier(QStringLiteral("Le fichier ne doit pas dépasser 10 Mo."));
    if (ServiceDocuments::extensionInterdite(fichier))
        throw ErreurMetier(QStringLiteral("Ce type de fichier est interdit."));
    if (base_.requete(QStringLiteral("SELECT 1 FROM rh_employes WHERE id = :i"), {{"i", employeId}}).isEmpty())
        throw ErreurMetier(rh::employeIntrouvable);
    const QString relatif = documents_.copierDocument(fichier, QStringLiteral("rh/documents"));
    try {
        base_.executer(QStringLiteral("INSERT INTO rh_documents_employe (employe_id, type, libelle, chemin_fichier, date_expiration, "
                                      "created_at, updated_at) VALUES (:e, :t, :l, :c, :d, NOW(), NOW())"),
                       {{"e", employeId}, {"t", type}, {"l", rh::nulSiVide(libelle)}, {"c", relatif}, {"d", rh::nulSiVide(e)}});
    } catch (...) {
        // The copy exists before its row, so a failed insert must remove it or the file would stay
        // with no row pointing to it. The error is then passed on unchanged.
        QFile::remove(documents_.cheminAbsolu(relatif));
        throw;
    }
    return QStringLiteral("Document ajouté.");
}

QString ServiceCachetSignature::supprimerDocumentEmploye(qint64 employeId, qint64 documentId)
{
    exigerDroit(rh::droitGererEmployes);
    // Matching both ids keeps a document from being deleted through another employee's file: the
    // mismatch deletes 0 rows and is refused like an unknown id.
    if (base_.executer(QStringLiteral("DELETE FROM rh_documents_employe WHERE id = :d AND employe_id = :e"),
                       {{"d", documentId}, {"e", employeId}})
        == 0)
        throw ErreurMetier(QStringLiteral("Document introuvable."));
    return QStringLiteral("Document supprimé.");
}

QString ServiceCachetSignature::cheminAOuvrir(const QString& relatif) const
{
    // The extension is tested again at opening, as the path comes from the caller and not from the
    // check made when adding.
    if (ServiceDocuments::extensionInterdite(relatif))
        throw ErreurMetier(QStringLiteral("Ce type de fichier est interdit."));
    return documents_.cheminAbsolu(relatif);
}
