/*
 * Shows the text and signature status of one employment contract and offers the actions on it.
 * Every write goes through executer, which runs it in the background, shows its message and then
 * calls recharger; that stores the document read in document_, and afficher derives the status
 * line, the text and the buttons from it. The actions therefore never update the widgets
 * themselves. Background work receives copies of the service and the contract id, so it touches no
 * member of the dialog.
 */
#include "hr/ecrans/dialogue_contrat_travail.h"

#include "kit/composants/dialogue_saisie.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/formulaire.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/composants/pave_signature.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

DialogueContratTravail::DialogueContratTravail(qint64 contratId, const QString& employe, QWidget* parent, BaseDonnees& base)
    : QDialog(parent), service_(base), contratId_(contratId)
{
    setWindowTitle(traduire(QStringLiteral("Contrat de travail — ")) + employe);
    setModal(true);
    auto* col = new QVBoxLayout(this);
    statut_ = new QLabel();
    statut_->setTextFormat(Qt::PlainText);
    QFont f = statut_->font();
    f.setBold(true);
    statut_->setFont(f);
    col->addWidget(statut_);
    texte_ = new QPlainTextEdit();
    texte_->setReadOnly(true);
    texte_->setFixedSize(680, 460);
    col->addWidget(texte_);
    auto* actions = new QHBoxLayout();
    const auto bouton = [&](const QString& t, auto action) {
        // Returns the button so that those afficher changes later can be kept in members; the
        // closing button needs no such handle.
        auto* b = new QPushButton(traduire(t));
        connect(b, &QPushButton::clicked, this, action);
        actions->addWidget(b);
        return b;
    };
    generer_ = bouton(QStringLiteral("Générer"), [this] {
        struct Choix {
            QList<PaireIdLibelle> patrons;
        };
        // The form opened further down waits for the user, and this dialog may be destroyed
        // meanwhile; the guard tells before any member is used.
        QPointer<DialogueContratTravail> garde(this);
        executerAsync(
            this, [service = service_]() mutable {
                // Id 0 stands for no particular template and comes first in the list.
                QList<PaireIdLibelle> p{{0, QStringLiteral("Patron par défaut / clauses standard")}};
                for (const Ligne& l : service.listerPatronsActifs())
                    p.append({l.valeur(u"id").value_or(QString()).toLongLong(), l.texte(u"nom")});
                return p;
            },
            [this, garde](QList<PaireIdLibelle> patrons) {
                QList<OptionChoix> options;
                for (const PaireIdLibelle& p : patrons)
                    options.append({QString::number(p.id), p.id, p.libelle});
                const std::optional<ValeursFormulaire> v =
                    ouvrirFormulaire(this, QStringLiteral("Générer le contrat"),
                                     {{QStringLiteral("m"), QStringLiteral("Patron (vide = patron par défaut)"), std::nullopt, options}});
                if (!v || !garde)
                    return;
                // Choosing template 7 passes 7 on. The first entry, an absent value or an empty
                // text all read as 0 and become nullopt.
                const qint64 id = v->value(QStringLiteral("m")).value_or(QString()).toLongLong();
                generer(id > 0 ? std::optional<qint64>(id) : std::nullopt);
            },
            [this](std::exception_ptr e) { afficherMessageEcranLong(this, texteErreur(e), true); });
    });
    modifier_ = bouton(QStringLiteral("Modifier"), [this] { modifier(); });
    envoyer_ = bouton(QStringLiteral("Marquer envoyé"), [this] { marquerEnvoye(); });
    signer_ = bouton(QStringLiteral("Signer"), [this] { signer(); });
    imprimer_ = bouton(QStringLiteral("Imprimer"), [this] { imprimer(); });
    actions->addStretch(1);
    bouton(QStringLiteral("Fermer"), [this] { accept(); });
    col->addLayout(actions);
    // Sets the labels and buttons at once, before the first read comes back.
    afficher();
    recharger();
}

// Reads the document again in the background. On success the screen is rebuilt from it; on failure
// document_ and the display stay as they were and only the error is shown. The lu signal is
// emitted in both cases, after lectures_ has been raised, so a listener sees the new count.
void DialogueContratTravail::recharger()
{
    executerAsync(
        this, [service = service_, id = contratId_]() mutable { return service.lireDocumentContrat(id); },
        [this](std::optional<DocumentContrat> d) {
            document_ = std::move(d);
            chargement_ = false;
            ++lectures_;
            afficher();
            Q_EMIT lu();
        },
        [this](std::exception_ptr e) {
            ++lectures_;
            afficherMessageEcranLong(this, texteErreur(e), true);
            Q_EMIT lu();
        });
}

