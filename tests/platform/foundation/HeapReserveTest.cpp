#include "foundation/HeapReserve.h"

#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

using platform::HeapReserve;

namespace {

constexpr std::size_t kReserve = 4 << 20;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MZR_OTHER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MZR_OTHER_ALLOCATOR 1
#endif

// Prepared once per test program (a second call does nothing). Under a sanitizer's
// allocator the heap is not grown and nothing is handed over.
HeapReserve::Range preparedOrSkipped()
{
    static const HeapReserve::Range range = HeapReserve::prepare(kReserve);
#ifdef MZR_OTHER_ALLOCATOR
    EXPECT_TRUE(range.empty());
#else
    EXPECT_GE(std::size_t(range.end - range.begin), kReserve);
    EXPECT_TRUE(HeapReserve::prepare(kReserve).empty());
#endif
    return range;
}

} // namespace

TEST(HeapReserve, TheHeapGrowsByTheReserveAndThePoolMapsEveryPageOfIt)
{
    const HeapReserve::Range range = preparedOrSkipped();
    if (range.empty())
        GTEST_SKIP() << "not glibc's allocator";
    EXPECT_LE(range.end, static_cast<const char*>(sbrk(0)));

    QThreadPool::globalInstance()->waitForDone();
    const long page = sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> resident(std::size_t((range.end - range.begin + page - 1) / page));
    ASSERT_EQ(mincore(const_cast<char*>(range.begin), std::size_t(range.end - range.begin), resident.data()), 0);
    EXPECT_EQ(std::count_if(resident.begin(), resident.end(), [](unsigned char flags) { return (flags & 1) == 0; }), 0)
        << "pages of the reserve not mapped";
}

TEST(HeapReserve, WhatTheMainThreadStoresWhileThePoolMapsStaysAndFreshBlocksAreZero)
{
    const HeapReserve::Range range = preparedOrSkipped();
    if (range.empty())
        GTEST_SKIP() << "not glibc's allocator";

    // Blocks from the reserve, written while the pool may still be mapping them.
    constexpr std::size_t kBlock = 48 << 10;
    std::vector<unsigned char*> blocks;
    for (int index = 0; index < 40; ++index) {
        auto* block = static_cast<unsigned char*>(std::malloc(kBlock));
        std::memset(block, 0x5a + index, kBlock);
        blocks.push_back(block);
    }
    QThreadPool::globalInstance()->waitForDone();

    for (std::size_t index = 0; index < blocks.size(); ++index) {
        const unsigned char expected = static_cast<unsigned char>(0x5a + index);
        EXPECT_TRUE(std::all_of(blocks[index], blocks[index] + kBlock, [expected](unsigned char byte) { return byte == expected; }))
            << "block " << index << " changed";
        std::free(blocks[index]);
    }
    // The allocator takes fresh heap memory as zero without clearing it.
    auto* zeroed = static_cast<unsigned char*>(std::calloc(1, kReserve / 2));
    EXPECT_TRUE(std::all_of(zeroed, zeroed + kReserve / 2, [](unsigned char byte) { return byte == 0; }));
    std::free(zeroed);
}

namespace {

// Grows the heap by blocks below the allocator's own-mapping size, frees them from the
// top down and answers the heap's end at its highest and after the frees.
std::pair<const char*, const char*> growAndShrinkTheHeap(std::size_t bytes)
{
    constexpr std::size_t kBlock = 1 << 20;
    // The list's own block comes first, below the ones it lists: one above them would keep
    // the heap from shrinking.
    std::vector<void*> blocks;
    blocks.reserve(bytes / kBlock + 1);
    for (std::size_t grown = 0; grown < bytes; grown += kBlock)
        blocks.push_back(std::malloc(kBlock));
    const char* const highest = static_cast<const char*>(sbrk(0));
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
        std::free(*block);
    return {highest, static_cast<const char*>(sbrk(0))};
}

// The exit status of a process that prepares the reserve with the pool held up: 0 when
// the heap kept the reserve meanwhile and shrank again once the pool was done.
int heapKeepsTheReserveWhileThePoolIsHeldUp()
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QSemaphore held;
    QThreadPool::globalInstance()->start([&held] { held.acquire(); });
    const HeapReserve::Range range = HeapReserve::prepare(kReserve);
    if (range.empty())
        return 3;
    const auto [highestWhileHeld, afterWhileHeld] = growAndShrinkTheHeap(3 * kReserve);
    if (highestWhileHeld < range.end + 2 * kReserve || afterWhileHeld < highestWhileHeld)
        return 4; // shrank below pages the pool was still to write
    held.release();
    QThreadPool::globalInstance()->waitForDone();
    const auto [highest, after] = growAndShrinkTheHeap(3 * kReserve);
    return after < highest ? 0 : 5;
}

} // namespace

// The pool writes to the reserve's pages: until it is done the heap never gives them back,
// and afterwards it gives memory back as usual. A process of its own, as the reserve is
// prepared once per process.
TEST(HeapReserveDeathTest, TheHeapKeepsTheReserveUntilThePoolHasMappedItAndShrinksAgainAfter)
{
#ifdef MZR_OTHER_ALLOCATOR
    GTEST_SKIP() << "not glibc's allocator";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(heapKeepsTheReserveWhileThePoolIsHeldUp()), ::testing::ExitedWithCode(0), "");
}

