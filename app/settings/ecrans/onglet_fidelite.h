#pragma once

#include "core/donnees/base_donnees.h"
#include "core/donnees/option_choix.h"
#include "core/session/utilisateur_connecte.h"
#include "kit/composants/onglet_parametres.h"
#include "settings/services/service_fidelite.h"

#include <QList>
#include <QPointer>
#include <optional>

// The "Fidélité" tab: the loyalty programme's earning rule (right
// fidelite.parametres) and its reward tiers (fidelite.paliers.view, and
// .create / .edit / .delete for the buttons), each asked of `rappelDroit`.
class OngletFidelite : public OngletParametres {
    Q_OBJECT
public:
    OngletFidelite(RappelDroit rappelDroit, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    const std::optional<ParametresFidelite>& parametres() const { return parametres_; }
    const QList<PalierFidelite>& paliers() const { return paliers_; }
    void enregistrerParametres();
    // Reads the active products, then opens the create (no tier) or edit dialog;
    // nothing opens when the products cannot be read.
    void editerPalier(const std::optional<PalierFidelite>& palier);

protected:
    QWidget* construireContenu() override;

private:
    bool droit(const char* cle) const;
    QWidget* carteParametres();
    QWidget* sectionPaliers();
    void ouvrirDialogue(const std::optional<PalierFidelite>& palier, const QList<PaireIdLibelle>& produits);
    void afficherChampMode();

    RappelDroit droit_;
    BaseDonnees& base_;
    ServiceFidelite service_;
    std::optional<ParametresFidelite> parametres_;
    QList<PalierFidelite> paliers_;
    bool actif_ = false;
    QString modeGain_ = QStringLiteral("fixe");
    QString points_, montant_;
    QPointer<ChampSaisie> champPoints_, champMontant_;
};
