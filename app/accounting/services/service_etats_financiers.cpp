/*
 * Computes the balance sheet, income statement, cash-flow table and notes of a fiscal year from
 * its ledger balances and a template of headings held in the database. Balances are debit minus
 * credit, and calculerSection turns the sign for liabilities and income. The result is computed
 * before the liabilities, which have a heading that receives it; the cash-flow table then draws on
 * both statements and on the previous year's balance sheet. calculerEtats checks the access right
 * and runs this chain once, then produire lays it out as a report and preparerExport as export
 * data with comparative figures. Accounts with a balance that no heading holds are shown on an
 * added line instead of being dropped.
 */
#include "accounting/services/service_etats_financiers.h"

#include "accounting/services/service_indicateurs_comptables.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

#include <algorithm>
#include <cmath>

namespace {

std::optional<QString> texteOuAbsent(const Ligne& l, QStringView c) { return l.valeur(c); }

QString datePartieEtats(const QString& t) { return t.section(u' ', 0, 0); }

// The balances without fixed-asset amortisation and depreciation (28, 29): their charges are added back in the
// self-financing capacity, so the investment flows read the gross fixed assets.
SoldesComptes sansAmortissementsImmobilisations(const SoldesComptes& soldes)
{
    // With equipment of 1000 on 2154 and -200 on 2815, only 2154 is kept: the flows see 1000 of
    // investment, not 800.
    SoldesComptes r;
    for (auto it = soldes.cbegin(); it != soldes.cend(); ++it)
        if (!it.key().startsWith(u"28") && !it.key().startsWith(u"29"))
            r.insert(it.key(), it.value());
    return r;
}

// A plain line that names the accounts no heading holds, just above the section's grand total.
RubriqueEtat rubriqueHorsModele(const QList<RubriqueEtat>& rubriques, const QStringList& comptes)
{
    RubriqueEtat r;
    // A fixed id that is not a number, so it cannot match a heading read from the database. The
    // line has no prefixes: its amount comes from the accounts that calculerSection receives under
    // this id.
    r.id = QStringLiteral("hors_rubriques");
    r.libelle = QStringLiteral("Comptes hors rubriques du modèle : ") + comptes.join(QStringLiteral(", "));
    std::optional<int> ordreTotal;
    int ordreMax = 0;
    for (const RubriqueEtat& x : rubriques) {
        ordreMax = std::max(ordreMax, x.ordre);
        // A grand total is a subtotal that no heading names as its parent; a subtotal with
        // children covers only part of the section.
        const bool aEnfants =
            std::any_of(rubriques.cbegin(), rubriques.cend(), [&](const RubriqueEtat& e) { return estSousRubriqueDe(e, x); });
        if (x.estSousTotal && !aEnfants && (!ordreTotal || x.ordre < *ordreTotal))
            ordreTotal = x.ordre;
    }
    // Shares the total's order and still comes out above it, because calculerSection lists plain
    // lines before subtotals and sorts stably. With orders 10 and 20 and a total at 30 the line
    // takes 30; without any total it takes 21 and closes the section.
    r.ordre = ordreTotal.value_or(ordreMax + 1);
    return r;
}

bool estCompteDeClasse(const QString& compte, QStringView classes)
{
    // `classes` is a set of first digits, not a prefix: u"678" accepts 601, 75 and 811.
    return !compte.isEmpty() && classes.contains(compte.at(0));
}

// Judged in whole cents, because sums of doubles can leave a tiny residue on an account that is
// really settled.
bool aUnSolde(double solde) { return std::llround(solde * 100.0) != 0; }

} // namespace

RubriqueEtat RubriqueEtat::depuisLigne(const Ligne& l)
{
    RubriqueEtat r;
    r.id = l.texte(u"id");
    r.codeReference = texteOuAbsent(l, u"code_reference");
    r.libelle = l.texte(u"libelle");
    r.ordre = int(lireEntier(l.valeur(u"ordre")));
    r.parentId = texteOuAbsent(l, u"parent_id");
    r.estSousTotal = l.texte(u"est_sous_total") == u"1";
    r.estResultat = l.texte(u"est_resultat") == u"1";
    r.signeNegatif = l.texte(u"signe") == u"negatif";
    // A heading without a type is computed from its accounts. In the cash-flow table that type
    // matches no rule, so such a line stays at 0.
    r.typeCalcul = l.estNul(u"type_calcul") ? QStringLiteral("comptes") : l.texte(u"type_calcul");
    r.formule = texteOuAbsent(l, u"formule");
    return r;
}

bool estRubriqueDeLaLigne(const RubriqueEtat& r, const Ligne& prefixe) { return r.id == prefixe.texte(u"rubrique_id"); }
// The link goes by id and not by code. A heading without a parent is nobody's child.
bool estSousRubriqueDe(const RubriqueEtat& r, const RubriqueEtat& parent) { return r.parentId && *r.parentId == parent.id; }
// Compares the order alone, so lines of equal order keep their place only under a stable sort;
// both callers use one.
bool comparerOrdreRubriques(const MontantRubrique& a, const MontantRubrique& b) { return a.rubrique.ordre < b.rubrique.ordre; }

