// Note and drum rendering and the loop mixer of the sequencer.
#include "content/audio/Sequencer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace torivela::content {

namespace {

// Adds `src` into `dst` from `offset` on, wrapping past the end to the start.
void MixWrapped(Signal& dst, const Signal& src, size_t offset, float gain) {
    const size_t n = dst.size();
    // An empty loop has nowhere to mix into, and returning here keeps the modulo below from
    // dividing by zero.
    if (n == 0) return;
    // The offset may lie beyond the loop's end: offset 130 in a loop of 100 frames starts at 30. A
    // source longer than the loop goes round more than once and adds onto its own earlier samples.
    size_t at = offset % n;
    for (float s : src) {
        dst[at] += gain * s;
        if (++at == n) at = 0;
    }
}

// Equal-power pan gains.
std::array<float, 2> PanGains(float pan) {
    // Maps -1 … 1 to an angle of 0 … π/2, so the squares of the two gains sum to 1. The centre
    // gives 0.707 on each side, hard left gives 1 and 0. Values outside the range are clamped
    // first.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * Pi / 4.0;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

// Fixed stereo place of each drum, on the same -1 … 1 scale as a part's pan. Kick, snare and clap
// fall to the default and stay in the centre.
float DrumPan(Drum drum) {
    switch (drum) {
    case Drum::ClosedHat:
    case Drum::OpenHat:
        return 0.3f;
    case Drum::Shaker:
        return -0.4f;
    case Drum::LowTom:
        return -0.35f;
    case Drum::HighTom:
        return 0.35f;
    case Drum::Crash:
        return -0.2f;
    default:
        return 0.0f;
    }
}

// A sine whose frequency glides from `high` to `low` with time constant
// `sweep`, decaying with `decay` (kick and toms).
Signal SweptSine(double rate, double seconds, double high, double low, double sweep, double decay) {
    Signal out(static_cast<size_t>(seconds * rate));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f = low + (high - low) * std::exp(-t / sweep);
        // Phase is summed in cycles, one step per sample, because the frequency keeps changing.
        // Computing it as f * t instead would bend the pitch wrongly during the glide.
        phase += f / rate;
        out[i] = static_cast<float>(std::sin(2.0 * Pi * phase) * std::exp(-t / decay));
    }
    return out;
}

// Filtered noise with an exponential decay and a short attack.
enum class NoiseShape { LowPass, BandPass, HighPass };
Signal NoiseBurst(double rate, double seconds, uint32_t seed, NoiseShape shape, double cutoff,
                  double resonance, double attack, double decay) {
    Signal out(static_cast<size_t>(seconds * rate));
    NoiseSource noise(seed);
    // One filter serves the whole burst, since its state has to carry over from sample to sample.
    StateVariableFilter filter(rate);
    filter.Set(cutoff, resonance);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float n = noise.Next();
        float s = 0.0f;
        switch (shape) {
        case NoiseShape::LowPass:
            s = filter.LowPass(n);
            break;
        case NoiseShape::BandPass:
            s = filter.BandPass(n);
            break;
        case NoiseShape::HighPass:
            s = filter.HighPass(n);
            break;
        }
        // With an attack of 0 the ramp is skipped, which also avoids 0 / 0 on the first sample.
        const double a = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
        out[i] = static_cast<float>(s * a * std::exp(-t / decay));
    }
    return out;
}

// Semitones above C for an upper-case note letter, or -1 for anything else, lower case included.
int SemitoneOf(char letter) {
    switch (letter) {
    case 'C':
        return 0;
    case 'D':
        return 2;
    case 'E':
        return 4;
    case 'F':
        return 5;
    case 'G':
        return 7;
    case 'A':
        return 9;
    case 'B':
        return 11;
    default:
        return -1;
    }
}

} // namespace

