// Keeps large freed blocks in the process's heap for the next allocation.
#include "app/HeapReuse.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace torivela {

void KeepLargeBlocksForReuse() {
#if defined(__GLIBC__)
    // Blocks up to 32 MB come from the heap rather than their own mappings,
    // and up to 64 MB of free heap top is kept rather than trimmed.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

} // namespace torivela
