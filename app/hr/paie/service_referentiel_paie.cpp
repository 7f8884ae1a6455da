/*
 * Checks entered texts against field descriptors and writes them to the payroll settings row or to
 * a payroll reference table. The descriptors come first: each `cle` serves at once as entry key,
 * column name and bind name, so the same SQL-building methods serve all the tables. A save goes
 * through the right, the table check for reference tables, validerChamps, and then a transaction
 * that inserts or updates; where two first saves could collide, a guard is written before the row
 * is looked up. Refusals are thrown as ErreurMetier with a French message, and a successful write
 * returns a French sentence.
 */
#include "hr/paie/service_referentiel_paie.h"

#include "core/valeurs/dates_iso.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Reading needs this right as much as writing does: even the country and scheme lists ask for it.
const QString droitParametrage = QStringLiteral("rh.paie.parametrage");

using T = TypeChamp;

// Column names are plain ASCII, but labels carry accents, so `libelle` has to be read as UTF-8 or
// « Libellé » would come out garbled.
DescripteurChamp champ(const char* cle, const char* libelle, TypeChamp type, bool requis = false)
{
    DescripteurChamp c;
    c.cle = QString::fromLatin1(cle);
    c.libelle = QString::fromUtf8(libelle);
    c.type = type;
    c.requis = requis;
    return c;
}
// The lower bound may be fractional (0.01 for the rounding unit) while the upper one is a whole
// number. Leaving `max` out keeps the field open upwards, and any bounds already on the descriptor
// are replaced.
DescripteurChamp borne(DescripteurChamp c, std::optional<double> min, std::optional<qint64> max = std::nullopt)
{
    c.min = min;
    c.max = max;
    return c;
}
// A default of 0 is not the same as no default: an empty « Part déductible » is stored as 0, an
// empty « Plafond » as NULL.
DescripteurChamp defaut(DescripteurChamp c, double d)
{
    c.defaut = d;
    return c;
}
// With `code` set, `n` becomes an exact length instead of a maximum, and validerChamps also
// refuses a value another row already has. The country code uses this; the contribution code does
// not, so it may have up to 100 characters and may repeat.
DescripteurChamp longueur(DescripteurChamp c, qint64 n, bool code = false)
{
    c.longueurMax = n;
    c.code = code;
    return c;
}
DescripteurChamp choix(DescripteurChamp c, QStringList l)
{
    c.choix = std::move(l);
    return c;
}
DescripteurChamp pays() { return champ("pays_id", "Pays", T::pays, true); }
DescripteurChamp dateApplication() { return champ("date_application", "Date d'application", T::date); }
// Percentages are held between 0 and 100. A rate that may go beyond, such as the overtime one, has
// to be built with borne() directly.
DescripteurChamp taux(const char* cle, const char* libelle, bool requis = false) { return borne(champ(cle, libelle, T::decimal, requis), 0, 100); }
DescripteurChamp montant(const char* cle, const char* libelle, bool requis = false) { return borne(champ(cle, libelle, T::decimal, requis), 0); }

// Fifteen significant digits keep a bound readable in messages: 0.01 prints as 0.01, and a large
// amount does not turn into an exponent as it would with Qt's default of six.
QString nombre(double v)
{
    return QString::number(v, 'g', 15);
}

// `fin` carries the verb and the full stop, giving for example « Le champ « Taux (%) » est requis.
// ».
QString messageChamp(const DescripteurChamp& c, const QString& fin)
{
    return QStringLiteral("Le champ « ") + c.libelle + QStringLiteral(" » ") + fin;
}

// The table names joined into SQL come from the descriptors only.
bool tableConnue(const QString& table)
{
    // The settings table has no entry in tablesReferentielPaie(), so it is admitted by name.
    if (table == u"rh_parametres_paie")
        return true;
    for (const DescripteurTable& t : tablesReferentielPaie())
        if (t.table == table)
            return true;
    return false;
}

// Compares the table name alone. Columns, `cleUnique` and `tri` are joined into SQL as they stand
// in the descriptor, so callers must pass an entry of tablesReferentielPaie().
const DescripteurTable& verifierDescripteur(const DescripteurTable& t)
{
    if (!tableConnue(t.table))
        throw ErreurMetier(QStringLiteral("Table inconnue."));
    return t;
}

} // namespace

