/*
 * Lists the equipment lent to staff and offers handing over, recording a return, editing and
 * deleting. The reader fills liste_, from which construireContenu builds the rows. Each action
 * opens a form or a confirmation, then passes the service call to executerEtRecharger. Forms that
 * need choices load them first through avantDialogue, and their short field keys must match those
 * read back in the submit lambda.
 */
#include "hr/ecrans/onglets/onglet_equipements.h"

#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "hr/services/outils_rh.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using rh::texteDecimal;
using rh::texteDecimalOuTiret;

OngletEquipements::OngletEquipements(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base), base_(base)
{
    // The reader works on its own copy of the service; the tab is touched only when the list is
    // moved into liste_.
    definirLecture([service = service_]() mutable { return service.listerEquipements(); },
                   [this](QList<EquipementRh> l) { liste_ = std::move(l); });
    demarrer();
}

// Static, so the right can be tested without creating the tab. Equipment has no right of its own
// here: the training rights govern it.
bool OngletEquipements::peutGerer()
{
    return droit(QStringLiteral("rh.formations.manage"));
}

// The rights are read once per build and copied into the row builder, so all rows of one page
// agree. A change of rights shows at the next build.
QWidget* OngletEquipements::construireContenu()
{
    const bool gerer = peutGerer();
    const bool supprimer = droit(QStringLiteral("rh.formations.manage|rh.formations.supprimer"));
    return pageListe(
        {boutonEntete(QStringLiteral("Nouveau type"), false, gerer,
                      [this] {
                          formulaire(QStringLiteral("Nouveau type d'équipement"),
                                     {champTexte(QStringLiteral("c"), QStringLiteral("Code"), std::nullopt, true),
                                      champTexte(QStringLiteral("l"), QStringLiteral("Libellé"), std::nullopt, true)},
                                     [this](const ValeursFormulaire& v) {
                                         // The values are copied out of the form and then into the
                                         // service call, which does not depend on the form any
                                         // more.
                                         const QString c = texteChamp(v, "c"), l = texteChamp(v, "l");
                                         executerEtRecharger([service = service_, c, l]() mutable { return service.creerTypeEquipement(c, l); });
                                     });
                      }),
         boutonEntete(QStringLiteral("Nouvel équipement"), true, gerer, [this] { ouvrirFormulaireEquipement(std::nullopt); })},
        int(liste_.size()),
        [=, this](int i) -> QWidget* {
            // Copied because the click handlers below need the row later, when liste_ may already
            // have been replaced by a reload.
            const EquipementRh q = liste_.at(i);
            QString chez;
            // The planned return is only mentioned after a holder. With holder A and no date the
            // text is "chez A"; with no holder it stays empty, even if a date is set.
            if (q.detenteur) {
                chez = traduire(QStringLiteral("chez ")) + *q.detenteur;
                if (q.dateRetourPrevue)
                    chez += traduire(QStringLiteral(" jusqu'au ")) + formaterMoment(*q.dateRetourPrevue);
            }
            const QString sous = joindrePoints({q.typeLibelle.value_or(QString()),
                                                q.numeroSerie ? traduire(QStringLiteral("série ")) + *q.numeroSerie : QString(),
                                                traduire(libelleStatutEquipement(q.statut)), chez});
            QList<QWidget*> actions;
            // Handing over depends on the status, while recording a return depends on an
            // assignment id. The two tests are separate, so neither button implies that the other
            // is absent.
            if (q.statut == QLatin1String("disponible"))
                actions << boutonLigne(iconeKit(IconeKit::PersonneAjout), QStringLiteral("Remettre à un employé"), gerer, [this, q] {
                    // Only the address of the database is captured, so the loader does not go
                    // through the tab; the database must outlive the call. The employees are read
                    // at click time, not when the row is built.
                    avantDialogue([base = &base_] { return listerEmployesPourChoix(*base); },
                                  [this, q](QList<PaireIdLibelle> employes) {
                                      formulaire(QStringLiteral("Remettre « ") + q.libelle + QStringLiteral(" »"),
                                                 {champChoix(QStringLiteral("e"), QStringLiteral("Employé"), employes, std::nullopt, true),
                                                  champDate(QStringLiteral("r"), QStringLiteral("Retour prévu"))},
                                                 [this, q](const ValeursFormulaire& v) {
                                                     // The chosen employee stays an optional and the date
                                                     // stays text; both go to the service as entered,
                                                     // with no check in this lambda.
                                                     const std::optional<qint64> e = idChamp(v, "e");
                                                     const QString r = texteChamp(v, "r");
                                                     executerEtRecharger([service = service_, id = q.id, e, r]() mutable {
                                                         return service.remettreEquipement(id, e, r);
                                                     });
                                                 });
                                  });
                });
            // This test is what allows *q.affectationId to be dereferenced in the submit lambda
            // below: q is a copy, so the value cannot disappear between the click and the
            // submission.
            if (q.affectationId)
                actions << boutonLigne(iconeKit(IconeKit::Actualiser), QStringLiteral("Enregistrer le retour"), gerer, [this, q] {
                    formulaire(QStringLiteral("Retour de « ") + q.libelle + QStringLiteral(" »"),
                               {champTexte(QStringLiteral("e"), QStringLiteral("État au retour"))},
                               [this, q](const ValeursFormulaire& v) {
                                   const QString e = texteChamp(v, "e");
                                   // The return is recorded against the assignment, not the
                                   // equipment, so the id passed is affectationId and not q.id.
                                   executerEtRecharger([service = service_, a = *q.affectationId, e]() mutable {
                                       return service.enregistrerRetourEquipement(a, e);
                                   });
                               });
                });
            actions << boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, q] { ouvrirFormulaireEquipement(q); });
            // Deletion has its own right, which is why it uses a different flag from the other
            // buttons of the row.
            actions << boutonConfirme(iconeSuppression(), QStringLiteral("Supprimer"), supprimer, [this, id = q.id] {
                executerEtRecharger([service = service_, id]() mutable { return service.supprimerEquipement(id); });
            });
            return ligneReglage(nullptr, q.libelle + (q.code ? QStringLiteral(" (") + *q.code + u')' : QString()), sous, actions);
        },
        QStringLiteral("Aucun équipement."));
}

