/*
 * Shows the login form and runs the login off the interface thread through executerAsync. An
 * attempt goes from soumettre to EtatSession::connecter, then back to one of two callbacks that
 * clear the password and free the button. A refusal carrying a lock time starts a one-second
 * countdown in the error line; any other failure shows its text there. Success opens nothing here:
 * EcranDemarrage changes the page when the session signals its change.
 */
#include "core/ecrans/ecran_connexion.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/formulaire_connexion_base.h"
#include "core/ecrans/indicateur_occupation.h"
#include "core/langue/traduction.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// An eye, struck through when `barre`.
QIcon iconeOeil(const QColor& couleur, bool barre)
{
    // Drawn on a 48 by 48 canvas. The two curves join (5,24) and (43,24); their control points at
    // y 4 and 44 are pulled halfway, so the lids reach y 14 and 34 around the pupil at (24,24).
    QPixmap image(48, 48);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(couleur, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath contour;
    contour.moveTo(5, 24);
    contour.quadTo(24, 4, 43, 24);
    contour.quadTo(24, 44, 5, 24);
    p.drawPath(contour);
    p.setBrush(couleur);
    p.drawEllipse(QPointF(24, 24), 5.5, 5.5);
    if (barre)
        p.drawLine(QPointF(9, 41), QPointF(39, 7));
    return QIcon(image);
}

} // namespace

EcranConnexion::EcranConnexion(EtatSession& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("ecranConnexion"));
    QWidget* carte = creerPageCarte(this, 400);
    auto* mise = new QVBoxLayout(carte);
    mise->setContentsMargins(28, 28, 28, 28);
    mise->setSpacing(4);
    mise->addWidget(creerLogo(carte, 104));
    auto* titre = new QLabel(QStringLiteral("Corvelle"), carte);
    titre->setProperty("role", QStringLiteral("titre"));
    titre->setAlignment(Qt::AlignCenter);
    mise->addWidget(titre);
    mise->addSpacing(12);

    auto* libelleIdentifiant = new QLabel(traduire(QStringLiteral("Identifiant, e-mail ou nom")), carte);
    identifiant_ = new QLineEdit(carte);
    identifiant_->setObjectName(QStringLiteral("identifiant"));
    libelleIdentifiant->setBuddy(identifiant_);
    mise->addWidget(libelleIdentifiant);
    mise->addWidget(identifiant_);
    mise->addSpacing(6);

    auto* libelleMotDePasse = new QLabel(traduire(QStringLiteral("Mot de passe")), carte);
    motDePasse_ = new QLineEdit(carte);
    motDePasse_->setObjectName(QStringLiteral("motDePasse"));
    motDePasse_->setEchoMode(QLineEdit::Password);
    oeil_ = motDePasse_->addAction(iconeOeil(palette().color(QPalette::PlaceholderText), false), QLineEdit::TrailingPosition);
    oeil_->setObjectName(QStringLiteral("basculerVisibilite"));
    libelleMotDePasse->setBuddy(motDePasse_);
    mise->addWidget(libelleMotDePasse);
    mise->addWidget(motDePasse_);
    mise->addSpacing(6);

    erreur_ = creerLigneErreur(carte);
    mise->addWidget(erreur_);
    bouton_ = new BoutonOccupe(traduire(QStringLiteral("Se connecter")), carte);
    bouton_->setObjectName(QStringLiteral("seConnecter"));
    bouton_->setProperty("role", QStringLiteral("plein"));
    mise->addSpacing(6);
    mise->addWidget(bouton_);

    connect(identifiant_, &QLineEdit::returnPressed, motDePasse_, qOverload<>(&QWidget::setFocus));
    connect(motDePasse_, &QLineEdit::returnPressed, this, &EcranConnexion::soumettre);
    connect(bouton_, &QPushButton::clicked, this, &EcranConnexion::soumettre);
    connect(oeil_, &QAction::triggered, this, &EcranConnexion::basculerVisibilite);
    // Giving the focus to the whole screen, as EcranDemarrage does after showing it, puts the
    // cursor in the identifier field.
    setFocusProxy(identifiant_);
    decompte_ = new QTimer(this);
    decompte_->setInterval(1000);
    connect(decompte_, &QTimer::timeout, this, &EcranConnexion::decompter);
}

