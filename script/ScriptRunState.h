// The shared run/wait state of the story script and the part of the per-frame
// run loop that belongs to the script: running until a command makes it wait.
#pragma once

#include <cstdint>

namespace torivela {

class ScriptEngine;

enum class ScriptRunState : int32_t {
    Idle = 0,           // ended or never started
    Run = 1,            // run the script this frame
    WaitTransition = 2, // until the screen transition has ended
    WaitPage = 3,       // until the player acknowledges a page of dialogue
    WaitStage = 4,      // until the stage started by command 0 is over
    WaitWindowClose = 5,
    WaitCutIn = 6,
    WaitFrames = 7, // until the stage scene's frame countdown reaches 0
};

// The one run state shared by the stage scene, the commands and the objects
// that end a wait.
extern ScriptRunState scriptRunState;

// While the state is Run: calls Run for as long as it returns 1 and the state
// stays Run; when Run returns 0 the state becomes Idle.
void RunScriptUntilWait(ScriptEngine& engine, ScriptRunState& state = scriptRunState);

} // namespace torivela
