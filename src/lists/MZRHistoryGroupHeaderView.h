#pragma once

#include "ui/CollectionReusableView.h"

#include <QMetaObject>

#include <functional>

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// The heading of a history group: its title on the left and an action button on the
// right (the layout toggle, or the reading samples' "more" or delete). Each use sets
// title, image and action anew.
class MZRHistoryGroupHeaderView : public platform::ui::CollectionReusableView {
    Q_OBJECT

public:
    static constexpr double kHeight = 45.0;
    static constexpr double kTitleInset = 10.0;
    static constexpr double kButtonInset = 15.0;

    explicit MZRHistoryGroupHeaderView(const QRectF& frame = QRectF());

    platform::ui::Label* titleLabel() const { return m_titleLabel; }
    platform::ui::Button* actionButton() const { return m_actionButton; }

    // The one action of the button; replaces the one before.
    void setAction(std::function<void()> action);

    // Clears the button's title, image and action.
    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    platform::ui::Label* m_titleLabel = nullptr;
    platform::ui::Button* m_actionButton = nullptr;
    QMetaObject::Connection m_action;
};
