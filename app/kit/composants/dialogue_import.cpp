/*
 * Drives a single-file import from choice to result. Three pieces of state, chemin_, occupe_ and
 * resultat_, decide what is enabled and shown; handlers change them and then call actualiser,
 * which redraws the widgets from them. Control goes from choisirAdresse to demanderImport, then
 * after confirmation to lancerImport, which reads the file and runs the routine through
 * executerAsync. Success and failure both end in terminerImport, which frees the dialog and emits
 * importTermine.
 */
#include "kit/composants/dialogue_import.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/documents/lecture_tableur.h"
#include "kit/composants/style_application.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

constexpr int largeurDialogue = 560;

} // namespace

ResultatImport resultatEchecImport(std::exception_ptr erreur)
{
    bool metier = false;
    const QString texte = texteBrutErreur(erreur, &metier);
    // The addition binds tighter than the conditional, so the prefix goes only to errors that are
    // not refusals; a refusal's text stands alone.
    return {metier ? texte : traduire(QStringLiteral("Import impossible : ")) + texte, {}, false};
}

DialogueImport::DialogueImport(QWidget* parent, const QString& titre, const QString& description, TableauExport modele,
                               RoutineImport importer, RoutineApresImport apresImport)
    : DialogueAlerte(parent)
    , modele_(std::move(modele))
    , importer_(std::move(importer))
    , apresImport_(std::move(apresImport))
{
    // From here on the body must read modele_, since the modele parameter has been moved from.
    definirTitre(traduire(titre));

    auto* contenu = new QWidget;
    const QMargins marges = layout() ? layout()->contentsMargins() : QMargins();
    // Fixes the content so that the whole dialog is 560 wide: with the frame's side margins of 24
    // and 24, the content gets 512.
    contenu->setFixedWidth(largeurDialogue - marges.left() - marges.right());
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(10);

    auto* texte = new QLabel(traduire(description));
    texte->setWordWrap(true);
    colonne->addWidget(texte);

    auto* colonnes = new QLabel(traduire(QStringLiteral("Colonnes attendues : ")) + modele_.entetes.join(QStringLiteral(" ; ")));
    colonnes->setWordWrap(true);
    definirRoleTexte(colonnes, "petit");
    colonne->addWidget(colonnes);

    auto* boutons = new QHBoxLayout;
    boutons->setSpacing(8);
    boutonChoisir_ = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), traduire(QStringLiteral("Choisir un fichier")));
    boutonChoisir_->setObjectName(QStringLiteral("choisirFichier"));
    boutonModele_ = new QPushButton(iconeKit(IconeKit::Telecharger), traduire(QStringLiteral("Télécharger le modèle")));
    boutonModele_->setObjectName(QStringLiteral("telechargerModele"));
    boutons->addWidget(boutonChoisir_);
    boutons->addWidget(boutonModele_);
    boutons->addStretch(1);
    colonne->addLayout(boutons);

    fichier_ = new QLabel;
    fichier_->setObjectName(QStringLiteral("fichierChoisi"));
    fichier_->setWordWrap(true);
    colonne->addWidget(fichier_);

    messageModeleLabel_ = new QLabel;
    messageModeleLabel_->setObjectName(QStringLiteral("messageModele"));
    messageModeleLabel_->setWordWrap(true);
    messageModeleLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    definirRoleTexte(messageModeleLabel_, "petit");
    colonne->addWidget(messageModeleLabel_);

    progression_ = new QProgressBar;
    // An equal minimum and maximum turns the bar into a busy indicator, as the routine reports no
    // progress.
    progression_->setRange(0, 0);
    progression_->setTextVisible(false);
    progression_->setMaximumHeight(6);
    colonne->addWidget(progression_);

    messageResultat_ = new QLabel;
    messageResultat_->setObjectName(QStringLiteral("messageResultat"));
    messageResultat_->setWordWrap(true);
    messageResultat_->setTextFormat(Qt::PlainText);
    colonne->addWidget(messageResultat_);

    details_ = new QLabel;
    details_->setObjectName(QStringLiteral("detailsResultat"));
    details_->setWordWrap(true);
    details_->setTextFormat(Qt::PlainText);
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    details_->setStyleSheet(QStringLiteral("color: #E65100; font-size: 12.5px;"));
    zoneDetails_ = new QScrollArea;
    zoneDetails_->setWidget(details_);
    // The label follows the area's width, so long lines wrap; beyond the maximum height the list
    // scrolls instead of stretching the dialog.
    zoneDetails_->setWidgetResizable(true);
    zoneDetails_->setFrameShape(QFrame::NoFrame);
    zoneDetails_->setMaximumHeight(220);
    colonne->addWidget(zoneDetails_);

    definirContenu(contenu);

    boutonFermer_ = new QPushButton(traduire(QStringLiteral("Fermer")));
    boutonFermer_->setObjectName(QStringLiteral("fermer"));
    definirRoleBouton(boutonFermer_, RoleBouton::Texte);
    boutonImporter_ = new QPushButton(traduire(QStringLiteral("Importer")));
    boutonImporter_->setObjectName(QStringLiteral("importer"));
    definirRoleBouton(boutonImporter_, RoleBouton::Plein);
    // The filled button is what Enter runs. While no file is chosen it is disabled, and Enter then
    // does nothing rather than closing.
    definirActions({boutonFermer_, boutonImporter_});

    connect(boutonChoisir_, &QPushButton::clicked, this, &DialogueImport::choisirFichier);
    connect(boutonModele_, &QPushButton::clicked, this, &DialogueImport::telechargerModele);
    connect(boutonFermer_, &QPushButton::clicked, this, &DialogueImport::reject);
    connect(boutonImporter_, &QPushButton::clicked, this, &DialogueImport::demanderImport);
    // Must come last, as it touches widgets created throughout the constructor; it gives them
    // their initial state.
    actualiser();
}

