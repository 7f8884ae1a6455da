#pragma once

#include "kit/dialogue_alerte.h"
#include "treasury/ecrans/formulaire_tresorerie.h"
#include "treasury/services/service_tresorerie.h"

#include <optional>

class QVBoxLayout;

// The working view of one counter: its session, cash entries and exits, the
// return to its safe, the receptions to confirm and the point to decide.
class DialogueGuichet : public DialogueAlerte {
    Q_OBJECT
public:
    DialogueGuichet(BaseDonnees& base, qint64 guichetId, QWidget* parent = nullptr);

    void charger();
    bool peutOperer() const;
    const std::optional<Guichet>& guichet() const { return guichet_; }
    const QList<LigneMouvementTresorerie>& mouvements() const { return mouvements_; }
    const QList<SessionGuichet>& sessions() const { return sessions_; }
    const QList<TresorerieTransfert>& receptions() const { return receptions_; }
    bool chargement() const { return chargement_; }
    bool occupe() const { return occupe_; }
    const std::optional<QString>& erreur() const { return erreur_; }

    void entreeOuSortie(const QString& sens);
    void retourAuCoffre();
    void ouvrirSession();
    void fermerSession();

Q_SIGNALS:
    void charge();
    void formulaireAffiche();

private:
    using Action = std::function<QString(ServiceTresorerie&, const ValeursTresorerie&)>;
    void afficher();
    void executer(std::function<QString(ServiceTresorerie&)> action, std::function<void()> siRefus = {});
    // A form whose refusal brings it back with what was typed.
    void formulaire(const QString& titre, QList<ChampTresorerie> champs, Action action, const QString& confirmer = QStringLiteral("Valider"),
                    const QString& aide = {});

    BaseDonnees& base_;
    ServiceTresorerie service_;
    qint64 guichetId_;
    std::optional<Guichet> guichet_;
    QList<LigneMouvementTresorerie> mouvements_;
    QList<SessionGuichet> sessions_;
    QList<TresorerieTransfert> receptions_;
    bool peutValider_ = false;
    bool chargement_ = true;
    bool occupe_ = false;
    quint64 demande_ = 0;
    std::optional<QString> erreur_;
    QWidget* corps_;
    QVBoxLayout* colonne_;
};
