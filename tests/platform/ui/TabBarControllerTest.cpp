/*
 * Checks a tab bar controller whose tabs outnumber the places on its bar: the bar's last place
 * becomes "More" and the rest move to a list. An overflow tab's screens are lent to the More stack
 * while it is selected and return to the tab afterwards. The fixture records each selection change
 * from the signal and each delegate call, which lets tests tell a user's taps from code. Further
 * tests cover rearranging, badges, scrolling and lazily decoded pictures. Many lookups need a
 * layout first, because they reach for buttons and rows that are tapped.
 */
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/Device.h"
#include "ui/BarButton.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/MoreListViewController.h"
#include "ui/ScrollView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/TabBar.h"
#include "ui/TabBarButton.h"
#include "ui/TabBarController.h"
#include "ui/TabBarControllerDelegate.h"
#include "ui/TabBarCustomizeView.h"
#include "ui/TabBarItem.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QListWidget>
#include <QPainter>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

using namespace platform::ui;
using platform::Device;

namespace {

// Draws a rounded square of 60 pixels that counts as 30 points at scale 2. AlwaysOriginal keeps
// its own colour where the bar would otherwise apply a tint.
Image icon(const QColor& color)
{
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(8, 8, 44, 44), 10, 10);
    // The painter has to finish before the image is handed on, since an image must not be painted
    // on while it is being copied.
    painter.end();
    return Image(image, 2.0, Image::RenderingMode::AlwaysOriginal);
}

// Tab i is a navigation stack whose root screen is titled "Tab i".
QList<ViewController*> navigationTabs(int count)
{
    QList<ViewController*> tabs;
    for (int i = 0; i < count; ++i) {
        auto* root = new ViewController;
        root->setTitle(QStringLiteral("Tab %1").arg(i));
        auto* tab = new NavigationController(root);
        tab->tabBarItem()->setTitle(root->title());
        // Hues lie 30 degrees apart, so twelve tabs get twelve different colours; a thirteenth
        // would repeat the first.
        tab->tabBarItem()->setImage(icon(QColor::fromHsv(i * 30 % 360, 160, 220)));
        tabs.append(tab);
    }
    return tabs;
}

// The index must be in range, as at() does not check it in release builds. The result is null for
// a tab that is no navigation stack.
NavigationController* navigationAt(TabBarController& tabs, int index)
{
    return qobject_cast<NavigationController*>(tabs.viewControllers().at(index));
}

using testsupport::IdiomScope;

// Remembers what it is told, as "<call> <titles…> <changed>".
class RecordingDelegate : public TabBarControllerDelegate {
public:
    static QString titles(const QList<ViewController*>& controllers)
    {
        // Cuts "Tab " from each title, so an order of tabs reads as numbers: "Tab 0", "Tab 9" and
        // "Tab 2" become "0,9,2".
        QStringList titles;
        for (ViewController* controller : controllers)
            titles << controller->tabBarItem()->title().remove(QStringLiteral("Tab "));
        return titles.join(QLatin1Char(','));
    }
    void didSelectViewController(TabBarController&, ViewController* controller) override
    {
        calls << "select " + controller->tabBarItem()->title();
    }
    void willBeginCustomizingViewControllers(TabBarController&, const QList<ViewController*>& controllers) override
    {
        calls << "willBegin " + titles(controllers);
    }
    void willEndCustomizingViewControllers(TabBarController&, const QList<ViewController*>& controllers,
                                           bool changed) override
    {
        calls << "willEnd " + titles(controllers) + (changed ? " changed" : " same");
    }
    void didEndCustomizingViewControllers(TabBarController&, const QList<ViewController*>& controllers,
                                          bool changed) override
    {
        calls << "didEnd " + titles(controllers) + (changed ? " changed" : " same");
    }
    QStringList calls;
};

// Keeps the first tab in its place, as the app keeps its home tab.
class FixedFirstTab : public TabBarController {
public:
    void setCustomizableViewControllers(const QList<ViewController*>& controllers) override
    {
        // Keeps the whole list as it was offered, before the first tab is taken out, so a test can
        // compare both. With an empty list mid(1) is empty too.
        offered = controllers;
        TabBarController::setCustomizableViewControllers(controllers.mid(1));
    }
    QList<ViewController*> offered;
};

