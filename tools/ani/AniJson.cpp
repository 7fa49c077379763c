// Conversion between animation files and their JSON form.
#include "tools/ani/AniJson.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <set>
#include <sstream>

namespace torivela::tools {

using Json = nlohmann::ordered_json;

namespace {

// Bytes map one to one onto the code points U+0000 to U+00FF.
std::string BytesToUtf8(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // From 0x80 up a byte takes two UTF-8 bytes: 0xE9 gives 0xC3 0xA9. Without this,
            // dump() would throw on a name that is not valid UTF-8.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Reverses BytesToUtf8: 0xC3 0xA9 gives 0xE9 again. The lead bytes 0xC2 and 0xC3 cover exactly
// U+0080 to U+00FF, so any other one means a character without a byte value. The second byte is
// not tested, because the JSON parser has already refused malformed UTF-8. On false, `out` holds
// what was converted so far.
bool Utf8ToBytes(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size()) {
            out += static_cast<char>(((c & 0x03) << 6) | (text[++i] & 0x3F));
        } else {
            return false;
        }
    }
    return true;
}

// Reports a fault in the document's content, as opposed to Json::exception, which the library
// throws. AniFromJson catches both, so the helpers can stop at any depth without passing a status
// back.
class JsonError {
public:
    explicit JsonError(std::string text) : text(std::move(text)) {}
    const std::string& Text() const { return text; }

private:
    std::string text;
};

// Refuses unknown fields so that a misspelt optional one, such as "anchorx", is reported instead
// of quietly taking its default. It also establishes that the value is an object, which the key
// look-ups after it depend on.
void CheckKeys(const Json& object, const std::string& where, std::set<std::string> allowed) {
    if (!object.is_object()) throw JsonError(where + " is not an object");
    for (const auto& item : object.items())
        if (!allowed.count(item.key()))
            throw JsonError(where + ": unknown field \"" + item.key() + "\"");
}

// Reads a whole number within low to high. A missing key gives the fallback, or an error if there
// is none. Fractions are refused, even 1.0, while true and false count as 1 and 0.
int64_t Integer(const Json& object, const std::string& key, const std::string& where, int64_t low,
                int64_t high, std::optional<int64_t> fallback = std::nullopt) {
    // Indexing a const Json with an absent key is undefined, so presence is tested first.
    if (!object.contains(key)) {
        if (fallback) return *fallback;
        throw JsonError(where + ": missing \"" + key + "\"");
    }
    const Json& value = object[key];
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (!value.is_number_integer()) throw JsonError(where + "." + key + " is not an integer");
    // Unsigned values above the signed range are still numbers to compare.
    if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(high))
        throw JsonError(where + "." + key + " is out of range");
    // Unsigned values above `high` are gone by now; otherwise 18446744073709551615 would turn into
    // -1 here and pass as a valid x.
    int64_t number = value.get<int64_t>();
    if (number < low || number > high) throw JsonError(where + "." + key + " is out of range");
    return number;
}

std::vector<uint32_t> NumberList(const Json& value, const std::string& where) {
    if (!value.is_array()) throw JsonError(where + " is not an array");
    std::vector<uint32_t> out;
    for (const Json& v : value) {
        // The parser stores whole numbers without a minus sign as unsigned, so this one test
        // refuses negatives, fractions, strings and booleans.
        if (!v.is_number_unsigned()) throw JsonError(where + " holds a non-number");
        out.push_back(v.get<uint32_t>());
    }
    return out;
}

constexpr int64_t I32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t I32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t U32Max = std::numeric_limits<uint32_t>::max();

// Keeps the cells in document order, since frames name them by position. Sizes may not be
// negative, whereas positions and anchors may.
void ReadCells(const Json& cells, AniFile& file) {
    if (!cells.is_array()) throw JsonError("\"cells\" is not an array");
    for (size_t i = 0; i < cells.size(); ++i) {
        const std::string where = "cells[" + std::to_string(i) + "]";
        const Json& c = cells[i];
        CheckKeys(c, where, {"x", "y", "width", "height", "anchorX", "anchorY", "mirrored"});
        AniCellRecord cell;
        cell.x = static_cast<int32_t>(Integer(c, "x", where, I32Min, I32Max));
        cell.y = static_cast<int32_t>(Integer(c, "y", where, I32Min, I32Max));
        cell.width = static_cast<int32_t>(Integer(c, "width", where, 0, I32Max));
        cell.height = static_cast<int32_t>(Integer(c, "height", where, 0, I32Max));
        cell.anchorX = static_cast<int32_t>(Integer(c, "anchorX", where, I32Min, I32Max, 0));
        cell.anchorY = static_cast<int32_t>(Integer(c, "anchorY", where, I32Min, I32Max, 0));
        cell.mirrored = static_cast<uint32_t>(Integer(c, "mirrored", where, 0, U32Max, 0));
        file.cells.push_back(cell);
    }
}

