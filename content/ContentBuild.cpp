// The content build: which assets are built at the same time, the order of
// their entries, and the three packs it writes.
#include "content/ContentBuild.h"

#include "content/animations/Animations.h"
#include "content/ContentSounds.h"
#include "content/JobPool.h"
#include "content/fonts/GameFonts.h"
#include "content/pictures/Pictures.h"
#include "content/story/StoryBuild.h"
#include "resource/PackWriter.h"
#include "resource/ShiftJisCase.h"
#include "tools/script/AssetCheck.h"

#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace torivela::content {

namespace {

// Pictures, animations, fonts, voices and music are coded the best way:
// LZSS, LZSS with the Huffman stage, or stored when neither shrinks.
constexpr PackMethodChoice Method = PackMethodChoice::Best;

using Builder = std::function<std::vector<GeneratedFile>(const Progress&)>;

// The entries of one pack, gathered in parts that are built at the same time
// and added in a fixed order, so the pack is the same on every run.
class PackParts {
public:
    PackParts(JobPool& pool, const Progress& progress) : pool(pool), progress(progress) {}

    // The next part of the pack, to be filled by Build or BuildCoded.
    struct Part;
    Part* Reserve() { return &parts.emplace_back(); }

    // Runs the builders as one job, one after another, each into its part;
    // then each file they made is coded as a job of its own.
    void Build(std::vector<std::pair<Part*, Builder>> builders) {
        pool.Add([this, builders = std::move(builders)] {
            for (const auto& [part, builder] : builders)
                Encode(*part, builder(progress));
        });
    }

    // A part whose entries are coded by `build` itself, into a pack of its own.
    void BuildCoded(std::function<void(PackWriter&)> build) {
        Part* part = Reserve();
        pool.Add([part, build = std::move(build)] {
            PackWriter pack;
            build(pack);
            part->entries = pack.Entries();
        });
    }

    // After the pool is done: every entry, in order, into `pack`.
    void Into(PackWriter& pack, const std::string& packName) {
        for (Part& part : parts) {
            for (EncodedEntry& entry : part.entries) {
                const std::string name = entry.name;
                const std::string error = pack.Add(std::move(entry));
                if (!error.empty()) throw std::runtime_error(packName + ": " + name + ": " + error);
            }
        }
    }

    struct Part {
        std::vector<GeneratedFile> files;
        std::vector<EncodedEntry> entries;
    };

private:
    void Encode(Part& part, std::vector<GeneratedFile> files) {
        part.files = std::move(files);
        part.entries.resize(part.files.size());
        for (size_t k = 0; k < part.files.size(); ++k) {
            pool.Add([&part, k] {
                const GeneratedFile& f = part.files[k];
                part.entries[k] = EncodeEntry(ShiftJisToUpper(f.name), f.bytes, Method);
            });
        }
    }

    JobPool& pool;
    const Progress& progress;
    std::deque<Part> parts; // stable addresses while jobs fill them
};

void WritePack(const PackWriter& pack, const std::filesystem::path& path, const Progress& progress) {
    progress("writing " + path.string() + " (" + std::to_string(pack.Entries().size()) +
             " entries)");
    if (!pack.Write(path)) throw std::runtime_error(path.string() + ": cannot write");
}

// The pictures' descriptions beside the program, where read aloud and the
// captions look them up (a mod's or an overlay's pack may replace them).
void AddDescriptions(PackWriter& script, const Story& story, const std::string& packName) {
    const std::string table = DescriptionTable(story);
    const std::string error = script.Add(
        "Describe.txt", std::vector<uint8_t>(table.begin(), table.end()), PackMethodChoice::Lzss);
    if (!error.empty()) throw std::runtime_error(packName + ": Describe.txt: " + error);
}

// The Japanese overlay packs: Data.ja.tpf with what shows or speaks words
// (title picture and menu, the story's voices) and Script.ja.tpf with the
// story compiled from its Japanese translation table.
void BuildJapanesePacks(const ContentPaths& paths, JobPool& pool, const Progress& progress) {
    const Story story = LoadTranslatedStory(paths.sourceDir, "ja");
    progress("Japanese story compiled: " + std::to_string(story.compiled.program.size()) +
             " bytes, " + std::to_string(story.voices.size()) + " voiced lines");

    PackParts data(pool, progress);
    // The title picture and menu draw text with FreeType: one job. Each voice
    // is spoken and coded on its own.
    auto* title = data.Reserve();
    auto* menu = data.Reserve();
    data.Build({{title, BuildJapaneseTitlePicture}, {menu, BuildJapaneseTitleMenu}});
    std::set<std::string> voices;
    for (const VoicedLine& v : story.voices) {
        data.Build({{data.Reserve(), [v, adpcm = paths.adpcmVoices](const Progress& report) {
                         report("Japanese voice " + v.file + " (" + v.speaker + ")");
                         return std::vector<GeneratedFile>{
                             BuildDialogueVoice(v.file, v.text, v.voiceStyle, "ja", adpcm)};
                     }}});
        voices.insert(v.file);
    }
    pool.Wait();
    PackWriter dataPack;
    data.Into(dataPack, "Data.ja.tpf");
    WritePack(dataPack, paths.outDir / "Data.ja.tpf", progress);

    // What the overlay does not hold must be in the base data pack.
    std::vector<tools::AssetReference> fromBase;
    for (const auto& asset : story.compiled.assets) {
        if (!(asset.kind == tools::AssetReference::Voice && voices.count(asset.name)))
            fromBase.push_back(asset);
    }
    std::ostringstream missing;
    const int missingCount = tools::CheckAssets(story.sourcePath, (paths.outDir / "Data.tpf").string(),
                                                fromBase, missing);
    if (missingCount != 0)
        throw std::runtime_error("the Japanese story names missing files:\n" + missing.str());

    PackWriter script;
    const std::string error =
        script.Add("Torivela.bin", story.compiled.program, PackMethodChoice::Lzss);
    if (!error.empty()) throw std::runtime_error("Script.ja.tpf: Torivela.bin: " + error);
    AddDescriptions(script, story, "Script.ja.tpf");
    WritePack(script, paths.outDir / "Script.ja.tpf", progress);
}

} // namespace

