#pragma once

#include <QFrame>
#include <QMenu>
#include <QList>
#include <QPointer>

class EcranPrincipal;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The shell's left column: the expanded menu (groups that unfold into
// entries, with the search field, the user line and the logout) or the
// collapsed icon rail. Drawn from the shell's visible groups.
class MenuLateral : public QFrame {
    Q_OBJECT
public:
    static constexpr int largeurDeplie = 270;
    static constexpr int largeurRail = 64;

    MenuLateral(EcranPrincipal& ecran, QWidget* parent);

    // Redraws the lines from the shell's state.
    void actualiser();
    // Texts of the interface language.
    void traduireTextes();

    QLineEdit* champRecherche() const { return recherche_; }
    // The lines drawn (group headers, single-line groups, entries or rail buttons).
    QList<QAbstractButton*> lignes() const;
    QAbstractButton* boutonQuitter() const;
    QAbstractButton* boutonChangerBase() const;
    // What choosing a rail button does; the pop-up of a group of several entries.
    void choisirGroupeRail(const QString& cleGroupe, QWidget* bouton);
    QMenu* menuRail() const { return menuRail_; }
    // While searching: the matching pages, one line each; the one that Enter
    // opens is `resultatChoisi` (Down and Up in the search field move it).
    QList<QAbstractButton*> resultats() const { return resultats_; }
    int resultatChoisi() const { return choisi_; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void construireDeplie();
    void construireRail();
    QWidget* ligneGroupe(const QString& icone, const QString& texte, bool courant, bool fleche, bool deplie);
    QWidget* ligneEntree(const QString& texte, bool courant);

    EcranPrincipal& ecran_;
    QWidget* deplie_ = nullptr;
    QWidget* rail_ = nullptr;
    QLineEdit* recherche_ = nullptr;
    QScrollArea* defilement_ = nullptr;
    QVBoxLayout* listeGroupes_ = nullptr;
    QVBoxLayout* listeRail_ = nullptr;
    QLabel* nom_ = nullptr;
    QLabel* profil_ = nullptr;
    QAbstractButton* quitter_ = nullptr;
    QAbstractButton* changerBase_ = nullptr;
    QPointer<QMenu> menuRail_;
    QList<QAbstractButton*> resultats_;
    int choisi_ = -1;
    void choisirResultat(int index);
};
