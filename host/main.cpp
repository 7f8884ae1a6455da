// corvelle_desktop: owns the process, the window and the event loop; the
// application library in data/ next to it provides the window's content.
#include "entree.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLibrary bibliotheque(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app")));
    auto entree = reinterpret_cast<FonctionVueRacine>(bibliotheque.resolve(nomFonctionVueRacine));
    if (!entree) {
        std::fprintf(stderr, "Bibliothèque de l'application introuvable : %s\n", qPrintable(bibliotheque.errorString()));
        return 1;
    }
    QWidget fenetre;
    fenetre.setWindowTitle(QStringLiteral("Corvelle"));
    fenetre.setGeometry(10, 10, 1280, 720);
    auto* mise = new QVBoxLayout(&fenetre);
    mise->setContentsMargins(0, 0, 0, 0);
    mise->addWidget(entree(nullptr, argc, argv));
    fenetre.show();
    return application.exec();
}
