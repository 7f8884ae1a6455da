/*
 * Reads amounts typed by hand and builds two pieces of the sales screens: the column of a detail
 * dialog and the open arrow of a row. The functions share no state.
 */
#include "sales/ecrans/outils_ecrans_ventes.h"

#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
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

QVBoxLayout* colonneDialogue(QWidget* dialogue, QVBoxLayout*& corps, QLabel*& message)
{
    auto* col = new QVBoxLayout(dialogue);
    corps = new QVBoxLayout();
    col->addLayout(corps, 1);
    message = new QLabel();
    message->setObjectName(QStringLiteral("message"));
    message->setWordWrap(true);
    col->addWidget(message);
    return col;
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
