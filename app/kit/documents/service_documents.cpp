/*
 * Keeps documents and signatures under one root folder and identifies them by relative path. Both
 * storing methods follow the same order: build a new relative name, resolve it with cheminAbsolu,
 * create the parent folder, write the file, and return the relative path only once the write has
 * succeeded. A refused path raises ErreurMetier, while a file system failure raises
 * std::runtime_error.
 */
#include "kit/documents/service_documents.h"

#include "core/donnees/erreur_metier.h"
#include "kit/documents/fichiers.h"
#include "kit/documents/signature_png.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace {

// Creates the missing levels above the file `chemin`; mkpath also succeeds when the folder is
// already there, so repeated calls are harmless.
void creerDossierParent(const QString& chemin)
{
    const QString parent = QFileInfo(chemin).absolutePath();
    if (!QDir().mkpath(parent))
        throw std::runtime_error(QStringLiteral("Création du dossier impossible : %1").arg(QDir::toNativeSeparators(parent)).toStdString());
}

} // namespace

ServiceDocuments::ServiceDocuments(QString dossier)
    : dossier_(std::move(dossier))
{
}

QString ServiceDocuments::cheminAbsolu(const QString& relatif) const
{
    const std::optional<QString> chemin = cheminSousDossier(dossier_, relatif);
    if (!chemin)
        throw ErreurMetier(QStringLiteral("Chemin de fichier refusé : %1").arg(relatif));
    return *chemin;
}

QString ServiceDocuments::extensionFichier(const QString& source)
{
    // Backslashes become slashes so that a Windows path is cut at its folders on any platform.
    // "C:\Docs\Bail.PDF. " is reduced to "Bail.PDF. ", then "Bail.PDF", and gives ".pdf"; a dot in
    // a folder name never counts.
    QString nom = source;
    nom.replace(u'\\', u'/');
    nom = nom.section(u'/', -1);
    // Windows drops trailing dots and blanks: ".htm " is ".htm".
    while (nom.endsWith(u'.') || nom.endsWith(u' '))
        nom.chop(1);
    const qsizetype point = nom.lastIndexOf(u'.');
    if (point < 0)
        return {};
    QString extension = nom.mid(point).toLower();
    // The extension becomes part of a stored file name, so control characters and those Windows
    // forbids in names turn into "_": "a.p?f" gives ".p_f".
    for (QChar& c : extension)
        if (c.unicode() < 0x20 || QStringView(u"<>:\"|?*").contains(c))
            c = u'_';
    return extension;
}

const QStringList& ServiceDocuments::extensionsInterdites()
{
    // Entries need the leading dot and lower case, because they are compared exactly with the
    // result of extensionFichier.
    static const QStringList liste{QStringLiteral(".php"), QStringLiteral(".exe"), QStringLiteral(".bat"), QStringLiteral(".cmd"),
                                   QStringLiteral(".ps1"), QStringLiteral(".js"),  QStringLiteral(".vbs"), QStringLiteral(".msi"),
                                   QStringLiteral(".svg"), QStringLiteral(".html"), QStringLiteral(".htm"),
                                   // Other types Windows runs or scripts.
                                   QStringLiteral(".scr"), QStringLiteral(".lnk"), QStringLiteral(".hta"), QStringLiteral(".cpl"),
                                   QStringLiteral(".jse"), QStringLiteral(".wsf"), QStringLiteral(".pif"), QStringLiteral(".com"),
                                   QStringLiteral(".reg"), QStringLiteral(".docm"), QStringLiteral(".dotm"), QStringLiteral(".xlsm"),
                                   QStringLiteral(".xltm"), QStringLiteral(".xlam"), QStringLiteral(".pptm"), QStringLiteral(".potm"),
                                   QStringLiteral(".ppsm"), QStringLiteral(".ppam")};
    return liste;
}

bool ServiceDocuments::extensionInterdite(const QString& fichier)
{
    return extensionsInterdites().contains(extensionFichier(fichier));
}

QString ServiceDocuments::cheminRelatifDocument(const QString& source, const QString& sousDossier)
{
    // Only the extension survives from the source name, so two sources with the same name do not
    // compete for one target.
    return sousDossier + QStringLiteral("/doc_") + nomFichierUnique() + extensionFichier(source);
}

QString ServiceDocuments::copierDocument(const QString& source, const QString& sousDossier) const
{
    const QString relatif = cheminRelatifDocument(source, sousDossier);
    const QString cible = cheminAbsolu(relatif);
    creerDossierParent(cible);
    QFile fichier(source);
    // QFile::copy neither creates folders nor replaces an existing file: the folder has to exist
    // by now, and a target already there ends in the exception.
    if (!fichier.copy(cible))
        throw std::runtime_error(QStringLiteral("Copie impossible de « %1 » : %2")
                                     .arg(QDir::toNativeSeparators(source), fichier.errorString()).toStdString());
    return relatif;
}

QString ServiceDocuments::enregistrerSignature(const QString& signature) const
{
    // Decoded first, so an invalid signature throws before any folder or file is created.
    const QByteArray png = decoderSignature(signature);
    const QString relatif = QStringLiteral("immobilier/signatures/") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
        + u'_' + nomFichierUnique() + QStringLiteral(".png");
    const QString cible = cheminAbsolu(relatif);
    creerDossierParent(cible);
    QSaveFile fichier(cible);
    // The commit is reached only after a complete write, and QSaveFile gives the file its final
    // name only then; a failure leaves no truncated PNG under that name.
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(png) != png.size() || !fichier.commit())
        throw std::runtime_error(QStringLiteral("Enregistrement de la signature impossible : %1").arg(fichier.errorString()).toStdString());
    return relatif;
}
