/*
 * Lists stock inventories and drives each operation on them: creation by category, import of
 * counts, counting, validation, deletion and export. Reads and writes go through executerAsync,
 * executerAction or the dialogs, and the tasks given to them hold copies of the service and plain
 * values. The list is the source of truth: after each load, inventaires_ is rebuilt from the
 * list's rows, and exporter() works from that copy. Operations that may change data end in
 * charger(), which installs a fresh loader and reloads. Rights are read when the page is built,
 * except the one for editing counts, which compter() reads on opening.
 */
#include "stock/ecrans/ecran_inventaires.h"

#include "catalogue/ecrans/dialogue_produit.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/documents/resultat_rapport.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/liste_standard.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "kit/composants/champs_saisie.h"
#include "stock/ecrans/outils_ecrans_stock.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

// Lets a whole Inventaire travel in a QVariant: charger() stores it as the row key, and the row
// actions and inventaires_ take it back out with value<Inventaire>().
Q_DECLARE_METATYPE(Inventaire)

QString messageImportInventaire(const ResultatImportInventaire& r)
{
    // Without an inventory id nothing was created, so this sentence stands alone and the unknown
    // codes and errors are left out.
    if (!r.inventaireId)
        return traduire(QStringLiteral("Aucune ligne importée : aucun produit du fichier n'a été reconnu."));
    // With 12 products added, 3 lines ignored and unknown codes A and B, the text becomes
    // "Inventaire importé avec succès : 12 produit(s) ajouté(s), 3 ligne(s) ignorée(s). Produits
    // non reconnus : A, B".
    QString m = traduire(QStringLiteral("Inventaire importé avec succès : ")) + QString::number(r.lignesAjoutees)
                + traduire(QStringLiteral(" produit(s) ajouté(s)"));
    if (r.lignesIgnorees > 0)
        m += QStringLiteral(", ") + QString::number(r.lignesIgnorees) + traduire(QStringLiteral(" ligne(s) ignorée(s)"));
    m += u'.';
    if (!r.codesInconnus.isEmpty()) {
        m += traduire(QStringLiteral(" Produits non reconnus : ")) + r.codesInconnus.join(QStringLiteral(", "));
        // The codes are joined in full above; from 20 codes on, including exactly 20, the list
        // ends in an ellipsis to show that it may not be complete.
        if (r.codesInconnus.size() >= 20)
            m += QStringLiteral("...");
    }
    // Errors start on a new line, one per line, after the summary.
    if (!r.erreurs.isEmpty())
        m += u'\n' + r.erreurs.join(u'\n');
    return m;
}

// Builds the sheet that importer() hands to the import dialog. The headers are column names, so
// they are not passed through traduire() as screen text is.
TableauExport modeleImportInventaire()
{
    TableauExport t;
    t.titre = QStringLiteral("modele_inventaire");
    t.entetes = {QStringLiteral("numproduit"), QStringLiteral("codebarre*"), QStringLiteral("libelle"), QStringLiteral("categorie"),
                 QStringLiteral("unite"), QStringLiteral("quantite_inventaire*")};
    // The cells follow the order of the headers. The quantity 98 is a number, while the barcode is
    // text and so keeps its digits exactly as written.
    t.lignes.append({QStringLiteral("L0001"), QStringLiteral("1234567890123"), QStringLiteral("Coca Cola 33cl"), QStringLiteral("Boissons"),
                     QStringLiteral("PCS"), 98});
    return t;
}

// --- Count dialog ---

