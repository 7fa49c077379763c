// The story engine hands commands to its target, and the run loop runs the
// script through commands until one of them makes it wait.
#include "ScriptBytecode.h"

#include "script/ScriptCommands.h"
#include "script/ScriptRunState.h"

#include <gtest/gtest.h>

namespace torivela::test {
namespace {

// Acts like the stage scene for the run state: dialogue makes the script wait.
class WaitingTarget : public ScriptCommandTarget {
public:
    explicit WaitingTarget(ScriptRunState& state) : state(state) {}
    int32_t Command(int32_t code, const ScriptArguments& arguments) override {
        codes.push_back(code);
        if (code == int32_t(ScriptCommand::Message)) {
            texts.emplace_back(arguments.Text(1));
            state = ScriptRunState::WaitPage;
        }
        return 7;
    }
    ScriptRunState& state;
    std::vector<int32_t> codes;
    std::vector<std::string> texts;
};

TEST(ScriptRunLoop, RunsThroughCommandsUntilOneWaitsThenGoesIdleAtTheEnd) {
    ScriptRunState state = ScriptRunState::Run;
    WaitingTarget target(state);
    StoryScriptEngine engine;
    engine.SetCommandTarget(&target);
    Bytecode code;
    code.Cmd(16, 0).Cmd(22, 0).Cmd(24, 0).Str("").Str("one").Cmd(11, 2);
    code.Cmd(23, 0).Str("").Str("two").Cmd(11, 2).Cmd(17, 0).Op(OpEnd);
    ASSERT_TRUE(engine.LoadInitialFromBytes(ProgramFile(code.bytes), "story.bin"));

    RunScriptUntilWait(engine, state); // one frame: up to the first page
    EXPECT_EQ(state, ScriptRunState::WaitPage);
    EXPECT_EQ(target.codes, (std::vector<int32_t>{16, 22, 24, 11}));
    EXPECT_EQ(target.texts, std::vector<std::string>{"one"});

    RunScriptUntilWait(engine, state); // still waiting: nothing runs
    EXPECT_EQ(target.codes.size(), 4u);

    state = ScriptRunState::Run; // the page was read
    RunScriptUntilWait(engine, state);
    EXPECT_EQ(target.texts.back(), "two");
    state = ScriptRunState::Run;
    RunScriptUntilWait(engine, state);
    EXPECT_EQ(state, ScriptRunState::Idle);
    EXPECT_EQ(target.codes.back(), 17);
    // The target's result was pushed for each command and never cleared.
    EXPECT_EQ(engine.Current()->valueStack.Count(), 7);
}

TEST(ScriptCommandTable, DescribesEveryCommandThatActs) {
    for (int32_t code = -5; code < 30; ++code) {
        const bool acts = (code >= 0 && code <= 7) || code == 11 || (code >= 16 && code <= 19) ||
                          (code >= 22 && code <= 24);
        const ScriptCommandInfo* info = FindScriptCommand(code);
        EXPECT_EQ(info != nullptr, acts) << code;
        if (info) {
            EXPECT_EQ(int32_t(info->code), code);
        }
    }
}

} // namespace
} // namespace torivela::test
