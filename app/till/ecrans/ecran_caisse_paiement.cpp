// Payment and change: the cash received, the discount, the payment modes, electronic payments,
// the credit customer and the checkout.

#include "till/ecrans/ecran_caisse.h"
#include "core/donnees/lecture_valeurs.h"

#include "accounting/ecrans/outils_ecrans_comptables.h"
#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "core/session/stockage_securise.h"
#include "core/valeurs/contexte_devises.h"
#include "settings/services/parametres_api.h"
#include "till/ecrans/dialogues_caisse.h"
#include "till/ecrans/ecran_caisse_outils.h"
#include "till/fne/service_fne.h"
#include "till/services/etat_caisse.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace outils_ecran_caisse;

namespace {

// The certification is held apart from the validation because a sale can be valid without one.
// When it is empty, encaisser shows no certification warning.
struct ResultatEncaissement {
    ResultatValidation validation;
    std::optional<CertificationFne> certification;
};

} // namespace

// An empty or unreadable text counts as 0, so callers never have to deal with a missing amount.
double EcranCaisse::montantRecu() const
{
    if (!champEspeces_)
        return 0;
    return lireDecimalTape(champEspeces_->text()).value_or(0);
}

// Adds up the price cuts line by line: an original price of 1000 sold at 800, quantity 3, gives
// 600. A line priced above its original adds nothing, so it does not eat into the discount of the
// others.
double EcranCaisse::remiseTotale() const
{
    double r = 0;
    for (const LignePanier& l : vente_.lignes)
        if (l.prixOriginal && *l.prixOriginal > l.prixUnitaire)
            r += (*l.prixOriginal - l.prixUnitaire) * l.quantite;
    return r;
}

void EcranCaisse::majPaiement()
{
    double electronique = 0;
    QStringList resume;
    for (const LignePaiement& p : paiementsElectroniques_) {
        electronique += p.montant;
        resume << p.moyen + selonLangue(QStringLiteral(" : "), QStringLiteral(": ")) + formaterMontant(p.montant);
    }
    const double total = vente_.total;
    // With a total of 10000 and 6000 paid electronically, 4000 remain due in cash, and 5000
    // received give 1000 in change. Electronic payments above the total leave 0 here, not a
    // negative rest that would inflate the change.
    const double resteEspeces = std::max(0.0, total - electronique);
    // An empty cart has to be ruled out: with a total of 0, the whole amount typed would show as
    // change.
    const double rendu = modePaiement_ == u"credit" || vente_.lignes.isEmpty() ? 0 : std::max(0.0, montantRecu() - resteEspeces);
    netAPayer_->setText(montant(total) + u' ' + codeDevise_);
    monnaie_->setText(montant(rendu) + u' ' + codeDevise_);
    const double r = remiseTotale();
    // The parent is hidden, not just the amount, so what shares its container goes with it.
    remise_->parentWidget()->setVisible(r > 0);
    remise_->setText(montant(r) + u' ' + codeDevise_);
    if (modePaiement_ == u"electronique")
        resumePaiement_->setText(resume.join(QStringLiteral(" | ")));
    else if (modePaiement_ == u"credit")
        resumePaiement_->setText(texteCle(QStringLiteral("credit_sale_client")) + u' '
                                 + (clientCredit_ ? clientCredit_->nom : QStringLiteral("—")));
    else
        resumePaiement_->clear();
    resumePaiement_->setToolTip(resumePaiement_->text());
    champEspeces_->setEnabled(!occupe_ && modePaiement_ != u"credit");
    // An id of 0 stands for no sale in progress.
    boutonValider_->setEnabled(!occupe_ && vente_.id != 0);
}

// Cash takes effect at once. The other two modes are set from their dialogs' answers, so closing a
// dialog without choosing leaves the mode and its payments as they were.
void EcranCaisse::choisirMode(const QString& mode)
{
    if (mode == u"espece") {
        reinitialiserPaiement();
        appliquer();
        champEspeces_->setFocus();
        champActif_ = champEspeces_;
        return;
    }
    if (occupe_ || !exigerVenteEnCours()) {
        appliquer();
        return;
    }
    if (mode == u"electronique")
        ouvrirPaiementElectronique();
    else
        choisirClient();
    appliquer(); // the mode buttons show the mode in force until a dialog changes it
}

