/*
 * Shows the treasury summary in a stack of three states: waiting, error and content. charger marks
 * the reading as running, fetches the synthesis in the background and stores it in synthese_;
 * afficher then picks the page from lecture_ and synthese_. The content page is rebuilt from
 * scratch at each successful display, while the footer widget given by definirPied is moved from
 * the old page to the new one. Signal charge is emitted after the display is up to date, on the
 * final callback of a reading.
 */
#include "treasury/ecrans/tableau_bord_tresorerie.h"

#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/lecture_async.h"
#include "core/valeurs/formats_affichage.h"
#include "core/langue/traduction.h"
#include "kit/composants/barre_outils_tableau.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/mise_en_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// `libelle` and the titles of carteDerniers arrive as French source text and are translated here,
// so callers must not translate them first.
QFrame* carteChiffre(const QString& libelle, double montant, const QColor& couleur, const QString& fleche)
{
    auto* c = new QFrame();
    c->setObjectName(QStringLiteral("carteChiffre"));
    c->setFixedWidth(260);
    c->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(c);
    auto* icone = new QLabel(fleche);
    icone->setFixedSize(40, 40);
    icone->setAlignment(Qt::AlignCenter);
    QColor fond = couleur;
    // The tile behind the arrow is the same colour at 12 % opacity. HexArgb is needed to carry
    // that alpha into the style sheet; the plain name() used for the arrow gives the opaque
    // colour.
    fond.setAlphaF(0.12);
    icone->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; font-size: 20px;")
                             .arg(fond.name(QColor::HexArgb), couleur.name()));
    h->addWidget(icone);
    auto* v = new QVBoxLayout();
    v->addWidget(new QLabel(traduire(libelle)));
    auto* m = new QLabel(formaterMontantAvecCode(montant));
    m->setObjectName(QStringLiteral("montant"));
    QFont f = m->font();
    f.setBold(true);
    m->setFont(f);
    v->addWidget(m);
    h->addLayout(v, 1);
    return c;
}

QFrame* carteDerniers(const QString& titre, const QList<LigneReglement>& lignes)
{
    auto* page = new QWidget();
    auto* v = new QVBoxLayout(page);
    auto* t = new QLabel(traduire(titre));
    definirRoleTexte(t, "titre");
    v->addWidget(t);
    auto* trait = new QFrame();
    trait->setFrameShape(QFrame::HLine);
    v->addWidget(trait);
    if (lignes.isEmpty())
        v->addWidget(new QLabel(traduire(QStringLiteral("Aucun règlement."))));
    const QString code = ContexteDevises::instance().deviseAffichee().code;
    for (const LigneReglement& l : lignes) {
        v->addWidget(new QLabel(l.tiers + QStringLiteral(" — ") + formaterMontant(l.montant) + u' ' + code));
        // A settlement without a payment date passes an empty text to the formatter instead of
        // reading an empty optional.
        auto* s = new QLabel(formaterMoment(l.datePaiement.value_or(QString())) + QStringLiteral("  •  ") + traduire(l.mode));
        definirRoleTexte(s, "secondaire");
        v->addWidget(s);
    }
    v->addStretch(1);
    return carte(page);
}

} // namespace