// Adding a field here adds a column to both the INSERT and the UPDATE of the settings row, so
// rh_parametres_paie must have a column of that name. The rounding unit starts at 0.01, which
// rules out a unit of zero, and falls back to 1 when left empty.
const QList<DescripteurChamp>& champsParametresPaie()
{
    static const QList<DescripteurChamp> champs{
        montant("salaire_horaire_defaut", "Salaire horaire par défaut"),
        montant("salaire_journalier_defaut", "Salaire journalier par défaut"),
        borne(champ("jours_ouvres_mois", "Jours ouvrés par mois (1 à 31)", T::entier), 1, 31),
        borne(champ("heures_travail_jour", "Heures de travail par jour (1 à 24)", T::decimal), 1, 24),
        champ("heure_arrivee_prevue", "Heure d'arrivée prévue (HH:MM)", T::heure),
        choix(champ("mode_arrondi", "Arrondi (aucun / superieur / inferieur / plus_proche)", T::choix, true),
              {"aucun", "superieur", "inferieur", "plus_proche"}),
        defaut(borne(champ("unite_arrondi", "Unité d'arrondi", T::decimal), 0.01), 1),
        borne(champ("jour_paie", "Jour de paie (1 à 31)", T::entier), 1, 31),
        defaut(champ("regimes_rattachement_actifs", "Régimes de rattachement actifs", T::booleen), 0),
    };
    return champs;
}

