/*
 * Stores budgets, measures what was actually sold, bought or spent against them and takes them
 * through an approval circuit. A SaisieBudget is checked by verifierSaisie before the transaction
 * and by verifierReferences inside it, then bound through versParametres and audited through
 * versAudit. calculerPeriodeBudget gives the dates over which calculerRealise sums, for the list,
 * the detail and the proposals alike. A budget can be edited, submitted or deleted only while
 * estModifiable accepts its status. soumettre creates the approval steps and deciderEtape writes
 * their outcome back to statut. Edits, submissions, adjustment requests and the final validation
 * each add a row to budget_versions.
 */
#include "projects/services/service_budgets.h"

#include "accounting/services/service_exercices.h"
#include "accounting/services/service_indicateurs_comptables.h"
#include "core/langue/traduction.h"
#include "core/donnees/nombre_saisi.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

#include <QHash>
#include <cmath>

namespace {

// The budgets page's own right, as the page catalogue opens it.
const QString droitsPage = QStringLiteral("budgets.view|budgets.approbations.responsable|budgets.approbations.gerer");
// The budget form's, opened by "Nouveau budget" and "Modifier".
const QString droitsFormulaire = QStringLiteral("budgets.create|budgets.edit");

// The audit entries and the approval circuit carry this same string, so a change here reaches both
// and parts them from the rows already stored.
const QString typeBudget = QStringLiteral("App\\Models\\Budget");
const QString introuvable = QStringLiteral("Budget introuvable.");

// One day before the first of the next month, which settles leap years and December: 2024 and 2 go
// to 2024-03-01, then back to 2024-02-29.
QDate dernierJourMois(int annee, int mois) { return QDate(annee, mois, 1).addMonths(1).addDays(-1); }

// Keeps null distinct from 0, which calculerPeriodeBudget relies on to tell a period not given.
// The value is narrowed to int, enough for months, weeks, quarters and halves.
std::optional<int> entierOpt(const Ligne& l, QStringView c)
{
    const std::optional<qint64> v = entierColonne(l, c);
    return v ? std::optional<int>(int(*v)) : std::nullopt;
}

// An empty optional becomes an invalid QVariant, the form in which "no value" goes to the query
// parameters and the audit.
QVariant opt(const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant opt(const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(); }

// Whole days on the raw column: `>= du` and `< the day after au`.
QString entreJours(const QString& colonne)
{
    // The names :d and :f are those that bornes fills, so the two change together. The column goes
    // into the SQL text itself: pass only a fixed name, as the callers here do.
    return colonne + QStringLiteral(" >= :d AND ") + colonne + QStringLiteral(" < :f");
}

// Turns an inclusive period into the half-open one of entreJours: 2024-03-01 to 2024-03-31 becomes
// d = 2024-03-01 and f = 2024-04-01. An entry of 31 March at 18:00 is thus counted.
QVariantMap bornes(const std::pair<QString, QString>& p)
{
    return {{"d", p.first}, {"f", formaterDateIso(QDate::fromString(p.second, Qt::ISODate).addDays(1))}};
}

// Gives "3/2024" for a month and "2024" when the month is null or 0. Budgets that are not monthly
// show the year alone, because versParametres stores no month for them.
QString periodeTexte(const Ligne& l)
{
    const QString mois = l.texte(u"mois");
    if (l.estNul(u"mois") || mois == QLatin1String("0"))
        return l.texte(u"annee");
    return mois + u'/' + l.texte(u"annee");
}

// The single gate for editing, deleting and submitting: a status added here opens all three. Once
// submitted, a budget is closed to them until an adjustment is asked for.
bool estModifiable(const QString& statut)
{
    return statut == QLatin1String("brouillon") || statut == QLatin1String("ajustement_demande");
}

} // namespace

// Returns the first and last day, both included, as ISO texts. Values missing or out of range
// never fail but fall back on a default that differs by periodicity. The current day is a
// parameter, so the result depends on the arguments alone.
std::pair<QString, QString> calculerPeriodeBudget(const QString& periodicite, int annee, std::optional<int> mois,
                                                  std::optional<int> trimestre, std::optional<int> semestre,
                                                  std::optional<int> semaine, const QDate& aujourdhui)
{
    auto paire = [](const QDate& a, const QDate& b) { return std::pair{formaterDateIso(a), formaterDateIso(b)}; };
    if (periodicite == QLatin1String("journalier"))
        return paire(aujourdhui, aujourdhui);
    if (periodicite == QLatin1String("hebdomadaire")) {
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday (3) goes back two days.
        // Without a valid week number the current week is used, whatever annee says.
        QDate lundi = aujourdhui.addDays(1 - aujourdhui.dayOfWeek());
        if (semaine && *semaine >= 1 && *semaine <= 53) {
            // In ISO 8601 the 4th of January is always in week 1, so the Monday of its week starts
            // the count. For 2026 it is a Sunday: week 1 starts on 2025-12-29 and week 2 on
            // 2026-01-05. A first week can therefore begin in the year before.
            const QDate quatre(annee, 1, 4);
            lundi = quatre.addDays(1 - quatre.dayOfWeek()).addDays(7 * (*semaine - 1));
        }
        return paire(lundi, lundi.addDays(6));
    }
    if (periodicite == QLatin1String("mensuel")) {
        // Without a valid month, today's month is taken in the budget's own year. verifierSaisie
        // accepts a monthly budget with no month, whose period then moves on from month to month.
        const int m = (!mois || *mois < 1 || *mois > 12) ? aujourdhui.month() : *mois;
        return paire(QDate(annee, m, 1), dernierJourMois(annee, m));
    }
    if (periodicite == QLatin1String("trimestriel")) {
        // The third quarter starts in month (3 - 1) * 3 + 1 = 7 and ends in month 9: 1 July to 30
        // September. An absent or invalid quarter counts as the first.
        const int q = (!trimestre || *trimestre < 1 || *trimestre > 4) ? 1 : *trimestre;
        return paire(QDate(annee, (q - 1) * 3 + 1, 1), dernierJourMois(annee, q * 3));
    }
    if (periodicite == QLatin1String("semestriel")) {
        // An empty optional is never equal to 2, so a half that is missing falls to January to
        // June, like any value other than 2.
        if (semestre == 2)
            return paire(QDate(annee, 7, 1), QDate(annee, 12, 31));
        return paire(QDate(annee, 1, 1), QDate(annee, 6, 30));
    }
    // Serves the annual budgets and also any periodicity not recognised above.
    return paire(QDate(annee, 1, 1), QDate(annee, 12, 31));
}

const QList<std::pair<QString, QString>>& statutsBudget()
{
    // The first text of each pair is the code stored in budgets.statut, which the SQL and
    // estModifiable compare literally; only the second is free to change. circuitBudgets copies
    // its labels from here.
    static const QList<std::pair<QString, QString>> s{
        {"brouillon", "Brouillon"}, {"soumis", "Soumis"},     {"en_etude", "En étude"},
        {"valide", "Validé"},       {"refuse", "Refusé"},     {"ajustement_demande", "Ajustement demandé"}};
    return s;
}

QString libelleStatutBudget(const QString& statut)
{
    for (const auto& [cle, libelle] : statutsBudget())
        if (cle == statut)
            return libelle;
    // A code outside the list is shown as it is, so an unexpected status stays visible.
    return statut;
}

const QStringList& periodicitesBudget()
{
    // verifierSaisie accepts these codes and no others. A new one also needs its branch in
    // calculerPeriodeBudget, or it would be measured over the whole year, and a label in
    // libellePeriodiciteBudget.
    static const QStringList p{"journalier", "hebdomadaire", "mensuel", "trimestriel", "semestriel", "annuel"};
    return p;
}

QString libellePeriodiciteBudget(const QString& periodicite)
{
    static const QHash<QString, QString> l{{"journalier", "Journalier"}, {"hebdomadaire", "Hebdomadaire"}, {"mensuel", "Mensuel"},
                                           {"trimestriel", "Trimestriel"}, {"semestriel", "Semestriel"},   {"annuel", "Annuel"}};
    return l.value(periodicite, periodicite);
}

const DescriptionCircuit& circuitBudgets()
{
    // Built once, at the first call, then shared by reference. The approval functions are common
    // code that learns from this description which table, columns, rights and messages to use.
    // suppressionLogique agrees with the deleted_at filter of the queries below.
    static const DescriptionCircuit d = [] {
        DescriptionCircuit c;
        c.typeWorkflow = QStringLiteral("budget");
        c.typeApprobable = typeBudget;
        c.table = QStringLiteral("budgets");
        c.colonneStatut = QStringLiteral("statut");
        c.colonneLibelle = QStringLiteral("libelle");
        c.suppressionLogique = true;
        c.prefixeDroits = QStringLiteral("budgets");
        c.moduleAudit = QStringLiteral("budgets");
        c.motObjet = QStringLiteral("budget");
        c.refusAutreType = QStringLiteral("Cette étape ne concerne pas un budget.");
        c.introuvable = introuvable;
        c.actionDecision = QStringLiteral("budget_etape_traitee");
        for (const auto& [cle, libelle] : statutsBudget())
            c.libellesStatut.insert(cle, libelle);
        return c;
    }();
    return d;
}

// --- SaisieBudget

SaisieBudget SaisieBudget::nouvelle(std::optional<qint64> id)
{
    SaisieBudget s;
    s.id = id;
    return s;
}

// Expects a row with all the columns of budgets, as the b.* of charger provides. The id is set as
// well, so the form filled from it can go back to modifier, which refuses an entry without one.
SaisieBudget SaisieBudget::depuisLigne(const Ligne& l)
{
    SaisieBudget s = nouvelle(lireEntier(l.valeur(u"id")));
    s.libelle = l.texte(u"libelle");
    s.type = l.texte(u"type");
    // A row with no periodicity counts as annual, the same reading as in calculerRealise; the two
    // must agree, or the form would show another period than the one measured.
    s.periodicite = l.estNul(u"periodicite") ? QStringLiteral("annuel") : l.texte(u"periodicite");
    s.annee = int(lireEntier(l.valeur(u"annee")));
    s.mois = entierOpt(l, u"mois");
    s.semaine = entierOpt(l, u"semaine");
    s.trimestre = entierOpt(l, u"trimestre");
    s.semestre = entierOpt(l, u"semestre");
    s.planComptableId = entierColonne(l, u"plan_comptable_id");
    s.departementId = entierColonne(l, u"departement_id");
    s.projetId = entierColonne(l, u"projet_id");
    s.centreCoutId = entierColonne(l, u"centre_cout_id");
    s.montantPrevu = lireDecimal(l.valeur(u"montant_prevu"));
    s.notes = l.texte(u"notes");
    return s;
}

// The keys are the placeholders shared by the INSERT of creer and the UPDATE of modifier; each
// adds the few that are its own, such as the id. Renaming one means changing both statements.
QVariantMap SaisieBudget::versParametres() const
{
    // Keeps a sub-period only when it belongs to the chosen periodicity. A quarterly entry with
    // trimestre 2 and a leftover mois 5 stores the quarter and no month, so a previous choice in
    // the form leaves no trace.
    auto si = [this](const char* p, const std::optional<int>& v) {
        return periodicite == QLatin1String(p) ? opt(v) : QVariant();
    };
    return {{"l", libelle.trimmed()}, {"t", type}, {"pc", opt(planComptableId)}, {"mo", si("mensuel", mois)},
            {"an", annee}, {"mp", montantPrevu}, {"n", texteOuNul(notes.trimmed())}, {"cc", opt(centreCoutId)},
            {"de", opt(departementId)}, {"pr", opt(projetId)}, {"pe", periodicite}, {"se", si("hebdomadaire", semaine)},
            {"tr", si("trimestriel", trimestre)}, {"sm", si("semestriel", semestre)}};
}

// Applies the same trimming and month rule as versParametres, so that the audit shows what was
// stored rather than what was typed.
QVariantMap SaisieBudget::versAudit() const
{
    return {{"libelle", libelle.trimmed()}, {"type", type}, {"annee", annee},
            {"mois", periodicite == QLatin1String("mensuel") ? opt(mois) : QVariant()},
            {"montant_prevu", montantPrevu}, {"departement_id", opt(departementId)},
            {"projet_id", opt(projetId)}, {"centre_cout_id", opt(centreCoutId)}};
}

// --- reads

qint64 ServiceBudgets::idExerciceRequis()
{
    // Both the list and the creation depend on the accounting period that covers today. Without
    // one they stop with a message, since a budget would have no period to belong to.
    const std::optional<qint64> id = ServiceExercices(base_).idExerciceCourant();
    if (!id)
        throw ErreurMetier(QStringLiteral("Aucun exercice comptable ne couvre la date du jour."));
    return *id;
}

// The query must name its sum t. An empty result counts as 0, so a source that gives no row does
// not stop the page.
double ServiceBudgets::sommer(const QString& sql, const QVariantMap& p)
{
    const Lignes l = lignesSiTableExiste(base_, sql, p);
    return l.isEmpty() ? 0 : lireDecimal(l.first().valeur(u"t"));
}

// Computes the actual amount afresh from the source tables instead of reading the stored
// montant_realise. A budget with an account is measured on its accounting entries, one without on
// the business table of its type; a type unknown here gives 0.
double ServiceBudgets::calculerRealise(const Ligne& b)
{
    const QString periodicite = b.estNul(u"periodicite") ? QStringLiteral("annuel") : b.texte(u"periodicite");
    // Year 0 stands for a budget with no year and is replaced by the current one, which gives
    // QDate a real period to build.
    int annee = int(lireEntier(b.valeur(u"annee")));
    if (annee == 0)
        annee = QDate::currentDate().year();
    const QVariantMap p = bornes(calculerPeriodeBudget(periodicite, annee, entierOpt(b, u"mois"), entierOpt(b, u"trimestre"),
                                                       entierOpt(b, u"semestre"), entierOpt(b, u"semaine")));
    if (b.estNul(u"plan_comptable_id")) {
        const QString type = b.texte(u"type");
        // When totauxJoursVentes_ is set, the sum comes from a table that already holds totals by
        // day. Otherwise the valid, undeleted sales are added up one by one, by their validation
        // date.
        if (type == QLatin1String("ventes") && totauxJoursVentes_)
            return sommer(QStringLiteral("SELECT SUM(montant) AS t FROM ventes_totaux_jours_noeuds WHERE ") + entreJours(QStringLiteral("jour")), p);
        if (type == QLatin1String("ventes"))
            return sommer(QStringLiteral("SELECT SUM(totalVente) AS t FROM ventes WHERE statut = 'valide' AND deleted_at IS NULL AND ")
                              + entreJours(QStringLiteral("dateValidation")), p);
        if (type == QLatin1String("achats"))
            return sommer(QStringLiteral("SELECT SUM(montantTTC) AS t FROM bonlivraisons WHERE ") + entreJours(QStringLiteral("created_at")), p);
        if (type == QLatin1String("charges") || type == QLatin1String("investissement"))
            return sommer(QStringLiteral("SELECT SUM(montant) AS t FROM depenses WHERE ") + entreJours(QStringLiteral("dateDepense")), p);
        if (type == QLatin1String("tresorerie")) {
            // One statement serves both payment tables: arg fills in the table name and leaves :d
            // and :f alone. Cash is what customers paid less what suppliers were paid, so 5000 in
            // and 3200 out give 1800.
            const QString s = QStringLiteral("SELECT SUM(montant) AS t FROM %1 WHERE statut = 'valide' AND deleted_at IS NULL AND ")
                + entreJours(QStringLiteral("date_paiement"));
            return sommer(s.arg(QStringLiteral("paiements_clients")), p) - sommer(s.arg(QStringLiteral("paiements_fournisseurs")), p);
        }
        return 0;
    }
    QVariantMap q = p;
    q.insert("c", lireEntier(b.valeur(u"plan_comptable_id")));
    QString sql = QStringLiteral("SELECT sens, SUM(montant) AS t FROM ecritures_comptables WHERE plan_comptable_id = :c "
                                 "AND is_valide = 1 AND deleted_at IS NULL");
    // The cost centre narrows the sum only for a budget that has an account and names a centre.
    // The condition and its parameter are added together, so that each placeholder has its value.
    if (!b.estNul(u"centre_cout_id")) {
        sql += QStringLiteral(" AND centre_cout_id = :cc");
        q.insert("cc", lireEntier(b.valeur(u"centre_cout_id")));
    }
    sql += QStringLiteral(" AND ") + entreJours(QStringLiteral("date_ecriture")) + QStringLiteral(" GROUP BY sens");
    // GROUP BY returns one row per side, so each total is assigned rather than added. A side
    // without entries stays at 0.
    double debit = 0, credit = 0;
    for (const Ligne& l : base_.requete(sql, q)) {
        if (l.texte(u"sens") == QLatin1String("debit"))
            debit = lireDecimal(l.valeur(u"t"));
        else if (l.texte(u"sens") == QLatin1String("credit"))
            credit = lireDecimal(l.valeur(u"t"));
    }
    // The account's nature sets the sign. With 900 in credit and 100 in debit, an account marked
    // is_debit = 0 gives 800, the others -800. An account not found is treated as a debit one.
    const Lignes compte = base_.requete(QStringLiteral("SELECT is_debit FROM plans_comptables WHERE id = :c"), {{"c", q.value("c")}});
    if (!compte.isEmpty() && compte.first().texte(u"is_debit") == QLatin1String("0"))
        return credit - debit;
    return debit - credit;
}

PageBudgets ServiceBudgets::lister(int page, const QString& recherche, const QString& statut, const QString& type)
{
    exigerDroit(droitsPage);
    // Conditions and parameters grow in step, and an empty filter adds neither. The accounting
    // period and the deletion mark always apply.
    QStringList conditions{QStringLiteral("b.exercice_id = :ex"), QStringLiteral("b.deleted_at IS NULL")};
    QVariantMap p{{"ex", idExerciceRequis()}};
    if (!type.isEmpty()) {
        conditions << QStringLiteral("b.type = :t");
        p.insert("t", type);
    }
    if (!statut.isEmpty()) {
        conditions << QStringLiteral("b.statut = :s");
        p.insert("s", statut);
    }
    if (!recherche.trimmed().isEmpty()) {
        conditions << QStringLiteral("b.libelle LIKE :q");
        p.insert("q", motifContient(recherche.trimmed()));
    }
    // Count and page share this text, so the total always matches the filters. The joins are LEFT
    // JOINs: a budget without account or department stays in the list.
    const QString depuis = QStringLiteral(" FROM budgets b LEFT JOIN plans_comptables pc ON pc.id = b.plan_comptable_id "
                                          "LEFT JOIN rh_departements d ON d.id = b.departement_id WHERE ")
        + conditions.join(QStringLiteral(" AND "));
    PageBudgets r;
    r.total = lireEntier(base_.requete(QStringLiteral("SELECT COUNT(*) AS n") + depuis, p).first().valeur(u"n"));
    // Added after the count, whose statement has no :o. Pages start at 0, so page 2 skips 40 rows,
    // and a negative page is read as the first.
    p.insert("o", qMax(0, page) * 20);
    QHash<QString, double> memo;
    // The id comes last in the order to separate budgets created at the same second; otherwise one
    // could appear on two pages and another on none.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT b.*, pc.numero_compte, d.nom AS dnom") + depuis
                                            + QStringLiteral(" ORDER BY b.annee DESC, b.mois, b.created_at DESC, b.id DESC LIMIT 20 OFFSET :o"),
                                        p)) {
        LigneBudget b;
        b.id = lireEntier(l.valeur(u"id"));
        b.libelle = l.texte(u"libelle");
        b.type = l.texte(u"type");
        b.periode = periodeTexte(l);
        b.numeroCompte = l.valeur(u"numero_compte");
        b.departement = l.valeur(u"dnom");
        b.statut = l.texte(u"statut");
        b.montantPrevu = lireDecimal(l.valeur(u"montant_prevu"));
        // Budgets of one type and period without account share their sum.
        const QString cle = l.estNul(u"plan_comptable_id")
            ? l.texte(u"type") + u'|' + l.texte(u"periodicite") + u'|' + l.texte(u"annee") + u'|' + l.texte(u"mois") + u'|'
                + l.texte(u"trimestre") + u'|' + l.texte(u"semestre") + u'|' + l.texte(u"semaine")
            : QString();
        // An empty key marks a budget with an account, which is always computed because its
        // account and cost centre matter. For the others, calculerRealise reads nothing beyond the
        // type and the period fields of the key; if it ever filters on another column, that column
        // must join the key.
        if (cle.isEmpty() || !memo.contains(cle)) {
            b.montantRealise = calculerRealise(l);
            if (!cle.isEmpty())
                memo.insert(cle, b.montantRealise);
        } else {
            b.montantRealise = memo.value(cle);
        }
        r.lignes.append(b);
    }
    return r;
}

