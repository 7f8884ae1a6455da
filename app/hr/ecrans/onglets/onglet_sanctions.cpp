/*
 * Lists disciplinary sanctions and offers forms to add or edit one and to add a sanction type. The
 * constructor registers the reading that fills liste_, from which construireContenu draws the
 * rows. The sanction form first reads its choice lists, then shows the dialog, and its callback
 * converts the fields before handing them to the service. Changes go through executerEtRecharger,
 * which leads back to a fresh reading.
 */
#include "hr/ecrans/onglets/onglet_sanctions.h"

#include "kit/composants/dialogue_saisie.h"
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

OngletSanctions::OngletSanctions(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    // The lambda owns a copy of the service, so the reading doesn't depend on the tab's members;
    // only the receiver writes liste_.
    definirLecture([service = service_]() mutable { return service.listerSanctions(); },
                   [this](QList<SanctionRh> l) { liste_ = std::move(l); });
    demarrer();
}

QWidget* OngletSanctions::construireContenu()
{
    const bool gerer = droit(QStringLiteral("rh.evaluations.manage"));
    // Deleting is open to holders of either right, while editing and creating need
    // rh.evaluations.manage.
    const bool supprimer = droit(QStringLiteral("rh.evaluations.manage|rh.evaluations.supprimer"));
    return pageListe(
        {boutonEntete(QStringLiteral("Nouveau type"), false, gerer, [this] { ouvrirNouveauType(); }),
         boutonEntete(QStringLiteral("Nouvelle sanction"), true, gerer, [this] { ouvrirFormulaire(std::nullopt); })},
        int(liste_.size()),
        [=, this](int i) -> QWidget* {
            // The row is copied because its callbacks outlive this call and liste_ is replaced on
            // reload.
            const SanctionRh s = liste_.at(i);
            QStringList sous;
            if (s.dureeJours)
                sous << QString::number(*s.dureeJours) + traduire(QStringLiteral(" jour(s)"));
            // An empty motif is treated like an absent one, so it adds nothing to the subtitle.
            if (s.motif && !s.motif->isEmpty())
                sous << *s.motif;
            if (s.deciseurNom)
                sous << traduire(QStringLiteral("décidée par ")) + *s.deciseurNom;
            return ligneReglage(nullptr,
                                s.employeNom + QStringLiteral(" — ") + s.typeLibelle.value_or(QStringLiteral("—")) + QStringLiteral(" (")
                                    + formaterMoment(s.date) + u')',
                                joindrePoints(sous),
                                {boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, s] { ouvrirFormulaire(s); }),
                                 boutonConfirme(iconeSuppression(), QStringLiteral("Supprimer"), supprimer, [this, id = s.id] {
                                     executerEtRecharger([service = service_, id]() mutable { return service.supprimerSanction(id); });
                                 })});
        },
        QStringLiteral("Aucune sanction."));
}

// Without a sanction the form creates one and asks for the employee; with one, the employee is not
// offered and the other fields are prefilled.
void OngletSanctions::ouvrirFormulaire(const std::optional<SanctionRh>& sanction)
{
    struct Listes {
        QList<PaireIdLibelle> employes, types;
    };
    // The copied service also gives access to the database through base(), which is why this tab
    // stores no database reference of its own.
    avantDialogue(
        [service = service_, nouveau = !sanction]() mutable {
            Listes l;
            if (nouveau)
                l.employes = listerEmployesPourChoix(service.base());
            // Types are read at each opening, so one just added with "Nouveau type" is offered the
            // next time the form opens.
            l.types = service.listerTypesSanction();
            return l;
        },
        [this, sanction](Listes l) {
            QList<ChampFormulaire> champs;
            if (!sanction)
                champs << champChoix(QStringLiteral("e"), QStringLiteral("Employé"), l.employes, std::nullopt, true);
            // A new sanction is dated today. The optional duration is prefilled as whole days: 3
            // gives "3", and no duration leaves the field blank.
            champs << champChoix(QStringLiteral("t"), QStringLiteral("Type de sanction"), l.types, sanction ? sanction->typeId : std::nullopt, true)
                   << champDate(QStringLiteral("d"), QStringLiteral("Date"), sanction ? sanction->date : aujourdhui(), true)
                   << champTexte(QStringLiteral("j"), QStringLiteral("Durée (jours)"),
                                 sanction && sanction->dureeJours ? std::optional<QString>(QString::number(*sanction->dureeJours)) : std::nullopt)
                   << champTexte(QStringLiteral("m"), QStringLiteral("Motif"), sanction ? sanction->motif : std::nullopt, false, 3);
            formulaire(sanction ? QStringLiteral("Modifier la sanction") : QStringLiteral("Nouvelle sanction"), champs,
                       [this, sanction](const ValeursFormulaire& v) {
                           const std::optional<qint64> id = sanction ? std::optional<qint64>(sanction->id) : std::nullopt;
                           // When editing there is no "e" field, so e is none and the service
                           // receives no employee; the id is what designates the sanction.
                           const std::optional<qint64> e = idChamp(v, QStringLiteral("e")), t = idChamp(v, QStringLiteral("t"));
                           const std::optional<qint64> j = entierSaisiOuNull(texteChamp(v, QStringLiteral("j")));
                           const QString d = texteChamp(v, QStringLiteral("d")), m = texteChamp(v, QStringLiteral("m"));
                           // Values are captured already converted, so the action needs neither
                           // the dialog nor the tab. The id, j, e and t share a type, as do d and
                           // m: a swapped pair in the call would compile.
                           executerEtRecharger([service = service_, id, d, j, e, m, t]() mutable {
                               return service.enregistrerSanction(id, d, j, e, m, t);
                           });
                       });
        });
}

// Needs no prior read, as both fields start blank. Types are not part of liste_, so the reload
// that follows shows the same kind of rows as before.
void OngletSanctions::ouvrirNouveauType()
{
    formulaire(QStringLiteral("Nouveau type de sanction"),
               {champTexte(QStringLiteral("c"), QStringLiteral("Code"), std::nullopt, true),
                champTexte(QStringLiteral("l"), QStringLiteral("Libellé"), std::nullopt, true)},
               [this](const ValeursFormulaire& v) {
                   const QString c = texteChamp(v, QStringLiteral("c")), l = texteChamp(v, QStringLiteral("l"));
                   executerEtRecharger([service = service_, c, l]() mutable { return service.creerTypeSanction(c, l); });
               });
}
