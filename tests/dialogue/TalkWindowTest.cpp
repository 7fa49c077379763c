// The talk window: panel and button geometry, the stretch timings, the close
// decorations, every input path, and pages with and without a speaker.
#include "dialogue/DialogueFixture.h"

#include "anim/AniFormat.h"
#include "anim/AnimCache.h"
#include "dialogue/GlyphSprite.h"
#include "dialogue/MessageText.h"
#include "dialogue/PanelButton.h"
#include "dialogue/TalkWindow.h"
#include "dialogue/WaitCursor.h"
#include "dialogue/WindowEffects.h"
#include "display/BmpTestWriter.h"
#include "display/ImageSurface.h"
#include "framework/InputSnapshot.h"
#include "framework/ReadAloud.h"
#include "framework/Settings.h"
#include "input/InputSystem.h"
#include "input/ScanCodes.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/headless/VirtualClock.h"
#include "script/ScriptRunState.h"

#include <climits>
#include <functional>

namespace torivela {
namespace {

// Chip n of "WindowChip.ani" is a solid grey of level 20 (n + 1).
int ChipLevel(int n) {
    // Nine evenly spaced levels, 20 for chip 0 up to 180 for chip 8, so a single pixel tells which
    // chip was painted there.
    return 20 * (n + 1);
}

// The button's cells are 16 x 16 around their centre, opaque but for their
// top-left pixel; cell 1 (pressed) is darker.
constexpr int32_t ButtonX = 564 + 32;
// The button's place in the panel, (564, 12), plus the window's corner, (32, 304), gives its
// centre on the screen: (596, 316). Both hold only for the rectangle that Open uses.
constexpr int32_t ButtonY = 12 + 304;

// Gives each test a picture set written to disk, an input device it can drive and the helpers that
// bring a window to a known state. Input reaches the window in two ways: through the global
// inputSnapshot, which FrameWith fills for one frame, and through the device, which is needed for
// a held Ctrl.
class TalkWindowTest : public test::DialogueFixture {
protected:
    void SetUp() override {
        // The base comes first because the writers below need its directory and the rest fills its
        // services.
        test::DialogueFixture::SetUp();
        WriteChips();
        WriteButton();
        services.animCache = std::make_unique<AnimCache>();
        services.input = std::make_unique<InputSystem>(&device, clock, nullptr, nullptr);
        // The snapshot and the script state are globals, so they are reset here and again in
        // TearDown to keep one test's input out of the next.
        inputSnapshot = InputSnapshot{};
        scriptRunState = ScriptRunState::Idle;
    }
    void TearDown() override {
        test::DialogueFixture::TearDown(); // the objects go before the caches they hold
        services.animCache.reset();
        // The input system was given the address of device, a member of this fixture, so it has to
        // go while that member still exists.
        services.input.reset();
        inputSnapshot = InputSnapshot{};
        scriptRunState = ScriptRunState::Idle;
    }

    void WriteChips() {
        // One strip of 144 x 16 pixels with the nine chips side by side.
        test::TestPicture picture{16 * 9, 16, {}, {}, {}};
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16 * 9; ++x) {
                // Integer division turns the column into the chip's number: columns 0 to 15 give
                // 0, column 16 gives 1, column 143 gives 8.
                const auto level = static_cast<uint8_t>(ChipLevel(x / 16));
                picture.colours.push_back({level, level, level});
            }
        test::WriteFile(dir / "Chips.bmp",
                        test::EncodeBmp(picture, test::BmpEncoding::Rgb24).Bytes());
        AniFile chips;
        chips.imageName = "Chips.bmp";
        chips.sequences.resize(1);
        for (uint32_t n = 0; n < 9; ++n) {
            // Cell n starts at column 16n and has its origin in its top-left corner, unlike the
            // button's cells, whose origin is their middle.
            chips.cells.push_back({static_cast<int32_t>(16 * n), 0, 16, 16, 0, 0, 0});
            chips.sequences[0].push_back({n, 1});
        }
        test::WriteFile(dir / "WindowChip.ani", EncodeAni(chips));
    }
    void WriteButton() {
        test::TestPicture picture{32, 16, {}, {}, {}};
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 32; ++x) {
                // True at (0, 0) and (16, 0), the top-left pixel of each cell. Level 0 there makes
                // the transparent corner that the close button test clicks on.
                const bool hole = x % 16 == 0 && y == 0;
                const uint8_t level = hole ? 0 : (x < 16 ? 250 : 120);
                picture.colours.push_back({level, level, level});
            }
        test::WriteFile(dir / "Buttons.bmp",
                        test::EncodeBmp(picture, test::BmpEncoding::Rgb24).Bytes());
        AniFile button;
        button.imageName = "Buttons.bmp";
        // The origin (8, 8) centres each cell on the button's position, so on the screen the cell
        // covers 588 to 603 across and 308 to 323 down.
        button.cells = {{0, 0, 16, 16, 8, 8, 0}, {16, 0, 16, 16, 8, 8, 0}};
        // Sequence 24 is the one filled, with the upright cell and then the pressed one, so the
        // list needs 25 entries; the others stay empty.
        button.sequences.resize(25);
        button.sequences[24] = {{0, 1}, {1, 1}};
        test::WriteFile(dir / "Button.ani", EncodeAni(button));
    }