namespace {

long threadPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Page faults a thread takes filling 1 MiB of new blocks. The thread stays until `release`
// is released, so that no later thread is given its heap.
long faultsFillingBlocksOnAFreshThread(bool mappedAhead, bool* mapped, QSemaphore* release, std::thread* thread)
{
    constexpr std::size_t kFilled = 1 << 20;
    long faults = -1;
    QSemaphore measured;
    *thread = std::thread([&faults, &measured, mappedAhead, mapped, release] {
        std::free(std::malloc(64)); // makes the thread's own heap
        *mapped = mappedAhead && HeapReserve::mapForThisThread(kFilled + (256 << 10));
        constexpr std::size_t kBlock = 16 << 10;
        std::vector<void*> blocks;
        const long before = threadPageFaults();
        for (std::size_t filled = 0; filled < kFilled; filled += kBlock)
            blocks.push_back(std::memset(std::malloc(kBlock), 1, kBlock));
        faults = threadPageFaults() - before;
        for (void* block : blocks)
            std::free(block);
        measured.release();
        release->acquire();
    });
    measured.acquire();
    return faults;
}

// The exit status of a process whose threads fill 1 MiB each, one with its heap mapped
// ahead and one without: 0 when only the one without took a fault per page.
int onlyTheThreadWithoutItsHeapMappedAheadFaultsPerPage()
{
    if (HeapReserve::prepare(kReserve).empty())
        return 3;
    // A heap per thread again, as before the reserve: each thread here must fill a heap of
    // its own, not one the reserve's mapping thread has touched already.
    mallopt(M_ARENA_MAX, 8);
    const long pages = long(1 << 20) / sysconf(_SC_PAGESIZE);
    QSemaphore release;
    std::thread without;
    std::thread with;
    bool mapped = false;
    const long faultsWithout = faultsFillingBlocksOnAFreshThread(false, &mapped, &release, &without);
    const long faultsWith = faultsFillingBlocksOnAFreshThread(true, &mapped, &release, &with);
    release.release(2);
    without.join();
    with.join();
    if (faultsWithout < pages / 2)
        return 4; // the fixture shows no faults
    if (!mapped)
        return 5;
    if (faultsWith > pages / 16)
        return 6;
    // Not from the size on that blocks get mappings of their own, nor for nothing.
    if (HeapReserve::mapForThisThread(4 << 20) || HeapReserve::mapForThisThread(0))
        return 7;
    return 0;
}

} // namespace

// A process of its own: a thread ending earlier in the test program would hand its heap,
// mapped, to the next thread.
TEST(HeapReserveDeathTest, AThreadsHeapMappedAheadTakesItsNextBlocksWithoutAFaultPerPage)
{
#ifdef MZR_OTHER_ALLOCATOR
    GTEST_SKIP() << "not glibc's allocator";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(onlyTheThreadWithoutItsHeapMappedAheadFaultsPerPage()), ::testing::ExitedWithCode(0), "");
}

namespace {

// The exit status of a process that prepares the reserve and then starts two threads, the
// second while the first holds its blocks: 0 when the first made its heap with the reserve's
// padding (blocks of half the reserve more did not grow it again) and the second shared a
// heap instead of making one of its own.
int laterThreadsShareOneHeapMadeWithThePadding()
{
    // The pool's one thread maps the reserve meanwhile, as in a start.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    const HeapReserve::Range range = HeapReserve::prepare(kReserve);
    if (range.empty())
        return 3;
    QThreadPool::globalInstance()->waitForDone();
    const std::size_t before = mallinfo2().arena;
    std::size_t afterFirst = 0;
    std::size_t afterMore = 0;
    std::size_t afterSecond = 0;
    QSemaphore firstHolds;
    QSemaphore secondDone;
    std::thread first([&] {
        void* volatile block = std::malloc(64);
        afterFirst = mallinfo2().arena;
        std::vector<void*> blocks;
        for (std::size_t allocated = 0; allocated < kReserve / 2; allocated += 64 << 10)
            blocks.push_back(std::malloc(64 << 10));
        afterMore = mallinfo2().arena;
        firstHolds.release();
        secondDone.acquire();
        for (void* held : blocks)
            std::free(held);
        std::free(block);
    });
    firstHolds.acquire();
    std::thread second([&] {
        void* volatile block = std::malloc(64);
        afterSecond = mallinfo2().arena;
        std::free(block);
    });
    second.join();
    secondDone.release();
    first.join();
    if (afterFirst > before && afterFirst < before + kReserve)
        return 4; // a small first heap, grown a few pages at a time
    if (afterMore != afterFirst)
        return 5;
    return afterSecond == afterMore ? 0 : 6;
}

} // namespace

// Threads started after the reserve is prepared allocate under its settings: their heap
// grows once, not in page-sized steps that each change the process's address space, and
// they share it rather than keep one each.
TEST(HeapReserveDeathTest, LaterThreadsShareOneHeapMadeWithThePaddingAtOnce)
{
#ifdef MZR_OTHER_ALLOCATOR
    GTEST_SKIP() << "not glibc's allocator";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(laterThreadsShareOneHeapMadeWithThePadding()), ::testing::ExitedWithCode(0), "");
}
