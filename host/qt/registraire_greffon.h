#pragma once

#include "canaux/registre_canaux.h"

#include <QPointer>
#include <QWidget>

// What a plugin gets from the engine: the channels to listen on and the
// engine's view (parent of its dialogs, inside the host's window).
struct RegistraireGreffon {
    RegistreCanaux& canaux;
    QPointer<QWidget> vue;
};