    // Opens a window of 576 x 128 at (32, 304) and runs the whole stretch, so callers get it in
    // the state WindowOpen. The positions checked in the tests are worked out from this rectangle.
    TalkWindow* Open() {
        SpawnParams params;
        params.left = 32;
        params.top = 304;
        params.right = 608;
        params.bottom = 432;
        TalkWindow* window = Spawn<TalkWindow>(params);
        Frame(TalkWindow::StretchFrames);
        return window;
    }
    // A page whose text has fully appeared, the script waiting for it.
    TalkWindow* OpenWithReadPage() {
        TalkWindow* window = Open();
        window->SetMessage("Mio", "AB");
        // Objects made outside a frame wait in a pending list; flushing it lets the new texts take
        // part from the very next frame.
        services.objects->FlushPending();
        // Cells start one frame apart and take sixteen to fade in, so the first is shown at frame
        // 17 and the label's third at 19. With fewer frames the first acknowledgement would
        // complete the page instead of turning it.
        Frame(20);
        // Tests recognise a page turn by this state changing from WaitPage to Run.
        scriptRunState = ScriptRunState::WaitPage;
        return window;
    }
    // One frame with this input in the snapshot.
    void FrameWith(const std::function<void(InputSnapshot&)>& input) {
        // The input is laid over whatever the snapshot holds, and the reset comes after the frame.
        // A press therefore lasts exactly one frame, and two calls in a row have no empty frame
        // between them.
        input(inputSnapshot);
        Frame();
        inputSnapshot = InputSnapshot{};
    }
    static void Click(InputSnapshot& s, int32_t x, int32_t y) {
        s.mouseX = x;
        s.mouseY = y;
        // A new press carries both flags; MouseHeld alone stands for a button that went down in an
        // earlier frame.
        s.mouseButton[0] = MousePressed | MouseHeld;
    }

    HeadlessInput device;
    VirtualClock clock;
};

// Read aloud hears each page as it is shown: the speaker, then the words.
TEST_F(TalkWindowTest, EachPageIsReadAloudWithItsSpeaker) {
    // Records the words it is given in place of speaking them, so the pages can be compared in
    // order.
    struct Voice : SpeechOutput {
        void Say(const std::string& utf8, const std::string&, int32_t, bool) override {
            said.push_back(utf8);
        }
        void Stop() override {}
        std::vector<std::string> said;
    } voice;
    const Settings saved = LiveSettings();
    Narrator().SetOutput(&voice);
    LiveSettings().readAloud = true;
    TalkWindow* window = OpenWithReadPage();
    window->SetMessage("", "CD");
    LiveSettings().readAloud = false;
    window->SetMessage("Mio", "EF");
    // The narrator holds a pointer to the local voice, so it is detached before the test ends; the
    // settings are put back as they were for later tests.
    Narrator().SetOutput(nullptr);
    LiveSettings() = saved;
    // A speaker is joined to the words by a full stop, an empty one adds nothing, and the third
    // page is missing because reading aloud was off by then.
    EXPECT_EQ(voice.said, (std::vector<std::string>{"Mio. AB", "CD"}));
}

