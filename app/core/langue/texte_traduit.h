#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>

// The label of the screens: it shows its French text through traduire and
// shows it again when the interface language changes. A rich text is shown
// unchanged. Optional limits: a maximum number of lines and how an overlong
// text is cut (an ellipsis, or clipped with Qt::ElideNone).
class TexteTraduit : public QLabel {
    Q_OBJECT
public:
    explicit TexteTraduit(const QString& francais, QWidget* parent = nullptr);
    // A label showing `html` as rich text, untranslated.
    static TexteTraduit* riche(const QString& html, QWidget* parent = nullptr);

    void definirTexte(const QString& francais);
    void definirTexteRiche(const QString& html);
    const QString& texteSource() const { return source_; }
    bool estRiche() const { return riche_; }

    // 0: no limit. More than 1 wraps words.
    void definirLignesMax(int lignes);
    int lignesMax() const { return lignesMax_; }
    void definirDebordement(Qt::TextElideMode mode);
    Qt::TextElideMode debordement() const { return debordement_; }

    // The lines drawn in a width of `largeur` pixels, once the limits apply.
    QStringList lignesAffichees(int largeur) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int largeur) const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void actualiser();
    bool limite() const;
    int hauteurMax() const;

    QString source_;
    bool riche_ = false;
    int lignesMax_ = 0;
    Qt::TextElideMode debordement_ = Qt::ElideRight;
};
