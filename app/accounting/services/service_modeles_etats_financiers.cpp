/*
 * Manages the templates of financial statements as three nested levels of rows: a model, its
 * headings, and the account prefixes of each heading. The listing and writing methods start with
 * exigerDroit; the writes then trim and check the typed text, open a transaction, change the rows
 * and add an audit entry in that same transaction, so that a rolled back change leaves no entry. A
 * refusal is an ErreurMetier carrying the French text for the user, and thrown inside a
 * transaction it abandons the work. Headings can outlive their model row, so the service can also
 * find such orphans and put back the standard models they refer to, under their fixed ids.
 */
#include "accounting/services/service_modeles_etats_financiers.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

#include <QHash>

namespace {

// One right covers reading and writing alike: the listings ask for it just as the changes do.
const QString droitModeles = QStringLiteral("etats-financiers.parametrage");
const QString moduleAuditModeles = QStringLiteral("etats_financiers");
// These names go to the reference helpers and to the audit entries. The SQL texts below spell the
// tables out themselves, so renaming a table means changing both.
const QString tableModeles = QStringLiteral("modeles_etats_financiers");
const QString tableRubriques = QStringLiteral("etat_financier_rubriques");
const QString tableComptes = QStringLiteral("etat_financier_rubrique_comptes");

// Copies a row into a map keyed by column name, for the "before" side of an audit entry. A NULL
// column becomes an invalid QVariant, not an empty string, so the entry keeps the two apart.
QVariantMap versCarte(const Ligne& l)
{
    QVariantMap m;
    for (int i = 0; i < l.taille(); ++i) {
        const std::optional<QString> v = l.valeurA(i);
        m.insert(l.nomColonne(i), v ? QVariant(*v) : QVariant());
    }
    return m;
}

// Shared by creation and modification, and expects text that is already trimmed: a label of spaces
// would otherwise pass the empty test. An empty column label is accepted here because
// colonneOuDefaut replaces it when the row is written.
void verifierTextesModele(const QString& libelle, const QString& colonne)
{
    if (libelle.isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est obligatoire."));
    verifierLongueur(libelle, 255, QStringLiteral("Le libellé ne peut pas dépasser 255 caractères."));
    verifierLongueur(colonne, 30, QStringLiteral("Le libellé de colonne ne peut pas dépasser 30 caractères."));
}

// The fallback must stay the same as the one listerModeles shows for a NULL column, so that a
// model reads alike whether its label was left blank or never stored.
QString colonneOuDefaut(const QString& c) { return c.isEmpty() ? QStringLiteral("Code") : c; }

} // namespace

// The ids are part of the data: recreerModelesStandard compares them with the modele_id of
// orphaned headings and inserts the model under that very id. Changing one here would leave
// existing headings without a match. The list is built on the first call and lives until the
// program ends, so the returned reference can be kept.
const QList<ModeleStandard>& modelesStandard()
{
    static const QList<ModeleStandard> m{
        {1, QStringLiteral("syscohada_normal"), QStringLiteral("SYSCOHADA Normal"), QStringLiteral("NO"), QStringLiteral("Code")},
        {2, QStringLiteral("smt_dgi_ci"), QStringLiteral("Système Minimal de Trésorerie (DGI Côte d'Ivoire)"), QStringLiteral("MT"),
         QStringLiteral("Réf.")}};
    return m;
}

// Accepts one or more ASCII letters, digits, hyphens or underscores: "bilan_2-b" passes, while
// "bilan 2" and "modèle" do not. Text should be trimmed before the match, as creerModele does,
// since "$" also matches just before a final line break.
const QRegularExpression& motifCodeModele()
{
    static const QRegularExpression m(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return m;
}

QList<ModeleEtatFinancier> ServiceModelesEtatsFinanciers::listerModeles()
{
    exigerDroit(droitModeles);
    QList<ModeleEtatFinancier> r;
    // The headings are counted by a subquery for each model, so a model without headings is still
    // listed, with 0.
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT m.*, (SELECT COUNT(*) FROM etat_financier_rubriques r WHERE r.modele_id = m.id) AS nb FROM "
             "modeles_etats_financiers m ORDER BY m.libelle")))
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"code"), l.texte(u"libelle"),
                  l.estNul(u"libelle_colonne_reference") ? QStringLiteral("Code") : l.texte(u"libelle_colonne_reference"),
                  l.valeur(u"description"), l.texte(u"actif") == u"1", lireEntier(l.valeur(u"nb"))});
    return r;
}

