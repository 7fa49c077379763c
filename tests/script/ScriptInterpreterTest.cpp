// The interpreter: arithmetic, references, jumps, calls, commands, CALLFILE
// nesting and the defined results of out-of-range operands.
#include "ScriptBytecode.h"

#include <gtest/gtest.h>

#include <limits>

namespace torivela::test {
namespace {

// Builds small byte programs with Bytecode, wraps them with ProgramFile, loads them into a
// RecordingEngine and compares the recorded commands, traces and stack with fixed values. A value
// inside a program becomes visible when a command takes it as an argument, so many tests read
// engine.commands. Evaluate packs that round trip into one call, while the later tests drive
// RunToEnd, Run or Step themselves. The current program holds the variables and the value stack;
// registers belong to the engine and outlive a load. Load has to succeed before the program is run
// or inspected, hence the ASSERT_TRUE on it.
constexpr int32_t Probe = 99; // a command code the tests use to observe values

// Runs `code` followed by a probe of the top value and END; returns the probed number.
int32_t Evaluate(Bytecode code) {
    RecordingEngine engine;
    // The program comes in by value, so appending the probe and END leaves the caller's Bytecode
    // as it was.
    code.Cmd(Probe, 1).Op(OpEnd);
    EXPECT_TRUE(engine.Load(ProgramFile(code.bytes)));
    engine.RunToEnd();
    EXPECT_EQ(engine.commands.size(), 1u);
    // EXPECT_EQ does not leave the function, so a program that stopped before its probe still
    // needs a value here; the failure is already recorded.
    return engine.commands.empty() ? 0 : engine.commands[0].arguments.at(0).number;
}

// One row of the tables below: a is pushed first and b second, so b is on top when the opcode runs
// and the result is a op b. For 7, 2, OpSub that is 7 - 2 = 5.
struct BinaryCase {
    int32_t a;
    int32_t b;
    uint16_t opcode;
    int32_t expected;
};

class BinaryInstruction : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(BinaryInstruction, PushesTheResultOfAOpB) {
    const auto& c = GetParam();
    EXPECT_EQ(Evaluate(Bytecode().Int(c.a).Int(c.b).Op(c.opcode)), c.expected)
        << OpcodeName(c.opcode) << " " << c.a << " " << c.b;
}

constexpr int32_t Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Max = std::numeric_limits<int32_t>::max();

// Results wrap to 32 bits: Max + 1 is Min, and 0x10000 * 0x10000 is 2^32, whose low 32 bits are 0.
// Division rounds toward zero and the remainder takes the sign of a: -7 is -3 * 2 + -1. Shift
// counts use their low five bits, so 33 shifts by 1 and gives 2. OpSar keeps the sign, so -1 stays
// -1 even after 31 places.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, BinaryInstruction,
    ::testing::Values(
        BinaryCase{7, 2, OpSub, 5}, BinaryCase{7, 2, OpSub2, 5}, BinaryCase{7, 2, OpDiv, 3},
        BinaryCase{7, 2, OpMod, 1}, BinaryCase{-7, 2, OpDiv, -3}, BinaryCase{-7, 2, OpMod, -1},
        BinaryCase{7, 2, OpAdd, 9}, BinaryCase{7, -3, OpMul, -21}, BinaryCase{Max, 1, OpAdd, Min},
        BinaryCase{Min, 1, OpSub, Max}, BinaryCase{0x10000, 0x10000, OpMul, 0},
        // Division by zero and the overflowing quotient give fixed values.
        BinaryCase{7, 0, OpDiv, 0}, BinaryCase{7, 0, OpMod, 0}, BinaryCase{Min, -1, OpDiv, Min},
        BinaryCase{Min, -1, OpMod, 0}, BinaryCase{1, 33, OpShl, 2}, BinaryCase{-8, 1, OpSar, -4},
        BinaryCase{-1, 31, OpSar, -1}, BinaryCase{1, 31, OpShl, Min}));

// Comparisons are signed and push exactly 1 or 0. The AND and OR opcodes, including OpAnd2 and
// OpOr2, work on bits rather than truth values: 12 is 1100 and 10 is 1010, so AND gives 1000 = 8,
// XOR 0110 = 6 and OR 1110 = 14.
INSTANTIATE_TEST_SUITE_P(ComparisonAndLogic, BinaryInstruction,
                         ::testing::Values(BinaryCase{-1, 0, OpLt, 1}, BinaryCase{0, 0, OpLt, 0},
                                           BinaryCase{0, 0, OpLe, 1}, BinaryCase{1, 0, OpLe, 0},
                                           BinaryCase{1, 0, OpGt, 1}, BinaryCase{0, 1, OpGt, 0},
                                           BinaryCase{0, 0, OpGe, 1}, BinaryCase{-1, 0, OpGe, 0},
                                           BinaryCase{4, 4, OpEq, 1}, BinaryCase{4, 5, OpEq, 0},
                                           BinaryCase{4, 5, OpNe, 1}, BinaryCase{4, 4, OpNe, 0},
                                           BinaryCase{12, 10, OpAnd, 8},
                                           BinaryCase{12, 10, OpAnd2, 8},
                                           BinaryCase{12, 10, OpXor, 6},
                                           BinaryCase{12, 10, OpOr, 14},
                                           BinaryCase{12, 10, OpOr2, 14}));

TEST(ScriptInterpreter, NotGivesOneOnlyForZero) {
    EXPECT_EQ(Evaluate(Bytecode().Int(0).Op(OpNot)), 1);
    // This is a logical NOT: a bitwise complement of -5 would be 4, not 0.
    EXPECT_EQ(Evaluate(Bytecode().Int(-5).Op(OpNot)), 0);
}

TEST(ScriptInterpreter, AssignToVariableConsumesBothValues) {
    RecordingEngine engine;
    Bytecode code;
    // The reference to variable 3 goes below the new value. The 42 underneath is a marker that
    // shows how far ASSIGN pops.
    code.Int(42).Op(OpPushVar, 3).Int(9).Op(OpAssign).Op(OpEnd);
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
    engine.RunToEnd();
    EXPECT_EQ(engine.Current()->variables[3], 9);
    // Only the marker is left, so ASSIGN pops the reference and the value and pushes no result of
    // its own.
    EXPECT_EQ(engine.Current()->valueStack.Count(), 1);
    EXPECT_EQ(engine.TopOfStack(), 42);
}

TEST(ScriptInterpreter, IncAndDecChangeVariablesAndRegisters) {
    RecordingEngine engine;
    Bytecode code;
    // The reference is pushed again for each INC. Variables start at 0, so two increments give 2.
    code.Op(OpPushVar, 1).Op(OpInc).Op(OpPushVar, 1).Op(OpInc);
    // A variable's index is the operand of its push instruction, but a register's index is popped
    // from the stack, so 7 is pushed first. The register starts at 0 and ends at -1.
    code.Int(7).Op(OpPushReg).Op(OpDec).Op(OpEnd);
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
    engine.RunToEnd();
    EXPECT_EQ(engine.Current()->variables[1], 2);
    EXPECT_EQ(engine.Register(7), -1);
    EXPECT_TRUE(engine.traces.empty());
}

TEST(ScriptInterpreter, RegistersAreComputedSharedAndSurviveLoadInitial) {
    RecordingEngine engine;
    Bytecode set;
    // Register 5 is set to 1 by the first program; its index is an ordinary stack value, so a
    // script can compute it.
    set.Int(5).Op(OpPushReg).Int(1).Op(OpAssign).Op(OpEnd);
    ASSERT_TRUE(engine.Load(ProgramFile(set.bytes)));
    engine.RunToEnd();
    EXPECT_EQ(engine.Register(5), 1);

    // A new program sees register 5: JNZ jumps over the first probe.
    Bytecode test;
    // Jump targets are byte offsets into the code. The three instructions up to JNZ take 18 bytes,
    // and the skipped push and probe take 12 more, so 30 is the push of 1. Had the load reset the
    // register, both probes would run.
    test.Int(5).Op(OpPushReg).Op(OpJnz, 30).Int(0).Cmd(Probe, 1).Int(1).Cmd(Probe, 1).Op(OpEnd);
    // Guards the hand-counted jump target: eight instructions of six bytes each make 48.
    ASSERT_EQ(test.Size(), 48u);
    ASSERT_TRUE(engine.Load(ProgramFile(test.bytes)));
    engine.RunToEnd();
    ASSERT_EQ(engine.commands.size(), 1u);
    EXPECT_EQ(engine.commands[0].arguments[0].number, 1);
}

TEST(ScriptInterpreter, ConditionalJumpsOnAStringTraceAndCountItAsMinusOne) {
    // Each opcode gets a fresh engine, so exactly one trace is expected per pass.
    for (uint16_t opcode : {OpJz, OpJnz}) {
        RecordingEngine engine;
        Bytecode code; // 0: PUSHSTR (6+2), 8: Jcc 26, 14: probe 0, 20: END, 26: probe 1
        code.Str("x").Op(opcode, 26).Int(0).Op(OpEnd).Int(1).Cmd(Probe, 1).Op(OpEnd);
        ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
        engine.RunToEnd();
        EXPECT_EQ(engine.traces, std::vector<std::string>{"Not Value\n"});
        // The string counts as -1, which is not zero: JNZ jumps to 26 and reaches the probe, while
        // JZ falls through to the END at 20.
        EXPECT_EQ(engine.commands.size(), opcode == OpJnz ? 1u : 0u) << OpcodeName(opcode);
    }
}

TEST(ScriptInterpreter, CallAndReturnUseEntriesAndTheReturnStack) {
    RecordingEngine engine;
    Bytecode code; // 0: PUSHINT 1, 6: CALL, 12: probe, 18: END; 24: sub at entry 1
    // CALL pops entry number 1, which the table maps to offset 24. The subroutine pushes 77 and
    // RET goes back to 12, the instruction after CALL. The value stack is not touched by the
    // return, so 77 is the probe's argument.
    code.Int(1).Op(OpCall).Cmd(Probe, 1).Op(OpEnd).Int(77).Op(OpRet).Op(OpRet);
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes, {ScriptMissingEntry, 24})));
    engine.RunToEnd();
    ASSERT_EQ(engine.commands.size(), 1u);
    EXPECT_EQ(engine.commands[0].arguments[0].number, 77);
}