// ouvert: liste de choix (noms seulement) des formulaires de la page
QList<std::pair<QString, QString>> ServiceBudgets::listerTypes()
{
    // Strips the 12 characters of the prefix: budget_type_ventes becomes ventes, the code stored
    // in budgets.type; a key without the prefix is kept whole. One stored type is enough to set
    // aside the whole built-in list. A configured code that calculerRealise does not know needs an
    // account to have an actual amount.
    QList<std::pair<QString, QString>> types;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT cle, valeur FROM configurations_comptables WHERE categorie = 'budget_types' ORDER BY id"))) {
        QString cle = l.texte(u"cle");
        if (cle.startsWith(QLatin1String("budget_type_")))
            cle = cle.mid(12);
        types.append({cle, l.texte(u"valeur")});
    }
    // The built-in types, unlike the stored ones, are texts of the interface.
    if (types.isEmpty())
        for (const auto& [cle, libelle] : {std::pair{"ventes", "Ventes"}, {"achats", "Achats"}, {"charges", "Charges"},
                                           {"investissement", "Investissement"}, {"tresorerie", "Trésorerie"}})
            types.append({QString::fromLatin1(cle), traduire(QString::fromUtf8(libelle))});
    return types;
}

namespace {
// Shared by the choice lists below, which differ only in their query and in the way a row becomes
// a label. The query must return id, and its order is kept.
QList<ChoixListe> choix(const Lignes& lignes, const std::function<QString(const Ligne&)>& libelle)
{
    QList<ChoixListe> r;
    for (const Ligne& l : lignes)
        r.append({lireEntier(l.valeur(u"id")), libelle(l)});
    return r;
}
} // namespace

