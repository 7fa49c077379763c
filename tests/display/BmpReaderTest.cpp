// BMP reading: every encoding converts to exactly PackRgb of its true colours
// in both layouts (in process and through `tvtool asset bmp`); malformed files
// fail; run-length streams are clipped; the colour table rules.
#include "display/BmpTestWriter.h"

#include "TestSupport.h"
#include "core/PixelFormat.h"
#include "display/DibImage.h"
#include "display/ImageSurface.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

using test::BmpEncoding;
using test::BmpParts;

// Restores the 5-6-5 layout after tests that switch it.
class LayoutGuard {
public:
    explicit LayoutGuard(PixelLayout layout) { SetPixelLayout(layout); }
    ~LayoutGuard() { SetPixelLayout(PixelLayout::Rgb565); }
};

struct EncodingCase {
    BmpEncoding encoding;
    PixelLayout layout;
};

class BmpEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(BmpEncodingTest, PixelsArePackRgbOfTheTrueColours) {
    const auto [encoding, layout] = GetParam();
    // Width 13 leaves partial bytes and row padding in every bit depth.
    const test::TestPicture picture =
        test::MakeTestPicture(13, 5, test::PaletteSizeFor(encoding), 17);
    test::ScratchDir dir;
    test::WriteFile(dir / "in.bmp", test::EncodeBmp(picture, encoding).Bytes());
    const PixelFormat format(layout);

    {
        LayoutGuard guard(layout);
        ImageSurface image;
        ASSERT_TRUE(image.LoadFromFile((dir / "in.bmp").string(), false, true));
        ASSERT_EQ(image.Width(), picture.width);
        ASSERT_EQ(image.Height(), picture.height);
        for (int32_t y = 0; y < picture.height; ++y)
            for (int32_t x = 0; x < picture.width; ++x) {
                const test::TrueColour c = picture.At(x, y);
                ASSERT_EQ(image.PixelAt(x, y), format.PackRgb(c.red, c.green, c.blue))
                    << "at " << x << "," << y;
            }
        EXPECT_EQ(image.PixelAt(0, 0), 0) << "black stays the transparent value";
        EXPECT_EQ(image.PixelAt(1, 0), 0) << "(7, 3, 7) keeps only its zero top bits";
    }

    const std::string layoutArg = layout == PixelLayout::Rgb565 ? "565" : "555";
    const auto run =
        test::RunCommand(std::string(TORIVELA_TVTOOL) + " asset bmp --layout " + layoutArg + " " +
                         (dir / "in.bmp").string() + " " + (dir / "out.bmp").string());
    ASSERT_EQ(run.status, 0);
    const std::vector<uint8_t> out = test::ReadFile(dir / "out.bmp");
    const size_t stride = (picture.width * 3 + 3) / 4 * 4;
    ASSERT_EQ(out.size(), 54 + stride * picture.height);
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x) {
            const test::TrueColour c = picture.At(x, y);
            const Rgb expected = format.UnpackRgb(format.PackRgb(c.red, c.green, c.blue));
            const uint8_t* p = &out[54 + (picture.height - 1 - y) * stride + 3 * x];
            ASSERT_EQ((Rgb{p[2], p[1], p[0]}), expected) << "at " << x << "," << y;
        }
}

std::vector<EncodingCase> AllEncodingCases() {
    std::vector<EncodingCase> cases;
    for (int e = 0; e <= static_cast<int>(BmpEncoding::BitFields101010); ++e)
        for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555})
            cases.push_back({static_cast<BmpEncoding>(e), layout});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllEncodings, BmpEncodingTest, ::testing::ValuesIn(AllEncodingCases()),
                         [](const auto& info) {
                             return test::EncodingName(info.param.encoding) +
                                    (info.param.layout == PixelLayout::Rgb565 ? "_565" : "_555");
                         });

