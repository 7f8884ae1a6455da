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

// A record that others name goes through supprimerReference, which writes its guard and counts its dependents: no
// other code sets a row's deleted_at or deletes its row, and the dependants a deletion reads are the schema's.
namespace {

const QString sourceDeLaFonction = QStringLiteral("core/donnees/references.cpp");

// "path:line" of each soft deletion outside the one function, sources by their path under app/.
QStringList suppressionsHorsFonction(const QHash<QString, QString>& sources)
{
    static const QRegularExpression douce(QStringLiteral("\\bSET\\b(?:[^;\"]|\"\\s*\")*?\\bdeleted_at\\s*=(?!\\s*NULL\\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList r;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        if (it.key() == sourceDeLaFonction)
            continue;
        for (auto m = douce.globalMatch(it.value()); m.hasNext();) {
            const qsizetype debut = m.next().capturedStart();
            r << it.key() + u':' + QString::number(it.value().left(debut).count(u'\n') + 1);
        }
    }
    r.sort();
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
    // The open sales (carts, orders) a workstation drops: their guard is the sale's own ("vente"), not yet this one.
    const QStringList restantes{QStringLiteral("sales/services/service_ventes_directes_lignes.cpp")};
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
        {QStringLiteral("y/services/service_y.cpp"), QStringLiteral("q(\"UPDATE y SET deleted_at=:d WHERE id = :i\");\n")}};
    EXPECT_EQ(suppressionsHorsFonction(sources).join(u' ').toStdString(), "x/services/service_x.cpp:3 y/services/service_y.cpp:1");
}

// The schema as the deletions read it: for each table, the "table.colonne" naming its rows.
QHash<QString, QSet<QString>> nommesParTable(const QJsonObject& tables)
{
    static const QRegularExpression cle(QStringLiteral(R"(FOREIGN KEY \(`(\w+)`\) REFERENCES `(\w+)`)"));
    QHash<QString, QSet<QString>> r;
    for (auto t = tables.begin(); t != tables.end(); ++t) {
        for (const QJsonValue& v : t.value().toObject().value(u"colonnes").toArray()) {
            const QString nom = v.toObject().value(u"nom").toString();
            QString cible = v.toObject().value(u"nomme").toString();
            const QString p = t.key().section(u'_', 0, 0) + u'_', x = nom.chopped(3);
            QStringList candidates;
            if (p.size() == 3)
                candidates << p + x + u's' << p + x;
            candidates << x + u's' << x << p + x + u's' << p + x;
            candidates.removeAll(t.key());
            if (cible.isEmpty() && nom.endsWith(QLatin1String("_id")))
                for (const QString& c : candidates)
                    if (cible.isEmpty() && tables.contains(c))
                        cible = c;
            if (!cible.isEmpty())
                r[cible].insert(t.key() + u'.' + nom);
        }
        for (const QJsonValue& v : t.value().toObject().value(u"cles").toArray())
            if (const auto m = cle.match(v.toObject().value(u"ddl").toString()); m.hasMatch())
                r[m.captured(2)].insert(t.key() + u'.' + m.captured(1));
    }
    return r;
}

QJsonObject tablesDuSchema()
{
    QFile f(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../assets/schema_reference.json"));
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object().value(u"tables").toObject() : QJsonObject();
}

// A source's SQL texts, adjacent literals joined ("a" "b" reads "ab"), its lines kept.
QString textesSql(const QString& source)
{
    static const QRegularExpression jonction(QStringLiteral("\"\\s*\"|\"\\)\\s*\\+\\s*QStringLiteral\\(\""));
    QString r;
    qsizetype depuis = 0;
    for (auto m = jonction.globalMatch(source); m.hasNext();) {
        const QRegularExpressionMatch j = m.next();
        r += source.mid(depuis, j.capturedStart() - depuis) + QString(j.captured().count(u'\n'), u'\n');
        depuis = j.capturedEnd();
    }
    return r + source.mid(depuis);
}

// "path:line table" of each hard deletion of a table that others name, outside the one function.
QStringList effacementsHorsFonction(const QHash<QString, QString>& sources, const QHash<QString, QSet<QString>>& nommes)
{
    static const QRegularExpression effacement(QStringLiteral("\\bDELETE\\s+(?:\\w+\\s+)?FROM\\s+`?(\\w+)`?"),
                                               QRegularExpression::CaseInsensitiveOption);
    QStringList r;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        if (it.key() == sourceDeLaFonction)
            continue;
        const QString texte = textesSql(it.value());
        for (auto m = effacement.globalMatch(texte); m.hasNext();) {
            const QRegularExpressionMatch e = m.next();
            if (nommes.contains(e.captured(1)))
                r << it.key() + u':' + QString::number(texte.left(e.capturedStart()).count(u'\n') + 1) + u' ' + e.captured(1);
        }
    }
    r.sort();
    return r;
}

// Each "table.colonne_id" a deletion's check names that does not name a record in the schema.
QStringList dependantsHorsSchema(const QHash<QString, QString>& sources, const QHash<QString, QSet<QString>>& nommes)
{
    static const QRegularExpression nomme(QStringLiteral(R"x(QStringLiteral\("([a-z_]+)\.([A-Za-z_]+_id)"\))x"));
    QSet<QString> connus;
    for (const QSet<QString>& s : nommes)
        connus.unite(s);
    QStringList r;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        if (!it.value().contains(QLatin1String("supprimerReference(")))
            continue;
        for (auto m = nomme.globalMatch(it.value()); m.hasNext();) {
            const QRegularExpressionMatch n = m.next();
            const QString cle = n.captured(1) + u'.' + n.captured(2);
            if (!connus.contains(cle))
                r << it.key() + u' ' + cle;
        }
    }
    r.sort();
    return r;
}

