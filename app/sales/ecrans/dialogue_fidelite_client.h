/*
 * Declares the loyalty dialog, whose constructor starts the read and whose accessors expose the
 * two filters and the error text.
 */
#pragma once

#include "settings/services/service_fidelite.h"

#include <QDialog>
#include <optional>

class BarreFiltre;
class QComboBox;
class QStackedWidget;
class QVBoxLayout;
class QLabel;

// A customer's points balance, rewards and points history, read once.
class DialogueFideliteClient : public QDialog {
    Q_OBJECT
public:
    DialogueFideliteClient(BaseDonnees& base, qint64 clientId, QWidget* parent = nullptr);

    void charger();
    // The movements left by the two filters.
    QList<MouvementPointsFidelite> mouvementsAffiches() const;
    QComboBox* filtreType() const { return type_; }
    BarreFiltre* barreFiltre() const { return filtre_; }
    QString texteErreur() const { return erreur_; }

Q_SIGNALS:
    // Sent when a read ends, whether it succeeded or failed.
    void charge();

private:
    void construire();
    void afficherMouvements();

    BaseDonnees& base_;
    qint64 clientId_;
    // Empty until a read succeeds.
    std::optional<FideliteClient> fidelite_;
    QString erreur_;
    QStackedWidget* pile_;
    QLabel* message_;
    QWidget* contenu_;
    QComboBox* type_;
    BarreFiltre* filtre_;
    // Set by construire(), so it must not be used before the data has arrived.
    QVBoxLayout* listeMouvements_;
};
