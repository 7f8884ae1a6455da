/*
 * Manages the chart of accounts and records hand-entered accounting pieces. Account forms go
 * through validerCompte, which cleans and checks the values, and then through a transaction that
 * guards the parent account, writes the row and adds an audit line. An account that has entry
 * lines keeps its number, nature and sense and cannot be deleted, only deactivated. Manual entries
 * and multi-line operations both end in enregistrerPiece, which checks the balance in whole cents
 * before opening its transaction, then verifies the journal and the accounts, takes a piece number
 * and writes the lines. The lists of accounts, journals and entries are read outside these
 * transactions.
 */
#include "accounting/services/service_comptabilite.h"

#include "accounting/services/contexte_comptable.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace {

const QString moduleComptabilite = QStringLiteral("comptabilite");
const QString typePlan = QStringLiteral("plans_comptables");
const QString introuvable = QStringLiteral("Compte introuvable.");
const QString numeroExiste = QStringLiteral("Ce numéro de compte existe déjà.");
// The entries tab's own right: its filter, its entry form's lists.
const QString droitEcritures = QStringLiteral("ecritures.view");

// Lines in the bin count as well, since deleted_at is not tested. An account may therefore show
// nb_ecritures 0 in the list and still be treated as used.
bool aDesEcritures(BaseDonnees& base, qint64 id)
{
    return !base.requete(QStringLiteral("SELECT id FROM ecritures_comptables WHERE plan_comptable_id = :i LIMIT 1"), {{"i", id}})
                .isEmpty();
}

// A blank text counts as no value: "  " gives nullopt and " 4 " gives "4", so optional columns do
// not mix NULL with empty texts.
std::optional<QString> texteNettoye(const std::optional<QString>& t)
{
    if (!t)
        return std::nullopt;
    const QString s = t->trimmed();
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}

// Besides the columns of plans_comptables it reads parent_numero and nb_ecritures, which
// rechercherComptes computes in its query; another query feeding it must supply both.
CompteComptable compteDepuis(const Ligne& l)
{
    CompteComptable c;
    c.id = lireEntier(l.valeur(u"id"));
    c.numero = l.texte(u"numero_compte");
    c.classe = l.valeur(u"classe");
    c.parentId = entierColonne(l, u"parent_id");
    c.parentNumero = l.valeur(u"parent_numero");
    c.libelle = l.texte(u"libelle");
    c.nature = l.texte(u"nature");
    c.categorie = l.texte(u"categorie");
    c.description = l.valeur(u"description");
    c.estDebit = l.texte(u"is_debit") == u"1";
    c.estActif = l.texte(u"is_actif") == u"1";
    c.nbEcritures = lireEntier(l.valeur(u"nb_ecritures"));
    return c;
}

} // namespace

// The accepted values, compared exactly and with their case by validerCompte; the same texts are
// stored in the accounts.
const QStringList ServiceComptabilite::natures{"actif", "passif", "charge", "produit"};
const QStringList ServiceComptabilite::categories{"ventes", "achats", "stock", "tresorerie", "tiers", "charges_externes",
                                                  "produits_financiers"};

