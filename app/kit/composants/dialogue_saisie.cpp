/*
 * Provides an input dialog whose fields carry their own rules, and a generic form built on it.
 * declarerChamp attaches a rules object to a field; on confirmation valider collects the visible,
 * enabled fields, shows the first fault, and otherwise closes or starts the save. The save is in
 * two steps: a preparer runs on the UI thread and returns the work, which executerAsync then
 * carries out. A failed save comes back through refuser, which tries to place the message beside
 * the field it names. ouvrirFormulaire builds fields from descriptions, blocks until the dialog
 * ends and returns the values.
 */
#include "kit/composants/dialogue_saisie.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/longueur_colonne.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons.h"
#include "kit/composants/champ_date.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Used while typing, so it also accepts unfinished input such as "-" or nothing; fauteChamp
// applies the strict form on confirmation.
const QRegularExpression& motifEntier()
{
    static const QRegularExpression m(QStringLiteral(R"(-?\d*)"));
    return m;
}

const QRegularExpression& motifDecimal()
{
    // Blanks between the thousands, as numbers are written in French ("1 271,19").
    static const QRegularExpression m(QStringLiteral(R"(-?[\d \x{00A0}\x{202F}]*([.,]\d*)?)"));
    // Either a comma or a point may start the decimals. Whether the text really is a number is
    // left to lireDecimalTape on confirmation.
    return m;
}

// The rules of a declared field, held by the field itself.
class ReglesSaisie : public QObject {
public:
    // Being a child of the field, it dies with it. The class has no Q_OBJECT, so Qt's search by
    // type sees a plain QObject: the object name is what tells it from other children and must
    // match the one used in the lookups.
    ReglesSaisie(QWidget* saisie, ReglesChamp regles, QLabel* message)
        : QObject(saisie), regles(std::move(regles)), message(message)
    {
        setObjectName(QStringLiteral("reglesChamp"));
    }
    ReglesChamp regles;
    // Guarded, as the label may disappear before the field; refusals then go to the foot of the
    // dialog.
    QPointer<QLabel> message;
};

ReglesSaisie* reglesDe(const QWidget* saisie)
{
    // Direct children only, so that a container is not given the rules of a field nested inside
    // it.
    return saisie ? saisie->findChild<ReglesSaisie*>(QStringLiteral("reglesChamp"), Qt::FindDirectChildrenOnly) : nullptr;
}

bool choixVide(const QComboBox* liste)
{
    const int i = liste->currentIndex();
    // The dash means "nothing" only as the first entry; the same text further down is a real
    // choice.
    return i < 0 || liste->currentText().isEmpty() || (liste->currentText() == QStringLiteral("—") && i == 0);
}

// True for an empty list too. It tells "nothing to choose from" apart from "nothing chosen".
bool listeSansChoix(const QComboBox* liste)
{
    for (int i = 0; i < liste->count(); ++i) {
        if (!liste->itemText(i).isEmpty() && liste->itemText(i) != QStringLiteral("—"))
            return false;
    }
    return true;
}

// Gives one text form to check whatever the control: ISO for dates, and an empty string for a list
// left on its dash, so the required rule works alike for them. An unknown kind of control also
// reads as empty.
QString texteSaisi(const QWidget* saisie)
{
    if (const auto* d = qobject_cast<const ChampDate*>(saisie))
        return d->iso();
    if (const auto* d = qobject_cast<const ChampDateHeure*>(saisie))
        return d->iso();
    if (const auto* l = qobject_cast<const QLineEdit*>(saisie))
        return l->text();
    if (const auto* z = qobject_cast<const QPlainTextEdit*>(saisie))
        return z->toPlainText();
    if (const auto* c = qobject_cast<const QComboBox*>(saisie))
        return choixVide(c) ? QString() : c->currentText();
    return {};
}

