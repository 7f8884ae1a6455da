// The till's layout: the header band, the payment and cart panels, the keypad, the toolbar and
// what each control shows for the sale, the rights and the settings in force.

#include "till/ecrans/ecran_caisse.h"

#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/langue_interface.h"
#include "core/langue/traduction.h"
#include "core/session/etat_session.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/composants/menu_langue.h"
#include "kit/composants/retour_coquille.h"
#include "kit/composants/style_application.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The font enlarged by `facteur`, whether it is sized in points or pixels.
QFont agrandie(QFont f, double facteur, bool gras = true)
{
    // pointSizeF is -1 for a font sized in pixels, so the size is scaled in the unit it was set
    // in: 10 points by 1.6 gives 16 points, while 13 pixels by 1.3 gives 16.9, cut to 16.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * facteur);
    else if (f.pixelSize() > 0)
        f.setPixelSize(int(f.pixelSize() * facteur));
    f.setBold(gras);
    return f;
}

// Builds a framed title and value, adds them to the column and returns only the value label, which
// the caller keeps to write into. The title is translated once, here, so a new language needs a
// new tile.
QLabel* tuile(QWidget* parent, QVBoxLayout* colonne, const QString& cle, const char* nom)
{
    auto* cadre = new QFrame(parent);
    cadre->setObjectName(QStringLiteral("tuileCaisse"));
    cadre->setFrameShape(QFrame::StyledPanel);
    auto* l = new QVBoxLayout(cadre);
    l->setContentsMargins(10, 6, 10, 6);
    auto* titre = new QLabel(texteCle(cle), cadre);
    auto* valeur = new QLabel(cadre);
    valeur->setObjectName(QString::fromLatin1(nom));
    valeur->setFont(agrandie(valeur->font(), 1.6));
    l->addWidget(titre);
    l->addWidget(valeur);
    colonne->addWidget(cadre);
    return valeur;
}

