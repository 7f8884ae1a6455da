#pragma once

// Small pieces shared by the budgets, cost-centre and objectives screens.

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"

#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QLayout;
class QPushButton;
class QWidget;

namespace projets {
// The logged-in user holds the right (keys joined by "|": any one).
bool droit(const QString& d);
// Removes and deletes every item of the layout.
void vider(QLayout* l);
QFrame* separateur(QWidget* parent);
QLabel* texte(const QString& t, QWidget* parent, bool gras = false);
// A section card: the bold title, the header action at its right, then the
// rows one under the other, or "Aucun élément." when there is none.
QFrame* construireCarteSection(QWidget* parent, const QString& titre, const QList<QWidget*>& lignes, QWidget* action = nullptr);
// A section's text button with a plus icon, disabled without its right.
QPushButton* construireBoutonSection(QWidget* parent, const QString& libelle, bool actif, std::function<void()> action);
// A scrolling area in `parent`'s layout; returns the column its rows go in.
QLayout* colonneDefilante(QWidget* parent, QLayout* mise);
// The loading page, the error or nothing: true when the caller has nothing else to show.
bool afficherEtat(QLayout* corps, bool chargement, const std::optional<QString>& erreur);
// A failed reading in the screen's error line; a refusal of the service as it is.
void montrerErreurLecture(QLabel* erreur, std::exception_ptr e);
// Reads a screen's data off the UI thread into its state, then redraws it.
// A refusal of the service shows as it is unless `prefixerRefus`.
template <class Donnees, class Lire, class Cible>
void lireDans(QWidget* ecran, Lire lire, Cible& detail, std::optional<QString>& erreur, bool& chargement,
              std::function<void()> afficher, bool prefixerRefus = false)
{
    executerAsync(
        ecran, std::move(lire),
        [&detail, &erreur, &chargement, afficher](const Donnees& d) {
            detail = d;
            erreur.reset();
            chargement = false;
            afficher();
        },
        [&erreur, &chargement, afficher, prefixerRefus](std::exception_ptr e) {
            bool metier = false;
            const QString t = texteBrutErreur(e, &metier);
            erreur = metier && !prefixerRefus ? t : traduire(QStringLiteral("Lecture impossible : ")) + t;
            chargement = false;
            afficher();
        });
}
// The same for a screen that keeps its error in its own line `erreur`:
// `appliquer` takes the answer.
template <class Lire, class Appliquer>
void lireAvecLigneErreur(QWidget* ecran, Lire lire, Appliquer appliquer, QLabel* erreur, bool& chargement,
                         std::function<void()> afficher)
{
    executerAsync(
        ecran, std::move(lire),
        [appliquer = std::move(appliquer), erreur, &chargement, afficher](const auto& r) mutable {
            appliquer(r);
            erreur->hide();
            chargement = false;
            afficher();
        },
        [erreur, &chargement, afficher](std::exception_ptr e) {
            montrerErreurLecture(erreur, e);
            chargement = false;
            afficher();
        });
}
} // namespace projets
