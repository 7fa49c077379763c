// Building a stage from its number, and turning the mouse into the player's
// orders.
#include "game/StageScene.h"

#include "battle/BattleField.h"
#include "battle/Character.h"
#include "battle/Hud.h"
#include "core/MathTables.h"
#include "core/Random.h"
#include "framework/DialogueSlots.h"
#include "framework/GameServices.h"
#include "framework/InputSnapshot.h"
#include "framework/ObjectManager.h"
#include "framework/Settings.h"
#include "game/ScreenTransitions.h"
#include "input/InputSystem.h"

#include <array>
#include <cstdio>

namespace torivela {

namespace {

constexpr int32_t LineUpWidth = 10;
// The enemy kinds of stages 0 to 4, each row ended by -1.
constexpr std::array<std::array<int32_t, LineUpWidth>, 5> LineUps = {{
    {1, -1},
    {2, 11, 12, -1},
    {3, 11, 12, 13, -1},
    {4, 11, 12, 13, 14, -1},
    {1, 2, 3, 4, 5, 11, 12, 13, 14, -1},
}};

} // namespace

void StageScene::StartStage(int32_t number) {
    currentStageNumber = number;
    ObjectManager* objects = services.objects.get();
    // One parameter block, filled step by step: each class reads its own fields.
    SpawnParams params;
    params.kind = number;
    if (objects) objects->Add(new BattleField, &params);

    params.kind = 0;
    params.value = 1;
    params.x = 320 * 256;
    params.y = 240 * 256;
    player = objects ? static_cast<Character*>(objects->Add(new Character, &params)) : nullptr;

    enemies.Clear();
    const auto spawnEnemy = [&](int32_t kind) {
        params.kind = kind;
        params.value = 0;
        params.x = DrawRandom() % 640 * 256;
        params.y = DrawRandom() % 480 * 256;
        if (objects)
            enemies.PushBack(static_cast<Character*>(objects->Add(new Character, &params)));
    };
    if (number < 0) {
        // A script's negative stage number has no line-up: an empty field.
    } else if (number < 5) {
        for (int32_t kind : LineUps[static_cast<size_t>(number)]) {
            if (kind == -1) break;
            spawnEnemy(kind);
        }
    } else {
        for (int32_t i = 0; i < number - 4; ++i)
            spawnEnemy(i % 14 + 1);
    }

    FadeIn(0, 8);
    toggledSpeed = 0;
    stageTimer = 0;
    stageState = StageAnnouncing;
    if (objects) objects->Add(new Hud, &params);
    char text[32];
    std::snprintf(text, sizeof text, "STAGE %d", number < 5 ? number + 1 : number - 4);
    Announce(text, 32);
}

std::optional<size_t> NearestWithin(const std::vector<AimPoint>& points, int32_t x, int32_t y,
                                    int32_t radius) {
    std::optional<size_t> nearest;
    int64_t best = int64_t{radius} * radius;
    for (size_t i = 0; i < points.size(); ++i) {
        const int64_t dx = int64_t{points[i].x} - x, dy = int64_t{points[i].y} - y;
        if (dx * dx + dy * dy <= best) {
            best = dx * dx + dy * dy;
            nearest = i;
        }
    }
    return nearest;
}

void StageScene::PlayerControl() {
    if (stageState == StageIdle || !player) {
        toggledSpeed = 0;
        return;
    }
    const Settings& settings = LiveSettings();
    // Hold-free play: a click of the left (middle) button starts walking
    // (running) toward the pointer, the next click of it stops. A click on a
    // dialogue page is the page's.
    if ((toggledSpeed == Character::WalkSpeed && !settings.toggleWalk) ||
        (toggledSpeed == Character::RunSpeed && !settings.toggleRun))
        toggledSpeed = 0; // the option was turned off meanwhile
    if (!talkWindow) {
        const auto clicked = [](size_t b) { return inputSnapshot.mouseButton[b] & MousePressed; };
        if (settings.toggleWalk && clicked(0))
            toggledSpeed = toggledSpeed == Character::WalkSpeed ? 0 : Character::WalkSpeed;
        if (settings.toggleRun && clicked(2))
            toggledSpeed = toggledSpeed == Character::RunSpeed ? 0 : Character::RunSpeed;
    }
    Character& p = *player;
    if (p.state == Character::Idle || p.state == Character::Throwing) {
        const uint8_t left = settings.toggleWalk ? 0 : inputSnapshot.mouseButton[0];
        const uint8_t middle = settings.toggleRun ? 0 : inputSnapshot.mouseButton[2];
        const int32_t toCursor =
            AngleOf(inputSnapshot.mouseX - p.screenX, inputSnapshot.mouseY - p.screenY);
        if (left) {
            p.targetAngle = toCursor;
            p.targetSpeed = (left & MouseDoubleClick) ? Character::RunSpeed : Character::WalkSpeed;
        } else if (middle) {
            p.targetAngle = toCursor;
            p.targetSpeed = Character::RunSpeed;
        } else if (toggledSpeed) {
            p.targetAngle = toCursor;
            p.targetSpeed = toggledSpeed;
        } else {
            p.targetSpeed = 0;
        }
    }
    if (p.state == Character::Idle && (inputSnapshot.mouseButton[1] & MousePressed)) {
        int32_t tx = inputSnapshot.mouseX * 256, ty = inputSnapshot.mouseY * 256;
        if (settings.aimAssist) {
            // The opponent as drawn nearest the pointer; the bomb goes to
            // where it stands.
            std::vector<AimPoint> seen;
            std::vector<const Character*> who;
            for (Character* c = enemies.First(); c; c = enemies.Next()) {
                if (c->state == Character::Dead) continue;
                seen.push_back({c->screenX, c->screenY});
                who.push_back(c);
            }
            if (const auto nearest = NearestWithin(seen, inputSnapshot.mouseX, inputSnapshot.mouseY,
                                                   AimAssistRadius)) {
                tx = who[*nearest]->x;
                ty = who[*nearest]->y;
            }
        }
        p.Throw(tx, ty);
    }
}

} // namespace torivela
