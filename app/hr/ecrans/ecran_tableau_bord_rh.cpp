/*
 * Loads the month's HR indicators once, when the screen is created, and shows them as alerts,
 * tiles and two lists. The state is held by two optionals: an error, the indicators, or neither
 * while the reading runs. The constructor and its callbacks set that state, then call afficher(),
 * which throws the current content away and rebuilds it. A block supplied from outside through
 * ajouterEnBas() survives these rebuilds and appears at the bottom of the loaded page.
 */
#include "hr/ecrans/ecran_tableau_bord_rh.h"
#include "hr/ecrans/tuile_indicateur.h"

#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/langue/traduction.h"
#include "hr/services/outils_rh.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/texte_nombre_champ.h"

#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>


EcranTableauBordRh::EcranTableauBordRh(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    colonne_ = new QVBoxLayout(this);
    colonne_->setContentsMargins(0, 0, 0, 0);
    // Without the right no reading is started: the screen stays on this message, and charge() is
    // not emitted.
    if (!aLeDroitCourant(QStringLiteral("rh.dashboard"))) {
        erreur_ = QStringLiteral("Droit « rh.dashboard » requis.");
        afficher();
        return;
    }
    // Neither optional is set yet, so this shows the waiting page until one of the two callbacks
    // runs.
    afficher();
    // The job works on its own copy of the service. Both outcomes redraw before emitting charge(),
    // so a listener finds the new content already in place.
    executerAsync(
        this, [service = service_]() mutable { return service.chargerIndicateursMois(); },
        [this](IndicateursRhMois m) {
            indicateurs_ = std::move(m);
            afficher();
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            erreur_ = lectureImpossible(e);
            // A message that opens with "Vous n'avez" gets the prefix, so that a refusal of rights
            // also says that it was the reading that failed.
            if (erreur_->startsWith(QStringLiteral("Vous n'avez")))
                erreur_ = QStringLiteral("Lecture impossible : ") + *erreur_;
            afficher();
            Q_EMIT charge();
        });
}

// Can be called before or after the indicators arrive: the block is remembered, and afficher()
// places it once there is a page to hold it.
void EcranTableauBordRh::ajouterEnBas(QWidget* bloc)
{
    bas_ = bloc;
    afficher();
}

void EcranTableauBordRh::afficher()
{
    // The block outlives each rebuild: kept hidden under the screen meanwhile.
    if (bas_) {
        // On a loaded page the block is a child of the content deleted below and would be
        // destroyed with it. Taking it back under the screen first prevents that.
        bas_->hide();
        bas_->setParent(this);
    }
    // On the first call the pointer is null and delete does nothing. Later, destroying the widget
    // also takes it out of colonne_.
    delete contenu_;
    // The error has priority over the indicators. In the error and waiting states the bottom block
    // stays hidden, since no page takes it in.
    if (erreur_) {
        contenu_ = creerTexteErreurCentre(this, QStringLiteral("erreurTableauBord"));
        static_cast<QLabel*>(contenu_)->setText(*erreur_);
    } else if (!indicateurs_) {
        contenu_ = creerPageAttente(this);
    } else {
        const IndicateursRhMois& m = *indicateurs_;
        auto* page = new QWidget();
        auto* c = new QVBoxLayout(page);
        c->setContentsMargins(16, 16, 16, 16);
        c->setSpacing(12);
        for (const QString& a : m.alertes) {
            auto* l = new QLabel(QStringLiteral("⚠ ") + a);
            definirRoleTexte(l, "gras");
            c->addWidget(l);
        }
        c->addWidget(grilleTuiles({
            construireTuileIndicateur(QStringLiteral("Employés actifs"), QString::number(m.employesActifs)),
            construireTuileIndicateur(QStringLiteral("Présents"), QString::number(m.presentsAujourdhui)),
            construireTuileIndicateur(QStringLiteral("Absents"), QString::number(m.absentsAujourdhui)),
            construireTuileIndicateur(QStringLiteral("En congé"), QString::number(m.enCongeAujourdhui)),
            construireTuileIndicateur(QStringLiteral("Nouveaux ce mois"), QString::number(m.embauchesMois)),
            construireTuileIndicateur(QStringLiteral("Masse salariale du mois"), formaterMontant(m.masseSalarialeNette)),
            construireTuileIndicateur(QStringLiteral("ITS à payer"), formaterMontant(m.itsMois)),
            construireTuileIndicateur(QStringLiteral("Cotisations à payer"), formaterMontant(m.cnpsMois)),
            construireTuileIndicateur(QStringLiteral("Heures sup. validées"), formaterNombreCourt(m.heuresSupplementaires)),
            construireTuileIndicateur(QStringLiteral("Taux d'absentéisme"), formaterNombreCourt(m.tauxAbsenteisme) + QStringLiteral(" %")),
            construireTuileIndicateur(QStringLiteral("Heures prévues / réalisées"),
                                      formaterNombreCourt(m.heuresTheoriques) + QStringLiteral(" / ") + formaterNombreCourt(m.heuresPointees)),
            construireTuileIndicateur(QStringLiteral("Productivité des heures"), formaterNombreCourt(m.tauxProductivite) + QStringLiteral(" %")),
            construireTuileIndicateur(QStringLiteral("Tâches assignées terminées"),
                                      QString::number(m.tachesTerminees) + QStringLiteral(" / ") + QString::number(m.tachesAssignees)
                                          + QStringLiteral(" (") + formaterNombreCourt(m.tauxAchevementTaches) + QStringLiteral(" %)")),
        }));
        QStringList contrats, anniversaires;
        // A contract without a type shows "—" in its place, so that the line keeps its three
        // parts.
        for (const Ligne& l : m.contratsAEcheance)
            contrats << l.texte(u"employe") + QStringLiteral(" — ") + l.valeur(u"type").value_or(QStringLiteral("—")) + QStringLiteral(" — ")
                    + formaterMoment(l.texte(u"date_fin"));
        for (const Ligne& l : m.anniversairesDuJour)
            anniversaires << l.texte(u"employe");
        c->addWidget(carteLignes(QStringLiteral("Contrats arrivant à échéance (30 jours)"), contrats, QStringLiteral("Aucun.")));
        c->addWidget(carteLignes(QStringLiteral("Anniversaires du jour"), anniversaires, QStringLiteral("Aucun.")));
        if (bas_) {
            c->addWidget(bas_);
            // Needed after the hide() above: a widget hidden explicitly does not reappear just
            // because its new parent is shown.
            bas_->show();
        }
        // The stretch takes the spare height, which keeps the tiles and cards at the top on a tall
        // window.
        c->addStretch(1);
        contenu_ = defilant(page);
    }
    colonne_->addWidget(contenu_);
}
