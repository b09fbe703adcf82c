#pragma once

#include "foundation/Clock.h"
#include "foundation/MainQueue.h"
#include "ui/Color.h"
#include "ui/GestureRecognizerDelegate.h"
#include "ui/IndexPath.h"
#include "ui/ScrollView.h"

#include <QPainterPath>
#include <QPointer>
#include <QSizeF>

#include <memory>
#include <optional>
#include <vector>

class GVKNetworkGraphItem;
class GVKNetworkGraphItemView;
class GVKNetworkGraphViewDataSource;
class GVKNetworkGraphViewDelegate;
class GVKNetworkGraphViewDeselection;
class GVKNetworkGraphViewItemSizes;
class GVKNetworkGraphViewOverflow;
class GVKNetworkGraphViewSelection;
class GVKNetworkGraphViewSpreadFactor;
class GVKTreeNode;

namespace platform::ui {
class Button;
class GestureRecognizer;
class PinchGestureRecognizer;
class TapGestureRecognizer;
}

// A scrolling view that lays a tree of item views out in rings: the root in the middle,
// its children (the main items) on a ring around it, each main item's children on an arc
// of a smaller circle outside the ring, and so on, each level shrunk by
// depthShrinkFactor. When the ring cannot hold every main item, a window of them is
// shown and the overflow button takes slot 0; pressing it steps hidden items in.
//
// Items are named by paths ([0] the root, [0, i] the main items, see
// GVKNetworkGraphAdditions.h). Views glide to their places on the platform clock; the
// connecting lines are painted by this view below its item views, one path rebuilt per
// layout pass and hidden while items move.
class GVKNetworkGraphView : public platform::ui::ScrollView, public platform::ui::GestureRecognizerDelegate {
    Q_OBJECT

public:
    static constexpr double kAnimatedLayoutDuration = 0.3;
    static constexpr double kOverflowStepDuration = 0.4;
    static constexpr double kOverflowStepDelay = 0.2;
    static constexpr double kContentMargin = 40;
    static constexpr double kFlashDuration = 0.5;
    static constexpr double kFlashOpacity = 0.2;

    explicit GVKNetworkGraphView(const QRectF& frame = QRectF());
    ~GVKNetworkGraphView() override;

    // --- Owners, held weakly: clear them before they go -------------------------------
    GVKNetworkGraphViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(GVKNetworkGraphViewDelegate* delegate);
    GVKNetworkGraphViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(GVKNetworkGraphViewDataSource* dataSource) { m_dataSource = dataSource; }

