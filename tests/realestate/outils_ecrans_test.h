/*
 * Lets a test drive a modal form and read what the screen shows afterwards. A form blocks its
 * caller while it is open, so remplirFormulaire is called before the action that opens it and does
 * its work later, from a timer running in the dialog's own event loop. titres and toastsErreur
 * then collect the visible row titles and the error messages as plain lists.
 */
#pragma once

// Screen-test helpers of the real-estate suites: captures, form filling, toasts.

#include "admin/outils_ecrans_test.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "kit/composants/champ_date.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using ecrans_test::capturer;

inline QStringList titres(QWidget* racine)
{
    QStringList r;
    // The search goes through the whole tree under racine, not only its direct children.
    for (QLabel* l : racine->findChildren<QLabel*>(QStringLiteral("titreLigne")))
        r << l->text();
    return r;
}

// Fills the next form dialog (keys to texts, or to a drop-down's label) and saves it.
inline void remplirFormulaire(const QMap<QString, QString>& valeurs)
{
    QTimer* t = new QTimer();
    t->setInterval(20);
    // The values are captured by copy because this function returns long before the dialog
    // appears.
    QObject::connect(t, &QTimer::timeout, [t, valeurs] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Until the expected dialog is the active modal one, the timer simply tries again 20 ms
        // later.
        if (!d || d->objectName() != QLatin1String("dialogueFormulaire"))
            return;
        // Stopped before the fields are filled, since the click below may run an event loop in
        // which another tick would fill the form again.
        t->stop();
        t->deleteLater();
        for (auto it = valeurs.begin(); it != valeurs.end(); ++it) {
            // A date field takes the ISO text, as the form gives it back.
            if (auto* j = d->findChild<ChampDate*>(it.key()))
                j->definirIso(it.value());
            else if (auto* m = d->findChild<ChampDateHeure*>(it.key()))
                m->definirIso(it.value());
            else if (auto* l = d->findChild<QLineEdit*>(it.key()))
                l->setText(it.value());
            else if (auto* z = d->findChild<QPlainTextEdit*>(it.key()))
                z->setPlainText(it.value());
            else if (auto* c = d->findChild<QComboBox*>(it.key())) {
                // findText returns -1 for an unknown label, which leaves the list with no
                // selection.
                c->setCurrentIndex(c->findText(it.value()));
                // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so
                // code listening to it would miss the change.
                Q_EMIT c->activated(c->currentIndex());
                // Index 0 is reported like -1, so a test can only pick a label from the second
                // entry on. The failure lists the labels on offer.
                if (c->currentIndex() <= 0) {
                    QStringList items;
                    for (int i = 0; i < c->count(); ++i)
                        items << c->itemText(i);
                    ADD_FAILURE() << it.key().toStdString() << " has no " << it.value().toStdString() << ": "
                                  << items.join(" | ").toStdString();
                }
            }
        }
        d->findChild<QPushButton*>(QStringLiteral("enregistrer"))->click();
    });
    t->start();
}

inline QStringList toastsErreur()
{
    QStringList r;
    for (const GestionnaireToast::Apercu& a : GestionnaireToast::instance().toasts())
        if (a.type == TypeToast::erreur)
            r << a.message;
    return r;
}

