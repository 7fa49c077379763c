// The order of the content build and the three packs it writes.
#include "content/ContentBuild.h"

#include "content/animations/Animations.h"
#include "content/ContentSounds.h"
#include "content/fonts/GameFonts.h"
#include "content/pictures/Pictures.h"
#include "content/story/StoryBuild.h"
#include "resource/PackWriter.h"
#include "tools/script/AssetCheck.h"

#include <set>
#include <sstream>
#include <stdexcept>

namespace torivela::content {

namespace {

// Pictures, animations, fonts and voices shrink well with LZSS; music is
// coded the best way, which keeps PCM that does not shrink stored.
void AddAll(PackWriter& pack, std::vector<GeneratedFile> files, const std::string& packName,
            PackMethodChoice method = PackMethodChoice::Lzss) {
    for (auto& f : files) {
        const std::string error = pack.Add(f.name, f.bytes, method);
        if (!error.empty()) throw std::runtime_error(packName + ": " + f.name + ": " + error);
    }
}

void WritePack(const PackWriter& pack, const std::filesystem::path& path, const Progress& progress) {
    progress("writing " + path.string() + " (" + std::to_string(pack.Entries().size()) +
             " entries)");
    if (!pack.Write(path)) throw std::runtime_error(path.string() + ": cannot write");
}

// The Japanese overlay packs: Data.ja.tpf with what shows or speaks words
// (title picture and menu, the story's voices) and Script.ja.tpf with the
// story compiled from its Japanese translation table.
void BuildJapanesePacks(const ContentPaths& paths, const Progress& progress) {
    const Story story = LoadTranslatedStory(paths.sourceDir, "ja");
    progress("Japanese story compiled: " + std::to_string(story.compiled.program.size()) +
             " bytes, " + std::to_string(story.voices.size()) + " voiced lines");

    PackWriter data;
    AddAll(data, BuildJapaneseTitlePicture(progress), "Data.ja.tpf");
    AddAll(data, BuildJapaneseTitleMenu(progress), "Data.ja.tpf");
    std::set<std::string> voices;
    for (const VoicedLine& v : story.voices) {
        progress("Japanese voice " + v.file + " (" + v.speaker + ")");
        AddAll(data, {BuildDialogueVoice(v.file, v.text, v.voiceStyle, "ja")}, "Data.ja.tpf");
        voices.insert(v.file);
    }
    WritePack(data, paths.outDir / "Data.ja.tpf", progress);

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
    AddAll(script, {{"Torivela.bin", story.compiled.program}}, "Script.ja.tpf");
    WritePack(script, paths.outDir / "Script.ja.tpf", progress);
}

} // namespace

std::string BuildContent(const ContentPaths& paths, const Progress& progress) {
    try {
        std::filesystem::create_directories(paths.outDir);
        const Story story = LoadStory(paths.sourceDir);
        progress("story compiled: " + std::to_string(story.compiled.program.size()) + " bytes, " +
                 std::to_string(story.voices.size()) + " voiced lines");

        PackWriter data;
        AddAll(data, BuildTitlePictures(progress), "Data.tpf");
        AddAll(data, BuildBattleFields(progress), "Data.tpf");
        AddAll(data, BuildStoryPictures(progress), "Data.tpf");
        AddAll(data, BuildPictureFonts(progress), "Data.tpf");
        AddAll(data, BuildCharacterAnimations(progress), "Data.tpf");
        AddAll(data, BuildEffectAnimations(progress), "Data.tpf");
        AddAll(data, BuildInterfaceAnimations(progress), "Data.tpf");
        AddAll(data, BuildGameFonts(progress), "Data.tpf");
        AddContentSounds(data, story, progress);
        const auto dataPath = paths.outDir / "Data.tpf";
        WritePack(data, dataPath, progress);

        // Every picture, animation and voice the story names must be in the data pack.
        std::ostringstream missing;
        const int missingCount = tools::CheckAssets(story.sourcePath, dataPath.string(),
                                                    story.compiled.assets, missing);
        if (missingCount != 0) throw std::runtime_error("the story names missing files:\n" + missing.str());

        PackWriter script;
        AddAll(script, {{"Torivela.bin", story.compiled.program}}, "Script.tpf");
        WritePack(script, paths.outDir / "Script.tpf", progress);

        PackWriter music;
        AddAll(music, BuildContentMusic(progress, paths.music), "Bgm.tpf", PackMethodChoice::Best);
        WritePack(music, paths.outDir / "Bgm.tpf", progress);

        BuildJapanesePacks(paths, progress);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

} // namespace torivela::content
