#pragma once

#include "canaux/registre_canaux.h"
#include "entree.h"
#include "noyau/moteur_vue.h"
#include "qt/registraire_greffon.h"

#include <QLibrary>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QApplication;

// The UI engine on Qt: the application library, its channels, and the view
// that holds the application's root view.
class MoteurQt : public MoteurVue {
public:
    MoteurQt(std::unique_ptr<QLibrary> bibliotheque, FonctionVueRacine entree, std::vector<std::string> arguments,
             QWidget* vue);
    ~MoteurQt() override;

    std::optional<ResultatMessage> traiterMessageNiveauSuperieur(PoigneeFenetre fenetre, std::uint32_t message,
                                                                 std::uintptr_t wparam, std::intptr_t lparam) override;
    void rechargerPolicesSysteme() override;
    void definirRappelImageSuivante(std::function<void()> rappel) override;
    RegistraireGreffon* registraire(const char* nomGreffon) override;

    RegistreCanaux& canaux() { return canaux_; }
    // Runs the application's entry and puts its root view in the view.
    void demarrer();
    // Asks for a frame: the view is rendered, then the next-frame callback runs.
    void demanderImage();

private:
    void rendreImage();

    std::unique_ptr<QLibrary> bibliotheque_;
    FonctionVueRacine entree_;
    // Kept for the engine's life: the application may keep argv.
    std::vector<std::string> arguments_;
    std::vector<char*> argv_;
    RegistreCanaux canaux_;
    std::map<std::string, std::unique_ptr<RegistraireGreffon>> registraires_;
    QPointer<QWidget> vue_;
    std::function<void()> rappelImage_;
    bool demarre_ = false;
    bool imageDemandee_ = false;
};

class ControleurVueQt : public ControleurVue {
public:
    // Without a library entry: a controller with neither engine nor view.
    ControleurVueQt() = default;
    ControleurVueQt(std::unique_ptr<QLibrary> bibliotheque, FonctionVueRacine entree, std::vector<std::string> arguments,
                    int largeur, int hauteur);
    ~ControleurVueQt() override;

    MoteurVue* moteur() override { return moteur_.get(); }
    PoigneeFenetre fenetreVue() override;
    void forcerRedessin() override;

    QWidget* vue() const { return vue_; }

private:
    QPointer<QWidget> vue_;
    std::unique_ptr<MoteurQt> moteur_;
};

class EmbarquementQt : public EmbarquementMoteur {
public:
    EmbarquementQt();
    ~EmbarquementQt() override;

    std::unique_ptr<ControleurVue> creerControleur(int largeur, int hauteur, const ProjetApplication& projet) override;
    // Qt writes through the run time's streams, which are already reopened.
    void resynchroniserSorties() override {}

private:
    std::unique_ptr<QApplication> application_;
};
