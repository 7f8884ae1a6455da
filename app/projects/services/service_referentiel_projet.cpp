/*
 * Manages the small value lists used by projects and tasks (priorities, difficulties, statuses),
 * all through one set of methods driven by a table of descriptions. A caller passes a list's key;
 * trouverReferentielProjet turns it into a table name and its optional columns, and the SQL is
 * assembled from those. The writing methods then check the right "taches.parametrage" and work in
 * a transaction. The free functions serve code that is about to store a reference to a value and
 * must make sure it still exists.
 */
#include "projects/services/service_referentiel_projet.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

namespace {
const QString valeurIntrouvable = QStringLiteral("Valeur introuvable.");
}

const QList<ReferentielProjet>& referentielsProjet()
{
    // Each entry gives the key, the label, the SQL table and the columns that table has beyond the
    // common ones. The methods below ask for these columns by name through aColonne, so a column
    // missing here is neither read nor written.
    static const QList<ReferentielProjet> r{
        {"tache-priorites", "Priorités de tâche", "tache_priorites", {"niveau"}},
        {"tache-difficultes", "Difficultés de tâche", "tache_difficultes", {"niveau", "coefficient"}},
        {"tache-statuts", "Statuts de tâche", "tache_statuts", {"est_final"}},
        {"projet-statuts", "Statuts de projet", "projet_statuts", {"est_final"}},
        {"projet-depense-statuts", "Statuts de dépense de projet", "projet_depense_statuts", {}},
        {"projet-reunion-action-statuts", "Statuts d'action de réunion", "projet_reunion_action_statuts", {}}};
    return r;
}

// This lookup stands between a caller's key and the SQL: table names cannot be bound as
// parameters, so the text put in place of %1 comes from the list above, not from the key. The
// reference stays valid because that list is static.
const ReferentielProjet& trouverReferentielProjet(const QString& cle)
{
    for (const ReferentielProjet& r : referentielsProjet())
        if (r.cle == cle)
            return r;
    throw ErreurMetier(QStringLiteral("Référentiel inconnu."));
}

void ecrireGardeValeurReferentiel(ConnexionTransaction& cx, const QString& table, qint64 id) { ecrireGarde(cx, table, id); }

void prendreValeurReferentiel(ConnexionTransaction& cx, const QString& table, std::optional<qint64> id, const QString& libelle)
{
    verifierReferenceExiste(cx, table, id, libelle);
}

std::optional<qint64> prendreValeurReferentielParCode(ConnexionTransaction& cx, const QString& table, const QString& code)
{
    // The share lock keeps the row found from being changed or deleted by others until the
    // transaction ends. If several rows had the code, the lowest id would win.
    const QString sql = QStringLiteral("SELECT id FROM %1 WHERE code = :c ORDER BY id LIMIT 1 LOCK IN SHARE MODE").arg(table);
    const Lignes l = cx.executer(sql, {{"c", code}}).lignes;
    if (l.isEmpty())
        return std::nullopt;
    const qint64 id = lireEntier(l.first().valeur(u"id"));
    // The guard has to be written before the second read; the other way round, a deletion could
    // slip in between the two.
    ecrireGardeValeurReferentiel(cx, table, id);
    // Read again behind the guard: a deletion committed meanwhile is seen now.
    if (cx.executer(QStringLiteral("SELECT 1 FROM %1 WHERE id = :i LOCK IN SHARE MODE").arg(table), {{"i", id}}).lignes.isEmpty())
        return std::nullopt;
    return id;
}

// ouvert: liste de choix (libellés) d'un référentiel des projets
QList<ValeurReferentiel> ServiceReferentielProjet::listerValeursReferentiel(const QString& cle)
{
    const ReferentielProjet& r = trouverReferentielProjet(cle);
    QList<ValeurReferentiel> v;
    // SELECT * suits tables whose columns differ. Inactive values are listed too, and id settles
    // the order between values that share the same ordre.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM %1 ORDER BY ordre, id").arg(r.table))) {
        ValeurReferentiel x;
        x.id = lireEntier(l.valeur(u"id"));
        x.code = l.texte(u"code");
        x.libelle = l.texte(u"libelle");
        x.couleur = l.valeur(u"couleur");
        x.ordre = int(lireEntier(l.valeur(u"ordre")));
        x.actif = l.texte(u"actif") == QLatin1String("1");
        // NULL leaves the field as none, so "no level" stays distinct from level 0.
        if (r.aColonne("niveau") && !l.estNul(u"niveau"))
            x.niveau = int(lireEntier(l.valeur(u"niveau")));
        if (r.aColonne("coefficient") && !l.estNul(u"coefficient"))
            x.coefficient = lireDecimal(l.valeur(u"coefficient"));
        // For a list without this column the result is false, and the column is not looked up.
        x.estFinal = r.aColonne("est_final") && l.texte(u"est_final") == QLatin1String("1");
        v.append(x);
    }
    return v;
}

