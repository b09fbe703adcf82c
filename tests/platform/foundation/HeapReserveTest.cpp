#include "foundation/HeapReserve.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/mman.h>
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