// The first fault of a field, or nothing.
std::optional<QString> fauteChamp(const QWidget* saisie, const ReglesChamp& r)
{
    const QString nom = r.nom;
    // Comes before the required rule, so that a mistyped date is reported as such and not as
    // missing.
    if (const auto* d = qobject_cast<const ChampDate*>(saisie); d && !d->erreurSaisie().isEmpty())
        return selonLangue(QStringLiteral("« %1 » : %2"), QStringLiteral("“%1”: %2")).arg(nom, d->erreurSaisie());
    const QString texte = texteSaisi(saisie);
    // Blanks alone count as empty.
    if (r.requis && texte.trimmed().isEmpty()) {
        const auto* liste = qobject_cast<const QComboBox*>(saisie);
        if (liste && !r.siAucunChoix.isEmpty() && listeSansChoix(liste))
            return traduire(r.siAucunChoix);
        return selonLangue(QStringLiteral("« %1 » est obligatoire."), QStringLiteral("“%1” is required.")).arg(nom);
    }
    // An explicit length wins over that of the column: 50 given beside a column means 50. Zero
    // means no limit.
    const int max = r.longueurMax > 0 ? r.longueurMax : (r.colonne.isEmpty() ? 0 : longueurColonne(r.colonne));
    if (max > 0 && texte.size() > max)
        return selonLangue(QStringLiteral("« %1 » : %2 caractères au plus."), QStringLiteral("“%1”: %2 characters at most."))
            .arg(nom)
            .arg(max);
    // Anchored at both ends: "-12" passes, while "12a" and a lone "-" are refused.
    static const QRegularExpression entier(QRegularExpression::anchoredPattern(QStringLiteral(R"(-?\d+)")));
    if (!texte.trimmed().isEmpty() && r.nature == NatureChamp::Entier && !entier.match(texte.trimmed()).hasMatch())
        return selonLangue(QStringLiteral("« %1 » doit être un nombre entier."), QStringLiteral("“%1” must be a whole number."))
            .arg(nom);
    if (r.nature == NatureChamp::Decimal) {
        // An empty optional number is accepted; a required one was already refused above.
        bool ok = texte.trimmed().isEmpty();
        if (!ok)
            ok = lireDecimalTape(texte).has_value();
        if (!ok)
            return selonLangue(QStringLiteral("« %1 » doit être un nombre."), QStringLiteral("“%1” must be a number.")).arg(nom);
    }
    // The field's own check runs last, once the general rules hold. It receives the text
    // untrimmed, and possibly empty when the field is optional.
    if (r.controle)
        return r.controle(texte);
    return std::nullopt;
}

void focaliser(QWidget* saisie)
{
    saisie->setFocus(Qt::OtherFocusReason);
    // The faulty text is selected, so typing replaces it.
    if (auto* l = qobject_cast<QLineEdit*>(saisie))
        l->selectAll();
}

} // namespace

QLabel* messageRefus(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("refus"));
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    definirRoleTexte(l, "erreur");
    l->hide();
    return l;
}

// Removes the required mark and any bracketed note: "Poids (kg) *" loses " *", then is cut at "
// (", leaving "Poids". A marker at the very start is ignored, so the name does not become empty.
QString nomDepuisLibelle(const QString& libelle)
{
    QString nom = libelle;
    for (const QString& fin : {QStringLiteral(" *"), QStringLiteral(" (")}) {
        const qsizetype i = nom.indexOf(fin);
        if (i > 0)
            nom.truncate(i);
    }
    return nom.trimmed();
}

