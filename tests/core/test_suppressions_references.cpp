#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>

#include "core/donnees/references.h"
#include "support/lecture_sources.h"

// A record that others name goes through supprimerReference, which writes its guard and counts its dependents: no
// other code sets a row's deleted_at or deletes its row, the dependants a deletion reads are the schema's, and a write
// that names it reads it behind its guard. The checks read the statements each function and lambda sends
// (support/lecture_sources.h), not the files' text.
namespace {

const QString sourceDeLaFonction = QStringLiteral("core/donnees/references.cpp");

// What stays outside the guarded path, "path table" (the soft deletions: "path" alone); one that goes leaves its
// list.

// Plain reads kept on purpose.
const QStringList lecturesRestantes{
    // An employee archived meanwhile is meant to stay restorable with what names him: read with no lock, by choice.
    QStringLiteral("hr/services/service_dossiers_rh.cpp rh_employes"),
    QStringLiteral("hr/services/service_promotions_rh.cpp rh_employes")};

// Hard deletions outside the one function, each for its reason.
const QStringList effacementsRestants{
    // An open sale's lines (its cart's or its order's table), under the sale's own guard.
    QStringLiteral("till/services/moteur_promotions_ecriture.cpp *"),
    QStringLiteral("till/services/validation_vente_caisse_enregistrement.cpp *")};

// Dependants of a deletion that do not match the schema, "path table table.colonne" (or "path table manque
// table.colonne").
const QStringList dependantsRestants{};

// Soft deletions still outside the one function.
const QStringList suppressionsDoucesRestantes{};

// "path:line" of each soft deletion (an UPDATE or upsert setting deleted_at to anything but NULL) outside the one
// function, sources by their path under app/.
QStringList suppressionsHorsFonction(const QHash<QString, QString>& sources)
{
    QStringList r;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        if (it.key() == sourceDeLaFonction)
            continue;
        for (const lecture_sources::Instruction& ins : lecture_sources::lire(it.key(), it.value()).instructions) {
            const lecture_sources::Sql sql = lecture_sources::lireSql(ins.sql);
            const auto date = sql.valeurs.constFind(QStringLiteral("deleted_at"));
            if (date != sql.valeurs.cend() && date->compare(QLatin1String("NULL"), Qt::CaseInsensitive) != 0)
                r << it.key() + u':' + QString::number(ins.ligne);
        }
    }
    r.sort();
    r.removeDuplicates();
    return r;
}

QHash<QString, QString> sourcesApp()
{
    const QString racine = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../app");
    QHash<QString, QString> r;
    QDirIterator it(racine, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            r.insert(QDir(racine).relativeFilePath(f.fileName()), QString::fromUtf8(f.readAll()));
    }
    return r;
}

// The file names of a list of "path:line".
QStringList fichiers(const QStringList& lieux)
{
    QStringList r;
    for (const QString& l : lieux)
        r << l.section(u':', 0, 0);
    r.removeDuplicates();
    return r;
}

TEST(SuppressionsReferences, AucuneSuppressionDouceHorsDeLaFonction)
{
    const QHash<QString, QString> sources = sourcesApp();
    ASSERT_TRUE(sources.contains(sourceDeLaFonction)) << "sources introuvables";
    const QStringList& restantes = suppressionsDoucesRestantes;
    QStringList nouvelles;
    for (const QString& l : suppressionsHorsFonction(sources))
        if (!restantes.contains(l.section(u':', 0, 0)))
            nouvelles << l;
    EXPECT_TRUE(nouvelles.isEmpty()) << "suppression(s) douce(s) hors de supprimerReference :\n"
                                     << nouvelles.join(u'\n').toStdString();
    // A file that no longer has one leaves the list.
    for (const QString& f : restantes)
        EXPECT_TRUE(fichiers(suppressionsHorsFonction(sources)).contains(f)) << f.toStdString();
}

TEST(SuppressionsReferences, LaVerificationTrouveUnAjout)
{
    const QHash<QString, QString> sources{
        {sourceDeLaFonction, QStringLiteral("cx.executer(\"UPDATE t SET deleted_at = NOW(), updated_at = NOW() WHERE id = :i\");\n")},
        {QStringLiteral("x/services/service_x.cpp"),
         QStringLiteral("void f()\n{\n    cx.executer(QStringLiteral(\"UPDATE x SET updated_at = NOW(), \"\n"
                        "                               \"deleted_at = CURRENT_TIMESTAMP WHERE id = :i\"));\n"
                        "    cx.executer(\"UPDATE x SET deleted_at = NULL WHERE id = :i\");\n"
                        "    cx.executer(\"SELECT id FROM x WHERE deleted_at IS NULL\");\n}\n")},
        {QStringLiteral("y/services/service_y.cpp"), QStringLiteral("q(\"UPDATE y SET deleted_at=:d WHERE id = :i\");\n")},
        // A sum of literals is one statement; a comment is none.
        {QStringLiteral("z/services/service_z.cpp"),
         QStringLiteral("// cx.executer(\"UPDATE z SET deleted_at = NOW()\");\n"
                        "cx.executer(QLatin1String(\"UPDATE z SET \") + QLatin1String(\"deleted_at = NOW() WHERE id = :i\"));\n")}};
    EXPECT_EQ(suppressionsHorsFonction(sources).join(u' ').toStdString(),
              "x/services/service_x.cpp:3 y/services/service_y.cpp:1 z/services/service_z.cpp:2");
}

// The schema as the deletions read it: for each table, the "table.colonne" naming its rows.
QHash<QString, QSet<QString>> nommesParTable(const QJsonObject& tables)
{
    QHash<QString, QSet<QString>> r;
    const SchemaNomme s = lireSchemaNomme(tables);
    for (auto it = s.parTable.cbegin(); it != s.parTable.cend(); ++it)
        for (const Dependant& d : *it)
            r[it.key()].insert(d.cle());
    return r;
}

