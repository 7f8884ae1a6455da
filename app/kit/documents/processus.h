#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What an external program left: its exit code (-1 when it crashed) and its
// outputs, decoded with the system's code page.
struct ResultatProcessus {
    int codeSortie = -1;
    QString sortie;
    QString erreur;
};

// The program to run: `cheminConfigure` when given (it must be an existing
// executable file), else `nom` looked up on the PATH. ErreurMetier otherwise.
QString trouverProgramme(const QString& nom, const QString& cheminConfigure = {});

// Runs a program directly (no shell) with its arguments as a list and waits
// for it to end; `programme` is a name found on the PATH or an executable
// file. Blocks: screens call it through executerAsync. A program that cannot
// be started, or outlives `delaiMs` (when not negative), gives ErreurMetier;
// one that fails gives its code and error output. `entree`, when not empty,
// is written to the program's standard input, which is then closed.
ResultatProcessus executerProcessus(const QString& programme, const QStringList& arguments, int delaiMs = -1,
                                    const QByteArray& entree = {});
