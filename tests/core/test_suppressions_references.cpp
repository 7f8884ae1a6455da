#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

// A record that others name goes through supprimerReference, which writes its guard and counts its dependents: no
// other code sets a row's deleted_at.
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
    const QStringList restantes{QStringLiteral("restaurant/services/service_caisse_resto_precommandes.cpp"),
                                QStringLiteral("sales/services/service_ventes_directes_lignes.cpp"),
                                QStringLiteral("till/services/service_panier_caisse.cpp")};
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

} // namespace
