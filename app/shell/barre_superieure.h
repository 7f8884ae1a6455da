#pragma once

#include "shell/ecran_principal.h"

#include <QFrame>
#include <QToolButton>

class BoutonPleinEcran;
class CanauxNatifs;
class QLabel;
class QMenu;

// A button of the top bar that opens a menu and shows a drop-down arrow.
class BoutonDeroulant : public QToolButton {
    Q_OBJECT
public:
    explicit BoutonDeroulant(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The line above the page: menu toggle, home, quick actions, then currency,
// language, today's figures, notifications, full screen, the user and the logout.
class BarreSuperieure : public QFrame {
    Q_OBJECT
public:
    static constexpr int hauteur = 56;

    BarreSuperieure(EcranPrincipal& ecran, CanauxNatifs* canaux, QWidget* parent);

    // Texts of the interface language, visibility by right, badge and currency code.
    void actualiser();

    // The menus' contents, built as they open.
    void remplirMenuDevise();
    void remplirMenuAujourdhui();
    void remplirMenuCloche();

    QToolButton* boutonMenu() const { return menu_; }
    QToolButton* boutonAccueil() const { return accueil_; }
    QToolButton* boutonActions() const { return actions_; }
    QToolButton* boutonDevise() const { return devise_; }
    QToolButton* boutonLangue() const { return langue_; }
    QToolButton* boutonAujourdhui() const { return aujourdhui_; }
    QToolButton* boutonCloche() const { return cloche_; }
    QLabel* badge() const { return badge_; }
    BoutonPleinEcran* boutonPleinEcran() const { return pleinEcran_; }
    QLabel* nomUtilisateur() const { return nom_; }
    QToolButton* boutonQuitter() const { return quitter_; }
    QMenu* menuActions() const { return menuActions_; }
    QMenu* menuDevise() const { return menuDevise_; }
    QMenu* menuLangue() const { return menuLangue_; }
    QMenu* menuAujourdhui() const { return menuAujourdhui_; }
    QMenu* menuCloche() const { return menuCloche_; }
    // The two columns of the actions panel (none when a column has no allowed action).
    QWidget* colonneCreation() const { return colonneCreation_; }
    QWidget* colonneGestion() const { return colonneGestion_; }

    // True while the labelled buttons show their icon alone, the bar being too narrow.
    bool compacte() const { return compacte_; }

protected:
    void resizeEvent(QResizeEvent* evenement) override;

private:
    // Keeps the bar on one row: labels give way to icons (and tooltips) when it is too narrow.
    void compacter();
    void construirePanneauActions();
    QWidget* colonneActions(const char* cleTitre, const QList<ActionRapide>& actions);
    void placerBadge();

    EcranPrincipal& ecran_;
    bool compacte_ = false;
    QToolButton* menu_ = nullptr;
    QToolButton* accueil_ = nullptr;
    QToolButton* actions_ = nullptr;
    QToolButton* devise_ = nullptr;
    QToolButton* langue_ = nullptr;
    QToolButton* aujourdhui_ = nullptr;
    QToolButton* cloche_ = nullptr;
    QLabel* badge_ = nullptr;
    BoutonPleinEcran* pleinEcran_ = nullptr;
    QLabel* nom_ = nullptr;
    QToolButton* quitter_ = nullptr;
    QMenu* menuActions_ = nullptr;
    QMenu* menuDevise_ = nullptr;
    QMenu* menuLangue_ = nullptr;
    QMenu* menuAujourdhui_ = nullptr;
    QMenu* menuCloche_ = nullptr;
    QWidget* colonneCreation_ = nullptr;
    QWidget* colonneGestion_ = nullptr;
};
