// The restaurant till's kitchen: sending, kitchen statuses and customer table orders.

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

// The first lambda does the work and returns the message for the user; the second shows the
// ticket. They share nothing but the holder declared here, because the message is the first
// lambda's sole return value.
void EcranCaisseResto::envoyerEnCuisine()
{
    // Both lambdas hold the pointer, so the ticket outlives this method. The optional stays empty
    // until a send yields a ticket.
    auto ticket = std::make_shared<std::optional<TicketCuisine>>();
    executer([s = service_, ticket]() mutable {
        const ResultatEnvoiCuisine r = s.envoyerEnCuisine();
        // No lot number means nothing was sent. Returning before the ticket is stored leaves the
        // holder empty, so no preview follows.
        if (!r.numeroLot)
            return QStringLiteral("Rien de nouveau à envoyer en cuisine.");
        *ticket = r.ticket;
        QStringList articles;
        // Quantities formatted as 2 and 1 give "2 × Café, 1 × Tarte" once joined.
        for (const auto& [libelle, quantite] : r.articles)
            articles << formaterQuantiteAffichee(quantite) + QStringLiteral(" × ") + libelle;
        QString m = QStringLiteral("Envoyé en cuisine");
        // An addition in lot 3 reads "Envoyé en cuisine (ajout, lot n°3) : …". Dereferencing the
        // lot number relies on the early return above.
        if (r.ajout)
            m += QStringLiteral(" (ajout, lot n°%1)").arg(*r.numeroLot);
        return m + QStringLiteral(" : ") + articles.join(QStringLiteral(", "));
    }, [this, ticket] {
        if (*ticket)
            montrerTicket(**ticket);
    });
}

// The PDF is generated once and serves both the signal and the preview, so the two carry identical
// bytes.
void EcranCaisseResto::montrerTicket(const TicketCuisine& ticket)
{
    const QByteArray pdf = genererTicketCuisinePdf(ticket);
    // Emitted whatever the preview option says, so listeners receive the ticket even when no
    // window opens.
    Q_EMIT ticketCuisinePret(pdf);
    if (options_.apercus)
        (new ApercuPdf(this, ticket.annulation ? traduire(QStringLiteral("Ticket annulation cuisine")) : traduire(QStringLiteral("Ticket cuisine")),
                       nomFichierTicketCuisine(ticket), pdf))
            ->open();
}

// Expects "pret", "servi" or "encaisser". The last is not tested: any other key also ends in
// marquerAEncaisser, so callers must filter keys first, as executerMenu does.
void EcranCaisseResto::changerStatutCuisine(const QString& cle)
{
    // The id is read now and copied into the work, which therefore targets the order current at
    // this call even if donnees_ is replaced later.
    const qint64 id = donnees_.commande.id;
    executer([s = service_, id, cle]() mutable {
        if (cle == u"pret") {
            s.marquerPrete(id);
            return QStringLiteral("Commande marquée prête.");
        }
        if (cle == u"servi") {
            s.marquerServie(id);
            return QStringLiteral("Commande marquée servie.");
        }
        s.marquerAEncaisser(id);
        return QStringLiteral("Table marquée à encaisser.");
    });
}

void EcranCaisseResto::ouvrirCommandesClients()
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueCommandesClients"));
    // open() returns at once, so the dialog has to outlive this method; it frees itself on
    // closing.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirIcone(iconeCloche(paletteCorvelle().primaire));
    d->definirTitre(traduire(QStringLiteral("Commandes clients")));
    auto* ecran = new EcranCommandesClients(nullptr, base_);
    d->definirContenu(ecran);
    d->resize(1040, 700);
    d->definirActions({bouton(texteCle(QStringLiteral("close")), RoleBouton::Texte, [d] { d->reject(); })});
    // finished is emitted for both acceptance and rejection, so the till reloads however the
    // dialog ends and picks up changes made to customer orders inside it.
    connect(d, &QDialog::finished, this, [this] { recharger(); });
    d->open();
}
