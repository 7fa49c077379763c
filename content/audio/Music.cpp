// The two music pieces: "Event.wav", a calm story theme in F major, and
// "Battle.wav", a driving battle theme in D minor. Both are written on the
// sequencer's beat grid and rendered as seamless loops: the last bar is the
// dominant chord that resolves into bar 1, and every tail wraps to the start.
#include "content/audio/AudioAssets.h"

#include "content/audio/MsAdpcmEncoder.h"
#include "content/audio/Sequencer.h"
#include "content/audio/WaveWriter.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace torivela::content {

namespace {

constexpr uint32_t MusicRate = 44100;

struct Chord {
    int root;               // MIDI note of the root, D2 … C#3 (38 … 49)
    std::vector<int> tones; // intervals above the root
};

// "F", "Dm", "C7", "Gm7", "Bbmaj7", "Edim": root letter, optional accidental,
// then the quality.
Chord ChordOf(std::string_view name) {
    static const int letters[7] = {9, 11, 0, 2, 4, 5, 7}; // A … G
    if (name.empty() || name[0] < 'A' || name[0] > 'G')
        throw std::invalid_argument("bad chord name: " + std::string(name));
    int pc = letters[name[0] - 'A'];
    size_t at = 1;
    if (at < name.size() && name[at] == '#')
        pc += 1, ++at;
    else if (at < name.size() && name[at] == 'b')
        pc += 11, ++at;
    const std::string_view quality = name.substr(at);
    Chord chord{38 + (pc + 10) % 12, {}};
    if (quality.empty())
        chord.tones = {0, 4, 7};
    else if (quality == "m")
        chord.tones = {0, 3, 7};
    else if (quality == "7")
        chord.tones = {0, 4, 7, 10};
    else if (quality == "m7")
        chord.tones = {0, 3, 7, 10};
    else if (quality == "maj7")
        chord.tones = {0, 4, 7, 11};
    else if (quality == "sus4")
        chord.tones = {0, 5, 7};
    else if (quality == "dim")
        chord.tones = {0, 3, 6};
    else
        throw std::invalid_argument("bad chord quality: " + std::string(name));
    return chord;
}

// The chord's tones placed in the octave from `low` upward.
std::vector<int> Voicing(const Chord& chord, int low) {
    std::vector<int> notes;
    for (int t : chord.tones) {
        int pitch = chord.root + t;
        while (pitch < low)
            pitch += 12;
        while (pitch >= low + 12)
            pitch -= 12;
        notes.push_back(pitch);
    }
    return notes;
}

void AddMelody(Part& part, const std::vector<std::string_view>& bars, int firstBar,
               double beatsPerBar, double legato, float velocity = 1.0f, double transpose = 0.0) {
    for (size_t i = 0; i < bars.size(); ++i) {
        auto notes =
            ParseMelody(bars[i], (firstBar + static_cast<int>(i)) * beatsPerBar, legato, velocity);
        for (Note& n : notes) {
            n.pitch += transpose;
            part.notes.push_back(n);
        }
    }
}

// The loop with its level set: a common peak for both pieces.
Stereo Master(const Song& song) {
    Stereo mix = RenderSong(song);
    Normalise(mix, 0.89f);
    return mix;
}

// ---------------------------------------------------------------- Event ----

// `framesMultiple` (ADPCM coding) nudges the tempo so the loop is a whole
// number of the reader's chunks, as for the battle piece; 0 keeps 76 beats a minute.
Song EventSong(size_t framesMultiple, uint32_t rate) {
    Song song;
    song.rate = rate;
    song.secondsPerBeat = 60.0 / 76.0;
    const std::vector<std::string_view> chords = {
        "F",  "C",  "Dm",  "Bb", "F",  "C",  "Bb", "C", // A
        "Dm", "Am", "Bb",  "F",  "Gm", "Am", "Bb", "C", // B
        "F",  "Bb", "Gm7", "C7",                        // coda, back to F
    };
    const double bar = 4.0;
    song.beats = bar * static_cast<double>(chords.size());
    if (framesMultiple != 0) {
        const double wanted = song.beats * song.secondsPerBeat * rate;
        const size_t chunks =
            static_cast<size_t>(std::llround(wanted / static_cast<double>(framesMultiple)));
        song.frames = chunks * framesMultiple;
        song.secondsPerBeat = static_cast<double>(song.frames) / rate / song.beats;
    }
    song.echoBeats = 0.75;
    song.echoFeedback = 0.4f;

    Part pad;
    pad.instrument.wave = Waveform::Saw;
    pad.instrument.secondWave = Waveform::Saw;
    pad.instrument.secondLevel = 0.8f;
    pad.instrument.detuneCents = 9.0;
    pad.instrument.envelope = {0.7, 0.8, 0.8, 1.4};
    pad.instrument.cutoff = 1100.0;
    pad.instrument.resonance = 0.05;
    pad.gain = 0.09f;
    pad.echo = 0.0f;

    Part keys;
    keys.instrument.wave = Waveform::Sine;
    keys.instrument.secondWave = Waveform::Triangle;
    keys.instrument.secondLevel = 0.25f;
    keys.instrument.octaveShift = 1.0;
    keys.instrument.envelope = {0.004, 0.9, 0.0, 0.4};
    keys.instrument.cutoff = 20000.0;
    keys.gain = 0.16f;
    keys.pan = 0.35f;
    keys.echo = 0.35f;

    Part bass;
    bass.instrument.wave = Waveform::Triangle;
    bass.instrument.secondWave = Waveform::Sine;
    bass.instrument.secondLevel = 0.6f;
    bass.instrument.envelope = {0.01, 0.4, 0.7, 0.25};
    bass.instrument.cutoff = 900.0;
    bass.gain = 0.5f;

    Part flute;
    flute.instrument.wave = Waveform::Sine;
    flute.instrument.secondWave = Waveform::Triangle;
    flute.instrument.secondLevel = 0.3f;
    flute.instrument.envelope = {0.05, 0.2, 0.85, 0.35};
    flute.instrument.cutoff = 20000.0;
    flute.instrument.vibratoDepth = 0.18;
    flute.instrument.vibratoRate = 5.2;
    flute.instrument.vibratoDelay = 0.25;
    flute.gain = 0.3f;
    flute.pan = -0.15f;
    flute.echo = 0.3f;

    // A broken-chord figure in eighths: root, fifth, tenth, fifth, octave…
    const int figure[8] = {0, 2, 1, 2, 3, 2, 1, 2};
    for (size_t b = 0; b < chords.size(); ++b) {
        const Chord chord = ChordOf(chords[b]);
        const double start = bar * static_cast<double>(b);
        for (int pitch : Voicing(chord, 55))
            pad.notes.push_back({start, bar - 0.2, static_cast<double>(pitch), 1.0f});
        const std::vector<int> v = Voicing(chord, 60);
        const int arp[4] = {v[0], v[std::min<size_t>(2, v.size() - 1)], v[1], v[0] + 12};
        for (int i = 0; i < 8; ++i)
            keys.notes.push_back({start + 0.5 * i, 0.45, static_cast<double>(arp[figure[i]]),
                                  i % 2 == 0 ? 1.0f : 0.7f});
        // Root on the downbeat, fifth on beat 3, then a pickup: the octave, or
        // in the last bar the leading note a half step below bar 1's root.
        const bool last = b + 1 == chords.size();
        bass.notes.push_back({start, 1.8, static_cast<double>(chord.root), 1.0f});
        bass.notes.push_back({start + 2.0, 1.4, static_cast<double>(chord.root + 7), 0.8f});
        bass.notes.push_back(
            {start + 3.5, 0.4, static_cast<double>(chord.root + (last ? -8 : 12)), 0.6f});
    }

    AddMelody(flute,
              {
                  "A4:1.5 G4:0.5 F4:1 C5:1",
                  "E4:1.5 F4:0.5 G4:2",
                  "F4:1.5 E4:0.5 D4:1 A4:1",
                  "G4:1 F4:1 D4:2",
                  "A4:1.5 Bb4:0.5 C5:1 F5:1",
                  "E5:1.5 D5:0.5 C5:2",
                  "D5:1 C5:0.5 Bb4:0.5 A4:1 G4:1",
                  "G4:3 r:1",
                  "D5:1.5 C5:0.5 A4:2",
                  "C5:1.5 A4:0.5 E4:2",
                  "F4:1 G4:1 A4:1 Bb4:1",
                  "C5:3 A4:1",
                  "Bb4:1.5 A4:0.5 G4:1 D5:1",
                  "C5:1.5 Bb4:0.5 A4:2",
                  "G4:1 A4:1 Bb4:1 D5:1",
                  "C5:3 r:1",
                  "F5:1.5 E5:0.5 C5:2",
                  "D5:1.5 C5:0.5 Bb4:2",
                  "A4:1 Bb4:1 G4:1 F4:1",
                  "E4:1.5 F4:0.5 G4:2",
              },
              0, bar, 0.92);

    song.parts = {pad, keys, bass, flute};

    // Light percussion: a soft kick, a shaker in eighths, a rim-like clap on 3
    // from the second section on.
    for (size_t b = 0; b < chords.size(); ++b) {
        const double start = bar * static_cast<double>(b);
        song.hits.push_back({start, Drum::Kick, 0.45f});
        song.hits.push_back({start + 2.5, Drum::Kick, 0.25f});
        for (int i = 0; i < 8; ++i)
            song.hits.push_back({start + 0.5 * i, Drum::Shaker, i % 2 == 0 ? 0.08f : 0.14f});
        if (b >= 8) song.hits.push_back({start + 2.0, Drum::Clap, 0.12f});
    }
    song.drumGain = 1.0f;
    return song;
}

// --------------------------------------------------------------- Battle ----

Song BattleSong(size_t framesMultiple, uint32_t rate) {
    Song song;
    song.rate = rate;
    const double bar = 4.0;
    const std::vector<std::string_view> chords = {
        "Dm", "Dm", "Bb", "C",  "Dm", "Dm", "Bb", "A",  // A
        "Gm", "Dm", "Bb", "C",  "Gm", "Dm", "Bb", "A",  // B
        "Dm", "Dm", "Bb", "C",  "Dm", "F",  "Bb", "A",  // A again, higher
        "Bb", "C",  "Am", "Dm", "Bb", "C",  "Dm", "A",  // bridge
        "Dm", "Dm", "Bb", "C",  "Dm", "Dm", "Bb", "A7", // A, then back to the top
    };
    song.beats = bar * static_cast<double>(chords.size());
    // 150 beats a minute, nudged so the loop is a whole number of the ADPCM
    // reader's chunks and its end meets the start exactly.
    const double wanted = song.beats * 60.0 / 150.0 * rate;
    const size_t chunks =
        static_cast<size_t>(std::llround(wanted / static_cast<double>(framesMultiple)));
    song.frames = chunks * framesMultiple;
    song.secondsPerBeat = static_cast<double>(song.frames) / rate / song.beats;
    song.echoBeats = 0.75;
    song.echoFeedback = 0.3f;

    Part bass;
    bass.instrument.wave = Waveform::Saw;
    bass.instrument.secondWave = Waveform::Square;
    bass.instrument.secondLevel = 0.5f;
    bass.instrument.octaveShift = -1.0;
    bass.instrument.envelope = {0.003, 0.15, 0.6, 0.06};
    bass.instrument.cutoff = 450.0;
    bass.instrument.cutoffBoost = 1600.0;
    bass.instrument.filterDecay = 0.07;
    bass.instrument.resonance = 0.35;
    bass.gain = 0.42f;

    Part stabs;
    stabs.instrument.wave = Waveform::Saw;
    stabs.instrument.secondWave = Waveform::Saw;
    stabs.instrument.secondLevel = 0.9f;
    stabs.instrument.detuneCents = 12.0;
    stabs.instrument.envelope = {0.004, 0.18, 0.3, 0.12};
    stabs.instrument.cutoff = 1400.0;
    stabs.instrument.cutoffBoost = 2200.0;
    stabs.instrument.filterDecay = 0.08;
    stabs.gain = 0.075f;
    stabs.pan = -0.3f;
    stabs.echo = 0.15f;

    Part lead;
    lead.instrument.wave = Waveform::Square;
    lead.instrument.secondWave = Waveform::Saw;
    lead.instrument.secondLevel = 0.5f;
    lead.instrument.detuneCents = 7.0;
    lead.instrument.envelope = {0.008, 0.12, 0.75, 0.12};
    lead.instrument.cutoff = 3200.0;
    lead.instrument.cutoffBoost = 2500.0;
    lead.instrument.filterDecay = 0.1;
    lead.instrument.vibratoDepth = 0.2;
    lead.instrument.vibratoRate = 6.0;
    lead.instrument.vibratoDelay = 0.3;
    lead.gain = 0.2f;
    lead.pan = 0.1f;
    lead.echo = 0.25f;

    Part arp;
    arp.instrument.wave = Waveform::Square;
    arp.instrument.envelope = {0.002, 0.08, 0.2, 0.05};
    arp.instrument.cutoff = 2600.0;
    arp.instrument.cutoffBoost = 1500.0;
    arp.instrument.filterDecay = 0.04;
    arp.gain = 0.07f;
    arp.pan = 0.45f;
    arp.echo = 0.2f;

    for (size_t b = 0; b < chords.size(); ++b) {
        const Chord chord = ChordOf(chords[b]);
        const double start = bar * static_cast<double>(b);
        // Driving eighths with an octave jump on the off-beats of beats 2 and
        // 4; the dominant bar that closes each phrase walks down through its
        // fifth to the leading note, a half step under the tonic that follows.
        const bool closing = b % 8 == 7;
        const int walk[8] = {0, 0, 12, 0, -5, -5, -8, -8};
        for (int i = 0; i < 8; ++i) {
            const int pitch = chord.root + (closing ? walk[i] : (i == 3 || i == 7) ? 12 : 0);
            bass.notes.push_back(
                {start + 0.5 * i, 0.4, static_cast<double>(pitch), i % 2 == 0 ? 1.0f : 0.8f});
        }
        // Stabs in a 3-3-2 rhythm.
        for (double at : {0.0, 1.5, 3.0})
            for (int pitch : Voicing(chord, 57))
                stabs.notes.push_back({start + at, 0.35, static_cast<double>(pitch), 1.0f});
        // Sixteenth arpeggio in the second and fourth sections.
        const bool arpeggiated = (b >= 8 && b < 16) || (b >= 24 && b < 32);
        if (arpeggiated) {
            const std::vector<int> v = Voicing(chord, 69);
            for (int i = 0; i < 16; ++i) {
                const int pitch = v[static_cast<size_t>(i) % v.size()] + (i / 8) * 12;
                arp.notes.push_back(
                    {start + 0.25 * i, 0.2, static_cast<double>(pitch), i % 4 == 0 ? 1.0f : 0.65f});
            }
        }
    }

    const std::vector<std::string_view> themeA = {
        "D5:0.5 r:0.5 A4:0.5 D5:0.5 F5:1 E5:0.5 D5:0.5",   "E5:0.5 F5:0.5 E5:0.5 D5:0.5 A4:2",
        "Bb4:0.5 r:0.5 D5:0.5 F5:0.5 Bb5:1 A5:0.5 G5:0.5", "A5:0.5 G5:0.5 F5:0.5 E5:0.5 C5:2",
        "D5:0.5 r:0.5 A4:0.5 D5:0.5 F5:1 G5:0.5 A5:0.5",   "C6:1 A5:0.5 F5:0.5 D5:2",
        "Bb5:0.75 A5:0.75 G5:0.5 F5:0.5 G5:0.5 A5:1",      "C#5:1 E5:1 A5:1.5 r:0.5",
    };
    const std::vector<std::string_view> themeB = {
        "G5:1.5 F5:0.5 D5:1 Bb4:1",
        "A4:1.5 F4:0.5 D4:2",
        "F5:1.5 D5:0.5 Bb4:1 D5:1",
        "E5:1.5 G5:0.5 C6:2",
        "Bb5:1 A5:0.5 G5:0.5 D5:1 G5:1",
        "F5:1 E5:0.5 D5:0.5 A4:2",
        "D5:0.5 F5:0.5 Bb5:1 A5:0.5 G5:0.5 F5:1",
        "E5:1 C#5:1 A4:2",
    };
    const std::vector<std::string_view> bridge = {
        "D6:2 C6:1 Bb5:1",       "C6:2 G5:2",           "A5:2 E5:1 C5:1",      "D5:3 r:1",
        "Bb5:1 A5:1 Bb5:1 D6:1", "E6:1 D6:1 C6:1 G5:1", "A5:1 F5:1 D5:1 A5:1", "C#6:2 E6:1 A5:1",
    };
    AddMelody(lead, themeA, 0, bar, 0.9);
    AddMelody(lead, themeB, 8, bar, 0.95);
    AddMelody(lead, themeA, 16, bar, 0.9, 0.9f, 12.0);
    // The climax: the high theme doubled an octave below by a softer voice.
    Part doubling = lead;
    doubling.notes.clear();
    doubling.instrument.wave = Waveform::Triangle;
    doubling.instrument.secondLevel = 0.0f;
    doubling.gain = 0.22f;
    doubling.pan = -0.25f;
    AddMelody(doubling, themeA, 16, bar, 0.9);
    AddMelody(lead, bridge, 24, bar, 0.95);
    AddMelody(lead, themeA, 32, bar, 0.9);

    song.parts = {bass, stabs, lead, doubling, arp};

    for (size_t b = 0; b < chords.size(); ++b) {
        const double start = bar * static_cast<double>(b);
        const bool last = b + 1 == chords.size();
        if (b % 8 == 0) song.hits.push_back({start, Drum::Crash, 0.55f});
        for (double at : {0.0, 1.5, 2.0})
            song.hits.push_back({start + at, Drum::Kick, 0.9f});
        if (b % 2 == 1) song.hits.push_back({start + 3.5, Drum::Kick, 0.6f});
        song.hits.push_back({start + 1.0, Drum::Snare, 0.7f});
        // Ghost notes before the backbeat every other bar.
        if (b % 2 == 0 && !last) {
            song.hits.push_back({start + 2.75, Drum::Snare, 0.18f});
            song.hits.push_back({start + 3.75, Drum::Snare, 0.22f});
        }
        if (!last) song.hits.push_back({start + 3.0, Drum::Snare, 0.7f});
        for (int i = 0; i < 8; ++i) {
            if (i == 7)
                song.hits.push_back({start + 3.5, Drum::OpenHat, 0.25f});
            else
                song.hits.push_back({start + 0.5 * i, Drum::ClosedHat, i % 2 ? 0.35f : 0.22f});
        }
        if (last) {
            // A tom and snare fill over beats 3 and 4 into the top of the loop.
            const Drum fill[8] = {Drum::HighTom, Drum::HighTom, Drum::Snare, Drum::HighTom,
                                  Drum::LowTom,  Drum::LowTom,  Drum::Snare, Drum::Snare};
            for (int i = 0; i < 8; ++i)
                song.hits.push_back({start + 2.0 + 0.25 * i, fill[i], 0.5f + 0.05f * i});
        }
    }
    song.drumGain = 0.8f;
    return song;
}

} // namespace

