#pragma once

#include "admin/services/service_utilisateurs.h"
#include "kit/composants/dialogue_saisie.h"

#include <QList>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The user form: creation when no row is given, else the edit of that row.
// No group is chosen beforehand; choosing a system group asks first, saying
// what it grants. Its save is the service's (ouvrirEnregistrement).
class DialogueUtilisateur : public DialogueSaisie {
    Q_OBJECT
public:
    DialogueUtilisateur(const std::optional<LigneUtilisateur>& ligne, const QList<PaireIdLibelle>& groupes,
                        QWidget* parent = nullptr);

    bool estCreation() const { return !ligne_.has_value(); }
    const std::optional<LigneUtilisateur>& ligne() const { return ligne_; }
    // What the form holds: username, name and first name trimmed, the rest as typed.
    SaisieUtilisateur saisie() const;
    std::optional<qint64> groupeChoisi() const;

protected:
    void done(int resultat) override;

private:
    void groupeChange(int index);

    std::optional<LigneUtilisateur> ligne_;
    QList<PaireIdLibelle> groupes_;
    QLineEdit* nom_;
    QLineEdit* prenom_;
    QLineEdit* identifiant_;
    QLineEdit* email_;
    QLineEdit* telephone_;
    QLineEdit* motDePasse_ = nullptr;
    QComboBox* groupe_;
    QCheckBox* actif_ = nullptr;
    int groupeAccepte_ = 0; // the list's index last accepted
};