QString DialogueImport::nomFichierChoisi() const
{
    if (!chemin_)
        return {};
    QString nom = *chemin_;
    // Both separators are accepted: "C:\docs\liste.csv" becomes "C:/docs/liste.csv", whose last
    // section is "liste.csv".
    nom.replace(u'\\', u'/');
    return nom.section(u'/', -1);
}

// Derives the widgets from the state and changes none of that state, so it can be called after any
// change. Call it on the UI thread.
void DialogueImport::actualiser()
{
    boutonChoisir_->setEnabled(!occupe_);
    boutonModele_->setEnabled(!occupe_);
    boutonFermer_->setEnabled(!occupe_);
    boutonImporter_->setEnabled(chemin_.has_value() && !occupe_);

    fichier_->setVisible(chemin_.has_value());
    fichier_->setText(traduire(QStringLiteral("Fichier : ")) + nomFichierChoisi());
    messageModeleLabel_->setVisible(!messageModele_.isEmpty());
    messageModeleLabel_->setText(messageModele_);
    progression_->setVisible(occupe_);

    messageResultat_->setVisible(resultat_.has_value());
    zoneDetails_->setVisible(resultat_ && !resultat_->details.isEmpty());
    // Without a result the labels keep their old text, which does not matter because they were
    // hidden just above.
    if (resultat_) {
        const QColor couleur = resultat_->succes ? QColor(0x2E, 0x7D, 0x32) : couleurErreur();
        messageResultat_->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(couleur.name()));
        messageResultat_->setText(resultat_->message);
        QStringList lignes;
        for (const QString& detail : resultat_->details)
            lignes.append(QStringLiteral("• ") + detail);
        details_->setText(lignes.join(u'\n'));
    }
}

// Forgets the previous result, which belonged to another choice. An address that yields no path
// leaves chemin_ empty and so disables the import button.
void DialogueImport::choisirAdresse(const QUrl& adresse)
{
    chemin_ = cheminFichierChoisi(adresse);
    resultat_.reset();
    actualiser();
}

void DialogueImport::choisirFichier()
{
    const QUrl adresse = QFileDialog::getOpenFileUrl(this, traduire(QStringLiteral("Choisir un fichier")), QUrl(),
                                                     QStringLiteral("Excel, CSV (*.xlsx *.csv)"));
    // Cancelling the file dialog gives an empty address; the earlier file and its result are then
    // kept.
    if (adresse.isEmpty())
        return;
    choisirAdresse(adresse);
}

void DialogueImport::telechargerModele()
{
    // Errors are turned into the message here, because an exception must not escape from a slot
    // into Qt's event loop. The import result is left untouched either way.
    try {
        const QString chemin = enregistrerExport(modele_, FormatExport::excel, dossierModele_);
        messageModele_ = traduire(QStringLiteral("Modèle enregistré : ")) + QDir::toNativeSeparators(chemin);
    } catch (...) {
        bool metier = false;
        messageModele_ = traduire(QStringLiteral("Modèle impossible : ")) + texteBrutErreur(std::current_exception(), &metier);
    }
    actualiser();
}

