// The host window on real Win32 windows: creation, DPI, the message table,
// the engine's view, full screen.
#include "moteur_factice_win.h"
#include "noyau/fenetre_hote.h"
#include "plateforme/plein_ecran_win.h"
#include "plateforme/systeme_fenetres_win.h"

#include <gtest/gtest.h>

namespace {

// The real window system, with the monitor's DPI imposed and the theme calls counted.
class SystemeEssai : public SystemeFenetresWin32 {
public:
    // Lets a case fix the DPI without a monitor of that density. The frame size is computed from
    // this answer, so a value set in dpiImpose before creer drives the scaling.
    unsigned dpiMoniteurPres(PointFenetre point) override
    {
        // Zero means nothing is imposed, and the real monitor is then asked.
        return dpiImpose ? dpiImpose : SystemeFenetresWin32::dpiMoniteurPres(point);
    }
    void appliquerTheme(PoigneeFenetre fenetre) override
    {
        // Counts, then still applies the real theme, so the window under test is treated as in
        // normal use.
        ++themesAppliques;
        SystemeFenetresWin32::appliquerTheme(fenetre);
    }
    unsigned dpiImpose = 0;
    int themesAppliques = 0;
};

// Makes the destruction hook observable. The constructors are inherited, so it is built from a
// window system just like Win32Window.
class FenetreEssai : public Win32Window {
public:
    using Win32Window::Win32Window;
    // Goes up each time the hook runs. It belongs to the object rather than to one HWND, so it
    // goes on counting when the same object creates another window.
    int destructions = 0;

protected:
    void surDestruction() override { ++destructions; }
};

// Screen coordinates, borders and title bar included. If the call fails the rectangle stays all
// zero, which makes a comparison with a real frame fail.
RECT rectangleFenetre(HWND h)
{
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

// Asks the system whether the host window class exists for this module. The tests use it to check
// that the class appears with the first window object and goes with the last.
bool classeEnregistree()
{
    WNDCLASSW classe{};
    return GetClassInfoW(GetModuleHandleW(nullptr), nomClasseFenetreHote, &classe) != 0;
}

// The child's rectangle in its parent's client coordinates.
RECT rectangleDansParent(HWND enfant)
{
    RECT r = rectangleFenetre(enfant);
    // A RECT is laid out as two POINTs, hence the cast and the count of 2: both corners are
    // converted in one call. HWND_DESKTOP as the source means the input is in screen coordinates.
    MapWindowPoints(HWND_DESKTOP, GetParent(enfant), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A client rectangle starts at 0,0, so right and bottom are also its width and height. The tests
// rely on that when they compare it with a child's rectangle or with a requested size.
RECT rectangleClient(HWND h)
{
    RECT r{};
    GetClientRect(h, &r);
    return r;
}

bool memeRectangle(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Written as left,top,right,bottom for failure messages, for example 12,12,1612,912.
std::string texte(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// True if a WM_QUIT was pending on this thread. PM_REMOVE consumes it, so a second call answers
// for a new quit only. The code is written only when a message was found, and the caller's
// variable is otherwise left as it was.
bool quitterEnAttente(WPARAM* code = nullptr)
{
    MSG m;
    if (!PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return false;
    if (code)
        *code = m.wParam;
    return true;
}

// Handles everything queued on this thread before a test looks for its own messages.
void viderFile()
{
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        // A quit left by earlier work is dropped here. Otherwise a later quitterEnAttente would
        // report it as coming from the window under test.
        if (m.message == WM_QUIT)
            continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

} // namespace

TEST(FenetreWin32, CreeeCacheeAuCadreEchelonne)
{
    struct Cas {
        unsigned dpi;
        RECT attendu;
    };
    // Position and size are both scaled by dpi / 96 and fractions are dropped. At 120 DPI, 10
    // becomes 12.5 and so 12, 1280 becomes 1600 and 720 becomes 900, which gives right = 12 + 1600
    // = 1612 and bottom = 12 + 900 = 912. At 144 DPI the same sums give 15 + 1920 and 15 + 1080.
    const Cas cas[] = {
        {96, {10, 10, 1290, 730}},
        {120, {12, 12, 1612, 912}},
        {144, {15, 15, 1935, 1095}},
    };
    for (const Cas& c : cas) {
        // A new system for each case restarts the theme counter at 0, so the count of 1 below
        // belongs to this creation alone.
        SystemeEssai systeme;
        systeme.dpiImpose = c.dpi;
        FenetreEssai fenetre(systeme);
        ASSERT_TRUE(fenetre.creer("corvelle_desktop", {10, 10}, {1280, 720}));
        HWND h = static_cast<HWND>(fenetre.poignee());
        EXPECT_TRUE(memeRectangle(rectangleFenetre(h), c.attendu)) << c.dpi << " dpi : " << texte(rectangleFenetre(h));
        EXPECT_FALSE(IsWindowVisible(h));
        // Masked, because the system may set further style bits; only the full overlapped set is
        // required.
        EXPECT_EQ(GetWindowLongPtrW(h, GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
        EXPECT_EQ(systeme.themesAppliques, 1);
    }
}

TEST(FenetreWin32, ClasseTitreIconeEtDpiDuSysteme)
{
    // Declared outside the inner block because the window refers to it. The block ends the
    // window's life, so the class can be checked afterwards.
    SystemeFenetresWin32 systeme;
    {
        FenetreEssai fenetre(systeme);
        // The two bytes are the UTF-8 form of U+00E9. The title read back as UTF-16 must hold that
        // one character, which proves the conversion.
        ASSERT_TRUE(fenetre.creer("corvelle_desktop \xc3\xa9", {10, 10}, {1280, 720}));
        HWND h = static_cast<HWND>(fenetre.poignee());
        wchar_t titre[64]{};
        GetWindowTextW(h, titre, 64);
        EXPECT_STREQ(titre, L"corvelle_desktop \u00e9");
        wchar_t classe[64]{};
        GetClassNameW(h, classe, 64);
        EXPECT_STREQ(classe, nomClasseFenetreHote);
        EXPECT_NE(GetClassLongPtrW(h, GCLP_HICON), 0);
        // With no class brush the system does not erase the background itself.
        EXPECT_EQ(GetClassLongPtrW(h, GCLP_HBRBACKGROUND), 0);
        // These two styles make a change of width or height repaint the whole client area.
        EXPECT_EQ(GetClassLongW(h, GCL_STYLE) & (CS_HREDRAW | CS_VREDRAW), UINT(CS_HREDRAW | CS_VREDRAW));

        // The monitor's real DPI (96 under a default desktop) scales the frame.
        const unsigned dpi = systeme.dpiMoniteurPres({10, 10});
        const RECT r = rectangleFenetre(h);
        // Same integer arithmetic as the scaling: multiply first, then divide, so that at 120 DPI
        // 1280 * 120 / 96 gives 1600.
        EXPECT_EQ(r.right - r.left, static_cast<LONG>(1280 * dpi / 96));
        EXPECT_TRUE(classeEnregistree());
    }
    EXPECT_FALSE(classeEnregistree());
}

TEST(FenetreWin32, TableDesMessages)
{
    SystemeEssai systeme;
    FenetreEssai fenetre(systeme);
    ASSERT_TRUE(fenetre.creer("essai", {10, 10}, {640, 480}));
    HWND h = static_cast<HWND>(fenetre.poignee());

    // Created at 10 x 10 on purpose: if it later matches the client area, the window must have
    // resized it.
    HWND enfant = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, h, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    // A second child that is not the window's content. Its only use is to hold the focus before
    // WM_ACTIVATE.
    HWND autre = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, h, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    // Adopting the content has three effects checked below: the parent is set, the child fills the
    // client area and it takes the keyboard focus.
    fenetre.definirContenuEnfant(enfant);
    EXPECT_EQ(GetParent(enfant), h);
    EXPECT_TRUE(memeRectangle(rectangleDansParent(enfant), rectangleClient(h)));
    EXPECT_EQ(GetFocus(), enfant);

    // WM_SIZE: the child follows the client area.
    SetWindowPos(h, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(memeRectangle(rectangleDansParent(enfant), rectangleClient(h))) << texte(rectangleDansParent(enfant));

    // WM_ACTIVATE: the child gets the keyboard focus back.
    SetFocus(autre);
    // Without this check the focus test below could pass simply because the focus had stayed on
    // the content child.
    ASSERT_EQ(GetFocus(), autre);
    EXPECT_EQ(SendMessageW(h, WM_ACTIVATE, WA_ACTIVE, 0), 0);
    EXPECT_EQ(GetFocus(), enfant);

    // WM_DPICHANGED: the suggested rectangle.
    RECT suggere{30, 40, 30 + 1600, 40 + 900};
    // The wParam carries the new DPI for both axes and the lParam points to the rectangle the
    // system proposes. SendMessageW returns after the handler is done, so pointing to a local is
    // fine here. The window must take exactly that rectangle, 1600 x 900 at 30,40.
    EXPECT_EQ(SendMessageW(h, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggere)), 0);
    EXPECT_TRUE(memeRectangle(rectangleFenetre(h), suggere)) << texte(rectangleFenetre(h));
    // The move also changes the client size, so the child has to follow as it does for WM_SIZE.
    EXPECT_TRUE(memeRectangle(rectangleDansParent(enfant), rectangleClient(h)));

    // WM_DWMCOLORIZATIONCOLORCHANGED: the theme again.
    const int avant = systeme.themesAppliques;
    EXPECT_EQ(SendMessageW(h, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0), 0);
    // Compared with the count taken just before, since creation has already applied the theme
    // once.
    EXPECT_EQ(systeme.themesAppliques, avant + 1);

    // Anything else: the default procedure.
    SendMessageW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"nouveau titre"));
    wchar_t titre[32]{};
    GetWindowTextW(h, titre, 32);
    EXPECT_STREQ(titre, L"nouveau titre");
}

TEST(FenetreWin32, AffichageFermetureEtQuitter)
{
    SystemeFenetresWin32 systeme;
    // Starts from an empty queue, because the quit checks below look at the whole thread and not
    // at one window.
    viderFile();
    {
        FenetreEssai fenetre(systeme);
        ASSERT_TRUE(fenetre.creer("essai", {10, 10}, {320, 200}));
        // The result tells whether the window was visible before the call, as ShowWindow does:
        // false for the first call, true for the second.
        EXPECT_FALSE(fenetre.afficher());
        EXPECT_TRUE(fenetre.afficher());
        EXPECT_TRUE(IsWindowVisible(static_cast<HWND>(fenetre.poignee())));

        // Without quit on close, closing posts no quit message.
        HWND h = static_cast<HWND>(fenetre.poignee());
        // The handle was copied beforehand because poignee() is null once the window is destroyed.
        SendMessageW(h, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(fenetre.poignee(), nullptr);
        // At least once: the test does not fix how many times the hook runs for one closing.
        EXPECT_GE(fenetre.destructions, 1);
        EXPECT_FALSE(quitterEnAttente());
        // The class stays while a Win32Window is alive.
        EXPECT_TRUE(classeEnregistree());

        // The same object can create a window again after its first one was closed.
        ASSERT_TRUE(fenetre.creer("essai", {10, 10}, {320, 200}));
        fenetre.definirQuitterALaFermeture(true);
        SendMessageW(static_cast<HWND>(fenetre.poignee()), WM_CLOSE, 0, 0);
        // Starts at a value other than the expected 0, so the check proves the code was really
        // read from the message.
        WPARAM code = 99;
        EXPECT_TRUE(quitterEnAttente(&code));
        EXPECT_EQ(code, 0u);
    }
    EXPECT_FALSE(classeEnregistree());
}

TEST(FenetreWin32, RecreationEtDeuxFenetres)
{
    SystemeFenetresWin32 systeme;
    // Held by pointer so that the test decides when each window object is destroyed.
    auto premiere = std::make_unique<FenetreEssai>(systeme);
    ASSERT_TRUE(premiere->creer("un", {10, 10}, {320, 200}));
    HWND ancienne = static_cast<HWND>(premiere->poignee());
    // Creating again on an object that still has a window replaces it: the old handle dies and the
    // object holds a new one.
    ASSERT_TRUE(premiere->creer("un bis", {10, 10}, {320, 200}));
    EXPECT_FALSE(IsWindow(ancienne));
    EXPECT_TRUE(IsWindow(static_cast<HWND>(premiere->poignee())));

    auto seconde = std::make_unique<FenetreEssai>(systeme);
    ASSERT_TRUE(seconde->creer("deux", {10, 10}, {320, 200}));
    // Destroying one of two objects must leave the class registered, as the other window still
    // uses it. Only the last one to go unregisters it.
    premiere.reset();
    EXPECT_TRUE(classeEnregistree());
    EXPECT_TRUE(IsWindow(static_cast<HWND>(seconde->poignee())));
    seconde.reset();
    EXPECT_FALSE(classeEnregistree());
    EXPECT_EQ(Win32Window::fenetresVivantes(), 0);
}

namespace {

// Shared by the test cases because the registration callback is a plain function pointer with no
// context to carry a log. Each test that uses it clears it first.
std::vector<std::string> journalGreffons;

void enregistrer(RegistraireGreffon* r)
{
    // A null registrar is logged as a question mark, so it shows up as a wrong name in the
    // comparison instead of crashing.
    journalGreffons.push_back(r ? r->nom : "?");
}

// The order counts: the log is compared with the same four names in the same sequence.
const GreffonNatif greffonsEssai[] = {
    {"GreffonStockageSecurise", &enregistrer},
    {"GreffonImpressionPdf", &enregistrer},
    {"GreffonInformationsEcran", &enregistrer},
    {"GreffonGestionFenetre", &enregistrer},
};

} // namespace

TEST(FenetreHoteWin32, VueDuMoteurEtPremiereImage)
{
    SystemeFenetresWin32 systeme;
    EmbarquementFacticeWin embarquement;
    journalGreffons.clear();
    ProjetApplication projet("data");
    // UTF-8 bytes for a three-letter word with accents; the embedder must receive the argument
    // list unchanged.
    projet.argumentsEntree = {"\xc3\xa9t\xc3\xa9"};
    {
        FenetreHote fenetre(systeme, embarquement, greffonsEssai, projet);
        ASSERT_TRUE(fenetre.creer("corvelle_desktop", {10, 10}, {1280, 720}));
        HWND h = static_cast<HWND>(fenetre.poignee());
        // A plain pointer taken from the fake. It is valid only until WM_CLOSE, after which the
        // test looks at the embedder's flag and at the saved view handle instead.
        ControleurFacticeWin* controleur = embarquement.dernier;
        ASSERT_NE(controleur, nullptr);

        // The controller is made at the client area's size, with the project.
        const RECT client = rectangleClient(h);
        ASSERT_EQ(embarquement.taillesDemandees.size(), 1u);
        // The client rectangle starts at 0,0, so right and bottom are the width and height asked
        // for.
        EXPECT_EQ(embarquement.taillesDemandees[0].largeur, client.right);
        EXPECT_EQ(embarquement.taillesDemandees[0].hauteur, client.bottom);
        EXPECT_EQ(embarquement.projetRecu, projet.argumentsEntree);

        EXPECT_EQ(journalGreffons, (std::vector<std::string>{"GreffonStockageSecurise", "GreffonImpressionPdf",
                                                             "GreffonInformationsEcran", "GreffonGestionFenetre"}));
        HWND vue = controleur->vue();
        EXPECT_EQ(GetParent(vue), h);
        EXPECT_NE(GetWindowLongPtrW(vue, GWL_STYLE) & WS_CHILD, 0);
        EXPECT_TRUE(memeRectangle(rectangleDansParent(vue), client));
        EXPECT_EQ(GetFocus(), vue);

        // Hidden until the engine's first frame; the redraw came after the callback was set.
        EXPECT_EQ(controleur->redessins, 1);
        // If the redraw were asked for first, a frame could arrive with no callback waiting and
        // the window would stay hidden.
        EXPECT_TRUE(controleur->rappelEnAttenteAuRedessin);
        EXPECT_FALSE(IsWindowVisible(h));
        // The fake produces its first frame, which runs the waiting callback and shows the window.
        controleur->moteurFactice()->rendreImage();
        EXPECT_TRUE(IsWindowVisible(h));

        // The engine sees each message first.
        MoteurFacticeWin* moteur = controleur->moteurFactice();
        // Tells the fake to claim one message and gives the result it should return.
        moteur->messageGere = WM_USER + 7;
        moteur->resultatGere = 42;
        // 42 is the engine's own result, so the window procedure hands it back instead of a result
        // of its own.
        EXPECT_EQ(SendMessageW(h, WM_USER + 7, 0, 0), 42);
        SendMessageW(h, WM_FONTCHANGE, 0, 0);
        // The font change reaches the engine in two ways: as a message offered to it, and as a
        // request to reload its fonts.
        EXPECT_EQ(moteur->rechargementsPolices, 1);
        EXPECT_EQ(moteur->messagesOfferts.back(), UINT(WM_FONTCHANGE));

        // Closing the window ends the engine and its view.
        SendMessageW(h, WM_CLOSE, 0, 0);
        EXPECT_TRUE(embarquement.controleurDetruit);
        // Checked through the saved handle, as the controller that supplied it no longer exists.
        EXPECT_FALSE(IsWindow(vue));
        EXPECT_EQ(fenetre.controleur(), nullptr);
        // Without a controller, WM_FONTCHANGE goes to the base handler only.
        EXPECT_EQ(fenetre.traiterMessage(nullptr, WM_FONTCHANGE, 0, 0), 0);
    }
    EXPECT_FALSE(classeEnregistree());
}

TEST(FenetreHoteWin32, EchecDuMoteurOuDeLaVue)
{
    // Each case turns off one of the two options and leaves the other on, so the two failures are
    // tested separately.
    const OptionsMoteurFactice echecs[] = {{false, true}, {true, false}};
    for (const OptionsMoteurFactice& options : echecs) {
        SystemeFenetresWin32 systeme;
        EmbarquementFacticeWin embarquement;
        embarquement.options = options;
        journalGreffons.clear();
        // Kept outside the block so that the handle can still be tested after the window object
        // has gone.
        HWND h = nullptr;
        {
            FenetreHote fenetre(systeme, embarquement, greffonsEssai, ProjetApplication("data"));
            EXPECT_FALSE(fenetre.creer("corvelle_desktop", {10, 10}, {1280, 720}));
            h = static_cast<HWND>(fenetre.poignee());
            // The hidden window stays until the object goes.
            EXPECT_TRUE(IsWindow(h));
            EXPECT_FALSE(IsWindowVisible(h));
            // Plugins are registered only after the engine and its view are ready, so a failed
            // creation leaves the log empty.
            EXPECT_TRUE(journalGreffons.empty());
        }
        EXPECT_FALSE(IsWindow(h));
        // The failed controller is released too and does not outlive the window object.
        EXPECT_TRUE(embarquement.controleurDetruit);
    }
}

TEST(PleinEcranWin32, EntreeEtSortie)
{
    SystemeFenetresWin32 systeme;
    FenetreEssai fenetre(systeme);
    ASSERT_TRUE(fenetre.creer("essai", {10, 10}, {640, 480}));
    fenetre.afficher();
    HWND h = static_cast<HWND>(fenetre.poignee());
    const RECT avant = rectangleFenetre(h);
    // Taken after the window is shown, and compared again at the end to prove that leaving full
    // screen restores the style.
    const LONG_PTR styleAvant = GetWindowLongPtrW(h, GWL_STYLE);

    EXPECT_FALSE(estPleinEcranWin32(h));
    definirPleinEcranWin32(h, true);
    EXPECT_TRUE(estPleinEcranWin32(h));
    MONITORINFO moniteur{};
    // GetMonitorInfoW requires the structure's size to be filled in before the call.
    moniteur.cbSize = sizeof(moniteur);
    GetMonitorInfoW(MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), &moniteur);
    // rcMonitor is the whole monitor, taskbar included, unlike the work area of a maximised
    // window.
    EXPECT_TRUE(memeRectangle(rectangleFenetre(h), moniteur.rcMonitor)) << texte(rectangleFenetre(h));
    EXPECT_EQ(GetWindowLongPtrW(h, GWL_STYLE) & WS_CAPTION, 0);
    EXPECT_NE(GetWindowLongPtrW(h, GWL_STYLE) & WS_POPUP, 0);

    definirPleinEcranWin32(h, true); // already: nothing changes
    EXPECT_TRUE(estPleinEcranWin32(h));

    definirPleinEcranWin32(h, false);
    EXPECT_FALSE(estPleinEcranWin32(h));
    // This also covers the repeated entry above: had it saved the frame again, the window would
    // return to the monitor's rectangle instead of the original one.
    EXPECT_TRUE(memeRectangle(rectangleFenetre(h), avant)) << texte(rectangleFenetre(h));
    // Visibility is left out of the comparison; every other style bit must be back.
    EXPECT_EQ(GetWindowLongPtrW(h, GWL_STYLE) & ~WS_VISIBLE, styleAvant & ~WS_VISIBLE);
}
