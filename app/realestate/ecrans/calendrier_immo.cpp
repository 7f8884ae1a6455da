/*
 * Draws one month as a grid of day cells, either a single grid for the occupancy or one per
 * driver. A load starts at the first show and at each month change, and its answer is stored
 * before the content area is rebuilt from the stored state. That area shows an error first, else a
 * waiting page, else the data. A generation counter ties each answer to the load that asked for
 * it, so a late answer for a month already left is dropped.
 */
#include "realestate/ecrans/calendrier_immo.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QColor couleurEvenement(const QString& type)
{
    if (type == QLatin1String("reservation"))
        return QColor(0x1565C0);
    if (type == QLatin1String("location"))
        return QColor(0x2E7D32);
    if (type == QLatin1String("vente"))
        return QColor(0xE65100);
    // A type outside the three above falls back to grey, so its events still show.
    return QColor(0x757575);
}

// An event's text in at most two lines, cut with an ellipsis.
class LigneEvenement : public QLabel {
public:
    LigneEvenement(const EvenementCalendrier& e, QWidget* parent) : QLabel(parent), texte_(e.libelle)
    {
        setObjectName(QStringLiteral("evenement_") + e.type);
        // Labels come from data: as plain text, a "<" shows as typed and isn't read as markup.
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(couleurEvenement(e.type).name()));
        // The 11px font of the style sheet reaches fontMetrics() only once the widget is polished;
        // without this call the height below could come from the default font.
        ensurePolished();
        setToolTip(texte_);
        setMaximumHeight(fontMetrics().lineSpacing() * 2 + 2);
        setMinimumWidth(10);
        // An ignored width lets the grid column decide; a long label would otherwise push its
        // column wider than the others.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(texte_);
    }
    const QString& texteComplet() const { return texte_; }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QLabel::resizeEvent(e);
        const int largeur = qMax(10, e->size().width() - 4);
        // Two lines' worth of width, less two average characters for the room lost where words
        // wrap: a label 104 pixels wide with 6-pixel characters gives largeur 100 and a cut at
        // 188. The cut starts from texte_, not from the text shown, so a wider cell gets its words
        // back.
        const QString coupe = fontMetrics().elidedText(texte_, Qt::ElideRight, largeur * 2 - fontMetrics().averageCharWidth() * 2);
        // setText() can cause a new layout and so another resize; leaving an equal text alone ends
        // that loop.
        if (coupe != text())
            setText(coupe);
    }

private:
    QString texte_;
};

// The cell is built without a parent: the grid layout it is added to gives it one, and with it an
// owner.
QFrame* cellule(const JourCalendrier& j)
{
    auto* c = new QFrame();
    c->setObjectName(j.horsMois ? QStringLiteral("jourHorsMois") : QStringLiteral("jourMois"));
    // The selector names the object, so the border stays on the cell; a bare QFrame rule would
    // also frame the labels inside, since QLabel is a QFrame.
    c->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid #DDDDDD; background: %2; }")
                         .arg(c->objectName(), j.horsMois ? QStringLiteral("#EEEEEE") : QStringLiteral("transparent")));
    c->setMinimumHeight(64);
    auto* colonne = new QVBoxLayout(c);
    colonne->setContentsMargins(4, 3, 4, 3);
    colonne->setSpacing(1);
    auto* numero = new QLabel(QString::number(j.date.day()), c);
    definirRoleTexte(numero, "gras");
    colonne->addWidget(numero);
    for (const EvenementCalendrier& e : j.evenements)
        colonne->addWidget(new LigneEvenement(e, c));
    // Keeps the number and the events at the top when a busier day makes the whole row taller.
    colonne->addStretch(1);
    return c;
}

} // namespace

QString titreMoisFr(const QDate& mois)
{
    static const QStringList noms{"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                  "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    // `mois` must be valid: an invalid QDate has month 0, which would look up index -1. The name
    // is translated before its first letter is raised, so the table can stay in lower case.
    QString t = traduire(noms.at(mois.month() - 1)) + u' ' + QString::number(mois.year());
    t[0] = t[0].toUpper();
    return t;
}

CalendrierImmo::CalendrierImmo(bool planningChauffeurs, QWidget* parent, BaseDonnees& base, ServiceIndicateursImmo::Horloge horloge)
    : QWidget(parent), planningChauffeurs_(planningChauffeurs), service_(base, horloge)
{
    setObjectName(planningChauffeurs ? QStringLiteral("planningChauffeurs") : QStringLiteral("calendrierOccupation"));
    // An empty clock falls back to the system date; an injected one decides which month opens
    // first.
    const QDate jour = horloge ? horloge() : QDate::currentDate();
    mois_ = QDate(jour.year(), jour.month(), 1);
    colonne_ = new QVBoxLayout(this);
    colonne_->setContentsMargins(16, 12, 16, 12);
    colonne_->setSpacing(10);

    entete_ = new QWidget(this);
    auto* ligne = new QHBoxLayout(entete_);
    ligne->setContentsMargins(0, 0, 0, 0);
    auto bouton = [this](IconeKit icone, const char* nom, int sens) {
        auto* b = new QToolButton(entete_);
        b->setObjectName(QString::fromLatin1(nom));
        b->setIcon(iconeKit(icone));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, sens] { changerMois(sens); });
        return b;
    };
    ligne->addWidget(bouton(IconeKit::Precedent, "moisPrecedent", -1));
    titre_ = new QLabel(entete_);
    titre_->setObjectName(QStringLiteral("titreMois"));
    titre_->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    ligne->addWidget(titre_);
    ligne->addWidget(bouton(IconeKit::Suivant, "moisSuivant", +1));
    ligne->addStretch(1);
    colonne_->addWidget(entete_);
    // Puts the waiting page up at once; the data is read at the first showEvent().
    afficher();
}

