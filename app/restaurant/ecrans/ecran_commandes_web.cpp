/*
 * Lists the orders placed on the web storefront and lets the user move them from one status to
 * another. Two filters work at different levels: the status filter goes to the service and needs a
 * reload, while the search text only sifts the orders already loaded. Both the list and the export
 * take their rows from commandesAffichees, so they agree on what is shown. A status change is sent
 * to the service and followed by a reload, which refreshes the counts as well as the rows.
 */
#include "restaurant/ecrans/ecran_commandes_web.h"

#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/erreur_metier.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/filtre_lignes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"
#include "restaurant/ecrans/outils_ecrans_resto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gives one colour per status to the filter chips, the row badge and the row icon. A status not
// named here, including any new one, comes out grey.
QColor couleurStatut(const QString& statut)
{
    if (statut == QStringLiteral("en_attente"))
        return QColor(0xFF, 0x98, 0x00);
    if (statut == QStringLiteral("confirmee"))
        return QColor(0x4F, 0xC3, 0xF7);
    if (statut == QStringLiteral("en_preparation"))
        return QColor(0x21, 0x96, 0xF3);
    if (statut == QStringLiteral("prete"))
        return QColor(0x4C, 0xAF, 0x50);
    return QColor(0x9E, 0x9E, 0x9E);
}

// Names the first seven cells that cellules returns, so the two must keep the same order.
const QStringList titres{"numero", "client", "telephone", "magasin", "quartier", "statut", "date"};

// Gives the texts the search works on. After the seven titled cells come the address and one cell
// per order line, so an order with two lines yields ten cells. The status appears by its label,
// the wording the user sees, not by its code.
QStringList cellules(const CommandeWeb& c)
{
    QStringList l{c.numero, c.nomClient, c.telephone, c.magasin, c.quartier, libelleStatutCommandeWeb(c.statut), c.date, c.adresse};
    for (const LigneCommandeWeb& x : c.lignes)
        l << x.libelle;
    return l;
}

} // namespace

EcranCommandesWeb::EcranCommandesWeb(QWidget* parent, BaseDonnees& base) : OngletParametres(parent), service_(base)
{
    setObjectName(QStringLiteral("ecranCommandesWeb"));
    lireSelonFiltres();
    demarrer();
}

// The reading keeps its own copy of the status filter, so this must run again before recharger()
// whenever filtreStatut_ changes.
void EcranCommandesWeb::lireSelonFiltres()
{
    definirLecture([s = service_, filtre = filtreStatut_]() mutable { return s.listerCommandesWeb(filtre); },
                   [this](ListeCommandesWeb l) { donnees_ = std::move(l); });
}

void EcranCommandesWeb::definirFiltreStatut(const std::optional<QString>& statut)
{
    filtreStatut_ = statut;
    lireSelonFiltres();
    recharger();
}

// Redraws the list only. The page and its search bar stay in place, so the user can go on typing,
// and nothing is read from the service.
void EcranCommandesWeb::definirRecherche(const QString& texte)
{
    recherche_ = texte;
    remplirListe();
}

QList<CommandeWeb> EcranCommandesWeb::commandesAffichees() const
{
    return filtrerLignes(titres, cellules, recherche_, donnees_.commandes);
}

// Exports the rows that match the current search, not all the loaded ones. The values of a row
// must follow the order of the ten headings.
TableauExport EcranCommandesWeb::exporter() const
{
    TableauExport t;
    t.titre = traduire(QStringLiteral("Commandes vitrine"));
    t.entetes = {traduire(QStringLiteral("N°")),       traduire(QStringLiteral("Date")),     traduire(QStringLiteral("Client")),
                 traduire(QStringLiteral("Téléphone")), traduire(QStringLiteral("Magasin")),  traduire(QStringLiteral("Quartier")),
                 traduire(QStringLiteral("Adresse")),   traduire(QStringLiteral("Articles")), traduire(QStringLiteral("Total")),
                 traduire(QStringLiteral("Statut"))};
    for (const CommandeWeb& c : commandesAffichees()) {
        QStringList articles;
        // An order's lines are folded into a single cell, for example "2 × Thé ; 1 × Pain", so
        // that one order stays one row.
        for (const LigneCommandeWeb& x : c.lignes)
            articles << QString::number(x.quantite) + QStringLiteral(" × ") + x.libelle;
        // The total is passed as the value held by the order, without the formatting and currency
        // used on screen.
        t.lignes.append({c.numero, c.date, c.nomClient, c.telephone, c.magasin, c.quartier, c.adresse, articles.join(QStringLiteral(" ; ")),
                         c.totalEstime, libelleStatutCommandeWeb(c.statut)});
    }
    return t;
}

