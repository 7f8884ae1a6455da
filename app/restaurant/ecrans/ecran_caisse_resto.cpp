#include "restaurant/ecrans/ecran_caisse_resto.h"

#include <future>
#include "settings/services/service_precommandes.h"

#include "catalogue/services/service_complements.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "accounting/ecrans/outils_ecrans_comptables.h"
#include "kit/composants/retour_coquille.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/session/stockage_securise.h"
#include "core/langue/traduction.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/langue_interface.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/session/stockage_securise.h"
#include "core/langue/traduction.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/menu_langue.h"
#include "kit/composants/style_application.h"
#include "restaurant/ecrans/ecran_commandes_clients.h"
#include "restaurant/services/service_avoirs_resto.h"
#include "restaurant/services/service_commandes_clients.h"
#include "restaurant/services/service_compositions.h"
#include "restaurant/services/service_tables.h"
#include "restaurant/services/ticket_cuisine_pdf.h"
#include "kit/documents/resultat_rapport.h"
#include "settings/services/parametres_api.h"
#include "settings/services/parametres_api.h"
#include "till/ecrans/dialogues_caisse.h"
#include "till/journees/services/service_journees.h"
#include "till/journees/services/service_sessions_caisse.h"
#include "till/services/document_recu.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/service_recu.h"
#include "till/services/service_verrouillage_caisse.h"

#include <QShortcut>
#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString montantCaisse(double v)
{
    return formaterMontant(v) + u' ' + ContexteDevises::instance().codeBase();
}

QColor couleurStatutTable(const QString& s)
{
    if (s == u"libre")
        return QColor(0x4C, 0xAF, 0x50);
    if (s == u"occupee")
        return QColor(0xFF, 0x98, 0x00);
    if (s == u"en_preparation")
        return QColor(0xFF, 0x57, 0x22);
    if (s == u"prete")
        return QColor(0x21, 0x96, 0xF3);
    if (s == u"servie" || s == u"partiellement_servie")
        return QColor(0x00, 0x96, 0x88);
    if (s == u"a_encaisser")
        return QColor(0x9C, 0x27, 0xB0);
    if (s == u"inactive" || s == u"fusionnee")
        return QColor(0x9E, 0x9E, 0x9E);
    return QColor(0x60, 0x7D, 0x8B);
}

QString refusDroitTexte()
{
    return traduire(QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
}

OptionsChamp numerique(bool focus = false)
{
    OptionsChamp o;
    o.numerique = true;
    o.focus = focus;
    return o;
}

QString nomTable(const TableResto& t)
{
    return t.nom && !t.nom->isEmpty() ? *t.nom : traduire(QStringLiteral("Table ")) + t.numeroTable;
}

QIcon iconeCloche(const QColor& c)
{
    return iconeTraces(R"(<path d="M6 16V11a6 6 0 0 1 12 0v5l2 2H4z"/><path d="M10 20a2 2 0 0 0 4 0"/>)", c);
}

QIcon iconeEpingle(const QColor& c)
{
    return iconeTraces(R"(<path d="M9 3h6l-1 6 3 3v2H7v-2l3-3z"/><path d="M12 14v7"/>)", c);
}

// A stock or a component's quantity, as the interface writes quantities.
QString nombreFiche(double v)
{
    return formaterQuantiteAffichee(v);
}

QLabel* texteFiche(const QString& texte, bool erreur = false)
{
    auto* l = new QLabel(texte);
    l->setWordWrap(true);
    if (erreur)
        l->setStyleSheet(QStringLiteral("color:%1;").arg(paletteCorvelle().erreur.name()));
    return l;
}

// What one payment brings back to the screen.
struct SortiePaiement {
    ResultatValidation validation;
    std::optional<CertificationFne> certification;
    QByteArray recu;
    QString erreurRecu;
};

} // namespace

EcranCaisseResto::EcranCaisseResto(BaseDonnees& base, OptionsEcranCaisseResto options, QWidget* parent)
    : OngletParametres(parent), base_(base), options_(options), service_(base)
{
    setObjectName(QStringLiteral("ecranCaisseResto"));
    definirLecture([b = &base_, u = utilisateur()] { return lire(*b, u); },
        [this](Donnees d) { prendre(std::move(d)); });
    // Every text of the till follows the interface language.
    connect(&LangueInterface::instance(), &LangueInterface::changee, this, [this] { recharger(); });
    rafraichissement_ = new QTimer(this);
    rafraichissement_->setInterval(options_.intervalleRafraichissementMs);
    connect(rafraichissement_, &QTimer::timeout, this, [this] {
        if (!occupe_ && isVisible())
            recharger();
    });
    rafraichissement_->start();
    qApp->installEventFilter(this);
    // The lock guard starts with the screen; opening the till never lifts a lock.
    BaseDonnees* b = &base_;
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
    if (donnees_.commande.id)
        serveurChoisi_ = donnees_.commande.serveurId;
    else if (garderServeur_)
        serveurChoisi_ = donnees_.serveurGarde.second;
    occupe_ = false;
}

EcranCaisseResto::Donnees EcranCaisseResto::lire(BaseDonnees& base, qint64 u, bool apresAjout)
{
    // Other modules' reads and the products go at once, each on its own pooled connection; the till's own in one message meanwhile.
    const auto enParallele = [](auto f) { return std::async(std::launch::async, std::move(f)); };
    auto serveurs = enParallele([&] { return ServicePanierCaisse(base).listerUtilisateursActifs(); });
    auto fonctionnalites = enParallele([&] { return ServiceParametresCaisse(base).chargerFonctionnalites(true); });
    // No action changes them: read beside the rest, they need not wait for an addition.
    auto produits = enParallele([&] { return ServiceCaisseResto(base).listerProduits(); });
    EtatCaisseResto e;
    std::exception_ptr erreur;
    try {
        e = ServiceCaisseResto(base).lireEtat(u, apresAjout);
    } catch (...) {
        erreur = std::current_exception();
    }
    // Every read is waited for, even when the first error is thrown.
    serveurs.wait(), fonctionnalites.wait(), produits.wait();
    if (erreur)
        std::rethrow_exception(erreur);
    Donnees d;
    static_cast<EtatCaisseResto&>(d) = std::move(e);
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
        derniereActivite_ = QDateTime::currentDateTimeUtc();
        break;
    default:
        break;
    }
    return OngletParametres::eventFilter(objet, evenement);
}

void EcranCaisseResto::rafraichirVerrou()
{
    BaseDonnees* b = &base_;
    executerAsync(
        this, [b, u = utilisateur()] { return ServiceVerrouillageCaisse(*b, QStringLiteral("resto")).estVerrouillee(u); },
        [this](bool verrou) {
            verrouillee_ = verrou;
            if (verrou && !dialogueVerrou_)
                afficherDialogueDeverrouillage();
            else if (!verrou && dialogueVerrou_) {
                dialogueVerrou_->setProperty("libre", true);
                dialogueVerrou_->accept();
            }
        },
        [](std::exception_ptr) {});
}

void EcranCaisseResto::verifierInactivite()
{
    if (verrouillee_ || !donnees_.session)
        return;
    if (derniereActivite_.msecsTo(QDateTime::currentDateTimeUtc()) < delaiInactiviteMs_)
        return;
    BaseDonnees* b = &base_;
    executerAsync(
        this, [b, u = utilisateur()] { ServiceVerrouillageCaisse(*b, QStringLiteral("resto")).verrouiller(u, std::nullopt, true); },
        [this] { rafraichirVerrou(); }, [](std::exception_ptr) {});
}