QJsonObject tablesDuSchema()
{
    QFile f(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../assets/schema_reference.json"));
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object().value(u"tables").toObject() : QJsonObject();
}

// What the checks read of the schema: what names each table, the "table.colonne" whose foreign key goes with the
// row it names (ON DELETE), and each table's primary key.
struct Schema {
    QHash<QString, QSet<QString>> nommes;
    QSet<QString> suivent;
    QHash<QString, QString> cles;
};

Schema lireSchema(const QJsonObject& tables)
{
    static const QRegularExpression suit(QStringLiteral(R"(FOREIGN KEY \(`(\w+)`\) REFERENCES `\w+` \(`\w+`\).*ON DELETE)"));
    static const QRegularExpression primaire(QStringLiteral(R"(PRIMARY KEY \(`(\w+)`\))"));
    Schema r{nommesParTable(tables), {}, {}};
    for (auto t = tables.begin(); t != tables.end(); ++t) {
        const QJsonObject o = t.value().toObject();
        r.cles.insert(t.key(), primaire.match(o.value(u"create").toString()).captured(1));
        for (const QJsonValue& v : o.value(u"cles").toArray())
            if (const auto m = suit.match(v.toObject().value(u"ddl").toString()); m.hasMatch())
                r.suivent.insert(t.key() + u'.' + m.captured(1));
    }
    return r;
}

// "path table" of each "path:line table".
QStringList lieux(const QStringList& trouves)
{
    QStringList r;
    for (const QString& l : trouves)
        r << l.section(u':', 0, 0) + u' ' + l.section(u' ', 1);
    r.removeDuplicates();
    return r;
}

QList<lecture_sources::Source> lues(const QHash<QString, QString>& sources)
{
    QList<lecture_sources::Source> r;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it)
        r.append(lecture_sources::lire(it.key(), it.value()));
    return r;
}

// A call of one of the guarded path's functions, with the table it names (its first literal argument).
struct AppelGarde {
    QString fonction;
    QString table;
    int parenthese;
};

QList<AppelGarde> appelsGardes(const lecture_sources::Source& s)
{
    static const QSet<QString> gardes{QStringLiteral("ecrireGarde"), QStringLiteral("instructionGarde"),
                                      QStringLiteral("instructionGardeDe"), QStringLiteral("lireReference"),
                                      QStringLiteral("exigerReference"), QStringLiteral("verifierReferenceExiste"),
                                      QStringLiteral("supprimerReference")};
    QList<AppelGarde> r;
    for (int k = 0; k + 1 < s.jetons.size(); ++k)
        if (s.jetons.at(k).genre == lecture_sources::Jeton::Mot && gardes.contains(s.jetons.at(k).valeur) && s.jetons.at(k + 1).estSigne(u"(")) {
            for (const auto& [debut, fin] : s.arguments(k + 1))
                if (fin == debut + 1 && s.jetons.at(debut).genre == lecture_sources::Jeton::Texte) {
                    r.append({s.jetons.at(k).valeur, s.jetons.at(debut).valeur, k + 1});
                    break;
                }
        }
    return r;
}

// "path:line table" of each hard deletion of a table that others name ("*": named at run time), outside the one
// function. Accepted: the rows of a table whose column names the record that a supprimerReference deletes in the same
// transaction (its callback included), found by that column ("DELETE FROM devis_details WHERE devis_id = :i" beside
// the quote's own deletion): the parent's own children going with it, behind the parent's guard, which every write
// naming the parent takes too. Their own dependants are then the parent's business, as its accompagnants are.
QStringList effacementsHorsFonction(const QHash<QString, QString>& sources, const QHash<QString, QSet<QString>>& nommes)
{
    QStringList r;
    for (const lecture_sources::Source& s : lues(sources)) {
        if (s.chemin == sourceDeLaFonction)
            continue;
        const QList<AppelGarde> gardes = appelsGardes(s);
        for (const lecture_sources::Instruction& ins : s.instructions) {
            const lecture_sources::Sql sql = lecture_sources::lireSql(ins.sql);
            if (sql.verbe != u"DELETE")
                continue;
            const int transaction = s.transaction(ins.unite);
            for (const QString& t : sql.effacees) {
                // A bare "DELETE FROM" joined with nothing is a word compared, not a statement.
                if (t == u"*" ? !ins.dynamique : !nommes.contains(t))
                    continue;
                const bool enfants = std::any_of(gardes.cbegin(), gardes.cend(), [&](const AppelGarde& g) {
                    return g.fonction == u"supprimerReference" && s.dans(g.parenthese, transaction)
                        && std::any_of(sql.egalees.cbegin(), sql.egalees.cend(),
                                       [&](const QString& c) { return nommes.value(g.table).contains(t + u'.' + c); });
                });
                if (!enfants)
                    r << s.chemin + u':' + QString::number(ins.ligne) + u' ' + t;
            }
        }
    }
    r.sort();
    r.removeDuplicates();
    return r;
}

// The dependants each supprimerReference call names (literal "table.colonne" in its arguments, its callback's body
// included, and in the declarations before it that it names): "path table table.colonne" of one that does not name that table in the schema, and, for a soft deletion
// whose callback lists its dependants by hand (it names some and never asks for restants()), "path table
// manque table.colonne" of each other one the schema gives. A hard deletion refuses by itself while any live row
// names the record (restants()), so its hand list only chooses the message.
QStringList dependantsHorsSchema(const QHash<QString, QString>& sources, const Schema& schema)
{
    static const QRegularExpression dependant(QStringLiteral(R"(^[a-z_0-9]+\.[A-Za-z_0-9]+$)"));
    QStringList r;
    for (const lecture_sources::Source& s : lues(sources)) {
        if (s.chemin == sourceDeLaFonction)
            continue;
        for (const AppelGarde& g : appelsGardes(s)) {
            const QList<std::pair<int, int>> args = s.arguments(g.parenthese);
            if (g.fonction != u"supprimerReference" || args.size() < 2 || args.at(1).second != args.at(1).first + 1
                || s.jetons.at(args.at(1).first).valeur != g.table)
                continue;
            const QSet<QString>& duSchema = schema.nommes.value(g.table);
            // The call's tokens, and those of the declarations of its function that it names (a list of usages
            // declared before the call and read by its callback).
            const int fin = s.fermante(g.parenthese);
            QList<int> lus;
            for (int k = g.parenthese; k < fin; ++k)
                lus << k;
            const int fonction = s.fonction(s.uniteDe.at(g.parenthese));
            for (int k = g.parenthese; k < fin && fonction >= 0; ++k) {
                if (s.jetons.at(k).genre != lecture_sources::Jeton::Mot)
                    continue;
                for (int d = s.unites.at(fonction).debut + 1; d + 1 < g.parenthese; ++d)
                    if (s.jetons.at(d).estMot(s.jetons.at(k).valeur) && s.appelDe.at(d) < 0
                        && (s.jetons.at(d + 1).estSigne(u"{") || s.jetons.at(d + 1).estSigne(u"="))) {
                        // A value made of literals only: a call's result (exigerDroit("users.delete")) names no dependant.
                        QList<int> declaration;
                        for (int e = d + 1; e < g.parenthese && !s.jetons.at(e).estSigne(u";") && !declaration.contains(-1); ++e)
                            declaration << (s.jetons.at(e).estSigne(u"(") ? -1 : e);
                        if (!declaration.contains(-1))
                            lus << declaration;
                        break;
                    }
            }
            QSet<QString> nommesIci;
            bool douce = false, restants = false;
            for (int k : std::as_const(lus)) {
                const lecture_sources::Jeton& j = s.jetons.at(k);
                if (j.genre == lecture_sources::Jeton::Texte && dependant.match(j.valeur).hasMatch()) {
                    nommesIci.insert(j.valeur);
                    if (!duSchema.contains(j.valeur))
                        r << s.chemin + u' ' + g.table + u' ' + j.valeur;
                }
                douce = douce || j.estMot(u"Douce") || j.estMot(u"DouceDateSeule");
                restants = restants || j.estMot(u"restants");
            }
            if (douce && !restants && !nommesIci.isEmpty())
                for (const QString& d : duSchema)
                    if (!nommesIci.contains(d) && !schema.suivent.contains(d))
                        r << s.chemin + u' ' + g.table + QStringLiteral(" manque ") + d;
        }
    }
    r.sort();
    r.removeDuplicates();
    return r;
}

