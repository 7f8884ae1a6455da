#pragma once

#include "kit/code_libelle.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class ChampDate;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Options of a form field.
struct OptionsChamp {
    bool numerique = false; // a number with a decimal mark: other keys are refused as typed
    bool entier = false;    // with numerique: a whole number
    int lignes = 1;         // visible lines; more than 1 gives a multi-line field
    bool focus = false;     // the cursor goes there when the field is first shown
    QString colonne{};      // "table.colonne": the field takes that column's length
    bool date = false;      // a date field (calendar picker): its text is "AAAA-MM-JJ", or "" when empty
};

// The labelled, outlined text field of the settings forms, a field of the
// form dialog around it (declarerChamp): required when its label holds " *",
// named by its label, its refusal shown under it.
class ChampSaisie : public QWidget {
    Q_OBJECT
public:
    // The label is shown as given (translated by the caller where needed).
    ChampSaisie(const QString& libelle, const QString& texte = {}, OptionsChamp options = {}, QWidget* parent = nullptr);

    QString texte() const;
    void definirTexte(const QString& texte);
    QString libelle() const;
    void definirLibelle(const QString& libelle);
    // The one-line field, or null for a multi-line one; the multi-line field, or null.
    QLineEdit* ligne() const { return ligne_; }
    QPlainTextEdit* zone() const { return zone_; }
    ChampDate* dateSaisie() const { return date_; }
    QWidget* saisie() const;
    QLabel* message() const { return message_; }

private:
    QLabel* libelle_;
    QLabel* message_;
    QLineEdit* ligne_ = nullptr;
    QPlainTextEdit* zone_ = nullptr;
    ChampDate* date_ = nullptr;
};

ChampSaisie* champSaisie(const QString& libelle, const QString& texte = {}, OptionsChamp options = {});

// A labelled drop-down over (code, label) items, the label shown as given.
// The current item is the one whose code is `courant`; none (blank) when no
// item has it.
class ChoixSaisie : public QWidget {
    Q_OBJECT
public:
    ChoixSaisie(const QString& libelle, const QList<CodeLibelle>& elements, const std::optional<QString>& courant,
                QWidget* parent = nullptr);
    QComboBox* liste() const { return liste_; }
    QLabel* message() const { return message_; }
    // The refusal when the list is required and offers nothing.
    void definirSiAucunChoix(const QString& texte);
    // Runs when the user picks an item, with its code.
    void siChoisi(std::function<void(const QString& code)> action);

private:
    QComboBox* liste_;
    QLabel* message_;
    QString libelle_;
};

// A switch line of the forms (a check box showing its label).
QCheckBox* interrupteur(const QString& libelle, bool coche, std::function<void(bool)> change = {});
