/*
 * Supplies a waiting page and a centred message label, whose text and role are then set together
 * from an optional error.
 */
#include "kit/composants/pages_etat.h"

#include "core/ecrans/indicateur_occupation.h"
#include "kit/composants/style_application.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget* creerPageAttente(QWidget* parent, int diametre)
{
    auto* page = new QWidget(parent);
    auto* col = new QVBoxLayout(page);
    col->addStretch(1);
    col->addWidget(new IndicateurOccupation(diametre, page), 0, Qt::AlignCenter);
    col->addStretch(1);
    return page;
}

QLabel* creerTexteErreurCentre(QWidget* parent, const QString& nomObjet)
{
    auto* texte = new QLabel(parent);
    texte->setObjectName(nomObjet);
    texte->setAlignment(Qt::AlignCenter);
    texte->setWordWrap(true);
    definirRoleTexte(texte, "erreur");
    return texte;
}

void definirTexteEtat(QLabel* texte, const std::optional<QString>& erreur, const QString& texteVide)
{
    // Presence decides, not content: an error that is set but empty still replaces `texteVide` and
    // keeps the error role.
    texte->setText(erreur.value_or(texteVide));
    definirRoleTexte(texte, erreur ? "erreur" : "secondaire");
}
