#include "ServiceTestSupport.h"
#include "SyntheticTap.h"

#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertView.h"
#include "GVKFloatingAlertsViewController.h"
#include "GVKNetworkGraphAdditions.h"
#include "GVKNetworkGraphItem.h"
#include "GVKNetworkGraphView.h"
#include "MZRAppURLTargets.h"
#include "MZRArticleCoverImageView.h"
#include "MZRArticleFeatureHooks.h"
#include "MZRNextArticle.h"
#include "MZRNextGraphItemView.h"
#include "MZRNextGraphViewController.h"
#include "MZRNextHelpViewController.h"
#include "MZRNextScanViewController.h"
#include "MZRMorvinNextSearchBar.h"
#include "MZRMorvinNextSearchViewController.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRMorvinNextOperation.h"
#include "MZRNextTreeNode.h"
#include "MZRShopArticle.h"
#include "MZRUserSettings.h"
#include "MZRWebService.h"

#include "analytics/UsageEventReporter.h"
#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/RepeatingPulse.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

using platform::ui::IndexPath;
using servicetest::queryOf;
using servicetest::ServiceTest;

namespace {

const std::string kLinkedWorksPath = "/rest/recommendations/mzr-wzwempfehlungsbaum";
// The query of a ring work's load, which asks for five works (the centre's for 20).
const std::string kRingQuery = "artikelProSeite=5";

class RecordingReporter : public platform::analytics::UsageEventReporter {
public:
    void logCustomEvent(const QString& name, const QVariantMap& attributes) override
    {
        events.append({name, attributes});
    }
    QList<QPair<QString, QVariantMap>> events;
};

QString workOf(const MZRNextTreeNode& node)
{
    return node.article() ? MZRNextTreeNode::workIdKey(QJsonValue::fromVariant(node.article()->werkId())) : QString();
}

const MZRNextTreeNode& nodeAt(const std::shared_ptr<MZRNextTreeNode>& parent, std::size_t index)
{
    return static_cast<const MZRNextTreeNode&>(*parent->children().at(index));
}

class NextGraphScreenTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        previousReporter = platform::analytics::UsageEventReporter::setShared(reporter);
        previousShowArticle = MZRAppURLTargets::shared().showArticle;
        previousReadingSample = MZRArticleFeatureHooks::shared().showModalReadingSample;
        previousGraphHook = MZRArticleFeatureHooks::shared().showGraphForArticle;
        MZRAppURLTargets::shared().showArticle = [this](const QString& id, platform::ui::NavigationController&) {
            articlePages << id;
        };
        MZRArticleFeatureHooks::shared().showModalReadingSample =
            [this](const std::shared_ptr<MZRShopArticle>& article, platform::ui::ViewController&) {
                readingSamples << article->artikelId().toString();
            };
        root = new platform::ui::ViewController;
        navigation = new platform::ui::NavigationController(root);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
    }
    void TearDown() override
    {
        navigation->popToRootViewController(false);
        settle();
        MZRAppURLTargets::shared().showArticle = previousShowArticle;
        MZRArticleFeatureHooks::shared().showModalReadingSample = previousReadingSample;
        MZRArticleFeatureHooks::shared().showGraphForArticle = previousGraphHook;
        platform::analytics::UsageEventReporter::setShared(previousReporter);
        ServiceTest::TearDown();
    }

    static std::shared_ptr<MZRShopArticle> article(qint64 articleId, qint64 work, const QString& title = {})
    {
        auto made = MZRShopArticle::createWithArticleId(articleId, QString(), QString(), QString());
        made->setWerkId(work);
        made->setTitel(title);
        return made;
    }

    // Pushes the graph of "Der Sommer am See" (or the given article); the first-use info is
    // taken as seen unless asked for.
    MZRNextGraphViewController* open(std::shared_ptr<MZRShopArticle> centre = nullptr, bool infoSeen = true)
    {
        MZRUserSettings().setMorvinNextInfoDismissed(infoSeen);
        screen = new MZRNextGraphViewController(centre ? centre : article(1001, 500, QStringLiteral("Der Sommer am See")));
        navigation->pushViewController(screen, false);
        screen->view()->layoutIfNeeded();
        return screen;
    }
    GVKNetworkGraphView* graph() const { return screen->nextGraphView(); }

    // Waits in real time: the local backend's held-back answers take real time, and a
    // clock moved on meanwhile would let the requests time out.
    static bool waitFor(const std::function<bool()>& condition)
    {
        return testsupport::runUntil(condition, 15000);
    }
    // Lets the requests the local backend holds go until the condition holds: a release
    // reaches only the requests already waiting, and one may have come without waiting yet.
    bool releaseHeldUntil(const std::function<bool()>& condition)
    {
        return waitFor([&] {
            backend.releaseHeldRequests();
            return condition();
        });
    }
    // The centre's tree is in and every ring load has run; then the loading animation's
    // last steps and the graph's pass run to their ends on the virtual clock.
    bool loaded()
    {
        const bool done = waitFor([&] {
            return screen && !screen->isReloading() && screen->queue().operationCount() == 0
                   && MZRWebService::networkActivityCount() == 0;
        });
        testsupport::runUntilMainQueueIdle();
        advance(1.0);
        screen->view()->layoutIfNeeded();
        graph()->layoutIfNeeded();
        advance(1.0);
        return done && !screen->isAnimatingItemChange();
    }
    void advance(double seconds)
    {
        home.clock().advance(seconds);
        testsupport::drainEvents();
    }
    // A single tap is told once the double tap has given up.
    void tapAndWait(const QPointF& point)
    {
        testsupport::tap(graph(), point);
        advance(platform::ui::TapGestureRecognizer::tapInterval() + 0.05);
    }
    // The centre of the item at the path, where a tap finds that very item; nothing when
    // the item is not to be tapped there (left out of the ring, hidden, covered).
    std::optional<QPointF> tapPoint(const IndexPath& path)
    {
        const GVKNetworkGraphItemView* view = graph()->itemViewAtIndexPath(path);
        if (!view || view->isHidden() || view->alpha() < 1 || graph()->isIndexPathInOverflow(gvk_mainItemIndexPath(path)))
            return std::nullopt;
        const QPointF point = view->frame().center();
        if (graph()->indexPathForItemAtPoint(point) != path)
            return std::nullopt;
        return point;
    }
    // A tappable ring item of one of the works, with its path.
    std::optional<std::pair<QPointF, IndexPath>> ringItemOf(const QStringList& works)
    {
        const QStringList ring = ringWorks();
        for (const QString& work : works) {
            const IndexPath path{0, ring.indexOf(work)};
            if (ring.contains(work))
                if (const auto point = tapPoint(path))
                    return std::pair{*point, path};
        }
        return std::nullopt;
    }
    // The linked-articles search the screen presents, inside its navigation stack.
    platform::ui::ViewController* presentedSearch() const
    {
        auto* stack = qobject_cast<platform::ui::NavigationController*>(screen->presentedViewController());
        return stack ? stack->topViewController() : screen->presentedViewController();
    }
    // Opens the search and picks the article there; the search's own moves run on the
    // virtual clock.
    void pickInSearch(const std::shared_ptr<MZRShopArticle>& picked)
    {
        screen->openSearch();
        advance(1.0);
        auto* search = qobject_cast<MZRMorvinNextSearchViewController*>(presentedSearch());
        ASSERT_TRUE(search);
        screen->morvinNextSearchViewControllerDidSelectArticle(*search, picked);
        advance(1.0);
    }
    QStringList ringWorks() const
    {
        QStringList works;
        for (std::size_t i = 0; i < screen->rootItem()->children().size(); ++i)
            works << workOf(nodeAt(screen->rootItem(), i));
        return works;
    }
    QStringList askedWorks() const
    {
        QStringList works;
        for (const auto& request : requestsTo(kLinkedWorksPath))
            works << queryOf(request).value("werkId");
        return works;
    }

    std::shared_ptr<RecordingReporter> reporter = std::make_shared<RecordingReporter>();
    std::shared_ptr<platform::analytics::UsageEventReporter> previousReporter;
    std::function<void(const QString&, platform::ui::NavigationController&)> previousShowArticle;
    std::function<void(const std::shared_ptr<MZRShopArticle>&, platform::ui::ViewController&)> previousReadingSample;
    std::function<void(const std::shared_ptr<MZRShopArticle>&, platform::ui::ViewController&)> previousGraphHook;
    QStringList articlePages;
    QStringList readingSamples;
    platform::ui::Window window{QRectF(0, 0, 375, 667)};
    platform::ui::ViewController* root = nullptr;
    platform::ui::NavigationController* navigation = nullptr;
    QPointer<MZRNextGraphViewController> screen;
};

} // namespace

