#include "qt/hote_qt.h"

#include "noyau/fenetre_hote.h"
#include "qt/systeme_fenetres_qt.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

int demarrerHote(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Only the host window's own closing ends the loop.
    application.setQuitOnLastWindowClosed(false);

    std::unique_ptr<EmbarquementMoteur> embarquement = creerEmbarquementMoteur();

    ProjetApplication projet("data");
    // argv without the program and the options Qt took.
    for (int i = 1; i < argc; ++i)
        projet.argumentsEntree.emplace_back(argv[i]);

    SystemeFenetresQt systeme(QIcon(QStringLiteral(":/corvelle_desktop/icone.png")));
    auto fenetre = std::make_unique<FenetreHote>(systeme, *embarquement, greffonsNatifs(), projet);
    // Centred on the screen, at most 1280×720 of it.
    QRect zone(0, 0, 1280, 720);
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        zone = ecran->availableGeometry();
    const int largeur = qMin(1280, zone.width()), hauteur = qMin(720, zone.height());
    const PointFenetre origine{zone.x() + (zone.width() - largeur) / 2, zone.y() + (zone.height() - hauteur) / 2};
    if (!fenetre->creer(titreFenetreHote, origine, TailleFenetre{largeur, hauteur}))
        return 1;
    fenetre->definirQuitterALaFermeture(true);

    const int code = application.exec();
    fenetre.reset();
    return code;
}
