// Where `tvtool script run` finds programs: plain files in one directory, or
// the entries of a script pack.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torivela {
class PackArchive;
}

namespace torivela::tools {

class ProgramSource {
public:
    ProgramSource();
    ~ProgramSource();

    // Programs come from the entries of this pack (or pack directory) from now on.
    bool OpenPack(const std::string& path);
    // Called programs are plain files in `dir` (names may also be absolute).
    void SetDirectory(std::filesystem::path dir) { directory = std::move(dir); }

    // The first program: an entry of the pack, or the file at `path`.
    std::optional<std::vector<uint8_t>> ReadInitial(const std::string& path);
    // A program called by name.
    std::optional<std::vector<uint8_t>> Read(std::string_view name);

private:
    std::unique_ptr<PackArchive> pack;
    std::filesystem::path directory;
};

} // namespace torivela::tools
