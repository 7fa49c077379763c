// The bytecode interpreter: fetch, the built-in instructions and command
// instructions.
#include "script/ScriptEngine.h"
#include "script/ScriptOpcodes.h"

#include <algorithm>
#include <limits>

namespace torivela {

namespace {

// Runs the bytecode of the current program, one instruction per Step. Step reads a 16-bit opcode
// and a 32-bit operand, moves pc past that word and only then acts, so jumps and inline data start
// from a pc that has already advanced. Instructions exchange data through the program's value
// stack, whose entries may be references that Resolve turns into numbers once they are consumed.
// Opcodes without a case of their own go to ExecuteCommand, which fills the argument table for
// OnCommand, or to Binary. An empty stack or an index out of range yields a default value instead
// of stopping the script.
constexpr std::string_view NotValue = "Not Value\n";
constexpr std::string_view NotValueReg = "Not Value(REG)\n";
constexpr std::string_view StackError = "Stack Error\n";

// Little-endian read of `size` bytes at `at`; bytes past the code read as 0.
uint32_t ReadCode(const std::vector<uint8_t>& code, uint64_t at, int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        // The sum is 64-bit, so an offset near the top of the 32-bit range cannot wrap back into
        // the code.
        if (at + i < code.size()) value |= uint32_t(code[at + i]) << (8 * i);
    }
    return value;
}

// pc after skipping `count` inline bytes; anything past the code ends the program.
uint32_t Advance(const ScriptProgram& program, uint64_t count) {
    return uint32_t(std::min<uint64_t>(program.pc + count, program.CodeSize()));
}

int32_t Wrap(int64_t v) {
    // Keeps the low 32 bits: 2147483647 + 1, computed in 64 bits, becomes -2147483648 without a
    // signed overflow.
    return int32_t(uint32_t(uint64_t(v)));
}

} // namespace

bool ScriptEngine::PopValue(ScriptValue& out) {
    if (current && current->valueStack.PopInto(out)) return true;
    Trace(StackError);
    return false;
}

// An operand for an instruction; an empty stack gives the integer 0.
ScriptValue ScriptEngine::PopOperand() {
    ScriptValue value;
    PopValue(value);
    return value;
}

int32_t ScriptEngine::ReadVariable(int32_t index) const {
    if (index < 0 || size_t(index) >= current->variables.size()) return 0;
    return current->variables[index];
}

int32_t ScriptEngine::Register(int32_t index) const {
    if (index < 0 || index >= ScriptRegisterCount) return 0;
    return registers[index];
}

// A reference holds only an index, so the variable or register is read now, not when the reference
// was pushed. A string, or a register reference with index -1, is traced and gives -1; other
// indexes out of range read as 0.
int32_t ScriptEngine::Resolve(const ScriptValue& value) {
    switch (value.type) {
    case ScriptInteger:
        return value.number;
    case ScriptVariableRef:
        return current ? ReadVariable(value.number) : 0;
    case ScriptRegisterRef:
        if (value.number == -1) {
            Trace(NotValueReg);
            return -1;
        }
        return Register(value.number);
    default:
        Trace(NotValue);
        return -1;
    }
}

// A write to an index out of range, or to a target that is not a reference, is dropped. A variable
// target needs a current program.
void ScriptEngine::WriteReference(const ScriptValue& target, int32_t value) {
    if (target.type == ScriptVariableRef) {
        if (target.number >= 0 && size_t(target.number) < current->variables.size()) {
            current->variables[target.number] = value;
        }
    } else if (target.type == ScriptRegisterRef) {
        if (target.number >= 0 && target.number < ScriptRegisterCount) {
            registers[target.number] = value;
        }
    }
}

void ScriptEngine::PushInteger(int32_t n) {
    current->valueStack.Add(ScriptValue::Integer(n));
}

// Expects pc at the inline text. The value's number keeps the announced count even when fewer
// bytes are stored: with enough code left, a count of 5000 stores 4096 bytes, yet pc skips all
// 5000.
void ScriptEngine::PushString(uint32_t count) {
    ScriptProgram& program = *current;
    const uint64_t available =
        program.CodeSize() > program.pc ? program.CodeSize() - program.pc : 0;
    const uint64_t kept = std::min<uint64_t>({count, ScriptTextCapacity, available});
    ScriptValue value{ScriptString, int32_t(count), {}};
    value.text.assign(program.code.begin() + program.pc, program.code.begin() + program.pc + kept);
    program.pc = Advance(program, count);
    program.valueStack.Add(std::move(value));
}

