/*
 * Lists the till sessions of a period, with chips for the totals and a detail dialog for each row.
 * Paging is done by the query: sessions_ holds one page only, and each page change reads again. A
 * changed period, till type or status first returns page_ to zero, then loads; the result fills
 * the rows, the total count and the totals before afficher redraws them. Closing the detail dialog
 * reloads the current page.
 */
#include "till/journees/ecrans/ecran_sessions_caisse.h"

#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"
#include "till/journees/ecrans/dialogue_detail_session.h"
#include "till/journees/services/service_sessions_caisse.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The translated label is also the object name, so a lookup by name follows the current language.
// The alert flag changes the background only.
QLabel* puceTotal(const QString& libelle, const QString& valeur, bool alerte = false)
{
    auto* l = new QLabel(libelle + selonLangue(QStringLiteral(" : "), QStringLiteral(": ")) + valeur);
    l->setObjectName(libelle);
    l->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 8px; padding: 4px 10px; background: %2; }")
                         .arg(paletteCorvelle().contourVariante.name(),
                              alerte ? QStringLiteral("#FFE8CC") : paletteCorvelle().surfaceBlanche.name()));
    return l;
}

// A list row that runs `action` when clicked.
class LigneCliquable : public QFrame {
public:
    // Takes a function instead of emitting a signal, so this local class needs no Q_OBJECT.
    LigneCliquable(std::function<void()> action) : action_(std::move(action))
    {
        setProperty("role", "ligneListe");
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Runs on release and only if the pointer is still over the row: pressing, sliding off and
        // letting go cancels the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->pos()))
            action_();
    }

private:
    std::function<void()> action_;
};

// Rounds up, with at least one page: a total of 0 gives 1, exactly taillePageSessions gives 1, and
// one session more gives 2.
int nombrePagesSessions(qint64 total) { return std::max<qint64>(1, (total + taillePageSessions - 1) / taillePageSessions); }

} // namespace

EcranSessionsCaisse::EcranSessionsCaisse(bool peutGerer, QWidget* parent)
    : EcranSessionsCaisse(BaseDonnees::instance(), peutGerer, parent) {}

