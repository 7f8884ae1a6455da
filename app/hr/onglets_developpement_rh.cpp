/*
 * Builds the HR tabs for evaluations, sanctions, promotions, trainings and equipment as list pages
 * with forms to add or edit a record. Each constructor gives definirLecture a read lambda and a
 * receiver that moves the result into liste_, then calls demarrer(); construireContenu() later
 * turns liste_ into rows. Rights read through droit() are passed on to the buttons. A form that
 * needs pickers or default notes first gets them through avantDialogue, and its values are then
 * unpacked and written by a lambda handed to executerEtRecharger. These read and write lambdas
 * hold copies of the service, or a pointer to the database, rather than the tab itself.
 */
#include "hr/onglets_developpement_rh.h"

#include "core/contexte_devises.h"
#include "core/etat_session.h"
#include "core/lecture_valeurs.h"
#include "core/traduction.h"
#include "hr/outils_rh.h"
#include "kit/icones_kit.h"
#include "kit/style_application.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using rh::texteDecimal;
using rh::texteDecimalOuTiret;

namespace {

// Shared by the delete buttons of all the tabs, so they keep the same icon and the same error
// colour.
QIcon iconeSupprimer() { return iconeKit(IconeKit::Supprimer, couleurErreur()); }

// Keeps a form value as an optional, where texteChamp gives a plain QString. The evaluation period
// is read this way so that it reaches the service in the same optional form as the record holds
// it.
std::optional<QString> texteOpt(const ValeursFormulaire& v, const QString& cle)
{
    return v.value(cle);
}

// Single parsing point for a criterion note. The evaluation form and the default notes form both
// go through it, so a given text is read the same way in both.
std::optional<double> noteSaisie(const QString& texte)
{
    return decimalSaisiOuNull(texte);
}

} // namespace

// --- Evaluations ---

OngletEvaluations::OngletEvaluations(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    // The read lambda owns a copy of the service and does not touch this; only the receiver writes
    // liste_. The lambda is mutable because a captured copy is const otherwise, which would rule
    // out non-const service calls.
    definirLecture([service = service_]() mutable { return service.listerEvaluations(); },
                   [this](QList<EvaluationRh> l) { liste_ = std::move(l); });
    // Comes after definirLecture so that the read and its receiver are already in place when the
    // tab starts.
    demarrer();
}

// Works from liste_ alone and reads nothing from the database. The row count and the row builder
// both depend on liste_, so an index i is valid only while it stays below liste_.size().
QWidget* OngletEvaluations::construireContenu()
{
    const bool gerer = droit(QStringLiteral("rh.evaluations.manage"));
    // Finalising and deleting each name a second right next to the manage one, separated by a bar.
    // Creating and modifying depend on the manage right alone.
    const bool valider = droit(QStringLiteral("rh.evaluations.manage|rh.evaluations.valider"));
    const bool supprimer = droit(QStringLiteral("rh.evaluations.manage|rh.evaluations.supprimer"));
    return pageListe(
        {boutonEntete(QStringLiteral("Notes par défaut"), false, gerer, [this] { ouvrirNotesParDefaut(); }),
         boutonEntete(QStringLiteral("Nouvelle évaluation"), true, gerer, [this] { ouvrirFormulaire(std::nullopt); })},
        int(liste_.size()),
        [=, this](int i) -> QWidget* {
            // The row works on its own copy, and the button lambdas copy what they need from it. A
            // click therefore does not depend on liste_, which the receiver replaces as a whole at
            // the next read.
            const EvaluationRh e = liste_.at(i);
            // The period names the evaluation, and the date stands in only when the period is
            // null. A period that is present but empty is kept as it is, since value_or looks at
            // presence and not at content.
            const QString titre = e.employeNom + QStringLiteral(" — ") + e.periode.value_or(e.date) + QStringLiteral(" — note ")
                + texteDecimalOuTiret(e.noteGlobale) + QStringLiteral(" / 5");
            // The test is on one value: any statut other than "finalisee" is shown as a draft. The
            // Finaliser button below uses the same comparison, so a row shown as "brouillon" is
            // also one that offers it.
            QString ligne1 = e.date + QStringLiteral(" • ")
                + (e.statut == QLatin1String("finalisee") ? QStringLiteral("finalisée") : QStringLiteral("brouillon"));
            if (e.evaluateurNom)
                ligne1 += QStringLiteral(" • par ") + *e.evaluateurNom;
            QStringList criteres;
            // Notes are looked up by the criterion's colonne, in the order of
            // criteresEvaluation(). A criterion with no entry gives an empty optional, which
            // texteDecimalOuTiret takes, so each row lists the same criteria whether or not they
            // were noted.
            for (const CritereEvaluation& c : criteresEvaluation())
                criteres << c.libelle + u' ' + texteDecimalOuTiret(e.notes.value(c.colonne));
            QList<QWidget*> actions;
            if (e.statut != QLatin1String("finalisee"))
                actions << boutonLigne(iconeKit(IconeKit::Valide), QStringLiteral("Finaliser"), valider, [this, id = e.id] {
                    executerEtRecharger([service = service_, id]() mutable { return service.finaliserEvaluation(id); });
                });
            // Modifier and Supprimer are added whatever the statut. Modifier captures the whole
            // record to fill the form again, while the other two actions need only its id.
            actions << boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, e] { ouvrirFormulaire(e); });
            actions << boutonConfirme(iconeSupprimer(), QStringLiteral("Supprimer"), supprimer, [this, id = e.id] {
                executerEtRecharger([service = service_, id]() mutable { return service.supprimerEvaluation(id); });
            });
            return ligneReglage(nullptr, titre, ligne1 + u'\n' + criteres.join(QStringLiteral(" • ")), actions);
        },
        QStringLiteral("Aucune évaluation."));
}

