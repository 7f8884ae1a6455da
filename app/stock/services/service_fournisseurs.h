/*
 * Declares a supplier as read from a database row, the form used to enter one, the list filter,
 * and the service that works on them. The record marks missing values with optionals, while the
 * form uses plain strings that start empty.
 */
#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>

struct Fournisseur {
    qint64 idFour = 0;
    std::optional<QString> codeFour;
    QString nom;
    std::optional<QString> commune;
    std::optional<QString> contact;
    std::optional<QString> email;
    QString statut = QStringLiteral("ac");

    static Fournisseur depuisLigne(const Ligne& l);
};

struct SaisieFournisseur {
    QString nom;
    QString commune{};
    QString contact{};
    QString email{};
};

struct OptionsListeFournisseurs {
    QString recherche;
    bool desactives = false;
};

// The supplier register.
class ServiceFournisseurs {
public:
    explicit ServiceFournisseurs(BaseDonnees& base) : base_(base) {}

    // Without options: the active suppliers by name.
    QList<Fournisseur> listerFournisseurs(const OptionsListeFournisseurs& options = {});
    static void validerSaisie(const SaisieFournisseur& s);
    QString creerFournisseur(const SaisieFournisseur& s);
    QString modifierFournisseur(qint64 idFour, const SaisieFournisseur& s);
    QString changerStatut(qint64 idFour, bool activer);
    QString supprimerFournisseur(qint64 idFour);

private:
    // Borrowed, not owned: the database object must outlive the service that was built on it.
    BaseDonnees& base_;
};
