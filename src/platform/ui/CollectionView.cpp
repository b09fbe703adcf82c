/*
 * Keeps a scrolling area filled with views for the elements that a layout places near the visible
 * rectangle, and recycles views as elements come and go. Item counts are cached from the data
 * source, the layout is prepared from them, and a tiling pass compares the wanted elements with
 * the shown ones, pooling those that left and asking the data source for new ones. Reloads and
 * batch updates drop cached state and let the next layout pass rebuild it. The order matters:
 * counts first, then the prepared layout, then tiling. Mouse events are turned into highlight and
 * selection through hit tests against the same prepared layout.
 */
#include "ui/CollectionView.h"

#include "ui/CollectionReusableView.h"
#include "ui/CollectionViewCell.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"
#include "ui/CollectionViewLayout.h"

#include "foundation/MainQueue.h"

#include <QMouseEvent>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <utility>

namespace platform::ui {

using Category = CollectionViewLayoutAttributes::ElementCategory;

namespace {
// Collections that are making their elements (main thread only): a layout one of them
// asks for meanwhile waits for the next turn.
QSet<const CollectionView*>& tilingViews()
{
    static QSet<const CollectionView*> views;
    return views;
}

// What the pools still show (elements that left, or that a reload handed back) is hidden.
void hidePooledViews(const QHash<QString, QList<CollectionReusableView*>>& pools)
{
    for (const QList<CollectionReusableView*>& pool : pools)
        for (CollectionReusableView* view : pool)
            if (!view->isHidden())
                view->setHidden(true);
}

} // namespace

// Mixes the same three fields that the defaulted operator== compares, so equal keys hash alike. A
// cell and a header at the same index path stay apart through category, and a header and a footer
// through kind.
size_t qHash(const CollectionView::ElementKey& key, size_t seed)
{
    return qHashMulti(seed, int(key.category), key.kind, key.indexPath);
}

CollectionView::CollectionView(const QRectF& frame, std::shared_ptr<CollectionViewLayout> layout)
    : ScrollView(frame)
{
    setCollectionViewLayout(std::move(layout));
}

// The layout is shared and may outlive the collection, so its back pointer is cleared here. The
// comparison leaves it alone when the layout has since been attached to another collection.
CollectionView::~CollectionView()
{
    if (m_layout && m_layout->collectionView() == this)
        m_layout->setCollectionView(nullptr);
}

// Detaches the old layout before the member is replaced, then attaches and invalidates the new
// one, since whatever it prepared earlier was for another owner or state. Passing the layout
// already in use works too: it is detached and attached again.
void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout)
{
    if (m_layout && m_layout->collectionView() == this)
        m_layout->setCollectionView(nullptr);
    m_layout = std::move(layout);
    if (m_layout) {
        m_layout->setCollectionView(this);
        m_layout->invalidateLayout();
    }
    setNeedsLayout();
}

void CollectionView::setDataSource(CollectionViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    // Counts, selection and shown elements came from the previous source, so they are dropped
    // together.
    reloadData();
}

void CollectionView::setDelegate(CollectionViewDelegate* delegate)
{
    m_delegate = delegate;
    // One object serves both roles, so the scroll view's delegate has to change along with this
    // pointer.
    setScrollViewDelegate(delegate);
    if (m_layout)
        m_layout->invalidateLayout();
}

// --- Reuse ---------------------------------------------------------------------------

void CollectionView::registerCellClass(CellFactory factory, const QString& reuseIdentifier)
{
    // Registering an identifier again replaces its factory, but cells already made under it stay
    // in the pool and are still handed out first.
    m_cellFactories.insert(reuseIdentifier, std::move(factory));
}

void CollectionView::registerSupplementaryViewClass(SupplementaryViewFactory factory, const QString& kind,
                                                    const QString& reuseIdentifier)
{
    // The joined key must be built exactly as in the dequeue call: kind "A" with identifier "B" is
    // stored under "A/B".
    m_supplementaryFactories.insert(kind + QLatin1Char('/') + reuseIdentifier, std::move(factory));
}

