// The command table and the forwarding engine.
#include "script/ScriptCommands.h"

#include <algorithm>
#include <array>

namespace torivela {

namespace {
using C = ScriptCommand;
// The codes have gaps (7 is followed by 11, 11 by 16), so a row's position is not its code and
// lookups must search. The array size is fixed at 16 and has to change along with the rows.
constexpr std::array<ScriptCommandInfo, 16> CommandRows = {{
    {C::StartStage, "stage", "n", "start a stage; wait until it is over"},
    {C::ReturnToTitle, "title", "", "return to the title scene"},
    {C::Wait, "wait", "", "wait 256 frames"},
    {C::FadeIn, "fadein", "nn", "fade the screen in (style 0-4, speed)"},
    {C::FadeOut, "fadeout", "nn", "fade the screen out (style 0-4, speed)"},
    {C::PictureFade, "picture", "t-n", "fade to a picture (name, unused, speed)"},
    {C::ShowBackground, "background", "t", "show a background picture"},
    {C::RemoveBackground, "background off", "", "remove the background picture"},
    {C::Message, "say", "tt", "show dialogue (speaker, text); wait for the reader"},
    {C::OpenWindow, "window open", "", "open the dialogue window"},
    {C::CloseWindow, "window close", "", "close the dialogue window and wait"},
    {C::ShowCutIn, "cutin", "tt", "show a cut-in of two animations"},
    {C::DismissCutIn, "cutin off", "", "dismiss the cut-in and wait"},
    {C::PlayMusic, "music", "n", "play a music track (0 event, 1 battle)"},
    {C::StopMusic, "music stop", "", "stop the music"},
    {C::PlaySound, "sound", "", "play the item sound"},
}};
} // namespace

std::span<const ScriptCommandInfo> ScriptCommandTable() {
    return CommandRows;
}

// The returned pointer refers into the constant table, so it stays valid for the whole run and
// must not be freed.
const ScriptCommandInfo* FindScriptCommand(int32_t code) {
    auto it = std::find_if(CommandRows.begin(), CommandRows.end(),
                           [code](const ScriptCommandInfo& c) { return int32_t(c.code) == code; });
    return it == CommandRows.end() ? nullptr : &*it;
}

// Without a target the command yields 0. The target is not owned, so it must outlive its use here
// or be cleared first. The arguments passed on refer to the engine's own table rather than a copy.
int32_t StoryScriptEngine::OnCommand(int32_t code) {
    return commandTarget ? commandTarget->Command(code, Arguments()) : 0;
}

} // namespace torivela
