// OptionsPanel: the in-game options, drawn in the talk window's frame with the
// dialogue fonts. While it is open the program runs no logic frame; the panel
// reads the frame's input itself (keyboard, mouse, controller) and edits the
// settings it is given; the program applies and keeps every change.
#pragma once

#include "display/Rect.h"
#include "framework/SettingRows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace torivela {

class ImageSurface;
class FontFile;

// A window of `width` x `height` painted with the talk window's chips.
std::unique_ptr<ImageSurface> PaintChipFrame(int32_t width, int32_t height);

class OptionsPanel {
public:
    static constexpr int32_t Left = 80;
    static constexpr int32_t Top = 8;
    static constexpr int32_t Width = 480;
    static constexpr int32_t Height = 464;
    static constexpr int32_t RowTop = Top + 40;
    static constexpr int32_t RowHeight = 19;
    // Rows shown at once; the list scrolls to keep the selected row in view.
    static constexpr int32_t VisibleRows = 21;
    // The value's arrows: their left edges and width.
    static constexpr int32_t LessX = Left + 276;
    static constexpr int32_t MoreX = Left + 440;
    static constexpr int32_t ArrowWidth = 20;

    OptionsPanel();
    ~OptionsPanel();
    OptionsPanel(const OptionsPanel&) = delete;
    OptionsPanel& operator=(const OptionsPanel&) = delete;

    // True when this frame's input asks for the panel (F1, the controller's Start).
    static bool OpenPressed();
    // The gear button on the title, in the top right corner (away from the
    // menu): its place, whether this frame's click is on it, and its drawing.
    static Rect GearRect() { return {600, 8, 632, 40}; }
    static bool GearClicked();
    static void DrawGear();

    void Open();
    void Close();
    bool IsOpen() const { return open; }
    int32_t Selected() const { return selected; }
    // The row shown at the top of the list.
    int32_t FirstShown() const { return first; }
    // A line under the rows (the language applies later, its files missing).
    void SetNote(std::optional<PanelWord> note) { this->note = note; }

    // One frame of the open panel: moves, changes `settings` (calling
    // `changed` with the settings before) or closes.
    void Update(Settings& settings, const std::function<void(const Settings&)>& changed);
    // Draws over the frame's picture.
    void Draw(const Settings& settings);

    // Screen places of the `slot`th shown row and of its arrows, for the bot and tests.
    static Rect RowRect(int32_t slot);
    static int32_t RowCentreY(int32_t slot) { return RowTop + slot * RowHeight + RowHeight / 2; }

private:
    void ReleaseFonts();
    void Select(int32_t row);
    void UpdateInput(Settings& settings, const std::function<void(const Settings&)>& changed);

    bool open = false;
    int32_t selected = 0;
    int32_t first = 0;
    uint32_t padBefore = 0; // the controller's held directions last frame
    std::optional<PanelWord> note;
    std::unique_ptr<ImageSurface> frame;
    FontFile* rowFont = nullptr;
    FontFile* titleFont = nullptr;
    std::string spokenRow; // the row and value read aloud last, while open
};

} // namespace torivela
