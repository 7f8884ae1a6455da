/*
 * Shows how the declared amount of one session was corrected and lets the user request, change,
 * cancel, approve or refuse a correction. The constructor starts a read through charger, whose
 * result replaces donnees_ and fermeture_, after which afficher builds a new page from them.
 * Buttons that change something go through executer, which reloads on success and on failure, so
 * the page follows what the service stores and not what was clicked. The amount and reason fields
 * belong to the dialog and are moved into whichever form the new page needs.
 */
#include "till/journees/ecrans/dialogue_corrections_cloture.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "till/journees/ecrans/lecture_ecran.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The dash keeps a missing amount apart from a real zero.
QString montantOuTiret(const std::optional<double>& m) { return m ? formaterMontant(*m) : QStringLiteral("—"); }

// The object name stays the same in every language, whereas the button text goes through
// translation first.
QPushButton* boutonAction(const QString& texte, const char* nom, RoleBouton role)
{
    auto* b = new QPushButton(texte);
    b->setObjectName(QString::fromLatin1(nom));
    definirRoleBouton(b, role);
    return b;
}

} // namespace

// The -1 lets callers tell unreadable text from a typed 0. apercu shows a dash for it, while the
// request and edit buttons hand it to the service as it is.
double DialogueCorrectionsCloture::montantSaisi(const QString& texte)
{
    return lireDecimalTape(texte).value_or(-1);
}

// Opening the dialog already starts the read, so the waiting page is what shows until afficher
// runs.
DialogueCorrectionsCloture::DialogueCorrectionsCloture(BaseDonnees& base, qint64 sessionId, QWidget* parent)
    : QDialog(parent), service_(std::make_shared<ServiceRegularisationsCloture>(base)), sessionId_(sessionId),
      montant_(new QLineEdit(this)), motif_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("dialogueCorrectionsCloture"));
    setWindowTitle(traduire(QStringLiteral("Corrections de clôture")));
    montant_->setObjectName(QStringLiteral("montant"));
    // This only advises on-screen keyboards and filters nothing, so montantSaisi still has to cope
    // with arbitrary text.
    montant_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    motif_->setObjectName(QStringLiteral("motif"));
    // Both fields have the dialog as parent but sit in no layout yet. Left visible, they would
    // float over the top left corner while the data loads.
    montant_->hide();
    motif_->hide();
    // textEdited fires for typing but not for clear() or setText(), so the clearing done in
    // executer does not pass here. apercu_ is null whenever the page has no new-request form.
    connect(montant_, &QLineEdit::textEdited, this, [this] {
        if (apercu_)
            apercu_->setText(apercu());
    });
    auto* v = new QVBoxLayout(this);
    pile_ = new QStackedWidget;
    pile_->addWidget(creerPageAttente(pile_));
    // The scroll area holds the whole stack, which keeps the Fermer button below it in view
    // however long the page gets.
    auto* defile = new QScrollArea;
    defile->setWidgetResizable(true);
    defile->setFrameShape(QFrame::NoFrame);
    defile->setWidget(pile_);
    v->addWidget(defile, 1);
    auto* boutons = new QDialogButtonBox;
    auto* fermer = boutons->addButton(traduire(QStringLiteral("Fermer")), QDialogButtonBox::RejectRole);
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    v->addWidget(boutons);
    resize(1000, 620);
    charger();
}

