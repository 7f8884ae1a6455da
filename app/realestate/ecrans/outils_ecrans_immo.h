#pragma once

// Small pieces shared by the real-estate screens.

#include "kit/composants/champs_formulaire.h"
#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/ecrans/formulaire.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/donnees/lecture_valeurs.h"
#include "realestate/services/statuts_immo.h"

#include <QMouseEvent>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

class BarreFiltre;
class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QStackedLayout;

// Reads on a worker thread (pick lists before a form), then `suite` on the UI
// thread; a failure is shown as an error toast.
template <class Lire, class Suite> void lirePuis(QWidget* ecran, Lire lire, Suite suite)
{
    const MessagerToast messager = MessagerToast::depuisContexte(ecran);
    executerAsync(ecran, std::move(lire), std::move(suite), [messager](std::exception_ptr e) {
        messager.afficher({texteErreur(e), messager.couleurErreur()});
    });
}

// The options of a drop-down, with the row's current choice added when the
// list does not offer it (so an edit never clears it).
QList<OptionChoix> optionsAvecCourant(const QList<PaireIdLibelle>& paires, const std::optional<QString>& idCourant,
                                      const QString& libelleCourant);

// Subtitle parts: the empty ones dropped, the others joined by " • ".
QString joindreParties(const QStringList& parties);
// The label of a stored value of `table`, translated; another value as stored.
QString libelleTraduit(const TableValeurs& table, const QString& valeur);
// A payment row of a detail: "12/28/2026 10:00 — Deposit (Cash) — 50,000".
QString textePaiementImmo(const Ligne& paiement);
// A stored mileage as the interface writes numbers: "45 000 km"; empty when none.
QString texteKilometrage(const QString& kilometrage);

ChampFormulaire champChoix(const QString& cle, const QString& libelle, const QList<OptionChoix>& options,
                           const std::optional<QString>& initial = {}, bool requis = false);

inline QString valeurTexte(const ValeursFormulaire& v, const QString& cle)
{
    return v.value(cle).value_or(QString());
}
inline std::optional<qint64> valeurId(const ValeursFormulaire& v, const QString& cle)
{
    return entierOuNull(v.value(cle));
}

// A plain, wrapped text line of a detail; bold for a section title.
QLabel* texteLigneImmo(const QString& texte, bool gras = false);
// The thin line between the sections of a detail.
QFrame* separateurImmo();

// Removes and deletes every item of the layout.
void viderZone(QLayout* zone);

// A list screen's page: "Statut" (the drop-down "filtreStatut": "Tous", then
// `statuts`), "Excel" and the creation button, the filter bar, then the list.
struct PageListeImmo {
    QWidget* page = nullptr;
    QComboBox* choixStatut = nullptr;
    QPushButton* nouveau = nullptr;
    BarreFiltre* filtre = nullptr;
    QVBoxLayout* zoneListe = nullptr;
};
// `statutChoisi` gets the status chosen (none for "Tous"); labels in French.
PageListeImmo creerPageListeImmo(QWidget* parent, const TableValeurs& statuts, const QString& libelleNouveau,
                                 std::function<void(const std::optional<QString>&)> statutChoisi,
                                 std::function<void()> exporter, std::function<void()> nouveau,
                                 std::function<void()> filtreChange);
// Shows the status `statut` (none: "Tous") in the drop-down.
void montrerStatut(QComboBox* choixStatut, const std::optional<QString>& statut);

// A detail dialog's frame: a body of at least `minimum` (the loading page, then
// the scrolling column `zone`) above the actions row `actions`; gives the body's pages.
QStackedLayout* cadreDialogueImmo(QDialog* dialogue, QSize minimum, QVBoxLayout*& zone, QWidget*& actions);

// A list row that runs its action when clicked.
class LigneCliquable : public QWidget {
public:
    LigneCliquable(QWidget* contenu, std::function<void()> action) : action_(std::move(action))
    {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(contenu);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->pos()))
            action_();
    }

private:
    std::function<void()> action_;
};
