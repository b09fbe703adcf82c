/*
 * Shows an article's reviews in a table that leaves scrolling to the page and reports its own
 * height instead. Filling the list and loading more both change the data source and then pass
 * through updateTableViewCells, which reloads, swaps header and footer in or out and forces a
 * layout. The content size change from that layout is what emits contentHeightChanged. A tap on a
 * text takes another path: it only moves the expanded review and leaves the refresh to the
 * delegate.
 */
#include "MZRArticleDetailReviewTableViewController.h"

#include "GVKTheming.h"
#include "MZRArticleReview.h"
#include "MZRBooksellerHooks.h"
#include "MZRExpandableLabel.h"
#include "MZRShopArticle.h"
#include "MZRViewAdditions.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"

#include <utility>

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::View;

namespace {

constexpr double kFooterHeight = 44.0;

} // namespace

MZRArticleDetailReviewTableViewController::MZRArticleDetailReviewTableViewController(QObject* parent)
    : platform::ui::TableViewController(TableView::Style::Plain, parent)
{
}

MZRArticleDetailReviewTableViewController::~MZRArticleDetailReviewTableViewController()
{
    m_delegate = nullptr;
    // The hidden header and footer are ours, not the table's.
    delete m_footerView;
    delete m_headerView;
    // The measuring cell is never put into the table, so it is deleted here; it is still null when
    // no row was measured.
    delete m_measuringCell;
}

void MZRArticleDetailReviewTableViewController::viewDidLoad()
{
    platform::ui::TableViewController::viewDidLoad();
    // This class passes the number to load only here, so setting it later has no effect on the
    // data source; the initial number is passed again with each article.
    m_dataSource.setInitialNumberOfReviews(m_initialNumberOfReviews);
    m_dataSource.setNumberOfReviewsToLoad(m_numberOfReviewsToLoad);
    m_dataSource.setCellReuseIdentifier(MZRReviewTableViewCell::kReuseIdentifier);
    TableView* table = tableView();
    table->registerCellClass<MZRReviewTableViewCell>(MZRReviewTableViewCell::kReuseIdentifier);
    table->setDataSource(&m_dataSource);
    table->setDelegate(this);
    table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    table->setSeparatorColor(gvk_colorWithName(QStringLiteral("CL2")));
    table->setBackgroundColor(platform::ui::Color::clearColor());
    // The page scrolls; the list is as high as its content.
    table->setScrollEnabled(false);
    table->setShowsVerticalScrollIndicator(false);
    // Both factories are virtual and are called here, not in the constructor, so that a derived
    // list's versions run.
    table->setTableHeaderView(makeHeaderView());
    table->setTableFooterView(makeFooterView());
    connect(table, &platform::ui::ScrollView::contentSizeChanged, this, [this](QSizeF size) {
        // qFuzzyCompare is relative and useless against zero, hence the added 1. With the starting
        // value of -1 the first comparison is against 0, so even a first height of 0 is announced
        // (1 against 0).
        if (!qFuzzyCompare(size.height() + 1, m_announcedHeight + 1)) {
            m_announcedHeight = size.height();
            Q_EMIT contentHeightChanged(size.height());
        }
    });
    // An empty list shows neither heading nor button until it has reviews.
    updateTableViewCells();
}

platform::ui::View* MZRArticleDetailReviewTableViewController::makeHeaderView()
{
    // The customers' heading is the page's own.
    return nullptr;
}

platform::ui::View* MZRArticleDetailReviewTableViewController::makeFooterView()
{
    // The 320 is only a starting width: the button's resizing mask makes it follow the footer when
    // that is resized.
    auto* footer = new View(QRectF(0, 0, 320, kFooterHeight));
    footer->setAccessibilityIdentifier(QStringLiteral("reviewsFooterView"));
    m_loadMoreButton = new platform::ui::Button(platform::ui::Button::ButtonType::System);
    m_loadMoreButton->setAccessibilityIdentifier(QStringLiteral("loadMoreButton"));
    m_loadMoreButton->setTitle(platform::localizedString(loadMoreTitleKey()));
    m_loadMoreButton->setFrame(footer->bounds());
    m_loadMoreButton->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    footer->addSubview(m_loadMoreButton);
    m_loadMoreButton->addTarget(this, [this] { loadMore(); });
    return footer;
}