// A null evaluation means creation. The Modifier button passes a record that is turned into a
// temporary optional, so the lambdas below capture it by value: a reference would be dangling by
// the time the form is accepted.
void OngletEvaluations::ouvrirFormulaire(const std::optional<EvaluationRh>& evaluation)
{
    // Groups what the form needs, so that the loader can return it as one value and the second
    // lambda receives it whole.
    struct Listes {
        QList<PaireIdLibelle> employes;
        NotesEvaluation defauts;
    };
    avantDialogue(
        [service = service_, nouveau = !evaluation]() mutable {
            Listes l;
            l.employes = listerEmployesPourChoix(service.base());
            // Defaults are loaded for a new evaluation only. On an edit defauts stays empty, and
            // that does no harm because the notes then come from the evaluation itself.
            if (nouveau)
                l.defauts = service.chargerNotesParDefaut();
            return l;
        },
        [this, evaluation](Listes l) {
            // The keys "e", "per", "d" and "c" share one set of form values with the criteria,
            // whose key is their colonne. A criterion whose colonne equals one of these keys would
            // clash with that field.
            QList<ChampFormulaire> champs{
                champChoix(QStringLiteral("e"), QStringLiteral("Employé"), l.employes,
                           evaluation ? std::optional<qint64>(evaluation->employeId) : std::nullopt, true),
                champTexte(QStringLiteral("per"), QStringLiteral("Période"), evaluation ? evaluation->periode : std::nullopt),
                champTexte(QStringLiteral("d"), QStringLiteral("Date d'évaluation (AAAA-MM-JJ)"), evaluation ? evaluation->date : aujourdhui(), true)};
            for (const CritereEvaluation& c : criteresEvaluation()) {
                // For a new evaluation a default of 3 fills the field with 3. For an existing one
                // the stored note is used, and a criterion without a note leaves the field blank
                // even if a default exists for it.
                const std::optional<double> n = evaluation ? evaluation->notes.value(c.colonne) : l.defauts.value(c.colonne);
                champs << champTexte(c.colonne, c.libelle + QStringLiteral(" (0 à 5)"),
                                     n ? std::optional<QString>(texteDecimal(*n)) : std::nullopt);
            }
            champs << champTexte(QStringLiteral("c"), QStringLiteral("Commentaire"), evaluation ? evaluation->commentaire : std::nullopt, false, 3);
            formulaire(evaluation ? QStringLiteral("Modifier l'évaluation") : QStringLiteral("Nouvelle évaluation"), champs,
                       [this, evaluation](const ValeursFormulaire& v) {
                           NotesEvaluation notes;
                           // An entry is inserted for each criterion, blank ones included. The
                           // service thus gets the full set of criteria and not just the fields
                           // that were filled in.
                           for (const CritereEvaluation& c : criteresEvaluation())
                               notes.insert(c.colonne, noteSaisie(texteChamp(v, c.colonne)));
                           const std::optional<qint64> e = idChamp(v, QStringLiteral("e"));
                           // Here c is the comment and e the employee id. The loop variable c
                           // above was a criterion, and its scope ended with the loop.
                           const QString d = texteChamp(v, QStringLiteral("d")), c = texteChamp(v, QStringLiteral("c"));
                           const std::optional<QString> per = texteOpt(v, QStringLiteral("per"));
                           // Creation and modification are separate service calls that take the
                           // same arguments after the id. A field added to the form has to be
                           // passed in both branches.
                           if (evaluation)
                               executerEtRecharger([service = service_, id = evaluation->id, c, d, e, notes, per]() mutable {
                                   // The comment comes before the date, and both are QString.
                                   // Swapping them would compile without a warning.
                                   return service.modifierEvaluation(id, c, d, e, notes, per);
                               });
                           else
                               executerEtRecharger([service = service_, c, d, e, notes, per]() mutable {
                                   return service.creerEvaluation(c, d, e, notes, per);
                               });
                       });
        });
}

