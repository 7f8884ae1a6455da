/*
 * Chooses the page shown from start-up on: checking, database settings, login or main screen. Work
 * that reads the secure storage or connects runs through executerAsync; its callbacks store the
 * result in the fields, then call reconstruire, which derives the page from those fields, the
 * connection and the session's user. The session's change signal leads to the same method, so
 * login and logout need no navigation code. During a change of database the main screen is set
 * aside hidden, to come back if the user cancels. The last two functions load saved settings and
 * tolerate unreadable storage.
 */
#include "core/ecrans/ecran_demarrage.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/base_donnees.h"
#include "core/donnees/dossier_fichiers.h"
#include "core/ecrans/ecran_connexion.h"
#include "core/ecrans/ecran_principal_provisoire.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/session/etat_session.h"
#include "core/session/reprise_demarrage.h"
#include "core/ecrans/formulaire_connexion_base.h"
#include "core/ecrans/indicateur_occupation.h"
#include "core/langue/langue_interface.h"
#include "core/session/stockage_securise.h"
#include "core/langue/traduction.h"

#include <QVBoxLayout>
#include <utility>

namespace {

FabriqueEcranPrincipal& fabriqueEcranPrincipal()
{
    // A local static is built at first use, so a factory can be registered at any point of
    // start-up without depending on the order of global objects.
    static FabriqueEcranPrincipal f;
    return f;
}

QWidget* creerPageVerification(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("pageVerification"));
    auto* mise = new QVBoxLayout(page);
    mise->addStretch(1);
    mise->addWidget(new IndicateurOccupation(36, page), 0, Qt::AlignCenter);
    mise->addStretch(1);
    return page;
}

RepriseDemarrage& repriseDemarrage()
{
    static RepriseDemarrage f;
    return f;
}

// What the background check hands back to the interface thread. No parametres means none were
// saved; erreur blocks the start, while reprise is only a message to show.
struct IssueVerification {
    std::optional<ParametresConnexion> parametres;
    std::optional<QString> erreur;
    std::optional<QString> reprise; // the start-up work's message
};

} // namespace

void definirRepriseDemarrage(RepriseDemarrage reprise)
{
    repriseDemarrage() = std::move(reprise);
}

void definirFabriqueEcranPrincipal(FabriqueEcranPrincipal fabrique)
{
    fabriqueEcranPrincipal() = std::move(fabrique);
}

QWidget* creerEcranPrincipal(const ContexteEcranPrincipal& contexte, QWidget* parent)
{
    // Without a registered factory, or with an empty one, the provisional screen is used.
    if (const FabriqueEcranPrincipal& f = fabriqueEcranPrincipal())
        return f(contexte, parent);
    return new EcranPrincipalProvisoire(contexte, parent);
}

EcranDemarrage::EcranDemarrage(StockageSecurise& stockage, EtatSession& session, BaseDonnees& base, QWidget* parent)
    : QWidget(parent), stockage_(stockage), session_(session), base_(base)
{
    setObjectName(QStringLiteral("ecranDemarrage"));
    auto* mise = new QVBoxLayout(this);
    mise->setContentsMargins(0, 0, 0, 0);
    // Connected before the first check so that no change of the session is missed.
    connect(&session_, &EtatSession::changee, this, &EcranDemarrage::reconstruire);
    verifierConnexionBase();
}

void EcranDemarrage::verifierConnexionBase()
{
    // Set before reconstruire, which otherwise would not choose the checking page.
    verificationEnCours_ = true;
    erreur_.reset();
    reconstruire();
    executerAsync(
        this,
        [&stockage = stockage_, &base = base_, reprise = repriseDemarrage()] {
            IssueVerification r;
            r.parametres = lireParametresConnexion(stockage);
            if (r.parametres) {
                // Caught here rather than left to the failure callback, so that the parameters
                // travel back with the error and the form can be filled with them.
                try {
                    base.connecter(*r.parametres);
                } catch (...) {
                    r.erreur = traduire(QStringLiteral("Connexion à MySQL impossible : "))
                        + texteErreurConnexion(std::current_exception());
                }
            }
            // The start-up work needs a working connection. Its failure becomes a message and does
            // not prevent the login.
            if (!r.erreur && base.estConnectee() && reprise) {
                try {
                    r.reprise = reprise(base);
                } catch (...) {
                    r.reprise = QStringLiteral("Erreur : ") + texteBrutErreur(std::current_exception());
                }
            }
            return r;
        },
        [this](IssueVerification r) {
            parametres_ = std::move(r.parametres);
            erreur_ = std::move(r.erreur);
            // Lowered before the rebuild, otherwise the checking page would stay. The toast comes
            // afterwards, over the page just chosen.
            verificationEnCours_ = false;
            reconstruire();
            if (r.reprise)
                GestionnaireToast::instance().afficher(this, traduire(*r.reprise), TypeToast::avertissement, 15000);
        },
        [this](std::exception_ptr e) {
            erreur_ = QStringLiteral("Connexion à MySQL impossible : ") + texteBrutErreur(e);
            verificationEnCours_ = false;
            reconstruire();
        });
}