TEST(ScriptInterpreter, RetWithEmptyReturnStackFallsThrough) {
    // With no return address RET acts as a no-op, and the push of 3 after it still runs.
    EXPECT_EQ(Evaluate(Bytecode().Op(OpRet).Int(3)), 3);
}

TEST(ScriptInterpreter, CallOfAMissingOrOutOfRangeEntryEndsTheProgram) {
    // The table has one entry and it is marked missing, so 0 hits the marker, 1 is just past the
    // table, and -1 and 1000 are far outside. The four must end alike.
    for (int32_t entry : {0, 1, -1, 1000}) {
        RecordingEngine engine;
        Bytecode code;
        code.Int(entry).Op(OpCall).Int(0).Cmd(Probe, 1).Op(OpEnd);
        ASSERT_TRUE(engine.Load(ProgramFile(code.bytes, {ScriptMissingEntry})));
        engine.RunToEnd();
        EXPECT_TRUE(engine.commands.empty()) << entry;
        // An entry of -1 marks a stopped program.
        EXPECT_EQ(engine.Current()->entry, -1);
    }
}

TEST(ScriptInterpreter, CommandFillsSlotsInPushOrderAndPushesItsResult) {
    RecordingEngine engine;
    engine.result = 55;
    Bytecode code;
    // Arguments are pushed left to right, so the deepest value lands in slot 0 and the top one in
    // the last slot.
    code.Str("a").Int(3).Cmd(11, 2).Op(OpEnd);
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
    // Run hands control back right after the command, before END is reached; only the second Run
    // below meets END and returns 0.
    EXPECT_EQ(engine.Run(), 1);
    ASSERT_EQ(engine.commands.size(), 1u);
    const auto& cmd = engine.commands[0];
    EXPECT_EQ(cmd.code, 11);
    EXPECT_EQ(cmd.arguments[0].type, ScriptString);
    // Each slot has both a number and a text whatever its type: a string reads as number -1, and
    // an integer reads as an empty text.
    EXPECT_EQ(cmd.arguments[0].number, -1);
    EXPECT_EQ(cmd.arguments[0].text, "a");
    EXPECT_EQ(cmd.arguments[1].type, ScriptInteger);
    EXPECT_EQ(cmd.arguments[1].number, 3);
    EXPECT_EQ(cmd.arguments[1].text, "");
    // Both arguments were popped and the engine's result pushed, so one value remains.
    EXPECT_EQ(engine.Current()->valueStack.Count(), 1);
    EXPECT_EQ(engine.TopOfStack(), 55);
    EXPECT_EQ(engine.Run(), 0);
}