// Called by the constructor and after each action run through executer. The read lambda fills a
// Donnees of its own, the second one stores it in the members, and afficher then draws from those
// members.
void DialogueCorrectionsCloture::charger()
{
    lecture_.enCours = true;
    // The read captures copies of the service pointer and the id instead of this, so it touches no
    // widget or member, and the shared pointer keeps the service alive as long as the task needs
    // it.
    auto service = service_;
    const qint64 id = sessionId_;
    lireEnArrierePlan(
        this, lecture_,
        [service, id] {
            // The three reads travel as one value. If one of them throws, d is never returned, so
            // donnees_ cannot end up with a new history beside old requests.
            Donnees d;
            d.historique = service->lireHistorique(id);
            d.regularisations = service->listerRegularisations(id);
            d.effective = service->lireDeclarationEffective(id);
            return d;
        },
        [this](Donnees d) {
            donnees_ = std::move(d);
            // The first history row is taken as the closing itself: its date here, its amounts in
            // apercu and afficher. The order in which lireHistorique returns rows therefore
            // matters.
            QString date = donnees_.historique.isEmpty() ? QString() : donnees_.historique.first().date;
            // Only the first blank is replaced, turning "2024-05-03 18:30:00" into
            // "2024-05-03T18:30:00", the usual ISO form. An empty history or an unreadable date
            // leaves fermeture_ without a value.
            const qsizetype blanc = date.indexOf(u' ');
            if (blanc >= 0)
                date[blanc] = u'T';
            const QDateTime f = QDateTime::fromString(date, Qt::ISODate);
            fermeture_ = f.isValid() ? std::optional(f) : std::nullopt;
        },
        [this] { afficher(); });
}

// Recovers the expected amount from the first history row, as declared minus gap, then compares
// the typed amount with it. Declared 950 with a gap of -50 means 1000 was expected, so typing 980
// previews a new gap of -20. The left side is the gap in force now, which may already include a
// correction.
QString DialogueCorrectionsCloture::apercu() const
{
    const EntreeHistoriqueRegularisation* d = donnees_.historique.isEmpty() ? nullptr : &donnees_.historique.first();
    // Missing amounts count as 0, and without history the expected amount is 0 too.
    const double attendu = d ? d->montantApres.value_or(0) - d->ecartApres.value_or(0) : 0;
    const double m = montantSaisi(montant_->text());
    return traduire(QStringLiteral("Écart ")) + formaterMontant(donnees_.effective.ecart) + QStringLiteral(" → ")
        + (m < 0 ? QStringLiteral("—") : formaterMontant(m - attendu));
}

