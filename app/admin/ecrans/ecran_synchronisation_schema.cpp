/*
 * Builds the settings page that compares the database with the reference schema and, after a
 * confirmation, applies the differences with a MySQL account typed for that run. A check fills
 * plan_, a plan with changes enables the run, and a run that returns a result fills resultat_ and
 * then starts a new check. Both jobs go through executerAsync on copies of the service, and
 * occupe_ keeps one from starting while the other is under way. The handlers change the state
 * first, then call definirOccupe, which redraws the page through actualiser. The free functions
 * turn plans and steps into the texts shown.
 */
#include "admin/ecrans/ecran_synchronisation_schema.h"

#include "kit/composants/icones_kit.h"
#include "core/donnees/async.h"
#include "core/donnees/base_donnees.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/style_application.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMutex>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Kept untranslated: a constant at this level is built before main, so traduire is applied when
// the screen is built.
const QString refusAcces = QStringLiteral("Aucun droit d'accès à ce module.");

} // namespace

void afficherMessageSchema(QWidget* ecran, const QString& texte, bool erreur)
{
    if (!ecran)
        return;
    // The colours come from the messenger of this screen's context. A success passes no colour at
    // all, an error passes the error colour.
    const MessagerToast messager = MessagerToast::depuisContexte(ecran);
    messager.afficher({texte, erreur ? std::optional<QColor>(messager.couleurErreur()) : std::nullopt});
}

bool peutSynchroniserSchema(const std::optional<UtilisateurConnecte>& utilisateur)
{
    // Without a signed-in user the answer is no, and the lines below can read the user without
    // testing again.
    if (!utilisateur)
        return false;
    // One of the three is enough. A missing group counts as an empty name and matches nothing; "
    // Systeme " becomes "SYSTEME" and matches.
    return utilisateur->nomGroupe.value_or(QString()).trimmed().toUpper() == QLatin1String("SYSTEME")
        || utilisateur->profil == profilSuperAdmin || montrerSelonDroit(utilisateur, QStringLiteral("system.sync"));
}

QString resumePlanSchema(const PlanSchema& plan)
{
    if (plan.estAJour())
        return traduire(QStringLiteral("La base de données est à jour."));
    // Each arg fills the lowest marker left, so the calls must follow the order of the text, and
    // the translated words must not hold a marker such as %1, which a later call would fill.
    return QStringLiteral("%1 %2 (%3 %4, %5 %6)")
        .arg(plan.modifications.size())
        .arg(traduire(QStringLiteral("mise(s) à jour en attente")))
        .arg(plan.nombreTables())
        .arg(traduire(QStringLiteral("table(s)")))
        .arg(plan.nombreColonnes())
        .arg(traduire(QStringLiteral("colonne(s)")));
}

QString texteEtapeSchema(const EtapeSynchronisation& etape)
{
    // The label goes in last: if its text holds something like "%1", no later arg is left to
    // replace it. A translation of the pattern has to keep the three markers.
    QString texte = traduire(QStringLiteral("Étape %1 sur %2 : %3")).arg(etape.indice).arg(etape.total).arg(etape.libelle);
    // Tests that a count is there, not its value: a finished step that wrote 0 rows still shows
    // "(0 ligne(s))". The default locale groups the digits.
    if (etape.lignes)
        texte += QStringLiteral(" (%1 %2)").arg(QLocale().toString(*etape.lignes), traduire(QStringLiteral("ligne(s)")));
    return texte;
}

QString texteConfirmationSchema(const PlanSchema& plan)
{
    const QString nombre = QString::number(plan.modifications.size()) + QLatin1Char(' ');
    // The promise that nothing is modified holds only for a plan that rebuilds no totals, so the
    // other case has its own sentence.
    if (!reconstruitDesTotaux(plan))
        return nombre + traduire(QStringLiteral("modification(s) vont être ajoutées. Rien n'est supprimé ni modifié."));
    return nombre + traduire(QStringLiteral("modification(s) vont être appliquées. Les totaux calculés (cumuls des ventes, des mouvements, "
                                            "des pièces) sont reconstruits à partir des lignes : rien de ce qui a été saisi n'est perdu."));
}