// Plain 24- and 32-bit pictures convert through per-channel tables, or four
// pixels at a time where the processor can: every value of every channel,
// alone and mixed, must still give PackRgb's pixel, at every row length around
// the vector step (the last pixels of a row go through the tables).
TEST(BmpTrueColourTest, EveryChannelValueConvertsAsPackRgb) {
    test::ScratchDir dir;
    for (const int32_t width : {257, 1, 4, 5, 6, 7, 9}) { // 257: row padding at 24 bits
        test::TestPicture picture;
        picture.width = width;
        picture.height = 4;
        for (int32_t y = 0; y < picture.height; ++y) {
            for (int32_t x = 0; x < picture.width; ++x) {
                const auto v = static_cast<uint8_t>(x * (width < 256 ? 29 : 1));
                const auto w = static_cast<uint8_t>(x * 37 + y * 101);
                const test::TrueColour rows[4] = {
                    {v, 0, 0}, {0, v, 0}, {0, 0, v}, {v, w, static_cast<uint8_t>(255 - v)}};
                picture.colours.push_back(rows[y]);
            }
        }
        for (BmpEncoding encoding :
             {BmpEncoding::Rgb24, BmpEncoding::Rgb24TopDown, BmpEncoding::Rgb32}) {
            test::WriteFile(dir / "in.bmp", test::EncodeBmp(picture, encoding).Bytes());
            for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555}) {
                LayoutGuard guard(layout);
                const PixelFormat format(layout);
                ImageSurface image;
                ASSERT_TRUE(image.LoadFromFile((dir / "in.bmp").string(), false, true));
                for (int32_t y = 0; y < picture.height; ++y)
                    for (int32_t x = 0; x < picture.width; ++x) {
                        const test::TrueColour c = picture.At(x, y);
                        ASSERT_EQ(image.PixelAt(x, y), format.PackRgb(c.red, c.green, c.blue))
                            << test::EncodingName(encoding) << " width " << width << " at " << x
                            << "," << y;
                    }
            }
        }
    }
}

class BmpReaderTest : public ::testing::Test {
protected:
    // Reads the bytes through a memory stream.
    bool Read(const std::vector<uint8_t>& bytes, DibImage& dib) {
        test::WriteFile(dir / "f.bmp", bytes);
        return dib.LoadFile((dir / "f.bmp").string());
    }
    // Loads the bytes as an image surface.
    bool Load(const std::vector<uint8_t>& bytes, ImageSurface& image) {
        test::WriteFile(dir / "f.bmp", bytes);
        return image.LoadFromFile((dir / "f.bmp").string(), false, true);
    }
    static BmpParts Rgb24(int32_t width, int32_t height) {
        return test::EncodeBmp(test::MakeTestPicture(width, height, 0, 3), BmpEncoding::Rgb24);
    }
    static void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    test::ScratchDir dir;
};

