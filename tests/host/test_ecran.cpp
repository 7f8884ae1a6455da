// The real corvelle_desktop on an X server (xvfb-run): its window appears
// with its title and frame at the screen's scale, is grabbed from the screen,
// and closed as the window manager would close it; the program then returns 0.
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <cstdlib>
#include <optional>

namespace {

// Starts the program as a child process and watches it from outside, through a separate xcb
// connection. The helpers read atoms and properties, find a top-level window by title, and send it
// a close request. One routine strings them together: private environment, start, wait for a
// visible window, check frame and icon, grab the pixels, close, check the exit code. The two tests
// run it with different scale factors and expected frames. The test process must itself run on the
// xcb platform, as the grab goes through its own QScreen.
xcb_atom_t atome(xcb_connection_t* c, const char* nom)
{
    // The 0 asks the server to create the atom if it does not exist yet. The reply is allocated by
    // xcb and released here; a failed request gives a null reply and so XCB_ATOM_NONE.
    auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(nom)), nom), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

QByteArray propriete(xcb_connection_t* c, xcb_window_t f, xcb_atom_t nom, xcb_atom_t type)
{
    // Offset and length count 32-bit units, so at most 4096 bytes are read and a longer value is
    // cut. That is enough for a title and for telling whether an icon is present. A missing
    // property, or one of another type, gives an empty array.
    auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, f, nom, type, 0, 1024), nullptr);
    QByteArray v;
    if (r)
        v = QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    std::free(r);
    return v;
}

// The position is relative to the parent window; for a direct child of the root, that is the
// screen position.
struct FenetreX {
    xcb_window_t id = 0;
    QRect cadre;
    bool visible = false;
};

// The top-level window of that title, if any.
std::optional<FenetreX> chercher(xcb_connection_t* c, const QByteArray& titre)
{
    // Looks at the direct children of the first screen's root, where a top-level window stays as
    // long as no window manager puts it inside a frame of its own.
    const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto* arbre = xcb_query_tree_reply(c, xcb_query_tree(c, racine), nullptr);
    if (!arbre)
        return std::nullopt;
    std::optional<FenetreX> trouvee;
    const xcb_atom_t nomNet = atome(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atome(c, "UTF8_STRING");
    const xcb_window_t* enfants = xcb_query_tree_children(arbre);
    for (int i = 0; i < xcb_query_tree_children_length(arbre) && !trouvee; ++i) {
        const xcb_window_t f = enfants[i];
        // Tries the UTF-8 title first, then the older WM_NAME; either one may match.
        if (propriete(c, f, nomNet, utf8) != titre && propriete(c, f, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) != titre)
            continue;
        // The window can disappear between the tree query and these requests. A null reply then
        // leaves it out and the search goes on; free accepts null.
        auto* attributs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, f), nullptr);
        auto* geometrie = xcb_get_geometry_reply(c, xcb_get_geometry(c, f), nullptr);
        if (attributs && geometrie)
            trouvee = FenetreX{f, QRect(geometrie->x, geometrie->y, geometrie->width, geometrie->height),
                               attributs->map_state == XCB_MAP_STATE_VIEWABLE};
        std::free(attributs);
        std::free(geometrie);
    }
    std::free(arbre);
    return trouvee;
}

