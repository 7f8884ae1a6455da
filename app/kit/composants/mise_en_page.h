#pragma once

#include <QList>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// Widgets side by side sharing the width (equal shares unless given), 12 px apart.
QWidget* rangee(const QList<QWidget*>& elements, const QList<int>& parts = {});

// The column of a tab's page: margins 20, `espacement` between rows.
QVBoxLayout* colonnePage(QWidget* page, int espacement);
// The filled page in a frameless area scrolling vertically.
QScrollArea* pageDefilante(QWidget* page);

// Text centred in the tab (no data, load errors).
QLabel* texteCentre(const QString& texte);
