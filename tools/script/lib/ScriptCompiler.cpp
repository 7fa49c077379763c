// Parsing and code generation in one pass over the tokens; forward references
// to labels are patched at the end.
#include "tools/script/lib/ScriptCompiler.h"

#include "script/ScriptCommands.h"
#include "script/ScriptOpcodes.h"
#include "script/ScriptProgram.h"
#include "tools/script/lib/DialogueText.h"
#include "tools/script/lib/ScriptLexer.h"

#include <algorithm>
#include <map>
#include <optional>

namespace torivela::tools {

namespace {

constexpr size_t MaxAssetName = 34; // pack entry names hold 34 bytes
// The largest code that still fits when CommandOpcodeBase is added to it, since Emit stores an
// opcode in two bytes.
constexpr int32_t MaxCommandCode = 0xFFFF - CommandOpcodeBase;

// Words that name values of a command's number argument.
struct NamedValue {
    ScriptCommand command;
    size_t argument;
    std::string_view name;
    int32_t value;
};
constexpr NamedValue NamedValues[] = {
    {ScriptCommand::FadeIn, 0, "black", 0},    {ScriptCommand::FadeIn, 0, "white", 1},
    {ScriptCommand::FadeIn, 0, "red", 2},      {ScriptCommand::FadeIn, 0, "green", 3},
    {ScriptCommand::FadeIn, 0, "blue", 4},     {ScriptCommand::FadeOut, 0, "black", 0},
    {ScriptCommand::FadeOut, 0, "white", 1},   {ScriptCommand::FadeOut, 0, "red", 2},
    {ScriptCommand::FadeOut, 0, "green", 3},   {ScriptCommand::FadeOut, 0, "blue", 4},
    {ScriptCommand::PlayMusic, 0, "event", 0}, {ScriptCommand::PlayMusic, 0, "battle", 1},
};

constexpr std::string_view Keywords[] = {"var",  "if",   "else",   "while", "break", "continue",
                                         "goto", "call", "return", "end",   "say",   "command",
                                         "reg",  "and",  "or",     "not"};

// Recursive-descent compiler that appends stack code to `code` while it walks `tokens`. Compile
// gives every label an entry number first, then Statement picks a handler by the first word, and
// each handler consumes its own line end. Operands are emitted before the opcode that uses them,
// so the order of calls inside a handler is the order of execution. Names, jump targets and open
// loops live in the fields, and `result` is moved out at the end, so an object compiles one script
// only. The first error throws a CompileError and ends the run.
class Compiler {
public:
    Compiler(std::string_view source, const Translation* translation)
        : tokens(Tokenize(source)), translation(translation) {}

    CompiledScript Compile() {
        CollectLabels();
        while (!Peek().Is(TokenKind::EndOfFile, ""))
            Statement();
        // Stops a script that runs off its last statement, and gives a label on the last line an
        // instruction to point at.
        Emit(OpEnd);
        // Must come before ProgramFile, which copies the code bytes into the file.
        PatchGotos();
        result.program = ProgramFile();
        return std::move(result);
    }

private:
    // `entry` is the label's index in the program's entry table and `offset` its byte position in
    // the code. The offset is unknown until Statement reaches the label, so anything that needs it
    // earlier has to be patched later.
    struct Label {
        int32_t entry;
        uint32_t offset = ScriptMissingEntry;
        SourceLocation where;
    };
    // `top` is where the condition's code starts. `breaks` holds the operand positions of jumps
    // out of the loop, whose target is unknown until the body has been compiled.
    struct Loop {
        uint32_t top;
        std::vector<size_t> breaks;
    };

    // ---- tokens

