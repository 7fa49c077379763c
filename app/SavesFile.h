// The saves file that carries a player's saves between the desktop game and
// the web page (the page's "Export saves" / "Import saves", the game's
// --export-saves / --import-saves): JSON of the form
//   {"format": "torivela-saves", "version": 1,
//    "files": {"Score.dat": "<base64>", "torivela.ini": "<base64>", ...}}
// Score.dat is the game's own four bytes, torivela.ini the settings file's
// text; the page adds its own files (web-settings.json), which the desktop
// game keeps out of its folders.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torivela {

// A file holds at most this much; the page refuses larger ones too.
constexpr size_t MaxSavesFileBytes = 1u << 20;

struct SavesBundle {
    // In the file's order; names are unique and match [A-Za-z0-9._-]{1,64}
    // without a leading dot.
    std::vector<std::pair<std::string, std::string>> files;

    const std::string* Find(std::string_view name) const;
};

std::string Base64Encode(std::string_view bytes);
// Standard alphabet with padding; nothing else (no spaces) is accepted.
std::optional<std::string> Base64Decode(std::string_view text);

std::string WriteSavesJson(const SavesBundle& bundle);
// Reads the JSON; the reason when it is not a saves file (not JSON, another
// format or version, a bad name or base64, a Score.dat that is not four
// bytes, over MaxSavesFileBytes). Unknown keys are skipped.
std::optional<std::string> ReadSavesJson(std::string_view text, SavesBundle& out);

// Where the desktop game keeps what the file carries.
struct SavePaths {
    std::string scoreFile;
    std::string settingsFile;
};

// Writes the saves file: Score.dat as it is (when there is one) and the
// settings that follow a player from machine to machine (every key but the
// window's: fullscreen and scale), as the keys that differ from the default.
// Returns the reason on failure; `report` says what was written.
std::optional<std::string> ExportSaves(const std::string& file, const SavePaths& paths,
                                       std::string& report);

// Reads a saves file and, only when it is whole and valid, keeps the higher
// of the two high scores in Score.dat (written atomically) and sets every
// carried setting in the settings file (the window's keys, comments and
// unknown keys stay). The reason on failure, with nothing changed; `report`
// says what was done.
std::optional<std::string> ImportSaves(const std::string& file, const SavePaths& paths,
                                       std::string& report);

// --import-saves and --export-saves (either may be empty; an import runs
// first): says what was done on stdout, a failure on stderr; the exit status.
int RunSavesCommand(const std::string& importFile, const std::string& exportFile,
                    const SavePaths& paths);

} // namespace torivela