void demanderFermeture(xcb_connection_t* c, xcb_window_t f)
{
    // Zeroed first, so the unused data words of the event do not carry stray memory.
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = f;
    e.type = atome(c, "WM_PROTOCOLS");
    e.data.data32[0] = atome(c, "WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window, here the program under test.
    xcb_send_event(c, 0, f, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    // Requests wait in a local buffer; without the flush the close request might not leave while
    // the test waits for the exit.
    xcb_flush(c);
}

// Returns void because the ASSERT macros leave the function with a bare return.
void executer(const QString& facteurEchelle, const QRect& cadreAttendu, const QString& capture)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "à lancer sous xvfb-run avec QT_QPA_PLATFORM=xcb";
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(x), 0);

    // Declared before the process, so it is destroyed after it: the directory goes once the
    // program has stopped using it. Pointing HOME and the XDG directories here keeps the run apart
    // from the user's own settings.
    QTemporaryDir maison;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), maison.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), maison.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), maison.filePath(QStringLiteral("donnees")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), maison.filePath(QStringLiteral("cache")));
    // No keyring here: the store falls back to its file, at once.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Otherwise a value inherited from the shell would reach the program.
    env.remove(QStringLiteral("CORVELLE_DATA_DIR"));
    if (!facteurEchelle.isEmpty())
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), facteurEchelle);
    QProcess programme;
    programme.setProcessEnvironment(env);
    programme.start(QStringLiteral(CORVELLE_PROGRAMME));
    ASSERT_TRUE(programme.waitForStarted());

    std::optional<FenetreX> fenetre;
    QElapsedTimer chrono;
    chrono.start();
    // Ends when the window is viewable, after 60 seconds, or as soon as the program exits, so an
    // early crash is reported without the full delay.
    while (chrono.elapsed() < 60000 && programme.state() == QProcess::Running) {
        fenetre = chercher(x, "Corvelle");
        if (fenetre && fenetre->visible)
            break;
        // Serves as the pause between two searches and also lets QProcess update its state, since
        // no event loop runs here.
        programme.waitForFinished(50);
    }
    ASSERT_TRUE(fenetre && fenetre->visible) << "fenêtre non affichée ; sortie d'erreur :\n"
                                             << programme.readAllStandardError().constData();
    // Centred on the 2560×1600 screen of xvfb-run.
    EXPECT_EQ(fenetre->cadre.size(), cadreAttendu.size());
    // The size must match exactly, while the centre may be off by 2 pixels for rounding.
    EXPECT_NEAR(fenetre->cadre.center().x(), cadreAttendu.center().x(), 2);
    EXPECT_NEAR(fenetre->cadre.center().y(), cadreAttendu.center().y(), 2);
    // The program's icon.
    EXPECT_FALSE(propriete(x, fenetre->id, atome(x, "_NET_WM_ICON"), XCB_ATOM_CARDINAL).isEmpty());

    // Its content, once painted, as on the screen.
    QThread::msleep(1500);
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(fenetre->id).toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), cadreAttendu.size());
    QDir().mkpath(QStringLiteral(CORVELLE_CAPTURES));
    image.save(QDir(QStringLiteral(CORVELLE_CAPTURES)).filePath(capture));
    // One pixel in four each way: 320 × 180 = 57600 samples for a 1280 × 720 window. A window left
    // in a flat colour yields too few distinct values. Inside the loops, x is the column and hides
    // the connection.
    QSet<QRgb> couleurs;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            couleurs.insert(image.pixel(x, y));
    EXPECT_GT(couleurs.size(), 8) << "fenêtre vide";

    demanderFermeture(x, fenetre->id);
    ASSERT_TRUE(programme.waitForFinished(30000)) << "le programme ne s'est pas terminé à la fermeture";
    // Checked before the exit code, which means nothing after a crash.
    EXPECT_EQ(programme.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programme.exitCode(), 0) << programme.readAllStandardError().constData();
    EXPECT_FALSE(chercher(x, "corvelle_desktop"));
    xcb_disconnect(x);
}

} // namespace

TEST(EcranProgramme, FenetreA96Dpi)
{
    // Centred: (2560 - 1280) / 2 = 640 and (1600 - 720) / 2 = 440.
    executer(QString(), QRect(640, 440, 1280, 720), QStringLiteral("corvelle_desktop_96dpi.png"));
}

TEST(EcranProgramme, FenetreA144Dpi)
{
    // The factor enlarges the window in screen pixels: 1280 × 1.5 = 1920 and 720 × 1.5 = 1080,
    // hence (2560 - 1920) / 2 = 320 and (1600 - 1080) / 2 = 260.
    executer(QStringLiteral("1.5"), QRect(320, 260, 1920, 1080), QStringLiteral("corvelle_desktop_144dpi.png"));
}
