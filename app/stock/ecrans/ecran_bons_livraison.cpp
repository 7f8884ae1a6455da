/*
 * Runs the paged list of delivery notes and opens the dialogs that create or show one. The
 * segments, the search field and the footer change the status, text or page and end in charger(),
 * which starts a read with a snapshot of these values. Its result fills bons_ and total_, from
 * which the export and the footer are made. Dialogs open after their own background read, and the
 * list is loaded again once a note is created or the detail dialog ends.
 */
#include "stock/ecrans/ecran_bons_livraison.h"

#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/choix_jour.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/liste_standard.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "kit/composants/champs_saisie.h"
#include "stock/ecrans/dialogue_bon_livraison.h"
#include "stock/ecrans/outils_ecrans_stock.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Lets a whole note travel as the key of a row: charger() stores it in a QVariant and the row's
// button takes it out again.
Q_DECLARE_METATYPE(BonLivraison)

namespace {

// The order must match the segment labels in the constructor, because the segment index picks the
// code: index 1, "Validés", gives "valide".
const QStringList statuts{QStringLiteral("encours"), QStringLiteral("valide"), QStringLiteral("annuler")};

// Carries both lists out of one background task, so the creation dialog is built with the two at
// hand.
struct LecturesNouveau {
    QList<Fournisseur> fournisseurs;
    QList<CommandeDisponible> commandes;
};

} // namespace

