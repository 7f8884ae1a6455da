/*
 * Shows one owner at a time, with commissions and payouts for the chosen period. State lives in
 * proprietaires_, selection_, detail_ and erreur_, and afficher() redraws the whole page from
 * them, so the other methods change the state first and then call it. The owners are read once by
 * the constructor; choosing one clears the old detail and calls rechargerDetail(). Rate and payout
 * actions pass through executerEtRecharger(), which runs them on a copy of the service and then
 * reads the detail again.
 */
#include "realestate/ecrans/ecran_proprietaires.h"

#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/contexte_devises.h"
#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/composants/champ_date.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/pages_etat.h"
#include "realestate/ecrans/outils_ecrans_immo.h"
#include "realestate/services/service_locations.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/mise_en_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// One constant for all the checks in afficher(), so the rate, generate and payout buttons depend
// on the same right.
const QString droitProprietaires = QStringLiteral("immobilier.proprietaires.manage");

QLabel* gras(const QString& texte)
{
    auto* l = new QLabel(texte);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}

// Takes the title and the empty-list text untranslated and translates both here. The returned
// widget has no parent; the layout it is added to gives it one, so a caller must add it or delete
// it.
QWidget* carteTitree(const QString& titre, int nombre, std::function<QWidget*(int)> ligne, const QString& vide)
{
    auto* hote = new QWidget();
    auto* c = new QVBoxLayout(hote);
    c->setContentsMargins(0, 0, 0, 0);
    c->addWidget(gras(traduire(titre)));
    c->addWidget(carteListe(nombre, std::move(ligne), traduire(vide), 50));
    return hote;
}

} // namespace

EcranProprietaires::EcranProprietaires(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    pile_ = new QStackedLayout(this);
    // pile_ has only two pages: 0 for waiting and 1 for the content. Errors have no page of their
    // own, because texteErreur_ sits inside the content above the detail.
    pile_->addWidget(creerPageAttente(this));
    auto* page = new QWidget(this);
    auto* colonne = colonnePage(page, 12);
    choix_ = new QComboBox(page);
    choix_->setObjectName(QStringLiteral("choixProprietaire"));
    choix_->setFixedWidth(260);
    connect(choix_, &QComboBox::activated, this, [this](int i) {
        // The leading "—" entry is added without data, so its QVariant is invalid and the
        // selection becomes nullopt. Real owners carry their id.
        const QVariant v = choix_->itemData(i);
        choisirProprietaire(v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt);
    });
    du_ = new ChampDate(QString(), true, page);
    du_->setObjectName(QStringLiteral("du"));
    du_->setToolTip(traduire(QStringLiteral("Du")));
    du_->setFixedWidth(150);
    au_ = new ChampDate(QString(), true, page);
    au_->setObjectName(QStringLiteral("au"));
    au_->setToolTip(traduire(QStringLiteral("Au")));
    au_->setFixedWidth(150);
    afficher_ = bouton(QStringLiteral("Afficher"), RoleBouton::Contour, [this] { rechargerDetail(); });
    afficher_->setObjectName(QStringLiteral("afficher"));
    taux_ = bouton(QStringLiteral("Taux de commission"), RoleBouton::Contour, [this] { ouvrirTaux(); });
    taux_->setObjectName(QStringLiteral("taux"));
    generer_ = bouton(QStringLiteral("Générer un reversement"), RoleBouton::Plein, [this] { ouvrirGeneration(); });
    generer_->setObjectName(QStringLiteral("generer"));
    auto* outils = new QHBoxLayout();
    outils->addWidget(new QLabel(traduire(QStringLiteral("Propriétaire")), page));
    // Two rows, so the toolbar fits a narrow window.
    for (QWidget* w : QList<QWidget*>{choix_, du_, au_})
        outils->addWidget(w);
    outils->addStretch();
    colonne->addLayout(outils);
    auto* actions = new QHBoxLayout();
    for (QWidget* w : QList<QWidget*>{afficher_, taux_, generer_})
        actions->addWidget(w);
    actions->addStretch();
    colonne->addLayout(actions);
    texteErreur_ = new QLabel(page);
    texteErreur_->setObjectName(QStringLiteral("erreurProprietaires"));
    texteErreur_->setStyleSheet(QStringLiteral("color: %1;").arg(couleurErreur().name()));
    texteErreur_->setWordWrap(true);
    colonne->addWidget(texteErreur_);
    auto* hote = new QWidget(page);
    zoneDetail_ = new QVBoxLayout(hote);
    zoneDetail_->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(hote, 1);
    pile_->addWidget(pageDefilante(page));
    // Called before any data exists to put the page in its empty state: buttons disabled, error
    // label hidden, only "—" in the box. It needs every widget created above, since it uses them
    // without a null test.
    afficher();
    chargerProprietaires();
}

