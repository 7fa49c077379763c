// Compiles the story and finds its voiced lines: a line written as
// `say "Speaker" "{voice N}Words…"` is spoken as N.wav in the speaker's voice
// (a line without a speaker in the narrator's).
#include "content/story/StoryBuild.h"

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace torivela::content {

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "Speaker style" lines; '#' starts a comment.
std::map<std::string, int> ReadCast(const std::filesystem::path& path) {
    std::map<std::string, int> cast;
    std::istringstream lines(ReadText(path));
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string speaker;
        int style = 0;
        if (!(words >> speaker)) continue;
        if (!(words >> style))
            throw std::runtime_error(path.string() + ":" + std::to_string(number) +
                                     ": expected a speaker and a voice style number");
        cast[speaker] = style;
    }
    return cast;
}

// The words of a dialogue text without its {codes}; line breaks become spaces.
std::string SpokenWords(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const size_t end = text.find('}', i);
            if (end == std::string::npos) break;
            if (text.compare(i, end - i + 1, "{n}") == 0) out += ' ';
            i = end;
        } else if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += ' ';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

Story LoadStory(const std::filesystem::path& sourceDir) {
    const std::filesystem::path scriptPath = sourceDir / "story" / "Torivela.tvs";
    const std::filesystem::path castPath = sourceDir / "story" / "voices.txt";
    Story story;
    story.sourcePath = scriptPath.string();
    const std::string source = ReadText(scriptPath);
    try {
        story.compiled = tools::CompileScript(source);
    } catch (const tools::CompileError& e) {
        throw std::runtime_error(tools::FormatDiagnostic(story.sourcePath, e.where, e.what()));
    }
    if (!story.compiled.warnings.empty()) {
        const auto& w = story.compiled.warnings.front();
        throw std::runtime_error(tools::FormatDiagnostic(story.sourcePath, w.where, w.message));
    }

    const std::map<std::string, int> cast = ReadCast(castPath);
    static const std::regex voiced(R"re(^\s*say\s+(?:"([^"]*)"\s*,?\s*)?"\{voice (\d+)\}([^"]*)"\s*$)re");
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    std::set<std::string> found;
    while (std::getline(lines, line)) {
        ++number;
        std::smatch m;
        if (!std::regex_match(line, m, voiced)) continue;
        const std::string speaker = m[1].matched ? m[1].str() : "Narrator";
        const auto style = cast.find(speaker);
        if (style == cast.end())
            throw std::runtime_error(story.sourcePath + ":" + std::to_string(number) + ": speaker \"" +
                                     speaker + "\" has no voice in " + castPath.string());
        VoicedLine voice{m[2].str() + ".wav", speaker, SpokenWords(m[3].str()), style->second};
        if (found.insert(voice.file).second) story.voices.push_back(voice);
    }
    // Every voice the program plays must be one of the lines found above.
    for (const auto& asset : story.compiled.assets) {
        if (asset.kind != tools::AssetReference::Voice || found.count(asset.name)) continue;
        throw std::runtime_error(tools::FormatDiagnostic(
            story.sourcePath, asset.where,
            "voice \"" + asset.name + "\" is not on a line of its own: write it as "
                                      "say \"Speaker\" \"{voice N}words\""));
    }
    return story;
}

} // namespace torivela::content
