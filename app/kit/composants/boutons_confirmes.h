#pragma once

#include <QIcon>
#include <QPushButton>
#include <QToolButton>
#include <functional>

// Buttons for actions that change data: each press asks "Confirmer cette
// action ?" first. Labels are given in French; they are shown translated and
// the destructive form of the question is decided on the French text. Without
// an action the button is disabled and asks nothing.

class BoutonIconeConfirme : public QToolButton {
    Q_OBJECT
public:
    // The label is also the tooltip.
    BoutonIconeConfirme(const QIcon& icone, const QString& libelle, std::function<void()> action,
                        QWidget* parent = nullptr);
    void definirAction(std::function<void()> action);
    const QString& libelle() const { return libelle_; }

private:
    QString libelle_;
    std::function<void()> action_;
};

class BoutonContourConfirme : public QPushButton {
    Q_OBJECT
public:
    BoutonContourConfirme(const QString& libelle, std::function<void()> action, QWidget* parent = nullptr);
    // The form with a leading icon.
    BoutonContourConfirme(const QIcon& icone, const QString& libelleAvecIcone, std::function<void()> action,
                          QWidget* parent = nullptr);
    void definirAction(std::function<void()> action);
    const QString& libelle() const { return libelle_; }

private:
    QString libelle_;
    std::function<void()> action_;
};

class BoutonPleinConfirme : public QPushButton {
    Q_OBJECT
public:
    BoutonPleinConfirme(const QString& libelle, std::function<void()> action, QWidget* parent = nullptr);
    void definirAction(std::function<void()> action);
    const QString& libelle() const { return libelle_; }
    bool aUneAction() const { return bool(action_); }
    // What a press runs (also the default action of a dialog).
    void confirmerPuisExecuter();

private:
    QString libelle_;
    std::function<void()> action_;
};

class BoutonTexteConfirme : public QPushButton {
    Q_OBJECT
public:
    BoutonTexteConfirme(const QString& libelle, std::function<void()> action, QWidget* parent = nullptr);
    void definirAction(std::function<void()> action);
    const QString& libelle() const { return libelle_; }

private:
    QString libelle_;
    std::function<void()> action_;
};
