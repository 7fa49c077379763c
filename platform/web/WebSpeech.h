// Read aloud in the browser: its speech synthesis (window.speechSynthesis),
// in the page's language at the player's rate.
#pragma once

#include "platform/Speech.h"

namespace torivela::web {

class WebSpeech : public SpeechOutput {
public:
    void Say(const std::string& utf8, const std::string& language, int32_t ratePercent,
             bool interrupt) override;
    void Stop() override;
    std::string Unavailable() const override;
};

} // namespace torivela::web
