#pragma once

#include "core/langue/traduction.h"

#include <QHash>
#include <QString>

// The stored payment mode codes of the sales ("Espece"…) and of settlements,
// deposits and salary payments ("espece", "cheque", "virement"), with their
// French labels (shown translated); another mode is shown as stored.
inline const QHash<QString, QString>& libellesModesPaiement()
{
    static const QHash<QString, QString> libelles{{QStringLiteral("Espece"), QStringLiteral("Espèces")},
                                                  {QStringLiteral("Electronique"), QStringLiteral("Électronique")},
                                                  {QStringLiteral("Credit"), QStringLiteral("Crédit")},
                                                  {QStringLiteral("espece"), QStringLiteral("Espèces")},
                                                  {QStringLiteral("cheque"), QStringLiteral("Chèque")},
                                                  {QStringLiteral("virement"), QStringLiteral("Virement")}};
    return libelles;
}

// The label of one mode, translated; another mode as stored.
inline QString libelleModePaiement(const QString& code)
{
    const auto it = libellesModesPaiement().constFind(code);
    return it != libellesModesPaiement().cend() ? traduire(*it) : code;
}
