/*
 * Shows a paged, filtered list of promotions and runs the operations on them. A search, filter or
 * page change sets page_ and calls charger(), which reads one page asynchronously; afficher() then
 * rebuilds the rows from lignes_ and total_. Row actions go through executer(), which shows the
 * outcome and reloads after success and failure alike. The form and the statistics dialog are
 * built once their own read has succeeded. Asynchronous work gets copies of service_ and of its
 * inputs, so the widgets are touched from the callbacks and not from the work itself.
 */
#include "catalogue/ecrans/ecran_promotions.h"

#include "catalogue/ecrans/dialogue_promotion.h"
#include "catalogue/ecrans/outils_ecrans_catalogue.h"
#include "kit/composants/dialogue_saisie.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ecrans_catalogue;

namespace {

// Scans the key and label pairs in order and translates the first match. An unknown key comes back
// unchanged, so the row shows the raw key instead of a blank.
QString libelleType(const QString& cle)
{
    for (const auto& t : libellesTypesPromotion())
        if (t.first == cle)
            return traduire(t.second);
    return cle;
}

// A row that opens the statistics when clicked.
class LigneCliquable : public QWidget {
public:
    explicit LigneCliquable(std::function<void()> clic) : clic_(std::move(clic)) {}

protected:
    // QLabel ignores clicks on plain text, so they travel up to the row and its texts and icon
    // react too.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Calling an empty std::function throws std::bad_function_call, hence the second test.
        if (e->button() == Qt::LeftButton && clic_)
            clic_();
    }

private:
    std::function<void()> clic_;
};

} // namespace

