/*
 * Builds the dialog that creates or edits an employee record, and saves it through an optional
 * action. The form works on its own copy of the record: the lists write their choice into it at
 * once, while texts and dates are copied when enregistrer() runs. Inputs are kept in maps keyed by
 * their untranslated French label, which serves both to read them back and to find the field a
 * refusal speaks of. During a save, enCours_ blocks a second save and the cancelling of the
 * dialog.
 */
#include "hr/ecrans/formulaire_employe.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/champ_date.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

struct Texte {
    const char* libelle;
    QString FicheEmploye::*membre;
    int largeur;
};

// Stacks the translated label, the input and a refusal line in a block of fixed width. The refusal
// line is recorded under its input, which is how refuser() later finds where to write.
QWidget* etiquete(const QString& libelle, QWidget* saisie, int largeur, QMap<QWidget*, QLabel*>& messages)
{
    auto* w = new QWidget();
    auto* c = new QVBoxLayout(w);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(2);
    auto* l = new QLabel(traduire(libelle), w);
    definirRoleTexte(l, "secondaire");
    l->setWordWrap(true); // a longer label (in English) wraps in its column
    c->addWidget(l);
    c->addWidget(saisie);
    QLabel* message = messageRefus(w);
    c->addWidget(message);
    messages.insert(saisie, message);
    w->setFixedWidth(largeur);
    return w;
}

// The words of a label that name its field in a refusal ("Naissance (AAAA-MM-JJ)" → "naissance").
QString nomChamp(const QString& libelle)
{
    return nomDepuisLibelle(libelle).toLower();
}

} // namespace

