/*
 * Builds the expense report tabs: the list of notes with its form, the approval inbox and the
 * expense types. Each tab reads through a copy of service_, stores the result in liste_ and draws
 * its rows from there. The status of a note decides which actions its row offers. Changes go
 * through executerEtRecharger, whose lambdas hold copies of the ids and entered values and no
 * pointer to the tab.
 */
#include "hr/ecrans/onglets/onglets_notes_frais.h"

#include "kit/composants/dialogue_saisie.h"
#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/circuit_approbation.h"
#include "hr/ecrans/dialogue_note_frais.h"
#include "hr/services/outils_rh.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// --- Notes ---

OngletNotesFrais::OngletNotesFrais(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    definirLecture([service = service_]() mutable { return service.lister(); }, [this](QList<NoteFrais> l) { liste_ = std::move(l); });
    demarrer();
}

QWidget* OngletNotesFrais::construireContenu()
{
    // Rights are read while the content is built and captured by value in the row function, so a
    // change of rights shows when the content is built again.
    const bool gerer = droit(QStringLiteral("rh.notes_frais.manage"));
    const bool rembourser = droit(QStringLiteral("rh.notes_frais.manage|rh.notes_frais.valider"));
    const bool supprimer = droit(QStringLiteral("rh.notes_frais.manage|rh.notes_frais.supprimer"));
    return pageListe(
        {boutonEntete(QStringLiteral("Nouvelle note"), true, gerer, [this] { ouvrirFormulaire(std::nullopt); })}, int(liste_.size()),
        [=, this](int i) -> QWidget* {
            const NoteFrais n = liste_.at(i);
            QStringList etapes;
            for (const Ligne& e : n.etapes)
                etapes << texteEtapeCircuit(e.texte(u"niveau"), e.valeur(u"role_attendu"), e.texte(u"statut"));
            QStringList lignes;
            for (const Ligne& l : n.lignes) {
                // A line without a type label shows a dash, and its date is added when there is
                // one. With neither, the text is "— : " followed by the amount.
                QString t = l.valeur(u"tlib").value_or(QStringLiteral("—"));
                if (!l.estNul(u"date_depense"))
                    t += QStringLiteral(" — ") + formaterMoment(l.texte(u"date_depense"));
                lignes << t + QStringLiteral(" : ") + formaterMontant(lireDecimal(l.valeur(u"montant")));
            }
            QList<QWidget*> actions;
            // The two status tests exclude each other: an approved note can be marked as
            // reimbursed, a note still in approval can be modified or deleted, and a note with
            // another status gets no action.
            if (n.statut == QLatin1String("validee"))
                actions << boutonLigne(iconeKit(IconeKit::Valide), QStringLiteral("Marquer remboursée"), rembourser, [this, id = n.id] {
                    executerEtRecharger([service = service_, id]() mutable { return service.marquerRemboursee(id); });
                });
            // Modifying captures the whole note because the dialog is filled from it; deleting
            // needs the id alone.
            if (n.statut == QLatin1String("en_validation"))
                actions << boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, n] { ouvrirFormulaire(n); })
                        << boutonConfirme(iconeSuppression(), QStringLiteral("Supprimer"), supprimer, [this, id = n.id] {
                               executerEtRecharger([service = service_, id]() mutable { return service.supprimer(id); });
                           });
            // The second text has the submission date and status on its first line, the circuit on
            // the next, then one line per expense. Without expenses the line break is left out
            // too, which avoids an empty line at the end.
            return ligneReglage(nullptr,
                                n.employe + QStringLiteral(" — ") + n.titre.value_or(traduire(QStringLiteral("Note de frais"))) + QStringLiteral(" — ")
                                    + formaterMontant(n.montantTotal),
                                traduire(QStringLiteral("Soumise le ")) + formaterMoment(n.dateSoumission) + QStringLiteral(" • ")
                                    + traduire(libelleStatutNoteFrais(n.statut)) + u'\n' + traduire(QStringLiteral("Circuit : "))
                                    + etapes.join(QStringLiteral(" → ")) + (lignes.isEmpty() ? QString() : u'\n' + lignes.join(u'\n')),
                                actions);
        },
        QStringLiteral("Aucune note de frais."));
}