// Whether `table` is locked before the token `jeton` of source `s` in the transaction that holds it: a locking read of
// it, a write of it or a guard naming it, there or, in an inner step (a function taking its caller's connection), before
// every call of that step, up to `profondeur` callers up.
bool verrouilleeAvant(const QList<lecture_sources::Source>& sources, const QHash<QString, QList<std::pair<int, int>>>& appels, int si,
                      int jeton, const QString& table, int profondeur)
{
    const lecture_sources::Source& s = sources.at(si);
    const int unite = s.uniteDe.at(jeton);
    const int transaction = s.transaction(unite);
    const int portee = transaction >= 0 ? transaction : s.fonction(unite);
    if (portee < 0)
        return false;
    for (const lecture_sources::Instruction& ins : s.instructions) {
        if (ins.jeton >= jeton || !s.dans(ins.jeton, portee))
            continue;
        const lecture_sources::Sql sql = lecture_sources::lireSql(ins.sql);
        if (sql.table == table && ((sql.verbe == u"SELECT" && sql.verrou) || sql.verbe == u"UPDATE"))
            return true;
    }
    for (const AppelGarde& g : appelsGardes(s))
        if (g.table == table && g.parenthese < jeton && s.dans(g.parenthese, portee))
            return true;
    const lecture_sources::Unite& u = s.unites.at(portee);
    if (u.lambda || u.connexions.isEmpty() || profondeur == 0)
        return false;
    const QList<std::pair<int, int>> lieux = appels.value(u.nom.section(QStringLiteral("::"), -1));
    return !lieux.isEmpty() && std::all_of(lieux.cbegin(), lieux.cend(), [&](const std::pair<int, int>& l) {
        return verrouilleeAvant(sources, appels, l.first, l.second, table, profondeur - 1);
    });
}

// "path:line table" of each plain read of a named record by its key, outside the guarded path: sent outside any
// transaction (base_.requete, lignesSiTableExiste…) in a function that then writes (a write statement, or a
// transaction, in any of its lambdas), or sent inside a transaction with no lock and no guard of that table before
// it (in the step's callers too), when a later write of that transaction stores a column naming the table. The
// record may be deleted between the read and the write. A read whose text is joined at run time (a lock added by
// `+ verrou`) is not told.
QStringList lecturesSimplesAvantEcriture(const QHash<QString, QString>& textes, const Schema& schema)
{
    const QList<lecture_sources::Source> sources = lues(textes);
    // Where each function is called, by its bare name: (source, its '(').
    QHash<QString, QList<std::pair<int, int>>> appels;
    for (int si = 0; si < sources.size(); ++si) {
        const lecture_sources::Source& s = sources.at(si);
        for (int k = 0; k + 1 < s.jetons.size(); ++k)
            if (s.jetons.at(k).genre == lecture_sources::Jeton::Mot && s.jetons.at(k + 1).estSigne(u"(") && s.uniteDe.at(k) >= 0)
                appels[s.jetons.at(k).valeur].append({si, k + 1});
    }
    QStringList r;
    for (int si = 0; si < sources.size(); ++si) {
        const lecture_sources::Source& s = sources.at(si);
        if (s.chemin == sourceDeLaFonction)
            continue;
        QList<lecture_sources::Sql> sqls;
        for (const lecture_sources::Instruction& ins : s.instructions)
            sqls << lecture_sources::lireSql(ins.sql);
        for (qsizetype i = 0; i < s.instructions.size(); ++i) {
            const lecture_sources::Instruction& ins = s.instructions.at(i);
            const lecture_sources::Sql& sql = sqls.at(i);
            const QString& t = sql.table;
            const int fonction = s.fonction(ins.unite);
            if (sql.verbe != u"SELECT" || sql.verrou || ins.dynamique || fonction < 0 || !schema.nommes.contains(t)
                || !(sql.egalees.contains(schema.cles.value(t)) || sql.egalees.contains(QStringLiteral("id"))))
                continue;
            const auto ecrit = [&](const lecture_sources::Sql& e) {
                return e.verbe == u"INSERT" || e.verbe == u"UPDATE" || e.verbe == u"DELETE" || e.verbe == u"REPLACE";
            };
            // A write, or a transaction opened, in function `f` after token `jeton`.
            const auto ecritApres = [&](int f, int jeton) {
                for (qsizetype e = 0; e < s.instructions.size(); ++e)
                    if (s.instructions.at(e).jeton > jeton && ecrit(sqls.at(e)) && s.fonction(s.instructions.at(e).unite) == f)
                        return true;
                for (int k = jeton + 1; k + 1 < s.unites.at(f).fin; ++k)
                    if ((s.jetons.at(k).estMot(u"transaction") || s.jetons.at(k).estMot(u"transactionRejouable")) && s.jetons.at(k + 1).estSigne(u"("))
                        return true;
                return false;
            };
            bool trouvee = false;
            if (ins.envoi == lecture_sources::Envoi::HorsTransaction) {
                trouvee = ecritApres(fonction, ins.jeton);
                // Or a check of its own, called by a function of the same file that then stores a reference to it.
                for (const auto& [source, parenthese] : appels.value(s.unites.at(fonction).nom.section(QStringLiteral("::"), -1))) {
                    if (source != si)
                        continue;
                    const int appelant = s.fonction(s.uniteDe.at(parenthese));
                    if (appelant == fonction)
                        continue;
                    // Unless the caller reads it again behind its guard before it writes: the check then only computes.
                    const QList<AppelGarde> gardes = appelsGardes(s);
                    if (std::any_of(gardes.cbegin(), gardes.cend(), [&](const AppelGarde& g) {
                            return g.table == t && g.parenthese > parenthese && s.fonction(s.uniteDe.at(g.parenthese)) == appelant;
                        }))
                        continue;
                    for (qsizetype e = 0; e < s.instructions.size() && !trouvee; ++e)
                        if (s.instructions.at(e).jeton > parenthese && ecrit(sqls.at(e)) && s.fonction(s.instructions.at(e).unite) == appelant)
                            for (const QString& c : sqls.at(e).colonnes)
                                trouvee = trouvee || schema.nommes.value(t).contains(sqls.at(e).table + u'.' + c);
                }
            } else {
                const int transaction = s.transaction(ins.unite);
                const int portee = transaction >= 0 ? transaction : fonction;
                for (qsizetype e = i + 1; e < s.instructions.size() && !trouvee; ++e)
                    if (ecrit(sqls.at(e)) && s.dans(s.instructions.at(e).jeton, portee))
                        for (const QString& c : sqls.at(e).colonnes)
                            trouvee = trouvee || schema.nommes.value(t).contains(sqls.at(e).table + u'.' + c);
                trouvee = trouvee && !verrouilleeAvant(sources, appels, si, ins.jeton, t, 6);
            }
            if (trouvee)
                r << s.chemin + u':' + QString::number(ins.ligne) + u' ' + t;
        }
    }
    r.sort();
    r.removeDuplicates();
    return r;
}

