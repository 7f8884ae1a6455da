/*
 * Gathers text in a UTF-16 buffer and passes it to the device as UTF-8 once it reaches 32768
 * units. Destruction does not flush, so the caller ends with vider() to send the remainder. The
 * device is held by reference and must outlive the object.
 */
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringView>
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
    // Read as Latin-1, so a literal holding UTF-8 accents must come through another overload.
    SortieUtf8& operator<<(const char* texte) { return *this << QLatin1String(texte); }

    void ecrireOctets(const QByteArray& octets)
    {
        // Pending text goes out first, so that the bytes land after it.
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
        // A short write counts as a failure too.
        if (sortie_.write(octets) != octets.size())
            throw std::runtime_error(QStringLiteral("Écriture impossible : %1").arg(sortie_.errorString()).toStdString());
    }

    static constexpr qsizetype taille = 1 << 15;
    QIODevice& sortie_;
    QString tampon_;
};
