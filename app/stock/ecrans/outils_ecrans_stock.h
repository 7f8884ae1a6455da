#pragma once

#include "kit/composants/liste_standard.h"
#include "stock/services/service_fournisseurs.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;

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

// The search field "recherche" of a list's filter bar (placeholder in French,
// shown translated); typing restarts `delai`, whose end runs `lancer`.
QLineEdit* champRechercheDiffere(ListeStandard* liste, const QString& indication, QTimer* delai, int delaiMs,
                                 std::function<void()> lancer);

// A form's label above its field (French, shown translated), in the secondary text role.
QLabel* etiquetteChamp(const QString& francais);

// The supplier pick list "fournisseur": the only supplier chosen when there is
// one and `seulChoisi`, else none.
QComboBox* choixFournisseur(const QList<Fournisseur>& fournisseurs, bool seulChoisi = true);
// Under an empty supplier list: where to create one.
QLabel* indicationSansFournisseur(QComboBox* liste);

// The button "<libellé> : <date>" of a form; it picks the day (ISO text in `date`)
// in the calendar titled `libelle` (French, shown translated).
QPushButton* boutonChoixDate(QWidget* dialogue, const QString& libelle, std::shared_ptr<QString> date);

// The body of a document's lines: the loading page, the message `etat` and a
// scrolling column `colonne` for the lines, in that order.
QStackedWidget* pileLignesDocument(QLabel*& etat, QVBoxLayout*& colonne);

// A typed whole number, trimmed; 0 when it does not read.
qint64 lireEntierSaisi(const QString& texte);
// The joined non-empty parts.
QString joindreNonVides(const QStringList& parties, const QString& separateur);
