/*
 * Shows the sales history page by page and offers four things on a sale: its detail, its FNE
 * certification, its receipt and its cancellation. charger puts the current page in ventes_, and
 * the rows carry their position in it as key, so rows and ventes_ must change together. The
 * handlers work on a copy of the sale, run the services through executerAsync and report on the
 * screen. Dialogs are announced by dialogueOuvert before they are opened. A cancellation reloads
 * the list, while a certification attempt refreshes its own dialog.
 */
#include "sales/ecrans/ecran_ventes.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/libelles_paiement.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/liste_standard.h"
#include "kit/composants/style_application.h"
#include "sales/ecrans/outils_ecrans_ventes.h"
#include "sales/ecrans/pied_pages.h"
#include "kit/documents/resultat_rapport.h"
#include "settings/services/parametres_api.h"
#include "till/services/document_recu.h"
#include "till/services/service_recu.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Picks the first usable name: ticket, sale number, then id. A value that is present but empty
// counts as missing, so an empty ticket with number "V12" gives "V12", and a sale 57 with neither
// gives "57".
QString nomVente(const VenteHistorique& v)
{
    if (v.numTicket && !v.numTicket->isEmpty())
        return *v.numTicket;
    if (v.numvente && !v.numvente->isEmpty())
        return *v.numvente;
    return QString::number(v.id);
}

// Formats the amount for the day of the sale: the first ten characters of a "YYYY-MM-DD hh:mm"
// text are its date part. A sale without a validation date passes an empty day. The code appended
// is that of the currency on display.
QString montantVente(double montant, const VenteHistorique& v)
{
    return formaterMontant(montant, v.dateValidation.value_or(QString()).left(10)) + u' ' + ContexteDevises::instance().deviseAffichee().code;
}

// Translates the label itself, so callers pass the raw text. The label is visible only as a
// tooltip, as the button has just an icon.
QToolButton* boutonIcone(const QIcon& icone, const QString& libelle, const char* nom)
{
    auto* b = new QToolButton();
    b->setObjectName(QLatin1String(nom));
    b->setIcon(icone);
    b->setAutoRaise(true);
    b->setToolTip(traduire(libelle));
    return b;
}

// Shows the texts as given, so callers translate them first. An empty subtitle or right-hand text
// adds no label. The outer layout must remain a QHBoxLayout: ouvrirCertification casts it to that
// type to insert an icon.
QWidget* ligneTexte(const QString& titre, const QString& sousTitre, const QString& droite = QString())
{
    auto* w = new QWidget();
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 4, 0, 4);
    auto* col = new QVBoxLayout();
    auto* t = new QLabel(titre);
    t->setWordWrap(true);
    col->addWidget(t);
    if (!sousTitre.isEmpty()) {
        auto* s = new QLabel(sousTitre);
        s->setWordWrap(true);
        definirRoleTexte(s, "secondaire");
        col->addWidget(s);
    }
    h->addLayout(col, 1);
    if (!droite.isEmpty()) {
        auto* d = new QLabel(droite);
        d->setStyleSheet(QStringLiteral("font-weight: 600;"));
        h->addWidget(d);
    }
    return w;
}

} // namespace

// Takes the shared database and the storage of the currency context; service_fne copes with a null
// storage.
EcranVentes::EcranVentes(QWidget* parent) : EcranVentes(BaseDonnees::instance(), ContexteDevises::instance().stockage(), parent) {}

