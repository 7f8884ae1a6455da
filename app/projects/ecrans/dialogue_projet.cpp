// The project form: its pick lists read off the UI thread, then the creation or the change.

#include "projects/ecrans/dialogue_projet.h"

#include "core/donnees/async.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/ecrans/formulaire.h"
#include "kit/composants/champs_formulaire.h"
#include "kit/composants/dialogue_saisie.h"
#include "projects/ecrans/outils_ecrans_projets.h"
#include "projects/services/service_analyse_projet.h"

namespace projets {

// Returns before the form appears: a first job loads the pick lists, the next callback shows the
// form, and enregistrerFiche then runs the save. `projet` and `apres` are therefore copied into
// the callbacks, while `base` is held by reference and has to outlive them.
void ouvrirFormulaireProjet(QWidget* ecran, BaseDonnees& base, const std::optional<Ligne>& projet, std::function<void(qint64)> apres)
{
    // Groups the four lists so that one background job brings them back together.
    struct Listes {
        QList<ChoixProjet> statuts, departements, employes, clients;
    };
    executerAsync(
        ecran,
        [&base] {
            ServiceAnalyseProjet s(base);
            return Listes{s.listerStatuts(), s.listerDepartements(), s.listerEmployes(), s.listerClients()};
        },
        [ecran, &base, projet, apres](const Listes& l) {
            // Gives the stored value of a column when changing a project, and nothing when
            // creating one, so one field list serves both cases.
            auto ini = [&](const char* c) { return projet ? projet->valeur(QString::fromLatin1(c)) : std::nullopt; };
            // The first text of a field is the key under which its value is read back below;
            // renaming one means changing both places. The pick lists start from the stored ids,
            // not from labels.
            const QList<ChampFormulaire> champs{
                {"nom", "Nom", ini("nom"), {}, 1, true},
                {"description", "Description", ini("description"), {}, 2},
                {"statut", "Statut", ini("statut_id"), optionsProjets(l.statuts), 1, true},
                champDate("debut", "Date de début", ini("date_debut"), true),
                champDate("fin", "Date de fin prévue", ini("date_fin_prevue")),
                {"client", "Client", ini("client_id"), optionsProjets(l.clients)},
                {"dep", "Département", ini("departement_id"), optionsProjets(l.departements)},
                {"resp", "Responsable", ini("responsable_id"), optionsProjets(l.employes)},
                {"sup", "Superviseur", ini("superviseur_id"), optionsProjets(l.employes)},
                {"budget", "Budget prévu", ini("budget_prevu").value_or(QStringLiteral("0"))},
                {"revenu", "Revenu prévu", ini("revenu_prevu").value_or(QStringLiteral("0"))},
                {"objectifs", "Objectifs", ini("objectifs"), {}, 2},
                {"livrables", "Livrables", ini("livrables"), {}, 2},
                {"risques", "Risques", ini("risques"), {}, 2},
                {"contraintes", "Contraintes", ini("contraintes"), {}, 2},
                {"strategie", "Stratégie", ini("strategie"), {}, 2}};
            const auto v = ouvrirFormulaire(ecran, projet ? QStringLiteral("Modifier le projet") : QStringLiteral("Nouveau projet"), champs);
            // A cancelled form ends here: nothing is saved and `apres` isn't called.
            if (!v)
                return;
            // Filled before the save starts, so the save action carries a plain copy and doesn't
            // touch the form's values.
            SaisieProjet s;
            s.nom = valeur(*v, "nom");
            s.statutId = choix(*v, "statut");
            s.dateDebut = valeur(*v, "debut").trimmed();
            s.description = v->value("description");
            s.clientId = choix(*v, "client");
            s.departementId = choix(*v, "dep");
            s.responsableId = choix(*v, "resp");
            s.superviseurId = choix(*v, "sup");
            s.dateFinPrevue = v->value("fin");
            // The field starts at "0" for a new project or a null column, so an untouched budget
            // still gives text to convert.
            s.budgetPrevu = lireDecimalSaisi(valeur(*v, "budget"));
            s.revenuPrevu = lireDecimalSaisi(valeur(*v, "revenu"));
            s.objectifs = v->value("objectifs");
            s.livrables = v->value("livrables");
            s.risques = v->value("risques");
            s.contraintes = v->value("contraintes");
            s.strategie = v->value("strategie");
            // The id comes from the row, not from the form, so `projet` must hold an id column.
            // Its presence is what selects a change instead of a creation below.
            const std::optional<qint64> id = projet ? std::optional<qint64>(lireEntier(projet->valeur(u"id"))) : std::nullopt;
            enregistrerFiche(
                ecran, id,
                [&base, s, id](qint64& cree) {
                    // The service is built inside the action from `base`, as in the loading job,
                    // so no service object is shared between the two.
                    ServiceAnalyseProjet service(base);
                    if (id)
                        return service.modifier(*id, s);
                    // Hands the new id back through the reference parameter; a change leaves it
                    // alone, since enregistrerFiche was already given the id.
                    cree = service.creer(s);
                    return QStringLiteral("Projet créé.");
                },
                apres);
        },
        [](std::exception_ptr) {});
}

} // namespace projets