    const Token& Peek(size_t ahead = 0) const {
        return tokens[std::min(pos + ahead, tokens.size() - 1)];
    }
    // Never moves past the last token, so `pos` stays a valid index. The returned reference stays
    // good for the whole run because `tokens` is not changed after construction; many handlers
    // keep such references for later error messages.
    const Token& Take() {
        const Token& t = tokens[pos];
        if (pos + 1 < tokens.size()) ++pos;
        return t;
    }
    [[noreturn]] static void Error(const Token& at, const std::string& message) {
        throw CompileError(at.where, message);
    }
    static std::string Describe(const Token& t) {
        switch (t.kind) {
        case TokenKind::EndOfLine:
            return "end of line";
        case TokenKind::EndOfFile:
            return "end of file";
        case TokenKind::String:
            return "a string";
        default:
            return "'" + t.text + "'";
        }
    }
    void ExpectSymbol(std::string_view symbol) {
        if (!Peek().IsSymbol(symbol)) {
            Error(Peek(), "expected '" + std::string(symbol) + "' but found " + Describe(Peek()));
        }
        Take();
    }
    // A statement ends at the end of its line, or before the '}' of a block
    // written on one line.
    bool AtStatementEnd() const {
        return Peek().kind == TokenKind::EndOfLine || (blockDepth > 0 && Peek().IsSymbol("}"));
    }
    // Leaves a closing '}' unread, because Block needs to see it to end its loop.
    void ExpectEndOfLine() {
        if (blockDepth > 0 && Peek().IsSymbol("}")) return;
        if (Peek().kind != TokenKind::EndOfLine) {
            Error(Peek(), "expected end of line but found " + Describe(Peek()));
        }
        Take();
    }
    const Token& ExpectIdentifier(const std::string& what) {
        if (Peek().kind != TokenKind::Identifier) {
            Error(Peek(), "expected " + what + " but found " + Describe(Peek()));
        }
        return Take();
    }
    bool AtStatementStart(size_t i) const {
        return i == 0 || tokens[i - 1].kind == TokenKind::EndOfLine;
    }

    // ---- code

    uint32_t Here() const { return uint32_t(code.size()); }
    // Every instruction is six bytes: the opcode in two, then the operand in four, both low byte
    // first. An operand of 258 is stored as 02 01 00 00, and -1 as FF FF FF FF. EmitJump and Patch
    // rely on the operand being the last four bytes.
    void Emit(uint16_t opcode, int32_t operand = 0) {
        code.push_back(uint8_t(opcode));
        code.push_back(uint8_t(opcode >> 8));
        for (int i = 0; i < 4; ++i)
            code.push_back(uint8_t(uint32_t(operand) >> (8 * i)));
    }
    // Emits a jump and returns the position of its operand for patching.
    size_t EmitJump(uint16_t opcode) {
        Emit(opcode, 0);
        return code.size() - 4;
    }
    // Targets are byte offsets from the start of the code, not distances from the jump.
    void Patch(size_t at, uint32_t target) {
        for (int i = 0; i < 4; ++i)
            code[at + i] = uint8_t(target >> (8 * i));
    }
    // The bytes follow the instruction directly, and its operand counts them with their closing
    // zero. \"abc\" gives an operand of 4 and takes 6 + 4 = 10 bytes in all. Text encoding rejects
    // control characters, so the only zero is the one added here.
    void EmitString(const std::string& bytes) {
        Emit(OpPushStr, int32_t(bytes.size() + 1));
        code.insert(code.end(), bytes.begin(), bytes.end());
        code.push_back(0);
    }
    void EmitCommand(ScriptCommand command, int32_t argumentCount) {
        Emit(uint16_t(CommandOpcodeBase + int32_t(command)), argumentCount);
        Emit(OpClear); // nothing reads a command's result
    }

    // Builds the file as four 32-bit header words (zero, variable count, entry count, code size),
    // the entry table and the code. Two labels and 30 bytes of code make 16 + 8 + 30 = 54 bytes.
    std::vector<uint8_t> ProgramFile() const {
        std::vector<uint8_t> file;
        const auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                file.push_back(uint8_t(v >> (8 * i)));
        };
        std::vector<uint32_t> entries(labels.size(), ScriptMissingEntry);
        // The map runs in name order while entries are numbered in source order, so each offset is
        // placed by its entry number and not by its turn in the loop.
        for (const auto& [name, label] : labels)
            entries[label.entry] = label.offset;
        u32(0);
        u32(uint32_t(variables.size()));
        u32(uint32_t(entries.size()));
        u32(uint32_t(code.size()));
        for (uint32_t e : entries)
            u32(e);
        file.insert(file.end(), code.begin(), code.end());
        return file;
    }