// The payment modes are read first, and the dialog opens from the success callback. It receives
// the payments already entered.
void EcranCaisse::ouvrirPaiementElectronique()
{
    if (!exigerDroit(QStringLiteral("ventes.paiement_multiple")))
        return;
    BaseDonnees* base = &base_;
    executerAsync(
        this, [base] { return listerMoyensElectroniques(*base); },
        [this](const QList<MoyenPaiementCaisse>& moyens) {
            choisirPaiementsElectroniques(
                this, paiementsElectroniques_, moyens, vente_.total, [this](std::optional<QList<LignePaiement>> p) {
                    // A nullopt means the dialog was cancelled and changes nothing. An empty list
                    // is a real answer: no electronic payment is left, so the sale returns to
                    // cash. The credit customer is dropped in both accepted cases, since the modes
                    // exclude each other.
                    if (p) {
                        paiementsElectroniques_ = *p;
                        clientCredit_.reset();
                        modePaiement_ = p->isEmpty() ? QStringLiteral("espece") : QStringLiteral("electronique");
                        champEspeces_->clear();
                    }
                    appliquer();
                    // Cancelled, or nothing left in cash: the keyboard goes back to the barcode field.
                    QLineEdit* suite = p && champEspeces_->isVisibleTo(this) && champEspeces_->isEnabled() ? champEspeces_ : champCode_;
                    suite->setFocus();
                    champActif_ = suite;
                });
        },
        [this](std::exception_ptr e) { message(traduire(QStringLiteral("Lecture impossible : ")) + texteBrutErreur(e), true); });
}

// The credit mode and its customer are set together in the clientChoisi handler, and the
// electronic payments are dropped there, so the screen does not enter credit from here without a
// customer.
void EcranCaisse::choisirClient()
{
    auto* d = new DialogueChoixClient(base_, this);
    connect(d, &DialogueChoixClient::clientChoisi, this, [this](const ClientCaisse& c) {
        modePaiement_ = QStringLiteral("credit");
        clientCredit_ = c;
        paiementsElectroniques_.clear();
        champEspeces_->clear();
        appliquer();
    });
    // QDialog emits finished on acceptance and on rejection alike, so the keyboard returns to the
    // barcode field either way.
    connect(d, &QDialog::finished, this, [this] {
        champCode_->setFocus();
        champActif_ = champCode_;
    });
    d->open();
}

// Brings the four parts of the payment back to plain cash together. encaisser calls it after a
// validated sale, so the next customer does not inherit a mode, a customer or an amount.
void EcranCaisse::reinitialiserPaiement()
{
    modePaiement_ = QStringLiteral("espece");
    paiementsElectroniques_.clear();
    clientCredit_.reset();
    champEspeces_->clear();
}

