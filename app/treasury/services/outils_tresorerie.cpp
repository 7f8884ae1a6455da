/*
 * Holds the rules that treasury services apply to typed input, the conversion of database rows
 * into records, and the French labels of stored codes. Input functions either return a normalised
 * value or throw ErreurMetier with the text for the user. The depuisLigne functions read columns
 * by name, including aliases that the calling query has to supply, and keep a NULL apart from a
 * zero where the field is optional. Label functions fall back on the stored code, so a value
 * without a label still shows.
 */
#include "treasury/services/outils_tresorerie.h"

#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/outils_service.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cmath>

// Testing before rounding makes the limit strict: with a minimum of 0.01, an input of 0.006 is
// refused although it would round to 0.01.
double lireMontantSaisi(const QString& texte, const QString& libelle, double minimum)
{
    const double v = lireNombreSaisi(texte, libelle, QStringLiteral("mouvements_tresorerie.montant"));
    if (v < minimum) {
        // A minimum of 0 gets its own wording, as the only way to fail it is a negative amount.
        if (minimum != 0)
            throw ErreurMetier(libelle + QStringLiteral(" doit être supérieur ou égal à ") + QString::number(minimum) + u'.');
        throw ErreurMetier(libelle + QStringLiteral(" ne peut pas être négatif."));
    }
    return arrondirCentimes(v);
}

void validerMotif(const QString& motif)
{
    const QString m = motif.trimmed();
    if (m.isEmpty())
        throw ErreurMetier(QStringLiteral("Le motif est obligatoire."));
    // Both limits apply to the trimmed text: four letters surrounded by blanks are still too
    // short. The caller's string is left as it is, so trimming before storage remains the caller's
    // task.
    if (longueur(m) < 5)
        throw ErreurMetier(QStringLiteral("Le motif doit contenir au moins 5 caractères."));
    verifierLongueur(m, 500, QStringLiteral("Le motif est trop long (500 caractères maximum)."));
}

// Unlike validerMotif, this accepts an empty motive and counts surrounding blanks.
void verifierMotifLong(const QString& motif)
{
    verifierLongueur(motif, 1000, QStringLiteral("Le motif est trop long (1000 caractères maximum)."));
}

QString genererCodeTresorerie()
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString code;
    // bounded excludes its upper limit, so the index runs from 0 to 35. Nothing here checks that
    // the code is new; insererAvecCode relies on the database's refusal of a duplicate and draws
    // again.
    for (int i = 0; i < 13; ++i)
        code += alphabet.at(QRandomGenerator::global()->bounded(alphabet.size()));
    return code;
}

std::optional<QString> texteFacultatif(const QString& texte)
{
    // Blank input becomes nullopt, which the services then bind as NULL instead of an empty
    // string.
    const QString t = texte.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

QString codeDepuisLibelle(const QString& libelle)
{
    // The two strings are read in parallel by index and must keep the same length and order, 27
    // characters each: a letter added to one needs its plain form at the same place in the other.
    static const QString accents = QStringLiteral("àáâãäåçèéêëìíîïñòóôõöùúûüýÿ");
    static const QString simples = QStringLiteral("aaaaaaceeeeiiiinooooouuuuyy");
    // Lower case comes first because both the accent table and the pattern below know small
    // letters only.
    QString t = libelle.toLower();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const qsizetype k = accents.indexOf(t.at(i));
        if (k >= 0)
            t[i] = simples.at(k);
    }
    // "Frais d'école (2)" is by now "frais d'ecole (2)" and becomes "frais_d_ecole_2_", then
    // "frais_d_ecole_2" once the ends are cut. A letter outside the table, such as "œ", also turns
    // into "_".
    t.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("_"));
    while (t.startsWith(u'_'))
        t.remove(0, 1);
    while (t.endsWith(u'_'))
        t.chop(1);
    // The stem is empty when the label has no usable letter or digit, as with "---"; callers must
    // be able to live with that.
    return t;
}