// Builds a complete new page from donnees_ on each call instead of updating the old one. Runs
// after each read, including one that failed, which is why lecture_ is checked before anything is
// built.
void DialogueCorrectionsCloture::afficher()
{
    // This has to come before remplacerParErreur is given the old page. A Qt parent deletes its
    // children, so fields still inside would disappear with it. Since the same widgets are reused,
    // typed text also survives a reload after a failed action.
    if (contenu_) {
        // The two fields live on across rebuilds.
        montant_->setParent(this);
        motif_->setParent(this);
        montant_->hide();
        motif_->hide();
        // The preview label belongs to the old page. Resetting the pointer stops the textEdited
        // handler from writing to a label that is gone.
        apercu_ = nullptr;
    }
    if (remplacerParErreur(pile_, contenu_, lecture_))
        return;
    contenu_ = new QWidget;
    auto* v = new QVBoxLayout(contenu_);
    const EntreeHistoriqueRegularisation* origine = donnees_.historique.isEmpty() ? nullptr : &donnees_.historique.first();
    QString entete = traduire(QStringLiteral("Déclaré initialement ")) + montantOuTiret(origine ? origine->montantApres : std::nullopt)
        + traduire(QStringLiteral(" (écart ")) + montantOuTiret(origine ? origine->ecartApres : std::nullopt) + u')';
    // The second half appears only once a correction is in force. Until then the header shows the
    // original declaration alone.
    if (donnees_.effective.corrigee)
        entete += traduire(QStringLiteral("  →  corrigé ")) + formaterMontant(donnees_.effective.montant)
            + traduire(QStringLiteral(" (écart ")) + formaterMontant(donnees_.effective.ecart) + u')';
    auto* e = new QLabel(entete);
    e->setObjectName(QStringLiteral("entete"));
    definirRoleTexte(e, "gras");
    v->addWidget(e);

    // Points into donnees_.regularisations, so it is valid only until the next read replaces that
    // list. The first request with this status wins, and its presence decides which form the page
    // gets.
    const RegularisationCloture* attente = nullptr;
    for (const RegularisationCloture& r : donnees_.regularisations) {
        if (r.statut == QLatin1String("demandee")) {
            attente = &r;
            break;
        }
    }
    const bool peutDemander = aLeDroitCourant(QStringLiteral("caisse.regularisation.demander"));
    // 0 stands for no signed-in user.
    const qint64 moi = EtatSession::instance().utilisateur() ? EtatSession::instance().utilisateur()->id : 0;
    // Moves the only pair of fields into a new row and returns its layout so that the caller can
    // append buttons. It can serve one row per page: its two callers exclude each other, one
    // needing no pending request and the other needing one.
    auto rangeeChamps = [&](const QString& libMontant, const QString& libMotif) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        montant_->setPlaceholderText(libMontant);
        // The tooltip repeats the label because a placeholder vanishes as soon as something is
        // typed.
        montant_->setToolTip(libMontant);
        motif_->setPlaceholderText(libMotif);
        motif_->setToolTip(libMotif);
        // A widget hidden explicitly stays hidden when its new parent is shown, so both need their
        // own show().
        montant_->show();
        motif_->show();
        h->addWidget(montant_, 1);
        h->addWidget(motif_, 2);
        return std::pair{w, h};
    };
    if (!attente && peutDemander) {
        auto [w, h] = rangeeChamps(traduire(QStringLiteral("Montant réellement compté")), traduire(QStringLiteral("Motif (obligatoire) *")));
        // The text is computed from what the field holds now, so an amount kept after a failed
        // request is previewed at once.
        apercu_ = new QLabel(apercu());
        apercu_->setObjectName(QStringLiteral("apercu"));
        h->addWidget(apercu_);
        auto* b = boutonAction(traduire(QStringLiteral("Corriger la déclaration")), "demander", RoleBouton::Plein);
        connect(b, &QPushButton::clicked, this, [this] {
            // The fields are read at the moment of the click and copied into the action, which
            // then needs no access to the widgets.
            auto service = service_;
            const qint64 id = sessionId_;
            const QString motif = motif_->text();
            const double m = montantSaisi(montant_->text());
            executer([service, id, motif, m] { return service->demanderRegularisation(id, motif, m); });
        });
        h->addWidget(b);
        v->addWidget(w);
    }
    if (attente) {
        QString texte = traduire(QStringLiteral("Demande en attente : ")) + formaterMontant(attente->montantAvant) + QStringLiteral(" → ")
            + formaterMontant(attente->montantCorrige) + traduire(QStringLiteral(" (écart ")) + formaterMontant(attente->ecartAvant)
            + QStringLiteral(" → ") + formaterMontant(attente->ecartApres) + QStringLiteral(") — ") + attente->motif;
        // The ceiling is tested on the change and not on the new total: going from 1000 to 1200
        // passes 200. The result only adds a note to the label, judged at the time the page is
        // built, and the buttons below do not depend on it.
        if (estHorsPlafondOuDelai(fermeture_, attente->montantCorrige - attente->montantAvant, QDateTime::currentDateTime()))
            texte += traduire(QStringLiteral("  [hors plafond ou délai : approbation du plus haut niveau]"));
        auto* l = new QLabel(texte);
        l->setObjectName(QStringLiteral("attente"));
        l->setWordWrap(true);
        v->addWidget(l);
        // The handlers keep this copy of the id because attente dangles once a reload replaces
        // donnees_.
        const qint64 id = attente->id;
        // A user who can edit their own request gets the edit buttons in place of the approval
        // ones, even when they also hold the approval right.
        if (attente->demandePar == moi && peutDemander) {
            auto [w, h] = rangeeChamps(traduire(QStringLiteral("Nouveau montant")), traduire(QStringLiteral("Motif *")));
            auto* modifier = boutonAction(traduire(QStringLiteral("Modifier ma demande")), "modifier", RoleBouton::Plein);
            auto* annuler = boutonAction(traduire(QStringLiteral("Annuler ma demande")), "annuler", RoleBouton::Contour);
            connect(modifier, &QPushButton::clicked, this, [this, id] {
                auto service = service_;
                const QString motif = motif_->text();
                const double m = montantSaisi(montant_->text());
                executer([service, id, motif, m] { return service->modifierRegularisation(id, motif, m); });
            });
            // The reason is optional when cancelling: an empty field is sent as no value instead
            // of an empty string. The amount is ignored.
            connect(annuler, &QPushButton::clicked, this, [this, id] {
                auto service = service_;
                const QString t = motif_->text();
                const std::optional<QString> motif = t.isEmpty() ? std::nullopt : std::optional(t);
                executer([service, id, motif] { return service->annulerRegularisation(id, motif); });
            });
            h->addWidget(modifier);
            h->addWidget(annuler);
            v->addWidget(w);
        } else if (aLeDroitCourant(QStringLiteral("caisse.regularisation.approuver"))) {
            auto* w = new QWidget;
            auto* h = new QHBoxLayout(w);
            h->setContentsMargins(0, 0, 0, 0);
            auto* approuver = boutonAction(traduire(QStringLiteral("Approuver")), "approuver", RoleBouton::Plein);
            auto* refuser = boutonAction(traduire(QStringLiteral("Refuser")), "refuser", RoleBouton::Contour);
            // Approval runs on the click without a reason, whereas a refusal first opens a dialog
            // to ask for one.
            connect(approuver, &QPushButton::clicked, this, [this, id] {
                auto service = service_;
                executer([service, id] { return service->deciderRegularisation(id, true, std::nullopt); });
            });
            connect(refuser, &QPushButton::clicked, this, [this, id] { this->refuser(id); });
            h->addWidget(approuver);
            h->addWidget(refuser);
            h->addStretch(1);
            v->addWidget(w);
        }
    }

    auto* tete = new QWidget;
    auto* ht = new QHBoxLayout(tete);
    ht->setContentsMargins(0, 8, 0, 0);
    auto* titre = new QLabel(traduire(QStringLiteral("Historique des modifications")));
    definirRoleTexte(titre, "titre");
    ht->addWidget(titre, 1);
    auto* csv = boutonAction(traduire(QStringLiteral("Exporter (CSV)")), "exporterCsv", RoleBouton::Contour);
    connect(csv, &QPushButton::clicked, this, &DialogueCorrectionsCloture::copierCsv);
    ht->addWidget(csv);
    v->addWidget(tete);

    // The order of these titles must match the order of cellules in the loop below.
    const QStringList entetes{traduire(QStringLiteral("Date")), traduire(QStringLiteral("Auteur")), traduire(QStringLiteral("Action")),
                              traduire(QStringLiteral("Montant avant")), traduire(QStringLiteral("Montant après")),
                              traduire(QStringLiteral("Écart avant")), traduire(QStringLiteral("Écart après")),
                              traduire(QStringLiteral("Motif")), traduire(QStringLiteral("Origine"))};
    auto* table = new QTableWidget(int(donnees_.historique.size()), int(entetes.size()));
    table->setObjectName(QStringLiteral("historique"));
    table->setHorizontalHeaderLabels(entetes);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < donnees_.historique.size(); ++i) {
        const EntreeHistoriqueRegularisation& h = donnees_.historique[i];
        // The last cell joins origin and device, as in "A · B". Without a device the separator is
        // dropped as well.
        const QStringList cellules{formaterMoment(h.date), h.auteur, traduire(libelleActionRegularisation(h.action)), montantOuTiret(h.montantAvant),
                                   montantOuTiret(h.montantApres), montantOuTiret(h.ecartAvant), montantOuTiret(h.ecartApres),
                                   h.motif.value_or(QString()),
                                   h.origine.value_or(QString()) + (h.appareil ? QStringLiteral(" · ") + *h.appareil : QString())};
        for (int c = 0; c < cellules.size(); ++c) {
            auto* item = new QTableWidgetItem(cellules[c]);
            // Columns 3 to 6 are the four amounts, counted from 0. Inserting a column before them
            // means shifting this range.
            if (c >= 3 && c <= 6)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(i, c, item);
        }
    }
    // Widths are measured from the cells present, so this has to follow the loop.
    table->resizeColumnsToContents();
    table->setMinimumHeight(240);
    v->addWidget(table, 1);
    auto* note = new QLabel(traduire(QStringLiteral("Les lignes sont ajoutées, jamais modifiées ni supprimées.")));
    definirRoleTexte(note, "petit");
    v->addWidget(note);
    pile_->addWidget(contenu_);
    pile_->setCurrentWidget(contenu_);
}

