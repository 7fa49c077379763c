// Saving the score and screenshots where the player's files live.
#include "app/UserFiles.h"

#include "app/Screenshot.h"
#include "framework/HighScore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace torivela {

namespace fs = std::filesystem;

namespace {
std::string FolderOf(const std::string& file) {
    fs::path parent = fs::path(file).parent_path();
    // A bare file name has no parent and means the current folder, which create_directories needs
    // as ".".
    return parent.empty() ? std::string(".") : parent.string();
}
} // namespace

void UserFiles::ReportOnce(const std::string& file, const std::string& reason) {
    std::string folder = FolderOf(file);
    // The insertion fails for a folder already in the set, so the score and the screenshots share
    // one message if they share a folder, whatever the later reason.
    if (!reportedFolders.insert(folder).second) return;
    std::fprintf(stderr,
                 "torivela: cannot write into %s (%s); the game goes on without saving there\n",
                 folder.c_str(), reason.c_str());
}

bool UserFiles::MakeFolder(const std::string& file) {
    std::error_code ec;
    fs::create_directories(FolderOf(file), ec);
    // The error code decides, because create_directories also returns false when the folder
    // already exists.
    if (ec) ReportOnce(file, ec.message());
    return !ec;
}

void UserFiles::SaveScore() {
    if (!MakeFolder(places.scoreFile)) return;
    if (auto failure = SaveHighScore(places.scoreFile)) ReportOnce(places.scoreFile, *failure);
}

void UserFiles::TakeScreenshot(Surface& surface) {
    // Only the folder part of this name is used; the picture's number is chosen later.
    const std::string probe = (fs::path(places.screenshotDir) / "SCREEN00.BMP").string();
    if (!MakeFolder(probe)) return;
    // Cleared so that an error from earlier work is not given as the reason.
    errno = 0;
    if (!torivela::TakeScreenshot(surface, places.screenshotDir)) {
        ReportOnce(probe, errno ? std::strerror(errno) : "the picture could not be written");
    }
}

} // namespace torivela
