#include "settings/ecrans/enregistrement_dossier_fichiers.h"

#include "core/donnees/dossier_fichiers.h"
#include "core/donnees/erreur_metier.h"
#include "settings/outils_reglages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

[[noreturn]] void refuserEcriture(const QString& erreur)
{
    throw ErreurMetier(QStringLiteral("Le dossier n'est pas accessible en écriture depuis ce poste (")
                       + erreur + QStringLiteral(")."));
}

void verifierEcriture(const QString& dossier)
{
    QDir d(dossier);
    if (!d.mkpath(QStringLiteral(".")))
        refuserEcriture(QStringLiteral("impossible de créer le dossier"));
    const QString nom = QStringLiteral(".ecriture_")
        + QString::number(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000);
    QFile f(d.filePath(nom));
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        refuserEcriture(f.errorString());
    const bool ecrit = f.write("test") == 4 && f.flush();
    const QString erreurEcriture = f.errorString();
    f.close();
    if (!ecrit) {
        f.remove();
        refuserEcriture(erreurEcriture);
    }
    if (!f.remove())
        refuserEcriture(f.errorString());
}

} // namespace

QString enregistrerDossierFichiers(StockageSecurise& stockage, const QString& chemin)
{
    reglages::exigerGroupeSysteme();
    const QString dossier = chemin.trimmed();
    if (dossier.isEmpty()) {
        stockage.supprimer(cleDossierFichiers);
        definirReglageDossierFichiers(std::nullopt);
        return QStringLiteral("Dossier local par défaut rétabli.");
    }
    if (longueur(dossier) > longueurMaxDossierFichiers || dossier.contains(QChar(0)))
        throw ErreurMetier(QStringLiteral("Chemin invalide."));
    verifierEcriture(dossier);
    stockage.ecrire(cleDossierFichiers, dossier);
    definirReglageDossierFichiers(dossier);
    return QStringLiteral("Dossier des fichiers enregistré : ") + dossier;
}
