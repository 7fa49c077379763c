// The caption of a story picture: drawn only while "Captions" is on and the
// picture has a description, in a dark box inside a light edge; long texts
// are cut at spaces, never inside a two-byte character.
#include "dialogue/CaptionBox.h"

#include "dialogue/DialogueFixture.h"
#include "framework/ReadAloud.h"
#include "framework/Settings.h"

namespace torivela {
namespace {

class CaptionBoxTest : public test::DialogueFixture {
protected:
    void SetUp() override {
        test::DialogueFixture::SetUp();
        saved = LiveSettings();
        test::WriteFile(dir / DescriptionEntry, {'h', '.', 'b', 'm', 'p', '\t', 'A', 'A', '\n'});
        Narrator().Picture("h.bmp", services.packs[DataPack].get());
    }
    void TearDown() override {
        Narrator().ClearPicture();
        LiveSettings() = saved;
        test::DialogueFixture::TearDown();
    }
    Settings saved;
};

TEST_F(CaptionBoxTest, DrawnOnlyWhileCaptionsAreOnAndThePictureIsDescribed) {
    display->Clear(0x1234);
    LiveSettings().captions = false;
    EXPECT_FALSE(DrawCaption(*display));
    EXPECT_EQ(display->PixelAt(14, 10), 0x1234) << "nothing drawn with the option off";

    LiveSettings().captions = true;
    EXPECT_TRUE(DrawCaption(*display));
    EXPECT_EQ(display->PixelAt(14, 10), 0xFFFF) << "the light edge";
    EXPECT_EQ(display->PixelAt(20, 14), 0) << "the dark box";
    EXPECT_EQ(display->PixelAt(28, 20), gradientTable[22][0]) << "the text's first row";
    EXPECT_EQ(display->PixelAt(300, 240), 0x1234) << "the picture below stays";

    display->Clear(0x1234);
    Narrator().ClearPicture();
    EXPECT_FALSE(DrawCaption(*display));
    EXPECT_EQ(display->PixelAt(14, 10), 0x1234);
}

TEST(CaptionLines, CutsAtSpacesAndNeverInsideACharacter) {
    const struct {
        std::string text;
        size_t bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a bb ccc dddd", 8, {"a bb ccc", "dddd"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        // Three two-byte characters in five bytes: two on the first line.
        {"\x82\xA0\x82\xA2\x82\xA4", 5, {"\x82\xA0\x82\xA2", "\x82\xA4"}},
        {"  ", 4, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaptionLines(c.text, c.bytes), c.lines) << c.text;
}

} // namespace
} // namespace torivela