    // --- Configuration; plain values take effect at the next layout pass --------------
    // Of every depth the delegate does not answer for.
    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF& size) { m_itemSize = size; }
    // Room per item along an arc, as a multiple of the item's diagonal.
    double spacing() const { return m_spacing; }
    void setSpacing(double spacing) { m_spacing = spacing; }
    // The ring's radius as a part of half the smaller side. Clamped into the bounds
    // below (the maximum wins when they cross); a change lays out again and tells the
    // delegate, the same value again does nothing.
    double spreadFactor() const { return m_spreadFactor; }
    void setSpreadFactor(double spreadFactor, bool animated = true);
    double minimumSpreadFactor() const { return m_minimumSpreadFactor; }
    void setMinimumSpreadFactor(double value) { m_minimumSpreadFactor = value; }
    double maximumSpreadFactor() const { return m_maximumSpreadFactor; }
    void setMaximumSpreadFactor(double value) { m_maximumSpreadFactor = value; }
    // Applied per depth to radius and spacing; a change lays out again.
    double depthShrinkFactor() const { return m_depthShrinkFactor; }
    void setDepthShrinkFactor(double factor, bool animated = true);
    // Radians: the angle of the ring's first slot.
    double rotationOffset() const { return m_rotationOffset; }
    void setRotationOffset(double radians) { m_rotationOffset = radians; }
    // Drops one main slot when an even number above 3 would fit.
    bool forceOddNumberOfMainItems() const { return m_forceOddNumberOfMainItems; }
    void setForceOddNumberOfMainItems(bool force) { m_forceOddNumberOfMainItems = force; }
    // How many hidden main items one press brings in: 0, 1, 2 -> 1, 2, 3; 3 -> the
    // visible slots - 2; 4 -> the visible slots - 1; anything else none.
    unsigned overflowBehavior() const { return m_overflowBehavior; }
    void setOverflowBehavior(unsigned behavior) { m_overflowBehavior = behavior; }

    platform::ui::Color lineColor() const { return m_lineColor; }
    void setLineColor(const platform::ui::Color& color);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);

    platform::ui::Button* overflowButton() const { return m_overflowButton; }
    // The single tap that selects; a screen makes it wait for its own double tap.
    platform::ui::TapGestureRecognizer* tapGestureRecognizer() const { return m_tapGestureRecognizer; }
    platform::ui::PinchGestureRecognizer* pinchGestureRecognizer() const { return m_pinchGestureRecognizer; }

    // --- Building the tree ------------------------------------------------------------
    // Inserts and deletes happen inside a batch; batches nest, and the outermost end
    // asks for a layout pass.
    void beginUpdates();
    void endUpdates();
    bool isUpdating() const { return m_isUpdating; }
    // Builds the item and its whole subtree from the data source. A child is appended
    // to the deepest existing item along the parent path, whatever the last index.
    // Inserting [0] over an existing tree deletes that tree first.
    void insertItemAtIndexPath(const platform::ui::IndexPath& indexPath);
    // Takes the deepest existing item along the path out, with its subtree.
    void deleteItemAtIndexPath(const platform::ui::IndexPath& indexPath);
    // Rebuilds the whole tree from the data source and centres it. Overflow steps
    // still scheduled are cancelled.
    void reloadData();

    // --- Lookups --------------------------------------------------------------------
    // The deepest existing item along the path; null without a root or for the empty path.
    GVKNetworkGraphItem* itemAtIndexPath(const platform::ui::IndexPath& indexPath) const;
    GVKNetworkGraphItemView* itemViewAtIndexPath(const platform::ui::IndexPath& indexPath) const;
    std::optional<platform::ui::IndexPath> indexPathOfItemView(const GVKNetworkGraphItemView* view) const;
    GVKNetworkGraphItem* rootItem() const { return m_rootItem.get(); }
    // [0, firstVisibleIndex]: the slot the overflow button takes.
    platform::ui::IndexPath overflowIndexPath() const;
    GVKNetworkGraphItemView* overflowItemView() const;
    // Main items the window leaves out, never below 0.
    qsizetype numberOfItemsInOverflow() const;
    qsizetype numberOfVisibleMainItems() const { return m_numberOfVisibleMainItems; }
    qsizetype firstVisibleIndex() const { return m_firstVisibleIndex; }
    // While items are left out: a main item without a slot, or the one in slot 0.
    bool isIndexPathInOverflow(const platform::ui::IndexPath& indexPath) const;
    // A branch whose main item has no slot (the one in slot 0 has one).
    bool isItemInOverflow(const GVKNetworkGraphItem* item) const;
    QSizeF itemSizeAtDepth(std::size_t depth) const;
    // The middle of the view's size; the scroll offset is not added.
    QPointF circleCenter() const { return QPointF(bounds().width() / 2, bounds().height() / 2); }
    // The first ring's radius, from the size and the spread factor.
    double radius() const { return m_radius; }

    // --- Layout ---------------------------------------------------------------------
    // Places every item, moves the views there over `duration` seconds, rebuilds the
    // lines, the stacking order when items came or went, the content size and insets.
    void invalidateLayoutWithAnimationDuration(double duration);
    void invalidateLayoutAnimated(bool animated);
    // The next pass rebuilds the stacking order (inserts and deletes ask for it).
    void setNeedsZPositionUpdate() { m_needsZPositionUpdate = true; }

    // --- Lines ----------------------------------------------------------------------
    // The lines in content coordinates, one two-point segment each. Which items they join
    // is fixed by each pass; each runs from the edge of a parent's drawn part
    // (GVKNetworkGraphItemView::drawnRectForSize) to the edge of its child's, or of the
    // overflow button, as the views stand now: a frame that changes takes its line along.
    const QPainterPath& linePath() const;
    // At once; the end of the next move shows or hides them again.
    void setLinesHidden(bool hidden);
    bool areLinesHidden() const { return m_linesHidden; }
    // Moves and fades still running; the lines show only at 0.
    int animatedUpdatesCount() const { return m_animatedUpdatesCount; }
    // Flashing: the lines' opacity runs 1 -> 0.2 in 0.5 s and back, endlessly.
    void startFlashingLines();
    void stopFlashingLines();
    bool isFlashingLines() const { return m_isFlashingLines; }
    double linesOpacity() const;

    // Diagnostics, called by nothing in the app: the first ring, and for each main item
    // with children the circles and end points its sector comes from and the sector's arc.
    void debugDraw(QPainter& painter) const;
    static void drawCircleAtCenter(QPainter& painter, const QPointF& center, double radius, bool filled);

    // --- Showing --------------------------------------------------------------------
    // Every item view and the overflow button; the next pass shows placed items again,
    // but not the root.
    void setItemViewsHidden(bool hidden);
    void setHiddenForItem(bool hidden, GVKNetworkGraphItem* item);
    // Scrolls so that the root's view is in the middle of what other views leave open;
    // animated on the platform clock.
    void centerViewAnimated(bool animated);
    // The parts of the view that other views cover (banners along an edge): the centring
    // leaves them out, and the content scrolls out from under them. None by default.
    QMarginsF coveredInsets() const { return m_coveredInsets; }
    void setCoveredInsets(const QMarginsF& insets);
    void layoutOverflowButton();

    // --- Selection ------------------------------------------------------------------
    std::optional<platform::ui::IndexPath> indexPathForSelectedItem() const { return m_selectedIndexPath; }
    // A path that resolves to nothing (no root, the empty path) is logged and changes
    // nothing. The same path again tells the delegate again.
    void selectItemAtIndexPath(const platform::ui::IndexPath& indexPath);
    void deselectSelectedItem();
    // The item view under a point of this view, none for anything else.
    std::optional<platform::ui::IndexPath> indexPathForItemAtPoint(const QPointF& point);

    // --- Interaction ----------------------------------------------------------------
    void overflowButtonPressed();
    void showNextOverflowItemWithDuration(double duration);

    void layoutSubviews() override;
    bool shouldReceiveTouch(platform::ui::GestureRecognizer& recognizer, const QPointF& locationInView) override;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

    void draggingWillBegin() override;