// An empty `envoi` is replaced by the standard FNE sender; passing one lets a caller decide how
// the requests go out. The first load comes last, once the list, the pager and the checkbox it
// reads exist.
EcranVentes::EcranVentes(BaseDonnees& base, StockageSecurise* stockage, QWidget* parent, EnvoiJsonFne envoi)
    : QWidget(parent), base_(base), stockage_(stockage), envoi_(envoi ? std::move(envoi) : envoiJsonFne())
{
    setObjectName(QStringLiteral("ecranVentes"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // charger fills these columns by position, so both orders must match. Two stored statuses,
    // "annuler" and "vente annulée", share one label.
    liste_ = new ListeStandard(QStringLiteral("Ventes"),
                               {{QStringLiteral("Ticket"), 2}, {QStringLiteral("N° vente"), 2},
                                {QStringLiteral("Date de validation"), 2, Qt::AlignLeft, false, NatureColonne::Date},
                                {QStringLiteral("Total"), 2, Qt::AlignRight, true, NatureColonne::Montant},
                                {QStringLiteral("Mode"), 1, Qt::AlignLeft, false, NatureColonne::Texte, libellesModesPaiement()},
                                {QStringLiteral("Client"), 2}, {QStringLiteral("Vendeur"), 2},
                                {QStringLiteral("Statut"), 1, Qt::AlignLeft, false, NatureColonne::Texte,
                                 {{QStringLiteral("valide"), QStringLiteral("Validée")},
                                  {QStringLiteral("encours"), QStringLiteral("En cours")},
                                  {QStringLiteral("annuler"), QStringLiteral("Annulée")},
                                  {QStringLiteral("vente annulée"), QStringLiteral("Annulée")}}}},
                               QStringLiteral("N° de ticket, date, identifiant"), this);
    liste_->setObjectName(QStringLiteral("listeVentes"));
    liste_->definirRechercheServeur(300);
    liste_->definirTexteVide(QStringLiteral("Aucune vente."));
    col->addWidget(liste_);
    pied_ = new PiedPages(QStringLiteral(" vente(s)"), this);
    col->addWidget(pied_);
    annulees_ = new QCheckBox(traduire(QStringLiteral("Inclure les annulées")));
    annulees_->setObjectName(QStringLiteral("inclureAnnulees"));
    liste_->ajouterFiltre(annulees_);
    // The number of pages changes with the filter: someone on page 5 could end up on a page that
    // no longer exists once the cancelled sales are left out. Hence the return to the first page
    // before loading.
    connect(annulees_, &QCheckBox::toggled, this, [this] {
        pied_->revenirAuDebut();
        charger();
    });
    brancherListePaginee(this, liste_, pied_);

    liste_->definirActionsLigne([this](const LigneListe& l) {
        QList<QWidget*> boutons;
        // The key is a position in ventes_, not a sale id. A row whose position falls outside the
        // current page gets no buttons, which avoids reading past the end.
        const int i = l.cle.toInt();
        if (i < 0 || i >= ventes_.size())
            return boutons;
        // Copied because the click handlers outlive this call, while a reload replaces the
        // contents of ventes_.
        const VenteHistorique v = ventes_.at(i);
        const bool valide = v.statut == QLatin1String("valide");
        auto* detail = boutonIcone(iconeKit(IconeKit::Oeil), QStringLiteral("Détail"), "detail");
        connect(detail, &QToolButton::clicked, this, [this, v] { ouvrirDetail(v); });
        auto* fne = boutonIcone(iconeKit(IconeKit::Bouclier), QStringLiteral("Certification FNE"), "certification");
        // Certification is open to validated sales alone. The detail and the receipt remain
        // available whatever the status.
        fne->setEnabled(valide);
        connect(fne, &QToolButton::clicked, this, [this, v] { ouvrirCertification(v); });
        auto* recu = boutonIcone(iconeKit(IconeKit::Fichier), QStringLiteral("Reçu"), "recu");
        connect(recu, &QToolButton::clicked, this, [this, v] { reimprimerRecu(v); });
        // Its dialog asks the one real question: no generic confirmation before it.
        auto* annuler = boutonIcone(iconeKit(IconeKit::Effacer, valide ? QColor(0xF4, 0x43, 0x36) : QColor()),
                                    QStringLiteral("Annuler la vente"), "annuler");
        connect(annuler, &QToolButton::clicked, this, [this, v] { confirmerAnnulation(v); });
        // Cancelling takes both a validated sale and the right to cancel. The red icon follows the
        // status only, so a user without the right sees it on a disabled button.
        annuler->setEnabled(valide && aLeDroitCourant(QStringLiteral("annuler.vente")));
        boutons << detail << fne << recu << annuler;
        return boutons;
    });
    // Activating a row does the same as its detail button, with the same range check on the
    // position.
    liste_->definirActivation([this](const LigneListe& l) {
        const int i = l.cle.toInt();
        if (i >= 0 && i < ventes_.size())
            ouvrirDetail(ventes_.at(i));
    });
    charger();
}

// Built anew on each call, so the API settings are read again and a change made to them counts
// from the next request. Without storage, default settings are used. The service is returned by
// value, which lets the callers copy it into their worker functions.
ServiceFne EcranVentes::service_fne() const
{
    const ParametresApi parametres = stockage_ ? DepotParametresApi(*stockage_).charger() : ParametresApi();
    return ServiceFne(base_, parametres, envoi_);
}

// Takes the search text, the page and the checkbox state before the work starts, so the worker
// doesn't read widgets. The list is handed the fetch, the conversion into rows and the final step;
// recharger then launches them.
void EcranVentes::charger()
{
    const QString recherche = liste_->barreFiltre()->texte();
    const int page = pied_->page();
    const bool annulees = annulees_->isChecked();
    BaseDonnees* base = &base_;
    liste_->definirChargeurPage<PageVentes>(
        [base, recherche, page, annulees] { return ServiceHistoriqueVentes(*base).listerVentes(annulees, page, recherche); },
        [](const PageVentes& resultat) {
            QList<LigneListe> lignes;
            // The index becomes the row key: the third sale gets 2, and the row actions look it up
            // with ventes_.at(2). The date is cut to 16 characters, which drops the seconds from
            // "YYYY-MM-DD hh:mm:ss".
            for (qsizetype i = 0; i < resultat.ventes.size(); ++i) {
                const VenteHistorique& v = resultat.ventes.at(i);
                lignes.append({int(i),
                               {v.numTicket.value_or(QString()), v.numvente.value_or(QString()), v.dateValidation.value_or(QString()).left(16),
                                QString::number(v.totalVente, 'f', 2), v.modePaiement.value_or(QString()), v.client.value_or(QString()),
                                v.vendeur, v.statut}});
            }
            return lignes;
        },
        [this](PageVentes& resultat) {
            ventes_ = std::move(resultat.ventes);
            pied_->definirTotal(resultat.total);
            // The row buttons are made from ventes_, so the rows are rebuilt once it holds the new
            // page. Before that line, a position could still lead to a sale of the previous page.
            liste_->reconstruire();
            Q_EMIT charge();
        });
    liste_->recharger();
}

// Opens the question right away and looks up the certification alongside, so the dialog doesn't
// wait for the database. The cancellation itself hangs on the accepted signal; closing the dialog
// any other way changes nothing.
void EcranVentes::confirmerAnnulation(const VenteHistorique& v)
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueAnnulationVente"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirIcone(iconeKit(IconeKit::Avertissement));
    d->definirTitre(traduire(QStringLiteral("Annuler la vente")));
    QString texte = traduire(QStringLiteral("Annuler la vente ")) + v.numTicket.value_or(v.numvente.value_or(QString())) +
                    traduire(QStringLiteral(" de ")) + montantVente(v.totalVente, v) +
                    traduire(QStringLiteral(" ? Le stock sera restitué et les écritures comptables contre-passées."));
    auto* contenu = new QWidget();
    auto* col = new QVBoxLayout(contenu);
    auto* l = new QLabel(texte);
    l->setWordWrap(true);
    col->addWidget(l);
    auto* note = new QLabel(traduire(QStringLiteral("Cette vente est certifiée FNE : aucun avoir ne sera transmis au service.")));
    note->setObjectName(QStringLiteral("noteFne"));
    note->setWordWrap(true);
    // Hidden until the lookup below confirms a certification. If that query fails, the note stays
    // hidden and the question can still be answered.
    note->hide();
    col->addWidget(note);
    d->definirContenu(contenu);
    auto* non = new QPushButton(traduire(QStringLiteral("Non")));
    non->setObjectName(QStringLiteral("non"));
    auto* oui = new QPushButton(traduire(QStringLiteral("Oui, annuler la vente")));
    oui->setObjectName(QStringLiteral("oui"));
    oui->setDefault(true);
    d->definirActions({non, oui});
    connect(non, &QPushButton::clicked, d, &QDialog::reject);
    connect(oui, &QPushButton::clicked, d, &QDialog::accept);
    // A certified sale says so: its cancellation sends no credit note.
    BaseDonnees* base = &base_;
    const qint64 id = v.id;
    // Looks for one successful certification of the sale type, which is why LIMIT 1 is enough;
    // failed attempts and credit notes don't count. The dialog is the context of this call because
    // the note belongs to it.
    executerAsync(
        d, [base, id] { return !base->requete(QStringLiteral("SELECT id FROM fne_certifications WHERE vente_id = :v AND statut = 'succes' "
                                                             "AND invoice_type = 'sale' LIMIT 1"), {{"v", id}}).isEmpty(); },
        [note](bool certifiee) { note->setVisible(certifiee); }, [](std::exception_ptr) {});
    // The screen, not the dialog, is the context here: the dialog deletes itself on closing,
    // whereas the result still has to be shown.
    connect(d, &QDialog::accepted, this, [this, id] {
        BaseDonnees* base = &base_;
        executerAsync(
            this, [base, id] { return ServiceHistoriqueVentes(*base).annulerVente(id); },
            [this](const ResultatAnnulationVente& r) {
                // A warning means the sale was cancelled but its accounting entries could not be
                // reversed. The service's message is kept and the reason added, with the same flag
                // as for errors so that it stands out.
                if (r.avertissement)
                    afficherMessageEcran(this, r.message + traduire(QStringLiteral(" Contre-passation comptable impossible : ")) +
                                                   *r.avertissement, true);
                else
                    afficherMessageEcran(this, r.message);
                charger();
            },
            [this](std::exception_ptr e) {
                // The list reloads after a refusal too, since the row on screen may be out of
                // date.
                afficherMessageEcran(this, texteErreur(e), true);
                charger();
            });
    });
    Q_EMIT dialogueOuvert(d);
    d->open();
}

// Fetches the lines first and builds the dialog in the callback, so a failed read gives a message
// and no empty window. The sale is captured by value because the reference may be gone by then.
void EcranVentes::ouvrirDetail(const VenteHistorique& v)
{
    BaseDonnees* base = &base_;
    const qint64 id = v.id;
    executerAsync(
        this, [base, id] { return ServiceHistoriqueVentes(*base).listerLignesVente(id); },
        [this, v](const QList<LigneVenteHistorique>& lignes) {
            auto* d = new DialogueAlerte(this);
            d->setObjectName(QStringLiteral("dialogueDetailVente"));
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->definirTitre(traduire(QStringLiteral("Vente ")) + nomVente(v));
            auto* contenu = new QWidget();
            contenu->setFixedWidth(520);
            auto* col = new QVBoxLayout(contenu);
            if (lignes.isEmpty())
                col->addWidget(new QLabel(traduire(QStringLiteral("Aucun détail."))));
            // One row per line, such as "2 × name" with the unit price underneath and the line
            // total on the right. Amounts go through montantVente with the sale itself, so they
            // use its date. Returned stock is mentioned beside the unit price.
            for (const LigneVenteHistorique& l : lignes)
                col->addWidget(ligneTexte(formaterQuantiteAffichee(l.quantite) + QStringLiteral(" × ") + l.nom,
                                          montantVente(l.prixUnitaire, v) +
                                              (l.stockRestitue ? traduire(QStringLiteral("  •  stock restitué")) : QString()),
                                          montantVente(l.total, v)));
            d->definirContenu(contenu);
            auto* fermer = new QPushButton(traduire(QStringLiteral("Fermer")));
            fermer->setDefault(true);
            connect(fermer, &QPushButton::clicked, d, &QDialog::accept);
            d->definirActions({fermer});
            Q_EMIT dialogueOuvert(d);
            d->open();
        },
        [this](std::exception_ptr e) { afficherMessageEcran(this, texteErreur(e), true); });
}

// Builds an empty frame, then lets one refresh function fill in the attempts and set the button.
// That function runs on opening and again after an attempt, so the display comes from the stored
// attempts both times.
void EcranVentes::ouvrirCertification(const VenteHistorique& v)
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueCertification"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(QStringLiteral("Certification FNE — ticket ")) + nomVente(v));
    auto* contenu = new QWidget();
    contenu->setFixedWidth(520);
    auto* col = new QVBoxLayout(contenu);
    col->setContentsMargins(0, 0, 0, 0);
    auto* lignes = new QWidget();
    auto* colLignes = new QVBoxLayout(lignes);
    colLignes->setContentsMargins(0, 0, 0, 0);
    col->addWidget(lignes);
    d->definirContenu(contenu);
    auto* fermer = new QPushButton(traduire(QStringLiteral("Fermer")));
    fermer->setObjectName(QStringLiteral("fermer"));
    auto* certifier = new QPushButton();
    certifier->setObjectName(QStringLiteral("certifier"));
    certifier->setDefault(true);
    certifier->hide();
    d->definirActions({fermer, certifier});
    connect(fermer, &QPushButton::clicked, d, &QDialog::reject);

    // Set by the refresh and read by the click handler. It is true when the first attempt listed
    // failed with a message ending in suffixeFneIncertaine, meaning the service may have accepted
    // it after all.
    auto incertaine = std::make_shared<bool>(false);
    // Shared so that the click handler and a running attempt can keep the function alive after
    // this method returns. The function doesn't capture its own pointer, which would form a cycle
    // and keep it in memory for good.
    auto recharger = std::make_shared<std::function<void()>>();
    // Becomes null when the dialog is destroyed. The layout and the button captured as raw
    // pointers die with the dialog, so this has to be tested before they are used.
    QPointer<DialogueAlerte> garde(d);
    *recharger = [this, garde, v, colLignes, certifier, incertaine] {
        if (!garde)
            return;
        ServiceFne fne = service_fne();
        // The service is copied into the worker function, and `mutable` lets that copy be used by
        // calls that aren't const.
        executerAsync(
            garde.data(), [fne, id = v.id]() mutable { return fne.listerCertifications(id); },
            [garde, colLignes, certifier, incertaine](const QList<CertificationFne>& tentatives) {
                // Empties the previous rows, widget and layout item separately, since takeAt gives
                // up the item without deleting the widget.
                while (QLayoutItem* i = colLignes->takeAt(0)) {
                    delete i->widget();
                    delete i;
                }
                bool certifiee = false;
                if (tentatives.isEmpty())
                    colLignes->addWidget(new QLabel(traduire(QStringLiteral("Cette vente n'a encore jamais été certifiée."))));
                for (const CertificationFne& c : tentatives) {
                    const bool succes = c.statut == QLatin1String("succes");
                    // Only a successful attempt of type "sale" makes the sale certified. With a
                    // failed invoice and a successful credit note this stays false, and the button
                    // remains offered.
                    certifiee = certifiee || (succes && c.invoiceType == QLatin1String("sale"));
                    const QString titre = (c.invoiceType == QLatin1String("refund") ? traduire(QStringLiteral("Avoir")) : traduire(QStringLiteral("Facture"))) +
                                          QStringLiteral(" — ") + (succes ? traduire(QStringLiteral("certifiée")) : traduire(QStringLiteral("erreur"))) +
                                          QStringLiteral(" (") + c.environnement + u')';
                    // A success shows its reference. A failure shows its message, or its error
                    // code when there is no message, or nothing after the bullet when both are
                    // absent.
                    const QString sous = formaterMoment(c.createdAt) + (succes ? traduire(QStringLiteral("  •  réf. ")) + c.reference.value_or(QString())
                                                               : QStringLiteral("  •  ") + c.messageErreur.value_or(c.codeErreur.value_or(QString())));
                    auto* l = ligneTexte(titre, sous);
                    l->setObjectName(QStringLiteral("tentative"));
                    auto* icone = new QLabel();
                    icone->setPixmap(iconeKit(succes ? IconeKit::Valide : IconeKit::Avertissement,
                                              succes ? QColor(0x4C, 0xAF, 0x50) : QColor(0xF4, 0x43, 0x36))
                                         .pixmap(18, 18));
                    // Valid because ligneTexte lays its row out in a QHBoxLayout; index 0 puts the
                    // icon to the left of the text.
                    static_cast<QHBoxLayout*>(l->layout())->insertWidget(0, icone);
                    colLignes->addWidget(l);
                }
                *incertaine = !tentatives.isEmpty() && tentatives.first().statut != QLatin1String("succes") &&
                              tentatives.first().messageErreur.value_or(QString()).endsWith(suffixeFneIncertaine);
                certifier->setText(tentatives.isEmpty() ? traduire(QStringLiteral("Certifier maintenant"))
                                                        : traduire(QStringLiteral("Réessayer la certification")));
                certifier->setVisible(!certifiee);
                // certifierManuellement disabled the button before sending, so the refresh after
                // the attempt is what makes it usable again.
                certifier->setEnabled(true);
                // Resized from the inside out, rows, content, then dialog, because each takes its
                // size from the one within.
                colLignes->parentWidget()->adjustSize();
                garde->contenu()->adjustSize();
                garde->adjustSize();
            },
            [this](std::exception_ptr e) { afficherMessageEcran(this, texteErreur(e), true); });
    };
    // After an uncertain attempt the user must confirm first, as sending again could certify the
    // same sale twice. The dialog may close while that question is open, so it is tested again
    // when the answer comes. Otherwise the attempt starts at once.
    connect(certifier, &QPushButton::clicked, this, [this, v, garde, recharger, incertaine] {
        if (!garde)
            return;
        if (*incertaine) {
            demanderConfirmation(garde.data(),
                                 QStringLiteral("La tentative précédente a pu aboutir auprès du service FNE. Réessayer quand même ?"),
                                 [this, v, garde, recharger](bool oui) {
                                     if (oui && garde)
                                         certifierManuellement(v, garde.data(), recharger);
                                 });
            return;
        }
        certifierManuellement(v, garde.data(), recharger);
    });
    (*recharger)();
    Q_EMIT dialogueOuvert(d);
    d->open();
}