// One centre request of 20 works, then one request of 5 per ring work, never more than
// three at once: the record of the local backend, which holds the ring loads until three
// are there (a limit of two would never let the count be three) and then lets them go.
TEST_F(NextGraphScreenTest, LoadsTwentyWorksThenFivePerRingWorkAtMostThreeAtOnce)
{
    backend.addFault({.path = kLinkedWorksPath, .count = -1, .query = kRingQuery, .hold = true});
    open();
    ASSERT_TRUE(waitFor([&] { return backend.openRequestsTo(kLinkedWorksPath) == 3; }));
    ASSERT_TRUE(releaseHeldUntil([&] { return screen->queue().operationCount() == 0; }));
    ASSERT_TRUE(loaded());

    const auto requests = requestsTo(kLinkedWorksPath);
    ASSERT_EQ(requests.size(), 21u);
    const auto centre = queryOf(requests.front());
    EXPECT_EQ(centre.value("werkId"), "500");
    EXPECT_EQ(centre.value("artikelProSeite"), "20");
    EXPECT_EQ(centre.value("seite"), "1");
    int mostOpen = 0;
    QStringList ringAsked;
    for (std::size_t i = 1; i < requests.size(); ++i) {
        const auto query = queryOf(requests[i]);
        EXPECT_EQ(query.value("artikelProSeite"), "5");
        EXPECT_EQ(query.value("seite"), "1");
        ringAsked << query.value("werkId");
        mostOpen = std::max(mostOpen, requests[i].openOnPathAtArrival);
    }
    EXPECT_EQ(mostOpen, 3);
    QStringList ring = ringWorks();
    EXPECT_EQ(ring.size(), 20);
    // Started in ring order; answers may come back in any order, so the record is sorted.
    ringAsked.sort();
    ring.sort();
    EXPECT_EQ(ringAsked, ring);
}

// An outer ring never repeats the centre's work or a ring work; a child without article
// (no work) is never left out; what an answer nests deeper comes in as a leaf.
TEST_F(NextGraphScreenTest, OuterRingsLeaveOutTheCentreAndRingWorks)
{
    open();
    ASSERT_TRUE(loaded());
    const QStringList ring = ringWorks();
    const QSet<QString> excluded = QSet<QString>(ring.begin(), ring.end()) + QSet<QString>{QStringLiteral("500")};
    QHash<QString, QStringList> outer;
    for (std::size_t i = 0; i < screen->rootItem()->children().size(); ++i) {
        const auto& ringNode = nodeAt(screen->rootItem(), i);
        for (const auto& child : ringNode.children()) {
            const auto& node = static_cast<const MZRNextTreeNode&>(*child);
            EXPECT_FALSE(excluded.contains(workOf(node))) << workOf(node).toStdString();
            EXPECT_TRUE(node.isLeaf());
            outer[workOf(ringNode)] << workOf(node);
        }
        // Every item of the tree has its view in the graph.
        EXPECT_EQ(graph()->itemAtIndexPath(ringNode.indexPath())->children().size(), ringNode.children().size());
    }
    // 610 links 651, 652, 500, 654, 655: the centre is left out.
    EXPECT_EQ(outer.value("610"), (QStringList{"651", "652", "654", "655"}));
    // 636 links 651, 652, 500, 654 and the ring work 639.
    EXPECT_EQ(outer.value("636"), (QStringList{"651", "652", "654"}));
    // 612 nests 652 with works of its own: 652 comes as a leaf.
    EXPECT_EQ(outer.value("612"), (QStringList{"656", "652", "658", "659", "660"}));
    // The same work may stand in several outer rings.
    EXPECT_EQ(outer.value("640"), (QStringList{"651", "652", "654", "655"}));
}

TEST_F(NextGraphScreenTest, AWorkWithoutArticleIsNeverLeftOut)
{
    // The centre 700 with the ring work 710, whose answer holds a child without article.
    const std::string centre =
        R"({"articleList":[{"werkId":700,"fuehrendeArtikelId":4001,"titel":"Das Haus am Kanal"},)"
        R"({"werkId":710,"fuehrendeArtikelId":4101,"titel":"Die letzte Fähre"}],"parent":700,"children":[710]})";
    const std::string ring =
        R"({"articleList":[{"werkId":710,"fuehrendeArtikelId":4101,"titel":"Die letzte Fähre"},)"
        R"({"werkId":612,"fuehrendeArtikelId":2101,"titel":"Sterne über dem Fjord",)"
        R"("proben":[{"typ":"epub","url":"https://leseprobe.example.org/2101/leseprobe.epub"}]}],)"
        R"("parent":710,"children":[999,612,710]})";
    backend.addFault({.path = kLinkedWorksPath, .count = 1, .body = centre});
    backend.addFault({.path = kLinkedWorksPath, .count = 1, .body = ring});
    open(article(4001, 700));
    ASSERT_TRUE(loaded());
    const auto& ringNode = nodeAt(screen->rootItem(), 0);
    ASSERT_EQ(ringNode.children().size(), 2u);
    EXPECT_EQ(workOf(nodeAt(screen->rootItem()->childAt(0), 0)), QString());
    EXPECT_EQ(workOf(nodeAt(screen->rootItem()->childAt(0), 1)), QStringLiteral("612"));
    // Depth 2 never shows the reading-sample button, whatever the work's samples.
    auto* outer = qobject_cast<MZRNextGraphItemView*>(graph()->itemViewAtIndexPath(IndexPath{0, 0, 1}));
    ASSERT_TRUE(outer);
    ASSERT_TRUE(outer->article());
    EXPECT_TRUE(outer->readingSampleButton()->isHidden());

    // A tap on the work without article goes nowhere: the graph stays as it is.
    const qsizetype asked = askedWorks().size();
    graph()->selectItemAtIndexPath(IndexPath{0, 0, 0});
    settle();
    EXPECT_FALSE(screen->isReloading());
    ASSERT_TRUE(screen->rootItem());
    EXPECT_EQ(workOf(*screen->rootItem()), QStringLiteral("700"));
    EXPECT_EQ(askedWorks().size(), asked);
}

