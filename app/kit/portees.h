#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// Opens a page by its key, optionally on one tab (French title) of a hub.
using Navigation = std::function<void(const QString& cle, const std::optional<QString>& onglet)>;

// Placed by the shell above every page: pages open other pages through it.
class PorteeNavigation : public QWidget {
    Q_OBJECT
public:
    explicit PorteeNavigation(Navigation naviguer, QWidget* parent = nullptr);

    void naviguer(const QString& cle, const std::optional<QString>& onglet = std::nullopt) const;
    // The nearest scope above `widget` (itself included), none outside the shell.
    static PorteeNavigation* de(const QWidget* widget);

private:
    Navigation naviguer_;
};

// Between PorteeNavigation and the page: the tab title the page was opened on.
class PorteePage : public QWidget {
    Q_OBJECT
public:
    explicit PorteePage(std::optional<QString> onglet, QWidget* parent = nullptr);

    const std::optional<QString>& onglet() const { return onglet_; }
    static PorteePage* de(const QWidget* widget);

private:
    std::optional<QString> onglet_;
};

// Navigation from a page through the nearest PorteeNavigation; false outside the shell.
bool naviguerDepuis(const QWidget* page, const QString& cle, const std::optional<QString>& onglet = std::nullopt);
