// Scanning: a code from the field, the keypad, the product search or a phone, and the unit and
// complements asked before the add.

#include "till/ecrans/ecran_caisse.h"

#include "core/langue/traduction.h"
#include "till/ecrans/dialogues_caisse.h"
#include "till/ecrans/ecran_caisse_outils.h"
#include "till/services/service_scanner_distant.h"

#include <QLineEdit>
#include <QTimer>

using namespace outils_ecran_caisse;

void EcranCaisse::scannerCode(const QString& saisi)
{
    const QString code = saisi.trimmed();
    if (code.isEmpty())
        return;
    if (!exigerDroit(QStringLiteral("caisse.operation")))
        return;
    if (occupe_)
        return;
    // A product without a choice is added at once; else nothing is written, and its unit and complements
    // are asked before the add, the till busy until it is handed over.
    ServicePanierCaisse* panier = &panier_;
    const std::optional<qint64> client = clientDeLaVente();
    const std::optional<qint64> contexte = contexteVenteId_;
    const std::optional<qint64> serveur = serveurId_;
    // The add reads the screen's state in its own last message: no reload after it.
    executerEtMontrer([panier, code, client, contexte, serveur](std::optional<EtatCaisse>& etat) -> std::optional<QString> {
        EtatCaisse lu;
        ServicePanierCaisse::ChoixProduit choix;
        if (std::optional<QString> message = panier->ajouterSiSansChoix(client, code, contexte, serveur, &lu, &choix)) {
            etat = std::move(lu);
            return message;
        }
        throw ChoixAvantAjout{code, choix.unites, choix.complements};
    });
}

void EcranCaisse::choisirUniteVente(const QString& code, const QList<OptionUniteVente>& unites,
                                    const QList<GroupeComplements>& groupes, const QString& libelle)
{
    if (unites.isEmpty()) {
        choisirComplements(code, std::nullopt, groupes, libelle);
        return;
    }
    auto* d = new DialogueChoixUnite(unites, this);
    auto choisi = std::make_shared<bool>(false);
    connect(d, &DialogueChoixUnite::uniteChoisie, this, [this, code, groupes, libelle, choisi](qint64 id) {
        if (std::exchange(*choisi, true))
            return;
        // After this dialog has gone, so that the next one is not stacked over it.
        QTimer::singleShot(0, this, [this, code, id, groupes, libelle] { choisirComplements(code, id, groupes, libelle); });
    });
    connect(d, &QDialog::finished, this, [this, choisi] {
        if (!*choisi)
            abandonnerAjout();
    });
    d->open();
}

void EcranCaisse::choisirComplements(const QString& code, std::optional<qint64> unite, const QList<GroupeComplements>& groupes,
                                     const QString& libelle)
{
    if (groupes.isEmpty()) {
        ajouterProduit(code, {}, unite);
        return;
    }
    auto* d = new DialogueComplements(libelle, groupes, this);
    auto choisi = std::make_shared<bool>(false);
    connect(d, &DialogueComplements::complementsChoisis, this, [this, code, unite, choisi](const QList<qint64>& ids) {
        if (std::exchange(*choisi, true))
            return;
        ajouterProduit(code, ids, unite);
    });
    connect(d, &QDialog::finished, this, [this, choisi] {
        if (!*choisi)
            abandonnerAjout();
    });
    d->open();
}

void EcranCaisse::abandonnerAjout()
{
    occupe_ = false;
    appliquer();
    champCode_->setFocus();
    champActif_ = champCode_;
    viderFileTelephone();
}

std::optional<qint64> EcranCaisse::clientDeLaVente() const
{
    return modePaiement_ == u"credit" && clientCredit_ ? std::optional<qint64>(clientCredit_->id) : std::nullopt;
}

void EcranCaisse::ajouterProduit(const QString& code, const QList<qint64>& complements, std::optional<qint64> unite)
{
    occupe_ = false; // the runner takes the till again at once
    ServicePanierCaisse* panier = &panier_;
    const std::optional<qint64> client = clientDeLaVente();
    const std::optional<qint64> contexte = contexteVenteId_;
    const std::optional<qint64> serveur = serveurId_;
    executerEtMontrer([panier, code, complements, client, contexte, serveur, unite](std::optional<EtatCaisse>& etat)
                          -> std::optional<QString> {
        EtatCaisse lu;
        const QString message = panier->ajouterProduit(client, code, complements, contexte, serveur, unite, &lu);
        etat = std::move(lu);
        return message;
    });
}

void EcranCaisse::touche(const QString& t)
{
    QLineEdit* champ = champActif_ && champActif_->isEnabled() ? champActif_ : champCode_;
    if (t == u"keypad_back") {
        champ->backspace();
    } else if (t == u"keypad_clear") {
        champ->clear();
    } else if (t == u"keypad_validate") {
        if (champ == champCode_ && !champCode_->text().trimmed().isEmpty()) {
            const QString code = champCode_->text();
            champCode_->clear();
            scannerCode(code);
        }
    } else if (t == u"keypad_barcode") {
        champActif_ = champCode_;
    } else {
        champ->insert(t);
    }
    champActif_->setFocus();
}

void EcranCaisse::rechercherProduit()
{
    if (occupe_ || !exigerDroit(QStringLiteral("caisse.operation")))
        return;
    auto* d = new DialogueRechercheProduit(base_, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // Each chosen product takes the barcode road in turn, once the till is free.
    connect(d, &DialogueRechercheProduit::produitsChoisis, this, [this](const QStringList& codes) {
        fileTelephone_ << codes;
        viderFileTelephone();
    });
    d->open();
}

void EcranCaisse::demarrerScannerDistant()
{
    if (!aLeDroit(QStringLiteral("scanner.distant")) || !options_.stockage)
        return;
    ServiceScannerDistant& s = ServiceScannerDistant::instance(*options_.stockage);
    try {
        if (!s.portEcoute() && s.activationEnregistree())
            s.demarrer();
    } catch (...) {
    }
    abonnementScanner_ = connect(&s, &ServiceScannerDistant::codeRecu, this, &EcranCaisse::codeTelephone);
    fileTelephone_ << s.prendreCodesRecents();
    viderFileTelephone();
}

void EcranCaisse::codeTelephone(const QString& code)
{
    fileTelephone_.append(code);
    viderFileTelephone();
}

void EcranCaisse::viderFileTelephone()
{
    // A phone code is answered as accepted at once: it waits here until the till is free.
    while (!occupe_ && !chargement_ && !fileTelephone_.isEmpty())
        scannerCode(fileTelephone_.takeFirst());
}