// Holds twelve tabs on a phone: tabs 0 to 3 have buttons of their own, More takes the fifth place
// and tabs 4 to 11 are in its list. The controller keeps its first tab fixed.
class Tabs : public ::testing::Test {
protected:
    void SetUp() override
    {
        tabs.setDelegate(&delegate);
        QObject::connect(&tabs, &TabBarController::selectedViewControllerChanged,
                         [this](ViewController* previous, ViewController* current) {
                             // QPointers turn null when a controller is deleted, so an old entry
                             // cannot point at a tab that has since been replaced.
                             changes << qMakePair(QPointer<ViewController>(previous), QPointer<ViewController>(current));
                         });
        tabs.setViewControllers(navigationTabs(12));
        tabs.view()->layoutIfNeeded();
        // Setting the tabs selects the first one. That change is dropped, so the tests count from
        // a settled state.
        changes.clear();
    }

    // Taps the button that stands for an item, as a user would. The ASSERT inside leaves only this
    // helper, so a missing button marks the test as failed but the test itself runs on.
    void tapItem(TabBarItem* item)
    {
        // The bar may have changed since the last layout, and the tap needs a button in its final
        // place.
        tabs.view()->layoutIfNeeded();
        TabBarButton* button = tabs.tabBar()->buttonForItem(item);
        ASSERT_NE(button, nullptr);
        testsupport::tap(button);
    }
    MoreListViewController* moreList()
    {
        // The list is the bottom of the More stack. Taking the first screen and not the top one
        // finds it even while a tab's screens lie above it.
        return qobject_cast<MoreListViewController*>(tabs.moreNavigationController()->viewControllers().value(0));
    }

    // Declared first, so the phone idiom holds before the controller is built and until after it
    // is destroyed. The delegate also stands before the controller and so outlives it.
    IdiomScope phone{Device::Idiom::Phone};
    RecordingDelegate delegate;
    FixedFirstTab tabs;
    QList<QPair<QPointer<ViewController>, QPointer<ViewController>>> changes;
};

// A phone's tab bar of twelve tabs in a window of `size`, its More list shown.
struct ShownMoreList {
    // The window has its root and is visible before the tabs are set, and More is selected last.
    // The list is looked up after the layout, when its rows are in place.
    explicit ShownMoreList(const QSizeF& size) : window(QRectF(QPointF(), size))
    {
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        tabs->setViewControllers(navigationTabs(12));
        tabs->setSelectedViewController(tabs->moreNavigationController());
        window.layoutIfNeeded();
        list = qobject_cast<MoreListViewController*>(tabs->moreNavigationController()->viewControllers().value(0));
    }
    // As the first member, the idiom is set before the window and the controller exist and is
    // restored after they are gone.
    IdiomScope phone{Device::Idiom::Phone};
    Window window;
    TabBarController* tabs = new TabBarController;
    MoreListViewController* list = nullptr;
};

// The tab bar sets its tabs several times while the app starts, behind a More list nobody
// sees: the list makes its rows when it is about to show, and at once while it shows.
TEST(MoreList, MakesItsRowsWhenItShowsAndAtOnceWhileItShows)
{
    IdiomScope phone{Device::Idiom::Phone};
    Window window(QRectF(0, 0, 375, 667));
    auto* tabs = new TabBarController;
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    tabs->setViewControllers(navigationTabs(12));
    // The second set replaces the first while the list is still out of sight. Rows made for the
    // first twelve tabs would show up in the check below.
    tabs->setViewControllers(navigationTabs(9));
    auto* list = qobject_cast<MoreListViewController*>(tabs->moreNavigationController()->viewControllers().value(0));
    ASSERT_TRUE(list);
    // Reads the titles off the rows on screen. Rows are the buttons in the list's view; empty
    // labels and the "›" at a row's end are passed over, which leaves the title.
    const auto rowTitles = [list] {
        QStringList titles;
        for (View* subview : list->view()->subviews())
            if (qobject_cast<Button*>(subview))
                for (Label* label : subview->findChildren<Label*>())
                    if (!label->text().isEmpty() && label->text() != QStringLiteral("›"))
                        titles << label->text();
        return titles;
    };
    // Gives the titles the rows ought to have, in order, from the controllers the list was handed.
    const auto overflowTitles = [list] {
        QStringList titles;
        for (ViewController* controller : list->viewControllers())
            titles << controller->tabBarItem()->title();
        return titles;
    };
    EXPECT_TRUE(rowTitles().isEmpty()) << "nobody sees the list";

    tabs->setSelectedViewController(tabs->moreNavigationController());
    window.layoutIfNeeded();
    // The bar keeps four of the nine tabs beside More, which leaves five for the list.
    ASSERT_EQ(list->viewControllers().size(), 5);
    EXPECT_EQ(rowTitles(), overflowTitles());

    tabs->setViewControllers(navigationTabs(12));
    tabs->setSelectedViewController(tabs->moreNavigationController());
    window.layoutIfNeeded();
    // The list was on screen when the twelve tabs came: 12 - 4 = 8 rows must have replaced the
    // five.
    ASSERT_EQ(list->viewControllers().size(), 8);
    EXPECT_EQ(rowTitles(), overflowTitles());
}

