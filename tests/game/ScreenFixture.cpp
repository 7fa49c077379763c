// The screen-object test fixture.
#include "game/ScreenFixture.h"

#include "anim/AnimCache.h"
#include "display/BmpTestWriter.h"
#include "display/Display.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"
#include "framework/WellKnownObjects.h"
#include "resource/PackArchive.h"

#include <filesystem>

namespace torivela::test {

// The folder exists before the archive is built on its path. Tests write their files into it
// afterwards, so a name is looked up when it is asked for, not when the archive is built.
void ScreenFixture::SetUp() {
    std::filesystem::create_directory(dir / "Data.tpf");
    services.packs[DataPack] = std::make_unique<PackArchive>((dir / "Data.tpf").string());
    services.display = std::make_unique<Display>();
    ASSERT_TRUE(services.display->Start(presenter, false, 640, 480, 16, true));
    services.objects = std::make_unique<ObjectManager>();
    services.animCache = std::make_unique<AnimCache>();
    wellKnown = {};
    // The listener captures this fixture, so TearDown has to replace it before the fixture goes
    // away.
    SetSoundRequestListener([this](const SoundRequest& request) { sounds.push_back(request); });
}

void ScreenFixture::TearDown() {
    SetSoundRequestListener({});
    services.Release();
    // Releasing the services must leave these slots empty. The checks come before the reset below,
    // which would hide a pointer left behind.
    EXPECT_EQ(wellKnown.transition, nullptr);
    EXPECT_EQ(wellKnown.background, nullptr);
    EXPECT_EQ(wellKnown.screenFill, nullptr);
    EXPECT_EQ(wellKnown.cutIn, nullptr);
    wellKnown = {};
}

void ScreenFixture::WritePicture(const std::string& name, int32_t width, int32_t height,
                                 uint8_t red, uint8_t green, uint8_t blue) {
    TestPicture picture;
    picture.width = width;
    picture.height = height;
    picture.colours.assign(static_cast<size_t>(width * height), TrueColour{red, green, blue});
    WriteFile(dir / "Data.tpf" / name, EncodeBmp(picture, BmpEncoding::Rgb24).Bytes());
}

void ScreenFixture::WriteAnimation(const std::string& name, const AniFile& file) {
    WriteFile(dir / "Data.tpf" / name, EncodeAni(file));
}

uint16_t ScreenFixture::Pixel(int32_t red, int32_t green, int32_t blue) {
    return services.display->PackRgb(red, green, blue);
}

uint16_t ScreenFixture::ScreenPixel(int32_t x, int32_t y) {
    return services.display->PixelAt(x, y);
}

// Flushing after the update lets an object spawned by an update show in the same frame: the fill a
// fade-out leaves is on screen in the very frame that ends the fade. Pixels nobody draws read 0
// because of the clear.
void ScreenFixture::Frame() {
    ObjectManager& objects = *services.objects;
    objects.UpdateAll();
    objects.FlushPending();
    objects.BuildDrawList();
    objects.PurgeDead();
    services.display->Clear(0);
    objects.DrawAll();
}

} // namespace torivela::test
