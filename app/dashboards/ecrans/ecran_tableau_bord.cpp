#include "dashboards/ecrans/ecran_tableau_bord.h"

#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/valeurs/service_devise_magasin.h"
#include "core/langue/traduction.h"
#include "dashboards/ecrans/composants_tableau_bord.h"
#include "dashboards/ecrans/graphiques_ventes.h"
#include "dashboards/services/formats_tableau_bord.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/pages_etat.h"
#include "kit/portees.h"

#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* centre(const QString& texte, QWidget* parent, const QString& nom)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(nom);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

QTableWidget* tableau(const QStringList& entetes, const QList<QStringList>& lignes, QWidget* parent)
{
    auto* t = new QTableWidget(int(lignes.size()), int(entetes.size()), parent);
    t->setHorizontalHeaderLabels(entetes);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < lignes.size(); ++i)
        for (int c = 0; c < lignes.at(i).size(); ++c)
            t->setItem(i, c, new QTableWidgetItem(lignes.at(i).at(c)));
    t->setMinimumHeight(std::min(320, 40 + 30 * int(lignes.size())));
    return t;
}

QString signe(double x) { return (x > 0 ? QStringLiteral("+") : QString()) + formaterPourcentageVariation(x); }

} // namespace

int scoreSanteBusiness(const DonneesTableauBord& d)
{
    int score = d.objectifMensuel > 0 && d.tauxObjectif < 80 ? 70 : 100;
    if (d.produitsStockCritique > 0)
        score -= 20;
    if (d.ventesCreditNonSoldees > 0)
        score -= 15;
    if (!d.periodes.isEmpty() && d.periodes.at(0).montant < d.periodes.at(0).montantPrecedent)
        score -= 10;
    if (d.objectifMensuel <= 0)
        score -= 10;
    return std::clamp(score, 0, 100);
}

NiveauSante niveauSanteBusiness(int score)
{
    if (score >= 80)
        return {selonLangue("Bonne santé", "Good health"),
                selonLangue("Votre activité est globalement saine. Les ventes progressent correctement et les signaux critiques restent maîtrisés.",
                            "Your business is generally healthy. Sales are progressing well and critical signals remain under control."),
                couleurNiveau(QStringLiteral("success"))};
    if (score >= 55)
        return {selonLangue("Santé moyenne", "Average health"),
                selonLangue("Votre activité est stable, mais certains points demandent une attention : objectif, stock, crédit ou évolution du CA.",
                            "Your business is stable, but some points need attention: target, stock, credit or revenue trend."),
                couleurNiveau(QStringLiteral("warning"))};
    return {selonLangue("Santé fragile", "Fragile health"),
            selonLangue("Votre business présente des signaux de risque. Priorité aux ventes, relances clients et réapprovisionnement.",
                        "Your business shows risk signals. Prioritize sales, customer follow-up and restocking."),
            couleurNiveau(QStringLiteral("danger"))};
}

QList<std::pair<QString, QString>> suggestionsRapides(const DonneesTableauBord& d, bool resume)
{
    QList<std::pair<QString, QString>> r;
    if (d.objectifMensuel > 0 && d.tauxObjectif < 80)
        r.append({selonLangue("Renforcer les actions commerciales pour rattraper le retard sur l'objectif mensuel.",
                              "Strengthen sales actions to catch up on the monthly target."),
                  QStringLiteral("warning")});
    if (d.produitsStockCritique > 0)
        r.append({selonLangue("Planifier un réapprovisionnement des produits critiques.", "Plan a restock of critical products."), QStringLiteral("danger")});
    if (d.ventesCreditNonSoldees > 0)
        r.append({selonLangue("Mettre en place un suivi actif des ventes à crédit.", "Set up active follow-up of credit sales."), QStringLiteral("info")});
    const bool aucuneAvant = r.isEmpty();
    if (!d.periodes.isEmpty() && d.periodes.at(0).montant < d.periodes.at(0).montantPrecedent)
        r.append({selonLangue("Analyser la baisse journalière du CA et identifier les causes.", "Analyze the daily revenue drop and identify the causes."),
                  QStringLiteral("warning")});
    if (resume ? aucuneAvant : r.isEmpty())
        r.append({selonLangue("Maintenir la cadence commerciale actuelle et surveiller les indicateurs clés.",
                              "Maintain the current sales pace and watch the key indicators."),
                  QStringLiteral("success")});
    return r;
}

