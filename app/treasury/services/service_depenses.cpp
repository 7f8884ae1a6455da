/*
 * Records expenses, deletes them and keeps the list of expense types, checking a right at the
 * start of each service operation. A new expense is validated field by field, then written in one
 * transaction with its number, its audit entry and, for cash, the payout from a safe or counter.
 * Its accounting entry comes afterwards in a second transaction, whose failure becomes a warning
 * and leaves the expense in place. Deletion works in a single transaction: the row goes, and the
 * postings and cash movement tied to its id are reversed.
 */
#include "treasury/services/service_depenses.h"

#include "accounting/services/comptabilisation_depense.h"
#include "accounting/services/mouvements_tresorerie.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace {

const QString moduleDepenses = QStringLiteral("depenses");
const QString modeleDepense = QStringLiteral("App\\Models\\Depense");
// Ties postings and cash movements to an expense: enregistrer hands it over with the new id, and
// compenserSuppression passes the same pair. A changed value would cut existing expenses off from
// their reversal.
const QString referenceDepense = QStringLiteral("Depense");
// The expense form shows the holders with their balances: its own right, or a treasury view.
const QString droitsCaisses = QStringLiteral("depenses.create|tresorerie_generale.view|tresorerie_generale.gerer");

// An absent value becomes a null QVariant, bound as SQL NULL, rather than a 0 or an empty text.
QVariant ouDepense(const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant ouDepense(const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); }

QString texteErreurAvertissement(std::exception_ptr e) { return texteBrutErreur(e); }

// The SQL must return id, nom and solde_actuel. Nothing in a row tells a safe from a counter, so
// the caller says which it is through coffre.
QList<CaisseDisponible> caisses(BaseDonnees& base, const QString& sql, bool coffre)
{
    QList<CaisseDisponible> r;
    for (const Ligne& l : base.requete(sql))
        r << CaisseDisponible{lireEntier(l.valeur(u"id")), l.texte(u"nom"), lireDecimal(l.valeur(u"solde_actuel")), coffre};
    return r;
}

QString verifierLibelleType(const QString& libelle)
{
    // The length limit applies to the trimmed text, which is also what gets stored: 150 characters
    // with spaces around them pass, and spaces alone count as empty.
    const QString l = libelle.trimmed();
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est obligatoire."));
    verifierLongueur(l, 150, QStringLiteral("Le libellé est trop long (150 caractères maximum)."));
    return l;
}

// Reversal of the postings and cancellation of the cash movement, in the caller's transaction.
void compenserSuppression(ConnexionTransaction& cx, qint64 id, const QString& prefixe, const UtilisateurActuel& auteur)
{
    // Both calls receive the reference and the id, not the expense row, so they can run after that
    // row has been deleted. If one throws, the caller's transaction is rolled back and the expense
    // stays.
    contrePasserEcritures(cx, prefixe, id, referenceDepense, auteur);
    annulerMouvementReference(cx, prefixe, id, referenceDepense, auteur);
}

} // namespace

