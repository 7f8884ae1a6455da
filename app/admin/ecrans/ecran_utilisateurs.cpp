/*
 * Lists the users one page at a time with a search, and offers creation, editing, password reset
 * and deletion. charger takes the page number and the search text on the UI thread and gives the
 * list a loader; the loader reads the page and leaves it in the shared Page, and appliquerPage
 * copies it into lignes_ and total_ once the list reports success. The row buttons, the export and
 * the pagination work from those two copies. A mutex and a load number in Page keep a slow old
 * load from replacing a newer one. The changes run on copies of the service and reload the page
 * afterwards.
 */
#include "admin/ecrans/ecran_utilisateurs.h"

#include "admin/ecrans/dialogue_mot_de_passe_temporaire.h"
#include "admin/ecrans/dialogue_utilisateur.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/icones_kit.h"
#include "core/donnees/executer_action.h"
#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/session/utilisateur_connecte.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/liste_standard.h"
#include "kit/composants/style_application.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// The page read by the latest load, handed from the worker.
struct EcranUtilisateurs::Page {
    // Guards the three fields below, which are used by the loaders and by the UI thread.
    QMutex mutex;
    PageUtilisateurs page;
    // Number given to the latest load asked for; the first load gets 1.
    quint64 demandes = 0;
    // Number of the load whose page is stored, 0 while there is none.
    quint64 ecrit = 0;
};

namespace {

// The order is shared with cellulesUtilisateur, with the widths in the constructor and with the
// column picked there by its index 5, the profile. Moving a title means moving all of them.
const QStringList titres = {QStringLiteral("Nom"),       QStringLiteral("Prénom"), QStringLiteral("Identifiant"),
                            QStringLiteral("Email"),     QStringLiteral("Téléphone"), QStringLiteral("Profil"),
                            QStringLiteral("Groupe"),    QStringLiteral("Statut")};

} // namespace

QStringList cellulesUtilisateur(const LigneUtilisateur& l)
{
    // Missing values become empty cells, so a row has one cell for each title. Only the status
    // "ac" reads as active; anything else is shown as inactive.
    return {l.name,
            l.prenom.value_or(QString()),
            l.username.value_or(QString()),
            l.email.value_or(QString()),
            l.telephone.value_or(QString()),
            l.profile.value_or(QString()),
            l.groupe_nom.value_or(QString()),
            traduire(l.statut == QLatin1String("ac") ? QStringLiteral("Actif") : QStringLiteral("Inactif"))};
}

QString nomCompletUtilisateur(const LigneUtilisateur& l)
{
    // The trim removes the space left in front when there is no first name: " Kouassi" becomes
    // "Kouassi".
    return (l.prenom.value_or(QString()) + QLatin1Char(' ') + l.name).trimmed();
}

