#pragma once

#include "core/donnees/lecture_async.h"
#include "core/langue/traduction.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/style_application.h"
#include "treasury/ecrans/formulaire_tresorerie.h"
#include "treasury/services/service_tresorerie.h"

#include <optional>

class QFrame;
class QHBoxLayout;
class QLayout;
class QPushButton;
class QVBoxLayout;

// What the counter, safe and bank dialogs share: the scrolling body redrawn
// by `afficher`, the action runner with its busy guard, the forms that come
// back as typed when refused, the reception cards and the movement rows.
class DialoguePorteur : public DialogueAlerte {
    Q_OBJECT
public:
    // The load, run at start and after every action.
    virtual void charger() = 0;
    bool chargement() const { return lecture_.enCours; }
    bool occupe() const { return occupe_; }
    const std::optional<QString>& erreur() const { return lecture_.erreur; }

Q_SIGNALS:
    void charge();
    void formulaireAffiche();

protected:
    using Action = std::function<QString(ServiceTresorerie&, const ValeursTresorerie&)>;

    DialoguePorteur(BaseDonnees& base, const QString& nomObjet, const QString& titre, QSize taille, QWidget* parent);

    virtual void afficher() = 0;
    // Reads off the UI thread; only the latest read is stored, a failure
    // is kept as "Lecture impossible : …" until the dialog closes.
    template <class E> void lire(std::function<E(ServiceTresorerie&)> lecture, std::function<void(E)> stocker);
    // Empties the body, then shows the error or the waiting page; true when the content may follow.
    bool preparerCorps(bool pret);
    // Action buttons stay disabled while an operation runs, so a double click never files twice.
    void executer(std::function<QString(ServiceTresorerie&)> action, std::function<void()> siRefus = {});
    // A form whose refusal brings it back with what was typed.
    void formulaire(const QString& titre, QList<ChampTresorerie> champs, Action action,
                    const QString& confirmer = QStringLiteral("Valider"), const QString& aide = {});
    QPushButton* ajouterBouton(QLayout* rang, const QString& nom, const QString& texte, RoleBouton role,
                               std::function<void()> action, bool actif = true);
    // A row of action buttons that wraps.
    QLayout* ajouterRangActions();
    void ajouterCarte(const QColor& couleur, QWidget* contenu);
    // The amber card "Réception à confirmer" with its "Confirmer".
    void ajouterReception(const TresorerieTransfert& t);
    // A divider, "Mouvements", then one row each; `annulables` offers the undo button.
    void ajouterMouvements(const QList<LigneMouvementTresorerie>& mouvements, bool annulables);
    void ajouterTitreSection(const QString& texte);

    ServiceTresorerie service_;
    EtatLecture lecture_;
    bool occupe_ = false;
    QWidget* corps_;
    QVBoxLayout* colonne_;
};

QString montantTresorerie(double v);
// A tinted card (receptions, requests, points).
QFrame* carteColoree(const QColor& couleur, QWidget* contenu);
// The treasury form; `valide` gets the values and a way to reopen the form
// with them, which a refused action uses so nothing typed is lost.
void ouvrirFormulaireRepris(QWidget* parent, const QString& titre, QList<ChampTresorerie> champs,
                            std::function<void(const ValeursTresorerie&, std::function<void()>)> valide,
                            const QString& confirmer = QStringLiteral("Valider"), const QString& aide = {});
// The "Motif *" zone and the "Montant *" line of most forms.
ChampTresorerie champMontant(const QString& libelle = QStringLiteral("Montant *"));
// One movement row: its arrow, type, amount, date, motif and balance after;
// `complet` adds the category and the user and greys a cancelled one.
QWidget* creerLigneMouvement(const LigneMouvementTresorerie& m, bool complet);
ChampTresorerie champMotif(const QString& libelle = QStringLiteral("Motif *"));

template <class E> void DialoguePorteur::lire(std::function<E(ServiceTresorerie&)> lecture, std::function<void(E)> stocker)
{
    lecture_.enCours = true;
    lireEnArrierePlan(
        this, lecture_, [s = service_, lecture]() mutable { return lecture(s); }, [stocker](E e) { stocker(std::move(e)); },
        [this] {
            afficher();
            Q_EMIT charge();
        },
        traduire(QStringLiteral("Lecture impossible : ")));
}
