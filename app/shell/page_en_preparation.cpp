/*
 * Builds the waiting page of a catalogue row in one pass: icon, title and notice stacked in a
 * single column, taken from the row given to the constructor. Rows with the key "caisse" or
 * "resto" also get a button that navigates to "dashboard". The page keeps its own copy of the row,
 * so ligne() does not depend on the caller's object.
 */
#include "shell/page_en_preparation.h"

#include "core/langue/texte_traduit.h"
#include "kit/composants/style_application.h"
#include "shell/icones_application.h"

#include "core/langue/traduction.h"
#include "kit/portees.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PageEnPreparation::PageEnPreparation(const PageCatalogue& ligne, QWidget* parent) : QWidget(parent), ligne_(ligne)
{
    setObjectName(QStringLiteral("pageEnPreparation"));
    auto* mise = new QVBoxLayout(this);
    mise->setContentsMargins(24, 24, 24, 24);
    mise->setSpacing(10);
    // This stretch and the equal one added last share the spare height, which keeps the block
    // centred vertically.
    mise->addStretch(1);

    auto* icone = new QLabel(this);
    icone->setPixmap(iconeApplication(ligne.icone, paletteCorvelle().primaire).pixmap(QSize(56, 56)));
    icone->setAlignment(Qt::AlignCenter);
    mise->addWidget(icone);

    auto* titre = new TexteTraduit(ligne.titre, this);
    titre->setObjectName(QStringLiteral("titrePage"));
    titre->setAlignment(Qt::AlignCenter);
    titre->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: 500;"));
    mise->addWidget(titre);

    auto* annonce = new TexteTraduit(texteAnnonce, this);
    annonce->setObjectName(QStringLiteral("annonce"));
    annonce->setAlignment(Qt::AlignCenter);
    definirRoleTexte(annonce, "secondaire");
    mise->addWidget(annonce);

    // The tills fill the window, without menu: their page offers the way back.
    if (ligne.cle == u"caisse" || ligne.cle == u"resto") {
        auto* retour = new QPushButton(iconeApplication(QStringLiteral("home"), paletteCorvelle().primaire),
                                       texteCle(QStringLiteral("back")), this);
        retour->setObjectName(QStringLiteral("retour"));
        connect(retour, &QPushButton::clicked, this, [this] { naviguerDepuis(this, QStringLiteral("dashboard")); });
        // Stretches on both sides keep the button at its own width in the middle; added straight
        // to the column it would spread across the page.
        auto* ligneRetour = new QHBoxLayout();
        ligneRetour->addStretch(1);
        ligneRetour->addWidget(retour);
        ligneRetour->addStretch(1);
        mise->addSpacing(8);
        mise->addLayout(ligneRetour);
    }
    mise->addStretch(1);
}
