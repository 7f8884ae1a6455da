/*
 * Builds the three attendance tabs on one pattern. Each constructor registers a read and a
 * function that stores its result in liste_, then starts the base class; construireContenu turns
 * liste_ into rows. Buttons wrap a service call in executerEtRecharger, while the clock-in and
 * absence forms first fetch their choice lists through avantDialogue. Service calls work on a
 * captured copy of the service and on captured values, so they don't go through the tab itself.
 */
#include "hr/ecrans/onglets/onglets_presences.h"

#include "kit/composants/dialogue_saisie.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "hr/services/outils_rh.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"
#include "kit/texte_nombre_champ.h"
#include "core/valeurs/contexte_devises.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>


namespace {

// The test is on presence, not on value: zero hours are formatted as a number, and only a missing
// figure gives the dash.
QString heuresOuTiret(const std::optional<double>& heures)
{
    return heures ? formaterNombreCourt(*heures) : QStringLiteral("—");
}

// A break typed in the form: empty 0, a whole number, else -1 (refused by the service).
int pauseSaisie(const QString& texte)
{
    // " 45 " gives 45 and blanks alone give 0. "1h", "12.5" or a number too large for an int gives
    // -1. A typed "-5" parses, so it goes on as -5.
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? v : -1;
}

QLabel* gras(const QString& texte)
{
    auto* l = new QLabel(texte);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// --- Clock-ins ---

OngletPointages::OngletPointages(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    // The day must be set before the read is started, because the read takes its date from jour_.
    jour_->definir(aujourdhui());
    // The closure holds the same shared jour_ as the tab, not a copy of the date. Changing the day
    // is therefore enough for the next read to list another date, without registering the read
    // again. The service is captured by value, and mutable lets its methods be called on that
    // copy.
    definirLecture([service = service_, jour = jour_]() mutable { return service.listerPointages(jour->lire()); },
                   [this](QList<Pointage> l) { liste_ = std::move(l); });
    demarrer();
}

// Goes through QDate so that month and year ends come out right: 2024-01-31 with a delta of 1
// becomes 2024-02-01. The value is written back in the ISO form that it is parsed from, and this
// must stay so for the next call to work.
void OngletPointages::changerJour(int delta)
{
    jour_->definir(QDate::fromString(jour_->lire(), Qt::ISODate).addDays(delta).toString(Qt::ISODate));
    recharger();
}

// Works from liste_ and jour_ as they stand when it runs. The rights are read once at the top and
// captured by value in the row builder, so the rows of one page agree with each other. Deleting
// has its own check, apart from the one for adding and editing.
QWidget* OngletPointages::construireContenu()
{
    const bool gerer = droit(QStringLiteral("rh.presences.manage"));
    const bool supprimer = droit(QStringLiteral("rh.presences.manage|rh.presences.supprimer"));
    auto* page = new QWidget();
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(12);
    auto* haut = new QHBoxLayout();
    haut->addWidget(boutonIcone(iconeKit(IconeKit::Precedent), traduire(QStringLiteral("Jour précédent")), [this] { changerJour(-1); }));
    haut->addWidget(gras(formaterMoment(jour_->lire())));
    haut->addWidget(boutonIcone(iconeKit(IconeKit::Suivant), traduire(QStringLiteral("Jour suivant")), [this] { changerJour(1); }));
    haut->addStretch(1);
    haut->addWidget(boutonEntete(QStringLiteral("Pointage"), true, gerer, [this] { ouvrirFormulaire(std::nullopt); }));
    colonne->addLayout(haut);
    colonne->addWidget(carteListe(
                           int(liste_.size()),
                           [=, this](int i) -> QWidget* {
                               // A copy, because the button callbacks below run long after this
                               // call, when a reload may have replaced liste_ and an index or
                               // reference would no longer point to this row.
                               const Pointage p = liste_.at(i);
                               // The parentheses around the worked time are required: + binds
                               // tighter than ?:, so without them the whole text before it would
                               // become the condition. A missing worked time shows the dash
                               // without its unit.
                               const QString sous = traduire(libelleMethodePointage(p.methode)) + traduire(QStringLiteral(" • retard "))
                                   + QString::number(p.retardMinutes) + traduire(QStringLiteral(" min • pause "))
                                   + QString::number(p.dureePauseMinutes) + traduire(QStringLiteral(" min • travaillé "))
                                   + (p.tempsTravailleMinutes ? QString::number(*p.tempsTravailleMinutes) + QStringLiteral(" min") : QStringLiteral("—"))
                                   + traduire(QStringLiteral(" • normales ")) + heuresOuTiret(p.heuresNormales)
                                   + traduire(QStringLiteral(" h • sup. ")) + heuresOuTiret(p.heuresSupplementaires) + QStringLiteral(" h");
                               // Either time may be missing: an arrival at 08:00 without a
                               // departure reads "08:00 → —" after the employee's name.
                               return ligneReglage(
                                   nullptr,
                                   p.employe + QStringLiteral(" — ") + p.heureArrivee.value_or(QStringLiteral("—")) + QStringLiteral(" → ")
                                       + p.heureDepart.value_or(QStringLiteral("—")),
                                   sous,
                                   {boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, p] { ouvrirFormulaire(p); }),
                                    boutonConfirme(iconeSuppression(), QStringLiteral("Supprimer"), supprimer, [this, id = p.id] {
                                        // Only the id is carried into the task, so the deletion
                                        // doesn't depend on the row or its widgets still being
                                        // there.
                                        executerEtRecharger([service = service_, id]() mutable { return service.supprimerPointage(id); });
                                    })});
                           },
                           QStringLiteral("Aucun pointage ce jour-là.")),
                       1);
    return page;
}

