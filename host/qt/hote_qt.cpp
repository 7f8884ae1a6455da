#include "qt/hote_qt.h"

#include "noyau/fenetre_hote.h"
#include "qt/systeme_fenetres_qt.h"

#include <QApplication>
#include <QIcon>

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
    if (!fenetre->creer("corvelle_desktop", PointFenetre{10, 10}, TailleFenetre{1280, 720}))
        return 1;
    fenetre->definirQuitterALaFermeture(true);

    const int code = application.exec();
    fenetre.reset();
    return code;
}
