#pragma once

#include <QString>

// The folder `data/` of the deliverable: the application library and its assets.
// CORVELLE_DATA_DIR overrides it (tests, tools run from the build tree).
QString dossierData();
// Absolute path of an asset given as "assets/…".
QString cheminAsset(const QString& relatif);
