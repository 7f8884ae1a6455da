/*
 * Three layers handle quotes: a header form, an editor for one quote, and the paged list that
 * opens it. Database work goes through executerAsync: the first function does the work on values
 * copied beforehand, and the callbacks then touch the widgets. In the editor, charger fetches the
 * quote into detail_, construire rebuilds the widgets from it, and a successful change made
 * through executerAction ends in another charger, so the screen shows what was stored. The list
 * reloads when an editor closes, and creating a quote chains the form, the save and the editor.
 */
#include "sales/ecrans/ecran_devis.h"
#include "kit/texte_nombre_champ.h"

#include "sales/ecrans/colonne_produits.h"

#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/champ_date.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/liste_standard.h"
#include "kit/composants/style_application.h"
#include "sales/ecrans/outils_ecrans_ventes.h"
#include "sales/ecrans/pied_pages.h"
#include "sales/services/document_devis.h"
#include "kit/documents/resultat_rapport.h"
#include "settings/formater_quantite.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Turns an empty field into an absent value, so "" is stored as nullopt and not as an empty text.
// There is no trimming: a field holding one space stays a one-space text.
std::optional<QString> facultatif(const QString& t) { return t.isEmpty() ? std::nullopt : std::optional<QString>(t); }

// Wraps an input in a block with its label above and its refusal message below. The input is
// re-parented to the block, so the caller places the returned block and the input is destroyed
// along with it.
QWidget* champ(const QString& libelle, QWidget* saisie, int longueur = 0)
{
    auto* bloc = new QWidget();
    auto* col = new QVBoxLayout(bloc);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto* l = new QLabel(traduire(libelle), bloc);
    definirRoleTexte(l, "secondaire");
    // The buddy link ties the label to its input, so a mnemonic in the label moves the focus
    // there.
    l->setBuddy(saisie);
    col->addWidget(l);
    saisie->setParent(bloc);
    col->addWidget(saisie);
    QLabel* message = messageRefus(bloc);
    col->addWidget(message);
    // The message label has to exist before this call, which ties it to the input. The field's
    // name is derived from the same label text the user reads, so changing a label changes that
    // name too.
    declarerChamp(saisie, {.nom = traduire(nomDepuisLibelle(libelle)), .longueurMax = longueur}, message);
    return bloc;
}

} // namespace

