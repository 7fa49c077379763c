// `tvtool ani build` and `dump`: round trips, derived-field checks and errors.
#include "TestSupport.h"
#include "anim/AniFormat.h"

#include <gtest/gtest.h>

#include <fstream>

namespace torivela {
namespace {

// Runs tvtool as a separate process and judges it by exit status, standard output and the files it
// writes. Each test gets a new fixture and with it an empty scratch directory, in which Path and
// WriteText place files by bare name. One test goes from JSON to binary and back to text, with
// ParseAni as a second view of the binary; the other feeds in broken input and expects a failing
// status.
class AniToolTest : public ::testing::Test {
protected:
    test::CommandResult Tool(const std::string& args) {
        // Error text is dropped, since failures are judged by status alone. The arguments reach
        // the shell unquoted, so paths must not contain spaces.
        return test::RunCommand(std::string(TORIVELA_TVTOOL) + " ani " + args + " 2>/dev/null");
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void WriteText(const std::string& name, const std::string& text) {
        test::WriteFile(dir / name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    test::ScratchDir dir;
};

// Exactly what dump prints for it, so the round trip compares text.
const char* const BombJson = R"({
  "image": "Bomb\u00e9.bmp",
  "cells": [
    {"x":0,"y":0,"width":32,"height":16,"anchorX":16,"anchorY":16,"mirrored":0},
    {"x":32,"y":0,"width":8,"height":8,"anchorX":-4,"anchorY":4,"mirrored":1}
  ],
  "sequences": [
    {
      "frames": [[1,3],[0,0],[1,2]],
      "totalTicks": 5,
      "frameStarts": [0,3,3],
      "timeline": [1,1,1,1,1]
    },
    {
      "frames": [],
      "totalTicks": 0,
      "frameStarts": [],
      "timeline": []
    }
  ]
}
)";

// Compares whole texts, so the spacing and field order of dump count as well. The derived fields
// in BombJson follow from its frames: 3, 0 and 2 ticks make 5, and the zero-tick frame on cell 0
// leaves only cell 1 in the timeline.
TEST_F(AniToolTest, BuildThenDumpRoundTrips) {
    WriteText("bomb.json", BombJson);
    ASSERT_EQ(Tool("build " + Path("bomb.json") + " -o " + Path("bomb.ani")).status, 0);
    const auto dump = Tool("dump " + Path("bomb.ani"));
    ASSERT_EQ(dump.status, 0);
    std::string expected = BombJson;
    // The raw string holds the six characters of the escape, while dump prints the letter itself
    // as two UTF-8 bytes; this is the one place where input and output differ.
    expected.replace(expected.find("\\u00e9"), 6, "\xC3\xA9");
    EXPECT_EQ(dump.output, expected);

    AniFile file;
    ASSERT_TRUE(ParseAni(test::ReadFile(dir / "bomb.ani"), file));
    EXPECT_EQ(file.imageName, "Bomb\xE9.bmp") << "characters up to U+00FF are single bytes";
    EXPECT_EQ(file.cells[1].anchorX, -4);

    // Derived fields may be left out; the bytes come out the same.
    WriteText("short.json", R"({"image": "Bomb\u00e9.bmp", "cells": [
        {"x":0,"y":0,"width":32,"height":16,"anchorX":16,"anchorY":16},
        {"x":32,"y":0,"width":8,"height":8,"anchorX":-4,"anchorY":4,"mirrored":true}],
        "sequences": [{"frames": [[1,3],[0,0],[1,2]]}, {"frames": []}]})");
    ASSERT_EQ(Tool("build " + Path("short.json") + " -o " + Path("short.ani")).status, 0);
    // Equal bytes also show that a missing mirrored field means 0 and that true means 1.
    EXPECT_EQ(test::ReadFile(dir / "short.ani"), test::ReadFile(dir / "bomb.ani"));
}

TEST_F(AniToolTest, MalformedInputsExitNonZero) {
    // A valid cell, so that the cases built on it fail through their sequences and not through the
    // cell.
    const std::string cell = R"({"x":0,"y":0,"width":4,"height":4})";
    // Several cases sit just past a limit. The long name has 33 characters, and 4294967296 is
    // 2^32, which would become 0 if cut to 32 bits. With a single cell, index 1 is missing. Two
    // ticks on cell 0 make a total of 2 and the timeline [0,0], so 3 and [0] contradict them.
    // 4000000000 still fits an unsigned 32-bit field, so checking the field width alone would let
    // it through.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{\"image\": "},
        {"no image", R"({"cells": [], "sequences": []})"},
        {"image too long", R"({"image": "abcdefghijklmnopqrstuvwxyz0123456"})"},
        {"unknown field", R"({"image": "a.bmp", "cell": []})"},
        {"misspelt cell field",
         R"({"image": "a.bmp", "cells": [{"x":0,"y":0,"width":4,"height":4,"anchorx":1}]})"},
        {"negative width", R"({"image": "a.bmp", "cells": [{"x":0,"y":0,"width":-4,"height":4}]})"},
        {"coordinate out of range",
         R"({"image": "a.bmp", "cells": [{"x":4294967296,"y":0,"width":4,"height":4}]})"},
        {"missing cell",
         R"({"image": "a.bmp", "cells": [)" + cell + R"(], "sequences": [{"frames": [[1,2]]}]})"},
        {"frame not a pair",
         R"({"image": "a.bmp", "cells": [)" + cell + R"(], "sequences": [{"frames": [[0]]}]})"},
        {"wrong totalTicks", R"({"image": "a.bmp", "cells": [)" + cell +
                                 R"(], "sequences": [{"frames": [[0,2]], "totalTicks": 3}]})"},
        {"wrong timeline", R"({"image": "a.bmp", "cells": [)" + cell +
                               R"(], "sequences": [{"frames": [[0,2]], "timeline": [0]}]})"},
        {"too many ticks", R"({"image": "a.bmp", "cells": [)" + cell +
                               R"(], "sequences": [{"frames": [[0,4000000000]]}]})"},
    };
    for (const auto& [what, text] : cases) {
        WriteText("bad.json", text);
        EXPECT_NE(Tool("build " + Path("bad.json") + " -o " + Path("bad.ani")).status, 0) << what;
    }
    EXPECT_NE(Tool("build " + Path("missing.json") + " -o " + Path("x.ani")).status, 0);
    EXPECT_NE(Tool("build " + Path("bad.json")).status, 0) << "no output named";

    // Longer than the 48-byte header, so its length alone does not condemn it; the fourth byte is
    // M where the format has a zero.
    WriteText("bad.ani", "ANIM and more bytes than a header holds, surely forty-eight of them");
    EXPECT_NE(Tool("dump " + Path("bad.ani")).status, 0);
    EXPECT_NE(Tool("dump " + Path("missing.ani")).status, 0);
    // Asking for help needs no file names and counts as success.
    EXPECT_EQ(Tool("dump --help").status, 0);
    EXPECT_EQ(Tool("build --help").status, 0);
}

} // namespace
} // namespace torivela
