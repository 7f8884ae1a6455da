/*
 * Shows one delivery note and runs the actions its rights allow. Lines are read in the background
 * into lignes_, and afficher() turns them into rows whose fields are kept by line id in livres_,
 * prix_ and peremptions_; lireSaisies() reads the typed values back from there. Adding, removing,
 * saving and deleting go through executer(), validating and cancelling through terminer(). Both
 * set occupe_ to lock the buttons, work on a copy of the service in the background and end with
 * actionTerminee. Widgets are only touched outside the background actions.
 */
#include "stock/ecrans/dialogue_bon_livraison.h"

#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/champ_date.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "catalogue/ecrans/dialogue_produit.h"
#include "stock/ecrans/outils_ecrans_stock.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Status and user right must both agree. With "encours" the note can be edited, validated and
// deleted but not cancelled; with "valide" cancelling is the one action left; another status
// leaves the four flags false.
DroitsBonLivraison DroitsBonLivraison::pour(const BonLivraison& bon)
{
    const bool encours = bon.statut == QLatin1String("encours");
    DroitsBonLivraison d;
    d.modifiable = encours && aLeDroitCourant(QStringLiteral("livraisons.create"));
    d.validable = encours && aLeDroitCourant(QStringLiteral("livraisons.valider"));
    d.supprimable = encours && aLeDroitCourant(QStringLiteral("livraisons.delete"));
    d.annulable = bon.statut == QLatin1String("valide") && aLeDroitCourant(QStringLiteral("livraisons.annuler"));
    return d;
}

namespace {

QLineEdit* champLigne(const QString& texte, const QString& nom, int largeur, bool actif)
{
    auto* c = new QLineEdit(texte);
    c->setObjectName(nom);
    c->setFixedWidth(largeur);
    c->setEnabled(actif);
    return c;
}

// An expiry date of a line: optional, a calendar picker.
ChampDate* champDatePeremption(const QString& iso, const QString& nom, bool actif)
{
    auto* c = new ChampDate(iso);
    c->setObjectName(nom);
    c->setFixedWidth(130);
    c->setEnabled(actif);
    return c;
}

// The wrapper and its label are created without a parent; the layout the caller puts the wrapper
// in takes ownership, and the field becomes a child of the wrapper.
QWidget* libelleAuDessus(const QString& francais, QWidget* champ)
{
    auto* w = new QWidget();
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* l = new QLabel(traduire(francais));
    definirRoleTexte(l, "secondaire");
    v->addWidget(l);
    v->addWidget(champ);
    return w;
}

} // namespace

