/*
 * Shows the products page by page, with filters, row actions, a creation form, import and export.
 * A change of search text, category or status sets pageIndex_ back to 0 and calls
 * chargerPageProduits, which reads in the background and stores the result in page_. afficher then
 * redraws the screen from page_, lecture_ and pageIndex_. Row actions and the form go through the
 * service and end with a new read of the page, so the rows are not patched in place.
 */
#include "catalogue/ecrans/ecran_produits.h"

#include "catalogue/ecrans/dialogue_complements_produit.h"
#include "catalogue/ecrans/dialogue_produit.h"
#include "catalogue/services/service_import.h"
#include "catalogue/ecrans/outils_ecrans_catalogue.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/documents/resultat_rapport.h"
#include "kit/creations_en_place.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/dialogue_import.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using namespace ecrans_catalogue;

namespace {

QString quantite(double q)
{
    return formaterQuantiteAffichee(q);
}

} // namespace

// Builds the toolbar, the stack of views and the page bar, then starts the reads. base_ is kept
// beside service_ because the dialogs and the import are given the database itself.
EcranProduits::EcranProduits(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base)
{
    setObjectName(QStringLiteral("ecranProduits"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(12);

    auto* barre = new QHBoxLayout();
    recherche_ = new QLineEdit();
    recherche_->setObjectName(QStringLiteral("recherche"));
    recherche_->setPlaceholderText(traduire(QStringLiteral("Nom, code-barres, catégorie, fournisseur")));
    recherche_->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    recherche_->setClearButtonEnabled(true);
    delai_ = new QTimer(this);
    delai_->setSingleShot(true);
    delai_->setInterval(300);
    // Starting a running timer begins its 300 ms again, so the read waits for a pause in typing.
    // Keys pressed at 0, 200 and 400 ms give one read at 700 ms instead of three.
    connect(recherche_, &QLineEdit::textChanged, this, [this] { delai_->start(); });
    connect(delai_, &QTimer::timeout, this, [this] {
        // A narrower filter may have fewer pages than the one before, so the old page number no
        // longer applies.
        pageIndex_ = 0;
        chargerPageProduits();
    });
    barre->addWidget(recherche_, 1);

    categories_ = new QComboBox();
    categories_->setObjectName(QStringLiteral("categories"));
    categories_->setFixedWidth(220);
    categories_->setToolTip(traduire(QStringLiteral("Catégorie")));
    // This entry must stay at index 0: the handler below takes that index as "no category", and
    // relireCategories removes the entries from index 1 on.
    categories_->addItem(traduire(QStringLiteral("Toutes")));
    // activated is emitted for a choice made by the user, not for changes made in code, so
    // refilling the box does not start a read.
    connect(categories_, &QComboBox::activated, this, [this](int i) {
        // The filter is the label shown in the box, not an id.
        categorie_ = i > 0 ? std::optional(categories_->itemText(i)) : std::nullopt;
        pageIndex_ = 0;
        chargerPageProduits();
    });
    barre->addWidget(categories_);

    statuts_ = new QButtonGroup(this);
    auto* segments = new QHBoxLayout();
    segments->setSpacing(0);
    const QStringList valeurs{QStringLiteral("ac"), QStringLiteral("inactif"), QStringLiteral("tous")};
    // The loop index is at once the button's id in the group, its position in segments_ and the
    // position of its value in valeurs. A click on id 1 thus filters on "inactif", and afficher
    // writes the captions by the same positions.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton();
        b->setCheckable(true);
        b->setChecked(i == 0);
        b->setObjectName(QStringLiteral("statut_") + valeurs.at(i));
        statuts_->addButton(b, i);
        segments->addWidget(b);
        segments_ << b;
    }
    // idClicked does not fire for setChecked, so the initial selection above starts no read.
    connect(statuts_, &QButtonGroup::idClicked, this, [this, valeurs](int i) {
        statut_ = valeurs.at(i);
        pageIndex_ = 0;
        chargerPageProduits();
    });
    barre->addLayout(segments);

    // Without the right this button is not created at all, whereas nouveau_ further down is
    // created but disabled.
    if (aLeDroitCourant(QStringLiteral("products.create"))) {
        importer_ = bouton(traduire(QStringLiteral("Importer")), RoleBouton::Contour, [this] { ouvrirImport(); },
                           iconeKit(IconeKit::Telecharger));
        importer_->setObjectName(QStringLiteral("importer"));
        barre->addWidget(importer_);
    }
    // The export table is read off the UI thread, then handed to the kit's export writer.
    export_ = new BoutonExport([this] { return tableauPret_; });
    // Kept out of sight because the visible control is the tool button below; this one is driven
    // from the exporter method.
    export_->hide();
    auto* exporter = new QToolButton();
    exporter->setObjectName(QStringLiteral("exporter"));
    exporter->setText(traduire(QStringLiteral("Exporter")));
    exporter->setIcon(iconeKit(IconeKit::Telecharger));
    exporter->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A click opens the format menu at once; the button has no action of its own.
    exporter->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(exporter);
    // this->exporter is the method, while plain exporter would be the local tool button. The
    // format travels as an int and is cast back in the method.
    for (FormatExport f : formatsExport())
        menu->addAction(libelleFormatExport(f), this, [this, f] { this->exporter(int(f)); });
    exporter->setMenu(menu);
    barre->addWidget(exporter);
    barre->addWidget(export_);
    nouveau_ = bouton(traduire(QStringLiteral("Nouveau")), RoleBouton::Plein, [this] { ouvrirFormulaireProduit(std::nullopt); },
                      iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouveau_->setObjectName(QStringLiteral("nouveau"));
    nouveau_->setEnabled(aLeDroitCourant(QStringLiteral("products.create")));
    barre->addWidget(nouveau_);
    colonne->addLayout(barre);

    pile_ = new QStackedWidget();
    // The order of the pages matters, since afficher picks them by number: 0 is the waiting page
    // and 2 the rows. The message comes between them and is chosen by its pointer.
    pile_->addWidget(ecrans_catalogue::pageAttenteProgression());
    message_ = new QLabel();
    message_->setObjectName(QStringLiteral("message"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    pile_->addWidget(message_);
    colonneLignes_ = carteLignesDefilante(pile_);
    colonneLignes_->setSpacing(0);
    lignes_ = colonneLignes_->parentWidget();
    colonne->addWidget(pile_, 1);

    // sens is added without a bounds test here; afficher keeps the index in range by disabling the
    // previous button on the first page and the next button on the last.
    const BarrePages pages = barrePages(this, [this](int sens) {
        pageIndex_ += sens;
        chargerPageProduits();
    });
    pied_ = pages.pied;
    precedent_ = pages.precedent;
    suivant_ = pages.suivant;
    colonne->addLayout(pages.ligne);

    // Must follow the creation of the widgets that afficher writes to. The first page is not
    // requested here: chargerFiltresProduits does it when its own read ends.
    afficher();
    chargerFiltresProduits();
    suivreCreationsEnPlace(this, QStringLiteral("categories"), [this] { relireCategories(); });
}

// Refreshes the category box and the list given to the product form, without reading the products
// again.
void EcranProduits::relireCategories()
{
    executerAsync(
        this, [service = service_]() mutable { return service.listerCategories(); },
        [this](QList<Categorie> categories) {
            listeCategories_ = std::move(categories);
            // The label is saved before the entries go, because removing them changes the current
            // index. An empty text stands for the first entry.
            const QString choisie = categories_->currentIndex() > 0 ? categories_->currentText() : QString();
            // Each removal moves the rest up, so index 1 is removed until only the first entry is
            // left.
            while (categories_->count() > 1)
                categories_->removeItem(1);
            for (const Categorie& c : listeCategories_)
                categories_->addItem(c.libelleCategorie);
            categories_->setCurrentIndex(std::max(0, choisie.isEmpty() ? 0 : categories_->findText(choisie)));
            Q_EMIT filtresCharges();
        },
        [](std::exception_ptr) {});
}

// Fills the category box and the supplier list, then asks for the first page. Both the success and
// the failure path lead to chargerPageProduits, so products are read even when the filters could
// not be. The entries are appended without clearing, which suits the single call from the
// constructor.
void EcranProduits::chargerFiltresProduits()
{
    executerAsync(
        this,
        [service = service_]() mutable {
            std::pair<QList<Categorie>, QList<ChoixFournisseur>> r;
            // The order decides what survives: if the suppliers fail, the categories already read
            // are kept, but if the categories fail, the suppliers are not attempted.
            try {
                r.first = service.listerCategories();
                r.second = service.listerNomsFournisseurs();
            } catch (...) {
                // What was read stays; the lists are not essential.
            }
            return r;
        },
        [this](std::pair<QList<Categorie>, QList<ChoixFournisseur>> r) {
            listeCategories_ = std::move(r.first);
            fournisseurs_ = std::move(r.second);
            for (const Categorie& c : listeCategories_)
                categories_->addItem(c.libelleCategorie);
            Q_EMIT filtresCharges();
            chargerPageProduits();
        },
        [this](std::exception_ptr) { chargerPageProduits(); });
}

// Reads the page that matches the current filters. They are copied when the read is launched, so a
// change made meanwhile affects the next read and not this one.
void EcranProduits::chargerPageProduits()
{
    // Set before afficher, so that the waiting page appears while there is no earlier page to
    // show.
    lecture_.enCours = true;
    afficher();
    // The search text is taken in the capture, which is evaluated here on the UI thread; the
    // worker must not read the widget itself.
    lireEnArrierePlan(
        this, lecture_,
        [service = service_, c = categorie_, i = pageIndex_, r = recherche_->text(), s = statut_]() mutable {
            return service.pageProduits(c, i, r, s, taillePage);
        },
        [this](PageProduits p) {
            page_ = std::move(p);
        },
        [this] {
            afficher();
            Q_EMIT pageChargee();
        },
        traduire(QStringLiteral("Lecture impossible : ")));
}

// Gives the message only while it is the visible page. The label keeps its last text when the rows
// return, so its content alone would not tell what is on screen.
QString EcranProduits::texteEtat() const
{
    return pile_->currentWidget() == message_ ? message_->text() : QString();
}

QString EcranProduits::textePied() const
{
    return pied_->text();
}

// Redraws from the stored state alone, and the order of the tests decides the view: waiting when
// nothing was read yet, unchanged during a later read, then the error, then the empty list, then
// the rows. Captions, footer and page buttons are updated before those tests, so they are
// refreshed in each case.
void EcranProduits::afficher()
{
    const QStringList noms{traduire(QStringLiteral("Actifs")), traduire(QStringLiteral("Inactifs")), traduire(QStringLiteral("Tous"))};
    // The counts come with the page, so the captions stay bare until a first one has been read.
    segments_.at(0)->setText(page_ ? noms.at(0) + QStringLiteral(" (") + QString::number(page_->actifs) + u')' : noms.at(0));
    segments_.at(1)->setText(page_ ? noms.at(1) + QStringLiteral(" (") + QString::number(page_->inactifs) + u')' : noms.at(1));
    segments_.at(2)->setText(noms.at(2));
    // Rounds up to whole pages. If taillePage were 50, 101 products would give 150 / 50 = 3 pages,
    // and none would give 49 / 50 = 0, raised to 1 so that the footer can read "page 1 / 1".
    const qint64 pages = page_ ? std::max<qint64>(1, (page_->total + taillePage - 1) / taillePage) : 1;
    pied_->setText(page_ ? QString::number(page_->total) + traduire(QStringLiteral(" produit(s) — page ")) + QString::number(pageIndex_ + 1)
                               + QStringLiteral(" / ") + QString::number(pages)
                         : QString());
    precedent_->setEnabled(pageIndex_ >= 1);
    // pageIndex_ starts at 0, so with 3 pages the last index is 2, and 2 + 1 < 3 is false.
    suivant_->setEnabled(page_ && pageIndex_ + 1 < pages);
    if (lecture_.enCours && !page_) {
        pile_->setCurrentIndex(0);
        return;
    }
    if (lecture_.enCours)
        return; // the rows stay until the new page arrives
    // Tested before page_, which may still hold the page of an earlier read; the error then takes
    // the place of its rows.
    if (lecture_.erreur) {
        message_->setText(*lecture_.erreur);
        pile_->setCurrentWidget(message_);
        return;
    }
    if (!page_ || page_->produits.isEmpty()) {
        message_->setText(traduire(QStringLiteral("Aucun produit.")));
        pile_->setCurrentWidget(message_);
        return;
    }
    // The stretch added at the end of the previous pass is removed here too; it has no widget,
    // hence the test.
    while (QLayoutItem* e = colonneLignes_->takeAt(0)) {
        if (e->widget())
            e->widget()->deleteLater();
        delete e;
    }
    for (qsizetype i = 0; i < page_->produits.size(); ++i) {
        // Lines go between rows only: 3 products give 2 separators.
        if (i > 0) {
            auto* trait = new QFrame();
            trait->setFrameShape(QFrame::HLine);
            trait->setObjectName(QStringLiteral("separateur"));
            colonneLignes_->addWidget(trait);
        }
        colonneLignes_->addWidget(ligneProduit(page_->produits.at(i)));
    }
    // Keeps a short list at the top instead of spreading its rows over the height.
    colonneLignes_->addStretch(1);
    pile_->setCurrentIndex(2);
}

// Builds the row of one product and its buttons. p refers to an element of page_, which the next
// read replaces, so the lambdas capture the product or its id by value.
QWidget* EcranProduits::ligneProduit(const Produit& p)
{
    auto* ligne = new QWidget();
    ligne->setObjectName(QStringLiteral("ligneProduit"));
    auto* h = new QHBoxLayout(ligne);
    h->setContentsMargins(12, 8, 12, 8);
    auto* icone = new QLabel();
    icone->setPixmap((p.estActif() ? iconeKit(IconeKit::Valide, couleurSucces()) : iconeKit(IconeKit::Pause)).pixmap(22, 22));
    h->addWidget(icone);
    auto* textes = new QVBoxLayout();
    auto* titre = new QLabel(p.libelle);
    QFont gras = titre->font();
    gras.setBold(true);
    titre->setFont(gras);
    // A missing barcode or category shows a dash, while a missing supplier is left out together
    // with its separator.
    QString sous = p.codeBarre.value_or(QStringLiteral("—")) + QStringLiteral("  •  ") + p.libelleCategorie.value_or(QStringLiteral("—"));
    if (p.fournisseurNom)
        sous += QStringLiteral("  •  ") + *p.fournisseurNom;
    textes->addWidget(titre);
    textes->addWidget(new QLabel(sous));
    h->addLayout(textes, 1);
    auto* stock = new QLabel(traduire(QStringLiteral("Stock : ")) + quantite(p.quantiteStock));
    stock->setObjectName(QStringLiteral("stock"));
    // The warning needs stock tracking, a threshold and a stock at or below it. With a threshold
    // of 5, a stock of 5 is marked and one of 6 is not; without a threshold nothing is marked.
    if (p.gestionStock && p.quantiteAlerte && p.quantiteStock <= *p.quantiteAlerte) {
        stock->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(couleurAvertissement().name()));
        // Records the low state as a dynamic property, which can be read without examining the
        // style sheet.
        stock->setProperty("bas", true);
    }
    h->addWidget(stock);
    auto* prix = new QLabel(montantAffiche(p.prixVenteTtc));
    prix->setFixedWidth(110);
    prix->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(prix);
    // The same right governs both the edit button and the activation switch.
    const bool edition = aLeDroitCourant(QStringLiteral("products.edit"));
    auto* modifier = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")), [this, p] { ouvrirFormulaireProduit(p); });
    modifier->setObjectName(QStringLiteral("modifier"));
    modifier->setEnabled(edition);
    h->addWidget(modifier);
    if (aLeDroitCourant(QStringLiteral("products.complements"))) {
        auto* complements = boutonIcone(iconeKit(IconeKit::Groupe), traduire(QStringLiteral("Compléments")), [this, p] {
            // open() returns at once, so the dialog must live on the heap, and WA_DeleteOnClose
            // frees it when it is closed. The edit and delete rights are checked here and passed
            // in as two booleans.
            auto* d = new DialogueComplementsProduit(this, p.id, p.libelle, aLeDroitCourant(QStringLiteral("products.complements_edit")),
                                                     aLeDroitCourant(QStringLiteral("products.complements_delete")), base_);
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->open();
        });
        complements->setObjectName(QStringLiteral("complements"));
        h->addWidget(complements);
    }
    auto* bascule = boutonIcone(iconeKit(p.estActif() ? IconeKit::InterrupteurActif : IconeKit::InterrupteurInactif),
                                traduire(p.estActif() ? QStringLiteral("Désactiver") : QStringLiteral("Activer")), [this, id = p.id] {
                                    // Only the id is sent: the service is asked to switch the
                                    // status and is not told which state was on screen.
                                    executerActionProduit([s = service_, id]() mutable { return s.basculerStatut(id); });
                                });
    bascule->setEnabled(edition);
    h->addWidget(bascule);
    // Without the delete right the button gets an empty function, so it has no way to reach
    // supprimer.
    auto* supprimer = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, couleurErreur()), traduire(QStringLiteral("Supprimer")),
                                              aLeDroitCourant(QStringLiteral("products.delete")) ? std::function<void()>([this, p] { this->supprimer(p); })
                                                                                                 : std::function<void()>());
    supprimer->setObjectName(QStringLiteral("supprimer"));
    h->addWidget(supprimer);
    return ligne;
}

// Asks before deleting, and only the accepted signal starts the action. open() does not wait for
// the answer, so the handler copies the id instead of relying on p.
void EcranProduits::supprimer(const Produit& p)
{
    DialogueAlerte* q = construireQuestionSuppression(this, QStringLiteral("Supprimer le produit"),
                                                      traduire(QStringLiteral("Supprimer définitivement « ") + p.libelle + QStringLiteral(" » ?")));
    connect(q, &QDialog::accepted, this, [this, id = p.id] {
        executerActionProduit([s = service_, id]() mutable { return s.supprimerProduit(id); });
    });
    q->open();
}

// Common path for switching and deleting. The text returned by the action is shown as the message,
// and the page is read again after a failure as well, so that the rows reflect the stored data in
// both cases.
void EcranProduits::executerActionProduit(std::function<QString()> action)
{
    executerAsync(
        this, std::move(action),
        [this](const QString& message) {
            afficherMessageEcran(this, message);
            chargerPageProduits();
        },
        [this](std::exception_ptr e) {
            afficherMessageEcran(this, texteErreur(e), true);
            chargerPageProduits();
        });
}

// Opens one form for both uses: with a product it saves through modifierProduit under that id,
// without one through creerProduit. The returned dialog is already open and deletes itself when
// closed, so a caller must neither delete it nor keep the pointer beyond that.
FormulaireProduit* EcranProduits::ouvrirFormulaireProduit(const std::optional<Produit>& produit)
{
    FormulaireProduit::Enregistrement action;
    if (produit)
        action = [s = service_, id = produit->id](const SaisieProduit& saisie) mutable { return s.modifierProduit(id, saisie); };
    else
        action = [s = service_](const SaisieProduit& saisie) mutable { return s.creerProduit(saisie); };
    // The category and supplier lists are passed as they stand now; until the filters have been
    // read they are empty. The barcode generator is handed over as a function, so this method does
    // not call it.
    auto* d = new FormulaireProduit(this, listeCategories_, fournisseurs_, [s = service_]() mutable { return s.genererCodeBarre(); },
                                    produit, std::move(action), base_);
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &FormulaireProduit::enregistre, this, [this](const QString& message) {
        afficherMessageEcran(this, message);
        chargerPageProduits();
    });
    d->open();
    return d;
}

