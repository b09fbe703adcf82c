/*
 * Stacks views in list order and gives each a frame from its spacings, insets and height. Every
 * edit changes the item list or a constraint and then only marks the column for layout;
 * layoutSubviews() later walks the list and moves the views. Measuring and laying out share
 * heightOf() and the same rounding, so the height sizeThatFits() reports is the one a layout at
 * that width fills. The constraints are children of the column, and the items watch them and the
 * views through guarded pointers.
 */
#include "ui/ColumnView.h"

#include <cmath>
#include <limits>

namespace platform::ui {

ColumnView::ColumnView(const QRectF& frame)
    : View(frame)
{
}

void ColumnView::addArrangedView(View* view, double spacingAbove, double spacingBelow, double leading,
                                 double trailing)
{
    insertArrangedView(view, nullptr, spacingAbove, spacingBelow, leading, trailing);
}

void ColumnView::insertArrangedView(View* view, View* before, double spacingAbove, double spacingBelow,
                                    double leading, double trailing)
{
    // The view must be non-null and not yet in the column, because every lookup stops at the first
    // item that holds it.
    Q_ASSERT(view && !itemOf(view));
    QString name = view->accessibilityIdentifier();
    if (name.isEmpty()) {
        name = QStringLiteral("view%1").arg(m_nextIndex);
    }
    // Counts named views too and does not go down on removal, so a generated name is not handed
    // out twice: an unnamed view added after one named view becomes "view1".
    ++m_nextIndex;
    Item item;
    item.view = view;
    item.top = new LayoutConstraint(name + QStringLiteral("Top"), spacingAbove, this);
    item.bottom = new LayoutConstraint(name + QStringLiteral("Bottom"), spacingBelow, this);
    item.leading = leading;
    item.trailing = trailing;
    // Starts at the end, so a null or unknown `before` appends.
    int index = static_cast<int>(m_items.size());
    for (int i = 0; i < m_items.size(); ++i) {
        if (before && m_items[i].view == before) {
            index = i;
            break;
        }
    }
    m_items.insert(index, item);
    addSubview(view);
    setNeedsLayout();
}

void ColumnView::removeArrangedView(View* view)
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].view == view) {
            // The item is copied out of the list first, so the list no longer refers to the
            // constraints while they are deleted. A height that was never made is null, which
            // delete accepts.
            const Item item = m_items.takeAt(i);
            delete item.top.data();
            delete item.bottom.data();
            delete item.height.data();
            view->removeFromSuperview();
            setNeedsLayout();
            return;
        }
    }
}

QList<View*> ColumnView::arrangedViews() const
{
    QList<View*> views;
    for (const Item& item : m_items) {
        if (item.view) {
            views.append(item.view);
        }
    }
    return views;
}

// The result points into m_items and holds only until an item is inserted or removed.
const ColumnView::Item* ColumnView::itemOf(const View* view) const
{
    for (const Item& item : m_items) {
        if (item.view == view) {
            return &item;
        }
    }
    return nullptr;
}

ColumnView::Item* ColumnView::itemOf(const View* view)
{
    for (Item& item : m_items) {
        if (item.view == view) {
            return &item;
        }
    }
    return nullptr;
}

LayoutConstraint* ColumnView::spacingAbove(const View* view) const
{
    const Item* item = itemOf(view);
    return item ? item->top.data() : nullptr;
}

LayoutConstraint* ColumnView::spacingBelow(const View* view) const
{
    const Item* item = itemOf(view);
    return item ? item->bottom.data() : nullptr;
}

LayoutConstraint* ColumnView::heightConstraint(View* view, double constant)
{
    Item* item = itemOf(view);
    if (!item) {
        return nullptr;
    }
    if (!item->height) {
        // The top spacing's name ends in "Top", so dropping three characters gives back the base
        // name: "titleTop" leads to "titleHeight".
        item->height = new LayoutConstraint(item->top->name().chopped(3) + QStringLiteral("Height"), constant, this);
        // A constraint made while the view is collapsed must start collapsed as well, or it would
        // not match the two spacings.
        item->height->setCollapsed(item->collapsed);
        setNeedsLayout();
    }
    return item->height;
}