TEST_F(TalkWindowTest, PanelAndButtonGeometry) {
    TalkWindow* window = Open();
    EXPECT_EQ(talkWindow, window);
    EXPECT_EQ(window->Width(), 576);
    EXPECT_EQ(window->Height(), 128);
    // The window's position is its centre: (32 + 608) / 2 = 320 and (304 + 432) / 2 = 368.
    EXPECT_EQ(window->x, 320);
    EXPECT_EQ(window->y, 368);
    ASSERT_NE(window->CloseButton(), nullptr);
    EXPECT_EQ(window->CloseButton()->x, 564);
    EXPECT_EQ(window->CloseButton()->y, 12);

    // The chips, with the button painted over once the window is open.
    const ImageSurface& panel = *window->Panel();
    struct Probe {
        int32_t x, y, chip;
    };
    // The probes sit on both sides of each seam: the right-hand chips begin at 576 - 16 = 560, so
    // 559 still belongs to the edge, and the bottom ones at 128 - 16 = 112. The last probe is the
    // button's centre and expects the corner chip, since this surface holds the chips alone.
    for (const Probe& p : {Probe{0, 0, 0},
                           {575, 0, 1},
                           {0, 127, 2},
                           {575, 127, 3},
                           {16, 0, 4},
                           {559, 15, 4},
                           {16, 112, 5},
                           {559, 127, 5},
                           {0, 16, 6},
                           {0, 111, 6},
                           {575, 16, 7},
                           {575, 111, 7},
                           {16, 16, 8},
                           {559, 111, 8},
                           {564, 12, 1}}) {
        // The low three bits of each level are dropped before comparing, so 20 is expected as 16
        // and 180 as 176. The nine levels stay distinct after that.
        const int level = ChipLevel(p.chip) & 0xF8;
        EXPECT_EQ(panel.PixelAt(p.x, p.y), PackRgb(level, level, level))
            << p.x << "," << p.y << " chip " << p.chip;
    }
}

TEST_F(TalkWindowTest, StretchTimingsAndCloseDecorations) {
    // Spawned by hand and not through Open, which would run past the seventh frame, the last one
    // in which the window is still opening.
    SpawnParams params;
    params.left = 32;
    params.top = 304;
    params.right = 608;
    params.bottom = 432;
    TalkWindow* window = Spawn<TalkWindow>(params);
    Frame(7);
    EXPECT_EQ(window->WindowState(), WindowOpening);
    Frame();
    EXPECT_EQ(window->WindowState(), WindowOpen);
    EXPECT_EQ(window->counter, 8);
    Frame(16); // the opening boxes have faded
    EXPECT_EQ(services.objects->CountKind(6, DecorationKind), 1);

    window->Close();
    // Close gives up the global slot at once, while the object itself lives on to play its
    // closing.
    EXPECT_EQ(talkWindow, nullptr);
    EXPECT_EQ(window->WindowState(), WindowClosing);
    Frame(7);
    EXPECT_EQ(services.objects->CountKind(6, DecorationKind) > 1, true);
    // The window goes after 8 frames, the close effect after 24, its last
    // line 16 frames later; the effect made outside a frame joins in the next.
    int frames = 7;
    // The limit of 100 ends the loop should a decoration never go away.
    while (services.objects->CountKind(6, DecorationKind) > 0 && frames < 100) {
        Frame();
        ++frames;
    }
    // One frame for the effect to join, 24 for the effect and 16 for its last line make 41. The
    // count began at 7 for the frames already run since Close, so the loop adds 34.
    EXPECT_EQ(frames, 1 + 24 + 16);
}

TEST_F(TalkWindowTest, CloseEffectDrawsBoxesThenShrinkingLines) {
    SpawnParams params;
    params.left = 32;
    params.top = 304;
    params.right = 608;
    params.bottom = 432;
    auto* effect = Spawn<WindowCloseEffect>(params);
    Frame(8);
    EXPECT_EQ(effect->Phase(), 1);
    // The eight frames of boxes are over and the count stands at 16; together they make the
    // effect's 24 frames.
    EXPECT_EQ(effect->counter, 16);
    // The effect itself and eight boxes.
    EXPECT_EQ(services.objects->LayerCount(6), 1 + 8);
    // The first line spans the window's width through its middle:
    // cosine 128 is -255, so dx = (-255 * 288 * 16) >> 12.
    display->Clear(0);
    Frame();
    services.objects->DrawAll();
    // The product is -1175040, and the shift by 12 rounds -286.875 down to -287, which puts the
    // left end at 320 - 287 = 33. The same sum with +255 gives 286, hence the probe at 606 on the
    // right.
    const int32_t dx = (-255 * 288 * 16) >> 12;
    EXPECT_EQ(320 + dx, 33);
    EXPECT_NE(display->PixelAt(33, 368), 0);
    EXPECT_NE(display->PixelAt(606, 368), 0);
    // Columns 31 and 608 lie just outside the window, which covers 32 to 607, so the line must not
    // reach them.
    EXPECT_EQ(display->PixelAt(31, 368), 0);
    EXPECT_EQ(display->PixelAt(608, 368), 0);
}

