// The dialogs that stand alone: the customer's choice and the password entry. Each family of the others has
// its own source (dialogues_caisse_*.cpp); what they share is in dialogues_caisse_outils.h.

#include "till/ecrans/dialogues_caisse.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "core/session/etat_session.h"
#include "kit/composants/style_application.h"
#include "till/ecrans/dialogues_caisse_outils.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace outils_dialogues_caisse;

// --- Customer ---

DialogueChoixClient::DialogueChoixClient(BaseDonnees& base, QWidget* parent) : DialogueAlerte(parent)
{
    preparerAlerte(this, "dialogueChoixClient", traduire(QStringLiteral("Choisir un client")));
    auto* corps = new QWidget(this);
    auto* l = new QVBoxLayout(corps);
    auto* champ = new QLineEdit(corps);
    champ->setPlaceholderText(traduire(QStringLiteral("Nom ou code client")));
    auto* liste = new QListWidget(corps);
    liste->setMinimumSize(420, 260);
    l->addWidget(champ);
    l->addWidget(liste);
    definirContenu(corps);
    auto* annuler = bouton(this, traduire(QStringLiteral("Annuler")), RoleBouton::Texte);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    definirActions({annuler});
    // The worker's lambda outlives this constructor, so it captures a pointer by value; the
    // database must still exist while a load runs.
    BaseDonnees* b = &base;
    // The text is read here, on the UI thread, and copied: the worker must not touch the widgets.
    auto charger = [this, b, champ, liste] {
        const QString t = champ->text();
        executerAsync(
            this, [b, t] { return listerClientsCaisse(*b, t); },
            [this, liste, t](const QList<ClientCaisse>& c) {
                // The rows are added in the order of `clients_`, so a row's number is also its
                // client's index. The activation handler relies on this.
                clients_ = c;
                liste->clear();
                for (const ClientCaisse& x : c)
                    liste->addItem(x.nom + (x.codeClient.isEmpty() ? QString() : QStringLiteral("  (") + x.codeClient + u')'));
                // Only a blank search that finds nothing shows this advice, since it means there
                // is no customer to list. A typed search without a match leaves the list empty.
                if (c.isEmpty() && t.trimmed().isEmpty())
                    liste->addItem(traduire(QStringLiteral("Aucun client enregistré : créez-en un dans Paramètres → Clients.")));
            },
            [liste](std::exception_ptr e) { liste->addItem(texteErreur(e)); });
    };
    connect(champ, &QLineEdit::textChanged, this, charger);
    connect(liste, &QListWidget::itemActivated, this, [this, liste] {
        const int r = liste->currentRow();
        // Rows that are not customers can be activated too: the advice sits at row 0 while
        // `clients_` is empty, so 0 >= 0 returns here.
        if (r < 0 || r >= clients_.size())
            return;
        // Emitted before accept(), so the receiver has the customer before the dialog finishes.
        Q_EMIT clientChoisi(clients_.at(r));
        accept();
    });
    // Nothing has been typed yet, so textChanged has not fired: this call does the first load.
    charger();
    champ->setFocus();
}
// --- Password ---

DialogueMotDePasse::DialogueMotDePasse(const QString& titre, const QString& action, bool bloquant, QWidget* parent)
    : DialogueAlerte(parent), bloquant_(bloquant)
{
    // Closing destroys the dialog, so code that runs later must hold it through a QPointer, as
    // dialogueDeverrouillage does.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    definirTitre(titre);
    // This removes only the title bar's button; the system can still ask the window to close,
    // which closeEvent handles.
    if (bloquant)
        setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* corps = new QWidget(this);
    auto* l = new QVBoxLayout(corps);
    texte_ = new QLabel(corps);
    texte_->setWordWrap(true);
    texte_->hide();
    auto* libelle = new QLabel(traduire(QStringLiteral("Mot de passe")), corps);
    champ_ = new QLineEdit(corps);
    champ_->setObjectName(QStringLiteral("motDePasse"));
    champ_->setEchoMode(QLineEdit::Password);
    erreur_ = new QLabel(corps);
    erreur_->setObjectName(QStringLiteral("erreurMotDePasse"));
    erreur_->setStyleSheet(QStringLiteral("color: %1;").arg(couleurErreur().name()));
    erreur_->hide();
    l->addWidget(texte_);
    l->addWidget(libelle);
    l->addWidget(champ_);
    l->addWidget(erreur_);
    corps->setMinimumWidth(360);
    definirContenu(corps);
    bouton_ = bouton(this, action, RoleBouton::Plein, "validerMotDePasse");
    // The dialog checks nothing itself: it hands over the text as typed, and the receiver answers
    // through definirErreur or by closing it.
    connect(bouton_, &QPushButton::clicked, this, [this] { Q_EMIT valide(champ_->text()); });
    // An error disappears at the next edit, so it does not linger over a new attempt.
    connect(champ_, &QLineEdit::textChanged, erreur_, &QLabel::hide);
    if (bloquant) {
        // Enter goes through the button rather than emitting directly: click() does nothing on a
        // disabled button, so Enter is also inert while definirOccupe(true) holds.
        connect(champ_, &QLineEdit::returnPressed, bouton_, &QPushButton::click);
        definirActions({bouton_});
    } else {
        auto* annuler = bouton(this, traduire(QStringLiteral("Annuler")), RoleBouton::Texte);
        connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
        definirActions({annuler, bouton_});
    }
    champ_->setFocus();
}

