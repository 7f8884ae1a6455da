/*
 * Shows the trainings as rows, each with a foldable block of participants, and turns clicks into
 * service calls. The constructor registers a reader and a receiver that fills liste_, and
 * construireContenu builds the rows from that list alone. A click opens a form or asks for
 * confirmation, then executerEtRecharger runs the service call and the list is read again, so no
 * callback here edits liste_ directly. Rights are looked up when the content is built and decide
 * which controls are active.
 */
#include "hr/ecrans/onglets/onglet_formations.h"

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

// base_ is kept beside service_ because the add-participant dialog reads the employees from the
// database object itself, not through the service.
OngletFormations::OngletFormations(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base), base_(base)
{
    // The reader captures a copy of service_ and not the tab, so it touches no member while it
    // runs; liste_ is written only by the second function. Both must be registered before
    // demarrer().
    definirLecture([service = service_]() mutable { return service.listerFormations(); },
                   [this](QList<FormationRh> l) { liste_ = std::move(l); });
    demarrer();
}

QWidget* OngletFormations::construireContenu()
{
    const bool gerer = droit(QStringLiteral("rh.formations.manage"));
    // Either right is enough here. A user who holds only rh.formations.supprimer gets an active
    // delete button while "Modifier", which follows gerer, stays disabled.
    const bool supprimer = droit(QStringLiteral("rh.formations.manage|rh.formations.supprimer"));
    return pageListe(
        {boutonEntete(QStringLiteral("Nouvelle formation"), true, gerer, [this] { ouvrirFormulaire(std::nullopt); })},
        int(liste_.size()),
        [=, this](int i) -> QWidget* {
            // Copied, not referenced: the button callbacks run long after this function returns,
            // and a reload replaces liste_ in the meantime.
            const FormationRh f = liste_.at(i);
            QStringList sous;
            // The end date is shown only beside a start date; with a start and no end, "…" stands
            // in for the end. A training that has just an end date gets no period at all.
            if (f.dateDebut)
                sous << formaterMoment(*f.dateDebut) + QStringLiteral(" → ") + formaterMoment(f.dateFin.value_or(QStringLiteral("…")));
            if (f.formateur)
                sous << *f.formateur;
            if (f.lieu)
                sous << *f.lieu;
            if (f.budget)
                sous << traduire(QStringLiteral("budget ")) + formaterMontant(*f.budget);
            auto* bloc = new QWidget();
            auto* colonne = new QVBoxLayout(bloc);
            colonne->setContentsMargins(0, 0, 0, 6);
            colonne->setSpacing(2);
            // The participants block is created hidden and belongs to bloc, so the toggle button
            // can hold its plain pointer: both go away with the row. A newly built row starts
            // folded.
            auto* details = new QWidget(bloc);
            details->setVisible(false);
            auto* deplier = boutonLigne(iconeKit(IconeKit::FlecheBas), QStringLiteral("Participants"), true,
                                        [details] { details->setVisible(!details->isVisible()); });
            colonne->addWidget(ligneReglage(
                nullptr, f.titre + QStringLiteral(" — ") + QString::number(f.participants.size()) + traduire(QStringLiteral(" participant(s)")),
                joindrePoints(sous),
                {deplier, boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, f] { ouvrirFormulaire(f); }),
                 boutonConfirme(iconeSuppression(), QStringLiteral("Supprimer"), supprimer, [this, id = f.id] {
                     executerEtRecharger([service = service_, id]() mutable { return service.supprimerFormation(id); });
                 })}));
            auto* liste = new QVBoxLayout(details);
            liste->setContentsMargins(28, 0, 8, 0);
            for (const ParticipantFormation& p : f.participants) {
                // The stored status code is the fallback label: a code found in
                // statutsParticipant() is replaced by its libelle, an unknown code is shown as it
                // is, and a participant without status gets an empty label.
                QString libelle = p.statut.value_or(QString());
                for (const StatutParticipant& s : statutsParticipant())
                    if (p.statut && s.valeur == *p.statut)
                        libelle = s.libelle;
                auto* statut = bouton(libelle, RoleBouton::Texte, [this, f, p] {
                    // The codes (valeur) are listed in the field's label because the user types a
                    // code, not the libelle seen on the button; the typed code is what goes to the
                    // service.
                    QStringList valeurs;
                    for (const StatutParticipant& s : statutsParticipant())
                        valeurs << s.valeur;
                    formulaire(QStringLiteral("Statut de ") + p.nom,
                               {champTexte(QStringLiteral("s"), QStringLiteral("Statut (") + valeurs.join(QStringLiteral(" / ")) + u')',
                                           p.statut, true)},
                               [this, f, p](const ValeursFormulaire& v) {
                                   const QString s = texteChamp(v, QStringLiteral("s")).trimmed();
                                   // A participant is designated by the pair of training id and
                                   // employee id; both are copied out of the row so that the
                                   // action needs nothing from the tab.
                                   executerEtRecharger([service = service_, id = f.id, e = p.employeId, s]() mutable {
                                       return service.changerStatutParticipant(id, e, s);
                                   });
                               });
                });
                statut->setEnabled(gerer);
                liste->addWidget(ligneReglage(nullptr, p.nom, QString(), {statut}));
            }
            auto* ajouter = bouton(QStringLiteral("Ajouter un participant"), RoleBouton::Texte, [this, f] {
                // The employees are read anew at each click, before the form opens. The lambda
                // captures the address of the database object and not the tab, so that object has
                // to outlive the read.
                avantDialogue([base = &base_] { return listerEmployesPourChoix(*base); },
                              [this, f](QList<PaireIdLibelle> employes) {
                                  formulaire(QStringLiteral("Ajouter un participant"),
                                             {champChoix(QStringLiteral("e"), QStringLiteral("Employé"), employes, std::nullopt, true)},
                                             [this, f](const ValeursFormulaire& v) {
                                                 // The id stays optional up to the service call,
                                                 // since idChamp yields none when no employee is
                                                 // chosen.
                                                 const std::optional<qint64> e = idChamp(v, QStringLiteral("e"));
                                                 executerEtRecharger([service = service_, id = f.id, e]() mutable {
                                                     return service.ajouterParticipant(id, e);
                                                 });
                                             });
                              });
            }, iconeKit(IconeKit::PersonneAjout));
            ajouter->setEnabled(gerer);
            liste->addWidget(ajouter, 0, Qt::AlignLeft);
            colonne->addWidget(details);
            return bloc;
        },
        QStringLiteral("Aucune formation."));
}