// The right operand was pushed last and is popped first: pushing 7, then 2, then running OpSub
// gives 5.
void ScriptEngine::Binary(uint16_t opcode) {
    const int32_t b = Resolve(PopOperand());
    const int32_t a = Resolve(PopOperand());
    int32_t r = 0;
    switch (opcode) {
    case OpSub:
    case OpSub2:
        r = Wrap(int64_t(a) - b);
        break;
    case OpMul:
        // Unsigned multiplication wraps, where a signed overflow would be undefined.
        r = int32_t(uint32_t(a) * uint32_t(b));
        break;
    case OpDiv:
        // Division by 0 yields 0; the one overflowing quotient wraps.
        if (b == 0)
            r = 0;
        else if (a == std::numeric_limits<int32_t>::min() && b == -1)
            r = a;
        else
            r = a / b;
        break;
    case OpMod:
        // The smallest integer % -1 is undefined in C++, so -1 is answered directly; its remainder
        // is 0 in any case. The sign follows a: -7 % 3 gives -1.
        r = (b == 0 || b == -1) ? 0 : a % b;
        break;
    case OpAdd:
        r = Wrap(int64_t(a) + b);
        break;
    case OpShl:
        // Only the low five bits of b count, so 33 shifts by 1; C++ leaves shifts by 32 or more
        // undefined.
        r = int32_t(uint32_t(a) << (b & 31));
        break;
    case OpSar:
        r = a >> (b & 31);
        break;
    case OpLt:
        r = a < b;
        break;
    case OpLe:
        r = a <= b;
        break;
    case OpGt:
        r = a > b;
        break;
    case OpGe:
        r = a >= b;
        break;
    case OpEq:
        r = a == b;
        break;
    case OpNe:
        r = a != b;
        break;
    case OpAnd:
    case OpAnd2:
        r = a & b;
        break;
    case OpXor:
        r = a ^ b;
        break;
    case OpOr:
    case OpOr2:
        r = a | b;
        break;
    default:
        break;
    }
    PushInteger(r);
}

// Step has already passed the OpCallFile word, so pc is at a second word. Its opcode is ignored
// and its operand is the byte count of the file name that follows; the name ends at its first zero
// byte or after count bytes.
void ScriptEngine::ExecuteCallFile() {
    ScriptProgram& program = *current;
    const uint32_t count = ReadCode(program.code, uint64_t(program.pc) + 2, 4);
    program.pc = Advance(program, ScriptInstructionSize);
    const uint64_t available = program.CodeSize() - program.pc;
    const auto first = program.code.begin() + program.pc;
    const auto last = first + std::min<uint64_t>(count, available);
    std::string fileName(first, std::find(first, last, uint8_t(0)));
    // pc passes the whole name before LoadCall runs, and program is not touched after that call.
    program.pc = Advance(program, count);
    LoadCall(fileName);
}

// Arguments are popped last to first, so the one pushed first lands in slot 0. Slots from
// argumentTotal up keep their earlier contents, and a negative total pops nothing.
void ScriptEngine::ExecuteCommand(uint16_t opcode, int32_t argumentTotal) {
    argumentCount = std::clamp(argumentTotal, 0, ScriptArgumentSlots);
    for (int64_t i = int64_t(argumentTotal) - 1; i >= 0; --i) {
        if (i >= ScriptArgumentSlots) {
            // Values beyond the table are popped and dropped; an empty stack
            // ends the dropping so a huge count cannot stall the machine.
            ScriptValue dropped;
            // The loop's decrement then continues at the highest slot, and the empty stack fills
            // the slots with integer 0.
            if (!PopValue(dropped)) i = ScriptArgumentSlots;
            continue;
        }
        ScriptValue value = PopOperand();
        ScriptValue& slot = argumentTable[i];
        if (value.type == ScriptString) {
            const auto end = std::find(value.text.begin(), value.text.end(), '\0');
            const size_t length =
                std::min<size_t>(end - value.text.begin(), ScriptTextCapacity - 1);
            // Text is cut at its first zero byte and at 4095 bytes, leaving room for a terminator
            // within ScriptTextCapacity.
            slot = ScriptValue{ScriptString, -1, value.text.substr(0, length)};
        } else if (value.type == ScriptInteger || value.type == ScriptVariableRef ||
                   value.type == ScriptRegisterRef) {
            slot = ScriptValue::Integer(Resolve(value));
        }
    }
    // Opcode 1024 gives code 0; lower command opcodes give negative codes, such as -1023 for
    // opcode 1.
    const int32_t result = OnCommand(int32_t(opcode) - CommandOpcodeBase);
    // The command may have replaced the program; the result goes to whichever runs now.
    if (current) PushInteger(result);
}