EcranSessionsCaisse::EcranSessionsCaisse(BaseDonnees& base, bool peutGerer, QWidget* parent)
    : QWidget(parent), service_(std::make_shared<ServiceBrouillardCaisse>(base)), peutGerer_(peutGerer)
{
    setObjectName(QStringLiteral("ecranSessionsCaisse"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(12);
    auto* statut = new QComboBox;
    statut->setObjectName(QStringLiteral("statut"));
    statut->setMinimumWidth(190);
    statut->setToolTip(traduire(QStringLiteral("Statut")));
    statut->addItem(traduire(QStringLiteral("Tous")), QVariant());
    statut->addItem(traduire(QStringLiteral("Ouvert")), QStringLiteral("Ouvert"));
    // The item data is the filter value given to the service, not the label. For closed sessions
    // that value is "Fermer" although the label reads "Fermé", so the two must not be aligned.
    statut->addItem(traduire(QStringLiteral("Fermé")), QStringLiteral("Fermer"));
    statut->addItem(traduire(QStringLiteral("Pas de vente")), QStringLiteral("Pas de vente"));
    // The activated signal comes from user choices only, and also when the same entry is picked
    // again, which then reloads the list.
    connect(statut, &QComboBox::activated, this, [this, statut](int i) {
        const QVariant d = statut->itemData(i);
        statut_ = d.isValid() ? std::optional(d.toString()) : std::nullopt;
        page_ = 0;
        chargerSessions();
    });
    v->addWidget(barreFiltrePeriode(this, filtre_, [this] {
        page_ = 0;
        chargerSessions();
    }, {statut}));
    puces_ = new QWidget;
    puces_->setObjectName(QStringLiteral("puces"));
    // Building the layout with puces_ as parent installs it there; afficher finds it again through
    // puces_->layout().
    new QHBoxLayout(puces_);
    puces_->layout()->setContentsMargins(0, 0, 0, 0);
    // Stays hidden until a first read has brought totals.
    puces_->hide();
    v->addWidget(puces_);
    defile_ = lecture_.ajouterDefilement();
    v->addWidget(carte(lecture_.pile()), 1);
    const BarrePages pages = barrePages(this, [this](int sens) { allerPage(page_ + sens); });
    pied_ = pages.pied;
    precedente_ = pages.precedent;
    suivante_ = pages.suivant;
    v->addLayout(pages.ligne);
    afficher();
}

void EcranSessionsCaisse::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Loads on the first display only; the flag is set before the call.
    if (!charge_) {
        charge_ = true;
        chargerSessions();
    }
}

void EcranSessionsCaisse::allerPage(int page)
{
    // Checked against the total of the last read. An accepted page becomes page_ before loading,
    // because the query takes its page number from there.
    if (page < 0 || page >= nombrePagesSessions(total_))
        return;
    page_ = page;
    chargerSessions();
}

void EcranSessionsCaisse::chargerSessions()
{
    const auto [debut, fin] = filtre_.bornes();
    auto service = service_;
    // Copied so that the job does not touch members that the interface may change while it runs.
    const int page = page_;
    const auto statut = statut_;
    const auto type = filtre_.typeCaisse;
    lecture_.lire(
        this, [service, debut, fin, page, statut, type] { return service->listerSessions(debut, fin, page, statut, type); },
        [this](PageSessions r) {
            // Rows, count and totals come from the same answer and are replaced together, so the
            // pager and the chips match the list.
            sessions_ = std::move(r.sessions);
            total_ = r.total;
            totaux_ = r.totaux;
        },
        [this] { afficher(); });
}

void EcranSessionsCaisse::afficher()
{
    // Chips of the page's totals.
    if (totaux_) {
        QLayout* h = puces_->layout();
        // takeAt only detaches the layout item, so the widget and the item are deleted separately.
        // The stretch at the end has no widget, and deleting a null pointer does nothing.
        while (QLayoutItem* it = h->takeAt(0)) {
            delete it->widget();
            delete it;
        }
        const QString code = ContexteDevises::instance().deviseAffichee().code;
        h->addWidget(puceTotal(traduire(QStringLiteral("CA")), formaterMontant(totaux_->chiffreAffaires) + u' ' + code));
        h->addWidget(puceTotal(traduire(QStringLiteral("Encaissements espèces")), formaterMontant(totaux_->encaissementsEspeces)));
        h->addWidget(puceTotal(traduire(QStringLiteral("Décaissements espèces")), formaterMontant(totaux_->decaissementsEspeces)));
        h->addWidget(puceTotal(traduire(QStringLiteral("Écarts non justifiés")), QString::number(totaux_->nombreEcartsNonJustifies),
                               totaux_->nombreEcartsNonJustifies >= 1));
        // addStretch belongs to the box layouts and not to QLayout. The cast holds because the
        // constructor gave puces_ a QHBoxLayout.
        static_cast<QHBoxLayout*>(h)->addStretch(1);
        puces_->show();
    }
    const int pages = nombrePagesSessions(total_);
    pied_->setText(QString::number(total_) + traduire(QStringLiteral(" session(s)  •  page ")) + QString::number(page_ + 1) + u'/'
                   + QString::number(pages));
    precedente_->setEnabled(page_ >= 1);
    suivante_->setEnabled(page_ + 1 < pages);
    // The chips and pager are already up to date here, so they stay correct when a state page
    // replaces the rows.
    if (lecture_.montrer(lecture_.etat().erreur || sessions_.isEmpty(), traduire(QStringLiteral("Aucune session sur cette période."))))
        return;
    auto* contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("lignes"));
    auto* lv = new QVBoxLayout(contenu);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(0);
    for (int i = 0; i < sessions_.size(); ++i) {
        const SessionBrouillard& s = sessions_[i];
        if (i > 0) {
            auto* trait = new QFrame;
            trait->setProperty("role", "separateurLigne");
            lv->addWidget(trait);
        }
        // The id is captured by value: s refers into sessions_, which the next load replaces.
        auto* ligne = new LigneCliquable([this, id = s.id] { ouvrirDetail(id); });
        ligne->setObjectName(QStringLiteral("session_%1").arg(s.id));
        auto* h = new QHBoxLayout(ligne);
        h->setContentsMargins(12, 8, 12, 8);
        auto* textes = new QVBoxLayout;
        // A session without a number is shown by its id, so id 42 reads "#42"; a missing seller
        // becomes a dash.
        auto* titre = new QLabel(s.numero.value_or(u'#' + QString::number(s.id)) + QStringLiteral("  —  ")
                                 + s.vendeur.value_or(QStringLiteral("—")) + QStringLiteral("  (") + traduire(libelleTypeCaisse(s.typeCaisse)) + u')');
        definirRoleTexte(titre, "gras");
        QString sous = traduire(libelleStatutCaisse(s.statut.value_or(QString()))) + traduire(QStringLiteral("  •  ouverte ")) + formaterMoment(s.ouverture.value_or(QString()));
        if (s.fermeture)
            sous += traduire(QStringLiteral("  •  fermée ")) + formaterMoment(*s.fermeture);
        sous += traduire(QStringLiteral("  •  CA ")) + formaterMontant(s.synthese.chiffreAffaires)
            + traduire(QStringLiteral("  •  solde théorique ")) + formaterMontant(s.synthese.soldeTheorique);
        auto* sousTitre = new QLabel(sous);
        definirRoleTexte(sousTitre, "secondaire");
        textes->addWidget(titre);
        textes->addWidget(sousTitre);
        h->addLayout(textes, 1);
        // Open sessions get no gap label. For a closed one without a recorded gap, the value falls
        // back to 0 and is drawn in the success colour.
        if (s.synthese.estFermee) {
            const double g = s.synthese.ecart.value_or(0);
            auto* ecart = new QLabel(traduire(QStringLiteral("Écart ")) + formaterMontant(g)
                                     + (ecartNonJustifie(s) ? QStringLiteral("  ⚠") : QString()));
            ecart->setObjectName(QStringLiteral("ecart"));
            // The threshold ignores rounding residue in the double: a gap of 0.01 or -0.01 is red,
            // while 0.005 stays in the success colour.
            const bool rouge = std::abs(g) > 0.009;
            ecart->setProperty("rouge", rouge);
            ecart->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;")
                                     .arg((rouge ? couleurErreur() : couleurSucces()).name()));
            h->addWidget(ecart);
        }
        lv->addWidget(ligne);
    }
    lv->addStretch(1);
    // The scroll area deletes the previous list widget and its rows when it receives the new one.
    defile_->setWidget(contenu);
}

void EcranSessionsCaisse::ouvrirDetail(qint64 sessionId)
{
    // The dialog shares service_ through its shared_ptr. It lives on the heap because open()
    // returns at once, and WA_DeleteOnClose frees it when it closes.
    auto* d = new DialogueDetailSession(service_, sessionId, peutGerer_, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // finished is emitted whether the dialog is accepted or rejected, so the list is read again in
    // both cases. page_ is left alone, which brings the user back to the same page.
    connect(d, &QDialog::finished, this, [this] { chargerSessions(); });
    d->open();
}
