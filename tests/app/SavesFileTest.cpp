// The saves file carried between the desktop game and the web page: base64,
// the JSON round trip, refusal of malformed files, and the import and export
// over the game's own files.
#include "app/SavesFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace torivela {
namespace {

// Checks the saves file from its encoding up to whole imports and exports on disk. Base64 carries
// each file's bytes, WriteSavesJson and ReadSavesJson turn a SavesBundle into JSON and back, and
// ImportSaves and ExportSaves move that JSON to and from the score and settings files named by a
// SavePaths. The functions that can fail return an optional message, so nullopt means success.
// Slurp and Put work in binary mode, because a score is raw bytes and the comparisons are exact.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An ofstream does not create folders, so the parents are made first. The stream is a temporary
// that closes at the end of its statement, so the whole text is in the file before the next call
// reads it.
void Put(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(SavesFile, Base64RoundTripsEveryLengthAndRefusesNonCanonicalText) {
    std::string bytes;
    // The string grows by one byte a pass, so lengths 0 to 259 meet each remainder modulo 3 and
    // with it each form of padding. As 37 is odd, n * 37 + 11 takes all 256 byte values over 256
    // passes.
    for (int n = 0; n < 260; ++n) {
        const std::string encoded = Base64Encode(bytes);
        EXPECT_EQ(encoded.size() % 4, 0u);
        EXPECT_EQ(Base64Decode(encoded), bytes) << n;
        bytes += static_cast<char>(n * 37 + 11);
    }
    // Passed as a C string, the literal ends at its first zero, so only two bytes are encoded and
    // one = pads them. The next line gives the length 4 to keep the zeros.
    EXPECT_EQ(Base64Encode("\x39\x30\0\0"), "OTA=");
    EXPECT_EQ(Base64Encode(std::string("\x39\x30\0\0", 4)), "OTAAAA==");
    // OTAAAB== has valid length and padding, but its B leaves a set bit among the four that the
    // padding discards. Accepting it would give the same bytes two spellings, the other being
    // OTAAAA==.
    for (const char* bad :
         {"A", "AB=", "A===", "AB=C", "OTAAAA=A", "OTAAAB==", "OT A", "OTA=OTA=", "====", "é==="})
        EXPECT_FALSE(Base64Decode(bad)) << bad;
}

TEST(SavesFile, WritesWhatItReadsAndReadsThePagesLayout) {
    SavesBundle bundle;
    bundle.files = {{"Score.dat", std::string("\x01\x02\x03\x04", 4)},
                    {"torivela.ini", "language = ja\n"},
                    {"web-settings.json", "{\"mute\":true}"}};
    SavesBundle read;
    ASSERT_EQ(ReadSavesJson(WriteSavesJson(bundle), read), std::nullopt);
    EXPECT_EQ(read.files, bundle.files);

    // The page writes with JSON.stringify(…, null, 1): other spacing, other
    // member order, escapes, and keys the game does not know.
    const std::string page = "{\n \"files\": {\n  \"Score.dat\": \"OTAAAA==\",\n"
                             "  \"torivela.ini\": \"\\u0064GV4\\/w==\"\n },\n"
                             " \"extra\": [1, -2.5e3, {\"a\": [true, false, null]}],\n"
                             " \"format\": \"torivela-saves\",\n \"version\": 1\n}\n";
    // read still holds three files from the round trip above, so the count of two also shows that
    // a read replaces the bundle's contents and does not add to them.
    ASSERT_EQ(ReadSavesJson(page, read), std::nullopt);
    ASSERT_EQ(read.files.size(), 2u);
    EXPECT_EQ(*read.Find("Score.dat"), std::string("\x39\x30\0\0", 4));
    EXPECT_EQ(*read.Find("torivela.ini"), "tex\xff");
}

TEST(SavesFile, RefusesMalformedFilesSayingWhy) {
    const std::string head = "{\"format\": \"torivela-saves\", \"version\": 1, ";
    // A hundred nested arrays are well-formed JSON, yet the case that uses them expects a refusal
    // even under an unknown key: the reader limits nesting to fewer levels than this.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    // head leaves the object open after a comma, so each case that uses it must add the rest. why
    // is a fragment to be found in the message, so the wording around it may change. "OTA=" is
    // valid base64 but decodes to two bytes, and a score must have four.
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"", "not a JSON object"},
        {"[]", "not a JSON object"},
        {"{\"format\": \"other\", \"version\": 1, \"files\": {}}", "no \"format\""},
        {head + "\"files\": {}", "malformed"},
        {head + "\"files\": {}} x", "text after"},
        {"{\"format\": \"torivela-saves\", \"version\": 2, \"files\": {}}", "another version"},
        {"{\"format\": \"torivela-saves\", \"files\": {}}", "another version"},
        {head + "\"x\": " + deep + ", \"files\": {}}", "malformed"},
        {head + "\"files\": []}", "not an object"},
        {head + "\"files\": {\"Score.dat\": 5}}", "not a string"},
        {head + "\"files\": {\"../Score.dat\": \"\"}}", "bad name"},
        {head + "\"files\": {\".hidden\": \"\"}}", "bad name"},
        {head + "\"files\": {\"Score.dat\": \"OTA\"}}", "not base64"},
        {head + "\"files\": {\"Score.dat\": \"OTA=\"}}", "not four bytes"},
        {head + "\"files\": {\"a\": \"\", \"a\": \"\"}}", "twice"},
        {head + "\"files\": {\"a\": \"\"}, \"files\": {}}", "twice"},
        {head + "\"files\": {\"a\": \"\\q\"}}", "malformed"},
        {head + "\"files\": {\"a\": \"\\u12\"}}", "malformed"},
        {head + "\"files\": {\"a\": \"\n\"}}", "malformed"},
        {head + "\"files\": {}, \"x\": tru}", "malformed"},
        {head + "\"files\": {}, \"x\": -}", "malformed"},
        {head + "\"files\": {}, \"x\": \"" + std::string(MaxSavesFileBytes, 'a') + "\"}", "larger"},
    };
    for (const auto& c : cases) {
        SavesBundle read;
        // The bundle starts non-empty so that the last check proves a failed read clears it; a
        // caller cannot go on with old contents by mistake.
        read.files = {{"kept", "x"}};
        const auto why = ReadSavesJson(c.text, read);
        // Only the first 80 characters are printed, since the last case is longer than
        // MaxSavesFileBytes.
        ASSERT_TRUE(why) << c.text.substr(0, 80);
        EXPECT_NE(why->find(c.why), std::string::npos) << *why << " for " << c.text.substr(0, 80);
        EXPECT_TRUE(read.files.empty());
    }
}

