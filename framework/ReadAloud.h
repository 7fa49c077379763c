// Read aloud: what the game says on which event (a page of dialogue, the title
// item under the pointer, an options row, a history page, a battle
// announcement, a story picture) through the platform's voice, in the shown
// language at the player's rate. Only the player's settings and the events
// decide what is said; nothing here feeds back into the game, so a recording
// plays the same with the option on or off. The pictures' descriptions come
// from the script pack's description table (see PictureDescriptions).
#pragma once

#include "platform/Speech.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace torivela {

class PackArchive;

// The script pack's entry that holds the pictures' descriptions: one
// `PICTURE<TAB>TEXT` a line, Shift-JIS (a language's overlay pack has its own).
inline constexpr const char* DescriptionEntry = "Describe.txt";

// The description table's rows; malformed lines are skipped.
std::map<std::string, std::string> ParseDescriptions(std::string_view text);

// Shift-JIS dialogue text (control codes dropped, a new line as a space, the
// full-width letters and spaces as plain ones) as UTF-8; bytes that are not
// Shift-JIS are left out.
std::string SpokenText(std::string_view sjis);
// Shift-JIS text without control codes (a label, a description) as UTF-8.
std::string PlainSpokenText(std::string_view sjis);

class ReadAloud {
public:
    // The voice (null: none). Not owned.
    void SetOutput(SpeechOutput* voice) { output = voice; }
    SpeechOutput* Output() const { return output; }
    // The language said and looked up ("en", "ja").
    void SetLanguage(std::string_view code) { language = code; }
    const std::string& Language() const { return language; }

    // A page of dialogue (Shift-JIS, as the script gives it). A page whose
    // line plays its own voice file is not said again, but still stops the
    // last page's speech.
    void Page(std::string_view speaker, std::string_view text, bool voiced);
    // The title's item `index` came under the pointer (0 story, 1 endless, 2 quit).
    void TitleItem(int32_t index);
    // An options row's label and value (Shift-JIS).
    void Row(std::string_view label, std::string_view value);
    // A history page (Shift-JIS speaker and lines joined).
    void HistoryPage(std::string_view speaker, std::string_view text);
    // A battle announcement ("STAGE 1", "GAME OVER"...), said after what is
    // being said.
    void Announcement(std::string_view text);
    // A picture came up: its description is said and becomes the caption.
    void Picture(std::string_view name, PackArchive* scripts);
    // The picture is gone: no caption.
    void ClearPicture() { caption.clear(); }
    // The shown picture's description (Shift-JIS), empty when it has none.
    const std::string& Caption() const { return caption; }
    // Once a frame: the voice's own work, and the one note that read aloud
    // cannot speak here.
    void Frame();

    // The text and language last handed to the voice, for tests and logs.
    const std::string& LastSaid() const { return lastSaid; }

private:
    bool Speaking() const;
    void Say(const std::string& utf8, bool interrupt);

    SpeechOutput* output = nullptr;
    std::string language = "en";
    std::string caption;
    std::string lastSaid;
    bool pictureSaid = false; // the last thing said was a picture's description
    bool toldUnavailable = false;
    bool wasOn = false;
};

ReadAloud& Narrator();

} // namespace torivela