LayoutConstraint* ColumnView::existingHeightConstraint(const View* view) const
{
    const Item* item = itemOf(view);
    return item ? item->height.data() : nullptr;
}

bool ColumnView::isCollapsed(const View* view) const
{
    const Item* item = itemOf(view);
    return item && item->collapsed;
}

void ColumnView::setCollapsed(View* view, bool collapsed)
{
    Item* item = itemOf(view);
    if (!item) {
        return;
    }
    item->collapsed = collapsed;
    item->top->setCollapsed(collapsed);
    item->bottom->setCollapsed(collapsed);
    if (item->height) {
        item->height->setCollapsed(collapsed);
    }
    // The column's own height may change with the collapse, so its container is laid out again
    // too.
    setNeedsLayout();
    if (View* container = superview()) {
        container->setNeedsLayout();
    }
}

// Collapse wins over the height constraint, which wins over the view's own measure. The view is
// measured at the width it will get, with no practical height limit: a width of 320 with insets of
// 16 and 16 asks for 288. Insets wider than the column give 0, not a negative width.
double ColumnView::heightOf(const Item& item, double width) const
{
    if (item.collapsed) {
        return 0;
    }
    if (item.height) {
        return item.height->value();
    }
    const double inner = std::max(0.0, width - item.leading - item.trailing);
    return std::max(0.0, item.view->sizeThatFits(QSizeF(inner, std::numeric_limits<double>::max())).height());
}

QSizeF ColumnView::sizeThatFits(const QSizeF& size) const
{
    double height = 0;
    for (const Item& item : m_items) {
        if (!item.view) {
            continue;
        }
        height += item.top->value() + heightOf(item, size.width()) + item.bottom->value();
    }
    return QSizeF(size.width(), std::ceil(height));
}

void ColumnView::layoutSubviews()
{
    const double width = bounds().width();
    double y = 0;
    bool moved = false;
    for (const Item& item : m_items) {
        if (!item.view) {
            continue;
        }
        y += item.top->value();
        const double height = heightOf(item, width);
        const QRectF frame(item.leading, y, std::max(0.0, width - item.leading - item.trailing), height);
        // Unchanged frames are not set again, and a pass that changes none is not counted.
        if (item.view->frame() != frame) {
            item.view->setFrame(frame);
            moved = true;
        }
        y += height + item.bottom->value();
    }
    if (moved) {
        ++m_layoutPasses;
    }
    // Rounded up as in sizeThatFits(): spacings of 8 and 4 around a height of 20.5 make 32.5, so
    // the column becomes 33 high. Once the height matches, later passes neither resize nor signal.
    y = std::ceil(y);
    if (m_sizesToFitContent && frame().height() != y) {
        QRectF own = frame();
        own.setHeight(y);
        // The frame is set before the signal, so its receivers already find the new height on the
        // column.
        setFrame(own);
        Q_EMIT contentHeightChanged(y);
    }
}

void setCollapsedVertically(View& view, bool collapsed)
{
    // The cast also gives null for a view without a superview, which is then just hidden or shown.
    if (auto* column = qobject_cast<ColumnView*>(view.superview())) {
        column->setCollapsed(&view, collapsed);
    }
    view.setHidden(collapsed);
}

void setCollapsedHorizontally(View& view, LayoutConstraint* width, LayoutConstraint* leading, bool collapsed)
{
    if (width) {
        width->setCollapsed(collapsed);
    }
    if (leading) {
        leading->setCollapsed(collapsed);
    }
    view.setHidden(collapsed);
    // The row is marked for layout even when both constraints are null.
    if (View* row = view.superview()) {
        row->setNeedsLayout();
    }
}

} // namespace platform::ui
