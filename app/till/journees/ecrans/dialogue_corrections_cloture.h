#pragma once

#include "core/donnees/lecture_async.h"
#include "till/journees/services/service_regularisations_cloture.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QStackedWidget;

// The corrections of one closed session's declaration: the request form or
// the pending request with its actions, and the append-only history.
class DialogueCorrectionsCloture : public QDialog {
    Q_OBJECT
public:
    DialogueCorrectionsCloture(BaseDonnees& base, qint64 sessionId, QWidget* parent = nullptr);

    void charger();
    bool chargement() const { return lecture_.enCours; }
    // The amount field as the service takes it: "," read as ".", -1 when not a number.
    static double montantSaisi(const QString& texte);

private:
    struct Donnees {
        QList<EntreeHistoriqueRegularisation> historique;
        QList<RegularisationCloture> regularisations;
        DeclarationEffective effective;
    };
    void afficher();
    void executer(std::function<QString()> action);
    void refuser(qint64 id);
    void copierCsv();
    QString apercu() const;

    std::shared_ptr<ServiceRegularisationsCloture> service_;
    qint64 sessionId_;
    Donnees donnees_;
    std::optional<QDateTime> fermeture_;
    EtatLecture lecture_{.enCours = false};
    bool charge_ = false;
    QLineEdit* montant_;
    QLineEdit* motif_;
    QLabel* apercu_ = nullptr;
    QStackedWidget* pile_ = nullptr;
    QWidget* contenu_ = nullptr;
};