// Edits the notes that ouvrirFormulaire puts into a new evaluation. Existing evaluations are not
// affected by that prefill, since their form reads their own notes.
void OngletEvaluations::ouvrirNotesParDefaut()
{
    avantDialogue([service = service_]() mutable { return service.chargerNotesParDefaut(); },
                  [this](NotesEvaluation defauts) {
                      QList<ChampFormulaire> champs;
                      for (const CritereEvaluation& c : criteresEvaluation()) {
                          const std::optional<double> n = defauts.value(c.colonne);
                          champs << champTexte(c.colonne, c.libelle, n ? std::optional<QString>(texteDecimal(*n)) : std::nullopt);
                      }
                      formulaire(QStringLiteral("Notes par défaut (0 à 5)"), champs, [this](const ValeursFormulaire& v) {
                          NotesEvaluation notes;
                          // Goes through the criteria again rather than through the fields, so the
                          // set that is saved has one entry per criterion, as in the evaluation
                          // form.
                          for (const CritereEvaluation& c : criteresEvaluation())
                              notes.insert(c.colonne, noteSaisie(texteChamp(v, c.colonne)));
                          executerEtRecharger([service = service_, notes]() mutable { return service.enregistrerNotesParDefaut(notes); });
                      });
                  });
}

// --- Sanctions ---

OngletSanctions::OngletSanctions(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    // Same wiring as the evaluations tab: the read uses its own copy of the service and the
    // receiver replaces liste_.
    definirLecture([service = service_]() mutable { return service.listerSanctions(); },
                   [this](QList<SanctionRh> l) { liste_ = std::move(l); });
    demarrer();
}

QWidget* OngletSanctions::construireContenu()
{
    // Sanctions use the evaluation rights; there is no code of their own here. Changing who may
    // manage evaluations therefore changes this tab too.
    const bool gerer = droit(QStringLiteral("rh.evaluations.manage"));
    const bool supprimer = droit(QStringLiteral("rh.evaluations.manage|rh.evaluations.supprimer"));
    return pageListe(
        {boutonEntete(QStringLiteral("Nouveau type"), false, gerer, [this] { ouvrirNouveauType(); }),
         boutonEntete(QStringLiteral("Nouvelle sanction"), true, gerer, [this] { ouvrirFormulaire(std::nullopt); })},
        int(liste_.size()),
        [=, this](int i) -> QWidget* {
            const SanctionRh s = liste_.at(i);
            QStringList sous;
            // Tests presence, not value: a duration of 0 is shown as "0 jour(s)", and a null one
            // adds nothing to the line.
            if (s.dureeJours)
                sous << QString::number(*s.dureeJours) + QStringLiteral(" jour(s)");
            // The reason is left out both when it is null and when it is an empty text, so it adds
            // no blank part to the line.
            if (s.motif && !s.motif->isEmpty())
                sous << *s.motif;
            if (s.deciseurNom)
                sous << QStringLiteral("décidée par ") + *s.deciseurNom;
            return ligneReglage(nullptr,
                                s.employeNom + QStringLiteral(" — ") + s.typeLibelle.value_or(QStringLiteral("—")) + QStringLiteral(" (")
                                    + s.date + u')',
                                joindrePoints(sous),
                                {boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, s] { ouvrirFormulaire(s); }),
                                 boutonConfirme(iconeSupprimer(), QStringLiteral("Supprimer"), supprimer, [this, id = s.id] {
                                     executerEtRecharger([service = service_, id]() mutable { return service.supprimerSanction(id); });
                                 })});
        },
        QStringLiteral("Aucune sanction."));
}

