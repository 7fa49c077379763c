// Loading of script programs and the suspension and resumption of callers.
#include "script/ScriptEngine.h"

#include "script/ScriptFile.h"
#include "script/ScriptOpcodes.h"

namespace torivela {

bool ScriptEngine::LoadInitial(PackArchive* newArchive, std::string_view newName) {
    if (newName.size() > ScriptMaxNameLength) return false;
    // The archive is remembered because LoadCall later reads its programs from it.
    archive = newArchive;
    name = newName;
    auto bytes = ReadScriptFile(archive, name);
    if (!bytes) return false;
    return LoadInitialFromBytes(*bytes, newName);
}

bool ScriptEngine::LoadInitialFromBytes(std::span<const uint8_t> bytes, std::string_view newName) {
    if (newName.size() > ScriptMaxNameLength) return false;
    name = newName;
    // Parsing comes before anything is dropped, so a malformed program leaves the current one and
    // its callers in place.
    auto program = ScriptProgram::Parse(bytes, name);
    if (!program) return false;
    current.reset();
    savedPrograms.Reset();
    current = std::move(program);
    return true;
}

bool ScriptEngine::LoadCall(std::string_view newName) {
    if (newName.size() > ScriptMaxNameLength) return false;
    name = newName;
    auto bytes = ReadProgram(name);
    if (!bytes) return false;
    auto program = ScriptProgram::Parse(*bytes, name);
    if (!program) return false;
    // The caller is suspended only once the new program has parsed. It is moved with its entry and
    // position, so it later continues where it left off.
    if (current) savedPrograms.Add(std::move(*current));
    current = std::move(program);
    return true;
}

std::optional<std::vector<uint8_t>> ScriptEngine::ReadProgram(std::string_view programName) {
    return ReadScriptFile(archive, programName);
}

bool ScriptEngine::Jump(int32_t n) {
    if (!current) return false;
    if (n < 0 || uint32_t(n) >= current->entries.size() ||
        current->entries[n] == ScriptMissingEntry) {
        // Entry -1 marks a stopped program, which Run tests before stepping.
        current->entry = -1;
        return false;
    }
    current->entry = n;
    current->pc = current->entries[n];
    return true;
}

bool ScriptEngine::ResumeCaller() {
    // PeekTail also sets the cursor that RemoveCursor uses, so the program must be moved out
    // before its node is removed.
    ScriptProgram* caller = savedPrograms.PeekTail();
    if (!caller) return false;
    current = std::make_unique<ScriptProgram>(std::move(*caller));
    savedPrograms.RemoveCursor();
    return true;
}

int32_t ScriptEngine::Run() {
    if (!current || current->entry == -1) return 0;
    for (;;) {
        // Tested before every step, so reaching the limit also returns 0, though the program has
        // not ended.
        if (StepLimitReached()) return 0;
        const int32_t result = Step();
        if (result == ScriptStepEnd) {
            current->entry = -1;
            // A finished callee hands over to its caller within the same Run. If A called B, the
            // end of B continues A; a caller that is itself stopped ends the run.
            if (!ResumeCaller() || current->entry == -1) return 0;
        } else if (result >= CommandOpcodeBase) {
            return 1;
        }
    }
}

int32_t ScriptEngine::OnCommand(int32_t) {
    return 0;
}

void ScriptEngine::Trace(std::string_view text) {
    if (traceHook) traceHook(text);
}

} // namespace torivela
