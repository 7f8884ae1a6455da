/*
 * Decodes the messages of a compiled Qt translation file held in memory. After the signature, it
 * walks blocks made of a kind byte and a four-byte big-endian length, skipping other kinds up to
 * the first message block, whose tagged fields it then reads. A truncated or unknown field
 * discards the whole result instead of returning part of it.
 */
#include "core/langue/fichier_qm.h"

#include <QtEndian>
#include <cstring>

namespace {

constexpr unsigned char magique[16] = {0x3C, 0xB8, 0x64, 0x18, 0xCA, 0xEF, 0x9C, 0x95,
                                       0xCD, 0x21, 0x1C, 0xBF, 0x60, 0xA1, 0xBD, 0xDD};
constexpr quint8 blocMessages = 0x69;

enum Etiquette : quint8 {
    Fin = 1,
    Obsolete1 = 2,
    Traduction = 3,
    Source16 = 4,
    Contexte16 = 5,
    Source = 6,
    Contexte = 7,
    Commentaire = 8,
    Obsolete2 = 9,
};

// A cursor over borrowed bytes. Reading an integer checks no bounds, so callers must first ask
// whether four bytes remain.
struct LecteurQm {
    const char* p;
    const char* fin;

    bool reste(qsizetype n) const { return fin - p >= n; }
    quint32 entier()
    {
        const quint32 v = qFromBigEndian<quint32>(p);
        p += 4;
        return v;
    }
};

// A length-prefixed field; a length of 0xFFFFFFFF is an absent field.
bool champQm(LecteurQm& l, QByteArrayView& valeur)
{
    if (!l.reste(4))
        return false;
    const quint32 n = l.entier();
    if (n == 0xFFFFFFFFu) {
        valeur = {};
        return true;
    }
    if (!l.reste(n))
        return false;
    // The view copies nothing and is valid only while the file's bytes live; lireMessage converts
    // what it keeps to QString.
    valeur = QByteArrayView(l.p, n);
    l.p += n;
    return true;
}

QString depuisUtf16Be(QByteArrayView v)
{
    // Two bytes make one UTF-16 unit: 6 bytes give 3 units, and an odd last byte is dropped.
    QString r(v.size() / 2, Qt::Uninitialized);
    qFromBigEndian<char16_t>(v.data(), r.size(), r.data());
    return r;
}

// Succeeds only on reaching the end tag. Fields whose text is not kept are still read, to bring
// the cursor to the next tag; if a tag repeats, its last value wins.
bool lireMessage(LecteurQm& l, MessageQm& m)
{
    while (l.reste(1)) {
        const quint8 e = static_cast<quint8>(*l.p++);
        QByteArrayView v;
        switch (e) {
        case Fin:
            return true;
        case Obsolete1:
            continue;
        case Obsolete2:
            if (!l.reste(4))
                return false;
            l.p += 4;
            continue;
        case Traduction:
        case Source16:
        case Contexte16:
        case Source:
        case Contexte:
        case Commentaire:
            if (!champQm(l, v))
                return false;
            break;
        default:
            return false;
        }
        if (e == Traduction)
            m.traduction = depuisUtf16Be(v);
        else if (e == Source)
            m.source = QString::fromUtf8(v);
        else if (e == Contexte)
            m.contexte = QString::fromUtf8(v);
    }
    return false;
}

} // namespace

QList<MessageQm> lireMessagesQm(const QByteArray& donnees)
{
    if (donnees.size() < 16 || std::memcmp(donnees.constData(), magique, 16) != 0)
        return {};
    LecteurQm l{donnees.constData() + 16, donnees.constData() + donnees.size()};
    while (l.reste(5)) {
        const quint8 bloc = static_cast<quint8>(*l.p++);
        const quint32 taille = l.entier();
        if (!l.reste(taille))
            return {};
        if (bloc != blocMessages) {
            l.p += taille;
            continue;
        }
        // Bounded to this block, so that a wrong field length cannot run into the next one.
        LecteurQm messages{l.p, l.p + taille};
        QList<MessageQm> resultat;
        while (messages.reste(1)) {
            MessageQm m;
            if (!lireMessage(messages, m))
                return {};
            resultat.append(std::move(m));
        }
        return resultat;
    }
    return {};
}
