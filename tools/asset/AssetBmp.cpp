// `tvtool asset bmp`: a picture through the game's loader, saved as a screenshot.
#include "tools/asset/AssetCommands.h"

#include "core/PixelFormat.h"
#include "display/DibImage.h"
#include "display/ImageSurface.h"
#include "display/SaveBmp.h"

namespace torivela::tools {

// Loads a picture into a 16-bit surface and saves that surface as a BMP, so the output shows what
// the loader and the chosen channel layout make of the input. The arguments are parsed in full
// first; then the layout is set and the picture loaded and saved, and the first failure ends the
// run.
int AssetBmp(const Args& args) {
    std::vector<std::string> paths;
    PixelLayout layout = PixelLayout::Rgb565;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--layout" && i + 1 < args.size()) {
            const std::string& value = args[++i];
            if (value == "565")
                layout = PixelLayout::Rgb565;
            else if (value == "555")
                layout = PixelLayout::Rgb555;
            else
                return Fail("asset bmp", "--layout must be 565 or 555");
        } else {
            paths.push_back(args[i]);
        }
    }
    if (paths.size() != 2)
        return Fail("asset bmp", "expected IN.bmp OUT.bmp (see tvtool asset bmp --help)");
    // Has to come before the load: the layout is not a property of `image` but a setting made
    // outside it.
    SetPixelLayout(layout);
    ImageSurface image;
    if (!image.LoadFromFile(paths[0], false, true)) {
        DibImage dib; // read again only to say why
        // If this second load works, the picture was readable and it was making the surface that
        // failed.
        return Fail("asset bmp",
                    paths[0] + ": " +
                        (dib.LoadFile(paths[0]) ? "cannot make the surface" : dib.Failure()));
    }
    if (!SaveBmp(image, paths[1])) return Fail("asset bmp", paths[1] + ": cannot write");
    return 0;
}

} // namespace torivela::tools
