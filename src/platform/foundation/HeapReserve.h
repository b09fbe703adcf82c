#pragma once

#include <cstddef>

namespace platform {

// The heap a start is going to use, grown in one step, its pages mapped on the global
// thread pool while the main thread goes on: without it the main thread takes a page fault
// for every page of heap it touches first (some thousand in a cold start).
//
// Only with glibc's allocator; under another one (a sanitizer's, say) the heap does not
// grow and nothing is handed over. Until the pool is done the heap does not shrink at all;
// then the allocator keeps up to twice the reserve free at the top of the heap instead of
// giving it back to the system at once, and blocks from 2 MiB up get mappings of their
// own; both are within what glibc adapts to by itself in a longer session.
class HeapReserve {
public:
    struct Range {
        const char* begin = nullptr;
        const char* end = nullptr;
        bool empty() const { return begin == end; }
    };

    // Call first in main, before other threads allocate (threads started later make their
    // arenas with the same padding); once per process (later calls do nothing). Answers the pages handed over to the pool (empty when the heap did not
    // grow); the pool maps them, which changes nothing in them, and ends with the pool.
    static Range prepare(std::size_t bytes);
};

} // namespace platform
