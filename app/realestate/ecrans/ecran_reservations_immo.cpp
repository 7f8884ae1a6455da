/*
 * Lists reservations with a status filter and a text filter, creates new ones, and opens a dialog
 * that drives one reservation through its statuses. The screen reads rows through lecture_ and
 * keeps them in lignes_; the text filter then works on that copy, while a status change queries
 * again. The dialog loads its own detail by id, rebuilds its body and buttons from it, and sends
 * its writes through executerEtRecharger(), which reloads afterwards. When the dialog closes, the
 * screen reloads too, so the list catches up with what was done there.
 */
#include "realestate/ecrans/ecran_reservations_immo.h"

#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/contexte_devises.h"
#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/filtre_lignes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "realestate/ecrans/dialogue_documents_immo.h"
#include "realestate/ecrans/ecran_factures_immo.h"
#include "realestate/ecrans/outils_ecrans_immo.h"
#include "realestate/services/service_factures_immo.h"
#include "realestate/services/service_locations.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

const QString droitReservations = QStringLiteral("immobilier.reservations.manage");
// The first four cells built by cellulesFiltre() follow this order; change both together.
const QStringList titresFiltreReservations{"Numero", "Statut", "Client", "Bien"};

// "numero", "statut", then every column of the query, in order.
QStringList cellulesFiltre(const Ligne& l)
{
    QStringList c{l[u"numero"], l[u"statut"], l[u"cnom"], l[u"bnom"]};
    // The four named columns therefore appear twice: a row of 20 columns gives 24 cells. A null
    // becomes an empty string rather than being skipped, so the cells keep the same positions from
    // row to row.
    for (int i = 0; i < l.taille(); ++i)
        c << l.valeurA(i).value_or(QString());
    return c;
}

// A blank column counts as 0.0 and never reaches lireDecimal, so a reservation without an amount
// still displays as zero.
double montantOuZero(const Ligne& l, QStringView colonne)
{
    return l[colonne].trimmed().isEmpty() ? 0.0 : lireDecimal(l[colonne]);
}

} // namespace

EcranReservationsImmo::EcranReservationsImmo(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base)
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(lecture_.pile());

    // The callbacks differ in cost: a new status goes through definirFiltreStatut() and reads the
    // database again, whereas the last one just rebuilds the list from the rows in memory.
    const PageListeImmo p = creerPageListeImmo(this, statutsReservation(), QStringLiteral("Nouvelle réservation"),
                                               [this](const std::optional<QString>& s) { definirFiltreStatut(s); },
                                               [this] { exporter(); }, [this] { ouvrirNouvelleReservation(); }, [this] { afficherListe(); });
    choixStatut_ = p.choixStatut;
    choixStatut_->setFixedWidth(200);
    p.nouveau->setObjectName(QStringLiteral("nouvelleReservation"));
    // The right is tested once, at construction; a change of rights shows when the screen is built
    // again.
    p.nouveau->setEnabled(aLeDroitCourant(droitReservations));
    filtre_ = p.filtre;
    zoneListe_ = p.zoneListe;
    lecture_.ajouterContenu(p.page);
    // Comes last because the end of a load calls afficherListe(), which needs filtre_ and
    // zoneListe_.
    charger();
}

void EcranReservationsImmo::charger()
{
    // The status is copied when the read starts, so a later change of statut_ does not alter a
    // read already under way.
    lecture_.lire(
        this, [s = service_, statut = statut_]() mutable { return s.lister(statut); },
        [this](Lignes l) { lignes_ = std::move(l); }, [this] { afficherLecture(); });
}

void EcranReservationsImmo::afficherLecture()
{
    // The list is rebuilt when montrer() returns false. The signal below is emitted in both cases,
    // so a listener has to look at the error itself.
    if (!lecture_.montrer(lecture_.etat().erreur.has_value()))
        afficherListe();
    Q_EMIT charge();
}

void EcranReservationsImmo::definirFiltreStatut(const std::optional<QString>& statut)
{
    // Must be set before charger(), which copies statut_ into its query. montrerStatut brings the
    // combo box in line when the call does not come from it.
    statut_ = statut;
    montrerStatut(choixStatut_, statut);
    charger();
}

