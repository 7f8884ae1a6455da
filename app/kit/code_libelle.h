#pragma once

#include <QString>

// An entry of a fixed table of codes and their labels.
struct CodeLibelle {
    QString code;
    QString libelle;
};
