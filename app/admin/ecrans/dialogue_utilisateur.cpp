/*
 * Lays out the user form in a two-column grid and hands its content back through saisie(). The
 * optional row given to the constructor decides between creation and edit, and with it which
 * fields exist: the password in creation, the active box in edit. The other methods therefore test
 * those two pointers before using them. A pick in the group list goes through groupeChange(),
 * which keeps in groupeAccepte_ the index to fall back on when a system group is refused. A caller
 * that needs the password has to read saisie() before done() runs.
 */
#include "admin/ecrans/dialogue_utilisateur.h"

#include "admin/services/droits_administration.h"
#include "core/langue/traduction.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/style_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

DialogueUtilisateur::DialogueUtilisateur(const std::optional<LigneUtilisateur>& ligne, const QList<PaireIdLibelle>& groupes,
                                         QWidget* parent)
    : DialogueSaisie(ligne ? QStringLiteral("Modifier l'utilisateur") : QStringLiteral("Nouvel utilisateur"), 480, parent),
      ligne_(ligne), groupes_(groupes)
{
    setObjectName(QStringLiteral("dialogueUtilisateur"));
    boutonConfirmer()->setObjectName(QStringLiteral("enregistrer"));

    auto* contenu = new QWidget();
    auto* grille = new QGridLayout(contenu);
    grille->setContentsMargins(0, 0, 0, 0);
    grille->setHorizontalSpacing(12);
    grille->setVerticalSpacing(3);
    int rang = 0;
    // One field takes three grid rows: label, input, refusal message. With rang at 3 they land on
    // rows 3, 4 and 5. rang is captured by reference, so each call uses its value at that moment.
    const auto placer = [&](const QString& libelle, QWidget* saisie, int colonne, const ReglesChamp& regles) {
        auto* l = new QLabel(traduire(libelle), contenu);
        definirRoleTexte(l, "petit");
        l->setBuddy(saisie);
        QLabel* message = messageRefus(contenu);
        grille->addWidget(l, rang, colonne);
        grille->addWidget(saisie, rang + 1, colonne);
        grille->addWidget(message, rang + 2, colonne);
        ReglesChamp r = regles;
        r.nom = nomDepuisLibelle(traduire(libelle));
        // The asterisk in the label makes the field required: "Nom *" is, "Téléphone" is not, "Mot
        // de passe * (4 min.)" is. The test reads the untranslated label, so a translation cannot
        // change the rule.
        r.requis = libelle.contains(QStringLiteral(" *"));
        declarerChamp(saisie, r, message);
    };
    const auto champ = [&](const QString& libelle, const QString& nom, const QString& valeur, int colonne,
                           const QString& colonneBase) {
        auto* c = new QLineEdit(valeur, contenu);
        c->setObjectName(nom);
        placer(libelle, c, colonne, {.colonne = colonneBase});
        return c;
    };
    // Stands in for the row in creation, so the fields below read l without testing ligne_. It has
    // to be a named local because l is a reference to it.
    const LigneUtilisateur vide;
    const LigneUtilisateur& l = ligne_ ? *ligne_ : vide;
    nom_ = champ(QStringLiteral("Nom *"), QStringLiteral("nom"), l.name, 0, QStringLiteral("users.name"));
    prenom_ = champ(QStringLiteral("Prénom *"), QStringLiteral("prenom"), l.prenom.value_or(QString()), 1,
                    QStringLiteral("users.prenom"));
    // Both fields of a pair share rang; the next pair starts three rows down.
    rang += 3;
    identifiant_ = champ(QStringLiteral("Identifiant *"), QStringLiteral("identifiant"), l.username.value_or(QString()), 0,
                         QStringLiteral("users.username"));
    email_ = champ(QStringLiteral("E-mail *"), QStringLiteral("email"), l.email.value_or(QString()), 1,
                   QStringLiteral("users.email"));
    rang += 3;
    telephone_ = champ(QStringLiteral("Téléphone"), QStringLiteral("telephone"), l.telephone.value_or(QString()), 0,
                       QStringLiteral("users.telephone"));
    // In an edit motDePasse_ stays null and the cell beside the telephone stays empty.
    if (estCreation()) {
        motDePasse_ = champ(QStringLiteral("Mot de passe * (4 min.)"), QStringLiteral("motDePasse"), QString(), 1, {});
        motDePasse_->setEchoMode(QLineEdit::Password);
    }
    rang += 3;
    groupe_ = new QComboBox(contenu);
    groupe_->setObjectName(QStringLiteral("groupe"));
    // Index 0 means "no group" and carries no id; the real groups start at 1.
    groupe_->addItem(QStringLiteral("—"));
    int courant = 0;
    for (const PaireIdLibelle& g : groupes_) {
        groupe_->addItem(g.libelle, g.id);
        // The first match wins if an id appears twice. With groups 4, 7 and 9 and a row in group
        // 7, courant becomes 2; a group absent from the list leaves 0.
        if (ligne_ && l.group_id && *l.group_id == g.id && courant == 0)
            courant = groupe_->count() - 1;
    }
    groupe_->setCurrentIndex(courant);
    // The row's own group counts as accepted already, so opening the form on a system
    // administrator asks nothing.
    groupeAccepte_ = courant;
    placer(QStringLiteral("Groupe *"), groupe_, 0, {});
    if (!estCreation()) {
        actif_ = new QCheckBox(traduire(QStringLiteral("Actif")), contenu);
        actif_->setObjectName(QStringLiteral("actif"));
        actif_->setChecked(l.statut == QLatin1String("ac"));
        // Set on the input row of the group field, so that the box lines up with the drop-down and
        // not with its label.
        grille->addWidget(actif_, rang + 1, 1);
    }
    grille->setColumnStretch(0, 1);
    grille->setColumnStretch(1, 1);
    ajouter(contenu);
    // activated is emitted for the user's picks and not for setCurrentIndex(), which lets
    // groupeChange() put an index back without being called again.
    connect(groupe_, &QComboBox::activated, this, &DialogueUtilisateur::groupeChange);
}

