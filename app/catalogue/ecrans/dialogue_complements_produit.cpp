/*
 * Shows a product's complement groups as cards in a dialog and lets a user with the rights create,
 * change or delete groups and complements. The constructor builds the fixed frame once and starts
 * chargerGroupes, which fills groupes_ and has afficher rebuild the cards from it. The buttons on
 * the cards open entry dialogs or delete directly; every write goes through executerAction, which
 * shows the outcome and reloads. The screen therefore never edits groupes_ itself: what it draws
 * is what the service last returned.
 */
#include "catalogue/ecrans/dialogue_complements_produit.h"

#include "kit/texte_nombre_champ.h"
#include "catalogue/ecrans/outils_ecrans_catalogue.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/boutons.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/mise_en_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using namespace ecrans_catalogue;

namespace {

// Reads a whole number, or gives `sinon` when the text is empty, not a number or too long. With
// sinon = -1, " 12 " gives 12, "abc" gives -1 and "1234567890" (ten digits) gives -1.
qint64 entierOu(const QString& texte, qint64 sinon)
{
    // The limit of nine digits keeps the later conversion from overflowing; a leading sign is
    // accepted, so a negative number passes through as typed.
    static const QRegularExpression entier(QStringLiteral("^[+-]?\\d{1,9}$"));
    const QString t = texte.trimmed();
    return entier.match(t).hasMatch() ? t.toLongLong() : sinon;
}

// The typed decimal, -1 when it is not a number (the service refuses it).
double decimalOuMoinsUn(const QString& texte)
{
    return lireDecimalSaisi(texte);
}

} // namespace

// Serves both the prefilled number fields and the consumed quantity in the list, so a change of
// format shows in both. What it writes into a field is read back by decimalOuMoinsUn, so the two
// must agree.
QString formaterNombreComplement(double valeur)
{
    return texteNombreChamp(valeur);
}

// `peutModifier` and `peutSupprimer` decide only which buttons are built here and in afficher.
DialogueComplementsProduit::DialogueComplementsProduit(QWidget* parent, qint64 produitId, const QString& libelleProduit, bool peutModifier,
                                                       bool peutSupprimer, BaseDonnees& base)
    : DialogueAlerte(parent), service_(base), produitId_(produitId), modifier_(peutModifier), supprimer_(peutSupprimer)
{
    setObjectName(QStringLiteral("dialogueComplements"));
    definirTitre(traduire(QStringLiteral("Compléments — ")) + libelleProduit);
    auto* corps = new QWidget();
    corps->setFixedSize(680, 520);
    auto* c = new QVBoxLayout(corps);
    c->setContentsMargins(0, 0, 0, 0);
    message_ = new QLabel();
    message_->setObjectName(QStringLiteral("message"));
    message_->setWordWrap(true);
    QFont gras = message_->font();
    gras.setBold(true);
    message_->setFont(gras);
    // Hidden until there is something to say; message() relies on this visibility to tell whether
    // a message is current.
    message_->hide();
    c->addWidget(message_);
    pile_ = new QStackedWidget();
    auto* attente = new QProgressBar();
    // An equal minimum and maximum makes the bar a busy indicator without a percentage. It is
    // added first, so it is page 0 of pile_ and the one shown until the first load ends; the
    // scroll area is page 1.
    attente->setRange(0, 0);
    pile_->addWidget(attente);
    auto* defilement = new QScrollArea();
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    liste_ = new QWidget();
    colonne_ = new QVBoxLayout(liste_);
    defilement->setWidget(liste_);
    pile_->addWidget(defilement);
    c->addWidget(pile_, 1);
    definirContenu(corps);
    QList<QWidget*> actions;
    if (modifier_) {
        auto* nouveau = bouton(traduire(QStringLiteral("Nouveau groupe")), RoleBouton::Contour, [this] { ouvrirDialogueGroupe(std::nullopt); },
                               iconeKit(IconeKit::Ajouter));
        nouveau->setObjectName(QStringLiteral("nouveauGroupe"));
        actions << nouveau;
    }
    actions << bouton(traduire(QStringLiteral("Fermer")), RoleBouton::Plein, [this] { accept(); });
    definirActions(actions);
    // Comes last because the callbacks of the load write to message_, colonne_ and pile_, which
    // must exist by then.
    chargerGroupes();
}

