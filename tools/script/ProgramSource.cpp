// Program look-up for `tvtool script run`.
#include "tools/script/ProgramSource.h"

#include "resource/PackArchive.h"
#include "script/ScriptFile.h"

namespace torivela::tools {

// Hands script programs to the runner as bytes; once OpenPack has been called, both read methods
// pass the pack on and the directory is no longer used.
ProgramSource::ProgramSource() = default;
// Defined where PackArchive is a complete type, which unique_ptr needs to delete it.
ProgramSource::~ProgramSource() = default;

bool ProgramSource::OpenPack(const std::string& path) {
    pack = std::make_unique<PackArchive>(path);
    return pack->IsOpen();
}

std::optional<std::vector<uint8_t>> ProgramSource::ReadInitial(const std::string& path) {
    return ReadScriptFile(pack.get(), path);
}

std::optional<std::vector<uint8_t>> ProgramSource::Read(std::string_view name) {
    if (pack) return ReadScriptFile(pack.get(), name);
    const std::filesystem::path file(name);
    return ReadScriptFile(nullptr, (file.is_absolute() ? file : directory / file).string());
}

} // namespace torivela::tools
