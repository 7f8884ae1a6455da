#pragma once

// A stand-in UI engine on Win32: its view is a plain child window, its frames
// come when asked.
#include "noyau/moteur_vue.h"
#include "plateforme/vue_enfant_win.h"

#include <windows.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct RegistraireGreffon {
    std::string nom;
};

class MoteurFacticeWin : public MoteurVue {
public:
    std::optional<ResultatMessage> traiterMessageNiveauSuperieur(PoigneeFenetre, std::uint32_t message, std::uintptr_t,
                                                                 std::intptr_t) override
    {
        messagesOfferts.push_back(message);
        if (messageGere && *messageGere == message)
            return resultatGere;
        return std::nullopt;
    }
    void rechargerPolicesSysteme() override { ++rechargementsPolices; }
    void definirRappelImageSuivante(std::function<void()> rappel) override { rappel_ = std::move(rappel); }
    RegistraireGreffon* registraire(const char* nom) override
    {
        auto& r = registraires_[nom];
        if (!r)
            r = std::make_unique<RegistraireGreffon>(RegistraireGreffon{nom});
        return r.get();
    }

    bool rappelEnAttente() const { return static_cast<bool>(rappel_); }
    // The engine has rendered a frame.
    void rendreImage()
    {
        if (auto rappel = std::exchange(rappel_, nullptr))
            rappel();
    }

    std::vector<std::uint32_t> messagesOfferts;
    std::optional<std::uint32_t> messageGere;
    ResultatMessage resultatGere = 0;
    int rechargementsPolices = 0;

private:
    std::function<void()> rappel_;
    std::map<std::string, std::unique_ptr<RegistraireGreffon>> registraires_;
};

struct OptionsMoteurFactice {
    bool avecMoteur = true;
    bool avecVue = true;
};

class ControleurFacticeWin : public ControleurVue {
public:
    ControleurFacticeWin(int largeur, int hauteur, OptionsMoteurFactice options, bool* detruit)
        : detruit_(detruit)
    {
        if (options.avecMoteur)
            moteur_ = std::make_unique<MoteurFacticeWin>();
        if (options.avecVue) {
            vue_ = CreateWindowExW(0, L"STATIC", L"vue", WS_POPUP, 0, 0, largeur, hauteur, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
            rendreFenetreEnfant(vue_);
            ShowWindow(vue_, SW_SHOWNA);
        }
    }
    ~ControleurFacticeWin() override
    {
        if (vue_ && IsWindow(vue_))
            DestroyWindow(vue_);
        if (detruit_)
            *detruit_ = true;
    }

    MoteurVue* moteur() override { return moteur_.get(); }
    PoigneeFenetre fenetreVue() override { return vue_; }
    void forcerRedessin() override
    {
        ++redessins;
        rappelEnAttenteAuRedessin = moteur_ && moteur_->rappelEnAttente();
    }

    MoteurFacticeWin* moteurFactice() const { return moteur_.get(); }
    HWND vue() const { return vue_; }

    int redessins = 0;
    bool rappelEnAttenteAuRedessin = false;

private:
    std::unique_ptr<MoteurFacticeWin> moteur_;
    HWND vue_ = nullptr;
    bool* detruit_;
};

class EmbarquementFacticeWin : public EmbarquementMoteur {
public:
    std::unique_ptr<ControleurVue> creerControleur(int largeur, int hauteur, const ProjetApplication& projet) override
    {
        taillesDemandees.push_back({largeur, hauteur});
        projetRecu = projet.argumentsEntree;
        auto c = std::make_unique<ControleurFacticeWin>(largeur, hauteur, options, &controleurDetruit);
        controleurDetruit = false;
        dernier = c.get();
        return c;
    }
    void resynchroniserSorties() override { ++resynchronisations; }

    OptionsMoteurFactice options;
    ControleurFacticeWin* dernier = nullptr;
    bool controleurDetruit = false;
    std::vector<TailleFenetre> taillesDemandees;
    std::vector<std::string> projetRecu;
    int resynchronisations = 0;
};
