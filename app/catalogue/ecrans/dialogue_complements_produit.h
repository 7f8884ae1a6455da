/*
 * Declares a dialog that loads the option groups of one product, keeps them in groupes_ and emits
 * charge(), plus a free function that turns an option's number into text.
 */
#pragma once

#include "catalogue/services/service_complements.h"
#include "kit/composants/dialogue_alerte.h"

class QLabel;
class QStackedWidget;
class QVBoxLayout;

// The option groups and options of one product, editable by two rights; each
// action's answer is shown in the dialog itself.
class DialogueComplementsProduit : public DialogueAlerte {
    Q_OBJECT
public:
    DialogueComplementsProduit(QWidget* parent, qint64 produitId, const QString& libelleProduit, bool peutModifier,
                               bool peutSupprimer, BaseDonnees& base = BaseDonnees::instance());

    void chargerGroupes();
    // Returns a reference to the dialog's own list: copy it if it must outlive the dialog or a
    // reload.
    const QList<GroupeComplements>& groupes() const { return groupes_; }
    QString message() const;
    bool chargement() const { return chargement_; }

Q_SIGNALS:
    void charge();

private:
    void executerAction(std::function<QString()> action);
    void ouvrirDialogueGroupe(const std::optional<GroupeComplements>& groupe);
    void ouvrirDialogueComplement(const GroupeComplements& groupe, const std::optional<Complement>& complement);
    void afficher();

    ServiceComplements service_;
    qint64 produitId_;
    bool modifier_;
    bool supprimer_;
    QList<GroupeComplements> groupes_;
    // True by default, so chargement() can answer before chargerGroupes() is called.
    bool chargement_ = true;
    // The four widget pointers have no default value: the constructor must set them before use.
    QStackedWidget* pile_;
    QLabel* message_;
    QWidget* liste_;
    QVBoxLayout* colonne_;
};

// 2.0 gives "2", 0.5 gives "0.5".
QString formaterNombreComplement(double valeur);
