// Reading and writing the saves file, and carrying it into the game's files.
#include "app/SavesFile.h"

#include "app/SettingsFile.h"
#include "framework/Settings.h"
#include "resource/AtomicFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>

namespace torivela {

namespace {

// ReadSavesJson compares a file's "format" with this word, while WriteSavesJson spells the word
// and the version out in its own literal, so a change has to be made in both.
constexpr std::string_view Format = "torivela-saves";
constexpr std::string_view ScoreName = "Score.dat";
constexpr std::string_view SettingsName = "torivela.ini";
// SkipValue calls itself for nested values, and this limit keeps deep nesting from using up the
// stack. A value directly in the top object counts as depth 1.
constexpr int MaxDepth = 32;
// The window's keys belong to a machine, not to the player.
constexpr std::array<std::string_view, 3> WindowKeys = {"fullscreen", "scale", "integer_scale"};

constexpr std::string_view Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Slashes and a leading dot are refused, so a name can be neither a path nor "..". Quotes and
// backslashes are refused too, which lets WriteSavesJson put such names between quotes without
// escaping them.
bool IsSaveName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    });
}

// Export leaves these keys out. Import does the matching work on the Settings fields fullScreen,
// scale and integerScale, so a new window key has to be added in both places.
bool IsWindowKey(std::string_view key) {
    return std::find(WindowKeys.begin(), WindowKeys.end(), key) != WindowKeys.end();
}

// A strict reader of the JSON the saves file needs: an object whose "files"
// member is an object of strings. Every other value is parsed and skipped, to
// a bounded depth.
class JsonReader {
public:
    // Only a view is kept, so the text must outlive the reader. The position moves forward only,
    // which makes a reader good for one pass.
    explicit JsonReader(std::string_view text) : text(text) {}

    // Returns nothing on success and the reason otherwise. Missing "format" or "version" members
    // are not noticed here: the caller's starting values stay as they were, and ReadSavesJson
    // rejects them. The keys may come in any order.
    std::optional<std::string> ReadTop(SavesBundle& out, std::string& format, double& version) {
        SkipSpace();
        if (!Take('{')) return Fail("not a JSON object");
        bool sawFiles = false;
        if (!TakeAfterSpace('}')) {
            do {
                std::string key;
                SkipSpace();
                if (!ReadString(key) || !TakeAfterSpace(':')) return Fail("malformed JSON");
                SkipSpace();
                if (key == "format") {
                    if (!ReadString(format)) return Fail("\"format\" is not a string");
                } else if (key == "version") {
                    if (!ReadNumber(version)) return Fail("\"version\" is not a number");
                } else if (key == "files") {
                    if (sawFiles) return Fail("\"files\" given twice");
                    sawFiles = true;
                    if (auto why = ReadFiles(out)) return why;
                } else if (!SkipValue(1)) {
                    return Fail("malformed JSON");
                }
            } while (TakeAfterSpace(','));
            // After a comma the loop expects another key, so a trailing comma as in {"a": 1,}
            // fails at ReadString and never gets here.
            if (!TakeAfterSpace('}')) return Fail("malformed JSON");
        }
        SkipSpace();
        // Only white space may follow the closing brace; a second object or stray text makes the
        // whole file invalid.
        if (at != text.size()) return Fail("text after the JSON object");
        if (!sawFiles) return Fail("no \"files\"");
        return std::nullopt;
    }

private:
    // Adds each entry to the bundle as soon as it has passed its checks, so a failure can leave
    // the bundle partly filled. ReadSavesJson therefore passes in a local one.
    std::optional<std::string> ReadFiles(SavesBundle& out) {
        if (!Take('{')) return Fail("\"files\" is not an object");
        if (TakeAfterSpace('}')) return std::nullopt;
        do {
            std::string name, encoded;
            SkipSpace();
            if (!ReadString(name) || !TakeAfterSpace(':')) return Fail("malformed JSON");
            SkipSpace();
            // Looked at before ReadString moves on, to tell a broken string from a value of
            // another type, such as a number, in the message.
            const bool quoted = at < text.size() && text[at] == '"';
            if (!ReadString(encoded))
                return Fail(quoted ? "malformed JSON" : "the entry of a file is not a string");
            // The name is checked before it is used in the later messages and before it goes into
            // the bundle, which keeps SavesBundle's rule that names are valid and unique.
            if (!IsSaveName(name)) return Fail("a file with a bad name");
            if (out.Find(name)) return Fail("the file " + name + " given twice");
            std::optional<std::string> bytes = Base64Decode(encoded);
            if (!bytes) return Fail("the file " + name + " is not base64");
            out.files.emplace_back(name, std::move(*bytes));
        } while (TakeAfterSpace(','));
        if (!TakeAfterSpace('}')) return Fail("malformed JSON");
        return std::nullopt;
    }

