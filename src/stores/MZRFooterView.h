#pragma once

#include "ui/View.h"

#include <QPointer>

class MZRFooterViewDelegate;

namespace platform::ui {
class ActivityIndicatorView;
class Button;
} // namespace platform::ui

// The foot of a store list: the legend of the availability icons, a load-more button and a
// spinner that stands in for the button while more stores load. A part that is not shown
// takes no room.
class MZRFooterView : public platform::ui::View {
    Q_OBJECT

public:
    static MZRFooterView* footerView();
    MZRFooterView();

    MZRFooterViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRFooterViewDelegate* delegate) { m_delegate = delegate; }

    void setShowLegend(bool show);
    void setShowLoadMoreButton(bool show);
    bool showsLegend() const;
    bool showsLoadMoreButton() const;

    void showActivityIndicator();
    void hideActivityIndicator();
    bool showsActivityIndicator() const;

    void loadMore();

    platform::ui::Button* loadMoreButton() const { return m_loadMoreButton; }
    platform::ui::View* legendView() const { return m_legendView; }
    platform::ui::ActivityIndicatorView* activityIndicator() const { return m_activityIndicator; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    double layoutForWidth(double width, bool apply) const;

    MZRFooterViewDelegate* m_delegate = nullptr;
    platform::ui::View* m_legendView = nullptr;
    platform::ui::View* m_loadMoreContainer = nullptr;
    platform::ui::Button* m_loadMoreButton = nullptr;
    platform::ui::ActivityIndicatorView* m_activityIndicator = nullptr;
    QList<platform::ui::View*> m_legendRows;
};