// One page of accounts, with the total for the same filters and the list of classes. The count and
// the page share the condition text and the parameters, so they cannot drift apart.
PageComptes ServiceComptabilite::rechercherComptes(const QString& recherche, const std::optional<QString>& classe,
                                                   const QString& statut, int page)
{
    exigerDroit(QStringLiteral("plan-comptable.view"));
    QStringList conditions;
    QVariantMap p;
    const QString r = recherche.trimmed();
    if (!r.isEmpty()) {
        // Wildcards typed by the user act as wildcards.
        conditions << QStringLiteral("(c.numero_compte LIKE :r OR c.libelle LIKE :r)");
        p.insert(QStringLiteral("r"), motifContient(r));
    }
    if (classe && !classe->isEmpty()) {
        conditions << QStringLiteral("c.classe = :cl");
        p.insert(QStringLiteral("cl"), *classe);
    }
    // "inactif" keeps the inactive accounts and "tous" applies no condition; any other value, an
    // empty one included, shows the active accounts only.
    if (statut == u"inactif")
        conditions << QStringLiteral("c.is_actif = 0");
    else if (statut != u"tous")
        conditions << QStringLiteral("c.is_actif = 1");
    // The conditions use the alias c, so both queries that append this text must name the table
    // that way.
    const QString where = conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    PageComptes resultat;
    resultat.total = lireEntier(base_.requete(QStringLiteral("SELECT COUNT(*) AS n FROM plans_comptables c") + where, p)
                                    .first()
                                    .valeur(u"n"));
    // Pages count from 0 and a negative one is read as the first. The conversion to qint64
    // precedes the product, which a large page number could overflow as an int. comptesParPage
    // must agree with the LIMIT 30 below, or pages would overlap or skip rows: page 2 starts at
    // offset 60. The offset is added after the count, which has no use for it.
    p.insert(QStringLiteral("o"), qint64(std::max(page, 0)) * comptesParPage);
    // The LEFT JOIN keeps accounts without a parent, whose parent_numero is then NULL. The number
    // of entries leaves out the bin.
    const Lignes lignes = base_.requete(
        QStringLiteral("SELECT c.*, pa.numero_compte AS parent_numero, (SELECT COUNT(*) FROM ecritures_comptables e WHERE "
                       "e.plan_comptable_id = c.id AND e.deleted_at IS NULL) AS nb_ecritures FROM plans_comptables c "
                       "LEFT JOIN plans_comptables pa ON pa.id = c.parent_id")
            + where + QStringLiteral(" ORDER BY c.numero_compte LIMIT 30 OFFSET :o"),
        p);
    for (const Ligne& l : lignes)
        resultat.comptes << compteDepuis(l);
    // Read without the filters, so choosing one class does not remove the others from the choices.
    for (const Ligne& l :
         base_.requete(QStringLiteral("SELECT DISTINCT classe FROM plans_comptables WHERE classe IS NOT NULL ORDER BY classe")))
        resultat.classes << l.texte(u"classe");
    return resultat;
}

// ouvert: liste de choix des comptes (numéro et libellé)
QList<CompteActif> ServiceComptabilite::listerComptesActifs(std::optional<qint64> sauf)
{
    // sauf leaves one account out, which suits the choice of a parent for an account being edited.
    // Without it 0 is bound, which excludes nothing as long as ids start at 1.
    QList<CompteActif> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, libelle, numero_compte FROM plans_comptables WHERE "
                                                       "is_actif = 1 AND id <> :s ORDER BY numero_compte"),
                                        {{"s", sauf.value_or(0)}}))
        r << CompteActif{lireEntier(l.valeur(u"id")), l.texte(u"libelle"), l.texte(u"numero_compte")};
    return r;
}

// Answers with the same test that freezes the number, nature and sense in modifierCompte, so a
// form can rely on it to know which fields will be kept.
bool ServiceComptabilite::compteUtilise(qint64 id)
{
    exigerDroit(QStringLiteral("plan-comptable.view"));
    return aDesEcritures(base_, id);
}

namespace {

// The parent account behind its guard, which its deletion writes too.
void exigerParent(ConnexionTransaction& cx, std::optional<qint64> parentId)
{
    if (parentId)
        exigerReference(cx, QStringLiteral("plans_comptables"), *parentId, QStringLiteral("Le compte parent est introuvable."));
}

} // namespace