bool& santeMasquee()
{
    static bool masquee = false;
    return masquee;
}

TableauExport exportProduitsCritiques(const AlertesStock& a)
{
    TableauExport t{QStringLiteral("Produits en stock critique"), {}, {"Produit", "Stock", "Seuil", "Valeur"}, {}};
    for (const Ligne& l : a.produitsCritiques)
        t.lignes.append({l.texte(u"libelle"), lireDecimal(l.valeur(u"quantitestock")), lireDecimal(l.valeur(u"quantitealerte")),
                         lireDecimal(l.valeur(u"valeur"))});
    return t;
}

TableauExport exportLotsPeremption(const AlertesStock& a)
{
    TableauExport t{QStringLiteral("Lots proches de la péremption"), {}, {"Produit", "Réf. BL", "Qté restante", "Péremption", "Jours"}, {}};
    for (const Ligne& l : a.lotsPeremption)
        t.lignes.append({l.texte(u"produit"), l.estNul(u"codeBL") || l.texte(u"codeBL").isEmpty() ? QStringLiteral("-") : l.texte(u"codeBL"),
                         lireDecimal(l.valeur(u"quantiteReste")), l.texte(u"datePeremption"), lireEntier(l.valeur(u"jours"))});
    return t;
}

EcranTableauBord::EcranTableauBord(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base)
{
    colonne_ = new QVBoxLayout(this);
    colonne_->setContentsMargins(0, 0, 0, 0);
    if (aLeDroitCourant(QStringLiteral("dashboard.view"))) {
        deviseDemandee_ = true;
        executerAsync(
            this, [&base] { return ServiceDeviseMagasin(base).lireDeviseMagasin(); },
            [this](QString d) {
                devise_ = d;
                reconstruire();
            },
            [](std::exception_ptr) {});
        actualiser();
    } else {
        reconstruire();
    }
}

QString EcranTableauBord::formaterMontantDevise(double montant) const { return formaterMontant(montant) + QLatin1Char(' ') + devise_; }

void EcranTableauBord::actualiser()
{
    if (!aLeDroitCourant(QStringLiteral("dashboard.view")))
        return;
    const int g = ++generation_;
    enCours_ = true;
    erreur_.reset();
    BaseDonnees* base = &base_;
    executerAsync(
        this, [base] { return ServiceTableauBord(*base).chargerDonnees(); },
        [this, g](DonneesTableauBord d) {
            if (g != generation_)
                return;
            donnees_ = std::move(d);
            enCours_ = false;
            reconstruire();
            Q_EMIT charge();
        },
        [this, g](std::exception_ptr e) {
            if (g != generation_)
                return;
            erreur_ = texteErreur(e);
            donnees_.reset();
            enCours_ = false;
            reconstruire();
            Q_EMIT charge();
        });
    alertesStock_.reset();
    erreurStock_.reset();
    executerAsync(
        this, [base] { return ServiceTableauBord(*base).chargerAlertesStock(); },
        [this, g](AlertesStock a) {
            if (g != generation_)
                return;
            alertesStock_ = std::move(a);
            reconstruire();
        },
        [this, g](std::exception_ptr e) {
            if (g != generation_)
                return;
            erreurStock_ = texteErreur(e);
            reconstruire();
        });
    recommandations_.reset();
    executerAsync(
        this, [base] { return ServiceRecommandations(*base).genererRecommandations(); },
        [this, g](QList<Recommandation> r) {
            if (g != generation_)
                return;
            recommandations_ = std::move(r);
            reconstruire();
        },
        [this, g](std::exception_ptr) {
            if (g != generation_)
                return;
            recommandations_ = QList<Recommandation>{};
            reconstruire();
        });
    reconstruire();
}