TEST(ScriptInterpreter, CommandsBelow1024DoNotReturnFromRun) {
    RecordingEngine engine;
    Bytecode code;
    // The first three are raw opcodes below 1024, which reach the command handler as opcode -
    // 1024, a negative code. Opcode 40 arrives as -984. Only command 0, opcode 1024, makes Run
    // return, so a single Run records four commands.
    code.Op(40, 0).Op(1, 0).Op(10, 0).Cmd(0, 0).Op(OpEnd);
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
    EXPECT_EQ(engine.Run(), 1);
    ASSERT_EQ(engine.commands.size(), 4u);
    EXPECT_EQ(engine.commands[0].code, 40 - 1024);
    EXPECT_EQ(engine.commands[1].code, 1 - 1024);
    EXPECT_EQ(engine.commands[2].code, 10 - 1024);
    EXPECT_EQ(engine.commands[3].code, 0);
}

TEST(ScriptInterpreter, StepResults) {
    RecordingEngine engine;
    Bytecode code;
    code.Op(OpNop).Int(1).Cmd(5, 1).Op(OpEnd);
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
    EXPECT_EQ(engine.Step(), 0);
    EXPECT_EQ(engine.Step(), OpPushInt);
    // Step reports the opcode it ran, not the command code: command 5 is 1024 + 5 = 1029.
    EXPECT_EQ(engine.Step(), 1029);
    EXPECT_EQ(engine.Step(), ScriptStepEnd);
}