// Opens the question without blocking; the import starts from its finished signal. Refusing keeps
// the chosen file, so the user can ask again.
void DialogueImport::demanderImport()
{
    if (!chemin_ || occupe_)
        return;
    auto* question = new DialogueAlerte(this);
    question->setObjectName(QStringLiteral("confirmationImport"));
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->definirIcone(iconeKit(IconeKit::Aide), 40);
    question->definirTitre(traduire(QStringLiteral("Lancer l'import du fichier « ") + nomFichierChoisi() + QStringLiteral(" » ?")));
    // Set after definirIcone, which would align the title left if the icon were null.
    question->titre()->setAlignment(Qt::AlignHCenter);
    question->titre()->setStyleSheet(QStringLiteral("font-size: 17px;"));
    auto* texte = new QLabel(traduire(QStringLiteral("Les données valides seront enregistrées dans la base.")));
    texte->setWordWrap(true);
    texte->setAlignment(Qt::AlignHCenter);
    question->definirContenu(texte);
    auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")));
    annuler->setObjectName(QStringLiteral("annuler"));
    definirRoleBouton(annuler, RoleBouton::Texte);
    auto* confirmer = new QPushButton(traduire(QStringLiteral("Importer")));
    confirmer->setObjectName(QStringLiteral("confirmer"));
    definirRoleBouton(confirmer, RoleBouton::Plein);
    question->definirActions({annuler, confirmer});
    question->definirAlignementActions(Qt::AlignHCenter);
    connect(annuler, &QPushButton::clicked, question, &QDialog::reject);
    connect(confirmer, &QPushButton::clicked, question, &QDialog::accept);
    // Using this dialog as context drops the connection if it is destroyed before the question
    // ends.
    connect(question, &QDialog::finished, this, [this](int reponse) {
        if (reponse == QDialog::Accepted)
            lancerImport();
    });
    question->open();
}

void DialogueImport::lancerImport()
{
    // Checked again, because the state could have changed between the question and its answer.
    if (!chemin_ || occupe_)
        return;
    // Set before the task starts, so that the buttons are disabled and closing is refused from the
    // first moment.
    occupe_ = true;
    actualiser();
    executerAsync(
        this,
        [chemin = *chemin_, nom = nomFichierChoisi(), importer = importer_] {
            // Tested before reading, so an oversized file is not loaded into memory. A file of
            // exactly the maximum size passes.
            if (QFileInfo(chemin).size() > tailleMaxFichierImport)
                throw ErreurMetier(QStringLiteral("Fichier trop volumineux (100 Mo maximum)."));
            QFile fichier(chemin);
            if (!fichier.open(QIODevice::ReadOnly))
                throw std::runtime_error(QStringLiteral("lecture de « %1 » impossible : %2")
                                             .arg(QDir::toNativeSeparators(chemin), fichier.errorString()).toStdString());
            const QByteArray octets = fichier.readAll();
            fichier.close();
            // Calling an empty routine would throw std::bad_function_call; this gives a failure
            // with a clearer text.
            if (!importer)
                throw std::logic_error("aucune routine d'import");
            return importer(octets, nom);
        },
        [this](ResultatImport resultat) {
            // Runs even when the routine reported failure through succes, since part of the data
            // may have changed. If the reload throws, its error replaces the routine's result on
            // screen.
            try {
                if (apresImport_)
                    apresImport_();
            } catch (...) {
                resultat = resultatEchecImport(std::current_exception());
            }
            terminerImport(std::move(resultat));
        },
        [this](std::exception_ptr erreur) { terminerImport(resultatEchecImport(erreur)); });
}

void DialogueImport::terminerImport(ResultatImport resultat)
{
    resultat_ = std::move(resultat);
    // Released before the redraw, which would otherwise keep the buttons disabled. The signal
    // comes last, so listeners can already read the result or close the dialog.
    occupe_ = false;
    actualiser();
    Q_EMIT importTermine();
}

// Reached from the close button and from Escape, so one test covers both; the window's own close
// request is handled in closeEvent.
void DialogueImport::reject()
{
    if (occupe_)
        return;
    DialogueAlerte::reject();
}

void DialogueImport::closeEvent(QCloseEvent* evenement)
{
    if (occupe_) {
        // Ignoring the event is what keeps the window open.
        evenement->ignore();
        return;
    }
    DialogueAlerte::closeEvent(evenement);
}

void ouvrirDialogueImport(QWidget* ecran, const QString& titre, const QString& description, const TableauExport& modele,
                          RoutineImport importer, RoutineApresImport apresImport)
{
    // Lives on the stack for the duration of exec. Since user requests to close are refused during
    // an import, the task's callbacks, which capture the dialog, run before exec returns. Without
    // a screen the dialog has no parent.
    DialogueImport dialogue(ecran ? ecran->window() : nullptr, titre, description, modele, std::move(importer),
                            std::move(apresImport));
    dialogue.exec();
}
