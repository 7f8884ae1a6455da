#pragma once

// Helpers of the till tests: sellers, days, sessions and sales written directly.

#include "settings/outils_test_reglages.h"

#include <QString>

namespace caisse_test {

inline const QStringList droitsCaisse{QStringLiteral("journee.view"), QStringLiteral("journee.open"),
                                      QStringLiteral("journee.close"), QStringLiteral("session.view"),
                                      QStringLiteral("session.open"), QStringLiteral("session.close")};

// Empties the till tables and leaves two sellers, ids 7 ("Kouassi") and 8 ("Traoré").
inline void viderCaisse(BaseDonnees& b)
{
    for (const char* t : {"ventedetails", "ventes", "session_devise_montants", "sessionventes", "journees", "audit_logs",
                          "compteurs_documents"})
        b.executer(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    b.executer(QStringLiteral("DELETE FROM users WHERE id IN (7, 8)"));
    b.executer(QStringLiteral("INSERT INTO users (id, name, username, statut) VALUES (7, 'Kouassi', 'kouassi', 'ac'), "
                              "(8, 'Traoré', 'traore', 'ac')"));
}

// A day of `decalage` days from the server's date.
inline qint64 insererJournee(BaseDonnees& b, int decalage, const QString& statut = QStringLiteral("Ouvert"))
{
    return b.transaction([&](ConnexionTransaction& cx) {
        return cx.executer(QStringLiteral("INSERT INTO journees (numero, code_magasin, dateJournee, statut, createur, created_at) "
                                          "VALUES (CONCAT('JOUT', :d), 'MAG001', CURDATE() + INTERVAL :d DAY, :s, 'Test', NOW())"),
                           {{"d", decalage}, {"s", statut}}).dernierIdInsere;
    });
}

// A sale written as the till leaves it.
struct Vente {
    QString statut = QStringLiteral("valide");
    QString mode = QStringLiteral("Espece");
    double total = 0;
    double espece = 0;
    double monnaie = 0;
    QString typeCaisse = QStringLiteral("caisse");
    bool supprimee = false;
};

inline qint64 insererVente(BaseDonnees& b, std::optional<qint64> session, qint64 user, const Vente& v)
{
    return b.transaction([&](ConnexionTransaction& cx) {
        return cx.executer(QStringLiteral("INSERT INTO ventes (user_id, type_caisse, statut, session_id, totalVente, modePaiement, "
                                          "espece, monnaie, created_at, deleted_at) VALUES (:u, :tc, :st, :s, :t, :m, :e, :mo, NOW(), "
                                          "IF(:del, NOW(), NULL))"),
                           {{"u", user}, {"tc", v.typeCaisse}, {"st", v.statut}, {"s", session ? QVariant(*session) : QVariant()},
                            {"t", v.total}, {"m", v.mode.isEmpty() ? QVariant() : QVariant(v.mode)}, {"e", v.espece},
                            {"mo", v.monnaie}, {"del", v.supprimee}}).dernierIdInsere;
    });
}

inline QString valeur(BaseDonnees& b, const QString& sql, const QVariantMap& p = {})
{
    const Lignes l = b.requete(sql, p);
    return l.isEmpty() ? QStringLiteral("<aucune>") : l.first().valeurA(0).value_or(QStringLiteral("<null>"));
}

} // namespace caisse_test
