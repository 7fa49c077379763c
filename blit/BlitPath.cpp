// Choosing the blend row loops from the processor's features.
#include "blit/BlitPath.h"

namespace torivela {

namespace {

// The build macros come first: a path that was not compiled in answers false even when the
// processor supports it.
bool ProcessorRuns(BlitPath path) {
    switch (path) {
    case BlitPath::Portable:
        return true;
    case BlitPath::Sse2:
#ifdef TORIVELA_BLIT_SSE2
        // No run-time test is needed, because the macro is set only when the compiler already
        // targets SSE2.
        return true;
#else
        return false;
#endif
    case BlitPath::Avx2:
#ifdef TORIVELA_BLIT_AVX2
        // Also reached from a static initialiser, before the runtime's own.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    case BlitPath::Avx512:
#ifdef TORIVELA_BLIT_AVX512
        __builtin_cpu_init();
        // The byte-and-word extension is the one tested, since arithmetic on 16-bit lanes in
        // 512-bit registers needs it.
        return __builtin_cpu_supports("avx512bw");
#else
        return false;
#endif
    }
    return false;
}

BlitPath WidestPath() {
    for (BlitPath path : {BlitPath::Avx512, BlitPath::Avx2, BlitPath::Sse2}) {
        if (ProcessorRuns(path)) return path;
    }
    return BlitPath::Portable;
}

} // namespace

namespace detail {
// Until this initialiser runs the variable holds zero, which is Portable, so a blend from an
// earlier static initialiser still finds a valid path.
BlitPath activeBlitPath = WidestPath();
}

std::vector<BlitPath> AvailableBlitPaths() {
    std::vector<BlitPath> paths;
    for (BlitPath path : {BlitPath::Portable, BlitPath::Sse2, BlitPath::Avx2, BlitPath::Avx512}) {
        if (ProcessorRuns(path)) paths.push_back(path);
    }
    return paths;
}

// The check matters because BlendSpan jumps to the active path without asking the processor again.
bool SetBlitPath(BlitPath path) {
    if (!ProcessorRuns(path)) return false;
    detail::activeBlitPath = path;
    return true;
}

const char* BlitPathName(BlitPath path) {
    switch (path) {
    case BlitPath::Portable:
        return "portable";
    case BlitPath::Sse2:
        return "sse2";
    case BlitPath::Avx2:
        return "avx2";
    case BlitPath::Avx512:
        return "avx512";
    }
    return "?";
}

} // namespace torivela
