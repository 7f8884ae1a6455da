#include "projects/ecrans/outils_ecrans_projets.h"

#include "core/session/etat_session.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace projets {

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
    erreur->setText(metier ? traduire(t) : traduire(QStringLiteral("Lecture impossible : ")) + t);
    erreur->show();
}

bool droit(const QString& d) { return aLeDroitCourant(d); }

void vider(QLayout* l)
{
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
    contenu->setObjectName(QStringLiteral("section_") + titre);
    auto* colonne = new QVBoxLayout(contenu);
    auto* entete = new QHBoxLayout;
    QLabel* t = texte(traduire(titre), contenu, true);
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
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setAlignment(Qt::AlignTop);
    zone->setWidget(contenu);
    mise->addWidget(zone);
    return colonne;
}

} // namespace projets
