// Reading the wrapped text into words and marks, and laying them out again.
#include "dialogue/LargeText.h"

#include "dialogue/MessageText.h"
#include "resource/ShiftJisCase.h"
#include "text/LineBreak.h"

#include <vector>

namespace torivela {

namespace {

struct Item {
    enum Kind {
        Single, // a one-byte character other than a space
        Double, // a two-byte character
        Space,
        Code,  // a colour, size, voice or other code: shows nothing
        Break, // a line break the author wrote
        Wrap,  // where the old wrapping broke the line: words part there
    } kind;
    std::string bytes;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int32_t ClassOfItem(const Item& item) {
    if (item.kind != Item::Double) return BreakAnywhere;
    return ClassOf(static_cast<uint8_t>(item.bytes[0]), static_cast<uint8_t>(item.bytes[1]));
}

// Cells of the word that starts at `at`, codes skipped.
int64_t WordCells(std::string_view text, size_t at) {
    int64_t bytes = 0;
    while (at < text.size()) {
        if (text[at] == '@' && at + 1 < text.size() && text[at + 1] != 'n') {
            at += 2;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '@' || byte == ' ') break;
        if (IsShiftJisLeadByte(byte)) return bytes == 0 ? 1 : (bytes + 1) / 2;
        ++bytes;
        ++at;
    }
    return (bytes + 1) / 2;
}

// The text as items, reading it as the window's layout does and finding
// where it wrapped.
std::vector<Item> ReadItems(std::string_view text, int32_t wrapWidth, int32_t advance) {
    std::vector<Item> items;
    const auto classAt = [&](size_t at) -> int32_t {
        if (at + 1 >= text.size()) return BreakAnywhere;
        return ClassOf(static_cast<uint8_t>(text[at]), static_cast<uint8_t>(text[at + 1]));
    };
    int64_t used = 0; // pixels of the old line
    size_t pos = 0;
    while (pos + 1 < text.size()) {
        if (text[pos] == '@') {
            const char code = text[pos + 1];
            size_t length = code == 'c' ? 3 : code == 'p' || code == 's' ? 4 : 2;
            if (code == 'v') {
                while (pos + length < text.size() && IsDigit(text[pos + length]))
                    ++length;
            }
            if (pos + length > text.size()) break;
            if (code == 'n') {
                // A break that ends a full line is a wrap: the next word (and
                // a little room the marks may have taken) did not fit.
                const bool wrap = used > 0 && wrapWidth > 0 &&
                                  used + (WordCells(text, pos + 2) + 3) * advance >= wrapWidth;
                items.push_back({wrap ? Item::Wrap : Item::Break, {}});
                used = 0;
            } else {
                if (code == 's') {
                    const int32_t height = (text[pos + 2] - '0') * 10 + (text[pos + 3] - '0');
                    for (const TextSize& size : TextSizes)
                        if (size.lineHeight == height) advance = size.advance;
                }
                items.push_back({Item::Code, std::string(text.substr(pos, length))});
            }
            pos += length;
            continue;
        }
        const auto first = static_cast<unsigned char>(text[pos]);
        if (IsShiftJisLeadByte(first)) {
            items.push_back({Item::Double, std::string(text.substr(pos, 2))});
        } else {
            for (char c : text.substr(pos, 2))
                items.push_back({c == ' ' ? Item::Space : Item::Single, std::string(1, c)});
        }
        used += advance;
        if (wrapWidth > 0 &&
            LineBreaksAfter(used, advance, wrapWidth, classAt(pos), classAt(pos + 2),
                            classAt(pos + 4), classAt(pos + 6))) {
            items.push_back({Item::Wrap, {}});
            used = 0;
        }
        pos += 2;
    }
    return items;
}

class Writer {
public:
    Writer(int32_t width, int32_t advance) : width(width), advance(advance) {
        // The plain cells a line holds before the game's rule would break it.
        while (plainCells < 4096 &&
               !LineBreaksAfter(int64_t{plainCells} * advance, advance, width, BreakAnywhere,
                                BreakAnywhere, BreakAnywhere, BreakAnywhere))
            ++plainCells;
    }

