/*
 * Stacks up to three subviews that fill the cell: an optional background at the bottom, the
 * content view on top and an optional selected background between them. Selecting, highlighting or
 * installing a selected background all end in updateSelectedBackground(), which derives visibility
 * from the two flags.
 */
#include "ui/CollectionViewCell.h"

namespace platform::ui {

CollectionViewCell::CollectionViewCell(const QRectF& frame)
    : CollectionReusableView(frame)
    , m_contentView(new View(QRectF(QPointF(), frame.size())))
{
    addSubview(m_contentView);
}

void CollectionViewCell::setBackgroundView(View* view)
{
    // Without this check, setting the same view again would delete it and then insert the dangling
    // pointer.
    if (view == m_backgroundView)
        return;
    delete m_backgroundView;
    m_backgroundView = view;
    if (view) {
        insertSubview(view, 0);
        view->setFrame(bounds());
    }
}

void CollectionViewCell::setSelectedBackgroundView(View* view)
{
    if (view == m_selectedBackgroundView)
        return;
    delete m_selectedBackgroundView;
    m_selectedBackgroundView = view;
    if (view) {
        // Above the background, below the content.
        addSubview(view);
        view->stackUnder(m_contentView);
        view->setFrame(bounds());
    }
    // A view installed while the cell is already selected shows at once; otherwise it starts
    // hidden.
    updateSelectedBackground();
}

void CollectionViewCell::setSelected(bool selected)
{
    m_selected = selected;
    updateSelectedBackground();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    updateSelectedBackground();
}

void CollectionViewCell::prepareForReuse()
{
    CollectionReusableView::prepareForReuse();
    // Both setters are virtual, so a subclass that draws its own selected state is reset too.
    setSelected(false);
    setHighlighted(false);
}

void CollectionViewCell::updateSelectedBackground()
{
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setHidden(!(m_selected || m_highlighted));
}

void CollectionViewCell::layoutSubviews()
{
    const QRectF rect(QPointF(), bounds().size());
    if (m_backgroundView)
        m_backgroundView->setFrame(rect);
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setFrame(rect);
    m_contentView->setFrame(rect);
}

} // namespace platform::ui
