/*
 * Shows staff figures for a chosen month as tiles and text cards. The constructor builds the fixed
 * part, a period picker and an error line, then starts the first load. chargerRapportMensuelRh
 * stores its outcome in analyse_ or erreur_, and afficher redraws from these two members. The
 * signal charge follows each of its outcomes, after the display has been updated.
 */
#include "hr/ecrans/ecran_rapport_mensuel_rh.h"
#include "hr/ecrans/tuile_indicateur.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/langue/traduction.h"
#include "hr/services/outils_rh.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "kit/texte_nombre_champ.h"
#include "core/valeurs/formats_affichage.h"
#include "hr/services/service_employes.h"

#include <QDateEdit>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>


EcranRapportMensuelRh::EcranRapportMensuelRh(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    auto* page = new QWidget();
    colonne_ = new QVBoxLayout(page);
    colonne_->setContentsMargins(16, 16, 16, 16);
    colonne_->setSpacing(12);
    auto* ligne = new QHBoxLayout();
    auto* libelle = new QLabel(traduire(QStringLiteral("Période")));
    // A month picked, shown as the user writes it ("12/2026"), read as "AAAA-MM".
    periode_ = new QDateEdit(QDate::currentDate());
    periode_->setObjectName(QStringLiteral("periode"));
    periode_->setDisplayFormat(QStringLiteral("MM/yyyy"));
    periode_->setCalendarPopup(true);
    // Bounds both typing and the calendar to the years 1900 to 2100.
    periode_->setDateRange(QDate(1900, 1, 1), QDate(2100, 12, 31));
    periode_->setFixedWidth(140);
    // This signal comes when Enter is pressed or the field loses focus, so a query does not start
    // at every digit typed.
    connect(periode_, &QDateEdit::editingFinished, this, [this] { chargerRapportMensuelRh(); });
    ligne->addWidget(libelle);
    ligne->addWidget(periode_);
    ligne->addWidget(bouton(QStringLiteral("Afficher"), RoleBouton::Plein, [this] { chargerRapportMensuelRh(); }));
    ligne->addStretch(1);
    colonne_->addLayout(ligne);
    texteErreur_ = new QLabel();
    texteErreur_->setObjectName(QStringLiteral("erreurRapport"));
    texteErreur_->setStyleSheet(QStringLiteral("color: %1;").arg(couleurErreur().name()));
    texteErreur_->setVisible(false);
    colonne_->addWidget(texteErreur_);
    // Must stay the last item of the column: afficher places the report just before it.
    colonne_->addStretch(1);
    auto* mise = new QVBoxLayout(this);
    mise->setContentsMargins(0, 0, 0, 0);
    mise->addWidget(defilant(page));
    chargerRapportMensuelRh();
}

// Loads the selected month without blocking the window, then updates the display from one of the
// two callbacks.
void EcranRapportMensuelRh::chargerRapportMensuelRh()
{
    // The right is asked again at each load. Without it no query starts, but the display and the
    // signal still follow, so a listener is not left waiting.
    if (!aLeDroitCourant(QStringLiteral("rh.rapports.view"))) {
        erreur_ = QStringLiteral("Droit « rh.rapports.view » requis.");
        afficher();
        Q_EMIT charge();
        return;
    }
    // The month is turned into text here, before the task starts, so the task never touches the
    // widget. A picker showing "12/2026" gives "2026-12".
    executerAsync(
        this, [service = service_, p = periode_->date().toString(QStringLiteral("yyyy-MM"))]() mutable { return service.analyserPeriode(p); },
        [this](AnalysePeriodeRh a) {
            // A successful read replaces the analysis and clears the previous error, which would
            // otherwise stay above the new figures.
            analyse_ = std::move(a);
            erreur_.reset();
            afficher();
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            // analyse_ is left as it is, so after a failed read the last figures obtained remain
            // below the error message.
            erreur_ = lectureImpossible(e);
            afficher();
            Q_EMIT charge();
        });
}

// Rebuilds the whole report block at each call instead of updating its labels; the error line is
// permanent and only changes its text and visibility.
void EcranRapportMensuelRh::afficher()
{
    texteErreur_->setText(erreur_.value_or(QString()));
    texteErreur_->setVisible(bool(erreur_));
    // Deleting the widget also takes it out of the column's layout. The pointer is cleared before
    // the early return below, or the next call would delete the same widget again.
    delete contenu_;
    contenu_ = nullptr;
    // Nothing has been read successfully yet, so only the error line, if there is one, is shown.
    if (!analyse_)
        return;
    const AnalysePeriodeRh& a = *analyse_;
    contenu_ = new QWidget();
    auto* c = new QVBoxLayout(contenu_);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(12);
    c->addWidget(grilleTuiles({
        construireTuileIndicateur(QStringLiteral("Effectif actif"), QString::number(a.effectif)),
        construireTuileIndicateur(QStringLiteral("Ancienneté moyenne"),
                                  a.ancienneteMoyenne ? formaterNombreCourt(*a.ancienneteMoyenne, 1) + traduire(QStringLiteral(" an(s)")) : QStringLiteral("—")),
        construireTuileIndicateur(QStringLiteral("Turnover"), formaterNombreCourt(a.turnover) + QStringLiteral(" %")),
        construireTuileIndicateur(QStringLiteral("Taux d'absentéisme"), formaterNombreCourt(a.tauxAbsenteisme) + QStringLiteral(" %")),
        construireTuileIndicateur(QStringLiteral("Retards"), QString::number(a.retards)),
        construireTuileIndicateur(QStringLiteral("Jours de congé validés"), formaterNombreCourt(a.joursConge)),
        construireTuileIndicateur(QStringLiteral("Coût des heures sup."), formaterMontant(a.coutHeuresSup)),
    }));
    // Each breakdown becomes one line of text per entry, such as "label : 12", before going to its
    // card.
    QStringList services, sexes, masse;
    for (const auto& [s, n] : a.parService)
        services << traduire(s) + QStringLiteral(" : ") + QString::number(n);
    for (const auto& [s, n] : a.parSexe)
        sexes << traduire(libelleCle(sexesEmploye(), s)) + QStringLiteral(" : ") + QString::number(n);
    for (const auto& [p, t] : a.masseParPeriode)
        masse << formaterMoisEnLettres(p) + QStringLiteral(" : ") + formaterMontant(t);
    c->addWidget(carteLignes(QStringLiteral("Effectif par service"), services, {}));
    c->addWidget(carteLignes(QStringLiteral("Répartition par sexe"), sexes, {}));
    c->addWidget(carteLignes(QStringLiteral("Masse salariale (net à payer) par mois"), masse, QStringLiteral("Aucun bulletin.")));
    // Inserted before the final stretch. With the period row, the error line and the stretch,
    // count() is 3 and the block goes in at index 2, which keeps the page packed at the top.
    colonne_->insertWidget(colonne_->count() - 1, contenu_);
}