TEST(SuppressionsReferences, AucuneLectureSimpleDUnEnregistrementNommeAvantSonEcriture)
{
    const Schema schema = lireSchema(tablesDuSchema());
    ASSERT_TRUE(schema.nommes.contains(QStringLiteral("clients"))) << "schéma introuvable";
    const QStringList lectures = lecturesSimplesAvantEcriture(sourcesApp(), schema);
    const QStringList trouvees = lieux(lectures);
    QStringList nouvelles;
    for (const QString& l : lectures)
        if (!lecturesRestantes.contains(lieux({l}).first()))
            nouvelles << l;
    EXPECT_TRUE(nouvelles.isEmpty()) << "lecture(s) simple(s) avant l'écriture :\n" << nouvelles.join(u'\n').toStdString();
    for (const QString& r : lecturesRestantes)
        EXPECT_TRUE(trouvees.contains(r)) << r.toStdString();
    // What the check reads: a plain read before a transaction, not one inside it nor in a function that writes none.
    const QHash<QString, QString> essai{
        {QStringLiteral("x/services/service_x.cpp"),
         QStringLiteral("void a()\n{\n    if (base_.requete(QStringLiteral(\"SELECT 1 FROM \"\n        \"clients WHERE id = :i\"), p).isEmpty())\n"
                        "        throw ErreurMetier(x);\n    transactionRejouable(base_, [&](ConnexionTransaction& cx) { f(cx); });\n}\n"
                        "void b()\n{\n    base_.requete(QStringLiteral(\"SELECT nom FROM clients c WHERE c.id = :i\"), p);\n}\n"
                        "void c()\n{\n    base_.transaction([&](ConnexionTransaction& cx) {\n"
                        "        exigerReference(cx, QStringLiteral(\"clients\"), id, x);\n    });\n}\n")},
        // A check of its own, called before the caller's transaction.
        {QStringLiteral("y/services/service_y.cpp"),
         QStringLiteral("void S::verifier(qint64 id)\n{\n    if (base_.requete(QStringLiteral(\"SELECT id FROM devis WHERE id = :i\"), p).isEmpty())\n"
                        "        throw ErreurMetier(x);\n}\nvoid S::creer(qint64 id)\n{\n    verifier(id);\n"
                        "    transactionRejouable(base_, [&](ConnexionTransaction& cx) {\n"
                        "        cx.executer(QStringLiteral(\"INSERT INTO devis_details (devis_id) VALUES (:i)\"), p);\n    });\n}\n")}};
    EXPECT_EQ(lieux(lecturesSimplesAvantEcriture(essai, schema)).join(u'|').toStdString(),
              "x/services/service_x.cpp clients|y/services/service_y.cpp devis");
}

// The forms the reader must see, each a function of its own in x/services/service_x.cpp, and what it finds there.
struct CasLecture {
    const char* nom;
    const char* source;
    const char* trouvee; // "" for nothing
};

