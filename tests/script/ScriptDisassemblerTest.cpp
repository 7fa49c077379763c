// The program listing names every instruction and shows entries and texts.
#include "ScriptBytecode.h"

#include "tools/script/lib/ScriptDisassembler.h"

#include <gtest/gtest.h>

namespace torivela::test {
namespace {

TEST(ScriptDisassembler, NamesEveryInstruction) {
    Bytecode code;
    // Walks every opcode from 0 to OpOr2. PUSHSTR and CALLFILE carry text behind their operand and
    // need their own builders, or the following instructions would be read as that text. The jump
    // goes to 6, the start of the second instruction.
    for (uint16_t opcode = 0; opcode <= OpOr2; ++opcode) {
        if (opcode == OpPushStr)
            code.Str("Hi");
        else if (opcode == OpCallFile)
            code.CallFile("Next.bin");
        else
            code.Op(opcode, opcode == OpJmp ? 6 : 0);
    }
    // Opcode 40 lies beyond the named instructions but below the command base, so it must be
    // listed as a command with a negative code.
    code.Cmd(11, 2).Op(40, 0);
    const auto listing = tools::Disassemble(ProgramFile(code.bytes, {0, ScriptMissingEntry}, 2));
    ASSERT_TRUE(listing.has_value());
    for (const char* name :
         {"NOP",   "CMD",      "END",     "CALL",    "RET",     "JMP",     "JZ",     "JNZ",
          "CLEAR", "CALLFILE", "PUSHSTR", "PUSHINT", "PUSHVAR", "PUSHREG", "ASSIGN", "SUB",
          "NOT",   "MUL",      "DIV",     "MOD",     "ADD",     "SUB2",    "INC",    "DEC",
          "SHL",   "SAR",      "LT",      "LE",      "GT",      "GE",      "EQ",     "NE",
          "AND",   "AND2",     "XOR",     "OR",      "OR2"}) {
        // The leading spaces and the space or line end after the name make it match as a whole.
        // Otherwise "AND" would be found in "AND2", and "OR" in "XOR".
        const std::string bare = std::string("  ") + name;
        EXPECT_TRUE(listing->find(bare + " ") != std::string::npos ||
                    listing->find(bare + "\n") != std::string::npos)
            << name;
    }
    EXPECT_NE(listing->find(", 2 variables, 2 entries"), std::string::npos) << *listing;
    EXPECT_NE(listing->find("; entry 0: 000000"), std::string::npos);
    EXPECT_NE(listing->find("; entry 1: missing"), std::string::npos);
    EXPECT_NE(listing->find("entry 0:\n000000  NOP"), std::string::npos);
    EXPECT_NE(listing->find("000000  NOP"), std::string::npos);
    EXPECT_NE(listing->find("JMP      000006"), std::string::npos);
    EXPECT_NE(listing->find("PUSHSTR  3 \"Hi\""), std::string::npos);
    EXPECT_NE(listing->find("CALLFILE \"Next.bin\""), std::string::npos);
    EXPECT_NE(listing->find("CMD      11 args=2  ; say"), std::string::npos);
    // Codes are the opcode minus the command base of 1024: opcode 1 gives -1023, and opcode 40
    // gives -984.
    EXPECT_NE(listing->find("CMD      -1023 args=0"), std::string::npos);
    EXPECT_NE(listing->find("CMD      -984 args=0"), std::string::npos);
}

TEST(ScriptDisassembler, DecodesShiftJisAndMarksBrokenCode) {
    Bytecode code;
    // The raw bytes are a PUSHSTR that claims 65535 bytes of text while a single one, C0, is left.
    // The listing keeps the claimed length and shows what is there, with C0 as an escape because
    // it is no printable text.
    code.Str("\x93\xfa\x96\x7b").Raw({OpPushStr, 0, 0xFF, 0xFF, 0, 0, 0xC0});
    const auto listing = tools::Disassemble(ProgramFile(code.bytes));
    ASSERT_TRUE(listing.has_value());
    EXPECT_NE(listing->find("\"日本\""), std::string::npos) << *listing;
    EXPECT_NE(listing->find("65535 \"\\xc0\""), std::string::npos) << *listing;
    Bytecode cut;
    // After a complete NOP come 3 bytes, fewer than the 6 of an instruction head. The listing must
    // say so instead of reading on.
    cut.Op(OpNop).Raw({1, 2, 3});
    EXPECT_NE(tools::Disassemble(ProgramFile(cut.bytes))->find("a cut-off instruction"),
              std::string::npos);
    // Three bytes cannot hold the 16-byte header, so there is no listing at all.
    EXPECT_FALSE(tools::Disassemble(std::vector<uint8_t>{1, 2, 3}).has_value());
}

} // namespace
} // namespace torivela::test