void EcranTableauBord::reconstruire()
{
    // A rebuild only redraws what is loaded: it starts nothing.
    if (page_) {
        colonne_->removeWidget(page_);
        // Out of the tree at once; deleted once the event that may come from it is over.
        page_->hide();
        page_->setParent(nullptr);
        page_->deleteLater();
    }
    if (!aLeDroitCourant(QStringLiteral("dashboard.view")))
        page_ = centre(selonLangue("Bienvenue sur Corvelle. Choisissez un module dans le menu.", "Welcome to Corvelle. Choose a module from the menu."),
                       this, QStringLiteral("bienvenue"));
    else if (enCours_ || (!donnees_ && !erreur_))
        page_ = creerPageAttente(this);
    else if (erreur_)
        page_ = centre(selonLangue("Lecture impossible", "Cannot read data") + QStringLiteral(" : ") + *erreur_, this, QStringLiteral("erreur"));
    else
        page_ = construirePage();
    colonne_->addWidget(page_);
}

QWidget* EcranTableauBord::construirePage()
{
    const DonneesTableauBord& d = *donnees_;
    auto* defilement = new QScrollArea(this);
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    auto* contenu = new QWidget(defilement);
    auto* col = new QVBoxLayout(contenu);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(0);

    // Header.
    auto* entete = new QHBoxLayout;
    auto* titres = new QVBoxLayout;
    auto* titre = new QLabel(selonLangue("Tableau de bord", "Dashboard"), contenu);
    QFont f = titre->font();
    f.setPointSize(20);
    f.setBold(true);
    titre->setFont(f);
    titres->addWidget(titre);
    auto* journee = new QLabel(d.journeeOuverte ? selonLangue("Journée ouverte", "Open day") + QStringLiteral(" : ")
                                                      + QDate::fromString(*d.journeeOuverte, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"))
                                                : selonLangue("Aucune journée ouverte", "No open day"),
                               contenu);
    journee->setObjectName(QStringLiteral("journee"));
    titres->addWidget(journee);
    entete->addLayout(titres, 1);
    auto* actualiserBouton = new QToolButton(contenu);
    actualiserBouton->setObjectName(QStringLiteral("actualiser"));
    actualiserBouton->setText(QStringLiteral("⟳"));
    actualiserBouton->setToolTip(traduire(QStringLiteral("Actualiser")));
    connect(actualiserBouton, &QToolButton::clicked, this, &EcranTableauBord::actualiser);
    entete->addWidget(actualiserBouton);
    col->addLayout(entete);
    col->addSpacing(14);

    if (!santeMasquee()) {
        const int score = scoreSanteBusiness(d);
        const NiveauSante n = niveauSanteBusiness(score);
        auto* bandeau = new QFrame(contenu);
        bandeau->setObjectName(QStringLiteral("bandeauSante"));
        bandeau->setStyleSheet(QStringLiteral("#bandeauSante { background: rgba(%1,%2,%3,23); border: 1px solid rgba(%1,%2,%3,89); border-radius: 14px; }")
                                   .arg(n.couleur.red()).arg(n.couleur.green()).arg(n.couleur.blue()));
        auto* ligne = new QHBoxLayout(bandeau);
        ligne->setContentsMargins(16, 16, 16, 16);
        auto* textes = new QVBoxLayout;
        auto* t = new QLabel(QStringLiteral("<b style='color:%1'>%2 : %3 — %4/100</b>")
                                 .arg(n.couleur.name(), selonLangue("État de santé du business", "Business health").toHtmlEscaped(), n.libelle.toHtmlEscaped())
                                 .arg(score),
                             bandeau);
        t->setObjectName(QStringLiteral("titreSante"));
        textes->addWidget(t);
        auto* desc = new QLabel(n.description, bandeau);
        desc->setWordWrap(true);
        textes->addWidget(desc);
        auto* barre = new QProgressBar(bandeau);
        barre->setRange(0, 100);
        barre->setValue(score);
        barre->setTextVisible(false);
        barre->setMaximumHeight(8);
        barre->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(%1,%2,%3,38); border: none; border-radius: 4px; } "
                                            "QProgressBar::chunk { background: %4; border-radius: 4px; }")
                                 .arg(n.couleur.red()).arg(n.couleur.green()).arg(n.couleur.blue()).arg(n.couleur.name()));
        textes->addWidget(barre);
        ligne->addLayout(textes, 1);
        auto* fermer = new QToolButton(bandeau);
        fermer->setObjectName(QStringLiteral("fermerSante"));
        fermer->setText(QStringLiteral("✕"));
        fermer->setToolTip(selonLangue("Fermer", "Close"));
        fermer->setAutoRaise(true);
        connect(fermer, &QToolButton::clicked, this, [this] {
            santeMasquee() = true;
            reconstruire();
        });
        ligne->addWidget(fermer, 0, Qt::AlignTop);
        col->addWidget(bandeau);
        col->addSpacing(14);
    }

    // Alert banners.
    for (const AlerteTableauBord& a : d.alertes) {
        const QColor c = a.niveau == QLatin1String("danger") ? couleurNiveau(a.niveau)
                       : a.niveau == QLatin1String("warning") ? couleurNiveau(a.niveau)
                                                               : couleurNiveau(QStringLiteral("info"));
        QColor fond = c;
        fond.setAlphaF(0.08);
        auto* b = new QLabel(QStringLiteral("<b>%1</b>&nbsp;&nbsp;%2").arg(a.titre.toHtmlEscaped(), a.message.toHtmlEscaped()), contenu);
        b->setObjectName(QStringLiteral("banniere"));
        b->setWordWrap(true);
        b->setStyleSheet(QStringLiteral("QLabel { background: rgba(%1,%2,%3,20); border-left: 4px solid %4; border-radius: 6px; padding: 8px; }")
                             .arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.name()));
        col->addWidget(b);
        col->addSpacing(8);
    }
    if (!d.alertes.isEmpty())
        col->addSpacing(6);

    const auto& p = d.periodes;
    const bool stats = aLeDroitCourant(QStringLiteral("dashboard.stats"));
    const bool reappro = aLeDroitCourant(QStringLiteral("dashboard.produits_reappro"));
    const QColor bleu(0x25, 0x63, 0xEB), vert(0x16, 0xA3, 0x4A), ambre(0xD9, 0x77, 0x06), rouge(0xDC, 0x26, 0x26), ardoise(0x64, 0x74, 0x8B),
        cyan(0x08, 0x91, 0xB2);
    const auto caJour = [this] { ouvrirCaJour(); };
    const auto synthese = [this] { ouvrirSynthesePeriodes(); };
    QList<CarteIndicateur*> rang1;
    if (stats) {
        rang1.append(new CarteIndicateur(bleu, selonLangue("CA du jour", "Today's revenue"), formaterMontantDevise(p.at(0).montant),
                                         selonLangue("vs hier", "vs yesterday"), p.at(0).evolution, caJour, contenu));
        rang1.append(new CarteIndicateur(vert, selonLangue("CA de la semaine", "Week revenue"), formaterMontantDevise(p.at(1).montant),
                                         selonLangue("vs semaine précédente", "vs previous week"), p.at(1).evolution, synthese, contenu));
    }
    if (aLeDroitCourant(QStringLiteral("objectifs.view")))
        rang1.append(new CarteIndicateur(ambre, selonLangue("Objectif mensuel", "Monthly target"),
                                         QString::number(d.tauxObjectif, 'f', 1) + QStringLiteral(" %"),
                                         selonLangue("Objectif", "Target") + QStringLiteral(" : ") + formaterMontantDevise(d.objectifMensuel),
                                         std::nullopt, {}, contenu));
    if (reappro) {
        rang1.append(new CarteIndicateur(rouge, selonLangue("Stock critique", "Critical stock"), QString::number(d.produitsStockCritique),
                                         selonLangue("produits à surveiller", "products to watch"), std::nullopt, {}, contenu));
        rang1.append(new CarteIndicateur(rouge, selonLangue("Péremption proche", "Expiring soon"), QString::number(d.produitsPeremptionProche),
                                         selonLangue("produits à surveiller", "products to watch"), std::nullopt, {}, contenu));
    }
    const auto grille = [&](const QList<CarteIndicateur*>& cartes) {
        auto* g = new QGridLayout;
        g->setSpacing(12);
        for (int i = 0; i < cartes.size(); ++i)
            g->addWidget(cartes.at(i), 0, i);
        col->addLayout(g);
    };
    if (!rang1.isEmpty())
        grille(rang1);
    if (stats) {
        col->addSpacing(12);
        grille({new CarteIndicateur(ardoise, selonLangue("CA d'hier", "Yesterday's revenue"), formaterMontantDevise(p.at(0).montantPrecedent),
                                    selonLangue("veille de la journée en cours", "day before today"), std::nullopt, caJour, contenu),
                new CarteIndicateur(bleu, selonLangue("CA 7 derniers jours", "Revenue last 7 days"), formaterMontantDevise(p.at(3).montant),
                                    selonLangue("vs 7 jours précédents", "vs previous 7 days"), p.at(3).evolution, synthese, contenu),
                new CarteIndicateur(vert, selonLangue("CA 30 derniers jours", "Revenue last 30 days"), formaterMontantDevise(p.at(4).montant),
                                    selonLangue("vs 30 jours précédents", "vs previous 30 days"), p.at(4).evolution, synthese, contenu),
                new CarteIndicateur(cyan, selonLangue("CA semaine en cours", "Current week revenue"), formaterMontantDevise(p.at(1).montant),
                                    selonLangue("vs semaine précédente", "vs previous week"), p.at(1).evolution, synthese, contenu),
                new CarteIndicateur(ambre, selonLangue("CA mois en cours", "Current month revenue"), formaterMontantDevise(p.at(2).montant),
                                    selonLangue("vs mois précédent", "vs previous month"), p.at(2).evolution, {}, contenu)});
    }
    if (aLeDroitCourant(QStringLiteral("dashboard.evolution_ca"))) {
        col->addSpacing(14);
        col->addWidget(blocGraphiques(d));
    }
    col->addSpacing(14);
    col->addWidget(blocObjectif(d));
    if (reappro) {
        col->addSpacing(14);
        col->addWidget(blocStock());
    }
    if (aLeDroitCourant(QStringLiteral("dashboard.recommandations")) || aLeDroitCourant(QStringLiteral("dashboard.objectifs"))) {
        col->addSpacing(14);
        col->addWidget(blocRecommandations());
    }
    col->addSpacing(8);
    col->addStretch(1);
    defilement->setWidget(contenu);
    return defilement;
}

