#pragma once

#include <windows.h>

#include <string>

// Sends `octets` to the printer as one RAW document of one page through the
// print spooler, with a time limit on the whole job. True when the spooler
// took every byte; otherwise false and `erreur` holds the system's message.
bool envoyerImpressionBruteWin32(const std::wstring& imprimante, const std::string& octets, DWORD delaiMs,
                                 std::wstring& erreur);
