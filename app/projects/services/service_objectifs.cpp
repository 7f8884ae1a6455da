/*
 * Keeps objectives (a target amount for a type and a period), works out how much of each target
 * has been reached, and moves them through approval. Achieved figures are not stored: lister turns
 * each row's period into two dates, sums the matching table between them and derives the rate.
 * Creating and editing go through verifierSaisie and construireParametresObjectif inside a
 * transaction, so the checks and the write share one connection. A new objective starts as
 * "brouillon"; soumettre moves it to "soumis" and creates its steps, and demanderAjustement brings
 * it back to "brouillon" so that it can be submitted again. Decisions on steps are handed to the
 * shared circuit functions, which get circuitObjectifs() as their description.
 */
#include "projects/services/service_objectifs.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

#include <cmath>

namespace {

// Goes both into the circuit description and into the audit entries, so the two name an objective
// alike. The doubled backslashes are C++ escapes; the text itself has single ones.
const QString typeObjectif = QStringLiteral("App\\Models\\Objectif");
const QString objectifIntrouvable = QStringLiteral("Objectif introuvable.");

// Compares keys exactly, case included, and ignores the labels: "vente" is found, "Vente" or
// "Ventes" is not.
bool contient(const QList<std::pair<QString, QString>>& t, const QString& cle)
{
    return std::any_of(t.begin(), t.end(), [&](const auto& p) { return p.first == cle; });
}

// Half-open range: :d is included and :f is not, so the caller must bind :f to the day after the
// last one. The column name is pasted into the SQL, since a name cannot be bound; pass constants
// only.
QString entreJoursObjectif(const QString& colonne) { return colonne + QStringLiteral(" >= :d AND ") + colonne + QStringLiteral(" < :f"); }

// None becomes a null QVariant, which is bound as SQL NULL rather than as 0.
QVariant optObjectif(const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(); }

} // namespace

// "journalier" and "hebdomadaire" follow aujourdhui and ignore the year and month given. The other
// periods are placed by them, and both returned days belong to the period.
std::pair<QString, QString> calculerPeriodeObjectif(const QString& periode, int annee, std::optional<int> mois, const QDate& aujourdhui)
{
    const int a = annee == 0 ? aujourdhui.year() : annee;
    // Any month outside 1 to 12 also falls back to the current one, so the QDate constructions
    // below get a real month.
    const int m = (!mois || *mois < 1 || *mois > 12) ? aujourdhui.month() : *mois;
    auto paire = [](const QDate& x, const QDate& y) { return std::pair{formaterDateIso(x), formaterDateIso(y)}; };
    // Going to the first of the next month and back one day gives the right length without a
    // table: February 2024 goes to 1 March, then to 29 February.
    auto finMois = [](int an, int mo) { return QDate(an, mo, 1).addMonths(1).addDays(-1); };
    if (periode == QLatin1String("journalier"))
        return paire(aujourdhui, aujourdhui);
    if (periode == QLatin1String("hebdomadaire")) {
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back 2 days and
        // a Sunday 6. The week may therefore begin in the previous month or year.
        const QDate lundi = aujourdhui.addDays(1 - aujourdhui.dayOfWeek());
        return paire(lundi, lundi.addDays(6));
    }
    if (periode == QLatin1String("mensuel"))
        return paire(QDate(a, m, 1), finMois(a, m));
    if (periode == QLatin1String("trimestriel")) {
        // The integer division drops the position within the quarter: month 8 gives 7 / 3 = 2,
        // then 2 * 3 + 1 = 7, so July to September. Month 12 gives 10, and premier + 2 never
        // exceeds 12.
        const int premier = (m - 1) / 3 * 3 + 1;
        return paire(QDate(a, premier, 1), finMois(a, premier + 2));
    }
    if (periode == QLatin1String("semestriel"))
        return m <= 6 ? paire(QDate(a, 1, 1), QDate(a, 6, 30)) : paire(QDate(a, 7, 1), QDate(a, 12, 31));
    // Reached for "annuel" and also for a period that is not known, which counts as the whole year
    // instead of failing.
    return paire(QDate(a, 1, 1), QDate(a, 12, 31));
}