std::string BuildContent(const ContentPaths& paths, const Progress& unsafeProgress) {
    // Jobs report from their own threads: one line at a time.
    std::mutex progressMutex;
    const Progress progress = [&](std::string_view what) {
        std::lock_guard lock(progressMutex);
        unsafeProgress(what);
    };
    try {
        std::filesystem::create_directories(paths.outDir);
        const Story story = LoadStory(paths.sourceDir);
        // Every picture described in every language before anything is built.
        DescriptionTable(story);
        DescriptionTable(LoadTranslatedStory(paths.sourceDir, "ja"));
        progress("story compiled: " + std::to_string(story.compiled.program.size()) + " bytes, " +
                 std::to_string(story.voices.size()) + " voiced lines");

        JobPool pool;
        PackParts data(pool, progress), music(pool, progress);
        // Music takes longest: it starts first. Builders that draw text share
        // one FreeType library, which is not for two threads at once: they
        // run as one job.
        music.Build({{music.Reserve(), [&paths](const Progress& report) {
                          return BuildContentMusic(report, paths.music);
                      }}});
        auto* titles = data.Reserve();
        auto* fields = data.Reserve();
        auto* storyPictures = data.Reserve();
        auto* pictureFonts = data.Reserve();
        auto* characters = data.Reserve();
        auto* effects = data.Reserve();
        auto* interface = data.Reserve();
        auto* gameFonts = data.Reserve();
        data.Build({{titles, BuildTitlePictures},
                    {pictureFonts, BuildPictureFonts},
                    {effects, BuildEffectAnimations},
                    {interface, BuildInterfaceAnimations}});
        data.Build({{fields, BuildBattleFields}});
        data.Build({{storyPictures, BuildStoryPictures}});
        data.Build({{characters, BuildCharacterAnimations}});
        data.Build({{gameFonts, BuildGameFonts}});
        data.BuildCoded(
            [&](PackWriter& pack) { AddContentSounds(pack, story, progress, paths.adpcmVoices); });
        pool.Wait();

        PackWriter dataPack;
        data.Into(dataPack, "Data.tpf");
        const auto dataPath = paths.outDir / "Data.tpf";
        WritePack(dataPack, dataPath, progress);

        // Every picture, animation and voice the story names must be in the data pack.
        std::ostringstream missing;
        const int missingCount = tools::CheckAssets(story.sourcePath, dataPath.string(),
                                                    story.compiled.assets, missing);
        if (missingCount != 0) throw std::runtime_error("the story names missing files:\n" + missing.str());

        PackWriter script;
        const std::string error =
            script.Add("Torivela.bin", story.compiled.program, PackMethodChoice::Lzss);
        if (!error.empty()) throw std::runtime_error("Script.tpf: Torivela.bin: " + error);
        AddDescriptions(script, story, "Script.tpf");
        WritePack(script, paths.outDir / "Script.tpf", progress);

        PackWriter musicPack;
        music.Into(musicPack, "Bgm.tpf");
        WritePack(musicPack, paths.outDir / "Bgm.tpf", progress);

        BuildJapanesePacks(paths, pool, progress);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

} // namespace torivela::content
