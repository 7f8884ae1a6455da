#pragma once

// The employee's own space: his file as tied to the logged-in account.

#include "core/donnees/base_donnees.h"
#include "core/donnees/option_choix.h"

#include <QList>
#include <optional>

struct DonneesEspaceEmploye {
    Ligne employe;
    Lignes contrats;
    Lignes bulletins;
    Lignes demandesConge;
    Lignes absences;
    Lignes soldes;
    Lignes evaluations;
    bool estResponsable = false;
};

struct MembreEquipe {
    Ligne employe;
    Lignes congesEnAttente;
};

QString libelleStatutDemandeConge(const QString& statut);

// Every read is for the logged-in user himself: no other user's file is reachable.
class ServiceEspaceEmploye {
public:
    explicit ServiceEspaceEmploye(BaseDonnees& base) : base_(base) {}

    std::optional<Ligne> chargerFicheUtilisateur();
    std::optional<DonneesEspaceEmploye> chargerEspace();
    QList<MembreEquipe> chargerEquipe();
    QList<PaireIdLibelle> listerFichesNonLiees();
    QString lierCompte(std::optional<qint64> employeId);

private:
    BaseDonnees& base_;
};