// Sizes by depth and device, and each item view's insets and shadow; the larger bottom
// inset goes with a shown reading-sample button (ring work 612 has samples).
TEST_F(NextGraphScreenTest, ItemSizesInsetsAndShadowsFollowDepthAndDevice)
{
    struct Case {
        platform::Device::Idiom idiom;
        QSizeF sizes[4];
        double insets[3];
        double buttonBottom[2];
        double shadows[3];
    };
    const Case cases[] = {
        {platform::Device::Idiom::Phone, {{90, 140}, {64, 100}, {52, 80}, {0, 0}}, {5, 3, 2}, {25, 20}, {10, 5, 3}},
        {platform::Device::Idiom::Pad, {{164, 255}, {115, 180}, {70, 110}, {0, 0}}, {10, 6, 4}, {25, 20}, {20, 10, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.idiom));
        testsupport::IdiomScope idiom(c.idiom);
        open();
        ASSERT_TRUE(loaded());
        for (std::size_t depth = 0; depth < 4; ++depth)
            EXPECT_EQ(screen->sizeForItemsWithDepth(*graph(), depth), c.sizes[depth]) << depth;
        // The centre, ring work 612 (samples), ring work 610 (none) and an outer work.
        const QStringList ring = ringWorks();
        const qsizetype withSample = ring.indexOf("612");
        const qsizetype without = ring.indexOf("610");
        struct Item {
            IndexPath path;
            std::size_t depth;
            bool button;
        };
        const Item items[] = {{IndexPath{0}, 0, false},
                              {IndexPath{0, withSample}, 1, true},
                              {IndexPath{0, without}, 1, false},
                              {IndexPath{0, without, 0}, 2, false}};
        for (const Item& item : items) {
            SCOPED_TRACE(item.path.debugDescription().toStdString());
            auto* view = qobject_cast<MZRNextGraphItemView*>(graph()->itemViewAtIndexPath(item.path));
            ASSERT_TRUE(view);
            const double inset = c.insets[item.depth];
            const double bottom = item.button ? c.buttonBottom[item.depth] : inset;
            EXPECT_EQ(view->coverInsets(), QMarginsF(inset, inset, inset, bottom));
            EXPECT_EQ(view->shadowOffset(), QSizeF(c.shadows[item.depth], c.shadows[item.depth]));
            EXPECT_EQ(view->readingSampleButton()->isHidden(), !item.button);
        }
        // The button opens the item's reading sample.
        auto* sampled = qobject_cast<MZRNextGraphItemView*>(graph()->itemViewAtIndexPath(IndexPath{0, withSample}));
        readingSamples.clear();
        sampled->readingSampleButton()->tapped();
        EXPECT_EQ(readingSamples, QStringList{"2101"});
        navigation->popToRootViewController(false);
        settle();
    }
}

// | tap                    | expected                                |
// | empty space            | nothing                                 |
// | centre                 | article page of the screen's article    |
// | ring or outer item     | re-centre on it                         |
// | double tap on any item | its article page, no single tap         |
TEST_F(NextGraphScreenTest, TapsOpenPagesOrReCentre)
{
    open();
    ASSERT_TRUE(loaded());
    const std::size_t asked = requestsTo(kLinkedWorksPath).size();

    tapAndWait(QPointF(4, 4));
    EXPECT_TRUE(articlePages.isEmpty());
    EXPECT_EQ(requestsTo(kLinkedWorksPath).size(), asked);

    tapAndWait(graph()->itemViewAtIndexPath(gvk_centerIndexPath())->frame().center());
    EXPECT_EQ(articlePages, QStringList{"1001"});

    // A double tap on a ring item opens its page; its single tap never comes.
    articlePages.clear();
    const auto ring = ringItemOf({"510"});
    ASSERT_TRUE(ring);
    const auto [ringPoint, ringPath] = *ring;
    const auto ringArticle = nodeAt(screen->rootItem(), std::size_t(ringPath.indexAtPosition(1))).article();
    testsupport::tap(graph(), ringPoint);
    testsupport::drainEvents();
    testsupport::tap(graph(), ringPoint);
    advance(1.0);
    EXPECT_EQ(articlePages, QStringList{ringArticle->mainArticleId().toString()});
    EXPECT_EQ(screen->article()->artikelId().toLongLong(), 1001);
    EXPECT_EQ(requestsTo(kLinkedWorksPath).size(), asked);

    // A single tap on an outer item re-centres on it.
    articlePages.clear();
    std::optional<QPointF> outerPoint;
    IndexPath outerPath;
    for (std::size_t i = 0; i < screen->rootItem()->children().size() && !outerPoint; ++i) {
        for (std::size_t j = 0; j < screen->rootItem()->childAt(i)->children().size() && !outerPoint; ++j) {
            outerPath = IndexPath{0, qsizetype(i), qsizetype(j)};
            outerPoint = tapPoint(outerPath);
        }
    }
    ASSERT_TRUE(outerPoint);
    const auto outerNode = std::static_pointer_cast<MZRNextTreeNode>(
        GVKTreeNode::itemAtIndexPath(outerPath, screen->rootItem()));
    tapAndWait(*outerPoint);
    EXPECT_TRUE(articlePages.isEmpty());
    EXPECT_EQ(screen->article()->werkId(), outerNode->article()->werkId());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(workOf(*screen->rootItem()), workOf(*outerNode));

    // So does a single tap on a ring item, on a new screen of the first centre.
    navigation->popToRootViewController(false);
    settle();
    open();
    ASSERT_TRUE(loaded());
    tapAndWait(ringPoint);
    EXPECT_TRUE(articlePages.isEmpty());
    EXPECT_EQ(screen->article()->werkId(), ringArticle->werkId());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(workOf(*screen->rootItem()), MZRNextTreeNode::workIdKey(QJsonValue::fromVariant(ringArticle->werkId())));
}

// A re-centre, and a search pick alike, cancel the ring loads still waiting: none is
// asked for later, and none of those under way inserts into the new graph.
TEST_F(NextGraphScreenTest, ANewCentreCancelsPendingRingLoads)
{
    struct Case {
        const char* name;
        bool bySearchPick;
    };
    for (const Case c : {Case{"re-centre", false}, Case{"search pick", true}}) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        // The ring loads are held at the server: three under way, the others waiting.
        backend.addFault({.path = kLinkedWorksPath, .count = -1, .query = kRingQuery, .hold = true});
        open();
        ASSERT_TRUE(waitFor([&] { return screen->rootItem() && backend.openRequestsTo(kLinkedWorksPath) == 3; }));
        ASSERT_EQ(screen->queue().operationCount(), 20u);
        screen->view()->layoutIfNeeded();
        graph()->layoutIfNeeded();
        advance(1.0);
        const QStringList oldRing = ringWorks();
        if (c.bySearchPick) {
            // The ring loads go on meanwhile.
            pickInSearch(article(1101, 510));
            EXPECT_EQ(screen->presentedViewController(), nullptr);
        } else {
            const auto ring = ringItemOf({"510"});
            ASSERT_TRUE(ring);
            tapAndWait(ring->first);
        }
        EXPECT_EQ(screen->article()->werkId().toLongLong(), 510);
        // The three under way answer only now, when the new centre is asked for.
        backend.clearFaults();
        ASSERT_TRUE(releaseHeldUntil([&] { return backend.openRequestsTo(kLinkedWorksPath) == 0; }));
        ASSERT_TRUE(loaded());

        // Of the old ring's works only the three loads under way were asked for.
        int oldRingAsked = 0;
        for (const QString& work : askedWorks())
            oldRingAsked += oldRing.contains(work) && work != "510" && work != "710" ? 1 : 0;
        EXPECT_LE(oldRingAsked, 3) << askedWorks().join(' ').toStdString();
        // The new graph: 510's ring, each ring work with its own five at most.
        EXPECT_EQ(workOf(*screen->rootItem()), QStringLiteral("510"));
        EXPECT_EQ(ringWorks(), (QStringList{"661", "662", "663", "664", "710"}));
        for (std::size_t i = 0; i < screen->rootItem()->children().size(); ++i) {
            const auto& ringNode = nodeAt(screen->rootItem(), i);
            EXPECT_LE(ringNode.children().size(), 5u);
            EXPECT_EQ(graph()->itemAtIndexPath(ringNode.indexPath())->children().size(), ringNode.children().size());
        }
        navigation->popToRootViewController(false);
        settle();
    }
}