bool peutGererTresorerie() { return aLeDroitCourant(QStringLiteral("tresorerie_generale.gerer")); }

bool peutValiderTransferts()
{
    return aLeDroitCourant(QStringLiteral("tresorerie_generale.gerer|tresorerie_generale.transferts.valider"));
}

bool peutReceptionnerTransferts()
{
    return aLeDroitCourant(QStringLiteral("tresorerie_generale.gerer|tresorerie_generale.transferts.receptionner"));
}

// Only three kinds are tested: any other `type`, an empty one included, is treated as the central
// cash. The four functions of this struct share that fallback, so a new kind has to be added to
// each of them, or its table and its movement column would not match.
QString PorteurTresorerie::table() const
{
    if (type == u"coffre")
        return QStringLiteral("coffres_forts");
    if (type == u"guichet")
        return QStringLiteral("guichets");
    if (type == u"banque")
        return QStringLiteral("comptes_bancaires");
    return QStringLiteral("caisses_centrales");
}

QString PorteurTresorerie::colonneMouvement() const
{
    if (type == u"coffre")
        return QStringLiteral("coffre_fort_id");
    if (type == u"guichet")
        return QStringLiteral("guichet_id");
    if (type == u"banque")
        return QStringLiteral("compte_bancaire_id");
    return QStringLiteral("caisse_centrale_id");
}

QString PorteurTresorerie::mot() const
{
    if (type == u"coffre")
        return QStringLiteral("Coffre-fort");
    if (type == u"guichet")
        return QStringLiteral("Guichet");
    if (type == u"banque")
        return QStringLiteral("Compte bancaire");
    return QStringLiteral("Caisse centrale");
}

// These names must stay equal to the ones the services write in their audit entries, since both
// identify the same kind of record. The doubled backslash is a single one in the stored text.
QString PorteurTresorerie::modele() const
{
    if (type == u"coffre")
        return QStringLiteral("App\\Models\\CoffreFort");
    if (type == u"guichet")
        return QStringLiteral("App\\Models\\Guichet");
    if (type == u"banque")
        return QStringLiteral("App\\Models\\CompteBancaire");
    return QStringLiteral("App\\Models\\CaisseCentrale");
}

// Expects a row of requeteGuichets: `rnom` is the name of the user in charge, `so` the id of the
// newest open session and `pa` that of the newest session awaiting validation. Each is NULL when
// there is none.
Guichet Guichet::depuisLigne(const Ligne& l)
{
    Guichet g;
    g.id = lireEntier(l.valeur(u"id"));
    g.nom = l.texte(u"nom");
    g.coffreFortId = lireEntier(l.valeur(u"coffre_fort_id"));
    g.solde = lireDecimal(l.valeur(u"solde_actuel"));
    // A counter whose status is NULL counts as closed.
    g.statut = l.valeur(u"statut").value_or(QStringLiteral("ferme"));
    g.parentId = entierColonne(l, u"parent_id");
    g.responsableId = entierColonne(l, u"responsable_id");
    g.responsableNom = l.valeur(u"rnom");
    // The flag is true for the text "1" alone; any other content means the counter is not
    // reserved.
    g.reserveAuResponsable = l.texte(u"restriction_responsable_seul") == u"1";
    g.sessionOuverteId = entierColonne(l, u"so");
    g.pointEnAttenteId = entierColonne(l, u"pa");
    return g;
}

