// Keeps large freed blocks in the process's heap for the next allocation, and
// backs the start of the heap with huge pages.
#include "app/HeapReuse.h"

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
// conversions) is a few megabytes; each 4 KB page of it faults on first touch,
// which costs far more than the work on it where page tables are virtualised.
constexpr size_t StartHeapBytes = 8u << 20;
constexpr uintptr_t HugePage = 2u << 20;

// Grows the heap by StartHeapBytes at once (the block freed stays in the heap:
// it is below the trim threshold) and asks for 2 MB pages over the whole huge
// pages inside it. Where the kernel gives none, nothing changes.
void GrowHeapOnHugePages() {
    void* block = std::malloc(StartHeapBytes);
    if (!block) return;
    const auto first = reinterpret_cast<uintptr_t>(block);
    std::free(block);
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    // Only a block at the top of the heap proper (not one mapped on its own).
    if (end < first + StartHeapBytes || end - first > StartHeapBytes + HugePage) return;
    const uintptr_t from = (first + HugePage - 1) & ~(HugePage - 1);
    const uintptr_t to = end & ~(HugePage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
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
