// The panel's rows over the settings.
#include "framework/SettingRows.h"

#include "framework/Controls.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace torivela {

namespace {

// Turns each settings row into a label and a value to show, and applies a player's step to it.
// RowLabel and RowValue only read, while ChangeRow edits the Settings it is given and returns
// whether to treat it as changed; nothing is saved or applied to the running game here. The row
// number ties everything together: it indexes the label table directly and, less an offset, the
// pad and key bindings, so the order of the rows matters. Japanese text is held as Shift-JIS
// bytes.
struct Label {
    const char* english;
    const char* japanese;
};

// Indexed by SettingRow, so a new row needs its entry at the same position. One entry too many
// doesn't compile, but one too few leaves null pointers at the end, which RowLabel would turn into
// a string. The bytes are written as escapes to stay Shift-JIS whatever the encoding of the
// source; a hex escape swallows all hex digits after it, so a plain letter or digit following one
// needs a new literal.
constexpr std::array<Label, SettingRowCount> Labels = {{
    {"Language", "\x8C\xBE\x8C\xEA"},                                        // 言語
    {"Music volume", "\x89\xB9\x8A\x79\x82\xCC\x89\xB9\x97\xCA"},            // 音楽の音量
    {"Effects volume", "\x8C\xF8\x89\xCA\x89\xB9\x82\xCC\x89\xB9\x97\xCA"},  // 効果音の音量
    {"Screen", "\x89\xE6\x96\xCA"},                                          // 画面
    {"Whole multiples", "\x90\xAE\x90\x94\x94\x7B\x82\xC5\x8A\x67\x91\xE5"}, // 整数倍で拡大
    {"Text speed", "\x95\xB6\x8E\x9A\x82\xCC\x91\xAC\x82\xB3"},              // 文字の速さ
    {"Auto-advance", "\x83\x49\x81\x5B\x83\x67\x91\x97\x82\xE8"},            // オート送り
    {"Pause when inactive", "\x94\xF1\x83\x41\x83\x4E\x83\x65\x83\x42\x83\x75\x8E\x9E\x82\xC9\x88"
                            "\xEA\x8E\x9E\x92\xE2\x8E\x7E"}, // 非アクティブ時に一時停止
    {"Swap mouse buttons", "\x83\x7D\x83\x45\x83\x58\x82\xCC\x8D\xB6\x89\x45\x82\xF0\x93\xFC\x82"
                           "\xEA\x91\xD6\x82\xA6"}, // マウスの左右を入れ替え
    {"Pointer speed", "\x83\x7C\x83\x43\x83\x93\x83\x5E\x82\xCC\x91\xAC\x82\xB3"}, // ポインタの速さ
    {"Walk (controller)", "\x95\xE0\x82\xAD\x81\x69\x83\x52\x83\x93\x83\x67\x83\x8D\x81\x5B"
                          "\x83\x89\x81\x5B\x81\x6A"}, // 歩く（コントローラー）
    {"Run (controller)", "\x91\x96\x82\xE9\x81\x69\x83\x52\x83\x93\x83\x67\x83\x8D\x81\x5B"
                         "\x83\x89\x81\x5B\x81\x6A"}, // 走る（コントローラー）
    {"Throw (controller)", "\x93\x8A\x82\xB0\x82\xE9\x81\x69\x83\x52\x83\x93\x83\x67\x83\x8D"
                           "\x81\x5B\x83\x89\x81\x5B\x81\x6A"}, // 投げる（コントローラー）
    {"Options (controller)", "\x90\xDD\x92\xE8\x81\x69\x83\x52\x83\x93\x83\x67\x83\x8D\x81\x5B"
                             "\x83\x89\x81\x5B\x81\x6A"}, // 設定（コントローラー）
    {"Turn page (key)", "\x83\x79\x81\x5B\x83\x57\x91\x97\x82\xE8\x81\x69\x83\x4C\x81\x5B\x81"
                        "\x6A"}, // ページ送り（キー）
    {"Skip (key)",
     "\x83\x58\x83\x4C\x83\x62\x83\x76\x81\x69\x83\x4C\x81\x5B\x81\x6A"}, // スキップ（キー）
    {"Screenshot (key)",
     "\x89\xE6\x96\xCA\x95\xDB\x91\xB6\x81\x69\x83\x4C\x81\x5B\x81\x6A"}, // 画面保存（キー）
    {"Debug (key)",
     "\x83\x66\x83\x6F\x83\x62\x83\x4F\x81\x69\x83\x4C\x81\x5B\x81\x6A"}, // デバッグ（キー）
    {"Options (key)", "\x90\xDD\x92\xE8\x81\x69\x83\x4C\x81\x5B\x81\x6A"}, // 設定（キー）
    {"Walk (key)", "\x95\xE0\x82\xAD\x81\x69\x83\x4C\x81\x5B\x81\x6A"},    // 歩く（キー）
    {"Throw (key)", "\x93\x8A\x82\xB0\x82\xE9\x81\x69\x83\x4C\x81\x5B\x81\x6A"}, // 投げる（キー）
    {"Run (key)", "\x91\x96\x82\xE9\x81\x69\x83\x4C\x81\x5B\x81\x6A"}, // 走る（キー）
    {"Reset controls", "\x91\x80\x8D\xEC\x82\xF0\x8F\x89\x8A\xFA\x90\xDD\x92\xE8\x82\xC9\x96\xDF"
                       "\x82\xB7"}, // 操作を初期設定に戻す
    {"Reset everything", "\x82\xB7\x82\xD7\x82\xC4\x8F\x89\x8A\xFA\x90\xDD\x92\xE8\x82\xC9\x96\xDF"
                         "\x82\xB7"}, // すべて初期設定に戻す
    {"Access: pointer size",
     "\x95\xE2\x8F\x95\x81\x46"
     "\x83\x7C\x83\x43\x83\x93\x83\x5E\x82\xCC\x91\xE5\x82\xAB\x82\xB3"}, // 補助：ポインタの大きさ
    {"Access: clear text box", "\x95\xE2\x8F\x95\x81\x46"
                               "\x8C\xA9\x82\xE2\x82\xB7\x82\xA2\x83\x65\x83\x4C\x83\x58\x83\x67"
                               "\x98\x67"}, // 補助：見やすいテキスト枠
    {"Access: player marker",
     "\x95\xE2\x8F\x95\x81\x46"
     "\x83\x76\x83\x8C\x83\x43\x83\x84\x81\x5B\x82\xCC\x96\xDA\x88\xF3"}, // 補助：プレイヤーの目印
    {"Access: read aloud",
     "\x95\xE2\x8F\x95\x81\x46\x93\xC7\x82\xDD\x8F\xE3\x82\xB0"}, // 補助：読み上げ
    {"Access: speech rate", "\x95\xE2\x8F\x95\x81\x46\x93\xC7\x82\xDD\x8F\xE3\x82\xB0\x82\xCC\x91"
                            "\xAC\x82\xB3"}, // 補助：読み上げの速さ
    {"Access: captions",
     "\x95\xE2\x8F\x95\x81\x46\x8A\x47\x82\xCC\x90\xE0\x96\xBE"}, // 補助：絵の説明
    {"Access: toggle walk", "\x95\xE2\x8F\x95\x81\x46\x83\x4E\x83\x8A\x83\x62\x83\x4E\x82\xC5\x95"
                            "\xE0\x82\xAD"}, // 補助：クリックで歩く
    {"Access: toggle run", "\x95\xE2\x8F\x95\x81\x46\x83\x4E\x83\x8A\x83\x62\x83\x4E\x82\xC5\x91"
                           "\x96\x82\xE9"}, // 補助：クリックで走る
    {"Access: aim assist",
     "\x95\xE2\x8F\x95\x81\x46\x91\x5F\x82\xA2\x82\xCC\x95\xE2\x90\xB3"}, // 補助：狙いの補正
    {"Access: larger text",
     "\x95\xE2\x8F\x95\x81\x46\x91\xE5\x82\xAB\x82\xC8\x95\xB6\x8E\x9A"}, // 補助：大きな文字
    {"Access: keyboard pointer", "\x95\xE2\x8F\x95\x81\x46\x83\x4C\x81\x5B\x82\xC5\x83\x7C\x83\x43"
                                 "\x83\x93\x83\x5E"}, // 補助：キーでポインタ
}};

enum class Word { Off, On, FullScreen, Window, Slow, Normal, Fast, Instant, Reset };

// Returns string literals, so the pointer stays valid for the whole run. The switch has no
// default, which lets a compiler warn when a new Word lacks its case; the empty string at the end
// covers values outside the enum.
const char* Say(Word word, bool japanese) {
    switch (word) {
    case Word::Off:
        return japanese ? "\x83\x49\x83\x74" /* オフ */ : "Off";
    case Word::On:
        return japanese ? "\x83\x49\x83\x93" /* オン */ : "On";
    case Word::FullScreen:
        return japanese
                   ? "\x83\x74\x83\x8B\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93" /* フルスクリーン */
                   : "Full screen";
    case Word::Window:
        return japanese ? "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45" /* ウィンドウ */ : "Window";
    case Word::Slow:
        return japanese ? "\x92\x78\x82\xA2" /* 遅い */ : "Slow";
    case Word::Normal:
        return japanese ? "\x95\x81\x92\xCA" /* 普通 */ : "Normal";
    case Word::Fast:
        return japanese ? "\x91\xAC\x82\xA2" /* 速い */ : "Fast";
    case Word::Instant:
        return japanese ? "\x8F\x75\x8E\x9E" /* 瞬時 */ : "Instant";
    case Word::Reset:
        return japanese ? "\x8E\xC0\x8D\x73" /* 実行 */ : "Reset";
    }
    return "";
}

const char* Switch(bool on, bool japanese) {
    return Say(on ? Word::On : Word::Off, japanese);
}

// A number stepped by `step` times `unit`, kept within its ends.
bool StepNumber(int32_t& value, int32_t step, int32_t unit, int32_t low, int32_t high) {
    // With unit 10 and ends 0 and 100, a value of 95 stepped up gives 105, is held at 100 and
    // counts as a change; the next step up gives 100 again and returns false. A step of 0 leaves a
    // value within its ends alone.
    const int32_t next = std::clamp(value + step * unit, low, high);
    if (next == value) return false;
    value = next;
    return true;
}

// WalkButton gives 0, and the result is used both as an index into padBindings and as a PadAction,
// so the button rows must stay together and in that enum's order. Call it for button rows only: a
// row before WalkButton gives a negative difference, which wraps to a huge index.
size_t PadIndex(SettingRow row) {
    return static_cast<size_t>(static_cast<int32_t>(row) -
                               static_cast<int32_t>(SettingRow::WalkButton));
}

// The key rows follow KeyAction's order, the mouse's stand-ins last.
static_assert(static_cast<int32_t>(SettingRow::RunKey) -
                  static_cast<int32_t>(SettingRow::PageKey) ==
              static_cast<int32_t>(KeyAction::Run));
// PageKey gives 0. The assertion above fixes only the distance from the first key row to the last,
// so two rows swapped between them would still compile and edit each other's keys.
size_t KeyIndex(SettingRow row) {
    return static_cast<size_t>(static_cast<int32_t>(row) -
                               static_cast<int32_t>(SettingRow::PageKey));
}

// A flip has no direction, so left, right and a plain activation all do the same, and the result
// is true because the value has changed each time.
bool Flip(bool& value) {
    value = !value;
    return true;
}

} // namespace