// Returns the model ids that headings still carry although no model row has them. DISTINCT gives
// each id once, however many headings share it; recreerModelesStandard works from this list.
QList<qint64> ServiceModelesEtatsFinanciers::listerModelesOrphelins()
{
    exigerDroit(droitModeles);
    QList<qint64> r;
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT DISTINCT r.modele_id FROM etat_financier_rubriques r WHERE NOT EXISTS (SELECT 1 FROM "
             "modeles_etats_financiers m WHERE m.id = r.modele_id) ORDER BY r.modele_id")))
        r.append(lireEntier(l.valeur(u"modele_id")));
    return r;
}

// Loads a model's headings with two queries in place of one per heading: the first builds the list
// in display order, the second brings the prefixes of the whole model, which are then handed out
// through an index from heading id to list position. An unknown model gives an empty list.
QList<RubriqueModele> ServiceModelesEtatsFinanciers::listerRubriques(qint64 modeleId)
{
    exigerDroit(droitModeles);
    QList<RubriqueModele> r;
    QHash<QString, qsizetype> indices;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM etat_financier_rubriques WHERE modele_id = :m ORDER BY "
                                                       "section, ordre, id"),
                                        {{"m", modeleId}})) {
        RubriqueModele h;
        h.id = lireEntier(l.valeur(u"id"));
        h.section = l.valeur(u"section");
        h.codeReference = l.valeur(u"code_reference");
        h.libelle = l.texte(u"libelle");
        h.ordre = lireEntier(l.valeur(u"ordre"));
        h.parentId = entierColonne(l, u"parent_id");
        h.estSousTotal = l.texte(u"est_sous_total") == u"1";
        h.estResultat = l.texte(u"est_resultat") == u"1";
        // Anything other than "negatif" counts as positive; the write methods accept just the two
        // words.
        h.signeNegatif = l.texte(u"signe") == u"negatif";
        // A NULL calculation type reads as "comptes", the value creerRubrique stores.
        h.typeCalcul = l.estNul(u"type_calcul") ? QStringLiteral("comptes") : l.texte(u"type_calcul");
        h.formule = l.valeur(u"formule");
        h.noteId = entierColonne(l, u"note_id");
        // Must come before the append: at this point the size of the list is the position the
        // heading is about to take, 0 for the first one, 1 for the second.
        indices.insert(l.texte(u"id"), r.size());
        r.append(h);
    }
    for (const Ligne& c : base_.requete(QStringLiteral("SELECT c.id, c.rubrique_id, c.compte_prefixe FROM "
                                                       "etat_financier_rubrique_comptes c JOIN etat_financier_rubriques r ON r.id "
                                                       "= c.rubrique_id WHERE r.modele_id = :m ORDER BY c.id"),
                                        {{"m", modeleId}}))
        if (const auto it = indices.constFind(c.texte(u"rubrique_id")); it != indices.cend())
            r[*it].comptes.append({lireEntier(c.valeur(u"id")), c.texte(u"compte_prefixe")});
    return r;
}

