/*
 * Turns a QVariant tree into a flat byte string and back: each value is one tag byte followed by a
 * payload whose shape depends on the tag. CodecMessages handles a single value; CodecMethodes
 * builds calls and replies on top of it as plain lists, so both share one format. Writing and
 * reading recurse under the same depth limit and pin the same stream version, which keeps the two
 * directions in step. Refused input leaves as an ErreurCanal, never as a partial result.
 */
#include "canaux/codec_messages.h"

#include "core/session/canaux_natifs.h"

#include <QDataStream>
#include <QIODevice>

namespace {

// These numbers are the tag bytes of the encoded form, so the writer and the reader must agree on
// them; renumbering one makes messages encoded earlier unreadable.
enum Etiquette : quint8 {
    nul = 0,
    vrai = 1,
    faux = 2,
    entier = 3,
    reel = 4,
    texte = 5,
    octets = 6,
    liste = 7,
    table = 8,
};

// The outermost value is at depth 0, so a number inside 64 nested lists still passes and one
// inside 65 is refused. The limit keeps the recursion from exhausting the stack.
constexpr int profondeurMax = 64;
// Fixed so that the layout does not follow the default of the Qt in use; lireOctets parses the
// length prefix of a QByteArray by hand and depends on it.
constexpr QDataStream::Version versionFlux = QDataStream::Qt_6_4;

[[noreturn]] void refuserType(const QVariant& v)
{
    throw ErreurCanal(QStringLiteral("type_non_pris_en_charge"),
                      QStringLiteral("Type de valeur non pris en charge : %1").arg(QString::fromLatin1(v.typeName())));
}

[[noreturn]] void messageInvalide()
{
    throw ErreurCanal(QStringLiteral("message_invalide"), QStringLiteral("Message de canal illisible."));
}

void ecrireValeur(QDataStream& flux, const QVariant& v, int profondeur)
{
    if (profondeur > profondeurMax)
        refuserType(v);
    // An invalid variant and a typed null both shrink to the bare tag, so the type of the null is
    // lost. In Qt 6 a variant holding a null QString is not null itself and goes out as a text.
    if (!v.isValid() || v.isNull()) {
        flux << quint8(nul);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        flux << quint8(v.toBool() ? vrai : faux);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        flux << quint8(entier) << qint64(v.toLongLong());
        return;
    case QMetaType::ULongLong:
        // Values above 9223372036854775807 would turn negative in the signed 64-bit payload, so
        // they are refused instead of wrapped.
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            refuserType(v);
        flux << quint8(entier) << qint64(v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        flux << quint8(reel) << v.toDouble();
        return;
    case QMetaType::QString:
        flux << quint8(texte) << v.toString().toUtf8();
        return;
    case QMetaType::QByteArray:
        flux << quint8(octets) << v.toByteArray();
        return;
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList l = v.toList();
        // The count comes before the elements, in big-endian order: a list holding only true
        // becomes 07 00 00 00 01 01. A QStringList takes the same form and is read back as a
        // QVariantList.
        flux << quint8(liste) << quint32(l.size());
        for (const QVariant& e : l)
            ecrireValeur(flux, e, profondeur + 1);
        return;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        // Going through QVariantMap sorts the keys, so a hash gives the same bytes whatever its
        // iteration order; it is read back as a map.
        const QVariantMap m = v.toMap();
        flux << quint8(table) << quint32(m.size());
        for (auto it = m.begin(); it != m.end(); ++it) {
            flux << it.key().toUtf8();
            ecrireValeur(flux, it.value(), profondeur + 1);
        }
        return;
    }
    default:
        refuserType(v);
    }
}

QByteArray lireOctets(QDataStream& flux)
{
    // The length is checked against what is left before anything is allocated.
    quint32 n = 0;
    flux >> n;
    if (flux.status() != QDataStream::Ok)
        messageInvalide();
    // QDataStream writes this length for a null QByteArray, while an empty one has length 0;
    // without this case a null text or byte value would fail the size check below.
    if (n == 0xFFFFFFFFu)
        return {};
    if (qint64(n) > flux.device()->bytesAvailable())
        messageInvalide();
    QByteArray b(qsizetype(n), Qt::Uninitialized);
    if (n > 0 && flux.readRawData(b.data(), int(n)) != int(n))
        messageInvalide();
    return b;
}

// Bounds both the reservation and the loops in lireValeur: a count of 1000000 with 20 bytes left
// is refused before any memory is reserved.
quint32 lireNombre(QDataStream& flux)
{
    quint32 n = 0;
    flux >> n;
    // Every element takes at least one byte.
    if (flux.status() != QDataStream::Ok || qint64(n) > flux.device()->bytesAvailable())
        messageInvalide();
    return n;
}

// Reads exactly one value and leaves the stream just after it, which is what lets lists and maps
// call it in a loop.
QVariant lireValeur(QDataStream& flux, int profondeur)
{
    if (profondeur > profondeurMax)
        messageInvalide();
    quint8 etiquette = 0;
    flux >> etiquette;
    if (flux.status() != QDataStream::Ok)
        messageInvalide();
    switch (etiquette) {
    case nul:
        return {};
    case vrai:
        return true;
    case faux:
        return false;
    case entier: {
        qint64 n = 0;
        flux >> n;
        if (flux.status() != QDataStream::Ok)
            messageInvalide();
        return QVariant(qlonglong(n));
    }
    case reel: {
        double d = 0;
        flux >> d;
        if (flux.status() != QDataStream::Ok)
            messageInvalide();
        return d;
    }
    case texte:
        return QString::fromUtf8(lireOctets(flux));
    case octets:
        return lireOctets(flux);
    case liste: {
        const quint32 n = lireNombre(flux);
        QVariantList l;
        l.reserve(qsizetype(n));
        for (quint32 i = 0; i < n; ++i)
            l.append(lireValeur(flux, profondeur + 1));
        return l;
    }
    case table: {
        const quint32 n = lireNombre(flux);
        QVariantMap m;
        for (quint32 i = 0; i < n; ++i) {
            // Keys carry no tag. Reading the key in its own statement fixes the order, since the
            // evaluation order of two reads inside one call is unspecified. On a repeated key the
            // last value wins.
            const QString cle = QString::fromUtf8(lireOctets(flux));
            m.insert(cle, lireValeur(flux, profondeur + 1));
        }
        return m;
    }
    default:
        messageInvalide();
    }
}

} // namespace