// Searches from the end, so the cell pooled last is reused first. The cast passes over
// supplementary views, which share m_pool and could sit under the same string. The cell comes back
// in whatever hidden state it had; place() shows it.
CollectionViewCell* CollectionView::dequeuePooledCell(const QString& reuseIdentifier)
{
    QList<CollectionReusableView*>& pool = m_pool[reuseIdentifier];
    for (qsizetype i = pool.size() - 1; i >= 0; --i) {
        if (auto* cell = qobject_cast<CollectionViewCell*>(pool.at(i))) {
            pool.removeAt(i);
            cell->prepareForReuse();
            return cell;
        }
    }
    return nullptr;
}

CollectionViewCell* CollectionView::dequeueReusableCellWithReuseIdentifier(const QString& reuseIdentifier,
                                                                           const IndexPath& indexPath)
{
    Q_UNUSED(indexPath);
    if (CollectionViewCell* cell = dequeuePooledCell(reuseIdentifier))
        return cell;
    // An unregistered identifier yields an empty function: debug builds stop at the assertion,
    // others return nullptr, and tile() then leaves the element without a view.
    const CellFactory factory = m_cellFactories.value(reuseIdentifier);
    Q_ASSERT_X(factory, "dequeueReusableCellWithReuseIdentifier", "no cell class registered for the identifier");
    if (!factory)
        return nullptr;
    CollectionViewCell* cell = factory();
    ++m_createdViews;
    cell->setReuseIdentifier(reuseIdentifier);
    // A new cell has no layout frame yet, so it stays hidden until place() has positioned it.
    cell->setHidden(true);
    insertSubview(cell, 0);
    return cell;
}

CollectionReusableView* CollectionView::dequeueReusableSupplementaryViewOfKind(const QString& kind,
                                                                               const QString& reuseIdentifier,
                                                                               const IndexPath& indexPath)
{
    Q_UNUSED(indexPath);
    // The same key finds the pool and the factory, and becomes the view's reuse identifier below,
    // so enqueue() returns the view to the pool it is looked for in.
    const QString key = kind + QLatin1Char('/') + reuseIdentifier;
    QList<CollectionReusableView*>& pool = m_pool[key];
    CollectionReusableView* view = nullptr;
    if (!pool.isEmpty()) {
        view = pool.takeLast();
        view->prepareForReuse();
    } else {
        const SupplementaryViewFactory factory = m_supplementaryFactories.value(key);
        Q_ASSERT_X(factory, "dequeueReusableSupplementaryViewOfKind",
                   "no view class registered for the kind and identifier");
        if (!factory)
            return nullptr;
        view = factory();
        ++m_createdViews;
        // Pooled under kind and identifier, as they were registered.
        view->setReuseIdentifier(key);
        insertSubview(view, 0);
    }
    // Handed out shown, so that a view still hidden when the data source returns it was
    // hidden by the data source (an empty list's header), and one hidden for an element
    // before shows for the next.
    view->setHidden(false);
    // Lets tile() tell a view dequeued for the current element from one the data source kept and
    // returned by itself.
    m_handedOut = view;
    return view;
}

// Callers must remove the view from m_visible as well, since this touches just the pools. With
// hide false the view stays on screen until hidePooledViews() runs at the end of a tiling.
void CollectionView::enqueue(CollectionReusableView* view, bool hide)
{
    // The data source's wish to hide lasts for one showing; kept longer, it would hide the view
    // for the next element too.
    m_hiddenByDataSource.remove(view);
    // A view without an identifier enters no pool, so no later pass would hide it; it is hidden
    // here even when the caller asked to leave it shown.
    if (hide || view->reuseIdentifier().isEmpty())
        view->setHidden(true);
    if (view->reuseIdentifier().isEmpty()) {
        // Made by the data source itself: nothing can dequeue it again.
        view->deleteLater();
        return;
    }
    m_pool[view->reuseIdentifier()].append(view);
}

// Removing the key means the next tiling that wants this item finds no view for it and asks the
// data source again. The cell remains a subview, and the caller is responsible for returning it.
CollectionViewCell* CollectionView::takeVisibleCell(const IndexPath& indexPath)
{
    auto* cell = qobject_cast<CollectionViewCell*>(m_visible.take({Category::Cell, QString(), indexPath}));
    if (cell && m_delegate)
        m_delegate->didEndDisplayingCell(*this, *cell, indexPath);
    return cell;
}

