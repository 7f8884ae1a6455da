#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>

class UtilisateurActuel;

// A sales day as the panel lists it.
struct JourneeVente {
    qint64 id = 0;
    std::optional<QString> numero;
    QString dateJournee; // date part only
    QString statut;      // 'Ouvert' or 'Fermer'
    std::optional<QString> createur;

    static JourneeVente depuisLigne(const Ligne& l);
};

// Creates today's day (server date) on a connection holding the day lock,
// after its caller checked that no day is open and today has none; its creator
// is the gate's user. → its id.
qint64 creerJournee(ConnexionTransaction& connexion, const UtilisateurActuel& createur);

// The company's sales day: at most one open at a time, one per date.
class ServiceJournees {
public:
    explicit ServiceJournees(BaseDonnees& base) : base_(base) {}

    std::optional<JourneeVente> journeeOuverte();
    // The 15 latest days, newest first.
    QList<JourneeVente> dernieresJournees();
    // Right journee.open. → "Journée ouverte avec succès." or "Une journée est déjà ouverte.".
    QString ouvrirJournee();
    // Right journee.close. → "Journée fermée avec succès.".
    QString fermerJournee();

private:
    // One closing's transaction; `fermee` gets the day it closed.
    QString fermerJourneeUneFois(const UtilisateurActuel& modificateur, qint64& fermee);
    BaseDonnees& base_;
};
