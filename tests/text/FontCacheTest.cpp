// Sharing fonts through the cache: by pack and name without regard to case,
// counted references, and loads that fail without leaving an entry.
#include "text/FontCache.h"
#include "text/FontWriter.h"

#include "TestSupport.h"
#include "resource/PackArchive.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

// 32 characters: one more than an entry's name holds.
constexpr const char* LongName = "FONT1216a_with_a_long_name__.tfn";

// Both packs get the same font bytes under the same name, so only the pack tells them apart. Files
// are written before the packs are opened. Members are destroyed in reverse order: the cache goes
// first, then the packs, then the directory.
class FontCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto font = FontImage(12, 16).Serialize();
        for (const char* pack : {"one", "two"}) {
            std::filesystem::create_directory(dir / pack);
            test::WriteFile(dir / pack / "FONT1216a.tfn", font);
        }
        auto broken = font;
        // Byte 11 is the last of the twelve magic bytes, so this file differs from a good font
        // only there.
        broken[11] = '3';
        test::WriteFile(dir / "one" / "Broken.tfn", broken);
        test::WriteFile(dir / "one" / LongName, font);
        ASSERT_TRUE(one.Open((dir / "one").string()));
        ASSERT_TRUE(two.Open((dir / "two").string()));
    }
    test::ScratchDir dir;
    PackArchive one;
    PackArchive two;
    FontCache cache;
};

TEST_F(FontCacheTest, SharesByPackAndNameIgnoringCase) {
    FontFile* first = cache.Load(one, "FONT1216a.tfn");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GlyphWidth(), 12);
    // A second load under other letter case returns the same pointer and adds a reference, so two
    // releases are needed below.
    EXPECT_EQ(cache.Load(one, "font1216A.TFN"), first);
    EXPECT_EQ(cache.RefCount(first), 2);

    FontFile* other = cache.Load(two, "FONT1216a.tfn");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_EQ(cache.Size(), 2u);

    cache.Release(first);
    EXPECT_EQ(cache.RefCount(first), 1);
    cache.Release(first);
    // The second release drops the last reference and the entry with it, so `first` must not be
    // used from here on.
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.RefCount(other), 1);
}

TEST_F(FontCacheTest, ReleaseOfAnUnknownFontDoesNothing) {
    FontFile* font = cache.Load(one, "FONT1216a.tfn");
    FontFile stranger;
    cache.Release(&stranger);
    cache.Release(nullptr);
    EXPECT_EQ(cache.RefCount(font), 1);
    // Reset drops the entry even though one reference is still held.
    cache.Reset();
    EXPECT_EQ(cache.Size(), 0u);
}

TEST_F(FontCacheTest, FailedLoadsKeepNoEntry) {
    // The three names fail for different reasons: no such file, a wrong magic, and a name too long
    // for an entry. The last file holds a valid font, so its length alone is the cause.
    for (const char* name : {"Missing.tfn", "Broken.tfn", LongName}) {
        EXPECT_EQ(cache.Load(one, name), nullptr) << name;
    }
    EXPECT_EQ(cache.Size(), 0u);
}

} // namespace
} // namespace torivela
