#pragma once

#include <QList>
#include <QString>
#include <optional>

class QWidget;
struct PageCatalogue;

// Builds the page of one catalogue row under `parent` (the page scope).
using FabriquePage = QWidget* (*)(const PageCatalogue& ligne, QWidget* parent);

// One page of the application: its key, title, icon (a name of
// iconeApplication) and the right expression needed to open it ("|" between
// alternatives; none: every logged-in user).
struct PageCatalogue {
    QString cle;
    QString titre;
    QString icone;
    bool disponible = true;
    std::optional<QString> droit;
    // Null: the page has no screen yet and shows PageEnPreparation.
    FabriquePage fabrique = nullptr;

    // The row of `cle`; the "dashboard" row for an unknown key.
    static const PageCatalogue& trouver(const QString& cle);
    // The row of `cle`, none when the key is unknown.
    static const PageCatalogue* chercher(const QString& cle);
};

// Every page, in catalogue order.
const QList<PageCatalogue>& pagesCatalogue();

// The page of a row: its screen, its hub, or PageEnPreparation. Tests no right.
QWidget* construirePageCatalogue(const PageCatalogue& ligne, QWidget* parent);
