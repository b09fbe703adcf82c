#include "InstalledTheme.h"

#include "MZROptionsController.h"
#include "MZROptionsNavigationBar.h"
#include "MZROptionsNavigationControllerHolder.h"
#include "QVSemiModal.h"

#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/SharedInstance.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

using platform::ui::IndexPath;
using platform::ui::View;
using platform::ui::ViewController;
using platform::ui::Window;
using Holder = platform::SharedInstance<MZROptionsNavigationControllerHolder>;
using Options = MZROptionsController::Options;

namespace {

const Options kSortOrders{{"relevance", "Relevance"}, {"price", "Price"}, {"date", "Newest"}};

// A key window whose root screen gets the sheets, a fresh shared navigation controller,
// the virtual clock.
class OptionsController : public ::testing::Test {
protected:
    void SetUp() override { previousHolder = Holder::replace(std::make_shared<MZROptionsNavigationControllerHolder>()); }
    void TearDown() override
    {
        window.reset();
        Holder::replace(previousHolder);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void openWindow(const QSizeF& size)
    {
        window.reset();
        window = std::make_unique<Window>(QRectF(QPointF(), size));
        root = new ViewController;
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        window->show();
    }
    void advance(double seconds)
    {
        home.clock().advance(seconds);
        testsupport::drainEvents();
    }
    int sheets() const
    {
        int count = 0;
        for (View* view : root->view()->subviews())
            count += view->tag() == kQVSemiModalSheetBackgroundTag;
        return count;
    }
    View* sheet() const { return root->view()->viewWithTag(kQVSemiModalSheetBackgroundTag); }
    static MZRSimpleOptionsTableViewController* shownSimpleList()
    {
        auto* navigation = MZROptionsNavigationControllerHolder::shared().navigationController(false);
        return navigation ? qobject_cast<MZRSimpleOptionsTableViewController*>(navigation->topViewController()) : nullptr;
    }
    void showSortOrders(qsizetype maxLines, bool multiple = false)
    {
        MZROptionsController::showSimpleOptions(
            kSortOrders, QStringLiteral("Sort by"), 1, maxLines, {"price"}, multiple, QMarginsF(0, 0, 0, -49),
            [this](const QSet<QString>& keys) { changes.append(keys); }, [this] { ++completions; });
    }

    InstalledTheme theme;
    testsupport::TemporaryHome home{true};
    std::shared_ptr<MZROptionsNavigationControllerHolder> previousHolder;
    std::unique_ptr<Window> window;
    ViewController* root = nullptr;
    QList<QSet<QString>> changes;
    int completions = 0;
};

// Rows of 44, 20 below them and the 44-point bar; landscape always makes room for 4 rows.
TEST_F(OptionsController, TheSheetIsMadeForMaxLinesInPortraitAndFourLinesInLandscape)
{
    const struct {
        QSizeF window;
        qsizetype maxLines;
        QRectF frame;
    } cases[] = {
        {QSizeF(375, 667), 7, QRectF(0, 295, 375, 372)},
        {QSizeF(375, 667), 3, QRectF(0, 471, 375, 196)},
        {QSizeF(667, 375), 7, QRectF(146, 135, 375, 240)},
        {QSizeF(1024, 768), 10, QRectF(128, 528, 768, 240)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxLines);
        openWindow(c.window);
        showSortOrders(c.maxLines);
        advance(0.25); // a frame past the end: the clock counts whole milliseconds
        ASSERT_NE(sheet(), nullptr);
        EXPECT_EQ(sheet()->frame(), c.frame);
        EXPECT_DOUBLE_EQ(root->view()->viewWithTag(kQVSemiModalOverlayTag)->alpha(), 0.3);
        auto* navigation = MZROptionsNavigationControllerHolder::shared().navigationController(false);
        EXPECT_NE(qobject_cast<MZROptionsNavigationBar*>(navigation->navigationBar()), nullptr);
        // The tab bar the caller takes off lies under the sheet: it takes no room from the list.
        EXPECT_EQ(shownSimpleList()->tableView()->contentInset(), QMarginsF(0, 0, 0, 20));
        EXPECT_EQ(shownSimpleList()->tableView()->scrollIndicatorInsets(), QMarginsF(0, 0, 0, 0));
    }
}

// A landscape sheet shows four rows: the rest, down to the reset row of a filter sheet, is
// reached by scrolling, with the callers' insets (minus the tab bar) as the lists pass them.
TEST_F(OptionsController, EveryRowOfALandscapeSheetScrollsIntoView)
{
    const struct {
        const char* name;
        QSizeF window;
        qsizetype groups;
    } cases[] = {
        {"phone, three filters", QSizeF(667, 375), 3},
        {"phone, six filters", QSizeF(667, 375), 6},
        {"phone portrait, three filters", QSizeF(375, 667), 3},
        {"tablet, eight filters", QSizeF(1024, 768), 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWindow(c.window);
        struct GrowingOptions : Options {
            using Options::assign;
        } groups;
        MZRComplexOptionsTableViewController::SubOptions values;
        MZRComplexOptionsTableViewController::SelectedOptions chosen;
        for (qsizetype group = 0; group < c.groups; ++group) {
            const QString key = QStringLiteral("filter%1").arg(group);
            groups.assign(key, QStringLiteral("Filter %1").arg(group));
            values.insert(key, Options{{"any", "Alle"}, {"a", "A"}});
            chosen.insert(key, QStringLiteral("any"));
        }
        MZRComplexOptionsTableViewController* list = MZROptionsController::showComplexOptions(
            groups, values, {}, QStringLiteral("Filtern nach"), 3, 7, chosen, QMarginsF(0, 0, 0, -49), {}, {});
        advance(0.25);
        ASSERT_NE(list, nullptr);
        platform::ui::TableView* table = list->tableView();
        table->setContentOffset(table->maximumContentOffset());
        testsupport::drainEvents();

        // What the sheet shows of the table, in the table's coordinates.
        const QPointF sheetTop = table->convertPointFromView(QPointF(), sheet());
        const QRectF shown = QRectF(sheetTop, sheet()->bounds().size()).intersected(table->bounds());
        const qsizetype rows = table->numberOfRowsInSection(0);
        const QRectF reset = table->rectForRowAtIndexPath(IndexPath::forRow(rows - 1, 0));
        EXPECT_TRUE(shown.contains(reset)) << "reset row ends at " << reset.bottom() << ", shown to " << shown.bottom();
        list->cancelPressed();
        advance(0.25);
    }
}

// The choice is reported at once; the sheet starts to close half a second later and the
// completion runs once it is gone.
TEST_F(OptionsController, ASingleChoiceCompletesAfterTheSheetIsGone)
{
    openWindow(QSizeF(375, 667));
    showSortOrders(7);
    advance(0.2);
    MZRSimpleOptionsTableViewController* list = shownSimpleList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isOpen());
    EXPECT_EQ(list->navigationItem()->title(), QStringLiteral("Sort by"));

    list->didSelectRowAtIndexPath(*list->tableView(), IndexPath::forRow(2, 0));
    EXPECT_EQ(changes, QList<QSet<QString>>{{"date"}});
    advance(0.5);
    EXPECT_EQ(sheets(), 1);
    EXPECT_EQ(completions, 0);
    advance(0.2);
    EXPECT_EQ(sheets(), 0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(list->isOpen());

    // The same shared controller shows the next sheet.
    auto* first = MZROptionsNavigationControllerHolder::shared().navigationController(false);
    showSortOrders(7, true);
    EXPECT_EQ(MZROptionsNavigationControllerHolder::shared().navigationController(false), first);
}

// A navigation sheet closed by a tap on the darkened screen still completes; a tap
// there reaches nothing behind it.
TEST_F(OptionsController, ATapOutsideTheSheetStillCompletes)
{
    openWindow(QSizeF(375, 667));
    QSet<QString> chosen;
    MZROptionsController::showNavigationOptions(
        kSortOrders, QStringLiteral("Categories"), {{"price", "(4)"}}, 1, 5, {}, nullptr,
        [&](const QSet<QString>& keys) { chosen = keys; }, [this] { ++completions; });
    advance(0.2);
    ASSERT_NE(shownSimpleList(), nullptr);
    EXPECT_TRUE(shownSimpleList()->navigationMode());
    EXPECT_EQ(shownSimpleList()->closeDelay(), 0);
    EXPECT_EQ(root->view()->hitTest(QPointF(50, 50)), root->view()->viewWithTag(kQVSemiModalOverlayTag));

    testsupport::tap(root->view()->viewWithTag(kQVSemiModalOverlayTag), QPointF(50, 50));
    advance(0.2);
    EXPECT_EQ(sheets(), 0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(chosen.isEmpty());
}

// A second sheet while one is open closes the first (its completion runs), then shows.
TEST_F(OptionsController, OneSheetAtATime)
{
    openWindow(QSizeF(375, 667));
    showSortOrders(7, true);
    advance(0.2);
    int secondCompletions = 0;
    MZROptionsController::showNavigationOptions(kSortOrders, QStringLiteral("Categories"), {}, 1, 5, {}, nullptr, {},
                                                [&] { ++secondCompletions; });
    int most = 0;
    for (int step = 0; step < 10; ++step) {
        advance(0.05);
        most = std::max(most, sheets());
    }
    EXPECT_EQ(most, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(sheets(), 1);
    ASSERT_NE(shownSimpleList(), nullptr);
    EXPECT_TRUE(shownSimpleList()->navigationMode());
    EXPECT_EQ(secondCompletions, 0);

    MZRSimpleOptionsTableViewController* second = shownSimpleList();
    EXPECT_TRUE(second->isOpen());
    second->cancelPressed();
    advance(0.25);
    EXPECT_EQ(sheets(), 0);
    EXPECT_EQ(secondCompletions, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(second->isOpen());
}

// The next sheet opened from a sheet's completion, or asked for while a tap on the
// darkened screen slides the first one out: it shows once the first is gone, and
// completes and is marked closed like any other.
TEST_F(OptionsController, ASheetAfterASheetClosesLikeAnyOther)
{
    for (const bool fromCompletion : {true, false}) {
        SCOPED_TRACE(fromCompletion ? "from the completion" : "during the slide-out");
        openWindow(QSizeF(375, 667));
        completions = 0;
        int secondCompletions = 0;
        const auto showSecond = [&] {
            MZROptionsController::showNavigationOptions(kSortOrders, QStringLiteral("Categories"), {}, 1, 5, {},
                                                        nullptr, {}, [&] { ++secondCompletions; });
        };
        MZROptionsController::showSimpleOptions(kSortOrders, QStringLiteral("Sort by"), 1, 7, {"price"}, true, {}, {},
                                                [&] {
                                                    ++completions;
                                                    if (fromCompletion)
                                                        showSecond();
                                                });
        advance(0.2);
        // The first sheet's list may be freed once it has slid out.
        QPointer<MZRSimpleOptionsTableViewController> first = shownSimpleList();
        ASSERT_NE(first.data(), nullptr);
        testsupport::tap(root->view()->viewWithTag(kQVSemiModalOverlayTag), QPointF(50, 50));
        advance(0.1);
        ASSERT_EQ(sheets(), 1) << "sliding out";
        if (!fromCompletion)
            showSecond();
        advance(0.5);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(!first || !first->isOpen());
        MZRSimpleOptionsTableViewController* second = shownSimpleList();
        ASSERT_NE(second, nullptr);
        ASSERT_NE(second, first.data());
        EXPECT_TRUE(second->navigationMode());
        EXPECT_EQ(sheets(), 1);
        EXPECT_TRUE(second->isOpen());

        second->cancelPressed();
        advance(0.25);
        EXPECT_EQ(sheets(), 0);
        EXPECT_EQ(secondCompletions, 1);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(second->isOpen());
    }
}

// A list waiting for the open sheet to close goes with it when that sheet's screen goes
// first.
TEST_F(OptionsController, AListWaitingForASheetThatNeverClosesIsFreed)
{
    openWindow(QSizeF(375, 667));
    showSortOrders(7, true);
    advance(0.2);
    QPointer<MZRSimpleOptionsTableViewController> waiting =
        new MZRSimpleOptionsTableViewController(kSortOrders, {}, {}, 1, 5);
    MZROptionsController::closeModalViewAndOpenNew(waiting, {});
    window.reset();
    advance(0.5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(waiting.isNull());
    delete waiting.data();
}

TEST_F(OptionsController, TheTwoLevelSheetHandsBackItsList)
{
    openWindow(QSizeF(375, 667));
    MZRComplexOptionsTableViewController* list = MZROptionsController::showComplexOptions(
        {{"format", "Format"}}, {{"format", {{"any", "Any"}, {"ebook", "eBook"}}}}, {}, QStringLiteral("Filter"), 1, 3,
        {{"format", "any"}}, {}, {}, [this] { ++completions; });
    advance(0.2);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(MZROptionsNavigationControllerHolder::shared().navigationController(false)->topViewController(), list);
    EXPECT_EQ(sheet()->frame().height(), 3 * 44 + 20 + 44);
    list->cancelPressed();
    advance(0.2);
    EXPECT_EQ(completions, 1);
}

} // namespace

namespace {

// In the app the root screen is the tab bar: the sheet covers the bar too.
TEST_F(OptionsController, TheSheetCoversTheTabBarOfTheRootScreen)
{
    window = std::make_unique<Window>(QRectF(0, 0, 375, 667));
    auto* tabs = new platform::ui::TabBarController;
    tabs->setViewControllers({new ViewController, new ViewController});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    window->show();
    root = tabs;
    showSortOrders(4);
    advance(0.25);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->frame(), QRectF(0, 667 - 240, 375, 240));
    EXPECT_EQ(tabs->view()->subviews().last(), sheet()) << "in front of the tab bar";
    View* touched = tabs->view()->hitTest(QPointF(30, 640));
    ASSERT_NE(touched, nullptr);
    EXPECT_TRUE(touched->isDescendantOfView(sheet())) << "a touch where the tab bar is reaches the sheet";
    shownSimpleList()->cancelPressed();
    advance(0.25);
    EXPECT_EQ(sheets(), 0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tabs->selectedIndex(), 0);
}

} // namespace
