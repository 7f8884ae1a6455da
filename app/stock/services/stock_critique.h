#pragma once

// What "Stock critique" judges a product on, as SQL over a `produits` row named by a fixed alias.

#include <QString>

// A dish or menu: its prepared portions plus the units its stock-managed components allow (a dish or menu among
// them likewise, one level down); a basket: its `paniers` row; any other product: its quantitestock.
QString stockCritiqueDisponible(const QString& alias);
// That stock at most 0, or at most the product's alert threshold.
QString conditionStockCritique(const QString& alias);
