/*
 * Holds the state of one safe's dialog, identified by the id given at construction, and exposes it
 * read-only through const references, while the operations are separate public methods. Loading
 * and drawing are split between charger and afficher, the two hooks overridden from
 * DialoguePorteur.
 */
#pragma once

#include "treasury/ecrans/dialogue_porteur.h"

class DialogueGuichet;

// The working view of one safe: its supplies and transfers, its counters,
// the requests and points to decide and the receptions to confirm.
class DialogueCoffre : public DialoguePorteur {
    Q_OBJECT
public:
    DialogueCoffre(BaseDonnees& base, qint64 coffreId, QWidget* parent = nullptr);

    void charger() override;
    // The optional can be empty, so test it before reading. Like the lists below, it is returned
    // by reference and is valid only while the dialog lives.
    const std::optional<CoffreFort>& coffre() const { return coffre_; }
    const QList<Guichet>& guichets() const { return guichets_; }
    const QList<LigneMouvementTresorerie>& mouvements() const { return mouvements_; }
    const QList<SessionGuichet>& points() const { return points_; }
    const QList<TresorerieTransfert>& receptions() const { return receptions_; }
    const QList<TresorerieTransfert>& demandes() const { return demandes_; }

    void demanderMontant(const QString& titre, Action action, QList<ChampTresorerie> extra = {});
    void versUnCoffre();
    void nouveauGuichet();
    void approvisionnerGuichet(const Guichet& g);
    void supprimer();
    DialogueGuichet* ouvrirGuichet(qint64 guichetId);

private:
    void afficher() override;

    BaseDonnees& base_;
    qint64 coffreId_;
    std::optional<CoffreFort> coffre_;
    QList<Guichet> guichets_;
    QList<LigneMouvementTresorerie> mouvements_;
    QList<SessionGuichet> points_;
    QList<TresorerieTransfert> receptions_;
    QList<TresorerieTransfert> demandes_;
    bool peutValider_ = false;
};
