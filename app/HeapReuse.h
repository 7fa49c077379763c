// Keeps large freed blocks in the process's heap for the next allocation.
#pragma once

namespace torivela {

// Pictures, surfaces and decoded pack entries are blocks of hundreds of
// kilobytes freed and allocated again all through a run. The C library hands
// such blocks back to the system on every free by default, so each new one is
// fresh memory whose every page faults on first touch; kept in the heap they
// are reused instead. The first megabytes of heap, which start-up fills, are
// asked for on 2 MB pages: a few faults instead of hundreds. No effect where
// the C library or the kernel offers no such setting.
void KeepLargeBlocksForReuse();

} // namespace torivela
