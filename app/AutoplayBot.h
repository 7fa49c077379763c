// The autoplay bot: plays through the mouse, as a person at the screen
// would, from what is on the screen: picks a title menu item, reads the
// dialogue by clicking through its pages, and fights the battles.
#pragma once

#include "platform/headless/HeadlessInput.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace torivela {

class Character;

class AutoplayBot {
public:
    AutoplayBot(HeadlessInput& input, int32_t menuItem, uint32_t seed);

    // Sets this frame's mouse; called once per frame after the input is latched.
    void Frame();

private:
    void OnTitle();
    void OnDialogue();
    void OnBattle();
    void MoveTo(int32_t x, int32_t y);
    // Holds `button` down for this frame only.
    void Click(int button);
    uint32_t Draw();
    // Pixels per frame a character moved since the last battle frame.
    std::pair<double, double> Velocity(const Character* c) const;
    void RememberPositions();

    struct Sighting {
        const Character* who;
        int32_t x, y;
    };
    std::vector<Sighting> lastSeen;

    HeadlessInput& input;
    int32_t menuItem;
    uint32_t randomState;
    int64_t frame = 0;
    int32_t throwCooldown = 0;
    // A person picks the menu item once, and again only to retry after a
    // game over; after the story's end the bot stays on the title.
    bool started = false;
    bool lostLastGame = false;
};

} // namespace torivela
