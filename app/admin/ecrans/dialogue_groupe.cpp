/*
 * Edits a group's name, description and rights, with one foldable section per catalogue module.
 * choisis_ is the single record of the chosen rights, and the checkboxes only mirror it: each
 * change goes into the list first, then actualiser() rewrites titles, total and boxes from it.
 * Boxes are created when a module is first unfolded, so code must not look to them for the state
 * of a right. On closing, done() captures the two texts before the base class announces the
 * result.
 */
#include "admin/ecrans/dialogue_groupe.h"

#include "core/langue/traduction.h"
#include "kit/composants/style_application.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A right's line: the checkbox, the label and the key below it; a click on
// the texts toggles the box.
class LigneDroit : public QWidget {
public:
    LigneDroit(const DroitCatalogue& droit, bool coche, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("droit_") + droit.cle);
        auto* rang = new QHBoxLayout(this);
        rang->setContentsMargins(28, 3, 8, 3);
        rang->setSpacing(10);
        boite = new QCheckBox(this);
        boite->setObjectName(QStringLiteral("coche"));
        boite->setChecked(coche);
        auto* textes = new QVBoxLayout();
        textes->setSpacing(0);
        auto* libelle = new QLabel(traduire(droit.libelle), this);
        libelle->setWordWrap(true);
        libelle->setToolTip(droit.cle);
        textes->addWidget(libelle);
        rang->addWidget(boite, 0, Qt::AlignTop);
        rang->addLayout(textes, 1);
        setCursor(Qt::PointingHandCursor);
    }
    QCheckBox* boite;

protected:
    // Labels without text interaction let mouse events through to this line, so a click on the
    // text lands here. Releasing outside the line does nothing, and click() makes the box emit
    // toggled just as a direct click on it would.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            boite->click();
    }
};

} // namespace

// The state of one module, stored in sections_ at the module's index in the catalogue. `boites`
// stays empty until `construit` is set, then follows the order of the module's rights, so box i
// belongs to right i.
struct DialogueGroupe::Section {
    QToolButton* entete = nullptr;
    QWidget* contenu = nullptr;
    QVBoxLayout* lignes = nullptr;
    bool construit = false;
    QList<QCheckBox*> boites;
};

