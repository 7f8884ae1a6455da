/*
 * Checks the text of an approval step by running one table of roles and statuses through both
 * interface languages, then sets French back because the language is shared by the process.
 */
#include "kit/circuit_approbation.h"

#include "core/langue/langue_interface.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// An approval step reads with its role and status by their labels, in either language; an unknown code stays as stored.
TEST(EtapeCircuit, RoleEtStatutParLeurLibelle)
{
    struct Cas {
        // No value means a step without a role, shown as a dash: "1. — (Annulée)".
        std::optional<QString> role;
        const char* statut;
        const char* francais;
        const char* anglais;
    };
    const Cas cas[] = {
        {QStringLiteral("responsable"), "en_attente", "1. Responsable (En attente)", "1. Manager (Pending)"},
        {QStringLiteral("rh"), "validee", "1. Ressources humaines (Validée)", "1. Human resources (Validated)"},
        {QStringLiteral("direction"), "refusee", "1. Direction (Refusée)", "1. Management (Refused)"},
        {std::nullopt, "annulee", "1. — (Annulée)", "1. — (Cancelled)"},
        {QStringLiteral("comptable"), "a_revoir", "1. comptable (a_revoir)", "1. comptable (a_revoir)"},
    };
    for (const char* langue : {"fr", "en"}) {
        LangueInterface::instance().definirCodeSansNotifier(QString::fromLatin1(langue));
        // The expected text is picked by the first letter of the language code, so a third
        // language here would be compared with the English column.
        for (const Cas& c : cas)
            EXPECT_EQ(texteEtapeCircuit(QStringLiteral("1"), c.role, QString::fromLatin1(c.statut)),
                      QString::fromUtf8(*langue == 'f' ? c.francais : c.anglais))
                << langue << " " << c.statut;
    }
    LangueInterface::instance().definirCodeSansNotifier(QStringLiteral("fr"));
    // An empty role gives the text passed by the caller.
    EXPECT_EQ(libelleRoleCircuit(QString(), QStringLiteral("sans rôle")), QStringLiteral("sans rôle"));
}

} // namespace