// ouvert: liste de choix (noms seulement) des formulaires de la page
QList<ChoixListe> ServiceBudgets::listerComptes()
{
    // An account no longer active leaves this list, while charger still names it on existing
    // budgets through its own join.
    return choix(base_.requete(QStringLiteral("SELECT id, numero_compte, libelle FROM plans_comptables WHERE is_actif = 1 ORDER BY numero_compte")),
                 [](const Ligne& l) { return l.texte(u"numero_compte") + QStringLiteral(" — ") + l.texte(u"libelle"); });
}

// ouvert: liste de choix (noms seulement) des formulaires de la page
QList<ChoixListe> ServiceBudgets::listerDepartements()
{
    return choix(base_.requete(QStringLiteral("SELECT id, nom FROM rh_departements ORDER BY nom")),
                 [](const Ligne& l) { return l.texte(u"nom"); });
}

// ouvert: liste de choix (noms seulement) des formulaires de la page
QList<ChoixListe> ServiceBudgets::listerCentresCouts()
{
    // Inactive centres are left out of new choices; the budgets that refer to them keep their
    // link.
    return choix(base_.requete(QStringLiteral("SELECT id, libelle FROM centres_couts WHERE actif = 1 ORDER BY libelle")),
                 [](const Ligne& l) { return l.texte(u"libelle"); });
}

