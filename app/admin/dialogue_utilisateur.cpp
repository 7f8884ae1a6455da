/*
 * Builds the form for creating a user, or for editing one when a row is given, and hands the input
 * back as a SaisieUtilisateur. While the form is open saisie() reads the widgets; done() stores
 * that result in retenue_, empties the fields and sets nom_ to null, after which saisie() returns
 * the stored copy. The caller can therefore ask for the input before or after closing. Saving
 * stays disabled until a group is chosen.
 */
#include "admin/dialogue_utilisateur.h"

#include "kit/icones_kit.h"
#include "core/traduction.h"
#include "kit/style_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DialogueUtilisateur::DialogueUtilisateur(const std::optional<LigneUtilisateur>& ligne, const QList<PaireIdLibelle>& groupes,
                                         QWidget* parent)
    : DialogueAlerte(parent), ligne_(ligne), groupes_(groupes)
{
    setObjectName(QStringLiteral("dialogueUtilisateur"));
    setAttribute(Qt::WA_DeleteOnClose);
    definirTitre(traduire(estCreation() ? QStringLiteral("Nouvel utilisateur") : QStringLiteral("Modifier l'utilisateur")));

    auto* contenu = new QWidget();
    contenu->setMinimumWidth(460);
    auto* grille = new QGridLayout(contenu);
    grille->setContentsMargins(0, 0, 0, 0);
    grille->setHorizontalSpacing(12);
    grille->setVerticalSpacing(3);
    int rang = 0;
    // Puts the label on row `rang` and its field on the row below, which is why `rang` grows by 2
    // after each pair: names on rows 0 and 1, identifier and e-mail on 2 and 3, and so on. `rang`
    // is captured by reference, so each call sees the current row.
    const auto champ = [&](const QString& libelle, const QString& nom, const QString& valeur, int colonne, int largeur) {
        auto* l = new QLabel(traduire(libelle), contenu);
        definirRoleTexte(l, "petit");
        auto* c = new QLineEdit(valeur, contenu);
        c->setObjectName(nom);
        l->setBuddy(c);
        grille->addWidget(l, rang, colonne, 1, largeur);
        grille->addWidget(c, rang + 1, colonne, 1, largeur);
        return c;
    };
    const LigneUtilisateur vide;
    // An empty row stands in during creation, so the fields below are filled by the same code in
    // both modes.
    const LigneUtilisateur& l = ligne_ ? *ligne_ : vide;
    nom_ = champ(QStringLiteral("Nom *"), QStringLiteral("nom"), l.name, 0, 1);
    prenom_ = champ(QStringLiteral("Prénom *"), QStringLiteral("prenom"), l.prenom.value_or(QString()), 1, 1);
    rang += 2;
    identifiant_ = champ(QStringLiteral("Identifiant *"), QStringLiteral("identifiant"), l.username.value_or(QString()), 0, 1);
    email_ = champ(QStringLiteral("E-mail *"), QStringLiteral("email"), l.email.value_or(QString()), 1, 1);
    rang += 2;
    telephone_ = champ(QStringLiteral("Téléphone"), QStringLiteral("telephone"), l.telephone.value_or(QString()), 0, 1);
    if (estCreation()) {
        motDePasse_ = champ(QStringLiteral("Mot de passe * (4 min.)"), QStringLiteral("motDePasse"), QString(), 1, 1);
        motDePasse_->setEchoMode(QLineEdit::Password);
    }
    rang += 2;
    auto* libelleGroupe = new QLabel(traduire(QStringLiteral("Groupe *")), contenu);
    definirRoleTexte(libelleGroupe, "petit");
    groupe_ = new QComboBox(contenu);
    groupe_->setObjectName(QStringLiteral("groupe"));
    libelleGroupe->setBuddy(groupe_);
    groupe_->addItem(QStringLiteral("—"));
    int courant = 0;
    for (const PaireIdLibelle& g : groupes_) {
        groupe_->addItem(g.libelle, g.id);
        // Item 0 is the dash, so a group's index is the item count minus one: with groups 5 and 8
        // and a row in group 8, the third item is added and courant becomes 2. The first match
        // wins, and a group absent from the list leaves the dash selected.
        if (ligne_ && l.group_id && *l.group_id == g.id && courant == 0)
            courant = groupe_->count() - 1;
    }
    groupe_->setCurrentIndex(courant);
    grille->addWidget(libelleGroupe, rang, 0);
    grille->addWidget(groupe_, rang + 1, 0);
    if (!estCreation()) {
        actif_ = new QCheckBox(traduire(QStringLiteral("Actif")), contenu);
        actif_->setObjectName(QStringLiteral("actif"));
        // Only the exact status "ac" ticks the box; a row with another status is returned as "in"
        // unless the user ticks it.
        actif_->setChecked(l.statut == QLatin1String("ac"));
        grille->addWidget(actif_, rang + 1, 1);
    }
    grille->setColumnStretch(0, 1);
    grille->setColumnStretch(1, 1);
    definirContenu(contenu);

    auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")));
    annuler->setObjectName(QStringLiteral("annuler"));
    definirRoleBouton(annuler, RoleBouton::Contour);
    enregistrer_ = new QPushButton(traduire(QStringLiteral("Enregistrer")));
    enregistrer_->setObjectName(QStringLiteral("enregistrer"));
    definirRoleBouton(enregistrer_, RoleBouton::Plein);
    definirActions({annuler, enregistrer_});
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(enregistrer_, &QPushButton::clicked, this, &QDialog::accept);
    // Connected only now because filling the list already changes the current index, and
    // actualiser() needs enregistrer_ to exist. The direct call below sets the initial state of
    // the button.
    connect(groupe_, &QComboBox::currentIndexChanged, this, &DialogueUtilisateur::actualiser);
    actualiser();
    nom_->setFocus();
}

std::optional<qint64> DialogueUtilisateur::groupeChoisi() const
{
    const int i = groupe_->currentIndex();
    // Index 0 is the dash and -1 means no selection; both count as no group.
    return i <= 0 ? std::nullopt : std::optional<qint64>(groupe_->itemData(i).toLongLong());
}

void DialogueUtilisateur::actualiser()
{
    enregistrer_->setEnabled(groupeChoisi().has_value());
}

SaisieUtilisateur DialogueUtilisateur::saisie() const
{
    if (!nom_)
        return retenue_;
    SaisieUtilisateur s;
    s.username = identifiant_->text().trimmed();
    s.email = email_->text();
    s.name = nom_->text().trimmed();
    s.prenom = prenom_->text().trimmed();
    s.telephone = telephone_->text();
    s.password = motDePasse_ ? motDePasse_->text() : QString();
    s.groupId = groupeChoisi().value_or(0);
    // Without the checkbox, as in creation, the status is "ac"; with it, the tick decides between
    // "ac" and "in".
    s.statut = !actif_ || actif_->isChecked() ? QStringLiteral("ac") : QStringLiteral("in");
    return s;
}

void DialogueUtilisateur::done(int resultat)
{
    // The typed values are taken once; the fields are emptied.
    retenue_ = saisie();
    for (QLineEdit* c : findChildren<QLineEdit*>())
        c->clear();
    // From here on saisie() answers from retenue_, so this must come after the capture above. The
    // base call is last because closing emits accepted or rejected, and slots connected to them
    // may call saisie().
    nom_ = nullptr;
    DialogueAlerte::done(resultat);
}
