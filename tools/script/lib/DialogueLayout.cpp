// The message layout model.
#include "tools/script/lib/DialogueLayout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace torivela::tools {

namespace {

// Characters that must not start a line (class 1) or end one (class 2).
constexpr std::array<uint16_t, 23> NoLineStart = {
    0x8145, 0x8146, 0x8147, 0x8148, 0x8149, 0x814A, 0x814B, 0x815D, 0x8166, 0x8168, 0x816A, 0x816C,
    0x816E, 0x8170, 0x8172, 0x8174, 0x8176, 0x8178, 0x817A, 0x8141, 0x8142, 0x8143, 0x8144};
// Values are two-byte codes with the first byte on top, the same form BreakClass builds for its
// comparison.
constexpr std::array<uint16_t, 11> NoLineEnd = {0x8165, 0x8167, 0x8169, 0x816B, 0x816D, 0x816F,
                                                0x8171, 0x8173, 0x8175, 0x8177, 0x8179};

// Gives 1 or 2 for a cell in the tables and 0 for any other, also when fewer than two bytes are
// left. The bytes 81 75 form 0x8175, which is in NoLineEnd, so the result is 2.
int BreakClass(const std::string& text, size_t pos) {
    if (pos + 1 >= text.size()) return 0;
    const uint16_t cell = uint16_t(uint8_t(text[pos]) << 8 | uint8_t(text[pos + 1]));
    if (std::find(NoLineStart.begin(), NoLineStart.end(), cell) != NoLineStart.end()) return 1;
    if (std::find(NoLineEnd.begin(), NoLineEnd.end(), cell) != NoLineEnd.end()) return 2;
    return 0;
}

} // namespace

std::vector<LaidOutCell> LayOutMessage(std::string_view message, int wrapWidth) {
    std::string text(message);
    // This extra blank cell is laid out like the rest, so it normally appears as the last cell of
    // the result.
    text += "\x81\x40";
    text.append(8, '\0'); // lets look-ahead past the end read zero bytes
    const auto at = [&](size_t i) { return i < text.size() ? uint8_t(text[i]) : uint8_t(0); };

    std::vector<LaidOutCell> cells;
    int advance = 14;
    int lineHeight = 18;
    int penX = 0;
    int line = 0;
    int lineY = 0;
    size_t pos = 0;
    const auto newLine = [&] {
        penX = 0;
        // The step uses the line height in force at the break: at 18, lineY goes from 0 to 20 to
        // 40.
        lineY += lineHeight + 2;
        ++line;
    };
    while (at(pos) != 0) {
        if (at(pos) == '@') {
            const uint8_t code = at(pos + 1);
            if (code == 'c') {
                pos += 3;
            } else if (code == 'n') {
                newLine();
                pos += 2;
            } else if (code == 'p') {
                pos += 4;
            } else if (code == 's') {
                if (std::isdigit(at(pos + 2)) && std::isdigit(at(pos + 3))) {
                    // "@s24" sets a line height of 24 and an advance of 20. A size without a case
                    // below, such as 22, changes the height but keeps the previous advance.
                    lineHeight = (at(pos + 2) - '0') * 10 + (at(pos + 3) - '0');
                    if (lineHeight == 16)
                        advance = 12;
                    else if (lineHeight == 18)
                        advance = 14;
                    else if (lineHeight == 20)
                        advance = 16;
                    else if (lineHeight == 24)
                        advance = 20;
                }
                pos += 4;
            } else if (code == 'v') {
                pos += 2;
                while (std::isdigit(at(pos)))
                    ++pos;
            } else {
                pos += 2;
            }
            continue;
        }
        cells.push_back({pos, line, lineY, lineHeight, false});
        penX += advance;
        // With a width of zero or less, lines end just at @n.
        if (wrapWidth > 0) {
            const int c = BreakClass(text, pos);
            const int n = BreakClass(text, pos + 2);
            bool breakLine = false;
            bool tryThird = false;
            // penX already includes this cell. With width 100 and advance 14, the sixth cell
            // brings it to 84; one more would fit (98), two would not (112), so the line normally
            // breaks here. If this cell must not end a line or the next must not start one, a
            // seventh is let in, and at 98 the break is forced.
            if (penX + advance >= wrapWidth) {
                breakLine = true;
            } else if (penX + 2 * advance >= wrapWidth) {
                if (c == 2 || n == 1)
                    tryThird = true;
                else
                    breakLine = true;
            } else {
                tryThird = true;
            }
            // Looks one cell further ahead: when the next cell is ordinary but the two after it
            // must not start a line, both would not fit behind it. Breaking now, after the fifth
            // cell in the example above, takes all three to the new line together.
            if (tryThird && penX + 3 * advance >= wrapWidth && n == 0 &&
                BreakClass(text, pos + 4) == 1 && BreakClass(text, pos + 6) == 1) {
                breakLine = true;
            }
            if (breakLine) {
                // Marks a break made by the width, which sets it apart from one made by @n.
                cells.back().wrapped = true;
                newLine();
            }
        }
        pos += 2;
    }
    return cells;
}

} // namespace torivela::tools
