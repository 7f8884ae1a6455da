/*
 * Runs two HR screens, a dashboard of the current month and a report for a typed period. Both
 * check a right, load their figures through executerAsync, store either a result or an error text
 * in a member, then call afficher, which throws away the old content and rebuilds it from those
 * members. The charge signal is emitted once a load has ended and the display is up to date.
 */
#include "hr/ecrans_pilotage_rh.h"

#include "core/arrondi.h"
#include "core/async.h"
#include "core/contexte_devises.h"
#include "core/erreur_metier.h"
#include "core/etat_session.h"
#include "core/traduction.h"
#include "hr/outils_rh.h"
#include "kit/pages_etat.h"
#include "kit/style_application.h"
#include "settings/onglet_parametres.h"

#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using rh::texteDecimal;

namespace {

// A business error keeps its own wording, and anything else gets the prefix. The dashboard relies
// on this difference when it looks at how the text begins.
QString lectureImpossible(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const ErreurMetier& m) {
        return m.message();
    } catch (const std::exception& x) {
        return QStringLiteral("Lecture impossible : ") + QString::fromUtf8(x.what());
    } catch (...) {
        return QStringLiteral("Lecture impossible : erreur inconnue");
    }
}

// Tiles in rows of four with equal gaps.
QWidget* grilleTuiles(const QList<QWidget*>& tuiles)
{
    auto* w = new QWidget();
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(12);
    for (int i = 0; i < tuiles.size(); ++i)
        g->addWidget(tuiles[i], i / 4, i % 4, Qt::AlignLeft);
    // Tiles fill columns 0 to 3, so the empty column 4 takes the spare width and the tiles stay
    // packed to the left.
    g->setColumnStretch(4, 1);
    return w;
}

QWidget* carteLignes(const QString& titre, const QStringList& lignes, const QString& vide)
{
    auto* w = new QWidget();
    auto* c = new QVBoxLayout(w);
    auto* t = new QLabel(titre);
    definirRoleTexte(t, "gras");
    c->addWidget(t);
    // An empty vide means that an empty list leaves only the title, as the two headcount cards of
    // the report do.
    if (lignes.isEmpty() && !vide.isEmpty())
        c->addWidget(new QLabel(vide));
    for (const QString& l : lignes) {
        auto* e = new QLabel(l);
        e->setTextFormat(Qt::PlainText);
        c->addWidget(e);
    }
    return carte(w);
}

QScrollArea* defilant(QWidget* contenu)
{
    auto* zone = new QScrollArea();
    zone->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the width of the area instead of keeping its own size. The area
    // takes ownership of the content, so deleting the area deletes all of it.
    zone->setWidgetResizable(true);
    zone->setWidget(contenu);
    return zone;
}

} // namespace

// The fixed width keeps the columns of the grid aligned. The object name and the titreTuile
// property let a tile and its value be looked up from outside.
QWidget* construireTuileIndicateur(const QString& titre, const QString& valeur)
{
    auto* w = new QWidget();
    auto* c = new QVBoxLayout(w);
    auto* t = new QLabel(titre);
    t->setStyleSheet(QStringLiteral("font-size: 12px;"));
    definirRoleTexte(t, "secondaire");
    auto* v = new QLabel(valeur);
    v->setObjectName(QStringLiteral("valeurTuile"));
    v->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    c->addWidget(t);
    c->addWidget(v);
    QFrame* f = carte(w);
    f->setFixedWidth(210);
    f->setProperty("titreTuile", titre);
    return f;
}

// --- Dashboard ---

EcranTableauBordRh::EcranTableauBordRh(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    colonne_ = new QVBoxLayout(this);
    colonne_->setContentsMargins(0, 0, 0, 0);
    // Without the right nothing is read: the screen shows the reason and stops here. The charge
    // signal isn't emitted on this path, and no receiver could be connected yet inside the
    // constructor.
    if (!aLeDroit(EtatSession::instance().utilisateur(), QStringLiteral("rh.dashboard"))) {
        erreur_ = QStringLiteral("Droit « rh.dashboard » requis.");
        afficher();
        return;
    }
    // Neither an error nor figures are set at this point, so this first call puts up the waiting
    // page until one of the two functions below runs.
    afficher();
    executerAsync(
        this, [service = service_]() mutable { return service.chargerIndicateursMois(); },
        [this](IndicateursRhMois m) {
            indicateurs_ = std::move(m);
            afficher();
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            erreur_ = lectureImpossible(e);
            // A business error comes back without a prefix, so one starting with these words gets
            // it here and reads "Lecture impossible : Vous n'avez…". Other failures already start
            // with the prefix and don't match.
            if (erreur_->startsWith(QStringLiteral("Vous n'avez")))
                erreur_ = QStringLiteral("Lecture impossible : ") + *erreur_;
            afficher();
            Q_EMIT charge();
        });
}