// Two centres asked for in quick succession, the first answer held back: the screen
// shows the tree of its article, not the answer that came last.
TEST_F(NextGraphScreenTest, AnOlderCentreAnswerArrivingLastIsDropped)
{
    backend.addFault({.path = kLinkedWorksPath, .count = 1, .query = "werkId=500", .hold = true});
    open();
    ASSERT_TRUE(waitFor([&] { return backend.openRequestsTo(kLinkedWorksPath) == 1; }));
    screen->showArticle(article(4001, 700));
    ASSERT_TRUE(waitFor([&] { return screen->rootItem() != nullptr; }));
    EXPECT_EQ(workOf(*screen->rootItem()), QStringLiteral("700"));
    // The held-back answer for 500 arrives now and changes nothing.
    ASSERT_TRUE(releaseHeldUntil([&] { return askedWorks().count("500") == 1; }));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(screen->article()->werkId().toLongLong(), 700);
    EXPECT_EQ(workOf(*screen->rootItem()), QStringLiteral("700"));
    EXPECT_EQ(ringWorks(), (QStringList{"661", "662", "663", "664", "665"}));
}

// A failed first load: the offline alert with the graph's message when no answer came, else
// the load-error alert; either with retry, the graph hidden. The retry shows the graph, asks
// again and, once the alerts are gone, brings the help button back. Another work picked in
// the search (its button stays) leaves the failure as the retry does once its centre is in.
TEST_F(NextGraphScreenTest, AFailedLoadShowsItsAlertAndItsRetryAsksAgain)
{
    struct Case {
        const char* what;
        samplebackend::Fault fault;
        bool offline;
    };
    // Failing for good: the client's own resend fails too.
    const Case cases[] = {
        {"connection dropped", {.path = kLinkedWorksPath, .count = -1, .drop = true}, true},
        {"HTTP 503", {.path = kLinkedWorksPath, .count = -1, .status = 503}, false},
        {"JSON cut short", {.path = kLinkedWorksPath, .count = -1, .body = R"({"werk": {"werkId": 500, )"}, false},
        // The asked work without its record, and no tree at all: no error, yet no graph.
        {"the asked work without its record",
         {.path = kLinkedWorksPath, .count = -1, .body = R"({"articleList":[],"parent":500,"children":[]})"},
         false},
        {"no tree", {.path = kLinkedWorksPath, .count = -1, .body = "null"}, false},
        // Asked for 500, answered with 612's tree: a fault of the data like any other.
        {"another work's tree",
         {.path = kLinkedWorksPath,
          .count = -1,
          .body = R"({"articleList":[{"werkId":612,"fuehrendeArtikelId":2101,"titel":"Sterne über dem Fjord"},)"
                  R"({"werkId":656,"fuehrendeArtikelId":6561,"titel":"Werk 656"}],"parent":612,"children":[656]})"},
         false},
    };
    for (const Case& c : cases) {
        for (const bool bySearchPick : {false, true}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(bySearchPick ? "left by a search pick" : "left by the retry");
            backend.addFault(c.fault);
            open();
            ASSERT_TRUE(runUntil([&] { return !screen->isReloading(); }));
            settle();
            auto* alerts = screen->floatingAlertsViewController();
            ASSERT_EQ(alerts->floatingAlerts().size(), 1);
            const GVKFloatingAlert failed = alerts->floatingAlerts().first();
            EXPECT_EQ(failed.title(), c.offline ? mzr_offlineFloatingAlertWithRetryActionBlock({}).title()
                                                : platform::localizedString(QStringLiteral("offline_no_service_title")));
            EXPECT_EQ(failed.message(), platform::localizedString(c.offline ? QStringLiteral("morvin_next_graph_offline_message")
                                                                            : QStringLiteral("offline_no_service_message")));
            EXPECT_FALSE(failed.isClosable());
            EXPECT_TRUE(graph()->isHidden());
            EXPECT_TRUE(screen->helpButton()->isHidden());
            EXPECT_FALSE(screen->searchButton()->isHidden());
            EXPECT_EQ(screen->rootItem(), nullptr);
            // The banner takes touches only where it stands: the container is as high as it.
            EXPECT_GT(screen->floatingAlertsContainerView()->frame().height(), 0);
            EXPECT_LT(screen->floatingAlertsContainerView()->frame().height(), screen->view()->bounds().height() / 2);

            backend.clearFaults();
            if (bySearchPick) {
                pickInSearch(article(4001, 700));
                ASSERT_TRUE(loaded());
                EXPECT_EQ(workOf(*screen->rootItem()), QStringLiteral("700"));
                EXPECT_EQ(ringWorks(), (QStringList{"661", "662", "663", "664", "665"}));
            } else {
                const qsizetype asked = askedWorks().count("500");
                alerts->didSelectActionButtonAtIndex(*alerts->floatingAlertViews().first(), 0);
                EXPECT_FALSE(graph()->isHidden());
                EXPECT_TRUE(alerts->floatingAlerts().isEmpty());
                EXPECT_FALSE(screen->helpButton()->isHidden());
                EXPECT_EQ(screen->floatingAlertsContainerView()->frame().height(), 0);
                ASSERT_TRUE(loaded());
                EXPECT_EQ(askedWorks().count("500"), asked + 1);
                EXPECT_EQ(ringWorks().size(), 20);
            }
            EXPECT_FALSE(graph()->isHidden());
            EXPECT_TRUE(alerts->floatingAlerts().isEmpty());
            EXPECT_FALSE(screen->helpButton()->isHidden());
            EXPECT_EQ(screen->floatingAlertsContainerView()->frame().height(), 0);
            navigation->popToRootViewController(false);
            settle();
        }
    }
}

// Placeholders show after 0.5 s, the pulse after 1 s, and only while the centre is
// still on its way; an answer within 0.5 s never shows them.
TEST_F(NextGraphScreenTest, PlaceholdersAndPulseOnlyForASlowCentre)
{
    {
        open();
        ASSERT_TRUE(testsupport::runUntil([&] { return !screen->isReloading(); }));
        for (int step = 0; step < 3; ++step) {
            advance(0.5);
            EXPECT_EQ(screen->placeholderBorderView()->superview(), nullptr);
            EXPECT_EQ(screen->placeholderImageView()->superview(), nullptr);
            EXPECT_EQ(platform::ui::RepeatingPulse::of(screen->placeholderBorderView()), nullptr);
        }
        navigation->popToRootViewController(false);
        settle();
    }
    backend.addFault({.path = kLinkedWorksPath, .count = 1, .hold = true});
    open();
    ASSERT_TRUE(waitFor([&] { return backend.openRequestsTo(kLinkedWorksPath) == 1; }));
    auto* border = screen->placeholderBorderView();
    auto* cover = screen->placeholderImageView();
    EXPECT_EQ(border->superview(), screen->view());
    EXPECT_TRUE(border->isHidden());
    EXPECT_TRUE(cover->isHidden());
    EXPECT_TRUE(graph()->areLinesHidden());
    advance(0.5);
    EXPECT_FALSE(border->isHidden());
    EXPECT_FALSE(cover->isHidden());
    // The phone's centre size, 49 points above the view's centre; the cover inset by 5.
    const QPointF centre = screen->view()->bounds().center() - QPointF(0, 49);
    EXPECT_EQ(border->frame(), QRectF(centre.x() - 45, centre.y() - 70, 90, 140));
    EXPECT_EQ(cover->frame(), border->frame().marginsRemoved(QMarginsF(5, 5, 5, 5)));
    EXPECT_EQ(platform::ui::RepeatingPulse::of(border), nullptr);
    advance(0.5);
    const auto* pulse = platform::ui::RepeatingPulse::of(border);
    ASSERT_TRUE(pulse);
    EXPECT_EQ(pulse->scale(), 1.05);
    EXPECT_EQ(pulse->opacity(), 0.5);
    EXPECT_EQ(pulse->duration(), 1.0);
    ASSERT_TRUE(releaseHeldUntil([&] { return !screen->isReloading(); }));
    EXPECT_EQ(platform::ui::RepeatingPulse::of(border), nullptr);
    EXPECT_EQ(border->superview(), nullptr);
    EXPECT_EQ(cover->superview(), nullptr);
    EXPECT_EQ(border->alpha(), 1.0);
}

