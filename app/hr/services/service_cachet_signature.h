#pragma once

#include "core/donnees/base_donnees.h"
#include "kit/documents/service_documents.h"

#include <QString>
#include <QByteArray>
#include <QSet>
#include <QStringList>
#include <optional>

struct DocumentEmploye {
    qint64 id = 0;
    QString type;
    std::optional<QString> libelle;
    QString chemin;
    std::optional<QString> dateExpiration;
};

// The company's stamp, signature image and signatory name (the first company row).
struct ImagesSignature {
    std::optional<QByteArray> cachet;
    std::optional<QString> nomResponsable;
    std::optional<QByteArray> signature;
};

// Employee documents: copies under "rh/documents/" of the files folder, one
// row each in rh_documents_employe.
class ServiceCachetSignature {
public:
    static constexpr qint64 tailleMaxDocument = 10485760;
    ServiceCachetSignature(BaseDonnees& base, ServiceDocuments documents) : base_(base), documents_(std::move(documents)) {}

    // The ten type codes, in the order of the form.
    static const QStringList& typesDocument();
    // "Casier judiciaire" for "casier_judiciaire"…; an unknown code as stored.
    static QString libelleTypeDocument(const QString& code);

    QList<DocumentEmploye> listerDocumentsEmploye(qint64 employeId);
    QString ajouterDocumentEmploye(qint64 employeId, const QString& expiration, const QString& fichier,
                                   const QString& libelle, const QString& type);
    QString supprimerDocumentEmploye(qint64 employeId, qint64 documentId);
    // The absolute path of a stored document to open; refused for a path that
    // leaves the files folder or a type Windows would run.
    QString cheminAOuvrir(const QString& relatif) const;

    // Stamp and signatory, under "uploads/societe/" of the files folder.
    static constexpr qint64 tailleMaxImage = 2097152;
    QString cheminAbsolu(const QString& relatif) const { return documents_.cheminAbsolu(relatif); }
    std::optional<Ligne> lireParametres();
    QString enregistrerCachetSignature(const std::optional<QString>& cachet, const std::optional<QString>& signature,
                                       const std::optional<QString>& nom);
    QString supprimerImage(const QString& colonne);
    ImagesSignature chargerImages();
    QSet<qint64> listerBulletinsSignes(const QList<qint64>& ids);

private:
    BaseDonnees& base_;
    ServiceDocuments documents_;
};
