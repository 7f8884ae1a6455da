/*
 * Shows the session journal together with its purge settings and filters. etat_ is the centre: the
 * widgets write the user's input to it, charger() reads the database and stores the outcome there,
 * and afficher() redraws the page from it. Two stacks are nested: pile_ chooses between waiting,
 * error and journal, corps_ between the list and the text for an empty journal. Saving, purging
 * and emptying run through executerAction() on a copy of the service and call charger() when they
 * report back.
 */
#include "admin/ecrans/ecran_journal_session.h"

#include "admin/ecrans/bouton_filtre_date.h"
#include "admin/ecrans/ecran_journal_audit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/icones_kit.h"
#include "core/donnees/async.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/composants/barre_outils_tableau.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/liste_paginee.h"
#include "kit/composants/style_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

EcranJournalSession::EcranJournalSession(BaseDonnees& base, QWidget* parent) : QWidget(parent), service_(base)
{
    setObjectName(QStringLiteral("ecranJournalSession"));
    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    pile_ = new QStackedWidget(this);
    racine->addWidget(pile_);

    // 0: first load, 1: load failure, 2: the journal.
    pile_->addWidget(creerPageAttente(pile_));
    erreur_ = creerTexteErreurCentre(pile_, QStringLiteral("erreur"));
    pile_->addWidget(erreur_);

    auto* page = new QWidget(pile_);
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(16, 12, 16, 12);
    col->setSpacing(10);

    auto* reglages = new QFrame(page);
    reglages->setProperty("role", QStringLiteral("carte"));
    purgeAutomatique_ = new QCheckBox(traduire(QStringLiteral("Purge automatique")));
    purgeAutomatique_->setObjectName(QStringLiteral("purgeAutomatique"));
    // toggled is also emitted when the code changes the box, which is why afficher() blocks the
    // signals around its own change.
    connect(purgeAutomatique_, &QCheckBox::toggled, this, [this](bool oui) { etat_.purgeAutomatique = oui; });
    auto* champJours = new QWidget();
    auto* rangJours = new QHBoxLayout(champJours);
    rangJours->setContentsMargins(0, 0, 0, 0);
    rangJours->setSpacing(6);
    auto* libelleJours = new QLabel(traduire(QStringLiteral("Conserver (jours)")), champJours);
    definirRoleTexte(libelleJours, "secondaire");
    jours_ = new QLineEdit(champJours);
    jours_->setObjectName(QStringLiteral("jours"));
    jours_->setFixedWidth(160);
    // A mere hint to input methods: other characters can still be typed, and the text reaches the
    // service as it stands.
    jours_->setInputMethodHints(Qt::ImhDigitsOnly);
    libelleJours->setBuddy(jours_);
    rangJours->addWidget(libelleJours);
    rangJours->addWidget(jours_);
    // textEdited follows the user's typing and not setText(), so afficher() can fill the field
    // without writing back to etat_.
    connect(jours_, &QLineEdit::textEdited, this, [this](const QString& t) { etat_.champJours = t; });
    auto* enregistrer = new QPushButton(traduire(QStringLiteral("Enregistrer")));
    enregistrer->setObjectName(QStringLiteral("enregistrer"));
    definirRoleBouton(enregistrer, RoleBouton::Plein);
    connect(enregistrer, &QPushButton::clicked, this, &EcranJournalSession::enregistrer);
    // this-> is needed: inside the lambda, purger alone would name the local button being
    // declared, not the method. The same goes for vider below.
    auto* purger = new BoutonContourConfirme(QStringLiteral("Purger maintenant"), [this] { this->purger(); });
    purger->setObjectName(QStringLiteral("purger"));
    auto* vider = new BoutonContourConfirme(QStringLiteral("Vider le journal"), [this] { this->vider(); });
    vider->setObjectName(QStringLiteral("vider"));
    definirDestructif(vider, true);
    auto* rangReglages = new QVBoxLayout(reglages);
    rangReglages->setContentsMargins(16, 10, 16, 10);
    rangReglages->addWidget(new BarreOutilsTableau({purgeAutomatique_, champJours, enregistrer, purger, vider}, 14, reglages));
    col->addWidget(reglages);

    utilisateur_ = new QComboBox();
    utilisateur_->setObjectName(QStringLiteral("utilisateur"));
    connect(utilisateur_, &QComboBox::activated, this, [this](int i) {
        // Index 0 is "Tous" and removes the filter; the other entries carry the user's id.
        etat_.idUtilisateur = i <= 0 ? std::nullopt : std::optional<qint64>(utilisateur_->itemData(i).toLongLong());
        charger();
    });
    du_ = new BoutonFiltreDate(QStringLiteral("Du"), [this](const std::optional<QString>& jour) {
        // As with the user, a change of day searches again; no day is kept as an empty string.
        etat_.du = jour.value_or(QString());
        charger();
    });
    du_->setObjectName(QStringLiteral("du"));
    au_ = new BoutonFiltreDate(QStringLiteral("Au"), [this](const std::optional<QString>& jour) {
        etat_.au = jour.value_or(QString());
        charger();
    });
    au_->setObjectName(QStringLiteral("au"));
    // The sessions are read from etat_ when the function is called, so the export covers what the
    // latest load brought, over all the pages of the list.
    auto* exporter = new BoutonExport([this] { return exporterJournalSession(etat_.sessions); });
    exporter->setObjectName(QStringLiteral("exporter"));
    auto* actualiser = new QPushButton(iconeKit(IconeKit::Actualiser), traduire(QStringLiteral("Actualiser")));
    actualiser->setObjectName(QStringLiteral("actualiser"));
    definirRoleBouton(actualiser, RoleBouton::Texte);
    connect(actualiser, &QPushButton::clicked, this, &EcranJournalSession::charger);
    col->addWidget(new BarreOutilsTableau({champChoixJournal(QStringLiteral("Utilisateur"), utilisateur_, 200), du_, au_,
                                           BarreOutilsTableau::espaceur(), exporter, actualiser},
                                          10, page));
    // Puts "Tous" in the drop-down before the first load has brought any users.
    remplirUtilisateurs();

    // Index 0 is the card with the list, index 1 the text for an empty journal; afficher() relies
    // on this order.
    corps_ = new QStackedWidget(page);
    auto* carte = new QFrame(corps_);
    carte->setProperty("role", QStringLiteral("carte"));
    auto* colCarte = new QVBoxLayout(carte);
    colCarte->setContentsMargins(1, 1, 1, 1);
    liste_ = new ListePaginee(carte);
    liste_->setObjectName(QStringLiteral("listeSessions"));
    colCarte->addWidget(liste_);
    corps_->addWidget(carte);
    auto* vide = new QLabel(traduire(EtatJournalSession::texteVide), corps_);
    vide->setObjectName(QStringLiteral("vide"));
    vide->setAlignment(Qt::AlignCenter);
    definirRoleTexte(vide, "secondaire");
    corps_->addWidget(vide);
    col->addWidget(corps_, 1);
    // Added after the waiting and error pages, which gives the journal index 2.
    pile_->addWidget(page);

    afficher();
    charger();
}

