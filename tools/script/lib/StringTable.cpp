// Writing, reading and matching the translator's table.
#include "tools/script/lib/StringTable.h"

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace torivela::tools {

namespace {

// Links a compiled script to the translator's table. WriteStringTable lists its speakers, says and
// picture descriptions, ReadStringTable parses a table into rows, and MatchStringTable looks those
// rows up by id to build a Translation. Writing and matching share SayIds, Speakers and the two
// prefixes, so a change to the id form reaches both at once, but tables written earlier then stop
// matching. The says are held by pointer, so the compiled script must outlive the list of ids.
struct SayId {
    std::string id;
    const SayStatement* say;
};

std::vector<SayId> SayIds(const CompiledScript& compiled, const std::string& sourceName) {
    const std::string file = std::filesystem::path(sourceName).filename().string();
    std::map<int, int> perLine;
    for (const SayStatement& say : compiled.says)
        ++perLine[say.where.line];
    std::vector<SayId> ids;
    for (const SayStatement& say : compiled.says) {
        std::string id = file + ":" + std::to_string(say.where.line);
        if (perLine[say.where.line] > 1) id += ":" + std::to_string(say.where.column);
        if (!say.speaker.empty()) id += " " + say.speaker;
        ids.push_back({id, &say});
    }
    return ids;
}

// Returns names in order of first appearance; the set only filters out repeats.
std::vector<std::string> Speakers(const CompiledScript& compiled) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const SayStatement& say : compiled.says) {
        if (!say.speaker.empty() && seen.insert(say.speaker).second) names.push_back(say.speaker);
    }
    return names;
}

constexpr std::string_view SpeakerPrefix = "speaker:";
constexpr std::string_view DescriptionPrefix = "describe:";

} // namespace

std::string WriteStringTable(const CompiledScript& compiled, const std::string& sourceName) {
    std::ostringstream out;
    out << "# Texts of " << std::filesystem::path(sourceName).filename().string()
        << ": id, a tab, then the text. Translate the text column only.\n";
    for (const std::string& name : Speakers(compiled))
        out << SpeakerPrefix << name << '\t' << name << '\n';
    for (const SayId& say : SayIds(compiled, sourceName))
        out << say.id << '\t' << say.say->text << '\n';
    for (const PictureDescription& description : compiled.descriptions)
        out << DescriptionPrefix << description.picture << '\t' << description.text << '\n';
    return out.str();
}

std::vector<StringRow> ReadStringTable(std::string_view content, const std::string& tablePath) {
    std::vector<StringRow> rows;
    std::set<std::string> ids;
    int number = 0;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        // A last line without a newline ends at the end of the content; start then passes the size
        // and the loop stops.
        if (end == std::string_view::npos) end = content.size();
        std::string line(content.substr(start, end - start));
        start = end + 1;
        // Counted before comments and empty lines are skipped, so the number matches the line in
        // the table file.
        ++number;
        // Tables saved with CRLF line ends would otherwise carry a carriage return at the end of
        // each text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Only the first tab separates, so later tabs belong to the text. The text itself may be
        // empty.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            throw CompileError({number, 1}, "expected an id, a tab and a text", tablePath);
        if (tab == 0) throw CompileError({number, 1}, "empty id", tablePath);
        StringRow row{line.substr(0, tab), line.substr(tab + 1), number};
        if (!ids.insert(row.id).second)
            throw CompileError({number, 1}, "id '" + row.id + "' given twice", tablePath);
        rows.push_back(std::move(row));
    }
    return rows;
}

Translation MatchStringTable(const CompiledScript& compiled, const std::vector<StringRow>& rows,
                             const std::string& sourcePath, const std::string& tablePath,
                             std::vector<std::string>& errors) {
    // Points into `rows`, which must stay unchanged meanwhile. If an id came twice the last row
    // would win, but ReadStringTable already throws on that.
    std::map<std::string, const StringRow*> byId;
    for (const StringRow& row : rows)
        byId[row.id] = &row;
    std::set<std::string> used;
    Translation translation;
    // The text starts after the id and the tab; columns count characters.
    const auto replacement = [&](const StringRow& row) {
        // Starts at 2 for the tab and the 1-based column: an id of 5 characters fills columns 1 to
        // 5, the tab is 6 and the text begins at 7. UTF-8 continuation bytes are not counted.
        int column = 2;
        for (unsigned char c : row.id)
            column += (c & 0xC0) != 0x80;
        return ReplacementText{row.text, tablePath, {row.line, column}};
    };
    for (const std::string& name : Speakers(compiled)) {
        const std::string id = std::string(SpeakerPrefix) + name;
        const auto found = byId.find(id);
        if (found == byId.end()) {
            // Finds the speaker's first say, so that the message points to where the name first
            // appears in the source.
            int line = 0;
            for (const SayStatement& say : compiled.says) {
                if (say.speaker == name) {
                    line = say.where.line;
                    break;
                }
            }
            errors.push_back(sourcePath + ":" + std::to_string(line) + ": no translation of the " +
                             "speaker name '" + name + "' in " + tablePath + " (id '" + id + "')");
            continue;
        }
        used.insert(id);
        translation.speakers[name] = replacement(*found->second);
    }
    for (const SayId& say : SayIds(compiled, sourcePath)) {
        const auto found = byId.find(say.id);
        if (found == byId.end()) {
            errors.push_back(sourcePath + ":" + std::to_string(say.say->where.line) +
                             ": no translation of this text in " + tablePath + " (id '" + say.id +
                             "')");
            continue;
        }
        used.insert(say.id);
        // Keyed by position in the source rather than by id, so says with equal wording can be
        // translated differently.
        translation.texts[{say.say->where.line, say.say->where.column}] = replacement(*found->second);
    }
    for (const PictureDescription& description : compiled.descriptions) {
        const std::string id = std::string(DescriptionPrefix) + description.picture;
        const auto found = byId.find(id);
        if (found == byId.end()) {
            errors.push_back(sourcePath + ":" + std::to_string(description.where.line) +
                             ": no translation of the description of the picture '" +
                             description.picture + "' in " + tablePath + " (id '" + id + "')");
            continue;
        }
        used.insert(id);
        translation.descriptions[description.picture] = replacement(*found->second);
    }
    for (const StringRow& row : rows) {
        if (!used.count(row.id))
            errors.push_back(tablePath + ":" + std::to_string(row.line) + ": '" + row.id +
                             "' names no text of " + sourcePath);
    }
    return translation;
}

} // namespace torivela::tools
