/*
 * Declares a tab that holds departments, services and positions in three lists of its own,
 * readable from outside through const references, and offers for each kind an editing method that
 * takes an optional record.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/services/service_employes.h"

// Departments, services and positions side by side.
class OngletStructure : public OngletListeRh {
    Q_OBJECT
public:
    explicit OngletStructure(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    // Returns the member itself, so a caller that keeps the reference sees later changes and must
    // not outlive the tab.
    const QList<DepartementRh>& departements() const { return departements_; }
    const QList<ServiceRh>& services() const { return services_; }
    const QList<PosteRh>& postes() const { return postes_; }
    void editerDepartement(const std::optional<DepartementRh>& d);
    void editerService(const std::optional<ServiceRh>& s);
    void editerPoste(const std::optional<PosteRh>& p);
    static bool peutSupprimerStructure();

protected:
    QWidget* construireContenu() override;

private:
    // Groups the same three lists as the members, so that they can be passed around as one value.
    struct Listes {
        QList<DepartementRh> departements;
        QList<ServiceRh> services;
        QList<PosteRh> postes;
    };
    // -1 when cancelled, none for "—".
    std::optional<qint64> choisirParent(const QString& titre, const QList<PaireIdLibelle>& options, std::optional<qint64> courant);
    ServiceEmployes service_;
    QList<DepartementRh> departements_;
    QList<ServiceRh> services_;
    QList<PosteRh> postes_;
};
