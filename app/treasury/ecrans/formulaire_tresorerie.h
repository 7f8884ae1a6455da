#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class DialogueSaisie;
class QWidget;

// A field of the treasury forms.
struct ChampTresorerie {
    enum class Genre { Ligne, Montant, Zone, Choix, Interrupteur };
    QString cle;
    QString libelle; // French, shown translated
    Genre genre = Genre::Ligne;
    QList<QPair<QString, QString>> choix{}; // (value, label) for Choix
    QString valeur{}; // "1" or "0" for Interrupteur
};

using ValeursTresorerie = QHash<QString, QString>;

// The treasury forms on the settings' form dialog: title, optional help text,
// the fields, then "Annuler" and `confirmer`. `valide` receives the values
// by key when confirmed. Nothing is checked here: the service does.
DialogueSaisie* ouvrirFormulaireTresorerie(QWidget* parent, const QString& titre, QList<ChampTresorerie> champs,
                                           std::function<void(const ValeursTresorerie&)> valide,
                                           const QString& confirmer = QStringLiteral("Valider"), const QString& aide = {});
