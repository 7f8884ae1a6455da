/*
 * Shows the cost centres for editing in one screen and their spending against budget over a period
 * in another. Both screens read through a service off a copy held by the task, store the result in
 * their members, then rebuild the rows from those members in afficher(). Edits and deletions in
 * the list go through executerEtRecharger(), which reads the list again so the rows come from the
 * service rather than from a local change. In the follow-up screen the two date fields feed each
 * read and are rewritten with the period the service returns.
 */
#include "projects/ecrans/ecrans_centres_couts.h"

#include "kit/composants/champ_date.h"
#include "kit/composants/dialogue_saisie.h"
#include "core/langue/traduction.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/executer_action.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "projects/ecrans/outils_ecrans_projets.h"
#include "projects/services/service_budgets.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace projets;

// corps_ must exist before afficher() runs, since drawing starts by emptying it. The first
// afficher() draws the initial state, and charger() then redraws through its callback once the
// read has ended.
EcranListeCentresCouts::EcranListeCentresCouts(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base)
{
    auto* mise = new QVBoxLayout(this);
    auto* nouveau = new QPushButton(iconeKit(IconeKit::Ajouter), traduire(QStringLiteral("Nouveau centre")), this);
    // The right is asked once here for this button, whereas the row buttons ask it again at each
    // redraw.
    nouveau->setEnabled(droit(QStringLiteral("centres-couts.manage")));
    connect(nouveau, &QPushButton::clicked, this, [this] { ouvrirFormulaire(std::nullopt); });
    auto* haut = new QHBoxLayout;
    haut->addWidget(nouveau);
    haut->addStretch();
    mise->addLayout(haut);
    corps_ = colonneDefilante(this, mise);
    afficher();
    charger();
}

void EcranListeCentresCouts::charger()
{
    // The task owns its copy of the service, so it doesn't reach into the widget while it runs;
    // mutable lets it call non-const methods on that copy.
    lireDans<QList<CentreCout>>(
        this, [srv = service_]() mutable { return srv.lister(); }, centres_, erreur_, chargement_, [this] { afficher(); }, true);
}

void EcranListeCentresCouts::afficher()
{
    vider(corps_);
    // When the state helper reports that it has drawn something, the rows are skipped, so a
    // loading or error state doesn't mix with the list.
    if (afficherEtat(corps_, chargement_, erreur_))
        return;
    // New widgets take the scrolled widget as parent, the one that owns the layout, and not the
    // screen itself.
    QWidget* c = corps_->parentWidget();
    if (centres_.isEmpty()) {
        corps_->addWidget(texte(traduire(QStringLiteral("Aucun centre de coût.")), c));
        return;
    }
    const bool gerer = droit(QStringLiteral("centres-couts.manage"));
    for (int i = 0; i < centres_.size(); ++i) {
        // A copy, because the click handlers below outlive this loop and centres_ may be refilled
        // by a later read.
        const CentreCout centre = centres_.at(i);
        if (i > 0)
            corps_->addWidget(separateur(c));
        auto* ligne = new QWidget(c);
        auto* h = new QHBoxLayout(ligne);
        auto* v = new QVBoxLayout;
        QLabel* titre = texte(centre.libelle + QStringLiteral("  (") + centre.code + u')', ligne, true);
        // An inactive centre stays in the list, struck through, and keeps both of its buttons.
        if (!centre.actif) {
            QFont f = titre->font();
            f.setStrikeOut(true);
            titre->setFont(f);
        }
        // Only filled parts are joined, so a centre with a department and no description shows the
        // department without a stray bullet.
        QStringList sous;
        if (centre.departement && !centre.departement->isEmpty())
            sous << *centre.departement;
        if (centre.description && !centre.description->isEmpty())
            sous << *centre.description;
        v->addWidget(titre);
        v->addWidget(texte(sous.join(QStringLiteral(" • ")), ligne));
        h->addLayout(v, 1);
        auto* modifier = new QPushButton(iconeKit(IconeKit::Modifier), QString(), ligne);
        modifier->setToolTip(traduire(QStringLiteral("Modifier")));
        modifier->setEnabled(gerer);
        connect(modifier, &QPushButton::clicked, this, [this, centre] { ouvrirFormulaire(centre); });
        // Captures just the id, which is all the deletion needs, and hands the service a fresh
        // copy for the task.
        auto* supprimer = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, QColor(0xF4, 0x43, 0x36)), QStringLiteral("Supprimer"),
                                                  [this, id = centre.id] { executerEtRecharger([srv = service_, id]() mutable { return srv.supprimer(id); }); },
                                                  ligne);
        supprimer->setEnabled(gerer);
        h->addWidget(modifier);
        h->addWidget(supprimer);
        corps_->addWidget(ligne);
    }
}

void EcranListeCentresCouts::executerEtRecharger(std::function<QString()> action)
{
    // The outcome flag is ignored: the list is read again whether the action reports success or
    // not.
    executerAction(this, std::move(action), [this](bool) { charger(); });
}

