#pragma once

#include "core/donnees/base_donnees.h"

#include <QString>
#include <optional>
#include <utility>

class ContexteComptable;
class UtilisateurActuel;

struct DeviseActive {
    qint64 id = 0;
    QString symbole;
    double tauxConversion = 1.0;
};

// The guard row of one sale, written first by its posting and by every cancellation of it: on a cluster a
// sale cancelled on one node and posted on another conflict, and the replayed one sees the other.
std::pair<QString, QVariantMap> instructionGardeVente(qint64 venteId);
void ecrireGardeVente(ConnexionTransaction& cx, qint64 venteId);

// The cash a sale left in the drawer, as the session's closing counts it: received less change, never below 0; a
// cash sale that recorded no cash took its total. One rule for the posting and the cash book.
double especesNettesVente(const Ligne& vente);

// The posting of validated sales to the sales journal. The till's and the
// sales desk's validations call comptabiliserSousPointSauvegarde inside their
// own transaction; the re-posting of sales in error calls comptabiliser.
class ServiceValidationVente {
public:
    explicit ServiceValidationVente(BaseDonnees& base) : base_(base) {}

    struct Options {
        // The context already read in this transaction (instructionsContexteComptable), else read here.
        const ContexteComptable* contexte = nullptr;
        // The caller's statements that need no answer, sent first in the posting's first message.
        QList<std::pair<QString, QVariantMap>> avant{};
        // The posting's writes carry the COMMIT: nothing may be sent after them (true is returned then).
        bool valider = false;
        // Where the answers of `avant` go, once its message went.
        QList<ResultatRequete>* reponsesAvant = nullptr;
    };
    // Locks the sale, then posts it when compta_auto_vente is on and it is not posted yet;
    // deviseId is the posting currency as lireDeviseActive found it (null: none). Two messages
    // with the context given: the locks and reads, then the writes. True once committed.
    static bool comptabiliserDansTransaction(ConnexionTransaction& cx, qint64 venteId, const UtilisateurActuel& auteur,
                                             std::optional<qint64> deviseId, const Options& options);
    static bool comptabiliserDansTransaction(ConnexionTransaction& cx, qint64 venteId, const UtilisateurActuel& auteur,
                                             std::optional<qint64> deviseId)
    {
        return comptabiliserDansTransaction(cx, venteId, auteur, deviseId, Options{});
    }
    // The posting of a sale the caller's transaction has just validated, after a savepoint that goes with the caller's
    // statements `avant` (their answers in `reponsesAvant` once they went); `lusContexte` are the answers of
    // instructionsContexteComptable. Its writes carry the COMMIT. A posting failure goes back to the savepoint and its
    // text is handed back: the transaction goes on without it. `magasinChaine`: the sale's store in a chain of several
    // stores (ContexteComptable::magasinChaine).
    static std::optional<QString> comptabiliserSousPointSauvegarde(ConnexionTransaction& cx, qint64 venteId,
                                                                   const UtilisateurActuel& auteur,
                                                                   const QList<ResultatRequete>& lusContexte,
                                                                   std::optional<qint64> deviseId,
                                                                   QList<std::pair<QString, QVariantMap>> avant,
                                                                   QList<ResultatRequete>* reponsesAvant = nullptr,
                                                                   const QString& magasinChaine = {});
    // The same in a transaction of its own, by the logged-in user.
    void comptabiliser(qint64 venteId);
    std::optional<DeviseActive> lireDeviseActive();
    // The read of lireDeviseActive as a one-row derived table (columns t, id, tauxConversion), for a caller's own read;
    // deviseDepuis reads its row back.
    static QString requeteDeviseActive();
    static std::optional<DeviseActive> deviseDepuis(const Ligne& l, QStringView symbole = u"t", QStringView id = u"id",
                                                    QStringView taux = u"tauxConversion");

private:
    BaseDonnees& base_;
};

// The summary row of a posted document as one statement (tied to the piece's first line).
std::pair<QString, QVariantMap> instructionTransactionComptable(const QString& type, const QString& numeroPiece,
                                                                const QString& referenceSource, qint64 sourceId, double montant,
                                                                const std::optional<QString>& date,
                                                                const UtilisateurActuel& auteur);
// Writes the summary row of a posted document when transactions_comptables exists.
void enregistrerTransactionComptable(ConnexionTransaction& cx, const QString& type, const QString& numeroPiece,
                                     const QString& referenceSource, qint64 sourceId, double montant,
                                     const std::optional<QString>& date, const UtilisateurActuel& auteur);
