#pragma once

#include <QLayout>
#include <QList>

class QLabel;
class QScrollArea;
class QTableView;
class QVBoxLayout;
class QWidget;

// Widgets side by side sharing the width (equal shares unless given), 12 px
// apart; where they do not all fit, they wrap onto further rows.
QWidget* rangee(const QList<QWidget*>& elements, const QList<int>& parts = {});

// Items in rows of at most `colonnes` (every item while 0), as many to a row
// as the width holds at their widest minimum; a row shares its width by the
// parts given (equal otherwise) when it holds every item, equally when the
// items wrap. With `naturelles`, each item keeps its own width instead and a
// row takes as many as fit (a toolbar). Rows as tall as their tallest item,
// items at their top; with `colonnes`, each as tall as its row (cards).
class DispositionFluide : public QLayout {
public:
    explicit DispositionFluide(QWidget* parent = nullptr, int colonnes = 0, QList<int> parts = {}, bool naturelles = false);
    ~DispositionFluide() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int largeur) const override;
    void setGeometry(const QRect& zone) override;

private:
    int colonnesPour(int largeur) const;
    int disposer(const QRect& zone, bool placer) const;

    QList<QLayoutItem*> elements_;
    int colonnes_;
    QList<int> parts_;
    bool naturelles_;
};

// A table's columns as wide as their contents, but for the widest text column
// (the label), which takes the width left and elides: the amount columns
// (`numeriques`) stay in sight.
void ajusterColonnes(QTableView* table, const QList<int>& numeriques);

// The column of a tab's page: margins 20, `espacement` between rows.
QVBoxLayout* colonnePage(QWidget* page, int espacement);
// The filled page in a frameless area scrolling vertically.
QScrollArea* pageDefilante(QWidget* page);

// Text centred in the tab (no data, load errors).
QLabel* texteCentre(const QString& texte);
