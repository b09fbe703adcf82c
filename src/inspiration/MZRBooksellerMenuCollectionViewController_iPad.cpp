/*
 * Puts the bookseller's menu and one switchable book list on a single page. The menu's table is a
 * view of its own controller, lent to the data source, which places it in the first section's
 * header. Each appearance and each segment change runs reloadDataforSegment, which empties the
 * data source, sets the source number and loads; the finish notification then hides the activity
 * indicator and measures the header again. The first content is reported once both the name
 * request and a list have been answered, in whichever order they arrive.
 */
#include "MZRBooksellerMenuCollectionViewController_iPad.h"

#include "MZRLoadMoreFooterView.h"
#include "ui/ActivityIndicatorView.h"

#include "MZRBooksellerCollectionViewDataSource_iPad.h"
#include "MZRShopArticleCollectionViewController.h"
#include "MZRViewControllerActivityIndicator.h"

#include "GVKTheming.h"

#include <algorithm>
#include <utility>

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/CollectionReusableView.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewLayout.h"
#include "ui/Label.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"

using platform::ui::CollectionView;
using platform::ui::View;

namespace {
// Used both for the bar's frame and for the list's extra bottom inset. The two must stay equal, or
// the last row stops under the bar or leaves a gap above it.
constexpr double kPageFooterHeight = 44;
constexpr double kPageFooterTextInset = 20;
} // namespace

// The base gets null because m_pageDataSource is a member and does not exist until the base is
// constructed. The body hands it over, after which m_listDataSource and m_pageDataSource share one
// object.
MZRBooksellerMenuCollectionViewController_iPad::MZRBooksellerMenuCollectionViewController_iPad(QObject* parent)
    : MZRBooksellerMenuCollectionViewController(nullptr, parent),
      m_pageDataSource(std::make_shared<MZRBooksellerCollectionViewDataSource_iPad>())
{
    setListDataSource(m_pageDataSource);
    // Only this page's data source is listened to. The filter is a plain address, so the pointer
    // is cast to the base type first: a base part need not lie at the same address as the whole
    // object.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRLoadMoreFinishedNotification,
        [this](const platform::Notification& notification) { loadMoreFinished(notification); },
        static_cast<const void*>(static_cast<MZRFetchMoreArrayCollectionViewDataSource*>(m_pageDataSource.get())));
}

MZRBooksellerMenuCollectionViewController_iPad::~MZRBooksellerMenuCollectionViewController_iPad()
{
    // The observer's lambda captures this, so it has to go before the members it uses are
    // destroyed.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The menu's table lives in the list's header but belongs to the menu: it leaves
    // before the list's views go, and goes with the menu.
    if (m_headerTableViewController && m_headerTableViewController->isViewLoaded())
        m_headerTableViewController->view()->removeFromSuperview();
    // The controller was made without a parent, so this page frees it. If the view never loaded
    // the pointer is null and the delete does nothing.
    delete m_headerTableViewController.data();
}

MZRBooksellerMenuCollectionViewController_iPad* MZRBooksellerMenuCollectionViewController_iPad::controllerWithDataSource(
    const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>&)
{
    return new MZRBooksellerMenuCollectionViewController_iPad;
}

void MZRBooksellerMenuCollectionViewController_iPad::viewDidLoad()
{
    MZRBooksellerMenuCollectionViewController::viewDidLoad();
    m_headerTableViewController = new MZRBooksellerMenuHeaderTableViewController_iPad(navigationController());
    m_headerTableViewController->setDelegate(this);
    // The name may be answered before or after the list. Both paths call reportFirstContent, and
    // the later one finds the condition met.
    m_headerTableViewController->setNameAnsweredHandler([this] { reportFirstContent(); });
    platform::ui::TableView* table = m_headerTableViewController->tableView();
    table->setFrame(QRectF(0, 0, view()->bounds().width(), 0));
    m_pageDataSource->setFirstSectionHeader(table);

    CollectionView* collection = articleCollectionViewController()->collectionView();
    // Has to be registered under the identifier that the data source dequeues with, before the
    // list first asks for its header.
    collection->registerSupplementaryViewClass<platform::ui::CollectionReusableView>(
        CollectionView::elementKindSectionHeader, MZRBooksellerCollectionViewDataSource_iPad::kFirstSectionReuseIdentifier);
    collection->registerSupplementaryViewClass<platform::ui::CollectionReusableView>(
        CollectionView::elementKindSectionFooter, MZRBooksellerCollectionViewDataSource_iPad::kFirstSectionReuseIdentifier);
    setUpPageFooter();
}

void MZRBooksellerMenuCollectionViewController_iPad::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    MZRBooksellerMenuCollectionViewController::setViewContentInsetWithProposedInsets(insets);
    MZRShopArticleCollectionViewController* list = articleCollectionViewController();
    const QMarginsF note(0, 0, 0, kPageFooterHeight);
    list->setCollectionViewContentInsetOffset(list->collectionViewContentInsetOffset() + note);
    list->setScrollViewIndicatorInsetOffset(list->scrollViewIndicatorInsetOffset() + note);
}

void MZRBooksellerMenuCollectionViewController_iPad::viewWillAppear(bool animated)
{
    MZRBooksellerMenuCollectionViewController::viewWillAppear(animated);
    placePageFooter();
    // The menu is no child screen: the page's appearance is its appearance.
    if (m_headerTableViewController) {
        // The stack may have been unknown when the view loaded, so it is passed on again here. A
        // null one does not replace the one the menu has.
        if (navigationController())
            m_headerTableViewController->setMenuNavigationController(navigationController());
        m_headerTableViewController->fetchBooksellerNameIfNeeded();
        // Before the menu's rows are set up selectedSegment gives 0, so the first appearance can
        // load the reading copies without waiting for the name.
        reloadDataforSegment(m_headerTableViewController->selectedSegment());
    }
}

