// The autoplay bot's choices, frame by frame.
#include "app/AutoplayBot.h"

#include "app/GameServices.h"
#include "battle/BattleState.h"
#include "battle/Bomb.h"
#include "battle/Character.h"
#include "game/DialogueSlots.h"
#include "game/ObjectManager.h"
#include "game/Scene.h"
#include "game/StageScene.h"
#include "game/TalkWindow.h"

#include <climits>
#include <cmath>

namespace torivela {

namespace {

constexpr int Left = 0, Right = 1, Middle = 2;
// Bombs closer than this (pixels) are stepped away from.
constexpr int32_t DangerRadius = 90;
// Opponents within this distance (pixels) get bombs; farther ones are walked to.
constexpr int32_t ThrowRange = 220;
// Closer than this the bomb would hit the thrower too: back off first.
constexpr int32_t TooClose = 80;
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

std::pair<double, double> AutoplayBot::Velocity(const Character* c) const {
    for (const Sighting& seen : lastSeen)
        if (seen.who == c) return {(c->screenX - seen.x) * 1.0, (c->screenY - seen.y) * 1.0};
    return {0.0, 0.0};
}

void AutoplayBot::RememberPositions() {
    lastSeen.clear();
    for (Character* c = battle.characters.First(); c; c = battle.characters.Next())
        lastSeen.push_back({c, c->screenX, c->screenY});
}

void AutoplayBot::OnBattle() {
    input.mouse.buttons = {false, false, false};
    struct Remember {
        AutoplayBot& bot;
        ~Remember() { bot.RememberPositions(); }
    } remember{*this};
    const Character* me = battle.player;
    if (!me || me->state == Character::Dead) return;
    const int32_t mx = me->screenX, my = me->screenY;

    // Bombs a person sees flying or lying near the character: step away.
    int32_t awayX = 0, awayY = 0;
    bool danger = false;
    for (int layer = 0; layer < LayerCount && services.objects; ++layer) {
        auto& list = services.objects->Layer(layer);
        for (GameObject* o = list.First(); o; o = list.Next()) {
            if (!dynamic_cast<Bomb*>(o)) continue;
            const int32_t dx = mx - o->screenX, dy = my - o->screenY;
            if (dx * dx + dy * dy < DangerRadius * DangerRadius) {
                awayX += dx;
                awayY += dy;
                danger = true;
            }
        }
    }
    if (danger) {
        if (awayX == 0 && awayY == 0) awayX = 1;
        const double length = std::sqrt(double(awayX) * awayX + double(awayY) * awayY);
        MoveTo(mx + static_cast<int32_t>(awayX / length * 120), my + static_cast<int32_t>(awayY / length * 120));
        input.mouse.buttons[Middle] = true; // run
        return;
    }

    // The opponent a person would go for: near, and better still standing still.
    const Character* target = nullptr;
    int64_t best = INT64_MAX, bestDistance = 0;
    for (Character* c = battle.characters.First(); c; c = battle.characters.Next()) {
        if (c == me || c->state == Character::Dead) continue;
        const int64_t dx = c->screenX - mx, dy = c->screenY - my;
        const int64_t d = dx * dx + dy * dy;
        const auto [vx, vy] = Velocity(c);
        const int64_t score = d + 4000 * (vx * vx + vy * vy);
        if (score < best) {
            best = score;
            bestDistance = d;
            target = c;
        }
    }
    if (!target) return;
    if (throwCooldown > 0) --throwCooldown;
    if (bestDistance < TooClose * TooClose) {
        MoveTo(2 * mx - target->screenX, 2 * my - target->screenY);
        input.mouse.buttons[Middle] = true;
        return;
    }
    if (bestDistance > ThrowRange * ThrowRange) {
        MoveTo(target->screenX, target->screenY);
        input.mouse.buttons[Left] = true; // walk toward it
        return;
    }
    if (throwCooldown == 0 && me->state == Character::Idle) {
        // Aim where the opponent will be when the bomb comes down: it leaves
        // the hand 8 frames after the click and flies about 64 frames plus
        // one for every 16 pixels; then some human error.
        const auto [vx, vy] = Velocity(target);
        const double lead = 8 + 64 + std::sqrt(static_cast<double>(bestDistance)) / 16;
        MoveTo(target->screenX + static_cast<int32_t>(vx * lead) + static_cast<int32_t>(Draw() % 17) - 8,
               target->screenY + static_cast<int32_t>(vy * lead) + static_cast<int32_t>(Draw() % 17) - 8);
        input.mouse.buttons[Right] = true;
        throwCooldown = 30 + static_cast<int32_t>(Draw() % 30);
    }
}

} // namespace torivela