// May be called before or after the figures arrive: the block is remembered in bas_, and afficher
// places it whenever it builds the page of figures.
void EcranTableauBordRh::ajouterEnBas(QWidget* bloc)
{
    bas_ = bloc;
    afficher();
}

// Picks one of three states in a fixed order: an error wins over everything, then the waiting page
// as long as there are no figures, then the figures themselves.
void EcranTableauBordRh::afficher()
{
    // The block sits inside the old content once it has been shown. It must be detached first, or
    // the delete below would destroy it too and leave bas_ dangling.
    if (bas_)
        bas_->setParent(nullptr);
    delete contenu_;
    if (erreur_) {
        contenu_ = creerTexteErreurCentre(this, QStringLiteral("erreurTableauBord"));
        // The cast relies on the helper having created a QLabel.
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
        // Rates and totals come ready from the service and are only formatted here. With 3 tasks
        // done out of 4, for instance, the rate in brackets is read from its own field, not worked
        // out from the two counts.
        c->addWidget(grilleTuiles({
            construireTuileIndicateur(QStringLiteral("Employés actifs"), QString::number(m.employesActifs)),
            construireTuileIndicateur(QStringLiteral("Présents"), QString::number(m.presentsAujourdhui)),
            construireTuileIndicateur(QStringLiteral("Absents"), QString::number(m.absentsAujourdhui)),
            construireTuileIndicateur(QStringLiteral("En congé"), QString::number(m.enCongeAujourdhui)),
            construireTuileIndicateur(QStringLiteral("Nouveaux ce mois"), QString::number(m.embauchesMois)),
            construireTuileIndicateur(QStringLiteral("Masse salariale du mois"), formaterMontant(m.masseSalarialeNette)),
            construireTuileIndicateur(QStringLiteral("ITS à payer"), formaterMontant(m.itsMois)),
            construireTuileIndicateur(QStringLiteral("Cotisations à payer"), formaterMontant(m.cnpsMois)),
            construireTuileIndicateur(QStringLiteral("Heures sup. validées"), texteDecimal(m.heuresSupplementaires)),
            construireTuileIndicateur(QStringLiteral("Taux d'absentéisme"), texteDecimal(m.tauxAbsenteisme) + QStringLiteral(" %")),
            construireTuileIndicateur(QStringLiteral("Heures prévues / réalisées"),
                                      texteDecimal(m.heuresTheoriques) + QStringLiteral(" / ") + texteDecimal(m.heuresPointees)),
            construireTuileIndicateur(QStringLiteral("Productivité des heures"), texteDecimal(m.tauxProductivite) + QStringLiteral(" %")),
            construireTuileIndicateur(QStringLiteral("Tâches assignées terminées"),
                                      QString::number(m.tachesTerminees) + QStringLiteral(" / ") + QString::number(m.tachesAssignees)
                                          + QStringLiteral(" (") + texteDecimal(m.tauxAchevementTaches) + QStringLiteral(" %)")),
        }));
        // A contract without a type shows a dash in its place, so each line keeps its three parts:
        // employee, type, end date.
        QStringList contrats, anniversaires;
        for (const Ligne& l : m.contratsAEcheance)
            contrats << l.texte(u"employe") + QStringLiteral(" — ") + l.valeur(u"type").value_or(QStringLiteral("—")) + QStringLiteral(" — ")
                    + l.texte(u"date_fin");
        for (const Ligne& l : m.anniversairesDuJour)
            anniversaires << l.texte(u"employe");
        c->addWidget(carteLignes(QStringLiteral("Contrats arrivant à échéance (30 jours)"), contrats, QStringLiteral("Aucun.")));
        c->addWidget(carteLignes(QStringLiteral("Anniversaires du jour"), anniversaires, QStringLiteral("Aucun.")));
        // Added after the cards and before the stretch, which keeps the block directly under them
        // and leaves the spare height at the bottom.
        if (bas_)
            c->addWidget(bas_);
        c->addStretch(1);
        contenu_ = defilant(page);
    }
    colonne_->addWidget(contenu_);
}

// --- Monthly report ---

