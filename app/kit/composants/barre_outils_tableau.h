#pragma once

#include <QLayout>
#include <QList>
#include <QWidget>

class DispositionFlux;

// The toolbar above a list: the elements before the first spacer (the search
// field, status choices, filters) on the left, those after it (export menu,
// refresh, create) at the right end. Each group runs onto further lines when
// the window is narrow; the right group keeps its width as long as it can.
// A field that expands horizontally is shown 220 to 420 wide; one with a
// horizontal stretch factor 120 to 420.
class BarreOutilsTableau : public QWidget {
    Q_OBJECT
public:
    explicit BarreOutilsTableau(const QList<QWidget*>& elements, int espacement = 10, QWidget* parent = nullptr);

    // The element that separates the two groups (only the first one does).
    static QWidget* espaceur();

    // Later additions: at the end of the left group, at the end of the right group.
    void ajouterAGauche(QWidget* element);
    void ajouterADroite(QWidget* element);

    QList<QWidget*> groupeGauche() const;
    QList<QWidget*> groupeDroit() const;

private:
    DispositionFlux* gauche_;
    DispositionFlux* droite_;
    QWidget* conteneurDroit_;
};

// Flowing layout: items follow each other and wrap onto new lines.
class DispositionFlux : public QLayout {
public:
    DispositionFlux(QWidget* parent, int espacementH, int espacementV, Qt::Alignment alignement);
    ~DispositionFlux() override;

    void addItem(QLayoutItem* element) override;
    int count() const override { return int(elements_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;
    // The size hint is the minimum: the group takes the width it is given.
    void definirIndicationMinimale(bool oui) { indicationMinimale_ = oui; }

    static int largeurElement(const QLayoutItem* element, int disponible);

private:
    int disposer(const QRect& rect, bool simuler) const;

    QList<QLayoutItem*> elements_;
    int espacementH_, espacementV_;
    Qt::Alignment alignement_;
    bool indicationMinimale_ = false;
};