    static std::optional<std::string> Fail(std::string why) { return why; }

    void SkipSpace() {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
    }
    bool Take(char c) {
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool TakeAfterSpace(char c) {
        SkipSpace();
        return Take(c);
    }
    // Near the end of the text substr returns a shorter piece, which simply does not match. The
    // position moves only on a match.
    bool TakeWord(std::string_view word) {
        if (text.substr(at, word.size()) != word) return false;
        at += word.size();
        return true;
    }

    static int HexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // A string with its escapes; \u escapes become UTF-8 (a lone surrogate as
    // its three bytes, which no valid name or base64 text holds anyway).
    bool ReadString(std::string& out) {
        // Characters are appended to the output, which is not cleared first, so a caller that
        // reuses a string has to empty it, as SkipValue does.
        if (!Take('"')) return false;
        while (at < text.size()) {
            const char c = text[at++];
            if (c == '"') return true;
            // JSON does not allow raw control characters inside a string. The cast matters where
            // char is signed: UTF-8 bytes from 0x80 up would otherwise be negative and be refused
            // here.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at >= text.size()) return false;
            const char e = text[at++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                // All four digits must be there before the loop reads them, since the loop itself
                // does not check for the end of the text.
                if (text.size() - at < 4) return false;
                uint32_t code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = HexValue(text[at++]);
                    if (h < 0) return false;
                    code = code * 16 + static_cast<uint32_t>(h);
                }
                if (code < 0x80) {
                    out += static_cast<char>(code);
                } else if (code < 0x800) {
                    out += static_cast<char>(0xC0 | (code >> 6));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | (code >> 12));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    // Collects the characters a number may contain and lets strtod judge them. It must use up the
    // whole piece: "1.2.3" is refused because strtod stops after "1.2". An unexpected character
    // collects nothing and fails as empty.
    bool ReadNumber(double& out) {
        const size_t start = at;
        Take('-');
        while (at < text.size() &&
               ((text[at] >= '0' && text[at] <= '9') || text[at] == '.' || text[at] == 'e' ||
                text[at] == 'E' || text[at] == '+' || text[at] == '-'))
            ++at;
        // strtod needs a terminating zero, which a view into the text does not have, so the piece
        // is copied.
        const std::string number(text.substr(start, at - start));
        if (number.empty() || number == "-") return false;
        char* end = nullptr;
        out = std::strtod(number.c_str(), &end);
        return end == number.c_str() + number.size();
    }

    // Checks a value's form and throws its content away, so unknown members are tolerated but
    // still have to be well formed. The caller skips white space first, because the first
    // character decides the type.
    bool SkipValue(int depth) {
        if (depth > MaxDepth || at >= text.size()) return false;
        std::string ignored;
        double number = 0;
        switch (text[at]) {
        case '"':
            return ReadString(ignored);
        case '{':
            ++at;
            if (TakeAfterSpace('}')) return true;
            do {
                SkipSpace();
                if (!ReadString(ignored) || !TakeAfterSpace(':')) return false;
                ignored.clear();
                SkipSpace();
                if (!SkipValue(depth + 1)) return false;
            } while (TakeAfterSpace(','));
            return TakeAfterSpace('}');
        case '[':
            ++at;
            if (TakeAfterSpace(']')) return true;
            do {
                SkipSpace();
                if (!SkipValue(depth + 1)) return false;
            } while (TakeAfterSpace(','));
            return TakeAfterSpace(']');
        case 't':
            return TakeWord("true");
        case 'f':
            return TakeWord("false");
        case 'n':
            return TakeWord("null");
        default:
            return ReadNumber(number);
        }
    }

    std::string_view text;
    size_t at = 0;
};

// Returns nothing on success and a reason on failure, so "!ReadWholeFile(...)" in the callers
// means that the file was read. Binary mode keeps the score's bytes unchanged on systems that
// translate line ends.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string("cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return std::nullopt;
}

// The score four little-endian bytes hold.
int32_t ScoreValue(const std::string& bytes) {
    // The bytes 10 27 00 00 give 0x2710, which is 10000. Building the value by shifts gives the
    // same result whatever the machine's byte order.
    uint32_t value = 0;
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
    return static_cast<int32_t>(value);
}

std::string ScoreText(const std::string& bytes) {
    return std::to_string(ScoreValue(bytes));
}

} // namespace

// The pointer leads into the bundle's own list, so it must not be used after the list has grown or
// the bundle is gone. Names are compared with case.
const std::string* SavesBundle::Find(std::string_view name) const {
    for (const auto& [fileName, bytes] : files) {
        if (fileName == name) return &bytes;
    }
    return nullptr;
}

// Three bytes become four characters of six bits each, and a short last group is filled up with
// '='. The two bytes of "Ma" make the group 0x4D6100, whose indexes 19, 22 and 4 give "TWE=".
// Empty input gives empty text.
std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 2]);
        out += Alphabet[(group >> 18) & 63];
        out += Alphabet[(group >> 12) & 63];
        out += i + 1 < bytes.size() ? Alphabet[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? Alphabet[group & 63] : '=';
    }
    return out;
}