DialogueBonLivraison::DialogueBonLivraison(ServiceBonsLivraison service, const BonLivraison& bon,
                                           const QList<QPair<qint64, QString>>& produits,
                                           const DroitsBonLivraison& droits, QWidget* parent)
    : DialogueAlerte(parent), service_(service), bon_(bon), produits_(produits), droits_(droits)
{
    setObjectName(QStringLiteral("dialogueBonLivraison"));
    setModal(true);
    setMinimumSize(860, 520);
    definirTitre(bon.codeBL + QStringLiteral(" — ") + bon.numbl + QStringLiteral(" — ") + bon.fournisseur.value_or(QString()));
    auto* corps = new QWidget();
    auto* v = new QVBoxLayout(corps);
    v->setContentsMargins(0, 0, 0, 0);
    // Without this right the add bar is never built and its pointers stay null, which is why
    // afficher() and ajouter() test them before use.
    if (droits_.modifiable) {
        ajout_ = new QWidget();
        auto* h = new QHBoxLayout(ajout_);
        h->setContentsMargins(0, 0, 0, 0);
        ajoutProduit_ = new QComboBox();
        ajoutProduit_->setObjectName(QStringLiteral("ajoutProduit"));
        ajoutProduit_->setPlaceholderText(traduire(QStringLiteral("Ajouter un produit")));
        ajoutProduit_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        ajoutProduit_->setMinimumContentsLength(30);
        for (const auto& [id, libelle] : produits_)
            ajoutProduit_->addItem(libelle, id);
        // No product is chosen at the start, so the add button stays disabled until the user picks
        // one.
        ajoutProduit_->setCurrentIndex(-1);
        ajoutQuantite_ = champLigne(QStringLiteral("1"), QStringLiteral("ajoutQuantite"), 70, true);
        ajoutPeremption_ = champDatePeremption(QDate::currentDate().addDays(365).toString(Qt::ISODate), QStringLiteral("ajoutPeremption"), true);
        boutonAjouter_ = bouton(traduire(QStringLiteral("Ajouter")), RoleBouton::Plein, [this] { ajouter(); });
        boutonAjouter_->setObjectName(QStringLiteral("ajouter"));
        h->addWidget(libelleAuDessus(QStringLiteral("Ajouter un produit"), ajoutProduit_), 1);
        h->addWidget(libelleAuDessus(QStringLiteral("Qté"), ajoutQuantite_));
        h->addWidget(libelleAuDessus(QStringLiteral("Péremption"), ajoutPeremption_));
        h->addWidget(boutonAjouter_, 0, Qt::AlignBottom);
        // Connected after the combo is filled and reset, because those steps can change the index
        // and afficher() needs pile_, which is only set further down.
        connect(ajoutProduit_, &QComboBox::currentIndexChanged, this, [this] { afficher(); });
        v->addWidget(ajout_);
    }
    // The call fills etat_ and colonneLignes_ as well. afficher() relies on the page order: 0
    // while reading, etat_ for an error or an empty note, 2 for the rows.
    pile_ = pileLignesDocument(etat_, colonneLignes_);
    v->addWidget(pile_, 1);
    definirContenu(corps);

    QList<QWidget*> boutons;
    // The name serves both as object name and as key for action(). Being in actions_ is also what
    // gets a button disabled while an action runs, "fermer" included.
    auto ajouterAction = [&](const QString& nom, QPushButton* b) {
        b->setObjectName(nom);
        actions_.insert(nom, b);
        boutons << b;
    };
    if (droits_.supprimable) {
        auto* b = bouton(traduire(QStringLiteral("Supprimer le BL")), RoleBouton::Texte, [this] { supprimer(); });
        definirDestructif(b, true);
        ajouterAction(QStringLiteral("supprimer"), b);
    }
    if (droits_.annulable) {
        auto* b = bouton(traduire(QStringLiteral("Annuler le BL")), RoleBouton::Texte, [this] { annuler(); });
        definirDestructif(b, true);
        ajouterAction(QStringLiteral("annuler"), b);
    }
    ajouterAction(QStringLiteral("fermer"), bouton(traduire(QStringLiteral("Fermer")), RoleBouton::Texte, [this] { reject(); }));
    if (droits_.modifiable)
        ajouterAction(QStringLiteral("enregistrer"), bouton(traduire(QStringLiteral("Enregistrer")), RoleBouton::Contour, [this] { enregistrer(); }));
    if (droits_.validable)
        ajouterAction(QStringLiteral("valider"), bouton(traduire(QStringLiteral("Valider le BL")), RoleBouton::Plein, [this] { valider(); }));
    definirActions(boutons);
    // Both calls need the stack and the buttons, so they come last: afficher() sets the first
    // state, then the reading starts and calls it again when it ends.
    afficher();
    chargerLignes();
}

// Null for a button that the rights kept from being created, for example "valider" on a note
// already validated.
QPushButton* DialogueBonLivraison::action(const QString& nom) const
{
    return actions_.value(nom);
}

// Null for an unknown line id, for another name than the two tested, and before the rows are first
// built.
QLineEdit* DialogueBonLivraison::champ(qint64 ligneId, const QString& quoi) const
{
    if (quoi == u"livre")
        return livres_.value(ligneId);
    if (quoi == u"pu")
        return prix_.value(ligneId);
    return nullptr;
}

// Empty while the lines are being read or shown; otherwise the error or the empty-note text on
// display.
QString DialogueBonLivraison::texteEtat() const
{
    return pile_->currentWidget() == etat_ ? etat_->text() : QString();
}

