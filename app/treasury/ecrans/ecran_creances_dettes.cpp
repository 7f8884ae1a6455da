/*
 * Shows unpaid documents grouped by customer or by supplier, depending on estClient_, and records
 * settlements for one document or for a whole group. The search text, third party, period and page
 * form a filter; changing one reloads the groups and totals, from which the rows are rebuilt. Both
 * kinds of settlement go through the same dialog, which receives the service call to make as an
 * Operation. While a settlement is filed, occupe_ keeps the settlement buttons disabled, and the
 * reload that follows shows the new balances.
 */
#include "treasury/ecrans/ecran_creances_dettes.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/dates_iso.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/choix_jour.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/plage_dates.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "treasury/ecrans/apercu_recu_reglement.h"
#include "treasury/ecrans/outils_ecrans_tresorerie.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Adds the code of the displayed currency after the amount, separated by a space.
QString montantCreance(double v)
{
    return formaterMontant(v) + u' ' + ContexteDevises::instance().deviseAffichee().code;
}

QLabel* gras(const QString& texte)
{
    auto* l = new QLabel(texte);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel* secondaireCreances(const QString& texte)
{
    auto* l = new QLabel(texte);
    definirRoleTexte(l, "secondaire");
    return l;
}

QString texteMontantSaisi(double v)
{
    // Prefills the amount field without useless decimals: 1500.0 gives "1500", 12.5 is first
    // written "12.50" and then loses its final zero to give "12.5", and 12.34 stays as it is.
    // Whole values take the first branch, so the zeros of 1500 are never stripped.
    return v == std::floor(v) ? QString::number(qint64(v)) : QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("0+$")));
}

} // namespace

