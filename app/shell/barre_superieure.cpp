/*
 * Builds the bar above the page and keeps its texts, badge and menus in step with the shell. The
 * bar holds no business data: it reads the user, the counts and the day's figures from
 * EcranPrincipal and the currencies from ContexteDevises, and sends clicks back as calls to
 * naviguerVers(), basculerMenu() or deconnecter(). Buttons are created once, in the constructor,
 * while the contents of the actions, currency, today and bell menus are rebuilt each time they
 * open. The shell calls actualiser() after a change, and that call ends by measuring the row again
 * in compacter().
 */
#include "shell/barre_superieure.h"

#include "core/ecrans/gestionnaire_toast.h"
#include "core/valeurs/contexte_devises.h"
#include "core/langue/langue_interface.h"
#include "kit/composants/menu_langue.h"
#include "core/langue/traduction.h"
#include "kit/composants/barre_outils_tableau.h"
#include "kit/composants/bouton_plein_ecran.h"
#include "kit/composants/style_application.h"
#include "shell/icones_application.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The sheet serves both the bar and the panels placed inside menus. That is why the rules for menu
// rows and column headings carry no `barreSuperieure` prefix: those widgets sit in a panel of
// their own.
QString feuilleBarre()
{
    const PaletteCorvelle& p = paletteCorvelle();
    // The 26px right padding of the "tonal" and "pilule" roles keeps the text clear of the arrow
    // that BoutonDeroulant paints in the last 24 pixels.
    return QStringLiteral(R"(
QFrame#barreSuperieure { background: %1; border: none; border-bottom: 1px solid %2; }
QFrame#barreSuperieure QToolButton { min-height: 36px; max-height: 36px; border-radius: 18px; }
QFrame#barreSuperieure QToolButton[role="icone"] { min-width: 36px; max-width: 36px; padding: 0; }
QFrame#barreSuperieure QToolButton[role="texte"] { padding: 0 12px 0 10px; color: %3; font-weight: bold; }
QFrame#barreSuperieure QToolButton[role="tonal"] { padding: 0 26px 0 12px; background: %4; color: %5; font-weight: bold; }
QFrame#barreSuperieure QToolButton[role="tonal"]:hover { background: %6; }
QFrame#barreSuperieure QToolButton[role="pilule"] { padding: 0 26px 0 10px; border: 1px solid %2; color: %7; font-weight: bold; }
QFrame#barreSuperieure QLabel#nomUtilisateur { font-weight: 600; color: %7; padding: 0 4px 0 8px; min-height: 36px; }
QLabel#badgeNotifications { background: %8; color: white; border-radius: 8px; font-size: 10px; font-weight: bold; padding: 0 4px; }
QPushButton[role="actionRapide"], QPushButton[role="ligneNotification"] {
    border: none; border-radius: 6px; background: transparent; color: %7; font-weight: normal; text-align: left;
    min-height: 34px; padding: 0 12px 0 8px;
}
QPushButton[role="actionRapide"]:hover, QPushButton[role="ligneNotification"]:hover { background: %9; }
QLabel[role="enteteActions"] { color: %10; font-size: 11px; font-weight: bold; padding: 4px 8px; }
)")
        .arg(p.surfaceBlanche.name(), p.contourVariante.name(), p.primaire.name(), p.conteneurSecondaire.name(),
             p.surConteneurSecondaire.name(), p.contourVariante.name(), p.surSurface.name(), p.erreur.name(),
             p.surfaceConteneur.name(), p.surSurfaceVariante.name());
}

