// Loading programs: header parsing, entries, Jump, LoadInitial and LoadCall,
// and the rejection of files whose header announces more than they hold.
#include "ScriptBytecode.h"
#include "TestSupport.h"

#include "resource/PackArchive.h"
#include "resource/PackWriter.h"
#include "script/OwningList.h"

#include <gtest/gtest.h>

namespace torivela::test {
namespace {

// Checks the pieces a script load rests on, from the list class and the header parser up to whole
// engines that load from memory, plain files and a pack archive. Parse either returns a complete
// program or null, and an engine makes a program current only when its load succeeds. LoadInitial
// starts over and drops suspended callers, while LoadCall suspends the current program until the
// called one ends. Jump works on the current program's entry table and can stop a program or
// revive it. An entry field of -1 means stopped, in which case Run returns 0.
TEST(OwningList, CursorFollowsTheSpecifiedRemovalRule) {
    OwningList<int> list;
    int out = -1;
    EXPECT_FALSE(list.PopInto(out));
    // A failed pop must leave the caller's variable alone, which the starting value -1 makes
    // visible.
    EXPECT_EQ(out, -1);
    list.RemoveCursor(); // no cursor: nothing happens
    for (int i = 1; i <= 3; ++i)
        list.Add(i);
    ASSERT_NE(list.PeekTail(), nullptr);
    EXPECT_EQ(*list.PeekTail(), 3);
    list.RemoveCursor(); // tail removed: cursor moves to the previous node
    EXPECT_EQ(list.Count(), 2);
    // Removes the 2, because the cursor moved there when the 3 went; the 1 popped below confirms
    // it.
    list.RemoveCursor();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.PopInto(out));
    EXPECT_EQ(out, 1);
    EXPECT_TRUE(list.Empty());
    list.Add(4);
    list.Reset();
    EXPECT_EQ(list.Count(), 0);
}

TEST(ScriptLoader, ParsesHeaderEntriesAndCode) {
    Bytecode code;
    code.Op(OpNop).Op(OpEnd);
    // Two entries and three variables: the first entry points to offset 6, the END instruction,
    // and the second is marked missing.
    auto file = ProgramFile(code.bytes, {6, ScriptMissingEntry}, 3);
    file[0] = 0x78; // the reserved word is kept
    auto program = ScriptProgram::Parse(file, "a.bin");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->Reserved(), 0x78u);
    EXPECT_EQ(program->VariableCount(), 3u);
    EXPECT_EQ(program->entries, (std::vector<uint32_t>{6, ScriptMissingEntry}));
    EXPECT_EQ(program->code.size(), 13u); // C plus the spare byte
    EXPECT_EQ(program->variables, std::vector<int32_t>(3, 0));
    // A parsed program starts at offset 0, not at the offset of entry 0, which is 6 here. Its
    // entry field is 0, so it counts as running.
    EXPECT_EQ(program->pc, 0u);
    EXPECT_EQ(program->entry, 0);
    EXPECT_EQ(program->name, "a.bin");
}

TEST(ScriptLoader, RejectsHeadersThatDoNotFitTheFile) {
    Bytecode code;
    code.Op(OpEnd);
    // The smallest useful file: 16 bytes of header, one entry of 4 bytes and 6 bytes of code.
    // Every bad case below but the empty one is made from it.
    const auto good = ProgramFile(code.bytes, {0});
    ASSERT_NE(ScriptProgram::Parse(good, "x"), nullptr);
    // Trailing bytes after the code are not read.
    auto longer = good;
    longer.push_back(0xEE);
    EXPECT_NE(ScriptProgram::Parse(longer, "x"), nullptr);

    // Overwrites one little-endian header word of a good file: field 1 is the variable count, 2
    // the entry count and 3 the code size.
    auto withCounts = [&](size_t field, uint32_t value) {
        auto file = good;
        for (int i = 0; i < 4; ++i)
            file.at(field * 4 + i) = uint8_t(value >> (8 * i));
        return file;
    };
    // Sizes near the 32-bit limit catch checks that overflow: 0x40000000 entries of 4 bytes are
    // 2^32 bytes, which would wrap to 0, and 0xFFFFFFFF plus the spare byte would do the same. The
    // 15-byte file is one short of a full header.
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + 15),
        std::vector<uint8_t>(good.begin(), good.end() - 1), // code cut short
        withCounts(3, 0xFFFFFFFF),                          // code size beyond the file
        withCounts(2, 0x40000000),                          // entry table beyond the file
        withCounts(1, ScriptMaxVariables + 1),              // too many variables
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        EXPECT_EQ(ScriptProgram::Parse(bad[i], "x"), nullptr) << "case " << i;
    }
}

