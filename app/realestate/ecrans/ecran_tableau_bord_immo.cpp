/*
 * Builds the property dashboard page: a figures tab that reads its indicators once, when created,
 * next to two tabs of the same calendar widget. The figures widget redraws itself from two
 * optionals, one for the indicators and one for the error text: while both are empty it shows a
 * waiting page, and the end of the read fills one of them. Every redraw replaces the whole content
 * widget, except for the block given by the caller, which is carried from one content to the next.
 */
#include "realestate/ecrans/ecran_tableau_bord_immo.h"
#include "realestate/ecrans/calendrier_immo.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "kit/composants/barre_outils_tableau.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "realestate/services/service_alertes_vehicules.h"
#include "kit/composants/listes_cartes.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Takes the title as French source text and translates it here, so callers must not translate it
// first; the value is shown as given. The fixed width of 210 keeps the tiles aligned when the flow
// layout wraps them.
QWidget* tuile(const QString& titre, const QString& valeur)
{
    auto* w = new QWidget();
    auto* c = new QVBoxLayout(w);
    c->setContentsMargins(12, 6, 12, 6);
    auto* t = new QLabel(traduire(titre), w);
    t->setStyleSheet(QStringLiteral("font-size: 12pt;"));
    t->setWordWrap(true); // a longer title (in English) wraps instead of being cut
    t->setObjectName(QStringLiteral("titreTuile"));
    auto* v = new QLabel(valeur, w);
    v->setObjectName(QStringLiteral("valeurTuile"));
    v->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold;"));
    c->addWidget(t);
    c->addWidget(v);
    QFrame* f = carte(w);
    f->setObjectName(QStringLiteral("tuileIndicateur"));
    f->setFixedWidth(210);
    return f;
}

QWidget* carteAlertes(const QString& titre, const QStringList& lignes)
{
    auto* w = new QWidget();
    auto* c = new QVBoxLayout(w);
    c->setContentsMargins(12, 6, 12, 6);
    auto* t = new QLabel(traduire(titre), w);
    definirRoleTexte(t, "gras");
    c->addWidget(t);
    for (const QString& l : lignes) {
        auto* e = new QLabel(QStringLiteral("• ") + l, w);
        // Names and plates come from the data; plain text keeps a character such as < from being
        // read as markup.
        e->setTextFormat(Qt::PlainText);
        c->addWidget(e);
    }
    QFrame* f = carte(w);
    f->setObjectName(QStringLiteral("carteAlerte"));
    return f;
}

} // namespace

// No scaling is done: the value must already be on a 0 to 100 scale. 66.67 gives "66.7", and the
// tiles add the " %" themselves.
QString textePourcentage(double valeur)
{
    return formaterNombre(valeur, 1);
}

TableauBordImmo::TableauBordImmo(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base)
{
    setObjectName(QStringLiteral("tableauBordImmo"));
    colonne_ = new QVBoxLayout(this);
    colonne_->setContentsMargins(0, 0, 0, 0);
    // Called before the read starts, so the waiting page is there from the first display.
    afficher();
    // The first lambda builds its own services and does not touch this widget; base is captured by
    // reference, so the database object must outlive the read.
    executerAsync(
        this,
        [&base] {
            ServiceAlertesVehicules alertes(base);
            return ServiceIndicateursImmo(base).indicateursImmo(alertes);
        },
        [this](IndicateursImmo i) {
            indicateurs_ = std::move(i);
            afficher();
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            // Both outcomes redraw first and emit charge() last, so a listener finds the page and
            // the accessors already up to date.
            erreur_ = QStringLiteral("Lecture impossible : ") + texteBrutErreur(e);
            afficher();
            Q_EMIT charge();
        });
}

void TableauBordImmo::ajouterEnBas(QWidget* bloc)
{
    bas_ = bloc;
    afficher();
}