TEST(ScriptInterpreter, EmptyStackTracesAndOperandsCountAsZero) {
    RecordingEngine engine;
    Bytecode code;
    code.Op(OpAdd).Cmd(Probe, 2).Op(OpEnd);
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
    engine.RunToEnd();
    // ADD misses two operands and pushes 0. The command pops that 0 into its last slot, then finds
    // the stack empty for slot 0, which makes the third trace.
    EXPECT_EQ(engine.traces, std::vector<std::string>(3, "Stack Error\n"));
    ASSERT_EQ(engine.commands.size(), 1u);
    EXPECT_EQ(engine.commands[0].arguments[0].number, 0); // the stack was empty
    EXPECT_EQ(engine.commands[0].arguments[1].number, 0); // ADD of two zero operands
}

TEST(ScriptInterpreter, RegisterMinusOneTracesAndReadsMinusOne) {
    RecordingEngine engine;
    Bytecode code;
    code.Int(-1).Op(OpPushReg).Cmd(Probe, 1).Op(OpEnd);
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
    engine.RunToEnd();
    // Index -1 is a special case: it reads as -1 and leaves a trace, whereas an index past the
    // last register reads as 0.
    EXPECT_EQ(engine.traces, std::vector<std::string>{"Not Value(REG)\n"});
    EXPECT_EQ(engine.commands.at(0).arguments.at(0).number, -1);
}

