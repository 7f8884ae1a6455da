#pragma once

#include "core/session/canaux_natifs.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <functional>

// The engine's named channels: each channel has one handler, which receives
// an encoded message and returns the encoded reply. The application reaches
// the plugins only through it (CanauxNatifs).
class RegistreCanaux : public QObject, public CanauxNatifs {
public:
    using GestionnaireMessages = std::function<QByteArray(const QByteArray& message)>;

    // Where a handler runs: on the registry's (UI) thread, the caller waiting
    // for it, or on the caller's own thread.
    enum class FilExecution { interface, appelant };

    explicit RegistreCanaux(QObject* parent = nullptr);
    ~RegistreCanaux() override;

    void definirGestionnaire(const QString& canal, GestionnaireMessages gestionnaire,
                             FilExecution fil = FilExecution::interface);
    void retirerGestionnaire(const QString& canal);

    // Throws ErreurCanal "canal_inconnu" when no handler listens.
    QByteArray envoyer(const QString& canal, const QByteArray& message);

    QVariant appeler(const QString& canal, const QString& methode, const QVariant& arguments = {}) override;

private:
    struct Entree {
        GestionnaireMessages gestionnaire;
        FilExecution fil = FilExecution::interface;
    };

    QMutex mutex_;
    QHash<QString, Entree> entrees_;
};

// Method channels over a registry: each method takes its arguments as a map
// and returns a value; an ErreurCanal thrown by a method reaches the caller
// with its code, any other exception with the code "erreur".
class CanalMethodes {
public:
    using Methode = std::function<QVariant(const QVariantMap& arguments)>;

    static void installer(RegistreCanaux& registre, const QString& canal, QHash<QString, Methode> methodes,
                          RegistreCanaux::FilExecution fil = RegistreCanaux::FilExecution::interface);
};

// Arguments of a method call; a missing or mistyped one is refused with the
// code "argument_invalide".
QString argumentTexte(const QVariantMap& arguments, const QString& nom);
QString argumentTexteOptionnel(const QVariantMap& arguments, const QString& nom);
bool argumentBooleen(const QVariantMap& arguments, const QString& nom);
QByteArray argumentOctets(const QVariantMap& arguments, const QString& nom);
