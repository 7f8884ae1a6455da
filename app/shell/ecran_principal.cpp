/*
 * Holds the main window content once a user is in: side menu, top bar and the current page. State
 * such as the page key, tab, open group and folded menu changes in small methods, which then call
 * reconstruire(), the one place that brings the widgets in line with it. reconstruire() compares
 * keys first, so calling it often is cheap and leaves an unchanged page alone. Counts and figures
 * arrive in the background, on opening and then on a timer, and pass through the same method.
 */
#include "shell/ecran_principal.h"

#include "kit/composants/confirmation.h"
#include "kit/composants/dialogue_alerte.h"

#include "admin/services/planificateur_sauvegarde.h"
#include "admin/services/service_sauvegardes.h"
#include "core/donnees/async.h"
#include "core/donnees/base_donnees.h"
#include "core/valeurs/contexte_devises.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "core/ecrans/observateur_affichage.h"
#include "shell/barre_superieure.h"
#include "shell/menu_lateral.h"
#include "kit/portees.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

// Each entry gives the right, the page key, the icon and the French and English labels. The order
// here is the order in the panel. The list is static, so the returned reference stays valid.
const QList<ActionRapide>& actionsCreationRapide()
{
    static const QList<ActionRapide> l = {
        {"commandes.create", "commandes", "assignment", "Nouvelle commande", "New purchase order"},
        {"clients.create", "clients", "people_outline", "Nouveau client", "New customer"},
        {"products.create", "produits", "inventory_2", "Nouveau produit", "New product"},
        {"fournisseurs.create", "fournisseurs", "store_mall_directory", "Nouveau fournisseur", "New supplier"},
        {"ventedirecte.create", "ventes_directes", "local_shipping", "Nouvelle vente directe", "New direct sale"},
        {"devis.create", "devis", "request_quote", "Nouveau devis", "New quote"},
        {"promotions.create", "promotions", "local_offer", "Nouvelle promotion", "New promotion"},
    };
    return l;
}

const QList<ActionRapide>& actionsGestion()
{
    static const QList<ActionRapide> l = {
        {"rh.employes.manage", "rh", "groups", "Employés", "Employees"},
        {"rh.conges.manage", "conges", "beach_access", "Congés", "Leave"},
        {"rh.bulletins.manage", "bulletins", "receipt_long", "Bulletins de paie", "Payslips"},
        {"immobilier.dashboard", "immo_dashboard", "apartment", "Immobilier", "Real estate"},
        {"tresorerie.view", "tresorerie", "account_balance_wallet", "Trésorerie", "Treasury"},
        {"comptabilite.view", "compta", "account_balance", "Comptabilité", "Accounting"},
        {"users.create", "utilisateurs", "admin_panel_settings", "Utilisateurs", "Users"},
    };
    return l;
}

bool actionAutorisee(const ActionRapide& action, const std::optional<UtilisateurConnecte>& utilisateur)
{
    return montrerSelonDroit(utilisateur, action.droit);
}

// Builds the widgets first, then starts what calls back into them: backups, display and session
// changes, and the notification timer. A loader passed in the options replaces the default one.
EcranPrincipal::EcranPrincipal(const ContexteEcranPrincipal& contexte, QWidget* parent, OptionsEcranPrincipal options)
    : QWidget(parent), contexte_(contexte), chargeur_(std::move(options.chargeur)), stockage_(options.stockage), canaux_(options.canaux)
{
    setObjectName(QStringLiteral("ecranPrincipal"));
    if (!chargeur_) {
        // Only what the bar shows this user: the day's figures and the bell each have their right.
        chargeur_ = [service = ServiceIndicateurs(BaseDonnees::instance())] {
            Notifications n;
            // Asked at each load, so the rights are those of the user at that moment. A right not
            // held leaves its field empty, and the bar reads that as no data.
            const UtilisateurActuel u = utilisateurActuel();
            if (aLeDroit(u, QStringLiteral("dashboard.stats")))
                n.chiffres = service.chiffresDuJour();
            if (aLeDroit(u, QStringLiteral("dashboard.view")))
                n.alertes = service.compterAlertes();
            return n;
        };
    }

    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);
    menu_ = new MenuLateral(*this, this);
    rangee->addWidget(menu_);
    auto* colonne = new QVBoxLayout();
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    // The bar reads this object while it is being built, at a time when `barre_` itself is still
    // null.
    barre_ = new BarreSuperieure(*this, options.canaux, this);
    colonne->addWidget(barre_);
    zonePage_ = new QWidget(this);
    zonePage_->setObjectName(QStringLiteral("zonePage"));
    // Lets the area take the focus when a page has no input field; naviguerVers() relies on it.
    zonePage_->setFocusPolicy(Qt::StrongFocus);
    auto* misePage = new QVBoxLayout(zonePage_);
    misePage->setContentsMargins(0, 0, 0, 0);
    misePage->setSpacing(0);
    colonne->addWidget(zonePage_, 1);
    rangee->addLayout(colonne, 1);

    // 1. The automatic backups, as long as the shell lives.
    planificateur_ = new PlanificateurSauvegarde([this](const QString& m) { signalerEchecSauvegardeAuto(m); },
                                                 ServiceSauvegardes(BaseDonnees::instance()), this);
    planificateur_->demarrer();
    // 2. A change of language or display currency rebuilds the shell (the page afresh).
    ObservateurAffichage::suivre(this, [this] { reconstruire(); });
    connect(&contexte_.session, &EtatSession::changee, this, [this] { reconstruire(); });
    // 3. The currencies, not awaited.
    executerAsync(
        this, [] { chargerDevises(ContexteDevises::instance(), BaseDonnees::instance()); }, [] {},
        [](std::exception_ptr) {});
    // First build of the page. It needs the menu, the bar and the page area, so it cannot move
    // above their creation.
    reconstruire();
    // 4. and 5. The counts now, then every minute.
    chargerNotifications();
    minuterie_ = new QTimer(this);
    minuterie_->setInterval(periodeNotificationsMs);
    connect(minuterie_, &QTimer::timeout, this, &EcranPrincipal::chargerNotifications);
    minuterie_->start();
}

