/*
 * Filter bar made of a text field with a clear icon, a row counter and a help icon. It does no
 * filtering itself: it signals each change of text, and its owner applies the filter and hands
 * back the row counts. Every path that changes the text goes through the field's textChanged
 * signal, which keeps the icon, the counter and the owner in step.
 */
#include "kit/composants/barre_filtre.h"

#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

BarreFiltre::BarreFiltre(const QString& indication, QWidget* parent) : QWidget(parent)
{
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(10);

    champ_ = new QLineEdit(this);
    champ_->setPlaceholderText(traduire(indication));
    champ_->addAction(iconeKit(IconeKit::Filtre), QLineEdit::LeadingPosition);
    effacer_ = champ_->addAction(iconeKit(IconeKit::Effacer), QLineEdit::TrailingPosition);
    effacer_->setToolTip(traduire(QStringLiteral("Effacer le filtre")));
    effacer_->setVisible(false);
    champ_->setMinimumWidth(220);
    champ_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ligne->addWidget(champ_, 1);

    compteur_ = new QLabel(this);
    definirRoleTexte(compteur_, "compteur");
    ligne->addWidget(compteur_);

    auto* aide = new QLabel(this);
    aide->setPixmap(iconeKit(IconeKit::Aide).pixmap(QSize(18, 18), devicePixelRatioF()));
    aide->setToolTip(aideFiltre());
    ligne->addWidget(aide);

    // Also runs for definirTexte() when the text really differs. The counter is refreshed with the
    // counts known so far; the new ones arrive when the owner calls definirCompteurs().
    connect(champ_, &QLineEdit::textChanged, this, [this](const QString& t) {
        effacer_->setVisible(!t.isEmpty());
        actualiserCompteur();
        Q_EMIT changement();
    });
    connect(effacer_, &QAction::triggered, this, [this] {
        // Clearing a non-empty text already reports the change.
        if (champ_->text().isEmpty())
            Q_EMIT changement();
        else
            champ_->clear();
    });
    actualiserCompteur();
}

QString BarreFiltre::texte() const { return champ_->text(); }

void BarreFiltre::definirTexte(const QString& texte) { champ_->setText(texte); }

void BarreFiltre::definirCompteurs(int lignesAffichees, int lignesTotales)
{
    affichees_ = lignesAffichees;
    totales_ = lignesTotales;
    actualiserCompteur();
}

QString BarreFiltre::texteCompteur() const
{
    // A field holding only spaces counts as no filter. With 3 rows shown out of 12, a filter gives
    // "3 / 12" and a blank field gives "12 ligne(s)" in French.
    if (!champ_->text().trimmed().isEmpty())
        return QStringLiteral("%1 / %2").arg(affichees_).arg(totales_);
    return selonLangue(QStringLiteral("%1 ligne(s)"), QStringLiteral("%1 row(s)")).arg(totales_);
}

void BarreFiltre::actualiserCompteur() { compteur_->setText(texteCompteur()); }

QString BarreFiltre::aideFiltre()
{
    return traduire(QStringLiteral(
        "Plusieurs mots : tous doivent être présents (sans accents, fautes légères tolérées).\n"
        "ville:Abidjan  → cherche dans la colonne « Ville »\n"
        ">1000  <=50  500..2000  → comparaisons sur les nombres\n"
        "-annulé ou !annulé  → exclut les lignes contenant ce mot\n"
        "\"riz parfumé\"  → expression exacte"));
}