// Each input gets a fresh window with a fully shown page, so a single frame of it must turn the
// page and leave the window open. The left click lands inside the panel but away from the close
// button.
TEST_F(TalkWindowTest, EveryInputThatTurnsThePage) {
    struct Case {
        const char* what;
        std::function<void(InputSnapshot&)> input;
    };
    const std::vector<Case> cases = {
        {"left click", [](InputSnapshot& s) { Click(s, 100, 350); }},
        {"right press", [](InputSnapshot& s) { s.mouseButton[1] = MousePressed | MouseHeld; }},
        {"Z", [](InputSnapshot& s) { s.padPressed = 0x10; }},
        {"X", [](InputSnapshot& s) { s.padPressed = 0x20; }},
        {"Return", [](InputSnapshot& s) { s.keys[scan::Return] = 0x80; }},
        {"numeric-pad Enter", [](InputSnapshot& s) { s.keys[scan::NumpadEnter] = 0x80; }},
        {"Space", [](InputSnapshot& s) { s.keys[scan::Space] = 0x80; }},
    };
    for (const Case& c : cases) {
        TalkWindow* window = OpenWithReadPage();
        FrameWith(c.input);
        EXPECT_EQ(scriptRunState, ScriptRunState::Run) << c.what;
        EXPECT_EQ(window->WindowState(), WindowOpen) << c.what;
        window->Close();
        // Closing with all its decorations takes 41 frames, so 50 see it through before the next
        // window opens.
        Frame(50);
    }

    // Held left Ctrl is read from the device itself.
    OpenWithReadPage();
    // This key goes to the device and not into the snapshot, so a plain Frame is used here.
    device.SetKey(scan::LeftControl, true);
    Frame();
    EXPECT_EQ(scriptRunState, ScriptRunState::Run);
    device.SetKey(scan::LeftControl, false);
}

TEST_F(TalkWindowTest, AcknowledgingWhileTypingShowsThePageFirst) {
    TalkWindow* window = Open();
    window->SetMessage("", "ABCDEFGH");
    services.objects->FlushPending();
    scriptRunState = ScriptRunState::WaitPage;
    // The text makes five cells with the closing space, and after two frames only the first two
    // have begun to appear.
    Frame(2);
    FrameWith([](InputSnapshot& s) { s.padPressed = 0x10; });
    EXPECT_EQ(scriptRunState, ScriptRunState::WaitPage);
    for (const GlyphSprite* g : messageText->Glyphs())
        EXPECT_EQ(g->state, GlyphShown);
    // The second press finds all cells shown and so turns the page.
    FrameWith([](InputSnapshot& s) { s.padPressed = 0x10; });
    EXPECT_EQ(scriptRunState, ScriptRunState::Run);
}

TEST_F(TalkWindowTest, RightButtonLatch) {
    // Held since before the window opened: not a page turn.
    inputSnapshot.mouseButton[1] = MouseHeld;
    // The button stays held through the opening and the typing, but no frame has seen
    // MousePressed, so the latch is never set.
    OpenWithReadPage();
    inputSnapshot.mouseButton[1] = MouseHeld;
    Frame();
    EXPECT_EQ(scriptRunState, ScriptRunState::WaitPage);
    // Pressed while open, then held: a page turn every frame.
    FrameWith([](InputSnapshot& s) { s.mouseButton[1] = MousePressed | MouseHeld; });
    EXPECT_EQ(scriptRunState, ScriptRunState::Run);
    scriptRunState = ScriptRunState::WaitPage;
    // No press this time: the latch set by the previous frame is what turns the page. It survived
    // because FrameWith clears the snapshot only after its frame, so no frame without the button
    // ran in between.
    FrameWith([](InputSnapshot& s) { s.mouseButton[1] = MouseHeld; });
    EXPECT_EQ(scriptRunState, ScriptRunState::Run);
    // Released: the latch is gone.
    FrameWith([](InputSnapshot&) {});
    scriptRunState = ScriptRunState::WaitPage;
    // Held without a new press is the same input that turned the page above, but the empty frame
    // has dropped the latch.
    FrameWith([](InputSnapshot& s) { s.mouseButton[1] = MouseHeld; });
    EXPECT_EQ(scriptRunState, ScriptRunState::WaitPage);
}

