/*
 * Shows direct sales in a paged, filterable list and opens a sale in a dialog that edits,
 * validates, cancels or deletes it. The list screen sends its search text, status and page number
 * to ServiceVentesDirectes, and reloads when a sale dialog finishes. The dialog keeps the last
 * sale it received in vente_ and rebuilds its content from it after a load or a validation. Its
 * database work goes through executerAsync, whose callbacks then update the widgets. A successful
 * action emits actionTerminee, then reloads the sale, shows the returned one or closes the dialog.
 */
#include "sales/ecrans/ecran_ventes_directes.h"
#include "kit/texte_nombre_champ.h"

#include "sales/ecrans/colonne_produits.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/libelles_paiement.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/champs_formulaire.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/liste_standard.h"
#include "kit/composants/style_application.h"
#include "sales/ecrans/outils_ecrans_ventes.h"
#include "sales/ecrans/pied_pages.h"
#include "till/ecrans/dialogues_caisse.h"
#include "kit/documents/resultat_rapport.h"
#include "settings/formater_quantite.h"

#include <QButtonGroup>
#include <cmath>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Whole numbers as typed: "2,7" → 2, "1 000" → 1000, letters → 0.
qint64 lireEntierSaisi(const QString& texte)
{
    QString t = texte.trimmed();
    t.remove(u' ');
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) && std::abs(v) < 1e15 ? static_cast<qint64>(std::trunc(v)) : 0;
}

// Returns the untranslated label; callers pass it through traduire(). A status not in the table
// comes back as it is, so the title or cell still shows something.
QString libelleStatut(const QString& statut)
{
    for (const auto& [v, l] : statutsVenteDirecte())
        if (v == statut)
            return l;
    return statut;
}

} // namespace

// Builds the fixed frame of the dialog, wires its buttons and starts the first load. The sale
// itself is not known yet: the content and the visible buttons are settled by construire() once
// charger() has answered.
DialogueVenteDirecte::DialogueVenteDirecte(BaseDonnees& base, qint64 venteId, QWidget* parent)
    : QDialog(parent), base_(base), venteId_(venteId)
{
    setObjectName(QStringLiteral("dialogueVenteDirecte"));
    setWindowTitle(traduire(QStringLiteral("Vente directe")));
    resize(1000, 620);
    QVBoxLayout* col = colonneDialogue(this, corps_, message_);
    auto* boutons = new QHBoxLayout();
    const std::pair<const char*, const char*> definitions[] = {
        {"supprimerVente", "Supprimer la vente"}, {"precommande", "Précommande"}, {"enregistrerLignes", "Enregistrer les lignes"},
        {"valider", "Valider"},                  {"annulerVente", "Annuler la vente"}};
    for (const auto& [nom, texte] : definitions) {
        auto* b = new QPushButton(traduire(QString::fromUtf8(texte)));
        // The object name is the key bouton() searches by, here in the constructor and later in
        // construire(). Renaming a button means changing those calls too.
        b->setObjectName(QLatin1String(nom));
        // Hidden until a loaded sale and the user's rights show which actions apply, so a failed
        // first load leaves just the close button.
        b->hide();
        boutons->addWidget(b);
    }
    boutons->addStretch();
    auto* fermer = new QPushButton(traduire(QStringLiteral("Fermer")));
    fermer->setObjectName(QStringLiteral("fermer"));
    boutons->addWidget(fermer);
    col->addLayout(boutons);
    connect(fermer, &QPushButton::clicked, this, &QDialog::accept);
    // The action lambdas copy this pointer and the id rather than use the dialog, so their work
    // depends on no widget or member of it.
    BaseDonnees* b = &base_;
    const qint64 id = venteId_;
    connect(bouton("supprimerVente"), &QPushButton::clicked, this, [this, b, id] {
        // The final true closes the dialog on success: the sale has been deleted, so there is
        // nothing left to load again.
        executerAction([b, id] {
            ServiceVentesDirectes(*b).supprimerVenteDirecte(id);
            return QStringLiteral("Vente supprimée.");
        }, true);
    });
    connect(bouton("precommande"), &QPushButton::clicked, this, [this, b, id] {
        executerAction([b, id] { return QStringLiteral("Code de précommande : ") + ServiceVentesDirectes(*b).attribuerCodePrecommande(id); });
    });
    connect(bouton("enregistrerLignes"), &QPushButton::clicked, this, &DialogueVenteDirecte::enregistrerLignes);
    connect(bouton("valider"), &QPushButton::clicked, this, &DialogueVenteDirecte::demanderPaiement);
    connect(bouton("annulerVente"), &QPushButton::clicked, this, [this, b, id] {
        auto* q = construireQuestionSuppression(this, QStringLiteral("Annuler cette vente ?"),
                                                traduire(QStringLiteral("Le stock sera remis et les écritures comptables contre-passées.")));
        q->setObjectName(QStringLiteral("questionAnnulerVente"));
        q->findChild<QPushButton*>(QStringLiteral("oui"))->setText(traduire(QStringLiteral("Annuler la vente")));
        // open() returns at once, so the cancellation hangs on the accepted signal. Refusing the
        // question leaves the sale untouched.
        connect(q, &QDialog::accepted, this, [this, b, id] {
            executerAction([b, id] { return ServiceVentesDirectes(*b).annulerVenteDirecte(id); });
        });
        q->open();
    });
    charger();
}

