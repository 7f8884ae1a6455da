/*
 * Shows the groups as tiles and runs their creation, edit and deletion. charger() reads them
 * asynchronously and leaves either groupes_ or erreur_ behind; afficher() turns that state into
 * one of three pages: waiting, error or list. Edits and deletions gather their input in a dialog,
 * then pass through executerEtRecharger(), whose callback starts a new read instead of patching
 * groupes_. The service is held by a shared pointer that each asynchronous closure copies, so the
 * work does not depend on the screen staying alive.
 */
#include "admin/ecrans/ecran_groupes.h"

#include "admin/ecrans/dialogue_groupe.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/icones_kit.h"
#include "core/donnees/executer_action.h"
#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "kit/composants/pages_etat.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "core/session/utilisateur_connecte.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/liste_paginee.h"
#include "kit/composants/style_application.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// A missing and an empty description are treated alike, so that the line never starts with a
// separator. The description stays outside traduire(), being the user's own text.
QString sousTitreGroupe(const LigneGroupe& g)
{
    QString t;
    if (g.description && !g.description->isEmpty())
        t = *g.description + QStringLiteral("  •  ");
    return t + traduire(QStringLiteral("%1 droit(s)  •  %2 utilisateur(s)").arg(g.permissions.size()).arg(g.nb));
}

EcranGroupes::EcranGroupes(BaseDonnees& base, QWidget* parent)
    : QWidget(parent), service_(std::make_shared<ServiceGroupes>(base))
{
    setObjectName(QStringLiteral("ecranGroupes"));
    // Read once for the life of the screen; the tiles built later rely on these two values.
    peutModifier_ = aLeDroitCourant(QStringLiteral("groups.edit"));
    peutSupprimer_ = aLeDroitCourant(QStringLiteral("groups.delete"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 12, 16, 12);
    col->setSpacing(10);
    auto* rang = new QHBoxLayout();
    rang->addStretch(1);
    nouveau_ = new QPushButton(iconeKit(IconeKit::GroupeAjout, Qt::white), traduire(QStringLiteral("Nouveau groupe")), this);
    nouveau_->setObjectName(QStringLiteral("nouveau"));
    definirRoleBouton(nouveau_, RoleBouton::Plein);
    nouveau_->setEnabled(aLeDroitCourant(QStringLiteral("groups.create")));
    connect(nouveau_, &QPushButton::clicked, this, [this] { editerGroupe(std::nullopt); });
    rang->addWidget(nouveau_);
    col->addLayout(rang);

    // The order of insertion fixes the indexes afficher() uses: 0 waiting, 1 error, 2 the card
    // with the list.
    pile_ = new QStackedWidget(this);
    pile_->addWidget(creerPageAttente(pile_));
    erreurTexte_ = creerTexteErreurCentre(pile_, QStringLiteral("erreur"));
    pile_->addWidget(erreurTexte_);
    auto* carte = new QFrame(pile_);
    carte->setProperty("role", QStringLiteral("carte"));
    auto* colCarte = new QVBoxLayout(carte);
    colCarte->setContentsMargins(1, 1, 1, 1);
    liste_ = new ListePaginee(carte);
    liste_->setObjectName(QStringLiteral("listeGroupes"));
    colCarte->addWidget(liste_);
    pile_->addWidget(carte);
    col->addWidget(pile_, 1);
    afficher();
    // The screen starts its first load itself.
    charger();
}

// Raises chargement_ before the read, so a reload also goes through the waiting page. The two
// callbacks lower it again before calling afficher(), which would otherwise stay on that page.
void EcranGroupes::charger()
{
    chargement_ = true;
    afficher();
    const std::shared_ptr<ServiceGroupes> service = service_;
    executerAsync(
        this, [service] { return service->lister(); },
        [this](QList<LigneGroupe> groupes) {
            groupes_ = std::move(groupes);
            // Without this reset, the error of an earlier load would keep hiding the list, as
            // afficher() tests it first.
            erreur_.reset();
            chargement_ = false;
            afficher();
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            erreur_ = traduire(QStringLiteral("Lecture impossible : ") + texteErreur(e));
            chargement_ = false;
            afficher();
            // Emitted after a failure too: the signal says that the load has ended, not that it
            // succeeded. groupes_ then still holds the previous read.
            Q_EMIT charge();
        });
}

// Loading takes precedence over an error, and an error over the list. An error left by the
// previous load is thus hidden while a new one runs.
void EcranGroupes::afficher()
{
    if (chargement_) {
        pile_->setCurrentIndex(0);
        return;
    }
    if (erreur_) {
        erreurTexte_->setText(traduire(*erreur_));
        pile_->setCurrentIndex(1);
        return;
    }
    pile_->setCurrentIndex(2);
    // The builder finds its group by position in groupes_, so the count given here has to match
    // that list. charger() replaces groupes_ and calls afficher() straight after.
    liste_->definir(int(groupes_.size()), [this](int i) { return construireTuile(i); }, 50, [](int) {
        auto* trait = new QFrame();
        trait->setProperty("role", QStringLiteral("separateurLigne"));
        return trait;
    });
}

QWidget* EcranGroupes::construireTuile(int index)
{
    // value() gives a default group for an index out of range instead of failing. The copy is what
    // the buttons capture, so a click acts on the group drawn on the tile even if groupes_ has
    // been replaced since.
    const LigneGroupe g = groupes_.value(index);
    const bool systeme = estNomGroupeSysteme(g.name);
    auto* tuile = new QFrame();
    tuile->setProperty("role", QStringLiteral("ligneListe"));
    tuile->setObjectName(QStringLiteral("groupe"));
    auto* rang = new QHBoxLayout(tuile);
    rang->setContentsMargins(14, 8, 10, 8);
    rang->setSpacing(12);
    auto* icone = new QLabel(tuile);
    icone->setObjectName(systeme ? QStringLiteral("bouclier") : QStringLiteral("icone"));
    icone->setPixmap(systeme ? iconeKit(IconeKit::Bouclier, paletteCorvelle().primaire).pixmap(24, 24) : iconeKit(IconeKit::Groupe).pixmap(24, 24));
    rang->addWidget(icone);
    auto* textes = new QVBoxLayout();
    textes->setSpacing(1);
    auto* titre = new QLabel(g.name, tuile);
    titre->setObjectName(QStringLiteral("titre"));
    auto* sousTitre = new QLabel(sousTitreGroupe(g), tuile);
    sousTitre->setObjectName(QStringLiteral("sousTitre"));
    definirRoleTexte(sousTitre, "petit");
    textes->addWidget(titre);
    textes->addWidget(sousTitre);
    rang->addLayout(textes, 1);
    auto* modifier = new QToolButton(tuile);
    modifier->setObjectName(QStringLiteral("modifier"));
    modifier->setIcon(iconeKit(IconeKit::Modifier));
    modifier->setToolTip(traduire(QStringLiteral("Modifier")));
    modifier->setAutoRaise(true);
    // Depends on the right alone: this screen lets a system group be opened for edit, while its
    // deletion is ruled out below.
    modifier->setEnabled(peutModifier_);
    connect(modifier, &QToolButton::clicked, this, [this, g] { editerGroupe(g); });
    // Without the right, or for a system group, the button receives an empty function, so this
    // tile offers no way to confirmerSuppression().
    auto* supprimer = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, couleurErreur()), QStringLiteral("Supprimer"),
                                              peutSupprimer_ && !systeme
                                                  ? std::function<void()>([this, g] { confirmerSuppression(g); })
                                                  : std::function<void()>(),
                                              tuile);
    supprimer->setObjectName(QStringLiteral("supprimer"));
    supprimer->setAutoRaise(true);
    rang->addWidget(modifier);
    rang->addWidget(supprimer);
    return tuile;
}

