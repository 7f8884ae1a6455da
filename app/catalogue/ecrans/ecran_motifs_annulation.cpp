/*
 * Builds a settings tab that lists cancellation reasons and lets the user add, edit, switch on or
 * off and delete them. The constructor registers a read whose result lands in motifs_, and
 * construireContenu turns that list into one row per reason. The buttons do not change motifs_
 * themselves: they hand a service call to executerEtRecharger.
 */
#include "catalogue/ecrans/ecran_motifs_annulation.h"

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

EcranMotifsAnnulation::EcranMotifsAnnulation(QWidget* parent, BaseDonnees& base) : OngletParametres(parent), service_(base)
{
    // The first function works on its own copy of service_ and does not touch this; mutable is
    // needed because a captured copy is otherwise const. The second one stores the result in the
    // screen.
    definirLecture([service = service_]() mutable { return service.listerMotifsAnnulation(); },
                   [this](QList<MotifAnnulation> m) { motifs_ = std::move(m); });
    // Comes after definirLecture, so that the read and the place for its result are already set.
    demarrer();
}

// Draws motifs_ as it stands at the time of the call. The row lambdas keep copies, so a click
// still acts on the reason its row was drawn for, even if motifs_ has been replaced since.
QWidget* EcranMotifsAnnulation::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = colonnePage(page, 12);
    auto* nouveau = bouton(traduire(QStringLiteral("Nouveau motif")), RoleBouton::Plein,
                           [this] {
                               // The answers come back by position, in the order of the fields
                               // given here: 0 is the code, 1 the label, 2 the order. Moving or
                               // adding a field means changing the indexes below as well.
                               demanderSaisieChamps(this,
                                                    {{QStringLiteral("Code technique (unique)"), QString()},
                                                     {QStringLiteral("Libellé"), QString()},
                                                     {QStringLiteral("Ordre"), QString()}},
                                                    QStringLiteral("Nouveau motif d'annulation"), [this](const QStringList& t) {
                                                        // The answers are copied into the action, since t is
                                                        // only a reference to the caller's list. value()
                                                        // gives an empty string for a missing index, where
                                                        // at() requires a valid one.
                                                        executerEtRecharger([s = service_, t]() mutable {
                                                            return s.ajouterMotifAnnulation(t.value(0), t.value(1), ordreSaisi(t.value(2)));
                                                        },
                                                                            false);
                                                    });
                           },
                           iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouveau->setObjectName(QStringLiteral("nouveau"));
    colonne->addWidget(enteteListe(traduire(QStringLiteral("Motifs d'annulation prédéfinis (commande restaurant)")), nouveau));
    // The stretch factor of 1 at the end of this call gives the list the height left over by the
    // heading.
    colonne->addWidget(carteListe(int(motifs_.size()),
                                  [this](int i) -> QWidget* {
                                      const MotifAnnulation m = motifs_.at(i);
                                      auto* bascule = boutonIcone(iconeKit(m.actif ? IconeKit::InterrupteurActif : IconeKit::InterrupteurInactif),
                                                                  traduire(m.actif ? QStringLiteral("Désactiver") : QStringLiteral("Activer")),
                                                                  [this, m] {
                                                                      executerEtRecharger([s = service_, m]() mutable {
                                                                          // The call takes the flag, the label and the order
                                                                          // together, so the last two are sent back unchanged
                                                                          // and only the flag is inverted: a reason drawn as
                                                                          // active sends false.
                                                                          return s.modifierMotifAnnulation(m.id, !m.actif, m.libelle, m.ordre);
                                                                      },
                                                                                          false);
                                                                  });
                                      auto* modifier = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")), [this, m] {
                                          // The code is not offered for editing, so the positions
                                          // differ from those of the creation form: 0 is the
                                          // label, 1 the order. An order of 3 is prefilled as "3",
                                          // a missing one as an empty text.
                                          demanderSaisieChamps(this,
                                                               {{QStringLiteral("Libellé"), m.libelle},
                                                                {QStringLiteral("Ordre"), m.ordre ? QString::number(*m.ordre) : QString()}},
                                                               QStringLiteral("Modifier le motif d'annulation"), [this, m](const QStringList& t) {
                                                                   executerEtRecharger([s = service_, m, t]() mutable {
                                                                       // The flag is sent as it was drawn, so that editing
                                                                       // the text does not switch the reason on or off.
                                                                       return s.modifierMotifAnnulation(m.id, m.actif, t.value(0), ordreSaisi(t.value(1)));
                                                                   },
                                                                                       false);
                                                               });
                                      });
                                      auto* supprimer = boutonSupprimer([this, id = m.id] {
                                          executerEtRecharger([s = service_, id]() mutable { return s.supprimerMotifAnnulation(id); }, false);
                                      });
                                      // The second line joins code, order and state: code "X1"
                                      // with order 3 starts as "X1  •  ordre 3", and a reason
                                      // without an order shows "-" in place of the number.
                                      return ligneReglage(nullptr, m.libelle,
                                                          m.code + traduire(QStringLiteral("  •  ordre "))
                                                              + (m.ordre ? QString::number(*m.ordre) : QStringLiteral("-")) + QStringLiteral("  •  ")
                                                              + etat(m.actif, false),
                                                          {bascule, modifier, supprimer}, !m.actif);
                                  },
                                  traduire(QStringLiteral("Aucun motif d'annulation.")), 50),
                       1);
    return page;
}
