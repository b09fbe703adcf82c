#pragma once

#include "ui/CollectionReusableView.h"

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// A section title on the left and an action button on the right, each kept
// leftSpacing() and rightSpacing() from its edge (15 on a tablet, 10 on a phone). The data
// source that hands it out sets the texts, fonts, action and the button's visibility.
class MZRTitleAndActionButtonCollectionHeaderView : public platform::ui::CollectionReusableView {
    Q_OBJECT

public:
    explicit MZRTitleAndActionButtonCollectionHeaderView(const QRectF& frame = QRectF());

    static QString defaultReuseIdentifier();

    platform::ui::Label* titleLabel() const { return m_titleLabel; }
    platform::ui::Button* actionButton() const { return m_actionButton; }

    double leftSpacing() const { return m_leftSpacing; }
    void setLeftSpacing(double spacing);
    double rightSpacing() const { return m_rightSpacing; }
    void setRightSpacing(double spacing);

protected:
    void layoutSubviews() override;

private:
    platform::ui::Label* m_titleLabel = nullptr;
    platform::ui::Button* m_actionButton = nullptr;
    double m_leftSpacing = 0;
    double m_rightSpacing = 0;
};