// Leaves the displayed page alone until the result arrives, so a refresh or a change of filter
// does not flash the waiting page. The read works on copies of the service and filters; etat_ is
// touched again in the callbacks.
void EcranJournalSession::charger()
{
    ServiceConsultationJournaux service = service_;
    const FiltresJournalSession filtres = etat_.filtres();
    // Decided before the read and passed along, so that the users are not fetched again with each
    // change of filter once etat_ has them.
    const bool avecUtilisateurs = etat_.utilisateursAVenir();
    executerAsync(
        this, [service, filtres, avecUtilisateurs]() mutable { return service.chargerJournalSession(filtres, avecUtilisateurs); },
        [this](const DonneesJournalSession& d) {
            // The optional is empty when the users were not read; the drop-down is then left as it
            // is instead of being rebuilt.
            const bool nouveauxUtilisateurs = d.utilisateurs.has_value();
            etat_.appliquerDonneesJournalSession(d);
            etat_.marquerChargementTermine();
            if (nouveauxUtilisateurs)
                remplirUtilisateurs();
            afficher();
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            // A failure follows the same path as a success: state first, then the display, then
            // charge(), which therefore announces the end of a load and not its success.
            etat_.memoriserErreurLecture(e);
            etat_.marquerChargementTermine();
            afficher();
            Q_EMIT charge();
        });
}

// Redraws the screen from etat_ alone. While loading or after an error it returns early and leaves
// the widgets of the journal page untouched.
void EcranJournalSession::afficher()
{
    switch (etat_.affichage()) {
    case AffichageJournal::chargement: pile_->setCurrentIndex(0); return;
    case AffichageJournal::erreur:
        erreur_->setText(traduire(etat_.erreur.value_or(QString())));
        pile_->setCurrentIndex(1);
        return;
    // An empty journal uses the same page as a filled one, so the settings and filters stay within
    // reach; corps_ makes the difference further down.
    case AffichageJournal::vide:
    case AffichageJournal::liste: break;
    }
    pile_->setCurrentIndex(2);
    {
        // Keeps the display from writing back to etat_ through the toggled handler.
        const QSignalBlocker bloque(purgeAutomatique_);
        purgeAutomatique_->setChecked(etat_.purgeAutomatique);
    }
    // setText() moves the cursor to the end, so it is skipped when the field already shows the
    // right text, for instance when a load ends while the user is typing.
    if (jours_->text() != etat_.champJours)
        jours_->setText(etat_.champJours);
    corps_->setCurrentIndex(etat_.sessions.isEmpty() ? 1 : 0);
    // The list is redefined even with no session, which removes the rows of the previous load. The
    // builder looks its entry up by position in etat_.sessions, so the count must come from that
    // same list.
    liste_->definir(int(etat_.sessions.size()), [this](int i) { return construireLigne(i); }, EtatJournalSession::lignesParPage,
                    [](int) {
                        auto* trait = new QFrame();
                        trait->setProperty("role", QStringLiteral("separateurLigne"));
                        return trait;
                    });
}

