#pragma once

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QString>
#include <functional>

class QHBoxLayout;
class QLabel;
class QObject;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The line above a list: a text, then the button at the right.
QWidget* enteteListe(const QString& texte, QWidget* boutonDroite);

// One row of a settings list: a leading icon (or widget), a title over a
// subtitle, and the row's buttons at the end. `barre` strikes the title through.
QFrame* ligneReglage(QWidget* tete, const QString& titre, const QString& sousTitre, const QList<QWidget*>& actions,
                     bool barre = false);
QWidget* iconeTete(const QIcon& icone);

// The rows of a list in a card filling the rest of the tab: `vide` centred
// when there is none, else a paged list with a thin line between rows.
QFrame* carteListe(int nombre, std::function<QWidget*(int)> ligne, const QString& vide, int taillePage = 20);
// A card around `contenu`.
QFrame* carte(QWidget* contenu);
// A card scrolling the rows of a list; `lignes` receives the rows' column.
QFrame* carteLignesDefilante(QVBoxLayout*& lignes);
// The same card added to `pile`; gives the rows' column.
QVBoxLayout* carteLignesDefilante(QStackedWidget* pile);
// The pager under a list: its text, then "previous" and "next", which call
// `changerPage` with -1 or +1.
struct BarrePages {
    QHBoxLayout* ligne;
    QLabel* pied;
    QToolButton* precedent;
    QToolButton* suivant;
};
BarrePages barrePages(QObject* contexte, std::function<void(int)> changerPage);