// The background call gets its own copy of the service and the note id, so it does not reach into
// the dialog. The new lines replace lignes_ before afficher() draws them, and lignesChargees comes
// after, when the fields exist.
void DialogueBonLivraison::chargerLignes()
{
    // Without its lines the dialog says why; "Fermer" still closes it.
    lireEnArrierePlan(
        this, lecture_, [s = service_, id = bon_.id]() mutable { return s.listerLignes(id); },
        [this](const QList<LigneBonLivraison>& lignes) { lignes_ = lignes; },
        [this] {
            afficher();
            Q_EMIT lignesChargees();
        },
        traduire(QStringLiteral("Lecture impossible : ")));
}

// Brings the widgets in line with occupe_, lecture_ and lignes_, and must be called after a change
// to one of them. Button states are set first because the page choice below has several early
// returns.
void DialogueBonLivraison::afficher()
{
    for (QPushButton* b : std::as_const(actions_))
        b->setEnabled(!occupe_);
    if (boutonAjouter_)
        boutonAjouter_->setEnabled(!occupe_ && ajoutProduit_->currentIndex() >= 0);
    // The rows may outlive a busy toggle, so their remove buttons are switched here and not only
    // when they are built.
    for (QWidget* r : std::as_const(retirer_))
        r->setEnabled(droits_.modifiable && !occupe_);
    if (lecture_.enCours) {
        pile_->setCurrentIndex(0);
        return;
    }
    // An error leaves at once and keeps the rows behind the message. An empty note goes on, so
    // that rows of lines that are gone are cleared below.
    if (lecture_.erreur || lignes_.isEmpty()) {
        definirTexteEtat(etat_, lecture_.erreur, traduire(QStringLiteral("Aucun article.")));
        pile_->setCurrentWidget(etat_);
        if (lecture_.erreur)
            return;
    }
    // Rows are rebuilt only when the lines change, so typed values survive a busy toggle.
    if (colonneLignes_->count() > 0 && livres_.size() == lignes_.size() && !lignes_.isEmpty()
        && livres_.contains(lignes_.front().id)) {
        // The emptiness test comes before front(), which needs at least one element. Three rows
        // with a fourth line just read give sizes 3 and 4, so this exit is skipped and the rows
        // are rebuilt.
        pile_->setCurrentIndex(2);
        return;
    }
    // takeAt() hands over the layout item but not its widget, so both are deleted here. The final
    // stretch has no widget, hence the test.
    while (QLayoutItem* e = colonneLignes_->takeAt(0)) {
        if (e->widget())
            e->widget()->deleteLater();
        delete e;
    }
    // These hold plain pointers into the rows just discarded. They must be emptied together with
    // them, or lireSaisies() would read deleted fields.
    livres_.clear();
    prix_.clear();
    peremptions_.clear();
    retirer_.clear();
    // The stack already shows etat_ from above, so an empty note needs no rows and no page change.
    if (lignes_.isEmpty())
        return;
    for (const LigneBonLivraison& l : std::as_const(lignes_)) {
        auto* ligne = new QWidget();
        ligne->setObjectName(QStringLiteral("ligneBL"));
        auto* h = new QHBoxLayout(ligne);
        auto* textes = new QVBoxLayout();
        auto* titre = new QLabel(l.libelle);
        titre->setWordWrap(true);
        textes->addWidget(titre);
        // The ordered quantity is shown only when there is one; at 0 the row has just its title.
        if (l.quantiteCommandee > 0) {
            auto* cmd = new QLabel(traduire(QStringLiteral("Cmd : ")) + QString::number(l.quantiteCommandee));
            definirRoleTexte(cmd, "secondaire");
            textes->addWidget(cmd);
        }
        h->addLayout(textes, 1);
        auto* livre = champLigne(QString::number(l.quantiteLivree), QStringLiteral("livre"), 70, droits_.modifiable);
        auto* pu = champLigne(formaterNombreChamp(l.puAchatHT), QStringLiteral("pu"), 100, droits_.modifiable);
        auto* peremption = champDatePeremption(l.datePeremption, QStringLiteral("peremption"), droits_.modifiable);
        livres_.insert(l.id, livre);
        prix_.insert(l.id, pu);
        peremptions_.insert(l.id, peremption);
        h->addWidget(libelleAuDessus(QStringLiteral("Livré"), livre));
        h->addWidget(libelleAuDessus(QStringLiteral("PU HT"), pu));
        h->addWidget(libelleAuDessus(QStringLiteral("Péremption"), peremption));
        auto* total = new QLabel(formaterMontant(l.totalTTC) + traduire(QStringLiteral(" TTC")));
        total->setMinimumWidth(120);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(total);
        // The explicit this-> is needed because the local button hides the method of the same
        // name. The id is captured by value since the loop variable is gone by the time of the
        // click.
        auto* retirer = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, couleurErreur()), QStringLiteral("Retirer"),
                                                [this, id = l.id] { this->retirer(id); });
        retirer->setObjectName(QStringLiteral("retirer"));
        retirer->setAutoRaise(true);
        // Same rule as the loop at the top, which ran before this button existed.
        retirer->setEnabled(droits_.modifiable && !occupe_);
        retirer_ << retirer;
        h->addWidget(retirer);
        colonneLignes_->addWidget(ligne);
        auto* trait = new QFrame();
        trait->setFrameShape(QFrame::HLine);
        colonneLignes_->addWidget(trait);
    }
    colonneLignes_->addStretch(1);
    pile_->setCurrentIndex(2);
}

