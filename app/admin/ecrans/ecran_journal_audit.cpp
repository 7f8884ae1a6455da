/*
 * Searches the audit entries in the database and shows them in a list with an entry's detail on
 * demand. A filter handler writes to etat_ and calls charger(), which gives the list a loader
 * working on copies. The loader leaves its result in choix_, the state shared with the worker and
 * guarded by its mutex; when the list reports the load, appliquerChoix() moves that result into
 * etat_ and refills the drop-downs. A row's key is its entry's position, so rows and etat_.entrees
 * have to come from the same load.
 */
#include "admin/ecrans/ecran_journal_audit.h"

#include "admin/ecrans/bouton_filtre_date.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/composants/icones_kit.h"
#include "core/langue/traduction.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/liste_standard.h"
#include "kit/composants/style_application.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// The choice lists read by the latest load, handed from the worker.
struct EcranJournalAudit::Choix {
    // Held for each access to the fields below, by the worker as well as by the UI thread.
    QMutex mutex;
    QStringList modules;
    QStringList actions;
    QList<PaireIdLibelle> utilisateurs;
    QList<EntreeAudit> entrees;
    quint64 demandes = 0; // loads started (UI thread)
    quint64 ecrit = 0;    // the load whose lists are held
};

namespace {

// The pair "\r\n" has to be replaced first: "a\r\nb" gives "a ; b", whereas treating the two
// characters separately would give two separators in a row.
QString surUneLigne(QString t)
{
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" ; "));
    t.replace(QLatin1Char('\n'), QStringLiteral(" ; "));
    t.replace(QLatin1Char('\r'), QStringLiteral(" ; "));
    return t;
}

QLabel* texteSelectionnable(const QString& texte, QWidget* parent)
{
    auto* l = new QLabel(texte, parent);
    // Audit values are data: plain text keeps a value such as "<b>" visible, where QLabel's
    // automatic format could interpret it as markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return l;
}

} // namespace

// The returned widget has no parent yet and takes over the drop-down, so the caller has to place
// the container and not the drop-down itself.
QWidget* champChoixJournal(const QString& libelle, QComboBox* liste, int largeur)
{
    auto* conteneur = new QWidget();
    auto* rang = new QHBoxLayout(conteneur);
    rang->setContentsMargins(0, 0, 0, 0);
    rang->setSpacing(6);
    auto* l = new QLabel(traduire(libelle), conteneur);
    definirRoleTexte(l, "secondaire");
    l->setBuddy(liste);
    liste->setParent(conteneur);
    liste->setFixedWidth(largeur);
    // Keeps the size hint from following the longest entry, which changes each time the choices
    // are refilled.
    liste->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    liste->setMinimumContentsLength(8);
    rang->addWidget(l);
    rang->addWidget(liste);
    return conteneur;
}

