// The till screen's frame: its set-up, the rights and messages, the reload and the runner every action goes
// through, the shortcuts' priority and the activity it notes, navigation, language and the calculator.

#include "till/ecrans/ecran_caisse.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/langue_interface.h"
#include "core/langue/traduction.h"
#include "core/session/etat_session.h"
#include "till/ecrans/dialogues_caisse.h"
#include "till/ecrans/ecran_caisse_outils.h"
#include "till/services/etat_caisse.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

using namespace outils_ecran_caisse;

namespace {

// Carries the outcome of one action from the worker to the callbacks in executerEtMontrer. Either
// choix is set and donnees stays unread, or donnees holds the state to show, with a message or an
// erreur beside it.
struct ResultatAction {
    std::optional<QString> message;
    std::exception_ptr erreur;
    std::optional<ChoixAvantAjout> choix; // nothing was done: the dialogs come first
    EtatCaisse donnees;
};

} // namespace

EcranCaisse::EcranCaisse(BaseDonnees& base, OptionsEcranCaisse options, QWidget* parent)
    : QWidget(parent), base_(base), options_(std::move(options)), panier_(base)
{
    setObjectName(QStringLiteral("ecranCaisse"));
    derniereActivite_ = QDateTime::currentDateTimeUtc();
    construire();
    qApp->installEventFilter(this);
    // Both calls wait for the event loop, so they run after the constructor has returned. With the
    // screen as context, they are dropped if it is destroyed first.
    QTimer::singleShot(0, this, [this] {
        initialiserVerrou();
        demarrerScannerDistant();
    });
}

EcranCaisse::~EcranCaisse()
{
    qApp->removeEventFilter(this);
    disconnect(abonnementScanner_);
}

bool EcranCaisse::aLeDroit(const QString& droit) const
{
    return aLeDroitCourant(droit);
}

bool EcranCaisse::exigerDroit(const QString& droit)
{
    if (aLeDroit(droit))
        return true;
    message(traduire(QStringLiteral("Permission refusée : ")) + droit, true);
    return false;
}

bool EcranCaisse::exigerVenteEnCours()
{
    if (vente_.id != 0)
        return true;
    message(traduire(QStringLiteral("Aucune vente en cours trouvée !")), true);
    return false;
}

void EcranCaisse::message(const QString& texte, bool erreur)
{
    afficherMessageEcran(this, texte, erreur);
}

bool EcranCaisse::eventFilter(QObject* objet, QEvent* e)
{
    const QEvent::Type t = e->type();
    // The till's shortcuts win over a field's own binding (Ctrl+E is "end of line" in a line edit).
    if (t == QEvent::ShortcutOverride) {
        // The application-wide filter also sees objects that are not widgets, hence the cast.
        // isAncestorOf stops at window borders, so a dialog opened over the till keeps its own key
        // bindings.
        auto* w = qobject_cast<QWidget*>(objet);
        const auto* touche = static_cast<QKeyEvent*>(e);
        if (w && isAncestorOf(w) && raccourcis_.contains(QKeySequence(touche->keyCombination()))) {
            // Swallowing the event keeps the field from accepting the override; the key then goes
            // on to the shortcut system instead of being typed.
            e->ignore();
            return true;
        }
    }
    // A mouse merely passing over the till is not activity; a move counts only with a button held.
    if (t == QEvent::KeyPress || t == QEvent::MouseButtonPress
        || (t == QEvent::MouseMove && static_cast<QMouseEvent*>(e)->buttons() != Qt::NoButton)) {
        auto* w = qobject_cast<QWidget*>(objet);
        if (w && (w == this || isAncestorOf(w)))
            noterActivite();
    }
    return QWidget::eventFilter(objet, e);
}

void EcranCaisse::prendre(const EtatCaisse& d)
{
    session_ = d.session;
    // A cart emptied takes its payment with it: the next sale starts with no cash typed.
    const bool panierVide = !vente_.lignes.isEmpty() && d.vente.lignes.isEmpty();
    // panierVide compares the old cart with the new one, so it is worked out before this
    // assignment: going from 2 lines to 0 resets the payment, going from 0 to 0 keeps what was
    // typed.
    vente_ = d.vente;
    if (panierVide)
        reinitialiserPaiement();
    fonctionnalites_ = d.fonctionnalites;
    enAttente_ = d.enAttente;
    contextes_ = d.contextes;
    serveurs_ = d.serveurs;
    contexteEpingle_ = d.defauts.contexteEpingle;
    serveurEpingle_ = d.defauts.serveurEpingle;
    // A sale keeps its own context and server; without one, the pinned defaults.
    if (vente_.id != 0) {
        contexteVenteId_ = d.contexteVente;
        serveurId_ = d.serveurVente;
    } else {
        if (d.defauts.contexteEpingle)
            contexteVenteId_ = d.defauts.contexteVenteId;
        if (d.defauts.serveurEpingle)
            serveurId_ = d.defauts.serveurId;
    }
    chargement_ = false;
}