// A tab's badge (the cart's count) shows on its row as on the bar, and follows it while the
// list shows.
TEST(MoreList, RowsShowAndFollowTheirTabsBadges)
{
    ShownMoreList shown(QSizeF(375, 667));
    MoreListViewController* list = shown.list;
    ASSERT_TRUE(list);
    // The second tab in the list, whose row the lambda below looks for by position.
    TabBarItem* item = list->viewControllers().value(1)->tabBarItem();
    // The second row is the one whose top lies one row height down. Of its labels the hidden ones,
    // the title and the "›" are left out, so what remains is the badge, or nothing when it is
    // hidden.
    const auto badgeOfSecondRow = [list, item] {
        QStringList shown;
        for (View* subview : list->view()->subviews())
            if (auto* row = qobject_cast<Button*>(subview); row && row->frame().top() == MoreListViewController::kRowHeight)
                for (Label* label : row->findChildren<Label*>())
                    if (!label->isHidden() && label->text() != item->title() && label->text() != QStringLiteral("›"))
                        shown << label->text();
        return shown;
    };
    EXPECT_TRUE(badgeOfSecondRow().isEmpty());
    // Goes from no badge to one digit, to two, and back to none; the null string at the end must
    // hide the label again.
    for (const QString& value : {QStringLiteral("3"), QStringLiteral("12"), QString()}) {
        item->setBadgeValue(value);
        // Lets queued events run before the row is read, so an update that takes that way counts
        // as well.
        testsupport::drainEvents();
        EXPECT_EQ(badgeOfSecondRow(), value.isEmpty() ? QStringList() : QStringList{value}) << value.toStdString();
    }
}

// Rows past a short window (a phone turned to landscape) are in reach: the list scrolls.
TEST(MoreList, EveryRowCanBeReachedWhateverTheWindowsHeight)
{
    // The same phone upright and on its side. Eight rows are the same height in both, only the
    // visible part differs.
    for (const QSizeF size : {QSizeF(375, 667), QSizeF(667, 375)}) {
        SCOPED_TRACE(size.height());
        ShownMoreList shown(size);
        MoreListViewController* list = shown.list;
        ASSERT_TRUE(list);
        // The list's view is itself the scroll view, so its offsets and content size can be read
        // directly.
        auto* rows = qobject_cast<ScrollView*>(list->view());
        ASSERT_TRUE(rows);
        const double height = list->viewControllers().size() * MoreListViewController::kRowHeight;
        EXPECT_EQ(rows->contentSize().height(), height);
        // Shorter than its rows in landscape: it scrolls as far as its last row's end.
        const double visible = rows->bounds().height() - rows->contentInset().top() - rows->contentInset().bottom();
        // The rows are expected to fit in the upright window and not in the wide one, so this
        // check also makes sure that both cases of the next one occur.
        EXPECT_EQ(visible < height, size.height() < size.width());
        // A range between the smallest and largest offset means that the view can scroll. It must
        // exist exactly when the rows are taller than the visible part.
        EXPECT_EQ(rows->maximumContentOffset().y() > rows->minimumContentOffset().y(), visible < height)
            << "it scrolls when its rows do not fit";
    }
}

