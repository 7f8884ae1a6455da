/*
 * Lists staff evaluations with their notes and lets the user create, edit, finalise and delete
 * them, and set the default notes. The criteria come from criteresEvaluation, which drives the row
 * text, the form fields and the reading back, so all three follow the same set. A criterion's
 * colonne is both its key in NotesEvaluation and its field key in the forms. Submitted notes go to
 * the service through executerEtRecharger.
 */
#include "hr/ecrans/onglets/onglet_evaluations.h"

#include "kit/composants/dialogue_saisie.h"
#include "core/valeurs/contexte_devises.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "hr/services/outils_rh.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"
#include "kit/texte_nombre_champ.h"
#include "core/valeurs/formats_affichage.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using rh::texteDecimal;

namespace {

// A note travels as an optional, so a criterion without a note stays distinct from one rated 0.
std::optional<double> noteSaisie(const QString& texte)
{
    return decimalSaisiOuNull(texte);
}

// A missing note shows as a dash; a note of 0 is a real value and is formatted as a number.
QString noteOuTiret(const std::optional<double>& note)
{
    return note ? formaterNombreCourt(*note) : QStringLiteral("—");
}

} // namespace

OngletEvaluations::OngletEvaluations(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    // The service is captured by copy, so the read itself does not use the tab.
    definirLecture([service = service_]() mutable { return service.listerEvaluations(); },
                   [this](QList<EvaluationRh> l) { liste_ = std::move(l); });
    demarrer();
}

// Builds the page from liste_. Managing, finalising and deleting are governed by three separate
// flags, read once and copied into the row builder.
QWidget* OngletEvaluations::construireContenu()
{
    const bool gerer = droit(QStringLiteral("rh.evaluations.manage"));
    const bool valider = droit(QStringLiteral("rh.evaluations.manage|rh.evaluations.valider"));
    const bool supprimer = droit(QStringLiteral("rh.evaluations.manage|rh.evaluations.supprimer"));
    return pageListe(
        {boutonEntete(QStringLiteral("Notes par défaut"), false, gerer, [this] { ouvrirNotesParDefaut(); }),
         boutonEntete(QStringLiteral("Nouvelle évaluation"), true, gerer, [this] { ouvrirFormulaire(std::nullopt); })},
        int(liste_.size()),
        [=, this](int i) -> QWidget* {
            const EvaluationRh e = liste_.at(i);
            // The title uses the period when there is one and falls back to the evaluation date.
            // The date also appears on the line below, so it is shown twice when there is no
            // period.
            const QString titre = e.employeNom + QStringLiteral(" — ") + formaterMoment(e.periode.value_or(e.date))
                + traduire(QStringLiteral(" — note ")) + noteOuTiret(e.noteGlobale) + QStringLiteral(" / 5");
            // Any status other than "finalisee" is shown as a draft, which matches the test that
            // offers the Finaliser button.
            QString ligne1 = formaterMoment(e.date) + QStringLiteral(" • ")
                + traduire(e.statut == QLatin1String("finalisee") ? QStringLiteral("finalisée") : QStringLiteral("brouillon"));
            if (e.evaluateurNom)
                ligne1 += traduire(QStringLiteral(" • par ")) + *e.evaluateurNom;
            QStringList criteres;
            // Looking up a criterion that has no entry gives an empty optional, so it still
            // appears, with a dash. Each row thus lists the same criteria in the same order.
            for (const CritereEvaluation& c : criteresEvaluation())
                criteres << traduire(c.libelle) + u' ' + noteOuTiret(e.notes.value(c.colonne));
            QList<QWidget*> actions;
            if (e.statut != QLatin1String("finalisee"))
                actions << boutonLigne(iconeKit(IconeKit::Valide), QStringLiteral("Finaliser"), valider, [this, id = e.id] {
                    executerEtRecharger([service = service_, id]() mutable { return service.finaliserEvaluation(id); });
                });
            // The whole evaluation is captured, not just its id, because the form is filled from
            // it without another read.
            actions << boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, e] { ouvrirFormulaire(e); });
            actions << boutonConfirme(iconeSuppression(), QStringLiteral("Supprimer"), supprimer, [this, id = e.id] {
                executerEtRecharger([service = service_, id]() mutable { return service.supprimerEvaluation(id); });
            });
            return ligneReglage(nullptr, titre, ligne1 + u'\n' + criteres.join(QStringLiteral(" • ")), actions);
        },
        QStringLiteral("Aucune évaluation."));
}

