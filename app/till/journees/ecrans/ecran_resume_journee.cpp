/*
 * Shows two views of a period: a summary with figures, payment modes and alerts, and a table with
 * one row per cashier. Both work in the same cycle: a filter change or the first display calls the
 * load method, which marks lecture_ as in progress, redraws, reads in the background, stores the
 * result and redraws again. Each redraw throws away the content under the filter bar and builds it
 * anew from the stored state. Setting the state before calling afficher is therefore what makes a
 * change visible.
 */
#include "till/journees/ecrans/ecran_resume_journee.h"

#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/mise_en_page.h"
#include "kit/libelles_paiement.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Carries the results of both service calls out of one background job, so that they reach the
// interface together.
struct Resume {
    IndicateursPeriode indicateurs;
    SyntheseControle synthese;
};

QLabel* titreCarte(const QString& t)
{
    auto* l = new QLabel(t);
    definirRoleTexte(l, "gras");
    return l;
}

// The card is named after its translated label, so a lookup by object name depends on the current
// language; the figure inside is always named "valeur".
QWidget* carteChiffre(const QString& libelle, const QString& valeur)
{
    auto* w = new QWidget;
    w->setObjectName(libelle);
    auto* v = new QVBoxLayout(w);
    auto* l = new QLabel(libelle);
    definirRoleTexte(l, "secondaire");
    auto* x = new QLabel(valeur);
    x->setObjectName(QStringLiteral("valeur"));
    definirRoleTexte(x, "gras");
    v->addWidget(l);
    v->addWidget(x);
    return carte(w);
}

// With a resizable widget the page follows the width of the viewport, so word-wrapped labels break
// their lines instead of widening the page. The scroll area owns the page.
QScrollArea* defilante(QWidget* page)
{
    auto* d = new QScrollArea;
    d->setWidgetResizable(true);
    d->setFrameShape(QFrame::NoFrame);
    d->setWidget(page);
    return d;
}

} // namespace

EcranResumeJournee::EcranResumeJournee(QWidget* parent) : EcranResumeJournee(BaseDonnees::instance(), parent) {}

EcranResumeJournee::EcranResumeJournee(BaseDonnees& base, QWidget* parent)
    : QWidget(parent), service_(std::make_shared<ServiceBrouillardCaisse>(base))
{
    setObjectName(QStringLiteral("ecranResumeJournee"));
    corps_ = new QVBoxLayout(this);
    corps_->setContentsMargins(16, 16, 16, 16);
    corps_->setSpacing(12);
    corps_->addWidget(barreFiltrePeriode(this, filtre_, [this] { chargerResumeJournee(); }));
    // Gives the screen its first content widget; the read itself waits for showEvent.
    afficher();
}

void EcranResumeJournee::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first display loads, so coming back to the screen does not repeat the queries.
    // Later reads come from the filter bar or from a direct call to the load method.
    if (!charge_) {
        charge_ = true;
        chargerResumeJournee();
    }
}

void EcranResumeJournee::chargerResumeJournee()
{
    // Must precede afficher, which shows the waiting page and leaves out the old figures only
    // while this flag is set.
    lecture_.enCours = true;
    afficher();
    // The job gets copies of the bounds and the till type, so a filter changed during the read
    // cannot alter a query already under way.
    const auto [debut, fin] = filtre_.bornes();
    const auto type = filtre_.typeCaisse;
    auto service = service_;
    lireEnArrierePlan(
        this, lecture_,
        [service, debut, fin, type] {
            // If either call throws, no Resume is returned, so a half-filled one cannot be stored.
            // The till type narrows the indicators only; the synthesis receives just the two
            // dates.
            Resume r;
            r.indicateurs = service->indicateursPeriode(debut, fin, type);
            r.synthese = service->syntheseControle(debut, fin);
            return r;
        },
        [this](Resume r) {
            indicateurs_ = std::move(r.indicateurs);
            synthese_ = std::move(r.synthese);
        },
        [this] { afficher(); }, traduire(QStringLiteral("Lecture impossible : ")));
}

// Redraws at once, so the footer appears without waiting for the next read. It is placed whatever
// the state: waiting, error or figures.
void EcranResumeJournee::definirPied(QWidget* pied)
{
    pied_ = pied;
    afficher();
}

