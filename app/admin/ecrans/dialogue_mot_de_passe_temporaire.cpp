/*
 * Shows a user's temporary password in large type, with one button to copy it and one to close.
 * The label motDePasse_ is the source for both display and copying, and done() empties it as the
 * dialog closes, so copier() is useful only while the dialog is open.
 */
#include "admin/ecrans/dialogue_mot_de_passe_temporaire.h"

#include "kit/composants/icones_kit.h"
#include "core/langue/traduction.h"
#include "kit/composants/style_application.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DialogueMotDePasseTemporaire::DialogueMotDePasseTemporaire(const QString& nomComplet, const QString& motDePasse, QWidget* parent)
    : DialogueAlerte(parent)
{
    setObjectName(QStringLiteral("dialogueMotDePasse"));
    setAttribute(Qt::WA_DeleteOnClose);
    definirIcone(iconeKit(IconeKit::Cadenas, paletteCorvelle().primaire), 34);
    definirTitre(traduire(QStringLiteral("Mot de passe réinitialisé")));
    auto* contenu = new QWidget();
    contenu->setMinimumWidth(400);
    auto* col = new QVBoxLayout(contenu);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto* pour = new QLabel(traduire(QStringLiteral("Mot de passe temporaire de ")) + nomComplet + QStringLiteral(" :"), contenu);
    pour->setObjectName(QStringLiteral("pour"));
    pour->setWordWrap(true);
    motDePasse_ = new QLabel(motDePasse, contenu);
    motDePasse_->setObjectName(QStringLiteral("motDePasse"));
    // Forces the characters to appear as they are; with automatic detection, a password that looks
    // like markup could be rendered as rich text.
    motDePasse_->setTextFormat(Qt::PlainText);
    // Labels are not selectable by default; this allows copying by hand with the mouse or the
    // keyboard.
    motDePasse_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    motDePasse_->setAlignment(Qt::AlignCenter);
    QFont f = motDePasse_->font();
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    motDePasse_->setFont(f);
    motDePasse_->setStyleSheet(QStringLiteral("font-size: 26px; font-weight: bold;"));
    motDePasse_->setMargin(8);
    auto* note = new QLabel(traduire(QStringLiteral("Il n'est affiché qu'une seule fois : communiquez-le à l'utilisateur.")), contenu);
    note->setWordWrap(true);
    definirRoleTexte(note, "secondaire");
    col->addWidget(pour);
    col->addWidget(motDePasse_);
    col->addWidget(note);
    definirContenu(contenu);

    auto* copier = new QPushButton(iconeKit(IconeKit::Copier), traduire(QStringLiteral("Copier")));
    copier->setObjectName(QStringLiteral("copier"));
    definirRoleBouton(copier, RoleBouton::Contour);
    // Leaves Enter to the closing button instead of the first button in the row.
    copier->setAutoDefault(false);
    auto* fermer = new QPushButton(traduire(QStringLiteral("Fermer")));
    fermer->setObjectName(QStringLiteral("fermer"));
    definirRoleBouton(fermer, RoleBouton::Plein);
    definirActions({copier, fermer});
    connect(copier, &QPushButton::clicked, this, &DialogueMotDePasseTemporaire::copier);
    connect(fermer, &QPushButton::clicked, this, &QDialog::accept);
}

void DialogueMotDePasseTemporaire::copier()
{
    // Only the label is emptied on closing, not the clipboard, so a copied password can still be
    // pasted afterwards.
    if (QClipboard* pressePapiers = QGuiApplication::clipboard())
        pressePapiers->setText(motDePasse_->text());
}

void DialogueMotDePasseTemporaire::done(int resultat)
{
    // Runs however the dialog ends through done(), accepted or rejected. Clearing comes first
    // because the deletion requested by WA_DeleteOnClose happens later, and the label would
    // otherwise hold the password until then.
    motDePasse_->clear();
    DialogueAlerte::done(resultat);
}
