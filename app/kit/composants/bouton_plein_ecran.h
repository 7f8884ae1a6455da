#pragma once

#include <QColor>
#include <QToolButton>

class CanauxNatifs;

// The full-screen toggle. With the host's channels the window-management
// plugin (channel "corvelle/fenetre") does the work; without them, the
// top-level widget. The button learns the real state only when pressed:
// it starts as "Plein écran" whatever the window is.
class BoutonPleinEcran : public QToolButton {
    Q_OBJECT
public:
    explicit BoutonPleinEcran(CanauxNatifs* canaux = nullptr, QWidget* parent = nullptr);

    void definirCouleurIcone(const QColor& couleur);
    bool pleinEcran() const { return pleinEcran_; }
    // Reads the window's state, asks for the opposite and remembers it; a
    // failure of the plugin changes nothing and shows nothing.
    void basculerPleinEcran();

    static inline const char* canal = "corvelle/fenetre";

private:
    void actualiser();

    CanauxNatifs* canaux_;
    QColor couleurIcone_;
    bool pleinEcran_ = false;
};