// The row is used as an index without a check, so it must be a real row below SettingRowCount.
std::string RowLabel(SettingRow row, bool japanese) {
    const Label& label = Labels[static_cast<size_t>(row)];
    return japanese ? label.japanese : label.english;
}

// Reads the settings passed in, not the live ones, so a caller can show values it hasn't applied.
// The text is made anew on each call and must be asked for again after ChangeRow.
std::string RowValue(SettingRow row, const Settings& s, bool japanese) {
    switch (row) {
    case SettingRow::Language:
        // Each language is named in itself.
        if (s.language == "en") return "English";
        if (s.language == "ja") return "\x93\xFA\x96\x7B\x8C\xEA"; // 日本語
        // A language without a name here is shown by its code, so the row is not blank.
        return s.language;
    case SettingRow::MusicVolume:
        return std::to_string(s.musicVolume);
    case SettingRow::EffectsVolume:
        return std::to_string(s.effectsVolume);
    case SettingRow::FullScreen:
        return Say(s.fullScreen ? Word::FullScreen : Word::Window, japanese);
    case SettingRow::WholeMultiples:
        return Switch(s.integerScale, japanese);
    case SettingRow::TextSpeed: {
        // The words stand in the order of TextSpeed's values. The remainder keeps a value beyond
        // the enum inside the array: 5 % 4 is 1, "Normal".
        constexpr Word speeds[] = {Word::Slow, Word::Normal, Word::Fast, Word::Instant};
        return Say(speeds[static_cast<size_t>(s.textSpeed) % std::size(speeds)], japanese);
    }
    case SettingRow::AutoAdvance:
        return Switch(s.autoAdvance, japanese);
    case SettingRow::PauseInactive:
        return Switch(s.pauseInactive, japanese);
    case SettingRow::SwapMouseButtons:
        return Switch(s.swapMouseButtons, japanese);
    case SettingRow::PointerSpeed:
        return std::to_string(s.pointerSpeed) + "%";
    case SettingRow::WalkButton:
    case SettingRow::RunButton:
    case SettingRow::ThrowButton:
    case SettingRow::OptionsButton:
        // Shows the button bound to this row's action; the four rows differ only in the index.
        return std::string(PadButtonLabel(s.padBindings[PadIndex(row)]));
    case SettingRow::PageKey:
    case SettingRow::SkipKey:
    case SettingRow::ScreenshotKey:
    case SettingRow::DebugKey:
    case SettingRow::OptionsKey:
    case SettingRow::WalkKey:
    case SettingRow::ThrowKey:
    case SettingRow::RunKey:
        return std::string(KeyLabel(s.keyBindings[KeyIndex(row)]));
    case SettingRow::ResetControls:
    case SettingRow::ResetAll:
        // The reset rows hold no setting, so their value is the word for the action itself.
        return Say(Word::Reset, japanese);
    case SettingRow::PointerSize:
        return std::to_string(s.pointerSize) + "x";
    case SettingRow::HighContrastBox:
        return Switch(s.highContrastBox, japanese);
    case SettingRow::PlayerMarker:
        return Switch(s.playerMarker, japanese);
    case SettingRow::ReadAloud:
        return Switch(s.readAloud, japanese);
    case SettingRow::SpeechRate:
        return std::to_string(s.speechRate) + "%";
    case SettingRow::Captions:
        return Switch(s.captions, japanese);
    case SettingRow::ToggleWalk:
        return Switch(s.toggleWalk, japanese);
    case SettingRow::ToggleRun:
        return Switch(s.toggleRun, japanese);
    case SettingRow::AimAssist:
        return Switch(s.aimAssist, japanese);
    case SettingRow::LargeText:
        return Switch(s.largeText, japanese);
    case SettingRow::KeyboardPointer:
        return Switch(s.keyboardPointer, japanese);
    }
    return {};
}