TEST(ScriptInterpreter, OutOfRangeReferencesReadZeroAndIgnoreWrites) {
    RecordingEngine engine;
    Bytecode code;
    code.Op(OpPushVar, 8).Int(5).Op(OpAssign);      // variable 8 of 8: ignored
    code.Op(OpPushVar, -1).Op(OpInc);               // ignored
    code.Int(65).Op(OpPushReg).Int(5).Op(OpAssign); // register 65 of 65: ignored
    code.Int(-1).Op(OpPushReg).Int(5).Op(OpAssign); // register -1: ignored
    // Leaves three bad references on the stack, so the command below has to read through each of
    // them to fill its slots.
    code.Op(OpPushVar, 8).Op(OpPushVar, 1000000).Int(65).Op(OpPushReg);
    code.Cmd(Probe, 3).Op(OpEnd);
    // The third argument declares eight variables, which makes 0 to 7 the valid indexes.
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes, {}, 8)));
    engine.RunToEnd();
    const auto& args = engine.commands.at(0).arguments;
    EXPECT_EQ(args.at(0).number, 0);
    EXPECT_EQ(args.at(1).number, 0);
    EXPECT_EQ(args.at(2).number, 0);
    // Nothing else may have changed either: a write that was clamped or wrapped to a valid index
    // would show up in one of these loops.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(engine.Current()->variables[i], 0);
    for (int i = 0; i < ScriptRegisterCount; ++i)
        EXPECT_EQ(engine.Register(i), 0);
}

TEST(ScriptInterpreter, CommandWithMoreThan64ArgumentsKeepsTheFirst64) {
    RecordingEngine engine;
    Bytecode code;
    // Each value equals its push position, so a slot shows which push filled it.
    for (int i = 0; i < 70; ++i)
        code.Int(i);
    code.Cmd(Probe, 70).Op(OpEnd);
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
    engine.RunToEnd();
    const auto& args = engine.commands.at(0).arguments;
    ASSERT_EQ(args.size(), 64u);
    EXPECT_EQ(args[0].number, 0);
    EXPECT_EQ(args[63].number, 63);
    // The surplus values 64 to 69 are popped too, although no slot receives them; otherwise they
    // would stay on the stack below the result.
    EXPECT_EQ(engine.Current()->valueStack.Count(), 1); // only the command's result
}

TEST(ScriptInterpreter, HugeArgumentCountOnAnEmptyStackFinishes) {
    RecordingEngine engine;
    Bytecode code;
    // A count of 2147483647 must not turn into that many pops.
    code.Cmd(Probe, std::numeric_limits<int32_t>::max()).Op(OpEnd);
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
    engine.RunToEnd();
    EXPECT_EQ(engine.commands.at(0).arguments.size(), 64u);
    // There are 64 traces for the kept slots and just one more for the whole surplus, so the work
    // stays bounded once the stack is empty.
    EXPECT_EQ(engine.traces.size(), 65u);
}

TEST(ScriptInterpreter, NegativeArgumentCountsPopNothing) {
    // The smallest int32 is included because its negation does not fit in an int32.
    for (int32_t count : {-1, std::numeric_limits<int32_t>::min()}) {
        RecordingEngine engine;
        Bytecode code;
        code.Int(4).Cmd(Probe, count).Op(OpEnd);
        ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
        engine.RunToEnd();
        EXPECT_TRUE(engine.commands.at(0).arguments.empty());
        // The 4 is still there and the command's result lies above it.
        EXPECT_EQ(engine.Current()->valueStack.Count(), 2) << count;
    }
}

TEST(ScriptInterpreter, LaterSlotsKeepWhatEarlierCommandsLeft) {
    RecordingEngine engine;
    Bytecode code;
    // The first command fills three slots and the second only slot 0.
    code.Str("pic").Int(1).Int(9).Cmd(5, 3).Str("other").Cmd(5, 1).Op(OpEnd);
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
    engine.RunToEnd();
    EXPECT_EQ(engine.Arguments().Number(2), 9);
    EXPECT_EQ(engine.Arguments().Text(0), "other");
    // Slot 2 still reads 9 although the last command had one argument. Count tells how many slots
    // belong to the latest command; anything beyond it is left over.
    EXPECT_EQ(engine.Arguments().Count(), 1);
}