// One form for both cases, with a null sanction meaning creation. The employee can be chosen only
// at creation; an edit keeps the type, date, duration and reason open to change.
void OngletSanctions::ouvrirFormulaire(const std::optional<SanctionRh>& sanction)
{
    struct Listes {
        QList<PaireIdLibelle> employes, types;
    };
    avantDialogue(
        [service = service_, nouveau = !sanction]() mutable {
            Listes l;
            // The employee list is read only when its picker will be shown. The types are read in
            // both cases because the type can be changed on an edit.
            if (nouveau)
                l.employes = listerEmployesPourChoix(service.base());
            l.types = service.listerTypesSanction();
            return l;
        },
        [this, sanction](Listes l) {
            QList<ChampFormulaire> champs;
            if (!sanction)
                champs << champChoix(QStringLiteral("e"), QStringLiteral("Employé"), l.employes, std::nullopt, true);
            // Fields are appended after the optional employee picker, so that picker comes first
            // on a new sanction and the type comes first on an edit.
            champs << champChoix(QStringLiteral("t"), QStringLiteral("Type de sanction"), l.types, sanction ? sanction->typeId : std::nullopt, true)
                   << champTexte(QStringLiteral("d"), QStringLiteral("Date (AAAA-MM-JJ)"), sanction ? sanction->date : aujourdhui(), true)
                   << champTexte(QStringLiteral("j"), QStringLiteral("Durée (jours)"),
                                 sanction && sanction->dureeJours ? std::optional<QString>(QString::number(*sanction->dureeJours)) : std::nullopt)
                   << champTexte(QStringLiteral("m"), QStringLiteral("Motif"), sanction ? sanction->motif : std::nullopt, false, 3);
            formulaire(sanction ? QStringLiteral("Modifier la sanction") : QStringLiteral("Nouvelle sanction"), champs,
                       [this, sanction](const ValeursFormulaire& v) {
                           // A null id is how enregistrerSanction is told that the sanction is
                           // new; a single service call covers both cases.
                           const std::optional<qint64> id = sanction ? std::optional<qint64>(sanction->id) : std::nullopt;
                           // On an edit the form has no "e" field, so e carries no choice made by
                           // the user. The id is what designates the sanction.
                           const std::optional<qint64> e = idChamp(v, QStringLiteral("e")), t = idChamp(v, QStringLiteral("t"));
                           const std::optional<qint64> j = entierSaisiOuNull(texteChamp(v, QStringLiteral("j")));
                           const QString d = texteChamp(v, QStringLiteral("d")), m = texteChamp(v, QStringLiteral("m"));
                           executerEtRecharger([service = service_, id, d, j, e, m, t]() mutable {
                               // The id, the duration j, the employee e and the type t are all
                               // optional qint64 values, and j and e stand side by side. An
                               // exchange among them would compile, so check this order against
                               // the service.
                               return service.enregistrerSanction(id, d, j, e, m, t);
                           });
                       });
        });
}

void OngletSanctions::ouvrirNouveauType()
{
    // No list is needed for this form, so it opens directly without going through avantDialogue.
    formulaire(QStringLiteral("Nouveau type de sanction"),
               {champTexte(QStringLiteral("c"), QStringLiteral("Code"), std::nullopt, true),
                champTexte(QStringLiteral("l"), QStringLiteral("Libellé"), std::nullopt, true)},
               [this](const ValeursFormulaire& v) {
                   const QString c = texteChamp(v, QStringLiteral("c")), l = texteChamp(v, QStringLiteral("l"));
                   executerEtRecharger([service = service_, c, l]() mutable { return service.creerTypeSanction(c, l); });
               });
}

// --- Promotions ---

OngletPromotions::OngletPromotions(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base), base_(base)
{
    // The tab keeps the database next to the service because its form calls
    // listerEmployesPourChoix and listerPostesPourChoix, which take the database itself.
    definirLecture([service = service_]() mutable { return service.lister(); },
                   [this](QList<LignePromotionRh> l) { liste_ = std::move(l); });
    demarrer();
}

// One right covers the whole tab. Unlike evaluations and sanctions, deleting a promotion has no
// separate right, so construireContenu() passes this one result to each button.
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
            // The salary part appears as soon as one of the two amounts is known, and a dash takes
            // the place of the other. With no old salary and a new one of 1200, the line reads
            // "salaire — → " followed by the formatted 1200; with neither, it is left out.
            if (p.ancienSalaire || p.nouveauSalaire)
                sous << QStringLiteral("salaire ") + (p.ancienSalaire ? formaterMontant(*p.ancienSalaire) : QStringLiteral("—"))
                        + QStringLiteral(" → ") + (p.nouveauSalaire ? formaterMontant(*p.nouveauSalaire) : QStringLiteral("—"));
            if (p.commentaire)
                sous << *p.commentaire;
            // Old and new position titles are replaced by a dash when null, so the arrow has
            // something on both sides.
            return ligneReglage(nullptr,
                                p.employeNom + QStringLiteral(" : ") + p.ancienPosteTitre.value_or(QStringLiteral("—")) + QStringLiteral(" → ")
                                    + p.nouveauPosteTitre.value_or(QStringLiteral("—")) + QStringLiteral(" (") + p.dateEffet + u')',
                                joindrePoints(sous),
                                {boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, p] { ouvrirFormulairePromotion(p); }),
                                 boutonConfirme(iconeSupprimer(), QStringLiteral("Supprimer"), gerer, [this, id = p.id] {
                                     executerEtRecharger([service = service_, id]() mutable { return service.supprimer(id); });
                                 })});
        },
        QStringLiteral("Aucune promotion."));
}