// Gives null for an unknown name, and callers use the result without testing it, so pass only
// names set in the constructor.
QPushButton* DialogueVenteDirecte::bouton(const char* nom) const { return findChild<QPushButton*>(QLatin1String(nom)); }

QString DialogueVenteDirecte::message() const { return message_->text(); }

// Gives one inner list per editable line, in display order: quantity, price, discount. The line
// ids stay in champs_. The pointers last only until the next construire(), which deletes the
// fields.
QList<QList<QLineEdit*>> DialogueVenteDirecte::champsLignes() const
{
    QList<QList<QLineEdit*>> r;
    for (const auto& c : champs_)
        r << c.second;
    return r;
}

// Reads the sale again and hands it to montrer(). On failure the previous content stays on screen
// with the error text above or below it as the layout has it, and charge is emitted as well, so a
// listener hears of the end of the load either way.
void DialogueVenteDirecte::charger()
{
    BaseDonnees* base = &base_;
    executerAsync(
        this, [base, id = venteId_] { return ServiceVentesDirectes(*base).chargerVenteDirecte(id); },
        [this](const VenteDirecte& v) { montrer(v); },
        [this](std::exception_ptr e) {
            message_->setText(texteBrutErreur(e));
            Q_EMIT charge();
        });
}

void DialogueVenteDirecte::montrer(const VenteDirecte& v)
{
    // Stored first because construire() reads vente_, not the parameter.
    vente_ = v;
    setWindowTitle(v.numvente + QStringLiteral(" — ") + traduire(libelleStatut(v.statut)));
    construire();
    Q_EMIT charge();
}