QMap<QString, double> indexerMontantsParCode(const QList<QList<MontantRubrique>>& listes)
{
    QMap<QString, double> m;
    for (const auto& liste : listes)
        for (const MontantRubrique& l : liste)
            if (l.rubrique.codeReference)
                m.insert(*l.rubrique.codeReference, l.montant);
    return m;
}

QList<LigneEtatExport> convertirLignesExport(const QList<MontantRubrique>& lignes)
{
    QList<LigneEtatExport> r;
    // The last field is true for subtotals and result headings, which sets them apart from the
    // plain lines.
    for (const MontantRubrique& l : lignes)
        r.append({l.rubrique.codeReference, l.rubrique.libelle, l.montant, l.rubrique.estSousTotal || l.rubrique.estResultat});
    return r;
}

TableauRapport construireTableauSection(const QString& titre, const ResultatSection& section, const QString& libelleTotal)
{
    TableauRapport t{titre, {QStringLiteral("Réf."), QStringLiteral("Libellé"), QStringLiteral("Montant")}, {}, {2}};
    for (const MontantRubrique& l : section.lignes)
        t.lignes.append({l.rubrique.codeReference.value_or(QString()), l.rubrique.libelle, formaterMontant(l.montant)});
    // The total row is always appended last; produire relies on this to remove it from the
    // cash-flow table.
    t.lignes.append({QString(), libelleTotal, formaterMontant(section.total)});
    return t;
}

DefinitionEtat ServiceEtatsFinanciers::definitionEtat()
{
    // The parameter names "modele" and "exercice" are the keys calculerEtats reads, so they must
    // change together.
    return {QStringLiteral("compta_etat_financier"),
            QStringLiteral("Comptabilité"),
            QStringLiteral("États financiers (bilan, résultat, flux de trésorerie, notes)"),
            QStringLiteral("comptabilite.view"),
            {{QStringLiteral("modele"), QStringLiteral("Modèle (code, vide = celui de la société)")},
             {QStringLiteral("exercice"), QStringLiteral("Exercice (année ou libellé, vide = courant)")}}};
}

Ligne ServiceEtatsFinanciers::trouverModele(const std::optional<QString>& code)
{
    // Three sources are tried in turn: the code given, the company's template, then
    // syscohada_normal. An unknown code is no error: the search just moves on to the next source.
    const QString c = code.value_or(QString()).trimmed();
    if (!c.isEmpty()) {
        const Lignes l = base_.requete(QStringLiteral("SELECT * FROM modeles_etats_financiers WHERE code = :c"), {{"c", c}});
        if (!l.isEmpty())
            return l.first();
    }
    // The company is the first by id, as in preparerExport. Having no company, or one without a
    // template, leads to the default below.
    const Lignes s = base_.requete(QStringLiteral("SELECT modele_etat_financier_id FROM societes ORDER BY id LIMIT 1"));
    if (!s.isEmpty() && !s.first().estNul(u"modele_etat_financier_id")) {
        const Lignes l = base_.requete(QStringLiteral("SELECT * FROM modeles_etats_financiers WHERE id = :i"),
                                       {{"i", s.first().texte(u"modele_etat_financier_id")}});
        if (!l.isEmpty())
            return l.first();
    }
    const Lignes l = base_.requete(QStringLiteral("SELECT * FROM modeles_etats_financiers WHERE code = 'syscohada_normal'"));
    if (!l.isEmpty())
        return l.first();
    throw ErreurMetier(QStringLiteral("Aucun modèle d'état financier n'est configuré (la table des modèles est vide ou le modèle "
                                      "« syscohada_normal » est absent)."));
}

Ligne ServiceEtatsFinanciers::trouverExercice(const std::optional<QString>& texte)
{
    // A missing text is passed on as an empty one, which the report's definition describes as the
    // current year.
    return ServiceIndicateursComptables(base_).trouverExercice(texte.value_or(QString()));
}

SoldesComptes ServiceEtatsFinanciers::soldesComptes(qint64 exerciceId)
{
    SoldesComptes s;
    // The sums are made in a subquery on the left side's account id, so active accounts without
    // entries keep a row and a key in the map. Entries of another year, not validated or deleted
    // are not counted, nor are inactive accounts.
    const Lignes l = base_.requete(
        QStringLiteral("SELECT p.numero_compte, m.d, m.c FROM plans_comptables p LEFT JOIN (SELECT plan_comptable_id, "
                       "SUM(CASE WHEN sens = 'debit' THEN montant ELSE 0 END) AS d, SUM(CASE WHEN sens = 'credit' THEN montant "
                       "ELSE 0 END) AS c FROM ecritures_comptables WHERE exercice_id = :e AND is_valide = 1 AND deleted_at IS "
                       "NULL GROUP BY plan_comptable_id) m ON m.plan_comptable_id = p.id WHERE p.is_actif = 1"),
        {{"e", exerciceId}});
    s.reserve(l.size());
    for (const Ligne& r : l) {
        const double d = lireDecimal(r.valeur(u"d"));
        const double c = lireDecimal(r.valeur(u"c"));
        // The sign rule for the whole calculation: 500 of debit and 800 of credit give -300, a
        // credit balance.
        s.insert(r.texte(u"numero_compte"), d - c);
    }
    return s;
}

