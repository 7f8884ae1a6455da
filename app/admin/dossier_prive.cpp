/*
 * Creates a folder and then restricts it to the current user, with one implementation of
 * restreindre() for Windows and one for Unix. preparerDossierPrive() turns a failure of either
 * step into a message.
 */
#include "admin/dossier_prive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#include <aclapi.h>
#include <string>
#include <vector>
#else
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
// One entry, full control for the user running the program; inheritance cut.
bool restreindre(const QString& dossier)
{
    HANDLE jeton = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &jeton))
        return false;
    DWORD taille = 0;
    // The first call only reports the size needed; the second fills the buffer. The SID used below
    // points into `tampon`, so the buffer must outlive the building of the list.
    GetTokenInformation(jeton, TokenUser, nullptr, 0, &taille);
    std::vector<BYTE> tampon(taille);
    const bool lu = taille > 0 && GetTokenInformation(jeton, TokenUser, tampon.data(), taille, &taille);
    CloseHandle(jeton);
    if (!lu)
        return false;
    EXPLICIT_ACCESSW acces{};
    acces.grfAccessPermissions = GENERIC_ALL;
    acces.grfAccessMode = SET_ACCESS;
    // Files and subfolders created inside inherit the entry.
    acces.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    acces.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    acces.Trustee.TrusteeType = TRUSTEE_IS_USER;
    acces.Trustee.ptstrName = static_cast<LPWSTR>(reinterpret_cast<TOKEN_USER*>(tampon.data())->User.Sid);
    PACL liste = nullptr;
    if (SetEntriesInAclW(1, &acces, nullptr, &liste) != ERROR_SUCCESS)
        return false;
    std::wstring chemin = QDir::toNativeSeparators(QFileInfo(dossier).absoluteFilePath()).toStdWString();
    const DWORD r = SetNamedSecurityInfoW(chemin.data(), SE_FILE_OBJECT,
                                          DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                          nullptr, liste, nullptr);
    LocalFree(liste);
    return r == ERROR_SUCCESS;
}
#else
bool restreindre(const QString& dossier)
{
    if (!QFile::setPermissions(dossier, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return false;
    // Read back after the change: a file system that ignores modes could still show 0750, and a
    // privileged process can change a folder it does not own. Both cases return false.
    const QFileInfo fi(dossier);
    constexpr auto autres = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return fi.ownerId() == ::getuid() && !(fi.permissions() & autres);
}
#endif

} // namespace

QString preparerDossierPrive(const QString& dossier)
{
    const QString natif = QDir::toNativeSeparators(dossier);
    // mkpath() also succeeds on an existing folder, so that one is restricted again on each call.
    if (!QDir().mkpath(dossier))
        return QStringLiteral("Impossible de créer le dossier : ") + natif;
    if (!restreindre(dossier))
        return QStringLiteral("Le dossier de stockage ne peut pas être réservé à votre compte : ") + natif;
    return {};
}
