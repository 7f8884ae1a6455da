/*
 * Holds the language as one atomic flag in a single shared object and signals real changes.
 */
#include "core/langue_interface.h"

LangueInterface& LangueInterface::instance()
{
    static LangueInterface* unique = new LangueInterface();
    return *unique;
}

QString LangueInterface::code() const { return anglais_.loadRelaxed() ? QStringLiteral("en") : QStringLiteral("fr"); }

void LangueInterface::definirCodeSansNotifier(const QString& code)
{
    if (code == QLatin1String("fr") || code == QLatin1String("en"))
        anglais_.storeRelaxed(code == QLatin1String("en") ? 1 : 0);
}

void LangueInterface::definirCode(const QString& code)
{
    if (code != QLatin1String("fr") && code != QLatin1String("en"))
        return;
    // Compared before the store, since afterwards both codes would be equal; setting the current
    // language again emits nothing.
    const bool change = code != this->code();
    definirCodeSansNotifier(code);
    if (change)
        Q_EMIT changee();
}