TEST(SavesFile, ImportKeepsTheHigherScoreAndTheMachinesWindowSettings) {
    test::ScratchDir dir;
    const SavePaths paths{(dir / "data" / "Score.dat").string(),
                          (dir / "config" / "torivela.ini").string()};
    Put(paths.settingsFile, "# mine\nfullscreen = 0\nscale = 2\ntext_speed = fast\nfoo = 1\n");
    SavesBundle bundle;
    bundle.files = {{"Score.dat", std::string("\x39\x30\0\0", 4)},
                    {"torivela.ini", "fullscreen = 1\nscale = 3\nlanguage = ja\nmute = 1\n"},
                    {"web-settings.json", "{}"}};
    Put(dir / "in.json", WriteSavesJson(bundle));
    std::string report;
    ASSERT_EQ(ImportSaves((dir / "in.json").string(), paths, report), std::nullopt);
    EXPECT_EQ(Slurp(paths.scoreFile), std::string("\x39\x30\0\0", 4)); // the folder was made
    // The merge follows the existing file line by line. fullscreen and scale keep this machine's
    // values, text_speed goes back to normal because the import does not name it, and the comment
    // and the unknown foo stay in place. Settings the file lacked, mute and language, are added at
    // the end.
    EXPECT_EQ(Slurp(paths.settingsFile), "# mine\nfullscreen = 0\nscale = 2\ntext_speed = normal\n"
                                         "foo = 1\nmute = 1\nlanguage = ja\n");
    // The score is stored low byte first: 39 30 00 00 is 0x3039, or 12345.
    EXPECT_NE(report.find("Score.dat: 12345"), std::string::npos) << report;

    // A lower score does not replace the one kept.
    bundle.files = {{"Score.dat", std::string("\x01\0\0\0", 4)}};
    Put(dir / "low.json", WriteSavesJson(bundle));
    // Emptied so that the text searched for below can only come from this second import.
    report.clear();
    ASSERT_EQ(ImportSaves((dir / "low.json").string(), paths, report), std::nullopt);
    EXPECT_EQ(Slurp(paths.scoreFile), std::string("\x39\x30\0\0", 4));
    EXPECT_NE(report.find("kept 12345"), std::string::npos) << report;

    // A malformed file changes nothing.
    Put(dir / "bad.json", "{\"format\": \"torivela-saves\", \"version\": 1, \"files\": "
                          "{\"Score.dat\": \"/////w==\"");
    // Taken here because the imports above have already rewritten the settings. The bad file holds
    // a decodable score but lacks its closing braces, so it must be refused before any of it is
    // applied.
    const std::string settingsBefore = Slurp(paths.settingsFile);
    EXPECT_TRUE(ImportSaves((dir / "bad.json").string(), paths, report));
    EXPECT_TRUE(ImportSaves((dir / "missing.json").string(), paths, report));
    EXPECT_EQ(Slurp(paths.scoreFile), std::string("\x39\x30\0\0", 4));
    EXPECT_EQ(Slurp(paths.settingsFile), settingsBefore);
}

