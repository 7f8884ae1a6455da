/*
 * Shows a searchable list of products to tick, edits the label settings of each one, and turns the
 * ticked ones into a PDF that is previewed and then printed. A load fills produits_ and devise_,
 * then afficher rebuilds the page from them, from selection_ and from the state of the read.
 * Ticks, saved settings and generated barcodes all end in that same redraw, either directly or
 * through a new load. Service work runs through asynchronous helpers on copies of the service, and
 * the preview keeps its own copy of the PDF bytes.
 */
#include "catalogue/ecrans/ecran_etiquettes.h"

#include "kit/texte_nombre_champ.h"
#include "catalogue/ecrans/dialogue_produit.h"
#include "catalogue/ecrans/outils_ecrans_catalogue.h"
#include "catalogue/services/etiquettes_pdf.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/async.h"
#include "core/donnees/lecture_async.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/valeurs/service_devise_magasin.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/boutons.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/mise_en_page.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

EcranEtiquettes::EcranEtiquettes(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base)
{
    setObjectName(QStringLiteral("ecranEtiquettes"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(20, 20, 20, 20);
    // Without the view right the constructor stops here, so recherche_ and pile_ stay null. The
    // public methods rely on those nulls to do nothing, and clearing enCours makes chargement()
    // answer false for a load that will not start.
    if (!aLeDroitCourant(QStringLiteral("etiquettes.view"))) {
        colonne->addWidget(texteCentre(traduire(QStringLiteral("Aucun droit d'accès à ce module."))));
        lecture_.enCours = false;
        return;
    }
    // Both rights are read once and kept, so a right that changes later has no effect on a screen
    // already built.
    configurer_ = aLeDroitCourant(QStringLiteral("etiquettes.configurer"));
    imprimer_ = aLeDroitCourant(QStringLiteral("etiquettes.imprimer"));
    auto* barre = new QHBoxLayout();
    barre->setSpacing(10);
    recherche_ = new QLineEdit();
    recherche_->setObjectName(QStringLiteral("recherche"));
    recherche_->setFixedWidth(340);
    recherche_->setPlaceholderText(traduire(QStringLiteral("Nom ou code-barres")));
    recherche_->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    QAction* lancer = recherche_->addAction(iconeKit(IconeKit::Suivant), QLineEdit::TrailingPosition);
    connect(lancer, &QAction::triggered, this, [this] { chargerEtiquettesProduits(); });
    connect(recherche_, &QLineEdit::returnPressed, this, [this] { chargerEtiquettesProduits(); });
    barre->addWidget(recherche_);
    tout_ = new QCheckBox();
    tout_->setObjectName(QStringLiteral("tout"));
    // Listens to clicked, not toggled: afficher calls setChecked on this box at each redraw, and
    // clicked is emitted only for a user action, so the redraw does not select or clear everything
    // by itself.
    connect(tout_, &QCheckBox::clicked, this, [this](bool c) { toutSelectionner(c); });
    barre->addWidget(tout_);
    barre->addStretch(1);
    if (imprimer_) {
        a4_ = bouton(traduire(QStringLiteral("Imprimer (A4)")), RoleBouton::Contour, [this] { ouvrirImpressionEtiquettes(false); },
                     iconeKit(IconeKit::Fichier));
        a4_->setObjectName(QStringLiteral("imprimerA4"));
        thermique_ = bouton(traduire(QStringLiteral("Imprimer (thermique)")), RoleBouton::Contour, [this] { ouvrirImpressionEtiquettes(true); },
                            iconeKit(IconeKit::Fichier));
        thermique_->setObjectName(QStringLiteral("imprimerThermique"));
        barre->addWidget(a4_);
        barre->addWidget(thermique_);
    }
    colonne->addLayout(barre);
    // The order of insertion matters: afficher reaches the waiting page as index 0 and the list as
    // index 2, while the message page is chosen by its pointer. A page inserted before the list
    // would shift those numbers.
    pile_ = new QStackedWidget();
    pile_->addWidget(ecrans_catalogue::pageAttenteProgression());
    message_ = new QLabel();
    message_->setAlignment(Qt::AlignCenter);
    pile_->addWidget(message_);
    auto* zone = new QScrollArea();
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    auto* lignes = new QWidget();
    colonneLignes_ = new QVBoxLayout(lignes);
    colonneLignes_->setContentsMargins(0, 0, 0, 0);
    zone->setWidget(lignes);
    pile_->addWidget(carte(zone));
    colonne->addWidget(pile_, 1);
    // Comes after all the widgets are built, because afficher tests only pile_ before it uses the
    // checkbox, the message and the row column.
    afficher();
    chargerEtiquettesProduits();
}

void EcranEtiquettes::chargerEtiquettesProduits()
{
    if (!recherche_)
        return;
    // The search text is read while the closure is created, so the work itself does not touch the
    // line edit. The service is copied, but the database is captured by reference and must outlive
    // the read.
    lireEnArrierePlan(
        this, lecture_,
        [s = service_, r = recherche_->text(), &base = base_]() mutable {
            QList<ProduitEtiquette> l = s.listerProduits(r);
            // Left empty when the currency read throws, so that failure does not cost the product
            // list. An exception from listerProduits is not caught here and makes the whole read
            // fail.
            std::optional<QString> devise;
            try {
                devise = ServiceDeviseMagasin(base).lireDeviseMagasin();
            } catch (...) {
                // The currency text already held stays.
            }
            return std::make_pair(l, devise);
        },
        [this](std::pair<QList<ProduitEtiquette>, std::optional<QString>> r) {
            produits_ = std::move(r.first);
            if (r.second)
                devise_ = *r.second;
        },
        [this] {
            afficher();
            Q_EMIT charge();
        },
        traduire(QStringLiteral("Lecture impossible : ")));
}

// Inserting an id already present or removing an absent one changes nothing in the set, so
// repeated calls are harmless. The whole list is redrawn to keep the counter, the buttons and the
// row boxes in step.
void EcranEtiquettes::basculerSelection(qint64 id, bool coche)
{
    if (coche)
        selection_.insert(id);
    else
        selection_.remove(id);
    afficher();
}

// Ticking adds the loaded products to what is already selected, whereas unticking empties the
// whole set, including ids chosen under another search.
void EcranEtiquettes::toutSelectionner(bool coche)
{
    if (coche)
        for (const ProduitEtiquette& p : produits_)
            selection_.insert(p.id);
    else
        selection_.clear();
    afficher();
}

void EcranEtiquettes::afficher()
{
    if (!pile_)
        return;
    tout_->setText(traduire(QStringLiteral("Tout sélectionner")) + QStringLiteral(" (") + QString::number(selection_.size()) + QStringLiteral(" / ")
                   + QString::number(produits_.size()) + u')');
    tout_->setChecked(!produits_.isEmpty() && selection_.size() == produits_.size());
    // The two print buttons are created together under the print right, so testing one pointer
    // covers both.
    if (a4_) {
        a4_->setEnabled(!selection_.isEmpty());
        thermique_->setEnabled(!selection_.isEmpty());
    }
    // The counter and buttons above are refreshed even during a read; only the body waits. The
    // order of the tests matters: a running read comes first, then an error, then an empty list.
    if (lecture_.enCours) {
        pile_->setCurrentIndex(0);
        return;
    }
    // An error takes precedence over the list: rows from an earlier load may still be in
    // produits_, but the message page hides them.
    if (lecture_.erreur || produits_.isEmpty()) {
        message_->setText(lecture_.erreur.value_or(traduire(QStringLiteral("Aucun produit."))));
        pile_->setCurrentWidget(message_);
        return;
    }
    // takeAt hands over the layout item but not its widget, so both must be freed. The widget goes
    // through deleteLater, since one of its own buttons may still be handling a signal. The final
    // stretch has no widget, hence the test, and is added again after the rows.
    while (QLayoutItem* e = colonneLignes_->takeAt(0)) {
        if (e->widget())
            e->widget()->deleteLater();
        delete e;
    }
    for (const ProduitEtiquette& p : produits_) {
        auto* coche = new QCheckBox();
        coche->setChecked(selection_.contains(p.id));
        // The id is copied into the closure because p refers to a list element that a reload can
        // replace before the click.
        connect(coche, &QCheckBox::clicked, this, [this, id = p.id](bool c) {
            // Redrawn after the click is handled.
            QMetaObject::invokeMethod(this, [this, id, c] { basculerSelection(id, c); }, Qt::QueuedConnection);
        });
        const PrixEtiquette prix = prixEtiquette(p);
        QString sous = (p.codeBarre.isEmpty() ? traduire(QStringLiteral("Pas de code-barres")) : p.codeBarre) + QStringLiteral("  •  ")
            + formaterMontantBase(prix.prix) + u' ' + devise_;
        // Two conditions are needed: the setting must be on and the computed price must carry a
        // struck value. With the setting on but no such value, the line shows the current price
        // alone.
        if (p.reglages.afficherPrixBarre && prix.prixBarre)
            sous += traduire(QStringLiteral("  (barré ")) + formaterMontantBase(*prix.prixBarre) + u')';
        const QString badge = p.reglages.texteComplementaire.value_or(QString());
        if (!badge.isEmpty())
            sous += QStringLiteral("  •  « ") + badge + QStringLiteral(" »");
        QList<QWidget*> actions;
        if (configurer_) {
            // Only a product without a barcode gets the generate button, so it disappears from the
            // row once the reload brings a code back. The closures copy the whole product, which
            // keeps them valid after produits_ is replaced.
            if (p.codeBarre.isEmpty())
                actions << boutonIcone(iconeKit(IconeKit::Actualiser), traduire(QStringLiteral("Générer un code-barres")),
                                       [this, p] { genererCodeBarresEtiquette(p); });
            actions << boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Configurer")), [this, p] { gererEtiquettesProduits(p); });
        }
        colonneLignes_->addWidget(ligneReglage(coche, p.libelle, sous, actions));
    }
    colonneLignes_->addStretch(1);
    pile_->setCurrentIndex(2);
}

void EcranEtiquettes::genererCodeBarresEtiquette(const ProduitEtiquette& p)
{
    executerAsync(
        this, [s = service_, id = p.id]() mutable { return s.genererCodeBarres(id); },
        [this](const QString& m) {
            afficherMessageEcran(this, m);
            chargerEtiquettesProduits();
        },
        [this](std::exception_ptr e) {
            bool metier = false;
            const QString t = texteBrutErreur(e, &metier);
            if (metier)
                afficherMessageEcran(this, t, true);
        });
}

// Returns as soon as the dialogue is open, without waiting for an answer; the settings are saved
// later, from the closure given to ouvrir.
DialogueAlerte* EcranEtiquettes::gererEtiquettesProduits(const ProduitEtiquette& p)
{
    // Titles of up to 48 characters stay whole. A label of 60 is cut to its first 47 plus the
    // ellipsis, which makes 48 again.
    auto* d = new DialogueSaisie(p.libelle.size() > 48 ? p.libelle.left(47) + QStringLiteral("…") : p.libelle, 420, this);
    auto* code = interrupteur(traduire(QStringLiteral("Afficher le code-barres")), p.reglages.afficherCodeBarre);
    code->setObjectName(QStringLiteral("afficherCodeBarre"));
    auto* barre = interrupteur(traduire(QStringLiteral("Afficher le prix barré")), p.reglages.afficherPrixBarre);
    barre->setObjectName(QStringLiteral("afficherPrixBarre"));
    // The struck price keeps its decimals: 1500.5 is shown, and saved back, as 1500.5.
    auto* prix = champSaisie(traduire(QStringLiteral("Prix barré (vide = selon la réduction du produit)")),
                             texteNombreChamp(p.reglages.prixBarre), {.numerique = true});
    prix->setObjectName(QStringLiteral("prixBarre"));
    auto* badge = champSaisie(traduire(QStringLiteral("Texte complémentaire (badge)")), p.reglages.texteComplementaire.value_or(QString()));
    badge->setObjectName(QStringLiteral("badge"));
    // The limit also applies to text already in the field: a stored badge of 35 characters opens
    // cut to 30, and confirming the dialogue saves the shorter text.
    badge->ligne()->setMaxLength(30);
    d->ajouter(code);
    d->ajouter(barre);
    d->ajouter(prix);
    d->ajouter(badge);
    d->ouvrir([=, this] {
        ReglagesEtiquette r;
        r.afficherCodeBarre = code->isChecked();
        r.afficherPrixBarre = barre->isChecked();
        r.prixBarre = lireNombreChamp(prix->texte());
        // An emptied field gives an empty string, not an absent value. The list treats both alike
        // and shows no badge.
        r.texteComplementaire = badge->texte();
        executerAsync(
            this, [s = service_, id = p.id, r]() mutable { s.enregistrerReglages(id, r); },
            [this] {
                afficherMessageEcran(this, QStringLiteral("Configuration de l'étiquette enregistrée."));
                chargerEtiquettesProduits();
            },
            [this](std::exception_ptr e) {
                bool metier = false;
                const QString t = texteBrutErreur(e, &metier);
                // Unexpected failures are shown too, never swallowed.
                afficherMessageEcran(this, metier ? t : QStringLiteral("Erreur : ") + t, true);
            });
    });
    return d;
}

// True means only that the PDF build was started. It can still fail afterwards, in which case a
// message appears instead of the preview.
bool EcranEtiquettes::ouvrirImpressionEtiquettes(bool rouleau)
{
    // Walks the loaded products rather than the set, which has no order, so labels follow the
    // order on screen. With ids 1, 2 and 9 ticked and products 1, 2 and 3 loaded, 1 and 2 are
    // printed; if only 9 is ticked, the call is refused.
    QList<ProduitEtiquette> choisis;
    for (const ProduitEtiquette& p : produits_)
        if (selection_.contains(p.id))
            choisis << p;
    if (choisis.isEmpty()) {
        afficherMessageEcran(this, QStringLiteral("Sélectionnez au moins un produit."), true);
        return false;
    }
    executerAsync(
        this, [s = service_, choisis, rouleau, devise = devise_]() mutable { return s.imprimer(choisis, rouleau, devise); },
        [this, rouleau](const QByteArray& pdf) {
            auto* d = new ApercuEtiquettes(this,
                                           traduire(rouleau ? QStringLiteral("Étiquettes — rouleau thermique (50 × 30 mm)")
                                                            : QStringLiteral("Étiquettes — planche A4")),
                                           pdf);
            // Nothing keeps a pointer to the preview, and open() returns at once, so the dialogue
            // has to delete itself when closed.
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->open();
        },
        [this](std::exception_ptr e) {
            bool metier = false;
            const QString t = texteBrutErreur(e, &metier);
            afficherMessageEcran(this, metier ? t : QStringLiteral("Erreur : ") + t, true);
        });
    return true;
}

ApercuEtiquettes::ApercuEtiquettes(QWidget* parent, const QString& titre, QByteArray pdf, const QString& nomDocument)
    : DialogueAlerte(parent), pdf_(std::move(pdf)), nomDocument_(nomDocument)
{
    setObjectName(QStringLiteral("apercuEtiquettes"));
    definirTitre(titre);
    // The buffer reads pdf_ in place, so pdf_ must not change while the preview lives. It has to
    // be open before the document loads from it, and the document keeps reading from it to render
    // pages.
    tampon_ = new QBuffer(&pdf_, this);
    tampon_->open(QIODevice::ReadOnly);
    document_ = new QPdfDocument(this);
    document_->load(tampon_);
    vue_ = new QPdfView();
    vue_->setDocument(document_);
    vue_->setPageMode(QPdfView::PageMode::MultiPage);
    vue_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    vue_->setFixedSize(720, 680);
    definirContenu(vue_);
    definirActions({bouton(traduire(QStringLiteral("Fermer")), RoleBouton::Texte, [this] { reject(); }),
                    bouton(traduire(QStringLiteral("Imprimer")), RoleBouton::Plein, [this] { imprimer(); })});
}

// Deleting a QObject removes it from its parent, so the base destructors do not delete these three
// a second time.
ApercuEtiquettes::~ApercuEtiquettes()
{
    // The view renders on a thread of its own from the document, which reads
    // the bytes: all gone before the bytes are, not after (children die last).
    delete vue_;
    delete document_;
    delete tampon_;
}

int ApercuEtiquettes::pages() const
{
    return document_->pageCount();
}

void ApercuEtiquettes::imprimer()
{
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setDocName(nomDocument_);
    imprimante.setOutputFileName(QString());
    QPrintDialog choix(&imprimante, this);
    if (choix.exec() != QDialog::Accepted)
        return;
    // Declared after the printer, so it is destroyed first and ends the print job while the
    // printer still exists.
    QPainter p(&imprimante);
    for (int i = 0; i < document_->pageCount(); ++i) {
        // The painter already starts on a first page, so a three-page document needs only two
        // calls to newPage.
        if (i > 0)
            imprimante.newPage();
        const QRect cible = p.viewport();
        // Each page is rendered at the exact pixel size of the print area, so drawImage has no
        // scaling left to do.
        const QImage image = document_->render(i, cible.size());
        p.drawImage(cible, image);
    }
}
