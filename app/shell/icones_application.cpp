/*
 * Keeps the line drawings of the application's icons as short SVG fragments in one table keyed by
 * name, and turns them into QIcon objects in a chosen colour. iconeApplication picks the fragment
 * and the colour, then leaves the drawing to iconeTraces. The two other public functions read the
 * same table, so a name added there is at once drawable, reported as known and listed. The table
 * is built on the first call to any of the three and does not change afterwards.
 */
#include "shell/icones_application.h"

#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <cmath>
#include <numbers>

namespace {

// A gear outline: 8 teeth around a hole.
QByteArray engrenage()
{
    // The path text is M, the first point, L, then the other 31 points as x y pairs. Pairs after L
    // need no letter of their own, since SVG repeats the last command.
    QByteArray d = "M";
    const int dents = 8;
    // Four points make one tooth and the gap after it, so 8 teeth take 32 points, 11.25 degrees
    // apart. With a count that is not a multiple of four, the outline would close in the middle of
    // a tooth.
    for (int i = 0; i < dents * 4; ++i) {
        // The half step back centres the first tooth on the horizontal axis: points 0 and 1 fall
        // at -5.625 and +5.625 degrees.
        const double a = (i - 0.5) * std::numbers::pi * 2 / (dents * 4);
        // Remainders 0 and 1 are the tip of a tooth at radius 9.2, remainders 2 and 3 the bottom
        // of the gap at 7.0. The slanted flanks come from joining point 1 to 2 and point 3 to 4.
        // Around the centre 12, the outline stays between 2.8 and 21.2.
        const double r = (i % 4 < 2) ? 9.2 : 7.0;
        // For i = 0 this adds "21.16 11.10". QByteArray::number writes a decimal point whatever
        // the user's locale; a comma would split one coordinate into two numbers in SVG path data.
        d += QByteArray::number(12 + r * std::cos(a), 'f', 2) + ' ' + QByteArray::number(12 + r * std::sin(a), 'f', 2) + ' ';
        if (i == 0)
            d += "L";
    }
    // trimmed drops the blank left by the last pair, and z closes the outline from point 31 back
    // to point 0. The hole is a circle of its own, not cut out of the outline.
    return R"(<path d=")" + d.trimmed() + R"(z"/><circle cx="12" cy="12" r="3"/>)";
}

// Maps an icon name to its SVG elements. Coordinates are laid out on a square from 0 to 24 centred
// on 12, and a new drawing has to keep that scale to match the others. Solid shapes, such as the
// triangle of arrow_drop_down, carry C as their fill in place of a real colour, because the colour
// is only chosen in iconeApplication.
const QHash<QString, QByteArray>& traces()
{
    // A local static is initialised once, on first use, even with several threads. Names must be
    // unique, since QHash keeps one value per key. Each raw string ends at the first closing
    // parenthesis followed by a quote, so an attribute ending in a parenthesis, such as a rotate
    // transform, would need another delimiter.
    static const QHash<QString, QByteArray> t = {
        {"dashboard", R"(<rect x="4" y="4" width="7" height="9" rx="1.5"/><rect x="13" y="4" width="7" height="5" rx="1.5"/><rect x="13" y="11" width="7" height="9" rx="1.5"/><rect x="4" y="15" width="7" height="5" rx="1.5"/>)"},
        {"event_available", R"(<rect x="4" y="5.5" width="16" height="14.5" rx="2"/><path d="M4 10h16M8 3.5v4M16 3.5v4M9 15l2 2 4-4"/>)"},
        {"calendar_today", R"(<rect x="4" y="5.5" width="16" height="14.5" rx="2"/><path d="M4 10h16M8 3.5v4M16 3.5v4"/><rect x="7.5" y="13" width="3.5" height="3.5" rx=".6" fill="C"/>)"},
        {"point_of_sale", R"(<rect x="6" y="3.5" width="9" height="5" rx="1"/><path d="M10.5 8.5V11M3.5 11h17l-1.2 9.5H4.7z M8 14.5h1M11.5 14.5h1M15 14.5h1M8 17.5h8"/>)"},
        {"restaurant", R"(<path d="M6 3v6.5A2.5 2.5 0 0 0 8.5 12v9M11 3v6.5A2.5 2.5 0 0 1 8.5 12M8.5 3v5.5M17.5 21V3c-2.2 1.4-3.5 4.2-3.5 7.5V14h3.5"/>)"},
        {"qr_code_2", R"(<rect x="4" y="4" width="6" height="6" rx=".8"/><rect x="14" y="4" width="6" height="6" rx=".8"/><rect x="4" y="14" width="6" height="6" rx=".8"/><path d="M14 14h2.5v2.5H14zM17.5 17.5H20V20h-2.5zM14 20h1.5M20 14v1.5"/>)"},
        {"soup_kitchen", R"(<path d="M3.5 12h17a8.5 8 0 0 1-17 0z M9 20.5h6 M9 3.5c-1 1.5 1 2.5 0 4.5M12.5 3.5c-1 1.5 1 2.5 0 4.5M16 3.5c-1 1.5 1 2.5 0 4.5"/>)"},
        {"assignment_return", R"(<rect x="5" y="4.5" width="14" height="16" rx="2"/><path d="M9 3h6v3H9z M15.5 13.5H9M11.5 11L9 13.5l2.5 2.5"/>)"},
        {"event_seat", R"(<path d="M7.5 4h9a1 1 0 0 1 1 1v7h-11V5a1 1 0 0 1 1-1z M4.5 12h15v3.5h-15z M7 15.5V20M17 15.5V20"/>)"},
        {"table_restaurant", R"(<path d="M3 8h18l-2 3H5z M7 11v9M17 11v9M7 15.5h10"/>)"},
        {"local_shipping", R"(<path d="M2.5 6h11v10h-11z M13.5 9.5h4l3 3.5v3h-7"/><circle cx="6.5" cy="17.5" r="1.8"/><circle cx="17" cy="17.5" r="1.8"/>)"},
        {"request_quote", R"(<path d="M6 3h8l4 4v14H6z M14 3v4h4 M13.8 11h-2.5a1.3 1.3 0 0 0 0 2.6h1.4a1.3 1.3 0 0 1 0 2.6H10M12 9.6V11M12 16.2v1.3"/>)"},
        {"groups", R"(<circle cx="12" cy="8" r="3"/><path d="M6.5 19c0-3 2.5-5 5.5-5s5.5 2 5.5 5"/><circle cx="5.5" cy="9.5" r="2"/><circle cx="18.5" cy="9.5" r="2"/><path d="M2 18c0-2 1.5-3.5 3.5-3.5M22 18c0-2-1.5-3.5-3.5-3.5"/>)"},
        {"speed", R"(<path d="M4.5 18a8.5 8.5 0 1 1 15 0"/><path d="M12 14l4-5"/><circle cx="12" cy="14" r="1.3" fill="C"/>)"},
        {"savings", R"(<path d="M5 11.5C5 8 8.2 5.5 12 5.5c2.2 0 4.2.8 5.5 2.2H20v3.6l-1.7 1A6.5 6.5 0 0 1 15.5 16.5V20h-3v-2h-2v2h-3v-3.4A6.4 6.4 0 0 1 5 11.5z M9.5 8.8h3"/><circle cx="15.5" cy="10.8" r=".6" fill="C"/><path d="M5 11.5c-1.3 0-2-.8-2-2"/>)"},
        {"checklist", R"(<path d="M3.5 6.5L5 8l2.5-2.5M3.5 13.5L5 15l2.5-2.5M11 7h9.5M11 14h9.5M4 19.5h3.5M11 19.5h9.5"/>)"},
        {"flag", R"(<path d="M5.5 21V3.5M5.5 4.5h11.5l-2.2 4 2.2 4H5.5"/>)"},
        {"beach_access", R"(<path d="M3.5 11.5a8.5 8.5 0 0 1 17 0z M12 11.5v7.5a2 2 0 0 1-4 0"/>)"},
        {"schedule", R"(<circle cx="12" cy="12" r="8.5"/><path d="M12 7.5V12l3 2"/>)"},
        {"payments", R"(<rect x="2.5" y="6" width="19" height="12" rx="2"/><circle cx="12" cy="12" r="2.5"/><path d="M6 9.5v5M18 9.5v5"/>)"},
        {"receipt_long", R"(<path d="M6 3h12v18l-2-1.5-2 1.5-2-1.5-2 1.5-2-1.5-2 1.5z M9 8h6M9 12h6M9 16h4"/>)"},
        {"receipt", R"(<path d="M6 3l2 1.5L10 3l2 1.5L14 3l2 1.5L18 3v18l-2-1.5-2 1.5-2-1.5-2 1.5-2-1.5L6 21z M9 9h6M9 13h6M9 17h3"/>)"},
        {"tune", R"(<path d="M4 7h9M17 7h3M4 17h3M11 17h9M15 4.8v4.4M9 14.8v4.4"/>)"},
        {"school", R"(<path d="M2.5 9.5L12 5l9.5 4.5L12 14z M6.5 11.5v4.2c1.5 1.5 3.5 2.3 5.5 2.3s4-.8 5.5-2.3v-4.2M21.5 9.5v5"/>)"},
        {"person_search", R"(<circle cx="10" cy="8" r="3.5"/><path d="M3.5 19.5c0-3.5 3-6 6.5-6"/><circle cx="16.5" cy="16" r="2.8"/><path d="M18.5 18l2.5 2.5"/>)"},
        {"assured_workload", R"(<path d="M12 3l7 3v5c0 4.5-3 8-7 10-4-2-7-5.5-7-10V6z M9 12l2 2 4-4"/>)"},
        {"insights", R"(<path d="M3.5 17.5l5-5.5 4 3 7.5-8"/><circle cx="8.5" cy="12" r="1" fill="C"/><circle cx="12.5" cy="15" r="1" fill="C"/><path d="M17 3v3M15.5 4.5h3"/>)"},
        {"badge", R"(<rect x="3" y="6" width="18" height="14" rx="2"/><path d="M10 6V4h4v2"/><circle cx="9" cy="12" r="2"/><path d="M6 17c.5-1.6 1.6-2.4 3-2.4s2.5.8 3 2.4M14.5 11.5h3.5M14.5 15h3.5"/>)"},
        {"apartment", R"(<path d="M4 21V5h9v16 M13 10h7v11 M2.5 21h19 M7 8.5h1M10 8.5h1M7 12h1M10 12h1M7 15.5h1M10 15.5h1M16 13.5h1M16 17h1"/>)"},
        {"key", R"(<circle cx="8" cy="15" r="4"/><path d="M11 12l8.5-8.5M16.5 6.5l2.5 2.5M14 9l2 2"/>)"},
        {"real_estate_agent", R"(<path d="M3 11.5L12 4l9 7.5M5.5 9.5V20h13V9.5"/><circle cx="12" cy="13" r="2"/><path d="M12 15v4M12 17.2h1.6"/>)"},
        {"home", R"(<path d="M3.5 11L12 4l8.5 7M6 9.5V20h4.5v-5.5h3V20H18V9.5"/>)"},
        {"build_circle", R"(<circle cx="12" cy="12" r="9"/><path d="M14.6 8.1a2.8 2.8 0 0 0-3.7 3.7l-3.6 3.6 1.3 1.3 3.6-3.6a2.8 2.8 0 0 0 3.7-3.7l-1.6 1.6-1.4-.3-.3-1.4z"/>)"},
        {"directions_car", R"(<path d="M4 16.5v-4l2-5.5h12l2 5.5v4z M4 12.5h16 M5.5 16.5V19H8v-2.5M16 16.5V19h2.5v-2.5"/><circle cx="8" cy="14.5" r=".7" fill="C"/><circle cx="16" cy="14.5" r=".7" fill="C"/>)"},
        {"sell", R"(<path d="M3.5 12.5V4.5h8l9 9-8 8z"/><circle cx="8" cy="9" r="1.4"/>)"},
        {"local_offer", R"(<path d="M11.5 3.5h9v9L12 21l-9-9z"/><circle cx="16.3" cy="7.7" r="1.4"/>)"},
        {"label_outline", R"(<path d="M3.5 7h12l5 5-5 5h-12z"/>)"},
        {"gavel", R"(<path d="M14 3.5l6.5 6.5M10.5 7l6.5 6.5M12.2 5.3l-3.5 3.5 6.5 6.5 3.5-3.5M11.8 12.2L4 20M12 20.5h8.5"/>)"},
        {"history_edu", R"(<path d="M6 4h11a2 2 0 0 1 2 2v11.5a2.5 2.5 0 0 1-5 0V16H4v1.5A2.5 2.5 0 0 0 6.5 20h10M6 4v12M9.5 8h6M9.5 11.5h6"/>)"},
        {"assignment", R"(<rect x="5" y="4.5" width="14" height="16" rx="2"/><path d="M9 3h6v3H9z M8.5 11h7M8.5 14.5h7M8.5 18h4"/>)"},
        {"assignment_ind", R"(<rect x="5" y="4.5" width="14" height="16" rx="2"/><path d="M9 3h6v3H9z"/><circle cx="12" cy="11.5" r="2.2"/><path d="M8 18c.6-2 2.1-3 4-3s3.4 1 4 3"/>)"},
        {"account_tree", R"(<rect x="3" y="4" width="6" height="5" rx="1"/><rect x="15" y="4" width="6" height="5" rx="1"/><rect x="15" y="15" width="6" height="5" rx="1"/><path d="M9 6.5h6M12 6.5v11h3"/>)"},
        {"ramen_dining", R"(<path d="M3.5 12h17a8.5 8 0 0 1-17 0z M9 20.5h6 M12 3.5l9 1.5M12 8l9-1.5"/>)"},
        {"menu_book", R"(<path d="M12 6.5C10 5 7 4.5 3.5 5v13c3.5-.5 6.5 0 8.5 1.5 2-1.5 5-2 8.5-1.5V5c-3.5-.5-6.5 0-8.5 1.5zM12 6.5v13"/>)"},
        {"inventory_2", R"(<rect x="3" y="4" width="18" height="5" rx="1"/><path d="M4.5 9v11h15V9 M10 13h4"/>)"},
        {"category", R"(<path d="M12 3l4.5 7.5h-9z"/><circle cx="7" cy="17" r="3.5"/><rect x="13.5" y="13.5" width="7" height="7" rx="1"/>)"},
        {"rule_folder", R"(<path d="M3 6.5A1.5 1.5 0 0 1 4.5 5H9l2 2h8.5A1.5 1.5 0 0 1 21 8.5v9a1.5 1.5 0 0 1-1.5 1.5h-15A1.5 1.5 0 0 1 3 17.5z M8.5 13l2 2 4-4"/>)"},
        {"price_change", R"(<rect x="2.5" y="5" width="19" height="14" rx="2"/><path d="M8 15V9M5.8 11.2L8 9l2.2 2.2M16 9v6M13.8 12.8L16 15l2.2-2.2"/>)"},
        {"swap_vert", R"(<path d="M8 19V5M4.5 8.5L8 5l3.5 3.5M16 5v14M12.5 15.5L16 19l3.5-3.5"/>)"},
        {"remove_circle_outline", R"(<circle cx="12" cy="12" r="8.5"/><path d="M8 12h8"/>)"},
        {"warehouse", R"(<path d="M3 20V8.5L12 4l9 4.5V20 M7 20v-8h10v8 M7 14.5h10M7 17h10"/>)"},
        {"language", R"(<circle cx="12" cy="12" r="8.5"/><path d="M3.5 12h17M12 3.5c2.5 2.5 3.5 5.5 3.5 8.5s-1 6-3.5 8.5c-2.5-2.5-3.5-5.5-3.5-8.5s1-6 3.5-8.5z"/>)"},
        {"store_mall_directory", R"(<path d="M4 4.5h16l1 4.5H3z M4.5 11.5V20h15v-8.5 M9.5 20v-5h5v5 M3 9c0 1.4 1.3 2.5 3 2.5S9 10.4 9 9c0 1.4 1.3 2.5 3 2.5S15 10.4 15 9c0 1.4 1.3 2.5 3 2.5S21 10.4 21 9"/>)"},
        {"people_outline", R"(<circle cx="9" cy="8.5" r="3"/><path d="M3 19c0-3.3 2.7-5.5 6-5.5s6 2.2 6 5.5"/><circle cx="16.5" cy="9" r="2.5"/><path d="M16 13.5c2.8 0 5 1.9 5 4.8"/>)"},
        {"person", R"(<circle cx="12" cy="8" r="3.8"/><path d="M4.5 20c.6-3.9 3.7-6.2 7.5-6.2s6.9 2.3 7.5 6.2"/>)"},
        {"account_balance", R"(<path d="M3 9l9-5 9 5z M5.5 9v9M9.8 9v9M14.2 9v9M18.5 9v9M3 20.5h18"/>)"},
        {"account_balance_wallet", R"(<path d="M4 6.5A2.5 2.5 0 0 1 6.5 4H18v3 M4 6.5V18a2 2 0 0 0 2 2h14V7H6.5A2.5 2.5 0 0 1 4 6.5z M20 11h-4a2 2 0 0 0 0 4h4"/><circle cx="16" cy="13" r=".6" fill="C"/>)"},
        {"fact_check", R"(<rect x="3" y="4.5" width="18" height="15" rx="2"/><path d="M6.5 9.5h4M6.5 13h4M6.5 16.5h4M13.5 12.5l1.8 1.8 3.2-3.6"/>)"},
        {"bar_chart", R"(<path d="M5.5 19V11M10 19V5M14.5 19v-7M19 19V8M3 20.5h18"/>)"},
        {"admin_panel_settings", R"(<path d="M12 3l7.5 3v5.5c0 4.5-3.2 8-7.5 9.8-4.3-1.8-7.5-5.3-7.5-9.8V6z"/><circle cx="12" cy="10" r="2.2"/><path d="M8.3 16c.8-1.6 2.1-2.4 3.7-2.4s2.9.8 3.7 2.4"/>)"},
        {"backup", R"(<path d="M7 18.5a4.5 4.5 0 0 1-.5-9 6 6 0 0 1 11.4 1.6 3.7 3.7 0 0 1-.4 7.4z M12 16v-5.5M9.5 13l2.5-2.5 2.5 2.5"/>)"},
        {"settings", engrenage()},
        {"menu", R"(<path d="M4 7h16M4 12h16M4 17h16"/>)"},
        {"add", R"(<path d="M12 5v14M5 12h14"/>)"},
        {"arrow_drop_down", R"(<path d="M7 10l5 5 5-5z" fill="C"/>)"},
        {"notifications", R"(<path d="M6 16.5V11a6 6 0 0 1 12 0v5.5l1.5 1.5h-15z M10 20.5a2 2 0 0 0 4 0"/>)"},
        {"logout", R"(<path d="M14 4.5H6.5A1.5 1.5 0 0 0 5 6v12a1.5 1.5 0 0 0 1.5 1.5H14 M10.5 12H20M16.5 8.5L20 12l-3.5 3.5"/>)"},
        {"storage", R"(<ellipse cx="12" cy="6" rx="7.5" ry="2.8"/><path d="M4.5 6v12c0 1.5 3.4 2.8 7.5 2.8s7.5-1.3 7.5-2.8V6 M4.5 12c0 1.5 3.4 2.8 7.5 2.8s7.5-1.3 7.5-2.8"/>)"},
        {"search", R"(<circle cx="10.5" cy="10.5" r="6"/><path d="M15 15l5 5"/>)"},
        {"phone_android", R"(<rect x="6.5" y="2.5" width="11" height="19" rx="2"/><path d="M10.5 18.5h3"/>)"},
        {"expand_less", R"(<path d="M6.5 14.5L12 9l5.5 5.5"/>)"},
        {"expand_more", R"(<path d="M6.5 9.5L12 15l5.5-5.5"/>)"},
        {"circle", R"(<circle cx="12" cy="12" r="3" fill="C"/>)"},
        {"check", R"(<path d="M5 12.5l4.5 4.5L19 7.5"/>)"},
    };
    return t;
}

} // namespace