// Lays the fields out in a grid and binds them to the copied record. The local lambdas use
// references to the constructor's variables, so they serve here alone; the slots they connect
// capture by value because they run after the constructor has returned.
FormulaireEmploye::FormulaireEmploye(const FicheEmploye& fiche, const ListesFormulaireEmploye& listes, QWidget* parent)
    : DialogueAlerte(parent), fiche_(fiche)
{
    definirTitre(traduire(fiche.id ? QStringLiteral("Modifier l'employé") : QStringLiteral("Nouvel employé")));
    auto* contenu = new QWidget();
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    auto* zone = new QScrollArea(contenu);
    zone->setWidgetResizable(true);
    zone->setFixedSize(700, 560);
    auto* corps = new QWidget();
    auto* grille = new QGridLayout(corps);
    grille->setSpacing(10);
    int rang = 0, col = 0;
    // Fills a grid of three columns from left to right and moves to a new row when the block does
    // not fit. After Pays, col is 3, so Adresse with a span of 2 (3 + 2 > 3) starts a new row;
    // Téléphone then fits beside it, as 2 + 1 is not above 3.
    auto placer = [&](QWidget* w, int span = 1) {
        if (col + span > 3) {
            ++rang;
            col = 0;
        }
        grille->addWidget(w, rang, col, 1, span, Qt::AlignLeft | Qt::AlignTop);
        col += span;
    };
    // With entier set, the field shows the number of children and the member pointer is not used,
    // which is why that call can pass nullptr. A width above 210 takes two columns.
    auto texte = [&](const QString& libelle, QString FicheEmploye::*membre, int largeur = 210, bool entier = false) {
        auto* e = new QLineEdit(entier ? QString::number(fiche_.nombreEnfants) : fiche_.*membre);
        // The key is the label before translation, so lookups such as "Nom *" work whatever the
        // display language.
        textes_.insert(libelle, e);
        placer(etiquete(libelle, e, largeur, messages_), largeur > 210 ? 2 : 1);
    };
    auto date = [&](const QString& libelle, QString FicheEmploye::*membre) {
        auto* e = new ChampDate(fiche_.*membre);
        dates_.insert(libelle, e);
        placer(etiquete(libelle, e, 210, messages_));
    };
    auto choixCles = [&](const QString& libelle, const QList<CleLibelleRh>& table, QString FicheEmploye::*membre, bool vide) {
        auto* c = new QComboBox();
        // The optional "—" entry carries an empty string, so choosing it empties the member.
        if (vide)
            c->addItem(QStringLiteral("—"), QString());
        for (const CleLibelleRh& k : table)
            c->addItem(traduire(k.libelle), k.cle);
        const int i = c->findData(fiche_.*membre);
        c->setCurrentIndex(i >= 0 ? i : 0);
        // activated fires on a choice made by the user, not on setCurrentIndex(). Showing the
        // first entry for an unknown key therefore leaves the record's value as it was.
        connect(c, &QComboBox::activated, this, [this, c, membre] { fiche_.*membre = c->currentData().toString(); });
        choix_.insert(libelle, c);
        placer(etiquete(libelle, c, 210, messages_));
    };
    auto choixIds = [&](const QString& libelle, const QList<PaireIdLibelle>& options, std::optional<qint64> FicheEmploye::*membre) {
        auto* c = new QComboBox();
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->addItem(QStringLiteral("—"), QVariant());
        // The label is shortened to 190 pixels to suit the column; the id stored beside it is what
        // identifies the choice.
        for (const PaireIdLibelle& p : options)
            c->addItem(fontMetrics().elidedText(p.libelle, Qt::ElideRight, 190), p.id);
        // An id no longer offered shows "—" while the record keeps it.
        const int i = (fiche_.*membre) ? c->findData(*(fiche_.*membre)) : 0;
        c->setCurrentIndex(i >= 0 ? i : 0);
        connect(c, &QComboBox::activated, this, [this, c, membre] {
            const QVariant v = c->currentData();
            // The "—" entry holds an invalid QVariant, which becomes nullopt; another entry gives
            // its id.
            fiche_.*membre = v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
        });
        choix_.insert(libelle, c);
        placer(etiquete(libelle, c, 210, messages_));
    };
    texte(QStringLiteral("Matricule (auto si vide)"), &FicheEmploye::matricule);
    texte(QStringLiteral("N° CNPS"), &FicheEmploye::numeroCnps);
    choixCles(QStringLiteral("Statut"), statutsEmploye(), &FicheEmploye::statut, false);
    if (choix_.value(QStringLiteral("Statut"))->findData(fiche_.statut) < 0)
        choix_.value(QStringLiteral("Statut"))->setCurrentIndex(0);
    texte(QStringLiteral("Nom *"), &FicheEmploye::nom);
    texte(QStringLiteral("Prénom *"), &FicheEmploye::prenom);
    choixCles(QStringLiteral("Sexe"), sexesEmploye(), &FicheEmploye::sexe, true);
    date(QStringLiteral("Naissance"), &FicheEmploye::dateNaissance);
    texte(QStringLiteral("Lieu de naissance"), &FicheEmploye::lieuNaissance);
    texte(QStringLiteral("Nationalité"), &FicheEmploye::nationalite);
    choixCles(QStringLiteral("Situation matrimoniale"), situationsMatrimoniales(), &FicheEmploye::situationMatrimoniale, true);
    texte(QStringLiteral("Nombre d'enfants"), nullptr, 210, true);
    choixIds(QStringLiteral("Pays"), listes.pays, &FicheEmploye::paysId);
    texte(QStringLiteral("Adresse"), &FicheEmploye::adresse, 430);
    texte(QStringLiteral("Téléphone"), &FicheEmploye::telephone);
    texte(QStringLiteral("E-mail"), &FicheEmploye::email, 300);
    texte(QStringLiteral("Personne à prévenir"), &FicheEmploye::personneAPrevenir);
    texte(QStringLiteral("Contact d'urgence"), &FicheEmploye::contactUrgence);
    choixIds(QStringLiteral("Société"), listes.societes, &FicheEmploye::societeId);
    choixIds(QStringLiteral("Magasin"), listes.magasins, &FicheEmploye::magasinId);
    choixIds(QStringLiteral("Département"), listes.departements, &FicheEmploye::departementId);
    choixIds(QStringLiteral("Service"), listes.services, &FicheEmploye::serviceId);
    choixIds(QStringLiteral("Poste"), listes.postes, &FicheEmploye::posteId);
    texte(QStringLiteral("Fonction"), &FicheEmploye::fonction);
    choixIds(QStringLiteral("Responsable"), listes.responsables, &FicheEmploye::responsableId);
    choixIds(QStringLiteral("Utilisateur Corvelle"), listes.utilisateurs, &FicheEmploye::userId);
    date(QStringLiteral("Embauche"), &FicheEmploye::dateEmbauche);
    date(QStringLiteral("Départ"), &FicheEmploye::dateDepart);
    texte(QStringLiteral("Banque"), &FicheEmploye::banque);
    texte(QStringLiteral("N° de compte"), &FicheEmploye::numeroCompte);
    texte(QStringLiteral("Mobile money"), &FicheEmploye::mobileMoney);
    choixIds(QStringLiteral("Devise de paie"), listes.devises, &FicheEmploye::deviseId);
    // The empty row below the last one absorbs the spare height, so the fields stay grouped at the
    // top.
    grille->setRowStretch(rang + 1, 1);
    // The scroll area receives the widget once its layout is filled; Qt requires the layout to
    // exist before this call for the content to show.
    zone->setWidget(corps);
    colonne->addWidget(zone);
    pied_ = messageRefus(contenu);
    pied_->setObjectName(QStringLiteral("refusPied"));
    colonne->addWidget(pied_);
    definirContenu(contenu);
    boutonEnregistrer_ = bouton(traduire(QStringLiteral("Enregistrer")), RoleBouton::Plein, [this] { enregistrer(); });
    boutonEnregistrer_->setObjectName(QStringLiteral("enregistrer"));
    definirActions({bouton(traduire(QStringLiteral("Annuler")), RoleBouton::Texte, [this] { reject(); }), boutonEnregistrer_});
    // The label must match the one used above exactly: an unknown key gives a null pointer here.
    textes_.value(QStringLiteral("Nom *"))->setFocus();
}

