// Writing the game's own files (the score, screenshots) into their folders:
// folders are created as needed, and a folder that cannot be written is said
// once on stderr while the game goes on.
#pragma once

#include "app/DataPaths.h"

#include <set>
#include <string>

namespace torivela {

class Surface;

class UserFiles {
public:
    explicit UserFiles(WritePlaces places) : places(std::move(places)) {}

    const WritePlaces& Places() const { return places; }
    void SaveScore();
    void TakeScreenshot(Surface& surface);

private:
    bool MakeFolder(const std::string& file);
    void ReportOnce(const std::string& file, const std::string& reason);

    WritePlaces places;
    std::set<std::string> reportedFolders;
};

} // namespace torivela
