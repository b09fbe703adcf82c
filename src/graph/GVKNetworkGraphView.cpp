/*
 * Shows a tree as rings: the root in the middle, its children (the main items) on a circle around
 * it, and deeper children on smaller arcs facing away from their parent. The tree is built from
 * the data source between beginUpdates and endUpdates, and the layout that follows runs a pass:
 * flatten the tree, work out positions, move the views, restack them, size the content. Main items
 * beyond the ring's capacity fold into the overflow button, which turns a window over them. Lines
 * are painted from the views' current frames and stay hidden while a pass is moving them.
 */
#include "GVKNetworkGraphView.h"

#include "GVKAssertion.h"
#include "GVKNetworkGraphAdditions.h"
#include "GVKNetworkGraphItem.h"
#include "GVKNetworkGraphItemView.h"
#include "GVKNetworkGraphViewDataSource.h"
#include "GVKNetworkGraphViewDelegate.h"

#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/PinchGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"

#include <QEasingCurve>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

using platform::ui::IndexPath;

namespace {

constexpr double kTwoPi = 2 * M_PI;
constexpr double kFrameInterval = 1.0 / 60;

// Wraps a value into the range from low up to but not including high. For example -90 degrees in 0
// to 360 is -90 - floor(-0.25) * 360 = 270.
double normalize(double value, double low, double high)
{
    return (value - low) - std::floor((value - low) / (high - low)) * (high - low) + low;
}

// The remainder keeps the sign of the index in C++, hence the second step: -1 of 5 gives -1, then
// 4. The count must not be zero.
qsizetype normalizeIndex(qsizetype index, qsizetype count) { return ((index % count) + count) % count; }

double distance(const QPointF& a, const QPointF& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

double arcLengthWithRadius(double radius, double angle) { return std::abs(radius * angle); }

// With y growing downwards, a growing angle runs clockwise on the screen: 0 is to the right, a
// quarter turn is below.
QPointF pointOnCircleWithCenter(const QPointF& center, double radius, double angle)
{
    return QPointF(center.x() + radius * std::cos(angle), center.y() + radius * std::sin(angle));
}

// In single precision, as the layout's numbers were first worked out.
double angleBetweenPoints(const QPointF& from, const QPointF& to)
{
    const float dy = float(to.y() - from.y());
    const float dx = float(to.x() - from.x());
    return double(std::atan2(dy, dx));
}

QRectF frameCenteredOn(const QPointF& center, const QSizeF& size)
{
    return QRectF(center.x() - size.width() / 2, center.y() - size.height() / 2, size.width(), size.height());
}

// The part of an item view that is drawn, where the view stands now.
QRectF drawnRectOf(const GVKNetworkGraphItemView& view)
{
    const QRectF frame = view.frame();
    return view.drawnRectForSize(frame.size()).translated(frame.topLeft());
}

// The line between two drawn rectangles: from centre to centre, but only the part outside
// both, so that it ends at their edges. Nothing when they cover all of it.
void appendLineBetween(QPainterPath& path, const QRectF& from, const QRectF& to)
{
    // Works in fractions of the way from centre to centre. With centres 100 apart on a level line
    // and widths of 40 and 20, the line leaves the first rectangle at 0.2 and enters the second at
    // 0.9, so it runs from 20 to 90.
    const QPointF start = from.center();
    const QPointF direction = to.center() - start;
    // How far along the line it leaves a rectangle centred on one of its ends.
    const auto leaving = [&direction](const QRectF& rect) {
        constexpr double kNever = std::numeric_limits<double>::infinity();
        const double alongX = direction.x() == 0 ? kNever : rect.width() / 2 / std::abs(direction.x());
        const double alongY = direction.y() == 0 ? kNever : rect.height() / 2 / std::abs(direction.y());
        return std::min(alongX, alongY);
    };
    const double from0 = leaving(from);
    const double to1 = 1 - leaving(to);
    // Centres that coincide give infinity on one side and minus infinity on the other, so nothing
    // is drawn. Written as a negation so that a NaN ends here too.
    if (!(from0 < to1))
        return;
    path.moveTo(start + direction * from0);
    path.lineTo(start + direction * to1);
}

// The points where two circles meet: 0, 1 (touching) or 2. Outputs are written only for
// the points found.
int calculateIntersectionPoints(QPointF& point1, QPointF& point2, double radius1, double radius2,
                                const QPointF& center1, const QPointF& center2)
{
    const double dist = distance(center1, center2);
    // Too far apart, one inside the other, or the same circle. This also keeps a distance of zero
    // from reaching the divisions below.
    if (dist > radius1 + radius2 || dist < std::abs(radius1 - radius2) || (dist == 0 && radius1 == radius2))
        return 0;
    // a is the way from the first centre to the chord through both points, h is half that chord.
    // For two radii of 5 with centres at (0, 0) and (6, 0), a is 3 and h is 4, which gives (3, -4)
    // as the first point and (3, 4) as the second.
    const double a = (radius1 * radius1 - radius2 * radius2 + dist * dist) / (2 * dist);
    const double h = std::sqrt(radius1 * radius1 - a * a);
    const QPointF p = center1 + (a / dist) * (center2 - center1);
    if (dist == radius1 + radius2) {
        point1 = p;
        return 1;
    }
    point1 = QPointF(p.x() + (h / dist) * (center2.y() - center1.y()), p.y() - (h / dist) * (center2.x() - center1.x()));
    point2 = QPointF(p.x() - (h / dist) * (center2.y() - center1.y()), p.y() + (h / dist) * (center2.x() - center1.x()));
    return 2;
}

// The ends of a child's sector: where its circle meets its neighbours' on the side away
// from the parent, or else the part of its circle outside the parent's circle. False when
// that part has no two ends (a zero radius, a shrink factor of 0 or above 2).
bool calculateSectorEndPoints(QPointF& start, QPointF& end, double mainRadius, double radius, const QPointF& center,
                              const QPointF& leftCenter, const QPointF& rightCenter, const QPointF& mainCenter)
{
    // The order of the two points matters, because the sector runs from start to end with growing
    // angles. For a child to the right of its parent the first point lies below and the second
    // above, so the sector goes from above, through the right, to below, away from the parent.
    const auto fallback = [&] {
        QPointF p1;
        QPointF p2;
        if (calculateIntersectionPoints(p1, p2, radius, mainRadius, center, mainCenter) < 2)
            return false;
        end = p1;
        start = p2;
        return true;
    };
    // A neighbour at the same centre is the child itself, alone in its ring. From a distance of
    // two radii on, the circles at best touch, so the neighbour sets no limit to the sector.
    if (center == leftCenter || center == rightCenter || distance(center, leftCenter) >= 2 * radius
        || distance(center, rightCenter) >= 2 * radius)
        return fallback();
    QPointF l1;
    QPointF l2;
    QPointF r1;
    QPointF r2;
    calculateIntersectionPoints(l1, l2, radius, radius, center, leftCenter);
    calculateIntersectionPoints(r1, r2, radius, radius, center, rightCenter);
    // Two neighbouring circles cross at two points, and the one beyond the parent's circle bounds
    // the sector. If both crossings with a neighbour lie within the parent's circle, the fallback
    // takes over.
    const auto outside = [&](const QPointF& point) { return distance(point, mainCenter) > mainRadius; };
    if (!(outside(l1) || outside(l2)) || !(outside(r1) || outside(r2)))
        return fallback();
    start = outside(l1) ? l1 : l2;
    end = outside(r1) ? r1 : r2;
    return true;
}

// How many children fit along an arc, truncated; unlimited room when items take none.
qsizetype capacityOf(double arc, double room)
{
    constexpr double kUnlimited = double(std::numeric_limits<int>::max());
    if (room == 0)
        return arc > 0 ? qsizetype(kUnlimited) : 0;
    const double fitting = arc / room;
    // Clamping lets a NaN through, and converting a NaN or a number too large for the integer type
    // is undefined, so both are dealt with before the conversion.
    if (std::isnan(fitting))
        return 0;
    return qsizetype(std::clamp(fitting, -kUnlimited, kUnlimited));
}

} // namespace

GVKNetworkGraphView::GVKNetworkGraphView(const QRectF& frame)
    : ScrollView(frame)
    , m_lineColor(platform::ui::Color::blackColor())
{
    // The view paints just the lines in drawRect, so it must not promise Qt to fill its whole
    // area.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_visibleMainItems.reserve(32);

    m_overflowButton = new platform::ui::Button(platform::ui::Button::ButtonType::Custom, QRectF(0, 0, 100, 100));
    m_overflowButton->setTitle(QStringLiteral("more"));
    m_overflowButton->setBackgroundColor(platform::ui::Color::lightGrayColor());
    // It shows only while main items are left out of the ring.
    m_overflowButton->setHidden(true);
    m_overflowButton->addTarget(this, [this] { overflowButtonPressed(); });
    addSubview(m_overflowButton);

    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);

