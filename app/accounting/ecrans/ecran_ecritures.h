#pragma once

#include "accounting/services/service_comptabilite.h"
#include "kit/composants/onglet_parametres.h"

// The tab "Écritures": the entry lines of the current fiscal year, 50 at a
// time, by journal, and the two posting dialogs.
class EcranEcritures : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranEcritures(BaseDonnees& base, QWidget* parent = nullptr);

    // The miscellaneous operation (any number of lines) or the two-account entry.
    void ouvrirSaisie(bool operationDiverse);

protected:
    QWidget* construireContenu() override;

private:
    struct Donnees {
        QList<JournalComptable> journaux;
        std::optional<QString> exercice;
        PageEcritures page;
    };
    void charger(bool premiere = false);

    ServiceComptabilite service_;
    std::optional<QString> journal_;
    int page_ = 0;
    Donnees donnees_;
};
