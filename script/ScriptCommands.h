// The command set of the story script: the table of command codes with their
// arguments, the interface of the object that carries commands out, and the
// engine that forwards every command to that object.
#pragma once

#include "script/ScriptArguments.h"
#include "script/ScriptEngine.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace torivela {

enum class ScriptCommand : int32_t {
    StartStage = 0,
    ReturnToTitle = 1,
    Wait = 2,
    FadeIn = 3,
    FadeOut = 4,
    PictureFade = 5,
    ShowBackground = 6,
    RemoveBackground = 7,
    Message = 11,
    OpenWindow = 16,
    CloseWindow = 17,
    ShowCutIn = 18,
    DismissCutIn = 19,
    PlayMusic = 22,
    StopMusic = 23,
    PlaySound = 24,
};

// One command: its code, the words that name it in script source and
// listings, and its argument slots in order: 'n' a number, 't' a text,
// '-' a slot the command does not read.
struct ScriptCommandInfo {
    ScriptCommand code;
    std::string_view name;
    std::string_view arguments;
    std::string_view summary;
};

// Every command that does something, ordered by code. Other codes do nothing.
std::span<const ScriptCommandInfo> ScriptCommandTable();
// The table row of `code`, or null for a code that does nothing.
const ScriptCommandInfo* FindScriptCommand(int32_t code);

// Carries out commands (the stage scene). Returns the value pushed back.
class ScriptCommandTarget {
public:
    virtual ~ScriptCommandTarget() = default;
    virtual int32_t Command(int32_t code, const ScriptArguments& arguments) = 0;
};

// The game's engine: hands every command to its command target.
class StoryScriptEngine : public ScriptEngine {
public:
    void SetCommandTarget(ScriptCommandTarget* target) { commandTarget = target; }
    ScriptCommandTarget* CommandTarget() const { return commandTarget; }
    int32_t OnCommand(int32_t code) override;

private:
    ScriptCommandTarget* commandTarget = nullptr;
};

} // namespace torivela