std::optional<QString> ServiceEtatsFinanciers::resoudrePrefixe(const QString& prefixe)
{
    if (!prefixe.startsWith(u"config:"))
        return prefixe;
    // "config:" is seven characters long and what follows is the key of a setting:
    // "config:compte_banque" reads the value stored under compte_banque. A missing or null setting
    // gives no prefix, and callers skip it.
    const Lignes l = base_.requete(QStringLiteral("SELECT valeur FROM configurations_comptables WHERE cle = :c"),
                                   {{"c", prefixe.mid(7)}});
    if (l.isEmpty() || l.first().estNul(u"valeur"))
        return std::nullopt;
    const QString v = l.first().texte(u"valeur").trimmed();
    // An empty setting names no account, rather than every account.
    if (v.isEmpty())
        return std::nullopt;
    return v;
}

double ServiceEtatsFinanciers::montantRubrique(const RubriqueEtat& r, const SoldesComptes& soldes, bool crediteur)
{
    double total = 0.0;
    for (const QString& p : r.prefixes) {
        const std::optional<QString> prefixe = resoudrePrefixe(p);
        // The second test matters because every text starts with an empty prefix: an empty one
        // would add up the whole ledger.
        if (!prefixe || prefixe->isEmpty())
            continue;
        // An account is added for each prefix it starts with, so the prefixes of one heading
        // should not nest: with 40 and 401, account 4011 would count twice.
        for (auto it = soldes.cbegin(); it != soldes.cend(); ++it)
            if (it.key().startsWith(*prefixe))
                total += crediteur ? -it.value() : it.value();
    }
    // A negative heading always lowers its section, whichever side the balance is on: both 300 and
    // -300 give -300.
    return r.signeNegatif ? -std::abs(total) : total;
}

QList<RubriqueEtat> ServiceEtatsFinanciers::chargerRubriques(const QString& condition, const QVariantMap& parametres)
{
    QList<RubriqueEtat> rubriques;
    // `condition` becomes part of the SQL text, so it must be fixed text from the code, with the
    // values passed in `parametres`.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM etat_financier_rubriques WHERE ") + condition +
                                            QStringLiteral(" ORDER BY ordre, id"),
                                        parametres))
        rubriques.append(RubriqueEtat::depuisLigne(l));
    // Without headings the next query would end in "IN ()", which MySQL rejects.
    if (rubriques.isEmpty())
        return rubriques;
    QStringList ids;
    QHash<QString, qsizetype> indices;
    for (qsizetype i = 0; i < rubriques.size(); ++i) {
        // Passing through an integer means that the joined list holds digits and commas only.
        ids << QString::number(lireEntier(rubriques[i].id));
        indices.insert(rubriques[i].id, i);
    }
    // One query fetches the prefixes of all the headings; `indices` leads from an id back to its
    // position, which holds because the list no longer changes size.
    for (const Ligne& p : base_.requete(QStringLiteral("SELECT rubrique_id, compte_prefixe FROM etat_financier_rubrique_comptes "
                                                       "WHERE rubrique_id IN (") +
                                        ids.join(u',') + QStringLiteral(") ORDER BY id")))
        if (const auto it = indices.constFind(p.texte(u"rubrique_id")); it != indices.cend())
            rubriques[*it].prefixes << p.texte(u"compte_prefixe");
    return rubriques;
}

ResultatSection ServiceEtatsFinanciers::calculerSection(const QList<RubriqueEtat>& rubriques, const SoldesComptes& soldes,
                                                        bool injecterResultat, std::optional<double> resultat, bool crediteur,
                                                        const QHash<QString, QStringList>* comptesPlaces)
{
    ResultatSection s;
    double somme = 0.0;
    QList<MontantRubrique> simples, sousTotaux;
    // Adds up the accounts already assigned to a heading instead of looking for them by prefix,
    // with the same sign rules as montantRubrique. Called only when comptesPlaces is given.
    const auto montantPlace = [&](const RubriqueEtat& r) {
        double total = 0.0;
        for (const QString& compte : comptesPlaces->value(r.id))
            total += crediteur ? -soldes.value(compte) : soldes.value(compte);
        return r.signeNegatif ? -std::abs(total) : total;
    };
    for (const RubriqueEtat& r : rubriques) {
        if (r.estSousTotal)
            continue;
        // The result heading comes first, then assigned accounts, then prefixes. An empty list of
        // assigned accounts still counts as assigned and gives 0; only a heading absent from the
        // map is computed by prefix.
        const double m = injecterResultat && r.estResultat           ? resultat.value_or(0.0)
                         : comptesPlaces && comptesPlaces->contains(r.id) ? montantPlace(r)
                                                                          : montantRubrique(r, soldes, crediteur);
        simples.append({r, arrondirCentimes(m)});
        // The total adds the amounts before rounding and is rounded once at the end, so that
        // rounding differences between lines do not build up in it.
        somme += m;
    }
    const QMap<QString, double> parCode = indexerMontantsParCode({simples});
    for (const RubriqueEtat& r : rubriques) {
        if (!r.estSousTotal)
            continue;
        bool aEnfants = false;
        double m = 0.0;
        // A subtotal with children adds its direct children that are plain lines with a code, at
        // their rounded amounts.
        for (const RubriqueEtat& e : rubriques) {
            if (!estSousRubriqueDe(e, r))
                continue;
            aEnfants = true;
            if (!e.estSousTotal && e.codeReference)
                m += parCode.value(*e.codeReference, 0.0);
        }
        // A subtotal without children is a grand total. With A = 100 and B = 50 under S, and C =
        // 30 on its own, S shows 150 and the grand total 180.
        sousTotaux.append({r, arrondirCentimes(aEnfants ? m : somme)});
    }
    // Plain lines go first on purpose: the stable sort then keeps them above a subtotal of the
    // same order.
    s.lignes = simples + sousTotaux;
    std::stable_sort(s.lignes.begin(), s.lignes.end(), comparerOrdreRubriques);
    s.total = arrondirCentimes(somme);
    return s;
}

