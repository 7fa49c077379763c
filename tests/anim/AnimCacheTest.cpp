// Loading animations through the shared cache: sharing by name and pack,
// counts, the image references, and the failures that leave nothing behind.
#include "display/BmpTestWriter.h"

#include "TestSupport.h"
#include "anim/AniFormat.h"
#include "anim/AnimCache.h"
#include "display/Surface.h"
#include "resource/PackArchive.h"
#include "resource/PackWriter.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

// Loads animations from two folder packs that hold the same file names, so a name alone does not
// tell their contents apart. The builder below makes the description that the fixture encodes into
// each pack: two 16 by 16 cells side by side on a 32 by 16 sheet, the second mirrored, then a
// sequence showing cell 0 for 2 ticks and cell 1 for 3, and an empty sequence. Tests alter a copy
// of it to make variants, load them, and read the counts of animations and images to see what the
// cache still holds.
AniFile BombFile() {
    AniFile file;
    file.imageName = "Bomb.bmp";
    file.cells = {{0, 0, 16, 16, 8, 8, 0}, {16, 0, 16, 16, 8, 8, 1}};
    file.sequences = {{{0, 2}, {1, 3}}, {}};
    return file;
}

// A new fixture is built for each test, so each one starts with an empty cache. Members are
// destroyed in reverse order: the cache first, then the packs, then the folder they were opened
// on.
class AnimCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both packs get identical bytes, so when two loads give different animations it is the
        // pack that made the difference.
        for (const char* pack : {"one", "two"}) {
            std::filesystem::create_directory(dir / pack);
            test::WriteFile(
                dir / pack / "Bomb.bmp",
                test::EncodeBmp(test::MakeTestPicture(32, 16, 0, 2), test::BmpEncoding::Rgb24)
                    .Bytes());
            test::WriteFile(dir / pack / "Bomb.ani", EncodeAni(BombFile()));
        }
        // A fatal failure in SetUp keeps the test body from running, so no test works with a pack
        // that did not open.
        ASSERT_TRUE(one.Open((dir / "one").string()));
        ASSERT_TRUE(two.Open((dir / "two").string()));
    }
    // Writes into the folder of a pack that is already open. Loads that follow must find the new
    // file, so an open folder pack cannot depend on a list of names taken when it was opened.
    void WriteAni(const std::string& name, const AniFile& file) {
        test::WriteFile(dir / "one" / name, EncodeAni(file));
    }
    test::ScratchDir dir;
    PackArchive one;
    PackArchive two;
    AnimCache cache;
};

TEST_F(AnimCacheTest, LoadsBuildCellsAndTimelines) {
    Animation* bomb = cache.LoadFromPack(one, "Bomb.ani", true, true);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->Name(), "Bomb.ani");
    ASSERT_EQ(bomb->CellCount(), 2u);
    ASSERT_EQ(bomb->SequenceCount(), 2u);
    // 2 + 3 ticks. The timeline holds one cell index per tick, so the two frames unfold to 0, 0,
    // 1, 1, 1.
    EXPECT_EQ(bomb->TotalTicks(0), 5);
    EXPECT_EQ(bomb->FrameCount(0), 2);
    EXPECT_EQ(std::vector<uint32_t>(bomb->Timeline(0).begin(), bomb->Timeline(0).end()),
              (std::vector<uint32_t>{0, 0, 1, 1, 1}));
    // A sequence without frames still counts as a sequence; it has no ticks.
    EXPECT_EQ(bomb->TotalTicks(1), 0);
    EXPECT_TRUE(bomb->Timeline(1).empty());
    // Tick 2 is the first one of cell 1. Tick 5 is one past the end, sequence 1 has no ticks and
    // sequence 2 does not exist; these give null.
    EXPECT_EQ(bomb->CellAt(0, 2), &bomb->Cells()[1]);
    EXPECT_EQ(bomb->CellAt(0, 5), nullptr);
    EXPECT_EQ(bomb->CellAt(1, 0), nullptr);
    EXPECT_EQ(bomb->CellAt(2, 0), nullptr);
    EXPECT_TRUE(bomb->Cells()[1].Mirrored());
    // The right and bottom edges are exclusive: x 16 plus width 16 gives 32.
    EXPECT_EQ(bomb->Cells()[1].SourceRect(), (Rect{16, 0, 32, 16}));
    EXPECT_EQ(bomb->Image(), bomb->Cells()[0].Image());
    EXPECT_TRUE(bomb->Image()->ColourKeyFlag());
}

TEST_F(AnimCacheTest, NamesShareOneAnimationPerPack) {
    Animation* first = cache.LoadFromPack(one, "Bomb.ani", true, true);
    ASSERT_NE(first, nullptr);
    // A different letter case and a different third argument still find the first entry, and the
    // call raises its count to 2.
    EXPECT_EQ(cache.LoadFromPack(one, "bomb.ani", false, true), first);
    EXPECT_EQ(cache.RefCount(first), 2);

    Animation* other = cache.LoadFromPack(two, "Bomb.ani", false, true);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    // The file names are equal but the packs differ, so the picture is loaded once per pack as
    // well.
    EXPECT_NE(other->Image(), first->Image());
    EXPECT_EQ(cache.Images().Size(), 2u);

    // Two loads need two releases. The first leaves everything in place; the second drops the
    // animation with its image, and the image count falls from 2 to 1, the one `other` still uses.
    cache.Release(first);
    EXPECT_EQ(cache.RefCount(first), 1);
    EXPECT_EQ(cache.Images().Size(), 2u);
    cache.Release(first);
    EXPECT_EQ(cache.RefCount(first), 0);
    EXPECT_EQ(cache.Images().Size(), 1u) << "the last release gives the image back";
    cache.Release(other);
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(cache.Images().Size(), 0u);
}