// ouvert: liste de choix (noms seulement) des formulaires de la page
QList<ChoixListe> ServiceBudgets::listerProjets()
{
    return choix(base_.requete(QStringLiteral("SELECT id, nom FROM projets ORDER BY nom")),
                 [](const Ligne& l) { return l.texte(u"nom"); });
}

DetailBudget ServiceBudgets::charger(qint64 id)
{
    // The page's reader or the approvals' manager, or the one who decides the budget's pending step now.
    const UtilisateurActuel u = utilisateurActuel();
    // The broad rights are tried first, so the pending steps are looked up only for someone who
    // lacks them. That person gets in for this one budget, and only while one of its steps is
    // theirs to decide.
    if (!aLeDroit(u, QStringLiteral("budgets.view|budgets.approbations.gerer"))) {
        // The leading :: selects the common function. Without it the name would resolve to the
        // member listerEtapesADecider, which takes no arguments.
        const QList<EtapeApprobation> aDecider = ::listerEtapesADecider(base_, circuitBudgets(), u, rappelDroit(u));
        if (std::none_of(aDecider.begin(), aDecider.end(), [id](const EtapeApprobation& e) { return e.idObjet == id; }))
            refuserDroit();
    }
    // Each linked name comes through a LEFT JOIN, so a budget with no department, account, centre,
    // project or submitter still loads, with those fields empty.
    const Lignes l = base_.requete(
        QStringLiteral("SELECT b.*, d.nom AS dnom, CONCAT(pc.numero_compte, ' — ', pc.libelle) AS cpt, cc.libelle AS ccl, "
                       "p.nom AS pnom, u.name AS soumis FROM budgets b LEFT JOIN rh_departements d ON d.id = b.departement_id "
                       "LEFT JOIN plans_comptables pc ON pc.id = b.plan_comptable_id LEFT JOIN centres_couts cc ON cc.id = b.centre_cout_id "
                       "LEFT JOIN projets p ON p.id = b.projet_id LEFT JOIN users u ON u.id = b.soumis_par_id "
                       "WHERE b.id = :i AND b.deleted_at IS NULL"),
        {{"i", id}});
    if (l.isEmpty())
        throw ErreurMetier(introuvable);
    const Ligne& b = l.first();
    DetailBudget d;
    d.budget = SaisieBudget::depuisLigne(b);
    d.statut = b.texte(u"statut");
    // Starts from the code and takes the label only if the type is still listed, so a type since
    // removed from the configuration remains readable.
    d.typeLibelle = d.budget.type;
    for (const auto& [cle, libelle] : listerTypes())
        if (cle == d.budget.type)
            d.typeLibelle = libelle;
    d.commentaireEtude = b.valeur(u"commentaire_etude");
    d.soumisPar = b.valeur(u"soumis");
    d.soumisLe = b.valeur(u"soumis_le");
    d.departement = b.valeur(u"dnom");
    d.compte = b.valeur(u"cpt");
    d.centreCout = b.valeur(u"ccl");
    d.projet = b.valeur(u"pnom");
    // Newest first, by id rather than by date, since several versions can be written within the
    // same second.
    for (const Ligne& v : base_.requete(QStringLiteral("SELECT v.*, u.name FROM budget_versions v LEFT JOIN users u ON u.id = v.modifie_par_id "
                                                       "WHERE v.budget_id = :i ORDER BY v.id DESC"),
                                        {{"i", id}})) {
        VersionBudget vb;
        // Drops the fraction of a second: "2024-03-05 14:30:00.000" becomes "2024-03-05 14:30:00".
        vb.date = v.texte(u"created_at").section(u'.', 0, 0);
        vb.montantPrevu = lireDecimal(v.valeur(u"montant_prevu"));
        vb.montantRealise = lireDecimal(v.valeur(u"montant_realise"));
        vb.auteur = v.valeur(u"name");
        vb.commentaire = v.valeur(u"commentaire");
        d.versions.append(vb);
    }
    d.etapes = listerEtapes(id);
    // The actual amount is computed for now, whereas the engaged amount and the figures of each
    // version are read as stored. The detail can therefore differ from its latest version.
    d.montantRealise = calculerRealise(b);
    d.montantEngage = lireDecimal(b.valeur(u"montant_engage"));
    d.circuit = listerRolesCircuit();
    return d;
}

