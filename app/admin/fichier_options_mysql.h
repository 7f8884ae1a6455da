#pragma once

#include "core/donnees/parametres_connexion.h"

#include <QDir>
#include <QString>
#include <utility>

class BaseDonnees;

// Temporary MySQL client option file carrying the account of the connection,
// so that no password is ever passed on a command line. Readable by its owner
// only; removed when the object goes away.
class FichierOptionsMysql {
public:
    FichierOptionsMysql() = default;
    explicit FichierOptionsMysql(QString chemin) : chemin_(std::move(chemin)) {}
    ~FichierOptionsMysql() { supprimer(); }
    FichierOptionsMysql(const FichierOptionsMysql&) = delete;
    FichierOptionsMysql& operator=(const FichierOptionsMysql&) = delete;
    FichierOptionsMysql(FichierOptionsMysql&& autre) noexcept : chemin_(std::exchange(autre.chemin_, QString())) {}
    FichierOptionsMysql& operator=(FichierOptionsMysql&& autre) noexcept;

    const QString& chemin() const { return chemin_; }
    // The first argument of mysqldump / mysql: "--defaults-extra-file=" and the path.
    QString argument() const;
    void supprimer() noexcept;

private:
    QString chemin_;
};

// The content of the option file: [client], user, password, host, port. Values
// are quoted; backslashes, double quotes and line breaks are escaped.
// With TLS: ssl, ssl-verify-server-cert and the CA file of the settings.
QByteArray contenuFichierOptionsMysql(const ParametresConnexion& p);

// Writes "corvelle_<random>.cnf" into `dossier` (the user's temporary folder
// by default). Option files of this program older than an hour that a crash
// left there are removed first. Throws on a write failure.
FichierOptionsMysql ecrireFichierOptionsMysql(const ParametresConnexion& p, const QString& dossier = QDir::tempPath());
// Same, from the settings of the open connection; throws ErreurMetier
// "Base de données non connectée." when there is none.
FichierOptionsMysql ecrireFichierOptionsMysql(const BaseDonnees& base);