// Reads one token at a time and keeps a running beat that notes and rests both advance. "C4:1
// E4:0.5" from beat 0 with legato 0.9 gives notes at beats 0 and 1 with gates of 0.9 and 0.45.
std::vector<Note> ParseMelody(std::string_view text, double startBeat, double legato,
                              float velocity) {
    std::vector<Note> notes;
    double beat = startBeat;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        if (pos >= text.size()) break;
        // For the last token find returns npos, which min turns into the end of the text.
        const size_t end = std::min(text.find(' ', pos), text.size());
        // The copy gives strtod a terminated string, which a string_view does not promise.
        const std::string token(text.substr(pos, end - pos));
        pos = end;
        const size_t colon = token.find(':');
        // Besides a missing colon this rejects an empty pitch or length, so pitch[0] below always
        // exists.
        if (colon == std::string::npos || colon == 0 || colon + 1 >= token.size())
            throw std::invalid_argument("melody token without pitch:beats: " + token);
        char* parsedEnd = nullptr;
        const double beats = std::strtod(token.c_str() + colon + 1, &parsedEnd);
        // The number must reach the token's end, so "C4:1x" fails. Writing the test as !(beats >
        // 0.0) rejects NaN along with zero and negative lengths.
        if (parsedEnd != token.c_str() + token.size() || !(beats > 0.0))
            throw std::invalid_argument("melody token with a bad length: " + token);
        const std::string pitch = token.substr(0, colon);
        if (pitch != "r") {
            int semitone = SemitoneOf(pitch[0]);
            size_t at = 1;
            if (semitone >= 0 && at < pitch.size() && pitch[at] == '#')
                ++semitone, ++at;
            else if (semitone >= 0 && at < pitch.size() && pitch[at] == 'b')
                --semitone, ++at;
            // The letter is looked up again because `semitone` may rightly be -1 by now, as for
            // "Cb4". After the letter and accidental exactly one digit from 0 to 8 must remain.
            if (SemitoneOf(pitch[0]) < 0 || at >= pitch.size() || at + 1 != pitch.size() ||
                pitch[at] < '0' || pitch[at] > '8')
                throw std::invalid_argument("melody token with a bad pitch: " + token);
            const int octave = pitch[at] - '0';
            // C4 gives 12 * 5 + 0 = 60, G#4 gives 68 and Cb4 gives 59.
            notes.push_back({beat, beats * legato, 12.0 * (octave + 1) + semitone, velocity});
        }
        // Advances by the written length, not the legato gate, so shortened notes leave gaps
        // without shifting the ones that follow.
        beat += beats;
    }
    return notes;
}

Signal RenderNote(const Instrument& instrument, double frequency, double seconds, double rate,
                  uint32_t seed) {
    // The envelope's length for this gate sets the buffer size. The extra sample keeps it from
    // being empty.
    const auto total = static_cast<size_t>(instrument.envelope.Length(seconds) * rate) + 1;
    Signal out(total);
    Oscillator first(instrument.wave, rate, seed);
    // The unsigned product wraps modulo 2^32, and the result never equals `seed`, so the two
    // oscillators get different seeds.
    Oscillator second(instrument.secondWave, rate, seed * 2654435761u + 1);
    second.SetPhase(0.25);
    // 1200 cents make an octave, so cents and octaves add up in the exponent: a shift of 1 without
    // detune gives a ratio of 2. The ratio multiplies the current frequency, so vibrato moves both
    // oscillators together.
    const double secondRatio =
        std::pow(2.0, instrument.detuneCents / 1200.0 + instrument.octaveShift);
    // The filter is bypassed for the whole note if its starting cut-off reaches 45% of the sample
    // rate, which is 9922.5 Hz at 22,050 Hz.
    const bool filtered = instrument.cutoff + instrument.cutoffBoost < rate * 0.45;
    StateVariableFilter filter(rate);
    filter.Set(instrument.cutoff + instrument.cutoffBoost, instrument.resonance);
    double f = frequency;
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Vibrato moves slowly: its pitch factor is updated every 16 samples.
        if (i % 16 == 0 && instrument.vibratoDepth > 0.0 && t > instrument.vibratoDelay) {
            // Vibrato deepens linearly over 0.3 s once the delay has passed, so it does not set in
            // with a jump.
            const double depth =
                instrument.vibratoDepth * std::min(1.0, (t - instrument.vibratoDelay) / 0.3);
            f = frequency *
                std::pow(2.0, depth * std::sin(2.0 * Pi * instrument.vibratoRate * t) / 12.0);
        }
        float s = first.Next(f);
        if (instrument.secondLevel > 0.0f)
            s += instrument.secondLevel * second.Next(f * secondRatio);
        if (filtered) {
            // The falling cut-off is updated every 32 samples and held in between. Without a boost
            // the setting made before the loop stays in force.
            if (i % 32 == 0 && instrument.cutoffBoost > 0.0)
                filter.Set(instrument.cutoff +
                               instrument.cutoffBoost * std::exp(-t / instrument.filterDecay),
                           instrument.resonance);
            s = filter.LowPass(s);
        }
        out[i] = s * instrument.envelope.At(t, seconds) * instrument.gain;
    }
    return out;
}

