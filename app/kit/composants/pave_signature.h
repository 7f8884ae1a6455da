#pragma once

#include "kit/composants/dialogue_alerte.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QWidget>
#include <functional>
#include <optional>

class QPainter;
class QPushButton;

// A stroke: the pointer positions of one drag, in logical pixels of the pad.
using TraitSignature = QList<QPointF>;
using TraitsSignature = QList<TraitSignature>;

// Black, 2.5 wide, rounded ends; a one-position stroke is a dot.
void dessinerTraitsSignature(const TraitsSignature& traits, QPainter& toile);

// Paints the pad's strokes (the pad's own list, not a copy).
class PeintreSignature {
public:
    explicit PeintreSignature(const TraitsSignature& traits) : traits_(traits) {}
    void peindre(QPainter& toile) const { dessinerTraitsSignature(traits_, toile); }
    // White opaque picture of the pad's size with the strokes; positions
    // outside it fall off the picture.
    QImage rendreImage(QSize taille = QSize(480, 200)) const;

private:
    const TraitsSignature& traits_;
};

// The drawing area: exactly 480 × 200, white, thin black border, clipped.
class ZoneSignature : public QWidget {
    Q_OBJECT
public:
    explicit ZoneSignature(QWidget* parent = nullptr);
    const TraitsSignature& traits() const { return traits_; }
    const PeintreSignature& peintre() const { return peintre_; }
    void effacer();

Q_SIGNALS:
    void traitsChanges();

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;

private:
    TraitsSignature traits_;
    PeintreSignature peintre_{traits_};
    bool trace_ = false;
};

// The pad: "Effacer", "Annuler", "Signer" (enabled once a stroke exists).
// "Signer" closes it with "data:image/png;base64,…" of the 480 × 200 PNG.
class DialogueSignature : public DialogueAlerte {
    Q_OBJECT
public:
    explicit DialogueSignature(QWidget* parent = nullptr);
    ZoneSignature* zone() const { return zone_; }
    QPushButton* boutonSigner() const { return signer_; }
    const std::optional<QString>& resultat() const { return resultat_; }
    void signer();

private:
    ZoneSignature* zone_;
    QPushButton* signer_;
    std::optional<QString> resultat_;
};

// Shows the pad modally over the screen's window and returns at once;
// `reponse` receives the signature text, or nothing after "Annuler" or a
// dismissal.
DialogueSignature* demanderSignature(QWidget* ecran, std::function<void(std::optional<QString>)> reponse);
