// Test helpers: assembling bytecode and program files by hand, and an engine
// that records commands and traces and serves called programs from memory.
#pragma once

#include "script/ScriptEngine.h"
#include "script/ScriptOpcodes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace torivela::test {

// Builds code by appending instructions, each a 2-byte opcode and a 4-byte operand, low byte
// first. The calls return the object so that they can be chained. Size() is the offset at which
// the next instruction will start, 6 after a single plain one, which is handy for jump targets.
class Bytecode {
public:
    Bytecode& Op(uint16_t opcode, int32_t operand = 0) {
        U16(opcode);
        U32(uint32_t(operand));
        return *this;
    }
    Bytecode& Int(int32_t k) { return Op(OpPushInt, k); }
    // PUSHSTR with the text and its zero byte.
    Bytecode& Str(const std::string& text) {
        // The operand counts the zero byte as well: "Hi" gives 3, and the whole instruction takes
        // 6 + 3 = 9 bytes.
        Op(OpPushStr, int32_t(text.size() + 1));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return *this;
    }
    // Commands share the opcode field with the built-in instructions and start at
    // CommandOpcodeBase. The operand carries the argument count.
    Bytecode& Cmd(int32_t code, int32_t argumentCount) {
        return Op(uint16_t(CommandOpcodeBase + code), argumentCount);
    }
    // The name sits behind a second 6-byte head, whose opcode is 0 and whose operand is the length
    // with the zero byte. "Next.bin" thus takes 6 + 6 + 9 = 21 bytes.
    Bytecode& CallFile(const std::string& name) {
        Op(OpCallFile);
        Op(0, int32_t(name.size() + 1));
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.push_back(0);
        return *this;
    }
    // Adds bytes without a head or any check, for cut-off or broken instructions.
    Bytecode& Raw(std::vector<uint8_t> raw) {
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        return *this;
    }
    uint32_t Size() const { return uint32_t(bytes.size()); }

    std::vector<uint8_t> bytes;

private:
    void U16(uint16_t v) {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    }
};

// A program file: header (reserved 0, V, E, C), entry table, code.
inline std::vector<uint8_t> ProgramFile(const std::vector<uint8_t>& code,
                                        const std::vector<uint32_t>& entries = {},
                                        uint32_t variables = 8) {
    std::vector<uint8_t> file;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file.push_back(uint8_t(v >> (8 * i)));
    };
    // Four words make a header of 16 bytes. Entry and code sizes are taken from the vectors and so
    // match what follows; with two entries the code starts at 16 + 2 * 4 = 24.
    u32(0);
    u32(variables);
    u32(uint32_t(entries.size()));
    u32(uint32_t(code.size()));
    for (uint32_t e : entries)
        u32(e);
    file.insert(file.end(), code.begin(), code.end());
    return file;
}

struct RecordedCommand {
    int32_t code;
    std::vector<ScriptValue> arguments;
};

// A test fills `files` if programs call each other, then uses Load and RunToEnd and looks at
// `commands` and `traces`.
class RecordingEngine : public ScriptEngine {
public:
    RecordingEngine() {
        // The text is copied into a string because a string_view does not own its characters. The
        // hook holds this object's address.
        SetTraceHook([this](std::string_view text) { traces.emplace_back(text); });
    }
    int32_t OnCommand(int32_t code) override {
        RecordedCommand command{code, {}};
        const ScriptArguments args = Arguments();
        // Arguments are copied while the command is being handled, as the slots hold them and
        // without Resolve.
        for (int32_t i = 0; i < args.Count(); ++i)
            command.arguments.push_back(args.Slot(i));
        commands.push_back(command);
        // Every command gets the same answer, 0 unless the test sets another.
        return result;
    }
    bool Load(const std::vector<uint8_t>& file, const std::string& name = "Test.bin") {
        return LoadInitialFromBytes(file, name);
    }
    // Runs until the program ends, at most `limit` Run calls.
    void RunToEnd(int limit = 1000) {
        // Run gives 1 while there is more to do. The limit keeps a program that never ends from
        // hanging the test.
        while (limit-- > 0 && Run() == 1) {
        }
    }
    int32_t TopOfStack() {
        ScriptValue v;
        // INT32_MIN stands for an empty stack, so a test that expects this very value cannot tell
        // the two apart. A program must be loaded first, as Current() is used directly.
        if (!Current()->valueStack.PeekTail()) return INT32_MIN;
        v = *Current()->valueStack.PeekTail();
        return Resolve(v);
    }

    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<RecordedCommand> commands;
    std::vector<std::string> traces;
    int32_t result = 0;

protected:
    // The name must match a key exactly, including case. An unknown name gives nullopt, and a
    // known one a copy, so the same program can be read again.
    std::optional<std::vector<uint8_t>> ReadProgram(std::string_view name) override {
        auto it = files.find(std::string(name));
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
};

} // namespace torivela::test