// --- writes

void ServiceBudgets::verifierSaisie(const SaisieBudget& s)
{
    // Read once for the check of the type, which must be among the types the form offers at this
    // moment. The checks stop at the first refusal, so the user sees one message at a time.
    const QList<std::pair<QString, QString>> types = listerTypes();
    const QString libelle = s.libelle.trimmed();
    if (libelle.isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est requis"));
    verifierLongueur(libelle, 255, QStringLiteral("Le libellé est trop long (255 caractères maximum)."));
    if (std::none_of(types.begin(), types.end(), [&](const auto& t) { return t.first == s.type; }))
        throw ErreurMetier(QStringLiteral("Le type de budget sélectionné est invalide"));
    if (s.annee < 2000 || s.annee > 2100)
        throw ErreurMetier(QStringLiteral("L'année doit être comprise entre 2000 et 2100."));
    verifierNombre(s.montantPrevu, QStringLiteral("Le montant prévu"), QStringLiteral("budgets.montant_prevu"));
    if (s.montantPrevu < 0)
        throw ErreurMetier(QStringLiteral("Le montant prévu ne peut pas être négatif."));
    if (!periodicitesBudget().contains(s.periodicite))
        throw ErreurMetier(QStringLiteral("La périodicité est invalide."));
    // Quarter and half are required, whereas month and week may stay empty: calculerPeriodeBudget
    // replaces a missing month or week by the current one, but a missing quarter or half by the
    // first of the year, which the user never chose.
    if (s.periodicite == QLatin1String("trimestriel") && (!s.trimestre || *s.trimestre < 1 || *s.trimestre > 4))
        throw ErreurMetier(QStringLiteral("Le trimestre (1 à 4) est requis pour un budget trimestriel."));
    if (s.periodicite == QLatin1String("semestriel") && (!s.semestre || *s.semestre < 1 || *s.semestre > 2))
        throw ErreurMetier(QStringLiteral("Le semestre (1 ou 2) est requis pour un budget semestriel."));
    if (s.periodicite == QLatin1String("mensuel") && s.mois && (*s.mois < 1 || *s.mois > 12))
        throw ErreurMetier(QStringLiteral("Le mois doit être compris entre 1 et 12."));
    if (s.periodicite == QLatin1String("hebdomadaire") && s.semaine && (*s.semaine < 1 || *s.semaine > 53))
        throw ErreurMetier(QStringLiteral("La semaine doit être comprise entre 1 et 53."));
}

// Runs on cx, inside the transaction that writes the budget, so the references are looked up as
// part of the same unit of work. verifierSaisie covers only what can be judged without them.
void ServiceBudgets::verifierReferences(ConnexionTransaction& cx, const SaisieBudget& s)
{
    verifierReferenceExiste(cx, QStringLiteral("rh_departements"), s.departementId, QStringLiteral("Département"));
    verifierReferenceExiste(cx, QStringLiteral("plans_comptables"), s.planComptableId, QStringLiteral("Compte"));
    verifierReferenceExiste(cx, QStringLiteral("projets"), s.projetId, QStringLiteral("Projet"));
    verifierReferenceExiste(cx, QStringLiteral("centres_couts"), s.centreCoutId, QStringLiteral("Centre de coût"));
}

// Copies the amounts from the row as it stands in this transaction, so the place of the call
// matters: after an UPDATE, the version holds the new amounts. montant_realise is the stored
// column, not the result of calculerRealise.
void ServiceBudgets::ajouterVersion(ConnexionTransaction& cx, qint64 id, const QVariant& commentaire, const UtilisateurActuel& auteur)
{
    const Lignes b = cx.executer(QStringLiteral("SELECT montant_prevu, montant_engage, montant_realise FROM budgets WHERE id = :i"),
                                 {{"i", id}})
                         .lignes;
    if (b.isEmpty())
        throw ErreurMetier(introuvable);
    cx.executer(QStringLiteral("INSERT INTO budget_versions (budget_id, montant_prevu, montant_engage, montant_realise, modifie_par_id, "
                               "commentaire, created_at, updated_at) VALUES (:b, :p, :e, :r, :u, :c, NOW(), NOW())"),
                {{"b", id}, {"p", lireDecimal(b.first().valeur(u"montant_prevu"))},
                 {"e", lireDecimal(b.first().valeur(u"montant_engage"))}, {"r", lireDecimal(b.first().valeur(u"montant_realise"))},
                 {"u", auteur.id}, {"c", commentaire}});
}

QString ServiceBudgets::creer(const SaisieBudget& s)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("budgets.create"));
    verifierSaisie(s);
    // Read before the transaction opens, so that a missing accounting period is reported before
    // any write starts.
    const qint64 exercice = idExerciceRequis();
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierReferences(cx, s);
        const Lignes soc = cx.executer(QStringLiteral("SELECT code FROM societes ORDER BY id LIMIT 1")).lignes;
        const Lignes mag = cx.executer(QStringLiteral("SELECT codeMagasin FROM magasins ORDER BY id LIMIT 1")).lignes;
        // Takes the code of the first company and of the first shop, by id, or DEFAULT when the
        // table is empty or the code is null.
        auto code = [](const Lignes& l) {
            return l.isEmpty() || !l.first().valeurA(0) ? QStringLiteral("DEFAULT") : *l.first().valeurA(0);
        };
        QVariantMap p = s.versParametres();
        p.insert("cs", code(soc));
        p.insert("cm", code(mag));
        p.insert("ex", exercice);
        p.insert("u", u.id);
        // A new budget always starts as brouillon, with actual and engaged amounts at 0, whatever
        // the entry holds. These are written in the statement itself, since SaisieBudget carries
        // no status.
        const qint64 id = cx.executer(QStringLiteral("INSERT INTO budgets (code_societe, code_magasin, exercice_id, libelle, type, plan_comptable_id, "
                                                     "mois, annee, montant_prevu, montant_realise, montant_engage, user_id, notes, centre_cout_id, "
                                                     "departement_id, projet_id, statut, periodicite, semaine, trimestre, semestre, created_at, "
                                                     "updated_at) VALUES (:cs, :cm, :ex, :l, :t, :pc, :mo, :an, :mp, 0, 0, :u, :n, :cc, :de, :pr, "
                                                     "'brouillon', :pe, :se, :tr, :sm, NOW(), NOW())"),
                                      p)
                              .dernierIdInsere;
        journaliserAudit(cx, QStringLiteral("creation"), QStringLiteral("budgets"), u,
                         {.typeModele = typeBudget, .idModele = id, .apres = s.versAudit()});
    });
    return QStringLiteral("Budget « ") + s.libelle.trimmed() + QStringLiteral(" » créé.");
}

