#pragma once

#include "ui/View.h"

#include <QMarginsF>

class MZRScopeBar;

// The article list screen's view: the area that holds the list, and above it the
// 44-point scope bar at the top inset. The list runs under the bar.
class MZRShopArticleDisplayView : public platform::ui::View {
    Q_OBJECT

public:
    explicit MZRShopArticleDisplayView(const QRectF& frame = QRectF());
    ~MZRShopArticleDisplayView() override;

    // Made hidden and out of the view after removeScopeView().
    MZRScopeBar* scopeView();
    platform::ui::View* contentViewContainer();
    QMarginsF scopeViewInset() const { return m_scopeViewInset; }
    // Equal insets change nothing.
    void setScopeViewInset(const QMarginsF& inset);
    // Takes the bar out and forgets it.
    void removeScopeView();
    // Whether the bar is in the view: not after removeScopeView(), whatever scopeView() made since.
    bool containsScopeView() const;

    void layoutSubviews() override;

private:
    MZRScopeBar* m_scopeView = nullptr;
    platform::ui::View* m_contentViewContainer = nullptr;
    QMarginsF m_scopeViewInset;
};
