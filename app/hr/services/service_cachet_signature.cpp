/*
 * Manages two kinds of files stored through documents_: documents attached to employees, and the
 * company's stamp and signature images. Each public operation that touches the database first
 * checks a right, then works on rows that hold relative paths, which cheminAbsolu turns into disk
 * locations. Files cannot be rolled back with the database, so a new file is copied before its row
 * is written and removed if that write fails. Image operations share societe(), which picks the
 * company row they read or update.
 */
#include "hr/services/service_cachet_signature.h"

#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/garde.h"
#include "core/donnees/outils_service.h"
#include "hr/services/outils_rh.h"

#include <QFile>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

const QStringList& ServiceCachetSignature::typesDocument()
{
    // Built once on the first call, so the returned reference stays valid for the rest of the
    // program.
    static const QStringList t{"cni", "passeport", "attestation", "casier_judiciaire", "diplome",
                               "cv",  "certificat_medical", "permis", "photo", "autre"};
    return t;
}

QString ServiceCachetSignature::libelleTypeDocument(const QString& code)
{
    static const QHash<QString, QString> l{{"cni", "CNI"},
                                           {"passeport", "Passeport"},
                                           {"attestation", "Attestation"},
                                           {"casier_judiciaire", "Casier judiciaire"},
                                           {"diplome", "Diplôme"},
                                           {"cv", "CV"},
                                           {"certificat_medical", "Certificat médical"},
                                           {"permis", "Permis"},
                                           {"photo", "Photo"},
                                           {"autre", "Autre"}};
    return l.value(code, code);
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

// Runs every check before touching the disk, then copies the file, then inserts the row. The size
// limit is inclusive: a file of 10485760 bytes passes and one of 10485761 is refused.
QString ServiceCachetSignature::ajouterDocumentEmploye(qint64 employeId, const QString& expiration, const QString& fichier,
                                                       const QString& libelle, const QString& type)
{
    exigerDroit(rh::droitGererEmployes);
    if (!typesDocument().contains(type))
        throw ErreurMetier(QStringLiteral("Type de document invalide."));
    if (longueur(libelle) > 255)
        throw ErreurMetier(QStringLiteral("Le libellé est trop long."));
    // The expiry date is optional: blank text skips the date check, and only a non-empty value
    // must be a valid ISO date.
    const QString e = expiration.trimmed();
    if (!e.isEmpty() && !estDateIsoValide(e))
        throw ErreurMetier(QStringLiteral("La date d'expiration est invalide (AAAA-MM-JJ)."));
    const QFileInfo info(fichier);
    if (fichier.isEmpty() || !info.isFile())
        throw ErreurMetier(QStringLiteral("Fichier introuvable."));
    if (info.size() > tailleMaxDocument)
        throw ErreurMetier(QStringLiteral("Le fichier ne doit pas dépasser 10 Mo."));
    if (ServiceDocuments::extensionInterdite(fichier))
        throw ErreurMetier(QStringLiteral("Ce type de fichier est interdit."));
    // The copy stays outside the transaction, so a replay of the lambda reuses the same file
    // instead of making another. It also stays outside the try block: if the copy itself throws,
    // there is no path to remove.
    const QString relatif = documents_.copierDocument(fichier, QStringLiteral("rh/documents"));
    try {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // An archived employee takes documents too: his guard, then his row whatever its deleted_at.
            ecrireGarde(cx, QStringLiteral("rh_employes"), employeId);
            if (cx.executer(QStringLiteral("SELECT 1 FROM rh_employes WHERE id = :i LOCK IN SHARE MODE"), {{"i", employeId}}).lignes.isEmpty())
                throw ErreurMetier(rh::employeIntrouvable);
            cx.executer(QStringLiteral("INSERT INTO rh_documents_employe (employe_id, type, libelle, chemin_fichier, date_expiration, "
                                       "created_at, updated_at) VALUES (:e, :t, :l, :c, :d, NOW(), NOW())"),
                        {{"e", employeId}, {"t", type}, {"l", rh::nulSiVide(libelle)}, {"c", relatif}, {"d", rh::nulSiVide(e)}});
        });
    } catch (...) {
        // Without its row nothing would refer to the copy, so it is removed before the original
        // error goes on to the caller.
        QFile::remove(documents_.cheminAbsolu(relatif));
        throw;
    }
    return QStringLiteral("Document ajouté.");
}

