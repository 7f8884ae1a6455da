/*
 * Lists the employees' assignments and offers to create, edit and delete them. The constructor
 * registers how the rows are read and where they are stored, and construireContenu() draws liste_
 * as it stands. Editing takes two steps: avantDialogue() gets the choices, then the form opens
 * with them. Saving and deleting both go through executerEtRecharger(), with lambdas that hold a
 * pointer to the database and not the screen.
 */
#include "hr/ecrans/ecran_affectations.h"

#include "core/valeurs/formats_affichage.h"
#include "core/langue/traduction.h"
#include "hr/services/outils_rh.h"
#include "hr/services/service_employes.h"
#include "hr/services/service_affectations.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

EcranAffectations::EcranAffectations(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), base_(base)
{
    // The first lambda reads and the second stores the result in liste_; both are set before
    // demarrer() is called.
    definirLecture([base = &base_] { return ServiceAffectations(*base).lister(); },
                   [this](QList<LigneAffectation> l) { liste_ = std::move(l); });
    demarrer();
}

QWidget* EcranAffectations::construireContenu()
{
    // Worked out once per drawing and passed to each button, so the header and the rows agree.
    const bool gerer = peutGererEmployes();
    return pageListe(
        {boutonEntete(QStringLiteral("Nouvelle affectation"), true, gerer, [this] { ouvrirFormulaireAffectation(std::nullopt); })},
        int(liste_.size()),
        [=, this](int i) -> QWidget* {
            // A copy, because the edit button's lambda keeps the row even after liste_ has been
            // replaced.
            const LigneAffectation a = liste_.at(i);
            // Starts from the stored code and takes the label if libellesTypeAffectation() has
            // one; a code it does not list is shown as it is.
            QString type = a.type;
            for (const CodeLibelleAffectation& t : libellesTypeAffectation())
                if (t.valeur == a.type)
                    type = t.libelle;
            return ligneReglage(nullptr, a.employeNom + QStringLiteral(" — ") + traduire(type) + QStringLiteral(" (") + formaterMoment(a.dateEffet) + u')',
                                joindrePoints({a.departementNom.value_or(QString()), a.serviceNom.value_or(QString()),
                                               a.posteTitre.value_or(QString()), a.motif.value_or(QString())}),
                                {boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, a] { ouvrirFormulaireAffectation(a); }),
                                 boutonConfirme(iconeSuppression(), QStringLiteral("Supprimer"), gerer, [this, id = a.id] {
                                     executerEtRecharger([base = &base_, id] { return ServiceAffectations(*base).supprimer(id); });
                                 })});
        },
        QStringLiteral("Aucune affectation."));
}

void EcranAffectations::ouvrirFormulaireAffectation(const std::optional<LigneAffectation>& a)
{
    struct Listes {
        QList<PaireIdLibelle> employes, departements, services, postes;
    };
    avantDialogue(
        [base = &base_] {
            // The four lists are read in one go, so the form opens with its choices complete.
            Listes l;
            ServiceEmployes s(*base);
            l.employes = listerEmployesPourChoix(*base);
            l.departements = s.listerOptions(ServiceEmployes::Liste::Departements);
            l.services = s.listerOptions(ServiceEmployes::Liste::Services);
            l.postes = s.listerOptions(ServiceEmployes::Liste::Postes);
            return l;
        },
        [this, a](Listes l) {
            // The type is entered as text, so the field's label lists the codes to type, not the
            // labels shown in the rows.
            QStringList types;
            for (const CodeLibelleAffectation& t : libellesTypeAffectation())
                types << t.valeur;
            formulaire(a ? QStringLiteral("Modifier l'affectation") : QStringLiteral("Nouvelle affectation"),
                       {champChoix(QStringLiteral("e"), QStringLiteral("Employé"), l.employes, a ? std::optional<qint64>(a->employeId) : std::nullopt, true),
                        champTexte(QStringLiteral("t"), QStringLiteral("Type (") + types.join(QStringLiteral(" / ")) + u')',
                                   a ? a->type : QStringLiteral("mutation"), true),
                        champDate(QStringLiteral("d"), QStringLiteral("Date d'effet"), a ? a->dateEffet : aujourdhui(), true),
                        champChoix(QStringLiteral("dep"), QStringLiteral("Département"), l.departements, a ? a->departementId : std::nullopt),
                        champChoix(QStringLiteral("s"), QStringLiteral("Service"), l.services, a ? a->serviceId : std::nullopt),
                        champChoix(QStringLiteral("p"), QStringLiteral("Poste"), l.postes, a ? a->posteId : std::nullopt),
                        champTexte(QStringLiteral("m"), QStringLiteral("Motif"), a ? a->motif : std::nullopt)},
                       [this, a](const ValeursFormulaire& v) {
                           // These keys have to match those of the fields above; they are plain
                           // strings, so the compiler would not catch a mismatch.
                           const std::optional<qint64> e = idChamp(v, "e"), dep = idChamp(v, "dep"), s = idChamp(v, "s"), p = idChamp(v, "p");
                           const QString t = texteChamp(v, "t").trimmed(), d = texteChamp(v, "d");
                           // Read with value() so that an absent reason stays absent instead of
                           // becoming an empty text.
                           const std::optional<QString> m = v.value(QStringLiteral("m"));
                           // The row was copied into the lambda, since the reference passed in may
                           // be gone when the form is confirmed. With a row its id is modified,
                           // without one a new assignment is created. Both calls share the same
                           // argument order; dep, s and p have one type, so swapping them would
                           // still compile.
                           if (a)
                               executerEtRecharger([base = &base_, id = a->id, e, t, d, dep, s, p, m] {
                                   return ServiceAffectations(*base).modifier(id, e, t, d, dep, s, p, m);
                               });
                           else
                               executerEtRecharger([base = &base_, e, t, d, dep, s, p, m] { return ServiceAffectations(*base).creer(e, t, d, dep, s, p, m); });
                       });
        });
}
