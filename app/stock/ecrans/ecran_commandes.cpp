/*
 * Runs the paged list of supplier orders and the ways to create one, by hand or from products low
 * in stock. Segments, search and footer update the group, text or page and lead to charger(),
 * whose result feeds the footer and the export. Each dialog opens only after a background read has
 * brought the lists it needs. An order created by hand is read back and opened at once, whereas
 * one made from low stock just reloads the list.
 */
#include "stock/ecrans/ecran_commandes.h"

#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/documents/resultat_rapport.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/choix_jour.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/liste_standard.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "kit/composants/champs_saisie.h"
#include "stock/ecrans/dialogue_commande.h"
#include "stock/ecrans/outils_ecrans_stock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

// Lets a row carry its whole order as a QVariant key, which the button and the row activation turn
// back into a Commande.
Q_DECLARE_METATYPE(Commande)

QString libelleStatutCommande(const QString& statut)
{
    // Turns a stored code into its French label, which charger() then passes to traduire(). An
    // unknown code comes back unchanged, so a new status shows up as its raw code and not as a
    // blank.
    if (statut == u"encours")
        return QStringLiteral("En préparation");
    if (statut == u"valide")
        return QStringLiteral("Validée");
    if (statut == u"encoursbl")
        return QStringLiteral("BL en cours");
    if (statut == u"livree")
        return QStringLiteral("Livrée");
    return statut;
}

namespace {

// Groups the two lists read in one background task, as the dialog needs suppliers and products
// together.
struct LecturesCritique {
    QList<Fournisseur> fournisseurs;
    QList<ProduitCommandable> produits;
};

} // namespace

