#pragma once

#include "core/ecrans/formulaire.h"
#include "kit/composants/dialogue_alerte.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// What a form field accepts, checked when the form is confirmed.
struct ReglesChamp {
    QString nom{};        // as shown (translated): names the field in refusals
    bool requis = false;
    int longueurMax = 0;  // characters; 0: the length of `colonne`, else none
    QString colonne{};    // "table.colonne" of the schema
    NatureChamp nature = NatureChamp::Texte; // numbers refuse other keys as typed
    QString siAucunChoix{}; // refusal of a required list that offers nothing
    // A rule of the field's own, after the others: the refusal of the text, or nothing.
    std::function<std::optional<QString>(const QString&)> controle{};
};

// Makes `saisie` (a QLineEdit, QPlainTextEdit or QComboBox) a field of the
// form around it: its length and its number validator apply at once;
// `message`, a hidden label under it, shows its refusal.
void declarerChamp(QWidget* saisie, const ReglesChamp& regles, QLabel* message);
// The refusal label to put under a field (hidden, wrapped, error colour).
QLabel* messageRefus(QWidget* parent = nullptr);
// The field's name in a label: the text before " *" or " (".
QString nomDepuisLibelle(const QString& libelle);

// The suite's form dialog: a title, a body of fields `largeur` px wide that
// scrolls when taller than the screen allows, a foot line for refusals, then
// "Annuler" and the filled confirming button last, so that Enter confirms.
// Confirming checks the declared fields first; a refused form stays open with
// what was typed, shows the message under the field (or at the foot) and puts
// the focus there. It opens with the focus in its first field.
class DialogueSaisie : public DialogueAlerte {
    Q_OBJECT
public:
    DialogueSaisie(const QString& titre, int largeur, QWidget* parent,
                   const QString& confirmer = QStringLiteral("Enregistrer"));

    // Adds a field, a row of fields or any element under the previous ones.
    void ajouter(QWidget* element);
    QPushButton* boutonConfirmer() const { return confirmer_; }
    QPushButton* boutonAnnuler() const { return annuler_; }

    // Shows the dialog (modal, without blocking). `confirme` runs once the
    // fields passed their checks and the dialog closed, while its fields can
    // still be read; the dialog then deletes itself, whatever closed it.
    void ouvrir(std::function<void()> confirme);
    // As `ouvrir`, but the dialog stays open while the save runs: `preparer`
    // reads the fields (UI thread) and gives the service call, run on a worker
    // thread; its message is shown as a toast, the dialog closes and `apres`
    // runs. A refusal keeps the dialog open with the message at its field.
    // `preparer` may refuse itself (refuser) and give nothing.
    void ouvrirEnregistrement(std::function<std::function<QString()>()> preparer, std::function<void()> apres = {});
    // The save of `ouvrirEnregistrement` alone, for a dialog run otherwise (exec).
    void definirEnregistrement(std::function<std::function<QString()>()> preparer, std::function<void()> apres = {});

    // Shows `message` under the field it names (by its name), else at the
    // foot, and focuses that field.
    void refuser(const QString& message);
    void refuserChamp(QWidget* saisie, const QString& message);
    // A refusal that names no field goes under `saisie` rather than at the foot.
    void definirChampRefus(QWidget* saisie) { champRefus_ = saisie; }
    // The refusal shown, if any.
    QString refusAffiche() const;
    // Checks the declared fields; the first fault is shown and focused.
    bool verifierChamps();
    bool enregistrementEnCours() const { return enCours_; }

    // Fits the dialog's height to its fields again (after some were shown or hidden).
    void ajuster();

    void reject() override;

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    void valider();
    void effacerRefus();
    QList<QWidget*> champsDeclares() const;

    int largeur_;
    QScrollArea* defilement_;
    QWidget* corps_;
    QVBoxLayout* champs_;
    QLabel* pied_;
    QPushButton* annuler_;
    QPushButton* confirmer_;
    std::function<std::function<QString()>()> preparer_;
    std::function<void()> apres_;
    bool enCours_ = false;
    QPointer<QWidget> champRefus_;
};

// The generic form built from field descriptions: the fields one under the
// other in a body 460 px wide, modal (it blocks in its own loop). Without
// `enregistrer`, the values once the fields passed their checks; with it, the
// values once `enregistrer` (run on a worker thread) succeeded, its message
// shown as a toast; a refusal keeps the form open at the offending field.
// Nothing when it is cancelled or closed.
std::optional<ValeursFormulaire> ouvrirFormulaire(QWidget* parent, const QString& titre,
                                                  const QList<ChampFormulaire>& champs,
                                                  std::function<QString(const ValeursFormulaire&)> enregistrer = {});