void EcranResumeJournee::afficher()
{
    // After the first redraw the footer is a child of the old page, which is about to be deleted
    // with all its children. Moving it to the screen first saves it; this has to come before
    // deleteLater.
    if (pied_)
        pied_->setParent(this); // kept across rebuilds
    if (contenu_) {
        // The old page leaves the layout now but is deleted only when control returns to the event
        // loop, so a handler still running in one of its widgets can finish.
        corps_->removeWidget(contenu_);
        contenu_->deleteLater();
    }
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    if (lecture_.enCours)
        v->addWidget(creerPageAttente(page));
    // This test and the next are independent. After a failed reload, the figures of an earlier
    // successful read are still in the optionals and stay visible under the error text.
    if (lecture_.erreur) {
        auto* l = creerTexteErreurCentre(page, QStringLiteral("erreur"));
        l->setText(*lecture_.erreur);
        v->addWidget(l);
    }
    if (!lecture_.enCours && indicateurs_ && synthese_) {
        const IndicateursPeriode& i = *indicateurs_;
        auto* resume = new QWidget;
        resume->setObjectName(QStringLiteral("resume"));
        auto* rv = new QVBoxLayout(resume);
        rv->addWidget(titreCarte(traduire(QStringLiteral("Résumé de la journée"))));
        for (const QString& l : synthese_->lignes) {
            auto* t = new QLabel(QStringLiteral("• ") + traduire(l));
            t->setWordWrap(true);
            rv->addWidget(t);
        }
        auto* carteResume = carte(resume);
        // The selector matches only frames whose role is "carte". Labels are frames too in Qt, and
        // without the role test they would take the background as well.
        carteResume->setStyleSheet(QStringLiteral("QFrame[role=\"carte\"] { background: %1; }")
                                       .arg(paletteCorvelle().conteneurPrimaire.name()));
        v->addWidget(carteResume);

        auto* grille = new QWidget;
        grille->setObjectName(QStringLiteral("chiffres"));
        auto* g = new QGridLayout(grille);
        g->setContentsMargins(0, 0, 0, 0);
        const QList<QPair<QString, QString>> chiffres{
            {traduire(QStringLiteral("Solde des sessions ouvertes")), formaterMontant(i.soldeSessionsOuvertes)},
            {traduire(QStringLiteral("Chiffre d'affaires")), formaterMontant(i.chiffreAffaires)},
            {traduire(QStringLiteral("Total encaissements")), formaterMontant(i.totalEncaissements)},
            {traduire(QStringLiteral("Total décaissements")), formaterMontant(i.totalDecaissements)},
            {traduire(QStringLiteral("Tickets")), QString::number(i.tickets)},
            {traduire(QStringLiteral("Clients servis")), QString::number(i.clientsServis)},
            {traduire(QStringLiteral("Annulations")), QString::number(i.annulations)},
            {traduire(QStringLiteral("Remboursements")), QString::number(i.remboursements)},
            {traduire(QStringLiteral("Sessions ouvertes")), QString::number(i.sessionsOuvertes)},
            {traduire(QStringLiteral("Écarts (total)")), formaterMontant(i.ecartsTotal)},
            {traduire(QStringLiteral("Écarts non justifiés")), QString::number(i.ecartsNonJustifies)},
        };
        // Fills rows of four from left to right. The eleven figures take three rows: index 5 goes
        // to row 1, column 1, and index 10 to row 2, column 2, leaving the last cell empty.
        for (int k = 0; k < chiffres.size(); ++k)
            g->addWidget(carteChiffre(chiffres[k].first, chiffres[k].second), k / 4, k % 4);
        v->addWidget(grille);

        auto* rep = new QWidget;
        rep->setObjectName(QStringLiteral("repartition"));
        auto* rl = new QVBoxLayout(rep);
        rl->addWidget(titreCarte(traduire(QStringLiteral("Répartition par moyen de paiement"))));
        if (i.repartition.isEmpty())
            rl->addWidget(new QLabel(traduire(QStringLiteral("Aucune vente."))));
        for (const RepartitionMode& r : i.repartition)
            rl->addWidget(new QLabel(libelleModePaiement(r.mode) + selonLangue(QStringLiteral(" : "), QStringLiteral(": "))
                                     + formaterMontant(r.montant) + QStringLiteral("  (")
                                     + QString::number(r.nombre) + traduire(QStringLiteral(" vente(s))"))));
        v->addWidget(carte(rep));

        auto* ano = new QWidget;
        ano->setObjectName(QStringLiteral("anomalies"));
        auto* al = new QVBoxLayout(ano);
        al->addWidget(titreCarte(traduire(QStringLiteral("Anomalies détectées"))));
        if (synthese_->alertes.isEmpty())
            al->addWidget(new QLabel(traduire(QStringLiteral("Aucune anomalie détectée sur cette période."))));
        for (const AlerteControle& a : synthese_->alertes) {
            auto* ligne = new QWidget;
            auto* h = new QHBoxLayout(ligne);
            h->setContentsMargins(0, 2, 0, 2);
            auto* icone = new QLabel;
            // Danger wins over warning for the colour, and both share the warning icon. Any other
            // level falls through to the help icon in blue.
            const bool danger = a.niveau == QLatin1String("danger");
            const bool attention = a.niveau == QLatin1String("warning");
            icone->setPixmap(iconeKit(danger || attention ? IconeKit::Avertissement : IconeKit::Aide,
                                      danger ? couleurErreur() : attention ? couleurAvertissement() : QColor(0x1E, 0x6F, 0xD9))
                                 .pixmap(18, 18));
            h->addWidget(icone);
            auto* m = new QLabel(a.message);
            m->setWordWrap(true);
            h->addWidget(m, 1);
            al->addWidget(ligne);
        }
        v->addWidget(carte(ano));
    }
    // Reparenting a widget with setParent hides it, so the footer has to be shown again after each
    // rebuild.
    if (pied_) {
        v->addWidget(pied_);
        pied_->show();
    }
    v->addStretch(1);
    // Remembered so that the next redraw can remove it. The stretch factor gives it the height
    // left under the filter bar.
    contenu_ = defilante(page);
    corps_->addWidget(contenu_, 1);
}

