// An application library for the engine's tests: its entry notes what it
// receives on the QApplication and calls a channel of the test's plugin.
#include "core/session/canaux_natifs.h"
#include "entree.h"

#include <QApplication>
#include <QLabel>
#include <stdexcept>

extern "C" QWidget* corvelle_vue_racine(CanauxNatifs* canaux, int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromUtf8(argv[i]);
    qApp->setProperty("essai_arguments", arguments);
    qApp->setProperty("essai_argv_termine", argv[argc] == nullptr);
    if (arguments.contains(QStringLiteral("--sans-vue")))
        return nullptr;
    // Plugins are registered before the entry runs.
    qApp->setProperty("essai_canal", canaux->appeler(QStringLiteral("essai/echo"), QStringLiteral("ping")));
    auto* racine = new QLabel(QStringLiteral("Application d'essai"));
    racine->setObjectName(QStringLiteral("racine_essai"));
    return racine;
}