// Walks lignes_, not the fields, so the result has one entry per line in the same order. arsi has
// no field here and is passed on as it was read.
QList<SaisieLigneBonLivraison> DialogueBonLivraison::lireSaisies() const
{
    QList<SaisieLigneBonLivraison> r;
    for (const LigneBonLivraison& l : lignes_) {
        SaisieLigneBonLivraison s;
        s.id = l.id;
        // A line without a field counts as empty text instead of following a null pointer.
        s.quantite = lireEntierSaisi(livres_.value(l.id) ? livres_.value(l.id)->text() : QString());
        // A price that cannot be read as a number becomes 0.
        s.puAchatHT = lireNombreChamp(prix_.value(l.id) ? prix_.value(l.id)->text() : QString()).value_or(0);
        s.arsi = l.arsi;
        s.datePeremption = peremptions_.value(l.id) ? peremptions_.value(l.id)->iso() : QString();
        r << s;
    }
    return r;
}

void DialogueBonLivraison::message(const QString& texte, bool erreur)
{
    // The parent is preferred because several actions close this dialog right after their message.
    afficherMessageEcran(parentWidget() ? parentWidget() : this, texte, erreur);
}

// Runs an action that answers with a text. With fermer the dialog closes on success; otherwise it
// stays open and reads its lines again. A failure never closes it, whatever fermer says.
void DialogueBonLivraison::executer(std::function<QString()> action, bool fermer)
{
    occupe_ = true;
    afficher();
    executerAsync(
        this, std::move(action),
        [this, fermer](const QString& texte) {
            message(texte, false);
            occupe_ = false;
            if (fermer) {
                Q_EMIT actionTerminee(true);
                accept();
                return;
            }
            // enCours is set before afficher() so that the loading page appears. With the list
            // emptied and no reading under way, the user would briefly see "Aucun article.".
            lignes_.clear();
            lecture_.enCours = true;
            afficher();
            chargerLignes();
            Q_EMIT actionTerminee(true);
        },
        [this](std::exception_ptr e) {
            // lignes_ is not emptied here, unlike on success: the rows stay in view with what was
            // typed while the lines are read again.
            message(texteErreur(e), true);
            occupe_ = false;
            afficher();
            chargerLignes();
            Q_EMIT actionTerminee(false);
        });
}

void DialogueBonLivraison::ajouter()
{
    // The button is disabled in this state, but the method is public and can be called directly,
    // even when the add bar does not exist.
    if (!ajoutProduit_ || ajoutProduit_->currentIndex() < 0)
        return;
    if (const QString refus = refusDates({{traduire(QStringLiteral("Péremption")), ajoutPeremption_}}); !refus.isEmpty()) {
        message(refus, true);
        return;
    }
    // The fields are read into plain values here, since the action below runs in the background
    // and must not touch widgets.
    const qint64 produit = ajoutProduit_->currentData().toLongLong();
    const qint64 quantite = lireEntierSaisi(ajoutQuantite_->text());
    const QString peremption = ajoutPeremption_->iso();
    executer([s = service_, id = bon_.id, peremption, produit, quantite]() mutable {
        return s.ajouterLigne(id, peremption, produit, quantite);
    });
}