Lignes EcranReservationsImmo::lignesFiltrees() const
{
    return filtrerLignes(titresFiltreReservations, [](const Ligne& l) { return cellulesFiltre(l); }, filtre_->texte(), lignes_);
}

void EcranReservationsImmo::afficherListe()
{
    viderZone(zoneListe_);
    // The builder keeps this snapshot, so its index i matches the count given to carteListe even
    // if a load replaces lignes_ in the meantime.
    const Lignes lignes = lignesFiltrees();
    // Shown and loaded counts: with 40 rows read and 3 matching the text, it receives 3 and 40.
    // Rows excluded by the status were not read and count in neither.
    filtre_->definirCompteurs(int(lignes.size()), int(lignes_.size()));
    zoneListe_->addWidget(
        carteListe(int(lignes.size()),
                   [this, lignes](int i) -> QWidget* {
                       const Ligne& l = lignes.at(i);
                       QString titre = l[u"numero"] + QStringLiteral(" — ") + l[u"cnom"] + QStringLiteral(" — ") + l[u"bnom"];
                       // The room is optional: a reservation for the whole property has a null
                       // chambre_id and its title stops at the property name.
                       if (!l.estNul(u"chambre_id"))
                           titre += QStringLiteral(" / ") + l[u"chnum"];
                       QString sousTitre = formaterMoment(l[u"date_arrivee_prevue"]) + QStringLiteral(" → ") + formaterMoment(l[u"date_depart_prevue"]) + QStringLiteral(" • ")
                           + traduire(libelleValeur(statutsReservation(), l[u"statut"]));
                       if (!l[u"dnom"].trimmed().isEmpty())
                           sousTitre += QStringLiteral(" • ") + traduire(QStringLiteral("chauffeur ")) + l[u"dnom"].trimmed();
                       auto* montant = new QLabel(formaterMontant(montantOuZero(l, u"montant_total")));
                       QFont f = montant->font();
                       f.setBold(true);
                       montant->setFont(f);
                       // The button keeps the id alone, because the dialog reads the reservation
                       // afresh instead of relying on this row.
                       const qint64 id = lireEntier(l[u"id"]);
                       auto* detail = bouton(QStringLiteral("Ouvrir"), RoleBouton::Texte, [this, id] { ouvrirDetail(id); });
                       detail->setObjectName(QStringLiteral("ouvrirReservation"));
                       return ligneReglage(nullptr, titre, sousTitre, {montant, detail});
                   },
                   traduire(QStringLiteral("Aucune réservation.")), 50),
        1);
}

void EcranReservationsImmo::ouvrirDetail(qint64 id)
{
    // exec() blocks until the dialog is closed, so a local object is enough. The reload follows
    // whatever the dialog returns, since its actions write at once and not on closing.
    DialogueReservationImmo d(id, this, base_);
    d.exec();
    charger();
}

void EcranReservationsImmo::exporter()
{
    const MessagerToast messager = MessagerToast::depuisContexte(this);
    // The export takes the status filter but not the text filter, so the file can hold more rows
    // than the list shows.
    executerAsync(
        this, [s = service_, statut = statut_]() mutable { return s.exporter(statut); },
        [messager](const QString& chemin) { messager.afficher({QStringLiteral("Export enregistré : ") + chemin, {}, 8000}); },
        [messager](std::exception_ptr e) {
            bool metier = false;
            const QString texte = texteBrutErreur(e, &metier);
            messager.afficher({metier ? texte : QStringLiteral("Export impossible : ") + texte, messager.couleurErreur()});
        });
}