// Runs a write in the background; the text it returns is the message shown to the user. The
// document is read again after a failure too, so the screen follows what is stored rather than
// what was attempted.
void DialogueContratTravail::executer(std::function<QString()> action)
{
    executerAsync(
        this, std::move(action),
        [this](const QString& m) {
            afficherMessageEcranLong(this, m);
            recharger();
        },
        [this](std::exception_ptr e) {
            afficherMessageEcranLong(this, texteErreur(e), true);
            recharger();
        });
}

void DialogueContratTravail::afficher()
{
    // False both when no document was found and when its clauses are empty; either way the dialog
    // offers generation and hides the other actions.
    const bool texte = document_ && !document_->clauses.isEmpty();
    const bool gerer = aLeDroitCourant(QStringLiteral("rh.contrats.manage"));
    // Tested first, so that a contract not read yet is not announced as having no text. Later
    // reloads do not set this flag again, so the previous text stays visible while they run.
    if (chargement_)
        statut_->setText(traduire(QStringLiteral("Chargement…")));
    else if (!texte)
        statut_->setText(traduire(QStringLiteral("Aucun contrat généré.")));
    else
        statut_->setText(traduire(QStringLiteral("Statut de signature : ")) + document_->statut.value_or(QStringLiteral("—"))
                         + (document_->dateSignature ? traduire(QStringLiteral(" (le ")) + formaterMoment(*document_->dateSignature) + u')' : QString()));
    // The clauses are stored as HTML and the view takes plain text, hence the conversion.
    texte_->setPlainText(texte ? htmlVersTexte(document_->clauses) : QString());
    generer_->setText(traduire(texte ? QStringLiteral("Régénérer") : QStringLiteral("Générer")));
    generer_->setEnabled(gerer && !chargement_);
    // Without the management right these buttons stay visible but disabled. Printing changes
    // nothing, so it depends on the text alone.
    for (QPushButton* b : {modifier_, envoyer_, signer_})
        b->setVisible(texte), b->setEnabled(gerer);
    imprimer_->setVisible(texte);
}

// With nullopt, the choice of the template is left to the service.
void DialogueContratTravail::generer(std::optional<qint64> modeleId)
{
    executer([service = service_, id = contratId_, modeleId]() mutable { return service.genererContrat(id, modeleId); });
}

void DialogueContratTravail::modifier()
{
    if (!document_)
        return;
    QPointer<DialogueContratTravail> garde(this);
    // The form is filled with the stored clauses, markup included, not with the converted text on
    // display. An absent value is sent on as an empty string.
    const std::optional<ValeursFormulaire> v = ouvrirFormulaire(
        this, QStringLiteral("Modifier les clauses"), {{QStringLiteral("c"), QStringLiteral("Contenu"), document_->clauses, std::nullopt, 16, true}});
    if (!v || !garde)
        return;
    const QString c = v->value(QStringLiteral("c")).value_or(QString());
    executer([service = service_, id = contratId_, c]() mutable { return service.modifierClauses(id, c); });
}

void DialogueContratTravail::marquerEnvoye()
{
    executer([service = service_, id = contratId_]() mutable { return service.marquerEnvoye(id); });
}

void DialogueContratTravail::signerAvec(const QString& signature)
{
    // Taken from the document held by the dialog, before the background work starts, so the
    // service receives the very clauses this window was showing along with the signature.
    const QString lues = document_ ? document_->clauses : QString();
    executer([service = service_, id = contratId_, signature, lues]() mutable { return service.signerContrat(id, signature, lues); });
}

void DialogueContratTravail::signer()
{
    QPointer<DialogueContratTravail> garde(this);
    demanderSignature(this, [this, garde](std::optional<QString> s) {
        // Without a signature nothing is sent, and the guard is needed because the answer may
        // arrive after the dialog is gone.
        if (s && garde)
            signerAvec(*s);
    });
}

// Builds the PDF from the document already in memory, without a new read, and returns the preview
// window, or null when there is no text to print. Contract 12 gets the file name contrat-12.pdf.
ApercuPdf* DialogueContratTravail::imprimer()
{
    if (!document_ || document_->clauses.isEmpty())
        return nullptr;
    auto* apercu = new ApercuPdf(this, windowTitle(), QStringLiteral("contrat-") + QString::number(contratId_) + QStringLiteral(".pdf"),
                                 genererPdfContrat(htmlVersTexte(document_->clauses)), QSize(720, 540));
    apercu->open();
    return apercu;
}