PageDepenses ServiceDepenses::listerPage(int page, const QString& recherche)
{
    exigerDroit(QStringLiteral("depenses.view"));
    const QString t = recherche.trimmed();
    // LEFT JOIN keeps an expense whose type, user, counter or safe is missing. The count and the
    // page query share these joins and the filter, so the total and the rows describe the same
    // selection.
    const QString jointures = QStringLiteral(" FROM depenses d LEFT JOIN type_depenses t ON t.id = d.type_depense_id LEFT "
                                             "JOIN users u ON u.id = d.user_id LEFT JOIN guichets g ON g.id = d.guichet_id "
                                             "LEFT JOIN coffres_forts c ON c.id = d.coffre_fort_id");
    // The amount is compared as text: typing 50 finds 50, 1500 and 250. The filter uses the
    // aliases t and u, so the count query needs the joins too.
    const QString filtre = t.isEmpty() ? QString()
                                       : QStringLiteral(" WHERE (CAST(d.montant AS CHAR) LIKE :q OR t.libelle LIKE :q OR "
                                                        "u.name LIKE :q)");
    const QVariantMap p = t.isEmpty() ? QVariantMap{} : QVariantMap{{"q", motifContient(t)}};
    PageDepenses r;
    const Lignes n = base_.requete(QStringLiteral("SELECT COUNT(*) AS n") + jointures + filtre, p);
    r.total = n.isEmpty() ? 0 : lireEntier(n.first().valeur(u"n"));
    // Pages start at 0 and a negative one is read as 0: page 2 skips 60 rows and gives the next
    // 30. The id breaks ties between expenses of the same day, so a row does not drift from one
    // page to another.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT d.*, t.libelle AS type_libelle, u.name AS uname, g.nom AS gnom, "
                                                       "c.nom AS cnom") +
                                            jointures + filtre +
                                            QStringLiteral(" ORDER BY d.dateDepense DESC, d.id DESC LIMIT 30 OFFSET %1")
                                                .arg(std::max(0, page) * 30),
                                        p)) {
        Depense d;
        d.id = lireEntier(l.valeur(u"id"));
        d.numero = l.valeur(u"numero");
        d.type = l.valeur(u"type_libelle");
        d.montant = lireEntier(l.valeur(u"montant"));
        // Keeps what precedes the first space, which drops a time part if the column returns one;
        // a text without a space is left whole.
        d.date = l.texte(u"dateDepense").section(u' ', 0, 0);
        d.modePaiement = l.valeur(u"mode_paiement");
        d.guichet = l.valeur(u"gnom");
        d.coffre = l.valeur(u"cnom");
        d.utilisateur = l.valeur(u"uname");
        r.depenses << d;
    }
    return r;
}

QList<TypeDepense> ServiceDepenses::listerTypes()
{
    // The expenses' tab (its entry form) and the types' tab.
    exigerDroit(QStringLiteral("depenses.view|depenses.categories"));
    QList<TypeDepense> r;
    // The subquery counts type by type, so a type without expenses stays in the list with 0, which
    // a plain join would not give.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT t.id, t.libelle, (SELECT COUNT(*) FROM depenses d WHERE "
                                                       "d.type_depense_id = t.id) AS n FROM type_depenses t ORDER BY t.id")))
        r << TypeDepense{lireEntier(l.valeur(u"id")), l.texte(u"libelle"), lireEntier(l.valeur(u"n"))};
    return r;
}

QList<CaisseDisponible> ServiceDepenses::listerCoffresActifs()
{
    exigerDroit(droitsCaisses);
    // Safes and counters have different status words: 'actif' here, 'ouvert' for counters. The
    // final argument marks the rows as safes.
    return caisses(base_, QStringLiteral("SELECT id, nom, solde_actuel FROM coffres_forts WHERE statut = 'actif' ORDER BY nom"), true);
}

QList<CaisseDisponible> ServiceDepenses::listerGuichetsOuverts()
{
    exigerDroit(droitsCaisses);
    return caisses(base_, QStringLiteral("SELECT id, nom, solde_actuel FROM guichets WHERE statut = 'ouvert' ORDER BY nom"), false);
}

std::optional<CaisseDisponible> caissePayeuse(BaseDonnees& base, const UtilisateurActuel& utilisateur)
{
    // In MySQL, parent_id IS NULL is 0 for a row with a parent and 1 without, so sub-counters sort
    // first and the lowest id then decides. With ids 2 (no parent) and 5 (parent 2), 5 is chosen.
    const QString ordre = QStringLiteral(" ORDER BY (parent_id IS NULL), id LIMIT 1");
    // The order of the two queries is the priority: the first one that finds a row ends the
    // search, so safes are read just when the user has no open counter.
    for (const auto& [sql, coffre] :
         {std::pair(QStringLiteral("SELECT id, nom, solde_actuel FROM guichets WHERE responsable_id = :u AND statut = 'ouvert'"), false),
          std::pair(QStringLiteral("SELECT id, nom, solde_actuel FROM coffres_forts WHERE responsable_id = :u AND statut = 'actif'"), true)}) {
        const Lignes l = base.requete(sql + ordre, {{"u", utilisateur.id}});
        if (!l.isEmpty())
            return CaisseDisponible{lireEntier(l.first().valeur(u"id")), l.first().texte(u"nom"),
                                    lireDecimal(l.first().valeur(u"solde_actuel")), coffre};
    }
    // Being responsible for nothing is an ordinary answer, not an error: the caller gets an empty
    // optional.
    return std::nullopt;
}

