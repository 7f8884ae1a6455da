/*
 * Routes encoded messages to the handler registered under a channel name, and adapts tables of
 * named methods to such handlers. A call through appeler is encoded, run by envoyer on the thread
 * its entry asks for, and its reply decoded into a value or an ErreurCanal. Handlers built by
 * CanalMethodes::installer turn standard exceptions into error replies, so failures travel as
 * bytes just as results do. The table of entries is the shared state, read and changed under
 * mutex_.
 */
#include "canaux/registre_canaux.h"

#include "canaux/codec_messages.h"

#include <QThread>
#include <exception>

RegistreCanaux::RegistreCanaux(QObject* parent) : QObject(parent) {}

RegistreCanaux::~RegistreCanaux() = default;

void RegistreCanaux::definirGestionnaire(const QString& canal, GestionnaireMessages gestionnaire, FilExecution fil)
{
    QMutexLocker verrou(&mutex_);
    // A second registration under the same name silently replaces the first.
    entrees_.insert(canal, Entree{std::move(gestionnaire), fil});
}

void RegistreCanaux::retirerGestionnaire(const QString& canal)
{
    QMutexLocker verrou(&mutex_);
    entrees_.remove(canal);
}

QByteArray RegistreCanaux::envoyer(const QString& canal, const QByteArray& message)
{
    Entree entree;
    {
        QMutexLocker verrou(&mutex_);
        auto it = entrees_.constFind(canal);
        if (it == entrees_.constEnd())
            throw ErreurCanal(QStringLiteral("canal_inconnu"), QStringLiteral("Canal inconnu : %1").arg(canal));
        // The entry is copied so that the lock is released before the handler runs. A handler can
        // then call or register channels without deadlocking on the mutex, and removing the
        // channel meanwhile does not destroy the function being run.
        entree = *it;
    }
    // A blocking queued call to the current thread would wait for itself forever, so a caller
    // already on the registry's thread runs the handler directly.
    if (entree.fil == FilExecution::appelant || QThread::currentThread() == thread())
        return entree.gestionnaire(message);

    QByteArray reponse;
    std::exception_ptr erreur;
    // The captures by reference hold because this call returns only after the lambda has run; that
    // needs a running event loop on the registry's thread.
    QMetaObject::invokeMethod(
        this,
        [&] {
            // An exception must not escape into the event loop of the other thread, so it is
            // stored and thrown again in the caller's.
            try {
                reponse = entree.gestionnaire(message);
            } catch (...) {
                erreur = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (erreur)
        std::rethrow_exception(erreur);
    return reponse;
}

QVariant RegistreCanaux::appeler(const QString& canal, const QString& methode, const QVariant& arguments)
{
    return CodecMethodes::decoderReponse(envoyer(canal, CodecMethodes::encoderAppel(methode, arguments)));
}

void CanalMethodes::installer(RegistreCanaux& registre, const QString& canal, QHash<QString, Methode> methodes,
                              RegistreCanaux::FilExecution fil)
{
    auto gestionnaire = [canal, methodes = std::move(methodes)](const QByteArray& message) -> QByteArray {
        try {
            // Decoding sits inside the try, so an unreadable call is answered with an error reply
            // rather than thrown out of the handler.
            const CodecMethodes::Appel appel = CodecMethodes::decoderAppel(message);
            auto it = methodes.constFind(appel.methode);
            if (it == methodes.constEnd())
                return CodecMethodes::encoderErreur(
                    QStringLiteral("methode_inconnue"),
                    QStringLiteral("Méthode inconnue : %1 (canal %2)").arg(appel.methode, canal));
            // Null arguments are accepted and become an empty map below.
            if (appel.arguments.isValid() && appel.arguments.typeId() != QMetaType::QVariantMap)
                return CodecMethodes::encoderErreur(QStringLiteral("argument_invalide"),
                                                    QStringLiteral("Les arguments doivent être une table."));
            return CodecMethodes::encoderSucces((*it)(appel.arguments.toMap()));
        } catch (const ErreurCanal& e) {
            return CodecMethodes::encoderErreur(e.code(), QString::fromUtf8(e.what()));
        } catch (const std::exception& e) {
            return CodecMethodes::encoderErreur(QStringLiteral("erreur"), QString::fromUtf8(e.what()));
        }
    };
    registre.definirGestionnaire(canal, std::move(gestionnaire), fil);
}

namespace {

[[noreturn]] void refuserArgument(const QString& nom, const QString& attendu)
{
    throw ErreurCanal(QStringLiteral("argument_invalide"),
                      QStringLiteral("Argument « %1 » manquant ou invalide (%2 attendu).").arg(nom, attendu));
}

} // namespace

QString argumentTexte(const QVariantMap& arguments, const QString& nom)
{
    // A missing name gives an invalid variant, so absent and mistyped arguments fail the same
    // test. Nothing is converted: the number 5 is not taken for a text.
    const QVariant v = arguments.value(nom);
    if (v.typeId() != QMetaType::QString)
        refuserArgument(nom, QStringLiteral("texte"));
    return v.toString();
}

QString argumentTexteOptionnel(const QVariantMap& arguments, const QString& nom)
{
    const QVariant v = arguments.value(nom);
    // Absent and null count as not given; a present value of another type is still refused.
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() != QMetaType::QString)
        refuserArgument(nom, QStringLiteral("texte"));
    return v.toString();
}

bool argumentBooleen(const QVariantMap& arguments, const QString& nom)
{
    const QVariant v = arguments.value(nom);
    if (v.typeId() != QMetaType::Bool)
        refuserArgument(nom, QStringLiteral("booléen"));
    return v.toBool();
}

QByteArray argumentOctets(const QVariantMap& arguments, const QString& nom)
{
    const QVariant v = arguments.value(nom);
    if (v.typeId() != QMetaType::QByteArray)
        refuserArgument(nom, QStringLiteral("octets"));
    return v.toByteArray();
}