// Attaches the rules and applies at once what the control can enforce while typing. The message
// label may be null. Declaring a field again replaces its rules object, since reglesDe expects a
// single one.
void declarerChamp(QWidget* saisie, const ReglesChamp& regles, QLabel* message)
{
    delete reglesDe(saisie);
    new ReglesSaisie(saisie, regles, message);
    // Same precedence as in fauteChamp; keep the two in step. Line edits stop at this length,
    // while multi-line text is checked on confirmation.
    const int max = regles.longueurMax > 0 ? regles.longueurMax : (regles.colonne.isEmpty() ? 0 : longueurColonne(regles.colonne));
    // Hides the refusal as soon as the field is changed. The guarded pointer matters because the
    // label can be destroyed before the field.
    auto cacher = [message = QPointer<QLabel>(message)] {
        if (message)
            message->hide();
    };
    if (auto* l = qobject_cast<QLineEdit*>(saisie)) {
        if (max > 0)
            l->setMaxLength(max);
        if (regles.nature == NatureChamp::Entier || regles.nature == NatureChamp::Decimal) {
            l->setValidator(new QRegularExpressionValidator(
                regles.nature == NatureChamp::Entier ? motifEntier() : motifDecimal(), l));
            l->setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhPreferNumbers);
        }
        QObject::connect(l, &QLineEdit::textEdited, l, cacher);
    } else if (auto* z = qobject_cast<QPlainTextEdit*>(saisie)) {
        QObject::connect(z, &QPlainTextEdit::textChanged, z, cacher);
    } else if (auto* c = qobject_cast<QComboBox*>(saisie)) {
        QObject::connect(c, &QComboBox::activated, c, cacher);
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(saisie)) {
        QObject::connect(d, &QDateTimeEdit::dateTimeChanged, d, cacher);
    }
}

DialogueSaisie::DialogueSaisie(const QString& titre, int largeur, QWidget* parent, const QString& confirmer)
    : DialogueAlerte(parent), largeur_(largeur)
{
    setObjectName(QStringLiteral("dialogueSaisie"));
    definirTitre(traduire(titre));

    defilement_ = new QScrollArea();
    defilement_->setWidgetResizable(true);
    defilement_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement_->setFrameShape(QFrame::NoFrame);
    corps_ = new QWidget(defilement_);
    corps_->setFixedWidth(largeur);
    champs_ = new QVBoxLayout(corps_);
    champs_->setContentsMargins(0, 0, 0, 0);
    champs_->setSpacing(12);
    // This trailing stretch keeps the fields at the top and must stay the last item, as ajouter
    // relies on it.
    champs_->addStretch(1);
    defilement_->setWidget(corps_);
    // Room for the vertical bar, so that no field slides under it.
    defilement_->setMinimumWidth(largeur + defilement_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 6);

    auto* contenu = new QWidget();
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    colonne->addWidget(defilement_, 1);
    // The foot lies outside the scroll area, so a general refusal stays visible wherever the
    // fields are scrolled.
    pied_ = messageRefus(contenu);
    pied_->setObjectName(QStringLiteral("refusPied"));
    colonne->addWidget(pied_);
    definirContenu(contenu);

    annuler_ = new QPushButton(traduire(QStringLiteral("Annuler")));
    annuler_->setObjectName(QStringLiteral("annuler"));
    annuler_->setAutoDefault(false);
    definirRoleBouton(annuler_, RoleBouton::Texte);
    connect(annuler_, &QPushButton::clicked, this, &QDialog::reject);
    confirmer_ = new QPushButton(traduire(confirmer));
    confirmer_->setObjectName(QStringLiteral("confirmer"));
    confirmer_->setAutoDefault(false);
    definirRoleBouton(confirmer_, RoleBouton::Plein);
    // As the filled button, it is also what Enter clicks, so both ways lead through valider.
    connect(confirmer_, &QPushButton::clicked, this, &DialogueSaisie::valider);
    definirActions({annuler_, confirmer_});
    // Never narrower than the fields.
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
}

void DialogueSaisie::ajouter(QWidget* element)
{
    // Inserts just before the trailing stretch: with three fields the count is 4, and the new one
    // goes in at index 3.
    champs_->insertWidget(champs_->count() - 1, element);
}

