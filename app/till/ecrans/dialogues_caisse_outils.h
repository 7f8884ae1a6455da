#pragma once

// What the till's dialog sources share: their buttons and the set-up of every alert.

#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/style_application.h"

#include <QPushButton>
#include <QString>

namespace outils_dialogues_caisse {

inline QPushButton* bouton(QWidget* parent, const QString& texte, RoleBouton role, const char* nom = nullptr)
{
    auto* b = new QPushButton(texte, parent);
    definirRoleBouton(b, role);
    if (nom)
        b->setObjectName(QString::fromLatin1(nom));
    return b;
}

inline void preparerAlerte(DialogueAlerte* d, const char* nom, const QString& titre)
{
    d->setObjectName(QString::fromLatin1(nom));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setModal(true);
    d->definirTitre(titre);
}

} // namespace outils_dialogues_caisse
