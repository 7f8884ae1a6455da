/*
 * Builds two widgets shared by the sales dialogs: a search box over a scrolling result column,
 * which the caller's callback is meant to fill, and a totals label.
 */
#include "sales/ecrans/colonne_produits.h"

#include "core/langue/traduction.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

QVBoxLayout* ajouterChercheurProduits(QHBoxLayout* ligne, QObject* contexte, std::function<void(const QString&)> chercher)
{
    auto* droite = new QVBoxLayout();
    auto* recherche = new QLineEdit();
    recherche->setObjectName(QStringLiteral("rechercheProduit"));
    recherche->setPlaceholderText(traduire(QStringLiteral("Ajouter un produit")));
    droite->addWidget(recherche);
    auto* zone = new QScrollArea();
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    auto* produits = new QWidget();
    // The column is laid on the widget before setWidget(), as QScrollArea requires for its content
    // to show.
    auto* colonne = new QVBoxLayout(produits);
    zone->setWidget(produits);
    droite->addWidget(zone, 1);
    ligne->addLayout(droite, 2);
    QObject::connect(recherche, &QLineEdit::textChanged, contexte, chercher);
    // This first search runs before the column is returned, so the callback must cope with a
    // caller that does not hold it yet.
    chercher(QString());
    return colonne;
}

QLabel* ligneTotaux(const QString& texte)
{
    auto* totaux = new QLabel(texte);
    totaux->setObjectName(QStringLiteral("totaux"));
    totaux->setAlignment(Qt::AlignRight);
    totaux->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return totaux;
}