void MZRBooksellerMenuCollectionViewController_iPad::reloadDataforSegment(qint64 segment)
{
    mzr_showActivityIndicator(*this);
    // The reset drops a list still on its way, so only the new segment's answer is shown.
    m_pageDataSource->resetData();
    // A negative segment becomes 0. Cast directly, -1 would turn into a huge unsigned number and
    // reach the data source's default case, an empty list. The number must be set before loadMore,
    // because loadNextPage picks the request by it.
    m_pageDataSource->setLoadingSource(static_cast<quint64>(std::max<qint64>(0, segment)));
    // Brings the list in step with the emptied data source before the new answer arrives.
    if (isViewLoaded())
        articleCollectionViewController()->collectionView()->reloadData();
    m_pageDataSource->loadMore();
}

void MZRBooksellerMenuCollectionViewController_iPad::headerViewController(MZRBooksellerMenuHeaderTableViewController_iPad&,
                                                                          qint64 didSelectSegment)
{
    reloadDataforSegment(didSelectSegment);
}

void MZRBooksellerMenuCollectionViewController_iPad::tableViewControllerDidReloadData(MZRBaseTableViewController&)
{
    updateHeaderSize();
}

void MZRBooksellerMenuCollectionViewController_iPad::loadMoreFinished(const platform::Notification&)
{
    mzr_hideActivityIndicator(*this);
    updateHeaderSize();
    // Stays true from the first finished load on; later reloads do not clear it.
    m_listAnswered = true;
    reportFirstContent();
}

void MZRBooksellerMenuCollectionViewController_iPad::reportFirstContent()
{
    // The exchange empties the member before the handler runs, so each handler is called at most
    // once, even if it leads back here or sets a new one.
    if (hasFirstContent() && m_firstContentHandler)
        std::exchange(m_firstContentHandler, {})();
}

void MZRBooksellerMenuCollectionViewController_iPad::updateHeaderSize()
{
    if (!m_headerTableViewController || !isViewLoaded())
        return;
    platform::ui::TableView* table = m_headerTableViewController->tableView();
    CollectionView* collection = articleCollectionViewController()->collectionView();
    // Until the list's header takes it, the table measures its rows at the list's width.
    if (!table->superview())
        table->setFrame(QRectF(0, 0, collection->bounds().width(), std::max(1.0, table->frame().height())));
    // The content height is only right once the rows are laid out at the present width.
    table->layoutIfNeeded();
    const double height = table->contentSize().height();
    // qFuzzyCompare is relative and unreliable near zero, hence the 1 added on both sides. At
    // first 0 against 180 compares 1 with 181 and goes on; a second call with 180 returns early
    // and spares the layout an invalidation.
    if (qFuzzyCompare(height + 1, m_headerHeight + 1))
        return;
    m_headerHeight = height;
    if (auto layout = articleCollectionViewController()->layout()) {
        layout->setHeaderReferenceSize(QSizeF(collection->bounds().width(), height));
        layout->invalidateLayout();
    }
    collection->setNeedsLayout();
}

void MZRBooksellerMenuCollectionViewController_iPad::setUpPageFooter()
{
    auto* footer = new View;
    setBackgroundColorName(*footer, QStringLiteral("CBg2"));
    auto* label = new platform::ui::Label;
    label->setText(platform::localizedString(QStringLiteral("bookseller_menu_support_note")));
    setFontClass(*label, QStringLiteral("FSecF"));
    setBackgroundColorName(*label, QStringLiteral("CBg2"));
    label->setNumberOfLines(0);
    footer->addSubview(label);
    view()->addSubview(footer);
    m_pageFooterView = footer;
    placePageFooter();
}

void MZRBooksellerMenuCollectionViewController_iPad::placePageFooter()
{
    if (!m_pageFooterView)
        return;
    // Above the tab bar, known once the page is in its tab: as much as the bar covers of
    // the page (here a tab's view ends where its bar begins, so usually nothing).
    const QRectF bounds = view()->bounds();
    double bottomSpace = 0;
    if (platform::ui::TabBarController* tabs = tabBarController()) {
        // Positions can only be converted between views of the same window. On a page 1000 high
        // with a bar 50 high starting at 950, the covered space is 50 and the note's top is 1000 -
        // 50 - 44 = 906. With the bar starting at 1000 nothing is covered and the top is 956.
        platform::ui::View* bar = tabs->tabBar();
        if (!bar->isHidden() && bar->window() && bar->window() == view()->window())
            bottomSpace = std::clamp(bounds.height() - bar->convertPointToView(QPointF(), view()).y(), 0.0,
                                     bar->bounds().height());
    }
    m_pageFooterView->setFrame(
        QRectF(0, bounds.height() - bottomSpace - kPageFooterHeight, bounds.width(), kPageFooterHeight));
    m_pageFooterView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleTopMargin);
    // The label is the bar's one subview. It is inset on the left only and runs to the right edge:
    // 748 wide on a page of 768.
    for (View* label : m_pageFooterView->subviews()) {
        label->setFrame(QRectF(kPageFooterTextInset, 0, std::max(0.0, bounds.width() - kPageFooterTextInset),
                               kPageFooterHeight));
        label->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    }
    // Keeps the note above the list, which scrolls beneath it.
    view()->bringSubviewToFront(m_pageFooterView);
}
