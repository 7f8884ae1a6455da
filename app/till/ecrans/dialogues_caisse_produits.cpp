// A product entering the cart: the search by name, the sale unit, the complements.

#include "till/ecrans/dialogues_caisse.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "core/valeurs/contexte_devises.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"
#include "kit/documents/resultat_rapport.h"
#include "till/ecrans/dialogues_caisse_outils.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

using namespace outils_dialogues_caisse;

// --- Product search ---

DialogueRechercheProduit::DialogueRechercheProduit(BaseDonnees& base, QWidget* parent) : DialogueAlerte(parent), base_(base)
{
    preparerAlerte(this, "dialogueRechercheProduit", traduire(QStringLiteral("Rechercher un produit par nom")));
    auto* corps = new QWidget(this);
    corps->setMinimumSize(500, 420);
    auto* l = new QVBoxLayout(corps);
    champ_ = new QLineEdit(corps);
    champ_->setObjectName(QStringLiteral("rechercheProduit"));
    champ_->setPlaceholderText(traduire(QStringLiteral("Nom du produit")));
    champ_->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    erreur_ = new QLabel(corps);
    erreur_->setStyleSheet(QStringLiteral("color: %1;").arg(couleurErreur().name()));
    erreur_->setWordWrap(true);
    erreur_->hide();
    auto* rangee = new QHBoxLayout;
    toutSelectionner_ = bouton(corps, traduire(QStringLiteral("Tout sélectionner")), RoleBouton::Texte, "toutSelectionner");
    toutDeselectionner_ = bouton(corps, traduire(QStringLiteral("Tout désélectionner")), RoleBouton::Texte, "toutDeselectionner");
    compteur_ = new QLabel(corps);
    rangee->addWidget(toutSelectionner_);
    rangee->addWidget(toutDeselectionner_);
    rangee->addStretch();
    rangee->addWidget(compteur_);
    liste_ = new QListWidget(corps);
    l->addWidget(champ_);
    l->addWidget(erreur_);
    l->addLayout(rangee);
    l->addWidget(liste_, 1);
    definirContenu(corps);
    auto* fermer = bouton(this, traduire(QStringLiteral("Fermer")), RoleBouton::Texte);
    ajouter_ = bouton(this, QString(), RoleBouton::Plein, "ajouterSelection");
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    // The button sends the ticked products and nothing else; taking the row under the cursor when
    // none is ticked belongs to the Enter key, in ajouterCourant().
    connect(ajouter_, &QPushButton::clicked, this, [this] {
        if (selection_.isEmpty())
            return;
        Q_EMIT produitsChoisis(selection_);
        accept();
    });
    definirActions({fermer, ajouter_});
    // Adds the rows of the current results to what is already ticked, so choices from earlier
    // searches stay. The contains() test keeps each barcode once, and products without a barcode
    // are left out because selection_ has nothing else to know them by.
    connect(toutSelectionner_, &QPushButton::clicked, this, [this] {
        for (const ProduitTrouveCaisse& p : resultats_)
            if (!p.codeBarre.isEmpty() && !selection_.contains(p.codeBarre))
                selection_ << p.codeBarre;
        afficher();
    });
    // Clears the whole selection, including products ticked in earlier searches that are no longer
    // in the list.
    connect(toutDeselectionner_, &QPushButton::clicked, this, [this] {
        selection_.clear();
        afficher();
    });
    connect(liste_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Copied first, because afficher() at the end clears the list and deletes this item, which
        // must not be touched afterwards. Rows without a barcode, such as the "no product"
        // message, stop at the next test.
        const QString code = item->data(Qt::UserRole).toString();
        if (code.isEmpty())
            return;
        const bool coche = item->checkState() == Qt::Checked;
        // itemChanged also reports changes other than a tick. When the box already agrees with
        // selection_ there is nothing to update, and the list isn't rebuilt.
        if (coche == selection_.contains(code))
            return;
        if (coche)
            selection_ << code;
        else
            selection_.removeAll(code);
        afficher();
    });
    connect(champ_, &QLineEdit::textChanged, this, &DialogueRechercheProduit::chercher);
    // The keyboard goes from the search to the rows: the bulk buttons are for the mouse.
    toutSelectionner_->setFocusPolicy(Qt::NoFocus);
    toutDeselectionner_->setFocusPolicy(Qt::NoFocus);
    // Both widgets send their keys through eventFilter() first, before their own handling of
    // arrows, Enter and Escape.
    champ_->installEventFilter(this);
    liste_->installEventFilter(this);
    afficher();
    // Searches with the field still empty, so the dialog asks for products as soon as it opens.
    chercher();
    champ_->setFocus();
}

