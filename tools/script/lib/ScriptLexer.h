// Splits script source into tokens. Statements end at the end of a line; a
// backslash at the end of a line continues the statement on the next one.
// Comments run from '#' or '//' to the end of the line.
#pragma once

#include "tools/script/lib/ScriptSource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torivela::tools {

enum class TokenKind {
    Identifier,
    Number,
    String, // text holds the raw characters between the quotes
    Symbol, // operators and punctuation
    EndOfLine,
    EndOfFile,
};

struct Token {
    TokenKind kind;
    std::string text;
    SourceLocation where;
    int64_t number = 0;
    // For strings: the column of the first character after the opening quote.
    bool Is(TokenKind k, std::string_view t) const { return kind == k && text == t; }
    bool IsSymbol(std::string_view t) const { return Is(TokenKind::Symbol, t); }
    bool IsWord(std::string_view t) const { return Is(TokenKind::Identifier, t); }
};

std::vector<Token> Tokenize(std::string_view source);

} // namespace torivela::tools
