/*
 * Describes the screens as maps of simple values the channel codec can carry, either all of them
 * in a list or the primary one alone. Everything is read from QGuiApplication at each call, so a
 * reply reflects the screens of that moment.
 */
#include "greffons/greffons_natifs.h"
#include "qt/registraire_greffon.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QVariantMap rectangle(const QRect& r)
{
    return {{QStringLiteral("x"), r.x()},
            {QStringLiteral("y"), r.y()},
            {QStringLiteral("largeur"), r.width()},
            {QStringLiteral("hauteur"), r.height()}};
}

// Geometry in logical pixels; the ratio gives physical pixels.
QVariantMap decrireEcran(const QScreen* ecran)
{
    // The screen's own rectangle sits at the top level of the map and the usable area in a nested
    // one. With a ratio of 1.5, a width of 1920 here means 2880 physical pixels.
    QVariantMap m = rectangle(ecran->geometry());
    m.insert(QStringLiteral("nom"), ecran->name());
    m.insert(QStringLiteral("zoneUtile"), rectangle(ecran->availableGeometry()));
    m.insert(QStringLiteral("ratioPixels"), ecran->devicePixelRatio());
    m.insert(QStringLiteral("dpi"), ecran->logicalDotsPerInch());
    m.insert(QStringLiteral("principal"), ecran == QGuiApplication::primaryScreen());
    return m;
}

} // namespace

void enregistrerGreffonInformationsEcran(RegistraireGreffon* registraire)
{
    QHash<QString, CanalMethodes::Methode> methodes;
    methodes.insert(QStringLiteral("ecrans"), [](const QVariantMap&) -> QVariant {
        QVariantList liste;
        for (const QScreen* ecran : QGuiApplication::screens())
            liste.append(decrireEcran(ecran));
        return liste;
    });
    methodes.insert(QStringLiteral("ecranPrincipal"), [](const QVariantMap&) -> QVariant {
        const QScreen* ecran = QGuiApplication::primaryScreen();
        // With no screen attached the reply is null, so the caller must expect it.
        if (!ecran)
            return {};
        return decrireEcran(ecran);
    });
    CanalMethodes::installer(registraire->canaux, canalInformationsEcran, std::move(methodes));
}
