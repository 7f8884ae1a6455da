#pragma once

#include "kit/composants/style_application.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QFrame>
#include <QLayout>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QVariantAnimation;
class QVBoxLayout;

// Level colours: "danger" red, "warning" amber, "success" green, any other blue.
QColor couleurNiveau(const QString& niveau);
// Green above 0, red below, slate otherwise.
QColor couleurVariation(double x);

// One indicator tile: the icon on a tint of `couleur`, then the title, the
// value and the subtitle or trend line; tapping runs `action`.
// `icone`: an iconeTableauBord name.
class CarteIndicateur : public QFrame {
    Q_OBJECT
public:
    CarteIndicateur(const QString& icone, const QColor& couleur, const QString& titre, const QString& valeur, const QString& sousTitre,
                    std::optional<double> variation, std::function<void()> action, QWidget* parent = nullptr);
    QString titre() const;
    QString ligneBas() const;
    // The trend icon's name ("hausse", "stable", "baisse"), empty without a change.
    QString iconeTendance() const { return tendance_; }
    void declencher();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString titreComplet_;
    QLabel* bas_;
    QString tendance_;
    std::function<void()> action_;
};

// Tiles in columns as many as fit at `largeurMinimale` (1 to 12, at most
// `colonnesMax`, at most the tiles), all of the same width, `espacement` apart.
class DispositionIndicateurs : public QLayout {
public:
    DispositionIndicateurs(double largeurMinimale, double espacement, std::optional<int> colonnesMax, QWidget* parent = nullptr);
    ~DispositionIndicateurs() override;

    static int colonnesPour(double largeur, double largeurMinimale, double espacement, std::optional<int> colonnesMax, int tuiles);
    int colonnes() const { return colonnesPour(largeurCourante_, largeurMinimale_, espacement_, colonnesMax_, int(elements_.size())); }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(elements_.size()); }
    QLayoutItem* itemAt(int i) const override { return elements_.value(i); }
    QLayoutItem* takeAt(int i) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override;
    void setGeometry(const QRect& r) override;

private:
    int disposer(const QRect& r, bool appliquer) const;

    QList<QLayoutItem*> elements_;
    double largeurMinimale_, espacement_;
    std::optional<int> colonnesMax_;
    double largeurCourante_ = 0;
};

// The indicator grid; with no tile it is hidden and takes no room.
class GrilleIndicateurs : public QWidget {
    Q_OBJECT
public:
    GrilleIndicateurs(const QList<QWidget*>& tuiles, double largeurMinimale, double espacement = 12, std::optional<int> colonnesMax = std::nullopt,
                      QWidget* parent = nullptr);
    int colonnes() const { return disposition_->colonnes(); }
    bool vide() const { return disposition_->count() == 0; }

private:
    DispositionIndicateurs* disposition_;
};

// A chevron pointing right that turns a quarter turn down when open (160 ms).
class ChevronRepli : public QWidget {
    Q_OBJECT
public:
    explicit ChevronRepli(bool ouvert, QWidget* parent = nullptr);
    void orienter(bool ouvert);
    // 0 pointing right, 90 pointing down.
    double angle() const { return angle_; }
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QVariantAnimation* animation_;
    double angle_;
};

// A framed dashboard section: header (icon, title, subtitle, optional action)
// over a body; a foldable card keeps its own open state across rebuilds of its body.
// `icone`: an iconeTableauBord name, drawn in `couleurIcone`.
class CarteTableauBord : public QFrame {
    Q_OBJECT
public:
    CarteTableauBord(const QString& icone, const QColor& couleurIcone, const QString& titre, const QString& sousTitre, QWidget* actionEntete,
                     QWidget* contenu, bool repliable, bool ouverteAuDepart, QWidget* parent = nullptr);
    bool ouverte() const { return ouverte_; }
    void basculer();
    QWidget* contenu() const { return contenu_; }
    const QString& icone() const { return icone_; }
    ChevronRepli* chevron() const { return chevron_; }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    ChevronRepli* chevron_ = nullptr;
    QWidget* contenu_;
    QWidget* entete_;
    QString icone_;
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
// `seuil` 0: side by side while both fit at their preferred widths, the
// right block then wrapping under the left one, aligned to the left.
class RangeeAdaptative : public QWidget {
    Q_OBJECT
public:
    RangeeAdaptative(QWidget* gauche, QWidget* droite, int partGauche, int partDroite, int seuil, int ecartVertical = 14,
                     QWidget* parent = nullptr);
    bool enLigne() const;
    QSize minimumSizeHint() const override;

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