void CollectionView::recycleCell(CollectionViewCell* cell)
{
    // Null is accepted, so the result of takeVisibleCell() can be passed on unchecked.
    if (cell)
        enqueue(cell);
}

// --- Data ----------------------------------------------------------------------------

void CollectionView::reloadData()
{
    // Pooled still shown, as elements that scroll out are: the next tiling takes most of
    // them again and hides the rest.
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        if (it.key().category == Category::Cell) {
            if (auto* cell = qobject_cast<CollectionViewCell*>(it.value()); cell && m_delegate)
                m_delegate->didEndDisplayingCell(*this, *cell, it.key().indexPath);
        }
        // enqueue() changes the pools and not m_visible, so the iteration stays valid; the table
        // is emptied in one go afterwards.
        enqueue(it.value(), false);
    }
    m_visible.clear();
    m_selected.clear();
    m_highlighted = IndexPath();
    // A press under way is forgotten, so releasing the button after a reload does not select
    // whatever item now lies at that place.
    m_pressed = IndexPath();
    // The counts are not read here; the first call that needs them asks the data source.
    m_countsValid = false;
    if (m_layout)
        m_layout->invalidateLayout();
    setNeedsLayout();
}

// Runs the updates while the change calls add up a net number per section, then reloads once when
// the outermost batch ends. Index paths inside a section do not matter, as the reload rebuilds
// everything. For example, a section of 5 items with two insertions and one deletion records +1
// and must then report 6.
void CollectionView::performBatchUpdates(const std::function<void()>& updates,
                                         std::function<void(bool finished)> completion)
{
    QList<qsizetype> countsBefore;
    // Read before the updates run. If the counts are not cached yet this asks the data source now,
    // so it must still describe the old state at the time of the call.
    const qsizetype sections = numberOfSections();
    for (qsizetype section = 0; section < sections; ++section)
        countsBefore.append(numberOfItemsInSection(section));
    // Nested batches add to the same table; the outermost one clears it here and applies it below.
    if (m_batchDepth++ == 0)
        m_batchCountChanges.clear();
    if (updates)
        updates();
    if (--m_batchDepth == 0) {
        // Moved out first, so the table is already empty when the reload and the data source calls
        // below run.
        const QHash<qsizetype, qsizetype> changes = std::exchange(m_batchCountChanges, {});
        reloadData();
        for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
            // In builds without assertions the condition is not evaluated, so the counts are then
            // read later, when the layout needs them.
            Q_ASSERT_X(it.key() < countsBefore.size()
                           && numberOfItemsInSection(it.key()) == countsBefore.at(it.key()) + it.value(),
                       "CollectionView::performBatchUpdates", "item counts after the updates do not add up");
        }
    }
    // Posted rather than called, so the completion does not run inside the caller's own stack.
    if (completion)
        dispatchMainAsync([completion = std::move(completion)] { completion(true); });
}

void CollectionView::insertItemsAtIndexPaths(const QList<IndexPath>& indexPaths)
{
    // Outside a batch a single reload covers the whole list, however many paths it holds.
    if (m_batchDepth == 0) {
        reloadData();
        return;
    }
    for (const IndexPath& indexPath : indexPaths)
        m_batchCountChanges[indexPath.section()] += 1;
}

void CollectionView::deleteItemsAtIndexPaths(const QList<IndexPath>& indexPaths)
{
    if (m_batchDepth == 0) {
        reloadData();
        return;
    }
    for (const IndexPath& indexPath : indexPaths)
        m_batchCountChanges[indexPath.section()] -= 1;
}

void CollectionView::moveItemAtIndexPath(const IndexPath& from, const IndexPath& to)
{
    if (m_batchDepth == 0) {
        reloadData();
        return;
    }
    // A move within one section nets 0, and the entry stays in the table, so the batch still
    // checks that the section's count is unchanged. A move from section 0 to 1 records -1 and +1.
    m_batchCountChanges[from.section()] -= 1;
    m_batchCountChanges[to.section()] += 1;
}

