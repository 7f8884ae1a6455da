#pragma once

#include "noyau/systeme_fenetres.h"

#include <string>

// The host's top-level window: registers the window class, creates the window
// scaled to the monitor's DPI, routes its messages to the object, keeps a
// child window over the client area and follows the user's theme.
class Win32Window {
public:
    explicit Win32Window(SystemeFenetres& systeme);
    virtual ~Win32Window();

    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the window, hidden, at `origine` with `taille` (logical pixels).
    bool creer(const std::string& titre, PointFenetre origine, TailleFenetre taille);
    // Shows the window; whether it was visible before.
    bool afficher();
    void fermer();

    void definirContenuEnfant(PoigneeFenetre enfant);
    RectangleFenetre lireZoneClient() const;
    void definirQuitterALaFermeture(bool quitter);

    PoigneeFenetre poignee() const { return fenetre_; }
    PoigneeFenetre contenuEnfant() const { return contenuEnfant_; }

    virtual ResultatMessage traiterMessage(PoigneeFenetre fenetre, std::uint32_t message, std::uintptr_t wparam,
                                           std::intptr_t lparam);

    // Called by the window system when the window is created (WM_NCCREATE).
    void attacherPoignee(PoigneeFenetre fenetre) { fenetre_ = fenetre; }

    static int fenetresVivantes();
    static bool classeInscrite();

protected:
    virtual bool surCreation();
    virtual void surDestruction();

    SystemeFenetres& systeme() const { return systeme_; }

private:
    void desinscrireClasseSiDerniere();

    bool quitterALaFermeture_ = false;
    PoigneeFenetre fenetre_ = nullptr;
    PoigneeFenetre contenuEnfant_ = nullptr;
    SystemeFenetres& systeme_;
};