// The "role" property is what the sheet selects on for size and shape; without it the button gets
// just the rules common to the whole bar.
QToolButton* boutonIcone(const QString& icone, const QString& nom, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(nom);
    b->setProperty("role", QStringLiteral("icone"));
    b->setIcon(iconeApplication(icone));
    b->setIconSize(QSize(22, 22));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

BoutonDeroulant* boutonDeroulant(const QString& icone, const QString& nom, const char* role, QMenu* menu, QWidget* parent)
{
    auto* b = new BoutonDeroulant(parent);
    b->setObjectName(nom);
    b->setProperty("role", QString::fromLatin1(role));
    // The same choice of colour as in paintEvent(), so that icon and arrow match; change both
    // together.
    b->setIcon(iconeApplication(icone, QString::fromLatin1(role) == u"tonal" ? paletteCorvelle().surConteneurSecondaire
                                                                             : paletteCorvelle().surSurfaceVariante));
    b->setIconSize(QSize(20, 20));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A press opens the menu at once, so these buttons need no clicked handler.
    b->setPopupMode(QToolButton::InstantPopup);
    b->setMenu(menu);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A row of a menu that reacts as a whole: closes the menu, then runs `action`.
QPushButton* ligneMenu(QMenu* menu, const char* role, std::function<void()> action)
{
    auto* b = new QPushButton();
    b->setProperty("role", QString::fromLatin1(role));
    b->setCursor(Qt::PointingHandCursor);
    // The button sits inside a widget action, so its click does not close the menu by itself. The
    // menu is the context object, which ends the connection with it, and it closes before the
    // action runs because the action may change the page underneath.
    QObject::connect(b, &QPushButton::clicked, menu, [menu, action = std::move(action)] {
        menu->close();
        action();
    });
    return b;
}

// The action belongs to the menu and takes ownership of `w`. A later menu->clear() therefore
// deletes the action and its widget together, so pointers into `w` must not be used after that.
void ajouterWidget(QMenu* menu, QWidget* w)
{
    auto* a = new QWidgetAction(menu);
    a->setDefaultWidget(w);
    menu->addAction(a);
}

} // namespace

BoutonDeroulant::BoutonDeroulant(QWidget* parent) : QToolButton(parent) {}

void BoutonDeroulant::paintEvent(QPaintEvent* e)
{
    // The normal button is drawn first, so the arrow lands on top of its background.
    QToolButton::paintEvent(e);
    QPainter peintre(this);
    const QColor couleur = property("role").toString() == u"tonal" ? paletteCorvelle().surConteneurSecondaire
                                                                  : paletteCorvelle().surSurfaceVariante;
    // An 18px arrow, centred vertically: on a button of 100 by 36 it starts at x = 76, y = 9 and
    // leaves 6px on its right.
    iconeApplication(QStringLiteral("arrow_drop_down"), couleur).paint(&peintre, QRect(width() - 24, (height() - 18) / 2, 18, 18));
}

// Runs from inside the constructor of EcranPrincipal, so it may read just what the shell already
// holds at that point: the user, the folded state and the still empty counts. The order matters:
// widgets, then layout, then visibility, and actualiser() last because it measures all of them.
BarreSuperieure::BarreSuperieure(EcranPrincipal& ecran, CanauxNatifs* canaux, QWidget* parent)
    : QFrame(parent), ecran_(ecran)
{
    setObjectName(QStringLiteral("barreSuperieure"));
    setProperty(proprieteBandeauHaut, true);
    setStyleSheet(feuilleBarre());
    setMinimumHeight(hauteur);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

    menu_ = boutonIcone(QStringLiteral("menu"), QStringLiteral("basculerMenu"), this);
    connect(menu_, &QToolButton::clicked, this, [this] { ecran_.basculerMenu(); });

    accueil_ = new QToolButton(this);
    accueil_->setObjectName(QStringLiteral("accueil"));
    accueil_->setProperty("role", QStringLiteral("texte"));
    accueil_->setIcon(iconeApplication(QStringLiteral("home"), paletteCorvelle().primaire));
    accueil_->setIconSize(QSize(20, 20));
    accueil_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    accueil_->setCursor(Qt::PointingHandCursor);
    connect(accueil_, &QToolButton::clicked, this, [this] { ecran_.naviguerVers(QStringLiteral("dashboard")); });

    menuActions_ = new QMenu(this);
    menuActions_->setObjectName(QStringLiteral("panneauActions"));
    // Built once before any opening, because the visibility of the actions button further down
    // depends on the two columns this call creates.
    construirePanneauActions();
    // Rebuilt at each opening, which brings the labels into the current language; actualiser()
    // does not touch this menu.
    connect(menuActions_, &QMenu::aboutToShow, this, &BarreSuperieure::construirePanneauActions);
    actions_ = boutonDeroulant(QStringLiteral("add"), QStringLiteral("actions"), "tonal", menuActions_, this);

    menuDevise_ = new QMenu(this);
    connect(menuDevise_, &QMenu::aboutToShow, this, &BarreSuperieure::remplirMenuDevise);
    devise_ = boutonDeroulant(QStringLiteral("payments"), QStringLiteral("devise"), "pilule", menuDevise_, this);

    menuLangue_ = creerMenuLangue(this);
    langue_ = boutonDeroulant(QStringLiteral("language"), QStringLiteral("langue"), "pilule", menuLangue_, this);

    menuAujourdhui_ = new QMenu(this);
    // The menu opens at once with the figures already held, then a new load is asked for. Its
    // result does not refill an open menu; it shows at the next opening.
    connect(menuAujourdhui_, &QMenu::aboutToShow, this, [this] {
        remplirMenuAujourdhui();
        ecran_.chargerNotifications();
    });
    aujourdhui_ = boutonDeroulant(QStringLiteral("calendar_today"), QStringLiteral("aujourdhui"), "pilule", menuAujourdhui_, this);

    menuCloche_ = new QMenu(this);
    // Same order as for today's figures: known counts first, then a load. When it ends, the badge
    // follows through actualiser(), while the list waits for the next opening.
    connect(menuCloche_, &QMenu::aboutToShow, this, [this] {
        remplirMenuCloche();
        ecran_.chargerNotifications();
    });
    cloche_ = boutonIcone(QStringLiteral("notifications"), QStringLiteral("cloche"), this);
    cloche_->setPopupMode(QToolButton::InstantPopup);
    cloche_->setMenu(menuCloche_);
    // A child of the bell outside any layout; placerBadge() sets its size and position by hand.
    badge_ = new QLabel(cloche_);
    badge_->setObjectName(QStringLiteral("badgeNotifications"));
    badge_->setAlignment(Qt::AlignCenter);
    // The badge covers a corner of the bell, and clicks on it must still reach the button.
    badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge_->hide();

    pleinEcran_ = new BoutonPleinEcran(canaux, this);
    pleinEcran_->setObjectName(QStringLiteral("pleinEcran"));
    pleinEcran_->setProperty("role", QStringLiteral("icone"));

    nom_ = new QLabel(this);
    nom_->setObjectName(QStringLiteral("nomUtilisateur"));
    nom_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);

    quitter_ = boutonIcone(QStringLiteral("logout"), QStringLiteral("quitter"), this);
    connect(quitter_, &QToolButton::clicked, this, [this] { ecran_.deconnecter(); });

    // One row: too narrow, the labels give way to the icons (compacter).
    auto* mise = new QHBoxLayout(this);
    // 10px above and below 36px buttons make up the 56 of `hauteur`. The 12 and 16 at the sides
    // and the spacing of 8 are repeated in compacter(), which has to change with them.
    mise->setContentsMargins(12, 10, 16, 10);
    mise->setSpacing(8);
    for (QWidget* w : {static_cast<QWidget*>(menu_), static_cast<QWidget*>(accueil_), static_cast<QWidget*>(actions_)})
        mise->addWidget(w);
    // The stretch pushes everything added after it to the right edge.
    mise->addStretch(1);
    for (QWidget* w : {static_cast<QWidget*>(devise_), static_cast<QWidget*>(langue_), static_cast<QWidget*>(aujourdhui_),
                       static_cast<QWidget*>(cloche_), static_cast<QWidget*>(pleinEcran_), static_cast<QWidget*>(nom_),
                       static_cast<QWidget*>(quitter_)})
        mise->addWidget(w);
    nom_->setMaximumWidth(220);

    // Rights do not change while the shell lives: the user is fixed at login.
    const std::optional<UtilisateurConnecte> u = ecran_.utilisateur();
    // With no user, home and the bell are shown without asking about a right; today's figures go
    // through montrerSelonDroit() in every case.
    accueil_->setVisible(!u || montrerSelonDroit(u, QStringLiteral("dashboard.view")));
    // A column pointer is null when none of its actions is allowed, so two null columns hide a
    // button whose menu would be empty.
    actions_->setVisible(colonneCreation_ || colonneGestion_);
    aujourdhui_->setVisible(montrerSelonDroit(u, QStringLiteral("dashboard.stats")));
    cloche_->setVisible(!u || montrerSelonDroit(u, QStringLiteral("dashboard.view")));
    remplirMenuDevise();
    remplirMenuLangue(menuLangue_);
    remplirMenuAujourdhui();
    remplirMenuCloche();
    actualiser();
}

