// The browser's speech synthesis, called straight from the program.
#include "platform/web/WebSpeech.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// Sends text to the browser's speech queue through small JavaScript bridges that the class methods
// call. Without the interrupt flag an utterance waits behind those already queued; with it the
// queue is emptied first. Only 'ja' selects Japanese, other languages are spoken as en-US.
EM_JS(void, WebSpeak, (const char* text, const char* language, int rate, int interrupt), {
    const synth = window.speechSynthesis;
    if (!synth) return;
    if (interrupt) synth.cancel();
    const utterance = new SpeechSynthesisUtterance(UTF8ToString(text));
    utterance.lang = UTF8ToString(language) == 'ja' ? 'ja-JP' : 'en-US';
    utterance.rate = rate / 100;
    synth.speak(utterance);
});

EM_JS(void, WebStopSpeech, (), {
    if (window.speechSynthesis) window.speechSynthesis.cancel();
});

EM_JS(int, WebSpeechPresent, (),
      { return window.speechSynthesis && window.SpeechSynthesisUtterance ? 1 : 0; });

namespace torivela::web {

void WebSpeech::Say(const std::string& utf8, const std::string& language, int32_t ratePercent,
                    bool interrupt) {
    // The rate crosses as a percentage and is divided on the JavaScript side, so 150 plays at 1.5.
    WebSpeak(utf8.c_str(), language.c_str(), ratePercent, interrupt ? 1 : 0);
}

void WebSpeech::Stop() {
    WebStopSpeech();
}

std::string WebSpeech::Unavailable() const {
    return WebSpeechPresent() ? std::string() : std::string("this browser has no speech synthesis");
}

} // namespace torivela::web
