/*
 * Lists the product categories, filters them as the user types, and creates, edits or deletes
 * them. One read brings back the categories together with the families offered in the dialogue,
 * and both lists stay in the screen as the source of everything drawn. Typing only refilters the
 * kept list, while each change is handed to executerEtRecharger with its own copy of the service.
 * The buttons depend on three separate rights, one each for creating, editing and deleting.
 */
#include "catalogue/ecrans/ecran_categories.h"

#include "core/session/etat_session.h"
#include "core/langue/traduction.h"
#include "kit/creations_en_place.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/code_libelle.h"
#include "kit/composants/dialogue_saisie.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

EcranCategories::EcranCategories(QWidget* parent, BaseDonnees& base) : OngletParametres(parent), service_(base)
{
    // The first function captures a copy of the service and no `this`, so the read touches no
    // member of the screen. Only the second one writes categories_ and familles_, always together,
    // so the dialogue's families come from the same read as the list.
    definirLecture(
        [service = service_]() mutable {
            auto c = service.listerCategories();
            return std::make_pair(c, service.listerFamillesChoix());
        },
        [this](std::pair<QList<Categorie>, QList<ChoixFamille>> l) {
            categories_ = std::move(l.first);
            familles_ = std::move(l.second);
        });
    // Called once the read and its receiver are defined.
    demarrer();
    suivreCreationsEnPlace(this, QStringLiteral("categories"), [this] { recharger(); });
}

// Keeps the loaded order and matches the text anywhere in the label or the code, ignoring case and
// outer spaces. " BOI " becomes "boi" and finds a label "Boissons" as well as a code "X-BOI";
// blank text keeps every category.
QList<Categorie> EcranCategories::categoriesAffichees() const
{
    const QString r = texteRecherche_.trimmed().toLower();
    QList<Categorie> l;
    for (const Categorie& c : categories_)
        if (r.isEmpty() || c.libelleCategorie.toLower().contains(r) || c.codeCategorie.toLower().contains(r))
            l << c;
    return l;
}

QWidget* EcranCategories::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = colonnePage(page, 12);
    auto* haut = new QHBoxLayout();
    // Built anew with the content; the search text held by the screen survives reloads.
    recherche_ = new QLineEdit(texteRecherche_);
    recherche_->setObjectName(QStringLiteral("recherche"));
    recherche_->setPlaceholderText(traduire(QStringLiteral("Rechercher une catégorie")));
    recherche_->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    // Connected after the constructor has put the kept text in the field, so restoring that text
    // does not call remplirListe before the new liste_ exists.
    connect(recherche_, &QLineEdit::textChanged, this, [this](const QString& t) {
        texteRecherche_ = t;
        remplirListe();
    });
    haut->addWidget(recherche_, 1);
    auto* nouveau = bouton(traduire(QStringLiteral("Nouvelle catégorie")), RoleBouton::Plein, [this] { ouvrirDialogueCategorie(std::nullopt); },
                           iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouveau->setObjectName(QStringLiteral("nouvelle"));
    nouveau->setEnabled(aLeDroitCourant(QStringLiteral("products.categories")));
    haut->addWidget(nouveau);
    colonne->addLayout(haut);
    // liste_ needs its layout before remplirListe runs, since that method empties and fills the
    // layout without testing it.
    liste_ = new QWidget();
    auto* l = new QVBoxLayout(liste_);
    l->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(liste_, 1);
    remplirListe();
    return page;
}

void EcranCategories::remplirListe()
{
    // The QPointer is null until the content is first built, and again once Qt has destroyed the
    // widget.
    if (!liste_)
        return;
    // Redrawn from the loaded categories: the search reads nothing.
    while (QLayoutItem* e = liste_->layout()->takeAt(0)) {
        // takeAt gives up the layout item but leaves its widget alive under liste_, so both must
        // be released. Without this the old rows would stay behind the new ones.
        if (e->widget())
            e->widget()->deleteLater();
        delete e;
    }
    // The row builder captures this copy, so index i keeps matching the size passed to carteListe
    // even if a reload replaces categories_.
    const QList<Categorie> affichees = categoriesAffichees();
    const bool edition = aLeDroitCourant(QStringLiteral("products.categorie_edit"));
    const bool suppression = aLeDroitCourant(QStringLiteral("products.categorie_delete"));
    liste_->layout()->addWidget(carteListe(int(affichees.size()),
                                  [=, this](int i) -> QWidget* {
                                      const Categorie c = affichees.at(i);
                                      auto* modifier = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")),
                                                                   [this, c] { ouvrirDialogueCategorie(c); });
                                      modifier->setObjectName(QStringLiteral("modifier"));
                                      modifier->setEnabled(edition);
                                      // Without the right to delete, the button is given an empty
                                      // function instead of an action.
                                      auto* supprimer = new BoutonIconeConfirme(
                                          iconeKit(IconeKit::Supprimer, couleurErreur()), traduire(QStringLiteral("Supprimer")),
                                          suppression ? std::function<void()>([this, id = c.id] {
                                              executerEtRecharger([s = service_, id]() mutable { return s.supprimerCategorie(id); });
                                          })
                                                      : std::function<void()>());
                                      supprimer->setObjectName(QStringLiteral("supprimer"));
                                      // The family follows the code only when there is one: "B1  •
                                      // Boissons", otherwise just "B1".
                                      return ligneReglage(nullptr, c.libelleCategorie,
                                                          c.codeCategorie + (c.familleLibelle ? QStringLiteral("  •  ") + *c.familleLibelle : QString()),
                                                          {modifier, supprimer});
                                  },
                                  traduire(QStringLiteral("Aucune catégorie.")), 50));
}

// Without a category the dialogue creates one; with a category it fills the fields from it and
// modifies that id.
void EcranCategories::ouvrirDialogueCategorie(const std::optional<Categorie>& categorie)
{
    auto* d = new DialogueSaisie(categorie ? QStringLiteral("Modifier la catégorie") : QStringLiteral("Nouvelle catégorie"), 380, this);
    auto* libelle = champSaisie(traduire(QStringLiteral("Libellé *")), categorie ? categorie->libelleCategorie : QString(), {.focus = true});
    // The empty key stands for no family. It is also the starting choice, replaced only when a
    // loaded family has the category's familleId.
    QList<CodeLibelle> choix{{QString(), QStringLiteral("—")}};
    std::optional<QString> courant = QString();
    for (const ChoixFamille& f : familles_) {
        choix.append({QString::number(f.id), f.libelle});
        if (categorie && categorie->familleId == f.id)
            courant = QString::number(f.id);
    }
    auto* famille = new ChoixSaisie(traduire(QStringLiteral("Famille")), choix, courant);
    d->ajouter(libelle);
    d->ajouter(famille);
    // Captures the category by value: the parameter is a reference that may be gone by the time
    // the user saves.
    d->ouvrir([this, categorie, libelle, famille] {
        const QString l = libelle->texte();
        const QString code = famille->liste()->currentData().toString();
        // Turns the chosen key back into an id: "7" gives 7, the empty key gives nullopt.
        const std::optional<qint64> f = code.isEmpty() ? std::nullopt : std::optional(code.toLongLong());
        if (categorie)
            executerEtRecharger([s = service_, id = categorie->id, l, f]() mutable { return s.modifierCategorie(id, l, f); });
        else
            executerEtRecharger([s = service_, l, f]() mutable { return s.ajouterCategorie(l, f); });
    });
}