// Runs modally and writes to `entete` in one place, after acceptance, so a cancelled form leaves
// the caller's header as it was. Since exec() blocks until the form closes, the lambdas below may
// hold references to this function's locals.
bool ouvrirEnteteDevis(QWidget* parent, const QString& titre, EnteteDevis& entete, const QList<ChoixClient>& clients,
                       const QList<ChoixDevise>& devises, std::function<QString(const EnteteDevis&)> enregistrer)
{
    DialogueSaisie d(traduire(titre), 460, parent);
    d.setObjectName(QStringLiteral("dialogueEnteteDevis"));
    d.boutonConfirmer()->setObjectName(QStringLiteral("enregistrer"));
    auto* client = new QComboBox();
    client->setObjectName(QStringLiteral("client"));
    // The walk-in entry carries no id and must stay at index 0: basculer and lire both tell a
    // walk-in from a registered customer by the index alone.
    client->addItem(traduire(QStringLiteral("— Client occasionnel —")));
    for (const ChoixClient& c : clients) {
        client->addItem(c.nom, c.id);
        // The entry just added is the last one, hence count() - 1. With customers 7 and 9 and a
        // header on 9, the loop selects index 2, after the walk-in entry and customer 7.
        if (entete.clientId && *entete.clientId == c.id)
            client->setCurrentIndex(client->count() - 1);
    }
    // An absent value is shown as an empty field, the mirror of facultatif, so a field left
    // untouched reads back as absent.
    auto ligne = [](const char* nom, const std::optional<QString>& v) {
        auto* e = new QLineEdit(v.value_or(QString()));
        e->setObjectName(QLatin1String(nom));
        return e;
    };
    QLineEdit* nom = ligne("nom", entete.clientNom);
    QLineEdit* tel = ligne("telephone", entete.clientTelephone);
    QLineEdit* email = ligne("email", entete.clientEmail);
    QLineEdit* adresse = ligne("adresse", entete.clientAdresse);
    auto* date = new ChampDate(entete.dateDevis, false);
    date->setObjectName(QStringLiteral("date"));
    auto* commentaire = new QPlainTextEdit(entete.commentaire.value_or(QString()));
    commentaire->setObjectName(QStringLiteral("commentaire"));
    // Tab moves on to the next field here and does not insert a tab character, which keeps the
    // form usable from the keyboard.
    commentaire->setTabChangesFocus(true);
    commentaire->setFixedHeight(60);
    d.ajouter(champ(QStringLiteral("Client enregistré"), client));
    QWidget* occasionnel = new QWidget();
    auto* colOcc = new QVBoxLayout(occasionnel);
    colOcc->setContentsMargins(0, 0, 0, 0);
    colOcc->addWidget(champ(QStringLiteral("Nom du client"), nom));
    colOcc->addWidget(champ(QStringLiteral("Téléphone"), tel));
    colOcc->addWidget(champ(QStringLiteral("E-mail"), email));
    colOcc->addWidget(champ(QStringLiteral("Adresse"), adresse));
    d.ajouter(occasionnel);
    d.ajouter(champ(QStringLiteral("Date"), date));
    QComboBox* devise = nullptr;
    // `devise` stays null when the quote already has an id or no currency is offered. lire tests
    // this pointer and then leaves the currency of the header as it came in.
    if (!entete.id && !devises.isEmpty()) {
        devise = new QComboBox();
        devise->setObjectName(QStringLiteral("devise"));
        devise->addItem(traduire(QStringLiteral("Devise du magasin")));
        for (const ChoixDevise& c : devises)
            devise->addItem(c.symbole, c.id);
        d.ajouter(champ(QStringLiteral("Devise"), devise));
    }
    d.ajouter(champ(QStringLiteral("Commentaire"), commentaire));
    // The walk-in fields show for index 0, and also for -1 when nothing is selected. Hiding them
    // keeps their text, so going back to the walk-in entry brings it back. The dialog is resized
    // because the block's height comes and goes.
    auto basculer = [&, occasionnel, client] {
        occasionnel->setVisible(client->currentIndex() <= 0);
        d.ajuster();
    };
    QObject::connect(client, &QComboBox::currentIndexChanged, &d, basculer);
    // The selection was made before the signal was connected, so the first state has to be set by
    // hand.
    basculer();
    // Starts from a copy of the header received, so the quote's id and whatever the form doesn't
    // show pass through unchanged. Index 0 in the customer or currency box gives nullopt; a higher
    // index gives the id stored with that entry.
    auto lire = [&, nom, tel, email, adresse, date, commentaire, client, devise] {
        EnteteDevis e = entete;
        e.clientId = client->currentIndex() > 0 ? std::optional<qint64>(client->currentData().toLongLong()) : std::nullopt;
        e.clientNom = facultatif(nom->text());
        e.clientTelephone = facultatif(tel->text());
        e.clientEmail = facultatif(email->text());
        e.clientAdresse = facultatif(adresse->text());
        e.dateDevis = date->iso();
        e.commentaire = facultatif(commentaire->toPlainText());
        if (devise)
            e.deviseId = devise->currentIndex() > 0 ? std::optional<qint64>(devise->currentData().toLongLong()) : std::nullopt;
        return e;
    };
    // Holds the header as last handed to the save. It is shared because the preparing function
    // below fills it and the end of this function reads it.
    auto resultat = std::make_shared<EnteteDevis>(entete);
    if (enregistrer)
        d.definirEnregistrement([&, resultat, enregistrer]() -> std::function<QString()> {
            *resultat = lire();
            // The fields are read in the outer function; the inner one, which does the saving,
            // gets a plain copy and touches no widget. Reading the fields inside it would reach
            // widgets from the worker thread.
            const EnteteDevis e = *resultat;
            return [enregistrer, e] { return enregistrer(e); };
        });
    if (d.exec() != QDialog::Accepted)
        return false;
    // After a save the caller gets exactly the header that was sent, not a second reading of the
    // fields.
    entete = enregistrer ? *resultat : lire();
    return true;
}

