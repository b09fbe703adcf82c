/*
 * Replaces the platform's touch feedback with one view stacked behind the content view. A
 * highlight change reaches only that view's visibility, while the base class is handed false, and
 * each layout pass stretches the view over the whole cell.
 */
#include "MZRHighlightCollectionViewCell.h"

using platform::ui::View;

MZRHighlightCollectionViewCell::MZRHighlightCollectionViewCell(const QRectF& frame)
    : platform::ui::CollectionViewCell(frame)
{
    // The cells of the kit are made of subviews.
    setDrawsOwnContent(false);
    View* highlight = highlightedView();
    highlight->setBackgroundColor(platform::ui::Color::clearColor());
    highlight->setHidden(true);
    addSubview(highlight);
    highlight->stackUnder(contentView());
}

View* MZRHighlightCollectionViewCell::highlightedView()
{
    // Made on first use, and the constructor is the first caller, so later calls get the view
    // already in the cell.
    if (!m_highlightedView) {
        m_highlightedView = new View;
        m_highlightedView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
        // Touches belong to the cell, whatever lies under the finger.
        m_highlightedView->setUserInteractionEnabled(false);
    }
    return m_highlightedView;
}

void MZRHighlightCollectionViewCell::setHighlighted(bool highlighted)
{
    // The base gets false whatever the argument says, which keeps its own look off; the argument
    // lives on only in the view's visibility.
    platform::ui::CollectionViewCell::setHighlighted(false);
    highlightedView()->setHidden(!highlighted);
}

void MZRHighlightCollectionViewCell::setSelected(bool selected)
{
    Q_UNUSED(selected);
    platform::ui::CollectionViewCell::setSelected(false);
}

void MZRHighlightCollectionViewCell::layoutSubviews()
{
    platform::ui::CollectionViewCell::layoutSubviews();
    highlightedView()->setFrame(bounds());
}