    m_tapGestureRecognizer = new platform::ui::TapGestureRecognizer;
    // As the delegate, this view is asked in shouldReceiveTouch and can leave touches on buttons
    // to those buttons.
    m_tapGestureRecognizer->setDelegate(this);
    addGestureRecognizer(m_tapGestureRecognizer);
    connect(m_tapGestureRecognizer, &platform::ui::GestureRecognizer::recognized, this, [this] { didTap(); });

    m_pinchGestureRecognizer = new platform::ui::PinchGestureRecognizer(this);
    m_pinchGestureRecognizer->setCancelsTouchesInView(true);
    connect(m_pinchGestureRecognizer, &platform::ui::PinchGestureRecognizer::recognized, this, [this] { didPinch(); });
}

GVKNetworkGraphView::~GVKNetworkGraphView()
{
    *m_alive = false;
    // Waiting overflow steps are taken back here. Callbacks of passes and animations are not
    // cancelled; they hold a weak reference to m_alive and do nothing once it has expired.
    cancelScheduledOverflowSteps();
}

void GVKNetworkGraphView::setDelegate(GVKNetworkGraphViewDelegate* delegate)
{
    // The optional parts of the delegate are separate interfaces. One that the delegate does not
    // implement is null here, as they all are for a null delegate, so each use tests its pointer
    // first.
    m_delegate = delegate;
    setScrollViewDelegate(delegate);
    // Found once here: sizes are asked per item on every pass.
    m_itemSizes = dynamic_cast<GVKNetworkGraphViewItemSizes*>(delegate);
    m_selection = dynamic_cast<GVKNetworkGraphViewSelection*>(delegate);
    m_deselection = dynamic_cast<GVKNetworkGraphViewDeselection*>(delegate);
    m_spreadFactorDelegate = dynamic_cast<GVKNetworkGraphViewSpreadFactor*>(delegate);
    m_overflowDelegate = dynamic_cast<GVKNetworkGraphViewOverflow*>(delegate);
}

// --- Configuration ---------------------------------------------------------------------

void GVKNetworkGraphView::setSpreadFactor(double spreadFactor, bool animated)
{
    // Clamped before the comparison, so a pinch that stays beyond a limit starts no further passes
    // and sends no further notices once the limit is reached.
    if (spreadFactor < m_minimumSpreadFactor)
        spreadFactor = m_minimumSpreadFactor;
    if (spreadFactor > m_maximumSpreadFactor)
        spreadFactor = m_maximumSpreadFactor;
    if (spreadFactor == m_spreadFactor)
        return;
    m_spreadFactor = spreadFactor;
    // The pass reads m_radius, so the radius has to be renewed before it. The delegate hears last,
    // with the clamped factor and the new positions in place.
    updateCircleRadius();
    invalidateLayoutAnimated(animated);
    if (m_spreadFactorDelegate)
        m_spreadFactorDelegate->didChangeSpreadFactor(*this, m_spreadFactor);
}

void GVKNetworkGraphView::setDepthShrinkFactor(double factor, bool animated)
{
    if (factor == m_depthShrinkFactor)
        return;
    // The radius needs no update: it belongs to the first ring, and deeper radii are derived from
    // it with this factor during the pass.
    m_depthShrinkFactor = factor;
    invalidateLayoutAnimated(animated);
}

void GVKNetworkGraphView::setLineColor(const platform::ui::Color& color)
{
    m_lineColor = color;
    update();
}

void GVKNetworkGraphView::setLineWidth(double width)
{
    m_lineWidth = width;
    update();
}

// --- Building the tree -----------------------------------------------------------------

void GVKNetworkGraphView::beginUpdates()
{
    if (m_updateCount == 0) {
        m_isUpdating = true;
        // So that the layout the outermost end asks for runs a pass.
        m_oldBounds = QRectF();
    }
    // Updates nest. reloadData called between a caller's own begin and end just raises the count
    // to 2 and back to 1, and the layout waits for the caller's end.
    ++m_updateCount;
}

void GVKNetworkGraphView::endUpdates()
{
    // Held at zero, so a surplus end cannot make the next begin look like a nested one.
    m_updateCount = std::max(0, m_updateCount - 1);
    if (m_updateCount > 0)
        return;
    m_isUpdating = false;
    setNeedsLayout();
}

// Inserts the item and then, depth first, its whole subtree as the data source describes it.
// Without an open update, a data source or a view for the path, nothing is added, and the children
// of an item that got no view are not asked for.
void GVKNetworkGraphView::insertItemAtIndexPath(const IndexPath& indexPath)
{
    if (!GVK_CHECK(m_isUpdating, "GVKNetworkGraphView::insertItemAtIndexPath",
                   "You must call -beginUpdates before adding items to the graph view"))
        return;
    if (!m_dataSource)
        return;
    m_needsZPositionUpdate = true;
    const IndexPath parentPath = gvk_parentIndexPath(indexPath);
    GVKNetworkGraphItem* parent = parentPath.isEmpty() ? nullptr : itemAtIndexPath(parentPath);
    // A second root would leave the first tree's views behind.
    if (!parent && m_rootItem)
        deleteItemAtIndexPath(gvk_centerIndexPath());

    GVKNetworkGraphItemView* view = m_dataSource->viewForItemAtIndexPath(*this, indexPath);
    if (!view)
        return;
    // New views start in the middle, so the first animated pass moves them outwards from there.
    view->setCenter(circleCenter());
    addSubview(view);
    // Below its parent: children come out from under the item they belong to.
    if (parent && parent->view() && parent->view()->superview() == this)
        view->stackUnder(parent->view());
    auto item = std::make_shared<GVKNetworkGraphItem>(view, view->center());
    if (parent)
        parent->addChild(item);
    else
        m_rootItem = item;

    // The item is in the tree by now, which the recursion needs: each child looks up its parent by
    // path. A negative count is taken as none.
    const qsizetype count = std::max<qsizetype>(0, m_dataSource->numberOfSubItemsAtIndexPath(*this, indexPath));
    for (qsizetype i = 0; i < count; ++i)
        insertItemAtIndexPath(indexPath.byAddingIndex(i));
}

