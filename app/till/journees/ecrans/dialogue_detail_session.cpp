/*
 * Shows one till session, with its figures on the left and its movements on the right.
 * chargerDetailSession reads the session, its movements and its sales breakdown in one task,
 * stores them in members, and afficher builds a new page from them. Two side dialogs, one to
 * justify the gap and one for corrections, lead back to chargerDetailSession, so the figures are
 * read again instead of being adjusted on screen. Amounts and balances come ready from the
 * service; this code only picks signs, colours and which rows to show.
 */
#include "till/journees/ecrans/dialogue_detail_session.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "till/journees/ecrans/dialogue_corrections_cloture.h"
#include "till/journees/ecrans/lecture_ecran.h"
#include "till/journees/services/service_sessions_caisse.h"
#include "kit/libelles_paiement.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Carries the three results out of the read as one value, so the members are replaced together or,
// if a read throws, not by that read at all.
struct Detail {
    SessionBrouillard session;
    QList<MouvementCaisse> mouvements;
    QList<RepartitionMode> repartition;
};

// The row is named after its label, so its object name follows the display language, while the
// amount inside is always called "valeur". The caller chooses the sign of montant; nothing is
// inverted here.
QWidget* ligneChiffre(const QString& libelle, double montant, bool gras = false)
{
    auto* w = new QWidget;
    w->setObjectName(libelle);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 2, 0, 2);
    auto* l = new QLabel(libelle);
    auto* v = new QLabel(formaterMontant(montant));
    v->setObjectName(QStringLiteral("valeur"));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (gras) {
        definirRoleTexte(l, "gras");
        definirRoleTexte(v, "gras");
    }
    h->addWidget(l, 1);
    h->addWidget(v);
    return w;
}

// The horizontal form relies on the "role" property alone for its look. The vertical one adds its
// own style sheet, which takes precedence over the application's, to fix the width at 1 px and let
// the line grow in height.
QFrame* trait(bool vertical = false)
{
    auto* t = new QFrame;
    t->setProperty("role", "separateur");
    if (vertical) {
        t->setFrameShape(QFrame::VLine);
        t->setStyleSheet(QStringLiteral("min-width: 1px; max-width: 1px; min-height: 0; max-height: 16777215px;"));
    }
    return t;
}

} // namespace

// Starts the read at once. Until it succeeds session_ is empty, the waiting page shows and the
// window keeps its general title.
DialogueDetailSession::DialogueDetailSession(std::shared_ptr<ServiceBrouillardCaisse> service, qint64 sessionId, bool peutGerer,
                                             QWidget* parent)
    : QDialog(parent), service_(std::move(service)), sessionId_(sessionId), peutGerer_(peutGerer)
{
    setObjectName(QStringLiteral("dialogueDetailSession"));
    setWindowTitle(traduire(QStringLiteral("Session")));
    auto* v = new QVBoxLayout(this);
    pile_ = new QStackedWidget;
    pile_->addWidget(creerPageAttente(pile_));
    v->addWidget(pile_, 1);
    auto* boutons = new QDialogButtonBox;
    auto* fermer = boutons->addButton(traduire(QStringLiteral("Fermer")), QDialogButtonBox::RejectRole);
    fermer->setObjectName(QStringLiteral("fermer"));
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    v->addWidget(boutons);
    resize(900, 540);
    chargerDetailSession();
}

// Also called after a justification attempt and whenever the corrections dialog closes. The
// figures shown are therefore the stored ones, not values patched locally.
void DialogueDetailSession::chargerDetailSession()
{
    lecture_.enCours = true;
    // The task works on copies of the service pointer and the id, so it does not reach into the
    // dialog while reading.
    auto service = service_;
    const qint64 id = sessionId_;
    lireEnArrierePlan(
        this, lecture_,
        [service, id] {
            Detail d;
            d.session = service->lireSession(id);
            d.mouvements = service->mouvementsSession(id);
            d.repartition = service->repartitionVentesSession(id);
            return d;
        },
        [this](Detail d) {
            session_ = std::move(d.session);
            mouvements_ = std::move(d.mouvements);
            repartition_ = std::move(d.repartition);
        },
        [this] { afficher(); });
}

