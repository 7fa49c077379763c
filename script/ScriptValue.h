// The tagged value of the script machine's value stack and argument table.
#pragma once

#include <cstdint>
#include <string>

namespace torivela {

enum ScriptValueTag : uint32_t {
    ScriptString = 11,
    ScriptInteger = 12,
    ScriptVariableRef = 13,
    ScriptRegisterRef = 14,
};

// The longest text a string value holds, terminating zero included.
inline constexpr uint32_t ScriptTextCapacity = 4096;

struct ScriptValue {
    uint32_t type = ScriptInteger;
    int32_t number = 0; // value, variable index, register index or byte count
    std::string text;   // the string's bytes as stored (at most ScriptTextCapacity)

    static ScriptValue Integer(int32_t n) { return ScriptValue{ScriptInteger, n, {}}; }
};

} // namespace torivela