TEST(ScriptInterpreter, StringsLongerThan4096BytesKeep4096AndSkipTheRest) {
    RecordingEngine engine;
    Bytecode code;
    code.Op(OpPushStr, 5000).Raw(std::vector<uint8_t>(5000, 'a')).Cmd(Probe, 1).Op(OpEnd);
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
    engine.RunToEnd();
    ASSERT_EQ(engine.commands.size(), 1u);
    // The 4096 kept bytes include the terminator, which leaves 4095 characters. The command ran at
    // all because the pc moved past the full 5000 bytes, not just the kept part.
    EXPECT_EQ(engine.commands[0].arguments[0].text, std::string(4095, 'a'));
}

TEST(ScriptInterpreter, InlineCountsPastTheCodeEndTheProgram) {
    Bytecode pushStr, callFile;
    // A length of -1 points far beyond the code, so the program has to stop at the instruction
    // itself; the command behind it must not run.
    pushStr.Op(OpPushStr, -1).Cmd(Probe, 0).Op(OpEnd);
    // For CALLFILE the inline length follows the instruction, so it is written here as the operand
    // of an extra Op.
    callFile.Op(OpCallFile).Op(0, -1).Cmd(Probe, 0).Op(OpEnd);
    for (const Bytecode& code : {pushStr, callFile}) {
        RecordingEngine engine;
        ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
        engine.RunToEnd();
        EXPECT_TRUE(engine.commands.empty());
        EXPECT_EQ(engine.Current()->entry, -1);
    }
}

TEST(ScriptInterpreter, TruncatedInstructionReadsZeroBytes) {
    RecordingEngine engine;
    Bytecode code;
    code.Raw({OpPushInt, 0, 4}); // PUSHINT with its operand cut to one byte: 4
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
    EXPECT_EQ(engine.Step(), OpPushInt);
    // The missing operand bytes read as zero and the present one is the lowest, so the operand is
    // 4.
    EXPECT_EQ(engine.TopOfStack(), 4);
    // The pc is now past the code, and that counts as END.
    EXPECT_EQ(engine.Step(), ScriptStepEnd);
}

TEST(ScriptInterpreter, JumpPastTheEndAndRunningOffTheEndStop) {
    RecordingEngine engine;
    Bytecode code;
    // The jump itself is accepted; the program ends when the next fetch finds no code at the
    // target.
    code.Op(OpJmp, 1000000).Cmd(Probe, 0);
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
    EXPECT_EQ(engine.Run(), 0);
    EXPECT_EQ(engine.Current()->entry, -1);
    // Running a stopped program again is harmless and keeps returning 0.
    EXPECT_EQ(engine.Run(), 0);

    Bytecode plain;
    // There is no END here: after the command the pc stands at the end of the code, and the next
    // Run stops just as END would.
    plain.Cmd(Probe, 0);
    ASSERT_TRUE(engine.Load(ProgramFile(plain.bytes)));
    EXPECT_EQ(engine.Run(), 1);
    EXPECT_EQ(engine.Run(), 0);
    EXPECT_EQ(engine.Current()->entry, -1);
}

TEST(ScriptInterpreter, ClearEmptiesTheValueStack) {
    RecordingEngine engine;
    Bytecode code;
    code.Int(1).Int(2).Op(OpClear).Op(OpEnd);
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
    engine.RunToEnd();
    EXPECT_EQ(engine.Current()->valueStack.Count(), 0);
}