// Each drum is built from fixed seeds and constants, then all share the level setting and end fade
// below.
Signal RenderDrum(Drum drum, double rate) {
    Signal out;
    switch (drum) {
    case Drum::Kick: {
        // The pitch drops quickly: after 35 ms it is 46 + 114 / e, about 88 Hz.
        out = SweptSine(rate, 0.5, 160.0, 46.0, 0.035, 0.2);
        MixInto(out, NoiseBurst(rate, 0.01, 11, NoiseShape::LowPass, 3000, 0.0, 0.0, 0.003), 0,
                0.4f);
        break;
    }
    case Drum::Snare: {
        out = SweptSine(rate, 0.3, 240.0, 180.0, 0.02, 0.06);
        // The body is turned down before the noise goes in, because the later Normalise scales
        // both together and cannot change their balance.
        for (float& s : out)
            s *= 0.55f;
        MixInto(out, NoiseBurst(rate, 0.3, 23, NoiseShape::HighPass, 1400, 0.1, 0.001, 0.075), 0,
                0.9f);
        break;
    }
    case Drum::ClosedHat:
        out = NoiseBurst(rate, 0.07, 37, NoiseShape::HighPass, 7500, 0.2, 0.0005, 0.016);
        break;
    case Drum::OpenHat:
        out = NoiseBurst(rate, 0.4, 41, NoiseShape::HighPass, 6500, 0.2, 0.001, 0.13);
        break;
    case Drum::Clap: {
        out = NoiseBurst(rate, 0.3, 53, NoiseShape::BandPass, 1300, 0.4, 0.001, 0.07);
        // Three quick slaps before the tail.
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            // The factor swings between 1.0 and 0.2 with a 10 ms period, so three dips fit into 30
            // ms. It is back at 1.0 when the tail takes over, which avoids a step.
            if (t < 0.03) out[i] *= static_cast<float>(0.6 + 0.4 * std::cos(2.0 * Pi * t / 0.01));
        }
        break;
    }
    case Drum::Crash:
        out = NoiseBurst(rate, 1.8, 67, NoiseShape::HighPass, 3800, 0.1, 0.002, 0.55);
        break;
    case Drum::LowTom:
        out = SweptSine(rate, 0.45, 130.0, 85.0, 0.05, 0.18);
        break;
    case Drum::HighTom:
        out = SweptSine(rate, 0.35, 210.0, 150.0, 0.04, 0.14);
        break;
    case Drum::Shaker:
        out = NoiseBurst(rate, 0.09, 79, NoiseShape::BandPass, 6000, 0.3, 0.012, 0.025);
        break;
    }
    Normalise(out, 1.0f);
    // Fade the last 5 ms so the tail ends in silence.
    const size_t fade = std::min(out.size(), static_cast<size_t>(0.005 * rate));
    // Counts back from the end: the last sample is multiplied by 0, and earlier ones by factors
    // rising towards 1.
    for (size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return out;
}

