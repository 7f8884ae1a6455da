#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;

// The filter bar of the list screens: the query field (the screen reads its
// text and filters with filtrerLignes), the count of rows shown and a help
// icon. `changement` is emitted after every change of the text and after the
// clear button.
class BarreFiltre : public QWidget {
    Q_OBJECT
public:
    // The hint is given in French and shown translated.
    explicit BarreFiltre(const QString& indication, QWidget* parent = nullptr);

    QString texte() const;
    void definirTexte(const QString& texte);
    QLineEdit* champ() const { return champ_; }

    // "12 / 240" while a query is typed, else "240 ligne(s)".
    void definirCompteurs(int lignesAffichees, int lignesTotales);
    QString texteCompteur() const;

    static QString aideFiltre();

Q_SIGNALS:
    void changement();

private:
    void actualiserCompteur();

    QLineEdit* champ_;
    QAction* effacer_;
    QLabel* compteur_;
    int affichees_ = 0;
    int totales_ = 0;
};
