#include "platform/Memory.h"

#include <malloc.h>

namespace orvane {

void KeepFreedMemory() {
    // Larger blocks are still mapped on their own, and more than this at the top of the heap still goes back. The
    // first is the most that the allocator accepts.
    constexpr int LargestBlockInHeap = 32 << 20;
    constexpr int KeptAtTopOfHeap = 64 << 20;
    mallopt(M_MMAP_THRESHOLD, LargestBlockInHeap);
    mallopt(M_TRIM_THRESHOLD, KeptAtTopOfHeap);
}

}  // namespace orvane
