#include "core/langue/langue_interface.h"

#include "core/session/stockage_securise.h"

#include <QCoreApplication>

namespace {
bool estCodeAccepte(const QString& code) { return code == QLatin1String("fr") || code == QLatin1String("en"); }
} // namespace

const QList<LangueDisponible>& languesDisponibles()
{
    static const QList<LangueDisponible> langues{
        {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("en"), QStringLiteral("English")},
    };
    return langues;
}

LangueInterface::LangueInterface()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        moveToThread(app->thread());
}

LangueInterface& LangueInterface::instance()
{
    static LangueInterface* unique = new LangueInterface();
    return *unique;
}

QString LangueInterface::code() const { return estAnglais() ? QStringLiteral("en") : QStringLiteral("fr"); }

void LangueInterface::definirCodeSansNotifier(const QString& code)
{
    if (estCodeAccepte(code))
        anglais_.storeRelaxed(code == QLatin1String("en") ? 1 : 0);
}

void LangueInterface::definirStockage(StockageSecurise* stockage) { stockage_.store(stockage); }

void LangueInterface::changer(const QString& code)
{
    if (!estCodeAccepte(code) || code == this->code())
        return;
    definirCodeSansNotifier(code);
    Q_EMIT changee();
    if (StockageSecurise* s = stockage_.load()) {
        try {
            s->ecrire(cleStockage, code);
        } catch (...) {
            // The new language stays in force for the session.
        }
    }
}
