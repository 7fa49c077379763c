// What is said on which event, the text cleaned for a voice, the description table.
#include "framework/ReadAloud.h"

#include "framework/DialogueHistory.h"
#include "framework/Settings.h"
#include "resource/FileStream.h"
#include "resource/PackArchive.h"

#include <algorithm>

#include <cctype>
#include <cstdio>
#include <iconv.h>

namespace torivela {

namespace {

// A description table larger than this is read only this far.
constexpr uint32_t MaxDescriptionBytes = 1u << 20;

// One Shift-JIS character (1 or 2 bytes) as UTF-8 through iconv; empty when
// it is not Shift-JIS.
class SjisDecoder {
public:
    // iconv libraries differ in the names they accept for this encoding; the first that opens is
    // kept, and if none does, cd holds iconv's failure value and Decode returns nothing.
    SjisDecoder() {
        for (const char* name : {"CP932", "SHIFT_JIS", "SJIS"}) {
            cd = iconv_open("UTF-8", name);
            if (cd != reinterpret_cast<iconv_t>(-1)) break;
        }
    }
    ~SjisDecoder() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
    SjisDecoder(const SjisDecoder&) = delete;
    SjisDecoder& operator=(const SjisDecoder&) = delete;

    std::string Decode(std::string_view sjis) {
        if (cd == reinterpret_cast<iconv_t>(-1)) return {};
        char out[16];
        char* in = const_cast<char*>(sjis.data());
        size_t inLeft = sjis.size();
        char* to = out;
        size_t outLeft = sizeof out;
        // A call without buffers puts the converter back in its starting state, so a failed
        // character can't affect the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &in, &inLeft, &to, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
            return {};
        return std::string(out, sizeof out - outLeft);
    }

private:
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
};

// Full-width letters and marks as their plain forms, the ideographic space as
// a space: a voice reads "Ｖｅｌａ" as the name.
std::string Narrow(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<uint8_t>(utf8[i]);
        if (b == 0xE3 && i + 2 < utf8.size() && static_cast<uint8_t>(utf8[i + 1]) == 0x80 &&
            static_cast<uint8_t>(utf8[i + 2]) == 0x80) {
            out += ' ';
            i += 3;
            continue;
        }
        if (b == 0xEF && i + 2 < utf8.size()) {
            // Rebuilds the code point from its three bytes: EF BC B6 gives 0xFF36, which is in
            // range, and 0xFF36 - 0xFF01 + 0x21 is 0x56, 'V'.
            const char32_t c =
                ((b & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
            if (c >= 0xFF01 && c <= 0xFF5E) {
                out += static_cast<char>(c - 0xFF01 + 0x21);
                i += 3;
                continue;
            }
        }
        out += utf8[i++];
    }
    return out;
}

// A space is dropped when nothing or another space stands before it, which covers the start and
// the runs; the last loop covers the end. "  a  b " becomes "a b".
std::string Trimmed(std::string text) {
    // Runs of spaces become one; none at either end.
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// An empty part brings no separator, so a page without a speaker doesn't begin with a full stop.
std::string Joined(std::string_view first, std::string_view second) {
    if (first.empty()) return std::string(second);
    if (second.empty()) return std::string(first);
    return std::string(first) + ". " + std::string(second);
}

} // namespace

// Converts one character at a time instead of the whole text, so a bad character is dropped and
// the rest is still spoken. The decoder is opened on the first call and reused by later ones.
std::string PlainSpokenText(std::string_view sjis) {
    static SjisDecoder decoder;
    std::string utf8;
    for (size_t i = 0; i < sjis.size();) {
        const auto b = static_cast<uint8_t>(sjis[i]);
        // Bytes 0xA1 to 0xDF are one-byte katakana, so they are not lead bytes. A lead byte that
        // ends the text gets length 1, fails to decode and is left out.
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        const size_t length = lead && i + 1 < sjis.size() ? 2 : 1;
        if (b < 0x80)
            utf8 += b >= 0x20 ? static_cast<char>(b) : ' ';
        else
            utf8 += decoder.Decode(sjis.substr(i, length));
        i += length;
    }
    return Trimmed(Narrow(utf8));
}

std::string SpokenText(std::string_view sjis) {
    std::string joined;
    for (const std::string& line : PlainLines(sjis)) {
        if (!joined.empty()) joined += ' ';
        joined += line;
    }
    return PlainSpokenText(joined);
}

// Only the first tab splits a row, so the text may hold more of them. When a name comes twice, the
// later row wins.
std::map<std::string, std::string> ParseDescriptions(std::string_view text) {
    std::map<std::string, std::string> rows;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string_view::npos || tab == 0 ||
            tab + 1 == line.size())
            continue;
        rows[std::string(line.substr(0, tab))] = std::string(line.substr(tab + 1));
    }
    return rows;
}

bool ReadAloud::Speaking() const {
    return output && LiveSettings().readAloud && output->Unavailable().empty();
}

// lastSaid is stored before the check, so it is filled even when there is no voice to speak.
void ReadAloud::Say(const std::string& utf8, bool interrupt) {
    lastSaid = utf8;
    if (!Speaking()) return;
    output->Say(utf8, language, LiveSettings().speechRate, interrupt);
}

// pictureSaid is used up here: the first page after Picture doesn't interrupt, the second does
// again.
void ReadAloud::Page(std::string_view speaker, std::string_view text, bool voiced) {
    if (!LiveSettings().readAloud) return;
    // The first page after a picture waits for its description to end.
    const bool interrupt = !pictureSaid;
    pictureSaid = false;
    // The line has its own voice file, so earlier speech is stopped to keep the two from
    // overlapping, except a picture's description, which is left to finish.
    if (voiced) {
        lastSaid.clear();
        if (Speaking() && interrupt) output->Stop();
        return;
    }
    Say(Joined(PlainSpokenText(speaker), SpokenText(text)), interrupt);
}

// Nothing here remembers the last item, so each call with a valid index interrupts and speaks
// again; call it when the item changes, not every frame.
void ReadAloud::TitleItem(int32_t index) {
    static constexpr const char* English[] = {"Story", "Endless battle", "Quit"};
    static constexpr const char* Japanese[] = {"ストーリー", "エンドレスバトル", "おわる"};
    if (!LiveSettings().readAloud || index < 0 || index > 2) return;
    pictureSaid = false;
    Say(language == "ja" ? Japanese[index] : English[index], true);
}

void ReadAloud::Row(std::string_view label, std::string_view value) {
    if (!LiveSettings().readAloud) return;
    pictureSaid = false;
    Say(Joined(PlainSpokenText(label), PlainSpokenText(value)), true);
}

// The text goes through PlainSpokenText, not SpokenText, so dialogue codes must already be gone
// from it.
void ReadAloud::HistoryPage(std::string_view speaker, std::string_view text) {
    if (!LiveSettings().readAloud) return;
    pictureSaid = false;
    Say(Joined(PlainSpokenText(speaker), PlainSpokenText(text)), true);
}

void ReadAloud::Announcement(std::string_view text) {
    if (!LiveSettings().readAloud) return;
    struct Word {
        std::string_view shown, english, japanese;
    };
    // The first matching prefix wins, so "STAGE CLEAR!" must stand before "STAGE ", which would
    // match it too. "STAGE 3" becomes "Stage 3" in English; text without a match is said as it
    // came.
    static constexpr Word Words[] = {
        {"READY!", "Ready!", "よーい"},
        {"GO!!", "Go!", "ゴー！"},
        {"GAME OVER", "Game over", "ゲームオーバー"},
        {"STAGE CLEAR!", "Stage clear!", "ステージクリア！"},
        {"STAGE ", "Stage ", "ステージ "},
    };
    std::string said(text);
    for (const Word& word : Words) {
        if (text.substr(0, word.shown.size()) != word.shown) continue;
        said = std::string(language == "ja" ? word.japanese : word.english) +
               std::string(text.substr(word.shown.size()));
        break;
    }
    pictureSaid = false;
    // "STAGE 1", "READY!" and "GO!!" come close together: each follows the last.
    Say(said, false);
}

// The caption is looked up before the option is checked, so it is there with read aloud off too.
// Clearing it first keeps a picture without a row from showing the last one's.
void ReadAloud::Picture(std::string_view name, PackArchive* scripts) {
    caption.clear();
    // The language's overlay pack first, as every file is looked up; a pack
    // file or a folder standing in for one.
    FileStream file;
    if (scripts && file.OpenInPack(*scripts, DescriptionEntry)) {
        std::string text(std::min<uint32_t>(file.Size(), MaxDescriptionBytes), '\0');
        text.resize(file.Read(text.data(), static_cast<uint32_t>(text.size())));
        const auto rows = ParseDescriptions(text);
        if (const auto found = rows.find(std::string(name)); found != rows.end())
            caption = found->second;
    }
    if (!LiveSettings().readAloud || caption.empty()) return;
    Say(PlainSpokenText(caption), true);
    pictureSaid = true;
}

void ReadAloud::Frame() {
    const bool on = LiveSettings().readAloud;
    // toldUnavailable is not cleared again, so the note is printed at most once, whichever of the
    // two reasons comes first.
    if (on && output && !toldUnavailable && !output->Unavailable().empty()) {
        std::fprintf(stderr, "torivela: read aloud is unavailable: %s\n",
                     output->Unavailable().c_str());
        toldUnavailable = true;
    } else if (on && !output && !toldUnavailable) {
        std::fprintf(stderr, "torivela: read aloud is unavailable: no voice on this platform\n");
        toldUnavailable = true;
    }
    // Speaking() is already false once the option is off, so the change from on to off is caught
    // here to silence speech still running.
    if (!on && wasOn && output) output->Stop();
    wasOn = on;
    if (output) output->Pump();
}

ReadAloud& Narrator() {
    static ReadAloud narrator;
    return narrator;
}

} // namespace torivela
