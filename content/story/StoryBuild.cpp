// Compiles the story and finds its voiced lines: a line written as
// `say "Speaker" "{voice N}Words…"` is spoken as N.wav in the speaker's voice
// (a line without a speaker in the narrator's).
#include "content/story/StoryBuild.h"

#include "tools/script/lib/StringTable.h"

#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace torivela::content {

namespace {

// Turns a story directory into a compiled program plus the list of voice files with their speaker,
// words and style. LoadStory compiles the script and then scans its source lines for voiced says;
// LoadTranslatedStory compiles it against a translation table and looks for voices in the
// translated texts. Both go through ParseVoicedSay, look the speaker up in the cast, list a file
// once, and then reject a program that plays a voice they did not list. DescriptionTable works on
// the finished Story. Bad input is reported as std::runtime_error, and warnings stop the build
// like errors.
struct VoicedSay {
    std::optional<std::string> speaker;
    std::string digits;
    std::string words;
};

// Matches a whole line `say ["Speaker"[,]] "{voice N}words"`; anything else
// (other statements, a say without a voice) gives nothing.
std::optional<VoicedSay> ParseVoicedSay(const std::string& line) {
    // The cursor both lambdas share. It never passes line.size(), which the compare below relies
    // on, since a start beyond the end would throw.
    size_t i = 0;
    const auto skipSpace = [&] {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
    };
    // Reads up to the next quote mark and leaves the cursor just past it; on failure the cursor
    // stays where it was.
    const auto quoted = [&]() -> std::optional<std::string> {
        if (i >= line.size() || line[i] != '"') return std::nullopt;
        const size_t end = line.find('"', i + 1);
        if (end == std::string::npos) return std::nullopt;
        std::string text = line.substr(i + 1, end - i - 1);
        i = end + 1;
        return text;
    };
    skipSpace();
    if (line.compare(i, 3, "say") != 0) return std::nullopt;
    i += 3;
    // At least one space must follow the keyword, so `say"Hi"` is not matched.
    const size_t afterSay = i;
    skipSpace();
    if (i == afterSay) return std::nullopt;
    std::optional<std::string> first = quoted();
    if (!first) return std::nullopt;
    skipSpace();
    VoicedSay say;
    std::string body;
    // A comma or a second quote means the first string was the speaker; otherwise it was the text
    // itself. `say "Mira", "{voice 7}Hi"` gives speaker Mira, while `say "{voice 7}Hi"` leaves the
    // speaker unset for the caller to fill in.
    if (i < line.size() && (line[i] == ',' || line[i] == '"')) {
        if (line[i] == ',') ++i;
        skipSpace();
        const std::optional<std::string> second = quoted();
        if (!second) return std::nullopt;
        say.speaker = *first;
        body = *second;
        skipSpace();
    } else {
        body = *first;
    }
    // Nothing but white space may follow the text. The '\r' of a CRLF line counts as space and was
    // already skipped.
    if (i != line.size()) return std::nullopt;
    constexpr std::string_view tag = "{voice ";
    if (body.compare(0, tag.size(), tag) != 0) return std::nullopt;
    size_t k = tag.size();
    while (k < body.size() && std::isdigit(static_cast<unsigned char>(body[k])))
        ++k;
    // Needs at least one digit and the closing brace directly after the digits, so `{voice }`,
    // `{voice 12` and `{voice 1a}` are all refused.
    if (k == tag.size() || k >= body.size() || body[k] != '}') return std::nullopt;
    // The number stays text because it becomes the file name: `{voice 007}` must give 007.wav, not
    // 7.wav.
    say.digits = body.substr(tag.size(), k - tag.size());
    say.words = body.substr(k + 1);
    return say;
}

std::string ReadText(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on every platform, so the line readers have to cope
    // with '\r' themselves.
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
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string speaker;
        int style = 0;
        // Blank and comment-only lines end here, already counted, so the line numbers in errors
        // stay right.
        if (!(words >> speaker)) continue;
        // The speaker is a single word: `Old Man 3` reads "Old" as the speaker, fails to read
        // "Man" as a number and throws.
        if (!(words >> style))
            throw std::runtime_error(path.string() + ":" + std::to_string(number) +
                                     ": expected a speaker and a voice style number");
        // If a speaker is listed twice, the later line wins.
        cast[speaker] = style;
    }
    return cast;
}

