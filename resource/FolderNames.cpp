// FolderNames: one scan of a folder, keyed by the upper-cased file names.
#include "resource/FolderNames.h"

#include "resource/ShiftJisCase.h"

#include <filesystem>

namespace torivela {

std::optional<std::string> FolderNames::Find(std::string_view name) {
    if (!scanned) Scan();
    auto found = byFoldedName.find(ShiftJisToUpper(name));
    if (found == byFoldedName.end()) return std::nullopt;
    return found->second;
}

void FolderNames::Scan() {
    scanned = true;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        if (it->is_directory(typeError)) continue;
        std::string fileName = it->path().filename().string();
        // Of names that differ only in case, the smallest wins, whatever order
        // the folder lists them in.
        auto [slot, added] = byFoldedName.try_emplace(ShiftJisToUpper(fileName), fileName);
        if (!added && fileName < slot->second) slot->second = fileName;
    }
}

} // namespace torivela