TEST_F(BmpReaderTest, MalformedFilesFailToLoad) {
    const std::vector<uint8_t> good = Rgb24(4, 4).Bytes();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    auto patched = [&](const char* what, size_t at, uint32_t value) {
        std::vector<uint8_t> b = good;
        Put32(b, at, value);
        cases.push_back({what, b});
    };
    cases.push_back({"empty", {}});
    cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 30)});
    {
        std::vector<uint8_t> b = good;
        b[0] = 'X';
        cases.push_back({"magic", b});
    }
    patched("108-byte header", 14, 108);
    patched("width 0", 18, 0);
    patched("negative width", 18, 0xFFFFFFFF);
    patched("height 0", 22, 0);
    patched("huge width", 18, 100000);
    patched("most negative height", 22, 0x80000000);
    patched("bit depth 2", 28, 2);
    patched("compression 4", 30, 4);
    patched("palette over 256", 46, 257);
    patched("palette past the end", 46, 200);
    patched("pixel offset past the end", 10, 5000);
    {
        BmpParts p = Rgb24(4, 4);
        p.compression = 1; // RLE8 needs 8 bits
        cases.push_back({"RLE8 at 24 bits", p.Bytes()});
    }
    {
        BmpParts p = test::EncodeBmp(test::MakeTestPicture(4, 4, 16, 1), BmpEncoding::Rle4);
        p.height = -4;
        cases.push_back({"top-down RLE", p.Bytes()});
    }
    {
        BmpParts p = test::EncodeBmp(test::MakeTestPicture(4, 4, 200, 1), BmpEncoding::Rle8);
        p.width = p.height = 16000; // far more pixels than the stream can describe
        cases.push_back({"RLE too large for its data", p.Bytes()});
    }
    {
        BmpParts p = test::EncodeBmp(test::MakeTestPicture(4, 4, 0, 1), BmpEncoding::BitFields565);
        p.masks = std::array<uint32_t, 3>{0xF00F, 0x07E0, 0x001F};
        cases.push_back({"split colour mask", p.Bytes()});
    }
    {
        BmpParts p = Rgb24(4, 4);
        p.bitCount = 24;
        p.compression = 3; // bit fields need 16 or 32 bits
        p.masks = std::array<uint32_t, 3>{0xFF0000, 0xFF00, 0xFF};
        cases.push_back({"24-bit bit fields", p.Bytes()});
    }
    {
        // 60 bytes whose header claims 16,384 x 16,384 pixels (a 512 MB surface).
        std::vector<uint8_t> b(good.begin(), good.begin() + 60);
        Put32(b, 18, 16384);
        Put32(b, 22, 16384);
        cases.push_back({"16384 x 16384 in 60 bytes", b});
    }
    for (const auto& c : cases) {
        DibImage dib;
        EXPECT_FALSE(Read(c.bytes, dib)) << c.what;
        EXPECT_TRUE(dib.Bits().empty()) << c.what;
        ImageSurface image;
        EXPECT_FALSE(Load(c.bytes, image)) << c.what;
        EXPECT_FALSE(image.Valid()) << c.what;
    }
    DibImage dib;
    EXPECT_TRUE(Read(good, dib)) << "the unpatched file loads";
}

// With a sound header, pixel data cut short or a biSizeImage at odds with the
// rows still loads: the rows the file holds show, the missing ones are black,
// and stderr gets one line for the file however often it is loaded.
TEST_F(BmpReaderTest, ShortOrMismatchedPixelDataLoadsWhatIsThere) {
    const std::vector<uint8_t> good = Rgb24(4, 4).Bytes();
    ImageSurface whole;
    ASSERT_TRUE(Load(good, whole));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t blackRows; // from the top: the file stores the bottom row first
    };
    std::vector<uint8_t> cut(good.begin(), good.end() - 13), larger = good, smaller = good;
    Put32(larger, 34, 1000);
    Put32(smaller, 34, 40);
    const Case cases[] = {{"cut by a row and a byte", cut, 2},
                          {"cut inside the first row", {good.begin(), good.begin() + 60}, 4},
                          {"size larger than the file", larger, 0},
                          {"size smaller than the rows", smaller, 0}};
    for (const Case& c : cases) {
        const std::string path = (dir / (std::string(c.what) + ".bmp")).string();
        test::WriteFile(path, c.bytes);
        testing::internal::CaptureStderr();
        ImageSurface image;
        ASSERT_TRUE(image.LoadFromFile(path, false, true)) << c.what;
        ASSERT_TRUE(image.LoadFromFile(path, false, true)) << c.what;
        std::string log = testing::internal::GetCapturedStderr();
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x)
                EXPECT_EQ(image.PixelAt(x, y), y < c.blackRows ? 0 : whole.PixelAt(x, y))
                    << c.what << " at " << x << "," << y;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.what << ": " << log;
        EXPECT_NE(log.find(path), std::string::npos) << log;
    }
}

