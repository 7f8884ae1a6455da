// The host's portable core: UTF-16 to UTF-8 rules, DPI scaling, the theme
// choice, and Win32Window / FenetreHote over a fake window system and engine.
#include "noyau/conversion_utf8.h"
#include "noyau/echelle_dpi.h"
#include "noyau/fenetre_hote.h"
#include "noyau/theme_fenetre.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

// ---- UTF-16 to UTF-8 -------------------------------------------------------

TEST(ConversionUtf8, TextesValidesEtInvalides)
{
    struct Cas {
        std::u16string entree;
        std::string attendu;
    };
    const Cas cas[] = {
        {u"", ""},
        {u"facture", "facture"},
        {u"\u00e9t\u00e9 \u00e0 Abidjan", "\xc3\xa9t\xc3\xa9 \xc3\xa0 Abidjan"},
        {u"\u20ac", "\xe2\x82\xac"},
        {u"\U0001F600", "\xf0\x9f\x98\x80"},
        {std::u16string(u"a") + char16_t(0xD800) + u"b", ""},
        {std::u16string(1, char16_t(0xDC00)), ""},
        {std::u16string(u"x") + char16_t(0xD83D), ""},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(convertirUtf16EnUtf8(c.entree.c_str(), encoderUtf8Strict), c.attendu);
    EXPECT_EQ(convertirUtf16EnUtf8(nullptr, encoderUtf8Strict), "");
}

TEST(ConversionUtf8, LongueurJusquAuNulEt32767Unites)
{
    const char16_t avecNul[] = {u'a', u'b', u'\0', u'c', u'\0'};
    EXPECT_EQ(convertirUtf16EnUtf8(avecNul, encoderUtf8Strict), "ab");

    const std::u16string long_(40000, u'\u00e9');
    EXPECT_EQ(longueurUtf16Bornee(long_.c_str()), 32767u);
    EXPECT_EQ(convertirUtf16EnUtf8(long_.c_str(), encoderUtf8Strict).size(), 32767u * 2);

    // The cut falls between the two halves of a pair: unpaired, so empty.
    std::u16string paire(32766, u'x');
    paire += u"\U0001F600";
    EXPECT_EQ(convertirUtf16EnUtf8(paire.c_str(), encoderUtf8Strict), "");
    paire.erase(0, 1);
    EXPECT_EQ(convertirUtf16EnUtf8(paire.c_str(), encoderUtf8Strict).size(), 32765u + 4);
}

TEST(ConversionUtf8, EchecsDuConvertisseur)
{
    // No size, or a conversion that fails after the size: an empty text.
    auto sansTaille = [](const char16_t*, int, char*, int) { return 0; };
    auto echecConversion = [](const char16_t* s, int n, char* sortie, int taille) {
        return sortie ? 0 : encoderUtf8Strict(s, n, sortie, taille);
    };
    EXPECT_EQ(convertirUtf16EnUtf8(u"abc", sansTaille), "");
    EXPECT_EQ(convertirUtf16EnUtf8(u"abc", echecConversion), "");
    // Too small a buffer is a failure, as WideCharToMultiByte has it.
    char tampon[2];
    EXPECT_EQ(encoderUtf8Strict(u"\u00e9t", 2, tampon, 2), 0);
}

// ---- DPI and theme ---------------------------------------------------------

TEST(EchelleDpi, CadreInitialSelonLeMoniteur)
{
    struct Cas {
        unsigned dpi;
        CadreFenetre attendu;
    };
    const Cas cas[] = {
        {96, {10, 10, 1280, 720}},
        {120, {12, 12, 1600, 900}},
        {144, {15, 15, 1920, 1080}},
        {168, {17, 17, 2240, 1260}},
        {192, {20, 20, 2560, 1440}},
        // 10 × 100 / 96 = 10.41…, 1280 × 100 / 96 = 1333.33…: truncated.
        {100, {10, 10, 1333, 750}},
        // No DPI known: the reference 96.
        {0, {10, 10, 1280, 720}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(cadreALEchelle({10, 10}, {1280, 720}, c.dpi), c.attendu) << c.dpi;
    // Toward zero on a monitor left of the main one.
    EXPECT_EQ(cadreALEchelle({-10, -1}, {1, 1}, 120), (CadreFenetre{-12, -1, 1, 1}));
}

TEST(ThemeFenetre, ChoixSelonAppsUseLightTheme)
{
    EXPECT_EQ(titreSombreSelon(std::nullopt), std::nullopt);
    EXPECT_EQ(titreSombreSelon(0u), std::optional<bool>(true));
    EXPECT_EQ(titreSombreSelon(1u), std::optional<bool>(false));
    EXPECT_EQ(titreSombreSelon(2u), std::optional<bool>(false));
}

// ---- Win32Window over a fake window system ----------------------------------

namespace {

struct FenetreFactice {
    std::string titre;
    CadreFenetre cadre;
    bool visible = false;
    bool detruite = false;
    PoigneeFenetre parent = nullptr;
    RectangleFenetre rectangle;
    Win32Window* objet = nullptr;
};

// Records what Win32Window asks of the system; windows are plain records,
// destroyed as DestroyWindow does (WM_DESTROY to the object first).
class SystemeFactice : public SystemeFenetres {
public:
    bool inscrireClasse() override
    {
        journal.push_back("inscrire");
        return true;
    }
    bool desinscrireClasse() override
    {
        journal.push_back("desinscrire");
        for (const FenetreFactice& f : fenetres)
            if (!f.detruite && f.objet)
                return false; // a window of the class still exists
        return true;
    }
    unsigned dpiMoniteurPres(PointFenetre point) override
    {
        pointsDpi.push_back(point);
        return dpi;
    }
    PoigneeFenetre creerFenetre(const std::string& titre, const CadreFenetre& cadre, Win32Window& objet) override
    {
        journal.push_back("creer " + titre);
        if (echecCreation)
            return nullptr;
        FenetreFactice& f = fenetres.emplace_back();
        f.titre = titre;
        f.cadre = cadre;
        f.rectangle = {cadre.x, cadre.y, cadre.x + cadre.largeur, cadre.y + cadre.hauteur};
        f.objet = &objet;
        objet.attacherPoignee(&f);
        return &f;
    }
    void detruireFenetre(PoigneeFenetre p) override
    {
        journal.push_back("detruire");
        auto* f = fenetre(p);
        if (f->detruite)
            return;
        f->objet->traiterMessage(p, messageDestruction, 0, 0);
        f->detruite = true;
        f->objet = nullptr;
    }
    bool afficherFenetre(PoigneeFenetre p) override
    {
        journal.push_back("afficher");
        return std::exchange(fenetre(p)->visible, true);
    }
    void definirParent(PoigneeFenetre enfant, PoigneeFenetre parent) override
    {
        journal.push_back("parent");
        fenetre(enfant)->parent = parent;
    }
    void deplacerFenetre(PoigneeFenetre p, const RectangleFenetre& r, bool repeindre) override
    {
        journal.push_back(repeindre ? "deplacer+repeindre" : "deplacer");
        fenetre(p)->rectangle = r;
    }
    void donnerFocus(PoigneeFenetre p) override
    {
        journal.push_back("focus");
        focus = p;
    }
    void positionnerFenetre(PoigneeFenetre p, const RectangleFenetre& r) override
    {
        journal.push_back("positionner");
        fenetre(p)->rectangle = r;
    }
    RectangleFenetre zoneClient(PoigneeFenetre p) override
    {
        const RectangleFenetre& r = fenetre(p)->rectangle;
        return {0, 0, r.largeur(), r.hauteur()};
    }
    void posterQuitter(int code) override { quitter.push_back(code); }
    ResultatMessage traitementParDefaut(PoigneeFenetre p, std::uint32_t message, std::uintptr_t wparam,
                                        std::intptr_t lparam) override
    {
        parDefaut.push_back({p, message, wparam, lparam});
        if (message == messageFermeture)
            detruireFenetre(p);
        return 77;
    }
    void appliquerTheme(PoigneeFenetre p) override { themes.push_back(p); }

    // A child window of the fake system, outside any Win32Window.
    PoigneeFenetre creerEnfant()
    {
        FenetreFactice& f = fenetres.emplace_back();
        f.titre = "enfant";
        return &f;
    }
    static FenetreFactice* fenetre(PoigneeFenetre p) { return static_cast<FenetreFactice*>(p); }

    struct AppelDefaut {
        PoigneeFenetre fenetre;
        std::uint32_t message;
        std::uintptr_t wparam;
        std::intptr_t lparam;
    };

    unsigned dpi = 96;
    bool echecCreation = false;
    std::list<FenetreFactice> fenetres; // stable addresses
    std::vector<std::string> journal;
    std::vector<PointFenetre> pointsDpi;
    std::vector<int> quitter;
    std::vector<PoigneeFenetre> themes;
    std::vector<AppelDefaut> parDefaut;
    PoigneeFenetre focus = nullptr;
};

class FenetreEssai : public Win32Window {
public:
    using Win32Window::Win32Window;
    bool resultatCreation = true;
    int creations = 0;
    int destructions = 0;

protected:
    bool surCreation() override
    {
        ++creations;
        return resultatCreation;
    }
    void surDestruction() override { ++destructions; }
};

bool contient(const std::vector<std::string>& journal, const std::string& entree)
{
    return std::find(journal.begin(), journal.end(), entree) != journal.end();
}

} // namespace

TEST(Win32Window, CreationCacheeEchelonneeEtThemee)
{
    SystemeFactice systeme;
    systeme.dpi = 144;
    {
        FenetreEssai fenetre(systeme);
        ASSERT_TRUE(fenetre.creer("corvelle_desktop", {10, 10}, {1280, 720}));
        ASSERT_EQ(systeme.pointsDpi.size(), 1u);
        EXPECT_EQ(systeme.pointsDpi[0].x, 10);
        FenetreFactice* f = SystemeFactice::fenetre(fenetre.poignee());
        EXPECT_EQ(f->titre, "corvelle_desktop");
        EXPECT_EQ(f->cadre, (CadreFenetre{15, 15, 1920, 1080}));
        EXPECT_FALSE(f->visible);
        EXPECT_EQ(systeme.themes, std::vector<PoigneeFenetre>{fenetre.poignee()});
        EXPECT_EQ(fenetre.creations, 1);
        EXPECT_TRUE(Win32Window::classeInscrite());

        // A second creation destroys the first window; the class is registered once.
        FenetreFactice* premiere = f;
        ASSERT_TRUE(fenetre.creer("corvelle_desktop", {10, 10}, {1280, 720}));
        EXPECT_TRUE(premiere->detruite);
        EXPECT_EQ(std::count(systeme.journal.begin(), systeme.journal.end(), "inscrire"), 1);

        EXPECT_FALSE(fenetre.afficher());
        EXPECT_TRUE(fenetre.afficher());
    }
    EXPECT_FALSE(Win32Window::classeInscrite());
    EXPECT_EQ(Win32Window::fenetresVivantes(), 0);
}

TEST(Win32Window, EchecsDeCreation)
{
    SystemeFactice systeme;
    {
        FenetreEssai fenetre(systeme);
        systeme.echecCreation = true;
        EXPECT_FALSE(fenetre.creer("corvelle_desktop", {10, 10}, {1280, 720}));
        EXPECT_EQ(fenetre.poignee(), nullptr);
        EXPECT_TRUE(systeme.themes.empty());
        EXPECT_EQ(fenetre.creations, 0);

        // surCreation's refusal is creer's result; the window stays, hidden.
        systeme.echecCreation = false;
        fenetre.resultatCreation = false;
        EXPECT_FALSE(fenetre.creer("corvelle_desktop", {10, 10}, {1280, 720}));
        ASSERT_NE(fenetre.poignee(), nullptr);
        EXPECT_FALSE(SystemeFactice::fenetre(fenetre.poignee())->detruite);
    }
    EXPECT_TRUE(systeme.fenetres.back().detruite);
}

TEST(Win32Window, ContenuEnfantEtTableDesMessages)
{
    SystemeFactice systeme;
    FenetreEssai fenetre(systeme);
    ASSERT_TRUE(fenetre.creer("essai", {0, 0}, {800, 600}));
    PoigneeFenetre h = fenetre.poignee();

    // Without a child, WM_SIZE and WM_ACTIVATE do nothing.
    systeme.journal.clear();
    EXPECT_EQ(fenetre.traiterMessage(h, messageTaille, 0, 0), 0);
    EXPECT_EQ(fenetre.traiterMessage(h, messageActivation, 1, 0), 0);
    EXPECT_TRUE(systeme.journal.empty());

    PoigneeFenetre enfant = systeme.creerEnfant();
    fenetre.definirContenuEnfant(enfant);
    EXPECT_EQ(SystemeFactice::fenetre(enfant)->parent, h);
    EXPECT_EQ(SystemeFactice::fenetre(enfant)->rectangle, (RectangleFenetre{0, 0, 800, 600}));
    EXPECT_EQ(systeme.focus, enfant);
    EXPECT_EQ(systeme.journal, (std::vector<std::string>{"parent", "deplacer+repeindre", "focus"}));

    // WM_SIZE: the child over the new client area, repainted.
    SystemeFactice::fenetre(h)->rectangle = {0, 0, 1024, 700};
    systeme.journal.clear();
    EXPECT_EQ(fenetre.traiterMessage(h, messageTaille, 0, 0), 0);
    EXPECT_EQ(SystemeFactice::fenetre(enfant)->rectangle, (RectangleFenetre{0, 0, 1024, 700}));
    EXPECT_EQ(systeme.journal, std::vector<std::string>{"deplacer+repeindre"});

    // WM_ACTIVATE: focus to the child.
    systeme.focus = nullptr;
    EXPECT_EQ(fenetre.traiterMessage(h, messageActivation, 1, 0), 0);
    EXPECT_EQ(systeme.focus, enfant);

    // WM_DPICHANGED: the suggested rectangle.
    RectangleFenetre suggere{20, 30, 20 + 1600, 30 + 900};
    EXPECT_EQ(fenetre.traiterMessage(h, messageChangementDpi, 0x00780078, reinterpret_cast<std::intptr_t>(&suggere)), 0);
    EXPECT_EQ(SystemeFactice::fenetre(h)->rectangle, suggere);

    // WM_DWMCOLORIZATIONCOLORCHANGED: the theme again.
    systeme.themes.clear();
    EXPECT_EQ(fenetre.traiterMessage(h, messageChangementCouleurs, 0, 0), 0);
    EXPECT_EQ(systeme.themes, std::vector<PoigneeFenetre>{h});

    // Anything else: the default procedure, its result returned.
    EXPECT_EQ(fenetre.traiterMessage(h, 0x000C, 5, 6), 77);
    ASSERT_EQ(systeme.parDefaut.size(), 1u);
    EXPECT_EQ(systeme.parDefaut[0].fenetre, h);
    EXPECT_EQ(systeme.parDefaut[0].message, 0x000Cu);
    EXPECT_EQ(systeme.parDefaut[0].wparam, 5u);
    EXPECT_EQ(systeme.parDefaut[0].lparam, 6);
    EXPECT_TRUE(systeme.quitter.empty());
}

TEST(Win32Window, DestructionQuitterEtClasse)
{
    SystemeFactice systeme;
    auto premiere = std::make_unique<FenetreEssai>(systeme);
    auto seconde = std::make_unique<FenetreEssai>(systeme);
    ASSERT_TRUE(premiere->creer("un", {0, 0}, {100, 100}));
    ASSERT_TRUE(seconde->creer("deux", {0, 0}, {100, 100}));

    // Closed by the user without quit on close: no quit message.
    PoigneeFenetre h = premiere->poignee();
    const int destructions = premiere->destructions;
    premiere->traiterMessage(h, messageFermeture, 0, 0);
    EXPECT_TRUE(SystemeFactice::fenetre(h)->detruite);
    EXPECT_EQ(premiere->poignee(), nullptr);
    EXPECT_EQ(premiere->destructions, destructions + 1);
    EXPECT_TRUE(systeme.quitter.empty());
    EXPECT_FALSE(contient(systeme.journal, "desinscrire"));

    // With quit on close: PostQuitMessage(0).
    seconde->definirQuitterALaFermeture(true);
    seconde->traiterMessage(seconde->poignee(), messageFermeture, 0, 0);
    EXPECT_EQ(systeme.quitter, std::vector<int>{0});

    // The class goes with the last live object.
    premiere.reset();
    EXPECT_TRUE(Win32Window::classeInscrite());
    seconde.reset();
    EXPECT_FALSE(Win32Window::classeInscrite());
}

TEST(Win32Window, ClasseDesinscriteApresLaFenetre)
{
    // Destroyed with the object: WM_DESTROY comes while the window still
    // exists, so unregistering waits until it is gone.
    SystemeFactice systeme;
    {
        FenetreEssai fenetre(systeme);
        ASSERT_TRUE(fenetre.creer("essai", {0, 0}, {100, 100}));
        fenetre.definirQuitterALaFermeture(true);
    }
    EXPECT_FALSE(Win32Window::classeInscrite());
    EXPECT_GE(std::count(systeme.journal.begin(), systeme.journal.end(), "desinscrire"), 1);
}

// ---- FenetreHote over a fake engine -----------------------------------------

struct RegistraireGreffon {
    std::string nom;
};

namespace {

class MoteurFactice : public MoteurVue {
public:
    std::optional<ResultatMessage> traiterMessageNiveauSuperieur(PoigneeFenetre, std::uint32_t message, std::uintptr_t,
                                                                 std::intptr_t) override
    {
        offerts.push_back(message);
        if (message == messageGere)
            return 42;
        return std::nullopt;
    }
    void rechargerPolicesSysteme() override { ++polices; }
    void definirRappelImageSuivante(std::function<void()> rappel) override { rappel_ = std::move(rappel); }
    RegistraireGreffon* registraire(const char* nom) override
    {
        auto& r = registraires_[nom];
        if (!r)
            r = std::make_unique<RegistraireGreffon>(RegistraireGreffon{nom});
        return r.get();
    }
    void image()
    {
        if (auto r = std::exchange(rappel_, nullptr))
            r();
    }
    bool rappelEnAttente() const { return bool(rappel_); }

    std::uint32_t messageGere = 0x0400 + 9;
    std::vector<std::uint32_t> offerts;
    int polices = 0;

private:
    std::function<void()> rappel_;
    std::map<std::string, std::unique_ptr<RegistraireGreffon>> registraires_;
};

struct EtatControleur {
    bool detruit = false;
    bool champVideALaDestruction = false;
    int redessins = 0;
    bool rappelAuRedessin = false;
};

class ControleurFactice : public ControleurVue {
public:
    ControleurFactice(SystemeFactice& systeme, bool avecMoteur, bool avecVue, EtatControleur& etat,
                      const FenetreHote*& fenetre)
        : etat_(etat), fenetre_(fenetre)
    {
        if (avecMoteur)
            moteur_ = std::make_unique<MoteurFactice>();
        if (avecVue)
            vue_ = systeme.creerEnfant();
    }
    ~ControleurFactice() override
    {
        etat_.detruit = true;
        etat_.champVideALaDestruction = fenetre_ && fenetre_->controleur() == nullptr;
    }
    MoteurVue* moteur() override { return moteur_.get(); }
    PoigneeFenetre fenetreVue() override { return vue_; }
    void forcerRedessin() override
    {
        ++etat_.redessins;
        etat_.rappelAuRedessin = moteur_ && moteur_->rappelEnAttente();
    }
    MoteurFactice* moteurFactice() { return moteur_.get(); }

private:
    std::unique_ptr<MoteurFactice> moteur_;
    PoigneeFenetre vue_ = nullptr;
    EtatControleur& etat_;
    const FenetreHote*& fenetre_;
};

class EmbarquementFactice : public EmbarquementMoteur {
public:
    explicit EmbarquementFactice(SystemeFactice& systeme) : systeme_(systeme) {}
    std::unique_ptr<ControleurVue> creerControleur(int largeur, int hauteur, const ProjetApplication& projet) override
    {
        tailles.push_back({largeur, hauteur});
        arguments = projet.argumentsEntree;
        bibliotheque = projet.bibliotheque.generic_string();
        if (!creerControleurs)
            return nullptr;
        auto c = std::make_unique<ControleurFactice>(systeme_, avecMoteur, avecVue, etat, fenetre);
        dernier = c.get();
        return c;
    }
    void resynchroniserSorties() override {}

    bool creerControleurs = true;
    bool avecMoteur = true;
    bool avecVue = true;
    EtatControleur etat;
    const FenetreHote* fenetre = nullptr;
    ControleurFactice* dernier = nullptr;
    std::vector<TailleFenetre> tailles;
    std::vector<std::string> arguments;
    std::string bibliotheque;

private:
    SystemeFactice& systeme_;
};

std::vector<std::string> greffonsEnregistres;

void enregistrerEssai(RegistraireGreffon* r)
{
    greffonsEnregistres.push_back(r->nom);
}

const GreffonNatif greffonsEssai[] = {
    {"GreffonStockageSecurise", &enregistrerEssai},
    {"GreffonImpressionPdf", &enregistrerEssai},
    {"GreffonInformationsEcran", &enregistrerEssai},
    {"GreffonGestionFenetre", &enregistrerEssai},
};

} // namespace

TEST(FenetreHote, CreationAvecLeMoteur)
{
    SystemeFactice systeme;
    systeme.dpi = 120;
    EmbarquementFactice embarquement(systeme);
    greffonsEnregistres.clear();
    ProjetApplication projet("data");
    projet.argumentsEntree = {"\xc3\xa9t\xc3\xa9", ""};

    FenetreHote fenetre(systeme, embarquement, greffonsEssai, projet);
    embarquement.fenetre = &fenetre;
    ASSERT_TRUE(fenetre.creer("corvelle_desktop", {10, 10}, {1280, 720}));

    // A controller of the client area's size, on the project.
    ASSERT_EQ(embarquement.tailles.size(), 1u);
    EXPECT_EQ(embarquement.tailles[0].largeur, 1600);
    EXPECT_EQ(embarquement.tailles[0].hauteur, 900);
    EXPECT_EQ(embarquement.arguments, projet.argumentsEntree);
    EXPECT_EQ(embarquement.bibliotheque, "data/app");

    EXPECT_EQ(greffonsEnregistres, (std::vector<std::string>{"GreffonStockageSecurise", "GreffonImpressionPdf",
                                                            "GreffonInformationsEcran", "GreffonGestionFenetre"}));
    PoigneeFenetre vue = embarquement.dernier->fenetreVue();
    EXPECT_EQ(fenetre.contenuEnfant(), vue);
    EXPECT_EQ(SystemeFactice::fenetre(vue)->parent, fenetre.poignee());
    EXPECT_EQ(SystemeFactice::fenetre(vue)->rectangle, (RectangleFenetre{0, 0, 1600, 900}));

    // The redraw comes after the callback is set; the window waits for the frame.
    EXPECT_EQ(embarquement.etat.redessins, 1);
    EXPECT_TRUE(embarquement.etat.rappelAuRedessin);
    FenetreFactice* h = SystemeFactice::fenetre(fenetre.poignee());
    EXPECT_FALSE(h->visible);
    embarquement.dernier->moteurFactice()->image();
    EXPECT_TRUE(h->visible);
}

TEST(FenetreHote, MessagesOffertsAuMoteurDAbord)
{
    SystemeFactice systeme;
    EmbarquementFactice embarquement(systeme);
    FenetreHote fenetre(systeme, embarquement, greffonsEssai, ProjetApplication("data"));
    embarquement.fenetre = &fenetre;
    ASSERT_TRUE(fenetre.creer("corvelle_desktop", {10, 10}, {1280, 720}));
    MoteurFactice* moteur = embarquement.dernier->moteurFactice();
    PoigneeFenetre h = fenetre.poignee();

    // Handled by the engine: its result, nothing for the base handler.
    EXPECT_EQ(fenetre.traiterMessage(h, moteur->messageGere, 0, 0), 42);
    EXPECT_TRUE(systeme.parDefaut.empty());

    // WM_FONTCHANGE: the engine reloads the fonts, then the base handler.
    EXPECT_EQ(fenetre.traiterMessage(h, messageChangementPolices, 0, 0), 77);
    EXPECT_EQ(moteur->polices, 1);
    EXPECT_EQ(systeme.parDefaut.size(), 1u);
    EXPECT_EQ(moteur->offerts, (std::vector<std::uint32_t>{moteur->messageGere, messageChangementPolices}));

    // Closed: the field is emptied before the controller goes, then the
    // base handler alone answers WM_FONTCHANGE.
    fenetre.traiterMessage(h, messageFermeture, 0, 0);
    EXPECT_TRUE(embarquement.etat.detruit);
    EXPECT_TRUE(embarquement.etat.champVideALaDestruction);
    EXPECT_EQ(fenetre.controleur(), nullptr);
    EXPECT_EQ(fenetre.traiterMessage(nullptr, messageChangementPolices, 0, 0), 77);
}

TEST(FenetreHote, EchecsDuMoteur)
{
    struct Cas {
        bool controleur;
        bool moteur;
        bool vue;
    };
    const Cas cas[] = {{false, false, false}, {true, false, true}, {true, true, false}};
    for (const Cas& c : cas) {
        SystemeFactice systeme;
        EmbarquementFactice embarquement(systeme);
        embarquement.creerControleurs = c.controleur;
        embarquement.avecMoteur = c.moteur;
        embarquement.avecVue = c.vue;
        greffonsEnregistres.clear();
        {
            FenetreHote fenetre(systeme, embarquement, greffonsEssai, ProjetApplication("data"));
            EXPECT_FALSE(fenetre.creer("corvelle_desktop", {10, 10}, {1280, 720}));
            EXPECT_TRUE(greffonsEnregistres.empty());
            ASSERT_NE(fenetre.poignee(), nullptr);
            EXPECT_FALSE(SystemeFactice::fenetre(fenetre.poignee())->visible);
        }
        EXPECT_TRUE(systeme.fenetres.front().detruite);
        EXPECT_EQ(embarquement.etat.detruit, c.controleur);
    }
}
