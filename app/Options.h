// The game's optional command-line flags. None of them changes the default
// behaviour: with no flags the game runs full screen on the packs in the
// working directory. Flags win over the settings file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torivela {

struct Options {
    bool window = false;
    bool fullScreen = false;
    std::optional<int32_t> scale;
    bool integerScale = false;
    std::string dataDir;
    // Translation overlays Data.L.tpf, Script.L.tpf and Bgm.L.tpf are looked
    // up before the base packs.
    std::optional<std::string> language; // --language; the settings file's otherwise
    bool mute = false;
    std::optional<int32_t> musicVolume;   // 0..100
    std::optional<int32_t> effectsVolume; // 0..100
    std::string configPath;               // --config: another settings file
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<uint32_t> seed;
    std::string recordPath;
    std::string replayPath;
    bool noRecord = false; // --no-record: no session recording
    std::string dumpStatePath;
    std::string importSavesPath; // --import-saves: carry a saves file in, then exit
    std::string exportSavesPath; // --export-saves: write the saves file, then exit
    bool debug = false;
    bool autoplay = false;
    bool autoplayController = false; // the bot plays through the game controller
    bool autoplayOptions = false;    // the bot also changes every row of the options panel once
    int32_t menuItem = 0;
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    Options options;
    std::string error; // empty on success
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string OptionsHelp();

} // namespace torivela