QWidget* EcranCommandesWeb::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = colonnePage(page, 10);
    auto* puces = new QHBoxLayout();
    // The figure on the "Toutes" chip is the sum of the counts per status, not the size of the
    // loaded list, which may be limited to one status.
    qint64 total = 0;
    for (qint64 n : donnees_.comptesParStatut)
        total += n;
    // An empty statut stands for all orders. It compares equal to an empty filtreStatut_, so the
    // "Toutes" chip is lit when no filter is set, and it gets no status colour.
    auto puce = [&](const QString& texte, const std::optional<QString>& statut) {
        puces->addWidget(puceStatut(texte, statut, filtreStatut_ == statut, statut ? couleurStatut(*statut) : QColor(),
                                    [this, statut] { definirFiltreStatut(statut); }));
    };
    puce(traduire(QStringLiteral("Toutes")) + QStringLiteral(" (%1)").arg(total), std::nullopt);
    for (const auto& [cle, libelle] : libellesStatutsCommandeWeb())
        puce(traduire(libelle) + QStringLiteral(" (%1)").arg(donnees_.comptesParStatut.value(cle)), cle);
    puces->addStretch(1);
    colonne->addLayout(puces);
    auto* explication = new QLabel(traduire(QStringLiteral("Commandes passées sur la vitrine web : reçues par synchronisation, jamais créées "
                                                           "ici. Vous ne pouvez que faire avancer leur statut.")));
    explication->setWordWrap(true);
    QFont f = explication->font();
    f.setPointSize(12);
    explication->setFont(f);
    colonne->addWidget(explication);
    auto* outils = new QHBoxLayout();
    barre_ = new BarreFiltre(traduire(QStringLiteral("Numéro, client, téléphone…")));
    // The page is rebuilt with a new bar, so the search text is put back from recherche_. This
    // comes before the connection, so a change signalled during the call does not trigger a
    // redraw.
    barre_->definirTexte(recherche_);
    connect(barre_, &BarreFiltre::changement, this, [this] { definirRecherche(barre_->texte()); });
    outils->addWidget(barre_, 1);
    auto* export_ = new BoutonExport([this] { return exporter(); });
    export_->setObjectName(QStringLiteral("exporter"));
    outils->addWidget(export_);
    auto* actualiser = boutonIcone(iconeKit(IconeKit::Actualiser), traduire(QStringLiteral("Actualiser")), [this] { recharger(); });
    actualiser->setObjectName(QStringLiteral("actualiser"));
    outils->addWidget(actualiser);
    colonne->addLayout(outils);
    // Must be set before remplirListe(), which writes into this area and does nothing without it.
    liste_ = zoneListe();
    colonne->addWidget(liste_, 1);
    remplirListe();
    return page;
}