// Checks run on the trimmed values, and those same values are stored. The new model starts active,
// and its id comes from the database.
void ServiceModelesEtatsFinanciers::creerModele(const QString& codeSaisi, const QString& libelleSaisi, const QString& colonneSaisie,
                                                const QString& descriptionSaisie)
{
    const UtilisateurActuel acteur = exigerDroit(droitModeles);
    const QString code = codeSaisi.trimmed(), libelle = libelleSaisi.trimmed(), colonne = colonneSaisie.trimmed();
    const QString description = descriptionSaisie.trimmed();
    if (code.isEmpty())
        throw ErreurMetier(QStringLiteral("Le code est obligatoire."));
    verifierLongueur(code, 100, QStringLiteral("Le code ne peut pas dépasser 100 caractères."));
    if (!motifCodeModele().match(code).hasMatch())
        throw ErreurMetier(QStringLiteral("Le code ne peut contenir que des lettres, chiffres, tirets et soulignés."));
    verifierTextesModele(libelle, colonne);
    // The same text serves refuserDoublon and the explicit check inside the transaction, so the
    // user reads one message whichever of the two refuses.
    const QString doublon = QStringLiteral("Ce code de modèle existe déjà.");
    refuserDoublon(doublon, [&] {
        base_.transaction([&](ConnexionTransaction& cx) {
            if (!cx.executer(QStringLiteral("SELECT id FROM modeles_etats_financiers WHERE code = :c"), {{"c", code}}).lignes.isEmpty())
                throw ErreurMetier(doublon);
            const qint64 id = cx.executer(QStringLiteral("INSERT INTO modeles_etats_financiers (code, libelle, "
                                                         "libelle_colonne_reference, description, actif, created_at, updated_at) "
                                                         "VALUES (:c, :l, :k, :d, 1, NOW(), NOW())"),
                                          {{"c", code}, {"l", libelle}, {"k", colonneOuDefaut(colonne)}, {"d", texteOuNul(description)}})
                                  .dernierIdInsere;
            // Written through cx, so the entry is committed or rolled back together with the
            // insert.
            journaliserAudit(cx, QStringLiteral("modele_cree"), moduleAuditModeles, acteur,
                             {tableModeles, id, {}, {{"code", code}, {"libelle", libelle}}});
        });
    });
}

// The code is not among the parameters: once created, a model keeps it. An empty description or
// column label is not "leave as it is"; it overwrites the stored value.
void ServiceModelesEtatsFinanciers::modifierModele(qint64 id, const QString& libelleSaisi, const QString& colonneSaisie,
                                                   const QString& descriptionSaisie, bool actif)
{
    const UtilisateurActuel acteur = exigerDroit(droitModeles);
    const QString libelle = libelleSaisi.trimmed(), colonne = colonneSaisie.trimmed(), description = descriptionSaisie.trimmed();
    verifierTextesModele(libelle, colonne);
    base_.transaction([&](ConnexionTransaction& cx) {
        // FOR UPDATE holds the row until the transaction ends, so the values kept for the audit
        // are exactly those the UPDATE replaces. This read also detects an unknown id, for which
        // the UPDATE alone would silently change nothing.
        const Lignes l = cx.executer(QStringLiteral("SELECT code, libelle, libelle_colonne_reference, description, actif FROM "
                                                    "modeles_etats_financiers WHERE id = :i FOR UPDATE"),
                                     {{"i", id}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Modèle introuvable."));
        cx.executer(QStringLiteral("UPDATE modeles_etats_financiers SET libelle = :l, libelle_colonne_reference = :k, description "
                                   "= :d, actif = :a, updated_at = NOW() WHERE id = :i"),
                    {{"l", libelle}, {"k", colonneOuDefaut(colonne)}, {"d", texteOuNul(description)}, {"a", actif}, {"i", id}});
        // The two sides differ in width: "before" carries the five columns read above, "after"
        // just the label and the active flag.
        journaliserAudit(cx, QStringLiteral("modele_modifie"), moduleAuditModeles, acteur,
                         {tableModeles, id, versCarte(l.first()), {{"libelle", libelle}, {"actif", actif}}});
    });
}

// Deletes a model unless a company uses it. The callback receives the counts of rows that refer to
// the model, refuses on companies, then clears what hangs below the headings; the headings and
// notes themselves are covered by the two columns listed at the end of the call.
void ServiceModelesEtatsFinanciers::supprimerModele(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(droitModeles);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Its headings, with their prefixes, and its notes go with it.
        const Ligne l = supprimerReference(
            cx, tableModeles, id, QStringLiteral("Modèle introuvable."),
            [&](const Ligne&, const Dependances& d) {
                // This refusal comes before the statements below, so a model in use is turned down
                // before its prefixes are touched.
                if (d.n(QStringLiteral("societes.modele_etat_financier_id")) > 0)
                    throw ErreurMetier(QStringLiteral("Ce modèle est utilisé par une société : changez le modèle de la société avant "
                                                      "de le supprimer."));
                const QVariantMap p{{"i", id}};
                // Prefixes know their heading, not their model, so they are found through the
                // join. This has to run while the headings still exist; afterwards the join would
                // match nothing.
                cx.executer(QStringLiteral("DELETE c FROM etat_financier_rubrique_comptes c JOIN etat_financier_rubriques r ON r.id = "
                                           "c.rubrique_id WHERE r.modele_id = :i"),
                            p);
                // Headings of one model refer to each other through parent_id. With the links cut,
                // they can be deleted in any order without a child pointing at a parent that has
                // gone.
                cx.executer(QStringLiteral("UPDATE etat_financier_rubriques SET parent_id = NULL WHERE modele_id = :i"), p);
            },
            Suppression::Definitive,
            {QStringLiteral("etat_financier_rubriques.modele_id"), QStringLiteral("etat_financier_notes.modele_id")});
        // The row itself is gone by now; its code and label come from the copy supprimerReference
        // returned.
        journaliserAudit(cx, QStringLiteral("modele_supprime"), moduleAuditModeles, acteur,
                         {tableModeles, id, {{"code", l.texte(u"code")}, {"libelle", l.texte(u"libelle")}}, {}});
    });
}

