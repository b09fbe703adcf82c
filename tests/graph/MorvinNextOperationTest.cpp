/*
 * These tests run an operation that loads the works linked to a tree node's article from the local
 * backend, and check the order of its state changes, its answer and the requests it sends. The
 * fixture writes each flag change and the completion into one list, so a single comparison proves
 * both what happened and in which order. Operations are run through a queue or by calling start()
 * directly. Cancelled operations have to reach the finished state without calling their
 * completion.
 */
#include "ServiceTestSupport.h"

#include "MZRMorvinNextOperation.h"
#include "MZRNextArticle.h"
#include "MZRNextTreeNode.h"

#include "net/OperationQueue.h"

#include <QStringList>

using platform::Error;
using servicetest::queryOf;

namespace {

const std::string kLinkedWorksPath = "/rest/recommendations/mzr-wzwempfehlungsbaum";

class MorvinNextOperationTest : public servicetest::ServiceTest {
protected:
    // A ring node of the local backend's centre work: work 610, which has linked works.
    static std::shared_ptr<MZRNextTreeNode> ringNode()
    {
        return MZRNextTreeNode::initWithArticle(
            MZRNextArticle::mzr_objectWithJSONDictionary({{"werkId", 610}, {"fuehrendeArtikelId", 2001}, {"titel", "Die Insel der Möwen"}}));
    }

    // An operation for the node whose flag changes and completion land in `events`.
    std::shared_ptr<MZRMorvinNextOperation> operation(std::shared_ptr<MZRNextTreeNode> node)
    {
        auto made = std::make_shared<MZRMorvinNextOperation>();
        made->setNode(std::move(node));
        // The operation is both sender and context, so the connection ends with it. The lambdas
        // hold a raw pointer because a shared one, stored in the operation's own completion, would
        // keep the operation alive for good.
        QObject::connect(made.get(), &platform::net::Operation::didChangeValueForKey, made.get(),
                         [this, raw = made.get()](const QString& key) {
                             // The value is read from the operation while the signal is being
                             // delivered, so the list shows the state an observer would see then.
                             // Any key other than isFinished is written with the executing flag.
                             events << key + (key == "isFinished" ? (raw->isFinished() ? "=1" : "=0")
                                                                  : (raw->isExecuting() ? "=1" : "=0"));
                         });
        made->setCompletion([this, raw = made.get()](const std::shared_ptr<MZRNextTreeNode>& tree, const Error& error) {
            events << QStringLiteral("completion");
            // Taken inside the completion, since a check made after waiting could not tell whether
            // the flags were already set when it ran.
            finishedAtCompletion = raw->isFinished() && !raw->isExecuting();
            answer = tree;
            answerError = error;
        });
        return made;
    }

    QStringList events;
    bool finishedAtCompletion = false;
    std::shared_ptr<MZRNextTreeNode> answer;
    Error answerError;
};

} // namespace

TEST_F(MorvinNextOperationTest, LoadsFiveLinkedWorksAndFinishesBeforeItsCompletion)
{
    platform::net::OperationQueue queue(3);
    auto loading = operation(ringNode());
    queue.addOperation(loading);
    ASSERT_TRUE(runUntil([&] { return events.contains("completion"); }));

    EXPECT_EQ(events, (QStringList{"isExecuting=1", "isExecuting=0", "isFinished=1", "completion"}));
    EXPECT_TRUE(finishedAtCompletion);
    EXPECT_FALSE(answerError);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->children().size(), 5u);
    const auto requests = requestsTo(kLinkedWorksPath);
    ASSERT_EQ(requests.size(), 1u);
    const auto query = queryOf(requests[0]);
    EXPECT_EQ(query.value("werkId"), "610");
    EXPECT_EQ(query.value("artikelProSeite"), "5");
    EXPECT_EQ(query.value("seite"), "1");
}

TEST_F(MorvinNextOperationTest, ACancelledOperationNeverCallsItsCompletion)
{
    // Cancelled before the queue starts it: finished, nothing asked.
    platform::net::OperationQueue queue(3);
    auto waiting = operation(ringNode());
    queue.addOperation(waiting);
    waiting->cancel();
    // Even an operation that never ran has to report itself finished.
    ASSERT_TRUE(runUntil([&] { return waiting->isFinished(); }));
    EXPECT_FALSE(waiting->isExecuting());
    settle();
    EXPECT_TRUE(requestsTo(kLinkedWorksPath).empty());
    EXPECT_FALSE(events.contains("completion"));

    // Cancelled while its request runs: the request goes out, the answer is dropped.
    events.clear();
    auto running = operation(ringNode());
    running->start();
    EXPECT_TRUE(running->isExecuting());
    running->cancel();
    ASSERT_TRUE(runUntil([&] { return running->isFinished(); }));
    settle();
    // The request is counted after settling, so a late answer has had time to arrive and would
    // show up as a completion in the list below.
    EXPECT_EQ(requestsTo(kLinkedWorksPath).size(), 1u);
    EXPECT_EQ(events, (QStringList{"isExecuting=1", "isExecuting=0", "isFinished=1"}));
}

TEST_F(MorvinNextOperationTest, ANodeWithoutArticleEndsAtOnceWithNothing)
{
    for (auto node : {MZRNextTreeNode::initWithArticle(nullptr), std::shared_ptr<MZRNextTreeNode>()}) {
        events.clear();
        // Filled beforehand, so that a null answer afterwards proves the completion delivered it.
        answer = ringNode();
        auto empty = operation(node);
        empty->start();
        // No event loop runs between start() and this check, so the whole sequence must have
        // happened synchronously.
        EXPECT_EQ(events, (QStringList{"isExecuting=1", "isExecuting=0", "isFinished=1", "completion"})) << "within start";
        EXPECT_FALSE(answer);
        EXPECT_FALSE(answerError);
    }
    settle();
    EXPECT_TRUE(requestsTo(kLinkedWorksPath).empty());
}