TEST(ScriptInterpreter, CallFileRunsTheCalleeAndResumesCallersInReverseOrder) {
    RecordingEngine engine;
    Bytecode outer, middle, inner;
    // Each program pushes its own value before the call and passes it to a command after it, which
    // shows whether its stack survived the suspension.
    outer.Int(100).CallFile("middle.bin").Cmd(1, 1).Op(OpEnd);
    middle.Int(200).CallFile("inner.bin").Cmd(2, 1).Op(OpEnd);
    inner.Int(300).Cmd(3, 1); // runs off its end
    engine.files["middle.bin"] = ProgramFile(middle.bytes);
    engine.files["inner.bin"] = ProgramFile(inner.bytes);
    ASSERT_TRUE(engine.Load(ProgramFile(outer.bytes), "outer.bin"));

    // CALLFILE does not return from Run, so one Run passes through both calls and stops at the
    // first command, inside inner.
    EXPECT_EQ(engine.Run(), 1);
    EXPECT_EQ(engine.SuspendedCount(), 2);
    EXPECT_EQ(engine.Current()->name, "inner.bin");
    EXPECT_EQ(engine.Run(), 1); // inner ends, middle resumes in the same Run
    EXPECT_EQ(engine.Run(), 1);
    // Outer's END finds no suspended caller, so the whole script is over and outer stays the
    // current program.
    EXPECT_EQ(engine.Run(), 0);
    ASSERT_EQ(engine.commands.size(), 3u);
    EXPECT_EQ(engine.commands[0].code, 3);
    EXPECT_EQ(engine.commands[0].arguments[0].number, 300);
    EXPECT_EQ(engine.commands[1].code, 2);
    EXPECT_EQ(engine.commands[1].arguments[0].number, 200); // its own stack survived
    EXPECT_EQ(engine.commands[2].code, 1);
    EXPECT_EQ(engine.commands[2].arguments[0].number, 100);
    EXPECT_EQ(engine.SuspendedCount(), 0);
    EXPECT_EQ(engine.Current()->name, "outer.bin");
}

TEST(ScriptInterpreter, CallFileOfAMissingFileContinuesTheCaller) {
    RecordingEngine engine;
    Bytecode code;
    code.Int(5).CallFile("missing.bin").Cmd(Probe, 1).Op(OpEnd);
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
    engine.RunToEnd();
    ASSERT_EQ(engine.commands.size(), 1u);
    // The failed call did not disturb the caller's stack: the 5 pushed before it is still the
    // argument.
    EXPECT_EQ(engine.commands[0].arguments[0].number, 5);
}

TEST(ScriptInterpreter, TheFormatExampleShowsNameAndText) {
    const std::vector<uint8_t> code = {
        0x0B, 0x00, 0x02, 0x00, 0x00, 0x00, 0x41, 0x00,       // PUSHSTR "A"
        0x0B, 0x00, 0x03, 0x00, 0x00, 0x00, 0x48, 0x69, 0x00, // PUSHSTR "Hi"
        0x0B, 0x04, 0x02, 0x00, 0x00, 0x00,                   // command 11
        0x08, 0x00, 0x00, 0x00, 0x00, 0x00,                   // CLEAR
        0x02, 0x00, 0x00, 0x00, 0x00, 0x00};                  // END
    // The rows take 8 + 9 + 6 + 6 + 6 = 35 bytes, since an inline text lengthens its six-byte
    // instruction.
    ASSERT_EQ(code.size(), 35u);
    RecordingEngine engine;
    ASSERT_TRUE(engine.Load(ProgramFile(code)));
    EXPECT_EQ(engine.Run(), 1);
    EXPECT_EQ(engine.Run(), 0);
    ASSERT_EQ(engine.commands.size(), 1u);
    EXPECT_EQ(engine.commands[0].code, 11);
    EXPECT_EQ(engine.commands[0].arguments[0].text, "A");
    EXPECT_EQ(engine.commands[0].arguments[1].text, "Hi");
    // The command pushed a result, and the CLEAR run by the second Run removed it.
    EXPECT_EQ(engine.Current()->valueStack.Count(), 0);
}

} // namespace
} // namespace torivela::test