void EcranReservationsImmo::ouvrirNouvelleReservation()
{
    struct Listes {
        QList<PaireIdLibelle> clients, biens, chambres, chauffeurs, codes;
    };
    // The five choice lists are read in one task before the form opens, so it appears with its
    // options complete. Rooms and drivers reflect availability at that moment, not at the time of
    // saving.
    lirePuis(
        this,
        [s = service_]() mutable {
            Listes l;
            l.clients = s.optionsClients();
            l.biens = s.optionsBiens();
            l.chambres = s.optionsChambresLibres();
            l.chauffeurs = s.optionsChauffeursDisponibles();
            l.codes = s.optionsCodesPromo();
            return l;
        },
        [this](const Listes& l) {
            const auto r = ouvrirFormulaire(
                this, QStringLiteral("Nouvelle réservation"),
                {champChoix("client", "Client", versOptions(l.clients), {}, true),
                 champChoix("bien", "Bien", versOptions(l.biens), {}, true),
                 champChoix("chambre", "Chambre (libre)", versOptions(l.chambres)),
                 champChoix("chauffeur", "Chauffeur (disponible)", versOptions(l.chauffeurs)),
                 champChoix("code", "Code promo", versOptions(l.codes)),
                 champDateHeure("arrivee", "Arrivée", QString(), true),
                 champDateHeure("depart", "Départ", QString(), true),
                 champTexte("personnes", "Nombre de personnes", QStringLiteral("1"), true),
                 champTexte("canal", "Canal (interne / en_ligne)", QStringLiteral("interne"), true),
                 champTexte("depot", "Dépôt de garantie", QStringLiteral("0")), champTexte("notes", "Notes", QString(), false, 2)});
            if (!r)
                return;
            SaisieReservationImmo s;
            s.clientId = valeurId(*r, "client");
            s.bienId = valeurId(*r, "bien");
            s.chambreId = valeurId(*r, "chambre");
            s.chauffeurId = valeurId(*r, "chauffeur");
            s.codePromoId = valeurId(*r, "code");
            s.arrivee = valeurTexte(*r, "arrivee");
            s.depart = valeurTexte(*r, "depart");
            // Text that yields no number becomes 0 and is left to the service to judge; an
            // untouched field gives 1.
            s.personnes = entierOuNull(valeurTexte(*r, "personnes").trimmed()).value_or(0);
            s.canal = valeurTexte(*r, "canal").trimmed();
            const QString depot = valeurTexte(*r, "depot");
            // A blank deposit means 0.0 and skips the parser; other text goes through
            // lireDecimalSaisi.
            s.depot = depot.trimmed().isEmpty() ? 0.0 : lireDecimalSaisi(depot);
            s.notes = r->value("notes");
            // The input is captured by value because the form result and s are local to this
            // callback.
            executerAction(
                this,
                [sv = service_, s]() mutable {
                    // The value returned by creer() goes into the message, so the user can
                    // identify the new reservation.
                    return QStringLiteral("Réservation %1 créée.").arg(sv.creer(s));
                },
                [this](bool) { charger(); });
        });
}

DialogueReservationImmo::DialogueReservationImmo(qint64 reservationId, QWidget* parent, BaseDonnees& base)
    : QDialog(parent), base_(base), id_(reservationId), service_(base),
      peutValider_(aLeDroitCourant(droitReservations + QStringLiteral("|immobilier.reservations.valider"))),
      peutAnnuler_(aLeDroitCourant(droitReservations + QStringLiteral("|immobilier.reservations.annuler"))),
      peutGerer_(aLeDroitCourant(droitReservations)), peutEncaisser_(aLeDroitCourant(QStringLiteral("immobilier.paiements.manage"))),
      peutFacturer_(aLeDroitCourant(QStringLiteral("immobilier.factures.manage")))
{
    setObjectName(QStringLiteral("dialogueReservation"));
    setModal(true);
    // Receives zone_ and actions_, the containers that charger() fills, so it has to come before
    // the first load.
    pile_ = cadreDialogueImmo(this, QSize(620, 380), zone_, actions_);
    charger();
}