TableauBordTresorerie::TableauBordTresorerie(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    setObjectName(QStringLiteral("tableauBordTresorerie"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    pile_ = new QStackedWidget();
    // The order matters: afficher and texteEtat address the waiting page as index 0 and the error
    // label as index 1.
    pile_->addWidget(creerPageAttente(pile_));
    pile_->addWidget(creerTexteErreurCentre(pile_, QStringLiteral("etat")));
    v->addWidget(pile_);
    charger();
}

void TableauBordTresorerie::definirPied(QWidget* pied)
{
    pied_ = pied;
    pied_->setParent(this);
    pied_->hide();
    // Places the footer at once when a synthesis is already shown; during a reading it stays
    // hidden until the next successful display.
    afficher();
}

void TableauBordTresorerie::charger()
{
    lecture_.enCours = true;
    afficher();
    // The background task works on its own copy of the service and does not touch the widget;
    // synthese_ is written in the separate result callback.
    lireEnArrierePlan(
        this, lecture_, [s = service_]() mutable { return s.chargerSynthese(); },
        [this](const SyntheseCreancesDettes& r) {
            synthese_ = r;
        },
        [this] {
            afficher();
            Q_EMIT charge();
        },
        traduire(QStringLiteral("Lecture impossible : ")));
}

QString TableauBordTresorerie::texteEtat() const
{
    return pile_->currentIndex() == 1 ? static_cast<QLabel*>(pile_->widget(1))->text() : QString();
}

void TableauBordTresorerie::afficher()
{
    if (lecture_.enCours) {
        pile_->setCurrentIndex(0);
        return;
    }
    // An error wins over a synthesis kept from an earlier reading, so a failed refresh shows the
    // error page rather than the old figures.
    if (lecture_.erreur || !synthese_) {
        static_cast<QLabel*>(pile_->widget(1))->setText(lecture_.erreur.value_or(QString()));
        pile_->setCurrentIndex(1);
        return;
    }
    // The footer must leave the old page before that page is deleted, or it would be destroyed
    // with it as a child.
    if (pied_)
        pied_->setParent(this);
    if (contenu_) {
        // removeWidget takes the page out of the stack without deleting it, hence the separate
        // deletion.
        pile_->removeWidget(contenu_);
        contenu_->deleteLater();
    }
    const SyntheseCreancesDettes& s = *synthese_;
    auto* page = new QWidget();
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(20, 20, 20, 20);
    auto* barre = new BarreOutilsTableau({});
    auto* actualiser = boutonIcone(iconeKit(IconeKit::Actualiser), traduire(QStringLiteral("Actualiser")), [this] { charger(); });
    actualiser->setObjectName(QStringLiteral("actualiser"));
    barre->ajouterADroite(actualiser);
    col->addWidget(barre);
    auto* chiffres = new DispositionFluide(nullptr, 0, {}, true);
    chiffres->addWidget(carteChiffre(QStringLiteral("Créances clients (on me doit)"), s.creances, QColor(0xF5, 0x7C, 0x00), QStringLiteral("⇲")));
    chiffres->addWidget(carteChiffre(QStringLiteral("Dettes fournisseurs (je dois)"), s.dettes, couleurErreur(), QStringLiteral("⇱")));
    chiffres->addWidget(carteChiffre(QStringLiteral("Encaissements du mois"), s.encaissementsMois, couleurSucces(), QStringLiteral("↙")));
    chiffres->addWidget(carteChiffre(QStringLiteral("Décaissements du mois"), s.decaissementsMois, QColor(0x19, 0x76, 0xD2), QStringLiteral("↗")));
    col->addLayout(chiffres);
    col->addSpacing(16);
    auto* bande = new QWidget();
    bande->setFixedHeight(320);
    auto* hb = new QHBoxLayout(bande);
    hb->setContentsMargins(0, 0, 0, 0);
    hb->setSpacing(12);
    hb->addWidget(carteDerniers(QStringLiteral("Derniers règlements clients"), s.derniersEncaissements), 1);
    hb->addWidget(carteDerniers(QStringLiteral("Derniers règlements fournisseurs"), s.derniersDecaissements), 1);
    col->addWidget(bande);
    if (pied_) {
        col->addWidget(pied_);
        // Changing a widget's parent hides it, so it has to be shown again.
        pied_->show();
    }
    col->addStretch(1);
    // contenu_ holds the scrolling wrapper, not `page`, because the wrapper is what the next
    // display removes from the stack.
    contenu_ = pageDefilante(page);
    pile_->addWidget(contenu_);
    pile_->setCurrentWidget(contenu_);
}
