#pragma once

// What the pieces of ServiceAnalyseProjet share: the audit's names, the
// messages and the SQL fragments.

#include "core/donnees/base_donnees.h"

#include <QString>
#include <QVariant>

namespace analyse_projet {
inline const QString typeProjet = QStringLiteral("App\\Models\\Projet");
inline const QString introuvable = QStringLiteral("Projet introuvable.");
inline const QString module = QStringLiteral("projets");
inline const QString tropLong = QStringLiteral("Un des champs saisis est trop long.");

// An employee's full name in SQL, `alias` being the rh_employes row.
QString personne(const char* alias);
// "Projet #id (nom)" for the audit.
QString motifProjet(const Ligne& p);
// An amount as the DECIMAL text of its cents.
QVariant decimal(double v);
} // namespace analyse_projet
