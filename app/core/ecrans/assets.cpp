/*
 * Finds the folder that holds the assets and builds paths inside it. The environment variable
 * wins; otherwise the folder of the binary containing this code is compared with the program's own
 * folder to tell a separate library from code linked into the program.
 */
#include "core/ecrans/assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

QString dossierDeCeCode()
{
#ifdef Q_OS_WIN
    HMODULE module = nullptr;
    // The function's own address identifies the module that contains it, and the unchanged
    // reference count means there is no handle to release.
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(&dossierDeCeCode), &module)) {
        wchar_t chemin[MAX_PATH];
        const DWORD n = GetModuleFileNameW(module, chemin, MAX_PATH);
        // A result of MAX_PATH means the path was truncated, so it is treated as not found.
        if (n > 0 && n < MAX_PATH)
            return QFileInfo(QString::fromWCharArray(chemin, int(n))).absolutePath();
    }
#else
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&dossierDeCeCode), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
    return {};
}

} // namespace

QString dossierData()
{
    const QString env = qEnvironmentVariable("CORVELLE_DATA_DIR");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    // Inside the application library: its own folder. Linked into a program
    // (tools, tests): the data/ folder next to that program.
    const QString ici = dossierDeCeCode();
    if (QCoreApplication::instance()) {
        const QString programme = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
        // Canonical paths resolve symbolic links, so two spellings of one folder compare equal.
        if (ici.isEmpty() || QFileInfo(ici).canonicalFilePath() == QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath())
            return programme;
        return ici;
    }
    if (!ici.isEmpty())
        return ici;
    return QDir::current().filePath(QStringLiteral("data"));
}

QString cheminAsset(const QString& relatif)
{
    return QDir(dossierData()).filePath(relatif);
}