    void Write(const std::vector<Item>& items) {
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            switch (item.kind) {
            case Item::Code:
                ToCell();
                out += item.bytes;
                break;
            case Item::Break:
                NewLine();
                break;
            case Item::Space:
                space = half > 0;
                break;
            case Item::Wrap:
                // The space the old wrapping took between two words.
                if (i > 0 && i + 1 < items.size() && items[i - 1].kind == Item::Single &&
                    items[i + 1].kind == Item::Single)
                    space = half > 0;
                break;
            case Item::Single: {
                size_t end = i;
                while (end < items.size() && items[end].kind == Item::Single)
                    ++end;
                Word(items, i, end);
                i = end - 1;
                break;
            }
            case Item::Double:
                Wide(items, i);
                break;
            }
        }
        ToCell();
    }

    std::string out;

private:
    void ToCell() {
        if (half % 2 == 1) {
            out += ' ';
            ++half;
        }
    }
    void NewLine() {
        ToCell();
        out += "@n";
        half = 0;
        space = false;
    }
    int32_t Cells() const { return (half + 1) / 2; }

    void Word(const std::vector<Item>& items, size_t begin, size_t end) {
        const int64_t length = static_cast<int64_t>(end - begin) + (space ? 1 : 0);
        if (half > 0 && half + length > 2 * int64_t{plainCells}) NewLine();
        if (space) {
            out += ' ';
            ++half;
            space = false;
        }
        for (size_t i = begin; i < end; ++i) {
            if (half >= 2 * plainCells) NewLine(); // a word longer than a line is cut
            out += items[i].bytes;
            ++half;
        }
        lastWasWord = true;
    }

    // The classes of the next three cells after item `i`, for the rule.
    void After(const std::vector<Item>& items, size_t i, int32_t (&classes)[3]) const {
        size_t found = 0;
        for (size_t k = i + 1; k < items.size() && found < 3; ++k) {
            if (items[k].kind == Item::Code || items[k].kind == Item::Wrap) continue;
            if (items[k].kind == Item::Break) break;
            classes[found++] = ClassOfItem(items[k]);
        }
        for (; found < 3; ++found)
            classes[found] = BreakAnywhere;
    }

    void Wide(const std::vector<Item>& items, size_t i) {
        if (space) {
            out += ' ';
            ++half;
            space = false;
        }
        int32_t classes[3];
        After(items, i, classes);
        // After a word the rule has not looked at the line yet; a closing
        // mark stays with the word.
        const int32_t current = ClassOfItem(items[i]);
        if (lastWasWord && half > 0 && current != NoLineStart &&
            LineBreaksAfter(int64_t{Cells()} * advance, advance, width, BreakAnywhere, current,
                            classes[0], classes[1]))
            NewLine();
        lastWasWord = false;
        ToCell();
        out += items[i].bytes;
        half += 2;
        if (LineBreaksAfter(int64_t{Cells()} * advance, advance, width, current, classes[0],
                            classes[1], classes[2]))
            NewLine();
    }

    int32_t width;
    int32_t advance;
    int32_t plainCells = 1;
    int32_t half = 0;   // half cells of the line so far
    bool space = false; // a space is due before the next word
    bool lastWasWord = false;
};

} // namespace

std::string RewrapDialogue(std::string_view text, int32_t wrapWidth, int32_t advance,
                           int32_t newWidth, int32_t newAdvance) {
    Writer writer(newWidth, newAdvance);
    writer.Write(ReadItems(text, wrapWidth, advance));
    std::string out = std::move(writer.out);
    // No break at the very end: the window adds a cell after the text.
    while (out.size() >= 2 && out.compare(out.size() - 2, 2, "@n") == 0)
        out.resize(out.size() - 2);
    return out;
}

} // namespace torivela
