// Encoding of texts: escapes, braces codes, Shift-JIS, cell alignment and
// word wrapping.
#include "tools/script/lib/DialogueText.h"

#include "tools/script/lib/DialogueLayout.h"
#include "tools/script/lib/Kinsoku.h"
#include "tools/script/lib/ShiftJis.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

namespace torivela::tools {

namespace {

constexpr size_t MaxTextBytes = 4095; // a string value holds 4096 bytes with its zero
constexpr size_t MaxNameBytes = 31;
// A two-byte control code that does nothing; it ends a voice code's digits.
constexpr std::string_view NoOpCode = "@ ";

struct TextItem {
    // A Gap is a removed space or line break: it shows nothing but still
    // separates the words on either side.
    enum Kind { Char, Code, NewLine, Gap } kind;
    std::string bytes;
    SourceLocation where;
    bool voice = false;

    bool IsSpace() const { return kind == Char && bytes == " "; }
    bool IsSingleByte() const { return kind == Char && bytes.size() == 1; }
    bool IsWide() const { return kind == Char && bytes.size() == 2; }
    bool IsWordChar() const {
        return IsSingleByte() && uint8_t(bytes[0]) > 0x20 && uint8_t(bytes[0]) < 0x7F;
    }
};

bool AllDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(uint8_t(c)); });
}

TextItem ReadCode(const std::string& code, SourceLocation at) {
    static const std::pair<const char*, const char*> colours[] = {
        {"red", "@cr"}, {"green", "@cg"}, {"blue", "@cb"}, {"white", "@cw"}};
    for (auto [name, bytes] : colours) {
        if (code == name) return {TextItem::Code, bytes, at};
    }
    if (code == "n") return {TextItem::NewLine, "@n", at};
    const size_t space = code.find(' ');
    const std::string word = code.substr(0, space);
    const std::string value = space == std::string::npos ? "" : code.substr(space + 1);
    if (word == "size") {
        if (value != "16" && value != "18" && value != "20" && value != "24") {
            throw CompileError(at, "{size N} takes 16, 18, 20 or 24");
        }
        return {TextItem::Code, "@s" + value, at};
    }
    if (word == "voice") {
        if (!AllDigits(value)) throw CompileError(at, "{voice N} takes a number");
        return {TextItem::Code, "@v" + value, at, true};
    }
    throw CompileError(at, "unknown text code '{" + code + "}'");
}

std::string Quote(char32_t c, const std::string& utf8) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
    return "'" + utf8 + "' (" + code + ")";
}

// Reads the pieces into items; `markup` enables braces codes and \n.
std::vector<TextItem> ReadItems(const std::vector<TextPiece>& pieces, bool markup) {
    std::vector<TextItem> items;
    const auto addChar = [&](char32_t c, const std::string& utf8, SourceLocation at) {
        if (c < 0x20 || c == 0x7F) throw CompileError(at, "control character in text");
        if (c == '@') {
            throw CompileError(at, "'@' starts a control code in game text; write '＠' instead");
        }
        auto sjis = ToShiftJis(c);
        if (!sjis || sjis->empty()) {
            throw CompileError(at,
                               "character " + Quote(c, utf8) + " cannot be stored in Shift-JIS");
        }
        items.push_back({TextItem::Char, *sjis, at});
    };
    for (const TextPiece& piece : pieces) {
        const std::string& raw = piece.raw;
        SourceLocation where = piece.where;
        size_t i = 0;
        while (i < raw.size()) {
            const SourceLocation at = where;
            if (raw[i] == '\\') {
                const char e = i + 1 < raw.size() ? raw[i + 1] : '\0';
                if (e == '"' || e == '\\' || (markup && (e == '{' || e == '}'))) {
                    addChar(char32_t(e), std::string(1, e), at);
                } else if (markup && e == 'n') {
                    items.push_back({TextItem::NewLine, "@n", at});
                } else {
                    throw CompileError(at, std::string("unknown escape '\\") + e + "'");
                }
                i += 2;
                where.column += 2;
                continue;
            }
            if (markup && raw[i] == '{') {
                const size_t close = raw.find('}', i);
                if (close == std::string::npos) throw CompileError(at, "'{' without '}'");
                items.push_back(ReadCode(raw.substr(i + 1, close - i - 1), at));
                where.column += int(close - i + 1);
                i = close + 1;
                continue;
            }
            if (markup && raw[i] == '}') throw CompileError(at, "'}' without '{'");
            char32_t c = 0;
            const size_t length = DecodeUtf8(raw, i, c);
            addChar(c, raw.substr(i, length), at);
            i += length;
            ++where.column;
        }
    }
    return items;
}

// The encoded bytes with, for each piece of output, the item it came from.
struct Encoded {
    struct Element {
        int item; // -1 for a padding space or a no-op code
        size_t start;
        size_t length;
    };
    std::string bytes;
    std::vector<Element> elements;