// The timer and the scheduler are children, deleted only later by the base class, when the members
// of this class are gone. Stopping them here prevents a callback into a half-destroyed shell.
EcranPrincipal::~EcranPrincipal()
{
    if (minuterie_)
        minuterie_->stop();
    if (planificateur_)
        planificateur_->arreter();
}

// Climbs from the widget itself through its parents. Null, or a widget outside the shell, gives
// null, so callers must test the result.
EcranPrincipal* EcranPrincipal::de(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto* e = qobject_cast<EcranPrincipal*>(const_cast<QWidget*>(widget)))
            return e;
    }
    return nullptr;
}

std::optional<UtilisateurConnecte> EcranPrincipal::utilisateur() const
{
    return contexte_.session.utilisateur();
}

bool EcranPrincipal::entreeAccessible(const EntreeMenu& entree, const std::optional<UtilisateurConnecte>& utilisateur)
{
    // The leading :: picks the free function; without it the method would call itself.
    return ::entreeAccessible(entree, utilisateur);
}

std::optional<QString> EcranPrincipal::ongletParDefaut(const QString& cle)
{
    return ::ongletParDefaut(cle);
}

QWidget* EcranPrincipal::construirePage(const PageCatalogue& ligne, QWidget* parent)
{
    return construirePageCatalogue(ligne, parent);
}

bool EcranPrincipal::estEntreeCourante(const EntreeMenu& entree) const
{
    return ::estEntreeCourante(entree, cle_, onglet_);
}

const PageCatalogue& EcranPrincipal::lignePageCourante() const
{
    // `ligne_` is null until the first reconstruire(); before that the row is looked up from the
    // key.
    return ligne_ ? *ligne_ : PageCatalogue::trouver(cle_);
}

QString EcranPrincipal::texteRecherche() const
{
    // Empty text while the menu does not exist yet, which can happen during construction.
    return menu_ ? menu_->champRecherche()->text() : QString();
}

QLineEdit* EcranPrincipal::champRecherche() const
{
    return menu_ ? menu_->champRecherche() : nullptr;
}

// The key asked for is not checked here: reconstruire() replaces one the user may not open with
// the dashboard.
void EcranPrincipal::naviguerVers(const QString& cle, const std::optional<QString>& onglet)
{
    cle_ = cle;
    onglet_ = onglet;
    groupeOuvert_ = groupeOuvertPour(cle, onglet);
    // A page chosen ends the menu search: the whole menu shows again.
    if (QLineEdit* recherche = champRecherche()) {
        // Clearing would otherwise emit textChanged; the single reconstruire() below already
        // redraws the menu without the filter.
        const QSignalBlocker silence(recherche);
        recherche->clear();
    }
    reconstruire();
    // The keyboard goes to the page picked: its first field, else the page's area.
    if (page_) {
        // Read after reconstruire(), which may have replaced `page_`.
        QWidget* cible = premierChampSaisie(page_);
        (cible ? cible : zonePage_)->setFocus(Qt::OtherFocusReason);
    }
}

void EcranPrincipal::basculerMenu()
{
    menuReplie_ = !menuReplie_;
    reconstruire();
}

void EcranPrincipal::basculerGroupe(const QString& cle)
{
    // One group is open at a time: opening B closes A, and choosing B again closes it.
    if (groupeOuvert_ == cle)
        groupeOuvert_.reset();
    else
        groupeOuvert_ = cle;
    reconstruire();
}

void EcranPrincipal::deconnecter()
{
    contexte_.session.deconnecter();
}

void EcranPrincipal::changerBaseDonnees()
{
    const std::optional<UtilisateurConnecte> u = utilisateur();
    // Reserved for the super administrator profile, and without effect if no callback was
    // supplied.
    if (!u || u->profil != profilSuperAdmin || !contexte_.changerBaseDonnees)
        return;
    // Leaving the session is asked first; "Annuler" keeps the user where they were.
    QPointer<EcranPrincipal> garde(this);
    demanderConfirmation(this, QStringLiteral("Fermer la session pour changer de base de données"), [garde](bool oui) {
        if (oui && garde)
            garde->contexte_.changerBaseDonnees();
    });
}