void EcranDemarrage::changerBaseDonnees()
{
    executerAsync(
        this, [&stockage = stockage_] { return lireParametresConnexion(stockage); },
        [this](std::optional<ParametresConnexion> p) {
            parametres_ = std::move(p);
            erreur_.reset();
            // Until this flag falls, reconstruire keeps the settings form, whatever the connection
            // and the session say. The main screen stays in place while the saved parameters are
            // read.
            changement_ = true;
            reconstruire();
        },
        [this](std::exception_ptr) {
            // When the saved parameters cannot be read, the form still opens with those already in
            // memory.
            erreur_.reset();
            changement_ = true;
            reconstruire();
        });
}

// The order of the tests is the priority: a requested change first, then a running check, the
// connection, and last the user. For example, connected with no user gives the login page, and the
// same state during a check gives the checking page.
void EcranDemarrage::reconstruire()
{
    Vue vue;
    if (changement_)
        vue = Vue::parametres;
    else if (verificationEnCours_)
        vue = Vue::verification;
    else if (!base_.estConnectee())
        vue = Vue::parametres;
    else if (!session_.utilisateur())
        vue = Vue::connexion;
    else
        vue = Vue::principal;
    // A signal that does not change the view leaves the page as it is, with what was typed in it.
    // A new attempt with the settings form still gets a fresh form, because the checking page
    // comes in between.
    if (courant_ && vue == vue_)
        return;

    QWidget* nouveau = nullptr;
    switch (vue) {
    case Vue::verification:
        nouveau = creerPageVerification(this);
        break;
    case Vue::parametres:
        if (changement_) {
            auto* formulaire = new FormulaireConnexionBase(
                stockage_, base_,
                [this] {
                    // The flag falls before the logout, since a session change arriving with it
                    // still set would keep the settings view. The old main screen belongs to the
                    // former database, so it is discarded.
                    changement_ = false;
                    if (principal_)
                        principal_->deleteLater();
                    session_.deconnecter(); // the journal row is already closed
                    verifierConnexionBase();
                },
                parametres_, erreur_, this);
            // The first callback cancels: the flag falls and the rebuild brings back the main
            // screen set aside. The second lets the form have the session's journal closed, and
            // waits for it.
            formulaire->definirChangement(
                [this] {
                    changement_ = false;
                    reconstruire();
                },
                [&session = session_] { session.fermerJournalEtAttendre(); });
            nouveau = formulaire;
        } else {
            nouveau = new FormulaireConnexionBase(stockage_, base_, [this] { verifierConnexionBase(); }, parametres_, erreur_, this);
        }
        break;
    case Vue::connexion:
        nouveau = new EcranConnexion(session_, this);
        break;
    case Vue::principal:
        if (principal_) {
            nouveau = principal_; // back from the change of database, as it was
            principal_.clear();
        } else {
            nouveau = creerEcranPrincipal(ContexteEcranPrincipal{session_, [this] { changerBaseDonnees(); }}, this);
        }
        break;
    }
    // Any view but the settings ends the wait for a cancel. This covers a session that ended
    // meanwhile: the login page appears and the old main screen goes. When the main screen itself
    // returns, the pointer was cleared above, so it is not deleted.
    if (principal_ && vue != Vue::parametres) {
        principal_->deleteLater();
        principal_.clear();
    }
    if (courant_) {
        layout()->removeWidget(courant_);
        courant_->hide();
        // vue_ still names the page being left here, which is why it is updated only after this
        // block.
        if (vue_ == Vue::principal && changement_)
            principal_ = courant_; // kept for "Annuler"
        else
            courant_->deleteLater(); // may be the sender of what led here
    }
    vue_ = vue;
    courant_ = nouveau;
    layout()->addWidget(nouveau);
    // Needed for a main screen that comes back, as it was hidden explicitly when it was set aside.
    nouveau->show();
    nouveau->setFocus();
}

void lireDossierFichiers(StockageSecurise& stockage)
{
    std::optional<QString> dossier;
    try {
        if (const std::optional<QString> v = stockage.lire(QStringLiteral("dossier_fichiers")))
            dossier = v->trimmed();
    } catch (...) {
    }
    // Called even when nothing was read, so a missing or unreadable value is passed on as no
    // setting.
    definirReglageDossierFichiers(dossier);
}

void lireLangueEnregistree(StockageSecurise& stockage, LangueInterface& langue)
{
    try {
        const std::optional<QString> v = stockage.lire(QStringLiteral("langue"));
        // Only the two known codes are accepted; any other stored text leaves the current
        // language.
        if (v && (*v == QLatin1String("fr") || *v == QLatin1String("en")))
            langue.definirCodeSansNotifier(*v);
    } catch (...) {
    }
    langue.definirCodeSansNotifier(langue.code()); // Qt's own texts follow, French by default
}