// Builds the fixed frame, then starts the first load. colonneDialogue fills in corps_ and
// message_, which charger and construire rely on, so charger comes last. The database is kept by
// reference and must outlive the dialog.
DialogueDevis::DialogueDevis(BaseDonnees& base, qint64 devisId, QWidget* parent) : QDialog(parent), base_(base), devisId_(devisId)
{
    setObjectName(QStringLiteral("dialogueDevis"));
    setWindowTitle(traduire(QStringLiteral("Devis")));
    resize(980, 600);
    QVBoxLayout* col = colonneDialogue(this, corps_, message_);
    auto* boutons = new QHBoxLayout();
    supprimer_ = new QPushButton(traduire(QStringLiteral("Supprimer")));
    supprimer_->setObjectName(QStringLiteral("supprimer"));
    entete_ = new QPushButton(traduire(QStringLiteral("Client / infos")));
    entete_->setObjectName(QStringLiteral("entete"));
    enregistrer_ = new QPushButton(traduire(QStringLiteral("Enregistrer les lignes")));
    enregistrer_->setObjectName(QStringLiteral("enregistrerLignes"));
    imprimer_ = new QPushButton(traduire(QStringLiteral("Imprimer")));
    imprimer_->setObjectName(QStringLiteral("imprimer"));
    auto* fermer = new QPushButton(traduire(QStringLiteral("Fermer")));
    fermer->setObjectName(QStringLiteral("fermer"));
    boutons->addWidget(supprimer_);
    boutons->addStretch();
    boutons->addWidget(entete_);
    boutons->addWidget(enregistrer_);
    boutons->addWidget(imprimer_);
    boutons->addWidget(fermer);
    col->addLayout(boutons);
    // These buttons need a loaded quote, and three of them a right as well, so construire is what
    // shows them. If the first load fails, the user is left with the message and the close button.
    for (QPushButton* b : {supprimer_, entete_, enregistrer_, imprimer_})
        b->hide();
    connect(imprimer_, &QPushButton::clicked, this, &DialogueDevis::imprimer);
    connect(fermer, &QPushButton::clicked, this, &QDialog::accept);
    connect(enregistrer_, &QPushButton::clicked, this, &DialogueDevis::enregistrerLignes);
    // Deletion goes from the question to the service, then to accept(), which closes the editor
    // and lets the list reload through the finished signal. If the service refuses, the editor
    // stays open with the reason in message_.
    connect(supprimer_, &QPushButton::clicked, this, [this] {
        if (!detail_)
            return;
        QPointer<DialogueAlerte> q = construireQuestionSuppression(this, QStringLiteral("Supprimer ") + detail_->numero + QStringLiteral(" ?"),
                                                                   traduire(QStringLiteral("Le devis et ses lignes seront supprimés définitivement.")));
        connect(q.data(), &QDialog::accepted, this, [this] {
            BaseDonnees* base = &base_;
            executerAsync(
                this, [base, id = devisId_] { ServiceDevis(*base).supprimerDevis(id); }, [this] { accept(); },
                [this](std::exception_ptr e) { message_->setText(texteErreur(e)); });
        });
        q->open();
    });
    // Fetches the customers first, then opens the form on a copy of the loaded header. No currency
    // list is passed, and no save function either: the form just closes on confirmation, and
    // executerAction does the saving and the reload afterwards.
    connect(entete_, &QPushButton::clicked, this, [this] {
        if (!detail_)
            return;
        BaseDonnees* base = &base_;
        executerAsync(
            this, [base] { return ServiceDevis(*base).listerClientsActifs(); },
            [this](const QList<ChoixClient>& clients) {
                EnteteDevis e = detail_->entete;
                if (ouvrirEnteteDevis(this, QStringLiteral("Informations du devis"), e, clients, {}))
                    executerAction([base = &base_, e] {
                        ServiceDevis(*base).modifierEntete(e);
                        return QStringLiteral("Informations du devis mises à jour.");
                    });
            },
            [this](std::exception_ptr e) { message_->setText(texteErreur(e)); });
    });
    charger();
}