void GVKNetworkGraphView::deleteItemAtIndexPath(const IndexPath& indexPath)
{
    if (!GVK_CHECK(m_isUpdating, "GVKNetworkGraphView::deleteItemAtIndexPath",
                   "You must call -beginUpdates before removing items from the graph view"))
        return;
    m_needsZPositionUpdate = true;
    GVKNetworkGraphItem* found = itemAtIndexPath(indexPath);
    if (!found)
        return;
    // The walks and lines of the last pass point into the tree that changes now.
    m_visibleMainItems.clear();
    m_cachedFlattenedTree.clear();
    m_lines.clear();
    // Keeps the item alive while it leaves the tree, since its parent's list may hold the last
    // other reference.
    const std::shared_ptr<GVKTreeNode> item = found->shared_from_this();
    item->removeFromTree();
    // The root has no parent whose removeChild would take its view away, so that is done here
    // before the reference is dropped.
    if (item == m_rootItem) {
        m_rootItem->takeViewAway();
        m_rootItem.reset();
    }
}

void GVKNetworkGraphView::reloadData()
{
    // Deleting and inserting share one update, so no pass sees the empty tree in between.
    beginUpdates();
    m_overflowButton->setHidden(true);
    m_firstVisibleIndex = 0;
    // Steps of the old tree's button would turn the new tree's window.
    cancelScheduledOverflowSteps();
    deleteItemAtIndexPath(gvk_centerIndexPath());
    insertItemAtIndexPath(gvk_centerIndexPath());
    endUpdates();
    // Jumps without animation, so that a centring run towards the old tree's position is stopped
    // as well.
    centerViewAnimated(false);
}

// --- Lookups ---------------------------------------------------------------------------

GVKNetworkGraphItem* GVKNetworkGraphView::itemAtIndexPath(const IndexPath& indexPath) const
{
    return static_cast<GVKNetworkGraphItem*>(GVKTreeNode::nodeAtIndexPath(indexPath, m_rootItem.get()));
}

GVKNetworkGraphItemView* GVKNetworkGraphView::itemViewAtIndexPath(const IndexPath& indexPath) const
{
    GVKNetworkGraphItem* item = itemAtIndexPath(indexPath);
    return item ? item->view() : nullptr;
}

// Searches the tree from the root, so the cost grows with its size. The lists are local because
// the cached one describes the last pass and may be empty after a deletion.
std::optional<IndexPath> GVKNetworkGraphView::indexPathOfItemView(const GVKNetworkGraphItemView* view) const
{
    if (!view || !m_rootItem)
        return std::nullopt;
    if (m_rootItem->view() == view)
        return gvk_centerIndexPath();
    std::vector<GVKTreeNode*> flat;
    std::vector<GVKTreeNode*> workList;
    m_rootItem->flattenTreeInto(flat, workList);
    for (size_t i = 1; i < flat.size(); ++i) {
        if (static_cast<GVKNetworkGraphItem*>(flat[i])->view() == view)
            return flat[i]->indexPath();
    }
    return std::nullopt;
}

// Names the main item in slot 0 of the ring: the place the overflow button covers while items are
// left out.
IndexPath GVKNetworkGraphView::overflowIndexPath() const { return IndexPath{0, m_firstVisibleIndex}; }

GVKNetworkGraphItemView* GVKNetworkGraphView::overflowItemView() const
{
    return itemViewAtIndexPath(overflowIndexPath());
}

// The data source may answer with fewer or more than the tree holds. Told 5 with 3 inserted, this
// gives 3; without an item or a data source it gives 0.
qsizetype GVKNetworkGraphView::childCount(const GVKNetworkGraphItem* item, const IndexPath& indexPath) const
{
    if (!item || !m_dataSource)
        return 0;
    const qsizetype asked = m_dataSource->numberOfSubItemsAtIndexPath(*const_cast<GVKNetworkGraphView*>(this), indexPath);
    // A count above the children inserted would make lookups land on the parent.
    return std::clamp<qsizetype>(asked, 0, qsizetype(item->children().size()));
}

// With 12 main items and 8 slots this gives 4. The item under the button has a slot and is not
// counted, and the slots are those of the last pass.
qsizetype GVKNetworkGraphView::numberOfItemsInOverflow() const
{
    static const IndexPath center{0};
    return std::max<qsizetype>(0, childCount(m_rootItem.get(), center) - m_numberOfVisibleMainItems);
}

bool GVKNetworkGraphView::isVisibleMainItem(const GVKNetworkGraphItem* item) const
{
    return std::find(m_visibleMainItems.begin(), m_visibleMainItems.end(), item) != m_visibleMainItems.end();
}

bool GVKNetworkGraphView::isIndexPathInOverflow(const IndexPath& indexPath) const
{
    if (numberOfItemsInOverflow() == 0)
        return false;
    return !isVisibleMainItem(itemAtIndexPath(indexPath)) || indexPath == overflowIndexPath();
}

// Works on the count taken at the start of the pass, so the data source is not asked again for
// each item. The item under the button counts as in the overflow here, because its own view is
// hidden.
bool GVKNetworkGraphView::isMainIndexInOverflow(qsizetype mainIndex, qsizetype itemsInOverflow) const
{
    if (itemsInOverflow == 0)
        return false;
    const GVKNetworkGraphItem* item = m_rootItem.get();
    // An index without a child leaves the root in place, which is not among the visible main
    // items, so the answer is then yes.
    if (mainIndex >= 0 && size_t(mainIndex) < item->children().size())
        item = m_rootItem->childItem(size_t(mainIndex));
    return !isVisibleMainItem(item) || mainIndex == m_firstVisibleIndex;
}

// Climbs to the main item, the one whose parent is the root, and answers for the whole branch. The
// root itself is never in the overflow. Unlike isMainIndexInOverflow, this does not count the item
// under the button, since it holds a slot.
bool GVKNetworkGraphView::isItemInOverflow(const GVKNetworkGraphItem* item) const
{
    while (item) {
        const GVKNetworkGraphItem* parent = item->parentItem();
        if (!parent)
            return false;
        if (!parent->hasParent())
            return !isVisibleMainItem(item);
        item = parent;
    }
    return false;
}

QSizeF GVKNetworkGraphView::itemSizeAtDepth(std::size_t depth) const
{
    if (m_itemSizes)
        return m_itemSizes->sizeForItemsWithDepth(*const_cast<GVKNetworkGraphView*>(this), depth);
    return m_itemSize;
}

