#pragma once

// Small pieces shared by the screens of projects, tasks, budgets, cost centres and objectives.

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "core/ecrans/formulaire.h"

#include <QLabel>
#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QLayout;
class QPushButton;
class QToolButton;
class QWidget;
struct ChoixProjet;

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
// The pick list's rows as a form's options.
QList<OptionChoix> optionsProjets(const QList<ChoixProjet>& c);
// A form's text (empty when blank) and chosen id.
QString valeur(const ValeursFormulaire& v, const QString& cle);
std::optional<qint64> choix(const ValeursFormulaire& v, const QString& cle);
// A push button added to `mise`, disabled without its right.
QPushButton* bouton(QWidget* parent, QLayout* mise, const QString& titre, bool actif, std::function<void()> f);
// The pencil of a detail page, its name as tooltip.
QToolButton* boutonModifier(QWidget* parent, QLayout* mise, bool actif, std::function<void()> f);
// The bin of a detail page: the kit's confirmation, then the page's own
// question with "Annuler" and "Supprimer".
QToolButton* boutonSupprimer(QWidget* page, QLayout* mise, const QString& question, bool actif, std::function<void()> supprimer);
// A detail dialog: its title and size, a scrolling body and "Fermer"; gives the body.
QLayout* preparerDialogueDetail(QDialog* d, const QString& titre, QSize taille);
// A detail dialog's body, cleared: false while there is no detail yet to show;
// once there is, a failed reload's message goes above it.
bool preparerCorpsDetail(QLayout* corps, bool aDetail, bool chargement, const std::optional<QString>& erreur);
// A list's filter: `tous` first, then the rows that `remplir` adds; the chosen id, none for `tous`.
QComboBox* filtre(QWidget* parent, const QString& tous);
void remplir(QComboBox* c, const QList<ChoixProjet>& l);
std::optional<qint64> idChoisi(const QComboBox* c);
// The text, or "—" when there is none or it is empty.
QString ouTiret(const std::optional<QString>& t);
// The parts that are not blank, joined by " • ".
QString joindreRemplis(const QStringList& parties);
// A list row that opens its item when clicked: the bold title over its lines,
// `fin` at the right.
QPushButton* ligneOuvrable(QWidget* parent, const QString& titre, const QStringList& lignes, QWidget* fin, std::function<void()> ouvrir);
// The rows in a card, a thin line between two, or `vide` alone.
QFrame* carteRangees(QWidget* parent, const QList<QWidget*>& rangees, const QString& vide);
// Saves a form off the UI thread through the action helper; `enregistrer`
// sets `cree` when it creates the item. Once saved, `apres` gets the item's id:
// the edited one's, or the created one's.
void enregistrerFiche(QWidget* ecran, std::optional<qint64> id, std::function<QString(qint64& cree)> enregistrer,
                      std::function<void(qint64)> apres);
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
