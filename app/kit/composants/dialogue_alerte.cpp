/*
 * Builds the common dialog frame and decides what the keyboard does inside it. A key press reaches
 * keyPressEvent, which sends Escape to the abandon question when the input was modified, and Enter
 * to gererToucheValidation, which asks trouverActionParDefaut for a closure and runs it. Showing
 * the dialog hooks up the change tracking that feeds modifie_, then places the focus using the
 * same input-field test that the free functions offer. Content should therefore be in place before
 * the first show. AbriFocus stands apart: abriter is called before a screen disables its buttons
 * and rendre after it enables them again.
 */
#include "kit/composants/dialogue_alerte.h"

#include "kit/composants/boutons_confirmes.h"
#include "core/langue/traduction.h"
#include "kit/composants/style_application.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Compared with a strict less-than: a press 399 ms after the last run is refused, one at 400 ms
// goes through.
constexpr qint64 delaiEntreValidationsMs = 400;

bool estChampUneLigne(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    const auto* liste = qobject_cast<const QComboBox*>(w);
    return liste && liste->isEditable();
}

// Enter counts on the dialog itself, with no focus, or inside a single-line field.
bool focusLaisseValider(const QWidget* dialogue, const QWidget* focus)
{
    if (!focus || focus == dialogue)
        return true;
    // The focus may sit on an inner part of a control, such as the line edit inside a spin box, so
    // the parents are climbed up to the dialog. A button or a multi-line editor meets no
    // single-line field on the way and gives false.
    for (const QWidget* w = focus; w && w != dialogue; w = w->parentWidget()) {
        if (estChampUneLigne(w))
            return true;
    }
    return false;
}

} // namespace

DialogueAlerte::DialogueAlerte(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    // Lets a click or Tab put the focus on the dialog itself, a state in which focusLaisseValider
    // accepts Enter.
    setFocusPolicy(Qt::StrongFocus);
    setSizeGripEnabled(false);
    setMinimumWidth(360);

    disposition_ = new QVBoxLayout(this);
    disposition_->setContentsMargins(24, 22, 24, 18);
    disposition_->setSpacing(14);

    icone_ = new QLabel(this);
    icone_->setAlignment(Qt::AlignCenter);
    icone_->hide();
    disposition_->addWidget(icone_);

    titre_ = new QLabel(this);
    titre_->setWordWrap(true);
    // Plain text, so that a title containing markup characters is shown literally.
    titre_->setTextFormat(Qt::PlainText);
    definirRoleTexte(titre_, "titreDialogue");
    titre_->hide();
    disposition_->addWidget(titre_);

    barreActions_ = new QHBoxLayout();
    barreActions_->setSpacing(8);
    disposition_->addSpacing(6);
    disposition_->addLayout(barreActions_);
}

// Rendered at the screen's pixel ratio to stay sharp on dense displays. It also resets the title's
// alignment, centred with an icon and left without, so a caller wanting another alignment must set
// it afterwards.
void DialogueAlerte::definirIcone(const QIcon& icone, int taille)
{
    icone_->setPixmap(icone.pixmap(QSize(taille, taille), devicePixelRatioF()));
    icone_->setVisible(!icone.isNull());
    titre_->setAlignment(icone.isNull() ? Qt::AlignLeft : Qt::AlignHCenter);
}

void DialogueAlerte::definirTitre(const QString& texte)
{
    titre_->setText(texte);
    titre_->setVisible(!texte.isEmpty());
    setWindowTitle(texte.section(QLatin1Char('\n'), 0, 0));
}

void DialogueAlerte::definirContenu(QWidget* contenu)
{
    // Passing the current content again must stop here, or the widget would be scheduled for
    // deletion and then reinserted.
    if (contenu_ == contenu)
        return;
    if (contenu_) {
        disposition_->removeWidget(contenu_);
        contenu_->hide();
        // Deferred deletion, because the replacement may be requested from a signal of the old
        // content itself.
        contenu_->deleteLater();
    }
    contenu_ = contenu;
    if (contenu_)
        disposition_->insertWidget(disposition_->indexOf(titre_) + 1, contenu_);
}

// Empties the bar, then rebuilds it. Buttons that are also in the new list survive, which is what
// lets definirAlignementActions pass the current list back in. The list must hold no null entry,
// since its widgets are reparented to the dialog.
void DialogueAlerte::definirActions(const QList<QWidget*>& actions)
{
    while (QLayoutItem* element = barreActions_->takeAt(0)) {
        if (QWidget* w = element->widget(); w && !actions.contains(w))
            w->deleteLater();
        delete element;
    }
    actions_ = actions;
    // The stretches do the aligning: right puts one before the buttons, left one after, and
    // centred one on both sides.
    if (alignementActions_ & (Qt::AlignRight | Qt::AlignHCenter))
        barreActions_->addStretch(1);
    for (QWidget* w : actions_) {
        w->setParent(this);
        barreActions_->addWidget(w);
    }
    if (alignementActions_ & (Qt::AlignLeft | Qt::AlignHCenter))
        barreActions_->addStretch(1);
}