void DialogueUtilisateur::groupeChange(int index)
{
    const QString nom = index > 0 ? groupe_->itemText(index) : QString();
    // An ordinary group, or the index already accepted, is taken without a question.
    if (!estNomGroupeSystemeExact(nom) || index == groupeAccepte_) {
        groupeAccepte_ = index;
        return;
    }
    // A system group makes a system administrator: said and asked first.
    QPointer<DialogueUtilisateur> garde(this);
    // The answer comes through a callback, so the dialog is held by a QPointer and nothing is done
    // if it was destroyed in the meantime. Until then groupeAccepte_ keeps the previous index.
    demanderConfirmation(this,
                         QStringLiteral("Le groupe système donne tous les droits : tous les modules, les utilisateurs, "
                                        "les groupes, les sauvegardes et le changement de base de données"),
                         [garde, index](bool oui) {
                             if (!garde)
                                 return;
                             if (oui)
                                 garde->groupeAccepte_ = index;
                             // Serves both answers: after a yes the index is the one just
                             // accepted, after a no it is the former one. With 2 accepted and
                             // system group 3 refused, the list returns to 2.
                             garde->groupe_->setCurrentIndex(garde->groupeAccepte_);
                             garde->groupe_->setFocus(Qt::OtherFocusReason);
                         });
}

std::optional<qint64> DialogueUtilisateur::groupeChoisi() const
{
    const int i = groupe_->currentIndex();
    // Covers the dash at index 0 as well as -1, Qt's index for no selection.
    return i <= 0 ? std::nullopt : std::optional<qint64>(groupe_->itemData(i).toLongLong());
}

// A missing field gives a fixed value: the password is empty in an edit, the status is "ac" in
// creation. groupId is 0 when no group is chosen.
SaisieUtilisateur DialogueUtilisateur::saisie() const
{
    SaisieUtilisateur s;
    s.username = identifiant_->text().trimmed();
    s.email = email_->text();
    s.name = nom_->text().trimmed();
    s.prenom = prenom_->text().trimmed();
    s.telephone = telephone_->text();
    s.password = motDePasse_ ? motDePasse_->text() : QString();
    s.groupId = groupeChoisi().value_or(0);
    s.statut = !actif_ || actif_->isChecked() ? QStringLiteral("ac") : QStringLiteral("in");
    return s;
}

// The field is cleared before the base call, so whatever the base triggers on closing reads an
// empty password from saisie().
void DialogueUtilisateur::done(int resultat)
{
    // The password typed does not outlive the dialog.
    if (motDePasse_)
        motDePasse_->clear();
    DialogueSaisie::done(resultat);
}
