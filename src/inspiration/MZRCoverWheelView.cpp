/*
 * Shows articles as a row of covers that appears endless, by placing copies of the last articles
 * before the list and of the first ones after it. Setting items builds this working list, decides
 * whether zooming applies and reloads the covers; layout then centres the selected article.
 * Scrolling past either end jumps to the matching place at the other. A list too short for the
 * width is shown plain and centred instead, without copies. Indexes given to the offset methods
 * count articles from 0, whereas carousel indexes include the leading copies.
 */
#include "MZRCoverWheelView.h"

#include "MZRImageManager.h"
#include "MZRShopArticle.h"

#include "ui/ImageView.h"

#include <QMarginsF>

#include <algorithm>
#include <cmath>

using platform::ui::CarouselView;
using platform::ui::ImageView;

MZRCoverWheelView::MZRCoverWheelView(const QRectF& frame)
    : View(frame)
{
    m_overFlowItems = 5;
    m_originalZoomFactor = m_layout.zoomFactor();
    m_layout.setItemSize(m_itemSize);
    m_collectionView = new CarouselView(QRectF(QPointF(), frame.size()));
    m_collectionView->setBackgroundColor(platform::ui::Color::whiteColor());
    m_collectionView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_collectionView->setItemSpacing(m_layout.minimumLineSpacing());
    // The carousel calls back into the layout for each pass; the attributes are changed in place,
    // so nothing is returned.
    m_collectionView->setLayoutHook([this](const QRectF& visible, std::vector<CarouselView::ItemAttributes*>& items) {
        m_layout.layoutAttributesForElementsInRect(visible, items);
    });
    m_collectionView->setTargetHook([this](const QPointF& proposed, const QPointF&) {
        return m_layout.targetContentOffsetForProposedContentOffset(proposed, m_collectionView->bounds().size(),
                                                                    m_collectionView->itemAttributes());
    });
    connect(m_collectionView, &CarouselView::didScroll, this, &MZRCoverWheelView::scrollViewDidScroll);
    connect(m_collectionView, &CarouselView::didEndDecelerating, this, &MZRCoverWheelView::scrollViewDidEndDecelerating);
    connect(m_collectionView, &CarouselView::itemTapped, this, &MZRCoverWheelView::collectionViewDidSelectItemAtIndex);
    addSubview(m_collectionView);
}

MZRCoverWheelView::~MZRCoverWheelView()
{
    // No scroll or tap may reach the wheel once its destruction has begun.
    m_collectionView->disconnect(this);
    // The image views have no superview or parent to delete them.
    qDeleteAll(m_coverImageViews);
}

void MZRCoverWheelView::setItems(const Items& items)
{
    // Compares the pointers, not the articles: a new list with equal contents is still reloaded.
    if (items == m_items)
        return;
    m_items = items;
    prepareWorkingData();
    Q_EMIT itemsChanged();
}

void MZRCoverWheelView::setItemSize(const QSizeF& size)
{
    m_itemSize = size;
    m_layout.setItemSize(size);
    // The layout and the carousel each hold the size, so both must be set together. The same goes
    // for the spacing below.
    m_collectionView->setItemSize(size);
    setNeedsLayout();
}

void MZRCoverWheelView::setItemDistance(double distance)
{
    m_layout.setMinimumLineSpacing(distance);
    m_collectionView->setItemSpacing(distance);
    setNeedsLayout();
}

void MZRCoverWheelView::setActiveZoomDistance(int distance)
{
    m_layout.setActiveDistance(distance);
    m_collectionView->invalidateLayout();
}

void MZRCoverWheelView::setZoomFactor(double factor)
{
    m_layout.setZoomFactor(factor);
    // Remembered apart from the layout's factor, which updateZoom() sets to 0 for a short list and
    // later restores from here.
    m_originalZoomFactor = factor;
    m_collectionView->invalidateLayout();
    setNeedsLayout();
}

void MZRCoverWheelView::setOverFlowItems(int count)
{
    m_overFlowItems = std::max(0, count);
    prepareWorkingData();
}

// Never more copies than articles, so the iterator arithmetic in prepareWorkingData() stays within
// the list.
int MZRCoverWheelView::copiesAtEachEnd() const { return std::min(m_overFlowItems, itemCount()); }

void MZRCoverWheelView::prepareWorkingData()
{
    m_workingData.clear();
    if (m_items) {
        const auto& items = *m_items;
        // A short list lends as many copies as it has articles; the offsets follow.
        const int copies = copiesAtEachEnd();
        const int count = int(items.size());
        m_workingData.reserve(size_t(count + 2 * copies));
        // With articles A B C D and two copies the result is C D A B C D A B.
        m_workingData.insert(m_workingData.end(), items.end() - copies, items.end());
        m_workingData.insert(m_workingData.end(), items.begin(), items.end());
        m_workingData.insert(m_workingData.end(), items.begin(), items.begin() + copies);
    }
    // Decided before the reload: the wheel never shows its covers without their copies.
    updateZoom();
    reloadData();
    setNeedsLayout();
}

const std::shared_ptr<MZRShopArticle>& MZRCoverWheelView::shownItem(int index) const
{
    // The index is a carousel position and is not checked; callers keep it below the count that
    // reloadData() sets.
    return isZoomed() ? m_workingData[size_t(index)] : (*m_items)[size_t(index)];
}

