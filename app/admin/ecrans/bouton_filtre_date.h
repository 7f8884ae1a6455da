#pragma once

#include <QPushButton>
#include <QString>
#include <functional>
#include <optional>

class DialogueAlerte;
class QTimer;

// The "Du" / "Au" bound of the journal screens: a calendar icon, the label
// and the chosen day (AAAA-MM-JJ). A click opens the date picker (2020-01-01
// to 2100-01-01, on the value or today); a long press clears the bound.
class BoutonFiltreDate : public QPushButton {
    Q_OBJECT
public:
    static constexpr int delaiAppuiLongMs = 600;
    using Rappel = std::function<void(const std::optional<QString>& jour)>;

    // `libelle` in French ("Du", "Au"); `rappel` gets the new day, or none when cleared.
    BoutonFiltreDate(const QString& libelle, Rappel rappel, QWidget* parent = nullptr);

    // The bound shown (no callback).
    void definirValeur(const QString& jour);
    const QString& valeur() const { return valeur_; }

    // The picker; `rappel` runs when a day is chosen (not when cancelled).
    DialogueAlerte* choisirDate();
    // What a long press does.
    void effacer();

private:
    void actualiser();

    QString libelle_;
    QString valeur_;
    Rappel rappel_;
    QTimer* appuiLong_;
    bool appuiLongFait_ = false;
};