// The reload ignores the flag passed to the callback, so the list is read again whatever that flag
// says.
void EcranGroupes::executerEtRecharger(std::function<QString()> action)
{
    executerAction(this, std::move(action), [this](bool) { charger(); });
}

// Works in three stages: read the catalogue of rights, open the dialog on it, then save once the
// dialog is accepted. An empty ligne means creation.
void EcranGroupes::editerGroupe(const std::optional<LigneGroupe>& ligne)
{
    const std::shared_ptr<ServiceGroupes> service = service_;
    // Taken while the screen is at hand, so that the failure callback can show its message without
    // using this.
    const MessagerToast messager = MessagerToast::depuisContexte(this);
    executerAsync(
        this, [service] { return service->chargerCatalogueDroits(); },
        [this, ligne](const CatalogueDroits& catalogue) {
            auto* dialogue = new DialogueGroupe(catalogue, ligne, window());
            QPointer<EcranGroupes> garde(this);
            // The dialog belongs to the window and not to this screen, hence the guard. A result
            // other than Accepted drops the input.
            connect(dialogue, &QDialog::finished, this, [garde, dialogue](int reponse) {
                if (!garde || reponse != QDialog::Accepted)
                    return;
                const std::shared_ptr<ServiceGroupes> service = garde->service_;
                // The fields are copied out now because the action may run when the dialog no
                // longer exists.
                const QString nom = dialogue->nom();
                const QString description = dialogue->description();
                const QStringList droits = dialogue->droits();
                const std::optional<LigneGroupe> l = dialogue->ligne();
                garde->executerEtRecharger([service, nom, description, droits, l] {
                    // The row the dialog was opened with decides: present, it is modified; absent,
                    // a group is created.
                    return l ? service->modifier(*l, nom, description, droits) : service->creer(nom, description, droits);
                });
            });
            // open() returns at once, so dialogueOuvert hands over a dialog that is already shown
            // and still waiting for its answer.
            dialogue->open();
            Q_EMIT dialogueOuvert(dialogue);
        },
        [messager](std::exception_ptr e) {
            messager.afficher({QStringLiteral("Catalogue des droits illisible : ") + texteErreur(e), messager.couleurErreur()});
        });
}

// Nothing is deleted until the dialog is accepted. The row is captured by value, since the
// caller's reference may be gone by then. The group's name is inserted untranslated, as in
// "Supprimer le groupe « Comptables » ?".
DialogueAlerte* EcranGroupes::confirmerSuppression(const LigneGroupe& ligne)
{
    auto* dialogue = construireQuestionSuppression(
        window(), QStringLiteral("Supprimer le groupe"),
        QStringLiteral("%1 « %2 » ?").arg(traduire(QStringLiteral("Supprimer le groupe")), ligne.name));
    const std::shared_ptr<ServiceGroupes> service = service_;
    connect(dialogue, &QDialog::accepted, this, [this, service, ligne] {
        executerEtRecharger([service, ligne] { return service->supprimer(ligne); });
    });
    dialogue->open();
    return dialogue;
}
