#include "till/ecrans/ecran_caisse.h"

#include "accounting/ecrans/outils_ecrans_comptables.h"
#include "kit/composants/retour_coquille.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/valeurs/service_devise_magasin.h"
#include "core/session/stockage_securise.h"
#include "core/langue/traduction.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/style_application.h"
#include "settings/services/parametres_api.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/langue_interface.h"
#include "core/valeurs/service_devise_magasin.h"
#include "core/session/stockage_securise.h"
#include "core/langue/traduction.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/menu_langue.h"
#include "kit/composants/style_application.h"
#include "settings/services/parametres_api.h"
#include "till/ecrans/dialogues_caisse.h"
#include "till/fne/service_fne.h"
#include "till/journees/services/service_journees.h"
#include "till/services/document_recu.h"
#include "till/services/etat_caisse.h"
#include "settings/services/service_precommandes.h"
#include "till/services/service_recu.h"
#include "till/services/service_scanner_distant.h"
#include "till/services/service_verrouillage_caisse.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A scan whose product asks for its unit or complements first: what the dialogs offer.
struct ChoixAvantAjout {
    QString code;
    QList<OptionUniteVente> unites;
    ComplementsProduit complements;
};

struct ResultatAction {
    std::optional<QString> message;
    std::exception_ptr erreur;
    std::optional<ChoixAvantAjout> choix; // nothing was done: the dialogs come first
    EtatCaisse donnees;
};

struct ResultatEncaissement {
    ResultatValidation validation;
    std::optional<CertificationFne> certification;
};

// The font enlarged by `facteur`, whether it is sized in points or pixels.
QFont agrandie(QFont f, double facteur, bool gras = true)
{
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * facteur);
    else if (f.pixelSize() > 0)
        f.setPixelSize(int(f.pixelSize() * facteur));
    f.setBold(gras);
    return f;
}

QString montant(double v)
{
    return ContexteDevises::instance().formaterBase(v);
}

// A cart line's product: its label, the "PROMO" and "NÉGOCIÉ" tags, and the
// price it had before its negotiation.
QLabel* celluleArticle(const LignePanier& l, const QString& libelle, QWidget* parent)
{
    auto etiquette = [](const QString& t, const QColor& c) {
        return QStringLiteral(" <span style=\"color:%1; font-weight:600\">%2</span>").arg(c.name(), t.toHtmlEscaped());
    };
    QString html = QStringLiteral("<span style=\"font-weight:600\">") + libelle.toHtmlEscaped() + QStringLiteral("</span>");
    if (l.enPromotion)
        html += etiquette(traduire(QStringLiteral("PROMO")), couleurSucces());
    if (l.estNegocie)
        html += etiquette(traduire(QStringLiteral("NÉGOCIÉ")), couleurAvertissement());
    if (l.estNegocie && l.prixOriginal)
        html += QStringLiteral("<br><span style=\"color:%1\">").arg(couleurAvertissement().name())
            + (traduire(QStringLiteral("au lieu de ")) + formaterMontant(*l.prixOriginal)).toHtmlEscaped() + QStringLiteral("</span>");
    auto* c = new QLabel(html, parent);
    c->setObjectName(QStringLiteral("articlePanier_") + QString::number(l.id));
    c->setTextFormat(Qt::RichText);
    c->setContentsMargins(4, 2, 4, 2);
    c->setToolTip(l.codeBarre);
    return c;
}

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

} // namespace

EcranCaisse::EcranCaisse(BaseDonnees& base, OptionsEcranCaisse options, QWidget* parent)
    : QWidget(parent), base_(base), options_(std::move(options)), panier_(base)
{
    setObjectName(QStringLiteral("ecranCaisse"));
    derniereActivite_ = QDateTime::currentDateTimeUtc();
    construire();
    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, [this] {
        initialiserVerrou();
        demarrerScannerDistant();
    });
}

EcranCaisse::~EcranCaisse()
{
    qApp->removeEventFilter(this);
    disconnect(abonnementScanner_);
}

qint64 EcranCaisse::utilisateurId() const
{
    const auto u = EtatSession::instance().utilisateur();
    return u ? u->id : 0;
}

bool EcranCaisse::aLeDroit(const QString& droit) const
{
    return aLeDroitCourant(droit);
}

bool EcranCaisse::exigerDroit(const QString& droit)
{
    if (aLeDroit(droit))
        return true;
    message(traduire(QStringLiteral("Permission refusée : ")) + droit, true);
    return false;
}

bool EcranCaisse::exigerVenteEnCours()
{
    if (vente_.id != 0)
        return true;
    message(traduire(QStringLiteral("Aucune vente en cours trouvée !")), true);
    return false;
}

void EcranCaisse::message(const QString& texte, bool erreur)
{
    afficherMessageEcran(this, texte, erreur);
}

double EcranCaisse::montantRecu() const
{
    if (!champEspeces_)
        return 0;
    bool ok = false;
    const double v = champEspeces_->text().replace(u',', u'.').trimmed().toDouble(&ok);
    return ok ? v : 0;
}

double EcranCaisse::remiseTotale() const
{
    double r = 0;
    for (const LignePanier& l : vente_.lignes)
        if (l.prixOriginal && *l.prixOriginal > l.prixUnitaire)
            r += (*l.prixOriginal - l.prixUnitaire) * l.quantite;
    return r;
}

namespace {
// The header's clock: the day as the interface language writes it, then the time.
QString horlogeCaisse()
{
    const QDateTime maintenant = QDateTime::currentDateTime();
    return formaterMoment(maintenant.date().toString(Qt::ISODate)) + QStringLiteral("  ") + maintenant.time().toString(QStringLiteral("HH:mm:ss"));
}
} // namespace

bool EcranCaisse::eventFilter(QObject* objet, QEvent* e)
{
    const QEvent::Type t = e->type();
    // The till's shortcuts win over a field's own binding (Ctrl+E is "end of line" in a line edit).
    if (t == QEvent::ShortcutOverride) {
        auto* w = qobject_cast<QWidget*>(objet);
        const auto* touche = static_cast<QKeyEvent*>(e);
        if (w && isAncestorOf(w) && raccourcis_.contains(QKeySequence(touche->keyCombination()))) {
            e->ignore();
            return true;
        }
    }
    if (t == QEvent::KeyPress || t == QEvent::MouseButtonPress
        || (t == QEvent::MouseMove && static_cast<QMouseEvent*>(e)->buttons() != Qt::NoButton)) {
        auto* w = qobject_cast<QWidget*>(objet);
        if (w && (w == this || isAncestorOf(w)))
            noterActivite();
    }
    return QWidget::eventFilter(objet, e);
}

// --- Layout ---

