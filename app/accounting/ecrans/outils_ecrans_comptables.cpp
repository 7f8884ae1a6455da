/*
 * Stateless helpers for the accounting screens, in two groups: widget builders that return
 * parentless widgets for the caller to place, and functions that work on counts or texts. The text
 * helpers recognise a message or a name by its stored French form, before any translation, so
 * their result does not depend on the interface language.
 */
#include "accounting/ecrans/outils_ecrans_comptables.h"

#include "core/session/etat_session.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/boutons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>

bool droitCourant(const QString& droit) { return aLeDroitCourant(droit); }

// The flags only enable or grey the buttons; both callbacks are connected in either case, and the
// caller works out the flags from its own page number.
QWidget* piedPagination(const QString& texte, bool precedent, bool suivant, std::function<void()> versPrecedente,
                        std::function<void()> versSuivante)
{
    auto* pied = new QWidget();
    auto* ligne = new QHBoxLayout(pied);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->addStretch(1);
    auto* t = new QLabel(texte);
    t->setObjectName(QStringLiteral("piedPagination"));
    ligne->addWidget(t);
    QToolButton* avant = boutonIcone(iconeKit(IconeKit::Precedent), traduire(QStringLiteral("Page précédente")), versPrecedente);
    avant->setObjectName(QStringLiteral("pagePrecedente"));
    avant->setEnabled(precedent);
    QToolButton* apres = boutonIcone(iconeKit(IconeKit::Suivant), traduire(QStringLiteral("Page suivante")), versSuivante);
    apres->setObjectName(QStringLiteral("pageSuivante"));
    apres->setEnabled(suivant);
    ligne->addWidget(avant);
    ligne->addWidget(apres);
    return pied;
}

QLabel* texteColore(const QString& texte, const QColor& couleur, bool gras)
{
    auto* l = new QLabel(texte);
    l->setStyleSheet(QStringLiteral("color: %1;%2").arg(couleur.name(), gras ? QStringLiteral(" font-weight: 600;") : QString()));
    return l;
}

// Division rounded up: with pages of 30, 60 rows give 2 pages and 61 give 3. `taille` must be
// above 0.
int nombrePages(qint64 total, int taille) { return int(std::max<qint64>(1, (total + taille - 1) / taille)); }

QString avertissementComptable(const QString& erreur)
{
    // The message is looked up with its full stop, and only the translation loses it, since the
    // advice added after it starts with its own.
    QString faute = traduire(erreur.trimmed());
    while (faute.endsWith(u'.'))
        faute.chop(1);
    // Tested on the untranslated message: another language need not contain this word.
    const bool exercice = erreur.contains(QStringLiteral("exercice"), Qt::CaseInsensitive);
    return traduire(QStringLiteral("Vente validée, mais la comptabilisation a échoué : ")) + faute
           + traduire(exercice ? QStringLiteral(". Corrigez-le dans Comptabilité → Exercices, puis cliquez sur « Recomptabiliser ».")
                               : QStringLiteral(". Corrigez-le dans Comptabilité → Comptes comptables, puis cliquez sur « Recomptabiliser »."));
}

QString libelleExercice(const QString& stocke)
{
    // Anchored at both ends, so only the exact default form is rebuilt: "Exercice 2026-2027" keeps
    // "2026-2027" behind the translated word, while "Exercice 2026 bis" comes back as stored.
    // Being static, the pattern is compiled once.
    static const QRegularExpression parDefaut(QStringLiteral("^Exercice (\\d{4}(?:-\\d{4})?)$"));
    const QRegularExpressionMatch m = parDefaut.match(stocke);
    return m.hasMatch() ? traduire(QStringLiteral("Exercice ")) + m.captured(1) : stocke;
}
