// `tvtool font build` and `render` with a free Japanese font from Debian.
#include "TestSupport.h"
#include "display/ImageSurface.h"
#include "text/FontFile.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

// Runs the tool's font commands end to end and checks the files, exit status and messages they
// produce. The suite builds one 14 x 18 font before the first test and shares it, with the build's
// result, through static pointers, while outputs of a single test go to that test's own scratch
// directory. One test parses the built file with FontFile and inspects glyph codes through Codes,
// one compares two rendered pictures pixel by pixel, and the last feeds the tool bad arguments and
// files.
constexpr const char* JapaneseFont = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

class FontToolTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(std::filesystem::exists(JapaneseFont))
            << JapaneseFont << " is missing: run scripts/bootstrap (fonts-vlgothic)";
        built = new test::ScratchDir;
        // The outcome is stored, not judged here; the tests that read the font assert a zero
        // status first, so a failed build shows up there and not as a confusing parse error.
        buildResult = new test::CommandResult(Tool("build --font " + std::string(JapaneseFont) +
                                                   " --advance 14 --height 18 -o " +
                                                   (*built / "FONT1418a.tfn").string()));
    }
    static void TearDownTestSuite() {
        delete built;
        delete buildResult;
    }
    // Standard error is folded into standard output, so the messages that the tests search for
    // land in `output` whichever stream the tool wrote them to.
    static test::CommandResult Tool(const std::string& args) {
        return test::RunCommand(std::string(TORIVELA_TVTOOL) + " font " + args + " 2>&1");
    }
    static std::string FontPath() { return (*built / "FONT1418a.tfn").string(); }

    static test::ScratchDir* built;
    static test::CommandResult* buildResult;
    test::ScratchDir dir;
};

test::ScratchDir* FontToolTest::built = nullptr;
test::CommandResult* FontToolTest::buildResult = nullptr;

// Codes of a glyph as a grid.
std::vector<std::vector<int>> Codes(const FontFile& font, const char* character) {
    int32_t width = 0, rowBytes = 0;
    const auto* cursor = reinterpret_cast<const uint8_t*>(character);
    const uint8_t* glyph = font.FetchGlyph(cursor, width, rowBytes);
    std::vector<std::vector<int>> grid;
    // A character without a glyph gives an empty grid, which the caller must test before indexing
    // rows.
    if (!glyph) return grid;
    for (int32_t y = 0; y < font.GlyphHeight(); ++y) {
        grid.emplace_back();
        for (int32_t x = 0; x < width; ++x) {
            // Two pixels share a byte, the left one in the high four bits: x = 5 reads byte 2 of
            // the row and takes its low half.
            const uint8_t pair = glyph[y * rowBytes + x / 2];
            grid.back().push_back((x % 2) ? (pair & 15) : (pair >> 4));
        }
    }
    return grid;
}

TEST_F(FontToolTest, BuildsOutlinedGlyphsOfEveryBlock) {
    ASSERT_EQ(buildResult->status, 0) << buildResult->output;
    const auto bytes = test::ReadFile(FontPath());
    FontFile font;
    ASSERT_TRUE(font.Parse(bytes));
    EXPECT_EQ(font.GlyphWidth(), 14);
    EXPECT_EQ(font.GlyphHeight(), 18);
    EXPECT_GT(font.FullGlyphCount(), 6000u);

    // "A", half-width kana "ｱ", hiragana "あ", a kanji "漢": each has text
    // pixels, and every text pixel's neighbours are text or outline, never
    // left transparent, so the text stands out over any picture.
    for (const char* character : {"A", "\xB1", "\x82\xA0", "\x8A\xBF"}) {
        const auto grid = Codes(font, character);
        ASSERT_FALSE(grid.empty()) << character;
        int text = 0;
        for (size_t y = 0; y < grid.size(); ++y) {
            for (size_t x = 0; x < grid[y].size(); ++x) {
                // Codes 9 to 15 are shades of the text colour; 1 to 8 only darken what lies
                // beneath, and 0 leaves it alone.
                if (grid[y][x] < 9) continue;
                ++text;
                const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
                for (int k = 0; k < 4; ++k) {
                    // At x = 0 a step of -1 wraps to the largest size_t, so the single upper-bound
                    // test below rejects neighbours beyond either edge.
                    const size_t nx = x + dx[k], ny = y + dy[k];
                    if (ny >= grid.size() || nx >= grid[ny].size()) continue;
                    EXPECT_NE(grid[ny][nx], 0) << character << " at " << nx << "," << ny;
                }
            }
        }
        EXPECT_GT(text, 8) << character;
    }
}

