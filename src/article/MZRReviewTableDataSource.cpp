/*
 * Feeds the review table with a growing part of the loaded reviews and finishes each cell with
 * what the review alone does not give: its open state and a bookseller's store name.
 * m_currentNumberOfRows is the number of rows asked for; numberOfRowsInSection() cuts it to the
 * reviews there are. cellForRowAtIndexPath() lets the base class supply the cell, then sets the
 * open state and fills in the store name from the cache or by a backend call that answers later.
 */
#include "MZRReviewTableDataSource.h"

#include "MZRArticleReview.h"
#include "MZRBackendService.h"
#include "MZRExpandableLabel.h"
#include "MZRReviewTableViewCell.h"
#include "MZRReviewer.h"
#include "MZRStoreInfo.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Label.h"
#include "ui/TableView.h"

#include <algorithm>

using platform::ui::IndexPath;

// The cache exists from the start and is never replaced, so storeNameCache() can dereference it
// unchecked.
MZRReviewTableDataSource::MZRReviewTableDataSource()
    : m_storeNameCache(std::make_shared<QHash<QString, QString>>())
{
}

void MZRReviewTableDataSource::setInitialNumberOfReviews(unsigned number)
{
    m_initialNumberOfReviews = number;
    m_currentNumberOfRows = number;
    // A list filled again for another article starts over under the first heading.
    updateHeading();
}

bool MZRReviewTableDataSource::canLoadMore() const { return qsizetype(m_currentNumberOfRows) < displayData().size(); }

void MZRReviewTableDataSource::loadMore()
{
    if (!canLoadMore())
        return;
    // The sum is not cut to the list: 3 rows of 5 reviews with a step of 4 give 7, the table shows
    // 5 and canLoadMore() turns false. With the default step of 0 nothing changes.
    m_currentNumberOfRows += m_numberOfReviewsToLoad;
    updateHeading();
}

void MZRReviewTableDataSource::updateHeading()
{
    // 0 and 1 rows asked for take the singular text, 2 and more the plural.
    if (m_headerLabel)
        m_headerLabel->setText(platform::localizedString(m_currentNumberOfRows < 2 ? QStringLiteral("article_detail_bookseller_tip")
                                                                                   : QStringLiteral("article_detail_bookseller_tips")));
}

// Leaves the heading, the open review and the store names as they are.
void MZRReviewTableDataSource::resetData()
{
    setDisplayData({});
    m_currentNumberOfRows = m_initialNumberOfReviews;
}

// A row outside the list, or an entry that is no review, gives null.
std::shared_ptr<MZRArticleReview> MZRReviewTableDataSource::reviewAt(qsizetype row) const
{
    return displayData().value(row).value<std::shared_ptr<MZRArticleReview>>();
}

qsizetype MZRReviewTableDataSource::rowOfReview(const std::shared_ptr<MZRArticleReview>& review) const
{
    // Without this check a null review would match the first entry that reads as null.
    if (!review)
        return -1;
    for (qsizetype row = 0; row < displayData().size(); ++row)
        if (reviewAt(row) == review)
            return row;
    return -1;
}

qsizetype MZRReviewTableDataSource::numberOfRowsInSection(platform::ui::TableView&, qsizetype)
{
    return std::min(qsizetype(m_currentNumberOfRows), displayData().size());
}

platform::ui::TableViewCell* MZRReviewTableDataSource::cellForRowAtIndexPath(platform::ui::TableView& tableView,
                                                                             const IndexPath& indexPath)
{
    platform::ui::TableViewCell* cell = MZRArrayTableViewDataSource::cellForRowAtIndexPath(tableView, indexPath);
    if (!cell)
        return cell;
    auto* background = new platform::ui::View;
    cell->setBackgroundView(background);
    cell->setBackgroundColor(platform::ui::Color::clearColor());
    auto* reviewCell = qobject_cast<MZRReviewTableViewCell*>(cell);
    if (!reviewCell)
        return cell;
    const std::shared_ptr<MZRArticleReview> review = reviewCell->review();
    // Set on each display, open or closed, since a reused cell may carry another review's state. A
    // cell without a review must not count as open when m_expandedReview is null too.
    reviewCell->reviewTextLabel()->setExpanded(review && review == m_expandedReview);
    showStoreNameInCell(cell, review);
    reviewCell->setNeedsLayout();
    return cell;
}

// Expects a review cell, as the caller has checked, whose second line was blanked when it was
// filled. Reviews by others, or without a store id, keep their line.
void MZRReviewTableDataSource::showStoreNameInCell(platform::ui::TableViewCell* cell,
                                                   const std::shared_ptr<MZRArticleReview>& review)
{
    const std::shared_ptr<MZRReviewer> reviewer = review ? review->reviewer() : nullptr;
    if (!reviewer || !reviewer->isBookseller().toBool() || !reviewer->storeId().isValid() || reviewer->storeId().isNull())
        return;
    const QString key = reviewer->storeId().toString();
    auto* reviewCell = qobject_cast<MZRReviewTableViewCell*>(cell);
    const auto cached = m_storeNameCache->constFind(key);
    // A null entry stands for an earlier answer without a name and leads to a new request.
    if (cached != m_storeNameCache->constEnd() && !cached->isNull()) {
        reviewCell->reviewerInfoLabel2()->setText(*cached);
        return;
    }
    // A store without a name is asked again on each display; several cells of one store
    // shown before the first answer each ask, and every answer writes the same entry.
    QPointer<MZRReviewTableViewCell> asking(reviewCell);
    // The callback holds the cache itself and not this object, so it may run after the data source
    // is gone.
    std::shared_ptr<QHash<QString, QString>> cache = m_storeNameCache;
    MZRBackendService::storeInformationForStoreId(
        key, [asking, review, cache, key](const std::shared_ptr<MZRStoreInfo>& store, const platform::Error&) {
            const QString name = store ? store->centerNameOrAddress().trimmed() : QString();
            // A lone comma counts as no name, like an empty text, a missing store or a failed
            // call; the cache then gets a null string.
            const bool named = !name.isEmpty() && name != QLatin1String(",");
            cache->insert(key, named ? name : QString());
            // Only the cell that still shows this review: a reused cell shows another one.
            if (named && asking && asking->review() == review) {
                asking->reviewerInfoLabel2()->setText(name);
                asking->setNeedsLayout();
            }
        });
}