// Lets the cashier search, move and add without leaving the keyboard. Returning true consumes the
// key; whatever isn't handled here goes on to the base class.
bool DialogueRechercheProduit::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() != QEvent::KeyPress || (objet != champ_ && objet != liste_))
        return DialogueAlerte::eventFilter(objet, evenement);
    const auto* touche = static_cast<QKeyEvent*>(evenement);
    // The Enter key of the numeric pad carries KeypadModifier, so that one is tolerated.
    // Combinations with Shift, Ctrl or Alt keep their usual effect.
    if (touche->modifiers() & ~Qt::KeypadModifier)
        return DialogueAlerte::eventFilter(objet, evenement);
    switch (touche->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Applies to the field alone: once in the list, the arrows move from row to row as usual.
        // With an empty list the focus stays in the field.
        if (objet == champ_ && liste_->count() > 0) {
            liste_->setFocus(Qt::TabFocusReason);
            // A row already current is kept; otherwise the first one is taken, so that Enter has a
            // product to add.
            if (liste_->currentRow() < 0)
                liste_->setCurrentRow(0);
            return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A key held down adds once. The repeats are still consumed, so they don't reach the
        // dialog's default button.
        if (!touche->isAutoRepeat())
            ajouterCourant();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        break;
    }
    return DialogueAlerte::eventFilter(objet, evenement);
}

// Takes the Escape pressed while the focus is elsewhere, for example on a button; in the field and
// the list, eventFilter() has already dealt with it.
void DialogueRechercheProduit::keyPressEvent(QKeyEvent* evenement)
{
    // A search is no entry to keep: Escape closes at once.
    if (evenement->key() == Qt::Key_Escape && evenement->modifiers() == Qt::NoModifier) {
        evenement->accept();
        reject();
        return;
    }
    DialogueAlerte::keyPressEvent(evenement);
}

// Ticks win over the cursor: with two products ticked and the cursor on a third, Enter sends the
// two. The row under the cursor counts when nothing is ticked.
void DialogueRechercheProduit::ajouterCourant()
{
    // Nothing ticked: Enter adds the row under the cursor.
    if (selection_.isEmpty()) {
        const QListWidgetItem* item = liste_->currentItem();
        const QString code = item ? item->data(Qt::UserRole).toString() : QString();
        // No current row, a message row or a product without a barcode all give an empty code, and
        // the dialog then stays open.
        if (code.isEmpty())
            return;
        selection_ << code;
    }
    Q_EMIT produitsChoisis(selection_);
    accept();
}

void DialogueRechercheProduit::chercher()
{
    BaseDonnees* base = &base_;
    const QString t = champ_->text();
    // Each search takes the next number and both callbacks compare it with requete_. If "ca" is
    // search 4 and "caf" search 5, a late answer to 4 finds 5 and is dropped, whether it is a
    // result or an error.
    const int numero = ++requete_;
    // Only the answer of the latest search is shown.
    executerAsync(
        this,
        [base, t] {
            QList<ProduitTrouveCaisse> produits = rechercherProduitsCaisse(*base, t);
            // The reason for an empty result is looked up just when nothing was found, and travels
            // with the list so that the two always belong to the same text.
            return std::pair(produits, produits.isEmpty() ? raisonProduitIntrouvable(*base, t) : QString());
        },
        [this, numero](const std::pair<QList<ProduitTrouveCaisse>, QString>& reponse) {
            if (numero != requete_)
                return;
            // The results are replaced but selection_ isn't touched, so ticks carry over from one
            // search to the next.
            resultats_ = reponse.first;
            raisonVide_ = reponse.second;
            // Must come before afficher(), which writes the "no product" row only while the error
            // label is hidden.
            erreur_->hide();
            afficher();
        },
        [this, numero](std::exception_ptr e) {
            if (numero != requete_)
                return;
            // The rows of the last successful search stay in the list under the error.
            erreur_->setText(traduire(QStringLiteral("Recherche impossible : ")) + texteBrutErreur(e));
            erreur_->show();
        });
}