void DialogueSaisie::ajuster()
{
    // As tall as the fields need, within the screen.
    corps_->adjustSize();
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    const int hauteurMax = ecran ? ecran->availableGeometry().height() * 8 / 10 : 700;
    // Keeps 180 pixels for the title, buttons and margins. With 1000 pixels available, the dialog
    // may take 800 and the fields 620; fields that need 300 get 304. On a very small screen the
    // limit does not go below 120.
    const int hauteur = qMin(corps_->sizeHint().height() + 4, qMax(120, hauteurMax - 180));
    // Equal minimum and maximum fix the height, so the scroll area neither collapses nor leaves a
    // gap.
    defilement_->setMinimumHeight(hauteur);
    defilement_->setMaximumHeight(hauteur);
    if (isVisible()) {
        // The minimum size follows the fields first, so that a field hidden lets
        // the dialog shrink. Inner layouts first, so that each outer one reads the new heights.
        for (QWidget* w = defilement_->parentWidget(); w; w = w == this ? nullptr : w->parentWidget())
            if (w->layout())
                w->layout()->activate();
        adjustSize();
    }
}

void DialogueSaisie::showEvent(QShowEvent* evenement)
{
    // Measured on showing, when the fields have been added.
    ajuster();
    DialogueAlerte::showEvent(evenement);
}

void DialogueSaisie::reject()
{
    // The save under way decides how the dialog closes.
    if (!enCours_)
        DialogueAlerte::reject();
}

// Does not block. The dialog deletes itself once finished, so it must be created with new and not
// used by the caller after it closes. Call it once, as a second call would connect the callback
// again.
void DialogueSaisie::ouvrir(std::function<void()> confirme)
{
    connect(this, &QDialog::accepted, this, [confirme = std::move(confirme)] {
        if (confirme)
            confirme();
    });
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    open();
}

// The preparer runs on the UI thread and may read the fields; the function it returns does the
// saving and must not touch them. An empty function cancels the save and leaves the dialog open.
void DialogueSaisie::definirEnregistrement(std::function<std::function<QString()>()> preparer, std::function<void()> apres)
{
    preparer_ = std::move(preparer);
    apres_ = std::move(apres);
}

void DialogueSaisie::ouvrirEnregistrement(std::function<std::function<QString()>()> preparer, std::function<void()> apres)
{
    definirEnregistrement(std::move(preparer), std::move(apres));
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    open();
}

QList<QWidget*> DialogueSaisie::champsDeclares() const
{
    QList<QWidget*> champs;
    for (ReglesSaisie* r : contenu()->findChildren<ReglesSaisie*>(QStringLiteral("reglesChamp"))) {
        auto* saisie = static_cast<QWidget*>(r->parent());
        // Hidden or disabled fields are skipped, so a required field that does not apply cannot
        // block the confirmation.
        if (saisie->isVisibleTo(this) && saisie->isEnabled())
            champs.append(saisie);
    }
    return champs;
}

void DialogueSaisie::effacerRefus()
{
    pied_->hide();
    for (QWidget* saisie : champsDeclares()) {
        if (ReglesSaisie* r = reglesDe(saisie); r->message)
            r->message->hide();
    }
}

// Stops at the first fault, so one message is shown at a time.
bool DialogueSaisie::verifierChamps()
{
    const QList<QWidget*> declares = champsDeclares();
    for (QWidget* saisie : declares) {
        if (const std::optional<QString> faute = fauteChamp(saisie, reglesDe(saisie)->regles)) {
            refuserChamp(saisie, *faute);
            return false;
        }
    }
    // A date field a screen placed itself: a typed date that does not exist is refused there too.
    for (ChampDate* date : findChildren<ChampDate*>())
        if (!declares.contains(date) && !date->erreurSaisie().isEmpty()) {
            refuserChamp(date, date->erreurSaisie());
            return false;
        }
    return true;
}

void DialogueSaisie::refuserChamp(QWidget* saisie, const QString& message)
{
    ReglesSaisie* r = reglesDe(saisie);
    // The message goes to the field's own label if it has one that still exists, else to the foot,
    // which also serves a null field.
    QLabel* cible = r && r->message ? r->message.data() : pied_;
    cible->setText(message);
    cible->show();
    // The shown label takes up height, so the sizes are settled before scrolling to the field.
    ajuster();
    if (saisie) {
        defilement_->ensureWidgetVisible(saisie);
        focaliser(saisie);
    }
}