QString DialogueDevis::message() const { return message_->text(); }

// Follows the order of the lines on screen and is empty when the user can't edit. The pointers
// last until the next construire, which destroys the fields, so they must not be kept across a
// reload.
QList<QLineEdit*> DialogueDevis::champsQuantite() const
{
    QList<QLineEdit*> r;
    for (const auto& c : champs_)
        r << c.second.first;
    return r;
}

// Same order as champsQuantite: index 2 in both lists is the same quote line.
QList<QLineEdit*> DialogueDevis::champsPrix() const
{
    QList<QLineEdit*> r;
    for (const auto& c : champs_)
        r << c.second.second;
    return r;
}

// Leaves message_ alone on success, so the text set by executerAction is still there after the
// reload it triggers. On failure the previous detail_ and widgets stay in place. charge is emitted
// either way, so a listener waiting for the end of a load isn't left hanging.
void DialogueDevis::charger()
{
    BaseDonnees* base = &base_;
    executerAsync(
        this, [base, id = devisId_] { return ServiceDevis(*base).chargerDevis(id); },
        [this](const DetailDevis& d) {
            detail_ = d;
            setWindowTitle(d.numero + QStringLiteral(" — ") + d.client);
            construire();
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            message_->setText(texteBrutErreur(e));
            Q_EMIT charge();
        });
}