TEST_F(FontToolTest, RendersWithTheGameRendererAndNamesWhatItLeftOut) {
    ASSERT_EQ(buildResult->status, 0);
    // Five blank half-width cells are as wide as "Hi あ", so both pictures
    // have the same size and background.
    const std::string blank = (dir / "blank.bmp").string();
    const std::string text = (dir / "text.bmp").string();
    ASSERT_EQ(Tool("render " + FontPath() + " '     ' -o " + blank).status, 0);
    const auto result = Tool("render " + FontPath() + " 'Hi あ☃' -o " + text);
    ASSERT_EQ(result.status, 0) << result.output;
    // The snowman has no Shift-JIS code, so the tool must leave it out and report it by code
    // point, yet still succeed.
    EXPECT_NE(result.output.find("U+2603"), std::string::npos) << result.output;

    ImageSurface back, drawn;
    ASSERT_TRUE(back.LoadFromFile(blank, false, false));
    ASSERT_TRUE(drawn.LoadFromFile(text, false, false));
    // "H", "i" and the space advance 7 each and the kana 14, which makes 35; a 16-pixel margin on
    // both sides gives 67. The height is likewise 18 + 32 = 50.
    ASSERT_EQ(drawn.Width(), 3 * 7 + 14 + 32);
    ASSERT_EQ(drawn.Height(), 18 + 32);
    ASSERT_EQ(back.Width(), drawn.Width());
    int changed = 0;
    for (int32_t y = 0; y < drawn.Height(); ++y)
        for (int32_t x = 0; x < drawn.Width(); ++x) {
            // The text box covers x 16 to 50 and y 16 to 33. Outside it the pictures must match
            // exactly, which catches glyph pixels that spill into the margin.
            const bool inText = x >= 16 && x < 16 + 35 && y >= 16 && y < 16 + 18;
            const bool same = drawn.PixelAt(x, y) == back.PixelAt(x, y);
            if (!inText)
                ASSERT_TRUE(same) << x << "," << y;
            else
                changed += !same;
        }
    EXPECT_GT(changed, 50);
}

TEST_F(FontToolTest, Failures) {
    // Three bytes are fewer than the 12-byte magic, so this cannot be a font file.
    test::WriteFile(dir / "bad.tfn", {'n', 'o', 't'});
    // In order: no source font, a source that does not exist, an advance of 1, a file that is not
    // a font, and a render without an output path.
    for (const std::string& args :
         {"build --advance 14 --height 18 -o " + (dir / "x.tfn").string(),
          "build --font /nonexistent.ttf --advance 14 --height 18 -o " + (dir / "x.tfn").string(),
          "build --font " + std::string(JapaneseFont) + " --advance 1 --height 18 -o x.tfn",
          "render " + (dir / "bad.tfn").string() + " Hi -o " + (dir / "x.bmp").string(),
          "render " + FontPath() + " Hi"}) {
        const auto result = Tool(args);
        EXPECT_NE(result.status, 0) << args;
        // Searching backwards from position 0 can match only at the very start, so the message
        // must be the first thing printed.
        EXPECT_EQ(result.output.rfind("tvtool: font ", 0), 0u) << result.output;
    }
}

} // namespace
} // namespace torivela
