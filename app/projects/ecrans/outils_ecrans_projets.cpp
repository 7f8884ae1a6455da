/*
 * Builds the widgets that the project screens are put together from, and carries a form's save
 * through to its follow-up. A detail dialog gets its scrolling body from preparerDialogueDetail;
 * preparerCorpsDetail then empties that body and shows a waiting page or an error before the
 * caller adds its cards and rows. New widgets are given a Qt parent, which owns them, so the
 * returned pointers are not the caller's to free. Click handlers are connected with the parent or
 * dialog as context and end with it.
 */
#include "projects/ecrans/outils_ecrans_projets.h"

#include "core/donnees/executer_action.h"
#include "core/donnees/lecture_valeurs.h"
#include "projects/services/service_analyse_projet.h"
#include "core/session/etat_session.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace projets {

// Loading is tested before the error, so the message of an earlier reading stays hidden while a
// new one runs. The page is created under the layout's own widget, so corps must already be
// installed on one.
bool afficherEtat(QLayout* corps, bool chargement, const std::optional<QString>& erreur)
{
    QWidget* c = corps->parentWidget();
    if (chargement) {
        corps->addWidget(creerPageAttente(c));
        return true;
    }
    if (erreur) {
        QLabel* l = creerTexteErreurCentre(c, QStringLiteral("erreur"));
        l->setText(*erreur);
        corps->addWidget(l);
        return true;
    }
    return false;
}

void montrerErreurLecture(QLabel* erreur, std::exception_ptr e)
{
    bool metier = false;
    const QString t = texteBrutErreur(e, &metier);
    // A business refusal is itself a translatable sentence; a technical message is appended raw
    // after the translated prefix.
    erreur->setText(metier ? traduire(t) : traduire(QStringLiteral("Lecture impossible : ")) + t);
    erreur->show();
}

bool droit(const QString& d) { return aLeDroitCourant(d); }

void vider(QLayout* l)
{
    // takeAt(0) shortens the layout until it returns null. A widget item does not own its widget,
    // so the widget is deleted apart, with deleteLater because the call may come from one of its
    // own signals. A nested layout is its own item: it is emptied first, then freed by delete i.
    while (QLayoutItem* i = l->takeAt(0)) {
        if (QWidget* w = i->widget())
            w->deleteLater();
        if (QLayout* sous = i->layout())
            vider(sous);
        delete i;
    }
}