// Drops the shown cells of these items so that the tiling below asks for them again. The cached
// counts are kept, so the number of items must not have changed; selection is put back by tile()
// from m_selected.
void CollectionView::reloadItemsAtIndexPaths(const QList<IndexPath>& indexPaths)
{
    for (const IndexPath& indexPath : indexPaths) {
        const ElementKey key{Category::Cell, QString(), indexPath};
        CollectionReusableView* view = m_visible.take(key);
        // An item without a view needs no work here: the data source is asked for it when it
        // scrolls in.
        if (!view)
            continue;
        if (auto* cell = qobject_cast<CollectionViewCell*>(view); cell && m_delegate)
            m_delegate->didEndDisplayingCell(*this, *cell, indexPath);
        enqueue(view);
    }
    if (m_layout)
        m_layout->invalidateLayout();
    setNeedsLayout();
    // Runs the layout pass now instead of on a later turn. If this collection is in the middle of
    // tiling, layoutSubviews() postpones it again.
    layoutIfNeeded();
}

void CollectionView::reloadSections(const QList<qsizetype>& sections)
{
    // Fills the count table first, so that the entries replaced below exist. The number of
    // sections itself is not asked again when it is already cached.
    reloadCountsIfNeeded();
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!sections.contains(it.key().indexPath.section())) {
            ++it;
            continue;
        }
        if (it.key().category == Category::Cell) {
            if (auto* cell = qobject_cast<CollectionViewCell*>(it.value()); cell && m_delegate)
                m_delegate->didEndDisplayingCell(*this, *cell, it.key().indexPath);
        }
        enqueue(it.value());
        // erase() returns the next entry, which is why the loop advances by hand in its other
        // branch.
        it = m_visible.erase(it);
    }
    for (const qsizetype section : sections) {
        // Sections outside the table are skipped, and a negative answer counts as 0.
        if (m_dataSource && section >= 0 && section < m_itemCounts.size())
            m_itemCounts[section] = std::max<qsizetype>(0, m_dataSource->numberOfItemsInSection(*this, section));
        // Item numbers in a reloaded section may stand for other items now, so its selection is
        // dropped while other sections keep theirs.
        m_selected.removeIf([section](const IndexPath& indexPath) { return indexPath.section() == section; });
    }
    if (m_layout)
        m_layout->invalidateLayout();
    setNeedsLayout();
    layoutIfNeeded();
}

void CollectionView::reloadCountsIfNeeded()
{
    if (m_countsValid)
        return;
    // Set before the data source is asked: if it calls numberOfSections() or
    // numberOfItemsInSection() while answering, it gets the counts gathered so far instead of
    // recursing without end.
    m_countsValid = true;
    m_itemCounts.clear();
    if (!m_dataSource)
        return;
    const qsizetype sections = std::max<qsizetype>(0, m_dataSource->numberOfSectionsInCollectionView(*this));
    for (qsizetype section = 0; section < sections; ++section)
        m_itemCounts.append(std::max<qsizetype>(0, m_dataSource->numberOfItemsInSection(*this, section)));
}

qsizetype CollectionView::numberOfSections()
{
    reloadCountsIfNeeded();
    return m_itemCounts.size();
}

qsizetype CollectionView::numberOfItemsInSection(qsizetype section)
{
    reloadCountsIfNeeded();
    // A section outside the table, negative ones included, has 0 items.
    return m_itemCounts.value(section, 0);
}

// --- Layout --------------------------------------------------------------------------