// Rebuilds the whole body from detail_, which must hold a value. Deleting contenu_ destroys the
// line fields, and champs_ keeps raw pointers to them, so both have to go together. On the first
// call contenu_ is null and the delete does nothing.
void DialogueDevis::construire()
{
    delete contenu_;
    champs_.clear();
    contenu_ = new QWidget();
    corps_->addWidget(contenu_);
    // The edit right decides between input fields and plain text for the lines, and also controls
    // the remove buttons, the product finder, the header button and the save button. Deletion has
    // a right of its own.
    const bool edition = aLeDroitCourant(QStringLiteral("devis.edit"));
    supprimer_->setVisible(aLeDroitCourant(QStringLiteral("devis.delete")));
    entete_->setVisible(edition);
    enregistrer_->setVisible(edition);
    imprimer_->setVisible(true);
    auto* h = new QHBoxLayout(contenu_);
    auto* gauche = new QVBoxLayout();
    auto* zone = new QScrollArea();
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    auto* lignes = new QWidget();
    auto* colLignes = new QVBoxLayout(lignes);
    for (const LigneDevis& l : detail_->lignes) {
        auto* w = new QWidget();
        w->setObjectName(QStringLiteral("ligneDevis"));
        auto* r = new QHBoxLayout(w);
        auto* libelle = new QLabel(l.libelle);
        libelle->setWordWrap(true);
        r->addWidget(libelle, 1);
        if (edition) {
            auto* q = new QLineEdit(texteNombreChamp(l.quantite));
            q->setObjectName(QStringLiteral("quantite"));
            q->setPlaceholderText(traduire(QStringLiteral("Qté")));
            q->setFixedWidth(70);
            auto* p = new QLineEdit(texteNombreChamp(l.prixUnitaire));
            p->setObjectName(QStringLiteral("prix"));
            p->setPlaceholderText(traduire(QStringLiteral("Prix TTC")));
            p->setFixedWidth(100);
            r->addWidget(q);
            r->addWidget(p);
            r->addWidget(new QLabel(traduire(QStringLiteral("TVA ")) + formaterQuantiteAffichee(l.tva) + QStringLiteral(" %")));
            // Ties both fields to the id of their line; enregistrerLignes walks this list and
            // doesn't go back to detail_.
            champs_.append({l.id, {q, p}});
        } else {
            r->addWidget(new QLabel(formaterQuantiteAffichee(l.quantite) + QStringLiteral(" × ") + formaterMontant(l.prixUnitaire)));
        }
        r->addWidget(new QLabel(formaterMontant(l.totalLigne)));
        if (edition) {
            // The id is copied because `l` refers into detail_, which the next load replaces while
            // this button may still exist.
            auto* retirer = new BoutonIconeConfirme(iconeKit(IconeKit::Effacer), QStringLiteral("Retirer"), [this, id = l.id] {
                executerAction([base = &base_, id] {
                    ServiceDevis(*base).retirerLigne(id);
                    return QStringLiteral("Article retiré du devis.");
                });
            });
            retirer->setObjectName(QStringLiteral("retirer"));
            r->addWidget(retirer);
        }
        colLignes->addWidget(w);
    }
    colLignes->addStretch();
    zone->setWidget(lignes);
    gauche->addWidget(zone, 1);
    // These totals are the ones loaded with the quote. Typing in a field doesn't move them; they
    // change after a save and its reload.
    gauche->addWidget(ligneTotaux(traduire(QStringLiteral("HT ")) + formaterMontant(detail_->montantHt) + traduire(QStringLiteral(" • TVA ")) +
                              formaterMontant(detail_->valeurTva) + traduire(QStringLiteral(" • TTC ")) + formaterMontant(detail_->montantTtc) + u' ' +
                              detail_->devise));
    h->addLayout(gauche, 3);
    if (edition)
        listeProduits_ = ajouterChercheurProduits(h, this, [this](const QString& t) { rechercherProduits(t); });
}

// Prints the quote as last loaded, so quantities typed but not saved are not in it. The copy gives
// the PDF, the title and the file name the same version, even if a reload replaces detail_ while
// the document is being built.
void DialogueDevis::imprimer()
{
    if (!detail_)
        return;
    const DetailDevis d = *detail_;
    executerAsync(
        this,
        [base = &base_, d] {
            const EnteteSociete s = ServiceDevis(*base).chargerEnteteSociete();
            return construirePdfDevis(d, s);
        },
        [this, d](const QByteArray& pdf) {
            auto* apercu = new ApercuPdf(this, QStringLiteral("Devis ") + d.numero, nomFichierDevis(d), pdf);
            apercu->setAttribute(Qt::WA_DeleteOnClose);
            // Emitted before open(), so a listener has the preview in hand before it is displayed.
            Q_EMIT apercuOuvert(apercu);
            apercu->open();
        },
        [this](std::exception_ptr e) { message_->setText(texteErreur(e)); });
}

// Numbers each search so that late answers can be dropped. If searches 1 and 2 are running and 2
// answers first, recherche_ is 2 and the answer to 1 is ignored when it arrives. A failed search
// is silent and leaves the previous results on screen.
void DialogueDevis::rechercherProduits(const QString& texte)
{
    const quint64 numero = ++recherche_;
    BaseDonnees* base = &base_;
    executerAsync(
        this, [base, texte] { return ServiceDevis(*base).rechercherProduits(texte); },
        [this, numero](const QList<ProduitDevis>& produits) {
            // The list is still null when construire hasn't built the finder, as for a user
            // without the edit right.
            if (numero != recherche_ || !listeProduits_)
                return;
            produits_ = produits;
            // takeAt only detaches the item, so the widget and the item are deleted separately.
            // The closing stretch has no widget; deleting its null pointer is harmless.
            while (QLayoutItem* i = listeProduits_->takeAt(0)) {
                delete i->widget();
                delete i;
            }
            for (const ProduitDevis& p : produits) {
                auto* b = new QPushButton(p.libelle + QStringLiteral("  —  ") + formaterMontant(p.prixTtc));
                b->setObjectName(QStringLiteral("produit"));
                b->setFlat(true);
                // The product is copied into the handler, since the result list it comes from is
                // gone by the time of the click.
                connect(b, &QPushButton::clicked, this, [this, p] { ajouterProduit(p); });
                listeProduits_->addWidget(b);
            }
            listeProduits_->addStretch();
        },
        [](std::exception_ptr) {});
}

