/*
 * Builds the screen from a paging tab controller with two pages and keeps the two button titles in
 * step with the selected page and the wish list's count. viewDidLoad makes the pages and picks the
 * first one; each appearance then applies a requested tab and subscribes to the count, and each
 * disappearance ends that subscription. A new count and a new selection both end in
 * updateTabTitles, which rebuilds both titles from the selected index and the stored number. The
 * pager is held by a weak pointer and is null until the view is loaded, so methods that can run
 * earlier check it.
 */
#include "MZRMyListsViewController.h"

#include "MZRMyListsViewController_iPad.h"

#include "GVKPagingTabBar.h"
#include "GVKPagingTabViewController.h"
#include "GVKTheming.h"
#include "MZRArticleList.h"
#include "MZRHistoryViewController.h"
#include "MZRScreenRegistry.h"
#include "MZRUtils.h"
#include "MZRWishlistViewController.h"

#include "foundation/LocalizedStrings.h"
#include "ui/AttributedString.h"
#include "ui/Image.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"
#include "ui/ViewLayout.h"

using platform::ui::ViewController;

MZRMyListsViewController::MZRMyListsViewController(QObject* parent) : MZRBaseViewController(parent) {}

// The screen can be destroyed while it is still shown, so the count's connection is ended here as
// well as in viewDidDisappear.
MZRMyListsViewController::~MZRMyListsViewController() { QObject::disconnect(m_wishlistCount); }

void MZRMyListsViewController::registerTabScreens()
{
    MZRScreenRegistry::registerClass(QStringLiteral("MZRMyListsViewController"), [] { return new MZRMyListsViewController; });
    MZRScreenRegistry::registerClass(QStringLiteral("MZRMyListsViewController_iPad"),
                                     [] { return new MZRMyListsViewController_iPad; });
}

QList<ViewController*> MZRMyListsViewController::shownChildViewControllers() const
{
    // Null until viewDidLoad has run; until then the screen reports no children.
    if (m_pagingTabViewController)
        return {m_pagingTabViewController.data()};
    return {};
}

void MZRMyListsViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    m_pagingTabViewController = new GVKPagingTabViewController;
    addChildViewController(m_pagingTabViewController);
    platform::ui::View* pages = m_pagingTabViewController->view();
    pages->setFrame(view()->frame());
    view()->addSubview(pages);
    platform::ui::pinToSuperviewEdges(*pages);

    auto* history = new MZRHistoryViewController;
    history->tabBarItem()->setTitle(platform::localizedString(QStringLiteral("history_title")));
    history->tabBarItem()->setImage(platform::ui::Image::imageNamed(QStringLiteral("mylist_verlauf")));
    m_historyViewController = history;

    // Gets no plain title, unlike the history: updateTabTitles gives this button an attributed
    // title in every state.
    auto* wishlist = new MZRWishlistViewController;
    wishlist->tabBarItem()->setImage(platform::ui::Image::imageNamed(QStringLiteral("mylist_merkzettel")));
    m_wishlistViewController = wishlist;

    // The order must match kHistoryPage = 0 and kWishlistPage = 1, as selection and titles address
    // the pages by these indexes.
    m_pagingTabViewController->setViewControllers({history, wishlist});

    GVKPagingTabBar* bar = m_pagingTabViewController->tabBar();
    bar->setBackgroundColor(gvk_colorWithName(QStringLiteral("CSf5")));
    bar->setTintColor(gvk_colorWithName(QStringLiteral("CP")));
    bar->setSeparatorColor(gvk_colorWithName(QStringLiteral("CL3")));
    bar->setSelectionIndicatorColor(gvk_colorWithName(QStringLiteral("CL3")));
    bar->setSelectionIndicatorHeight(5.0);
    bar->setButtonFont(gvk_fontWithName(QStringLiteral("FB3")));
    bar->setHorizontalButtonPadding(MZRUtils::isDeviceiPad() ? 30.0 : 15.0);

    // One stored article is enough to open on the wish list. A tab requested through setInitialTab
    // still wins, because viewWillAppear selects it later.
    m_pagingTabViewController->setSelectedIndex(MZRArticleList::defaultWishlist().contentCount() > 0 ? kWishlistPage
                                                                                                      : kHistoryPage);
    // Connected after the selection above, so that change does not reach the lambda; the direct
    // call sets the first titles.
    connect(m_pagingTabViewController, &GVKPagingTabViewController::selectedIndexChanged, this, [this] { updateTabTitles(); });
    updateTabTitles();
}