void EcranProprietaires::chargerProprietaires()
{
    executerAsync(
        this, [s = service_]() mutable { return s.listerProprietaires(); },
        [this](const QList<PaireIdLibelle>& l) {
            proprietaires_ = l;
            chargement_ = false;
            afficher();
            // Both outcomes show page 1. After a failure the page stays usable, with the message
            // in texteErreur_ and the box holding the owners known so far.
            pile_->setCurrentIndex(1);
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            erreur_ = QStringLiteral("Lecture impossible : ") + texteBrutErreur(e);
            chargement_ = false;
            afficher();
            pile_->setCurrentIndex(1);
            Q_EMIT charge();
        });
}

// detail_ is emptied before the redraw, so the previous owner's figures do not stay under the new
// name while the read runs. With nullopt the method stops there and the detail area stays empty.
void EcranProprietaires::choisirProprietaire(std::optional<qint64> id)
{
    selection_ = id;
    detail_.reset();
    afficher();
    if (id)
        rechargerDetail();
}

// Reads the detail of the selected owner for the dates in du_ and au_. Without a selection it does
// nothing, and with refused dates it shows the reason and starts no read. Neither early return
// emits charge(), so a caller waiting for that signal must have an owner and accepted dates.
void EcranProprietaires::rechargerDetail()
{
    if (!selection_)
        return;
    // An empty string from refusDates() means that both dates are accepted.
    if (const QString refus = refusDates({{traduire(QStringLiteral("Du")), du_}, {traduire(QStringLiteral("Au")), au_}}); !refus.isEmpty()) {
        erreur_ = refus;
        afficher();
        return;
    }
    const MessagerToast messager = MessagerToast::depuisContexte(this);
    executerAsync(
        this,
        [s = service_, id = *selection_, du = du_->iso(), au = au_->iso()]() mutable {
            return s.chargerDetail(id, du, au);
        },
        [this](const DetailProprietaire& d) {
            detail_ = d;
            erreur_.reset();
            afficher();
            Q_EMIT charge();
        },
        [this, messager](std::exception_ptr e) {
            bool metier = false;
            const QString texte = texteBrutErreur(e, &metier);
            // A business error is kept in erreur_ and stays on the page until a later read
            // succeeds or another message replaces it. Other errors are shown as a toast and leave
            // the page as it was. In both cases the detail already shown is kept.
            if (metier) {
                erreur_ = texte;
                afficher();
            } else {
                messager.afficher({texteErreur(e), messager.couleurErreur()});
            }
            Q_EMIT charge();
        });
}

// The action receives the copied service and returns the text of the result. It runs after the
// calling method has returned, so it must capture its values by copy, as the three callers do. The
// reload uses the owner selected at that moment.
void EcranProprietaires::executerEtRecharger(std::function<QString(ServiceProprietaires&)> action)
{
    executerAction(
        this, [s = service_, action]() mutable { return action(s); }, [this](bool) { rechargerDetail(); });
}

