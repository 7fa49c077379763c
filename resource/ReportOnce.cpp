// ReportOnce: the set of files already reported.
#include "resource/ReportOnce.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace torivela {

void ReportOnce(const std::string& file, const std::string& message) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    if (!reported.insert(file).second) return;
    std::fprintf(stderr, "torivela: %s: %s\n", file.c_str(), message.c_str());
}

} // namespace torivela