// The search field and footer must be made before the closing charger() call, which reads the
// first and whose callback updates the second.
EcranCommandes::EcranCommandes(QWidget* parent, BaseDonnees& base)
    : QWidget(parent), service_(base), fournisseurs_(base), delai_(new QTimer(this))
{
    setObjectName(QStringLiteral("ecranCommandes"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 8);
    liste_ = new ListeStandard(QStringLiteral("Commandes fournisseurs"),
                               {{QStringLiteral("N°"), 1}, {QStringLiteral("Date"), 1, Qt::AlignLeft, false, NatureColonne::Date}, {QStringLiteral("Fournisseur"), 3},
                                {QStringLiteral("Utilisateur"), 2}, {QStringLiteral("Statut"), 2},
                                {QStringLiteral("Total TTC"), 2, Qt::AlignRight, true}},
                               QStringLiteral("Filtrer… ex. tarvel  statut:actif  >1000  -annule"), this);
    liste_->setObjectName(QStringLiteral("listeCommandes"));
    liste_->definirTaillePage(ServiceCommandes::taillePage);
    liste_->definirTexteVide(QStringLiteral("Aucune commande."));
    col->addWidget(liste_, 1);
    // Segment 0 means orders in preparation, hence the test i == 0; any other segment stands for
    // validated orders and those in delivery.
    liste_->ajouterFiltre(selecteurSegments({QStringLiteral("En préparation"), QStringLiteral("Validées / livraison")}, 0,
                                            [this](int i) { choisirGroupe(i == 0); }));
    // The search starts again from page 0, as the current page may lie beyond the end of a shorter
    // result.
    recherche_ = champRechercheDiffere(liste_, QStringLiteral("N° de commande, fournisseur, utilisateur"), delai_, delaiRechercheMs, [this] { allerPage(0); });
    recherche_->setFixedWidth(280);

    // The list's own export button gives way to one fed by exporter(), which works from the loaded
    // orders.
    liste_->boutonExport()->hide();
    auto* exporter = new BoutonExport([this] { return this->exporter(); });
    exporter->setObjectName(QStringLiteral("exporter"));
    liste_->ajouterAction(exporter);
    // One right governs both ways of creating an order. It is read once, so a later change of
    // rights doesn't reach these buttons while the screen lives.
    const bool creer = aLeDroitCourant(QStringLiteral("commandes.create"));
    critique_ = bouton(traduire(QStringLiteral("Stock critique")), RoleBouton::Contour, [this] { commanderStockCritique(); },
                       iconeKit(IconeKit::Avertissement));
    critique_->setObjectName(QStringLiteral("stockCritique"));
    critique_->setEnabled(creer);
    liste_->ajouterAction(critique_);
    nouvelle_ = bouton(traduire(QStringLiteral("Nouvelle commande")), RoleBouton::Plein, [this] { nouvelleCommande(); },
                       iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouvelle_->setObjectName(QStringLiteral("nouvelle"));
    nouvelle_->setEnabled(creer);
    liste_->ajouterAction(nouvelle_);

    liste_->definirActionsLigne([this](const LigneListe& l) {
        // A copy of the order goes into the click handler, so the click still works on that order
        // if the list is reloaded meanwhile.
        const Commande c = l.cle.value<Commande>();
        auto* ouvrir = bouton(traduire(QStringLiteral("Ouvrir")), RoleBouton::Texte, [this, c] { ouvrirCommande(c); });
        ouvrir->setObjectName(QStringLiteral("ouvrir"));
        return QList<QWidget*>{ouvrir};
    });
    // Activating a row takes the same path as its "Ouvrir" button; keep the two alike.
    liste_->definirActivation([this](const LigneListe& l) { ouvrirCommande(l.cle.value<Commande>()); });
    // A failed load also emits charge(), so waiting code isn't left hanging; commandes_ and total_
    // keep their former content.
    connect(liste_, &ListeStandard::echecChargement, this, [this] { Q_EMIT charge(); });
    pied_ = new PiedPagination([this](int p) { allerPage(p); }, this);
    col->addWidget(pied_);
    actualiserPied();
    charger();
}

void EcranCommandes::choisirGroupe(bool enPreparation)
{
    // Set before allerPage(), because the load it starts captures this flag.
    enPreparation_ = enPreparation;
    allerPage(0);
}

void EcranCommandes::allerPage(int page)
{
    // Negative pages are raised to 0; the upper end isn't checked here.
    page_ = std::max(0, page);
    charger();
}

void EcranCommandes::charger()
{
    // Group, page and search text are copied when the loader is set, so one read works with one
    // consistent set of values even if the user changes them meanwhile.
    liste_->definirChargeurPage<PageCommandes>(
        [s = service_, g = enPreparation_, p = page_, r = recherche_->text()]() mutable { return s.listerCommandes(g, p, r); },
        [](const PageCommandes& page) {
            QList<LigneListe> lignes;
            // Cells follow the constructor's column order. An order with status "encours" gets an
            // empty total, the others a formatted amount ending in " TTC"; a missing supplier
            // shows as a dash.
            for (const Commande& c : std::as_const(page.commandes))
                lignes.append({QVariant::fromValue(c),
                               {c.noCommande, c.dateCommande.value_or(QString()), c.fournisseur.value_or(QStringLiteral("—")),
                                c.utilisateur.value_or(QString()), traduire(libelleStatutCommande(c.statut)),
                                c.statut == QLatin1String("encours") ? QString() : formaterMontant(double(c.totalTTC)) + traduire(QStringLiteral(" TTC"))}});
            return lignes;
        },
        [this](const PageCommandes& page) {
            // State first, signal last: a listener on charge() finds the new orders, total and
            // footer in place.
            commandes_ = page.commandes;
            total_ = page.total;
            actualiserPied();
            Q_EMIT charge();
        });
    // Comes last so that the reload works with the loader just set.
    liste_->recharger();
}

void EcranCommandes::actualiserPied()
{
    // The label counts pages from 1 while page_ counts from 0, so the first page reads "page 1/"
    // and then the page count.
    const int pages = PiedPagination::nombrePages(total_, ServiceCommandes::taillePage);
    pied_->definir(QString::number(total_) + traduire(QStringLiteral(" commande(s)  •  page ")) + QString::number(page_ + 1) + u'/'
                       + QString::number(pages),
                   page_, pages);
}

// Covers the orders of the last loaded page, not the whole search result.
TableauExport EcranCommandes::exporter() const
{
    TableauExport t;
    t.titre = QStringLiteral("Commandes fournisseurs");
    t.entetes = {QStringLiteral("N°"), QStringLiteral("Date"), QStringLiteral("Fournisseur"), QStringLiteral("Utilisateur"),
                 QStringLiteral("Total HT"), QStringLiteral("Total TTC"), QStringLiteral("Statut")};
    // Values go out less dressed than in the list: the status stays a code such as "valide" where
    // the list says "Validée", a missing supplier is empty instead of a dash, and the total is
    // given for orders in preparation too. The order of cells must match the headings above.
    for (const Commande& c : commandes_)
        t.lignes.append({c.noCommande, c.dateCommande.value_or(QString()), c.fournisseur.value_or(QString()),
                         c.utilisateur.value_or(QString()), c.totalHT, c.totalTTC, c.statut});
    return t;
}

void EcranCommandes::ouvrirCommande(const Commande& commande)
{
    // The order is copied into the callback because the caller's reference may be gone by the time
    // the products arrive. The argument false differs from the low-stock path, which passes true.
    executerAsync(
        this, [s = service_]() mutable { return s.listerProduitsCommandables(false); },
        [this, commande](const QList<ProduitCommandable>& produits) {
            auto* d = new DialogueCommande(service_, commande, produits, DroitsCommande::pour(commande), window());
            // The dialog deletes itself on closing, so no pointer to it should be kept after that.
            d->setAttribute(Qt::WA_DeleteOnClose);
            // Reloads after any ending, accepted or not, since the order may have been changed
            // while the dialog was open.
            connect(d, &QDialog::finished, this, [this] { charger(); });
            d->open();
            Q_EMIT dialogueOuvert(d);
        },
        [](std::exception_ptr) {});
}

void EcranCommandes::nouvelleCommande()
{
    // Suppliers are read at each click, so the choice offered reflects the database at that
    // moment.
    executerAsync(
        this, [f = fournisseurs_]() mutable { return f.listerFournisseurs(); },
        [this](const QList<Fournisseur>& fournisseurs) { montrerNouvelle(fournisseurs); }, [](std::exception_ptr) {});
}

void EcranCommandes::montrerNouvelle(const QList<Fournisseur>& fournisseurs)
{
    auto* d = new DialogueSaisie(QStringLiteral("Nouvelle commande fournisseur"), 440, window(), QStringLiteral("Créer"));
    d->setObjectName(QStringLiteral("dialogueNouvelleCommande"));
    d->ajouter(etiquetteChamp(QStringLiteral("Fournisseur *")));
    auto* fournisseur = choixFournisseur(fournisseurs);
    d->ajouter(fournisseur);
    if (fournisseurs.isEmpty())
        d->ajouter(indicationSansFournisseur(fournisseur));
    // Lives on the heap because the date button and the save step both use it after this function
    // has returned.
    auto date = std::make_shared<QString>(dateDuJourIso());
    d->ajouter(boutonChoixDate(d, QStringLiteral("Date de la commande"), date));
    auto* commentaire = champSaisie(traduire(QStringLiteral("Commentaire")), {}, {.lignes = 2});
    commentaire->setObjectName(QStringLiteral("commentaire"));
    d->ajouter(commentaire);
    // Covers the index present at the start; the connection below handles later changes only.
    d->boutonConfirmer()->setEnabled(fournisseur->currentIndex() >= 0);
    connect(fournisseur, &QComboBox::currentIndexChanged, d, [d](int i) { d->boutonConfirmer()->setEnabled(i >= 0); });
    QPointer<EcranCommandes> garde(this);
    // Passes the new order's id from the save step to the success step. Both lambdas hold the same
    // number, which stays 0 until creerCommande() has returned.
    auto creee = std::make_shared<qint64>(0);
    d->ouvrirEnregistrement(
        [=, s = service_]() -> std::function<QString()> {
            // The widgets are read here, and the function returned below holds only copies and the
            // shared id, so it can run away from the interface. No selection becomes an empty
            // optional.
            const std::optional<qint64> idFour =
                fournisseur->currentIndex() >= 0 ? std::optional<qint64>(fournisseur->currentData().toLongLong()) : std::nullopt;
            const QString c = commentaire->texte();
            const QString jour = *date;
            return [s, c, jour, idFour, creee]() mutable {
                // The call returns an id and a message: the id is put aside for the success step,
                // and the message is what the dialog receives.
                const auto [id, message] = s.creerCommande(c, jour, idFour);
                *creee = id;
                return message;
            };
        },
        [garde, creee] {
            // The dialog is a child of the window and can outlive this screen, so the pointer is
            // tested before each use.
            if (!garde)
                return;
            garde->charger();
            // The new order opens at once.
            executerAsync(
                garde.data(), [s = garde->service_, id = *creee]() mutable { return s.chargerCommande(id); },
                [garde](const std::optional<Commande>& c) {
                    // Tested again because the screen may have gone during the read; an order that
                    // wasn't found gives an empty optional and nothing opens.
                    if (garde && c)
                        garde->ouvrirCommande(*c);
                },
                [](std::exception_ptr) {});
        });
    Q_EMIT dialogueOuvert(d);
}

void EcranCommandes::commanderStockCritique()
{
    // Reads suppliers and candidate products in one task. The flag true asks for the low-stock
    // selection, and an empty result ends in a message without a dialog.
    executerAsync(
        this,
        [s = service_, f = fournisseurs_]() mutable {
            LecturesCritique l;
            l.fournisseurs = f.listerFournisseurs();
            l.produits = s.listerProduitsCommandables(true);
            return l;
        },
        [this](const LecturesCritique& l) {
            if (l.produits.isEmpty()) {
                afficherMessageEcran(this, QStringLiteral("Aucun produit actif n'est en stock critique."));
                return;
            }
            montrerStockCritique(l.fournisseurs, l.produits);
        },
        [](std::exception_ptr) {});
}

void EcranCommandes::montrerStockCritique(const QList<Fournisseur>& fournisseurs, const QList<ProduitCommandable>& produits)
{
    auto* d = new DialogueSaisie(QStringLiteral("Commander les produits en stock critique"), 560, window(),
                                 QStringLiteral("Créer la commande"));
    d->setObjectName(QStringLiteral("dialogueStockCritique"));
    d->setMinimumHeight(460);
    d->ajouter(etiquetteChamp(QStringLiteral("Fournisseur *")));
    auto* fournisseur = choixFournisseur(fournisseurs, false);
    d->ajouter(fournisseur);
    auto* zone = new QScrollArea();
    zone->setWidgetResizable(true);
    zone->setMinimumHeight(260);
    auto* contenu = new QWidget();
    auto* v = new QVBoxLayout(contenu);
    QList<QCheckBox*> coches;
    // Builds one row per product, ticked from the start, so the user removes what isn't wanted.
    // coches keeps the boxes in the same order for the checks and the save step.
    for (const ProduitCommandable& p : produits) {
        auto* rang = new QWidget();
        auto* rv = new QVBoxLayout(rang);
        rv->setContentsMargins(0, 0, 0, 0);
        auto* c = new QCheckBox(p.libelle);
        c->setObjectName(QStringLiteral("produit"));
        c->setChecked(true);
        // The id is stored on the checkbox itself, so the save step needs neither the product list
        // nor a matching index.
        c->setProperty("idProduit", p.id);
        rv->addWidget(c);
        // The numbers are passed as text with 15 significant digits, which drops binary noise: 0.1
        // + 0.2 becomes "0.3". The result is used for this label only; saving sends the ids
        // without any quantity.
        const qint64 aCommander = quantiteACommander(QString::number(p.quantiteStock, 'g', 15), QString::number(p.quantiteAlerte, 'g', 15));
        auto* sous = new QLabel(traduire(QStringLiteral("Stock ")) + formaterQuantiteAffichee(p.quantiteStock) + traduire(QStringLiteral(" • seuil "))
                                + formaterQuantiteAffichee(p.quantiteAlerte) + traduire(QStringLiteral(" • à commander "))
                                + QString::number(aCommander));
        sous->setObjectName(QStringLiteral("sousTitre"));
        definirRoleTexte(sous, "secondaire");
        rv->addWidget(sous);
        v->addWidget(rang);
        coches << c;
    }
    // Takes up the spare height, so a short list stays at the top of the scroll area.
    v->addStretch(1);
    zone->setWidget(contenu);
    d->ajouter(zone);
    // Confirming needs a supplier and at least one ticked product. The lambda copies the list of
    // pointers, as it is called long after this function ends.
    auto etat = [d, fournisseur, coches] {
        bool une = false;
        for (QCheckBox* c : coches)
            une = une || c->isChecked();
        d->boutonConfirmer()->setEnabled(fournisseur->currentIndex() >= 0 && une);
    };
    for (QCheckBox* c : coches)
        connect(c, &QCheckBox::toggled, d, etat);
    connect(fournisseur, &QComboBox::currentIndexChanged, d, etat);
    // The boxes were ticked before their signals were connected, so the first state must be worked
    // out by this direct call.
    etat();
    QPointer<EcranCommandes> garde(this);
    d->ouvrirEnregistrement(
        [=, s = service_]() -> std::function<QString()> {
            // Collects the ticked products in display order: with ids 4, 7 and 9 and the second
            // box cleared, the list is 4, 9.
            QList<qint64> ids;
            for (QCheckBox* c : coches) {
                if (c->isChecked())
                    ids << c->property("idProduit").toLongLong();
            }
            const std::optional<qint64> idFour =
                fournisseur->currentIndex() >= 0 ? std::optional<qint64>(fournisseur->currentData().toLongLong()) : std::nullopt;
            // Only the second part of the result, the message, is passed on; the first is dropped,
            // so this path has no id with which to open the new order.
            return [s, idFour, ids]() mutable { return s.creerCommandeStockCritique(idFour, ids).second; };
        },
        [garde] {
            // The screen may have been destroyed while the dialog was saving; in that case there
            // is no list to reload.
            if (garde)
                garde->charger();
        });
    Q_EMIT dialogueOuvert(d);
}
