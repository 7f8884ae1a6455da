// The restaurant till's page: its load, its actions runner and its layout.

#include "restaurant/ecrans/ecran_caisse_resto.h"

#include "accounting/ecrans/outils_ecrans_comptables.h"
#include "catalogue/services/service_complements.h"
#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/langue_interface.h"
#include "core/langue/traduction.h"
#include "core/session/etat_session.h"
#include "core/session/stockage_securise.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/menu_langue.h"
#include "kit/composants/retour_coquille.h"
#include "kit/composants/style_application.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/documents/resultat_rapport.h"
#include "restaurant/ecrans/ecran_commandes_clients.h"
#include "restaurant/services/service_avoirs_resto.h"
#include "restaurant/services/service_commandes_clients.h"
#include "restaurant/services/service_compositions.h"
#include "restaurant/services/service_tables.h"
#include "restaurant/services/ticket_cuisine_pdf.h"
#include "settings/services/parametres_api.h"
#include "settings/services/service_precommandes.h"
#include "till/ecrans/dialogues_caisse.h"
#include "till/journees/services/service_journees.h"
#include "till/journees/services/service_sessions_caisse.h"
#include "till/services/document_recu.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/service_recu.h"
#include "till/services/service_verrouillage_caisse.h"
#include "restaurant/ecrans/ecran_caisse_resto_outils.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <future>

using namespace ecran_caisse_resto;

// Builds the till page from a snapshot read off the UI thread: lire() gathers it, prendre() takes
// it over, and construireContenu() shows the door page without a session, or else the bar, the
// dish grid and the order panel. Parts whose key still matches are kept, so a periodic reload
// leaves their widgets alone. Actions go through executer(), which raises occupe_ and ends in a
// reload; prendre() lowers the flag with the new data. Timers created here drive the refresh, the
// lock check and the inactivity check, and an application-wide event filter records the last user
// activity.
EcranCaisseResto::EcranCaisseResto(BaseDonnees& base, OptionsEcranCaisseResto options, QWidget* parent)
    : OngletParametres(parent), base_(base), options_(options), service_(base)
{
    setObjectName(QStringLiteral("ecranCaisseResto"));
    // The reading captures the database pointer and not the screen, so the worker thread touches
    // no member that the UI thread may be changing.
    definirLecture([b = &base_] { return lire(*b); },
        [this](Donnees d) { prendre(std::move(d)); });
    // Every text of the till follows the interface language.
    connect(&LangueInterface::instance(), &LangueInterface::changee, this, [this] { recharger(); });
    rafraichissement_ = new QTimer(this);
    rafraichissement_->setInterval(options_.intervalleRafraichissementMs);
    connect(rafraichissement_, &QTimer::timeout, this, [this] {
        // A tick during an action is skipped: prendre() lowers occupe_, so a load started here
        // could enable the buttons again before the action has finished. A hidden page does not
        // load either.
        if (!occupe_ && isVisible())
            recharger();
    });
    rafraichissement_->start();
    // Installed on the application rather than on this widget, so that input in dialogs and other
    // windows counts as activity too.
    qApp->installEventFilter(this);
    // The lock guard starts with the screen; opening the till never lifts a lock.
    BaseDonnees* b = &base_;
    // The delay is read in minutes and kept in milliseconds: 10 minutes give 600000. A delay given
    // in the options wins over the one read, and a failed read falls back to 30 minutes, which is
    // also the value in force until the answer arrives.
    executerAsync(
        this, [b] { return ServiceVerrouillageCaisse(*b, QStringLiteral("resto")).lireDelaiInactivite(); },
        [this](int minutes) { delaiInactiviteMs_ = options_.delaiInactiviteMs.value_or(minutes * 60000); },
        [this](std::exception_ptr) { delaiInactiviteMs_ = options_.delaiInactiviteMs.value_or(30 * 60000); });
    auto* verrou = new QTimer(this);
    connect(verrou, &QTimer::timeout, this, [this] { rafraichirVerrou(); });
    verrou->start(options_.intervalleVerrouMs);
    auto* inactivite = new QTimer(this);
    connect(inactivite, &QTimer::timeout, this, [this] { verifierInactivite(); });
    inactivite->start(options_.intervalleInactiviteMs);
    demarrer();
}

void EcranCaisseResto::prendre(Donnees d)
{
    donnees_ = std::move(d);
    garderServeur_ = donnees_.serveurGarde.first;
    // An open order imposes its own waiter. Without one, a pinned waiter is put back; with
    // neither, the choice made on the screen survives the reload.
    if (donnees_.commande.id)
        serveurChoisi_ = donnees_.commande.serveurId;
    else if (garderServeur_)
        serveurChoisi_ = donnees_.serveurGarde.second;
    // Lowered together with the new data, so the parts built afterwards see the fresh state and
    // enabled buttons at once.
    occupe_ = false;
}

