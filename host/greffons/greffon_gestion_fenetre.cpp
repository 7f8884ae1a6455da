/*
 * Reports and changes the full-screen state of the top-level window that contains the engine's
 * view. Each query or change looks the window up again, so a missing view gives the error
 * sans_fenetre instead of a null access. The handlers run on the registry's thread, the default,
 * because widgets belong to the UI thread.
 */
#include "greffons/greffons_natifs.h"
#include "qt/registraire_greffon.h"

#ifdef Q_OS_WIN
#include "plateforme/plein_ecran_win.h"
#endif

namespace {

// The host's top-level window, around the engine's view.
#ifdef Q_OS_WIN
HWND fenetreHote(RegistraireGreffon* registraire)
{
    if (!registraire->vue)
        throw ErreurCanal(QStringLiteral("sans_fenetre"), QStringLiteral("Aucune fenêtre."));
    // winId is the handle of the view itself; GA_ROOT climbs the parents to the top-level window.
    return GetAncestor(reinterpret_cast<HWND>(registraire->vue->winId()), GA_ROOT);
}
#else
QWidget* fenetreHote(RegistraireGreffon* registraire)
{
    if (!registraire->vue)
        throw ErreurCanal(QStringLiteral("sans_fenetre"), QStringLiteral("Aucune fenêtre."));
    return registraire->vue->window();
}
#endif

bool estPleinEcran(RegistraireGreffon* registraire)
{
#ifdef Q_OS_WIN
    return estPleinEcranWin32(fenetreHote(registraire));
#else
    return fenetreHote(registraire)->isFullScreen();
#endif
}

void definirPleinEcran(RegistraireGreffon* registraire, bool actif)
{
#ifdef Q_OS_WIN
    definirPleinEcranWin32(fenetreHote(registraire), actif);
#else
    QWidget* fenetre = fenetreHote(registraire);
    if (actif == fenetre->isFullScreen())
        return;
    // Only the full-screen bit changes, so a maximised window keeps its maximised flag when full
    // screen ends.
    if (actif)
        fenetre->setWindowState(fenetre->windowState() | Qt::WindowFullScreen);
    else
        fenetre->setWindowState(fenetre->windowState() & ~Qt::WindowFullScreen);
#endif
}

} // namespace

void enregistrerGreffonGestionFenetre(RegistraireGreffon* registraire)
{
    QHash<QString, CanalMethodes::Methode> methodes;
    // The window is ready once the engine runs: nothing more to prepare.
    methodes.insert(QStringLiteral("initialiser"), [](const QVariantMap&) -> QVariant { return {}; });
    // The handlers keep the raw pointer, so registraire must outlive their registration on the
    // channel.
    methodes.insert(QStringLiteral("estPleinEcran"),
                    [registraire](const QVariantMap&) -> QVariant { return estPleinEcran(registraire); });
    methodes.insert(QStringLiteral("pleinEcran"), [registraire](const QVariantMap& a) -> QVariant {
        definirPleinEcran(registraire, argumentBooleen(a, QStringLiteral("actif")));
        return {};
    });
    CanalMethodes::installer(registraire->canaux, canalGestionFenetre, std::move(methodes));
}
