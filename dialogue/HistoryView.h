// HistoryView: the last pages of the story (speaker and text, in the language
// they were shown), in the talk window's frame, newest at the bottom. Like the
// options panel it reads the frame's input itself while the game is paused.
#pragma once

#include <cstdint>
#include <memory>

namespace torivela {

class DialogueHistory;
class FontFile;
class ImageSurface;

class HistoryView {
public:
    static constexpr int32_t Left = 40;
    static constexpr int32_t Top = 24;
    static constexpr int32_t Width = 560;
    static constexpr int32_t Height = 432;
    static constexpr int32_t LineHeight = 20;
    // Cells (two bytes each) on one line of the view.
    static constexpr int32_t LineCells = 36;

    HistoryView();
    ~HistoryView();
    HistoryView(const HistoryView&) = delete;
    HistoryView& operator=(const HistoryView&) = delete;

    // True when this frame's input asks for the history (Page Up, the
    // controller's Back button, the mouse wheel turned up).
    static bool OpenPressed();

    void Open(const DialogueHistory& history);
    void Close();
    bool IsOpen() const { return open; }
    // Lines scrolled up from the newest.
    int32_t Scroll() const { return scroll; }

    void Update(const DialogueHistory& history);
    void Draw(const DialogueHistory& history);

private:
    // Every line of the history as shown: (colour, text), oldest first.
    int32_t LineCount(const DialogueHistory& history) const;
    // Read aloud: the page at the bottom of the view, when it changed.
    void SayBottomPage(const DialogueHistory& history);

    bool open = false;
    bool large = false; // the larger text, as it was when the view opened
    int32_t scroll = 0;
    int32_t spokenPage = -1;
    uint32_t padBefore = 0;
    std::unique_ptr<ImageSurface> frame;
    FontFile* font = nullptr;
};

} // namespace torivela