SessionGuichet SessionGuichet::depuisLigne(const Ligne& l)
{
    SessionGuichet s;
    s.id = lireEntier(l.valeur(u"id"));
    s.guichetId = lireEntier(l.valeur(u"guichet_id"));
    s.statut = l.texte(u"statut");
    s.ouverteLe = l.texte(u"ouverte_le");
    s.soldeOuverture = lireDecimal(l.valeur(u"solde_ouverture"));
    // A NULL count stays empty rather than becoming 0, so a session not yet counted differs from
    // one counted at zero. The same holds for the gap and the proposed return.
    s.soldeCompte = decimalOuNull(l.valeur(u"solde_compte"));
    s.ecart = decimalOuNull(l.valeur(u"ecart"));
    s.ecartMotif = l.valeur(u"ecart_motif");
    s.montantRetourPropose = decimalOuNull(l.valeur(u"montant_retour_propose"));
    s.motifRejet = l.valeur(u"motif_rejet");
    return s;
}

CoffreFort CoffreFort::depuisLigne(const Ligne& l)
{
    CoffreFort c;
    c.id = lireEntier(l.valeur(u"id"));
    c.code = l.texte(u"code");
    c.nom = l.texte(u"nom");
    c.solde = lireDecimal(l.valeur(u"solde_actuel"));
    c.statut = l.valeur(u"statut").value_or(QStringLiteral("actif"));
    c.parentId = entierColonne(l, u"parent_id");
    c.responsableNom = l.valeur(u"rnom");
    c.caisseCentraleId = entierColonne(l, u"caisse_centrale_id");
    // `ng` is the number of attached counters computed by requeteCoffres, not a column of the
    // table.
    c.nombreGuichets = lireEntier(l.valeur(u"ng"));
    return c;
}

CaisseCentrale CaisseCentrale::depuisLigne(const Ligne& l)
{
    CaisseCentrale c;
    c.id = lireEntier(l.valeur(u"id"));
    c.nom = l.texte(u"nom");
    c.solde = lireDecimal(l.valeur(u"solde_actuel"));
    c.responsableId = entierColonne(l, u"responsable_id");
    // A NULL status reads as active, as it does for safes and bank accounts, whereas a counter
    // defaults to closed.
    c.statut = l.valeur(u"statut").value_or(QStringLiteral("actif"));
    return c;
}

CompteBancaire CompteBancaire::depuisLigne(const Ligne& l)
{
    CompteBancaire c;
    c.id = lireEntier(l.valeur(u"id"));
    c.code = l.texte(u"code");
    c.libelle = l.texte(u"libelle");
    // The bank details stay optional so that a NULL column can be told from a text.
    c.banque = l.valeur(u"banque");
    c.numCompte = l.valeur(u"num_compte");
    c.iban = l.valeur(u"iban");
    c.swift = l.valeur(u"swift");
    c.devise = l.valeur(u"devise");
    c.soldeActuel = lireDecimal(l.valeur(u"solde_actuel"));
    c.statut = l.valeur(u"statut").value_or(QStringLiteral("actif"));
    return c;
}

CategorieMouvementTresorerie CategorieMouvementTresorerie::depuisLigne(const Ligne& l)
{
    CategorieMouvementTresorerie c;
    c.id = lireEntier(l.valeur(u"id"));
    c.libelle = l.texte(u"libelle");
    // A category without a direction is taken as valid for both.
    c.sens = l.valeur(u"sens").value_or(QStringLiteral("les_deux"));
    c.actif = l.texte(u"actif") == u"1";
    // `n` is the count of movements using the category, which the query has to provide under that
    // alias.
    c.nombreMouvements = lireEntier(l.valeur(u"n"));
    return c;
}

LigneMouvementTresorerie LigneMouvementTresorerie::depuisLigne(const Ligne& l)
{
    LigneMouvementTresorerie m;
    m.id = lireEntier(l.valeur(u"id"));
    m.type = l.texte(u"type");
    m.sens = l.texte(u"sens");
    m.statut = l.texte(u"statut");
    m.montant = lireDecimal(l.valeur(u"montant"));
    m.soldeApres = lireDecimal(l.valeur(u"solde_apres"));
    m.motif = l.valeur(u"motif");
    m.creeLe = l.valeur(u"created_at");
    // `categorie` and `utilisateur` are expected as texts ready for display, so the query must
    // join or alias them under these names.
    m.categorie = l.valeur(u"categorie");
    m.utilisateur = l.valeur(u"utilisateur");
    return m;
}