ResultatSection ServiceEtatsFinanciers::calculerSectionModele(qint64 modeleId, const QString& section, const SoldesComptes& soldes,
                                                              std::optional<double> resultat)
{
    // Liabilities and income read credit balances: a contra account (28, 29, 39, 49, 59) then lowers its line.
    const bool crediteur = section == u"bilan_passif" || section == u"resultat_produits";
    // Works by prefix alone, without sharing accounts out between headings as calculerBilan does.
    // A result heading shows 0 when no result is passed.
    return calculerSection(chargerRubriques(QStringLiteral("modele_id = :m AND section = :s"), {{"m", modeleId}, {"s", section}}),
                           soldes, true, resultat, crediteur);
}

CompteResultatCalcule ServiceEtatsFinanciers::calculerResultat(qint64 modeleId, const SoldesComptes& soldes)
{
    QList<RubriqueEtat> charges = chargerRubriques(QStringLiteral("modele_id = :m AND section = :s"),
                                                   {{"m", modeleId}, {"s", QStringLiteral("resultat_charges")}});
    QList<RubriqueEtat> produits = chargerRubriques(QStringLiteral("modele_id = :m AND section = :s"),
                                                    {{"m", modeleId}, {"s", QStringLiteral("resultat_produits")}});
    // Accounts of classes 6 to 8 that no heading lists are named on a line of their own, so that the result holds them.
    QStringList horsCharges, horsProduits;
    // Prefixes that name a setting are resolved once here, so that the loop over the accounts does
    // not query the settings for each of them.
    const QList<RubriqueEtat> resolusCharges = resoudrePrefixes(charges), resolusProduits = resoudrePrefixes(produits);
    QStringList comptes = soldes.keys();
    // Sorted so that the added line names its accounts in order.
    std::sort(comptes.begin(), comptes.end());
    for (const QString& compte : comptes) {
        const double solde = soldes.value(compte);
        // Both sections are searched first, so an account listed under income is never reported as
        // missing from charges. The rest goes by the sign of its balance: an unlisted 658 with 40
        // of debit joins the charges, an unlisted 758 with 40 of credit the income.
        if (aUnSolde(solde) && estCompteDeClasse(compte, u"678") && !meilleureRubrique(resolusCharges, compte)
            && !meilleureRubrique(resolusProduits, compte))
            (solde > 0 ? horsCharges : horsProduits) << compte;
    }
    const auto section = [&](QList<RubriqueEtat>& rubriques, const QStringList& hors, bool crediteur) {
        // No result is passed, so a result heading in these sections counts for 0 and cannot feed
        // the result into itself.
        if (hors.isEmpty())
            return calculerSection(rubriques, soldes, true, std::nullopt, crediteur);
        rubriques << rubriqueHorsModele(rubriques, hors);
        // Only the added line has assigned accounts. The other headings are not in the map and are
        // still computed by prefix.
        const QHash<QString, QStringList> places{{rubriques.last().id, hors}};
        return calculerSection(rubriques, soldes, true, std::nullopt, crediteur, &places);
    };
    CompteResultatCalcule r;
    r.charges = section(charges, horsCharges, false);
    r.produits = section(produits, horsProduits, true);
    r.comptesHorsRubriques = horsCharges + horsProduits;
    // Positive for a profit, negative for a loss. Charges are read debit positive and income
    // credit positive, hence a plain subtraction.
    r.resultat = arrondirCentimes(r.produits.total - r.charges.total);
    return r;
}

QList<RubriqueEtat> ServiceEtatsFinanciers::resoudrePrefixes(QList<RubriqueEtat> rubriques)
{
    // Works on its own copy of the list, so the caller's headings keep their unresolved prefixes.
    // A heading whose settings are all missing ends up with no prefix and takes no account.
    for (RubriqueEtat& r : rubriques) {
        QStringList resolus;
        for (const QString& p : r.prefixes)
            if (const std::optional<QString> prefixe = resoudrePrefixe(p); prefixe && !prefixe->isEmpty())
                resolus << *prefixe;
        r.prefixes = resolus;
    }
    return rubriques;
}

