// The spoken sounds: each opponent's damage and death cries, and dialogue
// lines in one of a few distinct speakers, all from espeak-ng.
#include "content/audio/AudioAssets.h"

#include "content/audio/Speech.h"
#include "content/audio/WaveWriter.h"

#include <array>
#include <stdexcept>

namespace torivela::content {

namespace {

// A character's cries: the speaker, the words, and a resampling factor that
// moves pitch and formants together (above 1: smaller and squeakier).
struct CharacterVoice {
    const char* suffix;
    SpeechVoice voice;
    double shift;
    const char* damageText;
    const char* deathText;
};

const std::array<CharacterVoice, 10>& CharacterVoiceTable() {
    static const std::array<CharacterVoice, 10> table = {{
        {"nab", {"en+m1", 30, 190}, 0.92, "Oof!", "Oh no!"},
        {"sra", {"en+f2", 65, 200}, 1.08, "Eep!", "Aaah, no!"},
        {"ama", {"en+f4", 45, 170}, 1.0, "Ouch!", "Oh my... ahh."},
        {"kre", {"en+croak", 25, 180}, 0.95, "Gah!", "Graah!"},
        {"rum", {"en+m7", 10, 150}, 0.8, "Ugh!", "Whoaa-oa!"},
        {"anj", {"en+f5", 75, 210}, 1.15, "Kya!", "Waah!"},
        {"mei", {"en+f1", 85, 230}, 1.3, "Eek!", "Mew-aah!"},
        {"oru", {"en+m3", 40, 160}, 0.9, "Humph!", "Im-possible!"},
        {"rio", {"en+m4", 70, 220}, 1.12, "Yow!", "Aaargh!"},
        {"ris", {"en+f3", 55, 180}, 1.04, "Tsk!", "No way..."},
    }};
    return table;
}

// Five speakers for dialogue lines.
const std::array<SpeechVoice, 5>& DialogueSpeakers() {
    static const std::array<SpeechVoice, 5> speakers = {{
        {"en+m3", 45, 165},    // a young man, even and clear
        {"en+f3", 62, 170},    // a young woman
        {"en+m7", 20, 140},    // a deep, slow elder
        {"en+f5", 82, 190},    // a bright child
        {"en+croak", 35, 155}, // a gravelly rogue
    }};
    return speakers;
}

// Trimmed, faded at both ends, levelled and shifted; then a PCM (or MS ADPCM) WAVE.
std::vector<uint8_t> FinishSpeech(SpokenAudio audio, double shift, float peak, bool adpcm = false) {
    TrimSilence(audio, 0.01f);
    ShiftPitch(audio, shift);
    FadeEdges(audio.samples, audio.rate, 0.004);
    Normalise(audio.samples, peak);
    return adpcm ? WriteAdpcmWave(ToPcm16(audio.samples), 1, audio.rate)
                 : WriteWave(ToPcm16(audio.samples), 1, audio.rate);
}

} // namespace

std::vector<GeneratedFile> BuildCharacterVoices(const Progress& progress) {
    std::vector<GeneratedFile> files;
    for (const CharacterVoice& c : CharacterVoiceTable()) {
        const std::string suffix = c.suffix;
        files.push_back({"Damage_" + suffix + ".wav",
                         FinishSpeech(Speak(c.damageText, c.voice), c.shift, 0.8f)});
        if (progress) progress(files.back().name);
        files.push_back(
            {"Dead_" + suffix + ".wav", FinishSpeech(Speak(c.deathText, c.voice), c.shift, 0.85f)});
        if (progress) progress(files.back().name);
    }
    return files;
}

GeneratedFile BuildDialogueVoice(std::string name, std::string_view text, int voiceStyle,
                                 const std::string& language, bool adpcm) {
    const auto& speakers = DialogueSpeakers();
    const int count = static_cast<int>(speakers.size());
    // Styles beyond the table wrap around, so any number names a speaker.
    const int index = ((voiceStyle % count) + count) % count;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        throw std::invalid_argument("dialogue voice " + name + " has no words to speak");
    // The same speaker in the words' language: "en+f3" becomes "ja+f3".
    SpeechVoice speaker = speakers[index];
    speaker.voice = language + speaker.voice.substr(speaker.voice.find('+'));
    return {std::move(name), FinishSpeech(Speak(text, speaker), 1.0, 0.8f, adpcm)};
}

} // namespace torivela::content