QFrame* separateur(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QLabel* texte(const QString& t, QWidget* parent, bool gras)
{
    auto* l = new QLabel(t, parent);
    l->setWordWrap(true);
    if (gras) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QFrame* construireCarteSection(QWidget* parent, const QString& titre, const QList<QWidget*>& lignes, QWidget* action)
{
    auto* contenu = new QWidget(parent);
    // The object name uses the untranslated title, so it stays the same in each language.
    contenu->setObjectName(QStringLiteral("section_") + titre);
    auto* colonne = new QVBoxLayout(contenu);
    auto* entete = new QHBoxLayout;
    QLabel* t = texte(traduire(titre), contenu, true);
    // This copy already carries the bold set by texte, so changing the size keeps it.
    QFont f = t->font();
    f.setPointSize(16);
    t->setFont(f);
    entete->addWidget(t, 1);
    if (action)
        entete->addWidget(action);
    colonne->addLayout(entete);
    for (QWidget* l : lignes)
        colonne->addWidget(l);
    if (lignes.isEmpty())
        colonne->addWidget(texte(traduire(QStringLiteral("Aucun élément.")), contenu));
    QFrame* c = carte(contenu);
    c->setParent(parent);
    return c;
}

QPushButton* construireBoutonSection(QWidget* parent, const QString& libelle, bool actif, std::function<void()> action)
{
    auto* b = new QPushButton(iconeKit(IconeKit::Ajouter), traduire(libelle), parent);
    b->setIconSize(QSize(18, 18));
    definirRoleBouton(b, RoleBouton::Texte);
    b->setEnabled(actif);
    QObject::connect(b, &QPushButton::clicked, parent, std::move(action));
    return b;
}

QLayout* colonneDefilante(QWidget* parent, QLayout* mise)
{
    auto* zone = new QScrollArea(parent);
    zone->setWidgetResizable(true);
    auto* contenu = new QWidget(zone);
    // The column is installed on contenu before setWidget, as QScrollArea requires, and aligned to
    // the top so that a few rows do not spread over the whole height.
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setAlignment(Qt::AlignTop);
    zone->setWidget(contenu);
    mise->addWidget(zone);
    return colonne;
}

QList<OptionChoix> optionsProjets(const QList<ChoixProjet>& c)
{
    QList<OptionChoix> r;
    // The order is positional: code, id, label here, whereas listerChoix fills a ChoixProjet as
    // id, label, code.
    for (const ChoixProjet& x : c)
        r.append({x.code, x.id, x.libelle});
    return r;
}

QString valeur(const ValeursFormulaire& v, const QString& cle) { return v.value(cle).value_or(QString()); }
std::optional<qint64> choix(const ValeursFormulaire& v, const QString& cle) { return entierOuNull(v.value(cle)); }

QPushButton* bouton(QWidget* parent, QLayout* mise, const QString& titre, bool actif, std::function<void()> f)
{
    // titre is shown as given, unlike the label in construireBoutonSection, so translating it is
    // up to the caller.
    auto* b = new QPushButton(titre, parent);
    b->setEnabled(actif);
    QObject::connect(b, &QPushButton::clicked, parent, std::move(f));
    mise->addWidget(b);
    return b;
}

QToolButton* boutonModifier(QWidget* parent, QLayout* mise, bool actif, std::function<void()> f)
{
    auto* b = new QToolButton(parent);
    b->setIcon(iconeKit(IconeKit::Modifier));
    b->setText(traduire(QStringLiteral("Modifier")));
    // A tool button shows its icon alone by default, so the tooltip is where the user reads the
    // name.
    b->setToolTip(b->text());
    b->setEnabled(actif);
    QObject::connect(b, &QToolButton::clicked, parent, std::move(f));
    mise->addWidget(b);
    return b;
}

QToolButton* boutonSupprimer(QWidget* page, QLayout* mise, const QString& question, bool actif, std::function<void()> supprimer)
{
    auto* b = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer), QStringLiteral("Supprimer"), {}, page);
    b->setText(traduire(QStringLiteral("Supprimer")));
    if (actif)
        b->definirAction([page, question, supprimer] {
            QMessageBox q(QMessageBox::Question, traduire(question), traduire(question), QMessageBox::NoButton, page);
            q.setObjectName(QStringLiteral("questionSuppression"));
            q.addButton(traduire(QStringLiteral("Annuler")), QMessageBox::RejectRole);
            QPushButton* oui = q.addButton(traduire(QStringLiteral("Supprimer")), QMessageBox::AcceptRole);
            q.exec();
            // Escape or closing the box counts as "Annuler", its one reject button, so supprimer
            // runs after an explicit click on "Supprimer" alone.
            if (q.clickedButton() == oui)
                supprimer();
        });
    mise->addWidget(b);
    return b;
}

bool preparerCorpsDetail(QLayout* corps, bool aDetail, bool chargement, const std::optional<QString>& erreur)
{
    vider(corps);
    // With a detail already held, a reload shows no waiting page and the old content can be
    // redrawn. With no detail, no loading and no error the result is also true, so true alone does
    // not prove that a detail exists.
    if (!aDetail && afficherEtat(corps, chargement, erreur))
        return false;
    if (erreur)
        corps->addWidget(texte(*erreur, corps->parentWidget()));
    return true;
}

QComboBox* filtre(QWidget* parent, const QString& tous)
{
    auto* c = new QComboBox(parent);
    c->addItem(tous);
    return c;
}

