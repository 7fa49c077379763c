// Fades, screen fills, picture cross-fades, background pictures and the stage
// end fade: what they draw frame by frame and when their slots empty.
#include "game/ScreenFixture.h"

#include "display/Display.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"
#include "framework/WellKnownObjects.h"
#include "game/BackgroundPicture.h"
#include "game/ScreenFade.h"
#include "game/ScreenFill.h"
#include "game/ScreenTransitions.h"
#include "game/StageEndFade.h"
#include "resource/PackArchive.h"

#include <array>
#include <string>
#include <vector>

namespace torivela {
namespace {

// A world object that paints the back buffer: a bright left half and a dark
// right half, so that both darkening and brightening show their steps.
class Backdrop : public GameObject {
public:
    // Layer 0 is drawn beneath layer 7, which holds the fills and backgrounds under test. The
    // spawn parameters are ignored, so the fixture can pass null.
    void Init(const SpawnParams*) override { layer = 0; }
    void Draw() override {
        Display& d = *services.display;
        d.FillRect(0, 0, 320, 480, d.PackRgb(200, 220, 240), 0, 256);
        d.FillRect(320, 0, 640, 480, d.PackRgb(30, 60, 90), 0, 256);
    }
};

// One sample column in each half: 5 lies in 0-319, 600 in 320-639.
constexpr int32_t BrightX = 5;
constexpr int32_t DarkX = 600;

class ScreenTransitionsTest : public test::ScreenFixture {
protected:
    // The base class runs first because it creates the object manager. The flush makes the
    // backdrop part of the world before a test starts its first fade, which may capture the scene
    // without any frame having been run.
    void SetUp() override {
        ScreenFixture::SetUp();
        services.objects->Add(new Backdrop, nullptr);
        services.objects->FlushPending();
        world = Pixel(200, 220, 240);
    }
    PackArchive* Data() { return services.packs[DataPack].get(); }

    uint16_t world = 0; // the bright half
};

using Shade = Rgb (*)(Rgb world);
// The shade functions give the colour expected at one end of a fade. Black and White ignore the
// world, Same keeps it, and the Full ones saturate a single channel: FullRed turns (30, 60, 90)
// into (255, 60, 90).
Rgb Black(Rgb) {
    return {0, 0, 0};
}
Rgb White(Rgb) {
    return {255, 255, 255};
}
Rgb Same(Rgb world) {
    return world;
}
Rgb FullRed(Rgb world) {
    return {255, world.green, world.blue};
}
Rgb FullGreen(Rgb world) {
    return {world.red, 255, world.blue};
}
Rgb FullBlue(Rgb world) {
    return {world.red, world.green, 255};
}

// Equal up to the rounding of the 16-bit layout.
void ExpectShade(Rgb shown, Rgb expected) {
    // A five-bit channel moves in steps of about 8, so a tolerance of 8 allows one step of
    // rounding.
    EXPECT_NEAR(shown.red, expected.red, 8);
    EXPECT_NEAR(shown.green, expected.green, 8);
    EXPECT_NEAR(shown.blue, expected.blue, 8);
}

TEST_F(ScreenTransitionsTest, EveryStyleFadesBothWaysAndFadeOutsLeaveAFill) {
    struct Case {
        int32_t style;
        int32_t direction;
        Shade first, last; // the screen at the first and the last drawn frame
        bool whiteFill;    // fade-outs only
    };
    // The fade-ins come first because they expect an empty fill slot at the end, while each
    // fade-out leaves a fill.
    const Case cases[] = {
        {0, 0, Black, Same, false},    {1, 0, White, Same, false},
        {2, 0, FullRed, Same, false},  {3, 0, FullGreen, Same, false},
        {4, 0, FullBlue, Same, false}, {0, 1, Same, Black, false},
        {1, 1, Same, White, true},     {2, 1, Same, FullRed, true},
        {3, 1, Same, FullGreen, true}, {4, 1, Same, FullBlue, true},
    };
    const Display& d = *services.display;
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style) + " direction " +
                     std::to_string(c.direction));
        // Drops the fill left by the previous fade-out, so that the layer count at the end covers
        // this case alone.
        services.objects->ClearLayer(7);
        if (c.direction == 0)
            FadeIn(c.style, 128);
        else
            FadeOut(c.style, 128);
        // The slot is filled by the call itself, before any flush or frame.
        ASSERT_NE(wellKnown.transition, nullptr);
        std::vector<std::array<Rgb, 2>> shown; // bright and dark half
        int frames = 0;
        // The limit of ten keeps a fade that never ends from hanging the test.
        while (wellKnown.transition && frames < 10) {
            test::ScreenFixture::Frame();
            ++frames;
            // The slot is checked again after the frame, so the frame that ends the fade is
            // counted but not stored: four frames, three samples.
            if (wellKnown.transition)
                shown.push_back(
                    {d.UnpackRgb(ScreenPixel(BrightX, 5)), d.UnpackRgb(ScreenPixel(DarkX, 5))});
        }
        // Progress 0, 128 and 256 are drawn; the fourth update ends the fade.
        EXPECT_EQ(frames, 4);
        ASSERT_EQ(shown.size(), 3u);
        for (int half = 0; half < 2; ++half) {
            // The expected colour is packed and unpacked too, so it carries the same rounding as
            // the pixel read from the screen.
            const Rgb worldHalf = d.UnpackRgb(half ? Pixel(30, 60, 90) : world);
            ExpectShade(shown[0][half], c.first(worldHalf));
            ExpectShade(shown[2][half], c.last(worldHalf));
        }
        // Halfway lies between the ends in at least one half (the other may saturate).
        EXPECT_TRUE((shown[1][0] != shown[0][0] && shown[1][0] != shown[2][0]) ||
                    (shown[1][1] != shown[0][1] && shown[1][1] != shown[2][1]));

