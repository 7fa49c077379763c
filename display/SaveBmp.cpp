// The screenshot writer.
#include "display/SaveBmp.h"

#include "display/DibImage.h"

namespace torivela {

bool SaveBmp(Surface& surface, const std::string& path) {
    DibImage dib;
    dib.CaptureSurface(surface);
    return dib.WriteFile(path);
}

} // namespace torivela
