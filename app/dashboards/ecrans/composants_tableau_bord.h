#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

// `f` scaled by `facteur`, whether it is sized in points or in pixels.
QFont policeAgrandie(QFont f, double facteur, bool gras = false);

// Level colours: "danger" red, "warning" amber, "success" green, any other blue.
QColor couleurNiveau(const QString& niveau);
// Green above 0, red below, slate otherwise.
QColor couleurVariation(double x);

// One indicator tile: title, value, subtitle or trend line; tapping runs `action`.
class CarteIndicateur : public QFrame {
    Q_OBJECT
public:
    CarteIndicateur(const QColor& couleur, const QString& titre, const QString& valeur, const QString& sousTitre,
                    std::optional<double> variation, std::function<void()> action, QWidget* parent = nullptr);
    QString titre() const;
    QString ligneBas() const;
    void declencher();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QLabel* titre_;
    QLabel* bas_;
    std::function<void()> action_;
};

// A framed dashboard section: header (title, subtitle, optional action) over a
// body; a foldable card keeps its own open state across rebuilds of its body.
class CarteTableauBord : public QFrame {
    Q_OBJECT
public:
    CarteTableauBord(const QColor& couleurIcone, const QString& titre, const QString& sousTitre, QWidget* actionEntete, QWidget* contenu,
                     bool repliable, bool ouverteAuDepart, QWidget* parent = nullptr);
    bool ouverte() const { return ouverte_; }
    void basculer();
    QWidget* contenu() const { return contenu_; }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QToolButton* chevron_ = nullptr;
    QWidget* contenu_;
    QWidget* entete_;
    bool repliable_;
    bool ouverte_;
};
