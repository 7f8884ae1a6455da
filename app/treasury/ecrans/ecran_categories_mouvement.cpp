/*
 * Lists the movement categories and lets the user create, edit or delete them. The constructor
 * hands the base tab a read and a way to store its result in categories_, from which
 * construireContenu builds the page. Creation and editing share ouvrirFormulaire, told apart by
 * whether a category is given. A delete goes through executerEtRecharger, while the form runs its
 * own action so that it can reopen after a refusal.
 */
#include "treasury/ecrans/ecran_categories_mouvement.h"

#include "core/donnees/executer_action.h"
#include "treasury/services/outils_tresorerie.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/dialogue_saisie.h"

#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

EcranCategoriesMouvement::EcranCategoriesMouvement(QWidget* parent, BaseDonnees& base) : OngletParametres(parent), service_(base)
{
    setObjectName(QStringLiteral("ecranCategoriesMouvement"));
    // The read and its storing step are set before demarrer, which comes last. The service is
    // copied into the read so that it does not depend on the widget's own member.
    definirLecture([s = service_]() mutable { return s.listerCategories(); },
                   [this](QList<CategorieMouvementTresorerie> c) { categories_ = std::move(c); });
    demarrer();
}

QWidget* EcranCategoriesMouvement::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(20, 20, 20, 20);
    colonne->setSpacing(12);
    auto* nouvelle = bouton(traduire(QStringLiteral("Nouvelle catégorie")), RoleBouton::Plein, [this] { ouvrirFormulaire(std::nullopt); },
                            iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouvelle->setObjectName(QStringLiteral("nouvelle"));
    colonne->addWidget(enteteListe(traduire(QStringLiteral("Motifs proposés lors des entrées et sorties d'espèces d'un guichet.")), nouvelle));
    colonne->addWidget(carteListe(int(categories_.size()),
                                  [this](int i) -> QWidget* {
                                      // Copied and not referenced, because the edit button keeps
                                      // it for a later click, by which time a reload may have
                                      // replaced categories_.
                                      const CategorieMouvementTresorerie c = categories_.at(i);
                                      auto* modifier = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")),
                                                                   [this, c] { ouvrirFormulaire(c); });
                                      modifier->setObjectName(QStringLiteral("modifier"));
                                      // Deletion needs just the id, so the callback does not hold
                                      // the whole category.
                                      auto* supprimer = new BoutonIconeConfirme(
                                          iconeKit(IconeKit::Supprimer, couleurErreur()), traduire(QStringLiteral("Supprimer")),
                                          [this, id = c.id] {
                                              executerEtRecharger([s = service_, id]() mutable { return s.supprimerCategorie(id); });
                                          });
                                      supprimer->setObjectName(QStringLiteral("supprimer"));
                                      return ligneReglage(iconeTete(c.actif ? iconeKit(IconeKit::Valide, couleurSucces())
                                                                            : iconeKit(IconeKit::Pause)),
                                                          c.libelle,
                                                          traduire(libelleSensCategorie(c.sens)) + QStringLiteral("  •  ") + QString::number(c.nombreMouvements)
                                                              + traduire(QStringLiteral(" mouvement(s)")),
                                                          {modifier, supprimer});
                                  },
                                  QStringLiteral("Aucune catégorie : créez-en une avec « Nouvelle catégorie »."), 20),
                       1);
    return page;
}

// categorie decides between editing and creating, and repris only supplies the texts shown. If a
// category named "Appoint" is renamed "Monnaie" and refused, the form reopens with "Monnaie" while
// the action still targets the same id.
DialogueSaisie* EcranCategoriesMouvement::ouvrirFormulaire(const std::optional<CategorieMouvementTresorerie>& categorie,
                                                           const std::optional<ValeursTresorerie>& repris)
{
    // Typed values win over the stored ones, even when the user has emptied a field. It captures
    // by reference, so it must not outlive this call.
    auto valeur = [&](const QString& cle, const QString& defaut) { return repris ? repris->value(cle) : defaut; };
    // The keys here are the ones the action reads back below, so both places change together. A
    // new category starts on les_deux.
    QList<ChampTresorerie> champs{
        {QStringLiteral("libelle"), QStringLiteral("Libellé *"), ChampTresorerie::Genre::Ligne, {},
         valeur(QStringLiteral("libelle"), categorie ? categorie->libelle : QString())},
        {QStringLiteral("sens"), QStringLiteral("Sens"), ChampTresorerie::Genre::Choix,
         {{QStringLiteral("entree"), traduire(QStringLiteral("Entrée"))},
          {QStringLiteral("sortie"), traduire(QStringLiteral("Sortie"))},
          {QStringLiteral("les_deux"), traduire(QStringLiteral("Les deux"))}},
         valeur(QStringLiteral("sens"), categorie ? categorie->sens : QStringLiteral("les_deux"))}};
    // The switch appears in edit mode only, since creerCategorie takes no active state. It travels
    // as "1" or "0", and the action treats anything but "1" as inactive.
    if (categorie)
        champs.append({QStringLiteral("actif"), QStringLiteral("Active"), ChampTresorerie::Genre::Interrupteur, {},
                       valeur(QStringLiteral("actif"), categorie->actif ? QStringLiteral("1") : QStringLiteral("0"))});
    return ouvrirFormulaireTresorerie(
        this, traduire(categorie ? QStringLiteral("Modifier la catégorie") : QStringLiteral("Nouvelle catégorie")), champs,
        [this, categorie](const ValeursTresorerie& v) {
            // The values and the category are copied, because the action may run after the form
            // has closed.
            auto action = [s = service_, categorie, v]() mutable {
                return categorie ? s.modifierCategorie(categorie->id, v.value("libelle"), v.value("sens"), v.value("actif") == u"1")
                                 : s.creerCategorie(v.value("libelle"), v.value("sens"));
            };
            // A refusal brings the form back as typed.
            executerAction(this, action, [this, categorie, v](bool ok) {
                // Reloads after a refusal as well, so the list is refreshed behind the reopened
                // form.
                recharger();
                // v is passed as repris and categorie unchanged, so a refused creation reopens as
                // a creation and a refused edit as an edit.
                if (!ok)
                    ouvrirFormulaire(categorie, v);
            });
        },
        traduire(QStringLiteral("Enregistrer")));
}