// Built once on the first call, so the returned reference and its entries stay valid for later
// callers. Entries are filled by position: key, title, table, fields, listed columns, unique key,
// sort, then `modifiable` and `exemptions`. Swapping the two last flags would still compile.
const QList<DescripteurTable>& tablesReferentielPaie()
{
    static const QList<DescripteurTable> tables = [] {
        DescripteurChamp trancheMax = montant("tranche_max", "Tranche max");
        // The lower bound of 0 is dropped because the comparison with `tranche_min` already covers
        // it: that field is required and at least 0, so a greater value is positive. An empty
        // maximum skips the comparison and is stored as NULL.
        trancheMax.min = std::nullopt;
        trancheMax.superieurA = QStringLiteral("tranche_min");
        // Shared by the three tables sorted on `ordre`. Rows saved without a rank all get 0 and
        // are then separated by id in listerLignes.
        const DescripteurChamp ordre = defaut(borne(champ("ordre", "Ordre", T::entier), 0), 0);
        QList<DescripteurTable> l;
        l.append({"pays", "Pays", "rh_pays",
                  {longueur(champ("code", "Code (2 lettres)", T::texte, true), 2, true), longueur(champ("nom", "Nom", T::texte, true), 255)},
                  {"code", "nom"}, {}, "nom", false, false});
        l.append({"baremes", "Barèmes ITS", "rh_baremes_its",
                  {pays(), longueur(champ("libelle", "Libellé", T::texte), 255), montant("tranche_min", "Tranche min", true), trancheMax,
                   taux("taux", "Taux (%)", true), defaut(montant("part_deductible", "Part déductible"), 0), ordre},
                  {"pays_id", "libelle", "tranche_min", "tranche_max", "taux", "part_deductible", "ordre"}, {}, "pays_id, ordre", true, false});
        // The only table with `exemptions` set: its rows own entries in
        // rh_cotisation_regime_exemptions, which listing, saving and deleting handle as part of
        // the row.
        l.append({"cotisations", "Cotisations sociales", "rh_cotisations_sociales",
                  {pays(), longueur(champ("code", "Code", T::texte, true), 100), longueur(champ("libelle", "Libellé", T::texte, true), 255),
                   taux("taux_employeur", "Taux employeur (%)"), taux("taux_employe", "Taux employé (%)"), montant("plafond", "Plafond"),
                   defaut(taux("abattement_pourcentage", "Abattement (%)"), 100),
                   choix(champ("base_retenue", "Base (brut / brut_imposable)", T::choix, true), {"brut", "brut_imposable"}),
                   montant("montant_fixe_employeur", "Montant fixe employeur"), montant("montant_fixe_employe", "Montant fixe employé"),
                   montant("montant_fixe_par_enfant_employeur", "Fixe par enfant employeur"),
                   montant("montant_fixe_par_enfant_employe", "Fixe par enfant employé"),
                   borne(champ("enfants_max_part_employeur", "Enfants à part employeur (maximum)", T::entier), 0, 50),
                   defaut(champ("actif", "Active", T::booleen), 1), ordre,
                   dateApplication(), longueur(champ("compte_charge", "Compte de charge employeur", T::texte), 20),
                   longueur(champ("compte_organisme", "Compte de l'organisme", T::texte), 20)},
                  {"pays_id", "code", "libelle", "taux_employeur", "taux_employe", "plafond", "base_retenue", "actif"}, {}, "pays_id, ordre", true, true});
        l.append({"quotients", "Quotients familiaux", "rh_quotients_familiaux",
                  {pays(), longueur(champ("situation_matrimoniale", "Situation matrimoniale", T::texte, true), 50),
                   borne(champ("nombre_enfants", "Nombre d'enfants", T::entier, true), 0, 50),
                   borne(champ("nombre_parts", "Nombre de parts", T::decimal, true), 0, 20), dateApplication()},
                  {"pays_id", "situation_matrimoniale", "nombre_enfants", "nombre_parts", "date_application"}, {},
                  "pays_id, situation_matrimoniale, nombre_enfants", true, false});
        l.append({"credits", "Crédits d'impôt famille", "rh_credits_impot_famille",
                  {pays(), borne(champ("nombre_parts", "Nombre de parts", T::decimal, true), 0, 20), montant("montant_credit", "Montant du crédit", true),
                   dateApplication()},
                  {"pays_id", "nombre_parts", "montant_credit", "date_application"}, {}, "pays_id, nombre_parts", true, false});
        l.append({"cnps", "CNPS (hérité)", "rh_parametres_cnps",
                  {pays(), montant("plafond", "Plafond"), taux("taux_employeur", "Taux employeur (%)", true), taux("taux_employe", "Taux salarié (%)", true),
                   taux("taux_assurance", "Taux assurance (%)"), taux("taux_accident_travail", "Taux accident du travail (%)"), dateApplication()},
                  {"pays_id", "plafond", "taux_employeur", "taux_employe", "taux_assurance", "taux_accident_travail", "date_application"}, {},
                  "date_application DESC", true, false});
        // Has a unique key: saving the same country, type and date again without an id updates the
        // existing rate. The rate goes up to 500, hence borne() and not taux().
        l.append({"majorations", "Majorations heures sup", "rh_taux_majoration_heures_sup",
                  {pays(), choix(champ("type", "Type (normal / nuit / weekend / jour_ferie)", T::choix, true), {"normal", "nuit", "weekend", "jour_ferie"}),
                   borne(champ("taux", "Taux (%)", T::decimal, true), 0, 500), dateApplication()},
                  {"pays_id", "type", "taux", "date_application"}, {"pays_id", "type", "date_application"}, "pays_id, type", true, false});
        // One row per circuit and level: entering level 2 of `conge` a second time without an id
        // replaces its role and label.
        l.append({"workflows", "Circuits d'approbation", "rh_workflows_approbation",
                  {choix(champ("type_workflow", "Circuit", T::choix, true),
                         {"conge", "note_frais", "budget", "objectif", "projet", "vente_bien", "vente_vehicule"}),
                   borne(champ("niveau", "Niveau (1 à 10)", T::entier, true), 1, 10),
                   choix(champ("role_attendu", "Rôle (responsable / rh / direction)", T::choix, true), {"responsable", "rh", "direction"}),
                   longueur(champ("libelle_niveau", "Libellé du niveau", T::texte), 100)},
                  {"type_workflow", "niveau", "role_attendu", "libelle_niveau"}, {"type_workflow", "niveau"}, "type_workflow, niveau", true, false});
        l.append({"regimes", "Régimes de rattachement", "rh_regimes_rattachement",
                  {pays(), longueur(champ("code", "Code", T::texte, true), 100), longueur(champ("libelle", "Libellé", T::texte, true), 255),
                   longueur(champ("description", "Description", T::texte), 1000), ordre, defaut(champ("actif", "Actif", T::booleen), 1)},
                  {"pays_id", "code", "libelle", "ordre", "actif"}, {}, "pays_id, ordre", true, false});
        return l;
    }();
    return tables;
}

