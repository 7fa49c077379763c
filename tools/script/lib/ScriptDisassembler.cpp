// The program listing.
#include "tools/script/lib/ScriptDisassembler.h"

#include "script/ScriptCommands.h"
#include "script/ScriptOpcodes.h"
#include "script/ScriptProgram.h"
#include "tools/script/lib/ScriptTrace.h"
#include "tools/script/lib/ShiftJis.h"

#include <cstdio>
#include <map>
#include <string_view>

namespace torivela::tools {

namespace {

// Turns the bytes of a program file into text: a summary with the entry table, then the
// instructions in code order. The walk starts at offset zero and keeps one position, which moves
// past a fixed-size instruction and then past the inline text that some opcodes carry, so a length
// read from the code decides where the next instruction begins. Those lengths are clipped to the
// bytes left, which keeps the position within the code. Inline text is shown as quoted UTF-8 where
// it decodes, otherwise through the trace quoting.
std::string Hex(uint32_t offset) {
    char text[16];
    std::snprintf(text, sizeof text, "%06x", offset);
    return text;
}

// Inline text shown as UTF-8 when it is clean Shift-JIS, else byte by byte.
std::string ShowText(std::string_view bytes) {
    const size_t zero = bytes.find('\0');
    // The first zero byte must also be the last byte: "ab\0" has it at 2 of 3 bytes and passes,
    // while "a\0b" has it at 1 and goes to QuoteTraceText with all its bytes.
    const bool terminated = zero == bytes.size() - 1;
    const std::string_view body = bytes.substr(0, zero);
    if (terminated) {
        if (auto utf8 = ShiftJisToUtf8(body)) {
            std::string shown = "\"";
            for (char c : *utf8) {
                if (c == '"' || c == '\\') shown += '\\';
                // A raw line break would split the listing line, so a control character drops the
                // half-built string and the original bytes are quoted instead.
                if (uint8_t(c) < 0x20) return QuoteTraceText(bytes);
                shown += c;
            }
            return shown + "\"";
        }
    }
    return QuoteTraceText(bytes);
}

bool IsJump(uint16_t opcode) {
    return opcode == OpJmp || opcode == OpJz || opcode == OpJnz;
}

} // namespace

std::optional<std::string> Disassemble(std::span<const uint8_t> file) {
    const auto program = ScriptProgram::Parse(file, "");
    if (!program) return std::nullopt;
    const std::vector<uint8_t>& code = program->code;
    const uint32_t size = program->CodeSize();

    std::string out = "; reserved " + std::to_string(program->Reserved()) + ", " +
                      std::to_string(program->VariableCount()) + " variables, " +
                      std::to_string(program->EntryCount()) + " entries, " + std::to_string(size) +
                      " bytes of code\n";
    // Several entries may share one offset, and each gets its own label there.
    std::multimap<uint32_t, size_t> entriesAt;
    for (size_t e = 0; e < program->entries.size(); ++e) {
        const uint32_t offset = program->entries[e];
        out += "; entry " + std::to_string(e) + ": " +
               (offset == ScriptMissingEntry ? std::string("missing") : Hex(offset)) + "\n";
        if (offset != ScriptMissingEntry) entriesAt.emplace(offset, e);
    }

    const auto u16 = [&](uint32_t at) { return uint16_t(code[at] | code[at + 1] << 8); };
    const auto u32 = [&](uint32_t at) {
        // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would
        // run into the sign bit at 24.
        return uint32_t(code[at]) | uint32_t(code[at + 1]) << 8 | uint32_t(code[at + 2]) << 16 |
               uint32_t(code[at + 3]) << 24;
    };
    uint32_t pc = 0;
    while (pc < size) {
        for (auto [it, end] = entriesAt.equal_range(pc); it != end; ++it) {
            out += "entry " + std::to_string(it->second) + ":\n";
        }
        std::string line = Hex(pc) + "  ";
        // Guards the opcode and operand reads below; pc never exceeds size, so the unsigned
        // subtraction cannot wrap.
        if (size - pc < ScriptInstructionSize) {
            out += line + "(" + std::to_string(size - pc) + " bytes, a cut-off instruction)\n";
            break;
        }
        const uint16_t opcode = u16(pc);
        const uint32_t operand = u32(pc + 2);
        pc += ScriptInstructionSize;
        std::string name(OpcodeName(opcode));
        line += name + std::string(name.size() < 9 ? 9 - name.size() : 1, ' ');

        if (IsCommandOpcode(opcode)) {
            const int32_t commandCode = int32_t(opcode) - CommandOpcodeBase;
            line += std::to_string(commandCode) + " args=" + std::to_string(int32_t(operand));
            if (const ScriptCommandInfo* info = FindScriptCommand(commandCode)) {
                line += "  ; " + std::string(info->name);
            }
        } else if (IsJump(opcode)) {
            line += Hex(operand);
        } else if (opcode == OpPushStr) {
            // The line prints the stated length but shows only what exists: an operand of 20 with
            // 5 bytes left prints 20 and 5 bytes of text.
            const uint32_t count = std::min<uint32_t>(operand, size - pc);
            line += std::to_string(operand) + " " +
                    ShowText({reinterpret_cast<const char*>(&code[pc]), count});
            pc += count;
        } else if (opcode == OpCallFile) {
            if (size - pc < ScriptInstructionSize) {
                out += line + "(name cut off)\n";
                break;
            }
            // The name's length sits in the operand of a second instruction-sized record, whose
            // opcode field is not looked at; the name follows that record.
            const uint32_t count =
                std::min<uint32_t>(u32(pc + 2), size - pc - ScriptInstructionSize);
            pc += ScriptInstructionSize;
            line += ShowText({reinterpret_cast<const char*>(&code[pc]), count});
            pc += count;
        } else if (opcode == OpPushInt || opcode == OpPushVar) {
            line += std::to_string(int32_t(operand));
        } else if (operand != 0) {
            line += std::to_string(int32_t(operand));
        }
        // An instruction without a printed operand still ends in the padding after its name.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + "\n";
    }
    return out;
}

} // namespace torivela::tools
