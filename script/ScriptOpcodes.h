// Opcodes of the script bytecode and their mnemonics. Every opcode that is not
// a built-in instruction is a command instruction (code = opcode - 1024).
#pragma once

#include <cstdint>
#include <string_view>

namespace torivela {

enum ScriptOpcode : uint16_t {
    OpNop = 0,
    OpEnd = 2,
    OpCall = 3,
    OpRet = 4,
    OpJmp = 5,
    OpJz = 6,
    OpJnz = 7,
    OpClear = 8,
    OpCallFile = 9,
    OpPushStr = 11,
    OpPushInt = 12,
    OpPushVar = 13,
    OpPushReg = 14,
    OpAssign = 15,
    OpSub = 16,
    OpNot = 17,
    OpMul = 18,
    OpDiv = 19,
    OpMod = 20,
    OpAdd = 21,
    OpSub2 = 22,
    OpInc = 23,
    OpDec = 24,
    OpShl = 25,
    OpSar = 26,
    OpLt = 27,
    OpLe = 28,
    OpGt = 29,
    OpGe = 30,
    OpEq = 31,
    OpNe = 32,
    OpAnd = 33,
    OpAnd2 = 34,
    OpXor = 35,
    OpOr = 36,
    OpOr2 = 37,
};

// Opcode of command `code`.
inline constexpr uint16_t CommandOpcodeBase = 1024;
// Size of one instruction word: 16-bit opcode and 32-bit operand.
inline constexpr uint32_t ScriptInstructionSize = 6;

// True for the opcodes that act as command instructions (1, 10, 38 and up).
constexpr bool IsCommandOpcode(uint16_t opcode) {
    return opcode == 1 || opcode == 10 || opcode > OpOr2;
}

// The mnemonic of a built-in instruction, or "CMD" for a command instruction.
std::string_view OpcodeName(uint16_t opcode);

} // namespace torivela
