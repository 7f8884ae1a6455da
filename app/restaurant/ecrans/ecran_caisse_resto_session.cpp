// The restaurant till's gate and session: opening, closing and the lock guard.

#include "restaurant/ecrans/ecran_caisse_resto.h"

#include "accounting/ecrans/outils_ecrans_comptables.h"
#include "catalogue/services/service_complements.h"
#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/langue_interface.h"
#include "core/langue/traduction.h"
#include "core/session/etat_session.h"
#include "core/session/stockage_securise.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/menu_langue.h"
#include "kit/composants/retour_coquille.h"
#include "kit/composants/style_application.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/documents/resultat_rapport.h"
#include "restaurant/ecrans/ecran_commandes_clients.h"
#include "restaurant/services/service_avoirs_resto.h"
#include "restaurant/services/service_commandes_clients.h"
#include "restaurant/services/service_compositions.h"
#include "restaurant/services/service_tables.h"
#include "restaurant/services/ticket_cuisine_pdf.h"
#include "settings/services/parametres_api.h"
#include "settings/services/service_precommandes.h"
#include "till/ecrans/dialogues_caisse.h"
#include "till/journees/services/service_journees.h"
#include "till/journees/services/service_sessions_caisse.h"
#include "till/services/document_recu.h"
#include "till/services/service_panier_caisse.h"
#include "till/services/service_recu.h"
#include "till/services/service_verrouillage_caisse.h"
#include "restaurant/ecrans/ecran_caisse_resto_outils.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <future>

using namespace ecran_caisse_resto;

// Reads the stored lock state and brings the page's flag and dialog into line with it. Locked
// without a dialog opens one, unlocked with a dialog closes it, and in the other two cases just
// the flag is updated, so repeated calls do not stack dialogs. If the read fails, flag and dialog
// stay as they were, without a message.
void EcranCaisseResto::rafraichirVerrou()
{
    BaseDonnees* b = &base_;
    executerAsync(
        this, [b] { return ServiceVerrouillageCaisse(*b, QStringLiteral("resto")).estVerrouillee(); },
        [this](bool verrou) {
            verrouillee_ = verrou;
            if (verrou && !dialogueVerrou_)
                afficherDialogueDeverrouillage();
            else if (!verrou && dialogueVerrou_) {
                // Set before accept(), so that the property can already be read while the dialog
                // is closing.
                dialogueVerrou_->setProperty("libre", true);
                dialogueVerrou_->accept();
            }
        },
        [](std::exception_ptr) {});
}

// Locks the till once it has been idle long enough. The flag is not set here: the lock is stored
// first, then rafraichirVerrou reads it back and opens the dialog, the same path as a manual lock.
void EcranCaisseResto::verifierInactivite()
{
    // A till already locked, or one without an open session, has nothing to lock.
    if (verrouillee_ || !donnees_.session)
        return;
    // The limit itself counts as idle: with a delay of 300000 ms, 299999 ms returns here and
    // 300000 ms goes on to lock.
    if (derniereActivite_.msecsTo(QDateTime::currentDateTimeUtc()) < delaiInactiviteMs_)
        return;
    BaseDonnees* b = &base_;
    // No password is given, as nobody is there to type one. A failure is silent; the flag stays
    // false, so a later check can try again.
    executerAsync(
        this, [b] { ServiceVerrouillageCaisse(*b, QStringLiteral("resto")).verrouiller(std::nullopt, true); },
        [this] { rafraichirVerrou(); }, [](std::exception_ptr) {});
}