// Builds one row from a copy of the entry. value() gives a default entry for a position out of
// range instead of failing.
QWidget* EcranJournalSession::construireLigne(int index)
{
    const EntreeJournalSession e = etat_.sessions.value(index);
    auto* ligne = new QFrame();
    ligne->setProperty("role", QStringLiteral("ligneListe"));
    ligne->setObjectName(QStringLiteral("session"));
    auto* rang = new QHBoxLayout(ligne);
    rang->setContentsMargins(14, 7, 16, 7);
    rang->setSpacing(12);
    auto* icone = new QLabel(ligne);
    icone->setObjectName(estSessionOuverte(e) ? QStringLiteral("ouverte") : QStringLiteral("fermee"));
    icone->setPixmap(estSessionOuverte(e) ? iconeKit(IconeKit::Pastille, couleurSucces()).pixmap(18, 18)
                                          : iconeKit(IconeKit::Deconnexion).pixmap(20, 20));
    // The two icons differ in size, 18 and 20 pixels; a common width keeps the names aligned from
    // one row to the next.
    icone->setFixedWidth(22);
    rang->addWidget(icone);
    auto* textes = new QVBoxLayout();
    textes->setSpacing(1);
    auto* titre = new QLabel(e.utilisateur, ligne);
    titre->setObjectName(QStringLiteral("titre"));
    auto* sousTitre = new QLabel(sousTitreLigneSession(e), ligne);
    sousTitre->setObjectName(QStringLiteral("sousTitre"));
    definirRoleTexte(sousTitre, "petit");
    textes->addWidget(titre);
    textes->addWidget(sousTitre);
    rang->addLayout(textes, 1);
    auto* duree = new QLabel(formaterDuree(e.dureeSecondes), ligne);
    duree->setObjectName(QStringLiteral("duree"));
    QFont f = duree->font();
    f.setWeight(QFont::DemiBold);
    duree->setFont(f);
    rang->addWidget(duree);
    return ligne;
}

// Rebuilds the choices and finds the selected user again by id, since clear() loses the selection.
// With users 3, 8 and 12 and a filter on 8, courant becomes 2; without a filter it stays 0,
// "Tous".
void EcranJournalSession::remplirUtilisateurs()
{
    const QSignalBlocker bloque(utilisateur_);
    utilisateur_->clear();
    utilisateur_->addItem(traduire(QStringLiteral("Tous")));
    int courant = 0;
    for (const PaireIdLibelle& u : std::as_const(etat_.utilisateurs)) {
        // Long names are cut at 170 pixels to fit the 200 of the drop-down. The cut text is for
        // display alone: the id is stored as the entry's data and the full name goes into the
        // tooltip.
        const QString nom = utilisateur_->fontMetrics().elidedText(u.libelle, Qt::ElideRight, 170);
        utilisateur_->addItem(nom, u.id);
        utilisateur_->setItemData(utilisateur_->count() - 1, u.libelle, Qt::ToolTipRole);
        if (etat_.idUtilisateur && *etat_.idUtilisateur == u.id)
            courant = utilisateur_->count() - 1;
    }
    utilisateur_->setCurrentIndex(courant);
}

// Reads both widgets before the action is built, so the action itself works on plain copies and
// does not touch the interface. The number of days is sent as typed; this method does not check
// it.
void EcranJournalSession::enregistrer()
{
    ServiceConsultationJournaux service = service_;
    const QString jours = jours_->text();
    const bool automatique = purgeAutomatique_->isChecked();
    executerAction(this, [service, jours, automatique]() mutable { return service.enregistrerReglages(jours, automatique); },
                   [this](bool) { charger(); });
}

// No setting is passed: a number of days typed but not saved with enregistrer() is not taken into
// account by this call.
void EcranJournalSession::purger()
{
    ServiceConsultationJournaux service = service_;
    executerAction(this, [service]() mutable { return service.purgerJournalSession(); }, [this](bool) { charger(); });
}

// The filters are not passed either, so a user or days chosen above do not narrow the request. As
// after a purge, the journal is read again whatever flag comes back.
void EcranJournalSession::vider()
{
    ServiceConsultationJournaux service = service_;
    executerAction(this, [service]() mutable { return service.viderJournalSession(); }, [this](bool) { charger(); });
}
