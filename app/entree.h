#pragma once

#include <QtGlobal>

class QWidget;
class CanauxNatifs;

#if defined(CORVELLE_APP_BUILD)
#define CORVELLE_APP_EXPORT Q_DECL_EXPORT
#else
#define CORVELLE_APP_EXPORT Q_DECL_IMPORT
#endif

// The entry the host calls once: on the UI thread, from its running event
// loop, after its window exists (hidden) and its four plugins are registered
// on `canaux`. It returns the root view, which the host takes over: it is
// placed as the window's content, the window is shown once it has been
// rendered, and it is deleted when the window closes, before `canaux` goes.
// A null view (or an exception) ends the program with exit code 1. The
// QApplication is the host's. argv holds the command-line arguments in UTF-8
// without the program's path (argv[argc] is null); they stay valid while the
// view lives and are not used.
extern "C" CORVELLE_APP_EXPORT QWidget* corvelle_vue_racine(CanauxNatifs* canaux, int argc, char** argv);
using FonctionVueRacine = QWidget* (*)(CanauxNatifs*, int, char**);
inline constexpr const char* nomFonctionVueRacine = "corvelle_vue_racine";