void EcranProprietaires::ouvrirTaux()
{
    if (!selection_)
        return;
    // The form starts with the current rate, or blank when there is no rate or the detail is not
    // loaded yet.
    const QString initial = detail_ && detail_->taux ? texteDecimalPoint(*detail_->taux) : QString();
    const auto r = ouvrirFormulaire(this, QStringLiteral("Taux de commission (%)"), {champTexte("t", "Taux (vide = aucun)", initial)});
    if (!r)
        return;
    const QString t = valeurTexte(*r, "t");
    // A blank field removes the rate, which differs from typing 0: blank sends nullopt, 0 sends a
    // rate of zero.
    const std::optional<double> taux = t.trimmed().isEmpty() ? std::nullopt : std::optional<double>(lireDecimalSaisi(t));
    executerEtRecharger([id = *selection_, taux](ServiceProprietaires& s) { return s.definirTauxCommission(id, taux); });
}

void EcranProprietaires::ouvrirGeneration()
{
    if (!selection_)
        return;
    const auto r = ouvrirFormulaire(this, QStringLiteral("Générer un reversement"),
                                    {champDate("d", "Période du", QString(), true),
                                     champDate("f", "Période au", QString(), true),
                                     champTexte("fr", "Frais supplémentaires", QStringLiteral("0"))});
    if (!r)
        return;
    const QString fr = valeurTexte(*r, "fr");
    // Blank extra fees count as 0, the same value the field starts with.
    const double frais = fr.trimmed().isEmpty() ? 0 : lireDecimalSaisi(fr);
    executerEtRecharger([id = *selection_, d = valeurTexte(*r, "d").trimmed(), f = valeurTexte(*r, "f").trimmed(),
                         frais](ServiceProprietaires& s) { return s.genererReversement(id, d, f, frais); });
}

// Needs no check on selection_, because the payout id alone identifies the record to update.
void EcranProprietaires::ouvrirEffectuer(qint64 reversementId)
{
    const auto r = ouvrirFormulaire(this, QStringLiteral("Effectuer le reversement"),
                                    {champTexte("m", "Mode (" + modesPaiementImmo.join(QStringLiteral(" / ")) + ")",
                                                QStringLiteral("virement"), true),
                                     champTexte("r", "Référence")});
    if (!r)
        return;
    executerEtRecharger([reversementId, m = valeurTexte(*r, "m").trimmed(),
                         ref = r->value("r")](ServiceProprietaires& s) { return s.effectuerReversement(reversementId, m, ref); });
}