QWidget* EcranTableauBord::blocGraphiques(const DonneesTableauBord& d)
{
    auto* corps = new QWidget;
    auto* ligne = new QHBoxLayout(corps);
    ligne->addWidget(new GraphiqueVentesMensuelles(d.libellesMois, d.ventesMois, d.ventesMoisAnneePrecedente, d.objectifsMois, d.budgetsMois, 285),
                     3);
    ligne->addWidget(new GraphiqueVentesJournalieres(d.libellesJours, d.ventesJours, d.ventesJoursSemainePrecedente, 285), 2);
    return new CarteTableauBord(QColor(0x25, 0x63, 0xEB), selonLangue("Évolution du chiffre d'affaires", "Revenue trend"),
                                selonLangue("13 derniers mois et 8 derniers jours", "Last 13 months and 8 days"), nullptr, corps, false, true);
}

QWidget* EcranTableauBord::blocObjectif(const DonneesTableauBord& d)
{
    auto* corps = new QWidget;
    auto* g = new QGridLayout(corps);
    const auto jauge = [&](int ligne, const QString& titre, double taux, double cible) {
        g->addWidget(new QLabel(titre, corps), ligne, 0);
        auto* barre = new QProgressBar(corps);
        barre->setRange(0, 1000);
        barre->setValue(int(std::clamp(taux, 0.0, 100.0) * 10));
        barre->setFormat(QString::number(std::clamp(taux, 0.0, 100.0), 'f', taux == std::floor(taux) ? 0 : 1) + QStringLiteral(" %"));
        g->addWidget(barre, ligne, 1);
        const double ecart = d.periodes.at(2).montant - cible;
        auto* e = new QLabel(selonLangue("Écart", "Gap") + QStringLiteral(" : ") + (ecart > 0 ? QStringLiteral("+") : QString())
                                 + formaterMontantDevise(ecart),
                             corps);
        e->setObjectName(QStringLiteral("ecart"));
        e->setStyleSheet(QStringLiteral("color: %1").arg(couleurVariation(ecart).name()));
        g->addWidget(e, ligne, 2);
    };
    int ligne = 0;
    if (aLeDroitCourant(QStringLiteral("objectifs.view")) && d.objectifMensuel > 0)
        jauge(ligne++, selonLangue("Objectif mensuel", "Monthly target"), d.tauxObjectif, d.objectifMensuel);
    if (d.budgetMensuel > 0)
        jauge(ligne++, selonLangue("Budget du mois", "Month budget"), d.tauxBudget, d.budgetMensuel);
    g->addWidget(new QLabel(selonLangue("Produits actifs", "Active products") + QStringLiteral(" : ") + QString::number(d.nombreProduitsActifs)
                                + QStringLiteral("    ") + selonLangue("Valeur du stock", "Stock value") + QStringLiteral(" : ")
                                + formaterMontantDevise(d.valeurStock) + QStringLiteral("    ") + selonLangue("Réservations en attente", "Pending reservations")
                                + QStringLiteral(" : ") + QString::number(d.reservationsEnAttente),
                            corps),
                 ligne, 0, 1, 3);
    return new CarteTableauBord(QColor(0xD9, 0x77, 0x06), selonLangue("Objectif, budget et stock", "Target, budget and stock"),
                                selonLangue("Mois en cours", "Current month"), nullptr, corps, false, true);
}