// The words of a dialogue text without its {codes}; line breaks become spaces.
std::string SpokenWords(const std::string& text) {
    // For example `Hi{n}there{x} now` becomes "Hi there now": {n} leaves a space, {x} leaves
    // nothing.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const size_t end = text.find('}', i);
            // An unclosed brace drops the rest of the text.
            if (end == std::string::npos) break;
            if (text.compare(i, end - i + 1, "{n}") == 0) out += ' ';
            // Lands on the closing brace; the loop's own increment steps past it.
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

// "N<TAB>words" lines; '#' starts a comment line.
std::map<std::string, std::string> ReadReadings(const std::filesystem::path& path) {
    std::map<std::string, std::string> readings;
    std::istringstream lines(ReadText(path));
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // The file is read in binary, so a CRLF ending would otherwise become part of the spoken
        // words.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        // Refuses a line without a tab, with nothing before it, or with nothing after it.
        if (tab == std::string::npos || tab == 0 || tab + 1 == line.size())
            throw std::runtime_error(path.string() + ":" + std::to_string(number) +
                                     ": expected a voice number, a tab and the words");
        // The key is the file name that LoadTranslatedStory builds from the voice tag, so
        // `12<TAB>Hello` is stored under "12.wav". Numbers match as text: a reading for 7 does not
        // serve `{voice 07}`. A repeated number keeps its last reading.
        readings[line.substr(0, tab) + ".wav"] = line.substr(tab + 1);
    }
    return readings;
}

} // namespace

Story LoadTranslatedStory(const std::filesystem::path& sourceDir, const std::string& language) {
    const std::filesystem::path scriptPath = sourceDir / "story" / "Torivela.tvs";
    const std::filesystem::path tablePath = sourceDir / "story" / ("Torivela." + language + ".tsv");
    const std::filesystem::path readingsPath = sourceDir / "story" / ("voices." + language + ".txt");
    Story story;
    story.sourcePath = scriptPath.string();
    const std::string source = ReadText(scriptPath);
    const std::string table = ReadText(tablePath);
    // Declared outside the try block because the voice search below still needs its texts.
    tools::Translation translation;
    try {
        // Two passes: the plain compile gives the table something to be matched against, and the
        // second compile puts the matched texts in. Nothing is compiled with the translation if
        // matching reports an error.
        const tools::CompiledScript plain = tools::CompileScript(source);
        std::vector<std::string> errors;
        translation = tools::MatchStringTable(
            plain, tools::ReadStringTable(table, tablePath.string()), story.sourcePath,
            tablePath.string(), errors);
        if (!errors.empty()) throw std::runtime_error(errors.front());
        story.compiled = tools::CompileScript(source, &translation);
    } catch (const tools::CompileError& e) {
        throw std::runtime_error(tools::FormatDiagnostic(story.sourcePath, e));
    }
    if (!story.compiled.warnings.empty()) {
        const auto& w = story.compiled.warnings.front();
        throw std::runtime_error(tools::FormatDiagnostic(story.sourcePath, w.where, w.message));
    }

    // The cast is shared by all languages; only the readings belong to one.
    const std::map<std::string, int> cast = ReadCast(sourceDir / "story" / "voices.txt");
    const std::map<std::string, std::string> readings = ReadReadings(readingsPath);
    std::set<std::string> found;
    for (const tools::SayStatement& say : story.compiled.says) {
        // Texts are keyed by the line and column of their say statement in the script. A say
        // without an entry is passed over.
        const auto text = translation.texts.find({say.where.line, say.where.column});
        if (text == translation.texts.end()) continue;
        // Wraps the translated text in a say statement so that the same parser judges its voice
        // tag. The wrapper names no speaker, so the speaker is taken from the compiled statement
        // instead.
        const std::optional<VoicedSay> voiced = ParseVoicedSay("say \"" + text->second.raw + "\"");
        if (!voiced) continue;
        const std::string file = voiced->digits + ".wav";
        const std::string speaker = say.speaker.empty() ? "Narrator" : say.speaker;
        const auto style = cast.find(speaker);
        const auto reading = readings.find(file);
        // Points at the row of the translation table, since that is where the voice tag was
        // written.
        const std::string where = tablePath.string() + ":" + std::to_string(text->second.where.line);
        if (style == cast.end())
            throw std::runtime_error(where + ": speaker \"" + speaker + "\" has no voice");
        if (reading == readings.end())
            throw std::runtime_error(where + ": voice " + file + " has no reading in " +
                                     readingsPath.string());
        // The first use of a number decides the speaker and style; later uses are still checked
        // above but add no second entry.
        if (found.insert(file).second)
            story.voices.push_back({file, speaker, reading->second, style->second});
    }
    // Catches voice tags further inside a text: the program would play them, but the parser
    // accepts a tag only at the very start, so they have no entry in story.voices.
    for (const auto& asset : story.compiled.assets) {
        if (asset.kind != tools::AssetReference::Voice || found.count(asset.name)) continue;
        throw std::runtime_error(tablePath.string() + ":" + std::to_string(asset.where.line) +
                                 ": voice \"" + asset.name + "\" must start its text");
    }
    return story;
}

