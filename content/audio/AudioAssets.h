// The free content's sounds: effects, character and dialogue voices, and the
// two music pieces, synthesised in code and returned as finished WAVE files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace torivela::content {

struct GeneratedFile {
    std::string name; // entry name as the game asks for it, e.g. "Explosion.wav"
    std::vector<uint8_t> bytes;
};

using Progress = std::function<void(std::string_view step)>;

// "Explosion.wav", "WindowOpen.wav", "GetBomb.wav", "Cursor.wav", "Decide.wav".
std::vector<GeneratedFile> BuildSoundEffects(const Progress& progress);

// The damage and death voices of the opponent kinds that have them
// ("Damage_nab.wav", "Dead_nab.wav", …, kind 2 spelled "sra").
std::vector<GeneratedFile> BuildCharacterVoices(const Progress& progress);

// One spoken dialogue line saved as `name` (e.g. "101.wav"); `text` is the
// English words to speak, `voiceStyle` picks one of a few distinct speakers.
// `language` is espeak-ng's voice name for the language of the words ("en", "ja");
// `adpcm` codes it as MS ADPCM (a quarter of the size, for the web build).
GeneratedFile BuildDialogueVoice(std::string name, std::string_view text, int voiceStyle,
                                 const std::string& language = "en", bool adpcm = false);

enum class MusicCoding {
    PcmEvent, // "Event.wav" as PCM: the game's own content
    AllAdpcm, // both pieces MS ADPCM at 22.05 kHz: a smaller pack, for the web build
};

// "Event.wav" (44.1 kHz PCM, or MS ADPCM) and "Battle.wav" (MS ADPCM) for
// Bgm.tpf, each at least 60 seconds and looping cleanly from the start.
std::vector<GeneratedFile> BuildMusic(const Progress& progress,
                                      MusicCoding coding = MusicCoding::PcmEvent);

} // namespace torivela::content
