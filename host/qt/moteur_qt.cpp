#include "qt/moteur_qt.h"

#include <QTimer>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>
#include <utility>

#ifdef Q_OS_WIN
#include "plateforme/vue_enfant_win.h"
#include <windows.h>
#endif

namespace {

qreal ratioPixels(const QWidget* w)
{
    return w ? w->devicePixelRatioF() : qreal(1);
}

// The engine cannot go on: the message loop ends with this code.
void arreterBoucle(int code)
{
#ifdef Q_OS_WIN
    PostQuitMessage(code);
#else
    QCoreApplication::exit(code);
#endif
}

QString versQString(const std::filesystem::path& chemin)
{
#ifdef Q_OS_WIN
    return QString::fromStdWString(chemin.wstring());
#else
    return QString::fromStdString(chemin.string());
#endif
}

} // namespace

MoteurQt::MoteurQt(std::unique_ptr<QLibrary> bibliotheque, FonctionVueRacine entree, std::vector<std::string> arguments,
                   QWidget* vue)
    : bibliotheque_(std::move(bibliotheque)), entree_(entree), arguments_(std::move(arguments)), vue_(vue)
{
    for (std::string& a : arguments_)
        argv_.push_back(a.data());
    argv_.push_back(nullptr);
}

// The library stays loaded: its code may still be referenced by Qt.
MoteurQt::~MoteurQt() = default;

std::optional<ResultatMessage> MoteurQt::traiterMessageNiveauSuperieur(PoigneeFenetre, std::uint32_t, std::uintptr_t,
                                                                       std::intptr_t)
{
    // Qt handles the messages of its own windows.
    return std::nullopt;
}

void MoteurQt::rechargerPolicesSysteme()
{
    if (!vue_)
        return;
    // Text is laid out again with the fonts the system now has.
    QList<QWidget*> widgets = vue_->findChildren<QWidget*>();
    widgets.prepend(vue_);
    for (QWidget* w : widgets) {
        QEvent changement(QEvent::FontChange);
        QCoreApplication::sendEvent(w, &changement);
    }
    vue_->update();
}

void MoteurQt::definirRappelImageSuivante(std::function<void()> rappel)
{
    rappelImage_ = std::move(rappel);
}

RegistraireGreffon* MoteurQt::registraire(const char* nomGreffon)
{
    auto& r = registraires_[nomGreffon];
    if (!r)
        r = std::make_unique<RegistraireGreffon>(RegistraireGreffon{canaux_, vue_});
    return r.get();
}

void MoteurQt::demarrer()
{
    if (demarre_ || !vue_)
        return;
    QWidget* racine = nullptr;
    QString erreur;
    try {
        racine = entree_(&canaux_, int(arguments_.size()), argv_.data());
    } catch (const std::exception& e) {
        erreur = QString::fromUtf8(e.what());
    } catch (...) {
        erreur = QStringLiteral("exception inconnue");
    }
    if (!racine) {
        std::fprintf(stderr, "L'application n'a pas démarré : %s\n",
                     erreur.isEmpty() ? "aucune vue racine" : erreur.toUtf8().constData());
        std::fflush(stderr);
        arreterBoucle(1);
        return;
    }
    vue_->layout()->addWidget(racine);
    racine->show();
    // Also without a window manager, the keyboard comes to the program's window.
    QTimer::singleShot(0, racine, [racine] {
        if (QWidget* fenetre = racine->window(); fenetre && fenetre->isVisible())
            fenetre->activateWindow();
    });
#ifdef Q_OS_WIN
    vue_->show();
#endif
    demarre_ = true;
    demanderImage();
}

void MoteurQt::demanderImage()
{
    if (imageDemandee_ || !vue_)
        return;
    imageDemandee_ = true;
    QMetaObject::invokeMethod(
        vue_,
        [this] {
            imageDemandee_ = false;
            rendreImage();
        },
        Qt::QueuedConnection);
}

