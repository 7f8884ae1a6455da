/*
 * Declares two tabs built on OngletParametres and the rooms panel that the first one embeds. Each
 * tab keeps its last rows in lignes_ and overrides construireContenu to turn them into widgets.
 * The panel loads its rooms by itself and calls back into EcranBiens to open forms and refresh the
 * list.
 */
#pragma once

// Page "Biens": the properties with their rooms, and the stay tariffs.

#include "realestate/services/service_biens_immo.h"
#include "kit/composants/onglet_parametres.h"

#include <QMutex>
#include <QSet>
#include <memory>

// The properties tab: search, status filter, property forms and, under each
// unfolded property, the panel of its rooms.
class EcranBiens : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranBiens(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    const Lignes& lignes() const { return lignes_; }
    void definirRecherche(const QString& texte);
    void definirFiltreStatut(const std::optional<QString>& statut);
    void ouvrirFormulaireBien(const std::optional<Ligne>& ligne);
    void ouvrirFormulaireChambre(qint64 bienId, const std::optional<Ligne>& chambre);
    void ouvrirNouveauPays();
    void ouvrirNouvelleVille();
    void basculerChambres(qint64 bienId);
    // Public access to the reload for the rooms panel, whose changes affect the list.
    void rechargerListe() { recharger(); }

protected:
    QWidget* construireContenu() override;

private:
    // Shared with the read function, so every access must hold verrou. The mutex makes the struct
    // non-copyable, hence the shared pointer.
    struct Filtres {
        QMutex verrou;
        QString recherche;
        std::optional<QString> statut;
    };
    ServiceBiensImmo service_;
    std::shared_ptr<Filtres> filtres_ = std::make_shared<Filtres>();
    Lignes lignes_;
    // Ids of unfolded properties, kept outside the widgets so they survive a rebuild.
    QSet<qint64> deplies_;
};

// The rooms of one property, loaded each time it is shown.
class PanneauChambres : public QWidget {
    Q_OBJECT
public:
    PanneauChambres(qint64 bienId, ServiceBiensImmo service, EcranBiens* ecran, QWidget* parent = nullptr);
    void charger();
    const std::optional<Lignes>& chambres() const { return chambres_; }

Q_SIGNALS:
    void charge();

private:
    void afficher();
    void executerEtRecharger(std::function<QString()> action);
    qint64 bienId_;
    ServiceBiensImmo service_;
    // Not owned; the panel uses it without a null check.
    EcranBiens* ecran_;
    // Empty means not loaded yet, which differs from a loaded property with no rooms.
    std::optional<Lignes> chambres_;
};

class EcranTarifsImmo : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranTarifsImmo(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const Lignes& lignes() const { return lignes_; }
    void ouvrirFormulaireTarif(const std::optional<Ligne>& ligne);

protected:
    QWidget* construireContenu() override;

private:
    ServiceBiensImmo service_;
    Lignes lignes_;
};