// At first use the info alert shows and the help button waits until an alert is closed;
// closing the info stores that for later screens, closing the help alert stores nothing.
TEST_F(NextGraphScreenTest, TheInfoAlertAtFirstUseAndTheHelpButton)
{
    open(nullptr, false);
    ASSERT_TRUE(loaded());
    auto* alerts = screen->floatingAlertsViewController();
    ASSERT_EQ(alerts->floatingAlerts().size(), 1);
    EXPECT_EQ(alerts->floatingAlerts().first().identifier(), kMZRMorvinNextInfoFloatingAlert);
    EXPECT_TRUE(alerts->floatingAlerts().first().isClosable());
    EXPECT_TRUE(screen->helpButton()->isHidden());

    // The alert's button pushes the help page; the alert is still there on the way back.
    alerts->didSelectActionButtonAtIndex(*alerts->floatingAlertViews().first(), 0);
    EXPECT_TRUE(qobject_cast<MZRNextHelpViewController*>(navigation->topViewController()));
    navigation->popViewController(false);
    settle();
    EXPECT_EQ(navigation->topViewController(), screen.data());
    ASSERT_EQ(alerts->floatingAlerts().size(), 1);
    EXPECT_EQ(alerts->floatingAlerts().first().identifier(), kMZRMorvinNextInfoFloatingAlert);

    // The help button's way in, with the info still unseen: the help alert replaces it.
    screen->openHelpFromButton();
    ASSERT_EQ(alerts->floatingAlerts().size(), 1);
    EXPECT_EQ(alerts->floatingAlerts().first().identifier(), kMZRMorvinNextHelpFloatingAlert);
    EXPECT_TRUE(screen->helpButton()->isHidden());
    testsupport::tap(alerts->floatingAlertViews().first()->closeButton());
    settle();
    EXPECT_TRUE(alerts->floatingAlerts().isEmpty());
    EXPECT_FALSE(screen->helpButton()->isHidden());
    EXPECT_FALSE(MZRUserSettings().morvinNextInfoDismissed());

    navigation->popToRootViewController(false);
    settle();
    MZRUserSettings().setMorvinNextInfoDismissed(false);
    screen = new MZRNextGraphViewController(article(1001, 500));
    navigation->pushViewController(screen, false);
    ASSERT_TRUE(loaded());
    testsupport::tap(screen->floatingAlertsViewController()->floatingAlertViews().first()->closeButton());
    settle();
    EXPECT_TRUE(MZRUserSettings().morvinNextInfoDismissed());
    EXPECT_FALSE(screen->helpButton()->isHidden());

    navigation->popToRootViewController(false);
    settle();
    screen = new MZRNextGraphViewController(article(1001, 500));
    navigation->pushViewController(screen, false);
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(screen->floatingAlertsViewController()->floatingAlerts().isEmpty());
    EXPECT_FALSE(screen->helpButton()->isHidden());
}

// "Morvin Next Graph" on every appearance, with the article the screen shows then. The
// search covers the screen without its disappearing: its close and its pick return to the
// screen all the same, the pick with the new centre; its scanner leaves the screen, and
// only the way back from there logs.
TEST_F(NextGraphScreenTest, EveryAppearanceLogsTheUsageEventOfTheCurrentCentre)
{
    open();
    ASSERT_TRUE(loaded());
    auto* other = new platform::ui::ViewController;
    navigation->pushViewController(other, false);
    settle();
    navigation->popViewController(false);
    settle();
    screen->showArticle(article(4001, 700));
    ASSERT_TRUE(loaded());
    navigation->pushViewController(new platform::ui::ViewController, false);
    settle();
    navigation->popViewController(false);
    settle();

    screen->openSearch();
    settle();
    auto* search = qobject_cast<MZRMorvinNextSearchViewController*>(presentedSearch());
    ASSERT_TRUE(search);
    search->close();
    settle();
    ASSERT_EQ(screen->presentedViewController(), nullptr);
    pickInSearch(article(1101, 510, QStringLiteral("Der Winter am See")));
    ASSERT_TRUE(loaded());
    screen->openSearch();
    settle();
    search = qobject_cast<MZRMorvinNextSearchViewController*>(presentedSearch());
    ASSERT_TRUE(search);
    screen->didStartScannerInMorvinNextSearchViewController(*search);
    settle();
    ASSERT_TRUE(qobject_cast<MZRNextScanViewController*>(navigation->topViewController()));
    navigation->popViewController(false);
    settle();

    QList<QVariantMap> graphEvents;
    for (const auto& [name, attributes] : reporter->events)
        if (name == QStringLiteral("Morvin Next Graph"))
            graphEvents << attributes;
    const QVariantMap first{{"Article", "Der Sommer am See"}, {"Article-ID", "1001"}};
    // A missing title is left out.
    const QVariantMap later{{"Article-ID", "4001"}};
    const QVariantMap picked{{"Article", "Der Winter am See"}, {"Article-ID", "1101"}};
    EXPECT_EQ(graphEvents, (QList<QVariantMap>{first, first, later, later, picked, picked}));
}

// The article page's graph button goes through the hook this screen fills.
TEST_F(NextGraphScreenTest, TheArticleHookPushesTheGraphOfTheArticle)
{
    MZRNextGraphViewController::installArticleHook();
    MZRArticleFeatureHooks::shared().showGraphForArticle(article(1001, 500), *root);
    auto* pushed = qobject_cast<MZRNextGraphViewController*>(navigation->topViewController());
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->article()->artikelId().toLongLong(), 1001);
    screen = pushed;
    ASSERT_TRUE(loaded());
    EXPECT_EQ(ringWorks().size(), 20);
}

