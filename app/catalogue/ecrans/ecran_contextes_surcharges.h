/*
 * Declares a settings tab that keeps the contexts, the surcharges of one of them and the id of the
 * selected context, if there is one. The list accessors return references to the tab's own
 * members, so a caller that needs the data beyond the tab's life must copy it.
 */
#pragma once

#include "catalogue/services/service_contextes_vente.h"
#include "kit/composants/onglet_parametres.h"

#include <QMap>
#include <QPointer>
#include <atomic>
#include <memory>

class QLineEdit;
class QListWidget;
class QVBoxLayout;

// "Contextes et surcharges": the sale contexts on the left, the surcharges of the selected one on the right.
class EcranContextesSurcharges : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranContextesSurcharges(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    const QList<ContexteVente>& contextes() const { return contextes_; }
    const QList<SurchargeContexte>& surcharges() const { return surcharges_; }
    std::optional<qint64> contexteSelectionne() const { return selection_; }
    void selectionner(qint64 id);
    // Title of a surcharge row: "+10.0 % sur 3 produit(s)".
    static QString resumeSurcharge(const SurchargeContexte& s);

protected:
    QWidget* construireContenu() override;

private:
    void executer(std::function<QString()> action);
    void ouvrirDialogueContexte(const std::optional<ContexteVente>& contexte);
    void ouvrirDialogueSurcharge(const std::optional<SurchargeContexte>& surcharge);

    struct Lecture {
        QList<ContexteVente> contextes;
        QList<SurchargeContexte> surcharges;
        std::optional<qint64> selection;
    };

    ServiceContextesVente service_;
    // Shared ownership keeps the number alive for a closure that still holds a copy after the tab
    // is destroyed, and the atomic lets two threads use it without a lock.
    std::shared_ptr<std::atomic<qint64>> demandee_;
    QList<ContexteVente> contextes_;
    QList<SurchargeContexte> surcharges_;
    std::optional<qint64> selection_;
};
