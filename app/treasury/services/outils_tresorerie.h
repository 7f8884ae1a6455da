#pragma once

// Input rules and row records shared by the treasury services.

#include "core/donnees/base_donnees.h"

#include <QString>
#include <optional>

// Module of the treasury audit rows.
inline const QString moduleTresorerie = QStringLiteral("tresorerie_generale");

// An amount typed by the user: blanks removed, "," read as "."; the label
// followed by " doit être un nombre." / " doit être supérieur ou égal à " … "." /
// " ne peut pas être négatif."; the minimum is tested before rounding to the cent.
double lireMontantSaisi(const QString& texte, const QString& libelle, double minimum);
// A motive of 5 to 500 characters once trimmed.
void validerMotif(const QString& motif);
// 13 characters drawn from A-Z and 0-9.
QString genererCodeTresorerie();
// The trimmed text, or nothing when it is empty.
std::optional<QString> texteFacultatif(const QString& texte);
// A label to a code stem: lower case, accents dropped, other runs to "_".
QString codeDepuisLibelle(const QString& libelle);
// Refuses "Le motif est trop long (1000 caractères maximum)." past 1000 characters as typed.
void verifierMotifLong(const QString& motif);

// The hub's rights tests for the logged-in user.
bool peutGererTresorerie();
bool peutValiderTransferts();
bool peutReceptionnerTransferts();

// A holder designated by kind ("coffre", "guichet", "banque", "centrale") and id.
struct PorteurTresorerie {
    QString type;
    qint64 id = 0;

    bool operator==(const PorteurTresorerie& o) const { return type == o.type && id == o.id; }
    // The table, the movement column, the word of "not found" and the audited model of the kind.
    QString table() const;
    QString colonneMouvement() const;
    QString mot() const;
    QString modele() const;
};

struct Guichet {
    qint64 id = 0;
    QString nom;
    qint64 coffreFortId = 0;
    double solde = 0;
    QString statut = QStringLiteral("ferme");
    std::optional<qint64> parentId;
    std::optional<qint64> responsableId;
    std::optional<QString> responsableNom;
    bool reserveAuResponsable = false;
    std::optional<qint64> sessionOuverteId;
    std::optional<qint64> pointEnAttenteId;

    static Guichet depuisLigne(const Ligne& l);
};

struct SessionGuichet {
    qint64 id = 0;
    qint64 guichetId = 0;
    QString statut;
    QString ouverteLe;
    double soldeOuverture = 0;
    std::optional<double> soldeCompte;
    std::optional<double> ecart;
    std::optional<QString> ecartMotif;
    std::optional<double> montantRetourPropose;
    std::optional<QString> motifRejet;

    static SessionGuichet depuisLigne(const Ligne& l);
};

struct PointGuichet {
    double theorique = 0;
    double compte = 0;
    double ecart = 0;
    double montantRetour = 0;
    bool retourObligatoire = false;
};

struct CoffreFort {
    qint64 id = 0;
    QString code;
    QString nom;
    double solde = 0;
    QString statut = QStringLiteral("actif");
    std::optional<qint64> parentId;
    std::optional<QString> responsableNom;
    std::optional<qint64> caisseCentraleId;
    qint64 nombreGuichets = 0;

    static CoffreFort depuisLigne(const Ligne& l);
};

struct CaisseCentrale {
    qint64 id = 0;
    QString nom;
    double solde = 0;
    std::optional<qint64> responsableId;
    QString statut = QStringLiteral("actif");

    static CaisseCentrale depuisLigne(const Ligne& l);
};

struct CompteBancaire {
    qint64 id = 0;
    QString code;
    QString libelle;
    std::optional<QString> banque, numCompte, iban, swift, devise;
    double soldeActuel = 0;
    QString statut = QStringLiteral("actif");

    static CompteBancaire depuisLigne(const Ligne& l);
};

struct CategorieMouvementTresorerie {
    qint64 id = 0;
    QString libelle;
    QString sens = QStringLiteral("les_deux");
    bool actif = false;
    qint64 nombreMouvements = 0;

    static CategorieMouvementTresorerie depuisLigne(const Ligne& l);
};

struct LigneMouvementTresorerie {
    qint64 id = 0;
    QString type, sens, statut;
    double montant = 0;
    double soldeApres = 0;
    std::optional<QString> motif, creeLe, categorie, utilisateur;

    static LigneMouvementTresorerie depuisLigne(const Ligne& l);
};

struct TresorerieTransfert {
    qint64 id = 0;
    QString reference, type;
    double montant = 0;
    QString motif, statut;
    QString libelleSource, libelleDestination;
    std::optional<QString> demandeur, creeLe, commentaireDecision;

    static TresorerieTransfert depuisLigne(const Ligne& l);
};

// en_attente "En attente", valide "Validé", … ; any other value unchanged.
QString libelleStatutTransfert(const QString& statut);
// The French label of a safe's, account's, counter's or session's status (actif "Actif", ferme "Fermé",
// en_attente_validation "En attente de validation", …), a transfer's included; any other value unchanged.
QString libelleStatutTresorerie(const QString& statut);
// The French label of a movement category's direction (entree "Entrée", sortie "Sortie", les_deux "Les deux"); any other value unchanged.
QString libelleSensCategorie(const QString& sens);
// The French label of a treasury movement's type (depense "Dépense", transfert_vers_coffre "Transfert vers le coffre", …); any other value unchanged.
QString libelleTypeMouvementTresorerie(const QString& type);