namespace {

// A heading's typed values, checked in turn; its parent is read apart.
RubriqueValidee validerSaisieRubrique(const QString& sectionSaisie, const QString& codeSaisi, const QString& libelleSaisi,
                                      const QString& ordreSaisi, std::optional<qint64> parentId, const QString& signe,
                                      std::optional<qint64> idPropre)
{
    // Works on the typed text alone, without the database, so it can run before a transaction or
    // again on each replay. The first failing check throws, so the user gets one message at a
    // time.
    RubriqueValidee v;
    v.section = sectionSaisie.trimmed();
    if (v.section.isEmpty())
        throw ErreurMetier(QStringLiteral("La section est obligatoire."));
    verifierLongueur(v.section, 100, QStringLiteral("La section ne peut pas dépasser 100 caractères."));
    const QString code = codeSaisi.trimmed();
    verifierLongueur(code, 20, QStringLiteral("Le code de référence ne peut pas dépasser 20 caractères."));
    // The reference code is optional: a blank one passes the length check and goes through
    // texteOuNull.
    v.codeReference = texteOuNull(code);
    v.libelle = libelleSaisi.trimmed();
    if (v.libelle.isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est obligatoire."));
    verifierLongueur(v.libelle, 255, QStringLiteral("Le libellé ne peut pas dépasser 255 caractères."));
    const QString ordre = ordreSaisi.trimmed();
    // A blank order is not an error; the field then keeps the value RubriqueValidee starts with.
    if (!ordre.isEmpty()) {
        bool ok = false;
        v.ordre = ordre.toLongLong(&ok);
        // The upper bound is the largest signed 32-bit integer. "12" and "0" pass; "-1", "1.5",
        // "abc" and "2147483648" are refused with the same message.
        if (!ok || v.ordre < 0 || v.ordre > 2147483647)
            throw ErreurMetier(QStringLiteral("L'ordre doit être un entier positif ou nul."));
    }
    // Compared exactly, without trimming or case folding: these two words are what the signe
    // column stores and what listerRubriques tests.
    if (signe != u"positif" && signe != u"negatif")
        throw ErreurMetier(QStringLiteral("Le signe est invalide."));
    v.signe = signe;
    // Applies to modification; creation passes no own id, since the heading does not exist yet.
    if (parentId && idPropre && *parentId == *idPropre)
        throw ErreurMetier(QStringLiteral("Une rubrique ne peut pas être son propre parent."));
    v.parentId = parentId;
    return v;
}

// One text for a parent that does not exist and for one from another model, used by both parent
// checks below.
const QString refusParent = QStringLiteral("Le parent doit appartenir au même modèle.");

// The parent a write stores, read behind its guard: a heading of the same model.
void verifierParent(ConnexionTransaction& cx, qint64 modeleId, std::optional<qint64> parentId)
{
    // No parent means a heading at the top level, which needs no reading.
    if (!parentId)
        return;
    const std::optional<Ligne> p = lireReference(cx, tableRubriques, *parentId);
    // The existence test comes first because p is dereferenced in the second half. For a heading
    // of model 2, a parent belonging to model 1 is refused just like an unknown id.
    if (!p || lireEntier(p->valeur(u"modele_id")) != modeleId)
        throw ErreurMetier(refusParent);
}

} // namespace

// Checks an entry without writing it, and returns the cleaned values. The parent is read outside a
// transaction, so the answer holds for that moment only; creerRubrique and modifierRubrique
// therefore do not rely on it and check the parent again with verifierParent inside their own
// transaction.
RubriqueValidee ServiceModelesEtatsFinanciers::validerRubrique(qint64 modeleId, const QString& sectionSaisie,
                                                               const QString& codeSaisi, const QString& libelleSaisi,
                                                               const QString& ordreSaisi, std::optional<qint64> parentId,
                                                               const QString& signe, std::optional<qint64> idPropre)
{
    const RubriqueValidee v = validerSaisieRubrique(sectionSaisie, codeSaisi, libelleSaisi, ordreSaisi, parentId, signe, idPropre);
    if (parentId
        && base_.requete(QStringLiteral("SELECT id FROM etat_financier_rubriques WHERE id = :p AND modele_id = :m"),
                         {{"p", *parentId}, {"m", modeleId}})
               .isEmpty())
        throw ErreurMetier(refusParent);
    return v;
}

void ServiceModelesEtatsFinanciers::creerRubrique(qint64 modeleId, const QString& section, const QString& code,
                                                  const QString& libelle, const QString& ordre, std::optional<qint64> parentId,
                                                  bool sousTotal, bool resultat, const QString& signe)
{
    const UtilisateurActuel acteur = exigerDroit(droitModeles);
    // Done before the transaction because it depends on the arguments alone, so bad input costs no
    // database work.
    const RubriqueValidee v = validerSaisieRubrique(section, code, libelle, ordre, parentId, signe, std::nullopt);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The model, then the parent, behind their guards, which their deletions write too.
        exigerReference(cx, tableModeles, modeleId, QStringLiteral("Modèle introuvable."));
        verifierParent(cx, modeleId, v.parentId);
        // The calculation type is set to 'comptes', meaning this method offers no other choice;
        // formule and note_id are left out of the insert.
        const qint64 id =
            cx.executer(QStringLiteral("INSERT INTO etat_financier_rubriques (modele_id, section, code_reference, libelle, ordre, "
                                       "parent_id, est_sous_total, est_resultat, signe, type_calcul, created_at, updated_at) "
                                       "VALUES (:m, :s, :c, :l, :o, :p, :st, :r, :sg, 'comptes', NOW(), NOW())"),
                        {{"m", modeleId}, {"s", v.section}, {"c", parametre(v.codeReference)}, {"l", v.libelle},
                         {"o", v.ordre}, {"p", parametre(v.parentId)}, {"st", sousTotal}, {"r", resultat}, {"sg", v.signe}})
                .dernierIdInsere;
        journaliserAudit(cx, QStringLiteral("rubrique_creee"), moduleAuditModeles, acteur,
                         {tableRubriques, id, {}, {{"modele_id", modeleId}, {"section", v.section}, {"libelle", v.libelle}}});
    });
}

