#pragma once

#include "admin/services/service_utilisateurs.h"
#include "kit/documents/tableau_export.h"

#include <QList>
#include <QWidget>
#include <memory>

class BaseDonnees;
class DialogueAlerte;
class ListeStandard;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

// The tab "Utilisateurs": the accounts 20 per page, newest first, with a
// search in the database and a filter of the loaded page; create, edit,
// reset the password and delete, each behind its own right.
class EcranUtilisateurs : public QWidget {
    Q_OBJECT
public:
    static constexpr int delaiRechercheMs = 300;

    // `coutHachage`: bcrypt cost of the passwords set here (tests pass less).
    explicit EcranUtilisateurs(BaseDonnees& base, QWidget* parent = nullptr, int coutHachage = 12);

    void charger();
    // The form (returned, shown once the group choices are read: see formulaireOuvert).
    void editerUtilisateur(const std::optional<LigneUtilisateur>& ligne);
    void reinitialiserMotDePasse(const LigneUtilisateur& ligne);
    // The question "Supprimer « … » ?" (returned, shown).
    DialogueAlerte* confirmerSuppression(const LigneUtilisateur& ligne);

    const QList<LigneUtilisateur>& lignes() const { return lignes_; }
    qint64 total() const { return total_; }
    int page() const { return page_; }
    int nombrePages() const;
    int nombreChargements() const { return chargements_; }
    ListeStandard* liste() const { return liste_; }
    TableauExport tableauExport() const;

Q_SIGNALS:
    void charge();
    // The user form or the password dialog just opened.
    void dialogueOuvert(DialogueAlerte* dialogue);

private:
    struct Page;
    void appliquerPage();
    void actualiserPagination();
    void executerEtRecharger(std::function<QString()> action);
    const LigneUtilisateur* ligneDe(const QVariant& cle) const;

    ServiceUtilisateurs service_;
    std::shared_ptr<Page> partage_;
    QList<LigneUtilisateur> lignes_;
    qint64 total_ = 0;
    int page_ = 0;
    int chargements_ = 0;
    QTimer* delai_;
    ListeStandard* liste_;
    QLineEdit* recherche_;
    QPushButton* nouveau_;
    QLabel* pagination_;
    QToolButton* precedente_;
    QToolButton* suivante_;
};

// The cells of a row, in the column order (Nom … Statut): "Actif" or "Inactif" for the status.
QStringList cellulesUtilisateur(const LigneUtilisateur& l);
// Prénom, a blank and name, trimmed.
QString nomCompletUtilisateur(const LigneUtilisateur& l);