// Works in groups of four characters, so any other length is refused at once. Empty text is valid
// and gives an empty string, which is what an empty settings text is carried as.
std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        uint32_t group = 0;
        int padding = 0;
        for (size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            // Padding counts only in the last group, as its fourth character or as its third and
            // fourth together. A '=' elsewhere goes on to the lookup and is refused there, since
            // it is not in the alphabet.
            if (c == '=' && last && j >= 2 && (j == 3 || text[i + 3] == '=')) {
                ++padding;
                group <<= 6;
                continue;
            }
            const size_t value = Alphabet.find(c);
            if (value == std::string_view::npos || padding) return std::nullopt;
            group = (group << 6) | static_cast<uint32_t>(value);
        }
        // Bits below the last byte are zero in a canonical encoding.
        if ((padding == 1 && (group & 0xFF)) || (padding == 2 && (group & 0xFFFF)))
            return std::nullopt;
        // For "TWE=" the group is 0x4D6100 with one padding character, so two bytes come out.
        // "TWF=" would leave 0x40 in the low byte and has already been refused above.
        out += static_cast<char>(group >> 16);
        if (padding < 2) out += static_cast<char>((group >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(group & 0xFF);
    }
    return out;
}

// Nothing is escaped here: base64 text never needs it, and the names must already keep to the rule
// of IsSaveName.
std::string WriteSavesJson(const SavesBundle& bundle) {
    std::string out = "{\"format\": \"torivela-saves\", \"version\": 1, \"files\": {";
    bool first = true;
    for (const auto& [name, bytes] : bundle.files) {
        out += first ? "\n " : ",\n ";
        out += "\"" + name + "\": \"" + Base64Encode(bytes) + "\"";
        first = false;
    }
    out += "}}\n";
    return out;
}

// Parses into a local bundle and moves it out only after the last check, so on failure the
// caller's bundle is empty and never half filled.
std::optional<std::string> ReadSavesJson(std::string_view text, SavesBundle& out) {
    out.files.clear();
    if (text.size() > MaxSavesFileBytes) return std::string("larger than a saves file can be");
    std::string format;
    double version = 0;
    SavesBundle bundle;
    if (auto why = JsonReader(text).ReadTop(bundle, format, version))
        return "not a saves file (" + *why + ")";
    if (format != Format)
        return std::string("not a saves file (no \"format\": \"torivela-saves\")");
    // A missing version is still 0 and ends up here as well. The format is tested first, so that
    // some other JSON file is not reported as a saves file of another version.
    if (version != 1) return std::string("a saves file of another version");
    if (const std::string* score = bundle.Find(ScoreName); score && score->size() != 4)
        return std::string("its Score.dat is not four bytes long");
    out = std::move(bundle);
    return std::nullopt;
}

// A score or settings file that cannot be read does not stop the export: the score is left out and
// the settings count as defaults. A score file of the wrong length does stop it, because
// ReadSavesJson would refuse the result.
std::optional<std::string> ExportSaves(const std::string& file, const SavePaths& paths,
                                       std::string& report) {
    SavesBundle bundle;
    std::string score;
    if (!paths.scoreFile.empty() && !ReadWholeFile(paths.scoreFile, score)) {
        if (score.size() != 4) return paths.scoreFile + " is not four bytes long";
        bundle.files.emplace_back(ScoreName, score);
        report += "Score.dat: " + ScoreText(score) + "\n";
    }
    Settings settings;
    std::string text;
    if (!paths.settingsFile.empty() && !ReadWholeFile(paths.settingsFile, text)) {
        std::vector<std::string> problems;
        ReadSettings(text, paths.settingsFile, settings, problems);
        for (const std::string& problem : problems)
            std::fprintf(stderr, "torivela: %s\n", problem.c_str());
    }
    const Settings defaults;
    std::string carried;
    int count = 0;
    for (const SettingKey& key : SettingKeys()) {
        // Values are compared in the text form that is also written out. A key left out therefore
        // stands for the default value, and ImportSaves reads it that way.
        if (IsWindowKey(key.name) || key.get(settings) == key.get(defaults)) continue;
        carried += std::string(key.name) + " = " + key.get(settings) + "\n";
        ++count;
    }
    // The entry is added even when no setting differs. An empty text tells the import to go back
    // to the defaults, while a missing entry would leave the settings there alone.
    bundle.files.emplace_back(SettingsName, carried);
    report += "torivela.ini: " + std::to_string(count) + " settings other than the default\n";
    if (auto failure = WriteFileAtomically(file, WriteSavesJson(bundle)))
        return "cannot write " + file + " (" + *failure + ")";
    return std::nullopt;
}

