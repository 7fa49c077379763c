// A tiny sequencer: notes and drum hits on a beat grid, played by a few
// synthesised instruments into a stereo loop. Everything that sounds past the
// loop's end wraps around to its start, so the loop repeats without a seam.
#pragma once

#include "content/audio/Synth.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace torivela::content {

// One pitched voice: up to two oscillators, an amplitude envelope and a
// low-pass filter whose cut-off opens at the attack and falls with `filterDecay`.
struct Instrument {
    Waveform wave = Waveform::Saw;
    Waveform secondWave = Waveform::Saw;
    float secondLevel = 0.0f; // 0: one oscillator only
    double detuneCents = 0.0; // second oscillator's offset
    double octaveShift = 0.0; // second oscillator's offset in octaves
    Adsr envelope;
    double cutoff = 4000.0;   // Hz, at rest
    double cutoffBoost = 0.0; // Hz added at the note's start
    double filterDecay = 0.2; // seconds for the boost to fall to 1/e
    double resonance = 0.1;
    double vibratoDepth = 0.0; // semitones
    double vibratoRate = 5.0;  // Hz
    double vibratoDelay = 0.2; // seconds before vibrato sets in
    float gain = 1.0f;
};

struct Note {
    double beat;  // start, in beats from the loop's start
    double beats; // gate length in beats
    double pitch; // MIDI note number
    float velocity = 1.0f;
};

struct Part {
    Instrument instrument;
    std::vector<Note> notes;
    float pan = 0.0f; // -1 left … 1 right
    float gain = 1.0f;
    float echo = 0.0f; // share sent to the echo
};

enum class Drum { Kick, Snare, ClosedHat, OpenHat, Clap, Crash, LowTom, HighTom, Shaker };

struct Hit {
    double beat;
    Drum drum;
    float velocity = 1.0f;
};

struct Song {
    uint32_t rate = 44100;
    double secondsPerBeat = 0.5;
    double beats = 0;  // loop length in beats
    size_t frames = 0; // loop length in sample frames (0: from beats and tempo)
    std::vector<Part> parts;
    std::vector<Hit> hits;
    float drumGain = 1.0f;
    double echoBeats = 0.75; // echo delay
    float echoFeedback = 0.35f;
};

// Parses a line of notes written as "name[#|b]octave:beats" separated by
// spaces, with "r:beats" for a rest, starting at `startBeat`; for example
// "C4:1 E4:0.5 G#4:0.5 r:2". `legato` shortens each gate to that share of
// its length. Returns the notes; throws std::invalid_argument on bad text.
std::vector<Note> ParseMelody(std::string_view text, double startBeat, double legato = 0.9,
                              float velocity = 1.0f);

// A synthesised note of `seconds` gate at `frequency`, release included.
Signal RenderNote(const Instrument& instrument, double frequency, double seconds, double rate,
                  uint32_t seed);

// A synthesised drum sound.
Signal RenderDrum(Drum drum, double rate);

// The whole loop, mixed, with the echo applied and wrapped; not normalised.
Stereo RenderSong(const Song& song);

} // namespace torivela::content