// A true-colour picture large enough for the colour-table path, cut short:
// only the rows the file holds are read.
TEST_F(BmpReaderTest, LargeTrueColourPictureCutShortLoadsWhatIsThere) {
    const std::vector<uint8_t> good = Rgb24(256, 256).Bytes();
    ImageSurface whole;
    ASSERT_TRUE(Load(good, whole));
    // The bottom half is stored first; the top half is missing.
    const std::vector<uint8_t> cut(good.begin(), good.end() - 128 * 256 * 3 - 5);
    testing::internal::CaptureStderr();
    ImageSurface image;
    ASSERT_TRUE(Load(cut, image));
    testing::internal::GetCapturedStderr();
    int32_t shown = 0;
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x) {
            const uint16_t expected = y < 129 ? 0 : whole.PixelAt(x, y);
            ASSERT_EQ(image.PixelAt(x, y), expected) << x << "," << y;
            shown += expected != 0;
        }
    EXPECT_GT(shown, 0);
}

// How far pixel data may fall short: a picture of up to a megapixel loads
// however little of it is there; a larger one needs a byte of pixel data per
// 256 pixels it claims, as a run-length picture does.
TEST_F(BmpReaderTest, CutShortPicturesLoadUpToTheBound) {
    struct Case {
        const char* what;
        int32_t width, height;
        size_t pixelBytes;
        bool loads;
    };
    const Case cases[] = {
        {"640 x 480 cut inside its first row", 640, 480, 6, true},
        {"1024 x 1024 with no pixel data", 1024, 1024, 0, true},
        {"2048 x 2048 with a byte per 256 pixels", 2048, 2048, 2048 * 2048 / 256, true},
        {"2048 x 2048 a byte short of that", 2048, 2048, 2048 * 2048 / 256 - 1, false},
        {"16384 x 16384 with a byte per 4096 pixels", 16384, 16384, 16384 * 16384 / 4096, false},
    };
    for (const Case& c : cases) {
        BmpParts p;
        p.width = c.width;
        p.height = c.height;
        p.sizeImage = static_cast<uint32_t>(DibImage::RowStride(c.width, 24) * c.height);
        p.data.assign(c.pixelBytes, 0x40);
        testing::internal::CaptureStderr();
        DibImage dib;
        EXPECT_EQ(Read(p.Bytes(), dib), c.loads) << c.what << ": " << dib.Failure();
        testing::internal::GetCapturedStderr();
        if (c.loads) {
            EXPECT_EQ(dib.Width(), c.width) << c.what;
            EXPECT_FALSE(dib.Notice().empty()) << c.what;
        } else {
            EXPECT_EQ(dib.Failure(), "picture far larger than its pixel data") << c.what;
            EXPECT_TRUE(dib.Bits().empty()) << c.what;
        }
    }
}

TEST_F(BmpReaderTest, PaletteCountsAndIndicesPastThePalette) {
    // An 8-bit picture without a colour count has 256 entries.
    test::TestPicture picture = test::MakeTestPicture(4, 2, 256, 5);
    BmpParts full = test::EncodeBmp(picture, BmpEncoding::Pal8);
    full.clrUsed = 0;
    DibImage dib;
    ASSERT_TRUE(Read(full.Bytes(), dib));
    EXPECT_EQ(dib.PaletteCount(), 256);
    EXPECT_EQ(dib.Info().clrUsed, 256u);

    // A 4-bit one has 16; its pixels follow those 64 bytes.
    test::TestPicture four = test::MakeTestPicture(4, 2, 16, 6);
    BmpParts sixteen = test::EncodeBmp(four, BmpEncoding::Pal4);
    sixteen.clrUsed = 0;
    ImageSurface image;
    ASSERT_TRUE(Load(sixteen.Bytes(), image));
    const test::TrueColour c = four.At(3, 1);
    EXPECT_EQ(image.PixelAt(3, 1), PackRgb(c.red, c.green, c.blue));

    // Indices past a short palette show black.
    BmpParts shortPalette = test::EncodeBmp(test::MakeTestPicture(2, 1, 2, 7), BmpEncoding::Pal8);
    shortPalette.palette = {{255, 255, 255}};
    shortPalette.data = {0, 9, 0, 0};
    ASSERT_TRUE(Load(shortPalette.Bytes(), image));
    EXPECT_EQ(image.PixelAt(0, 0), PackRgb(255, 255, 255));
    EXPECT_EQ(image.PixelAt(1, 0), 0);
}

