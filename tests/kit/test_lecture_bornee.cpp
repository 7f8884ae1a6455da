// What an import reader builds stays bounded: each case runs in a child
// process (its own peak memory) capped at 2 Go, and must be refused with its
// message before that child's resident memory passes 400 Mo.
#include "kit/documents/archive_zip.h"
#include "kit/documents/classeur_xlsx.h"
#include "kit/documents/lecture_tableur.h"

#include "core/donnees/erreur_metier.h"
#include "support/base_test.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

// A sanitizer reserves terabytes of address space and doubles what is
// resident: neither the address-space limit nor the memory ceiling holds there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sousSanitizer = true;
#else
constexpr bool sousSanitizer = false;
#endif
constexpr long plafondKo = sousSanitizer ? 4096L * 1024 : 400 * 1024;

struct Issue {
    QString message;
    long memoireKo = 0;
};

// Runs `action` in a child; its message (or "aucun refus") comes back through a pipe.
Issue dansUnEnfant(const std::function<void()>& action)
{
    int tube[2];
    if (pipe(tube) != 0)
        return {QStringLiteral("pipe impossible")};
    const pid_t pid = fork();
    if (pid == 0) {
        close(tube[0]);
        const rlimit limite{2048ul * 1024 * 1024, 2048ul * 1024 * 1024};
        if (!sousSanitizer)
            setrlimit(RLIMIT_AS, &limite);
        QByteArray message = "aucun refus";
        try {
            action();
        } catch (const ErreurMetier& e) {
            message = e.message().toUtf8();
        } catch (const std::exception& e) {
            message = QByteArray("autre : ") + e.what();
        }
        (void)!write(tube[1], message.constData(), size_t(message.size()));
        _exit(0);
    }
    close(tube[1]);
    QByteArray recu;
    char tampon[512];
    for (ssize_t n; (n = read(tube[0], tampon, sizeof tampon)) > 0;)
        recu.append(tampon, n);
    close(tube[0]);
    int etat = 0;
    rusage usage{};
    wait4(pid, &etat, 0, &usage);
    if (!WIFEXITED(etat))
        recu = "enfant arrêté par le signal " + QByteArray::number(WTERMSIG(etat));
    return {QString::fromUtf8(recu), usage.ru_maxrss};
}

QByteArray classeur(const QByteArray& feuille, const QByteArray& partages = {})
{
    EcritureZip zip;
    if (!partages.isEmpty())
        zip.ajouter(QStringLiteral("xl/sharedStrings.xml"), partages);
    zip.ajouter(QStringLiteral("xl/worksheets/sheet1.xml"),
                "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + feuille
                    + "</sheetData></worksheet>");
    return zip.terminer();
}

} // namespace

TEST(LectureBornee, XlsxAvecDesMilliersDeColonnesDEntete)
{
    // 10 000 header columns and 20 000 rows of one cell: under 200 Ko compressed.
    QByteArray feuille = "<row>";
    for (int i = 0; i < 10000; ++i)
        feuille += "<c t=\"inlineStr\"><is><t>c" + QByteArray::number(i) + "</t></is></c>";
    feuille += "</row>";
    for (int i = 0; i < 20000; ++i)
        feuille += "<row><c><v>1</v></c></row>";
    const QByteArray xlsx = classeur(feuille);
    EXPECT_LT(xlsx.size(), 200 * 1024);
    const Issue r = dansUnEnfant([&] { lireFichierImport(xlsx, QStringLiteral("large.xlsx")); });
    EXPECT_EQ(r.message, QStringLiteral("Fichier refusé : plus de %L1 cellules.").arg(cellulesMaxImport));
    EXPECT_LT(r.memoireKo, plafondKo);
}

TEST(LectureBornee, XlsxAvecUnTextePartageEnorme)
{
    // 150 Mo of one text; the part is freed here before the child starts.
    const QByteArray xlsx =
        classeur("<row><c t=\"s\"><v>0</v></c></row>", "<sst><si><t>" + QByteArray(150 * 1024 * 1024, 'a') + "</t></si></sst>");
    const Issue r = dansUnEnfant([&] { lireFichierImport(xlsx, QStringLiteral("texte.xlsx")); });
    EXPECT_EQ(r.message, QStringLiteral("Fichier Excel refusé : un texte du classeur dépasse 1 Mo."));
    EXPECT_LT(r.memoireKo, plafondKo);
}

TEST(LectureBornee, CsvDeDizainesDeMillionsDeCellules)
{
    // Built in the child: 60 million empty cells in 60 Mo.
    const Issue r = dansUnEnfant([] { lireFichierImport(QByteArray(60 * 1024 * 1024, ';'), QStringLiteral("vide.csv")); });
    EXPECT_EQ(r.message, QStringLiteral("Fichier refusé : plus de %L1 cellules.").arg(cellulesMaxImport));
    EXPECT_LT(r.memoireKo, plafondKo);
}