void EcranCaisse::construire()
{
    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    horloge_ = new QTimer(this);
    horloge_->setInterval(1000);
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
    if (QStackedWidget* ancien = pile_) {
        code = champCode_->text();
        especes = champEspeces_->text();
        layout()->removeWidget(ancien);
        ancien->hide();
        ancien->deleteLater();
        controlesAction_.clear();
        boutonsModes_.clear();
    }
    pile_ = new QStackedWidget(this);
    layout()->addWidget(pile_);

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
        const QSignalBlocker b(champEspeces_);
        champEspeces_->setText(especes);
    }
    if (!chargement_) {
        appliquer();
        champCode_->setFocus();
        champActif_ = champCode_;
    }
}

QWidget* EcranCaisse::construireVueCaisse()
{
    auto* vue = new QWidget(this);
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
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(estContexte ? traduire(QStringLiteral("Garder ce contexte actif pour les prochaines ventes"))
                                  : traduire(QStringLiteral("Garder ce serveur actif pour les prochaines ventes")));
        connect(b, &QPushButton::clicked, this, [this, estContexte](bool actif) { epingler(estContexte, actif); });
        return b;
    };
    epingleContexte_ = epingle("epingleContexte", true);
    epingleServeur_ = epingle("epingleServeur", false);
    lb->addWidget(choixContexte_);
    lb->addWidget(epingleContexte_);
    lb->addWidget(choixServeur_);
    lb->addWidget(epingleServeur_);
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
    const QList<std::pair<QString, QString>> listeModes{{QStringLiteral("espece"), QStringLiteral("cash")},
                                                        {QStringLiteral("electronique"), QStringLiteral("other_payment")},
                                                        {QStringLiteral("credit"), QStringLiteral("choose_client")}};
    for (const auto& [mode, cle] : listeModes) {
        auto* b = new QPushButton(texteCle(cle), caisse);
        b->setObjectName(QStringLiteral("mode_") + mode);
        b->setCheckable(true);
        b->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(boutonsModes_.size() + 1)));
        b->setToolTip(b->shortcut().toString());
        connect(b, &QPushButton::clicked, this, [this, m = mode] { choisirMode(m); });
        modes->addWidget(b);
        boutonsModes_ << b;
        controlesAction_ << b;
    }
    lc->addLayout(modes);
    resumePaiement_ = new QLabel(caisse);
    resumePaiement_->setObjectName(QStringLiteral("resumePaiement"));
    resumePaiement_->setWordWrap(true);
    lc->addWidget(resumePaiement_);

    auto* ligneEspeces = new QHBoxLayout();
    champEspeces_ = new QLineEdit(caisse);
    champEspeces_->setObjectName(QStringLiteral("champEspeces"));
    champEspeces_->setPlaceholderText(texteCle(QStringLiteral("cash_received")));
    connect(champEspeces_, &QLineEdit::textChanged, this, [this] { majPaiement(); });
    connect(champEspeces_, &QLineEdit::returnPressed, this, [this] { encaisser(); });
    champEspeces_->installEventFilter(this);
    boutonValider_ = new QPushButton(texteCle(QStringLiteral("validate_sale")).toUpper(), caisse);
    boutonValider_->setObjectName(QStringLiteral("validerVente"));
    definirRoleBouton(boutonValider_, RoleBouton::Plein);
    boutonValider_->setToolTip(traduire(QStringLiteral("Ctrl+Entrée")));
    connect(boutonValider_, &QPushButton::clicked, this, [this] { encaisser(); });
    ligneEspeces->addWidget(champEspeces_, 1);
    ligneEspeces->addWidget(boutonValider_);
    lc->addLayout(ligneEspeces);
    controlesAction_ << champEspeces_ << boutonValider_;

    // Keypad: writes into the field that last had the focus.
    auto* clavier = new QGridLayout();
    const QStringList touches{QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("keypad_back"),
                              QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("keypad_clear"),
                              QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("keypad_validate"),
                              QStringLiteral("0"), QStringLiteral("00"), QStringLiteral("."), QStringLiteral("keypad_barcode")};
    for (int i = 0; i < touches.size(); ++i) {
        const QString t = touches[i];
        auto* b = new QPushButton(t.startsWith(u"keypad") ? texteCle(t) : t, caisse);
        b->setObjectName(QStringLiteral("touche_") + t);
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
        if (maintenant && (maintenant == champCode_ || maintenant == champEspeces_))
            champActif_ = static_cast<QLineEdit*>(maintenant);
    });

    tablePanier_ = new QTableWidget(0, 5, panneauPanier);
    tablePanier_->setObjectName(QStringLiteral("tablePanier"));
    tablePanier_->setHorizontalHeaderLabels({texteCle(QStringLiteral("product")), texteCle(QStringLiteral("qty")),
                                             traduire(QStringLiteral("P.U")), traduire(QStringLiteral("Total")), QString()});
    tablePanier_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tablePanier_->verticalHeader()->hide();
    tablePanier_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                  | QAbstractItemView::AnyKeyPressed);
    connect(tablePanier_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (remplissage_ || item->column() != 1)
            return;
        modifierQuantite(item->data(Qt::UserRole).toLongLong(), item->text());
    });
    lp->addWidget(tablePanier_, 1);
    panneaux->addWidget(panneauPanier, 55);

    construireBarreOutils();

    auto raccourci = [this, vue](const QKeySequence& k, auto f) {
        raccourcis_.append(k);
        auto* s = new QShortcut(k, vue);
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
struct Outil {
    const char* nom;
    const char* cle;
    const char* raccourci;
};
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
        b->setShortcut(QKeySequence(QString::fromLatin1(o.raccourci)));
        b->setToolTip(QString::fromLatin1(o.raccourci));
        b->setFocusPolicy(Qt::NoFocus);
        const QString nom = QString::fromLatin1(o.nom);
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
        b->hide();
    }
}

