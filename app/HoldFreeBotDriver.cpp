// A click is a press after a frame with the button up, so a click waits a
// frame when the button was just down.
#include "app/HoldFreeBotDriver.h"

#include "battle/Character.h"
#include "framework/Controls.h"
#include "framework/DialogueSlots.h"
#include "framework/Scene.h"
#include "game/StageScene.h"

namespace torivela {

void HoldFreeBotDriver::Frame(HeadlessInput& input, const Settings& settings) {
    auto& buttons = input.mouse.buttons;
    const StageScene* stage = currentScene == SceneStage ? StageScene::Current() : nullptr;
    if (!stage || talkWindow) {
        sentDown = {buttons[0], buttons[1], buttons[2]};
        return;
    }
    if (settings.keyboardPointer && buttons[1]) {
        buttons[1] = false;
        input.keys[settings.keyBindings[static_cast<size_t>(KeyAction::Throw)]] = 0x80;
    }
    // What the bot's holds ask for, and which buttons click instead of hold.
    const bool toggles[3] = {settings.toggleWalk, false, settings.toggleRun};
    const int32_t wanted = buttons[2] ? Character::RunSpeed : buttons[0] ? Character::WalkSpeed : 0;
    const int32_t going = stage->ToggledSpeed();
    int clickButton = -1;
    if (wanted == Character::RunSpeed && toggles[2] && going != wanted)
        clickButton = 2;
    else if (wanted == Character::WalkSpeed && toggles[0] && going != wanted)
        clickButton = 0;
    else if (wanted == 0 && going == Character::WalkSpeed)
        clickButton = 0;
    else if (wanted == 0 && going == Character::RunSpeed)
        clickButton = 2;
    for (size_t b : {size_t{0}, size_t{2}}) {
        if (!toggles[b]) continue;
        buttons[b] = static_cast<int>(b) == clickButton && !sentDown[b];
    }
    sentDown = {buttons[0], buttons[1], buttons[2]};
}

} // namespace torivela