QString DialogueComplementsProduit::message() const
{
    // isVisible is also false while the dialog itself is not shown, so the text is empty then,
    // even if one has been set.
    return message_->isVisible() ? message_->text() : QString();
}

// Reads the groups again and redraws. The task holds its own copy of the service and the product
// id, so it reads no member of the dialog. A successful load leaves message_ alone, which lets the
// result of the preceding action stay on screen. `charge` is emitted after success and failure
// alike, once the cards have been rebuilt.
void DialogueComplementsProduit::chargerGroupes()
{
    executerAsync(
        this, [s = service_, id = produitId_]() mutable { return s.listerGroupes(id); },
        [this](QList<GroupeComplements> g) {
            groupes_ = std::move(g);
            // Not set back to true on a reload, so the previous list stays in view instead of the
            // busy bar while new data is read.
            chargement_ = false;
            afficher();
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            // groupes_ is not touched on failure: the redraw shows the last groups that were read.
            message_->setText(traduire(QStringLiteral("Lecture impossible : ")) + texteBrutErreur(e));
            message_->show();
            chargement_ = false;
            afficher();
            Q_EMIT charge();
        });
}

// Runs one write of the service; `action` returns the message to show, which is translated here.
// The list is reloaded after a failure too, so that it shows the stored state and not what the
// user last saw.
void DialogueComplementsProduit::executerAction(std::function<QString()> action)
{
    executerAsync(
        this, std::move(action),
        [this](const QString& m) {
            message_->setText(traduire(m));
            message_->show();
            chargerGroupes();
        },
        [this](std::exception_ptr e) {
            message_->setText(texteErreur(e));
            message_->show();
            chargerGroupes();
        });
}

void DialogueComplementsProduit::afficher()
{
    // Empties the column before refilling it, otherwise each redraw would add the cards a second
    // time. takeAt hands over the layout item but not its widget, so both are released; the final
    // stretch has no widget, hence the test. deleteLater waits for the event loop, so a button
    // still handling its click is not destroyed under it.
    while (QLayoutItem* e = colonne_->takeAt(0)) {
        if (e->widget())
            e->widget()->deleteLater();
        delete e;
    }
    if (groupes_.isEmpty())
        colonne_->addWidget(texteCentre(traduire(QStringLiteral("Aucun groupe de compléments."))));
    // The button callbacks below capture `g` and `c` by value: a reload replaces groupes_, and a
    // reference into it would dangle.
    for (const GroupeComplements& g : groupes_) {
        auto* carteGroupe = new QWidget();
        auto* v = new QVBoxLayout(carteGroupe);
        auto* entete = new QHBoxLayout();
        // For example, a group "Sauces" with minimum 1, maximum 3 and obligatoire set reads
        // "Sauces — min 1, max 3, obligatoire" in the untranslated text.
        QString titre = g.libelle + (g.actif ? QString() : traduire(QStringLiteral(" (inactif)"))) + traduire(QStringLiteral(" — min "))
            + QString::number(g.minSelection);
        // Tests whether a maximum exists, not its value: a maximum of 0 would still be shown.
        if (g.maxSelection)
            titre += traduire(QStringLiteral(", max ")) + QString::number(*g.maxSelection);
        if (g.obligatoire)
            titre += traduire(QStringLiteral(", obligatoire"));
        if (g.choixUnique)
            titre += traduire(QStringLiteral(", choix unique"));
        auto* l = new QLabel(titre);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        entete->addWidget(l, 1);
        if (modifier_) {
            entete->addWidget(boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")), [this, g] { ouvrirDialogueGroupe(g); }));
            entete->addWidget(boutonIcone(iconeKit(IconeKit::Ajouter), traduire(QStringLiteral("Ajouter un complément")),
                                          [this, g] { ouvrirDialogueComplement(g, std::nullopt); }));
        }
        if (supprimer_)
            entete->addWidget(new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, couleurErreur()), traduire(QStringLiteral("Supprimer le groupe")),
                                                      [this, g] {
                                                          executerAction([s = service_, g]() mutable { return s.supprimerGroupe(g); });
                                                      }));
        v->addLayout(entete);
        for (const Complement& c : g.complements) {
            QString sous = QStringLiteral("+ ") + montantAffiche(c.prixSupplement);
            // The consumed quantity appears only for a linked product whose stock is managed: with
            // gereStock the line ends in " • lié à Pain (2 consommé)", without it in " • lié à
            // Pain".
            if (c.produitLieId) {
                sous += traduire(QStringLiteral(" • lié à ")) + c.libelleProduitLie.value_or(QString());
                if (c.gereStock)
                    sous += QStringLiteral(" (") + formaterNombreComplement(c.quantiteConsommeeStock) + traduire(QStringLiteral(" consommé)"));
            }
            QList<QWidget*> boutons;
            if (modifier_)
                boutons << boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")), [this, g, c] { ouvrirDialogueComplement(g, c); });
            if (supprimer_)
                boutons << new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, couleurErreur()), traduire(QStringLiteral("Supprimer")), [this, c] {
                    executerAction([s = service_, c]() mutable { return s.supprimerComplement(c); });
                });
            v->addWidget(ligneReglage(nullptr, c.libelle + (c.actif ? QString() : traduire(QStringLiteral(" (inactif)"))), sous, boutons));
        }
        colonne_->addWidget(carte(carteGroupe));
    }
    // Takes the leftover height so that the cards stay at the top; it must be added after them.
    colonne_->addStretch(1);
    pile_->setCurrentIndex(chargement_ ? 0 : 1);
}

