/*
 * Lists overtime entries and lets the user declare, edit, validate or delete them. The service's
 * rows are received into liste_, from which construireContenu builds the page. saisirHeures serves
 * both declaring and editing, and its callback picks the service call. Each change goes through
 * executerEtRecharger with a copy of the service.
 */
#include "hr/ecrans/ecran_heures_sup.h"

#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/lecture_valeurs.h"
#include "hr/services/outils_rh.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"
#include "kit/texte_nombre_champ.h"
#include "core/langue/traduction.h"

#include <QPushButton>
#include <QToolButton>

using rh::texteDecimal;

EcranHeuresSup::EcranHeuresSup(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base), base_(base)
{
    definirLecture([service = service_]() mutable { return service.listerHeuresSup(); },
                   [this](QList<LigneHeuresSup> l) { liste_ = std::move(l); });
    demarrer();
}

QWidget* EcranHeuresSup::construireContenu()
{
    // Read once per build, then captured by value for the rows; a change of rights shows when the
    // content is next built.
    const bool gerer = droit(QStringLiteral("rh.paie.manage"));
    const bool valider = peutValiderPaie();
    const bool supprimer = peutSupprimerPaie();
    return pageListe(
        {boutonEntete(QStringLiteral("Déclarer"), true, gerer, [this] { saisirHeures(std::nullopt); })}, int(liste_.size()),
        [=, this](int i) -> QWidget* {
            const LigneHeuresSup h = liste_.at(i);
            // Starts from the stored code and is replaced by the label when the code is known, so
            // an entry with an unlisted type still shows something readable.
            QString type = h.type;
            for (const CodeLibelleHeures& t : typesHeuresSup())
                if (t.code == h.type)
                    type = t.libelle;
            QList<QWidget*> actions;
            // Validation is offered only while the entry is waiting; editing and deletion are
            // added to the row whatever its status.
            if (h.statut == QLatin1String("en_attente"))
                actions << boutonConfirme(iconeKit(IconeKit::Valide), QStringLiteral("Valider"), valider, [this, id = h.id] {
                    executerEtRecharger([service = service_, id]() mutable { return service.validerHeuresSup(id); });
                });
            actions << boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, h] { saisirHeures(h); });
            actions << boutonConfirme(iconeSuppression(), QStringLiteral("Supprimer"), supprimer, [this, id = h.id] {
                executerEtRecharger([service = service_, id]() mutable { return service.supprimerHeuresSup(id); });
            });
            // The rate and the amount may each be null and then show as a dash, so a value not yet
            // set is not mistaken for zero.
            return ligneReglage(nullptr,
                                h.employeNom + QStringLiteral(" — ") + formaterNombreCourt(h.heures) + QStringLiteral(" h (") + traduire(type)
                                    + traduire(QStringLiteral(") le ")) + formaterMoment(h.date),
                                traduire(QStringLiteral("Majoration ")) + (h.taux ? formaterNombreCourt(*h.taux) : QStringLiteral("—"))
                                    + traduire(QStringLiteral(" % • montant "))
                                    + (h.montant ? formaterMontant(*h.montant) : QStringLiteral("—")) + QStringLiteral(" • ")
                                    + traduire(libelleStatutPaie(h.statut)),
                                actions);
        },
        QStringLiteral("Aucune heure supplémentaire."));
}

// A null line declares new hours, otherwise the given line is edited. Both paths share the
// `ouvrir` function and differ only in whether the employees are read first.
void EcranHeuresSup::saisirHeures(const std::optional<LigneHeuresSup>& ligne)
{
    QStringList libelles;
    for (const CodeLibelleHeures& t : typesHeuresSup())
        libelles << t.libelle;
    const QString libelleType = QStringLiteral("Type (") + libelles.join(QStringLiteral(" / ")) + u')';
    // Captures by value because, on the declaring path, it is handed to avantDialogue and may run
    // after this method has returned and the caller's `ligne` has ended.
    auto ouvrir = [this, ligne, libelleType](const QList<PaireIdLibelle>& employes) {
        QList<ChampFormulaire> champs;
        // The employee is asked only when declaring. An existing entry keeps its employee, and
        // modifierHeuresSup is not given one.
        if (!ligne)
            champs << champChoix(QStringLiteral("e"), QStringLiteral("Employé"), employes, std::nullopt, true);
        // A new entry starts at today's date with type "normal" and no hours; an existing one
        // starts from its own values, with the type shown as its stored code.
        champs << champDate(QStringLiteral("d"), QStringLiteral("Date"), ligne ? ligne->date : aujourdhui(), true)
               << champTexte(QStringLiteral("h"), QStringLiteral("Nombre d'heures"), ligne ? std::optional<QString>(texteDecimal(ligne->heures)) : std::nullopt, true)
               << champTexte(QStringLiteral("t"), libelleType, ligne ? ligne->type : QStringLiteral("normal"), true);
        formulaire(ligne ? QStringLiteral("Modifier les heures") : QStringLiteral("Déclarer des heures supplémentaires"), champs,
                   [this, ligne](const ValeursFormulaire& v) {
                       // Used by the declaring call alone; the form has no "e" field when editing.
                       const std::optional<qint64> e = idChamp(v, "e");
                       const QString d = texteChamp(v, "d"), t = texteChamp(v, "t").trimmed();
                       const double h = lireDecimalSaisi(texteChamp(v, "h"));
                       if (ligne)
                           executerEtRecharger([service = service_, id = ligne->id, d, t, h]() mutable { return service.modifierHeuresSup(id, d, t, h); });
                       else
                           executerEtRecharger([service = service_, d, e, t, h]() mutable { return service.declarerHeuresSup(d, e, t, h); });
                   });
    };
    // Editing needs no employee list, so the form opens at once with an empty one and the query is
    // skipped.
    if (ligne)
        ouvrir({});
    else
        avantDialogue([base = &base_] { return listerEmployesPourChoix(*base); }, ouvrir);
}
