#include "kit/composants/mise_en_page.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/liste_paginee.h"
#include "kit/code_libelle.h"
#include <QStackedWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QShowEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QScrollArea>
#include <QVBoxLayout>

QWidget* rangee(const QList<QWidget*>& elements, const QList<int>& parts)
{
    auto* r = new QWidget();
    auto* ligne = new QHBoxLayout(r);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(12);
    for (qsizetype i = 0; i < elements.size(); ++i)
        ligne->addWidget(elements.at(i), parts.value(i, 1), Qt::AlignTop);
    return r;
}

QVBoxLayout* colonnePage(QWidget* page, int espacement)
{
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(20, 20, 20, 20);
    colonne->setSpacing(espacement);
    return colonne;
}

QScrollArea* pageDefilante(QWidget* page)
{
    auto* defilement = new QScrollArea();
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidget(page);
    return defilement;
}

QLabel* texteCentre(const QString& texte)
{
    auto* l = new QLabel(traduire(texte));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    definirRoleTexte(l, "secondaire");
    return l;
}
