/*
 * Lists the till types and lets the user create, edit and switch them. The constructor loads the
 * list into types_, from which construireContenu builds one row per type. The checkbox of a row
 * runs its change through executerEtRecharger, while creating and editing share the dialog of
 * editerType. Both paths give the service a copy of the type as it was when the row was built.
 */
#include "settings/ecrans/onglet_types_caisse.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/dialogue_saisie.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

OngletTypesCaisse::OngletTypesCaisse(QWidget* parent, BaseDonnees& base) : OngletParametres(parent), service_(base)
{
    // The first function reads with its own copy of the service; the second stores the list in the
    // tab.
    definirLecture([service = service_]() mutable { return service.lister(); },
                   [this](QList<TypeCaisse> types) { types_ = std::move(types); });
    demarrer();
}

QWidget* OngletTypesCaisse::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(12);
    // Passing no type makes editerType open the dialog for creation.
    auto* nouveau = bouton(QStringLiteral("Nouveau type"), RoleBouton::Plein, [this] { editerType(std::nullopt); },
                           iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouveau->setObjectName(QStringLiteral("nouveau"));
    colonne->addWidget(enteteListe(QString(), nouveau));
    colonne->addWidget(carteListe(int(types_.size()),
                                  [this](int i) -> QWidget* {
                                      // Copied because the callbacks below capture it and may run
                                      // after the row builder has returned.
                                      const TypeCaisse t = types_.at(i);
                                      auto* actif = new QCheckBox();
                                      actif->setChecked(t.actif);
                                      actif->setToolTip(t.actif ? QStringLiteral("Désactiver") : QStringLiteral("Activer"));
                                      // Qt emits clicked for user actions but not for setChecked,
                                      // so filling in the initial state does not write to the
                                      // database. Passing this as context ends the connection with
                                      // the tab.
                                      connect(actif, &QCheckBox::clicked, this, [this, t] {
                                          // The captured t still holds the state from before the
                                          // click; the checkbox's new state is not passed on.
                                          executerEtRecharger([service = service_, t]() mutable {
                                              return service.basculerActif(t);
                                          });
                                      });
                                      auto* modifier = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")),
                                                                   [this, t] { editerType(t); });
                                      // The title reads like "Libellé  (code)", and the second
                                      // line gives the order and the badge class. The last
                                      // argument is true for an inactive type.
                                      return ligneReglage(nullptr, t.libelle + QStringLiteral("  (") + t.code + QStringLiteral(")"),
                                                          traduire(QStringLiteral("Ordre")) + u' ' + QString::number(t.ordre)
                                                              + QStringLiteral(" • ") + t.badgeClass,
                                                          {actif, modifier}, !t.actif);
                                  },
                                  QStringLiteral("Aucun type de caisse.")),
                       1);
    return page;
}

// One dialog serves both cases: with a type the fields start with its values, without one they
// start empty. The presence of type also decides which service method runs on confirmation.
void OngletTypesCaisse::editerType(const std::optional<TypeCaisse>& type)
{
    auto* dialogue = new DialogueSaisie(type ? QStringLiteral("Modifier le type de caisse") : QStringLiteral("Nouveau type de caisse"),
                                        380, this);
    // Focus goes to the code for a new type and to the label for an existing one, where the code
    // cannot be typed. Designated initializers must keep the order in which the options are
    // declared.
    auto* code = champSaisie(traduire(QStringLiteral("Code * (lettres, chiffres, - et _)")), type ? type->code : QString(),
                             {.focus = !type, .colonne = QStringLiteral("types_caisse.code")});
    // The code is fixed once the type exists: the field is locked, and the call to modifier below
    // does not pass it.
    code->ligne()->setReadOnly(bool(type));
    code->setEnabled(!type);
    auto* libelle = champSaisie(traduire(QStringLiteral("Libellé *")), type ? type->libelle : QString(),
                                {.focus = bool(type), .colonne = QStringLiteral("types_caisse.libelle")});
    auto* badge = champSaisie(traduire(QStringLiteral("Classe du badge (ex. bg-success)")), type ? type->badgeClass : QString(),
                              {.colonne = QStringLiteral("types_caisse.badge_class")});
    // A new type starts with an empty order, which means none, and not with 0.
    auto* ordre = champSaisie(traduire(QStringLiteral("Ordre")), type ? QString::number(type->ordre) : QString(),
                              {.numerique = true, .entier = true});
    for (QWidget* w : {static_cast<QWidget*>(code), static_cast<QWidget*>(libelle), static_cast<QWidget*>(badge),
                       static_cast<QWidget*>(ordre)})
        dialogue->ajouter(w);
    // The outer function reads the four fields; the function it returns works on copies of their
    // texts and needs no widget.
    ouvrirSaisie(dialogue, [this, type, code, libelle, badge, ordre]() -> std::function<QString()> {
        // Empty: none; not an integer: -1, refused as negative.
        const std::optional<qint64> o = entierSaisiOuNull(ordre->texte());
        const QString c = code->texte(), l = libelle->texte(), b = badge->texte();
        // The optional is dereferenced only inside this test; the returned function then owns its
        // copy of the type.
        if (type)
            return [service = service_, t = *type, l, b, o]() mutable { return service.modifier(t, l, b, o); };
        return [service = service_, c, l, b, o]() mutable { return service.creer(c, l, b, o); };
    });
}
