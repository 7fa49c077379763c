// Which row loops the blends run through: the portable per-pixel loop, SSE2
// (eight pixels per step), AVX2 (sixteen) or AVX-512 (thirty-two). The widest one the processor
// runs is chosen at start-up; benchmarks and tests switch between them.
#pragma once

#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#define TORIVELA_BLIT_SSE2 1
#endif
#if defined(TORIVELA_BLIT_SSE2) && (defined(__GNUC__) || defined(__clang__)) &&                    \
    (defined(__x86_64__) || defined(__i386__))
#define TORIVELA_BLIT_AVX2 1
#define TORIVELA_BLIT_AVX512 1
#endif

namespace torivela {

enum class BlitPath : uint8_t { Portable, Sse2, Avx2, Avx512 };

namespace detail {
extern BlitPath activeBlitPath;
}

inline BlitPath ActiveBlitPath() {
    return detail::activeBlitPath;
}

// The paths this build holds and this processor runs, narrowest first.
std::vector<BlitPath> AvailableBlitPaths();

// Switches to `path`; false (and no change) when it is not available.
bool SetBlitPath(BlitPath path);

// "portable", "sse2", "avx2" or "avx512".
const char* BlitPathName(BlitPath path);

} // namespace torivela