// The search opens with the last term typed in it, without searching; its footer's shop
// search and its scanner each open once the search is gone.
TEST_F(NextGraphScreenTest, TheSearchKeepsItsLastTermAndLeadsToTheShopSearchAndTheScanner)
{
    QStringList shopSearches;
    auto previousOpen = MZRSearchHooks::shared().openSearchWithTerm;
    MZRSearchHooks::shared().openSearchWithTerm = [&shopSearches](const QString& term) { shopSearches << term; };
    open();
    ASSERT_TRUE(loaded());

    screen->openSearch();
    settle();
    auto* search = qobject_cast<MZRMorvinNextSearchViewController*>(presentedSearch());
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->searchBar()->text().isEmpty());
    screen->morvinNextSearchViewControllerDidSearchForTerm(*search, QStringLiteral("Fjord"));
    screen->morvinNextSearchViewControllerStartSortimentSearchWithTerm(*search, QStringLiteral("Fjord"));
    settle();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(shopSearches, QStringList{"Fjord"});
    EXPECT_EQ(screen->lastSearchTerm(), QStringLiteral("Fjord"));

    screen->openSearch();
    settle();
    search = qobject_cast<MZRMorvinNextSearchViewController*>(presentedSearch());
    ASSERT_TRUE(search);
    EXPECT_EQ(search->searchBar()->text(), QStringLiteral("Fjord"));
    screen->didStartScannerInMorvinNextSearchViewController(*search);
    settle();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_TRUE(qobject_cast<MZRNextScanViewController*>(navigation->topViewController()));
    MZRSearchHooks::shared().openSearchWithTerm = previousOpen;
}

// A search pick during the move of a re-centre: the move's end belongs to the re-centre
// and shows nothing of the pick's placeholders before their time; the pick's tree wins.
TEST_F(NextGraphScreenTest, ASecondCentreDuringTheMoveRunsItsOwnAnimation)
{
    open();
    ASSERT_TRUE(loaded());
    backend.addFault({.path = kLinkedWorksPath, .count = 1, .query = "werkId=700", .hold = true});
    const auto ring = ringItemOf({"510"});
    ASSERT_TRUE(ring);
    tapAndWait(ring->first);
    ASSERT_TRUE(screen->isAnimatingItemChange());
    screen->showArticle(article(4001, 700));
    testsupport::runUntilMainQueueIdle();
    advance(0.2);
    EXPECT_TRUE(screen->placeholderBorderView()->isHidden());
    EXPECT_TRUE(screen->placeholderImageView()->isHidden());
    EXPECT_EQ(screen->placeholderBorderView()->superview(), screen->view());
    advance(0.3);
    EXPECT_FALSE(screen->placeholderBorderView()->isHidden());
    // 510's answer is in (and dropped), 700's held.
    ASSERT_TRUE(waitFor([&] { return askedWorks().contains("510") && backend.openRequestsTo(kLinkedWorksPath) == 1; }));
    ASSERT_TRUE(releaseHeldUntil([&] { return backend.openRequestsTo(kLinkedWorksPath) == 0; }));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(workOf(*screen->rootItem()), QStringLiteral("700"));
    EXPECT_EQ(screen->placeholderBorderView()->superview(), nullptr);
    EXPECT_FALSE(graph()->itemViewAtIndexPath(gvk_centerIndexPath())->isHidden());
}

namespace {

// A record of an answer's "articleList"; without a leading article when `articleId` is 0.
QJsonObject record(qint64 work, qint64 articleId)
{
    QJsonObject made{{"werkId", work}, {"titel", QStringLiteral("Werk %1").arg(work)}};
    if (articleId != 0)
        made.insert("fuehrendeArtikelId", articleId);
    return made;
}

std::string answer(const QJsonArray& articles, qint64 parent, const QJsonArray& children)
{
    return QJsonDocument(QJsonObject{{"articleList", articles}, {"parent", parent}, {"children", children}})
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

// The tree of `parent` with `count` works from `firstWork` on, each with its article.
std::string wideAnswer(qint64 parent, qint64 firstWork, int count)
{
    QJsonArray articles{record(parent, parent + 1000000)};
    QJsonArray children;
    for (qint64 work = firstWork; work < firstWork + count; ++work) {
        articles.append(record(work, work + 1000000));
        children.append(work);
    }
    return answer(articles, parent, children);
}

} // namespace

// A centre whose answer nests works under a ring work, one of them two levels down: the
// ring work's own load appends after them, each item shows its own work, and nothing
// stands deeper than the outer ring (where items still have a size).
TEST_F(NextGraphScreenTest, RingLoadsAppendAfterNestedWorksAndNothingGoesDeeper)
{
    const QJsonArray articles{record(700, 4001), record(710, 4101), record(652, 6521), record(653, 6531),
                              record(651, 6511)};
    const QJsonArray nested{QJsonObject{{"parent", 710},
                                        {"children", QJsonArray{QJsonObject{{"parent", 652}, {"children", QJsonArray{653}}},
                                                                651}}}};
    backend.addFault({.path = kLinkedWorksPath, .count = 1, .body = answer(articles, 700, nested), .query = "werkId=700"});
    open(article(4001, 700));
    ASSERT_TRUE(loaded());

    ASSERT_EQ(ringWorks(), QStringList{"710"});
    const auto ringNode = screen->rootItem()->childAt(0);
    QStringList outer;
    for (std::size_t j = 0; j < ringNode->children().size(); ++j) {
        const auto& node = nodeAt(ringNode, j);
        outer << workOf(node);
        EXPECT_TRUE(node.isLeaf()) << j;
        SCOPED_TRACE(j);
        const IndexPath path{0, 0, qsizetype(j)};
        ASSERT_EQ(graph()->itemAtIndexPath(path)->indexPath(), path);
        auto* view = qobject_cast<MZRNextGraphItemView*>(graph()->itemViewAtIndexPath(path));
        ASSERT_TRUE(view && view->article());
        EXPECT_EQ(MZRNextTreeNode::workIdKey(QJsonValue::fromVariant(view->article()->werkId())), workOf(node));
    }
    // 652 (without the 653 it nests) and 651 of the centre's answer, then 710's own five.
    EXPECT_EQ(outer, (QStringList{"652", "651", "656", "657", "658", "659", "660"}));
    EXPECT_EQ(graph()->itemAtIndexPath(IndexPath{0, 0})->children().size(), 7u);
    EXPECT_TRUE(graph()->itemAtIndexPath(IndexPath{0, 0, 0})->isLeaf());
}

// Answers far larger than asked for (20 ring works, 5 per ring work): the screen takes only
// that many, so it sends one request per ring work it shows and no item more than asked.
TEST_F(NextGraphScreenTest, OversizedAnswersAreTakenOnlyAsFarAsAsked)
{
    constexpr int kSent = 2000;
    backend.addFault({.path = kLinkedWorksPath, .count = 1, .body = wideAnswer(500, 100000, kSent), .query = "werkId=500"});
    for (qint64 ring = 100000; ring < 100000 + MZRNextGraphViewController::kCentrePageSize; ++ring)
        backend.addFault({.path = kLinkedWorksPath,
                          .count = 1,
                          .body = wideAnswer(ring, 200000, kSent),
                          .query = "werkId=" + std::to_string(ring)});
    open();
    ASSERT_TRUE(loaded());

    EXPECT_EQ(requestsTo(kLinkedWorksPath).size(), 1u + MZRNextGraphViewController::kCentrePageSize);
    ASSERT_EQ(ringWorks().size(), MZRNextGraphViewController::kCentrePageSize);
    const GVKNetworkGraphItem* centre = graph()->rootItem();
    ASSERT_EQ(centre->children().size(), std::size_t(MZRNextGraphViewController::kCentrePageSize));
    for (std::size_t i = 0; i < centre->children().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nodeAt(screen->rootItem(), i).children().size(), std::size_t(MZRMorvinNextOperation::kPageSize));
        EXPECT_EQ(centre->childItem(i)->children().size(), std::size_t(MZRMorvinNextOperation::kPageSize));
    }
}

