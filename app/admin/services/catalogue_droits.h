#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// One right of the catalogue: its key (as tested by aLeDroit) and its label.
struct DroitCatalogue {
    QString cle;
    QString libelle;
};

// One module of the catalogue: its name, shown as a section title, and its rights.
struct ModuleDroits {
    QString nom;
    QList<DroitCatalogue> droits;
};

// The rights offered to groups, modules and rights in the order of assets/permissions.json.
struct CatalogueDroits {
    QList<ModuleDroits> modules;

    bool contient(const QString& cle) const;
    // Every right key, module after module.
    QStringList cles() const;
    QSet<QString> ensembleCles() const;
};

// Reads the catalogue from its JSON text: an object of modules, each an object
// of right key to label (a label that is not a text is taken in its text form).
// Throws std::runtime_error when the text is not JSON, when the top level or a
// module is not an object, or when a module name or a right key appears twice
// (a key may belong to one module only).
CatalogueDroits lireCatalogueDroits(const QByteArray& json);

// The asset assets/permissions.json, read with lireCatalogueDroits; a missing
// file throws std::runtime_error.
CatalogueDroits chargerCatalogueDroits();