// Turns the form values into the matching service call and returns the service's text unchanged.
// It is called from a lambda that does not capture this, so it has to remain a static member;
// whatever it needs must come in as a parameter.
QString OngletPromotions::enregistrerPromotionSaisie(ServicePromotionsRh service, const std::optional<LignePromotionRh>& promotion,
                                                     const ValeursFormulaire& v)
{
    const std::optional<qint64> p = idChamp(v, QStringLiteral("p"));
    const QString d = texteChamp(v, QStringLiteral("d"));
    const std::optional<double> s = decimalSaisiOuNull(texteChamp(v, QStringLiteral("s")));
    // Read straight from the values to keep the comment optional, whereas the date goes through
    // texteChamp and becomes a plain text.
    const std::optional<QString> c = v.value(QStringLiteral("c"));
    // An edit is directed by the promotion's id and does not send an employee. Only creation reads
    // "e", because the picker is on the form only in that case.
    if (promotion)
        return service.modifier(promotion->id, c, d, p, s);
    return service.creer(c, d, idChamp(v, QStringLiteral("e")), p, s);
}

void OngletPromotions::ouvrirFormulairePromotion(const std::optional<LignePromotionRh>& promotion)
{
    struct Listes {
        QList<PaireIdLibelle> employes, postes;
    };
    // The loader holds the address of the database, not a copy, so the database must still exist
    // when the loader runs.
    avantDialogue(
        [base = &base_, nouveau = !promotion] {
            Listes l;
            // As for sanctions, employees are read only for a new record, while positions are
            // needed in both cases.
            if (nouveau)
                l.employes = listerEmployesPourChoix(*base);
            l.postes = listerPostesPourChoix(*base);
            return l;
        },
        [this, promotion](Listes l) {
            QList<ChampFormulaire> champs;
            if (!promotion)
                champs << champChoix(QStringLiteral("e"), QStringLiteral("Employé"), l.employes, std::nullopt, true);
            champs << champChoix(QStringLiteral("p"), QStringLiteral("Nouveau poste"), l.postes, promotion ? promotion->nouveauPosteId : std::nullopt, true)
                   << champTexte(QStringLiteral("d"), QStringLiteral("Date d'effet (AAAA-MM-JJ)"), promotion ? promotion->dateEffet : aujourdhui(), true)
                   << champTexte(QStringLiteral("s"), QStringLiteral("Nouveau salaire"),
                                 promotion && promotion->nouveauSalaire ? std::optional<QString>(texteDecimal(*promotion->nouveauSalaire)) : std::nullopt)
                   << champTexte(QStringLiteral("c"), QStringLiteral("Commentaire"), promotion ? promotion->commentaire : std::nullopt);
            formulaire(promotion ? QStringLiteral("Modifier la promotion") : QStringLiteral("Nouvelle promotion"), champs,
                       [this, promotion](const ValeursFormulaire& v) {
                           // The values arrive by reference, so the lambda takes its own copy of
                           // them along with the promotion. They are unpacked inside it and no
                           // longer depend on the form.
                           executerEtRecharger([service = service_, promotion, v]() mutable {
                               return enregistrerPromotionSaisie(service, promotion, v);
                           });
                       });
        });
}

// --- Trainings ---

OngletFormations::OngletFormations(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base), base_(base)
{
    definirLecture([service = service_]() mutable { return service.listerFormations(); },
                   [this](QList<FormationRh> l) { liste_ = std::move(l); });
    demarrer();
}

