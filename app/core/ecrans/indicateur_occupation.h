#pragma once

#include <QWidget>

class QTimer;

// A small turning arc shown while work is running; it turns only while shown.
class IndicateurOccupation : public QWidget {
public:
    explicit IndicateurOccupation(int diametre = 18, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    int diametre_;
    int angle_ = 0;
    QTimer* minuterie_;
};

#include <QPushButton>

// A button that, while its work runs, is disabled and shows the indicator in
// place of its label.
class BoutonOccupe : public QPushButton {
public:
    explicit BoutonOccupe(const QString& texte, QWidget* parent = nullptr);
    void definirOccupe(bool occupe);
    bool estOccupe() const { return occupe_; }

private:
    QString texte_;
    IndicateurOccupation* indicateur_;
    bool occupe_ = false;
};
