/*
 * Shows employee loans and salary advances as two lists, with buttons to request, approve, refuse,
 * edit and delete. Each screen registers a reading function that fills liste_, then starts; the
 * content is built from that list. A button either opens a form or hands a service call to
 * executerEtRecharger, so the list itself is not edited in place. The same form serves creation
 * and editing: an empty optional means a new request, which is also the case where the employee
 * must be chosen.
 */
#include "hr/paie/ecrans/ecrans_prets_avances.h"

#include "core/valeurs/contexte_devises.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/valeurs/formats_affichage.h"
#include "core/langue/traduction.h"
#include "hr/services/outils_rh.h"
#include "kit/composants/icones_kit.h"
#include "kit/texte_nombre_champ.h"

#include <QPushButton>
#include <QToolButton>

using rh::texteDecimal;

EcranPrets::EcranPrets(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base), base_(base)
{
    // The reading works on its own copy of the service and returns the rows; the second function
    // moves them into liste_. Both must be registered before demarrer, which is why that call
    // comes last.
    definirLecture([service = service_]() mutable { return service.listerPrets(); }, [this](QList<LignePret> l) { liste_ = std::move(l); });
    demarrer();
}

QWidget* EcranPrets::construireContenu()
{
    const bool gerer = droit(QStringLiteral("rh.paie.manage"));
    // The rights are read once per build and copied into the row function, so the rows of one
    // build agree with each other.
    const bool valider = peutValiderPaie(), supprimer = peutSupprimerPaie();
    return pageListe(
        {boutonEntete(QStringLiteral("Demande de prêt"), true, gerer, [this] { ouvrirFormulairePret(std::nullopt); })}, int(liste_.size()),
        [=, this](int i) -> QWidget* {
            const LignePret p = liste_.at(i);
            QString titre = p.employe + QStringLiteral(" — ") + formaterMontant(p.montant) + u' '
                + traduire(QStringLiteral("sur %1 mois")).arg(p.dureeMois);
            // The rate is optional: without one the title stops at the duration, while a stored
            // rate of 0 is still displayed.
            if (p.tauxInteret)
                titre += u' ' + traduire(QStringLiteral("à %1 %")).arg(formaterNombreCourt(*p.tauxInteret));
            QString sous = traduire(QStringLiteral("Demandé le ")) + formaterMoment(p.dateDemande) + QStringLiteral(" • ") + traduire(libelleStatutPret(p.statut));
            if (p.dateValidation)
                sous += traduire(QStringLiteral(" le ")) + formaterMoment(*p.dateValidation);
            // The schedule under the loan, one line per instalment.
            for (const EcheancePret& e : p.echeances)
                sous += u'\n' + traduire(QStringLiteral("Échéance ")) + e.numero + QStringLiteral(" — ") + formaterMoment(e.date) + QStringLiteral(" : ")
                    + formaterMontant(lireDecimal(e.montant)) + QStringLiteral(" • ") + traduire(libelleStatutEcheance(e.statut));
            QList<QWidget*> actions;
            // Actions exist for a pending loan alone. Once it is approved or refused, the row gets
            // an empty action list and becomes read-only, its schedule included.
            if (p.statut == u"en_attente") {
                // The click handlers run long after this row is built, so they capture the id by
                // value; the edit button takes a copy of the whole loan to prefill its form.
                const qint64 id = p.id;
                actions << boutonConfirme(iconeKit(IconeKit::Valide), QStringLiteral("Valider"), valider, [this, id] {
                    executerEtRecharger([service = service_, id]() mutable { return service.validerPret(id); });
                }) << boutonConfirme(iconeKit(IconeKit::Effacer), QStringLiteral("Refuser"), valider, [this, id] {
                    executerEtRecharger([service = service_, id]() mutable { return service.refuserPret(id); });
                }) << boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, p] { ouvrirFormulairePret(p); })
                        << boutonConfirme(iconeSuppression(), QStringLiteral("Supprimer"), supprimer, [this, id] {
                               executerEtRecharger([service = service_, id]() mutable { return service.supprimerPret(id); });
                           });
            }
            return ligneReglage(nullptr, titre, sous, actions);
        },
        QStringLiteral("Aucun prêt : créez-en un avec « Demande de prêt »."));
}

