/*
 * Checks what cancelling does to a queued operation that loads a URL. In LoadOperation a start()
 * after a cancel finishes at once, and otherwise the answer ends the operation and sets handedOn
 * unless it was cancelled meanwhile. The test cancels one operation while it loads and one before
 * it starts, and a third must still run to its end behind them.
 */
#include "LocalBackend.h"
#include "TestSupport.h"

#include "MZRAsynchronousOperation.h"
#include "MZRWebService.h"

#include "net/NetworkAccess.h"

#include <gtest/gtest.h>

namespace {

// Loads one URL the way the search and graph operations do.
class LoadOperation : public MZRAsynchronousOperation {
public:
    explicit LoadOperation(QUrl url) : m_url(std::move(url)) {}
    bool started = false;
    bool handedOn = false;

    void start() override
    {
        if (isCancelled()) {
            setExecuting(false);
            setFinished(true);
            return;
        }
        started = true;
        setExecuting(true);
        // The completion captures this without owning it, so the operation has to outlive its
        // request; the test's shared pointers see to that.
        MZRWebService::performGET(m_url, {}, false, [this](const QJsonValue&, const auto&, const platform::Error&) {
            setExecuting(false);
            setFinished(true);
            if (!isCancelled())
                handedOn = true;
        });
    }

private:
    QUrl m_url;
};

} // namespace

TEST(AsynchronousOperation, CancelledBeforeStartNeverWorksAndCancelledWhileLoadingHandsNothingOn)
{
    testsupport::TemporaryHome home;
    testsupport::LocalBackend backend;
    platform::net::OperationQueue queue(1);
    auto loading = std::make_shared<LoadOperation>(backend.url("/health"));
    auto waiting = std::make_shared<LoadOperation>(backend.url("/echo"));
    auto done = std::make_shared<LoadOperation>(backend.url("/echo"));
    queue.addOperation(loading);
    queue.addOperation(waiting);
    waiting->cancel();
    ASSERT_TRUE(testsupport::runUntil([&] { return loading->isExecuting(); }));
    loading->cancel();
    queue.addOperation(done);
    // The operation queued last stands for the others: once it has finished, the two before it
    // must have too.
    ASSERT_TRUE(testsupport::runUntil([&] { return done->isFinished(); }));

    EXPECT_TRUE(loading->isFinished());
    EXPECT_FALSE(loading->handedOn);
    EXPECT_FALSE(waiting->started);
    EXPECT_TRUE(waiting->isFinished());
    EXPECT_TRUE(done->handedOn);
    platform::net::NetworkAccess::setSharedManager(nullptr);
}