void DialogueMotDePasse::definirTexte(const QString& texte)
{
    texte_->setText(texte);
    texte_->setVisible(!texte.isEmpty());
}

void DialogueMotDePasse::definirErreur(const QString& texte)
{
    erreur_->setText(texte);
    erreur_->show();
    champ_->setFocus();
}

// Only the button is disabled; the field stays editable. Receivers of `valide` can read the flag
// through occupe().
void DialogueMotDePasse::definirOccupe(bool occupe)
{
    occupe_ = occupe;
    bouton_->setEnabled(!occupe);
}

// QDialog sends Escape here. While "libre" has not been set, property() returns an invalid value
// that reads as false, so a blocking dialog stays open.
void DialogueMotDePasse::reject()
{
    if (!bloquant_ || property("libre").toBool())
        DialogueAlerte::reject();
}

// Guarded like reject(), so a stray accept() cannot open the way out: "libre" must be set first.
void DialogueMotDePasse::accept()
{
    if (!bloquant_ || property("libre").toBool())
        DialogueAlerte::accept();
}

void DialogueMotDePasse::closeEvent(QCloseEvent* e)
{
    // An ignored close event leaves the window open.
    if (bloquant_ && !property("libre").toBool())
        e->ignore();
    else
        DialogueAlerte::closeEvent(e);
}

DialogueMotDePasse* dialogueDeverrouillage(QWidget* ecran, std::function<void(const QString&)> deverrouiller)
{
    const auto u = EtatSession::instance().utilisateur();
    auto* d = new DialogueMotDePasse(traduire(QStringLiteral("Caisse verrouillée")), traduire(QStringLiteral("Déverrouiller")),
                                     true, ecran);
    d->setObjectName(QStringLiteral("dialogueDeverrouillage"));
    d->definirTexte(traduire(QStringLiteral("Session de ")) + (u ? u->nomComplet() : QString())
                    + traduire(QStringLiteral(". Saisissez votre mot de passe pour continuer.")));
    // `ecran` is the connection's context, so the handler goes away with the screen. The lambda
    // keeps its own copy of `deverrouiller`.
    QObject::connect(d, &DialogueMotDePasse::valide, ecran, [ecran, d, deverrouiller](const QString& mot) {
        // One attempt at a time: a password sent while another is being checked is dropped.
        if (d->occupe())
            return;
        d->definirOccupe(true);
        // The dialog may be destroyed while the worker runs; the guard then becomes null and both
        // callbacks do nothing.
        QPointer<DialogueMotDePasse> garde(d);
        executerAsync(
            ecran, [deverrouiller, mot] { deverrouiller(mot); },
            [garde] {
                if (garde) {
                    // Must come before accept(), which would otherwise return without closing this
                    // blocking dialog.
                    garde->setProperty("libre", true);
                    garde->accept();
                }
            },
            [garde](std::exception_ptr e) {
                if (!garde)
                    return;
                // The button is enabled again before the refusal is shown, so the user can retry
                // in the same dialog.
                garde->definirOccupe(false);
                garde->definirErreur(texteErreur(e));
            });
    });
    return d;
}