TEST(TabBarOverflow, TheBarShowsAsManyTabsAsTheDeviceAllows)
{
    // "buttons" counts all places on the bar, with More among them when "more" is set. The limit
    // is 5 on the phone and 8 on the pad, and each is tried at the limit and beyond it.
    const struct {
        Device::Idiom idiom;
        int tabs;
        int buttons;
        bool more;
    } cases[] = {
        {Device::Idiom::Phone, 12, 5, true},
        {Device::Idiom::Phone, 5, 5, false},
        {Device::Idiom::Phone, 6, 5, true},
        {Device::Idiom::Pad, 12, 8, true},
        {Device::Idiom::Pad, 8, 8, false},
    };
    for (const auto& c : cases) {
        IdiomScope idiom(c.idiom);
        TabBarController tabs;
        tabs.setViewControllers(navigationTabs(c.tabs));
        const QList<TabBarItem*> items = tabs.tabBar()->items();
        const std::string name = (c.idiom == Device::Idiom::Pad ? "pad " : "phone ") + std::to_string(c.tabs);
        ASSERT_EQ(items.size(), c.buttons) << name;
        // More takes the last place only when the tabs do not fit; with exactly as many tabs as
        // places, the last button is a real tab.
        EXPECT_EQ(items.last() == tabs.moreNavigationController()->tabBarItem(), c.more) << name;
        EXPECT_EQ(tabs.viewControllers().size(), c.tabs) << "the More stack is not a tab: " << name;
        // The last button is left out when it is More, as it has no counterpart among the tabs.
        // For twelve tabs on a phone this compares the first four.
        for (int i = 0; i < c.buttons - (c.more ? 1 : 0); ++i)
            EXPECT_EQ(items.at(i), tabs.viewControllers().at(i)->tabBarItem()) << name;
        auto* list = qobject_cast<MoreListViewController*>(tabs.moreNavigationController()->topViewController());
        ASSERT_NE(list, nullptr);
        // More uses up a place itself, so the list starts one tab before the limit. Six tabs on a
        // phone leave two in the list, not one: mid(4) holds tabs 4 and 5.
        EXPECT_EQ(list->viewControllers(), c.more ? tabs.viewControllers().mid(c.buttons - 1) : QList<ViewController*>())
            << name;
    }
    // Even a controller without tabs has a More stack with its title.
    EXPECT_EQ(TabBarController().moreNavigationController()->tabBarItem()->title(), "Mehr");
}

TEST_F(Tabs, AnOverflowTabLendsItsStackToTheMoreListUntilTheListShowsAgain)
{
    // Tab 6 is past the four tabs with buttons, so selecting it shows it through More.
    NavigationController* tab = navigationAt(tabs, 6);
    ViewController* root = tab->topViewController();
    // A QPointer, since the test later checks that this screen has been deleted.
    QPointer<ViewController> detail = new ViewController;
    tab->pushViewController(detail, false);
    NavigationController* more = tabs.moreNavigationController();

    tabs.setSelectedViewController(tab);
    EXPECT_TRUE(tab->viewControllers().isEmpty()) << "the tab holds no screens while shown in More";
    // The tab's screens are put on top of the list in their old order, so going back from the
    // tab's root leads to the list.
    EXPECT_EQ(more->viewControllers(), (QList<ViewController*>{moreList(), root, detail}));
    EXPECT_EQ(tabs.selectedViewController(), tab);
    // The selection still names the tab, though the bar marks More and the More stack's view is
    // the one on screen.
    EXPECT_EQ(tabs.selectedIndex(), 6);
    EXPECT_EQ(tabs.tabBar()->selectedItem(), more->tabBarItem());
    EXPECT_EQ(more->view()->superview(), tabs.view());
    EXPECT_EQ(detail->navigationController(), more);
    EXPECT_EQ(detail->tabBarController(), &tabs);

    // A screen pushed onto the tab while it shows in More lands there too.
    QPointer<ViewController> pushed = new ViewController;
    tab->pushViewController(pushed, false);
    EXPECT_EQ(more->viewControllers(), (QList<ViewController*>{moreList(), root, detail, pushed}));
    EXPECT_TRUE(tab->viewControllers().isEmpty());
    // Popping the tab to its root leaves that root in place within More and returns the two
    // screens above it, from the lower to the upper.
    EXPECT_EQ(tab->popToRootViewController(false), (QList<ViewController*>{detail, pushed})) << "to the tab's root, in More";

    // The pointer now watches a new screen, so that the next pop has something above the root to
    // clear away.
    tab->pushViewController(detail = new ViewController, false);
    // Popping More to its own root goes one step further than popping the tab: it uncovers the
    // list and so takes the tab's root off as well.
    EXPECT_EQ(more->popToRootViewController(false), (QList<ViewController*>{root, detail}));
    // Deletions may wait in the event queue, so the queue is run before the test asks what has
    // survived.
    testsupport::drainEvents();
    EXPECT_EQ(tab->viewControllers(), (QList<ViewController*>{root})) << "the root is home again, and alive";
    EXPECT_TRUE(detail.isNull()) << "what was pushed above it went with the list";
    EXPECT_EQ(more->viewControllers(), QList<ViewController*>{moreList()});
    EXPECT_EQ(tabs.selectedViewController(), more);
    // The More stack is no member of the tabs, so no index can name it.
    EXPECT_EQ(tabs.selectedIndex(), -1);

    // Chosen from the list, and back by the back button.
    more->view()->layoutIfNeeded();
    // The row leads to the same state as selecting the tab in code: its root lies on top of the
    // list.
    testsupport::tap(moreList()->rowForViewController(tab));
    EXPECT_EQ(more->viewControllers(), (QList<ViewController*>{moreList(), root}));
    // The back button belongs to the screen just pushed, so another layout is needed before it can
    // be tapped.
    more->view()->layoutIfNeeded();
    EXPECT_EQ(more->navigationBar()->backButton()->currentTitle(), "Mehr");
    testsupport::tap(more->navigationBar()->backButton());
    testsupport::drainEvents();
    EXPECT_EQ(tab->viewControllers(), QList<ViewController*>{root});

    // Another tab selected, or the tabs replaced: the stack goes home too.
    tabs.setSelectedViewController(tab);
    // Leaving More for a tab on the bar must bring the screens home as well, and here at once,
    // without events being run.
    tabs.setSelectedIndex(0);
    EXPECT_EQ(tab->viewControllers(), QList<ViewController*>{root});
    tabs.setSelectedViewController(tab);
    // The same tabs are set again while tab 6 is lent out. Its screens have to end up in More once
    // more, neither lost nor shown twice.
    tabs.setViewControllers(tabs.viewControllers());
    EXPECT_EQ(tabs.selectedViewController(), tab) << "still present, so still selected";
    EXPECT_TRUE(tab->viewControllers().isEmpty());
    EXPECT_EQ(more->viewControllers(), (QList<ViewController*>{moreList(), root})) << "and shown in More again";
}