EcranCaissiers::EcranCaissiers(QWidget* parent) : EcranCaissiers(BaseDonnees::instance(), parent) {}

EcranCaissiers::EcranCaissiers(BaseDonnees& base, QWidget* parent)
    : QWidget(parent), service_(std::make_shared<ServiceBrouillardCaisse>(base))
{
    setObjectName(QStringLiteral("ecranCaissiers"));
    // Set before the bar is built and before the first read, so both start from the month.
    filtre_.mode = QStringLiteral("mois");
    corps_ = new QVBoxLayout(this);
    corps_->setContentsMargins(16, 16, 16, 16);
    corps_->setSpacing(12);
    corps_->addWidget(barreFiltrePeriode(this, filtre_, [this] { chargerCaissiers(); }));
    afficher();
}

void EcranCaissiers::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!charge_) {
        charge_ = true;
        chargerCaissiers();
    }
}

void EcranCaissiers::chargerCaissiers()
{
    // The flag comes first so that the redraw shows the waiting page in place of the old table.
    lecture_.enCours = true;
    afficher();
    const auto [debut, fin] = filtre_.bornes();
    const auto type = filtre_.typeCaisse;
    auto service = service_;
    lireEnArrierePlan(
        this, lecture_, [service, debut, fin, type] { return service->chiffresCaissiers(debut, fin, type); },
        [this](QList<ChiffresCaissier> c) {
            caissiers_ = std::move(c);
        },
        [this] { afficher(); }, traduire(QStringLiteral("Lecture impossible : ")));
}

// Here the states exclude each other, in this order: waiting, error, empty, table. An error
// therefore hides the previous table, whereas the summary screen keeps its old figures. The empty
// text comes after the waiting test, so it does not appear while a read is running.
void EcranCaissiers::afficher()
{
    if (contenu_) {
        corps_->removeWidget(contenu_);
        contenu_->deleteLater();
    }
    QWidget* w = nullptr;
    if (lecture_.enCours) {
        w = creerPageAttente(this);
    } else if (lecture_.erreur) {
        auto* l = creerTexteErreurCentre(this, QStringLiteral("erreur"));
        l->setText(*lecture_.erreur);
        w = l;
    } else if (caissiers_.isEmpty()) {
        w = texteCentre(traduire(QStringLiteral("Aucune activité sur cette période.")));
        w->setObjectName(QStringLiteral("vide"));
    } else {
        // Headers and cells are matched by position alone: a column added or moved here needs the
        // same change in cellules below. Both have nine entries.
        const QStringList entetes{traduire(QStringLiteral("Caissier")), traduire(QStringLiteral("CA réalisé")), traduire(QStringLiteral("Ventes")),
                                  traduire(QStringLiteral("Ticket moyen")), traduire(QStringLiteral("Annulations")),
                                  traduire(QStringLiteral("Rembours.")), traduire(QStringLiteral("Sessions")),
                                  traduire(QStringLiteral("Écart total")), traduire(QStringLiteral("Taux d'erreur"))};
        auto* t = new QTableWidget(int(caissiers_.size()), int(entetes.size()));
        t->setObjectName(QStringLiteral("caissiers"));
        t->setHorizontalHeaderLabels(entetes);
        t->verticalHeader()->hide();
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (int i = 0; i < caissiers_.size(); ++i) {
            const ChiffresCaissier& c = caissiers_[i];
            // The error rate is printed as received, with one decimal and no multiplication by
            // 100, so it has to arrive as a percentage: 12.34 gives "12.3 %".
            const QStringList cellules{c.nom, formaterMontant(c.chiffreAffaires), QString::number(c.ventes), formaterMontant(c.ticketMoyen),
                                       QString::number(c.annulations), QString::number(c.remboursements), QString::number(c.sessions),
                                       formaterMontant(c.ecartTotal), QString::number(c.tauxErreur, 'f', 1) + QStringLiteral(" %")};
            for (int k = 0; k < cellules.size(); ++k) {
                auto* item = new QTableWidgetItem(cellules[k]);
                // Column 0 holds the name and keeps the default left alignment; the figures are
                // aligned right so that they can be compared down the column.
                if (k > 0)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                t->setItem(i, k, item);
            }
        }
        // Done after filling, because the widths are computed from the cells present.
        t->resizeColumnsToContents();
        w = t;
    }
    // contenu_ is the card and not w itself, so the next redraw takes away the frame along with
    // whatever it holds.
    contenu_ = carte(w);
    corps_->addWidget(contenu_, 1);
}
