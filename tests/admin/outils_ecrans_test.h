#pragma once

#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "kit/composants/style_application.h"
#include "support/base_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Helpers of the administration screens' tests.
namespace ecrans_test {

// The kit's style, once per program (the captures look like the application).
inline void appliquerStyle()
{
    static bool fait = false;
    if (!fait) {
        appliquerStyleApplication(*qApp);
        fait = true;
    }
}

// Logs `droits` in as the session's user (id 1 unless given).
inline UtilisateurConnecte connecter(const QStringList& droits, qint64 id = 1, const QString& profil = {},
                                     std::optional<QString> nomGroupe = std::nullopt, std::optional<qint64> groupeId = std::nullopt)
{
    UtilisateurConnecte u;
    u.id = id;
    u.nom = QStringLiteral("Kouassi");
    u.prenom = QStringLiteral("Awa");
    u.profil = profil;
    u.nomGroupe = std::move(nomGroupe);
    u.groupeId = groupeId;
    for (const QString& d : droits)
        u.droits.insert(d);
    EtatSession::instance().definirUtilisateur(u);
    return u;
}

inline void deconnecter() { EtatSession::instance().definirUtilisateur(std::nullopt); }

inline QStringList textesToasts()
{
    QStringList t;
    for (const GestionnaireToast::Apercu& a : GestionnaireToast::instance().toasts())
        t << a.message;
    return t;
}

// Waits for a toast holding `texte`, or for a refused form that shows it at
// its field (the form stays open); returns it (empty on time-out).
inline std::optional<GestionnaireToast::Apercu> attendreToast(const QString& texte, int delaiMs = 30000)
{
    std::optional<GestionnaireToast::Apercu> trouve;
    (void)QTest::qWaitFor([&] {
        for (const GestionnaireToast::Apercu& a : GestionnaireToast::instance().toasts()) {
            if (a.message.contains(texte)) {
                trouve = a;
                return true;
            }
        }
        for (QWidget* fenetre : QApplication::topLevelWidgets()) {
            if (!fenetre->isVisible() || !fenetre->inherits("QDialog"))
                continue;
            for (const QLabel* l : fenetre->findChildren<QLabel*>()) {
                if (l->isVisibleTo(fenetre) && l->text().contains(texte)) {
                    trouve = GestionnaireToast::Apercu{l->text(), TypeToast::erreur, 0};
                    return true;
                }
            }
        }
        return false;
    }, delaiMs);
    return trouve;
}

// A visible top-level dialog of that object name.
template <class T = QWidget> T* dialogueOuvert(const QString& nom)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->objectName() == nom) {
            if (auto* t = qobject_cast<T*>(w))
                return t;
        }
    }
    return nullptr;
}

template <class T = QWidget> T* attendreDialogue(const QString& nom, int delaiMs = 10000)
{
    T* d = nullptr;
    (void)QTest::qWaitFor([&] { return (d = dialogueOuvert<T>(nom)) != nullptr; }, delaiMs);
    return d;
}

// The kit's "Confirmer cette action ?" dialog on screen (it carries the property "destructif").
inline QWidget* attendreConfirmation(int delaiMs = 10000)
{
    QWidget* d = nullptr;
    (void)QTest::qWaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->property("destructif").isValid())
                d = w;
        }
        return d != nullptr;
    }, delaiMs);
    return d;
}

inline void cliquer(QAbstractButton* b)
{
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << b->text().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// Every text shown by the labels and buttons under `w`.
inline QStringList textesVisibles(const QWidget* w)
{
    QStringList t;
    for (const QLabel* l : w->findChildren<QLabel*>())
        t << l->text();
    for (const QAbstractButton* b : w->findChildren<QAbstractButton*>())
        t << b->text();
    return t;
}

// Saves a picture of `w` into CORVELLE_CAPTURES when that folder is set.
inline void capturer(QWidget* w, const QString& nom)
{
    const QString dossier = qEnvironmentVariable("CORVELLE_CAPTURES");
    if (dossier.isEmpty())
        return;
    QDir().mkpath(dossier);
    // Rows just added to a shown list are laid out by queued events: let them run first.
    QTest::qWait(50);
    w->grab().save(QDir(dossier).filePath(nom + QStringLiteral(".png")));
}

} // namespace ecrans_test
