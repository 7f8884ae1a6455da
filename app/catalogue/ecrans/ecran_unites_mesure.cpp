/*
 * Reads measure types and units together, shows them as two lists and lets entitled users change
 * them. The constructor registers the read and starts it; its result fills types_ and unites_,
 * from which construireContenu() builds the rows. Buttons and forms pass their service calls to
 * executerEtRecharger(), each working on a copy of service_. The unit form also draws its choice
 * of types from types_, so units depend on the first list being filled.
 */
#include "catalogue/ecrans/ecran_unites_mesure.h"

#include "catalogue/ecrans/outils_ecrans_catalogue.h"
#include "catalogue/ecrans/saisie_champs.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "kit/code_libelle.h"
#include "kit/composants/dialogue_saisie.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ecrans_catalogue;

EcranUnitesMesure::EcranUnitesMesure(RappelDroit droit, QWidget* parent, BaseDonnees& base)
    : OngletParametres(parent), service_(base), droit_(std::move(droit))
{
    // Both lists come from one read and are stored in the same callback, so units are not shown
    // beside types from another read. The read has to be registered before demarrer().
    definirLecture(
        [service = service_]() mutable {
            auto types = service.listerTypesMesure();
            return std::make_pair(types, service.listerUnitesMesure());
        },
        [this](std::pair<QList<TypeMesure>, QList<UniteMesure>> l) {
            types_ = std::move(l.first);
            unites_ = std::move(l.second);
        });
    demarrer();
}

// Builds the content from types_ and unites_ as they stand. Both rights are asked for here, so a
// changed right shows at the next build.
QWidget* EcranUnitesMesure::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = colonnePage(page, 12);
    const bool edition = droit_(QStringLiteral("products.unites_mesure_edit"));
    const bool suppression = droit_(QStringLiteral("products.unites_mesure_delete"));
    // Turns a service call that returns a message into a click handler. Each click passes a copy
    // of f, so the button can be used again.
    auto action = [this](auto f) {
        return [this, f] { executerEtRecharger([f]() mutable { return f(); }, false); };
    };
    // Builds the buttons of one row for either list. The edit right gives star, switch and pencil,
    // the delete right adds the bin, and with neither the list is empty. modifier is not wrapped
    // in action() because it opens a form instead of calling the service.
    auto boutons = [&](bool actif, bool defaut, const QString& retirer, std::function<QString()> basculerDefaut,
                       std::function<QString()> basculerActif, std::function<void()> modifier, std::function<QString()> supprimer) {
        QList<QWidget*> r;
        if (edition) {
            // The star works as a toggle: on the default row its tip is the text in retirer,
            // elsewhere "Définir par défaut".
            r << boutonIcone(iconeKit(IconeKit::Etoile, defaut ? QColor(255, 179, 0) : QColor()),
                             traduire(defaut ? retirer : QStringLiteral("Définir par défaut")), action(basculerDefaut));
            r << boutonIcone(iconeKit(actif ? IconeKit::InterrupteurActif : IconeKit::InterrupteurInactif),
                             traduire(actif ? QStringLiteral("Désactiver") : QStringLiteral("Activer")), action(basculerActif));
            r << boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")), modifier);
        }
        if (suppression)
            r << boutonSupprimer(action(supprimer));
        return r;
    };
    auto tete = [](bool defaut) { return iconeTete(iconeKit(defaut ? IconeKit::Etoile : IconeKit::Pastille, defaut ? QColor(255, 179, 0) : QColor())); };

    auto* nouveauType = edition ? bouton(traduire(QStringLiteral("Nouveau type")), RoleBouton::Plein, [this] { editerType(std::nullopt); },
                                         iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire))
                                : nullptr;
    // Without the edit right there is no button, and naming a null pointer would crash.
    if (nouveauType)
        nouveauType->setObjectName(QStringLiteral("nouveauType"));
    colonne->addWidget(enteteListe(traduire(QStringLiteral("Types de mesure")), nouveauType));
    colonne->addWidget(carteListe(int(types_.size()),
                                  [=, this](int i) -> QWidget* {
                                      // The handlers below keep this copy, so they do not depend
                                      // on types_, which the next read replaces.
                                      const TypeMesure t = types_.at(i);
                                      ServiceReferentielsProduit s = service_;
                                      // An active default type with 3 units and order 2 reads "3
                                      // unité(s)  •  ordre 2  •  Actif  •  Par défaut".
                                      return ligneReglage(tete(t.estDefaut), t.libelle,
                                                          QString::number(t.nombreUnites) + traduire(QStringLiteral(" unité(s)  •  ordre "))
                                                              + QString::number(t.ordre) + QStringLiteral("  •  ") + etat(t.actif, t.estDefaut),
                                                          boutons(t.actif, t.estDefaut, QStringLiteral("Retirer le type par défaut"),
                                                                  [s, id = t.id]() mutable { return s.basculerDefautType(id); },
                                                                  [s, id = t.id]() mutable { return s.basculerActifType(id); },
                                                                  [this, t] { editerType(t); },
                                                                  [s, id = t.id]() mutable { return s.supprimerTypeMesure(id); }),
                                                          !t.actif);
                                  },
                                  traduire(QStringLiteral("Aucun type de mesure.")), 50),
                       1);
    auto* nouvelleUnite = edition ? bouton(traduire(QStringLiteral("Nouvelle unité")), RoleBouton::Plein,
                                           [this] { editerUnite(std::nullopt); }, iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire))
                                  : nullptr;
    if (nouvelleUnite)
        nouvelleUnite->setObjectName(QStringLiteral("nouvelleUnite"));
    colonne->addWidget(enteteListe(traduire(QStringLiteral("Unités de mesure")), nouvelleUnite));
    colonne->addWidget(carteListe(int(unites_.size()),
                                  [=, this](int i) -> QWidget* {
                                      // Same pattern as for the types, except that the second line
                                      // starts with the label of the unit's type instead of a
                                      // count.
                                      const UniteMesure u = unites_.at(i);
                                      ServiceReferentielsProduit s = service_;
                                      return ligneReglage(tete(u.estDefaut), u.libelle,
                                                          u.typeLibelle + traduire(QStringLiteral("  •  ordre ")) + QString::number(u.ordre)
                                                              + QStringLiteral("  •  ") + etat(u.actif, u.estDefaut),
                                                          boutons(u.actif, u.estDefaut, QStringLiteral("Retirer l'unité par défaut"),
                                                                  [s, id = u.id]() mutable { return s.basculerDefautUnite(id); },
                                                                  [s, id = u.id]() mutable { return s.basculerActifUnite(id); },
                                                                  [this, u] { editerUnite(u); },
                                                                  [s, id = u.id]() mutable { return s.supprimerUniteMesure(id); }),
                                                          !u.actif);
                                  },
                                  traduire(QStringLiteral("Aucune unité de mesure.")), 50),
                       1);
    return pageDefilante(page);
}