        // The frame that ends the fade shows what comes after it.
        const uint16_t after = ScreenPixel(BrightX, 5);
        // Only style 0 leaves a black fill. Styles 2 to 4 saturate one channel and then jump to
        // white: style 2 ends on about (255, 220, 240) in the bright half, and the next frame is
        // (255, 255, 255).
        if (c.direction == 1) {
            ASSERT_NE(wellKnown.screenFill, nullptr);
            const uint16_t fill = c.whiteFill ? Pixel(255, 255, 255) : 0;
            EXPECT_EQ(static_cast<ScreenFill*>(wellKnown.screenFill)->Colour(), fill);
            EXPECT_EQ(services.objects->LayerCount(7), 1);
            EXPECT_EQ(after, fill);
        } else {
            EXPECT_EQ(wellKnown.screenFill, nullptr);
            EXPECT_EQ(services.objects->LayerCount(7), 0);
            EXPECT_EQ(after, world);
        }
    }
}

TEST_F(ScreenTransitionsTest, HalfwayDarkFadeTakesHalfTheBrightnessAway) {
    FadeIn(0, 128);
    test::ScreenFixture::Frame();
    test::ScreenFixture::Frame();
    // The fade subtracts rather than scales: 200, 220 and 240 become 73, 93 and 113, where halving
    // would give 100, 110 and 120.
    ExpectShade(services.display->UnpackRgb(ScreenPixel(BrightX, 5)),
                {200 - 127, 220 - 127, 240 - 127});
    // 30, 60 and 90 are all below 127, so each channel stops at 0 instead of wrapping.
    ExpectShade(services.display->UnpackRgb(ScreenPixel(DarkX, 5)), {0, 0, 0});
}

