#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The company-wide till switches as the tills read them (first `societes` row).
struct FonctionnalitesCaisse {
    bool miseAttente = true;
    bool venteAttente = true;
    bool supprimeVente = true;
    bool listeClient = true;
    bool mesDerVente = true;
    bool reservation = true;
    bool venteComptoirUnitaire = true;
    bool venteComptoirTotal = true;
    bool paiementMixVente = true;
    bool afficherSelecteurContexte = true;
    bool afficherServeurStandard = true;
    bool afficherServeurResto = true;
    bool utiliserCodePromo = false;
    int dureeSessionCommandeClientMinutes = 20;
    int delaiInactiviteCaisseMinutes = 30;
};

// Without a row: the fixed record above, whatever the default. With a row: a
// switch is on only for the text "1"; a NULL or missing column gives `defaut`
// for the first eight switches, on for the next four, off for the promo code;
// a duration of 0 or not an integer gives 20 / 30.
FonctionnalitesCaisse lireFonctionnalitesCaisse(const std::optional<Ligne>& societe, bool defaut);

struct LibelleFonctionnalite {
    QString colonne;
    QString libelle;
};
// The 17 switch columns of `societes` with their labels, in display order.
const QList<LibelleFonctionnalite>& libellesFonctionnalites();

// Switch column → on, in order.
using ValeursFonctionnalites = QList<std::pair<QString, bool>>;

// Reads the till switches of the company row; saving needs the right societe.edit.
class ServiceParametresCaisse {
public:
    explicit ServiceParametresCaisse(BaseDonnees& base) : base_(base) {}

    // The first company row, or none when `societes` is empty.
    std::optional<Ligne> chargerSociete();
    // chargerSociete's statement, to send with others.
    static QString requeteSociete();
    FonctionnalitesCaisse chargerFonctionnalites(bool defaut);
    // Every switch of libellesFonctionnalites in order: on unless the column holds a text other than "1".
    ValeursFonctionnalites chargerInterrupteurs();
    // → "Fonctionnalités enregistrées."
    QString enregistrerFonctionnalites(int delai, int duree, const ValeursFonctionnalites& valeurs);

private:
    BaseDonnees& base_;
};