// Redraws the rows from the loaded orders and the search text. It is called while the page is
// being built and again at each change of the search.
void EcranCommandesWeb::remplirListe()
{
    // A search can be set before the page exists; the text is then kept in recherche_ and applied
    // when the page is built.
    if (!liste_)
        return;
    // The old rows are removed first, otherwise each search would add another card below the
    // previous one.
    viderListe(liste_);
    const QList<CommandeWeb> affichees = commandesAffichees();
    // Gives the bar the number of orders shown and the number loaded, for example 3 out of 40.
    if (barre_)
        barre_->definirCompteurs(int(affichees.size()), int(donnees_.commandes.size()));
    const QString devise = ContexteDevises::instance().codeBase();
    liste_->layout()->addWidget(carteListe(int(affichees.size()), [=, this](int i) -> QWidget* {
        const CommandeWeb c = affichees.at(i);
        auto* puce = new QLabel(traduire(libelleStatutCommandeWeb(c.statut)));
        puce->setObjectName(QStringLiteral("statut"));
        QColor fond = couleurStatut(c.statut);
        fond.setAlphaF(0.2);
        puce->setStyleSheet(QStringLiteral("QLabel{background:%1;border-radius:10px;padding:2px 8px;font-size:12pt;}").arg(fond.name(QColor::HexArgb)));
        // The button has no action of its own: with InstantPopup, pressing it opens the menu set
        // below.
        auto* menu = boutonIcone(iconeKit(IconeKit::Actualiser), traduire(QStringLiteral("Changer le statut")), {});
        menu->setObjectName(QStringLiteral("changerStatut"));
        // The menu is a child of its button, so it disappears with the row when the list is
        // emptied.
        auto* choix = new QMenu(menu);
        for (const auto& [cle, libelle] : libellesStatutsCommandeWeb()) {
            // The order and the status code are copied into the action, which may be triggered
            // long after this loop has ended. All the statuses are offered, with a tick on the
            // current one.
            QAction* a = choix->addAction(traduire(libelle), this, [this, c, cle] { changerStatutCommandeVitrine(c, cle); });
            a->setCheckable(true);
            a->setChecked(cle == c.statut);
        }
        menu->setMenu(choix);
        menu->setPopupMode(QToolButton::InstantPopup);
        QString sous = formaterMoment(c.date) + QStringLiteral("  •  ") + c.telephone;
        if (!c.magasin.isEmpty())
            sous += QStringLiteral("  •  ") + c.magasin;
        sous += QStringLiteral("  •  ") + formaterMontant(c.totalEstime) + u' ' + devise;
        sous += QStringLiteral("  •  ") + QString::number(c.lignes.size()) + traduire(QStringLiteral(" article(s)"));
        QStringList livraison;
        // Empty parts are skipped, so the separator appears only between a district and an address
        // that are both present. If both are empty, the delivery line is left out.
        for (const QString& t : {c.quartier, c.adresse})
            if (!t.isEmpty())
                livraison << t;
        if (!livraison.isEmpty())
            sous += u'\n' + traduire(QStringLiteral("Livraison : ")) + livraison.join(QStringLiteral(" — "));
        // The amount of a line is worked out here, 3 × 500 giving 1500, while the total above is
        // the one recorded with the order.
        for (const LigneCommandeWeb& x : c.lignes)
            sous += u'\n' + QString::number(x.quantite) + QStringLiteral(" × ") + x.libelle + QStringLiteral(" — ")
                + formaterMontant(x.quantite * x.prixUnitaire) + u' ' + devise;
        auto* icone = iconeTete(iconeKit(IconeKit::Pastille, couleurStatut(c.statut)));
        return ligneReglage(icone, c.numero + QStringLiteral("  —  ") + c.nomClient, sous, {puce, menu});
    }, traduire(QStringLiteral("Aucune commande web.")), 50));
}

// Sends the new status and shows the message the service returns. The reload matters because the
// order may no longer belong to the filtered status and the chip counts change. On an error only
// the message is shown, without a reload.
void EcranCommandesWeb::changerStatutCommandeVitrine(const CommandeWeb& commande, const QString& statut)
{
    executerAsync(
        this, [s = service_, id = commande.id, statut]() mutable { return s.mettreAJourStatutCommandeWeb(id, statut); },
        [this](const QString& message) {
            afficherMessageEcran(this, traduire(message));
            recharger();
        },
        [this](std::exception_ptr e) { afficherMessageEcran(this, texteErreur(e), true); });
}