QString ServiceCachetSignature::supprimerDocumentEmploye(qint64 employeId, qint64 documentId)
{
    exigerDroit(rh::droitGererEmployes);
    // Matching on both ids means that a document belonging to another employee is reported as not
    // found rather than deleted.
    if (base_.executer(QStringLiteral("DELETE FROM rh_documents_employe WHERE id = :d AND employe_id = :e"),
                       {{"d", documentId}, {"e", employeId}})
        == 0)
        throw ErreurMetier(QStringLiteral("Document introuvable."));
    return QStringLiteral("Document supprimé.");
}

QString ServiceCachetSignature::cheminAOuvrir(const QString& relatif) const
{
    // The extension is checked again here because the path comes from the caller, not from the
    // checks made when the document was added.
    if (ServiceDocuments::extensionInterdite(relatif))
        throw ErreurMetier(QStringLiteral("Ce type de fichier est interdit."));
    return documents_.cheminAbsolu(relatif);
}

namespace {

const QString droitParametrageCachet = QStringLiteral("rh.paie.parametrage");
// The stamp and signature feed the payslip print and the settings dialog.
const QString droitImages = QStringLiteral("rh.paie.parametrage|rh.bulletins.manage|rh.bulletins.valider|rh.self.view");

// Takes the company with the lowest id, so reads and writes agree on the row even if several
// exist. Returns nullopt when the table is empty.
std::optional<Ligne> societe(BaseDonnees& base)
{
    const Lignes l = base.requete(QStringLiteral("SELECT id, cachet, signature_responsable, nom_responsable_signature FROM societes ORDER BY id LIMIT 1"));
    return l.isEmpty() ? std::nullopt : std::optional<Ligne>(l.first());
}

} // namespace

std::optional<Ligne> ServiceCachetSignature::lireParametres()
{
    exigerDroit(droitParametrageCachet);
    return societe(base_);
}

// An absent argument leaves its column as it is. The company row is read at the start because its
// old image paths are still needed after the update.
QString ServiceCachetSignature::enregistrerCachetSignature(const std::optional<QString>& cachet, const std::optional<QString>& signature,
                                                           const std::optional<QString>& nom)
{
    exigerDroit(droitParametrageCachet);
    const std::optional<Ligne> s = societe(base_);
    if (!s)
        throw ErreurMetier(QStringLiteral("Aucune société configurée."));
    if (nom && longueur(*nom) > 255)
        throw ErreurMetier(QStringLiteral("Le nom du responsable est trop long."));
    struct Image {
        QString colonne;
        QString source;
        QString relatif;
    };
    // Both images are checked in full before either is copied, so a refused signature does not
    // leave a copied stamp behind.
    QList<Image> images;
    for (const auto& [colonne, fichier] : {std::pair{QStringLiteral("cachet"), cachet}, std::pair{QStringLiteral("signature_responsable"), signature}}) {
        if (!fichier)
            continue;
        const QFileInfo info(*fichier);
        if (!info.isFile())
            throw ErreurMetier(QStringLiteral("Fichier introuvable."));
        const QString extension = ServiceDocuments::extensionFichier(*fichier);
        if (!QStringList{".jpg", ".jpeg", ".png", ".webp", ".gif"}.contains(extension))
            throw ErreurMetier(QStringLiteral("Le fichier doit être une image (jpg, png, webp ou gif)."));
        if (info.size() > tailleMaxImage)
            throw ErreurMetier(QStringLiteral("L'image ne doit pas dépasser 2 Mo."));
        images.append({colonne, *fichier, {}});
    }
    for (Image& i : images) {
        const qint64 ms = QDateTime::currentMSecsSinceEpoch();
        // The name joins the time, the column and two random parts, so that a new image does not
        // land on an existing one; QFile::copy refuses to overwrite. With ms = 1700000000000,
        // draws of 42 and 987 and a PNG stamp, it gives
        // "uploads/societe/1700000000000_cachet_1700000000000042987.png".
        i.relatif = QStringLiteral("uploads/societe/%1_%2_%3%4%5")
                        .arg(ms)
                        .arg(i.colonne)
                        .arg(ms * 1000 + QRandomGenerator::global()->bounded(1000))
                        .arg(QRandomGenerator::global()->bounded(1 << 30))
                        .arg(ServiceDocuments::extensionFichier(i.source));
        const QString destination = documents_.cheminAbsolu(i.relatif);
        QDir().mkpath(QFileInfo(destination).absolutePath());
        if (!QFile::copy(i.source, destination))
            throw ErreurMetier(QStringLiteral("Fichier introuvable."));
    }
    QStringList affectations;
    QVariantMap p{{"id", lireEntier(s->texte(u"id"))}};
    for (const Image& i : images) {
        // Column names cannot be bound as values, so they are joined into the statement; they come
        // only from the two literals above. The placeholder takes the column's name, as in "cachet
        // = :cachet".
        affectations << i.colonne + QStringLiteral(" = :") + i.colonne;
        p.insert(i.colonne, i.relatif);
    }
    // A blank name counts as not given: the stored one is kept, not erased.
    if (nom && !nom->trimmed().isEmpty()) {
        affectations << QStringLiteral("nom_responsable_signature = :nom");
        p.insert("nom", nom->trimmed());
    }
    // With no image and no name there is nothing to set, and an UPDATE with an empty SET list
    // would be invalid SQL.
    if (!affectations.isEmpty()) {
        try {
            base_.executer(QStringLiteral("UPDATE societes SET ") + affectations.join(QStringLiteral(", ")) + QStringLiteral(" WHERE id = :id"), p);
        } catch (...) {
            for (const Image& i : images)
                QFile::remove(documents_.cheminAbsolu(i.relatif));
            throw;
        }
    }
    // Old files go only once the update has succeeded; removing them earlier would leave the row
    // pointing at missing images if it failed. The row in s was read before the update, so it
    // still holds the old paths.
    for (const Image& i : images) {
        const QString ancien = s->texte(i.colonne);
        if (ancien.isEmpty())
            continue;
        try {
            QFile::remove(documents_.cheminAbsolu(ancien));
        } catch (const ErreurMetier&) {
            // A path leaving the files folder is never deleted.
        }
    }
    return QStringLiteral("Cachet / signature enregistrés.");
}

