/*
 * Lists promotions with their change of post and salary, and lets the user create, edit or delete
 * them. The rows come from liste_, which the reader registered in the constructor refills. Opening
 * the form takes two steps: the choice lists are read first, then the dialog is built from them.
 * The typed values travel unparsed to enregistrerPromotionSaisie, which picks creation or
 * modification inside the asynchronous action.
 */
#include "hr/ecrans/onglets/onglet_promotions.h"

#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/contexte_devises.h"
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

OngletPromotions::OngletPromotions(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base), base_(base)
{
    // The reader works on its own copy of service_, and the result reaches liste_ only through the
    // second function.
    definirLecture([service = service_]() mutable { return service.lister(); },
                   [this](QList<LignePromotionRh> l) { liste_ = std::move(l); });
    demarrer();
}

// One right governs creating, editing and deleting here; unlike in the trainings tab, there is no
// separate right for deletion.
bool OngletPromotions::peutGerer()
{
    return droit(QStringLiteral("rh.evaluations.manage"));
}

QWidget* OngletPromotions::construireContenu()
{
    const bool gerer = peutGerer();
    return pageListe(
        {boutonEntete(QStringLiteral("Nouvelle promotion"), true, gerer, [this] { ouvrirFormulairePromotion(std::nullopt); })},
        int(liste_.size()),
        [=, this](int i) -> QWidget* {
            const LignePromotionRh p = liste_.at(i);
            QStringList sous;
            // One known salary is enough to show the pair, with "—" for the missing side; when
            // both are absent the whole part is left out.
            if (p.ancienSalaire || p.nouveauSalaire)
                sous << traduire(QStringLiteral("salaire ")) + (p.ancienSalaire ? formaterMontant(*p.ancienSalaire) : QStringLiteral("—"))
                        + QStringLiteral(" → ") + (p.nouveauSalaire ? formaterMontant(*p.nouveauSalaire) : QStringLiteral("—"));
            if (p.commentaire)
                sous << *p.commentaire;
            return ligneReglage(nullptr,
                                p.employeNom + QStringLiteral(" : ") + p.ancienPosteTitre.value_or(QStringLiteral("—")) + QStringLiteral(" → ")
                                    + p.nouveauPosteTitre.value_or(QStringLiteral("—")) + QStringLiteral(" (") + formaterMoment(p.dateEffet) + u')',
                                joindrePoints(sous),
                                {boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, p] { ouvrirFormulairePromotion(p); }),
                                 boutonConfirme(iconeSuppression(), QStringLiteral("Supprimer"), gerer, [this, id = p.id] {
                                     executerEtRecharger([service = service_, id]() mutable { return service.supprimer(id); });
                                 })});
        },
        QStringLiteral("Aucune promotion."));
}

// Static and given its own copy of the service, so it can run inside the action without touching
// the tab.
QString OngletPromotions::enregistrerPromotionSaisie(ServicePromotionsRh service, const std::optional<LignePromotionRh>& promotion,
                                                     const ValeursFormulaire& v)
{
    const std::optional<qint64> p = idChamp(v, QStringLiteral("p"));
    const QString d = texteChamp(v, QStringLiteral("d"));
    const std::optional<double> s = decimalSaisiOuNull(texteChamp(v, QStringLiteral("s")));
    // Taken straight from the map to stay optional; texteChamp would turn an absent comment into
    // "".
    const std::optional<QString> c = v.value(QStringLiteral("c"));
    // The employee is read only on creation, because the edit form has no "e" field. An existing
    // promotion therefore keeps its employee.
    if (promotion)
        return service.modifier(promotion->id, c, d, p, s);
    return service.creer(c, d, idChamp(v, QStringLiteral("e")), p, s);
}

void OngletPromotions::ouvrirFormulairePromotion(const std::optional<LignePromotionRh>& promotion)
{
    // Groups both lists so that a single read before the dialog can return them together.
    struct Listes {
        QList<PaireIdLibelle> employes, postes;
    };
    avantDialogue(
        [base = &base_, nouveau = !promotion] {
            Listes l;
            // Employees are fetched only for a new promotion; when editing, the list stays empty
            // and the field that would use it is not added.
            if (nouveau)
                l.employes = listerEmployesPourChoix(*base);
            l.postes = listerPostesPourChoix(*base);
            return l;
        },
        [this, promotion](Listes l) {
            QList<ChampFormulaire> champs;
            if (!promotion)
                champs << champChoix(QStringLiteral("e"), QStringLiteral("Employé"), l.employes, std::nullopt, true);
            // The date defaults to today for a new promotion. A known salary is prefilled through
            // texteDecimal, so the field holds editable text that is parsed again on saving.
            champs << champChoix(QStringLiteral("p"), QStringLiteral("Nouveau poste"), l.postes, promotion ? promotion->nouveauPosteId : std::nullopt, true)
                   << champDate(QStringLiteral("d"), QStringLiteral("Date d'effet"), promotion ? promotion->dateEffet : aujourdhui(), true)
                   << champTexte(QStringLiteral("s"), QStringLiteral("Nouveau salaire"),
                                 promotion && promotion->nouveauSalaire ? std::optional<QString>(texteDecimal(*promotion->nouveauSalaire)) : std::nullopt)
                   << champTexte(QStringLiteral("c"), QStringLiteral("Commentaire"), promotion ? promotion->commentaire : std::nullopt);
            formulaire(promotion ? QStringLiteral("Modifier la promotion") : QStringLiteral("Nouvelle promotion"), champs,
                       [this, promotion](const ValeursFormulaire& v) {
                           // promotion and v are captured by value because the action runs after
                           // the dialog's callback has returned.
                           executerEtRecharger([service = service_, promotion, v]() mutable {
                               return enregistrerPromotionSaisie(service, promotion, v);
                           });
                       });
        });
}
