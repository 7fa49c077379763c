// Writing the state dump.
#include "app/StateDump.h"

#include "app/GameApp.h"
#include "battle/BattleState.h"
#include "battle/Character.h"
#include "core/Random.h"
#include "framework/DialogueHistory.h"
#include "framework/GameServices.h"
#include "framework/HighScore.h"
#include "framework/ObjectManager.h"
#include "framework/Scene.h"
#include "game/StageScene.h"
#include "script/ScriptRunState.h"

#include <fstream>
#include <sstream>

namespace torivela {

std::string StateJson(const GameApp& app) {
    std::ostringstream out;
    out << "{\n";
    out << "  \"frame\": " << app.LogicFrames() << ",\n";
    out << "  \"drawnFrames\": " << app.DrawnFrames() << ",\n";
    // Frames that ran their logic without being drawn: 100 logic frames with 90 drawn give 10.
    out << "  \"logicOnlyFrames\": " << app.LogicFrames() - app.DrawnFrames() << ",\n";
    out << "  \"seed\": " << app.Seed() << ",\n";
    out << "  \"randomState\": " << RandomState() << ",\n";
    out << "  \"scene\": " << app.FrameScene() << ",\n";
    out << "  \"language\": \"" << app.ShownLanguage() << "\",\n";
    out << "  \"options\": {\"open\": " << (app.Panel().IsOpen() ? "true" : "false") << "},\n";
    out << "  \"history\": {\"open\": " << (app.History().IsOpen() ? "true" : "false")
        << ", \"pages\": " << StoryHistory().Size() << "},\n";
    out << "  \"pausedFrames\": " << app.PausedFrames() << ",\n";
    const StageScene* stage = StageScene::Current();
    out << "  \"scriptRunState\": " << static_cast<int32_t>(scriptRunState) << ",\n";
    // There may be no current stage scene, and the state is then written as 0, so a 0 alone does
    // not tell that a stage is running.
    out << "  \"stageState\": " << (stage ? stage->State() : 0) << ",\n";
    out << "  \"stage\": " << currentStageNumber << ",\n";
    out << "  \"stagesCleared\": " << stagesCleared << ",\n";
    out << "  \"score\": " << battle.score << ",\n";
    out << "  \"highScore\": " << HighScore << ",\n";
    // Writes one object with no comma or newline around it, so the same code serves the single
    // player and the elements of the enemy list.
    const auto character = [&](const Character* c) {
        out << "{\"kind\": " << c->kind << ", \"hp\": " << c->hp << ", \"state\": " << c->state
            << ", \"x\": " << c->x << ", \"y\": " << c->y << "}";
    };
    out << "  \"player\": ";
    if (battle.player)
        character(battle.player);
    else
        out << "null";
    out << ",\n  \"enemies\": [";
    bool first = true;
    // Next takes no argument, so the list itself holds the place of the walk; a second walk
    // started inside this loop would disturb it.
    for (Character* c = battle.characters.First(); c; c = battle.characters.Next()) {
        // The player can be in the same list and has been written above.
        if (c == battle.player) continue;
        // The separator depends on what was written, not on the position in the list, since a
        // skipped player must not leave a leading comma.
        out << (first ? "" : ", ");
        character(c);
        first = false;
    }
    out << "],\n";
    out << "  \"objectsPerLayer\": [";
    for (int n = 0; n < LayerCount; ++n) {
        // Without an object manager each layer counts 0, so the array has LayerCount entries
        // either way.
        out << (n ? ", " : "") << (services.objects ? services.objects->LayerCount(n) : 0);
    }
    out << "]\n";
    // The browser build's torivela_state_json finds the last brace and inserts its own member
    // before the newline ahead of it, so the text must keep ending in a newline, the brace and a
    // newline.
    out << "}\n";
    return out.str();
}

bool WriteStateDump(const std::string& json, const std::string& path) {
    std::ofstream file(path, std::ios::trunc);
    file << json;
    // A file that could not be opened leaves the stream failed, and the result is false.
    return static_cast<bool>(file);
}

} // namespace torivela