// Common path for actions that change a request. The action returns the message to show, or
// throws. Success empties the fields, while failure leaves them filled so that the user can
// correct and retry.
void DialogueCorrectionsCloture::executer(std::function<QString()> action)
{
    const MessagerToast messager = MessagerToast::depuisContexte(this);
    executerAsync(
        this, std::move(action),
        [this, messager](const QString& m) {
            messager.afficher({m});
            montant_->clear();
            motif_->clear();
            charger();
        },
        [this, messager](std::exception_ptr e) {
            messager.afficher({texteErreur(e), messager.couleurErreur()});
            // Reloading after a failure matters too: the request on screen may no longer match the
            // stored one.
            charger();
        });
}

// Opens the reason dialog and returns at once. The refusal is sent later, from the accepted
// handler.
void DialogueCorrectionsCloture::refuser(qint64 id)
{
    auto* dialogue = new DialogueAlerte(this);
    dialogue->setObjectName(QStringLiteral("dialogueRefus"));
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->definirTitre(traduire(QStringLiteral("Refuser la correction")));
    auto* champ = new QLineEdit;
    champ->setObjectName(QStringLiteral("motifRefus"));
    champ->setPlaceholderText(traduire(QStringLiteral("Motif *")));
    dialogue->definirContenu(champ);
    auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")));
    definirRoleBouton(annuler, RoleBouton::Texte);
    auto* valider = new QPushButton(traduire(QStringLiteral("Valider")));
    valider->setObjectName(QStringLiteral("valider"));
    definirRoleBouton(valider, RoleBouton::Plein);
    dialogue->definirActions({annuler, valider});
    connect(annuler, &QPushButton::clicked, dialogue, &QDialog::reject);
    connect(valider, &QPushButton::clicked, dialogue, &QDialog::accept);
    // The field can still be read here, because delete-on-close destroys the dialog only after
    // control returns to the event loop. An empty reason is passed as an empty string, unlike in
    // the cancel button.
    connect(dialogue, &QDialog::accepted, this, [this, champ, id] {
        auto service = service_;
        const QString motif = champ->text();
        executer([service, id, motif] { return service->deciderRegularisation(id, false, motif); });
    });
    champ->setFocus();
    dialogue->open();
}

// Puts the export on the clipboard and writes no file. It bypasses executer because nothing
// changes: a reload is pointless and would come with the loss of typed fields. The text is read
// afresh from the service, not taken from the table on screen.
void DialogueCorrectionsCloture::copierCsv()
{
    auto service = service_;
    const qint64 id = sessionId_;
    const MessagerToast messager = MessagerToast::depuisContexte(this);
    executerAsync(
        this, [service, id] { return service->exporterHistoriqueCsv(id); },
        [messager](const QString& csv) {
            QApplication::clipboard()->setText(csv);
            messager.afficher({traduire(QStringLiteral("Historique copié au format CSV (à coller dans Excel)."))});
        },
        [messager](std::exception_ptr e) { messager.afficher({texteErreur(e), messager.couleurErreur()}); });
}