void CollectionView::prepareLayoutIfNeeded()
{
    reloadCountsIfNeeded();
    if (!m_layout)
        return;
    // A change of size alone does not discard the prepared layout; the layout decides whether its
    // result depends on the size.
    if (m_layout->isPrepared() && m_layout->shouldInvalidateLayoutForBoundsSize(bounds().size()))
        m_layout->m_prepared = false;
    if (m_layout->isPrepared())
        return;
    m_layout->prepareLayout();
    // Set after prepareLayout() returns, so an offset change during preparation requests a later
    // pass, while one caused by the lines below finds the layout prepared and can tile at once.
    m_layout->m_prepared = true;
    m_preparedSize = bounds().size();
    setContentSize(m_layout->collectionViewContentSize());
    // Content that shrank (a list reloaded for another order while scrolled far down)
    // leaves no offset past its new end, where no cell would show.
    if (!isDragging() && !isDecelerating()) {
        const QPointF offset = contentOffset();
        const QPointF minimum = minimumContentOffset();
        const QPointF maximum = maximumContentOffset();
        // Limits just the far end: with a maximum of 400, an offset of 900 becomes 400, while an
        // offset before the minimum is left alone. The inner max keeps the limit from dropping
        // below the minimum when the content is smaller than the view.
        const QPointF kept(std::min(offset.x(), std::max(minimum.x(), maximum.x())),
                           std::min(offset.y(), std::max(minimum.y(), maximum.y())));
        if (kept != offset)
            setContentOffset(kept);
    }
}

void CollectionView::layoutSubviews()
{
    // A data source may show a view it configures, and the show event lays the window
    // out: the collection is laid out again on the next turn, not inside its own tiling.
    if (tilingViews().contains(this)) {
        setNeedsLayout();
        return;
    }
    ScrollView::layoutSubviews();
    prepareLayoutIfNeeded();
    tile();
}

void CollectionView::contentOffsetDidChange()
{
    // Tiled at once, so no frame shows the content moved without its new elements.
    if (m_layout && m_layout->isPrepared() && m_countsValid)
        tile();
    else
        setNeedsLayout();
}

// Works in three steps: collect what the layout wants near the visible area, pool shown elements
// that are no longer wanted, then place the kept ones and ask the data source for the rest.
// Pooling comes before making, so that leaving views can be reused for arriving elements in the
// same pass.
void CollectionView::tile()
{
    if (!m_layout || !m_layout->isPrepared()) {
        // Views that a reload pooled while still shown would otherwise stay on screen with nothing
        // placing them.
        hidePooledViews(m_pool);
        return;
    }
    // Also reached through contentOffsetDidChange(), when the data source or delegate scrolls
    // during the pass; a nested run would change m_visible under the loops below.
    if (tilingViews().contains(this)) {
        setNeedsLayout();
        return;
    }
    tilingViews().insert(this);
    // Removes the mark on leaving the function by whatever path; a mark left behind would stop
    // this collection from tiling again.
    const auto tiled = qScopeGuard([this] { tilingViews().remove(this); });
    // With bounds from y 500 to 980, elements between 400 and 1080 are kept as views.
    const QRectF area = bounds().adjusted(0, -visibleMargin, 0, visibleMargin);
    QHash<ElementKey, LayoutAttributesPtr> wanted;
    for (const LayoutAttributesPtr& attributes : m_layout->layoutAttributesForElementsInRect(area)) {
        if (!attributes || attributes->hidden)
            continue;
        // Cells beyond the current counts are dropped, so the data source is not asked for items
        // it does not have. Supplementary views are exempt, as a section without items may still
        // have a header.
        if (attributes->representedElementCategory == Category::Cell
            && (attributes->indexPath.section() >= numberOfSections()
                || attributes->indexPath.item() >= numberOfItemsInSection(attributes->indexPath.section())))
            continue;
        wanted.insert({attributes->representedElementCategory, attributes->representedElementKind,
                       attributes->indexPath},
                      attributes);
    }

    // Elements that leave go to their pools still shown and are hidden at the end, unless
    // an element coming in took them: hiding and showing a cell with its subviews again
    // cost more than filling it.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        if (it.key().category == Category::Cell && m_delegate) {
            if (auto* cell = qobject_cast<CollectionViewCell*>(it.value()))
                m_delegate->didEndDisplayingCell(*this, *cell, it.key().indexPath);
        }
        enqueue(it.value(), false);
        it = m_visible.erase(it);
    }

    // In layout order, so that views are made top to bottom.
    QList<ElementKey> keys = wanted.keys();
    std::sort(keys.begin(), keys.end(), [&](const ElementKey& a, const ElementKey& b) {
        const QRectF fa = wanted.value(a)->frame;
        const QRectF fb = wanted.value(b)->frame;
        return fa.y() != fb.y() ? fa.y() < fb.y() : fa.x() < fb.x();
    });
    for (const ElementKey& key : keys) {
        const LayoutAttributesPtr& attributes = wanted[key];
        // An element already shown keeps its view and is not requested again, but it is placed
        // anew because its attributes may have changed.
        if (CollectionReusableView* view = m_visible.value(key)) {
            place(view, *attributes);
            continue;
        }
        // Cleared so that a view dequeued for an earlier element is not taken for this one's.
        m_handedOut = nullptr;
        CollectionReusableView* view = makeElement(*attributes);
        // A view the data source kept and returned without dequeuing may be hidden by its
        // pool; only one dequeued for this element tells the data source's wish.
        if (view && view == m_handedOut && key.category == Category::SupplementaryView && view->isHidden())
            m_hiddenByDataSource.insert(view);
        m_handedOut = nullptr;
        // Nothing is recorded, so the next tiling that wants the element asks for it again.
        if (!view)
            continue;
        // A data source may hand back a view it keeps (a profile's one header) instead of
        // dequeuing one: taken again, it must leave its pool, or the pool hides it.
        if (const auto pool = m_pool.find(view->reuseIdentifier()); pool != m_pool.end())
            pool->removeOne(view);
        if (view->superview() != this)
            insertSubview(view, 0);
        // Recorded before the delegate is called, so that cellForItemAtIndexPath() already finds
        // the cell from within willDisplayCell().
        m_visible.insert(key, view);
        place(view, *attributes);
        if (auto* cell = qobject_cast<CollectionViewCell*>(view); cell && key.category == Category::Cell) {
            // A reused cell may carry the state of its previous item, so selection is set both
            // ways from m_selected, which also covers items selected while off screen.
            cell->setSelected(m_selected.contains(key.indexPath));
            if (m_delegate)
                m_delegate->willDisplayCell(*this, *cell, key.indexPath);
        } else if (m_delegate) {
            m_delegate->willDisplaySupplementaryView(*this, *view, key.kind, key.indexPath);
        }
    }
    // Must come last: views taken over by new elements have left the pools by now, and what
    // remains there belongs to no shown element.
    hidePooledViews(m_pool);
}