TEST_F(ScreenTransitionsTest, FadeInRemovesTheFillBeforeCapturing) {
    FadeOut(0, 256);
    while (wellKnown.transition)
        test::ScreenFixture::Frame();
    test::ScreenFixture::Frame();
    ASSERT_NE(wellKnown.screenFill, nullptr);
    EXPECT_EQ(ScreenPixel(5, 5), 0);

    // Had the black fill still been there for the capture, the last frame below would show 0
    // instead of the world.
    FadeIn(0, 256);
    EXPECT_EQ(wellKnown.screenFill, nullptr);
    EXPECT_EQ(services.objects->LayerCount(7), 0); // purged at once
    test::ScreenFixture::Frame();                  // progress 0: black
    test::ScreenFixture::Frame();                  // progress 256: the captured world
    EXPECT_EQ(ScreenPixel(5, 5), world);
}

TEST_F(ScreenTransitionsTest, StyleOutsideTheTableStartsNothing) {
    // Starts from a finished fade-out so that there is a fill for the first FadeIn to remove.
    FadeOut(0, 256);
    while (wellKnown.transition)
        test::ScreenFixture::Frame();
    services.objects->FlushPending();
    // The valid styles are 0 to 4, so these two lie just past either end.
    for (int32_t style : {5, -1}) {
        FadeIn(style, 8);
        EXPECT_EQ(wellKnown.transition, nullptr);
        EXPECT_EQ(wellKnown.screenFill, nullptr); // still removed
        FadeOut(style, 8);
        EXPECT_EQ(wellKnown.transition, nullptr);
    }
    // Anything the refused calls had queued would join its layer here and show up in the count.
    services.objects->FlushPending();
    EXPECT_EQ(services.objects->LayerCount(7), 0);
}

TEST_F(ScreenTransitionsTest, PictureCrossFadesAndLeavesItsBackground) {
    WritePicture("old.bmp", 640, 480, 200, 0, 0);
    WritePicture("new.bmp", 640, 480, 0, 200, 0);
    ShowBackground(Data(), "old.bmp");
    test::ScreenFixture::Frame();
    EXPECT_EQ(ScreenPixel(5, 5), Pixel(200, 0, 0));

    ShowPicture(Data(), "new.bmp", 128);
    EXPECT_EQ(wellKnown.background, nullptr); // the old one is already gone
    std::vector<uint16_t> shown;
    while (wellKnown.transition) {
        test::ScreenFixture::Frame();
        shown.push_back(ScreenPixel(5, 5));
    }
    // Step 128 draws progress 0, 128 and 256, and the fourth frame ends the transition.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], Pixel(200, 0, 0)); // the capture, under alpha 0
    // Halfway between (200, 0, 0) and (0, 200, 0) is about (100, 100, 0).
    const Rgb mid = services.display->UnpackRgb(shown[1]);
    EXPECT_NEAR(mid.red, 100, 8);
    EXPECT_NEAR(mid.green, 100, 8);
    EXPECT_EQ(shown[2], Pixel(0, 200, 0));

    EXPECT_EQ(shown[3], Pixel(0, 200, 0)); // from the new background
    ASSERT_NE(wellKnown.background, nullptr);
    // The last two frames have the same colour, so the name is what proves that the new background
    // holds the picture.
    EXPECT_EQ(static_cast<BackgroundPicture*>(wellKnown.background)->Picture()->Name(), "new.bmp");

    RemoveBackground();
    test::ScreenFixture::Frame();
    EXPECT_EQ(wellKnown.background, nullptr);
    EXPECT_EQ(ScreenPixel(5, 5), world);
}

TEST_F(ScreenTransitionsTest, MissingPictureFallsBackToTheAngel) {
    WritePicture("angel_05.bmp", 640, 480, 0, 0, 200);
    ShowPicture(Data(), "nothing.bmp", 256);
    test::ScreenFixture::Frame();
    // With step 256 the first frame is still the captured scene and the second shows the
    // substitute picture in full.
    test::ScreenFixture::Frame();
    EXPECT_EQ(ScreenPixel(5, 5), Pixel(0, 0, 200));
    test::ScreenFixture::Frame(); // ends; the background of the missing file
    EXPECT_EQ(wellKnown.transition, nullptr);
    EXPECT_NE(wellKnown.background, nullptr);
}