// An empty optional opens a blank form for a new training, a filled one prefills it. The
// one-letter keys given to the fields must match those read in the callback, for texteChamp
// returns "" for a key it can't find and a mismatch would go unnoticed.
void OngletFormations::ouvrirFormulaire(const std::optional<FormationRh>& f)
{
    formulaire(f ? QStringLiteral("Modifier la formation") : QStringLiteral("Nouvelle formation"),
               {champTexte(QStringLiteral("t"), QStringLiteral("Titre"), f ? std::optional<QString>(f->titre) : std::nullopt, true),
                champTexte(QStringLiteral("f"), QStringLiteral("Formateur"), f ? f->formateur : std::nullopt),
                champDate(QStringLiteral("d"), QStringLiteral("Début"), f ? f->dateDebut : std::nullopt),
                champDate(QStringLiteral("e"), QStringLiteral("Fin"), f ? f->dateFin : std::nullopt),
                champTexte(QStringLiteral("b"), QStringLiteral("Budget"),
                           f && f->budget ? std::optional<QString>(texteDecimal(*f->budget)) : std::nullopt),
                champTexte(QStringLiteral("l"), QStringLiteral("Lieu"), f ? f->lieu : std::nullopt)},
               [this, f](const ValeursFormulaire& v) {
                   const std::optional<double> b = decimalSaisiOuNull(texteChamp(v, QStringLiteral("b")));
                   // No id means creation: the same service method handles both cases, and this
                   // optional is what tells them apart.
                   const std::optional<qint64> id = f ? std::optional<qint64>(f->id) : std::nullopt;
                   const QString d = texteChamp(v, "d"), e = texteChamp(v, "e"), fo = texteChamp(v, "f"), l = texteChamp(v, "l"),
                                 t = texteChamp(v, "t");
                   // The arguments don't follow the order of the form. Since d, e and fo, like l
                   // and t, are neighbouring strings, swapping two of them would still compile and
                   // store values in the wrong fields.
                   executerEtRecharger([service = service_, b, d, e, fo, id, l, t]() mutable {
                       return service.enregistrerFormation(b, d, e, fo, id, l, t);
                   });
               });
}