// A name outside the table still yields an icon, so a misspelt name shows on screen without any
// error. The lookup is exact, case included: "dashboard" is found, "Dashboard" is not.
QIcon iconeApplication(const QString& nom, const QColor& couleur)
{
    // The default argument QColor() is invalid, which is how a caller asks for the theme colour.
    // The palette is read on each call, so the icon gets the theme in force when it is made.
    const QColor c = couleur.isValid() ? couleur : paletteCorvelle().surSurfaceVariante;
    // value gives an empty array for an absent name and does not add it to the table. t is a copy,
    // so replacing or moving it leaves the entry intact.
    QByteArray t = traces().value(nom);
    // Empty can stand for unknown because no entry of the table is empty.
    if (t.isEmpty())
        t = R"(<rect x="5" y="5" width="14" height="14" rx="3"/>)";
    return iconeTraces(std::move(t), c, 1.8);
}

// Lets a caller tell a real drawing from the fallback square, which iconeApplication does not
// signal.
bool iconeApplicationConnue(const QString& nom)
{
    return traces().contains(nom);
}

QStringList nomsIconesApplication()
{
    // keys follows the order of the hash, which can differ from one run to the next; sorting makes
    // the list stable. The order goes by character code: account_balance, account_balance_wallet,
    // account_tree.
    QStringList n = traces().keys();
    n.sort();
    return n;
}