void MoteurQt::rendreImage()
{
    // Before the application's root view is in, demarrer() asks again.
    if (!demarre_ || !vue_)
        return;
    // Renders even while the window is still hidden.
    vue_->grab();
    if (auto rappel = std::exchange(rappelImage_, nullptr))
        rappel();
}

ControleurVueQt::ControleurVueQt(std::unique_ptr<QLibrary> bibliotheque, FonctionVueRacine entree,
                                 std::vector<std::string> arguments, int largeur, int hauteur)
{
    auto* vue = new QWidget();
    vue->setObjectName(QStringLiteral("vue_moteur"));
    auto* mise = new QVBoxLayout(vue);
    mise->setContentsMargins(0, 0, 0, 0);
    mise->setSpacing(0);
    const qreal ratio = ratioPixels(vue);
    vue->resize(qRound(largeur / ratio), qRound(hauteur / ratio));
#ifdef Q_OS_WIN
    vue->setWindowFlags(Qt::FramelessWindowHint);
    rendreFenetreEnfant(reinterpret_cast<HWND>(vue->winId()));
#endif
    vue_ = vue;
    moteur_ = std::make_unique<MoteurQt>(std::move(bibliotheque), entree, std::move(arguments), vue);
    // The application starts once the host has registered the plugins.
    QMetaObject::invokeMethod(
        vue, [m = moteur_.get()] { m->demarrer(); }, Qt::QueuedConnection);
}

ControleurVueQt::~ControleurVueQt()
{
    // The application's views go before the channels they use.
    delete vue_.data();
    moteur_.reset();
}

PoigneeFenetre ControleurVueQt::fenetreVue()
{
    if (!vue_)
        return nullptr;
#ifdef Q_OS_WIN
    return reinterpret_cast<PoigneeFenetre>(vue_->winId());
#else
    return vue_.data();
#endif
}

void ControleurVueQt::forcerRedessin()
{
    if (!vue_ || !moteur_)
        return;
    vue_->update();
    moteur_->demanderImage();
}

EmbarquementQt::EmbarquementQt() = default;

EmbarquementQt::~EmbarquementQt() = default;

std::unique_ptr<ControleurVue> EmbarquementQt::creerControleur(int largeur, int hauteur, const ProjetApplication& projet)
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char nom[] = "corvelle_desktop";
        static char* argv[] = {nom, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
        application_->setQuitOnLastWindowClosed(false);
    }

    const QString chemin = QDir(QCoreApplication::applicationDirPath()).filePath(versQString(projet.bibliotheque));
    const QByteArray nomEntree = projet.pointEntree.empty() ? QByteArray(nomFonctionVueRacine)
                                                             : QByteArray::fromStdString(projet.pointEntree);
    auto bibliotheque = std::make_unique<QLibrary>(chemin);
    auto entree = reinterpret_cast<FonctionVueRacine>(bibliotheque->resolve(nomEntree.constData()));
    if (!entree) {
        // Built with the "lib" prefix on Windows too (libapp.dll).
        const QFileInfo info(chemin);
        auto prefixee = std::make_unique<QLibrary>(info.dir().filePath(QStringLiteral("lib") + info.fileName()));
        if (auto e = reinterpret_cast<FonctionVueRacine>(prefixee->resolve(nomEntree.constData()))) {
            bibliotheque = std::move(prefixee);
            entree = e;
        }
    }
    if (!entree) {
        std::fprintf(stderr, "Bibliothèque de l'application introuvable : %s\n",
                     bibliotheque->errorString().toUtf8().constData());
        std::fflush(stderr);
        return std::make_unique<ControleurVueQt>();
    }
    return std::make_unique<ControleurVueQt>(std::move(bibliotheque), entree, projet.argumentsEntree, largeur, hauteur);
}

std::unique_ptr<EmbarquementMoteur> creerEmbarquementMoteur()
{
    return std::make_unique<EmbarquementQt>();
}