void EcranPrets::ouvrirFormulairePret(const std::optional<LignePret>& pret)
{
    // The employee list is read for a new loan alone. An edit gets an empty list and no employee
    // field, so a loan keeps its employee. The pointer to base_ requires the database object to
    // outlive this reading.
    avantDialogue([base = &base_, nouveau = !pret] { return nouveau ? listerEmployesPourChoix(*base) : QList<PaireIdLibelle>{}; },
                  [this, pret](QList<PaireIdLibelle> employes) {
                      QList<ChampFormulaire> champs;
                      if (!pret)
                          champs << champChoix(QStringLiteral("e"), QStringLiteral("Employé"), employes, std::nullopt, true);
                      champs << champTexte(QStringLiteral("m"), QStringLiteral("Montant"), pret ? std::optional<QString>(texteDecimal(pret->montant)) : std::nullopt, true)
                             << champTexte(QStringLiteral("d"), QStringLiteral("Durée (mois)"),
                                           pret ? std::optional<QString>(QString::number(pret->dureeMois)) : std::nullopt, true)
                             << champTexte(QStringLiteral("t"), QStringLiteral("Taux d'intérêt (%)"),
                                           pret && pret->tauxInteret ? std::optional<QString>(texteDecimal(*pret->tauxInteret)) : std::nullopt);
                      formulaire(pret ? QStringLiteral("Modifier la demande") : QStringLiteral("Demande de prêt"), champs,
                                 [this, pret](const ValeursFormulaire& v) {
                                     const double m = lireDecimalSaisi(texteChamp(v, QStringLiteral("m")));
                                     bool lu = false;
                                     // Text that is not a whole number, such as "12,5" or an empty
                                     // field, leaves lu false and gives 0. That value still goes
                                     // to the service, so judging the duration is left to it.
                                     qint64 d = texteChamp(v, QStringLiteral("d")).trimmed().toLongLong(&lu);
                                     if (!lu)
                                         d = 0;
                                     // Kept optional down to the service, so a loan without a rate
                                     // stays distinct from a loan at 0 %.
                                     const std::optional<double> t = decimalSaisiOuNull(texteChamp(v, QStringLiteral("t")));
                                     const std::optional<qint64> e = idChamp(v, QStringLiteral("e"));
                                     // The captured loan picks the call: present, its id is
                                     // modified and e is ignored; absent, a loan is created for
                                     // employee e.
                                     executerEtRecharger([service = service_, pret, m, d, t, e]() mutable {
                                         return pret ? service.modifierPret(pret->id, m, d, t) : service.creerPret(e, m, d, t);
                                     });
                                 });
                  });
}

EcranAvances::EcranAvances(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base), base_(base)
{
    // Same arrangement as for loans: the reading uses a copy of the service, and the result
    // replaces liste_ as a whole.
    definirLecture([service = service_]() mutable { return service.listerAvances(); }, [this](QList<LigneAvance> l) { liste_ = std::move(l); });
    demarrer();
}

QWidget* EcranAvances::construireContenu()
{
    const bool gerer = droit(QStringLiteral("rh.paie.manage"));
    const bool valider = peutValiderPaie(), supprimer = peutSupprimerPaie();
    return pageListe(
        {boutonEntete(QStringLiteral("Demande d'avance"), true, gerer, [this] { ouvrirFormulaireAvance(std::nullopt); })}, int(liste_.size()),
        [=, this](int i) -> QWidget* {
            const LigneAvance a = liste_.at(i);
            QString sous = traduire(QStringLiteral("Demandée le ")) + formaterMoment(a.dateDemande) + QStringLiteral(" • ") + traduire(libelleStatutAvance(a.statut));
            if (a.dateValidation)
                sous += traduire(QStringLiteral(" le ")) + formaterMoment(*a.dateValidation);
            const qint64 id = a.id;
            QList<QWidget*> actions;
            // Approving and refusing are offered while the advance is pending. Both go through
            // deciderAvance, where the flag alone tells them apart: true approves, false refuses.
            if (a.statut == u"en_attente")
                actions << boutonConfirme(iconeKit(IconeKit::Valide), QStringLiteral("Valider"), valider, [this, id] {
                    executerEtRecharger([service = service_, id]() mutable { return service.deciderAvance(id, true); });
                }) << boutonConfirme(iconeKit(IconeKit::Effacer), QStringLiteral("Refuser"), valider, [this, id] {
                    executerEtRecharger([service = service_, id]() mutable { return service.deciderAvance(id, false); });
                });
            // Unlike on the loan rows, editing and deleting are appended whatever the status; they
            // depend on the user's rights, not on the decision already made.
            actions << boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, a] { ouvrirFormulaireAvance(a); })
                    << boutonConfirme(iconeSuppression(), QStringLiteral("Supprimer"), supprimer, [this, id] {
                           executerEtRecharger([service = service_, id]() mutable { return service.supprimerAvance(id); });
                       });
            return ligneReglage(nullptr, a.employe + QStringLiteral(" — ") + formaterMontant(a.montant), sous, actions);
        },
        QStringLiteral("Aucune avance."));
}

void EcranAvances::ouvrirFormulaireAvance(const std::optional<LigneAvance>& avance)
{
    // As for loans, the employees are loaded for a creation alone, since an existing advance
    // cannot be moved to another employee here.
    avantDialogue([base = &base_, nouveau = !avance] { return nouveau ? listerEmployesPourChoix(*base) : QList<PaireIdLibelle>{}; },
                  [this, avance](QList<PaireIdLibelle> employes) {
                      QList<ChampFormulaire> champs;
                      if (!avance)
                          champs << champChoix(QStringLiteral("e"), QStringLiteral("Employé"), employes, std::nullopt, true);
                      champs << champTexte(QStringLiteral("m"), QStringLiteral("Montant"),
                                           avance ? std::optional<QString>(texteDecimal(avance->montant)) : std::nullopt, true);
                      formulaire(avance ? QStringLiteral("Modifier l'avance") : QStringLiteral("Demande d'avance"), champs,
                                 [this, avance](const ValeursFormulaire& v) {
                                     const double m = lireDecimalSaisi(texteChamp(v, QStringLiteral("m")));
                                     const std::optional<qint64> e = idChamp(v, QStringLiteral("e"));
                                     // The amount is the one value an edit can change. The
                                     // employee id matters in the creation branch alone, because
                                     // the edit form has no such field.
                                     executerEtRecharger([service = service_, avance, m, e]() mutable {
                                         return avance ? service.modifierAvance(avance->id, m) : service.creerAvance(e, m);
                                     });
                                 });
                  });
}
