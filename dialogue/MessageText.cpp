// Layout, control codes, line breaking and the typing state of dialogue text.
#include "dialogue/MessageText.h"

#include "dialogue/GlyphSprite.h"
#include "dialogue/WaitCursor.h"
#include "framework/DialogueSlots.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"
#include "framework/Settings.h"
#include "resource/PackArchive.h"
#include "sound/SoundBuffer.h"
#include "text/LineBreak.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace torivela {

namespace {

// An ideographic space ends every text, so that even an empty text has a
// cell whose appearance the player acknowledges.
constexpr const char* EndSpace = "\x81\x40";
constexpr int32_t LineGap = 2;

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

void MessageText::Init(const SpawnParams* params) {
    layer = 6;
    x = params->x;
    y = params->y;
    if (params->value >= 0 && params->value < 4) {
        advance = TextSizes[params->value].advance;
        lineHeight = TextSizes[params->value].lineHeight;
    }
    colour = params->style;
    wrapWidth = params->extra[0];
    pageBottom = params->extra[1];
    largest = params->extra[3] != 0;
    if (largest) Enlarge();
    cursorFollows = params->extra[2] != 0;
    text = params->source ? static_cast<const char*>(params->source) : "";
    text += EndSpace;
    pos = 0;
    glyphs.clear();
    voiceName.clear();
    Layout();
}

void MessageText::Finalize() {
    if (messageText == this) messageText = nullptr;
    glyphs.clear();
    text.clear();
    voice.Unload();
}

void MessageText::Enlarge() {
    if (lineHeight >= TextSizes[3].lineHeight) return;
    advance = TextSizes[3].advance;
    lineHeight = TextSizes[3].lineHeight;
}

void MessageText::NewLine(int64_t& penX, int64_t& lineY) const {
    penX = x;
    lineY += lineHeight + LineGap;
}

int32_t MessageText::ClassAt(size_t at) const {
    if (at + 1 >= text.size()) return BreakAnywhere;
    return ClassOf(static_cast<uint8_t>(text[at]), static_cast<uint8_t>(text[at + 1]));
}

void MessageText::DropGlyphs() {
    for (GlyphSprite* glyph : glyphs)
        glyph->state = GlyphLeaving;
    glyphs.clear();
}

void MessageText::Layout() {
    DropGlyphs();
    // Pen positions are wide: a text placed near the end of the 32-bit range
    // only moves off the screen.
    int64_t penX = x;
    int64_t lineY = y;
    int32_t delay = 0;
    // The bytes before text.size() are never zero, so reaching it is reaching
    // the terminating zero. Codes and cells cut short by it end the layout.
    while (pos < text.size()) {
        if (text[pos] == '@') {
            if (!ControlCode(penX, lineY)) break;
        } else if (pos + 1 < text.size()) {
            // With a page bottom, a line that would pass it starts the next
            // page (a line, never a cell: one taller than the page shows whole).
            if (pageBottom > 0 && delay > 0 && penX == x && lineY + lineHeight > pageBottom) return;
            PlaceCell(penX, lineY, delay++);
        } else {
            break;
        }
    }
    pos = text.size(); // also when a code or cell was cut short
}

bool MessageText::ControlCode(int64_t& penX, int64_t& lineY) {
    const size_t left = text.size() - pos;
    if (left < 2) return false;
    switch (text[pos + 1]) {
    case 'c': {
        if (left < 3) return false;
        switch (text[pos + 2]) {
        case 'b':
            colour = 4;
            break;
        case 'g':
            colour = 3;
            break;
        case 'r':
            colour = 2;
            break;
        case 'w':
            colour = 0;
            break;
        default:
            break;
        }
        pos += 3;
        return true;
    }
    case 'n':
        NewLine(penX, lineY);
        pos += 2;
        return true;
    case 'p':
        if (left < 4) return false;
        pos += 4;
        return true;
    case 's': {
        if (left < 4) return false;
        lineHeight = (text[pos + 2] - '0') * 10 + (text[pos + 3] - '0');
        for (const TextSize& size : TextSizes)
            if (size.lineHeight == lineHeight) advance = size.advance;
        if (largest) Enlarge();
        pos += 4;
        return true;
    }
    case 'v': {
        pos += 2;
        const size_t digits = pos;
        while (pos < text.size() && IsDigit(text[pos]))
            ++pos;
        std::string name = text.substr(digits, pos - digits) + ".wav";
        if (name.size() > MaxVoiceNameLength) name.resize(MaxVoiceNameLength);
        LoadVoice(std::move(name));
        return true;
    }
    default:
        pos += 2;
        return true;
    }
}

void MessageText::PlaceCell(int64_t& penX, int64_t& lineY, int32_t delay) {
    if (services.objects) {
        SpawnParams params;
        params.x = ClampToInt32(penX);
        params.y = ClampToInt32(lineY);
        params.value = advance;
        params.style = lineHeight;
        params.extra[0] = TypingDelay(LiveSettings().textSpeed, delay);
        params.extra[1] = colour;
        params.extra[2] = cursorFollows ? 1 : 0;
        params.source = text.data() + pos;
        auto* glyph = new GlyphSprite;
        services.objects->Add(glyph, &params);
        glyphs.push_back(glyph);
    }
    penX += advance;
    if (wrapWidth > 0 && LineBreaksAfter(penX - x, advance, wrapWidth, ClassAt(pos),
                                         ClassAt(pos + 2), ClassAt(pos + 4), ClassAt(pos + 6)))
        NewLine(penX, lineY);
    pos += 2;
}

void MessageText::FinishTyping() {
    if (glyphs.empty()) return;
    GlyphSprite* last = glyphs.back();
    if (last->state == GlyphShown) return;
    if (waitCursor) waitCursor->MoveTo(last->x, last->y);
    for (auto it = glyphs.rbegin(); it != glyphs.rend() && (*it)->state != GlyphShown; ++it) {
        (*it)->counter = 256;
        (*it)->state = GlyphShown;
    }
}

int32_t MessageText::Advance() {
    if (glyphs.empty() || glyphs.back()->state == GlyphShown) {
        if (pos >= text.size()) return 1;
        Layout();
        return 0;
    }
    FinishTyping();
    return 0;
}

bool MessageText::Typed() const {
    return glyphs.empty() || glyphs.back()->state == GlyphShown;
}

bool MessageText::Speaking() const {
    return voice.Buffer() && voice.Buffer()->IsPlaying();
}

void MessageText::StartAll() {
    for (GlyphSprite* glyph : glyphs)
        glyph->state = GlyphAppearing;
}

void MessageText::HideAll() {
    FinishTyping();
    for (GlyphSprite* glyph : glyphs)
        glyph->state = GlyphHiding;
}

void MessageText::Close() {
    if (messageText == this && waitCursor) {
        waitCursor->Close();
        waitCursor = nullptr;
    }
    DropGlyphs();
    Kill();
}

void MessageText::LoadVoice(std::string name) {
    voiceName = std::move(name);
    // Loading stops the voice before; a file that cannot be loaded plays nothing.
    if (PackArchive* data = services.packs[DataPack].get()) voice.Load(*data, voiceName);
    voice.Play();
}

} // namespace torivela
