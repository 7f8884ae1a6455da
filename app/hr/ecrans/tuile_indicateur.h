#pragma once

// The figure tiles and cards of the HR dashboard and monthly report.

#include <QList>
#include <QString>
#include <QStringList>
#include <exception>

class QScrollArea;
class QWidget;

// A figure tile: the title in small type over the value in large bold type.
QWidget* construireTuileIndicateur(const QString& titre, const QString& valeur);
// Tiles in rows of four with equal gaps.
QWidget* grilleTuiles(const QList<QWidget*>& tuiles);
// A card with a bold title and one line per text, or `vide` without any.
QWidget* carteLignes(const QString& titre, const QStringList& lignes, const QString& vide);
// The content in a frameless area scrolling vertically.
QScrollArea* defilant(QWidget* contenu);
// An error text as shown: a refusal as is, any other failure after "Lecture impossible : ".
QString lectureImpossible(std::exception_ptr e);