std::optional<CaisseDisponible> ServiceDepenses::caissePayeuseUtilisateur()
{
    // The right is checked here because caissePayeuse checks none.
    const UtilisateurActuel u = exigerDroit(droitsCaisses);
    return caissePayeuse(base_, u);
}

ResultatOperation ServiceDepenses::enregistrer(const SaisieDepense& s)
{
    // The form is checked before the transaction opens, so a refused entry writes nothing and uses
    // up no document number.
    const UtilisateurActuel u = exigerDroit(QStringLiteral("depenses.create"));
    if (!s.typeId)
        throw ErreurMetier(QStringLiteral("La catégorie de dépense est requise."));
    QString texte = s.montant.trimmed();
    if (texte.isEmpty())
        throw ErreurMetier(QStringLiteral("Le montant est requis."));
    texte.remove(QRegularExpression(QStringLiteral("\\s")));
    texte.replace(u',', u'.');
    bool ok = false;
    const double valeur = texte.toDouble(&ok);
    if (!ok || !std::isfinite(valeur))
        throw ErreurMetier(QStringLiteral("Le montant doit être un nombre."));
    // Tested before rounding: 0.6 is refused although it would round to 1.
    if (valeur < 1)
        throw ErreurMetier(QStringLiteral("Le montant doit être supérieur à 0."));
    // The ceiling also keeps the conversion to qint64 below within its range.
    if (valeur > 1e15)
        throw ErreurMetier(QStringLiteral("Le montant est trop élevé."));
    // Expenses are kept in whole units: 1250.4 is recorded as 1250.
    const qint64 montant = static_cast<qint64>(arrondir(valeur, 0));
    const QString date = s.date.trimmed();
    if (date.isEmpty())
        throw ErreurMetier(QStringLiteral("La date de dépense est requise."));
    // The pattern fixes the shape, four digits, two and two; QDate then refuses a day that does
    // not exist, such as a thirtieth of February.
    static const QRegularExpression formeDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!formeDate.match(date).hasMatch() || !QDate::fromString(date, Qt::ISODate).isValid())
        throw ErreurMetier(QStringLiteral("La date de dépense n'est pas valide."));
    // An empty mode is accepted: the column is then NULL, no cash moves and no posting is
    // attempted.
    const QString mode = s.mode.value_or(QString());
    if (!mode.isEmpty() && mode != u"especes" && mode != u"banque" && mode != u"credit")
        throw ErreurMetier(QStringLiteral("Le mode de paiement est invalide."));
    if (s.coffreId && s.guichetId)
        throw ErreurMetier(QStringLiteral("Choisissez soit un coffre-fort, soit un guichet, jamais les deux."));
    const bool especes = mode == u"especes";
    // Cash needs a holder to leave from. With another mode a holder may still be given; it must
    // exist, but it is not stored.
    if (especes && !s.coffreId && !s.guichetId)
        throw ErreurMetier(QStringLiteral("Sélectionnez le coffre-fort ou le guichet depuis lequel cette dépense en espèces est payée."));

    // Filled inside the transaction and read again after it, for the label of the accounting
    // entry.
    QString libelleType;
    const qint64 id = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        libelleType = exigerReference(cx, QStringLiteral("type_depenses"), *s.typeId,
                                      QStringLiteral("La catégorie de dépense sélectionnée est invalide."))
                          .texte(u"libelle");
        // The paying counter is locked first, so a closing point submitted meanwhile is seen.
        const QString verrou = especes ? QStringLiteral(" FOR UPDATE") : QStringLiteral(" LOCK IN SHARE MODE");
        // Cash takes a write lock, as the holder is about to pay; otherwise a shared lock is
        // enough to keep the row in place until the commit.
        if (s.guichetId &&
            cx.executer(QStringLiteral("SELECT id FROM guichets WHERE id = :id") + verrou, {{"id", *s.guichetId}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Le guichet sélectionné est invalide."));
        if (s.coffreId &&
            cx.executer(QStringLiteral("SELECT id FROM coffres_forts WHERE id = :id") + verrou, {{"id", *s.coffreId}}).lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Le coffre-fort sélectionné est invalide."));
        // A locking read sees the latest committed rows, not the snapshot of the transaction, so a
        // point submitted just before the counter's lock was obtained is found.
        if (especes && s.guichetId &&
            !cx.executer(QStringLiteral("SELECT id FROM sessions_guichet WHERE guichet_id = :g AND statut = "
                                        "'en_attente_validation' LOCK IN SHARE MODE"),
                         {{"g", *s.guichetId}})
                 .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Ce guichet a un point en attente de validation : aucune opération n'est "
                                              "possible tant que la décision hiérarchique n'est pas prise."));
        const CodesSocieteMagasin codes = lireCodesSocieteMagasin(cx);
        const QString numero = numeroDocument(cx, codes.codeMagasin, QStringLiteral("DEP"), QStringLiteral("depenses"));
        // A bank or credit expense loses the chosen holder here, so a guichet_id or coffre_fort_id
        // stored by this method means that cash left that holder.
        const QVariant guichet = especes ? ouDepense(s.guichetId) : QVariant();
        const QVariant coffre = especes ? ouDepense(s.coffreId) : QVariant();
        const QVariant modeSql = mode.isEmpty() ? QVariant() : QVariant(mode);
        const qint64 nouveau =
            cx.executer(QStringLiteral("INSERT INTO depenses (code_societe, code_magasin, numero, type_depense_id, montant, "
                                       "dateDepense, mode_paiement, guichet_id, coffre_fort_id, user_id, created_at, "
                                       "updated_at) VALUES (:cs, :cm, :n, :t, :m, :d, :mode, :g, :c, :u, NOW(), NOW())"),
                        {{"cs", codes.codeSociete},
                         {"cm", codes.codeMagasin},
                         {"n", numero},
                         {"t", *s.typeId},
                         {"m", montant},
                         {"d", date},
                         {"mode", modeSql},
                         {"g", guichet},
                         {"c", coffre},
                         {"u", u.id}})
                .dernierIdInsere;
        // Written in the same transaction, so an expense refused later, for instance by a holder
        // that cannot pay, leaves no audit entry behind.
        journaliserAudit(cx, QStringLiteral("creation"), moduleDepenses, u,
                         {.typeModele = modeleDepense,
                          .idModele = nouveau,
                          .apres = {{"type_depense_id", *s.typeId},
                                    {"montant", montant},
                                    {"dateDepense", date},
                                    {"mode_paiement", modeSql},
                                    {"guichet_id", guichet},
                                    {"coffre_fort_id", coffre}}});
        // Cash leaves its holder with the expense: a holder that cannot pay refuses it.
        if (especes)
            decaisserUneFois(cx, SourceFonds{!s.guichetId.has_value(), s.guichetId ? *s.guichetId : *s.coffreId},
                             QStringLiteral("Dépense ") + libelleType + QStringLiteral(" (#") + numero + u')', nouveau,
                             referenceDepense, u, static_cast<double>(montant));
        // The id leaves the block because the accounting entry below needs it as its reference.
        return nouveau;
    });

    ResultatOperation r{QStringLiteral("Dépense ajoutée avec succès !"), {}};
    // The expense is committed at this point. An exception below adds a line to details while the
    // success message stands, so a caller must read details to learn that the posting is missing.
    if (!mode.isEmpty()) {
        try {
            transactionRejouable(base_, [&](ConnexionTransaction& cx) {
                const ContexteComptable ctx = chargerContexteComptable(cx);
                comptabiliserDepense(ctx, cx, date, QStringLiteral("Dépense ") + libelleType, mode, id,
                                     static_cast<double>(montant), referenceDepense, u);
            });
        } catch (...) {
            r.details << QStringLiteral("L'écriture comptable n'a pas été passée : ") + texteErreurAvertissement(std::current_exception());
        }
    }
    return r;
}

