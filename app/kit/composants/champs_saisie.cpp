/*
 * Builds the labelled inputs of the settings forms: a label, an input and a refusal line stacked
 * in one widget, plus a plain check box. A text field holds a date field, a multi-line area or a
 * single line, chosen once in its constructor, and its accessors then follow whichever pointer is
 * set. Inputs are handed to declarerChamp with their name, requirement and refusal label, so the
 * label text and message_ must exist before that call. The " *" in the label as passed decides
 * whether a field is required.
 */
#include "kit/composants/champs_saisie.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/composants/champ_date.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/liste_paginee.h"
#include "kit/code_libelle.h"
#include <QStackedWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QShowEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Puts the cursor in the field the first time it is shown (after the dialog
// or tab has taken the focus for itself).
class FocusInitial : public QObject {
public:
    // The filter is a child of the field, so a field that is never shown still takes its filter
    // with it when destroyed.
    explicit FocusInitial(QWidget* champ) : QObject(champ), champ_(champ) { champ->installEventFilter(this); }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (objet == champ_ && evenement->type() == QEvent::Show) {
            champ_->removeEventFilter(this);
            QWidget* champ = champ_;
            // Deferred to the event loop, since the Show event is still being delivered here. With
            // the field as context, nothing runs if it is deleted in the meantime.
            QTimer::singleShot(0, champ, [champ] { champ->setFocus(Qt::OtherFocusReason); });
            deleteLater();
        }
        return false;
    }

private:
    QWidget* champ_;
};

QLabel* libelleChamp(const QString& texte, QWidget* parent)
{
    // One line: a wrapped label would overlap its field in rows of fields.
    auto* l = new QLabel(texte, parent);
    definirRoleTexte(l, "secondaire");
    return l;
}

} // namespace

// --- Form elements ---

ChampSaisie::ChampSaisie(const QString& libelle, const QString& texte, OptionsChamp options, QWidget* parent)
    : QWidget(parent)
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    libelle_ = libelleChamp(traduire(libelle), this);
    colonne->addWidget(libelle_);
    QWidget* saisie = nullptr;
    if (options.date) {
        // A label such as "Du *" passes facultatif = false, so the date field is a required one.
        date_ = new ChampDate(texte, !libelle.contains(QStringLiteral(" *")), this);
        saisie = date_;
    } else if (options.lignes > 1) {
        zone_ = new QPlainTextEdit(texte, this);
        zone_->setTabChangesFocus(true);
        const QFontMetrics fm(zone_->font());
        const int marges = int(zone_->document()->documentMargin() * 2) + zone_->frameWidth() * 2 + 10;
        // The height is the lines plus margins, frame and 10 spare pixels: 3 lines at a spacing of
        // 16, a document margin of 4 and a frame of 1 give 48 + 8 + 2 + 10 = 68.
        zone_->setFixedHeight(fm.lineSpacing() * options.lignes + marges);
        saisie = zone_;
    } else {
        ligne_ = new QLineEdit(texte, this);
        saisie = ligne_;
    }
    libelle_->setBuddy(saisie);
    colonne->addWidget(saisie);
    message_ = messageRefus(this);
    colonne->addWidget(message_);
    // entier counts only together with numerique; alone it leaves the field as Texte.
    const NatureChamp nature = !options.numerique ? NatureChamp::Texte
        : options.entier                          ? NatureChamp::Entier
                                                  : NatureChamp::Decimal;
    declarerChamp(saisie,
                  {.nom = nomDepuisLibelle(libelle_->text()), .requis = libelle.contains(QStringLiteral(" *")),
                   .colonne = options.colonne, .nature = nature},
                  message_);
    setFocusProxy(saisie);
    if (options.focus)
        new FocusInitial(saisie);
}

QString ChampSaisie::texte() const
{
    if (date_)
        return date_->iso();
    // The constructor sets exactly one of the three inputs, so with date_ and ligne_ null, zone_
    // can be dereferenced.
    return ligne_ ? ligne_->text() : zone_->toPlainText();
}

void ChampSaisie::definirTexte(const QString& texte)
{
    if (date_)
        date_->definirIso(texte);
    else if (ligne_)
        ligne_->setText(texte);
    else
        zone_->setPlainText(texte);
}

QString ChampSaisie::libelle() const { return libelle_->text(); }

void ChampSaisie::definirLibelle(const QString& libelle) { libelle_->setText(traduire(libelle)); }

QWidget* ChampSaisie::saisie() const
{
    if (date_)
        return date_;
    // The casts give both branches one type; the two pointer classes have no implicit conversion
    // to each other.
    return ligne_ ? static_cast<QWidget*>(ligne_) : static_cast<QWidget*>(zone_);
}

ChampSaisie* champSaisie(const QString& libelle, const QString& texte, OptionsChamp options)
{
    return new ChampSaisie(libelle, texte, options);
}

ChoixSaisie::ChoixSaisie(const QString& libelle, const QList<CodeLibelle>& elements,
                         const std::optional<QString>& courant, QWidget* parent)
    : QWidget(parent)
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    auto* l = libelleChamp(traduire(libelle), this);
    colonne->addWidget(l);
    liste_ = new QComboBox(this);
    int index = -1;
    for (const CodeLibelle& e : elements) {
        // The first match wins when a code is repeated: for codes A, B, B and courant B, index
        // stays 1.
        if (courant && e.code == *courant && index < 0)
            index = liste_->count();
        liste_->addItem(traduire(e.libelle), e.code);
    }
    // Needed even when index is -1: a combo box selects its first item by itself when filled, and
    // this blanks it again.
    liste_->setCurrentIndex(index);
    l->setBuddy(liste_);
    colonne->addWidget(liste_);
    message_ = messageRefus(this);
    colonne->addWidget(message_);
    libelle_ = libelle;
    // Comes after message_ and libelle_ are set, because the declaration reads both.
    definirSiAucunChoix({});
    setFocusProxy(liste_);
}

void ChoixSaisie::definirSiAucunChoix(const QString& texte)
{
    // The whole description is sent again with the new text, the name and requirement being worked
    // out afresh from the label kept untranslated.
    declarerChamp(liste_,
                  {.nom = nomDepuisLibelle(traduire(libelle_)), .requis = libelle_.contains(QStringLiteral(" *")),
                   .siAucunChoix = texte},
                  message_);
}

void ChoixSaisie::siChoisi(std::function<void(const QString&)> action)
{
    // activated comes only from the user's pick, so setCurrentIndex() in code does not run the
    // action.
    connect(liste_, &QComboBox::activated, this,
            [this, action = std::move(action)](int index) { action(liste_->itemData(index).toString()); });
}

QCheckBox* interrupteur(const QString& libelle, bool coche, std::function<void(bool)> change)
{
    auto* c = new QCheckBox(traduire(libelle));
    c->setChecked(coche);
    // Connected after setChecked(), so the initial state does not call change.
    if (change)
        QObject::connect(c, &QCheckBox::toggled, c, std::move(change));
    return c;
}
