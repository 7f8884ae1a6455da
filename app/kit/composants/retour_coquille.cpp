/*
 * Builds two pieces for full-screen pages: a button that leads back to the shell's dashboard, and
 * the gate shown when there is no session, which contains that button. Clicks end in
 * naviguerDepuis or in the caller's actualiser; no session is opened here, the button for it only
 * navigates.
 */
#include "kit/composants/retour_coquille.h"

#include "core/langue/traduction.h"
#include "kit/composants/style_application.h"
#include "kit/portees.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

QPushButton* boutonRetourCoquille(QWidget* page)
{
    // Created without a parent: the layout it is placed in gives it one, and until then the caller
    // must own it.
    auto* b = new QPushButton(traduire(QStringLiteral("Retour")));
    b->setObjectName(QStringLiteral("retourCoquille"));
    b->setShortcut(QKeySequence(QStringLiteral("Alt+Home")));
    b->setToolTip(QStringLiteral("Alt+Home"));
    definirRoleBouton(b, RoleBouton::Contour);
    // The QPointer turns null when the page is destroyed, so a late click does nothing.
    QObject::connect(b, &QPushButton::clicked, b, [page = QPointer<QWidget>(page)] {
        if (page)
            naviguerDepuis(page, QStringLiteral("dashboard"));
    });
    return b;
}

QWidget* porteSansSession(QWidget* page, const QStringList& lignes, bool peutOuvrir, std::function<void()> actualiser)
{
    auto* porte = new QWidget();
    porte->setObjectName(QStringLiteral("vueSansSession"));
    auto* colonne = new QVBoxLayout(porte);
    colonne->addStretch(1);
    for (const QString& t : lignes) {
        auto* l = new QLabel(traduire(t), porte);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        colonne->addWidget(l);
    }
    auto* ligne = new QHBoxLayout();
    ligne->addStretch(1);
    auto* retour = boutonRetourCoquille(page);
    ligne->addWidget(retour);
    auto* rafraichir = new QPushButton(traduire(QStringLiteral("Actualiser")), porte);
    rafraichir->setObjectName(QStringLiteral("actualiserSession"));
    definirRoleBouton(rafraichir, RoleBouton::Contour);
    // porte is the context, so the connection and the function moved into it end with the gate; an
    // empty actualiser is allowed.
    QObject::connect(rafraichir, &QPushButton::clicked, porte, [actualiser = std::move(actualiser)] {
        if (actualiser)
            actualiser();
    });
    ligne->addWidget(rafraichir);
    if (peutOuvrir) {
        auto* ouvrir = new QPushButton(traduire(QStringLiteral("Ouvrir une session")), porte);
        ouvrir->setObjectName(QStringLiteral("ouvrirSession"));
        definirRoleBouton(ouvrir, RoleBouton::Plein);
        QObject::connect(ouvrir, &QPushButton::clicked, porte, [page = QPointer<QWidget>(page)] {
            if (page)
                naviguerDepuis(page, QStringLiteral("journees"));
        });
        ligne->addWidget(ouvrir);
    }
    ligne->addStretch(1);
    colonne->addLayout(ligne);
    colonne->addStretch(1);
    // Window scope makes Escape work wherever the focus is in the window while the gate is
    // visible. It clicks the button, so both ways back share one path.
    auto* echap = new QShortcut(QKeySequence(Qt::Key_Escape), porte, nullptr, nullptr, Qt::WindowShortcut);
    QObject::connect(echap, &QShortcut::activated, retour, &QPushButton::click);
    return porte;
}