// --- Layout ----------------------------------------------------------------------------

void GVKNetworkGraphView::updateCircleRadius()
{
    // The spread factor is the ring's diameter as a share of the shorter side. With bounds of 320
    // by 480 and a factor of 0.5 the radius is 320 * 0.25 = 80.
    m_radius = std::min(bounds().width(), bounds().height()) * (m_spreadFactor * 0.5);
}

void GVKNetworkGraphView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    layoutOverflowButton();
    // Scrolling moves the bounds but keeps their size: no pass for that.
    if (bounds().size() == m_oldBounds.size())
        return;
    // A view shown in the middle of an update lays out the window: the pass the update's
    // end asks for is still to come.
    if (m_isUpdating)
        return;
    // Recorded even when there is no root yet. The pass for a tree inserted later at the same size
    // comes about because beginUpdates empties this rectangle.
    m_oldBounds = bounds();
    updateCircleRadius();
    if (m_rootItem)
        invalidateLayoutAnimated(true);
}

void GVKNetworkGraphView::invalidateLayoutAnimated(bool animated)
{
    invalidateLayoutWithAnimationDuration(animated ? kAnimatedLayoutDuration : 0);
}

// One complete pass, and the order matters. The coordinates are reset through the flattened tree,
// the views move to those coordinates, the restacking walks the flattened tree again, and the
// content size is measured from the moves just recorded.
void GVKNetworkGraphView::invalidateLayoutWithAnimationDuration(double duration)
{
    if (m_rootItem)
        m_rootItem->flattenTreeInto(m_cachedFlattenedTree, m_flattenWorkList);
    else
        m_cachedFlattenedTree.clear();
    recalculateItemCoordinates();
    updateItemViewPositionsWithAnimationDuration(duration);
    updateZPositions();
    updateContentSize(duration);
}

void GVKNetworkGraphView::recalculateItemCoordinates()
{
    m_visibleMainItems.clear();
    if (!m_rootItem)
        return;
    // Back to (0, 0) means without a place. An item that gets no slot below stays that way, and
    // the view step then folds it into the button or its parent.
    for (GVKTreeNode* node : m_cachedFlattenedTree)
        static_cast<GVKNetworkGraphItem*>(node)->setPosition(QPointF());
    m_rootItem->setPosition(circleCenter());
    m_path = IndexPath{0};
    recalculateItemCoordinatesAtIndexPath(m_rootItem.get(), m_path, 0, kTwoPi);
}

// Places the children of one item along the arc from startAngle to endAngle, then gives each child
// that has children a sector of its own and descends into it. The item must have its position
// already, and path must name it, since the data source is asked with that path.
void GVKNetworkGraphView::recalculateItemCoordinatesAtIndexPath(GVKNetworkGraphItem* item, IndexPath& path,
                                                                 double startAngle, double endAngle)
{
    const qsizetype depth = path.length() - 1;
    const double shrink = std::pow(m_depthShrinkFactor, double(depth));
    const double circleRadius = m_radius * shrink;
    const double spacing = m_spacing * shrink;

    double span = std::abs(endAngle - startAngle);
    // A sector may run across angle zero. From 255 to 105 degrees the difference is 150, but the
    // way through zero is 360 - 150 = 210.
    if (startAngle > endAngle)
        span = kTwoPi - span;
    // The room per child is measured with the size of the parent's own depth.
    const QSizeF size = itemSizeAtDepth(std::size_t(depth));
    // The diagonal is the room an item needs whichever way it lies to the ring. Radius and spacing
    // shrink alike, so for the same item size and span a deeper ring holds as many as the first. A
    // radius of 100 with a diagonal of 100 and a spacing of 1 gives 6 on a full circle.
    const double diagonal = std::sqrt(size.width() * size.width() + size.height() * size.height());
    const qsizetype capacity = capacityOf(arcLengthWithRadius(circleRadius, span), spacing * diagonal);

    const qsizetype count = childCount(item, path);
    qsizetype slots = std::max<qsizetype>(0, std::min(count, capacity));
    // Of 6 slots 5 are used, of 4 it is 3; the item that loses its slot goes to the overflow.
    // Rings of up to 3 stay as they are.
    if (m_forceOddNumberOfMainItems && depth == 0 && slots > 3 && slots % 2 == 0)
        --slots;
    // Stored before the early return, so that a ring without room reports its whole count as
    // overflow.
    if (depth == 0)
        m_numberOfVisibleMainItems = slots;
    // Also keeps a capacity of 0 from the division below.
    if (slots == 0)
        return;

    // Main items share the whole circle; deeper children keep the spacing of a full
    // sector and sit in its middle.
    const double step = depth == 0 ? span / double(slots) : span / double(capacity);
    // Centres the row in its span. In a sector of 200 degrees with room for 5, three children
    // stand 40 apart and start at 60, so they are at 60, 100 and 140. On the main ring the half
    // step taken off again makes the offset zero, and slot 0 lies exactly at the rotation offset.
    double offset = (span - step * double(slots - 1)) / 2;
    if (depth == 0)
        offset -= step / 2;
    // The ring is a window over the main items that wraps at the end: with 12 items, 5 slots and a
    // first index of 10 it shows 10, 11, 0, 1 and 2.
    const qsizetype first = depth == 0 ? m_firstVisibleIndex : 0;
    const QPointF parentPosition = item->position();
    const auto angleOfSlot = [&](qsizetype slot) { return m_rotationOffset + startAngle + step * double(slot) + offset; };
    const auto childInSlot = [&](qsizetype slot) {
        return item->childItem(size_t(normalizeIndex(first + slot, count)));
    };

    // The main items are collected in slot order, which debugDraw relies on to find the
    // neighbours.
    for (qsizetype slot = 0; slot < slots; ++slot) {
        GVKNetworkGraphItem* child = childInSlot(slot);
        child->setPosition(pointOnCircleWithCenter(parentPosition, circleRadius, angleOfSlot(slot)));
        if (depth == 0)
            m_visibleMainItems.push_back(child);
    }

    // The same radius that the recursion works out for the next depth, so the sector ends lie on
    // the circle the grandchildren will use.
    const double childRadius = circleRadius * m_depthShrinkFactor;
    for (qsizetype slot = 0; slot < slots; ++slot) {
        const qsizetype index = normalizeIndex(first + slot, count);
        GVKNetworkGraphItem* child = item->childItem(size_t(index));
        if (child->isLeaf())
            continue;
        // The neighbours wrap around the ring. With a single slot both are the child itself, and
        // calculateSectorEndPoints falls back to the parent's circle.
        const qsizetype previous = normalizeIndex(slot - 1, slots);
        const qsizetype next = normalizeIndex(slot + 1, slots);
        const QPointF left = pointOnCircleWithCenter(parentPosition, circleRadius, angleOfSlot(previous));
        const QPointF right = pointOnCircleWithCenter(parentPosition, circleRadius, angleOfSlot(next));
        QPointF start;
        QPointF end;
        // Without two ends the sector is unknown: such a child's children get no place.
        if (!calculateSectorEndPoints(start, end, circleRadius, childRadius, child->position(), left, right,
                                      parentPosition))
            continue;
        // The offset turns the first ring only: deeper levels follow the true directions.
        const double childStart = normalize(angleBetweenPoints(child->position(), start) - m_rotationOffset, 0, kTwoPi);
        // Taken off here because angleOfSlot adds it again. With an offset of 90 degrees a true
        // direction of 30 becomes -60, wrapped to 300, and 300 + 90 is 30 once more.
        const double childEnd = normalize(angleBetweenPoints(child->position(), end) - m_rotationOffset, 0, kTwoPi);
        // One path object serves the whole recursion, so what is appended must be removed again
        // before the next sibling.
        path.appendIndex(index);
        recalculateItemCoordinatesAtIndexPath(child, path, childStart, childEnd);
        path.removeLastIndex();
    }
}