// Corrects a budget in place, keeps the corrected amount as a version and audits both states. The
// id must come with the entry, as depuisLigne sets it.
QString ServiceBudgets::modifier(const SaisieBudget& s)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("budgets.edit"));
    if (!s.id)
        throw ErreurMetier(introuvable);
    verifierSaisie(s);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The lock is taken before the status is read. soumettre locks the same row, so a
        // submission cannot slip in between the status test and the UPDATE.
        const Lignes l = cx.executer(QStringLiteral("SELECT * FROM budgets WHERE id = :i AND deleted_at IS NULL FOR UPDATE"), {{"i", *s.id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(introuvable);
        const Ligne& b = l.first();
        if (!estModifiable(b.texte(u"statut")))
            throw ErreurMetier(QStringLiteral("Ce budget n'est plus modifiable dans son statut actuel (") + b.texte(u"statut") + QStringLiteral(")."));
        verifierReferences(cx, s);
        QVariantMap p = s.versParametres();
        p.insert("i", *s.id);
        cx.executer(QStringLiteral("UPDATE budgets SET libelle = :l, type = :t, plan_comptable_id = :pc, mois = :mo, annee = :an, "
                                   "montant_prevu = :mp, notes = :n, centre_cout_id = :cc, departement_id = :de, projet_id = :pr, "
                                   "periodicite = :pe, semaine = :se, trimestre = :tr, semestre = :sm, updated_at = NOW() WHERE id = :i"),
                    p);
        // Called after the UPDATE so that the version records the corrected amount; called before,
        // it would repeat the old one.
        ajouterVersion(cx, *s.id, QStringLiteral("Proposition corrigée."), u);
        // b was read before the UPDATE, so it still holds the former values. A null column goes
        // into the audit as an invalid QVariant.
        QVariantMap avant;
        for (const char* c : {"libelle", "type", "annee", "mois", "montant_prevu", "departement_id"})
            avant.insert(c, b.valeur(QString::fromLatin1(c)) ? QVariant(*b.valeur(QString::fromLatin1(c))) : QVariant());
        journaliserAudit(cx, QStringLiteral("modification"), QStringLiteral("budgets"), u,
                         {.typeModele = typeBudget, .idModele = *s.id, .avant = avant, .apres = s.versAudit()});
    });
    return QStringLiteral("Budget « ") + s.libelle.trimmed() + QStringLiteral(" » mis à jour.");
}

// Keeps a snapshot of the present amounts with a free comment and leaves the budget itself
// unchanged, whatever its status.
QString ServiceBudgets::enregistrerVersion(qint64 id, const QString& commentaire)
{
    const UtilisateurActuel u =
        exigerDroit(droitsPage);
    verifierLongueur(commentaire, 255, QStringLiteral("Le commentaire est trop long (255 caractères maximum)."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerReference(cx, QStringLiteral("budgets"), id, introuvable);
        ajouterVersion(cx, id, texteOuNul(commentaire.trimmed()), u);
        journaliserAudit(cx, QStringLiteral("version_enregistree"), QStringLiteral("budgets"), u,
                         {.typeModele = typeBudget, .idModele = id, .apres = {{"commentaire", commentaire}}});
    });
    return QStringLiteral("Version enregistrée.");
}

// The copy is made by the database in one INSERT ... SELECT, so no value passes through the
// program. The accounting period, the planned and engaged amounts and the notes follow the
// original. The status goes back to brouillon, the actual amount to 0, the owner becomes the
// current user, and the label gains " (Copie)".
qint64 ServiceBudgets::dupliquer(qint64 id)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("budgets.create"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        exigerReference(cx, QStringLiteral("budgets"), id, introuvable);
        return cx.executer(QStringLiteral("INSERT INTO budgets (code_societe, code_magasin, exercice_id, libelle, type, plan_comptable_id, mois, "
                                          "annee, montant_prevu, montant_realise, montant_engage, user_id, notes, centre_cout_id, departement_id, "
                                          "projet_id, statut, periodicite, semaine, trimestre, semestre, created_at, updated_at) "
                                          "SELECT code_societe, code_magasin, exercice_id, CONCAT(libelle, ' (Copie)'), type, plan_comptable_id, "
                                          "mois, annee, montant_prevu, 0, montant_engage, :u, notes, centre_cout_id, departement_id, projet_id, "
                                          "'brouillon', periodicite, semaine, trimestre, semestre, NOW(), NOW() FROM budgets WHERE id = :i"),
                           {{"u", u.id}, {"i", id}})
            .dernierIdInsere;
    });
}