// Without a group the dialog creates one, otherwise it is prefilled and changes that group.
void DialogueComplementsProduit::ouvrirDialogueGroupe(const std::optional<GroupeComplements>& groupe)
{
    auto* d = new DialogueSaisie(groupe ? QStringLiteral("Modifier le groupe") : QStringLiteral("Nouveau groupe"), 380, this);
    auto* libelle = champSaisie(traduire(QStringLiteral("Libellé *")), groupe ? groupe->libelle : QString(), {.focus = true});
    auto* min = champSaisie(traduire(QStringLiteral("Minimum")), groupe ? QString::number(groupe->minSelection) : QStringLiteral("0"), {.numerique = true});
    auto* max = champSaisie(traduire(QStringLiteral("Maximum (vide = libre)")),
                            groupe && groupe->maxSelection ? QString::number(*groupe->maxSelection) : QString(), {.numerique = true});
    auto* ordre = champSaisie(traduire(QStringLiteral("Ordre")), groupe ? QString::number(groupe->ordre) : QStringLiteral("0"), {.numerique = true});
    auto* obligatoire = interrupteur(traduire(QStringLiteral("Obligatoire")), groupe && groupe->obligatoire);
    auto* unique = interrupteur(traduire(QStringLiteral("Choix unique")), groupe && groupe->choixUnique);
    d->ajouter(libelle);
    d->ajouter(rangee({min, max, ordre}));
    d->ajouter(obligatoire);
    d->ajouter(unique);
    // The fields are read into plain values before the action is built, so the action touches no
    // widget. `[=]` copies the optional group itself, although the parameter is a reference.
    d->ouvrir([=, this] {
        const QString l = libelle->texte();
        const qint64 mi = entierOu(min->texte(), -1);
        // An empty maximum means no limit, while unreadable text becomes -1, so a typing error is
        // not taken for "no limit": "" gives nothing, "3" gives 3, "abc" gives -1.
        const std::optional<qint64> ma = max->texte().trimmed().isEmpty() ? std::nullopt : std::optional(entierOu(max->texte(), -1));
        const qint64 o = entierOu(ordre->texte(), 0);
        const bool ob = obligatoire->isChecked(), un = unique->isChecked();
        if (groupe)
            executerAction([s = service_, g = *groupe, l, mi, ma, ob, un, o]() mutable {
                return s.modifierGroupe(g, l, mi, ma, ob, un, o);
            });
        else
            executerAction([s = service_, p = produitId_, l, mi, ma, ob, un, o]() mutable {
                return s.creerGroupe(p, l, mi, ma, ob, un, o);
            });
    });
}

