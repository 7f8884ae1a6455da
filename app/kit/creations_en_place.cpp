/*
 * Passes a list's name through the signal of one shared object, so that screens following that
 * list read it again; the connection ends with the screen.
 */
#include "kit/creations_en_place.h"

CreationsEnPlace& CreationsEnPlace::instance()
{
    static CreationsEnPlace avis;
    return avis;
}

void CreationsEnPlace::annoncer(const QString& liste) { Q_EMIT ajout(liste); }

void suivreCreationsEnPlace(QObject* ecran, const QString& liste, std::function<void()> relire)
{
    QObject::connect(&CreationsEnPlace::instance(), &CreationsEnPlace::ajout, ecran,
                     [liste, relire = std::move(relire)](const QString& l) {
                         if (l == liste)
                             relire();
                     });
}