// Sends one certification and refreshes the dialog through `recharger`. The button is disabled
// first so that a second click can't start another attempt meanwhile. If the dialog has closed by
// the end, the refresh does nothing, but the message and certificationTerminee still come from the
// screen.
void EcranVentes::certifierManuellement(const VenteHistorique& v, DialogueAlerte* d,
                                        std::shared_ptr<std::function<void()>> recharger)
{
    if (auto* b = d->findChild<QPushButton*>(QStringLiteral("certifier")))
        b->setEnabled(false);
    ServiceFne fne = service_fne();
    // The attempt runs to its end even when the dialog closes; only its display is dropped.
    executerAsync(
        this, [fne, id = v.id]() mutable { return fne.certifierVente(id); },
        [this, recharger](const ResultatCertificationFne& r) {
            // A refused certification comes back as an ordinary result, with its message or else
            // its code, whereas other failures arrive as an exception below. Both paths refresh
            // the attempts and emit the signal, so a listener gets an end in either case.
            if (r.reussie)
                afficherMessageEcran(this, traduire(QStringLiteral("Vente certifiée (réf. ")) +
                                               r.certification.reference.value_or(QString()) + QStringLiteral(")."));
            else
                afficherMessageEcran(this, traduire(QStringLiteral("Certification échouée : ")) +
                                               r.certification.messageErreur.value_or(r.certification.codeErreur.value_or(QString())),
                                     true);
            (*recharger)();
            Q_EMIT certificationTerminee();
        },
        [this, recharger](std::exception_ptr e) {
            afficherMessageEcran(this, texteErreur(e), true);
            (*recharger)();
            Q_EMIT certificationTerminee();
        });
}

