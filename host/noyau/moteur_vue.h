#pragma once

#include "noyau/projet_application.h"
#include "noyau/types_fenetre.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>

// What the host uses of the UI engine's embedding.

// A plugin's registrar, defined by the engine.
struct RegistraireGreffon;
using FonctionEnregistrementGreffon = void (*)(RegistraireGreffon* registraire);

// One native plugin library: its registration name and function.
struct GreffonNatif {
    const char* nom;
    FonctionEnregistrementGreffon enregistrer;
};

class MoteurVue {
public:
    virtual ~MoteurVue() = default;
    // Offers a top-level window message to the engine: a result when it handled it.
    virtual std::optional<ResultatMessage> traiterMessageNiveauSuperieur(PoigneeFenetre fenetre, std::uint32_t message,
                                                                         std::uintptr_t wparam, std::intptr_t lparam)
        = 0;
    virtual void rechargerPolicesSysteme() = 0;
    // Called once, after the next frame has been rendered.
    virtual void definirRappelImageSuivante(std::function<void()> rappel) = 0;
    // The registrar of a plugin, by its registration name.
    virtual RegistraireGreffon* registraire(const char* nomGreffon) = 0;
};

// Owns the engine and its view; deleting it ends the engine.
class ControleurVue {
public:
    virtual ~ControleurVue() = default;
    // None when the engine could not start.
    virtual MoteurVue* moteur() = 0;
    // The native window of the view; none when there is no view.
    virtual PoigneeFenetre fenetreVue() = 0;
    virtual void forcerRedessin() = 0;
};

class EmbarquementMoteur {
public:
    virtual ~EmbarquementMoteur() = default;
    // A view controller of the given size in physical pixels.
    virtual std::unique_ptr<ControleurVue> creerControleur(int largeur, int hauteur, const ProjetApplication& projet) = 0;
    // After the process's standard streams were pointed at a new console.
    virtual void resynchroniserSorties() = 0;
};

// Supplied by the engine linked into the program.
std::unique_ptr<EmbarquementMoteur> creerEmbarquementMoteur();
std::span<const GreffonNatif> greffonsNatifs();