// Passes on the price that the search displayed. The service supplies the message, and the reload
// started by executerAction brings the new line on screen.
void DialogueDevis::ajouterProduit(const ProduitDevis& p)
{
    executerAction([base = &base_, id = devisId_, p] { return ServiceDevis(*base).ajouterProduit(id, p.id, p.prixTtc); });
}

void DialogueDevis::enregistrerLignes()
{
    QList<std::pair<qint64, std::pair<double, double>>> lignes;
    for (const auto& [id, c] : champs_)
        lignes.append({id, {lireSaisieMontant(c.first->text()), lireSaisieMontant(c.second->text())}});
    executerAction([base = &base_, id = devisId_, lignes] {
        ServiceDevis(*base).enregistrerLignes(id, lignes);
        return QStringLiteral("Modifications enregistrées.");
    });
}

// Common path for changes to the quote. The action runs in the worker, so it should capture values
// and the database pointer, not widgets. Success shows its text and starts a reload; failure shows
// the error without reloading, which keeps the typed values for correction. actionTerminee tells
// that the action is over, not that the reload is: charge comes later for that.
void DialogueDevis::executerAction(std::function<QString()> action)
{
    executerAsync(
        this, std::move(action),
        [this](const QString& m) {
            message_->setText(m);
            charger();
            Q_EMIT actionTerminee();
        },
        [this](std::exception_ptr e) {
            message_->setText(texteErreur(e));
            Q_EMIT actionTerminee();
        });
}

EcranDevis::EcranDevis(QWidget* parent) : EcranDevis(BaseDonnees::instance(), parent) {}

