/*
 * Lets an administrator edit the backup settings, make or prune backups and restore one from the
 * list, with the service calls run away from the UI thread. Saving, backing up, pruning and
 * restoring go through executerEtRecharger, which admits one action at a time, marks the screen
 * busy, reports the outcome and then starts charger. charger replaces parametres_ and fichiers_,
 * the state from which remplir draws the list and actualiserBoutons decides which buttons work. A
 * restore can take two rounds: if the service answers with a fingerprint to confirm, a second
 * warning opens and its acceptance runs the restore again with that fingerprint.
 */
#include "admin/ecrans/ecran_sauvegardes.h"

#include "admin/services/service_sauvegardes_fichiers.h"
#include "admin/services/service_sauvegardes_poste.h"
#include "core/valeurs/formats_affichage.h"

#include "kit/composants/icones_kit.h"
#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/ecrans/indicateur_occupation.h"
#include "core/langue/traduction.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/liste_paginee.h"
#include "kit/composants/style_application.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

const QString droitModification = QStringLiteral("system.sync");
const QString droitsOuverture = QStringLiteral("settings.view|system.sync");

// Runs first inside each modifying action, so the right is tested again when the work starts and
// not only when the screen was built. The exception ends in the failure callback of
// executerEtRecharger, which shows its text.
void exigerModification()
{
    if (!aLeDroitCourant(droitModification))
        throw ErreurMetier(QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
}

QLabel* titre(const QString& texte, QWidget* parent)
{
    auto* l = new QLabel(traduire(texte), parent);
    definirRoleTexte(l, "titre");
    return l;
}

QFrame* carte(QWidget* parent)
{
    auto* c = new QFrame(parent);
    c->setProperty("role", QStringLiteral("carte"));
    return c;
}

QLineEdit* champ(const char* nom, const QString& initial, QWidget* parent)
{
    auto* c = new QLineEdit(initial, parent);
    c->setObjectName(QLatin1String(nom));
    return c;
}

// The latest progress of the worker, shown once per turn of the UI loop.
struct RelaisProgression {
    // Guards the two fields below, which the worker writes and the UI thread reads.
    QMutex mutex;
    // Overwritten by each report, so intermediate values may never be drawn. If three reports come
    // before the UI thread gets its turn, only the third is shown.
    ProgressionSauvegarde derniere;
    // True from the moment an update is posted until the UI thread has taken the value. While it
    // is true, further reports only replace `derniere` and post nothing.
    bool enAttente = false;
};

// The warning before a restore: `titreFrancais` and the confirming label in French,
// `texte` as shown; "Annuler", then the destructive confirmation (accept()).
// Not yet shown; the dialog deletes itself when closed.
DialogueAlerte* avertissementRestauration(QWidget* parent, const QString& nom, const QString& titreFrancais, const QString& nomTexte,
                                          const QString& texte, const QString& libelleConfirmer)
{
    auto* dialogue = new DialogueAlerte(parent);
    dialogue->setObjectName(nom);
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->definirIcone(iconeKit(IconeKit::Avertissement, couleurErreur()), 36);
    dialogue->definirTitre(traduire(titreFrancais));
    // The text goes in as received, because callers mix translated sentences with a file name that
    // must not be translated.
    auto* etiquette = new QLabel(texte);
    etiquette->setObjectName(nomTexte);
    etiquette->setWordWrap(true);
    // A word-wrapped label can shrink to a narrow column, so the minimum width keeps the warning
    // readable.
    etiquette->setMinimumWidth(420);
    dialogue->definirContenu(etiquette);
    auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")));
    annuler->setObjectName(QStringLiteral("annuler"));
    definirRoleBouton(annuler, RoleBouton::Contour);
    auto* confirmer = new QPushButton(traduire(libelleConfirmer));
    confirmer->setObjectName(QStringLiteral("confirmer"));
    definirRoleBouton(confirmer, RoleBouton::Plein);
    definirDestructif(confirmer, true);
    dialogue->definirActions({annuler, confirmer});
    QObject::connect(annuler, &QPushButton::clicked, dialogue, &QDialog::reject);
    QObject::connect(confirmer, &QPushButton::clicked, dialogue, &QDialog::accept);
    return dialogue;
}

} // namespace

