#pragma once

#include "core/donnees/parametres_connexion.h"

#include <QDir>
#include <QLockFile>
#include <QString>
#include <memory>
#include <utility>

class BaseDonnees;

// Temporary MySQL client option file carrying the account of the connection,
// so that no password is ever passed on a command line. Readable by its owner
// only; removed when the object goes away. A lock file beside it ("<file>.lock")
// lives as long as the process that wrote it.
class FichierOptionsMysql {
public:
    FichierOptionsMysql() = default;
    FichierOptionsMysql(QString chemin, std::unique_ptr<QLockFile> verrou)
        : chemin_(std::move(chemin)), verrou_(std::move(verrou)) {}
    ~FichierOptionsMysql() { supprimer(); }
    FichierOptionsMysql(const FichierOptionsMysql&) = delete;
    FichierOptionsMysql& operator=(const FichierOptionsMysql&) = delete;
    FichierOptionsMysql(FichierOptionsMysql&& autre) noexcept
        : chemin_(std::exchange(autre.chemin_, QString())), verrou_(std::move(autre.verrou_)) {}
    FichierOptionsMysql& operator=(FichierOptionsMysql&& autre) noexcept;

    const QString& chemin() const { return chemin_; }
    // The first argument of mysqldump / mysql: "--defaults-extra-file=" and the path.
    QString argument() const;
    void supprimer() noexcept;

private:
    QString chemin_;
    std::unique_ptr<QLockFile> verrou_;
};

// The content of the option file: [client], user, password, host, port. Values
// are quoted; backslashes, double quotes and line breaks are escaped.
// With TLS: ssl, ssl-verify-server-cert and the CA file of the settings.
QByteArray contenuFichierOptionsMysql(const ParametresConnexion& p);

// Removes the option files of this program in `dossier` whose process is gone
// (a crash left them there); those of a running process stay.
void supprimerFichiersOptionsAbandonnes(const QString& dossier = QDir::tempPath());

// Writes "corvelle_<random>.cnf" into `dossier` (the user's temporary folder
// by default), after removing the files a crash left there. Throws on a write failure.
FichierOptionsMysql ecrireFichierOptionsMysql(const ParametresConnexion& p, const QString& dossier = QDir::tempPath());
// Same, from the settings of the open connection; throws ErreurMetier
// "Base de données non connectée." when there is none.
FichierOptionsMysql ecrireFichierOptionsMysql(const BaseDonnees& base);