TEST_F(ScreenTransitionsTest, EmptyNameFadesToTheSceneAndLeavesNoBackground) {
    WritePicture("old.bmp", 640, 480, 200, 0, 0);
    ShowBackground(Data(), "old.bmp");
    test::ScreenFixture::Frame();
    ShowPicture(Data(), "", 256);
    while (wellKnown.transition)
        test::ScreenFixture::Frame();
    // A background still waiting to be added would be counted in layer 7 after this flush.
    services.objects->FlushPending();
    EXPECT_EQ(wellKnown.background, nullptr);
    EXPECT_EQ(services.objects->LayerCount(7), 0);
    test::ScreenFixture::Frame();
    EXPECT_EQ(ScreenPixel(5, 5), world);
}

TEST_F(ScreenTransitionsTest, BackgroundHidesUnderFillsAndFades) {
    WritePicture("old.bmp", 640, 480, 200, 0, 0);
    ShowBackground(Data(), "old.bmp");
    // Flushed before the fill is added, so that the background takes the earlier place in the
    // layer they share.
    services.objects->FlushPending();
    SpawnParams fill;
    fill.colour = Pixel(0, 0, 255);
    services.objects->Add(new ScreenFill, &fill);
    test::ScreenFixture::Frame(); // background first in the layer, then the fill
    EXPECT_EQ(ScreenPixel(5, 5), Pixel(0, 0, 255));
    // The background was only covered, so it shows again as soon as the fill is purged.
    wellKnown.screenFill->Kill();
    test::ScreenFixture::Frame();
    EXPECT_EQ(ScreenPixel(5, 5), Pixel(200, 0, 0));
}

TEST_F(ScreenTransitionsTest, ReplacedBackgroundIsDrawnUntilThePurge) {
    WritePicture("old.bmp", 640, 480, 200, 0, 0);
    WritePicture("new.bmp", 640, 480, 0, 200, 0);
    ShowBackground(Data(), "old.bmp");
    services.objects->FlushPending();
    // Kept because the slot moves on to the new background at once. The pointer may be used only
    // until the next Frame, which purges the dead object.
    GameObject* old = wellKnown.background;
    ShowBackground(Data(), "new.bmp");
    EXPECT_EQ(old->dead, 1);
    EXPECT_NE(wellKnown.background, old);
    // Drawn without a flush, so the new background is still pending although the slot already
    // points to it.
    services.objects->DrawAll(); // the old one, dead but not yet purged
    EXPECT_EQ(ScreenPixel(5, 5), Pixel(200, 0, 0));
    test::ScreenFixture::Frame();
    EXPECT_EQ(ScreenPixel(5, 5), Pixel(0, 200, 0));
}

TEST_F(ScreenTransitionsTest, StageEndFadeDarkensOverSixtyFourFramesThenEnds) {
    services.display->Clear(world);
    services.objects->Add(new StageEndFade, nullptr);
    std::vector<uint16_t> shown;
    int frames = 0;
    // The fade joins its layer only when the first frame flushes it, so the count is tested after
    // a frame, not before. The limit of 100 stops a fade that never ends.
    do {
        test::ScreenFixture::Frame();
        ++frames;
        // The frame in which the fade leaves the layer is not stored, hence 66 frames but 65
        // samples, from index 0 (untouched) to 64 (black).
        if (services.objects->LayerCount(7)) shown.push_back(ScreenPixel(5, 5));
    } while (services.objects->LayerCount(7) && frames < 100);
    EXPECT_EQ(frames, 66);
    ASSERT_EQ(shown.size(), 65u);
    EXPECT_EQ(shown[0], world);
    EXPECT_NE(shown[32], world);
    EXPECT_EQ(shown[64], 0); // the black frame
    // Neighbours may be equal: five bits of blue have 32 levels for 64 steps, so the shade cannot
    // change on every frame. It must only never get brighter.
    for (size_t i = 1; i < 64; ++i)
        EXPECT_LE(services.display->UnpackRgb(shown[i]).blue,
                  services.display->UnpackRgb(shown[i - 1]).blue);
}

} // namespace
} // namespace torivela
