#include "HeapReserve.h"

#include <QThreadPool>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
constexpr int kOwnMappingFrom = 2 << 20;

// Set once the allocator keeps a reserve's worth of free memory at the top of a heap.
std::atomic_bool gTopKept = false;

void mapPages(char* begin, char* end)
{
#if defined(__x86_64__)
    // A write fault per page, as the main thread would take it, by an atomic write of what
    // is there: the main thread's stores meanwhile stay. Such faults hold only the heap
    // mapping's own lock. Asking the kernel to populate the range held the lock of the
    // whole address space instead, and the main thread's mappings (the locale, plugins)
    // waited for it while the application object was made.
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    for (char* at = begin; at < end; at += page)
        asm volatile("lock orb $0, %0" : "+m"(*at));
#else
    // Maps each page as a first write would, without writing; should the heap shrink
    // first, the call fails, harmlessly.
    madvise(begin, std::size_t(end - begin), MADV_POPULATE_WRITE);
#endif
}
#endif

} // namespace

HeapReserve::Range HeapReserve::prepare(std::size_t bytes, QThreadPool* pool)
{
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
    static std::atomic_bool prepared = false;
    if (bytes == 0 || bytes > std::size_t(INT32_MAX / 2) || prepared.exchange(true))
        return {};
    const int reserve = int(bytes);
    // The worker threads share one heap beside the main thread's instead of one each: a
    // start has some five of them, each with little to hold, and a heap of its own per
    // thread kept what that thread freed for it alone (about 1 MB at the end of a start).
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
    mallopt(M_TOP_PAD, reserve);
    mallopt(M_TRIM_THRESHOLD, 2 * reserve);

    // A block larger than what is left at the top makes the allocator grow the heap now,
    // by the block and the reserve; freed, it stays at the top, below the trim threshold.
    const std::size_t blockSize = mallinfo2().keepcost + (kOwnMappingFrom / 8);
    if (blockSize >= std::size_t(kOwnMappingFrom))
        return {};
    char* const before = static_cast<char*>(sbrk(0));
    void* volatile block = std::malloc(blockSize);
    std::free(block);
    char* const after = static_cast<char*>(sbrk(0));
    if (before == reinterpret_cast<char*>(-1) || after - before < std::ptrdiff_t(bytes))
        return {};

    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    char* const begin = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(before) + page - 1) & ~(page - 1));
    // The pool writes to these pages, so the heap must not shrink below them before it is
    // done: no trimming until then.
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    gTopKept = true;
    (pool ? pool : QThreadPool::globalInstance())->start([begin, after, reserve] {
        mapPages(begin, after);
        mallopt(M_TRIM_THRESHOLD, 2 * reserve);
    });
    return {begin, after};
#else
    (void)bytes;
    (void)pool;
    return {};
#endif
}

bool HeapReserve::mapForThisThread(std::size_t bytes)
{
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
    if (!gTopKept || bytes == 0 || bytes >= std::size_t(kOwnMappingFrom))
        return false;
    auto* const block = static_cast<char*>(std::malloc(bytes));
    if (!block)
        return false;
    mapPages(block, block + bytes);
    // Freed, the block joins the top of this thread's heap, below what the allocator keeps.
    std::free(block);
    return true;
#else
    (void)bytes;
    return false;
#endif
}

} // namespace platform