// Goes through text because formaterMoment takes a string; fractions of a second are dropped on
// the way. An invalid moment gives it an empty string.
QString formaterDateSauvegarde(const QDateTime& moment)
{
    return formaterMoment(moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QString formaterTailleSauvegarde(qint64 octets)
{
    return formaterOctets(octets);
}

// Surrounding spaces are accepted, and anything that is not a whole int gives nullopt: " 30 "
// gives 30, while "", "12.5" and an overflowing number give nullopt. No range is checked, so "-5"
// gives -5.
std::optional<int> lireEntierChamp(const QString& texte)
{
    bool ok = false;
    const int n = texte.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

EcranSauvegardes::EcranSauvegardes(BaseDonnees& base, QWidget* parent) : QWidget(parent), service_(base)
{
    setObjectName(QStringLiteral("ecranSauvegardes"));
    // Read once here and kept for the enabled state of the fields and buttons. The actions do not
    // rely on it alone: they call exigerModification again.
    peutModifier_ = aLeDroitCourant(droitModification);
    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    pile_ = new QStackedWidget(this);
    racine->addWidget(pile_);

    // 0: loading (or the first load's failure), 1: the page, 2: no right.
    auto* attente = new QWidget(pile_);
    auto* colAttente = new QVBoxLayout(attente);
    colAttente->addStretch(1);
    auto* roue = new IndicateurOccupation(32, attente);
    colAttente->addWidget(roue, 0, Qt::AlignHCenter);
    messageChargement_ = new QLabel(attente);
    messageChargement_->setObjectName(QStringLiteral("messageChargement"));
    messageChargement_->setAlignment(Qt::AlignCenter);
    messageChargement_->setWordWrap(true);
    definirRoleTexte(messageChargement_, "erreur");
    messageChargement_->hide();
    colAttente->addWidget(messageChargement_);
    colAttente->addStretch(1);
    // The first widget added to a QStackedWidget becomes its current one, so the screen opens on
    // the wait page. The order of the three addWidget calls fixes the indexes used by charger and
    // by the refusal below.
    pile_->addWidget(attente);

    auto* page = new QWidget(pile_);
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(20, 16, 20, 16);
    col->setSpacing(10);
    col->addWidget(titre(QStringLiteral("Configuration"), page));

    auto* config = carte(page);
    auto* grille = new QGridLayout(config);
    grille->setContentsMargins(16, 14, 16, 14);
    grille->setHorizontalSpacing(14);
    grille->setVerticalSpacing(4);
    stockage_ = champ("stockage", QString(), config);
    mysqldump_ = champ("mysqldump", QString(), config);
    // The initial texts of this field and the next three stay in place when no settings are stored
    // yet, since charger then fills in only the storage folder.
    intervalle_ = champ("intervalle", QStringLiteral("180"), config);
    heureDebut_ = champ("heureDebut", QStringLiteral("08:00"), config);
    fuseau_ = champ("fuseau", QStringLiteral("Africa/Abidjan"), config);
    retention_ = champ("retention", QStringLiteral("30"), config);
    // Puts the label on `ligne` and its field on the row below, so each call takes two grid rows.
    // Calls at rows 0 and 3 fill rows 0-1 and 3-4, which leaves rows 2 and 5 as spacers and row 6
    // for the check box. The lambda captures locals by reference and must not outlive the
    // constructor.
    const auto placer = [&](const QString& libelle, QLineEdit* c, int ligne, int colonne, int largeur) {
        auto* l = new QLabel(traduire(libelle), config);
        definirRoleTexte(l, "petit");
        l->setBuddy(c);
        grille->addWidget(l, ligne, colonne, 1, largeur);
        grille->addWidget(c, ligne + 1, colonne, 1, largeur);
    };
    placer(QStringLiteral("Dossier de stockage *"), stockage_, 0, 0, 2);
    placer(QStringLiteral("Chemin de mysqldump.exe (vide = détection)"), mysqldump_, 0, 2, 2);
    grille->setRowMinimumHeight(2, 8);
    placer(QStringLiteral("Intervalle (minutes)"), intervalle_, 3, 0, 1);
    placer(QStringLiteral("Heure de début (HH:mm)"), heureDebut_, 3, 1, 1);
    placer(QStringLiteral("Fuseau horaire"), fuseau_, 3, 2, 1);
    placer(QStringLiteral("Conservation (jours)"), retention_, 3, 3, 1);
    for (int c = 0; c < 4; ++c)
        grille->setColumnStretch(c, 1);
    automatiqueCase_ = new QCheckBox(traduire(QStringLiteral("Sauvegarde automatique (application ouverte)")), config);
    automatiqueCase_->setObjectName(QStringLiteral("automatique"));
    grille->setRowMinimumHeight(5, 8);
    grille->addWidget(automatiqueCase_, 6, 0, 1, 4);
    // automatique_ mirrors the box, and enregistrer reads the mirror rather than the widget.
    connect(automatiqueCase_, &QCheckBox::toggled, this, [this](bool oui) { automatique_ = oui; });
    col->addWidget(config);

    auto* rangBoutons = new QHBoxLayout();
    rangBoutons->setSpacing(10);
    enregistrer_ = new QPushButton(traduire(QStringLiteral("Enregistrer")), page);
    enregistrer_->setObjectName(QStringLiteral("enregistrer"));
    definirRoleBouton(enregistrer_, RoleBouton::Plein);
    sauvegarder_ = new QPushButton(iconeKit(IconeKit::Sauvegarde), traduire(QStringLiteral("Sauvegarder maintenant")), page);
    sauvegarder_->setObjectName(QStringLiteral("sauvegarder"));
    definirRoleBouton(sauvegarder_, RoleBouton::Tonal);
    nettoyer_ = new QPushButton(traduire(QStringLiteral("Nettoyer les anciennes")), page);
    nettoyer_->setObjectName(QStringLiteral("nettoyer"));
    definirRoleBouton(nettoyer_, RoleBouton::Contour);
    indicateur_ = new IndicateurOccupation(18, page);
    indicateur_->hide();
    rangBoutons->addWidget(enregistrer_);
    rangBoutons->addWidget(sauvegarder_);
    rangBoutons->addWidget(nettoyer_);
    rangBoutons->addWidget(indicateur_);
    rangBoutons->addStretch(1);
    col->addLayout(rangBoutons);
    connect(enregistrer_, &QPushButton::clicked, this, &EcranSauvegardes::enregistrer);
    connect(sauvegarder_, &QPushButton::clicked, this, &EcranSauvegardes::sauvegarderMaintenant);
    connect(nettoyer_, &QPushButton::clicked, this, &EcranSauvegardes::nettoyerAnciennes);

    // Stays hidden until an action reports progress; definirOccupe(false) hides it again.
    zoneProgression_ = new QWidget(page);
    zoneProgression_->setObjectName(QStringLiteral("zoneProgression"));
    auto* colProgression = new QVBoxLayout(zoneProgression_);
    colProgression->setContentsMargins(0, 0, 0, 0);
    colProgression->setSpacing(4);
    texteProgression_ = new QLabel(zoneProgression_);
    texteProgression_->setObjectName(QStringLiteral("texteProgression"));
    definirRoleTexte(texteProgression_, "secondaire");
    progression_ = new QProgressBar(zoneProgression_);
    progression_->setObjectName(QStringLiteral("progression"));
    progression_->setTextVisible(false);
    progression_->setFixedHeight(6);
    progression_->setMaximumWidth(520);
    colProgression->addWidget(texteProgression_);
    colProgression->addWidget(progression_);
    zoneProgression_->hide();
    col->addWidget(zoneProgression_);

    derniere_ = new QLabel(page);
    derniere_->setObjectName(QStringLiteral("derniere"));
    definirRoleTexte(derniere_, "secondaire");
    derniere_->hide();
    col->addWidget(derniere_);

    col->addSpacing(6);
    col->addWidget(titre(QStringLiteral("Sauvegardes disponibles"), page));
    auto* carteFichiers = carte(page);
    auto* colFichiers = new QVBoxLayout(carteFichiers);
    colFichiers->setContentsMargins(1, 1, 1, 1);
    liste_ = new ListePaginee(carteFichiers);
    liste_->setObjectName(QStringLiteral("listeSauvegardes"));
    // Takes the place of the list when there is no file; remplir shows exactly one of the two.
    vide_ = new QLabel(traduire(QStringLiteral("Aucune sauvegarde dans le dossier configuré.")), carteFichiers);
    vide_->setObjectName(QStringLiteral("aucuneSauvegarde"));
    vide_->setAlignment(Qt::AlignCenter);
    vide_->setMargin(24);
    definirRoleTexte(vide_, "secondaire");
    colFichiers->addWidget(liste_, 1);
    colFichiers->addWidget(vide_);
    col->addWidget(carteFichiers, 1);
    pile_->addWidget(page);

    auto* refus = new QLabel(traduire(QStringLiteral("Aucun droit d'accès à ce module.")), pile_);
    refus->setObjectName(QStringLiteral("refus"));
    refus->setAlignment(Qt::AlignCenter);
    definirRoleTexte(refus, "secondaire");
    pile_->addWidget(refus);

    // Someone who may open the page but not modify it sees the settings in disabled fields. The
    // buttons get the same treatment from actualiserBoutons.
    for (QWidget* w : std::initializer_list<QWidget*>{stockage_, mysqldump_, intervalle_, heureDebut_, fuseau_, retention_,
                                                      automatiqueCase_})
        w->setEnabled(peutModifier_);

    // Without the right to open, the refusal page is shown and nothing is read from the service.
    if (!aLeDroitCourant(droitsOuverture)) {
        chargement_ = false;
        pile_->setCurrentIndex(2);
        return;
    }
    // Called before any data exists so that the buttons start in a correct state: with parametres_
    // still empty, backing up and pruning are disabled until a load brings settings.
    remplir();
    charger();
}

// Reads settings and files together on the worker, then replaces both on the UI thread, so the
// page never shows new settings beside an old list. It also runs after every action, successful or
// not, and puts the stored settings back into the fields.
void EcranSauvegardes::charger()
{
    struct Lecture {
        std::optional<ParametresSauvegarde> parametres;
        QList<FichierSauvegarde> fichiers;
    };
    // The worker gets its own copy of the service and does not capture `this`, so it touches
    // neither the widgets nor the members of the screen.
    const ServiceSauvegardes service = service_;
    executerAsync(
        this,
        [service] {
            if (!aLeDroitCourant(droitsOuverture))
                throw ErreurMetier(QStringLiteral("Aucun droit d'accès à ce module."));
            Lecture l;
            l.parametres = service.lireParametres();
            l.fichiers = service.listerSauvegardes();
            return l;
        },
        [this](Lecture l) {
            parametres_ = std::move(l.parametres);
            fichiers_ = std::move(l.fichiers);
            if (!parametres_) {
                // No settings are stored yet: propose the default folder and leave the other
                // fields as they are. The user has to save once before backing up or pruning
                // becomes possible.
                stockage_->setText(dossierSauvegardeParDefaut());
            } else {
                const ParametresSauvegarde& p = *parametres_;
                stockage_->setText(p.cheminStockage.value_or(QString()));
                mysqldump_->setText(p.cheminMysqldump.value_or(QString()));
                intervalle_->setText(QString::number(p.intervalleMinutes));
                retention_->setText(QString::number(p.retentionJours));
                // Drops the seconds to match the HH:mm label: "08:00:00" becomes "08:00". A value
                // shorter than five characters is kept whole.
                heureDebut_->setText(p.heureDebut.size() >= 5 ? p.heureDebut.left(5) : p.heureDebut);
                fuseau_->setText(p.fuseauHoraire);
                automatiqueCase_->setChecked(p.automatique);
                // setChecked emits toggled only when the state changes, so the mirror is also set
                // directly for the case where the box already had this value.
                automatique_ = p.automatique;
            }
            chargement_ = false;
            messageChargement_->hide();
            pile_->setCurrentIndex(1);
            // Runs after both members are replaced and before the signal, so whoever listens to
            // charge() finds the list and buttons already up to date.
            remplir();
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            const QString texte = traduire(QStringLiteral("Lecture impossible : ") + texteErreur(e));
            // Until a first load succeeds there is no page to show, so the error takes the place
            // of the spinner on the wait page. After that the page stays as it was, with its
            // previous data, and the error appears as a message.
            if (chargement_) {
                if (auto* roue = pile_->widget(0)->findChild<IndicateurOccupation*>())
                    roue->hide();
                messageChargement_->setText(traduire(texte));
                messageChargement_->show();
            } else {
                afficherMessageLong(this, texte, true);
            }
        });
}

void EcranSauvegardes::remplir()
{
    if (parametres_ && parametres_->dernierExport) {
        derniere_->setText(traduire(QStringLiteral("Dernière sauvegarde : ")) + formaterDateSauvegarde(*parametres_->dernierExport));
        derniere_->show();
    } else {
        derniere_->hide();
    }
    // Rows are built by index from fichiers_ as it stands at the time of the call, so fichiers_
    // must be replaced before this line and the list defined again after each replacement.
    liste_->definir(int(fichiers_.size()), [this](int i) { return construireLigneFichier(i); }, 20, [](int) {
        auto* trait = new QFrame();
        trait->setProperty("role", QStringLiteral("separateurLigne"));
        return trait;
    });
    liste_->setVisible(!fichiers_.isEmpty());
    vide_->setVisible(fichiers_.isEmpty());
    actualiserBoutons();
}

QWidget* EcranSauvegardes::construireLigneFichier(int index)
{
    // value() returns a default entry for an index outside the list, where operator[] would be
    // undefined.
    const FichierSauvegarde f = fichiers_.value(index);
    auto* ligne = new QFrame();
    ligne->setProperty("role", QStringLiteral("ligneListe"));
    ligne->setObjectName(QStringLiteral("fichier_") + f.nom);
    auto* rang = new QHBoxLayout(ligne);
    rang->setContentsMargins(14, 8, 10, 8);
    rang->setSpacing(12);
    auto* icone = new QLabel(ligne);
    icone->setPixmap(iconeKit(IconeKit::Fichier).pixmap(22, 22));
    rang->addWidget(icone);
    auto* textes = new QVBoxLayout();
    textes->setSpacing(1);
    auto* nom = new QLabel(f.nom, ligne);
    nom->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* details = new QLabel(formaterDateSauvegarde(f.modifieLe) + QStringLiteral("  •  ") + formaterTailleSauvegarde(f.taille), ligne);
    definirRoleTexte(details, "petit");
    textes->addWidget(nom);
    textes->addWidget(details);
    rang->addLayout(textes, 1);
    auto* restaurer = new QPushButton(traduire(QStringLiteral("Restaurer")), ligne);
    restaurer->setObjectName(QStringLiteral("restaurer"));
    definirRoleBouton(restaurer, RoleBouton::Texte);
    // A row can be built while an action is running, so it takes the current state itself;
    // actualiserBoutons reaches only the rows that already exist.
    restaurer->setEnabled(peutModifier_ && !occupe_);
    const QString nomFichier = f.nom;
    // The name is captured, not the index, so the click still targets the file shown on this row
    // if fichiers_ has changed since. `this->` is required because the local button `restaurer`
    // hides the method of the same name.
    connect(restaurer, &QPushButton::clicked, this, [this, nomFichier] { this->restaurer(nomFichier); });
    rang->addWidget(restaurer);
    return ligne;
}

// Must be called after each change of occupe_ or parametres_. Saving needs only the right and an
// idle screen; backing up and pruning also need stored settings.
void EcranSauvegardes::actualiserBoutons()
{
    const bool libre = peutModifier_ && !occupe_;
    enregistrer_->setEnabled(libre);
    sauvegarder_->setEnabled(libre && parametres_.has_value());
    nettoyer_->setEnabled(libre && parametres_.has_value());
    indicateur_->setVisible(occupe_);
    // Rows are found by object name, so the name given in construireLigneFichier must stay
    // "restaurer" or these buttons would remain clickable during an action.
    for (QPushButton* b : liste_->findChildren<QPushButton*>(QStringLiteral("restaurer")))
        b->setEnabled(libre);
}

void EcranSauvegardes::definirOccupe(bool occupe)
{
    // Disabling the button that has the focus makes Qt move the focus elsewhere. abriter therefore
    // runs before the buttons are disabled, only on the change from idle to busy, and rendre runs
    // after they are enabled again.
    if (occupe && !occupe_)
        abriFocus_.abriter(this);
    occupe_ = occupe;
    if (!occupe)
        zoneProgression_->hide();
    actualiserBoutons();
    if (!occupe)
        abriFocus_.rendre(this);
}

void EcranSauvegardes::afficherProgression(const ProgressionSauvegarde& p)
{
    // An update posted by the worker can arrive after the action has ended. Without this test it
    // would show the progress area again after definirOccupe(false) had hidden it.
    if (!occupe_)
        return;
    using Etape = ProgressionSauvegarde::Etape;
    QString texte;
    if (p.etape == Etape::restauration && p.total > 0) {
        // Works in thousandths so the bar moves more finely than the percentage: 1999 bytes out of
        // 3000 give 666, shown as 66 %. The clamp keeps the bar in range if more bytes are
        // reported than the total, and the test above rules out a division by zero.
        const int pourMille = int(std::clamp<qint64>(p.octets * 1000 / p.total, 0, 1000));
        progression_->setRange(0, 1000);
        progression_->setValue(pourMille);
        texte = traduire(QStringLiteral("Restauration en cours…")) + QStringLiteral(" %1 %").arg(pourMille / 10);
    } else {
        // A range of 0 to 0 turns the bar into Qt's moving busy indicator, used when no proportion
        // can be computed. The byte count, once above zero, is then the only measure of progress.
        progression_->setRange(0, 0);
        texte = traduire(p.etape == Etape::sauvegardeSecurite ? QStringLiteral("Sauvegarde de sécurité de l'état actuel…")
                                                                : QStringLiteral("Sauvegarde en cours…"));
        if (p.octets > 0)
            texte += QStringLiteral(" ") + formaterOctets(p.octets);
    }
    texteProgression_->setText(texte);
    zoneProgression_->show();
}

// `action` runs on the worker and returns the message to show, or an empty string for none; an
// exception becomes the error message. `ensuite` runs on the UI thread after success only. A call
// made while another action is running is dropped, and its `ensuite` is never called.
void EcranSauvegardes::executerEtRecharger(Action action, bool avecProgression, std::function<void()> ensuite)
{
    if (occupe_)
        return;
    definirOccupe(true);
    // Stays empty without avecProgression; the two actions launched that way ignore their
    // parameter, and an action that reports progress must be launched with true.
    SuiviSauvegarde suivi;
    if (avecProgression) {
        // Shows the area at once, before the first report. It must come after definirOccupe(true),
        // since afficherProgression does nothing on an idle screen.
        afficherProgression({});
        // Shared by the worker and the posted updates, so it lives until the last of them is done,
        // even if the screen is destroyed meanwhile.
        auto relais = std::make_shared<RelaisProgression>();
        QPointer<EcranSauvegardes> garde(this);
        // Called on the worker thread: keep the latest value and post one
        // update to the UI thread at a time.
        suivi = [relais, garde](const ProgressionSauvegarde& p) {
            {
                QMutexLocker verrou(&relais->mutex);
                relais->derniere = p;
                if (relais->enAttente)
                    return;
                relais->enAttente = true;
            }
            // Posted once the lock is released, because the function takes the same non-recursive
            // mutex.
            executerSurFilUi([relais, garde] {
                ProgressionSauvegarde derniere;
                {
                    // The value is copied and the flag cleared under one lock: a report that comes
                    // later sees false and posts a new update, so the last value is not lost.
                    // Drawing happens outside the lock and does not hold up the worker.
                    QMutexLocker verrou(&relais->mutex);
                    derniere = relais->derniere;
                    relais->enAttente = false;
                }
                if (garde)
                    garde->afficherProgression(derniere);
            });
        };
    }
    executerAsync(
        this, [action = std::move(action), suivi] { return action(suivi); },
        [this, ensuite = std::move(ensuite)](const QString& message) {
            if (!message.isEmpty())
                afficherMessageLong(this, message);
            // The screen is idle again before `ensuite` runs, so the follow-up may start another
            // action. charger has only been started at that point, and its result arrives later.
            definirOccupe(false);
            charger();
            if (ensuite)
                ensuite();
        },
        [this](std::exception_ptr e) {
            afficherMessageLong(this, texteErreur(e), true);
            definirOccupe(false);
            charger();
        });
}

void EcranSauvegardes::enregistrer()
{
    // The widgets belong to the UI thread, so their values are copied here and the worker receives
    // only the copies.
    const bool automatique = automatique_;
    const QString mysqldump = mysqldump_->text();
    const QString stockage = stockage_->text();
    const QString heure = heureDebut_->text();
    // An unreadable interval is passed on as 0, whereas an unreadable retention stays empty, so
    // the service can tell it from a typed 0.
    const int intervalle = lireEntierChamp(intervalle_->text()).value_or(0);
    const std::optional<int> retention = lireEntierChamp(retention_->text());
    const QString fuseau = fuseau_->text();
    const ServiceSauvegardes service = service_;
    executerEtRecharger(
        [=](const SuiviSauvegarde&) {
            exigerModification();
            return service.enregistrerParametres(automatique, mysqldump, stockage, heure, intervalle, retention, fuseau);
        },
        false);
}

void EcranSauvegardes::sauvegarderMaintenant()
{
    // Same condition as the button's enabled state, kept here for calls that do not come from the
    // button.
    if (!parametres_)
        return;
    const ServiceSauvegardes service = service_;
    executerEtRecharger(
        [service](const SuiviSauvegarde& suivi) {
            exigerModification();
            const ResultatSauvegarde r = service.sauvegarder(suivi);
            // A failure reported in the result is turned into an exception, so it takes the same
            // error path as a failure that was thrown.
            if (!r.succes)
                throw ErreurMetier(r.message);
            return QStringLiteral("Backup effectué : ") + r.fichier.value_or(QString());
        },
        true);
}

void EcranSauvegardes::nettoyerAnciennes()
{
    if (!parametres_)
        return;
    const ServiceSauvegardes service = service_;
    executerEtRecharger(
        [service](const SuiviSauvegarde&) {
            exigerModification();
            // The count comes from the list the service returns: three entries give "3 fichier(s)
            // supprimé(s).".
            return QString::number(service.purgerAnciennes().size()) + QStringLiteral(" fichier(s) supprimé(s).");
        },
        false);
}

// Only opens the warning; the restore starts if it is accepted. Returns nullptr when the right is
// missing or an action is running. The returned dialog deletes itself on closing, so the pointer
// must not be kept beyond that.
DialogueAlerte* EcranSauvegardes::restaurer(const QString& nomFichier)
{
    if (!peutModifier_ || occupe_)
        return nullptr;
    auto* dialogue = avertissementRestauration(window(), QStringLiteral("dialogueRestauration"),
                                               QStringLiteral("Restaurer cette sauvegarde ?"), QStringLiteral("texteRestauration"),
                                               nomFichier + QStringLiteral("\n\n")
                                                   + traduire(QStringLiteral(
                                                       "LA BASE ACTUELLE SERA ÉCRASÉE. Une sauvegarde de sécurité de l'état actuel est prise avant.")),
                                               QStringLiteral("Restaurer"));
    QPointer<EcranSauvegardes> garde(this);
    connect(dialogue, &QDialog::accepted, this, [garde, nomFichier] {
        if (garde)
            garde->lancerRestauration(nomFichier, QString());
    });
    // open() returns at once, unlike exec(), so the answer arrives through the accepted signal.
    dialogue->open();
    return dialogue;
}

// Runs on both rounds: with an empty fingerprint after the first warning, then with the one the
// user accepted after the second.
void EcranSauvegardes::lancerRestauration(const QString& nomFichier, const QString& empreinteConfirmee)
{
    const ServiceSauvegardes service = service_;
    struct Refus {
        QString message;
        QString empreinte;
    };
    // Carries the service's question from the worker to the `ensuite` callback, since the action
    // itself can return only a message. It stays empty when there is nothing to confirm.
    auto refus = std::make_shared<Refus>();
    QPointer<EcranSauvegardes> garde(this);
    executerEtRecharger(
        [service, nomFichier, empreinteConfirmee, refus](const SuiviSauvegarde& suivi) {
            exigerModification();
            const ResultatSauvegarde r = service.restaurer(nomFichier, suivi, empreinteConfirmee);
            // Tested before `succes` so that a request for confirmation leads to the second dialog
            // and not to an error. The empty string returned keeps executerEtRecharger from
            // showing a message.
            if (r.empreinteAConfirmer) {
                *refus = {r.message, *r.empreinteAConfirmer};
                return QString();
            }
            if (!r.succes)
                throw ErreurMetier(r.message);
            // The final message opens with this sentence, then names the safety backup if there is
            // one, then adds what follows the same sentence in r.message. With "Restauration
            // réussie. Suite" from the service, mid() keeps " Suite". The two literals must stay
            // identical to the service's opening words, or the cut would fall in the wrong place.
            QString message = QStringLiteral("Restauration réussie.");
            if (r.sauvegardeSecurite)
                message += QStringLiteral(" Sauvegarde de sécurité : ") + *r.sauvegardeSecurite;
            // The tables dropped or kept, as the service words them.
            return message + r.message.mid(QStringLiteral("Restauration réussie.").size());
        },
        true,
        [garde, nomFichier, refus] {
            if (garde && !refus->empreinte.isEmpty())
                garde->demanderConfirmationEmpreinte(nomFichier, refus->message, refus->empreinte);
        });
}

// `message` is the service's explanation and is shown above the question. Accepting sends back
// exactly the fingerprint received, so the consent covers that content; if the service asks about
// another one, this dialog opens again.
void EcranSauvegardes::demanderConfirmationEmpreinte(const QString& nomFichier, const QString& message,
                                                     const QString& empreinte)
{
    auto* dialogue = avertissementRestauration(window(), QStringLiteral("dialogueEmpreinte"),
                                               QStringLiteral("Ce fichier n'est plus celui de la sauvegarde"), QStringLiteral("texteEmpreinte"),
                                               traduire(message) + QStringLiteral("\n\n")
                                                   + traduire(QStringLiteral("Restaurer quand même ce contenu ? La base actuelle sera écrasée.")),
                                               QStringLiteral("Restaurer quand même"));
    QPointer<EcranSauvegardes> garde(this);
    connect(dialogue, &QDialog::accepted, this, [garde, nomFichier, empreinte] {
        if (garde)
            garde->lancerRestauration(nomFichier, empreinte);
    });
    dialogue->open();
}
