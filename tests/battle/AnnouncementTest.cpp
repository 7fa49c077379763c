// Announcements and the cut-in: their timings, where the letters stand, and
// what they draw.
#include "game/ScreenFixture.h"

#include "anim/AnimCache.h"
#include "battle/Announcement.h"
#include "battle/CutIn.h"
#include "display/Display.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"
#include "framework/WellKnownObjects.h"

#include <filesystem>
#include <string>

namespace torivela {
namespace {

// Takes announcements and cut-ins through their lives and samples screen pixels to see what they
// draw. The announcement tests hand text and hold time to the object manager, flush so that the
// object enters its layer, then call Update and Draw directly, which lets them count updates
// exactly. The cut-in tests run whole frames instead, so flushing, updating, drawing and removal
// happen in the manager's own order. Pictures and animations are put on disk before the object
// that uses them is created.
class AnnouncementTest : public test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A grid of 16 by 16 cells, 12 x 16 pixels each, in one flat colour: a pixel inside a
        // letter has the same value whatever the letter is.
        WritePicture("Font2.bmp", 12 * 16, 16 * 16, 200, 200, 200);
    }
    Announcement* Announce(const char* text, int32_t holdTime) {
        SpawnParams params;
        params.source = text;
        params.value = holdTime;
        auto* a = static_cast<Announcement*>(services.objects->Add(new Announcement, &params));
        services.objects->FlushPending();
        return a;
    }
    // Updates one object like the object manager does, purging when it ends.
    static int UpdatesUntilDead(GameObject* object, int limit) {
        // The manager is bypassed, so nothing frees the object when it turns dead and the caller
        // can go on reading its fields. -1 means it was still alive after `limit` updates.
        for (int n = 1; n <= limit; ++n) {
            object->Update();
            if (object->dead) return n;
        }
        return -1;
    }
};

TEST_F(AnnouncementTest, LivesOneHundredTwentyUpdatesWithHoldTime32) {
    Announcement* a = Announce("READY!", 32);
    EXPECT_EQ(UpdatesUntilDead(a, 200), 120);
}

TEST_F(AnnouncementTest, HoldTimeZeroStaysUntilRemoved) {
    Announcement* a = Announce("GAME OVER", 0);
    EXPECT_EQ(UpdatesUntilDead(a, 5000), -1);
    EXPECT_EQ(a->state, 2);
}

TEST_F(AnnouncementTest, LettersCloseInToTwentyFourPixelsApartOnAHorizontalLine) {
    Announcement* a = Announce("STAGE 12", 32);
    ASSERT_EQ(a->Length(), 8);
    // The letters have arrived after 56 updates, which leaves 64 of the 120 for the hold and the
    // ending.
    for (int i = 0; i < 56; ++i)
        a->Update();
    EXPECT_EQ(a->state, 2);
    EXPECT_EQ(a->angle, 0);
    for (int i = 0; i < 8; ++i) {
        // Eight letters span 7 * 24 = 168 pixels; half of that to the left of 320 gives 236, and
        // the last letter stands at 404.
        EXPECT_EQ(a->CharacterX(i), 236 + 24 * i);
        EXPECT_EQ(a->CharacterY(i), 240);
    }
    services.display->Clear(0);
    a->Draw();
    // Centre-anchored 12 x 16 cells: the first covers 230..241 by 232..247.
    EXPECT_EQ(ScreenPixel(230, 232), Pixel(200, 200, 200));
    EXPECT_EQ(ScreenPixel(241, 247), Pixel(200, 200, 200));
    EXPECT_EQ(ScreenPixel(229, 240), 0);
    EXPECT_EQ(ScreenPixel(320, 240), 0); // between the fourth and the fifth letter
}