const QList<std::pair<QString, QString>>& typesObjectif()
{
    // Built at the first call and kept until the program ends, so callers may hold the returned
    // reference. verifierSaisie accepts these keys only, and calculerRealise needs a branch for
    // each: a key added here alone would show 0 as achieved.
    static const QList<std::pair<QString, QString>> t{
        {"vente", "Ventes"}, {"depense", "Dépenses"}, {"tresorerie", "Trésorerie"}, {"benefice", "Bénéfice"}};
    return t;
}

const QList<std::pair<QString, QString>>& periodesObjectif()
{
    // A key added here passes verifierSaisie, but calculerPeriodeObjectif treats it as a full year
    // until it has its own branch.
    static const QList<std::pair<QString, QString>> t{{"journalier", "Journalier"},   {"hebdomadaire", "Hebdomadaire"},
                                                       {"mensuel", "Mensuel"},         {"trimestriel", "Trimestriel"},
                                                       {"semestriel", "Semestriel"},   {"annuel", "Annuel"}};
    return t;
}

const QList<std::pair<QString, QString>>& statutsApprobationObjectif()
{
    // These keys are the values of statut_approbation that soumettre and demanderAjustement
    // compare and write, so renaming one means changing their SQL and tests too.
    static const QList<std::pair<QString, QString>> t{
        {"brouillon", "Brouillon"}, {"soumis", "Soumis"}, {"en_etude", "En étude"}, {"valide", "Validé"}, {"refuse", "Refusé"}};
    return t;
}

const QList<std::pair<QString, QString>>& statutsObjectif()
{
    static const QList<std::pair<QString, QString>> t{{"actif", "Actif"}, {"inactif", "Inactif"}};
    return t;
}

QString libelleDans(const QList<std::pair<QString, QString>>& table, const QString& cle)
{
    for (const auto& [c, l] : table)
        if (c == cle)
            return l;
    // An unknown key is returned as it is, so a stored value missing from the table still shows up
    // as text instead of a blank.
    return cle;
}

const DescriptionCircuit& circuitObjectifs()
{
    // The lambda fills the description once, at the first call; later calls share the same
    // constant object.
    static const DescriptionCircuit d = [] {
        DescriptionCircuit c;
        c.typeWorkflow = QStringLiteral("objectif");
        c.typeApprobable = typeObjectif;
        c.table = QStringLiteral("objectifs");
        c.colonneStatut = QStringLiteral("statut_approbation");
        c.colonneLibelle = QStringLiteral("libelle");
        c.prefixeDroits = QStringLiteral("objectifs");
        c.moduleAudit = QStringLiteral("objectifs");
        c.motObjet = QStringLiteral("objectif");
        c.refusAutreType = QStringLiteral("Cette étape ne concerne pas un objectif.");
        c.introuvable = objectifIntrouvable;
        c.actionDecision = QStringLiteral("objectif_etape_traitee");
        // Labels are copied from the list above, so the circuit and the callers of
        // statutsApprobationObjectif() show the same words.
        for (const auto& [cle, libelle] : statutsApprobationObjectif())
            c.libellesStatut.insert(cle, libelle);
        return c;
    }();
    return d;
}

QVariantMap construireParametresObjectif(const SaisieObjectif& s)
{
    // Covers what creer and modifier have in common. Each adds what its own SQL still needs: "cs"
    // for the insert, "st" and "i" for the update. A missing description gives null here, which
    // modifier then replaces.
    return {{"lib", s.libelle.trimmed()}, {"type", s.type}, {"per", s.periode}, {"mois", optObjectif(s.mois)}, {"an", optObjectif(s.annee)},
            {"mt", s.montantObjectif}, {"seuil", s.seuilAlerte.value_or(80)}, {"desc", s.description ? texteOuNul(s.description->trimmed()) : QVariant()},
            {"dep", optObjectif(s.departementId)}, {"prj", optObjectif(s.projetId)}};
}