    // ---- labels

    void CollectLabels() {
        for (size_t i = 0; i + 1 < tokens.size(); ++i) {
            if (!AtStatementStart(i) || !tokens[i].IsSymbol("*")) continue;
            const Token& name = tokens[i + 1];
            if (name.kind != TokenKind::Identifier) Error(name, "expected a label name after '*'");
            if (labels.count(name.text)) Error(name, "label '" + name.text + "' defined twice");
            const auto entry = int32_t(labels.size());
            labels[name.text] = Label{entry, ScriptMissingEntry, name.where};
        }
    }
    Label& FindLabel(const Token& name) {
        auto it = labels.find(name.text);
        if (it == labels.end()) Error(name, "unknown label '" + name.text + "'");
        return it->second;
    }
    // Runs after the last statement, when the label offsets have been filled in. Calls need no
    // patching: they push an entry number, which is known from the start.
    void PatchGotos() {
        for (const auto& [at, name] : gotos)
            Patch(at, FindLabel(name).offset);
    }

    // ---- statements

    void Statement() {
        const Token& t = Peek();
        if (t.kind == TokenKind::EndOfLine) {
            Take();
            return;
        }
        if (t.IsSymbol("*")) {
            Take();
            labels[Take().text].offset = Here();
            ExpectEndOfLine();
            return;
        }
        // Block stops in front of its own '}', so one that arrives here has no opening brace.
        if (t.IsSymbol("}")) Error(t, "'}' without an open block");
        if (t.kind != TokenKind::Identifier)
            Error(t, "expected a statement but found " + Describe(t));

        const std::string& word = t.text;
        if (word == "var") return Var();
        if (word == "if") return If();
        if (word == "while") return While();
        if (word == "break" || word == "continue") return BreakOrContinue();
        if (word == "goto") return Goto();
        if (word == "call") return Call();
        if (word == "return" || word == "end") {
            Take();
            Emit(word == "return" ? OpRet : OpEnd);
            return ExpectEndOfLine();
        }
        if (word == "say") return Say();
        if (word == "describe") return Description();
        if (word == "command") return RawCommand();
        if (word == "reg") return Assignment();
        if (const ScriptCommandInfo* command = MatchCommand()) return Command(*command);
        if (variables.count(word)) return Assignment();
        // Only chooses the better message: `foo = 1` reports an unknown variable, `foo 1` an
        // unknown statement.
        if (Peek(1).kind == TokenKind::Symbol) Error(t, "unknown variable '" + word + "'");
        Error(t, "unknown statement '" + word + "'");
    }

    // Gives each name the next variable index. All variables share one map, so a name declared
    // inside a block stays known after it, and a second declaration anywhere is an error. A name
    // without '=' emits no code.
    void Var() {
        Take();
        do {
            const Token& name = ExpectIdentifier("a variable name");
            if (std::find(std::begin(Keywords), std::end(Keywords), name.text) !=
                std::end(Keywords)) {
                Error(name, "'" + name.text + "' is a keyword");
            }
            // Compares with the first word of each command name, since Statement tries commands
            // before variables and an assignment to such a name could be taken for a command.
            const bool isCommand =
                std::any_of(ScriptCommandTable().begin(), ScriptCommandTable().end(),
                            [&](const ScriptCommandInfo& c) {
                                return c.name.substr(0, c.name.find(' ')) == name.text;
                            });
            if (isCommand) Error(name, "'" + name.text + "' names a command");
            if (variables.count(name.text)) {
                Error(name, "variable '" + name.text + "' declared twice");
            }
            const int32_t index = int32_t(variables.size());
            // Entered before the initial value is parsed, so that expression may already refer to
            // the variable itself.
            variables[name.text] = index;
            if (Peek().IsSymbol("=")) {
                Take();
                Emit(OpPushVar, index);
                Expression();
                Emit(OpAssign);
            }
        } while (Peek().IsSymbol(",") && (Take(), true));
        ExpectEndOfLine();
    }

