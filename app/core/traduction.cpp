#include "core/traduction.h"

#include "core/langue_interface.h"

// Placeholder until the translation tables land.
QString traduire(const QString& francais) { return francais; }
