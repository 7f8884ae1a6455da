/*
 * Runs the life of a native window through SystemeFenetres, with a process-wide count of window
 * objects deciding when the shared class can be unregistered. creer closes an earlier window,
 * registers the class if needed, creates the scaled frame and hands over to surCreation. Both
 * fermer and WM_DESTROY call surDestruction, so an override must tolerate repeated calls. Other
 * messages keep the child fitted and focused, follow DPI and theme changes, or go to the default
 * handling.
 */
#include "noyau/win32_window.h"

#include "noyau/echelle_dpi.h"

namespace {

// Process-wide, touched only from the UI thread.
int fenetresVivantes_ = 0;

struct InscriptionClasse {
    bool inscrite = false;
};

InscriptionClasse& inscriptionClasse()
{
    static InscriptionClasse inscription;
    return inscription;
}

} // namespace

Win32Window::Win32Window(SystemeFenetres& systeme) : systeme_(systeme)
{
    ++fenetresVivantes_;
}

Win32Window::~Win32Window()
{
    // Counted out before closing: fermer unregisters the class only at a count of zero, so the
    // last object must already be gone from it.
    --fenetresVivantes_;
    fermer();
}

int Win32Window::fenetresVivantes()
{
    return fenetresVivantes_;
}

bool Win32Window::classeInscrite()
{
    return inscriptionClasse().inscrite;
}

void Win32Window::desinscrireClasseSiDerniere()
{
    // Within WM_DESTROY the window still exists and the class stays;
    // fermer() tries again once the window is gone.
    if (fenetresVivantes_ == 0 && inscriptionClasse().inscrite && systeme_.desinscrireClasse())
        inscriptionClasse().inscrite = false;
}

bool Win32Window::creer(const std::string& titre, PointFenetre origine, TailleFenetre taille)
{
    // Calling creer again replaces the window instead of leaking the first one.
    fermer();

    auto& inscription = inscriptionClasse();
    if (!inscription.inscrite)
        inscription.inscrite = systeme_.inscrireClasse();

    const unsigned dpi = systeme_.dpiMoniteurPres(origine);
    const CadreFenetre cadre = cadreALEchelle(origine, taille, dpi);
    const PoigneeFenetre fenetre = systeme_.creerFenetre(titre, cadre, *this);
    if (!fenetre)
        return false;
    fenetre_ = fenetre;

    systeme_.appliquerTheme(fenetre_);
    // When surCreation fails the native window still exists; fermer or the destructor destroys it
    // later.
    return surCreation();
}

bool Win32Window::afficher()
{
    return systeme_.afficherFenetre(fenetre_);
}

void Win32Window::fermer()
{
    surDestruction();
    if (fenetre_) {
        const PoigneeFenetre fenetre = fenetre_;
        // Cleared before the call because destruction can send WM_DESTROY back into
        // traiterMessage, and a nested fermer must not destroy the same handle twice.
        fenetre_ = nullptr;
        systeme_.detruireFenetre(fenetre);
    }
    desinscrireClasseSiDerniere();
}

void Win32Window::definirContenuEnfant(PoigneeFenetre enfant)
{
    contenuEnfant_ = enfant;
    // The parent is set first, since a child's position is relative to its parent's client area.
    systeme_.definirParent(enfant, fenetre_);
    systeme_.deplacerFenetre(enfant, lireZoneClient(), true);
    systeme_.donnerFocus(enfant);
}

RectangleFenetre Win32Window::lireZoneClient() const
{
    return systeme_.zoneClient(fenetre_);
}

void Win32Window::definirQuitterALaFermeture(bool quitter)
{
    quitterALaFermeture_ = quitter;
}

bool Win32Window::surCreation()
{
    return true;
}

void Win32Window::surDestruction() {}

ResultatMessage Win32Window::traiterMessage(PoigneeFenetre fenetre, std::uint32_t message, std::uintptr_t wparam,
                                            std::intptr_t lparam)
{
    switch (message) {
    case messageDestruction:
        // The system is already destroying the window, so forgetting the handle keeps a later
        // fermer from destroying it again.
        fenetre_ = nullptr;
        surDestruction();
        desinscrireClasseSiDerniere();
        if (quitterALaFermeture_)
            systeme_.posterQuitter(0);
        return 0;
    case messageTaille:
        if (contenuEnfant_)
            systeme_.deplacerFenetre(contenuEnfant_, lireZoneClient(), true);
        return 0;
    case messageActivation:
        if (contenuEnfant_)
            systeme_.donnerFocus(contenuEnfant_);
        return 0;
    case messageChangementDpi:
        if (lparam) {
            // The message carries the suggested frame for the new DPI, already in physical pixels,
            // so it is applied without scaling.
            const auto* suggere = reinterpret_cast<const RectangleFenetre*>(lparam);
            systeme_.positionnerFenetre(fenetre, *suggere);
        }
        return 0;
    case messageChangementCouleurs:
        systeme_.appliquerTheme(fenetre);
        return 0;
    default:
        // The handle that came with the message: it is still valid for the
        // messages that follow WM_DESTROY (WM_NCDESTROY).
        return systeme_.traitementParDefaut(fenetre, message, wparam, lparam);
    }
}