// Validates the sale in a job, then shows its outcome in the callback. conserverPrix set to true
// comes from the changed prices dialog below, which calls this method again once the cashier
// chooses to keep the cart's prices.
void EcranCaisse::encaisser(bool conserverPrix)
{
    if (!exigerDroit(QStringLiteral("caisse.operation")))
        return;
    if (!exigerVenteEnCours() || occupe_)
        return;
    if (modePaiement_ == u"credit" && !clientCredit_) {
        message(traduire(QStringLiteral("Sélectionnez un client pour une vente à crédit.")), true);
        return;
    }
    // Set before the job starts and released in its callbacks: a second click meanwhile stops at
    // the test above. appliquer follows so that the controls reflect the flag.
    occupe_ = true;
    appliquer();

    QString mode = QStringLiteral("Espece");
    QList<LignePaiement> paiements;
    std::optional<qint64> client;
    if (modePaiement_ == u"electronique") {
        mode = QStringLiteral("Electronique");
        paiements = paiementsElectroniques_;
        // Cash typed beside electronic payments becomes a payment line of its own: 6000 electronic
        // and 4000 in cash give two lines. In plain cash mode the list stays empty and the amount
        // travels as montantTexte.
        if (montantRecu() > 0)
            paiements.append({QStringLiteral("Espèce"), montantRecu()});
    } else if (modePaiement_ == u"credit") {
        mode = QStringLiteral("Credit");
        client = clientCredit_->id;
    }
    // The field is read here because widgets belong to the interface thread. The job works on
    // these local copies and pointers and touches no member of the screen.
    const QString montantTexte = champEspeces_->text();
    BaseDonnees* base = &base_;
    StockageSecurise* stockage = options_.stockage;
    const DelaisFne delais = options_.delaisFne;
    // Failures are carried as values instead of thrown, so that the till's state, read in the same
    // job, reaches the screen along with a refusal.
    struct Sortie {
        std::optional<ResultatEncaissement> succes;
        std::optional<ErreurPrixModifies> prix;
        std::exception_ptr erreur;
        EtatCaisse donnees;
    };
    executerAsync(
        this,
        [=]() {
            Sortie s;
            std::optional<EtatCaisse> lu;
            try {
                ResultatEncaissement r;
                OptionsValidation o;
                o.conserverPrix = conserverPrix;
                // The screen's state comes with the sale's COMMIT.
                r.validation = ServiceValidationVenteCaisse(*base).validerVente(client, montantTexte, mode, paiements, o, &lu);
                // The sale is committed: nothing below may undo it.
                StockageMemoire sansPoste;
                // Without a storage in the options, the settings are loaded from a fresh in-memory
                // one.
                const ParametresApi parametres = DepotParametresApi(stockage ? *stockage : sansPoste).charger();
                r.certification = ServiceFne(*base, parametres, envoiJsonFne(delais)).certifierSiAuto(r.validation.venteId);
                s.succes = std::move(r);
            } catch (const ErreurPrixModifies& e) {
                // This catch must stay ahead of the general one, or changed prices would end as a
                // plain error message instead of the dialog that lets the cashier choose.
                s.prix = e;
            } catch (...) {
                s.erreur = std::current_exception();
            }
            // Filled by the validation, this state spares a second read. Otherwise the state is
            // read separately below.
            if (lu) {
                s.donnees = std::move(*lu);
                return s;
            }
            try {
                s.donnees = lireEtatCaisse(*base);
            } catch (...) {
                // A failed read does not replace the checkout's own error, nor does it turn a
                // committed sale into a failure.
                if (!s.erreur && !s.succes)
                    s.erreur = std::current_exception();
            }
            return s;
        },
        [this](const Sortie& s) {
            // Released before the dialog below can open, since its answer calls encaisser again
            // and a busy screen would refuse it.
            occupe_ = false;
            prendre(s.donnees);
            if (s.succes) {
                reinitialiserPaiement();
                const ResultatEncaissement& r = *s.succes;
                message(traduire(QStringLiteral("Vente validée.")));
                // A failure whose message contains "pas configurée" raises no warning. The test
                // rests on the wording of that message, so changing the text there would bring the
                // warning up. The cashier sees the message, or else the error code, or else a
                // generic text.
                if (r.certification && r.certification->statut != u"succes"
                    && !r.certification->messageErreur.value_or(QString()).contains(u"pas configurée"))
                    message(traduire(QStringLiteral("Vente validée, mais la certification FNE a échoué : "))
                                + r.certification->messageErreur.value_or(
                                    r.certification->codeErreur.value_or(QStringLiteral("erreur inconnue")))
                                + traduire(QStringLiteral(". Réessayez depuis « Ventes ».")),
                            true);
                if (r.validation.erreurComptable)
                    message(avertissementComptable(*r.validation.erreurComptable), true);
                // The cashier goes on with the next customer while the receipt is built.
                afficherRecu(r.validation.venteId, true);
            } else if (s.prix) {
                // reinitialiserPaiement is not called on this path, so keeping the prices retries
                // with the payment already entered.
                auto* d = new DialoguePrixModifies(s.prix->lignes, codeDevise_, this);
                connect(d, &DialoguePrixModifies::conserver, this, [this] { encaisser(true); });
                connect(d, &DialoguePrixModifies::actualiser, this, [this] { actualiserTarifs(); });
                d->open();
            } else if (s.erreur) {
                message(texteErreur(s.erreur), true);
            }
            chargement_ = false;
            appliquer();
            champCode_->setFocus();
            champActif_ = champCode_;
            Q_EMIT recharge();
            viderFileTelephone();
        },
        [this](std::exception_ptr e) {
            // The job stores its expected failures in Sortie, so this callback handles what
            // escapes it. It frees the screen without taking a new state.
            occupe_ = false;
            message(texteErreur(e), true);
            appliquer();
            Q_EMIT recharge();
        });
}
