// Helpers shared by the unit tests: scratch directories and file round trips.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace torivela::test {

// Set by `--update-expected`: picture tests rewrite their expected images.
extern bool updateExpected;

// A fresh directory under the system temp folder, removed with the object.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }

private:
    std::filesystem::path path;
};

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const std::filesystem::path& path);

// Runs a shell command, returning its exit status and capturing stdout.
struct CommandResult {
    int status = -1;
    std::string output;
};
CommandResult RunCommand(const std::string& command);

} // namespace torivela::test
