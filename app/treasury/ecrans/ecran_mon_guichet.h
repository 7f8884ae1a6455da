#pragma once

#include "core/donnees/lecture_async.h"

#include "treasury/services/service_tresorerie.h"

#include <QWidget>

class DialogueGuichet;
class QStackedWidget;
class QLabel;
class QVBoxLayout;

// The tab "Mon guichet": the counters the user is responsible for (every
// counter for supervisors), each opening its counter dialog.
class EcranMonGuichet : public QWidget {
    Q_OBJECT
public:
    explicit EcranMonGuichet(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    DialogueGuichet* ouvrirGuichet(qint64 guichetId);
    const QList<Guichet>& guichets() const { return guichets_; }
    bool chargement() const { return lecture_.enCours; }
    QString texteEtat() const;

Q_SIGNALS:
    void charge();

private:
    void afficher();

    BaseDonnees& base_;
    ServiceTresorerie service_;
    QList<Guichet> guichets_;
    QStackedWidget* pile_;
    QLabel* message_;
    QVBoxLayout* colonne_;
    EtatLecture lecture_;
};
