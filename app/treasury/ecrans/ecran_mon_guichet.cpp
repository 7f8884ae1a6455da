#include "treasury/ecrans/ecran_mon_guichet.h"

#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/lecture_async.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "treasury/ecrans/dialogue_guichet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

class CarteGuichet : public QFrame {
public:
    explicit CarteGuichet(std::function<void()> clic) : clic_(std::move(clic)) { setCursor(Qt::PointingHandCursor); }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && clic_)
            clic_();
    }

private:
    std::function<void()> clic_;
};

} // namespace

EcranMonGuichet::EcranMonGuichet(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base)
{
    setObjectName(QStringLiteral("ecranMonGuichet"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    pile_ = new QStackedWidget();
    pile_->addWidget(creerPageAttente(pile_));
    message_ = creerTexteErreurCentre(pile_, QStringLiteral("etat"));
    pile_->addWidget(message_);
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
    return pile_->currentWidget() == message_ ? message_->text() : QString();
}

void EcranMonGuichet::afficher()
{
    if (lecture_.enCours) {
        pile_->setCurrentIndex(0);
        return;
    }
    if (lecture_.erreur || guichets_.isEmpty()) {
        message_->setText(lecture_.erreur.value_or(traduire(QStringLiteral("Vous n'êtes responsable d'aucun guichet."))));
        pile_->setCurrentWidget(message_);
        return;
    }
    while (QLayoutItem* e = colonne_->takeAt(0)) {
        if (e->widget())
            e->widget()->deleteLater();
        delete e;
    }
    for (const Guichet& g : guichets_) {
        const bool ouvert = g.statut == QStringLiteral("ouvert");
        auto* carte = new CarteGuichet([this, id = g.id] { ouvrirGuichet(id); });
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
    connect(d, &QDialog::finished, this, [this] { charger(); });
    d->open();
    return d;
}