// Creates the list and the pager before wiring them together and before charger, which reads the
// search text from one and the page number from the other.
EcranDevis::EcranDevis(BaseDonnees& base, QWidget* parent) : QWidget(parent), base_(base)
{
    setObjectName(QStringLiteral("ecranDevis"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // The column order is a contract with charger, which fills the cells by position: number,
    // date, customer, total, currency, status, author. The status column maps the stored values to
    // the labels shown.
    liste_ = new ListeStandard(QStringLiteral("Devis"),
                               {{QStringLiteral("N°"), 2}, {QStringLiteral("Date"), 2, Qt::AlignLeft, false, NatureColonne::Date}, {QStringLiteral("Client"), 3},
                                {QStringLiteral("Total"), 2, Qt::AlignRight, true, NatureColonne::Montant}, {QStringLiteral("Devise"), 1},
                                {QStringLiteral("Statut"), 1, Qt::AlignLeft, false, NatureColonne::Texte, {{QStringLiteral("valide"), QStringLiteral("Validé")}, {QStringLiteral("annule"), QStringLiteral("Annulé")}}}, {QStringLiteral("Créé par"), 2}},
                               QStringLiteral("N° de devis ou client"), this);
    liste_->setObjectName(QStringLiteral("listeDevis"));
    liste_->definirRechercheServeur(300);
    liste_->definirTexteVide(QStringLiteral("Aucun devis."));
    col->addWidget(liste_);
    pied_ = new PiedPages(QStringLiteral(" devis"), this);
    col->addWidget(pied_);
    nouveau_ = new QPushButton(iconeKit(IconeKit::Ajouter), traduire(QStringLiteral("Nouveau devis")));
    nouveau_->setObjectName(QStringLiteral("nouveauDevis"));
    nouveau_->setEnabled(aLeDroitCourant(QStringLiteral("devis.create")));
    connect(nouveau_, &QPushButton::clicked, this, &EcranDevis::nouveauDevis);
    liste_->ajouterAction(nouveau_);
    brancherListePaginee(this, liste_, pied_);
    // The row key is the quote's id, set in charger. The row button and the activation of a row
    // both convert it back and open the same editor.
    liste_->definirActionsLigne([this](const LigneListe& l) {
        return QList<QWidget*>{boutonOuvrirLigne(this, [this, id = l.cle.toLongLong()] { ouvrirDevis(id); })};
    });
    liste_->definirActivation([this](const LigneListe& l) { ouvrirDevis(l.cle.toLongLong()); });
    charger();
}

// Copies the search text and page number, then gives the list three functions: one fetches the
// page, one turns quotes into rows, one keeps the quotes and updates the pager's total. Setting
// them loads nothing by itself; recharger starts the fetch.
void EcranDevis::charger()
{
    const QString recherche = liste_->barreFiltre()->texte();
    const int page = pied_->page();
    BaseDonnees* base = &base_;
    liste_->definirChargeurPage<PageDevis>(
        [base, recherche, page] { return ServiceDevis(*base).listerDevis(page, recherche); },
        [](const PageDevis& resultat) {
            QList<LigneListe> lignes;
            // The amount goes in as plain text with two decimals, 1234.5 becoming "1234.50", under
            // a column declared as an amount. A quote without an author gets an empty cell.
            for (const ResumeDevis& d : resultat.lignes)
                lignes.append({d.id, {d.numero, d.date, d.client, QString::number(d.montantTtc, 'f', 2), d.devise, d.statut,
                                      d.createur.value_or(QString())}});
            return lignes;
        },
        [this](PageDevis& resultat) {
            devis_ = std::move(resultat.lignes);
            pied_->definirTotal(resultat.total);
            Q_EMIT charge();
        });
    liste_->recharger();
}

// Fetches customers and currencies in one go before showing the form, which then has its lists
// complete. The save function must return a text, so the new id travels back through a shared
// value that starts at 0, meaning nothing created.
void EcranDevis::nouveauDevis()
{
    BaseDonnees* base = &base_;
    executerAsync(
        this,
        [base] {
            ServiceDevis s(*base);
            return std::pair{s.listerClientsActifs(), s.listerDevisesDisponibles()};
        },
        [this](const std::pair<QList<ChoixClient>, QList<ChoixDevise>>& listes) {
            EnteteDevis e;
            e.dateDevis = QDate::currentDate().toString(Qt::ISODate);
            auto nouvelId = std::make_shared<qint64>(0);
            const bool ok = ouvrirEnteteDevis(this, QStringLiteral("Nouveau devis"), e, listes.first, listes.second,
                                              [base = &base_, nouvelId](const EnteteDevis& saisi) {
                                                  *nouvelId = ServiceDevis(*base).creerDevis(saisi);
                                                  return QStringLiteral("Devis créé.");
                                              });
            // The id is read once the form has closed on an accepted save, so the worker has
            // finished writing it. The list reloads in either case, even after a cancelled form.
            if (ok && *nouvelId)
                ouvrirDevis(*nouvelId);
            charger();
        },
        [this](std::exception_ptr e) { afficherMessageEcran(this, texteErreur(e), true); });
}

// Returns at once, because open() doesn't block; the editor deletes itself on closing. finished
// fires however the dialog is closed, so the list is refreshed after a deletion, a change or a
// plain close.
void EcranDevis::ouvrirDevis(qint64 id)
{
    auto* d = new DialogueDevis(base_, id, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &QDialog::finished, this, &EcranDevis::charger);
    Q_EMIT editeurOuvert(d);
    d->open();
}