// Returns one pair per descriptor, empty fields included, and throws at the first field that
// fails. `table` and `id` serve only the uniqueness check on codes: without a table that check is
// skipped, and `id` names the row being edited so that it does not clash with itself.
ValeursChamps ServiceReferentielPaie::validerChamps(const QList<DescripteurChamp>& champs, const SaisiesChamps& saisies,
                                                    const QString& table, std::optional<qint64> id)
{
    // Hours need two digits on each side: 08:30 passes, 8:30 and 24:00 do not.
    static const QRegularExpression motifHeure(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"));
    static const QRegularExpression motifEntier(QStringLiteral("^[+-]?\\d+$"));
    static const QRegularExpression motifDecimal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    ValeursChamps valeurs;
    for (const DescripteurChamp& c : champs) {
        // A missing key, a null entry and blanks all end up as the empty text, so they are treated
        // alike from here on.
        const QString texte = saisies.value(c.cle).value_or(QString()).trimmed();
        if (texte.isEmpty()) {
            // Tested before the default, so a default on a required field would never be used.
            if (c.requis)
                throw ErreurMetier(messageChamp(c, QStringLiteral("est requis.")));
            // The default takes the type a typed entry would have: an empty `ordre` gives the
            // integer 0, an empty `abattement_pourcentage` the decimal 100. It is not run through
            // the bounds, so a descriptor's default must respect them itself.
            valeurs.append({c.cle, c.defaut ? QVariant(c.type == T::entier || c.type == T::booleen ? QVariant(qint64(*c.defaut)) : QVariant(*c.defaut))
                                            : QVariant()});
            continue;
        }
        QVariant v;
        // Both limits are inclusive: with 1 to 31, the values 1 and 31 pass and 32 is refused. An
        // absent limit is not tested.
        const auto bornes = [&](double x) {
            if (c.min && x < *c.min)
                throw ErreurMetier(messageChamp(c, QStringLiteral("doit être supérieur ou égal à ") + nombre(*c.min) + u'.'));
            if (c.max && x > double(*c.max))
                throw ErreurMetier(messageChamp(c, QStringLiteral("doit être inférieur ou égal à ") + QString::number(*c.max) + u'.'));
        };
        switch (c.type) {
        case T::texte:
            // The one-argument longueur() measures the text and is a different overload from the
            // descriptor helper above.
            if (c.longueurMax && (c.code ? longueur(texte) != *c.longueurMax : longueur(texte) > *c.longueurMax))
                throw ErreurMetier(messageChamp(c, QStringLiteral("doit contenir ") + (c.code ? QStringLiteral("exactement") : QStringLiteral("au plus"))
                                                       + u' ' + QString::number(*c.longueurMax) + QStringLiteral(" caractères.")));
            v = texte;
            break;
        case T::entier: {
            // The pattern is tested first because toLongLong() returns 0 for text that is not a
            // number, which could pass for a real entry. 31.5 is refused, not cut to 31.
            if (!motifEntier.match(texte).hasMatch())
                throw ErreurMetier(messageChamp(c, QStringLiteral("doit être un entier.")));
            const qint64 n = texte.toLongLong();
            bornes(double(n));
            v = n;
            break;
        }
        case T::decimal: {
            QString t = texte;
            // Accepts French notation: « 1 234,5 » loses its space, then its comma becomes a
            // point, giving 1234.5. « 1.234,5 » becomes 1.234.5 and is refused, and so is an
            // exponent such as 1e3.
            t.remove(QRegularExpression(QStringLiteral("\\s")));
            t.replace(u',', u'.');
            if (!motifDecimal.match(t).hasMatch())
                throw ErreurMetier(messageChamp(c, QStringLiteral("doit être un nombre.")));
            const double x = t.toDouble();
            bornes(x);
            v = x;
            break;
        }
        case T::date:
            if (!estDateIsoValide(texte))
                throw ErreurMetier(messageChamp(c, QStringLiteral("est invalide (AAAA-MM-JJ).")));
            v = texte;
            break;
        case T::heure:
            if (!motifHeure.match(texte).hasMatch())
                throw ErreurMetier(messageChamp(c, QStringLiteral("est invalide (HH:MM).")));
            v = texte;
            break;
        case T::choix:
            // The match is exact, case included: « Brut » is refused where `brut` is expected.
            if (!c.choix.contains(texte))
                throw ErreurMetier(messageChamp(c, QStringLiteral("doit valoir : ") + c.choix.join(QStringLiteral(", ")) + u'.'));
            v = texte;
            break;
        case T::pays:
            // The digits are tested before the query, so other text never reaches the database; a
            // malformed id and an unknown one give the same message.
            if (!motifEntier.match(texte).hasMatch()
                || base_.requete(QStringLiteral("SELECT id FROM rh_pays WHERE id = :i"), {{"i", texte.toLongLong()}}).isEmpty())
                throw ErreurMetier(QStringLiteral("Pays introuvable."));
            v = texte.toLongLong();
            break;
        case T::booleen: {
            // Any other text counts as 0, « non » included, and never raises an error. An empty
            // entry does not get here: it takes the default, which for `actif` is 1, so switching
            // a row off requires an explicit 0.
            const QString b = texte.toLower();
            v = qint64(b == u"1" || b == u"true" || b == u"oui" || b == u"on" || b == u"yes" ? 1 : 0);
            break;
        }
        }
        valeurs.append({c.cle, v});
    }
    // Gives a null value for a key that is not among the fields, which makes the comparison below
    // skip it.
    const auto valeur = [&](const QString& cle) {
        for (const auto& [k, v] : valeurs)
            if (k == cle)
                return v;
        return QVariant();
    };
    // A second pass, because a field may be compared with one that comes later in the list, and
    // both must be converted first.
    for (const DescripteurChamp& c : champs) {
        const QVariant v = valeur(c.cle);
        // Strictly greater, and only when both values are present: a band from 100 to 100 is
        // refused, one from 100 with no maximum is accepted.
        if (!c.superieurA.isEmpty() && !v.isNull() && !valeur(c.superieurA).isNull() && !(v.toDouble() > valeur(c.superieurA).toDouble())) {
            QString autre;
            for (const DescripteurChamp& o : champs)
                if (o.cle == c.superieurA)
                    autre = o.libelle;
            throw ErreurMetier(messageChamp(c, QStringLiteral("doit être supérieur à « ") + autre + QStringLiteral(" ».")));
        }
        if (c.code && !v.isNull() && !table.isEmpty() && tableConnue(table)) {
            // On creation `:i` is NULL and any row with the code is a duplicate. When row 7 is
            // edited, row 7 itself is left out, so it can be saved with its code unchanged.
            const Lignes l = base_.requete(QStringLiteral("SELECT id FROM ") + table + QStringLiteral(" WHERE ") + c.cle
                                               + QStringLiteral(" = :v AND (:i IS NULL OR id <> :i) LIMIT 1"),
                                           {{"v", v}, {"i", id ? QVariant(*id) : QVariant()}});
            if (!l.isEmpty())
                throw ErreurMetier(QStringLiteral("« ") + c.libelle + QStringLiteral(" » existe déjà."));
        }
    }
    return valeurs;
}

// Empty until the settings have been saved a first time. If there are several rows the lowest id
// counts, as it does in enregistrerParametres, so the row shown is the row updated.
std::optional<Ligne> ServiceReferentielPaie::lireParametres()
{
    exigerDroit(droitParametrage);
    const Lignes l = base_.requete(QStringLiteral("SELECT * FROM rh_parametres_paie ORDER BY id LIMIT 1"));
    return l.isEmpty() ? std::nullopt : std::optional<Ligne>(l.first());
}

// Every settings column is written on each save. A key left out of `saisies` does not keep its
// stored value: it goes back to its default or to NULL, or is refused if required, so callers must
// send the whole form.
QString ServiceReferentielPaie::enregistrerParametres(const SaisiesChamps& saisies)
{
    exigerDroit(droitParametrage);
    const ValeursChamps v = validerChamps(champsParametresPaie(), saisies);
    QVariantMap p;
    QStringList colonnes, affectations;
    for (const auto& [cle, valeur] : v) {
        p.insert(cle, valeur);
        colonnes << cle;
        affectations << cle + QStringLiteral(" = :") + cle;
    }
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The single row may not exist yet, and locking no row holds nothing: two first saves meet on the guard.
        ecrireGarde(cx, QStringLiteral("rh_parametres_paie"), QStringLiteral("ligne"));
        const Lignes l = cx.executer(QStringLiteral("SELECT id FROM rh_parametres_paie ORDER BY id LIMIT 1 FOR UPDATE")).lignes;
        if (l.isEmpty()) {
            // Both joins walk the same list, so names and binds stay paired: columns a and b give
            // (a, b, …) VALUES (:a, :b, …).
            cx.executer(QStringLiteral("INSERT INTO rh_parametres_paie (") + colonnes.join(QStringLiteral(", "))
                            + QStringLiteral(", created_at, updated_at) VALUES (:") + colonnes.join(QStringLiteral(", :"))
                            + QStringLiteral(", NOW(), NOW())"), p);
        } else {
            p.insert("id", lireEntier(l.first().texte(u"id")));
            cx.executer(QStringLiteral("UPDATE rh_parametres_paie SET ") + affectations.join(QStringLiteral(", "))
                            + QStringLiteral(", updated_at = NOW() WHERE id = :id"), p);
        }
    });
    return QStringLiteral("Paramètres de paie mis à jour.");
}