// Besides copying columns, this derives the two end labels. The type decides which end is which,
// and the joined name columns supply the words; a query that leaves those names NULL gets a dash.
TresorerieTransfert TresorerieTransfert::depuisLigne(const Ligne& l)
{
    TresorerieTransfert t;
    t.id = lireEntier(l.valeur(u"id"));
    t.reference = l.texte(u"reference");
    t.type = l.texte(u"type");
    t.montant = lireDecimal(l.valeur(u"montant"));
    t.motif = l.texte(u"motif");
    t.statut = l.texte(u"statut");
    t.demandeur = l.valeur(u"dnom");
    t.creeLe = l.valeur(u"created_at");
    t.commentaireDecision = l.valeur(u"commentaire_decision");
    auto nom = [&](QStringView colonne) { return l.valeur(colonne); };
    // Only the presence of `cc_nom` counts here: the label is the fixed words, not the name given
    // to the central cash.
    const auto centrale = nom(u"cc_nom") ? std::optional<QString>(QStringLiteral("Caisse centrale")) : std::nullopt;
    const auto vente = nom(u"s_num") ? std::optional<QString>(QStringLiteral("Caisse vente ") + *nom(u"s_num")) : std::nullopt;
    const auto banque = nom(u"cb_nom") ? std::optional<QString>(QStringLiteral("Banque ") + *nom(u"cb_nom")) : std::nullopt;
    // The safe is tried before the counter, so the safe's name wins if both columns are filled.
    auto coffreOuGuichet = [&](QStringView c, QStringView g) -> std::optional<QString> {
        if (nom(c))
            return QStringLiteral("Coffre ") + *nom(c);
        if (nom(g))
            return QStringLiteral("Guichet ") + *nom(g);
        return std::nullopt;
    };
    const QString& k = t.type;
    std::optional<QString> source;
    // Types not listed in these two tests take their source from the safe or counter names. For
    // "coffre_vers_banque" with `cs_nom` "Nord", the source is "Coffre Nord".
    if (k == u"caisse_centrale_vers_coffre" || k == u"caisse_centrale_caisse_vente")
        source = centrale;
    else if (k == u"banque_vers_coffre" || k == u"banque_vers_caisse_centrale")
        source = banque;
    else
        source = coffreOuGuichet(u"cs_nom", u"gs_nom");
    std::optional<QString> destination;
    // The suffix covers every type that ends at a sales till. "caisse_centrale_caisse_vente" thus
    // gets the central cash as source from the exact test above and the till as destination here.
    if (k.endsWith(u"caisse_vente"))
        destination = vente;
    else if (k == u"coffre_vers_caisse_centrale" || k == u"banque_vers_caisse_centrale")
        destination = centrale;
    else if (k == u"coffre_vers_banque")
        destination = banque;
    else {
        destination = coffreOuGuichet(u"cd_nom", u"gd_nom");
        // A counter's return may carry no destination name; the label then says that the money
        // goes to the counter's own safe.
        if (!destination && k == u"guichet_vers_coffre")
            destination = QStringLiteral("Coffre du guichet");
    }
    t.libelleSource = source.value_or(QStringLiteral("—"));
    t.libelleDestination = destination.value_or(QStringLiteral("—"));
    return t;
}

QString libelleStatutTransfert(const QString& statut)
{
    if (statut == u"en_attente")
        return QStringLiteral("En attente");
    if (statut == u"valide")
        return QStringLiteral("Validé");
    if (statut == u"refuse")
        return QStringLiteral("Refusé");
    if (statut == u"annule")
        return QStringLiteral("Annulé");
    if (statut == u"en_transit")
        return QStringLiteral("En transit");
    if (statut == u"receptionne")
        return QStringLiteral("Réceptionné");
    return statut;
}