// Returns the refusal now displayed, with the foot of the form first, or an empty string.
// isVisibleTo(this) ignores whether the dialog itself is shown, so the answer does not depend on
// that.
QString FormulaireEmploye::refus() const
{
    if (pied_->isVisibleTo(this))
        return pied_->text();
    for (QLabel* l : messages_)
        if (l->isVisibleTo(this))
            return l->text();
    return {};
}

// Displays a refusal and brings the user to the field concerned. It does not clear an earlier
// message: enregistrer() hides them before coming here.
void FormulaireEmploye::refuser(const QString& message)
{
    // Under the field whose name comes first in the message, else at the foot.
    const QString texte = message.toLower();
    QWidget* champ = nullptr;
    qsizetype position = -1;
    auto examiner = [&](const QString& libelle, QWidget* saisie) {
        const QString nom = nomChamp(libelle);
        if (nom.isEmpty())
            return;
        // Whole words only: "Nom" is not named by "nombre".
        const QRegularExpression mot(QStringLiteral("(^|\\W)") + QRegularExpression::escape(nom) + QStringLiteral("($|\\W)"));
        const QRegularExpressionMatch m = mot.match(texte);
        // The position includes the character before the word. In "le nom et le prénom", "nom"
        // matches at 2 and "prénom" at 12, so the message goes under the name field.
        const qsizetype i = m.hasMatch() ? m.capturedStart() : -1;
        if (i >= 0 && (position < 0 || i < position)) {
            position = i;
            champ = saisie;
        }
    };
    for (auto it = textes_.cbegin(); it != textes_.cend(); ++it)
        examiner(it.key(), it.value());
    for (auto it = dates_.cbegin(); it != dates_.cend(); ++it)
        examiner(it.key(), it.value());
    for (auto it = choix_.cbegin(); it != choix_.cend(); ++it)
        examiner(it.key(), it.value());
    // A message that names no known field goes to the foot of the form, and so does one whose
    // field has no refusal line.
    QLabel* cible = champ ? messages_.value(champ, pied_) : pied_;
    cible->setText(message);
    cible->show();
    if (champ) {
        // The form is taller than its fixed view can be sure to show, so the field is scrolled
        // into sight before it takes the focus.
        if (auto* zone = findChild<QScrollArea*>())
            zone->ensureWidgetVisible(champ);
        champ->setFocus(Qt::OtherFocusReason);
    }
}