// A soft deletion: the row stays and the queries here leave it out by deleted_at. The callback
// refuses by throwing when the status is closed, and the row handed back provides the label for
// the audit and the message.
QString ServiceBudgets::supprimer(qint64 id)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("budgets.delete"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne b = supprimerReference(
            cx, QStringLiteral("budgets"), id, introuvable,
            [](const Ligne& l, const Dependances&) {
                if (!estModifiable(l.texte(u"statut")))
                    throw ErreurMetier(QStringLiteral("Ce budget n'est plus supprimable dans son statut actuel (") + l.texte(u"statut")
                                       + QStringLiteral(")."));
            },
            Suppression::Douce);
        journaliserAudit(cx, QStringLiteral("suppression"), QStringLiteral("budgets"), u,
                         {.typeModele = typeBudget, .idModele = id,
                          .avant = {{"libelle", b.texte(u"libelle")}, {"type", b.texte(u"type")}, {"annee", b.texte(u"annee")},
                                    {"montant_prevu", b.texte(u"montant_prevu")}}});
        return QStringLiteral("Budget « ") + b.texte(u"libelle") + QStringLiteral(" » supprimé.");
    });
}

// --- circuit

QStringList ServiceBudgets::listerRolesCircuit() { return ::listerRolesCircuit(base_, QStringLiteral("budget")); }

QString ServiceBudgets::soumettre(qint64 id)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("budgets.submit"));
    // Read through base_ before the transaction opens, then used for both the steps and the audit
    // entry, so the two name the same roles.
    const QStringList roles = listerRolesCircuit();
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // With the row locked, a second submission waits, then reads soumis and is refused, so the
        // steps are not created twice.
        const Lignes l = cx.executer(QStringLiteral("SELECT libelle, statut FROM budgets WHERE id = :i AND deleted_at IS NULL FOR UPDATE"),
                                     {{"i", id}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(introuvable);
        if (!estModifiable(l.first().texte(u"statut")))
            throw ErreurMetier(QStringLiteral("Ce budget n'est plus modifiable/soumissible dans son statut actuel."));
        // Steps still pending from an earlier round go before the new ones are created; otherwise
        // approvers would find two sets for one budget.
        supprimerEtapesEnAttente(cx, circuitBudgets(), id);
        cx.executer(QStringLiteral("UPDATE budgets SET statut = 'soumis', soumis_par_id = :u, soumis_le = NOW(), updated_at = NOW() WHERE id = :i"),
                    {{"u", u.id}, {"i", id}});
        creerEtapes(cx, circuitBudgets(), id, roles);
        ajouterVersion(cx, id, QStringLiteral("Soumis au circuit de validation."), u);
        journaliserAudit(cx, QStringLiteral("budget_soumis"), QStringLiteral("budgets"), u,
                         {.typeModele = typeBudget, .idModele = id, .apres = {{"statut", "soumis"}, {"roles", roles}}});
        return QStringLiteral("Budget « ") + l.first().texte(u"libelle") + QStringLiteral(" » soumis à validation.");
    });
}

// Sends a budget back for correction: ajustement_demande is one of the two statuses estModifiable
// accepts, so the budget can be edited and submitted again.
QString ServiceBudgets::demanderAjustement(qint64 id, const QString& commentaire)
{
    const UtilisateurActuel u =
        exigerDroit(QStringLiteral("budgets.ajustement|budgets.approbations.responsable|budgets.approbations.gerer"));
    verifierCommentaireAjustement(commentaire);
    // The same trimmed text goes to commentaire_etude, to the version and to the audit entry,
    // which therefore agree.
    const QString c = commentaire.trimmed();
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT libelle FROM budgets WHERE id = :i AND deleted_at IS NULL FOR UPDATE"), {{"i", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(introuvable);
        // Removes the steps still waiting, so nobody can decide on an amount that is about to
        // change. The next soumettre creates them afresh.
        supprimerEtapesEnAttente(cx, circuitBudgets(), id);
        cx.executer(QStringLiteral("UPDATE budgets SET statut = 'ajustement_demande', commentaire_etude = :c, updated_at = NOW() WHERE id = :i"),
                    {{"c", c}, {"i", id}});
        ajouterVersion(cx, id, QStringLiteral("Ajustement demandé : ") + c, u);
        journaliserAudit(cx, QStringLiteral("budget_ajustement_demande"), QStringLiteral("budgets"), u,
                         {.typeModele = typeBudget, .idModele = id, .apres = {{"statut", "ajustement_demande"}}, .motif = c});
        return QStringLiteral("Ajustement demandé pour « ") + l.first().texte(u"libelle") + QStringLiteral(" ».");
    });
}

QList<EtapeApprobation> ServiceBudgets::listerEtapes(qint64 id) { return listerEtapesObjet(base_, circuitBudgets(), id); }

QList<EtapeApprobation> ServiceBudgets::listerEtapesADecider()
{
    // Without a current user the list is simply empty, where the other methods refuse; a screen
    // can ask for it at any time.
    const std::optional<UtilisateurActuel> u = EtatSession::instance().utilisateurAJour();
    if (!u)
        return {};
    return ::listerEtapesADecider(base_, circuitBudgets(), *u, rappelDroit(*u));
}

QString ServiceBudgets::deciderEtape(qint64 idEtape, bool valider, const QString& commentaire)
{
    // The common function settles the step, and the callback carries its outcome over to the
    // budget through the cx it receives. The outcome codes are written to statut as they come, so
    // they must be codes of statutsBudget.
    return ::deciderEtape(base_, circuitBudgets(), idEtape, valider, commentaire,
                          [this](ConnexionTransaction& cx, const DecisionEtape& r, const UtilisateurActuel& decideur) {
                              // The circuit is still under way: only the status moves, and a
                              // comment left by an earlier round stays in place.
                              if (r.issue == QLatin1String("en_etude")) {
                                  cx.executer(QStringLiteral("UPDATE budgets SET statut = 'en_etude', updated_at = NOW() WHERE id = :i"),
                                              {{"i", r.idObjet}});
                                  return;
                              }
                              cx.executer(QStringLiteral("UPDATE budgets SET statut = :s, commentaire_etude = :c, updated_at = NOW() WHERE id = :i"),
                                          {{"s", r.issue}, {"c", r.commentaire}, {"i", r.idObjet}});
                              // Only a full validation leaves a version, signed by the person who
                              // took the last decision. A refusal changes the status and the
                              // comment alone.
                              if (r.issue == QLatin1String("valide"))
                                  ajouterVersion(cx, r.idObjet, QStringLiteral("Circuit de validation terminé - budget validé."), decideur);
                          })
        .resultat;
}

// --- proposal and impact