DialogueComptageInventaire::DialogueComptageInventaire(ServiceInventaires service, const Inventaire& inventaire,
                                                       bool modifiable, QWidget* parent)
    : DialogueAlerte(parent), service_(service), inventaire_(inventaire), modifiable_(modifiable)
{
    setObjectName(QStringLiteral("dialogueComptage"));
    setModal(true);
    setMinimumSize(760, 460);
    definirTitre(inventaire.designation);
    // pileLignesDocument() also fills etat_ and colonneLignes_, so it must run before anything
    // uses these two pointers.
    pile_ = pileLignesDocument(etat_, colonneLignes_);
    definirContenu(pile_);
    QList<QWidget*> actions{bouton(traduire(QStringLiteral("Fermer")), RoleBouton::Texte, [this] { reject(); })};
    actions.front()->setObjectName(QStringLiteral("fermer"));
    // Only an editable dialog gets a save button; in a read-only one enregistrer_ stays null,
    // which afficher() tests for.
    if (modifiable_) {
        enregistrer_ = bouton(traduire(QStringLiteral("Enregistrer")), RoleBouton::Plein, [this] { enregistrer(); });
        enregistrer_->setObjectName(QStringLiteral("enregistrer"));
        actions << enregistrer_;
    }
    definirActions(actions);
    // Page 0 stays visible until the load ends; afficher() then switches to the lines or to the
    // error text.
    pile_->setCurrentIndex(0);
    // The task works on its own copy of the service and on the id alone, so it does not touch the
    // dialog's members while reading.
    executerAsync(
        this, [s = service_, id = inventaire_.id]() mutable { return s.listerLignes(id); },
        [this](const QList<LigneInventaire>& l) {
            lignes_ = l;
            // Must be cleared before afficher(), which reads it to decide whether the save button
            // can be enabled.
            chargement_ = false;
            afficher();
            Q_EMIT lignesChargees();
        },
        [this](std::exception_ptr e) {
            // A non-empty erreur_ is what makes afficher() show the message instead of the lines
            // and keep saving disabled.
            erreur_ = traduire(QStringLiteral("Lecture impossible : ")) + texteBrutErreur(e);
            chargement_ = false;
            afficher();
            Q_EMIT lignesChargees();
        });
}

// Gives the message only while the state page is the visible one, so an empty result means that
// another page of the stack is showing.
QString DialogueComptageInventaire::texteEtat() const
{
    return pile_->currentWidget() == etat_ ? etat_->text() : QString();
}

// Shows the outcome of the load. It appends rows without removing earlier ones, so it is called
// once per dialog, at the end of the load; a second call would duplicate every line and its
// separator.
void DialogueComptageInventaire::afficher()
{
    // Saving needs a finished load without error and no save under way.
    if (enregistrer_)
        enregistrer_->setEnabled(!enregistrement_ && erreur_.isEmpty() && !chargement_);
    if (!erreur_.isEmpty()) {
        etat_->setText(erreur_);
        pile_->setCurrentWidget(etat_);
        return;
    }
    for (const LigneInventaire& l : std::as_const(lignes_)) {
        auto* ligne = new QWidget();
        ligne->setObjectName(QStringLiteral("ligneInventaire"));
        auto* h = new QHBoxLayout(ligne);
        auto* textes = new QVBoxLayout();
        textes->addWidget(new QLabel(l.libelle));
        auto* code = new QLabel(l.codebarre.value_or(QString()));
        definirRoleTexte(code, "secondaire");
        textes->addWidget(code);
        h->addLayout(textes, 1);
        h->addWidget(new QLabel(traduire(QStringLiteral("Théorique : ")) + formaterQuantiteAffichee(l.quantiteStock)));
        // formaterNombreChamp() writes the field and lireNombreChamp() reads it back in
        // comptages(); the two formats have to stay compatible or counts would change on saving.
        auto* compte = new QLineEdit(formaterNombreChamp(l.quantiteInventaire));
        compte->setObjectName(QStringLiteral("compte"));
        compte->setPlaceholderText(traduire(QStringLiteral("Compté")));
        compte->setFixedWidth(110);
        compte->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // A read-only dialog still shows the counts and comments, in disabled fields.
        compte->setEnabled(modifiable_);
        auto* commentaire = new QLineEdit(l.commentaire.value_or(QString()));
        commentaire->setObjectName(QStringLiteral("commentaire"));
        commentaire->setPlaceholderText(traduire(QStringLiteral("Commentaire")));
        commentaire->setEnabled(modifiable_);
        // The fields are filed under the line id. comptages() looks up each line of lignes_ and
        // uses the result without a null test, so each line must have an entry in both tables.
        comptes_.insert(l.id, compte);
        commentaires_.insert(l.id, commentaire);
        h->addWidget(compte);
        h->addWidget(commentaire, 1);
        colonneLignes_->addWidget(ligne);
        auto* trait = new QFrame();
        trait->setFrameShape(QFrame::HLine);
        colonneLignes_->addWidget(trait);
    }
    // The stretch takes the spare height, so a short list stays at the top instead of spreading
    // out.
    colonneLignes_->addStretch(1);
    pile_->setCurrentIndex(2);
}

