#pragma once

#include "admin/services/consultation_journaux.h"

#include <QWidget>
#include <memory>

class BaseDonnees;
class BoutonFiltreDate;
class DialogueAlerte;
class ListeStandard;
class QComboBox;

// The tab "Journal d'audit": the audit rows narrowed in the database by
// module, action, user and days, then on screen by the smart filter; a
// double click (or the chevron) opens an entry's reason and values.
class EcranJournalAudit : public QWidget {
    Q_OBJECT
public:
    explicit EcranJournalAudit(BaseDonnees& base, QWidget* parent = nullptr);

    void charger();
    // The detail of a loaded entry (the dialog is returned, shown).
    DialogueAlerte* afficherDetailAudit(const EntreeAudit& entree);

    const EtatJournalAudit& etat() const { return etat_; }
    ListeStandard* liste() const { return liste_; }

Q_SIGNALS:
    void charge();

private:
    struct Choix;
    void appliquerChoix();
    void remplirListes();

    ServiceConsultationJournaux service_;
    EtatJournalAudit etat_;
    std::shared_ptr<Choix> choix_;
    ListeStandard* liste_;
    QComboBox* module_;
    QComboBox* action_;
    QComboBox* utilisateur_;
    BoutonFiltreDate* du_;
    BoutonFiltreDate* au_;
};

// A labelled drop-down of the journal toolbars: the label, then the choices.
QWidget* champChoixJournal(const QString& libelle, QComboBox* liste, int largeur);
