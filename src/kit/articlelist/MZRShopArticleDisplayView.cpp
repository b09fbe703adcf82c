/*
 * Stacks a full-size container under a scope bar and keeps both in place on every layout. The two
 * subviews are made on first use, which the constructor triggers. Taking the bar out clears the
 * pointer, so a later request makes a new bar that nothing here puts into the view.
 */
#include "MZRShopArticleDisplayView.h"

#include "MZRScopeBar.h"

MZRShopArticleDisplayView::MZRShopArticleDisplayView(const QRectF& frame) : View(frame)
{
    // The container goes in first so that the bar is drawn over it.
    addSubview(contentViewContainer());
    addSubview(scopeView());
}

MZRShopArticleDisplayView::~MZRShopArticleDisplayView()
{
    // A bar asked for after removeScopeView() is in no view, so no parent frees it.
    if (m_scopeView && !m_scopeView->parent())
        delete m_scopeView;
}

MZRScopeBar* MZRShopArticleDisplayView::scopeView()
{
    if (!m_scopeView) {
        m_scopeView = new MZRScopeBar(QRectF(0, 0, 0, MZRScopeBar::kHeight));
        m_scopeView->setAutoresizingMask(platform::ui::View::FlexibleWidth);
        m_scopeView->setHidden(true);
    }
    return m_scopeView;
}

platform::ui::View* MZRShopArticleDisplayView::contentViewContainer()
{
    if (!m_contentViewContainer) {
        m_contentViewContainer = new platform::ui::View();
        m_contentViewContainer->setAutoresizingMask(platform::ui::View::FlexibleWidth
                                                    | platform::ui::View::FlexibleHeight);
    }
    return m_contentViewContainer;
}

void MZRShopArticleDisplayView::setScopeViewInset(const QMarginsF& inset)
{
    if (inset == m_scopeViewInset)
        return;
    m_scopeViewInset = inset;
    setNeedsLayout();
}

void MZRShopArticleDisplayView::removeScopeView()
{
    if (!m_scopeView)
        return;
    m_scopeView->removeFromSuperview();
    // Deletion waits for the event loop, so a call still running inside the bar can finish.
    m_scopeView->deleteLater();
    m_scopeView = nullptr;
}

bool MZRShopArticleDisplayView::containsScopeView() const { return m_scopeView && m_scopeView->superview() == this; }

void MZRShopArticleDisplayView::layoutSubviews()
{
    View::layoutSubviews();
    const QRectF area = bounds();
    contentViewContainer()->setFrame(area);
    // Reads the member, because scopeView() would make a bar again after removal. With a top inset
    // of 64 and a width of 390 the bar gets (0, 64, 390, 44).
    if (m_scopeView)
        m_scopeView->setFrame(QRectF(0, m_scopeViewInset.top(), area.width(), MZRScopeBar::kHeight));
}