// Reads the fields as they stand, one entry per line in the order of lignes_, whether or not the
// user changed it. The list is empty before the load ends and after a failed one.
QList<ComptageLigne> DialogueComptageInventaire::comptages() const
{
    QList<ComptageLigne> r;
    for (const LigneInventaire& l : lignes_)
        r.append({l.id, lireNombreChamp(comptes_.value(l.id)->text()), commentaires_.value(l.id)->text()});
    return r;
}

// Saves all counts in one call. Success closes the dialog; failure leaves it open with the typed
// values so that the user can try again. It needs an editable dialog, because it uses the save
// button.
void DialogueComptageInventaire::enregistrer()
{
    // Ignores a call made during the load, when there are no fields to read yet, or while an
    // earlier save is still running.
    if (enregistrement_ || chargement_)
        return;
    enregistrement_ = true;
    enregistrer_->setEnabled(false);
    // The message goes to the parent when there is one, since accept() closes this dialog right
    // after the message appears.
    QWidget* cible = parentWidget() ? parentWidget() : this;
    executerAsync(
        this, [s = service_, c = comptages()]() mutable { return s.enregistrerComptages(c); },
        [this, cible](const QString& texte) {
            afficherMessageEcran(cible, texte);
            enregistrement_ = false;
            // Listeners hear of the success before accept() closes the dialog; the resulting
            // finished signal is what makes the page opened by compter() reload.
            Q_EMIT enregistre(true);
            accept();
        },
        [this, cible](std::exception_ptr e) {
            afficherMessageEcran(cible, texteErreur(e), true);
            // Both the flag and the button must be restored, otherwise the user could not save
            // again after a failure.
            enregistrement_ = false;
            enregistrer_->setEnabled(true);
            Q_EMIT enregistre(false);
        });
}

// --- List ---

