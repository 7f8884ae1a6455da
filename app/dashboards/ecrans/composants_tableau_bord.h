#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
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

class QBoxLayout;
class QPushButton;

// The dashboard's line icons by name ("etincelle", "cible", "sablier", ...), in `couleur`.
QIcon iconeTableauBord(const QString& nom, const QColor& couleur);

// A compact outlined button in `couleur`; the label passes through traduire.
QPushButton* boutonCarte(const QString& libelle, const QColor& couleur, std::function<void()> action, QWidget* parent = nullptr);
// `texte` in bold in `couleur` on a light tint of it, fully rounded.
QLabel* pastilleCouleur(const QString& texte, const QColor& couleur, QWidget* parent = nullptr);

// Title and percent (0 to 100, one decimal unless whole), a bar, a caption.
class JaugeProgression : public QWidget {
    Q_OBJECT
public:
    JaugeProgression(const QString& titre, double pourcentage, const QColor& couleur, const QString& legende, QWidget* parent = nullptr);
    QString textePourcentage() const;
    QColor couleur() const { return couleur_; }

private:
    QLabel* pourcent_;
    QColor couleur_;
};

// Two blocks side by side (stretched `partGauche` to `partDroite`) from
// `seuil` of width on, else one under the other; decided on every resize.
class RangeeAdaptative : public QWidget {
    Q_OBJECT
public:
    RangeeAdaptative(QWidget* gauche, QWidget* droite, int partGauche, int partDroite, int seuil, int ecartVertical = 14,
                     QWidget* parent = nullptr);
    bool enLigne() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void disposer(int largeur);
    QBoxLayout* boite_;
    QWidget* gauche_;
    QWidget* droite_;
    int partGauche_, partDroite_, seuil_, ecartVertical_;
    bool dispose_ = false;
};