EcranRapportMensuelRh::EcranRapportMensuelRh(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    auto* page = new QWidget();
    colonne_ = new QVBoxLayout(page);
    colonne_->setContentsMargins(16, 16, 16, 16);
    colonne_->setSpacing(12);
    auto* ligne = new QHBoxLayout();
    auto* libelle = new QLabel(traduire(QStringLiteral("Période (AAAA-MM)")));
    // The first seven characters of an ISO date and time are the year and month:
    // "2024-03-15T09:30:00" gives "2024-03".
    periode_ = new QLineEdit(QDateTime::currentDateTime().toString(Qt::ISODate).left(7));
    periode_->setObjectName(QStringLiteral("periode"));
    periode_->setFixedWidth(140);
    connect(periode_, &QLineEdit::returnPressed, this, [this] { chargerRapportMensuelRh(); });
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
    // This closing stretch must remain the last item of the column, because afficher inserts the
    // report just before it.
    colonne_->addStretch(1);
    auto* mise = new QVBoxLayout(this);
    mise->setContentsMargins(0, 0, 0, 0);
    mise->addWidget(defilant(page));
    // Comes last because the load reads periode_ and a refusal writes to texteErreur_ at once, so
    // both must exist.
    chargerRapportMensuelRh();
}

void EcranRapportMensuelRh::chargerRapportMensuelRh()
{
    // Checked at each load, so a right lost while the screen is open takes effect the next time
    // the report is requested.
    if (!aLeDroit(EtatSession::instance().utilisateur(), QStringLiteral("rh.rapports.view"))) {
        erreur_ = QStringLiteral("Droit « rh.rapports.view » requis.");
        afficher();
        Q_EMIT charge();
        return;
    }
    // The period is read and trimmed here, before the task starts, so the task works on its own
    // copy of the text and never touches the input field.
    executerAsync(
        this, [service = service_, p = periode_->text().trimmed()]() mutable { return service.analyserPeriode(p); },
        [this](AnalysePeriodeRh a) {
            analyse_ = std::move(a);
            // Clears the message of an earlier failed attempt, which would otherwise stay above
            // the new report.
            erreur_.reset();
            afficher();
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            // analyse_ is left as it was, so the last report loaded stays visible under the error
            // message.
            erreur_ = lectureImpossible(e);
            afficher();
            Q_EMIT charge();
        });
}

// Error and report are shown independently, unlike on the dashboard: both, one or neither may be
// visible.
void EcranRapportMensuelRh::afficher()
{
    texteErreur_->setText(erreur_.value_or(QString()));
    texteErreur_->setVisible(bool(erreur_));
    delete contenu_;
    // Needed because of the early return below: a pointer left on the deleted widget would be
    // deleted again by the next call.
    contenu_ = nullptr;
    if (!analyse_)
        return;
    const AnalysePeriodeRh& a = *analyse_;
    contenu_ = new QWidget();
    auto* c = new QVBoxLayout(contenu_);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(12);
    // The average seniority may be missing and then shows a dash; otherwise it is rounded to one
    // decimal before formatting, so 3.47 becomes 3.5.
    c->addWidget(grilleTuiles({
        construireTuileIndicateur(QStringLiteral("Effectif actif"), QString::number(a.effectif)),
        construireTuileIndicateur(QStringLiteral("Ancienneté moyenne"),
                                  a.ancienneteMoyenne ? texteDecimal(arrondir(*a.ancienneteMoyenne, 1)) + QStringLiteral(" an(s)") : QStringLiteral("—")),
        construireTuileIndicateur(QStringLiteral("Turnover"), texteDecimal(a.turnover) + QStringLiteral(" %")),
        construireTuileIndicateur(QStringLiteral("Taux d'absentéisme"), texteDecimal(a.tauxAbsenteisme) + QStringLiteral(" %")),
        construireTuileIndicateur(QStringLiteral("Retards"), QString::number(a.retards)),
        construireTuileIndicateur(QStringLiteral("Jours de congé validés"), texteDecimal(a.joursConge)),
        construireTuileIndicateur(QStringLiteral("Coût des heures sup."), formaterMontant(a.coutHeuresSup)),
    }));
    // Each entry becomes one line of text, such as a service of 12 people shown as its name
    // followed by " : 12". The order is that of the containers; nothing is sorted here.
    QStringList services, sexes, masse;
    for (const auto& [s, n] : a.parService)
        services << s + QStringLiteral(" : ") + QString::number(n);
    for (const auto& [s, n] : a.parSexe)
        sexes << s + QStringLiteral(" : ") + QString::number(n);
    for (const auto& [p, t] : a.masseParPeriode)
        masse << p + QStringLiteral(" : ") + formaterMontant(t);
    c->addWidget(carteLignes(QStringLiteral("Effectif par service"), services, {}));
    c->addWidget(carteLignes(QStringLiteral("Répartition par sexe"), sexes, {}));
    c->addWidget(carteLignes(QStringLiteral("Masse salariale (net à payer) par mois"), masse, QStringLiteral("Aucun bulletin.")));
    // Keeps the report above the closing stretch. With the period row, the error label and the
    // stretch, count is 3 and the report goes in at index 2. Deleting the old report beforehand
    // brings the count back to 3 on each refresh.
    colonne_->insertWidget(colonne_->count() - 1, contenu_);
}
