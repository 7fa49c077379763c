// The five shared sound effects, synthesised at 22,050 Hz mono.
#include "content/audio/AudioAssets.h"

#include "content/audio/Sequencer.h"
#include "content/audio/Synth.h"
#include "content/audio/WaveWriter.h"

#include <cmath>

namespace torivela::content {

namespace {

// The makers below render at this rate and Finish writes it to the wave data, so both must use the
// same constant or the pitch and length would change.
constexpr uint32_t EffectRate = 22050;

// A booming burst: noise under a falling low-pass, a sinking sine below it
// and a crackle that thins out.
Signal Explosion() {
    const double rate = EffectRate;
    Signal out(static_cast<size_t>(1.2 * rate));
    NoiseSource noise(0xB00Bu);
    // A second source keeps the crackle's draws separate from the rumble's noise.
    NoiseSource crackle(0xC4AC4Eu);
    StateVariableFilter body(rate);
    double boomPhase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The cut-off sinks from 3350 Hz towards 150 Hz. The update at i = 0 also sets the filter
        // before its first use.
        if (i % 16 == 0) body.Set(150.0 + 3200.0 * std::exp(-t / 0.12), 0.25);
        const double attack = std::min(1.0, t / 0.004);
        const double rumble = body.LowPass(noise.Next()) * std::exp(-t / 0.38);
        // The sine falls from 102 Hz towards 32 Hz, with its phase summed in cycles so the
        // changing frequency causes no jumps.
        boomPhase += (32.0 + 70.0 * std::exp(-t / 0.09)) / rate;
        const double boom = std::sin(2.0 * Pi * boomPhase) * std::exp(-t / 0.3);
        const float c = crackle.Next();
        // Only noise samples with a magnitude above 0.985 become sparks; the others count as
        // silence. Their level then dies away with a time constant of 0.25 s.
        const double spark = std::fabs(c) > 0.985f ? c * std::exp(-t / 0.25) : 0.0;
        out[i] = static_cast<float>(attack * (1.3 * rumble + 0.8 * boom + 0.5 * spark));
    }
    // The gain of 1.4 drives the sum harder into the soft clipper. The final level is set later,
    // in Finish.
    for (float& s : out)
        s = SoftClip(1.4f * s);
    return out;
}

// Bell-like partials (1, 2.76 and 5.4 times the pitch) decaying at their own
// rates, the stuff of the chimes.
Signal Bell(double frequency, double seconds, double rate, double glide) {
    Signal out(static_cast<size_t>(seconds * rate));
    const double partials[3] = {1.0, 2.76, 5.4};
    const double levels[3] = {1.0, 0.35, 0.12};
    // Higher partials fade sooner, so the strike starts bright and ends close to a plain sine.
    const double decays[3] = {0.35, 0.12, 0.05};
    double phases[3] = {0.0, 0.0, 0.0};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The pitch starts at `frequency` and settles higher by the share `glide`: 0.01 ends about
        // 1% up, 0.0 holds it steady.
        const double f = frequency * (1.0 + glide * (1.0 - std::exp(-t / 0.05)));
        double s = 0.0;
        for (int p = 0; p < 3; ++p) {
            // Each partial needs its own running phase, as their frequencies are not whole
            // multiples of each other.
            phases[p] += f * partials[p] / rate;
            s += levels[p] * std::sin(2.0 * Pi * phases[p]) * std::exp(-t / decays[p]);
        }
        out[i] = static_cast<float>(s * std::min(1.0, t / 0.003));
    }
    return out;
}

Signal WindowOpen() {
    const double rate = EffectRate;
    Signal out(static_cast<size_t>(0.75 * rate), 0.0f);
    const double notes[4] = {72, 76, 79, 84}; // C5 E5 G5 C6, rising
    // Strikes come 60 ms apart and each is 60 ms shorter than the one before, so all end at 0.75 s
    // with the buffer. The last starts at 0.18 s, lasts 0.57 s and has gain 0.30.
    for (int i = 0; i < 4; ++i)
        MixInto(out, Bell(NoteFrequency(notes[i]), 0.75 - 0.06 * i, rate, 0.01),
                static_cast<size_t>(0.06 * i * rate), 0.45f - 0.05f * static_cast<float>(i));
    return out;
}

