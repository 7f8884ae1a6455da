#pragma once

#include "core/donnees/option_choix.h"
#include "hr/services/service_employes.h"

#include <QDialog>
#include <QMap>

class QComboBox;
class QLineEdit;

// The pick lists of the employee form.
struct ListesFormulaireEmploye {
    QList<PaireIdLibelle> societes, magasins, departements, services, postes, pays, devises, utilisateurs, responsables;
};

// The large employee form: fields in the order of the register, copied into
// the record on "Enregistrer"; it checks nothing itself.
class FormulaireEmploye : public QDialog {
    Q_OBJECT
public:
    FormulaireEmploye(const FicheEmploye& fiche, const ListesFormulaireEmploye& listes, QWidget* parent = nullptr);
    const FicheEmploye& fiche() const { return fiche_; }
    // A field by its label (tests).
    QLineEdit* champ(const QString& libelle) const { return textes_.value(libelle); }
    QComboBox* choix(const QString& libelle) const { return choix_.value(libelle); }
    void enregistrer();

private:
    FicheEmploye fiche_;
    QMap<QString, QLineEdit*> textes_;
    QMap<QString, QComboBox*> choix_;
};
