/*
 * Shows the counters the user is responsible for, one clickable card each, with state and balance.
 * The constructor starts a read through charger(), whose result fills guichets_ before afficher()
 * either shows a message page or rebuilds the cards. A click opens the counter's dialog, and
 * closing it starts the same read again, so the cards follow what was done there.
 */
#include "treasury/ecrans/ecran_mon_guichet.h"

#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/lecture_async.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "treasury/ecrans/dialogue_guichet.h"
#include "treasury/ecrans/outils_ecrans_tresorerie.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

EcranMonGuichet::EcranMonGuichet(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base)
{
    setObjectName(QStringLiteral("ecranMonGuichet"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    // The scroll area is appended after the pages that pileLecture() puts in, and afficher()
    // selects it by index 2: a page inserted before it would shift that number.
    pile_ = pileLecture(message_);
    auto* zone = new QScrollArea();
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    auto* liste = new QWidget();
    colonne_ = new QVBoxLayout(liste);
    colonne_->setContentsMargins(20, 20, 20, 20);
    zone->setWidget(liste);
    pile_->addWidget(zone);
    v->addWidget(pile_);
    charger();
}

void EcranMonGuichet::charger()
{
    lireEnArrierePlan(
        this, lecture_, [s = service_]() mutable { return s.chargerMesGuichets(); },
        [this](QList<Guichet> g) {
            guichets_ = std::move(g);
        },
        [this] {
            afficher();
            Q_EMIT charge();
        },
        traduire(QStringLiteral("Lecture impossible : ")));
}

QString EcranMonGuichet::texteEtat() const
{
    // Gives text only while the message page is in front; empty when the cards are shown.
    return pile_->currentWidget() == message_ ? message_->text() : QString();
}

void EcranMonGuichet::afficher()
{
    if (montrerEtatLecture(pile_, message_, lecture_, lecture_.erreur || guichets_.isEmpty(),
                           traduire(QStringLiteral("Vous n'êtes responsable d'aucun guichet."))))
        return;
    viderColonne(colonne_);
    for (const Guichet& g : guichets_) {
        // Any status other than "ouvert" is shown as closed, with the grey padlock.
        const bool ouvert = g.statut == QStringLiteral("ouvert");
        // Captures the id, not g, which refers to an element of guichets_ that the next read
        // replaces.
        auto* carte = new Cliquable<QFrame>([this, id = g.id] { ouvrirGuichet(id); });
        carte->setObjectName(QStringLiteral("carteGuichet"));
        carte->setFrameShape(QFrame::StyledPanel);
        auto* h = new QHBoxLayout(carte);
        auto* icone = new QLabel();
        icone->setPixmap(iconeKit(IconeKit::Cadenas, ouvert ? couleurSucces() : QColor(Qt::gray)).pixmap(24, 24));
        h->addWidget(icone);
        auto* v = new QVBoxLayout();
        auto* titre = new QLabel(g.nom + QStringLiteral("  —  ") + formaterMontantAvecCode(g.solde));
        QFont f = titre->font();
        f.setBold(true);
        titre->setFont(f);
        v->addWidget(titre);
        QString sous = traduire(ouvert ? QStringLiteral("Ouvert") : QStringLiteral("Fermé"));
        if (g.pointEnAttenteId)
            sous += traduire(QStringLiteral("  •  point en attente de validation"));
        if (g.responsableNom)
            sous += QStringLiteral("  •  ") + *g.responsableNom;
        auto* s = new QLabel(sous);
        s->setObjectName(QStringLiteral("etatGuichet"));
        definirRoleTexte(s, "secondaire");
        v->addWidget(s);
        h->addLayout(v, 1);
        auto* chevron = new QLabel();
        chevron->setPixmap(iconeKit(IconeKit::Suivant).pixmap(20, 20));
        h->addWidget(chevron);
        colonne_->addWidget(carte);
    }
    colonne_->addStretch(1);
    pile_->setCurrentIndex(2);
}

DialogueGuichet* EcranMonGuichet::ouvrirGuichet(qint64 guichetId)
{
    auto* d = new DialogueGuichet(base_, guichetId, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // finished() comes for an accepted dialog as for a rejected one, so the reload doesn't depend
    // on how it was closed.
    connect(d, &QDialog::finished, this, [this] { charger(); });
    d->open();
    // The dialog deletes itself on closing: the caller must not use this pointer after that.
    return d;
}
