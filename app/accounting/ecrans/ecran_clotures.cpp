/*
 * Shows the current fiscal year with a row for each of its months, and offers the closing and
 * unlocking of a month and the closing of the year. The constructor registers a read that fills a
 * local Donnees and a second callback that moves it into donnees_; construireContenu() then builds
 * the page from that stored copy. Month buttons pass through confirmerMois(), the year button
 * through cloturerExercice(). Both end in executerEtRecharger() with a callable that calls the
 * service and returns the text to report.
 */
#include "accounting/ecrans/ecran_clotures.h"

#include "accounting/ecrans/outils_ecrans_comptables.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/dialogue_saisie.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

EcranClotures::EcranClotures(BaseDonnees& base, QWidget* parent) : OngletParametres(parent), service_(base)
{
    // The first lambda owns a copy of service_ and touches no member of the widget; only the
    // second one, which captures this, writes donnees_. Keep that split when adding data to the
    // read.
    definirLecture(
        [service = service_]() mutable {
            Donnees d;
            d.exercice = service.exerciceCourant();
            // The months are asked for only when a year is current, so mois stays empty whenever
            // exercice is empty.
            if (d.exercice)
                d.mois = service.moisExercice();
            return d;
        },
        [this](Donnees d) { donnees_ = std::move(d); });
    demarrer();
}

QWidget* EcranClotures::construireContenu()
{
    // This test must come before the dereference below: without a current year the page is a
    // single centred text, with no buttons.
    if (!donnees_.exercice)
        return texteCentre(traduire(QStringLiteral("Aucun exercice comptable en cours.")));
    const ExerciceEnCours& e = *donnees_.exercice;
    auto* page = new QWidget();
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(12);
    auto* entete = new QHBoxLayout();
    auto* titre = new QLabel(libelleExercice(e.libelle) + (e.estCloture ? traduire(QStringLiteral("  (clôturé)")) : QString()));
    titre->setObjectName(QStringLiteral("titreExercice"));
    titre->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600;"));
    entete->addWidget(titre);
    entete->addStretch(1);
    // Closing and reopening are separate rights. They are read once per build and copied into the
    // row builder, so a changed right shows only when the page is built again.
    const bool fermer = droitCourant(QStringLiteral("clotures.create"));
    const bool rouvrir = droitCourant(QStringLiteral("clotures.edit"));
    auto* clore = bouton(QStringLiteral("Clôturer l'exercice"), RoleBouton::Plein, [this] { cloturerExercice(); },
                         iconeKit(IconeKit::Cadenas, paletteCorvelle().surPrimaire));
    clore->setObjectName(QStringLiteral("cloturerExercice"));
    clore->setEnabled(!e.estCloture && fermer);
    entete->addWidget(clore);
    colonne->addLayout(entete);
    colonne->addWidget(
        carteListe(int(donnees_.mois.size()),
                   [this, e, fermer, rouvrir](int i) -> QWidget* {
                       // The month is copied because the click handlers below keep it, while
                       // donnees_ may be replaced by a later read.
                       const EtatMois m = donnees_.mois.at(i);
                       const QString nom = nomMois(m.mois);
                       const QString sous = m.estCloture
                           ? traduire(QStringLiteral("clôturé  •  CA ")) + formaterMontant(m.chiffreAffaires)
                               + traduire(QStringLiteral("  •  résultat ")) + formaterMontant(m.resultatMensuel)
                           : traduire(QStringLiteral("ouvert"));
                       QPushButton* action = nullptr;
                       if (m.estCloture) {
                           // Two lambdas are nested here: the outer one runs on the click and only
                           // opens the question, the inner one calls the service and runs only
                           // after the user confirms.
                           action = bouton(QStringLiteral("Débloquer"), RoleBouton::Texte, [this, m, nom] {
                               confirmerMois(traduire(QStringLiteral("Débloquer ")) + nom + QStringLiteral(" ?"),
                                             traduire(QStringLiteral("Les écritures de ce mois pourront de nouveau être modifiées.")),
                                             [service = service_, m, nom]() mutable {
                                                 service.debloquerMois(m.mois);
                                                 return nom + QStringLiteral(" débloqué.");
                                             });
                           });
                           // A closed year locks its months in both directions: here even a user
                           // with the reopening right gets a disabled button, and the closing
                           // branch below has the same condition.
                           action->setEnabled(rouvrir && !e.estCloture);
                       } else {
                           action = bouton(QStringLiteral("Clôturer"), RoleBouton::Texte, [this, m, nom] {
                               confirmerMois(traduire(QStringLiteral("Clôturer ")) + nom + QStringLiteral(" ?"),
                                             traduire(QStringLiteral("Plus aucune écriture ne pourra être datée de ce mois.")),
                                             [service = service_, m, nom]() mutable {
                                                 service.cloturerMois(m.mois);
                                                 return nom + QStringLiteral(" clôturé.");
                                             });
                           });
                           action->setEnabled(fermer && !e.estCloture);
                       }
                       auto* tete = iconeTete(
                           iconeKit(IconeKit::Cadenas, m.estCloture ? paletteCorvelle().surSurfaceVariante : couleurSucces()));
                       // The year appears only in the label; the service calls above identify the
                       // month by m.mois alone.
                       return ligneReglage(tete, nom + u' ' + QString::number(m.annee), sous, {action});
                   },
                   QString(), 24),
        1);
    return page;
}

