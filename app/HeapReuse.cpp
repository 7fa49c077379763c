// Keeps large freed blocks in the process's heap for the next allocation, and
// backs the start of the heap with huge pages.
#include "app/HeapReuse.h"

#include "display/Surface.h"

#include <cstdint>
#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace torivela {

namespace {

#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
// What start-up puts in fresh heap (decoded pictures and sounds, their
// conversions, the screen-sized surfaces) is a few megabytes; each 4 KB page
// of it faults on first touch, which costs far more than the work on it where
// page tables are virtualised.
constexpr size_t StartHeapBytes = 6u << 20;
constexpr uintptr_t HugePage = 2u << 20;
// The heap from its top at start to the next 2 MB boundary, held for good so
// that what start-up allocates lands on the huge pages above it. Only its
// first page is ever touched.
void* belowHugePages = nullptr;

// Grows the heap by StartHeapBytes at once, from a 2 MB boundary, and asks
// for 2 MB pages over it. Where the kernel gives none, nothing changes.
void GrowHeapOnHugePages() {
    // A block from the top of the heap grows it by as much and a boundary's
    // worth; freed, it stays in the heap (it is below the trim threshold).
    const size_t grown = StartHeapBytes + HugePage;
    void* block = std::malloc(grown);
    if (!block) return;
    const auto first = reinterpret_cast<uintptr_t>(block);
    std::free(block);
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    // Only a block at the top of the heap proper (not one mapped on its own).
    if (end < first + grown || end - first > grown + HugePage) return;
    // The top of the heap starts at the block's 16-byte header. A page stays
    // small once anything in it was touched, so the 2 MB pages are asked for
    // before anything is written there, and not up to the header that the
    // block left above itself.
    constexpr uintptr_t Header = 16;
    const uintptr_t top = first - Header;
    const uintptr_t from = (top + HugePage - 1) & ~(HugePage - 1);
    const uintptr_t to = (top + grown) & ~(HugePage - 1);
    if (to <= from || madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) != 0)
        return;
    SetLargePixelHeap(reinterpret_cast<void*>(from), reinterpret_cast<void*>(to));
    // A block that ends at the boundary leaves the top of the heap there.
    if (from > top) {
        void* below = std::malloc(from - top - Header / 2);
        if (reinterpret_cast<uintptr_t>(below) == first)
            belowHugePages = below;
        else
            std::free(below);
    }
}
#endif

} // namespace

void KeepLargeBlocksForReuse() {
#if defined(__GLIBC__)
    // Blocks up to 32 MB come from the heap rather than their own mappings,
    // and up to 64 MB of free heap top is kept rather than trimmed.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#if defined(MADV_HUGEPAGE)
    GrowHeapOnHugePages();
#endif
#endif
}

} // namespace torivela