TEST_F(Tabs, EverySelectionChangeIsSignalledAndOnlyTheUsersReachTheDelegate)
{
    ViewController* first = tabs.viewControllers().at(0);
    ViewController* second = tabs.viewControllers().at(1);
    // This is index 7, counted from 0, so its title is "Tab 7"; it stands in the More list.
    ViewController* seventh = tabs.viewControllers().at(7);
    NavigationController* more = tabs.moreNavigationController();

    // The first change comes from code: the signal reports it, the delegate must not.
    tabs.setSelectedIndex(1);
    tapItem(more->tabBarItem());
    more->view()->layoutIfNeeded();
    // Each tap on a row needs the list laid out first, with More already selected.
    testsupport::tap(moreList()->rowForViewController(seventh));
    tapItem(more->tabBarItem()); // back to the list
    tapItem(first->tabBarItem());
    tabs.setViewControllers(tabs.viewControllers().mid(1)); // the selected tab goes

    // Each change starts where the one before it ended. More appears as a selection of its own,
    // both on the way to tab 7 and on the way back.
    const QList<QPair<ViewController*, ViewController*>> expected{
        {first, second}, {second, more}, {more, seventh}, {seventh, more}, {more, first}, {first, second},
    };
    // Must hold before the loop, which reads both lists by the same index.
    ASSERT_EQ(changes.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(changes.at(i).first, expected.at(i).first) << i;
        EXPECT_EQ(changes.at(i).second, expected.at(i).second) << i;
    }
    // Six changes but four calls: the first selection and the removal of the selected tab came
    // from code.
    EXPECT_EQ(delegate.calls, (QStringList{"select Mehr", "select Tab 7", "select Mehr", "select Tab 0"}));
}

