#pragma once

#include "core/donnees/option_choix.h"
#include "hr/services/service_employes.h"

#include "kit/composants/dialogue_alerte.h"

#include <QMap>
#include <functional>

class ChampDate;
class QComboBox;
class QLabel;
class QLineEdit;

// The pick lists of the employee form.
struct ListesFormulaireEmploye {
    QList<PaireIdLibelle> societes, magasins, departements, services, postes, pays, devises, utilisateurs, responsables;
};

// The large employee form: fields in the order of the register, copied into
// the record on "Enregistrer"; it checks nothing itself. With a save, the form
// stays open while it runs and after a refusal, which shows under the field
// it names (else at the foot) with the focus there.
class FormulaireEmploye : public DialogueAlerte {
    Q_OBJECT
public:
    FormulaireEmploye(const FicheEmploye& fiche, const ListesFormulaireEmploye& listes, QWidget* parent = nullptr);
    const FicheEmploye& fiche() const { return fiche_; }
    // A field by its label (tests).
    QLineEdit* champ(const QString& libelle) const { return textes_.value(libelle); }
    QComboBox* choix(const QString& libelle) const { return choix_.value(libelle); }
    ChampDate* date(const QString& libelle) const { return dates_.value(libelle); }
    // The service call, run on a worker thread; its message is shown as a toast.
    void definirEnregistrement(std::function<QString(const FicheEmploye&)> enregistrer) { enregistrer_ = std::move(enregistrer); }
    void enregistrer();
    // The refusal shown, or "".
    QString refus() const;
    void reject() override;

private:
    void refuser(const QString& message);

    FicheEmploye fiche_;
    QMap<QString, QLineEdit*> textes_;
    QMap<QString, QComboBox*> choix_;
    QMap<QString, ChampDate*> dates_;
    QMap<QWidget*, QLabel*> messages_;
    QLabel* pied_ = nullptr;
    QPushButton* boutonEnregistrer_ = nullptr;
    std::function<QString(const FicheEmploye&)> enregistrer_;
    bool enCours_ = false;
};