void GVKNetworkGraphView::updateItemViewPositionsWithAnimationDuration(double duration)
{
    if (!m_rootItem)
        return;
    // Assumed unneeded until the walk below meets a main item that has to fold into the button.
    m_overflowButtonNeeded = false;
    if (GVKNetworkGraphItemView* rootView = m_rootItem->view())
        rootView->setFrame(frameCenteredOn(circleCenter(), itemSizeAtDepth(0)));

    m_lines.clear();
    m_moves.clear();
    // Taken once for the whole walk, after the new number of slots is known. It decides for whole
    // branches, through their main item.
    m_itemsInOverflow = numberOfItemsInOverflow();
    // Items left out of the ring gather at this item's new position, so it is looked up before the
    // walk begins.
    const GVKNetworkGraphItem* overflowItem = itemAtIndexPath(overflowIndexPath());
    m_path = IndexPath{0};
    updateItemViewPositionsAtIndexPath(m_rootItem.get(), m_path, circleCenter(), overflowItem, false);
    // Hiding and showing a widget repaints around it: the button changes only when it must.
    if (m_overflowButton->isHidden() == m_overflowButtonNeeded)
        m_overflowButton->setHidden(!m_overflowButtonNeeded);

    // One block, one clock: every view of the pass moves with the same animation.
    const auto applyMoves = [this] {
        for (const ViewMove& move : m_moves) {
            move.view->setFrame(move.frame);
            move.view->setAlpha(move.alpha);
        }
    };
    // Views that fade out must stay shown until the animation is over, so they are hidden in its
    // completion. The weak reference covers a graph view that is destroyed in the meantime.
    if (duration > 0) {
        std::weak_ptr<bool> alive = m_alive;
        platform::ui::View::animate(duration, 0, applyMoves, [this, alive](bool /*finished*/) {
            if (!alive.expired())
                hideFadedOutItemViews();
        });
    } else {
        // Nothing fades here, so views at zero alpha are hidden at once.
        applyMoves();
        for (const ViewMove& move : m_moves) {
            if (move.alpha == 0 && !move.view->isHidden())
                move.view->setHidden(true);
        }
    }

    update();
    // Counted even for a duration of 0: the lines then stay hidden until the main loop comes
    // round, and reappear with the views in their new places.
    startAnimatedUpdateWithDuration(duration);
    updateLinesLayerVisibility();
    layoutOverflowButton();
}

// Records a move for every child that has a view, without moving it yet, and goes down the whole
// tree. itemTarget is where the parent is heading, so a folded branch ends up in one spot: each
// level hands its own target on to the next.
void GVKNetworkGraphView::updateItemViewPositionsAtIndexPath(GVKNetworkGraphItem* item, IndexPath& path,
                                                              const QPointF& itemTarget,
                                                              const GVKNetworkGraphItem* overflowItem,
                                                              bool branchInOverflow)
{
    const qsizetype count = childCount(item, path);
    if (count == 0)
        return;
    // The path still names the parent here. The root's path has one index, so its children have
    // depth 1.
    const qsizetype childDepth = path.length();
    const QSizeF size = itemSizeAtDepth(std::size_t(childDepth));

    for (qsizetype i = 0; i < count; ++i) {
        path.appendIndex(i);
        GVKNetworkGraphItem* child = item->childItem(size_t(i));
        QPointF target = child->position();
        // Position 1 of the path is the main item's index at whatever depth the child is, so a
        // whole branch is hidden together with its main item.
        const bool hidden = !child->isPlaced() || isMainIndexInOverflow(path.indexAtPosition(1), m_itemsInOverflow);
        if (hidden) {
            if (childDepth == 1) {
                // A main item without a place collapses into the button's slot.
                m_overflowButtonNeeded = true;
                target = overflowItem ? overflowItem->position() : QPointF();
            } else {
                // Into its parent, at the parent's new place.
                target = itemTarget;
            }
        }
        GVKNetworkGraphItemView* view = child->view();
        if (view) {
            if (!hidden) {
                // Coming out of the button or its parent, it shows from the start of its move.
                if (view->alpha() != 1)
                    view->setAlpha(1);
                if (view->isHidden())
                    view->setHidden(false);
            }
            // Hidden items move as well, fading to zero on the way. The item goes along because
            // updateContentSize has to know whether it has a place.
            m_moves.push_back({view, frameCenteredOn(target, size), hidden ? 0.0 : 1.0, child});
        }
        // isItemInOverflow(child), known from the main item down.
        const bool childInOverflow = childDepth == 1 ? !isVisibleMainItem(child) : branchInOverflow;
        // The item under the button is joined to the button; one that folds into its parent
        // to nothing.
        if (!childInOverflow && item->view()) {
            // A line without a second view ends at the overflow button. Items left out of the ring
            // would all draw that same line, which is why they were ruled out above.
            if (!hidden && view)
                m_lines.push_back({item->view(), view});
            else if (hidden && childDepth == 1)
                m_lines.push_back({item->view(), nullptr});
        }
        updateItemViewPositionsAtIndexPath(child, path, target, overflowItem, childInOverflow);
        path.removeLastIndex();
    }
}

// Runs after an animation and goes by the alpha of now, not by the list of moves: a later pass may
// have brought a view back in the meantime, and such a view has its alpha at 1 again.
void GVKNetworkGraphView::hideFadedOutItemViews()
{
    if (!m_rootItem)
        return;
    std::vector<GVKTreeNode*> flat;
    std::vector<GVKTreeNode*> workList;
    m_rootItem->flattenTreeInto(flat, workList);
    // Only hides: views hidden meanwhile (a loading screen's) stay so until a pass shows them.
    for (size_t i = 1; i < flat.size(); ++i) {
        GVKNetworkGraphItemView* view = static_cast<GVKNetworkGraphItem*>(flat[i])->view();
        if (view && view->alpha() == 0 && !view->isHidden())
            view->setHidden(true);
    }
}