EcranJournalAudit::EcranJournalAudit(BaseDonnees& base, QWidget* parent)
    : QWidget(parent), service_(base), choix_(std::make_shared<Choix>())
{
    setObjectName(QStringLiteral("ecranJournalAudit"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // The columns follow the order in which charger() fills the cells of a row; a change to one
    // has to be made in the other. The module column gets a table of labels because its cells hold
    // the raw module, whereas the action is already turned into its label by charger().
    liste_ = new ListeStandard(QStringLiteral("Journal d'audit"),
                               {{QStringLiteral("Date"), 3},
                                {QStringLiteral("Module"), 2, Qt::AlignLeft, false, NatureColonne::Texte, libellesModulesAudit()},
                                {QStringLiteral("Action"), 2},
                                {QStringLiteral("Sujet"), 2},
                                {QStringLiteral("Utilisateur"), 2},
                                {QStringLiteral("Motif"), 3},
                                {QStringLiteral("Avant"), 3},
                                {QStringLiteral("Après"), 3}},
                               EtatJournalAudit::indicationFiltre, this);
    liste_->setObjectName(QStringLiteral("listeAudit"));
    liste_->definirTaillePage(EtatJournalAudit::lignesParPage);
    liste_->definirTexteVide(EtatJournalAudit::texteVide);
    col->addWidget(liste_);

    module_ = new QComboBox();
    module_->setObjectName(QStringLiteral("module"));
    action_ = new QComboBox();
    action_->setObjectName(QStringLiteral("action"));
    utilisateur_ = new QComboBox();
    utilisateur_->setObjectName(QStringLiteral("utilisateur"));
    liste_->ajouterFiltre(champChoixJournal(QStringLiteral("Module"), module_, 140));
    liste_->ajouterFiltre(champChoixJournal(QStringLiteral("Action"), action_, 170));
    liste_->ajouterFiltre(champChoixJournal(QStringLiteral("Utilisateur"), utilisateur_, 160));
    // No day chosen is stored as an empty string. The handler then searches again, as the days are
    // part of the database filters.
    du_ = new BoutonFiltreDate(QStringLiteral("Du"), [this](const std::optional<QString>& jour) {
        etat_.du = jour.value_or(QString());
        charger();
    });
    du_->setObjectName(QStringLiteral("du"));
    au_ = new BoutonFiltreDate(QStringLiteral("Au"), [this](const std::optional<QString>& jour) {
        etat_.au = jour.value_or(QString());
        charger();
    });
    au_->setObjectName(QStringLiteral("au"));
    liste_->ajouterFiltre(du_);
    liste_->ajouterFiltre(au_);
    // Gives the drop-downs their "Tous" entry before any result has come in.
    remplirListes();

    // activated is emitted for the user's picks, so refilling the list after a load does not start
    // another one. Index 0, "Tous", removes the filter.
    connect(module_, &QComboBox::activated, this, [this](int i) {
        etat_.module = i <= 0 ? QString() : module_->itemData(i).toString();
        charger();
    });
    connect(action_, &QComboBox::activated, this, [this](int i) {
        etat_.action = i <= 0 ? QString() : action_->itemData(i).toString();
        charger();
    });
    connect(utilisateur_, &QComboBox::activated, this, [this](int i) {
        etat_.idUtilisateur = i <= 0 ? std::nullopt : std::optional<qint64>(utilisateur_->itemData(i).toLongLong());
        charger();
    });
    // The text is just remembered: no new search is made, unlike with the drop-downs and the days.
    connect(liste_->barreFiltre(), &BarreFiltre::changement, this, [this] { etat_.filtreTexte = liste_->barreFiltre()->texte(); });
    // The order matters to listeners of charge(): when they are told, etat_ holds the new entries
    // and is marked as finished.
    connect(liste_, &ListeStandard::chargee, this, [this] {
        appliquerChoix();
        etat_.marquerChargementTermine();
        Q_EMIT charge();
    });
    // choix_ is not applied here, so etat_ keeps the entries and choices of the last successful
    // load, and charge() is not emitted.
    connect(liste_, &ListeStandard::echecChargement, this, [this](const QString& message) {
        etat_.erreur = message;
        etat_.marquerChargementTermine();
    });

    const QIcon chevron = iconeKit(IconeKit::Suivant);
    liste_->definirActionsLigne([this, chevron](const LigneListe& l) {
        auto* b = new QToolButton();
        b->setObjectName(QStringLiteral("detail"));
        b->setIcon(chevron);
        b->setAutoRaise(true);
        b->setToolTip(traduire(QStringLiteral("Détail")));
        const int index = l.cle.toInt();
        // The button keeps a position, while etat_.entrees is replaced by each load, hence the
        // range test before the access.
        connect(b, &QToolButton::clicked, this, [this, index] {
            if (index >= 0 && index < etat_.entrees.size())
                afficherDetailAudit(etat_.entrees.at(index));
        });
        return QList<QWidget*>{b};
    });
    liste_->definirActivation([this](const LigneListe& l) {
        const int index = l.cle.toInt();
        if (index >= 0 && index < etat_.entrees.size())
            afficherDetailAudit(etat_.entrees.at(index));
    });
    // Comes last, once the filters, signals and row actions are in place.
    charger();
}

// Starts a search with the present filters. The loader captures copies of the service and filters
// and a shared hold on choix_, never this, so it can finish even if the screen is destroyed
// meanwhile.
void EcranJournalAudit::charger()
{
    etat_.marquerChargementEnCours();
    const FiltresAudit filtres = etat_.filtres();
    ServiceConsultationJournaux service = service_;
    const std::shared_ptr<Choix> choix = choix_;
    quint64 numero;
    {
        QMutexLocker verrou(&choix->mutex);
        // Numbers the loads from 1 in the order they are started, which lets the loader recognise
        // a result that comes too late.
        numero = ++choix->demandes;
    }
    liste_->definirChargeur([service, filtres, choix, numero]() mutable {
        const ResultatRechercheAudit r = service.rechercherAudit(filtres);
        QList<LigneListe> lignes;
        lignes.reserve(r.entrees.size());
        for (qsizetype i = 0; i < r.entrees.size(); ++i) {
            const EntreeAudit& e = r.entrees.at(i);
            // The position becomes the key used to find the entry again. Old and new values are
            // flattened to one line for the row; r.entrees keeps their line breaks for the detail.
            lignes.append({int(i), {formaterMoment(e.date), e.module, libelleActionAudit(e.action), e.sujet, e.utilisateur, e.motif, surUneLigne(e.avant),
                                    surUneLigne(e.apres)}});
        }
        // Locked after the search and the formatting, so that a slow query does not block the UI
        // thread, which takes the same mutex.
        QMutexLocker verrou(&choix->mutex);
        // If load 2 ends before load 1, ecrit is 2 and load 1 leaves the lists alone, since 1 < 2.
        // In the normal order each load overwrites the one before. An equal number passes, so the
        // same loader can be run again.
        if (numero < choix->ecrit)
            return lignes; // an older load: its rows are dropped by the list as well
        choix->ecrit = numero;
        choix->modules = r.modules;
        choix->actions = r.actions;
        choix->utilisateurs = r.utilisateurs;
        choix->entrees = r.entrees;
        return lignes;
    });
    // Has to follow definirChargeur(), or the list would reload with the former filters.
    liste_->recharger();
}

// Copies the result under the lock and releases it before touching etat_ and the widgets. The Qt
// lists share their data implicitly, so the copies are cheap and the lock is short.
void EcranJournalAudit::appliquerChoix()
{
    ResultatRechercheAudit r;
    {
        QMutexLocker verrou(&choix_->mutex);
        r.modules = choix_->modules;
        r.actions = choix_->actions;
        r.utilisateurs = choix_->utilisateurs;
        r.entrees = choix_->entrees;
    }
    etat_.appliquerResultatsAudit(r);
    remplirListes();
}

// Rebuilds the three drop-downs from etat_ and selects again the value being filtered on, because
// clear() loses the selection.
void EcranJournalAudit::remplirListes()
{
    const auto remplir = [](QComboBox* liste, const QList<std::pair<QString, QVariant>>& choix, const QVariant& courant) {
        const QSignalBlocker bloque(liste);
        liste->clear();
        liste->addItem(traduire(QStringLiteral("Tous")));
        int index = 0;
        for (const auto& [libelle, valeur] : choix) {
            liste->addItem(libelle, valeur);
            // The drop-down has a fixed width, so a long label may be cut; the tooltip gives it in
            // full.
            liste->setItemData(liste->count() - 1, libelle, Qt::ToolTipRole);
            // An invalid QVariant stands for no filter and leaves index 0, "Tous". With choices A
            // and B and B being filtered on, index becomes 2.
            if (courant.isValid() && valeur == courant)
                index = liste->count() - 1;
        }
        liste->setCurrentIndex(index);
    };
    QList<std::pair<QString, QVariant>> modules, actions, utilisateurs;
    for (const QString& m : std::as_const(etat_.modules))
        modules.append({libelleModuleAudit(m), m});
    for (const QString& a : std::as_const(etat_.actions))
        actions.append({libelleActionAudit(a), a});
    for (const PaireIdLibelle& u : std::as_const(etat_.utilisateurs))
        utilisateurs.append({u.libelle, u.id});
    remplir(module_, modules, etat_.module.isEmpty() ? QVariant() : QVariant(etat_.module));
    remplir(action_, actions, etat_.action.isEmpty() ? QVariant() : QVariant(etat_.action));
    remplir(utilisateur_, utilisateurs, etat_.idUtilisateur ? QVariant(*etat_.idUtilisateur) : QVariant());
}

// The texts of e are copied into labels before the method returns, so the entry may be replaced by
// a load while the dialog is open. The dialog deletes itself on closing: the returned pointer must
// not be kept beyond that.
DialogueAlerte* EcranJournalAudit::afficherDetailAudit(const EntreeAudit& e)
{
    auto* dialogue = new DialogueAlerte(window());
    dialogue->setObjectName(QStringLiteral("dialogueDetailAudit"));
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->definirTitre(titreDetailAudit(e));
    dialogue->titre()->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* defilement = new QScrollArea();
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* corps = new QWidget(defilement);
    // A fixed width lets the wrapped texts settle their height, which the size computed further
    // down depends on.
    corps->setFixedWidth(560);
    auto* col = new QVBoxLayout(corps);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto* entete = texteSelectionnable(enteteDetailAudit(e), corps);
    entete->setObjectName(QStringLiteral("entete"));
    definirRoleTexte(entete, "secondaire");
    col->addWidget(entete);
    // An empty reason is left out altogether, while the blocks "Avant" and "Après" are shown even
    // without a value.
    if (!e.motif.isEmpty()) {
        auto* motif = texteSelectionnable(traduire(QStringLiteral("Motif : ")) + e.motif, corps);
        motif->setObjectName(QStringLiteral("motif"));
        col->addWidget(motif);
    }
    const auto bloc = [&](const QString& titre, const QString& texte, const char* nom) {
        col->addSpacing(6);
        auto* t = new QLabel(traduire(titre), corps);
        definirRoleTexte(t, "gras");
        col->addWidget(t);
        auto* v = texteSelectionnable(texteOuTiret(texte), corps);
        v->setObjectName(QLatin1String(nom));
        col->addWidget(v);
    };
    bloc(QStringLiteral("Avant"), e.avant, "avant");
    bloc(QStringLiteral("Après"), e.apres, "apres");
    col->addStretch(1);
    defilement->setWidget(corps);
    // The 20 pixels beyond the body's width leave room for the vertical scroll bar, the horizontal
    // one being switched off.
    defilement->setMinimumWidth(580);
    corps->adjustSize();
    // The area asks for the height of its content up to a limit: a body of 200 gives 204, one of
    // 900 gives 460 and is scrolled.
    defilement->setMinimumHeight(std::min(corps->sizeHint().height() + 4, 460));
    dialogue->definirContenu(defilement);

    auto* fermer = new QPushButton(traduire(QStringLiteral("Fermer")));
    fermer->setObjectName(QStringLiteral("fermer"));
    definirRoleBouton(fermer, RoleBouton::Plein);
    connect(fermer, &QPushButton::clicked, dialogue, &QDialog::accept);
    dialogue->definirActions({fermer});
    // Measured after the content and the button are in place, so that the minimum takes both into
    // account.
    dialogue->setMinimumWidth(dialogue->minimumSizeHint().width());
    dialogue->open();
    return dialogue;
}