// Rebuilds both columns from the members on each call; no widget of the previous page is updated
// in place.
void DialogueDetailSession::afficher()
{
    if (remplacerParErreur(pile_, contenu_, lecture_))
        return;
    // session_ has no value before a first successful read, and the code below dereferences it.
    if (!session_)
        return;
    // Both references point into session_, which the next read overwrites. The button handlers
    // therefore capture nothing from them.
    const SessionBrouillard& s = *session_;
    const SyntheseCaisseSession& y = s.synthese;
    // Without a number the id is used: session 12 is titled "Session #12". A missing seller leaves
    // the place empty.
    setWindowTitle(traduire(QStringLiteral("Session ")) + s.numero.value_or(u'#' + QString::number(s.id)) + QStringLiteral(" — ")
                   + s.vendeur.value_or(QString()) + QStringLiteral(" (") + traduire(libelleStatutCaisse(s.statut.value_or(QString()))) + u')');

    auto* gauche = new QWidget;
    gauche->setObjectName(QStringLiteral("chiffres"));
    auto* g = new QVBoxLayout(gauche);
    g->addWidget(ligneChiffre(traduire(QStringLiteral("Fond d'ouverture")), y.fondOuverture));
    g->addWidget(ligneChiffre(traduire(QStringLiteral("Ventes en espèces")), y.ventesEspeces));
    g->addWidget(ligneChiffre(traduire(QStringLiteral("Ventes électroniques")), y.ventesElectroniques));
    g->addWidget(ligneChiffre(traduire(QStringLiteral("Ventes à crédit")), y.ventesCredit));
    g->addWidget(ligneChiffre(traduire(QStringLiteral("Chiffre d'affaires")), y.chiffreAffaires, true));
    g->addWidget(trait());
    g->addWidget(ligneChiffre(traduire(QStringLiteral("Créances encaissées (espèces)")), y.creancesEspeces));
    g->addWidget(ligneChiffre(traduire(QStringLiteral("Créances encaissées (autres)")), y.creancesAutres));
    // Outgoing money is negated for display only, so a payment of 500 reads as -500. The
    // theoretical balance further down is taken from the synthesis and is not the sum of these
    // rows.
    g->addWidget(ligneChiffre(traduire(QStringLiteral("Fournisseurs payés (espèces)")), -y.fournisseursEspeces));
    g->addWidget(ligneChiffre(traduire(QStringLiteral("Fournisseurs payés (autres)")), -y.fournisseursAutres));
    g->addWidget(ligneChiffre(traduire(QStringLiteral("Versements")), -y.versements));
    // Refunds and cancelled supplier payments take a row only when there are some, whereas the
    // rows above stay even at 0. The cancelled payments keep their positive sign because that cash
    // comes back into the till.
    if (y.remboursements != 0)
        g->addWidget(ligneChiffre(traduire(QStringLiteral("Remboursements (espèces)")), -y.remboursements));
    if (y.retoursFournisseurs != 0)
        g->addWidget(ligneChiffre(traduire(QStringLiteral("Paiements fournisseurs annulés (espèces)")), y.retoursFournisseurs));
    g->addWidget(trait());
    g->addWidget(ligneChiffre(traduire(QStringLiteral("Solde théorique")), y.soldeTheorique, true));
    // The declared amount and the gap exist only once the session is closed. A missing value is
    // shown as 0.
    if (y.estFermee) {
        g->addWidget(ligneChiffre(traduire(QStringLiteral("Solde déclaré")), y.soldeDeclare.value_or(0)));
        g->addWidget(ligneChiffre(traduire(QStringLiteral("Écart")), y.ecart.value_or(0), true));
        const QString motif = s.motifEcart.value_or(QString());
        if (!motif.isEmpty()) {
            auto* j = new QLabel(traduire(QStringLiteral("Justification : ")) + motif);
            j->setObjectName(QStringLiteral("justification"));
            j->setWordWrap(true);
            g->addWidget(j);
        }
        // abs covers both a shortage and a surplus. The threshold sits just under one hundredth: a
        // gap of 0.01 offers the button, while a rounding remainder such as 0.0000001 does not.
        if (peutGerer_ && std::abs(y.ecart.value_or(0)) > 0.009) {
            auto* b = new QPushButton(motif.isEmpty() ? traduire(QStringLiteral("Justifier l'écart"))
                                                      : traduire(QStringLiteral("Modifier la justification")));
            b->setObjectName(QStringLiteral("justifier"));
            definirRoleBouton(b, RoleBouton::Contour);
            connect(b, &QPushButton::clicked, this, &DialogueDetailSession::demanderJustificationEcart);
            g->addWidget(b);
        }
    }
    // Compares the raw status, not the translated label used in the title, so the display language
    // has no effect. A session without a status does not match.
    if (s.statut == QStringLiteral("Fermer")
        && aLeDroitCourant(QStringLiteral("caisse.regularisation.view|caisse.regularisation.demander|caisse.regularisation.approuver"))) {
        auto* b = new QPushButton(iconeKit(IconeKit::Actualiser), traduire(QStringLiteral("Corriger la déclaration / historique")));
        b->setObjectName(QStringLiteral("corrections"));
        definirRoleBouton(b, RoleBouton::Contour);
        connect(b, &QPushButton::clicked, this, &DialogueDetailSession::ouvrirCorrections);
        g->addWidget(b);
    }
    g->addWidget(trait());
    auto* titreRep = new QLabel(traduire(QStringLiteral("Répartition du CA")));
    definirRoleTexte(titreRep, "gras");
    g->addWidget(titreRep);
    // The count of sales goes into the label, as in "X (3)", and therefore into the row's object
    // name. The property marks these rows in a way that does not change with mode, count or
    // language.
    for (const RepartitionMode& r : repartition_) {
        auto* w = ligneChiffre(libelleModePaiement(r.mode) + QStringLiteral(" (") + QString::number(r.nombre) + u')', r.montant);
        w->setProperty("repartition", true);
        g->addWidget(w);
    }
    // The stretch takes the spare height and keeps the rows packed at the top.
    g->addStretch(1);
    auto* defileGauche = new QScrollArea;
    defileGauche->setWidgetResizable(true);
    defileGauche->setFrameShape(QFrame::NoFrame);
    defileGauche->setWidget(gauche);
    // The figures keep this width; the movements take whatever is left, through the stretch factor
    // given when contenu_ is assembled.
    defileGauche->setFixedWidth(300);

    auto* droite = new QWidget;
    droite->setObjectName(QStringLiteral("mouvements"));
    auto* d = new QVBoxLayout(droite);
    if (mouvements_.isEmpty()) {
        auto* vide = new QLabel(traduire(QStringLiteral("Aucun mouvement.")));
        vide->setObjectName(QStringLiteral("aucunMouvement"));
        definirRoleTexte(vide, "secondaire");
        d->addWidget(vide);
    }
    for (const MouvementCaisse& m : mouvements_) {
        // Anything other than "encaissement" is treated as money going out. This one test drives
        // the colour, the arrow and the sign, so the three always agree.
        const bool entree = m.sens == QLatin1String("encaissement");
        const QColor couleur = entree ? couleurSucces() : couleurErreur();
        auto* ligne = new QWidget;
        auto* h = new QHBoxLayout(ligne);
        h->setContentsMargins(0, 4, 0, 4);
        auto* icone = new QLabel;
        // Incoming money gets an arrow pointing down and left, outgoing money one pointing up and
        // right. SVG's y axis runs downwards, so the line from 17,7 to 7,17 descends.
        icone->setPixmap(iconeTraces(entree ? QByteArray(R"(<path d="M17 7L7 17M7 9v8h8"/>)")
                                            : QByteArray(R"(<path d="M7 17L17 7M9 7h8v8"/>)"), couleur).pixmap(20, 20));
        h->addWidget(icone);
        auto* textes = new QVBoxLayout;
        auto* titre = new QLabel(traduire(m.libelle) + u' ' + m.reference + QStringLiteral("  —  ") + traduire(m.tiers));
        auto* sous = new QLabel(formaterMoment(m.date.value_or(QString())) + QStringLiteral("  •  ") + texteModesMouvement(m)
                                + QStringLiteral("  •  ") + m.utilisateur);
        definirRoleTexte(sous, "secondaire");
        textes->addWidget(titre);
        textes->addWidget(sous);
        // A sale or payment cancelled after closing stays in the list with its amount and gets an
        // extra line. That line names the refunding session when one is known.
        if (m.annuleeApresCloture) {
            auto* annulation = new QLabel(m.sessionRemboursement ? traduire(QStringLiteral("Annulée après la clôture, remboursée par la "
                                                                                           "session ")) + *m.sessionRemboursement
                                                                 : traduire(QStringLiteral("Annulée après la clôture")));
            annulation->setObjectName(QStringLiteral("annulation"));
            definirRoleTexte(annulation, "secondaire");
            textes->addWidget(annulation);
        }
        h->addLayout(textes, 1);
        auto* montants = new QVBoxLayout;
        // The parentheses are needed because + binds tighter than ?:. An amount of 250 shows as
        // +250 or -250.
        auto* montant = new QLabel((entree ? u'+' : u'-') + formaterMontant(m.montant));
        montant->setObjectName(QStringLiteral("montant"));
        montant->setAlignment(Qt::AlignRight);
        montant->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(couleur.name()));
        // The balance comes with the movement and is not accumulated in this loop, so reordering
        // the rows would not recompute it.
        auto* solde = new QLabel(traduire(QStringLiteral("solde ")) + formaterMontant(m.solde));
        solde->setObjectName(QStringLiteral("solde"));
        solde->setAlignment(Qt::AlignRight);
        definirRoleTexte(solde, "petit");
        montants->addWidget(montant);
        montants->addWidget(solde);
        h->addLayout(montants);
        d->addWidget(ligne);
    }
    d->addStretch(1);
    auto* defileDroite = new QScrollArea;
    defileDroite->setWidgetResizable(true);
    defileDroite->setFrameShape(QFrame::NoFrame);
    defileDroite->setWidget(droite);

    contenu_ = new QWidget;
    auto* h = new QHBoxLayout(contenu_);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(defileGauche);
    h->addWidget(trait(true));
    h->addWidget(defileDroite, 1);
    // The page joins the stack only once complete, and it has to be made current, since adding it
    // leaves the previous page in front.
    pile_->addWidget(contenu_);
    pile_->setCurrentWidget(contenu_);
}

