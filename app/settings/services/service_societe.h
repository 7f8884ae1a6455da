#pragma once

#include "core/donnees/base_donnees.h"
#include "core/donnees/option_choix.h"
#include "kit/code_libelle.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <optional>

// The company record: the first `societes` row by id.
struct Societe {
    qint64 id = 0;
    QString code;
    QString nom;
    std::optional<qint64> secteurActiviteId;
    std::optional<QString> email;
    std::optional<QString> telephone;
    std::optional<QString> adresse;
    std::optional<QString> capital;
    std::optional<QString> siteWeb;
    std::optional<QString> numeroCnpsEmployeur;
    std::optional<QString> numeroContribuable;
    std::optional<QString> registreCommerce;
    std::optional<QString> banqueNom;
    std::optional<QString> banqueNumeroCompte;
    std::optional<QString> banqueSwift;
    QString langueDefaut = QStringLiteral("fr");
    qint64 delaiInactiviteCaisseMinutes = 0;
    std::optional<qint64> paysId;
    std::optional<qint64> modeleEtatFinancierId;
    std::optional<QString> carteFideliteVersoTexte;

    static Societe depuisLigne(const Ligne& l);
};

// The company form as typed (texts untrimmed) and its four choices.
struct SaisieSociete {
    QString code, nom, email, telephone, adresse, capital, siteWeb, cnps, contribuable, rc, banqueNom, banqueCompte,
        banqueSwift, delai, carte;
    std::optional<qint64> secteurId;
    QString langue = QStringLiteral("fr");
    std::optional<qint64> paysId;
    std::optional<qint64> modeleEtatFinancierId;
};
// The fifteen text fields of the company form: key and label, in form order.
const QList<CodeLibelle>& libellesChampsSociete();

// One VAT or ARSI rate.
struct TauxTaxe {
    qint64 id = 0;
    qint64 taux = 0;
    bool actif = true;
};
// A typed rate of the kind "TVA" or "ARSI" as a whole percentage from 0 to 100, or an ErreurMetier.
qint64 lireTauxSaisi(const QString& texte, const QString& type);

struct Magasin {
    qint64 id = 0;
    QString code;
    QString nom;
    QString type = QStringLiteral("supermarche");
    std::optional<QString> email;
    std::optional<QString> telephone;
    std::optional<QString> adresse;
    std::optional<QString> devise;
    bool gestionStock = true;
    std::optional<QString> entete;
    std::optional<QString> piedPage;
    std::optional<QString> information;
    std::optional<QString> statut;

    static Magasin depuisLigne(const Ligne& l);
};
// The store dialog as typed.
struct SaisieMagasin {
    QString adresse, code, devise, email, entete;
    bool gestionStock = true;
    QString information, nom, piedPage, telephone;
    QString type = QStringLiteral("supermarche");
};
// supermarche "Supermarché", restaurant "Restaurant", mixte "Mixte".
const QList<CodeLibelle>& typesMagasin();

struct FicheDevise {
    qint64 id = 0;
    QString symbole;
    std::optional<QString> nom;
    double taux = 0;
    bool actif = false;
    bool disponible = false;
    std::optional<QString> codeIso;
    std::optional<qint64> decimales;
    QString separateurDecimal = QStringLiteral(",");
    QString separateurMilliers = QStringLiteral(" ");

    static FicheDevise depuisLigne(const Ligne& l);
};
// The currency dialog as typed, and its selector switch.
struct SaisieDevise {
    QString symbole, nom;
    bool disponible = false;
    QString taux, codeIso, decimales, separateurDecimal, separateurMilliers;
};
// None when the trimmed text is empty, else the number read with "," as "."
// (none also when it is not a number).
std::optional<double> lireTauxConversionSaisi(const QString& texte);

// "^[^@\s]+@[^@\s]+\.[^@\s]+$".
const QRegularExpression& motifEmail();

// The company's reference data: company record, stores, currencies, VAT and
// ARSI rates. Each change checks the logged-in user's right itself:
// societe.edit (company, stores, ARSI), tva.create / tva.edit / tva.delete,
// comptabilite.config (currencies).
class ServiceSociete {
public:
    explicit ServiceSociete(BaseDonnees& base) : base_(base) {}

    // Company.
    std::optional<Societe> charger();
    QList<PaireIdLibelle> listerSecteurs();
    QList<PaireIdLibelle> listerPays();
    QList<PaireIdLibelle> listerModelesEtats();
    // Only `societe.id` is used → "Informations de la société mises à jour."
    QString enregistrerSociete(const Societe& societe, const SaisieSociete& saisie);

    // VAT and ARSI rates.
    QList<TauxTaxe> listerTva();
    QList<TauxTaxe> listerArsi();
    QString ajouterTva(const QString& texte);
    // Writes the opposite of the shown flag; the message follows the value stored.
    QString basculerTva(const TauxTaxe& taux);
    QString supprimerTva(const TauxTaxe& taux);
    QString ajouterArsi(const QString& texte);
    QString supprimerArsi(const TauxTaxe& taux);

    // Stores. Saving a store makes its currency the active one.
    QList<Magasin> listerMagasins();
    QString creerMagasin(const SaisieMagasin& saisie);
    // Only `magasin.id` is used.
    QString modifierMagasin(const Magasin& magasin, const SaisieMagasin& saisie);
    static void validerMagasin(ConnexionTransaction& cx, const SaisieMagasin& saisie, std::optional<qint64> exclure);
    static void activerDeviseDuMagasin(ConnexionTransaction& cx, const QString& devise);

    // Currencies: the active one first, then by symbol.
    QList<FicheDevise> listerDevises();
    static void validerDevise(const SaisieDevise& saisie);
    QString creerDevise(const SaisieDevise& saisie);
    QString modifierDevise(const FicheDevise& devise, const SaisieDevise& saisie);
    // Refused for the active currency and for one a store still names; its rate history goes with it.
    QString supprimerDevise(const FicheDevise& devise);
    QString basculerSelecteurDevise(const FicheDevise& devise);
    QString definirDeviseActive(const FicheDevise& devise);
    QString definirDeviseAffichageDefaut(const FicheDevise& devise);
    // On the caller's connection: this currency becomes the only active one (and
    // in the selector) and the currency of the first active store (else the first store).
    static void activerDevise(ConnexionTransaction& cx, qint64 id, const QString& symbole);

private:
    BaseDonnees& base_;
};