EcranInventaires::EcranInventaires(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base), produits_(base)
{
    setObjectName(QStringLiteral("ecranInventaires"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 8);
    // The order of these columns is the order of the cells built in charger(). Status cells hold
    // the raw codes, and the pairs given here attach the labels, for example "encours" to "En
    // cours".
    liste_ = new ListeStandard(QStringLiteral("Inventaires"),
                               {{QStringLiteral("Numéro"), 2}, {QStringLiteral("Désignation"), 3},
                                {QStringLiteral("Date"), 2, Qt::AlignLeft, false, NatureColonne::Date},
                                {QStringLiteral("Statut"), 1, Qt::AlignLeft, false, NatureColonne::Texte,
                                 {{QStringLiteral("encours"), QStringLiteral("En cours")}, {QStringLiteral("valide"), QStringLiteral("Validé")}}},
                                {QStringLiteral("Catégorie"), 2},
                                {QStringLiteral("Valeur"), 2, Qt::AlignRight, true, NatureColonne::Montant}},
                               QStringLiteral("Filtrer… ex. tarvel  statut:actif  >1000  -annule"), this);
    liste_->setObjectName(QStringLiteral("listeInventaires"));
    liste_->definirTexteVide(QStringLiteral("Aucun inventaire."));
    col->addWidget(liste_, 1);
    // Segment 0 is in progress and segment 1 validated, so only index 1 sets valides_ to true; the
    // initial 0 matches its default of false.
    liste_->ajouterFiltre(selecteurSegments({QStringLiteral("En cours"), QStringLiteral("Validés")}, 0,
                                            [this](int i) { choisirValides(i == 1); }));
    // Without the right to create, the import button is not built at all and importer_ stays null,
    // while the "Nouvel inventaire" button is shown but disabled.
    const bool creer = aLeDroitCourant(QStringLiteral("inventaire.create"));
    if (creer) {
        importer_ = bouton(traduire(QStringLiteral("Importer")), RoleBouton::Contour, [this] { importer(); }, iconeKit(IconeKit::Fichier));
        importer_->setObjectName(QStringLiteral("importer"));
        liste_->ajouterAction(importer_);
    }
    // The list's own export button gives way to one that calls exporter(), whose table has eight
    // columns, with the positive and negative differences that the list does not show.
    liste_->boutonExport()->hide();
    auto* exporter = new BoutonExport([this] { return this->exporter(); });
    exporter->setObjectName(QStringLiteral("exporter"));
    liste_->ajouterAction(exporter);
    nouveau_ = bouton(traduire(QStringLiteral("Nouvel inventaire")), RoleBouton::Plein, [this] { nouvelInventaire(); },
                      iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouveau_->setObjectName(QStringLiteral("nouveau"));
    nouveau_->setEnabled(creer);
    liste_->ajouterAction(nouveau_);

    // These rights are read once and copied into the row builder below, so a change of rights
    // takes effect only when the page is built again.
    const bool voir = aLeDroitCourant(QStringLiteral("inventaire.view"));
    const bool valider = aLeDroitCourant(QStringLiteral("inventaire.valider"));
    const bool supprimer = aLeDroitCourant(QStringLiteral("inventaire.supprimer"));
    // Builds the buttons of one row. The Inventaire comes straight from the row key and each
    // button captures its own copy, so a click does not depend on inventaires_. Inside, this-> is
    // needed for valider and supprimer, because the local booleans hide the methods.
    liste_->definirActionsLigne([=, this](const LigneListe& l) {
        const Inventaire inv = l.cle.value<Inventaire>();
        const bool encours = inv.statut == QLatin1String("encours");
        QList<QWidget*> r;
        auto* ouvrir = bouton(traduire(encours ? QStringLiteral("Compter") : QStringLiteral("Détails")), RoleBouton::Texte,
                              [this, inv] { compter(inv); });
        ouvrir->setObjectName(QStringLiteral("compter"));
        ouvrir->setEnabled(voir);
        r << ouvrir;
        // Validation is offered only for an inventory in progress; a validated one has just the
        // details and delete buttons.
        if (encours) {
            auto* v = bouton(traduire(QStringLiteral("Valider")), RoleBouton::Texte, [this, inv] { this->valider(inv); });
            v->setObjectName(QStringLiteral("valider"));
            v->setEnabled(valider);
            r << v;
        }
        // Without the right to delete, the button receives an empty function, so it has no action
        // to run.
        auto* effacer = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, couleurErreur()), QStringLiteral("Supprimer"),
                                                supprimer ? std::function<void()>([this, inv] { this->supprimer(inv); })
                                                          : std::function<void()>());
        effacer->setObjectName(QStringLiteral("supprimer"));
        effacer->setAutoRaise(true);
        r << effacer;
        return r;
    });
    // Copies the loaded rows into inventaires_ before announcing charge, so a listener already
    // sees the new content.
    connect(liste_, &ListeStandard::chargee, this, [this] {
        inventaires_.clear();
        for (const LigneListe& l : liste_->lignes())
            inventaires_.append(l.cle.value<Inventaire>());
        Q_EMIT charge();
    });
    // A failed load also emits charge, so waiting code is released; inventaires_ keeps the result
    // of the last successful load.
    connect(liste_, &ListeStandard::echecChargement, this, [this] { Q_EMIT charge(); });
    // The first load comes last, once the list's signals are connected, so its end cannot be
    // missed.
    charger();
}

void EcranInventaires::choisirValides(bool valides)
{
    valides_ = valides;
    charger();
}

void EcranInventaires::charger()
{
    // The loader holds copies of the service and of the current choice. Calling only recharger()
    // after changing valides_ would therefore read the old choice again, which is why
    // choisirValides() goes through here.
    liste_->definirChargeur([s = service_, v = valides_]() mutable {
        QList<LigneListe> lignes;
        for (const Inventaire& i : s.listerInventaires(v)) {
            // The key is the whole inventory and the cells follow the column order of the
            // constructor. The value is written with two decimals and a point, so 1234.5 becomes
            // "1234.50"; a missing number or category gives an empty cell.
            lignes.append({QVariant::fromValue(i),
                           {i.numero.value_or(QString()), i.designation, i.dateInventaire, i.statut, i.libelleCategorie.value_or(QString()),
                            QString::number(i.valeurStock, 'f', 2)}});
        }
        return lignes;
    });
    liste_->recharger();
}

// Runs an action that returns its message, then reloads whether it succeeded or not, since the
// result flag is ignored.
void EcranInventaires::lancerAction(std::function<QString()> action)
{
    executerAction(this, std::move(action), [this](bool) { charger(); });
}

