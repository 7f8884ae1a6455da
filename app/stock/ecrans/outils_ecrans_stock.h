#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QButtonGroup;
class QLabel;
class QToolButton;

// Checkable buttons side by side, exactly one chosen (French labels, shown
// translated); `choisi` gets the index of a click. Buttons are "segment_<i>".
QWidget* selecteurSegments(const QStringList& libelles, int courant, std::function<void(int)> choisi,
                           QButtonGroup** groupe = nullptr);

// The footer of a list paged on the server: a text, then the previous and
// next arrows ("precedente", "suivante"); `aller` gets the new page.
class PiedPagination : public QWidget {
    Q_OBJECT
public:
    explicit PiedPagination(std::function<void(int)> aller, QWidget* parent = nullptr);
    // Pages = total / taille rounded up, at least 1.
    static int nombrePages(qint64 total, int taille);
    void definir(const QString& texte, int page, int pages);
    QString texte() const;
    QToolButton* precedente() const { return precedente_; }
    QToolButton* suivante() const { return suivante_; }

private:
    std::function<void(int)> aller_;
    int page_ = 0;
    QLabel* texte_;
    QToolButton* precedente_;
    QToolButton* suivante_;
};

// A typed whole number, trimmed; 0 when it does not read.
qint64 lireEntierSaisi(const QString& texte);
// The shortest decimal text with at least one decimal ("3.0", "2.5").
QString texteDecimalUnChiffre(double valeur);
// The joined non-empty parts.
QString joindreNonVides(const QStringList& parties, const QString& separateur);