void EcranCaisse::recharger()
{
    BaseDonnees* base = &base_;
    executerAsync(
        this, [base] { return lireEtatCaisse(*base); },
        [this](const EtatCaisse& d) {
            prendre(d);
            appliquer();
            // The focus is left alone while a modal dialog is up, since this reload may finish
            // behind one.
            if (champCode_->isVisible() && champCode_->isEnabled() && !QApplication::activeModalWidget())
                champCode_->setFocus();
            Q_EMIT recharge();
            viderFileTelephone();
        },
        [this](std::exception_ptr e) {
            // Leaves the loading page even on failure: with no session read yet, appliquer shows
            // the page whose callback calls recharger again.
            chargement_ = false;
            appliquer();
            message(traduire(QStringLiteral("Lecture impossible : ")) + texteBrutErreur(e), true);
            Q_EMIT recharge();
        });
}

void EcranCaisse::executerEtRecharger(Action action, std::function<void()> apres)
{
    // The wrapper ignores the state slot, so it stays empty and the runner reads the state itself.
    executerEtMontrer([action = std::move(action)](std::optional<EtatCaisse>&) { return action(); }, std::move(apres));
}

void EcranCaisse::executerEtMontrer(ActionEtat action, std::function<void()> apres)
{
    // An action asked for while another runs is dropped, and its apres is not called.
    if (occupe_)
        return;
    occupe_ = true;
    BaseDonnees* base = &base_;
    // The action and the reload's reads (one message) run in one round on the worker, the busy state shown meanwhile.
    executerAsync(
        this,
        [base, action] {
            ResultatAction r;
            std::optional<EtatCaisse> etat;
            try {
                r.message = action(etat);
            } catch (const ChoixAvantAjout& c) {
                r.choix = c;
                return r;
            } catch (...) {
                // The error travels in the result instead of leaving the worker, so the state is
                // still read and shown with the message.
                r.erreur = std::current_exception();
                // A state read inside an action that then threw may hold changes that were not
                // kept, so it is read again.
                etat.reset();
            }
            r.donnees = etat ? std::move(*etat) : lireEtatCaisse(*base);
            return r;
        },
        [this, apres](const ResultatAction& r) {
            if (r.choix) {
                // Still busy until the dialogs hand the add over.
                choisirUniteVente(r.choix->code, r.choix->unites, r.choix->complements.groupes, r.choix->complements.libelle);
                return;
            }
            // Cleared before appliquer, which enables the controls again; a disabled code field
            // could not take the focus below.
            occupe_ = false;
            if (r.erreur)
                message(texteErreur(r.erreur), true);
            else if (r.message)
                message(*r.message);
            prendre(r.donnees);
            appliquer();
            champCode_->setFocus();
            champActif_ = champCode_;
            // Runs after a failed action too, once the fresh state is shown, but not when the
            // dialogs take over or the state read itself fails.
            if (apres)
                apres();
            Q_EMIT recharge();
            viderFileTelephone();
        },
        [this](std::exception_ptr e) {
            occupe_ = false;
            appliquer();
            message(traduire(QStringLiteral("Lecture impossible : ")) + texteBrutErreur(e), true);
            champCode_->setFocus();
            Q_EMIT recharge();
            viderFileTelephone();
        });
    // With occupe_ set, this call greys the controls while the worker runs.
    appliquer();
}

void EcranCaisse::ouvrirCalculatrice()
{
    auto* d = new DialogueCalculatrice(this);
    connect(d, &QDialog::finished, this, [this] {
        if (champCode_->isEnabled())
            champCode_->setFocus();
    });
    d->open();
}

void EcranCaisse::choisirLangue(const QString& code)
{
    // Nothing is redrawn here: the rebuild follows from the changee signal connected in
    // construire.
    LangueInterface::instance().changer(code);
}

void EcranCaisse::definirNavigation(std::function<bool(const QString&)> naviguer)
{
    options_.naviguer = std::move(naviguer);
    if (!chargement_)
        appliquer();
}

void EcranCaisse::naviguer(const QString& cle)
{
    if (options_.naviguer)
        options_.naviguer(cle);
}