CollectionReusableView* CollectionView::makeElement(const CollectionViewLayoutAttributes& attributes)
{
    if (!m_dataSource)
        return nullptr;
    if (attributes.representedElementCategory == Category::Cell)
        return m_dataSource->cellForItemAtIndexPath(*this, attributes.indexPath);
    return m_dataSource->viewForSupplementaryElementOfKind(*this, attributes.representedElementKind,
                                                           attributes.indexPath);
}

// Runs for new and kept elements alike. The attributes are handed to the view last, when its
// frame, alpha and visibility are already set.
void CollectionView::place(CollectionReusableView* view, const CollectionViewLayoutAttributes& attributes)
{
    view->placeInLayoutFrame(attributes.frame);
    view->setAlpha(attributes.alpha);
    if (!m_hiddenByDataSource.contains(view))
        view->setHidden(false);
    view->applyLayoutAttributes(attributes);
}

// --- Elements ------------------------------------------------------------------------

LayoutAttributesPtr CollectionView::layoutAttributesForItemAtIndexPath(const IndexPath& indexPath)
{
    prepareLayoutIfNeeded();
    return m_layout ? m_layout->layoutAttributesForItemAtIndexPath(indexPath) : nullptr;
}

IndexPath CollectionView::indexPathForItemAtPoint(const QPointF& point)
{
    // May prepare the layout, and so ask the data source for counts, which is why this variant is
    // not const.
    prepareLayoutIfNeeded();
    return indexPathForItemAtPointAsLaidOut(point);
}

IndexPath CollectionView::indexPathForItemAtPointAsLaidOut(const QPointF& point) const
{
    if (!m_layout || !m_layout->isPrepared())
        return IndexPath();
    // The layout is asked for a 2 by 2 area around the point, as an empty rectangle would
    // intersect nothing. Point (100, 50) gives 99 to 101 by 49 to 51; neighbours caught by it are
    // filtered out by the exact test below.
    for (const LayoutAttributesPtr& attributes :
         m_layout->layoutAttributesForElementsInRect(QRectF(point - QPointF(1, 1), QSizeF(2, 2)))) {
        const QRectF& frame = attributes->frame;
        // Left and top edges belong to the item, right and bottom do not: of two cells spanning y
        // 0 to 100 and 100 to 200, a point at 100 hits the second alone.
        if (attributes->representedElementCategory == Category::Cell && !attributes->hidden
            && point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top()
            && point.y() < frame.bottom())
            return attributes->indexPath;
    }
    return IndexPath();
}

