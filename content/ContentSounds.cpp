// Gathers the synthesised sounds for the packs.
#include "content/ContentSounds.h"

#include <stdexcept>

namespace torivela::content {

namespace {

// Speaks every voiced line of the story.
std::vector<GeneratedFile> BuildStoryVoices(const Story& story, const Progress& progress,
                                            bool adpcm) {
    std::vector<GeneratedFile> files;
    for (const VoicedLine& v : story.voices) {
        progress("voice " + v.file + " (" + v.speaker + ")");
        // The language is fixed to English; the Japanese overlay calls BuildDialogueVoice itself
        // with "ja".
        files.push_back(BuildDialogueVoice(v.file, v.text, v.voiceStyle, "en", adpcm));
    }
    return files;
}

} // namespace

// BuildContent runs this as one pool job on a PackWriter of its own. Adding effects, then
// character voices, then story voices keeps the order of the entries the same on every run.
void AddContentSounds(PackWriter& data, const Story& story, const Progress& progress,
                      bool adpcmVoices) {
    std::vector<GeneratedFile> files = BuildSoundEffects(progress);
    for (auto& f : BuildCharacterVoices(progress))
        files.push_back(std::move(f));
    for (auto& f : BuildStoryVoices(story, progress, adpcmVoices))
        files.push_back(std::move(f));
    for (auto& f : files) {
        // Add reports failure as text, so the first entry it refuses ends the loop with its name
        // in the message.
        const std::string error = data.Add(f.name, f.bytes, PackMethodChoice::Best);
        if (!error.empty()) throw std::runtime_error("Data.tpf: " + f.name + ": " + error);
    }
}

std::vector<GeneratedFile> BuildContentMusic(const Progress& progress, MusicCoding coding) {
    // Nothing is packed here: PackParts::Build codes each returned file as a job of its own.
    return BuildMusic(progress, coding);
}

} // namespace torivela::content