// The cashier's name is that of the user logged in now, read before the worker starts, and is
// empty when nobody is logged in.
void EcranVentes::reimprimerRecu(const VenteHistorique& v)
{
    BaseDonnees* base = &base_;
    const auto u = EtatSession::instance().utilisateur();
    const QString caissier = u ? u->nom : QString();
    const qint64 id = v.id;
    executerAsync(
        this,
        [base, id, caissier] {
            // The worker produces the PDF and its file name from the same receipt data and returns
            // them as a pair; the callback has only the preview to create.
            const DonneesRecu recu = ServiceRecu(*base).chargerDonnees(id, caissier, false);
            return std::pair{genererPdfRecu(recu), nomFichierRecu(recu)};
        },
        [this](const std::pair<QByteArray, QString>& r) {
            auto* apercu = new ApercuPdf(this, traduire(QStringLiteral("Reçu")), r.second, r.first);
            apercu->setAttribute(Qt::WA_DeleteOnClose);
            // Like the dialogs above, the preview is announced before it opens, and it deletes
            // itself when closed.
            Q_EMIT dialogueOuvert(apercu);
            apercu->open();
        },
        [this](std::exception_ptr e) {
            afficherMessageEcran(this, traduire(QStringLiteral("Reçu indisponible : ")) + texteBrutErreur(e), true);
        });
}