TEST_F(TalkWindowTest, TheCloseButtonHidesButNeverTurnsThePage) {
    TalkWindow* window = OpenWithReadPage();
    PanelButton* button = window->CloseButton();
    // The button's transparent corner is not the button: a page turn.
    FrameWith([](InputSnapshot& s) { Click(s, ButtonX - 8, ButtonY - 8); });
    // The hit test goes by the picture's pixels and not by the cell's rectangle; (588, 308) is
    // inside the cell but on its transparent corner.
    EXPECT_EQ(scriptRunState, ScriptRunState::Run);
    EXPECT_EQ(button->State(), ButtonUp);

    scriptRunState = ScriptRunState::WaitPage;
    FrameWith([](InputSnapshot& s) { Click(s, ButtonX, ButtonY); });
    // A press on the button is taken by the button and does not reach the page.
    EXPECT_EQ(scriptRunState, ScriptRunState::WaitPage);
    EXPECT_EQ(button->State(), ButtonPressedOn);
    // Dragged off and released there: nothing.
    FrameWith([](InputSnapshot& s) {
        // 20 pixels to the right is (616, 316), well clear of the cell, which ends at column 603.
        s.mouseX = ButtonX + 20;
        s.mouseY = ButtonY;
        s.mouseButton[0] = MouseHeld;
    });
    EXPECT_EQ(button->State(), ButtonPressedOff);
    FrameWith([](InputSnapshot& s) {
        s.mouseX = ButtonX + 20;
        s.mouseY = ButtonY;
        s.mouseButton[0] = MouseReleased;
    });
    EXPECT_EQ(button->State(), ButtonUp);
    EXPECT_EQ(window->WindowState(), WindowOpen);

    // Pressed and released on it: the window hides.
    FrameWith([](InputSnapshot& s) { Click(s, ButtonX, ButtonY); });
    // The button acts on the release, and only when both the press and the release are on it.
    FrameWith([](InputSnapshot& s) {
        s.mouseX = ButtonX;
        s.mouseY = ButtonY;
        s.mouseButton[0] = MouseReleased;
    });
    EXPECT_EQ(window->WindowState(), WindowHiding);
    EXPECT_EQ(scriptRunState, ScriptRunState::WaitPage);
}

TEST_F(TalkWindowTest, HidingAndShowingAgain) {
    TalkWindow* window = OpenWithReadPage();
    // Escape, the middle button and C hide only while the script waits.
    scriptRunState = ScriptRunState::Run;
    // With the script running there is no page to wait for, so Escape leaves the window as it is.
    FrameWith([](InputSnapshot& s) { s.keys[scan::Escape] = 0x80; });
    EXPECT_EQ(window->WindowState(), WindowOpen);

    // The inputs share one window, so each round must bring it back to an open window with a shown
    // page before the next begins.
    for (const auto& hide : std::vector<std::function<void(InputSnapshot&)>>{
             [](InputSnapshot& s) { s.keys[scan::Escape] = 0x80; },
             [](InputSnapshot& s) { s.mouseButton[2] = MousePressed; },
             [](InputSnapshot& s) { s.padPressed = 0x40; }}) {
        scriptRunState = ScriptRunState::WaitPage;
        FrameWith(hide);
        // The window, the cursor, the page and the speaker's label all start to hide in the same
        // frame.
        EXPECT_EQ(window->WindowState(), WindowHiding);
        EXPECT_EQ(waitCursor->state, CursorHiding);
        for (const GlyphSprite* g : messageText->Glyphs())
            EXPECT_EQ(g->state, GlyphHiding);
        for (const GlyphSprite* g : window->NameLabel()->Glyphs())
            EXPECT_EQ(g->state, GlyphHiding);
        // The stretch takes eight frames after the one that took the input: seven leave it hiding,
        // the eighth hides it. Showing again is timed the same way.
        Frame(7);
        EXPECT_EQ(window->WindowState(), WindowHiding);
        Frame();
        EXPECT_EQ(window->WindowState(), WindowHidden);

        // A click anywhere shows it again without turning the page.
        FrameWith([](InputSnapshot& s) { Click(s, 10, 10); });
        // The point (10, 10) is outside the window's rectangle, which shows that a hidden window
        // takes a click from the whole screen.
        EXPECT_EQ(window->WindowState(), WindowShowing);
        EXPECT_EQ(scriptRunState, ScriptRunState::WaitPage);
        EXPECT_EQ(waitCursor->state, CursorShowing);
        for (const GlyphSprite* g : messageText->Glyphs())
            EXPECT_EQ(g->state, GlyphAppearing);
        Frame(7);
        EXPECT_EQ(window->WindowState(), WindowShowing);
        Frame();
        EXPECT_EQ(window->WindowState(), WindowOpen);
        // Lets the cells finish fading in, so the next round hides a fully shown page as the first
        // one did.
        Frame(16);
    }
}

