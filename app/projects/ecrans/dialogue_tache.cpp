// The task form: its pick lists read off the UI thread, then the creation or the change.

#include "projects/ecrans/dialogue_tache.h"

#include "core/donnees/async.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/ecrans/formulaire.h"
#include "kit/composants/champs_formulaire.h"
#include "kit/composants/dialogue_saisie.h"
#include "projects/ecrans/outils_ecrans_projets.h"
#include "projects/services/service_taches.h"

namespace projets {

// Works in the same three stages as ouvrirFormulaireProjet: load the lists, show the form, save.
// `tache` and `apres` are copied because the call returns before they are used; `base` is only
// referenced and must still exist when the save runs.
void ouvrirFormulaireTache(QWidget* ecran, BaseDonnees& base, const std::optional<Ligne>& tache, std::function<void(qint64)> apres)
{
    executerAsync(
        ecran,
        [&base] {
            ServiceTaches s(base);
            // The lists are told apart by position alone: 0 priorities, 1 statuses, 2
            // difficulties, 3 projects, 4 departments, 5 employees. They share one type, so a
            // changed order would compile and fill the wrong fields through l.at().
            return QList<QList<ChoixProjet>>{s.listerPriorites(), s.listerStatuts(), s.listerDifficultes(),
                                             s.listerProjets(),   s.listerDepartements(), s.listerEmployes()};
        },
        [ecran, &base, tache, apres](const QList<QList<ChoixProjet>>& l) {
            auto ini = [&](const char* c) { return tache ? tache->valeur(QString::fromLatin1(c)) : std::nullopt; };
            // Kept apart from the other initial values because a blank status gets a default.
            std::optional<QString> statut = ini("statut_id");
            // The default is looked up by code because ids belong to the database: if "a_faire"
            // has id 3, the field starts at "3". A stored status is left as it is, and without
            // that code in the list the field starts blank.
            if (!statut || statut->isEmpty())
                for (const ChoixProjet& s : l.at(1))
                    if (s.code == QLatin1String("a_faire")) {
                        statut = QString::number(s.id);
                        break;
                    }
            // The phase is typed as an identifier, unlike the project, which is picked from a
            // list; that is why it is read back with lirePhaseSaisie and not with choix.
            const auto v = ouvrirFormulaire(ecran, tache ? QStringLiteral("Modifier la tâche") : QStringLiteral("Nouvelle tâche"),
                                            {{"titre", "Titre", ini("titre"), {}, 1, true},
                                             {"description", "Description", ini("description"), {}, 2},
                                             {"projet", "Projet", ini("projet_id"), optionsProjets(l.at(3))},
                                             {"phase", "Phase (identifiant, si projet)", ini("phase_id")},
                                             {"dep", "Département", ini("departement_id"), optionsProjets(l.at(4))},
                                             {"resp", "Responsable", ini("responsable_id"), optionsProjets(l.at(5))},
                                             {"prio", "Priorité", ini("priorite_id"), optionsProjets(l.at(0)), 1, true},
                                             {"diff", "Difficulté", ini("difficulte_id"), optionsProjets(l.at(2))},
                                             {"st", "Statut", statut, optionsProjets(l.at(1)), 1, true},
                                             champDate("deb", "Début", ini("date_debut")),
                                             champDate("ech", "Échéance", ini("date_echeance")),
                                             {"duree", "Durée estimée (heures)", ini("duree_estimee_heures")}});
            if (!v)
                return;
            // Empty for a new task; otherwise the row's own id, which makes the action below call
            // modifier instead of creer.
            const std::optional<qint64> id = tache ? std::optional<qint64>(lireEntier(tache->valeur(u"id"))) : std::nullopt;
            // A copy of the values, so that the save action owns what it reads after this callback
            // has returned.
            const ValeursFormulaire vals = *v;
            enregistrerFiche(
                ecran, id,
                [&base, vals, id](qint64& cree) {
                    // The entry is converted inside the action, so an exception from reading the
                    // phase or the duration is raised there, within the save, and not in this
                    // callback.
                    SaisieTache s;
                    s.titre = valeur(vals, "titre");
                    s.description = vals.value("description");
                    s.projetId = choix(vals, "projet");
                    s.phaseId = lirePhaseSaisie(valeur(vals, "phase"));
                    s.departementId = choix(vals, "dep");
                    s.responsableId = choix(vals, "resp");
                    s.prioriteId = choix(vals, "prio");
                    s.difficulteId = choix(vals, "diff");
                    s.statutId = choix(vals, "st");
                    s.dateDebut = vals.value("deb");
                    s.dateEcheance = vals.value("ech");
                    // A blank duration, spaces included, leaves the field at its initial state
                    // instead of being converted; a typed "0" is converted like other numbers.
                    if (!valeur(vals, "duree").trimmed().isEmpty())
                        s.dureeEstimeeHeures = lireDecimalSaisi(valeur(vals, "duree"));
                    ServiceTaches service(base);
                    if (id)
                        return service.modifier(*id, s);
                    // Only a creation fills `cree`; for a change the id is already known to
                    // enregistrerFiche.
                    cree = service.creer(s);
                    return QStringLiteral("Tâche créée.");
                },
                apres);
        },
        [](std::exception_ptr) {});
}

} // namespace projets
