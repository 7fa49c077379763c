// Positions in script source and the error the compiler stops at.
#pragma once

#include <stdexcept>
#include <string>

namespace torivela::tools {

struct SourceLocation {
    int line = 1;
    int column = 1; // in characters, from 1
};

class CompileError : public std::runtime_error {
public:
    CompileError(SourceLocation where, const std::string& message)
        : std::runtime_error(message), where(where) {}
    SourceLocation where;
};

// "file:line:col: message"
inline std::string FormatDiagnostic(const std::string& file, SourceLocation where,
                                    const std::string& message) {
    return file + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) + ": " +
           message;
}

} // namespace torivela::tools