TEST_F(BmpReaderTest, PixelOffsetPastTheTablesIsHonoured) {
    test::TestPicture picture = test::MakeTestPicture(3, 2, 0, 9);
    BmpParts parts = test::EncodeBmp(picture, BmpEncoding::Rgb24);
    std::vector<uint8_t> bytes = parts.Bytes();
    bytes.insert(bytes.begin() + 54, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE});
    Put32(bytes, 10, 60);
    Put32(bytes, 34, 0); // size taken from the bytes after the offset
    ImageSurface image;
    ASSERT_TRUE(Load(bytes, image));
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x) {
            const test::TrueColour c = picture.At(x, y);
            EXPECT_EQ(image.PixelAt(x, y), PackRgb(c.red, c.green, c.blue));
        }
}

TEST_F(BmpReaderTest, RunLengthStreamsAreClippedToThePicture) {
    // 4 x 3 RLE8, palette 0 black, 1 white, 2 red. Stored rows from the bottom.
    BmpParts parts;
    parts.width = 4;
    parts.height = 3;
    parts.bitCount = 8;
    parts.compression = 1;
    parts.palette = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}};
    parts.data = {
        6, 1,             // bottom row: a run of 6 whose last 2 fall off the row
        0, 0,             // end of line
        0, 2, 2, 0,       // delta: 2 right, same row
        0, 3, 2, 2, 2, 0, // absolute run of 3 from x = 2: only 2 land
        0, 0,             // end of line: top row next
        0, 2, 0, 5,       // delta 5 rows up: past the top, the stream stops
        1, 1,             // never drawn
    };
    ImageSurface image;
    ASSERT_TRUE(Load(parts.Bytes(), image));
    const uint16_t w = PackRgb(255, 255, 255), r = PackRgb(255, 0, 0);
    const std::vector<uint16_t> expected = {
        0, 0, 0, 0, // top row: never written
        0, 0, r, r, // middle: skipped by the delta, then the cut absolute run
        w, w, w, w, // bottom
    };
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(image.PixelAt(x, y), expected[y * 4 + x]) << x << "," << y;

    // A stream that simply ends, or ends inside an absolute run, keeps what it drew.
    parts.data = {2, 1, 0, 5, 1};
    ASSERT_TRUE(Load(parts.Bytes(), image));
    EXPECT_EQ(image.PixelAt(0, 2), w);
    EXPECT_EQ(image.PixelAt(1, 2), w);
    EXPECT_EQ(image.PixelAt(2, 2), 0);
}

TEST_F(BmpReaderTest, AssetBmpFailsCleanlyOnBadInput) {
    const std::string tool = std::string(TORIVELA_TVTOOL) + " asset bmp ";
    std::vector<uint8_t> cut = Rgb24(4, 4).Bytes();
    cut.resize(30); // cut inside the information header
    test::WriteFile(dir / "cut.bmp", cut);
    const std::string out = (dir / "out.bmp").string();
    for (const std::string& args :
         {(dir / "cut.bmp").string() + " " + out, (dir / "missing.bmp").string() + " " + out,
          "--layout 444 " + (dir / "cut.bmp").string() + " " + out, std::string("only-one.bmp")})
        EXPECT_NE(test::RunCommand(tool + args + " 2>/dev/null").status, 0) << args;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bmp"));
    EXPECT_EQ(test::RunCommand(tool + "--help").status, 0);
}

} // namespace
} // namespace torivela
