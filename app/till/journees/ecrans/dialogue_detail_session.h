#pragma once

#include "core/donnees/lecture_async.h"
#include "till/journees/services/service_brouillard_caisse.h"

#include <QDialog>
#include <memory>

class QStackedWidget;

// One session of the cash book: how its expected cash is made up, its
// declaration and gap, its sales by mode and its cash operations.
class DialogueDetailSession : public QDialog {
    Q_OBJECT
public:
    DialogueDetailSession(std::shared_ptr<ServiceBrouillardCaisse> service, qint64 sessionId, bool peutGerer,
                          QWidget* parent = nullptr);

    void chargerDetailSession();
    void demanderJustificationEcart();
    void ouvrirCorrections();
    const std::optional<SessionBrouillard>& session() const { return session_; }
    bool chargement() const { return lecture_.enCours; }

private:
    void afficher();

    std::shared_ptr<ServiceBrouillardCaisse> service_;
    qint64 sessionId_;
    bool peutGerer_;
    std::optional<SessionBrouillard> session_;
    QList<MouvementCaisse> mouvements_;
    QList<RepartitionMode> repartition_;
    EtatLecture lecture_{.enCours = false};
    QStackedWidget* pile_ = nullptr;
    QWidget* contenu_ = nullptr;
};
