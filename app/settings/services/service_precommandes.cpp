#include "settings/services/service_precommandes.h"

#include "core/donnees/erreur_metier.h"
#include "settings/outils_reglages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <climits>
#include <stdexcept>

using namespace reglages;

const QList<CodeLibelle>& typesCaissePrecommande()
{
    static const QList<CodeLibelle> table{{QStringLiteral("standard"), QStringLiteral("Caisse standard")},
                                          {QStringLiteral("resto"), QStringLiteral("Caisse restaurant")},
                                          {QStringLiteral("directe"), QStringLiteral("Vente directe")},
                                          {QStringLiteral("mobile"), QStringLiteral("Caisse mobile")}};
    return table;
}

const QList<CodeLibelle>& modesStockPrecommande()
{
    static const QList<CodeLibelle> table{
        {QStringLiteral("validation_paiement"), QStringLiteral("Au paiement")},
        {QStringLiteral("reservation_creation"), QStringLiteral("Réservé dès la création")}};
    return table;
}

ParametresPrecommande ParametresPrecommande::depuisLigne(const Ligne& l)
{
    ParametresPrecommande p;
    p.magasinId = entierColonne(l, u"magasin_id");
    p.activee = l.valeur(u"activee") == QStringLiteral("1");
    p.modeStock = l.valeur(u"mode_stock").value_or(QStringLiteral("validation_paiement"));
    p.affichageAuto = l.valeur(u"affichage_auto") == QStringLiteral("1");
    const qint64 longueur = lireEntier(l.valeur(u"longueur_code"));
    p.longueurCode = longueur == 0 ? 4 : int(std::clamp<qint64>(longueur, INT_MIN, INT_MAX));
    if (const auto e = l.valeur(u"expiration_minutes"))
        p.expirationMinutes = int(std::clamp<qint64>(lireEntier(*e), INT_MIN, INT_MAX));
    if (const auto c = l.valeur(u"caisses_concernees")) {
        QJsonParseError erreur;
        const QJsonDocument doc = QJsonDocument::fromJson(c->toUtf8(), &erreur);
        if (erreur.error != QJsonParseError::NoError || !doc.isArray())
            throw std::runtime_error("Paramètres de précommande illisibles : caisses_concernees n'est pas un tableau JSON.");
        QStringList types;
        for (const QJsonValue& v : doc.array())
            types << (v.isString() ? v.toString() : v.toVariant().toString());
        p.caissesConcernees = types;
    }
    return p;
}

bool ParametresPrecommande::estActivePour(const QString& typeCaisse) const
{
    return activee && (!caissesConcernees || caissesConcernees->contains(typeCaisse));
}

std::optional<qint64> lireMagasinPrecommande(ConnexionTransaction& cx)
{
    Lignes l = cx.executer(QStringLiteral("SELECT id FROM magasins WHERE statut = 'ac' ORDER BY id LIMIT 1")).lignes;
    if (l.isEmpty())
        l = cx.executer(QStringLiteral("SELECT id FROM magasins ORDER BY id LIMIT 1")).lignes;
    if (l.isEmpty())
        return std::nullopt;
    return lireEntier(l.first().valeur(u"id"));
}

ParametresPrecommande ServicePrecommandes::chargerParametresSurConnexion(ConnexionTransaction& cx,
                                                                        std::optional<qint64> magasinId)
{
    const std::optional<qint64> magasin = magasinId ? magasinId : lireMagasinPrecommande(cx);
    ParametresPrecommande p;
    if (!magasin)
        return p;
    const Lignes l = cx.executer(QStringLiteral("SELECT * FROM magasin_parametres_precommande WHERE magasin_id = :m"),
                                 {{"m", *magasin}})
                         .lignes;
    if (!l.isEmpty())
        p = ParametresPrecommande::depuisLigne(l.first());
    p.magasinId = magasin;
    return p;
}

// ouvert: les réglages qui montrent ou cachent les précommandes des caisses
ParametresPrecommande ServicePrecommandes::chargerParametres()
{
    return transactionRejouable(base_, [](ConnexionTransaction& cx) { return chargerParametresSurConnexion(cx); });
}

// ouvert: les réglages qui montrent ou cachent les précommandes des caisses
bool ServicePrecommandes::estActivePour(const QString& typeCaisse)
{
    return chargerParametres().estActivePour(typeCaisse);
}

void ServicePrecommandes::enregistrerParametres(const ParametresPrecommande& p)
{
    exigerDroit(QStringLiteral("societe.edit"));
    if (!p.magasinId)
        throw ErreurMetier(QStringLiteral("Aucun magasin configuré."));
    if (p.modeStock != u"validation_paiement" && p.modeStock != u"reservation_creation")
        throw ErreurMetier(QStringLiteral("Mode de stock invalide."));
    if (p.longueurCode < 3 || p.longueurCode > 8)
        throw ErreurMetier(QStringLiteral("La longueur du code doit être comprise entre 3 et 8."));
    if (p.expirationMinutes && (*p.expirationMinutes < 1 || *p.expirationMinutes > 1440))
        throw ErreurMetier(QStringLiteral("L'expiration doit être comprise entre 1 et 1440 minutes."));
    QVariant caisses;
    if (p.caissesConcernees) {
        for (const QString& t : *p.caissesConcernees) {
            const bool connu = std::any_of(typesCaissePrecommande().begin(), typesCaissePrecommande().end(),
                                           [&](const CodeLibelle& c) { return c.code == t; });
            if (!connu)
                throw ErreurMetier(QStringLiteral("Type de caisse inconnu."));
        }
        caisses = QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(*p.caissesConcernees)).toJson(QJsonDocument::Compact));
    }
    try {
        base_.executer(
            QStringLiteral(
                "INSERT INTO magasin_parametres_precommande (magasin_id, activee, mode_stock, affichage_auto, longueur_code, "
                "expiration_minutes, caisses_concernees, created_at, updated_at) VALUES (:m, :a, :ms, :aa, :l, :e, :c, NOW(), "
                "NOW()) ON DUPLICATE KEY UPDATE activee = VALUES(activee), mode_stock = VALUES(mode_stock), affichage_auto = "
                "VALUES(affichage_auto), longueur_code = VALUES(longueur_code), expiration_minutes = "
                "VALUES(expiration_minutes), caisses_concernees = VALUES(caisses_concernees), updated_at = NOW()"),
            {{"m", *p.magasinId},
             {"a", p.activee},
             {"ms", p.modeStock},
             {"aa", p.affichageAuto},
             {"l", p.longueurCode},
             {"e", p.expirationMinutes ? QVariant(*p.expirationMinutes) : QVariant()},
             {"c", caisses}});
    } catch (const ErreurBaseDonnees& e) {
        if (estParentAbsent(e))
            throw ErreurMetier(QStringLiteral("Magasin introuvable."));
        throw;
    }
}
