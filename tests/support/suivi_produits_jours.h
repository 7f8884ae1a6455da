#pragma once

// The product-day rows against the sales' lines, step after step, and the write counters of their days.
#include "core/donnees/base_donnees.h"

#include <QMap>
#include <gtest/gtest.h>
#include <string>

class SuiviProduitsJours {
public:
    explicit SuiviProduitsJours(BaseDonnees& base) : base_(base), avant_(lire()) {}

    // After a step: every figure of the rows summed over the nodes equals the lines recounted (product 0: the lines
    // without one), no node keeps a row all at zero, and each day whose rows changed counted one write more; with
    // `sansEcriture` (a step that changes no line), no counter moved.
    void verifier(const std::string& etape, bool sansEcriture = false)
    {
        const Releve apres = lire();
        EXPECT_EQ(texte(apres.lignes), texte(parJour(sql(true)))) << etape;
        // (the lines without a product have no last sale day)
        EXPECT_EQ(parJour(QStringLiteral("SELECT (SELECT COUNT(*) FROM ventes_produits_jours_noeuds WHERE quantite = 0 AND lignes = 0 AND montant = 0 "
                                         "AND marge = 0 AND taux = 0 AND lignes_taux = 0 AND ventes = 0), "
                                         "(SELECT COUNT(*) FROM produits_dernieres_ventes_noeuds WHERE produit_id = 0)")),
                  (QMap<QString, QString>{{QStringLiteral("0"), QStringLiteral("0")}}))
            << etape;
        const QStringList jours = avant_.lignes.keys() + apres.lignes.keys();
        for (const QString& jour : jours) {
            if (avant_.lignes.value(jour) != apres.lignes.value(jour)) {
                EXPECT_GT(apres.ecritures.value(jour).toLongLong(), avant_.ecritures.value(jour).toLongLong())
                    << etape << ": " << jour.toStdString() << " changed with no write counted";
            }
        }
        if (sansEcriture) {
            EXPECT_EQ(texte(apres.ecritures), texte(avant_.ecritures)) << etape;
        }
        avant_ = apres;
    }

    // Each day and product with its figures, in that order: as kept (summed over the nodes), or recounted from the lines.
    static QString sql(bool recompte)
    {
        const QString figures = QStringLiteral(
            "CAST(%1 AS DECIMAL(30,3)), ' ', %2, ' ', CAST(%3 AS DECIMAL(30,2)), ' ', CAST(%4 AS DECIMAL(30,4)), ' ', "
            "CAST(%5 AS DECIMAL(30,4)), ' ', %6, ' ', %7");
        const QString tenus = QStringLiteral(
            "SELECT jour, CONCAT(produit_id, ': ', ")
            + figures.arg(QStringLiteral("SUM(quantite)"), QStringLiteral("SUM(lignes)"), QStringLiteral("SUM(montant)"), QStringLiteral("SUM(marge)"),
                          QStringLiteral("SUM(taux)"), QStringLiteral("SUM(lignes_taux)"), QStringLiteral("SUM(ventes)"))
            + QStringLiteral(") FROM ventes_produits_jours_noeuds GROUP BY jour, produit_id HAVING SUM(quantite) <> 0 OR SUM(lignes) <> 0 "
                             "OR SUM(montant) <> 0 OR SUM(marge) <> 0 OR SUM(taux) <> 0 OR SUM(lignes_taux) <> 0 OR SUM(ventes) <> 0 "
                             "ORDER BY jour, produit_id");
        const QString recomptes = QStringLiteral(
            "SELECT DATE(v.dateValidation), CONCAT(COALESCE(d.produit_id, 0), ': ', ")
            + figures.arg(QStringLiteral("SUM(d.quantiteVendue)"), QStringLiteral("COUNT(*)"), QStringLiteral("SUM(d.totalGeneral)"),
                          QStringLiteral("COALESCE(SUM(d.marge), 0)"), QStringLiteral("COALESCE(SUM(d.tauxMarge), 0)"),
                          QStringLiteral("COUNT(d.tauxMarge)"), QStringLiteral("COUNT(DISTINCT d.vente_id)"))
            + QStringLiteral(") FROM ventes v JOIN ventedetails d ON d.vente_id = v.id WHERE v.statut = 'valide' AND v.deleted_at IS NULL "
                             "AND v.dateValidation IS NOT NULL GROUP BY DATE(v.dateValidation), COALESCE(d.produit_id, 0) "
                             "ORDER BY DATE(v.dateValidation), COALESCE(d.produit_id, 0)");
        return recompte ? recomptes : tenus;
    }
private:
    struct Releve {
        QMap<QString, QString> lignes, ecritures;
    };
    Releve lire() const
    {
        return {parJour(sql(false)), parJour(QStringLiteral("SELECT jour, SUM(ecritures) FROM ventes_produits_versions GROUP BY jour"))};
    }
    // The second column of each row by the first, those of one key joined.
    QMap<QString, QString> parJour(const QString& requete) const
    {
        QMap<QString, QString> r;
        for (const Ligne& l : base_.requete(requete)) {
            QString& v = r[l.valeurA(0).value_or(QString())];
            v += (v.isEmpty() ? QString() : QStringLiteral("; ")) + l.valeurA(1).value_or(QString());
        }
        return r;
    }
    static std::string texte(const QMap<QString, QString>& m)
    {
        QStringList r;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            r << it.key() + QStringLiteral(" = ") + it.value();
        return r.join(u'\n').toStdString();
    }

    BaseDonnees& base_;
    Releve avant_;
};