std::optional<std::string> ImportSaves(const std::string& file, const SavePaths& paths,
                                       std::string& report) {
    std::string text;
    {
        // The size is asked for first, so that an oversized file is turned down without being
        // loaded into memory.
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        if (ec) return file + ": " + ec.message();
        if (size > MaxSavesFileBytes) return file + ": larger than a saves file can be";
    }
    if (auto failure = ReadWholeFile(file, text)) return file + ": " + *failure;
    SavesBundle bundle;
    if (auto why = ReadSavesJson(text, bundle)) return file + ": " + *why;

    // Everything is checked before anything is written.
    std::optional<Settings> carried;
    const std::string* ini = bundle.Find(SettingsName);
    // Tested before the score is handled, so a bundle whose settings have nowhere to go is refused
    // while both files are still untouched.
    if (ini && paths.settingsFile.empty()) return std::string("no settings file to write to");
    if (ini) {
        // Starts from the default settings, so keys the carried text does not name are set to
        // their defaults by the import. Problems found in the text are printed but do not stop it.
        carried.emplace();
        std::vector<std::string> problems;
        ReadSettings(*ini, file + ":" + std::string(SettingsName), *carried, problems);
        for (const std::string& problem : problems)
            std::fprintf(stderr, "torivela: %s\n", problem.c_str());
    }

    if (const std::string* score = bundle.Find(ScoreName)) {
        std::string held;
        // A score file that is missing or not four bytes long does not count as an old score, and
        // the carried one then replaces it.
        const bool haveOld = !ReadWholeFile(paths.scoreFile, held) && held.size() == 4;
        // Equal scores keep the old file too, so importing the same file twice does not write the
        // score again. With 50000 held and 42000 carried, 50000 stays.
        if (haveOld && ScoreValue(held) >= ScoreValue(*score)) {
            report += "Score.dat: kept " + ScoreText(held) + " (the file's " + ScoreText(*score) +
                      " is not higher)\n";
        } else {
            std::error_code ec;
            const auto folder = std::filesystem::path(paths.scoreFile).parent_path();
            // A bare file name has no parent folder to create. The error code is not looked at
            // here, because a folder that could not be made shows up as a failed write just below.
            if (!folder.empty()) std::filesystem::create_directories(folder, ec);
            const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(score->data()),
                                                 score->size());
            if (auto failure = WriteFileAtomically(paths.scoreFile, bytes))
                return "cannot write " + paths.scoreFile + " (" + *failure + ")";
            report += "Score.dat: " + ScoreText(*score) + "\n";
        }
    }

    if (carried) {
        // These stay at the defaults when the settings file cannot be read, for instance on a
        // first run, and the carried settings are then compared with the defaults.
        Settings before;
        std::string held;
        if (!ReadWholeFile(paths.settingsFile, held)) {
            std::vector<std::string> ignored;
            ReadSettings(held, paths.settingsFile, before, ignored);
        }
        Settings after = *carried;
        // The window's values are taken from this machine even if the carried text names them.
        // Being equal in both sets, they are neither counted as changed nor passed on as a change.
        after.fullScreen = before.fullScreen;
        after.scale = before.scale;
        after.integerScale = before.integerScale;
        int changed = 0;
        for (const SettingKey& key : SettingKeys())
            changed += key.get(before) != key.get(after) ? 1 : 0;
        if (!KeepChangedSettings(paths.settingsFile, before, after))
            return "cannot write " + paths.settingsFile;
        report += "torivela.ini: " + std::to_string(changed) + " settings changed\n";
    }
    // Files under other names are only mentioned in the report; nothing is written for them.
    for (const auto& [name, bytes] : bundle.files) {
        if (name != ScoreName && name != SettingsName) report += name + ": left out (the page's)\n";
    }
    return std::nullopt;
}

// An export asked for together with an import runs after it and so holds the merged saves, but it
// is skipped when the import fails. With both names empty nothing happens and the status is 0.
int RunSavesCommand(const std::string& importFile, const std::string& exportFile,
                    const SavePaths& paths) {
    std::string report;
    std::optional<std::string> failure;
    if (!importFile.empty()) failure = ImportSaves(importFile, paths, report);
    if (!failure && !exportFile.empty()) failure = ExportSaves(exportFile, paths, report);
    // Printed on failure too, so that the steps reported before it can still be seen.
    std::fputs(report.c_str(), stdout);
    if (failure) {
        std::fprintf(stderr, "torivela: %s\n", failure->c_str());
        return 1;
    }
    return 0;
}

} // namespace torivela