PropositionMontant ServiceBudgets::proposerMontant(const QString& methode, int periodes, double taux, const QString& type,
                                                   std::optional<qint64> compte, std::optional<qint64> departement,
                                                   std::optional<qint64> projet, std::optional<qint64> centre)
{
    exigerDroit(droitsFormulaire);
    // Checked before any query, so that the last branch below can take moyenne_n_periodes for
    // granted.
    if (methode != QLatin1String("moyenne_n_periodes") && methode != QLatin1String("croissance")
        && methode != QLatin1String("report_precedent"))
        throw ErreurMetier(QStringLiteral("Méthode de proposition inconnue : ") + methode + u'.');
    // A criterion left empty adds no condition: without an account, the search covers budgets with
    // any account as well as those with none.
    QStringList conditions{QStringLiteral("deleted_at IS NULL")};
    QVariantMap p;
    if (!type.isEmpty()) {
        conditions << QStringLiteral("type = :type");
        p.insert("type", type);
    }
    // The column names are fixed here and serve both in the SQL text and as parameter names; only
    // the ids come from the caller.
    const std::pair<const char*, std::optional<qint64>> refs[] = {
        {"plan_comptable_id", compte}, {"departement_id", departement}, {"projet_id", projet}, {"centre_cout_id", centre}};
    for (const auto& [colonne, v] : refs)
        if (v) {
            conditions << QString::fromLatin1(colonne) + QStringLiteral(" = :") + QString::fromLatin1(colonne);
            p.insert(QString::fromLatin1(colonne), *v);
        }
    // Latest first, since every method starts from the first row. MySQL sorts nulls last in
    // descending order, so within a year the monthly budgets come before those without a month.
    const Lignes lignes = base_.requete(QStringLiteral("SELECT * FROM budgets WHERE ") + conditions.join(QStringLiteral(" AND "))
                                            + QStringLiteral(" ORDER BY annee DESC, mois DESC, id DESC"),
                                        p);
    if (lignes.isEmpty())
        return {0, QStringLiteral("Aucun budget antérieur correspondant à ces critères : impossible de proposer un montant.")};
    const Ligne& premier = lignes.first();
    const QString reference = premier.texte(u"annee") + (premier.estNul(u"mois") ? QString() : u'/' + premier.texte(u"mois"));
    if (methode == QLatin1String("report_precedent")) {
        // Takes over the planned amount, whereas the two other methods start from the actual one.
        return {arrondir(lireDecimal(premier.valeur(u"montant_prevu")), 2),
                QStringLiteral("Montant prévu du budget précédent repris tel quel (n°") + premier.texte(u"id") + QStringLiteral(", ")
                    + reference + QStringLiteral(").")};
    }
    if (methode == QLatin1String("croissance")) {
        // With 2000 actually reached and a rate of 5, the proposal is 1.05 * 2000 = 2100; a rate
        // of -10 gives 1800.
        const double r = calculerRealise(premier);
        return {arrondir((taux / 100 + 1) * r, 2),
                QStringLiteral("Dernier réalisé (") + texteDecimalPoint(arrondir(r, 2)) + QStringLiteral(") × (1 + ") + texteDecimalPoint(taux)
                    + QStringLiteral(" %), basé sur le budget n°") + premier.texte(u"id") + QStringLiteral(" (") + reference + QStringLiteral(").")};
    }
    // A number of periods below 1 is read as 1. With 5 asked and 3 budgets found, the sum is
    // divided by 3 and the text states both numbers. The list is not empty at this point, so pris
    // is at least 1.
    const int n = qMax(1, periodes);
    const int pris = int(qMin<qsizetype>(n, lignes.size()));
    double somme = 0;
    for (int i = 0; i < pris; ++i)
        somme += calculerRealise(lignes.at(i));
    return {arrondir(somme / pris, 2), QStringLiteral("Moyenne du réalisé sur les ") + QString::number(pris)
                                           + QStringLiteral(" dernier(s) budget(s) correspondant(s) (sur ") + QString::number(n)
                                           + QStringLiteral(" demandé(s)).")};
}

// A preview only: nothing is written. It sets the typed amount against the cash and result of the
// current accounting period, and against the planned total of the given year.
ImpactBudget ServiceBudgets::previsualiserImpact(int annee, const QString& type, double montant, std::optional<qint64> idBudget)
{
    exigerDroit(droitsFormulaire);
    if (montant < 0)
        throw ErreurMetier(QStringLiteral("Le montant ne peut pas être négatif."));
    double t = 0, r = 0;
    // Without a summary for the current accounting period, cash and result start from 0 and the
    // preview still shows the effect of the amount.
    if (const auto synthese = ServiceIndicateursComptables(base_).syntheseExerciceCourant()) {
        t = chiffre(synthese->second, QStringLiteral("tresorerie"));
        r = chiffre(synthese->second, QStringLiteral("resultat"));
    }
    // Sales and cash budgets add, purchases, expenses and investments subtract. A type outside
    // these has no known effect: tresorerieApres is then left unset and the result unchanged.
    std::optional<double> effet;
    if (type == QLatin1String("ventes") || type == QLatin1String("tresorerie"))
        effet = montant;
    else if (type == QLatin1String("achats") || type == QLatin1String("charges") || type == QLatin1String("investissement"))
        effet = -montant;
    const double total = sommer(QStringLiteral("SELECT SUM(montant_prevu) AS t FROM budgets WHERE annee = :a AND deleted_at IS NULL"), {{"a", annee}});
    // The edited budget's stored amount gives way to the amount typed.
    const double stocke = idBudget ? sommer(QStringLiteral("SELECT SUM(montant_prevu) AS t FROM budgets WHERE id = :i AND annee = :a "
                                                           "AND deleted_at IS NULL"),
                                            {{"i", *idBudget}, {"a", annee}})
                                   : 0;
    ImpactBudget i;
    i.tresorerieAvant = arrondir(t, 2);
    if (effet)
        i.tresorerieApres = arrondir(t + *effet, 2);
    i.resultatAvant = arrondir(r, 2);
    // A cash budget moves the cash but not the result. From cash 10000 and result 3000, 500 of
    // achats gives 9500 and 2500, while 500 of tresorerie gives 10500 and 3000.
    i.resultatApres = arrondir(effet && type != QLatin1String("tresorerie") ? r + *effet : r, 2);
    i.totalPrevuAvant = arrondir(total, 2);
    // With 8000 planned, an edited budget stored at 1000 and now typed as 1500 gives 8500. For a
    // new budget, or one stored under another year, stocke is 0 and the amount is simply added.
    i.totalPrevuApres = arrondir(total - stocke + montant, 2);
    return i;
}