// Returns null when no action is left for this user. Otherwise the column has no parent yet, and
// the caller must put it in a panel that will own it. The title key doubles as the object name.
QWidget* BarreSuperieure::colonneActions(const char* cleTitre, const QList<ActionRapide>& actions)
{
    const std::optional<UtilisateurConnecte> u = ecran_.utilisateur();
    QList<ActionRapide> permises;
    for (const ActionRapide& a : actions) {
        if (actionAutorisee(a, u))
            permises.append(a);
    }
    if (permises.isEmpty())
        return nullptr;
    auto* colonne = new QWidget();
    colonne->setObjectName(QString::fromLatin1(cleTitre));
    auto* mise = new QVBoxLayout(colonne);
    mise->setContentsMargins(0, 0, 0, 0);
    mise->setSpacing(0);
    auto* titre = new QLabel(texteCle(QString::fromLatin1(cleTitre)).toUpper(), colonne);
    titre->setProperty("role", QStringLiteral("enteteActions"));
    mise->addWidget(titre);
    const bool anglais = estAnglais();
    for (const ActionRapide& a : std::as_const(permises)) {
        // The key is copied into the handler because `permises` ends with this call while the
        // button lives on.
        QPushButton* b = ligneMenu(menuActions_, "actionRapide", [this, cle = a.cle] { ecran_.naviguerVers(cle); });
        b->setObjectName(QStringLiteral("action_") + a.cle);
        b->setIcon(iconeApplication(a.icone, paletteCorvelle().primaire));
        b->setIconSize(QSize(18, 18));
        b->setText(anglais ? a.libelleAnglais : a.libelle);
        b->setProperty("cle", a.cle);
        mise->addWidget(b);
    }
    // Extra height goes below the rows, so they stay packed under the heading.
    mise->addStretch(1);
    return colonne;
}