// Each training is a block of two parts: a summary row, and below it a details panel with the
// participants that is hidden at first. Participants come with the training in liste_, so
// unfolding reads nothing more.
QWidget* OngletFormations::construireContenu()
{
    const bool gerer = droit(QStringLiteral("rh.formations.manage"));
    // Only deletion names the second right. The status and add-participant buttons follow the
    // manage right, as modification does.
    const bool supprimer = droit(QStringLiteral("rh.formations.manage|rh.formations.supprimer"));
    return pageListe(
        {boutonEntete(QStringLiteral("Nouvelle formation"), true, gerer, [this] { ouvrirFormulaire(std::nullopt); })},
        int(liste_.size()),
        [=, this](int i) -> QWidget* {
            const FormationRh f = liste_.at(i);
            QStringList sous;
            // The end date is shown only next to a start date. A start without an end reads as the
            // start, an arrow and "…"; an end without a start is not shown.
            if (f.dateDebut)
                sous << *f.dateDebut + QStringLiteral(" → ") + f.dateFin.value_or(QStringLiteral("…"));
            if (f.formateur)
                sous << *f.formateur;
            if (f.lieu)
                sous << *f.lieu;
            if (f.budget)
                sous << QStringLiteral("budget ") + formaterMontant(*f.budget);
            auto* bloc = new QWidget();
            auto* colonne = new QVBoxLayout(bloc);
            colonne->setContentsMargins(0, 0, 0, 6);
            colonne->setSpacing(2);
            // Created before the unfold button because that button's lambda captures the pointer.
            // As a child of bloc it is destroyed together with the row that holds the button, so
            // the pointer does not outlive its use.
            auto* details = new QWidget(bloc);
            details->setVisible(false);
            // The enabled flag is a plain true: participants can be unfolded without the manage
            // right, which only governs the changes made inside the panel.
            auto* deplier = boutonLigne(iconeKit(IconeKit::FlecheBas), QStringLiteral("Participants"), true,
                                        [details] { details->setVisible(!details->isVisible()); });
            colonne->addWidget(ligneReglage(
                nullptr, f.titre + QStringLiteral(" — ") + QString::number(f.participants.size()) + QStringLiteral(" participant(s)"),
                joindrePoints(sous),
                {deplier, boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, f] { ouvrirFormulaire(f); }),
                 boutonConfirme(iconeSupprimer(), QStringLiteral("Supprimer"), supprimer, [this, id = f.id] {
                     executerEtRecharger([service = service_, id]() mutable { return service.supprimerFormation(id); });
                 })}));
            auto* liste = new QVBoxLayout(details);
            liste->setContentsMargins(28, 0, 8, 0);
            for (const ParticipantFormation& p : f.participants) {
                // Starts from the raw statut and replaces it with the matching label. A statut
                // that is not in statutsParticipant() thus stays visible as it was stored.
                QString libelle = p.statut.value_or(QString());
                for (const StatutParticipant& s : statutsParticipant())
                    if (p.statut && s.valeur == *p.statut)
                        libelle = s.libelle;
                // The button shows the label, but the form works with the stored valeur: the field
                // title lists the accepted values and the field is filled with the current one.
                auto* statut = bouton(libelle, RoleBouton::Texte, [this, f, p] {
                    QStringList valeurs;
                    for (const StatutParticipant& s : statutsParticipant())
                        valeurs << s.valeur;
                    formulaire(QStringLiteral("Statut de ") + p.nom,
                               {champTexte(QStringLiteral("s"), QStringLiteral("Statut (") + valeurs.join(QStringLiteral(" / ")) + u')',
                                           p.statut, true)},
                               [this, f, p](const ValeursFormulaire& v) {
                                   // The status is typed by hand, so surrounding spaces are
                                   // removed before it is sent; " x " becomes "x".
                                   const QString s = texteChamp(v, QStringLiteral("s")).trimmed();
                                   // A participation is designated by two ids together, the
                                   // training's and the employee's, so both are captured.
                                   executerEtRecharger([service = service_, id = f.id, e = p.employeId, s]() mutable {
                                       return service.changerStatutParticipant(id, e, s);
                                   });
                               });
                });
                // This call to bouton is given no enabled flag, unlike boutonLigne, so the right
                // is applied separately. The same goes for the add button below.
                statut->setEnabled(gerer);
                liste->addWidget(ligneReglage(nullptr, p.nom, QString(), {statut}));
            }
            auto* ajouter = bouton(QStringLiteral("Ajouter un participant"), RoleBouton::Texte, [this, f] {
                // Employees are read when the button is clicked, not when the page is built, so a
                // page with many trainings does not read the list once per block.
                avantDialogue([base = &base_] { return listerEmployesPourChoix(*base); },
                              [this, f](QList<PaireIdLibelle> employes) {
                                  formulaire(QStringLiteral("Ajouter un participant"),
                                             {champChoix(QStringLiteral("e"), QStringLiteral("Employé"), employes, std::nullopt, true)},
                                             [this, f](const ValeursFormulaire& v) {
                                                 const std::optional<qint64> e = idChamp(v, QStringLiteral("e"));
                                                 executerEtRecharger([service = service_, id = f.id, e]() mutable {
                                                     return service.ajouterParticipant(id, e);
                                                 });
                                             });
                              });
            }, iconeKit(IconeKit::PersonneAjout));
            ajouter->setEnabled(gerer);
            liste->addWidget(ajouter, 0, Qt::AlignLeft);
            // The panel is added after the summary row, which places it underneath when it is
            // unfolded.
            colonne->addWidget(details);
            return bloc;
        },
        QStringLiteral("Aucune formation."));
}

