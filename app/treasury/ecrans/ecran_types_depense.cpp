/*
 * Manages the expense categories in a settings tab: list, creation, renaming and deletion. The
 * base class is given a reading that fills types_, and construireContenu() builds the page from
 * that list. Changes go through the service and are followed by a new reading, so types_ is never
 * edited in place.
 */
#include "treasury/ecrans/ecran_types_depense.h"

#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/creations_en_place.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/dialogue_saisie.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

EcranTypesDepense::EcranTypesDepense(QWidget* parent, BaseDonnees& base) : OngletParametres(parent), service_(base)
{
    setObjectName(QStringLiteral("ecranTypesDepense"));
    // The reading must be defined before demarrer() is called. Its first function works on a copy
    // of the service, the second moves the result into types_.
    definirLecture([s = service_]() mutable { return s.listerTypes(); },
                   [this](QList<TypeDepense> types) { types_ = std::move(types); });
    demarrer();
    // Types created in place from other screens also trigger a reading, which keeps this list
    // current.
    suivreCreationsEnPlace(this, QStringLiteral("types_depense"), [this] { recharger(); });
}

// Expects types_ to be filled already. The rights are looked up at each build, and a missing right
// disables its button without hiding it.
QWidget* EcranTypesDepense::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(12);
    auto* nouveau = bouton(traduire(QStringLiteral("Nouveau type")), RoleBouton::Plein, [this] { ouvrirDialogue(std::nullopt); },
                           iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouveau->setObjectName(QStringLiteral("nouveau"));
    nouveau->setEnabled(aLeDroitCourant(QStringLiteral("type_depenses.create")));
    colonne->addWidget(enteteListe(traduire(QStringLiteral("Catégories proposées à la saisie d'une dépense. Une catégorie déjà "
                                                           "utilisée ne peut pas être supprimée.")),
                                   nouveau));
    const bool modification = aLeDroitCourant(QStringLiteral("type_depenses.update"));
    const bool suppression = aLeDroitCourant(QStringLiteral("type_depenses.delete"));
    colonne->addWidget(carteListe(int(types_.size()),
                                  [this, modification, suppression](int i) -> QWidget* {
                                      const TypeDepense t = types_.at(i);
                                      auto* modifier = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")),
                                                                   [this, t] { ouvrirDialogue(t); });
                                      modifier->setObjectName(QStringLiteral("modifier"));
                                      modifier->setEnabled(modification);
                                      auto* supprimer = new BoutonIconeConfirme(
                                          iconeKit(IconeKit::Supprimer, couleurErreur()), traduire(QStringLiteral("Supprimer")),
                                          [this, id = t.id] {
                                              executerEtRecharger([s = service_, id]() mutable { return s.supprimerType(id); });
                                          });
                                      supprimer->setObjectName(QStringLiteral("supprimer"));
                                      supprimer->setEnabled(suppression);
                                      return ligneReglage(nullptr, t.libelle,
                                                          QString::number(t.nombreDepenses) + traduire(QStringLiteral(" dépense(s)")),
                                                          {modifier, supprimer});
                                  },
                                  traduire(QStringLiteral("Aucun type de dépense."))),
                       1);
    return page;
}

// The given text wins over the type's present label, and without either the field starts empty.
// Returns the dialog just opened; one reopened after a refusal is a different object.
DialogueSaisie* EcranTypesDepense::ouvrirDialogue(const std::optional<TypeDepense>& type, const std::optional<QString>& texte)
{
    auto* d = new DialogueSaisie(type ? QStringLiteral("Modifier le type") : QStringLiteral("Nouveau type de dépense"), 360, this);
    d->setObjectName(QStringLiteral("dialogueTypeDepense"));
    auto* libelle = champSaisie(traduire(QStringLiteral("Libellé *")), texte.value_or(type ? type->libelle : QString()), {.focus = true});
    libelle->setObjectName(QStringLiteral("libelle"));
    d->ajouter(libelle);
    // The type is captured by value since the parameters are references that may be gone by the
    // time the user confirms. Its presence alone chooses between modifierType() and creerType().
    d->ouvrir([this, type, libelle] {
        const QString l = libelle->texte();
        auto action = [s = service_, type, l]() mutable { return type ? s.modifierType(type->id, l) : s.creerType(l); };
        // A refused label comes back in the dialog as typed.
        executerAction(this, action, [this, type, l](bool ok) {
            // The list is read again on success and on failure. When creating "Transport" is
            // refused, the dialog reopens with no type and that text, so confirming again still
            // creates and does not rename.
            recharger();
            if (!ok)
                ouvrirDialogue(type, l);
        });
    });
    return d;
}