    // Pushes the reference an assignment writes through.
    void Target() {
        const Token& name = Take();
        if (name.text == "reg") {
            ExpectSymbol("[");
            Expression();
            ExpectSymbol("]");
            Emit(OpPushReg);
        } else {
            // Statement sends only `reg` and declared variables here, so `at` finds the name.
            Emit(OpPushVar, variables.at(name.text));
        }
    }

    void Assignment() {
        const size_t start = pos;
        Target();
        const Token& op = Take();
        if (op.IsSymbol("++") || op.IsSymbol("--")) {
            Emit(op.text == "++" ? OpInc : OpDec);
        } else if (op.IsSymbol("=")) {
            Expression();
            Emit(OpAssign);
        } else if (op.IsSymbol("+=") || op.IsSymbol("-=")) {
            const size_t after = pos;
            // Rewinds the parser so that the same tokens emit their code again. `x += 3` becomes
            // push x, push x, push 3, add, assign: the first x is the place written to, the second
            // the old value. With `reg[...]` the index is computed twice, which changes nothing
            // because expressions contain no assignments or calls.
            pos = start; // the target once more, as the left operand
            Target();
            pos = after;
            Expression();
            Emit(op.text == "+=" ? OpAdd : OpSub);
            Emit(OpAssign);
        } else {
            Error(op, "expected '=', '+=', '-=', '++' or '--' but found " + Describe(op));
        }
        ExpectEndOfLine();
    }

    // A block in braces, over several lines or on one.
    void Block() {
        const Token& open = Peek();
        ExpectSymbol("{");
        ++blockDepth;
        while (!Peek().IsSymbol("}")) {
            // Reports the opening brace, which tells the writer more than the end of the file
            // would.
            if (Peek().kind == TokenKind::EndOfFile) Error(open, "'{' without '}'");
            Statement();
        }
        --blockDepth;
        Take();
    }

    // The layout is condition, jump-if-zero, then-part, jump to the end, else-part. `else` must
    // stand on the same line as the '}' before it, because a line end in between finishes the
    // statement.
    void If() {
        Take();
        Expression();
        const size_t skip = EmitJump(OpJz);
        Block();
        if (Peek().IsWord("else")) {
            Take();
            const size_t end = EmitJump(OpJmp);
            // Patched after the jump to the end is emitted, so a false condition lands behind that
            // jump, on the else-part.
            Patch(skip, Here());
            if (Peek().IsWord("if")) {
                If(); // an else-if chain ends its own line
                // The nested If has already consumed the line end; expecting another one here
                // would reject the statement.
                Patch(end, Here());
                return;
            }
            Block();
            Patch(end, Here());
        } else {
            Patch(skip, Here());
        }
        ExpectEndOfLine();
    }

    // For `while x { break }` at offset 0, the condition is at 0, the exit jump at 6, the break at
    // 12 and the jump back at 18. The exit jump and the break are both patched to 24.
    void While() {
        Take();
        loops.push_back(Loop{Here(), {}});
        Expression();
        const size_t exit = EmitJump(OpJz);
        Block();
        Emit(OpJmp, int32_t(loops.back().top));
        Patch(exit, Here());
        for (size_t at : loops.back().breaks)
            Patch(at, Here());
        loops.pop_back();
        ExpectEndOfLine();
    }

    void BreakOrContinue() {
        const Token& t = Take();
        if (loops.empty()) Error(t, "'" + t.text + "' outside a loop");
        // Both words act on the innermost loop. The target of `continue` is already known, and
        // jumping there tests the condition again; `break` has to wait for While to patch it.
        if (t.text == "break")
            loops.back().breaks.push_back(EmitJump(OpJmp));
        else
            Emit(OpJmp, int32_t(loops.back().top));
        ExpectEndOfLine();
    }

