/*
 * Brings up the engine embedding, the console, COM and the host window in that order, then pumps
 * messages until a quit message arrives. The application itself is found in the relative folder
 * "data", and its entry arguments come from the process's command line rather than from the
 * parameters.
 */
#include "plateforme/hote_win.h"

#include "noyau/fenetre_hote.h"
#include "plateforme/console_win.h"
#include "plateforme/ligne_commande_win.h"
#include "plateforme/systeme_fenetres_win.h"

#include <objbase.h>

int demarrerHote(HINSTANCE instance, HINSTANCE /*instancePrecedente*/, PWSTR /*ligneCommande*/, int /*affichage*/)
{
    std::unique_ptr<EmbarquementMoteur> embarquement = creerEmbarquementMoteur();
    preparerConsole(*embarquement);

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    ProjetApplication projet("data");
    projet.argumentsEntree = lireArgumentsLigneCommande();

    SystemeFenetresWin32 systeme(instance);
    auto fenetre = std::make_unique<FenetreHote>(systeme, *embarquement, greffonsNatifs(), projet);
    if (!fenetre->creer(titreFenetreHote, PointFenetre{10, 10}, TailleFenetre{1280, 720}))
        return 1; // the window object goes before the return
    // Set only after creation succeeded, so a window that failed to start posts no quit message.
    fenetre->definirQuitterALaFermeture(true);

    MSG message;
    int code = 0;
    for (;;) {
        // BOOL has three outcomes here: 0 for WM_QUIT, whose wParam is the exit code, negative for
        // an error, which ends the loop with code 0, and positive for a message to dispatch.
        const BOOL lu = GetMessageW(&message, nullptr, 0, 0);
        if (lu == 0) {
            code = static_cast<int>(message.wParam);
            break;
        }
        if (lu < 0)
            break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    fenetre.reset();
    return code;
}
