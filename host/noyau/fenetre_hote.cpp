/*
 * Puts the UI engine's view inside the native window. On creation it builds a controller at the
 * size of the client area, registers the plugins, then installs the view as the child window;
 * showing is left to the callback of the next rendered frame. Messages go to the engine first and
 * reach the base window only when the engine returns no result.
 */
#include "noyau/fenetre_hote.h"

// The plugin list and the project are copied; the window system and the embedding are held by
// reference and must outlive this object.
FenetreHote::FenetreHote(SystemeFenetres& systeme, EmbarquementMoteur& embarquement,
                         std::span<const GreffonNatif> greffons, const ProjetApplication& projet)
    : Win32Window(systeme), embarquement_(embarquement), greffons_(greffons.begin(), greffons.end()), projet_(projet)
{
}

FenetreHote::~FenetreHote()
{
    // Once the base destructor runs, its call to surDestruction no longer reaches this class, so
    // the controller is released here.
    controleur_.reset();
}

bool FenetreHote::surCreation()
{
    if (!Win32Window::surCreation())
        return false;

    const RectangleFenetre zone = lireZoneClient();
    controleur_ = embarquement_.creerControleur(zone.largeur(), zone.hauteur(), projet_);
    if (!controleur_ || !controleur_->moteur() || !controleur_->fenetreVue())
        return false;

    enregistrerGreffons(*controleur_->moteur(), greffons_);
    definirContenuEnfant(controleur_->fenetreVue());
    controleur_->moteur()->definirRappelImageSuivante(RappelPremiereImage(*this));
    // A frame is then pending even if the engine rendered its first one before.
    controleur_->forcerRedessin();
    return true;
}

void FenetreHote::surDestruction()
{
    // This can run twice for one window, from fermer and again from WM_DESTROY; the second pass
    // finds the field empty.
    if (controleur_) {
        auto controleur = std::move(controleur_); // the field is empty while the engine shuts down
        controleur.reset();
    }
    Win32Window::surDestruction();
}

ResultatMessage FenetreHote::traiterMessage(PoigneeFenetre fenetre, std::uint32_t message, std::uintptr_t wparam,
                                            std::intptr_t lparam)
{
    if (controleur_ && controleur_->moteur()) {
        if (auto resultat = controleur_->moteur()->traiterMessageNiveauSuperieur(fenetre, message, wparam, lparam))
            return *resultat;
    }
    // Fonts are reloaded without returning, so the base window still handles the message.
    if (message == messageChangementPolices && controleur_ && controleur_->moteur())
        controleur_->moteur()->rechargerPolicesSysteme();
    return Win32Window::traiterMessage(fenetre, message, wparam, lparam);
}

void enregistrerGreffons(MoteurVue& moteur, std::span<const GreffonNatif> greffons)
{
    for (const GreffonNatif& greffon : greffons)
        greffon.enregistrer(moteur.registraire(greffon.nom));
}