TEST(SuppressionsReferences, LaVerificationLitChaqueFormeDeLecture)
{
    const Schema schema = lireSchema(tablesDuSchema());
    ASSERT_TRUE(schema.nommes.value(QStringLiteral("clients")).contains(QStringLiteral("devis.client_id"))) << "schéma introuvable";
    const CasLecture cas[] = {
        {"lue par une base reçue en paramètre", R"c(void S::f(BaseDonnees& base, qint64 id)
{
    const Lignes l = base.requete(QStringLiteral("SELECT nom FROM clients WHERE id = :i"), {{"i", id}});
    transactionRejouable(base, [&](ConnexionTransaction& cx) { cx.executer(QStringLiteral("INSERT INTO devis (client_id) VALUES (:i)")); });
})c",
         "clients"},
        {"texte rangé dans une variable", R"c(void S::f(qint64 id)
{
    const QString sql = u"SELECT nom FROM clients "_s
                        u"WHERE id = :i"_s;
    if (base_.requete(sql, {{"i", id}}).isEmpty())
        return;
    base_.transaction([&](ConnexionTransaction& cx) { g(cx); });
})c",
         "clients"},
        {"clé après une autre condition", R"c(void S::f(qint64 id)
{
    base_.requete(QLatin1String("SELECT 1 FROM clients WHERE deleted_at IS NULL ") + QLatin1String("AND id = :i"), {{"i", id}});
    base_.executer(QStringLiteral("UPDATE devis SET statut = 'x' WHERE id = :d"));
})c",
         "clients"},
        {"lue dans une lambda, écrite dans une autre", R"c(void S::f(qint64 id)
{
    const auto client = [&] { return base_.requete(QStringLiteral("SELECT nom FROM clients WHERE id = :i"), {{"i", id}}); };
    const auto noter = [&] { base_.executer(QStringLiteral("UPDATE devis SET client_id = :i WHERE id = :d"), p); };
    if (!client().isEmpty())
        noter();
})c",
         "clients"},
        {"lue sans verrou dans la transaction qui la nomme", R"c(void S::f(qint64 id)
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        if (cx.executer(QStringLiteral("SELECT id FROM clients WHERE id = :i"), {{"i", id}}).lignes.isEmpty())
            throw ErreurMetier(x);
        cx.executer(QStringLiteral("INSERT INTO devis (numero, client_id) VALUES (:n, :i)"), p);
    });
})c",
         "clients"},
        {"lue dans la transaction par la base, hors de la transaction", R"c(void S::f(qint64 id)
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes c = base_.requete(QStringLiteral("SELECT id FROM clients WHERE id = :i"), {{"i", id}});
        cx.executer(QStringLiteral("UPDATE devis SET numero = :n WHERE id = :d"), p);
    });
})c",
         "clients"},
        {"une fonction qui prend la connexion de son appelant", R"c(void S::f(ConnexionTransaction& cx, qint64 id)
{
    const Lignes c = cx.executer(QStringLiteral("SELECT * FROM clients WHERE id = :i"), {{"i", id}}).lignes;
    cx.executer(QStringLiteral("UPDATE devis SET client_id = :i WHERE id = :d"), p);
})c",
         "clients"},
        {"verrouillée dans la transaction", R"c(void S::f(qint64 id)
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        cx.executer(QStringLiteral("SELECT id FROM clients WHERE id = :i LOCK IN SHARE MODE"), {{"i", id}});
        cx.executer(QStringLiteral("INSERT INTO devis (client_id) VALUES (:i)"), p);
    });
})c",
         ""},
        {"derrière sa garde", R"c(void S::f(qint64 id)
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        ecrireGarde(cx, QStringLiteral("clients"), id);
        cx.executer(QStringLiteral("SELECT id FROM clients WHERE id = :i"), {{"i", id}});
        cx.executer(QStringLiteral("INSERT INTO devis (client_id) VALUES (:i)"), p);
    });
})c",
         ""},
        {"lue dans la transaction pour une écriture qui ne la nomme pas", R"c(void S::f(qint64 id)
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        cx.executer(QStringLiteral("SELECT nom FROM clients WHERE id = :i"), {{"i", id}});
        cx.executer(QStringLiteral("INSERT INTO devis (numero) VALUES (:n)"), p);
    });
})c",
         ""},
        {"en commentaire", R"c(void S::f(qint64 id)
{
    // base_.requete(QStringLiteral("SELECT nom FROM clients WHERE id = :i"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) { g(cx, id); });
})c",
         ""},
        {"une étape dont chaque appelant a verrouillé l'enregistrement", R"c(void S::etape(ConnexionTransaction& cx, qint64 id)
{
    cx.executer(QStringLiteral("SELECT nom FROM clients WHERE id = :i"), {{"i", id}});
    cx.executer(QStringLiteral("INSERT INTO devis (client_id) VALUES (:i)"), p);
}
void S::a(qint64 id)
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        cx.executer(QStringLiteral("SELECT id FROM clients WHERE id = :i FOR UPDATE"), p);
        etape(cx, id);
    });
})c",
         ""},
        {"une étape dont un appelant n'a rien verrouillé", R"c(void S::etape(ConnexionTransaction& cx, qint64 id)
{
    cx.executer(QStringLiteral("SELECT nom FROM clients WHERE id = :i"), {{"i", id}});
    cx.executer(QStringLiteral("INSERT INTO devis (client_id) VALUES (:i)"), p);
}
void S::a(qint64 id)
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        ecrireGarde(cx, QStringLiteral("clients"), id);
        etape(cx, id);
    });
}
void S::b(qint64 id)
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) { etape(cx, id); });
})c",
         "clients"},
        {"un verrou joint à l'exécution, une sous-requête", R"c(void S::f(qint64 id, bool especes)
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const QString verrou = especes ? QStringLiteral(" FOR UPDATE") : QStringLiteral(" LOCK IN SHARE MODE");
        cx.executer(QStringLiteral("SELECT id FROM clients WHERE id = :i") + verrou, {{"i", id}});
        const QString client = QStringLiteral("(SELECT c.nom FROM clients c WHERE c.id = :i)");
        cx.executer(QStringLiteral("INSERT INTO devis (client_id, nom) VALUES (:i, ") + client + u')', p);
    });
})c",
         ""},
        {"texte rangé dans une constante du fichier", R"c(namespace {
const QString sqlClient = QStringLiteral("SELECT nom FROM clients WHERE id = :i");
}
void S::f(qint64 id)
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        cx.executer(sqlClient, {{"i", id}});
        cx.executer(QStringLiteral("INSERT INTO devis (client_id) VALUES (:i)"), p);
    });
})c",
         "clients"},
        {"deux fonctions d'une classe, la lecture dans celle qui n'écrit pas", R"c(class S {
    void a() { base_.requete(QStringLiteral("SELECT nom FROM clients WHERE id = :i")); }
    void b() { transactionRejouable(base_, [&](ConnexionTransaction& cx) { g(cx); }); }
};)c",
         ""},
    };
    for (const CasLecture& c : cas) {
        const QHash<QString, QString> sources{{QStringLiteral("x/services/service_x.cpp"), QString::fromUtf8(c.source)}};
        const QString attendu = *c.trouvee ? QStringLiteral("x/services/service_x.cpp ") + QString::fromUtf8(c.trouvee) : QString();
        EXPECT_EQ(lieux(lecturesSimplesAvantEcriture(sources, schema)).join(u'|').toStdString(), attendu.toStdString()) << c.nom;
    }
}