// Exports inventaires_, that is the last successful load. Amounts stay numbers here, unlike the
// formatted text of the list, and the status is the raw code, such as "encours".
TableauExport EcranInventaires::exporter() const
{
    TableauExport t;
    t.titre = QStringLiteral("Inventaires");
    t.entetes = {QStringLiteral("N°"),        QStringLiteral("Désignation"),     QStringLiteral("Date"),
                 QStringLiteral("Statut"),    QStringLiteral("Catégorie"),       QStringLiteral("Valeur du stock"),
                 QStringLiteral("Écart positif"), QStringLiteral("Écart négatif")};
    for (const Inventaire& i : inventaires_)
        t.lignes.append({i.numero.value_or(QString()), i.designation, i.dateInventaire, i.statut, i.libelleCategorie.value_or(QString()),
                         i.valeurStock, i.valeurEcartPositif, i.valeurEcartNegatif});
    return t;
}

// The categories are read first and the form opens only if that works; on failure the user gets a
// message and no dialog.
void EcranInventaires::nouvelInventaire()
{
    executerAsync(
        this, [p = produits_]() mutable { return p.listerCategories(); },
        [this](const QList<Categorie>& categories) { montrerNouvel(categories); },
        [this](std::exception_ptr e) {
            afficherMessageEcran(this, traduire(QStringLiteral("Lecture impossible : ")) + texteBrutErreur(e), true);
        });
}

void EcranInventaires::montrerNouvel(const QList<Categorie>& categories)
{
    auto* d = new DialogueSaisie(QStringLiteral("Nouvel inventaire"), 400, window(), QStringLiteral("Créer"));
    d->setObjectName(QStringLiteral("dialogueNouvelInventaire"));
    auto* designation = champSaisie(traduire(QStringLiteral("Désignation *")), {}, {.focus = true});
    designation->setObjectName(QStringLiteral("designation"));
    d->ajouter(designation);
    auto* etiquette = new QLabel(traduire(QStringLiteral("Catégorie *")));
    definirRoleTexte(etiquette, "secondaire");
    d->ajouter(etiquette);
    auto* categorie = new QComboBox();
    categorie->setObjectName(QStringLiteral("categorie"));
    // Keeps a long category name from widening the dialog; the width is based on 24 characters
    // instead.
    categorie->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    categorie->setMinimumContentsLength(24);
    for (const Categorie& c : categories)
        categorie->addItem(c.libelleCategorie, c.id);
    // A combo box selects its first item as soon as it is filled. Going back to -1 forces a
    // deliberate choice, since the button below is enabled only from index 0 up.
    categorie->setCurrentIndex(-1);
    d->ajouter(categorie);
    // Disabled by hand because the signal is connected after the reset to -1 and so does not
    // report it. With no categories at all, it stays disabled.
    d->boutonConfirmer()->setEnabled(false);
    connect(categorie, &QComboBox::currentIndexChanged, d, [d](int i) { d->boutonConfirmer()->setEnabled(i >= 0); });
    // The dialog belongs to the window, not to this page, and can outlive it; the guarded pointer
    // becomes null when the page is destroyed.
    QPointer<EcranInventaires> garde(this);
    d->ouvrirEnregistrement(
        [=, s = service_]() -> std::function<QString()> {
            // An empty function means that there is nothing to save.
            if (categorie->currentIndex() < 0)
                return {};
            const qint64 id = categorie->currentData().toLongLong();
            const QString jour = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
            const QString texte = designation->texte();
            // The fields are read before this point; the action returned holds only the id, the
            // day as text such as "2000-01-31" and the designation, and uses no widget.
            return [s, id, jour, texte]() mutable { return s.creerInventaire(id, jour, texte); };
        },
        [garde] {
            if (garde)
                garde->charger();
        });
    Q_EMIT dialogueOuvert(d);
}

