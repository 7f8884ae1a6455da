/*
 * Sends a fixed pulse to the receipt printer so that the cash drawer opens without a sale. The
 * printer's name is a setting of the workstation, and ouvrir needs it before it does anything
 * lasting. It then commits an audit row and sends the bytes as a raw job, through the native
 * channel on Windows or a command-line program elsewhere.
 */
#include "till/services/service_tiroir_caisse.h"

#include "core/session/canaux_natifs.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/outils_service.h"
#include "kit/documents/processus.h"

#include <QSysInfo>

bool envoyerImpressionBrute(const QString& imprimante, const QByteArray& octets, const OptionsImpressionBrute& options)
{
#ifdef Q_OS_WIN
    if (!options.canaux)
        throw ErreurMetier(QStringLiteral("Impression directe indisponible sur ce poste."));
    const QVariantMap r = options.canaux
                              ->appeler(QStringLiteral("corvelle/impression_pdf"), QStringLiteral("imprimer_brut"),
                                        QVariantMap{{QStringLiteral("imprimante"), imprimante},
                                                    {QStringLiteral("octets"), octets},
                                                    {QStringLiteral("delai_ms"), options.delaiMs}})
                              .toMap();
    // A reply without "ok", or one that is not a map, reads as false and so counts as a failed
    // print.
    return r.value(QStringLiteral("ok")).toBool();
#else
    const ResultatProcessus r = executerProcessus(
        options.programme, {QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("-d"), imprimante},
        options.delaiMs, octets);
    // The bytes go in on standard input, and exit code 0 is what counts as success.
    return r.codeSortie == 0;
#endif
}

std::optional<QString> ServiceTiroirCaisse::lireImprimante()
{
    // A blank setting is treated like a missing one, so callers have a single "not configured"
    // case.
    const QString nom = stockage_.lire(cleImprimanteTiroir).value_or(QString()).trimmed();
    if (nom.isEmpty())
        return std::nullopt;
    return nom;
}

void ServiceTiroirCaisse::enregistrerImprimante(const QString& saisi)
{
    const QString nom = saisi.trimmed();
    if (nom.size() > 200 || nom.contains(QChar(0)))
        throw ErreurMetier(QStringLiteral("Nom d'imprimante invalide."));
    // Input made of spaces is empty after trimming and removes the setting, which makes
    // lireImprimante return nothing.
    if (nom.isEmpty())
        stockage_.supprimer(cleImprimanteTiroir);
    else
        stockage_.ecrire(cleImprimanteTiroir, nom);
}

QString ServiceTiroirCaisse::ouvrir()
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("ventes.tiroir"));
    const auto imprimante = lireImprimante();
    if (!imprimante)
        throw ErreurMetier(QStringLiteral("Aucune imprimante de tiroir-caisse n'est configurée sur ce poste."));
    // The transaction ends before the print starts, so a slow printer holds no database lock and a
    // failed one cannot undo the trace.
    base_.transaction([&](ConnexionTransaction& cx) {
        OptionsAudit o;
        o.apres = {{QStringLiteral("poste"), QSysInfo::machineHostName()}};
        journaliserAudit(cx, QStringLiteral("ouverture_tiroir_sans_vente"), QStringLiteral("caisse"), acteur, o);
    });
    // On failure the audit row stays, which is why the message says the opening was recorded; a
    // retry adds another row.
    if (!envoyerImpressionBrute(*imprimante, impulsionTiroir, options_))
        throw ErreurMetier(QStringLiteral("Le tiroir-caisse n'a pas pu être ouvert (imprimante « ") + *imprimante
                           + QStringLiteral(" » injoignable). L'ouverture a été tracée."));
    return QStringLiteral("Tiroir-caisse ouvert.");
}
