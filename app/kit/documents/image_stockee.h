#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QWidget>

// A picture stored under the workstation's files folder, scaled to cover its
// space (what overflows is cropped) and decoded at 360 pixels wide off the UI
// thread. The placeholder (a colour and an optional icon) shows while there
// is no picture: no path, a refused path, no file, or a file that does not
// decode.
class ImageStockee : public QWidget {
    Q_OBJECT
public:
    static constexpr int largeurDecodage = 360;

    ImageStockee(const QString& cheminRelatif, const QString& dossierFichiers, QWidget* parent = nullptr);

    void definirIconeRemplacement(const QIcon& icone);
    void definirCouleurRemplacement(const QColor& couleur);
    bool afficheImage() const { return !image_.isNull(); }
    QSize tailleImage() const { return image_.size(); }

    QSize sizeHint() const override { return {120, 120}; }

Q_SIGNALS:
    // The lookup and the decoding are over (with or without a picture).
    void chargee();

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    QImage image_;
    QIcon icone_;
    QColor couleur_;
};

// The picture file decoded at `largeur` pixels wide at most; null when it
// does not decode.
QImage decoderImageReduite(const QString& chemin, int largeur);
