#pragma once

#include "admin/services/service_groupes.h"

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

class BaseDonnees;
class DialogueAlerte;
class ListePaginee;
class QLabel;
class QPushButton;
class QStackedWidget;

// The tab "Groupes": the groups with their rights and members, and the
// rights editor over the catalogue of rights.
class EcranGroupes : public QWidget {
    Q_OBJECT
public:
    explicit EcranGroupes(BaseDonnees& base, QWidget* parent = nullptr);

    void charger();
    // Reads the catalogue (once per screen), then opens the editor (see dialogueOuvert).
    void editerGroupe(const std::optional<LigneGroupe>& ligne);
    // The question "Supprimer le groupe « … » ?" (returned, shown).
    DialogueAlerte* confirmerSuppression(const LigneGroupe& ligne);

    const QList<LigneGroupe>& groupes() const { return groupes_; }
    bool estEnChargement() const { return chargement_; }

Q_SIGNALS:
    void charge();
    void dialogueOuvert(DialogueAlerte* dialogue);

private:
    void afficher();
    QWidget* construireTuile(int index);
    void executerEtRecharger(std::function<QString()> action);

    std::shared_ptr<ServiceGroupes> service_;
    QList<LigneGroupe> groupes_;
    bool chargement_ = true;
    std::optional<QString> erreur_;
    bool peutModifier_ = false;
    bool peutSupprimer_ = false;

    QPushButton* nouveau_;
    QStackedWidget* pile_;
    QLabel* erreurTexte_;
    ListePaginee* liste_;
};

// Description and "  •  " when there is one, then "3 droit(s)  •  2 utilisateur(s)".
QString sousTitreGroupe(const LigneGroupe& g);
