/*
 * Lists the pay elements of one kind and opens the forms that add or edit an element or create a
 * type. A single class serves several kinds: descripteur_ goes along with the service calls and
 * also decides which fields the forms contain. Rows are read into liste_ by the functions given to
 * definirLecture, and construireContenu draws them. Validation, deletion and saving go through
 * executerEtRecharger, with copies of the service and descriptor.
 */
#include "hr/ecrans/ecran_elements_paie.h"

#include "core/valeurs/contexte_devises.h"
#include "core/donnees/lecture_valeurs.h"
#include "hr/services/outils_rh.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QPushButton>
#include <QToolButton>

using rh::texteDecimal;
using rh::texteDecimalOuTiret;

EcranElementsPaie::EcranElementsPaie(const DescripteurElementPaie& descripteur, QWidget* parent, BaseDonnees& base)
    : OngletListeRh(parent), descripteur_(descripteur), service_(base), base_(base)
{
    // The descriptor is copied into the read function along with the service, so reading does not
    // touch the screen's members; only the receiving function writes to liste_.
    definirLecture([service = service_, d = descripteur_]() mutable { return service.listerElements(d); },
                   [this](QList<ElementPaie> l) { liste_ = std::move(l); });
    demarrer();
}

QWidget* EcranElementsPaie::construireContenu()
{
    // The three rights are asked once per build and captured by value in the row builder, so the
    // header and the rows agree until the content is built again.
    const bool gerer = droit(QStringLiteral("rh.paie.manage"));
    const bool valider = peutValiderPaie();
    const bool supprimer = peutSupprimerPaie();
    return pageListe(
        {boutonEntete(QStringLiteral("Nouveau type"), false, gerer, [this] { saisirType(); }),
         boutonEntete(QStringLiteral("Ajouter"), true, gerer, [this] { saisirElement(std::nullopt); })},
        int(liste_.size()),
        [=, this](int i) -> QWidget* {
            const ElementPaie e = liste_.at(i);
            QList<QWidget*> actions;
            // Only an element still waiting gets a Valider button, whatever the user's rights.
            if (e.statut == QLatin1String("en_attente"))
                actions << boutonConfirme(iconeKit(IconeKit::Valide), QStringLiteral("Valider"), valider, [this, id = e.id] {
                    executerEtRecharger([service = service_, d = descripteur_, id]() mutable { return service.validerElement(d, id); });
                });
            actions << boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, e] { saisirElement(e); });
            actions << boutonConfirme(iconeSuppression(), QStringLiteral("Supprimer"), supprimer, [this, id = e.id] {
                executerEtRecharger([service = service_, d = descripteur_, id]() mutable { return service.supprimerElement(d, id); });
            });
            // A missing period, a missing reference and a non-recurring element are passed as
            // empty strings rather than as placeholder words.
            return ligneReglage(nullptr, e.employeNom + QStringLiteral(" — ") + e.typeLibelle,
                                joindrePoints({formaterMontant(e.montant), traduire(libelleStatutPaie(e.statut)), formaterMoment(e.periode.value_or(QString())),
                                               e.recurrente ? traduire(QStringLiteral("récurrente")) : QString(), e.reference.value_or(QString())}),
                                actions);
        },
        QStringLiteral("Aucun élément."));
}

