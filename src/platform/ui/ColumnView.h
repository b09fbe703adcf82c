#pragma once

#include "ui/LayoutConstraint.h"
#include "ui/View.h"

#include <QList>
#include <QPointer>

namespace platform::ui {

// A vertical column of views laid out by frames, top to bottom, each as wide as the
// column less its side insets, with a named spacing above and below. A view's height is
// its height constraint when it has one, else what sizeThatFits() answers for the width.
//
// Collapsing a view (setCollapsedVertically) makes its height and both its spacings read
// 0 and hides it; the constants stay, so restoring brings back what was there. All
// changes of one event-loop turn cost one layout pass.
class ColumnView : public View {
    Q_OBJECT

public:
    explicit ColumnView(const QRectF& frame = QRectF());

    // Appends the view at the bottom; its spacings are named "<name>Top" and
    // "<name>Bottom" after the view's accessibility identifier (or "view<N>").
    void addArrangedView(View* view, double spacingAbove = 0, double spacingBelow = 0, double leading = 0,
                         double trailing = 0);
    // Puts the view where `before` is; appends when `before` is not in the column.
    void insertArrangedView(View* view, View* before, double spacingAbove = 0, double spacingBelow = 0,
                            double leading = 0, double trailing = 0);
    // Takes the view out of the column; the caller owns it again.
    void removeArrangedView(View* view);
    QList<View*> arrangedViews() const;

    LayoutConstraint* spacingAbove(const View* view) const;
    LayoutConstraint* spacingBelow(const View* view) const;
    // The view's height constraint, made on first ask with the given constant (the
    // constant of an existing one is left alone).
    LayoutConstraint* heightConstraint(View* view, double constant = 0);
    // Null while the view takes its height from sizeThatFits().
    LayoutConstraint* existingHeightConstraint(const View* view) const;

    bool isCollapsed(const View* view) const;

    // When set, every layout pass sets the column's own height to its content's and
    // tells contentHeightChanged() when it changed.
    void setSizesToFitContent(bool sizes) { m_sizesToFitContent = sizes; }

    // The height the arranged views need at the given width.
    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

    // For tests and counters: layout passes that moved or resized an arranged view.
    int layoutPassCount() const { return m_layoutPasses; }

Q_SIGNALS:
    void contentHeightChanged(double height);

private:
    friend void setCollapsedVertically(View& view, bool collapsed);

    struct Item {
        QPointer<View> view;
        QPointer<LayoutConstraint> top;
        QPointer<LayoutConstraint> bottom;
        QPointer<LayoutConstraint> height;
        double leading = 0;
        double trailing = 0;
        bool collapsed = false;
    };

    const Item* itemOf(const View* view) const;
    Item* itemOf(const View* view);
    double heightOf(const Item& item, double width) const;
    void setCollapsed(View* view, bool collapsed);

    QList<Item> m_items;
    bool m_sizesToFitContent = false;
    int m_layoutPasses = 0;
    int m_nextIndex = 0;
};

// The constraint-based hiding utility. Vertically: inside a column, the view's height
// and spacings read 0 and it hides; restoring shows it at its kept lengths. A view
// outside a column only hides or shows.
void setCollapsedVertically(View& view, bool collapsed);
// Horizontally (a button at the end of a row): the row's width and leading constraints
// of the view read 0 and the view hides; either may be null.
void setCollapsedHorizontally(View& view, LayoutConstraint* width, LayoutConstraint* leading, bool collapsed);

} // namespace platform::ui