// Rewrites the editable fields of a heading. Its model cannot be changed here, and type_calcul,
// formule and note_id keep their stored values.
void ServiceModelesEtatsFinanciers::modifierRubrique(qint64 id, const QString& section, const QString& code,
                                                     const QString& libelle, const QString& ordre,
                                                     std::optional<qint64> parentId, bool sousTotal, bool resultat,
                                                     const QString& signe)
{
    const UtilisateurActuel acteur = exigerDroit(droitModeles);
    // The body may be replayed, so the row, the checked values and the audit map are all built
    // inside it, afresh on each run.
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT modele_id, section, code_reference, libelle, ordre, parent_id, est_sous_total, "
                                                    "est_resultat, signe FROM etat_financier_rubriques WHERE id = :i FOR UPDATE"),
                                     {{"i", id}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Rubrique introuvable."));
        const RubriqueValidee v = validerSaisieRubrique(section, code, libelle, ordre, parentId, signe, id);
        // The model comes from the locked row, not from the caller, so a parent cannot be matched
        // against the wrong model.
        verifierParent(cx, lireEntier(l.first().valeur(u"modele_id")), v.parentId);
        cx.executer(QStringLiteral("UPDATE etat_financier_rubriques SET section = :s, code_reference = :c, libelle = :l, ordre = "
                                   ":o, parent_id = :p, est_sous_total = :st, est_resultat = :r, signe = :sg, updated_at = NOW() "
                                   "WHERE id = :i"),
                    {{"s", v.section}, {"c", parametre(v.codeReference)}, {"l", v.libelle}, {"o", v.ordre},
                     {"p", parametre(v.parentId)}, {"st", sousTotal}, {"r", resultat}, {"sg", v.signe}, {"i", id}});
        QVariantMap avant = versCarte(l.first());
        // modele_id was read for the parent check only. Removing it leaves the "before" side with
        // the fields this method can change.
        avant.remove(QStringLiteral("modele_id"));
        journaliserAudit(cx, QStringLiteral("rubrique_modifiee"), moduleAuditModeles, acteur,
                         {tableRubriques, id, avant, {{"section", v.section}, {"libelle", v.libelle}}});
    });
}

