#pragma once

#include "ui/View.h"

namespace platform::ui {
class Label;
class StarRatingControl;
class TextField;
class TextView;
} // namespace platform::ui

// The review form's content, top to bottom: the stars with the hint to swipe over them,
// the title field and the text with its placeholder, each field on a white box. The
// text reaches down to `bottomDistance` above the bottom (the room of a keyboard).
class MZRReviewComposeView : public platform::ui::View {
    Q_OBJECT

public:
    static constexpr double kSideMargin = 15.0;
    // The stars' height.
    static constexpr double kRatingHeight = 30.0;

    MZRReviewComposeView();

    platform::ui::StarRatingControl* ratingView() const { return m_ratingView; }
    platform::ui::Label* swipeHintLabel() const { return m_swipeHintLabel; }
    platform::ui::TextField* titleTextField() const { return m_titleTextField; }
    platform::ui::TextView* reviewTextView() const { return m_reviewTextView; }
    platform::ui::Label* reviewTextPlaceholderLabel() const { return m_reviewTextPlaceholderLabel; }

    // Above the stars.
    double topDistance() const { return m_topDistance; }
    void setTopDistance(double distance);
    double bottomDistance() const { return m_bottomDistance; }
    void setBottomDistance(double distance);

protected:
    void layoutSubviews() override;

private:
    platform::ui::StarRatingControl* m_ratingView = nullptr;
    platform::ui::Label* m_swipeHintLabel = nullptr;
    platform::ui::View* m_titleBox = nullptr;
    platform::ui::TextField* m_titleTextField = nullptr;
    platform::ui::View* m_textBox = nullptr;
    platform::ui::TextView* m_reviewTextView = nullptr;
    platform::ui::Label* m_reviewTextPlaceholderLabel = nullptr;
    double m_topDistance = 8.0;
    double m_bottomDistance = 0.0;
};
