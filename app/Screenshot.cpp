// Screenshot naming and writing.
#include "app/Screenshot.h"

#include "display/SaveBmp.h"

#include <cstdio>
#include <filesystem>

namespace torivela {

std::string NextScreenshotName(const std::string& dir) {
    for (int n = 0;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "SCREEN%02d.BMP", n);
        std::filesystem::path path = std::filesystem::path(dir) / name;
        // Any directory entry counts as taken, even one that cannot be read.
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
            return path.string();
        }
    }
}

bool TakeScreenshot(Surface& surface, const std::string& dir) {
    // Written under a temporary name and renamed, so no half-written picture
    // ever takes a number.
    const std::string name = NextScreenshotName(dir);
    const std::string temp = name + ".tmp";
    if (SaveBmp(surface, temp) && std::rename(temp.c_str(), name.c_str()) == 0) return true;
    std::remove(temp.c_str());
    return false;
}

} // namespace torivela
