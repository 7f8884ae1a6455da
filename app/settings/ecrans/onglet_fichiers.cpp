/*
 * Lets the user choose this workstation's files folder and shows how the attempt ended. Both
 * buttons lead to appliquerDossier, which runs enregistrerDossierFichiers in the background and
 * updates the widgets when it finishes. `enCours_` allows one attempt at a time, and `applique` is
 * emitted at the end of each attempt that was started.
 */
#include "settings/ecrans/onglet_fichiers.h"

#include "core/donnees/async.h"
#include "core/donnees/dossier_fichiers.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "kit/composants/style_application.h"
#include "settings/ecrans/enregistrement_dossier_fichiers.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/boutons.h"
#include "kit/composants/champs_saisie.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

OngletFichiers::OngletFichiers(StockageSecurise& stockage, QWidget* parent) : QWidget(parent), stockage_(stockage)
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(20, 20, 20, 20);
    colonne->setSpacing(12);
    auto* titre = new QLabel(traduire(QStringLiteral("Dossier des fichiers de ce poste")), this);
    definirRoleTexte(titre, "titre");
    auto* aide = new QLabel(
        traduire(QStringLiteral("Pour que tous les postes voient les mêmes documents, signatures et cachets, indiquez le même dossier "
                       "réseau partagé sur chaque poste (ex. SERVEUR/corvelle en UNC, ou Z: pour un lecteur réseau). Le "
                       "dossier doit être accessible en lecture et en écriture.")),
        this);
    aide->setWordWrap(true);
    definirRoleTexte(aide, "secondaire");
    // Starts from the folder in effect, which can be the local default when none has been chosen.
    dossier_ = champSaisie(traduire(QStringLiteral("Dossier")), dossierFichiers());
    dossier_->setObjectName(QStringLiteral("dossier"));
    dossier_->setMaximumWidth(720);
    enregistrer_ = bouton(traduire(QStringLiteral("Enregistrer")), RoleBouton::Plein, [this] { appliquerDossier(dossier_->texte()); },
                          iconeKit(IconeKit::Enregistrer, paletteCorvelle().surPrimaire));
    enregistrer_->setObjectName(QStringLiteral("enregistrer"));
    // Sends an empty path whatever is typed in the field, which is the request for the local
    // default.
    revenir_ = bouton(traduire(QStringLiteral("Revenir au dossier local")), RoleBouton::Contour, [this] { appliquerDossier(QString()); });
    revenir_->setObjectName(QStringLiteral("revenir"));
    auto* boutons = new QHBoxLayout();
    boutons->setSpacing(8);
    boutons->addWidget(enregistrer_);
    boutons->addWidget(revenir_);
    boutons->addStretch(1);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    message_->setWordWrap(true);
    // Results and refusals can contain paths or typed text. Plain text stops Qt from reading a "<"
    // in them as markup.
    message_->setTextFormat(Qt::PlainText);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->hide();
    auto* note = new QLabel(traduire(QStringLiteral("Les fichiers déjà présents dans l'ancien dossier ne sont pas déplacés : copiez-les "
                                                    "à la main vers le nouveau dossier si nécessaire.")),
                            this);
    note->setWordWrap(true);
    definirRoleTexte(note, "petit");

    colonne->addWidget(titre);
    colonne->addWidget(aide);
    colonne->addWidget(dossier_);
    colonne->addLayout(boutons);
    colonne->addWidget(message_);
    colonne->addWidget(note);
    colonne->addStretch(1);
}

QString OngletFichiers::texteChamp() const { return dossier_->texte(); }

// isHidden() tells whether the label itself was hidden, whereas isVisible() would also be false
// while the tab or its window is not shown. The message can therefore be read from a tab that is
// not on screen.
QString OngletFichiers::message() const { return message_->isHidden() ? QString() : message_->text(); }

void OngletFichiers::definirEnCours(bool enCours)
{
    enCours_ = enCours;
    enregistrer_->setEnabled(!enCours);
    revenir_->setEnabled(!enCours);
}

void OngletFichiers::appliquerDossier(const QString& chemin)
{
    // The disabled buttons stop clicks, but this method is public and can be called directly. A
    // call made during an attempt is dropped, not queued.
    if (enCours_)
        return;
    definirEnCours(true);
    // `chemin` is a reference, so the background work takes a copy, along with the address of the
    // store.
    executerAsync(
        this, [stockage = &stockage_, chemin] { return enregistrerDossierFichiers(*stockage, chemin); },
        [this](const QString& resultat) {
            erreur_ = false;
            message_->setText(resultat);
            definirRoleTexte(message_, "");
            message_->show();
            // Read back from the folder in effect rather than from the typed text: after a return
            // to the default, the field shows the real path and not an empty line.
            dossier_->definirTexte(dossierFichiers());
            definirEnCours(false);
            // Emitted last, so a listener finds the message, the field and `enCours_` already up
            // to date and can start another attempt at once.
            Q_EMIT applique();
        },
        [this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const ErreurMetier& refus) {
                // A refusal leaves the field as typed, so the user can correct the path and try
                // again.
                erreur_ = true;
                message_->setText(refus.message());
                definirRoleTexte(message_, "erreur");
                message_->show();
            } catch (...) {
                // A failure of the secure store shows nothing; the folder in effect is unchanged.
            }
            definirEnCours(false);
            // The signal marks the end of an attempt, not its success, since it is emitted here as
            // well.
            Q_EMIT applique();
        });
}