    void Goto() {
        Take();
        const Token& name = ExpectIdentifier("a label");
        // The result is not needed here; the lookup reports an unknown label at this statement
        // instead of after the whole script.
        FindLabel(name);
        gotos.emplace_back(EmitJump(OpJmp), name);
        ExpectEndOfLine();
    }

    // A file name is stored inline: OpCallFile is followed by a second six-byte unit whose operand
    // is the name's length with its zero, then the name. \"a.bin\" gives an operand of 6. A label
    // is called through its entry number, not its code offset.
    void Call() {
        Take();
        if (Peek().kind == TokenKind::String) {
            const Token& at = Peek();
            const std::string name = EncodePlainText(Texts());
            if (name.empty() || name.size() > ScriptMaxNameLength) {
                Error(at, "program file names hold 1 to 259 bytes");
            }
            Emit(OpCallFile);
            Emit(0, int32_t(name.size() + 1));
            code.insert(code.end(), name.begin(), name.end());
            code.push_back(0);
        } else {
            const Token& name = ExpectIdentifier("a label or a program file name");
            Emit(OpPushInt, FindLabel(name).entry);
            Emit(OpCall);
        }
        ExpectEndOfLine();
    }

    // One or more string literals joined by '+', which may end a line.
    std::vector<TextPiece> Texts() {
        std::vector<TextPiece> pieces;
        while (true) {
            if (Peek().kind != TokenKind::String) {
                Error(Peek(), "expected a string but found " + Describe(Peek()));
            }
            pieces.push_back({Peek().text, Peek().where});
            Take();
            if (!Peek().IsSymbol("+")) return pieces;
            Take();
            while (Peek().kind == TokenKind::EndOfLine)
                Take();
        }
    }

    // Joins the text as written, with escapes and braces codes intact. Speaker names are looked up
    // in this form, so \"A\" + \"B\" finds the same replacement as \"AB\".
    static std::string Joined(const std::vector<TextPiece>& pieces) {
        std::string raw;
        for (const TextPiece& piece : pieces)
            raw += piece.raw;
        return raw;
    }

    // Encodes with `encode`, reporting errors in a replacement at its own file.
    template <typename Encode>
    static auto EncodeReplacement(const ReplacementText& replacement, Encode encode) {
        try {
            return encode(std::vector<TextPiece>{{replacement.raw, replacement.where}});
        } catch (const CompileError& e) {
            throw CompileError(e.where, e.what(), replacement.file);
        }
    }

    // The first text is the speaker only if a second one follows; the comma between them is
    // optional. Two strings are pushed in either case, with an empty name when there is no
    // speaker, so the message command gets a fixed count of 2.
    void Say() {
        const Token keyword = Take();
        std::vector<TextPiece> first = Texts();
        if (Peek().IsSymbol(",")) Take();
        std::vector<TextPiece> speaker;
        std::vector<TextPiece> text;
        if (Peek().kind == TokenKind::String) {
            speaker = std::move(first);
            text = Texts();
        } else {
            text = std::move(first);
        }
        // Records the source texts before any replacement is looked up. The speaker lookup below
        // reads its key from this record.
        result.says.push_back({keyword.where, Joined(speaker), Joined(text)});

        std::string name;
        const ReplacementText* nameText = nullptr;
        if (!speaker.empty() && translation) {
            const auto found = translation->speakers.find(result.says.back().speaker);
            if (found != translation->speakers.end()) nameText = &found->second;
        }
        if (nameText)
            name = EncodeReplacement(*nameText, EncodeSpeakerName);
        else if (!speaker.empty())
            name = EncodeSpeakerName(speaker);

        const ReplacementText* replacement = nullptr;
        if (translation) {
            // Texts are matched by the position of the `say` keyword, so a replacement belongs to
            // one statement even when the same words occur twice.
            const auto found = translation->texts.find({keyword.where.line, keyword.where.column});
            if (found != translation->texts.end()) replacement = &found->second;
        }
        // Taken from the encoded name, so an empty name counts as none. It decides the room for
        // the text: 128 - 44 = 84 pixels with a name, 128 - 20 = 108 without.
        const bool hasName = !name.empty();
        const EncodedDialogue dialogue =
            replacement ? EncodeReplacement(*replacement,
                                            [&](const std::vector<TextPiece>& pieces) {
                                                return EncodeDialogue(pieces, hasName);
                                            })
                        : EncodeDialogue(text, hasName);
        if (dialogue.overflowsWindow) {
            const std::string message = "dialogue needs " + std::to_string(dialogue.lineCount) +
                                        " lines and runs past the bottom of the window";
            // An overflow is fatal in a replacement but only a warning in the script's own text.
            if (replacement) throw CompileError(replacement->where, message, replacement->file);
            result.warnings.push_back({keyword.where, message});
        }
        // The voices come from the text that was actually encoded, so a replacement's voice codes
        // take the place of the source's.
        for (const auto& voice : dialogue.voices) {
            result.assets.push_back({AssetReference::Voice, voice.file, voice.where});
        }
        EmitString(name);
        EmitString(dialogue.bytes);
        EmitCommand(ScriptCommand::Message, 2);
        ExpectEndOfLine();
    }

