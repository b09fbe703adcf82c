#pragma once

#include "MZRLoadMoreFooterView.h"

namespace platform::ui {
class Button;
class View;
} // namespace platform::ui

// The end of a history: the load-more button and a delete button side by side, 10 points
// left and right of a short vertical separator in the middle.
class MZRHistoryFooterView : public MZRLoadMoreFooterView {
    Q_OBJECT

public:
    static constexpr double kSeparatorWidth = 1.0;
    static constexpr double kSeparatorHeight = 14.0;
    static constexpr double kButtonSpacing = 10.0;

    explicit MZRHistoryFooterView(const QRectF& frame = QRectF());

    platform::ui::Button* deleteButton() const { return m_deleteButton; }
    platform::ui::View* separator() const { return m_separator; }

    // The one action of the delete button; a reused footer drops the one before.
    void setDeleteAction(std::function<void()> action);

protected:
    void layoutSubviews() override;

private:
    platform::ui::Button* m_deleteButton = nullptr;
    platform::ui::View* m_separator = nullptr;
    QMetaObject::Connection m_deleteConnection;
};