// Rebuilds the whole content from vente_ instead of updating it in place. Values typed but not
// saved are therefore lost whenever an action succeeds and the sale is shown again. Needs vente_
// to be set, which montrer() ensures.
void DialogueVenteDirecte::construire()
{
    // Deleting the old content also deletes the line fields and the product list inside it.
    // champs_ and listeProduits_ point to those widgets, so both are reset before anything can use
    // them again.
    delete contenu_;
    champs_.clear();
    listeProduits_ = nullptr;
    contenu_ = new QWidget();
    corps_->addWidget(contenu_);
    // The status decides what is possible: "en attente" can be changed, validated or deleted,
    // while "valide" can only be cancelled. Rights then narrow this further for the current user.
    const bool ouverte = vente_->statut == QLatin1String("en attente");
    const bool edition = ouverte && aLeDroitCourant(QStringLiteral("ventedirecte.edit"));
    bouton("supprimerVente")->setVisible(ouverte && aLeDroitCourant(QStringLiteral("ventedirecte.delete")));
    bouton("precommande")->setVisible(ouverte && aLeDroitCourant(QStringLiteral("caisse.precommande.gerer")));
    bouton("enregistrerLignes")->setVisible(edition);
    // An open sale without lines has no validate button; it appears when the sale is shown again
    // after a first product has been added.
    bouton("valider")->setVisible(ouverte && !vente_->lignes.isEmpty() && aLeDroitCourant(QStringLiteral("ventedirecte.valider")));
    bouton("annulerVente")->setVisible(vente_->statut == QLatin1String("valide") && aLeDroitCourant(QStringLiteral("ventedirecte.annuler")));

    auto* h = new QHBoxLayout(contenu_);
    auto* gauche = new QVBoxLayout();
    QString entete = vente_->client.value_or(traduire(QStringLiteral("Sans client"))) + QStringLiteral(" • ") + vente_->vendeur + QStringLiteral(" • ")
                     + formaterMoment(vente_->date);
    if (vente_->modePaiement && !vente_->modePaiement->isEmpty())
        entete += QStringLiteral(" • ") + libelleModePaiement(*vente_->modePaiement);
    if (vente_->codePrecommande && !vente_->codePrecommande->isEmpty())
        entete += traduire(QStringLiteral(" • Précommande ")) + *vente_->codePrecommande;
    auto* ligneEntete = new QLabel(entete);
    ligneEntete->setObjectName(QStringLiteral("enteteVente"));
    gauche->addWidget(ligneEntete);
    auto* zone = new QScrollArea();
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    auto* lignes = new QWidget();
    auto* colLignes = new QVBoxLayout(lignes);
    for (const LigneVenteDirecte& l : vente_->lignes) {
        auto* w = new QWidget();
        w->setObjectName(QStringLiteral("ligneVente"));
        auto* r = new QHBoxLayout(w);
        auto* libelle = new QLabel(l.libelle);
        libelle->setWordWrap(true);
        r->addWidget(libelle, 1);
        // Only lines tied to a product get input fields in an open sale. Other lines are shown as
        // plain text, stay out of champs_ and so are not sent by enregistrerLignes().
        if (ouverte && l.produitId) {
            QList<QLineEdit*> champs;
            // The order matters: enregistrerLignes() reads these fields by position, 0 for the
            // quantity, 1 for the price, 2 for the discount. A new field belongs at the end, or
            // the reading must change with it.
            for (const auto& [valeur, indication, largeur] :
                 {std::tuple{l.quantite, "Qté", 60}, std::tuple{l.prixUnitaire, "Prix TTC", 90}, std::tuple{l.remise, "% rem.", 60}}) {
                auto* e = new QLineEdit(texteNombreChamp(valeur));
                e->setPlaceholderText(traduire(QString::fromUtf8(indication)));
                e->setToolTip(traduire(QString::fromUtf8(indication)));
                e->setFixedWidth(largeur);
                r->addWidget(e);
                champs << e;
            }
            champs_.append({l.id, champs});
        } else {
            // Read-only form of the same three values. A discount of 10 adds " (−10 %)" after the
            // price; a discount of 0 adds nothing.
            r->addWidget(new QLabel(formaterQuantiteAffichee(l.quantite) + QStringLiteral(" × ") + ContexteDevises::instance().formater(l.prixUnitaire) +
                                    (l.remise > 0 ? QStringLiteral(" (−") + formaterQuantiteAffichee(l.remise) + QStringLiteral(" %)") : QString())));
        }
        r->addWidget(new QLabel(ContexteDevises::instance().formater(l.totalTtc)));
        if (ouverte && aLeDroitCourant(QStringLiteral("ventedirecte.delete"))) {
            // The line id is copied into the lambda because l is a loop variable, gone by the time
            // the button is pressed.
            auto* retirer = new BoutonIconeConfirme(iconeKit(IconeKit::Effacer), QStringLiteral("Retirer"), [this, id = l.id] {
                executerAction([base = &base_, id] { return ServiceVentesDirectes(*base).retirerLigne(id); });
            });
            retirer->setObjectName(QStringLiteral("retirer"));
            r->addWidget(retirer);
        }
        colLignes->addWidget(w);
    }
    colLignes->addStretch();
    zone->setWidget(lignes);
    gauche->addWidget(zone, 1);
    gauche->addWidget(ligneTotaux(QStringLiteral("HT ") + formaterMontant(vente_->montantHT) + QStringLiteral(" • TVA ") + formaterMontant(vente_->tva) +
                              QStringLiteral(" • Total TTC ") + formaterMontant(vente_->totalVente) + u' ' +
                              ContexteDevises::instance().deviseAffichee().code));
    h->addLayout(gauche, 3);
    if (edition) {
        // Each search takes the next number and its answer is kept only if no newer search has
        // started. Typing "a" then "ab" gives numbers 1 and 2; if the answer to 1 comes last,
        // recherche_ is already 2 and it is dropped. A failed search leaves the products shown as
        // they are.
        auto chercher = [this](const QString& texte) {
            const quint64 numero = ++recherche_;
            executerAsync(
                this, [base = &base_, texte] { return ServiceVentesDirectes(*base).rechercherProduits(texte); },
                [this, numero](const QList<ProduitVenteDirecte>& trouves) {
                    // listeProduits_ is null when the sale was rebuilt without editing while the
                    // search was running, for instance after a validation.
                    if (numero != recherche_ || !listeProduits_)
                        return;
                    // takeAt() hands over the layout item but not its widget, so both are deleted.
                    // The closing stretch has no widget, and deleting null does nothing.
                    while (QLayoutItem* i = listeProduits_->takeAt(0)) {
                        delete i->widget();
                        delete i;
                    }
                    for (const ProduitVenteDirecte& p : trouves) {
                        auto* b = new QPushButton(p.libelle + QStringLiteral("  —  ") + ContexteDevises::instance().formater(p.prixTtc) +
                                                  traduire(QStringLiteral(" • stock ")) + formaterQuantiteAffichee(p.stock));
                        b->setObjectName(QStringLiteral("produit"));
                        b->setFlat(true);
                        connect(b, &QPushButton::clicked, this, [this, id = p.id] { ajouterProduit(id); });
                        listeProduits_->addWidget(b);
                    }
                    listeProduits_->addStretch();
                },
                [](std::exception_ptr) {});
        };
        listeProduits_ = ajouterChercheurProduits(h, this, chercher);
    }
}

