#pragma once

#include "core/session/utilisateur_connecte.h"

#include <QList>
#include <QString>
#include <optional>

// One entry of the side menu: a page key of the catalogue and, for a hub, the
// French title of the tab it opens. Without a right of its own, the page's
// catalogue right applies.
struct EntreeMenu {
    QString cle;
    QString libelle;
    QString libelleAnglais;
    std::optional<QString> onglet;
    std::optional<QString> droit;

    QString libelleAffiche(bool anglais) const { return anglais ? libelleAnglais : libelle; }
};

struct GroupeMenu {
    QString cle;
    QString libelle;
    QString libelleAnglais;
    QString icone;
    QList<EntreeMenu> entrees;

    QString libelleAffiche(bool anglais) const { return anglais ? libelleAnglais : libelle; }
};

// The 22 groups of the menu, in display order.
const QList<GroupeMenu>& groupesMenu();

// The entry's right, else its page's; without any: open to all. Otherwise a
// user is needed and aLeDroit decides.
bool entreeAccessible(const EntreeMenu& entree, const std::optional<UtilisateurConnecte>& utilisateur);
// The same test for a page key alone (the shell's access check of the current page).
bool pageAccessible(const QString& cle, const std::optional<UtilisateurConnecte>& utilisateur);

// The groups left by the rights and the search text, each with only its kept
// entries; a group left without entries is dropped. Every search word must
// score at least 1 against the entry's label and its group's label.
QList<GroupeMenu> groupesVisibles(const std::optional<UtilisateurConnecte>& utilisateur, const QString& recherche,
                                  bool anglais);

// The tab of the first tabbed entry of `cle` in the whole table, rights ignored.
std::optional<QString> ongletParDefaut(const QString& cle);
// Whether the entry designates the page `cle` on tab `onglet`.
bool estEntreeCourante(const EntreeMenu& entree, const QString& cle, const std::optional<QString>& onglet);
// The group to unfold after navigating to `cle` (and `onglet` when given): the
// first group of several entries holding a matching entry; none otherwise.
std::optional<QString> groupeOuvertPour(const QString& cle, const std::optional<QString>& onglet);
