// The inputs of the file-location rules (DataPaths.h) as this system gives
// them: environment variables and the running program's own folder.
#pragma once

#include "app/DataPaths.h"

namespace torivela {

// `exeToDataDir` and `installedDataDir` come from the build (the install
// layout); `dataDirOption` from --data-dir.
FileLocations FileLocationsFromEnvironment(const std::string& dataDirOption,
                                           const std::string& exeToDataDir,
                                           const std::string& installedDataDir);

} // namespace torivela