QString lignesPlanSchema(const PlanSchema& plan, int max)
{
    QStringList lignes;
    const qsizetype n = plan.modifications.size();
    // Stops at whichever comes first, the end of the plan or max. With 203 changes and max at 200,
    // 200 labels are listed and the last line says "… 3 autres"; an empty plan gives an empty
    // text.
    for (qsizetype i = 0; i < n && i < max; ++i)
        lignes << QStringLiteral("• ") + plan.modifications.at(i).libelle;
    if (n > max)
        lignes << QStringLiteral("… %1 %2").arg(n - max).arg(traduire(QStringLiteral("autres")));
    return lignes.join(QLatin1Char('\n'));
}

// base is kept by reference and must outlive the screen. The widget pointers have no initial
// value, so nothing may call actualiser before they have all been created.
EcranSynchronisationSchema::EcranSynchronisationSchema(BaseDonnees& base, QWidget* parent)
    : QWidget(parent), base_(base), service_(base)
{
    setObjectName(QStringLiteral("ecranSynchronisationSchema"));
    // Read once: a change of user or of rights while the screen is open has no effect until the
    // screen is built again.
    autorise_ = peutSynchroniserSchema(EtatSession::instance().utilisateur());

    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    auto* defilement = new QScrollArea(this);
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    racine->addWidget(defilement);
    auto* page = new QWidget(defilement);
    defilement->setWidget(page);
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(20, 16, 20, 16);
    col->setSpacing(10);

    auto* titre = new QLabel(traduire(QStringLiteral("Synchronisation de la base de données")), page);
    definirRoleTexte(titre, "titre");
    col->addWidget(titre);
    auto* explication = new QLabel(
        traduire(QStringLiteral("Vérifiez si cette base (nouvelle ou déjà installée) est à jour par rapport à la dernière version de "
                                "l'application - tables ou colonnes manquantes détectées automatiquement. Rien de ce qui a été "
                                "saisi n'est supprimé : les éléments manquants sont ajoutés, et les totaux calculés sont "
                                "reconstruits à partir des lignes.")),
        page);
    explication->setWordWrap(true);
    definirRoleTexte(explication, "secondaire");
    col->addWidget(explication);

    auto* rang = new QHBoxLayout();
    rang->setSpacing(10);
    verifier_ = new QPushButton(iconeKit(IconeKit::Actualiser, Qt::white), traduire(QStringLiteral("Vérifier les mises à jour")), page);
    verifier_->setObjectName(QStringLiteral("verifier"));
    definirRoleBouton(verifier_, RoleBouton::Plein);
    synchroniser_ = new QPushButton(iconeKit(IconeKit::Base), traduire(QStringLiteral("Synchroniser maintenant")), page);
    synchroniser_->setObjectName(QStringLiteral("synchroniser"));
    definirRoleBouton(synchroniser_, RoleBouton::Tonal);
    progression_ = new QProgressBar(page);
    progression_->setObjectName(QStringLiteral("progression"));
    // A range of 0 to 0 makes the bar a moving busy indicator. That is its resting state, used as
    // it is by the check, whose length is unknown; a run sets a real range and puts this one back
    // at its end.
    progression_->setRange(0, 0);
    progression_->setTextVisible(false);
    progression_->setFixedSize(160, 6);
    progression_->hide();
    rang->addWidget(verifier_);
    rang->addWidget(synchroniser_);
    rang->addWidget(progression_);
    rang->addStretch(1);
    col->addLayout(rang);
    etape_ = new QLabel(page);
    etape_->setObjectName(QStringLiteral("etape"));
    etape_->setWordWrap(true);
    // Step labels are shown as they are, so characters such as "<" are not taken for rich text.
    etape_->setTextFormat(Qt::PlainText);
    definirRoleTexte(etape_, "secondaire");
    etape_->hide();
    col->addWidget(etape_);
    connect(verifier_, &QPushButton::clicked, this, &EcranSynchronisationSchema::verifierSchema);
    connect(synchroniser_, &QPushButton::clicked, this, &EcranSynchronisationSchema::synchroniserSchema);

    refus_ = new QLabel(traduire(refusAcces), page);
    refus_->setObjectName(QStringLiteral("refus"));
    definirRoleTexte(refus_, "secondaire");
    // Set here once and not in actualiser, because autorise_ does not change after construction.
    refus_->setVisible(!autorise_);
    col->addWidget(refus_);

    erreurTexte_ = new QLabel(page);
    erreurTexte_->setObjectName(QStringLiteral("erreur"));
    erreurTexte_->setWordWrap(true);
    erreurTexte_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    definirRoleTexte(erreurTexte_, "erreur");
    col->addWidget(erreurTexte_);

    carte_ = new QFrame(page);
    carte_->setObjectName(QStringLiteral("cartePlan"));
    carte_->setProperty("role", QStringLiteral("carte"));
    auto* colCarte = new QVBoxLayout(carte_);
    colCarte->setContentsMargins(16, 14, 16, 14);
    colCarte->setSpacing(8);
    auto* entete = new QHBoxLayout();
    entete->setSpacing(10);
    iconePlan_ = new QLabel(carte_);
    resume_ = new QLabel(carte_);
    resume_->setObjectName(QStringLiteral("resume"));
    definirRoleTexte(resume_, "gras");
    entete->addWidget(iconePlan_);
    entete->addWidget(resume_, 1);
    colCarte->addLayout(entete);
    version_ = new QLabel(carte_);
    version_->setObjectName(QStringLiteral("version"));
    definirRoleTexte(version_, "secondaire");
    colCarte->addWidget(version_);
    separateur_ = new QFrame(carte_);
    separateur_->setProperty("role", QStringLiteral("separateur"));
    colCarte->addWidget(separateur_);
    modifications_ = new QLabel(carte_);
    modifications_->setObjectName(QStringLiteral("modifications"));
    modifications_->setTextFormat(Qt::PlainText);
    modifications_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    modifications_->setWordWrap(true);
    colCarte->addWidget(modifications_);
    col->addWidget(carte_);

    // Sits outside the card, so the errors of a run have their own visibility, whatever the plan
    // shows.
    erreursExecution_ = new QLabel(page);
    erreursExecution_->setObjectName(QStringLiteral("erreursExecution"));
    erreursExecution_->setWordWrap(true);
    erreursExecution_->setTextFormat(Qt::PlainText);
    erreursExecution_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    definirRoleTexte(erreursExecution_, "erreur");
    col->addWidget(erreursExecution_);
    col->addStretch(1);

    // Must stay last: it writes to the widgets created above and hides those that have nothing to
    // show yet.
    actualiser();
}