// Cancelling is ignored while a save runs, so the dialog is still there to receive the outcome. A
// successful save closes it through accept() instead.
void FormulaireEmploye::reject()
{
    if (!enCours_)
        DialogueAlerte::reject();
}

// Checks the dates, copies the inputs into the record, then either accepts at once or runs the
// save action. A failed save leaves the dialog open with what was typed, ready for another try.
void FormulaireEmploye::enregistrer()
{
    if (enCours_)
        return;
    // A typed date that does not exist is refused at its field, its text kept.
    for (auto it = dates_.cbegin(); it != dates_.cend(); ++it)
        if (const QString erreur = it.value()->erreurSaisie(); !erreur.isEmpty()) {
            pied_->hide();
            for (QLabel* l : messages_)
                l->hide();
            refuser(selonLangue(QStringLiteral("« %1 » : %2"), QStringLiteral("“%1”: %2")).arg(traduire(nomDepuisLibelle(it.key())), erreur));
            return;
        }
    // The labels must repeat those given to texte() in the constructor, character for character: a
    // label that is not found yields a null field, which the loop below would dereference.
    static const QList<QPair<const char*, QString FicheEmploye::*>> champs{
        {"Matricule (auto si vide)", &FicheEmploye::matricule}, {"N° CNPS", &FicheEmploye::numeroCnps},
        {"Nom *", &FicheEmploye::nom}, {"Prénom *", &FicheEmploye::prenom},
        {"Lieu de naissance", &FicheEmploye::lieuNaissance}, {"Nationalité", &FicheEmploye::nationalite},
        {"Adresse", &FicheEmploye::adresse}, {"Téléphone", &FicheEmploye::telephone}, {"E-mail", &FicheEmploye::email},
        {"Personne à prévenir", &FicheEmploye::personneAPrevenir}, {"Contact d'urgence", &FicheEmploye::contactUrgence},
        {"Fonction", &FicheEmploye::fonction}, {"Banque", &FicheEmploye::banque}, {"N° de compte", &FicheEmploye::numeroCompte},
        {"Mobile money", &FicheEmploye::mobileMoney}};
    for (const auto& [libelle, membre] : champs)
        fiche_.*membre = textes_.value(QString::fromUtf8(libelle))->text();
    fiche_.dateNaissance = dates_.value(QStringLiteral("Naissance"))->iso();
    fiche_.dateEmbauche = dates_.value(QStringLiteral("Embauche"))->iso();
    fiche_.dateDepart = dates_.value(QStringLiteral("Départ"))->iso();
    // Not a whole number (an empty field included): -1, refused by the service.
    const std::optional<qint64> n = entierSaisiOuNull(textes_.value(QStringLiteral("Nombre d'enfants"))->text());
    fiche_.nombreEnfants = n.value_or(-1);
    // With no save action, accepting the dialog is the whole outcome; the record has been filled
    // just above.
    if (!enregistrer_) {
        accept();
        return;
    }
    pied_->hide();
    for (QLabel* l : messages_)
        l->hide();
    enCours_ = true;
    boutonEnregistrer_->setEnabled(false);
    // Taken from the parent when there is one, because this dialog closes right after the toast is
    // shown.
    const MessagerToast messager = MessagerToast::depuisContexte(parentWidget() ? parentWidget() : this);
    executerAsync(
        this, [action = enregistrer_, fiche = fiche_] { return action(fiche); },
        [this, messager](const QString& message) {
            enCours_ = false;
            messager.afficher({message});
            accept();
        },
        [this](std::exception_ptr e) {
            // The flag is lowered and the button enabled again before the refusal is shown, so the
            // user can correct the field and save once more, or cancel.
            enCours_ = false;
            boutonEnregistrer_->setEnabled(true);
            refuser(traduire(texteErreur(e)));
        });
}
