// The stage scene: runs the story script, carries out its commands, and plays
// the battles it starts through announcing, playing, game over and clear.
#pragma once

#include "core/PtrList.h"
#include "framework/Scene.h"
#include "script/ScriptCommands.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace torivela {

class Animation;
class Character;
class FontFile;

enum StageState : int32_t {
    StageIdle = 0,
    StageAnnouncing = 1,
    StagePlaying = 2,
    StageGameOver = 3,
    StageClear = 4,
};

// Aim assist: a throw goes to the opponent drawn nearest the pointer when one
// is within this many pixels of it.
inline constexpr int32_t AimAssistRadius = 48;
struct AimPoint {
    int32_t x, y;
};
// The index of the point nearest (x, y) no farther than `radius`, or none.
std::optional<size_t> NearestWithin(const std::vector<AimPoint>& points, int32_t x, int32_t y,
                                    int32_t radius);

// The stage number of the last stage started, for the state dump; -1 before any.
extern int32_t currentStageNumber;
// Stages cleared since start-up.
extern int32_t stagesCleared;

class StageScene : public Scene, public ScriptCommandTarget {
public:
    static constexpr const char* ScriptName = "Torivela.bin";
    static constexpr int32_t ReadyFrame = 96;
    static constexpr int32_t GoFrame = 192;
    static constexpr int32_t GameOverFrames = 256;
    static constexpr int32_t ClearFrames = 128;
    static constexpr int32_t WaitCommandFrames = 256;

    StageScene();
    ~StageScene() override;

    void Update() override;
    void Draw() override;
    int32_t Command(int32_t code, const ScriptArguments& arguments) override;

    // Builds stage `number`: the field, the player, the enemies, the HUD and
    // the announcement, behind a fade-in.
    void StartStage(int32_t number);

    int32_t State() const { return stageState; }
    int32_t Timer() const { return stageTimer; }
    int32_t WaitFrames() const { return waitFrames; }
    Character* Player() const { return player; }
    PtrList<Character>& Enemies() { return enemies; }
    // Hold-free play: the speed a click set going (0: none).
    int32_t ToggledSpeed() const { return toggledSpeed; }

    static StageScene* Current();

private:
    void PumpScript();
    void StageFlow();
    void PlayerControl();
    void CheckGameOver();
    void CheckStageClear();
    void EndSequence();
    void Announce(const char* text, int32_t holdTime);

    int32_t stageTimer = 0;
    int32_t stageState = StageIdle;
    int32_t waitFrames = 0;
    int32_t toggledSpeed = 0;
    Character* player = nullptr; // owned by the object manager
    PtrList<Character> enemies;  // the stage's enemies; owned by the object manager
    std::array<Animation*, 7> preloaded{};
    FontFile* dialogueFont = nullptr;
};

} // namespace torivela