// Serves both creation (no clock-in given) and editing. The first function fetches the employees,
// the second receives them and shows the form, and the submit function sends the values to the
// service.
void OngletPointages::ouvrirFormulaire(const std::optional<Pointage>& pointage)
{
    avantDialogue(
        [service = service_, nouveau = !pointage]() mutable {
            // An edited clock-in keeps its employee and the form has no field for it, so the list
            // is fetched only for a new one.
            return nouveau ? service.listerEmployes(true) : QList<PaireIdLibelle>();
        },
        [this, pointage](QList<PaireIdLibelle> employes) {
            // The method is typed as free text, so its label lists the known keys, joined by " /
            // ", to show what may be entered.
            QStringList cles;
            for (const MethodePointage& m : methodesPointage())
                cles << m.cle;
            QList<ChampFormulaire> champs;
            if (!pointage)
                champs << champChoix(QStringLiteral("e"), QStringLiteral("Employé"), employes, std::nullopt, true);
            // The short keys given here are the ones the submit function reads back. Renaming one
            // means changing both places.
            champs << champTexte(QStringLiteral("a"), QStringLiteral("Heure d'arrivée (HH:MM)"), pointage ? pointage->heureArrivee : std::nullopt)
                   << champTexte(QStringLiteral("d"), QStringLiteral("Heure de départ (HH:MM)"), pointage ? pointage->heureDepart : std::nullopt)
                   << champTexte(QStringLiteral("m"), traduire(QStringLiteral("Méthode (")) + cles.join(QStringLiteral(" / ")) + u')',
                                 pointage ? pointage->methode : QStringLiteral("manuel"), true)
                   << champTexte(QStringLiteral("p"), QStringLiteral("Pause (minutes)"),
                                 pointage ? QString::number(pointage->dureePauseMinutes) : QStringLiteral("0"));
            OngletListeRh::formulaire(
                pointage ? QStringLiteral("Modifier le pointage") : QStringLiteral("Nouveau pointage"), champs,
                [this, pointage](const ValeursFormulaire& v) {
                    // The employee and date of an existing clock-in are taken from the record. A
                    // new one takes the chosen employee and the day that the tab shows at the
                    // moment of submission, not the day it showed when the form opened.
                    const std::optional<qint64> e = pointage ? std::optional<qint64>(pointage->employeId) : idChamp(v, QStringLiteral("e"));
                    const QString date = pointage ? pointage->date : jour_->lire();
                    const QString a = texteChamp(v, QStringLiteral("a")), d = texteChamp(v, QStringLiteral("d"));
                    const QString m = texteChamp(v, QStringLiteral("m")).trimmed();
                    const int p = pauseSaisie(texteChamp(v, QStringLiteral("p")));
                    // No clock-in id is passed, even for an edit: date and employee are all the
                    // service gets to find the record. Keeping both unchanged above is what ties
                    // the edit to the right one. An unreadable pause arrives here as -1.
                    executerEtRecharger([service = service_, date, e, a, d, m, p]() mutable {
                        return service.enregistrerPointage(date, e, a, d, m, p);
                    });
                });
        });
}