// The header's clock: the day as the interface language writes it, then the time.
QString horlogeCaisse()
{
    const QDateTime maintenant = QDateTime::currentDateTime();
    return formaterMoment(maintenant.date().toString(Qt::ISODate)) + QStringLiteral("  ") + maintenant.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

// Runs once, from the constructor, and creates what outlives a change of language: the root
// layout, the clock's timer and the language connection. Whatever carries translated text belongs
// in reconstruire, which can run many times.
void EcranCaisse::construire()
{
    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    horloge_ = new QTimer(this);
    horloge_->setInterval(1000);
    // The slot looks dateHeure_ up at each tick, so it follows the label that the latest rebuild
    // made. No tick can come before the first reconstruire, as timeouts need the event loop.
    connect(horloge_, &QTimer::timeout, this, [this] {
        dateHeure_->setText(horlogeCaisse());
    });
    horloge_->start();
    reconstruire();
    // A new language rebuilds the till; queued, as the menu that asked for it is part of it.
    connect(&LangueInterface::instance(), &LangueInterface::changee, this, [this] { reconstruire(); }, Qt::QueuedConnection);
}

void EcranCaisse::reconstruire()
{
    QString code;
    QString especes;
    // On the first call pile_ is null and there is nothing to save. Later, the code and the cash
    // being typed are carried over to the new fields, so changing the language in mid-sale does
    // not lose them.
    if (QStackedWidget* ancien = pile_) {
        code = champCode_->text();
        especes = champEspeces_->text();
        // The old stack is taken out of the layout and hidden at once, so it does not share the
        // space with the new one, but it is deleted only when control is back in the event loop.
        layout()->removeWidget(ancien);
        ancien->hide();
        ancien->deleteLater();
        // Both lists point to widgets of the old stack. Left filled, they would have appliquer
        // touch deleted widgets, and the mode shortcuts, numbered from the list's size, would
        // start at Ctrl+4.
        controlesAction_.clear();
        boutonsModes_.clear();
    }
    pile_ = new QStackedWidget(this);
    layout()->addWidget(pile_);

    // The order in which the three pages are added is a contract with appliquer, which selects
    // them by index: 0 for loading, 1 for no session, 2 for the till.
    auto* attente = new QLabel(traduire(QStringLiteral("Chargement…")), pile_);
    attente->setAlignment(Qt::AlignCenter);
    pile_->addWidget(attente);

    auto* sansSession = porteSansSession(this,
                                         {QStringLiteral("Aucune session de caisse ouverte pour vous."),
                                          QStringLiteral("Ouvrez-la dans « Journée & session » avant de vendre.")},
                                         aLeDroit(QStringLiteral("session.open")), [this] { recharger(); });
    sansSession->setParent(pile_);
    pile_->addWidget(sansSession);

    vueCaisse_ = construireVueCaisse();
    pile_->addWidget(vueCaisse_);
    pile_->setCurrentIndex(0);
    champCode_->setText(code);
    {
        // The cash field's textChanged calls majPaiement; blocked here, the restored text does not
        // set off a payment update of its own, as appliquer makes one just below.
        const QSignalBlocker b(champEspeces_);
        champEspeces_->setText(especes);
    }
    // During the first load the stack stays on page 0 and the field is not focused; the callbacks
    // of the read call appliquer once there is something to show.
    if (!chargement_) {
        appliquer();
        champCode_->setFocus();
        champActif_ = champCode_;
    }
}

QWidget* EcranCaisse::construireVueCaisse()
{
    auto* vue = new QWidget(this);
    // Set before the function returns because construireBarreOutils, called further down, parents
    // its buttons to vueCaisse_. Without this line they would go to the previous view after a
    // change of language.
    vueCaisse_ = vue;
    vue->setObjectName(QStringLiteral("vueCaisse"));
    auto* colonne = new QVBoxLayout(vue);
    colonne->setContentsMargins(8, 8, 8, 8);

    // Header band.
    auto* bandeau = new QFrame(vue);
    bandeau->setObjectName(QStringLiteral("bandeauCaisse"));
    bandeau->setProperty(proprieteBandeauHaut, true);
    bandeau->setStyleSheet(QStringLiteral("#bandeauCaisse { background: %1; border-radius: 8px; } #bandeauCaisse QLabel { color: %2; }")
                               .arg(paletteCorvelle().primaire.name(), paletteCorvelle().surPrimaire.name()));
    auto* lb = new QHBoxLayout(bandeau);
    auto* titre = new QLabel(texteCle(QStringLiteral("till")).toUpper(), bandeau);
    const QFont ft = agrandie(titre->font(), 1.3);
    titre->setFont(ft);
    dateHeure_ = new QLabel(horlogeCaisse(), bandeau);
    dateHeure_->setObjectName(QStringLiteral("horloge"));
    nomCaissier_ = new QLabel(bandeau);
    nomCaissier_->setObjectName(QStringLiteral("nomCaissier"));
    lb->addWidget(titre);
    lb->addSpacing(16);
    choixContexte_ = new QComboBox(bandeau);
    choixContexte_->setObjectName(QStringLiteral("choixContexte"));
    choixContexte_->setMinimumWidth(200);
    // activated is emitted for a choice made by the user, not for a change of index made in code,
    // so refilling the list in appliquer does not change the sale's context.
    connect(choixContexte_, &QComboBox::activated, this, &EcranCaisse::changerContexte);
    choixServeur_ = new QComboBox(bandeau);
    choixServeur_->setObjectName(QStringLiteral("choixServeur"));
    choixServeur_->setMinimumWidth(180);
    connect(choixServeur_, &QComboBox::activated, this, &EcranCaisse::changerServeur);
    // The pins keep the choice for the next sales.
    auto epingle = [this, bandeau](const char* nom, bool estContexte) {
        auto* b = new QPushButton(QStringLiteral("📌"), bandeau);
        b->setObjectName(QString::fromLatin1(nom));
        b->setCheckable(true);
        // Without focus on click, pinning leaves the cursor where the cashier was typing or
        // scanning. The keypad, toolbar and language buttons follow the same rule.
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(estContexte ? traduire(QStringLiteral("Garder ce contexte actif pour les prochaines ventes"))
                                  : traduire(QStringLiteral("Garder ce serveur actif pour les prochaines ventes")));
        // clicked carries the state after the toggle, so actif is what the user now wants.
        // appliquer later sets the button from contexteEpingle_ or serveurEpingle_, which puts it
        // back if the pin was not taken.
        connect(b, &QPushButton::clicked, this, [this, estContexte](bool actif) { epingler(estContexte, actif); });
        return b;
    };
    epingleContexte_ = epingle("epingleContexte", true);
    epingleServeur_ = epingle("epingleServeur", false);
    lb->addWidget(choixContexte_);
    lb->addWidget(epingleContexte_);
    lb->addWidget(choixServeur_);
    lb->addWidget(epingleServeur_);
    // Widgets put in controlesAction_ are disabled by appliquer for as long as occupe_ holds. A
    // new control that acts on the sale has to be added here, or it stays live while an action
    // runs.
    controlesAction_ << choixContexte_ << choixServeur_ << epingleContexte_ << epingleServeur_;
    lb->addStretch(1);
    lb->addWidget(dateHeure_);
    lb->addSpacing(16);
    devise_ = new QLabel(codeDevise_, bandeau);
    devise_->setObjectName(QStringLiteral("deviseCaisse"));
    devise_->setToolTip(texteCle(QStringLiteral("currency")));
    devise_->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 12px; padding: 2px 10px; }")
                               .arg(paletteCorvelle().surPrimaire.name()));
    lb->addWidget(devise_);
    lb->addSpacing(8);
    langue_ = new QToolButton(bandeau);
    langue_->setObjectName(QStringLiteral("langueCaisse"));
    langue_->setText(LangueInterface::instance().code().toUpper() + QStringLiteral(" ▾"));
    langue_->setToolTip(texteCle(QStringLiteral("language")) + QStringLiteral(" (Ctrl+L)"));
    // The menu opens on a plain press. Ctrl+L reaches the same menu through showMenu, which is why
    // the button is kept in langue_.
    langue_->setPopupMode(QToolButton::InstantPopup);
    langue_->setFocusPolicy(Qt::NoFocus);
    langue_->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: 1px solid %1; border-radius: 12px; padding: 2px 10px; }"
                                          "QToolButton::menu-indicator { image: none; }")
                               .arg(paletteCorvelle().surPrimaire.name()));
    menuLangue_ = creerMenuLangue(langue_);
    langue_->setMenu(menuLangue_);
    lb->addWidget(langue_);
    lb->addSpacing(16);
    lb->addWidget(nomCaissier_);
    colonne->addWidget(bandeau);

    auto* panneaux = new QHBoxLayout();
    panneaux->setSpacing(8);
    colonne->addLayout(panneaux, 1);

    // Panel "Caisse": payment, keypad, toolbar.
    auto* caisse = new QFrame(vue);
    caisse->setFrameShape(QFrame::StyledPanel);
    auto* lc = new QVBoxLayout(caisse);
    auto* titreCaisse = new QLabel(texteCle(QStringLiteral("till")).toUpper(), caisse);
    titreCaisse->setFont(ft);
    lc->addWidget(titreCaisse);
    auto* tuiles = new QHBoxLayout();
    auto* t1 = new QVBoxLayout();
    auto* t2 = new QVBoxLayout();
    auto* t3 = new QVBoxLayout();
    netAPayer_ = tuile(caisse, t1, QStringLiteral("net_to_pay"), "netAPayer");
    monnaie_ = tuile(caisse, t2, QStringLiteral("change"), "monnaie");
    remise_ = tuile(caisse, t3, QStringLiteral("total_discount"), "remiseTotale");
    tuiles->addLayout(t1);
    tuiles->addLayout(t2);
    tuiles->addLayout(t3);
    lc->addLayout(tuiles);

    auto* modes = new QHBoxLayout();
    // Each pair holds the mode's internal name, which goes to choisirMode and into the object
    // name, and the translation key of its label. The order also decides the shortcuts.
    const QList<std::pair<QString, QString>> listeModes{{QStringLiteral("espece"), QStringLiteral("cash")},
                                                        {QStringLiteral("electronique"), QStringLiteral("other_payment")},
                                                        {QStringLiteral("credit"), QStringLiteral("choose_client")}};
    for (const auto& [mode, cle] : listeModes) {
        auto* b = new QPushButton(texteCle(cle), caisse);
        // appliquer compares this name with "mode_" followed by modePaiement_ to find the button
        // in force, so the prefix must stay the same in both places.
        b->setObjectName(QStringLiteral("mode_") + mode);
        b->setCheckable(true);
        // The list's size before the append gives the number: 0 for the first button, so Ctrl+1
        // for cash, then Ctrl+2 and Ctrl+3.
        b->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(boutonsModes_.size() + 1)));
        b->setToolTip(b->shortcut().toString());
        // The mode is copied into the lambda because the loop variable refers to an element of a
        // local list, gone by the time the button is clicked.
        connect(b, &QPushButton::clicked, this, [this, m = mode] { choisirMode(m); });
        modes->addWidget(b);
        boutonsModes_ << b;
        controlesAction_ << b;
    }
    lc->addLayout(modes);
    resumePaiement_ = new QLabel(caisse);
    resumePaiement_->setObjectName(QStringLiteral("resumePaiement"));
    // One line kept whatever the mode, so that the keypad never moves under the finger.
    resumePaiement_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // With the width ignored by the layout, a long summary cannot widen the payment panel and
    // squeeze the cart.
    resumePaiement_->setFixedHeight(resumePaiement_->fontMetrics().height());
    lc->addWidget(resumePaiement_);

    auto* ligneEspeces = new QHBoxLayout();
    champEspeces_ = new QLineEdit(caisse);
    champEspeces_->setObjectName(QStringLiteral("champEspeces"));
    champEspeces_->setPlaceholderText(texteCle(QStringLiteral("cash_received")));
    // textChanged is also emitted when code writes the field, so cash entered from the keypad
    // updates the payment just as typed cash does.
    connect(champEspeces_, &QLineEdit::textChanged, this, [this] { majPaiement(); });
    connect(champEspeces_, &QLineEdit::returnPressed, this, [this] { encaisser(); });
    champEspeces_->installEventFilter(this);
    boutonValider_ = new QPushButton(texteCle(QStringLiteral("validate_sale")).toUpper(), caisse);
    boutonValider_->setObjectName(QStringLiteral("validerVente"));
    definirRoleBouton(boutonValider_, RoleBouton::Plein);
    boutonValider_->setToolTip(traduire(QStringLiteral("Ctrl+Entrée")));
    // The lambda drops the bool that clicked carries. Connected directly, that checked state would
    // be passed to encaisser as conserverPrix.
    connect(boutonValider_, &QPushButton::clicked, this, [this] { encaisser(); });
    ligneEspeces->addWidget(champEspeces_, 1);
    ligneEspeces->addWidget(boutonValider_);
    lc->addLayout(ligneEspeces);
    controlesAction_ << champEspeces_ << boutonValider_;

    // Keypad: writes into the field that last had the focus.
    auto* clavier = new QGridLayout();
    // The keys are listed row by row, four to a row, and the position in this list is the position
    // on the grid: index 13, "00", goes to row 13 / 4 = 3 and column 13 % 4 = 1.
    const QStringList touches{QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("keypad_back"),
                              QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("keypad_clear"),
                              QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("keypad_validate"),
                              QStringLiteral("0"), QStringLiteral("00"), QStringLiteral("."), QStringLiteral("keypad_barcode")};
    for (int i = 0; i < touches.size(); ++i) {
        const QString t = touches[i];
        // Names beginning with "keypad" are translation keys and are shown translated; the others
        // are their own label. touche receives the untranslated name in both cases, so its
        // handling does not depend on the language.
        auto* b = new QPushButton(t.startsWith(u"keypad") ? texteCle(t) : t, caisse);
        b->setObjectName(QStringLiteral("touche_") + t);
        // A key that took the focus would pull it out of the field being filled.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, t] { touche(t); });
        clavier->addWidget(b, i / 4, i % 4);
        controlesAction_ << b;
    }
    lc->addLayout(clavier);
    grilleOutils_ = new QGridLayout();
    lc->addLayout(grilleOutils_);
    lc->addStretch(1);
    panneaux->addWidget(caisse, 45);

    // Panel "Panier".
    auto* panneauPanier = new QFrame(vue);
    panneauPanier->setFrameShape(QFrame::StyledPanel);
    auto* lp = new QVBoxLayout(panneauPanier);
    auto* titrePanier = new QLabel(texteCle(QStringLiteral("cart")).toUpper(), panneauPanier);
    titrePanier->setFont(ft);
    lp->addWidget(titrePanier);
    auto* ligneCode = new QHBoxLayout();
    champCode_ = new QLineEdit(panneauPanier);
    champCode_->setObjectName(QStringLiteral("champCode"));
    champCode_->setPlaceholderText(texteCle(QStringLiteral("barcode")));
    champCode_->installEventFilter(this);
    connect(champCode_, &QLineEdit::returnPressed, this, [this] {
        const QString code = champCode_->text();
        // The text is copied and the field cleared before the code is handled, so the next scan
        // starts in an empty field instead of being appended to this one.
        champCode_->clear();
        scannerCode(code);
    });
    auto* parNom = new QPushButton(texteCle(QStringLiteral("by_product_name")), panneauPanier);
    parNom->setObjectName(QStringLiteral("parNomProduit"));
    parNom->setToolTip(QStringLiteral("Ctrl+F"));
    connect(parNom, &QPushButton::clicked, this, [this] { rechercherProduit(); });
    actualiserTarifs_ = new QPushButton(texteCle(QStringLiteral("update_prices")), panneauPanier);
    actualiserTarifs_->setObjectName(QStringLiteral("actualiserTarifs"));
    actualiserTarifs_->setFocusPolicy(Qt::NoFocus);
    connect(actualiserTarifs_, &QPushButton::clicked, this, [this] { actualiserTarifs(); });
    ligneCode->addWidget(champCode_, 1);
    ligneCode->addWidget(parNom);
    ligneCode->addWidget(actualiserTarifs_);
    lp->addLayout(ligneCode);
    controlesAction_ << champCode_ << parNom << actualiserTarifs_;
    champActif_ = champCode_;
    // The keypad writes where the user put the cursor, by keyboard or mouse.
    connect(qApp, &QApplication::focusChanged, champCode_, [this](QWidget*, QWidget* maintenant) {
        // The connection has champCode_ as its context, so it ends with that field and rebuilds do
        // not pile up handlers. Focus going to another widget, or to none when the application
        // loses it, leaves champActif_ unchanged, and the keypad keeps its target.
        if (maintenant && (maintenant == champCode_ || maintenant == champEspeces_))
            champActif_ = static_cast<QLineEdit*>(maintenant);
    });

    tablePanier_ = new QTableWidget(0, 5, panneauPanier);
    tablePanier_->setObjectName(QStringLiteral("tablePanier"));
    tablePanier_->setHorizontalHeaderLabels({texteCle(QStringLiteral("product")), texteCle(QStringLiteral("qty")),
                                             traduire(QStringLiteral("P.U")), traduire(QStringLiteral("Total")), QString()});
    tablePanier_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tablePanier_->verticalHeader()->hide();
    // A quantity can be edited by double-clicking, with the edit key or by simply typing over the
    // selected cell.
    tablePanier_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                  | QAbstractItemView::AnyKeyPressed);
    connect(tablePanier_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // itemChanged is also emitted when the table is filled by code. The remplissage_ flag
        // marks that time; without it, showing the cart would send its quantities back as edits.
        // Column 1 is the quantity, the only one acted on.
        if (remplissage_ || item->column() != 1)
            return;
        // The sale line's id is read from the quantity cell itself under Qt::UserRole, not from
        // the row number, so whatever fills the table has to store it there.
        modifierQuantite(item->data(Qt::UserRole).toLongLong(), item->text());
    });
    lp->addWidget(tablePanier_, 1);
    panneaux->addWidget(panneauPanier, 55);

    construireBarreOutils();

    // Each shortcut is registered twice on purpose: in raccourcis_, so that eventFilter keeps a
    // text field from claiming the key, and as a QShortcut, which runs the action.
    auto raccourci = [this, vue](const QKeySequence& k, auto f) {
        raccourcis_.append(k);
        auto* s = new QShortcut(k, vue);
        // The shortcut works only while the focus is inside the till view, so it stays silent on
        // the other pages of the stack and in dialogs.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, f);
    };
    raccourci(QKeySequence(QStringLiteral("Ctrl+F")), [this] { rechercherProduit(); });
    raccourci(QKeySequence(QStringLiteral("Ctrl+Return")), [this] { encaisser(); });
    raccourci(QKeySequence(QStringLiteral("Ctrl+E")), [this] { champEspeces_->setFocus(); champActif_ = champEspeces_; });
    raccourci(QKeySequence(QStringLiteral("Ctrl+B")), [this] { champCode_->setFocus(); champActif_ = champCode_; });
    raccourci(QKeySequence(QStringLiteral("Ctrl+L")), [this] { langue_->showMenu(); });
    return vue;
}

