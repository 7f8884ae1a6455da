#include "settings/dialogue_saisie.h"

#include "core/traduction.h"
#include "kit/style_application.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

DialogueSaisie::DialogueSaisie(const QString& titre, int largeur, QWidget* parent, const QString& confirmer)
    : DialogueAlerte(parent), largeur_(largeur)
{
    setObjectName(QStringLiteral("dialogueSaisie"));
    definirTitre(titre);

    defilement_ = new QScrollArea();
    defilement_->setWidgetResizable(true);
    defilement_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement_->setFrameShape(QFrame::NoFrame);
    corps_ = new QWidget(defilement_);
    corps_->setFixedWidth(largeur);
    champs_ = new QVBoxLayout(corps_);
    champs_->setContentsMargins(0, 0, 0, 0);
    champs_->setSpacing(12);
    champs_->addStretch(1);
    defilement_->setWidget(corps_);
    defilement_->setMinimumWidth(largeur + 12);
    definirContenu(defilement_);

    annuler_ = new QPushButton(traduire(QStringLiteral("Annuler")));
    annuler_->setObjectName(QStringLiteral("annuler"));
    annuler_->setAutoDefault(false);
    definirRoleBouton(annuler_, RoleBouton::Texte);
    connect(annuler_, &QPushButton::clicked, this, &QDialog::reject);
    confirmer_ = new QPushButton(traduire(confirmer));
    confirmer_->setObjectName(QStringLiteral("confirmer"));
    confirmer_->setAutoDefault(false);
    definirRoleBouton(confirmer_, RoleBouton::Plein);
    connect(confirmer_, &QPushButton::clicked, this, &QDialog::accept);
    definirActions({annuler_, confirmer_});
    // Never narrower than the fields.
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
}

void DialogueSaisie::ajouter(QWidget* element)
{
    champs_->insertWidget(champs_->count() - 1, element);
}

void DialogueSaisie::ajuster()
{
    // As tall as the fields need, within the screen.
    corps_->adjustSize();
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    const int hauteurMax = ecran ? ecran->availableGeometry().height() * 8 / 10 : 700;
    const int hauteur = qMin(corps_->sizeHint().height() + 4, qMax(120, hauteurMax - 160));
    defilement_->setMinimumHeight(hauteur);
    defilement_->setMaximumHeight(hauteur);
    if (isVisible())
        adjustSize();
}

void DialogueSaisie::showEvent(QShowEvent* evenement)
{
    ajuster();
    DialogueAlerte::showEvent(evenement);
}

void DialogueSaisie::ouvrir(std::function<void()> confirme)
{
    connect(this, &QDialog::accepted, this, [confirme = std::move(confirme)] {
        if (confirme)
            confirme();
    });
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    open();
}
