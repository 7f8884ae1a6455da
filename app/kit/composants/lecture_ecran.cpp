/*
 * Switches a screen between a loading page, a message and its content, all held in one stack.
 * pileLecture fixes the order, with loading at index 0, and montrerEtatLecture relies on it.
 * LectureEcran::montrer asks that function first and turns to the content only when it returns
 * false.
 */
#include "kit/composants/lecture_ecran.h"

#include "kit/composants/pages_etat.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>

QStackedWidget* pileLecture(QLabel*& message, const QString& nomMessage)
{
    auto* pile = new QStackedWidget();
    pile->addWidget(creerPageAttente(pile));
    message = creerTexteErreurCentre(pile, nomMessage);
    pile->addWidget(message);
    return pile;
}

bool montrerEtatLecture(QStackedWidget* pile, QLabel* message, const EtatLecture& lecture, bool sansContenu,
                        const QString& texteVide)
{
    if (lecture.enCours) {
        pile->setCurrentIndex(0);
        return true;
    }
    // Existing content takes precedence, even over a reading error.
    if (!sansContenu)
        return false;
    definirTexteEtat(message, lecture.erreur, texteVide);
    pile->setCurrentWidget(message);
    return true;
}

LectureEcran::LectureEcran(const QString& nomMessage) : pile_(pileLecture(message_, nomMessage)) {}

// The stack becomes the page's owner; montrer uses the page added last.
void LectureEcran::ajouterContenu(QWidget* contenu)
{
    contenu_ = contenu;
    pile_->addWidget(contenu);
}

QScrollArea* LectureEcran::ajouterDefilement()
{
    auto* defile = new QScrollArea;
    defile->setWidgetResizable(true);
    defile->setFrameShape(QFrame::NoFrame);
    ajouterContenu(defile);
    return defile;
}

bool LectureEcran::montrer(bool sansContenu, const QString& texteVide)
{
    if (montrerEtatLecture(pile_, message_, etat_, sansContenu, texteVide))
        return true;
    // Before ajouterContenu has run there is no content page, and the stack stays where it is.
    if (contenu_)
        pile_->setCurrentWidget(contenu_);
    return false;
}

QString LectureEcran::texteEtat() const
{
    return pile_->currentWidget() == message_ ? message_->text() : QString();
}