QString CalendrierImmo::titreMois() const
{
    return titreMoisFr(mois_);
}

void CalendrierImmo::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A widget gets this event each time it is shown again; the flag keeps the automatic load to
    // the first time.
    if (!demarre_) {
        demarre_ = true;
        charger();
    }
}

void CalendrierImmo::charger()
{
    // The first show takes number 1, and two quick clicks on the next month take 2 and 3. When
    // load 2 answers, generation_ is already 3 and its result is ignored.
    const int generation = ++generation_;
    auto fini = [this, generation] {
        if (generation != generation_)
            return false;
        // Counts the loads whose answer was still current, failed ones included.
        ++chargements_;
        return true;
    };
    auto echec = [this, fini](std::exception_ptr e) {
        if (!fini())
            return;
        if (!erreur_)
            erreur_ = QStringLiteral("Lecture impossible : ") + texteBrutErreur(e);
        afficher();
        Q_EMIT charge();
    };
    if (planningChauffeurs_) {
        // The service and the month are copied into the task, so changing month doesn't alter a
        // read already under way.
        executerAsync(
            this, [s = service_, m = mois_] { return s.planningChauffeurs(m); },
            [this, fini](QList<PlanningChauffeur> p) {
                if (!fini())
                    return;
                chauffeurs_ = std::move(p);
                afficher();
                Q_EMIT charge();
            },
            echec);
    } else {
        executerAsync(
            this, [s = service_, m = mois_] { return s.calendrierOccupation(m); },
            [this, fini](QList<SemaineCalendrier> s) {
                if (!fini())
                    return;
                semaines_ = std::move(s);
                afficher();
                Q_EMIT charge();
            },
            echec);
    }
}

void CalendrierImmo::changerMois(int sens)
{
    // Any negative value goes back one month, zero or more goes forward. Starting from day 1
    // avoids clamping: 31 January plus one month would give the last day of February.
    mois_ = QDate(mois_.year(), mois_.month(), 1).addMonths(sens < 0 ? -1 : 1);
    // With both results emptied, afficher() shows the waiting page; the old grid would otherwise
    // stand under the new title until the load ends.
    semaines_.reset();
    chauffeurs_.reset();
    afficher();
    charger();
}

QWidget* CalendrierImmo::grille(const QList<SemaineCalendrier>& semaines) const
{
    auto* w = new QWidget();
    w->setObjectName(QStringLiteral("grilleMois"));
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(0);
    const QStringList jours{"Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"};
    for (int c = 0; c < 7; ++c) {
        auto* t = new QLabel(traduire(jours[c]), w);
        t->setAlignment(Qt::AlignCenter);
        definirRoleTexte(t, "gras");
        g->addWidget(t, 0, c);
        g->setColumnStretch(c, 1);
    }
    // Row 0 holds the day names, so week s goes to row s + 1. A cell's column is its index in the
    // week, so each week has to start on Monday to match the headings.
    for (int s = 0; s < semaines.size(); ++s)
        for (int c = 0; c < semaines[s].size(); ++c)
            g->addWidget(cellule(semaines[s][c]), s + 1, c);
    return w;
}

void CalendrierImmo::afficher()
{
    // Deleting the widget also takes it out of colonne_, so the replacement added below stands
    // alone there.
    delete contenu_;
    contenu_ = nullptr;
    if (erreur_) {
        entete_->hide();
        auto* texte = creerTexteErreurCentre(this, QStringLiteral("erreurCalendrier"));
        texte->setText(*erreur_);
        contenu_ = texte;
        colonne_->addWidget(contenu_, 1);
        return;
    }
    titre_->setText(titreMois());
    const bool charge = planningChauffeurs_ ? chauffeurs_.has_value() : semaines_.has_value();
    if (!charge) {
        contenu_ = creerPageAttente(this);
        colonne_->addWidget(contenu_, 1);
        return;
    }
    auto* page = new QWidget();
    auto* c = new QVBoxLayout(page);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(6);
    if (!planningChauffeurs_) {
        c->addWidget(grille(*semaines_));
    } else if (chauffeurs_->isEmpty()) {
        auto* aucun = new QLabel(traduire(QStringLiteral("Aucun chauffeur.")), page);
        aucun->setObjectName(QStringLiteral("aucunChauffeur"));
        aucun->setAlignment(Qt::AlignCenter);
        c->addWidget(aucun);
    } else {
        for (const PlanningChauffeur& p : *chauffeurs_) {
            QString nom = p.chauffeur.texte(u"nom") + u' ' + p.chauffeur.valeur(u"prenom").value_or(QString());
            if (p.attitreMobilise)
                nom += QStringLiteral("  ⚠ ") + traduire(QStringLiteral("chauffeur attitré mobilisé aujourd'hui"));
            auto* ligne = new QLabel(nom, page);
            ligne->setObjectName(QStringLiteral("nomChauffeur"));
            ligne->setTextFormat(Qt::PlainText);
            definirRoleTexte(ligne, "gras");
            c->addWidget(ligne);
            c->addWidget(grille(p.semaines));
            c->addSpacing(18);
        }
    }
    c->addStretch(1);
    // `page` has no parent until setWidget() hands it to the scroll area; from then on, deleting
    // contenu_ frees the grids and labels with it.
    auto* zone = new QScrollArea(this);
    zone->setFrameShape(QFrame::NoFrame);
    zone->setWidgetResizable(true);
    zone->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    zone->setWidget(page);
    contenu_ = zone;
    colonne_->addWidget(contenu_, 1);
}
