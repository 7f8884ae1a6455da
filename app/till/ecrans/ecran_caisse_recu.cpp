// The receipt: its preview and printing after checkout, the current sale's preview, the last sales' reprint.

#include "till/ecrans/ecran_caisse.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "core/session/etat_session.h"
#include "kit/documents/apercu_pdf.h"
#include "till/ecrans/dialogues_caisse.h"
#include "till/services/document_recu.h"

void EcranCaisse::afficherDernieresVentes()
{
    if (occupe_ || !exigerDroit(QStringLiteral("ventes.derniers_tickets")))
        return;
    auto* d = new DialogueDernieresVentes(base_, this);
    // A reprint passes false for original, unlike the preview of the current sale, which passes
    // true.
    connect(d, &DialogueDernieresVentes::reimprimer, this, [this](qint64 id) { afficherRecu(id, false); });
    d->open();
}

void EcranCaisse::apercuVenteEnCours()
{
    if (occupe_ || !exigerVenteEnCours())
        return;
    afficherRecu(vente_.id, true);
}

void EcranCaisse::ouvrirApercuRecu(const QString& titre, const QString& nom, const QByteArray& pdf,
                                   const std::optional<DonneesRecu>& donnees)
{
    auto* apercu = new ApercuPdf(this, titre, nom, pdf);
    if (donnees) {
        FormatRecu f;
        f.codeDevise = codeDevise_;
        // The print callback runs later, after the donnees reference has gone, so it holds its own
        // copies of the data and the format.
        apercu->definirImpression([d = *donnees, f](QPrinter& imprimante) { imprimerRecu(imprimante, d, f); });
    }
    apercu->open();
}

void EcranCaisse::afficherRecu(qint64 venteId, bool original)
{
    // Everything the work needs is copied into locals first: the [=] lambda then reads no member
    // of the screen.
    BaseDonnees* base = &base_;
    const auto u = EtatSession::instance().utilisateur();
    const QString caissier = u ? u->nom : QString();
    const QString devise = codeDevise_;
    // Counts receipts being prepared. It goes up before the work starts and down in both the
    // success and the error callback, so two overlapping receipts give 2, then 1, then 0; a new
    // exit path must keep that balance.
    ++recusEnCours_;
    executerAsync(
        this,
        [=] {
            const DonneesRecu d = ServiceRecu(*base).chargerDonnees(venteId, caissier, original);
            FormatRecu f;
            f.codeDevise = devise;
            // The data travel with the PDF made from them, so the preview can print the same
            // receipt without a second read.
            return std::make_pair(d, genererPdfRecu(d, f));
        },
        [this](const std::pair<DonneesRecu, QByteArray>& r) {
            --recusEnCours_;
            // Stored before recuPret is emitted, so a directly connected slot finds the new
            // receipt here. Both happen even when the preview option is off.
            dernierRecu_ = r.second;
            Q_EMIT recuPret(r.second);
            if (options_.apercuRecu)
                ouvrirApercuRecu(traduire(QStringLiteral("Ticket ")) + r.first.numTicket, nomFichierRecu(r.first), r.second, r.first);
        },
        [this](std::exception_ptr e) {
            --recusEnCours_;
            message(traduire(QStringLiteral("Reçu indisponible : ")) + texteBrutErreur(e), true);
        });
}
