/*
 * Lists the fiscal years and lets the user create, change, delete or reopen one, or make it the
 * current one. The constructor registers one read that brings the list and the id of the current
 * year together into donnees_, which construireContenu draws and nouvelExercice consults. Each
 * action gathers its input in a dialog, if it needs any, then passes a service call to
 * executerEtRecharger, so that the list is read again. demanderTexte is the shared single-field
 * dialog; reopening a year chains it twice.
 */
#include "accounting/ecrans/ecran_exercices.h"

#include "accounting/ecrans/outils_ecrans_comptables.h"
#include "core/session/etat_session.h"
#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/contexte_devises.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/dialogue_saisie.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

EcranExercices::EcranExercices(BaseDonnees& base, QWidget* parent) : OngletParametres(parent), service_(base)
{
    // Both values come from one read, so the mark of the current year belongs to the list shown
    // with it. There is no filter or page to capture, so the read is registered once and stays.
    definirLecture(
        [service = service_]() mutable {
            Donnees d;
            d.exercices = service.lister();
            d.courant = service.idExerciceCourant();
            return d;
        },
        [this](Donnees d) { donnees_ = std::move(d); });
    demarrer();
}

QWidget* EcranExercices::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(12);
    const bool config = droitCourant(QStringLiteral("comptabilite.config"));
    auto* barre = new QHBoxLayout();
    barre->addStretch(1);
    if (config) {
        auto* reinit = bouton(QStringLiteral("Réinitialiser le courant"), RoleBouton::Contour, [this] {
            executerEtRecharger([service = service_]() mutable {
                const std::optional<QString> l = service.reinitialiserCourant();
                return l ? QStringLiteral("Exercice courant : ") + *l + u'.'
                         : QStringLiteral("Aucun exercice ne couvre la date du jour : créez-en un.");
            });
        }, iconeKit(IconeKit::Actualiser));
        reinit->setObjectName(QStringLiteral("reinitialiserCourant"));
        reinit->setEnabled(!donnees_.exercices.isEmpty());
        barre->addWidget(reinit);
    }
    auto* nouveau = bouton(QStringLiteral("Nouvel exercice"), RoleBouton::Plein, [this] { nouvelExercice(); },
                           iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouveau->setObjectName(QStringLiteral("nouvelExercice"));
    nouveau->setEnabled(droitCourant(QStringLiteral("clotures.create")));
    barre->addWidget(nouveau);
    colonne->addLayout(barre);
    const bool modifier = droitCourant(QStringLiteral("clotures.edit"));
    const bool supprimer = droitCourant(QStringLiteral("clotures.delete"));
    colonne->addWidget(
        carteListe(int(donnees_.exercices.size()),
                   [this, config, modifier, supprimer](int i) -> QWidget* {
                       // A copy for the button lambdas: a reload replaces donnees_, and an index
                       // or reference into it could then name another year or none.
                       const ExerciceComptable e = donnees_.exercices.at(i);
                       const bool courant = donnees_.courant && *donnees_.courant == e.id;
                       QString sous = formaterMoment(e.dateDebut) + QStringLiteral(" → ") + formaterMoment(e.dateFin) + QStringLiteral("  •  ")
                           + QString::number(e.nbEcritures) + traduire(QStringLiteral(" écriture(s)"));
                       if (e.estCloture)
                           sous += traduire(QStringLiteral("  •  clos"));
                       if (e.resultatNet)
                           sous += traduire(QStringLiteral("  •  résultat ")) + formaterMontant(*e.resultatNet);
                       QList<QWidget*> actions;
                       // An open year that is not current can be made current. A closed year
                       // offers reactivation instead, and its edit button stays off until then,
                       // even with the right to edit. The open current year gets neither of the
                       // two text buttons.
                       if (!e.estCloture && !courant) {
                           auto* b = bouton(QStringLiteral("Définir courant"), RoleBouton::Texte, [this, e] {
                               executerEtRecharger([service = service_, id = e.id]() mutable {
                                   return QStringLiteral("Exercice courant : ") + service.definirCourant(id) + u'.';
                               });
                           });
                           b->setEnabled(config);
                           actions << b;
                       }
                       if (e.estCloture) {
                           auto* b = bouton(QStringLiteral("Réactiver"), RoleBouton::Texte, [this, e] { reactiverExercice(e); });
                           b->setEnabled(config);
                           actions << b;
                       }
                       auto* m = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")),
                                             [this, e] { modifierExercice(e); });
                       m->setEnabled(!e.estCloture && modifier);
                       actions << m;
                       // Without the right to delete, the button is still created but receives an
                       // empty std::function.
                       actions << new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer), QStringLiteral("Supprimer"),
                                                          supprimer ? std::function<void()>([this, e] { supprimerExercice(e); })
                                                                    : std::function<void()>());
                       auto* tete = iconeTete(iconeKit(IconeKit::Cadenas, e.estCloture ? paletteCorvelle().surSurfaceVariante
                                                                                       : couleurSucces()));
                       return ligneReglage(tete, libelleExercice(e.libelle) + (courant ? traduire(QStringLiteral("  (courant)")) : QString()), sous,
                                           actions);
                   },
                   traduire(QStringLiteral("Aucun exercice comptable.")), 50),
        1);
    return page;
}