// The database is kept by reference and must outlive this screen. Much of the order below matters:
// charger() reads recherche_ and its callback uses pied_, so both have to exist before the first
// load.
EcranBonsLivraison::EcranBonsLivraison(QWidget* parent, BaseDonnees& base)
    : QWidget(parent), base_(base), service_(base), fournisseurs_(base), delai_(new QTimer(this))
{
    setObjectName(QStringLiteral("ecranBonsLivraison"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 8);
    liste_ = new ListeStandard(QStringLiteral("Bons de livraison"),
                               {{QStringLiteral("BL"), 2}, {QStringLiteral("Code"), 1}, {QStringLiteral("Fournisseur"), 3},
                                {QStringLiteral("Date"), 2, Qt::AlignLeft, false, NatureColonne::Date},
                                {QStringLiteral("Statut"), 1, Qt::AlignLeft, false, NatureColonne::Texte,
                                 {{QStringLiteral("encours"), QStringLiteral("En cours")}, {QStringLiteral("valide"), QStringLiteral("Validé")},
                                  {QStringLiteral("annuler"), QStringLiteral("Annulé")}}},
                                {QStringLiteral("Montant"), 2, Qt::AlignRight, true, NatureColonne::Montant}},
                               QStringLiteral("Filtrer… ex. tarvel  statut:actif  >1000  -annule"), this);
    liste_->setObjectName(QStringLiteral("listeBons"));
    liste_->definirTaillePage(ServiceBonsLivraison::taillePage);
    liste_->definirTexteVide(QStringLiteral("Aucun bon de livraison."));
    col->addWidget(liste_, 1);

    // Segment 0 is selected at the start and agrees with the initial value of statut_; change one
    // and the first list no longer fits the highlighted segment.
    liste_->ajouterFiltre(selecteurSegments({QStringLiteral("En cours"), QStringLiteral("Validés"), QStringLiteral("Annulés")}, 0,
                                            [this](int i) { choisirStatut(statuts.at(i)); }));
    // A new search returns to the first page, since the page being shown may not exist in a
    // shorter result.
    recherche_ = champRechercheDiffere(liste_, QStringLiteral("N° de BL, fournisseur, commande"), delai_, delaiRechercheMs, [this] { allerPage(0); });

    // The export takes the page's rows, whatever the filter bar hides.
    liste_->boutonExport()->hide();
    auto* exporter = new BoutonExport([this] { return this->exporter(); });
    exporter->setObjectName(QStringLiteral("exporter"));
    liste_->ajouterAction(exporter);
    nouveau_ = bouton(traduire(QStringLiteral("Nouveau BL")), RoleBouton::Plein, [this] { creerBonLivraison(); },
                      iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouveau_->setObjectName(QStringLiteral("nouveau"));
    nouveau_->setEnabled(aLeDroitCourant(QStringLiteral("livraisons.create")));
    liste_->ajouterAction(nouveau_);

    // The right is read once here and captured, so rows drawn later keep this value for as long as
    // the screen lives.
    const bool voir = aLeDroitCourant(QStringLiteral("livraisons.view"));
    liste_->definirActionsLigne([this, voir](const LigneListe& l) {
        // The note is copied out of the row and then into the click handler, which therefore
        // doesn't depend on the row still being there.
        const BonLivraison b = l.cle.value<BonLivraison>();
        auto* ouvrir = bouton(traduire(b.statut == QLatin1String("encours") ? QStringLiteral("Ouvrir") : QStringLiteral("Détails")),
                              RoleBouton::Texte, [this, b] { ouvrirDetail(b); });
        ouvrir->setObjectName(QStringLiteral("ouvrir"));
        ouvrir->setEnabled(voir);
        return QList<QWidget*>{ouvrir};
    });
    // charge() is emitted after a failed load too, so whoever waits for it is released. In that
    // case bons_ and total_ still hold the previous result.
    connect(liste_, &ListeStandard::echecChargement, this, [this] { Q_EMIT charge(); });

    pied_ = new PiedPagination([this](int p) { allerPage(p); }, this);
    col->addWidget(pied_);
    // Gives the footer a text before any result is in: the total is still 0 and the page reads 1.
    actualiserPied();
    charger();
}

void EcranBonsLivraison::choisirStatut(const QString& statut)
{
    // The status is set before allerPage(), whose load captures it; the page goes back to 0
    // because the old number belonged to another list.
    statut_ = statut;
    allerPage(0);
}

void EcranBonsLivraison::allerPage(int page)
{
    // Pages count from 0 and a negative number becomes 0, so -1 loads the first page. There is no
    // upper limit here.
    page_ = std::max(0, page);
    charger();
}

void EcranBonsLivraison::charger()
{
    // The loader captures copies of the service, page, search text and status. Typing or switching
    // segment during a read thus leaves that read unchanged, and the loader doesn't touch the
    // widgets.
    liste_->definirChargeurPage<PageBonsLivraison>(
        [s = service_, p = page_, r = recherche_->text(), st = statut_]() mutable { return s.lister(p, r, st); },
        [](const PageBonsLivraison& page) {
            QList<LigneListe> lignes;
            // The cells follow the column order set in the constructor. The amount is plain text
            // with two decimals, so 1234.5 becomes "1234.50", and a missing supplier gives an
            // empty cell.
            for (const BonLivraison& b : std::as_const(page.bons))
                lignes.append({QVariant::fromValue(b),
                               {b.numbl, b.codeBL, b.fournisseur.value_or(QString()), b.date, b.statut, QString::number(b.montantTTC, 'f', 2)}});
            return lignes;
        },
        [this](const PageBonsLivraison& page) {
            // The rows and the total are stored before the footer is redrawn and charge() is sent,
            // so a listener already sees the new state.
            bons_ = page.bons;
            total_ = page.total;
            actualiserPied();
            Q_EMIT charge();
        });
    // Must follow the line that sets the loader, or the reload would use the page and filters of
    // the previous call.
    liste_->recharger();
}

void EcranBonsLivraison::actualiserPied()
{
    // page_ is shown plus one but passed on as it is: page_ 2 reads "page 3".
    const int pages = PiedPagination::nombrePages(total_, ServiceBonsLivraison::taillePage);
    pied_->definir(QString::number(total_) + traduire(QStringLiteral(" BL — page ")) + QString::number(page_ + 1) + QStringLiteral(" / ")
                       + QString::number(pages),
                   page_, pages);
}

// Exports the notes in bons_, meaning the page last loaded and not the whole search result. Cells
// and headings are paired by position, so a new column must be added to both at the same place.
TableauExport EcranBonsLivraison::exporter() const
{
    TableauExport t;
    t.titre = QStringLiteral("Bons de livraison");
    t.entetes = {QStringLiteral("N° BL"), QStringLiteral("Code"), QStringLiteral("Fournisseur"), QStringLiteral("Date"),
                 QStringLiteral("Statut"), QStringLiteral("Montant HT"), QStringLiteral("Montant TTC")};
    // The date keeps its first ten characters, so "2024-03-05T10:00" becomes "2024-03-05"; a
    // shorter text gives an empty cell. Status and amounts go out without display formatting.
    for (const BonLivraison& b : bons_)
        t.lignes.append({b.numbl, b.codeBL, b.fournisseur.value_or(QString()), b.date.size() >= 10 ? b.date.left(10) : QString(),
                         b.statut, b.montantHT, b.montantTTC});
    return t;
}

void EcranBonsLivraison::creerBonLivraison()
{
    // The worker uses copies of the two services and returns plain data; widgets are built in the
    // result callback. If either read throws, no dialog opens and the error text is shown instead.
    executerAsync(
        this,
        [s = service_, f = fournisseurs_]() mutable {
            LecturesNouveau l;
            l.fournisseurs = f.listerFournisseurs();
            l.commandes = s.listerCommandesValidees();
            return l;
        },
        [this](const LecturesNouveau& l) { montrerNouveau(l.fournisseurs, l.commandes); },
        [this](std::exception_ptr e) { afficherMessageEcran(this, texteErreur(e), true); });
}

void EcranBonsLivraison::montrerNouveau(const QList<Fournisseur>& fournisseurs, const QList<CommandeDisponible>& commandes)
{
    auto* d = new DialogueSaisie(QStringLiteral("Nouveau bon de livraison"), 460, window(), QStringLiteral("Créer"));
    d->setObjectName(QStringLiteral("dialogueNouveauBL"));
    auto* numero = champSaisie(traduire(QStringLiteral("N° du BL / facture *")), {}, {.focus = true});
    numero->setObjectName(QStringLiteral("numbl"));
    d->ajouter(numero);
    d->ajouter(etiquetteChamp(QStringLiteral("Fournisseur *")));
    auto* fournisseur = choixFournisseur(fournisseurs);
    d->ajouter(fournisseur);
    if (fournisseurs.isEmpty())
        d->ajouter(indicationSansFournisseur(fournisseur));
    d->ajouter(etiquetteChamp(QStringLiteral("Commande liée (facultatif)")));
    auto* commande = new QComboBox();
    commande->setObjectName(QStringLiteral("commande"));
    // "Aucune" takes index 0 and has no data. The save step relies on this: index 0 means no
    // linked order, and index 1 is the first entry of commandes with its id.
    commande->addItem(traduire(QStringLiteral("Aucune")));
    for (const CommandeDisponible& c : commandes)
        commande->addItem(c.noCommande + QStringLiteral(" — ") + c.fournisseur, c.id);
    d->ajouter(commande);
    // Shared between the date button and the save step, which both outlive this function; the save
    // step reads the day as it stands at confirmation.
    auto date = std::make_shared<QString>(dateDuJourIso());
    d->ajouter(boutonChoixDate(d, QStringLiteral("Date du BL"), date));
    auto* commentaire = champSaisie(traduire(QStringLiteral("Commentaire")));
    commentaire->setObjectName(QStringLiteral("commentaire"));
    d->ajouter(commentaire);
    // The initial state has to be set by hand, because the signal connected next fires on a change
    // of index and not for the one already there.
    d->boutonConfirmer()->setEnabled(fournisseur->currentIndex() >= 0);
    connect(fournisseur, &QComboBox::currentIndexChanged, d, [d](int i) { d->boutonConfirmer()->setEnabled(i >= 0); });
    // The dialog belongs to the window, so it may outlive this screen; the guarded pointer turns
    // null if the screen goes first.
    QPointer<EcranBonsLivraison> garde(this);
    // Saving has two stages. This function reads the widgets and returns a second one holding
    // plain values, which can run without touching the interface. An empty function means there is
    // nothing to run, as when no supplier is chosen.
    d->ouvrirEnregistrement(
        [=, s = service_]() -> std::function<QString()> {
            if (fournisseur->currentIndex() < 0) {
                d->refuser(traduire(QStringLiteral("Le fournisseur est obligatoire.")));
                return {};
            }
            const qint64 idFour = fournisseur->currentData().toLongLong();
            const std::optional<qint64> idCommande =
                commande->currentIndex() > 0 ? std::optional<qint64>(commande->currentData().toLongLong()) : std::nullopt;
            const QString c = commentaire->texte();
            const QString n = numero->texte().trimmed();
            const QString jour = *date;
            return [s, idCommande, c, jour, idFour, n]() mutable { return s.creer(idCommande, c, jour, idFour, n); };
        },
        [garde] {
            if (garde)
                garde->charger();
        });
    Q_EMIT dialogueOuvert(d);
}

void EcranBonsLivraison::ouvrirDetail(const BonLivraison& bon)
{
    // Products are read first because the dialog takes them in its constructor. The worker gets
    // the address of the database and not the screen itself.
    executerAsync(
        this, [b = &base_] { return listerProduitsActifs(*b); },
        [this, bon](const QList<QPair<qint64, QString>>& produits) {
            auto* d = new DialogueBonLivraison(service_, bon, produits, DroitsBonLivraison::pour(bon), window());
            d->setAttribute(Qt::WA_DeleteOnClose);
            // finished is emitted however the dialog ends, so the list is reloaded even after a
            // plain close. With this as context, the connection ends with the screen.
            connect(d, &QDialog::finished, this, [this] { charger(); });
            // open() returns at once, so the signal below is sent while the dialog is showing.
            d->open();
            Q_EMIT dialogueOuvert(d);
        },
        [this](std::exception_ptr e) { afficherMessageEcran(this, texteErreur(e), true); });
}