TEST(ScriptLoader, ProgramWithoutEntriesRunsFromOffsetZeroAndEveryJumpStops) {
    RecordingEngine engine;
    Bytecode code;
    code.Cmd(4, 0).Op(OpEnd);
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes)));
    EXPECT_EQ(engine.Run(), 1);
    EXPECT_EQ(engine.commands.at(0).code, 4);
    // Without a table even entry 0 is out of range, so each jump fails and also stops the program.
    for (int32_t n : {0, 1, -1}) {
        EXPECT_FALSE(engine.Jump(n));
        EXPECT_EQ(engine.Current()->entry, -1);
    }
    EXPECT_EQ(engine.Run(), 0);
}

TEST(ScriptLoader, JumpMovesToExistingEntriesOnly) {
    RecordingEngine engine;
    Bytecode code;
    code.Cmd(0, 0).Cmd(1, 0).Op(OpEnd);
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes, {6, ScriptMissingEntry})));
    ASSERT_TRUE(engine.Jump(0));
    // Entry 0 lies at offset 6, past the first command, so the command recorded below is 1 and not
    // 0.
    EXPECT_EQ(engine.Current()->pc, 6u);
    EXPECT_EQ(engine.Run(), 1);
    EXPECT_EQ(engine.commands.at(0).code, 1);

    // A missing entry stops the program and leaves pc where it was.
    const uint32_t pc = engine.Current()->pc;
    EXPECT_FALSE(engine.Jump(1));
    EXPECT_EQ(engine.Current()->entry, -1);
    EXPECT_EQ(engine.Current()->pc, pc);
    // Entry number 2 is the first one past a table of two.
    EXPECT_FALSE(engine.Jump(2)); // Jump(E)
    EXPECT_FALSE(engine.Jump(-1));
    EXPECT_EQ(engine.Run(), 0);

    // A jump to an existing entry makes a stopped program runnable again.
    EXPECT_TRUE(engine.Jump(0));
    EXPECT_EQ(engine.Current()->entry, 0);
    // The revived program starts again from offset 6 and runs command 1 a second time.
    EXPECT_EQ(engine.Run(), 1);
}

TEST(ScriptLoader, LoadInitialDiscardsSuspendedCallers) {
    RecordingEngine engine;
    Bytecode caller, callee;
    // The callee stops at its command while the caller waits, so there is one suspended program to
    // discard.
    caller.CallFile("callee.bin").Op(OpEnd);
    callee.Cmd(7, 0).Op(OpEnd);
    engine.files["callee.bin"] = ProgramFile(callee.bytes);
    ASSERT_TRUE(engine.Load(ProgramFile(caller.bytes)));
    EXPECT_EQ(engine.Run(), 1);
    EXPECT_EQ(engine.SuspendedCount(), 1);

    Bytecode fresh;
    fresh.Cmd(8, 0);
    ASSERT_TRUE(engine.Load(ProgramFile(fresh.bytes), "fresh.bin"));
    // The old caller must be gone by now, or it would be resumed when fresh.bin runs off its end.
    EXPECT_EQ(engine.SuspendedCount(), 0);
    EXPECT_EQ(engine.Run(), 1);
    EXPECT_EQ(engine.Run(), 0); // no caller to resume
    EXPECT_EQ(engine.commands.back().code, 8);
}

