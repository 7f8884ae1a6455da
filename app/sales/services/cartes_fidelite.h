#pragma once

// Loyalty cards of ID-1 size (85.6 × 54 mm), fronts and optional backs,
// flowing two a line and five lines an A4 page.

#include "core/donnees/base_donnees.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct CarteFideliteClient {
    QString nom;
    QString code; // codeClient, else the id
    QString typeClient;
    std::optional<QString> telephone;
};

struct EnteteCarteFidelite {
    QString nom = QStringLiteral("Corvelle");
    std::optional<QString> texteVerso;
    std::optional<QString> adresse;
    std::optional<QString> telephone;
    std::optional<QString> siteWeb;
};

struct CartesFidelite {
    QList<CarteFideliteClient> cartes; // by name
    EnteteCarteFidelite societe;
};

// Needs fidelite.carte.imprimer.
CartesFidelite lireCartesFidelite(BaseDonnees& base, const QList<qint64>& ids);
QByteArray genererPdfCartesFidelite(const QList<CarteFideliteClient>& cartes, const EnteteCarteFidelite& societe, bool verso,
                                    bool anglais = false);
