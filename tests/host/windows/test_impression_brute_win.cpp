/*
 * Sends a few raw bytes through the Windows spooler and checks both outcomes. The failing case
 * names a printer that does not exist and expects a system message. The other creates a temporary
 * printer whose port is a file, sends the bytes, removes the printer and compares the file with
 * what was sent. That case needs the right to add printers and drivers.
 */
#include "plateforme/impression_brute_win.h"

#include <gtest/gtest.h>

#include <winspool.h>

#include <string>

namespace {

// The length is given because the third byte is zero: built from the literal alone, the string
// would stop after two bytes.
const std::string impulsion("\x1b\x70\x00\x19\xfa", 5);

// A missing printer fails at once with the system's own message, not as a time-out.
TEST(ImpressionBruteWin, ImprimanteAbsenteRefuseeAvecLeMessageDuSysteme)
{
    std::wstring erreur;
    EXPECT_FALSE(envoyerImpressionBruteWin32(L"Imprimante absente du poste", impulsion, 5000, erreur));
    EXPECT_FALSE(erreur.empty());
    EXPECT_NE(erreur, L"délai dépassé");
}

// A printer on a file port: the spooler writes the job's bytes as they were sent.
TEST(ImpressionBruteWin, TravailVersUnPortFichier)
{
    wchar_t dossier[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, dossier), 0u);
    const std::wstring chemin = std::wstring(dossier) + L"corvelle_tiroir.bin";
    // Removes the output of an earlier run, so the bytes read at the end come from this job.
    DeleteFileW(chemin.c_str());
    DRIVER_INFO_3W pilote{};
    pilote.cVersion = 3;
    pilote.pName = const_cast<LPWSTR>(L"Wine PostScript Driver");
    pilote.pEnvironment = const_cast<LPWSTR>(L"Windows x64");
    pilote.pDriverPath = const_cast<LPWSTR>(L"wineps.drv");
    pilote.pDataFile = const_cast<LPWSTR>(L"wineps.drv");
    pilote.pConfigFile = const_cast<LPWSTR>(L"wineps.drv");
    // The result is not asserted; it is kept only to explain a later failure of AddPrinterW.
    const BOOL piloteAjoute = AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&pilote), APD_COPY_NEW_FILES);
    // Read at once, before another call can replace the error.
    const DWORD erreurPilote = GetLastError();
    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<LPWSTR>(L"Corvelle essai tiroir");
    // A run stopped half-way may have left its printer in the prefix.
    PRINTER_DEFAULTSW droits{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (HANDLE ancienne = nullptr; OpenPrinterW(info.pPrinterName, &ancienne, &droits)) {
        DeletePrinter(ancienne);
        ClosePrinter(ancienne);
    }
    // A file path used as the port name makes the spooler write the job to that file.
    info.pPortName = const_cast<LPWSTR>(chemin.c_str());
    info.pDriverName = pilote.pName;
    info.pPrintProcessor = const_cast<LPWSTR>(L"WinPrint");
    info.pDatatype = const_cast<LPWSTR>(L"RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(h, nullptr) << "pilote " << piloteAjoute << "/" << erreurPilote << ", imprimante " << GetLastError();
    std::wstring erreur;
    const bool ok = envoyerImpressionBruteWin32(info.pPrinterName, impulsion, 10000, erreur);
    // The printer is removed before the result is asserted, because a failed ASSERT leaves the
    // test immediately.
    DeletePrinter(h);
    ClosePrinter(h);
    ASSERT_TRUE(ok) << std::string(erreur.begin(), erreur.end());
    HANDLE f = CreateFileW(chemin.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    // Larger than the five bytes expected, so extra output would be seen as well.
    char lu[64];
    DWORD n = 0;
    ReadFile(f, lu, sizeof lu, &n, nullptr);
    CloseHandle(f);
    DeleteFileW(chemin.c_str());
    EXPECT_EQ(std::string(lu, n), impulsion);
}

} // namespace