// Rebuilds the content from the current state. An error wins over indicators, and the block at the
// bottom is visible with the indicators only: during the wait or after an error it stays hidden.
void TableauBordImmo::afficher()
{
    // The block outlives each rebuild: kept hidden under the screen meanwhile.
    if (bas_) {
        bas_->hide();
        bas_->setParent(this);
    }
    // Deleting the content also deletes its children, which is why bas_ has been moved out just
    // before. On the first call contenu_ is null and the delete does nothing.
    delete contenu_;
    if (erreur_) {
        auto* texte = creerTexteErreurCentre(this, QStringLiteral("erreurTableauBord"));
        texte->setText(*erreur_);
        contenu_ = texte;
    } else if (!indicateurs_) {
        contenu_ = creerPageAttente(this);
    } else {
        const IndicateursImmo& i = *indicateurs_;
        auto* page = new QWidget();
        auto* c = new QVBoxLayout(page);
        c->setContentsMargins(20, 20, 20, 20);
        c->setSpacing(0);
        auto* tuiles = new QWidget(page);
        auto* flux = new DispositionFlux(tuiles, 8, 8, Qt::AlignLeft | Qt::AlignTop);
        const QList<QWidget*> liste{
            tuile(QStringLiteral("Taux d'occupation"), textePourcentage(i.tauxOccupation) + QStringLiteral(" %")),
            tuile(QStringLiteral("Réservations en cours"), QString::number(i.sejoursEnCours)),
            tuile(QStringLiteral("Arrivées du jour"), QString::number(i.arriveesDuJour)),
            tuile(QStringLiteral("Départs du jour"), QString::number(i.departsDuJour)),
            tuile(QStringLiteral("Locations actives"), QString::number(i.locationsActives)),
            tuile(QStringLiteral("Échéances impayées"), QString::number(i.echeancesImpayees)),
            tuile(QStringLiteral("CA du mois"), formaterMontant(i.caMois)),
            tuile(QStringLiteral("Maintenances ouvertes"), QString::number(i.maintenancesOuvertes)),
            tuile(QStringLiteral("Occupation prévue (30 j)"), textePourcentage(i.occupationPrevue) + QStringLiteral(" %")),
            tuile(QStringLiteral("Revenus prévus (30 j)"), formaterMontant(i.revenusPrevus)),
        };
        for (QWidget* t : liste)
            flux->addWidget(t);
        c->addWidget(tuiles);
        c->addSpacing(16);

        // The alert lines are prepared as plain strings, so the three kinds of expiry can share
        // one card builder. The first name may be null and then counts as empty text.
        QStringList permis, assurances, visites;
        for (const Ligne& l : i.permisExpirant)
            permis << l.texte(u"nom") + u' ' + l.valeur(u"prenom").value_or(QString()) + QStringLiteral(" — ")
                          + formaterMoment(l.texte(u"date_expiration_permis"));
        for (const Ligne& l : i.assurancesExpirant)
            assurances << l.texte(u"immatriculation") + QStringLiteral(" — ") + formaterMoment(l.texte(u"date_fin"));
        for (const Ligne& l : i.visitesExpirant)
            visites << l.texte(u"immatriculation") + QStringLiteral(" — ") + formaterMoment(l.texte(u"date_expiration"));
        const std::pair<QString, QStringList> cartes[] = {
            {QStringLiteral("Permis de chauffeurs expirant sous 30 jours"), permis},
            {QStringLiteral("Assurances véhicules expirant sous 30 jours"), assurances},
            {QStringLiteral("Visites techniques expirant sous 30 jours"), visites},
        };
        for (const auto& [titre, lignes] : cartes) {
            // A kind with nothing about to expire gets neither card nor spacing.
            if (lignes.isEmpty())
                continue;
            c->addWidget(carteAlertes(titre, lignes));
            c->addSpacing(8);
        }
        if (bas_) {
            c->addSpacing(8);
            c->addWidget(bas_);
            // The explicit hide() above stays in force when the block joins a new layout, so it
            // has to be shown again.
            bas_->show();
        }
        c->addStretch(1);
        auto* zone = new QScrollArea(this);
        zone->setFrameShape(QFrame::NoFrame);
        zone->setWidgetResizable(true);
        zone->setWidget(page);
        contenu_ = zone;
    }
    // Each branch above must set contenu_, because the old pointer has been invalid since the
    // delete. The layout dropped the old widget when it was destroyed, so the new one is alone in
    // it.
    colonne_->addWidget(contenu_);
}

EcranTableauBordImmo::EcranTableauBordImmo(QWidget* parent, BaseDonnees& base) : QWidget(parent)
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    onglets_ = new QTabWidget(this);
    onglets_->setObjectName(QStringLiteral("ongletsTableauBordImmo"));
    tableauBord_ = new TableauBordImmo(onglets_, base);
    // The same class serves both tabs: false gives the "Calendrier" tab, true the "Planning
    // chauffeurs" tab.
    calendrier_ = new CalendrierImmo(false, onglets_, base);
    planning_ = new CalendrierImmo(true, onglets_, base);
    onglets_->addTab(tableauBord_, traduire(QStringLiteral("Tableau de bord")));
    onglets_->addTab(calendrier_, traduire(QStringLiteral("Calendrier")));
    onglets_->addTab(planning_, traduire(QStringLiteral("Planning chauffeurs")));
    onglets_->setCurrentIndex(0);
    colonne->addWidget(onglets_);
}
