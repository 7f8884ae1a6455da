#pragma once

#include "catalogue/services/service_produits.h"
#include "catalogue/services/service_referentiels_produit.h"
#include "kit/composants/dialogue_alerte.h"

#include <functional>
#include <optional>

class ChampSaisie;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
class ImageStockee;

// A number written into a field: "" for none, the integer digits when whole, else the shortest text.
QString formaterNombreChamp(const std::optional<double>& valeur);
// The field's text without blanks, "," read as "."; nothing when empty or not a number.
std::optional<double> lireNombreChamp(const QString& texte);

// HT × (1 + VAT %), rounded as the base currency rounds.
double prixTtcDepuisHt(double ht, double tauxTva);
// The price without VAT of a price with VAT, to the cent.
double prixHtDepuisTtc(double ttc, double tauxTva);

// The product dialog. "Enregistrer" checks the typed values and hands the
// SaisieProduit to `enregistrer` (run on a worker thread); its message closes
// the dialog, a refusal stays shown in it with what was typed.
class FormulaireProduit : public DialogueAlerte {
    Q_OBJECT
public:
    using Enregistrement = std::function<QString(const SaisieProduit&)>;

    FormulaireProduit(QWidget* parent, const QList<Categorie>& categories, const QList<ChoixFournisseur>& fournisseurs,
                      std::function<QString()> genererCodeBarre, const std::optional<Produit>& produit,
                      Enregistrement enregistrer, BaseDonnees& base = BaseDonnees::instance());

    // The checks of the dialog, then the saving; the refusal text, or empty once sent.
    QString enregistrerFormulaireProduit();
    std::optional<SaisieProduit> saisie() const;
    QString erreur() const;
    bool estOccupe() const { return occupe_; }

    ChampSaisie* champ(const QString& nom) const;
    QComboBox* listeCategories() const { return categorie_; }
    QComboBox* listeTypes() const { return type_; }
    QComboBox* listeTypesMesure() const { return typeMesure_; }
    QComboBox* listeUnites() const { return unite_; }

Q_SIGNALS:
    void enregistre(const QString& message);
    void choixUnitesCharges();

private:
    void appliquerType();
    void remplirUnites();
    void choisirImage();
    void definirErreur(const QString& texte, QWidget* champ = nullptr);
    // The category dialog over the form; once saved, the list offers it, chosen.
    void ouvrirNouvelleCategorie();
    void remplirCategories(const QList<Categorie>& categories, const QString& choisie);
    // The first number field whose text does not read as a number.
    QWidget* premierNombreInvalide() const;
    void calculerTtc(const QString& cleHt, const QString& cleTtc);

    BaseDonnees& base_;
    std::optional<Produit> produit_;
    std::function<QString()> generer_;
    Enregistrement enregistrer_;
    QList<ChoixTypeMesure> choixMesures_;
    std::optional<QString> familleUnite_;
    std::optional<QString> uniteCourante_;
    std::optional<QString> image_;
    bool occupe_ = false;

    QMap<QString, ChampSaisie*> champs_;
    QComboBox* type_;
    QComboBox* univers_;
    QComboBox* categorie_;
    QComboBox* fournisseur_;
    QComboBox* typeMesure_;
    QComboBox* unite_;
    QWidget* blocMesures_;
    QCheckBox* gestionStock_;
    QLabel* erreur_;
    QLabel* refusCategorie_;
    QLabel* indicationCategorie_ = nullptr;
    QPushButton* creerCategorie_ = nullptr;
    QLabel* refusAffiche_ = nullptr;
    class QScrollArea* defilement_;
    QLabel* vignette_;
    QPushButton* boutonImage_;
    QPushButton* enregistrerBouton_;
};