// Labels look like « FR — France », sorted by name and not by code.
QList<PaireIdLibelle> ServiceReferentielPaie::listerPays()
{
    exigerDroit(droitParametrage);
    QList<PaireIdLibelle> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, CONCAT(code, ' — ', nom) AS l FROM rh_pays ORDER BY nom")))
        r.append({lireEntier(l.texte(u"id")), l.texte(u"l")});
    return r;
}

// Inactive schemes are listed too, as the query does not filter on `actif`.
QList<PaireIdLibelle> ServiceReferentielPaie::listerRegimes()
{
    exigerDroit(droitParametrage);
    QList<PaireIdLibelle> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, libelle FROM rh_regimes_rattachement ORDER BY pays_id, ordre")))
        r.append({lireEntier(l.texte(u"id")), l.texte(u"libelle")});
    return r;
}

// With `exemptions`, each row gains a text column of scheme ids in the order they were stored,
// such as « 3,7 ». GROUP_CONCAT yields NULL when there are none, which COALESCE turns into an
// empty text.
Lignes ServiceReferentielPaie::listerLignes(const DescripteurTable& table)
{
    exigerDroit(droitParametrage);
    verifierDescripteur(table);
    const QString exemptions = table.exemptions
        ? QStringLiteral(", (SELECT COALESCE(GROUP_CONCAT(x.regime_rattachement_id ORDER BY x.id SEPARATOR ','), '') "
                         "FROM rh_cotisation_regime_exemptions x WHERE x.cotisation_sociale_id = t.id) AS exemptions")
        : QString();
    QStringList tri;
    // Each sort term gets the alias, and a direction stays attached to its column: «
    // date_application DESC » becomes « t.date_application DESC ». The final t.id keeps rows with
    // equal keys in a fixed order.
    for (const QString& t : table.tri.split(u','))
        tri << QStringLiteral("t.") + t.trimmed();
    return base_.requete(QStringLiteral("SELECT t.*") + exemptions + QStringLiteral(" FROM ") + table.table + QStringLiteral(" t ORDER BY ")
                         + tri.join(QStringLiteral(", ")) + QStringLiteral(", t.id"));
}

