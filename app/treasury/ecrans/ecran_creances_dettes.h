/*
 * Declares the widget that lists unpaid documents by party and records their payments, for
 * customers or for suppliers according to a flag given at construction. The private settlement
 * methods receive the service call as a function, so one form can serve a single document as well
 * as a whole group. Rows, totals, page and filters are members kept next to the read state; the
 * accessors and the two signals let a caller follow loading, texts and dialogs from outside.
 */
#pragma once

#include "kit/composants/lecture_ecran.h"

#include "treasury/services/service_paiements.h"

#include <QLabel>
#include <QWidget>
#include <functional>

class DialogueAlerte;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;

// What the settlement form holds; kept when a refusal brings it back.
struct ValeursReglement {
    QString montant;
    QString mode = QStringLiteral("espece");
    QString date;
    QString reference;
};

// The tabs "Créances clients" and "Dettes fournisseurs": open documents
// grouped by party, twenty parties a page, settled one by one or globally.
class EcranCreancesDettes : public QWidget {
    Q_OBJECT
public:
    static constexpr int taillePage = 20;

    EcranCreancesDettes(bool estClient, bool peutRegler, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void reglerDocument(const DocumentImpaye& document);
    void reglerGlobal(const GroupeImpayes& groupe);

    // Returns the member itself, not a copy: take a copy to keep the groups beyond the next change
    // of the screen.
    const QList<GroupeImpayes>& groupes() const { return groupes_; }
    bool chargement() const { return lecture_.enCours(); }
    // Separate from chargement(): that one asks lecture_ whether a read is under way, this one
    // returns the screen's own flag.
    bool occupe() const { return occupe_; }
    int page() const { return page_; }
    QString textePied() const { return pied_->text(); }
    QString texteEtat() const { return lecture_.texteEtat(); }
    QString texteTotal() const;
    QLineEdit* champRecherche() const { return recherche_; }
    QComboBox* filtreTiers() const { return tiers_; }
    DialogueAlerte* dialogueOuvert() const { return dialogue_; }

Q_SIGNALS:
    void charge();
    void dialogueAffiche();

private:
    using Operation = std::function<ResultatReglement(ServicePaiements&, const SaisieReglement&)>;
    void afficher();
    void choisirPeriode();
    void saisirReglement(const QString& titre, double reste, const ValeursReglement& depart, Operation operation);
    // Takes the same title, remaining amount, values and operation as saisirReglement(), so what
    // was typed can be handed back to the form unchanged.
    void executerReglement(const QString& titre, double reste, const ValeursReglement& valeurs, Operation operation);

    bool estClient_;
    bool peutRegler_;
    // Held by reference: the BaseDonnees given to the constructor must outlive the screen.
    BaseDonnees& base_;
    ServicePaiements service_;
    QList<GroupeImpayes> groupes_;
    QList<ModeReglement> modes_;
    std::optional<QString> du_, au_;
    std::optional<qint64> tiersId_;
    double resteTotal_ = 0;
    qint64 nombreDocuments_ = 0;
    qint64 nombreGroupes_ = 0;
    int page_ = 0;
    bool occupe_ = false;
    LectureEcran lecture_;

    QLineEdit* recherche_;
    QTimer* minuterie_;
    QComboBox* tiers_;
    QPushButton* periode_;
    QToolButton* effacerPeriode_;
    QLabel* total_;
    QVBoxLayout* colonneLignes_;
    QLabel* pied_;
    QToolButton* precedent_;
    QToolButton* suivant_;
    DialogueAlerte* dialogue_ = nullptr;
};