// Returns a cleaned copy and throws at the first failed rule. It checks no right, which its
// callers do, and does not look the parent up: exigerParent does that inside the transaction,
// where the answer still holds at commit.
ValeursCompte ServiceComptabilite::validerCompte(const ValeursCompte& s, std::optional<qint64> idEdite)
{
    ValeursCompte v = s;
    v.numero = s.numero.trimmed();
    v.libelle = s.libelle.trimmed();
    if (v.numero.isEmpty())
        throw ErreurMetier(QStringLiteral("Le numéro de compte est obligatoire."));
    // Measured after trimming, so surrounding spaces do not use up the 20 characters.
    verifierLongueur(v.numero, 20, QStringLiteral("Le numéro de compte ne peut pas dépasser 20 caractères."));
    if (v.libelle.isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est obligatoire."));
    verifierLongueur(v.libelle, 255, QStringLiteral("Le libellé ne peut pas dépasser 255 caractères."));
    v.classe = texteNettoye(s.classe);
    if (v.classe)
        verifierLongueur(*v.classe, 2, QStringLiteral("La classe ne peut pas dépasser 2 caractères."));
    if (!natures.contains(s.nature))
        throw ErreurMetier(QStringLiteral("La nature du compte est obligatoire."));
    if (!categories.contains(s.categorie))
        throw ErreurMetier(QStringLiteral("La catégorie du compte est obligatoire."));
    // An edited account is excluded from the search, otherwise it would clash with its own number;
    // a creation binds 0. This read only gives an early answer: the writers also wrap their
    // transaction in refuserDoublon with the same message, for a number taken in the meantime.
    if (!base_.requete(QStringLiteral("SELECT id FROM plans_comptables WHERE numero_compte = :n AND id <> :i LIMIT 1"),
                       {{"n", v.numero}, {"i", idEdite.value_or(0)}})
             .isEmpty())
        throw ErreurMetier(numeroExiste);
    if (s.parentId) {
        // Only an edit can name itself as parent, as a new account has no id yet.
        if (idEdite && *s.parentId == *idEdite)
            throw ErreurMetier(QStringLiteral("Un compte ne peut pas être son propre parent."));
    }
    v.description = texteNettoye(s.description);
    return v;
}

void ServiceComptabilite::creerCompte(const QString& numero, const QString& libelle, const QString& nature,
                                      const QString& categorie, bool estDebit,
                                      const std::optional<QString>& classe, std::optional<qint64> parentId,
                                      const std::optional<QString>& description, bool estActif)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("plan-comptable.create"));
    // The braces fill ValeursCompte by position, in an order that differs from the parameters
    // above: classe and parentId come right after numero.
    creerCompteSansDroit({numero, classe, parentId, libelle, nature, categorie, description, estDebit, estActif}, acteur);
}

// The creation itself, for callers that have already settled the right; acteur is only used to
// sign the audit line.
void ServiceComptabilite::creerCompteSansDroit(const ValeursCompte& saisie, const UtilisateurActuel& acteur)
{
    const ValeursCompte v = validerCompte(saisie, std::nullopt);
    refuserDoublon(numeroExiste, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // Comes before the insert, so the parent cannot be deleted between the check and the
            // commit.
            exigerParent(cx, v.parentId);
            const qint64 id =
                cx.executer(QStringLiteral("INSERT INTO plans_comptables (numero_compte, classe, parent_id, libelle, nature, "
                                           "categorie, description, is_debit, is_actif, created_at, updated_at) VALUES (:n, "
                                           ":c, :p, :l, :na, :ca, :d, :de, :a, NOW(), NOW())"),
                            {{"n", v.numero},
                             {"c", parametre(v.classe)},
                             {"p", parametre(v.parentId)},
                             {"l", v.libelle},
                             {"na", v.nature},
                             {"ca", v.categorie},
                             {"d", parametre(v.description)},
                             {"de", v.estDebit},
                             {"a", v.estActif}})
                    .dernierIdInsere;
            // Written in the same transaction as the account, so neither can exist without the
            // other.
            journaliserAudit(cx, QStringLiteral("compte_cree"), moduleComptabilite, acteur,
                             {.typeModele = typePlan,
                              .idModele = id,
                              .apres = {{"numero_compte", v.numero}, {"libelle", v.libelle}}});
        });
    });
}

