// The autoplay bot's choices, frame by frame.
#include "app/AutoplayBot.h"

#include "battle/BattleState.h"
#include "battle/Bomb.h"
#include "battle/Character.h"
#include "dialogue/TalkWindow.h"
#include "framework/DialogueSlots.h"
#include "framework/GameServices.h"
#include "framework/ObjectManager.h"
#include "framework/Scene.h"
#include "game/StageScene.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace torivela {

namespace {

constexpr int Left = 0, Right = 1, Middle = 2;
// Bombs coming down closer than this (pixels) are run away from: they hit
// within 64 pixels and push within 128.
constexpr double DangerRadius = 100;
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

    // Where each bomb a person sees will come down: its shadow moves on
    // along its course while the bomb falls. Keep clear of those points.
    std::vector<std::pair<double, double>> landings;
    for (int layer = 0; layer < LayerCount && services.objects; ++layer) {
        auto& list = services.objects->Layer(layer);
        for (GameObject* o = list.First(); o; o = list.Next()) {
            if (!dynamic_cast<Bomb*>(o)) continue;
            // Frames until it touches the ground: z + v t - 16 t^2 = 0.
            const double v = o->aux2, z = o->z;
            const double t = z <= 0 ? 0 : (v + std::sqrt(v * v + 64 * z)) / 32;
            const double step = o->speed / 256.0;
            const double angle = o->angle * 2 * 3.14159265358979 / 256;
            landings.push_back({o->x / 256.0 + std::cos(angle) * step * t,
                                o->y / 256.0 + std::sin(angle) * step * t});
        }
    }
    const auto clearance = [&](double px, double py) {
        double nearest = 1e9;
        for (const auto& [lx, ly] : landings)
            nearest = std::min(nearest, std::hypot(px - lx, py - ly));
        return nearest;
    };
    const double here = clearance(me->x / 256.0, me->y / 256.0);
    if (here < DangerRadius) {
        // Run toward the open direction that leaves the most room.
        double bestRoom = -1, bestX = mx, bestY = my;
        for (int i = 0; i < 16; ++i) {
            const double a = i * 3.14159265358979 / 8;
            const double px = me->x / 256.0 + std::cos(a) * 70, py = me->y / 256.0 + std::sin(a) * 70;
            if (px < 16 || px > 624 || py < 16 || py > 464) continue;
            const double room = clearance(px, py);
            if (room > bestRoom) {
                bestRoom = room;
                bestX = mx + std::cos(a) * 120;
                bestY = my + std::sin(a) * 120;
            }
        }
        MoveTo(static_cast<int32_t>(bestX), static_cast<int32_t>(bestY));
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
