#pragma once

#include <QString>

// Reference of a new treasury movement: "MVT-", the local date as yyMMdd,
// "-" and 6 characters drawn from A-Z and 0-9 by the system generator.
QString genererReferenceMouvement();