// Handles a message that arrives without its field, such as an error from the save. Names are
// compared in lower case: with fields "Client" and "Montant", "Le montant dépasse le plafond du
// client" goes to "Montant", named earlier. Without a match, champRefus_ is used if set, else the
// foot.
void DialogueSaisie::refuser(const QString& message)
{
    // The field whose name comes first in the message.
    const QString texte = message.toLower();
    QWidget* champ = nullptr;
    qsizetype position = -1;
    for (QWidget* saisie : champsDeclares()) {
        const QString nom = reglesDe(saisie)->regles.nom.toLower();
        if (nom.isEmpty())
            continue;
        // The name must be bounded by non-word characters, so "date" is not found inside "update".
        // Escaping makes brackets or points in a name literal.
        const QRegularExpression mot(QStringLiteral("(^|\\W)") + QRegularExpression::escape(nom) + QStringLiteral("($|\\W)"));
        const QRegularExpressionMatch m = mot.match(texte);
        // The strict comparison leaves a tie to the field that comes first in the list.
        if (m.hasMatch() && (position < 0 || m.capturedStart() < position)) {
            position = m.capturedStart();
            champ = saisie;
        }
    }
    if (!champ)
        champ = champRefus_;
    if (champ) {
        refuserChamp(champ, message);
        return;
    }
    pied_->setText(message);
    pied_->show();
    ajuster();
    if (const QList<QWidget*> champs = champsDeclares(); !champs.isEmpty())
        focaliser(champs.first());
}

// The foot takes precedence over the fields' labels. Visibility is tested relative to the dialog,
// so the answer holds even while the dialog itself is hidden.
QString DialogueSaisie::refusAffiche() const
{
    if (pied_->isVisibleTo(this))
        return pied_->text();
    for (QWidget* saisie : champsDeclares()) {
        if (ReglesSaisie* r = reglesDe(saisie); r->message && r->message->isVisibleTo(this))
            return r->message->text();
    }
    return {};
}

void DialogueSaisie::valider()
{
    // Stops a second save while one is running, whatever route the request took.
    if (enCours_)
        return;
    effacerRefus();
    if (!verifierChamps())
        return;
    // With no save defined, confirming just closes, and the caller reads the values through the
    // accepted signal.
    if (!preparer_) {
        accept();
        return;
    }
    std::function<QString()> travail = preparer_();
    // The preparer declined: the dialog stays open, with nothing locked yet.
    if (!travail)
        return;
    // Also makes reject ignore Escape and cancelling, so the dialog stays until the save has
    // ended.
    enCours_ = true;
    confirmer_->setEnabled(false);
    annuler_->setEnabled(false);
    // Taken from the parent when there is one, because the message appears as this dialog closes.
    const MessagerToast messager = MessagerToast::depuisContexte(parentWidget() ? parentWidget() : this);
    executerAsync(
        this, std::move(travail),
        [this, messager](const QString& message) {
            enCours_ = false;
            if (!message.isEmpty())
                messager.afficher({message});
            // Copied before closing, since the handlers run by accept could lead to the dialog's
            // end, and the member would go with it.
            const std::function<void()> apres = apres_;
            accept();
            if (apres)
                apres();
        },
        [this](std::exception_ptr erreur) {
            enCours_ = false;
            // Unlocked before refuser gives the focus back. The typed values are untouched, so the
            // user can correct them and retry.
            confirmer_->setEnabled(true);
            annuler_->setEnabled(true);
            refuser(traduire(texteErreur(erreur)));
        });
}

// --- The generic form ---

