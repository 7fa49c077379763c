// The shared script run state and the script's share of the frame's run loop.
#include "script/ScriptRunState.h"

#include "script/ScriptEngine.h"

namespace torivela {

ScriptRunState scriptRunState = ScriptRunState::Idle;

void RunScriptUntilWait(ScriptEngine& engine, ScriptRunState& state) {
    while (state == ScriptRunState::Run) {
        if (engine.Run() == 0) {
            state = ScriptRunState::Idle;
            return;
        }
    }
}

} // namespace torivela