// On a screen that is not visible the value just waits for viewWillAppear. isViewLoaded() is asked
// first, so view() is not called before there is a view.
void MZRMyListsViewController::setInitialTab(const QString& initialTab)
{
    m_initialTab = initialTab;
    if (isViewLoaded() && view()->isVisible())
        selectInitialTab();
}

void MZRMyListsViewController::selectInitialTab()
{
    // Without a pager the request stays stored for a later appearance instead of being lost.
    if (m_initialTab.isNull() || !m_pagingTabViewController)
        return;
    m_pagingTabViewController->setSelectedIndex(m_initialTab == kWishlistTab ? kWishlistPage : kHistoryPage);
    // Cleared once used; otherwise each later appearance would throw the user back to this page.
    m_initialTab = QString();
}

void MZRMyListsViewController::viewWillAppear(bool animated)
{
    MZRBaseViewController::viewWillAppear(animated);
    selectInitialTab();
    // An appearance may follow another without a disappearance between them. Overwriting the
    // handle would then leave the older subscription running with nothing left to end it.
    QObject::disconnect(m_wishlistCount);
    // The count is unsigned and the title takes a signed number: a value above INT64_MAX would
    // turn negative and hide the number, so it is capped first.
    m_wishlistCount = MZRArticleList::defaultWishlist().observeContentCount(
        this, [this](quint64 count) { updateWishlistTabTitleWithNumber(qint64(qMin<quint64>(count, quint64(INT64_MAX)))); });
}

void MZRMyListsViewController::viewDidDisappear(bool animated)
{
    MZRBaseViewController::viewDidDisappear(animated);
    QObject::disconnect(m_wishlistCount);
}

void MZRMyListsViewController::updateWishlistTabTitleWithNumber(qint64 number)
{
    // Stored, so that a later change of page can rebuild the title with the same number.
    m_wishlistNumber = number;
    updateTabTitles();
}

void MZRMyListsViewController::updateTabTitles()
{
    // A number that comes before the view is loaded is not lost: viewDidLoad calls this method
    // again and reads the stored value.
    if (!m_pagingTabViewController)
        return;
    const unsigned selected = m_pagingTabViewController->selectedIndex();
    // With the wish list selected (1), font(1) gives "FB4" and font(0) gives "FB3".
    const auto font = [selected](unsigned page) {
        return QVariantMap{{platform::ui::kFontAttributeName,
                            QVariant::fromValue(gvk_fontWithName(QLatin1String(page == selected ? "FB4" : "FB3")))}};
    };
    GVKPagingTabBar* bar = m_pagingTabViewController->tabBar();
    // An empty attributed title gives the button its plain title back.
    bar->setAttributedTitleForTabButtonAtIndex(
        selected == kHistoryPage
            ? platform::ui::AttributedString(platform::localizedString(QStringLiteral("history_title")), font(kHistoryPage))
            : platform::ui::AttributedString(),
        kHistoryPage);
    platform::ui::AttributedString title(platform::localizedString(QStringLiteral("wishlist_title")), font(kWishlistPage));
    // A count of 3 appends " (3)" in its own font; 0 leaves the title alone.
    if (m_wishlistNumber > 0)
        title.append(QStringLiteral(" (%1)").arg(m_wishlistNumber),
                     {{platform::ui::kFontAttributeName, QVariant::fromValue(gvk_fontWithName(QStringLiteral("FB5")))}});
    bar->setAttributedTitleForTabButtonAtIndex(title, kWishlistPage);
}
