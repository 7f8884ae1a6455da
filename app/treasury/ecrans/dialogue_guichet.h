#pragma once

#include "treasury/ecrans/dialogue_porteur.h"

// The working view of one counter: its session, cash entries and exits, the
// return to its safe, the receptions to confirm and the point to decide.
class DialogueGuichet : public DialoguePorteur {
    Q_OBJECT
public:
    DialogueGuichet(BaseDonnees& base, qint64 guichetId, QWidget* parent = nullptr);

    void charger() override;
    bool peutOperer() const;
    const std::optional<Guichet>& guichet() const { return guichet_; }
    const QList<LigneMouvementTresorerie>& mouvements() const { return mouvements_; }
    const QList<SessionGuichet>& sessions() const { return sessions_; }
    const QList<TresorerieTransfert>& receptions() const { return receptions_; }

    void entreeOuSortie(const QString& sens);
    void retourAuCoffre();
    void ouvrirSession();
    void fermerSession();

private:
    void afficher() override;

    qint64 guichetId_;
    std::optional<Guichet> guichet_;
    QList<LigneMouvementTresorerie> mouvements_;
    QList<SessionGuichet> sessions_;
    QList<TresorerieTransfert> receptions_;
    bool peutValider_ = false;
};