void EcranCaisseResto::verrouillerManuellement()
{
    auto* d = new DialogueMotDePasse(traduire(QStringLiteral("Verrouiller la session")), traduire(QStringLiteral("Verrouiller")), false,
                                     this);
    d->setObjectName(QStringLiteral("dialogueVerrouiller"));
    connect(d, &DialogueMotDePasse::valide, this, [this, d](const QString& mot) {
        d->accept();
        BaseDonnees* b = &base_;
        executerAsync(
            this, [b, u = utilisateur(), mot] { ServiceVerrouillageCaisse(*b, QStringLiteral("resto")).verrouiller(u, mot); },
            [this] { rafraichirVerrou(); }, [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
    });
    d->open();
}

void EcranCaisseResto::afficherDialogueDeverrouillage()
{
    const auto u = EtatSession::instance().utilisateur();
    auto* d = new DialogueMotDePasse(traduire(QStringLiteral("Caisse verrouillée")), traduire(QStringLiteral("Déverrouiller")), true, this);
    d->setObjectName(QStringLiteral("dialogueDeverrouillage"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTexte(traduire(QStringLiteral("Session de ")) + (u ? u->nomComplet() : QString())
                    + traduire(QStringLiteral(". Saisissez votre mot de passe pour continuer.")));
    dialogueVerrou_ = d;
    connect(d, &DialogueMotDePasse::valide, this, [this, d](const QString& mot) {
        if (d->occupe())
            return;
        d->definirOccupe(true);
        BaseDonnees* b = &base_;
        QPointer<DialogueMotDePasse> garde(d);
        executerAsync(
            this, [b, u = utilisateur(), mot] { ServiceVerrouillageCaisse(*b, QStringLiteral("resto")).deverrouiller(u, mot); },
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
        derniereActivite_ = QDateTime::currentDateTimeUtc();
        verrouillee_ = false;
        recharger();
    });
    d->open();
}

qint64 EcranCaisseResto::utilisateur() const
{
    return utilisateurCourant().id;
}

void EcranCaisseResto::executer(std::function<QString()> action, std::function<void()> ensuite)
{
    occupe_ = true;
    executerAsync(
        this, std::move(action),
        [this, ensuite = std::move(ensuite)](const QString& message) {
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
    if (!donnees_.session)
        return construirePorte();
    auto* page = new QWidget();
    auto* colonne = colonnePage(page, 8);
    // Top bar.
    auto* barre = new QHBoxLayout();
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
    auto* badge = new QLabel(QString::number(attenteClients), cloche);
    badge->setObjectName(QStringLiteral("badgeCommandesClients"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->setStyleSheet(QStringLiteral("QLabel{background:%1;color:white;border-radius:8px;font-size:10px;font-weight:bold;padding:0 4px;}")
                             .arg(paletteCorvelle().erreur.name()));
    badge->adjustSize();
    badge->setFixedSize(std::max(16, badge->sizeHint().width()), 16);
    badge->move(cloche->width() - badge->width(), 0);
    badge->setVisible(attenteClients > 0);
    barre->addWidget(cloche);
    colonne->addLayout(barre);

    auto* corps = new QHBoxLayout();
    corps->addWidget(construireGrille(), 3);
    corps->addWidget(construirePanneau(), 2);
    colonne->addLayout(corps, 1);
    return page;
}

QWidget* EcranCaisseResto::construirePorte()
{
    auto* page = new QWidget();
    auto* colonne = colonnePage(page, 12);
    colonne->addStretch(1);
    auto* titre = new QLabel(traduire(QStringLiteral("Aucune session de caisse restaurant ouverte pour vous.")));
    QFont f = titre->font();
    f.setPointSize(16);
    f.setBold(true);
    titre->setFont(f);
    titre->setAlignment(Qt::AlignCenter);
    colonne->addWidget(titre);
    auto* ouvrir = bouton(traduire(QStringLiteral("Ouvrir la session")), RoleBouton::Plein, [this] { ouvrirSession(); });
    ouvrir->setObjectName(QStringLiteral("boutonOuvrirSession"));
    ouvrir->setEnabled(!occupe_);
    colonne->addWidget(ouvrir, 0, Qt::AlignHCenter);
    auto* retour = boutonRetourCoquille(this);
    colonne->addWidget(retour, 0, Qt::AlignHCenter);
    // Escape goes back, as from the shop till's gate.
    auto* echap = new QShortcut(QKeySequence(Qt::Key_Escape), page, nullptr, nullptr, Qt::WindowShortcut);
    connect(echap, &QShortcut::activated, retour, &QPushButton::click);
    colonne->addStretch(2);
    return page;
}

QWidget* EcranCaisseResto::construireGrille()
{
    // Three hundred buttons cost more than the reads: kept while what they show is the same.
    QStringList cle{LangueInterface::instance().code(), ContexteDevises::instance().codeBase(),
                    QString::number(donnees_.session->verrouillee)};
    for (const ProduitResto& p : donnees_.produits)
        cle << QString::number(p.id) << p.libelle << QString::number(p.prix, 'g', 17) << p.categorie << p.typeProduit;
    if (cadreGrille_ && cle == cleGrille_)
        return cadreGrille_;
    cleGrille_ = cle;
    auto* cadre = new QWidget();
    cadreGrille_ = cadre;
    auto* l = new QVBoxLayout(cadre);
    l->setContentsMargins(0, 0, 0, 0);
    auto* recherche = new QLineEdit(recherche_);
    recherche->setObjectName(QStringLiteral("rechercheProduit"));
    recherche->setPlaceholderText(texteCle(QStringLiteral("search_dish")));
    recherche->setClearButtonEnabled(true);
    l->addWidget(recherche);
    auto* zone = new QScrollArea();
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    auto* grille = new QWidget();
    grille->setObjectName(QStringLiteral("grilleProduits"));
    auto* g = new QGridLayout(grille);
    g->setSpacing(8);
    int n = 0;
    for (const ProduitResto& p : donnees_.produits) {
        auto* b = new QPushButton(p.libelle + u'\n' + montantCaisse(p.prix));
        b->setObjectName(QStringLiteral("produit_%1").arg(p.id));
        b->setMinimumSize(130, 70);
        b->setMaximumWidth(220);
        // Room for the name and the price under the information button.
        b->setStyleSheet(QStringLiteral("QPushButton{min-height:80px;border-radius:12px;}"));
        b->setProperty("recherche", p.libelle + u' ' + p.categorie);
        b->setEnabled(!donnees_.session->verrouillee);
        connect(b, &QPushButton::clicked, this, [this, p] { ajouterDepuisGrille(p); });
        auto* info = new QToolButton(b);
        info->setObjectName(QStringLiteral("composition_%1").arg(p.id));
        info->setText(QStringLiteral("i"));
        info->setToolTip(texteCle(QStringLiteral("composition")));
        info->setFixedSize(26, 26);
        info->setCursor(Qt::PointingHandCursor);
        info->setStyleSheet(QStringLiteral("QToolButton{background:#795548;color:white;border:none;border-radius:13px;font-weight:bold;}"));
        connect(info, &QToolButton::clicked, this, [this, p] { afficherComposition(p.id, p.libelle); });
        auto* coin = new QHBoxLayout(b);
        coin->setSizeConstraint(QLayout::SetNoConstraint);
        coin->setContentsMargins(0, 3, 3, 0);
        coin->addStretch(1);
        coin->addWidget(info, 0, Qt::AlignTop);
        b->setMinimumSize(130, 70);
        g->addWidget(b, n / 4, n % 4);
        ++n;
    }
    if (n == 0)
        g->addWidget(new QLabel(texteCle(QStringLiteral("no_product"))), 0, 0);
    g->setRowStretch(n / 4 + 1, 1);
    g->setColumnStretch(4, 1);
    zone->setWidget(grille);
    l->addWidget(zone, 1);
    connect(recherche, &QLineEdit::textChanged, grille, [this, grille](const QString& t) {
        recherche_ = t;
        for (auto* b : grille->findChildren<QPushButton*>())
            b->setVisible(t.trimmed().isEmpty() || b->property("recherche").toString().contains(t.trimmed(), Qt::CaseInsensitive));
    });
    if (!recherche_.isEmpty())
        Q_EMIT recherche->textChanged(recherche_);
    grille_ = grille;
    return cadre;
}

QWidget* EcranCaisseResto::construirePanneau()
{
    const CommandeResto& c = donnees_.commande;
    auto* panneau = new QWidget();
    panneau->setObjectName(QStringLiteral("panneauCommande"));
    auto* l = new QVBoxLayout(panneau);
    l->setContentsMargins(0, 0, 0, 0);
    auto* titre = new QLabel(texteCle(QStringLiteral("current_order")));
    QFont f = titre->font();
    f.setBold(true);
    f.setPointSize(14);
    titre->setFont(f);
    l->addWidget(titre);
    QString table = !c.id            ? traduire(QStringLiteral("Aucune table"))
                    : c.numeroTable ? traduire(QStringLiteral("Table ")) + *c.numeroTable
                                    : traduire(QStringLiteral("À emporter"));
    if (!c.id && tableChoisie_) {
        for (const TableResto& t : donnees_.tables)
            if (t.id == *tableChoisie_)
                table = traduire(QStringLiteral("Table ")) + t.numeroTable;
    }
    QString entete = c.id ? c.numvente + QStringLiteral(" — ") + table : table;
    if (c.statutCuisine)
        entete += QStringLiteral(" • ") + traduire(libelleStatutTable(*c.statutCuisine));
    auto* sous = new QLabel(entete);
    sous->setObjectName(QStringLiteral("enteteCommande"));
    l->addWidget(sous);
    if (donnees_.fonctionnalites.afficherServeurResto)
        l->addWidget(construireRangeeServeur());

    if (c.lignes.isEmpty()) {
        auto* vide = new QLabel(texteCle(QStringLiteral("empty_cart")) + u'\n' + texteCle(QStringLiteral("select_dishes")));
        vide->setObjectName(QStringLiteral("panierVide"));
        vide->setAlignment(Qt::AlignCenter);
        l->addWidget(vide, 1);
    } else {
        auto* zone = new QScrollArea();
        zone->setWidgetResizable(true);
        zone->setFrameShape(QFrame::NoFrame);
        auto* lignes = new QWidget();
        auto* ll = new QVBoxLayout(lignes);
        for (const LigneCommandeResto& x : c.lignes) {
            QList<QWidget*> actions;
            if (!x.envoyeeCuisine) {
                auto* moins = bouton(QStringLiteral("−"), RoleBouton::Texte, [this, x] { changerQuantite(x, -1); });
                moins->setObjectName(QStringLiteral("moins"));
                moins->setEnabled(x.quantite > 1);
                auto* plus = bouton(QStringLiteral("+"), RoleBouton::Texte, [this, x] { changerQuantite(x, 1); });
                plus->setObjectName(QStringLiteral("plus"));
                actions << moins << plus;
            } else if (!x.servie) {
                auto* servi = boutonIcone(iconeKit(IconeKit::Valide), texteCle(QStringLiteral("mark_served")),
                                          [this, x] { marquerLigneServie(x); });
                servi->setObjectName(QStringLiteral("marquerServi"));
                actions << servi;
            }
            auto* annuler = boutonIcone(iconeKit(IconeKit::Supprimer), texteCle(QStringLiteral("cancel")), [this, x] { demanderAnnulation(x); });
            annuler->setObjectName(QStringLiteral("annulerLigne"));
            actions << annuler;
            for (QWidget* a : actions)
                a->setEnabled(a->isEnabled() && !occupe_);
            QString etat = formaterQuantiteAffichee(x.quantite) + QStringLiteral(" × ") + montantCaisse(x.prixUnitaire);
            if (x.servie)
                etat += QStringLiteral(" • ") + texteCle(QStringLiteral("served"));
            else if (x.envoyeeCuisine)
                etat += QStringLiteral(" • ") + texteCle(QStringLiteral("in_kitchen"));
            auto* ligne = ligneReglage(nullptr, x.libelle + QStringLiteral("  ") + montantCaisse(x.total), etat, actions);
            ligne->setObjectName(QStringLiteral("ligneCommande"));
            ll->addWidget(ligne);
        }
        ll->addStretch(1);
        zone->setWidget(lignes);
        l->addWidget(zone, 1);
    }
    const bool sousTotal = c.id && (donnees_.sousTotaux.first != 0 || donnees_.sousTotaux.second != 0);
    l->addWidget(new QLabel(texteCle(QStringLiteral("subtotal_ht")) + QStringLiteral(" : ")
                            + montantCaisse(sousTotal ? donnees_.sousTotaux.first : c.total)));
    l->addWidget(new QLabel(texteCle(QStringLiteral("vat")) + QStringLiteral(" : ") + montantCaisse(sousTotal ? donnees_.sousTotaux.second : 0)));
    auto* total = new QLabel(texteCle(QStringLiteral("total_ttc_caps")) + QStringLiteral(" : ") + montantCaisse(c.total));
    total->setObjectName(QStringLiteral("totalCommande"));
    QFont ft = total->font();
    ft.setBold(true);
    ft.setPointSize(14);
    total->setFont(ft);
    l->addWidget(total);

    auto* rangeeBoutons = new QHBoxLayout();
    auto* cuisine = bouton(texteCle(QStringLiteral("send_kitchen")), RoleBouton::Tonal, [this] { envoyerEnCuisine(); });
    cuisine->setObjectName(QStringLiteral("boutonCuisine"));
    cuisine->setEnabled(!occupe_ && c.id);
    rangeeBoutons->addWidget(cuisine);
    auto* actions = bouton(texteCle(QStringLiteral("actions")), RoleBouton::Contour, {});
    actions->setObjectName(QStringLiteral("boutonActions"));
    connect(actions, &QPushButton::clicked, this, &EcranCaisseResto::ouvrirMenuActions);
    actions->setEnabled(!occupe_);
    rangeeBoutons->addWidget(actions);
    l->addLayout(rangeeBoutons);
    auto* payer = bouton(texteCle(QStringLiteral("proceed_payment")).toUpper(), RoleBouton::Plein, [this] { ouvrirPaiement(); });
    payer->setObjectName(QStringLiteral("boutonPaiement"));
    payer->setEnabled(!occupe_ && c.id && !c.lignes.isEmpty());
    l->addWidget(payer);
    return panneau;
}

DialogueAlerte* EcranCaisseResto::construireMenuActions()
{
    const CommandeResto& c = donnees_.commande;
    const QString s = c.statutCuisine.value_or(QString());
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("menuActions"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(QStringLiteral("… ") + texteCle(QStringLiteral("actions")));
    auto* corps = new QWidget();
    auto* l = new QVBoxLayout(corps);
    QGridLayout* grille = nullptr;
    int n = 0;
    const auto section = [&](const QString& titre) {
        auto* t = new QLabel(traduire(titre));
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        l->addWidget(t);
        grille = new QGridLayout();
        grille->setHorizontalSpacing(8);
        l->addLayout(grille);
        n = 0;
    };
    const auto entree = [&](const QString& cle, const QString& texte, bool actif, std::optional<IconeKit> ic = std::nullopt,
                            bool rouge = false) {
        auto* b = new QPushButton(texte);
        b->setObjectName(cle);
        definirRoleBouton(b, RoleBouton::Contour);
        b->setMinimumHeight(44);
        if (ic)
            b->setIcon(iconeKit(*ic, rouge ? couleurErreur() : QColor()));
        if (rouge)
            definirDestructif(b, true);
        b->setEnabled(actif && !occupe_);
        connect(b, &QPushButton::clicked, d, [d, cle] {
            d->setProperty("cle", cle);
            d->accept();
        });
        grille->addWidget(b, n / 2, n % 2);
        ++n;
    };
    section(QStringLiteral("Commande"));
    entree(QStringLiteral("cuisine"), texteCle(QStringLiteral("send_kitchen")), c.id != 0);
    if (donnees_.fonctionnalites.miseAttente)
        entree(QStringLiteral("attente"), texteCle(QStringLiteral("put_on_hold")), c.id != 0, IconeKit::Pause);
    if (donnees_.fonctionnalites.supprimeVente)
        entree(QStringLiteral("supprimer"), texteCle(QStringLiteral("delete")), c.id != 0, IconeKit::Supprimer, true);
    section(QStringLiteral("Cuisine et service"));
    entree(QStringLiteral("pret"), texteCle(QStringLiteral("ready")), s == u"en_preparation");
    entree(QStringLiteral("servi"), texteCle(QStringLiteral("served")), s == u"en_preparation" || s == u"prete", IconeKit::Valide);
    entree(QStringLiteral("encaisser"), texteCle(QStringLiteral("to_collect")), s == u"servie");
    section(QStringLiteral("Tables"));
    entree(QStringLiteral("changer"), texteCle(QStringLiteral("change_table")), true);
    entree(QStringLiteral("surplace"), texteCle(QStringLiteral("switch_dine_in")), true);
    entree(QStringLiteral("emporter"), texteCle(QStringLiteral("new_takeaway")), true);
    entree(QStringLiteral("liberer"), texteCle(QStringLiteral("free_table")), true, IconeKit::Calendrier);
    entree(QStringLiteral("fusionner"), texteCle(QStringLiteral("merge_tables")), true);
    entree(QStringLiteral("separer"), texteCle(QStringLiteral("split_tables")), true);
    entree(QStringLiteral("transferer"), texteCle(QStringLiteral("transfer_waiter")), true, IconeKit::Groupe);
    entree(QStringLiteral("historique"), texteCle(QStringLiteral("order_history")), true);
    section(QStringLiteral("Précommande"));
    entree(QStringLiteral("precommande_creer"), texteCle(QStringLiteral("to_preorder")), true, IconeKit::Fichier);
    entree(QStringLiteral("precommande_recuperer"), texteCle(QStringLiteral("retrieve_preorder")), true);
    entree(QStringLiteral("precommande_params"), texteCle(QStringLiteral("preorder_settings")),
          static_cast<bool>(options_.formulairePrecommandes));
    auto* defile = new QScrollArea();
    defile->setWidgetResizable(true);
    defile->setFrameShape(QFrame::NoFrame);
    defile->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defile->setWidget(corps);
    defile->setMinimumSize(520, 420);
    d->definirContenu(defile);
    d->definirActions({bouton(texteCle(QStringLiteral("close")), RoleBouton::Texte, [d] { d->reject(); })});
    return d;
}

void EcranCaisseResto::ouvrirMenuActions()
{
    if (occupe_)
        return;
    DialogueAlerte* d = construireMenuActions();
    connect(d, &QDialog::accepted, this, [this, d] {
        const QString cle = d->property("cle").toString();
        // After the menu has gone, so that the flow's dialogs are not stacked over it.
        QTimer::singleShot(0, this, [this, cle] { executerMenu(cle); });
    });
    d->open();
}

void EcranCaisseResto::demanderTable(const QString& titre, std::optional<qint64> exclure, bool libresSeulement,
                                     std::function<void(const TableResto&)> choix)
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueChoixTable"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(titre));
    auto* liste = new QListWidget();
    liste->setMinimumSize(360, 300);
    QList<TableResto> candidates;
    for (const TableResto& t : donnees_.tables) {
        if (t.statut == u"inactive" || (exclure && t.id == *exclure) || (libresSeulement && t.statut != u"libre"))
            continue;
        candidates << t;
        auto* item = new QListWidgetItem(nomTable(t) + u'\n' + traduire(libelleStatutTable(t.statut)));
        item->setData(Qt::UserRole, t.numeroTable);
        liste->addItem(item);
    }
    connect(liste, &QListWidget::itemClicked, d, [d, liste, candidates, choix](QListWidgetItem* item) {
        const TableResto t = candidates.value(liste->row(item));
        d->accept();
        choix(t);
    });
    d->definirContenu(liste);
    d->open();
}

// ---- actions ------------------------------------------------------------

void EcranCaisseResto::ouvrirSession()
{
    auto* d = new DialogueSaisie(QStringLiteral("Ouvrir la session restaurant"), 320, this, QStringLiteral("Ouvrir"));
    d->setObjectName(QStringLiteral("dialogueOuvertureSession"));
    // Typed freely: a text that is not a whole number opens with no float.
    OptionsChamp premier;
    premier.focus = true;
    auto* fond = new ChampSaisie(traduire(QStringLiteral("Fond de caisse")), QStringLiteral("0"), premier);
    fond->setObjectName(QStringLiteral("fondCaisse"));
    d->ajouter(fond);
    // A refusal (a closed day, a session already open) stays with the float typed.
    d->definirChampRefus(fond->saisie());
    BaseDonnees* base = &base_;
    d->ouvrirEnregistrement(
        [base, fond]() -> std::function<QString()> {
            // Not an integer, or negative: no float.
            const qint64 montantFond = std::max<qint64>(0, entierOuNull(fond->texte().trimmed()).value_or(0));
            return [base, montantFond, u = utilisateurCourant()] {
                ServiceJournees journees(*base);
                return ServiceSessionsCaisse(*base, journees).ouvrirSession(montantFond, u.nom, u.id, QStringLiteral("resto")).message;
            };
        },
        [this] { recharger(); });
}

void EcranCaisseResto::ouvrirFermetureSession()
{
    if (!donnees_.session)
        return;
    // A refused closing (an order still open or on hold) keeps the dialog open with the count typed.
    auto* d = new DialogueSaisie(QStringLiteral("Fermer la session restaurant"), 380, this, QStringLiteral("Fermer la session"));
    d->setObjectName(QStringLiteral("dialogueFermetureSession"));
    auto* champ = champSaisie(traduire(QStringLiteral("Montant compté en caisse")), {}, numerique(true));
    champ->setObjectName(QStringLiteral("montantCompte"));
    d->ajouter(champ);
    QPointer<EcranCaisseResto> garde(this);
    d->ouvrirEnregistrement(
        [d, champ, base = &base_, id = donnees_.session->id]() -> std::function<QString()> {
            const double compte = lireDecimalSaisi(champ->texte());
            if (compte < 0) {
                d->refuserChamp(champ->ligne(), traduire(QStringLiteral("Le montant compté en caisse est invalide.")));
                return {};
            }
            return [base, compte, id, u = utilisateurCourant()] {
                ServiceJournees journees(*base);
                return ServiceSessionsCaisse(*base, journees).fermerSession(u.nom, id, compte).message;
            };
        },
        [garde] {
            if (garde)
                garde->recharger();
        });
}

void EcranCaisseResto::choisirTable(const TableResto& table)
{
    if (!aLeDroitCourant(QStringLiteral("restaurants.caisse"))) {
        afficherMessage(this, refusDroitTexte(), true);
        return;
    }
    tableChoisie_ = table.id;
    executer([s = service_, u = utilisateur(), table]() mutable {
        s.selectionnerTable(u, table.id);
        return traduire(QStringLiteral("Table ")) + table.numeroTable + traduire(QStringLiteral(" sélectionnée."));
    });
}

void EcranCaisseResto::ajouterProduit(qint64 produitId, const QList<qint64>& complements)
{
    const CommandeResto& c = donnees_.commande;
    OptionsAjoutResto o;
    o.complementIds = complements;
    o.appliquerServeur = !c.id && serveurChoisi_.has_value();
    o.serveurId = c.id ? c.serveurId : serveurChoisi_;
    const auto table = c.id ? (c.tableId ? c.tableId : std::nullopt) : tableChoisie_;
    occupe_ = true;
    // The screen's next load starts as soon as the addition holds the waiter's lock, and reads once it is committed.
    using Sortie = std::pair<QString, std::optional<Donnees>>;
    executerAsync(
        this,
        [s = service_, b = &base_, u = utilisateur(), produitId, table, o]() mutable {
            std::future<Donnees> lecture;
            o.verrouPris = [&] { lecture = std::async(std::launch::async, [b, u] { return lire(*b, u, true); }); };
            Sortie r{s.ajouterProduit(produitId, table, u, o), std::nullopt};
            try {
                if (lecture.valid())
                    r.second = lecture.get();
            } catch (const std::exception&) {
                // The reload after it shows the order.
            }
            return r;
        },
        [this](Sortie r) {
            if (r.second)
                montrerApresAction(std::move(*r.second), r.first);
            else {
                afficherMessage(this, r.first);
                recharger();
            }
        },
        [this](std::exception_ptr e) {
            afficherMessage(this, texteErreur(e), true);
            recharger();
        });
}

void EcranCaisseResto::montrerApresAction(Donnees d, const QString& message)
{
    montrerLecture([this, &d] { prendre(std::move(d)); });
    if (!message.isEmpty())
        afficherMessage(this, message);
}

void EcranCaisseResto::ajouterDepuisGrille(const ProduitResto& produit)
{
    if (!aLeDroitCourant(QStringLiteral("restaurants.caisse"))) {
        afficherMessage(this, refusDroitTexte(), true);
        return;
    }
    for (const LigneCommandeResto& l : donnees_.commande.lignes)
        if (l.produitId == produit.id && !l.envoyeeCuisine) {
            ajouterProduit(produit.id);
            return;
        }
    BaseDonnees* base = &base_;
    executerAsync(
        this, [base, id = produit.id] { return ServiceComplements(*base).listerGroupes(id, true); },
        [this, produit](const QList<GroupeComplements>& tous) {
            QList<GroupeComplements> groupes;
            for (const GroupeComplements& g : tous)
                if (!g.complements.isEmpty())
                    groupes << g;
            if (groupes.isEmpty()) {
                ajouterProduit(produit.id);
                return;
            }
            auto* d = new DialogueAlerte(this);
            d->setObjectName(QStringLiteral("dialogueComplements"));
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->definirTitre(traduire(QStringLiteral("Compléments — ")) + produit.libelle);
            auto* corps = new QWidget();
            auto* l = new QVBoxLayout(corps);
            QList<QPair<QCheckBox*, qint64>> cases;
            for (const GroupeComplements& g : groupes) {
                auto* t = new QLabel(g.libelle + (g.obligatoire ? QStringLiteral(" *") : QString()));
                QFont f = t->font();
                f.setBold(true);
                t->setFont(f);
                l->addWidget(t);
                for (const Complement& c : g.complements) {
                    auto* b = new QCheckBox(c.libelle + (c.prixSupplement > 0 ? QStringLiteral(" (+") + montantCaisse(c.prixSupplement) + u')'
                                                                              : QString()));
                    b->setObjectName(QStringLiteral("complement_%1").arg(c.id));
                    l->addWidget(b);
                    cases << qMakePair(b, c.id);
                }
            }
            d->definirContenu(corps);
            d->definirActions({bouton(traduire(QStringLiteral("Annuler")), RoleBouton::Texte, [d] { d->reject(); }),
                               bouton(texteCle(QStringLiteral("add")), RoleBouton::Plein, [this, d, cases, produit] {
                                   QList<qint64> ids;
                                   for (const auto& [b, id] : cases)
                                       if (b->isChecked())
                                           ids << id;
                                   d->accept();
                                   ajouterProduit(produit.id, ids);
                               })});
            d->open();
        },
        [this, produit](std::exception_ptr) { ajouterProduit(produit.id); });
}

void EcranCaisseResto::changerQuantite(const LigneCommandeResto& ligne, int sens)
{
    const double q = ligne.quantite + sens;
    executer([s = service_, u = utilisateur(), id = ligne.id, q]() mutable { return s.changerQuantiteLigne(id, u, q); });
}

void EcranCaisseResto::demanderAnnulation(const LigneCommandeResto& ligne)
{
    executerAsync(
        this, [base = &base_] { return listerMotifsAnnulation(*base); },
        [this, ligne](const QList<MotifAnnulationResto>& motifs) {
            auto* d = new DialogueAlerte(this);
            d->setObjectName(QStringLiteral("dialogueAnnulationLigne"));
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->definirTitre(traduire(QStringLiteral("Annuler « ")) + ligne.libelle + QStringLiteral(" »"));
            auto* corps = new QWidget();
            auto* l = new QVBoxLayout(corps);
            if (ligne.envoyeeCuisine)
                l->addWidget(new QLabel(traduire(QStringLiteral("Cet article est déjà en cuisine : seul un responsable peut l'annuler."))));
            auto* liste = new QComboBox();
            liste->setObjectName(QStringLiteral("motif"));
            for (const MotifAnnulationResto& m : motifs)
                liste->addItem(m.libelle, m.id);
            liste->setCurrentIndex(-1);
            l->addWidget(new QLabel(traduire(QStringLiteral("Motif *"))));
            l->addWidget(liste);
            auto* detail = champSaisie(traduire(QStringLiteral("Précisez le motif")));
            detail->setObjectName(QStringLiteral("detail"));
            l->addWidget(detail);
            d->definirContenu(corps);
            auto* confirmer = bouton(traduire(QStringLiteral("Annuler l'article")), RoleBouton::Plein, [this, d, liste, detail, ligne] {
                if (liste->currentIndex() < 0)
                    return;
                const qint64 motif = liste->currentData().toLongLong();
                const QString texte = detail->texte();
                d->accept();
                annulerLigne(ligne, motif, texte);
            });
            confirmer->setObjectName(QStringLiteral("annulerArticle"));
            confirmer->setEnabled(false);
            connect(liste, &QComboBox::currentIndexChanged, confirmer, [confirmer](int i) { confirmer->setEnabled(i >= 0); });
            d->definirActions({bouton(traduire(QStringLiteral("Retour")), RoleBouton::Texte, [d] { d->reject(); }), confirmer});
            d->open();
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}

void EcranCaisseResto::annulerLigne(const LigneCommandeResto& ligne, qint64 motifId, const QString& detail)
{
    auto ticket = std::make_shared<std::optional<TicketCuisine>>();
    executer([s = service_, u = utilisateur(), ligne, motifId, detail, ticket]() mutable {
        std::optional<TicketCuisine> annulation;
        if (ligne.envoyeeCuisine)
            annulation = s.ticketAnnulationLigne(ligne.id);
        const ResultatAnnulationLigne r = s.annulerLigne(detail, ligne.id, motifId, u);
        *ticket = std::move(annulation);
        return r.panierVide ? QStringLiteral("Commande annulée, panier vide.") : QStringLiteral("Article retiré.");
    }, [this, ticket] {
        if (*ticket)
            montrerTicket(**ticket);
    });
}

void EcranCaisseResto::marquerLigneServie(const LigneCommandeResto& ligne)
{
    executer([s = service_, id = ligne.id]() mutable {
        s.marquerLigneServie(id);
        return QString();
    });
}

void EcranCaisseResto::envoyerEnCuisine()
{
    auto ticket = std::make_shared<std::optional<TicketCuisine>>();
    executer([s = service_, u = utilisateur(), ticket]() mutable {
        const ResultatEnvoiCuisine r = s.envoyerEnCuisine(u);
        if (!r.numeroLot)
            return QStringLiteral("Rien de nouveau à envoyer en cuisine.");
        *ticket = r.ticket;
        QStringList articles;
        for (const auto& [libelle, quantite] : r.articles)
            articles << formaterQuantiteAffichee(quantite) + QStringLiteral(" × ") + libelle;
        QString m = QStringLiteral("Envoyé en cuisine");
        if (r.ajout)
            m += QStringLiteral(" (ajout, lot n°%1)").arg(*r.numeroLot);
        return m + QStringLiteral(" : ") + articles.join(QStringLiteral(", "));
    }, [this, ticket] {
        if (*ticket)
            montrerTicket(**ticket);
    });
}

void EcranCaisseResto::montrerTicket(const TicketCuisine& ticket)
{
    const QByteArray pdf = genererTicketCuisinePdf(ticket);
    Q_EMIT ticketCuisinePret(pdf);
    if (options_.apercus)
        (new ApercuPdf(this, ticket.annulation ? traduire(QStringLiteral("Ticket annulation cuisine")) : traduire(QStringLiteral("Ticket cuisine")),
                       nomFichierTicketCuisine(ticket), pdf))
            ->open();
}

void EcranCaisseResto::changerStatutCuisine(const QString& cle)
{
    const qint64 id = donnees_.commande.id;
    executer([s = service_, id, cle]() mutable {
        if (cle == u"pret") {
            s.marquerPrete(id);
            return QStringLiteral("Commande marquée prête.");
        }
        if (cle == u"servi") {
            s.marquerServie(id);
            return QStringLiteral("Commande marquée servie.");
        }
        s.marquerAEncaisser(id);
        return QStringLiteral("Table marquée à encaisser.");
    });
}

void EcranCaisseResto::executerMenu(const QString& cle)
{
    const CommandeResto c = donnees_.commande;
    const qint64 u = utilisateur();
    if (cle == u"cuisine")
        envoyerEnCuisine();
    else if (cle == u"pret" || cle == u"servi" || cle == u"encaisser")
        changerStatutCuisine(cle);
    else if (cle == u"emporter")
        executer([s = service_, u]() mutable {
            s.nouvelleCommandeAEmporter(u);
            return QStringLiteral("Nouvelle commande à emporter créée");
        }, [this] { tableChoisie_.reset(); });
    else if (cle == u"transferer")
        demanderTransfert();
    else if (cle == u"attente")
        executer([s = service_, u, id = c.id]() mutable { return s.mettreEnAttente(u, id); });
    else if (cle == u"supprimer") {
        auto* q = construireQuestionSuppression(
            this, QStringLiteral("Supprimer la commande ?"),
            traduire(QStringLiteral("Les articles non envoyés sont supprimés ; ceux déjà en cuisine sont conservés comme annulés.")));
        q->setObjectName(QStringLiteral("questionSupprimerCommande"));
        if (auto* oui = q->findChild<QPushButton*>(QStringLiteral("oui")))
            oui->setText(traduire(QStringLiteral("Supprimer")));
        connect(q, &QDialog::accepted, this, [this, u] {
            executer([s = service_, u]() mutable {
                s.supprimerCommande(u);
                return QStringLiteral("Commande supprimée.");
            }, [this] { tableChoisie_.reset(); });
        });
        q->open();
    } else if (cle == u"changer")
        demanderTable(QStringLiteral("Changer de table"), c.tableId, false,
                      [this](const TableResto& t) { demanderModeChangementTable(t); });
    else if (cle == u"surplace")
        demanderTable(QStringLiteral("Passer sur place"), std::nullopt, true, [this](const TableResto& t) {
            executer([s = service_, u = utilisateur(), id = t.id]() mutable { return s.passerSurPlace(u, id); });
        });
    else if (cle == u"liberer")
        demanderTable(QStringLiteral("Libérer une table"), std::nullopt, false, [this](const TableResto& t) {
            executer([s = service_, u = utilisateur(), id = t.id]() mutable { return s.libererTable(u, id); });
        });
    else if (cle == u"fusionner")
        demanderTable(QStringLiteral("Table principale"), std::nullopt, true, [this](const TableResto& t) { demanderFusion(t); });
    else if (cle == u"separer")
        demanderTable(QStringLiteral("Séparer les tables fusionnées sur…"), std::nullopt, false, [this](const TableResto& t) {
            executer([s = service_, u = utilisateur(), id = t.id]() mutable {
                s.separerTables(id, u);
                return QStringLiteral("Tables séparées.");
            });
        });
    else if (cle == u"historique") {
        if (!c.id)
            return;
        executerAsync(
            this, [s = service_, id = c.id]() mutable { return s.historiqueCommande(id); },
            [this, c](const QList<EvenementCommande>& h) {
                auto* d = new DialogueAlerte(this);
                d->setObjectName(QStringLiteral("dialogueHistorique"));
                d->setAttribute(Qt::WA_DeleteOnClose);
                d->definirTitre(traduire(QStringLiteral("Historique de ")) + c.numvente);
                auto* corps = new QWidget();
                auto* l = new QVBoxLayout(corps);
                if (h.isEmpty())
                    l->addWidget(new QLabel(traduire(QStringLiteral("Aucun événement."))));
                for (const EvenementCommande& e : h)
                    l->addWidget(ligneReglage(new QLabel(QStringLiteral("V%1").arg(e.rang)), e.libelle,
                                              formaterMoment(e.date) + (e.utilisateur ? QStringLiteral("  •  ") + *e.utilisateur : QString()), {}));
                d->definirContenu(corps);
                d->definirActions({bouton(traduire(QStringLiteral("Fermer")), RoleBouton::Texte, [d] { d->reject(); })});
                d->open();
            },
            [](std::exception_ptr) {});
    } else if (cle == u"precommande_creer") {
        if (!aLeDroitCourant(QStringLiteral("caisse.precommande.gerer"))) {
            afficherMessage(this, refusDroitTexte(), true);
            return;
        }
        if (!c.id)
            return;
        executer([s = service_, u, base = &base_]() mutable {
            if (!ServicePrecommandes(*base).estActivePour(QStringLiteral("resto")))
                throw ErreurMetier(traduire(QStringLiteral("Les précommandes sont désactivées pour la caisse restaurant.")));
            const auto [code, total] = s.creerPrecommande(u);
            return QStringLiteral("Précommande créée : code %1 (%2). Remettez ce code au client.").arg(code, montantCaisse(double(total)));
        }, [this] { tableChoisie_.reset(); });
    } else if (cle == u"precommande_params") {
        ouvrirParametresPrecommande();
    } else if (cle == u"precommande_recuperer") {
        if (!aLeDroitCourant(QStringLiteral("caisse.precommande.gerer"))) {
            afficherMessage(this, refusDroitTexte(), true);
            return;
        }
        auto* d = new DialogueAlerte(this);
        d->setObjectName(QStringLiteral("dialogueCodePrecommande"));
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->definirTitre(traduire(QStringLiteral("Récupérer une précommande")));
        auto* champ = champSaisie(traduire(QStringLiteral("Code de la précommande")), {}, [] { OptionsChamp o; o.focus = true; return o; }());
        champ->setObjectName(QStringLiteral("codePrecommande"));
        d->definirContenu(champ);
        d->definirActions({bouton(traduire(QStringLiteral("Annuler")), RoleBouton::Texte, [d] { d->reject(); }),
                           bouton(traduire(QStringLiteral("Rechercher")), RoleBouton::Plein, [this, d, champ, u] {
                               const QString code = champ->texte().trimmed();
                               d->accept();
                               if (code.isEmpty())
                                   return;
                               executer([s = service_, u, code]() mutable {
                                   s.recupererPrecommande(u, code);
                                   return QStringLiteral("Précommande récupérée : la commande à emporter est prête à être encaissée.");
                               }, [this] { tableChoisie_.reset(); });
                           })});
        d->open();
    }
}

// ---- dialogs ------------------------------------------------------------

void EcranCaisseResto::ouvrirTables()
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueTables"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(texteCle(QStringLiteral("tables_title")));
    auto* corps = new QWidget();
    corps->setMinimumSize(620, 420);
    auto* g = new QGridLayout(corps);
    int n = 0;
    for (const TableResto& t : donnees_.tables) {
        if (t.statut == u"inactive" || t.statut == u"fusionnee")
            continue;
        auto* b = new QPushButton(nomTable(t) + u'\n' + traduire(libelleStatutTable(t.statut)));
        b->setObjectName(QStringLiteral("table_%1").arg(t.numeroTable));
        b->setMinimumSize(130, 70);
        QColor fond = couleurStatutTable(t.statut);
        const QColor bord = fond;
        fond.setAlphaF(0.12);
        const bool courante = donnees_.commande.tableId == t.id;
        b->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:%2px solid %3;border-radius:10px;}")
                             .arg(fond.name(QColor::HexArgb))
                             .arg(courante ? 3 : 1)
                             .arg(courante ? QStringLiteral("#E67E22") : bord.name()));
        connect(b, &QPushButton::clicked, this, [this, d, t] {
            d->accept();
            if (donnees_.commande.id && donnees_.commande.tableId && donnees_.commande.tableId != t.id)
                demanderModeChangementTable(t);
            else
                choisirTable(t);
        });
        g->addWidget(b, n / 4, n % 4);
        ++n;
    }
    if (n == 0) {
        auto* vide = new QLabel(traduire(QStringLiteral("Aucune table : créez-la d'abord dans « Restaurant › Tables ».")));
        vide->setObjectName(QStringLiteral("tablesVides"));
        vide->setAlignment(Qt::AlignCenter);
        vide->setWordWrap(true);
        g->addWidget(vide, 0, 0);
    }
    d->definirContenu(corps);
    d->definirActions({bouton(texteCle(QStringLiteral("close")), RoleBouton::Texte, [d] { d->reject(); })});
    d->open();
}

void EcranCaisseResto::demanderFusion(const TableResto& principale)
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueFusion"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(QStringLiteral("Fusionner avec ")) + principale.numeroTable);
    auto* corps = new QWidget();
    auto* l = new QVBoxLayout(corps);
    QList<QPair<QCheckBox*, qint64>> cases;
    for (const TableResto& x : donnees_.tables)
        if (x.statut == u"libre" && x.id != principale.id) {
            auto* b = new QCheckBox(traduire(QStringLiteral("Table ")) + x.numeroTable);
            b->setObjectName(QStringLiteral("fusion_") + x.numeroTable);
            l->addWidget(b);
            cases << qMakePair(b, x.id);
        }
    d->definirContenu(corps);
    d->definirActions({bouton(traduire(QStringLiteral("Annuler")), RoleBouton::Texte, [d] { d->reject(); }),
                       bouton(traduire(QStringLiteral("Fusionner")), RoleBouton::Plein, [this, d, cases, id = principale.id] {
                           QList<qint64> ids;
                           for (const auto& [b, t] : cases)
                               if (b->isChecked())
                                   ids << t;
                           d->accept();
                           executer([s = service_, u = utilisateur(), id, ids]() mutable {
                               s.fusionnerTables(id, ids, u);
                               return QStringLiteral("Tables fusionnées.");
                           });
                       })});
    d->open();
}

void EcranCaisseResto::demanderModeChangementTable(const TableResto& table)
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueModeTable"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(QStringLiteral("Vers la table ")) + table.numeroTable);
    auto* corps = new QWidget();
    auto* l = new QVBoxLayout(corps);
    for (const auto& [mode, texte] : {qMakePair(QStringLiteral("changer"), QStringLiteral("Déplacer cette commande")),
                                      qMakePair(QStringLiteral("nouvelle_commande"),
                                                QStringLiteral("Mettre celle-ci en attente et ouvrir une nouvelle commande"))}) {
        auto* b = bouton(texte, RoleBouton::Tonal, [this, d, mode, id = table.id] {
            d->accept();
            executer([s = service_, u = utilisateur(), id, mode]() mutable { return s.changerTable(u, id, mode); });
        });
        b->setObjectName(QStringLiteral("mode_") + mode);
        l->addWidget(b);
    }
    d->definirContenu(corps);
    d->open();
}

void EcranCaisseResto::demanderTransfert()
{
    const qint64 venteId = donnees_.commande.id;
    if (!venteId)
        return;
    BaseDonnees* b = &base_;
    executerAsync(
        this, [b] { return ServicePanierCaisse(*b).listerUtilisateursActifs(); },
        [this, venteId](const QList<ChoixIdLibelle>& utilisateurs) {
            auto* d = new DialogueAlerte(this);
            d->setObjectName(QStringLiteral("dialogueTransfert"));
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->definirTitre(traduire(QStringLiteral("Transférer la commande à…")));
            auto* corps = new QWidget();
            auto* l = new QVBoxLayout(corps);
            for (const ChoixIdLibelle& c : utilisateurs) {
                if (c.id == utilisateur())
                    continue;
                auto* bt = new QPushButton(c.libelle);
                connect(bt, &QPushButton::clicked, d, [this, d, venteId, id = c.id] {
                    d->accept();
                    executer([s = service_, u = utilisateur(), venteId, id]() mutable {
                        s.transfererCommande(venteId, id, u);
                        return QStringLiteral("Commande transférée.");
                    });
                });
                bt->setObjectName(QStringLiteral("serveur_%1").arg(c.id));
                l->addWidget(bt);
            }
            d->definirContenu(corps);
            d->open();
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}

void EcranCaisseResto::ouvrirCommandesEnAttente()
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueEnAttente"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(texteCle(QStringLiteral("held_orders")) + QStringLiteral(" (%1)").arg(donnees_.enAttente.size()));
    auto* corps = new QWidget();
    corps->setMinimumSize(520, 380);
    auto* l = new QVBoxLayout(corps);
    if (donnees_.enAttente.isEmpty())
        l->addWidget(texteCentre(texteCle(QStringLiteral("no_held_order"))));
    for (const CommandeEnAttenteResto& c : donnees_.enAttente) {
        auto* reprendre = bouton(traduire(QStringLiteral("Reprendre")), RoleBouton::Tonal, [this, d, id = c.id] {
            d->accept();
            executer([s = service_, u = utilisateur(), id]() mutable { return s.reprendreCommande(u, id); });
        });
        reprendre->setObjectName(QStringLiteral("reprendre"));
        auto* supprimer = boutonIcone(iconeKit(IconeKit::Supprimer), texteCle(QStringLiteral("delete")), [this, d, id = c.id] {
            d->accept();
            executer([s = service_, u = utilisateur(), id]() mutable { return s.supprimerCommandeEnAttente(u, id); });
        });
        supprimer->setObjectName(QStringLiteral("supprimerEnAttente"));
        l->addWidget(ligneReglage(nullptr,
                                  (c.numeroTable ? traduire(QStringLiteral("Table ")) + *c.numeroTable : traduire(QStringLiteral("À emporter")))
                                      + QStringLiteral(" — ") + montantCaisse(c.total),
                                  QStringLiteral("%1 ").arg(c.nombreArticles) + traduire(QStringLiteral("article(s)")) + QStringLiteral(" • ")
                                      + c.heure,
                                  {reprendre, supprimer}));
    }
    l->addStretch(1);
    d->definirContenu(corps);
    d->definirActions({bouton(texteCle(QStringLiteral("close")), RoleBouton::Texte, [d] { d->reject(); })});
    d->open();
}

void EcranCaisseResto::ouvrirPaiement()
{
    if (!aLeDroitCourant(QStringLiteral("restaurants.caisse"))) {
        afficherMessage(this, refusDroitTexte(), true);
        return;
    }
    if (!donnees_.commande.id)
        return;
    auto saisie = std::make_shared<SaisieEncaissementResto>();
    saisie->total = donnees_.commande.total;
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialoguePaiement"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    auto* corps = new QWidget();
    corps->setMinimumWidth(440);
    auto* l = new QVBoxLayout(corps);
    l->addWidget(new QLabel(traduire(QStringLiteral("Total ")) + montantCaisse(saisie->total)));
    auto* remise = champSaisie(traduire(QStringLiteral("Remise")), QStringLiteral("0"), numerique());
    remise->setObjectName(QStringLiteral("remise"));
    l->addWidget(remise);
    auto* mode = new QComboBox();
    mode->setObjectName(QStringLiteral("modePaiement"));
    mode->addItem(traduire(QStringLiteral("Espèce")), QStringLiteral("Espece"));
    mode->addItem(traduire(QStringLiteral("Autre")), QStringLiteral("Electronique"));
    mode->addItem(traduire(QStringLiteral("Client")), QStringLiteral("Credit"));
    l->addWidget(mode);
    auto* detail = new QLabel();
    detail->setObjectName(QStringLiteral("detailPaiement"));
    detail->setWordWrap(true);
    l->addWidget(detail);
    auto* especes = champSaisie(traduire(QStringLiteral("Espèces reçues")), {}, numerique(true));
    especes->setObjectName(QStringLiteral("especes"));
    l->addWidget(especes);
    auto* monnaie = new QLabel();
    monnaie->setObjectName(QStringLiteral("monnaie"));
    l->addWidget(monnaie);
    auto maj = [=] {
        saisie->remiseSaisie = remise->texte();
        saisie->especesSaisies = especes->texte();
        d->definirTitre(traduire(QStringLiteral("Encaisser — ")) + montantCaisse(saisie->net()));
        QString t;
        if (saisie->mode == u"Electronique") {
            QStringList p;
            for (const LignePaiement& x : saisie->paiementsElectroniques)
                p << x.moyen + QStringLiteral(": ") + formaterMontant(x.montant);
            t = p.join(QStringLiteral(" | ")) + u'\n' + traduire(QStringLiteral("Reste en espèces : "))
                + montantCaisse(std::max(saisie->net() - saisie->sommeElectronique(), 0.0));
        } else if (saisie->mode == u"Credit") {
            t = traduire(QStringLiteral("Vente à crédit — client : ")) + saisie->nomClient;
        }
        detail->setText(t);
        detail->setVisible(!t.isEmpty());
        especes->setVisible(saisie->mode != u"Credit");
        const double m = saisie->monnaie();
        monnaie->setText(traduire(QStringLiteral("Monnaie : ")) + (m < 0 ? QStringLiteral("- ") : QString()) + montantCaisse(std::abs(m)));
        // No change shown before an amount is typed.
        monnaie->setVisible(saisie->mode != u"Credit" && !especes->texte().trimmed().isEmpty());
        mode->blockSignals(true);
        mode->setCurrentIndex(mode->findData(saisie->mode));
        mode->blockSignals(false);
    };
    connect(remise->ligne(), &QLineEdit::textChanged, d, maj);
    connect(especes->ligne(), &QLineEdit::textChanged, d, maj);
    connect(mode, &QComboBox::currentIndexChanged, d, [=, this](int i) {
        const QString choix = mode->itemData(i).toString();
        if (choix == u"Espece") {
            saisie->mode = choix;
            maj();
        } else if (choix == u"Electronique") {
            auto* e = new DialoguePaiementElectronique(base_, saisie->net(), true, d);
            e->setAttribute(Qt::WA_DeleteOnClose);
            connect(e, &DialoguePaiementElectronique::paiementsChoisis, d, [=](const QList<LignePaiement>& p) {
                saisie->paiementsElectroniques = p;
                saisie->mode = p.isEmpty() ? QStringLiteral("Espece") : QStringLiteral("Electronique");
                maj();
            });
            connect(e, &QDialog::rejected, d, maj);
            e->open();
        } else {
            auto* c = new DialogueChoixClient(base_, d);
            c->setAttribute(Qt::WA_DeleteOnClose);
            connect(c, &DialogueChoixClient::clientChoisi, d, [=](const ClientCaisse& client) {
                saisie->clientId = client.id;
                saisie->nomClient = client.nom;
                saisie->mode = QStringLiteral("Credit");
                maj();
            });
            connect(c, &QDialog::rejected, d, maj);
            c->open();
        }
    });
    maj();
    d->definirContenu(corps);
    d->definirActions({bouton(traduire(QStringLiteral("Annuler")), RoleBouton::Texte, [d] { d->reject(); }),
                       bouton(traduire(QStringLiteral("Valider le paiement")), RoleBouton::Plein, [=, this] {
                           saisie->remiseSaisie = remise->texte();
                           saisie->especesSaisies = especes->texte();
                           d->accept();
                           encaisser(*saisie);
                       })});
    d->open();
}

void EcranCaisseResto::encaisser(const SaisieEncaissementResto& saisie)
{
    BaseDonnees* base = &base_;
    StockageSecurise* stockage = options_.stockage;
    const DelaisFne delais = options_.delaisFne;
    const auto u = utilisateurCourant();
    auto sortie = std::make_shared<SortiePaiement>();
    tableChoisie_.reset();
    executer([=]() {
        SortiePaiement& s = *sortie;
        s.validation = ServiceEncaissementResto(*base).encaisser(saisie, u.id);
        // The sale is committed: nothing below may undo it.
        StockageMemoire sansPoste;
        const ParametresApi parametres = DepotParametresApi(stockage ? *stockage : sansPoste).charger();
        s.certification = ServiceFne(*base, parametres, envoiJsonFne(delais)).certifierSiAuto(s.validation.venteId, u.id);
        try {
            FormatRecu f;
            f.codeDevise = ContexteDevises::instance().codeBase();
            s.recu = genererPdfRecu(ServiceRecu(*base).chargerDonnees(s.validation.venteId, u.nom, true), f);
        } catch (const std::exception& e) {
            s.erreurRecu = QString::fromUtf8(e.what());
        }
        return QString();
    }, [this, sortie] {
        const SortiePaiement& s = *sortie;
        if (s.certification)
            if (const auto a = avertissementCertification(s.certification->statut, s.certification->messageErreur.value_or(QString()),
                                                          s.certification->codeErreur.value_or(QString())))
                afficherMessage(this, traduire(*a), true);
        if (s.validation.erreurComptable)
            afficherMessage(this, avertissementComptable(*s.validation.erreurComptable), true);
        if (!s.erreurRecu.isEmpty())
            afficherMessageEcran(this, traduire(QStringLiteral("Reçu indisponible : ")) + s.erreurRecu, true);
        if (!s.recu.isEmpty()) {
            Q_EMIT recuPret(s.recu);
            if (options_.apercus)
                (new ApercuPdf(this, traduire(QStringLiteral("Ticket")), QStringLiteral("ticket.pdf"), s.recu))->open();
        }
    });
}

// ---- waiter, composition, customer orders, last sales, pre-order settings ----

QWidget* EcranCaisseResto::construireRangeeServeur()
{
    auto* rangee = new QWidget();
    rangee->setObjectName(QStringLiteral("rangeeServeur"));
    auto* h = new QHBoxLayout(rangee);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(texteCle(QStringLiteral("waiter"))));
    auto* liste = new QComboBox();
    liste->setObjectName(QStringLiteral("choixServeur"));
    liste->addItem(QStringLiteral("—"));
    const QFontMetrics mesure(liste->font());
    for (const ChoixIdLibelle& s : donnees_.serveurs) {
        liste->addItem(mesure.elidedText(s.libelle, Qt::ElideRight, 220), s.id);
        if (serveurChoisi_ == s.id)
            liste->setCurrentIndex(liste->count() - 1);
    }
    liste->setEnabled(!occupe_);
    connect(liste, &QComboBox::activated, this, [this, liste](int i) {
        const QVariant id = liste->itemData(i);
        choisirServeur(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
    });
    h->addWidget(liste, 1);
    auto* epingle = new QToolButton();
    epingle->setObjectName(QStringLiteral("epingleServeur"));
    epingle->setIcon(iconeEpingle(garderServeur_ ? paletteCorvelle().primaire : QColor()));
    epingle->setCheckable(true);
    epingle->setChecked(garderServeur_);
    epingle->setToolTip(garderServeur_ ? traduire(QStringLiteral("Serveur gardé actif pour les prochaines commandes (cliquer pour désactiver)"))
                                       : traduire(QStringLiteral("Garder ce serveur actif pour les prochaines commandes")));
    epingle->setEnabled(!occupe_);
    connect(epingle, &QToolButton::clicked, this, [this] { basculerServeurActif(); });
    h->addWidget(epingle);
    return rangee;
}

void EcranCaisseResto::choisirServeur(std::optional<qint64> serveurId)
{
    serveurChoisi_ = serveurId;
    enregistrerServeur(garderServeur_ ? std::optional<bool>(true) : std::nullopt);
}

void EcranCaisseResto::basculerServeurActif()
{
    garderServeur_ = !garderServeur_;
    enregistrerServeur(garderServeur_);
}

void EcranCaisseResto::enregistrerServeur(std::optional<bool> garder)
{
    // Outside the action runner: no busy state, failures not shown.
    executerAsync(
        this, [s = service_, u = utilisateur(), id = serveurChoisi_, garder]() mutable { s.definirServeur(u, id, garder); },
        [this] { recharger(); }, [this](std::exception_ptr) { recharger(); });
}

void EcranCaisseResto::afficherComposition(qint64 produitId, const QString& nom)
{
    BaseDonnees* b = &base_;
    executerAsync(
        this, [b, produitId] { return ServiceCompositions(*b).chargerFiche(produitId); },
        [this, nom](const FicheComposition& fiche) {
            auto* d = new DialogueAlerte(this);
            d->setObjectName(QStringLiteral("dialogueComposition"));
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->definirTitre(nom);
            auto* corps = new QWidget();
            corps->setFixedWidth(380);
            auto* l = new QVBoxLayout(corps);
            const QString stock = traduire(QStringLiteral("Stock")) + QStringLiteral(" : ");
            if (fiche.composants.isEmpty()) {
                l->addWidget(texteFiche(texteCle(QStringLiteral("no_composition"))));
                const bool rupture = fiche.quantiteStock <= 0;
                l->addWidget(texteFiche(stock + nombreFiche(fiche.quantiteStock), rupture));
                if (rupture)
                    l->addWidget(texteFiche(traduire(QStringLiteral("Stock insuffisant")), true));
            } else {
                auto* titre = texteFiche(texteCle(QStringLiteral("composition")));
                QFont f = titre->font();
                f.setBold(true);
                titre->setFont(f);
                l->addWidget(titre);
                bool manque = false;
                for (const ComposantComposition& c : fiche.composants) {
                    const bool suffit = c.quantiteStock >= c.quantite;
                    manque = manque || !suffit;
                    QString etat = stock + nombreFiche(c.quantiteStock);
                    if (!suffit)
                        etat += QStringLiteral(" — ")
                                + (c.quantiteStock > 0 ? traduire(QStringLiteral("insuffisant")) : traduire(QStringLiteral("Rupture")));
                    auto* icone = new QLabel();
                    icone->setPixmap((suffit ? iconeKit(IconeKit::Valide, paletteCorvelle().succes)
                                             : iconeKit(IconeKit::Avertissement, paletteCorvelle().erreur))
                                         .pixmap(18, 18));
                    auto* ligne = ligneReglage(icone, c.libelle + QStringLiteral(" — ") + nombreFiche(c.quantite) + u' ' + c.uniteMesure.value_or(QString()),
                                               etat, {});
                    ligne->setObjectName(suffit ? QStringLiteral("composantDisponible") : QStringLiteral("composantManquant"));
                    l->addWidget(ligne);
                }
                if (manque)
                    l->addWidget(texteFiche(
                        traduire(QStringLiteral("Attention : le stock de certains composants est insuffisant pour préparer ce produit.")), true));
            }
            d->definirContenu(corps);
            d->definirActions({bouton(texteCle(QStringLiteral("close")), RoleBouton::Texte, [d] { d->reject(); })});
            d->open();
        },
        [this](std::exception_ptr e) {
            afficherMessage(this, traduire(QStringLiteral("Composition indisponible : ")) + texteBrutErreur(e), true);
        });
}

void EcranCaisseResto::ouvrirCommandesClients()
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueCommandesClients"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirIcone(iconeCloche(paletteCorvelle().primaire));
    d->definirTitre(traduire(QStringLiteral("Commandes clients")));
    auto* ecran = new EcranCommandesClients(nullptr, base_);
    d->definirContenu(ecran);
    d->resize(1040, 700);
    d->definirActions({bouton(texteCle(QStringLiteral("close")), RoleBouton::Texte, [d] { d->reject(); })});
    connect(d, &QDialog::finished, this, [this] { recharger(); });
    d->open();
}

void EcranCaisseResto::afficherDernieresVentes()
{
    if (occupe_)
        return;
    auto* d = new DialogueDernieresVentes(base_, utilisateur(), this, QStringLiteral("resto"));
    connect(d, &DialogueDernieresVentes::reimprimer, this, [this](qint64 id) { reimprimer(id); });
    d->open();
}

void EcranCaisseResto::reimprimer(qint64 venteId)
{
    BaseDonnees* b = &base_;
    executerAsync(
        this,
        [b, venteId, nom = utilisateurCourant().nom] {
            FormatRecu f;
            f.codeDevise = ContexteDevises::instance().codeBase();
            return genererPdfRecu(ServiceRecu(*b).chargerDonnees(venteId, nom, false), f);
        },
        [this](const QByteArray& pdf) {
            Q_EMIT recuPret(pdf);
            if (options_.apercus)
                (new ApercuPdf(this, traduire(QStringLiteral("Ticket")), QStringLiteral("ticket.pdf"), pdf))->open();
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}

void EcranCaisseResto::ouvrirParametresPrecommande()
{
    if (!options_.formulairePrecommandes)
        return;
    if (!aLeDroitCourant(QStringLiteral("societe.edit"))) {
        afficherMessage(this, refusDroitTexte(), true);
        return;
    }
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueParametresPrecommande"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(QStringLiteral("Précommandes")));
    // The settings module's own form; saving checks the right again.
    QWidget* formulaire = options_.formulairePrecommandes(base_);
    formulaire->setMinimumSize(440, 460);
    d->definirContenu(formulaire);
    d->definirActions({bouton(texteCle(QStringLiteral("close")), RoleBouton::Texte, [d] { d->reject(); })});
    d->open();
}