// Locks with a password typed by the user. Unlike the inactivity lock, a failure is shown, since
// someone is waiting for the result.
void EcranCaisseResto::verrouillerManuellement()
{
    auto* d = new DialogueMotDePasse(traduire(QStringLiteral("Verrouiller la session")), traduire(QStringLiteral("Verrouiller")), false,
                                     this);
    d->setObjectName(QStringLiteral("dialogueVerrouiller"));
    connect(d, &DialogueMotDePasse::valide, this, [this, d](const QString& mot) {
        d->accept();
        BaseDonnees* b = &base_;
        // The password is captured by copy because the signal's reference need not last until the
        // work runs.
        executerAsync(
            this, [b, mot] { ServiceVerrouillageCaisse(*b, QStringLiteral("resto")).verrouiller(mot); },
            [this] { rafraichirVerrou(); }, [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
    });
    d->open();
}

void EcranCaisseResto::afficherDialogueDeverrouillage()
{
    BaseDonnees* b = &base_;
    auto* d = dialogueDeverrouillage(this, [b](const QString& mot) {
        ServiceVerrouillageCaisse(*b, QStringLiteral("resto")).deverrouiller(mot);
    });
    d->setAttribute(Qt::WA_DeleteOnClose);
    dialogueVerrou_ = d;
    // Listens to finished and not to accepted, so it covers any way the dialog ends, including the
    // accept() made by rafraichirVerrou when the lock was lifted elsewhere.
    connect(d, &QDialog::finished, this, [this] {
        // Restarts the idle count. With the old time kept, the next inactivity check could find
        // the delay already exceeded and lock the till again straight after it was unlocked.
        derniereActivite_ = QDateTime::currentDateTimeUtc();
        verrouillee_ = false;
        recharger();
    });
    d->open();
}

// Builds the page shown when the user has no open session. It is returned without a parent, so the
// caller takes ownership of it.
QWidget* EcranCaisseResto::construirePorte()
{
    auto* page = new QWidget();
    auto* colonne = colonnePage(page, 12);
    // This stretch of 1 and the closing one of 2 share the spare height one to two: of 300 spare
    // pixels, 100 go above the content and 200 below, which sets it a little above the middle.
    colonne->addStretch(1);
    auto* icone = new QLabel();
    icone->setObjectName(QStringLiteral("iconePorte"));
    icone->setPixmap(iconeRestaurant(paletteCorvelle().primaire).pixmap(72, 72));
    icone->setAlignment(Qt::AlignCenter);
    colonne->addWidget(icone);
    auto* titre = new QLabel(traduire(QStringLiteral("Aucune session de caisse restaurant ouverte pour vous.")));
    QFont f = titre->font();
    f.setPointSize(16);
    f.setBold(true);
    titre->setFont(f);
    titre->setAlignment(Qt::AlignCenter);
    colonne->addWidget(titre);
    auto* ouvrir = bouton(traduire(QStringLiteral("Ouvrir la session")), RoleBouton::Plein, [this] { ouvrirSession(); });
    ouvrir->setObjectName(QStringLiteral("boutonOuvrirSession"));
    // The busy state is read once, while the page is being built.
    ouvrir->setEnabled(!occupe_);
    colonne->addWidget(ouvrir, 0, Qt::AlignHCenter);
    auto* retour = boutonRetourCoquille(this);
    colonne->addWidget(retour, 0, Qt::AlignHCenter);
    // Escape goes back, as from the shop till's gate.
    auto* echap = new QShortcut(QKeySequence(Qt::Key_Escape), page, nullptr, nullptr, Qt::WindowShortcut);
    // Going through the button's click gives Escape the same effect as the button, and no effect
    // while the button is disabled. The shortcut is a child of the page and disappears with it.
    connect(echap, &QShortcut::activated, retour, &QPushButton::click);
    colonne->addStretch(2);
    return page;
}

// Asks for the opening float and opens the session, then reloads the page.
void EcranCaisseResto::ouvrirSession()
{
    auto* d = new DialogueSaisie(QStringLiteral("Ouvrir la session restaurant"), 320, this, QStringLiteral("Ouvrir"));
    d->setObjectName(QStringLiteral("dialogueOuvertureSession"));
    // Typed freely: a text that is not a whole number opens with no float.
    OptionsChamp premier;
    premier.focus = true;
    auto* fond = new ChampSaisie(traduire(QStringLiteral("Fond de caisse")), QStringLiteral("0"), premier);
    fond->setObjectName(QStringLiteral("fondCaisse"));
    d->ajouter(fond);
    // A refusal (a closed day, a session already open) stays with the float typed.
    d->definirChampRefus(fond->saisie());
    BaseDonnees* base = &base_;
    // Saving has two stages: the first closure reads the field and returns a second one that does
    // the database work. The second holds just the amount and the database pointer, so it touches
    // no widget.
    d->ouvrirEnregistrement(
        [base, fond]() -> std::function<QString()> {
            // Not an integer, or negative: no float.
            const qint64 montantFond = std::max<qint64>(0, entierOuNull(fond->texte().trimmed()).value_or(0));
            // A typed " 5000 " gives 5000 once trimmed, while "-200", "abc" and an empty field all
            // give 0.
            return [base, montantFond] {
                ServiceJournees journees(*base);
                return ServiceSessionsCaisse(*base, journees).ouvrirSession(montantFond, QStringLiteral("resto")).message;
            };
        },
        [this] { recharger(); });
}

// Asks for the counted cash and closes the session, in the same two stages as the opening, but
// here a wrong amount is refused and not replaced by zero.
void EcranCaisseResto::ouvrirFermetureSession()
{
    if (!donnees_.session)
        return;
    // A refused closing (an order still open or on hold) keeps the dialog open with the count typed.
    auto* d = new DialogueSaisie(QStringLiteral("Fermer la session restaurant"), 380, this, QStringLiteral("Fermer la session"));
    d->setObjectName(QStringLiteral("dialogueFermetureSession"));
    auto* champ = champSaisie(traduire(QStringLiteral("Montant compté en caisse")), {}, numerique(true));
    champ->setObjectName(QStringLiteral("montantCompte"));
    d->ajouter(champ);
    // The page may be destroyed before the closing completes; the guarded pointer is then null and
    // the reload is skipped.
    QPointer<EcranCaisseResto> garde(this);
    // The session's id is copied when the dialog opens, so the closing targets that session even
    // if donnees_ is reloaded meanwhile.
    d->ouvrirEnregistrement(
        [d, champ, base = &base_, id = donnees_.session->id]() -> std::function<QString()> {
            const double compte = lireDecimalSaisi(champ->texte());
            // Zero is a valid count, for an empty drawer: "0" goes on to the closing, "-50" is
            // refused.
            if (compte < 0) {
                d->refuserChamp(champ->ligne(), traduire(QStringLiteral("Le montant compté en caisse est invalide.")));
                // An empty function, holding no work: the field has just been marked with the
                // reason, and fermerSession is not reached.
                return {};
            }
            return [base, compte, id] {
                ServiceJournees journees(*base);
                return ServiceSessionsCaisse(*base, journees).fermerSession(id, compte).message;
            };
        },
        [garde] {
            if (garde)
                garde->recharger();
        });
}
