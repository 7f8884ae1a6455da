/*
 * Declares a widget that loads itself on construction and keeps the last data read, which the
 * accessors expose without a new read.
 */
#pragma once

#include "core/donnees/lecture_async.h"

#include "treasury/ecrans/formulaire_tresorerie.h"
#include "treasury/services/service_tresorerie.h"

#include <QWidget>
#include <optional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

// The tab "Caisse centrale": the company's central cash, its balance, the
// transfers from safes to receive and its latest movements.
class EcranCaisseCentrale : public QWidget {
    Q_OBJECT
public:
    explicit EcranCaisseCentrale(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void initialiser();
    void modifier();
    const std::optional<CaisseCentrale>& caisse() const { return caisse_; }
    const QList<LigneMouvementTresorerie>& mouvements() const { return mouvements_; }
    const QList<TresorerieTransfert>& receptions() const { return receptions_; }
    bool chargement() const { return lecture_.enCours; }
    bool occupe() const { return occupe_; }
    // Empty unless the stack is showing its message page.
    QString texteEtat() const;

Q_SIGNALS:
    // Emitted at the end of a read, after the redraw, so a listener finds the widgets already
    // rebuilt.
    void charge();

private:
    void afficher();
    void executer(std::function<QString(ServiceTresorerie&)> action, std::function<void()> siRefus = {});

    ServiceTresorerie service_;
    // Empty until a read has succeeded; initialiser and modifier do nothing while it is.
    std::optional<CaisseCentrale> caisse_;
    QList<LigneMouvementTresorerie> mouvements_;
    QList<TresorerieTransfert> receptions_;
    // True from the start of an action until its completion, just before the reload.
    bool occupe_ = false;
    QStackedWidget* pile_;
    QLabel* message_;
    QVBoxLayout* colonne_;
    EtatLecture lecture_;
};
