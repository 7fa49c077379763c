// Plays the autoplay bot's battles as a player of the hold-free options does:
// where the bot holds the left (middle) button to walk (run), a click starts
// the walk (run) and a click stops it when "toggle walk" ("toggle run") is on,
// judged by what the game has going; with the keyboard pointer on, the bot's
// right-button throw becomes a press of the throw key.
#pragma once

#include "framework/Settings.h"
#include "platform/headless/HeadlessInput.h"

#include <array>

namespace torivela {

class HoldFreeBotDriver {
public:
    // True when any of the settings changes how the bot's hand plays.
    static bool Needed(const Settings& settings) {
        return settings.toggleWalk || settings.toggleRun || settings.keyboardPointer;
    }
    // Turns the buttons the bot set this frame into clicks and keys.
    void Frame(HeadlessInput& input, const Settings& settings);

private:
    std::array<bool, 3> sentDown{}; // the buttons this driver pressed last frame
};

} // namespace torivela
