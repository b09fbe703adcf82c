#include "HeapReserve.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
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
// Short steps, so a mapping the main thread makes meanwhile (a library loaded, say)
// never waits long for the address space's lock.
constexpr std::size_t kStep = 256 << 10;
#endif

} // namespace

HeapReserve::Range HeapReserve::prepare(std::size_t bytes)
{
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
    static std::atomic_bool prepared = false;
    if (bytes == 0 || bytes > std::size_t(INT32_MAX / 2) || prepared.exchange(true))
        return {};
    const int reserve = int(bytes);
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
    QThreadPool::globalInstance()->start([begin, after] {
        // Maps each page as a first write would, without writing: what the main thread
        // stores there meanwhile stays. Should the heap shrink first, the call fails, harmlessly.
        for (char* step = begin; step < after; step += kStep)
            madvise(step, std::min<std::size_t>(kStep, std::size_t(after - step)), MADV_POPULATE_WRITE);
    });
    return {begin, after};
#else
    (void)bytes;
    return {};
#endif
}

} // namespace platform
