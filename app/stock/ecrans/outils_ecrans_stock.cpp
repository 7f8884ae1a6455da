/*
 * Builds the small widgets that the stock screens share, and two text helpers. The functions
 * return widgets already wired, and the caller places them in a layout or hands them to a parent.
 * What the caller must follow later comes back through callbacks, a shared date or output
 * parameters. The paging footer holds no data of its own: an arrow only asks for a page, and the
 * screen answers through definir().
 */
#include "stock/ecrans/outils_ecrans_stock.h"

#include "core/valeurs/formats_affichage.h"
#include "core/langue/traduction.h"
#include "kit/composants/choix_jour.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/indication_liste_vide.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

// The timer belongs to the caller, which can also stop it or start it itself.
QLineEdit* champRechercheDiffere(ListeStandard* liste, const QString& indication, QTimer* delai, int delaiMs,
                                 std::function<void()> lancer)
{
    auto* recherche = new QLineEdit();
    recherche->setObjectName(QStringLiteral("recherche"));
    recherche->setPlaceholderText(traduire(indication));
    recherche->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    recherche->setClearButtonEnabled(true);
    liste->ajouterFiltre(recherche);
    delai->setSingleShot(true);
    delai->setInterval(delaiMs);
    // Starting a running timer restarts it, so the search waits for a pause: with a delay of 300
    // ms, keys typed at 0, 100 and 200 ms run it once, at 500 ms.
    QObject::connect(recherche, &QLineEdit::textChanged, delai, qOverload<>(&QTimer::start));
    QObject::connect(delai, &QTimer::timeout, delai, std::move(lancer));
    return recherche;
}

QLabel* etiquetteChamp(const QString& francais)
{
    auto* l = new QLabel(traduire(francais));
    definirRoleTexte(l, "secondaire");
    return l;
}

// Each entry carries the supplier's id as its data, to be read back instead of the name.
QComboBox* choixFournisseur(const QList<Fournisseur>& fournisseurs, bool seulChoisi)
{
    auto* c = new QComboBox();
    c->setObjectName(QStringLiteral("fournisseur"));
    for (const Fournisseur& f : fournisseurs)
        c->addItem(f.nom, f.idFour);
    // The index is set explicitly because a QComboBox selects its first entry when it is filled;
    // -1 leaves the choice to the user.
    c->setCurrentIndex(seulChoisi && fournisseurs.size() == 1 ? 0 : -1);
    return c;
}

QLabel* indicationSansFournisseur(QComboBox* liste)
{
    return indicationListeVide(liste, QStringLiteral("Aucun fournisseur"),
                               QStringLiteral("Aucun fournisseur : créez-en un dans Fournisseurs."));
}

// The date is shared between the form and the button: a chosen day is written into it as ISO text,
// so the form reads the current value from its own pointer when it saves.
QPushButton* boutonChoixDate(QWidget* dialogue, const QString& libelle, std::shared_ptr<QString> date)
{
    const QString prefixe = libelle + QStringLiteral(" : ");
    auto* choixDate = new QPushButton(iconeKit(IconeKit::Calendrier), traduire(prefixe) + formaterMoment(*date));
    choixDate->setObjectName(QStringLiteral("date"));
    definirRoleBouton(choixDate, RoleBouton::Contour);
    QObject::connect(choixDate, &QPushButton::clicked, dialogue, [dialogue, choixDate, date, libelle, prefixe] {
        // An empty or unreadable date opens the calendar on today, but `date` itself changes only
        // when a day is picked.
        QDate initial = QDate::fromString(*date, Qt::ISODate);
        if (!initial.isValid())
            initial = QDate::currentDate();
        choisirJour(dialogue, traduire(libelle), initial, [choixDate, date, prefixe](const QDate& j) {
            *date = j.toString(Qt::ISODate);
            choixDate->setText(traduire(prefixe) + formaterMoment(*date));
        });
    });
    return choixDate;
}

// The caller switches pages by index: 0 waiting, 1 message, 2 lines. `etat` and `colonne` are set
// here for the caller to fill, and their widgets belong to the stack.
QStackedWidget* pileLignesDocument(QLabel*& etat, QVBoxLayout*& colonne)
{
    auto* pile = new QStackedWidget();
    pile->addWidget(creerPageAttente(pile));
    etat = creerTexteErreurCentre(pile, QStringLiteral("etat"));
    pile->addWidget(etat);
    auto* zone = new QScrollArea();
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    auto* lignes = new QWidget();
    colonne = new QVBoxLayout(lignes);
    colonne->setContentsMargins(0, 0, 0, 0);
    zone->setWidget(lignes);
    pile->addWidget(zone);
    return pile;
}

