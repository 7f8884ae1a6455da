#pragma once

#include "admin/services/catalogue_droits.h"
#include "core/donnees/base_donnees.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <optional>

// One listed group.
struct LigneGroupe {
    qint64 id = 0;
    QString name;
    std::optional<QString> description;
    QStringList permissions; // right keys, each once, in stored order
    qint64 nb = 0;           // member accounts, whatever their statut
};

// The groups and their rights. Every operation is blocking (run it off the UI
// thread), acts for the logged-in user of the session and checks his right
// itself; refusals are ErreurMetier with the message to show. No audit row.
class ServiceGroupes {
public:
    static constexpr int longueurMaxNom = 255;

    explicit ServiceGroupes(BaseDonnees& base) : base_(base) {}

    // Right groups.view. The groups not deleted, by id, with their member counts.
    QList<LigneGroupe> lister();
    // assets/permissions.json, read once per service and kept (thread-safe).
    // A missing or malformed asset throws std::runtime_error.
    CatalogueDroits chargerCatalogueDroits();
    // True when a key of `droits` is not in the catalogue; false for none.
    bool contientDroitsHorsCatalogue(const QStringList& droits);
    // Right groups.delete. Only the row's id is used. "Groupe supprimé."
    QString supprimer(const LigneGroupe& ligne);
    // Right groups.create. Name and description are trimmed. "Groupe créé avec succès."
    QString creer(const QString& nom, const QString& description, const QStringList& droits);
    // Right groups.edit. Only the row's id is used: the group is read again
    // from the database. "Groupe mis à jour."
    QString modifier(const LigneGroupe& ligne, const QString& nom, const QString& description, const QStringList& droits);

private:
    BaseDonnees& base_;
    QMutex mutex_;
    std::optional<CatalogueDroits> catalogue_;
};

// The rights of a permissions text: the text form of each element of a JSON
// array, each once, in order of first appearance; a null, empty or invalid
// text, or JSON that is not an array, gives none.
QStringList lireEnsembleDroits(const std::optional<QString>& permissions);
// The compact JSON array of the keys ("[]" for none), each once, in order.
QString ecrireEnsembleDroits(const QStringList& droits);