TEST(SuppressionsReferences, AucunEffacementDUnEnregistrementNommeHorsDeLaFonction)
{
    const QHash<QString, QString> sources = sourcesApp();
    const Schema schema = lireSchema(tablesDuSchema());
    ASSERT_TRUE(schema.nommes.contains(QStringLiteral("clients"))) << "schéma introuvable";
    QStringList trouvees, nouvelles;
    for (const QString& l : effacementsHorsFonction(sources, schema.nommes)) {
        const QString lieu = l.section(u':', 0, 0) + u' ' + l.section(u' ', 1);
        trouvees << lieu;
        if (!effacementsRestants.contains(lieu))
            nouvelles << l;
    }
    EXPECT_TRUE(nouvelles.isEmpty()) << "effacement(s) hors de supprimerReference :\n" << nouvelles.join(u'\n').toStdString();
    // One that goes leaves the list.
    for (const QString& r : effacementsRestants)
        EXPECT_TRUE(trouvees.contains(r)) << r.toStdString();
    const QStringList dependants = dependantsHorsSchema(sources, schema);
    QStringList inconnus;
    for (const QString& d : dependants)
        if (!dependantsRestants.contains(d))
            inconnus << d;
    EXPECT_TRUE(inconnus.isEmpty()) << "dépendant(s) hors du schéma :\n" << inconnus.join(u'\n').toStdString();
    for (const QString& r : dependantsRestants)
        EXPECT_TRUE(dependants.contains(r)) << r.toStdString();
}

// Every integer `_id` column of the schema names a table it can place, or the schema says it names none.
TEST(SuppressionsReferences, ChaqueColonneQuiNommeUnEnregistrementDitLaquelle)
{
    const QJsonObject tables = tablesDuSchema();
    ASSERT_TRUE(tables.contains(QStringLiteral("clients"))) << "schéma introuvable";
    EXPECT_EQ(lireSchemaNomme(tables).sansCible.join(u'\n').toStdString(), "")
        << "colonne(s) dont le schéma ne dit pas quelle table elles nomment : ajouter « -- nomme `table`.`colonne` `cible` » "
           "après sa table (« rien » pour un nombre qui ne nomme aucune ligne)";
}

TEST(SuppressionsReferences, LaTableNommeeSeLitDuNomDeLaCleOuDeLaDeclaration)
{
    auto colonne = [](const char* nom, const char* type = "BIGINT UNSIGNED NULL") {
        return QJsonObject{{QStringLiteral("nom"), QString::fromUtf8(nom)},
                           {QStringLiteral("ddl"), QStringLiteral("`%1` %2").arg(QString::fromUtf8(nom), QString::fromUtf8(type))}};
    };
    auto table = [](QJsonArray colonnes, const QString& cle = QString()) {
        QJsonArray k;
        if (!cle.isEmpty())
            k.append(QJsonObject{{QStringLiteral("ddl"), cle}});
        return QJsonObject{{QStringLiteral("create"), QStringLiteral("PRIMARY KEY (`id`)")}, {QStringLiteral("colonnes"), colonnes},
                           {QStringLiteral("cles"), k}};
    };
    QJsonObject tables;
    for (const char* t : {"rh_types_absence", "coffres_forts", "sessionventes", "users", "rh_employes"})
        tables.insert(QString::fromUtf8(t), table({colonne("id")}));
    QJsonObject declaree = colonne("serveur_id"), rien = colonne("categorie_tarifaire_client_id"), perdue = colonne("agent_id");
    declaree.insert(QStringLiteral("nomme"), QStringLiteral("users"));
    rien.insert(QStringLiteral("nomme"), QString());
    perdue.insert(QStringLiteral("nomme"), QStringLiteral("agents"));
    tables.insert(QStringLiteral("rh_absences"), table({colonne("id"), colonne("type_absence_id"), colonne("employe_id")}));
    tables.insert(QStringLiteral("ventes"), table({colonne("id"), colonne("coffre_fort_id"), colonne("session_id"), declaree, rien,
                                                   colonne("appareil_id", "VARCHAR(191) NULL"), colonne("caisse_id")},
                                                  QStringLiteral("CONSTRAINT `v` FOREIGN KEY (`caisse_id`) REFERENCES `sessionventes` (`id`)")));
    tables.insert(QStringLiteral("visites"), table({colonne("id"), perdue}));
    const SchemaNomme s = lireSchemaNomme(tables);
    auto nommes = [&](const char* t) {
        QStringList r;
        for (const Dependant& d : s.parTable.value(QString::fromUtf8(t)))
            r << d.cle();
        return r.join(u' ').toStdString();
    };
    EXPECT_EQ(nommes("rh_types_absence"), "rh_absences.type_absence_id"); // the first word plural
    EXPECT_EQ(nommes("coffres_forts"), "ventes.coffre_fort_id");          // each word plural
    EXPECT_EQ(nommes("rh_employes"), "rh_absences.employe_id");           // the module's own
    EXPECT_EQ(nommes("users"), "ventes.serveur_id");                      // declared
    EXPECT_EQ(nommes("sessionventes"), "ventes.caisse_id");               // by its foreign key
    // Neither its name nor a line of the schema gives session_id's table, nor agents a table of the schema.
    EXPECT_EQ(s.sansCible.join(u'|').toStdString(), "ventes.session_id|visites.agent_id (« agents » n'est pas une table)");
}

// A schema of four tables: devis and biens name clients (biens by a declared column), lignes names devis, and
// biens names lieux by a foreign key.
QJsonObject tablesEssai()
{
    QJsonObject tables;
    auto table = [](const QStringList& colonnes, const QString& cle = QString()) {
        QJsonArray c, k;
        for (const QString& n : colonnes)
            c.append(QJsonObject{{QStringLiteral("nom"), n}, {QStringLiteral("ddl"), u'`' + n + QStringLiteral("` BIGINT UNSIGNED NULL")}});
        if (!cle.isEmpty())
            k.append(QJsonObject{{QStringLiteral("ddl"), cle}});
        return QJsonObject{{QStringLiteral("colonnes"), c}, {QStringLiteral("cles"), k}};
    };
    tables.insert(QStringLiteral("clients"), table({QStringLiteral("id")}));
    tables.insert(QStringLiteral("devis"), table({QStringLiteral("id"), QStringLiteral("client_id")}));
    tables.insert(QStringLiteral("lignes"), table({QStringLiteral("id"), QStringLiteral("devis_id")}));
    QJsonObject biens = table({QStringLiteral("id")}, QStringLiteral("CONSTRAINT `b` FOREIGN KEY (`lieu_id`) REFERENCES `lieux` (`id`)"));
    QJsonArray colonnes = biens.value(u"colonnes").toArray();
    colonnes.append(QJsonObject{{QStringLiteral("nom"), QStringLiteral("proprietaire_id")}, {QStringLiteral("nomme"), QStringLiteral("clients")}});
    biens.insert(QStringLiteral("colonnes"), colonnes);
    tables.insert(QStringLiteral("biens"), biens);
    return tables;
}