void DialogueAlerte::definirAlignementActions(Qt::Alignment alignement)
{
    alignementActions_ = alignement;
    definirActions(actions_);
}

bool DialogueAlerte::gererToucheValidation(QKeyEvent* evenement)
{
    if (evenement->type() != QEvent::KeyPress || evenement->isAutoRepeat())
        return false;
    if (evenement->key() != Qt::Key_Return && evenement->key() != Qt::Key_Enter)
        return false;
    // When another modal dialog lies on top, such as the abandon question, Enter belongs to that
    // one.
    if (QWidget* haut = QApplication::activeModalWidget(); haut && haut != this)
        return false;
    if (!focusLaisseValider(this, QApplication::focusWidget()))
        return false;
    // Looked up before the delay is tested, so a press that finds no default action does not
    // restart the 400 ms.
    const std::function<void()> action = trouverActionParDefaut(actions_);
    if (!action)
        return false;
    if (dernierDeclenchement_.isValid() && dernierDeclenchement_.elapsed() < delaiEntreValidationsMs)
        return false;
    // Started before the action runs, because the action may open a nested event loop or close
    // this dialog. No member is touched after the call.
    dernierDeclenchement_.start();
    action();
    return true;
}

// Connects once, to the fields present at the first show with content; suivi_ prevents doubled
// connections when the dialog is shown again.
void DialogueAlerte::suivreModifications()
{
    if (suivi_ || !contenu_)
        return;
    suivi_ = true;
    // Only what the user does counts: fields filled by the program stay unchanged.
    auto marquer = [this] { modifie_ = true; };
    for (auto* l : contenu_->findChildren<QLineEdit*>())
        connect(l, &QLineEdit::textEdited, this, marquer);
    // Multi-line editors have no signal reserved for typing, so having the focus stands in for
    // "the user did it".
    for (auto* z : contenu_->findChildren<QPlainTextEdit*>())
        connect(z, &QPlainTextEdit::textChanged, this, [this, z] { modifie_ = modifie_ || z->hasFocus(); });
    for (auto* z : contenu_->findChildren<QTextEdit*>())
        connect(z, &QTextEdit::textChanged, this, [this, z] { modifie_ = modifie_ || z->hasFocus(); });
    for (auto* c : contenu_->findChildren<QComboBox*>())
        connect(c, &QComboBox::activated, this, marquer);
    for (auto* b : contenu_->findChildren<QAbstractButton*>())
        if (b->isCheckable())
            connect(b, &QAbstractButton::clicked, this, marquer);
}

void DialogueAlerte::demanderAbandon()
{
    // The pointer clears itself when the closed question is deleted, so a later Escape can ask
    // again, while a repeated one cannot stack a second question.
    if (questionAbandon_)
        return;
    auto* question = new DialogueAlerte(this);
    question->setObjectName(QStringLiteral("questionAbandon"));
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->definirTitre(traduire(QStringLiteral("Abandonner la saisie ?")));
    auto* texte = new QLabel(traduire(QStringLiteral("Ce que vous avez saisi sera perdu.")));
    texte->setWordWrap(true);
    question->definirContenu(texte);
    auto* continuer = new QPushButton(traduire(QStringLiteral("Continuer la saisie")));
    continuer->setObjectName(QStringLiteral("continuerSaisie"));
    continuer->setAutoDefault(false);
    // Enter keeps editing: losing the form takes a deliberate click.
    definirRoleBouton(continuer, RoleBouton::Plein);
    connect(continuer, &QPushButton::clicked, question, &QDialog::reject);
    auto* abandonner = new QPushButton(traduire(QStringLiteral("Abandonner")));
    abandonner->setObjectName(QStringLiteral("abandonnerSaisie"));
    abandonner->setAutoDefault(false);
    definirRoleBouton(abandonner, RoleBouton::Texte);
    definirDestructif(abandonner, true);
    connect(abandonner, &QPushButton::clicked, question, &QDialog::accept);
    question->definirActions({abandonner, continuer});
    QPointer<QWidget> focus = QApplication::focusWidget();
    // Accepting goes through the virtual reject, so a derived dialog can still refuse to close.
    // Any other ending, Escape included, returns to the field that had the focus, if it still
    // exists.
    connect(question, &QDialog::finished, this, [this, focus](int resultat) {
        if (resultat == QDialog::Accepted)
            reject();
        else if (focus)
            focus->setFocus(Qt::OtherFocusReason);
    });
    questionAbandon_ = question;
    question->open();
}

void DialogueAlerte::keyPressEvent(QKeyEvent* evenement)
{
    if (evenement->key() == Qt::Key_Escape && evenement->modifiers() == Qt::NoModifier && modifie_) {
        evenement->accept();
        demanderAbandon();
        return;
    }
    // Enter is kept from QDialog, whose own handling would click a default button without the
    // focus rules or the delay.
    if (evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter) {
        if (gererToucheValidation(evenement))
            evenement->accept();
        else
            evenement->ignore();
        return;
    }
    QDialog::keyPressEvent(evenement);
}

