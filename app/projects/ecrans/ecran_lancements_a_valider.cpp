// The launch inbox: the steps waiting for the user, "Voir", "Valider", "Refuser".

#include "projects/ecrans/ecran_lancements_a_valider.h"

#include "core/donnees/executer_action.h"
#include "core/ecrans/formulaire.h"
#include "core/langue/traduction.h"
#include "kit/circuit_approbation.h"
#include "kit/composants/dialogue_saisie.h"
#include "projects/ecrans/ecran_detail_projet.h"
#include "projects/ecrans/outils_ecrans_projets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace projets;

// Lists the approval steps awaiting a decision and rebuilds the rows after each read. The
// constructor creates the scrolling column before drawing the loading state and starting the read,
// since afficher writes into corps_. Viewing a project or deciding a step leads back to recharger,
// which refreshes etapes_ and redraws from it.
EcranLancementsAValider::EcranLancementsAValider(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base)
{
    auto* mise = new QVBoxLayout(this);
    corps_ = colonneDefilante(this, mise);
    afficher();
    recharger();
}

void EcranLancementsAValider::recharger()
{
    lireDans<QList<EtapeApprobationProjet>>(
        this, [srv = service_]() mutable { return srv.listerEtapesEnAttente(); }, etapes_, erreur_, chargement_, [this] { afficher(); }, true);
}

void EcranLancementsAValider::afficher()
{
    vider(corps_);
    if (afficherEtat(corps_, chargement_, erreur_))
        return;
    QWidget* c = corps_->parentWidget();
    // Tested after the loading and error states, so an empty list means that the read succeeded
    // and found nothing.
    if (etapes_.isEmpty()) {
        corps_->addWidget(texte(traduire(QStringLiteral("Aucun lancement de projet en attente de votre validation.")), c));
        return;
    }
    for (const EtapeApprobationProjet& e : etapes_) {
        auto* ligne = new QWidget(c);
        auto* h = new QHBoxLayout(ligne);
        auto* v = new QVBoxLayout;
        v->addWidget(texte(e.nom + traduire(QStringLiteral(" — niveau ")) + QString::number(e.niveau) + QStringLiteral(" (")
                               + libelleRoleCircuit(e.roleAttendu, QStringLiteral("sans rôle")) + u')',
                           ligne, true));
        v->addWidget(texte(e.departement.value_or(QString()), ligne));
        h->addLayout(v, 1);
        // Viewing uses the project's id, whereas decider uses the id of the step. The list is read
        // again when the page closes, as the project may have changed there.
        bouton(ligne, h, traduire(QStringLiteral("Voir")), true, [this, id = e.projetId] { ouvrirDetailProjet(this, id, [this] { recharger(); }); });
        // The step is captured by value because a reload replaces etapes_, and a reference to the
        // loop element would then dangle.
        bouton(ligne, h, traduire(QStringLiteral("Valider")), true, [this, e] { decider(e, true); });
        bouton(ligne, h, traduire(QStringLiteral("Refuser")), true, [this, e] { decider(e, false); });
        corps_->addWidget(ligne);
    }
}

void EcranLancementsAValider::decider(const EtapeApprobationProjet& etape, bool valider)
{
    const auto v = ouvrirFormulaire(this, valider ? QStringLiteral("Valider le lancement") : QStringLiteral("Refuser le lancement"),
                                    {{"c", "Commentaire", {}, {}, 2}});
    // Cancelling the form abandons the decision; an empty comment does not stop it here.
    if (!v)
        return;
    const QString c = valeur(*v, "c");
    // The action copies the step's id instead of keeping etape, which belongs to the handler of a
    // button that the next redraw clears. The list is reloaded after a failure too.
    executerAction(
        this, [srv = service_, id = etape.id, valider, c]() mutable { return srv.deciderEtape(id, valider, c); }, [this](bool) { recharger(); });
}
