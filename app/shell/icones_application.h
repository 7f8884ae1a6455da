#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <QStringList>

// The line icons of the shell's pages, menus and tiles, named after their
// subject ("dashboard", "point_of_sale", "account_balance", ...), drawn from
// vectors at any size in one colour. Without a colour: the theme's muted text
// colour. An unknown name gives a plain rounded square.
QIcon iconeApplication(const QString& nom, const QColor& couleur = QColor());
bool iconeApplicationConnue(const QString& nom);
QStringList nomsIconesApplication();