// Updates an account, in full while it has no entry lines and in part afterwards. The submitted
// values go through the same validation in both cases, even those that end up not being written.
void ServiceComptabilite::modifierCompte(qint64 id, const QString& numero, const QString& libelle, const QString& nature,
                                         const QString& categorie, bool estDebit, bool estActif,
                                         const std::optional<QString>& classe, std::optional<qint64> parentId,
                                         const std::optional<QString>& description)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("plan-comptable.edit"));
    const ValeursCompte v =
        validerCompte({numero, classe, parentId, libelle, nature, categorie, description, estDebit, estActif}, id);
    const bool utilise = aDesEcritures(base_, id);
    refuserDoublon(numeroExiste, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // Locks the row and keeps its former values, which the audit line needs after the
            // update.
            const Lignes l = cx.executer(QStringLiteral("SELECT numero_compte, libelle, is_actif FROM plans_comptables WHERE "
                                                        "id = :i FOR UPDATE"),
                                         {{"i", id}})
                                 .lignes;
            if (l.isEmpty())
                throw ErreurMetier(introuvable);
            exigerParent(cx, v.parentId);
            // These columns stay editable whether or not the account is used.
            QVariantMap p{{"c", parametre(v.classe)},   {"p", parametre(v.parentId)}, {"l", v.libelle},
                          {"ca", v.categorie},          {"d", parametre(v.description)}, {"a", v.estActif},
                          {"i", id}};
            // Extra assignments for the UPDATE. For a used account the text stays empty, so a
            // changed number, nature or sense is left out without an error while the other fields
            // are saved.
            QString figes;
            if (!utilise) {
                // An account with entry lines keeps its number, nature and sense.
                figes = QStringLiteral(", numero_compte = :n, nature = :na, is_debit = :de");
                // Bound only together with the fragment that names them.
                p.insert(QStringLiteral("n"), v.numero);
                p.insert(QStringLiteral("na"), v.nature);
                p.insert(QStringLiteral("de"), v.estDebit);
            }
            cx.executer(QStringLiteral("UPDATE plans_comptables SET classe = :c, parent_id = :p, libelle = :l, categorie = :ca, "
                                       "description = :d, is_actif = :a, updated_at = NOW()")
                            + figes + QStringLiteral(" WHERE id = :i"),
                        p);
            // l was read before the update, so it still holds the old values.
            const Ligne& avant = l.first();
            journaliserAudit(cx, QStringLiteral("compte_modifie"), moduleComptabilite, acteur,
                             {.typeModele = typePlan,
                              .idModele = id,
                              .avant = {{"numero_compte", avant.texte(u"numero_compte")},
                                        {"libelle", avant.texte(u"libelle")},
                                        {"is_actif", avant.texte(u"is_actif")}},
                              .apres = {{"libelle", v.libelle}, {"is_actif", v.estActif}}});
        });
    });
}

// Flips the flag and returns the new state, not the former one.
bool ServiceComptabilite::basculerActif(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("plan-comptable.edit"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The lock makes two simultaneous switches follow each other: the second reads what the
        // first wrote, and the account ends up as it was at the start.
        const Lignes l =
            cx.executer(QStringLiteral("SELECT is_actif FROM plans_comptables WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(introuvable);
        // The new state is the opposite of the stored one; any stored value other than "1" counts
        // as inactive and becomes active.
        const bool actif = l.first().texte(u"is_actif") != u"1";
        cx.executer(QStringLiteral("UPDATE plans_comptables SET is_actif = :a, updated_at = NOW() WHERE id = :i"),
                    {{"a", actif}, {"i", id}});
        journaliserAudit(cx, actif ? QStringLiteral("compte_active") : QStringLiteral("compte_desactive"), moduleComptabilite, acteur,
                         {.typeModele = typePlan, .idModele = id});
        return actif;
    });
}

// Deletes the row for good, after the lambda has looked at what refers to the account. Throwing
// from the lambda abandons the transaction, so a refused deletion leaves no trace, not even in the
// audit.
void ServiceComptabilite::supprimerCompte(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("plan-comptable.delete"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Entries in the bin keep it too; a closed month's balances go with it (none without entries).
        const Ligne l = supprimerReference(
            cx, QStringLiteral("plans_comptables"), id, introuvable,
            [](const Ligne&, const Dependances& d) {
                // Dependencies are named "table.column". The entries are tested before the
                // sub-accounts, so an account with both gets the message that advises deactivating
                // it.
                if (d.tous(QStringLiteral("ecritures_comptables.plan_comptable_id")) > 0)
                    throw ErreurMetier(QStringLiteral("Ce compte est utilisé dans des écritures : désactivez-le au lieu de le supprimer."));
                if (d.n(QStringLiteral("plans_comptables.parent_id")) > 0)
                    throw ErreurMetier(
                        QStringLiteral("Ce compte a des sous-comptes : supprimez-les ou rattachez-les ailleurs d'abord."));
            },
            Suppression::Definitive, {QStringLiteral("soldes_mensuels_comptes.plan_comptable_id")});
        // The row no longer exists here; its number comes from the copy that supprimerReference
        // returned.
        journaliserAudit(cx, QStringLiteral("compte_supprime"), moduleComptabilite, acteur,
                         {.typeModele = typePlan, .idModele = id, .avant = {{"numero_compte", l.texte(u"numero_compte")}}});
    });
}

