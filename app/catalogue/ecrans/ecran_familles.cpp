/*
 * Lists product families in a settings tab and lets a user add, rename or delete them according to
 * the rights granted. The base tab is given a read that fills familles_, and construireContenu
 * builds the page from that list. Each change goes through executerEtRecharger with a closure that
 * calls the service.
 */
#include "catalogue/ecrans/ecran_familles.h"

#include "catalogue/ecrans/outils_ecrans_catalogue.h"
#include "catalogue/ecrans/saisie_champs.h"
#include "core/valeurs/formats_affichage.h"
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

// The right check is supplied by the caller and kept for the life of the tab. It is called without
// a test, so it must be callable.
EcranFamilles::EcranFamilles(RappelDroit droit, QWidget* parent, BaseDonnees& base)
    : OngletParametres(parent), service_(base), droit_(std::move(droit))
{
    // The read is registered before demarrer so that it is in place when the tab starts. It works
    // on a copy of the service, and the second closure moves the result into the member.
    definirLecture([service = service_]() mutable { return service.listerFamilles(); },
                   [this](QList<Famille> f) { familles_ = std::move(f); });
    demarrer();
}

QWidget* EcranFamilles::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = colonnePage(page, 12);
    // Stays null when the edit right is missing, and the header is then built with that null in
    // place of a button.
    QPushButton* nouveau = nullptr;
    if (droit_(QStringLiteral("products.famille_edit"))) {
        nouveau = bouton(traduire(QStringLiteral("Nouvelle famille")), RoleBouton::Plein, [this] { editer(std::nullopt); },
                         iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
        nouveau->setObjectName(QStringLiteral("nouveau"));
    }
    auto* entete = enteteListe(QString::number(familles_.size()) + QStringLiteral(" famille(s)"), nouveau);
    colonne->addWidget(entete);
    colonne->addWidget(carteListe(int(familles_.size()),
                                  [this](int i) -> QWidget* {
                                      // Copied because the edit closure outlives this call, while
                                      // familles_ is replaced by the next read. The index must
                                      // stay below the count passed to carteListe.
                                      const Famille f = familles_.at(i);
                                      QList<QWidget*> actions;
                                      // Edit and delete depend on separate rights, so a row can
                                      // carry both buttons, one of them or none.
                                      if (droit_(QStringLiteral("products.famille_edit")))
                                          actions << boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")),
                                                                 [this, f] { editer(f); });
                                      if (droit_(QStringLiteral("products.famille_delete")))
                                          actions << boutonSupprimer([this, id = f.id] {
                                              executerEtRecharger([service = service_, id]() mutable { return service.supprimerFamille(id); },
                                                                  false);
                                          });
                                      return ligneReglage(nullptr, f.libelle,
                                                          QString::number(f.nombreCategories)
                                                              + traduire(QStringLiteral(" catégorie(s)  •  ")) + formaterMoment(f.creeLe),
                                                          actions);
                                  },
                                  traduire(QStringLiteral("Aucune famille."))),
                       1);
    return page;
}

// The optional decides the mode throughout: without a family the field starts empty and the text
// goes to ajouterFamille. With family 7 the field starts with its label, and the new text goes to
// modifierFamille with id 7.
void EcranFamilles::editer(const std::optional<Famille>& famille)
{
    demanderSaisieChamps(this, {{QStringLiteral("Libellé famille"), famille ? famille->libelle : QString()}},
                         famille ? QStringLiteral("Modifier la famille") : QStringLiteral("Nouvelle famille"),
                         [this, famille](const QStringList& t) {
                             // value(0) gives an empty string if the list has no entry, where
                             // at(0) would be out of range. The text is passed on as received,
                             // with no check here.
                             const QString l = t.value(0);
                             if (famille)
                                 executerEtRecharger([service = service_, id = famille->id, l]() mutable { return service.modifierFamille(id, l); },
                                                     false);
                             else
                                 executerEtRecharger([service = service_, l]() mutable { return service.ajouterFamille(l); }, false);
                         });
}

