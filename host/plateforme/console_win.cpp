#include "plateforme/console_win.h"

#include "noyau/moteur_vue.h"

#include <windows.h>
#include <cstdio>
#include <io.h>
#include <iostream>

namespace {

void rouvrirSurConsole(FILE* flux, int descripteur)
{
    FILE* rouvert = nullptr;
    if (freopen_s(&rouvert, "CONOUT$", "w", flux) != 0)
        _dup2(_fileno(stdout), descripteur);
}

void dirigerSortiesVersConsole(EmbarquementMoteur& moteur, bool seulementSansDestination)
{
    // A stream the parent already redirected (file, pipe) is kept.
    if (!seulementSansDestination || _fileno(stdout) < 0)
        rouvrirSurConsole(stdout, 1);
    if (!seulementSansDestination || _fileno(stderr) < 0)
        rouvrirSurConsole(stderr, 2);
    std::ios::sync_with_stdio();
    moteur.resynchroniserSorties();
}

} // namespace

void creerConsole(EmbarquementMoteur& moteur)
{
    if (!AllocConsole())
        return;
    dirigerSortiesVersConsole(moteur, false);
}

void preparerConsole(EmbarquementMoteur& moteur)
{
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        // A GUI program's run time has no standard streams of its own.
        dirigerSortiesVersConsole(moteur, true);
        return;
    }
    if (IsDebuggerPresent())
        creerConsole(moteur);
}
