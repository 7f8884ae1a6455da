/*
 * Reads and saves the till settings held in the first row of `societes`: on/off switches and two
 * durations. Loading starts from chargerSociete, then splits: one path fills a typed record for
 * the tills, the other walks the label table and returns a list of column and state. Saving takes
 * such a list back, checks each name against the same table and builds a single UPDATE from it.
 * That table is thus the display order, the read list and the set of writable switch columns at
 * once. The list needs the right societe.view and saving needs societe.edit, while the typed read
 * asks for none.
 */
#include "settings/services/fonctionnalites_caisse.h"

#include "core/donnees/erreur_metier.h"
#include "settings/outils_reglages.h"

#include <QSet>
#include <limits>

using namespace reglages;

namespace {

// Only the exact text "1" is on, so "0", "" and "true" all read as off. siNul applies only when
// there is no value at all: a stored "0" stays off even with siNul = true.
bool interrupteur(const Ligne& l, QStringView colonne, bool siNul)
{
    const auto v = l.valeur(colonne);
    if (!v)
        return siNul;
    return *v == u"1";
}

// The range is tested on the 64-bit value before narrowing: 3000000000 does not fit an int and
// gives siZero instead of a wrapped number. Zero counts as unset; any other value in range is
// returned as stored.
int duree(const Ligne& l, QStringView colonne, int siZero)
{
    const qint64 v = lireEntier(l.valeur(colonne));
    if (v == 0 || v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return siZero;
    return int(v);
}

const QString aucuneSociete = QStringLiteral("Aucune société n'est enregistrée dans cette base.");

} // namespace

FonctionnalitesCaisse lireFonctionnalitesCaisse(const std::optional<Ligne>& societe, bool defaut)
{
    FonctionnalitesCaisse f;
    // The struct's own initialisers stand here, so defaut = false still returns miseAttente on
    // when there is no row.
    if (!societe)
        return f;
    const Ligne& l = *societe;
    f.miseAttente = interrupteur(l, u"mise_attente", defaut);
    f.venteAttente = interrupteur(l, u"vente_attente", defaut);
    f.supprimeVente = interrupteur(l, u"supprime_vente", defaut);
    f.listeClient = interrupteur(l, u"liste_client", defaut);
    f.mesDerVente = interrupteur(l, u"mes_der_vente", defaut);
    f.reservation = interrupteur(l, u"reservation", defaut);
    f.venteComptoirUnitaire = interrupteur(l, u"vente_comptoir_unitaire", defaut);
    f.venteComptoirTotal = interrupteur(l, u"vente_comptoir_total", defaut);
    // From here on `defaut` is no longer used. These fixed fallbacks equal the struct's
    // initialisers, so a row without these values and a missing row give the same result; change
    // both together.
    f.paiementMixVente = interrupteur(l, u"paiement_mix_vente", true);
    f.afficherSelecteurContexte = interrupteur(l, u"caisse_afficher_selecteur_contexte", true);
    f.afficherServeurStandard = interrupteur(l, u"caisse_afficher_serveur_standard", true);
    f.afficherServeurResto = interrupteur(l, u"caisse_afficher_serveur_resto", true);
    f.utiliserCodePromo = interrupteur(l, u"utiliser_code_promo", false);
    f.dureeSessionCommandeClientMinutes = duree(l, u"duree_session_commande_client_minutes", 20);
    f.delaiInactiviteCaisseMinutes = duree(l, u"delai_inactivite_caisse_minutes", 30);
    return f;
}

const QList<LibelleFonctionnalite>& libellesFonctionnalites()
{
    // Built on the first call and kept, so the returned reference stays valid. Each `colonne` must
    // be an exact column name, because it is pasted into the UPDATE. A new entry becomes listed
    // and writable at once, but reaches the typed record only if lireFonctionnalitesCaisse also
    // reads it; liste_plat, for example, is only here.
    static const QList<LibelleFonctionnalite> table = {
        {QStringLiteral("mise_attente"), QStringLiteral("Mise en attente")},
        {QStringLiteral("vente_attente"), QStringLiteral("Vente en attente")},
        {QStringLiteral("supprime_vente"), QStringLiteral("Suppression de vente")},
        {QStringLiteral("mdp_confirmation_suppression"), QStringLiteral("Mot de passe requis pour supprimer / annuler")},
        {QStringLiteral("son_notification_commande_client"),
         QStringLiteral("Son en caisse resto quand un client commande depuis sa table")},
        {QStringLiteral("liste_plat"), QStringLiteral("Liste des plats")},
        {QStringLiteral("liste_client"), QStringLiteral("Liste des clients")},
        {QStringLiteral("mes_der_vente"), QStringLiteral("Mes dernières ventes")},
        {QStringLiteral("reservation"), QStringLiteral("Réservation")},
        {QStringLiteral("vente_comptoir_unitaire"), QStringLiteral("Vente au comptoir prix unitaire")},
        {QStringLiteral("vente_comptoir_total"), QStringLiteral("Vente au comptoir total vente")},
        {QStringLiteral("paiement_mix_vente"), QStringLiteral("Plusieurs modes de paiement pour une vente")},
        {QStringLiteral("caisse_afficher_selecteur_contexte"),
         QStringLiteral("Sélecteur de contexte de vente en caisse classique")},
        {QStringLiteral("caisse_afficher_serveur_standard"), QStringLiteral("Choix du nom du serveur (caisse standard)")},
        {QStringLiteral("caisse_afficher_serveur_resto"), QStringLiteral("Choix du nom du serveur (caisse resto)")},
        {QStringLiteral("caisse_autoriser_impression_avant_validation"),
         QStringLiteral("Impression du ticket (duplicata) avant validation")},
        {QStringLiteral("utiliser_code_promo"), QStringLiteral("Saisie d'un code promo en caisse standard")},
    };
    return table;
}

std::optional<Ligne> ServiceParametresCaisse::chargerSociete()
{
    const Lignes l = base_.requete(requeteSociete());
    if (l.isEmpty())
        return std::nullopt;
    return l.first();
}

QString ServiceParametresCaisse::requeteSociete()
{
    // The order makes the choice of row stable: with ids 3 and 7, row 3 is read each time. The
    // star brings the switches, the durations and the id that saving needs.
    return QStringLiteral("SELECT * FROM societes ORDER BY id LIMIT 1");
}

// ouvert: les réglages qui montrent ou cachent les fonctions de la caisse
FonctionnalitesCaisse ServiceParametresCaisse::chargerFonctionnalites(bool defaut)
{
    return lireFonctionnalitesCaisse(chargerSociete(), defaut);
}

ValeursFonctionnalites ServiceParametresCaisse::chargerInterrupteurs()
{
    exigerDroit(QStringLiteral("societe.view"));
    const std::optional<Ligne> societe = chargerSociete();
    ValeursFonctionnalites valeurs;
    for (const LibelleFonctionnalite& f : libellesFonctionnalites()) {
        // With no company row, v is empty for each entry, so the list keeps its full length with
        // every switch on.
        const auto v = societe ? societe->valeur(f.colonne) : std::nullopt;
        valeurs.append({f.colonne, !v || *v == u"1"});
    }
    return valeurs;
}

// All checks on the arguments come before the company row is read, so one unknown name refuses the
// whole save and no switch is written. A partial list changes only the switches it names; an empty
// one still saves the durations.
QString ServiceParametresCaisse::enregistrerFonctionnalites(int delai, int duree,
                                                           const ValeursFonctionnalites& valeurs)
{
    exigerDroit(QStringLiteral("societe.edit"));
    // 1440 minutes is one day. The lower bound matters for reading back: a stored 0 would be taken
    // as unset and come back as 30 here, or 20 for the link's duration.
    if (delai < 1 || delai > 1440)
        throw ErreurMetier(QStringLiteral("Le délai d'inactivité doit être un entier entre 1 et 1440 minutes."));
    if (duree < 1 || duree > 1440)
        throw ErreurMetier(QStringLiteral(
            "La durée de validité du lien de commande client doit être comprise entre 1 et 1440 minutes."));
    QSet<QString> colonnes;
    for (const LibelleFonctionnalite& f : libellesFonctionnalites())
        colonnes.insert(f.colonne);
    // Only column names of the fixed table are joined into the statement.
    QStringList clauses;
    QVariantMap p;
    for (const auto& [cle, actif] : valeurs) {
        if (!colonnes.contains(cle))
            throw ErreurMetier(QStringLiteral("Réglage inconnu : ") + cle + u'.');
        // A repeated switch gets one clause and its last value: reservation on, then reservation
        // off, gives a single "reservation = :reservation" bound to 0. The test must come before
        // the insert, which makes contains true.
        if (!p.contains(cle))
            clauses << cle + QStringLiteral(" = :") + cle;
        p.insert(cle, actif ? 1 : 0);
    }
    const std::optional<Ligne> societe = chargerSociete();
    if (!societe)
        throw ErreurMetier(aucuneSociete);
    const qint64 id = lireEntier(societe->valeur(u"id"));
    // These placeholders share the map with the switches. No column of the table is named delai,
    // duree or id, so none of them overwrites a switch; keep it so when adding columns.
    p.insert(QStringLiteral("delai"), delai);
    p.insert(QStringLiteral("duree"), duree);
    p.insert(QStringLiteral("id"), id);
    clauses << QStringLiteral("delai_inactivite_caisse_minutes = :delai")
            << QStringLiteral("duree_session_commande_client_minutes = :duree") << QStringLiteral("updated_at = NOW()");
    const qint64 n = base_.executer(QStringLiteral("UPDATE societes SET ") + clauses.join(QStringLiteral(", "))
                                        + QStringLiteral(" WHERE id = :id"),
                                    p);
    // Zero rows does not prove that the company is gone: a server may count changed rows rather
    // than matched ones, and the same values saved twice within a second change nothing. The
    // second query tells that case from a row deleted since it was read.
    if (n == 0 && base_.requete(QStringLiteral("SELECT id FROM societes WHERE id = :id"), {{"id", id}}).isEmpty())
        throw ErreurMetier(QStringLiteral("Société introuvable."));
    return QStringLiteral("Fonctionnalités enregistrées.");
}
