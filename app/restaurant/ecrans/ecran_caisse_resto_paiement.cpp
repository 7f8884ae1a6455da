// The restaurant till's payment, its receipt and the session's last sales.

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

namespace {

// What one payment brings back to the screen.
struct SortiePaiement {
    // Filled first; its venteId is what the certification and the receipt work from.
    ResultatValidation validation;
    // Stays empty when certifierSiAuto gives nothing back, and no certification warning is then
    // considered.
    std::optional<CertificationFne> certification;
    // Stays empty when building the PDF throws; the signal and the preview are then skipped.
    QByteArray recu;
    // Carries the exception's text to the completion step, where it is shown as a warning and not
    // as a failed payment.
    QString erreurRecu;
};

// A hidden widget keeps its space in the layout.
void gardeSaPlace(QWidget* w)
{
    // sizePolicy() returns a copy, so the changed policy has to be set back on the widget to take
    // effect.
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

} // namespace

// Builds the payment dialog around one shared input object. The widgets write into it, maj redraws
// everything from it, and the validating button passes it to encaisser. Without the right a
// message is shown; without a saved order the call does nothing.
void EcranCaisseResto::ouvrirPaiement()
{
    if (!aLeDroitCourant(QStringLiteral("restaurants.caisse"))) {
        afficherMessage(this, refusDroitTexte(), true);
        return;
    }
    if (!donnees_.commande.id)
        return;
    // open() returns at once, so the input must outlive this function: each closure holds a share
    // of it, and it goes when the last of them is destroyed with the dialog.
    auto saisie = std::make_shared<SaisieEncaissementResto>();
    // The total is taken once, at opening; a later reload of donnees_ does not reach this dialog.
    saisie->total = donnees_.commande.total;
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialoguePaiement"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    auto* corps = new QWidget();
    corps->setMinimumWidth(440);
    auto* l = new QVBoxLayout(corps);
    l->addWidget(new QLabel(traduire(QStringLiteral("Total ")) + montantCaisse(saisie->total)));
    auto* remise = champSaisie(traduire(QStringLiteral("Remise")), QStringLiteral("0"), numerique());
    remise->setObjectName(QStringLiteral("remise"));
    l->addWidget(remise);
    auto* mode = new QComboBox();
    mode->setObjectName(QStringLiteral("modePaiement"));
    // The second argument is the untranslated key stored in saisie->mode. The comparisons below
    // and findData depend on its exact spelling, while the label may change with the language.
    mode->addItem(traduire(QStringLiteral("Espèce")), QStringLiteral("Espece"));
    mode->addItem(traduire(QStringLiteral("Autre")), QStringLiteral("Electronique"));
    mode->addItem(traduire(QStringLiteral("Client")), QStringLiteral("Credit"));
    l->addWidget(mode);
    auto* detail = new QLabel();
    detail->setObjectName(QStringLiteral("detailPaiement"));
    detail->setWordWrap(true);
    // The lines that come and go keep their place: the buttons stay under the finger.
    detail->setMinimumHeight(detail->fontMetrics().lineSpacing() * 2);
    gardeSaPlace(detail);
    l->addWidget(detail);
    auto* especes = champSaisie(traduire(QStringLiteral("Espèces reçues")), {}, numerique(true));
    especes->setObjectName(QStringLiteral("especes"));
    gardeSaPlace(especes);
    l->addWidget(especes);
    auto* monnaie = new QLabel();
    monnaie->setObjectName(QStringLiteral("monnaie"));
    gardeSaPlace(monnaie);
    l->addWidget(monnaie);
    // Copies both typed texts into the input, then recomputes title, detail, change and selected
    // mode from it. Any code that alters saisie has to call this afterwards, or the dialog keeps
    // showing the former state.
    auto maj = [=] {
        saisie->remiseSaisie = remise->texte();
        saisie->especesSaisies = especes->texte();
        d->definirTitre(traduire(QStringLiteral("Encaisser — ")) + montantCaisse(saisie->net()));
        QString t;
        if (saisie->mode == u"Electronique") {
            QStringList p;
            for (const LignePaiement& x : saisie->paiementsElectroniques)
                p << x.moyen + selonLangue(QStringLiteral(" : "), QStringLiteral(": ")) + formaterMontant(x.montant);
            // The remainder is floored at zero: a net of 5000 with 3000 paid electronically leaves
            // 2000 in cash, and with 6000 it shows 0 and not -1000.
            t = p.join(QStringLiteral(" | ")) + u'\n' + traduire(QStringLiteral("Reste en espèces : "))
                + montantCaisse(std::max(saisie->net() - saisie->sommeElectronique(), 0.0));
        } else if (saisie->mode == u"Credit") {
            t = traduire(QStringLiteral("Vente à crédit — client : ")) + saisie->nomClient;
        }
        detail->setText(t);
        detail->setVisible(!t.isEmpty());
        especes->setVisible(saisie->mode != u"Credit");
        const double m = saisie->monnaie();
        // The minus sign is written apart and the amount formatted from its absolute value: -500
        // reads as "- " followed by 500 and the currency code.
        monnaie->setText(traduire(QStringLiteral("Monnaie : ")) + (m < 0 ? QStringLiteral("- ") : QString()) + montantCaisse(std::abs(m)));
        // No change shown before an amount is typed.
        monnaie->setVisible(saisie->mode != u"Credit" && !especes->texte().trimmed().isEmpty());
        // Setting the index would emit currentIndexChanged, whose handler opens the electronic or
        // client dialog. Blocking the signal lets maj align the list with the stored mode without
        // opening that dialog again.
        mode->blockSignals(true);
        mode->setCurrentIndex(mode->findData(saisie->mode));
        mode->blockSignals(false);
    };
    // The dialog is the context object of these connections, so they end with it and maj cannot
    // run on destroyed fields.
    connect(remise->ligne(), &QLineEdit::textChanged, d, maj);
    connect(especes->ligne(), &QLineEdit::textChanged, d, maj);
    // Cash applies at once. The two other choices open a second dialog and leave saisie->mode as
    // it was until that dialog reports a result, so the list may for a while show a mode that is
    // not yet stored.
    connect(mode, &QComboBox::currentIndexChanged, d, [=, this](int i) {
        const QString choix = mode->itemData(i).toString();
        if (choix == u"Espece") {
            saisie->mode = choix;
            maj();
        } else if (choix == u"Electronique") {
            auto* e = new DialoguePaiementElectronique(base_, saisie->net(), true, d);
            e->setAttribute(Qt::WA_DeleteOnClose);
            connect(e, &DialoguePaiementElectronique::paiementsChoisis, d, [=](const QList<LignePaiement>& p) {
                saisie->paiementsElectroniques = p;
                // Confirming without a single payment line amounts to paying in cash, so the mode
                // returns to "Espece".
                saisie->mode = p.isEmpty() ? QStringLiteral("Espece") : QStringLiteral("Electronique");
                maj();
            });
            // Nothing was stored on cancel; maj puts the list back on the mode in force before the
            // choice. The client dialog below relies on the same step.
            connect(e, &QDialog::rejected, d, maj);
            e->open();
        } else {
            auto* c = new DialogueChoixClient(base_, d);
            c->setAttribute(Qt::WA_DeleteOnClose);
            connect(c, &DialogueChoixClient::clientChoisi, d, [=](const ClientCaisse& client) {
                // Client and mode are stored together, once a client is chosen, so picking credit
                // in the list and then cancelling does not turn the sale into a credit one.
                saisie->clientId = client.id;
                saisie->nomClient = client.nom;
                saisie->mode = QStringLiteral("Credit");
                maj();
            });
            connect(c, &QDialog::rejected, d, maj);
            c->open();
        }
    });
    // No signal has fired yet, so this first call sets the title and hides the lines that have
    // nothing to show.
    maj();
    d->definirContenu(corps);
    d->definirActions({bouton(traduire(QStringLiteral("Annuler")), RoleBouton::Texte, [d] { d->reject(); }),
                       bouton(traduire(QStringLiteral("Valider le paiement")), RoleBouton::Plein, [=, this] {
                           saisie->remiseSaisie = remise->texte();
                           // The cash field is hidden in credit mode: what it still holds is not read.
                           saisie->especesSaisies = saisie->mode == u"Credit" ? QString() : especes->texte();
                           // The dialog closes before the payment runs, so a failure is not
                           // reported inside it and a new attempt starts from a fresh dialog.
                           d->accept();
                           encaisser(*saisie);
                       })});
    d->open();
}

// Records the sale, asks for its certification and builds its receipt in one work closure, then
// reports to the screen in a second one. The order matters: the later steps need the sale's id,
// and if recording throws, neither of them is attempted.
void EcranCaisseResto::encaisser(const SaisieEncaissementResto& saisie)
{
    // These locals keep the page itself out of the work closure: it captures a pointer to the
    // database, a pointer to the storage, and copies of the delays and the user.
    BaseDonnees* base = &base_;
    StockageSecurise* stockage = options_.stockage;
    const DelaisFne delais = options_.delaisFne;
    const auto u = utilisateurCourant();
    // Shared by both closures: the first fills it, the second reads it once the work is done.
    auto sortie = std::make_shared<SortiePaiement>();
    // Cleared before the work is handed over, and so not dependent on the payment's success.
    tableChoisie_.reset();
    // Capturing by value copies saisie although it is a reference parameter, so the work does not
    // depend on the dialog's own input staying alive.
    executer([=]() {
        SortiePaiement& s = *sortie;
        s.validation = ServiceEncaissementResto(*base).encaisser(saisie);
        // The sale is committed: nothing below may undo it.
        StockageMemoire sansPoste;
        // The storage pointer may be null; the settings are then loaded from the local memory
        // store, which is declared outside the expression so that the reference stays valid.
        const ParametresApi parametres = DepotParametresApi(stockage ? *stockage : sansPoste).charger();
        s.certification = ServiceFne(*base, parametres, envoiJsonFne(delais)).certifierSiAuto(s.validation.venteId);
        // A receipt that cannot be built must not make a recorded sale look refused, so its
        // exception is kept as text instead of leaving the closure.
        try {
            FormatRecu f;
            f.codeDevise = ContexteDevises::instance().codeBase();
            s.recu = genererPdfRecu(ServiceRecu(*base).chargerDonnees(s.validation.venteId, u.nom, true), f);
        } catch (const std::exception& e) {
            s.erreurRecu = QString::fromUtf8(e.what());
        }
        // Reached even when the receipt failed; that failure travels in erreurRecu and not in this
        // returned text.
        return QString();
    }, [this, sortie] {
        // The three warnings are independent, so one sale may show several: certification first,
        // then accounting, then receipt.
        const SortiePaiement& s = *sortie;
        if (s.certification)
            if (const auto a = avertissementCertification(s.certification->statut, s.certification->messageErreur.value_or(QString()),
                                                          s.certification->codeErreur.value_or(QString())))
                afficherMessage(this, traduire(*a), true);
        if (s.validation.erreurComptable)
            afficherMessage(this, avertissementComptable(*s.validation.erreurComptable), true);
        if (!s.erreurRecu.isEmpty())
            afficherMessageEcran(this, traduire(QStringLiteral("Reçu indisponible : ")) + s.erreurRecu, true);
        if (!s.recu.isEmpty()) {
            // Emitted whether or not previews are enabled, so listeners get the PDF even when no
            // window opens.
            Q_EMIT recuPret(s.recu);
            if (options_.apercus)
                (new ApercuPdf(this, traduire(QStringLiteral("Ticket")), QStringLiteral("ticket.pdf"), s.recu))->open();
        }
    });
}

// ---- waiter, composition, customer orders, last sales, pre-order settings ----

void EcranCaisseResto::afficherDernieresVentes()
{
    // Ignored while the page is marked busy.
    if (occupe_)
        return;
    auto* d = new DialogueDernieresVentes(base_, this, QStringLiteral("resto"));
    connect(d, &DialogueDernieresVentes::reimprimer, this, [this](qint64 id) { reimprimer(id); });
    d->open();
}

// Rebuilds the receipt of an existing sale from its id, without recording or certifying anything.
// It passes false where encaisser passes true to chargerDonnees. Having no sale to protect, it
// lets an exception reach the error handler, which shows it.
void EcranCaisseResto::reimprimer(qint64 venteId)
{
    BaseDonnees* b = &base_;
    executerAsync(
        this,
        [b, venteId, nom = utilisateurCourant().nom] {
            FormatRecu f;
            f.codeDevise = ContexteDevises::instance().codeBase();
            return genererPdfRecu(ServiceRecu(*b).chargerDonnees(venteId, nom, false), f);
        },
        [this](const QByteArray& pdf) {
            Q_EMIT recuPret(pdf);
            if (options_.apercus)
                (new ApercuPdf(this, traduire(QStringLiteral("Ticket")), QStringLiteral("ticket.pdf"), pdf))->open();
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}