std::string DescriptionTable(const Story& story) {
    // Holds pointers into story.compiled.descriptions, which stay valid because the story is not
    // changed here. If a picture is described twice, the last description is the one checked.
    std::map<std::string, const tools::PictureDescription*> byPicture;
    for (const tools::PictureDescription& description : story.compiled.descriptions)
        byPicture[description.picture] = &description;
    std::vector<std::pair<std::string, int>> needed{{TitlePictureName, 0}};
    for (const auto& asset : story.compiled.assets) {
        if (asset.kind == tools::AssetReference::Picture)
            needed.emplace_back(asset.name, asset.where.line);
    }
    for (const auto& [picture, line] : needed) {
        const auto found = byPicture.find(picture);
        const std::string where = story.sourcePath + ":" + std::to_string(line);
        if (found == byPicture.end())
            throw std::runtime_error(where + ": the picture \"" + picture +
                                     "\" has no description: add describe \"" + picture +
                                     "\", \"what it shows\" (and a describe:" + picture +
                                     " row to each translation table)");
        if (found->second->encoded.empty())
            throw std::runtime_error(where + ": the description of the picture \"" + picture +
                                     "\" is empty");
    }
    // Reached only when every needed picture passed. All descriptions are written in their
    // compiled order, including those of pictures that the checks did not ask for.
    std::string table;
    for (const tools::PictureDescription& description : story.compiled.descriptions)
        table += description.picture + '\t' + description.encoded + '\n';
    return table;
}

Story LoadStory(const std::filesystem::path& sourceDir) {
    const std::filesystem::path scriptPath = sourceDir / "story" / "Torivela.tvs";
    const std::filesystem::path castPath = sourceDir / "story" / "voices.txt";
    Story story;
    story.sourcePath = scriptPath.string();
    const std::string source = ReadText(scriptPath);
    try {
        story.compiled = tools::CompileScript(source);
    } catch (const tools::CompileError& e) {
        throw std::runtime_error(tools::FormatDiagnostic(story.sourcePath, e));
    }
    if (!story.compiled.warnings.empty()) {
        const auto& w = story.compiled.warnings.front();
        throw std::runtime_error(tools::FormatDiagnostic(story.sourcePath, w.where, w.message));
    }

    const std::map<std::string, int> cast = ReadCast(castPath);
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    std::set<std::string> found;
    // Works on the raw source, one line at a time, so a say statement spread over several lines is
    // not seen as voiced here.
    while (std::getline(lines, line)) {
        ++number;
        const std::optional<VoicedSay> say = ParseVoicedSay(line);
        if (!say) continue;
        // The default name is looked up like any other, so the cast must list Narrator as soon as
        // one voiced line has no speaker.
        const std::string speaker = say->speaker.value_or("Narrator");
        const auto style = cast.find(speaker);
        if (style == cast.end())
            throw std::runtime_error(story.sourcePath + ":" + std::to_string(number) + ": speaker \"" +
                                     speaker + "\" has no voice in " + castPath.string());
        // Unlike a translation, which has separate readings, the words come from the script text
        // itself with its codes taken out.
        VoicedLine voice{say->digits + ".wav", speaker, SpokenWords(say->words), style->second};
        // A number used again keeps the entry of its first line.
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
