/*
 * Feeds a collection view with recommended articles, at most two rows of them until all are asked
 * for, and gives their cells a bookseller's record. The base class builds the cell; this class
 * then finds the link that names the cell's work, picks one bookseller id from it and takes the
 * record from its cache or the backend. A record may come long after the cell was handed out, so
 * the data source and the cell view are both checked again before they are touched.
 */
#include "MZRRecommendationCollectionDataSource.h"

#include "MZRBackendService.h"
#include "MZRFavorites.h"
#include "MZRJSONMapping.h"
#include "MZRRecommendationCollectionViewCell.h"
#include "MZRReviewer.h"
#include "MZRShopArticle.h"
#include "MZRWZWLink.h"

#include <QPointer>

#include <algorithm>

namespace {

constexpr quint64 kFavoriteTypeBookseller = 0;

// Two missing numbers do not match; otherwise a work without a number would match every link side
// that lacks one.
bool sameNumber(const QVariant& left, const QVariant& right)
{
    return left.isValid() && right.isValid() && mzr_number::integerValue(left) == mzr_number::integerValue(right);
}

} // namespace

// m_self holds this object's address in a shared pointer of its own. Backend callbacks keep only a
// weak reference to it, which expires with the data source. The favourite ids are read here, at
// construction.
MZRRecommendationCollectionDataSource::MZRRecommendationCollectionDataSource()
    : m_self(std::make_shared<MZRRecommendationCollectionDataSource*>(this))
{
    for (const auto& favorite : MZRFavorites().mzr_favoritesOfType(kFavoriteTypeBookseller))
        if (favorite)
            m_favoriteBooksellerIds << favorite->parameter();
}

MZRRecommendationCollectionDataSource::~MZRRecommendationCollectionDataSource() = default;

// Null means not fetched yet: a failed fetch is never stored.
std::shared_ptr<MZRReviewer> MZRRecommendationCollectionDataSource::cachedReviewer(const QString& booksellerId) const
{
    const auto found = m_reviewerCache.find(booksellerId);
    return found == m_reviewerCache.end() ? nullptr : found->second;
}

// Emptying the cache makes the next cells ask the backend again. A request still under way stores
// its record in the emptied cache when it returns.
void MZRRecommendationCollectionDataSource::resetPaging()
{
    m_showAllRecommendations = false;
    m_reviewerCache.clear();
}

qsizetype MZRRecommendationCollectionDataSource::numberOfItemsInSection(platform::ui::CollectionView& collectionView,
                                                                          qsizetype section)
{
    (void)collectionView;
    (void)section;
    const auto count = quint64(displayData().size());
    if (m_showAllRecommendations)
        return qsizetype(count);
    // With 3 cells in a row, 10 articles give 6 items and 4 articles give 4. While the cells in a
    // row are 0, nothing is shown.
    return qsizetype(std::min(2 * m_numberOfArticleCellsInRow, count));
}

platform::ui::CollectionViewCell* MZRRecommendationCollectionDataSource::cellForItemAtIndexPath(
    platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath)
{
    // The base class goes first, because the article is read back from the cell it returns.
    platform::ui::CollectionViewCell* cell =
        MZRFetchMoreArrayCollectionViewDataSource::cellForItemAtIndexPath(collectionView, indexPath);
    auto* recommendationCell = qobject_cast<MZRRecommendationCollectionViewCell*>(cell);
    // Cells of another kind pass through as the base class made them.
    if (!recommendationCell)
        return cell;
    MZRRecommendationCellView* view = recommendationCell->recommendationView();
    const std::shared_ptr<MZRShopArticle> article = view->article();
    const std::shared_ptr<MZRWZWLink> link = wzwLinkForArticle(article);
    // A link also proves that the article is not null, since wzwLinkForArticle answers null
    // without one; the code below relies on that.
    if (!link)
        return cell;
    view->setDelegate(this);
    const QVariant articleId = article->artikelId();
    QPointer<MZRRecommendationCellView> target(view);
    // With a cached record this callback runs before the call returns, otherwise when the backend
    // answers.
    reviewerIdForWzWLink(link, [target, articleId](const std::shared_ptr<MZRReviewer>& reviewer) {
        // The cell may show another article by the time a record comes.
        if (target && target->article() && sameNumber(target->article()->artikelId(), articleId))
            target->setReviewer(reviewer);
    });
    return cell;
}

std::shared_ptr<MZRWZWLink>
MZRRecommendationCollectionDataSource::wzwLinkForArticle(const std::shared_ptr<MZRShopArticle>& article) const
{
    if (!article || !article->werkId().isValid())
        return nullptr;
    // A link joins two works and either side may match. The loop does not stop at a match, so the
    // last matching link wins.
    std::shared_ptr<MZRWZWLink> found;
    for (const auto& link : wzwLinks())
        if (link && (sameNumber(link->werkId1(), article->werkId()) || sameNumber(link->werkId2(), article->werkId())))
            found = link;
    return found;
}

// The completion may run at once, later or not at all: it stays silent without a link, without
// bookseller ids and when the fetch brings no record.
void MZRRecommendationCollectionDataSource::reviewerIdForWzWLink(const std::shared_ptr<MZRWZWLink>& link,
                                                                 ReviewerCompletion completion)
{
    if (!link || link->booksellerIds().isEmpty())
        return;
    QString chosen;
    // The link's order decides among favourites: ids 7, 12, 30 with favourites 30 and 12 choose
    // 12. Without a favourite among them the first id, 7, is taken.
    for (const QVariant& id : link->booksellerIds()) {
        const QString text = QString::number(mzr_number::integerValue(id));
        if (m_favoriteBooksellerIds.contains(text)) {
            chosen = text;
            break;
        }
    }
    if (chosen.isEmpty())
        chosen = QString::number(mzr_number::integerValue(link->booksellerIds().first()));

    if (const auto cached = cachedReviewer(chosen)) {
        if (completion)
            completion(cached);
        return;
    }
    std::weak_ptr<MZRRecommendationCollectionDataSource*> weak = m_self;
    MZRBackendService::reviewerWithId(chosen, [weak, chosen, completion](const std::shared_ptr<MZRReviewer>& reviewer,
                                                                          const MZRBackendService::Articles&,
                                                                          const platform::Error&) {
        // Nothing is cached on failure, so the next cell that needs this bookseller asks again.
        if (!reviewer)
            return;
        const auto self = weak.lock();
        // Once the data source is gone the completion is dropped along with the record.
        if (!self)
            return;
        (*self)->m_reviewerCache[chosen] = reviewer;
        if (completion)
            completion(reviewer);
    });
}

// Passes the bookseller on as the cell view gives it, and does nothing while no block is set.
void MZRRecommendationCollectionDataSource::recommendationCellView(MZRRecommendationCellView& cellView,
                                                                   const std::shared_ptr<MZRReviewer>& bookseller)
{
    (void)cellView;
    if (m_openBooksellerProfileBlock)
        m_openBooksellerProfileBlock(bookseller);
}
