#pragma once

// Documents attached to real-estate records, on the kit's ServiceDocuments
// (paths, copy, signature files) and the table im_documents.

#include "core/donnees/base_donnees.h"
#include "core/session/utilisateur_connecte.h"
#include "kit/documents/service_documents.h"

#include <QString>
#include <QStringList>

// A target kind: its model type, the right that adds or deletes, its table,
// the rights that read its documents.
struct CibleDocument {
    QString cle;
    QString typeModele;
    QString droit;
    QString table;
    QString lecture;
};

class ServiceDocumentsImmo {
public:
    static constexpr qint64 tailleMax = 10485760;

    // `dossier`: the workstation's files folder (dossierFichiers() when empty).
    explicit ServiceDocumentsImmo(BaseDonnees& base = BaseDonnees::instance(), const QString& dossier = {});

    static const QList<CibleDocument>& cibles();
    static const QStringList& typesDocument();
    // ErreurMetier "Cible de document inconnue." for any other kind.
    static CibleDocument cibleDocument(const QString& cle);

    void verifierCible(const QString& cle, qint64 id);
    // The kind's reading rights.
    Lignes listerDocuments(const QString& cle, qint64 id);
    // The kind's right; the logged-in user files it.
    QString ajouterDocument(const QString& cle, qint64 id, const QString& source, const std::optional<QString>& libelle,
                            const QString& type);
    // The kind's right.
    QString supprimerDocument(qint64 id);
    // Needs the lease kind's right (immobilier.locations.manage).
    QString signerContratLocation(qint64 locationId, const QString& signature);

    const ServiceDocuments& fichiers() const { return fichiers_; }

private:
    BaseDonnees& base_;
    ServiceDocuments fichiers_;
};
