/*
 * Declares two payroll settings tabs built on the same list tab. One holds a single optional
 * settings row; the other works on whichever reference table its descriptor names, and each has
 * its own service and keeps the data its accessor hands out.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/paie/service_referentiel_paie.h"

// The tab "Général" of the payroll settings page: the settings row.
class EcranParametresPaie : public OngletListeRh {
    Q_OBJECT
public:
    explicit EcranParametresPaie(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const std::optional<Ligne>& parametres() const { return parametres_; }
    // Initial texts of the settings form.
    static QString texteInitial(const DescripteurChamp& c, const std::optional<Ligne>& ligne);
    void ouvrirFormulaireParametresPaie();
    void ouvrirCachetSignature();

protected:
    QWidget* construireContenu() override;

private:
    ServiceReferentielPaie service_;
    BaseDonnees& base_;
    std::optional<Ligne> parametres_;
};

// One tab per reference table.
class EcranTableReferentielPaie : public OngletListeRh {
    Q_OBJECT
public:
    EcranTableReferentielPaie(const DescripteurTable& table, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const Lignes& lignes() const { return donnees_.lignes; }
    void ouvrirFormulaireLigneReferentiel(const std::optional<Ligne>& ligne);

protected:
    QWidget* construireContenu() override;

private:
    struct Donnees {
        QList<PaireIdLibelle> pays, regimes;
        Lignes lignes;
    };
    QString valeurAffichee(const DescripteurChamp& c, const Ligne& l) const;
    // A reference, not a copy: the descriptor given to the constructor must live as long as the
    // tab, so a temporary must not be passed.
    const DescripteurTable& table_;
    ServiceReferentielPaie service_;
    Donnees donnees_;
};