// An answer that repeats works, and names the centre among them (on the ring and nested):
// the centre stands only in the middle, each ring work once and asked for once (4 requests
// for the 4 works, not 8), and an outer ring names no work twice, nor the centre or a ring work.
TEST_F(NextGraphScreenTest, ARepeatingAnswerShowsEachWorkOnceAndAsksOncePerWork)
{
    const QJsonArray articles{record(700, 4001), record(710, 4101), record(720, 7201), record(730, 7301),
                              record(651, 6511), record(652, 6521), record(653, 6531)};
    const QJsonArray centre{710,
                            700,
                            710,
                            QJsonObject{{"parent", 720}, {"children", QJsonArray{651, 710, 700, 651, 652}}},
                            720,
                            QJsonObject{{"parent", 700}, {"children", QJsonArray{710}}},
                            730};
    backend.addFault({.path = kLinkedWorksPath, .count = 1, .body = answer(articles, 700, centre), .query = "werkId=700"});
    // 720's own answer brings 652 again and 653; 730's (a page of five) repeats 651 and names
    // a ring work and the centre.
    backend.addFault({.path = kLinkedWorksPath, .count = 1, .body = answer(articles, 720, {652, 653}), .query = "werkId=720"});
    backend.addFault({.path = kLinkedWorksPath,
                      .count = 1,
                      .body = answer(articles, 730, {651, 651, 710, 700, 652}),
                      .query = "werkId=730"});
    open(article(4001, 700));
    ASSERT_TRUE(loaded());

    EXPECT_EQ(ringWorks(), (QStringList{"710", "720", "730"}));
    QStringList asked = askedWorks();
    asked.sort();
    EXPECT_EQ(asked, (QStringList{"700", "710", "720", "730"}));
    QHash<QString, QStringList> outer;
    for (std::size_t i = 0; i < screen->rootItem()->children().size(); ++i) {
        const auto& ringNode = nodeAt(screen->rootItem(), i);
        for (std::size_t j = 0; j < ringNode.children().size(); ++j)
            outer[workOf(ringNode)] << workOf(nodeAt(screen->rootItem()->childAt(i), j));
        EXPECT_EQ(graph()->itemAtIndexPath(ringNode.indexPath())->children().size(), ringNode.children().size());
    }
    EXPECT_EQ(outer.value("720"), (QStringList{"651", "652", "653"}));
    EXPECT_EQ(outer.value("730"), (QStringList{"651", "652"}));
    EXPECT_EQ(graph()->rootItem()->children().size(), 3u);
}

// An answer must be the tree of the work asked for: asked for 500 (or the ring work 610)
// and answered with 612's tree, the screen takes none of it (for the centre it shows the
// load error, see AFailedLoadShowsItsAlertAndItsRetryAsksAgain).
TEST_F(NextGraphScreenTest, AnAnswerForAnotherWorkIsNotTaken)
{
    QJsonArray articles{record(612, 2101)};
    QJsonArray children;
    for (const qint64 work : {656, 657, 658}) {
        articles.append(record(work, work * 10 + 1));
        children.append(work);
    }
    const std::string other = answer(articles, 612, children);

    backend.addFault({.path = kLinkedWorksPath, .count = 1, .body = other, .query = "werkId=500"});
    open();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(screen->rootItem(), nullptr);
    EXPECT_EQ(askedWorks(), QStringList{"500"});
    EXPECT_TRUE(articlePages.isEmpty());
    navigation->popToRootViewController(false);
    settle();

    backend.clearRequests();
    backend.addFault({.path = kLinkedWorksPath, .count = 1, .body = other, .query = "werkId=610"});
    open();
    ASSERT_TRUE(loaded());
    ASSERT_EQ(workOf(*screen->rootItem()), QStringLiteral("500"));
    const QStringList ring = ringWorks();
    EXPECT_TRUE(screen->rootItem()->childAt(std::size_t(ring.indexOf("610")))->isLeaf());
    EXPECT_EQ(screen->rootItem()->childAt(std::size_t(ring.indexOf("620")))->children().size(), 4u);
}

// A double tap opens the page of the item's leading article; a work without one has no page.
TEST_F(NextGraphScreenTest, ADoubleTapOnAWorkWithoutLeadingArticleOpensNothing)
{
    const QJsonArray articles{record(700, 4001), record(710, 4101), record(720, 0)};
    backend.addFault(
        {.path = kLinkedWorksPath, .count = 1, .body = answer(articles, 700, QJsonArray{710, 720}), .query = "werkId=700"});
    open(article(4001, 700));
    ASSERT_TRUE(loaded());
    const struct {
        const char* work;
        QStringList opened;
    } cases[] = {{"710", {"4101"}}, {"720", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.work);
        articlePages.clear();
        const auto ring = ringItemOf({c.work});
        ASSERT_TRUE(ring);
        testsupport::tap(graph(), ring->first);
        testsupport::drainEvents();
        testsupport::tap(graph(), ring->first);
        advance(1.0);
        EXPECT_EQ(articlePages, c.opened);
        EXPECT_EQ(screen->article()->artikelId().toLongLong(), 4001);
    }
}

namespace {

// Points and rectangles as text, for failure messages.
std::string text(const QPointF& point) { return QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y()).toStdString(); }
std::string text(const QRectF& rect)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

// Where an item view draws, in the graph's content coordinates.
QRectF drawnRectOf(const GVKNetworkGraphItemView& view)
{
    return view.drawnRectForSize(view.frame().size()).translated(view.frame().topLeft());
}

bool onEdgeOf(const QRectF& rect, const QPointF& point)
{
    constexpr double kTolerance = 1e-6;
    const QRectF around = rect.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance);
    const QRectF inside = rect.adjusted(kTolerance, kTolerance, -kTolerance, -kTolerance);
    return around.contains(point) && !inside.contains(point);
}

} // namespace

// Lines end at the frames: each runs from the edge of an item's white frame to
// the edge of another's or of the "more" button, and enters neither of them, nor the
// button, whose label would show the line through it.
TEST_F(NextGraphScreenTest, LinesEndAtTheFramesAndStayOutOfTheMoreButton)
{
    const struct {
        platform::Device::Idiom idiom;
        QSizeF window;
    } cases[] = {{platform::Device::Idiom::Phone, {375, 667}}, {platform::Device::Idiom::Pad, {768, 1024}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.idiom));
        testsupport::IdiomScope scope(c.idiom);
        window.setFrame(QRectF(QPointF(), c.window));
        open();
        ASSERT_TRUE(loaded());
        const platform::ui::Button* more = graph()->overflowButton();
        ASSERT_FALSE(more->isHidden()) << "twenty ring works leave some out";
        QList<QRectF> ends{more->frame()};
        QList<const GVKNetworkGraphItem*> items{graph()->rootItem()};
        while (!items.isEmpty()) {
            const GVKNetworkGraphItem* item = items.takeLast();
            if (!item->view()->isHidden())
                ends << drawnRectOf(*item->view());
            for (std::size_t i = 0; i < item->children().size(); ++i)
                items << item->childItem(i);
        }
        const QPainterPath lines = graph()->linePath();
        ASSERT_GT(lines.elementCount(), 0);
        for (int i = 0; i + 1 < lines.elementCount(); i += 2) {
            const QLineF line(lines.elementAt(i), lines.elementAt(i + 1));
            SCOPED_TRACE(testing::Message() << text(line.p1()) << " - " << text(line.p2()));
            const auto from = std::find_if(ends.begin(), ends.end(), [&](const QRectF& r) { return onEdgeOf(r, line.p1()); });
            const auto to = std::find_if(ends.begin(), ends.end(), [&](const QRectF& r) { return onEdgeOf(r, line.p2()); });
            ASSERT_NE(from, ends.end());
            ASSERT_NE(to, ends.end());
            for (double t = 0.05; t < 1; t += 0.05) {
                const QPointF point = line.pointAt(t);
                for (const QRectF& entered : {*from, *to, more->frame()})
                    EXPECT_FALSE(entered.adjusted(0.5, 0.5, -0.5, -0.5).contains(point)) << text(point) << text(entered);
            }
        }
        navigation->popToRootViewController(false);
        settle();
    }
}