    void Append(std::string_view b, int item) {
        elements.push_back({item, bytes.size(), b.size()});
        bytes += b;
    }
    // The element that starts at byte `pos`, or elements.size().
    size_t ElementAt(size_t pos) const {
        for (size_t e = 0; e < elements.size(); ++e) {
            if (elements[e].start == pos) return e;
        }
        return elements.size();
    }
};

// Lays items out in output order so that two-byte characters and control codes
// start on cell boundaries: the game reads text two bytes at a time from the
// start and from the end of every control code.
Encoded Encode(const std::vector<TextItem>& items) {
    Encoded out;
    size_t run = 0; // bytes of characters since the last control code
    bool afterVoice = false;
    const auto appendChar = [&](size_t i) {
        if (afterVoice && std::isdigit(uint8_t(items[i].bytes[0]))) out.Append(NoOpCode, -1);
        afterVoice = false;
        if (items[i].bytes.size() == 2 && run % 2 == 1) {
            out.Append(" ", -1);
            ++run;
        }
        out.Append(items[i].bytes, int(i));
        run += items[i].bytes.size();
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const TextItem& item = items[i];
        if (item.kind == TextItem::Gap) continue;
        if (item.kind == TextItem::Char) {
            appendChar(i);
            continue;
        }
        if (run % 2 == 1) {
            const bool lastIsSpace = !out.elements.empty() && out.elements.back().item >= 0 &&
                                     items[out.elements.back().item].IsSpace();
            if (item.kind == TextItem::Code && lastIsSpace) {
                // Move the code in front of the space before it.
                const int space = out.elements.back().item;
                out.bytes.pop_back();
                out.elements.pop_back();
                out.Append(item.bytes, int(i));
                out.Append(" ", space);
                run = 1;
                afterVoice = false;
                continue;
            }
            if (item.kind == TextItem::Code && i + 1 < items.size() &&
                items[i + 1].IsSingleByte()) {
                // Move the code behind the character after it.
                appendChar(i + 1);
                out.Append(item.bytes, int(i));
                run = 0;
                afterVoice = item.voice;
                ++i;
                continue;
            }
            out.Append(" ", -1);
        }
        out.Append(item.bytes, int(i));
        run = 0;
        afterVoice = item.voice;
    }
    if (run % 2 == 1) out.Append(" ", -1);
    return out;
}

// Changes the items so that the line break the game makes after `cell`
// falls between words. Returns false when there is nothing to change.
bool MendBreak(std::vector<TextItem>& items, const Encoded& out,
               const std::vector<LaidOutCell>& cells, size_t cell) {
    const size_t next = out.ElementAt(cells[cell].pos + 2);
    if (next >= out.elements.size()) return false;
    const auto itemOf = [&](size_t e) { return out.elements[e].item; };

    // The first element after the break that is not a colour, size or voice code.
    size_t k = next;
    while (k < out.elements.size() && itemOf(k) >= 0 && items[itemOf(k)].kind == TextItem::Code) {
        ++k;
    }
    if (k >= out.elements.size() || itemOf(k) < 0) return false;
    const int first = itemOf(k);

    if (items[first].IsSpace() || items[first].kind == TextItem::NewLine) {
        // Spaces would start the new line, and a new line code would leave an
        // empty line: the game's own break does their work.
        size_t end = first;
        while (end < items.size() && items[end].IsSpace())
            ++end;
        size_t after = end;
        while (after < items.size() && items[after].kind == TextItem::Code)
            ++after;
        if (after < items.size() && items[after].kind == TextItem::NewLine) {
            items[after] = {TextItem::Gap, "", items[after].where};
        }
        for (size_t i = first; i < end; ++i)
            items[i] = {TextItem::Gap, "", items[i].where};
        return true;
    }
    if (!items[first].IsWordChar()) return false;

    // The last character before the break.
    int previous = -1;
    for (size_t e = next; e-- > 0;) {
        const int item = itemOf(e);
        if (item >= 0 && items[item].kind == TextItem::Code) continue;
        previous = item;
        break;
    }
    if (previous < 0 || !items[previous].IsWordChar()) return false;
    for (int i = previous + 1; i < first; ++i) {
        if (items[i].kind != TextItem::Code) return false; // a removed space parts them
    }

    // The start of the word the break cuts.
    int wordStart = previous;
    for (int i = previous - 1; i >= 0; --i) {
        if (items[i].IsWordChar())
            wordStart = i;
        else if (items[i].kind != TextItem::Code)
            break;
    }
    // A word that starts its line is longer than the line: it is cut.
    size_t lineStartCell = cell;
    while (lineStartCell > 0 && cells[lineStartCell - 1].line == cells[cell].line)
        --lineStartCell;
    const int lineStart = itemOf(out.ElementAt(cells[lineStartCell].pos));
    if (wordStart <= lineStart) return false;

    int before = wordStart - 1;
    while (before >= 0 && items[before].kind == TextItem::Code)
        --before;
    if (before >= 0 && items[before].IsSpace()) {
        int spaceStart = before;
        while (spaceStart > 0 && items[spaceStart - 1].IsSpace())
            --spaceStart;
        items.erase(items.begin() + spaceStart + 1, items.begin() + before + 1);
        items[spaceStart] = {TextItem::NewLine, "@n", items[spaceStart].where};
    } else {
        items.insert(items.begin() + wordStart,
                     TextItem{TextItem::NewLine, "@n", items[wordStart].where});
    }
    return true;
}

