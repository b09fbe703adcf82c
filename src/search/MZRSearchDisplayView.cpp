/*
 * Stacks two layers of the view's full size, one for search results and one for the history. Each
 * accessor makes its layer on first use and returns the same one afterwards.
 */
#include "MZRSearchDisplayView.h"

#include "ui/Color.h"

namespace {
platform::ui::View* makeLayer(platform::ui::View& owner)
{
    auto* layer = new platform::ui::View(owner.bounds());
    // Lets the layer follow later size changes of its owner, as the frame is only taken once.
    layer->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    owner.addSubview(layer);
    return layer;
}
} // namespace

MZRSearchDisplayView::MZRSearchDisplayView(const QRectF& frame) : platform::ui::View(frame)
{
    // The order sets the stacking: the history is added last and its white background covers the
    // results while it is visible.
    searchResultsContainer();
    historyViewContainer();
}

platform::ui::View* MZRSearchDisplayView::historyViewContainer()
{
    if (!m_historyViewContainer) {
        m_historyViewContainer = makeLayer(*this);
        m_historyViewContainer->setBackgroundColor(platform::ui::Color::fromWhite(1));
    }
    return m_historyViewContainer;
}

platform::ui::View* MZRSearchDisplayView::searchResultsContainer()
{
    if (!m_searchResultsContainer)
        m_searchResultsContainer = makeLayer(*this);
    return m_searchResultsContainer;
}
