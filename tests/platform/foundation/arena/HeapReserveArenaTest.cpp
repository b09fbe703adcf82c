#include "foundation/HeapReserve.h"

#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include <malloc.h>

using platform::HeapReserve;

namespace {

constexpr std::size_t kReserve = 4 << 20;

} // namespace

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MZR_OTHER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MZR_OTHER_ALLOCATOR 1
#endif

namespace {

// The exit status of a process that prepares the reserve and then starts a thread: 0 when
// the thread's first block made its arena with the reserve's padding, so that blocks of
// half the reserve more did not grow it again.
int aLaterThreadsArenaIsMadeWithThePadding()
{
    // The pool's one thread has its arena before anything is measured; it goes on to map
    // the reserve meanwhile, as in a start (ended, its arena would be reused).
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QSemaphore started;
    QThreadPool::globalInstance()->start([&started] {
        void* volatile block = std::malloc(64);
        std::free(block);
        started.release();
    });
    started.acquire();
    const HeapReserve::Range range = HeapReserve::prepare(kReserve);
    if (range.empty())
        return 3;
    // Taken here: the thread may make its arena before its own code runs.
    const std::size_t before = mallinfo2().arena;
    std::size_t afterFirst = 0;
    std::size_t afterMore = 0;
    std::thread([&] {
        void* volatile first = std::malloc(64);
        afterFirst = mallinfo2().arena;
        std::vector<void*> blocks;
        for (std::size_t allocated = 0; allocated < kReserve / 2; allocated += 64 << 10)
            blocks.push_back(std::malloc(64 << 10));
        afterMore = mallinfo2().arena;
        for (void* block : blocks)
            std::free(block);
        std::free(first);
    }).join();
    QThreadPool::globalInstance()->waitForDone();
    if (afterFirst < before + kReserve)
        return 4; // a small first arena, grown a few pages at a time
    return afterMore == afterFirst ? 0 : 5;
}

} // namespace

// Threads started after the reserve is prepared allocate under its settings: each grows
// its arena once, not in page-sized steps that each change the process's address space.
TEST(HeapReserveDeathTest, AThreadStartedAfterThePrepareMakesItsArenaWithThePaddingAtOnce)
{
#ifdef MZR_OTHER_ALLOCATOR
    GTEST_SKIP() << "not glibc's allocator";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(aLaterThreadsArenaIsMadeWithThePadding()), ::testing::ExitedWithCode(0), "");
}
