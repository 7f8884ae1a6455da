#pragma once

// Small pieces shared by the catalogue screens.

#include "core/valeurs/contexte_devises.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QProgressBar>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <functional>
#include <optional>

namespace ecrans_catalogue {

// The whole number of a trimmed text (sign allowed); anything else gives none.
inline std::optional<qint64> ordreSaisi(const QString& texte)
{
    static const QRegularExpression entier(QStringLiteral("^[+-]?\\d{1,9}$"));
    const QString t = texte.trimmed();
    return entier.match(t).hasMatch() ? std::optional<qint64>(t.toLongLong()) : std::nullopt;
}

inline QWidget* boutonSupprimer(std::function<void()> action)
{
    return new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, couleurErreur()), traduire(QStringLiteral("Supprimer")),
                                   std::move(action));
}

inline QString etat(bool actif, bool defaut)
{
    return (actif ? traduire(QStringLiteral("Actif")) : traduire(QStringLiteral("Inactif")))
        + (defaut ? QStringLiteral("  •  ") + traduire(QStringLiteral("Par défaut")) : QString());
}

// The loading page of a list: a running bar in the middle.
inline QWidget* pageAttenteProgression()
{
    auto* attente = new QProgressBar();
    attente->setRange(0, 0);
    attente->setMaximumWidth(240);
    auto* page = new QWidget();
    (new QVBoxLayout(page))->addWidget(attente, 0, Qt::AlignCenter);
    return page;
}

// An amount in the display currency, followed by its code.
inline QString montantAffiche(double v)
{
    return formaterMontant(v) + u' ' + ContexteDevises::instance().deviseAffichee().code;
}

} // namespace ecrans_catalogue
