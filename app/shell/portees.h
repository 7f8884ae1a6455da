#pragma once

// The navigation scopes live in the kit, so that module pages below the shell
// reach them; the shell places them.
#include "kit/portees.h"
