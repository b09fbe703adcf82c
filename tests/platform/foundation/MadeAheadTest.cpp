#include "foundation/MadeAhead.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>

#include <gtest/gtest.h>

using platform::MadeAhead;
using platform::MadeAheadValue;

// Made once either way: by the worker when it gets there first, by its user (at once, not
// waiting behind the pool's other work) when the worker has not begun.
TEST(MadeAhead, AValueIsMadeOnceByTheWorkerOrElseByItsUserWithoutWaitingForThePool)
{
    auto* pool = QThreadPool::globalInstance();
    for (const bool poolBusy : {false, true}) {
        SCOPED_TRACE(poolBusy ? "pool busy" : "pool free");
        const int threads = pool->maxThreadCount();
        QSemaphore release;
        if (poolBusy) {
            pool->setMaxThreadCount(1);
            pool->start([&release] { release.acquire(); });
        }
        std::atomic<int> made{0};
        std::atomic<QThread*> madeOn{nullptr};
        auto first = std::make_shared<MadeAheadValue<QString>>([&] {
            ++made;
            madeOn = QThread::currentThread();
            return QStringLiteral("first");
        });
        auto second = std::make_shared<MadeAheadValue<int>>([] { return 2; });
        MadeAhead::startInTurn({first, nullptr, second});
        if (!poolBusy)
            pool->waitForDone();

        EXPECT_EQ(first->take(), "first");
        EXPECT_EQ(second->take(), 2);
        EXPECT_EQ(madeOn.load() == QThread::currentThread(), poolBusy);

        release.release();
        pool->waitForDone();
        pool->setMaxThreadCount(threads);
        EXPECT_EQ(made.load(), 1);
    }
}
