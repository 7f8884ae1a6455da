#pragma once

#include <QDir>
#include <QIODevice>
#include <QString>
#include <QStringView>
#include <QTemporaryFile>
#include <functional>
#include <memory>
#include <stdexcept>

// Text written to a device in UTF-8 by chunks, so that a large file is never
// held whole in memory. Throws on a failed write.
class SortieUtf8 {
public:
    explicit SortieUtf8(QIODevice& sortie) : sortie_(sortie) { tampon_.reserve(taille + 1024); }

    SortieUtf8& operator<<(QStringView texte)
    {
        tampon_.append(texte);
        if (tampon_.size() >= taille)
            vider();
        return *this;
    }
    SortieUtf8& operator<<(QLatin1String texte)
    {
        tampon_.append(texte);
        if (tampon_.size() >= taille)
            vider();
        return *this;
    }
    SortieUtf8& operator<<(const QString& texte) { return *this << QStringView(texte); }
    SortieUtf8& operator<<(const char* texte) { return *this << QLatin1String(texte); }

    void ecrireOctets(const QByteArray& octets)
    {
        vider();
        ecrire(octets);
    }

    void vider()
    {
        if (tampon_.isEmpty())
            return;
        ecrire(tampon_.toUtf8());
        tampon_.clear();
    }

private:
    void ecrire(const QByteArray& octets)
    {
        if (sortie_.write(octets) != octets.size())
            throw std::runtime_error(QStringLiteral("Écriture impossible : %1").arg(sortie_.errorString()).toStdString());
    }

    static constexpr qsizetype taille = 1 << 15;
    QIODevice& sortie_;
    QString tampon_;
};

// A large part written by `ecrire` into a temporary file (named from `modele`,
// "XXXXXX" standing for the unique part), closed and ready to be read back.
inline std::unique_ptr<QTemporaryFile> ecrirePartieTemporaire(const QString& modele,
                                                              const std::function<void(SortieUtf8&)>& ecrire)
{
    auto fichier = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(modele));
    if (!fichier->open())
        throw std::runtime_error(QStringLiteral("Fichier temporaire impossible : %1").arg(fichier->errorString()).toStdString());
    {
        SortieUtf8 f(*fichier);
        ecrire(f);
    }
    if (!fichier->flush())
        throw std::runtime_error(QStringLiteral("Écriture impossible : %1").arg(fichier->errorString()).toStdString());
    fichier->close();
    return fichier;
}