ResultatOperation ServiceDepenses::supprimer(qint64 depenseId)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("depenses.categories"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // FOR UPDATE makes two deletions of the same expense follow one another: the second finds
        // no row and is refused, so the cash is not given back twice.
        const Lignes l = cx.executer(QStringLiteral("SELECT type_depense_id, montant, dateDepense FROM depenses WHERE id = :id "
                                                    "FOR UPDATE"),
                                     {{"id", depenseId}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Dépense introuvable."));
        cx.executer(QStringLiteral("DELETE FROM depenses WHERE id = :id"), {{"id", depenseId}});
        // The audit keeps the values read before the DELETE, since they can no longer be fetched
        // after it.
        journaliserAudit(cx, QStringLiteral("suppression"), moduleDepenses, u,
                         {.typeModele = modeleDepense,
                          .idModele = depenseId,
                          .avant = {{"type_depense_id", ouDepense(l.first().valeur(u"type_depense_id"))},
                                    {"montant", ouDepense(l.first().valeur(u"montant"))},
                                    {"dateDepense", l.first().texte(u"dateDepense").section(u' ', 0, 0)}}});
        compenserSuppression(cx, depenseId, QStringLiteral("Suppression dépense"), u);
    });
    return {QStringLiteral("Dépense supprimée avec succès !"), {}};
}