// A tap on the shown tab's button changes no selection, but the tab goes back to its
// first screen and both the signal and the delegate hear of the tap; code that selects the
// shown tab again does neither.
TEST_F(Tabs, ATapOnTheShownTabReturnsItToItsFirstScreenAndIsTold)
{
    NavigationController* second = navigationAt(tabs, 1);
    QList<QPointer<ViewController>> tappedAgain;
    QObject::connect(&tabs, &TabBarController::selectedViewControllerTappedAgain,
                     [&tappedAgain](ViewController* current) { tappedAgain << current; });
    tapItem(second->tabBarItem());
    second->pushViewController(new ViewController, false);
    second->pushViewController(new ViewController, false);
    // The tap that selected the tab is forgotten, so that only the second one is judged.
    changes.clear();
    delegate.calls.clear();

    // Selecting the shown tab from code leaves its three screens alone and is not told.
    tabs.setSelectedViewController(second);
    EXPECT_EQ(second->viewControllers().size(), 3);
    EXPECT_TRUE(tappedAgain.isEmpty());

    // The same tab, now tapped: the two pushed screens go and the root is left, without a change
    // of selection.
    tapItem(second->tabBarItem());
    EXPECT_EQ(second->viewControllers().size(), 1);
    EXPECT_EQ(tabs.selectedViewController(), second);
    EXPECT_TRUE(changes.isEmpty());
    ASSERT_EQ(tappedAgain.size(), 1);
    EXPECT_EQ(tappedAgain.first(), second);
    EXPECT_EQ(delegate.calls, QStringList{"select Tab 1"});
}

TEST_F(Tabs, ReplacingTheTabsOffersThemForCustomisingThroughTheVirtualSetter)
{
    QList<ViewController*> fresh = navigationTabs(3);
    QPointer<ViewController> dropped = tabs.viewControllers().at(2);
    QPointer<ViewController> kept = tabs.viewControllers().at(0);
    // One old tab stays among three new ones, to show that only the tabs left out are deleted and
    // that the selection stays with the one kept.
    fresh.prepend(kept);
    tabs.setViewControllers(fresh);
    // The override has been handed all four tabs, and the base class got them without the first.
    // That proves the controller goes through the virtual setter when its tabs are replaced.
    EXPECT_EQ(tabs.offered, fresh);
    EXPECT_EQ(tabs.customizableViewControllers(), fresh.mid(1));
    EXPECT_EQ(tabs.selectedViewController(), kept);

    testsupport::drainEvents();
    // Qt holds back deleteLater() until control returns to the right event loop, so a plain run of
    // the queue may not delete anything. Sending the DeferredDelete events by hand does it here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dropped.isNull()) << "a tab no longer present is deleted";
    EXPECT_FALSE(kept.isNull());
}

TEST_F(Tabs, RearrangingMovesOnlyCustomisableTabsAndTellsTheDelegate)
{
    NavigationController* more = tabs.moreNavigationController();
    more->view()->layoutIfNeeded();
    EXPECT_EQ(moreList()->rightBarButtonTitle(), "Bearbeiten");
    // The edit button in the More list's bar starts the rearranging, as it does for a user.
    testsupport::tap(more->navigationBar()->rightButton());
    ASSERT_TRUE(tabs.isCustomizing());
    ASSERT_NE(tabs.customizeView(), nullptr);

    tabs.moveCustomizableViewController(2, 0); // onto the fixed first tab: it stays first
    tabs.moveCustomizableViewController(0, 3); // the fixed tab does not move
    tabs.moveCustomizableViewController(9, 1); // from the More list onto the bar
    // Traced: moving 2 to 0 stops behind the fixed tab and gives 0,2,1,3 and so on; the second
    // call changes nothing; moving position 9, still tab 9, to 1 gives 0,9,2,1,3. The controller's
    // own order follows each move at once.
    EXPECT_EQ(RecordingDelegate::titles(tabs.viewControllers()), "0,9,2,1,3,4,5,6,7,8,10,11");
    EXPECT_NE(tabs.tabBar()->items().at(1), navigationAt(tabs, 9)->tabBarItem())
        << "the bar changes when customising ends";
    tabs.endCustomizingTabBar();

    EXPECT_FALSE(tabs.isCustomizing());
    EXPECT_EQ(tabs.customizeView(), nullptr);
    const QList<TabBarItem*> items = tabs.tabBar()->items();
    EXPECT_EQ(RecordingDelegate::titles(tabs.viewControllers().mid(0, 4)), "0,9,2,1");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(items.at(i), tabs.viewControllers().at(i)->tabBarItem());
    // Tabs pushed off the bar are now in the list: it starts with tab 3, at position 4.
    EXPECT_EQ(moreList()->viewControllers(), tabs.viewControllers().mid(4));

    tabs.beginCustomizingTabBar();
    // This move and the next cancel each other out. The delegate then hears "same", so the order
    // at the end is compared with the one at the start, whether or not anything moved in between.
    tabs.moveCustomizableViewController(1, 5);
    tabs.moveCustomizableViewController(5, 1);
    tabs.endCustomizingTabBar();
    EXPECT_EQ(delegate.calls, (QStringList{
                                  "willBegin 0,1,2,3,4,5,6,7,8,9,10,11",
                                  "willEnd 0,9,2,1,3,4,5,6,7,8,10,11 changed",
                                  "didEnd 0,9,2,1,3,4,5,6,7,8,10,11 changed",
                                  "willBegin 0,9,2,1,3,4,5,6,7,8,10,11",
                                  "willEnd 0,9,2,1,3,4,5,6,7,8,10,11 same",
                                  "didEnd 0,9,2,1,3,4,5,6,7,8,10,11 same",
                              }));

    TabBarController plain;
    plain.setViewControllers(navigationTabs(7));
    // Comes after the tabs are set, because setting them offers all of them for customising again.
    // Seven tabs overflow on a phone, so the list exists but has nothing to edit.
    plain.setCustomizableViewControllers({});
    EXPECT_TRUE(qobject_cast<MoreListViewController*>(plain.moreNavigationController()->topViewController())
                    ->rightBarButtonTitle()
                    .isEmpty())
        << "nothing to rearrange, nothing to edit";
}