QWidget* EcranTableauBord::blocStock()
{
    auto* corps = new QWidget;
    auto* col = new QVBoxLayout(corps);
    if (erreurStock_) {
        col->addWidget(new QLabel(selonLangue("Détails indisponibles", "Details unavailable") + QStringLiteral(" : ") + *erreurStock_, corps));
    } else if (!alertesStock_) {
        col->addWidget(creerPageAttente(corps, 20));
    } else {
        const AlertesStock a = *alertesStock_;
        QList<QStringList> critiques, lots;
        for (const Ligne& l : a.produitsCritiques)
            critiques.append({l.texte(u"libelle"), formaterQuantiteMessage(lireDecimal(l.valeur(u"quantitestock"))),
                              formaterQuantiteMessage(lireDecimal(l.valeur(u"quantitealerte"))), formaterMontantDevise(lireDecimal(l.valeur(u"valeur")))});
        for (const Ligne& l : a.lotsPeremption) {
            const qint64 j = lireEntier(l.valeur(u"jours"));
            const QString etat = j < 0 ? selonLangue("Périmé depuis %1 j", "Expired %1 d ago").arg(-j)
                               : j == 0 ? selonLangue("Expire aujourd'hui", "Expires today")
                                        : selonLangue("Expire dans %1 j", "Expires in %1 d").arg(j);
            lots.append({l.texte(u"produit"), l.texte(u"codeBL").isEmpty() ? QStringLiteral("-") : l.texte(u"codeBL"),
                         formaterQuantiteMessage(lireDecimal(l.valeur(u"quantiteReste"))), l.texte(u"datePeremption"), etat});
        }
        auto* ligneCritique = new QHBoxLayout;
        ligneCritique->addWidget(new QLabel(QStringLiteral("<b>%1</b> (%2)").arg(selonLangue("Stock critique", "Critical stock")).arg(a.nombreCritiques), corps), 1);
        auto* exportCritique = new BoutonExport([a] { return exportProduitsCritiques(a); }, formatsExport(), true, corps);
        exportCritique->setObjectName(QStringLiteral("exportCritiques"));
        ligneCritique->addWidget(exportCritique);
        if (aLeDroitCourant(QStringLiteral("commandes.create"))) {
            auto* b = new QPushButton(selonLangue("Commander", "Order"), corps);
            connect(b, &QPushButton::clicked, this, [this] { allerVers(QStringLiteral("commandes")); });
            ligneCritique->addWidget(b);
        }
        if (aLeDroitCourant(QStringLiteral("inventaire.create"))) {
            auto* b = new QPushButton(selonLangue("Inventaire", "Stock count"), corps);
            connect(b, &QPushButton::clicked, this, [this] { allerVers(QStringLiteral("inventaires")); });
            ligneCritique->addWidget(b);
        }
        col->addLayout(ligneCritique);
        col->addWidget(tableau({selonLangue("Produit", "Product"), QStringLiteral("Stock"), selonLangue("Seuil", "Threshold"),
                                selonLangue("Valeur", "Value")},
                               critiques, corps));
        auto* ligneLots = new QHBoxLayout;
        ligneLots->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(selonLangue("Péremption proche", "Expiring soon")), corps), 1);
        auto* exportLots = new BoutonExport([a] { return exportLotsPeremption(a); }, formatsExport(), true, corps);
        exportLots->setObjectName(QStringLiteral("exportLots"));
        ligneLots->addWidget(exportLots);
        if (aLeDroitCourant(QStringLiteral("demarque.create")) || aLeDroitCourant(QStringLiteral("livraisons.view"))) {
            auto* b = new QPushButton(selonLangue("Gérer / démarquer", "Manage / write off"), corps);
            b->setObjectName(QStringLiteral("demarquer"));
            connect(b, &QPushButton::clicked, this, [this] { allerVers(QStringLiteral("demarques"), QStringLiteral("Péremptions")); });
            ligneLots->addWidget(b);
        }
        col->addLayout(ligneLots);
        col->addWidget(tableau({selonLangue("Produit", "Product"), selonLangue("Réf. BL", "Delivery ref."), selonLangue("Qté restante", "Qty left"),
                                selonLangue("Péremption", "Expiry"), selonLangue("État", "Status")},
                               lots, corps));
    }
    return new CarteTableauBord(QColor(0xDC, 0x26, 0x26), selonLangue("Stock critique et péremptions", "Critical stock and expiry"),
                                selonLangue("Produits à surveiller", "Products to watch"), nullptr, corps, true, true);
}

