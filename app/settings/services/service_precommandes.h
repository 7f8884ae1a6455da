#pragma once

#include "core/donnees/base_donnees.h"
#include "kit/code_libelle.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Till kinds that pre-orders may be offered at: standard, resto, directe, mobile.
const QList<CodeLibelle>& typesCaissePrecommande();
// Stock modes: validation_paiement "Au paiement", reservation_creation "Réservé dès la création".
const QList<CodeLibelle>& modesStockPrecommande();

// The pre-order settings of one store (`magasin_parametres_precommande`).
struct ParametresPrecommande {
    std::optional<qint64> magasinId;
    bool activee = false;
    QString modeStock = QStringLiteral("validation_paiement");
    bool affichageAuto = true;
    int longueurCode = 4;
    std::optional<int> expirationMinutes;          // none: pre-orders never expire
    std::optional<QStringList> caissesConcernees;  // none: every till kind

    // Throws when `caisses_concernees` is not a JSON array.
    static ParametresPrecommande depuisLigne(const Ligne& l);
    bool estActivePour(const QString& typeCaisse) const;
};

// The store pre-orders work with: the first active store by id, else the first store, else none.
std::optional<qint64> lireMagasinPrecommande(ConnexionTransaction& cx);

// The pre-order settings; saving needs the right societe.edit.
class ServicePrecommandes {
public:
    explicit ServicePrecommandes(BaseDonnees& base) : base_(base) {}

    // The settings of the pre-order store, in a transaction of their own.
    ParametresPrecommande chargerParametres();
    // The settings of `magasinId`, or of the pre-order store, on the caller's connection.
    static ParametresPrecommande chargerParametresSurConnexion(ConnexionTransaction& cx,
                                                               std::optional<qint64> magasinId = std::nullopt);
    bool estActivePour(const QString& typeCaisse);
    // Checks and writes the store's row (one row per store). Refusals are ErreurMetier.
    void enregistrerParametres(const ParametresPrecommande& parametres);

private:
    BaseDonnees& base_;
};
