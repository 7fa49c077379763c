// The search path for packs and the places of the game's own files.
#include "app/DataPaths.h"

#include <algorithm>
#include <filesystem>

namespace torivela {

namespace fs = std::filesystem;

namespace {

// Only absolute values count: a relative XDG path is ignored, as the base
// directory rules ask.
bool Absolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

// An empty result means there is no base folder at all, and callers test for it. A relative value
// falls through to the home folder: "data" with home "/home/u" and fallback ".local/share" gives
// "/home/u/.local/share".
std::string BaseDir(const std::string& value, const std::string& home, const char* fallback) {
    if (Absolute(value)) return value;
    if (home.empty()) return {};
    return (fs::path(home) / fallback).string();
}

bool Exists(const fs::path& path) {
    // The error-code overload does not throw, so a path that cannot be examined counts as absent
    // and the search goes on.
    std::error_code ec;
    return fs::exists(path, ec);
}

} // namespace

std::vector<std::string> PackSearchPath(const FileLocations& where) {
    std::vector<std::string> dirs;
    auto add = [&](const fs::path& dir) {
        if (dir.empty()) return;
        std::string text = dir.lexically_normal().string();
        // Normalising keeps a trailing slash, so "/opt/data/" and "/opt/data" would pass as two
        // folders without this. The size test keeps the root "/" from becoming empty.
        if (text.size() > 1 && text.back() == '/') text.pop_back();
        if (std::find(dirs.begin(), dirs.end(), text) == dirs.end()) dirs.push_back(text);
    };
    add(where.dataDirOption);
    if (Exists(fs::path(PackFileNames[0]))) add(".");
    std::string dataHome = BaseDir(where.xdgDataHome, where.home, ".local/share");
    if (!dataHome.empty()) add(fs::path(dataHome) / "torivela");
    std::string dataDirs =
        where.xdgDataDirs.empty() ? "/usr/local/share:/usr/share" : where.xdgDataDirs;
    // A missing colon makes find return npos, which min clamps to the length, so the last entry
    // needs no special case. For "/a:/b" (length 5), start goes 0, 3, 6: it yields "/a", then
    // "/b", then stops.
    for (size_t start = 0; start <= dataDirs.size();) {
        size_t end = std::min(dataDirs.find(':', start), dataDirs.size());
        std::string dir = dataDirs.substr(start, end - start);
        // Empty entries, as in "/a::/b", fail this test along with relative ones.
        if (Absolute(dir)) add(fs::path(dir) / "torivela");
        start = end + 1;
    }
    // Normalising in add folds the "..": "/usr/bin" with "../share/torivela" becomes
    // "/usr/share/torivela", which is dropped if an XDG entry already gave it.
    if (!where.executableDir.empty() && !where.exeToDataDir.empty())
        add(fs::path(where.executableDir) / where.exeToDataDir);
    add(where.installedDataDir);
    return dirs;
}

FoundPacks FindPacks(const FileLocations& where) {
    FoundPacks found;
    found.searched = PackSearchPath(where);
    for (size_t i = 0; i < PackFileNames.size(); ++i) {
        for (const std::string& dir : found.searched) {
            // A pack is a file or, for modders, a folder of loose files.
            fs::path path = fs::path(dir) / PackFileNames[i];
            if (Exists(path)) {
                // The working directory's packs keep their bare names, so parent_path() of such a
                // path is empty; the portable test below turns that back into ".".
                found.paths[i] = dir == "." ? std::string(PackFileNames[i]) : path.string();
                break;
            }
        }
    }
    std::error_code ec;
    // The folders themselves are compared, not their spelling, so a --data-dir naming the working
    // directory by its full path is portable too. A failed comparison gives false.
    found.portable =
        !found.paths[0].empty() && fs::equivalent(fs::path(found.paths[0]).parent_path().empty()
                                                      ? fs::path(".")
                                                      : fs::path(found.paths[0]).parent_path(),
                                                  fs::path("."), ec);
    return found;
}

std::string MissingPackMessage(const std::string& packName,
                               const std::vector<std::string>& searched) {
    std::string text = packName + " was not found. The game looked in:\n";
    for (const std::string& dir : searched) {
        std::error_code ec;
        fs::path shown = fs::absolute(dir, ec);
        // If the absolute path cannot be made, the folder is listed as it was searched.
        text += "  " + (ec ? dir : shown.lexically_normal().string()) + "\n";
    }
    text += "Install the game's data, or start it with --data-dir DIR.";
    return text;
}

std::string UserDataDir(const FileLocations& where) {
    std::string base = BaseDir(where.xdgDataHome, where.home, ".local/share");
    return base.empty() ? std::string() : (fs::path(base) / "torivela").string();
}

std::string DefaultSettingsPath(const FileLocations& where) {
    std::string base = BaseDir(where.xdgConfigHome, where.home, ".config");
    return base.empty() ? std::string() : (fs::path(base) / "torivela" / "torivela.ini").string();
}

WritePlaces WritePlacesFor(const FileLocations& where, bool portable) {
    std::string userDir = UserDataDir(where);
    // These relative names follow the working directory at the time they are used.
    if (portable || userDir.empty()) return {"Score.dat", "."};
    return {(fs::path(userDir) / "Score.dat").string(),
            (fs::path(userDir) / "screenshots").string()};
}

} // namespace torivela