// Returns as soon as the dialog is open. Saving happens in the accepted handler, and cancelling
// sends nothing.
void DialogueDetailSession::demanderJustificationEcart()
{
    auto* dialogue = new DialogueAlerte(this);
    dialogue->setObjectName(QStringLiteral("dialogueJustification"));
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->definirTitre(traduire(QStringLiteral("Justifier l'écart")));
    auto* contenu = new QWidget;
    auto* v = new QVBoxLayout(contenu);
    v->addWidget(new QLabel(traduire(QStringLiteral("Motif (5 caractères minimum) *"))));
    auto* champ = new QPlainTextEdit;
    champ->setObjectName(QStringLiteral("motif"));
    champ->setFixedWidth(420);
    // Three lines of text in the current font plus 16 px of margin: a line spacing of 17 gives 67.
    champ->setFixedHeight(champ->fontMetrics().lineSpacing() * 3 + 16);
    v->addWidget(champ);
    dialogue->definirContenu(contenu);
    auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")));
    definirRoleBouton(annuler, RoleBouton::Texte);
    auto* enregistrer = new QPushButton(traduire(QStringLiteral("Enregistrer")));
    enregistrer->setObjectName(QStringLiteral("enregistrer"));
    definirRoleBouton(enregistrer, RoleBouton::Plein);
    dialogue->definirActions({annuler, enregistrer});
    connect(annuler, &QPushButton::clicked, dialogue, &QDialog::reject);
    connect(enregistrer, &QPushButton::clicked, dialogue, &QDialog::accept);
    connect(dialogue, &QDialog::accepted, this, [this, champ] {
        // The text is copied before the background call, since the dialog and its field are
        // deleted after closing and may be gone by the time the task runs.
        const QString motif = champ->toPlainText();
        auto service = service_;
        const qint64 id = sessionId_;
        const MessagerToast messager = MessagerToast::depuisContexte(this);
        // justifierEcart returns the message to show, and an exception from it becomes an error
        // toast. Both outcomes reload, so the justification on the page is the one the service
        // holds.
        executerAsync(
            this, [service, id, motif] { return service->justifierEcart(id, motif); },
            [this, messager](const QString& m) {
                messager.afficher({m});
                chargerDetailSession();
            },
            [this, messager](std::exception_ptr e) {
                messager.afficher({texteErreur(e), messager.couleurErreur()});
                chargerDetailSession();
            });
    });
    champ->setFocus();
    dialogue->open();
}

// The corrections dialog works on the same database but creates a service of its own, so changes
// made there reach this page only by reading again.
void DialogueDetailSession::ouvrirCorrections()
{
    auto* d = new DialogueCorrectionsCloture(service_->base(), sessionId_, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // finished and not accepted, because the Fermer button of that dialog rejects. The reload runs
    // however it is closed, even if nothing was changed.
    connect(d, &QDialog::finished, this, [this] { chargerDetailSession(); });
    d->open();
}