void GVKNetworkGraphView::updateZPositions()
{
    // Stacking depends on the tree alone, so passes that only move views skip this work. Inserting
    // and deleting set the flag.
    if (!m_needsZPositionUpdate)
        return;
    // Deepest first, so that the root ends on top and every item above all items deeper
    // than it. Items of one depth may stack in any order: they keep the one they have.
    ++m_stackingPass;
    qsizetype deepest = 0;
    for (GVKTreeNode* node : m_cachedFlattenedTree) {
        // The pass number marks the views that belong to the tree now. A child widget that does
        // not belong to it carries another number and is passed over below.
        if (GVKNetworkGraphItemView* view = static_cast<GVKNetworkGraphItem*>(node)->view()) {
            view->m_stackingPass = m_stackingPass;
            view->m_stackingDepth = node->indexPath().length();
            deepest = std::max(deepest, view->m_stackingDepth);
        }
    }
    // The views as they stack now, then sorted by depth by counting: no lookups, no sort.
    m_zStack.clear();
    // Slot 0 counts the deepest views, the last slots the shallowest. With 5 views at length 3, 3
    // at length 2 and the root at length 1, the counts are 5, 3, 1, 0.
    m_zDepthStarts.assign(size_t(deepest) + 1, 0);
    // A live reference to the child list, lowest first. The indexes are read before anything is
    // brought forward, as that reorders the list.
    const QObjectList& stack = children();
    for (qsizetype i = 0; i < stack.size(); ++i) {
        auto* view = qobject_cast<GVKNetworkGraphItemView*>(stack[i]);
        if (view && view->m_stackingPass == m_stackingPass) {
            m_zStack.push_back({view, i});
            ++m_zDepthStarts[size_t(deepest - view->m_stackingDepth)];
        }
    }
    // Turns the counts into the first place of each depth: 5, 3, 1, 0 becomes 0, 5, 8, 9. The
    // exchange hands back the old count while it stores the sum so far.
    qsizetype start = 0;
    for (qsizetype& depthStart : m_zDepthStarts)
        start += std::exchange(depthStart, start);
    // Each view takes the next free place of its depth, so views of one depth keep the order they
    // had.
    m_zOrder.resize(m_zStack.size());
    for (const ZEntry& entry : m_zStack)
        m_zOrder[size_t(m_zDepthStarts[size_t(deepest - entry.view->m_stackingDepth)]++)] = entry;
    // Bringing each view to the front in that order gives that order. The views at the
    // start that already stack in it may stay where they are: only the rest come forward.
    size_t inPlace = 0;
    // If the sorted views stood at 1, 2, 5, 3, 6, the first three are in rising order and stay.
    // From the 3 on, the rest are brought to the front one by one, the 6 included, since it has to
    // end above the 3.
    for (qsizetype last = -1; inPlace < m_zOrder.size() && m_zOrder[inPlace].stackIndex > last; ++inPlace)
        last = m_zOrder[inPlace].stackIndex;
    for (size_t i = inPlace; i < m_zOrder.size(); ++i)
        bringSubviewToFront(m_zOrder[i].view);
    // Last of all the button, unless it is there already (children that are not
    // views do not stack).
    for (qsizetype i = stack.size() - 1; i >= 0; --i) {
        // The list is read again after the moves above; the first widget from the end is the
        // topmost one, and the search stops there.
        if (stack[i]->isWidgetType()) {
            if (stack[i] != m_overflowButton)
                bringSubviewToFront(m_overflowButton);
            break;
        }
    }
    m_needsZPositionUpdate = false;
}

// Measures the box around the placed items and makes it the scrollable area. Negative coordinates
// cannot be part of a content size, so the insets shift the area to where the box really lies.
void GVKNetworkGraphView::updateContentSize(double duration)
{
    double minX = std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest();
    double maxY = std::numeric_limits<double>::lowest();
    const auto include = [&](const QPointF& position, const QSizeF& size) {
        minX = std::min(minX, position.x() - size.width() / 2);
        minY = std::min(minY, position.y() - size.height() / 2);
        maxX = std::max(maxX, position.x() + size.width() / 2);
        maxY = std::max(maxY, position.y() + size.height() / 2);
    };
    if (m_rootItem && m_rootItem->isPlaced() && m_rootItem->view())
        include(m_rootItem->position(), m_rootItem->view()->frame().size());
    // The sizes the views are moving to: a running move shows the size of the moment.
    for (const ViewMove& move : m_moves) {
        // Items without a place are folded away and must not stretch the box.
        if (move.item->isPlaced())
            include(move.item->position(), move.frame.size());
    }
    // With nothing included the width is minus infinity, so the branches below turn the box into
    // the bounds: 0 to the full width, and likewise for the height.
    double width = maxX - minX;
    double height = maxY - minY;
    const QSizeF boundsSize = bounds().size();
    // Never narrower than the view: a box from 20 to 220 in a view 320 wide becomes 0 to 320.
    if (width < boundsSize.width()) {
        width = boundsSize.width();
        minX = std::min(minX, 0.0);
        maxX = std::max(maxX, width);
    }
    if (height < boundsSize.height()) {
        height = boundsSize.height();
        minY = std::min(minY, 0.0);
        maxY = std::max(maxY, height);
    }
    // Set at once; an animated pass still counts the change's time.
    setContentSize(QSizeF(width, height));
    // For a box from -50 to 350 the content is 400 wide. The left inset grows by 50 and the right
    // one shrinks by 400 - 350 = 50, so scrolling covers -50 to 350 plus the margin on both sides.
    setContentInset(QMarginsF(kContentMargin - minX, kContentMargin - minY, kContentMargin - (width - maxX),
                              kContentMargin - (height - maxY))
                    + m_coveredInsets);
    if (duration > 0)
        startAnimatedUpdateWithDuration(duration);
}

// --- Lines -----------------------------------------------------------------------------

void GVKNetworkGraphView::startAnimatedUpdateWithDuration(double duration)
{
    // A count and not a flag, because passes overlap: when a second one starts during the first,
    // the lines return only after the later of the two has ended.
    ++m_animatedUpdatesCount;
    std::weak_ptr<bool> alive = m_alive;
    const auto ended = [this, alive] {
        if (!alive.expired())
            animatedUpdateEnded();
    };
    if (duration > 0)
        platform::dispatchMainAfter(duration, ended);
    else
        platform::dispatchMainAsync(ended);
}

void GVKNetworkGraphView::animatedUpdateEnded()
{
    m_animatedUpdatesCount = std::max(0, m_animatedUpdatesCount - 1);
    updateLinesLayerVisibility();
}

void GVKNetworkGraphView::updateLinesLayerVisibility() { setLinesHidden(m_animatedUpdatesCount > 0); }

void GVKNetworkGraphView::setLinesHidden(bool hidden)
{
    // Repaints on a real change only, as this is called at both ends of each counted update.
    if (hidden == m_linesHidden)
        return;
    m_linesHidden = hidden;
    update();
}

void GVKNetworkGraphView::startFlashingLines()
{
    m_isFlashingLines = true;
    m_flashStart = platform::nowSeconds();
    // The timer merely asks for repaints. The opacity is worked out from the clock when painting,
    // so late or missed ticks do not slow the flashing down.
    m_flashTimer.start(kFrameInterval, [this] { update(); }, true);
    update();
}

void GVKNetworkGraphView::stopFlashingLines()
{
    m_flashTimer.stop();
    m_isFlashingLines = false;
    update();
}