void EcranCaisse::appliquer()
{
    const auto u = EtatSession::instance().utilisateur();
    nomCaissier_->setText(u ? u->nomComplet() : QString());
    pile_->setCurrentIndex(chargement_ ? 0 : !session_ ? 1 : 2);
    remplirPanier();
    majPaiement();

    // Toolbar: only the buttons whose condition holds take a place, three per row.
    const FonctionnalitesCaisse& f = fonctionnalites_;
    const bool dansCoquille = bool(options_.naviguer);
    struct Etat {
        bool montre;
        bool actif;
    };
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
        return {true, true};
    };
    while (QLayoutItem* item = grilleOutils_->takeAt(0))
        delete item;
    int n = 0;
    for (const Outil& o : outils) {
        const QString nom = QString::fromLatin1(o.nom);
        auto* b = vueCaisse_->findChild<QPushButton*>(QStringLiteral("outil_") + nom);
        const Etat e = etat(nom);
        b->setVisible(e.montre);
        b->setEnabled(e.actif);
        if (nom == u"ventesAttente")
            b->setText(texteCle(QStringLiteral("held_sales")).toUpper()
                       + (enAttente_ > 0 ? QStringLiteral(" (%1)").arg(enAttente_) : QString()));
        if (e.montre) {
            grilleOutils_->addWidget(b, n / 3, n % 3);
            ++n;
        }
    }
    for (QWidget* w : controlesAction_)
        w->setEnabled(!occupe_);
    const auto remplir = [](QComboBox* c, const QString& aucun, const QList<ChoixIdLibelle>& choix, std::optional<qint64> id) {
        const QSignalBlocker b(c);
        c->clear();
        c->addItem(aucun);
        for (const ChoixIdLibelle& x : choix)
            c->addItem(x.libelle, x.id);
        const int i = id ? c->findData(*id) : 0;
        c->setCurrentIndex(i < 0 ? 0 : i);
    };
    remplir(choixContexte_, traduire(QStringLiteral("Aucun contexte spécifique")), contextes_, contexteVenteId_);
    remplir(choixServeur_, traduire(QStringLiteral("Aucun serveur")), serveurs_, serveurId_);
    choixContexte_->setVisible(f.afficherSelecteurContexte && !contextes_.isEmpty());
    choixServeur_->setVisible(f.afficherServeurStandard);
    epingleContexte_->setVisible(choixContexte_->isVisibleTo(vueCaisse_));
    epingleServeur_->setVisible(choixServeur_->isVisibleTo(vueCaisse_));
    epingleContexte_->setChecked(contexteEpingle_);
    epingleServeur_->setChecked(serveurEpingle_);
    for (QPushButton* b : boutonsModes_) {
        b->setChecked(b->objectName() == QStringLiteral("mode_") + modePaiement_);
        // The mode in force shows filled.
        if (const RoleBouton role = b->isChecked() ? RoleBouton::Plein : RoleBouton::Contour; roleBouton(b) != role)
            definirRoleBouton(b, role);
        if (b->objectName() == u"mode_electronique")
            b->setVisible(f.paiementMixVente || modePaiement_ == u"electronique");
        else if (b->objectName() == u"mode_credit")
            b->setVisible(f.listeClient || modePaiement_ == u"credit");
    }
}

void EcranCaisse::remplirPanier()
{
    remplissage_ = true;
    tablePanier_->setRowCount(0);
    if (vente_.lignes.isEmpty()) {
        tablePanier_->setRowCount(1);
        auto* vide = new QTableWidgetItem(texteCle(QStringLiteral("no_product")));
        vide->setFlags(Qt::ItemIsEnabled);
        tablePanier_->setItem(0, 0, vide);
    }
    for (const LignePanier& l : vente_.lignes) {
        const int r = tablePanier_->rowCount();
        tablePanier_->insertRow(r);
        const QString libelle = l.libelle.isEmpty() && l.codeBarre.isEmpty() ? traduire(QStringLiteral("Remise")) : l.libelle;
        auto* article = new QTableWidgetItem();
        article->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        article->setToolTip(l.codeBarre);
        auto* qte = new QTableWidgetItem(QString::number(l.quantite, 'g', 10));
        qte->setData(Qt::UserRole, l.id);
        auto* pu = new QTableWidgetItem(montant(l.prixUnitaire));
        pu->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto* total = new QTableWidgetItem(montant(l.total));
        total->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        pu->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tablePanier_->setItem(r, 0, article);
        tablePanier_->setItem(r, 1, qte);
        tablePanier_->setItem(r, 2, pu);
        tablePanier_->setItem(r, 3, total);
        auto* actions = new QWidget(tablePanier_);
        auto* la = new QHBoxLayout(actions);
        la->setContentsMargins(2, 0, 2, 0);
        auto* negocier = new QPushButton(QStringLiteral("✎"), actions);
        negocier->setObjectName(QStringLiteral("negocierLigne_") + QString::number(l.id));
        negocier->setToolTip(texteCle(QStringLiteral("negotiate")));
        negocier->setFocusPolicy(Qt::NoFocus);
        const bool peutNegocier =
            (fonctionnalites_.venteComptoirUnitaire && aLeDroit(QStringLiteral("ventes.negociation_unitaire")))
            || (fonctionnalites_.venteComptoirTotal && aLeDroit(QStringLiteral("ventes.negociation_total")));
        negocier->setVisible(peutNegocier && !l.codeBarre.isEmpty() && !l.enPromotion);
        negocier->setEnabled(!occupe_);
        connect(negocier, &QPushButton::clicked, this, [this, id = l.id] { this->negocier(id); });
        la->addWidget(negocier);
        auto* supprimer = new QPushButton(QStringLiteral("✕"), actions);
        supprimer->setObjectName(QStringLiteral("supprimerLigne_") + QString::number(l.id));
        supprimer->setToolTip(traduire(QStringLiteral("Supprimer la ligne")));
        supprimer->setFocusPolicy(Qt::NoFocus);
        supprimer->setEnabled(!occupe_ && aLeDroit(QStringLiteral("ventes.supprimer_ligne")));
        connect(supprimer, &QPushButton::clicked, this, [this, id = l.id] { supprimerLigne(id); });
        la->addWidget(supprimer);
        tablePanier_->setCellWidget(r, 4, actions);
        tablePanier_->setCellWidget(r, 0, celluleArticle(l, libelle, tablePanier_));
        tablePanier_->resizeRowToContents(r);
    }
    tablePanier_->setEnabled(!occupe_);
    remplissage_ = false;
}

void EcranCaisse::majPaiement()
{
    double electronique = 0;
    QStringList resume;
    for (const LignePaiement& p : paiementsElectroniques_) {
        electronique += p.montant;
        resume << p.moyen + QStringLiteral(": ") + formaterMontant(p.montant);
    }
    const double total = vente_.total;
    const double resteEspeces = std::max(0.0, total - electronique);
    const double rendu = modePaiement_ == u"credit" ? 0 : std::max(0.0, montantRecu() - resteEspeces);
    netAPayer_->setText(montant(total) + u' ' + codeDevise_);
    monnaie_->setText(montant(rendu) + u' ' + codeDevise_);
    const double r = remiseTotale();
    remise_->parentWidget()->setVisible(r > 0);
    remise_->setText(montant(r) + u' ' + codeDevise_);
    if (modePaiement_ == u"electronique")
        resumePaiement_->setText(resume.join(QStringLiteral(" | ")));
    else if (modePaiement_ == u"credit")
        resumePaiement_->setText(texteCle(QStringLiteral("credit_sale_client")) + u' '
                                 + (clientCredit_ ? clientCredit_->nom : QStringLiteral("—")));
    else
        resumePaiement_->clear();
    resumePaiement_->setVisible(!resumePaiement_->text().isEmpty());
    champEspeces_->setEnabled(!occupe_ && modePaiement_ != u"credit");
    boutonValider_->setEnabled(!occupe_ && vente_.id != 0);
}

// --- Reload and the action runner ---

void EcranCaisse::prendre(const EtatCaisse& d)
{
    session_ = d.session;
    vente_ = d.vente;
    fonctionnalites_ = d.fonctionnalites;
    enAttente_ = d.enAttente;
    contextes_ = d.contextes;
    serveurs_ = d.serveurs;
    contexteEpingle_ = d.defauts.contexteEpingle;
    serveurEpingle_ = d.defauts.serveurEpingle;
    // A sale keeps its own context and server; without one, the pinned defaults.
    if (vente_.id != 0) {
        contexteVenteId_ = d.contexteVente;
        serveurId_ = d.serveurVente;
    } else {
        if (d.defauts.contexteEpingle)
            contexteVenteId_ = d.defauts.contexteVenteId;
        if (d.defauts.serveurEpingle)
            serveurId_ = d.defauts.serveurId;
    }
    chargement_ = false;
}

