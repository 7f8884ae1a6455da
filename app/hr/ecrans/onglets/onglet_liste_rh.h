#pragma once

#include "kit/composants/champs_formulaire.h"
#include "core/donnees/async.h"
#include "core/ecrans/formulaire.h"
#include "kit/composants/onglet_parametres.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <mutex>

class QToolButton;

// A value the UI thread sets and a tab's reading thread copies.
template <class T> class ValeurPartagee {
public:
    void definir(T v)
    {
        std::lock_guard<std::mutex> l(m_);
        v_ = std::move(v);
    }
    T lire() const
    {
        std::lock_guard<std::mutex> l(m_);
        return v_;
    }

private:
    mutable std::mutex m_;
    T v_{};
};

// The HR list tab: a header of buttons at the right end over a card of rows;
// loads on the first display, reloads after every action; a control whose
// right is missing is shown disabled, never hidden.
class OngletListeRh : public OngletParametres {
    Q_OBJECT
protected:
    explicit OngletListeRh(QWidget* parent) : OngletParametres(parent) {}

    // Whether the logged-in user holds `droit` ("|" alternatives), read at each display.
    static bool droit(const QString& droit);

    // The page: `entete` buttons at the right end, then the card of `nombre` rows.
    QWidget* pageListe(const QList<QWidget*>& entete, int nombre, std::function<QWidget*(int)> ligne, const QString& vide);
    static QPushButton* boutonEntete(const QString& texte, bool principal, bool actif, std::function<void()> action);
    static QToolButton* boutonLigne(const QIcon& icone, const QString& libelle, bool actif, std::function<void()> action);
    // Asks for confirmation first.
    static QWidget* boutonConfirme(const QIcon& icone, const QString& libelle, bool actif, std::function<void()> action);

    // Reads what a dialog needs on a worker thread, then `ouvrir` runs on the
    // UI thread while the tab is shown; a failed read opens nothing.
    template <class Lire, class Ouvrir> void avantDialogue(Lire lire, Ouvrir ouvrir)
    {
        executerAsync(this, std::move(lire), std::move(ouvrir), [](std::exception_ptr) {});
    }
    // The form dialog; `enregistrer` runs with the values while the tab is still shown.
    void formulaire(const QString& titre, const QList<ChampFormulaire>& champs,
                    std::function<void(const ValeursFormulaire&)> enregistrer);
    // Runs the action, shows its message for 7 s (errors in the error colour), then reloads.
    void executerEtRechargerLong(std::function<QString()> action);
};

// The text of a field as typed, "" when absent.
QString texteChamp(const ValeursFormulaire& v, const QString& cle);
// A chosen id, none for "—".
std::optional<qint64> idChamp(const ValeursFormulaire& v, const QString& cle);
// Today, AAAA-MM-JJ.
QString aujourdhui();
ChampFormulaire champChoix(const QString& cle, const QString& libelle, const QList<PaireIdLibelle>& options,
                           std::optional<qint64> initial, bool requis = false);
// Yes/no answers typed in a text field, read trimmed and in lower case.
bool reponseOui(const QString& texte);
bool reponseNon(const QString& texte);
// The delete icon of list rows, in the error colour.
QIcon iconeSuppression();
// Parts that are not empty joined by " • ".
QString joindrePoints(const QStringList& parties);