void BarreSuperieure::construirePanneauActions()
{
    // Deletes the previous panel with its columns, so both column pointers are stale until the
    // next two lines replace them. Nothing may read them in between.
    menuActions_->clear();
    colonneCreation_ = colonneActions("quick_creation", actionsCreationRapide());
    colonneGestion_ = colonneActions("management", actionsGestion());
    // The menu stays empty and both pointers null, which is the state the constructor tests to
    // hide the button.
    if (!colonneCreation_ && !colonneGestion_)
        return;
    auto* panneau = new QWidget();
    panneau->setStyleSheet(feuilleBarre());
    auto* ligne = new QHBoxLayout(panneau);
    ligne->setContentsMargins(6, 4, 6, 4);
    ligne->setSpacing(24);
    // A missing column is skipped and leaves no gap. Top alignment keeps both headings level when
    // one column has fewer rows, as happens when rights remove some.
    for (QWidget* c : {colonneCreation_, colonneGestion_}) {
        if (c) {
            c->setParent(panneau);
            ligne->addWidget(c, 0, Qt::AlignTop);
        }
    }
    ajouterWidget(menuActions_, panneau);
}

void BarreSuperieure::resizeEvent(QResizeEvent* evenement)
{
    QFrame::resizeEvent(evenement);
    compacter();
}

