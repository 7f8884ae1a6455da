#pragma once

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"

#include <QString>
#include <exception>
#include <optional>
#include <utility>

// Where a screen's reading stands.
struct EtatLecture {
    bool enCours = true;
    quint64 generation = 0; // a reading made stale by a newer one is dropped
    std::optional<QString> erreur{};
};

// Runs `travail` off the UI thread for `ecran`. Its answer goes to `appliquer`,
// its error into etat.erreur after `prefixeErreur`; either way the reading ends
// and `afficher` runs. The answer of a reading started before the last one is dropped.
template <class Travail, class Appliquer, class Afficher>
void lireEnArrierePlan(QObject* ecran, EtatLecture& etat, Travail travail, Appliquer appliquer, Afficher afficher,
                       const QString& prefixeErreur = QString())
{
    const quint64 generation = ++etat.generation;
    executerAsync(
        ecran, std::move(travail),
        [&etat, generation, appliquer = std::move(appliquer), afficher](auto r) mutable {
            if (generation != etat.generation)
                return;
            appliquer(std::move(r));
            etat.erreur.reset();
            etat.enCours = false;
            afficher();
        },
        [&etat, generation, afficher, prefixeErreur](std::exception_ptr e) mutable {
            if (generation != etat.generation)
                return;
            etat.erreur = prefixeErreur + texteBrutErreur(e);
            etat.enCours = false;
            afficher();
        });
}