Stereo RenderSong(const Song& song) {
    const double rate = song.rate;
    // An explicit frame count wins over beats and tempo. Otherwise 16 beats of 0.5 s at 44,100 Hz
    // give 352,800 frames.
    const size_t frames =
        song.frames ? song.frames
                    : static_cast<size_t>(std::llround(song.beats * song.secondsPerBeat * rate));
    Stereo mix(frames);
    Signal echoSend(frames, 0.0f);
    auto frameOf = [&](double beat) {
        // Each position is rounded from its absolute beat, so rounding errors do not add up along
        // the loop.
        return static_cast<size_t>(std::llround(beat * song.secondsPerBeat * rate));
    };

    // Every note takes the next seed, so repeated notes are seeded differently while the same song
    // always yields the same sequence of seeds.
    uint32_t seed = 1;
    for (const Part& part : song.parts) {
        const auto pan = PanGains(part.pan);
        for (const Note& note : part.notes) {
            const Signal sound = RenderNote(part.instrument, NoteFrequency(note.pitch),
                                            note.beats * song.secondsPerBeat, rate, seed++);
            const float gain = part.gain * note.velocity;
            const size_t at = frameOf(note.beat);
            MixWrapped(mix.left, sound, at, gain * pan[0]);
            MixWrapped(mix.right, sound, at, gain * pan[1]);
            // The send is mono and taken before panning. Only parts feed it; drum hits stay dry.
            if (part.echo > 0.0f) MixWrapped(echoSend, sound, at, gain * part.echo);
        }
    }

    // One slot per Drum enumerator, indexed by its value, so a new drum needs a larger array. A
    // slot is rendered at its first hit and reused for later ones.
    std::array<Signal, 9> drums;
    for (const Hit& hit : song.hits) {
        Signal& sound = drums[static_cast<size_t>(hit.drum)];
        if (sound.empty()) sound = RenderDrum(hit.drum, rate);
        const auto pan = PanGains(DrumPan(hit.drum));
        const float gain = song.drumGain * hit.velocity;
        const size_t at = frameOf(hit.beat);
        MixWrapped(mix.left, sound, at, gain * pan[0]);
        MixWrapped(mix.right, sound, at, gain * pan[1]);
    }

    // A ping-pong echo on the send, run around the loop twice so the repeats
    // that cross the seam are already in place on the second lap.
    const size_t delay = std::max<size_t>(1, frameOf(song.echoBeats));
    // A delay as long as the loop or longer gives no echo. The check also keeps the unsigned
    // subtraction below from underflowing.
    if (delay < frames) {
        Signal left(frames, 0.0f);
        Signal right(frames, 0.0f);
        OnePole tone(3500.0, rate);
        for (int lap = 0; lap < 2; ++lap) {
            for (size_t i = 0; i < frames; ++i) {
                // Reads `delay` frames back around the loop: with 100 frames and a delay of 30,
                // frame 10 reads frame 80.
                const size_t from = (i + frames - delay) % frames;
                // The send enters on the left only, then each repeat crosses sides. With feedback
                // 0.35 the levels run 1 left, 0.35 right, 0.1225 left, before the tone filter's
                // effect. Plain assignment matters: the second lap replaces the first instead of
                // doubling it.
                left[i] = tone.Next(echoSend[from]) + song.echoFeedback * right[from];
                right[i] = song.echoFeedback * left[from];
            }
        }
        for (size_t i = 0; i < frames; ++i) {
            mix.left[i] += 0.6f * left[i];
            mix.right[i] += 0.6f * right[i];
        }
    }
    return mix;
}

} // namespace torivela::content
