// The UI engine of hote_essai.exe: the real Windows entry and message loop of
// the host on a stand-in engine. It reports what it sees on the standard
// output, and closes the window once it has been shown at the first frame.
// With CORVELLE_ESSAI_SANS_MOTEUR set, the engine does not start.
#include "moteur_factice_win.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void rapport(const std::string& ligne)
{
    std::printf("%s\n", ligne.c_str());
    std::fflush(stdout);
}

std::vector<std::string> greffonsVus;

void enregistrer(RegistraireGreffon* r)
{
    greffonsVus.push_back(r->nom);
}

const GreffonNatif greffons[] = {
    {"GreffonStockageSecurise", &enregistrer},
    {"GreffonImpressionPdf", &enregistrer},
    {"GreffonInformationsEcran", &enregistrer},
    {"GreffonGestionFenetre", &enregistrer},
};

class ControleurEssai;
ControleurEssai* actif = nullptr;

class ControleurEssai : public ControleurFacticeWin {
public:
    using ControleurFacticeWin::ControleurFacticeWin;
    ~ControleurEssai() override
    {
        if (vue())
            KillTimer(vue(), 1);
        actif = nullptr;
        rapport("moteur: arrete");
    }
    void forcerRedessin() override
    {
        ControleurFacticeWin::forcerRedessin();
        // The frame comes later, from the message loop.
        actif = this;
        SetTimer(vue(), 1, 20, &ControleurEssai::imageRendue);
    }

private:
    static void CALLBACK imageRendue(HWND vue, UINT, UINT_PTR, DWORD)
    {
        KillTimer(vue, 1);
        if (!actif)
            return;
        HWND racine = GetAncestor(vue, GA_ROOT);
        std::string greffonsTexte;
        for (const std::string& g : greffonsVus)
            greffonsTexte += (greffonsTexte.empty() ? "" : ",") + g;
        rapport("greffons: " + greffonsTexte);
        wchar_t titre[64]{};
        GetWindowTextW(racine, titre, 64);
        rapport("titre: " + std::string(titre, titre + wcslen(titre)));
        RECT r{};
        GetWindowRect(racine, &r);
        rapport("cadre: " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top));
        rapport(std::string("vue enfant: ") + (GetParent(vue) == racine ? "oui" : "non"));
        rapport(std::string("visible avant image: ") + (IsWindowVisible(racine) ? "oui" : "non"));
        actif->moteurFactice()->rendreImage();
        rapport(std::string("visible apres image: ") + (IsWindowVisible(racine) ? "oui" : "non"));
        // The user closes the window.
        PostMessageW(racine, WM_CLOSE, 0, 0);
    }
};

class EmbarquementEssai : public EmbarquementMoteur {
public:
    std::unique_ptr<ControleurVue> creerControleur(int largeur, int hauteur, const ProjetApplication& projet) override
    {
        std::string args;
        for (const std::string& a : projet.argumentsEntree)
            args += "[" + a + "]";
        rapport("arguments: " + std::to_string(projet.argumentsEntree.size()) + " " + args);
        rapport("bibliotheque: " + projet.bibliotheque.generic_string());
        OptionsMoteurFactice options;
        options.avecMoteur = std::getenv("CORVELLE_ESSAI_SANS_MOTEUR") == nullptr;
        if (!options.avecMoteur)
            rapport("moteur: absent");
        return std::make_unique<ControleurEssai>(largeur, hauteur, options, nullptr);
    }
    void resynchroniserSorties() override {}
};

} // namespace

std::unique_ptr<EmbarquementMoteur> creerEmbarquementMoteur()
{
    return std::make_unique<EmbarquementEssai>();
}

std::span<const GreffonNatif> greffonsNatifs()
{
    return greffons;
}