QWidget* EcranTableauBord::blocRecommandations()
{
    auto* corps = new QWidget;
    auto* col = new QVBoxLayout(corps);
    for (const auto& [texte, niveau] : suggestionsRapides(*donnees_)) {
        auto* l = new QLabel(QStringLiteral("<span style='color:%1'>💡</span> %2").arg(couleurNiveau(niveau).name(), texte.toHtmlEscaped()), corps);
        l->setObjectName(QStringLiteral("suggestion"));
        l->setWordWrap(true);
        col->addWidget(l);
    }
    if (!aLeDroitCourant(QStringLiteral("dashboard.recommandations"))) {
        // Reached through dashboard.objectifs: the suggestions only.
    } else if (!recommandations_) {
        col->addWidget(creerPageAttente(corps, 20));
    } else if (!recommandations_->isEmpty()) {
        auto* trait = new QFrame(corps);
        trait->setFrameShape(QFrame::HLine);
        col->addWidget(trait);
        for (const Recommandation& r : *recommandations_) {
            auto* l = new QLabel(QStringLiteral("<span style='color:%1'>●</span> <b>%2</b><br>%3")
                                     .arg(couleurNiveau(r.niveau).name(), r.titre.toHtmlEscaped(), r.message.toHtmlEscaped()),
                                 corps);
            l->setObjectName(QStringLiteral("recommandation"));
            l->setWordWrap(true);
            col->addWidget(l);
        }
    }
    return new CarteTableauBord(QColor(0x7C, 0x3A, 0xED), selonLangue("Recommandations", "Recommendations"),
                                selonLangue("Actions suggérées d'après vos indicateurs", "Suggested actions based on your indicators"), nullptr, corps, true, true);
}