double ServiceObjectifs::sommer(const QString& sql, const QVariantMap& p)
{
    const Lignes l = lignesSiTableExiste(base_, sql, p);
    // The query must name its result t. A SUM without GROUP BY returns one row even when nothing
    // matches, so an empty list is a separate case, and it counts as 0.
    return l.isEmpty() ? 0 : lireDecimal(l.first().valeur(u"t"));
}

// The figure depends on the type and the period alone, not on a department or project; this is
// what lets lister reuse it between objectives.
double ServiceObjectifs::calculerRealise(const QString& type, const QString& periode, int annee, std::optional<int> mois)
{
    const auto [du, au] = calculerPeriodeObjectif(periode, annee, mois);
    // The last day is moved on by one for the exclusive bound: a month ending on 2024-01-31 binds
    // :f to 2024-02-01, so a sale validated on the 31st at 15:00 still counts.
    const QVariantMap p{{"d", du}, {"f", formaterDateIso(QDate::fromString(au, Qt::ISODate).addDays(1))}};
    if (type == QLatin1String("vente"))
        return sommer(QStringLiteral("SELECT SUM(totalVente) AS t FROM ventes WHERE statut = 'valide' AND deleted_at IS NULL AND ")
                          + entreJoursObjectif(QStringLiteral("dateValidation")), p);
    if (type == QLatin1String("depense"))
        return sommer(QStringLiteral("SELECT SUM(montant) AS t FROM depenses WHERE ") + entreJoursObjectif(QStringLiteral("dateDepense")), p);
    if (type == QLatin1String("benefice"))
        return sommer(QStringLiteral("SELECT SUM(marge) AS t FROM ventedetails WHERE statut = 'valide' AND ")
                          + entreJoursObjectif(QStringLiteral("dateValidation")), p);
    if (type == QLatin1String("tresorerie")) {
        // One text serves both payment tables: %1 takes the table name, while :d and :f stay as
        // bound parameters.
        const QString s = QStringLiteral("SELECT SUM(montant) AS t FROM %1 WHERE statut = 'valide' AND deleted_at IS NULL AND ")
            + entreJoursObjectif(QStringLiteral("date_paiement"));
        // Customer payments less supplier payments, so the result is negative when more went out
        // than came in.
        return sommer(s.arg(QStringLiteral("paiements_clients")), p) - sommer(s.arg(QStringLiteral("paiements_fournisseurs")), p);
    }
    // A type without a branch gives 0 and no error, so one odd stored row does not stop the whole
    // list.
    return 0;
}