Signal GetBomb() {
    const double rate = EffectRate;
    Instrument pluck;
    pluck.wave = Waveform::Square;
    pluck.secondWave = Waveform::Saw;
    pluck.secondLevel = 0.4f;
    pluck.octaveShift = 1.0;
    pluck.envelope = {0.002, 0.08, 0.35, 0.08};
    pluck.cutoff = 5000.0;
    // The cut-off starts at 8000 Hz, below the 9922.5 Hz at which RenderNote would bypass the
    // filter at this rate.
    pluck.cutoffBoost = 3000.0;
    pluck.filterDecay = 0.05;
    Signal out(static_cast<size_t>(0.5 * rate), 0.0f);
    const double notes[5] = {79, 83, 86, 91, 95}; // G5 B5 D6 G6 B6
    // Starts are 45 ms apart but gates last 50 ms, so neighbouring notes overlap slightly and the
    // run sounds joined.
    for (int i = 0; i < 5; ++i)
        MixInto(out, RenderNote(pluck, NoteFrequency(notes[i]), 0.05, rate, 100u + i),
                static_cast<size_t>(0.045 * i * rate), 0.5f);
    // The last note rings a little longer, with a sparkle on top.
    MixInto(out, Bell(NoteFrequency(103), 0.3, rate, 0.0), static_cast<size_t>(0.2 * rate), 0.2f);
    return out;
}

Signal Cursor() {
    const double rate = EffectRate;
    Signal out(static_cast<size_t>(0.06 * rate));
    NoiseSource noise(0x71C4u);
    StateVariableFilter click(rate);
    click.Set(4000.0, 0.5);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        phase += 1800.0 / rate;
        const double tone = std::sin(2.0 * Pi * phase) * std::exp(-t / 0.012);
        // The noise tick dies three times faster than the tone, so it marks only the onset.
        const double tick = click.BandPass(noise.Next()) * std::exp(-t / 0.004);
        out[i] = static_cast<float>((0.7 * tone + 0.6 * tick) * std::min(1.0, t / 0.0008));
    }
    return out;
}

Signal Decide() {
    const double rate = EffectRate;
    Instrument blip;
    blip.wave = Waveform::Square;
    blip.secondWave = Waveform::Sine;
    blip.secondLevel = 0.5f;
    blip.envelope = {0.003, 0.04, 0.6, 0.05};
    // With no boost set, the cut-off stays at 3500 Hz for the whole note.
    blip.cutoff = 3500.0;
    Signal out(static_cast<size_t>(0.3 * rate), 0.0f);
    // The first gate closes at 60 ms, 20 ms before the second note starts, so the two are heard as
    // separate steps.
    MixInto(out, RenderNote(blip, NoteFrequency(81), 0.06, rate, 7), 0, 0.5f); // A5
    MixInto(out, RenderNote(blip, NoteFrequency(88), 0.12, rate, 8),           // E6
            static_cast<size_t>(0.08 * rate), 0.5f);
    return out;
}

// Takes the signal by value and edits its own copy. Both fades come before the level is set, so
// they cannot alter the final level.
GeneratedFile Finish(const char* name, Signal signal) {
    FadeEdges(signal, EffectRate, 0.0015);
    // The tail fades over its last 20 ms as well.
    const size_t tail = std::min(signal.size() / 2, static_cast<size_t>(0.02 * EffectRate));
    for (size_t i = 0; i < tail; ++i)
        signal[signal.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(tail);
    Normalise(signal, 0.8f);
    return {name, WriteWave(ToPcm16(signal), 1, EffectRate)};
}

} // namespace

std::vector<GeneratedFile> BuildSoundEffects(const Progress& progress) {
    struct Effect {
        const char* name;
        Signal (*make)();
    };
    // The table's order is the order of the returned files and of the progress calls.
    const Effect effects[] = {{"Explosion.wav", Explosion},
                              {"WindowOpen.wav", WindowOpen},
                              {"GetBomb.wav", GetBomb},
                              {"Cursor.wav", Cursor},
                              {"Decide.wav", Decide}};
    std::vector<GeneratedFile> files;
    for (const Effect& e : effects) {
        files.push_back(Finish(e.name, e.make()));
        // Reported once the file is complete. The callback is optional, hence the test before the
        // call.
        if (progress) progress(e.name);
    }
    return files;
}

} // namespace torivela::content
