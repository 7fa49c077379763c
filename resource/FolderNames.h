// The files directly inside a folder, found by name whatever its letter case,
// as file names were found on the system the packs come from.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace torivela {

class FolderNames {
public:
    explicit FolderNames(std::string folder) : folder(std::move(folder)) {}

    // The name of the file inside the folder that `name` names when letter case
    // is ignored (Shift-JIS aware), or nothing. The folder is read once, at the
    // first call; files added later are not seen.
    std::optional<std::string> Find(std::string_view name);

private:
    void Scan();

    std::string folder;
    bool scanned = false;
    std::map<std::string, std::string, std::less<>> byFoldedName;
};

} // namespace torivela
