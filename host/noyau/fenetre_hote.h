#pragma once

#include "noyau/moteur_vue.h"
#include "noyau/win32_window.h"

#include <memory>
#include <span>
#include <vector>

// The main window's title, whatever the program file is called.
inline constexpr const char* titreFenetreHote = "Corvelle";

// The host's window holding the UI engine's view.
class FenetreHote : public Win32Window {
public:
    FenetreHote(SystemeFenetres& systeme, EmbarquementMoteur& embarquement, std::span<const GreffonNatif> greffons,
                const ProjetApplication& projet);
    ~FenetreHote() override;

    ResultatMessage traiterMessage(PoigneeFenetre fenetre, std::uint32_t message, std::uintptr_t wparam,
                                   std::intptr_t lparam) override;

    ControleurVue* controleur() const { return controleur_.get(); }

protected:
    bool surCreation() override;
    void surDestruction() override;

private:
    EmbarquementMoteur& embarquement_;
    std::vector<GreffonNatif> greffons_;
    ProjetApplication projet_;
    std::unique_ptr<ControleurVue> controleur_;
};

// Given to the engine for its next frame: shows the window.
class RappelPremiereImage {
public:
    explicit RappelPremiereImage(FenetreHote& fenetre) : fenetre_(&fenetre) {}
    void operator()() const { fenetre_->afficher(); }

private:
    FenetreHote* fenetre_;
};

// Registers the plugins with the engine, in the order given.
void enregistrerGreffons(MoteurVue& moteur, std::span<const GreffonNatif> greffons);
