#pragma once

#include <QString>
#include <array>
#include <string_view>

// The application's enumerations, members in their order. TypeToast lives with
// the toasts (core/gestionnaire_toast.h), FormatExport with the table export
// (kit/tableau_export.h).

// Field types of the generic reference-table editors and payroll settings.
enum class TypeChamp { texte, entier, decimal, date, heure, choix, pays, booleen };
// Kinds of report parameter.
enum class TypeParam { date, annee, semaine, texte, choix };
// Looks of the tills' action buttons: cream, orange filled, orange outline, yellow, red, blue.
enum class TypeBouton { creme, orange, contour, jaune, rouge, bleu };
// Key kinds of the tills' keypad: digit, action, enter (green), clear (red).
enum class TypeTouche { chiffre, action, entrer, effacer };
// Styles of the status pills of lists.
enum class StylePilule { primaire, avertissement, danger, succes, secondaire, promo };

namespace enumerations_detail {
template <class E> struct Noms;
template <> struct Noms<TypeChamp> {
    static constexpr std::string_view type = "TypeChamp";
    static constexpr std::array<std::string_view, 8> membres{"texte", "entier", "decimal", "date",
                                                              "heure", "choix", "pays", "booleen"};
};
template <> struct Noms<TypeParam> {
    static constexpr std::string_view type = "TypeParam";
    static constexpr std::array<std::string_view, 5> membres{"date", "annee", "semaine", "texte", "choix"};
};
template <> struct Noms<TypeBouton> {
    static constexpr std::string_view type = "TypeBouton";
    static constexpr std::array<std::string_view, 6> membres{"creme", "orange", "contour", "jaune", "rouge", "bleu"};
};
template <> struct Noms<TypeTouche> {
    static constexpr std::string_view type = "TypeTouche";
    static constexpr std::array<std::string_view, 4> membres{"chiffre", "action", "entrer", "effacer"};
};
template <> struct Noms<StylePilule> {
    static constexpr std::string_view type = "StylePilule";
    static constexpr std::array<std::string_view, 6> membres{"primaire", "avertissement", "danger",
                                                              "succes", "secondaire", "promo"};
};
} // namespace enumerations_detail

// The member's name ("promo").
template <class E> QString nomMembre(E valeur)
{
    const std::string_view n = enumerations_detail::Noms<E>::membres.at(static_cast<std::size_t>(valeur));
    return QString::fromLatin1(n.data(), static_cast<qsizetype>(n.size()));
}

// The text form: the enumeration's name, "." and the member's name ("StylePilule.promo").
template <class E> QString texteEnumeration(E valeur)
{
    const std::string_view t = enumerations_detail::Noms<E>::type;
    return QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())) + u'.' + nomMembre(valeur);
}
