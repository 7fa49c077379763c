// The building blocks of the synthesised sounds: band-limited oscillators, a
// seeded noise source, ADSR envelopes, filters and mixing of float signals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace torivela::content {

inline constexpr double Pi = 3.14159265358979323846;

// Mono samples, nominally within -1 … 1.
using Signal = std::vector<float>;

// Two channels of equal length.
struct Stereo {
    Signal left;
    Signal right;
    explicit Stereo(size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    size_t Frames() const { return left.size(); }
};

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

// A deterministic white noise source (xorshift32); the same seed gives the
// same samples on every run.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : state(seed != 0 ? seed : 0x9E3779B9u) {}
    // A sample in -1 … 1.
    float Next();

private:
    uint32_t state;
};

// A phase-accumulating oscillator; square and saw are band-limited with
// polyBLEP corrections so high notes do not alias into hiss.
class Oscillator {
public:
    Oscillator(Waveform waveform, double rate, uint32_t noiseSeed = 1)
        : waveform(waveform), rate(rate), noise(noiseSeed) {}
    void SetPhase(double value) { phase = value; }
    // The next sample at `frequency` Hz.
    float Next(double frequency);

private:
    Waveform waveform;
    double rate;
    double phase = 0.0;
    float triangle = 0.0f;
    NoiseSource noise;
};

// Attack, decay, sustain level, release; times in seconds. The gate closes at
// `gateLength` seconds, after which the level falls to 0 over the release.
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;

    float At(double t, double gateLength) const;
    // Total sounding time of a note held for `gateLength` seconds.
    double Length(double gateLength) const { return gateLength + release; }
};

// A state-variable filter in the trapezoidal (zero-delay feedback) form:
// stable at any cut-off up to Nyquist, with low-pass, band-pass and
// high-pass outputs of one input.
class StateVariableFilter {
public:
    explicit StateVariableFilter(double rate) : rate(rate) {}
    // cutoff in Hz, resonance 0 (none) … ~0.9 (strong).
    void Set(double cutoff, double resonance);
    float LowPass(float input);
    float HighPass(float input);
    float BandPass(float input);

private:
    void Step(float input);
    double rate;
    float k = 2.0f; // damping
    float a1 = 1.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float ic1 = 0.0f; // integrator states
    float ic2 = 0.0f;
    float low = 0.0f;
    float band = 0.0f;
    float high = 0.0f;
};

// A one-pole low-pass, for smoothing and gentle tone control.
class OnePole {
public:
    OnePole(double cutoff, double rate);
    float Next(float input);

private:
    float a;
    float state = 0.0f;
};

// The frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteFrequency(double midi);

// dst[offset + i] += gain × src[i], cut at dst's end.
void MixInto(Signal& dst, const Signal& src, size_t offset, float gain);

// Linear fades over the first and last `seconds` (no click at either edge).
void FadeEdges(Signal& signal, double rate, double seconds);

// Scales so the largest magnitude is `peak` (a silent signal stays silent).
void Normalise(Signal& signal, float peak);
void Normalise(Stereo& signal, float peak);

// Soft saturation, keeps loud mixes within -1 … 1 without hard clipping.
float SoftClip(float x);

} // namespace torivela::content
