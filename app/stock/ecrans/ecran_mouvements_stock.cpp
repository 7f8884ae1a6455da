/*
 * Shows the stock movements of a period, for one product or all, one page at a time, and builds
 * the table of their export. The filters and the page number are the state: each handler changes
 * them, then ends in charger(), which hands copies to the list's loader. The page read comes back
 * into pageLue_, from which actualiser() writes the footer. The export takes the same period and
 * product but not the page, through tableauMouvements(), which touches no widget.
 */
#include "stock/ecrans/ecran_mouvements_stock.h"

#include "core/donnees/async.h"
#include "core/langue/traduction.h"
#include "core/valeurs/dates_iso.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/choix_jour.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/liste_standard.h"
#include "kit/composants/style_application.h"
#include "kit/documents/resultat_rapport.h"
#include "stock/ecrans/outils_ecrans_stock.h"
#include "stock/services/bons_livraison.h"

#include <QComboBox>
#include <QHash>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The stored movement types and their labels; another type is shown as stored.
QHash<QString, QString> libellesTypesMouvement()
{
    // The keys must match the stored text to the letter, case and accents included: "Demarque" and
    // "Annulation Vente - Complement" are stored without accents, while their labels carry them.
    // "ES_bl/facture" is the type written when a delivery note is validated.
    return {{QStringLiteral("vente"), QStringLiteral("Vente")},
            {QStringLiteral("vente_plat"), QStringLiteral("Vente de plat")},
            {QStringLiteral("vente_plat_prepare"), QStringLiteral("Vente de plat préparé")},
            {QStringLiteral("vente_composant"), QStringLiteral("Vente de composant")},
            {QStringLiteral("vente_menu"), QStringLiteral("Vente de menu")},
            {QStringLiteral("vente_complement"), QStringLiteral("Vente de complément")},
            {QStringLiteral("Annulation Vente"), QStringLiteral("Annulation de vente")},
            {QStringLiteral("Annulation Vente - Plat"), QStringLiteral("Annulation de vente de plat")},
            {QStringLiteral("Annulation Vente - Plat préparé"), QStringLiteral("Annulation de vente de plat préparé")},
            {QStringLiteral("Annulation Vente - Composant"), QStringLiteral("Annulation de vente de composant")},
            {QStringLiteral("Annulation Vente - Menu"), QStringLiteral("Annulation de vente de menu")},
            {QStringLiteral("Annulation Vente - Complement"), QStringLiteral("Annulation de vente de complément")},
            {QStringLiteral("inventaire"), QStringLiteral("Inventaire")},
            {QStringLiteral("Demarque"), QStringLiteral("Démarque")},
            {QStringLiteral("stock initial"), QStringLiteral("Stock initial")},
            {QStringLiteral("ES_bl/facture"), QStringLiteral("Entrée (BL/facture)")},
            {QStringLiteral("MVT"), QStringLiteral("Mouvement")}};
}

// The cells follow the order of the columns declared in the constructor, so a column added or
// moved there must be added or moved here. The type stays as stored, since its column holds the
// labels. Quantities read before → after, then the movement: 10 → 7   (-3).
QStringList cellulesMouvement(const MouvementStock& m)
{
    return {m.date,
            m.produit,
            m.typeMouvement,
            formaterQuantiteAffichee(m.quantiteAvant) + QStringLiteral(" → ") + formaterQuantiteAffichee(m.quantiteApres)
                + QStringLiteral("   (") + formaterQuantiteAffichee(m.quantiteMouv) + u')',
            m.utilisateur,
            joindreNonVides({m.identifiantObjet, m.reference}, QStringLiteral("  •  "))};
}

} // namespace