// Turns products into a table whose cells are matched to headings by position. Each row must
// supply nine values in the order of the nine headings, so a new column has to be added in both
// places.
TableauExport EcranProduits::tableauExportProduits(const PageProduits& tout)
{
    TableauExport t;
    t.titre = QStringLiteral("Produits");
    t.entetes = {QStringLiteral("N°"), QStringLiteral("Code-barres"), QStringLiteral("Libellé"), QStringLiteral("Catégorie"),
                 QStringLiteral("Fournisseur"), QStringLiteral("Prix achat TTC"), QStringLiteral("Prix vente TTC"), QStringLiteral("Stock"),
                 QStringLiteral("Seuil alerte")};
    // Missing texts become empty cells and a missing threshold becomes 0, which keeps the row
    // length constant. Prices and quantities are passed unformatted, unlike on screen.
    for (const Produit& p : tout.produits)
        t.lignes.append(QVariantList{p.numProduit.value_or(QString()), p.codeBarre.value_or(QString()), p.libelle,
                                     p.libelleCategorie.value_or(QString()), p.fournisseurNom.value_or(QString()), p.prixAchatTtc,
                                     p.prixVenteTtc, p.quantiteStock, p.quantiteAlerte.value_or(0)});
    return t;
}

void EcranProduits::exporter(int format)
{
    // Read on a worker thread with the filters of the moment; written by the kit's export button.
    executerAsync(
        this,
        [s = service_, c = categorie_, r = recherche_->text(), st = statut_]() mutable {
            // Page 0 with a million products per page stands for the whole filtered list, whatever
            // page is on screen; products beyond the millionth would be left out.
            return s.pageProduits(c, 0, r, st, 1000000);
        },
        [this, format](PageProduits tout) {
            TableauExport t = tableauExportProduits(tout);
            // Must be stored before the next call, because export_ was built with a function that
            // returns tableauPret_.
            tableauPret_ = std::move(t);
            export_->exporter(FormatExport(format));
        },
        [this](std::exception_ptr e) { afficherMessageEcran(this, traduire(QStringLiteral("Export impossible : ")) + texteBrutErreur(e), true); });
}

// Supplies the import dialog with a template, the function that imports the chosen file and a
// callback that reads the current page again, so that new products can appear in the list.
void EcranProduits::ouvrirImport()
{
    ouvrirDialogueImport(
        this, QStringLiteral("Importer des produits"),
        QStringLiteral("Fichier Excel (.xlsx) ou CSV. Les produits dont le code-barres existe déjà sont ignorés ; le stock initial crée un "
                       "mouvement « stock initial »."),
        modeleImportProduits(),
        [&base = base_](const QByteArray& octets, const QString& nom) {
            // The import service is created for this one call, on the database given to the
            // screen. Its messages and details are repacked into the result type the dialog
            // expects.
            const BilanImportProduits b = ServiceImport(base).importerProduits(octets, nom);
            return ResultatImport{b.message(), b.details(), true};
        },
        [this] { chargerPageProduits(); });
}