// Builds the page and starts the first load. charger reads the search field and the list, so it
// has to come after both are created.
EcranUtilisateurs::EcranUtilisateurs(BaseDonnees& base, QWidget* parent, int coutHachage)
    : QWidget(parent), service_(base, coutHachage), partage_(std::make_shared<Page>()), delai_(new QTimer(this))
{
    setObjectName(QStringLiteral("ecranUtilisateurs"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 8);
    col->setSpacing(0);
    QList<ColonneListe> colonnes;
    // One width per title: the loop runs over the titles, so a title added without a width would
    // read past the end of this array.
    const int largeurs[] = {2, 2, 2, 3, 2, 2, 2, 1};
    for (qsizetype i = 0; i < titres.size(); ++i)
        colonnes.append({titres.at(i), largeurs[i]});
    // The stored profile code shows as its label.
    colonnes[5].libelles = {{profilSuperAdmin, QStringLiteral("Super administrateur")}};
    liste_ = new ListeStandard(QStringLiteral("Utilisateurs"), colonnes,
                               QStringLiteral("Filtrer… ex. kouassi  statut:actif  -inactif"), this);
    liste_->setObjectName(QStringLiteral("listeUtilisateurs"));
    // The same constant as in nombrePages, so the list and the page count agree on the size of a
    // page.
    liste_->definirTaillePage(ServiceUtilisateurs::lignesParPage);
    liste_->definirTexteVide(QStringLiteral("Aucun utilisateur."));
    col->addWidget(liste_, 1);

    recherche_ = new QLineEdit();
    recherche_->setObjectName(QStringLiteral("recherche"));
    recherche_->setPlaceholderText(traduire(QStringLiteral("Nom, identifiant, e-mail, groupe")));
    recherche_->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    recherche_->setClearButtonEnabled(true);
    recherche_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    liste_->ajouterFiltre(recherche_);
    // Each change of the text restarts the timer, so typing "kouassi" quickly causes one load
    // after the pause, not seven.
    delai_->setSingleShot(true);
    delai_->setInterval(delaiRechercheMs);
    connect(recherche_, &QLineEdit::textChanged, delai_, qOverload<>(&QTimer::start));
    connect(delai_, &QTimer::timeout, this, [this] {
        // A new search may have fewer pages than the one before, so it starts again from the
        // first.
        page_ = 0;
        charger();
    });

    // The export holds every row of the loaded page, whatever the filter shows.
    liste_->boutonExport()->hide();
    // The table is built when the button asks for it, from the rows loaded at that time.
    auto* exporter = new BoutonExport([this] { return tableauExport(); });
    exporter->setObjectName(QStringLiteral("exporter"));
    liste_->ajouterAction(exporter);
    nouveau_ = new QPushButton(iconeKit(IconeKit::PersonneAjout, Qt::white), traduire(QStringLiteral("Nouvel utilisateur")));
    nouveau_->setObjectName(QStringLiteral("nouveau"));
    definirRoleBouton(nouveau_, RoleBouton::Plein);
    nouveau_->setEnabled(aLeDroitCourant(QStringLiteral("users.create")));
    connect(nouveau_, &QPushButton::clicked, this, [this] { editerUtilisateur(std::nullopt); });
    liste_->ajouterAction(nouveau_);

    auto* rangPagination = new QHBoxLayout();
    rangPagination->setContentsMargins(16, 0, 16, 0);
    rangPagination->addStretch(1);
    pagination_ = new QLabel(this);
    pagination_->setObjectName(QStringLiteral("pagination"));
    definirRoleTexte(pagination_, "secondaire");
    precedente_ = new QToolButton(this);
    precedente_->setObjectName(QStringLiteral("precedente"));
    precedente_->setIcon(iconeKit(IconeKit::Precedent));
    precedente_->setAutoRaise(true);
    suivante_ = new QToolButton(this);
    suivante_->setObjectName(QStringLiteral("suivante"));
    suivante_->setIcon(iconeKit(IconeKit::Suivant));
    suivante_->setAutoRaise(true);
    rangPagination->addWidget(pagination_);
    rangPagination->addWidget(precedente_);
    rangPagination->addWidget(suivante_);
    col->addLayout(rangPagination);
    connect(precedente_, &QToolButton::clicked, this, [this] {
        // The test is repeated here, so the page number cannot go below 0 even if the button's
        // state is out of date.
        if (page_ > 0) {
            --page_;
            charger();
        }
    });
    connect(suivante_, &QToolButton::clicked, this, [this] {
        // page_ counts from 0: with 3 pages the last is 2, and 2 + 1 < 3 stops there.
        if (page_ + 1 < nombrePages()) {
            ++page_;
            charger();
        }
    });

    // Read once and copied into the row builder: the rows keep these rights until the screen is
    // built again.
    const bool modifier = aLeDroitCourant(QStringLiteral("users.edit"));
    const bool reinitialiser = aLeDroitCourant(QStringLiteral("users.reinitiliser_mdp"));
    const bool supprimer = aLeDroitCourant(QStringLiteral("users.delete"));
    liste_->definirActionsLigne([this, modifier, reinitialiser, supprimer](const LigneListe& l) {
        // The buttons keep the key, not the row: l is only a reference given for this call.
        const QVariant cle = l.cle;
        auto* editer = new QToolButton();
        editer->setObjectName(QStringLiteral("modifier"));
        editer->setIcon(iconeKit(IconeKit::Modifier));
        editer->setToolTip(traduire(QStringLiteral("Modifier")));
        editer->setAutoRaise(true);
        editer->setEnabled(modifier);
        // The row is looked up at the click, because each load replaces lignes_. If the user is no
        // longer on the page, the click does nothing.
        connect(editer, &QToolButton::clicked, this, [this, cle] {
            if (const LigneUtilisateur* u = ligneDe(cle))
                editerUtilisateur(*u);
        });
        auto* motDePasse = new QToolButton();
        motDePasse->setObjectName(QStringLiteral("reinitialiser"));
        motDePasse->setIcon(iconeKit(IconeKit::Cadenas));
        motDePasse->setToolTip(traduire(QStringLiteral("Réinitialiser le mot de passe")));
        motDePasse->setAutoRaise(true);
        motDePasse->setEnabled(reinitialiser);
        connect(motDePasse, &QToolButton::clicked, this, [this, cle] {
            if (const LigneUtilisateur* u = ligneDe(cle))
                reinitialiserMotDePasse(*u);
        });
        // Without the right the button receives an empty function in place of an action.
        auto* effacer = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, couleurErreur()), QStringLiteral("Supprimer"),
                                                supprimer ? std::function<void()>([this, cle] {
                                                    if (const LigneUtilisateur* u = ligneDe(cle))
                                                        confirmerSuppression(*u);
                                                })
                                                          : std::function<void()>());
        effacer->setObjectName(QStringLiteral("supprimer"));
        effacer->setAutoRaise(true);
        return QList<QWidget*>{editer, motDePasse, effacer};
    });
    connect(liste_, &ListeStandard::chargee, this, &EcranUtilisateurs::appliquerPage);
    // A failed load emits charge too, so whoever waits for the end of a load is told in both
    // cases. lignes_ and total_ then keep their earlier content.
    connect(liste_, &ListeStandard::echecChargement, this, [this] { Q_EMIT charge(); });
    actualiserPagination();
    charger();
}

