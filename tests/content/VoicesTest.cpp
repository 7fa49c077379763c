// The spoken sounds from espeak-ng: every opponent's two cries, distinct
// dialogue speakers, and clear failures.
#include "GameWave.h"
#include "content/audio/AudioAssets.h"
#include "content/audio/Speech.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <stdexcept>

namespace torivela::content {
namespace {

// Generates cries and dialogue lines as WAVE bytes, decodes them through the game's reader, and
// checks length, channel count and distinctness. Lengths come from the sample total over the rate,
// which equals seconds only for mono data. The failure tests separate blank text, a missing
// program and malformed spoken output by exception type.
double Seconds(const test::GameWave& wave) {
    return static_cast<double>(wave.samples.size()) / wave.format.samplesPerSec;
}

TEST(CharacterVoices, TwoDistinctCriesForEachOpponentKind) {
    const auto files = BuildCharacterVoices({});
    std::vector<std::string> names;
    for (const char* kind :
         {"nab", "sra", "ama", "kre", "rum", "anj", "mei", "oru", "rio", "ris"}) {
        names.push_back(std::string("Damage_") + kind + ".wav");
        names.push_back(std::string("Dead_") + kind + ".wav");
    }
    // The loop below indexes both lists with one counter, so a count mismatch has to stop the test
    // here.
    ASSERT_EQ(files.size(), names.size());
    // Whole files are the keys, so two byte-identical cries collapse into one entry and the final
    // size falls short.
    std::set<std::vector<uint8_t>> distinct;
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(files[i].name, names[i]);
        const test::GameWave wave = test::DecodeWithGame(files[i].bytes);
        ASSERT_TRUE(wave.opened);
        EXPECT_EQ(wave.format.channels, 1);
        EXPECT_GT(Seconds(wave), 0.1);
        EXPECT_LT(Seconds(wave), 2.0);
        distinct.insert(files[i].bytes);
    }
    EXPECT_EQ(distinct.size(), files.size());
}

TEST(DialogueVoice, StylesAreDistinctSpeakers) {
    std::set<std::vector<uint8_t>> distinct;
    for (int style = 0; style < 4; ++style) {
        const GeneratedFile file = BuildDialogueVoice("101.wav", "Here we go!", style);
        EXPECT_EQ(file.name, "101.wav");
        const test::GameWave wave = test::DecodeWithGame(file.bytes);
        ASSERT_TRUE(wave.opened);
        EXPECT_GT(Seconds(wave), 0.3);
        distinct.insert(file.bytes);
    }
    EXPECT_EQ(distinct.size(), 4u);
    // Text that looks like an option is spoken, not taken as one.
    EXPECT_NO_THROW(BuildDialogueVoice("102.wav", "-v is not a voice", 0));
}

TEST(DialogueVoice, FailsClearlyWithoutWordsOrWithoutEspeak) {
    EXPECT_THROW(BuildDialogueVoice("103.wav", "  ", 0), std::invalid_argument);

    const char* saved = std::getenv("PATH");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string path = saved ? saved : "";
    setenv("PATH", "/nonexistent", 1);
    try {
        BuildDialogueVoice("104.wav", "Hello", 1);
        // ADD_FAILURE records the failure without leaving the test, so the PATH restore below
        // still runs.
        ADD_FAILURE() << "no error without espeak-ng";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("espeak-ng is not installed"), std::string::npos)
            << e.what();
    }
    setenv("PATH", path.c_str(), 1);
}

TEST(SpokenWave, MalformedOutputIsAnErrorNotACrash) {
    // The last case claims 0xFFFFFFFF bytes with two present. Added to offset 20 in 32 bits that
    // length wraps to 19, so a bounds check must not rely on such a sum.
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
        // A data chunk before any format.
        {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 2, 0, 0, 0, 1, 2},
        // A format chunk that claims more bytes than there are.
        {'R', 'I', 'F', 'F', 0,   0,    0,    0,    'W',  'A', 'V',
         'E', 'f', 'm', 't', ' ', 0xFF, 0xFF, 0xFF, 0xFF, 1,   0},
    };
    for (const auto& bytes : bad)
        EXPECT_THROW(ParseSpokenWave(bytes), std::runtime_error);
}

} // namespace
} // namespace torivela::content
