/*
 * Leaves a combo box with no selection and a translated placeholder, and returns a parentless hint
 * label that the caller must place.
 */
#include "kit/composants/indication_liste_vide.h"

#include "core/langue/traduction.h"
#include "kit/composants/style_application.h"

#include <QComboBox>
#include <QLabel>

QLabel* indicationListeVide(QComboBox* liste, const QString& court, const QString& texte)
{
    liste->setPlaceholderText(traduire(court));
    // The placeholder shows only while no item is current.
    liste->setCurrentIndex(-1);
    auto* indication = new QLabel(traduire(texte));
    // Derived from the list's name, so name the list first.
    indication->setObjectName(liste->objectName() + QStringLiteral("Vide"));
    indication->setWordWrap(true);
    indication->setTextFormat(Qt::PlainText);
    definirRoleTexte(indication, "secondaire");
    return indication;
}