// Edits the given evaluation, or creates one when there is none. The employees, and for a new
// evaluation the default notes, are loaded before the form is built.
void OngletEvaluations::ouvrirFormulaire(const std::optional<EvaluationRh>& evaluation)
{
    struct Listes {
        QList<PaireIdLibelle> employes;
        NotesEvaluation defauts;
    };
    avantDialogue(
        [service = service_, nouveau = !evaluation]() mutable {
            Listes l;
            l.employes = listerEmployesPourChoix(service.base());
            // The defaults are read for a new evaluation only; when editing, defauts stays empty
            // and is not used.
            if (nouveau)
                l.defauts = service.chargerNotesParDefaut();
            return l;
        },
        [this, evaluation](Listes l) {
            QList<ChampFormulaire> champs{
                champChoix(QStringLiteral("e"), QStringLiteral("Employé"), l.employes,
                           evaluation ? std::optional<qint64>(evaluation->employeId) : std::nullopt, true),
                champTexte(QStringLiteral("per"), QStringLiteral("Période"), evaluation ? evaluation->periode : std::nullopt),
                champDate(QStringLiteral("d"), QStringLiteral("Date d'évaluation"), evaluation ? evaluation->date : aujourdhui(), true)};
            for (const CritereEvaluation& c : criteresEvaluation()) {
                // When editing, a missing note stays blank instead of taking the default, so
                // saving does not quietly fill it in. If the default is 3 and the evaluation has
                // no note, the field is empty; a new evaluation would show 3.
                const std::optional<double> n = evaluation ? evaluation->notes.value(c.colonne) : l.defauts.value(c.colonne);
                // The column name serves as the field key, so it must differ from the keys "e",
                // "per", "d" and "c" used by the other fields of this form.
                champs << champTexte(c.colonne, c.libelle + QStringLiteral(" (0 à 5)"),
                                     n ? std::optional<QString>(texteDecimal(*n)) : std::nullopt);
            }
            champs << champTexte(QStringLiteral("c"), QStringLiteral("Commentaire"), evaluation ? evaluation->commentaire : std::nullopt, false, 3);
            formulaire(evaluation ? QStringLiteral("Modifier l'évaluation") : QStringLiteral("Nouvelle évaluation"), champs,
                       [this, evaluation](const ValeursFormulaire& v) {
                           // Rebuilt from the whole set of criteria, so the service receives an
                           // entry for each of them, including those left blank.
                           NotesEvaluation notes;
                           for (const CritereEvaluation& c : criteresEvaluation())
                               notes.insert(c.colonne, noteSaisie(texteChamp(v, c.colonne)));
                           const std::optional<qint64> e = idChamp(v, QStringLiteral("e"));
                           const QString d = texteChamp(v, QStringLiteral("d")), c = texteChamp(v, QStringLiteral("c"));
                           const std::optional<QString> per = v.value(QStringLiteral("per"));
                           // Both calls take the comment before the date. Both are strings, so
                           // exchanging them would compile and store each in the other's place.
                           if (evaluation)
                               executerEtRecharger([service = service_, id = evaluation->id, c, d, e, notes, per]() mutable {
                                   return service.modifierEvaluation(id, c, d, e, notes, per);
                               });
                           else
                               executerEtRecharger([service = service_, c, d, e, notes, per]() mutable {
                                   return service.creerEvaluation(c, d, e, notes, per);
                               });
                       });
        });
}

// Uses the same field keys and the same reading back as the evaluation form. The notes saved here
// are those that ouvrirFormulaire proposes for a new evaluation.
void OngletEvaluations::ouvrirNotesParDefaut()
{
    avantDialogue([service = service_]() mutable { return service.chargerNotesParDefaut(); },
                  [this](NotesEvaluation defauts) {
                      QList<ChampFormulaire> champs;
                      for (const CritereEvaluation& c : criteresEvaluation()) {
                          // A criterion without a default opens as an empty field, not as 0.
                          const std::optional<double> n = defauts.value(c.colonne);
                          champs << champTexte(c.colonne, c.libelle, n ? std::optional<QString>(texteDecimal(*n)) : std::nullopt);
                      }
                      formulaire(QStringLiteral("Notes par défaut (0 à 5)"), champs, [this](const ValeursFormulaire& v) {
                          NotesEvaluation notes;
                          for (const CritereEvaluation& c : criteresEvaluation())
                              notes.insert(c.colonne, noteSaisie(texteChamp(v, c.colonne)));
                          // The complete set is sent in one call, not just the notes that changed.
                          executerEtRecharger([service = service_, notes]() mutable { return service.enregistrerNotesParDefaut(notes); });
                      });
                  });
}
