#pragma once

#include <QtGlobal>

class QWidget;
class CanauxNatifs;

#if defined(CORVELLE_APP_BUILD)
#define CORVELLE_APP_EXPORT Q_DECL_EXPORT
#else
#define CORVELLE_APP_EXPORT Q_DECL_IMPORT
#endif

// The entry the host calls once its window exists: it returns the root view
// that the host places as the window's content. The arguments are passed on
// and not used.
extern "C" CORVELLE_APP_EXPORT QWidget* corvelle_vue_racine(CanauxNatifs* canaux, int argc, char** argv);
using FonctionVueRacine = QWidget* (*)(CanauxNatifs*, int, char**);
inline constexpr const char* nomFonctionVueRacine = "corvelle_vue_racine";
