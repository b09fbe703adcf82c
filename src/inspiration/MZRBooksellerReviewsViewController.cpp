/*
 * Shows the reviews of one data source in a list whose controller depends on the device. The data
 * source is prepared in the constructor, the list controller comes from the factory method, and
 * viewDidLoad resets the content and starts listening for portrait taps. Such a tap arrives as a
 * notification carrying the reviewer, whose profile is then shown through this screen's navigation
 * controller.
 */
#include "MZRBooksellerReviewsViewController.h"

#include "MZRBooksellerCollectionViewCell.h"
#include "MZRBooksellerProfileViewController.h"
#include "MZRBooksellerReviewsCollectionViewController_iPad.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRReviewer.h"
#include "MZRShopArticleDisplayView.h"
#include "MZRUtils.h"

#include "foundation/NotificationCenter.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/CollectionView.h"
#include "ui/NavigationController.h"

MZRBooksellerReviewsViewController::MZRBooksellerReviewsViewController(
    std::shared_ptr<MZRBooksellerReviewsCollectionViewDataSource> dataSource, QObject* parent)
    : MZRShopArticleDisplayViewController(MZRShopTypeBooks, parent), m_reviewsDataSource(std::move(dataSource))
{
    // Set before the data source is handed to the base, so that the cells are asked for under the
    // identifier of the bookseller cell class.
    if (m_reviewsDataSource)
        m_reviewsDataSource->setCellReuseIdentifier(MZRBooksellerReviewsCollectionViewController::booksellerCellClass().reuseIdentifier);
    setDataSource(m_reviewsDataSource);
    setShouldScrollToArticle(true);
}

MZRBooksellerReviewsViewController::~MZRBooksellerReviewsViewController()
{
    // Ends the observation begun in viewDidLoad, whose handler captures this.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

MZRShopArticleCollectionViewController* MZRBooksellerReviewsViewController::makeArticleCollectionViewController()
{
    if (MZRUtils::isDeviceiPad())
        m_reviewsCollectionViewController = new MZRBooksellerReviewsCollectionViewController_iPad(m_reviewsDataSource, MZRShopTypeBooks);
    else
        m_reviewsCollectionViewController = new MZRBooksellerReviewsCollectionViewController(m_reviewsDataSource, MZRShopTypeBooks);
    // The same controller is returned to the base and kept in a QPointer, which turns null if the
    // controller is destroyed first.
    return m_reviewsCollectionViewController;
}

void MZRBooksellerReviewsViewController::viewDidLoad()
{
    MZRShopArticleDisplayViewController::viewDidLoad();
    articleCollectionViewController()->resetContent();
    // Only this screen's own list: with two tips screens alive each opens its own taps.
    if (m_reviewsDataSource)
        platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRBooksellerProfileButtonPressedNotification,
            [this](const platform::Notification& notification) { booksellerProfileButtonPressed(notification); },
            static_cast<const void*>(static_cast<const MZRBooksellerReviewsCollectionViewDataSource*>(m_reviewsDataSource.get())));
    if (!MZRUtils::isDeviceiPad())
        contentView()->removeScopeView();
}

// The indicators get the same insets as the content, so the scroll bar covers the same stretch as
// the list.
void MZRBooksellerReviewsViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    platform::ui::CollectionView* collection = articleCollectionViewController()->collectionView();
    collection->setContentInset(insets);
    collection->setScrollIndicatorInsets(insets);
}

void MZRBooksellerReviewsViewController::booksellerProfileButtonPressed(const platform::Notification& notification)
{
    // A missing entry or one of another type converts to an empty pointer, so the check below also
    // covers a malformed notification.
    const auto reviewer = notification.userInfo.value(QStringLiteral("bookseller")).value<std::shared_ptr<MZRReviewer>>();
    platform::ui::NavigationController* navigation = navigationController();
    if (!reviewer || !navigation)
        return;
    MZRBooksellerProfileViewController::showBooksellerProfileForBookseller(reviewer, *navigation);
}
