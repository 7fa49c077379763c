// Command-line flags of the game.
#include "app/Options.h"

#include <gtest/gtest.h>

namespace torivela {
namespace {

// Feeds argument lists, without a program name, to ParseOptions and checks both halves of the
// result: an error string that is empty on success, and the parsed Options. The cases run from a
// full command line and an empty one to a flag that implies another and lists that must be
// refused.
TEST(Options, ParsesEveryFlag) {
    ParsedOptions p =
        ParseOptions({"--window", "--scale", "2",          "--integer-scale", "--data-dir",
                      "d",        "--mute",  "--headless", "--frames",        "600",
                      "--seed",   "42",      "--record",   "r.txt",           "--dump-state",
                      "s.json",   "--debug", "--autoplay", "--menu-item",     "1",
                      "--language", "ja"});
    ASSERT_EQ(p.error, "");
    const Options& o = p.options;
    EXPECT_TRUE(o.window);
    EXPECT_EQ(o.scale, 2);
    EXPECT_TRUE(o.integerScale);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_TRUE(o.mute && o.headless && o.debug && o.autoplay);
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.recordPath, "r.txt");
    EXPECT_EQ(o.dumpStatePath, "s.json");
    EXPECT_EQ(o.menuItem, 1);
    EXPECT_EQ(o.language, "ja");
}

TEST(Options, NoFlagsMeansTheDefaultGame) {
    ParsedOptions p = ParseOptions({});
    EXPECT_EQ(p.error, "");
    EXPECT_FALSE(p.options.window);
    EXPECT_FALSE(p.options.headless);
    // The seed is an optional, so a run with no --seed stays distinct from one given --seed 0.
    EXPECT_FALSE(p.options.seed.has_value());
    EXPECT_FALSE(p.options.language); // the settings file's, or en
    EXPECT_FALSE(p.options.autoplayController);
}

// One flag sets two fields, so code that tests only autoplay runs for the controller bot as well.
TEST(Options, TheControllerBotIsTheBot) {
    const Options o = ParseOptions({"--autoplay-controller"}).options;
    EXPECT_TRUE(o.autoplay && o.autoplayController);
}

TEST(Options, Errors) {
    // A list passes if it yields some error; the wording is not checked. --record and --replay are
    // each valid alone and refused together.
    const std::vector<std::vector<std::string>> bad = {
        {"--scale"},       {"--scale", "0"},
        {"--scale", "x"},  {"--frames", "-1"},
        {"--seed", "abc"}, {"--menu-item", "3"},
        {"--bogus"},       {"--record", "a", "--replay", "b"},
        // A language code becomes part of a file name: no paths.
        {"--language", "../ja"}, {"--language", ""},
    };
    for (const auto& args : bad)
        EXPECT_NE(ParseOptions(args).error, "") << args[0];
}

} // namespace
} // namespace torivela
