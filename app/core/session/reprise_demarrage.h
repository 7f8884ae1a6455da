#pragma once

#include <QString>
#include <functional>
#include <optional>

class BaseDonnees;

// Work run on the worker once the start-up gate opened the pool, before anyone logs in: the put-back of a restore
// that a crash cut short on this workstation (its state refuses every write, the login's included). Its message, when
// there is one, is shown as a toast. Registered once at start-up; none by default.
using RepriseDemarrage = std::function<std::optional<QString>(BaseDonnees& base)>;
void definirRepriseDemarrage(RepriseDemarrage reprise);