std::optional<qsizetype> ServiceEtatsFinanciers::meilleureRubrique(const QList<RubriqueEtat>& rubriques, const QString& compte)
{
    std::optional<qsizetype> meilleure;
    qsizetype longueur = 0;
    for (qsizetype i = 0; i < rubriques.size(); ++i) {
        const RubriqueEtat& r = rubriques.at(i);
        // Subtotals and result headings get their amounts by other means, so no account may be
        // assigned to them.
        if (r.estSousTotal || r.estResultat)
            continue;
        // The longest matching prefix wins: account 4456 goes to the heading with 445 rather than
        // the one with 44. The strict comparison gives a tie to the first heading in order. The
        // index returned is valid only for the list passed in.
        for (const QString& p : r.prefixes)
            if (!p.isEmpty() && compte.startsWith(p) && p.size() > longueur) {
                meilleure = i;
                longueur = p.size();
            }
    }
    return meilleure;
}

BilanCalcule ServiceEtatsFinanciers::calculerBilan(qint64 modeleId, const SoldesComptes& soldes)
{
    // Needed first, because the result is placed in the liabilities below and makes the two sides
    // comparable.
    const CompteResultatCalcule cr = calculerResultat(modeleId, soldes);
    QList<RubriqueEtat> actif = resoudrePrefixes(
        chargerRubriques(QStringLiteral("modele_id = :m AND section = :s"), {{"m", modeleId}, {"s", QStringLiteral("bilan_actif")}}));
    QList<RubriqueEtat> passif = resoudrePrefixes(
        chargerRubriques(QStringLiteral("modele_id = :m AND section = :s"), {{"m", modeleId}, {"s", QStringLiteral("bilan_passif")}}));
    // Each account in one heading: the longest prefix of each side; an account both sides list goes by its balance
    // (a debit one to the assets), one side's only (contra accounts, equity) stays there; classes 1 to 5 that
    // no heading lists are named on a line of their own.
    QHash<QString, QStringList> placesActif, placesPassif;
    // Each heading gets an entry, even an empty one. Without it calculerSection would go back to
    // prefixes, and an account placed on the other side would be counted twice.
    for (const RubriqueEtat& r : actif)
        placesActif.insert(r.id, {});
    for (const RubriqueEtat& r : passif)
        placesPassif.insert(r.id, {});
    QStringList horsActif, horsPassif;
    QStringList comptes = soldes.keys();
    std::sort(comptes.begin(), comptes.end());
    for (const QString& compte : comptes) {
        const double solde = soldes.value(compte);
        if (!aUnSolde(solde))
            continue;
        const std::optional<qsizetype> a = meilleureRubrique(actif, compte);
        const std::optional<qsizetype> p = meilleureRubrique(passif, compte);
        // A customer account listed on both sides goes to the assets with 200 of debit and to the
        // liabilities with 200 of credit. Account 2815, listed among the assets only, stays there
        // with -300 and lowers them.
        if (a && (!p || solde > 0))
            placesActif[actif.at(*a).id] << compte;
        else if (p)
            placesPassif[passif.at(*p).id] << compte;
        else if (estCompteDeClasse(compte, u"12345"))
            (solde > 0 ? horsActif : horsPassif) << compte;
    }
    if (!horsActif.isEmpty()) {
        // Added after all accounts are placed, so the indices used in the loop always matched the
        // list. The new heading is the last one, which is why its id is read from there.
        actif << rubriqueHorsModele(actif, horsActif);
        placesActif.insert(actif.last().id, horsActif);
    }
    if (!horsPassif.isEmpty()) {
        passif << rubriqueHorsModele(passif, horsPassif);
        placesPassif.insert(passif.last().id, horsPassif);
    }
    BilanCalcule b;
    b.actif = calculerSection(actif, soldes, true, std::nullopt, false, &placesActif);
    // Credit balances read as positive here, and the result joins the total: a profit raises the
    // liabilities, a loss lowers them.
    b.passif = calculerSection(passif, soldes, true, cr.resultat, true, &placesPassif);
    b.comptesHorsRubriques = horsActif + horsPassif;
    // True when the gap rounds to zero cents: a difference of 0.01 gives 1 and fails, while the
    // residue of a subtraction of doubles does not.
    b.equilibre = std::llround(std::abs(b.actif.total - b.passif.total) * 100.0) < 1;
    return b;
}

std::optional<Ligne> ServiceEtatsFinanciers::exercicePrecedent(const Ligne& exercice)
{
    // Takes the latest year that ended before this one began. It need not be adjacent: after a
    // gap, an older year serves as the previous one.
    const Lignes l = base_.requete(
        QStringLiteral("SELECT * FROM exercices_comptables WHERE date_fin < :d ORDER BY date_fin DESC LIMIT 1"),
        {{"d", datePartieEtats(exercice.texte(u"date_debut"))}});
    if (l.isEmpty())
        return std::nullopt;
    return l.first();
}