// A warning from the service does not undo the addition: it is shown on a second line under the
// normal message, and the sale is reloaded as after any success.
void DialogueVenteDirecte::ajouterProduit(qint64 produitId)
{
    executerAction([base = &base_, id = venteId_, produitId] {
        const ResultatAjoutProduit r = ServiceVentesDirectes(*base).ajouterProduit(id, produitId);
        return r.avertissement ? r.message + u'\n' + *r.avertissement : r.message;
    });
}

// Sends every editable line, changed or not, in one call. The texts are read here, before the
// action starts, so the action handles plain numbers and no widgets. A field holding "2,7" is sent
// as 2, and an empty one as 0.
void DialogueVenteDirecte::enregistrerLignes()
{
    QList<std::pair<qint64, ModificationLigneVente>> lignes;
    for (const auto& [id, c] : champs_)
        lignes.append({id, {lireEntierSaisi(c.at(0)->text()), lireEntierSaisi(c.at(1)->text()), lireEntierSaisi(c.at(2)->text())}});
    executerAction([base = &base_, id = venteId_, lignes] {
        ServiceVentesDirectes(*base).modifierLignes(id, lignes);
        return QStringLiteral("Articles mis à jour.");
    });
}

// Does not use executerAction() because that would load the sale again, while the result here
// already carries it. On failure the dialog keeps the sale as it was shown, with its buttons, so
// the user can try again.
void DialogueVenteDirecte::valider(const PaiementDirect& p)
{
    // The validation answers the sale as it leaves it: shown without reading it again.
    executerAsync(
        this,
        [base = &base_, id = venteId_, p] {
            const ResultatValidationDirecte r =
                ServiceVentesDirectes(*base).validerVenteDirecte(id, p.credit, p.mode, p.electroniques, p.espece);
            // The message takes one line per item: the success text, then any warnings, then the
            // accounting error. That last one comes with a sale that is validated all the same, so
            // it is reported as text and not as a failure.
            QStringList textes{QStringLiteral("Vente validée.")};
            textes << r.avertissements;
            if (r.erreurComptable)
                textes << QStringLiteral("Comptabilisation à reprendre : ") + *r.erreurComptable;
            return std::pair{textes.join(u'\n'), r.vente};
        },
        [this](const std::pair<QString, VenteDirecte>& r) {
            message_->setText(r.first);
            Q_EMIT actionTerminee();
            montrer(r.second);
        },
        [this](std::exception_ptr e) {
            message_->setText(texteErreur(e));
            Q_EMIT actionTerminee();
        });
}