// --- Absences ---

OngletAbsences::OngletAbsences(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    // Unlike the clock-in tab, the read takes no parameter, so the closure needs nothing but its
    // copy of the service.
    definirLecture([service = service_]() mutable { return service.listerAbsences(); },
                   [this](QList<Absence> l) { liste_ = std::move(l); });
    demarrer();
}

// Shows one row per absence. Three separate rights decide on declaring or editing, on validating
// or rejecting, and on deleting.
QWidget* OngletAbsences::construireContenu()
{
    const bool gerer = droit(QStringLiteral("rh.presences.manage"));
    const bool valider = droit(QStringLiteral("rh.presences.manage|rh.presences.valider"));
    const bool supprimer = droit(QStringLiteral("rh.presences.manage|rh.presences.supprimer"));
    return pageListe(
        {boutonEntete(QStringLiteral("Déclarer une absence"), true, gerer, [this] { ouvrirFormulaire(std::nullopt); })},
        int(liste_.size()),
        [=, this](int i) -> QWidget* {
            const Absence a = liste_.at(i);
            QStringList sous{formaterMoment(a.dateDebut) + QStringLiteral(" → ") + formaterMoment(a.dateFin), traduire(libelleStatutAbsence(a.statut)),
                             traduire(a.justifiee ? QStringLiteral("justifiée") : QStringLiteral("non justifiée"))};
            QString texte = joindrePoints(sous);
            // Tests that the amount is present, so a deduction of zero is still shown. The comment
            // below must be both present and not empty, otherwise the line would end in a bare
            // bullet.
            if (a.montantDeduction)
                texte += traduire(QStringLiteral(" • déduction ")) + formaterMontant(*a.montantDeduction);
            if (a.commentaire && !a.commentaire->isEmpty())
                texte += QStringLiteral(" • ") + *a.commentaire;
            QList<QWidget*> actions;
            // Only these two statuses still await a decision. Rows in any other status get just
            // the edit and delete buttons.
            if (a.statut == QLatin1String("declaree") || a.statut == QLatin1String("en_attente")) {
                actions << boutonConfirme(iconeKit(IconeKit::Valide), QStringLiteral("Valider"), valider, [this, id = a.id] {
                    // Both decisions go through the same service method; true validates and the
                    // false below rejects.
                    executerEtRecharger([service = service_, id]() mutable { return service.traiterAbsence(id, true); });
                });
                actions << boutonConfirme(iconeKit(IconeKit::Effacer, paletteCorvelle().erreur), QStringLiteral("Rejeter"), valider, [this, id = a.id] {
                    executerEtRecharger([service = service_, id]() mutable { return service.traiterAbsence(id, false); });
                });
            }
            actions << boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, a] { ouvrirFormulaire(a); })
                    << boutonConfirme(iconeSuppression(), QStringLiteral("Supprimer"), supprimer, [this, id = a.id] {
                           executerEtRecharger([service = service_, id]() mutable { return service.supprimerAbsence(id); });
                       });
            // The count is inserted with arg after translation, so a translated text may place %1
            // where it likes. With 3 days the French text gives "(3 j)".
            return ligneReglage(nullptr,
                                a.employe + QStringLiteral(" — ") + a.typeLibelle
                                    + traduire(QStringLiteral(" (%1 j)")).arg(QString::number(a.nombreJours)),
                                texte, actions);
        },
        QStringLiteral("Aucune absence."));
}