QString ServiceCachetSignature::supprimerImage(const QString& colonne)
{
    exigerDroit(droitParametrageCachet);
    // The column name is concatenated into the UPDATE below, so it must be one of these two names
    // before going further.
    if (colonne != u"cachet" && colonne != u"signature_responsable")
        throw ErreurMetier(QStringLiteral("Champ invalide."));
    const std::optional<Ligne> s = societe(base_);
    if (s) {
        const QString chemin = s->texte(colonne);
        if (!chemin.isEmpty()) {
            // A path that cheminAbsolu refuses is left on disk, but the column is still cleared
            // below.
            try {
                QFile::remove(documents_.cheminAbsolu(chemin));
            } catch (const ErreurMetier&) {
            }
        }
        base_.executer(QStringLiteral("UPDATE societes SET ") + colonne + QStringLiteral(" = NULL WHERE id = :id"), {{"id", lireEntier(s->texte(u"id"))}});
    }
    return QStringLiteral("Fichier supprimé.");
}

ImagesSignature ServiceCachetSignature::chargerImages()
{
    exigerDroit(droitImages);
    ImagesSignature r;
    const std::optional<Ligne> s = societe(base_);
    if (!s)
        return r;
    // An empty path, a refused path and a file that cannot be opened all give nullopt, so one
    // missing image does not prevent the other image and the name from being returned.
    const auto lire = [&](QStringView colonne) -> std::optional<QByteArray> {
        const QString chemin = s->texte(colonne);
        if (chemin.isEmpty())
            return std::nullopt;
        try {
            QFile f(documents_.cheminAbsolu(chemin));
            if (f.open(QIODevice::ReadOnly))
                return f.readAll();
        } catch (const ErreurMetier&) {
        }
        return std::nullopt;
    };
    r.cachet = lire(u"cachet");
    r.signature = lire(u"signature_responsable");
    r.nomResponsable = s->valeur(u"nom_responsable_signature");
    return r;
}

// Returns the subset of the given ids whose payslip is signed; an id missing from the result is
// either unsigned or unknown.
QSet<qint64> ServiceCachetSignature::listerBulletinsSignes(const QList<qint64>& ids)
{
    exigerDroit(droitImages);
    QSet<qint64> r;
    // Leaves before the query, because "IN ()" is not valid SQL.
    if (ids.isEmpty())
        return r;
    QStringList liste;
    // The ids are integers turned into text, so the list can be joined directly: 4 and 7 give "IN
    // (4,7)".
    for (qint64 id : ids)
        liste << QString::number(id);
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id FROM rh_bulletins_paie WHERE signature_electronique_statut = 'signe' AND id IN (")
                                        + liste.join(u',') + u')'))
        r.insert(lireEntier(l.texte(u"id")));
    return r;
}