// Loads the payment methods, then builds the payment dialog in the callback. Nothing is written to
// the database until its confirm button calls valider().
void DialogueVenteDirecte::demanderPaiement()
{
    BaseDonnees* base = &base_;
    executerAsync(
        this, [base] { return ServiceVentesDirectes(*base).listerMoyensPaiement(); },
        [this](const QStringList& noms) {
            // No sale has been received yet, and the lines below read its total and number.
            if (!vente_)
                return;
            QList<MoyenPaiementCaisse> moyens;
            // The service gives names only, so the name fills both fields.
            for (const QString& n : noms)
                moyens.append({n, n});
            const double total = vente_->totalVente;
            const QString code = ContexteDevises::instance().codeBase();
            auto* d = new DialogueAlerte(this);
            d->setObjectName(QStringLiteral("dialoguePaiementDirect"));
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->definirTitre(traduire(QStringLiteral("Valider ")) + vente_->numvente + QStringLiteral(" — ") + formaterMontantBase(total) + u' ' + code);
            auto* corps = new QWidget();
            corps->setFixedWidth(400);
            auto* l = new QVBoxLayout(corps);
            auto* modes = new QHBoxLayout;
            auto* groupe = new QButtonGroup(corps);
            // The first text of each pair is the mode kept in PaiementDirect and compared in the
            // handlers below; the second is only a label to translate.
            const std::pair<const char*, const char*> choix[] = {{"Espece", "Espèces"}, {"Electronique", "Électronique"}, {"Credit", "Crédit"}};
            for (const auto& [mode, libelle] : choix) {
                auto* b = new QRadioButton(traduire(QString::fromUtf8(libelle)), corps);
                b->setObjectName(QStringLiteral("mode_") + QLatin1String(mode));
                b->setProperty("mode", QLatin1String(mode));
                groupe->addButton(b);
                modes->addWidget(b);
            }
            l->addLayout(modes);
            auto* electroniques = new QLabel(corps);
            electroniques->setObjectName(QStringLiteral("paiementsElectroniques"));
            electroniques->setWordWrap(true);
            auto* libelleEspeces = new QLabel(corps);
            // Starts with the total rounded to a whole number, so 1499.5 offers 1500. The user can
            // type another amount.
            auto* especes = new QLineEdit(texteNombreChamp(double(std::llround(total))), corps);
            especes->setObjectName(QStringLiteral("especes"));
            auto* credit = new QLabel(traduire(QStringLiteral("La vente est enregistrée à crédit : aucun encaissement maintenant.")), corps);
            credit->setWordWrap(true);
            for (QWidget* w : {static_cast<QWidget*>(electroniques), static_cast<QWidget*>(libelleEspeces), static_cast<QWidget*>(especes),
                               static_cast<QWidget*>(credit)})
                l->addWidget(w);
            // Shared because the handlers run after this function has returned. The radio buttons
            // change it, montrer displays it and the confirm button reads it.
            auto paiement = std::make_shared<PaiementDirect>();
            paiement->mode = QStringLiteral("Espece");
            // Brings the widgets in line with the payment state. Checking a button from here does
            // not emit buttonClicked, which comes only from a click, so the handler below is not
            // entered again.
            auto montrer = [paiement, groupe, electroniques, libelleEspeces, especes, credit] {
                for (QAbstractButton* b : groupe->buttons())
                    if (b->property("mode").toString() == paiement->mode)
                        b->setChecked(true);
                QStringList t;
                for (const LignePaiement& p : paiement->electroniques)
                    t << p.moyen + u' ' + formaterMontant(p.montant);
                electroniques->setText(traduire(QStringLiteral("Électronique : ")) + t.join(QStringLiteral(", ")));
                electroniques->setVisible(!paiement->electroniques.isEmpty());
                libelleEspeces->setText(paiement->mode == u"Electronique" ? traduire(QStringLiteral("Espèces pour le reste"))
                                                                        : traduire(QStringLiteral("Espèces reçues")));
                libelleEspeces->setVisible(!paiement->credit);
                especes->setVisible(!paiement->credit);
                credit->setVisible(paiement->credit);
            };
            connect(groupe, &QButtonGroup::buttonClicked, d, [d, paiement, moyens, total, montrer](QAbstractButton* b) {
                const QString mode = b->property("mode").toString();
                // Cash and credit take effect at once and drop any electronic payments entered
                // before. Without the clear, a sale switched to credit would still carry them.
                if (mode != u"Electronique") {
                    paiement->mode = mode;
                    paiement->credit = mode == u"Credit";
                    paiement->electroniques.clear();
                    montrer();
                    return;
                }
                // The mode follows the payments entered; dismissed, nothing changes.
                choisirPaiementsElectroniques(d, paiement->electroniques, moyens, total,
                                              [paiement, montrer](std::optional<QList<LignePaiement>> l) {
                                                  // No value means the entry was dismissed. An empty
                                                  // list is a real answer: all electronic payments
                                                  // were removed, so the mode goes back to cash.
                                                  if (l) {
                                                      paiement->electroniques = *l;
                                                      paiement->mode = l->isEmpty() ? QStringLiteral("Espece") : QStringLiteral("Electronique");
                                                      paiement->credit = false;
                                                  }
                                                  // Also needed after a dismissal: the click has
                                                  // already checked the electronic button, and this
                                                  // puts the mark back on the mode still in force.
                                                  montrer();
                                              });
            });
            montrer();
            d->definirContenu(corps);
            auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")));
            definirRoleBouton(annuler, RoleBouton::Texte);
            connect(annuler, &QPushButton::clicked, d, &QDialog::reject);
            auto* validerVente = new QPushButton(traduire(QStringLiteral("Valider la vente")));
            validerVente->setObjectName(QStringLiteral("validerVente"));
            definirRoleBouton(validerVente, RoleBouton::Plein);
            connect(validerVente, &QPushButton::clicked, this, [this, d, paiement, especes] {
                // The state and the cash amount are copied before accept(), since the dialog
                // deletes itself once closed. On credit the cash is 0, whatever the hidden field
                // still contains.
                PaiementDirect p = *paiement;
                p.espece = p.credit ? 0 : lireSaisieMontant(especes->text());
                d->accept();
                valider(p);
            });
            d->definirActions({annuler, validerVente});
            // open() does not wait for the answer, which is why the dialog lives on the heap and
            // the result comes through the confirm handler.
            d->open();
            especes->setFocus();
        },
        [this](std::exception_ptr e) { message_->setText(texteErreur(e)); });
}