EcranCaisseResto::Donnees EcranCaisseResto::lire(BaseDonnees& base)
{
    // Other modules' reads and the products go at once, each on its own pooled connection; the till's own in one message meanwhile.
    const auto enParallele = [](auto f) { return std::async(std::launch::async, std::move(f)); };
    // The tasks hold references to this call's variables, which is sound because the function does
    // not return before they have ended.
    auto serveurs = enParallele([&] { return ServicePanierCaisse(base).listerUtilisateursActifs(); });
    auto fonctionnalites = enParallele([&] { return ServiceParametresCaisse(base).chargerFonctionnalites(true); });
    // The longest read: beside the rest, it does not lengthen the reload.
    auto produits = enParallele([&] { return ServiceCaisseResto(base).listerProduits(); });
    EtatCaisseResto e;
    // The error is held back instead of leaving at once. It is thrown after the waits and takes
    // precedence over a failure in the parallel reads, which would surface later, at their get().
    std::exception_ptr erreur;
    try {
        e = ServiceCaisseResto(base).lireEtat();
    } catch (...) {
        erreur = std::current_exception();
    }
    // Every read is waited for, even when the first error is thrown.
    serveurs.wait(), fonctionnalites.wait(), produits.wait();
    if (erreur)
        std::rethrow_exception(erreur);
    Donnees d;
    // Fills just the inherited part of the result; the dishes, waiters and switches stay empty
    // until the lines below.
    static_cast<EtatCaisseResto&>(d) = std::move(e);
    // Without a session the door page is shown and the lists are not needed. Their futures are
    // dropped without get(), so a failure in one of those reads does not prevent the door from
    // showing.
    if (!d.session)
        return d;
    d.produits = produits.get();
    d.serveurs = serveurs.get();
    d.fonctionnalites = fonctionnalites.get();
    return d;
}

bool EcranCaisseResto::eventFilter(QObject* objet, QEvent* evenement)
{
    switch (evenement->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // Kept in UTC, so a change to or from summer time does not lengthen or shorten the
        // measured idle time.
        derniereActivite_ = QDateTime::currentDateTimeUtc();
        break;
    default:
        break;
    }
    // The event is observed and passed on, not consumed: returning true here would cut input off
    // for the whole application.
    return OngletParametres::eventFilter(objet, evenement);
}

qint64 EcranCaisseResto::utilisateur() const
{
    return utilisateurCourant().id;
}

void EcranCaisseResto::executer(std::function<QString()> action, std::function<void()> ensuite)
{
    // Raised before the work starts, so the refresh timer leaves the action alone until the
    // closing reload.
    occupe_ = true;
    executerAsync(
        this, std::move(action),
        [this, ensuite = std::move(ensuite)](const QString& message) {
            // Runs before the reload, so `ensuite` still sees the data from before the action. On
            // failure it does not run: the error is shown and the reload brings back the stored
            // state.
            if (ensuite)
                ensuite();
            if (!message.isEmpty())
                afficherMessage(this, message);
            recharger();
        },
        [this](std::exception_ptr e) {
            afficherMessage(this, texteErreur(e), true);
            recharger();
        });
}

QWidget* EcranCaisseResto::construireContenu()
{
    // The builders below dereference donnees_.session without testing it; this branch is what
    // allows them to.
    if (!donnees_.session)
        return construirePorte();
    // A page still shown is kept: only the parts whose data changed are built again.
    if (page_ && contenu() == page_ && barre_ && cadreAffiche_ && panneau_) {
        remplacer(barre_, construireBarre());
        remplacer(cadreAffiche_, construireGrille());
        remplacer(panneau_, construirePanneau());
        return page_;
    }
    // Parts deleted with an earlier page read as null through their QPointer, so the builders make
    // new ones here.
    auto* page = new QWidget();
    auto* colonne = colonnePage(page, 8);
    barre_ = construireBarre();
    colonne->addWidget(barre_);
    auto* corps = new QHBoxLayout();
    cadreAffiche_ = construireGrille();
    corps->addWidget(cadreAffiche_, 3);
    panneau_ = construirePanneau();
    corps->addWidget(panneau_, 2);
    colonne->addLayout(corps, 1);
    page_ = page;
    return page;
}

void EcranCaisseResto::remplacer(QPointer<QWidget>& partie, QWidget* nouvelle)
{
    // A builder that kept its widget returns the same pointer; going on would delete the very
    // widget that must stay.
    if (partie == nouvelle)
        return;
    // The search is recursive because the grid and the panel sit in a nested layout.
    // replaceWidget() hands back the old layout item, which the caller owns and must delete.
    delete page_->layout()->replaceWidget(partie, nouvelle, Qt::FindChildrenRecursively);
    // Deferred, because the rebuild may have been started by a signal from a widget inside the old
    // part.
    partie->deleteLater();
    partie = nouvelle;
}