// A null element means an addition, otherwise the given one is edited. The lists are read first
// through avantDialogue, then the form is built, and its callback calls ajouterElement or
// modifierElement.
void EcranElementsPaie::saisirElement(const std::optional<ElementPaie>& element)
{
    struct Listes {
        QList<PaireIdLibelle> employes;
        QList<TypeElementPaie> types;
    };
    // The employee can always be chosen for a new element, but for an existing one only if the
    // descriptor allows it. The same flag skips the employee query below when the field will not
    // be shown.
    const bool champEmploye = !element || descripteur_.employeModifiable;
    avantDialogue(
        [service = service_, base = &base_, d = descripteur_, champEmploye]() mutable {
            Listes l;
            if (champEmploye)
                l.employes = listerEmployesPourChoix(*base);
            l.types = service.listerTypes(d);
            return l;
        },
        [this, element, champEmploye](Listes l) {
            QList<ChampFormulaire> champs;
            if (champEmploye)
                champs << champChoix(QStringLiteral("e"), QStringLiteral("Employé"), l.employes,
                                     element ? std::optional<qint64>(element->employeId) : std::nullopt, true);
            // Created with an empty list and filled just after, because these options carry a code
            // as well as the id and label found in PaireIdLibelle.
            ChampFormulaire type = champChoix(QStringLiteral("t"), QStringLiteral("Type"), {}, element ? std::optional<qint64>(element->typeId) : std::nullopt, true);
            QList<OptionChoix> options;
            for (const TypeElementPaie& t : l.types)
                options.append({t.code, t.id, t.libelle});
            type.options = options;
            champs << type
                   << champTexte(QStringLiteral("m"), QStringLiteral("Montant"), element ? std::optional<QString>(texteDecimal(element->montant)) : std::nullopt, true)
                   << champTexte(QStringLiteral("p"), QStringLiteral("Période (ex. 2026-03)"), element ? element->periode : std::nullopt);
            // The recurrence and reference fields exist only for the kinds that use them, so the
            // callback below may look up keys that were never in the form.
            if (descripteur_.recurrence)
                champs << champTexte(QStringLiteral("r"), QStringLiteral("Récurrente (oui / non)"),
                                     element && element->recurrente ? QStringLiteral("oui") : QStringLiteral("non"));
            if (descripteur_.reference)
                champs << champTexte(QStringLiteral("ref"), QStringLiteral("Référence"), element ? element->reference : std::nullopt);
            // The titles are worded in the feminine, so the descriptor's label has to be a
            // feminine noun: "Prime" gives "Nouvelle prime" and "Modifier la prime".
            const QString nom = descripteur_.libelle.toLower();
            formulaire(element ? QStringLiteral("Modifier la ") + nom : QStringLiteral("Nouvelle ") + nom, champs,
                       [this, element](const ValeursFormulaire& v) {
                           // When an existing element cannot change employee, the form has no "e"
                           // field and the id comes from the element itself. In the other cases it
                           // is the one picked in the form.
                           const std::optional<qint64> e = element && !descripteur_.employeModifiable ? std::optional<qint64>(element->employeId)
                                                                                                       : idChamp(v, "e");
                           const std::optional<qint64> t = idChamp(v, "t");
                           const double m = lireDecimalSaisi(texteChamp(v, "m"));
                           const std::optional<QString> p = v.value(QStringLiteral("p")), ref = v.value(QStringLiteral("ref"));
                           const bool r = reponseOui(texteChamp(v, "r"));
                           // The two service calls do not take their arguments in the same order:
                           // modifierElement expects the amount before the reference,
                           // ajouterElement the reference before the amount.
                           if (element)
                               executerEtRecharger([service = service_, d = descripteur_, id = element->id, e, p, r, m, ref, t]() mutable {
                                   return service.modifierElement(d, id, e, p, r, m, ref, t);
                               });
                           else
                               executerEtRecharger([service = service_, d = descripteur_, e, p, r, ref, m, t]() mutable {
                                   return service.ajouterElement(d, e, p, r, ref, m, t);
                               });
                       });
        });
}

void EcranElementsPaie::saisirType()
{
    QList<ChampFormulaire> champs{champTexte(QStringLiteral("c"), QStringLiteral("Code"), std::nullopt, true),
                                  champTexte(QStringLiteral("l"), QStringLiteral("Libellé"), std::nullopt, true)};
    // Asked only for kinds whose types can be taxable or not, with "oui" already filled in.
    if (descripteur_.typesImposables)
        champs << champTexte(QStringLiteral("i"), QStringLiteral("Imposable (oui / non)"), QStringLiteral("oui"));
    formulaire(QStringLiteral("Nouveau type"), champs, [this](const ValeursFormulaire& v) {
        const QString c = texteChamp(v, "c"), l = texteChamp(v, "l");
        // Tests for a "no" rather than a "yes": an answer that reponseNon does not recognise
        // counts as taxable. The recurrence answer in saisirElement works the other way round and
        // needs a recognised "yes".
        const bool imposable = !reponseNon(texteChamp(v, "i"));
        executerEtRecharger([service = service_, d = descripteur_, c, imposable, l]() mutable { return service.creerType(d, c, imposable, l); });
    });
}
