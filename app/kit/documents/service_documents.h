#pragma once

#include <QString>
#include <QStringList>

// Files stored under the workstation's files folder, known to the database
// by their path relative to it, written with "/".
class ServiceDocuments {
public:
    // `dossier`: the workstation's files folder, fixed for the object's life.
    explicit ServiceDocuments(QString dossier);

    const QString& dossier() const { return dossier_; }

    // Absolute path of a stored relative path. ErreurMetier when the path
    // would leave the files folder (a ".." part, an absolute path, a drive).
    QString cheminAbsolu(const QString& relatif) const;

    // From the last "." of the file name to the end, in lower case; "" without.
    static QString extensionFichier(const QString& source);
    // ".php", ".exe", ".bat", … and the other types Windows runs: never
    // stored, never opened.
    static const QStringList& extensionsInterdites();
    static bool extensionInterdite(const QString& fichier);
    // `sousDossier` + "/doc_" + unique stem + the source's extension.
    static QString cheminRelatifDocument(const QString& source,
                                         const QString& sousDossier = QStringLiteral("immobilier/documents"));
    // Copies the file under a new relative path (folders created on the way)
    // and returns that path.
    QString copierDocument(const QString& source, const QString& sousDossier = QStringLiteral("immobilier/documents")) const;

    // Stores a signature text ("data:image/png;base64,…") as
    // "immobilier/signatures/AAAAMMJJ_<unique>.png" and returns that path.
    QString enregistrerSignature(const QString& signature) const;

private:
    QString dossier_;
};
