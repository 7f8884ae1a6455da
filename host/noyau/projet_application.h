#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What the UI engine is started on: the folder of the application (relative
// to the program's folder), its asset folder and library, the entry point and
// the entry arguments (UTF-8).
struct ProjetApplication {
    explicit ProjetApplication(const std::filesystem::path& dossier)
        : dossierAssets(dossier / "assets"), bibliotheque(dossier / "app") {}

    std::filesystem::path dossierAssets;
    // Without prefix and suffix: the engine adds the system's own.
    std::filesystem::path bibliotheque;
    // Empty: the engine's default entry.
    std::string pointEntree;
    std::vector<std::string> argumentsEntree;
};