QString libelleStatutTresorerie(const QString& statut)
{
    static const QHash<QString, QString> libelles{
        {QStringLiteral("actif"), QStringLiteral("Actif")},
        {QStringLiteral("inactif"), QStringLiteral("Inactif")},
        {QStringLiteral("ouvert"), QStringLiteral("Ouvert")},
        {QStringLiteral("ferme"), QStringLiteral("Fermé")},
        {QStringLiteral("ouverte"), QStringLiteral("Ouverte")},
        {QStringLiteral("fermee"), QStringLiteral("Fermée")},
        {QStringLiteral("en_attente_validation"), QStringLiteral("En attente de validation")},
        {QStringLiteral("rejetee"), QStringLiteral("Rejetée")},
    };
    // The table holds the statuses of holders and sessions; the rest goes through the transfer
    // labels. "valide" is not in the table and gives "Validé", while an unknown code passes
    // through both unchanged.
    return libelles.value(statut, libelleStatutTransfert(statut));
}

QString libelleTypeMouvementTresorerie(const QString& type)
{
    static const QHash<QString, QString> libelles{
        {QStringLiteral("entree"), QStringLiteral("Entrée")},
        {QStringLiteral("sortie"), QStringLiteral("Sortie")},
        {QStringLiteral("depense"), QStringLiteral("Dépense")},
        {QStringLiteral("versement"), QStringLiteral("Versement")},
        {QStringLiteral("espece_annulee"), QStringLiteral("Annulation")},
        {QStringLiteral("approvisionnement"), QStringLiteral("Approvisionnement")},
        {QStringLiteral("approvisionnement_coffre"), QStringLiteral("Approvisionnement du coffre")},
        {QStringLiteral("operation_entree"), QStringLiteral("Opération d'entrée")},
        {QStringLiteral("operation_sortie"), QStringLiteral("Opération de sortie")},
        {QStringLiteral("operation_entree_bancaire"), QStringLiteral("Opération d'entrée bancaire")},
        {QStringLiteral("operation_sortie_bancaire"), QStringLiteral("Opération de sortie bancaire")},
        {QStringLiteral("transfert_depuis_caisse_vente"), QStringLiteral("Transfert depuis la caisse de vente")},
        {QStringLiteral("transfert_vers_caisse_vente"), QStringLiteral("Transfert vers la caisse de vente")},
        {QStringLiteral("transfert_caisse_centrale_coffre"), QStringLiteral("Transfert caisse centrale – coffre")},
        {QStringLiteral("transfert_vers_coffre"), QStringLiteral("Transfert vers le coffre")},
        {QStringLiteral("transfert_coffre_coffre"), QStringLiteral("Transfert entre coffres")},
        {QStringLiteral("transfert_guichet_guichet"), QStringLiteral("Transfert entre guichets")},
        {QStringLiteral("transfert_coffre_vers_banque"), QStringLiteral("Transfert du coffre vers la banque")},
        {QStringLiteral("transfert_banque_vers_coffre"), QStringLiteral("Transfert de la banque vers le coffre")},
        {QStringLiteral("transfert_banque_caisse_centrale"), QStringLiteral("Transfert banque – caisse centrale")},
        {QStringLiteral("initialisation_coffre"), QStringLiteral("Initialisation du coffre")},
        {QStringLiteral("initialisation_compte_bancaire"), QStringLiteral("Initialisation du compte bancaire")},
    };
    // The type is its own default, so a movement type added to the database shows its raw code
    // until a label is added above.
    return libelles.value(type, type);
}

QString libelleSensCategorie(const QString& sens)
{
    if (sens == QLatin1String("entree"))
        return QStringLiteral("Entrée");
    if (sens == QLatin1String("sortie"))
        return QStringLiteral("Sortie");
    return sens == QLatin1String("les_deux") ? QStringLiteral("Les deux") : sens;
}