void DialogueBonLivraison::retirer(qint64 ligneId)
{
    executer([s = service_, ligneId]() mutable { return s.supprimerLigne(ligneId); });
}

// Collects the expiry field of each line for one check by refusDates(). True means the reason has
// been shown and the caller must stop before writing.
bool DialogueBonLivraison::peremptionRefusee()
{
    QList<QPair<QString, ChampDate*>> dates;
    for (const LigneBonLivraison& l : lignes_)
        dates.append({traduire(QStringLiteral("Péremption")), peremptions_.value(l.id)});
    const QString refus = refusDates(dates);
    if (!refus.isEmpty())
        message(refus, true);
    return !refus.isEmpty();
}

void DialogueBonLivraison::enregistrer()
{
    if (peremptionRefusee())
        return;
    // lireSaisies() runs while the lambda is being created, so the background work receives
    // finished values and not the fields.
    executer([s = service_, id = bon_.id, l = lireSaisies()]() mutable { return s.enregistrerLignes(id, l); });
}

void DialogueBonLivraison::supprimer()
{
    executer([s = service_, id = bon_.id]() mutable { return s.supprimer(id); }, true);
}

// Counterpart of executer() for actions that end the work on the note: success closes the dialog
// without reading the lines again, and the result may carry a warning.
void DialogueBonLivraison::terminer(std::function<ResultatBonLivraison()> action, const QString& avantAvertissement)
{
    occupe_ = true;
    afficher();
    executerAsync(
        this, std::move(action),
        [this, avantAvertissement](const ResultatBonLivraison& r) {
            // A warning means the action went through but a follow-up did not. The text is the
            // message, then avantAvertissement, then the warning, shown as an error; the dialog
            // still closes and reports success.
            if (r.avertissement)
                message(traduire(r.message) + traduire(avantAvertissement) + traduire(*r.avertissement), true);
            else
                message(r.message, false);
            occupe_ = false;
            Q_EMIT actionTerminee(true);
            accept();
        },
        [this](std::exception_ptr e) {
            // A refusal keeps the dialog open with the typed values.
            message(texteErreur(e), true);
            occupe_ = false;
            afficher();
            Q_EMIT actionTerminee(false);
        });
}

void DialogueBonLivraison::valider()
{
    if (peremptionRefusee())
        return;
    // Read before terminer() starts, for the same reason as in enregistrer().
    const QList<SaisieLigneBonLivraison> saisies = lireSaisies();
    terminer(
        [s = service_, id = bon_.id, saisies]() mutable {
            // The typed values are saved before validation, in the same action, so the note is
            // validated with what is on screen. If saving throws, valider() is not reached. A note
            // without lines skips the saving.
            if (!saisies.isEmpty())
                s.enregistrerLignes(id, saisies);
            return s.valider(id);
        },
        QStringLiteral(" Écriture d'achat impossible : "));
}

// Returns as soon as the question is open, before the user has answered. The returned dialog
// deletes itself on closing, so the pointer must not be kept beyond that.
DialogueAlerte* DialogueBonLivraison::annuler()
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("questionAnnulationBL"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(QStringLiteral("Annuler ce bon de livraison ?")));
    auto* texte = new QLabel(traduire(QStringLiteral(
        "Le stock reçu sera retiré, le CMUP recalculé et l'écriture d'achat contre-passée. Cette action est irréversible.")));
    texte->setWordWrap(true);
    d->definirContenu(texte);
    auto* oui = bouton(traduire(QStringLiteral("Oui, annuler le BL")), RoleBouton::Plein, [d] { d->accept(); });
    oui->setObjectName(QStringLiteral("oui"));
    d->definirActions({bouton(traduire(QStringLiteral("Non, le garder")), RoleBouton::Texte, [d] { d->reject(); }), oui});
    // Only "Oui" emits accepted; refusing or closing the question leaves the note untouched. Once
    // cancelled, terminer() closes the note's dialog too.
    connect(d, &QDialog::accepted, this, [this] {
        terminer([s = service_, id = bon_.id]() mutable { return s.annuler(id); },
                 QStringLiteral(" Contre-passation impossible : "));
    });
    d->open();
    return d;
}
