#include "qt/systeme_fenetres_qt.h"

#include "noyau/echelle_dpi.h"
#include "noyau/win32_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

QWidget* widget(PoigneeFenetre p)
{
    return static_cast<QWidget*>(p);
}

qreal ratio(const QWidget* w)
{
    return w ? w->devicePixelRatioF() : qreal(1);
}

QRect versLogique(const RectangleFenetre& r, qreal ratio)
{
    return QRect(qRound(r.gauche / ratio), qRound(r.haut / ratio), qRound(r.largeur() / ratio),
                 qRound(r.hauteur() / ratio));
}

RectangleFenetre versPhysique(const QRect& r, qreal ratio)
{
    const int g = qRound(r.x() * ratio);
    const int h = qRound(r.y() * ratio);
    return {g, h, g + qRound(r.width() * ratio), h + qRound(r.height() * ratio)};
}

// The window procedure: Qt's events of a top-level window, as the messages
// Win32Window handles.
class RelaisMessages : public QObject {
public:
    RelaisMessages(QWidget* fenetre, Win32Window& objet) : QObject(fenetre), fenetre_(fenetre), objet_(objet)
    {
        fenetre->installEventFilter(this);
        if (QWindow* natif = fenetre->windowHandle())
            connect(natif, &QWindow::screenChanged, this, [this](QScreen* ecran) { changementEcran(ecran); });
    }

    void envoyer(std::uint32_t message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0)
    {
        if (actif_)
            objet_.traiterMessage(fenetre_, message, wparam, lparam);
    }

    // After WM_DESTROY the object gets nothing more; the relay goes with its window.
    void detacher()
    {
        actif_ = false;
        fenetre_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != fenetre_ || !actif_)
            return false;
        switch (e->type()) {
        case QEvent::Close:
            // The default handling of WM_CLOSE destroys the window.
            e->ignore();
            envoyer(messageFermeture);
            return true;
        case QEvent::Resize:
            envoyer(messageTaille);
            break;
        case QEvent::WindowActivate:
            envoyer(messageActivation, 1);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void changementEcran(QScreen* ecran)
    {
        if (!ecran)
            return;
        RectangleFenetre suggere = versPhysique(fenetre_->geometry(), ecran->devicePixelRatio());
        envoyer(messageChangementDpi, std::uintptr_t(qRound(ecran->devicePixelRatio() * dpiReference)),
                reinterpret_cast<std::intptr_t>(&suggere));
    }

    QWidget* fenetre_;
    Win32Window& objet_;
    bool actif_ = true;
};

RelaisMessages* relais(QWidget* w)
{
    return w ? w->findChild<RelaisMessages*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

SystemeFenetresQt::SystemeFenetresQt(QIcon icone) : icone_(std::move(icone)) {}

SystemeFenetresQt::~SystemeFenetresQt()
{
    for (const QPointer<QWidget>& f : fenetres_)
        delete f.data();
}

bool SystemeFenetresQt::inscrireClasse()
{
    classeInscrite_ = true;
    return true;
}

bool SystemeFenetresQt::desinscrireClasse()
{
    classeInscrite_ = false;
    return true;
}

unsigned SystemeFenetresQt::dpiMoniteurPres(PointFenetre point)
{
    QScreen* ecran = QGuiApplication::screenAt(QPoint(point.x, point.y));
    if (!ecran)
        ecran = QGuiApplication::primaryScreen();
    ratioCreation_ = ecran ? ecran->devicePixelRatio() : qreal(1);
    return unsigned(qRound(ratioCreation_ * dpiReference));
}

PoigneeFenetre SystemeFenetresQt::creerFenetre(const std::string& titre, const CadreFenetre& cadre, Win32Window& objet)
{
    auto* fenetre = new QWidget(nullptr, Qt::Window);
    fenetre->setAttribute(Qt::WA_DeleteOnClose, false);
    fenetre->setWindowTitle(QString::fromStdString(titre));
    if (classeInscrite_ && !icone_.isNull())
        fenetre->setWindowIcon(icone_);
    fenetre->setGeometry(versLogique({cadre.x, cadre.y, cadre.x + cadre.largeur, cadre.y + cadre.hauteur}, ratioCreation_));
    fenetre->winId(); // the native window exists, hidden
    objet.attacherPoignee(fenetre);
    new RelaisMessages(fenetre, objet);
    fenetres_.append(fenetre);
    return fenetre;
}

void SystemeFenetresQt::detruireFenetre(PoigneeFenetre p)
{
    QWidget* fenetre = widget(p);
    if (!fenetre)
        return;
    if (RelaisMessages* r = relais(fenetre)) {
        r->envoyer(messageDestruction);
        r->detacher();
    }
    fenetre->hide();
    // Possibly called from the window's own event handling.
    fenetre->deleteLater();
}

bool SystemeFenetresQt::afficherFenetre(PoigneeFenetre p)
{
    QWidget* fenetre = widget(p);
    if (!fenetre)
        return false;
    const bool visible = fenetre->isVisible();
    fenetre->showNormal();
    return visible;
}

void SystemeFenetresQt::definirParent(PoigneeFenetre enfant, PoigneeFenetre parent)
{
    QWidget* e = widget(enfant);
    if (!e)
        return;
    e->setParent(widget(parent));
    // A native child keeps its own visibility when it changes parent.
    e->show();
}

void SystemeFenetresQt::deplacerFenetre(PoigneeFenetre p, const RectangleFenetre& rectangle, bool repeindre)
{
    QWidget* w = widget(p);
    if (!w)
        return;
    w->setGeometry(versLogique(rectangle, ratio(w)));
    if (repeindre)
        w->update();
}

void SystemeFenetresQt::donnerFocus(PoigneeFenetre p)
{
    if (QWidget* w = widget(p))
        w->setFocus(Qt::OtherFocusReason);
}

void SystemeFenetresQt::positionnerFenetre(PoigneeFenetre p, const RectangleFenetre& rectangle)
{
    if (QWidget* w = widget(p))
        w->setGeometry(versLogique(rectangle, ratio(w)));
}

RectangleFenetre SystemeFenetresQt::zoneClient(PoigneeFenetre p)
{
    const QWidget* w = widget(p);
    if (!w)
        return {};
    return versPhysique(w->rect(), ratio(w));
}

void SystemeFenetresQt::posterQuitter(int code)
{
    QCoreApplication::exit(code);
}

ResultatMessage SystemeFenetresQt::traitementParDefaut(PoigneeFenetre p, std::uint32_t message, std::uintptr_t,
                                                       std::intptr_t)
{
    if (message == messageFermeture)
        detruireFenetre(p);
    return 0;
}