TEST_F(Tabs, ARowDraggedInTheSheetMovesItsTab)
{
    tabs.beginCustomizingTabBar();
    QListWidget* list = tabs.customizeView()->listWidget();
    // The sheet shows all twelve tabs, those on the bar and those in the list alike.
    ASSERT_EQ(list->count(), 12);
    EXPECT_FALSE(list->item(0)->flags().testFlag(Qt::ItemIsDragEnabled)) << "the fixed tab cannot be dragged";
    EXPECT_TRUE(list->item(5)->flags().testFlag(Qt::ItemIsDragEnabled));

    // What a drop does to the list's model.
    ASSERT_TRUE(list->model()->moveRow(QModelIndex(), 5, QModelIndex(), 2));
    // moveRow() puts the row before its target, so tab 5 lands before tab 2: 0,1,5,2,3. The events
    // are run first, so that a move taken up through the queue counts too.
    testsupport::drainEvents();
    EXPECT_EQ(RecordingDelegate::titles(tabs.viewControllers()), "0,1,5,2,3,4,6,7,8,9,10,11");
    // The list is asked for again and not taken from the variable above, which would matter if the
    // sheet had made its list anew.
    EXPECT_EQ(tabs.customizeView()->listWidget()->item(2)->text(), "Tab 5");

    // The right button in the sheet's own bar ends the rearranging and reports the new order.
    testsupport::tap(tabs.customizeView()->navigationBar()->rightButton());
    EXPECT_FALSE(tabs.isCustomizing());
    EXPECT_EQ(delegate.calls.last(), "didEnd 0,1,5,2,3,4,6,7,8,9,10,11 changed");
}

TEST_F(Tabs, ButtonsFollowTheirItemsBadgesAndDisabledState)
{
    TabBarItem* item = tabs.viewControllers().at(1)->tabBarItem();
    TabBarButton* button = tabs.tabBar()->buttonForItem(item);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->badgeLabel()->isHidden());
    // The button is the one fetched before the change: it has to follow its item by itself, with
    // no new layout of the bar.
    item->setBadgeValue(QStringLiteral("3"));
    EXPECT_FALSE(button->badgeLabel()->isHidden());
    EXPECT_EQ(button->badgeLabel()->text(), "3");

    item->setEnabled(false);
    // The button is still found and tapped while disabled; what must be missing is its effect on
    // the selection and the delegate.
    tapItem(item);
    EXPECT_EQ(tabs.selectedIndex(), 0) << "a disabled item ignores taps";
    EXPECT_TRUE(delegate.calls.isEmpty());
    item->setEnabled(true);
    tapItem(item);
    EXPECT_EQ(tabs.selectedIndex(), 1);

    // A null string takes the badge away, so the label is hidden and not merely emptied.
    item->setBadgeValue(QString());
    EXPECT_TRUE(button->badgeLabel()->isHidden());

    EXPECT_EQ(button->accessibleName(), item->title()) << "without a label the title names the button";
    // From here on the label takes the place of the title as the button's name, and the hint
    // becomes its description.
    item->setAccessibilityLabel(QStringLiteral("Tab two"));
    item->setAccessibilityHint(QStringLiteral("Shows the second screen"));
    EXPECT_EQ(button->accessibleName(), "Tab two");
    EXPECT_EQ(button->accessibleDescription(), "Shows the second screen");

    // For a look by eye: a badge on the bar and the More list above it.
    item->setBadgeValue(QStringLiteral("12"));
    tabs.tabBar()->setAccessibilityIdentifier(QStringLiteral("sectionNavigation"));
    // The identifier ends up as the widget's object name, where Qt's own lookups can find it.
    EXPECT_EQ(tabs.tabBar()->objectName(), "sectionNavigation");
    tabs.setSelectedViewController(tabs.moreNavigationController());
    tabs.view()->layoutIfNeeded();
    // Only the success of the screenshot is checked; nothing compares the picture itself.
    EXPECT_TRUE(testsupport::screenshot(
        tabs.view(), testsupport::screenshotPath(QStringLiteral("tab-bar-more.png"))));
}