// The cells come in hash order, not in layout order, and include those in the margin outside the
// visible area.
QList<CollectionViewCell*> CollectionView::visibleCells() const
{
    QList<CollectionViewCell*> cells;
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        if (it.key().category == Category::Cell)
            cells.append(qobject_cast<CollectionViewCell*>(it.value()));
    }
    cells.removeAll(nullptr);
    return cells;
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    QList<IndexPath> paths;
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        if (it.key().category == Category::Cell)
            paths.append(it.key().indexPath);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

CollectionViewCell* CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) const
{
    return qobject_cast<CollectionViewCell*>(m_visible.value({Category::Cell, QString(), indexPath}));
}

// Compares pointers among the shown elements, so a pooled or taken cell gives an empty path.
IndexPath CollectionView::indexPathForCell(const CollectionViewCell* cell) const
{
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        if (it.value() == cell && it.key().category == Category::Cell)
            return it.key().indexPath;
    }
    return IndexPath();
}

CollectionReusableView* CollectionView::supplementaryViewForElementKind(const QString& kind,
                                                                        const IndexPath& indexPath) const
{
    return m_visible.value({Category::SupplementaryView, kind, indexPath});
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated)
{
    const LayoutAttributesPtr attributes = layoutAttributesForItemAtIndexPath(indexPath);
    if (!attributes)
        return;
    const QRectF frame = attributes->frame;
    const QMarginsF inset = contentInset();
    // The part of the view left free by the insets. With a height of 500 and insets of 20 and 30
    // it is 450; an item from y 1000 to 1050 then gives offset 980 for top, 780 for centered and
    // 580 for bottom.
    const QSizeF visible(bounds().width() - inset.left() - inset.right(),
                         bounds().height() - inset.top() - inset.bottom());
    QPointF offset = contentOffset();
    // When several vertical flags are set, top wins over centered and centered over bottom.
    // Without a vertical flag the current y is kept, subject to the limits below; the horizontal
    // flags work the same way.
    if (position & ScrollPositionTop)
        offset.setY(frame.top() - inset.top());
    else if (position & ScrollPositionCenteredVertically)
        offset.setY(frame.center().y() - visible.height() / 2 - inset.top());
    else if (position & ScrollPositionBottom)
        offset.setY(frame.bottom() - visible.height() - inset.top());
    if (position & ScrollPositionLeft)
        offset.setX(frame.left() - inset.left());
    else if (position & ScrollPositionCenteredHorizontally)
        offset.setX(frame.center().x() - visible.width() / 2 - inset.left());
    else if (position & ScrollPositionRight)
        offset.setX(frame.right() - visible.width() - inset.left());
    const QPointF minimum = minimumContentOffset();
    const QPointF maximum = maximumContentOffset();
    offset = QPointF(std::clamp(offset.x(), minimum.x(), maximum.x()), std::clamp(offset.y(), minimum.y(), maximum.y()));
    setContentOffset(offset, animated);
}

// --- Selection -----------------------------------------------------------------------

QList<IndexPath> CollectionView::indexPathsForSelectedItems() const { return m_selected; }