void EcranCaisse::recharger()
{
    const qint64 uid = utilisateurId();
    BaseDonnees* base = &base_;
    executerAsync(
        this, [base, uid] { return lireEtatCaisse(*base, uid); },
        [this](const EtatCaisse& d) {
            prendre(d);
            appliquer();
            if (champCode_->isVisible() && champCode_->isEnabled() && !QApplication::activeModalWidget())
                champCode_->setFocus();
            Q_EMIT recharge();
            viderFileTelephone();
        },
        [this](std::exception_ptr e) {
            chargement_ = false;
            appliquer();
            message(traduire(QStringLiteral("Lecture impossible : ")) + texteBrutErreur(e), true);
            Q_EMIT recharge();
        });
}

void EcranCaisse::executerEtRecharger(Action action, std::function<void()> apres)
{
    executerEtMontrer([action = std::move(action)](std::optional<EtatCaisse>&) { return action(); }, std::move(apres));
}

void EcranCaisse::executerEtMontrer(ActionEtat action, std::function<void()> apres)
{
    if (occupe_)
        return;
    occupe_ = true;
    appliquer();
    const qint64 uid = utilisateurId();
    BaseDonnees* base = &base_;
    // The action and the reload's reads (one message) run in one round on the worker.
    executerAsync(
        this,
        [base, uid, action] {
            ResultatAction r;
            std::optional<EtatCaisse> etat;
            try {
                r.message = action(etat);
            } catch (const ChoixAvantAjout& c) {
                r.choix = c;
                return r;
            } catch (...) {
                r.erreur = std::current_exception();
                etat.reset();
            }
            r.donnees = etat ? std::move(*etat) : lireEtatCaisse(*base, uid);
            return r;
        },
        [this, apres](const ResultatAction& r) {
            if (r.choix) {
                // Still busy until the dialogs hand the add over.
                choisirUniteVente(r.choix->code, r.choix->unites, r.choix->complements.groupes, r.choix->complements.libelle);
                return;
            }
            occupe_ = false;
            if (r.erreur)
                message(texteErreur(r.erreur), true);
            else if (r.message)
                message(*r.message);
            prendre(r.donnees);
            appliquer();
            champCode_->setFocus();
            champActif_ = champCode_;
            if (apres)
                apres();
            Q_EMIT recharge();
            viderFileTelephone();
        },
        [this](std::exception_ptr e) {
            occupe_ = false;
            appliquer();
            message(traduire(QStringLiteral("Lecture impossible : ")) + texteBrutErreur(e), true);
            champCode_->setFocus();
            Q_EMIT recharge();
            viderFileTelephone();
        });
}

// --- Cart actions ---

void EcranCaisse::scannerCode(const QString& saisi)
{
    const QString code = saisi.trimmed();
    if (code.isEmpty())
        return;
    if (!exigerDroit(QStringLiteral("caisse.operation")))
        return;
    if (occupe_)
        return;
    // A product without a choice is added at once; else nothing is written, and its unit and complements
    // are asked before the add, the till busy until it is handed over.
    ServicePanierCaisse* panier = &panier_;
    const qint64 uid = utilisateurId();
    const std::optional<qint64> client = clientDeLaVente();
    const std::optional<qint64> contexte = contexteVenteId_;
    const std::optional<qint64> serveur = serveurId_;
    bool dansPanier = false;
    for (const LignePanier& l : vente_.lignes)
        dansPanier = dansPanier || l.codeBarre == code;
    // The add reads the screen's state in its own last message: no reload after it.
    executerEtMontrer([panier, uid, code, client, contexte, serveur, dansPanier](std::optional<EtatCaisse>& etat)
                          -> std::optional<QString> {
        EtatCaisse lu;
        if (std::optional<QString> message = panier->ajouterSiSansChoix(client, code, contexte, serveur, uid, &lu)) {
            etat = std::move(lu);
            return message;
        }
        ChoixAvantAjout c{code, {}, {}};
        // A failed lookup adds without a choice: the add's own check still applies the rules.
        try {
            const ServicePanierCaisse::ChoixProduit choix = panier->lireChoixProduit(code, !dansPanier);
            c.unites = choix.unites;
            c.complements = choix.complements;
        } catch (...) {
        }
        throw c;
    });
}

void EcranCaisse::choisirUniteVente(const QString& code, const QList<OptionUniteVente>& unites,
                                    const QList<GroupeComplements>& groupes, const QString& libelle)
{
    if (unites.isEmpty()) {
        choisirComplements(code, std::nullopt, groupes, libelle);
        return;
    }
    auto* d = new DialogueChoixUnite(unites, this);
    auto choisi = std::make_shared<bool>(false);
    connect(d, &DialogueChoixUnite::uniteChoisie, this, [this, code, groupes, libelle, choisi](qint64 id) {
        if (std::exchange(*choisi, true))
            return;
        // After this dialog has gone, so that the next one is not stacked over it.
        QTimer::singleShot(0, this, [this, code, id, groupes, libelle] { choisirComplements(code, id, groupes, libelle); });
    });
    connect(d, &QDialog::finished, this, [this, choisi] {
        if (!*choisi)
            abandonnerAjout();
    });
    d->open();
}

void EcranCaisse::choisirComplements(const QString& code, std::optional<qint64> unite, const QList<GroupeComplements>& groupes,
                                     const QString& libelle)
{
    if (groupes.isEmpty()) {
        ajouterProduit(code, {}, unite);
        return;
    }
    auto* d = new DialogueComplements(libelle, groupes, this);
    auto choisi = std::make_shared<bool>(false);
    connect(d, &DialogueComplements::complementsChoisis, this, [this, code, unite, choisi](const QList<qint64>& ids) {
        if (std::exchange(*choisi, true))
            return;
        ajouterProduit(code, ids, unite);
    });
    connect(d, &QDialog::finished, this, [this, choisi] {
        if (!*choisi)
            abandonnerAjout();
    });
    d->open();
}

void EcranCaisse::abandonnerAjout()
{
    occupe_ = false;
    appliquer();
    champCode_->setFocus();
    champActif_ = champCode_;
    viderFileTelephone();
}

std::optional<qint64> EcranCaisse::clientDeLaVente() const
{
    return modePaiement_ == u"credit" && clientCredit_ ? std::optional<qint64>(clientCredit_->id) : std::nullopt;
}

