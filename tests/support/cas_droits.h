#pragma once

// A table of rights that a screen or the shell tests, each refused by the
// service behind it.

#include "support/session_reelle.h"

#include <gtest/gtest.h>
#include <QList>
#include <functional>

struct CasDroitService {
    QString droit;
    QStringList autres; // what the call needs besides
    // The call, run on a worker thread for the logged-in user.
    std::function<void()> appel;
    // What the call leaves behind: unchanged by a refused call.
    std::function<QString()> trace = [] { return QString(); };
};

// Each case: the call goes through while the account holds the right (and
// `autres`); once that right alone is withdrawn, it is refused and leaves
// the trace as it was.
inline void verifierCasDroits(BaseDonnees& base, const ParametresConnexion& parametres, const QList<CasDroitService>& cas)
{
    const QString refus = QStringLiteral("Vous n'avez pas le droit d'effectuer cette action.");
    for (const CasDroitService& c : cas) {
        SCOPED_TRACE(c.droit.toStdString());
        SessionReelle session(base, parametres, c.autres + QStringList{c.droit}, QStringLiteral("Essai ") + c.droit);
        ASSERT_EQ(SessionReelle::surPoste(c.appel), QString());
        const QString apres = c.trace();
        session.retirerDroit(c.droit);
        EXPECT_EQ(SessionReelle::surPoste(c.appel), refus);
        EXPECT_EQ(c.trace(), apres);
    }
}
