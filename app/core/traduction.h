#pragma once

#include <QString>

// French interface text to English when the language is "en"; otherwise the text itself.
QString traduire(const QString& francais);