int32_t ScriptEngine::Step() {
    if (!current) return ScriptStepEnd;
    ScriptProgram& program = *current;
    ++stepsTaken;
    // This test also ends the program after a jump to a target outside the code.
    if (program.pc >= program.CodeSize()) return ScriptStepEnd;
    const auto opcode = uint16_t(ReadCode(program.code, program.pc, 2));
    const auto operand = int32_t(ReadCode(program.code, uint64_t(program.pc) + 2, 4));
    program.pc = Advance(program, ScriptInstructionSize);

    switch (opcode) {
    case OpNop:
        return 0;
    case OpEnd:
        return ScriptStepEnd;
    case OpCall: {
        // The return address is the instruction after OpCall, as pc has already advanced.
        program.returnStack.Add(program.pc);
        const ScriptValue target = PopOperand();
        Resolve(target); // traces as Resolve does; the number is used as it is
        const int32_t n = target.number;
        const bool exists = n >= 0 && uint32_t(n) < program.entries.size();
        // ScriptMissingEntry is never below CodeSize, so a call to a missing entry ends the
        // program on the next Step.
        program.pc = exists ? program.entries[n] : ScriptMissingEntry;
        break;
    }
    case OpRet:
        // Without a return address, pc stays on the instruction after OpRet and the script runs
        // on.
        if (uint32_t* address = program.returnStack.PeekTail()) {
            program.pc = *address;
            program.returnStack.RemoveCursor();
        }
        break;
    case OpJmp:
        program.pc = uint32_t(operand);
        break;
    case OpJz:
        // The condition is popped whether or not the jump is taken. An empty stack counts as 0, so
        // OpJz jumps and OpJnz does not.
        if (Resolve(PopOperand()) == 0) program.pc = uint32_t(operand);
        break;
    case OpJnz:
        if (Resolve(PopOperand()) != 0) program.pc = uint32_t(operand);
        break;
    case OpClear:
        program.valueStack.Reset();
        break;
    case OpCallFile:
        ExecuteCallFile();
        break;
    case OpPushStr:
        PushString(uint32_t(operand));
        break;
    case OpPushInt:
        PushInteger(operand);
        break;
    case OpPushVar:
        program.valueStack.Add(ScriptValue{ScriptVariableRef, operand, {}});
        break;
    case OpPushReg: {
        // The register index comes from the stack, not from the operand, so a script can compute
        // it.
        const int32_t index = Resolve(PopOperand());
        program.valueStack.Add(ScriptValue{ScriptRegisterRef, index, {}});
        break;
    }
    case OpAssign: {
        // The source is on top and the target below it. Both are popped even when the target is no
        // reference, and no result is pushed.
        const ScriptValue source = PopOperand();
        const ScriptValue target = PopOperand();
        if (target.type == ScriptVariableRef || target.type == ScriptRegisterRef) {
            WriteReference(target, Resolve(source));
        }
        break;
    }
    case OpNot:
        PushInteger(Resolve(PopOperand()) == 0 ? 1 : 0);
        break;
    case OpInc:
    case OpDec: {
        const ScriptValue target = PopOperand();
        if (target.type == ScriptVariableRef || target.type == ScriptRegisterRef) {
            const int32_t delta = opcode == OpInc ? 1 : -1;
            // Reads the target without Resolve, so register index -1 counts as 0 here and is not
            // traced.
            const int32_t old = target.type == ScriptVariableRef ? ReadVariable(target.number)
                                                                 : Register(target.number);
            WriteReference(target, Wrap(int64_t(old) + delta));
        }
        break;
    }
    default:
        if (IsCommandOpcode(opcode)) {
            ExecuteCommand(opcode, operand);
        } else {
            Binary(opcode);
        }
        break;
    }
    return opcode;
}

} // namespace torivela