EcranCreancesDettes::EcranCreancesDettes(bool estClient, bool peutRegler, QWidget* parent, BaseDonnees& base)
    : QWidget(parent), estClient_(estClient), peutRegler_(peutRegler), base_(base), service_(base)
{
    setObjectName(estClient ? QStringLiteral("ecranCreancesClients") : QStringLiteral("ecranDettesFournisseurs"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(16, 16, 16, 16);
    auto* barre = new QHBoxLayout();
    recherche_ = new QLineEdit();
    recherche_->setObjectName(QStringLiteral("recherche"));
    recherche_->setFixedWidth(260);
    recherche_->setPlaceholderText(traduire(estClient ? QStringLiteral("Ticket, client, téléphone") : QStringLiteral("N° de BL, fournisseur, contact")));
    recherche_->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    minuterie_ = new QTimer(this);
    minuterie_->setSingleShot(true);
    minuterie_->setInterval(350);
    // Each keystroke restarts the single-shot timer, so the search runs once, 350 ms after the
    // last change, instead of once per letter.
    connect(recherche_, &QLineEdit::textChanged, minuterie_, qOverload<>(&QTimer::start));
    connect(minuterie_, &QTimer::timeout, this, [this] {
        // A new filter can yield fewer pages than the current one, so the view goes back to the
        // first. The other filters do the same.
        page_ = 0;
        charger();
    });
    barre->addWidget(recherche_);
    tiers_ = new QComboBox();
    tiers_->setObjectName(QStringLiteral("tiers"));
    tiers_->setFixedWidth(230);
    tiers_->setToolTip(traduire(estClient ? QStringLiteral("Client") : QStringLiteral("Fournisseur")));
    // The entry for everyone carries an invalid QVariant, which the handler below turns into an
    // absent id, meaning no filter on the third party.
    tiers_->addItem(traduire(estClient ? QStringLiteral("Tous les clients") : QStringLiteral("Tous les fournisseurs")), QVariant());
    // activated fires only on a choice made by the user, so filling the combo later does not start
    // a load.
    connect(tiers_, &QComboBox::activated, this, [this] {
        const QVariant v = tiers_->currentData();
        tiersId_ = v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
        page_ = 0;
        charger();
    });
    barre->addWidget(tiers_);
    periode_ = bouton(traduire(QStringLiteral("Période")), RoleBouton::Contour, [this] { choisirPeriode(); }, iconeKit(IconeKit::Calendrier));
    periode_->setObjectName(QStringLiteral("periode"));
    barre->addWidget(periode_);
    effacerPeriode_ = boutonIcone(iconeKit(IconeKit::Effacer), traduire(QStringLiteral("Effacer")), [this] {
        // Both ends are cleared together because du_ alone tells afficher() whether a period is
        // set.
        du_.reset();
        au_.reset();
        page_ = 0;
        charger();
    });
    effacerPeriode_->hide();
    barre->addWidget(effacerPeriode_);
    barre->addStretch(1);
    total_ = gras(QString());
    total_->setObjectName(QStringLiteral("total"));
    barre->addWidget(total_);
    colonne->addLayout(barre);

    // sens is added to the page number, and the limits are kept by afficher(), which disables each
    // button at its end of the range.
    const CorpsPagine corps = ajouterCorpsPagine(lecture_, this, colonne, [this](int sens) {
        page_ += sens;
        charger();
    });
    colonneLignes_ = corps.lignes;
    pied_ = corps.pages.pied;
    precedent_ = corps.pages.precedent;
    suivant_ = corps.pages.suivant;

    // The names are read once, separately from the list, and appended after the entry for
    // everyone. If this read fails, that entry remains alone and the rest of the screen still
    // works.
    executerAsync(
        this, [s = service_, estClient]() mutable { return s.chargerChoixTiers(estClient); },
        [this](const QList<QPair<qint64, QString>>& choix) {
            for (const auto& [id, nom] : choix)
                tiers_->addItem(nom, id);
        },
        [](std::exception_ptr) {});
    charger();
}

void EcranCreancesDettes::charger()
{
    // The filter is a snapshot taken now, so typing or paging during the read does not alter the
    // request under way. page_ counts from 0.
    FiltreImpayes f{du_, au_, tiersId_, page_, recherche_->text()};
    lecture_.lire(
        this,
        [s = service_, f, c = estClient_]() mutable { return c ? s.listerCreancesClients(f) : s.listerDettesFournisseurs(f); },
        [this](const PageImpayes& p) {
            // The totals come from the service and not from adding up the groups, which are only
            // those of the current page.
            groupes_ = p.groupes;
            resteTotal_ = p.resteTotal;
            nombreDocuments_ = p.nombreDocuments;
            nombreGroupes_ = p.nombreGroupes;
        },
        [this] {
            afficher();
            Q_EMIT charge();
        });
}

QString EcranCreancesDettes::texteTotal() const
{
    return total_->text();
}

void EcranCreancesDettes::choisirPeriode()
{
    choisirPlageDates(this, premierJourChoix, dernierJourChoix, QDate::currentDate(), QDate::currentDate(),
                      [this](const QDate& debut, const QDate& fin) {
                          // Dates are kept as ISO text, the form the filter carries;
                          // formaterMoment() makes them readable for the button.
                          du_ = debut.toString(QStringLiteral("yyyy-MM-dd"));
                          au_ = fin.toString(QStringLiteral("yyyy-MM-dd"));
                          page_ = 0;
                          charger();
                      });
}

// Rebuilds everything from the stored results and occupe_. It is called after a load and also at
// the start of a settlement, and each call folds the groups again, since the document blocks are
// created hidden.
void EcranCreancesDettes::afficher()
{
    const QString unite = estClient_ ? traduire(QStringLiteral("facture(s)")) : QStringLiteral("BL");
    total_->setText(traduire(estClient_ ? QStringLiteral("Total des créances : ") : QStringLiteral("Total des dettes : "))
                    + formaterMontantAvecCode(resteTotal_) + QStringLiteral("  (") + QString::number(nombreDocuments_) + u' ' + unite + u')');
    periode_->setText(du_ ? formaterMoment(*du_) + QStringLiteral(" → ") + formaterMoment(au_.value_or(QString())) : traduire(QStringLiteral("Période")));
    effacerPeriode_->setVisible(bool(du_));
    // Rounds up to whole pages: with a page size of 20, 41 groups give (41 + 19) / 20 = 3. The
    // minimum of 1 makes an empty list read "1/1".
    const qint64 pages = std::max<qint64>(1, (nombreGroupes_ + taillePage - 1) / taillePage);
    pied_->setText(QString::number(nombreGroupes_) + u' '
                   + traduire(estClient_ ? QStringLiteral("client(s)") : QStringLiteral("fournisseur(s)"))
                   + traduire(QStringLiteral("  •  page ")) + QString::number(page_ + 1) + u'/' + QString::number(pages));
    precedent_->setEnabled(page_ > 0);
    // page_ counts from 0, so with 3 pages the last is page_ = 2, where 2 + 1 < 3 is false and the
    // button goes off.
    suivant_->setEnabled(page_ + 1 < pages);
    const QString vide = traduire(estClient_ ? QStringLiteral("Aucune créance en cours.") : QStringLiteral("Aucune dette en cours."));
    // The total, period and footer are set before this point, so they are refreshed even without
    // rows. An error counts here even if groups from an earlier read are still held.
    if (lecture_.montrer(lecture_.etat().erreur || groupes_.isEmpty(), vide))
        return;
    viderColonne(colonneLignes_);
    for (const GroupeImpayes& g : groupes_) {
        // Overpayment is shown as 0 instead of a negative balance: a total of 100 with 120 paid
        // leaves 0.
        const double reste = std::max(0.0, g.total - g.paye);
        auto* entete = new QWidget();
        entete->setObjectName(QStringLiteral("groupe"));
        auto* h = new QHBoxLayout(entete);
        auto* deplier = new QToolButton();
        deplier->setArrowType(Qt::RightArrow);
        deplier->setAutoRaise(true);
        h->addWidget(deplier);
        auto* textes = new QVBoxLayout();
        textes->addWidget(gras(g.nom));
        QString sous = QString::number(g.documents.size()) + u' ' + unite + traduire(QStringLiteral("  •  total ")) + montantCreance(g.total)
                       + traduire(QStringLiteral("  •  déjà réglé ")) + montantCreance(g.paye);
        if (g.contact && !g.contact->isEmpty())
            sous += QStringLiteral("  •  ") + *g.contact;
        textes->addWidget(secondaireCreances(sous));
        h->addLayout(textes, 1);
        h->addWidget(gras(traduire(QStringLiteral("Reste ")) + montantCreance(reste)));
        // A global settlement needs an identified third party, so a group without an id can be
        // settled only document by document.
        if (g.tiersId) {
            // The group is copied into the handler, because groupes_ may be replaced before the
            // click. The document button below does the same.
            auto* global = bouton(traduire(QStringLiteral("Règlement global")), RoleBouton::Contour, [this, g] { reglerGlobal(g); });
            global->setObjectName(QStringLiteral("reglementGlobal"));
            global->setEnabled(peutRegler_ && !occupe_);
            h->addWidget(global);
        }
        colonneLignes_->addWidget(entete);
        auto* enfants = new QWidget();
        enfants->setObjectName(QStringLiteral("documents"));
        auto* ve = new QVBoxLayout(enfants);
        ve->setContentsMargins(40, 0, 0, 0);
        for (const DocumentImpaye& d : g.documents) {
            auto* ligne = new QWidget();
            auto* hd = new QHBoxLayout(ligne);
            auto* td = new QVBoxLayout();
            // Only the part of the date before the first space is kept, so a time of day is
            // dropped.
            td->addWidget(new QLabel(d.numero + QStringLiteral("  —  ") + formaterMoment(d.date.section(u' ', 0, 0))));
            td->addWidget(secondaireCreances(traduire(QStringLiteral("Total ")) + montantCreance(d.total) + traduire(QStringLiteral("  •  réglé "))
                                     + montantCreance(d.paye)));
            hd->addLayout(td, 1);
            hd->addWidget(new QLabel(traduire(QStringLiteral("Reste ")) + montantCreance(d.total - d.paye)));
            auto* regler = bouton(traduire(QStringLiteral("Régler")), RoleBouton::Plein, [this, d] { reglerDocument(d); });
            regler->setObjectName(QStringLiteral("regler"));
            regler->setEnabled(peutRegler_ && !occupe_);
            hd->addWidget(regler);
            ve->addWidget(ligne);
        }
        enfants->hide();
        // The arrow is chosen after the change of visibility, so it reflects the new state. With
        // enfants as context, the connection ends when that block is destroyed.
        connect(deplier, &QToolButton::clicked, enfants, [deplier, enfants] {
            enfants->setVisible(!enfants->isVisible());
            deplier->setArrowType(enfants->isVisible() ? Qt::DownArrow : Qt::RightArrow);
        });
        colonneLignes_->addWidget(enfants);
        auto* trait = new QFrame();
        trait->setFrameShape(QFrame::HLine);
        colonneLignes_->addWidget(trait);
    }
    colonneLignes_->addStretch(1);
}

void EcranCreancesDettes::reglerDocument(const DocumentImpaye& document)
{
    // Only the id goes into the operation, which runs after the dialog, when the document
    // reference may no longer be valid.
    const qint64 id = document.id;
    const double reste = document.total - document.paye;
    ValeursReglement v;
    v.montant = texteMontantSaisi(reste);
    // Passes the balance twice: as a number for the heading of the dialog, and as text to prefill
    // the amount, which the user can lower for a partial payment.
    saisirReglement(traduire(QStringLiteral("Règlement ")) + document.numero, reste, v,
                    [id, c = estClient_](ServicePaiements& s, const SaisieReglement& r) {
                        return c ? s.reglerVente(id, r) : s.payerBonLivraison(id, r);
                    });
}

void EcranCreancesDettes::reglerGlobal(const GroupeImpayes& groupe)
{
    const double reste = std::max(0.0, groupe.total - groupe.paye);
    ValeursReglement v;
    v.montant = texteMontantSaisi(reste);
    // Same path as a single document, but the operation is given the third party instead of a
    // document.
    saisirReglement(traduire(QStringLiteral("Règlement global — ")) + groupe.nom, reste, v,
                    [id = groupe.tiersId, c = estClient_](ServicePaiements& s, const SaisieReglement& r) {
                        return c ? s.reglerClientGlobal(id, r) : s.payerFournisseurGlobal(id, r);
                    });
}

void EcranCreancesDettes::saisirReglement(const QString& titre, double reste, const ValeursReglement& depart, Operation operation)
{
    // Kept as a lambda because the dialog opens either at once or after the payment modes have
    // been read. It copies what it needs, since this function may have returned by then.
    auto montrer = [this, titre, reste, operation](const ValeursReglement& depart) {
        // The values are shared by the field handlers and the acceptance handler, so they live as
        // long as the connections of the dialog and hold the last state typed.
        auto valeurs = std::make_shared<ValeursReglement>(depart);
        // An empty date becomes today; a form brought back after a refusal keeps the date chosen
        // before.
        if (valeurs->date.isEmpty())
            valeurs->date = dateDuJourIso();
        auto* d = new DialogueAlerte(this);
        d->setObjectName(QStringLiteral("dialogueSaisieReglement"));
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->definirTitre(titre);
        auto* corps = new QWidget();
        corps->setFixedWidth(400);
        auto* v = new QVBoxLayout(corps);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(gras(traduire(QStringLiteral("Reste à régler : ")) + formaterMontantAvecCode(reste)));
        v->addWidget(secondaireCreances(traduire(QStringLiteral("Montant *"))));
        auto* montantSaisi = new QLineEdit(valeurs->montant);
        montantSaisi->setObjectName(QStringLiteral("montant"));
        montantSaisi->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(montantSaisi, &QLineEdit::textChanged, d, [valeurs](const QString& t) { valeurs->montant = t; });
        v->addWidget(montantSaisi);
        v->addWidget(secondaireCreances(traduire(QStringLiteral("Mode de paiement *"))));
        auto* mode = new QComboBox();
        mode->setObjectName(QStringLiteral("mode"));
        for (const ModeReglement& m : modes_)
            mode->addItem(traduire(m.nom), m.code);
        // findData() gives -1 for an unknown code, which leaves the combo without a selection.
        // valeurs->mode then keeps its starting value until the user picks an entry.
        mode->setCurrentIndex(mode->findData(valeurs->mode));
        connect(mode, &QComboBox::activated, d, [mode, valeurs] { valeurs->mode = mode->currentData().toString(); });
        v->addWidget(mode);
        auto* date = new QPushButton(iconeKit(IconeKit::Calendrier), traduire(QStringLiteral("Date : ")) + formaterMoment(valeurs->date));
        date->setObjectName(QStringLiteral("date"));
        definirRoleBouton(date, RoleBouton::Texte);
        connect(date, &QPushButton::clicked, d, [d, date, valeurs] {
            QDate initial = QDate::fromString(valeurs->date, Qt::ISODate);
            // Text that cannot be read as an ISO date opens the calendar on today.
            if (!initial.isValid())
                initial = QDate::currentDate();
            choisirJour(d, traduire(QStringLiteral("Date")), initial, [date, valeurs](const QDate& j) {
                valeurs->date = j.toString(QStringLiteral("yyyy-MM-dd"));
                date->setText(traduire(QStringLiteral("Date : ")) + formaterMoment(valeurs->date));
            });
        });
        v->addWidget(date, 0, Qt::AlignLeft);
        v->addWidget(secondaireCreances(traduire(QStringLiteral("Référence (chèque, virement...)"))));
        auto* reference = new QLineEdit(valeurs->reference);
        reference->setObjectName(QStringLiteral("reference"));
        connect(reference, &QLineEdit::textChanged, d, [valeurs](const QString& t) { valeurs->reference = t; });
        v->addWidget(reference);
        d->definirContenu(corps);
        d->definirActions({bouton(traduire(QStringLiteral("Annuler")), RoleBouton::Texte, [d] { d->reject(); }),
                           bouton(traduire(QStringLiteral("Enregistrer le règlement")), RoleBouton::Plein, [d] { d->accept(); })});
        // Only acceptance files the settlement; cancelling just closes the dialog. The values are
        // read at this moment, after the last edit.
        connect(d, &QDialog::accepted, this, [this, titre, reste, valeurs, operation] { executerReglement(titre, reste, *valeurs, operation); });
        montantSaisi->setFocus();
        dialogue_ = d;
        d->open();
        Q_EMIT dialogueAffiche();
    };
    // The modes are read once and kept for later dialogs. If the list comes back empty, modes_
    // stays empty and the next settlement reads it again.
    if (!modes_.isEmpty()) {
        montrer(depart);
        return;
    }
    executerAsync(
        this, [s = service_]() mutable { return s.listerModesPaiement(); },
        [this, montrer, depart](const QList<ModeReglement>& modes) {
            modes_ = modes;
            montrer(depart);
        },
        [this](std::exception_ptr e) { afficherMessage(this, traduire(QStringLiteral("Lecture impossible : ")) + texteBrutErreur(e), true); });
}

// The buttons stay disabled while a settlement is filed, so a double click never files two.
void EcranCreancesDettes::executerReglement(const QString& titre, double reste, const ValeursReglement& valeurs, Operation operation)
{
    // The amount travels as the text typed, and the reference stays absent unless something other
    // than spaces was entered.
    SaisieReglement r{valeurs.date, valeurs.mode, valeurs.montant, std::nullopt};
    if (!valeurs.reference.trimmed().isEmpty())
        r.reference = valeurs.reference.trimmed();
    // The flag must be set before the redraw, because afficher() reads it when it creates the
    // settlement buttons.
    occupe_ = true;
    afficher();
    executerAsync(
        this, [s = service_, r, operation]() mutable { return operation(s, r); },
        [this](const ResultatReglement& resultat) {
            // Cleared before charger(), so the redraw after the reload creates active buttons
            // again, provided peutRegler_ allows it.
            occupe_ = false;
            afficherMessage(this, resultat.message);
            // The receipt is shown only when the result names a payment.
            if (resultat.paiementId)
                afficherRecuReglement(this, base_, estClient_, *resultat.paiementId);
            charger();
        },
        [this, titre, reste, valeurs, operation](std::exception_ptr e) {
            occupe_ = false;
            bool metier = false;
            afficherMessage(this, texteErreur(e), true);
            // Called here only for its flag, which tells a business refusal from other errors; the
            // message was already shown above.
            texteBrutErreur(e, &metier);
            // The reload also follows a failure, since the buttons disabled at the start come back
            // only with a redraw.
            charger();
            // A refusal brings the form back with what was typed.
            if (metier)
                saisirReglement(titre, reste, valeurs, operation);
        });
}