// Rebuilds the list and the buttons from resultats_ and selection_, which hold the real state; the
// rows are just a view of it. Call it after changing either one.
void DialogueRechercheProduit::afficher()
{
    // Without this the rebuild could emit the list's signals and come back here through
    // itemChanged.
    const QSignalBlocker bloque(liste_);
    const int courant = liste_->currentRow();
    liste_->clear();
    for (const ProduitTrouveCaisse& p : resultats_) {
        // Zero shows "Rupture de stock", -2 shows "Stock négatif" without the figure, and 5 shows
        // the quantity.
        const QString stock = p.stock == 0  ? traduire(QStringLiteral("Rupture de stock"))
                              : p.stock < 0 ? traduire(QStringLiteral("Stock négatif"))
                                            : traduire(QStringLiteral("Stock")) + QStringLiteral(" : ") + formaterQuantiteAffichee(p.stock);
        // prixTexte just decides whether a price appears; the figure itself is formatted from
        // prix.
        const QString prix = p.prixTexte.isEmpty() ? QString()
                                                   : QStringLiteral("    ") + formaterMontantBase(p.prix) + u' ' + ContexteDevises::instance().codeBase();
        auto* item = new QListWidgetItem(p.libelle + u'\n' + p.codeBarre + QStringLiteral("  ·  ") + stock + prix);
        item->setData(Qt::UserRole, p.codeBarre);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Ticks are restored by barcode, so a product chosen earlier comes back ticked when a new
        // search finds it again.
        item->setCheckState(selection_.contains(p.codeBarre) ? Qt::Checked : Qt::Unchecked);
        if (p.stock <= 0)
            item->setForeground(couleurErreur());
        liste_->addItem(item);
    }
    // "Nothing found" needs a search already started and no error on display. isHidden() is used
    // because isVisible() would also be false for a label whose dialog isn't shown yet.
    if (resultats_.isEmpty() && requete_ > 0 && erreur_->isHidden())
        liste_->addItem(traduire(raisonVide_.isEmpty() ? QStringLiteral("Aucun produit trouvé") : raisonVide_));
    // clear() loses the cursor, so it is put back by position, limited to the last row: row 7 in a
    // new list of 3 becomes min(7, 2) = 2.
    if (courant >= 0 && liste_->count() > 0)
        liste_->setCurrentRow(std::min(courant, liste_->count() - 1));
    toutSelectionner_->setEnabled(!resultats_.isEmpty());
    toutDeselectionner_->setEnabled(!selection_.isEmpty());
    // Counts the whole selection, so the figure can exceed the number of ticked rows in view.
    compteur_->setText(QString::number(selection_.size()) + u' ' + traduire(QStringLiteral("sélectionné(s)")));
    ajouter_->setText(traduire(QStringLiteral("Ajouter")) + QStringLiteral(" (") + QString::number(selection_.size()) + u')');
    ajouter_->setEnabled(!selection_.isEmpty());
}
// --- Sale unit ---

DialogueChoixUnite::DialogueChoixUnite(const QList<OptionUniteVente>& unites, QWidget* parent) : DialogueAlerte(parent)
{
    preparerAlerte(this, "dialogueChoixUnite", traduire(QStringLiteral("Unité de vente")));
    liste_ = new QListWidget(this);
    liste_->setObjectName(QStringLiteral("listeUnites"));
    liste_->setMinimumWidth(320);
    for (const OptionUniteVente& u : unites) {
        auto* i = new QListWidgetItem(u.libelle + (u.estDefaut ? traduire(QStringLiteral("  (par défaut)")) : QString()), liste_);
        // The id travels with the row, so the answer depends neither on the text nor on the
        // position.
        i->setData(Qt::UserRole, u.id);
    }
    // The cursor starts on the first unit, so Enter works straight away. With an empty list there
    // is no current row and Choisir does nothing.
    liste_->setCurrentRow(0);
    definirContenu(liste_);
    auto* annuler = bouton(this, traduire(QStringLiteral("Annuler")), RoleBouton::Texte);
    auto* choisir = bouton(this, traduire(QStringLiteral("Choisir")), RoleBouton::Plein, "choisirUnite");
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    // Enter both activates the row and presses the default button: one answer only.
    connect(choisir, &QPushButton::clicked, this, [this] {
        if (!isVisible())
            return;
        if (QListWidgetItem* i = liste_->currentItem()) {
            Q_EMIT uniteChoisie(i->data(Qt::UserRole).toLongLong());
            accept();
        }
    });
    // Activating a row goes through the button's click, so the visibility test above covers both
    // ways of answering.
    connect(liste_, &QListWidget::itemActivated, choisir, &QPushButton::click);
    definirActions({annuler, choisir});
    liste_->setFocus();
}
// --- Complements ---