TEST_F(TalkWindowTest, ClosingWhileHidden) {
    TalkWindow* window = OpenWithReadPage();
    FrameWith([](InputSnapshot& s) { s.keys[scan::Escape] = 0x80; });
    Frame(8);
    ASSERT_EQ(window->WindowState(), WindowHidden);
    window->Close();
    // Closing runs its full eight frames even though there is nothing left on the screen to
    // shrink.
    EXPECT_EQ(window->counter, 8);
    EXPECT_EQ(messageText, nullptr);
    EXPECT_EQ(waitCursor, nullptr);
    Frame(7);
    // The window may be read here because it is removed only in the next frame; after that the
    // pointer must not be used.
    EXPECT_EQ(window->dead, 0);
    Frame();
    EXPECT_EQ(services.objects->CountKind(6, 0), 0); // texts, cursor and button gone
}

TEST_F(TalkWindowTest, PagesAndSpeakers) {
    TalkWindow* window = Open();
    window->SetMessage("Mio", "AB");
    MessageText* label = window->NameLabel();
    ASSERT_NE(label, nullptr);
    // Two spaces, the three letters and the two-byte closing space make seven bytes, which is
    // three cells of two bytes; the odd last byte gets no cell.
    ASSERT_EQ(label->Glyphs().size(), 3u);
    EXPECT_EQ(std::string(label->Glyphs()[0]->Cell()), "  ");
    EXPECT_EQ(std::string(label->Glyphs()[1]->Cell()), "Mi");
    EXPECT_EQ(label->Glyphs()[0]->x, 32 + 14);
    EXPECT_EQ(label->Glyphs()[0]->y, 304 + 20);
    EXPECT_EQ(label->Colour(), 4);
    ASSERT_NE(messageText, nullptr);
    EXPECT_EQ(messageText->Glyphs()[0]->x, 32 + 28);
    EXPECT_EQ(messageText->Glyphs()[0]->y, 304 + 44);
    // The cursor starts on the first cell of the page, not on the label.
    EXPECT_EQ(waitCursor->x, 32 + 28);
    EXPECT_EQ(waitCursor->y, 304 + 44);

    // The same speaker keeps the label; the old body text closes.
    MessageText* first = messageText;
    window->SetMessage("Mio", "CD");
    EXPECT_EQ(window->NameLabel(), label);
    EXPECT_NE(messageText, first);
    // The closed text is marked dead at once but can still be read, as no frame has run to remove
    // it. The same goes for the label below.
    EXPECT_EQ(first->dead, 1);

    // No speaker: no label, and the text moves up.
    window->SetMessage("", "EF");
    EXPECT_EQ(window->NameLabel(), nullptr);
    EXPECT_EQ(label->dead, 1);
    // Without a label the page takes the label's row, 20 below the top instead of 44.
    EXPECT_EQ(messageText->Glyphs()[0]->y, 304 + 20);

    // A name is kept to 31 bytes; its label shows it after the two spaces.
    window->SetMessage(std::string(40, 'N').c_str(), "GH");
    ASSERT_NE(window->NameLabel(), nullptr);
    // Two spaces, 31 bytes of name and the two-byte closing space are 35 bytes, so 17 cells, again
    // without the odd byte.
    EXPECT_EQ(window->NameLabel()->Glyphs().size(), (2 + 31 + 2) / 2 + 0u);

    // The cut never splits a two-byte Shift-JIS character (hiragana "a").
    auto hiragana = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "\x82\xa0";
        return text;
    };
    // Each pair is a name as given and as kept. Fifteen two-byte characters are 30 bytes, and the
    // limit of 31 would take only half of the sixteenth, so it is left out whole; a leading single
    // byte shifts the pairs so that the cut falls between two characters.
    const std::pair<std::string, std::string> cuts[] = {
        {std::string(32, 'N'), std::string(31, 'N')},
        {hiragana(16), hiragana(15)},              // 32 bytes: the 16th would be split
        {"N" + hiragana(16), "N" + hiragana(15)}, // 31 bytes fit exactly
    };
    for (const auto& [name, kept] : cuts) {
        window->SetMessage(name.c_str(), "IJ");
        EXPECT_EQ(window->SpeakerName(), kept) << name.size() << " bytes";
    }
}