namespace {

// One field of the form with the control made for it: exactly one of the five control pointers is
// set.
struct ChampOuvert {
    // Points into the caller's list, which outlives the form because ouvrirFormulaire blocks.
    const ChampFormulaire* champ = nullptr;
    QLineEdit* ligne = nullptr;
    QPlainTextEdit* texte = nullptr;
    QComboBox* liste = nullptr;
    ChampDate* date = nullptr;
    ChampDateHeure* moment = nullptr;
    // The chosen id, held apart from the list's index because an initial id may have no entry to
    // show.
    std::optional<qint64> choix;
    QList<OptionChoix> options; // of the drop-down, with those added in place
};

ValeursFormulaire valeursDe(const std::vector<ChampOuvert>& ouverts)
{
    ValeursFormulaire valeurs;
    for (const ChampOuvert& o : ouverts) {
        // A list gives its id as text, 42 becoming "42", or no value when nothing is chosen; the
        // other controls give their text.
        if (o.liste)
            valeurs.insert(o.champ->cle, o.choix ? std::optional<QString>(QString::number(*o.choix)) : std::nullopt);
        else if (o.texte)
            valeurs.insert(o.champ->cle, o.texte->toPlainText());
        else if (o.date)
            valeurs.insert(o.champ->cle, o.date->iso());
        else if (o.moment)
            valeurs.insert(o.champ->cle, o.moment->iso());
        else
            valeurs.insert(o.champ->cle, o.ligne->text());
    }
    return valeurs;
}

} // namespace

