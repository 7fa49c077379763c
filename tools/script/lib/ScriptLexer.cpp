// The tokenizer of script source.
#include "tools/script/lib/ScriptLexer.h"

#include "tools/script/lib/ShiftJis.h"

#include <array>
#include <cctype>

namespace torivela::tools {

namespace {

// Cuts script source into tokens in one forward pass, choosing the token kind from the character
// at the current position. Text, line and column advance together through a single stepping
// routine, which also checks the UTF-8, so code that moved the position by itself would spoil the
// locations in tokens and errors. Blanks, comments and continued line breaks leave no token, while
// other line breaks become statement ends. The first error throws and no tokens are returned.
constexpr std::array<std::string_view, 19> Symbols = {
    "<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "+=", "-=",
    "++", "--", "+",  "-",  "*",  "/",  "%",  "<",  ">",
};
constexpr std::string_view SingleSymbols = "=!&|^(){}[],*:";

// The cast matters: isalpha is undefined for negative values, which bytes of 0x80 and above would
// be where char is signed.
bool IsIdentifierStart(char c) {
    return std::isalpha(uint8_t(c)) || c == '_';
}
bool IsIdentifierChar(char c) {
    return std::isalnum(uint8_t(c)) || c == '_';
}

// Good for one Run, which moves the tokens out; it only views the source, so the text must outlive
// it.
class Lexer {
public:
    explicit Lexer(std::string_view source) : source(source) {}

    std::vector<Token> Run() {
        while (pos < source.size()) {
            const char c = source[pos];
            if (c == '\n') {
                Emit(TokenKind::EndOfLine, "\n", Here());
                Next();
            } else if (c == ' ' || c == '\t' || c == '\r') {
                Next();
            } else if (c == '#' || source.substr(pos, 2) == "//") {
                // Stops in front of the line break, so a statement followed by a comment still
                // gets its EndOfLine.
                while (pos < source.size() && source[pos] != '\n')
                    Next();
            } else if (c == '\\' && RestOfLineIsBlank(pos + 1)) {
                while (source[pos] != '\n')
                    Next();
                Next(); // the line break is not a statement end
            } else if (c == '"') {
                String();
            } else if (std::isdigit(uint8_t(c))) {
                Number();
            } else if (IsIdentifierStart(c)) {
                const SourceLocation where = Here();
                const size_t start = pos;
                while (pos < source.size() && IsIdentifierChar(source[pos]))
                    Next();
                Emit(TokenKind::Identifier, std::string(source.substr(start, pos - start)), where);
            } else {
                Symbol();
            }
        }
        // Closes a last line that has no line break; when there is one, this adds an empty
        // statement end, as blank lines do too.
        Emit(TokenKind::EndOfLine, "\n", Here());
        Emit(TokenKind::EndOfFile, "", Here());
        return std::move(tokens);
    }

private:
    SourceLocation Here() const { return {line, column}; }

    // Moves past one character (a whole UTF-8 sequence) and keeps the position.
    void Next() {
        if (source[pos] == '\n') {
            ++line;
            column = 1;
            ++pos;
            return;
        }
        char32_t c;
        // Columns count characters, not bytes: a three-byte kana moves pos by 3 and column by 1,
        // and a tab is also one column.
        const size_t length = DecodeUtf8(source, pos, c);
        if (length == 0) throw CompileError(Here(), "the source is not valid UTF-8");
        pos += length;
        ++column;
    }

    bool RestOfLineIsBlank(size_t from) const {
        for (size_t i = from; i < source.size() && source[i] != '\n'; ++i) {
            if (source[i] != ' ' && source[i] != '\t' && source[i] != '\r') return false;
        }
        return from < source.size();
    }

    void Emit(TokenKind kind, std::string text, SourceLocation where, int64_t number = 0) {
        tokens.push_back(Token{kind, std::move(text), where, number});
    }

    void String() {
        const SourceLocation where = Here();
        Next();
        const size_t start = pos;
        while (true) {
            if (pos >= source.size() || source[pos] == '\n') {
                throw CompileError(where, "unterminated string");
            }
            if (source[pos] == '"') break;
            // Steps over the backslash so that the Next below takes the escaped character, and
            // `\"` does not end the string. The escape stays undecoded in the token. Before a line
            // break only the backslash is skipped, and the next round reports the string as
            // unterminated.
            if (source[pos] == '\\' && pos + 1 < source.size() && source[pos + 1] != '\n') Next();
            Next();
        }
        // The token points at the first character inside the quotes, column 6 for a quote at
        // column 5, while the unterminated error points at the quote.
        Emit(TokenKind::String, std::string(source.substr(start, pos - start)),
             {where.line, where.column + 1});
        Next();
    }

    void Number() {
        const SourceLocation where = Here();
        const size_t start = pos;
        int base = 10;
        if (source.substr(pos, 2) == "0x" || source.substr(pos, 2) == "0X") {
            base = 16;
            Next();
            Next();
        }
        int64_t value = 0;
        size_t digits = 0;
        while (pos < source.size() && std::isxdigit(uint8_t(source[pos]))) {
            const char d = char(std::tolower(uint8_t(source[pos])));
            const int digit = std::isdigit(uint8_t(d)) ? d - '0' : d - 'a' + 10;
            // The loop accepts hex digits in either base, so `12ab` stops here at `a` and is then
            // refused below as malformed, not split into a number and a name.
            if (digit >= base) break;
            value = value * base + digit;
            // Checked after every digit, so value stays far below the int64_t limit however long
            // the number is.
            if (value > 0xFFFFFFFFll) throw CompileError(where, "number out of range");
            ++digits;
            Next();
        }
        if (digits == 0 || (pos < source.size() && IsIdentifierChar(source[pos]))) {
            throw CompileError(where, "malformed number");
        }
        // Hex may fill 32 bits, up to 0xFFFFFFFF, but decimal ends at 2147483648. That is one
        // above the int32_t maximum because a minus is a separate token, and -2147483648 could not
        // be written otherwise.
        if (base == 10 && value > 0x7FFFFFFF + 1ll)
            throw CompileError(where, "number out of range");
        Emit(TokenKind::Number, std::string(source.substr(start, pos - start)), where, value);
    }

    void Symbol() {
        const SourceLocation where = Here();
        // The first match wins, so the two-character symbols must stay ahead of their prefixes:
        // `<<` would otherwise become two `<`. For the same reason SingleSymbols comes after this
        // loop, or `==` would split into two `=`.
        for (std::string_view s : Symbols) {
            if (source.substr(pos, s.size()) == s) {
                for (size_t i = 0; i < s.size(); ++i)
                    Next();
                Emit(TokenKind::Symbol, std::string(s), where);
                return;
            }
        }
        if (SingleSymbols.find(source[pos]) != std::string_view::npos) {
            Emit(TokenKind::Symbol, std::string(1, source[pos]), where);
            Next();
            return;
        }
        char32_t c = 0;
        // Decodes the whole character so that the message quotes it complete and not just its
        // first byte.
        const size_t length = DecodeUtf8(source, pos, c);
        if (length == 0) throw CompileError(where, "the source is not valid UTF-8");
        throw CompileError(where, "unexpected character '" +
                                      std::string(source.substr(pos, length)) + "'");
    }

    std::string_view source;
    size_t pos = 0;
    int line = 1;
    int column = 1;
    std::vector<Token> tokens;
};

} // namespace

std::vector<Token> Tokenize(std::string_view source) {
    return Lexer(source).Run();
}

} // namespace torivela::tools