// Builds the list, its filters and the footer, then starts two independent reads: the products of
// the filter and the first page of movements. The widgets come first because charger() writes at
// once to the date buttons and the footer.
EcranMouvementsStock::EcranMouvementsStock(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base)
{
    setObjectName(QStringLiteral("ecranMouvementsStock"));
    // The period starts as the current month up to today: opened on 14 March, it runs from 1 to 14
    // March.
    const QDate aujourdhui = QDate::currentDate();
    debut_ = QDate(aujourdhui.year(), aujourdhui.month(), 1);
    fin_ = aujourdhui;
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 8);
    liste_ = new ListeStandard(QStringLiteral("Mouvements de stock"),
                               {{QStringLiteral("Date"), 2, Qt::AlignLeft, false, NatureColonne::Date}, {QStringLiteral("Produit"), 3},
                                {QStringLiteral("Type"), 2, Qt::AlignLeft, false, NatureColonne::Texte, libellesTypesMouvement()},
                                {QStringLiteral("Quantités"), 3, Qt::AlignRight}, {QStringLiteral("Utilisateur"), 2},
                                {QStringLiteral("Objet"), 2}},
                               QStringLiteral("Filtrer… ex. tarvel  statut:actif  >1000  -annule"), this);
    liste_->setObjectName(QStringLiteral("listeMouvements"));
    liste_->definirTaillePage(taillePage);
    liste_->definirTexteVide(QStringLiteral("Aucun mouvement sur la période."));
    col->addWidget(liste_, 1);
    boutonDebut_ = new QPushButton(iconeKit(IconeKit::Calendrier), QString());
    boutonDebut_->setObjectName(QStringLiteral("debut"));
    definirRoleBouton(boutonDebut_, RoleBouton::Contour);
    connect(boutonDebut_, &QPushButton::clicked, this, [this] { choisirDate(true); });
    boutonFin_ = new QPushButton(iconeKit(IconeKit::Calendrier), QString());
    boutonFin_->setObjectName(QStringLiteral("fin"));
    definirRoleBouton(boutonFin_, RoleBouton::Contour);
    connect(boutonFin_, &QPushButton::clicked, this, [this] { choisirDate(false); });
    produit_ = new QComboBox();
    produit_->setObjectName(QStringLiteral("produit"));
    produit_->setToolTip(traduire(QStringLiteral("Produit")));
    produit_->setFixedWidth(320);
    // Entry 0 carries no product id and stands for all of them. The products are appended after it
    // when their read ends, so it keeps its index.
    produit_->addItem(traduire(QStringLiteral("Tous les produits")));
    // `activated` fires on the user's choice only, so filling the list does not reload the
    // movements.
    connect(produit_, &QComboBox::activated, this, [this](int i) {
        choisirProduit(i > 0 ? std::optional<qint64>(produit_->itemData(i).toLongLong()) : std::nullopt);
    });
    liste_->ajouterFiltre(boutonDebut_);
    liste_->ajouterFiltre(boutonFin_);
    liste_->ajouterFiltre(produit_);

    // The export reads the whole period and product, off the UI thread.
    liste_->boutonExport()->hide();
    auto* exporter = new BoutonExport({});
    exporter->setObjectName(QStringLiteral("exporter"));
    liste_->ajouterAction(exporter);
    // The reading is set again each time the menu opens, so the export takes the period and
    // product shown at that moment. It holds copies of them and of the service, and so reads
    // nothing from the widget while it runs.
    connect(exporter->menuExport(), &QMenu::aboutToShow, this, [this, exporter] {
        exporter->definirLecture([s = service_, d = debut_, f = fin_, p = produitId_]() mutable { return tableauMouvements(s, d, f, p); });
    });
    // A failed read emits charge() too, so a listener waiting for the end of a load is not left
    // waiting.
    connect(liste_, &ListeStandard::echecChargement, this, [this] { Q_EMIT charge(); });
    pied_ = new PiedPagination([this](int p) { allerPage(p); }, this);
    col->addWidget(pied_);
    actualiser();

    // If this read fails, the filter keeps its single entry for all products, the movements still
    // load, and produitsCharges() is not emitted.
    executerAsync(
        this, [b = &base_] { return listerProduitsActifs(*b); },
        [this](const QList<QPair<qint64, QString>>& produits) {
            for (const auto& [id, libelle] : produits)
                produit_->addItem(libelle, id);
            Q_EMIT produitsCharges();
        },
        [](std::exception_ptr) {});
    charger();
}

// Days and months are padded to two digits, as in 05/03/2024. The export's subtitle uses this
// fixed form, while the buttons follow the interface language.
QString EcranMouvementsStock::formaterDate(const QDate& date)
{
    return QStringLiteral("%1/%2/%3").arg(date.day(), 2, 10, QLatin1Char('0')).arg(date.month(), 2, 10, QLatin1Char('0')).arg(date.year());
}

// Pages count from 0. Only the lower bound is held here; the upper one rests on the footer, which
// disables its next arrow on the last page.
void EcranMouvementsStock::allerPage(int page)
{
    page_ = std::max(0, page);
    charger();
}