    // Emits no code; the description only goes into the result. The encoded picture name is the
    // key both for the replacement and for the test for duplicates, so two spellings of the same
    // bytes count as one picture.
    void Description() {
        const Token keyword = Take();
        const std::vector<TextPiece> picture = Texts();
        if (Peek().IsSymbol(",")) Take();
        const std::vector<TextPiece> text = Texts();
        PictureDescription description{keyword.where, EncodePlainText(picture), Joined(text), {}};
        if (description.picture.empty()) Error(keyword, "describe needs a picture name");
        const ReplacementText* replacement = nullptr;
        if (translation) {
            const auto found = translation->descriptions.find(description.picture);
            if (found != translation->descriptions.end()) replacement = &found->second;
        }
        description.encoded =
            replacement ? EncodeReplacement(*replacement, EncodePlainText) : EncodePlainText(text);
        for (const PictureDescription& earlier : result.descriptions) {
            if (earlier.picture == description.picture)
                Error(keyword, "picture '" + Joined(picture) + "' described twice");
        }
        result.descriptions.push_back(std::move(description));
        ExpectEndOfLine();
    }

    // The command-table row whose words start here (two-word names first).
    const ScriptCommandInfo* MatchCommand() const {
        const ScriptCommandInfo* single = nullptr;
        for (const ScriptCommandInfo& c : ScriptCommandTable()) {
            const size_t space = c.name.find(' ');
            if (space == std::string_view::npos) {
                if (Peek().text == c.name) single = &c;
            } else if (Peek().text == c.name.substr(0, space) &&
                       Peek(1).IsWord(c.name.substr(space + 1))) {
                return &c;
            }
        }
        return single;
    }

    // Walks the slots in the row's `arguments`: 't' takes a text, '-' pushes 0 without reading
    // anything, and any other letter takes a number. The command is told the full slot count,
    // while error messages give only the number of written arguments. A row with three slots, one
    // of them '-', takes two values and passes three.
    void Command(const ScriptCommandInfo& command) {
        const Token& keyword = Take();
        if (command.name.find(' ') != std::string_view::npos) Take();
        const size_t wanted = std::count_if(command.arguments.begin(), command.arguments.end(),
                                            [](char c) { return c != '-'; });
        size_t given = 0;
        for (size_t slot = 0; slot < command.arguments.size(); ++slot) {
            const char kind = command.arguments[slot];
            if (kind == '-') {
                Emit(OpPushInt, 0);
                continue;
            }
            // A comma is needed only after the first written argument, so slots filled with 0
            // leave no trace in the syntax.
            if (given > 0) {
                if (!Peek().IsSymbol(",")) ArgumentCountError(keyword, command, wanted);
                Take();
            } else if (AtStatementEnd()) {
                ArgumentCountError(keyword, command, wanted);
            }
            ++given;
            if (kind == 't')
                AssetText(command);
            else
                NumberArgument(command, slot);
        }
        if (!AtStatementEnd()) ArgumentCountError(keyword, command, wanted);
        EmitCommand(command.code, int32_t(command.arguments.size()));
        ExpectEndOfLine();
    }

