#include "sales/ecrans/outils_ecrans_ventes.h"

#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"

#include <QToolButton>
#include <cmath>

double lireSaisieMontant(const QString& texte)
{
    QString t = texte.trimmed();
    t.remove(u' ');
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

QToolButton* boutonOuvrirLigne(QObject* contexte, std::function<void()> ouvrir)
{
    auto* b = new QToolButton();
    b->setObjectName(QStringLiteral("ouvrir"));
    b->setIcon(iconeKit(IconeKit::Suivant));
    b->setAutoRaise(true);
    b->setToolTip(traduire(QStringLiteral("Ouvrir")));
    QObject::connect(b, &QToolButton::clicked, contexte, std::move(ouvrir));
    return b;
}
