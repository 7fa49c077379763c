// The argument table that command instructions fill and commands read.
#pragma once

#include "script/ScriptValue.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace torivela {

inline constexpr int32_t ScriptArgumentSlots = 64;

class ScriptArguments {
public:
    using Table = std::array<ScriptValue, ScriptArgumentSlots>;

    ScriptArguments(const Table& table, int32_t count) : table(table), count(count) {}

    // Arguments the last command declared (at most ScriptArgumentSlots).
    int32_t Count() const { return count; }
    // Slot i: integer tag or string tag (-1 as its number).
    const ScriptValue& Slot(int32_t i) const { return table[Index(i)]; }
    // The slot's number; 0 for a slot outside the table.
    int32_t Number(int32_t i) const { return InRange(i) ? table[i].number : 0; }
    // The slot's text without its zero byte; empty outside the table.
    std::string_view Text(int32_t i) const {
        return InRange(i) ? std::string_view(table[i].text) : std::string_view();
    }

private:
    static bool InRange(int32_t i) { return i >= 0 && i < ScriptArgumentSlots; }
    static size_t Index(int32_t i) { return InRange(i) ? size_t(i) : 0; }

    const Table& table;
    int32_t count;
};

} // namespace torivela
