/*
 * Holds the interface language as one atomic flag and keeps Qt's translators in step with it. A
 * change is validated, sets the flag, swaps the translators, notifies listeners and only then is
 * saved, so a failed write does not hold back the notification. The start-up path stops after the
 * translators.
 */
#include "core/langue/langue_interface.h"

#include "core/langue/traduction.h"
#include "core/session/stockage_securise.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QThread>
#include <QTranslator>

namespace {
bool estCodeAccepte(const QString& code) { return code == QLatin1String("fr") || code == QLatin1String("en"); }

// Qt's own dialogs (print, file, buttons) speak the interface language through
// Qt's catalogue for it; in English the interface's own file is installed too.
// Only on the UI thread.
void appliquerTraductionsQt(const QString& code)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Returns before recording the code, so a later call on the UI thread with the same code still
    // loads the catalogues.
    if (!app || QThread::currentThread() != app->thread())
        return;
    static QTranslator* traducteurQt = nullptr;
    static QTranslator* traducteurInterface = nullptr;
    static QString charge;
    if (traducteurQt && charge == code)
        return;
    if (!traducteurQt) {
        traducteurQt = new QTranslator(app);
        traducteurInterface = new QTranslator(app);
    }
    // Both are removed first; otherwise going from "en" to "fr" would leave the English texts
    // installed.
    QCoreApplication::removeTranslator(traducteurQt);
    QCoreApplication::removeTranslator(traducteurInterface);
    // Recorded even if a load below fails, so a missing catalogue is not tried again until the
    // code changes.
    charge = code;
    if (traducteurQt->load(QStringLiteral("qt_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traducteurQt);
    // Qt searches the latest installed translator first, so the interface's own file takes
    // precedence over Qt's catalogue.
    if (code == QLatin1String("en") && traducteurInterface->load(fichierTraductionAnglaise()))
        QCoreApplication::installTranslator(traducteurInterface);
}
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
    if (!estCodeAccepte(code))
        return;
    anglais_.storeRelaxed(code == QLatin1String("en") ? 1 : 0);
    appliquerTraductionsQt(code);
}

// The pointer is not owned: the store must outlive its use here, or be replaced with null first.
void LangueInterface::definirStockage(StockageSecurise* stockage) { stockage_.store(stockage); }

void LangueInterface::changer(const QString& code)
{
    if (!estCodeAccepte(code) || code == this->code())
        return;
    definirCodeSansNotifier(code);
    Q_EMIT changee();
    // Loaded once, so the null test and the write use the same pointer even if definirStockage
    // changes it meanwhile.
    if (StockageSecurise* s = stockage_.load()) {
        try {
            s->ecrire(cleStockage, code);
        } catch (...) {
            // The new language stays in force for the session.
        }
    }
}