// Sorted by the ordre column, with the id to settle ties. Inactive journals are included unless
// actifsSeulement is set; enregistrerPiece refuses them in any case.
QList<JournalComptable> ServiceComptabilite::listerJournaux(bool actifsSeulement)
{
    exigerDroit(droitEcritures);
    QList<JournalComptable> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, code, libelle FROM journaux")
                                        + (actifsSeulement ? QStringLiteral(" WHERE is_actif = 1") : QString())
                                        + QStringLiteral(" ORDER BY ordre, id")))
        r << JournalComptable{l.texte(u"code"), l.texte(u"libelle")};
    return r;
}

// ouvert: l'exercice en cours (libellé, dates), que plusieurs pages affichent
std::optional<Ligne> ServiceComptabilite::exerciceCourant()
{
    // The loading reports a missing year with a business error, turned here into "no value" so
    // that pages can open without one; technical errors still reach the caller. It runs in a
    // transaction because chargerContexteComptable takes a transaction's connection.
    try {
        return base_.transaction([](ConnexionTransaction& cx) { return chargerContexteComptable(cx).exercice; });
    } catch (const ErreurMetier&) {
        return std::nullopt;
    }
}

// One page of the current year's entries, newest first, optionally for a single journal. Without a
// current year the result is an empty page with a total of 0, not an error.
PageEcritures ServiceComptabilite::rechercherEcritures(const std::optional<QString>& journal, int page)
{
    exigerDroit(droitEcritures);
    PageEcritures r;
    const std::optional<Ligne> ex = exerciceCourant();
    if (!ex)
        return r;
    // Shared by the count and the page. The parameter j is present only with a journal filter, and
    // its presence is what adds the filter to the count below.
    QVariantMap p{{"e", lireEntier(ex->valeur(u"id"))}};
    QString condition = QStringLiteral(" WHERE e.exercice_id = :e AND e.deleted_at IS NULL");
    if (journal && !journal->isEmpty()) {
        condition += QStringLiteral(" AND j.code = :j");
        p.insert(QStringLiteral("j"), *journal);
    }
    const QString jointure = QStringLiteral(" FROM ecritures_comptables e JOIN plans_comptables c ON c.id = e.plan_comptable_id "
                                            "JOIN journaux j ON j.id = e.journal_id");
    // Counted on the lines alone: an account with lines is never deleted and journals are never written, so the
    // join drops nothing, and the count stays on the year's index over a million lines.
    r.total = lireEntier(base_.requete(QStringLiteral("SELECT COUNT(*) AS n FROM ecritures_comptables e WHERE e.exercice_id = :e "
                                                      "AND e.deleted_at IS NULL")
                                           + (p.contains(QStringLiteral("j"))
                                                  ? QStringLiteral(" AND e.journal_id IN (SELECT id FROM journaux j WHERE j.code = :j)")
                                                  : QString()),
                                       p)
                             .first()
                             .valeur(u"n"));
    // Same rule as for the accounts: ecrituresParPage must agree with the LIMIT 50 below.
    p.insert(QStringLiteral("o"), qint64(std::max(page, 0)) * ecrituresParPage);
    // STRAIGHT_JOIN makes MySQL read the tables in the written order, starting from the entries.
    // The id at the end of the sort fixes the order of lines that share a date and a piece;
    // without it a line could appear on two pages or on none.
    for (const Ligne& l :
         base_.requete(QStringLiteral("SELECT STRAIGHT_JOIN e.id, e.numero_piece, e.date_ecriture, e.libelle, e.sens, e.montant, "
                                      "c.numero_compte, c.libelle AS libelle_compte, j.code AS journal")
                           + jointure + condition
                           + QStringLiteral(" ORDER BY e.date_ecriture DESC, e.numero_piece DESC, e.id DESC LIMIT 50 OFFSET :o"),
                       p))
        r.lignes << LigneEcriture{l.texte(u"numero_piece"),   l.texte(u"date_ecriture").section(u' ', 0, 0),
                                  l.texte(u"libelle"),        l.texte(u"numero_compte"),
                                  l.texte(u"libelle_compte"), l.texte(u"journal"),
                                  l.texte(u"sens"),           lireDecimal(l.valeur(u"montant"))};
    return r;
}