// A null training means creation. The form has only text fields and opens without loading
// anything; f is captured by value because the caller passes a temporary optional.
void OngletFormations::ouvrirFormulaire(const std::optional<FormationRh>& f)
{
    formulaire(f ? QStringLiteral("Modifier la formation") : QStringLiteral("Nouvelle formation"),
               {champTexte(QStringLiteral("t"), QStringLiteral("Titre"), f ? std::optional<QString>(f->titre) : std::nullopt, true),
                champTexte(QStringLiteral("f"), QStringLiteral("Formateur"), f ? f->formateur : std::nullopt),
                champTexte(QStringLiteral("d"), QStringLiteral("Début (AAAA-MM-JJ)"), f ? f->dateDebut : std::nullopt),
                champTexte(QStringLiteral("e"), QStringLiteral("Fin (AAAA-MM-JJ)"), f ? f->dateFin : std::nullopt),
                champTexte(QStringLiteral("b"), QStringLiteral("Budget"),
                           f && f->budget ? std::optional<QString>(texteDecimal(*f->budget)) : std::nullopt),
                champTexte(QStringLiteral("l"), QStringLiteral("Lieu"), f ? f->lieu : std::nullopt)},
               [this, f](const ValeursFormulaire& v) {
                   const std::optional<double> b = decimalSaisiOuNull(texteChamp(v, QStringLiteral("b")));
                   const std::optional<qint64> id = f ? std::optional<qint64>(f->id) : std::nullopt;
                   // Keys are local to each form: here "e" is the end date and not an employee.
                   // The trainer is kept in fo, since f is already the training being edited.
                   const QString d = texteChamp(v, "d"), e = texteChamp(v, "e"), fo = texteChamp(v, "f"), l = texteChamp(v, "l"),
                                 t = texteChamp(v, "t");
                   executerEtRecharger([service = service_, b, d, e, fo, id, l, t]() mutable {
                       // The start, end, trainer, place and title are all QString and are told
                       // apart by position alone, so a changed order would compile. A null id
                       // means a new training.
                       return service.enregistrerFormation(b, d, e, fo, id, l, t);
                   });
               });
}

// --- Equipment ---

OngletEquipements::OngletEquipements(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base), base_(base)
{
    definirLecture([service = service_]() mutable { return service.listerEquipements(); },
                   [this](QList<EquipementRh> l) { liste_ = std::move(l); });
    demarrer();
}

