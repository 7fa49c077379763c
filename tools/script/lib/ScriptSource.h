// Positions in script source and the error the compiler stops at.
#pragma once

#include <stdexcept>
#include <string>

namespace torivela::tools {

struct SourceLocation {
    int line = 1;
    int column = 1; // in characters, from 1
};

// `file` is empty for the source being compiled, else the file the error is in
// (a translation table).
class CompileError : public std::runtime_error {
public:
    CompileError(SourceLocation where, const std::string& message, std::string file = {})
        : std::runtime_error(message), where(where), file(std::move(file)) {}
    SourceLocation where;
    std::string file;
};

// "file:line:col: message"; an error in another file names that one.
inline std::string FormatDiagnostic(const std::string& sourceFile, const CompileError& e) {
    return (e.file.empty() ? sourceFile : e.file) + ":" + std::to_string(e.where.line) + ":" +
           std::to_string(e.where.column) + ": " + e.what();
}

// "file:line:col: message"
inline std::string FormatDiagnostic(const std::string& file, SourceLocation where,
                                    const std::string& message) {
    return file + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) + ": " +
           message;
}

} // namespace torivela::tools