    [[noreturn]] void ArgumentCountError(const Token& at, const ScriptCommandInfo& command,
                                         size_t wanted) {
        Error(at, "'" + std::string(command.name) + "' takes " + std::to_string(wanted) +
                      (wanted == 1 ? " argument" : " arguments"));
    }

    // An empty name is pushed like any other but not recorded as an asset, as there is no file to
    // refer to.
    void AssetText(const ScriptCommandInfo& command) {
        const Token& at = Peek();
        const std::string name = EncodePlainText(Texts());
        if (name.size() > MaxAssetName) Error(at, "file names in packs hold at most 34 bytes");
        const bool isPicture = command.code == ScriptCommand::PictureFade ||
                               command.code == ScriptCommand::ShowBackground;
        if (!name.empty()) {
            result.assets.push_back(
                {isPicture ? AssetReference::Picture : AssetReference::Animation, name, at.where});
        }
        EmitString(name);
    }

    void NumberArgument(const ScriptCommandInfo& command, size_t slot) {
        // A declared variable wins over a named value of the same spelling. A named value must be
        // the whole argument: `white + 1` leaves the '+' unread and ends in an argument count
        // error.
        if (Peek().kind == TokenKind::Identifier && !variables.count(Peek().text)) {
            for (const NamedValue& v : NamedValues) {
                if (v.command == command.code && v.argument == slot && Peek().text == v.name) {
                    Take();
                    Emit(OpPushInt, v.value);
                    return;
                }
            }
        }
        Expression();
    }

    // Calls a command by number, bypassing the command table: the arguments are counted as
    // written, named values are unknown and texts are not recorded as assets. `command 5, 1,
    // \"a\"` pushes 1 and \"a\", then emits CommandOpcodeBase + 5 with an operand of 2.
    void RawCommand() {
        Take();
        const Token& codeToken = Peek();
        if (codeToken.kind != TokenKind::Number || codeToken.number > MaxCommandCode) {
            Error(codeToken,
                  "a command code is a number from 0 to " + std::to_string(MaxCommandCode));
        }
        Take();
        int32_t count = 0;
        while (Peek().IsSymbol(",")) {
            Take();
            if (Peek().kind == TokenKind::String)
                EmitString(EncodePlainText(Texts()));
            else
                Expression();
            ++count;
        }
        Emit(uint16_t(CommandOpcodeBase + codeToken.number), count);
        Emit(OpClear);
        ExpectEndOfLine();
    }

    // ---- expressions, lowest precedence first

    void Expression() { LogicalOr(); }

    // Logical operators turn each side into 0 or 1 first.
    void Truth() {
        Emit(OpNot);
        Emit(OpNot);
    }
    // Both sides are always evaluated, as no jump is emitted. The left side must be converted
    // before the right side's code is emitted, while it is still on top of the stack.
    void LogicalOr() {
        LogicalAnd();
        while (Peek().IsWord("or") || Peek().IsSymbol("||")) {
            Take();
            Truth();
            LogicalAnd();
            Truth();
            Emit(OpOr);
        }
    }
    void LogicalAnd() {
        BitOr();
        while (Peek().IsWord("and") || Peek().IsSymbol("&&")) {
            Take();
            Truth();
            BitOr();
            Truth();
            Emit(OpAnd);
        }
    }
    void BitOr() { BinaryLevel({{"|", OpOr}}, &Compiler::BitXor); }
    void BitXor() { BinaryLevel({{"^", OpXor}}, &Compiler::BitAnd); }
    // Comparisons bind tighter than the bit operators, as in C: `a & 1 == 1` means `a & (1 == 1)`.
    void BitAnd() { BinaryLevel({{"&", OpAnd}}, &Compiler::Equality); }
    void Equality() { BinaryLevel({{"==", OpEq}, {"!=", OpNe}}, &Compiler::Relation); }
    void Relation() {
        BinaryLevel({{"<", OpLt}, {"<=", OpLe}, {">", OpGt}, {">=", OpGe}}, &Compiler::Shift);
    }
    void Shift() { BinaryLevel({{"<<", OpShl}, {">>", OpSar}}, &Compiler::Sum); }
    void Sum() { BinaryLevel({{"+", OpAdd}, {"-", OpSub}}, &Compiler::Product); }
    void Product() { BinaryLevel({{"*", OpMul}, {"/", OpDiv}, {"%", OpMod}}, &Compiler::Unary); }