TEST(ScriptLoader, FailedLoadsKeepTheCurrentProgram) {
    RecordingEngine engine;
    Bytecode code;
    code.Cmd(3, 0).Op(OpEnd);
    ASSERT_TRUE(engine.Load(ProgramFile(code.bytes), "first.bin"));
    // Three bytes cannot hold a header, so parsing fails before anything is replaced.
    EXPECT_FALSE(engine.Load({1, 2, 3}, "broken.bin"));
    EXPECT_FALSE(engine.LoadCall("missing.bin"));
    EXPECT_FALSE(engine.LoadInitial(nullptr, "/nonexistent/dir/Torivela.bin"));
    // Name holds the name last asked of LoadInitial, even though that load failed; the name of the
    // running program is in Current, checked below.
    EXPECT_EQ(engine.Name(), "/nonexistent/dir/Torivela.bin");
    // One character over the limit is refused.
    EXPECT_FALSE(engine.LoadCall(std::string(ScriptMaxNameLength + 1, 'a')));
    ASSERT_NE(engine.Current(), nullptr);
    EXPECT_EQ(engine.Current()->name, "first.bin");
    EXPECT_EQ(engine.SuspendedCount(), 0);
    EXPECT_EQ(engine.Run(), 1);
}

TEST(ScriptLoader, LoadInitialAndLoadCallReadPlainFiles) {
    ScratchDir dir;
    Bytecode callee, caller;
    callee.Cmd(6, 0).Op(OpEnd);
    WriteFile(dir / "callee.bin", ProgramFile(callee.bytes));
    // With no archive the name in CALLFILE is used as a file path, so the full path is written
    // into the program.
    caller.CallFile((dir / "callee.bin").string()).Cmd(7, 0).Op(OpEnd);
    WriteFile(dir / "caller.bin", ProgramFile(caller.bytes));

    ScriptEngine engine; // the base engine reads plain files and ignores commands
    ASSERT_TRUE(engine.LoadInitial(nullptr, (dir / "caller.bin").string()));
    // The first Run passes the CALLFILE and stops at the callee's command 6. The second ends the
    // callee and stops at the caller's command 7.
    EXPECT_EQ(engine.Run(), 1);
    EXPECT_EQ(engine.Current()->name, (dir / "callee.bin").string());
    EXPECT_EQ(engine.Run(), 1);
    EXPECT_EQ(engine.Current()->name, (dir / "caller.bin").string());
    EXPECT_EQ(engine.Run(), 0);
}

TEST(ScriptLoader, LoadInitialAndCallsReadEntriesOfTheArchive) {
    ScratchDir dir;
    Bytecode main, called;
    main.Cmd(1, 0).CallFile("Called.bin").Cmd(3, 0).Op(OpEnd);
    called.Cmd(2, 0).Op(OpEnd);
    PackWriter writer;
    // One entry is compressed and the other is stored as it is, so loading is tried with both
    // methods.
    ASSERT_EQ(writer.Add("Torivela.bin", ProgramFile(main.bytes), PackMethodChoice::Lzss), "");
    ASSERT_EQ(writer.Add("Called.bin", ProgramFile(called.bytes), PackMethodChoice::Stored), "");
    ASSERT_TRUE(writer.Write(dir / "Script.tpf"));
    // The engines keep a pointer to this archive and read called programs through it later, so it
    // has to outlive their use of it.
    PackArchive pack((dir / "Script.tpf").string());

    RecordingEngine engine;
    EXPECT_FALSE(engine.LoadInitial(&pack, "Missing.bin"));
    // The archive is remembered even when the requested entry does not exist.
    EXPECT_EQ(engine.Archive(), &pack);
    ASSERT_TRUE(engine.LoadInitial(&pack, "Torivela.bin"));
    EXPECT_EQ(engine.Current()->name, "Torivela.bin");
    ScriptEngine plain; // reads called programs from the stored archive

    // Entry lookup ignores case, and the program keeps the name as it was asked for, not as the
    // archive spells it.
    ASSERT_TRUE(plain.LoadInitial(&pack, "TORIVELA.BIN"));
    EXPECT_EQ(plain.Run(), 1);
    // Called.bin is found here without naming the archive again, since the engine still holds the
    // one given to LoadInitial.
    EXPECT_EQ(plain.Run(), 1);
    EXPECT_EQ(plain.Current()->name, "Called.bin");
    EXPECT_EQ(plain.Run(), 1);
    EXPECT_EQ(plain.Current()->name, "TORIVELA.BIN");
    EXPECT_EQ(plain.Run(), 0);
}

TEST(ScriptLoader, RunWithoutAProgramDoesNothing) {
    ScriptEngine engine;
    EXPECT_EQ(engine.Run(), 0);
    EXPECT_EQ(engine.Step(), ScriptStepEnd);
    EXPECT_FALSE(engine.Jump(0));
}

} // namespace
} // namespace torivela::test
