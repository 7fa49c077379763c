// One stderr line for a data file the program had to make up for (a picture
// cut short, an animation cell outside its picture), so a modder learns of it
// without the same file filling the log on every load.
#pragma once

#include <string>

namespace torivela {

// Prints "torivela: FILE: MESSAGE" the first time FILE is reported.
void ReportOnce(const std::string& file, const std::string& message);

} // namespace torivela