// Needs the cells to be in `file` already, because each frame's cell index is checked against
// them.
void ReadSequences(const Json& sequences, AniFile& file) {
    if (!sequences.is_array()) throw JsonError("\"sequences\" is not an array");
    // Runs on across all sequences, so the limit is for the whole document. In 64 bits, adding one
    // 32-bit tick count cannot wrap before the test.
    uint64_t ticks = 0;
    for (size_t s = 0; s < sequences.size(); ++s) {
        const std::string where = "sequences[" + std::to_string(s) + "]";
        const Json& seq = sequences[s];
        CheckKeys(seq, where, {"frames", "totalTicks", "frameStarts", "timeline"});
        if (!seq.contains("frames")) throw JsonError(where + ": missing \"frames\"");
        const Json& frames = seq["frames"];
        if (!frames.is_array()) throw JsonError(where + ".frames is not an array");
        std::vector<AniFrame> out;
        for (size_t f = 0; f < frames.size(); ++f) {
            const std::string at = where + ".frames[" + std::to_string(f) + "]";
            std::vector<uint32_t> pair = NumberList(frames[f], at);
            if (pair.size() != 2) throw JsonError(at + " is not a [cell, ticks] pair");
            if (pair[0] >= file.cells.size()) throw JsonError(at + " names a missing cell");
            ticks += pair[1];
            // Tested before ExpandSequence, whose timeline grows with the ticks, so a short
            // document cannot ask for a huge allocation.
            if (ticks > AniMaxTimelineTicks) throw JsonError(at + ": sequences too long");
            out.push_back({pair[0], pair[1]});
        }
        // Derived fields are checked, not trusted.
        SequenceTimeline expanded = ExpandSequence(out);
        if (seq.contains("totalTicks") &&
            Integer(seq, "totalTicks", where, 0, U32Max) != expanded.totalTicks)
            throw JsonError(where + ".totalTicks does not match the frames");
        if (seq.contains("frameStarts") &&
            NumberList(seq["frameStarts"], where + ".frameStarts") != expanded.frameStarts)
            throw JsonError(where + ".frameStarts does not match the frames");
        if (seq.contains("timeline") &&
            NumberList(seq["timeline"], where + ".timeline") != expanded.timeline)
            throw JsonError(where + ".timeline does not match the frames");
        // Only the frames are stored; AniToJson works the derived fields out again.
        file.sequences.push_back(std::move(out));
    }
}

} // namespace

// Writes the outer layout by hand and leaves quoting and number lists to dump(). Separators go
// before every element but the first, so no comma trails; an empty list closes on the same line.
std::string AniToJson(const AniFile& file) {
    std::ostringstream out;
    out << "{\n  \"image\": " << Json(BytesToUtf8(file.imageName)).dump() << ",\n  \"cells\": [";
    for (size_t i = 0; i < file.cells.size(); ++i) {
        const AniCellRecord& c = file.cells[i];
        Json cell = {{"x", c.x},
                     {"y", c.y},
                     {"width", c.width},
                     {"height", c.height},
                     {"anchorX", c.anchorX},
                     {"anchorY", c.anchorY},
                     {"mirrored", c.mirrored}};
        out << (i ? ",\n    " : "\n    ") << cell.dump();
    }
    out << (file.cells.empty() ? "],\n" : "\n  ],\n") << "  \"sequences\": [";
    for (size_t s = 0; s < file.sequences.size(); ++s) {
        // Starting from array() makes a sequence without frames print as [] and not as null.
        Json frames = Json::array();
        for (const AniFrame& f : file.sequences[s])
            frames.push_back({f.cell, f.ticks});
        SequenceTimeline expanded = ExpandSequence(file.sequences[s]);
        out << (s ? ",\n    {\n" : "\n    {\n") << "      \"frames\": " << frames.dump()
            << ",\n      \"totalTicks\": " << expanded.totalTicks
            << ",\n      \"frameStarts\": " << Json(expanded.frameStarts).dump()
            << ",\n      \"timeline\": " << Json(expanded.timeline).dump() << "\n    }";
    }
    out << (file.sequences.empty() ? "]\n}\n" : "\n  ]\n}\n");
    return out.str();
}

// Fills a local AniFile and moves it into `out` only at the end, so a failure leaves `out` empty,
// never half read. `why` is written only on failure.
bool AniFromJson(const std::string& text, AniFile& out, std::string& why) {
    out = AniFile{};
    try {
        Json root = Json::parse(text);
        CheckKeys(root, "the document", {"image", "cells", "sequences"});
        if (!root.contains("image") || !root["image"].is_string())
            throw JsonError("\"image\" is missing or not a string");
        AniFile file;
        if (!Utf8ToBytes(root["image"].get<std::string>(), file.imageName))
            throw JsonError("\"image\" holds characters above U+00FF");
        // The length is that of the converted name: 20 characters like U+00E9 count as 20, not as
        // their 40 UTF-8 bytes. NUL needs its own test because a JSON string can contain one as an
        // escape.
        if (file.imageName.empty() || file.imageName.size() >= AniImageNameField ||
            file.imageName.find('\0') != std::string::npos)
            throw JsonError("\"image\" must be 1 to 31 bytes without NUL");
        // A missing list counts as an empty one, so a document with just an image name is
        // accepted.
        ReadCells(root.contains("cells") ? root["cells"] : Json::array(), file);
        ReadSequences(root.contains("sequences") ? root["sequences"] : Json::array(), file);
        out = std::move(file);
        return true;
    } catch (const JsonError& e) {
        why = e.Text();
    } catch (const Json::exception& e) {
        why = e.what();
    }
    return false;
}

} // namespace torivela::tools