// Covers both creation and modification: an empty note means a new one. The choice is made when
// loading the lists and again when saving, and both must follow the same test.
void OngletNotesFrais::ouvrirFormulaire(const std::optional<NoteFrais>& note)
{
    struct Listes {
        QList<PaireIdLibelle> employes, types;
    };
    avantDialogue(
        [service = service_, nouveau = !note]() mutable {
            Listes l;
            // Employees are loaded for a new note only. When modifying, the list stays empty and
            // the call to modifier carries no employee, so the owner of the note is not changed
            // from here.
            if (nouveau)
                l.employes = listerEmployesPourChoix(service.base());
            l.types = service.listerTypesActifs();
            return l;
        },
        [this, note](Listes l) {
            QPointer<OngletNotesFrais> garde(this);
            DialogueNoteFrais dialogue(note, l.employes, l.types, this);
            if (dialogue.exec() != QDialog::Accepted || !garde)
                return;
            // The entered values are copied out of the dialog, which is a local object, so that
            // the save does not depend on it.
            const std::optional<qint64> e = dialogue.employe();
            const QList<LigneNoteFrais> lignes = dialogue.lignes();
            const QString titre = dialogue.titre();
            const std::optional<qint64> id = note ? std::optional<qint64>(note->id) : std::nullopt;
            executerEtRecharger([service = service_, id, e, lignes, titre]() mutable {
                // With an id, the message comes from modifier; without one, the note is submitted
                // and the message is written here.
                if (id)
                    return service.modifier(*id, lignes, titre);
                service.soumettre(e, lignes, titre);
                return QStringLiteral("Note de frais soumise.");
            });
        });
}

// --- Approval inbox ---

OngletValidationNotesFrais::OngletValidationNotesFrais(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    // Rows are approval steps, so e.id below is the step's id, the one deciderEtape expects, and
    // not the note's.
    definirLecture([service = service_]() mutable { return service.listerEtapesAValider(); },
                   [this](QList<EtapeNoteFraisAValider> l) { liste_ = std::move(l); });
    demarrer();
}

QWidget* OngletValidationNotesFrais::construireContenu()
{
    return pageListe(
        {}, int(liste_.size()),
        [this](int i) -> QWidget* {
            const EtapeNoteFraisAValider e = liste_.at(i);
            const QString role = libelleRoleCircuit(e.roleAttendu, QStringLiteral("sans rôle"));
            QPushButton* valider = bouton(QStringLiteral("Valider"), RoleBouton::Plein, [this, id = e.id] { decider(id, true); });
            // Refusing uses a button with a confirmation, and the comment form still follows in
            // decider; approving goes straight to that form.
            auto* refuser = new BoutonContourConfirme(QStringLiteral("Refuser"), [this, id = e.id] { decider(id, false); });
            return ligneReglage(nullptr,
                                e.employe + QStringLiteral(" — ") + e.titre.value_or(traduire(QStringLiteral("Note de frais"))) + QStringLiteral(" — ")
                                    + formaterMontant(e.montantTotal),
                                traduire(QStringLiteral("Niveau ")) + QString::number(e.niveau) + QStringLiteral(" (") + role + u')',
                                {valider, refuser});
        },
        QStringLiteral("Aucune note de frais en attente de votre validation."));
}

// The flag chooses the title and goes to the service with the comment. Closing the form without
// handing back values records no decision, as the service is called from its callback.
void OngletValidationNotesFrais::decider(qint64 idEtape, bool valider)
{
    formulaire(valider ? QStringLiteral("Valider la note") : QStringLiteral("Refuser la note"),
               {champTexte(QStringLiteral("c"), QStringLiteral("Commentaire"), std::nullopt, false, 2)},
               [this, idEtape, valider](const ValeursFormulaire& v) {
                   const QString c = texteChamp(v, QStringLiteral("c"));
                   executerEtRecharger([service = service_, idEtape, valider, c]() mutable { return service.deciderEtape(idEtape, valider, c); });
               });
}

// --- Types ---

OngletTypesNoteFrais::OngletTypesNoteFrais(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    // Uses the same call as the note form, so the types listed here are those offered when
    // entering an expense.
    definirLecture([service = service_]() mutable { return service.listerTypesActifs(); },
                   [this](QList<PaireIdLibelle> l) { liste_ = std::move(l); });
    demarrer();
}

QWidget* OngletTypesNoteFrais::construireContenu()
{
    const bool gerer = droit(QStringLiteral("rh.notes_frais.manage"));
    // Rows carry the label alone, with an empty second text and no actions: types can be added
    // from this tab, but not changed or removed.
    return pageListe({boutonEntete(QStringLiteral("Nouveau type"), true, gerer, [this] { ouvrirNouveauType(); })}, int(liste_.size()),
                     [this](int i) -> QWidget* { return ligneReglage(nullptr, liste_.at(i).libelle, QString(), {}); },
                     QStringLiteral("Aucun type de dépense."));
}

void OngletTypesNoteFrais::ouvrirNouveauType()
{
    formulaire(QStringLiteral("Nouveau type de dépense"),
               {champTexte(QStringLiteral("c"), QStringLiteral("Code"), std::nullopt, true),
                champTexte(QStringLiteral("l"), QStringLiteral("Libellé"), std::nullopt, true)},
               [this](const ValeursFormulaire& v) {
                   const QString c = texteChamp(v, QStringLiteral("c")), l = texteChamp(v, QStringLiteral("l"));
                   // The reload brings the new type into this list. The note form needs no notice,
                   // as it loads its types each time it is opened.
                   executerEtRecharger([service = service_, c, l]() mutable { return service.creerType(c, l); });
               });
}
