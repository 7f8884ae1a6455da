#pragma once

#include "treasury/ecrans/dialogue_porteur.h"

// One bank account: its balance checked against its journal, the money in
// and out, the transfers with a safe or the central cash, the deposits to
// confirm and the requests to validate.
class DialogueCompteBancaire : public DialoguePorteur {
    Q_OBJECT
public:
    DialogueCompteBancaire(BaseDonnees& base, qint64 compteId, QWidget* parent = nullptr);

    void charger() override;
    const std::optional<CompteBancaire>& compte() const { return compte_; }
    const QList<LigneMouvementTresorerie>& mouvements() const { return mouvements_; }
    const QList<TresorerieTransfert>& receptions() const { return receptions_; }
    const QList<TresorerieTransfert>& demandes() const { return demandes_; }
    double soldeRecalcule() const { return recalcule_; }
    // The journal and the stored balance differ by more than 0.009.
    bool ecart() const;

    void initialiser();
    void operation(const QString& sens);
    void transfert(const QString& nature, const QString& titre);
    void modifier();

private:
    void afficher() override;

    qint64 compteId_;
    std::optional<CompteBancaire> compte_;
    QList<LigneMouvementTresorerie> mouvements_;
    QList<TresorerieTransfert> receptions_;
    QList<TresorerieTransfert> demandes_;
    double enregistre_ = 0;
    double recalcule_ = 0;
};
