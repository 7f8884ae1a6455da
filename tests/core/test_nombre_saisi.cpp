/*
 * Feeds typed numbers to lireNombreSaisi and compares the refusal text with the bounds of the
 * target column. A column is named as table.column, and its type decides the range, the rounding
 * and the digits quoted in the message. Hostile amounts then go through both entry points, as text
 * through lireNombreSaisi and as a number through verifierNombre.
 */
#include "core/donnees/erreur_metier.h"
#include "core/donnees/nombre_saisi.h"

#include "support/montants_hostiles.h"

#include <gtest/gtest.h>

namespace {

// Turns the exception into a comparable value: the message when the number is refused, a null
// string when it is accepted. Only ErreurMetier is caught, so an exception of another type still
// fails the test.
QString refusSaisi(const QString& texte, const QString& colonne)
{
    try {
        lireNombreSaisi(texte, QStringLiteral("Le prix"), colonne);
    } catch (const ErreurMetier& e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(NombreSaisi, BornesDeLaColonne)
{
    // produits.prixachatht is DECIMAL(15,2); mouvements.id BIGINT UNSIGNED; produits.temps_preparation_minutes INT.
    struct Cas {
        const char* texte;
        const char* colonne;
        const char* refus; // empty: accepted
    };
    // DECIMAL(15,2) leaves 13 digits before the point: 9999999999999.999 rounds to
    // 10000000000000.00, which has 14. For the unsigned BIGINT, 1e19 is above the signed 64-bit
    // maximum of about 9.22e18 but below 18446744073709551615, so it must pass.
    const Cas cas[] = {
        {"12 500,49", "produits.prixachatht", ""},
        {"9999999999999.99", "produits.prixachatht", ""},
        {"-9999999999999.99", "produits.prixachatht", ""},
        // Rounded to the column's cents it no longer fits.
        {"9999999999999.999", "produits.prixachatht", "Le prix dépasse la valeur maximale autorisée (9999999999999,99)."},
        {"10000000000000", "produits.prixachatht", "Le prix dépasse la valeur maximale autorisée (9999999999999,99)."},
        {"-1e13", "produits.prixachatht", "Le prix est en dessous de la valeur minimale autorisée (-9999999999999,99)."},
        {"2147483647", "produits.temps_preparation_minutes", ""},
        {"2147483648", "produits.temps_preparation_minutes", "Le prix dépasse la valeur maximale autorisée (2147483647)."},
        {"-1", "mouvements.id", "Le prix est en dessous de la valeur minimale autorisée (0)."},
        // The bound is written from the column's digits, which a double cannot hold.
        {"1e16", "im_reservations.montant_total", "Le prix dépasse la valeur maximale autorisée (9999999999999999,99)."},
        {"1e19", "mouvements.id", ""},
        {"2e19", "mouvements.id", "Le prix dépasse la valeur maximale autorisée (18446744073709551615)."},
        {"", "produits.prixachatht", "Le prix doit être un nombre."},
        {"12abc", "produits.prixachatht", "Le prix doit être un nombre."},
        // A column the schema lacks only refuses non-finite values.
        {"1e300", "inconnue.colonne", ""},
        {"nan", "inconnue.colonne", "Le prix doit être un nombre."},
    };
    // The messages hold accented letters and need UTF-8 decoding; a null and an empty QString
    // compare equal, so accepted rows match "".
    for (const Cas& c : cas)
        EXPECT_EQ(refusSaisi(QString::fromUtf8(c.texte), QString::fromLatin1(c.colonne)), QString::fromUtf8(c.refus))
            << c.texte << " " << c.colonne;
    for (const MontantHostile& h : montantsHostiles) {
        EXPECT_TRUE(estRefusMontant(refusSaisi(QString::fromLatin1(h.texte), QStringLiteral("produits.prixachatht")),
                                    QStringLiteral("Le prix")))
            << h.texte;
        EXPECT_THROW(verifierNombre(h.valeur, QStringLiteral("Le prix"), QStringLiteral("produits.prixachatht")), ErreurMetier)
            << h.texte;
    }
}
