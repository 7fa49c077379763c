// Reading and rewriting the settings file.
#include "app/SettingsFile.h"

#include "resource/AtomicFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace torivela {

namespace {

std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

void LoadSettingsFile(const std::string& path, Settings& settings) {
    if (path.empty()) return;
    std::optional<std::string> text = ReadText(path);
    if (!text) return;
    std::vector<std::string> problems;
    ReadSettings(*text, path, settings, problems);
    for (const std::string& problem : problems)
        std::fprintf(stderr, "torivela: %s\n", problem.c_str());
}

std::optional<std::string> RememberSetting(const std::string& path, std::string_view key,
                                           std::string_view value) {
    if (path.empty()) return std::string("no home folder to keep settings in");
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) return ec.message();
    return WriteFileAtomically(path, WithSetting(ReadText(path).value_or(""), key, value));
}

} // namespace torivela