void EcranCaisse::ajouterProduit(const QString& code, const QList<qint64>& complements, std::optional<qint64> unite)
{
    occupe_ = false; // the runner takes the till again at once
    ServicePanierCaisse* panier = &panier_;
    const qint64 uid = utilisateurId();
    const std::optional<qint64> client = clientDeLaVente();
    const std::optional<qint64> contexte = contexteVenteId_;
    const std::optional<qint64> serveur = serveurId_;
    executerEtMontrer([panier, uid, code, complements, client, contexte, serveur, unite](std::optional<EtatCaisse>& etat)
                          -> std::optional<QString> {
        EtatCaisse lu;
        const QString message = panier->ajouterProduit(client, code, complements, contexte, serveur, unite, uid, &lu);
        etat = std::move(lu);
        return message;
    });
}

void EcranCaisse::modifierQuantite(qint64 ligneId, const QString& texte)
{
    bool ok = false;
    const double q = QString(texte).replace(u',', u'.').trimmed().toDouble(&ok);
    if (!ok || q <= 0) {
        message(traduire(QStringLiteral("Quantité invalide.")), true);
        remplirPanier();
        return;
    }
    ServicePanierCaisse* panier = &panier_;
    const qint64 uid = utilisateurId();
    executerEtRecharger([panier, uid, ligneId, q]() -> std::optional<QString> {
        return panier->modifierQuantite(ligneId, q, uid);
    });
}

void EcranCaisse::supprimerLigne(qint64 ligneId)
{
    ServicePanierCaisse* panier = &panier_;
    const qint64 uid = utilisateurId();
    executerEtRecharger([panier, uid, ligneId]() -> std::optional<QString> {
        if (panier->supprimerLigne(ligneId, uid))
            return traduire(QStringLiteral("Vente annulée, plus d'articles."));
        return std::nullopt;
    });
}

void EcranCaisse::touche(const QString& t)
{
    QLineEdit* champ = champActif_ && champActif_->isEnabled() ? champActif_ : champCode_;
    if (t == u"keypad_back") {
        champ->backspace();
    } else if (t == u"keypad_clear") {
        champ->clear();
    } else if (t == u"keypad_validate") {
        if (champ == champCode_ && !champCode_->text().trimmed().isEmpty()) {
            const QString code = champCode_->text();
            champCode_->clear();
            scannerCode(code);
        }
    } else if (t == u"keypad_barcode") {
        champActif_ = champCode_;
    } else {
        champ->insert(t);
    }
    champActif_->setFocus();
}

