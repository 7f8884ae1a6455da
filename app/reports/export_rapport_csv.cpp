/*
 * Builds the rows of a report as the viewer shows them and writes them out as CSV. Each table is
 * filtered first and then sorted, its sort being looked up by the table's position in the result.
 * The export goes through the same two steps before it makes its bytes, so the file holds the
 * filtered and sorted rows.
 */
#include "reports/export_rapport_csv.h"

#include "core/donnees/outils_service.h"
#include "kit/documents/fichiers.h"
#include "kit/composants/filtre_lignes.h"
#include "kit/documents/tableau_export.h"
#include "reports/catalogue_rapports.h"

#include <QIODevice>

QList<QStringList> lignesAffichees(const TableauRapport& tableau, int index, const QString& filtre, const ChoixTris& tris)
{
    QList<QStringList> lignes = filtrerLignes(tableau.entetes, filtre, tableau.lignes);
    const auto tri = tris.constFind(index);
    if (tri != tris.constEnd())
        trierLignes(lignes, tri->first, tri->second);
    return lignes;
}

ResultatRapport appliquerFiltreResultat(const ResultatRapport& resultat, const QString& filtre, const ChoixTris& tris)
{
    if (filtre.trimmed().isEmpty() && tris.isEmpty())
        return resultat;
    // Title, summary and note are carried over unchanged, so summary figures still describe the
    // unfiltered report.
    ResultatRapport r{resultat.titre, resultat.resume, {}, resultat.note};
    for (int i = 0; i < resultat.tableaux.size(); ++i) {
        TableauRapport t = resultat.tableaux.at(i);
        // The position i is also the key of the sort choices; a table left without rows stays in
        // the result.
        t.lignes = lignesAffichees(resultat.tableaux.at(i), i, filtre, tris);
        r.tableaux.append(std::move(t));
    }
    return r;
}

QString nomFichierRapportCsv(const QString& code, const QDateTime& moment)
{
    return assainirNomFichier(QStringLiteral("rapport_") + code + u'_' + moment.toString(QStringLiteral("yyyyMMdd_HHmmss"))
                              + QStringLiteral(".csv"));
}

QString exporterRapportCsv(const QString& code, const ResultatRapport& resultat, const QString& filtre, const ChoixTris& tris,
                           const QString& dossier)
{
    exigerDroit(QStringLiteral("reports.export"));
    const QByteArray octets = appliquerFiltreResultat(resultat, filtre, tris).genererCsv().toUtf8();
    return enregistrerFichierNeuf(dossier.isEmpty() ? dossierTelechargements() : dossier,
                                  nomFichierRapportCsv(code, QDateTime::currentDateTime()), [&](QIODevice& sortie) {
                                      // A short write raises an exception, as it would leave a
                                      // truncated CSV.
                                      if (sortie.write(octets) != octets.size())
                                          throw std::runtime_error(sortie.errorString().toStdString());
                                  });
}