void OngletAbsences::ouvrirFormulaire(const std::optional<Absence>& absence)
{
    // avantDialogue hands a single result to the second function, so the two lists travel together
    // in this struct.
    struct Listes {
        QList<PaireIdLibelle> employes, types;
    };
    avantDialogue(
        [service = service_, nouveau = !absence]() mutable {
            Listes l;
            // Employees are needed only to declare an absence, whereas the types are fetched in
            // both cases since the type of an existing absence can be changed.
            if (nouveau)
                l.employes = service.listerEmployes();
            for (const TypeAbsence& t : service.listerTypesAbsence())
                l.types.append({t.id, t.libelle});
            return l;
        },
        [this, absence](Listes l) {
            QList<ChampFormulaire> champs;
            if (!absence)
                champs << champChoix(QStringLiteral("e"), QStringLiteral("Employé"), l.employes, std::nullopt, true);
            // For an existing absence the current type is preselected and the dates are filled in;
            // for a new one these mandatory fields start without a value. The && in the justified
            // field keeps a missing absence from being dereferenced and makes "non" the starting
            // answer.
            champs << champChoix(QStringLiteral("t"), QStringLiteral("Type d'absence"), l.types,
                                 absence ? std::optional<qint64>(absence->typeAbsenceId) : std::nullopt, true)
                   << champDate(QStringLiteral("d"), QStringLiteral("Du"), absence ? absence->dateDebut : std::optional<QString>(), true)
                   << champDate(QStringLiteral("f"), QStringLiteral("Au"), absence ? absence->dateFin : std::optional<QString>(), true)
                   << champTexte(QStringLiteral("j"), QStringLiteral("Justifiée (oui / non)"),
                                 absence && absence->justifiee ? QStringLiteral("oui") : QStringLiteral("non"))
                   << champTexte(QStringLiteral("c"), QStringLiteral("Commentaire"), absence ? absence->commentaire : std::nullopt, false, 2);
            formulaire(absence ? QStringLiteral("Modifier l'absence") : QStringLiteral("Déclarer une absence"), champs,
                       [this, absence](const ValeursFormulaire& v) {
                           const std::optional<qint64> e = idChamp(v, QStringLiteral("e")), t = idChamp(v, QStringLiteral("t"));
                           const QString d = texteChamp(v, QStringLiteral("d")), f = texteChamp(v, QStringLiteral("f"));
                           // An answer that reponseOui doesn't accept counts as not justified.
                           const bool j = reponseOui(texteChamp(v, QStringLiteral("j")));
                           const QString c = texteChamp(v, QStringLiteral("c"));
                           const std::optional<qint64> id = absence ? std::optional<qint64>(absence->id) : std::nullopt;
                           // The id decides the call: present, the absence is modified; missing, a
                           // new one is declared. The employee e is used only by the declaration,
                           // as the edit form has no such field.
                           executerEtRecharger([service = service_, id, e, t, d, f, j, c]() mutable {
                               return id ? service.modifierAbsence(*id, t, d, f, j, c) : service.declarerAbsence(e, t, d, f, j, c);
                           });
                       });
        });
}

// --- Absence types ---

OngletTypesAbsence::OngletTypesAbsence(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    definirLecture([service = service_]() mutable { return service.listerTypesAbsence(); },
                   [this](QList<TypeAbsence> l) { liste_ = std::move(l); });
    demarrer();
}

// Rows are for reading only, with an empty action list; the header button is the one way this page
// offers to change the types.
QWidget* OngletTypesAbsence::construireContenu()
{
    const bool gerer = droit(QStringLiteral("rh.presences.manage"));
    return pageListe({boutonEntete(QStringLiteral("Nouveau type"), true, gerer, [this] { ouvrirNouveauType(); })}, int(liste_.size()),
                     [this](int i) -> QWidget* {
                         const TypeAbsence t = liste_.at(i);
                         return ligneReglage(nullptr, t.libelle + QStringLiteral("  (") + t.code + u')',
                                             traduire(t.deductionSalaire ? QStringLiteral("Déduction de salaire") : QStringLiteral("Sans déduction")),
                                             {});
                     },
                     QString());
}

void OngletTypesAbsence::ouvrirNouveauType()
{
    formulaire(QStringLiteral("Nouveau type d'absence"),
               {champTexte(QStringLiteral("c"), QStringLiteral("Code"), std::nullopt, true),
                champTexte(QStringLiteral("l"), QStringLiteral("Libellé"), std::nullopt, true),
                champTexte(QStringLiteral("d"), QStringLiteral("Déduction de salaire (oui / non)"), QStringLiteral("oui"))},
               [this](const ValeursFormulaire& v) {
                   const QString c = texteChamp(v, QStringLiteral("c")), l = texteChamp(v, QStringLiteral("l"));
                   // The test is reversed compared with the justified field of an absence: an
                   // answer that reponseNon doesn't accept counts as a deduction, in line with the
                   // "oui" filled in at the start.
                   const bool d = !reponseNon(texteChamp(v, QStringLiteral("d")));
                   executerEtRecharger([service = service_, c, d, l]() mutable { return service.creerTypeAbsence(c, d, l); });
               });
}