private:
    // Where one view goes in a pass.
    struct ViewMove {
        GVKNetworkGraphItemView* view;
        QRectF frame;
        double alpha;
        GVKNetworkGraphItem* item;
    };

    // The data source's count, never more than the children inserted.
    qsizetype childCount(const GVKNetworkGraphItem* item, const platform::ui::IndexPath& indexPath) const;
    void setSelectedIndexPath(const std::optional<platform::ui::IndexPath>& indexPath);
    void updateCircleRadius();
    void recalculateItemCoordinates();
    void recalculateItemCoordinatesAtIndexPath(GVKNetworkGraphItem* item, platform::ui::IndexPath& path, double startAngle,
                                               double endAngle);
    void updateItemViewPositionsWithAnimationDuration(double duration);
    void updateItemViewPositionsAtIndexPath(GVKNetworkGraphItem* item, platform::ui::IndexPath& path, const QPointF& itemTarget,
                                            const GVKNetworkGraphItem* overflowItem, bool branchInOverflow);
    // Views that faded out are hidden at the end of a move; no view is shown there.
    void hideFadedOutItemViews();
    void updateZPositions();
    void updateContentSize(double duration);
    void startAnimatedUpdateWithDuration(double duration);
    void animatedUpdateEnded();
    void updateLinesLayerVisibility();
    void didTap();
    void didPinch();
    void cancelScheduledOverflowSteps();
    bool isVisibleMainItem(const GVKNetworkGraphItem* item) const;
    // isIndexPathInOverflow of [0, mainIndex], for the pass's walk.
    bool isMainIndexInOverflow(qsizetype mainIndex, qsizetype itemsInOverflow) const;

    GVKNetworkGraphViewDelegate* m_delegate = nullptr;
    GVKNetworkGraphViewItemSizes* m_itemSizes = nullptr;
    GVKNetworkGraphViewSelection* m_selection = nullptr;
    GVKNetworkGraphViewDeselection* m_deselection = nullptr;
    GVKNetworkGraphViewSpreadFactor* m_spreadFactorDelegate = nullptr;
    GVKNetworkGraphViewOverflow* m_overflowDelegate = nullptr;
    GVKNetworkGraphViewDataSource* m_dataSource = nullptr;
    QSizeF m_itemSize{80, 120};
    double m_spacing = 1.0;
    double m_spreadFactor = 0.5;
    double m_minimumSpreadFactor = 0.0;
    double m_maximumSpreadFactor = 1.0;
    double m_depthShrinkFactor = 0.6;
    double m_rotationOffset = 0.0;
    bool m_forceOddNumberOfMainItems = false;
    unsigned m_overflowBehavior = 0;
    platform::ui::Color m_lineColor;
    double m_lineWidth = 1.0;
    bool m_isFlashingLines = false;
    double m_flashStart = 0;
    platform::Timer m_flashTimer;

    platform::ui::Button* m_overflowButton = nullptr;
    platform::ui::TapGestureRecognizer* m_tapGestureRecognizer = nullptr;
    platform::ui::PinchGestureRecognizer* m_pinchGestureRecognizer = nullptr;

    double m_radius = 0.0;
    std::vector<GVKNetworkGraphItem*> m_visibleMainItems;
    int m_animatedUpdatesCount = 0;
    bool m_isUpdating = false;
    std::optional<platform::ui::IndexPath> m_selectedIndexPath;
    QRectF m_oldBounds;
    QMarginsF m_coveredInsets;
    qsizetype m_firstVisibleIndex = 0;
    qsizetype m_numberOfVisibleMainItems = 0;
    std::shared_ptr<GVKNetworkGraphItem> m_rootItem;
    // The root's flattened tree of the running pass; the tree keeps the items alive.
    std::vector<GVKTreeNode*> m_cachedFlattenedTree;
    std::vector<GVKTreeNode*> m_flattenWorkList;
    struct ZEntry {
        GVKNetworkGraphItemView* view;
        qsizetype stackIndex;
    };
    std::vector<ZEntry> m_zStack;
    std::vector<ZEntry> m_zOrder;
    std::vector<qsizetype> m_zDepthStarts;
    quint64 m_stackingPass = 0;
    std::vector<ViewMove> m_moves;
    // The path the pass's walks are at, grown and shrunk in place.
    platform::ui::IndexPath m_path;
    qsizetype m_itemsInOverflow = 0;
    bool m_overflowButtonNeeded = false;
    bool m_needsZPositionUpdate = false;
    // Joined by the last pass: a parent's view and its child's, or the button's (null).
    struct Line {
        const GVKNetworkGraphItemView* from;
        const GVKNetworkGraphItemView* to;
    };
    std::vector<Line> m_lines;
    mutable QPainterPath m_linePath;
    bool m_linesHidden = false;
    int m_updateCount = 0;

    std::vector<platform::Clock::TimerId> m_scheduledOverflowSteps;
    platform::Timer m_offsetTimer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