// Equipment follows the training rights, so a change to the training manage right also affects
// this tab.
bool OngletEquipements::peutGerer()
{
    return droit(QStringLiteral("rh.formations.manage"));
}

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
                                         const QString c = texteChamp(v, "c"), l = texteChamp(v, "l");
                                         executerEtRecharger([service = service_, c, l]() mutable { return service.creerTypeEquipement(c, l); });
                                     });
                      }),
         boutonEntete(QStringLiteral("Nouvel équipement"), true, gerer, [this] { ouvrirFormulaireEquipement(std::nullopt); })},
        int(liste_.size()),
        [=, this](int i) -> QWidget* {
            const EquipementRh q = liste_.at(i);
            // The expected return date is shown only with a holder: "chez X jusqu'au D" when both
            // are known, "chez X" without a date. With no holder the text stays empty.
            QString chez;
            if (q.detenteur) {
                chez = QStringLiteral("chez ") + *q.detenteur;
                if (q.dateRetourPrevue)
                    chez += QStringLiteral(" jusqu'au ") + *q.dateRetourPrevue;
            }
            // The four parts are passed in a fixed order, with an empty text for a type, serial
            // number or holder that is absent, so joindrePoints has to cope with empty entries.
            const QString sous = joindrePoints({q.typeLibelle.value_or(QString()), q.numeroSerie ? QStringLiteral("série ") + *q.numeroSerie : QString(),
                                                libelleStatutEquipement(q.statut), chez});
            QList<QWidget*> actions;
            // Handing over depends on statut, while recording a return depends on affectationId.
            // The two tests are independent, so it is the data read by the service that decides
            // which of these buttons a row gets.
            if (q.statut == QLatin1String("disponible"))
                actions << boutonLigne(iconeKit(IconeKit::PersonneAjout), QStringLiteral("Remettre à un employé"), gerer, [this, q] {
                    avantDialogue([base = &base_] { return listerEmployesPourChoix(*base); },
                                  [this, q](QList<PaireIdLibelle> employes) {
                                      formulaire(QStringLiteral("Remettre « ") + q.libelle + QStringLiteral(" »"),
                                                 {champChoix(QStringLiteral("e"), QStringLiteral("Employé"), employes, std::nullopt, true),
                                                  champTexte(QStringLiteral("r"), QStringLiteral("Retour prévu (AAAA-MM-JJ)"))},
                                                 [this, q](const ValeursFormulaire& v) {
                                                     const std::optional<qint64> e = idChamp(v, "e");
                                                     const QString r = texteChamp(v, "r");
                                                     executerEtRecharger([service = service_, id = q.id, e, r]() mutable {
                                                         return service.remettreEquipement(id, e, r);
                                                     });
                                                 });
                                  });
                });
            if (q.affectationId)
                actions << boutonLigne(iconeKit(IconeKit::Actualiser), QStringLiteral("Enregistrer le retour"), gerer, [this, q] {
                    formulaire(QStringLiteral("Retour de « ") + q.libelle + QStringLiteral(" »"),
                               {champTexte(QStringLiteral("e"), QStringLiteral("État au retour"))},
                               [this, q](const ValeursFormulaire& v) {
                                   const QString e = texteChamp(v, "e");
                                   // Reading affectationId without a test is valid because this
                                   // button exists only when it was set, and q is the row's own
                                   // copy. The return is recorded against the assignment, not
                                   // against the equipment id.
                                   executerEtRecharger([service = service_, a = *q.affectationId, e]() mutable {
                                       return service.enregistrerRetourEquipement(a, e);
                                   });
                               });
                });
            actions << boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, q] { ouvrirFormulaireEquipement(q); });
            actions << boutonConfirme(iconeSupprimer(), QStringLiteral("Supprimer"), supprimer, [this, id = q.id] {
                executerEtRecharger([service = service_, id]() mutable { return service.supprimerEquipement(id); });
            });
            // The code is put in brackets after the label only when there is one: "Perceuse (P12)"
            // with a code, "Perceuse" alone without.
            return ligneReglage(nullptr, q.libelle + (q.code ? QStringLiteral(" (") + *q.code + u')' : QString()), sous, actions);
        },
        QStringLiteral("Aucun équipement."));
}

// The types are loaded first in both cases, since the picker is shown for a new item and for an
// edit alike. The optional is captured by value through both lambdas so that it is still there
// when the form is accepted.
void OngletEquipements::ouvrirFormulaireEquipement(const std::optional<EquipementRh>& q)
{
    avantDialogue([service = service_]() mutable { return service.listerTypesEquipement(); },
                  [this, q](QList<PaireIdLibelle> types) {
                      formulaire(q ? QStringLiteral("Modifier l'équipement") : QStringLiteral("Nouvel équipement"),
                                 {champTexte(QStringLiteral("l"), QStringLiteral("Libellé"), q ? std::optional<QString>(q->libelle) : std::nullopt, true),
                                  champChoix(QStringLiteral("t"), QStringLiteral("Type"), types, q ? q->typeId : std::nullopt, true),
                                  champTexte(QStringLiteral("c"), QStringLiteral("Code"), q ? q->code : std::nullopt),
                                  champTexte(QStringLiteral("s"), QStringLiteral("Numéro de série"), q ? q->numeroSerie : std::nullopt),
                                  champTexte(QStringLiteral("a"), QStringLiteral("Date d'achat (AAAA-MM-JJ)"), q ? q->dateAchat : std::nullopt)},
                                 [this, q](const ValeursFormulaire& v) {
                                     // As with sanctions and trainings, a null id tells the
                                     // service to create a record rather than change one.
                                     const std::optional<qint64> id = q ? std::optional<qint64>(q->id) : std::nullopt;
                                     const std::optional<qint64> t = idChamp(v, "t");
                                     const QString l = texteChamp(v, "l"), c = texteChamp(v, "c"), s = texteChamp(v, "s"), a = texteChamp(v, "a");
                                     executerEtRecharger([service = service_, id, l, t, c, s, a]() mutable {
                                         // Label, code, serial number and purchase date are all
                                         // QString and follow one another after the type, so their
                                         // order must match the service's parameters; the compiler
                                         // would not notice a swap.
                                         return service.enregistrerEquipement(id, l, t, c, s, a);
                                     });
                                 });
                  });
}
