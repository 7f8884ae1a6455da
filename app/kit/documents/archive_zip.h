#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;

// A ZIP archive built in memory with libzip; every entry is deflated, in the
// order added. Large entries are added from a file, read only when the
// archive is written.
class EcritureZip {
public:
    EcritureZip();
    ~EcritureZip();
    EcritureZip(const EcritureZip&) = delete;
    EcritureZip& operator=(const EcritureZip&) = delete;

    void ajouter(const QString& nom, const QByteArray& contenu);
    // The file must stay in place until `terminer`.
    void ajouterFichier(const QString& nom, const QString& chemin);
    // Compresses everything and writes the archive to `sortie`.
    void terminer(QIODevice& sortie);
    QByteArray terminer();

private:
    struct Prive;
    std::unique_ptr<Prive> d;
};

// An archive of (entry name, text) parts, each text in UTF-8.
QByteArray compresserZip(const QList<QPair<QString, QString>>& parties);

// Reading an archive held in memory, with a cap on what an entry may expand to.
class LectureZip {
public:
    // Bytes that hold no ZIP end record open as an archive without entries;
    // a directory that cannot be read throws ErreurMetier(messageIllisible).
    LectureZip(const QByteArray& octets, const QString& messageIllisible);
    ~LectureZip();
    LectureZip(const LectureZip&) = delete;
    LectureZip& operator=(const LectureZip&) = delete;

    QStringList noms() const;
    bool contient(const QString& nom) const;
    // Size the directory announces for the entry, -1 when unknown.
    qint64 tailleAnnoncee(const QString& nom) const;
    // Uncompressed bytes of the entry. More than `limite` bytes (announced or
    // actually expanded) throws ErreurMetier(messageTrop) without reading further.
    QByteArray lire(const QString& nom, qint64 limite, const QString& messageTrop) const;

private:
    struct Prive;
    std::unique_ptr<Prive> d;
};
