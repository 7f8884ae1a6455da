#pragma once

#include "core/donnees/lecture_async.h"
#include "core/langue/traduction.h"

#include <QString>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QWidget;

// A screen's pages while it reads: the loading page, then the centred message
// (given in `message`, named `nomMessage`); the screen adds its own pages after them.
QStackedWidget* pileLecture(QLabel*& message, const QString& nomMessage = QStringLiteral("etat"));

// The loading page while the reading runs; else, when there is nothing to
// show, the message: the reading's error, or `texteVide`. True when either shows.
bool montrerEtatLecture(QStackedWidget* pile, QLabel* message, const EtatLecture& lecture, bool sansContenu,
                        const QString& texteVide = QString());

// The reading of a screen that shows what one load read: its pages (loading,
// message, then the screen's content) and that load, run off the UI thread;
// each load owns what it reads and hands it over once, the latest only.
class LectureEcran {
public:
    explicit LectureEcran(const QString& nomMessage = QStringLiteral("etat"));

    QStackedWidget* pile() const { return pile_; }
    // The screen's content page, after the loading page and the message.
    void ajouterContenu(QWidget* contenu);
    // The content page as a frameless scrolled area; the screen sets its widget at each showing.
    QScrollArea* ajouterDefilement();
    const EtatLecture& etat() const { return etat_; }
    bool enCours() const { return etat_.enCours; }

    // `travail` on a worker; its answer to `appliquer`, then `afficher` runs
    // on the UI thread (after a failure too, the error in etat().erreur).
    // enCours() holds until then; what is shown stays until the answer.
    template <class Travail, class Appliquer, class Afficher>
    void lire(QObject* ecran, Travail travail, Appliquer appliquer, Afficher afficher)
    {
        etat_.enCours = true;
        lireEnArrierePlan(ecran, etat_, std::move(travail), std::move(appliquer), std::move(afficher),
                          traduire(QStringLiteral("Lecture impossible : ")));
    }
    // The loading page or the message when there is nothing to show (true), else the content.
    bool montrer(bool sansContenu, const QString& texteVide = QString());
    // The message shown, else empty.
    QString texteEtat() const;

private:
    QLabel* message_ = nullptr;
    QStackedWidget* pile_; // made after message_, which it fills
    QWidget* contenu_ = nullptr;
    EtatLecture etat_;
};
