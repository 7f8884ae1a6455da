/*
 * Declares the two screens of the declarations page, one for the figures of a month and one for
 * the recorded declarations. Both keep their filters behind shared_ptr, so that the read functions
 * registered in the constructors see the current value and not a copy made at that time.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/paie/service_declarations.h"

#include <memory>

// The tab "États du mois" of the declarations page: the CNPS and ITS figures of a month.
class EcranDeclarationsMois : public OngletListeRh {
    Q_OBJECT
public:
    explicit EcranDeclarationsMois(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    // Stores the "yyyy-MM" text only; the figures change at the next read.
    void definirPeriode(const QString& periode) { periode_->definir(periode); }
    // Declares the card's own period.
    void declarer(const QString& type);
    // Result of one read. After a failure only erreur is replaced, so it can stand beside figures
    // from an earlier read.
    struct Donnees {
        std::optional<CalculDeclaration> cnps, its;
        std::optional<DeclarationSociale> declarationCnps, declarationIts;
        std::optional<QString> erreur;
    };
    const Donnees& donnees() const { return donnees_; }

protected:
    QWidget* construireContenu() override;

private:
    QWidget* carteDeclaration(const CalculDeclaration& c, const std::optional<DeclarationSociale>& d);
    ServiceDeclarations service_;
    std::shared_ptr<ValeurPartagee<QString>> periode_ = std::make_shared<ValeurPartagee<QString>>();
    Donnees donnees_;
};

// The tab "Historique": every declaration, filtered by type and status.
class EcranHistoriqueDeclarations : public OngletListeRh {
    Q_OBJECT
public:
    explicit EcranHistoriqueDeclarations(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<DeclarationSociale>& declarations() const { return liste_; }

protected:
    QWidget* construireContenu() override;

private:
    ServiceDeclarations service_;
    std::shared_ptr<ValeurPartagee<std::optional<QString>>> type_ = std::make_shared<ValeurPartagee<std::optional<QString>>>();
    std::shared_ptr<ValeurPartagee<std::optional<QString>>> statut_ = std::make_shared<ValeurPartagee<std::optional<QString>>>();
    QList<DeclarationSociale> liste_;
};