// Texts of the panel that belong to no row. Like Say, it returns literals that needn't be copied
// or freed, and an empty string for a value outside the enum.
const char* PanelText(PanelWord word, bool japanese) {
    switch (word) {
    case PanelWord::Title:
        return japanese ? "\x90\xDD\x92\xE8" /* 設定 */ : "OPTIONS";
    case PanelWord::NextStart:
        return japanese
                   ? "\x8E\x9F\x82\xCC\x83\x58\x83\x67\x81\x5B\x83\x8A\x81\x5B\x8A\x4A\x8E\x6E"
                     "\x82\xA9\x82\xE7\x94\xBD\x89\x66\x82\xB3\x82\xEA\x82\xDC\x82\xB7" /* 次のストーリー開始から反映されます
                                                                                         */
                   : "The language applies from the next story start";
    case PanelWord::Missing:
        return japanese
                   ? "\x82\xB1\x82\xCC\x8C\xBE\x8C\xEA\x82\xCC\x83\x66\x81\x5B\x83\x5E\x82\xAA\x82"
                     "\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1" /* この言語のデータがありません */
                   : "This language's files are not here";
    case PanelWord::Fetching:
        return japanese ? "\x8C\xBE\x8C\xEA\x82\xCC\x83\x66\x81\x5B\x83\x5E\x82\xF0\x8E\xE6\x93\xBE"
                          "\x92\x86"
                          "\x81\x63" /* 言語のデータを取得中… */
                        : "Fetching the language's files...";
    case PanelWord::Help:
        return japanese ? "\x81\xA9\x81\xA8\x81\x46\x95\xCF\x8D\x58\x81\x40\x82\x65\x82\x50\x81\x46"
                          "\x95\xC2\x82\xB6\x82\xE9" /* ←→：変更　Ｆ１：閉じる */
                        : "Left/Right: change   F1: close";
    }
    return "";
}