// Brings page, menu and bar in line with the current state. The page is rebuilt only when its
// identity changes, so a notification load does not wipe a form being filled in.
void EcranPrincipal::reconstruire()
{
    const std::optional<UtilisateurConnecte> u = utilisateur();
    if (!pageAccessible(cle_, u))
        cle_ = QStringLiteral("dashboard"); // forbidden: the home dashboard, silently
    ligne_ = &PageCatalogue::trouver(cle_);
    modeCaisse_ = cle_ == u"caisse" || cle_ == u"resto";
    // Till pages work in the base currency. This is set before the page is created, so that it is
    // in force when the page first formats its amounts.
    ContexteDevises::instance().definirForcerBase(modeCaisse_);

    // Page, tab and display key: going from "produits" to "clients", or changing the language,
    // gives a new identity and so a new page; folding the menu does not.
    const QString identite = cle_ + u'#' + onglet_.value_or(QString()) + u'#' + ObservateurAffichage::cle();
    if (identite != identite_ || !enveloppe_) {
        identite_ = identite;
        if (enveloppe_) {
            // Taken out of the layout and hidden now, because the real deletion waits for the
            // event loop and the old page would share the area with the new one until then.
            zonePage_->layout()->removeWidget(enveloppe_);
            enveloppe_->hide();
            enveloppe_->deleteLater(); // may hold the sender of this navigation
        }
        // Nested from the outside in: navigation scope, page scope with the tab, page. The scopes
        // surround the page before it is built, so it can find them among its parents, and
        // `enveloppe_` keeps the outermost to remove all three at once.
        auto* navigation = new PorteeNavigation(
            [this](const QString& cle, const std::optional<QString>& onglet) { naviguerVers(cle, onglet); }, zonePage_);
        navigation->setObjectName(QStringLiteral("porteeNavigation"));
        auto* portee = new PorteePage(onglet_, navigation);
        portee->setObjectName(QStringLiteral("porteePage"));
        navigation->layout()->addWidget(portee);
        page_ = construirePage(*ligne_, portee);
        portee->layout()->addWidget(page_);
        enveloppe_ = navigation;
        zonePage_->layout()->addWidget(navigation);
        navigation->show();
    }

    menu_->setVisible(!modeCaisse_);
    barre_->setVisible(!modeCaisse_);
    // A till page takes the whole area, so the hidden menu and bar are not refreshed; the next
    // reconstruire() on another page catches up.
    if (modeCaisse_)
        return;
    groupes_ = groupesVisibles(u, texteRecherche(), estAnglais());
    // The menu is redrawn only when what it shows changed (not on a notification load).
    QString signature = QString::number(menuReplie_) + u'#' + cle_ + u'#' + onglet_.value_or(QStringLiteral("\x01")) + u'#'
                        + groupeOuvert_.value_or(QStringLiteral("\x01")) + u'#' + texteRecherche() + u'#'
                        + ObservateurAffichage::cle();
    // Group sizes are part of the signature: a search that leaves 2 entries of a group instead of
    // 5 redraws the menu.
    for (const GroupeMenu& g : std::as_const(groupes_))
        signature += u'#' + g.cle + u':' + QString::number(g.entrees.size());
    if (signature != signatureMenu_) {
        signatureMenu_ = signature;
        menu_->traduireTextes();
        menu_->actualiser();
    }
    // Refreshed each time, unlike the menu, since the badge follows the counts.
    barre_->actualiser();
}

void EcranPrincipal::chargerNotifications()
{
    // If a load lasts longer than the interval, the ticks in between are dropped instead of piling
    // up. Both handlers below clear the flag; a path that forgot it would end loading for good.
    if (chargementEnCours_)
        return; // the previous load still waits for the database
    chargementEnCours_ = true;
    executerAsync(
        this, chargeur_,
        [this](Notifications n) {
            chargementEnCours_ = false;
            appliquerNotifications(n);
        },
        [this](std::exception_ptr) { chargementEnCours_ = false; });
}

void EcranPrincipal::appliquerNotifications(const Notifications& n)
{
    // Compares the old counts with the new ones, so it must run before `compteurs_` is
    // overwritten. On the first load there are no old counts and null is passed.
    const QString annonce = texteAnnonceAlertes(compteurs_ ? &*compteurs_ : nullptr, n.alertes);
    if (!annonce.isEmpty())
        GestionnaireToast::instance().afficher(this, annonce, TypeToast::info);
    chiffres_ = n.chiffres;
    compteurs_ = n.alertes;
    // The identity has not changed, so the page stays and the badge is updated. The signal goes
    // out last, when the widgets already show the new counts.
    reconstruire();
    Q_EMIT notificationsChargees();
}

// Called by the backup scheduler. The message stays for 10 seconds, as it appears without any
// action of the user.
void EcranPrincipal::signalerEchecSauvegardeAuto(const QString& texte)
{
    DescriptionMessage d;
    d.texte = texte;
    d.fond = couleurErreurTheme();
    d.dureeMs = 10000;
    MessagerToast::depuisContexte(this).afficher(d);
}
