#pragma once

#include "kit/composants/lecture_ecran.h"

#include "kit/documents/tableau_export.h"
#include "treasury/services/service_depenses.h"

#include <QPointer>
#include <QSet>
#include <memory>
#include <QLabel>
#include <QWidget>

class BoutonExport;
class DialogueAlerte;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;

// What the new-expense form holds while open; kept when a refusal reopens it.
struct ValeursDialogueDepense {
    QString montant;
    QString date;
    std::optional<qint64> typeId;
    std::optional<QString> mode;
    std::optional<QString> caisse; // "g" + counter id or "c" + safe id
};

// The tab "Dépenses": expenses thirty at a time, their search, export,
// recording and deletion (one or a selection).
class EcranDepenses : public QWidget {
    Q_OBJECT
public:
    static constexpr int taillePage = 30;

    explicit EcranDepenses(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void ouvrirNouvelleDepense();
    void supprimerSelection();
    TableauExport exporter() const;

    const QList<Depense>& lignes() const { return lignes_; }
    const QList<qint64>& selection() const { return selection_; }
    void basculerSelection(qint64 id, bool coche);
    qint64 total() const { return total_; }
    int page() const { return page_; }
    bool chargement() const { return lecture_.enCours(); }
    bool occupe() const { return occupe_; }
    QString textePied() const { return pied_->text(); }
    QString texteEtat() const { return lecture_.texteEtat(); }
    QLineEdit* champRecherche() const { return recherche_; }
    QPushButton* boutonNouvelle() const { return nouvelle_; }
    QPushButton* boutonSuppressionSelection() const { return supprimerSelection_; }
    DialogueAlerte* dialogueOuvert() const { return dialogue_; }

Q_SIGNALS:
    void charge();
    void dialogueAffiche();

private:
    void afficher();
    void afficherSelection();
    void executerEtRecharger(std::function<ResultatOperation()> action, std::function<void(bool)> refus = {});
    void confirmer(const QString& question, const QString& message, std::function<void()> oui);
    void montrerDialogue(const ValeursDialogueDepense& depart, const QList<TypeDepense>& types,
                         const QList<CaisseDisponible>& caisses);
    // The expense type made over the expense dialog; once saved, `liste` (the
    // type list, then what says it is empty) offers it, chosen.
    void creerTypeSurPlace(QWidget* dialogue, const QList<QPointer<QWidget>>& liste, std::shared_ptr<ValeursDialogueDepense> valeurs);

    ServiceDepenses service_;
    QList<Depense> lignes_;
    QList<qint64> selection_;
    qint64 total_ = 0;
    int page_ = 0;
    bool occupe_ = false;
    LectureEcran lecture_;

    QLineEdit* recherche_;
    QTimer* minuterieRecherche_;
    BoutonExport* export_;
    QPushButton* supprimerSelection_;
    QPushButton* nouvelle_;
    QVBoxLayout* colonneLignes_;
    QLabel* pied_;
    QToolButton* precedent_;
    QToolButton* suivant_;
    QPointer<DialogueAlerte> dialogue_;
};
