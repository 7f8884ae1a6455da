#include "entree.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

extern "C" QWidget* corvelle_vue_racine(CanauxNatifs* /*canaux*/, int /*argc*/, char** /*argv*/)
{
    auto* vue = new QWidget();
    auto* mise = new QVBoxLayout(vue);
    auto* titre = new QLabel(QStringLiteral("Corvelle"), vue);
    titre->setAlignment(Qt::AlignCenter);
    mise->addWidget(titre);
    return vue;
}
