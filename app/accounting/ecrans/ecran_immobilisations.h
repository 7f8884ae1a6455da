#pragma once

#include "accounting/services/service_comptabilite.h"
#include "accounting/services/service_immobilisations.h"
#include "kit/composants/onglet_parametres.h"

class DialogueSaisie;

// The tab "Immobilisations": the fixed-asset register page by page, its form,
// the depreciation postings and the disposals.
class EcranImmobilisations : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranImmobilisations(BaseDonnees& base, QWidget* parent = nullptr);

    struct Saisie {
        QString reference{}, designation{}, description{}, valeurOrigine{}, valeurResiduelle = QStringLiteral("0"),
            duree = QStringLiteral("5"), date{};
        std::optional<qint64> compteBien{}, compteAmortissement{}, compteDotation{};
    };
    // Loads the active accounts, then opens the form (for `id`, or a new asset).
    void editer(std::optional<qint64> id, const Saisie& saisie);
    DialogueSaisie* ouvrirFormulaire(std::optional<qint64> id, const Saisie& saisie, const QList<CompteActif>& comptes);
    struct SaisieCession {
        QString date, prix = QStringLiteral("0"), mode = QStringLiteral("banque");
    };
    // The disposal dialog; a refused disposal reopens it with `saisie`.
    DialogueSaisie* ceder(const Immobilisation& a, const std::optional<SaisieCession>& saisie = std::nullopt);
    void comptabiliserTout();
    void choisirFiltre(const QString& filtre);
    void allerPage(int page);
    static Saisie saisieDe(const Immobilisation& a);

protected:
    QWidget* construireContenu() override;

private:
    void charger(bool premiere);
    struct Donnees {
        PageImmobilisations page;
    };
    ServiceImmobilisations service_;
    ServiceComptabilite comptes_;
    Donnees donnees_;
    QString filtre_ = QStringLiteral("en_service");
    int page_ = 0;
};
