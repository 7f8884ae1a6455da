/*
 * Assembles the small building blocks of card-style lists: headings, setting rows, framed cards,
 * scrolling or paged contents and a previous/next bar. These are free functions that keep no
 * state, and the widgets they return have no parent, so the caller must place them in a layout or
 * container that takes ownership. The card builders share one frame, made by carte, around either
 * a scroll area, a paged list or a message for an empty list.
 */
#include "kit/composants/listes_cartes.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/liste_paginee.h"
#include "kit/composants/mise_en_page.h"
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

// The text is translated here, so it is passed in French. The button may be null; the label then
// takes the full width.
QWidget* enteteListe(const QString& texte, QWidget* boutonDroite)
{
    auto* entete = new QWidget();
    auto* ligne = new QHBoxLayout(entete);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(12);
    auto* t = new QLabel(traduire(texte), entete);
    t->setWordWrap(true);
    definirRoleTexte(t, "secondaire");
    ligne->addWidget(t, 1);
    if (boutonDroite)
        ligne->addWidget(boutonDroite, 0, Qt::AlignRight | Qt::AlignVCenter);
    return entete;
}

QWidget* iconeTete(const QIcon& icone)
{
    auto* l = new QLabel();
    l->setPixmap(icone.pixmap(QSize(22, 22)));
    // A fixed box slightly larger than the icon, so titles start at the same place in rows that
    // have one.
    l->setFixedSize(26, 26);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Title and subtitle are shown as given, already translated. A null head or an empty subtitle adds
// no widget, so no gap is left for it; the row takes ownership of the head and the actions.
QFrame* ligneReglage(QWidget* tete, const QString& titre, const QString& sousTitre, const QList<QWidget*>& actions,
                     bool barre)
{
    auto* cadre = new QFrame();
    cadre->setProperty("role", QStringLiteral("ligneListe"));
    cadre->setMinimumHeight(52);
    auto* ligne = new QHBoxLayout(cadre);
    ligne->setContentsMargins(14, 6, 8, 6);
    ligne->setSpacing(12);
    if (tete)
        ligne->addWidget(tete, 0, Qt::AlignVCenter);
    auto* textes = new QVBoxLayout();
    textes->setSpacing(1);
    auto* t = new QLabel(titre, cadre);
    t->setObjectName(QStringLiteral("titreLigne"));
    // Keeps characters such as "<" in a name literal instead of letting the label detect markup.
    t->setTextFormat(Qt::PlainText);
    // A long line wraps in the row rather than widen the list past its page.
    t->setWordWrap(true);
    if (barre) {
        // The style sheet's bold role would reset the font: bold here too.
        QFont f = t->font();
        f.setBold(true);
        f.setStrikeOut(true);
        t->setFont(f);
    } else {
        definirRoleTexte(t, "gras");
    }
    textes->addWidget(t);
    if (!sousTitre.isEmpty()) {
        auto* s = new QLabel(sousTitre, cadre);
        s->setObjectName(QStringLiteral("sousTitreLigne"));
        s->setTextFormat(Qt::PlainText);
        s->setWordWrap(true);
        definirRoleTexte(s, "secondaire");
        textes->addWidget(s);
    }
    // The texts take the spare width, which pushes the actions to the right edge.
    ligne->addLayout(textes, 1);
    for (QWidget* a : actions)
        ligne->addWidget(a, 0, Qt::AlignVCenter);
    return cadre;
}

QFrame* carte(QWidget* contenu)
{
    auto* c = new QFrame();
    c->setProperty("role", QStringLiteral("carte"));
    auto* colonne = new QVBoxLayout(c);
    colonne->setContentsMargins(1, 6, 1, 6);
    colonne->addWidget(contenu);
    return c;
}

// Hands back two things: the card, and through the reference the layout inside it, to which the
// caller adds its rows. The layout belongs to the card's content and must not be used after the
// card is deleted.
QFrame* carteLignesDefilante(QVBoxLayout*& lignes)
{
    auto* zone = new QScrollArea();
    // The content follows the width of the area, so long labels wrap.
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    auto* contenu = new QWidget();
    lignes = new QVBoxLayout(contenu);
    lignes->setContentsMargins(0, 0, 0, 0);
    zone->setWidget(contenu);
    return carte(zone);
}

QVBoxLayout* carteLignesDefilante(QStackedWidget* pile)
{
    QVBoxLayout* colonne = nullptr;
    // The argument is a layout pointer, so this calls the overload above, which fills colonne; the
    // stack then owns the card.
    pile->addWidget(carteLignesDefilante(colonne));
    return colonne;
}

// changerPage receives a step, -1 or 1, not a page number: the caller keeps the current page, its
// bounds, the footer's text and the buttons' state. The connections end when contexte is
// destroyed.
BarrePages barrePages(QObject* contexte, std::function<void(int)> changerPage)
{
    BarrePages b{new QHBoxLayout(), new QLabel(), new QToolButton(), new QToolButton()};
    b.ligne->addStretch(1);
    b.pied->setObjectName(QStringLiteral("pied"));
    b.precedent->setObjectName(QStringLiteral("precedent"));
    b.precedent->setIcon(iconeKit(IconeKit::Precedent));
    b.suivant->setObjectName(QStringLiteral("suivant"));
    b.suivant->setIcon(iconeKit(IconeKit::Suivant));
    for (const auto& [bouton, texte] : {std::pair{b.precedent, "Précédent"}, std::pair{b.suivant, "Suivant"}}) {
        bouton->setToolTip(traduire(QString::fromUtf8(texte)));
        // The buttons show only an icon, so a screen reader needs the name as text.
        bouton->setAccessibleName(bouton->toolTip());
    }
    QObject::connect(b.precedent, &QToolButton::clicked, contexte, [changerPage] { changerPage(-1); });
    QObject::connect(b.suivant, &QToolButton::clicked, contexte, [changerPage] { changerPage(1); });
    b.ligne->addWidget(b.pied);
    b.ligne->addWidget(b.precedent);
    b.ligne->addWidget(b.suivant);
    return b;
}

// The row builder is kept by the list and called again for other pages, so whatever it captures
// must live as long as the card.
QFrame* carteListe(int nombre, std::function<QWidget*(int)> ligne, const QString& vide, int taillePage)
{
    if (nombre == 0) {
        auto* c = carte(texteCentre(vide));
        // Gives the message some height, as a single line would make a very flat card.
        c->setMinimumHeight(120);
        return c;
    }
    auto* liste = new ListePaginee();
    liste->definir(nombre, std::move(ligne), taillePage, [](int) -> QWidget* {
        auto* trait = new QFrame();
        trait->setProperty("role", QStringLiteral("separateurLigne"));
        return trait;
    });
    return carte(liste);
}