double GVKNetworkGraphView::linesOpacity() const
{
    if (!m_isFlashingLines)
        return 1.0;
    // Linear from 1 to 0.2 and back, one cycle every two flash durations.
    const double cycle = 2 * kFlashDuration;
    const double t = normalize(platform::nowSeconds() - m_flashStart, 0, cycle);
    // Rises during the first half of the cycle and falls during the second. Half a flash duration
    // in, progress is 0.5 and the opacity 1 - 0.8 * 0.5 = 0.6; it is the same again after one and
    // a half.
    const double progress = t < kFlashDuration ? t / kFlashDuration : (cycle - t) / kFlashDuration;
    return 1.0 - (1.0 - kFlashOpacity) * progress;
}

// Built afresh for each painting from where the views stand, so a view that moved or changed its
// drawn part needs no more than an update. The lines hold plain pointers, which is why
// deleteItemAtIndexPath empties the list.
const QPainterPath& GVKNetworkGraphView::linePath() const
{
    m_linePath.clear();
    for (const Line& line : m_lines)
        appendLineBetween(m_linePath, drawnRectOf(*line.from), line.to ? drawnRectOf(*line.to) : m_overflowButton->frame());
    return m_linePath;
}

void GVKNetworkGraphView::drawRect(QPainter& painter, const QRectF& /*rect*/)
{
    if (m_linesHidden || m_lines.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplied, so an opacity the painter already carries still counts.
    painter.setOpacity(painter.opacity() * linesOpacity());
    painter.setPen(QPen(m_lineColor.toQColor(), m_lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(linePath());
    painter.restore();
}

// Draws the geometry behind the last pass: the main ring, the circles of items with children, and
// their sectors. It repeats the sector calculation with the same inputs, so it has to change along
// with recalculateItemCoordinatesAtIndexPath.
void GVKNetworkGraphView::debugDraw(QPainter& painter) const
{
    if (!m_rootItem || !m_rootItem->isPlaced())
        return;
    const QPointF center = m_rootItem->position();
    painter.save();
    painter.setPen(QPen(Qt::red, 1));
    drawCircleAtCenter(painter, center, m_radius, false);
    // The main items in slot order, each with its neighbours' circles and its sector.
    const qsizetype slots = qsizetype(m_visibleMainItems.size());
    const double childRadius = m_radius * m_depthShrinkFactor;
    for (qsizetype slot = 0; slot < slots; ++slot) {
        const GVKNetworkGraphItem* item = m_visibleMainItems[size_t(slot)];
        if (item->isLeaf())
            continue;
        const QPointF position = item->position();
        const QPointF left = m_visibleMainItems[size_t(normalizeIndex(slot - 1, slots))]->position();
        const QPointF right = m_visibleMainItems[size_t(normalizeIndex(slot + 1, slots))]->position();
        painter.setPen(QPen(Qt::blue, 1));
        painter.setBrush(Qt::NoBrush);
        for (const QPointF& circle : {position, left, right})
            drawCircleAtCenter(painter, circle, childRadius, false);
        QPointF start;
        QPointF end;
        if (!calculateSectorEndPoints(start, end, m_radius, childRadius, position, left, right, center))
            continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::darkGreen);
        drawCircleAtCenter(painter, start, 3, true);
        drawCircleAtCenter(painter, end, 3, true);
        // Angles grow clockwise here, counter-clockwise in Qt's arcs.
        const double from = normalize(angleBetweenPoints(position, start), 0, kTwoPi);
        double span = normalize(angleBetweenPoints(position, end), 0, kTwoPi) - from;
        // A sector across angle zero comes out negative: from 255 to 105 degrees is -150, which is
        // a sweep of 210.
        if (span < 0)
            span += kTwoPi;
        QPainterPath arc;
        const QRectF box(position.x() - childRadius, position.y() - childRadius, 2 * childRadius, 2 * childRadius);
        arc.arcMoveTo(box, -from * 180 / M_PI);
        arc.arcTo(box, -from * 180 / M_PI, -span * 180 / M_PI);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::darkGreen, 2));
        painter.drawPath(arc);
    }
    painter.restore();
}

// Filling uses the painter's current brush; the outline uses the colour of its pen at a width of
// 1, whatever width the pen has.
void GVKNetworkGraphView::drawCircleAtCenter(QPainter& painter, const QPointF& center, double radius, bool filled)
{
    QPainterPath circle;
    circle.addEllipse(QRectF(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius));
    if (filled) {
        painter.fillPath(circle, painter.brush());
        return;
    }
    painter.save();
    QPen pen = painter.pen();
    pen.setWidthF(1);
    painter.strokePath(circle, pen);
    painter.restore();
}

// --- Showing ---------------------------------------------------------------------------

void GVKNetworkGraphView::setItemViewsHidden(bool hidden)
{
    // Sets the whole tree and the button alike, regardless of what the last pass decided. The next
    // pass sorts out again which of them show.
    if (m_rootItem)
        setHiddenForItem(hidden, m_rootItem.get());
    m_overflowButton->setHidden(hidden);
}

void GVKNetworkGraphView::setHiddenForItem(bool hidden, GVKNetworkGraphItem* item)
{
    if (!item)
        return;
    if (GVKNetworkGraphItemView* view = item->view())
        view->setHidden(hidden);
    for (size_t i = 0; i < item->children().size(); ++i)
        setHiddenForItem(hidden, item->childItem(i));
}

void GVKNetworkGraphView::centerViewAnimated(bool animated)
{
    if (!m_rootItem || !m_rootItem->view())
        return;
    // Where every pass puts the root: a new size moves it there at the pass still to come.
    const QPointF center = circleCenter();
    // The middle of the part that is not covered. With bounds of 320 by 480 and 80 covered at the
    // bottom it is (160, 200), so a circle centre at (160, 240) needs an offset of (0, 40).
    const QPointF open = QRectF(QPointF(), bounds().size()).marginsRemoved(m_coveredInsets).center();
    const QPointF target = center - open;
    // Ends an earlier run first, or its timer would keep pulling the offset towards the old
    // target.
    m_offsetTimer.stop();
    if (!animated) {
        setContentOffset(target);
        return;
    }
    const QPointF from = contentOffset();
    const double start = platform::nowSeconds();
    m_offsetTimer.start(
        kFrameInterval,
        [this, from, target, start] {
            // Measured against the clock and not by counting ticks, so the run takes the same time
            // at any frame rate. At 1 the easing gives exactly 1, so the last step lands on the
            // target.
            const double progress = std::min(1.0, (platform::nowSeconds() - start) / kAnimatedLayoutDuration);
            const double eased = QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(progress);
            setContentOffset(from + (target - from) * eased);
            if (progress >= 1.0)
                m_offsetTimer.stop();
        },
        true);
}

void GVKNetworkGraphView::setCoveredInsets(const QMarginsF& insets)
{
    // The content's own margins stay; only the covered parts change.
    setContentInset(contentInset() - m_coveredInsets + insets);
    // Stored last, because the line above needs the old value to take it out: 70 with 50 covered
    // becomes 70 - 50 + 80 = 100 when 80 are covered. Later passes add the stored value
    // themselves.
    m_coveredInsets = insets;
}