namespace {
// One toolbar button. nom is the identifier used for the object name, the click handler and the
// state rules in appliquer; cle is the label's translation key; raccourci is both the key sequence
// and the tooltip.
struct Outil {
    const char* nom;
    const char* cle;
    const char* raccourci;
};
// The order here is the order on screen. A new entry needs a branch in the click handler, without
// which its button does nothing, and one in appliquer's etat, without which it is shown and
// enabled at all times.
const Outil outils[] = {
    {"retour", "back", "Alt+Home"},           {"apercu", "print_preview", "F9"},
    {"attente", "put_on_hold", "F3"},         {"ventesAttente", "held_sales", "F4"},
    {"supprimerVente", "delete_sale", "F8"},  {"precommande", "preorder", "Ctrl+P"},
    {"recupererPrecommande", "retrieve_preorder", "Ctrl+Shift+P"}, {"promotions", "promo_code", "F6"},
    {"fermerSession", "close_session", "Ctrl+F4"}, {"verrouiller", "lock", "F12"},
    {"dernieresVentes", "last_sales", "F7"},
    {"reservation", "reservation", "Ctrl+R"}, {"tiroir", "open_drawer", "F11"},
    {"calculatrice", "calculator", "F10"},
};
} // namespace

void EcranCaisse::construireBarreOutils()
{
    for (const Outil& o : outils) {
        auto* b = new QPushButton(texteCle(QString::fromLatin1(o.cle)).toUpper(), vueCaisse_);
        b->setObjectName(QStringLiteral("outil_") + QString::fromLatin1(o.nom));
        // Qt does not fire the shortcut of a hidden or disabled button, so the conditions that
        // appliquer sets on the button hold for the keyboard as well.
        b->setShortcut(QKeySequence(QString::fromLatin1(o.raccourci)));
        b->setToolTip(QString::fromLatin1(o.raccourci));
        b->setFocusPolicy(Qt::NoFocus);
        const QString nom = QString::fromLatin1(o.nom);
        // One handler serves the whole table and picks the action by name. Three tools, retour,
        // fermerSession and reservation, only navigate, and so do nothing unless the shell has
        // given a navigation callback.
        connect(b, &QPushButton::clicked, this, [this, nom] {
            if (nom == u"retour")
                naviguer(QStringLiteral("dashboard"));
            else if (nom == u"apercu")
                apercuVenteEnCours();
            else if (nom == u"attente")
                mettreEnAttente();
            else if (nom == u"ventesAttente")
                ouvrirVentesEnAttente();
            else if (nom == u"supprimerVente")
                annulerVenteEnCours();
            else if (nom == u"promotions")
                appliquerCodePromo();
            else if (nom == u"precommande")
                creerPrecommande();
            else if (nom == u"recupererPrecommande")
                recupererPrecommande();
            else if (nom == u"dernieresVentes")
                afficherDernieresVentes();
            else if (nom == u"fermerSession")
                naviguer(QStringLiteral("journees"));
            else if (nom == u"verrouiller")
                verrouillerManuellement();
            else if (nom == u"reservation")
                naviguer(QStringLiteral("reservations"));
            else if (nom == u"tiroir")
                ouvrirTiroir();
            else if (nom == u"calculatrice")
                ouvrirCalculatrice();
        });
        // The buttons are created without a place in the grid; hidden, they do not show in the
        // view's corner until appliquer has decided which ones to lay out.
        b->hide();
    }
}