std::vector<GeneratedFile> BuildMusic(const Progress& progress, MusicCoding coding) {
    std::vector<GeneratedFile> files;
    // The smaller pack for the web is also at half the rate (the game converts it).
    const uint32_t rate = coding == MusicCoding::AllAdpcm ? MusicRate / 2 : MusicRate;
    // The game's reader decodes ADPCM in chunks of two standard blocks.
    const uint32_t blockFrames = MsAdpcmSamplesPerBlock(MsAdpcmBlockAlign(rate, 2), 2);
    if (coding == MusicCoding::AllAdpcm) {
        const Stereo event = Master(EventSong(2 * blockFrames, rate));
        files.push_back({"Event.wav", WriteAdpcmWave(ToPcm16(event), 2, rate)});
        if (progress) progress("Event.wav (MS ADPCM)");
    } else {
        const Stereo event = Master(EventSong(0, rate));
        files.push_back({"Event.wav", WriteWave(ToPcm16(event), 2, rate)});
        if (progress) progress("Event.wav");
    }
    {
        const Stereo battle = Master(BattleSong(2 * blockFrames, rate));
        files.push_back({"Battle.wav", WriteAdpcmWave(ToPcm16(battle), 2, rate)});
        if (progress) progress("Battle.wav");
    }
    return files;
}

} // namespace torivela::content