void MZRArticleDetailReviewTableViewController::viewWillAppear(bool animated)
{
    platform::ui::TableViewController::viewWillAppear(animated);
    // A page swiped in laid its rows out when it loaded ahead; remaking and measuring them
    // again would cost a fifth of the swipe.
    if (shownRows() != m_shownRows)
        updateTableViewCells();
}

// A cheap snapshot that compares identities, not contents; its pointers are only compared, never
// followed. A tap changes the expanded review without renewing m_shownRows, so the next
// viewWillAppear reloads unless updateTableViewCells has run in between.
MZRArticleDetailReviewTableViewController::ShownRows MZRArticleDetailReviewTableViewController::shownRows() const
{
    const QVariantList& reviews = m_dataSource.displayData();
    return {reviews.constData(), reviews.size(), m_dataSource.currentNumberOfRows(), m_dataSource.expandedReview().get()};
}

void MZRArticleDetailReviewTableViewController::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    // Always refilled: another format or a sent review without reviews must not keep the
    // reviews of the article shown before.
    QVariantList reviews;
    if (article) {
        // Any key path other than these two gives an empty list, so setReviewsKeyPath has to be
        // called before the article is set.
        const auto list = m_reviewsKeyPath == kBooksellerReviewsKeyPath ? article->booksellerReviews()
                          : m_reviewsKeyPath == kCustomerReviewsKeyPath ? article->customerReviews()
                                                                        : std::vector<std::shared_ptr<MZRArticleReview>>();
        for (const auto& review : list)
            reviews.append(QVariant::fromValue(review));
    }
    m_dataSource.setDisplayData(reviews);
    m_dataSource.setInitialNumberOfReviews(m_initialNumberOfReviews);
    m_dataSource.setExpandedReview(nullptr);
    // The cache is keyed by the address of a review. Once the old reviews are freed, a new one
    // could get the same address and would inherit a wrong height.
    m_rowHeights.clear();
    // Before the view loads only the data is kept; viewDidLoad then makes the rows from it.
    if (isViewLoaded())
        updateTableViewCells();
}

void MZRArticleDetailReviewTableViewController::loadMore()
{
    if (!m_dataSource.canLoadMore())
        return;
    // The delegate is called on both sides of the change, so it can note its position before the
    // rows grow and restore it after they are laid out. When nothing more can be loaded it hears
    // neither call.
    if (m_delegate)
        m_delegate->willLoadMoreReviewsInArticleDetailReviewTableViewController(*this);
    m_dataSource.loadMore();
    updateTableViewCells();
    if (m_delegate)
        m_delegate->didLoadMoreReviewsInArticleDetailReviewTableViewController(*this);
}

void MZRArticleDetailReviewTableViewController::updateTableViewCells()
{
    if (!isViewLoaded())
        return;
    m_shownRows = shownRows();
    tableView()->reloadData();
    // Footer and header are swapped before the layout below, so that the announced height already
    // counts them.
    setFooterHidden(!m_dataSource.canLoadMore());
    setHeaderHidden(m_dataSource.displayData().isEmpty());
    announceContentHeight();
}

void MZRArticleDetailReviewTableViewController::announceContentHeight()
{
    // Laying out computes the content size, whose change the table tells.
    tableView()->layoutIfNeeded();
}

double MZRArticleDetailReviewTableViewController::contentHeight()
{
    // Zero until the view has loaded. Afterwards the call forces a layout, so it can itself cause
    // contentHeightChanged to be emitted.
    if (!isViewLoaded())
        return 0;
    tableView()->layoutIfNeeded();
    return tableView()->contentSize().height();
}

void MZRArticleDetailReviewTableViewController::setFooterHidden(bool hidden)
{
    TableView* table = tableView();
    if (hidden) {
        if (m_footerView || !table->tableFooterView())
            return;
        m_footerView = table->takeTableFooterView();
        table->setTableFooterView(new View);
    } else if (m_footerView) {
        // The member is cleared as the footer goes back to the table, otherwise the destructor
        // would delete a view the table owns.
        table->setTableFooterView(std::exchange(m_footerView, nullptr));
    }
}

void MZRArticleDetailReviewTableViewController::setHeaderHidden(bool hidden)
{
    TableView* table = tableView();
    if (hidden) {
        // Same scheme as the footer. A list whose makeHeaderView returns null has nothing to take,
        // so hiding and showing both leave it unchanged.
        if (m_headerView || !table->tableHeaderView())
            return;
        m_headerView = table->takeTableHeaderView();
        table->setTableHeaderView(new View);
    } else if (m_headerView) {
        table->setTableHeaderView(std::exchange(m_headerView, nullptr));
    }
}