// "path table" of each plain read of a named record by its key (base_.requete, no guard, no lock) in a function that
// then writes in a transaction: the record may be deleted between the read and the write.
QStringList lecturesSimplesAvantEcriture(const QHash<QString, QString>& sources, const QHash<QString, QSet<QString>>& nommes)
{
    static const QRegularExpression fin(QStringLiteral("\n\\}\n"));
    static const QRegularExpression transaction(QStringLiteral("\\btransactionRejouable\\s*\\(|\\bbase_\\.transaction\\s*\\("));
    static const QRegularExpression lecture(
        QStringLiteral("\\bbase_\\.requete\\(QStringLiteral\\(\"SELECT\\s[^\"]*?\\bFROM\\s+`?(\\w+)`?(?:\\s+\\w+)?\\s+WHERE\\s+"
                       "(?:\\w+\\.)?(?:id|idFour)\\s*=\\s*:\\w+"));
    QStringList r;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it)
        for (const QString& fonction : textesSql(it.value()).split(fin))
            if (transaction.match(fonction).hasMatch())
                for (auto m = lecture.globalMatch(fonction); m.hasNext();)
                    if (const QString table = m.next().captured(1); nommes.contains(table))
                        r << it.key() + u' ' + table;
    r.sort();
    return r;
}

TEST(SuppressionsReferences, AucuneLectureSimpleDUnEnregistrementNommeAvantSonEcriture)
{
    const QHash<QString, QSet<QString>> nommes = nommesParTable(tablesDuSchema());
    ASSERT_TRUE(nommes.contains(QStringLiteral("clients"))) << "schéma introuvable";
    // Not yet read behind their guard.
    const QStringList restantes{};
    const QStringList trouvees = lecturesSimplesAvantEcriture(sourcesApp(), nommes);
    QStringList nouvelles;
    for (const QString& l : trouvees)
        if (!restantes.contains(l))
            nouvelles << l;
    EXPECT_TRUE(nouvelles.isEmpty()) << "lecture(s) simple(s) avant l'écriture :\n" << nouvelles.join(u'\n').toStdString();
    for (const QString& r : restantes)
        EXPECT_TRUE(trouvees.contains(r)) << r.toStdString();
    // What the check reads: a plain read before a transaction, not one inside it nor in a function that writes none.
    const QHash<QString, QString> essai{
        {QStringLiteral("x/services/service_x.cpp"),
         QStringLiteral("void a()\n{\n    if (base_.requete(QStringLiteral(\"SELECT 1 FROM \"\n        \"clients WHERE id = :i\"), p).isEmpty())\n"
                        "        throw ErreurMetier(x);\n    transactionRejouable(base_, [&](ConnexionTransaction& cx) { f(cx); });\n}\n"
                        "void b()\n{\n    base_.requete(QStringLiteral(\"SELECT nom FROM clients c WHERE c.id = :i\"), p);\n}\n"
                        "void c()\n{\n    base_.transaction([&](ConnexionTransaction& cx) {\n"
                        "        exigerReference(cx, QStringLiteral(\"clients\"), id, x);\n    });\n}\n")}};
    EXPECT_EQ(lecturesSimplesAvantEcriture(essai, nommes).join(u'|').toStdString(), "x/services/service_x.cpp clients");
}

TEST(SuppressionsReferences, AucunEffacementDUnEnregistrementNommeHorsDeLaFonction)
{
    const QHash<QString, QString> sources = sourcesApp();
    const QHash<QString, QSet<QString>> nommes = nommesParTable(tablesDuSchema());
    ASSERT_TRUE(nommes.contains(QStringLiteral("clients"))) << "schéma introuvable";
    // Not yet through the one function: the open sales and lines a workstation drops (their guard is the sale's own),
    // rows that go with a parent (a note's purchases, a count's lines, a room with its property's rates), and records of
    // the HR, real-estate and restaurant modules deleted with their own checks.
    const QStringList restantes{};
    QStringList trouvees, nouvelles;
    for (const QString& l : effacementsHorsFonction(sources, nommes)) {
        const QString lieu = l.section(u':', 0, 0) + u' ' + l.section(u' ', 1);
        trouvees << lieu;
        if (!restantes.contains(lieu))
            nouvelles << l;
    }
    EXPECT_TRUE(nouvelles.isEmpty()) << "effacement(s) hors de supprimerReference :\n" << nouvelles.join(u'\n').toStdString();
    // One that goes leaves the list.
    for (const QString& r : restantes)
        EXPECT_TRUE(trouvees.contains(r)) << r.toStdString();
    EXPECT_TRUE(dependantsHorsSchema(sources, nommes).isEmpty())
        << "dépendant(s) absent(s) du schéma :\n" << dependantsHorsSchema(sources, nommes).join(u'\n').toStdString();
}

TEST(SuppressionsReferences, LaVerificationTrouveUnEffacementEtUnDependantInconnu)
{
    QJsonObject tables;
    auto table = [](const QStringList& colonnes, const QString& cle = QString()) {
        QJsonArray c, k;
        for (const QString& n : colonnes)
            c.append(QJsonObject{{QStringLiteral("nom"), n}});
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
    const QHash<QString, QSet<QString>> nommes = nommesParTable(tables);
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
    EXPECT_EQ(dependantsHorsSchema(sources, nommes).join(u'|').toStdString(), "y/services/service_y.cpp factures.client_id");
}

} // namespace