QByteArray CodecMessages::encoder(const QVariant& valeur)
{
    QByteArray resultat;
    QDataStream flux(&resultat, QIODevice::WriteOnly);
    flux.setVersion(versionFlux);
    ecrireValeur(flux, valeur, 0);
    return resultat;
}

QVariant CodecMessages::decoder(const QByteArray& octets)
{
    QDataStream flux(octets);
    flux.setVersion(versionFlux);
    QVariant v = lireValeur(flux, 0);
    // Bytes left after one complete value mean the message is malformed, even though its beginning
    // decoded.
    if (!flux.atEnd())
        messageInvalide();
    return v;
}

QByteArray CodecMethodes::encoderAppel(const QString& methode, const QVariant& arguments)
{
    // Absent arguments are encoded as a null, so the list still has the two elements decoderAppel
    // requires.
    return CodecMessages::encoder(QVariantList{methode, arguments});
}

CodecMethodes::Appel CodecMethodes::decoderAppel(const QByteArray& octets)
{
    const QVariant v = CodecMessages::decoder(octets);
    const QVariantList l = v.toList();
    // The size test comes before l[0] is read; a value that is no list is refused by its type.
    if (v.typeId() != QMetaType::QVariantList || l.size() != 2 || l[0].typeId() != QMetaType::QString)
        messageInvalide();
    return {l[0].toString(), l[1]};
}

QByteArray CodecMethodes::encoderSucces(const QVariant& resultat)
{
    return CodecMessages::encoder(QVariantList{true, resultat});
}

QByteArray CodecMethodes::encoderErreur(const QString& code, const QString& message)
{
    return CodecMessages::encoder(QVariantList{false, code, message});
}

QVariant CodecMethodes::decoderReponse(const QByteArray& octets)
{
    const QVariant v = CodecMessages::decoder(octets);
    const QVariantList l = v.toList();
    if (v.typeId() != QMetaType::QVariantList || l.isEmpty() || l[0].typeId() != QMetaType::Bool)
        messageInvalide();
    // The leading boolean decides the expected length: two elements for a result, three for an
    // error with its code and message.
    if (l[0].toBool()) {
        if (l.size() != 2)
            messageInvalide();
        return l[1];
    }
    if (l.size() != 3)
        messageInvalide();
    throw ErreurCanal(l[1].toString(), l[2].toString());
}
