#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The paged list of the list screens: the screen gives its row count, a row
// builder and its page size; one page of rows is shown at a time with a
// pagination bar under it (hidden while everything fits on one page at the
// screen's own size).
class ListePaginee : public QWidget {
    Q_OBJECT
public:
    // Builds the row (or separator) of an overall 0-based index; the list owns it.
    using Constructeur = std::function<QWidget*(int index)>;

    explicit ListePaginee(QWidget* parent = nullptr);

    // New rows from the screen, then a rebuild. The chosen page size stays
    // once in force; the page is brought back into range.
    void definir(int nombreElements, Constructeur construireElement, int taillePage,
                 Constructeur construireSeparateur = {});
    void reconstruire();

    int nombreElements() const { return nombreElements_; }
    int page() const { return page_; }
    int tailleChoisie() const { return tailleChoisie_; }
    int nombrePages() const;
    int premierIndex() const { return page_ * tailleChoisie_; }
    int nombreLignesPage() const;
    bool barreVisible() const;
    // "p" + page + "-" + size: a new key starts a new list scrolled to its top.
    QString cleListe() const;
    QString textePage() const;

    void allerPage(int page);
    void choisirTaille(int taille);

    static const QList<int>& taillesProposees();
    QScrollArea* zoneDefilement() const { return defilement_; }

Q_SIGNALS:
    void pageChangee();

private:
    void construireBarre();
    void actualiserBarre();

    int nombreElements_ = 0;
    int taillePage_ = 20;
    int tailleChoisie_ = 0;
    int page_ = 0;
    Constructeur construireElement_;
    Constructeur construireSeparateur_;
    QString cleAffichee_;

    QScrollArea* defilement_;
    QWidget* contenu_ = nullptr;
    QFrame* trait_;
    QWidget* barre_;
    QLabel* nombre_;
    QLabel* parPage_;
    QComboBox* tailles_;
    QToolButton* premiere_;
    QToolButton* precedente_;
    QLabel* position_;
    QToolButton* suivante_;
    QToolButton* derniere_;
};
