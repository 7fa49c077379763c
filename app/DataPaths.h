// Where the game finds its packs and where it keeps its own files (score,
// screenshots, settings). Pure rules over the inputs below, so every platform
// and the tests share them; the inputs come from the environment
// (FileLocationsFromEnvironment) or from a test.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace torivela {

inline constexpr std::array<const char*, 3> PackFileNames = {"Data.tpf", "Script.tpf", "Bgm.tpf"};

struct FileLocations {
    std::string dataDirOption;    // --data-dir, or empty
    std::string home;             // $HOME
    std::string xdgDataHome;      // as set in the environment; empty when unset
    std::string xdgDataDirs;      // colon-separated; empty when unset
    std::string xdgConfigHome;    // empty when unset
    std::string executableDir;    // folder of the running program, or empty
    std::string exeToDataDir;     // from the program's folder to the data, e.g. ../share/torivela
    std::string installedDataDir; // the data folder of the configured install prefix
};

// The folders searched for packs, first match first: --data-dir; the working
// directory (".") when it holds Data.tpf; $XDG_DATA_HOME/torivela; each
// $XDG_DATA_DIRS entry's torivela/; the folder beside the program; the
// install prefix's. Duplicates are dropped.
std::vector<std::string> PackSearchPath(const FileLocations& where);

struct FoundPacks {
    std::array<std::string, 3> paths; // in PackFileNames order; empty when not found
    std::vector<std::string> searched;
    // Data.tpf comes from the working directory: a portable folder, which
    // keeps the score and the screenshots beside the packs.
    bool portable = false;
};

// Finds each pack on its own along the search path.
FoundPacks FindPacks(const FileLocations& where);

// The text shown when a pack the game cannot start without is missing.
std::string MissingPackMessage(const std::string& packName,
                               const std::vector<std::string>& searched);

// $XDG_DATA_HOME/torivela (default ~/.local/share/torivela); empty with no
// home folder.
std::string UserDataDir(const FileLocations& where);
// $XDG_CONFIG_HOME/torivela/torivela.ini (default ~/.config/...); empty with
// no home folder.
std::string DefaultSettingsPath(const FileLocations& where);

struct WritePlaces {
    std::string scoreFile;
    std::string screenshotDir;
};

// Beside the packs in a portable folder, else in the user's data folder (the
// working directory when there is none).
WritePlaces WritePlacesFor(const FileLocations& where, bool portable);

} // namespace torivela
