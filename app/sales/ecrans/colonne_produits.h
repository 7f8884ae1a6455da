#pragma once

#include <QString>
#include <functional>

class QHBoxLayout;
class QLabel;
class QObject;
class QVBoxLayout;

// The product finder of the sale and quote dialogs: "Ajouter un produit" over
// a scrolling column of results, on the right of `ligne`. `chercher` runs at
// each change of the text and once at once; gives the results' column.
QVBoxLayout* ajouterChercheurProduits(QHBoxLayout* ligne, QObject* contexte, std::function<void(const QString&)> chercher);
// The bold totals line under a dialog's lines.
QLabel* ligneTotaux(const QString& texte);