int EcranUtilisateurs::nombrePages() const
{
    const qint64 parPage = ServiceUtilisateurs::lignesParPage;
    // Rounds up: with 50 rows a page, 101 users give (101 + 49) / 50 = 3 pages. With no user the
    // result is still 1, so the label reads page 1 of 1.
    return int(std::max<qint64>(1, (total_ + parPage - 1) / parPage));
}

// Reads the current page again with the current search. Callers that want another page change
// page_ first.
void EcranUtilisateurs::charger()
{
    ++chargements_;
    // The loader captures values and not the screen, so it never reads a widget or page_ from
    // another thread.
    const int page = page_;
    const QString recherche = recherche_->text();
    ServiceUtilisateurs service = service_;
    const std::shared_ptr<Page> partage = partage_;
    quint64 numero;
    {
        QMutexLocker verrou(&partage->mutex);
        // Taken when the load is asked for, so the numbers follow the order of the requests and
        // not the order in which they finish.
        numero = ++partage->demandes;
    }
    liste_->definirChargeur([service, page, recherche, partage, numero]() mutable {
        // The query runs before the lock is taken, so a slow one does not hold up the UI thread in
        // appliquerPage.
        PageUtilisateurs p = service.listerPage(page, recherche);
        QList<LigneListe> lignes;
        // The cells are made before p is moved into the shared page, after which its rows may no
        // longer be read.
        for (const LigneUtilisateur& l : std::as_const(p.lignes))
            lignes.append({l.id, cellulesUtilisateur(l)});
        QMutexLocker verrou(&partage->mutex);
        // If load 2 ends before load 1, ecrit is 2 and load 1 fails the test, so the newer page
        // stays. Equality passes so that the same loader, run again, can store fresher rows.
        if (numero >= partage->ecrit) {
            partage->ecrit = numero;
            partage->page = std::move(p);
        }
        return lignes;
    });
    liste_->recharger();
}

void EcranUtilisateurs::appliquerPage()
{
    {
        // The block ends the lock before charge is emitted. A slot that called charger would
        // otherwise wait for a mutex its own thread already holds.
        QMutexLocker verrou(&partage_->mutex);
        lignes_ = partage_->page.lignes;
        total_ = partage_->page.total;
    }
    actualiserPagination();
    Q_EMIT charge();
}

void EcranUtilisateurs::actualiserPagination()
{
    // page_ counts from 0, the label from 1.
    pagination_->setText(traduire(
        QStringLiteral("%1 utilisateur(s) — page %2 / %3").arg(total_).arg(page_ + 1).arg(nombrePages())));
    precedente_->setEnabled(page_ > 0);
    suivante_->setEnabled(page_ + 1 < nombrePages());
}

// Returns a pointer into lignes_, good only until the next load is applied; callers use it at once
// and do not keep it. Null when the key is not on the loaded page.
const LigneUtilisateur* EcranUtilisateurs::ligneDe(const QVariant& cle) const
{
    for (const LigneUtilisateur& l : lignes_) {
        if (QVariant(l.id) == cle)
            return &l;
    }
    return nullptr;
}