// Copies from a freshly built Settings, so the default values are kept in one place. Only these
// four fields are reset: the accessibility rows, toggle walking and the keyboard pointer among
// them, keep their values. A new control setting has to be added here to be covered.
void ResetControls(Settings& settings) {
    const Settings defaults;
    settings.swapMouseButtons = defaults.swapMouseButtons;
    settings.pointerSpeed = defaults.pointerSpeed;
    settings.padBindings = defaults.padBindings;
    settings.keyBindings = defaults.keyBindings;
}

// A step of -1 or 1 moves back or forward, and 0 means the row was activated. Activation moves the
// choice and binding rows one forward, flips the switches, runs the resets and leaves numbers
// within their ends alone. False means that nothing changed.
bool ChangeRow(SettingRow row, int32_t step, Settings& s) {
    // Larger steps are cut to one, which the wrapping sums below rely on: adding the count once is
    // then enough to keep them from going negative.
    step = std::clamp(step, -1, 1);
    switch (row) {
    case SettingRow::Language: {
        // A language that isn't in the list is treated as the first entry, so stepping forward
        // from it lands on the second.
        const auto* at =
            std::find(std::begin(PanelLanguages), std::end(PanelLanguages), s.language);
        const int32_t count = static_cast<int32_t>(std::size(PanelLanguages));
        const int32_t index = at == std::end(PanelLanguages)
                                  ? 0
                                  : static_cast<int32_t>(at - std::begin(PanelLanguages));
        // With three languages, stepping back from index 0 gives (0 - 1 + 3) % 3 = 2, the last
        // one; without the added count the remainder would be -1.
        const int32_t next = (index + (step == 0 ? 1 : step) + count) % count;
        s.language = std::string(PanelLanguages[static_cast<size_t>(next)]);
        return true;
    }
    case SettingRow::MusicVolume:
        return StepNumber(s.musicVolume, step, 10, 0, 100);
    case SettingRow::EffectsVolume:
        return StepNumber(s.effectsVolume, step, 10, 0, 100);
    case SettingRow::FullScreen:
        return Flip(s.fullScreen);
    case SettingRow::WholeMultiples:
        return Flip(s.integerScale);
    case SettingRow::TextSpeed: {
        // The 4 is the number of text speeds and has to agree with the list in RowValue. Back from
        // 0 gives (0 - 1 + 4) % 4 = 3, so Slow wraps round to Instant.
        const int32_t next = (static_cast<int32_t>(s.textSpeed) + (step == 0 ? 1 : step) + 4) % 4;
        s.textSpeed = static_cast<TextSpeed>(next);
        return true;
    }
    case SettingRow::AutoAdvance:
        return Flip(s.autoAdvance);
    case SettingRow::PauseInactive:
        return Flip(s.pauseInactive);
    case SettingRow::SwapMouseButtons:
        return Flip(s.swapMouseButtons);
    case SettingRow::PointerSpeed:
        // In per cent: at 25 a step down gives 0, is held at 25 and returns false.
        return StepNumber(s.pointerSpeed, step, 25, 25, 400);
    case SettingRow::WalkButton:
    case SettingRow::RunButton:
    case SettingRow::ThrowButton:
    case SettingRow::OptionsButton:
        // An activation is passed on as a step forward. The result is true without comparing the
        // bindings before and after.
        StepPad(s, static_cast<PadAction>(PadIndex(row)), step == 0 ? 1 : step);
        return true;
    case SettingRow::PageKey:
    case SettingRow::SkipKey:
    case SettingRow::ScreenshotKey:
    case SettingRow::DebugKey:
    case SettingRow::OptionsKey:
    case SettingRow::WalkKey:
    case SettingRow::ThrowKey:
    case SettingRow::RunKey:
        StepKey(s, static_cast<KeyAction>(KeyIndex(row)), step == 0 ? 1 : step);
        return true;
    case SettingRow::ResetControls: {
        // Left and right do nothing on a reset row, so moving through values can't wipe the
        // settings by accident; it takes an activation.
        if (step != 0) return false;
        // The copy is needed because the reset overwrites s; comparing with it returns false when
        // the controls already had their defaults.
        const Settings before = s;
        ResetControls(s);
        return !(before == s);
    }
    case SettingRow::ResetAll: {
        if (step != 0) return false;
        const Settings before = s;
        // Replaces every field, language, volumes and accessibility included, unlike
        // ResetControls.
        s = Settings{};
        return !(before == s);
    }
    case SettingRow::PointerSize:
        return StepNumber(s.pointerSize, step, 1, 1, 3);
    case SettingRow::HighContrastBox:
        return Flip(s.highContrastBox);
    case SettingRow::PlayerMarker:
        return Flip(s.playerMarker);
    case SettingRow::ReadAloud:
        return Flip(s.readAloud);
    case SettingRow::SpeechRate:
        // Runs from 50 to 200 per cent in tens; ReadAloud passes this number to the voice with
        // each text it says.
        return StepNumber(s.speechRate, step, 10, 50, 200);
    case SettingRow::Captions:
        return Flip(s.captions);
    case SettingRow::ToggleWalk:
        return Flip(s.toggleWalk);
    case SettingRow::ToggleRun:
        return Flip(s.toggleRun);
    case SettingRow::AimAssist:
        return Flip(s.aimAssist);
    case SettingRow::LargeText:
        return Flip(s.largeText);
    case SettingRow::KeyboardPointer:
        return Flip(s.keyboardPointer);
    }
    // Reached only by a value that is no row; the settings are left untouched.
    return false;
}

} // namespace torivela
