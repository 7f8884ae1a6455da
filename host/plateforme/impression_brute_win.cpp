/*
 * Prints raw bytes from a detached thread while the caller waits for a limited time. The two share
 * a job record and an event through shared pointers, so both remain valid for the thread after the
 * caller has given up. The thread fills in the record before setting the event, and the caller
 * reads it only after the wait succeeds.
 */
#include "plateforme/impression_brute_win.h"

#include <winspool.h>

#include <memory>
#include <thread>

namespace {

// Gives the system's text without its trailing line break, or the bare number, such as "erreur
// 1722", when there is no text.
std::wstring messageSysteme(DWORD code)
{
    wchar_t* texte = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&texte), 0, nullptr);
    std::wstring m = texte ? texte : L"";
    // The system allocated this buffer, so it is freed once copied; LocalFree accepts null.
    LocalFree(texte);
    while (!m.empty() && (m.back() == L'\n' || m.back() == L'\r' || m.back() == L' '))
        m.pop_back();
    return m.empty() ? L"erreur " + std::to_wstring(code) : m;
}

struct Travail {
    std::wstring imprimante;
    std::string octets;
    bool ok = false;
    std::wstring erreur;
};

// Each step that succeeded is ended in reverse order, and the error code is read before those
// closing calls can replace it.
void envoyer(Travail& t)
{
    HANDLE h = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(t.imprimante.c_str()), &h, nullptr)) {
        t.erreur = messageSysteme(GetLastError());
        return;
    }
    DOC_INFO_1W doc{};
    doc.pDocName = const_cast<LPWSTR>(L"Corvelle tiroir");
    doc.pDatatype = const_cast<LPWSTR>(L"RAW");
    if (StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&doc)) != 0) {
        if (StartPagePrinter(h)) {
            DWORD ecrits = 0;
            // Success needs the full count: a write that took only part of the bytes is a failure.
            t.ok = WritePrinter(h, const_cast<char*>(t.octets.data()), DWORD(t.octets.size()), &ecrits)
                   && ecrits == t.octets.size();
            if (!t.ok)
                t.erreur = messageSysteme(GetLastError());
            EndPagePrinter(h);
        } else {
            t.erreur = messageSysteme(GetLastError());
        }
        EndDocPrinter(h);
    } else {
        t.erreur = messageSysteme(GetLastError());
    }
    ClosePrinter(h);
}

} // namespace

bool envoyerImpressionBruteWin32(const std::wstring& imprimante, const std::string& octets, DWORD delaiMs,
                                 std::wstring& erreur)
{
    // The spooler can hang on a network printer: the job runs on its own
    // thread, which is left to finish on its own when the limit passes.
    auto travail = std::make_shared<Travail>();
    // The thread works on copies, since the caller's strings may be gone before it ends.
    travail->imprimante = imprimante;
    travail->octets = octets;
    // The event is closed by whichever of the two lets go of it last.
    std::shared_ptr<void> fin(CreateEventW(nullptr, TRUE, FALSE, nullptr), CloseHandle);
    if (!fin.get()) {
        erreur = messageSysteme(GetLastError());
        return false;
    }
    std::thread([travail, fin] {
        envoyer(*travail);
        SetEvent(fin.get());
    }).detach();
    // A timeout does not cancel the job: the printer may still produce it after false is returned.
    if (WaitForSingleObject(fin.get(), delaiMs) != WAIT_OBJECT_0) {
        erreur = L"délai dépassé";
        return false;
    }
    erreur = travail->erreur;
    return travail->ok;
}
