#pragma once

// The customer file: paged search, form checks, creation with a generated
// code, update and a deletion guarded by the customer's sales and payments.

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>

struct Client {
    qint64 id = 0;
    std::optional<QString> codeClient;
    QString nom;
    std::optional<QString> telephone;
    std::optional<QString> email;
    std::optional<QString> adresse;
    std::optional<QString> numeroCompte;
    std::optional<QString> typeClient;
    QString statut;
    qint64 points_fidelite = 0;

    static Client depuisLigne(const Ligne& l);
};

struct PageClients {
    QList<Client> lignes;
    qint64 total = 0;
};

struct SaisieClient {
    QString nom;
    QString email;
    QString telephone;
    QString adresse;
    QString numeroCompte;
    QString typeClient;
    QString statut;
};

class ServiceClients {
public:
    explicit ServiceClients(BaseDonnees& base) : base_(base) {}

    // Newest first; the search matches code, name, phone, e-mail or account ("%" and "_" are wildcards).
    PageClients listerClients(int taillePage, int page = 0, const QString& recherche = QString());
    static void verifierSaisie(const SaisieClient& s);
    QString creerClient(const SaisieClient& s);
    QString modifierClient(qint64 id, const SaisieClient& s);
    QString supprimerClient(qint64 id);

private:
    BaseDonnees& base_;
};