// Serves both creation and editing: without an equipment the fields start empty, otherwise they
// start from the row. The types are loaded first, because the choice field needs them when the
// form is built.
void OngletEquipements::ouvrirFormulaireEquipement(const std::optional<EquipementRh>& q)
{
    avantDialogue([service = service_]() mutable { return service.listerTypesEquipement(); },
                  [this, q](QList<PaireIdLibelle> types) {
                      // The loaded row is used to fill the fields without reading the equipment
                      // again, so the form starts from the values of the last list read.
                      formulaire(q ? QStringLiteral("Modifier l'équipement") : QStringLiteral("Nouvel équipement"),
                                 {champTexte(QStringLiteral("l"), QStringLiteral("Libellé"), q ? std::optional<QString>(q->libelle) : std::nullopt, true),
                                  champChoix(QStringLiteral("t"), QStringLiteral("Type"), types, q ? q->typeId : std::nullopt, true),
                                  champTexte(QStringLiteral("c"), QStringLiteral("Code"), q ? q->code : std::nullopt),
                                  champTexte(QStringLiteral("s"), QStringLiteral("Numéro de série"), q ? q->numeroSerie : std::nullopt),
                                  champDate(QStringLiteral("a"), QStringLiteral("Date d'achat"), q ? q->dateAchat : std::nullopt)},
                                 [this, q](const ValeursFormulaire& v) {
                                     // Stays empty for a new equipment; this is the only thing
                                     // that distinguishes creation from editing in the call to the
                                     // service.
                                     const std::optional<qint64> id = q ? std::optional<qint64>(q->id) : std::nullopt;
                                     const std::optional<qint64> t = idChamp(v, "t");
                                     const QString l = texteChamp(v, "l"), c = texteChamp(v, "c"), s = texteChamp(v, "s"), a = texteChamp(v, "a");
                                     // Label, code, serial number and purchase date are all
                                     // strings, so swapping two of them would still compile. The
                                     // order l, t, c, s, a has to follow the service's parameters.
                                     executerEtRecharger([service = service_, id, l, t, c, s, a]() mutable {
                                         return service.enregistrerEquipement(id, l, t, c, s, a);
                                     });
                                 });
                  });
}
