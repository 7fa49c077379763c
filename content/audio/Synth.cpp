// Oscillators, noise, envelopes, filters and mixing helpers.
#include "content/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace torivela::content {

namespace {

// The polyBLEP residual that smooths a unit step at phase 0 of width dt.
double PolyBlep(double t, double dt) {
    // Just after the jump the residual climbs from -1 to 0, and just before the next one it climbs
    // from 0 to 1. With dt at 0 neither branch is taken for a phase in 0 … 1, so nothing is
    // divided by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

float NoiseSource::Next() {
    // Xorshift never leaves a zero state, which is why the constructor replaces a zero seed.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Reading the state as signed and dividing by 2^31 spreads it over -1 … 1.
    return static_cast<float>(static_cast<int32_t>(state)) / 2147483648.0f;
}

float Oscillator::Next(double frequency) {
    // The limit of 0.5 is the Nyquist frequency. It also keeps the two PolyBlep ranges from
    // overlapping.
    const double dt = std::clamp(frequency / rate, 0.0, 0.5);
    double value = 0.0;
    switch (waveform) {
    case Waveform::Sine:
        value = std::sin(2.0 * Pi * phase);
        break;
    case Waveform::Saw:
        // At phase 0 this is -1 + 1 = 0 and close to phase 1 it nears 1 - 1 = 0, so the drop
        // passes through its midpoint.
        value = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        break;
    case Waveform::Square:
    case Waveform::Triangle: {
        double square = phase < 0.5 ? 1.0 : -1.0;
        square += PolyBlep(phase, dt);
        // The falling edge lies half a cycle on, so the phase is shifted to bring that edge to 0
        // and corrected with the opposite sign.
        double shifted = phase + 0.5;
        if (shifted >= 1.0) shifted -= 1.0;
        square -= PolyBlep(shifted, dt);
        if (waveform == Waveform::Square) {
            value = square;
        } else {
            // A leaky integral of the band-limited square.
            triangle = static_cast<float>(dt * 4.0 * square + (1.0 - dt * 0.05) * triangle);
            value = triangle;
        }
        break;
    }
    case Waveform::Noise:
        value = noise.Next();
        break;
    }
    phase += dt;
    // One subtraction is enough because dt is at most 0.5.
    if (phase >= 1.0) phase -= 1.0;
    return static_cast<float>(value);
}

float Adsr::At(double t, double gateLength) const {
    auto held = [this](double u) {
        if (u < 0.0) return 0.0;
        // An attack or decay of 0 fails its test, so the stage is skipped and its division never
        // runs.
        if (u < attack) return u / attack;
        u -= attack;
        if (u < decay) return 1.0 - (1.0 - sustain) * (u / decay);
        return sustain;
    };
    if (t < 0.0) return 0.0f;
    if (t < gateLength) return static_cast<float>(held(t));
    // The release starts from the level reached when the gate closed, even in mid-decay. With the
    // defaults and a gate of 0.05 s that level is 0.865, and 0.05 s later it has halved to 0.4325.
    const double level = held(gateLength);
    const double after = t - gateLength;
    if (after >= release) return 0.0f;
    return static_cast<float>(level * (1.0 - after / release));
}

void StateVariableFilter::Set(double cutoff, double resonance) {
    // The tangent grows without bound towards half the sample rate, so the cut-off stops at 0.49
    // of it. The integrator states are untouched, so the cut-off can be changed between samples.
    const double g = std::tan(Pi * std::clamp(cutoff, 10.0, rate * 0.49) / rate);
    // Resonance 0 gives damping 2 and 0.95 gives 0.1; the limit keeps the damping above zero.
    const double damping = 2.0 * (1.0 - std::clamp(resonance, 0.0, 0.95));
    k = static_cast<float>(damping);
    a1 = static_cast<float>(1.0 / (1.0 + g * (g + damping)));
    a2 = static_cast<float>(g) * a1;
    a3 = static_cast<float>(g) * a2;
}

void StateVariableFilter::Step(float input) {
    const float v3 = input - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    low = v2;
    band = v1;
    high = input - k * v1 - v2;
}

float StateVariableFilter::LowPass(float input) {
    // Every call to an output method advances the filter by one sample, so asking for two outputs
    // of the same input would step it twice.
    Step(input);
    return low;
}

float StateVariableFilter::HighPass(float input) {
    Step(input);
    return high;
}

float StateVariableFilter::BandPass(float input) {
    Step(input);
    return band;
}

OnePole::OnePole(double cutoff, double rate)
    : a(static_cast<float>(1.0 - std::exp(-2.0 * Pi * cutoff / rate))) {}

float OnePole::Next(float input) {
    // The state covers the fraction `a` of the remaining distance per sample: with a = 0.25, a
    // jump from 0 to 1 gives 0.25, then 0.4375.
    state += a * (input - state);
    return state;
}

double NoteFrequency(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

void MixInto(Signal& dst, const Signal& src, size_t offset, float gain) {
    // Tested first, because the unsigned subtraction below would wrap for an offset past the end.
    if (offset >= dst.size()) return;
    const size_t count = std::min(src.size(), dst.size() - offset);
    for (size_t i = 0; i < count; ++i)
        dst[offset + i] += gain * src[i];
}

void FadeEdges(Signal& signal, double rate, double seconds) {
    // Half the length is the limit, so the two fades cannot overlap in a short signal. At 22050
    // Hz, 0.004 s gives 88 samples, and the outermost sample on both sides becomes exactly 0.
    const size_t n = std::min(signal.size() / 2, static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        signal[i] *= g;
        signal[signal.size() - 1 - i] *= g;
    }
}

namespace {
float Peak(const Signal& signal) {
    float peak = 0.0f;
    for (float s : signal)
        peak = std::max(peak, std::fabs(s));
    return peak;
}
void Scale(Signal& signal, float gain) {
    for (float& s : signal)
        s *= gain;
}
} // namespace

void Normalise(Signal& signal, float peak) {
    const float current = Peak(signal);
    if (current > 0.0f) Scale(signal, peak / current);
}

void Normalise(Stereo& signal, float peak) {
    // One gain for both channels, taken from the louder, preserves the balance between left and
    // right.
    const float current = std::max(Peak(signal.left), Peak(signal.right));
    if (current <= 0.0f) return;
    Scale(signal.left, peak / current);
    Scale(signal.right, peak / current);
}

float SoftClip(float x) {
    return std::tanh(x);
}

} // namespace torivela::content
