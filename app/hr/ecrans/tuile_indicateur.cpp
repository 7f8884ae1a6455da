/*
 * Provides free functions that build the cards, tiles, tile grid and scroll area of the HR
 * screens, and one that turns a failure into text. They keep no state: each builder returns a new
 * widget for the caller to place.
 */
#include "hr/ecrans/tuile_indicateur.h"

#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/langue/traduction.h"
#include "hr/services/outils_rh.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/listes_cartes.h"

#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// Rethrowing is the way to get at the type of the stored exception, so e must not be null.
QString lectureImpossible(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const ErreurMetier& m) {
        return m.message();
    } catch (const std::exception& x) {
        return QStringLiteral("Lecture impossible : ") + QString::fromUtf8(x.what());
    } catch (...) {
        return QStringLiteral("Lecture impossible : erreur inconnue");
    }
}

// Tiles in rows of four with equal gaps.
QWidget* grilleTuiles(const QList<QWidget*>& tuiles)
{
    auto* w = new QWidget();
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(12);
    // The index gives the place: tile 5 goes to row 1, column 1.
    for (int i = 0; i < tuiles.size(); ++i)
        g->addWidget(tuiles[i], i / 4, i % 4, Qt::AlignLeft);
    g->setColumnStretch(4, 1);
    return w;
}

QWidget* carteLignes(const QString& titre, const QStringList& lignes, const QString& vide)
{
    auto* w = new QWidget();
    auto* c = new QVBoxLayout(w);
    auto* t = new QLabel(traduire(titre));
    definirRoleTexte(t, "gras");
    c->addWidget(t);
    // With no lines and no text in vide, the card shows its title alone.
    if (lignes.isEmpty() && !vide.isEmpty())
        c->addWidget(new QLabel(traduire(vide)));
    for (const QString& l : lignes) {
        auto* e = new QLabel(l);
        // Lines may carry names or other data, so markup in them is shown as typed.
        e->setTextFormat(Qt::PlainText);
        c->addWidget(e);
    }
    return carte(w);
}

QScrollArea* defilant(QWidget* contenu)
{
    auto* zone = new QScrollArea();
    zone->setFrameShape(QFrame::NoFrame);
    zone->setWidgetResizable(true);
    zone->setWidget(contenu);
    return zone;
}

QWidget* construireTuileIndicateur(const QString& titre, const QString& valeur)
{
    auto* w = new QWidget();
    auto* c = new QVBoxLayout(w);
    auto* t = new QLabel(traduire(titre));
    t->setStyleSheet(QStringLiteral("font-size: 12px;"));
    definirRoleTexte(t, "secondaire");
    auto* v = new QLabel(valeur);
    v->setObjectName(QStringLiteral("valeurTuile"));
    v->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    c->addWidget(t);
    c->addWidget(v);
    QFrame* f = carte(w);
    f->setFixedWidth(210);
    // Keeps the title as passed, before translation, so a tile can be found by it whatever the
    // language on display.
    f->setProperty("titreTuile", titre);
    return f;
}
