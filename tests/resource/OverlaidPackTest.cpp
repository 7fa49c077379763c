// Overlay packs: a name is looked up in the overlay first and then in the base
// pack, whether the overlay is a pack file or a folder; a missing overlay is
// silent; the overlay's name sits beside the base pack's.
#include "resource/OverlaidPack.h"

#include "TestSupport.h"
#include "resource/FileStream.h"
#include "resource/PackWriter.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

using test::ScratchDir;

enum class OverlayKind { PackFile, Folder, Missing };

void WritePack(const std::filesystem::path& path,
               const std::vector<std::pair<std::string, std::string>>& entries) {
    PackWriter writer;
    for (const auto& [name, text] : entries) {
        const std::span bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        // One stored and one compressed entry per pack, so both read paths run.
        ASSERT_EQ(writer.Add(name, bytes, name[0] == 'A' ? PackMethodChoice::Stored
                                                           : PackMethodChoice::Lzss),
                  "");
    }
    ASSERT_TRUE(writer.Write(path));
}

// The entry's bytes as the game reads them, or "-" when nothing is found.
std::string Read(PackArchive& pack, const std::string& name) {
    FileStream stream;
    if (!stream.OpenInPack(pack, name)) return "-";
    std::string text(stream.Size(), '\0');
    if (stream.Read(text.data(), uint32_t(text.size())) != text.size()) return "short read";
    return text;
}

struct LookupCase {
    OverlayKind overlay;
    const char* name;
    const char* expected;
};

class OverlayLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(OverlayLookup, OverlayFirstThenBase) {
    const LookupCase& c = GetParam();
    ScratchDir dir;
    WritePack(dir / "Data.tpf", {{"A.BIN", "base a"}, {"B.BIN", "base b"}});
    const auto overlayPath = dir / "Data.ja.tpf";
    if (c.overlay == OverlayKind::PackFile) {
        WritePack(overlayPath, {{"A.BIN", "ja a"}, {"C.BIN", "ja c"}});
    } else if (c.overlay == OverlayKind::Folder) {
        std::filesystem::create_directory(overlayPath);
        test::WriteFile(overlayPath / "A.BIN", std::vector<uint8_t>{'j', 'a', ' ', 'a'});
        test::WriteFile(overlayPath / "C.BIN", std::vector<uint8_t>{'j', 'a', ' ', 'c'});
    }
    OverlaidPack pack((dir / "Data.tpf").string(), overlayPath.string());
    EXPECT_EQ(pack.Overlay() != nullptr, c.overlay != OverlayKind::Missing);
    // Twice: a stream from the overlay must leave the base pack readable.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Read(pack, c.name), c.expected) << c.name << " round " << round;
        EXPECT_EQ(Read(pack, "B.BIN"), "base b");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayLookup,
    ::testing::Values(LookupCase{OverlayKind::PackFile, "a.bin", "ja a"},
                      LookupCase{OverlayKind::PackFile, "C.BIN", "ja c"},
                      LookupCase{OverlayKind::PackFile, "D.BIN", "-"},
                      LookupCase{OverlayKind::Folder, "A.BIN", "ja a"},
                      LookupCase{OverlayKind::Folder, "C.BIN", "ja c"},
                      LookupCase{OverlayKind::Folder, "D.BIN", "-"},
                      LookupCase{OverlayKind::Missing, "A.BIN", "base a"},
                      LookupCase{OverlayKind::Missing, "C.BIN", "-"}));

TEST(OverlayPackPath, SitsBesideTheBasePack) {
    EXPECT_EQ(OverlayPackPath("Data.tpf", "ja"), "Data.ja.tpf");
    EXPECT_EQ(OverlayPackPath("/opt/game/Script.tpf", "pt-BR"), "/opt/game/Script.pt-BR.tpf");
}

} // namespace
} // namespace torivela
