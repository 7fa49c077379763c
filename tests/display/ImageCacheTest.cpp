// The shared image cache (names, packs, counts) and the screenshot writer.
#include "display/BmpTestWriter.h"

#include "TestSupport.h"
#include "display/DibImage.h"
#include "display/ImageCache.h"
#include "display/SaveBmp.h"
#include "resource/PackArchive.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

// Two directory packs holding a small picture under the same name.
class ImageCacheTest : public ::testing::Test {
protected:
    // Each pack is a plain folder in the scratch directory, filled before Open. The same bytes go
    // into both, so only the pack can tell the two pictures apart.
    void SetUp() override {
        for (const char* pack : {"one", "two"}) {
            std::filesystem::create_directory(dir / pack);
            test::WriteFile(dir / pack / "Title.bmp", PictureBytes());
        }
        ASSERT_TRUE(one.Open((dir / "one").string()));
        ASSERT_TRUE(two.Open((dir / "two").string()));
    }
    // Palette size 0 asks for direct colours, and the fixed seed 1 asks for the same picture on
    // each call.
    static std::vector<uint8_t> PictureBytes() {
        return test::EncodeBmp(test::MakeTestPicture(4, 3, 0, 1), test::BmpEncoding::Rgb24).Bytes();
    }
    // Declared first and so destroyed last, after the cache and the packs that use its files.
    test::ScratchDir dir;
    PackArchive one;
    PackArchive two;
    ImageCache cache;
};

TEST_F(ImageCacheTest, NamesShareOneImagePerPackIgnoringCase) {
    ImageSurface* first = cache.LoadFromPack(one, "Title.bmp", false, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Title.bmp");
    EXPECT_TRUE(first->ColourKeyFlag());
    // The options of a later load are ignored for a cached picture.
    EXPECT_EQ(cache.LoadFromPack(one, "TITLE.BMP", true, false), first);
    // Two loads returned one image, so it takes two releases to drop it.
    EXPECT_EQ(cache.RefCount(first), 2);
    EXPECT_TRUE(first->ColourKeyFlag());

    // The pack is part of the key: an equal name in another pack gets its own image and its own
    // count.
    ImageSurface* other = cache.LoadFromPack(two, "Title.bmp", false, true);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_EQ(cache.Size(), 2u);

    cache.Release(first);
    EXPECT_EQ(cache.RefCount(first), 1);
    cache.Release(first);
    // The entry is gone at zero. From here `first` serves only as an address to look up, and one
    // the cache does not hold counts as 0.
    EXPECT_EQ(cache.RefCount(first), 0);
    EXPECT_EQ(cache.Size(), 1u);
    cache.Release(first); // no longer held: ignored
    // The extra release must not be charged to the remaining picture.
    EXPECT_EQ(cache.RefCount(other), 1);
}

TEST_F(ImageCacheTest, FailedAndRefusedLoadsLeaveNoEntry) {
    EXPECT_EQ(cache.LoadFromPack(one, "Missing.bmp", false, true), nullptr);
    // Only the two signature letters and three more bytes: the file is found, but it ends inside
    // its header.
    test::WriteFile(dir / "one" / "Broken.bmp", {'B', 'M', 1, 2, 3});
    EXPECT_EQ(cache.LoadFromPack(one, "Broken.bmp", false, true), nullptr);
    // The file holds a good picture, so it is the 32-character name that gets the load refused.
    const std::string longName(32, 'a');
    test::WriteFile(dir / "one" / longName, PictureBytes());
    EXPECT_EQ(cache.LoadFromPack(one, longName, false, true), nullptr);
    EXPECT_EQ(cache.Size(), 0u);
}

TEST_F(ImageCacheTest, FileLoadsWithADirectoryAlwaysLoadAgain) {
    const std::string path = (dir / "one" / "Title.bmp").string();
    ImageSurface* first = cache.LoadFromFile(path, false, false);
    ImageSurface* second = cache.LoadFromFile(path, false, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Neither load finds the other, so one path has two entries, each with a count of 1.
    EXPECT_NE(first, second);
    EXPECT_EQ(cache.RefCount(first), 1);
    // Reset empties the cache although neither image was released.
    cache.Reset();
    EXPECT_EQ(cache.Size(), 0u);
}

TEST(SaveBmpTest, ScreenshotOfTheBackBuffer) {
    Surface screen(640, 480);
    screen.SetPixel(0, 479, 0xFFFF); // every bit set, green 6 bits wide
    screen.SetPixel(639, 0, PackRgb(255, 0, 0));
    test::ScratchDir dir;
    ASSERT_TRUE(SaveBmp(screen, (dir / "SCREEN00.BMP").string()));
    const std::vector<uint8_t> bytes = test::ReadFile(dir / "SCREEN00.BMP");
    // A row is 640 * 3 = 1920 bytes, already a multiple of 4, so 1920 * 480 + 54 = 921654.
    ASSERT_EQ(bytes.size(), 921654u);
    const std::vector<uint8_t> header(bytes.begin(), bytes.begin() + 54);
    // Numbers are little-endian: 36 10 0E is the file size 0x0E1036 = 921654, 80 02 is the width
    // 640, E0 01 the height 480, and 00 10 0E the pixel data size 921600.
    const std::vector<uint8_t> expectedHeader = {
        'B',  'M', 0x36, 0x10, 0x0E, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
        0x80, 2,   0,    0,    0xE0, 1, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 0, 0x10,
        0x0E, 0,   0,    0,    0,    0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0};
    EXPECT_EQ(header, expectedHeader);
    // The first record is the bottom-left pixel; white is 248, 252, 248.
    EXPECT_EQ(bytes[54], 248);
    // Channels are widened by a shift: five bits give 31 * 8 = 248, six give 63 * 4 = 252, so
    // white does not reach 255.
    EXPECT_EQ(bytes[55], 252);
    EXPECT_EQ(bytes[56], 248);
    // The top-right pixel is the last record: blue, green, red.
    EXPECT_EQ(bytes[921651], 0);
    EXPECT_EQ(bytes[921652], 0);
    // The last record starts at 921654 - 3 = 921651. Red 255 was packed to 31 and comes back as
    // 248.
    EXPECT_EQ(bytes[921653], 248);
    EXPECT_EQ(screen.LockState(), 0u) << "the held lock is given back";
}

TEST(SaveBmpTest, OddWidthsArePaddedAndReadBack) {
    Surface surface(5, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            surface.SetPixel(x, y, PackRgb(x * 50, y * 100, 200));
    test::ScratchDir dir;
    const std::string path = (dir / "odd.bmp").string();
    ASSERT_TRUE(SaveBmp(surface, path));
    // Five pixels take 15 bytes, padded to 16 per row.
    EXPECT_EQ(test::ReadFile(path).size(), 54u + 16 * 3);
    ImageSurface back;
    ASSERT_TRUE(back.LoadFromFile(path, false, false));
    // Packing drops low bits, so the packed pixels are compared, not the colours passed in. The
    // widened values in the file must pack to the same pixel again. Red varies with x and green
    // with y, so a mirrored or flipped picture would fail.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(back.PixelAt(x, y), surface.PixelAt(x, y));
    EXPECT_FALSE(SaveBmp(surface, dir.Path().string())) << "a directory cannot be written";
}

} // namespace
} // namespace torivela
