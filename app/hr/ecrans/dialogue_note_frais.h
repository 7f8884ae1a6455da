#pragma once

#include "core/donnees/option_choix.h"
#include "hr/services/service_notes_frais.h"

#include <QDialog>
#include <QList>

class ChampDate;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// One line row of the expense note dialog as typed.
struct LigneNoteFraisSaisie {
    std::optional<qint64> typeId;
    QString montant;
    QString date;
};

// The expense note dialog: employee (new note), title and lines; checks itself
// only that each typed date exists.
class DialogueNoteFrais : public QDialog {
    Q_OBJECT
public:
    DialogueNoteFrais(const std::optional<NoteFrais>& note, const QList<PaireIdLibelle>& employes,
                      const QList<PaireIdLibelle>& types, QWidget* parent = nullptr);
    ~DialogueNoteFrais() override { qDeleteAll(lignes_); }
    void ajouterLigne(const LigneNoteFraisSaisie& ligne = {});
    int nombreLignes() const { return int(lignes_.size()); }
    std::optional<qint64> employe() const;
    QString titre() const;
    QList<LigneNoteFrais> lignes() const;
    QLineEdit* champTitre() const { return titre_; }
    QLabel* refus() const { return refus_; }

private:
    struct Rangee {
        QWidget* widget;
        QComboBox* type;
        QLineEdit* montant;
        ChampDate* date;
        std::optional<qint64> typeGarde;  // an inactive type kept until another is chosen
    };
    void majSuppressions();

    QList<PaireIdLibelle> types_;
    QComboBox* employe_ = nullptr;
    QLineEdit* titre_;
    QLabel* refus_;
    QVBoxLayout* colonneLignes_;
    QList<Rangee*> lignes_;
};