TEST_F(TalkWindowTest, ShadowDarkestNextToThePanel) {
    TalkWindow* window = Open();
    // On white, any shading shows as a darker value.
    display->Clear(PackRgb(255, 255, 255));
    // Only the window draws, not the whole layer, so the button found at the end was put there by
    // the window's own Draw.
    window->Draw();
    const int32_t mid = 368;
    // The panel ends at column 607 and the shadow covers the eight columns from 608 to 615: black
    // in the first, lighter with distance, and nothing from 616 on.
    EXPECT_EQ(display->PixelAt(608, mid), 0);
    const Rgb near = UnpackRgb(display->PixelAt(609, mid));
    const Rgb far = UnpackRgb(display->PixelAt(615, mid));
    EXPECT_LT(near.red, far.red);
    // White as the display keeps it in red, 248, so even the last shadow column must be darker
    // than the background.
    EXPECT_LT(far.red, 255 & 0xF8);
    EXPECT_EQ(display->PixelAt(616, mid), PackRgb(255, 255, 255));
    // The panel itself and the live button drawn on it.
    EXPECT_EQ(display->PixelAt(100, 350),
              PackRgb(ChipLevel(8) & 0xF8, ChipLevel(8) & 0xF8, ChipLevel(8) & 0xF8));
    EXPECT_EQ(display->PixelAt(ButtonX, ButtonY), PackRgb(250, 250, 250));
}

TEST_F(TalkWindowTest, AClearedLayerEmptiesTheSlots) {
    TalkWindow* window = Open();
    window->SetMessage("Mio", "AB");
    // The page, its label and the cursor were made outside a frame and must be in the layer before
    // it is cleared.
    services.objects->FlushPending();
    services.objects->ClearLayer(6);
    // Clearing destroys the objects, so a slot left filled would point at freed memory.
    EXPECT_EQ(talkWindow, nullptr);
    EXPECT_EQ(messageText, nullptr);
    EXPECT_EQ(waitCursor, nullptr);
}

TEST_F(TalkWindowTest, AnyRectangleAScriptGives) {
    // A reversed or enormous rectangle leaves the panel empty, one at the far
    // end of the range lies off the screen; the window works as usual.
    for (const Rect& r : {Rect{100, 100, 50, 50}, Rect{0, 0, INT32_MAX, 10},
                          Rect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                          Rect{INT32_MAX - 5, INT32_MAX - 5, INT32_MAX, INT32_MAX}}) {
        SpawnParams params;
        params.left = r.left;
        params.top = r.top;
        params.right = r.right;
        params.bottom = r.bottom;
        TalkWindow* window = Spawn<TalkWindow>(params);
        // Widened before subtracting, since INT32_MAX - INT32_MIN is 4294967295 and overflows 32
        // bits.
        const int64_t w = int64_t{r.right} - r.left, h = int64_t{r.bottom} - r.top;
        // A panel has pixels only when both sides are from 1 to 16384. Of the four rectangles just
        // the last one passes, with 5 x 5; the first is -50 wide and the other two are far too
        // wide.
        EXPECT_EQ(window->Panel()->Valid(), w > 0 && h > 0 && w <= 16384 && h <= 16384);
        Frame(TalkWindow::StretchFrames);
        // Text, drawing and closing are all run on each window, so an empty panel has to get
        // through every step an ordinary one does.
        window->SetMessage("Mio", "AB");
        services.objects->DrawAll();
        window->Close();
        Frame(50);
        // The whole layer is counted, not one kind, so any text, cursor, button or decoration left
        // behind would show.
        EXPECT_EQ(services.objects->LayerCount(6), 0);
    }
}

} // namespace
} // namespace torivela