    // Parses one precedence level, with `next` reading the operands from the level that binds
    // tighter. Emitting each operator right after its right operand makes the level group from the
    // left: 10 - 4 - 3 pushes 10 and 4, subtracts, pushes 3, subtracts, and gives 3.
    void BinaryLevel(std::initializer_list<std::pair<std::string_view, ScriptOpcode>> ops,
                     void (Compiler::*next)()) {
        (this->*next)();
        while (true) {
            const auto op = std::find_if(ops.begin(), ops.end(),
                                         [&](const auto& o) { return Peek().IsSymbol(o.first); });
            if (op == ops.end()) return;
            Take();
            (this->*next)();
            Emit(op->second);
        }
    }

    void Unary() {
        if (Peek().IsSymbol("-")) {
            Take();
            // A negative literal becomes a single push. This also allows -2147483648, whose digits
            // alone Primary would reject as out of range.
            if (Peek().kind == TokenKind::Number) {
                Emit(OpPushInt, int32_t(-Take().number));
                return;
            }
            Emit(OpPushInt, 0);
            Unary();
            Emit(OpSub);
        } else if (Peek().IsWord("not") || Peek().IsSymbol("!")) {
            Take();
            // Takes only the next unary operand, so `not a == b` means `(not a) == b`.
            Unary();
            Emit(OpNot);
        } else {
            Primary();
        }
    }

    void Primary() {
        const Token& t = Peek();
        if (t.kind == TokenKind::Number) {
            Take();
            // Decimal numbers must fit a signed 32-bit value, but hexadecimal ones may set the top
            // bit: 0xFFFFFFFF is pushed as -1, while 4294967295 is an error.
            if (t.number > 0x7FFFFFFF && t.text.rfind("0x", 0) != 0 && t.text.rfind("0X", 0) != 0) {
                Error(t, "number out of range");
            }
            Emit(OpPushInt, int32_t(uint32_t(t.number)));
        } else if (t.IsSymbol("(")) {
            Take();
            Expression();
            ExpectSymbol(")");
        } else if (t.IsWord("reg")) {
            Take();
            ExpectSymbol("[");
            Expression();
            ExpectSymbol("]");
            Emit(OpPushReg);
        } else if (t.kind == TokenKind::Identifier) {
            auto it = variables.find(t.text);
            if (it == variables.end()) Error(t, "unknown variable '" + t.text + "'");
            Take();
            Emit(OpPushVar, it->second);
        } else {
            Error(t, "expected a value but found " + Describe(t));
        }
    }

    std::vector<Token> tokens;
    size_t pos = 0;
    std::vector<uint8_t> code;
    std::map<std::string, int32_t> variables;
    std::map<std::string, Label> labels;
    // The operand position of each goto's jump, with the label's token.
    std::vector<std::pair<size_t, Token>> gotos;
    std::vector<Loop> loops;
    int blockDepth = 0;
    // May be null, in which case the script's own texts are used. It is not owned and has to
    // outlive the compilation.
    const Translation* translation;
    CompiledScript result;
};

} // namespace

CompiledScript CompileScript(std::string_view source, const Translation* translation) {
    return Compiler(source, translation).Compile();
}

} // namespace torivela::tools