// Derives what the page shows from autorise_, occupe_, plan_, erreur_ and resultat_, and changes
// none of them. It can be called again at no risk to the state, but it has to be called after a
// change for the change to be seen.
void EcranSynchronisationSchema::actualiser()
{
    verifier_->setEnabled(autorise_ && !occupe_);
    // A run needs a plan that still holds changes, so the button stays disabled until a check has
    // found some. plan_ is tested before it is read.
    synchroniser_->setEnabled(autorise_ && !occupe_ && plan_ && !plan_->estAJour());
    progression_->setVisible(occupe_);
    // Depends on the label's own text, so that text must be set or cleared before this call.
    // During a check it is empty and the label stays hidden.
    etape_->setVisible(occupe_ && !etape_->text().isEmpty());
    erreurTexte_->setVisible(erreur_.has_value());
    erreurTexte_->setText(erreur_.value_or(QString()));
    carte_->setVisible(plan_.has_value());
    if (plan_) {
        const bool aJour = plan_->estAJour();
        iconePlan_->setPixmap(aJour ? iconeKit(IconeKit::Valide, couleurSucces()).pixmap(26, 26)
                                    : iconeKit(IconeKit::Avertissement, couleurAvertissement()).pixmap(26, 26));
        resume_->setText(resumePlanSchema(*plan_));
        version_->setText(traduire(QStringLiteral("Version de référence")) + QStringLiteral(" : ") + plan_->version);
        separateur_->setVisible(!aJour);
        modifications_->setVisible(!aJour);
        modifications_->setText(aJour ? QString() : lignesPlanSchema(*plan_));
    }
    // resultat_ is replaced only by the next run that returns a result. The check that follows a
    // run leaves it alone, so the errors stay listed beside the new plan.
    const bool erreursRun = resultat_ && !resultat_->erreurs.isEmpty();
    erreursExecution_->setVisible(erreursRun);
    erreursExecution_->setText(erreursRun ? resultat_->erreurs.join(QLatin1Char('\n')) : QString());
}

