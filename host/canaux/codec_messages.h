#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// The standard message codec of the method channels: null, booleans, 64-bit
// integers, reals, texts, bytes, lists and maps with text keys. Other values
// are refused (ErreurCanal "type_non_pris_en_charge"), and so is a message
// that does not decode ("message_invalide").
class CodecMessages {
public:
    static QByteArray encoder(const QVariant& valeur);
    static QVariant decoder(const QByteArray& octets);
};

// Method calls and their replies: a call is the method's name and its
// arguments; a reply is a result or an error code with its message.
class CodecMethodes {
public:
    struct Appel {
        QString methode;
        QVariant arguments;
    };

    static QByteArray encoderAppel(const QString& methode, const QVariant& arguments);
    static Appel decoderAppel(const QByteArray& octets);
    static QByteArray encoderSucces(const QVariant& resultat);
    static QByteArray encoderErreur(const QString& code, const QString& message);
    // The result of a reply; an error reply is thrown as ErreurCanal.
    static QVariant decoderReponse(const QByteArray& octets);
};