// Unlike the deletion of a model, which cuts the parent links itself, this one refuses while other
// headings have this one as their parent, and leaves the user to move or delete them first.
void ServiceModelesEtatsFinanciers::supprimerRubrique(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(droitModeles);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Its prefixes go with it.
        const Ligne l = supprimerReference(
            cx, tableRubriques, id, QStringLiteral("Rubrique introuvable."),
            [](const Ligne&, const Dependances& d) {
                if (d.n(QStringLiteral("etat_financier_rubriques.parent_id")) > 0)
                    throw ErreurMetier(QStringLiteral("Cette rubrique a des sous-rubriques : supprimez-les ou rattachez-les ailleurs "
                                                      "d'abord."));
            },
            Suppression::Definitive, {QStringLiteral("etat_financier_rubrique_comptes.rubrique_id")});
        QVariantMap avant;
        // Four identifying columns are kept, taken from the returned copy since the row is
        // deleted. A NULL one, such as a missing reference code, is recorded as an invalid
        // QVariant instead of empty text.
        for (const char* c : {"modele_id", "section", "code_reference", "libelle"})
            avant.insert(QString::fromLatin1(c), l.valeur(QString::fromLatin1(c)) ? QVariant(l.texte(QString::fromLatin1(c))) : QVariant());
        journaliserAudit(cx, QStringLiteral("rubrique_supprimee"), moduleAuditModeles, acteur, {tableRubriques, id, avant, {}});
    });
}

