#pragma once

#include <QList>
#include <QString>

// An accounting role: the setting key naming the account a posting uses, with
// its default and what an account created for it gets.
struct RoleComptable {
    QString cle;
    QString libelle;
    QString groupe;
    QString compteParDefaut;
    QString nature;
    QString categorie;
    bool estDebit = false;
    QString usage;
};

// The roles, in the order of the set-up screen.
const QList<RoleComptable>& rolesComptables();
const RoleComptable* trouverRoleComptable(const QString& cle);