// The one place that changes occupe_. As it redraws at once, callers set plan_, erreur_ or
// resultat_ before calling it.
void EcranSynchronisationSchema::definirOccupe(bool occupe)
{
    occupe_ = occupe;
    actualiser();
}

void EcranSynchronisationSchema::verifierSchema()
{
    // The button is disabled in these cases too, but the method is public and is also called at
    // the end of a run.
    if (!autorise_ || occupe_)
        return;
    // Cleared before the redraw below, so an old error disappears as soon as the new check starts.
    erreur_.reset();
    definirOccupe(true);
    // The job works on its own copy, and the screen's members are touched only in the two
    // callbacks.
    ServiceSchema service = service_;
    executerAsync(
        this,
        [service]() mutable { return service.comparer(); },
        [this](PlanSchema plan) {
            plan_ = std::move(plan);
            definirOccupe(false);
        },
        [this](std::exception_ptr e) {
            // plan_ is left as it was: after a failed check the card still shows the last plan
            // that was read, under the error.
            erreur_ = QStringLiteral("Vérification impossible : ") + texteErreur(e);
            definirOccupe(false);
        });
}

// Does not run anything itself: it opens the dialog and returns at once, or returns null when
// there is nothing to confirm. appliquer starts from the dialog's answer.
DialogueAlerte* EcranSynchronisationSchema::synchroniserSchema()
{
    if (!autorise_ || occupe_ || !plan_ || plan_->estAJour())
        return nullptr;
    // Used only to propose the current account name; with no connection settings the field starts
    // empty.
    const std::optional<ParametresConnexion> connexion = base_.parametres();

    // The parent is the window, not this screen, so the dialog can outlive the screen.
    auto* dialogue = new DialogueAlerte(window());
    dialogue->setObjectName(QStringLiteral("dialogueSynchronisation"));
    // The dialog is destroyed once closed, so the returned pointer must not be kept beyond that.
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->definirIcone(iconeKit(IconeKit::Base, paletteCorvelle().primaire), 34);
    dialogue->definirTitre(traduire(QStringLiteral("Synchroniser la base de données")));
    auto* contenu = new QWidget();
    contenu->setMinimumWidth(460);
    auto* col = new QVBoxLayout(contenu);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto* nombre = new QLabel(texteConfirmationSchema(*plan_), contenu);
    nombre->setObjectName(QStringLiteral("confirmation"));
    nombre->setWordWrap(true);
    auto* avertissement = new QLabel(traduire(QStringLiteral("Faites une sauvegarde avant de continuer (menu Sauvegardes).")), contenu);
    avertissement->setWordWrap(true);
    definirRoleTexte(avertissement, "gras");
    auto* note = new QLabel(traduire(QStringLiteral(
                                "Le compte habituel de l'application n'a pas forcément le droit de modifier la structure : indiquez "
                                "un compte MySQL autorisé (CREATE, ALTER, DROP, INDEX, REFERENCES, TRIGGER, LOCK TABLES). Il n'est pas mémorisé.")),
                            contenu);
    note->setWordWrap(true);
    definirRoleTexte(note, "petit");
    auto* libelleCompte = new QLabel(traduire(QStringLiteral("Compte MySQL")), contenu);
    auto* compte = new QLineEdit(connexion ? connexion->user : QString(), contenu);
    compte->setObjectName(QStringLiteral("compte"));
    libelleCompte->setBuddy(compte);
    auto* libelleMotDePasse = new QLabel(traduire(QStringLiteral("Mot de passe")), contenu);
    auto* motDePasse = new QLineEdit(contenu);
    motDePasse->setObjectName(QStringLiteral("motDePasse"));
    motDePasse->setEchoMode(QLineEdit::Password);
    libelleMotDePasse->setBuddy(motDePasse);
    col->addWidget(nombre);
    col->addWidget(avertissement);
    col->addWidget(note);
    col->addSpacing(4);
    col->addWidget(libelleCompte);
    col->addWidget(compte);
    col->addWidget(libelleMotDePasse);
    col->addWidget(motDePasse);
    dialogue->definirContenu(contenu);

    auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")));
    annuler->setObjectName(QStringLiteral("annuler"));
    definirRoleBouton(annuler, RoleBouton::Contour);
    auto* confirmer = new QPushButton(traduire(QStringLiteral("Synchroniser maintenant")));
    confirmer->setObjectName(QStringLiteral("confirmer"));
    definirRoleBouton(confirmer, RoleBouton::Plein);
    dialogue->definirActions({annuler, confirmer});
    connect(annuler, &QPushButton::clicked, dialogue, &QDialog::reject);
    connect(confirmer, &QPushButton::clicked, dialogue, &QDialog::accept);

    // Becomes null if the screen is destroyed while the dialog is open, and the answer is then
    // dropped.
    QPointer<EcranSynchronisationSchema> garde(this);
    // The dialog is the context because the two fields live in it. finished comes for a refusal as
    // well as an acceptance, so the fields are emptied in both cases.
    connect(dialogue, &QDialog::finished, dialogue, [garde, compte, motDePasse](int reponse) {
        // Both texts are copied before the fields are cleared, otherwise the run would get empty
        // strings. Only the account name is trimmed: spaces may be part of a password.
        const QString nom = compte->text().trimmed();
        const QString secret = motDePasse->text();
        // The typed password lives no longer than the run.
        motDePasse->clear();
        compte->clear();
        if (reponse == QDialog::Accepted && garde)
            garde->appliquer(nom, secret);
    });
    // open() does not wait for the answer. The focus goes to the password, since the account is
    // usually filled in already.
    dialogue->open();
    motDePasse->setFocus();
    return dialogue;
}