TableauExport EcranUtilisateurs::tableauExport() const
{
    TableauExport t;
    t.titre = traduire(QStringLiteral("Utilisateurs"));
    for (const QString& titre : titres)
        t.entetes << traduire(titre);
    for (const LigneUtilisateur& l : lignes_) {
        QVariantList ligne;
        // Uses the same cells as the list, so the export has its texts in the order of the
        // headings.
        for (const QString& c : cellulesUtilisateur(l))
            ligne << c;
        t.lignes << ligne;
    }
    return t;
}

void EcranUtilisateurs::executerEtRecharger(std::function<QString()> action)
{
    // The outcome is ignored on purpose of the reload: after a failure the page is read again as
    // well, and shows what the database holds.
    executerAction(this, std::move(action), [this](bool) { charger(); });
}

// With no row given it creates a user, otherwise it edits that one. The groups are read first, and
// the dialog is built only once they have arrived; if reading them fails, a toast is shown and no
// dialog opens.
void EcranUtilisateurs::editerUtilisateur(const std::optional<LigneUtilisateur>& ligne)
{
    ServiceUtilisateurs service = service_;
    // Taken now and copied into the error callback, which therefore does not need the screen.
    const MessagerToast messager = MessagerToast::depuisContexte(this);
    executerAsync(
        this, [service]() mutable { return service.listerChoixGroupes(); },
        [this, ligne](const QList<PaireIdLibelle>& groupes) {
            auto* dialogue = new DialogueUtilisateur(ligne, groupes, window());
            // The dialog belongs to the window and may still be open when the screen is gone, so
            // the reload after saving goes through this guard.
            QPointer<EcranUtilisateurs> garde(this);
            ServiceUtilisateurs service = service_;
            dialogue->ouvrirEnregistrement(
                [dialogue, service]() -> std::function<QString()> {
                    const SaisieUtilisateur s = dialogue->saisie();
                    const std::optional<LigneUtilisateur> l = dialogue->ligne();
                    // The row the dialog was opened with decides: present, it is modified; absent,
                    // a user is created.
                    return [service, s, l]() mutable { return l ? service.modifier(*l, s) : service.creer(s); };
                },
                [garde] {
                    if (garde)
                        garde->charger();
                });
            Q_EMIT dialogueOuvert(dialogue);
        },
        [messager](std::exception_ptr e) { messager.afficher({texteErreur(e), messager.couleurErreur()}); });
}

void EcranUtilisateurs::reinitialiserMotDePasse(const LigneUtilisateur& ligne)
{
    ServiceUtilisateurs service = service_;
    const MessagerToast messager = MessagerToast::depuisContexte(this);
    // The name is worked out now, because ligne may refer to a row of lignes_ that a load can
    // replace before the answer comes. The job below copies the row for the same reason.
    const QString nom = nomCompletUtilisateur(ligne);
    executerAsync(
        this, [service, ligne]() mutable { return service.reinitialiserMotDePasse(ligne); },
        [this, nom](const QString& motDePasse) {
            // The service's answer is the password itself, passed straight to the dialog that
            // shows it with the user's name.
            auto* dialogue = new DialogueMotDePasseTemporaire(nom, motDePasse, window());
            dialogue->open();
            Q_EMIT dialogueOuvert(dialogue);
        },
        [messager](std::exception_ptr e) { messager.afficher({texteErreur(e), messager.couleurErreur()}); });
}

// Only asks the question and returns the open dialog; the deletion starts if the user accepts.
DialogueAlerte* EcranUtilisateurs::confirmerSuppression(const LigneUtilisateur& ligne)
{
    auto* dialogue = construireQuestionSuppression(
        window(), QStringLiteral("Supprimer l'utilisateur"),
        QStringLiteral("%1 « %2 » ?").arg(traduire(QStringLiteral("Supprimer")), nomCompletUtilisateur(ligne)));
    ServiceUtilisateurs service = service_;
    // The screen is the context, so the connection ends with it. The row is copied, since the
    // question can stay open while a load replaces lignes_.
    connect(dialogue, &QDialog::accepted, this, [this, service, ligne]() mutable {
        executerEtRecharger([service, ligne]() mutable { return service.supprimer(ligne); });
    });
    dialogue->open();
    return dialogue;
}