void EcranProprietaires::afficher()
{
    // The box is refilled on each redraw. This does not call choisirProprietaire(), since
    // activated follows user choices only; with currentIndexChanged the redraw would call itself
    // again through that method.
    choix_->clear();
    choix_->addItem(QStringLiteral("—"));
    for (const PaireIdLibelle& p : proprietaires_)
        choix_->addItem(p.libelle, p.id);
    // Index 0 is the "—" entry. It is used when nothing is selected and also when the id is not in
    // the list, where findData() gives -1.
    choix_->setCurrentIndex(selection_ ? qMax(0, choix_->findData(*selection_)) : 0);
    const bool gestion = aLeDroitCourant(droitProprietaires);
    // Displaying needs only an owner; changing the rate or generating a payout also needs the
    // management right, which is read again on each redraw.
    afficher_->setEnabled(selection_.has_value());
    taux_->setEnabled(selection_.has_value() && gestion);
    generer_->setEnabled(selection_.has_value() && gestion);
    texteErreur_->setText(erreur_.value_or(QString()));
    texteErreur_->setVisible(erreur_.has_value());
    // The last item is the stretch added at the end of this method. Its widget() is null, and
    // deleting null does nothing, so the same loop handles it.
    while (QLayoutItem* item = zoneDetail_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Tested after the zone is emptied, so a missing detail leaves a blank area and not the old
    // cards.
    if (!detail_ || !selection_)
        return;
    // A local copy that the row builders capture in turn, so their indexes stay valid after
    // detail_ is replaced by a later read.
    const DetailProprietaire d = *detail_;
    // A missing rate is shown as "—" without a percent sign, which keeps it distinct from a rate
    // of zero.
    auto* resume = gras(QStringLiteral("Taux de commission : ") + (d.taux ? texteDecimalPoint(*d.taux) + QStringLiteral(" %") : QStringLiteral("—"))
                        + QStringLiteral("   Loyers ") + formaterMontant(d.totalLoyers) + QStringLiteral("   Commissions ")
                        + formaterMontant(d.totalCommissions) + QStringLiteral("   Net ") + formaterMontant(d.totalNets));
    resume->setObjectName(QStringLiteral("resumeProprietaire"));
    zoneDetail_->addWidget(resume);
    zoneDetail_->addWidget(carteTitree(
        QStringLiteral("Commissions"), int(d.commissions.size()),
        [d](int i) -> QWidget* {
            const Ligne& c = d.commissions.at(i);
            return ligneReglage(nullptr,
                                c[u"numero_contrat"] + QStringLiteral(" — ") + c[u"bnom"] + QStringLiteral(" (") + formaterMoment(c[u"date_paiement"]) + u')',
                                QStringLiteral("Loyer ") + formaterMontant(lireDecimal(c[u"montant_loyer"])) + QStringLiteral(" • ")
                                    + c[u"taux_commission"] + QStringLiteral(" % • commission ")
                                    + formaterMontant(lireDecimal(c[u"montant_commission"])) + QStringLiteral(" • net ")
                                    + formaterMontant(lireDecimal(c[u"montant_net"])) + QStringLiteral(" • ")
                                    + (c[u"statut"] == u"reversee" ? QStringLiteral("reversée") : QStringLiteral("calculée")),
                                {});
        },
        QStringLiteral("Aucune commission.")));
    const bool gestionRv = aLeDroitCourant(droitProprietaires);
    zoneDetail_->addWidget(carteTitree(
        QStringLiteral("Reversements"), int(d.reversements.size()),
        [this, d, gestionRv](int i) -> QWidget* {
            const Ligne& r = d.reversements.at(i);
            // Only the status "effectue" counts as done. Any other status is labelled "brouillon"
            // and gets the button that opens ouvrirEffectuer(), disabled when the user lacks the
            // right.
            const bool fait = r[u"statut"] == u"effectue";
            QList<QWidget*> actions;
            if (!fait) {
                const qint64 id = lireEntier(r[u"id"]);
                auto* b = bouton(QStringLiteral("Effectuer"), RoleBouton::Texte, [this, id] { ouvrirEffectuer(id); });
                b->setObjectName(QStringLiteral("effectuer"));
                b->setEnabled(gestionRv);
                actions << b;
            }
            return ligneReglage(nullptr,
                                formaterMoment(r[u"periode_debut"]) + QStringLiteral(" → ") + formaterMoment(r[u"periode_fin"]) + QStringLiteral(" — net ")
                                    + formaterMontant(lireDecimal(r[u"montant_net"])),
                                QStringLiteral("Loyers ") + formaterMontant(lireDecimal(r[u"montant_loyers"])) + QStringLiteral(" • commissions ")
                                    + formaterMontant(lireDecimal(r[u"montant_commissions"])) + QStringLiteral(" • frais ")
                                    + formaterMontant(lireDecimal(r[u"montant_frais"])) + QStringLiteral(" • ")
                                    + (fait ? QStringLiteral("effectué le ") + formaterMoment(r[u"date_reversement"]) + QStringLiteral(" (") + libelleTraduit(modesPaiementImmoLibelles(), r[u"mode"]) + u')'
                                            : QStringLiteral("brouillon")),
                                actions);
        },
        QStringLiteral("Aucun reversement.")));
    // Takes up the free height so that the cards stay at the top.
    zoneDetail_->addStretch();
}
