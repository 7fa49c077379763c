// The autoplay bot's choices, frame by frame.
#include "app/AutoplayBot.h"

#include "game/DialogueSlots.h"
#include "game/Scene.h"
#include "game/StageScene.h"
#include "game/TalkWindow.h"

namespace torivela {

namespace {

constexpr int Left = 0, Right = 1;
// The centre of the dialogue window, clear of its close button.
constexpr int32_t PageX = 320, PageY = 380;

} // namespace

AutoplayBot::AutoplayBot(HeadlessInput& input, int32_t menuItem, uint32_t seed)
    : input(input), menuItem(menuItem), randomState(seed * 2654435761u + 1) {}

uint32_t AutoplayBot::Draw() {
    // Its own generator: the bot must not change the game's random draws.
    randomState = randomState * 1103515245u + 12345u;
    return randomState >> 8;
}

void AutoplayBot::MoveTo(int32_t x, int32_t y) {
    input.mouse.x = x < 0 ? 0 : x > 639 ? 639 : x;
    input.mouse.y = y < 0 ? 0 : y > 479 ? 479 : y;
}

void AutoplayBot::Click(int button) {
    input.mouse.buttons[static_cast<size_t>(button)] = true;
}

void AutoplayBot::Frame() {
    ++frame;
    if (currentScene == SceneTitle) {
        OnTitle();
    } else if (currentScene == SceneStage) {
        started = true;
        if (const StageScene* stage = StageScene::Current(); stage && stage->State() == StageGameOver)
            lostLastGame = true;
        else if (stage && stage->State() != StageIdle)
            lostLastGame = false;
        if (talkWindow) {
            OnDialogue();
        } else {
            OnBattle();
        }
    } else {
        input.mouse.buttons = {false, false, false};
    }
}

void AutoplayBot::OnTitle() {
    input.mouse.buttons = {false, false, false};
    if (started && !lostLastGame) {
        MoveTo(600, 40);
        return;
    }
    MoveTo(320, 330 + 40 * menuItem);
    // A click every few frames: the menu ignores clicks while it fades in.
    if (frame % 8 == 0) Click(Left);
}

void AutoplayBot::OnDialogue() {
    MoveTo(PageX, PageY);
    input.mouse.buttons = {false, false, false};
    // Reading takes a moment; then the page is acknowledged.
    if (frame % 12 == 0) Click(Left);
}

void AutoplayBot::OnBattle() {
    input.mouse.buttons = {false, false, false};
}

} // namespace torivela