DialogueComplements::DialogueComplements(const QString& libelleProduit, const QList<GroupeComplements>& groupes, QWidget* parent)
    : DialogueAlerte(parent), groupes_(groupes)
{
    preparerAlerte(this, "dialogueComplements", traduire(QStringLiteral("Compléments — ")) + libelleProduit);
    auto* zone = new QScrollArea(this);
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    zone->setFixedWidth(440);
    auto* colonne = new QWidget(zone);
    colonne->setFixedWidth(420);
    auto* l = new QVBoxLayout(colonne);
    const ContexteDevises& devises = ContexteDevises::instance();
    for (const GroupeComplements& g : groupes_) {
        auto* titre = new QLabel(g.libelle + (g.obligatoire ? QStringLiteral(" *") : QString())
                                     + (g.choixUnique ? traduire(QStringLiteral(" (un seul choix)")) : QString()),
                                 colonne);
        QFont f = titre->font();
        f.setBold(true);
        titre->setFont(f);
        l->addWidget(titre);
        for (const Complement& c : g.complements) {
            QString texte = c.libelle;
            // The supplement is written when it is above zero; a free complement shows its name
            // alone.
            if (c.prixSupplement > 0)
                texte += QStringLiteral("\n+ ") + devises.formater(c.prixSupplement) + u' ' + devises.deviseAffichee().code;
            auto* caseC = new QCheckBox(texte, colonne);
            caseC->setObjectName(QStringLiteral("complement_%1").arg(c.id));
            // Kept by complement id, so that basculer() can find the other boxes of a
            // single-choice group.
            cases_.insert(c.id, caseC);
            // The group and the id are captured by value, because the loop variables are gone by
            // the time a box is toggled.
            connect(caseC, &QCheckBox::toggled, this, [this, g, id = c.id](bool coche) { basculer(g, id, coche); });
            l->addWidget(caseC);
        }
        l->addSpacing(6);
    }
    message_ = new QLabel(colonne);
    message_->setObjectName(QStringLiteral("messageComplements"));
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: %1;").arg(couleurErreur().name()));
    l->addWidget(message_);
    l->addStretch(1);
    zone->setWidget(colonne);
    // The height follows the content up to a limit: a column of 300 gives 308, while one of 600
    // gives 460 and scrolls.
    zone->setMinimumHeight(std::min(460, colonne->sizeHint().height() + 8));
    definirContenu(zone);
    auto* annuler = bouton(this, traduire(QStringLiteral("Annuler")), RoleBouton::Texte);
    ajouter_ = bouton(this, traduire(QStringLiteral("Ajouter")), RoleBouton::Plein, "ajouterComplements");
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(ajouter_, &QPushButton::clicked, this, [this] {
        // The rules are checked again at the moment of sending, and a click arriving after the
        // dialog has closed is ignored.
        if (!isVisible() || !message().isEmpty())
            return;
        Q_EMIT complementsChoisis(selection_);
        accept();
    });
    definirActions({annuler, ajouter_});
    // Id 0 changes no choice; the call just sets the message and the Ajouter button for the empty
    // selection, before the first click.
    basculer({}, 0, false);
    if (!cases_.isEmpty() && !groupes_.isEmpty() && !groupes_.first().complements.isEmpty())
        cases_.value(groupes_.first().complements.first().id)->setFocus();
}

// An empty text means that the selection respects the rules of all the groups; basculer() and the
// Ajouter button both rely on this.
QString DialogueComplements::message() const
{
    return messageReglesComplements(groupes_, selection_);
}

// An unknown id gives nullptr.
QCheckBox* DialogueComplements::caseComplement(qint64 id) const
{
    return cases_.value(id);
}

// Runs each time a box changes. In a single-choice group where 3 is selected, ticking 5 removes 3,
// unticks its box and leaves [5]. A ticked box can also be unticked, which leaves the group
// without a choice.
void DialogueComplements::basculer(const GroupeComplements& groupe, qint64 id, bool coche)
{
    if (id != 0) {
        // Removed before any append, so an id can't appear twice.
        selection_.removeAll(id);
        if (coche) {
            // A single-choice group behaves like radio buttons.
            if (groupe.choixUnique)
                for (const Complement& c : groupe.complements)
                    if (c.id != id && selection_.contains(c.id)) {
                        selection_.removeAll(c.id);
                        // Without the blocker, unticking the other box would emit toggled and call
                        // basculer() again in the middle of this change.
                        const QSignalBlocker b(cases_.value(c.id));
                        cases_.value(c.id)->setChecked(false);
                    }
            selection_.append(id);
        }
    }
    // Computed once selection_ is final; the text, its visibility and the button all follow from
    // this one result.
    const QString m = message();
    message_->setText(traduire(m));
    message_->setVisible(!m.isEmpty());
    ajouter_->setEnabled(m.isEmpty());
}
