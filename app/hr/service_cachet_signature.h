#pragma once

#include "core/base_donnees.h"
#include "kit/service_documents.h"

#include <QString>
#include <QStringList>

struct DocumentEmploye {
    qint64 id = 0;
    QString type;
    std::optional<QString> libelle;
    QString chemin;
    std::optional<QString> dateExpiration;
};

// Employee documents: copies under "rh/documents/" of the files folder, one
// row each in rh_documents_employe.
class ServiceCachetSignature {
public:
    static constexpr qint64 tailleMaxDocument = 10485760;
    ServiceCachetSignature(BaseDonnees& base, ServiceDocuments documents) : base_(base), documents_(std::move(documents)) {}

    // The ten type codes, in the order of the form.
    static const QStringList& typesDocument();

    QList<DocumentEmploye> listerDocumentsEmploye(qint64 employeId);
    QString ajouterDocumentEmploye(qint64 employeId, const QString& expiration, const QString& fichier,
                                   const QString& libelle, const QString& type);
    QString supprimerDocumentEmploye(qint64 employeId, qint64 documentId);
    // The absolute path of a stored document to open; refused for a path that
    // leaves the files folder or a type Windows would run.
    QString cheminAOuvrir(const QString& relatif) const;

private:
    BaseDonnees& base_;
    ServiceDocuments documents_;
};
