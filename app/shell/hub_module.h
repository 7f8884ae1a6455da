#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

// One quick-access tile: opens the page `route`, on the tab `onglet` when
// given. `droit` replaces the page's catalogue right for showing the tile.
struct TuileHub {
    QString libelle; // French, shown through traduire
    QString icone;   // a name of iconeApplication
    QString route;
    std::optional<QString> onglet = std::nullopt;
    std::optional<QString> droit = std::nullopt;
};

// Whether the logged-in user sees the tile.
bool tuileVisible(const TuileHub& tuile);

// The "Accès rapide" block of module dashboards: the tiles the user may open,
// left to right, wrapping. Empty (no space taken) when no tile is left or
// when the block is not under the shell's PorteeNavigation.
class HubModule : public QWidget {
    Q_OBJECT
public:
    explicit HubModule(QList<TuileHub> tuiles, QWidget* parent = nullptr);

    const QList<TuileHub>& tuiles() const { return tuiles_; }
    // The tiles shown, in order (none while the block is empty).
    QList<TuileHub> tuilesAffichees() const { return affichees_; }
    // What tapping a tile does.
    void ouvrir(const TuileHub& tuile) const;

protected:
    bool event(QEvent* e) override;

private:
    void construire();

    QList<TuileHub> tuiles_;
    QList<TuileHub> affichees_;
    QWidget* contenu_ = nullptr;
};
