#pragma once

#include "kit/composants/barre_filtre.h"
#include "kit/composants/liste_standard.h"
#include "sales/ecrans/pied_pages.h"

#include <QString>
#include <functional>

class QLabel;
class QObject;
class QToolButton;
class QVBoxLayout;
class QWidget;

// "12 500,50" → 12500.5, "1 000" → 1000, letters → 0.
double lireSaisieMontant(const QString& texte);

// The "Ouvrir" arrow of a list row; `ouvrir` runs in `contexte`.
QToolButton* boutonOuvrirLigne(QObject* contexte, std::function<void()> ouvrir);

// The column of a detail dialog: `corps`, rebuilt on each load, over the `message` line.
QVBoxLayout* colonneDialogue(QWidget* dialogue, QVBoxLayout*& corps, QLabel*& message);

// Ties a list paged on the server to its footer: a new filter goes back to the
// first page, a search or a page change reloads, a failed load still ends in `charge`.
template <class Ecran>
void brancherListePaginee(Ecran* ecran, ListeStandard* liste, PiedPages* pied)
{
    QObject::connect(liste->barreFiltre(), &BarreFiltre::changement, pied, &PiedPages::revenirAuDebut);
    QObject::connect(liste, &ListeStandard::rechercheDemandee, ecran, &Ecran::charger);
    QObject::connect(pied, &PiedPages::pageChangee, ecran, &Ecran::charger);
    QObject::connect(liste, &ListeStandard::echecChargement, ecran, &Ecran::charge);
}