// Redraws the screen from the members without reading the database. Code that changes occupe_,
// chargement_ or the state taken by prendre has to call it afterwards, or the controls keep their
// old look. It can be called any number of times.
void EcranCaisse::appliquer()
{
    const auto u = EtatSession::instance().utilisateur();
    nomCaissier_->setText(u ? u->nomComplet() : QString());
    // Loading wins over the missing session: before the first read session_ is empty too, and
    // testing it first would wrongly announce that no session is open.
    pile_->setCurrentIndex(chargement_ ? 0 : !session_ ? 1 : 2);
    remplirPanier();
    majPaiement();

    // Toolbar: only the buttons whose condition holds take a place, three per row.
    const FonctionnalitesCaisse& f = fonctionnalites_;
    const bool dansCoquille = bool(options_.naviguer);
    // montre decides whether the button takes a place in the grid, actif whether it can be
    // pressed.
    struct Etat {
        bool montre;
        bool actif;
    };
    // As a rule a setting hides the button and a missing right greys it: with miseAttente on but
    // no "ventes.attente" right, the hold button is visible and disabled. For the preview,
    // promotions and drawer, which depend on no setting, the missing right hides the button.
    auto etat = [&](const QString& nom) -> Etat {
        if (nom == u"retour" || nom == u"fermerSession")
            return {true, dansCoquille};
        if (nom == u"apercu")
            return {aLeDroit(QStringLiteral("ventes.derniers_tickets")), !occupe_};
        if (nom == u"attente")
            return {f.miseAttente, aLeDroit(QStringLiteral("ventes.attente")) && !occupe_};
        if (nom == u"ventesAttente")
            return {f.venteAttente, aLeDroit(QStringLiteral("ventes.reprendre")) && !occupe_};
        if (nom == u"supprimerVente")
            return {f.supprimeVente, aLeDroit(QStringLiteral("ventes.supprimer")) && !occupe_};
        if (nom == u"promotions")
            return {aLeDroit(QStringLiteral("ventes.promotions")), !occupe_};
        if (nom == u"precommande" || nom == u"recupererPrecommande")
            return {precommandeActive_, aLeDroit(QStringLiteral("caisse.precommande.gerer")) && !occupe_};
        if (nom == u"dernieresVentes")
            return {f.mesDerVente, aLeDroit(QStringLiteral("ventes.derniers_tickets")) && !occupe_};
        if (nom == u"verrouiller")
            return {true, !occupe_};
        if (nom == u"reservation")
            return {f.reservation && aLeDroit(QStringLiteral("ventes.reservation")), dansCoquille};
        if (nom == u"tiroir")
            return {aLeDroit(QStringLiteral("ventes.tiroir")), !occupe_};
        // Only the calculator gets this far. It stays usable while an action runs, as opening it
        // does not touch the sale.
        return {true, true};
    };
    // Deleting a layout item frees the grid's entry, not the button, which belongs to vueCaisse_
    // and is laid out again below.
    while (QLayoutItem* item = grilleOutils_->takeAt(0))
        delete item;
    int n = 0;
    for (const Outil& o : outils) {
        const QString nom = QString::fromLatin1(o.nom);
        // The lookup relies on construireBarreOutils having made a button for each entry of the
        // same table, with the same "outil_" prefix; the result is used without a null test.
        auto* b = vueCaisse_->findChild<QPushButton*>(QStringLiteral("outil_") + nom);
        const Etat e = etat(nom);
        b->setVisible(e.montre);
        b->setEnabled(e.actif);
        // The label is rebuilt from the translation each time, so the count does not accumulate: 3
        // held sales add " (3)", and none adds nothing.
        if (nom == u"ventesAttente")
            b->setText(texteCle(QStringLiteral("held_sales")).toUpper()
                       + (enAttente_ > 0 ? QStringLiteral(" (%1)").arg(enAttente_) : QString()));
        if (e.montre) {
            // n counts only the buttons shown, so hidden ones leave no gap: the fifth visible
            // button has n = 4 and goes to row 1, column 1.
            grilleOutils_->addWidget(b, n / 3, n % 3);
            ++n;
        }
    }
    // Disabling the field that has the focus makes it lose it, which is why executerEtMontrer
    // gives the focus back to the code field after its own call to appliquer.
    for (QWidget* w : controlesAction_)
        w->setEnabled(!occupe_);
    const auto remplir = [](QComboBox* c, const QString& aucun, const QList<ChoixIdLibelle>& choix, std::optional<qint64> id) {
        // Clearing and refilling would otherwise emit index changes for a selection the user did
        // not make.
        const QSignalBlocker b(c);
        c->clear();
        c->addItem(aucun);
        for (const ChoixIdLibelle& x : choix)
            c->addItem(x.libelle, x.id);
        // Entry 0 is the "none" line and has no id. With ids 4 and 9 in the list, 9 selects index
        // 2, while 7, no longer offered, gives -1 and falls back to 0.
        const int i = id ? c->findData(*id) : 0;
        c->setCurrentIndex(i < 0 ? 0 : i);
    };
    remplir(choixContexte_, traduire(QStringLiteral("Aucun contexte spécifique")), contextes_, contexteVenteId_);
    remplir(choixServeur_, traduire(QStringLiteral("Serveur")), serveurs_, serveurId_);
    choixContexte_->setVisible(f.afficherSelecteurContexte && !contextes_.isEmpty());
    choixServeur_->setVisible(f.afficherServeurStandard && !serveurs_.isEmpty());
    // isVisibleTo tells whether the selector would show if the view did. isVisible would be false
    // while another page of the stack is in front, and the pin would be hidden beside a visible
    // selector.
    epingleContexte_->setVisible(choixContexte_->isVisibleTo(vueCaisse_));
    epingleServeur_->setVisible(choixServeur_->isVisibleTo(vueCaisse_));
    epingleContexte_->setChecked(contexteEpingle_);
    epingleServeur_->setChecked(serveurEpingle_);
    for (QPushButton* b : boutonsModes_) {
        // A click toggles a checkable button by itself; setting each one from modePaiement_ leaves
        // checked only the mode in force, even if the click did not change it.
        b->setChecked(b->objectName() == QStringLiteral("mode_") + modePaiement_);
        // The mode in force shows filled.
        if (const RoleBouton role = b->isChecked() ? RoleBouton::Plein : RoleBouton::Contour; roleBouton(b) != role)
            definirRoleBouton(b, role);
        // A mode switched off in the settings keeps its button for as long as it is the one in
        // force, so the cashier still sees how the sale is being paid. Cash has no such condition
        // and is not hidden here.
        if (b->objectName() == u"mode_electronique")
            b->setVisible(f.paiementMixVente || modePaiement_ == u"electronique");
        else if (b->objectName() == u"mode_credit")
            b->setVisible(f.listeClient || modePaiement_ == u"credit");
    }
}