// Decides between labels and icons alone from the width the labels would need, not from the
// present look. Called after each resize and at the end of actualiser(), since a new language,
// currency or user name changes that width.
void BarreSuperieure::compacter()
{
    const QList<QToolButton*> etiquetes{accueil_, actions_, devise_, langue_, aujourdhui_};
    const auto besoin = [&] {
        // The side margins of the layout; each widget that is not hidden then adds its own width
        // and a spacing of 8.
        int l = 12 + 16;
        for (QWidget* w : {static_cast<QWidget*>(menu_), static_cast<QWidget*>(accueil_), static_cast<QWidget*>(actions_),
                           static_cast<QWidget*>(devise_), static_cast<QWidget*>(langue_), static_cast<QWidget*>(aujourdhui_),
                           static_cast<QWidget*>(cloche_), static_cast<QWidget*>(pleinEcran_), static_cast<QWidget*>(nom_),
                           static_cast<QWidget*>(quitter_)})
            if (!w->isHidden())
                l += w->sizeHint().width() + 8;
        return l;
    };
    // Labels are put back before measuring. Measured in icon mode, the row would seem to fit, the
    // labels would return, and the bar would switch back and forth.
    for (QToolButton* b : etiquetes)
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // With ten widgets shown whose hints add up to 900, the need is 28 + 900 + 80 = 1008: a bar of
    // 1000 goes compact, one of 1008 keeps its labels.
    compacte_ = besoin() > width();
    for (QToolButton* b : etiquetes)
        b->setToolButtonStyle(compacte_ ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

// Refreshes texts, tooltips and the badge. Which buttons show by right stays as the constructor
// set it, and the menus refill on opening.
void BarreSuperieure::actualiser()
{
    const std::optional<UtilisateurConnecte> u = ecran_.utilisateur();
    menu_->setToolTip(texteCle(ecran_.menuReplie() ? QStringLiteral("expand_menu") : QStringLiteral("collapse_menu")));
    accueil_->setText(texteCle(QStringLiteral("home")));
    // The tooltip repeats the label, which is all that names the button once compacter() has
    // reduced it to its icon.
    accueil_->setToolTip(accueil_->text());
    actions_->setText(texteCle(QStringLiteral("actions")));
    actions_->setToolTip(actions_->text());
    devise_->setText(ContexteDevises::instance().deviseAffichee().code);
    devise_->setToolTip(texteCle(QStringLiteral("currency")));
    langue_->setText(LangueInterface::instance().code().toUpper());
    langue_->setToolTip(texteCle(QStringLiteral("language")));
    aujourdhui_->setText(texteCle(QStringLiteral("today")));
    aujourdhui_->setToolTip(texteCle(QStringLiteral("today")));
    cloche_->setToolTip(texteCle(QStringLiteral("notifications")));
    quitter_->setToolTip(texteCle(QStringLiteral("logout")));
    nom_->setText(u ? u->nomComplet() : QString());

    const std::optional<CompteursAlertes>& c = ecran_.compteurs();
    // No counts yet, or none allowed, gives 0 and hides the badge.
    const int total = c ? c->total() : 0;
    badge_->setVisible(total > 0);
    // 99 is written in full, 100 becomes "99+", which bounds the width of the badge.
    badge_->setText(total > 99 ? QStringLiteral("99+") : QString::number(total));
    // After setText(), since the badge is sized from its text. compacter() follows once all the
    // labels have their final wording.
    placerBadge();
    compacter();
}

void BarreSuperieure::placerBadge()
{
    badge_->adjustSize();
    // At least as wide as it is high: with the 8px radius of the sheet a single digit gives a
    // circle. A hint of 22 on a bell 36 wide puts the badge at x = 14, flush with the right edge.
    const int largeur = std::max(16, badge_->sizeHint().width());
    badge_->setFixedSize(largeur, 16);
    badge_->move(cloche_->width() - largeur, 0);
    badge_->raise();
}

// Refilled from scratch, so a single entry is ticked without an action group: the tick follows the
// displayed currency read here, not the last click.
void BarreSuperieure::remplirMenuDevise()
{
    menuDevise_->clear();
    ContexteDevises& contexte = ContexteDevises::instance();
    const QString affichee = contexte.deviseAffichee().code;
    const QString base = contexte.codeBase();
    // The way back to the default is offered only while a choice is in force; nullopt drops that
    // choice.
    if (contexte.choix()) {
        QAction* a = menuDevise_->addAction(texteCle(QStringLiteral("currency_default")));
        a->setObjectName(QStringLiteral("deviseParDefaut"));
        connect(a, &QAction::triggered, this, [] { ContexteDevises::instance().choisirDeviseAffichage(std::nullopt); });
    }
    for (const Devise& d : contexte.devises()) {
        // Inactive currencies are left out, except the base currency, which is listed whatever its
        // state.
        if (!d.active && d.code != base)
            continue;
        QString libelle = d.code;
        if (d.code == base)
            libelle += QStringLiteral("  (") + texteCle(QStringLiteral("active_currency")) + u')';
        QAction* a = menuDevise_->addAction(libelle);
        a->setData(d.code);
        a->setCheckable(true);
        a->setChecked(d.code == affichee);
        // Captures the code by value: `d` is a reference into the list of the context, and the
        // handler runs long after the loop.
        connect(a, &QAction::triggered, this, [code = d.code] { ContexteDevises::instance().choisirDeviseAffichage(code); });
    }
}

void BarreSuperieure::remplirMenuAujourdhui()
{
    menuAujourdhui_->clear();
    const std::optional<ChiffresDuJour>& c = ecran_.chiffres();
    // Shown while the shell holds no figures, before the first load for instance. The link to the
    // dashboard is added in both cases.
    QString texte = QStringLiteral("…");
    if (c) {
        texte = texteCle(QStringLiteral("today")) + u'\n' + texteCle(QStringLiteral("orders")) + QStringLiteral(" : ")
                + QString::number(c->commandes) + u'\n' + texteCle(QStringLiteral("sales")) + QStringLiteral(" : ")
                + QString::number(c->ventes) + u'\n' + texteCle(QStringLiteral("revenue")) + QStringLiteral(" : ")
                + formaterMontant(c->chiffreAffaires) + u'\n' + texteCle(QStringLiteral("new_clients"))
                + QStringLiteral(" : ") + QString::number(c->nouveauxClients);
    }
    auto* resume = new QLabel(texte);
    resume->setObjectName(QStringLiteral("chiffresDuJour"));
    resume->setContentsMargins(14, 8, 24, 8);
    resume->setStyleSheet(QStringLiteral("line-height: 150%;"));
    ajouterWidget(menuAujourdhui_, resume);
    menuAujourdhui_->addSeparator();
    QAction* voir = menuAujourdhui_->addAction(iconeApplication(QStringLiteral("dashboard"), paletteCorvelle().primaire),
                                               texteCle(QStringLiteral("view_dashboard")));
    voir->setObjectName(QStringLiteral("voirTableauBord"));
    connect(voir, &QAction::triggered, this, [this] { ecran_.naviguerVers(QStringLiteral("dashboard")); });
}

void BarreSuperieure::remplirMenuCloche()
{
    menuCloche_->clear();
    const std::optional<CompteursAlertes>& c = ecran_.compteurs();
    // One disabled line stands in for the list, so the menu says there is nothing rather than
    // opening blank.
    if (!c || c->total() <= 0) {
        QAction* a = menuCloche_->addAction(texteCle(QStringLiteral("no_notification")));
        a->setObjectName(QStringLiteral("aucuneNotification"));
        a->setEnabled(false);
        return;
    }
    // Count, text key and page to open. With 3 expired products, 1 unpaid credit and the rest at
    // 0, two rows appear and the bell shows 4 if the total is the sum of these counts.
    const struct {
        int n;
        const char* cle;
        const char* page;
    } lignes[] = {
        {c->perimes, "expired_products", "dashboard"},
        {c->bientotPerimes, "soon_expired_products", "dashboard"},
        {c->livraisonsEnAttente, "pending_delivery_notes", "achats"},
        {c->creditsImpayes, "unpaid_credit", "tresorerie"},
        {c->fournisseursNonPayes, "unpaid_suppliers", "tresorerie"},
    };
    auto* liste = new QWidget();
    liste->setStyleSheet(feuilleBarre());
    auto* mise = new QVBoxLayout(liste);
    mise->setContentsMargins(4, 2, 4, 2);
    mise->setSpacing(0);
    for (const auto& l : lignes) {
        if (l.n <= 0)
            continue;
        QPushButton* b = ligneMenu(menuCloche_, "ligneNotification",
                                   [this, page = QString::fromLatin1(l.page)] { ecran_.naviguerVers(page); });
        // Named after the text key, since several rows lead to the same page; the "cle" property
        // holds the page.
        b->setObjectName(QStringLiteral("notification_") + QString::fromLatin1(l.cle));
        b->setProperty("cle", QString::fromLatin1(l.page));
        b->setMinimumWidth(280);
        // The button has no text of its own: two labels laid out inside it put the wording on the
        // left and the count on the right. Both let the mouse through, so hover and click reach
        // the button.
        auto* ligne = new QHBoxLayout(b);
        ligne->setContentsMargins(8, 0, 8, 0);
        auto* texte = new QLabel(texteCle(QString::fromLatin1(l.cle)), b);
        texte->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* nombre = new QLabel(QString::number(l.n), b);
        nombre->setAttribute(Qt::WA_TransparentForMouseEvents);
        nombre->setStyleSheet(QStringLiteral("font-weight: bold;"));
        ligne->addWidget(texte, 1);
        ligne->addWidget(nombre);
        mise->addWidget(b);
    }
    ajouterWidget(menuCloche_, liste);
}