TEST(SuppressionsReferences, LaVerificationTrouveUnEffacementEtUnDependantInconnu)
{
    const Schema schema = lireSchema(tablesEssai());
    const QHash<QString, QSet<QString>>& nommes = schema.nommes;
    EXPECT_EQ(nommes.value(QStringLiteral("clients")), (QSet<QString>{QStringLiteral("devis.client_id"), QStringLiteral("biens.proprietaire_id")}));
    EXPECT_EQ(nommes.value(QStringLiteral("lieux")), QSet<QString>{QStringLiteral("biens.lieu_id")});
    EXPECT_EQ(nommes.value(QStringLiteral("devis")), QSet<QString>{QStringLiteral("lignes.devis_id")});
    const QHash<QString, QString> sources{
        {sourceDeLaFonction, QStringLiteral("cx.executer(\"DELETE FROM clients WHERE id = :i\");\n")},
        {QStringLiteral("x/services/service_x.cpp"),
         QStringLiteral("void f()\n{\n    cx.executer(QStringLiteral(\"DELETE \"\n                               \"FROM devis WHERE id = :i\"));\n"
                        "    cx.executer(\"DELETE FROM lignes WHERE devis_id = :i\");\n"
                        "    cx.executer(\"DELETE d FROM clients d WHERE d.id = :i\");\n}\n")},
        {QStringLiteral("y/services/service_y.cpp"),
         QStringLiteral("supprimerReference(cx, QStringLiteral(\"clients\"), id, refus, [](const Ligne&, const Dependances& d) {\n"
                        "    d.n(QStringLiteral(\"devis.client_id\")) + d.n(QStringLiteral(\"factures.client_id\"));\n});\n")}};
    EXPECT_EQ(effacementsHorsFonction(sources, nommes).join(u'|').toStdString(),
              "x/services/service_x.cpp:3 devis|x/services/service_x.cpp:6 clients");
    EXPECT_EQ(dependantsHorsSchema(sources, schema).join(u'|').toStdString(), "y/services/service_y.cpp clients factures.client_id");
}

// A function of x/services/service_x.cpp and the deletions found there ("line table", "|" between them).
struct CasEffacement {
    const char* nom;
    const char* source;
    const char* trouves;
};

TEST(SuppressionsReferences, LaVerificationLitChaqueFormeDEffacement)
{
    const Schema schema = lireSchema(tablesEssai());
    const CasEffacement cas[] = {
        {"sommes de littéraux", R"c(void f()
{
    cx.executer(QLatin1String("DELETE ") + QLatin1String("FROM devis WHERE id = :i"), p);
    cx.executer(u"DELETE "_s + u"FROM clients WHERE id = :i"_s, p);
})c",
         "3 devis|4 clients"},
        {"texte brut et variable", R"c(void f()
{
    const QString sql = QStringLiteral(R"x(DELETE
        FROM `devis` WHERE id = :i)x");
    cx.executer(sql, p);
})c",
         "3 devis"},
        {"table nommée à l'exécution", R"c(void f()
{
    cx.executer(QStringLiteral("DELETE FROM %1 WHERE id = :i").arg(table), p);
    cx.executer(QStringLiteral("DELETE FROM ") + nom + QStringLiteral(" WHERE id = :i"), p);
})c",
         "3 *|4 *"},
        {"dans une lambda", R"c(void f()
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const auto effacer = [&] { cx.executer(QStringLiteral("DELETE FROM devis WHERE client_id = :i"), p); };
        effacer();
    });
})c",
         "4 devis"},
        {"les enfants du parent que supprimerReference efface", R"c(void f()
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        supprimerReference(cx, QStringLiteral("clients"), id, refus, [&](const Ligne&, const Dependances&) {
            cx.executer(QStringLiteral("DELETE FROM devis WHERE client_id = :i"), p);
        });
        cx.executer(QStringLiteral("DELETE FROM biens WHERE proprietaire_id = :i"), p);
    });
})c",
         ""},
        {"un enfant par sa propre clé, même à côté du parent", R"c(void f()
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        supprimerReference(cx, QStringLiteral("clients"), id, refus, [](const Ligne&, const Dependances&) {});
        cx.executer(QStringLiteral("DELETE FROM devis WHERE id = :d"), p);
    });
})c",
         "5 devis"},
        {"les enfants dans une autre transaction que le parent", R"c(void f()
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) { cx.executer(QStringLiteral("DELETE FROM devis WHERE client_id = :i"), p); });
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        supprimerReference(cx, QStringLiteral("clients"), id, refus, [](const Ligne&, const Dependances&) {});
    });
})c",
         "3 devis"},
        {"les enfants d'un autre parent", R"c(void f()
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        supprimerReference(cx, QStringLiteral("lieux"), id, refus, [](const Ligne&, const Dependances&) {});
        cx.executer(QStringLiteral("DELETE FROM devis WHERE client_id = :i"), p);
    });
})c",
         "5 devis"},
        {"en commentaire ou dans un message", R"c(void f()
{
    // cx.executer("DELETE FROM devis WHERE id = :i");
    /* DELETE FROM clients */
    throw ErreurMetier(QStringLiteral("Impossible : DELETE FROM devis refusé."));
})c",
         ""},
    };
    for (const CasEffacement& c : cas) {
        const QHash<QString, QString> sources{{QStringLiteral("x/services/service_x.cpp"), QString::fromUtf8(c.source)}};
        QStringList trouves;
        for (const QString& e : effacementsHorsFonction(sources, schema.nommes))
            trouves << e.section(u':', 1);
        EXPECT_EQ(trouves.join(u'|').toStdString(), c.trouves) << c.nom;
    }
}

