// Spoken words from espeak-ng: the program runs with an argument vector (no
// shell), writes a WAVE file into a private temporary file that is read back
// and deleted, and the samples come back as floats.
#pragma once

#include "content/audio/Synth.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace torivela::content {

// An espeak-ng speaker: voice with variant ("en+f3"), pitch 0–99 and words
// per minute.
struct SpeechVoice {
    std::string voice = "en";
    int pitch = 50;
    int wordsPerMinute = 170;
};

struct SpokenAudio {
    Signal samples; // mono
    uint32_t rate = 22050;
};

// Speaks `text`; throws std::runtime_error naming the cause when espeak-ng is
// missing, fails, or writes something that is not a 16-bit mono PCM WAVE.
SpokenAudio Speak(std::string_view text, const SpeechVoice& voice);

// Parses a 16-bit mono PCM WAVE as espeak-ng writes it (chunks in any order);
// throws std::runtime_error when it is not one.
SpokenAudio ParseSpokenWave(const std::vector<uint8_t>& bytes);

// Cuts leading and trailing near-silence (below `threshold` of full scale),
// keeping a few milliseconds of lead-in.
void TrimSilence(SpokenAudio& audio, float threshold);

// Resamples by `factor` with linear interpolation at the same nominal rate:
// above 1 the voice gets higher and shorter, below 1 lower and longer.
void ShiftPitch(SpokenAudio& audio, double factor);

} // namespace torivela::content