void DialogueAlerte::showEvent(QShowEvent* evenement)
{
    QDialog::showEvent(evenement);
    suivreModifications();
    // A field the dialog already chose keeps the focus; else its first field;
    // else the dialog itself, never a button.
    if (QWidget* choisi = focusWidget(); estChampSaisie(choisi) && contenu_ && contenu_->isAncestorOf(choisi)) {
        choisi->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget* premier = premierChampSaisie(contenu_)) {
        premier->setFocus(Qt::OtherFocusReason);
        return;
    }
    setFocus(Qt::OtherFocusReason);
}

void AbriFocus::abriter(QWidget* ecran)
{
    // The screen is not its own ancestor, so nothing is remembered when it already holds the
    // focus.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !ecran->isAncestorOf(focus))
        return;
    avant_ = focus;
    if (ecran->focusPolicy() == Qt::NoFocus)
        ecran->setFocusPolicy(Qt::ClickFocus);
    ecran->setFocus(Qt::OtherFocusReason);
}

void AbriFocus::rendre(QWidget* ecran)
{
    QWidget* focus = QApplication::focusWidget();
    // True when the focus is nowhere, on the screen, or on another of its children. If the user
    // moved to a widget outside the screen, the focus is left there.
    const bool surEcran = focus == ecran || !focus || (focus && ecran->isAncestorOf(focus) && focus != avant_.data());
    if (avant_ && avant_->isEnabled() && avant_->isVisible() && surEcran)
        avant_->setFocus(Qt::OtherFocusReason);
    else if (surEcran && focus != ecran && ecran->isVisible())
        ecran->setFocus(Qt::OtherFocusReason);
    avant_.clear();
}

bool estChampSaisie(const QWidget* w)
{
    if (!w || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
        return false;
    if (const auto* l = qobject_cast<const QLineEdit*>(w))
        return !l->isReadOnly();
    if (const auto* z = qobject_cast<const QPlainTextEdit*>(w))
        return !z->isReadOnly();
    if (const auto* t = qobject_cast<const QTextEdit*>(w))
        return !t->isReadOnly();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QAbstractItemView*>(w);
}

QWidget* premierChampSaisie(QWidget* conteneur)
{
    if (!conteneur)
        return nullptr;
    QWidget* fenetre = conteneur->window();
    // The focus chain is a ring through the whole window, so the walk normally ends back at the
    // container; the counter bounds it if it does not.
    int reste = 100000;
    for (QWidget* w = conteneur->nextInFocusChain(); w && w != conteneur && --reste > 0; w = w->nextInFocusChain()) {
        // Visibility is judged relative to the window, so the search also works before the window
        // is shown.
        if (conteneur->isAncestorOf(w) && w->isVisibleTo(fenetre) && estChampSaisie(w))
            return w;
    }
    return nullptr;
}

// Returns a closure rather than a button, so the caller need not know how the action is run. Its
// guarded pointer makes it do nothing if the button has been destroyed meanwhile. An empty
// function means Enter has no effect.
std::function<void()> trouverActionParDefaut(const QList<QWidget*>& actions)
{
    QList<QWidget*> visibles;
    for (QWidget* w : actions) {
        if (w && !w->isHidden())
            visibles.append(w);
    }
    for (QWidget* w : visibles) {
        if (auto* confirme = qobject_cast<BoutonPleinConfirme*>(w)) {
            if (!confirme->aUneAction())
                return {};
            QPointer<BoutonPleinConfirme> garde(confirme);
            return [garde] {
                if (garde)
                    garde->confirmerPuisExecuter();
            };
        }
        auto* bouton = qobject_cast<QPushButton*>(w);
        if (bouton && roleBouton(bouton) == RoleBouton::Plein) {
            // Stops the search instead of trying the next button: with a text "Annuler" beside a
            // disabled filled "Importer", Enter must not fall back to cancelling.
            if (!bouton->isEnabled())
                return {};
            QPointer<QPushButton> garde(bouton);
            return [garde] {
                if (garde)
                    garde->click();
            };
        }
    }
    if (visibles.size() == 1) {
        auto* bouton = qobject_cast<QPushButton*>(visibles.first());
        // The two confirming variants are left out, so Enter does not start them even when they
        // stand alone.
        if (bouton && !qobject_cast<BoutonContourConfirme*>(bouton) && !qobject_cast<BoutonTexteConfirme*>(bouton)
            && (roleBouton(bouton) == RoleBouton::Texte || roleBouton(bouton) == RoleBouton::Contour)) {
            if (!bouton->isEnabled())
                return {};
            QPointer<QPushButton> garde(bouton);
            return [garde] {
                if (garde)
                    garde->click();
            };
        }
    }
    return {};
}