// Without `id` the row is created, unless the table has a unique key that already matches one. For
// `exemptions`, an absent list leaves the stored ones untouched while an empty list removes them
// all; tables without the flag ignore the argument.
QString ServiceReferentielPaie::enregistrerLigne(const DescripteurTable& table, const SaisiesChamps& saisies,
                                                 const std::optional<QList<qint64>>& exemptions, std::optional<qint64> id)
{
    exigerDroit(droitParametrage);
    verifierDescripteur(table);
    const ValeursChamps v = validerChamps(table.champs, saisies, table.table, id);
    // Each exempted regime kept once; read behind its guard below.
    QList<qint64> regimes;
    if (table.exemptions && exemptions)
        for (qint64 r : *exemptions)
            if (!regimes.contains(r))
                regimes.append(r);
    QVariantMap p;
    QStringList colonnes, affectations;
    for (const auto& [cle, valeur] : v) {
        p.insert(cle, valeur);
        colonnes << cle;
        affectations << cle + QStringLiteral(" = :") + cle;
    }
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Unknown schemes are refused before the row itself is written.
        for (qint64 r : regimes)
            exigerReference(cx, QStringLiteral("rh_regimes_rattachement"), r,
                            QStringLiteral("Régime de rattachement introuvable : ") + QString::number(r) + u'.');
        // Starts again from the caller's `id` on each run of the body, so a row found or inserted
        // by an earlier run is not carried over.
        std::optional<qint64> ligne = id;
        if (!ligne && !table.cleUnique.isEmpty()) {
            QStringList conditions, cle;
            for (const QString& c : table.cleUnique) {
                // The null-safe `<=>` is needed because a key column may be empty: with `=`, an
                // overtime rate without a date would never match its own row, and each save would
                // add another.
                conditions << c + QStringLiteral(" <=> :") + c;
                // An empty part is written as a dash so that the guard's key keeps its shape:
                // country 3, `nuit`, no date gives « 3|nuit|- ».
                cle << (p.value(c).isNull() ? QStringLiteral("-") : p.value(c).toString());
            }
            // One row per key, which no unique index holds: the key's guard, written before the lookup, keeps two first
            // saves apart, on a cluster's nodes too, and the second one updates the first's row.
            ecrireGarde(cx, table.table, cle.join(u'|'));
            const Lignes l = cx.executer(QStringLiteral("SELECT id FROM ") + table.table + QStringLiteral(" WHERE ")
                                             + conditions.join(QStringLiteral(" AND ")) + QStringLiteral(" LIMIT 1"), p).lignes;
            if (!l.isEmpty())
                ligne = lireEntier(l.first().texte(u"id"));
        }
        if (!ligne) {
            // The new id is kept because the exemption rows below refer to it.
            ligne = cx.executer(QStringLiteral("INSERT INTO ") + table.table + u'(' + colonnes.join(QStringLiteral(", "))
                                    + QStringLiteral(", created_at, updated_at) VALUES (:") + colonnes.join(QStringLiteral(", :"))
                                    + QStringLiteral(", NOW(), NOW())"), p)
                        .dernierIdInsere;
        } else {
            // An UPDATE that matches no row raises no error, so a row deleted in the meantime is
            // detected here; the lock then holds it until the transaction ends.
            if (cx.executer(QStringLiteral("SELECT id FROM ") + table.table + QStringLiteral(" WHERE id = :i FOR UPDATE"), {{"i", *ligne}}).lignes.isEmpty())
                throw ErreurMetier(QStringLiteral("Ligne introuvable."));
            p.insert("id", *ligne);
            cx.executer(QStringLiteral("UPDATE ") + table.table + QStringLiteral(" SET ") + affectations.join(QStringLiteral(", "))
                            + QStringLiteral(", updated_at = NOW() WHERE id = :id"), p);
        }
        if (table.exemptions && exemptions) {
            // The stored set is replaced as a whole, in the same transaction as the row, so a
            // failure between the delete and the inserts does not leave a contribution stripped of
            // its exemptions.
            cx.executer(QStringLiteral("DELETE FROM rh_cotisation_regime_exemptions WHERE cotisation_sociale_id = :c"), {{"c", *ligne}});
            for (qint64 r : regimes)
                cx.executer(QStringLiteral("INSERT INTO rh_cotisation_regime_exemptions (cotisation_sociale_id, regime_rattachement_id, created_at, "
                                           "updated_at) VALUES (:c, :r, NOW(), NOW())"), {{"c", *ligne}, {"r", r}});
        }
    });
    return table.titre + QStringLiteral(" : enregistré.");
}

// The empty callback means this method adds no refusal of its own based on dependants. Only a
// table with `exemptions` names a dependent column to be removed along with the row; the others
// pass an empty list.
QString ServiceReferentielPaie::supprimerLigne(const DescripteurTable& table, qint64 id)
{
    exigerDroit(droitParametrage);
    verifierDescripteur(table);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // A contribution's exemptions go with it.
        supprimerReference(cx, table.table, id, QStringLiteral("Ligne introuvable."), [](const Ligne&, const Dependances&) {},
                           Suppression::Definitive,
                           table.exemptions ? QStringList{QStringLiteral("rh_cotisation_regime_exemptions.cotisation_sociale_id")} : QStringList());
    });
    return table.titre + QStringLiteral(" : ligne supprimée.");
}