QList<Objectif> ServiceObjectifs::lister(std::optional<qint64> departement, std::optional<qint64> projet)
{
    exigerDroit(QStringLiteral("objectifs.view"));
    // Each filter adds its condition and its parameter together, so the SQL and the bound names
    // stay in step. With no filter the WHERE is left out altogether.
    QStringList conditions;
    QVariantMap p;
    if (departement) {
        conditions << QStringLiteral("o.departement_id = :dep");
        p.insert("dep", *departement);
    }
    if (projet) {
        conditions << QStringLiteral("o.projet_id = :prj");
        p.insert("prj", *projet);
    }
    // The LEFT JOINs keep objectives that have no department or project. Both joined tables have a
    // nom column, hence the aliases dnom and pnom.
    const Lignes lignes = base_.requete(
        QStringLiteral("SELECT o.*, d.nom AS dnom, p.nom AS pnom FROM objectifs o LEFT JOIN rh_departements d ON d.id = o.departement_id "
                       "LEFT JOIN projets p ON p.id = o.projet_id")
            + (conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")))
            + QStringLiteral(" ORDER BY o.annee DESC, o.mois DESC, o.id DESC"),
        p);
    // The same figure serves every objective of one type and period.
    QHash<QString, double> figures;
    QList<Objectif> r;
    for (const Ligne& l : lignes) {
        Objectif o;
        o.id = lireEntier(l.valeur(u"id"));
        o.departementId = entierColonne(l, u"departement_id");
        o.projetId = entierColonne(l, u"projet_id");
        o.libelle = l.texte(u"libelle");
        o.type = l.texte(u"type");
        o.periode = l.texte(u"periode");
        // A NULL month stays none, which the period calculation then reads as the current month.
        if (const auto m = entierColonne(l, u"mois"))
            o.mois = int(*m);
        o.annee = int(lireEntier(l.valeur(u"annee")));
        o.montantObjectif = lireDecimal(l.valeur(u"montant_objectif"));
        o.seuilAlerte = lireDecimal(l.valeur(u"seuil_alerte"));
        o.statut = l.texte(u"statut");
        o.statutApprobation = l.texte(u"statut_approbation");
        o.departement = l.valeur(u"dnom");
        o.projet = l.valeur(u"pnom");
        const auto [du, au] = calculerPeriodeObjectif(o.periode, o.annee, o.mois);
        // The key uses the resolved dates, not the stored year and month: quarterly sales
        // objectives saved for January and for March 2024 both give "vente|2024-01-01|2024-03-31"
        // and are summed once.
        const QString cle = o.type + u'|' + du + u'|' + au;
        if (!figures.contains(cle))
            figures.insert(cle, calculerRealise(o.type, o.periode, o.annee, o.mois));
        o.realise = figures.value(cle);
        // Scaling by 1000, rounding, then dividing by 10 leaves one decimal: 1234 out of 10000
        // gives 123.4, then 123, then 12.3 percent. A target of 0 gives 0 instead of a division by
        // zero. The rate is not capped, so it can pass 100 or be negative.
        o.taux = o.montantObjectif > 0 ? arrondir(o.realise / o.montantObjectif * 1000, 0) / 10 : 0;
        r.append(o);
    }
    return r;
}

// Throws at the first rule broken, before creer or modifier has written anything. It takes the
// open transaction so that the reference checks at the end run on the same connection as the
// write.
void ServiceObjectifs::verifierSaisie(ConnexionTransaction& cx, const SaisieObjectif& s)
{
    if (s.libelle.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est requis."));
    verifierLongueur(s.libelle, 255, QStringLiteral("Le libellé est trop long (255 caractères maximum)."));
    if (!contient(typesObjectif(), s.type))
        throw ErreurMetier(QStringLiteral("Le type d'objectif est invalide."));
    if (!contient(periodesObjectif(), s.periode))
        throw ErreurMetier(QStringLiteral("La période est invalide."));
    // The month is optional, but a 0 is refused here even though the period calculation would
    // accept it.
    if (s.mois && (*s.mois < 1 || *s.mois > 12))
        throw ErreurMetier(QStringLiteral("Le mois doit être compris entre 1 et 12."));
    // The field is optional in the type, yet an entry without a year is refused. Both 2000 and
    // 2100 are allowed.
    if (!s.annee || *s.annee < 2000 || *s.annee > 2100)
        throw ErreurMetier(QStringLiteral("L'année doit être comprise entre 2000 et 2100."));
    // The isfinite test is needed because NaN < 0 is false: without it NaN would get past the sign
    // check, as would a positive infinity.
    if (s.montantObjectif < 0 || !std::isfinite(s.montantObjectif))
        throw ErreurMetier(QStringLiteral("Le montant de l'objectif ne peut pas être négatif."));
    verifierNombre(s.montantObjectif, QStringLiteral("Le montant de l'objectif"), QStringLiteral("objectifs.montant_objectif"));
    if (s.seuilAlerte && (*s.seuilAlerte < 0 || *s.seuilAlerte > 100))
        throw ErreurMetier(QStringLiteral("Le seuil d'alerte doit être compris entre 0 et 100."));
    // None is accepted: modifier then keeps the stored status, and creer writes 'actif' whatever
    // the entry says.
    if (s.statut && *s.statut != QLatin1String("actif") && *s.statut != QLatin1String("inactif"))
        throw ErreurMetier(QStringLiteral("Le statut est invalide."));
    verifierReferenceExiste(cx, QStringLiteral("rh_departements"), s.departementId, QStringLiteral("Département"));
    verifierReferenceExiste(cx, QStringLiteral("projets"), s.projetId, QStringLiteral("Projet"));
}

qint64 ServiceObjectifs::creer(const SaisieObjectif& s)
{
    exigerDroit(QStringLiteral("objectifs.create"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSaisie(cx, s);
        const Lignes soc = cx.executer(QStringLiteral("SELECT code FROM societes ORDER BY id LIMIT 1")).lignes;
        QVariantMap p = construireParametresObjectif(s);
        // The company with the lowest id supplies the code; "SOC001" stands in when there is no
        // company or its code is NULL.
        p.insert("cs", soc.isEmpty() || !soc.first().valeurA(0) ? QStringLiteral("SOC001") : *soc.first().valeurA(0));
        // Both statuses are literals, so a new objective cannot enter already submitted or
        // approved. Its new id is the return value.
        return cx.executer(QStringLiteral("INSERT INTO objectifs (code_societe, departement_id, projet_id, libelle, type, periode, mois, annee, "
                                          "montant_objectif, seuil_alerte, description, statut, statut_approbation, created_at, updated_at) "
                                          "VALUES (:cs, :dep, :prj, :lib, :type, :per, :mois, :an, :mt, :seuil, :desc, 'actif', 'brouillon', "
                                          "NOW(), NOW())"),
                           p)
            .dernierIdInsere;
    });
}

QString ServiceObjectifs::modifier(qint64 id, const SaisieObjectif& s)
{
    exigerDroit(QStringLiteral("objectifs.edit"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // FOR UPDATE holds the row until the transaction ends, so the status and description read
        // here are still current when they are written back below. This read is also what detects
        // a missing id, as the UPDATE's row count is not looked at.
        const Lignes l = cx.executer(QStringLiteral("SELECT statut, description FROM objectifs WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(objectifIntrouvable);
        verifierSaisie(cx, s);
        QVariantMap p = construireParametresObjectif(s);
        // The form has no description: an entry without one keeps the stored text.
        if (!s.description)
            p.insert("desc", l.first().valeur(u"description") ? QVariant(*l.first().valeur(u"description")) : QVariant());
        p.insert("st", s.statut ? *s.statut : l.first().texte(u"statut"));
        p.insert("i", id);
        // statut_approbation is left out on purpose of the column list: it changes through the
        // approval methods, not through an edit.
        cx.executer(QStringLiteral("UPDATE objectifs SET libelle = :lib, type = :type, periode = :per, mois = :mois, annee = :an, "
                                   "montant_objectif = :mt, seuil_alerte = :seuil, description = :desc, departement_id = :dep, "
                                   "projet_id = :prj, statut = :st, updated_at = NOW() WHERE id = :i"),
                    p);
    });
    return QStringLiteral("Objectif modifié.");
}

QString ServiceObjectifs::supprimer(qint64 id)
{
    exigerDroit(QStringLiteral("objectifs.delete"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        if (cx.executer(QStringLiteral("SELECT id FROM objectifs WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes.isEmpty())
            throw ErreurMetier(objectifIntrouvable);
        // Waiting steps go in the same transaction as the objective, so a failure undoes both and
        // no step is left waiting for a row that has gone.
        supprimerEtapesEnAttente(cx, circuitObjectifs(), id);
        cx.executer(QStringLiteral("DELETE FROM objectifs WHERE id = :i"), {{"i", id}});
    });
    return QStringLiteral("Objectif supprimé.");
}

QString ServiceObjectifs::soumettre(qint64 id)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("objectifs.submit"));
    const QStringList roles = listerRolesCircuit(base_, QStringLiteral("objectif"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT libelle, statut_approbation FROM objectifs WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(objectifIntrouvable);
        // The test comes after the row lock: of two submissions at once, the second waits, then
        // reads "soumis" and is refused, so the steps are not created twice.
        if (l.first().texte(u"statut_approbation") != QLatin1String("brouillon"))
            throw ErreurMetier(QStringLiteral("Cet objectif n'est plus modifiable/soumissible dans son statut actuel."));
        supprimerEtapesEnAttente(cx, circuitObjectifs(), id);
        cx.executer(QStringLiteral("UPDATE objectifs SET statut_approbation = 'soumis', updated_at = NOW() WHERE id = :i"), {{"i", id}});
        // Must come after the removal of waiting steps above, which would otherwise take these new
        // ones too.
        creerEtapes(cx, circuitObjectifs(), id, roles);
        // Written through cx, so the audit entry is kept or undone together with the status
        // change.
        journaliserAudit(cx, QStringLiteral("objectif_soumis"), QStringLiteral("objectifs"), u,
                         {.typeModele = typeObjectif, .idModele = id, .apres = {{"statut_approbation", "soumis"}, {"roles", roles}}});
        return QStringLiteral("Objectif « ") + l.first().texte(u"libelle") + QStringLiteral(" » soumis à validation.");
    });
}

QString ServiceObjectifs::demanderAjustement(qint64 id, const QString& commentaire)
{
    const UtilisateurActuel u =
        exigerDroit(QStringLiteral("objectifs.ajustement|objectifs.approbations.responsable|objectifs.approbations.gerer"));
    // Checked before the transaction opens, so a refused comment takes no row lock.
    verifierCommentaireAjustement(commentaire);
    const QString c = commentaire.trimmed();
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT libelle, statut_approbation FROM objectifs WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(objectifIntrouvable);
        const QString statut = l.first().texte(u"statut_approbation");
        // A decided objective, "valide" or "refuse", cannot be sent back this way, and a draft has
        // nothing to adjust.
        if (statut != QLatin1String("soumis") && statut != QLatin1String("en_etude"))
            throw ErreurMetier(QStringLiteral("Un ajustement ne peut être demandé que pour un objectif soumis ou en étude."));
        supprimerEtapesEnAttente(cx, circuitObjectifs(), id);
        // Back to "brouillon" is what lets soumettre accept the objective again; the steps it was
        // waiting on are removed just before.
        cx.executer(QStringLiteral("UPDATE objectifs SET statut_approbation = 'brouillon', updated_at = NOW() WHERE id = :i"), {{"i", id}});
        // The trimmed comment is kept as the reason in the audit entry; the objectifs row does not
        // receive it.
        journaliserAudit(cx, QStringLiteral("objectif_ajustement_demande"), QStringLiteral("objectifs"), u,
                         {.typeModele = typeObjectif, .idModele = id, .apres = {{"statut_approbation", "brouillon"}}, .motif = c});
        return QStringLiteral("Ajustement demandé pour « ") + l.first().texte(u"libelle") + QStringLiteral(" ».");
    });
}

QList<EtapeApprobation> ServiceObjectifs::listerEtapesADecider()
{
    const std::optional<UtilisateurActuel> u = EtatSession::instance().utilisateurAJour();
    // Without a logged-in user the list is empty rather than an error.
    if (!u)
        return {};
    // The leading :: picks the shared free function; without it the name would resolve to this
    // method.
    return ::listerEtapesADecider(base_, circuitObjectifs(), *u, rappelDroit(*u));
}

QString ServiceObjectifs::deciderEtape(qint64 idEtape, bool valider, const QString& commentaire)
{
    return ::deciderEtape(base_, circuitObjectifs(), idEtape, valider, commentaire).resultat;
}
