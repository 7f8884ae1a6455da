/*
 * Declares the staff register tab, which keeps the view the user asked for apart from the last
 * page that was read. The view goes to the reader through a shared value, and results come back as
 * a Lecture.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/services/service_employes.h"

#include <memory>

class QLineEdit;

// The staff register, page by page, with its trash.
class OngletEmployes : public OngletListeRh {
    Q_OBJECT
public:
    explicit OngletEmployes(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    struct Vue {
        bool corbeille = false;
        int page = 0;
        QString recherche;
    };
    const Vue& vue() const { return vue_; }
    const PageEmployes& donnees() const { return donnees_; }
    const std::optional<QString>& erreurLecture() const { return erreurLecture_; }
    int nombrePages() const;

    void choisirVue(bool corbeille);
    void rechercher(const QString& texte);
    void changerPage(int page);
    void actualiser() { recharger(); }
    void ouvrirFormulaireEmploye(std::optional<qint64> id);
    // What opens the documents of a row (the dialog; tests look at the arguments).
    static std::function<void(QWidget*, qint64, const QString&, bool)>& ouvreurDocuments();

protected:
    QWidget* construireContenu() override;

private:
    // The outcome of one read: the page on success, the error text on failure, never both.
    struct Lecture {
        std::optional<PageEmployes> page;
        std::optional<QString> erreur;
    };
    ServiceEmployes service_;
    void relire();
    Vue vue_;
    // The reader's copy of vue_, held by shared pointer so that the reader can keep it without
    // holding the tab. It follows vue_ only when relire publishes it.
    std::shared_ptr<ValeurPartagee<Vue>> demande_ = std::make_shared<ValeurPartagee<Vue>>();
    PageEmployes donnees_;
    std::optional<QString> erreurLecture_;
};