// No value means all products. The first page is shown again, since the page being viewed may not
// exist in the new selection.
void EcranMouvementsStock::choisirProduit(std::optional<qint64> produitId)
{
    produitId_ = produitId;
    allerPage(0);
}

// Both days change before the single reload, which also returns to the first page.
void EcranMouvementsStock::definirPeriode(const QDate& debut, const QDate& fin)
{
    debut_ = debut;
    fin_ = fin;
    allerPage(0);
}

// One picker serves both buttons: it opens on the day being changed, and the other bound is read
// when the day is chosen, then passed on as it is.
void EcranMouvementsStock::choisirDate(bool debut)
{
    choisirJour(this, traduire(debut ? QStringLiteral("Du") : QStringLiteral("Au")), debut ? debut_ : fin_, [this, debut](const QDate& j) {
        definirPeriode(debut ? j : debut_, debut ? fin_ : j);
    });
}

// The footer and buttons are refreshed before the read, so a new period shows at once; the total
// stays that of the last page read until the new one arrives.
void EcranMouvementsStock::charger()
{
    actualiser();
    // The filters are copied into the reading function, so changing one during a read does not
    // alter that read. The second function turns the page into rows, and the third stores it
    // before the footer is redrawn from it.
    liste_->definirChargeurPage<PageMouvements>(
        [s = service_, d = debut_, f = fin_, p = page_, pid = produitId_]() mutable { return s.listerMouvements(d, f, p, pid, taillePage); },
        [](const PageMouvements& page) {
            QList<LigneListe> lignes;
            for (const MouvementStock& m : std::as_const(page.mouvements))
                lignes.append({QVariant(), cellulesMouvement(m)});
            return lignes;
        },
        [this](const PageMouvements& page) {
            pageLue_ = page;
            actualiser();
            Q_EMIT charge();
        });
    liste_->recharger();
}

void EcranMouvementsStock::actualiser()
{
    // The days as the interface language writes them.
    boutonDebut_->setText(traduire(QStringLiteral("Du ")) + formaterMoment(formaterDateIso(debut_)));
    boutonFin_->setText(traduire(QStringLiteral("Au ")) + formaterMoment(formaterDateIso(fin_)));
    // Nothing has been read yet: with page 0 of 1 and no text, both arrows are disabled.
    if (!pageLue_) {
        pied_->definir(QString(), page_, 1);
        return;
    }
    // With 120 movements and 50 a page there are 3 pages, and page_ 0 shows as "120 mouvement(s) —
    // page 1 / 3".
    const int pages = PiedPagination::nombrePages(pageLue_->total, taillePage);
    pied_->definir(QString::number(pageLue_->total) + traduire(QStringLiteral(" mouvement(s) — page ")) + QString::number(page_ + 1)
                       + QStringLiteral(" / ") + QString::number(pages),
                   page_, pages);
}

TableauExport EcranMouvementsStock::exporter() const
{
    return tableauMouvements(service_, debut_, fin_, produitId_);
}

// The service comes by value, so the caller's own object is not used during the read. Unlike the
// list, the table keeps the three quantities as separate numbers, and its cells must stay in the
// order of `entetes`.
TableauExport tableauMouvements(ServiceMouvementsStock service, const QDate& debut, const QDate& fin, std::optional<qint64> produitId)
{
    TableauExport t;
    t.titre = QStringLiteral("Mouvements de stock");
    t.sousTitre = QStringLiteral("Du ") + EcranMouvementsStock::formaterDate(debut) + QStringLiteral(" au ")
                  + EcranMouvementsStock::formaterDate(fin);
    t.entetes = {QStringLiteral("Date"), QStringLiteral("Produit"), QStringLiteral("Type"), QStringLiteral("Quantité avant"),
                 QStringLiteral("Mouvement"), QStringLiteral("Quantité après"), QStringLiteral("Utilisateur"),
                 QStringLiteral("Référence"), QStringLiteral("Objet")};
    // Page 0 with a size of 1000000 brings the period back in one read, up to that many rows.
    for (const MouvementStock& m : service.listerMouvements(debut, fin, 0, produitId, 1000000).mouvements)
        t.lignes.append({m.date, m.produit, m.typeMouvement, m.quantiteAvant, m.quantiteMouv, m.quantiteApres, m.utilisateur,
                         m.reference, m.identifiantObjet});
    return t;
}
