/*
 * Gives the restaurant till's screens their shared amounts, status colours, field options, icons
 * and labels as inline functions that keep no state. Currency code, wording and error colour are
 * read from application-wide sources at the time of the call, so a text or label already built
 * does not follow a later change.
 */
#pragma once

// Helpers of the restaurant till page's files.

#include "restaurant/services/service_caisse_resto.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "core/langue/traduction.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QString>

namespace ecran_caisse_resto {

inline QString montantCaisse(double v)
{
    return formaterMontant(v) + u' ' + ContexteDevises::instance().codeBase();
}

// Statuses match exactly, case included. An unknown or empty status falls through to the last
// colour instead of failing.
inline QColor couleurStatutTable(const QString& s)
{
    if (s == u"libre")
        return QColor(0x4C, 0xAF, 0x50);
    if (s == u"occupee")
        return QColor(0xFF, 0x98, 0x00);
    if (s == u"en_preparation")
        return QColor(0xFF, 0x57, 0x22);
    if (s == u"prete")
        return QColor(0x21, 0x96, 0xF3);
    if (s == u"servie" || s == u"partiellement_servie")
        return QColor(0x00, 0x96, 0x88);
    if (s == u"a_encaisser")
        return QColor(0x9C, 0x27, 0xB0);
    if (s == u"inactive" || s == u"fusionnee")
        return QColor(0x9E, 0x9E, 0x9E);
    return QColor(0x60, 0x7D, 0x8B);
}

inline QString refusDroitTexte()
{
    return traduire(QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
}

inline OptionsChamp numerique(bool focus = false)
{
    OptionsChamp o;
    o.numerique = true;
    o.focus = focus;
    return o;
}

// The conditional binds looser than +, so the number joins the fallback alone: a table numbered 4
// and named "Terrasse" gives "Terrasse", and without a name "Table 4" before translation. A
// missing name is tested before it is dereferenced.
inline QString nomTable(const TableResto& t)
{
    return t.nom && !t.nom->isEmpty() ? *t.nom : traduire(QStringLiteral("Table ")) + t.numeroTable;
}

inline QIcon iconeCloche(const QColor& c)
{
    return iconeTraces(R"(<path d="M6 16V11a6 6 0 0 1 12 0v5l2 2H4z"/><path d="M10 20a2 2 0 0 0 4 0"/>)", c);
}

// Fork and knife.
inline QIcon iconeRestaurant(const QColor& c)
{
    return iconeTraces(R"(<path d="M7 3v7a2 2 0 0 0 4 0V3"/><path d="M9 3v18"/><path d="M17 21V3c-2 1-3 4-3 7v3h3"/>)", c);
}

inline QIcon iconeEpingle(const QColor& c)
{
    return iconeTraces(R"(<path d="M9 3h6l-1 6 3 3v2H7v-2l3-3z"/><path d="M12 14v7"/>)", c);
}

// A stock or a component's quantity, as the interface writes quantities.
inline QString nombreFiche(double v)
{
    return formaterQuantiteAffichee(v);
}

// The label is created without a parent: the caller must place it in a layout or give it one.
inline QLabel* texteFiche(const QString& texte, bool erreur = false)
{
    auto* l = new QLabel(texte);
    l->setWordWrap(true);
    if (erreur)
        l->setStyleSheet(QStringLiteral("color:%1;").arg(paletteCorvelle().erreur.name()));
    return l;
}

} // namespace ecran_caisse_resto