std::optional<TableauFluxCalcule> ServiceEtatsFinanciers::tableauFlux(qint64 modeleId, const Ligne& exercice,
                                                                      const SoldesComptes& soldes)
{
    const QList<RubriqueEtat> rubriques =
        chargerRubriques(QStringLiteral("modele_id = :m AND section = 'tft'"), {{"m", modeleId}});
    // A template without cash-flow headings has no such table, which is not an error.
    if (rubriques.isEmpty())
        return std::nullopt;
    const std::optional<Ligne> precedent = exercicePrecedent(exercice);
    // Both years go through the same filter, otherwise a variation would compare gross assets with
    // net ones. The result further down is taken from the full balances.
    const BilanCalcule bilan = calculerBilan(modeleId, sansAmortissementsImmobilisations(soldes));
    std::optional<BilanCalcule> bilanPrecedent;
    if (precedent)
        bilanPrecedent = calculerBilan(
            modeleId, sansAmortissementsImmobilisations(soldesComptes(lireEntier(precedent->valeur(u"id")))));
    const CompteResultatCalcule cr = calculerResultat(modeleId, soldes);
    // `n` and `n1` hold the balance sheets only, for variations. `tous` adds the income statement
    // and the RESULTAT name, for formulas.
    const QMap<QString, double> n = indexerMontantsParCode({bilan.actif.lignes, bilan.passif.lignes});
    // Without a previous year the map is empty and every earlier amount reads as 0, so a variation
    // equals the full amount of the year.
    const QMap<QString, double> n1 = bilanPrecedent
                                         ? indexerMontantsParCode({bilanPrecedent->actif.lignes, bilanPrecedent->passif.lignes})
                                         : QMap<QString, double>();
    QMap<QString, double> tous =
        indexerMontantsParCode({bilan.actif.lignes, bilan.passif.lignes, cr.charges.lignes, cr.produits.lignes});
    tous.insert(QStringLiteral("RESULTAT"), cr.resultat);
    QMap<QString, double> t;
    TableauFluxCalcule flux;
    // Plain lines are computed first, in their order, each one stored in `t`: a formula can
    // therefore use a line above it, not one below. Subtotals wait for the second pass.
    for (const RubriqueEtat& r : rubriques) {
        if (r.estSousTotal)
            continue;
        double m = 0.0;
        if (r.typeCalcul == u"variation_bilan_ref") {
            const QString code = r.formule.value_or(QString()).trimmed();
            // This year minus the previous one: 500 against 350 gives 150. A code that a year does
            // not hold counts as 0.
            m = n.value(code, 0.0) - n1.value(code, 0.0);
        } else if (r.typeCalcul == u"formule_bilan_n_moins_1") {
            // Evaluated on the previous year's balance sheet alone, which gives opening amounts.
            m = evaluerFormuleRubrique(r.formule, n1);
        } else if (r.typeCalcul == u"formule") {
            QMap<QString, double> carte = t;
            // The statements are copied over the flow lines, so when both use a code the balance
            // sheet or income statement value wins.
            for (auto it = tous.cbegin(); it != tous.cend(); ++it)
                carte.insert(it.key(), it.value());
            m = evaluerFormuleRubrique(r.formule, carte);
        }
        // Here the sign is reversed, unlike montantRubrique, which forces a negative amount: a
        // rise of 150 in an asset becomes an outflow of -150, and a fall of 20 an inflow of 20.
        if (r.signeNegatif)
            m = -m;
        m = arrondirCentimes(m);
        if (r.codeReference)
            t.insert(*r.codeReference, m);
        flux.lignes.append({r, m});
    }
    for (const RubriqueEtat& r : rubriques) {
        if (!r.estSousTotal)
            continue;
        bool aEnfants = false;
        double m = 0.0;
        // A child may itself be a subtotal: its amount counts if its order put it earlier in this
        // pass and stored it in `t`.
        for (const RubriqueEtat& e : rubriques)
            if (estSousRubriqueDe(e, r)) {
                aEnfants = true;
                if (e.codeReference)
                    m += t.value(*e.codeReference, 0.0);
            }
        // A subtotal without children has a formula of its own, which sees the lines of this table
        // only, not the two statements.
        if (!aEnfants)
            m = evaluerFormuleRubrique(r.formule, t);
        m = arrondirCentimes(m);
        if (r.codeReference)
            t.insert(*r.codeReference, m);
        flux.lignes.append({r, m});
    }
    std::stable_sort(flux.lignes.begin(), flux.lignes.end(), comparerOrdreRubriques);
    // Left unset when there is no earlier year; produire then says so in the table's title.
    if (precedent)
        flux.exercicePrecedent = precedent->texte(u"libelle");
    return flux;
}

Lignes ServiceEtatsFinanciers::notes(qint64 modeleId)
{
    return base_.requete(QStringLiteral("SELECT * FROM etat_financier_notes WHERE modele_id = :m ORDER BY ordre, id"),
                         {{"m", modeleId}});
}

