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
    // Binary mode keeps line ends as they are, since RememberSetting writes this text back. A file
    // that cannot be opened gives nullopt, while an empty one gives an empty string.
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
    // A bare file name has an empty parent, for which there is no folder to make; ec then stays
    // clear.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) return ec.message();
    // Without a file to read, the new text starts from nothing and holds just this key.
    return WriteFileAtomically(path, WithSetting(ReadText(path).value_or(""), key, value));
}

Settings ResolveSettings(Options& options, const std::string& path) {
    Settings settings;
    LoadSettingsFile(path, settings);
    // Applied before fullScreen, so full screen wins when both flags are given.
    if (options.window) settings.fullScreen = false;
    if (options.fullScreen) settings.fullScreen = true;
    if (options.scale) settings.scale = *options.scale;
    // This flag and mute can only switch their setting on; leaving them out keeps the file's
    // value.
    if (options.integerScale) settings.integerScale = true;
    if (options.mute) settings.mute = true;
    if (options.musicVolume) settings.musicVolume = *options.musicVolume;
    if (options.effectsVolume) settings.effectsVolume = *options.effectsVolume;
    if (options.language) settings.language = *options.language;
    // After this the volumes and the language are set in the options even when no flag gave them.
    // The window, full-screen and scale flags stay as parsed.
    options.mute = settings.mute;
    options.musicVolume = settings.musicVolume;
    options.effectsVolume = settings.effectsVolume;
    options.language = settings.language;
    return settings;
}

bool KeepChangedSettings(const std::string& path, const Settings& before, const Settings& after) {
    for (const SettingKey& key : SettingKeys()) {
        // Values are compared in the text form the file holds, so a difference that the text does
        // not show causes no write.
        const std::string value = key.get(after);
        if (value == key.get(before)) continue;
        if (auto failure = RememberSetting(path, key.name, value)) {
            std::fprintf(stderr, "torivela: cannot keep the setting in %s (%s)\n", path.c_str(),
                         failure->c_str());
            // Keys written before the failure stay in the file, because each one is saved by its
            // own rewrite.
            return false;
        }
    }
    return true;
}

} // namespace torivela