void MZRCoverWheelView::reloadData()
{
    const int count = isZoomed() ? int(m_workingData.size()) : itemCount();
    m_collectionView->setItemCount(count);
    // Image views are only added, never removed, so each keeps the position its handler captured.
    while (int(m_coverImageViews.size()) < count) {
        const int index = int(m_coverImageViews.size());
        // Never shown and without a superview: the wheel draws the covers itself.
        auto* imageView = new ImageView();
        connect(imageView, &ImageView::imageChanged, this, [this, imageView, index] {
            m_collectionView->setItemImage(index, imageView->image());
        });
        m_coverImageViews.push_back(imageView);
    }
    for (int index = 0; index < int(m_coverImageViews.size()); ++index) {
        ImageView* imageView = m_coverImageViews[size_t(index)];
        // Cleared first, so that a reused position does not keep its earlier cover while the new
        // one loads or when it has no article.
        imageView->setImage({});
        if (index < count && shownItem(index))
            MZRImageManager::sharedInstance().loadArticleCoverImageForArticle(*shownItem(index), imageView, {});
    }
}

double MZRCoverWheelView::itemOffset() const
{
    // The content offset that centres the first real article. With 5 copies, a total item width of
    // 134, a cover width of 114 and a view width of 320, this is 670 - 103 = 567.
    return copiesAtEachEnd() * totalItemWidth() - (m_collectionView->frame().width() - m_itemSize.width()) / 2;
}

double MZRCoverWheelView::offsetForItemAtIndex(int index) const { return itemOffset() + index * totalItemWidth(); }

int MZRCoverWheelView::indexOfItemAtOffset(double offset) const
{
    if (!(totalItemWidth() > 0))
        return 0;
    // Rounds to the nearest article without clamping: with the numbers above, offset 700 gives 1.
    // On the trailing copy of the first article the result equals itemCount().
    return int(std::round((offset - itemOffset()) / totalItemWidth()));
}

void MZRCoverWheelView::scrollToItemAtIndex(int index, bool animated)
{
    m_collectionView->setContentOffset(QPointF(offsetForItemAtIndex(index), 0), animated);
    // Kept so that the next layout pass returns to the same article.
    m_selectedItem = index;
}

int MZRCoverWheelView::coversThatFit() const
{
    const double total = totalItemWidth();
    return total > 0 ? int(std::floor(bounds().width() / total)) : 0;
}

bool MZRCoverWheelView::updateZoom()
{
    // Fewer articles than fit would leave gaps in the wheel, so they get factor 0. At width 768
    // and a total of 134, five fit: four articles stay plain, five are zoomed.
    const double factor = itemCount() < coversThatFit() ? 0 : m_originalZoomFactor;
    if (m_layout.zoomFactor() == factor)
        return false;
    m_layout.setZoomFactor(factor);
    return true;
}

void MZRCoverWheelView::layoutSubviews()
{
    const double width = m_collectionView->frame().width();
    // A new width can change the decision made when the items were set. The carousel then needs
    // another item count, with or without the copies, hence the reload.
    if (updateZoom())
        reloadData();
    if (itemCount() < coversThatFit()) {
        // The last cover has no spacing after it. Four covers at 134 with a distance of 20 take
        // 516, leaving an inset of 126 on either side at width 768.
        const double rowWidth = itemCount() * totalItemWidth() - itemDistance();
        const double inset = (width - rowWidth) / 2;
        m_collectionView->setContentInset(QMarginsF(inset, 0, inset, 0));
        // The negative offset brings the left inset into view, which puts the row in the middle.
        m_collectionView->setContentOffset(QPointF(-inset, 0));
    } else {
        m_collectionView->setContentInset(QMarginsF());
        scrollToItemAtIndex(m_selectedItem, false);
    }
    m_collectionView->invalidateLayout();
}

void MZRCoverWheelView::scrollViewDidScroll()
{
    if (!isZoomed() || itemCount() == 0)
        return;
    // This is the first trailing copy, which shows the same article as index 0. Both offsets have
    // the same covers around them, so the jump between them does not show.
    const double maximum = offsetForItemAtIndex(itemCount());
    const double minimum = offsetForItemAtIndex(0);
    const double x = m_collectionView->contentOffset().x();
    // Strict comparisons: landing exactly on the other limit does not trigger a jump back.
    if (x > maximum)
        m_collectionView->setContentOffset(QPointF(minimum, 0));
    else if (x < minimum)
        m_collectionView->setContentOffset(QPointF(maximum, 0));
}

void MZRCoverWheelView::scrollViewDidEndDecelerating()
{
    const double x = m_collectionView->contentOffset().x();
    m_selectedItem = indexOfItemAtOffset(x);
    // Skipped when the wheel already rests exactly on an article, so no needless animation starts.
    if (x != offsetForItemAtIndex(m_selectedItem))
        scrollToItemAtIndex(m_selectedItem, true);
}

void MZRCoverWheelView::collectionViewDidSelectItemAtIndex(int index)
{
    const int count = itemCount();
    if (count == 0)
        return;
    if (isZoomed()) {
        // A copy at either end stands for its article: the wheel comes to rest on that.
        index -= copiesAtEachEnd();
        // The remainder of a negative number is negative in C++, hence the added count. With 8
        // articles and 5 copies, a tap on position 2 gives -3 and then article 5.
        index = ((index % count) + count) % count;
        scrollToItemAtIndex(index, true);
    }
    // Without zoom the carousel index is already the article's own.
    const std::shared_ptr<MZRShopArticle> article = (*m_items)[size_t(((index % count) + count) % count)];
    if (m_delegate)
        m_delegate->coverWheelViewDidSelectItem(*this, article);
}
