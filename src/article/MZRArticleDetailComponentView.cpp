/*
 * Remembers the article a block was last filled with and folds the block away or back, parking up
 * to two constraint constants while it is hidden.
 */
#include "MZRArticleDetailComponentView.h"

#include "MZRShopArticle.h"
#include "ui/ColumnView.h"

using platform::ui::LayoutConstraint;

MZRArticleDetailComponentView::MZRArticleDetailComponentView(const QRectF& frame)
    : View(frame)
{
}

MZRArticleDetailComponentView::~MZRArticleDetailComponentView() = default;

void MZRArticleDetailComponentView::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    m_article = article;
}

bool MZRArticleDetailComponentView::isAnotherArticle(const std::shared_ptr<MZRShopArticle>& article) const
{
    // Ids are compared, not pointers, and a missing article on either side counts as another; ask
    // before setupWithArticle() replaces the stored one.
    return !m_article || !article || m_article->artikelId() != article->artikelId();
}

void MZRArticleDetailComponentView::setComponentViewHidden(bool hidden)
{
    const View* container = superview();
    // A repeated hide must stop here, or it would save 0 over the original, say 25, and showing
    // would restore 0. Under a hidden superview the call is dropped, not postponed.
    if (isHidden() == hidden || (container && container->isHidden())) {
        return;
    }
    m_componentViewHidden = hidden;
    LayoutConstraint* first = m_layoutConstraintToRemoveWhenHidden;
    LayoutConstraint* second = m_layoutConstraint2ToRemoveWhenHidden;
    if (hidden) {
        if (first) {
            m_originalConstraintConstant = first->constant();
            first->setConstant(0);
        }
        if (second) {
            m_originalConstraint2Constant = second->constant();
            second->setConstant(0);
        }
    } else {
        if (first) {
            first->setConstant(m_originalConstraintConstant);
        }
        if (second) {
            second->setConstant(m_originalConstraint2Constant);
        }
    }
    platform::ui::setCollapsedVertically(*this, hidden);
}
