// `tvtool pack` through the real binary: create/cat round trips for every
// method, listing, extraction that never writes outside its directory, and
// the errors of create and cat.
#include "RawPack.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace torivela {
namespace {

using test::RunCommand;
using test::ScratchDir;
using Bytes = std::vector<uint8_t>;

const std::string Tool = TORIVELA_TVTOOL;

// Single quotes keep the shell from splitting or expanding the path. The path itself must hold no
// single quote, which would end the quoting.
std::string Quote(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

class PackToolTest : public ::testing::Test {
protected:
    // The arguments reach a shell as one line, so callers quote their paths and may add
    // redirections; a test that checks an error message adds 2>&1 to bring it into the output.
    test::CommandResult Tvtool(const std::string& arguments) {
        return RunCommand(Tool + " " + arguments);
    }

    ScratchDir dir;
};

TEST_F(PackToolTest, CreateThenCatRoundTripsEveryMethod) {
    std::mt19937 rng(3);
    Bytes random(3000), large(200000), repetitive(5000);
    for (auto& b : random)
        b = static_cast<uint8_t>(rng());
    // In each run of 251 bytes, 200 follow a short pattern and 51 are random, so matches and
    // literals mix. At 200000 bytes the file also goes far beyond the 4096-byte LZSS window and
    // beyond 64 KiB.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8_t>(i % 251 < 200 ? i % 7 : rng());
    for (size_t i = 0; i < repetitive.size(); ++i)
        repetitive[i] = static_cast<uint8_t>("abc"[i % 3]);
    const std::pair<std::string, Bytes> files[] = {{"empty.bin", {}},
                                                   {"one.bin", {0x5A}},
                                                   {"repeat.txt", repetitive},
                                                   {"random.bin", random},
                                                   {"large.bin", large}};
    std::filesystem::create_directory(dir / "in");
    for (const auto& [name, bytes] : files)
        test::WriteFile(dir / "in" / name, bytes);

    for (std::string method : {"stored", "lzss", "huffman", "best"}) {
        auto pack = dir / (method + ".tpf");
        ASSERT_EQ(
            Tvtool("pack create " + Quote(pack) + " --method " + method + " " + Quote(dir / "in"))
                .status,
            0);
        EXPECT_EQ(Tvtool("pack verify " + Quote(pack)).status, 0) << method;
        for (const auto& [name, bytes] : files) {
            auto cat = Tvtool("pack cat " + Quote(pack) + " " + name);
            EXPECT_EQ(cat.status, 0) << method << " " << name;
            // A plain comparison instead of EXPECT_EQ keeps a failure from printing up to 200000
            // binary bytes.
            EXPECT_TRUE(cat.output == std::string(bytes.begin(), bytes.end()))
                << method << " " << name;
        }
    }
}

TEST_F(PackToolTest, CatDecodesASingleLeafHuffmanEntry) {
    // 1000 literals take 125 flag bytes, one for every eight, which makes 1125 symbols. All of
    // them are the leaf's 0xFF, so they cost no bits beyond the two bytes that hold the tree.
    uint32_t start = test::DataStart(2);
    test::WriteFile(dir / "leaf.tpf", test::RawPack({{"RUN.BIN", 2, start, 1125, 1000},
                                                     {"", 0, start + 2}},
                                                    {0x7F, 0x80}));
    auto cat = Tvtool("pack cat " + Quote(dir / "leaf.tpf") + " run.bin");
    EXPECT_EQ(cat.status, 0);
    EXPECT_EQ(cat.output, std::string(1000, '\xFF'));
    EXPECT_EQ(Tvtool("pack verify " + Quote(dir / "leaf.tpf")).status, 0);
}

TEST_F(PackToolTest, ListsPacksAndDirectories) {
    std::filesystem::create_directory(dir / "Data.tpf");
    test::WriteFile(dir / "Data.tpf" / "b.bin", Text("bb"));
    test::WriteFile(dir / "Data.tpf" / "a.txt", Bytes(300, 'a'));
    // The listing is in name order, not the order of writing. A folder's files count as stored,
    // with equal stored and decoded sizes, and keep their letter case, while the pack made below
    // lists A.TXT.
    EXPECT_EQ(Tvtool("pack list " + Quote(dir / "Data.tpf")).output,
              "stored 300 300 a.txt\nstored 2 2 b.bin\n");
    EXPECT_EQ(Tvtool("pack cat " + Quote(dir / "Data.tpf") + " b.bin").output, "bb");

    auto pack = dir / "p.tpf";
    ASSERT_EQ(
        Tvtool("pack create " + Quote(pack) + " --method lzss " + Quote(dir / "Data.tpf")).status,
        0);
    auto list = Tvtool("pack list " + Quote(pack)).output;
    // The compressed size before the 300 is left open, so a change in the encoder's match choices
    // does not break the test. The rfind call with position 0 checks that the list begins with the
    // method.
    EXPECT_NE(list.find(" 300 A.TXT\n"), std::string::npos) << list;
    EXPECT_EQ(list.rfind("lzss ", 0), 0u) << list;
    EXPECT_EQ(Tvtool("pack cat " + Quote(pack) + " a.txt").output, std::string(300, 'a'));
}

TEST_F(PackToolTest, CatOfAMissingEntryFails) {
    test::WriteFile(dir / "x", Text("x"));
    ASSERT_EQ(Tvtool("pack create " + Quote(dir / "p.tpf") + " " + Quote(dir / "x")).status, 0);
    auto result = Tvtool("pack cat " + Quote(dir / "p.tpf") + " NOPE 2>&1");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("tvtool: pack cat: NOPE:"), std::string::npos) << result.output;
    EXPECT_NE(Tvtool("pack list " + Quote(dir / "missing.tpf") + " 2>/dev/null").status, 0);
}

TEST_F(PackToolTest, CreateRefusesDuplicateAndLongNames) {
    std::filesystem::create_directories(dir / "one");
    std::filesystem::create_directories(dir / "two");
    // These two names differ only in case and lie in separate folders, so both can exist on disk,
    // yet a pack would give them the same name. The third file's name is one byte longer than the
    // 34 a table entry can hold.
    test::WriteFile(dir / "one" / "same.txt", Text("1"));
    test::WriteFile(dir / "two" / "SAME.TXT", Text("2"));
    test::WriteFile(dir / (std::string(35, 'l')), Text("3"));
    auto pack = Quote(dir / "p.tpf");
    auto duplicate = Tvtool("pack create " + pack + " " + Quote(dir / "one") + " " +
                            Quote(dir / "two") + " 2>&1");
    EXPECT_NE(duplicate.status, 0);
    EXPECT_NE(duplicate.output.find("duplicate"), std::string::npos) << duplicate.output;
    EXPECT_NE(
        Tvtool("pack create " + pack + " " + Quote(dir / std::string(35, 'l')) + " 2>/dev/null")
            .status,
        0);
    EXPECT_NE(Tvtool("pack create " + pack + " --method zip " + Quote(dir / "one") + " 2>/dev/null")
                  .status,
              0);
    EXPECT_EQ(Tvtool("pack create --help").status, 0);
}

// Entry names from a pack are untrusted: nothing lands outside the target,
// not even through a link planted inside it.
TEST_F(PackToolTest, ExtractNeverWritesOutsideItsDirectory) {
    const std::string names[] = {"GOOD.TXT",    "../ESCAPE", "/tmp/ABSOLUTE", "SUB/NESTED",
                                 "BACK\\SLASH", "..",        "LINK"};
    std::vector<test::RawEntry> entries;
    uint32_t offset = test::DataStart(std::size(names) + 1);
    for (const auto& name : names)
        entries.push_back({name, 0, offset++});
    entries.push_back({"", 0, offset});
    std::filesystem::create_directories(dir / "out");
    test::WriteFile(dir / "p.tpf", test::RawPack(entries, Bytes(std::size(names), 'z')));
    // The link points at a file that does not exist. Writing through it would create dir/target,
    // which the check below looks for.
    std::filesystem::create_symlink(dir / "target", dir / "out" / "LINK");

    auto result =
        Tvtool("pack extract " + Quote(dir / "p.tpf") + " " + Quote(dir / "out") + " 2>&1");
    // A refused entry makes the status 1 but does not stop the run: GOOD.TXT is still written.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(test::ReadFile(dir / "out" / "GOOD.TXT"), Text("z"));
    EXPECT_FALSE(std::filesystem::exists(dir / "ESCAPE"));
    EXPECT_FALSE(std::filesystem::exists(dir / "target"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "SUB"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/ABSOLUTE"));
    size_t files = 0;
    // is_regular_file follows links, so the dangling LINK does not count; it would if a file had
    // been written through it or in its place. The total also catches the backslash name, which is
    // a valid file name on POSIX systems.
    for (const auto& item : std::filesystem::directory_iterator(dir / "out"))
        files += item.is_regular_file();
    EXPECT_EQ(files, 1u);

    // Asking for one entry by name leaves the others out, so nothing is refused and the status is
    // 0. The tool makes the folder itself, and the file takes the pack's spelling.
    auto named =
        Tvtool("pack extract " + Quote(dir / "p.tpf") + " " + Quote(dir / "named") + " good.txt");
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(test::ReadFile(dir / "named" / "GOOD.TXT"), Text("z"));
}

} // namespace
} // namespace torivela