// Moves the line break the game makes after `cell` back when it would start
// the next line with a closing mark or small kana, or end this one with an
// opening mark. Returns false when the break is fine as it is; throws when the
// line has no place where it may break.
bool MendKinsoku(std::vector<TextItem>& items, const Encoded& out,
                 const std::vector<LaidOutCell>& cells, size_t cell) {
    const size_t next = out.ElementAt(cells[cell].pos + 2);
    const auto itemOf = [&](size_t e) { return out.elements[e].item; };
    const auto isChar = [&](int item) { return item >= 0 && items[item].kind == TextItem::Char; };

    int first = -1; // the first character of the next line
    for (size_t e = next; e < out.elements.size(); ++e) {
        const int item = itemOf(e);
        if (item < 0 || items[item].kind == TextItem::Code) continue;
        if (isChar(item) && !items[item].IsSpace()) first = item;
        break;
    }
    int last = -1; // the last character of this line
    for (size_t e = std::min(next, out.elements.size()); e-- > 0;) {
        const int item = itemOf(e);
        if (isChar(item) && !items[item].IsSpace()) {
            last = item;
            break;
        }
        if (item >= 0 && items[item].kind != TextItem::Code) break;
    }
    if (first < 0 || last < 0) return false;
    if (!MayNotStartLine(items[first].bytes) && !MayNotEndLine(items[last].bytes)) return false;

    size_t lineStartCell = cell;
    while (lineStartCell > 0 && cells[lineStartCell - 1].line == cells[cell].line)
        --lineStartCell;
    const int lineStart = itemOf(out.ElementAt(cells[lineStartCell].pos));
    // Break before the latest character q of this line that may start a line
    // and whose previous character may end one (never inside a word).
    for (int q = last; q > lineStart; --q) {
        if (!isChar(q) || items[q].IsSpace() || MayNotStartLine(items[q].bytes)) continue;
        int p = q - 1;
        while (p > lineStart && items[p].kind == TextItem::Code)
            --p;
        if (!isChar(p) || MayNotEndLine(items[p].bytes)) continue;
        if (items[p].IsWordChar() && items[q].IsWordChar()) continue;
        if (!items[p].IsWide() && !items[q].IsWide()) continue; // English is MendBreak's
        items.insert(items.begin() + q, TextItem{TextItem::NewLine, "@n", items[q].where});
        return true;
    }
    throw CompileError(items[first].where,
                       "cannot wrap this text for the dialogue window: the line has no place "
                       "to break that keeps closing marks and small kana off the start of a line");
}

SourceLocation FirstLocation(const std::vector<TextPiece>& pieces) {
    return pieces.empty() ? SourceLocation{} : pieces.front().where;
}

} // namespace

std::string EncodePlainText(const std::vector<TextPiece>& pieces) {
    std::string bytes;
    for (const TextItem& item : ReadItems(pieces, false))
        bytes += item.bytes;
    if (bytes.size() > MaxTextBytes) {
        throw CompileError(FirstLocation(pieces), "text longer than 4095 bytes");
    }
    return bytes;
}

std::string EncodeSpeakerName(const std::vector<TextPiece>& pieces) {
    // The window shows the name after two spaces, which keeps the alignment.
    const std::string bytes = Encode(ReadItems(pieces, false)).bytes;
    if (bytes.size() > MaxNameBytes) {
        throw CompileError(FirstLocation(pieces), "speaker name longer than 31 bytes");
    }
    return bytes;
}

EncodedDialogue EncodeDialogue(const std::vector<TextPiece>& pieces, bool hasName) {
    std::vector<TextItem> items = ReadItems(pieces, true);
    Encoded out = Encode(items);
    std::vector<LaidOutCell> cells = LayOutMessage(out.bytes);
    for (size_t limit = 2 * items.size() + 8; limit > 0; --limit) {
        bool changed = false;
        for (size_t c = 0; c < cells.size() && !changed; ++c) {
            if (cells[c].wrapped)
                changed = MendBreak(items, out, cells, c) || MendKinsoku(items, out, cells, c);
        }
        if (!changed) break;
        out = Encode(items);
        cells = LayOutMessage(out.bytes);
    }

    EncodedDialogue result;
    result.bytes = out.bytes;
    if (result.bytes.size() > MaxTextBytes) {
        throw CompileError(FirstLocation(pieces), "text longer than 4095 bytes");
    }
    for (const TextItem& item : items) {
        if (item.voice) result.voices.push_back({item.bytes.substr(2) + ".wav", item.where});
    }
    const int top = hasName ? DialogueTopWithName : DialogueTopWithoutName;
    for (const LaidOutCell& cell : cells) {
        result.lineCount = std::max(result.lineCount, cell.line + 1);
        if (top + cell.y + cell.height > DialogueWindowHeight) result.overflowsWindow = true;
    }
    return result;
}

} // namespace torivela::tools
