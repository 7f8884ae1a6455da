#pragma once

#include "noyau/systeme_fenetres.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

// Win32Window on Qt's own top-level windows (systems other than Windows). The
// handles are the windows' QWidget; frames are in physical pixels, as on
// Windows, and Qt's logical pixels are these divided by the screen's ratio.
class SystemeFenetresQt : public SystemeFenetres {
public:
    explicit SystemeFenetresQt(QIcon icone = {});
    ~SystemeFenetresQt() override;

    bool inscrireClasse() override;
    bool desinscrireClasse() override;
    unsigned dpiMoniteurPres(PointFenetre point) override;
    PoigneeFenetre creerFenetre(const std::string& titre, const CadreFenetre& cadre, Win32Window& objet) override;
    void detruireFenetre(PoigneeFenetre fenetre) override;
    bool afficherFenetre(PoigneeFenetre fenetre) override;
    void definirParent(PoigneeFenetre enfant, PoigneeFenetre parent) override;
    void deplacerFenetre(PoigneeFenetre fenetre, const RectangleFenetre& rectangle, bool repeindre) override;
    void donnerFocus(PoigneeFenetre fenetre) override;
    void positionnerFenetre(PoigneeFenetre fenetre, const RectangleFenetre& rectangle) override;
    RectangleFenetre zoneClient(PoigneeFenetre fenetre) override;
    void posterQuitter(int code) override;
    ResultatMessage traitementParDefaut(PoigneeFenetre fenetre, std::uint32_t message, std::uintptr_t wparam,
                                        std::intptr_t lparam) override;
    // The title bar belongs to the desktop's window manager and its theme.
    void appliquerTheme(PoigneeFenetre) override {}

private:
    QIcon icone_;
    bool classeInscrite_ = false;
    qreal ratioCreation_ = 1;
    QList<QPointer<QWidget>> fenetres_;
};