void GVKNetworkGraphView::draggingWillBegin()
{
    // A finger on the content takes over from the centring.
    m_offsetTimer.stop();
    ScrollView::draggingWillBegin();
}

void GVKNetworkGraphView::layoutOverflowButton()
{
    // Where the slot's item is going, not where a running move shows it.
    const GVKNetworkGraphItem* item = itemAtIndexPath(overflowIndexPath());
    // An item without a place says nothing about the slot, so its view's present centre is used.
    // Without an item the button stays where it is.
    if (item && item->isPlaced())
        m_overflowButton->setCenter(item->position());
    else if (GVKNetworkGraphItemView* view = overflowItemView())
        m_overflowButton->setCenter(view->center());
}

// --- Selection -------------------------------------------------------------------------

void GVKNetworkGraphView::setSelectedIndexPath(const std::optional<IndexPath>& indexPath)
{
    // A missing path is refused before anything changes, so the old selection stays and the
    // delegate hears nothing. No path at all is valid and clears the selection.
    if (indexPath && !itemAtIndexPath(*indexPath)) {
        MZR_LOG(QStringLiteral("Could not select index path %1 because it does not exist.")
                    .arg(indexPath->debugDescription()));
        return;
    }
    // The old path is reported while it is still the stored one, then the new one is stored and
    // reported. Choosing the same path again goes through both notices, and a cleared selection
    // reaches the delegate as an empty path.
    if (m_selectedIndexPath && m_deselection)
        m_deselection->didDeselectItemAtIndexPath(*this, *m_selectedIndexPath);
    m_selectedIndexPath = indexPath;
    if (m_selection)
        m_selection->didSelectItemAtIndexPath(*this, m_selectedIndexPath);
}

void GVKNetworkGraphView::selectItemAtIndexPath(const IndexPath& indexPath) { setSelectedIndexPath(indexPath); }

void GVKNetworkGraphView::deselectSelectedItem() { setSelectedIndexPath(std::nullopt); }

std::optional<IndexPath> GVKNetworkGraphView::indexPathForItemAtPoint(const QPointF& point)
{
    // The view hit must itself be an item view; a hit on another view, even one inside an item,
    // gives no path.
    auto* itemView = dynamic_cast<GVKNetworkGraphItemView*>(hitTest(point));
    return itemView ? indexPathOfItemView(itemView) : std::nullopt;
}

// --- Interaction -----------------------------------------------------------------------

void GVKNetworkGraphView::didTap()
{
    const QPointF location = m_tapGestureRecognizer->locationInView(this);
    auto* itemView = dynamic_cast<GVKNetworkGraphItemView*>(hitTest(location));
    const std::optional<IndexPath> indexPath = itemView ? indexPathOfItemView(itemView) : std::nullopt;
    // The flag follows the selection: the view selected before is no longer.
    if (m_selectedIndexPath) {
        if (GVKNetworkGraphItemView* previous = itemViewAtIndexPath(*m_selectedIndexPath))
            previous->setSelected(false);
    }
    if (!indexPath) {
        setSelectedIndexPath(std::nullopt);
        return;
    }
    // Cleared for the tapped view too, so during the delegate's call neither the old view nor the
    // new one is flagged. The flag follows afterwards.
    itemView->setSelected(false);
    // The delegate may close the screen in answer to the tap and destroy this view with it.
    const QPointer<GVKNetworkGraphView> alive(this);
    setSelectedIndexPath(indexPath);
    if (!alive)
        return;
    // Looked up again by path, because the delegate may have reloaded the tree and the tapped view
    // may no longer belong to it.
    if (GVKNetworkGraphItemView* selected = itemViewAtIndexPath(*indexPath))
        selected->setSelected(true);
}

bool GVKNetworkGraphView::shouldReceiveTouch(platform::ui::GestureRecognizer& /*recognizer*/, const QPointF& locationInView)
{
    // A button's tap is the button's, as on the phone: the overflow button, an item's
    // reading-sample button.
    for (View* view = hitTest(locationInView); view && view != this; view = view->superview()) {
        if (qobject_cast<platform::ui::Button*>(view))
            return false;
    }
    return true;
}

void GVKNetworkGraphView::didPinch()
{
    platform::ui::PinchGestureRecognizer& pinch = *m_pinchGestureRecognizer;
    // With one finger lifted the scale no longer describes a pinch.
    if (pinch.numberOfTouches() < 2)
        return;
    // Starting from the current factor lets the recognizer's scale be read directly as the new
    // spread factor, without a jump at the start. setSpreadFactor clamps it.
    if (pinch.state() == platform::ui::PinchGestureRecognizer::State::Began)
        pinch.setScale(m_spreadFactor);
    setSpreadFactor(pinch.scale(), true);
}

void GVKNetworkGraphView::overflowButtonPressed()
{
    const qsizetype inOverflow = numberOfItemsInOverflow();
    qsizetype steps = 0;
    switch (m_overflowBehavior) {
    case 0:
        steps = 1;
        break;
    case 1:
        steps = 2;
        break;
    case 2:
        steps = 3;
        break;
    case 3:
        steps = m_numberOfVisibleMainItems - 2;
        break;
    case 4:
        steps = m_numberOfVisibleMainItems - 1;
        break;
    default:
        steps = 0;
        break;
    }
    // No more steps than items left out: with 8 of 12 shown, behaviour 3 asks for 6 and gets 4. A
    // result of zero or less schedules nothing.
    steps = std::min(steps, inOverflow);
    for (qsizetype i = 0; i < steps; ++i) {
        // The step has to know its own timer to strike it from the list, but the number exists
        // only once the dispatch has returned. The shared value is filled in then, before the step
        // runs from the main loop.
        auto id = std::make_shared<platform::Clock::TimerId>(0);
        std::weak_ptr<bool> alive = m_alive;
        *id = platform::dispatchMainAfter(kOverflowStepDelay * double(i), [this, alive, id] {
            if (alive.expired())
                return;
            std::erase(m_scheduledOverflowSteps, *id);
            showNextOverflowItemWithDuration(kOverflowStepDuration);
        });
        m_scheduledOverflowSteps.push_back(*id);
    }
    // Told as soon as the steps are scheduled, so the ring has not turned yet at this point.
    if (m_overflowDelegate)
        m_overflowDelegate->networkGraphViewDidShowOverflowItems(*this);
}

void GVKNetworkGraphView::showNextOverflowItemWithDuration(double duration)
{
    static const IndexPath center{0};
    // Turns the window back by one. With 12 items, 8 slots and a first index of 0, the index wraps
    // to 11: item 11 takes the slot under the button, item 0 comes out from under it, and item 7
    // drops out of the ring.
    --m_firstVisibleIndex;
    if (m_firstVisibleIndex < 0)
        m_firstVisibleIndex = childCount(m_rootItem.get(), center) - 1;
    invalidateLayoutWithAnimationDuration(duration);
}

void GVKNetworkGraphView::cancelScheduledOverflowSteps()
{
    // The list is emptied before the timers are cancelled, so no number is left behind for a later
    // call.
    for (const platform::Clock::TimerId id : std::exchange(m_scheduledOverflowSteps, {}))
        platform::cancelDispatch(id);
}
