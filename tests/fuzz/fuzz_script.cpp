// Fuzz target: the script program loader and the interpreter, with a command
// target that records what it is given, called programs served from the
// input itself, and a step limit.
#include "script/ScriptEngine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

class FuzzEngine : public torivela::ScriptEngine {
public:
    explicit FuzzEngine(std::vector<uint8_t> self) : self(std::move(self)) {}

    int32_t OnCommand(int32_t code) override {
        const torivela::ScriptArguments args = Arguments();
        for (int32_t i = 0; i < args.Count(); ++i) {
            recorded += uint64_t(args.Number(i)) + args.Text(i).size();
        }
        return code;
    }

    uint64_t recorded = 0;

protected:
    // Every called program is the input again, a few levels deep.
    std::optional<std::vector<uint8_t>> ReadProgram(std::string_view name) override {
        if (calls++ >= 4 || name.empty()) return std::nullopt;
        return self;
    }

private:
    std::vector<uint8_t> self;
    int calls = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    FuzzEngine engine(bytes);
    engine.SetStepLimit(20000);
    if (!engine.LoadInitialFromBytes(bytes, "Fuzz.bin")) return 0;
    // The first byte past the header picks a start entry, as the title menu does.
    if (size > 16 && data[16] & 1) engine.Jump(data[16] >> 1);
    for (int frame = 0; frame < 1000 && engine.Run() == 1; ++frame) {
    }
    return 0;
}