void ServiceReferentielProjet::verifierValeurReferentiel(ConnexionTransaction& cx, const ReferentielProjet& r, const QString& code,
                                                         std::optional<double> coefficient, const QString& couleur,
                                                         std::optional<qint64> id, const QString& libelle,
                                                         std::optional<int> niveau, std::optional<int> ordre)
{
    // Trimmed as enregistrerValeurReferentiel does before writing, so the length and duplicate
    // checks apply to the text that will be stored.
    const QString c = code.trimmed();
    if (c.isEmpty())
        throw ErreurMetier(QStringLiteral("Le code est obligatoire."));
    verifierLongueur(c, 50, QStringLiteral("Le code est trop long (50 caractères maximum)."));
    if (libelle.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est obligatoire."));
    verifierLongueur(libelle.trimmed(), 100, QStringLiteral("Le libellé est trop long (100 caractères maximum)."));
    verifierLongueur(couleur, 30, QStringLiteral("La couleur est trop longue (30 caractères maximum)."));
    if (ordre && *ordre < 0)
        throw ErreurMetier(QStringLiteral("L'ordre ne peut pas être négatif."));
    if (niveau && *niveau < 0)
        throw ErreurMetier(QStringLiteral("Le niveau ne peut pas être négatif."));
    // Written as a negated >= so that NaN is refused: every comparison with NaN is false, and a
    // plain < 0 would let it through.
    if (coefficient && !(*coefficient >= 0))
        throw ErreurMetier(QStringLiteral("Le coefficient ne peut pas être négatif."));
    QVariantMap p{{"c", c}};
    QString sql = QStringLiteral("SELECT id FROM %1 WHERE code = :c").arg(r.table);
    // When editing, the value's own row is excluded; otherwise saving value 7 with its code
    // unchanged would find itself and be refused.
    if (id) {
        sql += QStringLiteral(" AND id != :i");
        p.insert("i", *id);
    }
    if (!cx.executer(sql + QStringLiteral(" LIMIT 1"), p).lignes.isEmpty())
        throw ErreurMetier(QStringLiteral("Ce code existe déjà."));
}

QString ServiceReferentielProjet::enregistrerValeurReferentiel(const QString& cle, const QString& code,
                                                              std::optional<double> coefficient, const QString& couleur,
                                                              bool estFinal, std::optional<qint64> id, const QString& libelle,
                                                              std::optional<int> niveau, std::optional<int> ordre)
{
    const ReferentielProjet& r = trouverReferentielProjet(cle);
    exigerDroit(QStringLiteral("taches.parametrage"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierValeurReferentiel(cx, r, code, coefficient, couleur, id, libelle, niveau, ordre);
        // This list and the map p grow together: each column name is also the name of its
        // parameter. A column added to one must be added to the other, as both the INSERT and the
        // UPDATE are built from the list.
        QStringList colonnes{"code", "libelle"};
        QVariantMap p{{"code", code.trimmed()}, {"libelle", libelle.trimmed()}};
        // A blank colour leaves the column out: an insert takes the table's default and an update
        // keeps the stored colour, so a colour cannot be cleared this way.
        if (!couleur.trimmed().isEmpty()) {
            colonnes << "couleur";
            p.insert("couleur", couleur.trimmed());
        }
        colonnes << "ordre";
        // Unlike the colour, a missing ordre is written as 0, on an update too.
        p.insert("ordre", ordre.value_or(0));
        if (r.aColonne("niveau")) {
            colonnes << "niveau";
            // None is written as NULL, so an update without a level clears the stored one.
            p.insert("niveau", niveau ? QVariant(*niveau) : QVariant());
        }
        if (r.aColonne("coefficient")) {
            colonnes << "coefficient";
            // Sent as text with two decimals and a point whatever the locale: 1.5 becomes "1.50".
            p.insert("coefficient", coefficient ? QVariant(QString::number(*coefficient, 'f', 2)) : QVariant());
        }
        if (r.aColonne("est_final")) {
            colonnes << "est_final";
            p.insert("est_final", estFinal ? 1 : 0);
        }
        // Two saves can both pass the earlier check before either is committed; this wrapper
        // carries the same message for a duplicate met at the write itself.
        return refuserDoublon(QStringLiteral("Ce code existe déjà."), [&] {
            if (!id) {
                QStringList noms;
                for (const QString& c : colonnes)
                    noms << u':' + c;
                // For "tache-statuts" without a colour this gives (code, libelle, ordre,
                // est_final, actif, ...) with (:code, :libelle, :ordre, :est_final, 1, ...). A new
                // value is thus active from the start.
                cx.executer(QStringLiteral("INSERT INTO %1 (%2, actif, created_at, updated_at) VALUES (%3, 1, NOW(), NOW())")
                                .arg(r.table, colonnes.join(u", "), noms.join(u", ")),
                            p);
                return QStringLiteral("Valeur ajoutée.");
            }
            QStringList sets;
            for (const QString& c : colonnes)
                sets << c + QStringLiteral(" = :") + c;
            p.insert("id", *id);
            // MySQL can report 0 affected rows when the new values equal the old ones, for
            // instance on a second identical save within the same second. So 0 alone does not
            // prove the value is missing; the SELECT settles it, and runs only in that case.
            if (cx.executer(QStringLiteral("UPDATE %1 SET %2, updated_at = NOW() WHERE id = :id").arg(r.table, sets.join(u", ")), p)
                        .lignesAffectees
                    == 0
                && cx.executer(QStringLiteral("SELECT id FROM %1 WHERE id = :id").arg(r.table), {{"id", *id}}).lignes.isEmpty())
                throw ErreurMetier(valeurIntrouvable);
            return QStringLiteral("Valeur mise à jour.");
        });
    });
}

QString ServiceReferentielProjet::supprimerValeurReferentiel(const QString& cle, qint64 id)
{
    const ReferentielProjet& r = trouverReferentielProjet(cle);
    exigerDroit(QStringLiteral("taches.parametrage"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // What names the value comes from the schema (phases take the project statuses too), rows in the bin included:
        // a task restored names its value again.
        supprimerReference(cx, r.table, id, valeurIntrouvable, [&](const Ligne&, const Dependances& n) {
            // Dependants marked suitLaLigne do not block the deletion; for the others a single row
            // is enough. The exception leaves the transaction's function, so the value is kept.
            for (const Dependant& d : dependantsDe(r.table))
                if (!d.suitLaLigne && n.tous(d.cle()) > 0)
                    throw ErreurMetier(QStringLiteral("Suppression impossible : cette valeur est utilisée. Désactivez-la plutôt."));
        });
        return QStringLiteral("Valeur supprimée.");
    });
}

QString ServiceReferentielProjet::basculerActifReferentiel(const QString& cle, qint64 id)
{
    const ReferentielProjet& r = trouverReferentielProjet(cle);
    exigerDroit(QStringLiteral("taches.parametrage"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The flip is done in SQL on the current value, so two toggles at once cancel out instead
        // of both writing the same state. A row that is found changes, 1 to 0 or 0 to 1, so here 0
        // affected rows does mean an unknown id.
        if (cx.executer(QStringLiteral("UPDATE %1 SET actif = NOT actif, updated_at = NOW() WHERE id = :i").arg(r.table), {{"i", id}})
                .lignesAffectees
            == 0)
            throw ErreurMetier(valeurIntrouvable);
        // Read back in the same transaction, which sees its own update, so the message tells the
        // state just written.
        const Lignes l = cx.executer(QStringLiteral("SELECT actif FROM %1 WHERE id = :i").arg(r.table), {{"i", id}}).lignes;
        return !l.isEmpty() && l.first().texte(u"actif") == QLatin1String("1") ? QStringLiteral("Valeur activée.")
                                                                               : QStringLiteral("Valeur désactivée.");
    });
}
