/*
 * Declares the project and task screens: four widgets and two dialogs, plus a free function that
 * opens a project from elsewhere. Each screen holds its own service by value, the data it exposes,
 * an optional error and a loading flag, with a public method to load and a private afficher(). The
 * accessors return references into the screen, so a caller that needs the data after the screen is
 * destroyed must copy it. The services are value members and need their full headers, while the
 * input widgets are only pointers and get by with forward declarations.
 */
#pragma once

#include "projects/services/service_analyse_projet.h"
#include "projects/services/service_referentiel_projet.h"
#include "projects/services/service_taches.h"

#include <QDialog>
#include <QWidget>

class QComboBox;
class QLayout;
class QLineEdit;

// The "Projets" tab: the projects with their filters and "Nouveau projet".
class EcranListeProjets : public QWidget {
    Q_OBJECT
public:
    // The default database is looked up at each call that omits the argument. Passing another one
    // means passing the parent too, and it must outlive the screen, which keeps only a reference.
    explicit EcranListeProjets(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void recharger();
    void ouvrirDetail(qint64 id);
    void nouveauProjet();
    const QList<LigneProjet>& lignes() const { return lignes_; }
    bool enChargement() const { return chargement_; }

private:
    void afficher();
    // Declared before service_, so it is bound first and can be used to build the service. Keep
    // this order.
    BaseDonnees& base_;
    ServiceAnalyseProjet service_;
    QLineEdit* recherche_ = nullptr;
    QComboBox* statut_ = nullptr;
    QComboBox* departement_ = nullptr;
    QLayout* corps_ = nullptr;
    QList<LigneProjet> lignes_;
    std::optional<QString> erreur_;
    // Starts true, so a new screen reports loading rather than an empty list until this is
    // cleared.
    bool chargement_ = true;
};

// The "À valider" tab: the launch steps the user may decide.
class EcranLancementsAValider : public QWidget {
    Q_OBJECT
public:
    explicit EcranLancementsAValider(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void recharger();
    // The step may be an element of etapes_ itself. Refilling that list can leave the reference
    // dangling, so read what is needed from it first.
    void decider(const EtapeApprobationProjet& etape, bool valider);
    const QList<EtapeApprobationProjet>& etapes() const { return etapes_; }
    bool enChargement() const { return chargement_; }

private:
    void afficher();
    BaseDonnees& base_;
    ServiceAnalyseProjet service_;
    QLayout* corps_ = nullptr;
    QList<EtapeApprobationProjet> etapes_;
    std::optional<QString> erreur_;
    bool chargement_ = true;
};

// One project: phases, team, receipts, expenses, meetings, tasks, launch.
class EcranDetailProjet : public QDialog {
    Q_OBJECT
public:
    EcranDetailProjet(qint64 id, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void recharger();
    // The action is taken by value, so it can be kept or moved beyond the call. Anything it
    // captures by reference must still live when it runs.
    void executerEtRecharger(std::function<QString()> action);
    // Empty until a project has been stored, so test it before dereferencing.
    const std::optional<DetailProjet>& detail() const { return detail_; }
    bool enChargement() const { return chargement_; }

    void modifierProjet();
    void ajouterPhase();
    void ajouterMembre();
    void ajouterRecette();
    void ajouterDepense();
    void saisirCoutsRestants();
    void planifierReunion();
    void demanderAjustement();

private:
    void afficher();
    qint64 id_;
    BaseDonnees& base_;
    ServiceAnalyseProjet service_;
    QLayout* corps_ = nullptr;
    std::optional<DetailProjet> detail_;
    std::optional<QString> erreur_;
    bool chargement_ = true;
};

// The tasks page: the list with its four filters and "Nouvelle tâche".
class EcranListeTaches : public QWidget {
    Q_OBJECT
public:
    explicit EcranListeTaches(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void recharger();
    void ouvrirDetail(qint64 id);
    void nouvelleTache();
    const QList<LigneTache>& lignes() const { return lignes_; }
    bool enChargement() const { return chargement_; }

private:
    void afficher();
    BaseDonnees& base_;
    ServiceTaches service_;
    QLineEdit* recherche_ = nullptr;
    // Position gives the meaning: index 0 is status and index 2 is project. Inserting a box in the
    // middle shifts the later ones.
    QList<QComboBox*> filtres_; // status, priority, project, responsible
    QLayout* corps_ = nullptr;
    QList<LigneTache> lignes_;
    std::optional<QString> erreur_;
    bool chargement_ = true;
};

// One task: its fields, participants, prerequisites and comments.
class EcranDetailTache : public QDialog {
    Q_OBJECT
public:
    EcranDetailTache(qint64 id, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void recharger();
    void executerEtRecharger(std::function<QString()> action);
    const std::optional<DetailTache>& detail() const { return detail_; }
    bool enChargement() const { return chargement_; }
    // Ticks the task's participants among the active employees, then saves them.
    void modifierParticipants();
    void ajouterDependance();
    void commenter();

private:
    void afficher();
    qint64 id_;
    BaseDonnees& base_;
    ServiceTaches service_;
    QLayout* corps_ = nullptr;
    std::optional<DetailTache> detail_;
    std::optional<QString> erreur_;
    bool chargement_ = true;
};

// The settings tab "Projets et tâches": the six reference lists.
class EcranReferentielsProjet : public QWidget {
    Q_OBJECT
public:
    explicit EcranReferentielsProjet(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    void chargerValeursReferentiel();
    // There is no default, so a caller without a value must pass std::nullopt explicitly.
    void ouvrirFormulaireValeurReferentiel(const std::optional<ValeurReferentiel>& valeur);
    const QList<ValeurReferentiel>& valeurs() const { return valeurs_; }
    bool enChargement() const { return chargement_; }

private:
    void afficher();
    void executerActionReferentiel(std::function<QString()> action);
    // Returns a reference, so the result must refer to an entry that outlives the call, not to a
    // local.
    const ReferentielProjet& selection() const;
    ServiceReferentielProjet service_;
    QComboBox* table_ = nullptr;
    QLayout* corps_ = nullptr;
    QList<ValeurReferentiel> valeurs_;
    std::optional<QString> erreur_;
    bool chargement_ = true;
};

// Projects and tasks of a project opened from elsewhere (the launch inbox's "Voir").
void ouvrirDetailProjet(QWidget* parent, qint64 id, std::function<void()> apres = {});
