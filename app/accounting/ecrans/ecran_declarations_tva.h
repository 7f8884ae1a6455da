#pragma once

#include "accounting/services/service_declarations_tva.h"
#include "kit/composants/onglet_parametres.h"

class DialogueSaisie;

// The tab "TVA": the VAT returns page by page, their creation, declaration and payment.
class EcranDeclarationsTva : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranDeclarationsTva(BaseDonnees& base, QWidget* parent = nullptr);

    struct Saisie {
        QString debut{}, fin{}, collectee{}, deductible{}, credit = QStringLiteral("0"), notes{};
    };
    // The dialog "Nouvelle déclaration de TVA", holding `saisie` (a refused form reopens with it).
    DialogueSaisie* nouvelleDeclaration(const Saisie& saisie);
    DialogueSaisie* payer(const LigneDeclarationTva& d);
    // The VAT of the dialog's period into its two fields.
    void calculerPeriode(DialogueSaisie* dialogue);
    void choisirStatut(const QString& statut);
    void allerPage(int page);

protected:
    QWidget* construireContenu() override;

private:
    void charger(bool premiere);
    struct Donnees {
        QList<LigneDeclarationTva> lignes;
        qint64 total = 0;
        std::optional<SyntheseTvaExercice> synthese;
    };
    ServiceDeclarationsTva service_;
    Donnees donnees_;
    QString statut_;
    int page_ = 0;
};
