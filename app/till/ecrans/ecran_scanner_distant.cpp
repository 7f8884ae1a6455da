/*
 * Shows and drives the receiver that takes barcodes from a phone: a switch, the addresses to type
 * into the phone and the token. The receiver is a service reached through instance() and held by
 * reference, so closing the dialog does not stop it. The constructor builds the widgets, then
 * loads the token, port and network addresses. Each action then changes the service, notes a
 * failure in erreur_ and ends in afficher(), which rewrites the widgets from the service and the
 * members.
 */
#include "till/ecrans/ecran_scanner_distant.h"

#include "core/donnees/erreur_metier.h"

#include "core/langue/traduction.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/style_application.h"
#include "till/services/service_scanner_distant.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The widgets must exist before afficher() runs at the end, and the reads come in between. A
// failed read does not stop the dialog from opening; its text goes to erreur_ and is shown in the
// error label.
EcranScannerDistant::EcranScannerDistant(StockageSecurise& stockage, QWidget* parent)
    : DialogueAlerte(parent), service_(ServiceScannerDistant::instance(stockage))
{
    setObjectName(QStringLiteral("ecranScannerDistant"));
    setAttribute(Qt::WA_DeleteOnClose);
    definirTitre(traduire(QStringLiteral("Scanner à distance")));
    auto* corps = new QWidget(this);
    corps->setFixedWidth(520);
    auto* l = new QVBoxLayout(corps);
    interrupteur_ = new QCheckBox(traduire(QStringLiteral("Recevoir les codes-barres du téléphone")), corps);
    interrupteur_->setObjectName(QStringLiteral("interrupteurScanner"));
    etat_ = new QLabel(corps);
    texteErreur_ = new QLabel(corps);
    texteErreur_->setWordWrap(true);
    texteErreur_->setStyleSheet(QStringLiteral("color: %1;").arg(couleurErreur().name()));
    auto* titre = new QLabel(traduire(QStringLiteral("Dans l'application mobile, renseignez :")), corps);
    QFont f = titre->font();
    f.setBold(true);
    titre->setFont(f);
    adresse_ = new QLabel(corps);
    adresse_->setObjectName(QStringLiteral("adresseScanner"));
    adresse_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    adresse_->setWordWrap(true);
    auto* ligneJeton = new QHBoxLayout();
    texteJeton_ = new QLabel(corps);
    texteJeton_->setObjectName(QStringLiteral("jetonScanner"));
    texteJeton_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* copier = new QPushButton(traduire(QStringLiteral("Copier le jeton")), corps);
    // Copies the member, read at the time of the click: no "Jeton : " prefix, and the new value
    // after a regeneration.
    connect(copier, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(jeton_); });
    ligneJeton->addWidget(texteJeton_, 1);
    ligneJeton->addWidget(copier);
    auto* regenerer = new QPushButton(traduire(QStringLiteral("Régénérer le jeton (déconnecte les téléphones)")), corps);
    regenerer->setObjectName(QStringLiteral("regenererJeton"));
    definirRoleBouton(regenerer, RoleBouton::Texte);
    // regenererJeton() is only passed as a callback here, because a new token cuts off the phones
    // that use the old one.
    connect(regenerer, &QPushButton::clicked, this,
            [this, regenerer] { confirmerPuisExecuter(regenerer, QStringLiteral("Confirmer cette action ?"), [this] { regenererJeton(); }); });
    auto* note = new QLabel(traduire(QStringLiteral("Le trafic est en HTTP sur le réseau local : à utiliser sur un réseau de "
                                                    "confiance. Autorisez le port dans le pare-feu Windows.")),
                            corps);
    note->setWordWrap(true);
    QFont petit = note->font();
    // Qt returns -1 for a font sized in pixels, and a negative point size is not valid, so such a
    // font keeps its size. A 10 point font becomes 8.5.
    if (petit.pointSizeF() > 0)
        petit.setPointSizeF(petit.pointSizeF() * 0.85);
    note->setFont(petit);
    for (QWidget* w : std::initializer_list<QWidget*>{interrupteur_, etat_, texteErreur_, titre, adresse_})
        l->addWidget(w);
    l->addLayout(ligneJeton);
    l->addWidget(regenerer);
    l->addWidget(note);
    definirContenu(corps);
    auto* fermer = new QPushButton(traduire(QStringLiteral("Fermer")), this);
    definirRoleBouton(fermer, RoleBouton::Texte);
    connect(fermer, &QPushButton::clicked, this, &QDialog::accept);
    definirActions({fermer});

    try {
        // The token is read first: if that throws, port_ keeps its initial 8765.
        jeton_ = service_.lireJeton();
        port_ = service_.lirePort();
    } catch (const ErreurMetier& e) {
        erreur_ = e.message();
    } catch (const std::exception& e) {
        erreur_ = QString::fromUtf8(e.what());
    }
    // Read once per dialog, so a network change shows after it is reopened.
    for (const QHostAddress& a : ServiceScannerDistant::adressesReseauLocal())
        adresses_ << a.toString();
    // clicked, not toggled: the setChecked() in afficher() emits toggled but never clicked, so
    // refreshing the switch cannot start or stop the service again.
    connect(interrupteur_, &QCheckBox::clicked, this, &EcranScannerDistant::basculer);
    afficher();
}

