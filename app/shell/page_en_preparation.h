#pragma once

#include "shell/page_catalogue.h"

#include <QWidget>

// The page of a catalogue row (or of a hub tab) whose screen is not there yet:
// its icon, its title and a short notice, centred.
class PageEnPreparation : public QWidget {
    Q_OBJECT
public:
    explicit PageEnPreparation(const PageCatalogue& ligne, QWidget* parent = nullptr);

    const PageCatalogue& ligne() const { return ligne_; }

    static inline const QString texteAnnonce = QStringLiteral("Ce module n'est pas encore disponible.");

private:
    PageCatalogue ligne_;
};