// The id is left at 0 because the entry form designates accounts by number, as LignePieceSaisie
// does; do not use it to look an account up.
QList<CompteActif> ServiceComptabilite::listerComptesSaisie()
{
    exigerDroit(droitEcritures);
    QList<CompteActif> r;
    for (const Ligne& l :
         base_.requete(QStringLiteral("SELECT numero_compte, libelle FROM plans_comptables WHERE is_actif = 1 ORDER BY numero_compte")))
        r << CompteActif{0, l.texte(u"libelle"), l.texte(u"numero_compte")};
    return r;
}

// Turns a typed amount into a number of at least 0.01, rounded to the cent. "1 234,56" gives
// 1234.56, while "1.234,56" becomes "1.234.56" and is refused: a dot is a decimal sign here, not a
// thousands separator.
double ServiceComptabilite::lireMontant(const QString& texte)
{
    QString t = texte.trimmed();
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0.01)
        throw ErreurMetier(QStringLiteral("Le montant doit être supérieur ou égal à 0,01."));
    return arrondirCentimes(verifierNombre(v, QStringLiteral("Le montant"), QStringLiteral("ecritures_comptables.montant")));
}

// The short form with one debit and one credit of the same amount. It is turned into a two-line
// piece, so it follows the same checks as any other.
QString ServiceComptabilite::creerEcritureManuelle(const std::optional<QString>& compteDebit,
                                                   const std::optional<QString>& compteCredit, const QString& date,
                                                   const QString& journal, const QString& libelle, const QString& montant)
{
    exigerDroit(QStringLiteral("ecritures.create"));
    if (!compteDebit || compteDebit->isEmpty() || !compteCredit || compteCredit->isEmpty())
        throw ErreurMetier(QStringLiteral("Les comptes à débiter et à créditer sont obligatoires."));
    if (*compteDebit == *compteCredit)
        throw ErreurMetier(QStringLiteral("Le compte à débiter doit être différent du compte à créditer."));
    const double m = lireMontant(montant);
    // enregistrerPiece parses amounts from text, so the parsed value is written back in a form
    // that it reads identically: "1 234,5" becomes "1234.50". Both lines carry this one text,
    // which guarantees the balance.
    const QString texte = QString::number(m, 'f', 2);
    return enregistrerPiece(QStringLiteral("ecriture_manuelle_creee"), date, journal, libelle,
                            {{*compteDebit, QStringLiteral("debit"), texte}, {*compteCredit, QStringLiteral("credit"), texte}});
}

// The form with free lines. Only their number is checked here; accounts, sides, amounts and
// balance are left to enregistrerPiece.
QString ServiceComptabilite::creerOperationDiverse(const QString& date, const QString& journal, const QString& libelle,
                                                   const QList<LignePieceSaisie>& lignes)
{
    exigerDroit(QStringLiteral("ecritures.create"));
    if (lignes.size() < 2)
        throw ErreurMetier(QStringLiteral("Une opération diverse comporte au moins deux lignes."));
    return enregistrerPiece(QStringLiteral("operation_diverse_creee"), date, journal, libelle, lignes);
}