void remplir(QComboBox* c, const QList<ChoixProjet>& l)
{
    // Rows are appended to what the box holds; a second call without clearing would list them
    // twice.
    for (const ChoixProjet& x : l)
        c->addItem(x.libelle, x.id);
}

std::optional<qint64> idChoisi(const QComboBox* c)
{
    // The entry added by filtre has no data, so it gives no id, as does an empty box. An id of 0
    // would still count as chosen.
    return c->currentData().isValid() ? std::optional<qint64>(c->currentData().toLongLong()) : std::nullopt;
}

QString ouTiret(const std::optional<QString>& t) { return t && !t->isEmpty() ? *t : QStringLiteral("—"); }

QString joindreRemplis(const QStringList& parties)
{
    QStringList r;
    // For example "A ", " " and "B" give "A • B".
    for (const QString& p : parties)
        if (!p.trimmed().isEmpty())
            r << p.trimmed();
    return r.join(QStringLiteral(" • "));
}

QPushButton* ligneOuvrable(QWidget* parent, const QString& titre, const QStringList& lignes, QWidget* fin, std::function<void()> ouvrir)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QStringLiteral("ligne"));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    auto* h = new QHBoxLayout(b);
    h->setContentsMargins(8, 6, 8, 6);
    auto* colonne = new QVBoxLayout;
    colonne->setSpacing(2);
    colonne->addWidget(texte(titre, b, true));
    for (const QString& l : lignes)
        if (!l.isEmpty())
            colonne->addWidget(texte(l, b));
    h->addLayout(colonne, 1);
    if (fin)
        h->addWidget(fin);
    // The labels and fin would otherwise take the click before the button. For the same reason a
    // control passed as fin cannot be clicked by itself.
    for (QWidget* w : b->findChildren<QWidget*>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A push button computes its size from its own text and icon, not from a layout set on it, so
    // without this the lines would be cut.
    b->setMinimumHeight(h->sizeHint().height());
    QObject::connect(b, &QPushButton::clicked, parent, std::move(ouvrir));
    return b;
}

QFrame* carteRangees(QWidget* parent, const QList<QWidget*>& rangees, const QString& vide)
{
    auto* contenu = new QWidget(parent);
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    for (QWidget* r : rangees) {
        if (r != rangees.first())
            colonne->addWidget(separateur(contenu));
        colonne->addWidget(r);
    }
    if (rangees.isEmpty())
        colonne->addWidget(texte(vide, contenu));
    QFrame* c = carte(contenu);
    c->setParent(parent);
    return c;
}

QLayout* preparerDialogueDetail(QDialog* d, const QString& titre, QSize taille)
{
    d->setWindowTitle(traduire(titre));
    d->resize(taille);
    auto* mise = new QVBoxLayout(d);
    // The body is a layout inside the scroll area, so vider on it leaves "Fermer" in place.
    QLayout* corps = colonneDefilante(d, mise);
    auto* fermer = new QPushButton(traduire(QStringLiteral("Fermer")), d);
    QObject::connect(fermer, &QPushButton::clicked, d, &QDialog::reject);
    mise->addWidget(fermer, 0, Qt::AlignRight);
    return corps;
}

void enregistrerFiche(QWidget* ecran, std::optional<qint64> id, std::function<QString(qint64& cree)> enregistrer,
                      std::function<void(qint64)> apres)
{
    // The id lives in a shared cell because both lambdas outlive this call. Editing item 12 starts
    // it at 12 and apres gets 12; a creation starts it at 0, and apres gets what enregistrer wrote
    // there.
    auto resultat = std::make_shared<qint64>(id.value_or(0));
    executerAction(
        ecran, [enregistrer = std::move(enregistrer), resultat] { return enregistrer(*resultat); },
        [apres = std::move(apres), resultat](bool ok) {
            if (ok && apres)
                apres(*resultat);
        });
}

} // namespace projets