TEST(TabBarPictures, OnlyThePicturesTheBarShowsAreDecodedAndTheyDrawAsDecodedOnes)
{
    IdiomScope phone(Device::Idiom::Phone);
    // Declared before the bars, so the files are still there whenever a picture is read late; the
    // directory is removed with this object.
    QTemporaryDir dir;
    const auto file = [&dir](const QString& name, const QColor& color) {
        // Both bars use the same paths. The second one writes each file again with the same
        // pixels, so the pictures of the first, not read yet, are unaffected in what they show.
        const QString path = dir.filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(icon(color).qimage().save(path));
        return path;
    };
    // Tab i: icon i and selected icon i, from files; or the same pixels decoded beforehand.
    const auto bar = [&](bool fromFiles, QList<Image>& pictures) {
        auto* tabs = new TabBarController;
        QList<ViewController*> controllers = navigationTabs(2);
        for (int i = 0; i < 2; ++i) {
            for (const bool selected : {false, true}) {
                // Hues 0 and 60 for tab 0, 120 and 180 for tab 1: four different colours, so a
                // picture drawn in the wrong place or state changes the result.
                const QString path = file(QStringLiteral("%1%2").arg(i).arg(selected ? "s" : ""),
                                          QColor::fromHsv(i * 120 + (selected ? 60 : 0), 200, 200));
                // One way keeps the path and leaves the reading for later, the other reads the
                // pixels here. Scale and rendering mode are the same, so both bars ought to draw
                // alike.
                const Image picture = (fromFiles ? Image::imageWithContentsOfFile(path, 2.0) : Image(QImage(path), 2.0))
                                          .withRenderingMode(Image::RenderingMode::AlwaysOriginal);
                TabBarItem* item = controllers.at(i)->tabBarItem();
                selected ? item->setSelectedImage(picture) : item->setImage(picture);
                // The copy kept here has to share its decoded state with the one in the item, as
                // the checks below ask the copies what the bar has done.
                pictures.append(picture);
            }
        }
        tabs->setViewControllers(controllers);
        tabs->view()->layoutIfNeeded();
        // The caller owns the controller, which goes when the test ends.
        return std::unique_ptr<TabBarController>(tabs);
    };
    QList<Image> lazy;
    QList<Image> decoded;
    const std::unique_ptr<TabBarController> fromFiles = bar(true, lazy);
    const std::unique_ptr<TabBarController> beforehand = bar(false, decoded);
    for (const Image& picture : std::as_const(lazy))
        EXPECT_FALSE(picture.isDecoded()) << "nothing is decoded before the bar draws";

    // grab() draws the bar without showing it, and this drawing is what makes it decode. The
    // checks below therefore have to come after this line, and the loop above before it.
    EXPECT_EQ(fromFiles->tabBar()->grab().toImage(), beforehand->tabBar()->grab().toImage());
    // In order: tab 0, tab 0 selected (shown), tab 1 (shown), tab 1 selected.
    EXPECT_FALSE(lazy.at(0).isDecoded());
    // The first tab is selected from the start, so it draws its selected picture and never needs
    // the plain one. For tab 1 it is the other way round.
    EXPECT_TRUE(lazy.at(1).isDecoded());
    EXPECT_TRUE(lazy.at(2).isDecoded());
    EXPECT_FALSE(lazy.at(3).isDecoded());
}

} // namespace
