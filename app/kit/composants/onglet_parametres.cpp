/*
 * Runs a tab's reading in the background and swaps between three pages: waiting, error and
 * content. Each reading takes a number from lance_ when it starts, and terminerLecture, where
 * successes, failures and montrerLecture all end, drops a result older than the last one applied.
 * A result that passes updates the tab's data, then afficher asks the subclass for its content.
 * The subclass must set its reading before calling demarrer, or nothing loads.
 */
#include "kit/composants/onglet_parametres.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/liste_paginee.h"
#include "kit/code_libelle.h"
#include <QStackedWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QShowEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QScrollArea>
#include <QVBoxLayout>

// --- Tab base ---

OngletParametres::OngletParametres(QWidget* parent) : QWidget(parent)
{
    pile_ = new QStackedLayout(this);
    attente_ = creerPageAttente(this);
    pile_->addWidget(attente_);
    texteErreur_ = texteCentre(QString());
    texteErreur_->setObjectName(QStringLiteral("erreurChargement"));
    definirRoleTexte(texteErreur_, "erreur");
    texteErreur_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pile_->addWidget(texteErreur_);
    pile_->setCurrentWidget(attente_);
}

void OngletParametres::demarrer() { recharger(); }

void OngletParametres::ouvrirSaisie(DialogueSaisie* dialogue, std::function<std::function<QString()>()> preparer)
{
    // The dialog may report a save after the tab is gone; the QPointer then reads null and nothing
    // happens.
    QPointer<OngletParametres> garde(this);
    dialogue->ouvrirEnregistrement(std::move(preparer), [garde] {
        if (garde)
            garde->recharger();
    });
}

void OngletParametres::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
    // Skips the first showing while the initial load is still running, and showings that come from
    // the window system, such as restoring a minimised window.
    if (rechargerAffichage_ && termines_ > 0 && !evenement->spontaneous())
        recharger();
}

void OngletParametres::recharger()
{
    if (!lecture_)
        return;
    const quint64 numero = ++lance_;
    executerAsync(
        this, lecture_, [this, numero](std::function<void()> appliquer) { terminerLecture(numero, appliquer, std::nullopt); },
        [this, numero](std::exception_ptr e) {
            terminerLecture(numero, {}, traduire(QStringLiteral("Lecture impossible : ") + texteBrutErreur(e)));
        });
}

void OngletParametres::montrerLecture(const std::function<void()>& appliquer)
{
    // Taking a new number outdates loads in flight: if load 3 is running, this one is 4, and 3 is
    // ignored when it arrives.
    terminerLecture(++lance_, appliquer, std::nullopt);
}

void OngletParametres::terminerLecture(quint64 numero, const std::function<void()>& appliquer, std::optional<QString> erreur)
{
    // A load started later has already shown newer data.
    if (numero < applique_)
        return;
    applique_ = numero;
    // Data comes first since construireContenu builds from it; after a failure there is no
    // function to call and the former data stays.
    if (appliquer)
        appliquer();
    erreur_ = std::move(erreur);
    chargement_ = false;
    afficher();
    // Counted before the signal, so a slot on charge reads the new total.
    ++termines_;
    Q_EMIT charge();
}

void OngletParametres::afficher()
{
    if (erreur_) {
        texteErreur_->setText(*erreur_);
        pile_->setCurrentWidget(texteErreur_);
        if (contenu_) {
            pile_->removeWidget(contenu_);
            contenu_->deleteLater();
            contenu_ = nullptr;
        }
    } else {
        QWidget* nouveau = construireContenu();
        // A tab may bring back the content shown, updated in place.
        if (nouveau == contenu_) {
            pile_->setCurrentWidget(nouveau);
            return;
        }
        pile_->addWidget(nouveau);
        pile_->setCurrentWidget(nouveau);
        if (contenu_) {
            pile_->removeWidget(contenu_);
            // Deletion is deferred because the reload may have been started by a widget inside
            // this content.
            contenu_->deleteLater();
        }
        contenu_ = nouveau;
    }
}

void OngletParametres::executerEtRecharger(std::function<QString()> action, bool rechargerApresEchec)
{
    executerAction(this, std::move(action), [this, rechargerApresEchec](bool reussi) {
        if (reussi || rechargerApresEchec)
            recharger();
    });
}