// Starts the run once the dialog is accepted. The connection, the plan and occupe_ are tested
// again here because the dialog did not block the program and they may have changed since it
// opened.
void EcranSynchronisationSchema::appliquer(const QString& compte, const QString& motDePasse)
{
    const std::optional<ParametresConnexion> connexion = base_.parametres();
    if (!connexion || !plan_ || occupe_)
        return;
    // Only the account and password differ from the application's connection; the other settings
    // are reused. The change is made on a copy, so the application's own settings stay as they
    // are.
    ParametresConnexion p = *connexion;
    p.user = compte;
    p.password = motDePasse;
    // plan, p and service are copied into the job, so the worker reads no member of the screen.
    const PlanSchema plan = *plan_;
    ServiceSchema service = service_;
    etape_->clear();
    // A first estimate from the number of changes. The total reported by the first step shown
    // replaces it.
    progression_->setRange(0, int(plan.modifications.size()));
    progression_->setValue(0);
    // Comes after the label is cleared and the bar reset, so the redraw shows neither the step nor
    // the value of an earlier run.
    definirOccupe(true);
    // Called on the worker: keep the latest step and post one update to the UI thread at a time.
    struct Relais {
        QMutex mutex;
        EtapeSynchronisation derniere;
        bool enAttente = false;
    };
    // Shared by the callback and the posted updates, so it lives until the last of them is gone,
    // even after this method has returned.
    auto relais = std::make_shared<Relais>();
    QPointer<EcranSynchronisationSchema> garde(this);
    // Steps may come faster than the UI thread can draw them. If steps 4, 5 and 6 arrive before it
    // gets its turn, step 4 posts an update, 5 and 6 only replace derniere, and the screen goes
    // straight to 6.
    SuiviSynchronisation suivi = [relais, garde](const EtapeSynchronisation& e) {
        {
            QMutexLocker verrou(&relais->mutex);
            relais->derniere = e;
            if (relais->enAttente)
                return;
            relais->enAttente = true;
        }
        // Posted after the lock is released, so the lock is held only for the short copy and flag
        // change.
        executerSurFilUi([relais, garde] {
            EtapeSynchronisation derniere;
            {
                // The copy and the flag change share one lock. If the flag were cleared later, a
                // step stored in between would find an update pending and post none, and might
                // never be shown.
                QMutexLocker verrou(&relais->mutex);
                derniere = relais->derniere;
                relais->enAttente = false;
            }
            // Tested on the UI thread, where the screen lives, and outside the lock, so the worker
            // does not wait for the drawing.
            if (garde)
                garde->afficherEtape(derniere);
        });
    };
    executerAsync(
        this,
        [service, plan, p, suivi]() mutable { return service.appliquer(plan, p, suivi); },
        [this](ResultatSynchronisation r) {
            // Back to the busy indicator, which the check started below uses.
            progression_->setRange(0, 0);
            etape_->clear();
            resultat_ = std::move(r);
            // A run that stopped on an error still arrives here, with its errors in the result.
            // The toast names the first; the redraw lists them all.
            if (!resultat_->erreurs.isEmpty())
                afficherMessageSchema(this, QStringLiteral("Synchronisation interrompue : ") + resultat_->erreurs.first(), true);
            else
                afficherMessageSchema(this, QString::number(resultat_->appliquees) + QStringLiteral(" modification(s) appliquée(s)."));
            // Must come before verifierSchema, which returns at once while occupe_ is true.
            definirOccupe(false);
            verifierSchema();
            // The new check has only been started, so a receiver should not count on plan() being
            // up to date yet.
            if (resultat_->erreurs.isEmpty())
                Q_EMIT synchronisee();
        },
        [this](std::exception_ptr e) {
            QString texte;
            // The type decides the text: an ErreurMetier shows its own message, other exceptions
            // get a prefix. Its catch comes before the general one so that the general one cannot
            // take it first.
            try {
                std::rethrow_exception(e);
            } catch (const ErreurMetier& m) {
                texte = m.message();
            } catch (const std::exception& x) {
                texte = QStringLiteral("Échec de la synchronisation : ") + QString::fromUtf8(x.what());
            } catch (...) {
                texte = QStringLiteral("Échec de la synchronisation : erreur inconnue");
            }
            progression_->setRange(0, 0);
            etape_->clear();
            afficherMessageSchema(this, texte, true);
            // No new check follows here: plan_ and resultat_ keep what they held before the run.
            definirOccupe(false);
        });
}

void EcranSynchronisationSchema::afficherEtape(const EtapeSynchronisation& etape)
{
    // An update may be delivered once the run is over; drawing it would bring back a step on an
    // idle page.
    if (!occupe_)
        return;
    progression_->setRange(0, etape.total);
    // A step counts as done once it reports its rows or the next one starts.
    progression_->setValue(etape.lignes ? etape.indice : etape.indice - 1);
    etape_->setText(texteEtapeSchema(etape));
    // The label was hidden while empty; this call shows it now that it has a text.
    actualiser();
}

QString EcranSynchronisationSchema::texteEtape() const { return etape_->text(); }