DialogueGroupe::DialogueGroupe(const CatalogueDroits& catalogue, const std::optional<LigneGroupe>& ligne, QWidget* parent)
    : DialogueAlerte(parent), catalogue_(catalogue), ligne_(ligne)
{
    setObjectName(QStringLiteral("dialogueGroupe"));
    setAttribute(Qt::WA_DeleteOnClose);
    definirTitre(traduire(estCreation() ? QStringLiteral("Nouveau groupe") : QStringLiteral("Modifier le groupe")));
    if (ligne_) {
        choisis_ = ligne_->permissions;
        // The total is the size of this list, so a repeated key would be counted twice: rights a,
        // a, b must give 2, not 3.
        choisis_.removeDuplicates();
    }

    auto* contenu = new QWidget();
    auto* col = new QVBoxLayout(contenu);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto* champs = new QGridLayout();
    champs->setHorizontalSpacing(12);
    champs->setVerticalSpacing(3);
    auto* libelleNom = new QLabel(traduire(QStringLiteral("Nom *")), contenu);
    auto* libelleDescription = new QLabel(traduire(QStringLiteral("Description")), contenu);
    definirRoleTexte(libelleNom, "petit");
    definirRoleTexte(libelleDescription, "petit");
    champNom_ = new QLineEdit(ligne_ ? ligne_->name : QString(), contenu);
    champNom_->setObjectName(QStringLiteral("nom"));
    champDescription_ = new QLineEdit(ligne_ ? ligne_->description.value_or(QString()) : QString(), contenu);
    champDescription_->setObjectName(QStringLiteral("description"));
    libelleNom->setBuddy(champNom_);
    libelleDescription->setBuddy(champDescription_);
    champs->addWidget(libelleNom, 0, 0);
    champs->addWidget(libelleDescription, 0, 1);
    champs->addWidget(champNom_, 1, 0);
    champs->addWidget(champDescription_, 1, 1);
    champs->setColumnStretch(0, 2);
    champs->setColumnStretch(1, 3);
    col->addLayout(champs);

    total_ = new QLabel(contenu);
    total_->setObjectName(QStringLiteral("total"));
    definirRoleTexte(total_, "gras");
    col->addWidget(total_);

    auto* defilement = new QScrollArea(contenu);
    defilement->setObjectName(QStringLiteral("modules"));
    defilement->setWidgetResizable(true);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* liste = new QWidget(defilement);
    auto* colModules = new QVBoxLayout(liste);
    colModules->setContentsMargins(4, 4, 4, 4);
    colModules->setSpacing(0);
    for (int m = 0; m < int(catalogue_.modules.size()); ++m) {
        auto* section = new Section;
        sections_.append(section);
        auto* entete = new QWidget(liste);
        entete->setObjectName(QStringLiteral("module_%1").arg(m));
        auto* rang = new QHBoxLayout(entete);
        rang->setContentsMargins(0, 0, 0, 0);
        section->entete = new QToolButton(entete);
        section->entete->setObjectName(QStringLiteral("deplier"));
        section->entete->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        section->entete->setArrowType(Qt::RightArrow);
        section->entete->setAutoRaise(true);
        section->entete->setCheckable(true);
        section->entete->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* bascule = new QPushButton(traduire(QStringLiteral("Tout / rien")), entete);
        bascule->setObjectName(QStringLiteral("toutOuRien"));
        definirRoleBouton(bascule, RoleBouton::Texte);
        // Keeps Enter in a text field from triggering this button, since push buttons in a dialog
        // are auto-default unless told otherwise.
        bascule->setAutoDefault(false);
        rang->addWidget(section->entete, 1);
        rang->addWidget(bascule);
        colModules->addWidget(entete);
        section->contenu = new QWidget(liste);
        section->lignes = new QVBoxLayout(section->contenu);
        section->lignes->setContentsMargins(0, 0, 0, 6);
        section->lignes->setSpacing(0);
        section->contenu->hide();
        colModules->addWidget(section->contenu);
        // `m` is captured by value, so each header keeps its own module index after the loop has
        // moved on.
        connect(section->entete, &QToolButton::toggled, this, [this, m](bool ouvert) { deplier(m, ouvert); });
        connect(bascule, &QPushButton::clicked, this, [this, m] { toutOuRien(m); });
        if (m + 1 < int(catalogue_.modules.size())) {
            auto* trait = new QFrame(liste);
            trait->setProperty("role", QStringLiteral("separateurLigne"));
            colModules->addWidget(trait);
        }
    }
    colModules->addStretch(1);
    defilement->setWidget(liste);
    const QScreen* ecran = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const int hauteur = ecran ? ecran->availableGeometry().height() : 800;
    // The list takes the available height less 360, held between 240 and 520: a height of 1040
    // gives 680 and so 520, 768 gives 408, and 560 gives 200 and so 240.
    defilement->setMinimumSize(620, std::clamp(hauteur - 360, 240, 520));
    col->addWidget(defilement, 1);
    definirContenu(contenu);

    auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")));
    annuler->setObjectName(QStringLiteral("annuler"));
    definirRoleBouton(annuler, RoleBouton::Contour);
    auto* enregistrer = new QPushButton(traduire(QStringLiteral("Enregistrer")));
    enregistrer->setObjectName(QStringLiteral("enregistrer"));
    definirRoleBouton(enregistrer, RoleBouton::Plein);
    definirActions({annuler, enregistrer});
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(enregistrer, &QPushButton::clicked, this, &QDialog::accept);
    // Module titles and the total have no text before this call, so it precedes the width
    // computation, which depends on them.
    actualiser();
    // DialogueAlerte fixes its own minimum width: take the content's.
    setMinimumWidth(minimumSizeHint().width());
    champNom_->setFocus();
}