// One entry per address, all with the same port, joined by "ou" since the phone may reach the till
// through any one of them. An empty list gives a sentence instead of a blank.
QString EcranScannerDistant::texteAdresses(const QStringList& adresses, int port)
{
    if (adresses.isEmpty())
        return traduire(QStringLiteral("(aucune carte réseau)"));
    QStringList t;
    for (const QString& a : adresses)
        t << QStringLiteral("http://") + a + u':' + QString::number(port);
    return t.join(QStringLiteral("   ou   "));
}

void EcranScannerDistant::afficher()
{
    const auto port = service_.portEcoute();
    // The switch follows the service, not the click: after a start that failed to listen, the box
    // is unticked again.
    interrupteur_->setChecked(port.has_value());
    etat_->setText(port ? traduire(QStringLiteral("Actif sur le port ")) + QString::number(*port)
                        : traduire(QStringLiteral("Désactivé")));
    texteErreur_->setText(erreur_);
    texteErreur_->setVisible(!erreur_.isEmpty());
    // The port really listened on wins; port_ is shown only while the service is stopped.
    adresse_->setText(traduire(QStringLiteral("Adresse : ")) + texteAdresses(adresses_, port.value_or(port_)));
    texteJeton_->setText(traduire(QStringLiteral("Jeton : ")) + jeton_);
}

void EcranScannerDistant::basculer(bool actif)
{
    try {
        if (actif) {
            // The port is recorded before the start, so a port refused here with an exception is
            // never listened on.
            service_.definirPort(port_);
            service_.demarrer(port_);
        } else {
            service_.arreter();
        }
        // Reached only when nothing threw, so an old error disappears after a success and not
        // before.
        erreur_.clear();
    } catch (const std::invalid_argument& e) {
        erreur_ = traduire(QString::fromUtf8(e.what()));
    } catch (const ErreurMetier& e) {
        erreur_ = e.message();
    } catch (const std::exception& e) {
        // The broader std::exception must stay last, as it would also catch std::invalid_argument.
        // What arrives here is presented as a failure to listen, with the port and the system's
        // own text.
        erreur_ = traduire(QStringLiteral("Impossible d'écouter sur le port ")) + QString::number(port_) + QStringLiteral(" (")
                  + QString::fromUtf8(e.what())
                  + traduire(QStringLiteral("). Un autre programme l'utilise peut-être, ou le pare-feu bloque."));
    }
    afficher();
}

void EcranScannerDistant::regenererJeton()
{
    try {
        // If creerJeton() throws, the assignment does not happen and the token on display stays
        // the previous one.
        jeton_ = service_.creerJeton();
    } catch (const ErreurMetier& e) {
        erreur_ = e.message();
    } catch (const std::exception& e) {
        erreur_ = QString::fromUtf8(e.what());
    }
    afficher();
}
