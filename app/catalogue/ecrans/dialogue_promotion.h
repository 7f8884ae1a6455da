#pragma once

#include "catalogue/services/service_promotions.h"
#include "kit/composants/dialogue_alerte.h"

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The promotion form: the fields of the chosen type, products picked by name
// or barcode. "Enregistrer" hands the record to `enregistrer` (worker thread);
// its message closes the form, a refusal stays shown in it.
class DialoguePromotion : public DialogueAlerte {
    Q_OBJECT
public:
    using Enregistrement = std::function<QString(const SaisiePromotion&)>;

    DialoguePromotion(QWidget* parent, SaisiePromotion saisie, QList<QPair<qint64, QString>> categories, ServicePromotions service,
                      Enregistrement enregistrer);

    SaisiePromotion& saisie() { return saisie_; }
    void changerType(const QString& cle);
    void rechercher(const QString& texte);
    const QList<QPair<qint64, QString>>& resultats() const { return resultats_; }
    void ajouterProduit(qint64 id, const QString& libelle, const QString& role);
    void enregistrer();
    QString erreur() const;
    bool estOccupe() const { return occupe_; }
    bool champVisible(const QString& cle) const;

Q_SIGNALS:
    void enregistre(const QString& message);
    void resultatsCharges();

private:
    void redessiner();

    SaisiePromotion saisie_;
    QList<QPair<qint64, QString>> categories_;
    ServicePromotions service_;
    Enregistrement enregistrer_;
    QList<QPair<qint64, QString>> resultats_;
    std::optional<QString> libelleProduitOffert_;
    QString texteRecherche_;
    QStringList visibles_;
    bool occupe_ = false;
    quint64 recherche_n_ = 0;
    QWidget* corps_;
    QVBoxLayout* colonne_;
    QLabel* erreur_;
    QPushButton* bouton_;
};
