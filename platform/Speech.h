// The voice a backend gives the game for reading aloud: it says UTF-8 text in
// a language at a rate, and stops. Nothing the game logic reads comes back
// from it, so speaking never changes a frame of the game.
#pragma once

#include <cstdint>
#include <string>

namespace torivela {

class SpeechOutput {
public:
    virtual ~SpeechOutput() = default;
    // Starts saying `utf8` in `language` ("en", "ja") at `ratePercent` of the
    // voice's usual rate (100). With `interrupt` whatever was being said stops
    // first; otherwise the text follows what is being said.
    virtual void Say(const std::string& utf8, const std::string& language, int32_t ratePercent,
                     bool interrupt) = 0;
    // Stops everything being said or waiting to be said.
    virtual void Stop() = 0;
    // Called once a frame on the game's thread.
    virtual void Pump() {}
    // Empty when the voice can speak; otherwise why it cannot.
    virtual std::string Unavailable() const { return {}; }
};

} // namespace torivela