// The dialog is built only once the linkable products have arrived. By then a redraw may have
// deleted the button that called this, along with the group and complement its callback held, so
// the result callback must capture both by copy.
void DialogueComplementsProduit::ouvrirDialogueComplement(const GroupeComplements& groupe, const std::optional<Complement>& complement)
{
    executerAsync(
        this, [s = service_, p = produitId_]() mutable { return s.listerProduitsLiables(p); },
        [=, this](QList<QPair<qint64, QString>> produits) {
            auto* d = new DialogueSaisie(complement ? QStringLiteral("Modifier le complément")
                                                    : traduire(QStringLiteral("Nouveau complément (")) + groupe.libelle + u')',
                                         400, this);
            auto* libelle = champSaisie(traduire(QStringLiteral("Libellé *")), complement ? complement->libelle : QString(), {.focus = true});
            auto* supplement = champSaisie(traduire(QStringLiteral("Supplément de prix")),
                                           complement ? formaterNombreComplement(complement->prixSupplement) : QStringLiteral("0"), {.numerique = true});
            auto* lie = new QComboBox();
            lie->setObjectName(QStringLiteral("produitLie"));
            // Index 0 carries no product id and stands for "no link"; the reading below depends on
            // it staying first.
            lie->addItem(traduire(QStringLiteral("— Aucun —")));
            // A name of 61 characters or more is cut to 59 plus the ellipsis, 60 in all; the id
            // travels as item data, so the cut does not affect the choice.
            for (const auto& p : produits)
                lie->addItem(p.second.size() > 60 ? p.second.left(59) + QStringLiteral("…") : p.second, p.first);
            const int courant = complement && complement->produitLieId ? lie->findData(*complement->produitLieId) : -1;
            lie->setCurrentIndex(std::max(0, courant));
            // A linked product not among those offered stays linked while the choice is not touched.
            auto garde = std::make_shared<std::optional<qint64>>(courant < 0 && complement ? complement->produitLieId : std::nullopt);
            // `activated` fires only on a user's choice, and also when the current entry is chosen
            // again. Picking "— Aucun —" while it is already displayed thus removes the kept link,
            // which a change-of-index signal would miss. The shared pointer lets the callback of
            // `ouvrir` see this reset.
            connect(lie, &QComboBox::activated, lie, [garde] { garde->reset(); });
            auto* stock = interrupteur(traduire(QStringLiteral("Consomme du stock")), complement && complement->gereStock);
            auto* quantite = champSaisie(traduire(QStringLiteral("Quantité consommée")),
                                         complement ? formaterNombreComplement(complement->quantiteConsommeeStock) : QStringLiteral("1"),
                                         {.numerique = true});
            auto* ordre = champSaisie(traduire(QStringLiteral("Ordre")), complement ? QString::number(complement->ordre) : QStringLiteral("0"),
                                      {.numerique = true});
            auto* libelleLie = new QWidget();
            auto* vl = new QVBoxLayout(libelleLie);
            vl->setContentsMargins(0, 0, 0, 0);
            vl->addWidget(new QLabel(traduire(QStringLiteral("Produit lié (stock consommé)"))));
            vl->addWidget(lie);
            d->ajouter(libelle);
            d->ajouter(supplement);
            d->ajouter(libelleLie);
            d->ajouter(stock);
            d->ajouter(rangee({quantite, ordre}));
            d->ouvrir([=, this] {
                const QString l = libelle->texte();
                const double sup = decimalOuMoinsUn(supplement->texte());
                const double q = decimalOuMoinsUn(quantite->texte());
                const qint64 o = entierOu(ordre->texte(), 0);
                // Say the complement is linked to product 42, which is not offered: index 0 is
                // shown and an untouched list gives 42. After the user picks "— Aucun —" it gives
                // nothing, and with any later entry it gives that entry's id.
                std::optional<qint64> p = lie->currentIndex() > 0 ? std::optional(lie->currentData().toLongLong()) : *garde;
                const bool gs = stock->isChecked();
                if (complement)
                    executerAction([s = service_, c = *complement, l, sup, p, gs, q, o]() mutable {
                        return s.modifierComplement(c, l, sup, p, gs, q, o);
                    });
                else
                    executerAction([s = service_, g = groupe.id, l, sup, p, gs, q, o]() mutable {
                        return s.creerComplement(g, l, sup, p, gs, q, o);
                    });
            });
        },
        [](std::exception_ptr) {});
}
