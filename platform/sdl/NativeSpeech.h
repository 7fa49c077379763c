// The desktop's voice for read aloud: speech-dispatcher when its service
// answers (the player's own voice, the game's rate), else espeak-ng, whose
// samples play through the game's mixer in a group of their own. Both
// libraries are loaded when first needed, so the game starts and plays where
// neither is installed; read aloud then says once that it is unavailable.
// TORIVELA_SPEECH=espeak skips speech-dispatcher, =speechd skips espeak-ng,
// =none uses neither. TORIVELA_SPEECH_LOG=FILE logs what is said and when
// espeak-ng's samples start, in output frames (for the tests).
#pragma once

#include "platform/Speech.h"

#include <memory>

namespace torivela {

class Mixer;

class NativeSpeech : public SpeechOutput {
public:
    // `mixer` gives the mixer espeak-ng's samples go to (it may change or be
    // null: no sound device). Without `systemVoice` speech-dispatcher is never
    // used: it speaks aloud through the desktop's service, which a silent
    // (headless) run must not do.
    explicit NativeSpeech(Mixer* (*mixer)(), bool systemVoice = true);
    ~NativeSpeech() override;
    NativeSpeech(const NativeSpeech&) = delete;
    NativeSpeech& operator=(const NativeSpeech&) = delete;

    void Say(const std::string& utf8, const std::string& language, int32_t ratePercent,
             bool interrupt) override;
    void Stop() override;
    void Pump() override;
    std::string Unavailable() const override;
    // "speech-dispatcher", "espeak-ng", or empty while not chosen or none.
    std::string Backend() const;

private:
    struct Worker;
    std::unique_ptr<Worker> worker;
};

// The rate a speech-dispatcher client asks for (-100 to 100) and espeak-ng's
// words a minute for a rate in percent of the usual one.
int32_t SpeechDispatcherRate(int32_t ratePercent);
int32_t EspeakWordsPerMinute(int32_t ratePercent);

} // namespace torivela