// Asks for one line of text and hands the answer to suite. A value means the user confirmed, even
// with an empty field; nullopt means the dialog was rejected. masque hides the typed characters,
// as for a password.
void EcranExercices::demanderTexte(const QString& titre, const QString& libelle, bool masque, const QString& initial,
                                   std::function<void(std::optional<QString>)> suite)
{
    auto* d = new DialogueSaisie(titre, 360, this, QStringLiteral("Valider"));
    auto* champ = champSaisie(libelle, initial, {.focus = true});
    if (masque)
        champ->ligne()->setEchoMode(QLineEdit::Password);
    d->ajouter(champ);
    // The flag is shared by the two callbacks and set before suite runs, so a rejection signalled
    // after a confirmation does not call suite a second time with nullopt. This matters when suite
    // opens the next dialog, as in reactiverExercice.
    auto confirme = std::make_shared<bool>(false);
    d->ouvrir([suite, champ, confirme] {
        *confirme = true;
        suite(champ->texte());
    });
    connect(d, &QDialog::rejected, this, [suite, confirme] {
        if (!*confirme)
            suite(std::nullopt);
    });
}

// Year proposed for a new fiscal year: next year if an existing one covers today, else this year.
// On 2025-06-15, a fiscal year from 2025-01-01 to 2025-12-31 gives 2026; with none covering that
// day the result is 2025. The user can still change it in the field.
int anneeProposee(const QList<ExerciceComptable>& exercices, const QDate& aujourdhui)
{
    const QString jour = aujourdhui.toString(Qt::ISODate);
    // left(10) keeps the date part of the stored text, and ISO dates sort as strings in calendar
    // order, so no parsing is needed. Both end dates count as covered.
    for (const ExerciceComptable& e : exercices)
        if (e.dateDebut.left(10) <= jour && jour <= e.dateFin.left(10))
            return aujourdhui.year() + 1;
    return aujourdhui.year();
}

void EcranExercices::nouvelExercice()
{
    demanderTexte(traduire(QStringLiteral("Nouvel exercice")), traduire(QStringLiteral("Année (2000-2100)")), false,
                  QString::number(anneeProposee(donnees_.exercices, QDate::currentDate())), [this](std::optional<QString> t) {
                      if (!t)
                          return;
                      // The year is passed on as text, and the string returned by creer serves
                      // directly as the result of the action.
                      executerEtRecharger([service = service_, t = *t]() mutable {
                          return service.creer(t);
                      });
                  });
}

void EcranExercices::modifierExercice(const ExerciceComptable& e)
{
    auto* d = new DialogueSaisie(traduire(QStringLiteral("Modifier ")) + libelleExercice(e.libelle), 380, this);
    auto* libelle = champSaisie(traduire(QStringLiteral("Libellé")), e.libelle, {.focus = true});
    auto* debut = champSaisie(traduire(QStringLiteral("Début *")), e.dateDebut, {.date = true});
    auto* fin = champSaisie(traduire(QStringLiteral("Fin *")), e.dateFin, {.date = true});
    d->ajouter(libelle);
    d->ajouter(debut);
    d->ajouter(fin);
    d->ouvrir([this, id = e.id, libelle, debut, fin] {
        // The service takes start, end and label, while the form shows the label first. All three
        // are strings, so a wrong order would compile. The dates are trimmed and the label is
        // passed as typed.
        executerEtRecharger([service = service_, id, l = libelle->texte(), db = debut->texte().trimmed(),
                             f = fin->texte().trimmed()]() mutable {
            service.modifier(id, db, f, l);
            return QStringLiteral("Exercice modifié.");
        });
    });
}

void EcranExercices::supprimerExercice(const ExerciceComptable& e)
{
    auto* d = new DialogueAlerte(this);
    // open returns at once, so the dialog cannot live on the stack. This attribute frees it on
    // closing; otherwise it would remain a child of the tab until the tab is destroyed.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(QStringLiteral("Supprimer l'exercice ?")));
    d->definirContenu(new QLabel(libelleExercice(e.libelle)));
    d->definirActions({bouton(QStringLiteral("Non"), RoleBouton::Texte, [d] { d->reject(); }),
                       bouton(QStringLiteral("Supprimer"), RoleBouton::Plein, [d] { d->accept(); })});
    // Only acceptance leads to the service; the other button rejects and nothing runs. The id is
    // copied because e is a reference that may be gone by then.
    connect(d, &QDialog::accepted, this, [this, id = e.id] {
        executerEtRecharger([service = service_, id]() mutable {
            service.supprimer(id);
            return QStringLiteral("Exercice supprimé.");
        });
    });
    d->open();
}

// Chains two questions, the password and then an optional reason, before calling the service.
// Cancelling the first stops everything. Cancelling the second still calls reactiver, with nullopt
// as the reason, while confirming an empty field passes an empty string.
void EcranExercices::reactiverExercice(const ExerciceComptable& e)
{
    demanderTexte(traduire(QStringLiteral("Réactiver ")) + libelleExercice(e.libelle), traduire(QStringLiteral("Votre mot de passe")), true, {},
                  [this, id = e.id](std::optional<QString> motDePasse) {
                      if (!motDePasse)
                          return;
                      demanderTexte(traduire(QStringLiteral("Raison de la réactivation")),
                                    traduire(QStringLiteral("Raison (facultatif)")), false, {},
                                    [this, id, mdp = *motDePasse](std::optional<QString> raison) {
                                        executerEtRecharger([service = service_, id, mdp, raison]() mutable {
                                            service.reactiver(id, mdp, raison);
                                            return QStringLiteral("Exercice réactivé.");
                                        });
                                    });
                  });
}