std::optional<ValeursFormulaire> ouvrirFormulaire(QWidget* parent, const QString& titre,
                                                  const QList<ChampFormulaire>& champs,
                                                  std::function<QString(const ValeursFormulaire&)> enregistrer)
{
    // Guarded, because the parent may be destroyed during exec and take the dialog with it.
    QPointer<DialogueSaisie> dialogue = new DialogueSaisie(titre, 460, parent);
    dialogue->setObjectName(QStringLiteral("dialogueFormulaire"));
    dialogue->boutonConfirmer()->setObjectName(QStringLiteral("enregistrer"));

    // Shared with the creation callbacks, which can come back after this function has returned.
    auto ouverts = std::make_shared<std::vector<ChampOuvert>>();
    ouverts->reserve(size_t(champs.size()));
    for (const ChampFormulaire& c : champs) {
        ChampOuvert o;
        o.champ = &c;
        auto* bloc = new QWidget();
        auto* colonne = new QVBoxLayout(bloc);
        colonne->setContentsMargins(0, 0, 0, 0);
        colonne->setSpacing(4);
        auto* libelle = new QLabel(traduire(c.libelle) + (c.requis ? QStringLiteral(" *") : QString()), bloc);
        libelle->setWordWrap(true);
        definirRoleTexte(libelle, "secondaire");
        colonne->addWidget(libelle);
        QWidget* saisie = nullptr;
        if (c.options) {
            o.liste = new QComboBox(bloc);
            o.liste->addItem(QStringLiteral("—"));
            // Entry 0 is the dash, so option i sits at index i + 1: with ids 3 and 8 and an
            // initial 8, the index becomes 2. An id not found stays on the dash.
            int courant = 0;
            o.choix = c.initial ? entierOuNull(*c.initial) : std::nullopt;
            for (qsizetype i = 0; i < c.options->size(); ++i) {
                o.liste->addItem(c.options->at(i).libelle);
                if (o.choix && c.options->at(i).id == *o.choix && courant == 0)
                    courant = int(i) + 1;
            }
            o.liste->setCurrentIndex(courant);
            o.options = *c.options;
            saisie = o.liste;
        } else if (c.nature == NatureChamp::Date) {
            o.date = new ChampDate(c.initial.value_or(QString()), !c.requis, bloc);
            saisie = o.date;
        } else if (c.nature == NatureChamp::DateHeure) {
            o.moment = new ChampDateHeure(c.initial.value_or(QString()), !c.requis, bloc);
            saisie = o.moment;
        } else if (c.lignes > 1) {
            o.texte = new QPlainTextEdit(c.initial.value_or(QString()), bloc);
            // Tab moves to the next field instead of being typed into the text.
            o.texte->setTabChangesFocus(true);
            const QFontMetrics fm(o.texte->font());
            const int marges = int(o.texte->document()->documentMargin() * 2) + o.texte->frameWidth() * 2 + 10;
            // Sized for the requested number of lines: with a line spacing of 16, 4 lines and
            // margins of 20, the height is 84.
            o.texte->setFixedHeight(fm.lineSpacing() * c.lignes + marges);
            saisie = o.texte;
        } else {
            o.ligne = new QLineEdit(c.initial.value_or(QString()), bloc);
            saisie = o.ligne;
        }
        saisie->setObjectName(c.cle);
        libelle->setBuddy(saisie);
        colonne->addWidget(saisie);
        QLabel* message = messageRefus(bloc);
        colonne->addWidget(message);
        declarerChamp(saisie, {.nom = traduire(c.libelle), .requis = c.requis, .colonne = c.colonne, .nature = c.nature},
                      message);
        dialogue->ajouter(bloc);
        // Stores a copy, so later changes must go through the vector and not through the local
        // variable.
        ouverts->push_back(o);
        if (o.liste && c.creer) {
            const size_t rang = ouverts->size() - 1;
            QPointer<QDialog> garde(dialogue.data());
            // Creating an option may take a while, so the form is checked both on the click and
            // when the new option arrives.
            auto* creation = bouton(traduire(c.libelleCreation), RoleBouton::Texte, [ouverts, rang, garde, creer = c.creer] {
                if (!garde)
                    return;
                creer(garde, [ouverts, rang, garde](const OptionChoix& nouvelle) {
                    if (!garde)
                        return;
                    ChampOuvert& ouvert = (*ouverts)[rang];
                    // Options and list entries must grow together, as the index arithmetic relies
                    // on their order.
                    ouvert.options.append(nouvelle);
                    ouvert.liste->addItem(nouvelle.libelle);
                    ouvert.liste->setCurrentIndex(ouvert.liste->count() - 1);
                    // Set by hand, because changing the index from code does not emit activated.
                    ouvert.choix = nouvelle.id;
                    ouvert.liste->setFocus(Qt::OtherFocusReason);
                });
            }, iconeKit(IconeKit::Ajouter));
            creation->setObjectName(c.cle + QStringLiteral("_creer"));
            colonne->insertWidget(colonne->indexOf(message), creation, 0, Qt::AlignLeft);
        }
    }
    // An entry picked by the user sets the choice; an initial id that is not
    // among the options stays the choice until then.
    for (ChampOuvert& o : *ouverts) {
        if (o.liste) {
            // The captured reference is good because the vector no longer grows and the dialog is
            // deleted before this function returns. Index 2 gives options[1]; the dash gives no
            // choice.
            QObject::connect(o.liste, &QComboBox::activated, dialogue, [&o](int index) {
                o.choix = index <= 0 ? std::nullopt : std::optional<qint64>(o.options.at(index - 1).id);
            });
        }
    }

    std::optional<ValeursFormulaire> retenues;
    if (enregistrer) {
        // Reads the controls on the UI thread and hands the work a copy of the values. Capturing
        // the local by reference holds because exec blocks here. A failed attempt may fill it too,
        // so the dialog's result decides what is returned.
        dialogue->definirEnregistrement([ouverts, enregistrer, &retenues]() -> std::function<QString()> {
            retenues = valeursDe(*ouverts);
            return [enregistrer, valeurs = *retenues] { return enregistrer(valeurs); };
        });
    } else {
        QObject::connect(dialogue, &QDialog::accepted, dialogue, [ouverts, &retenues] { retenues = valeursDe(*ouverts); });
    }
    const int resultat = dialogue->exec();
    // No automatic deletion was set up for this dialog, so it is deleted here unless it is already
    // gone.
    if (dialogue)
        delete dialogue.data();
    if (resultat != QDialog::Accepted)
        return std::nullopt;
    return retenues;
}