// Builds every control before the first read. charger() takes its filters from the controls and
// afficher() writes to the footer, the arrows and the stack, so the call has to stay last.
EcranPromotions::EcranPromotions(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    setObjectName(QStringLiteral("ecranPromotions"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(16, 16, 16, 16);
    auto* barre = new QHBoxLayout();
    recherche_ = new QLineEdit();
    recherche_->setObjectName(QStringLiteral("recherche"));
    recherche_->setPlaceholderText(traduire(QStringLiteral("Titre, numéro, code…")));
    recherche_->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    // The search starts on Enter, not on each keystroke. page_ goes back to 0 because the old
    // index may lie past the end of a narrower result.
    connect(recherche_, &QLineEdit::returnPressed, this, [this] {
        page_ = 0;
        charger();
    });
    barre->addWidget(recherche_, 1);
    type_ = new QComboBox();
    type_->setObjectName(QStringLiteral("type"));
    // Each entry pairs a translated label with the key that charger() sends, so the query does not
    // depend on the display language.
    type_->addItem(traduire(QStringLiteral("Tous les types")), QString());
    for (const auto& t : libellesTypesPromotion())
        type_->addItem(traduire(t.second), t.first);
    statut_ = new QComboBox();
    statut_->setObjectName(QStringLiteral("statut"));
    statut_->addItem(traduire(QStringLiteral("Tous les statuts")), QString());
    statut_->addItem(traduire(QStringLiteral("Actives")), QStringLiteral("actif"));
    statut_->addItem(traduire(QStringLiteral("Inactives")), QStringLiteral("inactif"));
    statut_->addItem(traduire(QStringLiteral("Expirées")), QStringLiteral("expire"));
    // activated fires on a user's choice, even of the entry already selected, but not when code
    // changes the index. Code that sets a filter through filtreType() has to call charger()
    // itself.
    for (QComboBox* c : {type_, statut_})
        connect(c, &QComboBox::activated, this, [this] {
            page_ = 0;
            charger();
        });
    barre->addWidget(type_);
    barre->addWidget(statut_);
    expirees_ = bouton(traduire(QStringLiteral("Marquer les expirées")), RoleBouton::Contour, [this] {
        // The returned text is what executer() displays: a count of 3 gives "3 promotion(s)
        // expirée(s) mise(s) à jour.".
        executer([s = service_]() mutable {
            return QString::number(s.marquerExpirees()) + traduire(QStringLiteral(" promotion(s) expirée(s) mise(s) à jour."));
        });
    });
    expirees_->setObjectName(QStringLiteral("expirees"));
    // This right is read once, when the page is built, whereas the row buttons read theirs again
    // at each rebuild.
    expirees_->setEnabled(aLeDroitCourant(QStringLiteral("promotions.edit")));
    barre->addWidget(expirees_);
    nouvelle_ = bouton(traduire(QStringLiteral("Nouvelle promotion")), RoleBouton::Plein, [this] { ouvrirFormulaire(std::nullopt); },
                       iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouvelle_->setObjectName(QStringLiteral("nouvelle"));
    nouvelle_->setEnabled(aLeDroitCourant(QStringLiteral("promotions.create")));
    barre->addWidget(nouvelle_);
    colonne->addLayout(barre);

    pile_ = new QStackedWidget();
    // The order of insertion matters: afficher() selects the waiting page as index 0 and the list
    // as index 2, with the message between them.
    pile_->addWidget(ecrans_catalogue::pageAttenteProgression());
    message_ = new QLabel();
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    pile_->addWidget(message_);
    colonneLignes_ = carteLignesDefilante(pile_);
    colonne->addWidget(pile_, 1);
    // The callback adds sens to page_ as it comes; the limits are kept by afficher(), which
    // disables the arrow at either end.
    const BarrePages pages = barrePages(this, [this](int sens) {
        page_ += sens;
        charger();
    });
    pied_ = pages.pied;
    precedent_ = pages.precedent;
    suivant_ = pages.suivant;
    colonne->addLayout(pages.ligne);
    charger();
}

// enCours is set before afficher() so that the waiting page appears at once. Until the read ends,
// the footer combines the new page number with the previous total.
void EcranPromotions::charger()
{
    lecture_.enCours = true;
    afficher();
    // The filters, the search text and the page index are copied at the call, so typing during the
    // read does not change it. Rows and total are stored together from one result before the
    // redraw, which keeps the footer in step with the list.
    lireEnArrierePlan(
        this, lecture_,
        [s = service_, st = statut_->currentData().toString(), p = page_, r = recherche_->text(), t = type_->currentData().toString()]() mutable {
            return s.listerPage(st, taillePage, p, r, t);
        },
        [this](PagePromotions p) {
            lignes_ = std::move(p.lignes);
            total_ = p.total;
        },
        [this] {
            afficher();
            Q_EMIT charge();
        },
        traduire(QStringLiteral("Lecture impossible : ")));
}

QString EcranPromotions::textePied() const
{
    return pied_->text();
}

// Gives a text only while the message page is on top; during a read, or with rows on show, the
// result is empty.
QString EcranPromotions::texteEtat() const
{
    return pile_->currentWidget() == message_ ? message_->text() : QString();
}

void EcranPromotions::afficher()
{
    // Rounds up to whole pages: 41 promotions give (41 + 19) / 20 = 3. An empty list gives 19 / 20
    // = 0, raised to 1 so that the footer reads 1/1.
    const qint64 pages = std::max<qint64>(1, (total_ + taillePage - 1) / taillePage);
    pied_->setText(QString::number(total_) + traduire(QStringLiteral(" promotion(s)  •  page ")) + QString::number(page_ + 1) + u'/'
                   + QString::number(pages));
    precedent_->setEnabled(page_ > 0);
    // page_ counts from 0, so with 3 pages the next arrow goes off at index 2.
    suivant_->setEnabled(page_ + 1 < pages);
    // Returns before the rebuild: the previous rows stay in their layout, hidden behind the
    // waiting page.
    if (lecture_.enCours) {
        pile_->setCurrentIndex(0);
        return;
    }
    // An error takes precedence over the text for an empty list. The error is tested first because
    // lignes_ may still hold the rows of an earlier read.
    if (lecture_.erreur || lignes_.isEmpty()) {
        message_->setText(lecture_.erreur.value_or(traduire(QStringLiteral("Aucune promotion."))));
        pile_->setCurrentWidget(message_);
        return;
    }
    // takeAt() hands over the layout item but not its widget, so each is released separately.
    // deleteLater() leaves the widget alive until control returns to the event loop, in case one
    // of its handlers is still running. The final stretch has no widget, hence the test.
    while (QLayoutItem* e = colonneLignes_->takeAt(0)) {
        if (e->widget())
            e->widget()->deleteLater();
        delete e;
    }
    const bool edition = aLeDroitCourant(QStringLiteral("promotions.edit"));
    const bool suppression = aLeDroitCourant(QStringLiteral("promotions.delete"));
    for (const LignePromotion& l : lignes_) {
        // The row is captured by value: lignes_ is replaced by the next read, and a reference into
        // it would dangle.
        auto* ligne = new LigneCliquable([this, l] { afficherStatistiques(l); });
        ligne->setObjectName(QStringLiteral("lignePromotion"));
        auto* h = new QHBoxLayout(ligne);
        auto* icone = new QLabel();
        // A status other than "actif" or "expire" falls through to the pause icon.
        icone->setPixmap((l.statut == QStringLiteral("actif")   ? iconeKit(IconeKit::Valide, couleurSucces())
                          : l.statut == QStringLiteral("expire") ? iconeKit(IconeKit::Calendrier, couleurErreur())
                                                                 : iconeKit(IconeKit::Pause))
                             .pixmap(22, 22));
        h->addWidget(icone);
        auto* textes = new QVBoxLayout();
        auto* titre = new QLabel(l.numpromotion + QStringLiteral(" — ") + l.titre
                                 + (l.codePromo ? traduire(QStringLiteral("   [code ")) + *l.codePromo + u']' : QString()));
        QFont f = titre->font();
        f.setBold(true);
        titre->setFont(f);
        textes->addWidget(titre);
        textes->addWidget(new QLabel(libelleType(l.typePromotion) + QStringLiteral("  •  ") + traduire(l.periode) + QStringLiteral("  •  ") + l.reduction
                                     + QStringLiteral("  •  ") + QString::number(l.nombreApplications)
                                     + traduire(QStringLiteral(" application(s) / ")) + montantAffiche(l.montantReductions)));
        h->addLayout(textes, 1);
        // An expired promotion counts as not active here, so its switch is drawn off and offers
        // "Activer".
        const bool actif = l.statut == QStringLiteral("actif");
        auto* bascule = boutonIcone(iconeKit(actif ? IconeKit::InterrupteurActif : IconeKit::InterrupteurInactif),
                                    traduire(actif ? QStringLiteral("Désactiver") : QStringLiteral("Activer")), [this, id = l.id] {
                                        // The message follows the status returned by the service,
                                        // not the one drawn in the row, so it stays right if the
                                        // promotion changed since the last read.
                                        executer([s = service_, id]() mutable {
                                            return s.basculerStatut(id) == QStringLiteral("actif") ? QStringLiteral("Promotion activée.")
                                                                                                      : QStringLiteral("Promotion désactivée.");
                                        });
                                    });
        bascule->setEnabled(edition);
        auto* modifier = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")), [this, id = l.id] { ouvrirFormulaire(id); });
        modifier->setObjectName(QStringLiteral("modifier"));
        modifier->setEnabled(edition);
        // Without the delete right the button receives an empty callback, unlike its two
        // neighbours, which are disabled.
        auto* supprimer = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, couleurErreur()), traduire(QStringLiteral("Supprimer")),
                                                  suppression ? std::function<void()>([this, id = l.id] {
                                                      executer([s = service_, id]() mutable {
                                                          // If this call throws, the success text is not
                                                          // returned and the exception reaches the failure
                                                          // callback of executer().
                                                          s.supprimer(id);
                                                          return QStringLiteral("Promotion supprimée.");
                                                      });
                                                  })
                                                              : std::function<void()>());
        h->addWidget(bascule);
        h->addWidget(modifier);
        h->addWidget(supprimer);
        colonneLignes_->addWidget(ligne);
        auto* trait = new QFrame();
        trait->setFrameShape(QFrame::HLine);
        colonneLignes_->addWidget(trait);
    }
    // Takes up the spare height so that a short list stays at the top.
    colonneLignes_->addStretch(1);
    pile_->setCurrentIndex(2);
}

// The action's return value becomes the message. It runs after this method may have returned, so
// it must own what it uses, as the callers do by capturing service_ and the id by value.
void EcranPromotions::executer(std::function<QString()> action)
{
    executerAsync(
        this, std::move(action),
        [this](const QString& m) {
            afficherMessageLong(this, m);
            charger();
        },
        [this](std::exception_ptr e) {
            afficherMessageLong(this, texteErreur(e), true);
            // Reloads after a failure too, so the rows show what is stored and not what the user
            // attempted.
            charger();
        });
}

// Reads the input and the active categories in one task, so the dialog is built with both at hand.
// Without an id it starts from a default SaisiePromotion.
void EcranPromotions::ouvrirFormulaire(std::optional<qint64> id, std::function<void(DialoguePromotion*)> ouvert)
{
    executerAsync(
        this,
        [s = service_, id]() mutable {
            SaisiePromotion saisie = id ? s.chargerSaisie(*id) : SaisiePromotion{};
            return std::make_pair(saisie, s.listerCategoriesActives());
        },
        [this, ouvert](std::pair<SaisiePromotion, QList<QPair<qint64, QString>>> r) {
            // Creation or change is decided by the id inside the loaded input, not by the id
            // argument.
            const bool nouvelle = !r.first.id;
            auto* d = new DialoguePromotion(this, r.first, r.second, service_, [s = service_, nouvelle](const SaisiePromotion& saisie) mutable {
                if (nouvelle)
                    return traduire(QStringLiteral("Promotion ")) + s.creer(saisie) + traduire(QStringLiteral(" créée."));
                s.modifier(saisie);
                return QStringLiteral("Promotion modifiée.");
            });
            // The dialog frees itself on closing, so a pointer received through ouvert must not be
            // kept beyond that.
            d->setAttribute(Qt::WA_DeleteOnClose);
            connect(d, &DialoguePromotion::enregistre, this, [this](const QString& m) {
                afficherMessageLong(this, m);
                charger();
            });
            // open() returns at once, unlike exec(), so ouvert runs while the dialog is still on
            // screen.
            d->open();
            if (ouvert)
                ouvert(d);
        },
        [](std::exception_ptr) {});
}

// The title comes from the copied row, while the figures are read afresh at each click.
void EcranPromotions::afficherStatistiques(const LignePromotion& ligne)
{
    executerAsync(
        this, [s = service_, id = ligne.id]() mutable { return s.lireStatistiques(id); },
        [this, ligne](QVariantMap st) {
            auto* d = new DialogueAlerte(this);
            d->setObjectName(QStringLiteral("statistiquesPromotion"));
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->definirTitre(ligne.numpromotion + QStringLiteral(" — ") + ligne.titre);
            // A key absent from the map yields an invalid QVariant, which converts to 0; a null
            // "derniere" is tested apart and shown as a dash.
            auto* corps = new QLabel(traduire(QStringLiteral("Applications : ")) + QString::number(st.value("applications").toLongLong())
                                     + traduire(QStringLiteral("  (sur ")) + QString::number(st.value("ventes").toLongLong())
                                     + traduire(QStringLiteral(" vente(s))")) + u'\n' + traduire(QStringLiteral("Réductions accordées : "))
                                     + montantAffiche(st.value("total").toDouble()) + traduire(QStringLiteral("  (moyenne "))
                                     + formaterMontant(st.value("moyenne").toDouble()) + QStringLiteral(")\n")
                                     + traduire(QStringLiteral("Avec code promo : ")) + QString::number(st.value("avecCode").toLongLong())
                                     + traduire(QStringLiteral("  •  sans code : ")) + QString::number(st.value("sansCode").toLongLong()) + u'\n'
                                     + traduire(QStringLiteral("Dernière application : "))
                                     + (st.value("derniere").isNull() ? QStringLiteral("—") : formaterMoment(st.value("derniere").toString())));
            corps->setObjectName(QStringLiteral("statistiques"));
            d->definirContenu(corps);
            d->definirActions({bouton(traduire(QStringLiteral("Fermer")), RoleBouton::Plein, [d] { d->accept(); })});
            d->open();
        },
        [](std::exception_ptr) {});
}