void MZRArticleDetailReviewTableViewController::reviewTextTappedInCell(MZRReviewTableViewCell& cell)
{
    const IndexPath indexPath = tableView()->indexPathForCell(&cell);
    if (indexPath.isEmpty())
        return;
    const std::shared_ptr<MZRArticleReview> tapped = m_dataSource.reviewAt(indexPath.row());
    // The open row has to be read before the expanded review changes, or the delegate would get
    // the new row as the old one.
    const qsizetype openRow = m_dataSource.rowOfReview(m_dataSource.expandedReview());
    const IndexPath oldIndexPath = openRow < 0 ? IndexPath() : IndexPath::forRow(openRow, 0);
    // With row 1 open, a tap on row 4 opens 4 and reports 4 and 1; a second tap on row 4 closes it
    // and reports 4 and 4. No row is reloaded here.
    m_dataSource.setExpandedReview(tapped == m_dataSource.expandedReview() ? nullptr : tapped);
    if (m_delegate)
        m_delegate->articleDetailReviewTableViewController(*this, indexPath, oldIndexPath);
}

void MZRArticleDetailReviewTableViewController::profileImageTappedInCell(MZRReviewTableViewCell& cell)
{
    const IndexPath indexPath = tableView()->indexPathForCell(&cell);
    if (indexPath.isEmpty())
        return;
    const std::shared_ptr<MZRArticleReview> review = m_dataSource.reviewAt(indexPath.row());
    // The profile hook is optional: without it, or for a review without a reviewer, the tap does
    // nothing.
    if (review && review->reviewer() && MZRBooksellerHooks::shared().showBooksellerProfile)
        MZRBooksellerHooks::shared().showBooksellerProfile(review->reviewer(), *this);
}

std::optional<double> MZRArticleDetailReviewTableViewController::heightForRowAtIndexPath(TableView& tableView,
                                                                                         const IndexPath& indexPath)
{
    const std::shared_ptr<MZRArticleReview> review = m_dataSource.reviewAt(indexPath.row());
    // Rounded to whole points so that the width can be part of the integer cache key.
    const int width = qRound(tableView.bounds().width());
    if (!review || width <= 0)
        return 0.0;
    const bool open = review == m_dataSource.expandedReview();
    // Doubling the width leaves the lowest bit for the open state, so no two combinations collide:
    // width 320 gives 640 closed and 641 open.
    const auto key = qMakePair(static_cast<const MZRArticleReview*>(review.get()), width * 2 + (open ? 1 : 0));
    if (const auto hit = m_rowHeights.constFind(key); hit != m_rowHeights.constEnd())
        return *hit;
    if (!m_measuringCell) {
        m_measuringCell = new MZRReviewTableViewCell;
        // This cell only measures and is never shown, so fetching pictures for it would be wasted
        // work.
        m_measuringCell->setLoadsPictures(false);
    }
    m_measuringCell->prepareWithObject(QVariant::fromValue(review));
    // Set after the cell is filled, so that the height is measured for the state the key stands
    // for.
    m_measuringCell->reviewTextLabel()->setExpanded(open);
    // The separator line under the row takes one more point.
    const double height = m_measuringCell->heightThatFits(width) + 1.0;
    m_measuringCell->prepareForReuse();
    ++m_rowMeasurementCount;
    m_rowHeights.insert(key, height);
    return height;
}

std::optional<double> MZRArticleDetailReviewTableViewController::heightForHeaderInSection(TableView&, qsizetype)
{
    // The heading is the table's header view, not a section header, so the section adds no height
    // of its own.
    return 0.0;
}

std::optional<double> MZRArticleDetailReviewTableViewController::heightForFooterInSection(TableView&, qsizetype)
{
    return 0.0;
}

void MZRArticleDetailReviewTableViewController::willDisplayCell(TableView&, platform::ui::TableViewCell& cell, const IndexPath&)
{
    // The cells are registered with the table and supplied through the data source, so this is
    // where they are given the list as receiver of their taps.
    if (auto* reviewCell = qobject_cast<MZRReviewTableViewCell*>(&cell))
        reviewCell->setDelegate(this);
    mzr_setInsets(cell, QMarginsF());
}