void EcranTableauBord::allerVers(const QString& cle, const std::optional<QString>& onglet) { naviguerDepuis(this, cle, onglet); }

void EcranTableauBord::ouvrirCaJour()
{
    if (!donnees_)
        return;
    const ChiffresPeriode& j = donnees_->periodes.at(0);
    auto* dlg = new DialogueAlerte(this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setObjectName(QStringLiteral("dialogueCaJour"));
    dlg->definirTitre(selonLangue("CA du jour", "Today's revenue"));
    auto* corps = new QWidget;
    auto* g = new QGridLayout(corps);
    const QList<std::pair<QString, QString>> lignes{
        {selonLangue("CA aujourd'hui", "Revenue today"), formaterMontantDevise(j.montant)},
        {selonLangue("CA hier", "Revenue yesterday"), formaterMontantDevise(j.montantPrecedent)},
        {selonLangue("Évolution", "Change"), signe(j.evolution)},
        {selonLangue("Sessions ouvertes (CA)", "Open sessions (revenue)"), formaterMontantDevise(donnees_->caSessionsOuvertes)}};
    for (int i = 0; i < lignes.size(); ++i) {
        g->addWidget(new QLabel(lignes.at(i).first, corps), i, 0);
        auto* v = new QLabel(QStringLiteral("<b>%1</b>").arg(lignes.at(i).second.toHtmlEscaped()), corps);
        v->setAlignment(Qt::AlignRight);
        if (i == 2)
            v->setStyleSheet(QStringLiteral("color: %1").arg(couleurVariation(j.evolution).name()));
        g->addWidget(v, i, 1);
    }
    corps->setMinimumWidth(400);
    dlg->definirContenu(corps);
    auto* fermer = new QPushButton(selonLangue("Fermer", "Close"));
    connect(fermer, &QPushButton::clicked, dlg, &QDialog::accept);
    dlg->definirActions({fermer});
    dlg->open();
}

void EcranTableauBord::ouvrirSynthesePeriodes()
{
    if (!donnees_)
        return;
    auto* dlg = new DialogueAlerte(this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setObjectName(QStringLiteral("dialogueSynthese"));
    dlg->definirTitre(selonLangue("Synthèse par période", "Summary by period"));
    QList<QStringList> lignes;
    for (const ChiffresPeriode& p : donnees_->periodes)
        lignes.append({p.libelle, formaterMontantDevise(p.montant), formaterMontantDevise(p.montantPrecedent), signe(p.evolution)});
    auto* t = tableau({selonLangue("Période", "Period"), QStringLiteral("CA"), selonLangue("Période précédente", "Previous period"),
                       selonLangue("Évolution", "Change")},
                      lignes, nullptr);
    for (int i = 0; i < t->rowCount(); ++i) {
        for (int c = 1; c < 4; ++c)
            t->item(i, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->item(i, 3)->setForeground(couleurVariation(donnees_->periodes.at(i).evolution));
    }
    t->setMinimumWidth(760);
    t->setMinimumHeight(300);
    dlg->definirContenu(t);
    auto* fermer = new QPushButton(selonLangue("Fermer", "Close"));
    connect(fermer, &QPushButton::clicked, dlg, &QDialog::accept);
    dlg->definirActions({fermer});
    dlg->open();
}