// Asks for confirmation, because validation replaces the stock of the products with the counted
// quantities. The service is called only on acceptance.
DialogueAlerte* EcranInventaires::valider(const Inventaire& inventaire)
{
    auto* d = new DialogueAlerte(window());
    d->setObjectName(QStringLiteral("questionValidation"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(QStringLiteral("Valider l'inventaire")));
    auto* texte = new QLabel(traduire(
        QStringLiteral("Le stock de chaque produit sera remplacé par la quantité comptée et les écarts seront comptabilisés. Continuer ?")));
    texte->setWordWrap(true);
    d->definirContenu(texte);
    auto* oui = bouton(traduire(QStringLiteral("Oui, valider")), RoleBouton::Plein, [d] { d->accept(); });
    oui->setObjectName(QStringLiteral("oui"));
    d->definirActions({bouton(traduire(QStringLiteral("Non")), RoleBouton::Texte, [d] { d->reject(); }), oui});
    // Using the page as context drops this connection if the page is destroyed first. Only the id
    // is kept, not the caller's reference, which may no longer be valid when the user answers.
    connect(d, &QDialog::accepted, this, [this, id = inventaire.id] {
        executerAsync(
            this, [s = service_, id]() mutable { return s.validerInventaire(id); },
            [this](const ResultatValidationInventaire& r) {
                // A warning comes with a validation that returned normally: its text follows the
                // result message, and the whole is shown as an error so that it gets noticed.
                if (r.avertissement)
                    afficherMessageEcran(this,
                                         traduire(r.message) + traduire(QStringLiteral(" Comptabilisation de l'écart impossible : "))
                                             + traduire(*r.avertissement),
                                         true);
                else
                    afficherMessageEcran(this, r.message);
                charger();
            },
            [this](std::exception_ptr e) {
                afficherMessageEcran(this, texteErreur(e), true);
                // Reloads after a failure too, so the list shows the state actually stored.
                charger();
            });
    });
    d->open();
    Q_EMIT dialogueOuvert(d);
    return d;
}

// Asks first, then deletes through lancerAction(), which shows the outcome and reloads. The dialog
// is returned already open.
DialogueAlerte* EcranInventaires::supprimer(const Inventaire& inventaire)
{
    auto* d = construireQuestionSuppression(window(), QStringLiteral("Supprimer l'inventaire"),
                                            selonLangue(QStringLiteral("Supprimer « %1 » et toutes ses lignes ?"),
                                                        QStringLiteral("Delete “%1” and all its lines?"))
                                                .arg(inventaire.designation));
    d->setObjectName(QStringLiteral("questionSuppression"));
    connect(d, &QDialog::accepted, this, [this, id = inventaire.id] {
        lancerAction([s = service_, id]() mutable { return s.supprimerInventaire(id); });
    });
    d->open();
    Q_EMIT dialogueOuvert(d);
    return d;
}

DialogueComptageInventaire* EcranInventaires::compter(const Inventaire& inventaire)
{
    // Editing takes both an inventory in progress and the right to adjust; otherwise the same
    // dialog opens read-only, as it does for a validated inventory.
    const bool modifiable = inventaire.statut == QLatin1String("encours") && aLeDroitCourant(QStringLiteral("inventaire.ajuster"));
    auto* d = new DialogueComptageInventaire(service_, inventaire, modifiable, window());
    d->setAttribute(Qt::WA_DeleteOnClose);
    // QDialog emits finished on acceptance and on rejection alike, so the list reloads however the
    // dialog is closed.
    connect(d, &QDialog::finished, this, [this] { charger(); });
    d->open();
    Q_EMIT dialogueOuvert(d);
    return d;
}

DialogueImport* EcranInventaires::importer()
{
    // Points at the database itself rather than at the page, so the import function does not need
    // the page to exist.
    BaseDonnees* base = &base_;
    QPointer<EcranInventaires> garde(this);
    auto* d = new DialogueImport(
        window(), traduire(QStringLiteral("Importer un inventaire")),
        traduire(QStringLiteral("Fichier Excel (.xlsx) ou CSV : un inventaire « en cours » est créé avec les quantités comptées. Les "
                                "produits sont reconnus par code-barres ou par numéro de produit.")),
        modeleImportInventaire(),
        [base](const QByteArray& octets, const QString& nom) {
            ServiceImport s(*base);
            const ResultatImportInventaire r = s.importerInventaire(octets, nom);
            // The last value tells the dialog whether an inventory was created: a file in which no
            // product was recognised gives false, together with the matching message.
            return ResultatImport{messageImportInventaire(r), {}, r.inventaireId.has_value()};
        },
        [garde] {
            if (garde)
                garde->charger();
        });
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
    Q_EMIT dialogueOuvert(d);
    return d;
}
