#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

// The footer of the sales desk lists, paged on the server 20 rows at a time:
// "41 client(s) — page 1 / 3" with the previous and next arrows.
class PiedPages : public QWidget {
    Q_OBJECT
public:
    // `unite`: French, e.g. " client(s)"; `avecPage`: adds " — page p / n".
    PiedPages(const QString& unite, QWidget* parent = nullptr);

    int page() const { return page_; }
    void revenirAuDebut() { page_ = 0; }
    // After a load: the count of all matching rows.
    void definirTotal(qint64 total);
    int nombrePages() const;
    QString texte() const;
    QToolButton* precedent() const { return precedent_; }
    QToolButton* suivant() const { return suivant_; }

Q_SIGNALS:
    // The page index changed: the screen reloads.
    void pageChangee();

private:
    QString unite_;
    qint64 total_ = -1;
    int page_ = 0;
    QLabel* texte_;
    QToolButton* precedent_;
    QToolButton* suivant_;
};
