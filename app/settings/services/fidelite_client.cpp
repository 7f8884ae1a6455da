/*
 * Builds the loyalty view of one client: balance, point movements and rewards, with the texts that
 * describe a reward. chargerFideliteClient checks the right, reads the client and then runs one
 * query for the movements and one for the rewards. The formatting functions work on the loaded
 * values alone and do not touch the database.
 */
#include "settings/services/service_fidelite.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/langue/traduction.h"
#include "core/valeurs/formats_affichage.h"

#include <cmath>

namespace {
// Keeps the first 16 characters, which cuts a "yyyy-MM-dd HH:mm:ss" text after the minutes;
// shorter texts stay whole.
QString seize(const QString& t) { return t.size() > 16 ? t.left(16) : t; }
// Reads only the part before the point, so "120.75" gives 120: decimals are dropped, not rounded.
qint64 entierTexte(const QString& t) { return lireEntier(t.section(u'.', 0, 0)); }
} // namespace

QString formaterValeurRecompense(std::optional<double> valeur)
{
    if (!valeur)
        return QString();
    // Whole values are shown without decimals and others with two: 10 uses 0 decimals, 2.5 uses 2.
    return formaterNombre(*valeur, *valeur == std::floor(*valeur) ? 0 : 2);
}

// Adds to the label a description that depends on the reward type. Only the two reductions show
// the value; an unknown type gives the label alone.
QString libelleRecompense(const RecompenseClient& r)
{
    const QString v = formaterValeurRecompense(r.valeur);
    if (r.typeRecompense == QLatin1String("reduction_pourcentage"))
        return r.libelle + traduire(QStringLiteral(" — réduction de ")) + v + QStringLiteral(" %");
    if (r.typeRecompense == QLatin1String("reduction_fixe"))
        return r.libelle + traduire(QStringLiteral(" — réduction fixe de ")) + v;
    if (r.typeRecompense == QLatin1String("tombola"))
        return r.libelle + traduire(QStringLiteral(" — éligibilité tombola"));
    if (r.typeRecompense == QLatin1String("produit_offert"))
        return r.libelle + traduire(QStringLiteral(" — produit offert"));
    return r.libelle;
}

FideliteClient ServiceFidelite::chargerFideliteClient(qint64 clientId)
{
    // The right is checked before any query, so a refused user learns nothing about whether the
    // client exists.
    exigerDroit(QStringLiteral("fidelite.view"));
    const Lignes c = base_.requete(QStringLiteral("SELECT nom, codeClient, points_fidelite FROM clients WHERE id = :id"),
                                   {{"id", clientId}});
    if (c.isEmpty())
        throw ErreurMetier(QStringLiteral("Client introuvable."));
    FideliteClient f;
    f.nom = c.first().texte(u"nom");
    f.codeClient = c.first().texte(u"codeClient");
    f.solde = entierTexte(c.first().texte(u"points_fidelite"));
    // The LEFT JOIN keeps movements that have no sale; their ticket number is then missing. Newest
    // come first, and the id settles equal times.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT m.created_at, m.type, m.points, m.points_apres, v.numTicket "
                                                       "FROM mouvements_points_fidelite m LEFT JOIN ventes v ON v.id = m.vente_id "
                                                       "WHERE m.client_id = :id ORDER BY m.created_at DESC, m.id DESC"),
                                        {{"id", clientId}}))
        f.mouvements << MouvementPointsFidelite{seize(l.texte(u"created_at")), l.texte(u"numTicket"), l.texte(u"type"),
                                                lireEntier(l.texte(u"points")), lireEntier(l.texte(u"points_apres"))};
    // The inner JOIN supplies label, type and value from the tier, so a reward whose tier row no
    // longer exists is not listed.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT r.statut, r.date_obtention, r.date_utilisation, p.libelle, "
                                                       "p.type_recompense, p.valeur FROM client_recompenses r JOIN paliers_fidelite p "
                                                       "ON p.id = r.palier_id WHERE r.client_id = :id "
                                                       "ORDER BY r.date_obtention DESC, r.id DESC"),
                                        {{"id", clientId}})) {
        RecompenseClient r;
        r.libelle = l.texte(u"libelle");
        r.typeRecompense = l.texte(u"type_recompense");
        // A NULL value stays unset instead of becoming 0, and formaterValeurRecompense then shows
        // an empty text.
        if (!l.estNul(u"valeur"))
            r.valeur = lireDecimal(l.texte(u"valeur"));
        r.disponible = l.texte(u"statut") == QLatin1String("disponible");
        r.dateObtention = seize(l.texte(u"date_obtention"));
        // dateUtilisation is set only when the column has a value, so a reward without a date of
        // use keeps it empty.
        if (const auto d = l.valeur(u"date_utilisation"))
            r.dateUtilisation = seize(*d);
        f.recompenses << r;
    }
    return f;
}