TEST_F(AnimCacheTest, SharedImagesOutliveOneAnimation) {
    AniFile second = BombFile();
    second.sequences = {{{1, 1}}};
    WriteAni("Fuse.ani", second);
    Animation* bomb = cache.LoadFromPack(one, "Bomb.ani", false, true);
    Animation* fuse = cache.LoadFromPack(one, "Fuse.ani", false, true);
    ASSERT_NE(bomb, nullptr);
    ASSERT_NE(fuse, nullptr);
    // Both files name Bomb.bmp in the same pack, so they share one image. Its count is 2: one
    // reference per animation, not one per cell.
    EXPECT_EQ(bomb->Image(), fuse->Image());
    EXPECT_EQ(cache.Images().RefCount(static_cast<ImageSurface*>(bomb->Image())), 2);
    cache.Release(bomb);
    // Read through `fuse`, since `bomb` has had its last release and must not be used any more.
    EXPECT_EQ(cache.Images().RefCount(static_cast<ImageSurface*>(fuse->Image())), 1);
}

TEST_F(AnimCacheTest, FailedLoadsKeepNoEntryAndNoImage) {
    AniFile missingImage = BombFile();
    missingImage.imageName = "Nothing.bmp";
    WriteAni("NoImage.ani", missingImage);
    std::vector<uint8_t> bad = EncodeAni(BombFile());
    // One wrong byte near the start of an otherwise well-formed file is enough to refuse it.
    bad[3] = 'M';
    test::WriteFile(dir / "one" / "Magic.ani", bad);

    // NoImage.ani is well formed and fails because of the picture it names, so a load must take
    // back whatever it had set up by then.
    for (const char* name : {"Missing.ani", "NoImage.ani", "Magic.ani",
                             "AnimationNameLongerThan31Bytes.ani"})
        EXPECT_EQ(cache.LoadFromPack(one, name, false, true), nullptr) << name;
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(cache.Images().Size(), 0u);
}

// A cell reaching past its picture does not cost the whole animation: it
// draws clipped, and stderr says so once.
TEST_F(AnimCacheTest, CellOutsideItsImageLoadsAndDrawsClipped) {
    AniFile outside = BombFile();
    outside.cells.push_back({30, 0, 8, 8, 0, 0, 0}); // reaches past the 32-pixel sheet
    outside.cells.push_back({40, 20, 4, 4, 0, 0, 0}); // wholly past it
    WriteAni("Outside.ani", outside);
    testing::internal::CaptureStderr();
    Animation* animation = cache.LoadFromPack(one, "Outside.ani", false, false);
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->CellCount(), 4u);
    // Two cells lie outside, but the log has one line, and it names the first of them.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("Outside.ani: cell 2"), std::string::npos) << log;

    Surface screen(16, 16);
    animation->Cells()[2].Draw(screen, 0, 0, 0, 256);
    animation->Cells()[3].Draw(screen, 8, 8, 0, 256);
    const Surface& sheet = *animation->Image();
    // Cell 2 asks for columns 30 to 37 and the sheet ends at 31, so two columns of eight rows
    // arrive. Cell 3 starts past both edges and leaves the screen at 0.
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            EXPECT_EQ(screen.PixelAt(x, y), x < 2 && y < 8 ? sheet.PixelAt(30 + x, y) : 0)
                << x << "," << y;
}

TEST_F(AnimCacheTest, FileLoadsFindTheImageBesideTheAnimation) {
    const std::string path = (dir / "two" / "Bomb.ani").string();
    Animation* first = cache.LoadFromFile(path, false, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Image()->Width(), 32);
    // A path with a directory never finds the earlier load.
    Animation* second = cache.LoadFromFile(path, false, true);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Gives back both animations and their images without a Release for each, so neither pointer
    // may be used afterwards.
    cache.Reset();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(cache.Images().Size(), 0u);
}

TEST_F(AnimCacheTest, LoadsFromAPackFileWithStoredAndCompressedEntries) {
    // The two entries of a pack use different methods, so each must be unpacked by its own. The
    // second round stores the picture and compresses the animation instead.
    for (auto [picture, animation] : {std::pair{PackMethodChoice::Lzss, PackMethodChoice::Stored},
                                      {PackMethodChoice::Stored, PackMethodChoice::LzssHuffman}}) {
        PackWriter writer;
        const auto bmp = test::ReadFile(dir / "one" / "Bomb.bmp");
        const auto ani = test::ReadFile(dir / "one" / "Bomb.ani");
        ASSERT_EQ(writer.Add("Bomb.bmp", bmp, picture), "");
        ASSERT_EQ(writer.Add("Bomb.ani", ani, animation), "");
        ASSERT_TRUE(writer.Write(dir / "Data.tpf"));
        PackArchive pack((dir / "Data.tpf").string());
        AnimCache packCache;
        Animation* bomb = packCache.LoadFromPack(pack, "Bomb.ani", false, true);
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(bomb->TotalTicks(0), 5);
        // The loose file, loaded with the same two flags as the packed one, serves as the
        // reference for every pixel.
        ImageSurface direct;
        ASSERT_TRUE(direct.LoadFromFile((dir / "one" / "Bomb.bmp").string(), false, true));
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 32; ++x)
                ASSERT_EQ(bomb->Image()->PixelAt(x, y), direct.PixelAt(x, y));
    }
}

} // namespace
} // namespace torivela
