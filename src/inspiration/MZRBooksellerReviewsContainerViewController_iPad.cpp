/*
 * Builds the tablet screen from two children: the top booksellers in the side menu and the reviews
 * as content, both wired up in the constructor. The reviews controller gets the bookseller list
 * too, so the list has to exist first. After that, three inputs drive the screen: the pin button,
 * finished loads of the shared data source, and selections reported through the delegate.
 */
#include "MZRBooksellerReviewsContainerViewController_iPad.h"

#include "MZRBooksellerProfileViewController.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRShopArticleCollectionViewController.h"
#include "MZRSideMenuContainerView_iPad.h"

#include "foundation/NotificationCenter.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace {
constexpr double kSideListBottomInset = 48.0;
constexpr double kSideListHeaderHeight = 60.0;
// Bits of the loading state, not counts.
constexpr qulonglong kNoItems = 2;
constexpr qulonglong kFailed = 4;
} // namespace

MZRBooksellerReviewsContainerViewController_iPad::MZRBooksellerReviewsContainerViewController_iPad(
    std::shared_ptr<MZRBooksellerReviewsCollectionViewDataSource> dataSource, QObject* parent)
    : MZRSideMenuContainerViewController_iPad(parent), m_dataSource(std::move(dataSource))
{
    m_topBooksellers = new MZRTopBooksellersTableViewController;
    m_reviews = new MZRBooksellerReviewsViewController_iPad(m_dataSource);
    m_reviews->setTopBooksellersTableViewController(m_topBooksellers);
    setSideMenuViewController(m_topBooksellers);
    setContentViewController(m_reviews);
    // One object can have several addresses under multiple inheritance, and the sender is passed
    // as a bare address. The cast fixes which base's address is used, so changing it can stop the
    // notifications from matching.
    if (m_dataSource)
        platform::NotificationCenter::defaultCenter().addObserver(
            this, MZRLoadMoreFinishedNotification,
            [this](const platform::Notification& notification) { loadMoreFinished(notification); },
            static_cast<const void*>(static_cast<MZRFetchMoreArrayCollectionViewDataSource*>(m_dataSource.get())));
}

MZRBooksellerReviewsContainerViewController_iPad::~MZRBooksellerReviewsContainerViewController_iPad()
{
    // The registered handler captures this, so it must not outlive the container.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The list may already be gone, which the QPointer shows as null, or may have another delegate
    // by now, which must stay.
    if (m_topBooksellers && m_topBooksellers->delegate() == this)
        m_topBooksellers->setDelegate(nullptr);
}

void MZRBooksellerReviewsContainerViewController_iPad::viewDidLoad()
{
    MZRSideMenuContainerViewController_iPad::viewDidLoad();
    platform::ui::TableView* table = m_topBooksellers->tableView();
    table->setContentInset(QMarginsF(0, 0, 0, kSideListBottomInset));
    table->setScrollIndicatorInsets(QMarginsF(0, 0, 0, kSideListBottomInset));
    m_topBooksellers->setupTableHeaderViewWithHeight(kSideListHeaderHeight);
    m_topBooksellers->setDelegate(this);
    if (platform::ui::Button* pin = m_topBooksellers->pinButton())
        pin->addTarget(this, [this, pin] { pinButtonPressed(pin); });
}

void MZRBooksellerReviewsContainerViewController_iPad::viewWillAppear(bool animated)
{
    MZRSideMenuContainerViewController_iPad::viewWillAppear(animated);
    if (!isSideMenuPinned())
        contentView()->setOptionSliderViewHidden(true, false);
}

void MZRBooksellerReviewsContainerViewController_iPad::pinButtonPressed(platform::ui::Button* button)
{
    if (!button)
        return;
    // A panel sliding out refuses a pin: the button shows the panel as it is.
    setSideMenuPinned(!button->isSelected());
    // Read back from the container, not from the value asked for, so a refused pin leaves the
    // button unselected.
    button->setSelected(isSideMenuPinned());
    if (m_reviews)
        m_reviews->articleCollectionViewController()->invalidateLayout();
}

void MZRBooksellerReviewsContainerViewController_iPad::loadMoreFinished(const platform::Notification& notification)
{
    // A missing state reads as 0. The panel is disabled only with both bits set: 6 disables it,
    // while 2 or 4 alone enables it. Every finished load decides anew.
    const qulonglong state = notification.userInfo.value(MZRNotificationDataLoadingStateKey).toULongLong();
    setSliderPanelDisabled((state & kNoItems) && (state & kFailed));
}

void MZRBooksellerReviewsContainerViewController_iPad::didSelectBookseller(MZRTopBooksellersTableViewController&,
                                                                           const std::shared_ptr<MZRReviewer>& bookseller)
{
    // Without a navigation controller there is no stack to show the profile on, and the selection
    // is dropped.
    if (platform::ui::NavigationController* navigation = navigationController())
        MZRBooksellerProfileViewController::showBooksellerProfileForBookseller(bookseller, *navigation);
}
