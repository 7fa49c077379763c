// The sequencer's melody notation and its wrap-around loop mixing.
#include "content/audio/Sequencer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace torivela::content {
namespace {

TEST(ParseMelody, PitchesLengthsAndRests) {
    const auto notes = ParseMelody("C4:1 r:0.5 F#5:0.5 Bb3:2 A4:1", 8.0, 0.5, 0.7f);
    ASSERT_EQ(notes.size(), 4u);
    const double pitches[] = {60, 78, 58, 69};
    const double beats[] = {8.0, 9.5, 10.0, 12.0};
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].pitch, pitches[i]) << i;
        EXPECT_EQ(notes[i].beat, beats[i]) << i;
        EXPECT_FLOAT_EQ(notes[i].velocity, 0.7f);
    }
    EXPECT_EQ(notes[2].beats, 2.0 * 0.5);
    EXPECT_NEAR(NoteFrequency(notes[3].pitch), 440.0, 1e-9);
}

TEST(ParseMelody, RejectsMalformedTokens) {
    for (const char* text :
         {"C4", "C4:", ":1", "H4:1", "C:1", "C44:1", "C4:x", "C4:-1", "C4:0", "C#:1", "Cb9:1"}) {
        EXPECT_THROW(ParseMelody(text, 0.0), std::invalid_argument) << text;
    }
}

TEST(RenderSong, TailsPastTheEndWrapToTheStart) {
    Song song;
    song.rate = 8000;
    song.secondsPerBeat = 0.25;
    song.beats = 4;
    Part part;
    part.instrument.wave = Waveform::Sine;
    part.instrument.envelope = {0.001, 0.0, 1.0, 0.2};
    part.instrument.cutoff = 20000.0;
    // A note on the last beat held past the loop's end.
    part.notes.push_back({3.0, 2.0, 69.0, 1.0f});
    song.parts = {part};
    song.echoFeedback = 0.0f;
    const Stereo mix = RenderSong(song);
    ASSERT_EQ(mix.Frames(), 8000u);
    // The note fills the first beat of the loop (its second beat) as well.
    float early = 0.0f;
    for (size_t i = 100; i < 1900; ++i)
        early = std::max(early, std::fabs(mix.left[i]));
    EXPECT_GT(early, 0.5f);
    // And nothing sounds in the silent middle.
    float middle = 0.0f;
    for (size_t i = 4000; i < 5900; ++i)
        middle = std::max(middle, std::fabs(mix.left[i]));
    EXPECT_EQ(middle, 0.0f);
}

} // namespace
} // namespace torivela::content