TEST_F(AnnouncementTest, TextIsCutAtThirtyTwoCharactersAndEmptyShowsNothing) {
    // The temporary string lives until the end of the whole expression, so its characters still
    // exist when Length is called.
    EXPECT_EQ(Announce(std::string(40, 'A').c_str(), 32)->Length(), 32);
    Announcement* empty = Announce("", 32);
    EXPECT_EQ(empty->Length(), 0);
    services.display->Clear(0);
    for (int i = 0; i < 60; ++i) {
        empty->Draw();
        empty->Update();
    }
    EXPECT_EQ(ScreenPixel(320, 240), 0);
}

TEST_F(AnnouncementTest, MissingFontDrawsNothing) {
    std::filesystem::remove(dir / "Data.tpf" / "Font2.bmp");
    Announcement* a = Announce("GO!!", 32);
    services.display->Clear(0);
    for (int i = 0; i < 120; ++i) {
        a->Draw();
        a->Update();
    }
    EXPECT_EQ(ScreenPixel(320, 240), 0);
}

class CutInTest : public test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        WritePicture("Face.bmp", 40, 40, 0, 0, 200);
        WritePicture("Glow.bmp", 80, 80, 100, 0, 0);
        AniFile face;
        face.imageName = "Face.bmp";
        face.cells = {{0, 0, 40, 40, 20, 20, 0}};
        face.sequences = {{{0, 1}}};
        WriteAnimation("Face.ani", face);
        // The copy keeps the face's single one-frame sequence. Centred on 320, the face covers
        // 300..339 and the glow 280..359, so x = 290 shows the glow alone.
        AniFile glow = face;
        glow.imageName = "Glow.bmp";
        glow.cells = {{0, 0, 80, 80, 40, 40, 0}};
        WriteAnimation("Glow.ani", glow);
    }
    CutIn* Open() {
        SpawnParams params;
        params.source = "Face.ani";
        params.name = "Glow.ani";
        // Left pending on purpose of the frame count: the first frame flushes the cut-in and draws
        // it before it has had an update.
        auto* cut = static_cast<CutIn*>(services.objects->Add(new CutIn, &params));
        wellKnown.cutIn = cut;
        return cut;
    }
};

TEST_F(CutInTest, FadesInOverSixteenUpdatesAndOutOverSixteenAfterDismissal) {
    CutIn* cut = Open();
    std::vector<uint16_t> centre;
    // One frame to flush and 16 to update: the counter gains 16 per update on average to reach
    // 256, and centre[8] is drawn after eight updates.
    for (int i = 0; i < 17; ++i) {
        test::ScreenFixture::Frame();
        centre.push_back(ScreenPixel(320, 240));
    }
    EXPECT_EQ(cut->state, 1);
    EXPECT_EQ(cut->counter, 256);
    EXPECT_EQ(centre[0], 0); // strength 0 before the first update
    const Rgb half = services.display->UnpackRgb(centre[8]);
    EXPECT_GT(half.blue, 0);
    EXPECT_LT(half.blue, 200);
    EXPECT_EQ(centre[16], Pixel(0, 0, 200));            // the face copied over the glow
    EXPECT_EQ(ScreenPixel(290, 240), Pixel(100, 0, 0)); // the glow alone
    cut->Dismiss();
    int updates = 0;
    // The bound of 40 turns a cut-in that never ends into a wrong count instead of an endless
    // loop. Once the layer is empty, `cut` is freed and must not be read.
    while (services.objects->LayerCount(5) && updates < 40) {
        test::ScreenFixture::Frame();
        ++updates;
    }
    EXPECT_EQ(updates, 16);
    EXPECT_EQ(wellKnown.cutIn, nullptr); // a freed cut-in is not left named
    EXPECT_EQ(services.animCache->Size(), 0u);
}

TEST_F(CutInTest, DismissedBeforeItsFirstUpdateStillEnds) {
    CutIn* cut = Open();
    cut->Dismiss();
    int updates = 0;
    // The cut-in is still pending here, so a frame has to run before the layer count means
    // anything.
    do {
        test::ScreenFixture::Frame();
        ++updates;
    } while (services.objects->LayerCount(5) && updates < 40);
    EXPECT_EQ(updates, 2); // flushed, then one update
}

} // namespace
} // namespace torivela