void EcranConnexion::verrouiller(int secondes)
{
    // Only shown: a login tried meanwhile is refused by the session, which gives the time left again.
    reste_ = secondes;
    decompte_->start();
    definirErreur(selonLangue(QStringLiteral("Trop de tentatives : connexion bloquée. Réessayez dans %1 s."),
                              QStringLiteral("Too many attempts: login blocked. Try again in %1 s."))
                      .arg(reste_));
}

// Runs once per second. A lock of 3 s shows 3 at once, then 2 and 1, and the third tick stops the
// timer and clears the message.
void EcranConnexion::decompter()
{
    if (--reste_ > 0) {
        definirErreur(selonLangue(QStringLiteral("Trop de tentatives : connexion bloquée. Réessayez dans %1 s."),
                                  QStringLiteral("Too many attempts: login blocked. Try again in %1 s."))
                          .arg(reste_));
        return;
    }
    reste_ = 0;
    decompte_->stop();
    definirErreur(QString());
}

void EcranConnexion::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Posted to the event loop so that the focus is set once the show event has been handled. The
    // field is the timer's context, so nothing runs if it is destroyed first.
    QTimer::singleShot(0, identifiant_, [champ = identifiant_] { champ->setFocus(); });
}

void EcranConnexion::basculerVisibilite()
{
    motDePasseVisible_ = !motDePasseVisible_;
    motDePasse_->setEchoMode(motDePasseVisible_ ? QLineEdit::Normal : QLineEdit::Password);
    oeil_->setIcon(iconeOeil(palette().color(QPalette::PlaceholderText), motDePasseVisible_));
}

void EcranConnexion::definirErreur(const QString& erreur)
{
    erreur_->setText(erreur);
    erreur_->setVisible(!erreur.isEmpty());
}

void EcranConnexion::definirOccupe(bool occupe)
{
    occupe_ = occupe;
    bouton_->definirOccupe(occupe);
}

void EcranConnexion::soumettre()
{
    // Enter in the password field calls this without passing through the button, so the flag is
    // what prevents a second login while one is running.
    if (occupe_)
        return;
    const QString identifiant = identifiant_->text().trimmed();
    // Unlike the identifier, the password is not trimmed: its spaces are part of it.
    const QString motDePasse = motDePasse_->text();
    if (identifiant.isEmpty() || motDePasse.isEmpty()) {
        definirErreur(traduire(QStringLiteral("Identifiant et mot de passe requis.")));
        return;
    }
    definirOccupe(true);
    // Stopped before the attempt, otherwise a late tick of the old countdown could overwrite or
    // clear the message of the new one.
    decompte_->stop();
    reste_ = 0;
    definirErreur(QString());
    // The texts are copied into the task, which touches no widget. The session is held by
    // reference and must outlive the attempt.
    executerAsync(
        this, [&session = session_, identifiant, motDePasse] { session.connecter(identifiant, motDePasse); },
        [this] {
            motDePasse_->clear();
            definirOccupe(false);
        },
        [this](std::exception_ptr e) {
            // The password is typed again after any failure.
            motDePasse_->clear();
            definirOccupe(false);
            std::optional<int> verrou;
            try {
                // Rethrown only to read the lock time. The other types are dropped here on
                // purpose, as their text is taken from the same exception pointer just below.
                std::rethrow_exception(e);
            } catch (const ErreurAuthentification& refus) {
                verrou = refus.secondesVerrouillage();
            } catch (...) {
            }
            // A refusal without a lock, or with 0 seconds, is shown as an ordinary error and
            // starts no countdown.
            if (verrou && *verrou > 0)
                verrouiller(*verrou);
            else
                definirErreur(traduire(texteErreur(e)));
            motDePasse_->setFocus(Qt::OtherFocusReason);
        });
}
