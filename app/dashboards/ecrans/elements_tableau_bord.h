#pragma once

// The home dashboard's palette and the small pieces its blocks and dialogs share.

#include "core/donnees/base_donnees.h"

#include <QColor>
#include <QString>
#include <optional>

class QTableWidget;
class QWidget;

inline const QColor rouge{0xDC, 0x26, 0x26}, ambre{0xD9, 0x77, 0x06}, vert{0x16, 0xA3, 0x4A}, bleu{0x25, 0x63, 0xEB},
    ardoise{0x64, 0x74, 0x8B}, cyan{0x08, 0x91, 0xB2}, violet{0x7C, 0x3A, 0xED};

// Label on the left, value on the right (heavy when `gras`, in `couleur` when given).
QWidget* ligneValeur(const QString& libelle, const QString& valeur, bool gras = true, std::optional<QColor> couleur = std::nullopt,
                     QWidget* parent = nullptr);
// A full-width box tinted with `couleur`: the label over the amount.
QWidget* caseMontant(const QString& libelle, const QString& montant, const QColor& couleur, QWidget* parent = nullptr);
// A tinted icon square, then the title and, when given, the message under it.
QWidget* ligneRecommandation(const QString& icone, const QColor& couleur, const QString& titre, const std::optional<QString>& message,
                             QWidget* parent = nullptr);

// A cell number: a quantity with its own decimals (never converted), or an amount.
QString formaterNombreTableau(const std::optional<QString>& texte, bool quantite);
// The column's text, "-" when none or empty.
QString texteOuTiret(const Ligne& l, QStringView colonne);
// "+" above zero, then the shortest decimal text in the interface language (+12,5, -3,0, 0,0; English +12.5).
QString texteDecimalSigne(double x);

// Critical products (libelle, quantitestock, quantitealerte, valeur) and
// batches to watch (produit, codeBL, quantiteReste, datePeremption, jours).
QTableWidget* tableauStockCritique(const Lignes& lignes, QWidget* parent = nullptr);
QTableWidget* tableauLotsPeremption(const Lignes& lignes, QWidget* parent = nullptr);