// Attaches an account prefix to a heading. The uniqueness rule is per heading: with "52" already
// there, a second "52" is refused but "521" is accepted, and another heading may hold "52" too.
// Since the input is trimmed, typing "52 " amounts to typing "52".
void ServiceModelesEtatsFinanciers::ajouterCompteRubrique(qint64 rubriqueId, const QString& prefixeSaisi)
{
    const UtilisateurActuel acteur = exigerDroit(droitModeles);
    const QString prefixe = prefixeSaisi.trimmed();
    if (prefixe.isEmpty())
        throw ErreurMetier(QStringLiteral("Le préfixe de compte est obligatoire."));
    verifierLongueur(prefixe, 50, QStringLiteral("Le préfixe ne peut pas dépasser 50 caractères."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The label is not used; the query is there to prove that the heading exists and to lock
        // its row, which makes two adds on the same heading wait for each other.
        if (cx.executer(QStringLiteral("SELECT libelle FROM etat_financier_rubriques WHERE id = :i FOR UPDATE"), {{"i", rubriqueId}})
                .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Rubrique introuvable."));
        // The heading's guard, before its prefixes are read: the lock above does not reach a cluster's other nodes, where two
        // adds of one prefix conflict on it and the replayed one finds the other's row.
        ecrireGarde(cx, QStringLiteral("etat_financier_rubriques"), rubriqueId);
        // Exact text: a binary comparison, so "52" and "52 " or case variants stay distinct.
        if (!cx.executer(QStringLiteral("SELECT id FROM etat_financier_rubrique_comptes WHERE rubrique_id = :i AND "
                                        "BINARY compte_prefixe = BINARY :p"),
                         {{"i", rubriqueId}, {"p", prefixe}})
                 .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Ce préfixe est déjà rattaché à cette rubrique."));
        // Relies on the order above: the duplicate check is only valid for this insert because the
        // heading was locked and its guard written first.
        const qint64 id = cx.executer(QStringLiteral("INSERT INTO etat_financier_rubrique_comptes (rubrique_id, compte_prefixe, "
                                                     "created_at, updated_at) VALUES (:i, :p, NOW(), NOW())"),
                                      {{"i", rubriqueId}, {"p", prefixe}})
                              .dernierIdInsere;
        journaliserAudit(cx, QStringLiteral("compte_rubrique_ajoute"), moduleAuditModeles, acteur,
                         {tableComptes, id, {}, {{"rubrique_id", rubriqueId}, {"compte_prefixe", prefixe}}});
    });
}

// Takes the id of the prefix row, as listed in comptes by listerRubriques, not the id of the
// heading.
void ServiceModelesEtatsFinanciers::retirerCompteRubrique(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(droitModeles);
    base_.transaction([&](ConnexionTransaction& cx) {
        // Read under lock before the delete, because the audit entry needs the heading id and the
        // prefix once the row is gone.
        const Lignes l = cx.executer(QStringLiteral("SELECT rubrique_id, compte_prefixe FROM etat_financier_rubrique_comptes WHERE "
                                                    "id = :i FOR UPDATE"),
                                     {{"i", id}})
                             .lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Compte de rubrique introuvable."));
        cx.executer(QStringLiteral("DELETE FROM etat_financier_rubrique_comptes WHERE id = :i"), {{"i", id}});
        journaliserAudit(cx, QStringLiteral("compte_rubrique_supprime"), moduleAuditModeles, acteur,
                         {tableComptes, id, versCarte(l.first()), {}});
    });
}

// Puts back standard models whose rows are missing while headings still refer to them, and returns
// the labels of those recreated, an empty list if there were none. With orphaned ids 2 and 9,
// model 2 is inserted again as "smt_dgi_ci", while 9 matches no standard model and is left alone.
QStringList ServiceModelesEtatsFinanciers::recreerModelesStandard()
{
    const UtilisateurActuel acteur = exigerDroit(droitModeles);
    // Read before the transaction opens, so the list can be out of date by the time it is used;
    // the check on the code below catches a model put back in the meantime.
    const QList<qint64> orphelins = listerModelesOrphelins();
    return base_.transaction([&](ConnexionTransaction& cx) {
        QStringList recrees;
        for (qint64 id : orphelins)
            for (const ModeleStandard& m : modelesStandard()) {
                if (m.id != id)
                    continue;
                // A code already in use, whatever the id of its row, means the model is skipped
                // without an error and does not appear in the result.
                if (!cx.executer(QStringLiteral("SELECT id FROM modeles_etats_financiers WHERE code = :c"), {{"c", m.code}})
                         .lignes.isEmpty())
                    continue;
                // The id is given explicitly instead of being generated: it is what makes the
                // orphaned headings belong to a model again, with no change to their own rows.
                cx.executer(QStringLiteral("INSERT INTO modeles_etats_financiers (id, code, code_dgi, libelle, "
                                           "libelle_colonne_reference, actif, created_at, updated_at) VALUES (:i, :c, :g, :l, :k, "
                                           "1, NOW(), NOW())"),
                            {{"i", m.id}, {"c", m.code}, {"g", m.codeDgi}, {"l", m.libelle}, {"k", m.libelleColonneReference}});
                recrees << m.libelle;
            }
        // One entry covers the whole run, so it names no table or row and lists the labels
        // instead. When nothing was recreated, nothing is logged.
        if (!recrees.isEmpty())
            journaliserAudit(cx, QStringLiteral("modeles_standard_recrees"), moduleAuditModeles, acteur,
                             {std::nullopt, std::nullopt, {}, {{"modeles", recrees}}});
        return recrees;
    });
}
