// Wiring the session recorder and the crash handlers to a running game.
#include "app/CrashSafety.h"

#include "app/CrashNote.h"
#include "app/CrashReport.h"
#include "app/CrashReportText.h"
#include "app/GameApp.h"
#include "app/SessionRecorder.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace torivela {

namespace fs = std::filesystem;

namespace {

std::string Absolute(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

std::string ProgramPath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("torivela") : exe.string();
}

} // namespace

void ResolveSeed(Options& options) {
    if (options.seed) return;
    if (!options.replayPath.empty()) options.seed = SessionSeed(options.replayPath);
    if (!options.seed) options.seed = static_cast<uint32_t>(std::time(nullptr));
}

void StartCrashSafety(const std::string& version, GameApp& app, SessionRecorder& recorder) {
    const Options& options = app.GetOptions();
    const std::string state = UserStateDir();
    // The flags that shape the game: where the packs are (the folder Data.tpf
    // was found in), the language and the seed.
    const std::string dataDir =
        Absolute(options.dataDir.empty() ? fs::path(app.PackPaths()[0]).parent_path().string()
                                         : options.dataDir);
    const std::string shaping = " --data-dir " + ShellWord(dataDir) + " --language " +
                                ShellWord(options.language.value_or("en")) + " --seed " +
                                std::to_string(options.seed.value_or(0));

    const bool record = !state.empty() && options.replayPath.empty() && !options.noRecord;
    if (record) {
        std::string header = "# torivela " + version + " session:" + shaping;
        // The settings that steer the logic, when one is not at its default.
        if (const std::string settings = InputLatch::SettingsHeader(app.CurrentSettings());
            !settings.empty())
            header += "\n" + settings;
        if (auto error = recorder.Open((fs::path(state) / "sessions").string(), header)) {
            std::fprintf(stderr, "torivela: %s; the session is not recorded\n", error->c_str());
        } else {
            app.Latch().SetSessionRecorder(&recorder);
        }
    }

    CrashSetup setup;
    setup.version = version;
    setup.crashDir = state.empty() ? std::string("/tmp") : (fs::path(state) / "crashes").string();
    setup.replayBefore = ShellWord(ProgramPath()) + " --headless --replay";
    setup.replayAfter = shaping;
    setup.session = recorder.IsOpen() ? &recorder : nullptr;
    // A replay that crashes is replayed from the file it reads.
    if (!options.replayPath.empty()) setup.replayFile = ShellWord(Absolute(options.replayPath));
    // The handler makes only the last folder.
    std::error_code ec;
    if (!state.empty()) fs::create_directories(state, ec);
    setup.scoreFile = Absolute(app.Files().Places().scoreFile);
    InstallCrashHandlers(setup);
    ReadCrashTestTrigger();

    // A replay is a developer's run, not the player's next start.
    if (state.empty() || !options.replayPath.empty()) return;
    if (auto report = TakeUntoldCrashReport(setup.crashDir)) {
        std::fprintf(stderr, "torivela: the last session crashed; its report is %s\n",
                     report->c_str());
        app.SetCrashNotice(*report);
    }
}

} // namespace torivela