// Serves creation and change alike: an empty optional opens blank fields, a filled one supplies
// the current values and later the id.
void EcranUnitesMesure::editerType(const std::optional<TypeMesure>& type)
{
    demanderSaisieChamps(this,
                         {{QStringLiteral("Libellé"), type ? type->libelle : QString()},
                          {QStringLiteral("Ordre"), type ? QString::number(type->ordre) : QString()}},
                         type ? QStringLiteral("Modifier le type de mesure") : QStringLiteral("Nouveau type de mesure"),
                         [this, type](const QStringList& t) {
                             // The answers come back in the order in which the fields were
                             // declared: label at 0, order at 1.
                             const QString l = t.value(0);
                             // " 12 " gives 12, while a blank, "abc" or a number of ten digits
                             // gives no value; the service receives that absence as it is.
                             const std::optional<qint64> o = ordreSaisi(t.value(1));
                             if (type)
                                 executerEtRecharger([s = service_, id = type->id, l, o]() mutable { return s.modifierTypeMesure(id, l, o); }, false);
                             else
                                 executerEtRecharger([s = service_, l, o]() mutable { return s.ajouterTypeMesure(l, o); }, false);
                         });
}

void EcranUnitesMesure::editerUnite(const std::optional<UniteMesure>& unite)
{
    // A unit belongs to a type. Returning here also protects types_.first() below, which requires
    // a list that is not empty.
    if (types_.isEmpty()) {
        afficherMessageEcran(this, QStringLiteral("Créez d'abord un type de mesure."), true);
        return;
    }
    auto* dialogue = new DialogueSaisie(unite ? QStringLiteral("Modifier l'unité de mesure") : QStringLiteral("Nouvelle unité de mesure"), 420, this);
    QList<CodeLibelle> choix;
    // The ids travel as text because the choice works with string codes; they are turned back into
    // numbers when the form is submitted.
    for (const TypeMesure& t : types_)
        choix.append({QString::number(t.id), t.libelle});
    // Preselects the unit's present type, or the first type of the list for a new unit.
    auto* type = new ChoixSaisie(traduire(QStringLiteral("Type de mesure")) + QStringLiteral(" *"), choix,
                                 QString::number(unite ? unite->typeMesureId : types_.first().id));
    auto* libelle = champSaisie(traduire(QStringLiteral("Libellé")) + QStringLiteral(" *"), unite ? unite->libelle : QString(), {.focus = true});
    auto* ordre = champSaisie(traduire(QStringLiteral("Ordre")), unite ? QString::number(unite->ordre) : QString(), {.numerique = true});
    dialogue->ajouter(type);
    dialogue->ajouter(libelle);
    dialogue->ajouter(ordre);
    // The callback captures the field pointers, not their contents, so it reads what the user has
    // entered by the time it runs.
    dialogue->ouvrir([this, unite, type, libelle, ordre] {
        // With no entry selected, currentData() is invalid; the type is then passed on as absent
        // instead of as id 0.
        const std::optional<qint64> t = type->liste()->currentData().isValid()
            ? std::optional<qint64>(type->liste()->currentData().toString().toLongLong())
            : std::nullopt;
        const QString l = libelle->texte();
        const std::optional<qint64> o = ordreSaisi(ordre->texte());
        if (unite)
            executerEtRecharger([s = service_, id = unite->id, l, o, t]() mutable { return s.modifierUniteMesure(id, l, o, t); }, false);
        else
            executerEtRecharger([s = service_, l, o, t]() mutable { return s.ajouterUniteMesure(l, o, t); }, false);
    });
}

