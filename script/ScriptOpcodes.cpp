// Mnemonics of the built-in script instructions.
#include "script/ScriptOpcodes.h"

#include <array>

namespace torivela {

// Looks up a mnemonic by using the opcode as the array index, so the names must stay in opcode
// order. The gaps at 1 and 10, and opcodes past the table, give "CMD"; the views refer to string
// literals.
std::string_view OpcodeName(uint16_t opcode) {
    static constexpr std::array<std::string_view, OpOr2 + 1> Names = {
        "NOP",   "CMD",      "END",  "CALL",    "RET",     "JMP",     "JZ",      "JNZ",
        "CLEAR", "CALLFILE", "CMD",  "PUSHSTR", "PUSHINT", "PUSHVAR", "PUSHREG", "ASSIGN",
        "SUB",   "NOT",      "MUL",  "DIV",     "MOD",     "ADD",     "SUB2",    "INC",
        "DEC",   "SHL",      "SAR",  "LT",      "LE",      "GT",      "GE",      "EQ",
        "NE",    "AND",      "AND2", "XOR",     "OR",      "OR2",
    };
    return opcode < Names.size() ? Names[opcode] : std::string_view("CMD");
}

} // namespace torivela