// The local backend draws every cover upright, while work 638's record says 480 x 320: once
// its picture has come, the frame takes the picture's proportions instead of leaving it
// small in a wide frame.
TEST_F(NextGraphScreenTest, ACoverTakesThePicturesOwnProportionsOnceItHasCome)
{
    testsupport::IdiomScope scope(platform::Device::Idiom::Pad);
    window.setFrame(QRectF(0, 0, 768, 1024));
    open();
    ASSERT_TRUE(loaded());
    const qsizetype index = ringWorks().indexOf("638");
    ASSERT_GE(index, 0);
    auto* view = qobject_cast<MZRNextGraphItemView*>(graph()->itemViewAtIndexPath(IndexPath{0, index}));
    ASSERT_TRUE(view);
    const platform::ui::ImageView* picture = view->coverImageView()->coverImageView();
    ASSERT_TRUE(waitFor([&] { return !picture->image().isNull(); }));
    view->layoutIfNeeded();
    const QSizeF pictureSize = picture->image().size();
    ASSERT_LT(pictureSize.width(), pictureSize.height());
    const QSizeF cover = view->coverImageView()->frame().size();
    EXPECT_NEAR(cover.width() / cover.height(), pictureSize.width() / pictureSize.height(), 0.01);
    // Upright, it fills the item's height, frame and shadow.
    EXPECT_NEAR(view->contentView()->frame().height() + view->shadowOffset().height(), view->bounds().height(), 1e-9);
}

namespace {

// The room the app's tab bar leaves below the window's navigation bar, upright and on its
// side: a phone on its side keeps little more than the hint's height.
struct ScreenRoom {
    platform::Device::Idiom idiom;
    QSizeF portrait;
    QSizeF landscape;
};
const ScreenRoom kScreenRooms[] = {{platform::Device::Idiom::Phone, {375, 618}, {667, 326}},
                                   {platform::Device::Idiom::Pad, {768, 975}, {1024, 719}}};

// Whatever happens, the next test starts upright.
struct UprightAfterwards {
    ~UprightAfterwards() { platform::Device::setOrientation(platform::Device::Orientation::Portrait); }
};

} // namespace

// In landscape the ring reaches past the screen, as its radius follows the shorter side and
// its outer works lie beyond it: the view then scrolls far enough to bring every work, and
// the overflow button, wholly into sight.
TEST_F(NextGraphScreenTest, EveryWorkCanBeScrolledIntoSightInLandscape)
{
    const UprightAfterwards upright;
    for (const ScreenRoom& c : kScreenRooms) {
        SCOPED_TRACE(int(c.idiom));
        testsupport::IdiomScope scope(c.idiom);
        platform::Device::setOrientation(platform::Device::Orientation::Landscape);
        window.setFrame(QRectF(QPointF(), c.landscape));
        open(nullptr, false);
        ASSERT_TRUE(loaded());
        advance(1.0);
        GVKNetworkGraphView* view = graph();
        const QSizeF shown = view->bounds().size();
        const QPointF least = view->minimumContentOffset();
        const QPointF most = view->maximumContentOffset();
        int works = 0;
        bool beyond = false;
        for (const platform::ui::View* child : view->subviews()) {
            const bool isWork = qobject_cast<const GVKNetworkGraphItemView*>(child) != nullptr;
            if ((!isWork && child != view->overflowButton()) || child->isHidden() || child->alpha() == 0)
                continue;
            works += isWork;
            const QRectF frame = child->frame();
            beyond = beyond || !view->bounds().contains(frame);
            // Some offset within the scrollable range shows the whole frame.
            EXPECT_LE(std::max(least.x(), frame.right() - shown.width()), std::min(most.x(), frame.left()) + 0.5)
                << text(frame);
            EXPECT_LE(std::max(least.y(), frame.bottom() - shown.height()), std::min(most.y(), frame.top()) + 0.5)
                << text(frame);
        }
        EXPECT_GT(works, 6);
        EXPECT_TRUE(beyond) << "the ring fits: nothing to scroll to";
        // The overflow button's title stands inside its round picture, clear of its top
        // edge and above the dots in its lower half.
        const platform::ui::Button* more = view->overflowButton();
        const QRectF title = more->titleLabel()->frame();
        const QRectF picture = more->bounds();
        const double radius = std::min(picture.width(), picture.height()) / 2;
        for (const QPointF& end : {QPointF(title.left(), title.center().y()), QPointF(title.right(), title.center().y())})
            EXPECT_LE(std::hypot(end.x() - picture.center().x(), end.y() - picture.center().y()), radius)
                << text(title) << text(picture);
        EXPECT_GE(title.top(), picture.top() + radius / 4) << text(title) << text(picture);
        EXPECT_LE(title.bottom(), picture.top() + picture.height() * 0.66) << text(title) << text(picture);
        platform::Device::setOrientation(platform::Device::Orientation::Portrait);
        navigation->popToRootViewController(false);
        settle();
    }
}

// The hint and the centre work fit every size and orientation: the banners lie within the
// screen, and the centre's frame lies within it too, clear of them (on a phone turned
// sideways the banners go beside the centre).
TEST_F(NextGraphScreenTest, TheHintAndTheCentreFitEverySizeAndOrientation)
{
    const UprightAfterwards upright;
    for (const ScreenRoom& c : kScreenRooms) {
        SCOPED_TRACE(int(c.idiom));
        testsupport::IdiomScope scope(c.idiom);
        window.setFrame(QRectF(QPointF(), c.portrait));
        open(nullptr, false);
        ASSERT_TRUE(loaded());
        for (const char* orientation : {"portrait", "landscape", "portrait again"}) {
            SCOPED_TRACE(orientation);
            platform::ui::View* screenView = screen->view();
            const QRectF bounds = screenView->bounds();
            const QRectF banners = screen->floatingAlertsContainerView()->frame();
            ASSERT_FALSE(banners.isEmpty());
            EXPECT_TRUE(bounds.contains(banners)) << text(banners) << text(bounds);
            for (const GVKFloatingAlertView* banner : screen->floatingAlertsViewController()->floatingAlertViews()) {
                const QRectF frame(banner->convertPointToView(QPointF(), screenView), banner->frame().size());
                EXPECT_TRUE(banners.contains(frame)) << text(frame) << text(banners);
            }
            const QRectF centreDrawn = drawnRectOf(*graph()->itemViewAtIndexPath(gvk_centerIndexPath()));
            const QRectF centre(graph()->convertPointToView(centreDrawn.topLeft(), screenView), centreDrawn.size());
            EXPECT_TRUE(bounds.contains(centre)) << text(centre) << text(bounds);
            EXPECT_FALSE(centre.intersects(banners)) << text(centre) << text(banners);
            // Turned, as the window of a phone started sideways or a tablet turned.
            if (std::string(orientation) != "portrait again") {
                const bool toLandscape = !platform::Device::isLandscape();
                platform::Device::setOrientation(toLandscape ? platform::Device::Orientation::Landscape
                                                             : platform::Device::Orientation::Portrait);
                window.setFrame(QRectF(QPointF(), toLandscape ? c.landscape : c.portrait));
                window.layoutIfNeeded();
                advance(1.0);
            }
        }
        navigation->popToRootViewController(false);
        settle();
    }
}