ServiceEtatsFinanciers::EtatsCalcules ServiceEtatsFinanciers::calculerEtats(const QVariantMap& parametres)
{
    // produire and preparerExport both start here, so this one check covers the report and the
    // export.
    exigerDroit(QStringLiteral("comptabilite.view"));
    EtatsCalcules e;
    e.modele = trouverModele(parametres.value(QStringLiteral("modele")).toString());
    e.exercice = trouverExercice(parametres.value(QStringLiteral("exercice")).toString());
    e.modeleId = lireEntier(e.modele.valeur(u"id"));
    // The balances are read once and passed to each calculation, so the statements rest on the
    // same figures.
    e.soldes = soldesComptes(lireEntier(e.exercice.valeur(u"id")));
    e.bilan = calculerBilan(e.modeleId, e.soldes);
    e.resultat = calculerResultat(e.modeleId, e.soldes);
    e.flux = tableauFlux(e.modeleId, e.exercice, e.soldes);
    return e;
}

ResultatSection ServiceEtatsFinanciers::sectionNote(const Ligne& note, const SoldesComptes& soldes)
{
    // No result is injected and amounts are read debit positive, so credit balances come out
    // negative unless the heading's sign changes them.
    return calculerSection(chargerRubriques(QStringLiteral("note_id = :n"), {{"n", note.texte(u"id")}}), soldes, false);
}

ResultatRapport ServiceEtatsFinanciers::produire(const QVariantMap& parametres)
{
    const EtatsCalcules e = calculerEtats(parametres);
    const Ligne& modele = e.modele;
    const Ligne& exercice = e.exercice;
    const qint64 m = e.modeleId;
    const SoldesComptes& soldes = e.soldes;
    const BilanCalcule& bilan = e.bilan;
    const CompteResultatCalcule& cr = e.resultat;
    const std::optional<TableauFluxCalcule>& flux = e.flux;
    ResultatRapport r;
    r.tableaux << construireTableauSection(QStringLiteral("Bilan — actif"), bilan.actif, QStringLiteral("TOTAL ACTIF"))
               << construireTableauSection(QStringLiteral("Bilan — passif"), bilan.passif, QStringLiteral("TOTAL PASSIF"))
               << construireTableauSection(QStringLiteral("Compte de résultat — charges"), cr.charges,
                                           QStringLiteral("TOTAL CHARGES"))
               << construireTableauSection(QStringLiteral("Compte de résultat — produits"), cr.produits,
                                           QStringLiteral("TOTAL PRODUITS"));
    if (flux) {
        // The cash-flow table has no overall total: the 0.0 and the empty label only fill the row
        // that construireTableauSection appends, which is removed just after.
        TableauRapport t = construireTableauSection(
            QStringLiteral("Tableau des flux de trésorerie") +
                (flux->exercicePrecedent ? QStringLiteral(" (variations vs ") + *flux->exercicePrecedent + u')'
                                         : QStringLiteral(" (sans exercice précédent)")),
            {flux->lignes, 0.0}, QString());
        t.lignes.removeLast();
        r.tableaux << t;
    }
    for (const Ligne& n : notes(m)) {
        QString titre = QStringLiteral("Note ") + n.texte(u"numero") + QStringLiteral(" — ") + n.texte(u"titre");
        // A note without a number would leave two spaces before the dash.
        titre.replace(QStringLiteral("Note  —"), QStringLiteral("Note —"));
        // Notes of type "tableau" are computed from the balances; any other type shows its stored
        // text, even an empty one, which preparerExport leaves out.
        if (n.texte(u"type") == u"tableau") {
            const ResultatSection s = sectionNote(n, soldes);
            r.tableaux << construireTableauSection(titre, s, QStringLiteral("TOTAL"));
        } else {
            r.tableaux << TableauRapport{titre, {QStringLiteral("Contenu")}, {{n.texte(u"contenu").trimmed()}}, {}};
        }
    }
    r.titre = QStringLiteral("États financiers — ") + modele.texte(u"libelle") + QStringLiteral(" — ") + exercice.texte(u"libelle");
    const double ecart = std::abs(bilan.actif.total - bilan.passif.total);
    r.resume = {{QStringLiteral("Résultat"), formaterMontant(cr.resultat)},
                {QStringLiteral("Total actif"), formaterMontant(bilan.actif.total)},
                {QStringLiteral("Total passif"), formaterMontant(bilan.passif.total)},
                {QStringLiteral("Bilan"), bilan.equilibre ? QStringLiteral("Équilibré")
                                                          : QStringLiteral("Non équilibré (écart ") + formaterMontant(ecart) + u')'}};
    // The balance sheet covers classes 1 to 5 and the income statement classes 6 to 8, so an
    // account cannot be named twice.
    if (const QStringList hors = bilan.comptesHorsRubriques + cr.comptesHorsRubriques; !hors.isEmpty())
        r.resume.append({QStringLiteral("Comptes hors rubriques du modèle"), hors.join(QStringLiteral(", "))});
    r.note = QStringLiteral("Calcul sur les comptes actifs, solde débiteur à l'actif et aux charges, créditeur au passif et "
                            "aux produits (amortissements et dépréciations en déduction) ; la rubrique de résultat reçoit "
                            "produits − charges.");
    return r;
}

