// The lock: the inactivity delay, the lock read from the database, locking by hand and the unlock dialog.

#include "till/ecrans/ecran_caisse.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "core/session/etat_session.h"
#include "core/valeurs/service_devise_magasin.h"
#include "settings/services/service_precommandes.h"
#include "till/ecrans/dialogues_caisse.h"
#include "till/services/service_verrouillage_caisse.h"

#include <QLabel>
#include <QTimer>

void EcranCaisse::initialiserVerrou()
{
    // Opening the till never lifts a lock: a locked session asks for the password.
    BaseDonnees* base = &base_;
    // A delay imposed by the options makes the database read pointless, so the work skips it.
    const bool delaiImpose = options_.delaiInactiviteMs.has_value();
    executerAsync(
        this,
        [base, delaiImpose] {
            // These defaults survive a failed read: 30 minutes, FCFA, preorders off. The delay has
            // its own try block, so its failure does not cost the currency; within the second
            // block the currency comes first and is kept if the preorder read throws.
            std::tuple<int, QString, bool> r{30, QStringLiteral("FCFA"), false};
            try {
                if (!delaiImpose)
                    std::get<0>(r) = ServiceVerrouillageCaisse(*base).lireDelaiInactivite();
            } catch (...) {
            }
            try {
                std::get<1>(r) = lireDeviseMagasin(*base);
                std::get<2>(r) = ServicePrecommandes(*base).estActivePour(QStringLiteral("standard"));
            } catch (...) {
            }
            return r;
        },
        [this](const std::tuple<int, QString, bool>& r) {
            // The stored delay is in minutes, the option already in milliseconds: 30 gives 30 *
            // 60000 = 1800000.
            delaiInactiviteMs_ = options_.delaiInactiviteMs.value_or(std::get<0>(r) * 60000);
            // An empty currency leaves the code and its label as they were.
            if (!std::get<1>(r).isEmpty()) {
                codeDevise_ = std::get<1>(r);
                if (devise_)
                    devise_->setText(codeDevise_);
            }
            precommandeActive_ = std::get<2>(r);
            // Connected before recharger() is called below, so that the first recharge signal is
            // not missed. The lock is then read at once rather than after a full interval, and the
            // timers start. The single-shot connection and the null test on minuterieVerrou_ keep
            // later reloads from creating more timers.
            connect(this, &EcranCaisse::recharge, this, [this] {
                if (minuterieVerrou_)
                    return;
                rafraichirVerrou();
                minuterieVerrou_ = new QTimer(this);
                connect(minuterieVerrou_, &QTimer::timeout, this, [this] { rafraichirVerrou(); });
                minuterieVerrou_->start(options_.intervalleVerrouMs);
                minuterieInactivite_ = new QTimer(this);
                connect(minuterieInactivite_, &QTimer::timeout, this, [this] { verifierInactivite(); });
                minuterieInactivite_->start(options_.intervalleInactiviteMs);
            }, Qt::SingleShotConnection);
            recharger();
        },
        [](std::exception_ptr) {});
}

// Brings the screen into line with the lock held in the database, so a lock set or lifted
// elsewhere shows up at the next timer tick. It is also how the locking methods below show their
// result: they write, then call this.
void EcranCaisse::rafraichirVerrou()
{
    BaseDonnees* base = &base_;
    executerAsync(
        this, [base] { return ServiceVerrouillageCaisse(*base).estVerrouillee(); },
        [this](bool verrou) {
            if (verrou != verrouillee_) {
                verrouillee_ = verrou;
                appliquer();
            }
            // A dialog already on screen is kept, so repeated ticks do not stack new ones.
            if (verrou && !dialogueVerrou_)
                afficherDialogueDeverrouillage();
            else if (!verrou && dialogueVerrou_) {
                // Set before accept(), so that the property is already there when the dialog
                // handles its closing.
                dialogueVerrou_->setProperty("libre", true);
                dialogueVerrou_->accept();
            }
        },
        [](std::exception_ptr) {});
}

void EcranCaisse::verifierInactivite()
{
    if (verrouillee_ || !session_)
        return;
    // Both times are in UTC, so a daylight saving change does not count as idle time. With a delay
    // of 1800000 ms, 1799999 ms is still active and 1800000 locks.
    if (derniereActivite_.msecsTo(QDateTime::currentDateTimeUtc()) < delaiInactiviteMs_)
        return;
    BaseDonnees* base = &base_;
    executerAsync(
        this, [base] { ServiceVerrouillageCaisse(*base).verrouiller(std::nullopt, true); },
        [this] { rafraichirVerrou(); }, [](std::exception_ptr) {});
}

void EcranCaisse::verrouillerManuellement()
{
    if (occupe_)
        return;
    auto* d = new DialogueMotDePasse(traduire(QStringLiteral("Verrouiller la session")), traduire(QStringLiteral("Verrouiller")),
                                     false, this);
    d->setObjectName(QStringLiteral("dialogueVerrouiller"));
    connect(d, &DialogueMotDePasse::valide, this, [this, d](const QString& mot) {
        // The dialog closes before the lock is written; the password lives on as a copy in the
        // work's lambda.
        d->accept();
        BaseDonnees* base = &base_;
        executerAsync(
            this, [base, mot] { ServiceVerrouillageCaisse(*base).verrouiller(mot); },
            [this] { rafraichirVerrou(); },
            [this](std::exception_ptr e) {
                bool metier = false;
                const QString t = texteBrutErreur(e, &metier);
                // Only an error flagged as a business one is put before the user.
                if (metier)
                    message(t, true);
            });
    });
    d->open();
}

void EcranCaisse::afficherDialogueDeverrouillage()
{
    BaseDonnees* base = &base_;
    auto* d = dialogueDeverrouillage(this, [base](const QString& mot) { ServiceVerrouillageCaisse(*base).deverrouiller(mot); });
    dialogueVerrou_ = d;
    // finished also follows the accept() made by rafraichirVerrou, so a lock lifted in the
    // database and one lifted in this dialog restore the screen the same way.
    connect(d, &QDialog::finished, this, [this] {
        noterActivite();
        verrouillee_ = false;
        appliquer();
        recharger();
    });
    d->open();
}