// Common path for the dialog's simple actions: the returned text becomes the message, then the
// dialog closes or the sale is reloaded. A successful reload leaves message_ alone, so the text
// stays readable. On an exception the error is shown and nothing is reloaded, which keeps what the
// user typed.
void DialogueVenteDirecte::executerAction(std::function<QString()> action, bool fermerEnsuite)
{
    executerAsync(
        this, std::move(action),
        [this, fermerEnsuite](const QString& m) {
            message_->setText(m);
            Q_EMIT actionTerminee();
            if (fermerEnsuite)
                accept();
            else
                charger();
        },
        [this](std::exception_ptr e) {
            message_->setText(texteErreur(e));
            Q_EMIT actionTerminee();
        });
}

EcranVentesDirectes::EcranVentesDirectes(QWidget* parent) : EcranVentesDirectes(BaseDonnees::instance(), parent) {}

// Builds the list, its footer and the status filter, then loads the first page. The filter and
// footer must exist before charger(), which reads both.
EcranVentesDirectes::EcranVentesDirectes(BaseDonnees& base, QWidget* parent) : QWidget(parent), base_(base)
{
    setObjectName(QStringLiteral("ecranVentesDirectes"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // The column order is repeated in charger(), which fills the cells by position. Adding or
    // moving a column means changing both places.
    liste_ = new ListeStandard(QStringLiteral("Ventes directes"),
                               {{QStringLiteral("N° vente"), 2}, {QStringLiteral("Date"), 2, Qt::AlignLeft, false, NatureColonne::Date}, {QStringLiteral("Client"), 3},
                                {QStringLiteral("Vendeur"), 2}, {QStringLiteral("Total"), 2, Qt::AlignRight, true, NatureColonne::MontantAvecCode},
                                {QStringLiteral("Mode"), 2, Qt::AlignLeft, false, NatureColonne::Texte, libellesModesPaiement()},
                                {QStringLiteral("Statut"), 2}, {QStringLiteral("Précommande"), 1}},
                               QStringLiteral("N°, client, vendeur…"), this);
    liste_->setObjectName(QStringLiteral("listeVentesDirectes"));
    liste_->definirRechercheServeur(300);
    liste_->definirTexteVide(QStringLiteral("Aucune vente."));
    col->addWidget(liste_);
    pied_ = new PiedPages(QStringLiteral(" vente(s)"), this);
    col->addWidget(pied_);
    statut_ = new QComboBox();
    statut_->setObjectName(QStringLiteral("filtreStatut"));
    // One status always chosen; the validated sales first.
    for (const auto& [v, l] : statutsVenteDirecte())
        statut_->addItem(traduire(l), v);
    // Chosen before the change signal is connected, so this does not start a load of its own; the
    // constructor ends with one.
    statut_->setCurrentIndex(statut_->findData(QStringLiteral("valide")));
    liste_->ajouterFiltre(statut_);
    auto* recuperer = new QPushButton(traduire(QStringLiteral("Récupérer une précommande")));
    recuperer->setObjectName(QStringLiteral("recupererPrecommande"));
    // Rights are read once, when the screen is built. A later change of rights does not alter
    // these two buttons.
    recuperer->setEnabled(aLeDroitCourant(QStringLiteral("caisse.precommande.gerer")));
    auto* nouvelle = new QPushButton(iconeKit(IconeKit::Ajouter), traduire(QStringLiteral("Nouvelle vente directe")));
    nouvelle->setObjectName(QStringLiteral("nouvelleVente"));
    nouvelle->setEnabled(aLeDroitCourant(QStringLiteral("ventedirecte.create")));
    liste_->ajouterAction(recuperer);
    liste_->ajouterAction(nouvelle);
    connect(recuperer, &QPushButton::clicked, this, &EcranVentesDirectes::recupererPrecommande);
    connect(nouvelle, &QPushButton::clicked, this, &EcranVentesDirectes::nouvelleVente);
    connect(statut_, &QComboBox::currentIndexChanged, this, [this] {
        // Goes back to the first page before loading, because the new status may have fewer pages:
        // page 4 of one status may not exist in another.
        pied_->revenirAuDebut();
        charger();
    });
    brancherListePaginee(this, liste_, pied_);
    liste_->definirActionsLigne([this](const LigneListe& l) {
        // The row key is the sale id placed there by charger(), so it converts straight back to a
        // number.
        return QList<QWidget*>{boutonOuvrirLigne(this, [this, id = l.cle.toLongLong()] { ouvrirVente(id); })};
    });
    liste_->definirActivation([this](const LigneListe& l) { ouvrirVente(l.cle.toLongLong()); });
    charger();
}

// Copies the search, status and page now, so the loader works on fixed values and not on the
// widgets. It must be called again after any of them changes, since the loader set here keeps the
// old ones.
void EcranVentesDirectes::charger()
{
    const QString recherche = liste_->barreFiltre()->texte();
    const QString statut = statut_->currentData().toString();
    const int page = pied_->page();
    liste_->definirChargeurPage<PageVentesDirectes>(
        [base = &base_, recherche, statut, page] { return ServiceVentesDirectes(*base).listerVentesDirectes(page, recherche, statut); },
        [](const PageVentesDirectes& p) {
            QList<LigneListe> lignes;
            // Missing customer, seller, mode or code gives an empty cell. The total is passed as
            // text with a point and two decimals, 1500 as "1500.00", and the amount column takes
            // care of its display.
            for (const ResumeVenteDirecte& v : p.lignes)
                lignes.append({v.id, {v.numvente, v.date, v.client.value_or(QString()), v.vendeur.value_or(QString()),
                                      QString::number(v.total, 'f', 2), v.modePaiement.value_or(QString()), traduire(libelleStatut(v.statut)),
                                      v.codePrecommande.value_or(QString())}});
            return lignes;
        },
        [this](const PageVentesDirectes& p) {
            pied_->definirTotal(p.total);
            Q_EMIT charge();
        });
    liste_->recharger();
}

// Fetches the active customers first, since the form needs them for its choice list. If that
// fails, no form opens and the error is shown on the screen.
void EcranVentesDirectes::nouvelleVente()
{
    executerAsync(
        this, [base = &base_] { return ServiceVentesDirectes(*base).listerClientsActifs(); },
        [this](const QList<ChoixClient>& clients) {
            // The empty code stands for no customer and is the starting choice.
            QList<CodeLibelle> options{{QString(), traduire(QStringLiteral("— Aucun —"))}};
            for (const ChoixClient& c : clients)
                options.append({QString::number(c.id), c.nom});
            auto* d = new DialogueSaisie(QStringLiteral("Nouvelle vente directe"), 420, this, QStringLiteral("Créer"));
            d->setObjectName(QStringLiteral("dialogueNouvelleVente"));
            auto* client = new ChoixSaisie(QStringLiteral("Client (facultatif)"), options, QString());
            client->setObjectName(QStringLiteral("client"));
            OptionsChamp nom;
            nom.colonne = QStringLiteral("clients.nom");
            auto* nouveau = champSaisie(traduire(QStringLiteral("Ou nom d'un nouveau client")), {}, nom);
            nouveau->setObjectName(QStringLiteral("nouveau"));
            OptionsChamp jour;
            jour.date = true;
            auto* date = champSaisie(traduire(QStringLiteral("Date")), dateDuJourIso(), jour);
            date->setObjectName(QStringLiteral("date"));
            OptionsChamp lignes;
            lignes.lignes = 2;
            auto* commentaire = champSaisie(traduire(QStringLiteral("Commentaire")), {}, lignes);
            commentaire->setObjectName(QStringLiteral("commentaire"));
            for (QWidget* w : {static_cast<QWidget*>(client), static_cast<QWidget*>(nouveau), static_cast<QWidget*>(date),
                               static_cast<QWidget*>(commentaire)})
                d->ajouter(w);
            // A new customer's name only while no customer is chosen.
            client->siChoisi([d, nouveau](const QString& code) {
                nouveau->setVisible(code.isEmpty());
                d->ajuster();
            });
            // Carries the new id from the saving step to the success step. It stays 0 until the
            // sale is created.
            auto id = std::make_shared<qint64>(0);
            // Saving is in two stages: the outer function reads the fields and returns an inner
            // one that holds only copied values and calls the service.
            d->ouvrirEnregistrement(
                [base = &base_, id, client, nouveau, date, commentaire]() -> std::function<QString()> {
                    const std::optional<qint64> choisi = entierOuNull(client->liste()->currentData().toString());
                    // A chosen customer wins over a typed name. Text typed first stays in the
                    // field once it is hidden, so it is replaced here by an empty name.
                    return [base, id, choisi, nom = choisi ? QString() : nouveau->texte(), c = commentaire->texte(),
                            jour = date->texte().trimmed()] {
                        *id = ServiceVentesDirectes(*base).creerVenteDirecte(choisi, nom, c, jour);
                        return QStringLiteral("Vente directe créée.");
                    };
                },
                [this, id] {
                    if (*id)
                        ouvrirVente(*id);
                    charger();
                });
        },
        [this](std::exception_ptr e) { afficherMessageEcran(this, texteErreur(e), true); });
}

// Unlike the creation form, this one gives its values back directly, so the code after it runs
// once the form is closed. No value, or an id still at 0, means nothing was retrieved and nothing
// opens.
void EcranVentesDirectes::recupererPrecommande()
{
    auto id = std::make_shared<qint64>(0);
    const std::optional<ValeursFormulaire> v = ouvrirFormulaire(
        this, QStringLiteral("Récupérer une précommande"), {{"code", QStringLiteral("Code de la précommande"), QString()}},
        [base = &base_, id](const ValeursFormulaire& v) {
            *id = ServiceVentesDirectes(*base).recupererPrecommande(v.value(QStringLiteral("code")).value_or(QString()));
            return QStringLiteral("Précommande récupérée.");
        });
    if (v && *id) {
        ouvrirVente(*id);
        charger();
    }
}

// finished is emitted however the dialog ends, so the list is refreshed even when the user just
// closes it. venteOuverte goes out before open(), which lets a listener connect to the dialog
// before it appears.
void EcranVentesDirectes::ouvrirVente(qint64 id)
{
    auto* d = new DialogueVenteDirecte(base_, id, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &QDialog::finished, this, &EcranVentesDirectes::charger);
    Q_EMIT venteOuverte(d);
    d->open();
}
