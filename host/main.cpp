// corvelle_desktop: owns the process, the window and the message loop; the
// application library in data/ next to it holds everything else.
#ifdef _WIN32
#include "plateforme/hote_win.h"

int APIENTRY wWinMain(HINSTANCE instance, HINSTANCE precedente, PWSTR ligneCommande, int affichage)
{
    return demarrerHote(instance, precedente, ligneCommande, affichage);
}
#else
#include "qt/hote_qt.h"

int main(int argc, char** argv)
{
    return demarrerHote(argc, argv);
}
#endif
