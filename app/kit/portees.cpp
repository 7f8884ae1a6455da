/*
 * Scopes are plain container widgets placed above the pages and found again by walking up the
 * parent widgets. naviguerDepuis finds the nearest PorteeNavigation this way and calls the
 * function it holds.
 */
#include "kit/portees.h"

#include <QVBoxLayout>

namespace {

template <class T> T* remonter(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (auto* p = qobject_cast<T*>(const_cast<QWidget*>(w)))
            return p;
    }
    return nullptr;
}

void sansMarge(QWidget* w)
{
    // Built on w, the layout installs itself there and is owned by it.
    auto* mise = new QVBoxLayout(w);
    mise->setContentsMargins(0, 0, 0, 0);
    mise->setSpacing(0);
}

} // namespace

PorteeNavigation::PorteeNavigation(Navigation naviguer, QWidget* parent) : QWidget(parent), naviguer_(std::move(naviguer))
{
    sansMarge(this);
}

void PorteeNavigation::naviguer(const QString& cle, const std::optional<QString>& onglet) const
{
    // Calling an empty std::function would throw, so a scope without one ignores the request.
    if (naviguer_)
        naviguer_(cle, onglet);
}

PorteeNavigation* PorteeNavigation::de(const QWidget* widget)
{
    return remonter<PorteeNavigation>(widget);
}

PorteePage::PorteePage(std::optional<QString> onglet, QWidget* parent) : QWidget(parent), onglet_(std::move(onglet))
{
    sansMarge(this);
}

PorteePage* PorteePage::de(const QWidget* widget)
{
    return remonter<PorteePage>(widget);
}

bool naviguerDepuis(const QWidget* page, const QString& cle, const std::optional<QString>& onglet)
{
    PorteeNavigation* portee = PorteeNavigation::de(page);
    if (!portee)
        return false;
    portee->naviguer(cle, onglet);
    // True tells that a scope was found, even if its function is empty.
    return true;
}
