// The story-script machine: loads compiled programs (from a pack entry, a
// plain file or bytes), keeps the suspended callers of CALLFILE, and runs the
// stack-machine bytecode until a command instruction hands control back.
//
// Out-of-range accesses have one defined result each and never touch memory
// outside the tables: reading a variable or register outside its table yields
// 0 (register -1 traces "Not Value(REG)\n" and yields -1), writes there are
// ignored, CALL of an entry outside the table ends the program, a command with
// more than 64 arguments pops them all but keeps only slots 0 to 63, strings
// keep at most 4096 bytes, and instruction bytes past the code read as 0.
#pragma once

#include "script/ScriptArguments.h"
#include "script/ScriptProgram.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torivela {

class PackArchive;

inline constexpr int32_t ScriptRegisterCount = 65;
// Step result when the program has ended.
inline constexpr int32_t ScriptStepEnd = 2;

class ScriptEngine {
public:
    using TraceHook = std::function<void(std::string_view)>;

    ScriptEngine() = default;
    virtual ~ScriptEngine() = default;
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // Loads `name` from `archive` (or a plain file when archive is null) as
    // the only program, discarding every suspended caller. A name longer than
    // 259 bytes fails with nothing changed; a missing or malformed program
    // fails keeping the program and callers it had.
    bool LoadInitial(PackArchive* archive, std::string_view name);
    // The same with the program file's bytes given directly.
    bool LoadInitialFromBytes(std::span<const uint8_t> bytes, std::string_view name);
    // Suspends the current program and runs `name` from the stored archive,
    // or from a plain file when there is none. Failure leaves all as it was.
    bool LoadCall(std::string_view name);
    // Moves to entry n; false (and stopped) when the entry does not exist.
    bool Jump(int32_t n);

    // Executes one instruction: 2 at the end, 0 for NOP, else the opcode.
    int32_t Step();
    // Runs until a command with opcode 1024 or more (1) or the end (0).
    int32_t Run();
    // Pops the value stack into `out`; on an empty stack traces "Stack Error\n".
    bool PopValue(ScriptValue& out);
    // The number a value stands for; strings and register -1 give -1.
    int32_t Resolve(const ScriptValue& value);

    // Called for every command instruction with code = opcode - 1024.
    virtual int32_t OnCommand(int32_t code);

    ScriptArguments Arguments() const { return {argumentTable, argumentCount}; }
    ScriptProgram* Current() { return current.get(); }
    const ScriptProgram* Current() const { return current.get(); }
    int32_t SuspendedCount() const { return savedPrograms.Count(); }
    int32_t Register(int32_t index) const;
    const std::string& Name() const { return name; }
    PackArchive* Archive() const { return archive; }

    // Makes Run return 0 once `limit` instructions have been stepped in all
    // (0 = no limit), so that tools and fuzzers can stop endless loops.
    void SetStepLimit(uint64_t limit) { stepLimit = limit; }
    bool StepLimitReached() const { return stepLimit != 0 && stepsTaken >= stepLimit; }
    uint64_t StepsTaken() const { return stepsTaken; }

    // Receives the machine's error texts; without a hook they go nowhere.
    void SetTraceHook(TraceHook hook) { traceHook = std::move(hook); }

protected:
    // The bytes of program `name` for LoadCall: an entry of the stored
    // archive, or a plain file when there is none; nothing when it cannot be read.
    virtual std::optional<std::vector<uint8_t>> ReadProgram(std::string_view name);

private:
    void Trace(std::string_view text);
    void Install(std::unique_ptr<ScriptProgram> program);
    bool ResumeCaller();
    ScriptValue PopOperand();
    int32_t ReadVariable(int32_t index) const;
    void WriteReference(const ScriptValue& target, int32_t value);
    void ExecuteCommand(uint16_t opcode, int32_t argumentTotal);
    void ExecuteCallFile();
    void PushString(uint32_t count);
    void PushInteger(int32_t n);
    void Binary(uint16_t opcode);

    OwningList<ScriptProgram> savedPrograms;
    std::unique_ptr<ScriptProgram> current;
    PackArchive* archive = nullptr;
    std::string name;
    ScriptArguments::Table argumentTable{};
    int32_t argumentCount = 0;
    std::array<int32_t, ScriptRegisterCount> registers{};
    TraceHook traceHook;
    uint64_t stepLimit = 0;
    uint64_t stepsTaken = 0;
};

} // namespace torivela
