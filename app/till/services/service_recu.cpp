#include "till/services/service_recu.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

DonneesRecu ServiceRecu::chargerDonnees(qint64 venteId, const QString& caissier, bool original)
{
    const Lignes v = base_.requete(QStringLiteral("SELECT * FROM ventes WHERE id = :id AND deleted_at IS NULL"), {{"id", venteId}});
    if (v.isEmpty())
        throw ErreurMetier(QStringLiteral("Vente introuvable."));
    const Ligne& vente = v.first();
    // Only a validated sale prints as a receipt; any other status, null included, is a preview.
    const bool validee = vente.texte(u"statut") == QLatin1String("valide") && !vente.estNul(u"statut");
    DonneesRecu d;
    d.caissier = caissier;
    d.apercu = !validee;
    d.duplicata = !original;
    d.numTicket = vente.texte(u"numTicket");
    d.totalVente = lireDecimal(vente.texte(u"totalVente"));
    d.modePaiement = vente.valeur(u"modePaiement");
    d.espece = lireDecimal(vente.texte(u"espece"));
    d.monnaie = lireDecimal(vente.texte(u"monnaie"));

    const Lignes lignes = base_.requete(
        validee ? QStringLiteral("SELECT d.id, d.quantiteVendue, d.prixUnitaire, d.totalGeneral, d.promotion_offerte, "
                                 "d.promotion_reduction, COALESCE(p.libelle, 'Remise') AS nom FROM ventedetails d LEFT JOIN "
                                 "produits p ON p.id = d.produit_id WHERE d.vente_id = :v ORDER BY d.id")
                : QStringLiteral("SELECT d.id, d.quantiteVendue, d.prixUnitaire, d.totalGeneral, d.promotion_offerte, "
                                 "d.promotion_reduction, COALESCE(p.libelle, 'Remise') AS nom FROM ventedetailtemps d LEFT JOIN "
                                 "produits p ON p.id = d.produit_id WHERE d.vente_id = :v AND d.statut = 'encours' ORDER BY d.id"),
        {{"v", venteId}});
    for (const Ligne& l : lignes) {
        QStringList comps;
        for (const Ligne& c : base_.requete(
                 validee ? QStringLiteral("SELECT libelle_fige, prix_fige FROM vente_detail_complements WHERE vente_detail_id = :i "
                                          "ORDER BY id")
                         : QStringLiteral("SELECT libelle_fige, prix_fige FROM ventedetailtemp_complements WHERE "
                                          "ventedetailtemp_id = :i ORDER BY id"),
                 {{"i", lireEntier(l.texte(u"id"))}})) {
            const double prix = lireDecimal(c.texte(u"prix_fige"));
            comps << (prix > 0 ? QStringLiteral("%1 (+%2)").arg(c.texte(u"libelle_fige")).arg(arrondir(prix, 0), 0, 'f', 0)
                               : c.texte(u"libelle_fige"));
        }
        LigneRecu r;
        r.libelle = comps.isEmpty() ? l.texte(u"nom") : l.texte(u"nom") + QStringLiteral(" + ") + comps.join(QStringLiteral(", "));
        r.quantite = lireDecimal(l.texte(u"quantiteVendue"));
        r.prixUnitaire = lireDecimal(l.texte(u"prixUnitaire"));
        r.total = lireDecimal(l.texte(u"totalGeneral"));
        r.offert = l.texte(u"promotion_offerte") == QLatin1String("1");
        r.reduction = l.texte(u"promotion_reduction") == QLatin1String("1");
        d.lignes << r;
    }
    d.nombreArticles = lireDecimal(
        base_.requete(QStringLiteral("SELECT COALESCE(SUM(quantiteVendue), 0) AS n FROM ventedetails WHERE vente_id = :id"),
                      {{"id", venteId}})
            .first()
            .texte(u"n"));
    const Lignes s = base_.requete(QStringLiteral("SELECT nom FROM societes ORDER BY id LIMIT 1"));
    d.nomSociete = s.isEmpty() || s.first().estNul(u"nom") ? QStringLiteral("Société") : s.first().texte(u"nom");
    const Lignes m = base_.requete(QStringLiteral("SELECT NomMagasin, entete, adresse, telephone, information, piedPage FROM "
                                                  "magasins ORDER BY id LIMIT 1"));
    d.nomMagasin = m.isEmpty() || m.first().estNul(u"NomMagasin") ? QStringLiteral("Magasin") : m.first().texte(u"NomMagasin");
    if (!m.isEmpty()) {
        d.entete = m.first().texte(u"entete");
        d.adresse = m.first().texte(u"adresse");
        d.telephone = m.first().texte(u"telephone");
        d.information = m.first().texte(u"information");
        d.piedPage = m.first().texte(u"piedPage");
    }
    const QJsonDocument json = QJsonDocument::fromJson(vente.texte(u"details_paiement").toUtf8());
    if (json.isObject() && json.object().value(QStringLiteral("paiements")).isArray())
        for (const QJsonValue& e : json.object().value(QStringLiteral("paiements")).toArray()) {
            if (!e.isObject())
                continue;
            const QJsonValue moyen = e.toObject().value(QStringLiteral("moyen"));
            d.paiements << PaiementRecu{moyen.isString() ? moyen.toString() : QString::fromUtf8(QJsonDocument(QJsonArray{moyen}).toJson(QJsonDocument::Compact)).mid(1).chopped(1),
                                        e.toObject().value(QStringLiteral("montant")).toDouble()};
        }
    const QStringList dateHeure = vente.texte(u"dateValidation").split(u' ', Qt::SkipEmptyParts);
    if (!dateHeure.isEmpty()) {
        const QStringList j = dateHeure.first().split(u'-');
        if (j.size() == 3)
            d.date = j[2] + u'/' + j[1] + u'/' + j[0];
    }
    if (dateHeure.size() < 2) {
        d.heure = QStringLiteral("00:00");
    } else {
        const QStringList h = dateHeure[1].split(u':');
        if (h.size() >= 2)
            d.heure = h[0] + u':' + h[1];
    }
    if (validee) {
        const Lignes f = lignesSiTableExiste(base_, QStringLiteral("SELECT token, reference FROM fne_certifications WHERE "
                                                                  "vente_id = :v AND statut = 'succes' AND invoice_type = 'sale' "
                                                                  "ORDER BY id DESC LIMIT 1"),
                                             {{"v", venteId}});
        if (!f.isEmpty() && !f.first().texte(u"token").isEmpty()) {
            d.jetonFne = f.first().texte(u"token");
            d.referenceFne = f.first().valeur(u"reference");
        }
    }
    return d;
}

QList<VenteRecente> ServiceRecu::listerDernieresVentes(qint64 userId, const QString& typeCaisse)
{
    exigerDroit(QStringLiteral("ventes.derniers_tickets"));
    QList<VenteRecente> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT v.id, v.numTicket, v.totalVente, v.dateValidation, v.modePaiement FROM ventes v "
                                                       "WHERE v.statut = 'valide' AND v.user_id = :u AND v.deleted_at IS NULL AND "
                                                       "v.session_id IN (SELECT id FROM sessionventes WHERE vendeur = :v AND type_caisse = "
                                                       ":tc AND statut = 'Ouvert') ORDER BY v.created_at DESC, v.id DESC LIMIT 5"),
                                        {{"u", userId}, {"v", QString::number(userId)}, {"tc", typeCaisse}}))
        r.append({lireEntier(l.texte(u"id")), l.texte(u"numTicket"), lireDecimal(l.texte(u"totalVente")), l.texte(u"dateValidation"),
                  l.valeur(u"modePaiement")});
    return r;
}