void EcranCaisse::rechercherProduit()
{
    if (occupe_ || !exigerDroit(QStringLiteral("caisse.operation")))
        return;
    auto* d = new DialogueRechercheProduit(base_, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // Each chosen product takes the barcode road in turn, once the till is free.
    connect(d, &DialogueRechercheProduit::produitsChoisis, this, [this](const QStringList& codes) {
        fileTelephone_ << codes;
        viderFileTelephone();
    });
    d->open();
}

void EcranCaisse::appliquerCodePromo()
{
    if (occupe_ || !exigerVenteEnCours())
        return;
    auto* d = new DialogueCodePromo(this, &base_);
    connect(d, &DialogueCodePromo::codeSaisi, this, [this](const QString& code) {
        ServicePanierCaisse* panier = &panier_;
        const qint64 uid = utilisateurId();
        executerEtRecharger([panier, uid, code]() -> std::optional<QString> {
            return panier->appliquerCodePromo(code, uid);
        });
    });
    d->open();
}

void EcranCaisse::mettreEnAttente()
{
    if (!exigerVenteEnCours())
        return;
    ServicePanierCaisse* panier = &panier_;
    const qint64 uid = utilisateurId();
    const qint64 id = vente_.id;
    executerEtRecharger([panier, uid, id]() -> std::optional<QString> { return panier->mettreEnAttente(uid, id); });
}

void EcranCaisse::ouvrirVentesEnAttente()
{
    if (occupe_ || !exigerDroit(QStringLiteral("ventes.reprendre")))
        return;
    auto* d = new DialogueVentesEnAttente(base_, panier_, utilisateurId(), aLeDroit(QStringLiteral("ventes.reprendre")),
                                          aLeDroit(QStringLiteral("ventes.supprimer")), codeDevise_, this);
    // Whatever the dialog did, the till reads its sale and its held sales again.
    connect(d, &QDialog::finished, this, [this] { recharger(); });
    connect(d, &QDialog::finished, this, [this] { champCode_->setFocus(); });
    d->open();
}

void EcranCaisse::annulerVenteEnCours()
{
    if (occupe_ || !exigerVenteEnCours())
        return;
    const qint64 id = vente_.id;
    auto* question = construireQuestionSuppression(this, QStringLiteral("Supprimer la vente"),
                                                   traduire(QStringLiteral("Annuler la vente en cours et vider le panier ?")));
    question->setObjectName(QStringLiteral("questionSupprimerVente"));
    connect(question, &QDialog::accepted, this, [this, id] {
        ServicePanierCaisse* panier = &panier_;
        const qint64 uid = utilisateurId();
        executerEtRecharger([panier, uid, id]() -> std::optional<QString> { return panier->annulerVente(uid, id); });
    });
    question->open();
}

void EcranCaisse::negocier(qint64 ligneId)
{
    if (occupe_)
        return;
    const bool unitaire = fonctionnalites_.venteComptoirUnitaire && aLeDroit(QStringLiteral("ventes.negociation_unitaire"));
    const bool total = fonctionnalites_.venteComptoirTotal && aLeDroit(QStringLiteral("ventes.negociation_total"));
    const auto ligne = std::find_if(vente_.lignes.cbegin(), vente_.lignes.cend(), [ligneId](const LignePanier& l) { return l.id == ligneId; });
    if (ligne == vente_.lignes.cend())
        return;
    auto* d = new DialogueNegociation(*ligne, codeDevise_, unitaire, total, this);
    connect(d, &DialogueNegociation::prixChoisi, this, [this, ligneId](const QString& mode, double prix) {
        ServicePanierCaisse* panier = &panier_;
        const qint64 uid = utilisateurId();
        executerEtRecharger([panier, uid, ligneId, mode, prix]() -> std::optional<QString> {
            return panier->negocierPrix(ligneId, mode, uid, prix);
        });
    });
    d->open();
}

void EcranCaisse::actualiserTarifs()
{
    if (!exigerVenteEnCours())
        return;
    ServicePanierCaisse* panier = &panier_;
    const qint64 uid = utilisateurId();
    executerEtRecharger([panier, uid]() -> std::optional<QString> {
        const int n = panier->actualiserTarifs(uid);
        if (n == 0)
            return traduire(QStringLiteral("Les tarifs sont déjà à jour."));
        return QString::number(n) + traduire(QStringLiteral(" article(s) actualisé(s) au tarif en vigueur."));
    });
}

void EcranCaisse::changerContexte(int index)
{
    const std::optional<qint64> id =
        index > 0 ? std::optional<qint64>(choixContexte_->itemData(index).toLongLong()) : std::nullopt;
    contexteVenteId_ = id;
    if (!session_)
        return;
    ServicePanierCaisse* panier = &panier_;
    const qint64 uid = utilisateurId();
    executerEtRecharger([panier, uid, id]() -> std::optional<QString> {
        return panier->changerContexteVente(id, std::nullopt, uid);
    });
}

void EcranCaisse::changerServeur(int index)
{
    const std::optional<qint64> id = index > 0 ? std::optional<qint64>(choixServeur_->itemData(index).toLongLong()) : std::nullopt;
    serveurId_ = id;
    if (!session_)
        return;
    ServicePanierCaisse* panier = &panier_;
    const qint64 uid = utilisateurId();
    executerEtRecharger([panier, uid, id]() -> std::optional<QString> { return panier->changerServeur(std::nullopt, id, uid); });
}

void EcranCaisse::epingler(bool estContexte, bool epingle)
{
    ServicePanierCaisse* panier = &panier_;
    const qint64 uid = utilisateurId();
    const std::optional<qint64> valeur = estContexte ? contexteVenteId_ : serveurId_;
    executerEtRecharger([panier, uid, estContexte, epingle, valeur]() -> std::optional<QString> {
        panier->garderDefautCaisse(epingle, estContexte, uid, valeur);
        if (estContexte)
            return traduire(epingle ? QStringLiteral("Contexte gardé actif.") : QStringLiteral("Contexte non gardé."));
        return traduire(epingle ? QStringLiteral("Serveur gardé actif.") : QStringLiteral("Serveur non gardé."));
    });
}

void EcranCaisse::creerPrecommande()
{
    if (occupe_ || !exigerVenteEnCours())
        return;
    ServicePanierCaisse* panier = &panier_;
    BaseDonnees* base = &base_;
    const qint64 uid = utilisateurId();
    const QString devise = codeDevise_;
    executerEtRecharger([panier, base, uid, devise]() -> std::optional<QString> {
        // The settings are read afresh: another workstation may have switched pre-orders off.
        if (!ServicePrecommandes(*base).estActivePour(QStringLiteral("standard")))
            throw ErreurMetier(traduire(QStringLiteral("Les précommandes sont désactivées pour la caisse standard.")));
        const auto [code, total] = panier->creerPrecommande(uid);
        return traduire(QStringLiteral("Précommande créée : code ")) + code + QStringLiteral(" (") + formaterMontant(double(total)) + u' ' + devise
               + traduire(QStringLiteral("). Remettez ce code au client."));
    });
}

void EcranCaisse::recupererPrecommande()
{
    if (occupe_)
        return;
    auto* d = new DialogueCodePromo(this);
    d->setObjectName(QStringLiteral("dialoguePrecommande"));
    d->definirTitre(texteCle(QStringLiteral("retrieve_preorder")));
    connect(d, &DialogueCodePromo::codeSaisi, this, [this](const QString& code) {
        ServicePanierCaisse* panier = &panier_;
        const qint64 uid = utilisateurId();
        executerEtRecharger([panier, uid, code]() -> std::optional<QString> {
            panier->recupererPrecommande(uid, code);
            return traduire(QStringLiteral("Précommande récupérée : la vente est prête à être encaissée."));
        });
    });
    d->open();
}

void EcranCaisse::afficherDernieresVentes()
{
    if (occupe_ || !exigerDroit(QStringLiteral("ventes.derniers_tickets")))
        return;
    auto* d = new DialogueDernieresVentes(base_, utilisateurId(), this);
    connect(d, &DialogueDernieresVentes::reimprimer, this, [this](qint64 id) { afficherRecu(id, false); });
    d->open();
}

// --- Payment and checkout ---

void EcranCaisse::choisirMode(const QString& mode)
{
    if (mode == u"espece") {
        reinitialiserPaiement();
        appliquer();
        champEspeces_->setFocus();
        champActif_ = champEspeces_;
        return;
    }
    if (occupe_ || !exigerVenteEnCours()) {
        appliquer();
        return;
    }
    if (mode == u"electronique")
        ouvrirPaiementElectronique();
    else
        choisirClient();
    appliquer(); // the mode buttons show the mode in force until a dialog changes it
}

void EcranCaisse::ouvrirPaiementElectronique()
{
    if (!exigerDroit(QStringLiteral("ventes.paiement_multiple")))
        return;
    BaseDonnees* base = &base_;
    executerAsync(
        this, [base] { return listerMoyensElectroniques(*base); },
        [this](const QList<MoyenPaiementCaisse>& moyens) {
            choisirPaiementsElectroniques(
                this, paiementsElectroniques_, moyens, vente_.total, [this](std::optional<QList<LignePaiement>> p) {
                    if (p) {
                        paiementsElectroniques_ = *p;
                        clientCredit_.reset();
                        modePaiement_ = p->isEmpty() ? QStringLiteral("espece") : QStringLiteral("electronique");
                        champEspeces_->clear();
                    }
                    appliquer();
                    // Cancelled, or nothing left in cash: the keyboard goes back to the barcode field.
                    QLineEdit* suite = p && champEspeces_->isVisibleTo(this) && champEspeces_->isEnabled() ? champEspeces_ : champCode_;
                    suite->setFocus();
                    champActif_ = suite;
                });
        },
        [this](std::exception_ptr e) { message(traduire(QStringLiteral("Lecture impossible : ")) + texteBrutErreur(e), true); });
}

void EcranCaisse::choisirClient()
{
    auto* d = new DialogueChoixClient(base_, this);
    connect(d, &DialogueChoixClient::clientChoisi, this, [this](const ClientCaisse& c) {
        modePaiement_ = QStringLiteral("credit");
        clientCredit_ = c;
        paiementsElectroniques_.clear();
        champEspeces_->clear();
        appliquer();
    });
    connect(d, &QDialog::finished, this, [this] {
        champCode_->setFocus();
        champActif_ = champCode_;
    });
    d->open();
}

void EcranCaisse::reinitialiserPaiement()
{
    modePaiement_ = QStringLiteral("espece");
    paiementsElectroniques_.clear();
    clientCredit_.reset();
    champEspeces_->clear();
}

void EcranCaisse::encaisser(bool conserverPrix)
{
    if (!exigerDroit(QStringLiteral("caisse.operation")))
        return;
    if (!exigerVenteEnCours() || occupe_)
        return;
    if (modePaiement_ == u"credit" && !clientCredit_) {
        message(traduire(QStringLiteral("Sélectionnez un client pour une vente à crédit.")), true);
        return;
    }
    occupe_ = true;
    appliquer();

    QString mode = QStringLiteral("Espece");
    QList<LignePaiement> paiements;
    std::optional<qint64> client;
    if (modePaiement_ == u"electronique") {
        mode = QStringLiteral("Electronique");
        paiements = paiementsElectroniques_;
        if (montantRecu() > 0)
            paiements.append({QStringLiteral("Espèce"), montantRecu()});
    } else if (modePaiement_ == u"credit") {
        mode = QStringLiteral("Credit");
        client = clientCredit_->id;
    }
    const QString montantTexte = champEspeces_->text();
    const qint64 uid = utilisateurId();
    BaseDonnees* base = &base_;
    StockageSecurise* stockage = options_.stockage;
    const DelaisFne delais = options_.delaisFne;
    struct Sortie {
        std::optional<ResultatEncaissement> succes;
        std::optional<ErreurPrixModifies> prix;
        std::exception_ptr erreur;
        EtatCaisse donnees;
    };
    executerAsync(
        this,
        [=]() {
            Sortie s;
            try {
                ResultatEncaissement r;
                OptionsValidation o;
                o.conserverPrix = conserverPrix;
                r.validation = ServiceValidationVenteCaisse(*base).validerVente(client, montantTexte, mode, paiements, uid, o);
                // The sale is committed: nothing below may undo it.
                StockageMemoire sansPoste;
                const ParametresApi parametres = DepotParametresApi(stockage ? *stockage : sansPoste).charger();
                r.certification = ServiceFne(*base, parametres, envoiJsonFne(delais)).certifierSiAuto(r.validation.venteId, uid);
                s.succes = std::move(r);
            } catch (const ErreurPrixModifies& e) {
                s.prix = e;
            } catch (...) {
                s.erreur = std::current_exception();
            }
            try {
                s.donnees = lireEtatCaisse(*base, uid);
            } catch (...) {
                if (!s.erreur && !s.succes)
                    s.erreur = std::current_exception();
            }
            return s;
        },
        [this](const Sortie& s) {
            occupe_ = false;
            prendre(s.donnees);
            if (s.succes) {
                reinitialiserPaiement();
                const ResultatEncaissement& r = *s.succes;
                message(traduire(QStringLiteral("Vente validée.")));
                if (r.certification && r.certification->statut != u"succes"
                    && !r.certification->messageErreur.value_or(QString()).contains(u"pas configurée"))
                    message(traduire(QStringLiteral("Vente validée, mais la certification FNE a échoué : "))
                                + r.certification->messageErreur.value_or(
                                    r.certification->codeErreur.value_or(QStringLiteral("erreur inconnue")))
                                + traduire(QStringLiteral(". Réessayez depuis « Ventes ».")),
                            true);
                if (r.validation.erreurComptable)
                    message(avertissementComptable(*r.validation.erreurComptable), true);
                // The cashier goes on with the next customer while the receipt is built.
                afficherRecu(r.validation.venteId, true);
            } else if (s.prix) {
                auto* d = new DialoguePrixModifies(s.prix->lignes, codeDevise_, this);
                connect(d, &DialoguePrixModifies::conserver, this, [this] { encaisser(true); });
                connect(d, &DialoguePrixModifies::actualiser, this, [this] { actualiserTarifs(); });
                d->open();
            } else if (s.erreur) {
                message(texteErreur(s.erreur), true);
            }
            chargement_ = false;
            appliquer();
            champCode_->setFocus();
            champActif_ = champCode_;
            Q_EMIT recharge();
            viderFileTelephone();
        },
        [this](std::exception_ptr e) {
            occupe_ = false;
            message(texteErreur(e), true);
            appliquer();
            Q_EMIT recharge();
        });
}

// --- Receipt ---

void EcranCaisse::apercuVenteEnCours()
{
    if (occupe_ || !exigerVenteEnCours())
        return;
    afficherRecu(vente_.id, true);
}

void EcranCaisse::ouvrirApercuRecu(const QString& titre, const QString& nom, const QByteArray& pdf,
                                   const std::optional<DonneesRecu>& donnees)
{
    auto* apercu = new ApercuPdf(this, titre, nom, pdf);
    if (donnees) {
        FormatRecu f;
        f.codeDevise = codeDevise_;
        apercu->definirImpression([d = *donnees, f](QPrinter& imprimante) { imprimerRecu(imprimante, d, f); });
    }
    apercu->open();
}

void EcranCaisse::afficherRecu(qint64 venteId, bool original)
{
    BaseDonnees* base = &base_;
    const auto u = EtatSession::instance().utilisateur();
    const QString caissier = u ? u->nom : QString();
    const QString devise = codeDevise_;
    ++recusEnCours_;
    executerAsync(
        this,
        [=] {
            const DonneesRecu d = ServiceRecu(*base).chargerDonnees(venteId, caissier, original);
            FormatRecu f;
            f.codeDevise = devise;
            return std::make_pair(d, genererPdfRecu(d, f));
        },
        [this](const std::pair<DonneesRecu, QByteArray>& r) {
            --recusEnCours_;
            dernierRecu_ = r.second;
            Q_EMIT recuPret(r.second);
            if (options_.apercuRecu)
                ouvrirApercuRecu(traduire(QStringLiteral("Ticket ")) + r.first.numTicket, nomFichierRecu(r.first), r.second, r.first);
        },
        [this](std::exception_ptr e) {
            --recusEnCours_;
            message(traduire(QStringLiteral("Reçu indisponible : ")) + texteBrutErreur(e), true);
        });
}

// --- Drawer, calculator, navigation ---

void EcranCaisse::ouvrirTiroir()
{
    if (occupe_ || !exigerDroit(QStringLiteral("ventes.tiroir")))
        return;
    if (!options_.stockage) {
        message(traduire(QStringLiteral("Aucune imprimante de tiroir-caisse n'est configurée sur ce poste.")), true);
        return;
    }
    auto service = std::make_shared<ServiceTiroirCaisse>(base_, *options_.stockage, options_.impression);
    if (!service->lireImprimante()) {
        const auto valeurs = ouvrirFormulaire(
            this, traduire(QStringLiteral("Imprimante du tiroir-caisse")),
            {ChampFormulaire{.cle = QStringLiteral("n"),
                             .libelle = QStringLiteral("Nom de l'imprimante (celle qui commande le tiroir)"),
                             .requis = true}});
        if (!valeurs)
            return;
        try {
            service->enregistrerImprimante(valeurs->value(QStringLiteral("n")).value_or(QString()));
        } catch (const ErreurMetier& e) {
            message(e.message(), true);
            return;
        }
    }
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("confirmationTiroir"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(QStringLiteral("Ouvrir le tiroir-caisse ?")));
    d->definirContenu(new QLabel(traduire(QStringLiteral("L'ouverture sans vente est tracée dans le journal d'audit."))));
    auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")));
    auto* ouvrir = new QPushButton(traduire(QStringLiteral("Ouvrir")));
    ouvrir->setObjectName(QStringLiteral("ouvrirTiroir"));
    definirRoleBouton(ouvrir, RoleBouton::Plein);
    connect(annuler, &QPushButton::clicked, d, &QDialog::reject);
    connect(ouvrir, &QPushButton::clicked, d, &QDialog::accept);
    d->definirActions({annuler, ouvrir});
    const qint64 uid = utilisateurId();
    connect(d, &QDialog::accepted, this, [this, service, uid] {
        executerAction(this, [service, uid] { return service->ouvrir(uid); });
    });
    d->open();
}

void EcranCaisse::ouvrirCalculatrice()
{
    auto* d = new DialogueCalculatrice(this);
    connect(d, &QDialog::finished, this, [this] {
        if (champCode_->isEnabled())
            champCode_->setFocus();
    });
    d->open();
}

void EcranCaisse::choisirLangue(const QString& code)
{
    LangueInterface::instance().changer(code);
}

void EcranCaisse::definirNavigation(std::function<bool(const QString&)> naviguer)
{
    options_.naviguer = std::move(naviguer);
    if (!chargement_)
        appliquer();
}

void EcranCaisse::naviguer(const QString& cle)
{
    if (options_.naviguer)
        options_.naviguer(cle);
}

// --- Lock ---

void EcranCaisse::initialiserVerrou()
{
    // Opening the till never lifts a lock: a locked session asks for the password.
    BaseDonnees* base = &base_;
    const bool delaiImpose = options_.delaiInactiviteMs.has_value();
    executerAsync(
        this,
        [base, delaiImpose] {
            std::tuple<int, QString, bool> r{30, QStringLiteral("FCFA"), false};
            try {
                if (!delaiImpose)
                    std::get<0>(r) = ServiceVerrouillageCaisse(*base).lireDelaiInactivite();
            } catch (...) {
            }
            try {
                std::get<1>(r) = lireDeviseMagasin(*base);
                std::get<2>(r) = ServicePrecommandes(*base).estActivePour(QStringLiteral("standard"));
            } catch (...) {
            }
            return r;
        },
        [this](const std::tuple<int, QString, bool>& r) {
            delaiInactiviteMs_ = options_.delaiInactiviteMs.value_or(std::get<0>(r) * 60000);
            if (!std::get<1>(r).isEmpty()) {
                codeDevise_ = std::get<1>(r);
                if (devise_)
                    devise_->setText(codeDevise_);
            }
            precommandeActive_ = std::get<2>(r);
            connect(this, &EcranCaisse::recharge, this, [this] {
                if (minuterieVerrou_)
                    return;
                rafraichirVerrou();
                minuterieVerrou_ = new QTimer(this);
                connect(minuterieVerrou_, &QTimer::timeout, this, [this] { rafraichirVerrou(); });
                minuterieVerrou_->start(options_.intervalleVerrouMs);
                minuterieInactivite_ = new QTimer(this);
                connect(minuterieInactivite_, &QTimer::timeout, this, [this] { verifierInactivite(); });
                minuterieInactivite_->start(options_.intervalleInactiviteMs);
            }, Qt::SingleShotConnection);
            recharger();
        },
        [](std::exception_ptr) {});
}

void EcranCaisse::rafraichirVerrou()
{
    BaseDonnees* base = &base_;
    const qint64 uid = utilisateurId();
    executerAsync(
        this, [base, uid] { return ServiceVerrouillageCaisse(*base).estVerrouillee(uid); },
        [this](bool verrou) {
            if (verrou != verrouillee_) {
                verrouillee_ = verrou;
                appliquer();
            }
            if (verrou && !dialogueVerrou_)
                afficherDialogueDeverrouillage();
            else if (!verrou && dialogueVerrou_) {
                dialogueVerrou_->setProperty("libre", true);
                dialogueVerrou_->accept();
            }
        },
        [](std::exception_ptr) {});
}

void EcranCaisse::verifierInactivite()
{
    if (verrouillee_ || !session_)
        return;
    if (derniereActivite_.msecsTo(QDateTime::currentDateTimeUtc()) < delaiInactiviteMs_)
        return;
    BaseDonnees* base = &base_;
    const qint64 uid = utilisateurId();
    executerAsync(
        this, [base, uid] { ServiceVerrouillageCaisse(*base).verrouiller(uid, std::nullopt, true); },
        [this] { rafraichirVerrou(); }, [](std::exception_ptr) {});
}

void EcranCaisse::verrouillerManuellement()
{
    if (occupe_)
        return;
    auto* d = new DialogueMotDePasse(traduire(QStringLiteral("Verrouiller la session")), traduire(QStringLiteral("Verrouiller")),
                                     false, this);
    d->setObjectName(QStringLiteral("dialogueVerrouiller"));
    connect(d, &DialogueMotDePasse::valide, this, [this, d](const QString& mot) {
        d->accept();
        BaseDonnees* base = &base_;
        const qint64 uid = utilisateurId();
        executerAsync(
            this, [base, uid, mot] { ServiceVerrouillageCaisse(*base).verrouiller(uid, mot); },
            [this] { rafraichirVerrou(); },
            [this](std::exception_ptr e) {
                bool metier = false;
                const QString t = texteBrutErreur(e, &metier);
                if (metier)
                    message(t, true);
            });
    });
    d->open();
}

void EcranCaisse::afficherDialogueDeverrouillage()
{
    const auto u = EtatSession::instance().utilisateur();
    auto* d = new DialogueMotDePasse(traduire(QStringLiteral("Caisse verrouillée")), traduire(QStringLiteral("Déverrouiller")),
                                     true, this);
    d->setObjectName(QStringLiteral("dialogueDeverrouillage"));
    d->definirTexte(traduire(QStringLiteral("Session de ")) + (u ? u->nomComplet() : QString())
                    + traduire(QStringLiteral(". Saisissez votre mot de passe pour continuer.")));
    dialogueVerrou_ = d;
    connect(d, &DialogueMotDePasse::valide, this, [this, d](const QString& mot) {
        if (d->occupe())
            return;
        d->definirOccupe(true);
        BaseDonnees* base = &base_;
        const qint64 uid = utilisateurId();
        QPointer<DialogueMotDePasse> garde(d);
        executerAsync(
            this, [base, uid, mot] { ServiceVerrouillageCaisse(*base).deverrouiller(uid, mot); },
            [garde] {
                if (garde) {
                    garde->setProperty("libre", true);
                    garde->accept();
                }
            },
            [garde](std::exception_ptr e) {
                if (!garde)
                    return;
                garde->definirOccupe(false);
                garde->definirErreur(texteErreur(e));
            });
    });
    connect(d, &QDialog::finished, this, [this] {
        noterActivite();
        verrouillee_ = false;
        appliquer();
        recharger();
    });
    d->open();
}

// --- Phone scanner ---

void EcranCaisse::demarrerScannerDistant()
{
    if (!aLeDroit(QStringLiteral("scanner.distant")) || !options_.stockage)
        return;
    ServiceScannerDistant& s = ServiceScannerDistant::instance(*options_.stockage);
    try {
        if (!s.portEcoute() && s.activationEnregistree())
            s.demarrer();
    } catch (...) {
    }
    abonnementScanner_ = connect(&s, &ServiceScannerDistant::codeRecu, this, &EcranCaisse::codeTelephone);
    fileTelephone_ << s.prendreCodesRecents();
    viderFileTelephone();
}

void EcranCaisse::codeTelephone(const QString& code)
{
    fileTelephone_.append(code);
    viderFileTelephone();
}

void EcranCaisse::viderFileTelephone()
{
    // A phone code is answered as accepted at once: it waits here until the till is free.
    while (!occupe_ && !chargement_ && !fileTelephone_.isEmpty())
        scannerCode(fileTelephone_.takeFirst());
}