DossierEtatsFinanciers ServiceEtatsFinanciers::preparerExport(const QVariantMap& parametres)
{
    const EtatsCalcules e = calculerEtats(parametres);
    const Ligne& modele = e.modele;
    const Ligne& exercice = e.exercice;
    const qint64 m = e.modeleId;
    const SoldesComptes& soldes = e.soldes;
    const BilanCalcule& bilan = e.bilan;
    const CompteResultatCalcule& cr = e.resultat;
    const std::optional<TableauFluxCalcule>& flux = e.flux;
    DossierEtatsFinanciers d;
    // The keys "actif", "passif", "charges" and "produits" are used again below for the previous
    // year's figures, so a renamed key must change in both places.
    d.sections = {{QStringLiteral("actif"), QStringLiteral("Bilan - Actif"), convertirLignesExport(bilan.actif.lignes), {}},
                  {QStringLiteral("passif"), QStringLiteral("Bilan - Passif"), convertirLignesExport(bilan.passif.lignes), {}},
                  {QStringLiteral("charges"), QStringLiteral("Résultat - Charges"), convertirLignesExport(cr.charges.lignes), {}},
                  {QStringLiteral("produits"), QStringLiteral("Résultat - Produits"), convertirLignesExport(cr.produits.lignes),
                   {}}};
    if (flux)
        d.sections.append({QStringLiteral("tft"), QStringLiteral("Flux de trésorerie"), convertirLignesExport(flux->lignes), {}});
    for (const Ligne& n : notes(m)) {
        const QString titre = QStringLiteral("Note ") + n.texte(u"numero") + QStringLiteral(" - ") + n.texte(u"titre");
        if (n.texte(u"type") == u"tableau") {
            const ResultatSection s = sectionNote(n, soldes);
            d.sections.append({QStringLiteral("note"), titre, convertirLignesExport(s.lignes), {}});
        } else if (const QString contenu = n.texte(u"contenu").trimmed(); !contenu.isEmpty()) {
            // A section holds either computed lines or a text; a note whose text is blank is left
            // out.
            d.sections.append({QStringLiteral("note"), titre, {}, contenu});
        }
    }
    const std::optional<Ligne> precedent = exercicePrecedent(exercice);
    if (precedent) {
        // Computed again from the full balances: the previous balance sheet used by tableauFlux
        // leaves out accounts 28 and 29 and could not stand beside this year's.
        const SoldesComptes sp = soldesComptes(lireEntier(precedent->valeur(u"id")));
        const BilanCalcule bp = calculerBilan(m, sp);
        const CompteResultatCalcule crp = calculerResultat(m, sp);
        d.comparatifs.insert(QStringLiteral("actif"), convertirLignesExport(bp.actif.lignes));
        d.comparatifs.insert(QStringLiteral("passif"), convertirLignesExport(bp.passif.lignes));
        d.comparatifs.insert(QStringLiteral("charges"), convertirLignesExport(crp.charges.lignes));
        d.comparatifs.insert(QStringLiteral("produits"), convertirLignesExport(crp.produits.lignes));
    }
    const Lignes societe = base_.requete(QStringLiteral("SELECT s.*, (SELECT nom FROM rh_pays WHERE id = s.pays_id) AS pays_nom "
                                                        "FROM societes s ORDER BY s.id LIMIT 1"));
    // The export needs the company's details and stops without them, whereas produire does not
    // read them.
    if (societe.isEmpty())
        throw ErreurMetier(QStringLiteral("Aucune société configurée."));
    // Every column is copied under its own name, so a column added to the table reaches the export
    // without a change here; pays_nom comes from the subquery.
    for (int i = 0; i < societe.first().taille(); ++i)
        d.societe.insert(societe.first().nomColonne(i), societe.first().valeurA(i));
    d.codeModele = modele.texte(u"code");
    d.libelleModele = modele.texte(u"libelle");
    d.codeDgi = modele.valeur(u"code_dgi");
    d.libelleColonneReference =
        modele.estNul(u"libelle_colonne_reference") ? QStringLiteral("Code") : modele.texte(u"libelle_colonne_reference");
    d.libelleExercice = exercice.texte(u"libelle");
    // Falls back on the first four characters of the start date, "2024-01-01" giving "2024", when
    // the year column is absent or null.
    d.annee = exercice.contient(u"annee") && !exercice.estNul(u"annee") ? exercice.texte(u"annee")
                                                                         : exercice.texte(u"date_debut").left(4);
    d.dateDebut = datePartieEtats(exercice.texte(u"date_debut"));
    d.dateFin = datePartieEtats(exercice.texte(u"date_fin"));
    // The amounts are in the base currency, so is their label.
    d.devise = ContexteDevises::instance().codeBase();
    d.resultat = cr.resultat;
    d.equilibre = bilan.equilibre;
    d.ecart = std::abs(bilan.actif.total - bilan.passif.total);
    // Both labels come from the same search for the previous year. The second one serves templates
    // without a cash-flow table.
    d.libelleExercicePrecedent = flux && flux->exercicePrecedent ? flux->exercicePrecedent
                                 : precedent                     ? std::optional<QString>(precedent->texte(u"libelle"))
                                                                 : std::nullopt;
    return d;
}