ResultatOperation ServiceDepenses::supprimerPlusieurs(const QList<qint64>& ids)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("depenses.categories"));
    if (ids.isEmpty())
        throw ErreurMetier(QStringLiteral("Sélectionnez au moins une dépense."));
    // Repeats are dropped and the order is kept: 4, 4, 7 gives 4, 7. Otherwise the second 4 would
    // be compensated again and counted in the message.
    QList<qint64> uniques;
    for (qint64 id : ids)
        if (!uniques.contains(id))
            uniques << id;
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // A first pass locks and checks the whole selection, so one missing id refuses the group
        // before a row is deleted.
        for (qint64 id : uniques)
            if (cx.executer(QStringLiteral("SELECT id FROM depenses WHERE id = :id FOR UPDATE"), {{"id", id}}).lignes.isEmpty())
                throw ErreurMetier(QStringLiteral("La dépense n° ") + QString::number(id) + QStringLiteral(" n'existe pas."));
        // Built inside the block, so a second run of the transaction starts from an empty list.
        QVariantList liste;
        for (qint64 id : uniques) {
            cx.executer(QStringLiteral("DELETE FROM depenses WHERE id = :id"), {{"id", id}});
            liste << id;
        }
        // One entry covers the group; it holds the ids and their number, not the amounts.
        journaliserAudit(cx, QStringLiteral("suppression_groupee"), moduleDepenses, u,
                         {.apres = {{"ids", liste}, {"nombre", uniques.size()}}});
        for (qint64 id : uniques)
            compenserSuppression(cx, id, QStringLiteral("Suppression groupée dépense"), u);
    });
    return {QString::number(uniques.size()) + QStringLiteral(" dépense(s) supprimée(s) avec succès !"), {}};
}

QString ServiceDepenses::creerType(const QString& libelle)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("type_depenses.create"));
    const QString l = verifierLibelleType(libelle);
    base_.executer(QStringLiteral("INSERT INTO type_depenses (libelle, user_id, created_at, updated_at) VALUES (:l, :u, NOW(), NOW())"),
                   {{"l", l}, {"u", u.id}});
    return QStringLiteral("Nouvelle catégorie ajoutée avec succès !");
}

QString ServiceDepenses::modifierType(qint64 typeId, const QString& libelle)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("type_depenses.update"));
    const QString l = verifierLibelleType(libelle);
    // The existence check comes first because an UPDATE on an unknown id would change no row and
    // raise no error.
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerReference(cx, QStringLiteral("type_depenses"), typeId, QStringLiteral("Catégorie introuvable."));
        cx.executer(QStringLiteral("UPDATE type_depenses SET libelle = :l, modificateur = :u, updated_at = NOW() WHERE id = :id"),
                    {{"l", l}, {"u", u.id}, {"id", typeId}});
    });
    return QStringLiteral("Categorie modifiée avec succès !");
}

QString ServiceDepenses::supprimerType(qint64 typeId)
{
    exigerDroit(QStringLiteral("type_depenses.delete"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The callback receives the counts of rows that refer to the type, under "table.column"
        // keys, and stops the deletion by throwing. With 3 expenses the message says 3; with 0 the
        // callback returns and the deletion goes on.
        supprimerReference(cx, QStringLiteral("type_depenses"), typeId, QStringLiteral("Catégorie introuvable."),
                           [](const Ligne&, const Dependances& d) {
                               if (const qint64 n = d.n(QStringLiteral("depenses.type_depense_id")); n >= 1)
                                   throw ErreurMetier(QStringLiteral("Cette catégorie est utilisée par ") + QString::number(n) +
                                                      QStringLiteral(" dépense(s) : elle ne peut pas être supprimée."));
                           });
    });
    return QStringLiteral("Categorie supprimée avec succès !");
}