TEST(SavesFile, ExportCarriesTheScoreAndThePlayersSettingsIntoAnotherMachine) {
    test::ScratchDir dir;
    const SavePaths from{(dir / "a" / "Score.dat").string(), (dir / "a" / "torivela.ini").string()};
    const SavePaths to{(dir / "b" / "Score.dat").string(), (dir / "b" / "torivela.ini").string()};
    // Zero bytes and 0xff would be cut short or altered if the score were handled as text; the
    // explicit length keeps all four bytes.
    Put(from.scoreFile, std::string("\xff\x00\x01\x00", 4));
    Put(from.settingsFile, "fullscreen = 0\npointer_size = 3\nlanguage = ja\nwalk_button = lb\n");
    std::string report;
    const std::string file = (dir / "torivela-saves.json").string();
    ASSERT_EQ(ExportSaves(file, from, report), std::nullopt);
    SavesBundle read;
    ASSERT_EQ(ReadSavesJson(Slurp(file), read), std::nullopt);
    ASSERT_TRUE(read.Find("torivela.ini"));
    // Window settings are dropped on export already. The target machine has no settings file of
    // its own, so a fullscreen line found there after the import could only have come from this
    // file.
    EXPECT_EQ(read.Find("torivela.ini")->find("fullscreen"), std::string::npos);

    ASSERT_EQ(ImportSaves(file, to, report), std::nullopt);
    EXPECT_EQ(Slurp(to.scoreFile), Slurp(from.scoreFile));
    const std::string settings = Slurp(to.settingsFile);
    for (const char* line : {"pointer_size = 3\n", "language = ja\n", "walk_button = lb\n"})
        EXPECT_NE(settings.find(line), std::string::npos) << settings;
    EXPECT_EQ(settings.find("fullscreen"), std::string::npos) << settings;

    // No score yet: the file carries the settings alone. A bad Score.dat is refused.
    std::filesystem::remove(from.scoreFile);
    // The export overwrites the earlier file of the same name, so the missing score below also
    // shows that nothing of the old contents survives.
    ASSERT_EQ(ExportSaves(file, from, report), std::nullopt);
    ASSERT_EQ(ReadSavesJson(Slurp(file), read), std::nullopt);
    EXPECT_FALSE(read.Find("Score.dat"));
    // These are five text characters, not a four-byte score.
    Put(from.scoreFile, "12345");
    EXPECT_TRUE(ExportSaves(file, from, report));
}

} // namespace
} // namespace torivela