// Asks before running the action and returns at once, since open() does not wait for the answer.
// The action is run from the accepted signal, so "Non" leaves everything unchanged and triggers no
// reload.
void EcranClotures::confirmerMois(const QString& titre, const QString& message, std::function<QString()> action)
{
    auto* d = new DialogueAlerte(this);
    // The dialog outlives this method, so it deletes itself on closing; otherwise each question
    // would stay in memory until the screen is destroyed.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setObjectName(QStringLiteral("confirmationMois"));
    d->definirTitre(titre);
    auto* texte = new QLabel(message);
    texte->setWordWrap(true);
    d->definirContenu(texte);
    d->definirActions({bouton(QStringLiteral("Non"), RoleBouton::Texte, [d] { d->reject(); }),
                       bouton(QStringLiteral("Confirmer"), RoleBouton::Plein, [d] { d->accept(); })});
    // With this as the context object, Qt drops the connection if the screen is destroyed first.
    connect(d, &QDialog::accepted, this, [this, action] { executerEtRecharger(action); });
    d->open();
}

// Works in two steps: the year's figures are read first, and the dialog is built only when they
// arrive. If that read fails, the last callback shows the error and no dialog opens.
void EcranClotures::cloturerExercice()
{
    executerAsync(
        this, [service = service_]() mutable { return service.syntheseExercice(); },
        [this](std::optional<SyntheseExercice> s) {
            // The year is tested again because this runs after the read, when donnees_ may have
            // changed since the click.
            const QString libelle = donnees_.exercice ? libelleExercice(donnees_.exercice->libelle) : QString();
            auto* d = new DialogueSaisie(traduire(QStringLiteral("Clôturer ")) + libelle + QStringLiteral(" ?"), 420, this,
                                         QStringLiteral("Clôturer l'exercice"));
            d->setObjectName(QStringLiteral("clotureExercice"));
            // A missing summary only removes the line of figures; the year can still be closed
            // from the dialog.
            if (s)
                d->ajouter(new QLabel(traduire(QStringLiteral("Chiffre d'affaires ")) + formaterMontant(s->ca)
                                      + traduire(QStringLiteral("  •  achats ")) + formaterMontant(s->achats)
                                      + traduire(QStringLiteral("  •  résultat ")) + formaterMontant(s->resultat)));
            auto* avis = new QLabel(traduire(QStringLiteral(
                "La clôture est définitive : plus aucune écriture ne pourra être passée sur cet exercice (réactivation possible "
                "par mot de passe).")));
            avis->setWordWrap(true);
            d->ajouter(avis);
            auto* mdp = champSaisie(traduire(QStringLiteral("Votre mot de passe")), QString(), {.focus = true});
            mdp->ligne()->setEchoMode(QLineEdit::Password);
            d->ajouter(mdp);
            d->ouvrir([this, mdp] {
                // The field's text is copied when the user confirms, so the callable holds a plain
                // string and no pointer to a widget of the dialog.
                executerEtRecharger([service = service_, m = mdp->texte()]() mutable {
                    const auto [libelle, resultat] = service.cloturerExercice(m);
                    return libelle + QStringLiteral(" clôturé : résultat ") + formaterMontant(resultat) + u' '
                        + ContexteDevises::instance().deviseAffichee().code + u'.';
                });
            });
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}