void DialogueGroupe::deplier(int module, bool ouvert)
{
    // value() yields null for an index out of range, which makes such a call harmless.
    Section* s = sections_.value(module);
    if (!s)
        return;
    if (ouvert)
        construireDroits(module);
    s->contenu->setVisible(ouvert);
    // When called from code rather than by a click, setChecked() would emit toggled and enter this
    // method a second time.
    const QSignalBlocker bloque(s->entete);
    s->entete->setChecked(ouvert);
    s->entete->setArrowType(ouvert ? Qt::DownArrow : Qt::RightArrow);
}

void DialogueGroupe::construireDroits(int module)
{
    Section* s = sections_.value(module);
    if (!s || s->construit)
        return;
    // Set once and never reset; without it, each unfolding would append another set of rows.
    s->construit = true;
    for (const DroitCatalogue& d : catalogue_.modules.at(module).droits) {
        auto* ligne = new LigneDroit(d, choisis_.contains(d.cle), s->contenu);
        s->lignes->addWidget(ligne);
        s->boites.append(ligne->boite);
        const QString cle = d.cle;
        // The row has already set its initial tick, so connecting afterwards keeps that from being
        // taken for a user's choice.
        connect(ligne->boite, &QCheckBox::toggled, this, [this, cle](bool oui) { basculerDroit(cle, oui); });
    }
}

// Adding a key already chosen or removing an absent one leaves the list as it is, so repeated
// calls do no harm. The key need not have a box, since its module may still be folded.
void DialogueGroupe::basculerDroit(const QString& cle, bool choisi)
{
    if (choisi && !choisis_.contains(cle))
        choisis_.append(cle);
    else if (!choisi)
        choisis_.removeAll(cle);
    actualiser();
}

void DialogueGroupe::toutOuRien(int module)
{
    if (module < 0 || module >= int(catalogue_.modules.size()))
        return;
    const QList<DroitCatalogue>& droits = catalogue_.modules.at(module).droits;
    // One missing right is enough to make the button fill the module. With A and C chosen out of
    // A, B and C, the first click appends B and the next removes all three.
    const bool tous = std::all_of(droits.begin(), droits.end(), [this](const DroitCatalogue& d) { return choisis_.contains(d.cle); });
    for (const DroitCatalogue& d : droits) {
        if (tous)
            choisis_.removeAll(d.cle);
        else if (!choisis_.contains(d.cle))
            choisis_.append(d.cle);
    }
    actualiser();
}

// `module` must be a valid index. The count covers this module's rights only, while texteTotal()
// counts the whole list: two of three rights chosen here plus one key unknown to the catalogue
// give "(2/3)" and a total of 3.
QString DialogueGroupe::titreModule(int module) const
{
    const ModuleDroits& m = catalogue_.modules.at(module);
    const auto choisis = std::count_if(m.droits.begin(), m.droits.end(), [this](const DroitCatalogue& d) { return choisis_.contains(d.cle); });
    return QStringLiteral("%1  (%2/%3)").arg(traduire(m.nom)).arg(choisis).arg(m.droits.size());
}

QString DialogueGroupe::texteTotal() const
{
    return traduire(QStringLiteral("%1 droit(s) accordé(s)").arg(choisis_.size()));
}

void DialogueGroupe::actualiser()
{
    total_->setText(texteTotal());
    for (int m = 0; m < int(sections_.size()); ++m) {
        Section* s = sections_.at(m);
        s->entete->setText(titreModule(m));
        const QList<DroitCatalogue>& droits = catalogue_.modules.at(m).droits;
        for (qsizetype i = 0; i < s->boites.size() && i < droits.size(); ++i) {
            // Without the blocker, a box corrected here would emit toggled and call
            // basculerDroit(), which calls this method again.
            const QSignalBlocker bloque(s->boites.at(i));
            s->boites.at(i)->setChecked(choisis_.contains(droits.at(i).cle));
        }
    }
}

void DialogueGroupe::done(int resultat)
{
    // nom() and description() are empty until this point. The base call must stay last, because
    // slots run on acceptance read both.
    nom_ = champNom_->text().trimmed();
    description_ = champDescription_->text().trimmed();
    champNom_->clear();
    champDescription_->clear();
    DialogueAlerte::done(resultat);
}