TEST(SuppressionsReferences, LaVerificationCompareLesDependantsAuSchema)
{
    const Schema schema = lireSchema(tablesEssai());
    const CasEffacement cas[] = {
        {"une colonne qui nomme une autre table", R"c(void f()
{
    supprimerReference(cx, QStringLiteral("clients"), id, refus, [](const Ligne&, const Dependances&) {},
                       Suppression::Definitive, {QStringLiteral("lignes.devis_id")});
})c",
         "clients lignes.devis_id"},
        {"une colonne du schéma qui ne finit pas par _id", R"c(void f()
{
    supprimerReference(cx, QStringLiteral("clients"), id, refus, [](const Ligne&, const Dependances& d) {
        if (d.n(QStringLiteral("biens.proprietaire")) > 0)
            throw ErreurMetier(x);
    });
})c",
         "clients biens.proprietaire"},
        {"une suppression douce qui liste ses dépendants et en oublie un", R"c(void f()
{
    supprimerReference(cx, QStringLiteral("clients"), id, refus, [](const Ligne&, const Dependances& d) {
        if (d.n(QStringLiteral("devis.client_id")) > 0)
            throw ErreurMetier(x);
    }, Suppression::Douce);
})c",
         "clients manque biens.proprietaire_id"},
        {"une suppression douce qui les compte tous", R"c(void f()
{
    supprimerReference(cx, QStringLiteral("clients"), id, refus, [](const Ligne&, const Dependances& d) {
        if (d.n(QStringLiteral("devis.client_id")) > 0 || d.restants() > 0)
            throw ErreurMetier(x);
    }, Suppression::Douce);
})c",
         ""},
        {"une liste d'usages déclarée avant l'appel", R"c(void f()
{
    const QList<QPair<QStringList, const char*>> usages{{{QStringLiteral("devis.client_id"), QStringLiteral("factures.client_id")}, "devis"}};
    const UtilisateurActuel u = exigerDroit(QStringLiteral("clients.delete"));
    supprimerReference(cx, QStringLiteral("clients"), id, refus, [&](const Ligne&, const Dependances& d) {
        for (const auto& x : usages)
            for (const QString& c : x.first)
                if (d.n(c) > 0 && u.id)
                    throw ErreurMetier(x);
    });
})c",
         "clients factures.client_id"},
        {"une suppression définitive qui choisit son message", R"c(void f()
{
    supprimerReference(cx, QStringLiteral("clients"), id, refus, [](const Ligne&, const Dependances& d) {
        if (d.n(QStringLiteral("devis.client_id")) > 0)
            throw ErreurMetier(x);
    });
})c",
         ""},
    };
    for (const CasEffacement& c : cas) {
        const QHash<QString, QString> sources{{QStringLiteral("x/services/service_x.cpp"), QString::fromUtf8(c.source)}};
        QStringList trouves;
        for (const QString& e : dependantsHorsSchema(sources, schema))
            trouves << e.section(u' ', 1);
        EXPECT_EQ(trouves.join(u'|').toStdString(), c.trouves) << c.nom;
    }
}

// What the reader makes of a source's literals: each Texte token, in order ("|" between them).
TEST(LecteurDeSources, LesLitterauxSeJoignentCommeLeCompilateurLesJoint)
{
    const struct {
        const char* source;
        const char* textes;
    } cas[] = {
        {R"c(QString::fromUtf8("a" "b"); QLatin1String("c") + QLatin1String("d");)c", "ab|cd"},
        {R"c(u"a"_s + u"b"_s; "e" /* "x" */ "f";)c", "ab|ef"},
        {R"c(QStringLiteral("a") + nom + QStringLiteral("b"); QStringLiteral("c").arg(x) + QStringLiteral("d");)c", "a|b|c|d"},
        {"R\"x(a \"b\" )x\"; u8R\"(c)\";", "a \"b\" |c"},
        {R"c(const QChar q = '"'; int n = 1'000; f("y"); // "z"
)c", "y"},
        {"#define X \"z\" \\\n  \"w\"\ng(\"v\");", "v"},
        {R"c(f("a\"b", "c\\");)c", "a\"b|c\\"},
    };
    for (const auto& c : cas) {
        QStringList textes;
        for (const lecture_sources::Jeton& j : lecture_sources::jetons(QString::fromUtf8(c.source)))
            if (j.genre == lecture_sources::Jeton::Texte)
                textes << j.valeur;
        EXPECT_EQ(textes.join(u'|').toStdString(), c.textes) << c.source;
    }
}

// Each statement with the unit that holds it, the call that sends it and how.
TEST(LecteurDeSources, ChaqueInstructionASonUniteEtSonEnvoi)
{
    const lecture_sources::Source s = lecture_sources::lire(QStringLiteral("x.cpp"), QStringLiteral(R"c(S::S(BaseDonnees& b) : base_(b), n_{1}
{
}
void S::f(const QStringList& l = {})
{
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        cx.executer(QStringLiteral("UPDATE t SET a = 1 "
                                   "WHERE id = :i"));
        base_.requete(QStringLiteral("SELECT 1 FROM t"));
        const QString sql = QStringLiteral("DELETE FROM t WHERE id = :i");
        cx.executerEnSuite({{sql, {}}});
        const bool present = existe(base_, QStringLiteral("SELECT 3 FROM t"), 1);
    });
    const auto lire = [this] { return base_.requete(QStringLiteral("SELECT 2 FROM t")); };
}
class C {
    void g(ConnexionTransaction& c) { c.executer(QStringLiteral("INSERT INTO t (a) VALUES (1)")); }
};
)c"));
    QStringList lues;
    for (const lecture_sources::Instruction& i : s.instructions) {
        const lecture_sources::Unite& u = s.unites.at(i.unite);
        lues << QString::number(i.ligne) + u' ' + u.nom + (u.lambda ? QStringLiteral(" lambda(") + u.appel + u')' : QString()) + u' '
                    + i.appel + (i.envoi == lecture_sources::Envoi::Transaction ? QStringLiteral(" transaction") : QStringLiteral(" hors"));
    }
    EXPECT_EQ(lues.join(u'|').toStdString(),
              "7 S::f lambda(transactionRejouable) executer transaction|9 S::f lambda(transactionRejouable) requete hors|"
              "10 S::f lambda(transactionRejouable) executerEnSuite transaction|12 S::f lambda(transactionRejouable) existe hors|"
              "14 S::f lambda() requete hors|17 g executer transaction");
    EXPECT_EQ(lecture_sources::lireSql(s.instructions.at(0).sql).egalees, QStringList{QStringLiteral("id")});
}

} // namespace