// An empty centre means creation, a filled one means modification. The departments are read first
// and the dialog is built only in the success callback, so a failed read opens nothing. The centre
// is captured by value because the caller's object may be gone by then.
void EcranListeCentresCouts::ouvrirFormulaire(const std::optional<CentreCout>& centre)
{
    executerAsync(
        this, [&base = base_] { return ServiceBudgets(base).listerDepartements(); },
        [this, centre](const QList<ChoixListe>& departements) {
            QDialog d(this);
            d.setWindowTitle(centre ? traduire(QStringLiteral("Modifier le centre de coût")) : traduire(QStringLiteral("Nouveau centre de coût")));
            d.setMinimumWidth(400);
            auto* mise = new QVBoxLayout(&d);
            auto* f = new QFormLayout;
            auto* code = new QLineEdit(centre ? centre->code : QString(), &d);
            auto* libelle = new QLineEdit(centre ? centre->libelle : QString(), &d);
            auto* description = new QLineEdit(centre ? centre->description.value_or(QString()) : QString(), &d);
            auto* departement = new QComboBox(&d);
            // The dash sits at index 0 and carries no id; it stands for "no department" when the
            // form is read back.
            departement->addItem(QStringLiteral("—"));
            for (const ChoixListe& o : departements) {
                departement->addItem(o.libelle, o.id);
                // The item just added is the last one, hence count() - 1. With three departments
                // and a match on the second, the box holds the dash plus two items and index 2 is
                // selected.
                if (centre && centre->departementId == o.id)
                    departement->setCurrentIndex(departement->count() - 1);
            }
            f->addRow(traduire(QStringLiteral("Code *")), code);
            f->addRow(traduire(QStringLiteral("Libellé *")), libelle);
            f->addRow(traduire(QStringLiteral("Description")), description);
            f->addRow(traduire(QStringLiteral("Département")), departement);
            mise->addLayout(f);
            auto* boutons = new QDialogButtonBox(&d);
            boutons->addButton(traduire(QStringLiteral("Annuler")), QDialogButtonBox::RejectRole);
            boutons->addButton(traduire(QStringLiteral("Enregistrer")), QDialogButtonBox::AcceptRole);
            connect(boutons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
            connect(boutons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
            mise->addWidget(boutons);
            code->setFocus();
            // exec() blocks until the dialog closes. The fields are children of d, which is still
            // alive below, so they can be read after it returns.
            if (d.exec() != QDialog::Accepted)
                return;
            const std::optional<qint64> id = centre ? std::optional<qint64>(centre->id) : std::nullopt;
            // Index 0 gives an empty department; index 2 gives the id stored with the second
            // department.
            const std::optional<qint64> dep =
                departement->currentIndex() > 0 ? std::optional<qint64>(departement->currentData().toLongLong()) : std::nullopt;
            // The texts are copied out now, as the task may run after the dialog and its fields
            // are destroyed. They are passed on exactly as typed.
            executerEtRecharger([srv = service_, id, c = code->text(), l = libelle->text(), ds = description->text(), dep]() mutable {
                return srv.enregistrer(id, c, l, ds, dep);
            });
        },
        [](std::exception_ptr) {});
}

EcranSuiviCentresCouts::EcranSuiviCentresCouts(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    auto* mise = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;
    du_ = new ChampDate(QString(), true, this);
    du_->setToolTip(traduire(QStringLiteral("Du")));
    du_->setFixedWidth(150);
    au_ = new ChampDate(QString(), true, this);
    au_->setToolTip(traduire(QStringLiteral("Au")));
    au_->setFixedWidth(150);
    auto* afficherBouton = new QPushButton(traduire(QStringLiteral("Afficher")), this);
    totaux_ = texte(QString(), this, true);
    totaux_->setWordWrap(false);
    haut->addWidget(du_);
    haut->addWidget(au_);
    haut->addWidget(afficherBouton);
    haut->addStretch();
    haut->addWidget(totaux_);
    mise->addLayout(haut);
    erreur_ = new QLabel(this);
    erreur_->setStyleSheet(QStringLiteral("color: #F44336"));
    erreur_->hide();
    mise->addWidget(erreur_);
    corps_ = colonneDefilante(this, mise);
    connect(afficherBouton, &QPushButton::clicked, this, &EcranSuiviCentresCouts::charger);
    afficher();
    charger();
}

// Refused dates stop here, before chargement_ changes, so the rows already drawn stay under the
// message. Otherwise the waiting page is drawn first and the read follows.
void EcranSuiviCentresCouts::charger()
{
    if (const QString refus = refusDates({{traduire(QStringLiteral("Du")), du_}, {traduire(QStringLiteral("Au")), au_}}); !refus.isEmpty()) {
        erreur_->setText(refus);
        erreur_->show();
        return;
    }
    chargement_ = true;
    afficher();
    // The dates are taken as ISO text on the calling side, so the task doesn't touch the widgets.
    lireAvecLigneErreur(
        this, [srv = service_, du = du_->iso(), au = au_->iso()]() mutable { return srv.chargerSuivi(du, au); },
        [this](const ResultatSuiviCentresCouts& r) {
            lignes_ = r.lignes;
            // Shows the period the figures really cover, as returned by the service.
            du_->definirIso(r.debut);
            au_->definirIso(r.fin);
        },
        erreur_, chargement_, [this] { afficher(); });
}

// Rebuilds the rows and sums them on the way, so the totals match the lines drawn. While loading
// it returns early and totaux_ keeps its previous text; an empty list gives totals of zero.
void EcranSuiviCentresCouts::afficher()
{
    vider(corps_);
    QWidget* c = corps_->parentWidget();
    if (chargement_) {
        corps_->addWidget(creerPageAttente(c));
        return;
    }
    double depense = 0, budget = 0;
    for (int i = 0; i < lignes_.size(); ++i) {
        const SuiviCentreCout l = lignes_.at(i);
        depense += l.realise;
        budget += l.budget;
        if (i > 0)
            corps_->addWidget(separateur(c));
        auto* ligne = new QPushButton(c);
        ligne->setFlat(true);
        // A QPushButton computes its size from its own text and icon, not from a layout placed
        // inside it. Without this minimum the two lines of text would be squeezed.
        ligne->setMinimumHeight(52);
        auto* h = new QHBoxLayout(ligne);
        auto* v = new QVBoxLayout;
        v->addWidget(texte(l.libelle + (l.departement ? QStringLiteral(" (") + *l.departement + u')' : QString()), ligne, true));
        // The rate may be absent, in which case the row shows a dash instead of a percentage.
        const std::optional<double> taux = l.taux();
        v->addWidget(texte(traduire(QString::number(l.nombreEcritures) + QStringLiteral(" écriture(s) • taux de consommation ")
                                    + (taux ? formaterNombre(*taux, 1) + QStringLiteral(" %") : QStringLiteral("—"))),
                           ligne));
        h->addLayout(v, 1);
        // The gap is budget minus spending, so it turns negative on overspending: a budget of 1000
        // with 1200 spent gives −200.
        QLabel* chiffres = texte(traduire(QStringLiteral("Dépensé ") + formaterMontant(l.realise) + QStringLiteral(" / Budget ")
                                          + formaterMontant(l.budget) + QStringLiteral(" • Écart ") + formaterMontant(l.budget - l.realise)),
                                 ligne);
        chiffres->setWordWrap(false);
        h->addWidget(chiffres);
        // Captures the line by value, since lignes_ is replaced at the next read.
        connect(ligne, &QPushButton::clicked, this, [this, l] { ouvrirEcritures(l); });
        corps_->addWidget(ligne);
    }
    totaux_->setText(traduire(QStringLiteral("Dépensé ") + formaterMontant(depense) + QStringLiteral(" • Budget ") + formaterMontant(budget)
                              + QStringLiteral(" • Écart ") + formaterMontant(budget - depense)));
}

// The id and title are copied before the read starts: the reference comes from the clicked row's
// handler, which a redraw can destroy before the answer arrives. The dialog opens only once the
// entries are there, and a failed read opens nothing.
void EcranSuiviCentresCouts::ouvrirEcritures(const SuiviCentreCout& ligne)
{
    executerAsync(
        this, [srv = service_, id = ligne.id, du = du_->iso(), au = au_->iso()]() mutable { return srv.listerEcritures(id, du, au); },
        [this, titre = ligne.libelle](const QList<LigneEcritureCentre>& ecritures) {
            QDialog d(this);
            d.setWindowTitle(QStringLiteral("Écritures — ") + titre);
            d.resize(720, 420);
            auto* mise = new QVBoxLayout(&d);
            QLayout* col = colonneDefilante(&d, mise);
            if (ecritures.isEmpty())
                col->addWidget(texte(traduire(QStringLiteral("Aucune écriture sur la période.")), &d));
            for (int i = 0; i < ecritures.size(); ++i) {
                const LigneEcritureCentre& e = ecritures.at(i);
                if (i > 0)
                    col->addWidget(separateur(&d));
                // Missing optional values become empty strings and keep their place between the
                // bullets. The side is D for "debit" and C for any other value.
                col->addWidget(texte(QStringList{formaterMoment(e.date), e.numeroPiece.value_or(QString()), e.numeroCompte.value_or(QString()),
                                                 e.libelle.value_or(QString())}
                                         .join(QStringLiteral(" • "))
                                         + QStringLiteral("    ") + (e.sens == QLatin1String("debit") ? QStringLiteral("D") : QStringLiteral("C"))
                                         + u' ' + formaterMontant(e.montant),
                                     &d));
            }
            auto* fermer = new QPushButton(traduire(QStringLiteral("Fermer")), &d);
            connect(fermer, &QPushButton::clicked, &d, &QDialog::accept);
            mise->addWidget(fermer);
            d.exec();
        },
        [](std::exception_ptr) {});
}
