// File locations on a POSIX system: XDG variables from the environment and
// the program's folder from /proc/self/exe.
#include "app/Environment.h"

#include <cstdlib>
#include <filesystem>

namespace torivela {

namespace {

// An unset variable and one set to nothing both come back as an empty string, so callers cannot
// tell them apart.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The link's target is the program's full path, and its parent is the folder. The error_code
// overload reports a failed read without throwing, and the result is then empty.
std::string ExecutableDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

} // namespace

// Only gathers candidates: the three parameters pass through unchanged, and no choice between the
// places is made here.
FileLocations FileLocationsFromEnvironment(const std::string& dataDirOption,
                                           const std::string& exeToDataDir,
                                           const std::string& installedDataDir) {
    FileLocations where;
    where.dataDirOption = dataDirOption;
    where.home = Variable("HOME");
    where.xdgDataHome = Variable("XDG_DATA_HOME");
    where.xdgDataDirs = Variable("XDG_DATA_DIRS");
    where.xdgConfigHome = Variable("XDG_CONFIG_HOME");
    where.executableDir = ExecutableDir();
    where.exeToDataDir = exeToDataDir;
    where.installedDataDir = installedDataDir;
    return where;
}

} // namespace torivela