QWidget* selecteurSegments(const QStringList& libelles, int courant, std::function<void(int)> choisi, QButtonGroup** groupe)
{
    auto* conteneur = new QWidget();
    auto* ligne = new QHBoxLayout(conteneur);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(0);
    auto* g = new QButtonGroup(conteneur);
    g->setExclusive(true);
    for (int i = 0; i < libelles.size(); ++i) {
        auto* b = new QPushButton(traduire(libelles.at(i)));
        b->setObjectName(QStringLiteral("segment_") + QString::number(i));
        b->setCheckable(true);
        b->setChecked(i == courant);
        definirRoleBouton(b, i == courant ? RoleBouton::Tonal : RoleBouton::Contour);
        // The chosen segment is filled.
        QObject::connect(b, &QPushButton::toggled, b, [b](bool coche) {
            definirRoleBouton(b, coche ? RoleBouton::Tonal : RoleBouton::Contour);
            repolir(b);
        });
        g->addButton(b, i);
        ligne->addWidget(b);
    }
    // `idClicked` answers clicks only: checking a segment by code does not call `choisi`, while
    // clicking the segment already chosen calls it again.
    QObject::connect(g, &QButtonGroup::idClicked, conteneur, [choisi = std::move(choisi)](int i) { choisi(i); });
    if (groupe)
        *groupe = g;
    return conteneur;
}

// The arrows ask for the page before or after page_ and leave page_ as it is; it moves only when
// the screen calls definir().
PiedPagination::PiedPagination(std::function<void(int)> aller, QWidget* parent) : QWidget(parent), aller_(std::move(aller))
{
    setObjectName(QStringLiteral("piedPagination"));
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(16, 0, 16, 0);
    ligne->addStretch(1);
    texte_ = new QLabel();
    texte_->setObjectName(QStringLiteral("pied"));
    definirRoleTexte(texte_, "secondaire");
    precedente_ = new QToolButton();
    precedente_->setObjectName(QStringLiteral("precedente"));
    precedente_->setIcon(iconeKit(IconeKit::Precedent));
    precedente_->setAutoRaise(true);
    suivante_ = new QToolButton();
    suivante_->setObjectName(QStringLiteral("suivante"));
    suivante_->setIcon(iconeKit(IconeKit::Suivant));
    suivante_->setAutoRaise(true);
    ligne->addWidget(texte_);
    ligne->addWidget(precedente_);
    ligne->addWidget(suivante_);
    connect(precedente_, &QToolButton::clicked, this, [this] { aller_(page_ - 1); });
    connect(suivante_, &QToolButton::clicked, this, [this] { aller_(page_ + 1); });
}

// Adding taille - 1 before the division rounds up: with 50 a page, 50 rows give 1 page and 51 give
// 2. An empty list still counts as 1 page. `taille` must not be 0.
int PiedPagination::nombrePages(qint64 total, int taille)
{
    return int(std::max<qint64>(1, (total + taille - 1) / taille));
}

// `page` counts from 0 and `pages` is a count, so on page 2 of 3 the next arrow is disabled.
void PiedPagination::definir(const QString& texte, int page, int pages)
{
    page_ = page;
    texte_->setText(texte);
    precedente_->setEnabled(page > 0);
    suivante_->setEnabled(page + 1 < pages);
}

QString PiedPagination::texte() const
{
    return texte_->text();
}

// " 12 " gives 12, while "3.5", an empty text or a number too large for 64 bits gives 0. The
// caller cannot tell these from a typed 0.
qint64 lireEntierSaisi(const QString& texte)
{
    bool ok = false;
    const qint64 n = texte.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// Skipping the empty parts avoids a separator at either end or two in a row: "A", "" and "B" give
// A, one separator, B.
QString joindreNonVides(const QStringList& parties, const QString& separateur)
{
    QStringList r;
    for (const QString& p : parties) {
        if (!p.isEmpty())
            r << p;
    }
    return r.join(separateur);
}
