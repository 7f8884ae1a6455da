#pragma once

#include "admin/services/service_schema.h"
#include "core/session/utilisateur_connecte.h"

#include <QString>
#include <QWidget>
#include <optional>

class BaseDonnees;
class DialogueAlerte;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// How the schema screen, and the screens that share its way, report an
// outcome: a toast of the kind's usual duration (4 s success, 8 s error);
// nothing once the screen is gone (null).
void afficherMessageSchema(QWidget* ecran, const QString& texte, bool erreur = false);

// The group "SYSTEME" (trimmed, upper case), the profile "SupperAdmin" or the right system.sync.
bool peutSynchroniserSchema(const std::optional<UtilisateurConnecte>& utilisateur);

// The settings tab "Base de données": compares the database with the
// reference schema on demand and adds what is missing with a MySQL account
// typed for the run (never stored).
class EcranSynchronisationSchema : public QWidget {
    Q_OBJECT
public:
    static constexpr int libellesMax = 200;

    explicit EcranSynchronisationSchema(BaseDonnees& base, QWidget* parent = nullptr);

    void verifierSchema();
    // Opens the account dialog (returned, shown) when the plan holds changes.
    DialogueAlerte* synchroniserSchema();

    bool estOccupe() const { return occupe_; }
    const std::optional<PlanSchema>& plan() const { return plan_; }
    const std::optional<ResultatSynchronisation>& resultat() const { return resultat_; }
    const std::optional<QString>& erreur() const { return erreur_; }
    // The step under way, as shown beside the bar.
    QString texteEtape() const;

Q_SIGNALS:
    // A run that applied every change.
    void synchronisee();

private:
    void appliquer(const QString& compte, const QString& motDePasse);
    void definirOccupe(bool occupe);
    void afficherEtape(const EtapeSynchronisation& etape);
    void actualiser();

    BaseDonnees& base_;
    ServiceSchema service_;
    bool autorise_ = false;
    std::optional<PlanSchema> plan_;
    std::optional<ResultatSynchronisation> resultat_;
    bool occupe_ = false;
    std::optional<QString> erreur_;

    QPushButton* verifier_;
    QPushButton* synchroniser_;
    QProgressBar* progression_;
    QLabel* etape_;
    QLabel* refus_;
    QLabel* erreurTexte_;
    QFrame* carte_;
    QLabel* iconePlan_;
    QLabel* resume_;
    QLabel* version_;
    QFrame* separateur_;
    QLabel* modifications_;
    QLabel* erreursExecution_;
};

// "Étape 3 sur 12 : label", with " (1 234 ligne(s))" once a step that writes rows is done.
QString texteEtapeSchema(const EtapeSynchronisation& etape);
// The confirmation's first line: what the run adds, and what it rebuilds.
QString texteConfirmationSchema(const PlanSchema& plan);
// The card's summary: "3 mise(s) à jour en attente (1 table(s), 2 colonne(s))" or "La base de données est à jour.".
QString resumePlanSchema(const PlanSchema& plan);
// "• label" per change, the first `max` ones, then "… N autres".
QString lignesPlanSchema(const PlanSchema& plan, int max = EcranSynchronisationSchema::libellesMax);