void CollectionView::selectItemAtIndexPath(const IndexPath& indexPath, bool animated, ScrollPosition position)
{
    if (!m_allowsMultipleSelection) {
        // Iterates over a copy because deselectItemAtIndexPath() removes entries from m_selected.
        for (const IndexPath& selected : QList<IndexPath>(m_selected)) {
            if (selected != indexPath)
                deselectItemAtIndexPath(selected, animated);
        }
    }
    if (!m_selected.contains(indexPath))
        m_selected.append(indexPath);
    // An item without a view has no cell to mark; tile() applies the selection when it creates
    // one.
    if (CollectionViewCell* cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(true);
    if (position != ScrollPositionNone)
        scrollToItemAtIndexPath(indexPath, position, animated);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& indexPath, bool animated)
{
    Q_UNUSED(animated);
    m_selected.removeAll(indexPath);
    if (CollectionViewCell* cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(false);
}

void CollectionView::userSelectedItemAtIndexPath(const IndexPath& indexPath)
{
    // With multiple selection a second tap on an item deselects it, without asking
    // shouldSelectItemAtIndexPath().
    if (m_allowsMultipleSelection && m_selected.contains(indexPath)) {
        deselectItemAtIndexPath(indexPath);
        if (m_delegate)
            m_delegate->didDeselectItemAtIndexPath(*this, indexPath);
        return;
    }
    if (m_delegate && !m_delegate->shouldSelectItemAtIndexPath(*this, indexPath))
        return;
    // Compared with the selection afterwards to find what single selection pushed out. With A
    // selected and B tapped, the delegate hears that A was deselected and then that B was
    // selected. Tapping A again reports just its selection.
    const QList<IndexPath> before = m_selected;
    selectItemAtIndexPath(indexPath);
    if (!m_delegate)
        return;
    for (const IndexPath& previous : before) {
        if (!m_selected.contains(previous))
            m_delegate->didDeselectItemAtIndexPath(*this, previous);
    }
    m_delegate->didSelectItemAtIndexPath(*this, indexPath);
}

void CollectionView::setHighlightedIndexPath(const IndexPath& indexPath)
{
    if (indexPath == m_highlighted)
        return;
    const IndexPath old = m_highlighted;
    // Stored before the cells and the delegate are told, so a callback that sets the same path
    // again returns at the check above instead of repeating the notifications.
    m_highlighted = indexPath;
    if (!old.isEmpty()) {
        if (CollectionViewCell* cell = cellForItemAtIndexPath(old))
            cell->setHighlighted(false);
        if (m_delegate)
            m_delegate->didUnhighlightItemAtIndexPath(*this, old);
    }
    if (!indexPath.isEmpty()) {
        if (CollectionViewCell* cell = cellForItemAtIndexPath(indexPath))
            cell->setHighlighted(true);
        if (m_delegate)
            m_delegate->didHighlightItemAtIndexPath(*this, indexPath);
    }
}

void CollectionView::mousePressEvent(QMouseEvent* event)
{
    // An accepted event is not passed on to the parent widget.
    event->accept();
    m_pressed = IndexPath();
    if (event->button() != Qt::LeftButton || !m_allowsSelection)
        return;
    const IndexPath indexPath = indexPathForItemAtPoint(pointFromWidgetPosition(event->position()));
    if (indexPath.isEmpty())
        return;
    // An item that may not be highlighted cannot be tapped either.
    if (m_delegate && !m_delegate->shouldHighlightItemAtIndexPath(*this, indexPath))
        return;
    m_pressed = indexPath;
    setHighlightedIndexPath(indexPath);
}

void CollectionView::draggingWillBegin()
{
    // A press held long enough to highlight an item before the drag selects nothing.
    m_pressed = IndexPath();
    setHighlightedIndexPath(IndexPath());
}

void CollectionView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (m_pressed.isEmpty())
        return;
    const IndexPath indexPath = indexPathForItemAtPoint(pointFromWidgetPosition(event->position()));
    // Leaving the item removes the highlight but keeps m_pressed. Coming back and releasing over
    // it still selects it, though the highlight does not return.
    if (indexPath != m_pressed)
        setHighlightedIndexPath(IndexPath());
}

void CollectionView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Copied and cleared before the callbacks, so the press is over whatever the delegate does in
    // response.
    const IndexPath pressed = m_pressed;
    m_pressed = IndexPath();
    setHighlightedIndexPath(IndexPath());
    if (pressed.isEmpty() || event->button() != Qt::LeftButton)
        return;
    // The hit test is repeated at release, so a tap counts only if the item pressed is still the
    // one under the pointer.
    if (indexPathForItemAtPoint(pointFromWidgetPosition(event->position())) == pressed)
        userSelectedItemAtIndexPath(pressed);
}

} // namespace platform::ui