void DialogueReservationImmo::charger()
{
    executerAsync(
        this, [s = service_, id = id_]() mutable { return s.chargerDetail(id); },
        [this](const DetailReservationImmo& d) {
            // Stored before afficher(), which dereferences detail_ without testing it.
            detail_ = d;
            afficher();
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            // Deleted meanwhile or unreadable: the error in place of the body, only "Fermer" left.
            detail_.reset();
            viderZone(zone_);
            zone_->addWidget(texteLigneImmo(traduire(QStringLiteral("Lecture impossible : ")) + texteBrutErreur(e)));
            zone_->addStretch();
            // Page 1 holds the body for both outcomes: afficher() raises the same index, and the
            // error text simply takes the place of the detail.
            pile_->setCurrentIndex(1);
            // The layout goes first: a widget holds one layout at a time, and the new QHBoxLayout
            // below would not be installed while the old one remains.
            delete actions_->layout();
            qDeleteAll(actions_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
            auto* barre = new QHBoxLayout(actions_);
            barre->addStretch();
            auto* fermer = bouton(QStringLiteral("Fermer"), RoleBouton::Texte, [this] { accept(); });
            fermer->setParent(actions_);
            barre->addWidget(fermer);
            Q_EMIT charge();
        });
}

// Finds a button by its displayed text and returns null when the current status does not offer it,
// such as "Check-out" on a reservation still "en_attente". Do not keep the pointer: the next load
// destroys the buttons and creates others.
QPushButton* DialogueReservationImmo::boutonAction(const QString& libelle) const
{
    for (QPushButton* b : actions_->findChildren<QPushButton*>())
        if (b->text() == libelle)
            return b;
    return nullptr;
}

// Common path of the dialog's writes. apres is optional and is meant for a follow-up, such as
// printing, that makes sense after a success alone.
void DialogueReservationImmo::executerEtRecharger(std::function<QString()> action, std::function<void()> apres)
{
    executerAction(this, [action] { return action(); },
                   [this, apres](bool ok) {
                       // The reload is started even after a failure, so the buttons match the
                       // stored status again. It comes before apres and does not wait for it.
                       charger();
                       if (ok && apres)
                           apres();
                   });
}

// Requires detail_ to be set. It rebuilds everything from scratch, so it can run after each load
// without leftovers from the previous status.
void DialogueReservationImmo::afficher()
{
    // These references point into detail_ and serve during this call; the button closures capture
    // this and read what they need on a click.
    const DetailReservationImmo& d = *detail_;
    const Ligne& r = d.reservation;
    const QString statut = r[u"statut"];
    setWindowTitle(traduire(QStringLiteral("Réservation ")) + r[u"numero"] + QStringLiteral(" — ") + libelleTraduit(statutsReservation(), statut));
    viderZone(zone_);
    QString tete = r[u"cnom"] + QStringLiteral(" • ") + r[u"bnom"];
    if (!r.estNul(u"chambre_id"))
        tete += traduire(QStringLiteral(" / chambre ")) + r[u"chnum"];
    if (!r[u"dnom"].trimmed().isEmpty())
        tete += QStringLiteral(" • ") + traduire(QStringLiteral("chauffeur ")) + r[u"dnom"].trimmed();
    zone_->addWidget(texteLigneImmo(tete));
    QString periode = formaterMoment(r[u"date_arrivee_prevue"]) + QStringLiteral(" → ") + formaterMoment(r[u"date_depart_prevue"]) + QStringLiteral(" • ")
        + r[u"nombre_personnes"] + traduire(QStringLiteral(" personne(s) • canal ")) + libelleTraduit(canauxReservation(), r[u"canal"]);
    if (!r[u"code_promo"].isEmpty())
        periode += traduire(QStringLiteral(" • code promo ")) + r[u"code_promo"];
    zone_->addWidget(texteLigneImmo(periode));
    zone_->addWidget(separateurImmo());
    auto* totaux = texteLigneImmo(traduire(QStringLiteral("Séjour : ")) + formaterMontant(montantOuZero(r, u"montant_sejour"))
                                  + traduire(QStringLiteral("   Services : ")) + formaterMontant(montantOuZero(r, u"montant_services"))
                                  + traduire(QStringLiteral("   Total : "))
                                  + formaterMontant(montantOuZero(r, u"montant_total")),
                              true);
    totaux->setObjectName(QStringLiteral("totauxReservation"));
    zone_->addWidget(totaux);
    zone_->addWidget(texteLigneImmo(traduire(QStringLiteral("Dépôt de garantie : ")) + formaterMontant(montantOuZero(r, u"depot_garantie_montant"))
                                + traduire(QStringLiteral(" (restitué ")) + formaterMontant(montantOuZero(r, u"depot_garantie_restitue"))
                                + traduire(QStringLiteral(")   Encaissé : ")) + formaterMontant(d.encaisse)));
    if (!r[u"motif_annulation"].trimmed().isEmpty())
        zone_->addWidget(texteLigneImmo(traduire(QStringLiteral("Motif d'annulation : ")) + r[u"motif_annulation"]));
    // Services and payments each bring their own separator and heading, so an empty section leaves
    // no trace.
    if (!d.services.isEmpty()) {
        zone_->addWidget(separateurImmo());
        zone_->addWidget(texteLigneImmo(traduire(QStringLiteral("Services")), true));
        for (const Ligne& s : d.services)
            zone_->addWidget(texteLigneImmo(s[u"libelle"] + QStringLiteral(" × ") + s[u"quantite"] + QStringLiteral(" — ")
                                        + formaterMontant(lireDecimal(s[u"montant"]))));
    }
    if (!d.paiements.isEmpty()) {
        zone_->addWidget(separateurImmo());
        zone_->addWidget(texteLigneImmo(traduire(QStringLiteral("Paiements")), true));
        for (const Ligne& p : d.paiements) {
            QString t = textePaiementImmo(p);
            if (!p[u"reference"].isEmpty())
                t += QStringLiteral(" — ") + p[u"reference"];
            zone_->addWidget(texteLigneImmo(t));
        }
    }
    zone_->addStretch();
    pile_->setCurrentIndex(1);

    // Offered by status, enabled by the rights held when the dialog opened.
    delete actions_->layout();
    // Deleting a layout leaves its widgets alive as children of actions_, so the old buttons are
    // removed here. Direct children suffice, as each one deletes its own.
    qDeleteAll(actions_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    auto* barre = new QHBoxLayout(actions_);
    barre->setContentsMargins(0, 0, 0, 0);
    // Captures by reference, which is fine because it is called within this function only; the
    // action itself is moved into the button. The call order below is the order on screen.
    auto ajouter = [&](const QString& libelle, std::function<void()> action, bool actif) {
        auto* b = bouton(libelle, RoleBouton::Texte, std::move(action));
        b->setParent(actions_);
        b->setEnabled(actif);
        barre->addWidget(b);
    };
    // "checkout" and "annulee" are the final statuses. A reservation in either one keeps
    // Encaisser, Facturer, Documents and Fermer, and loses the rest.
    const bool ouverte = statut != u"checkout" && statut != u"annulee";
    if (statut == u"en_attente")
        ajouter(QStringLiteral("Confirmer"), [this] { executerEtRecharger([s = service_, id = id_]() mutable { return s.confirmer(id); }); },
                peutValider_);
    // Check-in is offered from "en_attente" as well, so confirming first is optional. On
    // "confirmee" the Confirmer button is gone and this one stays.
    if (statut == u"en_attente" || statut == u"confirmee")
        ajouter(QStringLiteral("Check-in"), [this] { executerEtRecharger([s = service_, id = id_]() mutable { return s.faireCheckin(id); }); },
                peutValider_);
    if (statut == u"checkin")
        ajouter(QStringLiteral("Check-out"), [this] { faireCheckout(); }, peutValider_);
    if (ouverte)
        ajouter(QStringLiteral("Ajouter un service"), [this] { ajouterService(); }, peutGerer_);
    // Not tied to a status: the form also takes refunds, which may be due after a check-out or a
    // cancellation.
    ajouter(QStringLiteral("Encaisser"), [this] { encaisser(); }, peutEncaisser_);
    ajouter(QStringLiteral("Facturer"), [this] { facturer(); }, peutFacturer_);
    if (ouverte)
        ajouter(QStringLiteral("Annuler la réservation"), [this] { annuler(); }, peutAnnuler_);
    ajouter(QStringLiteral("Documents"),
            [this] { ouvrirDocumentsImmo(this, QStringLiteral("reservation"), QStringLiteral("réservation %1").arg(id_), id_); }, true);
    // The stretch separates the actions on the left from Fermer, which is pushed to the right
    // edge.
    barre->addStretch();
    ajouter(QStringLiteral("Fermer"), [this] { accept(); }, true);
}

void DialogueReservationImmo::faireCheckout()
{
    const auto r = ouvrirFormulaire(this, QStringLiteral("Check-out"),
                                    {champTexte("depot", "Dépôt de garantie restitué (vide = en totalité)")});
    if (!r)
        return;
    const QString t = valeurTexte(*r, "depot");
    // Blank and zero differ: a blank field sends nullopt, which the label describes as a full
    // refund, while "0" sends 0.0, meaning that nothing is given back.
    const std::optional<double> depot = t.trimmed().isEmpty() ? std::nullopt : std::optional<double>(lireDecimalSaisi(t));
    executerEtRecharger([s = service_, id = id_, depot]() mutable { return s.faireCheckout(id, depot); });
}

void DialogueReservationImmo::ajouterService()
{
    lirePuis(
        this, [s = service_]() mutable { return s.listerServicesAdditionnels(); },
        [this](const QList<std::tuple<qint64, QString, double>>& services) {
            // The price is part of the label for information; the service receives the chosen id
            // and the quantity, not this price.
            QList<PaireIdLibelle> paires;
            for (const auto& [id, libelle, prix] : services)
                paires.append({id, libelle + QStringLiteral(" (") + formaterMontant(prix) + u')'});
            const auto r = ouvrirFormulaire(this, QStringLiteral("Ajouter un service"),
                                            {champChoix("service", "Service", versOptions(paires), {}, true),
                                             champTexte("quantite", "Quantité", QStringLiteral("1"), true)});
            if (!r)
                return;
            executerEtRecharger([s = service_, id = id_, service = valeurId(*r, "service"),
                                 q = lireDecimalSaisi(valeurTexte(*r, "quantite"))]() mutable { return s.ajouterService(id, service, q); });
        });
}

// One form covers money in both directions; the type field, prefilled with "paiement", tells the
// service which one applies.
void DialogueReservationImmo::encaisser()
{
    const auto r = ouvrirFormulaire(this, QStringLiteral("Encaisser / rembourser"),
                                    {champTexte("mode", QStringLiteral("Mode (") + modesPaiementImmo.join(QStringLiteral(" / ")) + u')',
                                                QStringLiteral("especes"), true),
                                     champTexte("montant", "Montant", QString(), true),
                                     champTexte("type", "Type (paiement / acompte / remboursement / avoir)", QStringLiteral("paiement"), true),
                                     champTexte("ref", "Référence")});
    if (!r)
        return;
    // Carries the document id from the action to the follow-up. A shared pointer is needed because
    // the two closures are separate copies, so a value captured by one would not be seen by the
    // other.
    auto recu = std::make_shared<qint64>(0);
    executerEtRecharger(
        [f = ServiceFacturesImmo(base_), id = id_, mode = valeurTexte(*r, "mode").trimmed(), m = lireDecimalSaisi(valeurTexte(*r, "montant")),
         type = valeurTexte(*r, "type").trimmed(), ref = r->value("ref"), recu]() mutable {
            // Mode, reference and type are three texts in a row, so a swapped pair would still
            // compile.
            const auto [message, document] = f.encaisserReservation(id, mode, ref, type, m);
            *recu = document;
            return message;
        },
        [this, recu] {
            // The id stays at 0 when the operation yields no document, and nothing is printed
            // then.
            if (*recu > 0)
                imprimerFactureImmo(this, *recu, base_);
        });
}

void DialogueReservationImmo::facturer()
{
    // Same hand-over as in encaisser(). No test for 0 follows, because the follow-up runs after a
    // success, by which time the id has been written.
    auto facture = std::make_shared<qint64>(0);
    executerEtRecharger(
        [f = ServiceFacturesImmo(base_), id = id_, facture]() mutable {
            *facture = f.facturerReservation(id);
            return QStringLiteral("Facture générée.");
        },
        [this, facture] { imprimerFactureImmo(this, *facture, base_); });
}

void DialogueReservationImmo::annuler()
{
    const auto r = ouvrirFormulaire(this, QStringLiteral("Annuler la réservation"),
                                    {champTexte("motif", "Motif", QString(), false, 2),
                                     champTexte("penalite", "Pénalité retenue", QStringLiteral("0"))});
    if (!r)
        return;
    // A blank penalty means 0.0, the same as the prefilled "0"; unlike the deposit at check-out,
    // blank has no meaning of its own here.
    const QString p = valeurTexte(*r, "penalite");
    executerEtRecharger([s = service_, id = id_, motif = r->value("motif"),
                         penalite = p.trimmed().isEmpty() ? 0.0 : lireDecimalSaisi(p)]() mutable { return s.annuler(id, motif, penalite); });
}