QWidget* EcranCaisseResto::construireBarre()
{
    // The key lists what the bar's look depends on, including the theme's error colour. Anything
    // new shown in the bar must join it, or the bar would stay stale after a load.
    const QStringList cle{LangueInterface::instance().code(), paletteCorvelle().erreur.name(), QString::number(donnees_.session->verrouillee),
                          QString::number(occupe_), QString::number(donnees_.enAttente.size()),
                          QString::number(donnees_.commandesClientsEnAttente)};
    if (barre_ && cle == cleBarre_)
        return barre_;
    cleBarre_ = cle;
    auto* cadre = new QWidget();
    auto* barre = new QHBoxLayout(cadre);
    barre->setContentsMargins(0, 0, 0, 0);
    QString titre = traduire(QStringLiteral("Caisse Resto"));
    if (donnees_.session->verrouillee)
        titre += QStringLiteral(" — ") + traduire(QStringLiteral("Session verrouillée"));
    auto* titreLabel = new QLabel(titre);
    QFont f = titreLabel->font();
    f.setPointSize(16);
    f.setBold(true);
    titreLabel->setFont(f);
    barre->addWidget(boutonRetourCoquille(this));
    barre->addWidget(titreLabel);
    barre->addStretch(1);
    auto* dernieres = bouton(texteCle(QStringLiteral("last_five")), RoleBouton::Contour, [this] { afficherDernieresVentes(); });
    dernieres->setObjectName(QStringLiteral("boutonDernieresVentes"));
    dernieres->setEnabled(!occupe_);
    barre->addWidget(dernieres);
    auto* langue = new QToolButton();
    langue->setObjectName(QStringLiteral("PuceLangueResto"));
    langue->setText(LangueInterface::instance().code().toUpper());
    langue->setToolTip(texteCle(QStringLiteral("language")));
    langue->setMinimumHeight(32);
    langue->setPopupMode(QToolButton::InstantPopup);
    langue->setMenu(creerMenuLangue(langue));
    barre->addWidget(langue);
    auto* tables = bouton(texteCle(QStringLiteral("tables_title")), RoleBouton::Tonal, [this] { ouvrirTables(); });
    tables->setObjectName(QStringLiteral("boutonTables"));
    barre->addWidget(tables);
    auto* attente = bouton(texteCle(QStringLiteral("held_orders")) + QStringLiteral(" (%1)").arg(donnees_.enAttente.size()),
                           RoleBouton::Contour, [this] { ouvrirCommandesEnAttente(); });
    attente->setObjectName(QStringLiteral("boutonEnAttente"));
    barre->addWidget(attente);
    auto* verrouiller = bouton(texteCle(QStringLiteral("lock")), RoleBouton::Contour, [this] { verrouillerManuellement(); });
    verrouiller->setObjectName(QStringLiteral("boutonVerrouiller"));
    barre->addWidget(verrouiller);
    auto* fermer = bouton(texteCle(QStringLiteral("close_session")), RoleBouton::Texte, [this] { ouvrirFermetureSession(); });
    fermer->setObjectName(QStringLiteral("boutonFermerSession"));
    barre->addWidget(fermer);
    // The bell: customer table orders waiting, with their count.
    const qint64 attenteClients = donnees_.commandesClientsEnAttente;
    auto* cloche = new QToolButton();
    cloche->setObjectName(QStringLiteral("boutonCommandesClients"));
    cloche->setIcon(iconeCloche(attenteClients > 0 ? paletteCorvelle().erreur : QColor()));
    cloche->setIconSize(QSize(22, 22));
    cloche->setFixedSize(40, 36);
    cloche->setToolTip(traduire(QStringLiteral("Commandes clients")));
    cloche->setEnabled(attenteClients > 0);
    connect(cloche, &QToolButton::clicked, this, [this] { ouvrirCommandesClients(); });
    // The badge is a child of the bell, placed by hand outside any layout. Clicks pass through it,
    // so they still reach the button.
    auto* badge = new QLabel(QString::number(attenteClients), cloche);
    badge->setObjectName(QStringLiteral("badgeCommandesClients"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->setStyleSheet(QStringLiteral("QLabel{background:%1;color:white;border-radius:8px;font-size:10px;font-weight:bold;padding:0 4px;}")
                             .arg(paletteCorvelle().erreur.name()));
    badge->adjustSize();
    // At least as wide as it is high, so one digit gives a round badge: a hint of 13 becomes 16,
    // while 22 stays 22.
    badge->setFixedSize(std::max(16, badge->sizeHint().width()), 16);
    // The fixed size makes the bell 40 wide before any layout has run, so a badge of 16 starts at
    // x = 24, flush with the right edge.
    badge->move(cloche->width() - badge->width(), 0);
    badge->setVisible(attenteClients > 0);
    barre->addWidget(cloche);
    return cadre;
}
