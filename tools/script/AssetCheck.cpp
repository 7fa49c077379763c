// Looks every asset a script names up in a data pack.
#include "tools/script/AssetCheck.h"

#include "resource/FileStream.h"
#include "resource/PackArchive.h"
#include "tools/script/lib/ShiftJis.h"

#include <set>

namespace torivela::tools {

namespace {
// Tries to open each asset a compiled script refers to in a pack, and reports those that do not
// open. CheckAssets goes through the references in order, so a name used several times is reported
// at its first place, with the kind it has there.
const char* KindName(AssetReference::Kind kind) {
    switch (kind) {
    case AssetReference::Picture:
        return "picture";
    case AssetReference::Animation:
        return "animation";
    default:
        return "voice";
    }
}
} // namespace

int CheckAssets(const std::string& sourcePath, const std::string& packPath,
                const std::vector<AssetReference>& assets, std::ostream& out) {
    PackArchive pack(packPath);
    if (!pack.IsOpen()) return -1;
    std::set<std::string> reported;
    int missing = 0;
    for (const AssetReference& asset : assets) {
        // The set holds missing names alone; a name that was found is simply opened again.
        if (reported.count(asset.name)) continue;
        FileStream stream;
        if (stream.OpenInPack(pack, asset.name)) continue;
        reported.insert(asset.name);
        ++missing;
        // A name that cannot be converted to UTF-8 is shown with its raw bytes.
        const std::string shown = ShiftJisToUtf8(asset.name).value_or(asset.name);
        out << FormatDiagnostic(sourcePath, asset.where,
                                std::string(KindName(asset.kind)) + " \"" + shown +
                                    "\" is not in " + packPath)
            << '\n';
    }
    return missing;
}

} // namespace torivela::tools
