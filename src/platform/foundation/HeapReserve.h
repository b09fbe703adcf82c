#pragma once

#include <cstddef>

class QThreadPool;

namespace platform {

// The heap a start is going to use, grown in one step, its pages mapped on a worker (the
// global thread pool unless given another) while the main thread goes on: without it the
// main thread takes a page fault for every page of heap it touches first (some thousand in
// a cold start).
//
// Only with glibc's allocator; under another one (a sanitizer's, say) the heap does not
// grow and nothing is handed over. Threads other than main share one heap of their own.
// Until the pool is done the heap does not shrink at all; then the allocator keeps up to
// twice the reserve free at the top of the heap instead of giving it back to the system at
// once, and blocks from 2 MiB up get mappings of their own; both are within what glibc
// adapts to by itself in a longer session.
class HeapReserve {
public:
    struct Range {
        const char* begin = nullptr;
        const char* end = nullptr;
        bool empty() const { return begin == end; }
    };

    // Call first in main, before other threads allocate (threads started later make their
    // heaps with the same padding); once per process (later calls do nothing). Answers the
    // pages handed over to `pool` (empty when the heap did not grow), which maps them; that
    // changes nothing in them.
    static Range prepare(std::size_t bytes, QThreadPool* pool = nullptr);

    // Maps `bytes` of the calling thread's own heap (a thread other than main gets one of
    // its own) and leaves them free for its next blocks, so that work coming to this thread
    // later does not take a fault for every page it fills. Only after `prepare`, which keeps
    // freed memory of that size in the heap; false where nothing was mapped.
    static bool mapForThisThread(std::size_t bytes);
};

} // namespace platform