// The common end of both entry forms; returns the piece number. What can be judged from the input
// alone is checked first, so a typing mistake opens no transaction. The action only names the
// audit line.
QString ServiceComptabilite::enregistrerPiece(const QString& action, const QString& date, const QString& journal,
                                              const QString& libelle, const QList<LignePieceSaisie>& lignes)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("ecritures.create"));
    if (journal.isEmpty())
        throw ErreurMetier(QStringLiteral("Le journal est obligatoire."));
    if (!estDateIsoValide(date))
        throw ErreurMetier(QStringLiteral("La date de l'écriture est invalide (AAAA-MM-JJ)."));
    const QString l = libelle.trimmed();
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est obligatoire."));
    verifierLongueur(l, 255, QStringLiteral("Le libellé ne peut pas dépasser 255 caractères."));
    // Kept in the order of lignes: the writing loop pairs the two by index, so each line must add
    // exactly one amount.
    QList<double> montants;
    // Keys made of side and account, such as "debit|411000". An account may stand once on each
    // side of a piece, but not twice on the same one.
    QSet<QString> vus;
    // Summed in cents because doubles drift: debits of 0.10 and 0.20 make 30, equal to a credit of
    // 0.30, whereas 0.1 + 0.2 as doubles is not equal to 0.3.
    qint64 debit = 0, credit = 0;
    for (const LignePieceSaisie& ligne : lignes) {
        if (ligne.compte.isEmpty())
            throw ErreurMetier(QStringLiteral("Chaque ligne doit avoir un compte."));
        if (ligne.sens != u"debit" && ligne.sens != u"credit")
            throw ErreurMetier(QStringLiteral("Le sens d'une ligne est invalide."));
        const double m = lireMontant(ligne.montant);
        if (vus.contains(ligne.sens + u'|' + ligne.compte))
            throw ErreurMetier(QStringLiteral("Le compte ") + ligne.compte + QStringLiteral(" apparaît deux fois au ")
                               + (ligne.sens == u"debit" ? QStringLiteral("débit") : QStringLiteral("crédit"))
                               + QStringLiteral(" : regroupez ces lignes."));
        vus.insert(ligne.sens + u'|' + ligne.compte);
        (ligne.sens == u"debit" ? debit : credit) += centimes(m);
        montants << m;
    }
    // Totals kept in whole cents: debit and credit must be equal to the cent.
    if (debit != credit)
        throw ErreurMetier(QStringLiteral("Pièce déséquilibrée : débit ") + formaterNombre(double(debit) / 100.0, 2)
                           + QStringLiteral(" ≠ crédit ") + formaterNombre(double(credit) / 100.0, 2)
                           + QStringLiteral("."));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Throws when there is no current fiscal year, so nothing is recorded without one.
        const ContexteComptable ctx = chargerContexteComptable(cx);
        // Read inside the transaction and not trusted from the form, whose list may have been
        // loaded before the journal was deactivated.
        const Lignes j = cx.executer(QStringLiteral("SELECT is_actif FROM journaux WHERE code = :c LIMIT 1"), {{"c", journal}}).lignes;
        if (j.isEmpty() || j.first().texte(u"is_actif") != u"1")
            throw ErreurMetier(QStringLiteral("Journal inconnu ou inactif : ") + journal);
        // An account used on both sides is looked up only once.
        QSet<QString> verifies;
        for (const LignePieceSaisie& ligne : lignes) {
            if (verifies.contains(ligne.compte))
                continue;
            verifies.insert(ligne.compte);
            const Lignes c = cx.executer(QStringLiteral("SELECT is_actif FROM plans_comptables WHERE numero_compte = :n LIMIT 1"),
                                         {{"n", ligne.compte}})
                                 .lignes;
            if (c.isEmpty())
                throw ErreurMetier(QStringLiteral("Compte non trouvé : ") + ligne.compte);
            if (c.first().texte(u"is_actif") != u"1")
                throw ErreurMetier(QStringLiteral("Le compte ") + ligne.compte + QStringLiteral(" est désactivé."));
        }
        // Taken once the journal and the accounts are accepted, so a piece refused by those checks
        // asks for no number.
        const QString piece = ctx.numeroPiece(cx, journal);
        // All the lines share the number, the date, the journal and the label, and are committed
        // together: a failure on one of them leaves no half-written piece.
        for (qsizetype i = 0; i < lignes.size(); ++i)
            ctx.ecrireLigne(cx, lignes.at(i).compte, date, journal, l, montants.at(i), piece, lignes.at(i).sens, acteur);
        // One audit line for the whole piece. The debit total is enough, as it equals the credit
        // total at this point.
        journaliserAudit(cx, action, moduleComptabilite, acteur,
                         {.apres = {{"numero_piece", piece},
                                    {"journal", journal},
                                    {"libelle", l},
                                    {"nb_lignes", lignes.size()},
                                    {"total", double(debit) / 100.0}}});
        return piece;
    });
}
