// Display: start-up against the headless output, the black first frame,
// presentation and the failure paths.
#include "display/Display.h"
#include "platform/headless/HeadlessPresenter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace torivela {
namespace {

// Most tests start a Display on a HeadlessPresenter, draw into its back buffer, call Present, and
// read the result from the presenter, which counts frames and keeps the last one. Start also takes
// over the output's pixel layout for the whole process, so TearDown restores 5-6-5; otherwise the
// 5-5-5 test would change the tests after it. Where both exist, the output is declared before the
// display, so the display is destroyed first.
class DisplayTest : public ::testing::Test {
protected:
    void TearDown() override { SetPixelLayout(PixelLayout::Rgb565); }
};

TEST_F(DisplayTest, StartThenPresentShowsABlackFrame) {
    HeadlessPresenter output;
    Display display;
    // Construction alone makes the display current; Start has not run yet.
    EXPECT_EQ(Display::Current(), &display);
    ASSERT_TRUE(display.Start(output, true, 640, 480, 16, true));
    EXPECT_TRUE(output.FullScreen());
    EXPECT_TRUE(Display::SystemMemorySurfaces());
    EXPECT_FALSE(display.ColourKeyFlag());
    EXPECT_EQ(display.FullRect(), (Rect{0, 0, 640, 480}));
    display.Present(false);
    ASSERT_EQ(output.FramesPresented(), 1);
    EXPECT_EQ(output.FrameWidth(), 640);
    EXPECT_EQ(output.FrameHeight(), 480);
    const std::vector<uint16_t> frame = output.LastFrame();
    EXPECT_EQ(frame.size(), 640u * 480u);
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](uint16_t p) { return p == 0; }));
}

TEST_F(DisplayTest, PresentCopiesTheBackBufferWhateverTheWaitArgument) {
    HeadlessPresenter output;
    Display display;
    ASSERT_TRUE(display.Start(output, false, 640, 480, 16, true));
    // The first and last pixels in row order, so front() and back() find them only if the frame
    // has no gaps and is not flipped.
    display.SetPixel(0, 0, 0x1234);
    display.SetPixel(639, 479, 0xBEEF);
    for (bool wait : {false, true}) {
        display.Present(wait);
        EXPECT_EQ(output.LastFrame().front(), 0x1234);
        EXPECT_EQ(output.LastFrame().back(), 0xBEEF);
    }
    EXPECT_EQ(output.FramesPresented(), 2);
}

// The output's last frame stays readable after the back buffer is gone: with
// the display destroyed, and with a restart that makes a new buffer.
TEST_F(DisplayTest, LastFrameOutlivesTheBackBuffer) {
    HeadlessPresenter output;
    {
        Display display;
        ASSERT_TRUE(display.Start(output, false, 640, 480, 16, true));
        display.SetPixel(5, 7, 0x1234);
        display.Present(false);
    }
    std::vector<uint16_t> frame = output.LastFrame();
    ASSERT_EQ(frame.size(), 640u * 480u);
    // Pixel (5, 7) is at 7 * 640 + 5 = 4485.
    EXPECT_EQ(frame[7 * 640 + 5], 0x1234);

    Display display;
    ASSERT_TRUE(display.Start(output, false, 320, 200, 16, true));
    display.SetPixel(1, 1, 0xBEEF);
    display.Present(false);
    // No Present follows this restart, so the output must still hold the 320 x 200 frame although
    // the back buffer is now 640 x 480.
    ASSERT_TRUE(display.Start(output, false, 640, 480, 16, true));
    frame = output.LastFrame();
    ASSERT_EQ(frame.size(), 320u * 200u);
    EXPECT_EQ(frame[320 + 1], 0xBEEF);
}

TEST_F(DisplayTest, TakesThePixelLayoutOfTheOutput) {
    HeadlessPresenter output(PixelLayout::Rgb555);
    Display display;
    ASSERT_TRUE(display.Start(output, false, 640, 480, 16, true));
    EXPECT_EQ(CurrentPixelFormat().Layout(), PixelLayout::Rgb555);
    // Five green bits above five blue ones give 0x03E0; white fills 15 bits and leaves the top one
    // clear.
    EXPECT_EQ(display.GreenMask(), 0x03E0u);
    EXPECT_EQ(display.PackRgb(255, 255, 255), 0x7FFF);
}

TEST_F(DisplayTest, FailedStartsLeaveADestroyableObject) {
    {
        HeadlessPresenter output;
        output.FailNextOpen("no screen");
        Display display;
        EXPECT_FALSE(display.Start(output, false, 640, 480, 16, true));
        display.Present(true); // nothing to present, nothing presented
        EXPECT_EQ(output.FramesPresented(), 0);
    }
    HeadlessPresenter output;
    Display deep;
    EXPECT_FALSE(deep.Start(output, false, 640, 480, 32, true));
    EXPECT_FALSE(deep.Valid());
    Display tiny;
    EXPECT_FALSE(tiny.Start(output, false, 0, 480, 16, true));
    // The object built last is current, even though its Start failed and `deep` is still alive.
    EXPECT_EQ(Display::Current(), &tiny);
}

TEST_F(DisplayTest, CurrentDisplayEndsWithTheObject) {
    { Display display; }
    EXPECT_EQ(Display::Current(), nullptr);
}

} // namespace
} // namespace torivela
